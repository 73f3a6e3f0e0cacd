// The level reader: the line and field rules of the level files, the records they fill, the
// enciphered files of a level, the preset queues and the demo set.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "level/CMapParser.h"
#include "platform/log.h"
#include "platform/messagebox.h"
#include "platform/testing/harness.h"
#include "savedata/CVornXMLEncryptHelper.h"

namespace {

// ---- fixture texts ---------------------------------------------------------------------------------

// Lines joined with CR LF, each line ended.
std::string lines(std::initializer_list<std::string> ls) {
    // An empty string in the list still yields a bare CR LF, which the grid tests use for blank
    // rows that keep their place in the count.
    std::string out;
    for (const std::string& l : ls) out += l + "\r\n";
    return out;
}

// Nine grid lines as the writer writes them (row 8 first, every value followed by a tab).
std::string grid(const std::function<int(int row, int col)>& value) {
    // The callback receives board coordinates, so its rows need no flipping by the caller:
    // value(8, 0) is the first number written and value(0, 8) the last. The tab after the ninth
    // value stays in, so the reader meets an empty tenth field on each row.
    std::string out;
    for (int row = 8; row >= 0; --row) {
        for (int col = 0; col < 9; ++col) out += std::to_string(value(row, col)) + "\t";
        out += "\r\n";
    }
    return out;
}
std::string zeros() { return grid([](int, int) { return 0; }); }

// One area of a middle file: the section lines after each count line.
struct MidArea {
    // Fields are entry number, first row, first column, last row, last column. The default covers
    // rows 0 to 8 and columns 0 to 8, all 81 cells. Initialising the member with {} replaces this
    // default and leaves the area without a rectangle.
    std::vector<std::string> masks = {"0\t0\t0\t8\t8"};
    // Fields are entry number, row, column, then up to five pairs of kind and weight.
    std::vector<std::string> creates;
    // Fields are entry number, then area, row and column of one end, then area, row and column of
    // the other.
    std::vector<std::string> connects;
    // Fields are entry number, row, column.
    std::vector<std::string> gates;
};

// The count is taken from the list, so it agrees with the entries that follow. Tests that need a
// wrong count, a missing label or a different line end write their text by hand.
std::string section(const char* label, const std::vector<std::string>& entries) {
    std::string out = std::string(label) + "\t" + std::to_string(entries.size()) + "\r\n";
    for (const std::string& e : entries) out += e + "\r\n";
    return out;
}

// Area numbers start at 0 on each call. Joining the results of several calls therefore repeats
// "Area 0", and the tests rely on the reader opening one area per such line whatever its number
// says.
std::string midText(const std::vector<MidArea>& areas) {
    std::string out;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        out += "Area\t" + std::to_string(i) + "\r\n";
        out += section("Area_Mask_Total", areas[i].masks);
        out += section("Area_Block_Create_Total", areas[i].creates);
        out += section("Area_Block_Connect_Total", areas[i].connects);
        out += section("Area_Block_Box_Total", areas[i].gates);
    }
    return out;
}

// The block grid follows the area line directly, while the other two come after a tag line of
// their own. Members left alone are full grids of zeros, so a test sets just the layer it looks
// at.
struct TopArea {
    std::string block = zeros();
    std::string bottom = zeros();
    std::string top = zeros();
};

const char* const kMissionHeader =
    "Target_Type_0\tTarget_Count_0\tTarget_Type_1\tTarget_Count_1\tTarget_Type_2\tTarget_Count_2";
const char* const kSettingsHeader =
    "Block_Kind_Count\tMove_Count\tRank_Score_1\tRank_Score_2\tRank_Score_3\tUse_BalloonPercent\tUse_CoinPercent";

// The mission and settings lines go in as raw text, so a test can pass lines with too few fields.
// Clearing withAreaTotal leaves the whole Area_Total line out, which the reader treats differently
// from a line with an unreadable count.
std::string topText(const std::string& missions, const std::string& settings, const std::vector<TopArea>& areas,
                    bool withAreaTotal = true) {
    std::string out = lines({kMissionHeader, missions, kSettingsHeader, settings});
    if (withAreaTotal) out += "Area_Total\t" + std::to_string(areas.size()) + "\r\n";
    for (std::size_t i = 0; i < areas.size(); ++i) {
        out += "Area\t" + std::to_string(i) + "\r\n" + areas[i].block + "[Bottom]\r\n" + areas[i].bottom +
               "[Top]\r\n" + areas[i].top;
    }
    return out;
}

std::string botText(const std::vector<std::string>& flowGrids) {
    std::string out;
    for (std::size_t i = 0; i < flowGrids.size(); ++i) out += "Area\t" + std::to_string(i) + "\r\n" + flowGrids[i];
    return out;
}

std::string down() { return grid([](int, int) { return 204; }); }

// Adding up the layer gives the number of board cells because a cell on the board holds 1 and one
// off the board holds 0.
int maskCells(const MapData& area) {
    int n = 0;
    for (std::uint8_t m : area.MaskLayer) n += m;
    return n;
}

// Binary mode keeps the enciphered bytes and the CR LF pairs as they are on disk. A file that
// can't be opened gives an empty string, not an error.
std::string readHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class NoApp : public platform::AppHooks {
public:
    bool didFinishLaunching() override { return true; }
    void didEnterBackground() override {}
    void willEnterForeground() override {}
};

// A booted platform with an asset root of its own and one reader.
class LevelReader : public ::testing::Test {
protected:
    void SetUp() override { boot(platform::BootOptions()); }
    // The reader goes before the platform it was created on. Both pointers are tested because a
    // failed boot leaves m_parser null, and a test that releases the reader itself sets it to null
    // first.
    void TearDown() override {
        if (m_parser) m_parser->release();
        m_parser = nullptr;
        if (m_harness) m_harness->teardown();
    }

    // The assertion leaves this function early when the boot fails, so no reader is created on a
    // platform that isn't up. Google Test then skips the test body but still calls TearDown.
    void boot(const platform::BootOptions& options) {
        m_harness = std::make_unique<platform::test::Harness>(options);
        ASSERT_TRUE(m_harness->boot([] { return std::make_unique<NoApp>(); }));
        m_parser = new CMapParser();
    }

    // The text as a shipped level file: padded and enciphered with the game's cipher.
    std::string encipher(const std::string& plain) {
        const std::string path = m_harness->writableDir() + "/encipher.tmp";
        {
            // The inner block closes the stream, and so flushes it, before encodeAES opens the
            // same path. Binary mode keeps CR LF unchanged, and truncation lets each call reuse
            // the one temporary file.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << plain;
        }
        // The cipher works in place, so the result is read back from the path that held the plain
        // text. This is an EXPECT because the ASSERT macros can't be used in a function that
        // returns a value.
        EXPECT_TRUE(CVornXMLEncryptHelper::_instance.encodeAES(path));
        return readHostFile(path);
    }
    // The prefix is the file name part as the reader builds it: "004" with padding for level 4,
    // "tuto_3" without padding for demo 3. A failed assertion leaves just this helper, not the
    // test that called it.
    void putLevel(const std::string& prefix, const std::string& mid, const std::string& top, const std::string& bot) {
        ASSERT_TRUE(m_harness->writeAsset("maps/" + prefix + "_mid.txt", encipher(mid)));
        ASSERT_TRUE(m_harness->writeAsset("maps/" + prefix + "_top.txt", encipher(top)));
        ASSERT_TRUE(m_harness->writeAsset("maps/" + prefix + "_bot.txt", encipher(bot)));
    }
    // A one-area level: every cell on the board, one create point, colour blocks given by `block`.
    void putSimpleLevel(const std::string& prefix, const std::string& missions, const std::string& block = zeros()) {
        MidArea area;
        area.creates = {"0\t8\t4\t1\t50\t2\t50\t0\t0\t0\t0"};
        TopArea t;
        t.block = block;
        putLevel(prefix, midText({area}), topText(missions, "5\t20\t100\t200\t300\t0\t0", {t}), botText({down()}));
    }

    // The mark is the index of the next line to be logged. Passing it to loggedSince keeps
    // messages from earlier reads in the same test from satisfying a later check.
    std::size_t logMark() const { return m_harness->logLines().size(); }
    bool loggedSince(std::size_t mark, const std::string& part) const {
        const auto& ls = m_harness->logLines();
        for (std::size_t i = mark; i < ls.size(); ++i) {
            if (ls[i].text.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::size_t boxes() const { return m_harness->messageBoxes().size(); }

    // at() throws for a missing area, which Google Test reports as a failure instead of reading
    // past the vector. This looks at the level's areas, not at those of a demo.
    MapData& area(int i) { return *m_parser->m_vecMapData.at(static_cast<std::size_t>(i)); }

    std::unique_ptr<platform::test::Harness> m_harness;
    // Held as a raw pointer because the reader is given up with release() and not with delete.
    CMapParser* m_parser = nullptr;
};

// ---- middle file ------------------------------------------------------------------------------------

TEST_F(LevelReader, MiddleFileSectionsFollowTheLineRules) {
    struct Case {
        const char* name;
        std::string text;
        std::function<void(const CMapParser::AreaList&)> check;
    };
    // Several cases turn on how a line ends. The reader expects CR LF: with LF alone the last
    // character is lost, so "Area_Mask_Total 1" reads as a count of 0. The very last line of a
    // text may lack its line end and is still read whole as an entry, but an area line there opens
    // nothing.
    const std::vector<Case> cases = {
        {"lines before the first area and between areas are skipped",
         "comment\r\nmore\r\n" + midText({MidArea()}) + "stray line\r\n" + midText({MidArea()}),
         [](const CMapParser::AreaList& a) {
             // Both halves of the text say "Area 0", yet two areas come out, so areas are appended
             // in file order and not looked up by their number.
             ASSERT_EQ(a.size(), 2u);
             EXPECT_EQ(maskCells(*a[0]), 81);
             EXPECT_EQ(maskCells(*a[1]), 81);
         }},
        {"a missing mask label: no board cell, the create label looked for on the next line",
         lines({"Area\t0", "Area_Block_Create_Total\t1", "0\t8\t4\t1\t50\t1\t50\t1\t50\t1\t50\t1\t50",
                "Area_Block_Connect_Total\t0", "Area_Block_Box_Total\t0"}),
         [](const CMapParser::AreaList& a) {
             // The area line alone is enough to create the record; the label missing after it
             // costs the area its contents, not its existence.
             ASSERT_EQ(a.size(), 1u);
             EXPECT_EQ(maskCells(*a[0]), 0);
             EXPECT_TRUE(a[0]->CreatePoint.empty()) << "the create label sits where the mask label was expected";
         }},
        {"a mask count of 0 expects the next label on the very next line",
         lines({"Area\t0", "Area_Mask_Total\t0", "Area_Block_Create_Total\t1", "0\t8\t4\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0",
                "Area_Block_Connect_Total\t0", "Area_Block_Box_Total\t0"}),
         [](const CMapParser::AreaList& a) {
             EXPECT_EQ(maskCells(*a[0]), 0);
             EXPECT_EQ(a[0]->CreatePoint.size(), 1u);
         }},
        {"rectangles include both corners; a reversed one sets nothing",
         midText({MidArea{{"0\t2\t3\t4\t5", "1\t7\t0\t6\t0", "2\t8\t8\t8\t8"}, {}, {}, {}}}),
         [](const CMapParser::AreaList& a) {
             // Rows 2 to 4 by columns 3 to 5 give 9 cells and the single cell 8,8 gives 1. The
             // middle entry runs from row 7 to row 6, so it adds none and its corners are not
             // swapped.
             EXPECT_EQ(maskCells(*a[0]), 10);
             for (int r = 2; r <= 4; ++r) {
                 for (int c = 3; c <= 5; ++c) EXPECT_EQ(a[0]->MaskLayer[MapCellIndex(r, c)], 1) << r << "," << c;
             }
             EXPECT_EQ(a[0]->MaskLayer[MapCellIndex(8, 8)], 1);
         }},
        {"a count line ended by LF alone loses its digit",
         "Area\t0\r\nArea_Mask_Total\t1\n0\t0\t0\t8\t8\r\n",
         [](const CMapParser::AreaList& a) { EXPECT_EQ(maskCells(*a[0]), 0); }},
        {"connections are stored column before row",
         midText({MidArea{{}, {}, {"0\t0\t3\t1\t0\t5\t1", "1\t0\t2\t7\t1\t6\t4"}, {"0\t0\t4"}}}),
         [](const CMapParser::AreaList& a) {
             ASSERT_EQ(a.size(), 1u);
             // The second connection names area 1, which the file does not have.
             ASSERT_EQ(a[0]->ConnectPoint.size(), 1u);
             // The text "0 0 3 1 0 5 1" means entry 0, area 0 at row 3, column 1, to area 0 at row
             // 5, column 1. The record swaps each pair, giving area 0, column 1, row 3, then area
             // 0, column 1, row 5.
             const MapConnectPoint expected{0, 1, 3, 0, 1, 5};
             EXPECT_EQ(a[0]->ConnectPoint[0], expected);
             ASSERT_EQ(a[0]->OutGatePoint.size(), 1u);
             // Points carry the column as x and the row as y, so the entry with row 0 and column 4
             // becomes (4, 0).
             EXPECT_EQ(a[0]->OutGatePoint[0], platform::Vec2(4, 0));
         }},
        {"a last line without line end is read in full as the last entry of a section",
         "Area\t0\r\nArea_Mask_Total\t0\r\nArea_Block_Create_Total\t0\r\nArea_Block_Connect_Total\t0\r\n"
         "Area_Block_Box_Total\t1\r\n0\t0\t7",
         [](const CMapParser::AreaList& a) {
             ASSERT_EQ(a[0]->OutGatePoint.size(), 1u);
             EXPECT_EQ(a[0]->OutGatePoint[0], platform::Vec2(7, 0));
         }},
        {"an area line without line end opens no area", "stray\r\nArea\t0",
         [](const CMapParser::AreaList& a) { EXPECT_TRUE(a.empty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMapParser::AreaList areas;
        // The parsing rules are static and take plain text, so they can be checked without files,
        // the cipher or a loaded level.
        CMapParser::ParseMidText(c.text, areas);
        c.check(areas);
    }
}

TEST_F(LevelReader, CreatePointsTakeFivePairsAndRepeatTheLastNumber) {
    struct Case {
        const char* line;
        // A map from kind to weight, so a kind can appear once per create point however many pairs
        // name it.
        MapCreateRate weights;
    };
    // Fields missing at the end of the line take the last number that was read. In the first case
    // pairs three to five become (50, 50) and fold into one entry; in the second the column 4
    // fills all ten fields, giving kind 4 with weight 4.
    const std::vector<Case> cases = {
        {"0\t8\t4\t1\t50\t2\t50", {{1, 50}, {2, 50}, {50, 50}}},
        {"0\t8\t4", {{4, 4}}},
        {"0\t8\t4\t7\t30\t7\t90\t1\t10\t0\t0\t0\t0", {{0, 0}, {1, 10}, {7, 30}}},
        {"0\t8\t4\t1\t20\t2\t20\t3\t20\t4\t20\t5\t20", {{1, 20}, {2, 20}, {3, 20}, {4, 20}, {5, 20}}},
        {"0\t8\t4\t1\t20\t2\t20\t3\t20\t4\t20\t5\t20\t6\t20", {{1, 20}, {2, 20}, {3, 20}, {4, 20}, {5, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CMapParser::AreaList areas;
        CMapParser::ParseMidText(midText({MidArea{{}, {c.line}, {}, {}}}), areas);
        ASSERT_EQ(areas[0]->CreatePoint.size(), 1u);
        EXPECT_EQ(areas[0]->CreatePoint[0], platform::Vec2(4, 8));
        ASSERT_EQ(areas[0]->CreatePointRate.size(), 1u);
        // For a repeated kind the first weight stays: 7 with 30 is kept and 7 with 90 is ignored.
        // A pair of zeros is stored like any other, and a sixth pair is not read.
        EXPECT_EQ(areas[0]->CreatePointRate[0], c.weights);
    }
}

// Every row, column, area number and count is checked before it indexes anything.
TEST_F(LevelReader, EntriesOutOfRangeAreDroppedWithALogLine) {
    MidArea a;
    // The first entry ends at row 9 and the second starts at row -1. Both are dropped whole, not
    // clipped to the board; clipping the first would have filled all 81 cells.
    a.masks = {"0\t0\t0\t9\t8", "1\t-1\t0\t0\t0", "2\t0\t0\t0\t8"};
    // Row 9 and column -3 lose the whole point. The third entry is a valid point whose pairs are
    // checked one by one: (1, 50) stays, while weight 101, code 300 and weight -1 go. The fourth
    // has no pairs, so its column 3 repeats into kind 3 with weight 3.
    a.creates = {"0\t9\t0\t1\t50\t1\t50\t1\t50\t1\t50\t1\t50", "1\t8\t-3\t1\t50\t1\t50\t1\t50\t1\t50\t1\t50",
                 "2\t8\t2\t1\t50\t2\t101\t300\t5\t3\t-1\t3\t-1", "3\t8\t3"};
    // In order, the entries break on column 9, column -1, area 16 and area -1. The last one is
    // valid and shows that a dropped entry does not end the section.
    a.connects = {"0\t0\t9\t0\t0\t0\t0", "1\t0\t0\t0\t0\t0\t-1", "2\t16\t0\t0\t0\t1\t1", "3\t-1\t0\t0\t0\t1\t1",
                  "4\t0\t1\t1\t0\t2\t2"};
    a.gates = {"0\t0\t9", "1\t-2\t0", "2\t0\t8"};
    const std::size_t mark = logMark();
    CMapParser::AreaList areas;
    CMapParser::ParseMidText(midText({a}), areas);
    ASSERT_EQ(areas.size(), 1u);
    const MapData& area = *areas[0];
    EXPECT_EQ(maskCells(area), 9) << "only the row-0 rectangle is on the board";
    ASSERT_EQ(area.CreatePoint.size(), 2u);
    EXPECT_EQ(area.CreatePoint[0], platform::Vec2(2, 8));
    EXPECT_EQ(area.CreatePoint[1], platform::Vec2(3, 8));
    // Entry i of one list belongs to entry i of the other, so a point dropped for its position
    // must take its weights with it. Otherwise each later point would be paired with the wrong
    // map.
    ASSERT_EQ(area.CreatePointRate.size(), 2u) << "points and weight maps stay parallel";
    EXPECT_EQ(area.CreatePointRate[0], (MapCreateRate{{1, 50}})) << "weights over 100, codes over 255 and "
                                                                     "negative weights are dropped";
    EXPECT_EQ(area.CreatePointRate[1], (MapCreateRate{{3, 3}}));
    ASSERT_EQ(area.ConnectPoint.size(), 1u);
    EXPECT_EQ(area.ConnectPoint[0], (MapConnectPoint{0, 1, 1, 0, 2, 2}));
    ASSERT_EQ(area.OutGatePoint.size(), 1u);
    EXPECT_EQ(area.OutGatePoint[0], platform::Vec2(8, 0));
    for (const char* what : {"mask rectangle", "create point at row 9", "weight pair", "connection from area 16",
                             "out gate at row 0, column 9"}) {
        EXPECT_TRUE(loggedSince(mark, what)) << what;
    }
}

TEST_F(LevelReader, CountsAndAreasAreBounded) {
    // A count far beyond the board reads at most 81 entries; past the text's end the last line
    // repeats, so the section ends at once instead of running two billion times.
    std::string text = "Area\t0\r\nArea_Mask_Total\t0\r\nArea_Block_Create_Total\t2000000000\r\n0\t8\t4";
    const std::size_t mark = logMark();
    CMapParser::AreaList areas;
    CMapParser::ParseMidText(text, areas);
    // The text holds a single create entry, and each read past the end yields it again. Repeated
    // points are stored as separate entries, unlike repeated kinds within one weight map, so the
    // list fills up to the limit.
    EXPECT_EQ(areas[0]->CreatePoint.size(), static_cast<std::size_t>(kMapMaxSectionEntries));
    EXPECT_TRUE(loggedSince(mark, "Area_Block_Create_Total of 2000000000"));

    // Area lines beyond the most a level may hold are dropped; so is an Area_Total beyond it.
    std::string many;
    // Three areas more than the limit, so the cap has something to drop.
    for (int i = 0; i < kMapMaxAreas + 3; ++i) many += midText({MidArea()});
    areas.clear();
    CMapParser::ParseMidText(many, areas);
    EXPECT_EQ(areas.size(), static_cast<std::size_t>(kMapMaxAreas));
    MapDataLight header;
    CMapParser::ParseTopText(lines({kMissionHeader, "1\t10\t0\t0\t0\t0", kSettingsHeader, "5\t20\t1\t2\t3",
                                    "Area_Total\t99999"}),
                             header, areas);
    // The refused number leaves the header's starting value of 1 in place. It is neither cut down
    // to the limit nor replaced by the number of areas already read.
    EXPECT_EQ(header.Area_Total, 1);
    EXPECT_TRUE(loggedSince(mark, "Area_Total 99999"));
}

// ---- top and bottom files ---------------------------------------------------------------------------

TEST_F(LevelReader, TopFileMissionsAndSettings) {
    struct Case {
        const char* name;
        std::string missions;
        std::string settings;
        std::vector<int> kinds, counts;
        int balloon, coin;
    };
    // A missing field is not filled with the last number here, unlike in a create point: absent
    // percentages read 0, and "1 10 2" gives one mission, not a second one with count 2. A pair of
    // zeros that is present still takes its slot, so the lists keep three entries in the first
    // case.
    const std::vector<Case> cases = {
        {"three pairs, seven settings", "5\t30\t0\t0\t0\t0", "5\t20\t100\t200\t300\t7\t9", {5, 0, 0}, {30, 0, 0}, 7, 9},
        {"six settings: no coins", "1\t10\t2\t20\t3\t30", "5\t20\t100\t200\t300\t7", {1, 2, 3}, {10, 20, 30}, 7, 0},
        {"five settings: no percentages", "1\t10\t2\t20\t3\t30", "5\t20\t100\t200\t300", {1, 2, 3}, {10, 20, 30}, 0, 0},
        {"a kind without a count is dropped", "1\t10\t2", "5\t20\t100\t200\t300\t1\t1", {1}, {10}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapDataLight header;
        CMapParser::AreaList areas;
        CMapParser::ParseTopText(topText(c.missions, c.settings, {TopArea()}), header, areas);
        EXPECT_EQ(header.Target_Type, std::vector<std::int32_t>(c.kinds.begin(), c.kinds.end()));
        EXPECT_EQ(header.Target_Count, std::vector<std::int32_t>(c.counts.begin(), c.counts.end()));
        EXPECT_EQ(header.Block_Kind_Count, 5);
        EXPECT_EQ(header.Move_Count, 20);
        EXPECT_EQ(header.Rank_Score_1, 100);
        EXPECT_EQ(header.Rank_Score_2, 200);
        EXPECT_EQ(header.Rank_Score_3, 300);
        EXPECT_EQ(header.Use_BalloonPercent, c.balloon);
        EXPECT_EQ(header.Use_CoinPercent, c.coin);
        EXPECT_EQ(header.TargetTypeAt(5), 0) << "a slot past the list reads as empty";
    }
}

TEST_F(LevelReader, TopFileAreaCountAndGrids) {
    // Area_Total: missing keeps 1, an LF-only line reads 0.
    {
        MapDataLight header;
        CMapParser::AreaList areas;
        CMapParser::ParseTopText(topText("1\t1\t0\t0\t0\t0", "5\t20\t1\t2\t3", {TopArea(), TopArea()}, false), header,
                                 areas);
        // The header number comes from its own line and is not raised to match the areas found, so
        // it can differ from the size of the list. Code that walks the areas can't take one for
        // the other.
        EXPECT_EQ(header.Area_Total, 1);
        EXPECT_EQ(areas.size(), 2u) << "a top file with more areas than the middle file makes them";
        // The mask comes from the middle file, so an area first made by the top file has no cell
        // on the board.
        EXPECT_EQ(maskCells(*areas[1]), 0);
    }
    {
        MapDataLight header;
        CMapParser::AreaList areas;
        CMapParser::ParseTopText(lines({kMissionHeader, "1\t1\t0\t0\t0\t0", kSettingsHeader, "5\t20\t1\t2\t3"}) +
                                     "Area_Total\t2\n",
                                 header, areas);
        // The LF-only line loses its digit and reads as 0, which replaces the default. Leaving the
        // line out altogether would have kept 1.
        EXPECT_EQ(header.Area_Total, 0);
    }

    // Grids: row 8 first, column by field, the low eight bits, short and long lines.
    TopArea t;
    // Each cell gets a value that spells its row and column, at most 88, so a flipped row or
    // swapped axis shows up at once: row 3, column 5 must hold 35.
    t.block = grid([](int row, int col) { return row * 10 + col; });
    // These nine lines run from row 8 down to row 0. The five empty strings are rows 5 to 1; each
    // still counts as a row, which is what puts the line of nines in row 0. That last line also
    // lacks the trailing tab.
    t.bottom = lines({"300\t-1\t256", "1\t2\t3\t4\t5\t6\t7\t8\t", "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t", "", "", "", "",
                      "", "9\t9\t9\t9\t9\t9\t9\t9\t9"});
    t.top = zeros();
    MapDataLight header;
    CMapParser::AreaList areas;
    CMapParser::ParseTopText(topText("1\t1\t0\t0\t0\t0", "5\t20\t1\t2\t3", {t}), header, areas);
    ASSERT_EQ(areas.size(), 1u);
    const MapData& a = *areas[0];
    EXPECT_EQ(a.BlockLayer[MapCellIndex(8, 0)], 80) << "the first grid line is row 8";
    EXPECT_EQ(a.BlockLayer[MapCellIndex(0, 8)], 8) << "the ninth is row 0";
    EXPECT_EQ(a.BlockLayer[MapCellIndex(3, 5)], 35);
    // 300 - 256 = 44. By the same cut -1 becomes 255 and 256 becomes 0, so no value is refused
    // here, unlike the codes of a preset.
    EXPECT_EQ(a.BottomLayer[MapCellIndex(8, 0)], 44) << "300 keeps its low eight bits";
    EXPECT_EQ(a.BottomLayer[MapCellIndex(8, 1)], 255);
    EXPECT_EQ(a.BottomLayer[MapCellIndex(8, 2)], 0);
    EXPECT_EQ(a.BottomLayer[MapCellIndex(7, 7)], 8);
    EXPECT_EQ(a.BottomLayer[MapCellIndex(7, 8)], 0) << "a line of eight values leaves column 8 at 0";
    EXPECT_EQ(a.BottomLayer[MapCellIndex(6, 8)], 9) << "a tenth value is ignored";
    EXPECT_EQ(a.BottomLayer[MapCellIndex(0, 8)], 9);
}

TEST_F(LevelReader, TopFileWithoutTagLinesKeepsThoseGrids) {
    const std::string text = lines({kMissionHeader, "1\t1\t0\t0\t0\t0", kSettingsHeader, "5\t20\t1\t2\t3",
                                    "Area_Total\t1", "Area\t0"}) +
                             grid([](int, int) { return 3; }) + "no tag\r\n" + grid([](int, int) { return 21; }) +
                             "[Top]\r\n" + grid([](int, int) { return 110; });
    MapDataLight header;
    CMapParser::AreaList areas;
    CMapParser::ParseTopText(text, header, areas);
    ASSERT_EQ(areas.size(), 1u);
    // Each grid in the text is uniform, so one cell speaks for the whole layer. The values 21 and
    // 110 differ from the initial 0, so a grid read by mistake would be noticed.
    EXPECT_EQ(areas[0]->BlockLayer[40], 3);
    EXPECT_EQ(areas[0]->BottomLayer[40], 0) << "without [Bottom] the bottom grid stays as it was";
    EXPECT_EQ(areas[0]->TopLayer[40], 0) << "the tag test fell on a grid line, so [Top] is not seen either";
}

TEST_F(LevelReader, IsLevelTextChecksBytesAndLabels) {
    using K = CMapParser::eTextKind;
    struct Case {
        K kind;
        std::string text;
        bool ok;
        const char* why;
    };
    const std::string top = topText("1\t1\t0\t0\t0\t0", "5\t20\t1\t2\t3", {TopArea()});
    // The Mid and Bot kinds need "Area" followed by a tab, so "Area 0" with a space fails, and the
    // Top kind needs "Target_Type_0". Forty characters of a top text end inside its first header
    // line, before any area. Bytes above 0x7F, as in UTF-8 letters, pass, while 0x7F itself counts
    // as a control byte.
    const std::vector<Case> cases = {
        {K::Mid, midText({MidArea()}), true, ""},
        {K::Top, top, true, ""},
        {K::Bot, botText({down()}), true, ""},
        {K::Preset, top, true, ""},
        {K::Mid, top.substr(0, 40), false, "no \"Area\\t\""},
        {K::Top, midText({MidArea()}), false, "no \"Target_Type_0\""},
        {K::Top, lines({kMissionHeader, "1\t1"}), true, ""},
        {K::Bot, lines({"Area 0", down()}), false, "no \"Area\\t\""},
        {K::Bot, "Area\t0\r\n\x01\x02garbage", false, "control byte 0x01"},
        {K::Mid, std::string("Area\t0\r\n") + '\x7f', false, "control byte 0x7F"},
        {K::Mid, "Area\t0\r\n\xc3\xa9t\xc3\xa9\r\n", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        const std::size_t mark = logMark();
        EXPECT_EQ(CMapParser::IsLevelText(c.kind, c.text, "fixture"), c.ok);
        if (!c.ok) {
            // The reason is part of the contract: a refusal has to log what was wrong, not just
            // return false.
            EXPECT_TRUE(loggedSince(mark, c.why)) << c.why;
        }
    }
    const unsigned char buffer[] = {'A', 'b', 0, 'c', 0};
    // The text stops at the first zero byte even though the buffer goes on to 'c', so zero padding
    // after a deciphered text does not become part of it.
    EXPECT_EQ(CMapParser::TextOf(buffer, sizeof buffer), "Ab");
}

// ---- reading a level ----------------------------------------------------------------------------------

TEST_F(LevelReader, ReadingALevelTwiceGivesEqualRecords) {
    MidArea a0, a1;
    a0.creates = {"0\t8\t0\t1\t50\t7\t30\t7\t30\t7\t30\t7\t30", "1\t8\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0"};
    // Area 0 names area 1, which comes later in the same file, and the connection must survive.
    // Whether an area exists can therefore be decided only once the whole file has been read.
    a0.connects = {"0\t0\t5\t2\t1\t8\t2"};
    a0.gates = {"0\t0\t3"};
    // Rows 0 to 7 by columns 1 to 7: 8 * 7 = 56 cells, checked below.
    a1.masks = {"0\t0\t1\t7\t7"};
    TopArea t0, t1;
    t0.block = grid([](int row, int col) { return (row + col) % 5 + 1; });
    // Nine cells of 20 along row 0. They supply the count for the mission of kind 20, whose own
    // count in the file is 0.
    t1.bottom = grid([](int row, int) { return row == 0 ? 20 : 0; });
    putLevel("004", midText({a0, a1}),
             topText("20\t0\t1\t15\t0\t0", "5\t24\t100\t200\t300\t3\t4", {t0, t1}),
             botText({down(), grid([](int, int) { return 202; })}));
    ASSERT_TRUE(m_parser->Parser_map(4));
    // The header and the areas are copied by value because the second read replaces the reader's
    // records; pointers kept from the first read could not be compared with the new ones.
    const MapDataLight header = *m_parser->m_pMapDataLight;
    std::vector<MapData> first;
    for (const auto& a : m_parser->m_vecMapData) first.push_back(*a);

    ASSERT_TRUE(m_parser->Parser_map(4));
    EXPECT_EQ(*m_parser->m_pMapDataLight, header);
    ASSERT_EQ(m_parser->m_vecMapData.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(*m_parser->m_vecMapData[i], first[i]) << "area " << i;

    // What the files hold, once.
    EXPECT_EQ(header.Target_Type, (std::vector<std::int32_t>{20, 1, 0}));
    // Kind 20 gets its count from the grids, 9 in area 0 and none in area 1. Kind 1 keeps the 15
    // from the file.
    EXPECT_EQ(header.Target_Count, (std::vector<std::int32_t>{9, 15, 0})) << "ice counted over both areas";
    EXPECT_EQ(header.Area_Total, 2);
    // Reading level 4 does not put the level number into the header.
    EXPECT_EQ(header.Map_Index, 0);
    EXPECT_EQ(first[0].CreatePoint.size(), 2u);
    EXPECT_EQ(first[0].ConnectPoint, (std::vector<MapConnectPoint>{{0, 2, 5, 1, 2, 8}}));
    EXPECT_EQ(first[1].GravityLayer[MapCellIndex(4, 4)], 202);
    EXPECT_EQ(maskCells(first[1]), 56);
    // The getter hands out the reader's own record, not a copy, and gives null for an index below
    // 0 or past the last area.
    EXPECT_EQ(m_parser->getMapData(1), m_parser->m_vecMapData[1].get());
    EXPECT_EQ(m_parser->getMapData(2), nullptr);
    EXPECT_EQ(m_parser->getMapData(-1), nullptr);

    m_parser->Delete_Data();
    EXPECT_TRUE(m_parser->m_vecMapData.empty());
    EXPECT_EQ(m_parser->m_pMapDataLight, nullptr);
}

TEST_F(LevelReader, MissingFilesShowTheMessageBoxAndReportFailure) {
    putSimpleLevel("007", "130\t5\t0\t0\t0\t0");
    // Level 8 lacks its middle file, level 9 its top file, level 10 its bottom file.
    putSimpleLevel("009", "130\t5\t0\t0\t0\t0");
    putSimpleLevel("010", "130\t5\t0\t0\t0\t0");
    putSimpleLevel("008", "130\t5\t0\t0\t0\t0");
    // The levels are first written complete and then lose one file each, so the missing file is
    // the sole difference from level 7.
    for (const char* gone : {"maps/008_mid.txt", "maps/009_top.txt", "maps/010_bot.txt"}) {
        std::remove((m_harness->assetRoot() + "/" + gone).c_str());
    }
    // A good level is read first, so that data left over from it would be visible in the failed
    // reads below.
    ASSERT_TRUE(m_parser->Parser_map(7));
    EXPECT_EQ(boxes(), 0u);

    EXPECT_FALSE(m_parser->Parser_map(8));
    ASSERT_EQ(boxes(), 1u);
    EXPECT_EQ(m_harness->messageBoxes()[0].text, "Name fail");
    EXPECT_EQ(m_harness->messageBoxes()[0].title, "file name error");
    ASSERT_NE(m_parser->m_pMapDataLight, nullptr);
    // The files are read in the order middle, top, bottom, and a missing one stops the read. Here
    // it stops before the top file, so the header still has its starting values.
    EXPECT_EQ(*m_parser->m_pMapDataLight, MapDataLight()) << "the fresh header: no missions, Area_Total 1";
    EXPECT_TRUE(m_parser->m_vecMapData.empty()) << "nothing of level 7 survives";

    EXPECT_FALSE(m_parser->Parser_map(9));
    EXPECT_EQ(boxes(), 2u);
    ASSERT_EQ(m_parser->m_vecMapData.size(), 1u);
    EXPECT_EQ(maskCells(area(0)), 81) << "the middle file was read";
    EXPECT_TRUE(m_parser->m_pMapDataLight->Target_Type.empty());

    EXPECT_FALSE(m_parser->Parser_map(10));
    EXPECT_EQ(boxes(), 3u);
    EXPECT_EQ(area(0).GravityLayer[40], 0) << "no flow grid";
    // Kind 130 keeps the 5 from the file. A completed read would have replaced it with the number
    // of board cells, 81 for this level. Failure thus leaves a partly filled record, and callers
    // must look at the return value.
    EXPECT_EQ(m_parser->m_pMapDataLight->Target_Count, (std::vector<std::int32_t>{5, 0, 0}))
        << "the derived counts are not set when the read stopped";

    const std::size_t mark = logMark();
    // Level numbers below 1 are turned away before any file is looked for, so they log a line but
    // show no message box.
    EXPECT_FALSE(m_parser->Parser_map(0));
    EXPECT_FALSE(m_parser->Parser_map(-3));
    EXPECT_EQ(boxes(), 3u);
    EXPECT_TRUE(loggedSince(mark, "level -3 does not exist"));
    EXPECT_NE(m_parser->m_pMapDataLight, nullptr);
}

// A wrong key or a plain file deciphers to garbage: it is refused, never parsed as a level.
TEST_F(LevelReader, FilesThatAreNotLevelTextsAreRefused) {
    putSimpleLevel("011", "1\t10\t0\t0\t0\t0");
    const std::string plainMid = midText({MidArea()});
    // Level 12: the middle file shipped without enciphering; level 13: an empty top file.
    putSimpleLevel("012", "1\t10\t0\t0\t0\t0");
    // This overwrites the enciphered middle file that putSimpleLevel has just written; the other
    // two files stay valid.
    ASSERT_TRUE(m_harness->writeAsset("maps/012_mid.txt", plainMid));
    putSimpleLevel("013", "1\t10\t0\t0\t0\t0");
    ASSERT_TRUE(m_harness->writeAsset("maps/013_top.txt", ""));
    // Level 14: enciphered under another key.
    putSimpleLevel("014", "1\t10\t0\t0\t0\t0");
    {
        CRijndael other;
        ASSERT_TRUE(other.MakeKey("another key text", "0000000000000000", 16, 16));
        std::string text = plainMid;
        // ECB works on whole 16-byte blocks, so the length is rounded up and filled with zeros: 20
        // bytes would become (20 + 15) / 16 * 16 = 32.
        text.resize((text.size() + 15) / 16 * 16, '\0');
        std::string out(text.size(), '\0');
        ASSERT_TRUE(other.Encrypt(reinterpret_cast<const unsigned char*>(text.data()),
                                  reinterpret_cast<unsigned char*>(&out[0]), text.size(), CRijndael::ECB));
        ASSERT_TRUE(m_harness->writeAsset("maps/014_mid.txt", out));
    }

    ASSERT_TRUE(m_parser->Parser_map(11));
    for (int level : {12, 14}) {
        SCOPED_TRACE(level);
        const std::size_t mark = logMark();
        EXPECT_FALSE(m_parser->Parser_map(level));
        // Which message appears depends on the garbage. If its first byte is zero the text is
        // empty, otherwise it fails the check for control bytes and labels.
        EXPECT_TRUE(loggedSince(mark, "is not a level text") || loggedSince(mark, "empty once deciphered"));
        EXPECT_EQ(boxes(), 0u) << "the file is there: no name error";
        // The middle file adds nothing; the others are still read.
        ASSERT_EQ(m_parser->m_vecMapData.size(), 1u);
        // The one area was made by the top file, so it has no mask. A refused text, unlike a
        // missing file, does not stop the read, though the result is still false.
        EXPECT_EQ(maskCells(area(0)), 0);
        EXPECT_EQ(m_parser->m_pMapDataLight->Target_Type, (std::vector<std::int32_t>{1, 0, 0}));
    }
    const std::size_t mark = logMark();
    EXPECT_FALSE(m_parser->Parser_map(13));
    EXPECT_TRUE(loggedSince(mark, "maps/013_top.txt is empty"));
    EXPECT_EQ(maskCells(area(0)), 81);
    EXPECT_TRUE(m_parser->m_pMapDataLight->Target_Type.empty());
}

TEST_F(LevelReader, ClearCountFollowsTheGridsOverEveryArea) {
    MidArea a0, a1;
    a0.masks = {"0\t0\t0\t2\t8"};  // 27 cells
    a1.masks = {"0\t0\t0\t0\t4"};  // 5 cells
    TopArea t0, t1;
    t0.block = grid([](int row, int col) { return row == 0 && col < 3 ? 100 : 0; });
    // Area 0 holds nine cells from 20 to 22 in row 1, then 181 and 182 in row 2. The rest of row 2
    // is 23, just past the ice range, and must not be counted.
    t0.bottom = grid([](int row, int col) {
        if (row == 1) return 20 + col % 3;  // nine ice cells of all three levels
        if (row == 2) return col < 2 ? 181 + col : 23;
        return 0;
    });
    t1.block = grid([](int row, int col) { return row == 0 && col == 4 ? 100 : 0; });
    // Area 1 adds 183 and 182 in row 0. Its row of 19 lies just below the ice range and must not
    // be counted either.
    t1.bottom = grid([](int row, int col) { return row == 0 && col < 2 ? 183 - col : (row == 5 ? 19 : 0); });
    const std::string mid = midText({a0, a1});
    const std::string bot = botText({down(), down()});
    struct Case {
        int kind;
        int expected;
    };
    // Kind 20 counts the nine ice cells; kind 100 counts 3 + 1 blocks; kind 130 counts 27 + 5
    // board cells; kind 181 counts 2 + 2 cells from 181 to 183. Kinds 1 and 177 are not derived,
    // so they keep the 77 of the file.
    for (const Case& c : std::vector<Case>{{20, 9}, {100, 4}, {130, 32}, {181, 4}, {1, 77}, {177, 77}}) {
        SCOPED_TRACE(c.kind);
        const std::string top =
            topText(std::to_string(c.kind) + "\t77\t0\t0\t0\t0", "5\t20\t1\t2\t3", {t0, t1});
        ASSERT_TRUE(m_parser->Parser_map_text(mid, top, bot));
        EXPECT_EQ(m_parser->m_pMapDataLight->Target_Count[0], c.expected);
    }
    // Without areas the derived kinds count 0.
    EXPECT_FALSE(m_parser->Parser_map_text("", topText("130\t77\t20\t5\t3\t9", "5\t20\t1\t2\t3", {}), ""));
    // The derived kinds 130 and 20 overwrite their 77 and 5 even when there is nothing to count,
    // while kind 3 keeps its 9. The call returns false because the empty middle and bottom texts
    // are no level texts.
    EXPECT_EQ(m_parser->m_pMapDataLight->Target_Count, (std::vector<std::int32_t>{0, 0, 9}));
}

// ---- presets -----------------------------------------------------------------------------------------------

TEST_F(LevelReader, PresetQueuesRunFromTheBottomRowUp) {
    TopArea t;
    // Column 2 holds 1, 3 and 5 in rows 0, 1 and 2. Column 8 holds one block in its top row; the
    // eight zeros below it are skipped, so its queue has a single entry and no gaps.
    t.block = grid([](int row, int col) {
        if (col == 2) return row == 2 ? 5 : row == 1 ? 3 : row == 0 ? 1 : 0;
        if (col == 8) return row == 8 ? 7 : 0;
        return 0;
    });
    const std::string preset = topText("0\t0\t0\t0\t0\t0", "5\t20\t0\t0\t0\t0\t0", {t});
    ASSERT_TRUE(m_harness->writeAsset("maps/preset_021_top.txt", encipher(preset)));
    ASSERT_TRUE(m_harness->writeAsset("maps/preset_022_top.txt", encipher(topText("0\t0\t0\t0\t0\t0", "5\t20\t0\t0\t0",
                                                                                  {TopArea()}))));

    ASSERT_TRUE(m_parser->Parser_map_preset(21));
    EXPECT_EQ(m_parser->m_dequePreset[2], (std::deque<std::int32_t>{1, 3, 5}));
    EXPECT_EQ(m_parser->m_dequePreset[8], (std::deque<std::int32_t>{7}));
    for (int col : {0, 1, 3, 4, 5, 6, 7}) EXPECT_TRUE(m_parser->Is_PresetDequeEmpty(col)) << col;
    // Each call takes the front block off the queue, so this order of calls matters: bottom row
    // first, and the column is empty after the third.
    EXPECT_EQ(m_parser->Get_BlockFromPreset(2), 1);
    EXPECT_EQ(m_parser->Get_BlockFromPreset(2), 3);
    EXPECT_FALSE(m_parser->Is_PresetDequeEmpty(2));
    EXPECT_EQ(m_parser->Get_BlockFromPreset(2), 5);
    EXPECT_TRUE(m_parser->Is_PresetDequeEmpty(2));

    // Zeros only: nine empty queues. A level without a preset file after one with presets: empty,
    // silently.
    ASSERT_TRUE(m_parser->Parser_map_preset(21));
    ASSERT_TRUE(m_parser->Parser_map_preset(22));
    for (int col = 0; col < 9; ++col) EXPECT_TRUE(m_parser->Is_PresetDequeEmpty(col)) << col;
    ASSERT_TRUE(m_parser->Parser_map_preset(21));
    const std::size_t mark = logMark();
    // A preset file that doesn't exist is a success with empty queues, whereas one that exists but
    // can't be used returns false.
    EXPECT_TRUE(m_parser->Parser_map_preset(23));
    for (int col = 0; col < 9; ++col) EXPECT_TRUE(m_parser->Is_PresetDequeEmpty(col)) << col;
    EXPECT_EQ(logMark(), mark) << "a level without presets is the normal case";
    EXPECT_EQ(boxes(), 0u);

    // Outside the queues: logged, nothing touched.
    EXPECT_TRUE(m_parser->Is_PresetDequeEmpty(9));
    EXPECT_TRUE(m_parser->Is_PresetDequeEmpty(-1));
    EXPECT_EQ(m_parser->Get_BlockFromPreset(9), 0);
    // An empty column gives 0 as well. Zeros are never queued, so 0 can't be mistaken for a preset
    // block.
    EXPECT_EQ(m_parser->Get_BlockFromPreset(4), 0);
    EXPECT_TRUE(loggedSince(mark, "column 9 is off the board"));
    EXPECT_TRUE(loggedSince(mark, "column 4 has no preset block"));
}

// Short grid rows never hand out codes of an earlier level; unusable preset files hand out none.
TEST_F(LevelReader, PresetLeftoversNeverCarryOver) {
    TopArea full;
    full.block = grid([](int, int) { return 4; });
    ASSERT_TRUE(m_harness->writeAsset("maps/preset_031_top.txt",
                                      encipher(topText("0\t0\t0\t0\t0\t0", "5\t20\t0\t0\t0", {full}))));
    // Rows of three values: columns 3 to 8 have no field.
    const std::string shortRows = lines({"Area\t0", "1\t2\t3", "1\t2\t3", "1\t2\t3", "1\t2\t3", "1\t2\t3", "1\t2\t3",
                                         "1\t2\t3", "1\t2\t3", "1\t2\t300"});
    // This text has an area line but no mission or settings header, and it is accepted: presets
    // are held to a looser rule than a level's top file.
    ASSERT_TRUE(m_harness->writeAsset("maps/preset_032_top.txt", encipher(shortRows)));
    ASSERT_TRUE(m_harness->writeAsset("maps/preset_033_top.txt", shortRows));  // not enciphered
    ASSERT_TRUE(m_harness->writeAsset("maps/preset_034_top.txt", encipher(lines({"no grid here"}))));

    ASSERT_TRUE(m_parser->Parser_map_preset(31));
    EXPECT_EQ(m_parser->m_dequePreset[5].size(), 9u);
    // Taking one block leaves a half-used queue, so the next read has to clear what is left and
    // not just refill columns that have values.
    m_parser->Get_BlockFromPreset(5);
    const std::size_t mark = logMark();
    ASSERT_TRUE(m_parser->Parser_map_preset(32));
    EXPECT_EQ(m_parser->m_dequePreset[0], (std::deque<std::int32_t>(9, 1)));
    // The last line, row 0, holds 300 in this column. It is dropped, leaving eight entries, and
    // not cut to 44 as a level grid would do.
    EXPECT_EQ(m_parser->m_dequePreset[2], (std::deque<std::int32_t>(8, 3))) << "300 is no block code";
    EXPECT_TRUE(loggedSince(mark, "code 300"));
    for (int col = 3; col < 9; ++col) EXPECT_TRUE(m_parser->Is_PresetDequeEmpty(col)) << col;

    // The text rule on its own starts from empty queues too.
    CMapParser::PresetQueues queues;
    // Twelve entries are more than nine rows could supply, so anything appended to or left over
    // from the old contents would show in the sizes.
    for (auto& q : queues) q.assign(12, 9);
    CMapParser::ParsePresetText(shortRows, queues);
    EXPECT_EQ(queues[1], (std::deque<std::int32_t>(9, 2)));
    EXPECT_TRUE(queues[4].empty());
    CMapParser::ParsePresetText("no area line", queues);
    EXPECT_TRUE(queues[1].empty());

    for (int level : {33, 34}) {
        // The full preset is loaded again before each bad file, so empty queues afterwards prove
        // that a refused file clears them too.
        ASSERT_TRUE(m_parser->Parser_map_preset(31));
        EXPECT_FALSE(m_parser->Parser_map_preset(level)) << level;
        for (int col = 0; col < 9; ++col) EXPECT_TRUE(m_parser->Is_PresetDequeEmpty(col)) << level << ": " << col;
    }
}

// ---- demo levels -------------------------------------------------------------------------------------------

TEST_F(LevelReader, DemoLevelsAreASetOfTheirOwn) {
    // The demo is filled with 3 and the level with 5, so a record that ended up in the wrong set
    // is recognised from a single cell.
    putSimpleLevel("tuto_3", "130\t12\t0\t0\t0\t0", grid([](int, int) { return 3; }));
    putSimpleLevel("005", "1\t25\t0\t0\t0\t0", grid([](int, int) { return 5; }));
    putSimpleLevel("tuto_4", "1\t1\t0\t0\t0\t0");
    std::remove((m_harness->assetRoot() + "/maps/tuto_4_bot.txt").c_str());

    std::size_t mark = logMark();
    ASSERT_TRUE(m_parser->Parser_map_tuto(3));
    for (const char* name : {"maps/tuto_3_mid.txt", "maps/tuto_3_top.txt", "maps/tuto_3_bot.txt"}) {
        EXPECT_TRUE(loggedSince(mark, name)) << name;
    }
    // The kind is 130, which a level read would have turned into 81 board cells; here the file's
    // 12 stays.
    EXPECT_EQ(m_parser->getMapDataLightTuto()->Target_Count, (std::vector<std::int32_t>{12, 0, 0}))
        << "a demo keeps the counts of its file";
    ASSERT_TRUE(m_parser->Parser_map(5));
    EXPECT_EQ(m_parser->getMapDataTuto(0)->BlockLayer[40], 3) << "reading a level leaves the demo alone";
    EXPECT_EQ(m_parser->getMapDataLightTuto()->Target_Type, (std::vector<std::int32_t>{130, 0, 0}));
    ASSERT_TRUE(m_parser->Parser_map_tuto(3));
    EXPECT_EQ(m_parser->getMapData(0)->BlockLayer[40], 5) << "reading a demo leaves the level alone";
    EXPECT_EQ(m_parser->getMapDataLight()->Target_Count, (std::vector<std::int32_t>{25, 0, 0}));
    m_parser->Delete_Data();
    // Delete_Data drops the level's records only; the demo has its own Delete_Data_tuto.
    EXPECT_NE(m_parser->getMapDataTuto(0), nullptr);

    // No such demo: silently nothing. A missing top or bottom file: the message box.
    EXPECT_FALSE(m_parser->Parser_map_tuto(6));
    EXPECT_EQ(boxes(), 0u);
    // Asking for a demo that isn't there still discards demo 3, which was loaded until now, so
    // pointers obtained from it must not be kept across a read.
    EXPECT_EQ(m_parser->m_pMapDataLightTuto, nullptr);
    EXPECT_TRUE(m_parser->m_vecMapDataTuto.empty());
    EXPECT_FALSE(m_parser->Parser_map_tuto(4));
    EXPECT_EQ(boxes(), 1u);
    // With just the bottom file missing, the header and the one area are already in place although
    // the call returned false.
    ASSERT_NE(m_parser->m_pMapDataLightTuto, nullptr);
    EXPECT_EQ(m_parser->m_vecMapDataTuto.size(), 1u);
    mark = logMark();
    EXPECT_FALSE(m_parser->Parser_map_tuto(0));
    // A refused demo number leaves no header at all, whereas a refused level number leaves a
    // header in place.
    EXPECT_EQ(m_parser->m_pMapDataLightTuto, nullptr);
    EXPECT_TRUE(loggedSince(mark, "demo 0 does not exist"));
    m_parser->Delete_Data_tuto();
    EXPECT_EQ(m_parser->getMapDataTuto(0), nullptr);
}

TEST_F(LevelReader, TheSharedReaderIsTheFirstOne) {
    ASSERT_EQ(CMapParser::_sm_SharedMapParser, m_parser);
    // The constructor takes the shared slot only while it is free, so a second reader neither
    // replaces the first nor clears the slot when it is released.
    CMapParser* second = new CMapParser();
    EXPECT_EQ(CMapParser::_sm_SharedMapParser, m_parser);
    second->release();
    EXPECT_EQ(CMapParser::_sm_SharedMapParser, m_parser);
    m_parser->release();
    // Set to null so that TearDown does not release the same reader again.
    m_parser = nullptr;
    EXPECT_EQ(CMapParser::_sm_SharedMapParser, nullptr);
}

}  // namespace
