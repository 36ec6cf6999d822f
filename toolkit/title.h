#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace toolkit {

/// The title an application goes by, from its program file's name without the folder (each
/// platform parts a path its own way): the name cut at its first full stop, every character
/// after the first turned to lower case by `toLower`, the platform's case rule ("GAME.V2.EXE"
/// gives "Game"). Empty when the name begins with a full stop.
std::u16string applicationTitle(std::u16string_view fileName,
    const std::function<std::u16string(std::u16string_view)> &toLower);

} // namespace toolkit
