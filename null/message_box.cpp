#include "message_box.h"

#include "journal.h"

namespace toolkit {

void showMessage(std::string_view text, TForm *owner)
{
    journal().messages.push_back({std::string(text), owner});
}

} // namespace toolkit
