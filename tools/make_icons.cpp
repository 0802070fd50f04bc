// Makes the desktop icons of the program from its 32 x 32 pixel-art icon, as
// a hicolor theme tree under the folder given on the command line, or as the
// one Windows icon file of the executable:
//
//     make_icons <icon.xpm> <output folder> <size>...
//     make_icons --ico <icon.xpm> <output.ico> <size>...
//
// writes <output folder>/<size>x<size>/apps/sortiva.png for each size, or
// every size into the icon file, each as a PNG picture. Each
// size must be the icon's own size multiplied or divided by a whole number:
// every pixel becomes a square block of pixels, or one pixel of each block
// is kept, so the pixel art stays sharp and no colour is invented.

#include <QBuffer>
#include <QDir>
#include <QSaveFile>
#include <QtEndian>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <vector>

namespace {

bool IsWholeMultiple(int size, int iconSide)
{
    return size > 0 && (size % iconSide == 0 || iconSide % size == 0);
}

// Nearest-neighbour scaling by a whole factor. A reduction keeps the top
// right pixel of each block: on the icon's chequered dark-blue disc that is
// a blue pixel, where the top left one would turn the disc black.
QImage ScaledPixelArt(const QImage& icon, int size)
{
    const QImage source = icon.convertToFormat(QImage::Format_ARGB32);
    const bool enlarging = size >= source.width();
    const int factor = enlarging ? size / source.width() : source.width() / size;
    QImage scaled(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QPoint from = enlarging ? QPoint(x / factor, y / factor)
                                          : QPoint(x * factor + factor - 1, y * factor);
            scaled.setPixel(x, y, source.pixel(from));
        }
    }
    return scaled;
}

template <class Value>
void Append(QByteArray& bytes, Value value)
{
    const Value little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

// A Windows icon file whose pictures are PNG files, as Windows reads them
// since Vista: a directory of entries (sizes up to 255 pixels, 256 as 0),
// then the pictures.
QByteArray IconFile(const std::vector<QImage>& pictures)
{
    std::vector<QByteArray> encoded;
    for (const QImage& picture : pictures) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        encoded.push_back(png);
    }
    QByteArray file;
    Append<quint16>(file, 0); // reserved
    Append<quint16>(file, 1); // an icon
    Append<quint16>(file, quint16(pictures.size()));
    quint32 offset = 6 + 16 * quint32(pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        file.append(char(pictures[i].width() & 0xff));
        file.append(char(pictures[i].height() & 0xff));
        file.append(char(0)); // no palette
        file.append(char(0));
        Append<quint16>(file, 1);  // colour planes
        Append<quint16>(file, 32); // bits per pixel
        Append<quint32>(file, quint32(encoded[i].size()));
        Append<quint32>(file, offset);
        offset += quint32(encoded[i].size());
    }
    for (const QByteArray& png : encoded)
        file.append(png);
    return file;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const bool iconFile = argc > 1 && qstrcmp(argv[1], "--ico") == 0;
    const int first = iconFile ? 2 : 1;
    if (argc < first + 3) {
        std::fprintf(stderr, "usage: make_icons [--ico] <icon.xpm> <output folder or icon file> <size>...\n");
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[first]));
    if (icon.isNull() || icon.width() != icon.height()) {
        std::fprintf(stderr, "make_icons: %s is not a readable square picture\n", argv[first]);
        return 1;
    }
    const QString output = QString::fromLocal8Bit(argv[first + 1]);
    const QDir root(output);
    std::vector<QImage> pictures;
    for (int i = first + 2; i < argc; ++i) {
        bool isNumber = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&isNumber);
        if (!isNumber || !IsWholeMultiple(size, icon.width())) {
            std::fprintf(stderr, "make_icons: size %s is not a whole multiple or fraction of %d\n", argv[i],
                         icon.width());
            return 2;
        }
        if (iconFile) {
            pictures.push_back(ScaledPixelArt(icon, size));
            continue;
        }
        const QString folder = root.filePath(QStringLiteral("%1x%1/apps").arg(size));
        const QString fileName = folder + QStringLiteral("/sortiva.png");
        if (!QDir().mkpath(folder) || !ScaledPixelArt(icon, size).save(fileName, "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(fileName));
            return 1;
        }
    }
    if (iconFile) {
        QSaveFile file(output);
        if (!file.open(QIODevice::WriteOnly) || file.write(IconFile(pictures)) < 0 || !file.commit()) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(output));
            return 1;
        }
    }
    return 0;
}
