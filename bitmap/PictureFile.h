#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {

// A picture file opened read-only, closed with this object. Each system
// opens and reads it in a file of its own (posix/, windows/).
class PictureFile {
public:
    // Opens the file at the path without waiting: a pipe or a device could
    // wait for a writer or a medium. Only a regular file stays open.
    explicit PictureFile(const QString& path);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // Whether a regular file was opened.
    bool isOpen() const { return m_open; }
    // Its size in bytes when it was opened.
    qint64 size() const { return m_size; }

    // Reads up to `length` bytes from `offset` on into `target`; tells how
    // many came, 0 at the end of the file, or -1 when the system failed.
    qint64 readAt(char* target, qint64 length, qint64 offset);

private:
    // The system's handle of the open file.
    qintptr m_handle = -1;
    bool m_open = false;
    qint64 m_size = 0;
};

} // namespace platform
