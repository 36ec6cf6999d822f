#include "accessible_control.h"

namespace toolkit {

AccessibleControl::~AccessibleControl() = default;

bool AccessibleControl::createAccessibleAs(const wchar_t *systemClass, DWORD style, SIZE size)
{
    if (!createAs(systemClass, style, size))
        return false;
    accessible_
        = std::make_unique<ControlAccessible>(handle(), static_cast<AccessibleFacts &>(*this));
    return true;
}

LRESULT AccessibleControl::accessibleAnswer(WPARAM wParam, LPARAM lParam)
{
    return accessible_ ? accessible_->answer(wParam, lParam) : 0;
}

} // namespace toolkit
