#pragma once

#include <QFont>
#include <QStringView>

#include <optional>

namespace toolkit {

/// The largest font the window's menu bar can show at the window's designed outer size (138 by 154
/// pixels), as the screen draws it. Lines at most 33 pixels high (DejaVu Sans at 28 pixels, 21
/// points at 96 dots to the inch): metacity and mutter draw their title bars in the published font
/// too. With DejaVu Sans at 30 pixels (lines of 35) metacity's title bar of 50 leaves the menu bar
/// and the contents' smallest height two pixels to spare, and at 31 the window no longer keeps its
/// size; 33 keeps room for title bars themed otherwise. Letters at most 40 pixels wide to the em,
/// widened by the font's stretch: the frames leave the menu 128 pixels of width (fvwm's and
/// metacity's sides of 5), and its one entry is about 2.4 to 2.7 ems wide with its margins (DejaVu
/// Serif Black the widest of Debian's interface fonts: 40 pixels fit, 41 do not, and the entry goes
/// behind the bar's overflow button).
inline constexpr int tallestMenuLine = 33;
inline constexpr int widestMenuEm = 40;
/// The menu bar's one entry, and the most it can be wide as drawn: the 128 pixels the frames
/// leave it, less the entry's margins of 12 in the classic look. The nominal size says too
/// little where the font the desktop names is not installed as named: fontconfig takes another
/// face or slants and emboldens one itself (a slanted face overhangs its advance by several
/// pixels), so the entry is measured in the font Qt will draw.
inline constexpr QStringView menuEntry = u"Meni";
inline constexpr int widestMenuEntry = 128 - 12;

/// The font a desktop's font description names (parseFontDescription), as Qt draws it; none
/// where it names no family. A size that no interface font can have, or one larger than the
/// menu can show (tallestMenuLine, widestMenuEm, widestMenuEntry), leaves Qt's default size.
std::optional<QFont> fontFromDescription(QStringView description);

/// Gives the application the interface font that the desktop publishes to X11 programs
/// (XSETTINGS' Gtk/FontName, such as "Cantarell 11"), where it publishes one (the menu bars and
/// message boxes take it; controls with fonts of their own keep theirs). Where it publishes
/// none, Qt's default stays.
void useDesktopFont();

} // namespace toolkit
