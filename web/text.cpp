/*
 * Converts text between UTF-8 and UTF-16 in one pass, by way of each character's code point.
 */
#include "text.h"

namespace toolkit::web {

std::u16string toUtf16(std::string_view text)
{
    std::u16string result;
    // Enough for any input, as no sequence yields more units than it has bytes: four bytes give at
    // most two.
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 1;
        char32_t code = lead;
        // The lead byte tells the length, tested from the longest down, and the mask keeps its
        // share of the code. For 0xC3 0xA9 the length is 2 and the code 0x03, then (0x03 << 6) |
        // 0x29 = 0xE9.
        if (lead >= 0xF0) {
            length = 4;
            code = lead & 0x07U;
        } else if (lead >= 0xE0) {
            length = 3;
            code = lead & 0x0FU;
        } else if (lead >= 0xC0) {
            length = 2;
            code = lead & 0x1FU;
        }
        if (length > 1 && i + static_cast<std::size_t>(length) <= text.size()) {
            for (int k = 1; k < length; ++k)
                code = (code << 6U)
                    | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3FU);
        } else if (length > 1) {
            code = 0xFFFD; // cut short
            // Takes in all the bytes left, so a single replacement character ends the text.
            length = static_cast<int>(text.size() - i);
        }
        i += static_cast<std::size_t>(length);
        if (code >= 0x10000) {
            // Splits 20 bits into a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D and
            // 0xDE00.
            code -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800U + (code >> 10U)));
            result.push_back(static_cast<char16_t>(0xDC00U + (code & 0x3FFU)));
        } else {
            result.push_back(static_cast<char16_t>(code));
        }
    }
    return result;
}

std::string toUtf8(std::u16string_view text)
{
    std::string result;
    // Only a starting size: the string grows when characters outside ASCII need more bytes.
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] < 0xE000) {
            // Undoes the split, so 0xD83D 0xDE00 is U+1F600 again; the extra step then passes over
            // the second half.
            code = 0x10000 + ((code - 0xD800) << 10U) + (text[i + 1] - 0xDC00U);
            ++i;
        }
        if (code < 0x80) {
            result.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            result.push_back(static_cast<char>(0xC0U | (code >> 6U)));
            result.push_back(static_cast<char>(0x80U | (code & 0x3FU)));
        } else if (code < 0x10000) {
            // Four, six and six bits: U+20AC becomes 0xE2 0x82 0xAC.
            result.push_back(static_cast<char>(0xE0U | (code >> 12U)));
            result.push_back(static_cast<char>(0x80U | ((code >> 6U) & 0x3FU)));
            result.push_back(static_cast<char>(0x80U | (code & 0x3FU)));
        } else {
            result.push_back(static_cast<char>(0xF0U | (code >> 18U)));
            result.push_back(static_cast<char>(0x80U | ((code >> 12U) & 0x3FU)));
            result.push_back(static_cast<char>(0x80U | ((code >> 6U) & 0x3FU)));
            result.push_back(static_cast<char>(0x80U | (code & 0x3FU)));
        }
    }
    return result;
}

} // namespace toolkit::web
