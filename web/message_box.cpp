#include "message_box.h"

#include "application.h"

#include <emscripten.h>

#include <string>

// The box is the browser's own modal dialog; the caller waits until it is closed.
EM_ASYNC_JS(void, pelmaro_show_message, (const char *title, const char *text), {
    await pelmaroDesktop.message(
        pelmaroDesktop.text(HEAPU8, title), pelmaroDesktop.text(HEAPU8, text));
});

namespace toolkit {

void showMessage(std::string_view text, TForm * /*owner*/)
{
    const std::string shown(text);
    pelmaro_show_message(applicationTitle().c_str(), shown.c_str());
}

} // namespace toolkit
