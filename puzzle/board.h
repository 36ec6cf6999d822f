#pragma once

#include "places.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace puzzle {

/// How the game reaches one kind of tile. Specialise it for each tile type with four static
/// functions: `int index(const T&)` (1 to 16, never changes), `std::string caption(const T&)`,
/// `void setCaption(T&, std::string_view)` and `bool sameRow(const T&, const T&)`.
template <class T>
struct TileTraits;

/// A place on the board as the game sees it: an index, a caption it reads and writes, and
/// whether another tile shares its row. Window buttons and plain records both qualify.
template <class T>
concept Tile = requires(T &tile, const T &a, const T &b, std::string_view text)
{
    {
        TileTraits<T>::index(a)
        } -> std::convertible_to<int>;
    {
        TileTraits<T>::caption(a)
        } -> std::convertible_to<std::string>;
    TileTraits<T>::setCaption(tile, text);
    {
        TileTraits<T>::sameRow(a, b)
        } -> std::convertible_to<bool>;
};

template <class B>
using TileOf = std::remove_pointer_t<typename decltype(B::tiles)::value_type>;

/// The board state: `tiles` (the sixteen places by index), `numbers` (the working array of a
/// deal) and `hole` (the tile whose caption is empty). The window keeps these as fields of its
/// own; without a window a BoardRecord holds them.
template <class B>
concept Board = Tile<TileOf<B>> && requires(B &board)
{
    {
        board.tiles
        } -> std::same_as<Places<TileOf<B> *> &>;
    {
        board.numbers
        } -> std::same_as<Places<std::uint8_t> &>;
    {
        board.hole
        } -> std::same_as<TileOf<B> *&>;
};

template <Tile T>
int tileIndex(const T &tile)
{
    return TileTraits<T>::index(tile);
}

template <Tile T>
std::string caption(const T &tile)
{
    return TileTraits<T>::caption(tile);
}

template <Tile T>
void setCaption(T &tile, std::string_view text)
{
    TileTraits<T>::setCaption(tile, text);
}

template <Tile T>
bool sameRow(const T &a, const T &b)
{
    return TileTraits<T>::sameRow(a, b);
}

/// The caption that shows `number`: decimal digits, no sign, no leading zeros.
inline std::string numberText(int number)
{
    return std::to_string(number);
}

} // namespace puzzle
