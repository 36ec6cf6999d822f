// The rules the controls of every platform share, each read once here with plain character
// rules; each layer's tests check them again with the platform's own.
#include "toolkit/mnemonics.h"
#include "toolkit/scaling.h"
#include "toolkit/title.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ASCII letters and digits, and the two Latin letters beyond ASCII the tables use, with their
// capitals: enough to show that the rule asks the platform and never decides case itself.
constexpr char16_t smallC = u'\u010D'; // č
constexpr char16_t capitalC = u'\u010C'; // Č

bool isLetterOrDigit(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
        || c == smallC || c == capitalC;
}

char16_t toUpper(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - u'a' + u'A');
    return c == smallC ? capitalC : c;
}

std::u16string toLower(std::u16string_view text)
{
    std::u16string lower(text);
    for (char16_t &c : lower) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        else if (c == capitalC)
            c = smallC;
    }
    return lower;
}

constexpr toolkit::CharacterRules plainRules{isLetterOrDigit, toUpper};

struct MnemonicCase {
    const char *name;
    std::vector<std::u16string> captions;
    std::vector<std::u16string> expected;
};

class Mnemonics : public testing::TestWithParam<MnemonicCase> { };

TEST_P(Mnemonics, AreTheFirstFreeLetterOrDigit)
{
    EXPECT_EQ(toolkit::autoMnemonics(GetParam().captions, plainRules), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Captions, Mnemonics,
    testing::Values(MnemonicCase{"menuBar", {u"Meni"}, {u"&Meni"}},
        MnemonicCase{"menu", {u"Nova igra", u"Izlez"}, {u"&Nova igra", u"&Izlez"}},
        MnemonicCase{"sameFirstLetter", {u"Nova igra", u"Novi"}, {u"&Nova igra", u"N&ovi"}},
        MnemonicCase{
            "caseDoesNotMatter", {u"open", u"Options", u"OOO"}, {u"&open", u"O&ptions", u"OOO"}},
        MnemonicCase{"blanksAndPunctuationSkipped", {u" -x", u"x-y"}, {u" -&x", u"x-&y"}},
        MnemonicCase{"digitsCount", {u"1 igra", u"1 i 2"}, {u"&1 igra", u"1 &i 2"}},
        MnemonicCase{"ownMarkerKeptAndReserved", {u"Nova", u"Iz&nad"}, {u"N&ova", u"Iz&nad"}},
        MnemonicCase{"literalAmpersandMarksNothing", {u"A && B", u"Alfa"}, {u"A && B", u"&Alfa"}},
        MnemonicCase{
            "caseByThePlatformsRule", {u"\u010Ca", u"\u010Dab"}, {u"&\u010Ca", u"\u010D&ab"}},
        MnemonicCase{"empty", {u""}, {u""}}),
    [](const testing::TestParamInfo<MnemonicCase> &param) { return param.param.name; });

struct TitleCase {
    const char *name;
    std::u16string fileName;
    std::u16string title;
};

class Title : public testing::TestWithParam<TitleCase> { };

TEST_P(Title, ComesFromTheProgramFilesName)
{
    EXPECT_EQ(toolkit::applicationTitle(GetParam().fileName, toLower), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(FileNames, Title,
    testing::Values(TitleCase{"game", u"pelmaro", u"pelmaro"},
        TitleCase{"windowsProgram", u"pelmaro.exe", u"pelmaro"},
        TitleCase{"cutAtTheFirstFullStop", u"GAME.V2.EXE", u"Game"},
        TitleCase{"firstLetterKeepsItsCase", u"pelMARO", u"pelmaro"},
        TitleCase{"leadingFullStop", u".hidden", u""}, TitleCase{"empty", u"", u""},
        TitleCase{"oneLetter", u"X.EXE", u"X"},
        TitleCase{"caseByThePlatformsRule", u"\u010CA\u010C", u"\u010Ca\u010D"}),
    [](const testing::TestParamInfo<TitleCase> &param) { return param.param.name; });

TEST(MulDiv, RoundsHalfAwayFromZero)
{
    EXPECT_EQ(toolkit::mulDiv(11, 120, 96), 14); // 13.75
    EXPECT_EQ(toolkit::mulDiv(11, 144, 96), 17); // 16.5
    EXPECT_EQ(toolkit::mulDiv(-11, 144, 96), -17); // -16.5
    EXPECT_EQ(toolkit::mulDiv(128, 16, 13), 158); // 157.5…
    EXPECT_EQ(toolkit::mulDiv(88, 16, 13), 108); // 108.3…
}

TEST(LayoutScaling, NothingScalesAtTheDesignedResolution)
{
    const toolkit::LayoutScaling designed(96, 13);
    EXPECT_FALSE(designed.applies());
    // Even a text height off the designed one moves nothing at 96 dpi.
    EXPECT_FALSE(designed.controlsScale(16));
}

TEST(LayoutScaling, FontByResolutionThenControlsByTextHeight)
{
    const toolkit::LayoutScaling at144(144, 13);
    EXPECT_TRUE(at144.applies());
    EXPECT_EQ(at144.fontHeight(11), 17);
    EXPECT_FALSE(at144.controlsScale(13)); // the font kept its text height: controls stay
    EXPECT_TRUE(at144.controlsScale(20));
    EXPECT_EQ(at144.byTextHeight(128, 20), 197); // 196.9…
    EXPECT_EQ(at144.byTextHeight(24, 20), 37); // 36.9…
}

} // namespace
