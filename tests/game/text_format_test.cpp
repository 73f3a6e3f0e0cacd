// Language texts used as number formats: only integer conversions take numbers, so a translated
// text can never make the formatter read an argument that is not there.
#include <gtest/gtest.h>

#include <string>

#include "common/TextFormat.h"

namespace {

TEST(TextFormat, CountsIntegerPlaceholdersAndRefusesAnyOtherConversion) {
    struct Case {
        const char* format;
        int placeholders;
    };
    const Case cases[] = {
        {"Stage %d", 1},  {"%i!", 1},       {"%02d:%02d", 2}, {"%-3d", 1},   {"100%% of %d", 1},
        {"no number", 0}, {"", 0},          {"%s", -1},       {"%d %s", -1}, {"%n", -1},
        {"%x", -1},       {"trailing %", -1}, {"%5.2f", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(textformat::IntegerPlaceholders(c.format), c.placeholders) << c.format;
}

TEST(TextFormat, FillsIntegerConversionsInOrderAndCopiesTheRest) {
    struct Case {
        const char* format;
        const char* filled;
    };
    const Case cases[] = {
        {"Stage %d", "Stage 1301"},
        {"%02d:%02d", "1301:07"},
        {"%d%%", "1301%"},
        {"%s and %d", "%s and 1301"},  // a text conversion is never fed a number
        {"%d %d %d", "1301 7 %d"},     // past the last number the conversion stays as text
    };
    for (const Case& c : cases) EXPECT_EQ(textformat::FillNumbers(c.format, {1301, 7}), c.filled) << c.format;
}

}  // namespace
