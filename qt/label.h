#pragma once

#include "toolkit/font.h"

#include <QLabel>

namespace toolkit {

/// A line of plain text that keeps itself exactly as large as its text in its own font.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr);

    using QLabel::setFont;
    /// A font of the label's own, in place of the form's.
    void setFont(const Font &font);
    void setCaption(const QString &caption);
    void setFontColor(const QColor &color);

protected:
    void changeEvent(QEvent *event) override;
};

} // namespace toolkit
