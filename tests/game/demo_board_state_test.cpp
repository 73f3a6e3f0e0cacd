// The demo board's state and life cycle on the booted game: construction, the start-up layout
// (screen fit, cell centres, frame lists, start label, schedules), what each entry point resets,
// the teardown's fade-out, the area change's timing, the unreached start path and the destructor.
//
// The builders and the start-board check are other files' work: where a test needs built pieces it
// puts sprites into the records itself, as the builders would.
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "demo_board_fixture.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/assets.h"
#include "platform/frames.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

namespace act = platform::act;
using platform::Ref;
using platform::SpriteNode;

// The step length the timing sums below assume: step(n) counts as n of these, so 60 steps make one
// second.
constexpr float kFrame = 1.f / 60.f;

// A big-block record that tells when it is deleted.
struct CountedBigBlock : BigBlockInfoTuto {
    // The counter is the test's own int, held by plain pointer, so it has to outlive the record.
    // The tests declare it before the board gets the record.
    explicit CountedBigBlock(int* deletions) : m_deletions(deletions) {}
    // Overrides the base's virtual destructor, so a delete through a BigBlockInfoTuto pointer,
    // which is what the board's list holds, is counted as well.
    ~CountedBigBlock() override { ++*m_deletions; }
    int* m_deletions;
};

// Common ground for the tests: each one starts on a freshly booted game, makes its own board with
// makeDemoBoard() and reaches straight into the board's public records. makeDemoBoard(false) gives
// a board on which initPuzzle() has not run; without the argument the layout is already done.
class DemoBoardStateTest : public velmora::test::DemoBoardFixture {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running at all, so no test works on a game
        // that did not boot.
        ASSERT_TRUE(bootGame());
        step(1);
    }
    void TearDown() override {
        // The deny list belongs to the asset layer, not to a board, so it is emptied here, where
        // it happens even if a test that set it returned early on a failed ASSERT.
        platform::assets::setDenyList({});
        DemoBoardFixture::TearDown();
    }

    // The one parser that the board reads its demo level from. A test that loads, edits or deletes
    // the demo data through it changes what the board sees on its next call.
    static CMapParser* parser() { return CMapParser::_sm_SharedMapParser; }

    // A sprite on the board, as a builder leaves one.
    static SpriteNode* putSprite(PuzzlePlaytuto* board, const char* frame = "block_basic0001.png") {
        // The board's child list is what keeps the sprite once this returns a plain pointer. A
        // test that looks at a sprite after the board may have dropped it holds a Ref of its own.
        SpriteNode* sprite = SpriteNode::createWithFrameName(frame);
        board->addChild(sprite);
        return sprite;
    }
    // Takes the column first while the grid is indexed by row first: putBlock(b, 2, 3) fills
    // m_Block[3][2]. Every field gets a non-zero value so that a later zero proves a reset.
    static SpriteNode* putBlock(PuzzlePlaytuto* board, int col, int row) {
        SpriteNode* sprite = putSprite(board);
        BlockTypeTuto& cell = board->m_Block[row][col];
        cell.m_pSprite = sprite;
        cell.m_eBlockType = 1;
        cell.m_nHp = 2;
        cell.m_nTopType = 1;
        cell.m_eSpecialType = 5;
        return sprite;
    }

    // Sets every counter and flag that some entry point resets to a value none of them gives.
    static void dirty(PuzzlePlaytuto* b) {
        b->setMapIndex(7);
        b->setMapSubIndex(2);
        b->setScore(900);
        b->setBreakIceObject(1);
        b->setBreakButterFly(2);
        b->setInfectionFillMap(3);
        b->setUseItemCount_3(4);
        b->setDeleteBlockCount(5);
        b->setBubbleShotPoint(6);
        b->setUserMoveCount(7);
        // One slot stands for each array here; countersZero() reads the same slots, so a change to
        // an index must be made in both places.
        b->m_nBreakBlock[6] = 8;
        b->m_nBreakBlockAfter[0] = 9;
        b->m_nBreakBoxObject_1After = 1;
        b->m_nBreakDropObjectAfter[2] = 2;
        b->setIsCanBreakMagicHat(false);
        b->m_bComboAction = b->m_bGoodInfection = b->m_bThreeLineCrash = true;
        b->setIsMakeEnding(true);
        b->setIsStatueAction(true);
        b->setIsEnddingAction(true);
        b->setIsEnddingCrash(true);
        b->setSelectMissionIndex(3);
        b->setUseItemIndex(2);
        b->setTutoIndex(4);
        b->setIsRetry(true);
        b->m_bStartActionDone = true;
        b->m_bTouchLock = true;
        b->m_nShuffleCount = 12;
        for (int r = 0; r < 9; ++r) {
            // Both grids start out true, so the tables below can tell a cleared grid (false) from
            // an untouched one (true).
            for (int c = 0; c < 9; ++c) b->m_bMatchChecked[r][c] = b->m_bUseBlock[r][c] = true;
        }
    }
    // True only if every counter and flag listed is clear. False therefore means that at least one
    // kept its value, not that all of them did.
    static bool countersZero(const PuzzlePlaytuto* b) {
        return b->getScore() == 0 && b->getBreakIceObject() == 0 && b->getBreakButterFly() == 0 &&
               b->getInfectionFillMap() == 0 && b->getUseItemCount_3() == 0 && b->getDeleteBlockCount() == 0 &&
               b->getBubbleShotPoint() == 0 && b->getUserMoveCount() == 0 && b->m_nBreakBlock[6] == 0 &&
               b->m_nBreakBlockAfter[0] == 0 && b->m_nBreakBoxObject_1After == 0 && b->m_nBreakDropObjectAfter[2] == 0 &&
               !b->m_bComboAction && !b->m_bGoodInfection && !b->m_bThreeLineCrash;
    }
    // Kept apart from countersZero() because ClearMap() clears these four while it leaves the
    // counters standing.
    static bool endingFlagsClear(const PuzzlePlaytuto* b) {
        return !b->getIsMakeEnding() && !b->getIsStatueAction() && !b->getIsEnddingAction() && !b->getIsEnddingCrash();
    }
    // Taking the grid as a reference to a 9 by 9 array keeps its bounds, so the loops need no
    // sizes and a grid of another shape does not compile.
    static bool allCells(const bool (&grid)[9][9], bool value) {
        for (const auto& row : grid) {
            for (bool v : row) {
                if (v != value) return false;
            }
        }
        return true;
    }
};

// Pins the state before initPuzzle(): zeros and nulls apart from the magic hat flag, map index 1,
// delete score 10 and the gravity of 204 in each cell.
TEST_F(DemoBoardStateTest, ConstructionLeavesAZeroBoardWithItsFewExceptions) {
    PuzzlePlaytuto* b = makeDemoBoard(false);
    EXPECT_TRUE(b->getIsCanBreakMagicHat());
    EXPECT_EQ(b->getMapIndex(), 1);
    EXPECT_EQ(b->m_nDeleteScore, 10);
    EXPECT_EQ(b->getMapSubIndex(), 0);
    EXPECT_EQ(b->getScore(), 0);
    EXPECT_FALSE(b->getMoving());
    EXPECT_FALSE(b->m_bStartActionDone);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            EXPECT_EQ(b->m_MoveInfo[r][c].m_nGravity, 204);
            EXPECT_FALSE(b->m_MoveInfo[r][c].m_bMoving);
            EXPECT_FALSE(b->m_bUseBlock[r][c]);
            EXPECT_EQ(b->m_Block[r][c].m_pSprite, nullptr);
        }
    }
    EXPECT_TRUE(b->m_mapRocketParticle1.empty());
    EXPECT_TRUE(b->m_mapRocketParticle2.empty());
    EXPECT_TRUE(b->m_vecLightCircleFrame.empty());
    // Nothing drawn, nothing scheduled.
    EXPECT_EQ(b->childCount(), 0u);
    // Code that runs between construction and initPuzzle() has to expect no start label.
    EXPECT_EQ(b->m_pStartLabel, nullptr);
    EXPECT_FALSE(b->isScheduled("tick_for_moving"));
    EXPECT_FALSE(b->isUpdateScheduled());
}

TEST_F(DemoBoardStateTest, InitPuzzleLaysOutTheCellsTheFramesAndTheSchedules) {
    UserSaveData* save = UserSaveData::GetInstance();
    PuzzlePlaytuto* b = makeDemoBoard(false);
    // These values are written over the constructed ones so that the checks below prove that
    // initPuzzle() itself resets the cells and does not merely find them clean.
    b->m_Block[3][3].m_eBlockType = 4;
    b->m_bMatchChecked[2][2] = b->m_bMoveLock[1][1] = true;
    b->m_MoveInfo[5][5].m_bMoving = true;
    b->m_MoveInfo[5][5].m_nGravity = 201;
    const std::size_t mark = logMark();
    // Counted before the call, because the booted game may have listeners of its own; only the
    // difference of one is the board's.
    const std::size_t listeners = runtime().input().listenerCount();
    b->initPuzzle();

    EXPECT_EQ(runtime().input().listenerCount(), listeners + 1) << "the key listener";
    // The constructor's 1 gives way to the index the save data reports, so a map index set before
    // initPuzzle() does not last.
    EXPECT_EQ(b->getMapIndex(), save->Find_Now_MapIndex());
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            // The column gives x in steps of 76 and the row gives y in steps of 75, measured from
            // the middle cell (4, 4) at the board's origin. Column 0 gives (0 - 4) * 76 = -304,
            // and row 8 gives (8 - 4) * 75 = 300.
            EXPECT_EQ(b->m_posCell[r][c], platform::Vec2((c - 4) * 76.f, (r - 4) * 75.f)) << r << "," << c;
            EXPECT_TRUE(b->m_bUseBlock[r][c]);
        }
    }
    EXPECT_EQ(b->m_posCell[0][0], platform::Vec2(-304.f, -300.f));
    EXPECT_EQ(b->m_posCell[8][8], platform::Vec2(304.f, 300.f));
    EXPECT_EQ(b->m_Block[3][3].m_eBlockType, 0);
    EXPECT_FALSE(b->m_bMatchChecked[2][2]);
    EXPECT_FALSE(b->m_bMoveLock[1][1]);
    EXPECT_FALSE(b->m_MoveInfo[5][5].m_bMoving);
    EXPECT_EQ(b->m_MoveInfo[5][5].m_nGravity, 204);

    // The frame lists, in order, each frame retained by its list.
    const struct {
        const PuzzlePlaytuto::FrameList* list;
        std::size_t count;
        const char* first;
        const char* last;
    } lists[] = {
        {&b->m_vecLightCircleFrame, 12, "eff_light_circle0001.png", "eff_light_circle0012.png"},
        {&b->m_vecWaterShortFrame, 2, "eff_water_short_1.png", "eff_water_short_2.png"},
        {&b->m_vecBombFrame, 1, "eff_bomb_b_1.png", "eff_bomb_b_1.png"},
        {&b->m_vecMoveCircleFrame, 11, "eff_move_circle0001.png", "eff_move_circle0011.png"},
        {&b->m_vecInfectBadFrame, 10, "map_bottom_infect_bad_01.png", "map_bottom_infect_bad_10.png"},
        {&b->m_vecItemIconFrame, 11, "eff_play_item_icon1_01.png", "eff_play_item_icon1_11.png"},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.first);
        // Fatal on purpose: front() and back() on an empty list would be undefined behaviour.
        ASSERT_EQ(l.list->size(), l.count);
        EXPECT_EQ(l.list->front()->name(), l.first);
        EXPECT_EQ(l.list->back()->name(), l.last);
        EXPECT_GE(l.list->front()->referenceCount(), 2) << "the cache's and the list's";
    }
    EXPECT_TRUE(b->m_vecFrameC.empty());

    // The start label.
    platform::TextItem* label = b->m_pStartLabel;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parent(), b);
    EXPECT_EQ(label->localZOrder(), 1001);
    EXPECT_EQ(label->position(), platform::Vec2(0.f, 450.f));
    // The label is laid out hidden and without text, yet its blink already runs, which is why the
    // opacity can be checked below without showing it.
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->string(), "");
    EXPECT_TRUE(label->isSystemFont());
    DataInfo* language = save->GetDataInfo(UserSaveData::LANGUAGE_INFO);
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(label->fontName(), language->GetFontName());
    EXPECT_FLOAT_EQ(label->fontSize(), 40.f);
    EXPECT_EQ(label->dimensions(), platform::Size(650.f, 150.f));
    EXPECT_EQ(label->horizontalAlignment(), platform::TextHAlign::Center);
    EXPECT_EQ(label->verticalAlignment(), platform::TextVAlign::Center);
    EXPECT_EQ(label->textColor(), platform::Color4B(255, 255, 255, 255));

    // Both are absent after plain construction, so a board without initPuzzle() does not move by
    // itself.
    EXPECT_TRUE(b->isScheduled("tick_for_moving"));
    EXPECT_TRUE(b->isUpdateScheduled());
    EXPECT_TRUE(b->m_mapRocketParticle1.empty()) << "no such particle file ships";
    EXPECT_TRUE(hasLog(" ChageView  Scale = 1.000000", mark));
    EXPECT_EQ(b->scaleX(), 1.f);

    // The blink, for ever: 0.2 s out, 0.2 s in, 0.3 s at rest, from the next frame on.
    const struct {
        float at;
        std::uint8_t opacity;
    } blink[] = {{0.2f, 0}, {0.4f, 255}, {0.65f, 255}, {0.9f, 0}, {1.1f, 255}, {2.1f, 255}, {2.3f, 0}};
    float now = -kFrame;  // elapsed time of the label's action after the next frame: 0
    for (const auto& point : blink) {
        // Adding 0.5 before the cast rounds to the nearest frame. For the first point, (0.2 +
        // 1/60) * 60 gives 13 frames: one that starts the action at 0 and twelve that make up 0.2
        // s.
        const int frames = int((point.at - now) * 60.f + 0.5f);
        step(frames);
        now += float(frames) * kFrame;
        EXPECT_EQ(label->opacity(), point.opacity) << "at " << point.at << " s";
    }
}

TEST_F(DemoBoardStateTest, TheFitFollowsTheGapsBetweenTheWindowAndTheVisibleArea) {
    // The reference size is 1560 x 720. A width gap of 160 scales by 1400 / 1560 = 0.897, while a
    // ratio of 0.9 or more, as with 1450, sets the scale to 1. The height has no such cut: 660 /
    // 720 = 0.917 is applied as it is.
    const struct {
        float width, height;
        float scale;         // the board's scale afterwards (it was 0.5)
        const char* detail;  // the fit's own log line, or null
    } cases[] = {
        {1400.f, 720.f, 1400.f / 1560.f, "width"},
        {1200.f, 720.f, 1200.f / 1560.f, "width"},
        {1450.f, 720.f, 1.f, nullptr},  // 0.929 >= 0.9: the scale is set to 1
        {1560.f, 600.f, 600.f / 720.f, "height"},
        {1560.f, 660.f, 660.f / 720.f, "height"},
        {1560.f, 680.f, 0.5f, nullptr},     // a height gap of 40: no change
        {1529.1f, 720.f, 0.5f, nullptr},    // a width gap of 30.9 counts as 30: no change
        {1560.f, 720.f, 0.5f, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // The window must have its size before initPuzzle() runs, since that is where the fit
        // reads the visible area.
        runtime().setFrameSize(c.width, c.height);
        ASSERT_EQ(runtime().visibleSize(), platform::Size(c.width, c.height));
        PuzzlePlaytuto* b = makeDemoBoard(false);
        // Starting from 0.5 tells "set to 1" apart from "not touched", which would look alike on a
        // board that still had its initial scale of 1.
        b->setScale(0.5f);
        const std::size_t mark = logMark();
        b->initPuzzle();
        EXPECT_FLOAT_EQ(b->scaleX(), c.scale);
        char line[160];
        std::snprintf(line, sizeof(line), " ChageView VisibleSize x = %f, y = %f, OrderSize x = %f, y = %f", c.width,
                      c.height, 1560.0, 720.0);
        EXPECT_TRUE(hasLog(line, mark)) << line;
        // The prefix has two spaces before "Scale", so it skips the VisibleSize line and catches
        // the closing line plus, when a fit was applied, the line with the detail.
        const auto details = logStartingWith(" ChageView  Scale = ", mark);
        if (c.detail) {
            const bool width = std::string(c.detail) == "width";
            std::snprintf(line, sizeof(line),
                          width ? " ChageView  Scale = %f, width VisibleSize x = %f, OrderSize x = %f"
                                : " ChageView  Scale = %f, height VisibleSize y = %f, OrderSize y = %f",
                          c.scale, width ? c.width : c.height, width ? 1560.0 : 720.0);
            EXPECT_TRUE(hasLog(line, mark)) << line;
            ASSERT_EQ(details.size(), 2u);
        } else {
            ASSERT_EQ(details.size(), 1u) << "only the closing scale line";
        }
        // The closing line prints 1 whenever no fit was applied, even though the board itself may
        // still stand at 0.5. It reports the computed scale, not the node's.
        std::snprintf(line, sizeof(line), " ChageView  Scale = %f", c.detail ? c.scale : 1.f);
        EXPECT_EQ(details.back(), line);
        // Each case gets a board of its own; the old one goes first so that its schedules and
        // listener do not run beside the next.
        b->removeFromParentAndCleanup(true);
    }
    // Back to the reference size, at which the fit changes nothing.
    runtime().setFrameSize(1560.f, 720.f);
}

TEST_F(DemoBoardStateTest, AFrameTheCacheDeniesIsLeftOutOfItsList) {
    // Set before the board is made, because the frame lists are filled during its layout and not
    // looked up again by this test.
    platform::assets::setDenyList({"eff_bomb_b_1.png", "eff_light_circle0005.png"});
    PuzzlePlaytuto* b = makeDemoBoard();
    EXPECT_TRUE(b->m_vecBombFrame.empty());
    ASSERT_EQ(b->m_vecLightCircleFrame.size(), 11u);
    EXPECT_EQ(b->m_vecLightCircleFrame[3]->name(), "eff_light_circle0004.png");
    // The list closes up over a denied frame and keeps no empty slot: index 4 now holds frame 6.
    // An index into a list is therefore not a frame number minus one.
    EXPECT_EQ(b->m_vecLightCircleFrame[4]->name(), "eff_light_circle0006.png");
    EXPECT_EQ(b->m_vecItemIconFrame.size(), 11u);
}

// What each entry point resets, on a board whose every counter and flag was set first.
TEST_F(DemoBoardStateTest, EachEntryPointResetsItsOwnShareOfTheState) {
    // The two remake calls build from whatever demo level the parser holds, so one has to be
    // loaded before the table runs.
    ASSERT_TRUE(parser()->Parser_map_tuto(1));
    struct Case {
        const char* name;
        std::function<void(PuzzlePlaytuto*)> call;
        bool countersZero;
        bool magicHat;
        bool endingClear;
        bool startDone;
        int mapIndex;
        int mapSubIndex;
        std::optional<bool> useBlock;  // every cell's flag afterwards; nullopt: left to the builders
        bool matched;                  // every cell's matched flag afterwards
        bool touchLock;
        std::optional<int> shuffleCount;  // nullopt: the start-board check counts its own shuffles
    };
    // Where a row repeats a value of dirty(), the call left it alone. ClearMap keeps map index 7
    // and sub index 2, for instance, and the true start-done flag of Remake_Game_Reset is the old
    // one, whereas Remake_Game sets its own. Start_SelectStage shares the cleared cells and the
    // kept matched flags and touch lock with ClearMap.
    const Case cases[] = {
        {"Start_SelectStage", [](PuzzlePlaytuto* b) { b->Start_SelectStage(2); }, true, true, true, false, 2, 0, false,
         true, true, 0},
        {"Remake_Game", [](PuzzlePlaytuto* b) { b->Remake_Game(); }, true, true, true, true, 7, 0, std::nullopt, false,
         false, std::nullopt},
        {"ClearMap", [](PuzzlePlaytuto* b) { b->ClearMap(); }, false, false, true, false, 7, 2, false, true, true, 0},
        {"Remake_Game_Reset", [](PuzzlePlaytuto* b) { b->Remake_Game_Reset(); }, true, true, true, true, 7, 0,
         std::nullopt, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzlePlaytuto* b = makeDemoBoard();
        dirty(b);
        c.call(b);
        EXPECT_EQ(countersZero(b), c.countersZero);
        EXPECT_EQ(b->getIsCanBreakMagicHat(), c.magicHat);
        EXPECT_EQ(endingFlagsClear(b), c.endingClear);
        EXPECT_EQ(b->m_bStartActionDone, c.startDone);
        EXPECT_EQ(b->getMapIndex(), c.mapIndex);
        EXPECT_EQ(b->getMapSubIndex(), c.mapSubIndex);
        // A case without a value skips the check, since there the flags depend on the loaded map.
        if (c.useBlock) {
            EXPECT_TRUE(allCells(b->m_bUseBlock, *c.useBlock));
        }
        EXPECT_TRUE(allCells(b->m_bMatchChecked, c.matched));
        EXPECT_EQ(b->m_bTouchLock, c.touchLock);
        if (c.shuffleCount) {
            EXPECT_EQ(b->m_nShuffleCount, *c.shuffleCount);
        }
        // None of them touches what a demonstration carries from run to run.
        EXPECT_EQ(b->getUseItemIndex(), 2);
        EXPECT_EQ(b->getTutoIndex(), 4);
        EXPECT_TRUE(b->getIsRetry());
        // Remake_Game_Reset is left out because it picks a new mission colour, which overwrites
        // the 3.
        if (std::string(c.name) != "Remake_Game_Reset") {
            EXPECT_EQ(b->getSelectMissionIndex(), 3);
        }
        b->removeFromParentAndCleanup(true);
    }
}

TEST_F(DemoBoardStateTest, StartSelectStageBelowOneDoesNothing) {
    ASSERT_TRUE(parser()->Parser_map_tuto(2));
    // A copy and not a pointer, so the comparison at the end would notice a level read into the
    // same parser.
    const MapDataLight headerBefore = *parser()->getMapDataLightTuto();
    // Zero is the boundary and -3 stands for the negatives; both must return before the first
    // write.
    for (int stage : {0, -3}) {
        SCOPED_TRACE(stage);
        PuzzlePlaytuto* b = makeDemoBoard();
        dirty(b);
        SpriteNode* sprite = putBlock(b, 4, 4);
        b->Start_SelectStage(stage);
        EXPECT_EQ(b->getMapIndex(), 7);
        EXPECT_EQ(b->getMapSubIndex(), 2);
        EXPECT_EQ(b->getScore(), 900);
        EXPECT_EQ(b->m_nBreakBlock[6], 8);
        EXPECT_FALSE(b->getIsCanBreakMagicHat());
        EXPECT_TRUE(b->m_bStartActionDone);
        EXPECT_EQ(b->m_Block[4][4].m_pSprite, sprite);
        // A teardown would have started a fade-out on this sprite, so zero actions show that the
        // call stopped short of it.
        EXPECT_EQ(sprite->runningActionCount(), 0);
        EXPECT_EQ(*parser()->getMapDataLightTuto(), headerBefore);
    }
}

TEST_F(DemoBoardStateTest, StartSelectStageClearsTheBoardAndReadsTheDemoLevel) {
    ASSERT_TRUE(parser()->Parser_map_tuto(2));
    PuzzlePlaytuto* b = makeDemoBoard();
    dirty(b);
    SpriteNode* sprite = putBlock(b, 4, 4);
    b->Start_SelectStage(3);
    EXPECT_EQ(b->getMapIndex(), 3);
    EXPECT_EQ(b->m_Block[4][4].m_pSprite, nullptr);
    // The record is emptied at once, but the sprite itself lives on as a child of the board until
    // its fade-out has run.
    EXPECT_EQ(sprite->runningActionCount(), 1) << "the fade-out removal";
    // This 3 is the one dirty() wrote, not the stage number, which happens to be equal.
    EXPECT_EQ(b->getSelectMissionIndex(), 3);
    EXPECT_EQ(b->getUseItemIndex(), 2);
    EXPECT_EQ(b->getTutoIndex(), 4);
    EXPECT_TRUE(b->getIsRetry());
    // The demo set now holds demo 3, as a read of its own gives it.
    ASSERT_NE(parser()->getMapDataLightTuto(), nullptr);
    ASSERT_NE(parser()->getMapDataTuto(0), nullptr);
    // Copied by value because the next Parser_map_tuto() call replaces what the parser holds.
    const MapDataLight header = *parser()->getMapDataLightTuto();
    const MapData area = *parser()->getMapDataTuto(0);
    ASSERT_TRUE(parser()->Parser_map_tuto(3));
    EXPECT_EQ(header, *parser()->getMapDataLightTuto());
    EXPECT_EQ(area, *parser()->getMapDataTuto(0));
    ASSERT_TRUE(parser()->Parser_map_tuto(2));
    // Guards the comparison above: if two demos gave the same area, equality would not show which
    // one had been read.
    EXPECT_NE(area, *parser()->getMapDataTuto(0)) << "demos 2 and 3 differ";
}

TEST_F(DemoBoardStateTest, RemakeGamePurgesUnusedTexturesAndSetsTheStartDoneFlag) {
    ASSERT_TRUE(parser()->Parser_map_tuto(1));
    PuzzlePlaytuto* b = makeDemoBoard();
    platform::TextureStore& store = platform::textureStore();
    // Nothing but the store keeps this texture, so the purge must drop it. The sprite made next
    // uses the other texture, which must survive.
    ASSERT_NE(store.addImage("Img/test/unheld.png"), nullptr);
    Ref<SpriteNode> held = SpriteNode::createWithFile("Img/test/held.png");
    ASSERT_TRUE(held);
    for (auto& row : b->m_bMatchChecked) {
        for (bool& m : row) m = true;
    }
    b->Remake_Game();
    EXPECT_EQ(store.texture("Img/test/unheld.png"), nullptr);
    EXPECT_NE(store.texture("Img/test/held.png"), nullptr);
    // No dirty() was called, so the flag was false before and it is Remake_Game that raised it.
    EXPECT_TRUE(b->m_bStartActionDone);
    EXPECT_TRUE(allCells(b->m_bMatchChecked, false));
}

// Follows one teardown through its three stages: the records right after the call, the sprites
// while they still wait, and the sprites once they are gone. The fading list holds a Ref to each
// sprite so that it can be examined after the board has removed it.
TEST_F(DemoBoardStateTest, ClearMapFadesThePiecesOutDropsStatuesAndBigBlocksAtOnce) {
    PuzzlePlaytuto* b = makeDemoBoard();
    std::vector<Ref<SpriteNode>> fading;
    SpriteNode* block = putBlock(b, 2, 3);
    // An endless action that must be stopped: if it survived, the count after the teardown would
    // be 2 and not 1.
    block->run(act::forever(act::rotateBy(1.f, 90.f)));
    fading.push_back(block);
    fading.push_back(putBlock(b, 8, 8));
    b->m_Ice[1][1] = {putSprite(b, "ice_01.png"), 1, 2};
    fading.push_back(b->m_Ice[1][1].m_pSprite);
    // A bottom-layer sprite of kind 0 is not the layer's: it stays.
    Ref<SpriteNode> kindless = putSprite(b, "ice_02.png");
    b->m_Ice[1][2] = {kindless.get(), 0, 0};
    SpriteNode* top = putSprite(b, "top.png");
    b->m_TopObject[5][5] = {top, 1};
    fading.push_back(top);
    // Each list's sprite is pushed to the board and to the fading list alike, so all three must be
    // emptied and their sprites faded like the pieces.
    for (auto* list : {&b->m_vecMapTile, &b->m_vecConnectImage, &b->m_vecOutGateImage}) {
        list->push_back(putSprite(b, "tile_basic_a.png"));
        fading.push_back(list->back());
    }
    // A statue is detached within the call itself, so only this Ref keeps it for the parent check
    // afterwards.
    Ref<SpriteNode> statue = putSprite(b, "hidden_object_2x2.png");
    b->m_vecStatue.push_back({statue.get(), 1, 2, 2, 3, 4, true});
    int deletions = 0;
    // Ownership passes to the board with the push_back below; the board deletes the record and the
    // test must not.
    auto* big = new CountedBigBlock(&deletions);
    big->m_pSprite = putSprite(b, "big.png");
    Ref<SpriteNode> bigSprite = big->m_pSprite;
    b->m_vecBigBlock.push_back(big);
    b->m_bMatchChecked[3][2] = true;
    b->m_bTargetCell[0][0] = b->m_bMoveLock[0][1] = b->m_bStoneHit[0][2] = b->m_bStoneHit2[0][3] = true;
    b->m_bIceAction[0][4] = true;
    b->m_MoveInfo[6][6] = {true, 3.f, 201, platform::Vec2(1.f, 2.f)};
    b->m_nShuffleCount = 5;
    b->m_bStartActionDone = true;
    ASSERT_NE(platform::textureStore().addImage("Img/test/unheld.png"), nullptr);

    b->ClearMap();
    EXPECT_FALSE(b->m_bStartActionDone);
    EXPECT_EQ(b->m_Block[3][2].m_pSprite, nullptr);
    EXPECT_EQ(b->m_Block[3][2].m_eBlockType, 0);
    EXPECT_EQ(b->m_Block[3][2].m_nHp, 0);
    EXPECT_EQ(b->m_Block[3][2].m_nTopType, 0);
    EXPECT_EQ(b->m_Block[3][2].m_eSpecialType, 0);
    EXPECT_EQ(b->m_Ice[1][1].m_pSprite, nullptr);
    EXPECT_EQ(b->m_Ice[1][1].m_eIceType, 0);
    EXPECT_EQ(b->m_TopObject[5][5].m_nKind, 0);
    EXPECT_EQ(b->m_MoveInfo[6][6].m_nGravity, 204);
    EXPECT_FALSE(b->m_MoveInfo[6][6].m_bMoving);
    EXPECT_TRUE(allCells(b->m_bUseBlock, false));
    EXPECT_TRUE(allCells(b->m_bTargetCell, false));
    EXPECT_TRUE(allCells(b->m_bMoveLock, false));
    EXPECT_TRUE(allCells(b->m_bStoneHit, false));
    EXPECT_TRUE(allCells(b->m_bStoneHit2, false));
    EXPECT_TRUE(allCells(b->m_bIceAction, false));
    EXPECT_TRUE(b->m_bMatchChecked[3][2]) << "the matched flags keep their value";
    EXPECT_EQ(b->m_nShuffleCount, 0);
    EXPECT_TRUE(b->m_vecMapTile.empty());
    EXPECT_TRUE(b->m_vecConnectImage.empty());
    EXPECT_TRUE(b->m_vecOutGateImage.empty());
    EXPECT_TRUE(b->m_vecStatue.empty());
    EXPECT_EQ(statue->parent(), nullptr) << "statues go at once";
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(b->m_vecBigBlock.empty());
    // The sprite outlives its record: the record is deleted during the call, the sprite then runs
    // its own shrinking action.
    EXPECT_EQ(bigSprite->runningActionCount(), 1) << "the big block's record shrinks its sprite away";
    EXPECT_EQ(platform::textureStore().count(), 0u);
    EXPECT_EQ(block->runningActionCount(), 1) << "its own actions stopped, the fade-out removal run";

    // A second teardown finds nothing left to remove.
    b->ClearMap();
    for (const auto& sprite : fading) EXPECT_EQ(sprite->runningActionCount(), 1);

    step(30);  // the fade-outs have run 29 frames: under 0.5 s, all still waiting
    for (const auto& sprite : fading) {
        EXPECT_EQ(sprite->parent(), b);
        EXPECT_EQ(sprite->opacity(), 255);
        EXPECT_EQ(sprite->scaleX(), 1.f);
    }
    // With the 30 steps before, this makes 73, the first of which only starts the actions: 72 / 60
    // = 1.2 s.
    step(43);  // 1.2 s: the longest wait (under 1 s) and the 0.2 s shrink are over
    for (const auto& sprite : fading) {
        EXPECT_EQ(sprite->parent(), nullptr);
        EXPECT_EQ(sprite->opacity(), 0);
        EXPECT_EQ(sprite->scaleX(), 0.f);
    }
    // Still attached after all the waits, which shows that no delayed removal was set on it
    // either.
    EXPECT_EQ(kindless->parent(), b);
    EXPECT_EQ(kindless->runningActionCount(), 0);
}

TEST_F(DemoBoardStateTest, ClearMapOnAnEmptyBoardOnlyEmptiesTheTextureCache) {
    PuzzlePlaytuto* b = makeDemoBoard();
    // Taken after the layout, so it includes the start label and whatever else initPuzzle() added.
    const std::size_t children = b->childCount();
    ASSERT_NE(platform::textureStore().addImage("Img/test/unheld.png"), nullptr);
    b->ClearMap();
    EXPECT_EQ(platform::textureStore().count(), 0u);
    EXPECT_EQ(b->childCount(), children);
    for (platform::Node* child : b->children()) {
        // The label is the one child with a running action, so it is left out here and checked by
        // itself.
        if (child != b->m_pStartLabel) {
            EXPECT_EQ(child->runningActionCount(), 0);
        }
    }
    EXPECT_EQ(b->m_pStartLabel->runningActionCount(), 1) << "the label keeps blinking";
}

TEST_F(DemoBoardStateTest, TheAreaChangeTakesTheLargestDelayPlusHalfASecond) {
    // The figures fit a delay of 0.07 s times column plus row: (2, 3) gives 5 * 0.07 + 0.5 = 0.85
    // and (8, 8) gives 16 * 0.07 + 0.5 = 1.62. The last case mixes four cells and still gives
    // 1.62, so it is the largest delay that counts, not the sum. An empty board leaves the bare
    // 0.5.
    const struct {
        std::vector<std::pair<int, int>> cells;  // (column, row)
        float seconds;
    } cases[] = {
        {{{2, 3}}, 0.85f},
        {{{8, 8}}, 1.62f},
        {{}, 0.5f},
        {{{0, 0}, {2, 3}, {8, 8}, {4, 1}}, 1.62f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        PuzzlePlaytuto* b = makeDemoBoard();
        std::vector<SpriteNode*> sprites;
        for (const auto& [col, row] : c.cells) sprites.push_back(putBlock(b, col, row));
        SpriteNode* tile = putSprite(b, "tile_basic_a.png");
        b->m_vecMapTile.push_back(tile);
        SpriteNode* exit = putSprite(b, "map_bottom_mission.png");
        b->m_vecOutGateImage.push_back(exit);
        // The call returns the time the whole change takes, and the sprites' own actions have to
        // be finished within it, as the checks after the step show.
        EXPECT_NEAR(b->SubMap_ChangeAction(), c.seconds, 1e-5f);
        EXPECT_FALSE(tile->isVisible());
        EXPECT_FALSE(exit->isVisible());
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            const auto [col, row] = c.cells[i];
            EXPECT_EQ(b->m_Block[row][col].m_pSprite, sprites[i]) << "the records are not changed";
        }
        // For 0.85 s this is 51 frames plus the one that starts the actions at time 0; for 1.62 s,
        // 97.2 rounds up to 98, plus one. The small subtraction keeps float noise on a whole
        // number such as 51 from adding a frame.
        step(int(std::ceil(c.seconds * 60.f - 1e-4f)) + 1);
        for (SpriteNode* sprite : sprites) {
            EXPECT_EQ(sprite->scaleX(), 0.f);
            EXPECT_EQ(sprite->opacity(), 0);
            EXPECT_EQ(sprite->parent(), b) << "the sprites stay until the next area's teardown";
        }
        b->removeFromParentAndCleanup(true);
    }
}

TEST_F(DemoBoardStateTest, TheUnreachedStartSendsNoAnalyticsAndPicksAColourThatIsNoMission) {
    ASSERT_TRUE(parser()->Parser_map_tuto(1));
    MapDataLight* header = parser()->m_pMapDataLightTuto.get();
    ASSERT_NE(header, nullptr);
    // With three colours in play and 1 and 2 as missions, 3 is the one colour left to pick.
    header->Target_Type = {1, 2, 0};
    header->Block_Kind_Count = 3;
    // The recorded calls add up over the game's run, so only the growth after this point is
    // compared.
    const std::size_t sent = javaCalls("FirebaseAnalyticsSendLog").size();
    PuzzlePlaytuto* b = makeDemoBoard();
    // The pick is a draw, so one right result could be luck. Drawing 3 eight times in a row from
    // three equally likely colours would happen about once in 6561 tries.
    for (int run = 0; run < 8; ++run) {
        b->m_nBlockKindCount = 3;
        // Lowered before each run, so the check after the call shows that the start does not raise
        // the flag straight away.
        b->m_bStartActionDone = false;
        b->Remake_Game_Reset();
        EXPECT_EQ(b->getSelectMissionIndex(), 3);
        EXPECT_EQ(b->getMapSubIndex(), 0);
        EXPECT_FALSE(b->m_bStartActionDone);
    }
    step(1);
    EXPECT_EQ(javaCalls("FirebaseAnalyticsSendLog").size(), sent) << "the demo board sends no analytics";

    // The start ends 1 s + 0.1 s later.
    b->stopActions();
    b->Remake_Game_Reset();
    // 61 steps are 60 frames of elapsed time, 1.0 s, which is short of 1.1. The 7 that follow
    // bring it to 67 / 60 = 1.117 s, just past the end.
    step(61);
    EXPECT_FALSE(b->m_bStartActionDone);
    step(7);
    EXPECT_TRUE(b->m_bStartActionDone);

    // Every colour in play a mission: no colour, and no endless draw.
    header->Target_Type = {1, 2, 3};
    const std::size_t mark = logMark();
    b->Remake_Game_Reset();
    EXPECT_EQ(b->getSelectMissionIndex(), 0);
    EXPECT_TRUE(hasLog("[PuzzlePlaytuto] mission colour: every colour in play is a mission", mark));

    // Without a header: nothing is built and no colour is picked.
    parser()->Delete_Data_tuto();
    // A non-zero value first, so that the 0 below is seen to be written and not left over.
    b->setSelectMissionIndex(2);
    b->stopActions();
    b->Remake_Game_Reset();
    EXPECT_EQ(b->getSelectMissionIndex(), 0);
    EXPECT_EQ(b->runningActionCount(), 0);
    // Without a header the count falls back to 0 and does not go negative by the moves already
    // made.
    EXPECT_EQ(b->getMoveCount(), 0);
}

TEST_F(DemoBoardStateTest, SmallOperations) {
    ASSERT_TRUE(parser()->Parser_map_tuto(1));
    PuzzlePlaytuto* b = makeDemoBoard();
    // Edited after the board was made: getMoveCount() reads the header at the time of the call and
    // subtracts the user's moves, 20 - 5 = 15.
    parser()->m_pMapDataLightTuto->Move_Count = 20;
    b->setUserMoveCount(5);
    EXPECT_EQ(b->getMoveCount(), 15);

    for (auto& row : b->m_MoveInfo) {
        for (MoveInfoTuto& info : row) {
            info.m_fSpeed = 7.f;
            info.m_bMoving = true;
        }
    }
    // Clears the speed and nothing else; a cell that was moving still counts as moving, which the
    // second check in the loop holds fast.
    b->setting_MoveInfo_Speed_Init();
    for (const auto& row : b->m_MoveInfo) {
        for (const MoveInfoTuto& info : row) {
            EXPECT_EQ(info.m_fSpeed, 0.f);
            EXPECT_TRUE(info.m_bMoving);
        }
    }

    b->Use_Item_Mode_Change(3);
    EXPECT_EQ(b->getUseItemIndex(), 3);
    b->Use_Item_Mode_Change(0);
    EXPECT_EQ(b->getUseItemIndex(), 0);
    EXPECT_TRUE(b->Skip_tutorial());

    // The stage-tutorial nodes that are set are hidden; node 4 also stops its actions.
    b->setting_tutorial_Off();  // none set: nothing to do
    SpriteNode* node2 = putSprite(b);
    SpriteNode* node4 = putSprite(b);
    node4->run(act::forever(act::rotateBy(1.f, 90.f)));
    // Both nodes get the same endless action, so the different counts at the end come from how
    // each node is treated and not from how it was set up.
    node2->run(act::forever(act::rotateBy(1.f, 90.f)));
    b->m_pTutorialNode2 = node2;
    b->m_pTutorialNode4 = node4;
    b->setting_tutorial_Off();
    EXPECT_FALSE(node2->isVisible());
    EXPECT_FALSE(node4->isVisible());
    EXPECT_EQ(node4->runningActionCount(), 0);
    EXPECT_EQ(node2->runningActionCount(), 1);
}

// Run under the address sanitizer as well: the destructor frees what the board owns and nothing
// else.
TEST_F(DemoBoardStateTest, TheDestructorReleasesWhatTheBoardOwns) {
    ASSERT_TRUE(parser()->Parser_map_tuto(1));
    PuzzlePlaytuto* b = makeDemoBoard();
    // A full start and build come first, so the destructor also has to deal with real pieces from
    // the loaded map and not just with the records added by hand.
    b->Start_SelectStage(1);
    b->Remake_Game();
    putBlock(b, 4, 4);
    ASSERT_FALSE(b->m_vecLightCircleFrame.empty());
    Ref<platform::Frame> frame = b->m_vecLightCircleFrame.front().get();
    // Read while the test's own Ref is already counted, so a drop of exactly one later on is the
    // board's list letting go.
    const int frameRefs = frame->referenceCount();

    int deletions = 0;
    auto* big = new CountedBigBlock(&deletions);
    big->m_pSprite = putSprite(b, "big.png");
    big->m_vecCells = {platform::Vec2(1.f, 1.f), platform::Vec2(2.f, 1.f)};
    Ref<SpriteNode> bigSprite = big->m_pSprite;
    b->m_vecBigBlock.push_back(big);
    // The board takes this record over too. Nothing below checks it directly; a record that was
    // not freed would show up as a leak under the sanitizer.
    b->m_vecArrowEffect.push_back(new ArrowEffectTuto{putSprite(b), 1, 2, 3, 4, true});
    b->m_vecMatchAble.push_back(putSprite(b));

    platform::skel::Atlas* atlas = platform::skel::loadAtlas("Spine/five_match.atlas");
    ASSERT_NE(atlas, nullptr);
    platform::skel::AttachmentLoader* loader = platform::skel::makeAttachmentLoader(atlas);
    platform::skel::SkeletonData* data = platform::skel::readJson(loader, "Spine/five_match.json");
    ASSERT_NE(data, nullptr);
    platform::skel::MixData* mix = platform::skel::makeMixData(data);
    ASSERT_NE(mix, nullptr);
    // From here on the board is responsible for all four parts, and the test frees none of them.
    b->m_FiveMatchSpine = {atlas, loader, data, mix};
    // These holds keep the two objects readable after the board is gone, so that isDisposed() can
    // show that the board released their contents and did not merely drop a reference.
    Ref<platform::skel::SkeletonData> dataHold = data;
    Ref<platform::skel::Atlas> atlasHold = atlas;

    b->removeFromParentAndCleanup(true);  // the board's last reference
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(bigSprite->parent(), nullptr);
    EXPECT_EQ(bigSprite->runningActionCount(), 0) << "no shrink started on a sprite whose board is gone";
    EXPECT_EQ(frame->referenceCount(), frameRefs - 1);
    EXPECT_TRUE(dataHold->isDisposed());
    EXPECT_TRUE(atlasHold->isDisposed());
    // Runs a few frames without the board: a schedule, listener or action that still pointed at it
    // would touch freed memory here.
    step(3);
}

}  // namespace
