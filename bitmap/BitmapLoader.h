#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <atomic>

namespace platform {

// The largest picture the loader accepts. Far beyond any canister picture,
// yet small enough that a hostile header cannot make us allocate without
// bound: at most 256 MiB of pixels.
inline constexpr qint64 kMaxBitmapSide = 16384;
inline constexpr qint64 kMaxBitmapPixels = qint64(64) * 1024 * 1024;

// The message of a file that ends before its picture does.
inline constexpr char kStreamReadError[] = "Erreur de lecture du flux";

// Reads a Windows bitmap file (BMP), opened read-only by its name in the
// given folder, or exactly as given from the current directory when the
// folder is empty. Only a regular file is read, and of it only the headers
// and the colours and pixels they call for. A file of zero bytes is an empty
// picture: a null image and no error. `progress` moves while the load goes
// on, with each block read and each row decoded, for a watcher on another
// thread.
//
// Every failure throws PlatformError with the text the user is shown:
//   "Ne peut ouvrir le fichier <name>"  missing, unreadable, not a regular
//                                       file (a directory, a pipe, a device)
//   "Image bitmap incorrecte"           no "BM" signature, or planes != 1
//   "Erreur de lecture du flux"         the file ends before its headers,
//                                       colour table or pixel data end
//   "Image bitmap trop grande"          beyond the limits above
//   "Dimensions d'image bitmap incorrectes"   zero or negative width,
//                                       zero height
//   "Format d'image bitmap non pris en charge"   unknown header kind, bit
//                                       depth or compression
//
// Understood: the 12-byte core header and headers of 40 bytes or more;
// 1, 4, 8, 16, 24 and 32 bits per pixel; uncompressed, RLE8, RLE4 and
// bit-field masks; bottom-up and top-down rows. The picture is opaque
// (QImage::Format_RGB32).
QImage LoadBitmapFile(const QString& fileName, const QString& folder = QString(),
                      std::atomic<qint64>* progress = nullptr);

// The same decoding on a file's bytes already in memory.
QImage DecodeBitmap(QByteArrayView bytes);

} // namespace platform
