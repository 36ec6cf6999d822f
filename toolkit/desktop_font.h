#pragma once

#include <QByteArrayView>
#include <QFont>
#include <QString>
#include <QStringView>

#include <optional>

namespace toolkit {

/// The string setting `name` in XSETTINGS data (the _XSETTINGS_SETTINGS property that a
/// desktop's settings manager publishes), or none where it is not there, is not a string, or
/// the data is malformed.
std::optional<QString> xsettingsString(QByteArrayView data, QByteArrayView name);

/// The font a desktop's font description names, as GTK's settings write it: families, style
/// words, then a size in points or, with "px", in pixels ("Cantarell 11", "Noto Sans,  10",
/// "DejaVu Sans Bold Italic 9"). None where it names no family.
std::optional<QFont> fontFromDescription(QStringView description);

/// Gives the application the interface font that the desktop publishes, where it publishes
/// one (the menu bars and message boxes take it; controls with fonts of their own keep
/// theirs). Where it publishes none, Qt's default stays.
void useDesktopFont();

} // namespace toolkit
