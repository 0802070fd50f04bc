#include "bitmap/PictureFile.h"

#include <QDir>

#include <algorithm>

#include <windows.h>

namespace platform {

namespace {

HANDLE handleOf(qintptr handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

PictureFile::PictureFile(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    // Others may go on writing or deleting the file while it is read, as
    // they may on Linux; a program that holds it open without sharing it
    // for reading keeps it from being opened at all.
    const HANDLE file = CreateFileW(reinterpret_cast<LPCWSTR>(native.utf16()), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    m_handle = reinterpret_cast<qintptr>(file);
    // Not a device (CON, COM1...) nor a pipe: only a file on a disk or a
    // share. A folder cannot be opened this way at all.
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size))
        return;
    m_size = qint64(size.QuadPart);
    m_open = true;
}

PictureFile::~PictureFile()
{
    if (handleOf(m_handle) != INVALID_HANDLE_VALUE)
        CloseHandle(handleOf(m_handle));
}

qint64 PictureFile::readAt(char* target, qint64 length, qint64 offset)
{
    OVERLAPPED at{};
    at.Offset = DWORD(quint64(offset) & 0xffffffffU);
    at.OffsetHigh = DWORD(quint64(offset) >> 32);
    DWORD got = 0;
    const auto asked = DWORD(std::min<qint64>(length, qint64(1) << 30));
    if (!ReadFile(handleOf(m_handle), target, asked, &got, &at))
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return qint64(got);
}

} // namespace platform
