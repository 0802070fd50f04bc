// Reads the canister pictures with Sortiva's bitmap loader or with Qt's own
// BMP reader, so that the two can be compared on the same files: run under
// callgrind with --toggle-collect='*countedLoaderReads(*' or
// '*countedQtReads(*' for
// instruction counts, or alone for times.
//
// usage: loader_probe check FILE...          both readers give the same pixels
//        loader_probe loader|qt ROUNDS FILE... reads every file ROUNDS times;
//                                            prints read_ms (median per file)

#include "bench/ProbeSupport.h"
#include "bitmap/BitmapLoader.h"
#include "system/PlatformError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QStringList>

#include <functional>

namespace {

QImage readWithQtReader(const QString& fileName)
{
    QImage picture = QImageReader(fileName, "BMP").read();
    if (picture.isNull())
        bench::fail(QStringLiteral("Qt cannot read %1").arg(fileName));
    return picture;
}

QImage readWithSortivaLoader(const QString& fileName)
{
    try {
        return platform::LoadBitmapFile(fileName);
    } catch (const platform::PlatformError& error) {
        bench::fail(QStringLiteral("%1: %2").arg(fileName, error.message()));
    }
}

// The only functions whose instructions callgrind collects. Each returns
// the bytes read, so that no read can be left out.
Q_NEVER_INLINE qsizetype countedLoaderReads(const QStringList& files)
{
    qsizetype bytes = 0;
    for (const QString& file : files)
        bytes += readWithSortivaLoader(file).sizeInBytes();
    return bytes;
}

Q_NEVER_INLINE qsizetype countedQtReads(const QStringList& files)
{
    qsizetype bytes = 0;
    for (const QString& file : files)
        bytes += readWithQtReader(file).sizeInBytes();
    return bytes;
}

int check(const QStringList& files)
{
    for (const QString& file : files) {
        const QImage ours = readWithSortivaLoader(file).convertToFormat(QImage::Format_RGB32);
        const QImage qts = readWithQtReader(file).convertToFormat(QImage::Format_RGB32);
        if (ours != qts)
            bench::fail(QStringLiteral("%1: the two readers give different pictures").arg(file));
    }
    return 0;
}

int measure(const std::function<qsizetype(const QStringList&)>& readAll, int rounds, const QStringList& files)
{
    // Whatever either reader sets up once, it does outside the count.
    readWithSortivaLoader(files.front());
    readWithQtReader(files.front());
    std::vector<double> perFile;
    qsizetype bytes = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer reading;
        reading.start();
        bytes += readAll(files);
        perFile.push_back(double(reading.nsecsElapsed()) / 1e6 / double(files.size()));
    }
    bench::result("read_ms", bench::median(perFile));
    bench::result("bytes", double(bytes));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString mode = arguments.value(0);
    if (mode == QLatin1String("check") && arguments.size() > 1)
        return check(arguments.mid(1));

    bool roundsValid = false;
    const int rounds = arguments.value(1).toInt(&roundsValid);
    const QStringList files = arguments.mid(2);
    if (!roundsValid || rounds <= 0 || files.isEmpty())
        bench::fail(QStringLiteral("usage: loader_probe check FILE... | loader_probe loader|qt ROUNDS FILE..."));
    if (mode == QLatin1String("loader"))
        return measure(countedLoaderReads, rounds, files);
    if (mode == QLatin1String("qt"))
        return measure(countedQtReads, rounds, files);
    bench::fail(QStringLiteral("unknown reader: %1").arg(mode));
}
