// Feeds arbitrary bytes to the bitmap decoder. Whatever lies in a picture
// file, the decoder must either give a picture within its limits or refuse
// the bytes with one of the messages the user is meant to read; anything
// else (a crash, a sanitizer report, another exception, an unknown message,
// a picture out of bounds) stops the run with the input that caused it.

#include "bitmap/BitmapLoader.h"
#include "system/PlatformError.h"

#include <QImage>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QStringList kRefusals = {
    QStringLiteral("Image bitmap incorrecte"),
    QStringLiteral("Erreur de lecture du flux"),
    QStringLiteral("Image bitmap trop grande"),
    QStringLiteral("Dimensions d'image bitmap incorrectes"),
    QStringLiteral("Format d'image bitmap non pris en charge"),
};

[[noreturn]] void Stop(const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "fuzz_loader: %s %s\n", what, qPrintable(detail));
    std::abort();
}

void CheckPicture(const QImage& picture, std::size_t size)
{
    // Zero bytes are an empty picture; anything else that is accepted is a
    // real one.
    if (size == 0) {
        if (!picture.isNull())
            Stop("a picture from zero bytes");
        return;
    }
    if (picture.isNull())
        Stop("an empty picture from bytes that were accepted");
    if (picture.format() != QImage::Format_RGB32)
        Stop("a picture in another format than opaque 32-bit");
    if (picture.width() > platform::kMaxBitmapSide || picture.height() > platform::kMaxBitmapSide
        || qint64(picture.width()) * picture.height() > platform::kMaxBitmapPixels)
        Stop("a picture beyond the limits:",
             QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        CheckPicture(platform::DecodeBitmap(QByteArrayView(data, qsizetype(size))), size);
    } catch (const platform::PlatformError& error) {
        if (!kRefusals.contains(error.message()))
            Stop("refused with an unknown message:", error.message());
    }
    return 0;
}
