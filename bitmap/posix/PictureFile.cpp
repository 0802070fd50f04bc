/*
 * Opens a path without blocking, reports it open only for a regular file, and reads at explicit
 * offsets, repeating calls that a signal interrupts.
 */
#include "bitmap/PictureFile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

PictureFile::PictureFile(const QString& path)
{
    int descriptor = -1;
    do
        descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return;
    // Stored before the checks below, so that the destructor closes the descriptor even when one
    // fails and m_open stays false.
    m_handle = descriptor;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return;
    // Reads wait for their bytes, as from any file.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return;
    m_size = qint64(status.st_size);
    m_open = true;
}

PictureFile::~PictureFile()
{
    if (m_handle >= 0)
        ::close(int(m_handle));
}

qint64 PictureFile::readAt(char* target, qint64 length, qint64 offset)
{
    ssize_t got = -1;
    // pread leaves the file position alone, so a read depends on its offset only.
    do
        got = ::pread(int(m_handle), target, std::size_t(length), offset);
    while (got < 0 && errno == EINTR);
    return got;
}

} // namespace platform
