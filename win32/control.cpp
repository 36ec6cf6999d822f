#include "control.h"

namespace toolkit {

Control::Control(Window *parent) : Window(parent), parent_(parent) { }

bool Control::createAs(const wchar_t *systemClass, DWORD style, SIZE size)
{
    const HWND parentWindow = parent_ != nullptr ? parent_->handle() : nullptr;
    if (!createControl(
            systemClass, WS_CHILD | WS_VISIBLE | style, parentWindow, RECT{0, 0, size.cx, size.cy}))
        return false;
    if (const auto *parent = dynamic_cast<const ControlParent *>(parent_); parent != nullptr)
        SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(parent->controlFont()), FALSE);
    notifyParent();
    return true;
}

void Control::move(int x, int y)
{
    SetWindowPos(handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    notifyParent();
}

void Control::resize(int width, int height)
{
    SetWindowPos(
        handle(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    notifyParent();
}

int Control::width() const
{
    const RECT place = bounds();
    return place.right - place.left;
}

int Control::height() const
{
    const RECT place = bounds();
    return place.bottom - place.top;
}

void Control::parentFontChanged(HFONT font)
{
    SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void Control::keepDesignedPlace()
{
    designedPlace_ = POINT{x(), y()};
}

void Control::scale(const LayoutScaling &scaling, int textHeight)
{
    if (!designedPlace_)
        return;
    move(scaling.byTextHeight(designedPlace_->x, textHeight),
        scaling.byTextHeight(designedPlace_->y, textHeight));
}

void Control::notifyParent() const
{
    if (auto *parent = dynamic_cast<ControlParent *>(parent_); parent != nullptr)
        parent->controlGeometryChanged();
}

} // namespace toolkit
