#include "system/FontCatalogue.h"

namespace platform {

// Qt asks DirectWrite for a font when it needs one: there is no catalogue to
// read ahead.
FontCatalogue::FontCatalogue() = default;

void FontCatalogue::waitUntilRead() {}

FontCatalogue::~FontCatalogue() = default;

} // namespace platform
