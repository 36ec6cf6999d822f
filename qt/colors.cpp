#include "colors.h"

namespace toolkit {

QPalette classicPalette()
{
    QPalette palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, clBtnFace);
        palette.setColor(group, QPalette::Button, clBtnFace);
        palette.setColor(group, QPalette::Light, clBtnHighlight);
        palette.setColor(group, QPalette::Midlight, clBtnFace);
        palette.setColor(group, QPalette::Mid, clBtnShadow);
        palette.setColor(group, QPalette::Dark, clBtnShadow);
        palette.setColor(group, QPalette::Shadow, cl3DDkShadow);
        palette.setColor(group, QPalette::Base, clWindow);
        palette.setColor(group, QPalette::AlternateBase, clBtnFace);
        palette.setColor(group, QPalette::Highlight, clHighlight);
        palette.setColor(group, QPalette::HighlightedText, clHighlightText);
        const QColor text = group == QPalette::Disabled ? clGrayText : clWindowText;
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Text, text);
    }
    return palette;
}

} // namespace toolkit
