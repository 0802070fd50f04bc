#pragma once

// Windows bitmap files put together byte by byte, for the loader's tests and
// the fuzzer's seed files.

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QtEndian>

#include <optional>

inline QByteArray Le16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray Le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

constexpr quint32 kRgb = 0;
constexpr quint32 kRle8 = 1;
constexpr quint32 kRle4 = 2;
constexpr quint32 kBitFields = 3;

// A bitmap file put together from its parts, so that each case states only
// what sets it apart from a one-pixel, 24-bit picture.
class BitmapFile {
public:
    BitmapFile& headerBytes(quint32 bytes) { m_headerBytes = bytes; return *this; }
    BitmapFile& width(qint32 pixels) { m_width = pixels; return *this; }
    BitmapFile& height(qint32 pixels) { m_height = pixels; return *this; }
    BitmapFile& planes(quint16 count) { m_planes = count; return *this; }
    BitmapFile& bitsPerPixel(quint16 bits) { m_bitsPerPixel = bits; return *this; }
    BitmapFile& compression(quint32 kind) { m_compression = kind; return *this; }
    BitmapFile& coloursUsed(quint32 count) { m_coloursUsed = count; return *this; }
    BitmapFile& colours(const QList<QRgb>& table) { m_colours = table; return *this; }
    // After a 40-byte header, or inside a header of 52 bytes or more.
    BitmapFile& masks(const QList<quint32>& masks) { m_masks = masks; return *this; }
    // Bytes between the colour table and the pixels.
    BitmapFile& gap(const QByteArray& bytes) { m_gap = bytes; return *this; }
    // Where the file header says the pixels start, if not where they do.
    BitmapFile& pixelOffset(quint32 offset) { m_pixelOffset = offset; return *this; }
    BitmapFile& pixels(const QByteArray& bytes) { m_pixels = bytes; return *this; }

    QByteArray bytes() const
    {
        const bool core = m_headerBytes == 12;
        QByteArray header;
        if (core) {
            header = Le32(12) + Le16(quint16(m_width)) + Le16(quint16(m_height)) + Le16(m_planes)
                     + Le16(m_bitsPerPixel);
        } else {
            header = Le32(m_headerBytes) + Le32(quint32(m_width)) + Le32(quint32(m_height))
                     + Le16(m_planes) + Le16(m_bitsPerPixel) + Le32(m_compression)
                     + Le32(quint32(m_pixels.size())) + Le32(4724) + Le32(4724)
                     + Le32(m_coloursUsed) + Le32(0);
            for (quint32 mask : m_masks)
                header += Le32(mask);
            if (m_headerBytes >= 52)
                header.resize(m_headerBytes, '\0');
        }
        QByteArray table;
        for (QRgb colour : m_colours) {
            table += char(qBlue(colour));
            table += char(qGreen(colour));
            table += char(qRed(colour));
            if (!core)
                table += '\0';
        }
        const QByteArray body = header + table + m_gap + m_pixels;
        const quint32 offset =
            m_pixelOffset.value_or(quint32(14 + header.size() + table.size() + m_gap.size()));
        return "BM" + Le32(quint32(14 + body.size())) + Le32(0) + Le32(offset) + body;
    }

private:
    quint32 m_headerBytes = 40;
    qint32 m_width = 1;
    qint32 m_height = 1;
    quint16 m_planes = 1;
    quint16 m_bitsPerPixel = 24;
    quint32 m_compression = kRgb;
    quint32 m_coloursUsed = 0;
    QList<QRgb> m_colours;
    QList<quint32> m_masks;
    QByteArray m_gap;
    std::optional<quint32> m_pixelOffset;
    QByteArray m_pixels;
};

// Colour table entry i: a different colour for every index.
inline QList<QRgb> Ramp(int count)
{
    QList<QRgb> colours;
    for (int index = 0; index < count; ++index)
        colours.append(qRgb(index, 255 - index, (index * 7) % 256));
    return colours;
}
