#include "screens/Bidon_Ox.h"

#include "search/CodeBidon.h"
#include "screens/Bidon_Met.h"
#include "screens/Esp_oxy.h"

TForm11* Form11 = nullptr;

TForm11::TForm11(QWidget* parent) : Form(parent)
{
    ui.setupUi(this);
    finishLayout();
    onClick(ui.BitBtn2, &TForm11::BitBtn2Click);
    onClick(ui.BitBtn3, &TForm11::BitBtn3Click);
    onClick(ui.BitBtn1, &TForm11::BitBtn1Click);
}

// OUI: every oxidant goes into the same canister, whatever is ticked next.
void TForm11::BitBtn2Click()
{
    Close();
    CodeBidon = QStringLiteral("Ox");
    Form7->ShowModal();
}

// NON: on to the metal-cation question.
void TForm11::BitBtn3Click()
{
    Close();
    Form3->ShowModal();
}

// ANNULER
void TForm11::BitBtn1Click()
{
    Close();
}
