#pragma once

#include "accessible_control.h"
#include "colors.h"
#include "handles.h"

#include "toolkit/font.h"

#include <string_view>

namespace toolkit {

/// The label (toolkit/controls.h): a system static control, which a screen reader reads as
/// static text.
class TLabel : public AccessibleControl {
public:
    explicit TLabel(Window *parent);
    ~TLabel() override;
    TLabel(const TLabel &) = delete;
    TLabel &operator=(const TLabel &) = delete;
    TLabel(TLabel &&) = delete;
    TLabel &operator=(TLabel &&) = delete;

    void setFont(const Font &font);
    void setFontColor(TColor color);
    void setCaption(std::string_view caption);

    void parentFontChanged(HFONT font) override;
    void scale(const LayoutScaling &scaling, int textHeight) override;

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void useFont(const Font &font);
    void fitText();

    [[nodiscard]] long accessibleRole() const override;
    [[nodiscard]] std::optional<std::wstring> accessibleName() const override;

    Font designedFont_;
    UniqueFont ownFont_;
    TColor color_ = RGB(0, 0, 0);
};

} // namespace toolkit
