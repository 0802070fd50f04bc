/*
 * Both buttons close this screen; one then clears CodeBidon, the other calls QuitProgram.
 */
#include "outcomes/Egout.h"

#include "search/CodeBidon.h"
#include "search/QuitProgram.h"

TForm5* Form5 = nullptr;

TForm5::TForm5(QWidget* parent) : Form(parent)
{
    // Must come first: it creates the buttons whose pointers onClick takes below.
    ui.setupUi(this);
    finishLayout();
    onClick(ui.BitBtn1, &TForm5::BitBtn1Click);
    onClick(ui.BitBtn3, &TForm5::BitBtn3Click);
}

// AUTRE RECHERCHE
void TForm5::BitBtn1Click()
{
    Close();
    CodeBidon.clear();
}

// QUITTER LE PROGRAMME
void TForm5::BitBtn3Click()
{
    Close();
    QuitProgram();
}
