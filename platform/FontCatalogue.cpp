#include "platform/FontCatalogue.h"

#ifdef SORTIVA_WITH_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace platform {

FontCatalogue::FontCatalogue()
{
#ifdef SORTIVA_WITH_FONTCONFIG
    // fontconfig makes its current configuration once for every thread: the
    // one that finishes first gives it to all.
    m_reader = std::thread([] { FcInit(); });
#endif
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
