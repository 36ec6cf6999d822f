#include "label.h"

#include "css.h"
#include "events.h"

#include <array>
#include <cmath>
#include <string>

namespace toolkit {

TLabel::TLabel(ScrollingContents *parent)
    : Control(parent,
        web::desktop().call<emscripten::val>(
            "element", std::string("span"), std::string("label"), parent->element()))
{ }

TLabel::~TLabel() = default;

void TLabel::setFont(const Font &font)
{
    element()["style"].set("font", web::cssFont(font));
    fitText();
}

void TLabel::setFontColor(TColor color)
{
    constexpr std::array<char, 16> digits{
        '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::string css = "#";
    for (int shift = 20; shift >= 0; shift -= 4)
        css.push_back(digits.at((color >> static_cast<unsigned>(shift)) & 0xFU));
    element()["style"].set("color", css);
}

void TLabel::setCaption(std::string_view caption)
{
    element().set("textContent", std::string(caption));
    fitText();
}

void TLabel::fitText()
{
    // The element takes its text's size (white-space: pre, no wrap); the control's is that.
    element()["style"].set("width", std::string("auto"));
    element()["style"].set("height", std::string("auto"));
    const auto box = element().call<emscripten::val>("getBoundingClientRect");
    resize(static_cast<int>(std::ceil(box["width"].as<double>())),
        static_cast<int>(std::ceil(box["height"].as<double>())));
}

} // namespace toolkit
