#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

/// The string setting `name` in XSETTINGS data (the _XSETTINGS_SETTINGS property that a
/// desktop's settings manager publishes), or none where it is not there or is not a string.
/// Any program on the display can publish such data, so the reading ends at the first thing
/// that is not as the format defines it: a byte order other than its two, a setting of a type
/// it does not define (whose length no reader can know), data that ends too early. Settings
/// read before that still count. Standard C++ only, so that it can be fuzzed alone.
std::optional<std::string> xsettingsString(std::string_view data, std::string_view name);

} // namespace toolkit
