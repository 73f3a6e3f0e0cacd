// The combinations of two specials on a board in play: what each pair clears at once, the cells it
// turns into specials and when, the pending fall it leaves as board action tag 1, the log lines and
// sounds, bad cells, and pairs cancelled midway.
#include <cmath>
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "platform/action.h"
#include "platform/sprite.h"

namespace {

// The column comes first here, while the board's arrays are indexed row first. The helpers at()
// and locked() make the exchange, so Cell{4, 5} reads Blocks[5][4]. Code below that indexes Blocks
// or BlockMoveLock directly has to swap the two by hand.
struct Cell {
    int col;
    int row;
};

class BoardComboTest : public velmora::test::StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        unmetMissions(30);
        PuzzlePlay* b = board();
        // The tests compare these counters with absolute values, such as 2 after two five-matches,
        // so they start from zero and not from whatever earlier play left in them.
        b->setEqualCrashAnimation(false);
        b->setBreakSpecialFiveCrash(0);
        b->setBreakSpecialFish(0);
        b->setBreakSpecialLineWidth(0);
        b->setBreakSpecialLineHeight(0);
        b->setBreakSpecialBoom(0);
        b->FiveMatchTypes.clear();
    }

    // The result is a reference to the cell's own record on the board, not a copy. Tests keep it
    // and read Hp, TopType or Type from it after the operation has run.
    BlockType& put(Cell at, int colour, ENUM_SPECIAL_BLOCK_TYPE special = SPECIAL_NONE) {
        return putBlock(at.col, at.row, colour, special);
    }
    // A named child on the cell's sprite (a web "Spider" or a box part).
    static void addPart(BlockType& cell, const char* name) {
        // One frame serves for every part, because the tests tell parts apart by name through
        // childByName. The ASSERT needs a function returning void, and when it fails it leaves
        // this helper, not the test that called it.
        platform::SpriteNode* p = platform::SpriteNode::createWithFrameName("map_top_web.png");
        ASSERT_NE(p, nullptr);
        p->setName(name);
        cell.Sprite->addChild(p, 10);
    }
    BlockType& at(Cell c) { return board()->Blocks[c.row][c.col]; }
    bool locked(Cell c) { return board()->BlockMoveLock[c.row][c.col]; }
    // The two cells as the swap leaves them: both busy.
    void swapped(Cell first, Cell second) {
        // ChangeCells keeps the second cell in its first two places and the first cell in its last
        // two. For swapped({1, 2}, {1, 1}) it holds 1, 1, 1, 2. CrashAction_Equal_Equal takes no
        // arguments, so this array is how the pair reaches it, and filling it the other way round
        // would exchange the two cells in its trace line.
        board()->BlockMoveLock[first.row][first.col] = true;
        board()->BlockMoveLock[second.row][second.col] = true;
        board()->ChangeCells[0] = second.col;
        board()->ChangeCells[1] = second.row;
        board()->ChangeCells[2] = first.col;
        board()->ChangeCells[3] = first.row;
    }
    // The wait of the pending fall (board action tag 1), or -1 when none is pending.
    float pendingFall() {
        // The value -1 stands apart from any real wait, so a test can tell "no fall under this
        // tag" from "a fall that is due at once". A fall under kTagFall2 is not seen here.
        platform::Action* a = board()->actionByTag(PuzzlePlay::kTagFall);
        return a ? a->duration() : -1.f;
    }
    // A fall scheduled earlier in the turn, which a combination replaces.
    void earlierFall() { board()->fnPuzzlePlayCheckAction(5.f, true); }

    // The pair operations take their coordinates as pointers. Each argument gets an int of its own
    // from the heap and nothing in these tests deletes it, so the called operation has to take it
    // over, also when it refuses the cells.
    static int* cell(int v) { return new int(v); }
    using PairOp = void (PuzzlePlay::*)(int*, int*, int*, int*);
    // Passing the operation as a member pointer lets table-driven tests run several pairs through
    // one call. CrashAction_Equal_WH and CrashAction_Equal_Boom take a further Vec2 and do not fit
    // PairOp, so the tests call them directly.
    void callPair(PairOp op, Cell first, Cell second) {
        (board()->*op)(cell(first.col), cell(first.row), cell(second.col), cell(second.row));
    }
    // Plays are counted by sound name, so cues that share a name share a count. The figure is a
    // running total; a test takes it before the operation and compares afterwards.
    int cuePlays(int cue) { return plays(PuzzlePlay::SoundNameAtIndex(cue)); }
    int effectSprites(const std::string& frame) {
        int n = 0;
        for (platform::Node* child : board()->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(child);
            // The conditional operator binds last, so the whole test "is a sprite and shows this
            // frame" selects 1 or 0. A child that is no sprite gives a null cast and adds 0.
            // Sprites nested deeper than the board's direct children are not counted.
            n += s && s->frameName() == frame ? 1 : 0;
        }
        return n;
    }
};

// ---- two five-matches ---------------------------------------------------------------------------

TEST_F(BoardComboTest, TwoFiveMatchesClearTheBoardInRingsAndFallAfterOnePointOneSeconds) {
    PuzzlePlay* b = board();
    fillQuiet();
    // The rings spread from the second cell, (4, 4), and the delays fit distance divided by 700.
    // Cell (5, 4) is one column of 76 points away, 76 / 700 = 0.1086 s, and (4, 6) is two rows of
    // 75 points away, 150 / 700 = 0.2143 s.
    const Cell first{4, 5};
    const Cell second{4, 4};
    at(first).Special = SPECIAL_FIVE_MATCH;
    at(second).Special = SPECIAL_FIVE_MATCH;
    swapped(first, second);
    at({0, 0}).Type = BLOCK_DROP_OBJECT_1;
    BlockType& stone = at({8, 8});
    stone.Type = BLOCK_BUTTERFLY_STONE;
    // With two hit points the stone survives one strike, which shows that the clear hits it once
    // (2 to 1) and does not empty it like a colour block.
    stone.Hp = 2;
    BlockType& webbed = at({2, 2});
    webbed.TopType = 1;
    addPart(webbed, "Spider");
    BlockType& boxed = at({6, 2});
    boxed.TopType = 2;
    addPart(boxed, "BoxBottom");
    addPart(boxed, "BoxTop");
    at({1, 7}).Special = SPECIAL_ROW;
    platform::SpriteNode* near = at({5, 4}).Sprite;  // 76 points away: after 0.1086 s
    platform::SpriteNode* far = at({4, 6}).Sprite;   // two rows away: after 0.2143 s
    // The board drops its block sprites in the course of the clear, while the test goes on reading
    // their scale. These holds keep both pointers valid until the matching release calls below.
    near->retain();
    far->retain();
    // A fall of 5 s is already pending, so the 1.1 s read after the call also proves that the old
    // fall was replaced and not left to run beside the new one.
    earlierFall();
    // The flag is raised by hand before the call, because the last part of the test checks that
    // the fall lowers it again.
    b->setEqualCrashAnimation(true);
    const std::size_t mark = logMark();
    const int castPlays = cuePlays(20);

    b->CrashAction_Equal_Equal();

    EXPECT_TRUE(hasLog("stopAllActions Point :: 16", mark));
    EXPECT_EQ(b->getBreakSpecialFiveCrash(), 2);
    EXPECT_EQ(b->getBreakSpecialLineWidth(), 0);  // removed, not fired
    EXPECT_EQ(effectSprites("eff_special.png"), 3);
    // Every record is cleared at the call, apart from the drop object, the stone, the web and box.
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            // The four cells left out are (0, 0), (8, 8), (2, 2) and (6, 2), each checked on its
            // own further down. The special at (1, 7) is not among them: it is emptied like a
            // plain block.
            const bool kept = (c == 0 && r == 0) || (c == 8 && r == 8) || (c == 2 && r == 2) || (c == 6 && r == 2);
            if (!kept) {
                EXPECT_EQ(b->Blocks[r][c].Type, BLOCK_EMPTY) << c << "," << r;
            }
        }
    }
    EXPECT_FALSE(locked(first));
    EXPECT_FALSE(locked(second));
    EXPECT_EQ(at({0, 0}).Type, BLOCK_DROP_OBJECT_1);
    EXPECT_EQ(stone.Type, BLOCK_BUTTERFLY_STONE);
    EXPECT_EQ(stone.Hp, 1);
    EXPECT_EQ(webbed.TopType, 0);
    // The web takes the hit in place of its block: TopType drops to 0 and the colour underneath
    // stays on the board.
    EXPECT_NE(webbed.Type, BLOCK_EMPTY);
    // A box has two parts and one hit takes the upper one. The cell therefore still counts as
    // boxed, with TopType 2, although its BoxTop child is gone.
    EXPECT_EQ(boxed.TopType, 2);
    EXPECT_EQ(boxed.Sprite->childByName("BoxTop"), nullptr);
    EXPECT_FLOAT_EQ(pendingFall(), 1.1f);

    // The sprites shrink ring by ring: the nearer one first.
    step(framesFor(0.2142857f) - 1);
    EXPECT_NE(near->scale(), 0.5f);
    EXPECT_EQ(far->scale(), 0.5f);
    step(3);
    EXPECT_NE(far->scale(), 0.5f);
    EXPECT_EQ(webbed.Sprite->childByName("Spider"), nullptr);
    EXPECT_GT(cuePlays(20), castPlays);
    near->release();
    far->release();

    // The fall after 1.1 s, with the end of the animation flag.
    const int done = framesFor(1.1f) - framesFor(0.2142857f) - 2;
    step(done - 1);
    EXPECT_TRUE(b->getEqualCrashAnimation());
    EXPECT_FALSE(b->getMoving());
    step(1);
    EXPECT_FALSE(b->getEqualCrashAnimation());
    EXPECT_TRUE(b->getMoving());
}

// ---- a five-match with a plain block ------------------------------------------------------------

TEST_F(BoardComboTest, FiveMatchWithAPlainBlockRemovesTheFiveMatchQuietlyEitherWayRound) {
    // The operation receives the cells in swap order and has to find out for itself which one
    // holds the five-match. Both orders run on a board that is put back in play and refilled, with
    // the counter returned to 0, so each pass may expect exactly 1.
    for (bool fiveFirst : {true, false}) {
        SCOPED_TRACE(fiveFirst ? "five-match touched" : "plain block touched");
        inPlay();
        fillQuiet();
        PuzzlePlay* b = board();
        b->setBreakSpecialFiveCrash(0);
        const Cell first{3, 4};
        const Cell second{4, 4};
        const Cell five = fiveFirst ? first : second;
        const Cell plain = fiveFirst ? second : first;
        put(five, 2, SPECIAL_FIVE_MATCH);
        put(plain, 3);
        swapped(first, second);
        earlierFall();
        const std::size_t mark = logMark();

        callPair(&PuzzlePlay::CrashAction_Equal_Normal, first, second);

        EXPECT_TRUE(hasLog("stopAllActions Point :: 17", mark));
        // The earlier fall of 5 s is cancelled and nothing takes its place under tag 1. Code that
        // waits for this pair must look at kTagFall2 instead.
        EXPECT_EQ(pendingFall(), -1.f);
        EXPECT_EQ(at(five).Type, BLOCK_EMPTY);
        EXPECT_EQ(at(plain).Type, BLOCK_COLOR_3);  // left to the colour clear
        EXPECT_FALSE(locked(five));
        EXPECT_EQ(b->getBreakSpecialFiveCrash(), 1);
        // The colour clear of colour 3 from the five-match's cell strikes the swapped block too:
        // it is busy with its pending hit, and the clear owns the fall (tag 2).
        EXPECT_TRUE(locked(plain));
        EXPECT_EQ(b->runningActionCountByTag(PuzzlePlay::kTagFall2), 1);
    }
}

// ---- a five-match with a line clearer or a bomb -------------------------------------------------

TEST_F(BoardComboTest, FiveMatchWithALineClearerTurnsTheColourIntoClearersOneByOne) {
    for (bool fiveFirst : {true, false}) {
        SCOPED_TRACE(fiveFirst ? "five-match touched" : "clearer touched");
        inPlay();
        // On an emptied board colour 1 is the sole plain colour, so the colour that the operation
        // settles on is known beforehand. A filled board would leave the expected cells open.
        emptyBoard();
        PuzzlePlay* b = board();
        b->setBreakSpecialFiveCrash(0);
        // Rows 0 and 1 hold the only plain colour, 1; one of them is busy.
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 9; ++c) put({c, r}, 1);
        }
        // A busy cell does not use up a turn in the conversion. The cell after it, (4, 1), is
        // number 12 and not 13, and the final count is 17 out of the 18 blocks in these two rows.
        b->BlockMoveLock[1][3] = true;
        BlockType& webbed = put({6, 6}, 1);
        webbed.TopType = 1;
        addPart(webbed, "Spider");
        BlockType& boxed = put({0, 8}, 1);
        boxed.TopType = 2;
        addPart(boxed, "BoxBottom");
        addPart(boxed, "BoxTop");
        put({8, 8}, 1, SPECIAL_BOMB);  // a special of the colour is not converted
        const Cell first{4, 4};
        const Cell second{5, 4};
        const Cell five = fiveFirst ? first : second;
        const Cell partner = fiveFirst ? second : first;
        // The pair has colours 2 and 3, neither of them the colour to be converted. Finding colour
        // 1 in both cells after the call therefore shows that the operation repainted them.
        put(five, 2, SPECIAL_FIVE_MATCH);
        put(partner, 3, SPECIAL_ROW);
        swapped(first, second);
        earlierFall();
        const std::size_t mark = logMark();

        b->CrashAction_Equal_WH(cell(first.col), cell(first.row), cell(second.col), cell(second.row),
                                platform::Vec2(float(second.col), float(second.row)));

        // No fall may be pending while the blocks turn one by one. The conversion runs for more
        // than a second, and the relay that follows it at 2.3 s starts the clearing.
        EXPECT_EQ(pendingFall(), -1.f);
        EXPECT_TRUE(b->getEqualCrashAnimation());
        EXPECT_EQ(b->getBreakSpecialFiveCrash(), 1);
        EXPECT_EQ(at(first).Type, BLOCK_COLOR_1);
        EXPECT_EQ(at(second).Type, BLOCK_COLOR_1);
        EXPECT_NE(at(partner).Sprite->childByName("eff_union"), nullptr);
        EXPECT_EQ(at(five).Sprite->childByName("eff_union"), nullptr);

        // Scan order from row 0: the k-th block after 0.05 + 0.08 k s; the busy (3, 1) is skipped.
        struct Due {
            Cell cell;
            int k;
        };
        // The number k counts the blocks that get a turn, starting at 0. Row 0 uses 0 to 8 and row
        // 1 uses 9 to 16 without its busy cell, which leaves 17 for the web at (6, 6) and 18 for
        // the box at (0, 8). Block 12 is thus due at 0.05 + 0.08 * 12 = 1.01 s.
        const std::vector<Due> due = {{{0, 0}, 0}, {{8, 0}, 8}, {{2, 1}, 11}, {{4, 1}, 12}, {{8, 1}, 16}};
        const Due web{{6, 6}, 17};
        const Due box{{0, 8}, 18};
        int frame = 0;
        // Targets are frame numbers counted from the call, and the lambda steps only the
        // difference. Rounding therefore does not add up over the many stops, but the targets have
        // to be given in rising order.
        auto stepTo = [&](int target) {
            step(target - frame);
            frame = target;
        };
        for (const Due& d : due) {
            const int f = framesFor(0.05f + 0.08f * float(d.k));
            stepTo(f - 1);
            EXPECT_EQ(at(d.cell).Special, SPECIAL_NONE) << d.cell.col << "," << d.cell.row;
            stepTo(f);
            const ENUM_SPECIAL_BLOCK_TYPE made = at(d.cell).Special;
            // Either direction is accepted for a single cell. The totals further down require that
            // both kinds turn up among the converted blocks.
            EXPECT_TRUE(made == SPECIAL_ROW || made == SPECIAL_COLUMN) << d.cell.col << "," << d.cell.row;
            // The new special shows up 0.2 s later, glowing.
            ASSERT_NE(at(d.cell).Sprite, nullptr);
            EXPECT_FALSE(at(d.cell).Sprite->isVisible());
            EXPECT_NE(at(d.cell).Sprite->childByName("eff_union"), nullptr);
        }
        stepTo(framesFor(0.05f + 0.08f * float(web.k)));
        // The web uses up the turn: it is removed, and the block below it stays plain. The box
        // that follows loses its top in the same way.
        EXPECT_EQ(webbed.TopType, 0);
        EXPECT_EQ(webbed.Special, SPECIAL_NONE);
        stepTo(framesFor(0.05f + 0.08f * float(box.k)));
        EXPECT_EQ(boxed.Sprite->childByName("BoxTop"), nullptr);
        EXPECT_EQ(boxed.Special, SPECIAL_NONE);

        int rows = 0;
        int columns = 0;
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 9; ++c) {
                rows += b->Blocks[r][c].Special == SPECIAL_ROW ? 1 : 0;
                columns += b->Blocks[r][c].Special == SPECIAL_COLUMN ? 1 : 0;
            }
        }
        EXPECT_EQ(rows + columns, 17);
        EXPECT_GT(rows, 0);
        EXPECT_GT(columns, 0);
        EXPECT_EQ(b->Blocks[1][3].Special, SPECIAL_NONE);
        EXPECT_EQ(at({8, 8}).Special, SPECIAL_BOMB);

        // After 2.3 s the five-match leaves quietly, both cells are free and the relay takes over.
        stepTo(framesFor(2.3f) - 1);
        EXPECT_FALSE(hasLog("stopAllActions Point :: 19", mark));
        EXPECT_NE(at(five).Type, BLOCK_EMPTY);
        stepTo(framesFor(2.3f));
        EXPECT_EQ(countLog("stopAllActions Point :: 19", mark), 1);
        EXPECT_EQ(at(five).Type, BLOCK_EMPTY);
        EXPECT_FALSE(locked(five));
        // The relay of colour 1 takes every line clearer of it, the swapped partner included.
        EXPECT_EQ(countLog("stopAllActions Point :: 11", mark), 1);
        EXPECT_TRUE(locked(partner));
        EXPECT_TRUE(locked({0, 0}));
        EXPECT_FALSE(locked({8, 8}));  // the bomb of colour 1 is not a line clearer
    }
}

TEST_F(BoardComboTest, FiveMatchWithABombMakesBombs) {
    emptyBoard();
    PuzzlePlay* b = board();
    for (int c = 0; c < 3; ++c) put({c, 0}, 5);
    // The five-match is the second cell in this test, so this covers the order in which the bomb
    // is the block that was touched.
    const Cell first{4, 4};
    const Cell second{4, 5};
    put(first, 2, SPECIAL_BOMB);
    put(second, 3, SPECIAL_FIVE_MATCH);
    swapped(first, second);
    const std::size_t mark = logMark();

    b->CrashAction_Equal_Boom(cell(first.col), cell(first.row), cell(second.col), cell(second.row),
                              platform::Vec2(float(second.col), float(second.row)));
    EXPECT_EQ(at(first).Type, BLOCK_COLOR_5);
    EXPECT_EQ(at(second).Type, BLOCK_COLOR_5);
    // Three blocks of colour 5 have the numbers 0, 1 and 2, so the last is due at 0.05 + 0.16 =
    // 0.21 s. The later step takes off these frames again in order to land on 2.3 s.
    step(framesFor(0.05f + 0.08f * 2.f));
    for (int c = 0; c < 3; ++c) EXPECT_EQ(b->Blocks[0][c].Special, SPECIAL_BOMB) << c;
    step(framesFor(2.3f) - framesFor(0.05f + 0.08f * 2.f));
    EXPECT_EQ(at(second).Type, BLOCK_EMPTY);  // the five-match, removed quietly
    // The end of the bomb pair does not write this line, whereas the end of the line clearer pair
    // does. The next test holds both cases side by side in its endLog column.
    EXPECT_FALSE(hasLog("stopAllActions Point :: 19", mark));
}

TEST_F(BoardComboTest, FiveMatchWithASpecialOnABoardWithoutPlainBlocksConvertsNothing) {
    struct Case {
        const char* name;
        ENUM_SPECIAL_BLOCK_TYPE partner;
        bool endLog;
        const char* relayLog;
    };
    for (const Case& k : {Case{"line clearer", SPECIAL_COLUMN, true, "stopAllActions Point :: 11"},
                          Case{"bomb", SPECIAL_BOMB, false, "stopAllActions Point :: 12"}}) {
        SCOPED_TRACE(k.name);
        inPlay();
        emptyBoard();
        PuzzlePlay* b = board();
        // This clearer is of colour 4 and is a special, so it offers no plain block to convert. It
        // also shows the limit of the relay, which takes colour 3 and must leave this cell
        // unlocked.
        put({0, 0}, 4, SPECIAL_ROW);
        const Cell first{4, 4};
        const Cell second{4, 5};
        put(first, 2, SPECIAL_FIVE_MATCH);
        put(second, 3, k.partner);
        swapped(first, second);
        const std::size_t mark = logMark();

        const platform::Vec2 p(float(second.col), float(second.row));
        if (k.partner == SPECIAL_BOMB) {
            b->CrashAction_Equal_Boom(cell(first.col), cell(first.row), cell(second.col), cell(second.row), p);
        } else {
            b->CrashAction_Equal_WH(cell(first.col), cell(first.row), cell(second.col), cell(second.row), p);
        }
        // With nothing to convert, no colour is chosen and the pair keeps its own colours, unlike
        // in the tests above, where both cells are repainted at the call. The wait of 2.3 s stays
        // the same.
        EXPECT_EQ(at(first).Type, BLOCK_COLOR_2);
        EXPECT_EQ(at(second).Type, BLOCK_COLOR_3);
        EXPECT_TRUE(b->getEqualCrashAnimation());
        step(framesFor(2.3f) - 1);
        EXPECT_EQ(at({0, 0}).Special, SPECIAL_ROW);
        EXPECT_EQ(at(first).Special, SPECIAL_FIVE_MATCH);
        step(1);
        EXPECT_EQ(at(first).Type, BLOCK_EMPTY);
        EXPECT_FALSE(locked(first));
        EXPECT_EQ(hasLog("stopAllActions Point :: 19", mark), k.endLog);
        // The relay gets the partner's colour, 3, and the pair's kind: it takes the partner only.
        EXPECT_EQ(countLog(k.relayLog, mark), 1);
        EXPECT_TRUE(locked(second));
        EXPECT_FALSE(locked({0, 0}));
    }
}

// ---- two line clearers, a line clearer with a bomb, two bombs -----------------------------------

TEST_F(BoardComboTest, TwoLineClearersRemoveTheFirstQuietlyAndFallAfterPointEight) {
    fillQuiet();
    const Cell first{3, 4};
    const Cell second{4, 4};
    at(first).Special = SPECIAL_ROW;
    at(second).Special = SPECIAL_COLUMN;
    swapped(first, second);
    earlierFall();
    const int swooshes = cuePlays(9);

    callPair(&PuzzlePlay::CrashAction_WH_WH, first, second);

    EXPECT_EQ(at(first).Type, BLOCK_EMPTY);
    EXPECT_EQ(at(second).Type, BLOCK_EMPTY);  // the second clearer starts the sweeps
    EXPECT_FALSE(locked(first));
    EXPECT_FALSE(locked(second));
    EXPECT_FLOAT_EQ(pendingFall(), 0.8f);
    step(1);
    EXPECT_GT(cuePlays(9), swooshes);
    // The row and the column through (4, 4) are swept from 0.3 s on; nothing else is.
    step(framesFor(0.3f) - 2);
    EXPECT_NE(at({5, 4}).Type, BLOCK_EMPTY);
    EXPECT_NE(at({4, 5}).Type, BLOCK_EMPTY);
    step(1);
    // The neighbour on the left, (3, 4), is left out of this list: it held the first clearer and
    // was emptied at the call.
    for (Cell c : {Cell{5, 4}, Cell{4, 5}, Cell{4, 3}}) {
        EXPECT_EQ(at(c).Type, BLOCK_EMPTY) << c.col << "," << c.row;
    }
    EXPECT_NE(at({2, 4}).Type, BLOCK_EMPTY);  // one step further: 0.05 s later
    EXPECT_NE(at({5, 5}).Type, BLOCK_EMPTY);
    EXPECT_NE(at({3, 3}).Type, BLOCK_EMPTY);
}

TEST_F(BoardComboTest, LineClearerWithABombRemovesBothAndHoldsTheAnimationFlagUntilItsFall) {
    fillQuiet();
    PuzzlePlay* b = board();
    const Cell first{4, 5};
    const Cell second{4, 4};
    at(first).Special = SPECIAL_BOMB;
    at(second).Special = SPECIAL_ROW;
    swapped(first, second);
    earlierFall();
    const int swooshers = cuePlays(18);

    // The bomb is passed first and the line clearer second, the reverse of the order in the
    // operation's name. The operation has to tell them apart by their Special value.
    callPair(&PuzzlePlay::CrashAction_WH_Boom, first, second);

    EXPECT_EQ(at(first).Type, BLOCK_EMPTY);
    EXPECT_EQ(at(second).Type, BLOCK_EMPTY);
    EXPECT_FALSE(locked(first));
    EXPECT_FALSE(locked(second));
    EXPECT_TRUE(b->getEqualCrashAnimation());
    const float wait = pendingFall();
    EXPECT_FLOAT_EQ(wait, 0.75f);  // the longer of the columns' 0.65 s and the rows' 0.75 s
    EXPECT_EQ(cuePlays(18), swooshers);  // the sound comes in the next frame
    step(1);
    EXPECT_GT(cuePlays(18), swooshers);
    // The stepping uses the wait that was read from the board. With the frame already run it ends
    // one frame before the fall, where the flag must still be up.
    step(framesFor(wait) - 2);
    EXPECT_TRUE(b->getEqualCrashAnimation());
    step(1);
    EXPECT_FALSE(b->getEqualCrashAnimation());
    EXPECT_TRUE(b->getMoving());
}

TEST_F(BoardComboTest, TwoBombsFallAfterPointFourReplacingTheBlastsFall) {
    fillQuiet();
    PuzzlePlay* b = board();
    const Cell first{4, 5};
    const Cell second{4, 4};
    at(first).Special = SPECIAL_BOMB;
    at(second).Special = SPECIAL_BOMB;
    swapped(first, second);
    earlierFall();
    const int explosions = cuePlays(12);
    const std::size_t mark = logMark();

    callPair(&PuzzlePlay::CrashAction_Boom_Boom, first, second);

    EXPECT_EQ(at(first).Type, BLOCK_EMPTY);
    EXPECT_FALSE(locked(first));
    EXPECT_FALSE(locked(second));
    // The explosion sounds within the call itself, so no frame is stepped first. The two line
    // clearer pairs above need one frame before their cue is counted.
    EXPECT_GT(cuePlays(12), explosions);
    // Radius 4 around (4, 4): every cell of the board.
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) EXPECT_EQ(b->Blocks[r][c].Type, BLOCK_EMPTY) << c << "," << r;
    }
    // The blast scheduled its own fall; the pair's replaces it.
    EXPECT_TRUE(hasLog("stopAllActions Point :: 8", mark));
    // Exactly one action may carry the fall tag. Two would mean that the fall scheduled by the
    // blast was left running and the blocks would be told to drop twice.
    EXPECT_EQ(b->runningActionCountByTag(PuzzlePlay::kTagFall), 1);
    EXPECT_FLOAT_EQ(pendingFall(), 0.4f);
    step(framesFor(0.4f) - 1);
    EXPECT_FALSE(b->getMoving());
    step(1);
    EXPECT_TRUE(b->getMoving());
}

// ---- pairs with a fish --------------------------------------------------------------------------

TEST_F(BoardComboTest, PairsWithAFishRemoveBothBlocksAndFall) {
    struct Case {
        const char* name;
        PairOp op;
        ENUM_SPECIAL_BLOCK_TYPE other;
        // This is the value of the fish counter after the pair: 1 when a fish meets another
        // special, and 3 when two fish meet.
        int fish;
    };
    const std::vector<Case> cases = {
        {"row clearer", &PuzzlePlay::CrashAction_Square_Width, SPECIAL_ROW, 1},
        {"column clearer", &PuzzlePlay::CrashAction_Square_Height, SPECIAL_COLUMN, 1},
        {"bomb", &PuzzlePlay::CrashAction_Square_Boom, SPECIAL_BOMB, 1},
        {"fish", &PuzzlePlay::CrashAction_Square_Square, SPECIAL_FISH, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        inPlay();
        fillQuiet();
        PuzzlePlay* b = board();
        b->setBreakSpecialFish(0);
        const Cell first{2, 2};
        const Cell second{3, 2};
        at(first).Special = SPECIAL_FISH;
        at(second).Special = k.other;
        swapped(first, second);
        callPair(k.op, first, second);
        EXPECT_EQ(at(first).Type, BLOCK_EMPTY);
        EXPECT_EQ(at(second).Type, BLOCK_EMPTY);
        EXPECT_FALSE(locked(first));
        EXPECT_FALSE(locked(second));
        EXPECT_EQ(b->getBreakSpecialFish(), k.fish);
        EXPECT_FLOAT_EQ(pendingFall(), 0.5f);
    }
}

TEST_F(BoardComboTest, EachPairTracesItsStartOnceWithBothCells) {
    std::vector<std::string> lines;
    // The sink is static and the lambda holds a reference to the local vector, so it has to be
    // taken out again before the test ends. The comparison covers the 12 characters of
    // "CrashAction_" and lets other trace lines pass by unrecorded.
    PuzzlePlay::setTraceSink([&lines](const std::string& line) {
        if (line.compare(0, 12, "CrashAction_") == 0) lines.push_back(line);
    });
    PuzzlePlay* b = board();
    fillQuiet();
    at({3, 4}).Special = SPECIAL_ROW;
    at({4, 4}).Special = SPECIAL_COLUMN;
    swapped({3, 4}, {4, 4});
    callPair(&PuzzlePlay::CrashAction_WH_WH, {3, 4}, {4, 4});
    fillQuiet();
    at({1, 1}).Special = SPECIAL_FIVE_MATCH;
    at({1, 2}).Special = SPECIAL_FIVE_MATCH;
    swapped({1, 2}, {1, 1});
    b->CrashAction_Equal_Equal();
    fillQuiet();
    at({6, 6}).Special = SPECIAL_BOMB;
    at({7, 6}).Special = SPECIAL_BOMB;
    callPair(&PuzzlePlay::CrashAction_Boom_Boom, {6, 6}, {7, 6});
    PuzzlePlay::setTraceSink(nullptr);
    // Comparing the whole vector checks number and order as well as text. The middle line names
    // 1,2 first because swapped() put the first cell into the last two places of ChangeCells.
    EXPECT_EQ(lines, (std::vector<std::string>{"CrashAction_WH_WH 3,4 4,4 delay 0.000",
                                               "CrashAction_Equal_Equal 1,2 1,1 delay 0.000",
                                               "CrashAction_Boom_Boom 6,6 7,6 delay 0.000"}));
}

// ---- bad cells and cancelled pairs --------------------------------------------------------------

TEST_F(BoardComboTest, MissingOrOffBoardCellsStartNothingAndStillEndTheTurn) {
    struct Case {
        const char* name;
        PairOp op;
    };
    const std::vector<Case> cases = {
        {"CrashAction_WH_WH", &PuzzlePlay::CrashAction_WH_WH},
        {"CrashAction_WH_Boom", &PuzzlePlay::CrashAction_WH_Boom},
        {"CrashAction_Boom_Boom", &PuzzlePlay::CrashAction_Boom_Boom},
        {"CrashAction_Equal_Normal", &PuzzlePlay::CrashAction_Equal_Normal},
    };
    fillQuiet();
    PuzzlePlay* b = board();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Stopping the actions removes the fall of the case before, so the 0.3 s read below comes
        // from this operation.
        b->stopActions();
        b->BlockMoveLock[4][4] = true;
        const std::size_t mark = logMark();
        (b->*k.op)(cell(4), cell(4), nullptr, cell(2));
        (b->*k.op)(cell(4), cell(4), cell(9), cell(0));
        EXPECT_EQ(countLog(std::string("[PuzzlePlay] ") + k.name + ": a swapped cell is missing or off the board", mark),
                  2);
        EXPECT_NE(at({4, 4}).Type, BLOCK_EMPTY);
        // The good cell was marked busy before the call. A refused pair has to free it and
        // schedule a fall, or the cell would stay locked and the turn would not go on.
        EXPECT_FALSE(locked({4, 4}));
        EXPECT_FLOAT_EQ(pendingFall(), 0.3f);
    }
    const std::size_t mark = logMark();
    b->CrashAction_Equal_WH(nullptr, nullptr, nullptr, nullptr, platform::Vec2());
    b->CrashAction_Equal_Boom(cell(-1), cell(0), cell(0), cell(0), platform::Vec2());
    EXPECT_TRUE(hasLog("[PuzzlePlay] CrashAction_Equal_WH: a swapped cell is missing or off the board", mark));
    EXPECT_TRUE(hasLog("[PuzzlePlay] CrashAction_Equal_Boom: a swapped cell is missing or off the board", mark));
    // The timed steps check their cells too.
    b->CrashAction_Equal_WH_DelayMakeBlock(4, 4, 9, 9, BLOCK_COLOR_1, SPECIAL_ROW);
    b->CrashAction_Equal_Boom_CallBack(-1, 0, 0, 0, BLOCK_COLOR_1, SPECIAL_BOMB);
    b->CrashAction_Equal_Equal_CallBack(12, 3);
    EXPECT_TRUE(hasLog("[PuzzlePlay] CrashAction_Equal_WH_DelayMakeBlock: no cell 4 4 / 9 9", mark));
    EXPECT_TRUE(hasLog("[PuzzlePlay] CrashAction_Equal_Boom_CallBack: no cell -1 0 / 0 0", mark));
    EXPECT_TRUE(hasLog("[PuzzlePlay] CrashAction_Equal_Equal_CallBack: no cell 12 3", mark));
    EXPECT_FLOAT_EQ(pendingFall(), 0.3f);
}

// The steps of a pair carry their cells by value: a pair whose actions are stopped, or whose board
// is cleared, midway does nothing more and leaves nothing allocated (the sanitizer build checks).
TEST_F(BoardComboTest, APairCancelledMidwayDoesNothingMore) {
    for (bool clearBoard : {false, true}) {
        SCOPED_TRACE(clearBoard ? "board cleared" : "actions stopped");
        inPlay();
        emptyBoard();
        PuzzlePlay* b = board();
        for (int c = 0; c < 9; ++c) put({c, 0}, 1);
        const Cell first{4, 4};
        const Cell second{5, 4};
        put(first, 2, SPECIAL_FIVE_MATCH);
        put(second, 3, SPECIAL_COLUMN);
        swapped(first, second);
        const std::size_t mark = logMark();
        b->CrashAction_Equal_WH(cell(first.col), cell(first.row), cell(second.col), cell(second.row),
                                platform::Vec2(float(second.col), float(second.row)));
        // Turns fall due at 0.05 s and 0.13 s, so this stops just as the second block has changed.
        // The third would follow at 0.21 s.
        step(framesFor(0.13f));  // two blocks turned, seven still to come
        int made = 0;
        for (int c = 0; c < 9; ++c) made += b->Blocks[0][c].Special != SPECIAL_NONE ? 1 : 0;
        EXPECT_EQ(made, 2);
        if (clearBoard) {
            b->ClearMap();
        } else {
            b->stopActions();
        }
        // The wait of 2.5 s goes past the end of the pair at 2.3 s, so a step that had survived
        // the cancelling would show up in the counts below.
        step(framesFor(2.5f));
        int after = 0;
        for (int c = 0; c < 9; ++c) after += b->Blocks[0][c].Special != SPECIAL_NONE ? 1 : 0;
        EXPECT_EQ(after, clearBoard ? 0 : made);
        // The two ways of cancelling differ here. After stopActions the end step no longer runs
        // and logs nothing; after ClearMap it still runs at 2.3 s and writes its line on the empty
        // board.
        EXPECT_EQ(hasLog("stopAllActions Point :: 19", mark), clearBoard);
        if (clearBoard) {
            // The cleared board has no cells: the end finds nothing to remove.
            EXPECT_EQ(at(first).Type, BLOCK_EMPTY);
        } else {
            EXPECT_EQ(at(first).Special, SPECIAL_FIVE_MATCH);
        }
    }
}

}  // namespace
