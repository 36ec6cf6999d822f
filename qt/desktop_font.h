#pragma once

#include <QFont>
#include <QStringView>

#include <optional>

namespace toolkit {

/// The largest font, in pixels to the em as the screen draws it, that the window's menu bar can
/// show at the window's designed outer size. That leaves 128 pixels of client width beside the
/// widest frame window managers draw (fvwm's, 5 pixels each side); the menu's one entry is
/// about 2.4 to 2.7 ems wide with its margins (DejaVu Serif Black the widest of Debian's
/// interface fonts: 40 pixels fit, 41 do not), and its bar then about 52 pixels high, which
/// leaves the contents more than 60 pixels under the tallest title bar (metacity's, 37). A
/// larger font would push the entry behind the bar's overflow button.
inline constexpr int largestMenuPixels = 40;

/// The font a desktop's font description names (parseFontDescription), as Qt draws it; none
/// where it names no family. A size that no interface font can have, or one larger than the
/// menu can show (largestMenuPixels, widened by the style's stretch), leaves Qt's default size.
std::optional<QFont> fontFromDescription(QStringView description);

/// Gives the application the interface font that the desktop publishes to X11 programs
/// (XSETTINGS' Gtk/FontName, such as "Cantarell 11"), where it publishes one (the menu bars and
/// message boxes take it; controls with fonts of their own keep theirs). Where it publishes
/// none, Qt's default stays.
void useDesktopFont();

} // namespace toolkit
