// libFuzzer target: any byte string is what a program on the display might publish. It is read
// as XSETTINGS data for the desktop's font, and both that font description and the whole input
// are parsed as font descriptions. Whatever the bytes, the reading must stay within them, and a
// parsed font must have families that are words of the description and a size, if any, that an
// interface font can have.

#include "font_description.h"
#include "xsettings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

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
    if (font->points
        && (!std::isfinite(*font->points) || *font->points < toolkit::smallestPoints
            || *font->points > toolkit::largestPoints))
        std::abort();
    if (font->pixels
        && (*font->pixels < std::floor(toolkit::smallestPixels)
            || *font->pixels > toolkit::largestPixels))
        std::abort();
    if (font->weight && (*font->weight < 100 || *font->weight > 900))
        std::abort();
    if (font->stretch && (*font->stretch < 50 || *font->stretch > 200))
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
