#include "speed_button.h"

#include "classic_style.h"

#include <QPainter>

namespace toolkit {

TSpeedButton::TSpeedButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    resize(defaultWidth, defaultHeight);
}

QSize TSpeedButton::sizeHint() const
{
    return {defaultWidth, defaultHeight};
}

void TSpeedButton::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    const bool pressed = isDown();
    drawBevel(painter, rect(), palette(), pressed, palette().button());
    // A pressed face moves its caption one pixel right and down, as if pushed into the screen.
    const QRect textArea = pressed ? rect().translated(1, 1) : rect();
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(textArea, Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace toolkit
