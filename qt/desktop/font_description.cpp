#include "font_description.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace toolkit {

namespace {

/// A word of a font description that sets part of the font's style, and what it sets.
struct StyleWord {
    std::string_view word;
    void (*apply)(FontDescription &);
};

template <int value>
void weight(FontDescription &font)
{
    font.weight = value;
}

template <int value>
void stretch(FontDescription &font)
{
    font.stretch = value;
}

void keep(FontDescription & /*font*/) { }

void smallCaps(FontDescription &font)
{
    font.smallCaps = true;
}

// The style words GTK's font descriptions use. Words that only turn text (gravity), or that
// ask for capitals Qt cannot draw, are known, so that they are not taken for part of a
// family's name, and change nothing here.
const std::array styleWords{
    StyleWord{"Normal", keep},
    StyleWord{"Roman", keep},
    StyleWord{
        "Oblique", [](FontDescription &font) { font.style = FontDescription::Style::Oblique; }},
    StyleWord{"Italic", [](FontDescription &font) { font.style = FontDescription::Style::Italic; }},
    StyleWord{"Small-Caps", smallCaps},
    StyleWord{"All-Small-Caps", smallCaps},
    StyleWord{"Petite-Caps", keep},
    StyleWord{"All-Petite-Caps", keep},
    StyleWord{"Unicase", keep},
    StyleWord{"Title-Caps", keep},
    StyleWord{"Thin", weight<100>},
    StyleWord{"Ultra-Light", weight<200>},
    StyleWord{"Extra-Light", weight<200>},
    StyleWord{"Light", weight<300>},
    StyleWord{"Semi-Light", weight<300>},
    StyleWord{"Demi-Light", weight<300>},
    StyleWord{"Book", weight<400>},
    StyleWord{"Regular", weight<400>},
    StyleWord{"Medium", weight<500>},
    StyleWord{"Semi-Bold", weight<600>},
    StyleWord{"Demi-Bold", weight<600>},
    StyleWord{"Bold", weight<700>},
    StyleWord{"Ultra-Bold", weight<800>},
    StyleWord{"Extra-Bold", weight<800>},
    StyleWord{"Heavy", weight<900>},
    StyleWord{"Black", weight<900>},
    StyleWord{"Ultra-Heavy", weight<900>},
    StyleWord{"Ultra-Black", weight<900>},
    StyleWord{"Extra-Black", weight<900>},
    StyleWord{"Ultra-Condensed", stretch<50>},
    StyleWord{"Extra-Condensed", stretch<62>},
    StyleWord{"Condensed", stretch<75>},
    StyleWord{"Semi-Condensed", stretch<87>},
    StyleWord{"Semi-Expanded", stretch<112>},
    StyleWord{"Expanded", stretch<125>},
    StyleWord{"Extra-Expanded", stretch<150>},
    StyleWord{"Ultra-Expanded", stretch<200>},
    StyleWord{"Not-Rotated", keep},
    StyleWord{"South", keep},
    StyleWord{"Upside-Down", keep},
    StyleWord{"North", keep},
    StyleWord{"Rotated-Left", keep},
    StyleWord{"East", keep},
    StyleWord{"Rotated-Right", keep},
    StyleWord{"West", keep},
};

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Whether two words are the same but for the case of their ASCII letters.
bool sameWord(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return lower(x) == lower(y); });
}

const StyleWord *styleWord(std::string_view word)
{
    const auto *found = std::ranges::find_if(
        styleWords, [word](const StyleWord &style) { return sameWord(word, style.word); });
    return found == styleWords.end() ? nullptr : found;
}

/// The words of `text` parted by spaces, each a view into it.
std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> found;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at)
            found.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return found;
}

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

/// A size word: a number, in pixels when it ends in "px", or none where the word is none.
struct Size {
    double value;
    bool pixels;
};

std::optional<Size> sizeWord(std::string_view word)
{
    const std::string_view unit = "px";
    const bool pixels = word.size() > unit.size() && sameWord(word.substr(word.size() - 2), unit);
    if (pixels)
        word.remove_suffix(unit.size());
    if (word.starts_with('+') && !word.starts_with("+-"))
        word.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return Size{value, pixels};
}

} // namespace

std::optional<FontDescription> parseFontDescription(std::string_view description)
{
    std::vector<std::string_view> rest = words(description);
    FontDescription font;
    // Variations ("@wght=300") come last; Qt takes none from a description.
    while (!rest.empty() && rest.back().starts_with('@'))
        rest.pop_back();
    if (!rest.empty()) {
        if (const std::optional<Size> size = sizeWord(rest.back())) {
            // A size no interface font can have is dropped, not taken for a family's name.
            if (!size->pixels && size->value >= smallestPoints && size->value <= largestPoints)
                font.points = size->value;
            // Pixels are drawn whole: it is the whole size that must be an interface size
            // (5.4 pixels would be drawn at 5). Not a number is within no range.
            if (size->pixels) {
                const double whole = std::round(size->value);
                if (whole >= smallestPixels && whole <= largestPixels)
                    font.pixels = static_cast<int>(whole);
            }
            rest.pop_back();
        }
    }
    while (!rest.empty()) {
        const StyleWord *style = styleWord(rest.back());
        if (!style)
            break;
        style->apply(font);
        rest.pop_back();
    }
    if (rest.empty())
        return std::nullopt;
    // The rest is the families, first choice first, parted by commas.
    const auto offset = [description](std::string_view word) {
        return static_cast<std::size_t>(word.data() - description.data());
    };
    const std::string_view families = description.substr(
        offset(rest.front()), offset(rest.back()) + rest.back().size() - offset(rest.front()));
    for (std::size_t at = 0; at <= families.size();) {
        const std::size_t end = std::min(families.find(',', at), families.size());
        if (const std::string_view family = trimmed(families.substr(at, end - at)); !family.empty())
            font.families.emplace_back(family);
        at = end + 1;
    }
    if (font.families.empty())
        return std::nullopt;
    return font;
}

} // namespace toolkit
