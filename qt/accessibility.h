#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRect>
#include <QString>

class QWidget;

namespace toolkit {

/// Has assistive technology see every `Control` through an `Interface` made from it, in place
/// of the interface Qt would give its base class. Called by each control's constructor; the
/// factory is installed once, however many controls are made.
template <typename Control, typename Interface>
void describeToAssistiveTechnology()
{
    static const bool installed = [] {
        // Qt asks the factories by the object's class and then by each of its base classes in
        // turn: matching the class by name leaves a subclass to a factory installed for it.
        QAccessible::installFactory(
            [](const QString &className, QObject *object) -> QAccessibleInterface * {
                if (className != QLatin1String(Control::staticMetaObject.className()))
                    return nullptr;
                auto *control = qobject_cast<Control *>(object);
                return control ? new Interface(control) : nullptr;
            });
        return true;
    }();
    Q_UNUSED(installed);
}

/// Where `widget` can be seen on the screen: its rectangle cut by each of its ancestors up to
/// its window, so a control in scrolled contents gives only its part in view. Empty when it is
/// wholly out of view.
[[nodiscard]] QRect partInView(const QWidget *widget);

/// A control as assistive technology should find it in scrolled contents: where it lies is its
/// part in view, and a control wholly out of view is not showing. Every control that can be
/// scrolled follows this one rule, so a screen reader's review of the window reads what the
/// player can see and nothing else.
class AccessibleInView : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    [[nodiscard]] QRect rect() const override { return partInView(widget()); }

    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // Qt's AT-SPI bridge derives "showing" and "visible" from this one flag, so a control
        // scrolled away loses both: there is no saying "visible, but not on the screen now".
        state.offscreen = state.offscreen || rect().isEmpty();
        return state;
    }
};

} // namespace toolkit
