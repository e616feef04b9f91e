// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/Convert.h"
#include "core/text/Exceptions.h"

#include <gtest/gtest.h>

// StrToInt is checked from both sides here: texts it must convert, up to both ends of a 32-bit
// int, and texts it must refuse with an EConvertError.
TEST(StrToInt, ReadsDecimalAndHexadecimalNumbers) {
    const struct {
        const char* text;
        // The lowest value is written as a subtraction because 2147483648 alone does not fit an
        // int before the minus is applied.
        int value;
    } cases[] = {{"5", 5},
                 {"-12", -12},
                 {"+7", 7},
                 {"  42", 42},
                 {"007", 7},
                 {"$1F", 31},
                 {"0x10", 16},
                 {"-$10", -16},
                 {"2147483647", 2147483647},
                 {"-2147483648", -2147483647 - 1}};
    for (const auto& c : cases)
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

// Blanks are allowed in front only: "  42" above converts, "5 " here does not.
TEST(StrToInt, RejectsEverythingElseWithTheTextQuoted) {
    for (const char* text : {"", " ", "-", "five", "5 ", "1.5", "12a", "$", "0x", "2147483648",
                             "-2147483649", "99999999999999999999"}) {
        try {
            StrToInt(text);
            // Reports the text and lets the loop go on to the others.
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.what(), "'" + std::string(text) + "' is not a valid integer value")
                << text;
        }
    }
}
