#include "label.h"

#include <QEvent>

namespace toolkit {

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    // Captions are shown as they stand: no rich text, no links, nothing to select.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setContentsMargins(0, 0, 0, 0);
    setMargin(0);
}

void TLabel::setCaption(const QString &caption)
{
    setText(caption);
    adjustSize();
}

void TLabel::setFontColor(const QColor &color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    setPalette(colors);
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}

} // namespace toolkit
