#pragma once

#include "accessible.h"
#include "control.h"

#include <memory>

namespace toolkit {

/// A control that a screen reader reads by the facts it gives itself (AccessibleFacts): its
/// accessible object comes with its window and answers WM_GETOBJECT for the client area; when
/// the control goes, a screen reader still holding the object is cut off.
class AccessibleControl : public Control, protected AccessibleFacts {
public:
    ~AccessibleControl() override;
    AccessibleControl(const AccessibleControl &) = delete;
    AccessibleControl &operator=(const AccessibleControl &) = delete;
    AccessibleControl(AccessibleControl &&) = delete;
    AccessibleControl &operator=(AccessibleControl &&) = delete;

protected:
    explicit AccessibleControl(Window *parent) : Control(parent) { }

    /// Makes the control as Control::createAs does, and its accessible object.
    bool createAccessibleAs(const wchar_t *systemClass, DWORD style, SIZE size);
    /// The answer to WM_GETOBJECT, or 0 to leave the message to the window's class.
    LRESULT accessibleAnswer(WPARAM wParam, LPARAM lParam);

private:
    std::unique_ptr<ControlAccessible> accessible_;
};

} // namespace toolkit
