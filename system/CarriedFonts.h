#pragma once

namespace platform {

// Makes the fonts that the layouts are measured with available to Qt where
// the system lacks them (Liberation Sans on Windows), from the copies the
// program carries. Call once the QGuiApplication exists.
void AddCarriedFonts();

} // namespace platform
