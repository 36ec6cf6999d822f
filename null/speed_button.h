#pragma once

#include "control.h"
#include "object.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

/// A speed button that keeps every caption it is given, and is clicked by click().
class TSpeedButton : public Control {
public:
    static constexpr int defaultWidth = 23;
    static constexpr int defaultHeight = 22;

    explicit TSpeedButton(TForm *parent) : Control(parent, defaultWidth, defaultHeight) { }
    ~TSpeedButton() override;
    TSpeedButton(const TSpeedButton &) = delete;
    TSpeedButton &operator=(const TSpeedButton &) = delete;
    TSpeedButton(TSpeedButton &&) = delete;
    TSpeedButton &operator=(TSpeedButton &&) = delete;

    int Tag = 0;
    std::function<void(TObject *Sender)> OnClick;

    [[nodiscard]] std::string caption() const;
    void setCaption(std::string_view caption) { captions_.emplace_back(caption); }
    /// Every caption it was given, the first first.
    [[nodiscard]] const std::vector<std::string> &captions() const { return captions_; }

    /// As the player clicks it.
    void click();

private:
    std::vector<std::string> captions_;
};

} // namespace toolkit
