#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

/// A font as a desktop's font description names it. Any program on the display can publish
/// one, so it is read by standard C++ alone: the reading can be fuzzed without a window system.
struct FontDescription {
    enum class Style { Italic, Oblique };

    /// First choice first, in UTF-8; never empty.
    std::vector<std::string> families;
    /// At most one of the two sizes; neither where the description gives none that an
    /// interface font can have.
    std::optional<double> points;
    std::optional<int> pixels;
    /// Only what the description's style words set: the weight from 100 (thin) to 900
    /// (black) and the stretch in percent of the normal width, as CSS and Qt count them.
    std::optional<int> weight;
    std::optional<Style> style;
    std::optional<int> stretch;
    bool smallCaps = false;
};

/// The sizes an interface font can have. Font dialogs offer 6 to 72 points (Qt's standard
/// sizes, GTK's list); a little room is left below for desktops scaled down. Anything else
/// a program publishes (0, "inf", 5000, 1e12 pixels) would leave the menu bar without a
/// line to draw in, or larger than the window. Pixels are the same sizes at the X server's
/// reference resolution, 96 pixels to the inch (4 pixels to 3 points).
inline constexpr double smallestPoints = 4;
inline constexpr double largestPoints = 72;
inline constexpr double smallestPixels = smallestPoints * 4 / 3;
inline constexpr double largestPixels = largestPoints * 4 / 3;

/// The font `description` names, as GTK's settings write it: families parted by commas, style
/// words, then a size in points or, with "px", in pixels ("Cantarell 11", "Noto Sans,  10",
/// "DejaVu Sans Bold Italic 9", "Sans 14px"). Pixels are rounded to whole ones, as they are
/// drawn. A size outside the interface sizes above once so rounded, or no finite number,
/// counts as no size; the rest of the description still counts. None where it names no
/// family.
std::optional<FontDescription> parseFontDescription(std::string_view description);

} // namespace toolkit
