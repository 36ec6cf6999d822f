#pragma once

#include <QColor>
#include <QPalette>

namespace toolkit {

/// A colour as Qt takes it.
using TColor = QColor;

// The classic desktop colour scheme the game was designed in. Named as the layout names them so
// the window code reads like its design.
inline const TColor clBtnFace{0xD4, 0xD0, 0xC8};
inline const TColor clBtnHighlight{0xFF, 0xFF, 0xFF};
inline const TColor clBtnShadow{0x80, 0x80, 0x80};
inline const TColor cl3DDkShadow{0x40, 0x40, 0x40};
inline const TColor clWindowText{0x00, 0x00, 0x00};
inline const TColor clWindow{0xFF, 0xFF, 0xFF};
inline const TColor clHighlight{0x0A, 0x24, 0x6A};
inline const TColor clHighlightText{0xFF, 0xFF, 0xFF};
inline const TColor clGrayText{0x80, 0x80, 0x80};
inline const TColor clNavy{0x00, 0x00, 0x80};

/// The scheme above as a Qt palette, for menus, scroll bars, buttons and message boxes alike.
QPalette classicPalette();

} // namespace toolkit
