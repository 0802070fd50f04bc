#pragma once

#include "platform/Form.h"
#include "ui_TForm1.h"

// The main screen and first question of every search: does the waste hold
// one of seven toxic species? It stays open for the whole run; every search
// opens on top of it and comes back to it.
class TForm1 : public platform::Form {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

private:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

    Ui::TForm1 ui;
};

extern TForm1* Form1;
