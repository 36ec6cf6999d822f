#pragma once

#include "window.h"

#include "toolkit/scaling.h"

#include <optional>

namespace toolkit {

/// A control at a fixed place in its parent's client area, drawn in the parent's font unless it
/// has one of its own. It tells its parent when its place or size changes, for the parent's
/// scroll range.
class Control : public Window {
public:
    void move(int x, int y);
    void resize(int width, int height);
    [[nodiscard]] int x() const { return bounds().left; }
    [[nodiscard]] int y() const { return bounds().top; }
    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;

    /// The parent's font changed; a control with no font of its own takes it.
    virtual void parentFontChanged(HFONT font);
    /// Remembers the place the layout gives the control, which every scaling starts from.
    void keepDesignedPlace();
    [[nodiscard]] bool hasDesignedPlace() const { return designedPlace_.has_value(); }
    /// Adapts the control to its parent's text height (see LayoutScaling), from its designed
    /// place and font: its place, and a font of its own. A control with no designed place
    /// (made after the layout was scaled) is the program's to place and stays as it is.
    virtual void scale(const LayoutScaling &scaling, int textHeight);

protected:
    explicit Control(Window *parent);

    /// Makes the control as a system control of `systemClass`, at (0, 0) in `size`.
    bool createAs(const wchar_t *systemClass, DWORD style, SIZE size);
    void notifyParent() const;

private:
    Window *parent_;
    std::optional<POINT> designedPlace_;
};

/// What a parent offers the controls made in it.
class ControlParent {
public:
    ControlParent() = default;
    virtual ~ControlParent() = default;
    ControlParent(const ControlParent &) = delete;
    ControlParent &operator=(const ControlParent &) = delete;
    ControlParent(ControlParent &&) = delete;
    ControlParent &operator=(ControlParent &&) = delete;

    [[nodiscard]] virtual HFONT controlFont() const = 0;
    virtual void controlGeometryChanged() = 0;
};

} // namespace toolkit
