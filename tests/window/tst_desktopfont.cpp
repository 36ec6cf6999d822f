#include "desktop_font.h"
#include "xsettings.h"

#include <QApplication>
#include <QTest>

#include <cstdint>
#include <string>

using toolkit::fontFromDescription;

namespace {

std::optional<std::string> xsettingsString(const QByteArray &data, std::string_view name)
{
    return toolkit::xsettingsString(
        std::string_view(data.constData(), static_cast<std::size_t>(data.size())), name);
}

/// XSETTINGS data as a settings manager writes it, in either byte order.
class SettingsWriter {
public:
    explicit SettingsWriter(bool bigEndian, std::uint32_t count) : bigEndian_(bigEndian)
    {
        data_.append(char(bigEndian ? 1 : 0));
        data_.append(3, '\0');
        card(7, 4); // serial
        card(count, 4);
    }

    SettingsWriter &string(const QByteArray &name, const QByteArray &value)
    {
        header(1, name);
        card(std::uint32_t(value.size()), 4);
        padded(value);
        return *this;
    }

    SettingsWriter &integer(const QByteArray &name, std::uint32_t value)
    {
        header(0, name);
        card(value, 4);
        return *this;
    }

    SettingsWriter &colour(const QByteArray &name)
    {
        header(2, name);
        data_.append(8, '\x7f');
        return *this;
    }

    /// A setting of a type the format does not define, with a value of four bytes.
    SettingsWriter &unknown(const QByteArray &name)
    {
        header(3, name);
        card(11, 4);
        return *this;
    }

    [[nodiscard]] QByteArray data() const { return data_; }

private:
    void header(std::uint8_t type, const QByteArray &name)
    {
        data_.append(char(type));
        data_.append('\0');
        card(std::uint32_t(name.size()), 2);
        padded(name);
        card(3, 4); // last changed
    }

    void card(std::uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (bigEndian_ ? bytes - 1 - i : i);
            data_.append(char((value >> shift) & 0xffU));
        }
    }

    void padded(const QByteArray &bytes)
    {
        data_.append(bytes);
        data_.append((4 - bytes.size() % 4) % 4, '\0');
    }

    bool bigEndian_;
    QByteArray data_;
};

QByteArray gnomeSettings(bool bigEndian)
{
    return SettingsWriter(bigEndian, 4)
        .integer("Xft/DPI", 98304)
        .colour("Gtk/Colour")
        .string("Net/ThemeName", "Adwaita")
        .string("Gtk/FontName", "Cantarell 11")
        .data();
}

} // namespace

class TestDesktopFont : public QObject {
    Q_OBJECT

private slots:
    void readsAStringSettingInEitherByteOrder_data()
    {
        QTest::addColumn<bool>("bigEndian");
        QTest::newRow("least significant byte first") << false;
        QTest::newRow("most significant byte first") << true;
    }

    void readsAStringSettingInEitherByteOrder()
    {
        QFETCH(bool, bigEndian);
        const QByteArray data = gnomeSettings(bigEndian);
        QCOMPARE(xsettingsString(data, "Gtk/FontName"), std::optional<std::string>("Cantarell 11"));
        QCOMPARE(xsettingsString(data, "Net/ThemeName"), std::optional<std::string>("Adwaita"));
        // An integer of that name is no string; a name is matched whole.
        QCOMPARE(xsettingsString(data, "Xft/DPI"), std::nullopt);
        QCOMPARE(xsettingsString(data, "Gtk/Font"), std::nullopt);
        QCOMPARE(xsettingsString(QByteArray(), "Gtk/FontName"), std::nullopt);
    }

    void malformedDataGivesNothingAndReadsNothingBeyondIt()
    {
        const QByteArray data = gnomeSettings(false);
        // The font is the last setting: cut anywhere, the data never gives it, and nothing is
        // read past the end (the sanitizer build would see it).
        for (qsizetype length = 0; length < data.size(); ++length) {
            QVERIFY2(!xsettingsString(data.first(length), "Gtk/FontName"),
                qPrintable(QStringLiteral("cut at %1 of %2").arg(length).arg(data.size())));
        }
        // A count larger than the settings there, and a length beyond the data.
        QByteArray tooMany = data;
        tooMany[8] = char(200);
        QCOMPARE(xsettingsString(tooMany, "Nothing"), std::nullopt);
        QByteArray tooLong = SettingsWriter(false, 1).string("Gtk/FontName", "Sans 9").data();
        // The value's length, least significant byte first, before the value and its padding.
        tooLong[tooLong.size() - 9] = char(0x7f);
        QCOMPARE(xsettingsString(tooLong, "Gtk/FontName"), std::nullopt);
    }

    void readingEndsWhereTheDataIsNotAsDefined_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("fontRead");
        const auto settings = [](bool bigEndian, bool unknownFirst, char byteOrder = 0) {
            SettingsWriter writer(bigEndian, 3);
            writer.integer("Xft/DPI", 98304);
            if (unknownFirst)
                writer.unknown("Gtk/Future");
            writer.string("Gtk/FontName", "Cantarell 11");
            if (!unknownFirst)
                writer.unknown("Gtk/Future");
            QByteArray data = writer.data();
            if (byteOrder != 0)
                data[0] = byteOrder;
            return data;
        };
        // A type of setting the format does not define has a length no reader can know: what
        // follows it is not read, whatever length might be guessed. What came before counts.
        QTest::newRow("unknown type before") << settings(false, true) << false;
        QTest::newRow("unknown type before, big-endian") << settings(true, true) << false;
        QTest::newRow("unknown type after") << settings(false, false) << true;
        QTest::newRow("unknown type after, big-endian") << settings(true, false) << true;
        // Neither of the two byte orders: nothing in the data can be read.
        QTest::newRow("byte order 2") << settings(false, false, 2) << false;
        QTest::newRow("byte order 'l'") << settings(false, false, 'l') << false;
        QTest::newRow("byte order 255") << settings(false, false, char(255)) << false;
    }

    void readingEndsWhereTheDataIsNotAsDefined()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, fontRead);
        QCOMPARE(xsettingsString(data, "Gtk/FontName"),
            fontRead ? std::optional<std::string>("Cantarell 11") : std::nullopt);
    }

    void fontFromADescription_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<qreal>("points");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("style");
        const int normal = QFont::Normal;
        const int upright = QFont::StyleNormal;
        QTest::newRow("GNOME") << "Cantarell 11" << QStringList{"Cantarell"} << 11.0 << -1 << normal
                               << upright;
        QTest::newRow("Plasma") << "Noto Sans,  10" << QStringList{"Noto Sans"} << 10.0 << -1
                                << normal << upright;
        QTest::newRow("styles") << "DejaVu Sans Bold Italic 9" << QStringList{"DejaVu Sans"} << 9.0
                                << -1 << int(QFont::Bold) << int(QFont::StyleItalic);
        QTest::newRow("families and a fraction")
            << "Ubuntu Condensed, Sans semi-bold 10.5" << QStringList{"Ubuntu Condensed", "Sans"}
            << 10.5 << -1 << int(QFont::DemiBold) << upright;
        QTest::newRow("pixels") << "Sans 14px" << QStringList{"Sans"} << -1.0 << 14 << normal
                                << upright;
        QTest::newRow("variations after the size")
            << "Noto Sans 10 @wght=300" << QStringList{"Noto Sans"} << 10.0 << -1 << normal
            << upright;
        // The interface sizes' bounds, each way of writing a number, and sizes no interface
        // font can have: those count as no size (-1, -1: Qt's default stays), and are not
        // taken for part of a family's name; the rest of the description counts all the same.
        const QStringList sans{"Sans"};
        const int bold = QFont::Bold;
        const int italic = QFont::StyleItalic;
        QTest::newRow("smallest points") << "Sans 4" << sans << 4.0 << -1 << normal << upright;
        QTest::newRow("largest points") << "Sans 72" << sans << 72.0 << -1 << normal << upright;
        QTest::newRow("smallest pixels") << "Sans 6px" << sans << -1.0 << 6 << normal << upright;
        QTest::newRow("largest pixels") << "Sans 96PX" << sans << -1.0 << 96 << normal << upright;
        QTest::newRow("a sign and an exponent")
            << "Sans +1.1e1" << sans << 11.0 << -1 << normal << upright;
        QTest::newRow("infinite") << "Sans inf" << sans << -1.0 << -1 << normal << upright;
        QTest::newRow("infinite, spelt out")
            << "Sans Bold -Infinity" << sans << -1.0 << -1 << bold << upright;
        QTest::newRow("not a number")
            << "Sans Italic nan" << sans << -1.0 << -1 << normal << italic;
        QTest::newRow("too large for the window")
            << "Sans Bold 5000" << sans << -1.0 << -1 << bold << upright;
        QTest::newRow("too large for an int")
            << "Sans 1e12px" << sans << -1.0 << -1 << normal << upright;
        QTest::newRow("too large by a little")
            << "Sans 72.01" << sans << -1.0 << -1 << normal << upright;
        QTest::newRow("too large in pixels")
            << "Sans 97px" << sans << -1.0 << -1 << normal << upright;
        QTest::newRow("too small") << "Sans 3.99" << sans << -1.0 << -1 << normal << upright;
        QTest::newRow("too small in pixels")
            << "Sans 5px" << sans << -1.0 << -1 << normal << upright;
        QTest::newRow("zero") << "Sans 0" << sans << -1.0 << -1 << normal << upright;
        QTest::newRow("negative") << "Sans -11" << sans << -1.0 << -1 << normal << upright;
        QTest::newRow("families and styles before an unusable size")
            << "DejaVu Serif, Sans Bold Italic 1e308" << QStringList{"DejaVu Serif", "Sans"} << -1.0
            << -1 << bold << italic;
        // Words that are no numbers stay part of the family's name.
        QTest::newRow("no number")
            << "Sans 0x10" << QStringList{"Sans 0x10"} << -1.0 << -1 << normal << upright;
    }

    void fontFromADescription()
    {
        QFETCH(QString, description);
        QFETCH(QStringList, families);
        QFETCH(qreal, points);
        QFETCH(int, pixels);
        QFETCH(int, weight);
        QFETCH(int, style);
        const std::optional<QFont> font = fontFromDescription(description);
        QVERIFY(font);
        QCOMPARE(font->families(), families);
        if (points > 0)
            QCOMPARE(font->pointSizeF(), points);
        if (pixels > 0)
            QCOMPARE(font->pixelSize(), pixels);
        if (points < 0 && pixels < 0)
            QVERIFY2(!(font->resolveMask() & QFont::SizeResolved), qPrintable(font->toString()));
        QCOMPARE(int(font->weight()), weight);
        QCOMPARE(int(font->style()), style);
    }

    void aDescriptionWithoutAFamilyGivesNoFont_data()
    {
        QTest::addColumn<QString>("description");
        QTest::newRow("empty") << "";
        QTest::newRow("a size alone") << "11";
        QTest::newRow("style and size") << "Bold 11";
        QTest::newRow("commas") << " , , 9";
        QTest::newRow("an unusable size alone") << "1e12px";
        QTest::newRow("style and an unusable size") << "Bold inf";
    }

    void aDescriptionWithoutAFamilyGivesNoFont()
    {
        QFETCH(QString, description);
        QVERIFY(!fontFromDescription(description));
    }
};

QTEST_MAIN(TestDesktopFont)
#include "tst_desktopfont.moc"
