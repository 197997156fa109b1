/*
 * Tests the locale-driven date and time texts, how the time locale is picked from the environment,
 * and the split of a moment into local fields. Each moment is built through a fake desktop clock.
 */
#include "fake_desktop.h"
#include "test_support.h"
#include "util/date_time.h"

#include <gtest/gtest.h>

namespace fern {
namespace {

// Sets the clock of a throwaway FakeDesktop and returns only its current moment, so every test
// builds exact moments without a real clock.
TimePoint at(int year, int month, int day, int hour, int minute, int second) {
    test::FakeDesktop clock;
    clock.SetNow(year, month, day, hour, minute, second);
    return clock.now;
}

TEST(DateTimeTest, TextsFollowTheLocale) {
    const DateTimeFormats british("en_GB.UTF-8");
    const TimePoint moment = at(2024, 3, 5, 9, 7, 3);
    EXPECT_EQ(british.DateText(moment), "05/03/2024");
    EXPECT_EQ(british.TimeText(moment), "09:07:03");
    EXPECT_EQ(british.DateTimeText(moment), "05/03/2024 09:07:03");
    EXPECT_EQ(british.DayName(moment), "Tuesday");

    // The German locale name carries a modifier, and its expected date has a two-digit year
    // ("05.03.24"), unlike the four-digit British one.
    const DateTimeFormats german("de_DE.UTF-8@euro");
    EXPECT_EQ(german.DateText(moment), "05.03.24");
    EXPECT_EQ(german.DayName(moment), "Dienstag");
}

TEST(DateTimeTest, MidnightLeavesTheTimeOut) {
    const DateTimeFormats british("en_GB");
    // At exactly 00:00:00 only the date is given. A single second past midnight brings the full
    // time back.
    EXPECT_EQ(british.DateTimeText(at(2024, 3, 5, 0, 0, 0)), "05/03/2024");
    EXPECT_EQ(british.DateTimeText(at(2024, 3, 5, 0, 0, 1)), "05/03/2024 00:00:01");
}

TEST(DateTimeTest, LocaleComesFromTheEnvironment) {
    // LC_ALL wins over LC_TIME, which wins over LANG.
    test::ScopedEnv lang("LANG", "de_DE.UTF-8");
    {
        test::ScopedEnv time("LC_TIME", "fr_FR.UTF-8");
        // std::nullopt stands for an unset variable, so LC_TIME decides here.
        test::ScopedEnv all("LC_ALL", std::nullopt);
        EXPECT_EQ(CurrentTimeLocale(), "fr_FR.UTF-8");
        test::ScopedEnv allSet("LC_ALL", "en_GB.UTF-8");
        EXPECT_EQ(CurrentTimeLocale(), "en_GB.UTF-8");
    }
    // Both are cleared again in this scope, so only LANG is left to decide.
    test::ScopedEnv time("LC_TIME", std::nullopt);
    test::ScopedEnv all("LC_ALL", std::nullopt);
    EXPECT_EQ(CurrentTimeLocale(), "de_DE.UTF-8");
}

TEST(DateTimeTest, LocalTimeFields) {
    // The last second of the year checks that no field rolls over, and that the month counts from
    // 1.
    const LocalTime local = ToLocalTime(at(2024, 12, 31, 23, 59, 58));
    EXPECT_EQ(local.year, 2024);
    EXPECT_EQ(local.month, 12);
    EXPECT_EQ(local.day, 31);
    EXPECT_EQ(local.hour, 23);
    EXPECT_EQ(local.minute, 59);
    EXPECT_EQ(local.second, 58);
}

} // namespace
} // namespace fern
