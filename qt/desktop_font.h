#pragma once

#include <QFont>
#include <QStringView>

#include <optional>

namespace toolkit {

/// The font a desktop's font description names (parseFontDescription), as Qt draws it; none
/// where it names no family. A size that no interface font can have leaves Qt's default size.
std::optional<QFont> fontFromDescription(QStringView description);

/// Gives the application the interface font that the desktop publishes to X11 programs
/// (XSETTINGS' Gtk/FontName, such as "Cantarell 11"), where it publishes one (the menu bars and
/// message boxes take it; controls with fonts of their own keep theirs). Where it publishes
/// none, Qt's default stays.
void useDesktopFont();

} // namespace toolkit
