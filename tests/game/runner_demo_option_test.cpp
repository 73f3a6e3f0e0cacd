// The runner's --demo option: which texts name a demo level, the bare demo board it makes once the
// title has ended (where it stands, what it builds, what a level without an area leaves), and the
// demo board's cell text that --print-board shows, on records set by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/runner/bot.h"
#include "app/runner/level_run.h"
#include "app/runner/runner_demo.h"
#include "board/PuzzlePlay.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/dump.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

using velmora::runner::DemoBoard;

// The frame in which the runner makes the demo board (with --level's level started before it).
constexpr int kFramesToDemo = 2;
constexpr const char* kOffBoard = "--              ";

TEST(RunnerDemoOption, ParsesOnlyADemoLevelFrom1To9999) {
    const struct {
        const char* text;
        bool ok;
        int level;
    } cases[] = {
        {"1", true, 1},     {"12", true, 12},   {"6", true, 6},    {"9999", true, 9999}, {"0", false, 0},
        {"10000", false, 0}, {"-1", false, 0},  {"+1", false, 0},  {" 1", false, 0},     {"1 ", false, 0},
        {"1.5", false, 0},  {"x", false, 0},    {"", false, 0},    {"1x", false, 0},     {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        int level = -7;
        std::string error;
        EXPECT_EQ(velmora::runner::parseDemoLevel(c.text, level, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(level, c.level);
            EXPECT_TRUE(error.empty());
        } else {
            EXPECT_EQ(level, -7) << "a refused text leaves the level as it was";
            EXPECT_EQ(error, "--demo takes a demo level number from 1 to 9999");
        }
    }
}

class RunnerDemoBoardTest : public GameFixture {
protected:
    // Boots on a screen of that size and runs to the runner's frame for the demo board.
    void bootToDemoFrame(platform::Size frameSize = platform::Size(1560.f, 720.f)) {
        GameBootOptions options;
        options.frameSize = frameSize;
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(kFramesToDemo);
    }

    // Reads the demo set as Start_SelectStage(level) does, so that what the runner checks after it
    // is that level's set whatever the board's own start reads.
    static void readDemoSet(int level) {
        ASSERT_NE(CMapParser::_sm_SharedMapParser, nullptr);
        CMapParser::_sm_SharedMapParser->Parser_map_tuto(level);
    }

    // Makes the board of demo level 1 and checks where it stands; the holder is gone on return.
    void checkBoardStands();

    static int demoBoardsOn(const platform::Node* scene) {
        int n = 0;
        for (const platform::Node* child : scene->children()) n += dynamic_cast<const PuzzlePlaytuto*>(child) ? 1 : 0;
        return n;
    }
};

// Once the title has ended the board stands on the running scene, above the root game layer, at
// the popup's scale, at the centre of the visible area, whatever the screen's width; it is made
// once.
TEST_F(RunnerDemoBoardTest, TheBoardStandsAtTheScreensCentreAboveTheRootLayerAtScale09) {
    const struct {
        float width, height;
    } screens[] = {{1560.f, 720.f}, {1280.f, 720.f}, {1560.f, 900.f}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(std::to_string(int(screen.width)) + "x" + std::to_string(int(screen.height)));
        ASSERT_NO_FATAL_FAILURE(bootToDemoFrame(platform::Size(screen.width, screen.height)));
        ASSERT_NO_FATAL_FAILURE(readDemoSet(1));
        checkBoardStands();
        harness().teardown();
    }
}

void RunnerDemoBoardTest::checkBoardStands() {
    DemoBoard demo(1);
    EXPECT_EQ(demo.boardText(), "(no demo board: none was made for demo level 1)\n");
    const std::string line = demo.make(runtime().frameIndex());
    EXPECT_EQ(line.rfind("demo: demo level 1 built on a bare demo board at frame ", 0), 0u) << line;
    ASSERT_TRUE(demo.made());
    PuzzlePlaytuto* board = demo.board();
    ASSERT_NE(board, nullptr);
    platform::SceneRoot* scene = runtime().runningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(board->parent(), scene);
    EXPECT_EQ(board->localZOrder(), velmora::runner::kDemoBoardZ);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->parent(), scene);
    EXPECT_GT(board->localZOrder(), game()->localZOrder()) << "above the home, the board, the HUD, the popups";
    EXPECT_FLOAT_EQ(board->scaleX(), 0.9f);
    EXPECT_FLOAT_EQ(board->scaleY(), 0.9f);
    const platform::Vec2 at = board->position();
    // The design area covers the screen without borders, centred: the visible area's centre
    // is the design centre.
    EXPECT_NEAR(at.x, 780.f, 0.01f);
    EXPECT_NEAR(at.y, 360.f, 0.01f);

    EXPECT_EQ(demo.make(runtime().frameIndex()), "") << "made once";
    EXPECT_EQ(demo.board(), board);
    EXPECT_EQ(demoBoardsOn(scene), 1);
    step(30);
    EXPECT_EQ(board->parent(), scene) << "it stays while the run goes on";
    EXPECT_NE(platform::dumpTree(scene).find("\n  PuzzlePlaytuto name=\"\" tag=-1 z=1 "), std::string::npos)
        << "--dump-tree shows it under the scene";
    const std::string text = demo.boardText();
    EXPECT_EQ(text.rfind("demo board: demo level 1\n", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.find('\n') + 1), board->DebugBoardText());
}

// A demo level that gives no area builds nothing: the board stays empty (every cell off the
// board) and --print-board says so in its heading.
TEST_F(RunnerDemoBoardTest, ALevelWithoutAnAreaBuildsNothing) {
    ASSERT_NO_FATAL_FAILURE(bootToDemoFrame());
    ASSERT_NO_FATAL_FAILURE(readDemoSet(8));
    ASSERT_EQ(CMapParser::_sm_SharedMapParser->getMapDataTuto(0), nullptr) << "there is no demo level 8";
    DemoBoard demo(8);
    const std::string line = demo.make(runtime().frameIndex());
    EXPECT_EQ(line.rfind("demo: demo level 8 gives no area (maps/tuto_8_mid.txt is missing or holds none); nothing "
                         "is built on the bare demo board at frame ",
                         0),
              0u)
        << line;
    EXPECT_TRUE(demo.made());
    EXPECT_FALSE(demo.built());
    ASSERT_NE(demo.board(), nullptr);
    EXPECT_FALSE(demo.board()->m_bStartActionDone);
    EXPECT_EQ(demo.board()->parent(), runtime().runningScene()) << "the bare board still stands";
    step(30);

    std::string empty;
    for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
        for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) empty += kOffBoard;
        empty += '\n';
    }
    EXPECT_EQ(demo.boardText(), "demo board: demo level 8 (no area: nothing built)\n" + empty);
}

// With --level the level plays on the game board as without --demo, and the demo set the demo
// board reads leaves the level's set alone.
TEST_F(RunnerDemoBoardTest, WithALevelBothRun) {
    ASSERT_TRUE(bootGame());
    runToTitleEnd();
    step(kFramesToDemo);
    UIManager::GetInstance()->SetHudMode(HUD_MODE_START_GAME);
    PuzzlePlay* level = game()->getPuzzlePlay();
    ASSERT_NE(level, nullptr);
    level->Start_SelectStage(3);
    std::string reason;
    ASSERT_TRUE(velmora::runner::levelStartSucceeded(3, reason)) << reason;
    const MapDataLight* header = CMapParser::_sm_SharedMapParser->getMapDataLight();
    ASSERT_NE(header, nullptr);
    const MapData* area = CMapParser::_sm_SharedMapParser->getMapData(0);

    ASSERT_NO_FATAL_FAILURE(readDemoSet(1));
    DemoBoard demo(1);
    demo.make(runtime().frameIndex());
    ASSERT_TRUE(demo.built());
    EXPECT_EQ(CMapParser::_sm_SharedMapParser->getMapDataLight(), header);
    EXPECT_EQ(CMapParser::_sm_SharedMapParser->getMapData(0), area);
    step(60 * 3);
    EXPECT_EQ(level->getMapIndex(), 3);
    EXPECT_TRUE(velmora::runner::levelLoaded(*level));
    EXPECT_EQ(demo.board()->parent(), runtime().runningScene());
}

// The cell text on records set by hand: top row first, nine cells per row each padded to 16
// characters (a longer one, as a bottom kind of three digits gives, runs over with one space), "--"
// off the board, the box parts counted on the block's sprite only under a box.
class DemoBoardTextTest : public GameFixture {};

TEST_F(DemoBoardTextTest, PrintsTheRecordsTopRowFirstInTheBoardDumpFormat) {
    ASSERT_TRUE(bootGame());
    // A plain allocation, as the popup makes its board; the holder's reference is the only one.
    platform::Ref<PuzzlePlaytuto> holder(new PuzzlePlaytuto());
    holder->release();
    PuzzlePlaytuto& b = *holder;
    for (auto& row : b.m_bUseBlock) {
        for (bool& use : row) use = false;
    }
    auto sprite = [&b](std::vector<const char*> parts) {
        platform::SpriteNode* s = platform::SpriteNode::create();
        for (const char* part : parts) {
            platform::Node* child = platform::Node::create();
            child->setName(part);
            s->addChild(child);
        }
        b.addChild(s);
        return s;
    };
    struct Cell {
        int col, row;
        int type, special, top, hp;
        int bottomKind, bottomLevel;
        std::vector<const char*> parts;  // children of the block sprite; none: no sprite
        bool withSprite;
        const char* text;  // the cell's 16 characters
    };
    const Cell cells[] = {
        {0, 8, 5, 0, 0, 0, 0, 0, {}, false, " 5.0:0.0.0/0.0  "},                          // top row, left
        {8, 8, 12, 0, 0, 3, 21, 2, {}, false, "12.0:0.21.2/3.0 "},                        // a stone on ice
        {4, 4, 3, 2, 2, 0, 0, 0, {"BoxBottom", "BoxTop", "Other"}, true, " 3.2:2.0.0/0.2  "},  // a box of two parts
        {3, 4, 1, 0, 2, 0, 0, 0, {}, false, " 1.0:2.0.0/0.0  "},                          // a box without a sprite
        {5, 4, 2, 0, 0, 0, 0, 0, {"BoxBottom", "BoxTop"}, true, " 2.0:0.0.0/0.0  "},      // parts but no box
        {2, 0, 0, 0, 1, 0, 130, 1, {}, false, " 0.0:1.130.1/0.0 "},                       // bottom row
    };
    for (const Cell& c : cells) {
        b.m_bUseBlock[c.row][c.col] = true;
        BlockTypeTuto& block = b.m_Block[c.row][c.col];
        block.m_eBlockType = c.type;
        block.m_eSpecialType = c.special;
        block.m_nTopType = c.top;
        block.m_nHp = c.hp;
        if (c.withSprite) block.m_pSprite = sprite(c.parts);
        b.m_Ice[c.row][c.col].m_eIceType = c.bottomKind;
        b.m_Ice[c.row][c.col].m_nLevel = c.bottomLevel;
    }
    // A cell off the board prints "--" whatever its records hold.
    b.m_Block[6][6].m_eBlockType = 4;

    std::string expected;
    for (int r = PuzzlePlaytuto::kRows - 1; r >= 0; --r) {
        for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) {
            const char* text = kOffBoard;
            for (const Cell& cell : cells) {
                if (cell.col == c && cell.row == r) text = cell.text;
            }
            expected += text;
        }
        expected += '\n';
    }
    EXPECT_EQ(b.DebugBoardText(), expected);
}

}  // namespace
}  // namespace velmora::test
