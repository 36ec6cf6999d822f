#pragma once

#include "accessible_control.h"
#include "object.h"

#include <functional>
#include <string>
#include <string_view>

namespace toolkit {

/// The tile (toolkit/controls.h says what it does). The window is a system button, so that the
/// platform knows it for one, but every message that draws it or reads the mouse and keys is
/// handled here. To a screen reader it is a push button named by its caption (none when empty),
/// pressed by its default action.
class TSpeedButton : public AccessibleControl {
public:
    static constexpr int defaultWidth = 23;
    static constexpr int defaultHeight = 22;

    explicit TSpeedButton(Window *parent);
    ~TSpeedButton() override = default;
    TSpeedButton(const TSpeedButton &) = delete;
    TSpeedButton &operator=(const TSpeedButton &) = delete;
    TSpeedButton(TSpeedButton &&) = delete;
    TSpeedButton &operator=(TSpeedButton &&) = delete;

    int Tag = 0;
    std::function<void(TObject *Sender)> OnClick;

    [[nodiscard]] std::string caption() const;
    void setCaption(std::string_view caption);

    /// Whether it is drawn pressed in now.
    [[nodiscard]] bool isDown() const { return down_; }

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paint();
    void press();
    void track(LPARAM point);
    void release(LPARAM point);
    void cancelPress();
    void setDown(bool down);
    void click();

    [[nodiscard]] long accessibleRole() const override;
    [[nodiscard]] std::optional<std::wstring> accessibleName() const override;
    [[nodiscard]] std::optional<std::wstring> defaultAction() const override;
    void doDefaultAction() override;

    HFONT font_ = nullptr; // the parent's: not ours to delete
    bool tracking_ = false;
    bool down_ = false;
};

} // namespace toolkit
