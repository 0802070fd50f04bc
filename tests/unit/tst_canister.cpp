// The canister screen: which file each code opens, where the picture goes,
// what the user sees when the file is missing or replaced.

#include "search/CodeBidon.h"
#include "outcomes/Bidon_Tox.h"
#include "platform/Application.h"
#include "platform/Screen.h"
#include "tests/support/Script.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QFileInfo>
#include <QTemporaryDir>

// Checks the canister screen, TForm2, against picture files that the tests write or copy into a
// temporary current directory. The tables at the top call its static functions directly, with no
// window opened. The other tests set the global CodeBidon, put any file in place and then call
// ShowModal, which blocks until the screen closes; what is done to the open screen is therefore
// queued beforehand as steps of a Script. Closing the screen clears CodeBidon, so it has to be set
// before each visit. Every test and every table row starts with a new screen and an emptied
// directory.
class CanisterTest : public QObject {
    Q_OBJECT

private slots:
    void pictureFileOfEachCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("file");
        // A known code goes into the name unchanged, so Ag gives Bidon_Ag.BMP. The match is exact:
        // the rows below show that ag, and Ag with a trailing space, get no file.
        for (const char* code : {"Ag", "I2", "Hg", "Ba", "Fl", "CN", "As", "Ox", "Me", "ED", "ab"})
            QTest::newRow(code) << QString::fromLatin1(code) << QStringLiteral("Bidon_%1.BMP").arg(QLatin1String(code));
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("wrong letter case") << QStringLiteral("ag") << QString();
        QTest::newRow("upper-case pH code") << QStringLiteral("AB") << QString();
        QTest::newRow("code with a space") << QStringLiteral("Ag ") << QString();
        QTest::newRow("any other value") << QStringLiteral("Zn") << QString();
    }
    void pictureFileOfEachCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, file);
        // PictureFileFor returns an optional. Having no picture becomes an empty string here,
        // which is what an empty file column stands for.
        QCOMPARE(TForm2::PictureFileFor(code).value_or(QString()), file);
    }

    void picturePlace_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("1024") << 1024 << 1.0 << QPoint(345, 125);
        QTest::newRow("800") << 800 << 1.0 << QPoint(270, 98);
        QTest::newRow("640") << 640 << 1.0 << QPoint(215, 78);
        // Each place scales with the layout, as the screen does.
        QTest::newRow("1024 at 96 pixels per inch") << 1024 << 11.0 / 15 << QPoint(253, 92);
        // 270 x 0.8 = 216 and 98 x 0.8 = 78.4, rounded to the nearest pixel.
        QTest::newRow("800 at a smaller scale") << 800 << 0.8 << QPoint(216, 78);
        QTest::newRow("640 at a larger scale") << 640 << 1.2 << QPoint(258, 94);
        // The widths from here on have no place of their own and start from the 1024 one. On 1920,
        // 345 x 1.5 = 517.5 and 125 x 1.5 = 187.5 become 518 and 188, halves going up.
        QTest::newRow("1280") << 1280 << 1.0 << QPoint(345, 125);
        QTest::newRow("1920 at a larger scale") << 1920 << 1.5 << QPoint(518, 188);
        QTest::newRow("1366 at a smaller scale") << 1366 << 0.8 << QPoint(276, 100);
    }
    void picturePlace()
    {
        QFETCH(int, screenWidth);
        QFETCH(double, ratio);
        QFETCH(QPoint, place);
        QCOMPARE(TForm2::PicturePlace(screenWidth, ratio), place);
    }

    void init()
    {
        QVERIFY(folder.isValid());
        // The picture names carry no folder, so they resolve against the current directory.
        QVERIFY(QDir::setCurrent(folder.path()));
        screen = std::make_unique<TForm2>();
    }
    void cleanup()
    {
        // The screen goes before the files it may have read. The folder serves the whole run, so a
        // leftover picture would be met by a later test: noCodeOpensNoFile counts on there being
        // none, and QFile::copy refuses to overwrite an existing file.
        screen.reset();
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(folder.filePath(name));
    }

    void pictureIsDrawnAndStaysWhileTheScreenIsOpen()
    {
        const QImage picture = writePicture(QStringLiteral("Bidon_Ox.BMP"), Qt::darkCyan);
        CodeBidon = QStringLiteral("Ox");
        QImage shown;
        QImage repainted;
        visit([&] {
            shown = screen->grab().toImage();
            // Covered and uncovered, or minimised and restored: painted again.
            screen->repaint();
            repainted = screen->grab().toImage();
        });
        const QPoint place = TForm2::PicturePlace(platform::ScreenWidth(), screen->layoutRatio());
        for (const QImage& image : {shown, repainted}) {
            // The yellow quarter runs from (0, 0) to (19, 29), so these two corners must be yellow
            // and the pixel diagonally before the first must not. A picture shifted by one pixel
            // or turned upside down fails one of the three checks.
            QCOMPARE(image.pixelColor(place), picture.pixelColor(0, 0));
            QCOMPARE(image.pixelColor(place + QPoint(19, 29)), picture.pixelColor(19, 29));
            QVERIFY(image.pixelColor(place - QPoint(1, 1)) != picture.pixelColor(0, 0));
        }
        // Leaving the screen resets both the code and the picture name, so neither carries over to
        // the next search.
        QCOMPARE(CodeBidon, QString());
        QCOMPARE(screen->shownPicture(), QString());
    }

    void replacedFileShowsAtTheNextVisit()
    {
        CodeBidon = QStringLiteral("Me");
        writePicture(QStringLiteral("Bidon_Me.BMP"), Qt::red);
        visit([] {});
        const QImage newer = writePicture(QStringLiteral("Bidon_Me.BMP"), Qt::blue);
        // The first visit cleared the code on closing, so it must be given again.
        CodeBidon = QStringLiteral("Me");
        QImage shown;
        visit([&] { shown = screen->grab().toImage(); });
        const QPoint place = TForm2::PicturePlace(platform::ScreenWidth(), screen->layoutRatio());
        QCOMPARE(shown.pixelColor(place + QPoint(5, 5)), newer.pixelColor(5, 5));
    }

    void noCodeOpensNoFile_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("empty") << QString();
        QTest::newRow("wrong letter case") << QStringLiteral("ag");
    }
    void noCodeOpensNoFile()
    {
        QFETCH(QString, code);
        // No picture file exists at all: opening one would raise the error box.
        CodeBidon = code;
        QWidget* modalSeen = nullptr;
        visit([&] { modalSeen = QApplication::activeModalWidget(); });
        // An error box would be modal above the screen and would have been seen in its place.
        QCOMPARE(modalSeen, screen.get());
        QCOMPARE(screen->shownPicture(), QString());
    }

    void unreadablePictureIsReportedAndTheSearchGoesOn_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // Empty content stands for no file at all, not for a file of zero bytes, which has its own
        // test below.
        QTest::newRow("missing") << QByteArray() << QStringLiteral("Ne peut ouvrir le fichier Bidon_ab.BMP.");
        QTest::newRow("text file") << QByteArray("ceci n'est pas une image") << QStringLiteral("Image bitmap incorrecte.");
        // QByteArray takes the literal up to its zero, so the file gets three bytes: the BM
        // signature and one more, far short of the 14-byte bitmap file header.
        QTest::newRow("cut short") << QByteArray("BM\x10\0") << QStringLiteral("Erreur de lecture du flux.");
    }
    void unreadablePictureIsReportedAndTheSearchGoesOn()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        if (!content.isEmpty()) {
            // Scoped to this block so that the file is closed, with its bytes written out, before
            // the screen reads it.
            QFile file(QStringLiteral("Bidon_ab.BMP"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        CodeBidon = QStringLiteral("ab");
        QString boxText;
        bool openAfterwards = false;
        Script script;
        script
            .then([&] {
                // This step runs while the message box is waiting for an answer. The cast gives
                // null when the active modal window is the screen itself, and QVERIFY then leaves
                // the lambda before the pointer is used.
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box != nullptr);
                boxText = box->text();
                box->button(QMessageBox::Ok)->click();
            })
            .then([&] {
                // Read before the key press, because A closes the screen. The code must still be
                // set here: a picture that fails to load does not end the search.
                openAfterwards = screen->isVisible() && screen->takesInput();
                QCOMPARE(CodeBidon, QStringLiteral("ab"));
                QTest::keyClick(screen.get(), Qt::Key_A);
            });
        script.start();
        screen->ShowModal();
        QCOMPARE(boxText, message);
        QVERIFY(openAfterwards);
        QVERIFY(!screen->isVisible());
        QCOMPARE(CodeBidon, QString());
    }

    void suppliedPictureShowsWhole()
    {
        // At any density a supplied picture lies between the caption and the
        // buttons, every pixel of it showing.
        QVERIFY(QFile::copy(pictures + QStringLiteral("/Bidon_Ag.BMP"), QStringLiteral("Bidon_Ag.BMP")));
        const QImage picture = QImage(QStringLiteral("Bidon_Ag.BMP")).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), QSize(160, 330));
        CodeBidon = QStringLiteral("Ag");
        QImage shown;
        visit([&] { shown = screen->grab().toImage().convertToFormat(QImage::Format_RGB32); });
        const QPoint scaled = TForm2::PicturePlace(platform::ScreenWidth(), screen->layoutRatio());
        // At some scales a picture of 330 rows could run into the buttons. ClearOfButtons may move
        // it up for that, but not sideways or down, which the checks on x and y below hold it to.
        const QPoint place = screen->ClearOfButtons(scaled, picture.height());
        QCOMPARE(shown.copy(QRect(place, picture.size())), picture);
        QCOMPARE(place.x(), scaled.x());
        QVERIFY(place.y() <= scaled.y());
        const QWidget* caption = screen->findChild<QWidget*>(QStringLiteral("MagicLabel1"));
        // QRect::bottom is the last row inside the caption: with a top of 10 and a height of 20 it
        // is 29, so the picture may start at row 30.
        QVERIFY(place.y() > caption->geometry().bottom());
    }

    void emptyFileShowsNothingAndRaisesNothing()
    {
        QFile file(QStringLiteral("Bidon_CN.BMP"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        CodeBidon = QStringLiteral("CN");
        QWidget* modalSeen = nullptr;
        visit([&] { modalSeen = QApplication::activeModalWidget(); });
        QCOMPARE(modalSeen, screen.get());
    }

private:
    // Opens the canister screen, runs a look at it, and closes it with
    // AUTRE RECHERCHE.
    void visit(const std::function<void()>& look)
    {
        Script script;
        // The click is what lets ShowModal return, so it has to come after the look.
        script.then(look).then([this] { screen->findChild<QAbstractButton*>(QStringLiteral("BitBtn1"))->click(); });
        script.start();
        screen->ShowModal();
        // Without this check, a look that never ran could go unnoticed. A failure returns from
        // visit only: the calling test goes on, already marked as failed.
        QVERIFY(script.finished());
    }

    // A small picture in the current directory, a different colour in each
    // quarter so that its place and orientation show.
    static QImage writePicture(const QString& name, QColor colour)
    {
        // Only the upper left 20 x 30 pixels turn yellow; the other three quarters keep the given
        // colour.
        QImage picture(40, 60, QImage::Format_RGB32);
        picture.fill(colour);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 20; ++x)
                picture.setPixelColor(x, y, Qt::yellow);
        picture.save(name, "BMP");
        return picture;
    }

    QTemporaryDir folder;
    std::unique_ptr<TForm2> screen;
    // The build's pictures, named before the test moves into its own folder:
    // on Windows a path without a drive letter is on the current folder's.
    const QString pictures = QFileInfo(QStringLiteral(SORTIVA_PICTURE_DIR)).absoluteFilePath();
};

SORTIVA_TEST_MAIN(CanisterTest)
#include "tst_canister.moc"
