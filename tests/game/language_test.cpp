// The language table: the choice of the current language, the table's look-ups and the font.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/LanguageInfo.h"
#include "platform/kvstore.h"
#include "platform/runtime.h"
#include "platform/testing/harness.h"

#ifndef VELMORA_ASSETS_DIR
#error "game tests need VELMORA_ASSETS_DIR"
#endif

namespace {

// Checks how the language topic picks its current language and how it reads texts and fonts from
// the CSV table, with a do-nothing app so that no game scene takes part. Each test boots the
// harness on the shipped table or on one written by the test, then sets the inputs: a saved code
// in the key-value store, the device language in the runtime and the country as a scripted Java
// answer. Only then does it create a topic, because the choice is made during creation. Changing
// an input therefore calls for a fresh topic, which is why the loops build one per case.
class NoApp : public platform::AppHooks {
public:
    bool didFinishLaunching() override { return true; }
    void didEnterBackground() override {}
    void willEnterForeground() override {}
};

// Index comes first, then the thirteen language codes, so a full row has fourteen cells. The rows
// built by the tests must keep this column order.
const char* const kHeader = "Index,ko,en,de,fr,it,es,es_419,pt,pt_BR,ru,ja,zh,zt\r\n";

class LanguageInfoTest : public ::testing::Test {
protected:
    // Boots on a table of our own (or the shipped one when `table` is null).
    void boot(const char* table) {
        // Null and "" mean different things here: null points the asset root at the shipped files,
        // while "" is still a table and gets written as an empty one.
        platform::BootOptions options;
        if (!table) options.assetRoot = VELMORA_ASSETS_DIR;
        harness = std::make_unique<platform::test::Harness>(options);
        if (table) {
            // The table is written before the harness boots, so it is already in place when a
            // topic loads it.
            ASSERT_TRUE(harness->writeAsset("data/language/Language.csv", table));
        }
        ASSERT_TRUE(harness->boot([] { return std::make_unique<NoApp>(); }));
    }
    void TearDown() override {
        // The harness is still null if a test ends before calling boot.
        if (harness) harness->teardown();
    }

    void setCountry(const std::string& country) {
        // The lambda keeps its own copy of the country: it runs later, when a topic asks for the
        // locale, and by then the string passed in may be gone.
        harness->scriptJava("getLocaleInfo", [country](const std::vector<platform::JavaValue>&) {
            return platform::JavaValue(country);
        });
    }

    // A fresh topic with this device language (the table must load).
    DataInfo* make(const std::string& deviceLanguage) {
        // Must come before createDataInfo, which reads the device language while it chooses.
        platform::Runtime::instance().setLanguageCode(deviceLanguage);
        DataInfo* topic = LanguageInfo::createDataInfo();
        // An ASSERT cannot be used in a function that returns a value, so this only records the
        // failure and callers check for null again before using the topic.
        EXPECT_NE(topic, nullptr);
        return topic;
    }

    int countCalls(const std::string& method) const {
        int n = 0;
        for (const auto& c : harness->javaCalls()) n += c.method == method ? 1 : 0;
        return n;
    }

    std::unique_ptr<platform::test::Harness> harness;
};

TEST_F(LanguageInfoTest, DeviceLanguageAndCountryPickTheLanguage) {
    boot(nullptr);
    struct Case {
        const char* device;
        const char* country;
        const char* expected;
    };
    // The country matters only for some languages: "es" stays "es" in ES but becomes "es_419" for
    // MX or an empty country, and "zh" with TW becomes "zt". A device code that already names its
    // region wins over the country, as "pt_BR" with PT shows. An unsupported code such as "sv"
    // ends in English.
    const Case cases[] = {
        {"es", "MX", "es_419"}, {"es", "ES", "es"},    {"es", "", "es_419"},
        {"pt", "BR", "pt_BR"},  {"pt", "PT", "pt"},    {"zh", "TW", "zt"},
        {"zh", "CN", "zh"},     {"sv", "SE", "en"},    {"ko", "KR", "ko"},
        {"ja", "JP", "ja"},     {"es_419", "MX", "es_419"}, {"EN", "US", "en"},
        {"pt_BR", "PT", "pt_BR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + "/" + c.country);
        setCountry(c.country);
        DataInfo* topic = make(c.device);
        ASSERT_NE(topic, nullptr);
        EXPECT_EQ(topic->getCurrentLangs(), c.expected);
    }
}

TEST_F(LanguageInfoTest, EmptyDeviceLanguageGivesEnglishWithoutAskingTheCountry) {
    boot(nullptr);
    // Drops the calls journalled during boot, so the count below covers the topic's creation
    // alone.
    harness->clearJournals();
    DataInfo* topic = make("");
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->getCurrentLangs(), "en");
    EXPECT_EQ(countCalls("getLocaleInfo"), 0);
}

TEST_F(LanguageInfoTest, SavedChoiceWinsWhenItIsOneOfTheCodes) {
    boot(nullptr);
    setCountry("BR");
    // Without this saved code, "pt" with BR would give "pt_BR", so "fr" can only come from the
    // store.
    platform::store().setString("LanguageInfo", "fr");
    DataInfo* topic = make("pt");
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->getCurrentLangs(), "fr");
    EXPECT_FALSE(topic->FindLanguageByIndex(401).empty());
}

TEST_F(LanguageInfoTest, UnknownSavedChoiceFallsBackToTheDeviceLanguage) {
    // A saved code outside the thirteen would leave every text an error text.
    boot(nullptr);
    setCountry("BR");
    // The saved code must match exactly: wrong case and a trailing space are refused just like an
    // unknown code.
    for (const char* saved : {"sv", "EN", "en ", "xx_YY"}) {
        SCOPED_TRACE(saved);
        platform::store().setString("LanguageInfo", saved);
        DataInfo* topic = make("pt");
        ASSERT_NE(topic, nullptr);
        EXPECT_EQ(topic->getCurrentLangs(), "pt_BR");
        EXPECT_EQ(topic->FindLanguageByIndex(401), "Velmora");
        EXPECT_EQ(topic->GetFontName(), "fonts/arial.ttf");
    }
}

// A row is read from left to right and stops at an empty cell or "-1"; what came before is kept. A
// later row with the same index fills only languages that have no text yet. Index 2 shows both:
// its first row gives ko2 and en2 and stops at de, then its second row supplies DE2 to ZT2 without
// replacing ko2 or en2.
TEST_F(LanguageInfoTest, EmptyCellEndsTheRowAndTheFirstRowOfAnIndexWins) {
    std::string table = kHeader;
    table += "1,ko1,en1,de1,fr1,it1,es1,es4191,pt1,ptbr1,ru1,ja1,zh1,zt1\r\n";
    table += "2,ko2,en2,,fr2,it2,es2,es4192,pt2,ptbr2,ru2,ja2,zh2,zt2\r\n";   // empty de
    table += "3,ko3,en3,-1,fr3,it3,es3,es4193,pt3,ptbr3,ru3,ja3,zh3,zt3\r\n"; // "-1" de
    table += "1,KO1,EN1,DE1,FR1,IT1,ES1,ES4191,PT1,PTBR1,RU1,JA1,ZH1,ZT1\r\n"; // repeats 1
    table += "2,KO2,EN2,DE2,FR2,IT2,ES2,ES4192,PT2,PTBR2,RU2,JA2,ZH2,ZT2\r\n"; // fills 2's gaps
    table += "4,ko4\r\n";                                                    // short row
    boot(table.c_str());

    struct Case {
        const char* lang;
        int index;
        const char* expected;
    };
    // An index the table lacks, such as 99 or -1, gives an empty text, not an error text, as long
    // as the language itself has a column.
    const Case cases[] = {
        {"ko", 1, "ko1"}, {"zt", 1, "zt1"},
        {"ko", 2, "ko2"}, {"en", 2, "en2"}, {"de", 2, "DE2"}, {"fr", 2, "FR2"}, {"zt", 2, "ZT2"},
        {"en", 3, "en3"}, {"de", 3, ""},    {"zt", 3, ""},
        {"ko", 4, "ko4"}, {"en", 4, ""},
        {"en", 99, ""},   {"ko", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + std::to_string(c.index));
        // The saved code selects the column under test; the device language stays "en" throughout.
        platform::store().setString("LanguageInfo", c.lang);
        DataInfo* topic = make("en");
        ASSERT_NE(topic, nullptr);
        EXPECT_EQ(topic->FindLanguageByIndex(c.index), c.expected);
    }
}

TEST_F(LanguageInfoTest, LanguageWithoutATableGivesTheIndexErrorText) {
    boot(nullptr);
    DataInfo* topic = make("en");
    ASSERT_NE(topic, nullptr);
    auto* language = static_cast<LanguageInfo*>(topic);
    // The setter takes a code outside the thirteen as it is, unlike the saved choice, which is
    // checked. This is how the test reaches a language that has no texts at all.
    language->setCurrentLanguage("sv");
    EXPECT_EQ(topic->FindLanguageByIndex(171), "LanguageInfo Index Error: 171 Lang: sv");
    EXPECT_EQ(topic->FindLanguageByIndex(-3), "LanguageInfo Index Error: -3 Lang: sv");
    EXPECT_EQ(language->getCurrentLanguage(), "sv");
}

TEST_F(LanguageInfoTest, FontFileAndSystemFontFollowTheLanguage) {
    boot(nullptr);
    struct Case {
        const char* lang;
        const char* font;
        bool systemFont;
    };
    // The font name alone does not decide the flag: "de" and "ja" share arial.ttf, yet only "ja"
    // asks for the system font. Both values are therefore checked for each language.
    const Case cases[] = {
        {"ko", "fonts/BMJUA_ttf.ttf", false}, {"en", "fonts/gomarice_rocks.ttf", false},
        {"de", "fonts/arial.ttf", false},     {"ja", "fonts/arial.ttf", true},
        {"ru", "fonts/arial.ttf", true},      {"zh", "fonts/arial.ttf", true},
        {"zt", "fonts/arial.ttf", true},      {"pt_BR", "fonts/arial.ttf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        platform::store().setString("LanguageInfo", c.lang);
        DataInfo* topic = make("en");
        ASSERT_NE(topic, nullptr);
        EXPECT_EQ(topic->GetFontName(), c.font);
        EXPECT_EQ(topic->IsSystemFont(), c.systemFont);
    }
}

TEST_F(LanguageInfoTest, MissingOrEmptyTableFailsTheTopic) {
    boot("");
    platform::Runtime::instance().setLanguageCode("en");
    // Called directly, since make() would record the expected null as a failure.
    EXPECT_EQ(LanguageInfo::createDataInfo(), nullptr);
    bool logged = false;
    for (const auto& line : harness->logLines()) logged |= line.text == "Can't load language";
    EXPECT_TRUE(logged);
}

// Every index the game asks for so far has real English and Korean texts, and every language
// column is filled for it.
TEST_F(LanguageInfoTest, ShippedTableHoldsTheTextsTheGameUses) {
    boot(nullptr);
    // An index newly used by the game belongs in this list, otherwise a gap in its translations
    // goes unnoticed.
    const int indices[] = {3,   97,  120, 121, 171, 172, 311, 401, 402, 403, 404, 405, 406,
                           501, 502, 503, 504, 505, 506, 507,
                           // the task popup's caption, the room titles, and the task and cat labels
                           600, 601, 602, 603, 604, 605, 606, 607,
                           610, 611, 612, 613, 614,
                           620, 621, 622, 623, 624, 625, 629,
                           630, 631, 632, 633, 634, 639,
                           640, 641, 642, 643, 644, 645, 646, 649,
                           650, 651, 652, 653, 654, 655, 659,
                           660, 661, 662, 663, 664, 665, 666, 667, 669,
                           670, 671, 672, 673, 679,
                           // the shop's, the no-ads offer's and the daily calendar's texts and the
                           // shop's pack titles
                           14, 18, 95, 124, 241,
                           701, 702, 703, 704, 705, 706, 707, 708,
                           // the events' time left under a day and the two pack offers' titles
                           122, 219, 220,
                           // the live events' texts: the magic pass, the propeller, the basket,
                           // the daily ads, the ceiling and the bonus level
                           13, 17, 37, 123, 125, 127, 130, 131, 132, 160, 161, 210, 211, 212, 213, 214,
                           242, 243, 252,
                           // the tutorial lessons and the stage lessons' balloons
                           71, 72, 73, 74, 141, 145, 146, 150, 151, 152, 153,
                           // the tutorial popup's OK and its demonstrations' text lines
                           53, 60, 62, 65, 67, 68};
    // One empty cell also blanks the languages to its right, so a single gap in the table can show
    // up here as failures in several languages.
    for (const char* lang : LanguageInfo::kLanguageCodes) {
        platform::store().setString("LanguageInfo", lang);
        DataInfo* topic = make("en");
        ASSERT_NE(topic, nullptr);
        for (int index : indices) {
            SCOPED_TRACE(std::string(lang) + " " + std::to_string(index));
            EXPECT_FALSE(topic->FindLanguageByIndex(index).empty());
        }
    }
    // Exact texts catch what the non-empty check lets through, such as shifted columns or damaged
    // UTF-8.
    platform::store().setString("LanguageInfo", "ko");
    DataInfo* korean = make("en");
    ASSERT_NE(korean, nullptr);
    EXPECT_EQ(korean->FindLanguageByIndex(507), "다락방");
    EXPECT_EQ(korean->FindLanguageByIndex(607), "다락방");
    EXPECT_EQ(korean->FindLanguageByIndex(707), "아이템 꾸러미");
    EXPECT_EQ(korean->FindLanguageByIndex(172), "하트가 가득 찼어요! 지금 바로 플레이하세요!");
}

}  // namespace
