#include "menu.h"

#include "form.h"
#include "journal.h"

#include "toolkit/mnemonics.h"

#include <cctype>

namespace toolkit {

namespace {

// Captions read one byte a character, as the program's own are plain ASCII.
std::u16string wide(const std::string &text)
{
    std::u16string result;
    for (const char c : text)
        result.push_back(static_cast<unsigned char>(c));
    return result;
}

std::string narrow(const std::u16string &text)
{
    std::string result;
    for (const char16_t c : text)
        result.push_back(static_cast<char>(c));
    return result;
}

void markMnemonics(const std::vector<TMenuItem *> &entries)
{
    static constexpr CharacterRules asciiRules{
        [](char16_t c) { return c < 0x80 && std::isalnum(c) != 0; },
        [](char16_t c) { return c < 0x80 ? static_cast<char16_t>(std::toupper(c)) : c; },
    };
    std::vector<std::u16string> captions;
    captions.reserve(entries.size());
    for (const TMenuItem *entry : entries)
        captions.push_back(wide(entry->caption()));
    const std::vector<std::u16string> marked = autoMnemonics(captions, asciiRules);
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i]->setText(narrow(marked[i]));
}

} // namespace

TMenuItem::TMenuItem(std::string_view caption, TForm *owner)
    : TObject(owner), caption_(caption), text_(caption)
{ }

TMenuItem::~TMenuItem()
{
    journal().deletions.push_back("TMenuItem " + caption_);
}

void TMenuItem::add(TMenuItem *item)
{
    entries_.push_back(item);
    markMnemonics(entries_);
}

void TMenuItem::click()
{
    if (OnClick)
        OnClick(this);
}

TMainMenu::TMainMenu(TForm *owner) : TObject(owner) { }

TMainMenu::~TMainMenu()
{
    journal().deletions.emplace_back("TMainMenu");
}

void TMainMenu::add(TMenuItem *item)
{
    entries_.push_back(item);
    markMnemonics(entries_);
}

} // namespace toolkit
