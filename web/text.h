#pragma once

#include <string>
#include <string_view>

namespace toolkit::web {

/// UTF-8 and UTF-16, as the page's strings count their characters.
std::u16string toUtf16(std::string_view text);
std::string toUtf8(std::u16string_view text);

} // namespace toolkit::web
