#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace puzzle {

/// The number of places on the board: four rows of four.
inline constexpr int tileCount = 16;

/// Row (1 to 4) of the place with the given index (1 to 16), counting from the top.
constexpr int rowOf(int index)
{
    return (index - 1) / 4 + 1;
}

/// Column (1 to 4) of the place with the given index (1 to 16), counting from the left.
constexpr int columnOf(int index)
{
    return (index - 1) % 4 + 1;
}

/// One value per place, indexed 1 to 16 as the places are numbered on the board, so the
/// game code reads like its rules and never translates between counting schemes.
template <class T>
class Places {
public:
    using value_type = T;

    constexpr T &operator[](int index)
    {
        assert(index >= 1 && index <= tileCount);
        return values_[static_cast<std::size_t>(index - 1)];
    }

    constexpr const T &operator[](int index) const
    {
        assert(index >= 1 && index <= tileCount);
        return values_[static_cast<std::size_t>(index - 1)];
    }

    constexpr auto begin() { return values_.begin(); }
    constexpr auto end() { return values_.end(); }
    constexpr auto begin() const { return values_.begin(); }
    constexpr auto end() const { return values_.end(); }

private:
    std::array<T, tileCount> values_{};
};

} // namespace puzzle
