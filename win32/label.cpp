#include "label.h"

#include "font.h"
#include "text.h"

namespace toolkit {

TLabel::TLabel(Window *parent) : AccessibleControl(parent)
{
    color_ = GetSysColor(COLOR_WINDOWTEXT);
    createAccessibleAs(L"Static", SS_LEFT | SS_NOPREFIX, SIZE{});
}

TLabel::~TLabel()
{
    // The window goes before its font (Window's destructor would be too late for ownFont_).
    destroyWindow();
}

void TLabel::setFont(const Font &font)
{
    designedFont_ = font;
    useFont(font);
}

void TLabel::useFont(const Font &font)
{
    UniqueFont made = makeFont(font);
    SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(made.get()), TRUE);
    ownFont_ = std::move(made);
    fitText();
}

void TLabel::setFontColor(TColor color)
{
    color_ = color;
    InvalidateRect(handle(), nullptr, TRUE);
}

void TLabel::setCaption(std::string_view caption)
{
    SetWindowTextW(handle(), widen(caption).c_str());
    fitText();
}

void TLabel::parentFontChanged(HFONT font)
{
    if (ownFont_)
        return;
    Control::parentFontChanged(font);
    fitText();
}

void TLabel::scale(const LayoutScaling &scaling, int textHeight)
{
    Control::scale(scaling, textHeight);
    if (!ownFont_ || !hasDesignedPlace())
        return;
    Font scaled = designedFont_;
    scaled.pixelHeight = scaling.byTextHeight(designedFont_.pixelHeight, textHeight);
    useFont(scaled);
}

LRESULT TLabel::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case reflectedMessageBase + WM_CTLCOLORSTATIC: {
        auto *const dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, color_);
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_GETOBJECT:
        if (const LRESULT answer = accessibleAnswer(wParam, lParam); answer != 0)
            return answer;
        break;
    default:
        break;
    }
    return defaultHandling(message, wParam, lParam);
}

void TLabel::fitText()
{
    const std::wstring text = windowText(handle());
    const WindowDC dc(handle());
    auto *const font = reinterpret_cast<HFONT>(SendMessageW(handle(), WM_GETFONT, 0, 0));
    const Selection selected(dc.get(), font != nullptr ? font : GetStockObject(SYSTEM_FONT));
    SIZE extent{};
    GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
    if (text.empty())
        extent.cx = 0;
    resize(extent.cx, extent.cy);
}

long TLabel::accessibleRole() const
{
    return ROLE_SYSTEM_STATICTEXT;
}

std::optional<std::wstring> TLabel::accessibleName() const
{
    return windowText(handle());
}

} // namespace toolkit
