#include "font.h"

#include "text.h"

namespace toolkit {

UniqueFont makeFont(const Font &font)
{
    return UniqueFont(CreateFontW(-font.pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
        DEFAULT_PITCH | FF_DONTCARE, widen(font.family).c_str()));
}

int textHeight(HFONT font)
{
    const WindowDC screen(nullptr);
    const Selection selected(screen.get(), font);
    SIZE extent{};
    GetTextExtentPoint32W(screen.get(), L"0", 1, &extent);
    return extent.cy;
}

} // namespace toolkit
