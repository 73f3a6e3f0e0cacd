// Language texts used as number formats: only integer conversions take numbers, so a translated
// text can never make the filler read or write an argument that is not there, and what it writes
// never grows past the bound.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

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
        {"%x", -1},       {"trailing %", -1}, {"%5.2f", -1},  {"%9999d", 1}, {"%ld", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(textformat::IntegerPlaceholders(c.format), c.placeholders) << c.format;
}

TEST(TextFormat, FillsIntegerConversionsInOrderAndCopiesTheRest) {
    struct Case {
        const char* format;
        std::vector<int> values;
        const char* filled;
    };
    const Case cases[] = {
        {"Stage %d", {1301, 7}, "Stage 1301"},
        {"%02d:%02d", {1301, 7}, "1301:07"},
        {"%02d:%02d", {1, 2}, "01:02"},
        {"%d%%", {1301, 7}, "1301%"},
        {"%%", {}, "%"},
        {"%dd %dh", {3, 5, 9}, "3d 5h"},                 // numbers past the last conversion are ignored
        {"%02d:%02d:%02d", {1, 2}, "01:02:"},            // a conversion past the last number gives nothing
        {"%d %d %d", {1301, 7}, "1301 7 "},
        {"%5d|", {}, "|"},                               // not even its width
        {"%s and %d", {1301, 7}, "%s and 1301"},         // a text conversion is never fed a number
        {"%n%d", {4}, "%n4"},                            // nor a pointer conversion
        {"%x %d", {4}, "%x 4"},
        {"%5.2f %d", {4}, "%5.2f 4"},
        {"%ld %d", {4}, "%ld 4"},
        {"100% %d", {4}, "100% 4"},
        {"ends with %", {4}, "ends with %"},
        {"%d", {INT_MIN}, "-2147483648"},
        {"", {1, 2}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textformat::FillNumbers(c.format, c.values.data(), c.values.size()), c.filled) << c.format;
    }
}

TEST(TextFormat, FlagsAndWidthsReadAsPrintfWritesThem) {
    const char* const formats[] = {"%d",  "%i",   "%5d",  "%-5d|", "%05d",  "%-05d|", "%+d",  "% d",
                                   "%+ d", "%+05d", "% 05d", "%#d",  "%0d",  "%1d",   "%12d", "%-+8d|"};
    const int values[] = {0, 7, -7, 42, -12345, 123456789, INT_MAX, INT_MIN};
    for (const char* format : formats) {
        for (int value : values) {
            char expected[64];
            std::snprintf(expected, sizeof expected, format, value);
            EXPECT_EQ(textformat::FillNumbers(format, {value}), expected) << format << " " << value;
        }
    }
}

TEST(TextFormat, TheFilledTextStopsAtTheBound) {
    struct Case {
        std::string format;
        int value;
    };
    const Case cases[] = {
        {"%9999d", 1},
        {"%-9999d|", 1},
        {"%09999d", -5},
        {"%99999999999999999999d", 1},  // a width past any int
        {std::string(600, 'a') + "%d", 1},
        {"%d" + std::string(600, 'b'), 42},
        {"%500d %20d", 3},
    };
    for (const Case& c : cases) {
        const std::string filled = textformat::FillNumbers(c.format, {c.value, c.value});
        EXPECT_EQ(filled.size(), textformat::kMaxFilledLength) << c.format.substr(0, 24);
        // What a 512-byte buffer holds of the same format.
        char bounded[textformat::kMaxFilledLength + 1];
        if (c.format.find("99999999999999999999") == std::string::npos) {
            std::snprintf(bounded, sizeof bounded, c.format.c_str(), c.value, c.value);
            EXPECT_EQ(filled, bounded) << c.format.substr(0, 24);
        }
    }
}

}  // namespace
