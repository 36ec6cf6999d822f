#pragma once

#include <string>
#include <vector>

namespace toolkit {

/// What the mnemonic rule needs to know of characters, as the platform's text rules say it
/// (one UTF-16 code unit at a time, as menus mark them).
struct CharacterRules {
    bool (*isLetterOrDigit)(char16_t character);
    char16_t (*toUpper)(char16_t character);
};

/// Gives each of a menu's captions a keyboard mnemonic: the first letter or digit that no
/// earlier sibling has taken (case does not matter), marked with '&' before it. A caption that
/// already holds an '&' is left as it stands, and the mnemonic it marks is reserved ("&&" is a
/// literal ampersand and marks nothing). A caption with no free character gets none.
std::vector<std::u16string> autoMnemonics(
    const std::vector<std::u16string> &captions, const CharacterRules &rules);

} // namespace toolkit
