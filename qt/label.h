#pragma once

#include <QLabel>

namespace toolkit {

/// A line of plain text that keeps itself exactly as large as its text in its own font.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    void setFontColor(const QColor &color);

protected:
    void changeEvent(QEvent *event) override;
};

} // namespace toolkit
