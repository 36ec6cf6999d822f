#pragma once

#include <QString>

class QWidget;

namespace toolkit {

/// Shows `text` in a modal box with a single OK button and waits until the player closes it
/// (OK, Enter, Esc or the close box). The box carries the application title, no icon, and
/// sits in the middle of the screen; `owner` takes no input while it is open.
void showMessage(const QString &text, QWidget *owner);

} // namespace toolkit
