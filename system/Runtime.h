#pragma once

#include <QtGlobal>

namespace platform {

// Sets how the process's heap and Qt's event loop behave, before the
// QApplication exists, for a program that stays open all day and whose
// animations wake it many times a second.
void ConfigureRuntime();

// Has the system provide every page of a block of memory that is about to
// be written whole, in one call where it can; elsewhere the first writes
// take the pages one at a time.
void ProvidePages(const void* start, qsizetype bytes);

} // namespace platform
