#pragma once

#include "platform/Form.h"
#include "ui_TForm8.h"

#include <array>

// The metal-ion selection screen: the user ticks the ions present. A metal
// ion complexed by EDTA or EGTA has a canister of its own and wins over the
// others. The boxes stay ticked between visits unless VALIDER or ANNULER
// clears them.
class TForm8 : public platform::Form {
    Q_OBJECT

public:
    explicit TForm8(QWidget* parent = nullptr);

private:
    void BoxChanged(const QString& code);
    void BitBtn1Click();
    void BitBtn2Click();
    void ClearBoxes();

    Ui::TForm8 ui;
    // In number order, CheckBox10 last: clearing them in this order leaves
    // the code of the last ticked box, so the complexed ion wins.
    std::array<QCheckBox*, 10> m_boxes;
};

extern TForm8* Form8;
