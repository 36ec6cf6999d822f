#pragma once

#include "board.h"
#include "random.h"

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace puzzle {

/// Exchanges numbers[k] and numbers[m] a hundred times, k and m each drawn from 1 … 15 (two
/// draws an exchange, 200 in all). Place 16 never takes part.
void shuffle(Places<std::uint8_t> &numbers, Random &random);

/// What makes a board's tiles: called with an index, it gives that tile.
template <class MakeTile, class B>
concept TileMaker = std::is_invocable_r_v<std::add_pointer_t<TileOf<B>>, MakeTile &, int>;

/// The start-up deal. `makeTile(i)` is called for i = 1 … 16 in order and must return tile i,
/// which the board then keeps; each tile gets its dealt number as caption as it is made. Place
/// 16 is never dealt, so tile 16 reads "0" until the last step empties it and makes it the hole.
template <Board B, TileMaker<B> MakeTile>
void dealAtStartup(B &board, Random &random, MakeTile &&makeTile)
{
    for (int i = 1; i < tileCount; ++i)
        board.numbers[i] = static_cast<std::uint8_t>(i);
    shuffle(board.numbers, random);
    for (int i = 1; i <= tileCount; ++i) {
        board.tiles[i] = makeTile(i);
        setCaption(*board.tiles[i], numberText(board.numbers[i]));
    }
    setCaption(*board.tiles[tileCount], "");
    board.hole = board.tiles[tileCount];
}

/// Deals anew on the existing tiles, wherever the hole is: tiles 1 to 15 get the numbers 1 to
/// 15 in a new order and tile 16 becomes the hole. No check is made that the deal can be solved.
template <Board B>
void newgame(B &board, Random &random)
{
    for (int i = 1; i <= tileCount; ++i)
        board.numbers[i] = static_cast<std::uint8_t>(i);
    shuffle(board.numbers, random);
    for (int i = 1; i <= tileCount; ++i) {
        if (board.numbers[i] == tileCount) {
            setCaption(*board.tiles[i], "");
            board.hole = board.tiles[i];
        } else {
            setCaption(*board.tiles[i], numberText(board.numbers[i]));
        }
    }
}

} // namespace puzzle
