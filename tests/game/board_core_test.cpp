// The board class, level codes, the area build, the start animation and the sound cues, on the
// booted game with the shipped sample levels.
#include <algorithm>
#include <functional>
#include <set>

#include "board/PuzzlePlay.h"
#include "fx/EffectSprite.h"
#include "game_fixture.h"
#include "tutorial_board_waits.h"
#include "level/CMapParser.h"
#include "platform/action.h"
#include "platform/assets.h"
#include "platform/particle.h"
#include "platform/render.h"
#include "platform/shader.h"
#include "platform/sprite.h"
#include "savedata/UserSaveData.h"
#include "tutorial/ProductionManager.h"
#include "tutorial/PuzzleTutorialManager.h"
#include "tutorial/TutorialAction.h"
#include "tutorial/TutorialManager.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

using tutorial_test::showStepFrame;

using tutorial_test::showShapedFocus;

class BoardCoreTest : public velmora::test::GameFixture {
protected:
    PuzzlePlay* board() { return game()->getPuzzlePlay(); }
    void boot() {
        ASSERT_TRUE(bootGame());
        runToTitleEnd();
        // Steps are frames at 60 a second, so this lets eight seconds of play pass. The idle hint
        // and start tests depend on the first level having come to rest here.
        step(60 * 8);  // the first launch's level 1 reaches its preview end
        // Its stage lesson, whose focus holds the idle timer, is skipped as a player may.
        PuzzleTutorialManager::GetInstance()->fnTutorialGetOutByForced();
        step(2);
    }
    // Parses level n and builds area `area` the way the start of a level does.
    void buildArea(int level, int area = 0) {
        // The build reads the parser's shared level data, so parsing comes first.
        // FirstSetting_UseBlock sets BlockKindCount, the limit for random colours, and therefore
        // goes ahead of the steps that make blocks. Running actions are not stopped here; tests
        // that need a still board call stopActions themselves.
        ASSERT_TRUE(CMapParser::_sm_SharedMapParser->Parser_map(level));
        PuzzlePlay* b = board();
        b->ClearMap();
        b->setMapSubIndex(area);
        b->FirstSetting_UseBlock();
        b->CreateMapObject_Stone();
        b->CreateMapObject_Stone_Crash();
        b->CreateMapObject_Stone_Butterfly();
        b->CreateMapBlock();
        b->CreateMapBlock_ForTop();
        b->CreateMapObject_Ice();
        b->CreateMapObject_Statue();
    }
    // The board in play on a still board with no popup, tutorial step or armed item.
    void stillInPlay() {
        UIManager::GetInstance()->CloseAllPopup();
        // Closing popups can take several frames, so the loop gives them up to 120, two seconds,
        // and leaves as soon as none is open. The ASSERT after it stops this helper if one still
        // is.
        for (int i = 0; i < 120 && UIManager::GetInstance()->IsOpenPopup(); ++i) step(1);
        ASSERT_FALSE(UIManager::GetInstance()->IsOpenPopup());
        PuzzlePlay* b = board();
        b->stopActions();
        b->setIsPlayGame(true);
        b->setMoving(false);
        b->WasMoving = false;
        b->setUseItemNumber(0);
        b->setSuffleAction(false);
        b->setBlockPDGuideLock(false);
        // The idle timer and the hint flag are reset last of all, which lets the hint tests count
        // their 2.5 s from the return of this helper.
        b->IdleTime = 0.f;
        b->HintReady = true;
    }
    // A cell without a sprite yields an empty name, so the comparison fails with a readable
    // message instead of following a null pointer.
    static std::string frameOf(const BlockType& b) { return b.Sprite ? b.Sprite->frameName() : ""; }
};

TEST_F(BoardCoreTest, CellCentresAndEntranceDelays) {
    boot();
    for (int r = 0; r < 9; ++r) {
        // Cell (4, 4) lies at the origin, columns are 76 apart and rows 75. Cell (8, 0), for
        // example, is at (304, -300).
        for (int c = 0; c < 9; ++c) EXPECT_EQ(board()->getBlockPos(c, r), platform::Vec2((c - 4) * 76.f, (r - 4) * 75.f));
    }
    // Arguments are column and row. Of these three cells the corner (8, 8) enters first, at 0.20
    // s, then the centre at 0.68 s, and (0, 5) last at 0.84 s.
    EXPECT_FLOAT_EQ(PuzzlePlay::EntranceDelay(0, 5), 0.84f);
    EXPECT_FLOAT_EQ(PuzzlePlay::EntranceDelay(8, 8), 0.20f);
    EXPECT_FLOAT_EQ(PuzzlePlay::EntranceDelay(4, 4), 0.68f);
    // The screen fit on a 1560 x 720 screen: scale 0.97, raised by 43.75 over the centre.
    EXPECT_FLOAT_EQ(board()->scaleX(), 0.97f);
}

TEST_F(BoardCoreTest, LevelCodesFillTheCellAsTheTable) {
    boot();
    PuzzlePlay* b = board();
    b->ClearMap();
    b->BlockKindCount = 6;
    // For the clearers and the bomb the last digit is one less than the colour: 53 gives colour 4,
    // 64 gives colour 5 and 70 gives colour 1. In the eighties the digit is the colour itself, so
    // 83 is a fish of colour 3, because 80 is taken by the five-match.
    const struct {
        int code;
        ENUM_BLOCK_TYPE type;
        ENUM_SPECIAL_BLOCK_TYPE special;
        int hp;
        const char* frame;
    } cases[] = {
        {83, BLOCK_COLOR_3, SPECIAL_FISH, 0, "block_rocket0000.png"},
        {53, BLOCK_COLOR_4, SPECIAL_COLUMN, 0, "block_vec_rocket0000.png"},
        {64, BLOCK_COLOR_5, SPECIAL_ROW, 0, "block_vec_rocket0003.png"},
        {70, BLOCK_COLOR_1, SPECIAL_BOMB, 0, "block_bomb0000.png"},
        {12, BLOCK_STONE, SPECIAL_NONE, 3, "tile_stone_a0002.png"},
        {152, BLOCK_BUTTERFLY_STONE, SPECIAL_NONE, 3, "tile_special_02.png"},
        {168, BLOCK_MAGIC_HAT, SPECIAL_NONE, 3, "block_special_magichat_01.png"},
        {180, BLOCK_VASE, SPECIAL_NONE, 2, "block_special_bowl.png"},
        {7, BLOCK_BALLOON, SPECIAL_NONE, 0, "block_special_balloon.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The record is blanked before each code, since the maker leaves some fields as they were.
        // The random colour codes further down keep an earlier Special, for instance.
        b->Blocks[4][4] = BlockType();
        const BlockType& cell = b->MakeBlockSprite(4, 4, c.code, b->getBatchNode(), false);
        EXPECT_EQ(cell.Type, c.type);
        EXPECT_EQ(cell.Special, c.special);
        EXPECT_EQ(cell.Hp, c.hp);
        EXPECT_EQ(frameOf(cell), c.frame);
    }
    // After the loop the cell holds the balloon, the last row of the table, so this is its resting
    // scale. The stone made next takes its place and brings its own drawing order.
    EXPECT_EQ(b->Blocks[4][4].Sprite->scaleX(), 0.5f);
    b->MakeBlockSprite(4, 4, 12, b->getBatchNode(), false);
    EXPECT_EQ(b->Blocks[4][4].Sprite->localZOrder(), 2100);
    EXPECT_EQ(b->Blocks[4][4].Sprite->parent(), b->getBatchNode());

    // Random colours stay within the colours in play; 80 is a five-match of colour 1 to 4.
    b->BlockKindCount = 3;
    for (int code : {0, 8, 9, 170, 179}) {
        // A random draw can hit the right range by luck, so each code is drawn twenty times with
        // three colours in play.
        for (int i = 0; i < 20; ++i) {
            b->Blocks[2][2] = BlockType();
            b->Blocks[2][2].Special = SPECIAL_BOMB;  // kept by a random colour
            const BlockType& cell = b->MakeBlockSprite(2, 2, code, b->getBatchNode(), false);
            EXPECT_GE(cell.Type, BLOCK_COLOR_1);
            EXPECT_LE(cell.Type, BLOCK_COLOR_3);
            EXPECT_EQ(cell.Special, SPECIAL_BOMB);
        }
    }
    // Six colours are in play again, so the limit of 4 checked below belongs to code 80 itself and
    // not to BlockKindCount.
    b->BlockKindCount = 6;
    std::set<int> fiveColours;
    // The set keeps its values sorted, which makes its first and last elements the lowest and
    // highest colour drawn. If the four colours are equally likely, sixty draws miss colour 1 with
    // a chance of 0.75 to the power 60, about 3 in 100 million.
    for (int i = 0; i < 60; ++i) fiveColours.insert(b->MakeBlockSprite(3, 3, 80, b->getBatchNode(), false).Type);
    EXPECT_EQ(*fiveColours.begin(), 1);
    EXPECT_LE(*fiveColours.rbegin(), 4);

    // Part codes leave the cell as it was.
    platform::SpriteNode* before = b->Blocks[3][3].Sprite;
    // The cell still holds the last five-match from the draws above. These codes must return that
    // same record with its sprite and its special untouched.
    for (int code : {165, 167, 172, 174}) {
        const BlockType& cell = b->MakeBlockSprite(3, 3, code, b->getBatchNode(), false);
        EXPECT_EQ(cell.Sprite, before);
        EXPECT_EQ(cell.Special, SPECIAL_FIVE_MATCH);
    }
}

TEST_F(BoardCoreTest, OutlineTableIncludingItsOwnSpellings) {
    // The hyphen here and the underscores in the other names belong to the table. Sprite frames
    // are looked up by exact name, so making the spelling uniform on one side only would break the
    // match.
    EXPECT_STREQ(PuzzlePlay::OutlineFrameFor(true, false, true, false), "2-04.png");
    EXPECT_STREQ(PuzzlePlay::OutlineFrameFor(true, true, true, true), "4_0.png");
    EXPECT_STREQ(PuzzlePlay::OutlineFrameFor(true, true, false, false), "6_01.png");
    EXPECT_STREQ(PuzzlePlay::OutlineFrameFor(false, true, true, true), "3_01.png");
    // With no flag set the function gives an empty string and not a null pointer; EXPECT_STREQ
    // treats the two as different.
    EXPECT_STREQ(PuzzlePlay::OutlineFrameFor(false, false, false, false), "");
}

TEST_F(BoardCoreTest, ColourCountAboveSixPlaysWithFive) {
    boot();
    buildArea(1);
    board()->BlockKindCount = 8;
    // The count is changed in the parsed level head, which FirstSetting_UseBlock reads. Eight
    // becomes five and is not cut back to six, although six itself is accepted. The 8 put into
    // BlockKindCount beforehand shows that the call overwrites it.
    CMapParser::_sm_SharedMapParser->getMapDataLight()->Block_Kind_Count = 8;
    board()->FirstSetting_UseBlock();
    EXPECT_EQ(board()->BlockKindCount, 5);
    CMapParser::_sm_SharedMapParser->getMapDataLight()->Block_Kind_Count = 6;
    board()->FirstSetting_UseBlock();
    EXPECT_EQ(board()->BlockKindCount, 6);
}

TEST_F(BoardCoreTest, SampleLevelsBuildTheirLayers) {
    boot();
    // Level 6: stones, boxes over box objects, web locks.
    buildArea(6);
    PuzzlePlay* b = board();
    EXPECT_GT(b->getBlockCount(BLOCK_STONE, SPECIAL_NONE), 0);
    int boxes = 0, webs = 0;
    for (auto& row : b->Blocks) {
        for (auto& cell : row) {
            if (cell.TopType == 2) {
                ++boxes;
                EXPECT_NE(cell.Sprite->childByName("BoxBottom"), nullptr);
            }
            if (cell.TopType == 1) {
                ++webs;
                ASSERT_NE(cell.Sprite->childByName("Spider"), nullptr);
                // The web is a child of a block sprite drawn at scale 0.5, so its own scale of 2
                // brings it back to full size: 2 * 0.5 = 1.
                EXPECT_EQ(cell.Sprite->childByName("Spider")->scaleX(), 2.0f);
            }
        }
    }
    EXPECT_GT(boxes, 0);
    EXPECT_GT(webs, 0);

    // Level 7: ice; level 12: statues covering their cells under hidden tiles.
    buildArea(7);
    EXPECT_GT(b->getIceBlockCount(ICE_ICE), 0);
    buildArea(12);
    // The exact number is asserted before the loop, because a loop over an empty list would pass
    // without checking anything.
    ASSERT_EQ(b->Statues.size(), 3u);
    for (const Object_Statue& s : b->Statues) {
        // A statue is placed from its first cell, moved by 38 in both directions, which is half
        // the column width of 76. It covers Width by Height cells counted from Col and Row, and
        // each of them must hold a hidden tile.
        EXPECT_EQ(s.Sprite->position(), b->getBlockPos(s.Col, s.Row) - platform::Vec2(38, 38));
        for (int r = s.Row; r < s.Row + s.Height; ++r) {
            for (int c = s.Col; c < s.Col + s.Width; ++c) EXPECT_EQ(b->IceObjects[r][c].Kind, ICE_HIDDEN_TILE);
        }
    }
    // Level 1: a full board of plain colours and one marker per weighted create point.
    buildArea(1);
    // The figure 81 is nine by nine. On this full board it shows that passing BLOCK_EMPTY does not
    // restrict the count to empty cells.
    EXPECT_EQ(b->getBlockCount(BLOCK_EMPTY, SPECIAL_NONE), 81);
    EXPECT_NE(b->DebugBoardText().find(':'), std::string::npos);
}

TEST_F(BoardCoreTest, OneAreaStartEndsAfterOnePointOneSeconds) {
    boot();
    // The first launch started level 1; run it to its preview end.
    PuzzlePlay* b = board();
    ASSERT_TRUE(CMapParser::_sm_SharedMapParser->Parser_map(1));
    const std::size_t mark = logMark();
    b->CreateAction_Start();
    // After 65 frames 1.083 s have passed and the end must not have come. Three frames more make
    // 1.133 s, just beyond the 1.1 s.
    step(65);
    EXPECT_FALSE(hasLog("[PuzzlePlay] CreateAction2_End", mark));
    step(3);
    EXPECT_TRUE(hasLog("[PuzzlePlay] CreateAction2_End", mark));
}

TEST_F(BoardCoreTest, ThreeAreaPreviewIsRemovedWhenItEnds) {
    boot();
    PuzzlePlay* b = board();
    ASSERT_TRUE(CMapParser::_sm_SharedMapParser->Parser_map(20));
    b->ClearMap();
    b->CreateAction_Start();
    EXPECT_EQ(b->getMapSubIndex(), 0);
    EXPECT_FALSE(b->StartActionNodesA.empty());
    EXPECT_FALSE(b->StartActionNodesB.empty());
    // The three parts are the wait of 1.0 s, the pan of 3.5 s for three areas and 0.5 s to the
    // end, 300 frames together, with three more to spare.
    step(int((1.0f + 3.5f + 0.5f) * 60) + 3);
    EXPECT_TRUE(b->StartActionNodesA.empty());
    EXPECT_TRUE(b->StartActionNodesB.empty());
    EXPECT_EQ(b->position(), b->StartBoardPos);
}

TEST_F(BoardCoreTest, MovesLeftAreNeverNegativeAndNoMovesOpensFailure) {
    boot();
    PuzzlePlay* b = board();
    ASSERT_TRUE(CMapParser::_sm_SharedMapParser->Parser_map(10));
    const int limit = CMapParser::_sm_SharedMapParser->getMapDataLight()->Move_Count;
    // Five moves more than the limit would make -5; the getter has to answer 0. The count set here
    // is moves used, not moves left.
    b->setUserMoveCount(limit + 5);
    EXPECT_EQ(b->getMoveCount(), 0);
    b->setUserMoveCount(1);
    EXPECT_EQ(b->getMoveCount(), limit - 1);

    b->setMapSubIndex(0);
    // The whole limit is used up before the change of area. Remake_Game still builds area 1 and
    // returns to play, and the end check that follows then counts one more failure.
    b->setUserMoveCount(limit);
    const int fails = b->getUserFailCount();
    b->Remake_Game();
    EXPECT_EQ(b->getMapSubIndex(), 1);
    EXPECT_TRUE(b->getIsPlayGame());
    EXPECT_EQ(b->getUserFailCount(), fails + 1);
    EXPECT_TRUE(hasLog("PlayPuzzle::is_EndGame_Check 7"));
}

TEST_F(BoardCoreTest, StartRefusesLevelsThatCannotBeReadAndIgnoresZero) {
    boot();
    PuzzlePlay* b = board();
    // The number of map clears serves as the witness. If it does not move, neither call has
    // touched the board. Level 0 is dropped without the log line that an unreadable level gets.
    const int clears = b->getClearMapCount();
    b->Start_SelectStage(0);
    b->Start_SelectStage(999);
    EXPECT_EQ(b->getClearMapCount(), clears);
    EXPECT_TRUE(hasLog("[PuzzlePlay] Start_SelectStage: level 999 could not be read; staying home"));
}

TEST_F(BoardCoreTest, MissionColourNeverLoopsWhenEveryColourIsAMission) {
    boot();
    PuzzlePlay* b = board();
    ASSERT_TRUE(CMapParser::_sm_SharedMapParser->Parser_map(1));
    MapDataLight* head = CMapParser::_sm_SharedMapParser->getMapDataLight();
    head->Block_Kind_Count = 2;
    b->BlockKindCount = 2;  // the draw uses the colours of the area in play
    // Both colours in play are mission targets here. A draw that repeated until it met a colour
    // outside the missions would never return; the expected answer is index 0.
    head->Target_Type = {1, 2, 0};
    head->Target_Count = {5, 5, 0};
    // Remake_Game moves on by one area, so starting from -1 makes it build area 0.
    b->setMapSubIndex(-1);
    b->Remake_Game();  // area 0 again, with the mission colour drawn
    EXPECT_EQ(b->getSelectMissionIndex(), 0);
    head->Target_Type = {1, 0, 0};
    // Ten rounds are run so that a draw giving changing results would be noticed. With colour 1 as
    // the one target the index has to be 1 each time.
    for (int i = 0; i < 10; ++i) {
        b->setMapSubIndex(-1);
        b->Remake_Game();
        EXPECT_EQ(b->getSelectMissionIndex(), 1);
    }
}

TEST_F(BoardCoreTest, SoundCuesAndCombo) {
    boot();
    PuzzlePlay* b = board();
    EXPECT_STREQ(PuzzlePlay::SoundNameAtIndex(12), "Explosion");
    EXPECT_STREQ(PuzzlePlay::SoundNameAtIndex(22), PuzzlePlay::SoundNameAtIndex(37));
    // Silent cues give an empty name, whether the number lies in a gap such as 16 or outside the
    // table such as 54 and -3. Callers do not get a null pointer.
    for (int silent : {16, 0, 54, -3}) EXPECT_STREQ(PuzzlePlay::SoundNameAtIndex(silent), "");
    b->ComboCount = 0;
    // Fifteen combo cues follow each other, but the counter stops at 12. The silent cue after them
    // must leave it there.
    for (int i = 0; i < 15; ++i) b->fnSoundControllAtIndex(3);
    EXPECT_EQ(b->ComboCount, 12);
    b->fnSoundControllAtIndex(16);
    EXPECT_EQ(b->ComboCount, 12);
}

TEST_F(BoardCoreTest, RandomNumberIsAPermutationAndIsActionsByConditions) {
    boot();
    PuzzlePlay* b = board();
    std::vector<int> perm = b->fnRandomNumber(0, 8);
    // Sorting removes the random order, so equality proves that each number from 0 to 8 occurs
    // exactly once. Both ends of the range are included, as the call with 3 and 3 shows.
    std::sort(perm.begin(), perm.end());
    EXPECT_EQ(perm, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(b->fnRandomNumber(3, 3), std::vector<int>{3});

    b->ClearMap();
    b->stopActions();
    EXPECT_FALSE(b->Is_Actions());
    // Each reason for Is_Actions is set up alone and taken away again: a locked cell, a missile in
    // flight, then a tagged area change. Leaving one in place would hide a failure of the next.
    b->BlockMoveLock[3][5] = true;
    EXPECT_TRUE(b->Is_Actions());
    b->BlockMoveLock[3][5] = false;
    // The list holds plain pointers and ClearMap deletes what they point to. The missile must
    // therefore come from new and must not be deleted here as well.
    b->Missiles.push_back(new tagMISSILEINFO());
    EXPECT_TRUE(b->Is_Actions());
    b->ClearMap();  // frees the missile
    EXPECT_FALSE(b->Is_Actions());
    platform::Action* change = platform::act::wait(1.f);
    change->setTag(PuzzlePlay::kTagAreaChange);
    b->run(change);
    EXPECT_TRUE(b->Is_Actions());
}

TEST_F(BoardCoreTest, PreviewPanTimingForTwoAndFourAreas) {
    const struct {
        int areas;
        float pan;
    } cases[] = {{2, 2.0f}, {4, 4.0f}};
    boot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.areas);
        PuzzlePlay* b = board();
        ASSERT_TRUE(CMapParser::_sm_SharedMapParser->Parser_map(20));
        // Level 20 has three areas; a fourth is missing (null) and builds nothing.
        CMapParser::_sm_SharedMapParser->getMapDataLight()->Area_Total = c.areas;
        b->ClearMap();
        b->stopActions();
        const std::size_t mark = logMark();
        b->CreateAction_Start();
        const float startX = b->position().x;
        // The preview begins with the board to the left of its place and the pan carries it to the
        // right, back to StartBoardPos.
        EXPECT_LT(startX, b->StartBoardPos.x);
        step(55);  // the wait of 1.0 s before the pan
        EXPECT_FLOAT_EQ(b->position().x, startX);
        // This lands in the middle of the pan. For two areas it is frame (1.0 + 1.0) * 60 = 120,
        // of which 55 have already run, so 65 are stepped. The board must then be strictly between
        // its two end positions.
        step(int((1.0f + c.pan * 0.5f) * 60) - 55);
        EXPECT_GT(b->position().x, startX);
        EXPECT_LT(b->position().x, b->StartBoardPos.x);
        step(int(c.pan * 0.5f * 60) + 2);
        EXPECT_EQ(b->position(), b->StartBoardPos);
        EXPECT_FALSE(hasLog("[PuzzlePlay] CreateAction2_End", mark));
        // The pan is over, but the end is reported 0.5 s later. With the two spare frames from
        // before, 30 frames are enough to get past it.
        step(30);
        EXPECT_TRUE(hasLog("[PuzzlePlay] CreateAction2_End", mark));
        EXPECT_TRUE(b->StartActionNodesA.empty());
        EXPECT_EQ(b->getMapSubIndex(), 0);
    }
}

TEST_F(BoardCoreTest, VanishEndsAtTheLastCellAndTheAreaChangeHoldsTheTurn) {
    boot();
    PuzzlePlay* b = board();
    ASSERT_TRUE(CMapParser::_sm_SharedMapParser->Parser_map(20));
    buildArea(20);
    b->stopActions();
    ASSERT_NE(b->Blocks[8][8].Sprite, nullptr);
    platform::SpriteNode* last = b->Blocks[8][8].Sprite;
    platform::SpriteNode* first = b->Blocks[0][0].Sprite;
    ASSERT_NE(first, nullptr);
    const float length = b->SubMap_ChangeAction();
    // Cells vanish along diagonals, 0.07 s for each step of column plus row. The last cell is 8 +
    // 8 = 16 steps away, so it waits 1.12 s, and its own shrinking takes 0.5 s: 1.62 s in total.
    EXPECT_NEAR(length, 16 * 0.07f + 0.5f, 1e-5f);
    for (platform::SpriteNode* tile : b->TileSprites) EXPECT_FALSE(tile->isVisible());
    // The end of a turn builds the next area after the vanish and 0.1 s more (tag 777).
    platform::Action* change = platform::act::sequence(
        {platform::act::wait(length + 0.1f), platform::act::call([b] { b->Remake_Game(); })});
    change->setTag(PuzzlePlay::kTagAreaChange);
    b->run(change);
    // This makes 66 frames, or 1.1 s, just under the wait of the last cell. The first cell waits
    // for nothing and has finished at 0.5 s.
    step(int(1.12f * 60) - 1);
    EXPECT_GT(last->scaleX(), 0.f);  // (8, 8) waits 1.12 s
    EXPECT_EQ(first->scaleX(), 0.f);
    EXPECT_TRUE(b->Is_Actions());
    // By now 99 frames have run, 1.65 s. That lies between the end of the vanish at 1.62 s and the
    // rebuild at 1.72 s, the short span in which the old sprites can still be read. After the
    // rebuild these pointers must not be used.
    step(int(0.5f * 60) + 3);
    EXPECT_EQ(last->scaleX(), 0.f);
    EXPECT_EQ(last->opacity(), 0);
    EXPECT_EQ(b->getMapSubIndex(), 0);
    step(int(0.1f * 60) + 1);
    EXPECT_EQ(b->getMapSubIndex(), 1);
    EXPECT_TRUE(b->getIsPlayGame());
    EXPECT_EQ(b->actionByTag(PuzzlePlay::kTagAreaChange), nullptr);
}

TEST_F(BoardCoreTest, IdleHintShowsHidesAndShowsAgain) {
    boot();
    PuzzlePlay* b = board();
    stillInPlay();
    const std::size_t mark = logMark();
    const std::string show = "[PuzzlePlay] fnSearchBlockConvex";
    // The checks stand on either side of 2.5 s, which is frame 150: 148 frames is too early, and
    // five more make 153.
    step(148);
    EXPECT_EQ(countLog(show, mark), 0);
    step(5);  // 2.5 s without input
    EXPECT_EQ(countLog(show, mark), 1);
    EXPECT_FALSE(b->HintReady);
    // The hint came up near frame 150 and stays for 216 frames, so it goes near frame 366. This
    // step reaches 364, and the eight frames after it reach 372.
    step(int(3.6f * 60) - 5);
    EXPECT_FALSE(b->HintReady);
    step(8);  // shown for 3.6 s
    EXPECT_TRUE(b->HintReady);
    // The timer starts afresh when the hint has gone, so the second one is due near 366 + 150 =
    // 516. This step stops at 514, before the last eight frames bring it up.
    step(int(2.5f * 60) - 8);
    EXPECT_EQ(countLog(show, mark), 1);
    step(8);
    EXPECT_EQ(countLog(show, mark), 2);
    // Moving resets the timer.
    b->setMoving(true);
    step(1);
    EXPECT_EQ(b->IdleTime, 0.f);
    EXPECT_TRUE(b->HintReady);
}

TEST_F(BoardCoreTest, IdleHintWaitsOrNeverShowsUnderItsConditions) {
    boot();
    const struct {
        const char* name;
        // The function is called with true to bring the condition about and with false to lift it.
        // Each case has to undo itself fully, since the cases share one booted game.
        std::function<void(PuzzlePlay*, bool)> set;
        bool keepsTime;  // the timer keeps its value rather than restarting
    } cases[] = {
        // A popup that stays open until it is closed (the mission introduction closes itself).
        {"popup", [](PuzzlePlay*, bool on) {
             if (on) UIManager::GetInstance()->OpenPopup(POPUP_EXIT_GAME);
             else UIManager::GetInstance()->CloseAllPopup();
         }, true},
        {"tutorial step", [](PuzzlePlay*, bool on) { showStepFrame(on); }, true},
        {"focus production", [](PuzzlePlay*, bool on) { showShapedFocus(on); }, true},
        {"armed item", [](PuzzlePlay* b, bool on) { b->setUseItemNumber(on ? 2 : 0); }, false},
        {"shuffle", [](PuzzlePlay* b, bool on) { b->setSuffleAction(on); }, false},
        {"guide lock", [](PuzzlePlay* b, bool on) { b->setBlockPDGuideLock(on); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stillInPlay();
        PuzzlePlay* b = board();
        step(60);  // 1 s of idle time before the condition
        const float before = b->IdleTime;
        EXPECT_GT(before, 0.9f);
        const std::size_t mark = logMark();
        c.set(b, true);
        // Eight seconds is more than three times the wait of 2.5 s, so a condition that merely
        // delayed the hint would be caught as well.
        step(60 * 8);
        EXPECT_EQ(countLog("[PuzzlePlay] fnSearchBlockConvex", mark), 0);
        // Two kinds of blocking exist. Popups and tutorials freeze the timer at its value of about
        // one second, while an armed item, a shuffle or the guide lock set it back to zero and
        // hold it there.
        EXPECT_FLOAT_EQ(b->IdleTime, c.keepsTime ? before : 0.f);
        c.set(b, false);
        step(10);  // a closing popup holds the timer for a few frames more
        EXPECT_GT(b->IdleTime, c.keepsTime ? before : 0.f);
    }
}

TEST_F(BoardCoreTest, StartOfPlayRunsTheFirstDueTutorial) {
    boot();
    DataInfo* open = UserSaveData::GetInstance()->GetDataInfo(UserSaveData::OPEN_INFO);
    ASSERT_NE(open, nullptr);
    EventManager* events = EventManager::GetInstance();
    const std::vector<int> items = {DataInfo::OPEN_TUTO_INGAME_ITEM_1, DataInfo::OPEN_TUTO_INGAME_ITEM_2,
                                    DataInfo::OPEN_TUTO_INGAME_ITEM_3, DataInfo::OPEN_TUTO_INGAME_ITEM_4};
    const struct {
        const char* name;
        // The number of cleared levels and the level about to be played are set separately,
        // because the item lessons and the gauge lesson do not depend on the same one: with 20
        // cleared, level 16 starts the gauge lesson and level 17 starts none.
        int cleared;
        int level;
        std::vector<int> finished;  // the item lessons already done
        int tutorial;               // -1: none, the stage tutorial is loaded instead
    } cases[] = {
        {"no item open", 0, 5, {}, -1},
        {"first item open", 7, 8, {}, DataInfo::OPEN_TUTO_INGAME_ITEM_1},
        {"second item open", 9, 10, {DataInfo::OPEN_TUTO_INGAME_ITEM_1}, DataInfo::OPEN_TUTO_INGAME_ITEM_2},
        {"24 and 26 pending, 24 first", 20, 21,
         {DataInfo::OPEN_TUTO_INGAME_ITEM_1, DataInfo::OPEN_TUTO_INGAME_ITEM_3}, DataInfo::OPEN_TUTO_INGAME_ITEM_2},
        {"gauge level", 20, 16, items, DataInfo::OPEN_TUTO_GAUGE},
        {"items done off the gauge level", 20, 17, items, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events->PopAllEvent();
        UserSaveData::GetInstance()->setGameClearCount(c.cleared);
        for (int item : items) {
            open->SetFinishEventInfo(static_cast<DataInfo::eOpenInfo>(item),
                                     std::find(c.finished.begin(), c.finished.end(), item) != c.finished.end());
        }
        // The states are noted before the call so that lessons which did not start can be compared
        // with their own earlier value.
        std::vector<int> stateBefore;
        for (int item : items) stateBefore.push_back(open->CheckEventInfo(static_cast<DataInfo::eOpenInfo>(item)));
        PuzzlePlay* b = board();
        b->stopActions();
        b->setMapIndex(c.level);
        // Play is off, the butler flag is on and both touch locks are set before the call. Each of
        // them is the opposite of a result checked below, so a call that did nothing would fail.
        b->setIsPlayGame(false);
        b->setButlerApply(true);
        game()->setTouchDisable(TOUCH_DISABLE_FIRST, true);
        game()->setTouchDisable(TOUCH_DISABLE_SECOND, true);
        const std::size_t mark = logMark();
        b->PlayTutorial_at_MapIndex();
        EXPECT_TRUE(b->getIsPlayGame());
        EXPECT_FALSE(b->getButlerApply());
        // Only the started item lesson is recorded as finished; the others keep their state.
        for (std::size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(items[i]);
            const int state = open->CheckEventInfo(static_cast<DataInfo::eOpenInfo>(items[i]));
            EXPECT_EQ(state, items[i] == c.tutorial ? 2 : stateBefore[i]);
        }
        if (c.tutorial >= 0) {
            // The started lesson holds the queue with its one hold event.
            ASSERT_EQ(events->GetEventCount(), 1u);
            EXPECT_TRUE(events->GetTopEvent().bHold);
            // A started lesson leaves both touch locks in place. Without a lesson they are both
            // lifted, as the other branch checks.
            EXPECT_TRUE(game()->m_bTouchDisable[0] && game()->m_bTouchDisable[1]);
            EXPECT_TRUE(logStartingWith("[PuzzleTutorialManager] fnTutorialDataSetting", mark).empty());
        } else {
            EXPECT_EQ(events->GetEventCount(), 0u);
            EXPECT_FALSE(game()->m_bTouchDisable[0] || game()->m_bTouchDisable[1]);
            // The stage about to be played is loaded, its finished flag cleared, and its first
            // step shows 0.5 s later on the still board (a stage without rows shows nothing).
            PuzzleTutorialManager* stage = PuzzleTutorialManager::GetInstance();
            const DataInfo::tagTUTORIALDATA* rows =
                UserSaveData::GetInstance()->fnGetTutorialDataAtStage(c.cleared + 1);
            EXPECT_EQ(stage->getTutorialData(), rows);
            EXPECT_EQ(stage->getStep(), 0);
            EXPECT_FALSE(stage->getisTutorialFinish());
            // At 27 frames 0.45 s have passed and the step must still be 0. Five more make 0.53 s,
            // beyond the 0.5 s delay.
            step(27);
            EXPECT_EQ(stage->getStep(), 0);
            step(5);
            EXPECT_EQ(stage->getStep(), rows ? 1 : 0);
        }
    }
    events->PopAllEvent();
    // Level 30 opens popup 35 as well.
    UserSaveData::GetInstance()->setGameClearCount(0);
    board()->setMapIndex(30);
    const auto before = UIManager::GetInstance()->getOpenRequests().size();
    board()->PlayTutorial_at_MapIndex();
    const auto& requests = UIManager::GetInstance()->getOpenRequests();
    ASSERT_GT(requests.size(), before);
    // The list of requests also holds earlier entries, so the search begins at the size noted
    // before the call. A popup 35 that was asked for earlier would not count.
    EXPECT_NE(std::find(requests.begin() + std::ptrdiff_t(before), requests.end(), ePOPUPTYPE(35)), requests.end());
}

TEST_F(BoardCoreTest, CueTablePlaysItsNamesAndCombosCountToThirteen) {
    boot();
    PuzzlePlay* b = board();
    const struct {
        int index;
        const char* name;
    } table[] = {{1, "Block_swipe"}, {2, "Block_drop"}, {4, "No_Match"}, {15, "Shuffle"}, {17, "Item_Hammer"},
                 {22, "Booster_Set"}, {29, "Perfact"}, {37, "Booster_Set"}, {53, "Crystal_Remove"}};
    for (const auto& t : table) {
        SCOPED_TRACE(t.index);
        EXPECT_STREQ(PuzzlePlay::SoundNameAtIndex(t.index), t.name);
        const std::string path = std::string("sound/") + t.name + ".ogg";
        const std::size_t before = soundPlays(path).size();
        step(12);  // past the replay interval of the previous cue
        b->fnSoundControllAtIndex(t.index);
        EXPECT_EQ(soundPlays(path).size(), before + 1);
    }
    // Silent cues play nothing at all.
    step(12);
    // The total over all sounds is compared, so a silent cue that played some other file would be
    // noticed too.
    const std::size_t all = harness().sounds().size();
    for (int silent : {16, 0, 54, -1, 1000}) b->fnSoundControllAtIndex(silent);
    EXPECT_EQ(harness().sounds().size(), all);
    // Fifteen combo cues: 1 to 12, then 13 three times.
    b->ComboCount = 0;
    for (int i = 1; i <= 15; ++i) {
        step(12);
        // The cue plays the number one above the counter and the counter then rises as far as 12.
        // Cue 12 plays Combo_12 and leaves 12; cues 13, 14 and 15 each play Combo_13 and leave it
        // at 12.
        const std::string path = "sound/Combo_" + std::to_string(std::min(i, 13)) + ".ogg";
        const std::size_t before = soundPlays(path).size();
        b->fnSoundControllAtIndex(3);
        EXPECT_EQ(soundPlays(path).size(), before + 1) << i;
    }
    EXPECT_EQ(b->ComboCount, 12);
}

TEST_F(BoardCoreTest, IsActionsWaitsForAPendingFall) {
    boot();
    PuzzlePlay* b = board();
    b->ClearMap();
    b->stopActions();
    EXPECT_FALSE(b->Is_Actions());
    platform::Action* fall = platform::act::wait(0.15f);
    fall->setTag(PuzzlePlay::kTagFall);
    b->run(fall);
    EXPECT_TRUE(b->Is_Actions());
    // The wait of 0.15 s lasts nine frames, so twelve are enough for the action to finish and drop
    // out.
    step(12);
    EXPECT_FALSE(b->Is_Actions());
}

}  // namespace

namespace {

TEST_F(BoardCoreTest, TouchEffectOnColourCellsOnly) {
    boot();
    PuzzlePlay* b = board();
    buildArea(1);
    b->stopActions();
    // The rings are collected anew on each call, because a ring removes itself when its animation
    // ends. The drawing order of 30 is part of the match, so a sprite with the same frame on
    // another layer is not mistaken for one.
    auto rings = [b] {
        std::vector<platform::SpriteNode*> out;
        for (platform::Node* child : b->children()) {
            auto* sprite = dynamic_cast<platform::SpriteNode*>(child);
            if (sprite && sprite->frameName() == "eff_move_circle0001.png" && child->localZOrder() == 30) {
                out.push_back(sprite);
            }
        }
        return out;
    };
    const std::size_t before = rings().size();
    b->Blocks[4][4].Type = BLOCK_STONE;
    b->Make_Effect_Blocks(4, 4);
    // Column 9 lies outside the board, whose columns run from 0 to 8. It must be turned away
    // without reading past the array, just as the stone before it gives no ring.
    b->Make_Effect_Blocks(9, 0);
    EXPECT_EQ(rings().size(), before);
    b->Blocks[4][4].Type = BLOCK_COLOR_2;
    b->Make_Effect_Blocks(4, 4);
    const auto made = rings();
    ASSERT_EQ(made.size(), before + 1);
    platform::SpriteNode* ring = made.back();
    EXPECT_EQ(ring->position(), b->getBlockPos(4, 4));
    // This pair of factors brightens without going over full white: source * (1 - destination) +
    // destination. Two halves give 0.5 * 0.5 + 0.5 = 0.75, where plain adding would already reach
    // 1.
    EXPECT_EQ(ring->blend().src, platform::blend::kOneMinusDstColor);
    EXPECT_EQ(ring->blend().dst, platform::blend::kOne);
    // Eleven frames of 0.02 s last 0.22 s. The step comes to 17 frames, about 0.28 s, after which
    // the ring must have removed itself.
    step(int(0.22f * 60) + 4);  // eleven frames at 0.02 s
    EXPECT_EQ(rings().size(), before);
}

TEST_F(BoardCoreTest, ColourAndSpecialBlocksSampleLinearAndClampOthersKeepDefaults) {
    boot();
    PuzzlePlay* b = board();
    b->ClearMap();
    struct Row {
        int code;
        bool linearClamp;
    };
    // Code 0 is the random colour and 50 to 86 are the special codes; code 1 (colour 1) is neither.
    const Row rows[] = {{0, true}, {50, true}, {86, true}, {1, false}};
    for (const Row& row : rows) {
        b->Blocks[4][4] = BlockType();
        BlockType& cell = b->MakeBlockSprite(4, 4, row.code, b->getBatchNode(), false);
        ASSERT_NE(cell.Sprite, nullptr) << row.code;
        EXPECT_EQ(cell.Sprite->hasTexParameters(), row.linearClamp) << row.code;
        // A sprite that keeps the defaults has no parameters of its own to read, so the checks
        // below are for the other codes.
        if (!row.linearClamp) continue;
        const platform::TexParams& p = cell.Sprite->texParameters();
        EXPECT_EQ(p.minFilter, platform::texparam::kLinear) << row.code;
        EXPECT_EQ(p.magFilter, platform::texparam::kLinear) << row.code;
        EXPECT_EQ(p.wrapS, platform::texparam::kClampToEdge) << row.code;
        EXPECT_EQ(p.wrapT, platform::texparam::kClampToEdge) << row.code;
    }
}

TEST_F(BoardCoreTest, EmptyHooksAndSkipTutorial) {
    boot();
    PuzzlePlay* b = board();
    // The text form of the whole board is taken as a snapshot. If one of the hooks called below
    // changed a block, the comparison at the end would show it.
    const std::string before = b->DebugBoardText();
    b->setting_tutorial();
    b->setting_Color();
    b->setting_tuto_block_bright();
    b->setting_tuto_block_bright_Off();
    b->fnFirstStartSpineEffectLoading();
    b->onKeyPressed(4, nullptr);
    b->onKeyReleased(4, nullptr);
    EXPECT_TRUE(b->Skip_tutorial());
    EXPECT_EQ(b->DebugBoardText(), before);
}

TEST_F(BoardCoreTest, CheatMakeBlockOnlyOnPlainBlocksAndNeverHangs) {
    boot();
    PuzzlePlay* b = board();
    buildArea(1);
    b->stopActions();
    struct Row {
        ENUM_BLOCK_TYPE type;
        ENUM_SPECIAL_BLOCK_TYPE special;
        bool plain;
    };
    const Row rows[] = {
        {BLOCK_COLOR_1, SPECIAL_NONE, true},  {BLOCK_BALLOON, SPECIAL_NONE, true},
        {BLOCK_COLOR_3, SPECIAL_BOMB, false}, {BLOCK_STONE, SPECIAL_NONE, false},
        {BLOCK_EMPTY, SPECIAL_NONE, false},
    };
    for (const Row& row : rows) {
        // The array takes row 2 and then column 3, while the two methods take column 3 and then
        // row 2. The log line names the cell as "3 2", column first.
        b->Blocks[2][3].Type = row.type;
        b->Blocks[2][3].Special = row.special;
        EXPECT_EQ(b->isPlainBlockCell(3, 2), row.plain) << row.type << " " << row.special;
        const std::size_t mark = logMark();
        b->Cheat_Make_Block(1, 3, 2);
        EXPECT_EQ(hasLog("[PuzzlePlay] Cheat_Make_Block: cell 3 2 holds no plain block", mark), !row.plain)
            << row.type;
    }
    EXPECT_FALSE(b->isPlainBlockCell(-1, 0));
    EXPECT_FALSE(b->isPlainBlockCell(0, 9));
    b->Cheat_Make_Block(1, 9, 9);  // outside the board: logged, nothing else

    // A board without any plain block: the random form returns at once.
    for (auto& line : b->Blocks) {
        // Just the type is changed and the sprites stay. That is enough, because the search for a
        // plain block goes by the record, and a stone is not plain.
        for (BlockType& cell : line) cell.Type = BLOCK_STONE;
    }
    std::size_t mark = logMark();
    b->Cheat_Make_Block();
    EXPECT_TRUE(hasLog("[PuzzlePlay] Cheat_Make_Block: no plain block on the board", mark));
    // One plain block: the draw finds exactly that cell.
    b->Blocks[7][1].Type = BLOCK_COLOR_4;
    mark = logMark();
    b->Cheat_Make_Block();
    EXPECT_FALSE(hasLog("[PuzzlePlay] Cheat_Make_Block: no plain block on the board", mark));
    bool onThatCell = false;
    for (const std::string& line : logSince(mark)) {
        onThatCell = onThatCell || line.find("no special-block maker for kind") != std::string::npos;
        if (line.find("no special-block maker for kind") != std::string::npos) {
            EXPECT_NE(line.find(" at 1 7"), std::string::npos) << line;
        }
    }
    // The check inside the loop runs for matching lines alone. Without this flag the test would
    // also pass if no such line had been written.
    EXPECT_TRUE(onThatCell);
}

TEST_F(BoardCoreTest, RemakeGameResetRestartsTheStartWithFreshCounters) {
    boot();
    PuzzlePlay* b = board();
    stillInPlay();
    b->setScore(900);
    b->setUserMoveCount(7);
    b->setMatch3ClearCheck(true);
    b->GuideLineOn = true;
    b->BreakBlockCount[2] = 5;
    // Earlier starts have sent the same log, so the test notes how many there were and expects
    // exactly one more from the reset.
    const std::size_t joinsBefore = javaCalls("FirebaseAnalyticsSendLog").size();
    b->Remake_Game_Reset();
    EXPECT_EQ(b->getScore(), 0);
    EXPECT_EQ(b->getUserMoveCount(), 0);
    EXPECT_FALSE(b->getMatch3ClearCheck());
    EXPECT_FALSE(b->GuideLineOn);
    EXPECT_EQ(b->BreakBlockCount[2], 0);
    const auto sent = javaCalls("FirebaseAnalyticsSendLog");
    ASSERT_EQ(sent.size(), joinsBefore + 1);
    ASSERT_FALSE(sent.back().args.empty());
    EXPECT_EQ(sent.back().args[0], "Join_stage1");
    // Searching backwards with the limit 0 tries just the first position, which makes this a test
    // for "starts with". The argument must begin with the map index and an underscore.
    EXPECT_EQ(sent.back().args[2].rfind(std::to_string(b->getMapIndex()) + "_", 0), 0u);
    // The start animation runs again on the kept board and ends as a normal start does.
    step(60 * 8);
    EXPECT_TRUE(b->getIsPlayGame());
}

TEST_F(BoardCoreTest, EffectSpriteDrawsNegativePassesFirstThenItselfThenTheRest) {
    boot();
    EXPECT_EQ(EffectSprite::create(""), nullptr);
    EffectSprite* sprite = EffectSprite::create("block_basic0001.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_STREQ(sprite->typeName(), "EffectSprite");
    auto makeEffect = [](const char* name) {
        // The program's name comes back as the state in each recorded draw command, which is how
        // the order of the passes can be read below.
        platform::ShaderProgramStub* program =
            platform::create<platform::ShaderProgramStub>(name, "vertex", "fragment", false);
        Effect* effect = platform::create<Effect>();
        if (program && effect) effect->setProgramState(platform::ShaderState::getOrCreate(program));
        return effect;
    };
    Effect* late = makeEffect("late");
    Effect* early = makeEffect("early");
    Effect* earlier = makeEffect("earlier");
    Effect* own = makeEffect("own");
    Effect* none = platform::create<Effect>();  // no program state: its pass is skipped
    ASSERT_TRUE(late && early && earlier && own && none);
    // The effects are added out of order on purpose for the check below: 3, -1, 0 and -5. The null
    // effect is not counted, while the one without a program is, which gives four effects but
    // fewer drawn passes.
    sprite->addEffect(late, 3);
    sprite->addEffect(early, -1);
    sprite->addEffect(none, 0);
    sprite->addEffect(earlier, -5);
    sprite->addEffect(nullptr, 1);
    EXPECT_EQ(sprite->effectCount(), 4u);
    ASSERT_TRUE(sprite->setDefaultEffect(own));
    EXPECT_EQ(sprite->getDefaultEffect(), own);
    EXPECT_EQ(sprite->shaderState(), own->getProgramState());

    platform::RenderRecorder recorder;
    sprite->draw(recorder);
    std::vector<std::string> states;
    for (const platform::RenderCommand& c : recorder.commands()) {
        states.push_back(c.state);
        EXPECT_EQ(c.texture, sprite->textureKey());
    }
    // Passes with a negative order come first, from the lowest up: -5, then -1. The sprite follows
    // with its default effect, and then the pass with order 3.
    EXPECT_EQ(states, (std::vector<std::string>{"earlier", "early", "own", "late"}));
    // The sprite holds its effects after the release pool has drained.
    sprite->retain();
    step(2);
    EXPECT_EQ(late->referenceCount(), 1);
    sprite->release();
}

TEST_F(BoardCoreTest, RocketParticleMapsComeFromTheFileOrAreSynthesized) {
    velmora::test::GameBootOptions options;
    // One particle file is supplied with three keys of its own, and the second is absent. A single
    // boot thus shows both ways of filling a map: read from the file, or made up of the two
    // default values.
    options.assetOverrides["Particles/roket_effect.plist"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>duration</key><real>-1</real><key>particleLifespan</key><real>0.25</real>"
        "<key>maxParticles</key><integer>40</integer></dict></plist>\n";
    ASSERT_TRUE(bootGame(options));
    runToTitleEnd();
    PuzzlePlay* b = board();
    const platform::ValueMap& shipped = b->RocketEffectParticle;
    ASSERT_EQ(shipped.count("maxParticles"), 1u);
    EXPECT_EQ(shipped.at("maxParticles").asInt(), 40);
    EXPECT_FLOAT_EQ(shipped.at("duration").asFloat(), -1.f);
    const platform::ValueMap& synthesized = b->RocketEffectParticle2;
    ASSERT_EQ(synthesized.size(), 2u);
    EXPECT_FLOAT_EQ(synthesized.at("duration").asFloat(), platform::ParticleNode::kDefaultDuration);
    EXPECT_FLOAT_EQ(synthesized.at("particleLifespan").asFloat(), platform::ParticleNode::kDefaultLife);

    struct Row {
        const char* file;
        std::size_t size;
    };
    // The deny list is global to the assets and outlives the test, so it is emptied again at the
    // end.
    platform::assets::setDenyList({"Particles/denied.plist"});
    // An absent file and a denied one are treated differently: the absent one gets the two made-up
    // defaults, while the denied one gives an empty map.
    const Row rows[] = {{"Particles/roket_effect.plist", 3u}, {"Particles/absent.plist", 2u},
                        {"Particles/denied.plist", 0u}, {"", 0u}};
    for (const Row& row : rows) EXPECT_EQ(PuzzlePlay::LoadParticleMap(row.file).size(), row.size) << row.file;
    platform::assets::setDenyList({});
}

}  // namespace

namespace {

TEST_F(BoardCoreTest, SetUpStartsBothPerFrameTicksAndAKeyListener) {
    boot();
    PuzzlePlay* b = board();
    EXPECT_TRUE(b->isUpdateScheduled());
    EXPECT_TRUE(b->isScheduled("tick_for_moving"));
    EXPECT_TRUE(b->isScheduled("tick_for_Fish_Missile"));
    bool boardHearsKeys = false;
    // The listeners belong to the whole runtime and other nodes may have their own, so the test
    // looks for one attached to the board rather than counting them.
    for (platform::EventListener* l :
         platform::Runtime::instance().input().orderedListeners(platform::ListenerType::Keyboard)) {
        if (l->node() == b) boardHearsKeys = true;
    }
    EXPECT_TRUE(boardHearsKeys);
}

}  // namespace
