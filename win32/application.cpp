#include "application.h"

#include "form.h"
#include "text.h"

#include "toolkit/title.h"

#include <objbase.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace toolkit {

namespace {

constexpr const wchar_t *applicationClass = L"pelmaro.Application";
constexpr int offScreen = 100;
constexpr UINT activateMainWindowMessage = WM_APP;

std::wstring lowered(std::wstring_view text)
{
    std::wstring lower(text);
    if (!lower.empty())
        CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
    return lower;
}

std::wstring programFile()
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length
            = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size())
            return {path.data(), length};
        path.resize(path.size() * 2);
    }
}

/// Says why the program cannot go on, where a player sees it, and on stderr for a console.
void reportFailure(const wchar_t *what)
{
    const DWORD error = GetLastError();
    wchar_t *reason = nullptr;
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<LPWSTR>(&reason), 0, nullptr);
    std::wstring message = what;
    if (reason != nullptr) {
        message += L": ";
        message += reason;
        LocalFree(reason);
    }
    std::fputs(narrow(message).c_str(), stderr);
    std::fputs("\n", stderr);
    MessageBoxW(nullptr, message.c_str(), applicationTitle().c_str(), MB_OK | MB_ICONERROR);
}

/// How the program was asked to show its window (a shortcut's "Run", `start /max`): the show
/// command its starter gave, else a normal window.
int startupShowRequest()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWNORMAL;
}

} // namespace

std::wstring applicationTitle(std::wstring_view path)
{
    const std::size_t folderEnd = path.find_last_of(L"\\/");
    const std::wstring_view name
        = folderEnd == std::wstring_view::npos ? path : path.substr(folderEnd + 1);
    const std::u16string title = toolkit::applicationTitle(
        std::u16string(name.begin(), name.end()), [](std::u16string_view text) {
            const std::wstring lower = lowered(std::wstring(text.begin(), text.end()));
            return std::u16string(lower.begin(), lower.end());
        });
    return {title.begin(), title.end()};
}

std::wstring applicationTitle()
{
    return applicationTitle(programFile());
}

Application::Application(int /*argc*/, char ** /*argv*/) : Window(nullptr)
{
    comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    // No background: it is never drawn. It has no size and lies off the screen, so that it
    // is visible for the taskbar without being seen (Wine maps no X window for it there).
    registerClass(applicationClass, 0, nullptr);
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN) - offScreen;
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN) - offScreen;
    if (create(applicationClass, 0,
            WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, nullptr,
            RECT{left, top, left, top}))
        SetWindowTextW(handle(), applicationTitle().c_str());
}

Application::~Application()
{
    destroyWindow(); // before COM ends
    if (comStarted_)
        CoUninitialize();
}

void Application::setIcon(std::string_view name)
{
    icons_ = loadIcons(widen(name).c_str());
    SendMessageW(handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons_.big.get()));
    SendMessageW(handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons_.little.get()));
}

int Application::run(TForm &mainWindow)
{
    if (handle() == nullptr || mainWindow.handle() == nullptr) {
        reportFailure(L"The program's windows could not be made");
        return 1;
    }
    mainWindow_ = &mainWindow;
    mainWindow.OnDestroyed = [] { PostQuitMessage(0); };
    // The application window owns the main window, so the taskbar shows the application.
    SetWindowLongPtrW(mainWindow.handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(handle()));
    switch (startupShowRequest()) {
    case SW_SHOWMINNOACTIVE:
        // The application goes to the taskbar minimised and inactive; the main window is shown
        // when it is restored.
        mainWindowWaiting_ = true;
        ShowWindow(handle(), SW_SHOWMINNOACTIVE);
        break;
    case SW_SHOWMAXIMIZED:
        ShowWindow(handle(), SW_SHOWNOACTIVATE);
        showMainWindow(SW_SHOWMAXIMIZED);
        break;
    default:
        ShowWindow(handle(), SW_SHOWNOACTIVATE);
        showMainWindow(SW_SHOWNORMAL);
        break;
    }

    MSG message{};
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0)
            break;
        if (got == -1) {
            reportFailure(L"The message loop failed");
            return 1;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    mainWindow_ = nullptr;
    return static_cast<int>(message.wParam);
}

LRESULT Application::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        // Activated from the taskbar: the window the player works in takes over.
        if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0)
            activateMainWindow();
        return 0;
    case WM_SIZE:
        // Minimised (by the main window's minimise box, or the taskbar): the windows it owns go
        // with it, and come back when it is restored. Windows does this itself; Wine does not.
        if (wParam == SIZE_MINIMIZED)
            ShowOwnedPopups(handle(), FALSE);
        else if (wParam == SIZE_RESTORED) {
            ShowOwnedPopups(handle(), TRUE);
            if (std::exchange(mainWindowWaiting_, false) && mainWindow_ != nullptr)
                showMainWindow(SW_SHOWNORMAL);
            // Once the restore is through: until then the activation is the restored window's.
            PostMessageW(handle(), activateMainWindowMessage, 0, 0);
        }
        return 0;
    case activateMainWindowMessage:
        activateMainWindow();
        return 0;
    case WM_CLOSE:
        // The taskbar's close: the main window closes as by its own close box.
        if (mainWindow_ != nullptr && IsWindowEnabled(mainWindow_->handle()) != FALSE)
            mainWindow_->close();
        return 0;
    default:
        return defaultHandling(message, wParam, lParam);
    }
}

void Application::activateMainWindow() const
{
    // The last active window it owns: the main window, or the box open over it. Once the
    // application window itself has been active (minimised, then restored) it is the main
    // window, or the box that keeps the main window from taking input.
    HWND target = GetLastActivePopup(handle());
    if ((target == nullptr || target == handle()) && mainWindow_ != nullptr) {
        target = mainWindow_->handle();
        if (const HWND box = GetWindow(target, GW_ENABLEDPOPUP); box != nullptr)
            target = box;
    }
    if (target != nullptr && target != handle() && IsWindowVisible(target) != FALSE)
        SetForegroundWindow(target);
}

void Application::showMainWindow(int how) const
{
    ShowWindow(mainWindow_->handle(), how);
    UpdateWindow(mainWindow_->handle());
    SetForegroundWindow(mainWindow_->handle());
}

} // namespace toolkit
