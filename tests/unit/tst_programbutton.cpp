// The program's one taskbar button on Windows: the application window that
// stands for the program there, its caption and its icon, the taskbar's
// Close, and a window it still owns surviving its end. (Its minimising and
// restoring the screens is the installed program's test, under Wine.)

#include "display/ProgramButton.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <windows.h>

#include <optional>

namespace {

HWND applicationWindow()
{
    return FindWindowExW(nullptr, nullptr, L"SortivaApplication", nullptr);
}

QString titleOf(HWND window)
{
    wchar_t title[256] = {};
    const int length = GetWindowTextW(window, title, 256);
    return QString::fromWCharArray(title, length);
}

// An icon as the taskbar draws it: on white.
QImage drawn(HICON icon, int size)
{
    QImage picture(size, size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    HDC screen = GetDC(nullptr);
    HDC canvas = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
    HGDIOBJ previous = SelectObject(canvas, bitmap);
    RECT all = {0, 0, size, size};
    FillRect(canvas, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIconEx(canvas, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const COLORREF colour = GetPixel(canvas, x, y);
            picture.setPixel(x, y, qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
        }
    SelectObject(canvas, previous);
    DeleteObject(bitmap);
    DeleteDC(canvas);
    ReleaseDC(nullptr, screen);
    return picture;
}

// The picture of the given side in the program's icon file, whose entries
// are PNG pictures, on white.
std::optional<QImage> iconFileEntry(int side)
{
    QFile file(QStringLiteral(SORTIVA_PROGRAM_ICON));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    const auto entries = data.size() >= 6 ? quint8(data[4]) | quint8(data[5]) << 8 : 0;
    for (int entry = 0; entry < entries && 6 + 16 * (entry + 1) <= data.size(); ++entry) {
        const char* field = data.constData() + 6 + 16 * entry;
        const int width = quint8(field[0]) == 0 ? 256 : quint8(field[0]);
        const auto number = [field](int at) {
            return quint32(quint8(field[at])) | quint32(quint8(field[at + 1])) << 8
                | quint32(quint8(field[at + 2])) << 16 | quint32(quint8(field[at + 3])) << 24;
        };
        if (width != side || qsizetype(number(12)) + qsizetype(number(8)) > data.size())
            continue;
        QImage picture = QImage::fromData(data.mid(number(12), number(8)), "PNG");
        QImage onWhite(picture.size(), QImage::Format_RGB32);
        onWhite.fill(Qt::white);
        QPainter(&onWhite).drawImage(0, 0, picture);
        return onWhite;
    }
    return std::nullopt;
}

} // namespace

class ProgramButtonTest : public QObject {
    Q_OBJECT

private slots:
    void standsForTheProgramOnTheTaskbar()
    {
        platform::ProgramButton button([] {});
        const HWND window = applicationWindow();
        QVERIFY(window != nullptr);
        // What a taskbar lists: shown, owned by no window, no tool window.
        QVERIFY(IsWindowVisible(window));
        QCOMPARE(GetWindow(window, GW_OWNER), HWND(nullptr));
        QCOMPARE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
        // Nothing of it shows on the desktop.
        RECT frame;
        QVERIFY(GetWindowRect(window, &frame));
        QVERIFY(IsRectEmpty(&frame));
        // Named by the program's file until the application has a title.
        QCOMPARE(titleOf(window), QStringLiteral("tst_programbutton"));
        button.setTitle(QStringLiteral("Sortiva"));
        QCOMPARE(titleOf(window), QStringLiteral("Sortiva"));
    }

    void showsTheProgramsOwnIcon_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("metric");
        QTest::newRow("small, on the taskbar") << int(ICON_SMALL) << int(SM_CXSMICON);
        QTest::newRow("large, in the task switcher") << int(ICON_BIG) << int(SM_CXICON);
    }

    void showsTheProgramsOwnIcon()
    {
        QFETCH(int, kind);
        QFETCH(int, metric);
        platform::ProgramButton button([] {});
        const auto icon = reinterpret_cast<HICON>(SendMessageW(applicationWindow(), WM_GETICON, kind, 0));
        QVERIFY(icon != nullptr);
        const int side = GetSystemMetrics(metric);
        const std::optional<QImage> torch = iconFileEntry(side);
        QVERIFY2(torch.has_value(), qPrintable(QStringLiteral("no %1-pixel picture in the icon file").arg(side)));
        QCOMPARE(drawn(icon, side), *torch);
    }

    void taskbarCloseAsksTheProgram()
    {
        int requests = 0;
        platform::ProgramButton button([&requests] { ++requests; });
        SendMessageW(applicationWindow(), WM_CLOSE, 0, 0);
        QCOMPARE(requests, 1);
        // Asked, not done: the window stays until the program ends.
        QVERIFY(applicationWindow() != nullptr);
    }

    void aWindowItStillOwnsOutlivesIt()
    {
        HWND owned = nullptr;
        {
            platform::ProgramButton button([] {});
            owned = CreateWindowExW(0, L"STATIC", L"owned", WS_POPUP, 0, 0, 10, 10, applicationWindow(), nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
            QVERIFY(owned != nullptr);
        }
        QCOMPARE(applicationWindow(), HWND(nullptr));
        QVERIFY(IsWindow(owned));
        QCOMPARE(GetWindow(owned, GW_OWNER), HWND(nullptr));
        DestroyWindow(owned);
    }
};

QTEST_MAIN(ProgramButtonTest)
#include "tst_programbutton.moc"
