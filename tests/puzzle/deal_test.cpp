#include "board_fixture.h"

#include "puzzle/deal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace puzzle {
namespace {

using testing::BoardWith;
using testing::invariantBreach;
using testing::Layout;
using testing::layoutOf;
using testing::startupLayout;

/// A random source `draws` steps further on than `random`.
std::uint32_t stateAfter(std::uint32_t state, int draws)
{
    Random random{state};
    for (int i = 0; i < draws; ++i)
        random.draw(15);
    return random.state();
}

TEST(StartupDeal, IsAlwaysTheSameArrangementWhateverTheClockSays)
{
    for (const TimeOfDay time :
        {TimeOfDay{0, 0, 0, 0}, TimeOfDay{13, 14, 15, 161}, TimeOfDay{23, 59, 59, 999}}) {
        Random random{0, [time] { return time; }};
        BoardRecord board;
        board.maketiles(random);
        EXPECT_EQ(layoutOf(board), startupLayout);
        EXPECT_EQ(board.hole, board.tiles[16]);
        EXPECT_EQ(invariantBreach(board), "");
        EXPECT_EQ(random.state(), stateAfter(0, 200));
    }
}

TEST(StartupDeal, MakesTheTilesInIndexOrderWithTheirRowsAndColumns)
{
    Random random;
    BoardRecord board;
    board.maketiles(random);
    for (int i = 1; i <= tileCount; ++i) {
        EXPECT_EQ(board.tiles[i]->index, i);
        EXPECT_EQ(board.tiles[i]->row, (i - 1) / 4 + 1);
        EXPECT_EQ(board.tiles[i]->column, (i - 1) % 4 + 1);
    }
    // The working array keeps the deal, with place 16 never dealt.
    EXPECT_EQ(board.numbers[16], 0);
    EXPECT_EQ(board.numbers[1], 6);
}

// A tile that remembers every caption it was given, to see the order of the deal's steps.
struct LoggedTile {
    int index = 0;
    std::vector<std::string> *log = nullptr;
    std::string text;
};

struct LoggedBoard {
    Places<LoggedTile *> tiles{};
    Places<std::uint8_t> numbers{};
    LoggedTile *hole = nullptr;
};

} // namespace

template <>
struct TileTraits<LoggedTile> {
    static int index(const LoggedTile &tile) { return tile.index; }
    static std::string caption(const LoggedTile &tile) { return tile.text; }
    static void setCaption(LoggedTile &tile, std::string_view text)
    {
        tile.text = text;
        tile.log->push_back(std::to_string(tile.index) + "=" + tile.text);
    }
    static bool sameRow(const LoggedTile &a, const LoggedTile &b)
    {
        return rowOf(a.index) == rowOf(b.index);
    }
};

namespace {

TEST(StartupDeal, CaptionsEachTileAsItIsMadeAndEmptiesTile16Last)
{
    std::vector<std::string> log;
    Places<LoggedTile> storage;
    LoggedBoard board;
    Random random;
    dealAtStartup(board, random, [&](int index) {
        log.push_back("make " + std::to_string(index));
        storage[index] = LoggedTile{index, &log, {}};
        return &storage[index];
    });
    const std::vector<std::string> expected{"make 1", "1=6", "make 2", "2=13", "make 3", "3=9",
        "make 4", "4=8", "make 5", "5=7", "make 6", "6=15", "make 7", "7=12", "make 8", "8=3",
        "make 9", "9=2", "make 10", "10=5", "make 11", "11=14", "make 12", "12=10", "make 13",
        "13=4", "make 14", "14=1", "make 15", "15=11", "make 16", "16=0", "16="};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(board.hole, &storage[16]);
}

TEST(NewGame, KnownDealFromAKnownState)
{
    BoardWith fixture{startupLayout};
    Random random{45296789};
    newgame(fixture.board, random);
    const Layout expected{3, 2, 7, 4, 15, 10, 8, 1, 11, 9, 13, 12, 14, 6, 5, 0};
    EXPECT_EQ(layoutOf(fixture.board), expected);
    EXPECT_EQ(fixture.board.numbers[16], 16);
    EXPECT_EQ(random.state(), 3527853485U);
}

class NewGameFromAnyHole : public ::testing::TestWithParam<int> { };

TEST_P(NewGameFromAnyHole, EmptiesTile16AndDealsAPermutation)
{
    const int holeIndex = GetParam();
    Layout layout{};
    for (int i = 1, n = 1; i <= tileCount; ++i)
        layout[static_cast<std::size_t>(i - 1)] = i == holeIndex ? 0 : n++;
    for (const std::uint32_t state : {0U, 1U, 86399999U, 0xFFFFFFFFU}) {
        BoardWith fixture{layout};
        Random random{state};
        newgame(fixture.board, random);
        EXPECT_EQ(fixture.board.hole, fixture.board.tiles[16]);
        EXPECT_EQ(fixture.board.tiles[16]->caption, "");
        EXPECT_EQ(invariantBreach(fixture.board), "") << "hole " << holeIndex;
        EXPECT_EQ(random.state(), stateAfter(state, 200)) << "every deal takes 200 draws";
    }
}

INSTANTIATE_TEST_SUITE_P(Holes, NewGameFromAnyHole, ::testing::Range(1, tileCount + 1));

TEST(Shuffle, ConsumesTwoHundredDrawsAndNeverTouchesPlace16)
{
    for (const std::uint32_t state : {0U, 2U, 123456789U, 0xFFFFFFFFU}) {
        Places<std::uint8_t> numbers;
        for (int i = 1; i <= tileCount; ++i)
            numbers[i] = static_cast<std::uint8_t>(i);
        numbers[16] = 99;
        Random random{state};
        shuffle(numbers, random);
        EXPECT_EQ(random.state(), stateAfter(state, 200));
        EXPECT_EQ(numbers[16], 99);
    }
}

TEST(Deals, MayProduceUnsolvableArrangementsAndAcceptThem)
{
    // Over many deals both parities of the permutation of 1 … 15 turn up, and each deal is
    // kept as dealt.
    int even = 0;
    int odd = 0;
    BoardWith fixture{startupLayout};
    Random random{42};
    for (int game = 0; game < 200; ++game) {
        newgame(fixture.board, random);
        ASSERT_EQ(invariantBreach(fixture.board), "");
        const Layout layout = layoutOf(fixture.board);
        int inversions = 0;
        for (std::size_t a = 0; a < 15; ++a) {
            for (std::size_t b = a + 1; b < 15; ++b)
                inversions += layout[a] > layout[b] ? 1 : 0;
        }
        (inversions % 2 == 0 ? even : odd)++;
    }
    EXPECT_GT(even, 50);
    EXPECT_GT(odd, 50);
}

} // namespace
} // namespace puzzle
