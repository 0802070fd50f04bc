#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <QtGlobal>

namespace platform {

// The largest picture the loader accepts. Far beyond any canister picture,
// yet small enough that a hostile header cannot make us allocate without
// bound: at most 256 MiB of pixels.
inline constexpr qint64 kMaxBitmapSide = 16384;
inline constexpr qint64 kMaxBitmapPixels = qint64(64) * 1024 * 1024;

// Reads a Windows bitmap file (BMP), opened read-only by its name exactly as
// given, so a relative name is looked up from the current directory. A file
// of zero bytes is an empty picture: a null image and no error.
//
// Every failure throws PlatformError with the text the user is shown:
//   "Ne peut ouvrir le fichier <name>"  missing, unreadable, a directory...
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
QImage LoadBitmapFile(const QString& fileName);

// The same decoding on a file's bytes already in memory.
QImage DecodeBitmap(QByteArrayView bytes);

} // namespace platform
