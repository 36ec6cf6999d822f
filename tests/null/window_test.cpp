// The window class on controls that only keep what is done to them: its stored layout, its
// tiles, its menu, the congratulation and its shut-down, read from the controls themselves.
#include "colors.h"
#include "form.h"
#include "image.h"
#include "journal.h"
#include "label.h"
#include "main_pelmaro.h"
#include "menu.h"
#include "speed_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using toolkit::journal;

/// The start-up arrangement, row by row from the top left; "" is the empty place.
const std::array<std::string, 16> startupCaptions{
    "6", "13", "9", "8", "7", "15", "12", "3", "2", "5", "14", "10", "4", "1", "11", ""};

class NullWindow : public ::testing::Test {
protected:
    void SetUp() override { journal() = {}; }

    /// The captions of the tiles 1 to 16.
    [[nodiscard]] std::array<std::string, 16> captions() const
    {
        std::array<std::string, 16> shown;
        for (int i = 1; i <= 16; ++i)
            shown[static_cast<std::size_t>(i - 1)] = form.tiles[i]->caption();
        return shown;
    }

    /// Lays the board out as `layout` ("" the empty place), as a game may reach it.
    void layOut(const std::array<std::string, 16> &layout)
    {
        for (int i = 1; i <= 16; ++i) {
            form.tiles[i]->setCaption(layout[static_cast<std::size_t>(i - 1)]);
            if (layout[static_cast<std::size_t>(i - 1)].empty())
                form.hole = form.tiles[i];
        }
    }

    TForm_pelmaro form;
};

TEST_F(NullWindow, AppliesItsStoredLayout)
{
    EXPECT_EQ(form.caption(), "pelmaro_ostrev&dunmel");
    EXPECT_EQ(form.icon(), "WINDOWICON");
    EXPECT_EQ(form.left(), 273);
    EXPECT_EQ(form.top(), 170);
    EXPECT_EQ(form.formFont().family, "MS Sans Serif");
    EXPECT_EQ(form.formFont().pixelHeight, 11);
    EXPECT_EQ(form.scaledFor(), 13);
    EXPECT_EQ(form.menuBar(), form.MainMenu1);

    EXPECT_EQ(form.Image1->x(), 128);
    EXPECT_EQ(form.Image1->y(), 24);
    EXPECT_EQ(form.Image1->resource(), "PICTURE");

    EXPECT_EQ(form.Label1->x(), 128);
    EXPECT_EQ(form.Label1->y(), 88);
    ASSERT_TRUE(form.Label1->font());
    EXPECT_EQ(form.Label1->font()->family, "MS Sans Serif");
    EXPECT_EQ(form.Label1->font()->pixelHeight, 11);
    EXPECT_EQ(form.Label1->fontColor(), (toolkit::TColor{0x00, 0x00, 0x80}));
    EXPECT_FALSE(form.Label1->caption().empty());
}

TEST_F(NullWindow, IsSizedToSixTilesBySevenOnceTheTilesAreMade)
{
    EXPECT_EQ(form.outerSize().width, 138);
    EXPECT_EQ(form.outerSize().height, 154);
}

TEST_F(NullWindow, MakesSixteenTilesInTheGridWithTheStartUpArrangement)
{
    EXPECT_EQ(captions(), startupCaptions);
    for (int i = 1; i <= 16; ++i) {
        SCOPED_TRACE("tile " + std::to_string(i));
        const toolkit::TSpeedButton &tile = *form.tiles[i];
        const int column = (i - 1) % 4 + 1;
        const int row = (i - 1) / 4 + 1;
        EXPECT_EQ(tile.Tag, i);
        EXPECT_EQ(tile.x(), 23 * column);
        EXPECT_EQ(tile.y(), 22 * row);
        EXPECT_EQ(tile.width(), 23);
        EXPECT_EQ(tile.height(), 22);
        EXPECT_EQ(tile.owner(), &form);
    }
    // Tile 16 is dealt no number: it reads "0" until it is emptied.
    EXPECT_EQ(form.tiles[16]->captions(), (std::vector<std::string>{"0", ""}));
    EXPECT_EQ(form.hole, form.tiles[16]);
}

TEST_F(NullWindow, ATileBesideTheEmptyPlaceSlidesWhenClicked)
{
    form.tiles[12]->click();
    std::array<std::string, 16> expected = startupCaptions;
    expected[11] = "";
    expected[15] = "10";
    EXPECT_EQ(captions(), expected);
    EXPECT_EQ(form.hole, form.tiles[12]);
    // Tile 1 is nowhere near the empty place.
    form.tiles[1]->click();
    EXPECT_EQ(captions(), expected);
    EXPECT_TRUE(journal().messages.empty());
}

TEST_F(NullWindow, MenuHoldsNovaIgraAndIzlezWithTheirMnemonics)
{
    ASSERT_EQ(form.MainMenu1->entries(), std::vector<toolkit::TMenuItem *>{form.Meni1});
    EXPECT_EQ(form.Meni1->text(), "&Meni");
    ASSERT_EQ(
        form.Meni1->entries(), (std::vector<toolkit::TMenuItem *>{form.Novaigra1, form.Izlez1}));
    EXPECT_EQ(form.Novaigra1->text(), "&Nova igra");
    EXPECT_EQ(form.Izlez1->text(), "&Izlez");
}

TEST_F(NullWindow, NovaIgraDealsAnewWithTile16Empty)
{
    form.tiles[12]->click(); // the empty place is now tile 12
    form.Novaigra1->click();
    EXPECT_EQ(form.hole, form.tiles[16]);
    EXPECT_EQ(form.tiles[16]->caption(), "");
    std::vector<std::string> numbers;
    for (int i = 1; i <= 15; ++i)
        numbers.push_back(form.tiles[i]->caption());
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::string> oneToFifteen;
    for (int n = 1; n <= 15; ++n)
        oneToFifteen.push_back(std::to_string(n));
    std::sort(oneToFifteen.begin(), oneToFifteen.end());
    EXPECT_EQ(numbers, oneToFifteen);
    EXPECT_FALSE(form.closed());
}

TEST_F(NullWindow, IzlezClosesTheWindow)
{
    EXPECT_FALSE(form.closed());
    form.Izlez1->click();
    EXPECT_TRUE(form.closed());
}

TEST_F(NullWindow, CongratulatesWithinTheClickThatOrdersTheBoard)
{
    layOut({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "", "15"});
    // A click that leaves the board out of order says nothing.
    form.tiles[1]->click();
    EXPECT_TRUE(journal().messages.empty());

    form.tiles[16]->click();
    ASSERT_EQ(journal().messages.size(), 1U);
    EXPECT_EQ(journal().messages[0].text, "BRAVO Majstore!!!");
    EXPECT_EQ(journal().messages[0].owner, &form);
}

TEST(NullWindowLifetime, FormDestroyDeletesTheTilesInOrderBeforeAnythingElse)
{
    auto form = std::make_unique<TForm_pelmaro>();
    journal() = {};
    form.reset();
    std::vector<std::string> tiles;
    for (int i = 1; i <= 16; ++i)
        tiles.push_back("TSpeedButton " + std::to_string(i));
    const std::vector<std::string> &deletions = journal().deletions;
    ASSERT_GE(deletions.size(), tiles.size());
    EXPECT_EQ(std::vector<std::string>(deletions.begin(), deletions.begin() + 16), tiles);
    // And the form's own components go with it afterwards.
    const std::vector<std::string> rest(deletions.begin() + 16, deletions.end());
    for (const char *component : {"TMainMenu", "TMenuItem Meni", "TMenuItem Nova igra",
             "TMenuItem Izlez", "TImage", "TLabel"})
        EXPECT_NE(std::find(rest.begin(), rest.end(), component), rest.end()) << component;
}

} // namespace
