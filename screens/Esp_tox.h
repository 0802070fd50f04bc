#pragma once

#include "platform/Form.h"
#include "ui_TForm6.h"

#include <array>

// The toxic-species selection screen: the user picks the one species
// present, whose canister code VALIDER takes to the canister screen. Every
// opening starts afresh: nothing chosen, VALIDER disabled, no code.
class TForm6 : public platform::Form {
    Q_OBJECT

public:
    explicit TForm6(QWidget* parent = nullptr);

    void FormActivate() override;

private:
    void SpeciesChosen(const QString& code);
    void BitBtn3Click();
    void BitBtn2Click();
    void ClearSpecies();

    Ui::TForm6 ui;
    // The species' radio buttons, in the order of their canister codes.
    std::array<QRadioButton*, 7> m_species{};
};

extern TForm6* Form6;
