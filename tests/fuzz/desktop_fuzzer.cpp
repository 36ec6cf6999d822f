// libFuzzer target: any byte string is what a program on the display might publish. It is read
// as XSETTINGS data for the desktop's font, and both that font description and the whole input
// are parsed as font descriptions. Whatever the bytes, the reading must stay within them, and a
// parsed font must have families that are words of the description and a size, if any, that an
// interface font can have.

#include "font_description.h"
#include "xsettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// The interface sizes, as a player reads them: 4 to 72 points; 5 1/3 to 96 pixels, drawn in
// whole pixels, so 6 to 96 of them. Written out here rather than taken from the parser, so
// that a wrong bound there is caught, not copied.
constexpr double fewestPoints = 4;
constexpr double mostPoints = 72;
constexpr int fewestPixels = 6;
constexpr int mostPixels = 96;

/// Whether `value` is within [low, high]; not a number is within no range.
bool within(double value, double low, double high)
{
    return value >= low && value <= high;
}

void check(std::string_view description)
{
    const std::optional<toolkit::FontDescription> font = toolkit::parseFontDescription(description);
    if (!font)
        return;
    if (font->families.empty() || (font->points && font->pixels))
        std::abort();
    for (const std::string &family : font->families) {
        if (family.empty() || family.front() == ' ' || family.back() == ' '
            || family.find(',') != std::string::npos
            || description.find(family) == std::string_view::npos)
            std::abort();
    }
    if (font->points && !within(*font->points, fewestPoints, mostPoints))
        std::abort();
    if (font->pixels && !within(*font->pixels, fewestPixels, mostPixels))
        std::abort();
    if (font->weight && !within(*font->weight, 100, 900))
        std::abort();
    if (font->stretch && !within(*font->stretch, 50, 200))
        std::abort();
    // A size is only ever read from digits ("inf" and "nan" are none): a description without
    // a digit has no size.
    const bool numeral = description.find_first_of("0123456789") != std::string_view::npos;
    if ((font->points || font->pixels) && !numeral)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    if (const std::optional<std::string> name = toolkit::xsettingsString(input, "Gtk/FontName")) {
        // A string setting is a run of the data's own bytes.
        if (input.find(*name) == std::string_view::npos)
            std::abort();
        check(*name);
    }
    check(input);
    return 0;
}
