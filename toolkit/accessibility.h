#pragma once

#include <QAccessible>
#include <QString>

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

} // namespace toolkit
