#include "font.h"

#include <QString>

namespace toolkit {

QFont qtFont(const Font &font)
{
    const QString family = QString::fromStdString(font.family);
    QFont result(family == QLatin1String("MS Sans Serif") ? QStringLiteral("DejaVu Sans") : family);
    result.setPixelSize(font.pixelHeight);
    result.setStyleHint(QFont::SansSerif);
    return result;
}

} // namespace toolkit
