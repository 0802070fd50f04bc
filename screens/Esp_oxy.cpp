#include "screens/Esp_oxy.h"

#include "search/CodeBidon.h"
#include "outcomes/Bidon_Tox.h"

TForm7* Form7 = nullptr;

TForm7::TForm7(QWidget* parent) : Form(parent)
{
    ui.setupUi(this);
    finishLayout();
    for (QCheckBox* box : {ui.CheckBox1, ui.CheckBox2, ui.CheckBox3, ui.CheckBox4, ui.CheckBox5, ui.CheckBox6})
        onChange(box, [this] { BoxChanged(); });
    onClick(ui.BitBtn1, &TForm7::BitBtn1Click);
    onClick(ui.BitBtn2, &TForm7::BitBtn2Click);
}

// Any change of a box, ticked or unticked, makes VALIDER the next step.
void TForm7::BoxChanged()
{
    platform::SetEnabled(ui.BitBtn1, true);
    setActiveControl(ui.BitBtn1);
}

// VALIDER
void TForm7::BitBtn1Click()
{
    CodeBidon = QStringLiteral("Ox");
    for (QCheckBox* box : {ui.CheckBox1, ui.CheckBox2, ui.CheckBox3, ui.CheckBox4, ui.CheckBox5, ui.CheckBox6})
        platform::SetChecked(box, false);
    Close();
    Form2->ShowModal();
}

// ANNULER: the boxes stay as they are for the next visit.
void TForm7::BitBtn2Click()
{
    Close();
}
