#pragma once

#include "puzzle/board_record.h"
#include "puzzle/slide.h"

#include <array>
#include <charconv>
#include <string>
#include <vector>

namespace puzzle::testing {

/// Sixteen numbers row by row from the top left; 0 marks the hole.
using Layout = std::array<int, tileCount>;

inline constexpr Layout solvedLayout{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};
inline constexpr Layout startupLayout{6, 13, 9, 8, 7, 15, 12, 3, 2, 5, 14, 10, 4, 1, 11, 0};

/// A board record dealt as at start-up, then laid out as `layout`.
class BoardWith {
public:
    explicit BoardWith(const Layout &layout)
    {
        Random random;
        board.maketiles(random);
        for (int i = 1; i <= tileCount; ++i) {
            const int number = layout[static_cast<std::size_t>(i - 1)];
            board.tiles[i]->caption = number == 0 ? std::string{} : numberText(number);
            if (number == 0)
                board.hole = board.tiles[i];
        }
    }

    /// Clicks tile `index` and returns how many times the board congratulated.
    int click(int index)
    {
        int congratulations = 0;
        puzzle::click(board, *board.tiles[index], [&] { ++congratulations; });
        return congratulations;
    }

    BoardRecord board;
};

/// The captions row by row, numbers as shown and 0 for the empty caption.
inline Layout layoutOf(const BoardRecord &board)
{
    Layout layout{};
    for (int i = 1; i <= tileCount; ++i) {
        const std::string &text = board.tiles[i]->caption;
        layout[static_cast<std::size_t>(i - 1)] = text.empty() ? 0 : std::stoi(text);
    }
    return layout;
}

/// Checks what holds after every deal and click: "1" … "15" once each, one empty caption, and
/// `hole` is the tile with it. Returns a description of the first breach, or an empty string.
inline std::string invariantBreach(const BoardRecord &board)
{
    // Made once: the check runs after each of a million random clicks.
    static const std::array<std::string, tileCount> numberTexts = [] {
        std::array<std::string, tileCount> texts;
        for (int n = 1; n < tileCount; ++n)
            texts[static_cast<std::size_t>(n)] = numberText(n);
        return texts;
    }();
    std::array<int, tileCount> seen{};
    for (int i = 1; i <= tileCount; ++i) {
        const std::string &text = board.tiles[i]->caption;
        if (board.tiles[i]->index != i)
            return "tile " + std::to_string(i) + " has index "
                + std::to_string(board.tiles[i]->index);
        if (text.empty()) {
            if (board.hole != board.tiles[i])
                return "tile " + std::to_string(i) + " is empty but is not the hole";
            ++seen[0];
            continue;
        }
        int number = 0;
        std::from_chars(text.data(), text.data() + text.size(), number);
        if (number < 1 || number >= tileCount
            || text != numberTexts[static_cast<std::size_t>(number)])
            return "tile " + std::to_string(i) + " shows \"" + text + "\"";
        ++seen[static_cast<std::size_t>(number)];
    }
    for (std::size_t n = 0; n < seen.size(); ++n) {
        if (seen[n] != 1)
            return "caption " + std::to_string(n) + " appears " + std::to_string(seen[n])
                + " times";
    }
    return {};
}

} // namespace puzzle::testing
