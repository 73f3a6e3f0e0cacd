// The board's services for the end of a turn: the end-of-game check by mission kind, the mission
// flights and counters, the move search, the shuffle, the firing of specials and combinations,
// and the in-game item steps.
#include <functional>
#include <string>
#include <vector>

#include "board_still_fixture.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/sprite.h"

namespace {

// The tests put a still board into a known layout, write cell fields and counters directly, call a
// board service, and compare its result with counters, sounds, flags and running actions. Checks
// made straight after a call see its immediate effect; checks after step see what its timed
// actions did. Many mission counters come in pairs: one for what has arrived and a twin for what
// is still flying, and the end-of-game check adds them for most such kinds. The board is shared by
// the cases of a loop, so each loop restores the state that its expectations depend on before it
// acts.
class BoardServicesTest : public velmora::test::StillBoardTest {};

// ---- the end-of-game check ---------------------------------------------------------------------

struct EndCase {
    const char* name;
    int kind;
    int target;
    // Runs after the level and the cleared counters are in place, so what it writes is what the
    // check reads.
    std::function<void(PuzzlePlay*)> setUp;
    bool met;
};

// One table row is one mission slot with a limit of 20 moves. The rows sit on both sides of a
// boundary where there is one, such as score 9999 and 10000, so a change from "at least" to "more
// than" in the check fails here.
TEST_F(BoardServicesTest, EndGameCheckByMissionKind) {
    const std::vector<EndCase> cases = {
        {"score target 0 is met at once", 10, 0, [](PuzzlePlay*) {}, true},
        {"score below target", 10, 500, [](PuzzlePlay* b) { b->setScore(499); }, false},
        {"unlisted kind below 10000", 12, 1, [](PuzzlePlay* b) { b->setScore(9999); }, false},
        {"unlisted kind at 10000", 12, 1, [](PuzzlePlay* b) { b->setScore(10000); }, true},
        {"coins before the last move", 177, 1,
         [](PuzzlePlay* b) {
             // Fifty coins are far above the target of 1, yet the check says no because 19 of the
             // 20 moves are used. The next row reaches move 20 and passes without setting a coin,
             // so it is the move count that decides this kind.
             b->setBreakCoinCount(50);
             b->setUserMoveCount(19);
         },
         false},
        {"coins at the last move", 177, 1, [](PuzzlePlay* b) { b->setUserMoveCount(20); }, true},
        {"colour counts the icons still flying", 2, 3,
         [](PuzzlePlay* b) {
             // The array index is the colour's number less one, so kind 2 reads slot 1. Two
             // arrived plus one in flight make 3, which meets the target; the next row leaves out
             // the flying one and stays at 2.
             b->BreakBlockCount[1] = 2;
             b->BreakBlockCount_After[1] = 1;
         },
         true},
        {"colour short of its target", 2, 3, [](PuzzlePlay* b) { b->BreakBlockCount[1] = 2; }, false},
        {"kind 8 has no counter", 8, 1, [](PuzzlePlay*) {}, false},
        {"balloons with their twin", 170, 2,
         [](PuzzlePlay* b) {
             // Balloons use slot 6 although their mission kind is 170, so the kind cannot serve as
             // an index here. One arrived plus one in flight meets the target of 2.
             b->BreakBlockCount[6] = 1;
             b->BreakBlockCount_After[6] = 1;
         },
         true},
        {"a stone left", 11, 1, [](PuzzlePlay* b) { b->Blocks[2][2].Type = BLOCK_STONE; }, false},
        {"a stone holding a special does not count", 11, 1,
         [](PuzzlePlay* b) {
             // The type stays stone and only Special changes between this row and the one before
             // it, so a stone scan that looks at the type alone would wrongly keep the mission
             // open.
             b->Blocks[2][2].Type = BLOCK_STONE;
             b->Blocks[2][2].Special = SPECIAL_ROW;
         },
         true},
        {"ice left", 20, 1, [](PuzzlePlay* b) { b->IceObjects[0][0].Kind = ICE_ICE; }, false},
        {"weeds gone but a bush stands", 181, 1, [](PuzzlePlay* b) { b->setIsExistBush(true); }, false},
        {"weeds gone, no bush", 181, 1, [](PuzzlePlay*) {}, true},
        {"a statue of the kind is listed", 141, 1,
         [](PuzzlePlay* b) {
             // Being in the list is what keeps mission 141 open: IsCollected is already true and
             // the check still says no. The next row shows that a listed statue of kind 2 does not
             // hold back mission 140.
             Object_Statue s;
             s.Kind = 1;
             s.IsCollected = true;
             b->Statues.push_back(s);
         },
         false},
        {"a statue of another kind", 140, 1,
         [](PuzzlePlay* b) {
             Object_Statue s;
             s.Kind = 2;
             b->Statues.push_back(s);
         },
         true},
        {"good infection short of the usable cells", 130, 1,
         [](PuzzlePlay* b) {
             // Nine infected cells exceed the target of 1, so this kind is not measured against
             // its target number. Row 0 is covered, but the other usable cells are not, and that
             // keeps the mission open.
             for (int c = 0; c < 9; ++c) b->IceObjects[0][c].Kind = ICE_GOOD_INFECTION;
         },
         false},
        {"drop objects with their twin", 31, 4,
         [](PuzzlePlay* b) {
             // Three arrived plus one in flight give the 4 that the target asks for; neither
             // counter reaches it alone.
             b->setBreakDropObject_2(3);
             b->setBreakDropObject_2After(1);
         },
         true},
        {"fish fired", 54, 2, [](PuzzlePlay* b) { b->setBreakSpecialFish(2); }, true},
        {"pigs do not count a twin", 163, 2, [](PuzzlePlay* b) { b->setBreakSpecialPigCount(1); }, false},
    };
    for (const EndCase& k : cases) {
        SCOPED_TRACE(k.name);
        inPlay();
        fillQuiet();
        PuzzlePlay* b = board();
        // The colour and balloon rows write into these seven slots and their twins. Both arrays
        // are cleared because the check adds them, so a leftover in either could complete a later
        // row's mission.
        for (int i = 0; i < 7; ++i) b->BreakBlockCount[i] = b->BreakBlockCount_After[i] = 0;
        b->setIsExistBush(false);
        setLevel({k.kind}, {k.target}, 20);
        // Comes last so that neither the refill nor the level setup can undo the case's own
        // values.
        k.setUp(b);
        EXPECT_EQ(b->is_EndGame_Check(), k.met);
    }
}

// Missions are joined by "and", an empty slot is passed over, and a running statue action holds
// back a result that would otherwise be true.
TEST_F(BoardServicesTest, EndGameCheckNeedsEverySlotAndWaitsForStatueFlights) {
    fillQuiet();
    PuzzlePlay* b = board();
    b->setScore(100);
    // With a score of 100 the first slot (50) is met and the third (200) is not, so the answer is
    // no. At 200 both are met, and the middle slot's target of 7 plays no part because its kind is
    // 0.
    setLevel({10, 0, 10}, {50, 7, 200}, 20);  // the empty middle slot is skipped
    EXPECT_FALSE(b->is_EndGame_Check());
    b->setScore(200);
    EXPECT_TRUE(b->is_EndGame_Check());
    // The missions are still met here, so the change to false comes from this flag alone. It is
    // lowered again below so that it does not hide the result for the empty level.
    b->setIsStatueAction(true);
    EXPECT_FALSE(b->is_EndGame_Check());
    b->setIsStatueAction(false);
    // With no missions there is nothing left to fail, so the check answers yes.
    setLevel({}, {}, 20);
    EXPECT_TRUE(b->is_EndGame_Check());
    // The HUD reports the missions completed exactly when the board does.
    MainHud* hud = UIManager::GetInstance()->getMainHud();
    ASSERT_NE(hud, nullptr);
    // The level is still the empty one, for which the board has just answered yes. The next level
    // asks for 300 while the score is 200, which turns the answer to no.
    EXPECT_TRUE(hud->getCheckedAllMission());
    setLevel({10}, {300}, 20);
    EXPECT_FALSE(hud->getCheckedAllMission());
}

// ---- mission flights and counters --------------------------------------------------------------

TEST_F(BoardServicesTest, ColourBlocksFlyToTheirMissionUntilItIsReached) {
    fillQuiet();
    PuzzlePlay* b = board();
    // Colour 2 sits in the second slot with a target of 2, so the flight has to find its slot by
    // kind. Taking the first slot would give a target of 4 and allow a third flight.
    setLevel({3, 2}, {4, 2}, 20);
    b->BreakBlockCount[1] = 0;
    b->BreakBlockCount_After[1] = 0;
    b->Blocks[0][0].Type = BLOCK_COLOR_2;
    const int gets = plays("Mission_Get");
    // The cell is not emptied by this call, which is why the same cell can be collected again
    // further down.
    b->getBlock_forMission(0, 0, 0.f);
    // In flight: only the twin counts it.
    EXPECT_EQ(b->getBreakBlockCount(2), 0);
    EXPECT_EQ(b->getBreakBlockCount_After(2), 1);
    step(90);  // the pop and curve last at most 1.4 s
    EXPECT_EQ(b->getBreakBlockCount(2), 1);
    EXPECT_EQ(b->getBreakBlockCount_After(2), 0);
    EXPECT_EQ(plays("Mission_Get"), gets + 1);
    b->getBlock_forMission(0, 0, 0.f);
    step(90);
    EXPECT_EQ(b->getBreakBlockCount(2), 2);
    // Reached by the arrived blocks: no more flights, nothing counted.
    b->getBlock_forMission(0, 0, 0.f);
    // Read before any frame passes: a started flight would already show as 1 here. Two have
    // arrived and the target is 2, so none starts.
    EXPECT_EQ(b->getBreakBlockCount_After(2), 0);
    step(90);
    EXPECT_EQ(b->getBreakBlockCount(2), 2);
    // A colour that is no mission counts nothing.
    b->Blocks[0][0].Type = BLOCK_COLOR_5;
    b->getBlock_forMission(0, 0, 0.f);
    step(90);
    // The sum covers both ways of counting by mistake, as an arrival and as a block still in
    // flight.
    EXPECT_EQ(b->getBreakBlockCount(5) + b->getBreakBlockCount_After(5), 0);
}

// Kinds 170 and 7 share one pair of counters, slot 6 of the arrays, which the getters address as
// 7.
TEST_F(BoardServicesTest, BalloonsCountOnceWhateverTheirMissionKind) {
    PuzzlePlay* b = board();
    for (int kind : {170, 7}) {
        SCOPED_TRACE(kind);
        inPlay();
        fillQuiet();
        setLevel({kind}, {5}, 20);
        b->BreakBlockCount[6] = 0;
        b->BreakBlockCount_After[6] = 0;
        b->Blocks[3][3].Type = BLOCK_BALLOON;
        // The 0.5 s delay holds back the arrival but not the twin, which rises within the call.
        // The end-of-game check can therefore count the balloon while it is still waiting to fly.
        b->getBlock_forMission(3, 3, 0.5f);
        EXPECT_EQ(b->getBreakBlockCount_After(7), 1) << "taken at once";
        EXPECT_EQ(b->getBreakBlockCount(7), 0);
        step(120);
        EXPECT_EQ(b->getBreakBlockCount(7), 1);
        EXPECT_EQ(b->getBreakBlockCount_After(7), 0);
    }
    // A balloon mission without a flight counts after the removal's delay, on the root layer.
    inPlay();
    setLevel({170}, {5}, 20);
    b->BreakBlockCount[6] = 0;
    b->BreakBlockCount_After[6] = 0;
    b->Blocks[3][3].Type = BLOCK_BALLOON;
    b->getBlock_forMission(3, 3, 0.5f);
    // Stopping the board's own actions shows that the delayed count does not depend on them. If it
    // ran as an action of the board, the counter would stay at 0 below.
    b->stopActions();
    // Brackets the 0.5 s delay: 29 frames end just before it and 31 frames are just past it.
    step(29);
    EXPECT_EQ(b->getBreakBlockCount(7), 0);
    step(2);
    EXPECT_EQ(b->getBreakBlockCount(7), 1);
}

TEST_F(BoardServicesTest, ArrivalsRaiseTheCounterAndNeverTakeTheTwinBelowZero) {
    PuzzlePlay* b = board();
    // Wraps each pair of counters in small functions so that one loop can drive them all. The
    // readers fetch the current value on each call, which lets the loop compare before and after
    // an arrival.
    struct Arrival {
        const char* name;
        std::function<void()> arrive;
        std::function<int()> counter;
        std::function<int()> twin;
        std::function<void(int)> setTwin;
    };
    const std::vector<Arrival> arrivals = {
        {"coin", [b] { b->UpCount_BreakCoin(); }, [b] { return b->getBreakCoinCount(); },
         [b] { return b->getBreakCoinCount_After(); }, [b](int v) { b->setBreakCoinCount_After(v); }},
        {"snack", [b] { b->UpCount_PetSnack(); }, [b] { return b->getBreakPetSnackCount(); },
         [b] { return b->getBreakPetSnackCount_After(); }, [b](int v) { b->setBreakPetSnackCount_After(v); }},
        {"post box", [b] { b->UpCount_MailBox(); }, [b] { return b->getBreakMailBoxCount(); },
         [b] { return b->getBreakMailBoxCount_After(); }, [b](int v) { b->setBreakMailBoxCount_After(v); }},
        {"drop 1", [b] { b->UpCount_BreakClock(); }, [b] { return b->getBreakDropObject_1(); },
         [b] { return b->getBreakDropObject_1After(); }, [b](int v) { b->setBreakDropObject_1After(v); }},
        {"drop 2", [b] { b->UpCount_BreakClock_2(); }, [b] { return b->getBreakDropObject_2(); },
         [b] { return b->getBreakDropObject_2After(); }, [b](int v) { b->setBreakDropObject_2After(v); }},
        {"drop 3", [b] { b->UpCount_BreakClock_3(); }, [b] { return b->getBreakDropObject_3(); },
         [b] { return b->getBreakDropObject_3After(); }, [b](int v) { b->setBreakDropObject_3After(v); }},
    };
    for (const Arrival& a : arrivals) {
        SCOPED_TRACE(a.name);
        // One flight is announced but two arrivals follow. The first takes the twin from 1 to 0;
        // the second would take it to -1 without a floor, and a negative twin would then be
        // subtracted from the mission's total.
        a.setTwin(1);
        const int before = a.counter();
        a.arrive();
        EXPECT_EQ(a.counter(), before + 1);
        EXPECT_EQ(a.twin(), 0);
        // An arrival that was not announced still counts: the counter reaches before + 2 while the
        // twin stays at 0.
        a.arrive();
        EXPECT_EQ(a.counter(), before + 2);
        EXPECT_EQ(a.twin(), 0);
    }
    // Pigs stand outside the table because they have no twin to lower.
    const int pigs = b->getBreakSpecialPigCount();
    b->UpCount_SpecialPig();
    EXPECT_EQ(b->getBreakSpecialPigCount(), pigs + 1);
    // A block type outside the colours and balloons only plays the sound.
    const int gets = plays("Mission_Get");
    b->UpCount_BreakBlock(8);
    EXPECT_EQ(plays("Mission_Get"), gets + 1);
}

// ---- the move search ---------------------------------------------------------------------------

struct MoveCase {
    const char* name;
    // Nine strings from the top row down, so the first string is row 8 and the last is row 0,
    // while columns read from left to right. A digit places a colour, R a special, and a dot keeps
    // the quiet filling.
    std::vector<std::string> picture;
    std::function<void(PuzzlePlay*)> setUp;
    bool found;
};

// Each blocked case repeats a picture that is known to have a move and changes one cell, so the
// result can be put down to that cell.
TEST_F(BoardServicesTest, MoveSearchFindsTheSixteenShapesAndRespectsWhatBlocksThem) {
    const std::string q = ".........";
    // In the vertical shape the colour lies in rows 0, 1 and 3 of column 0. Moving row 3 down into
    // the gap at row 2 makes three in a line. A stone or web on Blocks[2][0] closes the gap, and a
    // web on Blocks[1][0] takes away a partner.
    const std::vector<MoveCase> cases = {
        {"quiet board", {q, q, q, q, q, q, q, q, q}, [](PuzzlePlay*) {}, false},
        {"two, a gap and a third above", {q, q, q, q, q, "6........", q, "6........", "6........"},
         [](PuzzlePlay*) {}, true},
        {"the gap holds a stone",
         {q, q, q, q, q, "6........", q, "6........", "6........"},
         [](PuzzlePlay* b) { b->Blocks[2][0].Type = BLOCK_STONE; }, false},
        {"the gap is under a web",
         {q, q, q, q, q, "6........", q, "6........", "6........"},
         [](PuzzlePlay* b) { b->Blocks[2][0].TopType = 1; }, false},
        {"the partner is under a web",
         {q, q, q, q, q, "6........", q, "6........", "6........"},
         [](PuzzlePlay* b) { b->Blocks[1][0].TopType = 1; }, false},
        {"a pair in the last columns with the mover beside the gap",
         {q, q, q, q, q, q, q, "......6..", ".......66"}, [](PuzzlePlay*) {}, true},
        {"two, a gap and a third along the bottom row", {q, q, q, q, q, q, q, q, "66.6....."},
         [](PuzzlePlay*) {}, true},
        {"a free special", {q, q, q, q, "....R....", q, q, q, q}, [](PuzzlePlay*) {}, true},
        {"a special under a web", {q, q, q, q, "....R....", q, q, q, q},
         [](PuzzlePlay* b) { b->Blocks[4][4].TopType = 1; }, false},
    };
    for (const MoveCase& k : cases) {
        SCOPED_TRACE(k.name);
        fill(k.picture);
        k.setUp(board());
        // Passing false asks for the answer alone. The hint list must stay empty even when a move
        // is found, as the next check confirms.
        EXPECT_EQ(board()->Find_Match_Possible_Block(false), k.found);
        EXPECT_TRUE(board()->MatchAbleSprites.empty());
    }
}

TEST_F(BoardServicesTest, ShownMoveWigglesItsThreeBlocks) {
    fillWithMove();
    PuzzlePlay* b = board();
    ASSERT_TRUE(b->Find_Match_Possible_Block(true));
    // The order is fixed: the resting pair from rows 0 and 1 comes first, then the block from row
    // 3 that would move. The size is asserted because the indexes below rely on it.
    ASSERT_EQ(b->MatchAbleSprites.size(), 3u);
    EXPECT_EQ(b->MatchAbleSprites[0], b->Blocks[0][0].Sprite);
    EXPECT_EQ(b->MatchAbleSprites[1], b->Blocks[1][0].Sprite);
    EXPECT_EQ(b->MatchAbleSprites[2], b->Blocks[3][0].Sprite);
    for (platform::SpriteNode* s : b->MatchAbleSprites) {
        platform::Action* w = s->actionByTag(PuzzlePlay::kTagHintWiggleA);
        ASSERT_NE(w, nullptr);
        EXPECT_NEAR(w->duration(), 3.4f, 1e-4);
    }
    // Stopping one block mid-wiggle gives it back its resting scale and takes it off the list.
    step(45);
    platform::SpriteNode* first = b->MatchAbleSprites[0];
    // Makes sure that the wiggle has really changed the scale by now. Otherwise the check for the
    // resting 0.5 after the stop would pass without proving a reset.
    EXPECT_NE(first->scaleX(), 0.5f);
    // Stopping also erases the sprite from MatchAbleSprites, so index 0 then names the next block.
    // That is why the pointer was kept beforehand, and why code walking the list must not stop
    // sprites while it iterates.
    b->MatchAble_Action_Stop(first);
    EXPECT_EQ(first->scaleX(), 0.5f);
    EXPECT_EQ(first->actionByTag(PuzzlePlay::kTagHintWiggleA), nullptr);
    ASSERT_EQ(b->MatchAbleSprites.size(), 2u);
    // A new search stops the rest of the hint first.
    platform::SpriteNode* second = b->MatchAbleSprites[0];
    // Even a search that shows nothing clears the previous hint, so no block is left wiggling for
    // a move that may be gone.
    b->Find_Match_Possible_Block(false);
    EXPECT_TRUE(b->MatchAbleSprites.empty());
    EXPECT_EQ(second->scaleX(), 0.5f);
    EXPECT_EQ(second->actionByTag(PuzzlePlay::kTagHintWiggleA), nullptr);
}

// ---- the shuffle -------------------------------------------------------------------------------

TEST_F(BoardServicesTest, ShuffleLeavesAMoveAndKeepsObstaclesInPlace) {
    fillQuiet();
    PuzzlePlay* b = board();
    b->Blocks[4][4].Type = BLOCK_STONE;
    b->Blocks[6][2].TopType = 2;  // a boxed block stays where it is
    const ENUM_BLOCK_TYPE boxed = b->Blocks[6][2].Type;
    // This is the budget of attempts for one shuffle and is used up as it tries, so it has to be
    // filled before each call.
    b->ShuffleTryCount = 100;
    b->IsShuffle = false;
    const int sounds = plays("Shuffle");
    EXPECT_TRUE(b->Suffle_Normal_Block());
    // The shuffle leaves the next match check unmarked: a following no-match swap is undone.
    EXPECT_FALSE(b->IsShuffle);
    EXPECT_TRUE(b->Find_Match_Possible_Block(false));
    EXPECT_EQ(b->Blocks[4][4].Type, BLOCK_STONE);
    EXPECT_EQ(b->Blocks[6][2].Type, boxed);
    // One sound is expected for the whole shuffle, however many arrangements it had to try.
    EXPECT_EQ(plays("Shuffle"), sounds + 1);
    platform::Action* fall = b->actionByTag(PuzzlePlay::kTagFall);
    ASSERT_NE(fall, nullptr);
    EXPECT_FLOAT_EQ(fall->duration(), 0.3f);
    // The moved blocks glide to their new cells.
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            // Picks out plain, uncovered blocks. The stone fails the type test and the boxed block
            // at row 6, column 2 fails the TopType test, since neither is expected to glide.
            if (b->Blocks[r][c].Type >= BLOCK_COLOR_1 && b->Blocks[r][c].Type <= BLOCK_COLOR_3 &&
                b->Blocks[r][c].TopType == 0) {
                ASSERT_NE(b->Blocks[r][c].Sprite, nullptr);
                EXPECT_GE(b->Blocks[r][c].Sprite->runningActionCount(), 1);
            }
        }
    }
}

// The shuffle has to end even when no arrangement can help, and the board must still be told to
// continue.
TEST_F(BoardServicesTest, ShuffleWithNothingToMoveGivesUpAndLetsTheBoardSettle) {
    fillQuiet();
    PuzzlePlay* b = board();
    for (auto& row : b->Blocks) {
        for (BlockType& x : row) x.Type = BLOCK_STONE;
    }
    b->ShuffleTryCount = 100;
    // Starts as true here and as false in the test above. Between them they show that the shuffle
    // neither sets nor clears the mark.
    b->IsShuffle = true;
    const int sounds = plays("Shuffle");
    EXPECT_FALSE(b->Suffle_Normal_Block());
    EXPECT_TRUE(b->IsShuffle);  // the shuffle never touches the mark
    // The budget of 100 has been used up, which is what ends a search that cannot succeed.
    EXPECT_LT(b->ShuffleTryCount, 0);
    EXPECT_EQ(plays("Shuffle"), sounds + 1);
    // The fall is scheduled after a failure as well; without it nothing here would carry the turn
    // on.
    EXPECT_NE(b->actionByTag(PuzzlePlay::kTagFall), nullptr);
    for (const auto& row : b->Blocks) {
        for (const BlockType& x : row) EXPECT_EQ(x.Type, BLOCK_STONE);
    }
}

TEST_F(BoardServicesTest, ShuffleAfterManyFailedRecolouringsTurnsOneCookieIntoABlock) {
    // One plain block and cookies: no arrangement has a move until a cookie becomes a block.
    fillQuiet();
    PuzzlePlay* b = board();
    for (auto& row : b->Blocks) {
        for (BlockType& x : row) x.Type = BLOCK_STONE;
    }
    b->Blocks[0][0].Type = BLOCK_COLOR_1;
    b->Blocks[8][8].Type = BLOCK_PET_SNACK;
    // Puts the board in the state reached after many failed rounds, so the cookie is converted
    // without playing those rounds.
    b->ShuffleChangeCount = 11;
    b->setBreakPetSnackCount(0);
    // One cookie is announced as in flight and none has arrived. The conversion settles it, taking
    // the pair from 0 and 1 to 1 and 0, so the total the mission sees stays at 1.
    b->setBreakPetSnackCount_After(1);
    b->ShuffleTryCount = 100;
    // The result is not checked: two plain blocks among stones are too few for a match of three,
    // so a move is not to be expected even after the conversion.
    b->Suffle_Normal_Block();
    EXPECT_EQ(b->getBreakPetSnackCount(), 1);
    EXPECT_EQ(b->getBreakPetSnackCount_After(), 0);
    // A range is checked because the new block may take more than one colour.
    EXPECT_GE(b->Blocks[8][8].Type, BLOCK_COLOR_1);
    EXPECT_LE(b->Blocks[8][8].Type, BLOCK_COLOR_3);
}

// ---- firing specials ---------------------------------------------------------------------------

TEST_F(BoardServicesTest, DispatcherResultsCountersAndSounds) {
    const struct {
        ENUM_SPECIAL_BLOCK_TYPE kind;
        int result;
        // A pointer to the member lets the same loop read a different counter for each kind. A
        // null sound means that the row makes no claim about sound.
        int PuzzlePlay::*counter;
        const char* sound;
    } cases[] = {
        {SPECIAL_ROW, 1, &PuzzlePlay::BreakSpecialLineWidth, nullptr},
        {SPECIAL_COLUMN, 2, &PuzzlePlay::BreakSpecialLineHeight, nullptr},
        {SPECIAL_BOMB, 3, &PuzzlePlay::BreakSpecialBoom, "Explosion"},
        {SPECIAL_FIVE_MATCH, 5, &PuzzlePlay::BreakSpecialFiveCrash, "Special_Cast"},
        {SPECIAL_FISH, 6, &PuzzlePlay::BreakSpecialFish, nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        inPlay();
        fillQuiet();
        PuzzlePlay* b = board();
        BlockType& cell = b->Blocks[4][5];
        cell.Special = k.kind;
        // Locked by hand first, so that finding it open afterwards shows that the firing released
        // the cell.
        b->BlockMoveLock[4][5] = true;
        const int before = b->*k.counter;
        const int sounds = k.sound ? plays(k.sound) : 0;
        step(12);
        // The arguments are the cell, its column, its row and a delay, while the arrays are
        // indexed by row first: Blocks[4][5] is passed as 5, 4. The unequal numbers make a swapped
        // pair reach another cell's lock.
        EXPECT_EQ(b->SpecialBlock_Crash(cell, 5, 4, 0.f), k.result);
        EXPECT_EQ(b->*k.counter, before + 1);
        EXPECT_FALSE(b->BlockMoveLock[4][5]);
        if (k.sound) {
            EXPECT_EQ(plays(k.sound), sounds + 1);
        }
        EXPECT_FALSE(b->CellFlagA[4][5]) << "no missile is in flight to clear a target flag";
    }
}

// A result of 0 means that nothing fired, but the call can still have changed the cell: it may
// have opened its lock, used up its skip flag or torn its web.
TEST_F(BoardServicesTest, DispatcherSkipsWebsSkipFlagsAndKindsThatDoNothing) {
    fillQuiet();
    PuzzlePlay* b = board();
    BlockType& cell = b->Blocks[2][2];
    // Kinds 0, 3, 4: the cell is released and nothing fires.
    for (int kind : {0, 3, 4}) {
        cell.Special = ENUM_SPECIAL_BLOCK_TYPE(kind);
        b->BlockMoveLock[2][2] = true;
        EXPECT_EQ(b->SpecialBlock_Crash(cell, 2, 2, 0.f), 0) << kind;
        EXPECT_FALSE(b->BlockMoveLock[2][2]);
    }
    // Checked here, before the first real firing of this test, so a fall found now could only come
    // from the kinds that should do nothing.
    EXPECT_EQ(b->actionByTag(PuzzlePlay::kTagFall), nullptr);
    // The skip flag is used up by one hit; the next one fires.
    cell.Special = SPECIAL_ROW;
    cell.SkipCrash = true;
    const int rows = b->getBreakSpecialLineWidth();
    EXPECT_EQ(b->SpecialBlock_Crash(cell, 2, 2, 0.f), 0);
    EXPECT_FALSE(cell.SkipCrash);
    EXPECT_EQ(b->getBreakSpecialLineWidth(), rows);
    EXPECT_EQ(b->SpecialBlock_Crash(cell, 2, 2, 0.f), 1);
    EXPECT_EQ(b->getBreakSpecialLineWidth(), rows + 1);
    // A web over a special only tears.
    BlockType& webbed = b->Blocks[6][6];
    webbed.Special = SPECIAL_BOMB;
    webbed.TopType = 1;
    platform::SpriteNode* spider = platform::SpriteNode::create();
    // The web's picture is a child found by the name "Spider". It may outlive the change of
    // TopType for a few frames, which is why its removal is checked after a step.
    webbed.Sprite->addChild(spider, 1, "Spider");
    const int bombs = b->getBreakSpecialBoom();
    EXPECT_EQ(b->SpecialBlock_Crash(webbed, 6, 6, 0.f), 0);
    EXPECT_EQ(webbed.TopType, 0);
    EXPECT_EQ(webbed.Special, SPECIAL_BOMB);
    EXPECT_EQ(b->getBreakSpecialBoom(), bombs);
    step(8);
    EXPECT_EQ(webbed.Sprite->childByName("Spider"), nullptr);
    // Pending second blasts hit the bottom layer.
    for (ENUM_SPECIAL_BLOCK_TYPE kind : {SPECIAL_BOTTOM_HIT_1, SPECIAL_BOTTOM_HIT_2}) {
        b->Blocks[1][1].Special = kind;
        // The value 4 is kept for these pending blasts; the kinds in the table of the previous
        // test return 1, 2, 3, 5 and 6.
        EXPECT_EQ(b->SpecialBlock_Crash(b->Blocks[1][1], 1, 1, 0.f), 4);
    }
}

// Runs the same firings with the success flag off and on. Coins are due only in the second round:
// 1 for a row or a fish, 2 for a bomb and 3 for a five-match.
TEST_F(BoardServicesTest, EndBonusFiringsSendCoins) {
    PuzzlePlay* b = board();
    const struct {
        ENUM_SPECIAL_BLOCK_TYPE kind;
        int coins;
    } cases[] = {{SPECIAL_ROW, 1}, {SPECIAL_BOMB, 2}, {SPECIAL_FIVE_MATCH, 3}, {SPECIAL_FISH, 1}};
    for (bool success : {false, true}) {
        for (const auto& k : cases) {
            SCOPED_TRACE(k.kind);
            // A fresh board each time, so that no sweep or colour clear of the case before runs on.
            b->ClearMap();
            inPlay();
            fillQuiet();
            b->setSuccessGame(success);
            b->Blocks[3][3].Special = k.kind;
            const int before = b->getBreakCoinCount();
            b->SpecialBlock_Crash(b->Blocks[3][3], 3, 3, 0.f);
            // Coins reach the counter when they land, so reading it straight after the firing
            // would be too early.
            step(80);  // the coins' flights
            EXPECT_EQ(b->getBreakCoinCount() - before, success ? k.coins : 0);
        }
    }
}

TEST_F(BoardServicesTest, DeferredFiringFreesItsIntegersAndFiresAtOnce) {
    fillQuiet();
    PuzzlePlay* b = board();
    b->Blocks[5][1].Special = SPECIAL_BOMB;
    b->BlockMoveLock[5][1] = true;
    const std::size_t mark = logMark();
    // The callee takes over both heap integers, column 1 and row 5, so the caller must not delete
    // or reuse them. The result 3 is the one the dispatcher gives for a bomb.
    EXPECT_EQ(b->Delay_SpecialBlock_Crash(new int(1), new int(5)), 3);
    EXPECT_TRUE(hasLog("stopAllActions Point :: 5", mark));
    EXPECT_FALSE(b->BlockMoveLock[5][1]);
    // A missing coordinate gives 0 and fires nothing, yet the integer that was passed is still
    // handed over.
    EXPECT_EQ(b->Delay_SpecialBlock_Crash(nullptr, new int(5)), 0);
    // The item form waits for the next frame.
    b->Blocks[2][7].Special = SPECIAL_COLUMN;
    const int columns = b->getBreakSpecialLineHeight();
    b->Make_Use_Item_Effect(b->Blocks[2][7], 7, 2);
    EXPECT_EQ(b->getBreakSpecialLineHeight(), columns);
    step(1);
    EXPECT_EQ(b->getBreakSpecialLineHeight(), columns + 1);
}

TEST_F(BoardServicesTest, CombinationsReleaseTheirCellsAndLetTheBoardFall) {
    using Combo = std::function<void(PuzzlePlay*, int*, int*, int*, int*)>;
    // The pairs with a fish (the pairs without one have their own combination tests).
    const std::vector<Combo> combos = {
        [](PuzzlePlay* b, int* a, int* c, int* d, int* e) { b->CrashAction_Square_Width(a, c, d, e); },
        [](PuzzlePlay* b, int* a, int* c, int* d, int* e) { b->CrashAction_Square_Height(a, c, d, e); },
        [](PuzzlePlay* b, int* a, int* c, int* d, int* e) { b->CrashAction_Square_Boom(a, c, d, e); },
        [](PuzzlePlay* b, int* a, int* c, int* d, int* e) { b->CrashAction_Square_Square(a, c, d, e); },
    };
    for (std::size_t i = 0; i < combos.size(); ++i) {
        SCOPED_TRACE(i);
        inPlay();
        fillQuiet();
        PuzzlePlay* b = board();
        b->BlockMoveLock[4][4] = b->BlockMoveLock[4][5] = true;
        b->setEqualCrashAnimation(true);
        // The four integers are the column and row of each cell, here (4, 4) and (5, 4), matching
        // the locks at [4][4] and [4][5]. Fresh ones are allocated for each call because the
        // combination takes them over.
        combos[i](b, new int(4), new int(4), new int(5), new int(4));
        EXPECT_FALSE(b->BlockMoveLock[4][4]);
        EXPECT_FALSE(b->BlockMoveLock[4][5]);
        platform::Action* fall = b->actionByTag(PuzzlePlay::kTagFall);
        ASSERT_NE(fall, nullptr);
        EXPECT_FLOAT_EQ(fall->duration(), 0.5f);
    }
    // The five-match pairs with a point, and the pair of five-matches on the swap's cells.
    PuzzlePlay* b = board();
    const int fives = b->getBreakSpecialFiveCrash();
    b->CrashAction_Equal_WH(new int(1), new int(1), new int(2), new int(1), platform::Vec2(2, 1));
    b->CrashAction_Equal_Boom(new int(1), new int(1), new int(2), new int(1), platform::Vec2(2, 1));
    b->CrashAction_Square_Equal(new int(1), new int(1), new int(2), new int(1), platform::Vec2(2, 1));
    // The pair of five-matches takes no arguments and reads the swap from here as column, row,
    // column, row. The values 3, 3, 3, 4 name Blocks[3][3] and Blocks[4][3], so they must be set
    // before the call.
    b->ChangeCells[0] = 3;
    b->ChangeCells[1] = 3;
    b->ChangeCells[2] = 3;
    b->ChangeCells[3] = 4;
    b->BlockMoveLock[3][3] = b->BlockMoveLock[4][3] = true;
    b->CrashAction_Equal_Equal();
    EXPECT_FALSE(b->BlockMoveLock[3][3]);
    EXPECT_FALSE(b->BlockMoveLock[4][3]);
    // Four combinations add five in total, so at least one of them counts more than once.
    EXPECT_EQ(b->getBreakSpecialFiveCrash(), fives + 5);
}

TEST_F(BoardServicesTest, SecondBlastSettlesTheBoardAndEqualCrashEndClearsItsFlag) {
    fillQuiet();
    PuzzlePlay* b = board();
    b->Blocks[2][2].Special = SPECIAL_BOTTOM_HIT_2;
    b->Blocks[7][7].Special = SPECIAL_BOTTOM_HIT_1;
    // One call with 2 clears both pending kinds, so the argument does not restrict it to cells
    // marked SPECIAL_BOTTOM_HIT_2.
    b->Boom_Crash_Part2(2);
    EXPECT_EQ(b->Blocks[2][2].Special, SPECIAL_NONE);
    EXPECT_EQ(b->Blocks[7][7].Special, SPECIAL_NONE);
    step(31);  // the second blast lets the board fall 0.5 s later
    // The delayed fall marks the board as moving and shuts out touches, so the player cannot swap
    // while blocks drop.
    EXPECT_TRUE(b->getMoving());
    EXPECT_TRUE(game()->getTouchDisable(TOUCH_DISABLE_FIRST));
    b->setEqualCrashAnimation(true);
    b->EqualBlock_Crash_End();
    EXPECT_FALSE(b->getEqualCrashAnimation());
}

TEST_F(BoardServicesTest, GlowBeforeTheExplosionIsAddedOnce) {
    fillQuiet();
    PuzzlePlay* b = board();
    platform::SpriteNode* s = b->Blocks[1][1].Sprite;
    const int actions = s->runningActionCount();
    b->BlockAction_Before_Explore(s);
    ASSERT_NE(s->childByName("eff_union"), nullptr);
    EXPECT_EQ(s->runningActionCount(), actions + 1);
    // The second call finds the glow already on the sprite and must not start another action, or
    // repeated calls would pile up effects on one block.
    b->BlockAction_Before_Explore(s);
    EXPECT_EQ(s->runningActionCount(), actions + 1);
    // Passes when it returns without crashing; a cell without a sprite may be handed in.
    b->BlockAction_Before_Explore(nullptr);
}

// ---- the end bonus and the items ---------------------------------------------------------------

TEST_F(BoardServicesTest, BonusFiringPassFiresWhatIsLeft) {
    fillQuiet();
    PuzzlePlay* b = board();
    setLevel({10}, {0}, 20);
    b->setIsEnddingAction(true);  // the bonus is running
    b->Blocks[1][1].Special = SPECIAL_ROW;
    b->Blocks[6][3].Special = SPECIAL_FISH;
    // All three flags start raised, so the check below can see the pass lower them.
    b->StoneInfectionRemoved = b->IceInfectionRemoved = b->HasGoodInfection = true;
    const int rows = b->getBreakSpecialLineWidth();
    const int fish = b->getBreakSpecialFish();
    EXPECT_TRUE(b->Make_SpecialBlock_GameSuccess_CrashBlock());
    EXPECT_FALSE(b->StoneInfectionRemoved || b->IceInfectionRemoved || b->HasGoodInfection);
    EXPECT_TRUE(b->getIsEnddingCrash());
    ASSERT_NE(b->actionByTag(PuzzlePlay::kTagFall), nullptr);
    step(4);  // 0 s and 0.05 s
    EXPECT_EQ(b->getBreakSpecialLineWidth(), rows + 1);
    EXPECT_EQ(b->getBreakSpecialFish(), fish + 1);

    // Nothing left during the bonus: no firing, and the bonus goes on.
    b->Blocks[1][1].Special = b->Blocks[6][3].Special = SPECIAL_NONE;
    // Removes the fall left by the first pass. Without this the null check below would find that
    // old action and say nothing about the empty pass.
    b->stopActions();
    EXPECT_FALSE(b->Make_SpecialBlock_GameSuccess_CrashBlock());
    EXPECT_EQ(b->actionByTag(PuzzlePlay::kTagFall), nullptr);
    // Outside the bonus the empty pass closes the firing phase.
    b->setIsEnddingAction(false);
    // The empty pass returns false in both situations. What differs is the fall: outside the bonus
    // one is scheduled, and once it has run the firing phase is closed.
    EXPECT_FALSE(b->Make_SpecialBlock_GameSuccess_CrashBlock());
    ASSERT_NE(b->actionByTag(PuzzlePlay::kTagFall), nullptr);
    step(20);
    EXPECT_FALSE(b->getIsEnddingCrash());
}

// An item is used in two calls, first the flight and then the crash. The selection has to survive
// the first, because the second still needs it, and is cleared by the second.
TEST_F(BoardServicesTest, ItemStepsCountTheUseAndClearTheSelection) {
    PuzzlePlay* b = board();
    using Step = void (PuzzlePlay::*)();
    const struct {
        Step show;
        Step step;
        int PuzzlePlay::*count;
    } items[] = {{&PuzzlePlay::Make_ItemUseAction_1, &PuzzlePlay::Play_Item_Action_1, &PuzzlePlay::UseItemCount_1},
                 {&PuzzlePlay::Make_ItemUseAction_2, &PuzzlePlay::Play_Item_Action_2, &PuzzlePlay::UseItemCount_2},
                 {&PuzzlePlay::Make_ItemUseAction_3, &PuzzlePlay::Play_Item_Action_3, &PuzzlePlay::UseItemCount_3}};
    for (const auto& item : items) {
        b->stopActions();
        fillQuiet();
        // Every field that the crash step should reset is first given a value other than its
        // cleared one, so an omitted reset shows up as a failure.
        b->TouchLock = true;
        b->SelectCol = 3;
        b->SelectRow = 2;
        b->DragDirection = 2;
        b->SelectBlockSprite = b->Blocks[2][3].Sprite;
        b->ItemTargetSprite = b->Blocks[2][3].Sprite;
        b->setUseItemTutorial(true);
        // Lowered first because the crash step is expected to raise both, the opposite of what the
        // bonus firing pass does with them.
        b->StoneInfectionRemoved = b->IceInfectionRemoved = false;
        const int before = b->*item.count;
        // The flight show counts nothing and keeps the selection for the crash step.
        (b->*item.show)();
        EXPECT_EQ(b->*item.count, before);
        EXPECT_TRUE(b->TouchLock);
        EXPECT_EQ(b->SelectCol, 3);
        EXPECT_EQ(b->SelectRow, 2);
        (b->*item.step)();
        EXPECT_EQ(b->*item.count, before + 1);
        EXPECT_FALSE(b->TouchLock);
        EXPECT_EQ(b->SelectCol, 0);
        EXPECT_EQ(b->SelectRow, 0);
        EXPECT_EQ(b->DragDirection, 0);
        EXPECT_EQ(b->SelectBlockSprite, nullptr);
        EXPECT_EQ(b->ItemTargetSprite, nullptr);
        EXPECT_FALSE(b->getUseItemTutorial());
        EXPECT_TRUE(b->StoneInfectionRemoved);
        EXPECT_TRUE(b->IceInfectionRemoved);
    }
}

}  // namespace
