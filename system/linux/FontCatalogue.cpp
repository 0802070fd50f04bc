#include "system/FontCatalogue.h"

#include <fontconfig/fontconfig.h>

namespace platform {

FontCatalogue::FontCatalogue()
{
    // fontconfig makes its current configuration once for every thread: the
    // one that finishes first gives it to all.
    m_reader = std::thread([] { FcInit(); });
}

void FontCatalogue::waitUntilRead()
{
    if (m_reader.joinable())
        m_reader.join();
}

FontCatalogue::~FontCatalogue()
{
    waitUntilRead();
}

} // namespace platform
