#include "puzzle/random.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

namespace puzzle {
namespace {

using namespace std::chrono;

TEST(Random, StartsFromZeroAndFollowsTheFixedSequence)
{
    Random random;
    EXPECT_EQ(random.state(), 0U);
    // state 1, then 134775814: both far below 2^32 / 15, so both draws give 0.
    EXPECT_EQ(random.draw(15), 0U);
    EXPECT_EQ(random.state(), 1U);
    EXPECT_EQ(random.draw(15), 0U);
    EXPECT_EQ(random.state(), 134775814U);
}

struct DrawCase {
    std::uint32_t state;
    std::uint32_t n;
    std::uint32_t nextState;
    std::uint32_t result;
};

class RandomDraw : public ::testing::TestWithParam<DrawCase> { };

TEST_P(RandomDraw, StoresTheNewStateThenTakesTheUpperHalfOfTheProduct)
{
    const DrawCase c = GetParam();
    Random random{c.state};
    EXPECT_EQ(random.draw(c.n), c.result);
    EXPECT_EQ(random.state(), c.nextState);
}

INSTANTIATE_TEST_SUITE_P(KnownValues, RandomDraw,
    ::testing::Values(
        // The state wraps modulo 2^32: (2^32 − 1) × 134775813 + 1 ≡ 2^32 − 134775812.
        DrawCase{0xFFFFFFFFU, 15, 4160191484U, 14},
        // 0x80000000 × an odd multiplier ≡ 0x80000000; plus one, times 15, upper half is 7.
        DrawCase{0x80000000U, 15, 0x80000001U, 7}, DrawCase{0x80000000U, 1, 0x80000001U, 0},
        DrawCase{0x80000000U, 2, 0x80000001U, 1}));

TEST(Random, DrawsStayInRange)
{
    Random random{12345};
    for (int i = 0; i < 100000; ++i)
        ASSERT_LT(random.draw(15), 15U);
}

struct ReseedCase {
    TimeOfDay time;
    std::uint32_t state;
};

class RandomReseed : public ::testing::TestWithParam<ReseedCase> { };

TEST_P(RandomReseed, UsesMillisecondsSinceMidnight)
{
    const ReseedCase c = GetParam();
    Random random{777, [&] { return c.time; }};
    random.reseed();
    EXPECT_EQ(random.state(), c.state);
}

INSTANTIATE_TEST_SUITE_P(TimesOfDay, RandomReseed,
    ::testing::Values(ReseedCase{{0, 0, 0, 0}, 0}, ReseedCase{{0, 0, 0, 1}, 1},
        ReseedCase{{12, 34, 56, 789}, 45296789}, ReseedCase{{23, 59, 59, 999}, 86399999}));

TEST(Random, ReseedReadsTheClockOnceEachTime)
{
    int reads = 0;
    Random random{0, [&] {
                      ++reads;
                      return TimeOfDay{1, 0, 0, 0};
                  }};
    EXPECT_EQ(reads, 0);
    random.reseed();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(random.state(), 3600000U);
}

sys_time<milliseconds> at(year_month_day date, hours h, minutes m, seconds s, milliseconds ms)
{
    return sys_days{date} + h + m + s + ms;
}

TEST(UtcTimeOfDay, TakesNoPartOfTheDate)
{
    const TimeOfDay expected{9, 8, 7, 654};
    for (const auto date : {2026y / December / 15d, 1970y / January / 1d, 2000y / February / 29d,
             1969y / July / 20d, 2106y / February / 7d}) {
        EXPECT_EQ(utcTimeOfDay(at(date, 9h, 8min, 7s, 654ms)), expected)
            << static_cast<int>(date.year());
    }
}

TEST(UtcTimeOfDay, EdgesOfTheDay)
{
    EXPECT_EQ(utcTimeOfDay(at(2026y / December / 15d, 0h, 0min, 0s, 0ms)), (TimeOfDay{0, 0, 0, 0}));
    EXPECT_EQ(utcTimeOfDay(at(2026y / December / 15d, 23h, 59min, 59s, 999ms)),
        (TimeOfDay{23, 59, 59, 999}));
    EXPECT_EQ(utcTimeOfDay(at(1969y / December / 31d, 23h, 59min, 59s, 999ms)),
        (TimeOfDay{23, 59, 59, 999}));
}

TEST(UtcTimeOfDay, IgnoresTheLocalTimeZone)
{
    const auto moment = at(2026y / June / 1d, 22h, 30min, 0s, 5ms);
    const char *saved = std::getenv("TZ");
    const std::string savedZone = saved ? saved : "";
    for (const char *zone : {"UTC", "Asia/Kolkata", "America/St_Johns", "Pacific/Kiritimati"}) {
        setenv("TZ", zone, 1);
        tzset();
        EXPECT_EQ(utcTimeOfDay(moment), (TimeOfDay{22, 30, 0, 5})) << zone;
    }
    if (saved)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(UtcTimeOfDay, SystemClockAgreesWithTheStandardLibrary)
{
    const auto before = system_clock::now();
    const TimeOfDay now = systemTimeOfDay();
    const auto after = system_clock::now();
    const auto toMs = [](const TimeOfDay &t) {
        return ((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond;
    };
    const int low = toMs(utcTimeOfDay(before));
    const int high = toMs(utcTimeOfDay(after));
    if (low <= high) { // midnight did not pass between the readings
        EXPECT_GE(toMs(now), low);
        EXPECT_LE(toMs(now), high);
    }
}

} // namespace
} // namespace puzzle
