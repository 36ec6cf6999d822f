#include "title.h"

namespace toolkit {

std::u16string applicationTitle(
    std::u16string_view fileName, const std::function<std::u16string(std::u16string_view)> &toLower)
{
    const std::u16string_view name = fileName.substr(0, fileName.find(u'.'));
    if (name.empty())
        return {};
    std::u16string title(name.substr(0, 1));
    title.append(toLower(name.substr(1)));
    return title;
}

} // namespace toolkit
