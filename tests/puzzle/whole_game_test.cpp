#include "board_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <queue>
#include <unordered_map>
#include <vector>

namespace puzzle {
namespace {

using testing::BoardWith;
using testing::Layout;
using testing::layoutOf;
using testing::startupLayout;

// A small weighted A* over packed layouts (four bits a place). It finds a short, not
// necessarily shortest, list of places to click; the game itself checks every click.
using Packed = std::uint64_t;

Packed pack(const Layout &layout)
{
    Packed packed = 0;
    for (std::size_t i = 0; i < layout.size(); ++i)
        packed |= Packed(layout[i]) << (4 * i);
    return packed;
}

int at(Packed packed, int place)
{
    return static_cast<int>((packed >> (4 * place)) & 0xFU);
}

int distanceToGoal(Packed packed)
{
    int sum = 0;
    for (int place = 0; place < 16; ++place) {
        const int number = at(packed, place);
        if (number != 0)
            sum += std::abs(place / 4 - (number - 1) / 4) + std::abs(place % 4 - (number - 1) % 4);
    }
    return sum;
}

/// Places (1 to 16) to click, in order, to bring `start` into order.
std::vector<int> solve(const Layout &start)
{
    const Packed goal = pack(testing::solvedLayout);
    struct Step {
        Packed from;
        int clicked;
        int moves;
    };
    std::unordered_map<Packed, Step> seen;
    using Entry = std::pair<int, Packed>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const Packed first = pack(start);
    seen[first] = {first, 0, 0};
    open.emplace(distanceToGoal(first), first);
    while (!open.empty()) {
        const Packed current = open.top().second;
        open.pop();
        if (current == goal)
            break;
        int hole = 0;
        while (at(current, hole) != 0)
            ++hole;
        const int moves = seen[current].moves;
        for (const int next :
            {hole - 4, hole + 4, hole % 4 > 0 ? hole - 1 : -1, hole % 4 < 3 ? hole + 1 : -1}) {
            if (next < 0 || next >= 16)
                continue;
            const auto number = static_cast<Packed>(at(current, next));
            const Packed moved = (current & ~(Packed{0xF} << (4 * next))) | (number << (4 * hole));
            if (seen.contains(moved))
                continue;
            seen[moved] = {current, next + 1, moves + 1};
            open.emplace(moves + 1 + 3 * distanceToGoal(moved), moved);
        }
    }
    std::vector<int> clicks;
    for (Packed p = goal; p != first; p = seen.at(p).from)
        clicks.push_back(seen.at(p).clicked);
    std::reverse(clicks.begin(), clicks.end());
    return clicks;
}

TEST(WholeGame, StartupArrangementPlayedToTheWinCongratulatesOnceOnTheLastClick)
{
    BoardWith fixture{startupLayout};
    const std::vector<int> clicks = solve(startupLayout);
    ASSERT_FALSE(clicks.empty());
    for (std::size_t n = 0; n + 1 < clicks.size(); ++n)
        ASSERT_EQ(fixture.click(clicks[n]), 0) << "click " << n << " on tile " << clicks[n];
    EXPECT_EQ(fixture.click(clicks.back()), 1);
    EXPECT_EQ(layoutOf(fixture.board), testing::solvedLayout);
    EXPECT_EQ(fixture.board.hole, fixture.board.tiles[16]);
}

} // namespace
} // namespace puzzle
