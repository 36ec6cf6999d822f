#pragma once

#include <QColor>
#include <QPalette>

namespace toolkit {

// The classic desktop colour scheme the game was designed in. Named as the layout names them so
// the window code reads like its design.
inline const QColor clBtnFace{0xD4, 0xD0, 0xC8};
inline const QColor clBtnHighlight{0xFF, 0xFF, 0xFF};
inline const QColor clBtnShadow{0x80, 0x80, 0x80};
inline const QColor cl3DDkShadow{0x40, 0x40, 0x40};
inline const QColor clWindowText{0x00, 0x00, 0x00};
inline const QColor clWindow{0xFF, 0xFF, 0xFF};
inline const QColor clHighlight{0x0A, 0x24, 0x6A};
inline const QColor clHighlightText{0xFF, 0xFF, 0xFF};
inline const QColor clGrayText{0x80, 0x80, 0x80};
inline const QColor clNavy{0x00, 0x00, 0x80};

/// The scheme above as a Qt palette, for menus, scroll bars, buttons and message boxes alike.
QPalette classicPalette();

} // namespace toolkit
