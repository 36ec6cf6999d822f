// The floor for the game's window: what a plain Win32 window with the same controls costs. The
// bare floor's window (win32_floor.cpp) with the game's menu, both scroll bars set once to the
// same layout and sixteen 23 x 22 child buttons with their numbers in the system's GUI font. No
// picture, no label, no resources.
#include <windows.h>

#include <array>

namespace {

constexpr std::array<const wchar_t *, 16> numbers{L"6", L"13", L"9", L"8", L"7", L"15", L"12", L"3",
    L"2", L"5", L"14", L"10", L"4", L"1", L"11", L""};
constexpr int tileWidth = 23;
constexpr int tileHeight = 22;

HMENU makeMenu()
{
    HMENU bar = CreateMenu();
    HMENU game = CreatePopupMenu();
    AppendMenuW(game, MF_STRING, 1, L"&Nova igra");
    AppendMenuW(game, MF_STRING, 2, L"&Izlez");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(game), L"&Meni");
    return bar;
}

void setBar(HWND window, int bar, int range, int page)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = range - 1;
    info.nPage = static_cast<UINT>(page);
    SetScrollInfo(window, bar, &info, TRUE);
}

void addControls(HWND window, HINSTANCE instance)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-cstyle-cast): the SDK's own cast.
    const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        HWND button
            = CreateWindowExW(0, L"BUTTON", numbers.at(i), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                tileWidth * static_cast<int>(i % 4 + 1), tileHeight * static_cast<int>(i / 4 + 1),
                tileWidth, tileHeight, window, nullptr, instance, nullptr);
        SendMessageW(button, WM_SETFONT, font, FALSE);
    }
    // The game's contents reach past its client area both ways: both bars show.
    RECT client{};
    GetClientRect(window, &client);
    setBar(window, SB_HORZ, tileWidth * 6, client.right - GetSystemMetrics(SM_CXVSCROLL));
    setBar(window, SB_VERT, tileHeight * 6, client.bottom - GetSystemMetrics(SM_CYHSCROLL));
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

} // namespace

int main()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): Windows' way of naming a system colour brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"pelmaro.ControlsFloor";
    if (RegisterClassW(&windowClass) == 0)
        return 1;
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"controls floor",
        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 273, 170, 138, 154, nullptr, makeMenu(), instance,
        nullptr);
    if (window == nullptr)
        return 1;
    addControls(window, instance);
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
