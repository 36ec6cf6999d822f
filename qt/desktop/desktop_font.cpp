#include "desktop_font.h"

#include "font_description.h"
#include "xsettings.h"

#if PELMARO_X11
#include "x11_desktop.h"
#endif

#include <QApplication>
#include <QByteArray>
#include <QFontInfo>
#include <QFontMetrics>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <string>

namespace toolkit {

namespace {

/// The font description the desktop publishes, or empty where it publishes none.
std::string publishedFontDescription()
{
#if PELMARO_X11
    if (const X11Desktop *x11 = X11Desktop::instance()) {
        const QByteArray settings = x11->settings();
        return xsettingsString(
            std::string_view(settings.constData(), static_cast<std::size_t>(settings.size())),
            "Gtk/FontName")
            .value_or(std::string());
    }
#endif
    return {};
}

/// Whether `font`, with a size of its own, would be drawn larger than the menu can show: its
/// lines' height, its size in whole pixels (points by the screen's resolution) widened where
/// its style stretches it, and the menu's entry as the face Qt finds for it draws it.
bool tooLargeForTheMenu(const QFont &font)
{
    const double widening = std::max(font.stretch(), 100) / 100.0;
    const QFontMetrics drawn(font);
    return drawn.height() > tallestMenuLine || QFontInfo(font).pixelSize() * widening > widestMenuEm
        || drawn.size(Qt::TextShowMnemonic, menuEntry.toString()).width() > widestMenuEntry;
}

QFont toFont(const FontDescription &description)
{
    QFont font;
    QStringList families;
    for (const std::string &family : description.families)
        families.append(QString::fromStdString(family));
    font.setFamilies(families);
    if (description.weight)
        font.setWeight(static_cast<QFont::Weight>(*description.weight));
    if (description.style == FontDescription::Style::Italic)
        font.setStyle(QFont::StyleItalic);
    if (description.style == FontDescription::Style::Oblique)
        font.setStyle(QFont::StyleOblique);
    if (description.stretch)
        font.setStretch(*description.stretch);
    if (description.smallCaps)
        font.setCapitalization(QFont::SmallCaps);
    if (!description.points && !description.pixels)
        return font;
    QFont sized = font;
    if (description.points)
        sized.setPointSizeF(*description.points);
    if (description.pixels)
        sized.setPixelSize(*description.pixels);
    // A size the menu cannot show counts as one no interface font has: Qt's default size,
    // the rest the desktop's.
    return tooLargeForTheMenu(sized) ? font : sized;
}

} // namespace

std::optional<QFont> fontFromDescription(QStringView description)
{
    const std::optional<FontDescription> parsed
        = parseFontDescription(description.toUtf8().toStdString());
    if (!parsed)
        return std::nullopt;
    return toFont(*parsed);
}

void useDesktopFont()
{
    const std::string published = publishedFontDescription();
    if (const std::optional<FontDescription> description = parseFontDescription(published))
        QApplication::setFont(toFont(*description));
}

} // namespace toolkit
