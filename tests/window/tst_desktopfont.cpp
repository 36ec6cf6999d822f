#include "application.h"
#include "classic_style.h"
#include "desktop_font.h"
#include "font_description.h"
#include "main_pelmaro.h"
#include "xsettings.h"

#include <QApplication>
#include <QFontInfo>
#include <QMenuBar>
#include <QScrollArea>
#include <QTest>

#include <cstdint>
#include <string>
#include <tuple>

using toolkit::fontFromDescription;

// The largest font, in pixels, that the window's menu is known to show at the window's designed
// size in each of Debian's interface families.
constexpr int largestShown = 28;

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

/// The application's font while it lives, as a desktop's font is given; Qt's before and after.
class ApplicationFont {
public:
    explicit ApplicationFont(const QFont &font) { QApplication::setFont(font); }
    ~ApplicationFont() { QApplication::setFont(before_); }
    ApplicationFont(const ApplicationFont &) = delete;
    ApplicationFont &operator=(const ApplicationFont &) = delete;
    ApplicationFont(ApplicationFont &&) = delete;
    ApplicationFont &operator=(ApplicationFont &&) = delete;

private:
    QFont before_ = QApplication::font();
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

    /// Shows the form with `font` published, at the client size the designed outer size
    /// leaves, and checks that its menu bar shows "Meni" whole, with no overflow button.
    static void formShowsTheMenu(const QFont &font)
    {
        const ApplicationFont published(font);
        // The client area the designed outer size of 138 by 154 leaves inside the widest frame
        // and under the tallest title bar window managers draw with that font: metacity's
        // sides and bottom of 5, its title bar of 47 in a published font of lines 33 pixels
        // high.
        const QSize client(138 - 2 * 5, 154 - 47 - 5);
        TForm_pelmaro form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The window keeps that size: all of it fits.
        const int leastHeight = form.minimumSizeHint().height();
        QVERIFY2(leastHeight <= client.height(),
            qPrintable(QStringLiteral("%1 pixels high at least").arg(leastHeight)));
        form.resize(client);
        QTRY_COMPARE(form.size(), client);
        QMenuBar *bar = form.MainMenu1;
        const QRect meni = bar->actionGeometry(form.Meni1);
        QVERIFY2(!meni.isEmpty() && bar->rect().contains(meni),
            qPrintable(QStringLiteral("Meni at %1,%2 %3x%4 in a bar %5 wide, drawn in %6")
                           .arg(meni.x())
                           .arg(meni.y())
                           .arg(meni.width())
                           .arg(meni.height())
                           .arg(bar->width())
                           .arg(QFontInfo(bar->font()).family())));
        const auto *overflow = bar->findChild<QWidget *>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(!overflow || !overflow->isVisible());
        QVERIFY(form.findChild<QScrollArea *>()->viewport()->height() > 0);
    }

private slots:
    void initTestCase() { toolkit::applyClassicLook(); }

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
        // A length beyond the data.
        QByteArray tooLong = SettingsWriter(false, 1).string("Gtk/FontName", "Sans 9").data();
        // The value's length, least significant byte first, before the value and its padding.
        tooLong[tooLong.size() - 9] = char(0x7f);
        QCOMPARE(xsettingsString(tooLong, "Gtk/FontName"), std::nullopt);
    }

    void theCountSaysHowManySettingsAreRead_data()
    {
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("fontRead");
        // The font is the fourth and last of the settings there.
        for (const bool bigEndian : {false, true}) {
            const char *order = bigEndian ? ", big-endian" : "";
            const auto row = [order](const char *name) -> QTestData & {
                return QTest::addRow("%s%s", name, order);
            };
            row("a count larger than the settings present") << bigEndian << 200 << true;
            row("the count of the settings present") << bigEndian << 4 << true;
            row("a count that leaves the last setting out") << bigEndian << 3 << false;
            row("a count of none") << bigEndian << 0 << false;
        }
    }

    void theCountSaysHowManySettingsAreRead()
    {
        QFETCH(bool, bigEndian);
        QFETCH(int, count);
        QFETCH(bool, fontRead);
        // The same settings, with the count given before them.
        QByteArray data = gnomeSettings(bigEndian);
        const QByteArray header = SettingsWriter(bigEndian, std::uint32_t(count)).data();
        data.replace(0, header.size(), header);
        // Settings past the count are not read, though the data holds them; settings the count
        // promises but the data lacks end the reading after those it holds.
        QCOMPARE(xsettingsString(data, "Gtk/FontName"),
            fontRead ? std::optional<std::string>("Cantarell 11") : std::nullopt);
        QCOMPARE(xsettingsString(data, "Xft/DPI"), std::nullopt);
        QCOMPARE(xsettingsString(data, "Net/ThemeName"),
            count >= 3 ? std::optional<std::string>("Adwaita") : std::nullopt);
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
        QTest::newRow("smallest pixels") << "Sans 6px" << sans << -1.0 << 6 << normal << upright;
        QTest::newRow("smallest pixels, once rounded")
            << "Sans 5.5px" << sans << -1.0 << 6 << normal << upright;
        QTest::newRow("too small in pixels, once rounded")
            << "Sans 5.4px" << sans << -1.0 << -1 << normal << upright;
        // The largest the window's menu can show: lines 33 pixels high (DejaVu Sans, which
        // "Sans" is here, at 28 pixels to the em, 21 points at the offscreen screen's 96 dots
        // to the inch), letters 40 pixels wide to the em; more counts as no size, however it
        // is written, bold or widened.
        QTest::newRow("largest pixels the menu shows")
            << "Sans Bold 28PX" << sans << -1.0 << 28 << bold << upright;
        QTest::newRow("largest points the menu shows")
            << "Sans 21" << sans << 21.0 << -1 << normal << upright;
        QTest::newRow("a pixel more than the menu shows")
            << "Sans Bold 29px" << sans << -1.0 << -1 << bold << upright;
        QTest::newRow("a pixel more than the menu shows, once rounded")
            << "Sans 28.5px" << sans << -1.0 << -1 << normal << upright;
        QTest::newRow("points drawn at a pixel more than the menu shows")
            << "Sans Italic 21.75" << sans << -1.0 << -1 << normal << italic;
        QTest::newRow("widened to what the menu shows")
            << "Sans Ultra-Expanded 20px" << sans << -1.0 << 20 << normal << upright;
        QTest::newRow("widened beyond what the menu shows")
            << "Sans Ultra-Expanded 21px" << sans << -1.0 << -1 << normal << upright;
        QTest::newRow("narrowed, no larger than the menu shows")
            << "Sans Condensed 28px" << sans << -1.0 << 28 << normal << upright;
        QTest::newRow("far more than the menu shows")
            << "Sans 40px" << sans << -1.0 << -1 << normal << upright;
        QTest::newRow("largest points an interface font has")
            << "Sans 72" << sans << -1.0 << -1 << normal << upright;
        QTest::newRow("largest pixels an interface font has")
            << "Sans 96PX" << sans << -1.0 << -1 << normal << upright;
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

    void interfaceSizesAreBoundedAsTheyAreDrawn_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("pixels");
        // 4 to 72 points, 5 1/3 to 96 pixels; pixels are drawn whole, so it is the whole
        // number of pixels that is bounded. -1: no size.
        QTest::newRow("4 points") << "Sans 4" << 4.0 << -1;
        QTest::newRow("under 4 points") << "Sans 3.999" << -1.0 << -1;
        QTest::newRow("72 points") << "Sans 72" << 72.0 << -1;
        QTest::newRow("over 72 points") << "Sans 72.01" << -1.0 << -1;
        QTest::newRow("5.4 pixels, drawn at 5") << "Sans 5.4px" << -1.0 << -1;
        QTest::newRow("5.34 pixels, drawn at 5") << "Sans 5.34px" << -1.0 << -1;
        QTest::newRow("5.5 pixels, drawn at 6") << "Sans 5.5px" << -1.0 << 6;
        QTest::newRow("6 pixels") << "Sans 6px" << -1.0 << 6;
        QTest::newRow("96 pixels") << "Sans 96px" << -1.0 << 96;
        QTest::newRow("96.4 pixels, drawn at 96") << "Sans 96.4px" << -1.0 << 96;
        QTest::newRow("96.5 pixels, drawn at 97") << "Sans 96.5px" << -1.0 << -1;
        QTest::newRow("not a number of pixels") << "Sans nanpx" << -1.0 << -1;
        QTest::newRow("infinite pixels") << "Sans infpx" << -1.0 << -1;
        QTest::newRow("more pixels than an int holds") << "Sans 1e308px" << -1.0 << -1;
        QTest::newRow("less than no pixels") << "Sans -infpx" << -1.0 << -1;
    }

    void interfaceSizesAreBoundedAsTheyAreDrawn()
    {
        QFETCH(QString, description);
        QFETCH(double, points);
        QFETCH(int, pixels);
        const std::optional<toolkit::FontDescription> font
            = toolkit::parseFontDescription(description.toStdString());
        QVERIFY(font);
        QCOMPARE(font->points.value_or(-1), points);
        QCOMPARE(font->pixels.value_or(-1), pixels);
    }

    void theLargestFontTakenStillShowsTheMenu_data()
    {
        QTest::addColumn<QString>("description");
        // Debian's interface families, the widest style of each; the menu's largest size.
        for (const char *family : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"}) {
            for (const char *style : {"", " Black", " Bold Italic", " Condensed"})
                QTest::addRow("%s%s", family, style)
                    << QStringLiteral("%1%2 %3px").arg(family, style).arg(largestShown);
        }
        QTest::newRow("in points") << QStringLiteral("DejaVu Serif Black 21");
        QTest::newRow("widened") << QStringLiteral("DejaVu Serif Black Ultra-Expanded 20px");
    }

    void theLargestFontTakenStillShowsTheMenu()
    {
        QFETCH(QString, description);
        const std::optional<QFont> font = fontFromDescription(description);
        QVERIFY(font);
        QVERIFY2(font->resolveMask() & QFont::SizeResolved, "the size was not taken");
        formShowsTheMenu(*font);
    }

    /// Fonts whose nominal size the menu could show (their em, widened, within its bound), but
    /// maybe not as Qt draws them: widened to the most and slanted, in a face installed as
    /// named or one fontconfig slants and emboldens itself where only the upright one is (the
    /// slant overhangs the advance). Whether the size is taken depends on the faces
    /// installed; either way the menu shows.
    void aWideSlantedFontStillShowsTheMenu_data()
    {
        QTest::addColumn<QString>("description");
        for (const char *family : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"}) {
            for (const char *style : {"Bold Italic", "Black Oblique", "Italic"})
                QTest::addRow("%s %s", family, style)
                    << QStringLiteral("%1 %2 Ultra-Expanded 20px").arg(family, style);
        }
        QTest::newRow("in points") << QStringLiteral("DejaVu Serif Bold Italic Ultra-Expanded 15");
    }

    void aWideSlantedFontStillShowsTheMenu()
    {
        QFETCH(QString, description);
        const std::optional<QFont> font = fontFromDescription(description);
        QVERIFY(font);
        formShowsTheMenu(*font);
    }

    void theTilesAndTheLabelKeepTheirOwnFont_data()
    {
        QTest::addColumn<QString>("description");
        QTest::newRow("bold") << "DejaVu Sans Bold 9";
        QTest::newRow("italic") << "DejaVu Sans Italic 9";
        QTest::newRow("every style word") << "DejaVu Serif Light Oblique Condensed Small-Caps 14";
        QTest::newRow("another family and size") << "DejaVu Sans Mono 20px";
    }

    void theTilesAndTheLabelKeepTheirOwnFont()
    {
        QFETCH(QString, description);
        const auto fonts = [] {
            TForm_pelmaro form;
            return std::tuple{form.tiles[1]->font(), form.Label1->font(), form.MainMenu1->font()};
        };
        const auto [tile, label, menu] = fonts();
        std::optional<QFont> published = fontFromDescription(description);
        QVERIFY(published);
        // Parts a desktop's font might have that no description gives.
        published->setUnderline(true);
        published->setOverline(true);
        published->setStrikeOut(true);
        published->setFixedPitch(true);
        published->setKerning(false);
        published->setLetterSpacing(QFont::AbsoluteSpacing, 3);
        published->setWordSpacing(5);
        published->setStyleStrategy(QFont::NoAntialias);
        published->setHintingPreference(QFont::PreferNoHinting);
        const auto [publishedTile, publishedLabel, publishedMenu] = [&] {
            const ApplicationFont desktops(*published);
            return fonts();
        }();
        QCOMPARE(publishedTile, tile);
        QCOMPARE(publishedLabel, label);
        QCOMPARE(QFontInfo(publishedTile).weight(), int(QFont::Normal));
        QVERIFY(!QFontInfo(publishedTile).italic());
        QVERIFY(!QFontInfo(publishedLabel).italic());
        QCOMPARE(QFontInfo(publishedLabel).weight(), int(QFont::Normal));
        // The menu takes the desktop's.
        QVERIFY(publishedMenu != menu);
        QCOMPARE(publishedMenu, *published);
    }
};

QTEST_MAIN(TestDesktopFont)
#include "tst_desktopfont.moc"
