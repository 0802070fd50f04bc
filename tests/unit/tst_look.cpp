// The classic look the layouts were drawn for: group box captions on the
// frame's top line, sunken check boxes and radio buttons, and the error box
// with its stop sign and a plain OK button centred under the text.

#include "platform/Errors.h"
#include "tests/support/NamedColours.h"
#include "tests/support/Script.h"
#include "tests/support/TestMain.h"

#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

namespace {

const QColor kLight(0xE0, 0xE0, 0xE0);
// A font colour, which paints a control's caption but not its mark.
const QColor kFontColour(0x00, 0x00, 0x40);

// The desktop's classic colours, each role its own, so a pixel tells which
// role painted it.
QPalette classicColours()
{
    QPalette colours;
    colours.setColor(QPalette::Window, kFace);
    colours.setColor(QPalette::Button, kFace);
    colours.setColor(QPalette::Light, kWhite);
    colours.setColor(QPalette::Midlight, kLight);
    colours.setColor(QPalette::Dark, kGray);
    colours.setColor(QPalette::Shadow, kBlack);
    colours.setColor(QPalette::Base, kWhite);
    colours.setColor(QPalette::Text, kFontColour);
    colours.setColor(QPalette::WindowText, kBlue);
    return colours;
}

// A mark of a check box or radio button, drawn alone by the program's style
// on the face colour.
QImage mark(QStyle::PrimitiveElement element, QStyle::State state)
{
    QImage image(13, 13, QImage::Format_RGB32);
    image.fill(kFace);
    QStyleOption option;
    option.rect = image.rect();
    option.palette = classicColours();
    option.state = state;
    QPainter painter(&image);
    QApplication::style()->drawPrimitive(element, &option, &painter);
    return image;
}

int count(const QImage& image, const QRect& area, const QColor& colour)
{
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            found += image.pixelColor(x, y) == colour ? 1 : 0;
    return found;
}

} // namespace

class LookTest : public QObject {
    Q_OBJECT

private slots:
    // The caption lies on the frame's top line, which is an etched groove
    // broken under the text; nothing of the frame lies above it.
    void groupBoxCaptionOnItsFrame_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("caption") << QStringLiteral("Le déchet contient :");
        QTest::newRow("no caption") << QString();
    }
    void groupBoxCaptionOnItsFrame()
    {
        QFETCH(QString, caption);
        QGroupBox box(caption);
        box.setPalette(classicColours());
        QFont font = box.font();
        font.setPixelSize(23);
        font.setBold(true);
        box.setFont(font);
        box.resize(505, 200);
        const QImage image = box.grab().toImage();
        const int line = QFontMetrics(font).height() / 2;
        const int right = box.width() - 1;
        const int bottom = box.height() - 1;

        // The groove: shadow, then highlight just inside it.
        QCOMPARE(image.pixelColor(2, line), kGray);
        QCOMPARE(image.pixelColor(2, line + 1), kWhite);
        QCOMPARE(image.pixelColor(right - 2, line), kGray);
        QCOMPARE(image.pixelColor(0, bottom / 2), kGray);
        QCOMPARE(image.pixelColor(1, bottom / 2), kWhite);
        QCOMPARE(image.pixelColor(right - 1, bottom / 2), kGray);
        QCOMPARE(image.pixelColor(right, bottom / 2), kWhite);
        QCOMPARE(image.pixelColor(right / 2, bottom - 1), kGray);
        QCOMPARE(image.pixelColor(right / 2, bottom), kWhite);
        QCOMPARE(count(image, QRect(0, 0, box.width(), line), kGray), 0);

        const QRect text(0, 0, box.width(), QFontMetrics(font).height());
        if (caption.isEmpty()) {
            QCOMPARE(count(image, QRect(0, line, box.width(), 1), kGray), box.width() - 1);
            QCOMPARE(count(image, text, kBlue), 0);
            return;
        }
        // The letters stand above and below the line, which stops short of them.
        const int letters = count(image, text, kBlue);
        QVERIFY(letters > 0);
        QVERIFY(count(image, QRect(0, 0, box.width(), line), kBlue) > 0);
        QVERIFY(count(image, QRect(0, line + 1, box.width(), text.height() - line), kBlue) > 0);
        const QFontMetrics metrics(font);
        const int start = 8;
        const int end = start + metrics.horizontalAdvance(caption) + 4;
        QCOMPARE(image.pixelColor(start - 1, line), kGray);
        QCOMPARE(image.pixelColor(end, line), kGray);
        QCOMPARE(count(image, QRect(start, line, end - start, 1), kGray), 0);
        QVERIFY(count(image, QRect(0, 0, start, text.height()), kBlue) == 0);
    }

    // Sunken 3D marks on a white field: shadow and dark shadow up and to the
    // left, highlight and light down and to the right; the field takes the
    // face's colour while pressed. The tick and the dot are in the desktop's
    // text colour, not in the control's font colour.
    void sunkenMarks_data()
    {
        QTest::addColumn<bool>("radio");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("check box") << false << false << false;
        QTest::newRow("check box, ticked") << false << true << false;
        QTest::newRow("check box, pressed") << false << false << true;
        QTest::newRow("radio button") << true << false << false;
        QTest::newRow("radio button, checked") << true << true << false;
        QTest::newRow("radio button, pressed") << true << false << true;
    }
    void sunkenMarks()
    {
        QFETCH(bool, radio);
        QFETCH(bool, checked);
        QFETCH(bool, pressed);
        QStyle::State state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
        if (pressed)
            state |= QStyle::State_Sunken;
        const QImage image = mark(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, state);
        // The round mark is 12 pixels across, the square one 13.
        const int far = radio ? 11 : 12;
        const QList<std::pair<QPoint, QColor>> rings = {
            {{0, 6}, kGray},        {{6, 0}, kGray},        {{1, 6}, kBlack},       {{6, 1}, kBlack},
            {{far, 6}, kWhite},     {{6, far}, kWhite},     {{far - 1, 6}, kLight}, {{6, far - 1}, kLight},
            {{3, 3}, pressed ? kFace : kWhite},
        };
        for (const auto& [pixel, colour] : rings)
            QCOMPARE(image.pixelColor(pixel), colour);
        QCOMPARE(image.pixelColor(0, 0), radio ? kFace : kGray);

        // The dot: 4 x 4 less its corners; the tick: three pixels high, from
        // (3, 5) down to (5, 9) and up to (9, 3).
        const QColor desktopText = QGuiApplication::palette().color(QPalette::Text);
        QVERIFY(desktopText != kFontColour);
        const QRect markArea = radio ? QRect(4, 4, 4, 4) : QRect(2, 2, 9, 9);
        QCOMPARE(count(image, markArea, desktopText), checked ? (radio ? 12 : 21) : 0);
        QCOMPARE(count(image, image.rect(), kFontColour), 0);
        if (checked && !radio) {
            for (const QPoint pixel : {QPoint(3, 5), QPoint(5, 9), QPoint(9, 3), QPoint(9, 5)})
                QCOMPARE(image.pixelColor(pixel), desktopText);
        }
    }

    // The error box: the stop sign, and one plain OK button centred under
    // the text.
    void errorBoxLook()
    {
        QImage icon;
        QRect button;
        QRect dialog;
        bool buttonHasIcon = true;
        Script script;
        script.then([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            icon = box->iconPixmap().toImage();
            QPushButton* ok = qobject_cast<QPushButton*>(box->button(QMessageBox::Ok));
            buttonHasIcon = !ok->icon().isNull();
            button = QRect(ok->mapTo(box, QPoint(0, 0)), ok->size());
            dialog = box->rect();
            ok->click();
        });
        script.start();
        platform::ShowErrorBox(QStringLiteral("Ne peut ouvrir le fichier Bidon_Ag.BMP"));
        QVERIFY(script.finished());

        QVERIFY(!buttonHasIcon);
        QVERIFY2(qAbs(button.center().x() - dialog.center().x()) <= 1,
                 qPrintable(QStringLiteral("OK at %1 in a box %2 wide").arg(button.x()).arg(dialog.width())));
        QCOMPARE(icon.size(), QSize(32, 32));
        // A red disc bearing a white cross.
        const QColor centre = icon.pixelColor(14, 14);
        QCOMPARE(centre, kWhite);
        QCOMPARE(icon.pixelColor(14, 4), QColor(0xFF, 0x00, 0x00));
        QCOMPARE(icon.pixelColor(4, 14), QColor(0xFF, 0x00, 0x00));
        QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
    }
};

SORTIVA_TEST_MAIN(LookTest)
#include "tst_look.moc"
