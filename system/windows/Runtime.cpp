#include "system/Runtime.h"

namespace platform {

// Windows' heap gives large blocks back to the system by itself, and Qt's
// event loop there is the system's own message loop: nothing to set.
void ConfigureRuntime() {}

// Windows provides committed pages on their first write, and has no call
// that provides them ahead for a block of the heap.
void ProvidePages(const void*, qsizetype) {}

} // namespace platform
