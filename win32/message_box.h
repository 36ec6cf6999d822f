#pragma once

#include <string_view>

namespace toolkit {

class TForm;

/// Shows `text` in a modal box with a single OK button and waits until the player closes it
/// (OK, Enter, Esc or the close box). The box carries the application title, no icon, and sits
/// in the middle of the screen; `owner` takes no input while it is open. Unlike MessageBox,
/// which plays the "Default Beep" for a box without an icon, it is silent.
void showMessage(std::string_view text, TForm *owner);

} // namespace toolkit
