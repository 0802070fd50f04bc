#include "system/CarriedFonts.h"

namespace platform {

// The system's own font catalogue holds them (fonts-liberation2).
void AddCarriedFonts() {}

} // namespace platform
