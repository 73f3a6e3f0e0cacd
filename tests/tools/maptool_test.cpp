/*
 * Checks a level tool that writes and reads puzzle levels as three tab-separated text files per
 * level, edits them in memory and runs batch jobs over tables of level numbers. The fixture boots
 * a platform harness and points a fresh tool at an empty output directory. Tests then fill the
 * tool's public header and area records, or place files in the asset root, call one operation, and
 * compare output bytes, records, message boxes and stored numbers. Plain levels are read from
 * "map/" and the game's enciphered ones from "maps/" in the asset root, while results land in the
 * output directory. A round trip therefore has to copy written files back into the assets before a
 * reader can see them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "maptool/CMapTool.h"
#include "platform/kvstore.h"
#include "platform/messagebox.h"
#include "platform/testing/harness.h"
#include "savedata/CVornXMLEncryptHelper.h"

namespace fs = std::filesystem;

namespace {

// Hooks that do nothing, so the harness can boot without a game behind it. didFinishLaunching
// returns true to report a successful start.
class NoApp : public platform::AppHooks {
public:
    bool didFinishLaunching() override { return true; }
    void didEnterBackground() override {}
    void willEnterForeground() override {}
};

// A file that cannot be opened comes back as an empty string, the same as an empty file. A test
// that expects "" must check existence separately.
std::string readHostFile(const fs::path& path) {
    // Binary mode keeps "\r\n" as two bytes on every host, which the byte comparisons depend on.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Creates missing parent directories first, since an output stream does not create them, and
// replaces whatever the file held.
void writeHostFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Nine grid lines, every cell `value`.
std::string uniformGrid(int value) {
    std::string line;
    // The tab follows the ninth cell too, so a grid line ends in "\t\r\n", while header and
    // settings rows end without a tab.
    for (int c = 0; c < 9; ++c) line += std::to_string(value) + "\t";
    line += "\r\n";
    std::string out;
    for (int r = 0; r < 9; ++r) out += line;
    return out;
}

const std::string kZeroRow = "0\t0\t0\t0\t0\t0\t0\t0\t0\t\r\n";
const std::string kTopHeader =
    "Target_Type_0\tTarget_Count_0\tTarget_Type_1\tTarget_Count_1\tTarget_Type_2\tTarget_Count_2\r\n";
// The row of values below this header follows the same order: kind count, move limit, three
// scores, two percentages.
const std::string kSettingsHeader =
    "Block_Kind_Count\tMove_Count\tRank_Score_1\tRank_Score_2\tRank_Score_3\tUse_BalloonPercent\tUse_CoinPercent\r\n";

// A plain one-area level: every cell on the board, flow down, one create point with five pairs.
struct PlainLevel {
    std::string mid;
    std::string top;
    std::string bot;
};
// kind0 and count0 fill the first of three missions and the other two stay 0. The kind count is
// fixed at 5 and the scores at 100, 200 and 300, so expected settings rows can be spelled out.
PlainLevel plainLevel(int kind0, int count0, int moves) {
    PlainLevel l;
    // A mask line is index, first row, first column, last row, last column, so "0 0 0 8 8" covers
    // all 81 cells. A create line is index, row, column and then code and weight pairs: here row
    // 8, column 4, and codes 1 to 5 at weight 20 each.
    l.mid = "Area\t0\r\n"
            "Area_Mask_Total\t1\r\n"
            "0\t0\t0\t8\t8\r\n"
            "Area_Block_Create_Total\t1\r\n"
            "0\t8\t4\t1\t20\t2\t20\t3\t20\t4\t20\t5\t20\r\n"
            "Area_Block_Connect_Total\t0\r\n"
            "Area_Block_Box_Total\t0\r\n";
    l.top = kTopHeader + std::to_string(kind0) + "\t" + std::to_string(count0) + "\t0\t0\t0\t0\r\n" +
            kSettingsHeader + "5\t" + std::to_string(moves) + "\t100\t200\t300\t0\t0\r\n" +
            "Area_Total\t1\r\n" + "Area\t0\r\n" + uniformGrid(0) + "[Bottom]\r\n" + uniformGrid(0) +
            "[Top]\r\n" + uniformGrid(0);
    l.bot = "Area\t0\r\n" + uniformGrid(204);
    return l;
}

// Each test gets its own harness, output directory and tool. Asset files and stored keys pass
// through the harness, so a table-driven test has to clear them itself between its cases.
class MapToolTest : public ::testing::Test {
protected:
    // The harness must be up before its writable directory is asked for. The journals are cleared
    // last, so messages from start-up do not count in tests that expect none.
    void SetUp() override {
        ASSERT_TRUE(h.boot([] { return std::make_unique<NoApp>(); }));
        outDir = fs::path(h.writableDir()) / "out";
        tool = std::make_unique<CMapTool>();
        ASSERT_TRUE(tool->setOutputDir(outDir.string()));
        h.clearJournals();
    }
    // Drops the tool while the harness is still alive.
    void TearDown() override { tool.reset(); }

    // The game's enciphered copy of a plain level file, under "maps/".
    void addGameFile(const std::string& name, const std::string& plain) {
        // The cipher helper works on a file on disk, so the plain text is staged there, enciphered
        // in place, read back and stored as the asset. The staged copy lies outside the output
        // directory, where outFiles would list it.
        const fs::path staged = fs::path(h.writableDir()) / "staged.bin";
        writeHostFile(staged, plain);
        // A failed ASSERT in a helper leaves only the helper. The calling test carries on and
        // fails later on the missing level.
        ASSERT_TRUE(CVornXMLEncryptHelper::_instance.encodeAES(staged.string()));
        ASSERT_TRUE(h.writeAsset(name, readHostFile(staged)));
        fs::remove(staged);
    }
    void addGameLevel(int n, const PlainLevel& l) {
        char num[16];
        // Pads to at least three digits: 5 becomes "005" and 1234 stays "1234".
        std::snprintf(num, sizeof num, "%03d", n);
        addGameFile(std::string("maps/") + num + "_mid.txt", l.mid);
        addGameFile(std::string("maps/") + num + "_top.txt", l.top);
        addGameFile(std::string("maps/") + num + "_bot.txt", l.bot);
    }
    std::string out(const std::string& name) const { return readHostFile(outDir / name); }
    bool outExists(const std::string& name) const { return fs::exists(outDir / name); }
    std::vector<std::string> outFiles() const {
        std::vector<std::string> names;
        // No output directory counts as no files. A refused save may never have created it, and
        // the iterator would throw on a missing path.
        if (!fs::exists(outDir)) return names;
        for (const auto& e : fs::recursive_directory_iterator(outDir)) {
            // Paths are relative to the output directory and use forward slashes on every host, so
            // they compare equal to the literals in the tests.
            if (e.is_regular_file()) names.push_back(fs::relative(e.path(), outDir).generic_string());
        }
        // Directory iteration has no defined order, so the names are sorted before a test compares
        // the whole list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // A one-area game set held by the tool, as a front end leaves it.
    MapData& holdOneArea() {
        // Drops the previous level first, so any reference from an earlier call dangles
        // afterwards.
        tool->Delete_Data();
        // A fresh header starts with Area_Total 1. Tests that never set it rely on this to get
        // their single area written.
        tool->m_pMapDataLight = std::make_unique<MapDataLight>();
        tool->m_vecMapData.push_back(std::make_unique<MapData>());
        // The area sits behind a unique_ptr, so the reference stays valid when more areas are
        // pushed and the vector reallocates.
        return *tool->m_vecMapData.back();
    }

    // Declared before the tool so that it is destroyed after it, as members go in reverse order.
    platform::test::Harness h;
    fs::path outDir;
    std::unique_ptr<CMapTool> tool;
};

using Rects = std::vector<CMapTool::MaskRect>;

}  // namespace

// ---- writers ------------------------------------------------------------------------------------

TEST_F(MapToolTest, SaveMapWritesTheLevelLayoutByteForByte) {
    MapData& a = holdOneArea();
    MapDataLight& hd = *tool->m_pMapDataLight;
    hd.Target_Type = {5, 130, 0};
    // The 999 is wrong on purpose: kind 130 is counted from the board, so the writer has to
    // replace it.
    hd.Target_Count = {30, 999, 0};
    hd.Block_Kind_Count = 4;
    hd.Move_Count = 25;
    hd.Rank_Score_1 = 100;
    hd.Rank_Score_2 = 200;
    hd.Rank_Score_3 = 300;
    hd.Use_BalloonPercent = 10;
    hd.Use_CoinPercent = 20;
    hd.Area_Total = 1;
    for (int c = 0; c < 9; ++c) a.MaskLayer[c] = 1;   // row 0
    // Together with row 0 this makes 9 + 4 = 13 board cells, which is the count expected for kind
    // 130 below.
    for (int c = 0; c < 4; ++c) a.MaskLayer[9 + c] = 1;  // row 1, columns 0-3
    a.BlockLayer[8 * 9 + 0] = 7;     // row 8, column 0: first grid line
    a.BlockLayer[0 * 9 + 8] = 255;   // row 0, column 8: last grid line
    a.BottomLayer[4 * 9 + 4] = 21;
    a.TopLayer[1 * 9 + 2] = 110;
    for (int i = 0; i < 81; ++i) a.GravityLayer[i] = 204;
    a.GravityLayer[8 * 9 + 8] = 201;
    // x is the column and y the row. The fraction is dropped on writing, so 5.9 becomes column 5.
    a.CreatePoint = {{4.f, 8.f}, {5.9f, 8.f}};  // the second has no weight map
    // Given in the order 3, 1 but written as 1, 3, because the weights are kept sorted by code.
    a.CreatePointRate = {{{3, 40}, {1, 60}}};
    // The last two numbers of each triple change places in the file: (0, 1, 3) and (0, 1, 5) come
    // out as "0 3 1" and "0 5 1" after the index.
    a.ConnectPoint = {MapConnectPoint{0, 1, 3, 0, 1, 5}};
    // Written row first, so x 2 and y 0 become "0 2" after the index.
    a.OutGatePoint = {{2.f, 0.f}};

    ASSERT_TRUE(tool->Save_map(7));
    EXPECT_EQ(outFiles(), (std::vector<std::string>{"map/007_bot.txt", "map/007_mid.txt", "map/007_top.txt"}));

    // The 13 mask cells take two rectangles, all of row 0 and columns 0 to 3 of row 1, because row
    // 1 is too short to extend the first one. The second create point ends after its column as it
    // has no weights.
    EXPECT_EQ(out("map/007_mid.txt"),
              "Area\t0\r\n"
              "Area_Mask_Total\t2\r\n"
              "0\t0\t0\t0\t8\r\n"
              "1\t1\t0\t1\t3\r\n"
              "Area_Block_Create_Total\t2\r\n"
              "0\t8\t4\t1\t60\t3\t40\r\n"
              "1\t8\t5\r\n"
              "Area_Block_Connect_Total\t1\r\n"
              "0\t0\t3\t1\t0\t5\t1\r\n"
              "Area_Block_Box_Total\t1\r\n"
              "0\t0\t2\r\n");

    // Grids are printed from row 8 down to row 0, so the cell in row 8 opens the grid and the one
    // in row 0 closes it.
    std::string blockGrid = "7\t0\t0\t0\t0\t0\t0\t0\t0\t\r\n";
    for (int r = 0; r < 7; ++r) blockGrid += kZeroRow;
    blockGrid += "0\t0\t0\t0\t0\t0\t0\t0\t255\t\r\n";
    // Row 4 is the fifth line counted from either end, so this grid alone would not show a flipped
    // row order.
    std::string bottomGrid = kZeroRow + kZeroRow + kZeroRow + kZeroRow + "0\t0\t0\t0\t21\t0\t0\t0\t0\t\r\n" +
                             kZeroRow + kZeroRow + kZeroRow + kZeroRow;
    std::string topGrid;
    for (int r = 0; r < 7; ++r) topGrid += kZeroRow;
    topGrid += "0\t0\t110\t0\t0\t0\t0\t0\t0\t\r\n" + kZeroRow;
    // Kind 130 counts the 13 board cells, whatever the count held.
    EXPECT_EQ(out("map/007_top.txt"), kTopHeader + "5\t30\t130\t13\t0\t0\r\n" + kSettingsHeader +
                                          "4\t25\t100\t200\t300\t10\t20\r\n" + "Area_Total\t1\r\n" + "Area\t0\r\n" +
                                          blockGrid + "[Bottom]\r\n" + bottomGrid + "[Top]\r\n" + topGrid);
    // The save also corrects the header in memory, so the tool and the file agree afterwards.
    EXPECT_EQ(hd.Target_Count[1], 13);

    // The changed cell is row 8, column 8, which is the last cell of the first printed line.
    std::string gravity = "204\t204\t204\t204\t204\t204\t204\t204\t201\t\r\n";
    for (int r = 0; r < 8; ++r) gravity += "204\t204\t204\t204\t204\t204\t204\t204\t204\t\r\n";
    EXPECT_EQ(out("map/007_bot.txt"), "Area\t0\r\n" + gravity);
}

TEST_F(MapToolTest, WriterVariantsDifferInNamesColourCountAndWeights) {
    struct Case {
        const char* name;
        // A pointer to member function lets one loop body drive all three writers.
        bool (CMapTool::*save)(int);
        int kinds;
        const char* prefix;
        int writtenKinds;
        const char* createLine;
    };
    // Save_map replaces kind counts 7 and 9 with 5 and leaves 6 alone, while the other two writers
    // keep 7. Save_map_Rename alone leaves the weight pairs out.
    const std::vector<Case> cases = {
        {"Save_map turns 7 into 5", &CMapTool::Save_map, 7, "map/", 5, "0\t8\t4\t2\t100\r\n"},
        {"Save_map turns 9 into 5", &CMapTool::Save_map, 9, "map/", 5, "0\t8\t4\t2\t100\r\n"},
        {"Save_map keeps 6", &CMapTool::Save_map, 6, "map/", 6, "0\t8\t4\t2\t100\r\n"},
        {"Save_PresetMap keeps 7", &CMapTool::Save_PresetMap, 7, "map/preset_", 7, "0\t8\t4\t2\t100\r\n"},
        {"Save_map_Rename keeps 7, no pairs", &CMapTool::Save_map_Rename, 7, "mapchange2/", 7, "0\t8\t4\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the files of the previous case, so the listing below shows just what this writer
        // made.
        fs::remove_all(outDir);
        MapData& a = holdOneArea();
        a.CreatePoint = {{4.f, 8.f}};
        a.CreatePointRate = {{{2, 100}}};
        tool->m_pMapDataLight->Block_Kind_Count = c.kinds;
        // The inner parentheses are needed because a call binds tighter than ->*, and get()
        // because unique_ptr has no ->* operator. A four-digit level number also shows that names
        // are not cut to three digits.
        ASSERT_TRUE((tool.get()->*c.save)(6211));
        const std::string p = c.prefix;
        EXPECT_EQ(outFiles(), (std::vector<std::string>{p + "6211_bot.txt", p + "6211_mid.txt", p + "6211_top.txt"}));
        const std::string top = out(p + "6211_top.txt");
        EXPECT_NE(top.find(kSettingsHeader + std::to_string(c.writtenKinds) + "\t0\t0\t0\t0\t0\t0\r\n"),
                  std::string::npos);
        EXPECT_EQ(tool->m_pMapDataLight->Block_Kind_Count, c.writtenKinds) << "the header follows the file";
        // The expected line includes its "\r\n", so for Save_map_Rename the match proves that
        // nothing follows the column.
        EXPECT_NE(out(p + "6211_mid.txt").find("Area_Block_Create_Total\t1\r\n" + std::string(c.createLine)),
                  std::string::npos);
    }
}

TEST_F(MapToolTest, AreaTotalDecidesWhatIsWritten) {
    // Area_Total 0: a top file of five lines and empty middle and bottom files, all written.
    holdOneArea();
    // The held area stays in place, so its absence from the files comes from the total and not
    // from an empty set.
    tool->m_pMapDataLight->Area_Total = 0;
    ASSERT_TRUE(tool->Save_map(1));
    EXPECT_EQ(out("map/001_top.txt"),
              kTopHeader + "0\t0\t0\t0\t0\t0\r\n" + kSettingsHeader + "0\t0\t0\t0\t0\t0\t0\r\n" + "Area_Total\t0\r\n");
    // Needed because out() returns "" for a missing file as well, so the comparisons below could
    // not tell the two apart.
    EXPECT_TRUE(outExists("map/001_mid.txt"));
    EXPECT_EQ(out("map/001_mid.txt"), "");
    EXPECT_EQ(out("map/001_bot.txt"), "");

    // Areas held beyond Area_Total are left out; a missing mission is written as kind 0, count 0.
    tool->m_vecMapData.push_back(std::make_unique<MapData>());
    // Two areas are held now and one is to be written.
    tool->m_pMapDataLight->Area_Total = 1;
    // One mission kind and no counts at all: the row still gets three pairs, with 0 for whatever
    // the lists lack.
    tool->m_pMapDataLight->Target_Type = {4};
    tool->m_pMapDataLight->Target_Count = {};
    ASSERT_TRUE(tool->Save_map(2));
    EXPECT_EQ(out("map/002_bot.txt"), "Area\t0\r\n" + uniformGrid(0));
    EXPECT_NE(out("map/002_top.txt").find(kTopHeader + "4\t0\t0\t0\t0\t0\r\n"), std::string::npos);
}

// Each case breaks one thing in a set that could otherwise be written. The refusal must come
// before the first file is touched and before the header is corrected.
TEST_F(MapToolTest, WritersRefuseASetTheyCannotWriteWhole) {
    struct Case {
        const char* name;
        std::function<void(CMapTool&)> setUp;
        int level;
    };
    // Rows and columns run from 0 to 8, so column 9 and row -1 are the first values off the board.
    // The connection names area 1 while only area 0 is written.
    const std::vector<Case> cases = {
        {"no header", [](CMapTool& t) { t.Delete_Data(); }, 3},
        {"Area_Total beyond the areas held", [](CMapTool& t) { t.m_pMapDataLight->Area_Total = 2; }, 3},
        {"level number 0", [](CMapTool&) {}, 0},
        {"negative level number", [](CMapTool&) {}, -4},
        {"create point off the board", [](CMapTool& t) { t.m_vecMapData[0]->CreatePoint = {{9.f, 0.f}}; }, 3},
        {"create point not a number",
         [](CMapTool& t) { t.m_vecMapData[0]->CreatePoint = {{std::nanf(""), 0.f}}; }, 3},
        {"out gate below the board", [](CMapTool& t) { t.m_vecMapData[0]->OutGatePoint = {{0.f, -1.f}}; }, 3},
        {"connection to an area not written",
         [](CMapTool& t) { t.m_vecMapData[0]->ConnectPoint = {MapConnectPoint{0, 1, 1, 1, 1, 2}}; }, 3},
        {"weight out of range",
         [](CMapTool& t) {
             // The weight needs a create point at the same position to belong to. The round trip
             // below writes weights from 0 to 100, so 101 is the first value beyond them.
             t.m_vecMapData[0]->CreatePoint = {{0.f, 8.f}};
             t.m_vecMapData[0]->CreatePointRate = {{{1, 101}}};
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        holdOneArea();
        // A marker value that has to survive the refusal. It is set before the case runs, because
        // the first case deletes the header and this line would then dereference null.
        tool->m_pMapDataLight->Block_Kind_Count = 8;
        c.setUp(*tool);
        EXPECT_FALSE(tool->Save_map(c.level));
        EXPECT_TRUE(outFiles().empty());
        // The case without a header leaves nothing to look at here.
        if (tool->m_pMapDataLight) {
            EXPECT_EQ(tool->m_pMapDataLight->Block_Kind_Count, 8) << "nothing changed";
        }
    }
}

// ---- the greedy mask scan -----------------------------------------------------------------------

TEST(MapToolMask, GreedyScanCoversRunsUpwardInScanOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> cells;  // (row, column)
        Rects rects;
    };
    // Both ends are included: (4, 0, 2) gives columns 0, 1 and 2 of row 4.
    auto rowCells = [](int row, int from, int to) {
        std::vector<std::pair<int, int>> out;
        for (int c = from; c <= to; ++c) out.emplace_back(row, c);
        return out;
    };
    auto join = [](std::vector<std::pair<int, int>> a, const std::vector<std::pair<int, int>>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    std::vector<std::pair<int, int>> all;
    for (int r = 0; r < 9; ++r) all = join(all, rowCells(r, 0, 8));
    std::vector<std::pair<int, int>> column3;
    for (int r = 0; r < 9; ++r) column3.emplace_back(r, 3);

    // The scan starts at row 0, takes the longest run in a row and extends it to higher rows while
    // the full width is set. In the visited-cell case, columns 2-3 of row 0 extend into row 1. Row
    // 1 then has 0-1 and 4-5 left, because a run may not cross cells already taken.
    const std::vector<Case> cases = {
        {"all cells", all, {{0, 0, 8, 8}}},
        {"no cells", {}, {}},
        {"row 0 and part of row 1", join(rowCells(0, 0, 8), rowCells(1, 0, 3)), {{0, 0, 0, 8}, {1, 0, 1, 3}}},
        {"run stops before a visited cell", join(rowCells(0, 2, 3), rowCells(1, 0, 5)),
         {{0, 2, 1, 3}, {1, 0, 1, 1}, {1, 4, 1, 5}}},
        {"one column", column3, {{0, 3, 8, 3}}},
        {"a hole splits a row", join(rowCells(4, 0, 2), rowCells(4, 4, 8)), {{4, 0, 4, 2}, {4, 4, 4, 8}}},
        {"a run grows only while its whole width is set", join(rowCells(2, 1, 4), rowCells(3, 1, 3)),
         {{2, 1, 2, 4}, {3, 1, 3, 3}}},
        {"top row cell", {{8, 8}}, {{8, 8, 8, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint8_t mask[kMapCells] = {};
        for (const auto& rc : c.cells) mask[MapCellIndex(rc.first, rc.second)] = 1;
        const Rects got = CMapTool::MaskRectangles(mask);
        // Stops here on a size mismatch, as the loop indexes both lists. The order of the
        // rectangles is compared too, since it is the order of the lines in the file.
        ASSERT_EQ(got.size(), c.rects.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i], c.rects[i]) << "rectangle " << i << ": rows " << got[i].firstRow << "-"
                                          << got[i].lastRow << ", columns " << got[i].firstCol << "-"
                                          << got[i].lastCol;
        }
    }
}

// Checks the rule behind the table above on random masks: each board cell lies in one rectangle
// and no other cell lies in any.
TEST(MapToolMask, RectanglesCoverExactlyTheBoardCellsWithoutOverlap) {
    // The fixed seed gives the same 500 masks on every run, so a failing trial number can be
    // reproduced.
    std::mt19937 gen(20240101);
    for (int trial = 0; trial < 500; ++trial) {
        std::uint8_t mask[kMapCells] = {};
        // Cycles through 0 to 9: at 0 no cell is set, at 9 about nine in ten are.
        const int density = trial % 10;  // from sparse to nearly full
        for (int i = 0; i < kMapCells; ++i) {
            // Set cells get any value from 1 to 255, which shows that nonzero means on the board
            // and not just 1.
            mask[i] = static_cast<int>(gen() % 10) < density ? static_cast<std::uint8_t>(1 + gen() % 255) : 0;
        }
        int covered[kMapCells] = {};
        for (const CMapTool::MaskRect& r : CMapTool::MaskRectangles(mask)) {
            ASSERT_LE(r.firstRow, r.lastRow);
            ASSERT_LE(r.firstCol, r.lastCol);
            for (int row = r.firstRow; row <= r.lastRow; ++row) {
                // Counting instead of marking exposes both faults: a gap leaves 0 and an overlap
                // gives 2.
                for (int col = r.firstCol; col <= r.lastCol; ++col) ++covered[MapCellIndex(row, col)];
            }
        }
        for (int i = 0; i < kMapCells; ++i) {
            ASSERT_EQ(covered[i], mask[i] != 0 ? 1 : 0) << "trial " << trial << ", cell " << i;
        }
    }
}

// ---- round trip -----------------------------------------------------------------------------------

TEST_F(MapToolTest, WrittenLevelReadsBackAsEqualRecords) {
    std::mt19937 gen(7);
    // hd refers to the tool's own header, so counts that the save corrects in it are part of the
    // later comparison.
    MapDataLight& hd = *(tool->m_pMapDataLight = std::make_unique<MapDataLight>());
    tool->m_vecMapData.clear();
    hd.Target_Type = {20, 181, 7};
    hd.Target_Count = {0, 0, 15};
    hd.Block_Kind_Count = 6;
    hd.Move_Count = 33;
    // A negative score and one close to the int limit check that numbers keep their sign and full
    // width through the text.
    hd.Rank_Score_1 = -5;
    hd.Rank_Score_2 = 2000000000;
    hd.Rank_Score_3 = 3;
    hd.Use_BalloonPercent = 12;
    hd.Use_CoinPercent = 0;
    hd.Area_Total = 2;
    for (int n = 0; n < 2; ++n) {
        auto a = std::make_unique<MapData>();
        for (int i = 0; i < kMapCells; ++i) {
            // The cast keeps the low eight bits, so layer cells take any value from 0 to 255.
            a->BlockLayer[i] = static_cast<std::uint8_t>(gen());
            a->TopLayer[i] = static_cast<std::uint8_t>(gen());
            a->BottomLayer[i] = static_cast<std::uint8_t>(gen());
            // Flow values stay within 201 to 204.
            a->GravityLayer[i] = static_cast<std::uint8_t>(201 + gen() % 4);
            a->MaskLayer[i] = gen() % 3 != 0 ? 1 : 0;
        }
        for (int k = 0; k < 4; ++k) {
            a->CreatePoint.emplace_back(static_cast<float>(gen() % 9), static_cast<float>(gen() % 9));
            // emplace ignores a code that is already present, so the loop runs until there are
            // five different ones. With fewer than five the reader would add an entry and the
            // records would differ.
            MapCreateRate rate;
            while (rate.size() < 5) rate.emplace(static_cast<int>(gen() % 256), static_cast<int>(gen() % 101));
            a->CreatePointRate.push_back(rate);
        }
        a->OutGatePoint = {{0.f, 0.f}, {8.f, 3.f}};
        // Links each area to the other one, 0 to 1 and 1 to 0. Both are written, as the save
        // requires.
        a->ConnectPoint = {MapConnectPoint{n, 2, 7, 1 - n, 6, 0}, MapConnectPoint{0, 0, 0, 0, 8, 8}};
        tool->m_vecMapData.push_back(std::move(a));
    }
    ASSERT_TRUE(tool->Save_map(42));

    // The written files become the plain files of a reader's asset root.
    for (const char* f : {"map/042_mid.txt", "map/042_top.txt", "map/042_bot.txt"}) {
        // The reader looks in the asset root and not in the output directory, so the files are
        // carried across under the same names.
        ASSERT_TRUE(h.writeAsset(f, out(f)));
    }
    // A separate tool starts with no level, so nothing it reports can be left over from the
    // writer.
    CMapTool reader;
    ASSERT_TRUE(reader.Parser_map_ori(42));
    ASSERT_TRUE(reader.m_pMapDataLight);
    EXPECT_TRUE(*reader.m_pMapDataLight == hd);
    ASSERT_EQ(reader.m_vecMapData.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(*reader.m_vecMapData[i] == *tool->m_vecMapData[i]) << "area " << i;
    }
    EXPECT_TRUE(platform::messagebox::journal().empty());
}

// The reader makes up for missing pairs by repeating the last number on the line as both code and
// weight, which adds an entry unless that code is already there.
TEST_F(MapToolTest, CreatePointsWithFewerPairsGainTheLastNumberOnTheWayBack) {
    struct Case {
        const char* name;
        bool (CMapTool::*save)(int);
        const char* prefix;
        MapCreateRate rate;
        MapCreateRate back;
    };
    // With no pairs the line is "0 8 6", so the last number is the column and (6, 6) appears. "1
    // 50 2 50" ends in 50 and gains (50, 50). "1 2 2 2" ends in 2, a code already present, so
    // nothing is added. Of six entries the five lowest codes are written and code 9 is lost.
    const std::vector<Case> cases = {
        {"Save_map_Rename writes no pairs: (column, column)", &CMapTool::Save_map_Rename, "mapchange2/",
         {{1, 50}}, {{6, 6}}},
        {"two pairs, last number not a code", &CMapTool::Save_map, "map/", {{1, 50}, {2, 50}},
         {{1, 50}, {2, 50}, {50, 50}}},
        {"last number already a code", &CMapTool::Save_map, "map/", {{1, 2}, {2, 2}}, {{1, 2}, {2, 2}}},
        {"six entries keep the five lowest codes", &CMapTool::Save_map, "map/",
         {{9, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapData& a = holdOneArea();
        // Column 6 is what comes back as the pair (6, 6) in the first case.
        a.CreatePoint = {{6.f, 8.f}};
        a.CreatePointRate = {c.rate};
        ASSERT_TRUE((tool.get()->*c.save)(9));
        const std::string p = c.prefix;
        // Whatever prefix the writer used, the plain reader expects "map/". Each case overwrites
        // the assets of the one before.
        ASSERT_TRUE(h.writeAsset("map/009_mid.txt", out(p + "009_mid.txt")));
        ASSERT_TRUE(h.writeAsset("map/009_top.txt", out(p + "009_top.txt")));
        ASSERT_TRUE(h.writeAsset("map/009_bot.txt", out(p + "009_bot.txt")));
        CMapTool reader;
        ASSERT_TRUE(reader.Parser_map_ori(9));
        ASSERT_EQ(reader.m_vecMapData.size(), 1u);
        ASSERT_EQ(reader.m_vecMapData[0]->CreatePointRate.size(), 1u);
        EXPECT_EQ(reader.m_vecMapData[0]->CreatePointRate[0], c.back);
    }
}

// ---- plain reader ---------------------------------------------------------------------------------

TEST_F(MapToolTest, PlainReaderStopsAtAMissingFileWithItsOwnMessage) {
    // Kind 130 with a count of 1 on a full board tells whether the recount ran: it turns 1 into
    // 81, and a read that stops early leaves 1.
    const PlainLevel l = plainLevel(130, 1, 20);
    struct Case {
        const char* name;
        const char* missing;  // "" for none
        const char* text;     // the message box, "" for none
        std::size_t areas;
        bool counted;         // setting_ClearCount ran
        bool botLooked;       // the bottom file's name was logged
    };
    // The files are read in the order middle, top, bottom. Areas come from the middle file, so
    // there are none when it is missing and one when a later file is. The bottom file is looked
    // for only once the top one has been read.
    const std::vector<Case> cases = {
        {"middle missing", "map/012_mid.txt", "# Error Map Mid Index = 12", 0, false, false},
        {"top missing", "map/012_top.txt", "# Error Map Top Index = 12", 1, false, false},
        {"bottom missing", "map/012_bot.txt", "# Error Map Bot Index = 12", 1, false, true},
        {"all there", "", "", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, text] : {std::pair<std::string, std::string>{"map/012_mid.txt", l.mid},
                                         {"map/012_top.txt", l.top},
                                         {"map/012_bot.txt", l.bot}}) {
            // Removes what the previous case left, since a stale file would hide the missing one.
            fs::remove(fs::path(h.assetRoot()) / name);
            // name is a std::string, so this compares the text and not the pointers.
            if (name != c.missing) {
                ASSERT_TRUE(h.writeAsset(name, text));
            }
        }
        h.clearJournals();
        const bool ok = tool->Parser_map_ori(12);
        EXPECT_EQ(ok, std::string(c.missing).empty());
        // The header exists even after a failed read, while the areas reflect how far the read
        // got.
        ASSERT_TRUE(tool->m_pMapDataLight);
        EXPECT_EQ(tool->m_vecMapData.size(), c.areas);
        const auto& boxes = h.messageBoxes();
        if (std::string(c.text).empty()) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.text);
            EXPECT_EQ(boxes[0].title, "file name error");
        }
        const MapDataLight& hd = *tool->m_pMapDataLight;
        if (c.counted) {
            ASSERT_EQ(hd.Target_Count.size(), 3u);
            EXPECT_EQ(hd.Target_Count[0], 81);
            // Flow comes from the bottom file alone, so 204 here shows that the third file was
            // taken in.
            EXPECT_EQ(tool->m_vecMapData[0]->GravityLayer[0], 204);
        } else if (!hd.Target_Count.empty()) {
            EXPECT_EQ(hd.Target_Count[0], 1) << "the count of the file stays";
        }
        bool botLooked = false;
        // The name is logged before the file is found or not, so the line also appears when the
        // bottom file is missing.
        for (const auto& line : h.logLines()) botLooked |= line.text == "[CMapParser] read map/012_bot.txt";
        EXPECT_EQ(botLooked, c.botLooked);
    }
}

// ---- editing operations ---------------------------------------------------------------------------

TEST_F(MapToolTest, NewMapNumbersFollowTheStoredKey) {
    struct Case {
        const char* name;
        bool present;
        int stored;
        int expected;
    };
    // The results fit one rule: the larger of the stored number and 6210, plus one. An absent key
    // gives 6211, a stored -3 also gives 6211, and 7000 gives 7001.
    const std::vector<Case> cases = {
        {"absent key", false, 0, 6211},
        {"6210 stored", true, 6210, 6211},
        {"6211 stored", true, 6211, 6212},
        {"7000 stored", true, 7000, 7001},
        {"negative stored", true, -3, 6211},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store outlives a single case, so the key is removed before the case sets its own.
        platform::store().remove(CMapTool::kNewMapIndexKey);
        if (c.present) platform::store().setInt(CMapTool::kNewMapIndexKey, c.stored);
        holdOneArea();
        // Taken just before the call, so the flush check below covers this one operation.
        const std::size_t flushes = platform::store().flushCount();
        ASSERT_TRUE(tool->setting_init_mapInfos());
        EXPECT_EQ(tool->m_pMapDataLight->Map_Index, c.expected);
        EXPECT_EQ(platform::store().getInt(CMapTool::kNewMapIndexKey), c.expected);
        // One flush per new level puts the number on disk before it is used.
        EXPECT_EQ(platform::store().flushCount(), flushes + 1);
    }
}

TEST_F(MapToolTest, NewMapNumbersLastAcrossRestartsAndFailedSavesChangeNothing) {
    platform::store().remove(CMapTool::kNewMapIndexKey);
    std::vector<int> numbers;
    for (int i = 0; i < 2; ++i) {
        holdOneArea();
        ASSERT_TRUE(tool->setting_init_mapInfos());
        numbers.push_back(tool->m_pMapDataLight->Map_Index);
    }
    // The tool goes before the platform restarts and a new one is made afterwards, so the third
    // number can only come from the store.
    tool.reset();
    ASSERT_TRUE(h.reboot());  // unflushed writes would be lost here
    tool = std::make_unique<CMapTool>();
    // The output directory belongs to the tool object, so a new tool has to be told again.
    ASSERT_TRUE(tool->setOutputDir(outDir.string()));
    holdOneArea();
    ASSERT_TRUE(tool->setting_init_mapInfos());
    numbers.push_back(tool->m_pMapDataLight->Map_Index);
    EXPECT_EQ(numbers, (std::vector<int>{6211, 6212, 6213}));

    // A flush that fails hands out no number and leaves the level as it was.
    MapData& a = holdOneArea();
    a.BlockLayer[5] = 9;
    tool->m_pMapDataLight->Move_Count = 77;
    platform::store().failNextFlushes(1);
    EXPECT_FALSE(tool->setting_init_mapInfos());
    // The number that could not be flushed is not left in the store either, so the next attempt
    // would hand out 6214.
    EXPECT_EQ(platform::store().getInt(CMapTool::kNewMapIndexKey), 6213);
    EXPECT_EQ(tool->m_pMapDataLight->Move_Count, 77);
    EXPECT_EQ(tool->m_vecMapData[0]->BlockLayer[5], 9);

    // A stored number without a successor.
    platform::store().setInt(CMapTool::kNewMapIndexKey, 2147483647);
    // The largest 32-bit int is stored, and adding one would overflow, so the call refuses.
    EXPECT_FALSE(tool->setting_init_mapInfos());
    // Still the value of the fresh header: neither failed call gave the level a number.
    EXPECT_EQ(tool->m_pMapDataLight->Map_Index, 0);
}

// Everything the reset should clear is first set to something else, so a field that is skipped
// shows up.
TEST_F(MapToolTest, NewMapResetsToOneAreaAndTheNewLevelHeader) {
    MapData& first = holdOneArea();
    first.BlockLayer[3] = 4;
    first.TopLayer[3] = 110;
    first.BottomLayer[3] = 20;
    first.MaskLayer[3] = 1;
    first.GravityLayer[3] = 201;
    first.CreatePoint = {{1.f, 1.f}, {2.f, 2.f}};
    first.CreatePointRate = {{{1, 10}}, {{2, 20}}};
    first.OutGatePoint = {{0.f, 0.f}};
    first.ConnectPoint = {MapConnectPoint{}};
    tool->m_vecMapData.push_back(std::make_unique<MapData>());
    tool->m_vecMapData.push_back(std::make_unique<MapData>());
    MapDataLight& hd = *tool->m_pMapDataLight;
    // Matches the three areas held, so the reset has to bring down both the list and the total.
    hd.Area_Total = 3;
    hd.Target_Type = {100};
    hd.Target_Count = {4};
    hd.Use_BalloonPercent = 3;
    hd.Use_CoinPercent = 4;
    hd.Block_Kind_Count = 6;

    ASSERT_TRUE(tool->setting_init_mapInfos());
    ASSERT_EQ(tool->m_vecMapData.size(), 1u);
    const MapData& a = *tool->m_vecMapData[0];
    for (int i = 0; i < kMapCells; ++i) {
        ASSERT_EQ(a.MaskLayer[i], 1);
        ASSERT_EQ(a.GravityLayer[i], 204);
        // The three bytes are promoted to int before adding, so the sum cannot wrap and is 0 only
        // when all three are 0.
        ASSERT_EQ(a.BlockLayer[i] + a.TopLayer[i] + a.BottomLayer[i], 0);
    }
    // One create point for each column, all in row 8, replacing the two set above.
    ASSERT_EQ(a.CreatePoint.size(), 9u);
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(a.CreatePoint[c].x, static_cast<float>(c));
        EXPECT_EQ(a.CreatePoint[c].y, 8.f);
    }
    // Weights belong to a create point by position. Points 0 and 1 take over the old maps although
    // they are new points, and the other seven have none.
    EXPECT_EQ(a.CreatePointRate, (std::vector<MapCreateRate>{{{1, 10}}, {{2, 20}}})) << "kept by position";
    EXPECT_TRUE(a.OutGatePoint.empty());
    EXPECT_TRUE(a.ConnectPoint.empty());
    EXPECT_EQ(hd.Area_Total, 1);
    EXPECT_EQ(hd.Use_BalloonPercent, 0);
    EXPECT_EQ(hd.Use_CoinPercent, 0);
    EXPECT_EQ(hd.Move_Count, 30);
    EXPECT_EQ(hd.Rank_Score_1, 500);
    EXPECT_EQ(hd.Rank_Score_2, 1000);
    EXPECT_EQ(hd.Rank_Score_3, 1500);
    EXPECT_EQ(hd.Block_Kind_Count, 5);
    EXPECT_EQ(hd.Target_Type, (std::vector<std::int32_t>{1, 0, 0}));
    EXPECT_EQ(hd.Target_Count, (std::vector<std::int32_t>{20, 0, 0}));

    // Written under its number, the first two create points carry their kept weights.
    ASSERT_TRUE(tool->Save_map(hd.Map_Index));
    const std::string mid = out("map/6211_mid.txt");
    // The full mask becomes a single rectangle. The third create line ends after its column, which
    // shows that the kept weights stop at the second point.
    EXPECT_NE(mid.find("Area_Mask_Total\t1\r\n0\t0\t0\t8\t8\r\nArea_Block_Create_Total\t9\r\n"
                       "0\t8\t0\t1\t10\r\n1\t8\t1\t2\t20\r\n2\t8\t2\r\n"),
              std::string::npos);

    // Then an area can be added again.
    EXPECT_TRUE(tool->add_MapSubPage());
    EXPECT_EQ(tool->m_vecMapData.size(), 2u);
}

TEST_F(MapToolTest, AddAreaCopiesTheFirstAreaUpToThreeAreas) {
    MapData& first = holdOneArea();
    first.BlockLayer[10] = 3;
    first.TopLayer[11] = 120;
    first.BottomLayer[12] = 181;
    first.GravityLayer[13] = 202;
    first.MaskLayer[14] = 1;
    first.CreatePoint = {{3.f, 8.f}};
    first.CreatePointRate = {{{1, 100}}};
    first.OutGatePoint = {{4.f, 0.f}};
    first.ConnectPoint = {MapConnectPoint{0, 1, 2, 0, 3, 4}};

    EXPECT_TRUE(tool->add_MapSubPage());
    EXPECT_EQ(tool->m_vecMapData.size(), 2u);
    EXPECT_TRUE(tool->add_MapSubPage());
    EXPECT_EQ(tool->m_vecMapData.size(), 3u);
    // Three areas is the limit, and the refused call leaves the list as it was.
    EXPECT_FALSE(tool->add_MapSubPage());
    EXPECT_EQ(tool->m_vecMapData.size(), 3u);
    EXPECT_EQ(tool->m_pMapDataLight->Area_Total, 1) << "the front end raises it";

    // Copied before the first area is edited, so it keeps the state that the new areas were made
    // from. The weights are cleared because add_MapSubPage does not carry them over.
    MapData expected = first;
    expected.CreatePointRate.clear();
    // Later edits of the first area do not reach the copies.
    first.BlockLayer[10] = 99;
    first.CreatePoint.clear();
    for (std::size_t i = 1; i < 3; ++i) EXPECT_TRUE(*tool->m_vecMapData[i] == expected) << "area " << i;

    // The copies count toward the written target counts.
    tool->m_pMapDataLight->Target_Type = {181, 130, 0};
    tool->m_pMapDataLight->Target_Count = {0, 0, 0};
    ASSERT_TRUE(tool->Save_map(3));
    // Each area holds one 181 in its bottom layer and one board cell, so three areas give 3 and 3.
    // Area_Total is still 1 here: the count covers the areas held, not just the one written.
    EXPECT_EQ(tool->m_pMapDataLight->Target_Count, (std::vector<std::int32_t>{3, 3, 0}));
}

TEST_F(MapToolTest, EditingWithoutALevelChangesNothing) {
    tool->Delete_Data();
    EXPECT_FALSE(tool->setting_init_mapInfos());
    EXPECT_FALSE(tool->add_MapSubPage());
    // A refused call must not use up a level number.
    EXPECT_FALSE(platform::store().has(CMapTool::kNewMapIndexKey));
    tool->m_pMapDataLight = std::make_unique<MapDataLight>();  // a header without areas
    EXPECT_FALSE(tool->setting_init_mapInfos());
    EXPECT_FALSE(tool->add_MapSubPage());
    EXPECT_TRUE(tool->m_vecMapData.empty());
}

// ---- batch jobs -----------------------------------------------------------------------------------

TEST_F(MapToolTest, ReportListsEveryLevelThatReads) {
    addGameLevel(5, plainLevel(3, 9, 25));
    addGameLevel(12, plainLevel(130, 1, 40));
    ASSERT_TRUE(tool->getMapClearInfo_WriteFile());
    EXPECT_EQ(out("map/AllMap_MoveInfo_0629.csv"), "Index,ClearIndex,MoveCount,\r\n5,3,25,\r\n12,130,40,\r\n");
    EXPECT_EQ(tool->lastJob().levelsWritten, 2);
    // Together with the two written this makes 1000 numbers tried. A number without files counts
    // as skipped and does not make the job fail.
    EXPECT_EQ(tool->lastJob().levelsSkipped, 998);
    // This job reads levels but writes none of them back.
    EXPECT_EQ(outFiles(), (std::vector<std::string>{"map/AllMap_MoveInfo_0629.csv"}));
}

TEST_F(MapToolTest, RenumberingWritesPlainFilesWithoutWeightsAndTheReport) {
    addGameLevel(5, plainLevel(3, 9, 25));
    ASSERT_TRUE(h.writeAsset("changemap.csv", "mapindex,changemapindex\r\n5,40\r\n"));
    ASSERT_TRUE(tool->Read_ReIndex());
    EXPECT_EQ(tool->m_vecMapIndex, (std::vector<std::int32_t>{5}));
    EXPECT_EQ(tool->m_vecChangeMapIndex, (std::vector<std::int32_t>{40}));
    ASSERT_TRUE(tool->map_change());
    // A report line starts with the position of the pair in the table, not with a level number:
    // pair 0, first mission kind 3.
    EXPECT_EQ(out("map/AllMap_MoveInfo_new.csv"), "0,3,\r\n");
    EXPECT_EQ(outFiles(), (std::vector<std::string>{"map/AllMap_MoveInfo_new.csv", "mapchange2/040_bot.txt",
                                                    "mapchange2/040_mid.txt", "mapchange2/040_top.txt"}));
    const std::string mid = out("mapchange2/040_mid.txt");
    EXPECT_NE(mid.find("Area_Block_Create_Total\t1\r\n0\t8\t4\r\n"), std::string::npos);
    // The flow file passes through deciphering, reading and writing without a byte changed.
    EXPECT_EQ(out("mapchange2/040_bot.txt"), plainLevel(3, 9, 25).bot);

    // A second load adds every pair again: twice the conversions and report lines.
    ASSERT_TRUE(tool->Read_ReIndex());
    ASSERT_TRUE(tool->map_change());
    // The report is written anew on each run and not appended to, so it starts at 0 again.
    EXPECT_EQ(out("map/AllMap_MoveInfo_new.csv"), "0,3,\r\n1,3,\r\n");
    // The figures describe the last job alone. A running total would be 3 here.
    EXPECT_EQ(tool->lastJob().levelsWritten, 2);
}

TEST_F(MapToolTest, RenumberingFaultsAreReportedAndSkipped) {
    // No table: the message box, no pairs.
    EXPECT_FALSE(tool->Read_ReIndex());
    ASSERT_EQ(h.messageBoxes().size(), 1u);
    EXPECT_EQ(h.messageBoxes()[0].text, "Name fail");
    EXPECT_EQ(h.messageBoxes()[0].title, "file name error");
    EXPECT_TRUE(tool->m_vecMapIndex.empty());

    // A level that does not exist and a row without a usable number are skipped; the rest goes on.
    addGameLevel(5, plainLevel(4, 9, 25));
    ASSERT_TRUE(h.writeAsset("changemap.csv", "mapindex,changemapindex\r\n8,80\r\nx,1e30\r\n5,50\r\n"));
    ASSERT_TRUE(tool->Read_ReIndex());
    // The row "x,1e30" is dropped while loading, so it never reaches the job and does not count as
    // skipped there.
    EXPECT_EQ(tool->m_vecMapIndex, (std::vector<std::int32_t>{8, 5}));
    // One skipped level makes the result false even though the rest was written, so callers have
    // to read lastJob to see what was done.
    EXPECT_FALSE(tool->map_change());
    EXPECT_EQ(tool->lastJob().levelsSkipped, 1);
    EXPECT_EQ(tool->lastJob().levelsWritten, 1);
    // Level 5 is the second pair, so its line keeps position 1. The failed pair 0 leaves a gap and
    // the numbering does not close up.
    EXPECT_EQ(out("map/AllMap_MoveInfo_new.csv"), "1,4,\r\n");
    EXPECT_FALSE(outExists("mapchange2/080_top.txt"));
    EXPECT_TRUE(outExists("mapchange2/050_top.txt"));
}

TEST_F(MapToolTest, ConversionWritesEachLevelUnderItsNewNumber) {
    const PlainLevel five = plainLevel(3, 9, 25);
    addGameLevel(5, five);
    // The count of 0 for kind 130 is replaced during the conversion by the 81 cells of the full
    // board.
    addGameLevel(6, plainLevel(130, 0, 18));
    ASSERT_TRUE(h.writeAsset("map/AllMap_ChangeIndex2.csv", "Index,ChangeIndex\r\n5,77\r\n6,1234\r\n"));
    ASSERT_TRUE(tool->MapNameChange_AllMap_ChangeIndex_Data());
    EXPECT_EQ(outFiles(), (std::vector<std::string>{"map/077_bot.txt", "map/077_mid.txt", "map/077_top.txt",
                                                    "map/1234_bot.txt", "map/1234_mid.txt", "map/1234_top.txt"}));
    // The game's level 5 comes out as the plain files it was made from.
    EXPECT_EQ(out("map/077_mid.txt"), five.mid);
    // Mission kind 3 is not counted from the board, so its 9 survives and the whole top file
    // matches its source.
    EXPECT_EQ(out("map/077_top.txt"), five.top);
    EXPECT_EQ(out("map/077_bot.txt"), five.bot);
    EXPECT_NE(out("map/1234_top.txt").find("130\t81\t0\t0\t0\t0\r\n"), std::string::npos);
    EXPECT_TRUE(h.messageBoxes().empty());
}

TEST_F(MapToolTest, MoveLimitJobRewritesTheLevelsWithTheirNewLimit) {
    addGameLevel(5, plainLevel(3, 9, 25));
    addGameLevel(7, plainLevel(3, 9, 25));
    // Both levels start with a limit of 25, so 44 and 12 can only come from the table.
    ASSERT_TRUE(h.writeAsset("map/AllMap_MoveInfo_Change.csv", "Index,MoveCount\r\n5,44\r\n7,12\r\n"));
    ASSERT_TRUE(tool->MapInfoChange_MoveCount());
    EXPECT_NE(out("map/005_top.txt").find(kSettingsHeader + "5\t44\t100\t200\t300\t0\t0\r\n"), std::string::npos);
    EXPECT_NE(out("map/007_top.txt").find(kSettingsHeader + "5\t12\t100\t200\t300\t0\t0\r\n"), std::string::npos);
    EXPECT_EQ(tool->lastJob().levelsWritten, 2);
}

TEST_F(MapToolTest, TableJobsWithoutATableDoNothingAndShowNothing) {
    struct Case {
        const char* name;
        bool (CMapTool::*job)();
        const char* table;
    };
    const std::vector<Case> cases = {
        {"conversion", &CMapTool::MapNameChange_AllMap_ChangeIndex_Data, "map/AllMap_ChangeIndex2.csv"},
        {"move limits", &CMapTool::MapInfoChange_MoveCount, "map/AllMap_MoveInfo_Change.csv"},
    };
    // A readable level exists, so the false results below come from the table and not from missing
    // level files.
    addGameLevel(5, plainLevel(3, 9, 25));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(fs::path(h.assetRoot()) / c.table);
        EXPECT_FALSE((tool.get()->*c.job)()) << "missing";
        // An empty table file is treated like a missing one.
        ASSERT_TRUE(h.writeAsset(c.table, ""));
        EXPECT_FALSE((tool.get()->*c.job)()) << "empty";
        // Read_ReIndex shows a message box when its table is missing, while these two jobs fail
        // without one.
        EXPECT_TRUE(h.messageBoxes().empty());
        EXPECT_TRUE(outFiles().empty());
    }
}

TEST_F(MapToolTest, TableRowsWithUnusableNumbersWriteNothing) {
    addGameLevel(5, plainLevel(3, 9, 25));
    // A missing column reads as 0, a negative number is no level, and neither names a file.
    ASSERT_TRUE(h.writeAsset("map/AllMap_ChangeIndex2.csv", "Index,Other\r\n5,1\r\n"));
    EXPECT_FALSE(tool->MapNameChange_AllMap_ChangeIndex_Data());
    // Both rows name the existing level 5, so just the new number can stop them.
    ASSERT_TRUE(h.writeAsset("map/AllMap_ChangeIndex2.csv", "Index,ChangeIndex\r\n5,-7\r\n5,nan\r\n"));
    EXPECT_FALSE(tool->MapNameChange_AllMap_ChangeIndex_Data());
    // A false result alone could also mean a partly finished job, so the count and the listing
    // confirm that nothing was written.
    EXPECT_EQ(tool->lastJob().levelsWritten, 0);
    EXPECT_TRUE(outFiles().empty());
}

// ---- output confinement ---------------------------------------------------------------------------

TEST_F(MapToolTest, OutputNamesMustBePlainRelativeNames) {
    struct Case {
        // A std::string and not a char pointer, so that a name can hold a NUL byte. The case below
        // passes the length 3, as the literal would otherwise end at "a", which is a plain name.
        std::string name;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"map/007_top.txt", true}, {"mapchange2/040_mid.txt", true}, {"changemap.csv", true},
        {"", false},               {"/tmp/x.txt", false},            {"../x.txt", false},
        {"map/../../x.txt", false}, {"map/./x.txt", false},          {"map//x.txt", false},
        {"map/", false},           {"..", false},                    {"a\\..\\x", false},
        {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CMapTool::isPlainRelativeName(c.name), c.ok);
        if (!c.ok) {
            // The writer applies the same rule by itself, so a caller that skips the check still
            // cannot write under such a name.
            EXPECT_FALSE(tool->writeOutputFile(c.name, "x"));
        }
    }
    // Both "../x.txt" and "map/../../x.txt" would land here, one level above the output directory.
    EXPECT_FALSE(fs::exists(outDir.parent_path() / "x.txt"));
    EXPECT_FALSE(fs::exists(fs::path(h.writableDir()).parent_path() / "x.txt"));
}

TEST_F(MapToolTest, OutputDirNeverOverlapsTheAssetRoot) {
    const fs::path assets(h.assetRoot());
    // The asset root itself, a directory inside it and one that contains it: all three overlap.
    for (const fs::path& dir : {assets, assets / "map", assets.parent_path()}) {
        SCOPED_TRACE(dir.string());
        EXPECT_FALSE(tool->setOutputDir(dir.string()));
        // The directory is stored as an absolute path with dots resolved, so the expected value is
        // brought into the same form. A refusal keeps the earlier setting.
        EXPECT_EQ(tool->outputDir(), fs::absolute(outDir).lexically_normal().string()) << "the old dir stays";
    }
    EXPECT_FALSE(tool->setOutputDir(""));

    // Without an output dir nothing is written anywhere.
    CMapTool fresh;
    // A complete one-area set, so the missing output directory is the one reason for the refusal.
    fresh.m_pMapDataLight = std::make_unique<MapDataLight>();
    fresh.m_vecMapData.push_back(std::make_unique<MapData>());
    EXPECT_FALSE(fresh.Save_map(7));
    EXPECT_FALSE(fs::exists(assets / "map" / "007_top.txt"));
}

TEST_F(MapToolTest, LinksOutOfTheOutputDirAreNotFollowed) {
    const fs::path elsewhere = fs::path(h.writableDir()) / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(outDir);
    // The link stands where the writer expects its "map" subdirectory, and following it would put
    // the files in the other directory.
    fs::create_directory_symlink(elsewhere, outDir / "map");
    holdOneArea();
    EXPECT_FALSE(tool->Save_map(7));
    EXPECT_TRUE(fs::is_empty(elsewhere));

    // A link in place of the file itself is replaced, its target left alone.
    fs::remove(outDir / "map");
    fs::create_directories(outDir / "map");
    const fs::path victim = elsewhere / "victim.txt";
    writeHostFile(victim, "keep");
    // Now the directory is real and just the file name is a link.
    fs::create_symlink(victim, outDir / "map" / "007_top.txt");
    EXPECT_TRUE(tool->Save_map(7));
    EXPECT_EQ(readHostFile(victim), "keep");
    // The new content took the place of the link as a regular file, where opening the path for
    // writing would have gone through to the target.
    EXPECT_FALSE(fs::is_symlink(outDir / "map" / "007_top.txt"));
}

TEST_F(MapToolTest, AFailedWriteKeepsTheOldFile) {
    holdOneArea();
    ASSERT_TRUE(tool->Save_map(7));
    const std::string oldTop = out("map/007_top.txt");
    // Something in the way of the temporary file: the top file cannot be written, the other two are.
    fs::create_directories(outDir / "map" / "007_top.txt.tmp");
    // A marker that the second save has to overwrite, which shows that a failure on one file does
    // not stop the others.
    writeHostFile(outDir / "map" / "007_mid.txt", "old");
    // Makes the new top file differ from the old one, so the comparison below can tell whether it
    // was replaced.
    tool->m_pMapDataLight->Move_Count = 99;
    // The result is false if any of the three files fails, so after a false return the level on
    // disk can mix new and old files.
    EXPECT_FALSE(tool->Save_map(7));
    EXPECT_EQ(out("map/007_top.txt"), oldTop);
    EXPECT_NE(out("map/007_mid.txt"), "old");
}
