#pragma once

#include <string_view>

namespace toolkit {

class TForm;

/// Shows `text` in a modal box with a single OK button and waits until the player closes it
/// (OK, Enter, Esc or the close box): a <dialog role="alertdialog"> in the middle of the
/// viewport with the application title on its caption bar, no icon and no sound. While it is
/// open the page behind it, `owner` included, takes no input.
void showMessage(std::string_view text, TForm *owner);

} // namespace toolkit
