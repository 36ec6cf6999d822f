#pragma once

#include <string_view>

class QWidget;

namespace toolkit {

/// The message box of toolkit/controls.h, a QMessageBox whose frame the window manager is
/// asked to centre (placement.h). The owner is the form, or any other window of the
/// application's.
void showMessage(std::string_view text, QWidget *owner);

} // namespace toolkit
