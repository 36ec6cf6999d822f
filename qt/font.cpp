#include "font.h"

#include <QString>

namespace toolkit {

QFont qtFont(const Font &font)
{
    const QString family = QString::fromStdString(font.family);
    QFont result(family == QLatin1String("MS Sans Serif") ? QStringLiteral("DejaVu Sans") : family);
    result.setPixelSize(font.pixelHeight);
    result.setStyleHint(QFont::SansSerif);
    // Every other part is set too, to what the layout's font has: a part left unset would be
    // taken from the application's font, which is the desktop's (a bold or italic interface
    // font would turn the tiles' numbers bold or italic).
    result.setStyleName(QString());
    result.setWeight(QFont::Normal);
    result.setStyle(QFont::StyleNormal);
    result.setStretch(QFont::Unstretched);
    result.setCapitalization(QFont::MixedCase);
    result.setUnderline(false);
    result.setOverline(false);
    result.setStrikeOut(false);
    result.setFixedPitch(false);
    result.setKerning(true);
    result.setLetterSpacing(QFont::PercentageSpacing, 100);
    result.setWordSpacing(0);
    result.setStyleStrategy(QFont::PreferDefault);
    result.setHintingPreference(QFont::PreferDefaultHinting);
    return result;
}

} // namespace toolkit
