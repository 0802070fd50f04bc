#pragma once

#include <QString>

namespace platform {

// Chooses how Qt reaches the display, before the QApplication exists; a
// platform the user chose still wins.
void ChooseDisplayPlatform();

// What is missing for the program to show its windows, no display or one
// that does not answer, as one line in French and English for the terminal;
// empty when nothing is. Asked before the QApplication exists, which would
// otherwise abort the process.
QString MissingDisplay();

// Lets go of what MissingDisplay held to find the display answering, once
// Qt has its own connection.
void ReleaseDisplayProbe();

} // namespace platform
