#include "speed_button.h"

#include "handles.h"
#include "text.h"

#include <windowsx.h>

namespace toolkit {

namespace {

bool isOver(HWND window, LPARAM point)
{
    RECT client{};
    GetClientRect(window, &client);
    return PtInRect(&client, POINT{GET_X_LPARAM(point), GET_Y_LPARAM(point)}) != FALSE;
}

/// Whether the button's window takes input now: not while a modal box blocks it.
bool takesInput(HWND window)
{
    return IsWindowEnabled(window) != FALSE
        && IsWindowEnabled(GetAncestor(window, GA_ROOT)) != FALSE;
}

} // namespace

TSpeedButton::TSpeedButton(Window *parent) : AccessibleControl(parent)
{
    // No WS_TABSTOP: the dialog manager's keys never reach it either.
    createAccessibleAs(L"Button", BS_PUSHBUTTON, SIZE{defaultWidth, defaultHeight});
}

std::string TSpeedButton::caption() const
{
    return narrow(windowText(handle()));
}

void TSpeedButton::setCaption(std::string_view caption)
{
    SetWindowTextW(handle(), widen(caption).c_str());
}

LRESULT TSpeedButton::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // paint() fills the whole face
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam) != 0)
            InvalidateRect(handle(), nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_SETTEXT: {
        // The button class would draw its own face at once; the text is all that is kept.
        const LRESULT result = DefWindowProcW(handle(), message, wParam, lParam);
        InvalidateRect(handle(), nullptr, FALSE);
        return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: // the class has CS_DBLCLKS: a second press is a press
        press();
        return 0;
    case WM_MOUSEMOVE:
        track(lParam);
        return 0;
    case WM_LBUTTONUP:
        release(lParam);
        return 0;
    case WM_CAPTURECHANGED:
        cancelPress();
        return 0;
    case WM_SETFOCUS:
        // Given the focus by someone else after all: back to the window it belongs to.
        SetFocus(GetAncestor(handle(), GA_ROOT));
        return 0;
    case BM_CLICK:
        if (takesInput(handle()))
            click();
        return 0;
    case WM_GETOBJECT:
        if (const LRESULT answer = accessibleAnswer(wParam, lParam); answer != 0)
            return answer;
        return DefWindowProcW(handle(), message, wParam, lParam);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_NCDESTROY:
        return defaultHandling(message, wParam, lParam);
    default:
        // Never the button class: it takes the focus, tracks its own state and paints itself
        // on keys, focus and state changes.
        return DefWindowProcW(handle(), message, wParam, lParam);
    }
}

void TSpeedButton::paint()
{
    PAINTSTRUCT paintStruct{};
    const HDC dc = BeginPaint(handle(), &paintStruct);
    RECT face{};
    GetClientRect(handle(), &face);
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &face, down_ ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    if (down_)
        OffsetRect(&face, 1, 1);
    const std::wstring text = windowText(handle());
    {
        const Selection font(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        // The window font's colour, as the tiles take the window's font: not the system's
        // colour for text on buttons.
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &face,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    EndPaint(handle(), &paintStruct);
}

void TSpeedButton::press()
{
    tracking_ = true;
    SetCapture(handle());
    setDown(true);
}

void TSpeedButton::track(LPARAM point)
{
    if (tracking_)
        setDown(isOver(handle(), point));
}

void TSpeedButton::release(LPARAM point)
{
    if (!tracking_)
        return;
    const bool over = isOver(handle(), point);
    tracking_ = false; // before ReleaseCapture, whose WM_CAPTURECHANGED is then no cancel
    ReleaseCapture();
    setDown(false);
    if (over)
        click();
}

void TSpeedButton::cancelPress()
{
    if (!tracking_)
        return;
    tracking_ = false;
    setDown(false);
}

void TSpeedButton::setDown(bool down)
{
    if (down_ == down)
        return;
    down_ = down;
    InvalidateRect(handle(), nullptr, FALSE);
    UpdateWindow(handle());
}

void TSpeedButton::click()
{
    if (OnClick)
        OnClick(this);
}

long TSpeedButton::accessibleRole() const
{
    return ROLE_SYSTEM_PUSHBUTTON;
}

std::optional<std::wstring> TSpeedButton::accessibleName() const
{
    std::wstring text = windowText(handle());
    if (text.empty())
        return {};
    return text;
}

std::optional<std::wstring> TSpeedButton::defaultAction() const
{
    return L"Press";
}

void TSpeedButton::doDefaultAction()
{
    // Posted, so that the screen reader's call returns before the click, which may open a box.
    PostMessageW(handle(), BM_CLICK, 0, 0);
}

} // namespace toolkit
