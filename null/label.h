#pragma once

#include "colors.h"
#include "control.h"

#include "toolkit/font.h"

#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

/// A label that keeps its caption, font and colour. It measures no text, so it has no size.
class TLabel : public Control {
public:
    explicit TLabel(TForm *parent) : Control(parent, 0, 0) { }
    ~TLabel() override;
    TLabel(const TLabel &) = delete;
    TLabel &operator=(const TLabel &) = delete;
    TLabel(TLabel &&) = delete;
    TLabel &operator=(TLabel &&) = delete;

    void setFont(const Font &font) { font_ = font; }
    void setFontColor(TColor color) { color_ = color; }
    void setCaption(std::string_view caption) { caption_ = caption; }

    /// Its own font, if it was given one.
    [[nodiscard]] const std::optional<Font> &font() const { return font_; }
    [[nodiscard]] TColor fontColor() const { return color_; }
    [[nodiscard]] const std::string &caption() const { return caption_; }

private:
    std::optional<Font> font_;
    TColor color_;
    std::string caption_;
};

} // namespace toolkit
