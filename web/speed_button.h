#pragma once

#include "control.h"
#include "object.h"

#include <functional>
#include <string>
#include <string_view>

namespace toolkit {

/// A small push button for the mouse (and the touch screen) only: a real <button> with the
/// classic raised face, drawn pressed in, its caption a pixel right and down, while the left
/// button is held over it, and clicked on release over it. It never takes the keyboard focus,
/// so the window's keys stay with the menu. Each press is a press of its own, so the second of
/// a double click clicks again. To a screen reader it is a button named by its caption (none
/// when empty); its press there is a click.
class TSpeedButton : public Control {
public:
    static constexpr int defaultWidth = 23;
    static constexpr int defaultHeight = 22;

    explicit TSpeedButton(ScrollingContents *parent);
    ~TSpeedButton() override;
    TSpeedButton(const TSpeedButton &) = delete;
    TSpeedButton &operator=(const TSpeedButton &) = delete;
    TSpeedButton(TSpeedButton &&) = delete;
    TSpeedButton &operator=(TSpeedButton &&) = delete;

    /// A number of the owner's choosing, carried with the button.
    int Tag = 0;
    /// Called with the button on every click.
    std::function<void(TObject *Sender)> OnClick;

    [[nodiscard]] std::string caption() const { return caption_; }
    void setCaption(std::string_view caption);

    [[nodiscard]] bool isDown() const { return down_; }

    void handle(const web::Event &event) override;

private:
    void setDown(bool down);
    void click();

    std::string caption_;
    bool tracking_ = false;
    bool down_ = false;
};

} // namespace toolkit
