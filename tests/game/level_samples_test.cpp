// The project's sample levels (assets-src/maps/, enciphered by the build into assets/maps/): levels
// 1 to 21 and the bonus level 30. Every one reads whole through the game's reader, holds together,
// and together they use every code the board knows.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "level/CMapParser.h"
#include "platform/log.h"
#include "platform/testing/harness.h"

#ifndef VELMORA_ASSETS_DIR
#error "game tests need VELMORA_ASSETS_DIR"
#endif

namespace {

// Checks the sample level data by reading it through CMapParser, the game's own reader. The
// fixture boots a harness over the built assets and makes one parser, which each test then points
// at level after level; a read replaces the parser's current data, so whatever must outlive it is
// copied or held by a second parser. sampleLevels() supplies the level list, and checkArea() holds
// the structural rules shared by normal levels and demos. The remaining tests compare the built
// copies with their sources, gather the codes in use across the set, and pin down particular
// levels, presets, demos and the readme.
constexpr int kLastRegularSample = 21;
constexpr int kBonusLevel = 30;
// Demos are listed by number because the numbers have gaps; 8 is left out on purpose and serves
// below as the demo that must fail to read.
const int kDemoLevels[] = {1, 2, 3, 4, 5, 6, 7, 9, 12, 25, 71, 141, 161, 181, 201, 241, 261, 281, 301, 321, 341, 361, 381, 401, 999999};
// Only these samples may leave a preset queue filled, and each of them must; adding presets to
// another level means adding it here.
const int kPresetLevels[] = {3, 9, 15};

// Every sample level, in order.
std::vector<int> sampleLevels() {
    // Gives 22 numbers: 1 to 21, then 30. The gap from 22 to 29 is real, so a plain loop up to
    // kBonusLevel would ask for levels that have no files.
    std::vector<int> levels;
    for (int level = 1; level <= kLastRegularSample; ++level) levels.push_back(level);
    levels.push_back(kBonusLevel);
    return levels;
}

std::string readHostFile(const std::string& path) {
    // Binary mode keeps CR LF pairs as they are on disk, which the line ending check relies on. A
    // file that cannot be opened gives an empty string, not an error, so callers test for
    // emptiness where it matters.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string sourcePath(const std::string& name) {
    return std::string(VELMORA_SOURCE_DIR) + "/assets-src/maps/" + name;
}

class NoApp : public platform::AppHooks {
public:
    bool didFinishLaunching() override { return true; }
    void didEnterBackground() override {}
    void willEnterForeground() override {}
};

class SampleLevels : public ::testing::Test {
protected:
    void SetUp() override {
        platform::BootOptions options;
        options.assetRoot = VELMORA_ASSETS_DIR;
        m_harness = std::make_unique<platform::test::Harness>(options);
        // A fatal failure here leaves SetUp before the parser exists. GoogleTest then skips the
        // test body but still runs TearDown, which is why both members are checked for null there.
        ASSERT_TRUE(m_harness->boot([] { return std::make_unique<NoApp>(); }));
        m_parser = new CMapParser();
    }
    void TearDown() override {
        // The parser is given back while the harness is still up, the reverse of the order in
        // which they were made.
        if (m_parser) m_parser->release();
        if (m_harness) m_harness->teardown();
    }

    std::unique_ptr<platform::test::Harness> m_harness;
    // A raw pointer whose one reference belongs to the fixture: it is dropped with release(),
    // never with delete.
    CMapParser* m_parser = nullptr;
};

// What one area holds together: cells of the lists lie on the board, weights pair with points.
void checkArea(const MapData& area, int level, std::size_t index, std::size_t areaCount) {
    SCOPED_TRACE("area " + std::to_string(index));
    int cells = 0;
    for (int cell = 0; cell < kMapCells; ++cell) {
        // Summing the mask shows that the area has at least one cell in play; an all-zero mask
        // fails below. Flow is checked for masked cells only, so cells off the board may carry any
        // value.
        cells += area.MaskLayer[cell];
        if (!area.MaskLayer[cell]) continue;
        const int flow = area.GravityLayer[cell];
        EXPECT_TRUE(flow >= MAP_GRAVITY_LEFT && flow <= MAP_GRAVITY_DOWN) << "cell " << cell << " flow " << flow;
    }
    EXPECT_GT(cells, 0);
    EXPECT_FALSE(area.CreatePoint.empty());
    // Points and rates are matched by index, so a list one entry longer would leave a point
    // without its weights.
    EXPECT_EQ(area.CreatePoint.size(), area.CreatePointRate.size());
    const auto onBoard = [&area](const platform::Vec2& p) {
        // Points store the column in x and the row in y, while MapCellIndex takes the row first:
        // point (4, 5) is looked up as row 5, column 4.
        return area.MaskLayer[MapCellIndex(static_cast<int>(p.y), static_cast<int>(p.x))] == 1;
    };
    for (const platform::Vec2& p : area.CreatePoint) EXPECT_TRUE(onBoard(p)) << p.x << "," << p.y;
    for (const platform::Vec2& p : area.OutGatePoint) EXPECT_TRUE(onBoard(p)) << p.x << "," << p.y;
    for (const MapConnectPoint& c : area.ConnectPoint) {
        EXPECT_EQ(c.SourceArea, static_cast<int>(index)) << "a connection is listed in its source area";
        // The cast turns a negative target into a huge number, so this one bound catches both
        // ends. It also limits the rule below: in a level of three areas, area 2 may not feed area
        // 3, since 3 < 3 is false.
        EXPECT_LT(static_cast<std::size_t>(c.TargetArea), areaCount);
        EXPECT_TRUE(c.TargetArea == c.SourceArea || c.TargetArea == c.SourceArea + 1)
            << "cross-area connections feed the next area";
    }
    (void)level;
}

TEST_F(SampleLevels, EveryLevelReadsWholeAndHoldsTogether) {
    for (int level : sampleLevels()) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Fatal, because going on after a failed read would judge data that does not belong to
        // this level.
        ASSERT_TRUE(m_parser->Parser_map(level));
        const MapDataLight& header = *m_parser->getMapDataLight();
        // One parser reads all levels in a row, so this would also fail if areas of the previous
        // level were still in the list.
        EXPECT_EQ(header.Area_Total, static_cast<int>(m_parser->m_vecMapData.size()));
        EXPECT_EQ(header.Target_Type.size(), 3u);
        EXPECT_EQ(header.Target_Count.size(), 3u);
        for (std::size_t i = 0; i < header.Target_Type.size(); ++i) {
            // Type 0 marks an unused mission slot, which needs no count. The first slot may not be
            // unused, so every level has at least one mission.
            if (header.Target_Type[i] != 0) {
                EXPECT_GT(header.TargetCountAt(i), 0) << "mission " << i;
            }
        }
        EXPECT_NE(header.Target_Type[0], 0);
        EXPECT_GE(header.Block_Kind_Count, 4);
        EXPECT_LE(header.Block_Kind_Count, 6);
        EXPECT_GT(header.Move_Count, 0);
        EXPECT_LT(header.Rank_Score_1, header.Rank_Score_2);
        EXPECT_LT(header.Rank_Score_2, header.Rank_Score_3);
        for (std::size_t a = 0; a < m_parser->m_vecMapData.size(); ++a) {
            checkArea(*m_parser->m_vecMapData[a], level, a, m_parser->m_vecMapData.size());
        }
    }
    EXPECT_TRUE(m_harness->messageBoxes().empty());
}

// The build's enciphered copies say what the readable sources say.
TEST_F(SampleLevels, EncipheredCopiesMatchThePlainSources) {
    // A second parser keeps the plain result alive beside the enciphered one; a single parser
    // would overwrite the first read with the second.
    CMapParser* plain = new CMapParser();
    for (int level : sampleLevels()) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Names are padded to three digits: level 7 gives 007_mid.txt. The three texts are passed
        // in the order mid, top, bot.
        const std::string base = platform::format("%03d", level);
        ASSERT_TRUE(plain->Parser_map_text(readHostFile(sourcePath(base + "_mid.txt")),
                                           readHostFile(sourcePath(base + "_top.txt")),
                                           readHostFile(sourcePath(base + "_bot.txt"))));
        ASSERT_TRUE(m_parser->Parser_map(level));
        EXPECT_EQ(*plain->getMapDataLight(), *m_parser->getMapDataLight());
        // Fatal, since the loop indexes both lists by the same number. The areas are then compared
        // by content, through the pointers.
        ASSERT_EQ(plain->m_vecMapData.size(), m_parser->m_vecMapData.size());
        for (std::size_t a = 0; a < plain->m_vecMapData.size(); ++a) {
            EXPECT_EQ(*plain->m_vecMapData[a], *m_parser->m_vecMapData[a]) << "area " << a;
        }
        // Every line of a source ends with CR LF.
        for (const char* suffix : {"_mid.txt", "_top.txt", "_bot.txt"}) {
            const std::string text = readHostFile(sourcePath(base + suffix));
            // Must stop here on an empty text: size() - 2 would wrap around to a huge offset.
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << suffix;
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (text[i] == '\n') {
                    // The i > 0 test comes first so that a file opening with a line feed is
                    // reported instead of reading before its start.
                    ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << suffix << " offset " << i;
                }
            }
        }
    }
    plain->release();
}

TEST_F(SampleLevels, TogetherTheyUseEveryCodeOfTheBoard) {
    std::set<int> missions, blocks, tops, bottoms, flows, areaCounts;
    std::set<std::size_t> weightSizes;
    std::set<int> weightCodes;
    bool inAreaConnection = false, crossAreaConnection = false, outGate = false, balloonPercent = false,
         coinPercent = false;
    for (int level : sampleLevels()) {
        ASSERT_TRUE(m_parser->Parser_map(level)) << level;
        const MapDataLight& header = *m_parser->getMapDataLight();
        // Unused slots add 0 to the set. That does no harm, as expectAll only looks for wanted
        // codes.
        missions.insert(header.Target_Type.begin(), header.Target_Type.end());
        balloonPercent |= header.Use_BalloonPercent > 0;
        coinPercent |= header.Use_CoinPercent > 0;
        areaCounts.insert(static_cast<int>(m_parser->m_vecMapData.size()));
        for (const auto& area : m_parser->m_vecMapData) {
            for (int cell = 0; cell < kMapCells; ++cell) {
                if (!area->MaskLayer[cell]) continue;
                blocks.insert(area->BlockLayer[cell]);
                tops.insert(area->TopLayer[cell]);
                bottoms.insert(area->BottomLayer[cell]);
                flows.insert(area->GravityLayer[cell]);
            }
            for (const MapCreateRate& rate : area->CreatePointRate) {
                // Counts only real entries, with both code and weight at least 1: a rate holding
                // (1, 5) and (7, 0) counts as one. A rate with none records 0, which is a case
                // wanted below.
                std::size_t used = 0;
                for (const auto& [code, weight] : rate) {
                    if (code >= 1 && weight >= 1) {
                        ++used;
                        weightCodes.insert(code);
                    }
                }
                weightSizes.insert(used);
            }
            // The conditional picks which of the two flags to set, so each connection proves one
            // kind and never clears the other.
            for (const MapConnectPoint& c : area->ConnectPoint) {
                (c.SourceArea == c.TargetArea ? inAreaConnection : crossAreaConnection) = true;
            }
            outGate |= !area->OutGatePoint.empty();
        }
    }
    // Checks one way only: a wanted code that no level uses fails, while an extra code in the
    // levels passes unnoticed. A new board code must therefore be added to these lists to be
    // covered.
    const auto expectAll = [](const std::set<int>& have, const std::vector<int>& want, const char* what) {
        for (int code : want) EXPECT_TRUE(have.count(code)) << what << " " << code;
    };
    // Every mission kind of the mission panels.
    expectAll(missions, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20, 30, 31, 32, 40, 50, 51, 52, 53, 54, 90, 100, 130,
                         140, 141, 142, 150, 160, 161, 162, 163, 164, 166, 169, 170, 177, 178, 180, 181},
              "mission kind");
    std::vector<int> blockCodes = {0, 1, 2, 3, 4, 5, 6, 7, 9, 30, 31, 32, 80, 90, 100, 160, 161, 162, 163, 164,
                                   165, 166, 167, 168, 169, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180};
    // The loops fill in the unbroken runs; with 80 from the list above, they cover 50 to 86
    // without a gap.
    for (int code = 10; code <= 13; ++code) blockCodes.push_back(code);
    for (int code = 50; code <= 79; ++code) blockCodes.push_back(code);
    for (int code = 81; code <= 86; ++code) blockCodes.push_back(code);
    for (int code = 150; code <= 159; ++code) blockCodes.push_back(code);
    expectAll(blocks, blockCodes, "block code");
    expectAll(tops, {0, 110, 111, 112, 113, 120, 140, 141, 142}, "top code");
    expectAll(bottoms, {0, 20, 21, 22, 40, 70, 71, 130, 181, 182, 183}, "bottom code");
    expectAll(flows, {201, 202, 203, 204}, "flow");
    expectAll(areaCounts, {1, 2, 3}, "areas in a level");
    EXPECT_TRUE(weightSizes.count(0)) << "create points without weights";
    EXPECT_TRUE(weightSizes.count(1)) << "create points with one weighted code";
    EXPECT_TRUE(weightSizes.count(2) || weightSizes.count(3)) << "create points with several codes";
    expectAll(weightCodes, {1, 7, 30, 31, 32, 50, 60, 70, 81, 86, 160, 177}, "weighted create code");
    EXPECT_TRUE(inAreaConnection);
    EXPECT_TRUE(crossAreaConnection);
    EXPECT_TRUE(outGate);
    EXPECT_TRUE(balloonPercent);
    EXPECT_TRUE(coinPercent);
}

// The first level a player meets: plain colours on a full board, one colour mission. Columns 0-1
// and 7-8 fill at random; columns 2-6 carry fixed colours for the stage lesson's swipe (4, 5) ->
// (4, 4), which lines up colour 1 in row 4, and no two of them side by side share a colour, so no
// match the random columns draw at the start can move the lesson's cells.
TEST_F(SampleLevels, LevelOneIsPlain) {
    ASSERT_TRUE(m_parser->Parser_map(1));
    const MapDataLight& header = *m_parser->getMapDataLight();
    EXPECT_EQ(header.TargetTypeAt(0), 1);
    EXPECT_EQ(header.TargetTypeAt(1), 0);
    EXPECT_EQ(header.TargetTypeAt(2), 0);
    ASSERT_EQ(m_parser->m_vecMapData.size(), 1u);
    const MapData& area = *m_parser->getMapData(0);
    // Takes column then row, as the comments write cells, and swaps them for MapCellIndex.
    auto colour = [&area](int col, int row) { return int(area.BlockLayer[MapCellIndex(row, col)]); };
    for (int row = 0; row < kMapRows; ++row) {
        for (int col = 0; col < kMapColumns; ++col) {
            SCOPED_TRACE("cell " + std::to_string(col) + ", " + std::to_string(row));
            if (col < 2 || col > 6) {
                EXPECT_EQ(colour(col, row), MAP_BLOCK_RANDOM);
                continue;
            }
            EXPECT_GE(colour(col, row), 1);
            EXPECT_LE(colour(col, row), header.Block_Kind_Count);
            // Looking only right and down still meets each neighbouring pair once. Column 6 skips
            // the right-hand look because column 7 is random and has no fixed colour to compare.
            if (col < 6) {
                EXPECT_NE(colour(col, row), colour(col + 1, row));
            }
            if (row + 1 < kMapRows) {
                EXPECT_NE(colour(col, row), colour(col, row + 1));
            }
        }
    }
    // Row 4 holds 1 at columns 3 and 5, so bringing the 1 up from (4, 5) makes 3, 4, 5 a line. A 1
    // already at (4, 4) would be a match before the swipe.
    EXPECT_EQ(colour(3, 4), 1);
    EXPECT_EQ(colour(5, 4), 1);
    EXPECT_EQ(colour(4, 5), 1);
    EXPECT_NE(colour(4, 4), 1);
    for (int cell = 0; cell < kMapCells; ++cell) {
        EXPECT_EQ(area.MaskLayer[cell], 1);
        EXPECT_EQ(area.TopLayer[cell], 0);
        EXPECT_EQ(area.BottomLayer[cell], 0);
        EXPECT_EQ(area.GravityLayer[cell], MAP_GRAVITY_DOWN);
    }
    EXPECT_TRUE(area.ConnectPoint.empty());
    EXPECT_TRUE(area.OutGatePoint.empty());
}

// The bonus level: level 001's full board, all of it filled at random (level 001 fixes the colours
// of its lesson's cells), with one mission of kind 2 and 25 moves.
TEST_F(SampleLevels, LevelThirtyIsLevelOnesBoardWithItsOwnMissionAndMoves) {
    ASSERT_TRUE(m_parser->Parser_map(1));
    // A copy by value, because reading the bonus level next replaces the parser's areas.
    MapData levelOne = *m_parser->getMapData(0);
    for (int cell = 0; cell < kMapCells; ++cell) levelOne.BlockLayer[cell] = MAP_BLOCK_RANDOM;
    ASSERT_TRUE(m_parser->Parser_map(kBonusLevel));
    const MapDataLight& header = *m_parser->getMapDataLight();
    EXPECT_EQ(header.TargetTypeAt(0), 2);
    EXPECT_EQ(header.TargetCountAt(0), 25);
    EXPECT_EQ(header.TargetTypeAt(1), 0);
    EXPECT_EQ(header.TargetTypeAt(2), 0);
    EXPECT_EQ(header.Move_Count, 25);
    ASSERT_EQ(m_parser->m_vecMapData.size(), 1u);
    EXPECT_EQ(*m_parser->getMapData(0), levelOne);
    EXPECT_TRUE(m_harness->messageBoxes().empty());
}

TEST_F(SampleLevels, PresetsAndDemosRead) {
    const std::set<int> withPresets(std::begin(kPresetLevels), std::end(kPresetLevels));
    for (int level : sampleLevels()) {
        // The read must succeed for levels without presets too, so success says nothing about
        // presence; that is judged from the column queues.
        ASSERT_TRUE(m_parser->Parser_map_preset(level)) << level;
        bool any = false;
        for (int col = 0; col < kMapColumns; ++col) any |= !m_parser->Is_PresetDequeEmpty(col);
        // Works both ways: it fails if a listed level has every queue empty, and if an unlisted
        // one has anything queued.
        EXPECT_EQ(any, withPresets.count(level) == 1) << level;
    }
    for (int demo : kDemoLevels) {
        SCOPED_TRACE("demo " + std::to_string(demo));
        ASSERT_TRUE(m_parser->Parser_map_tuto(demo));
        ASSERT_NE(m_parser->getMapDataTuto(0), nullptr);
        // Passing index 0 means connections in a demo's first area must name 0 as their source.
        checkArea(*m_parser->getMapDataTuto(0), demo, 0, m_parser->m_vecMapDataTuto.size());
        EXPECT_NE(m_parser->getMapDataLightTuto()->TargetTypeAt(0), 0);
    }
    EXPECT_FALSE(m_parser->Parser_map_tuto(8)) << "no demo 8";
    // Comes after the failed read of demo 8, so it also shows that a missing demo raises no box.
    EXPECT_TRUE(m_harness->messageBoxes().empty());
}

TEST_F(SampleLevels, HasLevelFilesAsksWithoutReadingOrRaisingTheBox) {
    // Called on the class, without the fixture's parser, so the answer cannot depend on a level
    // read earlier.
    for (int level : sampleLevels()) EXPECT_TRUE(CMapParser::HasLevelFiles(level)) << level;
    // Levels 22 to 29 have moves rows but no files.
    for (int level : {0, -1, kLastRegularSample + 1, kBonusLevel - 1, kBonusLevel + 1, 1301}) EXPECT_FALSE(CMapParser::HasLevelFiles(level)) << level;
    EXPECT_TRUE(m_harness->messageBoxes().empty());
}

TEST_F(SampleLevels, ReadmeDescribesEveryLevel) {
    const std::string readme = readHostFile(sourcePath("README.md"));
    ASSERT_FALSE(readme.empty());
    for (int level : sampleLevels()) {
        // Looks for the level's number as a table cell, such as "| 007 |", so a mention in running
        // text does not count.
        EXPECT_NE(readme.find(platform::format("| %03d |", level)), std::string::npos) << level;
    }
}

}  // namespace
