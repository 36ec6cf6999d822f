#include "css.h"

namespace toolkit::web {

std::string fontFamilies(const Font &font)
{
    return R"(")" + font.family + R"(", "Microsoft Sans Serif", Tahoma, "DejaVu Sans", sans-serif)";
}

std::string cssFont(const Font &font)
{
    return std::to_string(font.pixelHeight) + "px " + fontFamilies(font);
}

} // namespace toolkit::web
