#include "menu.h"

#include "commands.h"
#include "text.h"

#include "toolkit/mnemonics.h"

namespace toolkit {

namespace {

bool isLetterOrDigit(char16_t character)
{
    return IsCharAlphaNumericW(static_cast<wchar_t>(character)) != FALSE;
}

char16_t toUpper(char16_t character)
{
    // CharUpperW takes one character in the low word of its pointer argument.
    const auto upper = reinterpret_cast<ULONG_PTR>(
        CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(character))));
    return static_cast<char16_t>(upper & 0xFFFF);
}

/// Gives the entries of `menu` their captions with mnemonics, position by position.
void relabel(HMENU menu, const std::vector<TMenuItem *> &items)
{
    std::vector<std::wstring> captions;
    captions.reserve(items.size());
    for (const TMenuItem *item : items)
        captions.push_back(item->caption());
    std::vector<std::wstring> marked = autoMnemonics(captions);
    for (UINT position = 0; position < marked.size(); ++position) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING;
        info.dwTypeData = marked[position].data();
        SetMenuItemInfoW(menu, position, TRUE, &info);
    }
}

} // namespace

std::vector<std::wstring> autoMnemonics(const std::vector<std::wstring> &captions)
{
    std::vector<std::u16string> shared;
    shared.reserve(captions.size());
    for (const std::wstring &caption : captions)
        shared.emplace_back(caption.begin(), caption.end());
    std::vector<std::wstring> result;
    result.reserve(captions.size());
    for (const std::u16string &caption :
        toolkit::autoMnemonics(shared, CharacterRules{isLetterOrDigit, toUpper}))
        result.emplace_back(caption.begin(), caption.end());
    return result;
}

TMenuItem::TMenuItem(std::string_view caption, TObject *owner)
    : TObject(owner), commands_(CommandTable::of(owner)),
      command_(commands_ != nullptr ? commands_->add(this) : 0), caption_(widen(caption))
{ }

TMenuItem::~TMenuItem()
{
    if (commands_ != nullptr)
        commands_->remove(command_);
    if (submenu_ != nullptr && !submenuAppended_)
        DestroyMenu(submenu_);
}

void TMenuItem::add(TMenuItem *item)
{
    if (submenu_ == nullptr)
        submenu_ = CreatePopupMenu();
    items_.push_back(item);
    item->appendTo(submenu_);
    relabel(submenu_, items_);
}

void TMenuItem::appendTo(HMENU menu)
{
    if (submenu_ != nullptr) {
        submenuAppended_ = AppendMenuW(menu, MF_POPUP | MF_STRING,
                               reinterpret_cast<UINT_PTR>(submenu_), caption_.c_str())
            != FALSE;
        return;
    }
    AppendMenuW(menu, MF_STRING, command_, caption_.c_str());
}

TMainMenu::TMainMenu(TObject *owner) : TObject(owner), menu_(CreateMenu()) { }

TMainMenu::~TMainMenu()
{
    if (window_ != nullptr && IsWindow(window_) != FALSE && GetMenu(window_) == menu_)
        SetMenu(window_, nullptr);
    DestroyMenu(menu_); // and every submenu appended to it
}

void TMainMenu::add(TMenuItem *item)
{
    items_.push_back(item);
    item->appendTo(menu_);
    relabel(menu_, items_);
    if (window_ != nullptr)
        DrawMenuBar(window_);
}

} // namespace toolkit
