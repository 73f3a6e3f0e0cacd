// Firing the demo board's specials: the dispatcher and its end-bonus variant, the hit of a waiting
// bomb's bottom layer, the web removal, the row and column clears with their steps and ends, the
// three parallel clears and the operations no demonstration reaches.
//
// The rockets, comets and the bomb belong to other files; the tests here observe the board's cells,
// counters, flags, log and sounds, stepped at 1/60 s, and only what those calls cannot fake.
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "demo_board_fixture.h"
#include "platform/action.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

namespace act = platform::act;
using platform::SpriteNode;

// Time from one cell of a line to the next. framesTo(kStep) is 4: three frames of waiting and one
// for the new action's first step, so neighbouring cells empty 4 frames apart.
constexpr float kStep = 0.05f;
// Counted in the log to find the frame in which a line clear's fall runs; the match is on this
// text, so the two must change together.
constexpr const char* kFallLog = "match bug log :: BlockMove_EmptyPos 1";

// Frames from a call made between frames to the frame in which a step due `seconds` after it runs:
// an action's first step comes in the next frame, with elapsed time 0.
int framesTo(float seconds) { return int(seconds * 60.f + 0.5f) + 1; }

// The frame (counted from the call) in which the step `distance` cells from the start runs: every
// step schedules the next one, which starts on the following frame.
int stepFrame(float delay, int distance) { return framesTo(delay) + (distance - 1) * framesTo(kStep); }

using Cell = std::pair<int, int>;  // (column, row)

// Each test works on one bare board in m_board and fires it by direct calls. Tests with a case
// table swap in a new board per case, so that counters, flags and scheduled actions of one case
// cannot reach the next. Timing is checked by stepping frame by frame and noting when a cell's
// record empties, never by looking at pictures.
class DemoBoardSpecialsTest : public velmora::test::DemoBoardFixture {
protected:
    void SetUp() override {
        // A failed boot ends SetUp here and gtest then skips the test body, so no test runs with
        // m_board still null.
        ASSERT_TRUE(bootGame());
        step(1);
        m_board = makeDemoBoard();
        step(1);
    }

    // A fresh board in place of the current one (the old one leaves the scene with its actions).
    PuzzlePlaytuto* freshBoard() {
        // The member is replaced, so a test that keeps the board in a local must take the returned
        // pointer; one from before the call still means the old board.
        m_board->removeFromParent();
        m_board = makeDemoBoard();
        return m_board;
    }

    // Column comes first here, while the board's tables are indexed [row][col]. Tests call it
    // again on a cell that fillCross has filled and rely on the later call's type and special.
    SpriteNode* put(int col, int row, int type, int special = 0, int top = 0) {
        SpriteNode* sprite = putDemoBlock(m_board, col, row, type, special, top);
        EXPECT_NE(sprite, nullptr);
        // The board is bare, so the cell is also marked as in use here.
        m_board->m_bUseBlock[row][col] = true;
        return sprite;
    }
    // A plain block in every cell of row `row` and of column `col`.
    void fillCross(int col, int row) {
        // i % 5 gives the offsets 0,1,2,3,4,0,1,2,3, so two successive values of i never get the
        // same colour. The crossing cell is written twice, at i == col and at i == row; tests that
        // need a special there put it after this call.
        for (int i = 0; i < 9; ++i) {
            put(i, row, BLOCK_COLOR_1 + i % 5);
            put(col, i, BLOCK_COLOR_1 + i % 5);
        }
    }
    // The web of a web-lock cell, as the builders make it.
    static SpriteNode* addWeb(SpriteNode* block) {
        SpriteNode* web = SpriteNode::create();
        // The removal goes by this name. A block whose top type is 1 but which has no such child
        // keeps the flag when its web is removed, and a special in it fires as if it were free.
        web->setName("Spider");
        block->addChild(web, 1);
        return web;
    }
    SpriteNode* putBadInfection(int col, int row) {
        SpriteNode* sprite = SpriteNode::create();
        sprite->setPosition(m_board->m_posCell[row][col]);
        m_board->addChild(sprite, 2);
        // The bottom layer has its own table beside m_Block, so one cell can hold a block and an
        // infection at once; the record and the board's child list both refer to this sprite.
        m_board->m_Ice[row][col] = Object_Ice_TypeTuto{sprite, ICE_BAD_INFECTION, 1};
        return sprite;
    }
    // A pending fall as the match check leaves one; `*ran` turns true when it comes due.
    void pendFall(bool* ran) {
        // The call-back writes through `ran`, so the caller's bool must outlive the action. Left
        // alone it fires 13 frames after the call: 12 for the 0.2 s and one for the first step.
        platform::Action* fall = act::sequence({act::wait(0.2f), act::call([ran] { *ran = true; })});
        // The tag is how this fall is told from the untagged ones that the line clears schedule.
        fall->setTag(PuzzlePlaytuto::kTagFallStart);
        m_board->run(fall);
    }
    bool cellEmpty(int col, int row) const {
        // No range check: the caller must pass 0 to 8 for both. Top type and hit points are not
        // looked at, so a leftover in them does not make a cell count as filled.
        const BlockTypeTuto& b = m_board->m_Block[row][col];
        return !b.m_pSprite && b.m_eBlockType == 0 && b.m_eSpecialType == 0;
    }
    // Steps `frames` frames one by one and notes, for each watched cell, the frame (counted from
    // now) in which its record became empty; 0 when it never did.
    std::map<Cell, int> emptyingFrames(const std::vector<Cell>& cells, int frames) {
        std::map<Cell, int> at;
        // A cell that is already empty gets -1, which keeps it apart from one that never empties
        // (0) and stops the loop below from giving it a frame. The clearer's own cell is such a
        // case, since the firing call itself empties it.
        for (const Cell& c : cells) at[c] = cellEmpty(c.first, c.second) ? -1 : 0;
        for (int f = 1; f <= frames; ++f) {
            step(1);
            for (const Cell& c : cells) {
                // The 0 test keeps the first frame: a cell that is filled and emptied again later
                // does not change its entry.
                if (at[c] == 0 && cellEmpty(c.first, c.second)) at[c] = f;
            }
        }
        return at;
    }
    int plays(const std::string& name, std::uint64_t since) const {
        int n = 0;
        // The frame of `since` itself counts, so a sound played straight from a call is found
        // without stepping first.
        for (const auto& s : soundPlays("sound/" + name + ".ogg")) n += s.frame >= since ? 1 : 0;
        return n;
    }
    std::uint64_t frame() const { return runtime().frameIndex(); }

    PuzzlePlaytuto* board() const { return m_board; }

    PuzzlePlaytuto* m_board = nullptr;
};

// ---- the dispatcher -------------------------------------------------------------------------------

TEST_F(DemoBoardSpecialsTest, TheDispatcherFiresEachKindWithItsCounterResultAndFallStop) {
    // Unchecked is for the bomb and the fish, whose effect on the cross is not looked at in this
    // test.
    enum class Line { None, Row, Column, Unchecked };
    using Counter = int (PuzzlePlaytuto::*)() const;
    struct Case {
        int special;
        bool combo;
        int result;
        bool fallStopped;
        Counter counter;       // the counter that goes up by one (null: none)
        int removedAtOnce;     // the special's own cell emptied by the call: 1 yes, 0 no, -1 not checked
        Line line;             // what of the cross around it is cleared over the next second
        // The line the call must log. Null asks for nothing by itself; under a combination it also
        // means that points 3, 4 and 5 must be absent.
        const char* stopLog;
    };
    // The pairs with combo false and true show where a combination matters: the row and column
    // clearers leave the pending fall running under one, while the five-match and the fish stop it
    // either way.
    const Case cases[] = {
        {SPECIAL_NONE, false, 0, false, nullptr, 0, Line::None, nullptr},
        {3, false, 0, false, nullptr, 0, Line::None, nullptr},
        {4, false, 0, false, nullptr, 0, Line::None, nullptr},
        {SPECIAL_ROW, false, 1, true, &PuzzlePlaytuto::getBreakSpecialLineWidth, 1, Line::Row,
         "stopAllActions Point :: 3"},
        {SPECIAL_ROW, true, 1, false, &PuzzlePlaytuto::getBreakSpecialLineWidth, 1, Line::Row, nullptr},
        {SPECIAL_COLUMN, false, 1, true, &PuzzlePlaytuto::getBreakSpecialLineHeight, 1, Line::Column,
         "stopAllActions Point :: 4"},
        {SPECIAL_COLUMN, true, 1, false, &PuzzlePlaytuto::getBreakSpecialLineHeight, 1, Line::Column, nullptr},
        {SPECIAL_BOMB, false, 1, true, &PuzzlePlaytuto::getBreakSpecialBoom, -1, Line::Unchecked,
         "stopAllActions Point :: 5"},
        // Under a combination the dispatcher leaves the pending fall alone (no "Point :: 5"), but the
        // blast itself always replaces it with its own.
        {SPECIAL_BOMB, true, 1, true, &PuzzlePlaytuto::getBreakSpecialBoom, -1, Line::Unchecked, nullptr},
        {SPECIAL_BOTTOM_HIT_1, false, 0, false, nullptr, 0, Line::None, nullptr},
        {SPECIAL_BOTTOM_HIT_2, false, 0, false, nullptr, 0, Line::None, nullptr},
        {SPECIAL_FIVE_MATCH, false, 1, true, &PuzzlePlaytuto::getBreakSpecialFiveCrash, 1, Line::None,
         "stopAllActions Point :: 6"},
        {SPECIAL_FIVE_MATCH, true, 1, true, &PuzzlePlaytuto::getBreakSpecialFiveCrash, 1, Line::None,
         "stopAllActions Point :: 6"},
        {SPECIAL_FISH, false, 1, true, &PuzzlePlaytuto::getBreakSpecialFish, 1, Line::Unchecked,
         "stopAllActions Point :: 7"},
        {SPECIAL_FISH, true, 1, true, &PuzzlePlaytuto::getBreakSpecialFish, 1, Line::Unchecked,
         "stopAllActions Point :: 7"},
    };
    // The whole list is compared for every case, so a kind that also raised another kind's counter
    // would fail. With a null counter in the case, each of them must still be 0.
    const Counter allCounters[] = {&PuzzlePlaytuto::getBreakSpecialLineWidth, &PuzzlePlaytuto::getBreakSpecialLineHeight,
                                   &PuzzlePlaytuto::getBreakSpecialBoom, &PuzzlePlaytuto::getBreakSpecialFiveCrash,
                                   &PuzzlePlaytuto::getBreakSpecialFish};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "special " << k.special << " combo " << k.combo);
        PuzzlePlaytuto* b = freshBoard();
        fillCross(4, 4);
        // Replaces the plain block that fillCross left at the crossing.
        put(4, 4, BLOCK_COLOR_2, k.special);
        // Set beforehand so that clearing it shows; the dispatcher must clear it even for the
        // kinds that fire nothing and return 0.
        b->m_bMoveLock[4][4] = true;
        b->m_bComboAction = k.combo;
        bool fallRan = false;
        pendFall(&fallRan);
        // Taken after the set-up, so that lines logged by an earlier case or while building this
        // board are not found.
        const std::size_t mark = logMark();

        EXPECT_EQ(b->SpecialBlock_Crash(b->m_Block[4][4], 4, 4, 0.f), k.result);
        EXPECT_FALSE(b->m_bMoveLock[4][4]) << "the busy flag is cleared";
        for (Counter c : allCounters) EXPECT_EQ((b->*c)(), c == k.counter ? 1 : 0);
        if (k.removedAtOnce >= 0) {
            EXPECT_EQ(cellEmpty(4, 4), k.removedAtOnce == 1);
        }
        if (k.stopLog) {
            EXPECT_TRUE(hasLog(k.stopLog, mark));
        } else if (k.combo) {
            for (const char* line : {"stopAllActions Point :: 3", "stopAllActions Point :: 4", "stopAllActions Point :: 5"}) {
                EXPECT_FALSE(hasLog(line, mark)) << line;
            }
        }
        if (k.special == SPECIAL_FIVE_MATCH) {
            // Checked with combo false as well, where the flag can only come from the clear
            // itself.
            EXPECT_TRUE(b->m_bComboAction) << "set until the end of a colour clear";
        }

        // 61 frames, well past the pending fall (frame 13) and past the farthest cell of the
        // cross, which is 4 cells away and also due at frame 13.
        step(framesTo(1.f));
        EXPECT_EQ(fallRan, !k.fallStopped);
        if (k.line == Line::Unchecked) continue;
        // Cleared and kept are tracked apart because they are not opposites: a half-cleared line
        // makes both false, and so fails whichever of the two is expected.
        bool rowCleared = true, columnCleared = true, rowKept = true, columnKept = true;
        for (int i = 0; i < 9; ++i) {
            // The centre belongs to both lines and holds the special itself; removedAtOnce has
            // already covered it.
            if (i == 4) continue;
            rowCleared &= cellEmpty(i, 4);
            rowKept &= !cellEmpty(i, 4);
            columnCleared &= cellEmpty(4, i);
            columnKept &= !cellEmpty(4, i);
        }
        EXPECT_TRUE(k.line == Line::Row ? rowCleared : rowKept);
        EXPECT_TRUE(k.line == Line::Column ? columnCleared : columnKept);
    }
}

TEST_F(DemoBoardSpecialsTest, AWebTakesTheFiringAndTheSpecialUnderItStays) {
    // withSpider decides whether the block gets the web's sprite; its top type is 1 in each case.
    // result also serves as the expected row counter, since the counter goes up exactly when the
    // special fires.
    struct Case {
        bool withSpider;
        bool endingBlast;
        int result;
        int removeSounds;
    };
    const Case cases[] = {
        {true, false, 0, 1},
        {true, true, 0, 1},   // after the first ending blast the web's own sound is left out; its burst still plays the cue
        {false, false, 1, 0}, // a web flag without its "Spider" fires the special
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "spider " << k.withSpider << " ending " << k.endingBlast);
        PuzzlePlaytuto* b = freshBoard();
        step(12);  // past the sound guard of the previous case
        SpriteNode* block = put(4, 4, BLOCK_COLOR_3, SPECIAL_ROW, 1);
        // The reference keeps the web alive after it leaves its block, so that parent() can still
        // be asked below. It holds null in the case without a web.
        platform::Ref<SpriteNode> holdWeb(k.withSpider ? addWeb(block) : nullptr);
        // The witness: a row clear from (4, 4) would empty this neighbour in its first step, so
        // finding it filled shows that the special did not fire.
        put(3, 4, BLOCK_COLOR_1);
        b->m_bEndingBlast = k.endingBlast;
        b->m_bMoveLock[4][4] = true;
        const std::uint64_t since = frame();

        EXPECT_EQ(b->SpecialBlock_Crash(b->m_Block[4][4], 4, 4, 0.f), k.result);
        // The flag is cleared on both paths, whether the web takes the hit or the special fires.
        EXPECT_FALSE(b->m_bMoveLock[4][4]);
        EXPECT_EQ(b->getBreakSpecialLineWidth(), k.result);
        step(framesTo(0.5f));
        EXPECT_EQ(plays("EFF_map_bl_remove", since), k.removeSounds);
        // Without the web the clearer fired and left its cell, so the checks on a block that stays
        // do not apply.
        if (!k.withSpider) continue;
        const BlockTypeTuto& cell = b->m_Block[4][4];
        EXPECT_EQ(cell.m_pSprite, block) << "the block stays";
        EXPECT_EQ(cell.m_eSpecialType, SPECIAL_ROW);
        EXPECT_EQ(cell.m_nTopType, 0);
        EXPECT_EQ(holdWeb->parent(), nullptr) << "the web left";
        EXPECT_FALSE(cellEmpty(3, 4)) << "nothing fired";
    }
}

TEST_F(DemoBoardSpecialsTest, TheWebFadesOutInATenthOfASecondAndOnlyACellWithItsSpiderChanges) {
    PuzzlePlaytuto* b = board();
    SpriteNode* block = put(2, 3, BLOCK_COLOR_1, 0, 1);
    platform::Ref<SpriteNode> web(addWeb(block));
    const std::uint64_t since = frame();
    b->removeWebLock(2, 3, true);
    // The record changes within the call, before the picture has faded: from here on the cell
    // counts as free of its web although the sprite is still on the block for some frames.
    EXPECT_EQ(b->m_Block[3][2].m_nTopType, 0);
    EXPECT_EQ(plays("EFF_map_bl_remove", since), 1);
    // framesTo(0.1) is 7. After 6 frames the web is still a child of the block and partly faded;
    // the seventh frame takes it off.
    step(framesTo(0.1f) - 1);
    EXPECT_EQ(web->parent(), block);
    EXPECT_LT(web->opacity(), 255);
    step(1);
    EXPECT_EQ(web->parent(), nullptr);
    EXPECT_EQ(b->m_Block[3][2].m_pSprite, block);
    EXPECT_EQ(block->parent(), b);

    // No "Spider": the web flag stays; a second removal and a cell off the board change nothing.
    step(12);
    put(5, 5, BLOCK_COLOR_2, 0, 1);
    // Taken after the wait, so the sound of the first removal lies before it and the expected
    // count is 0.
    const std::uint64_t later = frame();
    b->removeWebLock(5, 5, true);
    // This cell's top type is already 0 and its web is gone, so the call finds nothing to remove
    // and plays nothing.
    b->removeWebLock(2, 3, true);
    b->removeWebLock(9, 3, true);
    b->removeWebLock(-1, 0, true);
    EXPECT_EQ(b->m_Block[5][5].m_nTopType, 1);
    EXPECT_EQ(plays("EFF_map_bl_remove", later), 0);
    EXPECT_TRUE(hasLog("[PuzzlePlaytuto] removeWebLock: no cell 9 3"));
}

TEST_F(DemoBoardSpecialsTest, AWaitingBombsCellOnlyHasItsBadInfectionTakenOff) {
    for (int special : {SPECIAL_BOTTOM_HIT_1, SPECIAL_BOTTOM_HIT_2}) {
        SCOPED_TRACE(special);
        PuzzlePlaytuto* b = freshBoard();
        SpriteNode* block = put(6, 2, BLOCK_COLOR_4, special);
        // Held so that its parent can be read after the hit has taken it off the board.
        platform::Ref<SpriteNode> infection(putBadInfection(6, 2));
        // Cleared first, so that the true expected below must come from this call.
        b->m_bBadInfectionCleared = false;
        // The result is 0 because the waiting bomb does not fire: its block stays in the cell and
        // just the layer under it is taken.
        EXPECT_EQ(b->SpecialBlock_Crash(b->m_Block[2][6], 6, 2, 0.f), 0);
        EXPECT_EQ(b->m_Block[2][6].m_pSprite, block);
        EXPECT_EQ(b->m_Ice[2][6].m_eIceType, ICE_NONE);
        EXPECT_EQ(b->m_Ice[2][6].m_pSprite, nullptr);
        EXPECT_EQ(infection->parent(), nullptr);
        EXPECT_EQ(b->getBreakIceInfectionObject(), 1);
        EXPECT_TRUE(b->m_bBadInfectionCleared);
    }
    // Off the board nothing is read.
    PuzzlePlaytuto* b = freshBoard();
    // The record passed is a real one while column 9 lies outside the grid, so the refusal must
    // come from the coordinates and not from the record.
    EXPECT_EQ(b->SpecialBlock_Crash(b->m_Block[0][0], 9, 0, 0.f), 0);
    b->crashBottomLayerOfSpecial(0, -1);
    EXPECT_EQ(b->getBreakIceInfectionObject(), 0);
    EXPECT_TRUE(hasLog("[PuzzlePlaytuto] SpecialBlock_Crash: no cell 9 0"));
}

// ---- the end-bonus dispatcher ---------------------------------------------------------------------

TEST_F(DemoBoardSpecialsTest, TheEndBonusKeepsTheBusyFlagAndItsFishStaysOnItsCell) {
    // A null counter means that the kind fires nothing, so the expected result is 0 and no counter
    // is read.
    struct Case {
        int special;
        int (PuzzlePlaytuto::*counter)() const;
    };
    const Case cases[] = {
        {SPECIAL_NONE, nullptr},
        {SPECIAL_ROW, &PuzzlePlaytuto::getBreakSpecialLineWidth},
        {SPECIAL_COLUMN, &PuzzlePlaytuto::getBreakSpecialLineHeight},
        {SPECIAL_BOMB, &PuzzlePlaytuto::getBreakSpecialBoom},
        {SPECIAL_FISH, &PuzzlePlaytuto::getBreakSpecialFish},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.special);
        PuzzlePlaytuto* b = freshBoard();
        step(12);
        SpriteNode* block = put(3, 3, BLOCK_COLOR_5, k.special);
        b->m_bMoveLock[3][3] = true;
        // Set to true so that the fish case, which expects false, sees a change made by the call.
        b->setMoving(true);
        const std::uint64_t since = frame();
        EXPECT_EQ(b->SpecialBlock_Crash_EndingAction(b->m_Block[3][3], 3, 3, 0.f), k.counter ? 1 : 0);
        if (k.counter) {
            EXPECT_EQ((b->*k.counter)(), 1);
        }
        // The clearer's removal, and the blast's of its centre, free the cell.
        if (k.special == SPECIAL_ROW || k.special == SPECIAL_COLUMN || k.special == SPECIAL_BOMB) continue;
        EXPECT_TRUE(b->m_bMoveLock[3][3]) << "the end bonus keeps the busy flag";
        if (k.special != SPECIAL_FISH) continue;
        EXPECT_EQ(b->m_Block[3][3].m_pSprite, block) << "the fish block is not removed";
        EXPECT_EQ(b->m_Block[3][3].m_eSpecialType, SPECIAL_FISH);
        EXPECT_FALSE(b->getMoving());
        // No frame has been stepped since the call, so the cue must have been started by the call
        // itself.
        EXPECT_EQ(plays("EFF_spec_bl_rainbow", since), 1);
    }
}

TEST_F(DemoBoardSpecialsTest, TheEndBonusRowAndColumnClearsStartTheirStepsATenthLater) {
    struct Case {
        bool column;
        float delay;
    };
    for (const Case& k : {Case{false, 0.f}, Case{false, 0.2f}, Case{true, 0.2f}}) {
        SCOPED_TRACE(testing::Message() << "column " << k.column << " delay " << k.delay);
        PuzzlePlaytuto* b = freshBoard();
        // From the corner (8, 8) the line runs one way only, which gives one cell at each distance
        // from 1 to 8.
        fillCross(8, 8);
        put(8, 8, BLOCK_COLOR_1, k.column ? SPECIAL_COLUMN : SPECIAL_ROW);
        std::vector<Cell> line;
        for (int i = 0; i < 8; ++i) line.push_back(k.column ? Cell{8, i} : Cell{i, 8});
        const float done = k.column ? b->Height_Crash_EndingAction(8, 8, k.delay) : b->Width_Crash_EndingAction(8, 8, k.delay);
        // The end returned for a column counts 0.03 s per cell, though its steps are checked below
        // at the same 0.05 s as a row's. With a delay of 0.2 s a row gives 0.2 + 0.4 + 0.35 = 0.95
        // and a column 0.2 + 0.4 + 0.21 = 0.81.
        EXPECT_FLOAT_EQ(done, k.delay + 0.4f + 7.f * (k.column ? 0.03f : 0.05f));
        EXPECT_TRUE(cellEmpty(8, 8)) << "the clearer leaves with the call";
        const auto at = emptyingFrames(line, stepFrame(k.delay + 0.1f, 8) + 2);
        for (int i = 0; i < 8; ++i) {
            // Cell i is 8 - i cells from the start. Without a delay, cell 7 empties at frame 7
            // (the 0.1 s wait) and cell 0 at frame 7 + 7 * 4 = 35.
            EXPECT_EQ(at.at(line[std::size_t(i)]), stepFrame(k.delay + 0.1f, 8 - i)) << "cell " << i;
        }
        EXPECT_FALSE(b->getMoving()) << "the end bonus's column clear has no top-row fall";
    }
}

// ---- the ends of a clear --------------------------------------------------------------------------

TEST_F(DemoBoardSpecialsTest, AClearEndsAfterItsLongerHalfFromTheMiddleOfItsLine) {
    struct Case {
        bool column;
        int start;
        float delay;
        float done;
    };
    // Up to start 4 the end is 0.4 + (9 - start) * t, above it 0.4 + (start - 1) * t, plus the
    // delay, with t = 0.05 for rows and 0.03 for columns. So row start 0 gives 0.4 + 0.45 = 0.85,
    // row start 5 gives 0.4 + 0.2 = 0.6 and column start 8 gives 0.4 + 0.21 = 0.61.
    const Case cases[] = {
        {false, 2, 0.3f, 0.3f + 0.75f}, {false, 0, 0.f, 0.85f}, {false, 4, 0.f, 0.65f},
        {false, 5, 0.f, 0.6f},          {false, 8, 0.1f, 0.85f}, {true, 6, 0.2f, 0.2f + 0.55f},
        {true, 0, 0.f, 0.67f},          {true, 4, 0.f, 0.55f},  {true, 8, 0.f, 0.61f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "column " << k.column << " start " << k.start);
        PuzzlePlaytuto* b = freshBoard();
        const int col = k.column ? 4 : k.start;
        const int row = k.column ? k.start : 4;
        EXPECT_NEAR(k.column ? b->Height_Crash(col, row, k.delay) : b->Width_Crash(col, row, k.delay), k.done, 1e-5);
        // The end-bonus variant must return the same end. Both run on one empty board, as the test
        // looks at nothing but the returned time.
        EXPECT_NEAR(k.column ? b->Height_Crash_EndingAction(col, row, k.delay)
                             : b->Width_Crash_EndingAction(col, row, k.delay),
                    k.done, 1e-5);
    }
}

TEST_F(DemoBoardSpecialsTest, AClearStepsOneCellEachTwentiethOfASecondOnlyWhereItsLineGoes) {
    struct Case {
        bool column;
        int start;
        float delay;
    };
    // Starts 0 and 8 have cells on one side only, which is where a step past the edge would show;
    // 3 and 5 run both ways with halves of unequal length.
    const Case cases[] = {
        {false, 0, 0.f}, {false, 8, 0.f}, {false, 3, 0.25f}, {true, 0, 0.f}, {true, 5, 0.1f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "column " << k.column << " start " << k.start << " delay " << k.delay);
        PuzzlePlaytuto* b = freshBoard();
        const int col = k.column ? 4 : k.start;
        const int row = k.column ? k.start : 4;
        fillCross(col, row);
        put(col, row, BLOCK_COLOR_2, k.column ? SPECIAL_COLUMN : SPECIAL_ROW);
        std::vector<Cell> watched;
        for (int i = 0; i < 9; ++i) {
            watched.push_back({i, row});
            // The crossing cell is already in the list from the row, so the 17 watched cells are
            // all different.
            if (i != row) watched.push_back({col, i});
        }
        const std::size_t mark = logMark();
        EXPECT_EQ(b->SpecialBlock_Crash(b->m_Block[row][col], col, row, k.delay), 1);
        EXPECT_TRUE(cellEmpty(col, row));
        // The farthest cell is at distance 8; watching up to the time of distance 9 and two frames
        // more gives a step too many the chance to show. Without a delay that is 33 + 2 = 35
        // frames.
        const auto at = emptyingFrames(watched, stepFrame(k.delay, 9) + 2);
        for (const Cell& c : watched) {
            // The call itself emptied the start cell, so its entry is -1 and not a step's frame.
            if (c == Cell{col, row}) continue;
            const bool onLine = k.column ? c.first == col : c.second == row;
            const int distance = k.column ? std::abs(c.second - row) : std::abs(c.first - col);
            // A cell off the line must keep 0, that is, stay filled for the whole watch.
            EXPECT_EQ(at.at(c), onLine ? stepFrame(k.delay, distance) : 0) << c.first << "," << c.second;
        }
        for (const std::string& line : logSince(mark)) {
            // A clear has to end its line at the edge by itself: relying on the step's own refusal
            // of a cell off the board would leave this line in the log.
            EXPECT_EQ(line.find("_Crash_Action: no cell"), std::string::npos) << "a step asked off the board: " << line;
        }
    }
}

TEST_F(DemoBoardSpecialsTest, AColumnClearFromTheTopRowFallsAtOnceUnlessACombinationRuns) {
    for (bool combo : {false, true}) {
        SCOPED_TRACE(combo);
        PuzzlePlaytuto* b = freshBoard();
        b->m_bComboAction = combo;
        b->setMoving(false);
        // One mark far from the cleared column and one at the start cell, so that their clearing
        // shows a reset reaching beyond the column that is cleared.
        b->m_bMatchChecked[2][7] = true;
        b->m_bMatchChecked[8][4] = true;
        b->Height_Crash(4, 8, 0.f);
        // No frame is stepped, so the fall's effect on the moving flag and the marks must be there
        // when the call returns.
        EXPECT_EQ(b->getMoving(), !combo);
        EXPECT_EQ(b->m_bMatchChecked[2][7], combo);
        EXPECT_EQ(b->m_bMatchChecked[8][4], combo);
        // The same clear from a lower row leaves both alone.
        b->setMoving(false);
        // Set again because the first clear may have wiped it; otherwise the check that a lower
        // row leaves it alone would prove nothing.
        b->m_bMatchChecked[2][7] = true;
        b->Height_Crash(4, 7, 0.f);
        EXPECT_FALSE(b->getMoving());
        EXPECT_TRUE(b->m_bMatchChecked[2][7]);
    }
}

TEST_F(DemoBoardSpecialsTest, EveryLineClearBringsItsOwnUntaggedFallEightTenthsLater) {
    using Fire = void (PuzzlePlaytuto::*)(int, int, float);
    struct Case {
        const char* name;
        Fire fire;
    };
    const Case cases[] = {
        {"row", &PuzzlePlaytuto::Width_Crash_OneLine},
        {"column", &PuzzlePlaytuto::Height_Crash_OneLine},
        {"end-bonus row", &PuzzlePlaytuto::Width_Crash_OneLine_EndingAction},
        {"end-bonus column", &PuzzlePlaytuto::Height_Crash_OneLine_EndingAction},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PuzzlePlaytuto* b = freshBoard();
        // Five seconds is longer than the whole case (49 + 121 frames), so this action can leave
        // the board only if a clear stops it.
        platform::Action* pending = act::sequence({act::wait(5.f), act::call([] {})});
        pending->setTag(PuzzlePlaytuto::kTagFallStart);
        b->run(pending);
        const std::size_t mark = logMark();
        (b->*k.fire)(4, 4, 0.3f);
        // The clear gets a delay of 0.3 s, yet its fall is due 0.8 s after the call: absent after
        // 48 frames, present at the 49th. The delay moves the steps, not the fall.
        step(framesTo(0.8f) - 1);
        EXPECT_EQ(countLog(kFallLog, mark), 0);
        step(1);
        EXPECT_EQ(countLog(kFallLog, mark), 1);
        // Compares the action itself and not just its presence, so a fall put in its place under
        // the same tag would fail too.
        EXPECT_EQ(b->actionByTag(PuzzlePlaytuto::kTagFallStart), pending) << "the pending fall is not touched";
        step(framesTo(2.f));
        // Two seconds later the count is still 1: one clear brings one fall.
        EXPECT_EQ(countLog(kFallLog, mark), 1);
    }
}

// ---- the steps ------------------------------------------------------------------------------------

TEST_F(DemoBoardSpecialsTest, AStepStrikesBlocksWebsAndBoxesAndPassesOverEmptyCellsDropObjectsAndWaitingBombs) {
    PuzzlePlaytuto* b = board();
    put(0, 4, BLOCK_COLOR_1, SPECIAL_ROW);
    put(1, 4, BLOCK_COLOR_2);
    // (2, 4) empty
    SpriteNode* drop = put(3, 4, BLOCK_DROP_OBJECT_1);
    put(4, 4, BLOCK_COLOR_3);
    SpriteNode* waiting = put(5, 4, BLOCK_COLOR_4, SPECIAL_BOTTOM_HIT_1);
    SpriteNode* webbed = put(6, 4, BLOCK_COLOR_5, 0, 1);
    platform::Ref<SpriteNode> web(addWeb(webbed));
    SpriteNode* boxed = put(7, 4, BLOCK_COLOR_1, 0, 2);
    put(8, 4, BLOCK_COLOR_2);
    SpriteNode* drop2 = put(2, 5, BLOCK_DROP_OBJECT_2);  // off the line
    // Set beforehand because a struck box is expected to leave it false, which an untouched cell
    // would show as well.
    b->m_bStoneHit2[4][7] = true;
    // Starts away from 0, so that the check below is on what the clear adds and not on a value it
    // might set.
    b->m_nDeleteScore = 10;

    EXPECT_EQ(b->SpecialBlock_Crash(b->m_Block[4][0], 0, 4, 0.f), 1);
    // Watches 29 + 2 = 31 frames. That ends before a line clear's fall is due at frame 49, so the
    // records are still in the cells where they were put.
    const auto at = emptyingFrames({{1, 4}, {4, 4}, {8, 4}}, stepFrame(0.f, 8) + 2);
    EXPECT_EQ(at.at({1, 4}), stepFrame(0.f, 1));
    EXPECT_EQ(at.at({4, 4}), stepFrame(0.f, 4));
    EXPECT_EQ(at.at({8, 4}), stepFrame(0.f, 8)) << "the clear goes on past what it passes over";

    EXPECT_EQ(b->m_Block[4][3].m_pSprite, drop);
    EXPECT_EQ(b->m_Block[4][3].m_eBlockType, BLOCK_DROP_OBJECT_1);
    EXPECT_EQ(b->m_Block[4][5].m_pSprite, waiting);
    EXPECT_EQ(b->m_Block[4][6].m_pSprite, webbed) << "the block under the web stays";
    EXPECT_EQ(b->m_Block[4][6].m_nTopType, 0);
    EXPECT_EQ(web->parent(), nullptr);
    EXPECT_EQ(b->m_Block[4][7].m_pSprite, boxed);
    EXPECT_FALSE(b->m_bStoneHit2[4][7]) << "a box hit clears the pending box hit";
    EXPECT_EQ(b->m_Block[5][2].m_pSprite, drop2);
    // The start cell and the struck cells 1, 4, 6, 7 and 8 raise the delete score by 5 each.
    EXPECT_EQ(b->m_nDeleteScore, 10 + 6 * 5);
    // These are the start cell and the plain blocks that were removed. The webbed cell raises the
    // score as they do but does not get this flag.
    for (int c : {0, 1, 4, 8}) EXPECT_TRUE(b->m_bStoneHit2[4][c]) << c;
    for (int c : {2, 3, 5, 6}) EXPECT_FALSE(b->m_bStoneHit2[4][c]) << c;
}

TEST_F(DemoBoardSpecialsTest, ASpecialMetOnTheWayFiresAtOnceWithNoDelay) {
    PuzzlePlaytuto* b = board();
    fillCross(4, 4);
    put(0, 4, BLOCK_COLOR_1, SPECIAL_ROW);
    put(4, 4, BLOCK_COLOR_2, SPECIAL_COLUMN);
    std::vector<Cell> column;
    for (int r = 0; r < 9; ++r) column.push_back({4, r});
    EXPECT_EQ(b->SpecialBlock_Crash(b->m_Block[4][0], 0, 4, 0.f), 1);
    // The column clearer lies 4 cells from the start, so the row reaches it at frame 1 + 3 * 4 =
    // 13.
    const int met = stepFrame(0.f, 4);
    const auto at = emptyingFrames(column, met + stepFrame(0.f, 4) + 2);
    EXPECT_EQ(at.at({4, 4}), met);
    // The column's frames count from the meeting, not from the first call: rows 3 and 5 empty at
    // 13 + 1 = 14, rows 0 and 8 at 13 + 13 = 26.
    for (int r : {0, 3, 5, 8}) EXPECT_EQ(at.at({4, r}), met + stepFrame(0.f, std::abs(r - 4))) << r;
    EXPECT_EQ(b->getBreakSpecialLineWidth(), 1);
    EXPECT_EQ(b->getBreakSpecialLineHeight(), 1);
}

TEST_F(DemoBoardSpecialsTest, AnUpwardStepFirstTakesThePlainBlockUnderIt) {
    struct Case {
        bool up;
        // Rows count upwards, so row 4 is the cell under the step's own and row 6 the one above
        // it.
        int neighbourRow;  // the cell looked at besides the step's own (4, 5)
        int type;
        int special;
        bool removed;
    };
    const Case cases[] = {
        {true, 4, BLOCK_COLOR_1, SPECIAL_NONE, true},
        {true, 4, BLOCK_COLOR_1, SPECIAL_ROW, false},       // a special under it is not fired
        {true, 4, BLOCK_DROP_OBJECT_3, SPECIAL_NONE, false},
        {false, 6, BLOCK_COLOR_1, SPECIAL_NONE, false},     // a downward step leaves the cell above
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "up " << k.up << " type " << k.type << " special " << k.special);
        PuzzlePlaytuto* b = freshBoard();
        put(4, 5, BLOCK_COLOR_2);
        put(4, k.neighbourRow, k.type, k.special);
        if (k.up) {
            b->Up_Crash_Action(4, 5);
        } else {
            b->Down_Crash_Action(4, 5);
        }
        // No frame has run, so the step and the taking of the neighbour are both done within the
        // call.
        EXPECT_TRUE(cellEmpty(4, 5));
        EXPECT_EQ(cellEmpty(4, k.neighbourRow), k.removed);
        // The row clearer under the step must be neither removed nor set off; a firing would have
        // raised this counter.
        EXPECT_EQ(b->getBreakSpecialLineWidth(), 0);
    }
    // A step asked off the board is refused.
    PuzzlePlaytuto* b = board();
    b->Left_Crash_Action(-1, 4);
    EXPECT_TRUE(hasLog("[PuzzlePlaytuto] Left_Crash_Action: no cell -1 4"));
}

// ---- three parallel clears ------------------------------------------------------------------------

TEST_F(DemoBoardSpecialsTest, ThreeParallelClearsStartTheOuterLinesATenthLater) {
    struct Case {
        bool column;
        int across;  // the row of a row clear, the column of a column clear
    };
    // Across 4 has a neighbour line on both sides; 8 and 0 lie at the edge, so just one outer line
    // exists there.
    for (const Case& k : {Case{false, 4}, Case{false, 8}, Case{true, 0}}) {
        SCOPED_TRACE(testing::Message() << "column " << k.column << " across " << k.across);
        PuzzlePlaytuto* b = freshBoard();
        const int along = 4;  // where the clears start along their lines
        std::vector<Cell> watched;
        for (int line = k.across - 1; line <= k.across + 1; ++line) {
            if (line < 0 || line > 8) continue;
            // One block per line, two cells on from the start. The cells on the way are empty,
            // which the steps pass over.
            const Cell c = k.column ? Cell{line, along + 2} : Cell{along + 2, line};
            put(c.first, c.second, BLOCK_COLOR_1);
            watched.push_back(c);
        }
        if (k.column) {
            b->Height_Crash_ThreeLine(k.across, along, 0.f);
        } else {
            b->Width_Crash_ThreeLine(along, k.across, 0.f);
        }
        const auto at = emptyingFrames(watched, framesTo(0.5f));
        for (const Cell& c : watched) {
            const bool middle = (k.column ? c.first : c.second) == k.across;
            // The middle line empties its cell at frame 1 + 4 = 5, an outer one at 7 + 4 = 11.
            EXPECT_EQ(at.at(c), stepFrame(middle ? 0.f : 0.1f, 2)) << c.first << "," << c.second;
        }
    }
}

// ---- the operations no demonstration reaches ------------------------------------------------------

TEST_F(DemoBoardSpecialsTest, TheColourClearsLeftoverOperations) {
    PuzzlePlaytuto* b = board();
    put(2, 2, BLOCK_COLOR_1, SPECIAL_FIVE_MATCH);
    put(3, 3, BLOCK_COLOR_2);
    bool fallRan = false;
    pendFall(&fallRan);
    const std::size_t mark = logMark();
    b->EqualBlock_Crash(b->m_Block[2][2], 2, 2);
    EXPECT_TRUE(hasLog("stopAllActions Point :: 10", mark));
    EXPECT_TRUE(b->m_bComboAction);
    EXPECT_TRUE(cellEmpty(2, 2));
    b->EqualBlock_Crash_End();
    // The flag stays set from the start of the colour clear until this call, which has to follow
    // it.
    EXPECT_FALSE(b->m_bComboAction);
    b->EqualCrash_Crash(3, 3, 0);
    EXPECT_TRUE(cellEmpty(3, 3));
    step(framesTo(0.5f));
    // The pending fall was due at frame 13 and 31 have run, so it was stopped and not merely late.
    EXPECT_FALSE(fallRan);

    // The debris: four hidden pieces 10 points around the point, shown after the delay, gone later.
    const platform::Vec2 at(30.f, -20.f);
    b->CreateEffect_LineBoomCrash(at, 0.5f);
    std::vector<platform::Ref<SpriteNode>> pieces;
    for (int i = 1; i <= 4; ++i) {
        // The pieces are looked up among the board's children by frame name; searching one number
        // at a time puts piece i at index i - 1. The references keep them alive for the parent
        // check after they have left.
        for (platform::Node* child : b->children()) {
            auto* s = dynamic_cast<SpriteNode*>(child);
            if (s && s->frameName() == "eff_hor_big_center_piece000" + std::to_string(i) + ".png") pieces.emplace_back(s);
        }
    }
    // Fatal on purpose: the loop below indexes four pieces and would read past the end of a
    // shorter list.
    ASSERT_EQ(pieces.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SpriteNode* p = pieces[std::size_t(i)].get();
        EXPECT_EQ(p->localZOrder(), 2100);
        // The absolute value leaves open which corner a piece takes; what is fixed is 10 points on
        // each axis.
        EXPECT_FLOAT_EQ(std::abs(p->position().x - at.x), 10.f);
        EXPECT_FLOAT_EQ(std::abs(p->position().y - at.y), 10.f);
        EXPECT_FALSE(p->isVisible());
    }
    step(framesTo(0.5f));
    for (auto& p : pieces) EXPECT_TRUE(p->isVisible());
    step(framesTo(2.f));
    for (auto& p : pieces) EXPECT_EQ(p->parent(), nullptr);

    // The shake is never run: the board stays where it is.
    const platform::Vec2 home = b->position();
    // Compared with the count before the call and not with 0, so actions already running on the
    // board do not matter.
    const int running = b->runningActionCount();
    b->Action_Quake();
    EXPECT_EQ(b->runningActionCount(), running);
    step(framesTo(0.6f));
    EXPECT_EQ(b->position(), home);
}

}  // namespace
