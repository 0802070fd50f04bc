#include "screens/Bidon_Met.h"

#include "search/CodeBidon.h"
#include "screens/Bidon_ac_b.h"
#include "screens/Esp_met.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent) : Form(parent)
{
    ui.setupUi(this);
    finishLayout();
    onClick(ui.BitBtn2, &TForm3::BitBtn2Click);
    onClick(ui.BitBtn3, &TForm3::BitBtn3Click);
    onClick(ui.BitBtn1, &TForm3::BitBtn1Click);
}

// OUI: the waste holds a metal ion, so the search starts on the metal
// canister; a code left behind by an abandoned search must never choose it.
void TForm3::BitBtn2Click()
{
    Close();
    CodeBidon = QStringLiteral("Me");
    Form8->ShowModal();
}

// NON: on to the pH check.
void TForm3::BitBtn3Click()
{
    Close();
    Form4->ShowModal();
}

// ANNULER
void TForm3::BitBtn1Click()
{
    Close();
}
