#include "random.h"

#include <utility>

namespace puzzle {

namespace {
constexpr std::uint32_t multiplier = 134775813;
} // namespace

TimeOfDay utcTimeOfDay(std::chrono::system_clock::time_point moment)
{
    using namespace std::chrono;
    // floor() keeps moments before the epoch on the right day as well.
    const auto sinceMidnight = floor<milliseconds>(moment) - floor<days>(moment);
    const hh_mm_ss clock{sinceMidnight};
    return {static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
        static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count())};
}

TimeOfDay systemTimeOfDay()
{
    return utcTimeOfDay(std::chrono::system_clock::now());
}

Random::Random(std::uint32_t state, Clock clock) : state_(state), clock_(std::move(clock)) { }

std::uint32_t Random::draw(std::uint32_t n)
{
    state_ = state_ * multiplier + 1; // wraps modulo 2^32 by the rules of unsigned arithmetic
    return static_cast<std::uint32_t>((std::uint64_t{state_} * n) >> 32U);
}

void Random::reseed()
{
    const TimeOfDay now = clock_();
    state_ = static_cast<std::uint32_t>(
        ((now.hour * 60 + now.minute) * 60 + now.second) * 1000 + now.millisecond);
}

} // namespace puzzle
