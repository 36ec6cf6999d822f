#include "fonts_ahead.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace toolkit {

FontsAhead::FontsAhead()
{
    try {
        // fontconfig sets its current configuration up once, whichever thread asks first; a
        // configuration it cannot read is found again, and reported, where Qt asks for it.
        reader_ = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // No thread to spare: Qt reads the configuration itself when it first needs it.
    }
}

FontsAhead::~FontsAhead()
{
    if (reader_.joinable())
        reader_.join();
}

} // namespace toolkit
