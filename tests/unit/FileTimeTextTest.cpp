// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/FileTimeText.h"

#include <gtest/gtest.h>

// Two pure text rules are checked here: cutting the seconds out of a time format, and turning
// seconds since 1970 into a short date and time. The second goes through an object built from a
// locale and a time zone and asked repeatedly, so later answers must not depend on earlier ones.
TEST(FileTimeText, TimeFormatsLoseTheirSecondsAndWhatLedToThem) {
    const struct {
        const char* format;
        const char* withoutSeconds;
    } cases[] = {
        {"h:mm:ss AP", "h:mm AP"}, {"HH:mm:ss", "HH:mm"},     {"HH:mm", "HH:mm"},
        {"h.mm.ss", "h.mm"},       {"HH:mm:ss.zzz", "HH:mm"}, {"'s' HH:mm:ss", "'s' HH:mm"},
        {"h:mm AP", "h:mm AP"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeFormatWithoutSeconds(QString::fromUtf8(c.format)).toStdString(),
                  c.withoutSeconds)
            << c.format;
}

TEST(FileTimeText, TimesShowInLocalTimeOnBothSidesOfAClockChange) {
    // Berlin moves from +1 to +2 hours at 01:00 UTC on 29 March 2026.
    TFileTimeFormat times(QLocale(QLocale::German, QLocale::Germany), QTimeZone("Europe/Berlin"));
    const std::int64_t change = 1774746000;
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {change - 1, "29.03.26  01:59"}, {change, "29.03.26  03:00"},
        {1768478400, "15.01.26  13:00"}, // 15 January 12:00 UTC
        {1784116800, "15.07.26  14:00"}, // 15 July 12:00 UTC
        {change - 1, "29.03.26  01:59"}, // again, after the later spans were met
        {0, "01.01.70  01:00"},
    };
    // Nearly a whole extra second is passed as nanoseconds: rounding up would turn 01:59:59 into
    // 03:00 in the first case.
    for (const auto& c : cases)
        EXPECT_EQ(times.Text({c.seconds, 999999999}), c.text) << c.seconds;
}

TEST(FileTimeText, TheUsersShortDateTwoSpacesAndTimeWithoutSeconds) {
    TFileTimeFormat times(QLocale(QLocale::English, QLocale::UnitedStates), QTimeZone("UTC"));
    // This moment is 10:20:59, so the seconds are dropped, not rounded to 10:21.
    EXPECT_EQ(times.Text({1767435659, 0}), "1/3/26  10:20 AM");
    EXPECT_EQ(times.Text({1767479400, 0}), "1/3/26  10:30 PM");
    // One second before zero is 23:59:59 on 31 December 1969.
    EXPECT_EQ(times.Text({-1, 0}), "12/31/69  11:59 PM") << "before 1970";
}
