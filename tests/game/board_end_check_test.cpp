// The end-of-game check for every mission kind, the touch on a board whose missions are met, the
// win that waits for the HUD's check marks, and the outcome each turn end names.
#include <functional>
#include <string>
#include <vector>

#include "board_still_fixture.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/input.h"

namespace {

namespace act = platform::act;

// Keeps the missions under the test's control: progress is zeroed before each test, and big blocks
// added by a test are tracked in ownBigBlocks so that the fixture, not the board, destroys them.
class BoardEndCheckTest : public velmora::test::StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        clearMissionProgress();
    }
    void TearDown() override {
        // Goes first, because it reaches into the board's list, and the base fixture would
        // otherwise tear down with these records still in it.
        dropOwnBigBlocks();
        StillBoardTest::TearDown();
    }

    // Every mission counter and twin at 0, no statue, no bush.
    void clearMissionProgress() {
        PuzzlePlay* b = board();
        // Index i holds block type i + 1, so mission kind 2 is read from BreakBlockCount[1] and
        // type 7 from index 6.
        for (int i = 0; i < PuzzlePlay::kBreakBlockKinds; ++i) b->BreakBlockCount[i] = b->BreakBlockCount_After[i] = 0;
        // One list of pointers lets a single loop zero them all. The table tests reuse one board,
        // so a counter left out here would carry its value from one case into the next.
        for (int* counter :
             {&b->BreakDropObject_1, &b->BreakDropObject_2, &b->BreakDropObject_3, &b->BreakDropObject_1After,
              &b->BreakDropObject_2After, &b->BreakDropObject_3After, &b->BreakSpecialLineHeight,
              &b->BreakSpecialLineWidth, &b->BreakSpecialBoom, &b->BreakSpecialFiveCrash, &b->BreakSpecialFish,
              &b->BreakPetSnackCount, &b->BreakPetSnackCount_After, &b->BreakMailBoxCount,
              &b->BreakMailBoxCount_After, &b->BreakSpecialPigCount, &b->BreakCabinetCount, &b->BreakDynamiteCount,
              &b->BreakVaseCount, &b->BreakVaseCount_After, &b->BreakCoinCount, &b->BreakCoinCount_After,
              &b->BreakBoxObject_1, &b->BreakBoxObject_1After, &b->BreakButterFly, &b->BreakButterFly_After}) {
            *counter = 0;
        }
        b->Statues.clear();
        b->setIsExistBush(false);
    }
    // A standing (or worn-out) big block of that type, owned by the board's list.
    void addBigBlock(ENUM_BLOCK_TYPE type, int hitPoints, int damage) {
        // ReservedHits is the damage taken so far, and the block stands while it is below
        // HitPoint: 2 of 3 stands, 3 of 3 does not. The record goes into both lists, and
        // ownBigBlocks is the one it is deleted from.
        auto* big = new BigBlockInfo();
        big->BlockKind = type;
        big->HitPoint = hitPoints;
        big->ReservedHits = damage;
        board()->BigBlocks.push_back(big);
        ownBigBlocks.push_back(big);
    }
    void dropOwnBigBlocks() {
        auto& list = board()->BigBlocks;
        for (BigBlockInfo* big : ownBigBlocks) {
            // Takes the record out of the board's list before deleting it, so that the list does
            // not keep a dangling pointer. Erasing invalidates the iterator, hence the break; a
            // record that is no longer listed is simply deleted.
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (*it == big) {
                    list.erase(it);
                    break;
                }
            }
            delete big;
        }
        // Both the table loop and TearDown call this; without the clear the second call would
        // delete the same records again.
        ownBigBlocks.clear();
    }
    void statue(int kind) {
        Object_Statue s;
        s.Kind = kind;
        board()->Statues.push_back(s);
    }

    // A touch that goes down on the cell's centre.
    bool touchCell(int col, int row) {
        platform::Touch t;
        // Touches are given in world coordinates, so the cell centre is converted. Start, current
        // and previous place are equal, which makes this a press without a drag.
        t.startLocation = board()->toWorld(board()->getBlockPos(col, row));
        t.location = t.startLocation;
        t.previousLocation = t.startLocation;
        return board()->TouchBegin_CheckPuzzle(&t);
    }
    void releaseTouchFlags() {
        game()->setTouchDisable(TOUCH_DISABLE_FIRST, false);
        game()->setTouchDisable(TOUCH_DISABLE_SECOND, false);
    }
    static MainHud* hud() { return UIManager::GetInstance()->getMainHud(); }

    // Steps frames until the board names that outcome; the frames it took, or -1.
    int stepUntilOutcome(const std::string& outcome, int limit) {
        // The outcome is read after each step, not before the first, so the smallest answer is 1,
        // and a name left from an earlier turn end matches if no new one replaces it. Callers test
        // for more than 0 to catch the -1.
        for (int f = 1; f <= limit; ++f) {
            step(1);
            if (board()->TurnEndOutcome == outcome) return f;
        }
        return -1;
    }

    std::vector<BigBlockInfo*> ownBigBlocks;
};

// ---- the check, kind by kind -------------------------------------------------------------------

TEST_F(BoardEndCheckTest, EachMissionKindIsMetByItsOwnRule) {
    using SetUpFn = std::function<void(PuzzlePlay&)>;
    // One level and board state with the answer expected. kinds and targets are paired slot by
    // slot, and setUp changes the board after the resets.
    struct Case {
        const char* name;
        std::vector<int> kinds;
        std::vector<int> targets;
        SetUpFn setUp;
        bool met;
    };
    const SetUpFn nothing = [](PuzzlePlay&) {};
    const std::vector<Case> cases = {
        // Colours and balloons: the counter and its in-flight twin together.
        {"colour collected plus in flight reaches the target", {2}, {5},
         [](PuzzlePlay& b) { b.BreakBlockCount[1] = 3, b.BreakBlockCount_After[1] = 2; }, true},
        {"colour one short", {2}, {5},
         [](PuzzlePlay& b) { b.BreakBlockCount[1] = 3, b.BreakBlockCount_After[1] = 1; }, false},
        {"balloon block kind 7 counts its twin", {7}, {2},
         [](PuzzlePlay& b) { b.BreakBlockCount_After[6] = 2; }, true},
        {"balloon mission 170 counts type 7 and its twin", {170}, {3},
         [](PuzzlePlay& b) { b.BreakBlockCount[6] = 1, b.BreakBlockCount_After[6] = 2; }, true},
        {"balloon mission 170 short", {170}, {3},
         [](PuzzlePlay& b) { b.BreakBlockCount[6] = 2; }, false},
        {"types 8 and 9 read 0", {8, 9}, {1, 0}, nothing, false},
        {"types 8 and 9 with target 0", {8, 9}, {0, 0}, nothing, true},
        // Score.
        {"score below target", {10}, {500}, [](PuzzlePlay& b) { b.setScore(499); }, false},
        {"score at target", {10}, {500}, [](PuzzlePlay& b) { b.setScore(500); }, true},
        // Board counts: met only when none is left.
        {"a stone left", {11}, {3},
         [](PuzzlePlay& b) { b.Blocks[4][4].Type = BLOCK_STONE; }, false},
        {"a stone holding a special is no stone left", {11}, {3},
         [](PuzzlePlay& b) {
             b.Blocks[4][4].Type = BLOCK_STONE;
             b.Blocks[4][4].Special = SPECIAL_ROW;
         },
         true},
        {"an ice cell left", {20}, {9},
         [](PuzzlePlay& b) { b.IceObjects[0][8].Kind = ICE_ICE; }, false},
        {"no ice left", {20}, {9}, nothing, true},
        {"a bad infection left", {40}, {1},
         [](PuzzlePlay& b) { b.IceObjects[2][2].Kind = ICE_BAD_INFECTION; }, false},
        {"an area infection left", {90}, {1},
         [](PuzzlePlay& b) { b.Blocks[1][1].Type = BLOCK_AREA_INFECTION; }, false},
        {"a box object left", {100}, {1},
         [](PuzzlePlay& b) { b.Blocks[1][1].Type = BLOCK_BOX_OBJECT; }, false},
        {"a butterfly stone left", {150}, {1},
         [](PuzzlePlay& b) { b.Blocks[1][1].Type = BLOCK_BUTTERFLY_STONE; }, false},
        {"a pinwheel left", {161}, {1},
         [](PuzzlePlay& b) { b.Blocks[1][1].Type = BLOCK_PINWHEEL; }, false},
        {"none of the counted obstacles left", {11, 40, 90}, {1, 1, 1}, nothing, true},
        // Drop objects with their twins.
        {"drop objects 1 to 3 with twins", {30, 31, 32}, {2, 2, 2},
         [](PuzzlePlay& b) {
             // Three ways to reach 2: landed alone, 1 + 1, and in flight alone.
             b.BreakDropObject_1 = 2;
             b.BreakDropObject_2 = 1, b.BreakDropObject_2After = 1;
             b.BreakDropObject_3After = 2;
         },
         true},
        {"drop object 3 short", {30, 31, 32}, {2, 2, 2},
         [](PuzzlePlay& b) {
             b.BreakDropObject_1 = 2, b.BreakDropObject_2 = 2, b.BreakDropObject_3After = 1;
         },
         false},
        // Specials made: the counters alone.
        {"specials made reach their targets", {50, 51, 52, 53, 54}, {1, 2, 1, 1, 1},
         [](PuzzlePlay& b) {
             // Of the targets only that of kind 51 is 2, and of the counters only width, so mixing
             // up width and height would fail this case.
             b.BreakSpecialLineHeight = 1, b.BreakSpecialLineWidth = 2, b.BreakSpecialBoom = 1;
             b.BreakSpecialFiveCrash = 1, b.BreakSpecialFish = 1;
         },
         true},
        {"one fish short", {54}, {2}, [](PuzzlePlay& b) { b.BreakSpecialFish = 1; }, false},
        // Good infection against the usable cells.
        {"good infection on every usable cell", {130}, {70},
         [](PuzzlePlay& b) {
             // Two cells taken out of use leave 79 of 81, and covering those 79 is enough.
             b.UseBlock[8][8] = b.UseBlock[8][7] = false;
             for (int r = 0; r < 9; ++r)
                 for (int c = 0; c < 9; ++c)
                     if (b.UseBlock[r][c]) b.IceObjects[r][c].Kind = ICE_GOOD_INFECTION;
         },
         true},
        {"good infection one cell short", {130}, {70},
         [](PuzzlePlay& b) {
             // 80 covered cells are well past the target of 70 and still not enough: the rule
             // compares with the usable cells, not with the target.
             for (int r = 0; r < 9; ++r)
                 for (int c = 0; c < 9; ++c) b.IceObjects[r][c].Kind = ICE_GOOD_INFECTION;
             b.IceObjects[0][0].Kind = ICE_NONE;
         },
         false},
        // Statues by kind.
        {"a statue of kind 1 left fails 141 only", {140, 142}, {1, 1},
         [this](PuzzlePlay&) { statue(1); }, true},
        {"a statue of kind 1 left", {141}, {1}, [this](PuzzlePlay&) { statue(1); }, false},
        // Counters with twins.
        {"snacks and post boxes with twins", {160, 162}, {3, 3},
         [](PuzzlePlay& b) {
             b.setBreakPetSnackCount(1), b.setBreakPetSnackCount_After(2);
             b.setBreakMailBoxCount(2), b.setBreakMailBoxCount_After(1);
         },
         true},
        {"vases with twins", {180}, {4},
         [](PuzzlePlay& b) { b.setBreakVaseCount(2), b.setBreakVaseCount_After(2); }, true},
        {"vases one short", {180}, {4},
         [](PuzzlePlay& b) { b.setBreakVaseCount(2), b.setBreakVaseCount_After(1); }, false},
        // Counters without twins.
        {"pigs, cabinets and dynamite by their counters", {163, 166, 178}, {2, 1, 3},
         [](PuzzlePlay& b) {
             b.setBreakSpecialPigCount(2), b.setBreakCabinetCount(1), b.setBreakDynamiteCount(3);
         },
         true},
        {"a pig short", {163}, {2}, [](PuzzlePlay& b) { b.setBreakSpecialPigCount(1); }, false},
        {"a cabinet short", {166}, {2}, [](PuzzlePlay& b) { b.setBreakCabinetCount(1); }, false},
        {"a fuse short", {178}, {3}, [](PuzzlePlay& b) { b.setBreakDynamiteCount(2); }, false},
        // Big blocks: standing while their damage is below their hit points.
        {"a strong box still standing", {164}, {1},
         [this](PuzzlePlay&) { addBigBlock(BLOCK_STRONG_BOX, 3, 2); }, false},
        {"a worn-out strong box and a standing chocolate", {164}, {1},
         [this](PuzzlePlay&) {
             // 3 damage on 3 points: worn out, though the record is still in the list. The
             // chocolate below stands but belongs to mission 169, so 164 is met.
             addBigBlock(BLOCK_STRONG_BOX, 3, 3);
             addBigBlock(BLOCK_WHITE_CHOCOLATE, 2, 0);
         },
         true},
        {"a white chocolate still standing", {169}, {1},
         [this](PuzzlePlay&) { addBigBlock(BLOCK_WHITE_CHOCOLATE, 2, 1); }, false},
        // Coins: met only when the moves are used up, whatever was collected.
        {"coins collected with moves left", {177}, {5},
         [](PuzzlePlay& b) { b.setBreakCoinCount(50), b.setUserMoveCount(19); }, false},
        {"coin level out of moves", {177}, {5}, [](PuzzlePlay& b) { b.setUserMoveCount(20); },
         true},
        // Weeds: none left and no bush.
        {"weeds left", {181}, {1},
         [](PuzzlePlay& b) { b.IceObjects[3][3].Kind = ICE_WEEDS; }, false},
        {"no weeds but a bush", {181}, {1}, [](PuzzlePlay& b) { b.setIsExistBush(true); }, false},
        {"no weeds and no bush", {181}, {1}, nothing, true},
        // Unlisted kinds: a score of 10000.
        {"unlisted kinds below 10000", {12, 77}, {1, 1}, [](PuzzlePlay& b) { b.setScore(9999); },
         false},
        {"unlisted kinds at 10000", {12, 77}, {1, 1}, [](PuzzlePlay& b) { b.setScore(10000); },
         true},
        // Slots.
        {"empty slots are skipped", {0, 10, -1}, {50, 0, 50}, nothing, true},
        {"a fourth slot is evaluated", {10, 10, 10, 11}, {0, 0, 0, 1},
         [](PuzzlePlay& b) { b.Blocks[0][0].Type = BLOCK_STONE; }, false},
        {"an unmet first slot is not outweighed by met ones", {11, 10, 10}, {1, 0, 0},
         [](PuzzlePlay& b) { b.Blocks[0][0].Type = BLOCK_STONE; }, false},
        {"no kinds at all", {}, {}, nothing, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        inPlay();
        fillQuiet();
        clearMissionProgress();
        dropOwnBigBlocks();
        // The 20 is the move limit, which the coin cases depend on: with 19 moves made one is
        // left, with 20 none is.
        setLevel(k.kinds, k.targets, 20);
        // Comes after the resets and after the level is set, as otherwise its counters and cells
        // would be wiped again.
        k.setUp(*board());
        EXPECT_EQ(board()->is_EndGame_Check(), k.met);
    }
}

TEST_F(BoardEndCheckTest, AStatueFlightHoldsTheCheckAndNoHeaderMeetsIt) {
    fillQuiet();
    PuzzlePlay* b = board();
    // A score target of 0 is met from the start, so the false that follows comes from the statue
    // flag alone.
    setLevel({10}, {0}, 20);
    ASSERT_TRUE(b->is_EndGame_Check());
    b->setIsStatueAction(true);
    EXPECT_FALSE(b->is_EndGame_Check());
    setLevel({}, {}, 20);
    EXPECT_FALSE(b->is_EndGame_Check());
    b->setIsStatueAction(false);

    // Without a level header there is nothing to meet, for the board and for the HUD alike.
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    parser->Delete_Data();
    ASSERT_EQ(parser->getMapDataLight(), nullptr);
    // With no header both checks answer true, so a caller cannot take true as proof that missions
    // exist.
    EXPECT_TRUE(b->is_EndGame_Check());
    EXPECT_TRUE(hud()->getCheckedAllMission());
    ASSERT_TRUE(parser->Parser_map(b->getMapIndex()));
}

// ---- the HUD's check marks -----------------------------------------------------------------------

TEST_F(BoardEndCheckTest, TheHudChecksOnlyWhatHasLanded) {
    fillQuiet();
    PuzzlePlay* b = board();
    MainHud* h = hud();
    ASSERT_NE(h, nullptr);
    // Sets the two answers side by side. They differ where the HUD counts landed icons only: with
    // 2 landed and 1 in flight against a target of 3, the board says met and the check marks do
    // not.
    struct Case {
        const char* name;
        std::vector<int> kinds;
        std::vector<int> targets;
        std::function<void(PuzzlePlay&)> setUp;
        bool board;  // what is_EndGame_Check says
        bool shown;  // what the check marks say
    };
    const std::vector<Case> cases = {
        {"the last colour block still flying", {2}, {3},
         [](PuzzlePlay& p) { p.BreakBlockCount[1] = 2, p.BreakBlockCount_After[1] = 1; }, true, false},
        {"every colour block landed", {2}, {3}, [](PuzzlePlay& p) { p.BreakBlockCount[1] = 3; }, true, true},
        {"collected past the target", {2}, {3}, [](PuzzlePlay& p) { p.BreakBlockCount[1] = 5; }, true, true},
        {"score below target", {10}, {300}, [](PuzzlePlay& p) { p.setScore(299); }, false, false},
        {"score at target", {10}, {300}, [](PuzzlePlay& p) { p.setScore(300); }, true, true},
        {"a coin level out of moves is never checked", {177}, {5},
         [](PuzzlePlay& p) { p.setBreakCoinCount(9), p.setUserMoveCount(20); }, true, false},
        {"weeds gone but a bush left", {181}, {1}, [](PuzzlePlay& p) { p.setIsExistBush(true); }, false, false},
        {"weeds and bushes gone", {181}, {1}, [](PuzzlePlay&) {}, true, true},
        {"empty slots count as checked", {0, 10, 0}, {9, 0, 9}, [](PuzzlePlay&) {}, true, true},
        // A fourth slot has no cell on the panel.
        {"a fourth slot is not on the panel", {10, 10, 10, 11}, {0, 0, 0, 1},
         [](PuzzlePlay& p) { p.Blocks[0][0].Type = BLOCK_STONE; }, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        inPlay();
        fillQuiet();
        clearMissionProgress();
        setLevel(k.kinds, k.targets, 20);
        k.setUp(*b);
        // The check marks follow the mission cells, so the cells are refreshed after setUp has
        // changed the counters; earlier they would show the state before the case.
        refreshMissionCells();
        EXPECT_EQ(b->is_EndGame_Check(), k.board);
        EXPECT_EQ(h->getCheckedAllMission(), k.shown);
    }
}

// ---- the touch on a met board ------------------------------------------------------------------

TEST_F(BoardEndCheckTest, ATouchOnAMetBoardIsRefusedAndStartsTheFreezeThatEndsTheLevel) {
    // The board has a move to offer, so the refusal comes from the met missions and not from a
    // board without moves.
    fillWithMove();
    metMissions(20);
    PuzzlePlay* b = board();
    releaseTouchFlags();
    // A mark planted on a cell: the freeze wipes it, which tells a touch that started the freeze
    // from one that was merely refused.
    b->MatchChecked[3][3] = true;
    EXPECT_FALSE(touchCell(0, 0));
    EXPECT_EQ(b->SelectBlockSprite, nullptr);
    EXPECT_TRUE(b->getMoving());
    EXPECT_FALSE(b->MatchChecked[3][3]);
    EXPECT_TRUE(game()->getTouchDisable(TOUCH_DISABLE_FIRST));
    EXPECT_TRUE(game()->getTouchDisable(TOUCH_DISABLE_SECOND));
    EXPECT_EQ(b->getUserMoveCount(), 0);
    // The settle cycle finds nothing to move and its turn end starts the ending.
    EXPECT_GT(stepUntilOutcome("ending", 10), 0);
    EXPECT_TRUE(b->getIsMakeEnding());
    EXPECT_FALSE(b->getIsPlayGame());
}

TEST_F(BoardEndCheckTest, ATouchOnAMetBoardStartsNoFreezeWhileTheBoardSettlesOrSwaps) {
    PuzzlePlay* b = board();
    // The two passes use different flags, IsTickMoving for a swap and Moving for a settle; either
    // alone has to block the freeze while the touch is still refused.
    for (bool swapping : {false, true}) {
        SCOPED_TRACE(swapping ? "a swap runs" : "the board settles");
        inPlay();
        fillWithMove();
        metMissions(20);
        releaseTouchFlags();
        if (swapping) {
            b->IsTickMoving = true;
        } else {
            b->setMoving(true);
        }
        b->MatchChecked[3][3] = true;
        EXPECT_FALSE(touchCell(0, 0));
        // Moving has the value the test gave it: true while settling, false during the swap. A
        // freeze would have set it and also wiped the mark checked next.
        EXPECT_EQ(b->getMoving(), !swapping);
        EXPECT_TRUE(b->MatchChecked[3][3]);
        EXPECT_FALSE(game()->getTouchDisable(TOUCH_DISABLE_FIRST));
        EXPECT_FALSE(game()->getTouchDisable(TOUCH_DISABLE_SECOND));
        EXPECT_EQ(b->SelectBlockSprite, nullptr);
        // Both flags are lowered so that the first pass does not leak into the second.
        b->IsTickMoving = false;
        b->setMoving(false);
    }
}

TEST_F(BoardEndCheckTest, ATouchOnAnOpenBoardSelectsTheBlock) {
    fillWithMove();
    unmetMissions(20);
    PuzzlePlay* b = board();
    releaseTouchFlags();
    EXPECT_TRUE(touchCell(0, 0));
    EXPECT_EQ(b->SelectBlockSprite, b->Blocks[0][0].Sprite);
    EXPECT_FALSE(b->getMoving());
    EXPECT_FALSE(game()->getTouchDisable(TOUCH_DISABLE_FIRST));
}

// ---- the win waits for the HUD -------------------------------------------------------------------

TEST_F(BoardEndCheckTest, TheWinWaitsForTheLastFlightToLand) {
    fillQuiet();
    setLevel({2}, {1}, 20);
    PuzzlePlay* b = board();
    // Makes the cell match mission kind 2, so that collecting it sends an icon on its way: the
    // twin goes to 1 while the counter stays at 0.
    b->Blocks[4][4].Type = BLOCK_COLOR_2;
    b->getBlock_forMission(4, 4, 0.f);
    ASSERT_EQ(b->getBreakBlockCount_After(2), 1);
    // 0 + 1 meets the target for the board, but nothing has landed for the HUD. The whole test
    // lives in this gap.
    ASSERT_TRUE(b->is_EndGame_Check());
    ASSERT_FALSE(hud()->getCheckedAllMission());

    // Met while the icon is in the air: the turn end freezes, at every settle, until it lands.
    b->CreateBlock_EmptyPos();
    // A freeze leaves Moving set, so the board goes on settling and comes back to a turn end until
    // the icon has landed.
    EXPECT_EQ(b->TurnEndOutcome, "freeze");
    EXPECT_TRUE(b->getMoving());
    EXPECT_FALSE(b->getIsMakeEnding());
    int landed = -1;
    for (int f = 1; f <= 120 && landed < 0; ++f) {
        step(1);
        // Landing moves the 1 from the twin to the counter. Until that frame each step must leave
        // the level in play and frozen; 120 frames is only the limit of the search.
        if (b->getBreakBlockCount(2) == 1) {
            landed = f;
        } else {
            ASSERT_FALSE(b->getIsMakeEnding()) << "frame " << f;
            ASSERT_TRUE(b->getIsPlayGame()) << "frame " << f;
            ASSERT_EQ(b->TurnEndOutcome, "freeze") << "frame " << f;
            ASSERT_TRUE(b->getMoving()) << "frame " << f;
        }
    }
    ASSERT_GT(landed, 0);
    EXPECT_EQ(b->getBreakBlockCount_After(2), 0);
    // The turn end of the landing frame may still have frozen; the next settle wins.
    if (!b->getIsMakeEnding()) {
        // Whether the landing or the turn end comes first within the frame is left open, so both
        // orders are accepted here.
        EXPECT_EQ(b->TurnEndOutcome, "freeze");
        EXPECT_GT(stepUntilOutcome("ending", 3), 0);
    }
    EXPECT_TRUE(b->getIsMakeEnding());
    EXPECT_EQ(b->TurnEndOutcome, "ending");
}

TEST_F(BoardEndCheckTest, TheWinWaitsForTheBoardsActions) {
    fillQuiet();
    metMissions(20);
    PuzzlePlay* b = board();
    ASSERT_TRUE(hud()->getCheckedAllMission());
    const float busy = 0.5f;
    // The HUD is fully checked, so what is left to hold the win is this action running on the
    // board node.
    b->run(act::wait(busy));
    b->CreateBlock_EmptyPos();
    EXPECT_EQ(b->TurnEndOutcome, "freeze");
    EXPECT_FALSE(b->getIsMakeEnding());
    const int won = stepUntilOutcome("ending", 60);
    ASSERT_GT(won, 0);
    // Not before the board's own action has run out.
    EXPECT_GE(won, framesFor(busy) - 1);
    EXPECT_TRUE(b->getIsMakeEnding());
}

TEST_F(BoardEndCheckTest, ACoinLevelEndsAtOnceThoughItsCellIsNeverChecked) {
    fillQuiet();
    setLevel({177}, {5}, 20);
    PuzzlePlay* b = board();
    b->setIsCoinMission(true);
    // All 20 moves are used, which is what meets a coin mission, while its cell stays unchecked.
    // Waiting for the HUD, as a colour mission does, would never end, so the turn end has to go
    // straight to the ending.
    b->setUserMoveCount(20);
    ASSERT_FALSE(hud()->getCheckedAllMission());
    b->CreateBlock_EmptyPos();
    EXPECT_EQ(b->TurnEndOutcome, "ending");
    EXPECT_TRUE(b->getIsMakeEnding());
}

TEST_F(BoardEndCheckTest, AnUncheckedHudFreezesEvenAfterTheEndingStarted) {
    fillQuiet();
    setLevel({2}, {1}, 20);
    PuzzlePlay* b = board();
    b->BreakBlockCount_After[1] = 1;  // an icon in the air
    // The state of an ending that has begun but whose bonus is not yet running. The unchecked HUD
    // still wins over these flags.
    b->setIsMakeEnding(true);
    b->setIsPlayGame(false);
    b->setIsEnddingAction(true);
    b->CreateBlock_EmptyPos();
    EXPECT_EQ(b->TurnEndOutcome, "freeze");
    EXPECT_TRUE(b->getMoving());
    // Once the ending's own bonus runs, the bonus step takes over.
    b->setMoving(false);
    // SuccessGame makes the difference here: the icon is still in the air, yet the turn end now
    // names the bonus.
    b->setSuccessGame(true);
    b->CreateBlock_EmptyPos();
    EXPECT_EQ(b->TurnEndOutcome, "bonus");
}

// ---- outcomes of the turn end --------------------------------------------------------------------

TEST_F(BoardEndCheckTest, EveryTurnEndNamesItsOutcome) {
    struct Case {
        const char* name;
        std::function<void(PuzzlePlay&)> setUp;
        std::string outcome;
    };
    const std::vector<Case> cases = {
        {"a move is left", [this](PuzzlePlay&) { fillWithMove(); unmetMissions(20); }, "play on"},
        {"no move on the board", [this](PuzzlePlay&) { fillQuiet(); unmetMissions(20); },
         "shuffle"},
        {"out of moves",
         [this](PuzzlePlay& b) {
             fillWithMove(); unmetMissions(20);
             b.setUserMoveCount(20);
         },
         "fail"},
        {"the gauge is full on a move",
         [this](PuzzlePlay& b) {
             fillWithMove(); unmetMissions(20);
             // These two values together make the gauge full for the turn end, and it then takes
             // precedence over playing on.
             b.setMapIndex(20), b.setDeleteBlockCount(80);
         },
         "bubble gun"},
        {"met with the gauge full",
         [this](PuzzlePlay& b) {
             fillQuiet(); metMissions(20);
             // The same full gauge with met missions: it also goes ahead of the ending.
             b.setMapIndex(20), b.setDeleteBlockCount(80);
         },
         "bubble gun"},
        {"met", [this](PuzzlePlay&) { fillQuiet(); metMissions(20); }, "ending"},
        {"met, the HUD not yet",
         [this](PuzzlePlay& b) {
             fillQuiet(); setLevel({3}, {1}, 20);
             b.BreakBlockCount_After[2] = 1;
         },
         "freeze"},
        {"met while the bonus runs",
         [this](PuzzlePlay& b) {
             fillQuiet(); metMissions(20);
             // The four flags describe a bonus in progress. With the moves used up as well, the
             // case also shows that a running bonus is not turned into a fail.
             b.setIsMakeEnding(true), b.setIsPlayGame(false), b.setIsEnddingAction(true), b.setSuccessGame(true);
             b.setUserMoveCount(20);
         },
         "bonus"},
        {"a statue still flying with a move left",
         [this](PuzzlePlay& b) {
             fillWithMove(); unmetMissions(20);
             // With the flag set the turn end names nothing, and the empty text proves that it
             // cleared the stale name.
             b.setIsStatueAction(true);
         },
         ""},
    };
    PuzzlePlay* b = board();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        inPlay();
        clearMissionProgress();
        // A name that no turn end uses, so an outcome left unchanged by the call cannot pass for a
        // fresh one.
        b->TurnEndOutcome = "stale";
        k.setUp(*b);
        b->CreateBlock_EmptyPos();
        EXPECT_EQ(b->TurnEndOutcome, k.outcome);
        // Some outcomes open a popup, such as the fail; it is closed so that it does not stand
        // over the next case.
        UIManager::GetInstance()->CloseAllPopup();
        // clearMissionProgress does not lower this flag, and a set flag would hold the check of
        // the next case.
        b->setIsStatueAction(false);
    }
}

TEST_F(BoardEndCheckTest, MissionsMetInTheFirstOfThreeAreasMoveOnToTheNext) {
    ASSERT_TRUE(CMapParser::_sm_SharedMapParser->Parser_map(20));  // three areas
    inPlay();
    clearMissionProgress();
    fillQuiet();
    setLevel({10}, {0}, 30, 3);
    PuzzlePlay* b = board();
    b->CreateBlock_EmptyPos();
    EXPECT_EQ(b->TurnEndOutcome, "next area");
    EXPECT_FALSE(b->getIsMakeEnding());
    EXPECT_TRUE(b->getIsPlayGame());
    // The change is a tagged action on the board and is not finished within the turn end, so the
    // sub index is awaited over the next frames.
    ASSERT_NE(b->actionByTag(PuzzlePlay::kTagAreaChange), nullptr);
    for (int f = 0; f < 240 && b->getMapSubIndex() == 0; ++f) step(1);
    EXPECT_EQ(b->getMapSubIndex(), 1);
    EXPECT_FALSE(b->getIsMakeEnding());
    EXPECT_EQ(popupRequests(POPUP_SUCCESS), 0);
}

TEST_F(BoardEndCheckTest, OutOfMovesWithAStatueFlyingWaitsForItsLanding) {
    fillQuiet();
    unmetMissions(20);
    PuzzlePlay* b = board();
    // Out of moves with unmet missions would be a fail; the flying statue puts it off, and the
    // turn end names nothing.
    b->setUserMoveCount(20);
    b->setIsStatueAction(true);
    b->CreateBlock_EmptyPos();
    EXPECT_EQ(popupRequests(POPUP_FAIL), 0);
    EXPECT_EQ(b->getUserFailCount(), 0);
    EXPECT_EQ(b->TurnEndOutcome, "");

    // The landing clears the flag and settles the board; that turn end fails the level once.
    b->UpCount_Statue_Object();
    EXPECT_FALSE(b->getIsStatueAction());
    EXPECT_GT(stepUntilOutcome("fail", 10), 0);
    // A few more frames show that the fail is not raised a second time by later turn ends.
    step(5);
    EXPECT_EQ(popupRequests(POPUP_FAIL), 1);
    EXPECT_EQ(b->getUserFailCount(), 1);
}

TEST_F(BoardEndCheckTest, ASwapThatLeavesFiveMovesWarnsOnce) {
    fillWithMove();
    unmetMissions(20);
    PuzzlePlay* b = board();
    b->setUserMoveCount(14);  // six moves left before the swap
    step(12);                 // past the sound's replay interval
    const int warnings = plays("EFF_not_enough_move");
    releaseTouchFlags();
    // An old "play on" could satisfy the loop below before the swap's turn has run.
    b->TurnEndOutcome.clear();
    // Colour 6 at (0, 0), (0, 1) and (0, 3): dragging (0, 3) down onto (0, 2) makes the line.
    platform::Touch t;
    t.startLocation = b->toWorld(b->getBlockPos(0, 3));
    t.location = t.startLocation;
    t.previousLocation = t.startLocation;
    ASSERT_TRUE(b->TouchBegin_CheckPuzzle(&t));
    // 50 units down is toward row 2, because rows are counted from the bottom. That is enough of a
    // drag to start the swap.
    t.location = b->toWorld(b->getBlockPos(0, 3) + platform::Vec2(0.f, -50.f));
    EXPECT_FALSE(b->TouchMove_CheckPuzzle(&t));
    b->TouchEnd_CheckPuzzle(&t);
    // The turn runs to its end, cascades and all, and ends in the next move.
    for (int f = 0; f < 600 && !(b->TurnEndOutcome == "play on" && !b->getMoving()); ++f) step(1);
    // 15 of 20 moves used leaves five. Cascades after the swap cost nothing, so the count rises by
    // exactly one.
    ASSERT_EQ(b->getUserMoveCount(), 15);
    EXPECT_EQ(b->TurnEndOutcome, "play on");
    EXPECT_EQ(plays("EFF_not_enough_move") - warnings, 1);
}

}  // namespace
