// Makes the desktop icons of the program from its 32 x 32 pixel-art icon, as
// a hicolor theme tree under the folder given on the command line:
//
//     make_icons <icon.xpm> <output folder> <size>...
//
// writes <output folder>/<size>x<size>/apps/sortiva.png for each size. Each
// size must be the icon's own size multiplied or divided by a whole number:
// every pixel becomes a square block of pixels, or one pixel of each block
// is kept, so the pixel art stays sharp and no colour is invented.

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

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

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_icons <icon.xpm> <output folder> <size>...\n");
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.isNull() || icon.width() != icon.height()) {
        std::fprintf(stderr, "make_icons: %s is not a readable square picture\n", argv[1]);
        return 1;
    }
    const QDir root(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        bool isNumber = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&isNumber);
        if (!isNumber || !IsWholeMultiple(size, icon.width())) {
            std::fprintf(stderr, "make_icons: size %s is not a whole multiple or fraction of %d\n", argv[i],
                         icon.width());
            return 2;
        }
        const QString folder = root.filePath(QStringLiteral("%1x%1/apps").arg(size));
        const QString fileName = folder + QStringLiteral("/sortiva.png");
        if (!QDir().mkpath(folder) || !ScaledPixelArt(icon, size).save(fileName, "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(fileName));
            return 1;
        }
    }
    return 0;
}
