// How often the working screens' captions and lamps flash. Flashing light
// can bring on seizures in people sensitive to it, so nothing on any screen
// may flash more than three times in any one second.
//
// What counts as a flash. A widget's brightness is the mean relative
// luminance of its pixels (sRGB light, weighted as the eye weighs red, green
// and blue). A change is a stretch of time over which the brightness moves
// one way, up or down, by one step or by several with pauses between them;
// the next change begins when the brightness turns back. A flash is a pair
// of opposing changes. So one full cycle of a blinking caption or lamp (into
// its other phase and back) is one flash, and so is one full swing of a
// fading caption (climbing through its colours and falling back, about half
// a second). "More than three flashes a second" is then more than six
// changes beginning within one second: seven consecutive changes whose first
// and last begin less than 1000 ms apart.
//
// How it is measured. The test drives each widget's own animation clock, in
// steps of 4 ms (a quarter of the shortest step any widget takes) over three
// seconds, and draws the widget at each one as its screen would: the periods
// are those the widgets really show, with no wall-clock time involved.

#include "app/WorkingScreens.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "widgets/TAHMFadingLabel.h"
#include "widgets/TAHMLed.h"
#include "widgets/TMagicLabel.h"

#include "tests/support/TestMain.h"

#include <QImage>

#include <array>
#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr qint64 kSampleMilliseconds = 4;
constexpr qint64 kMeasuredMilliseconds = 3000;
constexpr int kMostChangesInOneSecond = 6;
constexpr qint64 kOneSecond = 1000;

// Hands the widget's animation a clock that the test moves, if it animates
// at all.
bool driveClock(QWidget* widget, const widgets::AnimationClock::TimeSource& source)
{
    if (auto* lamp = qobject_cast<TAHMLed*>(widget))
        lamp->setTimeSource(source);
    else if (auto* blinking = qobject_cast<TMagicLabel*>(widget))
        blinking->setTimeSource(source);
    else if (auto* fading = qobject_cast<TAHMFadingLabel*>(widget))
        fading->setTimeSource(source);
    else
        return false;
    return true;
}

double linearLight(int channel)
{
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double brightness(const QImage& look)
{
    static const std::array<double, 256> light = [] {
        std::array<double, 256> table{};
        for (int channel = 0; channel < 256; ++channel)
            table[std::size_t(channel)] = linearLight(channel);
        return table;
    }();
    const QImage pixels = look.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            sum += 0.2126 * light[std::size_t(qRed(line[x]))] + 0.7152 * light[std::size_t(qGreen(line[x]))]
                   + 0.0722 * light[std::size_t(qBlue(line[x]))];
        }
    }
    return sum / double(pixels.width() * pixels.height());
}

struct Changes {
    // When each change began, in milliseconds from the animation's start.
    QList<qint64> starts;
    // When the look changed but its brightness did not: a change this
    // measure cannot count.
    QList<qint64> unmeasured;
};

Changes measureChanges(QWidget* widget)
{
    auto now = std::make_shared<qint64>(0);
    Changes changes;
    if (!driveClock(widget, [now] { return *now; }))
        return changes;
    QImage lastLook = widget->grab().toImage();
    double lastBrightness = brightness(lastLook);
    int direction = 0;
    for (*now = kSampleMilliseconds; *now <= kMeasuredMilliseconds; *now += kSampleMilliseconds) {
        QImage look = widget->grab().toImage();
        if (look == lastLook)
            continue;
        const double lookBrightness = brightness(look);
        const int towards = lookBrightness > lastBrightness ? 1 : lookBrightness < lastBrightness ? -1 : 0;
        if (towards == 0)
            changes.unmeasured.append(*now);
        else if (towards != direction)
            changes.starts.append(*now);
        if (towards != 0)
            direction = towards;
        lastLook = std::move(look);
        lastBrightness = lookBrightness;
    }
    return changes;
}

// The shortest time between the first and the last of `count` consecutive
// changes; "never" when there are fewer changes than that.
qint64 shortestSpan(const QList<qint64>& starts, int count)
{
    qint64 shortest = std::numeric_limits<qint64>::max();
    for (qsizetype first = 0; first + count <= starts.size(); ++first)
        shortest = std::min(shortest, starts[first + count - 1] - starts[first]);
    return shortest;
}

bool flashesTooFast(const Changes& changes)
{
    return shortestSpan(changes.starts, kMostChangesInOneSecond + 1) < kOneSecond;
}

QByteArray describe(const Changes& changes)
{
    QStringList starts;
    for (qint64 start : changes.starts)
        starts << QString::number(start);
    return QStringLiteral("changes begin at %1 ms").arg(starts.join(QStringLiteral(", "))).toUtf8();
}

QList<QWidget*> animations(QWidget* screen)
{
    QList<QWidget*> found;
    for (QWidget* widget : screen->findChildren<QWidget*>()) {
        if (qobject_cast<TAHMLed*>(widget) || qobject_cast<TMagicLabel*>(widget)
            || qobject_cast<TAHMFadingLabel*>(widget))
            found << widget;
    }
    return found;
}

} // namespace

class FlashRateTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        CreateWorkingScreens(*platform::Application::current());
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<platform::Form*>(window))
                m_screens << window;
        }
        QVERIFY(!m_screens.isEmpty());
    }

    // Each screen has something that moves; were none found, the measures
    // below would prove nothing.
    void everyScreenAnimates()
    {
        for (QWidget* screen : std::as_const(m_screens))
            QVERIFY2(!animations(screen).isEmpty(), screen->metaObject()->className());
    }

    void noCaptionOrLampFlashesMoreThanThreeTimesASecond_data()
    {
        QTest::addColumn<QWidget*>("widget");
        for (QWidget* screen : std::as_const(m_screens)) {
            for (QWidget* widget : animations(screen)) {
                const QString name = QStringLiteral("%1 %2").arg(QLatin1String(screen->metaObject()->className()),
                                                                 widget->objectName());
                QTest::newRow(qPrintable(name)) << widget;
            }
        }
    }
    void noCaptionOrLampFlashesMoreThanThreeTimesASecond()
    {
        QFETCH(QWidget*, widget);
        const Changes changes = measureChanges(widget);
        QVERIFY2(changes.unmeasured.isEmpty(), "its look changes without its brightness changing");
        // Every caption and lamp of the screens animates: one that seems
        // still means the measure saw nothing.
        QVERIFY2(changes.starts.size() >= 2, describe(changes).constData());
        QVERIFY2(!flashesTooFast(changes), describe(changes).constData());
    }

    // The measure itself, at rates on either side of three flashes a second.
    void measureTellsFastFromSlow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("stepMilliseconds");
        QTest::addColumn<int>("colours");
        QTest::addColumn<bool>("tooFast");
        // A lamp or caption changes at every step: two steps make a flash.
        QTest::newRow("lamp, 160 ms: 3.1 flashes a second") << "lamp" << 160 << 0 << true;
        QTest::newRow("lamp, 170 ms: 2.9 flashes a second") << "lamp" << 170 << 0 << false;
        QTest::newRow("caption, 125 ms: 4 flashes a second") << "caption" << 125 << 0 << true;
        QTest::newRow("caption, 250 ms: 2 flashes a second") << "caption" << 250 << 0 << false;
        // A fading caption's swing over n colours takes 2 (n - 2) steps.
        QTest::newRow("fading, 6 colours of 16 ms: 7.8 flashes a second") << "fading" << 16 << 6 << true;
        QTest::newRow("fading, 12 colours of 16 ms: 3.1 flashes a second") << "fading" << 16 << 12 << true;
        QTest::newRow("fading, 13 colours of 16 ms: 2.8 flashes a second") << "fading" << 16 << 13 << false;
        QTest::newRow("fading, asked for 2 ms steps: no faster than a frame") << "fading" << 2 << 16 << false;
    }
    void measureTellsFastFromSlow()
    {
        QFETCH(QString, kind);
        QFETCH(int, stepMilliseconds);
        QFETCH(int, colours);
        QFETCH(bool, tooFast);

        QWidget stage;
        QWidget* widget = nullptr;
        if (kind == QLatin1String("lamp")) {
            auto* lamp = new TAHMLed(&stage);
            lamp->setInterval(stepMilliseconds);
            widget = lamp;
        } else if (kind == QLatin1String("caption")) {
            auto* caption = new TMagicLabel(&stage);
            caption->setText(QStringLiteral("Le déchet"));
            caption->setBlink(true);
            caption->setBlinkSpeed(stepMilliseconds);
            caption->resize(caption->sizeHint());
            widget = caption;
        } else {
            auto* fading = new TAHMFadingLabel(&stage);
            fading->setText(QStringLiteral("Le déchet"));
            fading->setBetweenColors(colours);
            fading->setFadeSpeed(stepMilliseconds);
            widget = fading;
        }
        const Changes changes = measureChanges(widget);
        QVERIFY(changes.unmeasured.isEmpty());
        QVERIFY2(flashesTooFast(changes) == tooFast, describe(changes).constData());
    }

private:
    QList<QWidget*> m_screens;
};

SORTIVA_TEST_MAIN(FlashRateTest)
#include "tst_flashrate.moc"
