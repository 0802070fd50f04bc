#include "screens/Bidon_ac_b.h"

#include "search/CodeBidon.h"
#include "outcomes/Bidon_Tox.h"
#include "outcomes/Egout.h"

TForm4* Form4 = nullptr;

TForm4::TForm4(QWidget* parent) : Form(parent)
{
    ui.setupUi(this);
    finishLayout();
    onChecked(ui.RadioButton1, &TForm4::RadioButton1Click);
    onChecked(ui.RadioButton2, &TForm4::RadioButton2Click);
    onClick(ui.BitBtn1, &TForm4::BitBtn1Click);
    onClick(ui.BitBtn2, &TForm4::BitBtn2Click);
}

void TForm4::FormActivate()
{
    CodeBidon.clear();
    platform::SetEnabled(ui.BitBtn1, false);
    platform::SetChecked(ui.RadioButton1, false);
    platform::SetChecked(ui.RadioButton2, false);
}

// "compris entre 5,5 et 8,5"
void TForm4::RadioButton1Click()
{
    CodeBidon.clear();
    platform::SetEnabled(ui.BitBtn1, true);
}

// "en dehors de cette zone": VALIDER writes the code.
void TForm4::RadioButton2Click()
{
    platform::SetEnabled(ui.BitBtn1, true);
}

// VALIDER: two tests one after the other; the second is made once the sewer
// screen has closed, and then finds nothing to do.
void TForm4::BitBtn1Click()
{
    if (ui.RadioButton1->isChecked()) {
        platform::SetChecked(ui.RadioButton1, false);
        Close();
        Form5->ShowModal();
    }
    if (ui.RadioButton2->isChecked()) {
        platform::SetChecked(ui.RadioButton2, false);
        CodeBidon = QStringLiteral("ab");
        Close();
        Form2->ShowModal();
    }
}

// ANNULER
void TForm4::BitBtn2Click()
{
    Close();
}
