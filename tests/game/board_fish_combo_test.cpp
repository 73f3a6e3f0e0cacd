// The combinations with a fish on a board in play: the missiles each pair launches (payload, cell
// and delay, read from the launch's log line), what it clears at once, the pending fall it leaves
// as board action tag 1, the five-match that turns a colour into fish and the relay that fires
// them, bad cells, and a pair cancelled midway.
#include <cmath>
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "platform/action.h"
#include "platform/sprite.h"

namespace {

struct Cell {
    int col;
    int row;
};

class BoardFishComboTest : public velmora::test::StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        unmetMissions(30);
        reset();
    }
    void reset() {
        inPlay();
        PuzzlePlay* b = board();
        // Missiles of an earlier case still in flight would land in this one.
        for (tagMISSILEINFO* m : b->Missiles) {
            if (m->MissileNode && m->MissileNode->parent()) m->MissileNode->removeFromParentAndCleanup(true);
            delete m;
        }
        b->Missiles.clear();
        b->setEqualCrashAnimation(false);
        b->setBreakSpecialFiveCrash(0);
        b->setBreakSpecialFish(0);
        b->FiveMatchTypes.clear();
    }

    BlockType& put(Cell at, int colour, ENUM_SPECIAL_BLOCK_TYPE special = SPECIAL_NONE) {
        return putBlock(at.col, at.row, colour, special);
    }
    BlockType& at(Cell c) { return board()->Blocks[c.row][c.col]; }
    bool locked(Cell c) { return board()->BlockMoveLock[c.row][c.col]; }
    // The two cells as the swap leaves them: both busy.
    void swapped(Cell first, Cell second) {
        board()->BlockMoveLock[first.row][first.col] = true;
        board()->BlockMoveLock[second.row][second.col] = true;
        board()->ChangeCells[0] = second.col;
        board()->ChangeCells[1] = second.row;
        board()->ChangeCells[2] = first.col;
        board()->ChangeCells[3] = first.row;
    }
    float pendingFall() {
        platform::Action* a = board()->actionByTag(PuzzlePlay::kTagFall);
        return a ? a->duration() : -1.f;
    }
    void earlierFall() { board()->fnPuzzlePlayCheckAction(5.f, true); }

    static int* cell(int v) { return new int(v); }
    using PairOp = void (PuzzlePlay::*)(int*, int*, int*, int*);
    void callPair(PairOp op, Cell first, Cell second) {
        (board()->*op)(cell(first.col), cell(first.row), cell(second.col), cell(second.row));
    }
    void callFiveWithFish(Cell first, Cell second, Cell p) {
        board()->CrashAction_Square_Equal(cell(first.col), cell(first.row), cell(second.col), cell(second.row),
                                          platform::Vec2(float(p.col), float(p.row)));
    }
    // The missile launches logged since the mark.
    std::vector<std::string> launches(std::size_t mark) const {
        return logStartingWith("[PuzzlePlay] Serch_CrashBlock_for_Fish", mark);
    }
    static std::string launch(Cell from, int payload, const char* delay) {
        return "[PuzzlePlay] Serch_CrashBlock_for_Fish " + std::to_string(from.col) + " " + std::to_string(from.row) +
               " payload " + std::to_string(payload) + " delay " + delay;
    }
    // Break flashes of a frame on the board: the removal's show leaves one per block.
    int boardSprites(const std::string& frame) {
        int n = 0;
        for (platform::Node* child : board()->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(child);
            n += s && s->frameName() == frame ? 1 : 0;
        }
        return n;
    }
    // A quiet board whose two swapped cells hold colour 5, which no other cell has.
    void fillAround(Cell first, Cell second) {
        fillQuiet();
        put(first, 5);
        put(second, 5);
    }
};

// ---- a fish with a line clearer or a bomb ---------------------------------------------------------

TEST_F(BoardFishComboTest, FishWithALineClearerOrBombLaunchesOneMissileAndStrikesTheSecondCellsNeighbours) {
    struct Case {
        const char* name;
        PairOp op;
        ENUM_SPECIAL_BLOCK_TYPE other;
        int payload;
    };
    const std::vector<Case> cases = {
        {"row clearer", &PuzzlePlay::CrashAction_Square_Width, SPECIAL_ROW, 1},
        {"column clearer", &PuzzlePlay::CrashAction_Square_Height, SPECIAL_COLUMN, 2},
        {"bomb", &PuzzlePlay::CrashAction_Square_Boom, SPECIAL_BOMB, 3},
    };
    for (const Case& k : cases) {
        for (bool fishFirst : {true, false}) {
            SCOPED_TRACE(std::string(k.name) + (fishFirst ? ", fish touched" : ", fish swapped into"));
            reset();
            PuzzlePlay* b = board();
            const Cell first{2, 2};
            const Cell second{3, 2};
            fillAround(first, second);
            at(first).Special = fishFirst ? SPECIAL_FISH : k.other;
            at(second).Special = fishFirst ? k.other : SPECIAL_FISH;
            swapped(first, second);
            earlierFall();
            b->setEqualCrashAnimation(true);
            const int streaks = boardSprites("eff_block_hor.png");
            const std::size_t mark = logMark();

            callPair(k.op, first, second);

            // One missile of the partner's payload from the first cell, at once.
            EXPECT_EQ(launches(mark), (std::vector<std::string>{launch(first, k.payload, "0.000")}));
            EXPECT_EQ(b->getBreakSpecialFish(), 1);
            // Both leave quietly: no break flash of their colour.
            EXPECT_EQ(at(first).Type, BLOCK_EMPTY);
            EXPECT_EQ(at(second).Type, BLOCK_EMPTY);
            EXPECT_EQ(boardSprites("block_basic0005.png"), 0);
            EXPECT_FALSE(locked(first));
            EXPECT_FALSE(locked(second));
            // The four neighbours of the second cell, and nothing beyond them.
            for (Cell n : {Cell{3, 3}, Cell{4, 2}, Cell{3, 1}}) {
                EXPECT_EQ(at(n).Type, BLOCK_EMPTY) << n.col << "," << n.row;
            }
            for (Cell n : {Cell{1, 2}, Cell{4, 3}, Cell{5, 2}, Cell{3, 4}, Cell{3, 0}}) {
                EXPECT_NE(at(n).Type, BLOCK_EMPTY) << n.col << "," << n.row;
            }
            // Three neighbours held a block; the first cell was already empty.
            EXPECT_EQ(b->ScorePerBlock, 25);
            EXPECT_EQ(boardSprites("eff_block_hor.png") - streaks, 8);

            // The pair's own fall after 0.5 s replaces the earlier one.
            EXPECT_EQ(b->runningActionCountByTag(PuzzlePlay::kTagFall), 1);
            EXPECT_FLOAT_EQ(pendingFall(), 0.5f);
            // The missile takes its target 0.1 s after the launch.
            step(framesFor(0.1f));
            ASSERT_EQ(b->Missiles.size(), 1u);
            EXPECT_EQ(b->Missiles[0]->MissileType, k.payload);
            step(framesFor(0.5f) - 1 - framesFor(0.1f));
            EXPECT_FALSE(b->getMoving());
            EXPECT_TRUE(b->getEqualCrashAnimation());
            step(1);
            EXPECT_TRUE(b->getMoving());
            EXPECT_FALSE(b->getEqualCrashAnimation());
        }
    }
}

// ---- two fish -------------------------------------------------------------------------------------

TEST_F(BoardFishComboTest, TwoFishSendThreeMissilesApartRemoveBothWithTheirShowAndBlastRadiusOne) {
    PuzzlePlay* b = board();
    const Cell first{2, 2};
    const Cell second{3, 2};
    fillAround(first, second);
    at(first).Special = SPECIAL_FISH;
    at(second).Special = SPECIAL_FISH;
    swapped(first, second);
    earlierFall();
    const std::size_t mark = logMark();

    callPair(&PuzzlePlay::CrashAction_Square_Square, first, second);

    // Three plain missiles from the first cell, launched 0.1 s apart.
    EXPECT_EQ(launches(mark), (std::vector<std::string>{launch(first, 0, "0.000"), launch(first, 0, "0.100"),
                                                        launch(first, 0, "0.200")}));
    EXPECT_EQ(b->getBreakSpecialFish(), 3);
    // Both leave with their break show.
    EXPECT_EQ(at(first).Type, BLOCK_EMPTY);
    EXPECT_EQ(at(second).Type, BLOCK_EMPTY);
    EXPECT_EQ(boardSprites("block_basic0005.png"), 2);
    EXPECT_FALSE(locked(first));
    EXPECT_FALSE(locked(second));
    // Radius 1 around the second cell.
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const bool inBlast = c >= 2 && c <= 4 && r >= 1 && r <= 3;
            EXPECT_EQ(b->Blocks[r][c].Type == BLOCK_EMPTY, inBlast) << c << "," << r;
        }
    }
    // The blast's own fall is replaced by the pair's.
    EXPECT_EQ(b->runningActionCountByTag(PuzzlePlay::kTagFall), 1);
    EXPECT_FLOAT_EQ(pendingFall(), 0.5f);

    // Each missile takes its target 0.1 s after its launch, so the later ones choose with the
    // earlier ones' targets already claimed.
    const int t = framesFor(0.1f);
    const std::vector<int> targeted = {t, 2 * t, framesFor(0.2f) + t};
    int frame = 0;
    for (std::size_t i = 0; i < targeted.size(); ++i) {
        step(targeted[i] - 1 - frame);
        EXPECT_EQ(b->Missiles.size(), i) << i;
        step(1);
        frame = targeted[i];
        EXPECT_EQ(b->Missiles.size(), i + 1) << i;
    }
    for (const tagMISSILEINFO* m : b->Missiles) EXPECT_EQ(m->MissileType, 0);

    step(framesFor(0.5f) - 1 - frame);
    EXPECT_FALSE(b->getMoving());
    step(1);
    EXPECT_TRUE(b->getMoving());
}

// ---- a five-match with a fish ---------------------------------------------------------------------

TEST_F(BoardFishComboTest, FiveMatchWithAFishTurnsTheColourIntoFishThatTheRelayFiresApart) {
    for (bool fiveFirst : {true, false}) {
        SCOPED_TRACE(fiveFirst ? "five-match touched" : "fish touched");
        reset();
        emptyBoard();
        PuzzlePlay* b = board();
        // Colour 1 is the only plain colour: three blocks far enough apart that no firing reaches
        // another, and one busy block that is not converted.
        const std::vector<Cell> plain = {{0, 0}, {4, 0}, {8, 0}};
        for (Cell c : plain) put(c, 1);
        put({0, 8}, 1);
        b->BlockMoveLock[8][0] = true;
        const Cell first{4, 4};
        const Cell second{5, 4};
        const Cell five = fiveFirst ? first : second;
        const Cell partner = fiveFirst ? second : first;
        put(five, 2, SPECIAL_FIVE_MATCH);
        put(partner, 3, SPECIAL_FISH);
        swapped(first, second);
        earlierFall();
        const std::size_t mark = logMark();

        callFiveWithFish(first, second, second);

        EXPECT_EQ(pendingFall(), -1.f);
        EXPECT_TRUE(b->getEqualCrashAnimation());
        EXPECT_EQ(b->getBreakSpecialFiveCrash(), 1);
        EXPECT_EQ(at(first).Type, BLOCK_COLOR_1);
        EXPECT_EQ(at(second).Type, BLOCK_COLOR_1);
        EXPECT_NE(at(partner).Sprite->childByName("eff_union"), nullptr);

        // The k-th block of the colour turns into a fish after 0.05 + 0.08 k s.
        int frame = 0;
        auto stepTo = [&](int target) {
            step(target - frame);
            frame = target;
        };
        for (std::size_t k = 0; k < plain.size(); ++k) {
            const int f = framesFor(0.05f + 0.08f * float(k));
            stepTo(f - 1);
            EXPECT_EQ(at(plain[k]).Special, SPECIAL_NONE) << k;
            stepTo(f);
            EXPECT_EQ(at(plain[k]).Special, SPECIAL_FISH) << k;
        }
        EXPECT_EQ(at({0, 8}).Special, SPECIAL_NONE);
        EXPECT_TRUE(launches(mark).empty());

        // After 2.3 s the five-match leaves quietly and the relay takes every fish of colour 1.
        const int relay = framesFor(2.3f);
        stepTo(relay - 1);
        EXPECT_FALSE(hasLog("stopAllActions Point :: 21", mark));
        stepTo(relay);
        EXPECT_EQ(countLog("stopAllActions Point :: 21", mark), 1);
        EXPECT_EQ(at(five).Type, BLOCK_EMPTY);
        EXPECT_FALSE(locked(five));
        for (Cell c : plain) EXPECT_TRUE(locked(c)) << c.col << "," << c.row;
        EXPECT_TRUE(locked(partner));
        EXPECT_FLOAT_EQ(pendingFall(), 1.4f);

        // Scan order from row 0, 0.1 s apart: the three made fish, then the swapped one.
        std::vector<Cell> order = plain;
        order.push_back(partner);
        for (std::size_t k = 0; k < order.size(); ++k) {
            const int f = relay + framesFor(0.1f * float(k));
            stepTo(f - 1);
            EXPECT_EQ(countLog(launch(order[k], 0, "0.000"), mark), 0) << k;
            stepTo(f);
            EXPECT_EQ(countLog(launch(order[k], 0, "0.000"), mark), 1) << k;
            EXPECT_EQ(at(order[k]).Type, BLOCK_EMPTY) << k;
        }
        EXPECT_EQ(b->getBreakSpecialFish(), 4);

        // The relay closes 1.4 s after its call.
        stepTo(relay + framesFor(1.4f) - 1);
        EXPECT_TRUE(b->getEqualCrashAnimation());
        EXPECT_FALSE(b->getMoving());
        stepTo(relay + framesFor(1.4f));
        EXPECT_FALSE(b->getEqualCrashAnimation());
        EXPECT_TRUE(b->getMoving());
    }
}

TEST_F(BoardFishComboTest, FiveMatchWithAFishOffTheBoardPointUsesTheSecondCellForTheBeams) {
    emptyBoard();
    PuzzlePlay* b = board();
    put({0, 0}, 1);
    const Cell first{4, 4};
    const Cell second{4, 5};
    put(first, 3, SPECIAL_FISH);
    put(second, 2, SPECIAL_FIVE_MATCH);
    swapped(first, second);
    const std::size_t mark = logMark();
    callFiveWithFish(first, second, {-1, 12});
    EXPECT_TRUE(hasLog("[PuzzlePlay] CrashAction_Square_Equal: no cell -1 12 for the beams, the target cell is used",
                       mark));
    step(framesFor(0.05f));
    EXPECT_EQ(at({0, 0}).Special, SPECIAL_FISH);
    EXPECT_TRUE(b->getEqualCrashAnimation());
}

// ---- traces, bad cells and cancelled pairs --------------------------------------------------------

TEST_F(BoardFishComboTest, EachPairTracesItsStartOnceWithBothCells) {
    std::vector<std::string> lines;
    PuzzlePlay::setTraceSink([&lines](const std::string& line) {
        if (line.compare(0, 12, "CrashAction_") == 0) lines.push_back(line);
    });
    struct Case {
        PairOp op;
        ENUM_SPECIAL_BLOCK_TYPE other;
    };
    const std::vector<Case> cases = {
        {&PuzzlePlay::CrashAction_Square_Width, SPECIAL_ROW},
        {&PuzzlePlay::CrashAction_Square_Height, SPECIAL_COLUMN},
        {&PuzzlePlay::CrashAction_Square_Boom, SPECIAL_BOMB},
        {&PuzzlePlay::CrashAction_Square_Square, SPECIAL_FISH},
    };
    for (const Case& k : cases) {
        fillQuiet();
        at({6, 3}).Special = SPECIAL_FISH;
        at({6, 4}).Special = k.other;
        swapped({6, 3}, {6, 4});
        callPair(k.op, {6, 3}, {6, 4});
    }
    fillQuiet();
    at({1, 1}).Special = SPECIAL_FIVE_MATCH;
    at({2, 1}).Special = SPECIAL_FISH;
    swapped({2, 1}, {1, 1});
    callFiveWithFish({2, 1}, {1, 1}, {1, 1});
    PuzzlePlay::setTraceSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"CrashAction_Square_Width 6,3 6,4 delay 0.000",
                                               "CrashAction_Square_Height 6,3 6,4 delay 0.000",
                                               "CrashAction_Square_Boom 6,3 6,4 delay 0.000",
                                               "CrashAction_Square_Square 6,3 6,4 delay 0.000",
                                               "CrashAction_Square_Equal 2,1 1,1 delay 0.000"}));
}

TEST_F(BoardFishComboTest, MissingOrOffBoardCellsStartNothingAndStillEndTheTurn) {
    struct Case {
        const char* name;
        PairOp op;
    };
    PuzzlePlay* b = board();
    const std::vector<Case> cases = {
        {"CrashAction_Square_Width", &PuzzlePlay::CrashAction_Square_Width},
        {"CrashAction_Square_Height", &PuzzlePlay::CrashAction_Square_Height},
        {"CrashAction_Square_Boom", &PuzzlePlay::CrashAction_Square_Boom},
        {"CrashAction_Square_Square", &PuzzlePlay::CrashAction_Square_Square},
        {"CrashAction_Square_Equal", nullptr},  // takes the point too
    };
    fillQuiet();
    at({4, 4}).Special = SPECIAL_FISH;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        b->stopActions();
        b->setBreakSpecialFish(0);
        b->setBreakSpecialFiveCrash(0);
        b->BlockMoveLock[4][4] = true;
        const std::size_t mark = logMark();
        if (k.op) {
            (b->*k.op)(cell(4), cell(4), nullptr, cell(2));
            (b->*k.op)(cell(4), cell(4), cell(9), cell(0));
        } else {
            b->CrashAction_Square_Equal(cell(4), cell(4), nullptr, cell(2), platform::Vec2(4.f, 4.f));
            b->CrashAction_Square_Equal(cell(4), cell(4), cell(9), cell(0), platform::Vec2(4.f, 4.f));
        }
        EXPECT_EQ(countLog(std::string("[PuzzlePlay] ") + k.name + ": a swapped cell is missing or off the board", mark),
                  2);
        EXPECT_TRUE(launches(mark).empty());
        EXPECT_EQ(b->getBreakSpecialFish(), 0);
        EXPECT_EQ(b->getBreakSpecialFiveCrash(), 0);
        EXPECT_EQ(at({4, 4}).Special, SPECIAL_FISH);
        EXPECT_FALSE(locked({4, 4}));
        EXPECT_FLOAT_EQ(pendingFall(), 0.3f);
    }
    // The timed steps check their cells too.
    b->stopActions();
    const std::size_t mark = logMark();
    b->CrashAction_Square_Equal_DelayMakeBlock(4, 4, 9, 9, BLOCK_COLOR_1, SPECIAL_FISH);
    b->CrashAction_Square_Equal_DelayMakeBlock(-1, 4, 2, 2, BLOCK_COLOR_1, SPECIAL_FISH);
    b->CrashAction_Square_Equal_CallBack(-1, 0, 0, 0, BLOCK_COLOR_1, SPECIAL_FISH);
    EXPECT_TRUE(hasLog("[PuzzlePlay] CrashAction_Square_Equal_DelayMakeBlock: no cell 4 4 / 9 9", mark));
    EXPECT_TRUE(hasLog("[PuzzlePlay] CrashAction_Square_Equal_DelayMakeBlock: no cell -1 4 / 2 2", mark));
    EXPECT_TRUE(hasLog("[PuzzlePlay] CrashAction_Square_Equal_CallBack: no cell -1 0 / 0 0", mark));
    EXPECT_FALSE(hasLog("stopAllActions Point :: 21", mark));
    EXPECT_EQ(at({2, 2}).Special, SPECIAL_NONE);
    EXPECT_FLOAT_EQ(pendingFall(), 0.3f);
}

// The five-match's steps carry their cells, colour and kind by value: a pair whose actions are
// stopped, or whose board is cleared, midway does nothing more and leaves nothing allocated (the
// sanitizer build checks).
TEST_F(BoardFishComboTest, AFiveMatchWithAFishCancelledMidwayDoesNothingMore) {
    for (bool clearBoard : {false, true}) {
        SCOPED_TRACE(clearBoard ? "board cleared" : "actions stopped");
        reset();
        emptyBoard();
        PuzzlePlay* b = board();
        for (int c = 0; c < 9; ++c) put({c, 0}, 1);
        const Cell first{4, 4};
        const Cell second{5, 4};
        put(first, 2, SPECIAL_FIVE_MATCH);
        put(second, 3, SPECIAL_FISH);
        swapped(first, second);
        const std::size_t mark = logMark();
        callFiveWithFish(first, second, second);
        step(framesFor(0.13f));  // two blocks turned, seven still to come
        int made = 0;
        for (int c = 0; c < 9; ++c) made += b->Blocks[0][c].Special == SPECIAL_FISH ? 1 : 0;
        EXPECT_EQ(made, 2);
        if (clearBoard) {
            b->ClearMap();
        } else {
            b->stopActions();
        }
        step(framesFor(2.5f));
        int after = 0;
        for (int c = 0; c < 9; ++c) after += b->Blocks[0][c].Special == SPECIAL_FISH ? 1 : 0;
        EXPECT_EQ(after, clearBoard ? 0 : made);
        if (!clearBoard) {
            EXPECT_FALSE(hasLog("stopAllActions Point :: 21", mark));
            EXPECT_TRUE(launches(mark).empty());
            EXPECT_EQ(at(first).Special, SPECIAL_FIVE_MATCH);
        }
    }
}

// Two fish stopped between their launches: the launches still waiting never start and nothing
// stays allocated.
TEST_F(BoardFishComboTest, TwoFishCancelledBetweenTheirLaunchesSendNoMore) {
    for (bool clearBoard : {false, true}) {
        SCOPED_TRACE(clearBoard ? "board cleared" : "actions stopped");
        reset();
        PuzzlePlay* b = board();
        const Cell first{2, 2};
        const Cell second{3, 2};
        fillAround(first, second);
        at(first).Special = SPECIAL_FISH;
        at(second).Special = SPECIAL_FISH;
        swapped(first, second);
        callPair(&PuzzlePlay::CrashAction_Square_Square, first, second);
        step(framesFor(0.15f));  // one missile targeted, one waiting for its target, one to launch
        EXPECT_EQ(b->Missiles.size(), 1u);
        if (clearBoard) {
            b->ClearMap();
        } else {
            b->stopActions();
        }
        step(framesFor(0.5f));
        // Only the missile already on its way flies on (a cleared board drops it).
        EXPECT_EQ(b->Missiles.size(), clearBoard ? 0u : 1u);
        if (!clearBoard) {
            EXPECT_EQ(pendingFall(), -1.f);
        }
    }
}

}  // namespace
