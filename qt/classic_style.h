#pragma once

#include <QProxyStyle>

namespace toolkit {

/// The classic bevel of a button, two lines deep: light above and left, dark below and right
/// (the other way round when `sunken`), `fill` inside. Drawn in whole pixels of the screen, so
/// that at a fractional scale (1.25, 1.5) every line is whole and controls side by side meet
/// without a gap or an overlap, as they do at 1.
void drawBevel(
    QPainter &painter, const QRect &rect, const QPalette &palette, bool sunken, const QBrush &fill);

/// Qt's "Windows" style, with the lines it draws of one pixel (button bevels, the line under a
/// window's menu bar) put on whole pixels of the screen at every scale, and the icons of
/// buttons that may never be shown read only once they are drawn.
class ClassicStyle : public QProxyStyle {
    Q_OBJECT

public:
    ClassicStyle();

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override;
    [[nodiscard]] QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;
};

/// Gives every window of the application the classic look: this style, the classic colours,
/// and menu bars inside their windows. Called once the application object is made.
void applyClassicLook();

} // namespace toolkit
