#pragma once

#include "board.h"

#include <concepts>
#include <cstdlib>
#include <string>
#include <utility>

namespace puzzle {

/// True when `tile` lies directly above, below, left or right of the hole. Neighbouring
/// indices alone are not enough: the end of one row and the start of the next are not beside
/// each other.
template <Board B>
bool slides(const B &board, const TileOf<B> &tile)
{
    const int distance = std::abs(tileIndex(*board.hole) - tileIndex(tile));
    return distance == 4 || (distance == 1 && sameRow(tile, *board.hole));
}

/// True when tiles 1 to 15 show their own numbers; tile 16 is then necessarily the hole.
template <Board B>
bool isSolved(const B &board)
{
    int inPlace = 0;
    for (int n = 1; n < tileCount; ++n) {
        if (caption(*board.tiles[n]) == numberText(n))
            ++inPlace;
    }
    return inPlace == tileCount - 1;
}

/// A click on `tile`: slides it into the hole when it lies beside it, then calls
/// `congratulate` once if the board is in order. The check runs after every click, slide or
/// not, so a solved board congratulates again on each click until a slide breaks the order.
template <Board B, std::invocable Congratulate>
void click(B &board, TileOf<B> &tile, Congratulate &&congratulate)
{
    const std::string emptyText = caption(*board.hole);
    if (slides(board, tile)) {
        setCaption(*board.hole, caption(tile));
        board.hole = &tile;
        setCaption(tile, emptyText);
    }
    if (isSolved(board))
        std::forward<Congratulate>(congratulate)();
}

} // namespace puzzle
