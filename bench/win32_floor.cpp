// The Win32 floor: what any Windows program stands on. One plain WS_OVERLAPPEDWINDOW window
// of the game's outer size and place with sixteen drawn 23 x 22 tiles and their numbers,
// painted on its first WM_PAINT. Nothing else: no controls, no resources, no menu.
#include <windows.h>

#include <array>
#include <cwchar>

namespace {

constexpr std::array<const wchar_t *, 16> numbers{L"6", L"13", L"9", L"8", L"7", L"15", L"12", L"3",
    L"2", L"5", L"14", L"10", L"4", L"1", L"11", L""};

void paint(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int x = 23 * static_cast<int>(i % 4 + 1);
        const int y = 22 * static_cast<int>(i / 4 + 1);
        RECT tile{x, y, x + 23, y + 22};
        DrawEdge(dc, &tile, EDGE_RAISED, BF_RECT | BF_ADJUST);
        DrawTextW(dc, numbers.at(i), static_cast<int>(std::wcslen(numbers.at(i))), &tile,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    EndPaint(window, &ps);
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_PAINT:
        paint(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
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
    windowClass.lpszClassName = L"pelmaro.Floor";
    if (RegisterClassW(&windowClass) == 0)
        return 1;
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"floor", WS_OVERLAPPEDWINDOW, 273,
        170, 138, 154, nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return 1;
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
