/*
 * Checks a bitmap loader through two entry points: LoadBitmapFile for files on disk and
 * DecodeBitmap for bytes in memory. Most tests are driven by tables: a slot ending in _data adds
 * rows, and the slot of the same name runs once per row. The picture rows serve two tests, one
 * comparing with pixels worked out by hand and one with Qt's own reader. init() makes a new
 * temporary folder current before each row, so the bare file names used here land there; the
 * canister pictures' folder must therefore be made absolute first. Attempt() turns the loader's
 * exception into a message, so that success and failure are compared in the same way.
 */
#include "bitmap/BitmapLoader.h"
#include "system/PlatformError.h"
#include "search/Canisters.h"

#include "tests/support/BitmapFile.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>

namespace {

// These are full opaque values, but clGreen, clNavy, clOlive and clPurple use channels of 0x80,
// not 0xFF. A case that expects full green has to spell out qRgb(0, 255, 0).
const QRgb clRed = qRgb(0xFF, 0, 0);
const QRgb clGreen = qRgb(0, 0x80, 0);
const QRgb clBlue = qRgb(0, 0, 0xFF);
const QRgb clWhite = qRgb(0xFF, 0xFF, 0xFF);
const QRgb clBlack = qRgb(0, 0, 0);
const QRgb clNavy = qRgb(0, 0, 0x80);
const QRgb clOlive = qRgb(0x80, 0x80, 0);
const QRgb clPurple = qRgb(0x80, 0, 0x80);

// The position is counted from the top left of the decoded picture, as QImage does, whatever the
// order of the rows in the file.
struct ExpectedPixel {
    QPoint at;
    QRgb colour;
};
using ExpectedPixels = QList<ExpectedPixel>;

// What loadsAsExpected() puts under the row's file name before loading: a file with the row's
// content, nothing at all, or a directory.
enum class Setup { File, NoFile, Directory };

// The loader's messages are compared word for word, so a change of wording there must be repeated
// here. The open-failure message is not in this list because it contains the file name.
const QString kReadError = QStringLiteral("Erreur de lecture du flux");
const QString kIncorrect = QStringLiteral("Image bitmap incorrecte");
const QString kTooLarge = QStringLiteral("Image bitmap trop grande");
const QString kUnsupported = QStringLiteral("Format d'image bitmap non pris en charge");
const QString kBadDimensions = QStringLiteral("Dimensions d'image bitmap incorrectes");

// The outcome of a load: the picture, or the message of the error.
struct LoadResult {
    // Null after an error, but also after an empty file, which is no error: look at the error
    // first.
    QImage image;
    // Empty means success.
    QString error;
};

// Catches PlatformError and nothing else. Another exception passes through to the caller, so it is
// not mistaken for an ordinary refusal.
template <class Load>
LoadResult Attempt(Load&& load)
{
    try {
        return {load(), QString()};
    } catch (const platform::PlatformError& error) {
        return {QImage(), error.message()};
    }
}

// Loads a file on a thread of its own and waits for it at most `limit`: a
// load that blocks fails the test rather than hanging it. `release` then
// unblocks it, so that its thread can be joined.
LoadResult AttemptWithin(std::chrono::milliseconds limit, const QString& fileName,
                         const std::function<void()>& release, bool& inTime)
{
    // The name is copied into the task, which runs on another thread. An exception that Attempt()
    // lets through is kept in the future and thrown again by get() on the test's own thread.
    std::packaged_task<LoadResult()> load(
        [fileName] { return Attempt([&] { return platform::LoadBitmapFile(fileName); }); });
    // The future must be taken before the task is moved into the thread, after which `load` no
    // longer holds it.
    std::future<LoadResult> result = load.get_future();
    std::thread loader(std::move(load));
    // The verdict is settled before the release, so a load that ends only because it was released
    // still counts as late.
    inTime = result.wait_for(limit) == std::future_status::ready;
    if (!inTime && release)
        release();
    // Destroying a thread that was not joined would end the program. A load that can block
    // therefore needs a `release` that really unblocks it, or the wait moves here.
    loader.join();
    return result.get();
}

} // namespace

// Lets these types travel through the columns of a test table, which hold their values as
// QVariant. A QList of a declared type needs no declaration of its own, hence none for
// ExpectedPixels.
Q_DECLARE_METATYPE(ExpectedPixel)
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(MakeSpecialFile)

class BitmapLoaderTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once before the tests, and init() and cleanup() around each row
    // of each test.
    void initTestCase();
    void init();
    void cleanup();

    void loadsAsExpected_data();
    void loadsAsExpected();
    void agreesWithQtReader_data();
    void agreesWithQtReader();
    void refusesUnreadableFile();
    void loadsAFileOthersHoldOpen();
    void refusesWhatIsNotARegularFile_data();
    void refusesWhatIsNotARegularFile();
    void readsOnlyWhatTheHeadersCallFor_data();
    void readsOnlyWhatTheHeadersCallFor();
    void survivesDamagedBytes_data();
    void survivesDamagedBytes();

    void canisterPictureLoads_data();
    void canisterPictureLoads();
    void canisterPicturesDiffer();

private:
    // Kept out of the slots section, since Qt Test would run a private slot without arguments as a
    // test.
    static void addColumns();
    static void addFaultCases();
    static void addPictureCases();
    static void addCase(const char* name, const QByteArray& content, const QString& error);
    static void addPicture(const char* name, const QByteArray& content, QSize size,
                           const ExpectedPixels& pixels, bool everyPixelGiven = true);

    // The canister pictures' folder, made absolute.
    QString m_pictures;
    // Optional so that one member can hold a new folder for each row: emplace() creates it, and
    // reset() deletes it with its content.
    std::optional<QTemporaryDir> m_folder;
    QString m_previousFolder;
};

// Before any test moves to a folder of its own: on Windows a path without a
// drive lies on the current folder's drive, and the temporary folders may be
// on another.
void BitmapLoaderTest::initTestCase()
{
    m_pictures = QFileInfo(QStringLiteral(SORTIVA_PICTURE_DIR)).absoluteFilePath();
}

// Gives each row an empty folder of its own, so that a file left by one row, such as Bidon_Ag.BMP,
// cannot be found by the next.
void BitmapLoaderTest::init()
{
    m_folder.emplace();
    QVERIFY(m_folder->isValid());
    // Must be read before the move below, or cleanup() would go back to the folder it is about to
    // delete.
    m_previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_folder->path()));
}

// Leaves the folder before deleting it: Windows does not remove a folder that is some process's
// current one.
void BitmapLoaderTest::cleanup()
{
    QDir::setCurrent(m_previousFolder);
    m_folder.reset();
}

// Rows must stream their values in exactly this order and with these types, while the tests fetch
// them by name. A new column therefore means changing addCase(), addPicture() and the rows written
// out in addFaultCases().
void BitmapLoaderTest::addColumns()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<ExpectedPixels>("pixels");
    // False when the file leaves some pixels without a colour: skipped by
    // run-length data, or past a short colour table.
    QTest::addColumn<bool>("everyPixelGiven");
}

// Adds a row that must fail with `error`. The size, pixels and flag only fill their columns,
// because loadsAsExpected() returns once the message has been compared.
void BitmapLoaderTest::addCase(const char* name, const QByteArray& content, const QString& error)
{
    QTest::newRow(name) << Setup::File << QStringLiteral("Bidon_Ag.BMP") << content << error
                        << QSize() << ExpectedPixels() << true;
}

// Adds a row that must load. The size has to be a valid one, since an invalid QSize makes
// loadsAsExpected() expect a null image.
void BitmapLoaderTest::addPicture(const char* name, const QByteArray& content, QSize size,
                                  const ExpectedPixels& pixels, bool everyPixelGiven)
{
    QTest::newRow(name) << Setup::File << QStringLiteral("Bidon_Ag.BMP") << content << QString()
                        << size << pixels << everyPixelGiven;
}

// Apart from the empty file, which loads as no picture, each row must be refused with the exact
// message given. The message also tells which check stopped the load, so the order of the loader's
// checks matters here.
void BitmapLoaderTest::addFaultCases()
{
    // Opening.
    QTest::newRow("missing file") << Setup::NoFile << QStringLiteral("Bidon_Me.BMP") << QByteArray()
                                  << QStringLiteral("Ne peut ouvrir le fichier Bidon_Me.BMP")
                                  << QSize() << ExpectedPixels() << true;
    // The message must repeat the path as it was passed in, not shortened to Bidon_Ox.BMP.
    QTest::newRow("missing file, name kept as asked")
        << Setup::NoFile << QStringLiteral("./sous-dossier/../Bidon_Ox.BMP") << QByteArray()
        << QStringLiteral("Ne peut ouvrir le fichier ./sous-dossier/../Bidon_Ox.BMP") << QSize()
        << ExpectedPixels() << true;
    QTest::newRow("directory of that name")
        << Setup::Directory << QStringLiteral("Bidon_Ag.BMP") << QByteArray()
        << QStringLiteral("Ne peut ouvrir le fichier Bidon_Ag.BMP") << QSize() << ExpectedPixels()
        << true;

    // What is not a bitmap, or stops short of one.
    const QByteArray fourZeros(4, '\0');
    // An empty file is not an error: the message stays empty, and the invalid size makes
    // loadsAsExpected() ask for a null image.
    QTest::newRow("zero bytes") << Setup::File << QStringLiteral("Bidon_ab.BMP") << QByteArray()
                                << QString() << QSize() << ExpectedPixels() << true;
    // Fourteen bytes is the length of a bitmap's file header. With that many, the content is
    // judged and found not to be a bitmap; with 13 or fewer, the result is a read error, whether
    // or not the bytes start with BM.
    addCase("text of 14 bytes or more", "Ceci n'est pas une image.\r\n", kIncorrect);
    addCase("text of exactly 14 bytes", "Pas une image!", kIncorrect);
    addCase("one byte", "B", kReadError);
    addCase("13 bytes of text", "Pas une image", kReadError);
    addCase("13 bytes starting BM", BitmapFile().bytes().left(13), kReadError);
    addCase("file header alone", BitmapFile().bytes().left(14), kReadError);
    // 14 bytes of file header and 16 of the 40 bytes of the header after it.
    addCase("header cut short", BitmapFile().bytes().left(30), kReadError);
    // The headers take 14 + 40 = 54 bytes, which leaves 100 of the 154 for the table: 25 colours
    // of four bytes out of 256.
    addCase("colour table cut short",
            BitmapFile().bitsPerPixel(8).colours(Ramp(256)).pixels(fourZeros).bytes().left(154),
            kReadError);
    // Six bytes of masks remain out of twelve, so the cut falls in the middle of the second one.
    addCase("masks cut short",
            BitmapFile()
                .bitsPerPixel(16).compression(kBitFields).masks({0xF800, 0x07E0, 0x001F})
                .pixels(fourZeros).bytes().left(14 + 40 + 6),
            kReadError);
    // Two pixels of three bytes make 6, padded to 8, so two rows need 16 bytes and 15 are left.
    addCase("pixels cut short",
            BitmapFile().width(2).height(2).pixels(QByteArray(16, '\x7F')).bytes().chopped(1),
            kReadError);
    addCase("pixel offset past the end",
            BitmapFile().pixelOffset(5000).pixels(fourZeros).bytes(), kReadError);
    // At four bytes each, this many colours would take 17179869180 bytes, a size that does not fit
    // in 32 bits.
    addCase("colour count past the end",
            BitmapFile().bitsPerPixel(8).coloursUsed(0xFFFFFFFF).pixels(fourZeros).bytes(),
            kReadError);
    addCase("planes = 2", BitmapFile().planes(2).pixels(fourZeros).bytes(), kIncorrect);
    addCase("planes = 0 in a core header",
            BitmapFile().headerBytes(12).planes(0).pixels(fourZeros).bytes(), kIncorrect);

    // Headers asking for what cannot be, or what we do not read.
    addCase("60000 x 60000", BitmapFile().width(60000).height(60000).bytes(), kTooLarge);
    // One more than the 16384 that the longest allowed side has.
    addCase("one side too long", BitmapFile().width(16385).bytes(), kTooLarge);
    // Each side is within its limit, but the picture would have 100 million pixels. The negative
    // height shows that its magnitude is what counts.
    addCase("too many pixels", BitmapFile().width(10000).height(-10000).bytes(), kTooLarge);
    // Passes the size checks, as the message shows: it fails only because the data that should
    // follow the headers is not there.
    addCase("longest side allowed, pixels missing",
            BitmapFile().width(16384).bitsPerPixel(1).bytes(), kReadError);
    addCase("zero width", BitmapFile().width(0).bytes(), kBadDimensions);
    addCase("negative width", BitmapFile().width(-4).bytes(), kBadDimensions);
    addCase("zero height", BitmapFile().height(0).bytes(), kBadDimensions);
    addCase("2 bits per pixel", BitmapFile().bitsPerPixel(2).bytes(), kUnsupported);
    // The core header knows fewer depths than the later ones: 16 bits is read in the other rows,
    // but refused here.
    addCase("16 bits in a core header", BitmapFile().headerBytes(12).bitsPerPixel(16).bytes(),
            kUnsupported);
    addCase("JPEG compression", BitmapFile().compression(4).bytes(), kUnsupported);
    addCase("RLE8 on 24 bits", BitmapFile().compression(kRle8).bytes(), kUnsupported);
    addCase("bit fields on 8 bits", BitmapFile().bitsPerPixel(8).compression(kBitFields).bytes(),
            kUnsupported);
    addCase("20-byte header", BitmapFile().headerBytes(20).bytes(), kUnsupported);

    // Run-length data that stops short.
    addCase("RLE8 without its end",
            BitmapFile()
                .width(4).bitsPerPixel(8).compression(kRle8).colours(Ramp(256))
                .pixels(QByteArray::fromHex("04050000")).bytes(),
            kReadError);
    // 000A announces ten literal pixels and three follow.
    addCase("RLE8 literal pixels cut short",
            BitmapFile()
                .width(16).bitsPerPixel(8).compression(kRle8).colours(Ramp(256))
                .pixels(QByteArray::fromHex("000A010203")).bytes(),
            kReadError);
    // 0002 is a jump, which needs a byte for the columns and one for the rows; only the first is
    // there.
    addCase("RLE4 jump cut short",
            BitmapFile()
                .width(4).bitsPerPixel(4).compression(kRle4).colours(Ramp(16))
                .pixels(QByteArray::fromHex("000201")).bytes(),
            kReadError);
}

// Shared by loadsAsExpected() and agreesWithQtReader(). In uncompressed data each row is padded to
// a multiple of four bytes. In run-length data a count comes before its colour, while 0000 ends a
// line, 0001 ends the picture, 0002 jumps by the two bytes after it, and 0003 or more announces
// that many literal pixels, padded to an even number of bytes.
void BitmapLoaderTest::addPictureCases()
{

    // Each depth, bottom-up: the first row in the file is the bottom row.
    const QList<QRgb> ramp16 = Ramp(16);
    const QList<QRgb> ramp256 = Ramp(256);
    // The leftmost pixel is the highest bit. A0 starts with 101, giving olive, navy, olive on the
    // bottom row; 40 starts with 010, giving navy, olive, navy above it.
    addPicture("1 bit",
               BitmapFile()
                   .width(3).height(2).bitsPerPixel(1).colours({clNavy, clOlive})
                   .pixels(QByteArray::fromHex("A0000000" "40000000")).bytes(),
               QSize(3, 2),
               {{{0, 1}, clOlive}, {{1, 1}, clNavy}, {{2, 1}, clOlive},
                {{0, 0}, clNavy}, {{1, 0}, clOlive}, {{2, 0}, clNavy}});
    // The high half of a byte comes first: 1F 20 gives entries 1, 15 and 2, and the last half byte
    // is padding.
    addPicture("4 bits",
               BitmapFile()
                   .width(3).bitsPerPixel(4).colours(ramp16)
                   .pixels(QByteArray::fromHex("1F200000")).bytes(),
               QSize(3, 1), {{{0, 0}, ramp16[1]}, {{1, 0}, ramp16[15]}, {{2, 0}, ramp16[2]}});
    // Five bytes per row are padded to eight. A reader that ignored the padding would start the
    // second row three bytes early and miss entry 0x0A at its left.
    addPicture("8 bits, rows padded",
               BitmapFile()
                   .width(5).height(2).bitsPerPixel(8).colours(ramp256)
                   .pixels(QByteArray::fromHex("00017FFEFF000000" "0A0B0C0D0E000000")).bytes(),
               QSize(5, 2),
               {{{0, 1}, ramp256[0]}, {{2, 1}, ramp256[0x7F]}, {{4, 1}, ramp256[0xFF]},
                {{0, 0}, ramp256[0x0A]}, {{4, 0}, ramp256[0x0E]}});
    // C8 is index 200 in a table of two colours; such a pixel must come out black. Qt's reader is
    // not compared on this row.
    addPicture("8 bits, short colour table",
               BitmapFile()
                   .width(2).bitsPerPixel(8).coloursUsed(2).colours({clRed, clBlue})
                   .pixels(QByteArray::fromHex("01C80000")).bytes(),
               QSize(2, 1), {{{0, 0}, clBlue}, {{1, 0}, clBlack}}, false);
    // Values are little-endian. 007C is 0x7C00, red 31, which widens to 255. 1002 is 0x0210, green
    // 16 and blue 16, and 16 * 255 / 31 rounds down to 131.
    addPicture("16 bits, 5-5-5",
               BitmapFile()
                   .width(2).bitsPerPixel(16).pixels(QByteArray::fromHex("007C1002")).bytes(),
               QSize(2, 1), {{{0, 0}, clRed}, {{1, 0}, qRgb(0, 131, 131)}});
    // Bytes come in the order blue, green, red: 0000FF is red. The last two bytes of each row are
    // padding.
    addPicture("24 bits",
               BitmapFile()
                   .width(2).height(2)
                   .pixels(QByteArray::fromHex("0000FF0080000000" "FF0000FFFFFF0000")).bytes(),
               QSize(2, 2),
               {{{0, 1}, clRed}, {{1, 1}, clGreen}, {{0, 0}, clBlue}, {{1, 0}, clWhite}});
    // The fourth bytes are FF and 00, so a reader taking them for opacity would make the second
    // pixel transparent.
    addPicture("32 bits, fourth byte ignored",
               BitmapFile()
                   .height(2).bitsPerPixel(32)
                   .pixels(QByteArray::fromHex("800080FF" "00808000")).bytes(),
               QSize(1, 2), {{{0, 1}, clPurple}, {{0, 0}, clOlive}});
    // E007 is 0x07E0, green 63 of 63, so 255. 1080 is 0x8010, red 16 and blue 16 of 31, so 131
    // each.
    addPicture("bit fields, 16 bits 5-6-5",
               BitmapFile()
                   .width(2).bitsPerPixel(16).compression(kBitFields)
                   .masks({0xF800, 0x07E0, 0x001F})
                   .pixels(QByteArray::fromHex("E0071080")).bytes(),
               QSize(2, 1), {{{0, 0}, qRgb(0, 255, 0)}, {{1, 0}, qRgb(131, 0, 131)}});
    // The reverse of the usual order: byte 11 is red here, where the next row reads the same bytes
    // with 11 as blue.
    addPicture("bit fields, 32 bits, red in the low byte",
               BitmapFile()
                   .bitsPerPixel(32).compression(kBitFields)
                   .masks({0x000000FF, 0x0000FF00, 0x00FF0000})
                   .pixels(QByteArray::fromHex("11223300")).bytes(),
               QSize(1, 1), {{{0, 0}, qRgb(0x11, 0x22, 0x33)}});
    // Extra bytes lie before the pixels. Reading straight on after the headers would take the
    // letters of the gap for colours.
    addPicture("pixels where the offset says",
               BitmapFile().gap("gap...").pixels(QByteArray::fromHex("11223300")).bytes(),
               QSize(1, 1), {{{0, 0}, qRgb(0x33, 0x22, 0x11)}});

    // Header kinds.
    addPicture("core header, 24 bits",
               BitmapFile().headerBytes(12).pixels(QByteArray::fromHex("11223300")).bytes(),
               QSize(1, 1), {{{0, 0}, qRgb(0x33, 0x22, 0x11)}});
    // Colours take three bytes here, not four, so entry 250 starts at byte 750 of the table. A
    // wrong entry size would show at the second pixel.
    addPicture("core header, 8 bits, colour triples",
               BitmapFile()
                   .headerBytes(12).width(2).bitsPerPixel(8).colours(ramp256)
                   .pixels(QByteArray::fromHex("05FA0000")).bytes(),
               QSize(2, 1), {{{0, 0}, ramp256[5]}, {{1, 0}, ramp256[0xFA]}});
    // The masks are part of the header, with a fourth one for alpha, zero here. 00112233 reads as
    // 0x33221100, so the red mask 0x0000FF00 picks out 0x11.
    addPicture("V4 header, masks inside",
               BitmapFile()
                   .headerBytes(108).bitsPerPixel(32).compression(kBitFields)
                   .masks({0x0000FF00, 0x00FF0000, 0xFF000000, 0})
                   .pixels(QByteArray::fromHex("00112233")).bytes(),
               QSize(1, 1), {{{0, 0}, qRgb(0x11, 0x22, 0x33)}});
    addPicture("V5 header, 16 bits 5-6-5",
               BitmapFile()
                   .headerBytes(124).width(2).bitsPerPixel(16).compression(kBitFields)
                   .masks({0xF800, 0x07E0, 0x001F, 0})
                   .pixels(QByteArray::fromHex("00F81F00")).bytes(),
               QSize(2, 1), {{{0, 0}, clRed}, {{1, 0}, clBlue}});
    addPicture("V5 header, 8 bits",
               BitmapFile()
                   .headerBytes(124).bitsPerPixel(8).colours(ramp256)
                   .pixels(QByteArray::fromHex("2A000000")).bytes(),
               QSize(1, 1), {{{0, 0}, ramp256[42]}});

    // Top-down: the first row in the file is the top row.
    addPicture("top-down, 24 bits",
               BitmapFile().height(-2).pixels(QByteArray::fromHex("0000FF00" "FF000000")).bytes(),
               QSize(1, 2), {{{0, 0}, clRed}, {{0, 1}, clBlue}});
    addPicture("top-down, 1 bit",
               BitmapFile()
                   .height(-2).bitsPerPixel(1).colours({clWhite, clNavy})
                   .pixels(QByteArray::fromHex("80000000" "00000000")).bytes(),
               QSize(1, 2), {{{0, 0}, clNavy}, {{0, 1}, clWhite}});

    // Run-length encoding: runs, literal pixels, jumps, ends of line.
    addPicture("RLE8",
               BitmapFile()
                   .width(4).height(3).bitsPerPixel(8).compression(kRle8).colours(ramp256)
                   .pixels(QByteArray::fromHex("0405" "0000" "000307080900" "00020001" "010A"
                                               "0001"))
                   .bytes(),
               QSize(4, 3),
               {{{0, 2}, ramp256[5]}, {{3, 2}, ramp256[5]}, {{0, 1}, ramp256[7]},
                {{2, 1}, ramp256[9]}, {{3, 1}, ramp256[0]}, {{3, 0}, ramp256[10]},
                {{0, 0}, ramp256[0]}},
               false);
    // 0312 alternates 1, 2, 1; the literals 3, 4, 5 follow, and the line ends with two pixels
    // unset, which must show entry 0. On the next line five literals, 6 to 10, take three bytes
    // and one of padding; the jump 0100 skips column 5, and 02FF fills columns 6 and 7.
    addPicture("RLE4",
               BitmapFile()
                   .width(8).height(2).bitsPerPixel(4).compression(kRle4).colours(ramp16)
                   .pixels(QByteArray::fromHex("0312" "00033450" "0000" "00056789A000" "00020100"
                                               "02FF" "0001"))
                   .bytes(),
               QSize(8, 2),
               {{{0, 1}, ramp16[1]}, {{1, 1}, ramp16[2]}, {{2, 1}, ramp16[1]}, {{3, 1}, ramp16[3]},
                {{5, 1}, ramp16[5]}, {{6, 1}, ramp16[0]}, {{0, 0}, ramp16[6]}, {{4, 0}, ramp16[10]},
                {{5, 0}, ramp16[0]}, {{6, 0}, ramp16[15]}, {{7, 0}, ramp16[15]}},
               false);
    // Lines follow the file's order downwards here: the run of entry 3 is the top row and that of
    // entry 4 the bottom one.
    addPicture("RLE8 top-down",
               BitmapFile()
                   .width(2).height(-2).bitsPerPixel(8).compression(kRle8).colours(ramp256)
                   .pixels(QByteArray::fromHex("0203" "0000" "0204" "0001")).bytes(),
               QSize(2, 2), {{{0, 0}, ramp256[3]}, {{1, 1}, ramp256[4]}});
    // Of the run of 255 pixels two fit. After the end of line, the run, the jump by 255 both ways
    // and the four literals all fall outside the single row; they must be dropped without an error
    // and without touching the two pixels.
    addPicture("RLE8 running past the picture is cut",
               BitmapFile()
                   .width(2).bitsPerPixel(8).compression(kRle8).colours(ramp256)
                   .pixels(QByteArray::fromHex("FF05" "0000" "0306" "0002FFFF" "000401020304"
                                               "0001"))
                   .bytes(),
               QSize(2, 1), {{{0, 0}, ramp256[5]}, {{1, 0}, ramp256[5]}});
}
void BitmapLoaderTest::loadsAsExpected_data()
{
    addColumns();
    addFaultCases();
    addPictureCases();
}

// Compares the message before the picture, so that a load that failed unexpectedly is reported
// with its reason.
void BitmapLoaderTest::loadsAsExpected()
{
    QFETCH(Setup, setup);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    QFETCH(QSize, size);
    QFETCH(ExpectedPixels, pixels);

    if (setup == Setup::File) {
        // Declared inside this block so that the file is flushed and closed before the loader
        // opens it.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    } else if (setup == Setup::Directory) {
        QVERIFY(QDir().mkdir(fileName));
    }

    const LoadResult result = Attempt([&] { return platform::LoadBitmapFile(fileName); });
    QCOMPARE(result.error, error);
    if (!error.isEmpty())
        return;
    // QSize() is -1 by -1 while a null image measures 0 by 0, so an invalid size is translated
    // before comparing.
    QCOMPARE(result.image.size(), size.isValid() ? size : QSize(0, 0));
    QCOMPARE(result.image.isNull(), !size.isValid());
    // A decoded picture must be opaque, even when its pixels have a fourth byte.
    if (!result.image.isNull())
        QVERIFY(!result.image.hasAlphaChannel());
    // QColor built from a QRgb drops the alpha, so this compares red, green and blue alone.
    for (const ExpectedPixel& pixel : pixels)
        QCOMPARE(QColor(result.image.pixel(pixel.at)), QColor(pixel.colour));
}

// Fault rows are left out, as they have no picture to compare.
void BitmapLoaderTest::agreesWithQtReader_data()
{
    addColumns();
    addPictureCases();
}

// Every picture that Qt's own reader also reads must come out the same, pixel
// for pixel. Qt widens 5- and 6-bit channels by shifting only (31 becomes
// 248, where we give 255), hence the small tolerance.
void BitmapLoaderTest::agreesWithQtReader()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, everyPixelGiven);
    if (!everyPixelGiven)
        QSKIP("Qt leaves the pixels the file does not give undefined");
    // Conversion to RGB32 replaces colour table indexes by their colours. A picture that Qt cannot
    // read stays null through it, which the next check relies on.
    const QImage reference = QImage::fromData(content, "BMP").convertToFormat(QImage::Format_RGB32);
    if (reference.isNull())
        QSKIP("Qt does not read this one");

    const QImage ours = platform::DecodeBitmap(content);
    QCOMPARE(ours.size(), reference.size());
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb mine = ours.pixel(x, y);
            const QRgb theirs = reference.pixel(x, y);
            const int difference = std::max({std::abs(qRed(mine) - qRed(theirs)),
                                             std::abs(qGreen(mine) - qGreen(theirs)),
                                             std::abs(qBlue(mine) - qBlue(theirs))});
            // Seven is the widest gap for a 5-bit channel, reached at 31: 255 against 248. At 16
            // it is 131 against 128, and a full 6-bit channel gives 255 against 252.
            QVERIFY2(difference <= 7, qPrintable(QStringLiteral("pixel (%1, %2) is %3, Qt reads %4")
                                                     .arg(x).arg(y)
                                                     .arg(mine, 8, 16)
                                                     .arg(theirs, 8, 16)));
        }
    }
}

// A file this process may not read is refused at once, as what is not a
// regular file is.
void BitmapLoaderTest::refusesUnreadableFile()
{
    const QString name = QStringLiteral("Bidon_Hg.BMP");
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The content is a sound bitmap, so a refusal can only come from the lost right to read it.
    file.write(BitmapFile().pixels(QByteArray(4, '\0')).bytes());
    file.close();
    const SpecialFile unreadable = MakeUnreadable(name);
    QVERIFY2(unreadable.problem.isEmpty(), qPrintable(unreadable.problem));
    // An administrator account may still open the file, and then there is no refusal to test.
    if (QFile probe(name); probe.open(QIODevice::ReadOnly))
        QSKIP("this user may read any file");

    bool inTime = false;
    const LoadResult result = AttemptWithin(std::chrono::seconds(2), name, unreadable.release, inTime);
    // Checked before the message: a load that was released late may well end with the expected
    // error.
    QVERIFY2(inTime, "the load waited");
    QCOMPARE(result.error, QStringLiteral("Ne peut ouvrir le fichier Bidon_Hg.BMP"));
}

// A file another program has open, editing it, still loads, on Windows too:
// the loader shares it with them.
void BitmapLoaderTest::loadsAFileOthersHoldOpen()
{
    const QByteArray content = BitmapFile().pixels(QByteArray::fromHex("11223300")).bytes();
    const QString name = QStringLiteral("Bidon_Ag.BMP");
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    // Writes out what QFile still buffers and gives up this test's own handle, so that the one
    // opened next is the one the loader meets.
    file.close();
    const SpecialFile held = HoldOpenSharing(name);
    QVERIFY2(held.problem.isEmpty(), qPrintable(held.problem));

    const LoadResult result = Attempt([&] { return platform::LoadBitmapFile(name); });
    QCOMPARE(result.error, QString());
    // Both entry points must give the same picture for the same bytes.
    QCOMPARE(result.image, platform::DecodeBitmap(content));
}

// The column carries the function that makes the file, not the file: rows are built before init()
// has made the folder they will run in.
void BitmapLoaderTest::refusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<MakeSpecialFile>("make");
    for (const SpecialKind& kind : SpecialKinds())
        QTest::newRow(kind.name) << kind.make;
}

// What is not a regular file is refused at once with the open-failure
// message: a pipe would block until a writer came, a device would be read
// without end.
void BitmapLoaderTest::refusesWhatIsNotARegularFile()
{
    QFETCH(MakeSpecialFile, make);
    const SpecialFile special = make(QStringLiteral("Bidon_Ag.BMP"));
    // Must come before the check below: when `skip` is set, `problem` holds the reason for
    // skipping rather than a failure.
    if (special.skip)
        QSKIP(qPrintable(special.problem));
    QVERIFY2(special.problem.isEmpty(), qPrintable(special.problem));

    bool inTime = false;
    // Loads the path that `make` returned, which is also the one the message must name, not the
    // name passed to it.
    const LoadResult result = AttemptWithin(std::chrono::seconds(2), special.path, special.release, inTime);
    QVERIFY2(inTime, "the load blocked");
    QCOMPARE(result.error, QStringLiteral("Ne peut ouvrir le fichier ") + special.path);
}

// An empty `start` means a file with no picture in front. Its zeros do not begin with BM, so it
// must be refused without reading on.
void BitmapLoaderTest::readsOnlyWhatTheHeadersCallFor_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("error");
    QTest::newRow("a canister picture at the start of 4 GiB")
        << m_pictures + QStringLiteral("/Bidon_Ag.BMP") << QString();
    QTest::newRow("4 GiB of zeros") << QString() << kIncorrect;
}

// A file that is mostly not picture costs what its picture costs: the
// headers are read first, then only the bytes they call for. Both files are
// sparse, so that they take no room on the disk.
void BitmapLoaderTest::readsOnlyWhatTheHeadersCallFor()
{
    QFETCH(QString, start);
    QFETCH(QString, error);
    QByteArray content;
    if (!start.isEmpty()) {
        QFile picture(start);
        QVERIFY(picture.open(QIODevice::ReadOnly));
        content = picture.readAll();
    }
    const QString name = QStringLiteral("Bidon_Ag.BMP");
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    // The cast makes the product 64 bits wide: 4294967296 does not fit in an int.
    QVERIFY(file.resize(qint64(4) * 1024 * 1024 * 1024));
    file.close();

    // The count is for the whole process, so nothing else that reads may be put between the two
    // readings. The picture itself was read earlier for that reason.
    const BytesRead before = BytesReadByProcess();
    if (!before.unknown.isEmpty())
        QSKIP(qPrintable(before.unknown));
    const LoadResult result = Attempt([&] { return platform::LoadBitmapFile(name); });
    const qint64 read = BytesReadByProcess().bytes - before.bytes;

    QCOMPARE(result.error, error);
    if (error.isEmpty())
        QCOMPARE(result.image, platform::DecodeBitmap(content));
    // Allows 256 KiB beyond the picture for reading in blocks, tiny beside 4 GiB. For the file of
    // zeros `content` is empty, so that is the entire allowance.
    QVERIFY2(read <= content.size() + 256 * 1024,
             qPrintable(QStringLiteral("%1 bytes read for a picture of %2").arg(read).arg(content.size())));
}

// Samples are small because each byte costs six decodings, one cut and five changes: the first, of
// 126 bytes, takes 756.
void BitmapLoaderTest::survivesDamagedBytes_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("8 bits")
        << BitmapFile()
               .width(3).height(2).bitsPerPixel(8).coloursUsed(16).colours(Ramp(16))
               .pixels(QByteArray::fromHex("0001020000010200")).bytes();
    QTest::newRow("RLE8")
        << BitmapFile()
               .width(4).height(3).bitsPerPixel(8).compression(kRle8).coloursUsed(4)
               .colours(Ramp(4))
               .pixels(QByteArray::fromHex("0401" "0000" "000301020300" "00020001" "0102" "0001"))
               .bytes();
    QTest::newRow("RLE4")
        << BitmapFile()
               .width(8).height(2).bitsPerPixel(4).compression(kRle4).colours(Ramp(16))
               .pixels(QByteArray::fromHex("0312" "00033450" "0000" "00056789A000" "00020100"
                                           "02FF" "0001"))
               .bytes();
    QTest::newRow("V5 bit fields, top-down")
        << BitmapFile()
               .headerBytes(124).width(2).height(-2).bitsPerPixel(16).compression(kBitFields)
               .masks({0xF800, 0x07E0, 0x001F, 0})
               .pixels(QByteArray::fromHex("00F81F0000F81F00")).bytes();
}
// A damaged file, cut anywhere or with any one byte changed, either decodes
// to a picture within bounds or fails with one of the loader's messages.
void BitmapLoaderTest::survivesDamagedBytes()
{
    QFETCH(QByteArray, content);
    const QStringList messages = {kReadError, kIncorrect, kTooLarge, kUnsupported, kBadDimensions};
    // Tells whether one damaged copy ended acceptably. An error must be one of the five decoding
    // messages; the open-failure message would not do, since no file is opened here. A null
    // picture passes too.
    const auto check = [&](const QByteArray& damaged) {
        const LoadResult result = Attempt([&] { return platform::DecodeBitmap(damaged); });
        if (!result.error.isEmpty())
            return messages.contains(result.error);
        return result.image.isNull()
               || (result.image.width() <= platform::kMaxBitmapSide
                   && result.image.height() <= platform::kMaxBitmapSide);
    };
    // Starts with no bytes at all and stops one short of the whole.
    for (qsizetype length = 0; length < content.size(); ++length)
        QVERIFY2(check(content.left(length)), qPrintable(QStringLiteral("cut at %1").arg(length)));
    for (qsizetype position = 0; position < content.size(); ++position) {
        // Zero, one, the two sides of the sign bit, and all bits set. In the top byte of a size
        // field, 7F makes it huge and 80 makes it negative. Where the byte already has that value
        // the copy is undamaged, and it must pass as well.
        for (char value : {'\x00', '\x01', '\x7F', '\x80', '\xFF'}) {
            QByteArray damaged = content;
            damaged[position] = value;
            // Goes through uchar because char may be signed, and FF would then be reported as -1
            // rather than 255.
            QVERIFY2(check(damaged), qPrintable(QStringLiteral("byte %1 set to %2")
                                                    .arg(position).arg(int(uchar(value)))));
        }
    }
}

void BitmapLoaderTest::canisterPictureLoads_data()
{
    QTest::addColumn<QString>("fileName");
    for (const search::Canister& canister : search::kCanisters)
        QTest::newRow(qPrintable(canister.pictureFile.toString())) << canister.pictureFile.toString();
}

void BitmapLoaderTest::canisterPictureLoads()
{
    QFETCH(QString, fileName);
    const QString path = m_pictures + QStringLiteral("/") + fileName;
    // Tells a picture that was not built from one that the loader refuses.
    QVERIFY2(QFile::exists(path), qPrintable(path + QStringLiteral(" is missing: build the "
                                                                    "canister_pictures target")));
    const LoadResult result = Attempt([&] { return platform::LoadBitmapFile(path); });
    QCOMPARE(result.error, QString());
    QVERIFY(!result.image.isNull());
    // The room is 160 by 330 pixels, and a picture may fill it exactly.
    QVERIFY(result.image.width() <= 160);
    QVERIFY(result.image.height() <= 330);
    // The picture should fill most of its room, not be a token.
    QVERIFY(result.image.width() >= 100);
    QVERIFY(result.image.height() >= 200);
}

// Compares each picture with those loaded before it, so each pair is compared once. A wrong copy
// under a second name would pass canisterPictureLoads() but fail here.
void BitmapLoaderTest::canisterPicturesDiffer()
{
    // The two lists grow together: the same index gives a picture and its name.
    QList<QImage> pictures;
    QStringList names;
    for (const search::Canister& canister : search::kCanisters) {
        const QString name = canister.pictureFile.toString();
        const QString path = m_pictures + QStringLiteral("/") + name;
        const LoadResult result = Attempt([&] { return platform::LoadBitmapFile(path); });
        QVERIFY2(result.error.isEmpty(), qPrintable(path + QStringLiteral(": ") + result.error));
        for (qsizetype other = 0; other < pictures.size(); ++other)
            QVERIFY2(pictures[other] != result.image,
                     qPrintable(name + QStringLiteral(" looks like ") + names[other]));
        pictures.append(result.image);
        names.append(name);
    }
}

// The test class is defined in a source file, not a header, so the code moc generates for it has
// to be included below.
SORTIVA_TEST_MAIN(BitmapLoaderTest)
#include "tst_bitmaploader.moc"
