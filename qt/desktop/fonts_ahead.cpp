#include "fonts_ahead.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace toolkit {

FontsAhead::FontsAhead()
{
    try {
        // What this reads becomes fontconfig's current configuration, which Qt then finds.
        // One that cannot be read is reported by fontconfig once, as when Qt reads it.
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
