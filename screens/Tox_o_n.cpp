#include "screens/Tox_o_n.h"

#include "search/CodeBidon.h"
#include "search/QuitProgram.h"
#include "screens/Bidon_Ox.h"
#include "screens/Esp_tox.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : Form(parent)
{
    ui.setupUi(this);
    finishLayout();
    onClick(ui.BitBtn1, &TForm1::BitBtn1Click);
    onClick(ui.BitBtn2, &TForm1::BitBtn2Click);
    onClick(ui.BitBtn3, &TForm1::BitBtn3Click);
}

// OUI: a toxic species; every such search starts with no code.
void TForm1::BitBtn1Click()
{
    CodeBidon.clear();
    Form6->ShowModal();
}

// NON: on to the oxidant question.
void TForm1::BitBtn2Click()
{
    Form11->ShowModal();
}

void TForm1::BitBtn3Click()
{
    Close();
    QuitProgram();
}
