#include "mnemonics.h"

#include <set>

namespace toolkit {

namespace {

/// The character after a single '&' in `caption`, or none (0).
char16_t markedMnemonic(const std::u16string &caption)
{
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1];
        ++i; // "&&" is a literal ampersand
    }
    return 0;
}

} // namespace

std::vector<std::u16string> autoMnemonics(
    const std::vector<std::u16string> &captions, const CharacterRules &rules)
{
    std::set<char16_t> taken;
    for (const std::u16string &caption : captions) {
        if (const char16_t own = markedMnemonic(caption); own != 0)
            taken.insert(rules.toUpper(own));
    }
    std::vector<std::u16string> result;
    result.reserve(captions.size());
    for (const std::u16string &caption : captions) {
        std::u16string marked = caption;
        if (caption.find(u'&') == std::u16string::npos) {
            for (std::size_t i = 0; i < caption.size(); ++i) {
                const char16_t c = caption[i];
                if (rules.isLetterOrDigit(c) && !taken.contains(rules.toUpper(c))) {
                    taken.insert(rules.toUpper(c));
                    marked.insert(i, 1, u'&');
                    break;
                }
            }
        }
        result.push_back(std::move(marked));
    }
    return result;
}

} // namespace toolkit
