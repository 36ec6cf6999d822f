#pragma once

#include "handles.h"

#include <oleacc.h>
#include <windows.h>

#include <optional>
#include <string>

namespace toolkit {

/// What a control tells a screen reader about itself, where the system's own reading of its
/// window class says less (or, under Wine, something else): its role, its name and the action
/// it takes when asked.
class AccessibleFacts {
public:
    AccessibleFacts() = default;
    virtual ~AccessibleFacts() = default;
    AccessibleFacts(const AccessibleFacts &) = delete;
    AccessibleFacts &operator=(const AccessibleFacts &) = delete;
    AccessibleFacts(AccessibleFacts &&) = delete;
    AccessibleFacts &operator=(AccessibleFacts &&) = delete;

    [[nodiscard]] virtual long accessibleRole() const = 0;
    /// None for a control without a name (an empty caption).
    [[nodiscard]] virtual std::optional<std::wstring> accessibleName() const = 0;
    /// None for a control that takes no action.
    [[nodiscard]] virtual std::optional<std::wstring> defaultAction() const { return {}; }
    virtual void doDefaultAction() { }
};

/// The accessible object of one control's client area: the system's standard object for its
/// window (place, state, navigation, hit testing), with role, name and default action from the
/// control. It answers WM_GETOBJECT for OBJID_CLIENT; when the control goes it is cut off, and a
/// screen reader still holding it gets "not connected".
class ControlAccessible {
public:
    ControlAccessible(HWND window, AccessibleFacts &facts);
    ~ControlAccessible();
    ControlAccessible(const ControlAccessible &) = delete;
    ControlAccessible &operator=(const ControlAccessible &) = delete;
    ControlAccessible(ControlAccessible &&) = delete;
    ControlAccessible &operator=(ControlAccessible &&) = delete;

    /// The answer to WM_GETOBJECT, or 0 to leave the message to the window's class.
    LRESULT answer(WPARAM wParam, LPARAM lParam);

private:
    HWND window_;
    AccessibleFacts &facts_;
    ComPtr<IAccessible> object_;
};

} // namespace toolkit
