/*
 * Keeps one canister code in step with ten tick boxes. A change of any box writes that box's code
 * to CodeBidon, and VALIDER unticks them all, which writes codes again, before Form2 opens to read
 * the result.
 */
#include "screens/Esp_met.h"

#include "search/CodeBidon.h"
#include "outcomes/Bidon_Tox.h"

TForm8* Form8 = nullptr;

TForm8::TForm8(QWidget* parent) : Form(parent)
{
    ui.setupUi(this);
    finishLayout();
    m_boxes = {ui.CheckBox1, ui.CheckBox2, ui.CheckBox3, ui.CheckBox4, ui.CheckBox5,
               ui.CheckBox6, ui.CheckBox7, ui.CheckBox8, ui.CheckBox9, ui.CheckBox10};
    for (QCheckBox* box : m_boxes) {
        const QString code = box == ui.CheckBox10 ? QStringLiteral("ED") : QStringLiteral("Me");
        onChange(box, [this, code] { BoxChanged(code); });
    }
    onClick(ui.BitBtn1, &TForm8::BitBtn1Click);
    onClick(ui.BitBtn2, &TForm8::BitBtn2Click);
}

// Every change of a box, ticked or unticked, writes that box's code.
void TForm8::BoxChanged(const QString& code)
{
    CodeBidon = code;
    platform::SetEnabled(ui.BitBtn1, true);
    setActiveControl(ui.BitBtn1);
}

// VALIDER
void TForm8::BitBtn1Click()
{
    // Has to come before Form2 opens: with CheckBox10 ticked first and CheckBox3 after it,
    // CodeBidon holds "Me" until the clearing unticks 3, then 10, and leaves "ED".
    ClearBoxes();
    Close();
    Form2->ShowModal();
}

// ANNULER
void TForm8::BitBtn2Click()
{
    ClearBoxes();
    Close();
}

void TForm8::ClearBoxes()
{
    for (QCheckBox* box : m_boxes)
        platform::SetChecked(box, false);
}
