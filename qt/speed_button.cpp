#include "speed_button.h"

#include "accessibility.h"
#include "classic_style.h"

#include <QApplication>
#include <QPainter>

namespace toolkit {

namespace {

/// Whether `button` may be pressed now: enabled, and not in a window that a modal one blocks.
/// Qt keeps the mouse and the keys from a blocked window, but not assistive technology's
/// actions; a screen reader that presses a button as well as clicking it (Orca does, when its
/// pointer click seems slow to land) must not reach past a message box.
bool takesInput(const QWidget &button)
{
    const QWidget *modal = QApplication::activeModalWidget();
    return button.isEnabled()
        && (!modal || modal == button.window() || modal->isAncestorOf(&button));
}

/// What Qt's own push button tells assistive technology, but for where the button lies: only
/// its part in view, which may be none.
class AccessibleSpeedButton : public AccessibleInView {
public:
    explicit AccessibleSpeedButton(TSpeedButton *button)
        : AccessibleInView(button, QAccessible::Button)
    { }

    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return button()->text();
        return AccessibleInView::text(kind);
    }

    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state = AccessibleInView::state();
        state.pressed = button()->isDown();
        return state;
    }

    [[nodiscard]] QStringList actionNames() const override
    {
        return takesInput(*button()) ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString &action) override
    {
        if (action != pressAction() || !takesInput(*button()))
            return;
        button()->pressForAssistiveTechnology();
    }

private:
    [[nodiscard]] TSpeedButton *button() const { return static_cast<TSpeedButton *>(widget()); }
};

} // namespace

TSpeedButton::TSpeedButton(QWidget *parent) : QAbstractButton(parent)
{
    describeToAssistiveTechnology<TSpeedButton, AccessibleSpeedButton>();
    setFocusPolicy(Qt::NoFocus);
    resize(defaultWidth, defaultHeight);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
    });
    assistedPress_.setSingleShot(true);
    assistedPress_.setInterval(assistedPressDuration);
    connect(&assistedPress_, &QTimer::timeout, this, [this] {
        setDown(false);
        if (takesInput(*this))
            click();
    });
}

void TSpeedButton::pressForAssistiveTechnology()
{
    setDown(true);
    assistedPress_.start();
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
