#pragma once

#include "colors.h"

#include "toolkit/font.h"

#include <QLabel>

#include <string_view>

namespace toolkit {

/// The label of toolkit/controls.h, a QLabel of plain text with no margins.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr);

    using QLabel::setFont;
    void setFont(const Font &font);
    void setCaption(std::string_view caption);
    void setFontColor(const TColor &color);

protected:
    void changeEvent(QEvent *event) override;
};

} // namespace toolkit
