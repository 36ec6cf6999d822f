#pragma once

#include <string_view>

namespace toolkit {

class TForm;

/// The box (toolkit/controls.h) is the program's own dialog, built as MessageBox builds its
/// box: MessageBox plays the "Default Beep" for a box without an icon, and this one is silent.
void showMessage(std::string_view text, TForm *owner);

} // namespace toolkit
