#include "deal.h"

#include <utility>

namespace puzzle {

namespace {
constexpr int exchanges = 100;
constexpr std::uint32_t dealtPlaces = tileCount - 1;
} // namespace

void shuffle(Places<std::uint8_t> &numbers, Random &random)
{
    for (int n = 0; n < exchanges; ++n) {
        // Two separate statements: the order of the draws is part of the deal.
        const auto k = static_cast<int>(random.draw(dealtPlaces)) + 1;
        const auto m = static_cast<int>(random.draw(dealtPlaces)) + 1;
        std::swap(numbers[k], numbers[m]);
    }
}

} // namespace puzzle
