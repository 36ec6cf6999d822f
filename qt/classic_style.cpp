#include "classic_style.h"

#include "colors.h"
#include "icon_when_needed.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace toolkit {

namespace {

/// Paints in whole pixels of the screen for as long as it lives.
///
/// At a fractional scale a control's edges fall between screen pixels. Qt clips each control
/// to the pixels between its corners rounded to the nearest pixel, so neighbours share their
/// edges exactly; a line of one pixel drawn in the control's own coordinates lands on either
/// side of such an edge, and is cut off or doubled. Here rectangles are mapped the way Qt
/// rounds its clips, and lines are a whole number of screen pixels thick.
class ScreenPixels {
public:
    explicit ScreenPixels(QPainter &painter)
        : painter_(painter), toScreen_(painter.deviceTransform()),
          line_(std::max(1, qRound(toScreen_.m22())))
    {
        painter_.save();
        painter_.resetTransform();
        painter_.setWorldTransform(painter_.deviceTransform().inverted());
    }
    ~ScreenPixels() { painter_.restore(); }
    ScreenPixels(const ScreenPixels &) = delete;
    ScreenPixels &operator=(const ScreenPixels &) = delete;

    /// `rect`, given in the painter's coordinates, in pixels of the screen.
    [[nodiscard]] QRect map(const QRect &rect) const
    {
        const QPoint topLeft = toScreen_.map(QPointF(rect.topLeft())).toPoint();
        const QPoint end
            = toScreen_.map(QPointF(rect.x() + rect.width(), rect.y() + rect.height())).toPoint();
        return {topLeft, end - QPoint(1, 1)};
    }

    /// How many screen pixels a line of one pixel is thick.
    [[nodiscard]] int line() const { return line_; }

    void fill(const QRect &screenRect, const QBrush &brush)
    {
        painter_.fillRect(screenRect, brush);
    }

private:
    QPainter &painter_;
    QTransform toScreen_;
    int line_;
};

/// Two lines along the top and left edges of `r` in `topLeft`, along the bottom and right in
/// `bottomRight`, each `t` pixels thick; the bottom-right lines take the corners they share.
void drawShade(
    ScreenPixels &screen, const QRect &r, int t, const QColor &topLeft, const QColor &bottomRight)
{
    screen.fill(QRect(r.x(), r.bottom() - t + 1, r.width(), t), bottomRight);
    screen.fill(QRect(r.right() - t + 1, r.y(), t, r.height()), bottomRight);
    screen.fill(QRect(r.x(), r.y(), r.width() - t, t), topLeft);
    screen.fill(QRect(r.x(), r.y(), t, r.height() - t), topLeft);
}

/// The scroll bars' buttons and slider are bevelled with light and face exchanged.
QPalette scrollBarBevelColours(const QPalette &palette)
{
    QPalette exchanged(palette);
    exchanged.setColor(QPalette::Button, palette.light().color());
    exchanged.setColor(QPalette::Light, palette.button().color());
    return exchanged;
}

} // namespace

void drawBevel(
    QPainter &painter, const QRect &rect, const QPalette &palette, bool sunken, const QBrush &fill)
{
    ScreenPixels screen(painter);
    const QRect outer = screen.map(rect);
    const int t = screen.line();
    const QColor light = palette.light().color();
    const QColor face = palette.button().color();
    const QColor dark = palette.dark().color();
    const QColor shadow = palette.shadow().color();
    drawShade(screen, outer, t, sunken ? shadow : light, sunken ? light : shadow);
    if (outer.width() <= 4 * t || outer.height() <= 4 * t)
        return;
    const QRect inner = outer.adjusted(t, t, -t, -t);
    drawShade(screen, inner, t, sunken ? dark : face, sunken ? face : dark);
    screen.fill(inner.adjusted(t, t, -t, -t), fill);
}

ClassicStyle::ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) { }

QIcon ClassicStyle::standardIcon(
    StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    // Every menu bar makes a button for the entries that do not fit, and gives it its icon
    // at once. Reading Qt's icon has Qt ask every image-format plugin installed what the file
    // holds, which loads them all with their libraries at start-up, for a button a window
    // whose menu fits never shows.
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
        // A copy of the icon may outlive this style and the widget it was asked for: the maker
        // holds both weakly, and makes no icon once the style is gone.
        const QPointer<const QStyle> base = baseStyle();
        const QPointer<const QWidget> asker = widget;
        return iconWhenNeeded([base, icon, asker] {
            return base ? base->standardIcon(icon, nullptr, asker.data()) : QIcon();
        });
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

void ClassicStyle::drawControl(ControlElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    switch (element) {
    case CE_MenuBarEmptyArea:
        // A window's menu bar is parted from its contents by a line along its bottom.
        if (widget && widget->parentWidget() && widget->parentWidget()->isWindow()) {
            painter->fillRect(option->rect, option->palette.button());
            const QRect &bar = option->rect;
            ScreenPixels screen(*painter);
            screen.fill(
                screen.map(QRect(bar.x(), bar.bottom(), bar.width(), 1)), option->palette.dark());
            return;
        }
        break;
    case CE_ScrollBarSubLine:
    case CE_ScrollBarAddLine: {
        if (option->state & State_Sunken) {
            ScreenPixels screen(*painter);
            const QRect button = screen.map(option->rect);
            screen.fill(button, option->palette.dark());
            const int t = screen.line();
            screen.fill(button.adjusted(t, t, -t, -t), option->palette.button());
        } else {
            drawBevel(*painter, option->rect, scrollBarBevelColours(option->palette), false,
                option->palette.button());
        }
        const bool horizontal = option->state & State_Horizontal;
        const bool add = element == CE_ScrollBarAddLine;
        const bool leftToRight = option->direction == Qt::LeftToRight;
        PrimitiveElement arrow = add ? PE_IndicatorArrowDown : PE_IndicatorArrowUp;
        if (horizontal)
            arrow = add == leftToRight ? PE_IndicatorArrowRight : PE_IndicatorArrowLeft;
        QStyleOption arrowOption(*option);
        arrowOption.rect = option->rect.adjusted(4, 4, -4, -4);
        proxy()->drawPrimitive(arrow, &arrowOption, painter, widget);
        return;
    }
    case CE_ScrollBarSlider:
        if (option->state & State_Enabled) {
            drawBevel(*painter, option->rect, scrollBarBevelColours(option->palette), false,
                option->palette.button());
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void applyClassicLook()
{
    // The menu bar belongs in the window, never in a desktop's global menu; asking for that
    // also spares a D-Bus connection at start-up.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // QApplication takes the style over and deletes it with itself, which the analyser
    // cannot see.
    // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
    QApplication::setStyle(new ClassicStyle);
    QApplication::setPalette(classicPalette());
    // NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)
}

} // namespace toolkit
