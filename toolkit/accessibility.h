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
        QAccessible::installFactory(
            [](const QString & /*className*/, QObject *object) -> QAccessibleInterface * {
                if (auto *control = qobject_cast<Control *>(object))
                    return new Interface(control);
                return nullptr;
            });
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace toolkit
