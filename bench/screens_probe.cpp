// Times and weighs the working screens from inside the program, on the X
// server it is started on, in the folder of the canister pictures.
//
// usage: screens_probe create ROUNDS
//          creating the nine working screens, against creating the bare
//          baseline window: create_ms, create_first_ms, baseline_create_ms
//        screens_probe canister ROUNDS
//          from VALIDER (the canister screen opened with CodeBidon set) to
//          the picture painted, for each picture, against a plain Qt window
//          that shows the same file read by Qt: canister_ms.<code>,
//          canister_worst_ms, plain_picture_ms
//        screens_probe searches COUNT
//          resident memory after start-up, after one search of each kind and
//          after COUNT searches clicked through the screens: rss_start_kib,
//          rss_warm_kib, rss_end_kib, rss_quarters_kib (after each quarter of
//          the searches), searches_per_s; and after a further rest on the
//          main screen long enough for the hidden screens to give back their
//          window images: rss_rested_kib

#include "search/CodeBidon.h"
#include "app/WorkingScreens.h"
#include "app/splash/SplashSequence.h"
#include "bench/BaselineWindow.h"
#include "bench/ProbeSupport.h"
#include "outcomes/Bidon_Tox.h"
#include "platform/Application.h"
#include "platform/BackingStoreRelease.h"
#include "screens/Tox_o_n.h"
#include "tests/support/Script.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

namespace {

const QStringList kCanisterCodes = {
    QStringLiteral("Ag"), QStringLiteral("I2"), QStringLiteral("Hg"), QStringLiteral("Ba"),
    QStringLiteral("Fl"), QStringLiteral("CN"), QStringLiteral("As"), QStringLiteral("Ox"),
    QStringLiteral("Me"), QStringLiteral("ED"), QStringLiteral("ab"),
};

// One search of each kind, as the clicks that make it: every canister and
// the sewer. Each ends back on the main screen.
const char* const kSearches[] = {
    "Form1.BitBtn1 Form6.RadioButton1 Form6.BitBtn3 Form2.BitBtn1",
    "Form1.BitBtn1 Form6.RadioButton2 Form6.BitBtn3 Form2.BitBtn1",
    "Form1.BitBtn1 Form6.RadioButton3 Form6.BitBtn3 Form2.BitBtn1",
    "Form1.BitBtn1 Form6.RadioButton4 Form6.BitBtn3 Form2.BitBtn1",
    "Form1.BitBtn1 Form6.RadioButton5 Form6.BitBtn3 Form2.BitBtn1",
    "Form1.BitBtn1 Form6.RadioButton6 Form6.BitBtn3 Form2.BitBtn1",
    "Form1.BitBtn1 Form6.RadioButton7 Form6.BitBtn3 Form2.BitBtn1",
    "Form1.BitBtn2 Form11.BitBtn2 Form7.CheckBox1 Form7.BitBtn1 Form2.BitBtn1",
    "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn2 Form8.CheckBox3 Form8.BitBtn1 Form2.BitBtn1",
    "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn2 Form8.CheckBox10 Form8.BitBtn1 Form2.BitBtn1",
    "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn3 Form4.RadioButton2 Form4.BitBtn1 Form2.BitBtn1",
    "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn3 Form4.RadioButton1 Form4.BitBtn1 Form5.BitBtn1",
};
constexpr int kSearchKinds = int(std::size(kSearches));

double millisecondsOf(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void showMainScreen(platform::Application& application)
{
    CreateWorkingScreens(application);
    Form1->show();
    Form1->activateWindow();
    if (!bench::waitUntil([] { return Form1->isActiveWindow(); }, 5000))
        bench::fail(QStringLiteral("the main screen never became active"));
    bench::runEventsFor(500);
}

// Notes the moment a window's paint event that shows its picture has been
// handled.
class PicturePaintWatch : public QObject {
public:
    PicturePaintWatch(QWidget* window, std::function<bool()> pictureShown, std::function<void()> onPainted)
        : m_window(window), m_pictureShown(std::move(pictureShown)), m_onPainted(std::move(onPainted))
    {
        m_window->installEventFilter(this);
    }
    ~PicturePaintWatch() override { m_window->removeEventFilter(this); }
    PicturePaintWatch(const PicturePaintWatch&) = delete;
    PicturePaintWatch& operator=(const PicturePaintWatch&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window || event->type() != QEvent::Paint || m_painted || !m_pictureShown())
            return false;
        // The picture counts as shown once the window's own paint is done.
        static_cast<QObject*>(m_window)->event(event);
        m_painted = true;
        m_onPainted();
        return true;
    }

private:
    QWidget* m_window;
    std::function<bool()> m_pictureShown;
    std::function<void()> m_onPainted;
    bool m_painted = false;
};

// The canister screen's job done with plain Qt: a window of the same size
// shows, becomes active, reads the picture with Qt's reader and paints it
// at the same place.
class PlainPictureWindow : public QWidget {
public:
    PlainPictureWindow() : QWidget(nullptr, Qt::Window) { resize(Form2->size()); }

    double openMilliseconds(const QString& fileName)
    {
        QElapsedTimer opening;
        opening.start();
        double painted = -1;
        PicturePaintWatch watch(this, [this] { return !m_picture.isNull(); },
                                [&painted, &opening] { painted = millisecondsOf(opening); });
        show();
        activateWindow();
        bench::waitUntil([this] { return isActiveWindow(); }, 1000);
        m_picture = QImageReader(fileName, "BMP").read();
        if (m_picture.isNull())
            bench::fail(QStringLiteral("Qt cannot read %1").arg(fileName));
        update(QRect(kPlace, m_picture.size()));
        bench::waitUntil([&painted] { return painted >= 0; }, 5000);
        hide();
        m_picture = QImage();
        return painted;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().color(QPalette::Window));
        if (!m_picture.isNull())
            painter.drawImage(kPlace, m_picture);
    }

private:
    static constexpr QPoint kPlace{345, 125};
    QImage m_picture;
};

void checkPicturesPresent()
{
    for (const QString& code : kCanisterCodes) {
        const QString file = *TForm2::PictureFileFor(code);
        if (!QFileInfo(file).isFile())
            bench::fail(QStringLiteral("%1 is missing from the current folder").arg(file));
    }
}

void measureCreation(platform::Application& application, int rounds)
{
    // As in the program, the working screens are created once the splash
    // screens have been shown; here their waits end at once.
    quint32 fakeTicks = 0;
    QElapsedTimer splashing;
    splashing.start();
    SplashScreens splash = RunSplashSequence([&fakeTicks] { return fakeTicks += 10000; });
    const double splashMilliseconds = millisecondsOf(splashing);
    TakeDownSplashScreens(splash);
    std::vector<double> screens;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer creating;
        creating.start();
        CreateWorkingScreens(application);
        screens.push_back(millisecondsOf(creating));
        application.DestroyForms();
    }
    QElapsedTimer creating;
    creating.start();
    const BaselineWindow baseline;
    const double baselineMilliseconds = millisecondsOf(creating);
    bench::result("splash_ms", splashMilliseconds);
    bench::result("create_ms", screens.front());
    bench::result("create_again_ms", bench::median(std::vector<double>(screens.begin() + 1, screens.end())));
    bench::result("baseline_create_ms", baselineMilliseconds);
}

void measureCanister(platform::Application& application, int rounds)
{
    checkPicturesPresent();
    showMainScreen(application);
    std::map<QString, std::vector<double>> openings;
    std::vector<double> plain;
    PlainPictureWindow plainWindow;
    for (int round = 0; round < rounds; ++round) {
        for (const QString& code : kCanisterCodes) {
            const QString file = *TForm2::PictureFileFor(code);
            CodeBidon = code;
            QElapsedTimer opening;
            double painted = -1;
            PicturePaintWatch watch(Form2, [file] { return Form2->shownPicture() == file; },
                                    [&painted, &opening] {
                                        painted = millisecondsOf(opening);
                                        QTimer::singleShot(0, Form2, [] { Form2->Close(); });
                                    });
            opening.start();
            Form2->ShowModal();
            if (painted < 0)
                bench::fail(QStringLiteral("the canister screen never painted %1").arg(file));
            openings[code].push_back(painted);
            plain.push_back(plainWindow.openMilliseconds(file));
        }
    }
    double worst = 0;
    for (const auto& [code, times] : openings) {
        const double typical = bench::median(times);
        bench::result(qPrintable(QStringLiteral("canister_ms.") + code), typical);
        worst = qMax(worst, typical);
    }
    bench::result("canister_worst_ms", worst);
    bench::result("plain_picture_ms", bench::median(plain));
}

// The screen that takes input now.
QWidget* topScreen()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr ? modal : static_cast<QWidget*>(Form1);
}

// Clicks one control, "Screen.Control", of the screen on top.
void click(const QString& step)
{
    const QString screenName = step.section(QLatin1Char('.'), 0, 0);
    QWidget* screen = topScreen();
    if (screen->objectName() != screenName)
        bench::fail(QStringLiteral("%1: %2 is on top").arg(step, screen->objectName()));
    auto* control = screen->findChild<QAbstractButton*>(step.section(QLatin1Char('.'), 1));
    if (control == nullptr)
        bench::fail(QStringLiteral("%1: no such control").arg(step));
    control->click();
}

// Clicks through the given number of searches, cycling through every kind.
void runSearches(int count)
{
    Script script;
    int done = 0;
    for (int search = 0; search < count; ++search) {
        const QStringList steps = QString::fromLatin1(kSearches[search % kSearchKinds]).split(QLatin1Char(' '));
        for (const QString& step : steps)
            script.then([step] { click(step); });
        script.then([&done] { ++done; });
    }
    script.start();
    if (!bench::waitUntil([&script] { return script.finished(); }, 30 * 60 * 1000))
        bench::fail(QStringLiteral("the searches did not end"));
    if (done != count || topScreen() != Form1)
        bench::fail(QStringLiteral("%1 of %2 searches ended on the main screen").arg(done).arg(count));
}

void measureSearches(platform::Application& application, int count)
{
    checkPicturesPresent();
    showMainScreen(application);
    bench::result("rss_start_kib", double(bench::residentKiB()));
    runSearches(kSearchKinds);
    bench::result("rss_warm_kib", double(bench::residentKiB()));
    // Memory is read after each quarter of the searches, so that a steady
    // climb shows apart from a single step.
    constexpr int kParts = 4;
    QElapsedTimer searching;
    searching.start();
    QStringList climb;
    for (int part = 0; part < kParts; ++part) {
        runSearches(count * (part + 1) / kParts - count * part / kParts);
        climb << QString::number(bench::residentKiB());
    }
    bench::result("searches_per_s", count * 1000.0 / double(qMax<qint64>(searching.elapsed(), 1)));
    bench::result("rss_end_kib", double(bench::residentKiB()));
    bench::result("rss_quarters_kib", climb.join(QLatin1Char(' ')));
    const auto rest = platform::BackingStoreRelease::kRest + std::chrono::seconds(5);
    bench::runEventsFor(int(std::chrono::milliseconds(rest).count()));
    bench::result("rss_rested_kib", double(bench::residentKiB()));
}

} // namespace

int main(int argc, char** argv)
{
    platform::PrepareProcess();
    QApplication qtApplication(argc, argv);
    platform::Application application(qtApplication);
    application.setTitle(QStringLiteral("Sortiva"));

    const QString mode = QApplication::arguments().value(1);
    const int count = bench::positiveArgument(2, QStringLiteral("usage: screens_probe create|canister|searches COUNT"));
    if (mode == QLatin1String("create"))
        measureCreation(application, count);
    else if (mode == QLatin1String("canister"))
        measureCanister(application, count);
    else if (mode == QLatin1String("searches"))
        measureSearches(application, count);
    else
        bench::fail(QStringLiteral("unknown measure: %1").arg(mode));
    return 0;
}
