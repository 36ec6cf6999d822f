// The Win32 controls in-process, under Wine with its display-less driver: what each control
// promises, read back through the Win32 API as any other code would read the window.
#include "application.h"
#include "form.h"
#include "image.h"
#include "label.h"
#include "menu.h"
#include "message_box.h"
#include "speed_button.h"
#include "text.h"

#include <gtest/gtest.h>
#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

using namespace toolkit;

namespace {

RECT clientOf(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return client;
}

RECT placeOf(HWND window)
{
    RECT place{};
    GetWindowRect(window, &place);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT *>(&place), 2);
    return place;
}

bool barShown(HWND window, LONG bar)
{
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    GetScrollBarInfo(window, bar, &info);
    return (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) == 0;
}

SCROLLINFO scrollInfo(HWND window, int bar)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window, bar, &info);
    return info;
}

/// Runs what is queued for this thread's windows (posted clicks, paints).
void pump()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

/// A case's name as GoogleTest takes it: its description, spaces made underscores.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case> &test)
{
    std::string name = test.param.name;
    for (char &c : name)
        if (c == ' ')
            c = '_';
    return name;
}

/// A form as the game's is laid out: the designed font, shown.
std::unique_ptr<TForm> makeForm(Size size)
{
    auto form = std::make_unique<TForm>();
    form->move(100, 100);
    form->setOuterSize(size);
    form->setFormFont({"MS Sans Serif", 11});
    ShowWindow(form->handle(), SW_SHOWNORMAL);
    pump();
    return form;
}

TSpeedButton *tileAt(TForm &form, int x, int y)
{
    auto *tile = new TSpeedButton(form.contents());
    tile->move(x, y);
    return tile;
}

// --- The scrolling client area -------------------------------------------------------------

/// Every bar as the rule has it: shown exactly while the controls reach past the client area,
/// its range their farthest edge and its page the client area, read from the window.
void expectBarsFollowTheControls(const TForm &form, SIZE range)
{
    const RECT client = clientOf(form.handle());
    EXPECT_EQ(barShown(form.handle(), OBJID_HSCROLL), range.cx > client.right);
    EXPECT_EQ(barShown(form.handle(), OBJID_VSCROLL), range.cy > client.bottom);
    if (range.cx > client.right) {
        const SCROLLINFO across = scrollInfo(form.handle(), SB_HORZ);
        EXPECT_EQ(across.nMax + 1, range.cx);
        EXPECT_EQ(static_cast<LONG>(across.nPage), client.right);
    }
    if (range.cy > client.bottom) {
        const SCROLLINFO down = scrollInfo(form.handle(), SB_VERT);
        EXPECT_EQ(down.nMax + 1, range.cy);
        EXPECT_EQ(static_cast<LONG>(down.nPage), client.bottom);
    }
}

struct BarsCase {
    const char *name;
    int right; // the farthest control's right edge, from the client width without bars
    int bottom; // and its bottom edge, from the client height without bars
    bool across;
    bool down;
};

class ScrollBars : public ::testing::TestWithParam<BarsCase> { };

TEST_P(ScrollBars, ShowWhileTheControlsReachPastTheClientArea)
{
    const BarsCase &c = GetParam();
    auto form = makeForm({300, 250});
    const RECT bare = clientOf(form->handle());
    const SIZE range{bare.right + c.right, bare.bottom + c.bottom};
    auto *farthest = tileAt(
        *form, range.cx - TSpeedButton::defaultWidth, range.cy - TSpeedButton::defaultHeight);
    tileAt(*form, 0, 0);
    EXPECT_EQ(barShown(form->handle(), OBJID_HSCROLL), c.across) << c.name;
    EXPECT_EQ(barShown(form->handle(), OBJID_VSCROLL), c.down) << c.name;
    expectBarsFollowTheControls(*form, range);

    // Hidden controls take no part.
    ShowWindow(farthest->handle(), SW_HIDE);
    form->setOuterSize({301, 251}); // any change of size works the bars out again
    EXPECT_FALSE(barShown(form->handle(), OBJID_HSCROLL)) << c.name;
    EXPECT_FALSE(barShown(form->handle(), OBJID_VSCROLL)) << c.name;
}

const int scrollBarWidth = GetSystemMetrics(SM_CXVSCROLL);

INSTANTIATE_TEST_SUITE_P(Layouts, ScrollBars,
    ::testing::Values(BarsCase{"everything fits", 0, 0, false, false},
        BarsCase{"too wide", 1, -30, true, false}, BarsCase{"too high", -30, 1, false, true},
        BarsCase{"both", 40, 40, true, true},
        // Fits across only without the vertical bar, which the height calls for.
        BarsCase{"wide enough until the other bar shows", -scrollBarWidth / 2, 1, true, true},
        BarsCase{"high enough until the other bar shows", 1, -scrollBarWidth / 2, true, true}),
    caseName<BarsCase>);

TEST(Scrolling, MovesEveryControlAlikeAndAGrownWindowPutsThemBack)
{
    auto form = makeForm({138, 154});
    std::vector<TSpeedButton *> tiles;
    tiles.reserve(5);
    for (int i = 0; i < 5; ++i)
        tiles.push_back(tileAt(*form, 23 * (i + 1), 22 * (i + 1)));
    std::vector<RECT> designed;
    designed.reserve(tiles.size());
    for (const auto *tile : tiles)
        designed.push_back(placeOf(tile->handle()));
    ASSERT_TRUE(barShown(form->handle(), OBJID_VSCROLL));
    ASSERT_TRUE(barShown(form->handle(), OBJID_HSCROLL));

    for (int i = 0; i < 3; ++i)
        SendMessageW(form->handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessageW(form->handle(), WM_HSCROLL, SB_PAGEDOWN, 0);
    const int down = scrollInfo(form->handle(), SB_VERT).nPos;
    const int across = scrollInfo(form->handle(), SB_HORZ).nPos;
    EXPECT_GT(down, 0);
    EXPECT_GT(across, 0);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const RECT now = placeOf(tiles[i]->handle());
        EXPECT_EQ(now.left, designed[i].left - across) << i;
        EXPECT_EQ(now.top, designed[i].top - down) << i;
    }

    // Past the end it goes no further.
    SendMessageW(form->handle(), WM_VSCROLL, SB_BOTTOM, 0);
    const SCROLLINFO bottom = scrollInfo(form->handle(), SB_VERT);
    EXPECT_EQ(bottom.nPos, bottom.nMax - static_cast<int>(bottom.nPage) + 1);
    EXPECT_EQ(placeOf(tiles.back()->handle()).bottom, clientOf(form->handle()).bottom);

    form->setOuterSize({400, 400});
    EXPECT_FALSE(barShown(form->handle(), OBJID_VSCROLL));
    EXPECT_FALSE(barShown(form->handle(), OBJID_HSCROLL));
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const RECT now = placeOf(tiles[i]->handle());
        EXPECT_EQ(now.left, designed[i].left) << i;
        EXPECT_EQ(now.top, designed[i].top) << i;
    }
}

TEST(Scrolling, AWindowResizedWhileScrolledMeasuresTheRangesUnscrolled)
{
    auto form = makeForm({138, 154});
    // The farthest tile ends at (138, 132) in the contents, wherever they are scrolled to.
    tileAt(*form, 0, 0);
    tileAt(*form, 115, 110);
    SendMessageW(form->handle(), WM_VSCROLL, SB_BOTTOM, 0);
    SendMessageW(form->handle(), WM_HSCROLL, SB_BOTTOM, 0);
    ASSERT_GT(scrollInfo(form->handle(), SB_VERT).nPos, 0);
    ASSERT_GT(scrollInfo(form->handle(), SB_HORZ).nPos, 0);
    for (const Size size : {Size{130, 150}, Size{145, 160}}) {
        form->setOuterSize(size);
        ASSERT_GT(scrollInfo(form->handle(), SB_VERT).nPos, 0) << size.width;
        ASSERT_GT(scrollInfo(form->handle(), SB_HORZ).nPos, 0) << size.width;
        expectBarsFollowTheControls(*form, SIZE{138, 132});
    }
}

// --- A change of resolution ----------------------------------------------------------------

// The game's layout as designed at 96 dpi: the form's font, whose text "0" is 13 pixels high
// there, and the places of the picture and of the label, which has that font as its own.
constexpr int designedFontHeight = 11;
constexpr int designedTextHeight = 13;
constexpr POINT designedPicture{128, 24};
constexpr POINT designedLabel{128, 88};
constexpr Size designedWindow{138, 154};

struct GameLayout {
    std::unique_ptr<TForm> form;
    TImage *picture = nullptr;
    TLabel *label = nullptr;
    std::vector<TSpeedButton *> tiles;
};

/// A form laid out as the game lays out its window: the picture and the label placed, the
/// layout scaled to the screen, then the tiles made, then shown.
GameLayout layOutAsTheGame()
{
    GameLayout game;
    game.form = std::make_unique<TForm>();
    TForm &form = *game.form;
    form.move(100, 100);
    form.setOuterSize(designedWindow);
    form.setFormFont({"MS Sans Serif", designedFontHeight});
    game.picture = new TImage(form.contents()); // no picture loaded: it keeps its place alone
    game.picture->move(designedPicture.x, designedPicture.y);
    game.label = new TLabel(form.contents());
    game.label->setFont({"MS Sans Serif", designedFontHeight});
    game.label->move(designedLabel.x, designedLabel.y);
    game.label->setCaption("www.example.com");
    form.scaleToScreen(designedTextHeight);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            game.tiles.push_back(tileAt(form, 23 * column, 22 * row));
    ShowWindow(form.handle(), SW_SHOWNORMAL);
    pump();
    return game;
}

/// What the system sends a window moved to a screen of `dpi`, suggesting `place`.
void moveToResolution(const TForm &form, int dpi, RECT place)
{
    SendMessageW(
        form.handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&place));
}

/// The window's rectangle grown as Windows grows it on a screen of `dpi`, at another place.
RECT suggestedAt(int dpi)
{
    return {
        400, 150, 400 + designedWindow.width * dpi / 96, 150 + designedWindow.height * dpi / 96};
}

LONG fontHeightOf(HWND window)
{
    auto *const font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    LOGFONTW described{};
    if (font == nullptr || GetObjectW(font, sizeof described, &described) == 0)
        return 0;
    return described.lfHeight;
}

UniqueFont namedFont(int pixelHeight)
{
    return UniqueFont(CreateFontW(-pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
        DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif"));
}

/// How large `text` is in "MS Sans Serif" `pixelHeight` pixels high, as the screen measures it.
SIZE extentIn(int pixelHeight, const wchar_t *text)
{
    const UniqueFont font = namedFont(pixelHeight);
    const WindowDC screen(nullptr);
    const Selection selected(screen.get(), font.get());
    SIZE extent{};
    GetTextExtentPoint32W(screen.get(), text, lstrlenW(text), &extent);
    return extent;
}

/// A designed coordinate or font height for a form font whose "0" is `textHeight` high: grown
/// in proportion, rounded half up, once the text height is no longer the designed one.
int byTextHeight(int designed, int textHeight)
{
    if (textHeight == designedTextHeight)
        return designed;
    return (2 * designed * textHeight + designedTextHeight) / (2 * designedTextHeight);
}

/// The bars as the rule has them for every visible child as it stands, unscrolled.
void expectBarsFollowTheChildren(const TForm &form)
{
    const int across = scrollInfo(form.handle(), SB_HORZ).nPos;
    const int down = scrollInfo(form.handle(), SB_VERT).nPos;
    SIZE range{};
    for (HWND child = GetWindow(form.handle(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child) == FALSE)
            continue;
        const RECT place = placeOf(child);
        range.cx = std::max<LONG>(range.cx, place.right + across);
        range.cy = std::max<LONG>(range.cy, place.bottom + down);
    }
    expectBarsFollowTheControls(form, range);
}

struct ResolutionCase {
    const char *name;
    std::vector<int> steps; // the resolutions it is moved to, in turn: the last one counts
    LONG formFontHeight; // 11 pixels at 96 dpi, scaled and rounded half up
};

class ResolutionChange : public ::testing::TestWithParam<ResolutionCase> { };

TEST_P(ResolutionChange, TakesTheSuggestedPlaceAndTheLayoutOfAStartThere)
{
    const ResolutionCase &c = GetParam();
    ASSERT_EQ(GetDeviceCaps(WindowDC(nullptr).get(), LOGPIXELSY), 96) << "the prefix's";
    const GameLayout game = layOutAsTheGame();
    std::vector<RECT> tilePlaces;
    tilePlaces.reserve(game.tiles.size());
    for (const auto *tile : game.tiles)
        tilePlaces.push_back(placeOf(tile->handle()));
    for (const int dpi : c.steps)
        moveToResolution(*game.form, dpi, suggestedAt(dpi));
    pump();

    RECT window{};
    GetWindowRect(game.form->handle(), &window);
    const RECT suggested = suggestedAt(c.steps.back());
    EXPECT_EQ(window.left, suggested.left);
    EXPECT_EQ(window.top, suggested.top);
    EXPECT_EQ(window.right, suggested.right);
    EXPECT_EQ(window.bottom, suggested.bottom);

    // The tiles, made by the program after the layout was scaled, keep their places and sizes,
    // in the form's font.
    for (std::size_t i = 0; i < game.tiles.size(); ++i) {
        const RECT place = placeOf(game.tiles[i]->handle());
        EXPECT_EQ(place.left, tilePlaces[i].left) << i;
        EXPECT_EQ(place.top, tilePlaces[i].top) << i;
        EXPECT_EQ(place.right - place.left, TSpeedButton::defaultWidth) << i;
        EXPECT_EQ(place.bottom - place.top, TSpeedButton::defaultHeight) << i;
        EXPECT_EQ(fontHeightOf(game.tiles[i]->handle()), -c.formFontHeight) << i;
    }
    // The picture and the label go by the height of the form font's text, the label's own
    // font too, and the label is as large as its text in it.
    const int textHeight = extentIn(c.formFontHeight, L"0").cy;
    const RECT picture = placeOf(game.picture->handle());
    EXPECT_EQ(picture.left, byTextHeight(designedPicture.x, textHeight));
    EXPECT_EQ(picture.top, byTextHeight(designedPicture.y, textHeight));
    const int labelFont = byTextHeight(designedFontHeight, textHeight);
    EXPECT_EQ(fontHeightOf(game.label->handle()), -labelFont);
    const RECT label = placeOf(game.label->handle());
    EXPECT_EQ(label.left, byTextHeight(designedLabel.x, textHeight));
    EXPECT_EQ(label.top, byTextHeight(designedLabel.y, textHeight));
    const SIZE text = extentIn(labelFont, L"www.example.com");
    EXPECT_EQ(label.right - label.left, text.cx);
    EXPECT_EQ(label.bottom - label.top, text.cy);
    expectBarsFollowTheChildren(*game.form);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ResolutionChange,
    ::testing::Values(ResolutionCase{"to 120 dpi", {120}, 14},
        ResolutionCase{"to 144 dpi", {144}, 17}, ResolutionCase{"to 192 dpi", {192}, 22},
        // From one scaled layout to another: from the design again, not from the last one.
        ResolutionCase{"to 144 then 120 dpi", {144, 120}, 14},
        ResolutionCase{"to 192 then 144 dpi", {192, 144}, 17}),
    caseName<ResolutionCase>);

/// The window as the tree shows it: its rectangle, its children's places and fonts, its bars.
struct TreeReading {
    RECT window{};
    std::vector<RECT> places;
    std::vector<LONG> fonts;
    SCROLLINFO across{};
    SCROLLINFO down{};
    bool acrossShown = false;
    bool downShown = false;
};

TreeReading readTree(const TForm &form)
{
    TreeReading reading;
    GetWindowRect(form.handle(), &reading.window);
    for (HWND child = GetWindow(form.handle(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        reading.places.push_back(placeOf(child));
        reading.fonts.push_back(fontHeightOf(child));
    }
    reading.across = scrollInfo(form.handle(), SB_HORZ);
    reading.down = scrollInfo(form.handle(), SB_VERT);
    reading.acrossShown = barShown(form.handle(), OBJID_HSCROLL);
    reading.downShown = barShown(form.handle(), OBJID_VSCROLL);
    return reading;
}

void expectSameRect(const RECT &a, const RECT &b, const std::string &what)
{
    EXPECT_EQ(a.left, b.left) << what;
    EXPECT_EQ(a.top, b.top) << what;
    EXPECT_EQ(a.right, b.right) << what;
    EXPECT_EQ(a.bottom, b.bottom) << what;
}

void expectSameBar(const SCROLLINFO &a, const SCROLLINFO &b, const std::string &what)
{
    EXPECT_EQ(a.nMin, b.nMin) << what;
    EXPECT_EQ(a.nMax, b.nMax) << what;
    EXPECT_EQ(a.nPage, b.nPage) << what;
    EXPECT_EQ(a.nPos, b.nPos) << what;
}

struct RoundTripCase {
    const char *name;
    int acrossLines; // the contents scrolled so many lines across, and down, before the trip
    int downLines;
};

class ResolutionRoundTrip : public ::testing::TestWithParam<RoundTripCase> { };

TEST_P(ResolutionRoundTrip, BackAtTheDesignedResolutionIsTheLayoutAsItStarted)
{
    const RoundTripCase &c = GetParam();
    const GameLayout game = layOutAsTheGame();
    const HWND form = game.form->handle();
    for (int i = 0; i < c.acrossLines; ++i)
        SendMessageW(form, WM_HSCROLL, SB_LINEDOWN, 0);
    for (int i = 0; i < c.downLines; ++i)
        SendMessageW(form, WM_VSCROLL, SB_LINEDOWN, 0);
    ASSERT_EQ(scrollInfo(form, SB_HORZ).nPos, 8 * c.acrossLines) << "the start's bars";
    ASSERT_EQ(scrollInfo(form, SB_VERT).nPos, 8 * c.downLines) << "the start's bars";
    const TreeReading started = readTree(*game.form);

    moveToResolution(*game.form, 144, suggestedAt(144));
    moveToResolution(*game.form, 96, started.window);
    pump();
    const TreeReading back = readTree(*game.form);
    expectSameRect(back.window, started.window, "the window");
    ASSERT_EQ(back.places.size(), started.places.size());
    for (std::size_t i = 0; i < started.places.size(); ++i) {
        expectSameRect(back.places[i], started.places[i], "child " + std::to_string(i));
        EXPECT_EQ(back.fonts[i], started.fonts[i]) << "child " << i;
    }
    expectSameBar(back.across, started.across, "across");
    expectSameBar(back.down, started.down, "down");
    EXPECT_EQ(back.acrossShown, started.acrossShown);
    EXPECT_EQ(back.downShown, started.downShown);
}

INSTANTIATE_TEST_SUITE_P(Scrolls, ResolutionRoundTrip,
    ::testing::Values(RoundTripCase{"unscrolled", 0, 0}, RoundTripCase{"scrolled across", 3, 0}),
    caseName<RoundTripCase>);

// --- The speed button ----------------------------------------------------------------------

enum class Mouse { downInside, doubleInside, moveOutside, moveInside, upInside, upOutside };

struct PressCase {
    const char *name;
    std::vector<Mouse> events;
    int clicks;
};

class SpeedButtonPress : public ::testing::TestWithParam<PressCase> { };

TEST_P(SpeedButtonPress, ClicksOnlyOnAReleaseOverIt)
{
    const PressCase &c = GetParam();
    auto form = makeForm({300, 250});
    TSpeedButton *tile = tileAt(*form, 10, 10);
    int clicks = 0;
    tile->OnClick = [&](TObject *sender) {
        EXPECT_EQ(sender, tile);
        ++clicks;
    };
    const LPARAM inside = MAKELPARAM(5, 5);
    const LPARAM outside = MAKELPARAM(60, 60);
    for (const Mouse event : c.events) {
        switch (event) {
        case Mouse::downInside:
            SendMessageW(tile->handle(), WM_LBUTTONDOWN, MK_LBUTTON, inside);
            EXPECT_TRUE(tile->isDown()) << c.name;
            break;
        case Mouse::doubleInside:
            SendMessageW(tile->handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, inside);
            EXPECT_TRUE(tile->isDown()) << c.name;
            break;
        case Mouse::moveOutside:
            SendMessageW(tile->handle(), WM_MOUSEMOVE, MK_LBUTTON, outside);
            EXPECT_FALSE(tile->isDown()) << c.name;
            break;
        case Mouse::moveInside:
            SendMessageW(tile->handle(), WM_MOUSEMOVE, MK_LBUTTON, inside);
            break;
        case Mouse::upInside:
            SendMessageW(tile->handle(), WM_LBUTTONUP, 0, inside);
            break;
        case Mouse::upOutside:
            SendMessageW(tile->handle(), WM_LBUTTONUP, 0, outside);
            break;
        }
        pump();
    }
    EXPECT_EQ(clicks, c.clicks) << c.name;
    EXPECT_FALSE(tile->isDown()) << c.name;
    EXPECT_EQ(GetCapture(), nullptr) << c.name;
    EXPECT_NE(GetFocus(), tile->handle()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Sequences, SpeedButtonPress,
    ::testing::Values(PressCase{"click", {Mouse::downInside, Mouse::upInside}, 1},
        PressCase{"released elsewhere", {Mouse::downInside, Mouse::upOutside}, 0},
        PressCase{"left and back",
            {Mouse::downInside, Mouse::moveOutside, Mouse::moveInside, Mouse::upInside}, 1},
        PressCase{"left and released there",
            {Mouse::downInside, Mouse::moveOutside, Mouse::upOutside}, 0},
        PressCase{"double click",
            {Mouse::downInside, Mouse::upInside, Mouse::doubleInside, Mouse::upInside}, 2},
        PressCase{"release with no press", {Mouse::upInside}, 0}),
    caseName<PressCase>);

/// The columns of `window`'s client area where it shows something darker than its face, as read
/// back from the window's own pixels.
std::vector<int> inkedColumns(HWND window)
{
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    const RECT client = clientOf(window);
    const WindowDC dc(window);
    std::vector<int> columns;
    for (int x = 0; x < client.right; ++x)
        for (int y = 3; y < client.bottom - 3; ++y)
            if (const COLORREF pixel = GetPixel(dc.get(), x, y); pixel != CLR_INVALID
                && GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 200 && x >= 3
                && x < client.right - 3) {
                columns.push_back(x);
                break;
            }
    return columns;
}

TEST(SpeedButton, HasTheClassicSizeAndACaptionWithoutMnemonics)
{
    auto form = makeForm({300, 250});
    TSpeedButton *tile = tileAt(*form, 0, 0);
    EXPECT_EQ(tile->width(), 23);
    EXPECT_EQ(tile->height(), 22);
    const bool tabStop = (GetWindowLongPtrW(tile->handle(), GWL_STYLE) & WS_TABSTOP) != 0;
    EXPECT_FALSE(tabStop);
    // "&&" drawn as a mnemonic's text would be one ampersand, "&" alone nothing: drawn as it
    // stands, the two are twice and once as wide on the screen.
    tile->setCaption("&");
    const std::vector<int> one = inkedColumns(tile->handle());
    tile->setCaption("&&");
    const std::vector<int> two = inkedColumns(tile->handle());
    ASSERT_FALSE(one.empty()) << "no ampersand drawn";
    ASSERT_FALSE(two.empty());
    EXPECT_GE(two.back() - two.front() + 1, 2 * (one.back() - one.front() + 1));
    EXPECT_EQ(tile->caption(), "&&");
}

TEST(SpeedButton, GivenTheFocusHandsItBackToItsWindow)
{
    auto form = makeForm({300, 250});
    TSpeedButton *tile = tileAt(*form, 0, 0);
    SetFocus(tile->handle());
    EXPECT_EQ(GetFocus(), form->handle());
}

TEST(SpeedButton, AClickWhileItsWindowTakesNoInputIsNone)
{
    auto form = makeForm({300, 250});
    TSpeedButton *tile = tileAt(*form, 0, 0);
    int clicks = 0;
    tile->OnClick = [&](TObject *) { ++clicks; };
    EnableWindow(form->handle(), FALSE); // as a modal box does
    SendMessageW(tile->handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 0);
    EnableWindow(form->handle(), TRUE);
    SendMessageW(tile->handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
}

// --- What a screen reader reads ------------------------------------------------------------

struct AccessibleReading {
    HRESULT named = E_FAIL;
    std::wstring name;
    long role = 0;
    std::wstring action;
};

AccessibleReading readAccessible(IAccessible &object)
{
    AccessibleReading reading;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    reading.named = object.get_accName(self, &name);
    if (name != nullptr) {
        reading.name = name;
        SysFreeString(name);
    }
    VARIANT role{};
    if (SUCCEEDED(object.get_accRole(self, &role)) && role.vt == VT_I4)
        reading.role = role.lVal;
    BSTR action = nullptr;
    if (SUCCEEDED(object.get_accDefaultAction(self, &action)) && action != nullptr) {
        reading.action = action;
        SysFreeString(action);
    }
    return reading;
}

ComPtr<IAccessible> accessibleOf(HWND window)
{
    ComPtr<IAccessible> object;
    AccessibleObjectFromWindow(
        window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible), object.putVoid());
    return object;
}

TEST(Accessibility, TilesArePushButtonsNamedByTheirCaptionThatTheReaderCanPress)
{
    auto form = makeForm({300, 250});
    TSpeedButton *tile = tileAt(*form, 0, 0);
    TSpeedButton *hole = tileAt(*form, 23, 0);
    tile->setCaption("7");
    int clicks = 0;
    tile->OnClick = [&](TObject *) { ++clicks; };

    ComPtr<IAccessible> object = accessibleOf(tile->handle());
    ASSERT_TRUE(object);
    AccessibleReading reading = readAccessible(*object.get());
    EXPECT_EQ(reading.role, ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(reading.named, S_OK);
    EXPECT_EQ(reading.name, L"7");
    EXPECT_EQ(reading.action, L"Press");

    ComPtr<IAccessible> empty = accessibleOf(hole->handle());
    ASSERT_TRUE(empty);
    reading = readAccessible(*empty.get());
    EXPECT_EQ(reading.role, ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(reading.named, S_FALSE);
    EXPECT_TRUE(reading.name.empty());

    // Pressed after the call returns: it may open a modal box.
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    EXPECT_EQ(object->accDoDefaultAction(self), S_OK);
    EXPECT_EQ(clicks, 0);
    pump();
    EXPECT_EQ(clicks, 1);

    // A reader still holding the tile once it is gone is told so, and nothing breaks.
    delete tile;
    BSTR name = nullptr;
    EXPECT_EQ(object->get_accName(self, &name), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(object->accDoDefaultAction(self), CO_E_OBJNOTCONNECTED);
}

TEST(Accessibility, TheLabelIsStaticTextNamedByItsText)
{
    auto form = makeForm({300, 250});
    auto *label = new TLabel(form->contents());
    label->setCaption("www.example.com");
    ComPtr<IAccessible> object = accessibleOf(label->handle());
    ASSERT_TRUE(object);
    const AccessibleReading reading = readAccessible(*object.get());
    EXPECT_EQ(reading.role, ROLE_SYSTEM_STATICTEXT);
    EXPECT_EQ(reading.name, L"www.example.com");
}

// --- The label -----------------------------------------------------------------------------

TEST(Label, IsAsLargeAsItsTextInItsOwnFontAndShowsAmpersandsAsTheyAre)
{
    auto form = makeForm({300, 250});
    auto *label = new TLabel(form->contents());
    label->setFont({"MS Sans Serif", 11});
    label->move(128, 88);
    // The font the layout names, made here as any program makes it, and the text measured as
    // DrawText lays out one line of it, '&' a plain character.
    LOGFONTW named{};
    named.lfHeight = -11;
    named.lfWeight = FW_NORMAL;
    named.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(named.lfFaceName, L"MS Sans Serif", LF_FACESIZE);
    const UniqueFont font(CreateFontIndirectW(&named));
    for (const wchar_t *text : {L"www.example.com", L"a&b", L"W"}) {
        label->setCaption(narrow(text));
        const WindowDC screen(nullptr);
        const Selection selected(screen.get(), font.get());
        RECT extent{};
        DrawTextW(screen.get(), text, -1, &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        EXPECT_EQ(label->width(), extent.right) << narrow(text);
        EXPECT_EQ(label->height(), extent.bottom) << narrow(text);
        EXPECT_EQ(label->x(), 128) << narrow(text);
        const bool plain = (GetWindowLongPtrW(label->handle(), GWL_STYLE) & SS_NOPREFIX) != 0;
        EXPECT_TRUE(plain) << narrow(text);
    }
}

// --- The menu ------------------------------------------------------------------------------

std::wstring menuText(HMENU menu, UINT position)
{
    wchar_t text[64]{};
    GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
    return text;
}

TEST(Menu, MarksMnemonicsAndSendsEachCommandToItsEntry)
{
    auto form = makeForm({300, 250});
    auto *bar = new TMainMenu(form.get());
    form->setMenuBar(bar);
    auto *game = new TMenuItem("Meni", form.get());
    auto *deal = new TMenuItem("Nova igra", form.get());
    auto *quit = new TMenuItem("Izlez", form.get());
    auto *next = new TMenuItem("Nastavi", form.get()); // N taken: its next free letter
    game->add(deal);
    game->add(quit);
    game->add(next);
    bar->add(game);

    const HMENU menu = GetMenu(form->handle());
    ASSERT_EQ(menu, bar->handle());
    EXPECT_EQ(menuText(menu, 0), L"&Meni");
    const HMENU popup = GetSubMenu(menu, 0);
    EXPECT_EQ(menuText(popup, 0), L"&Nova igra");
    EXPECT_EQ(menuText(popup, 1), L"&Izlez");
    EXPECT_EQ(menuText(popup, 2), L"N&astavi");

    TObject *chosen = nullptr;
    deal->OnClick = [&](TObject *sender) { chosen = sender; };
    quit->OnClick = [&](TObject *sender) { chosen = sender; };
    SendMessageW(form->handle(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(popup, 1), 0), 0);
    EXPECT_EQ(chosen, quit);
    SendMessageW(form->handle(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(popup, 0), 0), 0);
    EXPECT_EQ(chosen, deal);
    // A control's notification with the same number is no menu command, even the button's
    // click, whose notification code is a menu's 0.
    chosen = nullptr;
    SendMessageW(form->handle(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(popup, 0), BN_CLICKED),
        reinterpret_cast<LPARAM>(form->handle()));
    EXPECT_EQ(chosen, nullptr);
}

// --- Lifetimes -----------------------------------------------------------------------------

TEST(Lifetime, ADeletedControlTakesItsWindowAlong)
{
    auto form = makeForm({300, 250});
    TSpeedButton *tile = tileAt(*form, 0, 0);
    const HWND window = tile->handle();
    ASSERT_TRUE(IsWindow(window));
    delete tile;
    EXPECT_FALSE(IsWindow(window));
}

TEST(Lifetime, ObjectsOutliveTheirWindowsSafely)
{
    auto form = makeForm({300, 250});
    TSpeedButton *tile = tileAt(*form, 0, 0);
    auto *label = new TLabel(form->contents());
    label->setCaption("x");
    auto *bar = new TMainMenu(form.get());
    form->setMenuBar(bar);
    bool destroyed = false;
    form->OnDestroyed = [&] { destroyed = true; };
    form->close(); // as the close box: the window goes, the objects stay
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(form->handle(), nullptr);
    EXPECT_EQ(tile->handle(), nullptr);
    EXPECT_EQ(label->handle(), nullptr);
    EXPECT_TRUE(IsMenu(bar->handle())); // the menu is the form's to destroy, later
    tile->setCaption("still there");
    delete tile;
    form.reset();
}

// --- The application title -----------------------------------------------------------------

struct TitleCase {
    const wchar_t *path;
    const wchar_t *title;
};

class Title : public ::testing::TestWithParam<TitleCase> { };

std::string titleName(const ::testing::TestParamInfo<TitleCase> &test)
{
    return "path" + std::to_string(test.index);
}

TEST_P(Title, ComesFromTheProgramFilesNameWithoutItsFolder)
{
    EXPECT_EQ(applicationTitle(GetParam().path), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Paths, Title,
    ::testing::Values(TitleCase{L"C:\\Games\\pelmaro.exe", L"pelmaro"},
        TitleCase{L"C:\\GAME.V2.EXE", L"Game"},
        TitleCase{L"Z:/opt/Play.Me/PELMARO.EXE", L"Pelmaro"},
        TitleCase{L"\\\\server\\share\\\u00C4\u00D6\u00DC.exe", L"\u00C4\u00F6\u00FC"},
        TitleCase{L"pelmaro", L"pelmaro"}),
    titleName);

// --- The message box -----------------------------------------------------------------------

/// What a box shows, read in its owner's WM_ENTERIDLE: a modal box sends it there whenever it
/// has shown itself and waits for the player. The box is then closed as the case says.
struct BoxReading {
    std::wstring title;
    std::wstring text;
    std::wstring button;
    bool visible = false;
    bool okIsDefault = false;
    bool hasIcon = false;
    bool ownerBlocked = false;
    POINT centre{};
};

// The bits of a button's style that say which kind of button it is.
constexpr LONG_PTR buttonType = 0x0F;

enum class Close { okButton, enter, escape, closeBox };

struct BoxWatch {
    Close how = Close::okButton;
    WNDPROC owners = nullptr;
    bool seen = false;
    BoxReading reading;
};

BoxWatch *boxWatch = nullptr;

void readAndClose(HWND box, BoxWatch &watch)
{
    BoxReading &reading = watch.reading;
    reading.title = windowText(box);
    reading.text = windowText(GetDlgItem(box, 0xFFFF));
    reading.button = windowText(GetDlgItem(box, IDOK));
    reading.visible = IsWindowVisible(box) != FALSE;
    reading.okIsDefault
        = (GetWindowLongPtrW(GetDlgItem(box, IDOK), GWL_STYLE) & buttonType) == BS_DEFPUSHBUTTON;
    reading.hasIcon = GetDlgItem(box, 0x14) != nullptr;
    reading.ownerBlocked = IsWindowEnabled(GetWindow(box, GW_OWNER)) == FALSE;
    RECT place{};
    GetWindowRect(box, &place);
    reading.centre = {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    const HWND ok = GetDlgItem(box, IDOK);
    switch (watch.how) {
    case Close::okButton:
        PostMessageW(ok, BM_CLICK, 0, 0);
        break;
    case Close::enter:
        PostMessageW(ok, WM_KEYDOWN, VK_RETURN, 0);
        break;
    case Close::escape:
        PostMessageW(ok, WM_KEYDOWN, VK_ESCAPE, 0);
        break;
    case Close::closeBox:
        PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
}

// Past this, a box that never told its owner is closed unread, so that the case fails.
constexpr UINT_PTR giveUpTimer = 1;
constexpr UINT giveUpAfter = 30000; // ms

LRESULT CALLBACK watchingOwner(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && !boxWatch->seen) {
        boxWatch->seen = true;
        readAndClose(reinterpret_cast<HWND>(lParam), *boxWatch);
    }
    if (message == WM_TIMER && wParam == giveUpTimer) {
        KillTimer(window, giveUpTimer);
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND box, LPARAM) {
                wchar_t name[16]{};
                GetClassNameW(box, name, 16);
                if (std::wstring(name) == L"#32770")
                    PostMessageW(box, WM_CLOSE, 0, 0);
                return TRUE;
            },
            0);
    }
    return CallWindowProcW(boxWatch->owners, window, message, wParam, lParam);
}

class Congratulation : public ::testing::TestWithParam<Close> { };

TEST_P(Congratulation, ShowsTheTextWithOneOkButtonAndClosesEveryWay)
{
    auto form = makeForm({300, 250});
    BoxWatch watch;
    watch.how = GetParam();
    boxWatch = &watch;
    watch.owners = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        form->handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&watchingOwner)));
    SetTimer(form->handle(), giveUpTimer, giveUpAfter, nullptr);
    showMessage("BRAVO Majstore!!!", form.get());
    KillTimer(form->handle(), giveUpTimer);
    SetWindowLongPtrW(form->handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watch.owners));
    boxWatch = nullptr;
    ASSERT_TRUE(watch.seen) << "no box told its owner it waits";
    const BoxReading &reading = watch.reading;
    // The title rule applied to this program's own name, layer_tests.exe.
    EXPECT_EQ(reading.title, L"layer_tests");
    EXPECT_EQ(reading.text, L"BRAVO Majstore!!!");
    EXPECT_EQ(reading.button, L"OK");
    EXPECT_TRUE(reading.visible);
    EXPECT_TRUE(reading.okIsDefault);
    EXPECT_FALSE(reading.hasIcon);
    EXPECT_TRUE(reading.ownerBlocked);
    EXPECT_LE(std::abs(2 * reading.centre.x - GetSystemMetrics(SM_CXSCREEN)), 2);
    EXPECT_LE(std::abs(2 * reading.centre.y - GetSystemMetrics(SM_CYSCREEN)), 2);
    EXPECT_TRUE(IsWindowEnabled(form->handle()));
}

std::string closingName(const ::testing::TestParamInfo<Close> &test)
{
    switch (test.param) {
    case Close::okButton:
        return "okButton";
    case Close::enter:
        return "enter";
    case Close::escape:
        return "escape";
    case Close::closeBox:
        return "closeBox";
    }
    return "unknown";
}

INSTANTIATE_TEST_SUITE_P(Closing, Congratulation,
    ::testing::Values(Close::okButton, Close::enter, Close::escape, Close::closeBox), closingName);

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // COM for the accessible objects and the application window, as the program has them.
    const Application application(argc, argv);
    return RUN_ALL_TESTS();
}
