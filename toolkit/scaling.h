#pragma once

namespace toolkit {

/// The resolution a layout is designed at, in pixels to the logical inch.
inline constexpr int designPixelsPerInch = 96;

/// `value` × `numerator` / `denominator`, rounded half away from zero, as layouts scale.
int mulDiv(int value, int numerator, int denominator);

/// How a layout designed at 96 pixels to the inch, with a font whose text is
/// `designTextHeight` high, is adapted to a screen of `pixelsPerInch`: first the form's font
/// grows with the resolution (fontHeight); then, once the font is made, if its text height is
/// no longer the designed one (controlsScale), the places of the controls and the fonts they
/// set themselves grow with the text height (byTextHeight). Window position and size never
/// scale.
class LayoutScaling {
public:
    LayoutScaling(int pixelsPerInch, int designTextHeight)
        : pixelsPerInch_(pixelsPerInch), designTextHeight_(designTextHeight)
    { }

    /// Whether anything scales at all: only off the designed resolution.
    [[nodiscard]] bool applies() const { return pixelsPerInch_ != designPixelsPerInch; }
    /// The form font's height at this resolution.
    [[nodiscard]] int fontHeight(int designedHeight) const
    {
        return mulDiv(designedHeight, pixelsPerInch_, designPixelsPerInch);
    }
    /// Whether the controls follow the text height the scaled font turned out to have.
    [[nodiscard]] bool controlsScale(int textHeight) const
    {
        return applies() && textHeight != designTextHeight_;
    }
    /// A control's coordinate, or the height of a font of its own, for that text height.
    [[nodiscard]] int byTextHeight(int value, int textHeight) const
    {
        return mulDiv(value, textHeight, designTextHeight_);
    }

private:
    int pixelsPerInch_;
    int designTextHeight_;
};

} // namespace toolkit
