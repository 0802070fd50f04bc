#pragma once

#include <QStringList>

namespace platform {

// Whether the display that DISPLAY names takes a connection, for the Qt
// platforms asked for (empty: the program's choice). Each Unix backend
// answers it its own way; MissingDisplay asks it.
bool XDisplayAnswers(const QStringList& platforms);

} // namespace platform
