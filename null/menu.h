#pragma once

#include "object.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

class TForm;

/// A menu entry that keeps its caption and entries, and is chosen by click(). Its text() is
/// the caption with the mnemonic its menu gave it.
class TMenuItem : public TObject {
public:
    TMenuItem(std::string_view caption, TForm *owner);
    ~TMenuItem() override;
    TMenuItem(const TMenuItem &) = delete;
    TMenuItem &operator=(const TMenuItem &) = delete;
    TMenuItem(TMenuItem &&) = delete;
    TMenuItem &operator=(TMenuItem &&) = delete;

    std::function<void(TObject *Sender)> OnClick;

    void add(TMenuItem *item);

    [[nodiscard]] const std::string &caption() const { return caption_; }
    [[nodiscard]] const std::string &text() const { return text_; }
    [[nodiscard]] const std::vector<TMenuItem *> &entries() const { return entries_; }
    /// As the player chooses it.
    void click();

    /// The menu it is in gives it its mnemonic.
    void setText(std::string text) { text_ = std::move(text); }

private:
    std::string caption_;
    std::string text_;
    std::vector<TMenuItem *> entries_;
};

/// A menu bar that keeps its entries.
class TMainMenu : public TObject {
public:
    explicit TMainMenu(TForm *owner);
    ~TMainMenu() override;
    TMainMenu(const TMainMenu &) = delete;
    TMainMenu &operator=(const TMainMenu &) = delete;
    TMainMenu(TMainMenu &&) = delete;
    TMainMenu &operator=(TMainMenu &&) = delete;

    void add(TMenuItem *item);

    [[nodiscard]] const std::vector<TMenuItem *> &entries() const { return entries_; }

private:
    std::vector<TMenuItem *> entries_;
};

} // namespace toolkit
