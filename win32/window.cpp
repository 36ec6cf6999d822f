#include "window.h"

namespace toolkit {

namespace {

HINSTANCE programInstance()
{
    return GetModuleHandleW(nullptr);
}

Window *objectOf(HWND window)
{
    return reinterpret_cast<Window *>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

} // namespace

Window::~Window()
{
    destroyWindow();
}

void Window::destroyWindow()
{
    if (handle_ != nullptr)
        DestroyWindow(handle_); // WM_NCDESTROY clears handle_
}

RECT Window::bounds() const
{
    RECT place{};
    GetWindowRect(handle_, &place);
    if (const HWND parent = GetParent(handle_);
        parent != nullptr && (GetWindowLongPtrW(handle_, GWL_STYLE) & WS_CHILD) != 0)
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT *>(&place), 2);
    return place;
}

bool Window::registerClass(const wchar_t *name, UINT style, HBRUSH background)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = style;
    windowClass.lpfnWndProc = ownClassProcedure;
    windowClass.hInstance = programInstance();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool Window::create(const wchar_t *className, DWORD exStyle, DWORD style, HWND parent, RECT place)
{
    return CreateWindowExW(exStyle, className, L"", style, place.left, place.top,
               place.right - place.left, place.bottom - place.top, parent, nullptr,
               programInstance(), this)
        != nullptr;
}

bool Window::createControl(const wchar_t *systemClass, DWORD style, HWND parent, RECT place)
{
    handle_ = CreateWindowExW(0, systemClass, L"", style, place.left, place.top,
        place.right - place.left, place.bottom - place.top, parent, nullptr, programInstance(),
        nullptr);
    if (handle_ == nullptr)
        return false;
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    controlClassProcedure_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::controlProcedure)));
    return true;
}

LRESULT Window::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return defaultHandling(message, wParam, lParam);
}

LRESULT Window::defaultHandling(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (controlClassProcedure_ != nullptr)
        return CallWindowProcW(controlClassProcedure_, handle_, message, wParam, lParam);
    return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT Window::dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_NCDESTROY)
        return handleMessage(message, wParam, lParam);
    // The window's last message: after it the object has no window, and the window no object.
    const LRESULT result = defaultHandling(message, wParam, lParam);
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    if (controlClassProcedure_ != nullptr)
        SetWindowLongPtrW(
            handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(controlClassProcedure_));
    handle_ = nullptr;
    return result;
}

LRESULT CALLBACK Window::ownClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *object
            = static_cast<Window *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        object->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    }
    if (Window *object = objectOf(window); object != nullptr)
        return object->dispatch(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK Window::controlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A control always has its object here: the procedure is put back at WM_NCDESTROY.
    return objectOf(window)->dispatch(message, wParam, lParam);
}

} // namespace toolkit
