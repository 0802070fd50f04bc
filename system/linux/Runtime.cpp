#include "system/Runtime.h"

#include <QByteArray>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

void ConfigureRuntime()
{
    // Qt's own event loop does less work per wake than GLib's, which the
    // program does not need.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    // Large blocks, such as pictures and the buffers of full repaints, go
    // back to the system when freed. Left to itself, glibc raises this limit
    // to the largest block freed so far and from then on keeps such blocks in
    // the heap, where the program's size creeps up over a day of searches.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
}

void ProvidePages(const void* start, qsizetype bytes)
{
    // On a virtual machine that pays for each first write to a page, one call
    // costs a small part of taking them one at a time. A kernel before Linux
    // 5.14 refuses it, and the first writes take them.
#ifdef MADV_POPULATE_WRITE
    static const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<quintptr>(start);
    const auto pageStart = first & ~(page - 1);
    const auto end = first + quintptr(bytes);
    madvise(reinterpret_cast<void*>(pageStart), end - pageStart, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(start);
    Q_UNUSED(bytes);
#endif
}

} // namespace platform
