// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/LocaleText.h"

#include <gtest/gtest.h>

// Runs SameText over pairs that differ in case, in a letter, in length or in a byte that is not
// UTF-8, where FF and FE must stay different though neither can be decoded.
TEST(SameText, IgnoresCaseButNeverConfusesBytesThatAreNotUtf8) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {{"MP3", "mp3", true},
                 {"mp3", "mp4", false},
                 {"Ärger", "äRGER", true},
                 {"\xFF"
                  "a",
                  "\xFE"
                  "a",
                  false}, // once both turned into the same replacement
                 {"\xFF"
                  "A",
                  "\xFF"
                  "a",
                  true},
                 {"", "", true},
                 {"a", "", false}};
    // PrintToString escapes bytes that cannot be printed, so a failing pair stays readable.
    for (const auto& c : cases)
        EXPECT_EQ(SameText(c.a, c.b), c.same) << testing::PrintToString(std::string(c.a)) << " / "
                                              << testing::PrintToString(std::string(c.b));
}
