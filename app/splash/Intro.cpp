/*
 * Builds the intro screen's controls first, then finishes their layout.
 */
#include "app/splash/Intro.h"

TForm17::TForm17(QWidget* parent) : Form(parent)
{
    ui.setupUi(this);
    finishLayout();
}
