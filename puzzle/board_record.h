#pragma once

#include "board.h"
#include "random.h"

#include <array>
#include <string>

namespace puzzle {

/// A place on a board that has no window: the game's view of a tile and nothing more.
struct TileRecord {
    int index = 0;
    int row = 0;
    int column = 0;
    std::string caption;
};

template <>
struct TileTraits<TileRecord> {
    static int index(const TileRecord &tile) { return tile.index; }
    static std::string caption(const TileRecord &tile) { return tile.caption; }
    static void setCaption(TileRecord &tile, std::string_view text) { tile.caption = text; }
    static bool sameRow(const TileRecord &a, const TileRecord &b) { return a.row == b.row; }
};

/// The whole game without a window: sixteen tile records and the board state. `tiles` and
/// `hole` point into the record itself, so it can be neither copied nor moved.
struct BoardRecord {
    BoardRecord() = default;
    BoardRecord(const BoardRecord &) = delete;
    BoardRecord &operator=(const BoardRecord &) = delete;

    /// The start-up deal, making the sixteen records in index order.
    void maketiles(Random &random);

    Places<TileRecord *> tiles{};
    Places<std::uint8_t> numbers{};
    TileRecord *hole = nullptr;

private:
    Places<TileRecord> records_;
};

} // namespace puzzle
