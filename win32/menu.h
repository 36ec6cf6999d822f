#pragma once

#include "object.h"

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

class CommandTable;

/// Menu captions with mnemonics by the shared rule (toolkit::autoMnemonics), letters, digits
/// and case read as the Win32 API reads them.
std::vector<std::wstring> autoMnemonics(const std::vector<std::wstring> &captions);

/// A menu entry (toolkit/controls.h), numbered by its form's command table: a Win32 command,
/// or a submenu of its own once it has entries.
class TMenuItem : public TObject {
public:
    TMenuItem(std::string_view caption, TObject *owner);
    ~TMenuItem() override;
    TMenuItem(const TMenuItem &) = delete;
    TMenuItem &operator=(const TMenuItem &) = delete;
    TMenuItem(TMenuItem &&) = delete;
    TMenuItem &operator=(TMenuItem &&) = delete;

    std::function<void(TObject *Sender)> OnClick;

    [[nodiscard]] const std::wstring &caption() const { return caption_; }
    void add(TMenuItem *item);

private:
    friend class TMainMenu;

    /// What a menu appends for this entry: a submenu or a command.
    void appendTo(HMENU menu);

    CommandTable *commands_;
    unsigned command_;
    std::wstring caption_;
    HMENU submenu_ = nullptr;
    bool submenuAppended_ = false; // then the menu it is in destroys it
    std::vector<TMenuItem *> items_;
};

/// The menu bar (toolkit/controls.h): a Win32 menu that its form's window shows.
class TMainMenu : public TObject {
public:
    explicit TMainMenu(TObject *owner);
    ~TMainMenu() override;
    TMainMenu(const TMainMenu &) = delete;
    TMainMenu &operator=(const TMainMenu &) = delete;
    TMainMenu(TMainMenu &&) = delete;
    TMainMenu &operator=(TMainMenu &&) = delete;

    void add(TMenuItem *item);

    [[nodiscard]] HMENU handle() const { return menu_; }
    /// The window that shows this menu bar: redrawn when an entry changes.
    void attachTo(HWND window) { window_ = window; }

private:
    HMENU menu_;
    HWND window_ = nullptr;
    std::vector<TMenuItem *> items_;
};

} // namespace toolkit
