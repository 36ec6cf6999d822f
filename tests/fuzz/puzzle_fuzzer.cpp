// libFuzzer target: any byte string is a game. Each byte is one action on a board record:
// a click on a tile, a new game, or a reseed at a time of day taken from the following bytes.
// After every action the board must still hold "1" … "15" once each and one empty caption that
// is the hole, and the solved test must agree with a check of its own.

#include "puzzle/board_record.h"
#include "puzzle/deal.h"
#include "puzzle/slide.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool boardIsWhole(const puzzle::BoardRecord &board)
{
    std::array<int, puzzle::tileCount> seen{};
    for (int i = 1; i <= puzzle::tileCount; ++i) {
        const std::string &text = board.tiles[i]->caption;
        if (text.empty()) {
            if (board.hole != board.tiles[i])
                return false;
            ++seen[0];
            continue;
        }
        const int number = std::atoi(text.c_str());
        if (number < 1 || number >= puzzle::tileCount || puzzle::numberText(number) != text)
            return false;
        ++seen[static_cast<std::size_t>(number)];
    }
    for (const int count : seen) {
        if (count != 1)
            return false;
    }
    return true;
}

bool inOrder(const puzzle::BoardRecord &board)
{
    for (int i = 1; i < puzzle::tileCount; ++i) {
        if (board.tiles[i]->caption != std::to_string(i))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::uint32_t clock = 0;
    puzzle::Random random{0, [&clock] {
                              return puzzle::TimeOfDay{static_cast<int>(clock / 3600000),
                                  static_cast<int>(clock / 60000 % 60),
                                  static_cast<int>(clock / 1000 % 60),
                                  static_cast<int>(clock % 1000)};
                          }};
    puzzle::BoardRecord board;
    board.maketiles(random);

    for (std::size_t at = 0; at < size; ++at) {
        const std::uint8_t action = data[at];
        int congratulations = 0;
        if (action < 0xF0) {
            const int index = action % puzzle::tileCount + 1;
            puzzle::click(board, *board.tiles[index], [&] { ++congratulations; });
            if (congratulations != (inOrder(board) ? 1 : 0))
                std::abort();
        } else if (action < 0xF8) {
            puzzle::newgame(board, random);
            if (board.hole != board.tiles[puzzle::tileCount])
                std::abort();
        } else {
            clock = 0;
            for (int n = 0; n < 4 && at + 1 < size; ++n)
                clock = clock << 8U | data[++at];
            clock %= 86400000U;
            random.reseed();
            if (random.state() != clock)
                std::abort();
        }
        if (!boardIsWhole(board) || puzzle::isSolved(board) != inOrder(board))
            std::abort();
    }
    return 0;
}
