#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace puzzle {

/// A time of day as the wall clock shows it.
struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    friend bool operator==(const TimeOfDay &, const TimeOfDay &) = default;
};

/// The UTC time of day at `moment`; the date takes no part.
TimeOfDay utcTimeOfDay(std::chrono::system_clock::time_point moment);

/// The current UTC time of day from the system clock.
TimeOfDay systemTimeOfDay();

/// Supplies the time of day that a reseed reads; tests replace it to pick any time.
using Clock = std::function<TimeOfDay()>;

/// The game's own pseudo-random source. The deals depend on its exact sequence (the first
/// deal after start-up is always the same arrangement), so it is a fixed linear
/// congruential generator rather than anything from the standard library.
class Random {
public:
    explicit Random(std::uint32_t state = 0, Clock clock = systemTimeOfDay);

    /// Advances the state once and returns a number in 0 … n − 1 (n ≥ 1).
    std::uint32_t draw(std::uint32_t n);

    /// Replaces the state with the milliseconds since midnight, read once from the clock.
    void reseed();

    [[nodiscard]] std::uint32_t state() const { return state_; }

private:
    std::uint32_t state_;
    Clock clock_;
};

} // namespace puzzle
