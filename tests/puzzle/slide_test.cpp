#include "board_fixture.h"

#include "puzzle/deal.h"

#include <gtest/gtest.h>

#include <random>

namespace puzzle {
namespace {

using testing::BoardWith;
using testing::invariantBreach;
using testing::Layout;
using testing::layoutOf;
using testing::solvedLayout;
using testing::startupLayout;

/// The numbers 1 … 15 in order with the hole at `holeIndex`.
Layout holeAt(int holeIndex)
{
    Layout layout{};
    for (int i = 1, n = 1; i <= tileCount; ++i)
        layout[static_cast<std::size_t>(i - 1)] = i == holeIndex ? 0 : n++;
    return layout;
}

struct ClickCase {
    int hole;
    int clicked;
    bool slides;
};

void PrintTo(const ClickCase &c, std::ostream *out)
{
    *out << "hole " << c.hole << ", click " << c.clicked;
}

class SlideRule : public ::testing::TestWithParam<ClickCase> { };

TEST_P(SlideRule, MovesOnlyTilesBesideTheHole)
{
    const ClickCase c = GetParam();
    BoardWith fixture{holeAt(c.hole)};
    const Layout before = layoutOf(fixture.board);
    fixture.click(c.clicked);

    Layout expected = before;
    if (c.slides) {
        std::swap(expected[static_cast<std::size_t>(c.hole - 1)],
            expected[static_cast<std::size_t>(c.clicked - 1)]);
    }
    EXPECT_EQ(layoutOf(fixture.board), expected);
    EXPECT_EQ(fixture.board.hole, fixture.board.tiles[c.slides ? c.clicked : c.hole]);
    EXPECT_EQ(invariantBreach(fixture.board), "");
}

INSTANTIATE_TEST_SUITE_P(Neighbours, SlideRule,
    ::testing::Values(ClickCase{16, 12, true}, // above
        ClickCase{12, 16, true}, // below
        ClickCase{16, 15, true}, // left, same row
        ClickCase{15, 16, true}, // right, same row
        ClickCase{6, 2, true}, ClickCase{6, 5, true}, ClickCase{6, 7, true}, ClickCase{6, 10, true},
        ClickCase{1, 2, true}, ClickCase{1, 5, true}));

INSTANTIATE_TEST_SUITE_P(NotNeighbours, SlideRule,
    ::testing::Values(ClickCase{5, 4, false}, // end of row 1 and start of row 2
        ClickCase{4, 5, false}, ClickCase{8, 9, false}, ClickCase{13, 12, false},
        ClickCase{6, 1, false}, // diagonals
        ClickCase{6, 3, false}, ClickCase{6, 9, false}, ClickCase{6, 11, false},
        ClickCase{6, 6, false}, // the hole itself
        ClickCase{16, 16, false}, ClickCase{1, 16, false}, ClickCase{16, 8, false},
        ClickCase{16, 14, false}, ClickCase{1, 3, false}, ClickCase{1, 9, false}));

TEST(SlideRule, EveryPairOfPlacesAgreesWithTheGrid)
{
    for (int hole = 1; hole <= tileCount; ++hole) {
        for (int clicked = 1; clicked <= tileCount; ++clicked) {
            BoardWith fixture{holeAt(hole)};
            const int rowDistance = std::abs(rowOf(hole) - rowOf(clicked));
            const int columnDistance = std::abs(columnOf(hole) - columnOf(clicked));
            EXPECT_EQ(slides(fixture.board, *fixture.board.tiles[clicked]),
                rowDistance + columnDistance == 1)
                << "hole " << hole << ", click " << clicked;
        }
    }
}

TEST(SlideRule, StartupArrangementMovesOnlyTheTilesBesideTile16)
{
    for (int clicked = 1; clicked <= tileCount; ++clicked) {
        BoardWith fixture{startupLayout};
        EXPECT_EQ(fixture.click(clicked), 0);
        const std::string emptyNow = fixture.board.hole->caption;
        EXPECT_EQ(emptyNow, "");
        if (clicked == 12 || clicked == 15) {
            EXPECT_EQ(fixture.board.hole, fixture.board.tiles[clicked]);
            EXPECT_EQ(fixture.board.tiles[16]->caption, clicked == 12 ? "10" : "11");
        } else {
            EXPECT_EQ(layoutOf(fixture.board), startupLayout) << "click " << clicked;
        }
    }
}

TEST(SlideRule, WritesTheHoleFirstThenMovesItThenEmptiesTheClickedTile)
{
    // Seen through the captions alone: the old hole takes the number and the clicked tile
    // takes the hole's former (empty) text, even if that text were not empty.
    BoardWith fixture{startupLayout};
    fixture.board.tiles[16]->caption = "";
    fixture.click(12);
    EXPECT_EQ(fixture.board.tiles[16]->caption, "10");
    EXPECT_EQ(fixture.board.tiles[12]->caption, "");
    EXPECT_EQ(fixture.board.hole, fixture.board.tiles[12]);
    fixture.click(11);
    EXPECT_EQ(fixture.board.tiles[12]->caption, "14");
    EXPECT_EQ(fixture.board.hole, fixture.board.tiles[11]);
}

TEST(SolvedTest, CongratulatesOnEveryClickWhileInOrder)
{
    BoardWith fixture{solvedLayout};
    EXPECT_EQ(fixture.click(16), 1) << "click on the hole";
    EXPECT_EQ(fixture.click(1), 1) << "a tile that cannot slide";
    EXPECT_EQ(fixture.click(11), 1) << "another tile that cannot slide";
    EXPECT_EQ(layoutOf(fixture.board), solvedLayout);
    EXPECT_EQ(fixture.click(12), 0) << "a slide that breaks the order";
    EXPECT_EQ(fixture.click(16), 1) << "sliding back restores it, within the same click";
}

TEST(SolvedTest, CongratulatesWithinTheClickThatCompletesTheBoard)
{
    BoardWith fixture{holeAt(15)};
    EXPECT_EQ(fixture.click(11), 0);
    EXPECT_EQ(fixture.click(15), 0);
    EXPECT_EQ(fixture.click(16), 1);
}

TEST(SolvedTest, ComparesTextExactlyAndIgnoresTile16)
{
    BoardWith fixture{solvedLayout};
    fixture.board.tiles[1]->caption = "01";
    EXPECT_FALSE(isSolved(fixture.board));
    fixture.board.tiles[1]->caption = " 1";
    EXPECT_FALSE(isSolved(fixture.board));
    fixture.board.tiles[1]->caption = "1";
    fixture.board.tiles[16]->caption = "16";
    EXPECT_TRUE(isSolved(fixture.board));
}

TEST(SolvedTest, NeverOnTheStartupArrangement)
{
    BoardWith fixture{startupLayout};
    EXPECT_FALSE(isSolved(fixture.board));
}

TEST(Invariant, HoldsOverAMillionRandomClicksDealsAndReseeds)
{
    BoardRecord board;
    Random random;
    board.maketiles(random);
    std::mt19937 pick{2026};
    std::uniform_int_distribution<int> tile{1, tileCount};
    std::uniform_int_distribution<int> percent{0, 99};
    std::uniform_int_distribution<int> millisecond{0, 86399999};
    for (int step = 0; step < 1000000; ++step) {
        int congratulations = 0;
        const int action = percent(pick);
        if (action == 0) {
            newgame(board, random);
        } else if (action == 1) {
            // A new random state, as a reseed at any time of day gives.
            const int ms = millisecond(pick);
            random = Random{
                0, [ms] {
                    return TimeOfDay{ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000};
                }};
            random.reseed();
            ASSERT_EQ(random.state(), static_cast<std::uint32_t>(ms));
        } else {
            // Half the clicks go beside the hole, so the board keeps moving.
            int index = tile(pick);
            if (action % 2 == 0) {
                const int hole = board.hole->index;
                const int candidates[] = {hole - 4, hole + 4, hole - 1, hole + 1};
                index = candidates[static_cast<std::size_t>(action / 2 % 4)];
                if (index < 1 || index > tileCount)
                    index = hole;
            }
            click(board, *board.tiles[index], [&] { ++congratulations; });
        }
        ASSERT_EQ(invariantBreach(board), "") << "after step " << step;
        const bool inOrder = layoutOf(board) == solvedLayout;
        ASSERT_EQ(isSolved(board), inOrder) << "after step " << step;
        if (action > 1) {
            ASSERT_EQ(congratulations, inOrder ? 1 : 0) << "after step " << step;
        }
    }
}

} // namespace
} // namespace puzzle
