/*
 * Holds a form's menu as entries with sub-entries and turns it into the texts the page shows.
 * Adding an entry at either level tells the form, and entries() works the list out afresh from the
 * stored captions on each call. Mnemonics are worked out over the captions of one menu together,
 * separately for the bar and for each submenu. A command event sent to an entry ends in its
 * OnClick.
 */
#include "menu.h"

#include "form.h"
#include "page.h"
#include "text.h"

#include "toolkit/mnemonics.h"

#include <algorithm>

namespace toolkit {

namespace {

/// A marked caption as shown: the marker taken out ("&&" a plain '&'), and where the
/// character it marked now stands.
std::pair<std::u16string, int> withoutMarker(const std::u16string &marked)
{
    std::u16string shown;
    int mnemonic = -1;
    for (std::size_t i = 0; i < marked.size(); ++i) {
        // An '&' at the very end has nothing to mark and stays as text. Only the first marker sets
        // the place: "R&&D &Log" gives "R&D Log" and 4, the index of 'L'.
        if (marked[i] == u'&' && i + 1 < marked.size()) {
            ++i;
            if (marked[i] != u'&' && mnemonic < 0)
                mnemonic = static_cast<int>(shown.size());
        }
        shown.push_back(marked[i]);
    }
    return {shown, mnemonic};
}

std::vector<std::pair<std::u16string, int>> shownCaptions(const std::vector<TMenuItem *> &items)
{
    std::vector<std::u16string> captions;
    captions.reserve(items.size());
    for (const TMenuItem *item : items)
        captions.push_back(item->caption());
    std::vector<std::pair<std::u16string, int>> shown;
    // Relies on one caption coming back for each passed in, in the same order: entries() pairs
    // them with the items by index.
    for (const std::u16string &marked : autoMnemonics(captions))
        shown.push_back(withoutMarker(marked));
    return shown;
}

} // namespace

std::vector<std::u16string> autoMnemonics(const std::vector<std::u16string> &captions)
{
    // Letters, digits and capitals are judged by the page, through the two functions handed over
    // here.
    return toolkit::autoMnemonics(captions, CharacterRules{web::isLetterOrDigit, web::toUpperCase});
}

TMenuItem::TMenuItem(std::string_view caption, TForm *owner)
    : TObject(owner), form_(owner), caption_(web::toUtf16(caption))
{ }

TMenuItem::~TMenuItem() = default;

void TMenuItem::add(TMenuItem *item)
{
    items_.push_back(item);
    form_->menuChanged();
}

void TMenuItem::handle(const web::Event &event)
{
    if (event.kind == web::EventKind::command && OnClick)
        OnClick(this);
}

TMainMenu::TMainMenu(TForm *owner) : TObject(owner), form_(owner) { }

TMainMenu::~TMainMenu() = default;

void TMainMenu::add(TMenuItem *item)
{
    items_.push_back(item);
    form_->menuChanged();
}

std::vector<TMainMenu::ShownEntry> TMainMenu::entries() const
{
    std::vector<ShownEntry> result;
    const auto captions = shownCaptions(items_);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        ShownEntry entry{web::toUtf8(captions[i].first), captions[i].second, {}};
        // The list stops at this second level, and only these sub-entries go out with a target
        // number.
        const auto &sub = items_[i]->items();
        const auto subCaptions = shownCaptions(sub);
        for (std::size_t k = 0; k < sub.size(); ++k)
            entry.items.push_back(
                {web::toUtf8(subCaptions[k].first), subCaptions[k].second, sub[k]->targetId()});
        result.push_back(std::move(entry));
    }
    return result;
}

} // namespace toolkit
