#pragma once

#include "events.h"
#include "object.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

class TForm;

/// Menu captions with mnemonics by the shared rule (toolkit::autoMnemonics), letters, digits
/// and case read by the C library's wide-character rules.
std::vector<std::u16string> autoMnemonics(const std::vector<std::u16string> &captions);

/// One menu entry, owned by its form. Its caption carries no mnemonic marker: the menu it is
/// in assigns mnemonics to all entries. An entry with entries of its own opens a submenu.
class TMenuItem : public TObject, public web::EventTarget {
public:
    TMenuItem(std::string_view caption, TForm *owner);
    ~TMenuItem() override;
    TMenuItem(const TMenuItem &) = delete;
    TMenuItem &operator=(const TMenuItem &) = delete;
    TMenuItem(TMenuItem &&) = delete;
    TMenuItem &operator=(TMenuItem &&) = delete;

    /// Called with the entry when it is chosen.
    std::function<void(TObject *Sender)> OnClick;

    [[nodiscard]] const std::u16string &caption() const { return caption_; }
    [[nodiscard]] const std::vector<TMenuItem *> &items() const { return items_; }
    /// Appends `item` to this entry's submenu.
    void add(TMenuItem *item);

    void handle(const web::Event &event) override;

private:
    TForm *form_;
    std::u16string caption_;
    std::vector<TMenuItem *> items_;
};

/// The window's menu bar, with mnemonics assigned as entries are added.
class TMainMenu : public TObject {
public:
    explicit TMainMenu(TForm *owner);
    ~TMainMenu() override;
    TMainMenu(const TMainMenu &) = delete;
    TMainMenu &operator=(const TMainMenu &) = delete;
    TMainMenu(TMainMenu &&) = delete;
    TMainMenu &operator=(TMainMenu &&) = delete;

    void add(TMenuItem *item);

    /// An entry as the page shows it: its caption without the marker, the place of its
    /// mnemonic in it (in UTF-16 code units, as the page counts; -1 for none), its number.
    struct Shown {
        std::string caption;
        int mnemonic = -1;
        int id = 0;
    };
    struct ShownEntry {
        std::string caption;
        int mnemonic = -1;
        std::vector<Shown> items;
    };
    [[nodiscard]] std::vector<ShownEntry> entries() const;

private:
    TForm *form_;
    std::vector<TMenuItem *> items_;
};

} // namespace toolkit
