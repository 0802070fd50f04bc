// What Windows itself says of the desktop's windows, for the tests that drive
// the installed program under Wine (tests/windows/wine.sh): the places that
// X cannot tell, such as where a client area lies in its frame, and the
// buttons of the desktop's taskbar, which are no windows of X.
//
//     window_list windows   the visible top-level windows, one a line:
//                           handle, owner, the frame's left, top, width and
//                           height, the client area's left, top, width and
//                           height, the middle of the close box and of the
//                           minimise box (each -1 -1 when there is none)
//                           and the title
//     window_list taskbar   the taskbar's buttons, one a line: the handle of
//                           the window each stands for, the middle of the
//                           button and the window's title
//     window_list active    the foreground window: its handle and title
//     window_list clipboard the text on the clipboard
//
// Fields are separated by tabs: titles keep their spaces.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string utf8(const wchar_t* wide, int length)
{
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, length, text.data(), bytes, nullptr, nullptr);
    return text;
}

std::string titleOf(HWND window)
{
    wchar_t title[512] = {};
    return utf8(title, GetWindowTextW(window, title, 512));
}

int printClipboard()
{
    if (!OpenClipboard(nullptr))
        return 1;
    int status = 1;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data)); text != nullptr) {
            std::fputs(utf8(text, static_cast<int>(wcslen(text))).c_str(), stdout);
            GlobalUnlock(data);
            status = 0;
        }
    }
    CloseClipboard();
    return status;
}

unsigned long long number(HWND window)
{
    return reinterpret_cast<ULONG_PTR>(window);
}

// The middle of a box of the title bar, the close box (HTCLOSE) or the
// minimise box (HTREDUCE), where the window itself says a click hits it,
// along the middle of its title bar.
POINT titleBarBox(HWND window, DWORD_PTR box)
{
    TITLEBARINFO bar = {};
    bar.cbSize = sizeof bar;
    POINT middle = {-1, -1};
    if (!GetTitleBarInfo(window, &bar) || IsRectEmpty(&bar.rcTitleBar))
        return middle;
    const LONG y = (bar.rcTitleBar.top + bar.rcTitleBar.bottom) / 2;
    LONG first = -1;
    LONG last = -1;
    for (LONG x = bar.rcTitleBar.left; x < bar.rcTitleBar.right; ++x) {
        DWORD_PTR hit = HTNOWHERE;
        SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 1000, &hit);
        if (hit == box) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    if (first >= 0)
        middle = {(first + last) / 2, y};
    return middle;
}

BOOL CALLBACK printWindow(HWND window, LPARAM)
{
    if (!IsWindowVisible(window))
        return TRUE;
    RECT frame;
    RECT client;
    POINT origin = {0, 0};
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    ClientToScreen(window, &origin);
    const POINT close = titleBarBox(window, HTCLOSE);
    const POINT minimise = titleBarBox(window, HTREDUCE);
    std::printf("%llu\t%llu\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%s\n", number(window),
                number(GetWindow(window, GW_OWNER)), frame.left, frame.top, frame.right - frame.left,
                frame.bottom - frame.top, origin.x, origin.y, client.right, client.bottom, close.x, close.y,
                minimise.x, minimise.y, titleOf(window).c_str());
    return TRUE;
}

// Wine's taskbar gives each window it lists an owner-drawn button, whose
// control id is that window's handle; the Start button stands for none.
BOOL CALLBACK printButton(HWND button, LPARAM)
{
    wchar_t type[64] = {};
    GetClassNameW(button, type, 64);
    const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
    if (!IsWindowVisible(button) || _wcsicmp(type, L"Button") != 0 || (style & BS_TYPEMASK) != BS_OWNERDRAW)
        return TRUE;
    const auto window = reinterpret_cast<HWND>(GetWindowLongPtrW(button, GWLP_ID));
    RECT place;
    if (window != nullptr && IsWindow(window) && GetWindowRect(button, &place))
        std::printf("%llu\t%ld\t%ld\t%s\n", number(window), (place.left + place.right) / 2,
                    (place.top + place.bottom) / 2, titleOf(window).c_str());
    return TRUE;
}

} // namespace

int main(int argc, char** argv)
{
    // Lines end in \n alone, as the shell reads them.
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc == 2 && std::strcmp(argv[1], "windows") == 0) {
        EnumWindows(printWindow, 0);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "active") == 0) {
        const HWND window = GetForegroundWindow();
        std::printf("%llu\t%s\n", number(window), window != nullptr ? titleOf(window).c_str() : "");
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "clipboard") == 0)
        return printClipboard();
    if (argc == 2 && std::strcmp(argv[1], "taskbar") == 0) {
        const HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr);
        if (taskbar == nullptr) {
            std::fprintf(stderr, "window_list: the desktop has no taskbar\n");
            return 1;
        }
        EnumChildWindows(taskbar, printButton, 0);
        return 0;
    }
    std::fprintf(stderr, "usage: window_list windows|taskbar|active|clipboard\n");
    return 2;
}
