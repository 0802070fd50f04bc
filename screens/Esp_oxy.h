#pragma once

#include "platform/Form.h"
#include "ui_TForm7.h"

// The oxidant selection screen: the user ticks the oxidants present; all go
// into the oxidant canister. It keeps its boxes between visits, and its
// VALIDER stays enabled once any box has changed.
class TForm7 : public platform::Form {
    Q_OBJECT

public:
    explicit TForm7(QWidget* parent = nullptr);

private:
    void BoxChanged();
    void BitBtn1Click();
    void BitBtn2Click();

    Ui::TForm7 ui;
};

extern TForm7* Form7;
