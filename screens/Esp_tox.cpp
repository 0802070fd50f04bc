/*
 * Pairs seven radio buttons with the toxic rows of the canister table. Opening resets the code and
 * the choice, choosing a button stores its code in CodeBidon, and VALIDER unticks the buttons,
 * which leaves that code in place, then opens Form2.
 */
#include "screens/Esp_tox.h"

#include "search/Canisters.h"
#include "search/CodeBidon.h"
#include "outcomes/Bidon_Tox.h"

TForm6* Form6 = nullptr;

TForm6::TForm6(QWidget* parent) : Form(parent)
{
    ui.setupUi(this);
    finishLayout();
    m_species = {ui.RadioButton1, ui.RadioButton2, ui.RadioButton3, ui.RadioButton4,
                 ui.RadioButton5, ui.RadioButton6, ui.RadioButton7};
    // Buttons and rows meet by index, so RadioButton3, at index 2, gets "Hg". A differing count
    // stops the build here, before the loop could read past the rows or leave one without a
    // button.
    static_assert(std::tuple_size_v<decltype(m_species)> == search::kToxicSpecies.size());
    for (std::size_t index = 0; index < m_species.size(); ++index) {
        onChecked(m_species[index],
                  [this, code = search::kToxicSpecies[index].code.toString()] { SpeciesChosen(code); });
    }
    onClick(ui.BitBtn3, &TForm6::BitBtn3Click);
    onClick(ui.BitBtn2, &TForm6::BitBtn2Click);
}

void TForm6::FormActivate()
{
    CodeBidon.clear();
    platform::SetEnabled(ui.BitBtn3, false);
    ClearSpecies();
}

// A species chosen: its code replaces any other, and Enter now validates.
void TForm6::SpeciesChosen(const QString& code)
{
    CodeBidon = code;
    platform::SetEnabled(ui.BitBtn3, true);
    setActiveControl(ui.BitBtn3);
}

// VALIDER: the code stays for the canister screen to read.
void TForm6::BitBtn3Click()
{
    ClearSpecies();
    Close();
    Form2->ShowModal();
}

// ANNULER
void TForm6::BitBtn2Click()
{
    ClearSpecies();
    Close();
}

void TForm6::ClearSpecies()
{
    for (QRadioButton* radio : m_species)
        platform::SetChecked(radio, false);
}
