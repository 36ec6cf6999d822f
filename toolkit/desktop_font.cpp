#include "desktop_font.h"

#include "window_system.h"

#include <QApplication>
#include <QList>

#include <array>
#include <cstdint>
#include <utility>

namespace toolkit {

namespace {

/// Reads XSETTINGS data front to back, in the byte order the data declares; every read checks
/// that the data holds what it asks for.
class SettingsReader {
public:
    explicit SettingsReader(QByteArrayView data) : data_(data) { }

    [[nodiscard]] bool ok() const { return ok_; }

    void setBigEndian(bool big) { bigEndian_ = big; }

    std::uint32_t card(int bytes)
    {
        const QByteArrayView field = take(bytes);
        std::uint32_t value = 0;
        for (qsizetype i = 0; i < field.size(); ++i) {
            const auto byte
                = static_cast<std::uint8_t>(field[bigEndian_ ? i : field.size() - 1 - i]);
            value = (value << 8U) | byte;
        }
        return value;
    }

    /// `length` bytes, and the padding that brings them to a multiple of four.
    QByteArrayView padded(std::uint32_t length)
    {
        if (length > static_cast<std::uint32_t>(data_.size() - at_)) {
            ok_ = false;
            return {};
        }
        const QByteArrayView field = take(static_cast<qsizetype>(length));
        take((4 - field.size() % 4) % 4);
        return field;
    }

    QByteArrayView take(qsizetype bytes)
    {
        if (!ok_ || bytes > data_.size() - at_) {
            ok_ = false;
            return {};
        }
        const QByteArrayView field = data_.sliced(at_, bytes);
        at_ += bytes;
        return field;
    }

private:
    QByteArrayView data_;
    qsizetype at_ = 0;
    bool bigEndian_ = false;
    bool ok_ = true;
};

/// A word of a font description that sets part of the font's style, and what it sets.
struct StyleWord {
    const char *word;
    void (*apply)(QFont &);
};

template <QFont::Weight weight>
void setWeight(QFont &font)
{
    font.setWeight(weight);
}

template <int stretch>
void setStretch(QFont &font)
{
    font.setStretch(stretch);
}

void keep(QFont & /*font*/) { }

// The style words GTK's font descriptions use. Words that only turn text (gravity) are known,
// so that they are not taken for part of a family's name, and change nothing here.
const std::array styleWords{
    StyleWord{"Normal", keep},
    StyleWord{"Roman", keep},
    StyleWord{"Oblique", [](QFont &font) { font.setStyle(QFont::StyleOblique); }},
    StyleWord{"Italic", [](QFont &font) { font.setStyle(QFont::StyleItalic); }},
    StyleWord{"Small-Caps", [](QFont &font) { font.setCapitalization(QFont::SmallCaps); }},
    StyleWord{"All-Small-Caps", [](QFont &font) { font.setCapitalization(QFont::SmallCaps); }},
    StyleWord{"Petite-Caps", keep},
    StyleWord{"All-Petite-Caps", keep},
    StyleWord{"Unicase", keep},
    StyleWord{"Title-Caps", keep},
    StyleWord{"Thin", setWeight<QFont::Thin>},
    StyleWord{"Ultra-Light", setWeight<QFont::ExtraLight>},
    StyleWord{"Extra-Light", setWeight<QFont::ExtraLight>},
    StyleWord{"Light", setWeight<QFont::Light>},
    StyleWord{"Semi-Light", setWeight<QFont::Light>},
    StyleWord{"Demi-Light", setWeight<QFont::Light>},
    StyleWord{"Book", setWeight<QFont::Normal>},
    StyleWord{"Regular", setWeight<QFont::Normal>},
    StyleWord{"Medium", setWeight<QFont::Medium>},
    StyleWord{"Semi-Bold", setWeight<QFont::DemiBold>},
    StyleWord{"Demi-Bold", setWeight<QFont::DemiBold>},
    StyleWord{"Bold", setWeight<QFont::Bold>},
    StyleWord{"Ultra-Bold", setWeight<QFont::ExtraBold>},
    StyleWord{"Extra-Bold", setWeight<QFont::ExtraBold>},
    StyleWord{"Heavy", setWeight<QFont::Black>},
    StyleWord{"Black", setWeight<QFont::Black>},
    StyleWord{"Ultra-Heavy", setWeight<QFont::Black>},
    StyleWord{"Ultra-Black", setWeight<QFont::Black>},
    StyleWord{"Extra-Black", setWeight<QFont::Black>},
    StyleWord{"Ultra-Condensed", setStretch<QFont::UltraCondensed>},
    StyleWord{"Extra-Condensed", setStretch<QFont::ExtraCondensed>},
    StyleWord{"Condensed", setStretch<QFont::Condensed>},
    StyleWord{"Semi-Condensed", setStretch<QFont::SemiCondensed>},
    StyleWord{"Semi-Expanded", setStretch<QFont::SemiExpanded>},
    StyleWord{"Expanded", setStretch<QFont::Expanded>},
    StyleWord{"Extra-Expanded", setStretch<QFont::ExtraExpanded>},
    StyleWord{"Ultra-Expanded", setStretch<QFont::UltraExpanded>},
    StyleWord{"Not-Rotated", keep},
    StyleWord{"South", keep},
    StyleWord{"Upside-Down", keep},
    StyleWord{"North", keep},
    StyleWord{"Rotated-Left", keep},
    StyleWord{"East", keep},
    StyleWord{"Rotated-Right", keep},
    StyleWord{"West", keep},
};

const StyleWord *styleWord(QStringView word)
{
    for (const StyleWord &style : styleWords) {
        if (word.compare(QLatin1String(style.word), Qt::CaseInsensitive) == 0)
            return &style;
    }
    return nullptr;
}

} // namespace

std::optional<QString> xsettingsString(QByteArrayView data, QByteArrayView name)
{
    constexpr std::uint32_t stringSetting = 1;
    constexpr std::uint32_t colourSetting = 2;
    SettingsReader reader(data);
    reader.setBigEndian(reader.card(1) == 1);
    reader.take(3);
    reader.card(4); // the settings' serial
    const std::uint32_t count = reader.card(4);
    for (std::uint32_t i = 0; i < count && reader.ok(); ++i) {
        const std::uint32_t type = reader.card(1);
        reader.take(1);
        const QByteArrayView settingName = reader.padded(reader.card(2));
        reader.card(4); // when it last changed
        QByteArrayView text;
        if (type == stringSetting)
            text = reader.padded(reader.card(4));
        else
            reader.take(type == colourSetting ? 8 : 4);
        if (reader.ok() && type == stringSetting && settingName == name)
            return QString::fromUtf8(text);
    }
    return std::nullopt;
}

std::optional<QFont> fontFromDescription(QStringView description)
{
    QList<QStringView> words = description.split(u' ', Qt::SkipEmptyParts);
    QFont font;
    // Variations ("@wght=300") come last; Qt takes none from a description.
    while (!words.isEmpty() && words.last().startsWith(u'@'))
        words.removeLast();
    if (!words.isEmpty()) {
        QStringView size = words.last();
        const bool pixels = size.endsWith(QLatin1String("px"), Qt::CaseInsensitive);
        if (pixels)
            size.chop(2);
        bool isNumber = false;
        const double value = size.toDouble(&isNumber);
        if (isNumber && value > 0) {
            if (pixels)
                font.setPixelSize(qRound(value));
            else
                font.setPointSizeF(value);
            words.removeLast();
        }
    }
    while (!words.isEmpty()) {
        const StyleWord *style = styleWord(words.last());
        if (!style)
            break;
        style->apply(font);
        words.removeLast();
    }
    if (words.isEmpty())
        return std::nullopt;
    // The rest is the families, first choice first, parted by commas.
    const QStringView rest(words.first().data(), words.last().data() + words.last().size());
    QStringList families;
    for (QStringView family : rest.split(u',')) {
        family = family.trimmed();
        if (!family.isEmpty())
            families.append(family.toString());
    }
    if (families.isEmpty())
        return std::nullopt;
    font.setFamilies(families);
    return font;
}

void useDesktopFont()
{
    if (const std::optional<QFont> font = fontFromDescription(desktopFontName()))
        QApplication::setFont(*font);
}

} // namespace toolkit
