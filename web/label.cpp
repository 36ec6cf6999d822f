/*
 * Keeps a page element's font, colour and text in step with the label, and measures the element
 * again after a new font or text so that the control's size follows.
 */
#include "label.h"

#include "css.h"
#include "events.h"

#include <array>
#include <cmath>
#include <string>

namespace toolkit {

TLabel::TLabel(ScrollingContents *parent)
    : Control(parent, web::makeElement("makeLabel", parent->element()))
{ }

TLabel::~TLabel() = default;

void TLabel::setFont(const Font &font)
{
    web::style(element(), "font", web::cssFont(font));
    fitText();
}

void TLabel::setFontColor(TColor color)
{
    constexpr std::array<char, 16> digits{
        '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::string css = "#";
    // Takes six hex digits from the top one down, so 0x1A2B3C gives "#1a2b3c"; bits above the low
    // 24 are left out.
    for (int shift = 20; shift >= 0; shift -= 4)
        css.push_back(digits.at((color >> static_cast<unsigned>(shift)) & 0xFU));
    web::style(element(), "color", css);
}

void TLabel::setCaption(std::string_view caption)
{
    web::set(element(), "textContent", caption);
    fitText();
}

void TLabel::fitText()
{
    // The element takes its text's size (white-space: pre, no wrap); the control's is that.
    web::style(element(), "width", "auto");
    web::style(element(), "height", "auto");
    // Rounded up, since a fraction cut off would make the control narrower than its text: 41.2
    // becomes 42.
    resize(static_cast<int>(std::ceil(web::boxWidth(element()))),
        static_cast<int>(std::ceil(web::boxHeight(element()))));
}

} // namespace toolkit
