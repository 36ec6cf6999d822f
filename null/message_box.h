#pragma once

#include <string_view>

namespace toolkit {

class TForm;

/// Writes the message in the journal (journal.h) and returns at once, as if closed at once.
void showMessage(std::string_view text, TForm *owner);

} // namespace toolkit
