#pragma once

#include "colors.h"
#include "control.h"

#include "toolkit/font.h"

#include <string>
#include <string_view>

namespace toolkit {

/// A line of plain text ('&' shown as it is) that keeps itself exactly as large as its text in
/// its font, drawn in its own colour on the form's face: text a screen reader reads.
class TLabel : public Control {
public:
    explicit TLabel(ScrollingContents *parent);
    ~TLabel() override;
    TLabel(const TLabel &) = delete;
    TLabel &operator=(const TLabel &) = delete;
    TLabel(TLabel &&) = delete;
    TLabel &operator=(TLabel &&) = delete;

    /// A font of the label's own, in place of the form's.
    void setFont(const Font &font);
    void setFontColor(TColor color);
    void setCaption(std::string_view caption);

private:
    void fitText();
};

} // namespace toolkit
