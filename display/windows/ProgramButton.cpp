#include "display/ProgramButton.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>

#include <vector>

#include <windows.h>

// The taskbar gives a button to every visible window that no other window
// owns. The program's application window is such a window, of no size: it
// owns the main window and every other window that Qt would leave unowned
// (the splash screens, the hint, an error box with no screen under it),
// and the screens opened over the main window are owned by their openers,
// so the application window is the one button. Minimised, it hides every
// window it stands for, as the system hides the windows of an owner it
// minimises, and shows them again as it is restored.

namespace platform {

namespace {

constexpr wchar_t kWindowClass[] = L"SortivaApplication";
// Posted to the application window: the window that takes input comes
// forward with the keys.
constexpr UINT kBringForward = WM_APP + 1;

// The icon that the executable's resources carry first: the program's own.
HICON programIcon(int metric)
{
    const int size = GetSystemMetrics(metric);
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

// The Qt window of a native one, or null for a window that Qt did not make.
QWindow* qtWindow(HWND window)
{
    for (QWindow* candidate : QGuiApplication::allWindows())
        if (candidate->handle() != nullptr && reinterpret_cast<HWND>(candidate->winId()) == window)
            return candidate;
    return nullptr;
}

} // namespace

class ProgramButton::Native : public QAbstractNativeEventFilter {
public:
    explicit Native(std::function<void()> closeRequested) : m_closeRequested(std::move(closeRequested))
    {
        m_bigIcon = programIcon(SM_CXICON);
        m_smallIcon = programIcon(SM_CXSMICON);
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &Native::windowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = m_bigIcon;
        windowClass.hIconSm = m_smallIcon;
        windowClass.lpszClassName = kWindowClass;
        RegisterClassExW(&windowClass);
        // Of no size, in the middle of the display: nothing of it shows, and a
        // system that places a window near the one it comes from finds the
        // middle.
        m_window = CreateWindowExW(0, kWindowClass, nullptr, WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX,
                                   GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                                   nullptr, nullptr, windowClass.hInstance, this);
        if (m_window == nullptr)
            return;
        // Given to the window as well as its class: a taskbar asks the window.
        SendMessageW(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_bigIcon));
        SendMessageW(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_smallIcon));
        setTitle(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
        ShowWindow(m_window, SW_SHOWNA);
        QCoreApplication::instance()->installNativeEventFilter(this);
        g_current = this;
        m_hook = SetWindowsHookExW(WH_CBT, &Native::beforeWindowChange, nullptr, GetCurrentThreadId());
    }

    ~Native() override
    {
        if (m_window == nullptr)
            return;
        if (m_hook != nullptr)
            UnhookWindowsHookEx(m_hook);
        g_current = nullptr;
        QCoreApplication::instance()->removeNativeEventFilter(this);
        // Destroying an owner destroys the windows it owns: a window still
        // there is Qt's to destroy.
        for (HWND window : ownedWindows(false))
            if (GetWindow(window, GW_OWNER) == m_window)
                SetWindowLongPtrW(window, GWLP_HWNDPARENT, 0);
        DestroyWindow(m_window);
        UnregisterClassW(kWindowClass, GetModuleHandleW(nullptr));
        if (m_bigIcon != nullptr)
            DestroyIcon(m_bigIcon);
        if (m_smallIcon != nullptr)
            DestroyIcon(m_smallIcon);
    }

    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    void setTitle(const QString& title)
    {
        if (m_window != nullptr)
            SetWindowTextW(m_window, reinterpret_cast<const wchar_t*>(title.utf16()));
    }

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const MSG& msg = *static_cast<const MSG*>(message);
        switch (msg.message) {
        case WM_SHOWWINDOW:
            // Qt leaves a window without an opener unowned as it shows it;
            // this one owns it before the taskbar sees it.
            if (msg.wParam != 0 && msg.hwnd != m_window && GetWindow(msg.hwnd, GW_OWNER) == nullptr
                && GetAncestor(msg.hwnd, GA_PARENT) == GetDesktopWindow())
                SetWindowLongPtrW(msg.hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(m_window));
            break;
        case WM_ACTIVATE:
            if (LOWORD(msg.wParam) != WA_INACTIVE && standsFor(msg.hwnd))
                m_lastActive = msg.hwnd;
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A window that the button stands for minimises the program instead,
    // every window at once, whatever minimises it: its minimise box, its
    // window menu, Qt.
    static LRESULT CALLBACK beforeWindowChange(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_MINMAX && g_current != nullptr && g_current->standsFor(reinterpret_cast<HWND>(wParam))) {
            switch (LOWORD(lParam)) {
            case SW_MINIMIZE:
            case SW_SHOWMINIMIZED:
            case SW_SHOWMINNOACTIVE:
            case SW_FORCEMINIMIZE:
                PostMessageW(g_current->m_window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
                return 1;
            default:
                break;
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE) {
            auto* creator = static_cast<Native*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
            creator->m_window = window;
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creator));
        }
        auto* self = reinterpret_cast<Native*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self == nullptr)
            return DefWindowProcW(window, message, wParam, lParam);
        return self->handle(message, wParam, lParam);
    }

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE || m_changing || IsIconic(m_window))
                break;
            // A taskbar that activates the button's window while a window
            // of the program is the active one asks to put the program away:
            // one click minimises, the next restores. Activated from
            // elsewhere, the application window hands the keys on.
            if (const auto previous = reinterpret_cast<HWND>(lParam); standsFor(previous) && IsWindowVisible(previous))
                PostMessageW(m_window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            else
                PostMessageW(m_window, kBringForward, 0, 0);
            return 0;
        case kBringForward:
            bringForward();
            return 0;
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
            case SC_MINIMIZE:
                minimise();
                return 0;
            case SC_RESTORE:
                restore();
                return 0;
            default:
                break;
            }
            break;
        case WM_CLOSE:
            if (m_closeRequested)
                m_closeRequested();
            return 0;
        default:
            break;
        }
        return DefWindowProcW(m_window, message, wParam, lParam);
    }

    // Whether a window is one of those the button stands for.
    bool standsFor(HWND window) const
    {
        return window != nullptr && window != m_window && GetAncestor(window, GA_ROOTOWNER) == m_window;
    }

    // The windows the button stands for, from the top of the stack down:
    // all of them, or only those that show.
    std::vector<HWND> ownedWindows(bool visibleOnly) const
    {
        std::vector<HWND> windows;
        for (HWND window = GetTopWindow(nullptr); window != nullptr; window = GetWindow(window, GW_HWNDNEXT))
            if (standsFor(window) && (!visibleOnly || IsWindowVisible(window)))
                windows.push_back(window);
        return windows;
    }

    void minimise()
    {
        if (IsIconic(m_window))
            return;
        m_changing = true;
        // With the keys on the application window, hiding the others
        // activates none of them on the way.
        SetActiveWindow(m_window);
        m_hidden = ownedWindows(true);
        for (HWND window : m_hidden)
            ShowWindow(window, SW_HIDE);
        ShowWindow(m_window, SW_MINIMIZE);
        m_changing = false;
    }

    void restore()
    {
        if (!IsIconic(m_window))
            return;
        m_changing = true;
        ShowWindow(m_window, SW_RESTORE);
        // Bottom first, each back at its place in the stack; a window that
        // Qt has hidden or destroyed meanwhile stays so.
        for (auto window = m_hidden.rbegin(); window != m_hidden.rend(); ++window) {
            const QWindow* shown = standsFor(*window) ? qtWindow(*window) : nullptr;
            if (shown != nullptr && shown->isVisible())
                ShowWindow(*window, SW_SHOWNA);
        }
        m_hidden.clear();
        m_changing = false;
        bringForward();
    }

    // The window that takes input comes forward with the keys: the modal
    // screen on top, or else the window last active.
    void bringForward()
    {
        if (IsIconic(m_window))
            return;
        QWindow* target = QGuiApplication::modalWindow();
        if (target == nullptr || !target->isVisible()) {
            target = IsWindow(m_lastActive) && IsWindowVisible(m_lastActive) ? qtWindow(m_lastActive) : nullptr;
            if (target == nullptr) {
                const std::vector<HWND> shown = ownedWindows(true);
                target = shown.empty() ? nullptr : qtWindow(shown.front());
            }
        }
        if (target != nullptr)
            target->requestActivate();
    }

    // The one program button there is, for the hook.
    static inline Native* g_current = nullptr;

    std::function<void()> m_closeRequested;
    HWND m_window = nullptr;
    HHOOK m_hook = nullptr;
    HICON m_bigIcon = nullptr;
    HICON m_smallIcon = nullptr;
    HWND m_lastActive = nullptr;
    // The windows minimising hid, from the top down.
    std::vector<HWND> m_hidden;
    bool m_changing = false;
};

ProgramButton::ProgramButton(std::function<void()> closeRequested)
    : m_native(std::make_unique<Native>(std::move(closeRequested)))
{
}

ProgramButton::~ProgramButton() = default;

void ProgramButton::setTitle(const QString& title)
{
    m_native->setTitle(title);
}

} // namespace platform
