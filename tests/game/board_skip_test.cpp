// The skip of the end bonus: the tap that starts it, the instant bonus, the firings on data with
// their coins, the refill in place, the matching pass and its specials, the second blast, and
// the finish with its hand-over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board_still_fixture.h"
#include "common/SoundManager.h"
#include "platform/action.h"
#include "platform/random.h"

namespace velmora::test {
namespace {

namespace act = platform::act;

constexpr int kCoinIcon = 177;
constexpr int kBonusSoundTag = 55856737;

class SkipTest : public StillBoardTest {
protected:
    static int typeAt(int col, int row) { return board()->Blocks[row][col].Type; }
    static ENUM_SPECIAL_BLOCK_TYPE specialAt(int col, int row) { return board()->Blocks[row][col].Special; }
    static void noSwap() {
        for (int& v : board()->SwapCells) v = -1;
    }
    // Every cell of the board empty and off the board but the listed ones, which get their colour
    // and special (a real sprite each).
    void only(const std::vector<std::vector<int>>& cells) {
        emptyBoard();
        PuzzlePlay* b = board();
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) b->UseBlock[r][c] = false;
        }
        for (const auto& cell : cells) {
            putBlock(cell[0], cell[1], cell[2], static_cast<ENUM_SPECIAL_BLOCK_TYPE>(cell.size() > 3 ? cell[3] : 0));
        }
    }
    // The level won, its result show over: the state in which a tap skips the rest.
    void wonAndSkippable(int moves, int used) {
        metMissions(moves);
        PuzzlePlay* b = board();
        b->setUserMoveCount(used);
        b->setIsPlayGame(false);
        b->setIsMakeEnding(true);
        b->setIsEnddingAction(true);
        b->setIsEnddingCrash(true);
        b->setIsStatueAction(true);
        b->setIsEnddingAquaSplash(true);
        b->setSuccessGame(true);
    }
};

// ---- firing on data --------------------------------------------------------------------------

TEST_F(SkipTest, EveryFiringAddsTheCoinsOfItsKind) {
    struct Case {
        int special;
        int coins;
        int leftInCell;  // the cell's special after the firing
    };
    const std::vector<Case> cases = {
        {SPECIAL_ROW, 1, SPECIAL_NONE},        {SPECIAL_COLUMN, 1, SPECIAL_NONE},
        {SPECIAL_FISH, 1, SPECIAL_NONE},       {SPECIAL_BOMB, 2, SPECIAL_BOTTOM_HIT_1},
        {SPECIAL_FIVE_MATCH, 3, SPECIAL_NONE}, {3, 0, 3},
        {4, 0, 4},                             {SPECIAL_BOTTOM_HIT_1, 0, SPECIAL_BOTTOM_HIT_1},
        {SPECIAL_BOTTOM_HIT_2, 0, SPECIAL_BOTTOM_HIT_2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.special);
        fillQuiet();
        UIInGameMissionInfo* icon = watchMissionKind(kCoinIcon);
        ASSERT_NE(icon, nullptr);
        const std::size_t pulsed = icon->getPulsedKinds().size();
        PuzzlePlay* b = board();
        b->setBreakCoinCount(4);
        b->setBreakCoinCount_After(1);
        putBlock(4, 4, 4, static_cast<ENUM_SPECIAL_BLOCK_TYPE>(c.special));
        b->Skip_SpecialCrash(b->Blocks[4][4], 4, 4);
        EXPECT_EQ(b->getBreakCoinCount(), 4 + c.coins);
        EXPECT_EQ(b->getBreakCoinCount_After(), c.coins > 0 ? 0 : 1);
        const std::vector<int>& kinds = icon->getPulsedKinds();
        ASSERT_EQ(kinds.size(), pulsed + static_cast<std::size_t>(c.coins));
        for (std::size_t i = pulsed; i < kinds.size(); ++i) EXPECT_EQ(kinds[i], kCoinIcon);
        EXPECT_EQ(specialAt(4, 4), c.leftInCell);
    }
}

TEST_F(SkipTest, FiringsClearTheirShapesAndChainButNeverHitDropObjects) {
    // A row of colour 4 at row 4 on an otherwise quiet board, one cell of it replaced by a drop
    // object; the special fires at (4, 4).
    struct Case {
        const char* name;
        int special;
        std::vector<std::pair<int, int>> cleared;  // cells left empty
        std::vector<std::pair<int, int>> kept;     // cells keeping their block
    };
    const std::vector<Case> cases = {
        {"row", SPECIAL_ROW, {{0, 4}, {3, 4}, {4, 4}, {5, 4}, {7, 4}, {8, 4}}, {{4, 3}, {4, 5}}},
        {"column", SPECIAL_COLUMN, {{4, 0}, {4, 3}, {4, 4}, {4, 5}, {4, 8}}, {{3, 4}, {5, 4}}},
        {"bomb", SPECIAL_BOMB, {{3, 3}, {3, 4}, {3, 5}, {4, 3}, {4, 5}, {5, 3}, {5, 5}}, {{2, 4}, {6, 4}, {4, 4}}},
        {"five-match", SPECIAL_FIVE_MATCH, {{0, 4}, {3, 4}, {4, 4}, {5, 4}, {8, 4}}, {{4, 3}, {4, 5}}},
    };
    for (int drop : {BLOCK_DROP_OBJECT_1, BLOCK_DROP_OBJECT_2, BLOCK_DROP_OBJECT_3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " drop " + std::to_string(drop));
            fillQuiet();
            PuzzlePlay* b = board();
            for (int col = 0; col < 9; ++col) putBlock(col, 4, 4);
            putBlock(4, 4, 4, static_cast<ENUM_SPECIAL_BLOCK_TYPE>(c.special));
            // The drop object stands where each firing would reach it.
            const int dc = c.special == SPECIAL_COLUMN ? 4 : 6;
            const int dr = c.special == SPECIAL_COLUMN ? 6 : 4;
            const int bc = c.special == SPECIAL_BOMB ? 5 : dc;
            const int br = c.special == SPECIAL_BOMB ? 4 : dr;
            b->Blocks[br][bc].Type = static_cast<ENUM_BLOCK_TYPE>(drop);
            b->Skip_SpecialCrash(b->Blocks[4][4], 4, 4);
            EXPECT_EQ(typeAt(bc, br), drop);
            for (const auto& cell : c.cleared) EXPECT_EQ(typeAt(cell.first, cell.second), BLOCK_EMPTY) << cell.first << "," << cell.second;
            for (const auto& cell : c.kept) EXPECT_NE(typeAt(cell.first, cell.second), BLOCK_EMPTY) << cell.first << "," << cell.second;
        }
    }
}

TEST_F(SkipTest, AHitSpecialFiresInTurnAndAFishTakesOnePlainBlock) {
    fillQuiet();
    PuzzlePlay* b = board();
    b->setBreakCoinCount(0);
    putBlock(4, 4, 4, SPECIAL_ROW);
    putBlock(7, 4, 5, SPECIAL_COLUMN);
    putBlock(7, 0, 6, SPECIAL_BOMB);
    b->Skip_SpecialCrash(b->Blocks[4][4], 4, 4);
    // Row 4, then column 7 from the column clearer it hit, then the bomb at the column's foot.
    EXPECT_EQ(b->getBreakCoinCount(), 4);
    for (int c = 0; c < 9; ++c) EXPECT_EQ(typeAt(c, 4), BLOCK_EMPTY);
    for (int r = 1; r < 9; ++r) EXPECT_EQ(typeAt(7, r), BLOCK_EMPTY);
    EXPECT_EQ(specialAt(7, 0), SPECIAL_BOTTOM_HIT_1);
    EXPECT_EQ(typeAt(6, 1), BLOCK_EMPTY);

    fillQuiet();
    putBlock(2, 2, 4, SPECIAL_FISH);
    b->Skip_SpecialCrash(b->Blocks[2][2], 2, 2);
    int empty = 0;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) empty += typeAt(c, r) == BLOCK_EMPTY ? 1 : 0;
    }
    EXPECT_EQ(typeAt(2, 2), BLOCK_EMPTY);
    EXPECT_EQ(empty, 2);

    // With no plain block left the fish takes only its own cell.
    only({{2, 2, 4, SPECIAL_FISH}, {5, 5, 3, 3}});
    b->Skip_SpecialCrash(b->Blocks[2][2], 2, 2);
    EXPECT_EQ(typeAt(2, 2), BLOCK_EMPTY);
    EXPECT_EQ(typeAt(5, 5), 3);
}

TEST_F(SkipTest, TheSecondBlastHitsTheBombsSquareAgainAndClearsItsMark) {
    fillQuiet();
    PuzzlePlay* b = board();
    b->ScorePerBlock = 10;
    putBlock(4, 4, 4, SPECIAL_BOTTOM_HIT_1);
    b->Blocks[5][5].Type = BLOCK_DROP_OBJECT_1;
    // A mark left on an empty cell is cleared, not found again.
    b->releaseCellSpriteFor(0, 8);
    b->Blocks[8][0] = BlockType();
    b->Blocks[8][0].Special = SPECIAL_BOTTOM_HIT_1;
    b->Skip_boomCrash2();
    EXPECT_EQ(typeAt(4, 4), BLOCK_EMPTY);
    EXPECT_EQ(specialAt(4, 4), SPECIAL_NONE);
    EXPECT_EQ(specialAt(0, 8), SPECIAL_NONE);
    for (int r = 3; r <= 5; ++r) {
        for (int c = 3; c <= 5; ++c) {
            if (c == 5 && r == 5) continue;
            EXPECT_EQ(typeAt(c, r), BLOCK_EMPTY) << c << "," << r;
        }
    }
    EXPECT_EQ(typeAt(5, 5), BLOCK_DROP_OBJECT_1);
    EXPECT_NE(typeAt(2, 4), BLOCK_EMPTY);
    EXPECT_EQ(b->ScorePerBlock, 15);
}

// ---- the matching pass -----------------------------------------------------------------------

TEST_F(SkipTest, ARunMakesItsSpecialOnTheLastSwapsCellsFirst) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> run;  // colour-6 cells; the first starts the check
        std::vector<int> swap;                 // the last swap's four entries
        std::pair<int, int> at;                // the cell that gets the special ({-1, -1}: drawn)
        int special;
        std::vector<int> swapAfter;
    };
    const std::vector<std::pair<int, int>> four = {{2, 0}, {3, 0}, {4, 0}, {5, 0}};
    const std::vector<std::pair<int, int>> tall = {{2, 0}, {2, 1}, {2, 2}, {2, 3}};
    const std::vector<Case> cases = {
        {"horizontal four", four, {3, 0, 8, 8}, {3, 0}, SPECIAL_COLUMN, {-1, -1, 8, 8}},
        {"vertical four", tall, {8, 8, 2, 2}, {2, 2}, SPECIAL_ROW, {8, 8, -1, -1}},
        {"first swap cell first", four, {5, 0, 2, 0}, {5, 0}, SPECIAL_COLUMN, {-1, -1, 2, 0}},
        {"horizontal five", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, {8, 8, 4, 0}, {4, 0}, SPECIAL_FIVE_MATCH,
         {8, 8, -1, -1}},
        {"vertical six", {{6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}, {6, 6}}, {6, 6, 0, 0}, {6, 6}, SPECIAL_FIVE_MATCH,
         {-1, -1, 0, 0}},
        {"corner", {{2, 0}, {3, 0}, {4, 0}, {2, 1}, {2, 2}}, {2, 2, 8, 8}, {2, 2}, SPECIAL_BOMB, {-1, -1, 8, 8}},
        {"tee with a long stem", {{2, 4}, {3, 4}, {4, 4}, {3, 2}, {3, 3}, {3, 5}, {3, 6}}, {3, 6, 8, 8}, {3, 6},
         SPECIAL_FIVE_MATCH, {-1, -1, 8, 8}},
        {"three", {{2, 0}, {3, 0}, {4, 0}}, {3, 0, 8, 8}, {-1, -1}, SPECIAL_NONE, {3, 0, 8, 8}},
        {"swap cells outside", four, {8, 8, 7, 7}, {-1, -1}, SPECIAL_COLUMN, {8, 8, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillQuiet();
        PuzzlePlay* b = board();
        for (const auto& cell : c.run) putBlock(cell.first, cell.second, 6);
        for (int i = 0; i < 4; ++i) b->SwapCells[i] = c.swap[static_cast<std::size_t>(i)];
        b->init_BlockMatchChecked();
        b->Skip_Check_Block(c.run[0].second, c.run[0].first);
        int made = 0;
        for (const auto& cell : c.run) {
            const bool special = specialAt(cell.first, cell.second) != SPECIAL_NONE;
            made += special ? 1 : 0;
            // The special's cell leaves the pass; every other cell of the shape is flagged.
            EXPECT_EQ(b->MatchChecked[cell.second][cell.first], !special) << cell.first << "," << cell.second;
            if (special) {
                EXPECT_EQ(specialAt(cell.first, cell.second), c.special);
            }
        }
        EXPECT_EQ(made, c.special == SPECIAL_NONE ? 0 : 1);
        if (c.at.first >= 0) {
            EXPECT_EQ(specialAt(c.at.first, c.at.second), c.special);
        }
        for (int i = 0; i < 4; ++i) EXPECT_EQ(b->SwapCells[i], c.swapAfter[static_cast<std::size_t>(i)]) << i;
        int flagged = 0;
        for (auto& row : b->MatchChecked) {
            for (bool f : row) flagged += f ? 1 : 0;
        }
        EXPECT_EQ(flagged, static_cast<int>(c.run.size()) - made);
    }
}

TEST_F(SkipTest, ARunOfSpecialsOnlyGetsNoSpecialAndBoxesOrWaitingBombsBreakARun) {
    fillQuiet();
    PuzzlePlay* b = board();
    noSwap();
    for (int c = 2; c <= 5; ++c) putBlock(c, 0, 6, static_cast<ENUM_SPECIAL_BLOCK_TYPE>(3));
    b->init_BlockMatchChecked();
    b->Skip_Check_Block(0, 2);
    for (int c = 2; c <= 5; ++c) {
        EXPECT_TRUE(b->MatchChecked[0][c]);
        EXPECT_EQ(specialAt(c, 0), 3);
    }

    struct Case {
        const char* name;
        void (*breakIt)(BlockType&);
    };
    const std::vector<Case> breakers = {
        {"box", [](BlockType& x) { x.TopType = 2; }},
        {"waiting bomb", [](BlockType& x) { x.Special = SPECIAL_BOTTOM_HIT_1; }},
        {"five-match", [](BlockType& x) { x.Special = SPECIAL_FIVE_MATCH; }},
    };
    for (const Case& c : breakers) {
        SCOPED_TRACE(c.name);
        fillQuiet();
        for (int col = 2; col <= 5; ++col) putBlock(col, 0, 6);
        c.breakIt(b->Blocks[0][4]);
        b->init_BlockMatchChecked();
        b->Skip_Check_Block(0, 2);
        for (int col = 2; col <= 5; ++col) EXPECT_FALSE(b->MatchChecked[0][col]) << col;
        // A box over the first cell starts nothing at all.
        fillQuiet();
        for (int col = 2; col <= 5; ++col) putBlock(col, 0, 6);
        b->Blocks[0][2].TopType = 2;
        b->init_BlockMatchChecked();
        b->Skip_Check_Block(0, 2);
        for (int col = 2; col <= 5; ++col) EXPECT_FALSE(b->MatchChecked[0][col]) << col;
    }
}

TEST_F(SkipTest, AMatchingPassRemovesItsRunsAndFiresTheSpecialsInThem) {
    fillQuiet();
    PuzzlePlay* b = board();
    noSwap();
    b->SwapCells[0] = 3;
    b->SwapCells[1] = 0;
    b->ScorePerBlock = 10;
    b->setBreakCoinCount(0);
    b->CellFlagA[7][7] = true;
    // A four at the foot, and a three in row 2 whose middle cell is a row clearer of its colour.
    for (int c = 2; c <= 5; ++c) putBlock(c, 0, 6);
    for (int c = 2; c <= 4; ++c) putBlock(c, 2, 5, c == 3 ? SPECIAL_ROW : SPECIAL_NONE);
    b->Skip_BlockMove();
    EXPECT_EQ(specialAt(3, 0), SPECIAL_COLUMN);
    EXPECT_EQ(typeAt(3, 0), 6);
    for (int c : {2, 4, 5}) EXPECT_EQ(typeAt(c, 0), BLOCK_EMPTY) << c;
    for (int c = 0; c < 9; ++c) EXPECT_EQ(typeAt(c, 2), BLOCK_EMPTY) << c;
    EXPECT_EQ(b->getBreakCoinCount(), 1);
    EXPECT_NE(typeAt(0, 0), BLOCK_EMPTY);
    EXPECT_FALSE(b->CellFlagA[7][7]);
    // The pass takes its flagged cells in row order: (2, 2) is removed before the row clearer
    // fires, which raises the step once for itself and once for each of the 7 cells it still hits.
    EXPECT_EQ(b->ScorePerBlock, 10 + 5 * (1 + 7) + 5);
}

// ---- the resolution loop ---------------------------------------------------------------------

TEST_F(SkipTest, TheRefillFillsEmptyCellsInPlaceWithSixColoursDuringTheBonus) {
    struct Case {
        bool ending;
        int kinds;
        int kindsAfter;
        int highest;  // the highest colour drawn
    };
    // A board of fewer than three colours would refill into lines for ever: it draws three.
    for (const Case& c : std::vector<Case>{{true, 3, 6, 6}, {false, 3, 3, 3}, {false, 5, 5, 5}, {false, 1, 1, 3},
                                           {false, 0, 0, 3}}) {
        SCOPED_TRACE(std::to_string(c.ending) + " " + std::to_string(c.kinds));
        platform::random::seed(7);
        emptyBoard();
        PuzzlePlay* b = board();
        b->setIsEnddingAction(c.ending);
        b->BlockKindCount = c.kinds;
        // A block over an empty cell stays where it is; a cell off the board stays empty.
        b->Blocks[5][4].Type = BLOCK_STONE;
        b->UseBlock[8][8] = false;
        EXPECT_TRUE(b->skipRefillInPlace());
        EXPECT_EQ(b->BlockKindCount, c.kindsAfter);
        int highest = 0;
        for (int r = 0; r < 9; ++r) {
            for (int col = 0; col < 9; ++col) {
                if ((col == 4 && r == 5) || (col == 8 && r == 8)) continue;
                const int t = typeAt(col, r);
                EXPECT_GE(t, 1);
                EXPECT_LE(t, c.highest);
                highest = std::max(highest, t);
            }
        }
        EXPECT_EQ(highest, c.highest);
        EXPECT_EQ(typeAt(4, 5), BLOCK_STONE);
        EXPECT_EQ(typeAt(8, 8), BLOCK_EMPTY);
        EXPECT_FALSE(b->skipRefillInPlace());
    }
}

TEST_F(SkipTest, TheLoopFiresBeforeItMatchesAndEndsOnSpecialsLeftInPlace) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> cells;  // col, row, colour, special
        bool emptyCorner;                     // a usable empty cell for the first refill
        int coins;
        int scoreStep;  // ScorePerBlock after the loop, from 10
    };
    const std::vector<Case> cases = {
        // The row clearer goes first and breaks the four under it to a three-less column: had a
        // matching pass gone first, the four would have made a row clearer (one coin more).
        {"fire first",
         {{4, 0, 6}, {4, 1, 6}, {4, 2, 6}, {4, 3, 6}, {3, 1, 4, SPECIAL_ROW}},
         true,
         1,
         25},
        // Kinds 3, 4 and 7 stay and are never found again; a full board runs no matching pass.
        {"left in place", {{0, 0, 6}, {1, 0, 6}, {2, 0, 6}, {5, 5, 1, 3}, {6, 6, 2, 4}, {7, 7, 3, 7}}, false, 0, 10},
        // A bomb alone: the first blast, the second blast, then one matching pass on the refill.
        {"bomb", {{4, 4, 5, SPECIAL_BOMB}}, false, 2, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        only(c.cells);
        PuzzlePlay* b = board();
        if (c.emptyCorner) b->UseBlock[8][0] = true;
        noSwap();
        b->setIsEnddingAction(false);
        b->BlockKindCount = 3;
        b->ScorePerBlock = 10;
        b->setBreakCoinCount(0);
        const int clears = b->getClearMapCount();
        b->Skip_BlockCreate();
        EXPECT_EQ(b->getBreakCoinCount(), c.coins);
        EXPECT_EQ(b->ScorePerBlock, c.scoreStep);
        EXPECT_EQ(b->getClearMapCount(), clears + 1);
    }
}

TEST_F(SkipTest, TheQuickBonusTurnsTheMovesLeftIntoLineClearersAtOnce) {
    struct Case {
        const char* name;
        int moves;
        int used;
        bool fewCells;  // only three plain cells on the board
        int made;
    };
    const std::vector<Case> cases = {
        {"five left", 10, 5, false, 5},
        {"none left", 10, 10, false, 0},
        {"more moves than cells", 20, 0, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        metMissions(c.moves);
        if (c.fewCells) {
            // Three plain cells; a stone, a boxed block and a special are no candidates.
            only({{0, 0, 1}, {4, 4, 2}, {8, 8, 3}, {1, 1, 1}, {2, 2, 1}, {3, 3, 2, SPECIAL_BOMB}});
            board()->Blocks[1][1].Type = BLOCK_STONE;
            board()->Blocks[2][2].TopType = 2;
        } else {
            fillQuiet();
        }
        PuzzlePlay* b = board();
        b->setUserMoveCount(c.used);
        b->Make_SpecialBlock_GameSuccess_Quick();
        int made = 0;
        for (int r = 0; r < 9; ++r) {
            for (int col = 0; col < 9; ++col) {
                const ENUM_SPECIAL_BLOCK_TYPE s = specialAt(col, r);
                if (s == SPECIAL_ROW || s == SPECIAL_COLUMN) ++made;
            }
        }
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(b->getUserMoveCount(), c.used);
        EXPECT_EQ(b->EndBonusCount, c.moves - c.used);
    }
}

// ---- the tap and the finish ------------------------------------------------------------------

TEST_F(SkipTest, ATapAfterTheResultShowSkipsAndHandsOverOneSecondLater) {
    wonAndSkippable(12, 7);
    fillQuiet();
    PuzzlePlay* b = board();
    platform::Action* fall = act::sequence({act::wait(5.f), act::call([] {})});
    fall->setTag(PuzzlePlay::kTagFall);
    b->run(fall);
    SoundManager* sound = SoundManager::GetInstance();
    ASSERT_NE(sound, nullptr);
    platform::Action* pending = act::sequence({act::wait(5.f), act::call([] {})});
    pending->setTag(kBonusSoundTag);
    sound->run(pending);
    game()->setTouchDisable(TOUCH_DISABLE_FIRST, true);
    b->setMoving(true);
    const int clears = b->getClearMapCount();
    const std::size_t mark = logMark();

    harness().tap(20.f, 200.f);
    step(1);
    EXPECT_TRUE(hasLog("[PuzzlePlay] Skip_EndGame", mark));
    EXPECT_TRUE(logStartingWith("[PuzzlePlay] TouchBegin_CheckPuzzle", mark).empty());
    EXPECT_FALSE(b->getIsEnddingAction());
    EXPECT_FALSE(b->getIsEnddingCrash());
    EXPECT_FALSE(b->getIsMakeEnding());
    EXPECT_FALSE(b->getIsStatueAction());
    EXPECT_FALSE(b->getIsEnddingAquaSplash());
    EXPECT_FALSE(b->getMoving());
    EXPECT_FALSE(game()->m_bTouchDisable[TOUCH_DISABLE_FIRST]);
    EXPECT_EQ(b->runningActionCountByTag(PuzzlePlay::kTagFall), 0);
    EXPECT_EQ(sound->runningActionCountByTag(kBonusSoundTag), 0);
    EXPECT_EQ(b->getUserMoveCount(), 7);
    EXPECT_EQ(b->getClearMapCount(), clears + 1);
    const std::string level = std::to_string(b->getMapIndex());
    const auto success = analytics("Success_stage1");
    ASSERT_EQ(success.size(), 1u);
    ASSERT_GE(success[0].args.size(), 5u);
    EXPECT_EQ(success[0].args[3], "move_count");
    EXPECT_EQ(success[0].args[4], level + "_5");
    EXPECT_EQ(analytics("use_item1").size(), 1u);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) EXPECT_EQ(b->Blocks[r][c].Sprite, nullptr);
    }

    step(framesFor(1.0f) - 3);
    EXPECT_EQ(popupRequests(POPUP_SUCCESS), 0);
    step(3);
    EXPECT_EQ(popupRequests(POPUP_SUCCESS), 1);

    // A second tap finds the skip done: it is an ordinary touch.
    const std::size_t second = logMark();
    harness().tap(20.f, 200.f);
    step(1);
    EXPECT_FALSE(hasLog("[PuzzlePlay] Skip_EndGame", second));
}

TEST_F(SkipTest, ATapDuringTheBonusFlightsRemovesTheLinesAndTheirCues) {
    fillQuiet();
    wonAndSkippable(20, 16);
    PuzzlePlay* b = board();
    b->Make_SpecialBlock_GameSuccess();  // four lines and four streaks set off
    ASSERT_EQ(b->EndBonusBlocks.size(), 8u);
    std::vector<platform::Ref<platform::Node>> flying(b->EndBonusBlocks.begin(), b->EndBonusBlocks.end());
    step(framesFor(0.3f));  // the first line is on its way
    SoundManager* sound = SoundManager::GetInstance();
    ASSERT_GT(sound->runningActionCountByTag(kBonusSoundTag), 0);
    const std::size_t mark = logMark();

    harness().tap(20.f, 200.f);
    EXPECT_TRUE(b->EndBonusBlocks.empty());
    for (const auto& node : flying) EXPECT_EQ(node->parent(), nullptr);
    EXPECT_EQ(sound->runningActionCountByTag(kBonusSoundTag), 0);
    EXPECT_TRUE(hasLog("GameManager::onTouchBegan 2", mark));
    // No landing comes: the moves left became clearers at once and the count did not move.
    step(framesFor(2.f));
    EXPECT_EQ(b->getUserMoveCount(), 16);
}

TEST_F(SkipTest, ATapBeforeTheResultShowEndsIsAnOrdinaryTouch) {
    wonAndSkippable(12, 7);
    fillQuiet();
    PuzzlePlay* b = board();
    b->setIsEnddingAquaSplash(false);
    const std::size_t mark = logMark();
    harness().tap(20.f, 200.f);
    step(1);
    EXPECT_FALSE(hasLog("[PuzzlePlay] Skip_EndGame", mark));
    EXPECT_FALSE(logStartingWith("[PuzzlePlay] TouchBegin_CheckPuzzle", mark).empty());
    EXPECT_TRUE(b->getIsEnddingAction());
    EXPECT_TRUE(b->getIsMakeEnding());
    EXPECT_TRUE(analytics("Success_stage1").empty());
}

}  // namespace
}  // namespace velmora::test
