// Writes the seed files the bitmap fuzzer starts from: small pictures of
// every kind the loader reads, and the ways a file can be broken, one file
// each in the folder given.
//
// usage: make_corpus FOLDER

#include "tests/support/BitmapFile.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Uncompressed pixel rows of a picture, each padded to four bytes, holding a
// pattern that uses every index of a colour table.
QByteArray PixelRows(int width, int height, int bitsPerPixel)
{
    // Rounds the row's bits up to whole 32-bit words, then counts bytes: 5 pixels of 24 bits are
    // 120 bits, (120 + 31) / 32 = 4 words, so 16 bytes of which the last is padding.
    const int rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    // The height must not be negative here; Picture() passes its absolute value.
    QByteArray rows(rowBytes * height, '\0');
    // The bytes depend on the index alone, so every run writes the same seeds. They start 11, 48,
    // 85; index 7 gives 270, which the mask brings down to 14. The step is odd, so values repeat
    // only after 256 bytes.
    for (int index = 0; index < rows.size(); ++index)
        rows[index] = char((index * 37 + 11) & 0xFF);
    return rows;
}

// Gives a consistent picture as a builder rather than as bytes, so that a seed can change or spoil
// one property before it calls bytes(). A negative height means rows stored from the top down.
BitmapFile Picture(int width, int height, int bitsPerPixel)
{
    BitmapFile file;
    file.width(width).height(height).bitsPerPixel(quint16(bitsPerPixel));
    // Up to 8 bits a pixel is an index and needs a colour table, with 2, 16 or 256 entries for 1,
    // 4 or 8 bits. Deeper pixels hold their colour themselves.
    if (bitsPerPixel <= 8)
        file.colours(Ramp(1 << bitsPerPixel));
    // The sign of the height only tells the row order: -3 still needs three rows of pixels.
    return file.pixels(PixelRows(width, std::abs(height), bitsPerPixel));
}

// Runs, literal pixels, a jump, ends of line and the end of the picture.
const QByteArray kRle8Pixels = QByteArray::fromHex("0405" "0000" "000307080900" "00020001" "010A" "0001");
const QByteArray kRle4Pixels =
    QByteArray::fromHex("0312" "00033450" "0000" "00056789A000" "00020100" "02FF" "0001");

// Pairs each seed's bytes with its file name, less the extension. Names must stay distinct, or a
// later seed would overwrite an earlier one. The cuts fall inside a given part: 13 bytes is one
// short of the 14-byte file header, and 154 bytes cannot hold 256 colours of four bytes each.
std::vector<std::pair<const char*, QByteArray>> Seeds()
{
    // Made by count, since a plain string literal would end at its first zero. Four bytes is the
    // shortest row the padding allows.
    const QByteArray fourZeros(4, '\0');
    return {
        // Pictures the loader accepts.
        {"24-bits", Picture(5, 3, 24).bytes()},
        {"24-bits-top-down", Picture(5, -3, 24).bytes()},
        {"1-bit", Picture(5, 3, 1).bytes()},
        {"4-bits", Picture(5, 3, 4).bytes()},
        {"8-bits", Picture(5, 3, 8).bytes()},
        {"8-bits-short-colour-table", Picture(5, 3, 8).coloursUsed(2).colours(Ramp(2)).bytes()},
        {"16-bits", Picture(5, 3, 16).bytes()},
        {"16-bits-5-6-5", Picture(5, 3, 16).compression(kBitFields).masks({0xF800, 0x07E0, 0x001F}).bytes()},
        {"32-bits", Picture(5, 3, 32).bytes()},
        {"32-bits-v4-masks",
         Picture(5, 3, 32).headerBytes(108).compression(kBitFields).masks({0xFF, 0xFF00, 0xFF0000, 0}).bytes()},
        {"8-bits-v5", Picture(5, 3, 8).headerBytes(124).bytes()},
        {"core-24-bits", Picture(5, 3, 24).headerBytes(12).bytes()},
        {"core-8-bits", Picture(5, 3, 8).headerBytes(12).bytes()},
        {"core-1-bit", Picture(5, 3, 1).headerBytes(12).bytes()},
        {"rle8",
         BitmapFile().width(4).height(3).bitsPerPixel(8).compression(kRle8).colours(Ramp(256)).pixels(kRle8Pixels).bytes()},
        {"rle4",
         BitmapFile().width(8).height(2).bitsPerPixel(4).compression(kRle4).colours(Ramp(16)).pixels(kRle4Pixels).bytes()},
        {"pixels-after-a-gap", Picture(5, 3, 24).gap("gap...").bytes()},
        {"pixel-offset-zero", Picture(5, 3, 8).pixelOffset(0).bytes()},
        {"zero-bytes", QByteArray()},

        // Files the loader refuses.
        {"text", "Ceci n'est pas une image.\r\n"},
        {"13-bytes", Picture(5, 3, 24).bytes().left(13)},
        {"header-cut-short", Picture(5, 3, 24).bytes().left(30)},
        {"colour-table-cut-short", Picture(5, 3, 8).bytes().left(154)},
        {"pixels-cut-short", Picture(5, 3, 24).bytes().chopped(1)},
        {"two-planes", Picture(5, 3, 24).planes(2).bytes()},
        {"20-byte-header", Picture(5, 3, 24).headerBytes(20).bytes()},
        {"2-bits", BitmapFile().bitsPerPixel(2).pixels(fourZeros).bytes()},
        {"jpeg-compression", Picture(5, 3, 24).compression(4).bytes()},
        {"too-large", BitmapFile().width(16385).height(2).bytes()},
        {"zero-width", BitmapFile().width(0).bytes()},
        {"colour-count-past-the-end", Picture(5, 3, 8).coloursUsed(0xFFFFFFFF).bytes()},
        {"rle8-without-its-end",
         BitmapFile().width(4).bitsPerPixel(8).compression(kRle8).colours(Ramp(256))
             .pixels(QByteArray::fromHex("04050000")).bytes()},
    };
}

} // namespace

// Returns 2 for a wrong command line, 1 when the folder or a file cannot be written, and 0 once
// every seed is there. It stops at the first failure and leaves the files already written.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_corpus FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Making the path "." creates the folder itself with any missing parents, and succeeds if it
    // already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "make_corpus: cannot create the folder %s\n", argv[1]);
        return 1;
    }
    for (const auto& [name, bytes] : Seeds()) {
        QFile file(folder.filePath(QLatin1String(name) + QLatin1String(".bmp")));
        // Truncating keeps the tail of a longer file from an earlier run out of the seed.
        // Comparing the count written catches a partial write, and lets the empty seed through, as
        // 0 equals 0.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "make_corpus: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
