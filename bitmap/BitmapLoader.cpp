#include "bitmap/BitmapLoader.h"

#include "bitmap/PictureFile.h"
#include "system/PlatformError.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <deque>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr char kInvalidBitmap[] = "Image bitmap incorrecte";
constexpr char kTooLarge[] = "Image bitmap trop grande";
constexpr char kBadDimensions[] = "Dimensions d'image bitmap incorrectes";
constexpr char kUnsupported[] = "Format d'image bitmap non pris en charge";

[[noreturn]] void Fail(const char* message)
{
    throw PlatformError(QString::fromUtf8(message));
}

[[noreturn]] void FailToOpen(const QString& fileName)
{
    throw PlatformError(QStringLiteral("Ne peut ouvrir le fichier %1").arg(fileName));
}

constexpr qint64 kFileHeaderBytes = 14;
constexpr quint32 kCoreHeaderBytes = 12;
constexpr quint32 kInfoHeaderBytes = 40;
// From this header size on, the colour masks are part of the header.
constexpr quint32 kHeaderWithMasksBytes = 52;
constexpr qint64 kMaskBytes = 12;

enum Compression : quint32 { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// The most bytes an accepted picture can take in a file: 32 bits for each of
// the largest number of pixels, plus room for headers and a colour table.
// Nothing past it is ever read, so that a huge file cannot exhaust memory.
constexpr qint64 kMaxFileBytes = 4 * kMaxBitmapPixels + 1024 * 1024;

// A picture file read as the decoder asks for its bytes: the headers first,
// then the colour table and the pixels they call for, each range once, and
// never past the end the file had when it was opened.
class FileBytes {
public:
    FileBytes(PictureFile& file, const QString& fileName, std::atomic<qint64>* progress)
        : m_file(file), m_size(file.size()), m_fileName(fileName), m_progress(progress)
    {
    }

    qint64 size() const { return m_size; }

    // Tells a watcher that the load goes on, between reads too.
    void advance(qint64 steps = 1)
    {
        if (m_progress != nullptr)
            m_progress->fetch_add(steps, std::memory_order_relaxed);
    }

    // The `count` bytes from `offset` on; the caller has checked that the
    // file holds them. Earlier ranges stay where they are.
    const uchar* span(qint64 offset, qint64 count)
    {
        static constexpr uchar kNothing = 0;
        if (count == 0)
            return &kNothing;
        // Latest first: run-length data is read in order.
        for (auto range = m_ranges.rbegin(); range != m_ranges.rend(); ++range) {
            if (offset >= range->offset && offset + count <= range->offset + range->bytes.size())
                return reinterpret_cast<const uchar*>(range->bytes.constData()) + (offset - range->offset);
        }
        // Small reads, such as the headers' fields or run-length pairs, take
        // a block at once rather than one system call each.
        constexpr qint64 kBlockBytes = 64 * 1024;
        const qint64 length = std::min(std::max(count, kBlockBytes), m_size - offset);
        QByteArray bytes(length, Qt::Uninitialized);
        bytes.truncate(readAt(bytes.data(), offset, count, length));
        return reinterpret_cast<const uchar*>(m_ranges.emplace_back(Range{offset, std::move(bytes)}).bytes.constData());
    }

private:
    struct Range {
        qint64 offset;
        QByteArray bytes;
    };

    // Reads up to `length` bytes from `offset` on and tells how many came;
    // the first `needed` of them must come, or the file was cut while it was
    // read.
    qint64 readAt(char* target, qint64 offset, qint64 needed, qint64 length)
    {
        // Reads of at most this size let a watcher see a long read go on.
        constexpr qint64 kReadBytes = 1024 * 1024;
        qint64 done = 0;
        while (done < length) {
            const qint64 got = m_file.readAt(target + done, std::min(kReadBytes, length - done), offset + done);
            if (got < 0)
                FailToOpen(m_fileName);
            if (got == 0)
                break;
            done += got;
            advance(got);
        }
        if (done < needed)
            Fail(kStreamReadError);
        return done;
    }

    PictureFile& m_file;
    qint64 m_size;
    QString m_fileName;
    std::atomic<qint64>* m_progress;
    std::deque<Range> m_ranges;
};

// A picture's bytes, in memory or in a file, read only through
// bounds-checked accessors. Reaching past the end means the file stops short
// of what its headers promise.
class ByteSource {
public:
    explicit ByteSource(QByteArrayView bytes) : m_bytes(bytes), m_size(bytes.size()) {}
    explicit ByteSource(FileBytes& file)
        : m_file(&file),
          m_size(std::min(file.size(), kMaxFileBytes)),
          // A file longer than any accepted picture can be is only read in
          // part; headers that ask for more than that part make the picture
          // too big.
          m_endOfDataMessage(file.size() > kMaxFileBytes ? kTooLarge : kStreamReadError)
    {
    }

    bool empty() const { return m_size == 0; }

    // Tells a watcher that decoding goes on.
    void advance() const
    {
        if (m_file != nullptr)
            m_file->advance();
    }

    // The `count` bytes from `offset` on, all of them present.
    const uchar* span(qint64 offset, qint64 count) const
    {
        if (offset < 0 || count < 0 || offset > m_size - count)
            Fail(m_endOfDataMessage);
        if (m_file != nullptr)
            return m_file->span(offset, count);
        return reinterpret_cast<const uchar*>(m_bytes.data()) + offset;
    }

    quint16 u16(qint64 offset) const { return qFromLittleEndian<quint16>(span(offset, 2)); }
    quint32 u32(qint64 offset) const { return qFromLittleEndian<quint32>(span(offset, 4)); }
    qint32 i32(qint64 offset) const { return qFromLittleEndian<qint32>(span(offset, 4)); }

private:
    QByteArrayView m_bytes;
    FileBytes* m_file = nullptr;
    qint64 m_size;
    const char* m_endOfDataMessage = kStreamReadError;
};

// One colour channel of a 16- or 32-bit pixel, widened to 8 bits.
class MaskChannel {
public:
    explicit MaskChannel(quint32 mask)
        : m_mask(mask),
          m_shift(mask == 0 ? 0 : std::countr_zero(mask)),
          m_maximum(mask >> m_shift)
    {
    }

    int value(quint32 pixel) const
    {
        if (m_maximum == 0)
            return 0;
        return int(quint64((pixel & m_mask) >> m_shift) * 255 / m_maximum);
    }

private:
    quint32 m_mask;
    int m_shift;
    quint32 m_maximum;
};

struct BitmapHeader {
    qint64 width = 0;
    qint64 height = 0; // number of rows, always positive
    bool topDown = false;
    int bitsPerPixel = 0;
    quint32 compression = kRgb;
    std::array<quint32, 3> masks{}; // red, green, blue
    qint64 colourTableOffset = 0;
    qint64 colourCount = 0;
    qint64 colourEntryBytes = 4;
    qint64 pixelOffset = 0;
};

bool IsKnownDepth(int bitsPerPixel, bool coreHeader)
{
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 24:
        return true;
    case 16:
    case 32:
        return !coreHeader;
    default:
        return false;
    }
}

bool IsKnownCompression(quint32 compression, int bitsPerPixel)
{
    switch (compression) {
    case kRgb:
        return true;
    case kRle8:
        return bitsPerPixel == 8;
    case kRle4:
        return bitsPerPixel == 4;
    case kBitFields:
        return bitsPerPixel == 16 || bitsPerPixel == 32;
    default:
        return false;
    }
}

std::array<quint32, 3> DefaultMasks(int bitsPerPixel)
{
    if (bitsPerPixel == 16)
        return {0x7C00, 0x03E0, 0x001F};
    return {0x00FF0000, 0x0000FF00, 0x000000FF};
}

BitmapHeader ReadHeader(const ByteSource& source)
{
    const uchar* fileHeader = source.span(0, kFileHeaderBytes);
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M')
        Fail(kInvalidBitmap);
    const quint32 pixelOffset = source.u32(10);

    const quint32 headerBytes = source.u32(kFileHeaderBytes);
    const bool coreHeader = headerBytes == kCoreHeaderBytes;
    if (!coreHeader && headerBytes < kInfoHeaderBytes)
        Fail(kUnsupported);
    source.span(kFileHeaderBytes, headerBytes);

    BitmapHeader header;
    int planes = 0;
    quint32 coloursUsed = 0;
    if (coreHeader) {
        header.width = source.u16(18);
        header.height = source.u16(20);
        planes = source.u16(22);
        header.bitsPerPixel = source.u16(24);
        header.colourEntryBytes = 3;
    } else {
        header.width = source.i32(18);
        header.height = source.i32(22);
        planes = source.u16(26);
        header.bitsPerPixel = source.u16(28);
        header.compression = source.u32(30);
        coloursUsed = source.u32(46);
    }
    if (planes != 1)
        Fail(kInvalidBitmap);
    if (!IsKnownDepth(header.bitsPerPixel, coreHeader)
        || !IsKnownCompression(header.compression, header.bitsPerPixel))
        Fail(kUnsupported);

    header.topDown = header.height < 0;
    header.height = std::abs(header.height);
    if (header.width <= 0 || header.height == 0)
        Fail(kBadDimensions);
    if (header.width > kMaxBitmapSide || header.height > kMaxBitmapSide
        || header.width * header.height > kMaxBitmapPixels)
        Fail(kTooLarge);

    header.colourTableOffset = kFileHeaderBytes + headerBytes;
    header.masks = DefaultMasks(header.bitsPerPixel);
    if (header.compression == kBitFields) {
        // Short headers keep the masks just after them, longer ones inside.
        const qint64 maskOffset = headerBytes >= kHeaderWithMasksBytes
                                      ? kFileHeaderBytes + kInfoHeaderBytes
                                      : header.colourTableOffset;
        for (std::size_t channel = 0; channel < header.masks.size(); ++channel)
            header.masks[channel] = source.u32(maskOffset + 4 * qint64(channel));
        if (headerBytes < kHeaderWithMasksBytes)
            header.colourTableOffset += kMaskBytes;
    }

    const qint64 fullPalette = header.bitsPerPixel <= 8 ? qint64(1) << header.bitsPerPixel : 0;
    header.colourCount = coloursUsed != 0 ? qint64(coloursUsed) : fullPalette;
    const qint64 tableBytes = header.colourCount * header.colourEntryBytes;
    source.span(header.colourTableOffset, tableBytes);

    // A zero offset is taken to mean that the pixels follow the colour table.
    header.pixelOffset =
        pixelOffset != 0 ? qint64(pixelOffset) : header.colourTableOffset + tableBytes;
    return header;
}

// The colours of an indexed picture. Indices the file gives no colour for
// are black.
std::vector<QRgb> ReadColourTable(const ByteSource& source, const BitmapHeader& header)
{
    if (header.bitsPerPixel > 8)
        return {};
    std::vector<QRgb> colours(std::size_t(1) << header.bitsPerPixel, qRgb(0, 0, 0));
    const qint64 used = std::min<qint64>(header.colourCount, qint64(colours.size()));
    const uchar* table = source.span(header.colourTableOffset, used * header.colourEntryBytes);
    for (qint64 index = 0; index < used; ++index) {
        const uchar* entry = table + index * header.colourEntryBytes; // blue, green, red
        colours[std::size_t(index)] = qRgb(entry[2], entry[1], entry[0]);
    }
    return colours;
}

QRgb* ImageRow(QImage& image, const BitmapHeader& header, qint64 row)
{
    const qint64 line = header.topDown ? row : header.height - 1 - row;
    return reinterpret_cast<QRgb*>(image.scanLine(int(line)));
}

void DecodeIndexedRow(const uchar* source, QRgb* target, qint64 width, int bitsPerPixel,
                      const std::vector<QRgb>& colours)
{
    const int pixelsPerByte = 8 / bitsPerPixel;
    const int mask = (1 << bitsPerPixel) - 1;
    for (qint64 x = 0; x < width; ++x) {
        const int slot = int(x % pixelsPerByte);
        const int shift = 8 - bitsPerPixel * (slot + 1);
        target[x] = colours[std::size_t((source[x / pixelsPerByte] >> shift) & mask)];
    }
}

void DecodeUncompressed(const ByteSource& source, const BitmapHeader& header,
                        const std::vector<QRgb>& colours, QImage& image)
{
    const qint64 rowBytes = (header.width * header.bitsPerPixel + 31) / 32 * 4;
    const uchar* pixels = source.span(header.pixelOffset, rowBytes * header.height);
    const MaskChannel red(header.masks[0]);
    const MaskChannel green(header.masks[1]);
    const MaskChannel blue(header.masks[2]);
    const auto fromMasks = [&](quint32 pixel) {
        return qRgb(red.value(pixel), green.value(pixel), blue.value(pixel));
    };

    for (qint64 row = 0; row < header.height; ++row) {
        source.advance();
        const uchar* in = pixels + row * rowBytes;
        QRgb* out = ImageRow(image, header, row);
        switch (header.bitsPerPixel) {
        case 1:
        case 4:
        case 8:
            DecodeIndexedRow(in, out, header.width, header.bitsPerPixel, colours);
            break;
        case 16:
            for (qint64 x = 0; x < header.width; ++x)
                out[x] = fromMasks(qFromLittleEndian<quint16>(in + 2 * x));
            break;
        case 24:
            for (qint64 x = 0; x < header.width; ++x)
                out[x] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
            break;
        case 32:
            for (qint64 x = 0; x < header.width; ++x)
                out[x] = fromMasks(qFromLittleEndian<quint32>(in + 4 * x));
            break;
        }
    }
}

// Pixel `i` of a run of 4-bit pixels packed two to a byte, high half first.
int Nibble(uchar pair, qint64 i)
{
    return i % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

// Run-length encoded pixels: pairs (count, colour) and escapes for end of
// line, end of picture, a jump, and a run of literal pixels. Whatever lies
// outside the picture is dropped; the data must reach its end-of-picture
// escape.
void DecodeRunLength(const ByteSource& source, const BitmapHeader& header,
                     const std::vector<QRgb>& colours, QImage& image)
{
    const bool fourBits = header.compression == kRle4;
    // Pixels that the data skips keep colour 0, as in a picture whose bits
    // all start at zero.
    image.fill(colours[0]);

    qint64 offset = header.pixelOffset;
    qint64 x = 0;
    qint64 y = 0;
    // The first of `count` pixels from x on that lie inside the picture,
    // and how many of them do.
    const auto visible = [&](qint64 count) -> std::pair<qint64, qint64> {
        if (y >= header.height || x >= header.width)
            return {0, 0};
        return {x, std::min(count, header.width - x)};
    };

    for (;;) {
        const uchar* pair = source.span(offset, 2);
        offset += 2;
        if (pair[0] != 0) {
            const qint64 count = pair[0];
            const uchar colour = pair[1];
            const auto [first, shown] = visible(count);
            if (shown > 0) {
                QRgb* out = ImageRow(image, header, y) + first;
                for (qint64 i = 0; i < shown; ++i)
                    out[i] = colours[fourBits ? Nibble(colour, i) : colour];
            }
            x += count;
            continue;
        }
        switch (pair[1]) {
        case 0: // end of line
            source.advance();
            x = 0;
            ++y;
            break;
        case 1: // end of picture
            return;
        case 2: { // jump right and up
            const uchar* delta = source.span(offset, 2);
            offset += 2;
            x += delta[0];
            y += delta[1];
            break;
        }
        default: { // literal pixels, padded to an even number of bytes
            const qint64 count = pair[1];
            const qint64 bytes = fourBits ? (count + 1) / 2 : count;
            const uchar* literal = source.span(offset, bytes);
            offset += bytes + bytes % 2;
            const auto [first, shown] = visible(count);
            if (shown > 0) {
                QRgb* out = ImageRow(image, header, y) + first;
                for (qint64 i = 0; i < shown; ++i) {
                    out[i] = colours[fourBits ? Nibble(literal[i / 2], i) : literal[i]];
                }
            }
            x += count;
            break;
        }
        }
    }
}

QImage Decode(const ByteSource& source)
{
    if (source.empty())
        return {};
    const BitmapHeader header = ReadHeader(source);
    const std::vector<QRgb> colours = ReadColourTable(source, header);

    QImage image(int(header.width), int(header.height), QImage::Format_RGB32);
    if (image.isNull())
        Fail(kTooLarge);
    if (header.compression == kRle8 || header.compression == kRle4)
        DecodeRunLength(source, header, colours, image);
    else
        DecodeUncompressed(source, header, colours, image);
    return image;
}

} // namespace

QImage DecodeBitmap(QByteArrayView bytes)
{
    return Decode(ByteSource(bytes));
}

QImage LoadBitmapFile(const QString& fileName, const QString& folder, std::atomic<qint64>* progress)
{
    const QString path = folder.isEmpty() ? fileName : folder + QLatin1Char('/') + fileName;
    PictureFile file(path);
    if (!file.isOpen())
        FailToOpen(fileName);
    FileBytes bytes(file, fileName, progress);
    return Decode(ByteSource(bytes));
}

} // namespace platform
