/*
 * Builds the credits screen's controls first, then finishes their layout.
 */
#include "app/splash/credits.h"

TForm9::TForm9(QWidget* parent) : Form(parent)
{
    ui.setupUi(this);
    finishLayout();
}
