// The move search and the idle hint on a booted board: the pattern scan and its fallbacks, the
// plain hint search, the wiggle and nudge stops, and the idle timer that shows and ends hints.
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "platform/action.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "tutorial/ProductionManager.h"
#include "tutorial/PuzzleTutorialManager.h"
#include "tutorial_board_waits.h"
#include "tutorial/TutorialAction.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"

namespace {

using tutorial_test::showStepFrame;

using tutorial_test::showShapedFocus;

// The hint's wiggle list as plain pointers, in order.
std::vector<platform::SpriteNode*> listed(const PuzzlePlay* b) {
    // A copy, so the names stay usable after a stop has emptied the board's own list. Entries keep
    // their order and a sprite listed twice appears twice, which the comparisons below rely on.
    return std::vector<platform::SpriteNode*>(b->MatchAbleSprites.begin(), b->MatchAbleSprites.end());
}

using velmora::test::StillBoardTest;

// A board cell as (row, column).
struct Cell {
    // Row comes first here, as in Blocks[r][c], while putBlock takes the column first. The rule
    // table of the plain search also uses this type for offsets, so negative values occur there.
    int r, c;
};

class BoardHintTest : public StillBoardTest {
protected:
    // The order matters: idle() turns the guide lock off, so the lock has to be set after it, as
    // the last step. With the two lines swapped, the idle timer would run in the tests that step
    // many frames.
    void SetUp() override {
        StillBoardTest::SetUp();
        // The first launch's level 1 opens with its stage lesson, whose focus holds the idle
        // timer: it is skipped, as a player may.
        PuzzleTutorialManager::GetInstance()->fnTutorialGetOutByForced();
        step(2);
        idle();
        fillQuiet();
        // No idle hint of its own while a test steps frames; the idle-timer tests call idle().
        board()->setBlockPDGuideLock(true);
    }

    // The board still between two moves with nothing holding the idle timer, hint armed.
    void idle() {
        // Each hold on the idle timer is released before the timer is zeroed, and a hint still
        // showing is stopped first. The next hint is then a full wait away, whatever the test did
        // before.
        PuzzlePlay* b = board();
        b->setUseItemNumber(0);
        b->setSuffleAction(false);
        b->setBlockPDGuideLock(false);
        b->MatchAble_Action_AllStop(false);
        b->IdleTime = 0.f;
        b->HintReady = true;
    }

    // Colour 6 on each cell of a quiet board.
    void sixes(const std::vector<Cell>& cells) {
        // The arguments are swapped on purpose: a Cell is (row, column), putBlock wants column
        // then row. Cell {3, 0} becomes putBlock(0, 3, 6).
        for (const Cell& k : cells) putBlock(k.c, k.r, 6);
    }
    static platform::SpriteNode* spriteAt(Cell k) { return board()->Blocks[k.r][k.c].Sprite; }
    static std::vector<platform::SpriteNode*> sprites(const std::vector<Cell>& cells) {
        std::vector<platform::SpriteNode*> out;
        for (const Cell& k : cells) out.push_back(spriteAt(k));
        return out;
    }
    // The test is for the tagged action, not for the scale, because a wiggling sprite can pass
    // through its resting scale.
    static bool wiggles(platform::SpriteNode* s) { return s->actionByTag(PuzzlePlay::kTagHintWiggleA) != nullptr; }
    // The nudge has a tag of its own, so a sprite can be checked for one motion without mistaking
    // it for the other.
    static bool nudged(platform::SpriteNode* s) { return s->actionByTag(PuzzlePlay::kTagHintWiggleB) != nullptr; }
};

// ---- the move scan ---------------------------------------------------------------------------

TEST_F(BoardHintTest, MoveScanFindsTheFirstPatternAndOnlyWhereTheRulesAllowIt) {
    // Rows grow upward. In the first case the sixes at rows 0 and 1 of column 0 are the pair, row
    // 2 is the gap, and the six at row 3 moves down into it to make three. The later cases change
    // one cell of that shape at a time, so a refusal can come from that cell alone. Where two
    // patterns hold, the expected list names the mover that must win.
    const struct {
        const char* name;
        std::vector<Cell> sixes;
        std::function<void(PuzzlePlay*)> setUp;
        // The wiggled cell, partner and mover when a move is found; empty when none.
        std::vector<Cell> shown;
    } cases[] = {
        {"two, a gap and a third up the first column", {{0, 0}, {1, 0}, {3, 0}}, [](PuzzlePlay*) {},
         {{0, 0}, {1, 0}, {3, 0}}},
        {"patterns 2 and 3 both hold: the right-hand mover wins", {{0, 4}, {1, 4}, {2, 5}, {2, 3}},
         [](PuzzlePlay*) {}, {{0, 4}, {1, 4}, {2, 5}}},
        {"patterns 7 and 8 both hold: the left-hand mover wins", {{0, 4}, {2, 4}, {1, 3}, {1, 5}},
         [](PuzzlePlay*) {}, {{0, 4}, {2, 4}, {1, 3}}},
        {"two, a gap and a third along the top row", {{8, 0}, {8, 1}, {8, 3}}, [](PuzzlePlay*) {},
         {{8, 0}, {8, 1}, {8, 3}}},
        {"the gap holds a special", {{0, 0}, {1, 0}, {3, 0}},
         [](PuzzlePlay* b) { b->Blocks[2][0].Special = SPECIAL_ROW; }, {{0, 0}, {1, 0}, {3, 0}}},
        {"the gap holds a cookie", {{0, 0}, {1, 0}, {3, 0}},
         [](PuzzlePlay* b) { b->Blocks[2][0].Type = BLOCK_PET_SNACK; }, {{0, 0}, {1, 0}, {3, 0}}},
        {"the partner is under a web", {{0, 0}, {1, 0}, {3, 0}}, [](PuzzlePlay* b) { b->Blocks[1][0].TopType = 1; }, {}},
        {"the mover is under a web", {{0, 0}, {1, 0}, {3, 0}}, [](PuzzlePlay* b) { b->Blocks[3][0].TopType = 1; }, {}},
        {"the cell is under a web", {{0, 0}, {1, 0}, {3, 0}}, [](PuzzlePlay* b) { b->Blocks[0][0].TopType = 1; }, {}},
        {"the gap holds a stone", {{0, 0}, {1, 0}, {3, 0}}, [](PuzzlePlay* b) { b->Blocks[2][0].Type = BLOCK_STONE; }, {}},
        {"the gap holds a pinwheel", {{0, 0}, {1, 0}, {3, 0}},
         [](PuzzlePlay* b) { b->Blocks[2][0].Type = BLOCK_PINWHEEL; }, {}},
        {"the gap is a big-block cell", {{0, 0}, {1, 0}, {3, 0}},
         [](PuzzlePlay* b) { b->Blocks[2][0].Type = BLOCK_BUSH_PART; }, {}},
        {"the gap is a dynamite cake cell", {{0, 0}, {1, 0}, {3, 0}},
         [](PuzzlePlay* b) { b->Blocks[2][0].Type = BLOCK_DYNAMITE_CAKE_PART; }, {}},
        {"the gap is under a web", {{0, 0}, {1, 0}, {3, 0}}, [](PuzzlePlay* b) { b->Blocks[2][0].TopType = 1; }, {}},
        {"the gap is boxed", {{0, 0}, {1, 0}, {3, 0}}, [](PuzzlePlay* b) { b->Blocks[2][0].TopType = 2; }, {}},
        {"the gap is empty", {{0, 0}, {1, 0}, {3, 0}}, [](PuzzlePlay* b) { b->Blocks[2][0].Type = BLOCK_EMPTY; }, {}},
        {"the gap is off the board", {{0, 0}, {1, 0}, {3, 0}}, [](PuzzlePlay* b) { b->UseBlock[2][0] = false; }, {}},
        // Read past column 8, (0, 9) and (0, 10) would be (1, 0) and (1, 1).
        {"a pair in columns 7 and 8 reads nothing to their right", {{0, 7}, {0, 8}, {1, 1}}, [](PuzzlePlay*) {}, {}},
        // Read before column 0, (1, -1) and (1, -2) would be (0, 8) and (0, 7).
        {"a pair in columns 0 and 1 reads nothing to their left", {{1, 0}, {1, 1}, {0, 7}}, [](PuzzlePlay*) {}, {}},
        {"a pair in rows 7 and 8 reads nothing above", {{7, 4}, {8, 4}}, [](PuzzlePlay*) {}, {}},
    };
    // Each case runs once as a plain question and once with the hint shown. The board is built
    // anew for both runs, since setUp edits its cells.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        for (const bool show : {false, true}) {
            fillQuiet();
            sixes(k.sixes);
            k.setUp(board());
            PuzzlePlay* b = board();
            // The answer must not depend on whether the hint is shown; show only decides if
            // sprites are made to wiggle.
            EXPECT_EQ(b->Find_Match_Possible_Block(show), !k.shown.empty());
            if (show) {
                // Order counts: the cell the pattern starts from, its partner, then the mover.
                // Unlike the plain search, this scan puts the mover in the wiggle list too.
                EXPECT_EQ(listed(b), sprites(k.shown));
                for (platform::SpriteNode* s : b->MatchAbleSprites) EXPECT_TRUE(wiggles(s));
            } else {
                EXPECT_TRUE(b->MatchAbleSprites.empty());
            }
            // Ends the wiggles before the cells are refilled, so the next run starts with an empty
            // list.
            b->MatchAble_Action_AllStop(false);
        }
    }
}

// Three searches are compared on the same boards. They agree about a lone special but not about an
// area with no cells in it, so one can't simply stand in for another.
TEST_F(BoardHintTest, MoveScanFallsBackToAFreeSpecialAndCountsAnEmptyAreaAsMovable) {
    PuzzlePlay* b = board();
    // A special under a web is the board's only action: stuck.
    putBlock(4, 4, 4, SPECIAL_ROW).TopType = 1;
    // The quiet board has no move of its own, so the answer hangs on the webbed special alone.
    EXPECT_FALSE(b->Find_Match_Possible_Block(false));
    EXPECT_FALSE(b->Find_Match_Possible_Block_For_Serch());
    EXPECT_FALSE(b->Find_Match_Possible_Block_forStart());
    // Only the web is lifted. The answers below turn to true although no three can be lined up,
    // which shows that a free special counts as a move.
    b->Blocks[4][4].TopType = 0;
    EXPECT_TRUE(b->Find_Match_Possible_Block(false));
    EXPECT_TRUE(b->Find_Match_Possible_Block_For_Serch());
    EXPECT_TRUE(b->Find_Match_Possible_Block_forStart());
    // The fallback answered true without listing a sprite, as these calls did not ask for a hint
    // to be shown.
    EXPECT_TRUE(b->MatchAbleSprites.empty());

    // Every cell off the board.
    fill(std::vector<std::string>(9, "#########"));
    // With no cell in use, these two searches report a move, while the full scan on the same board
    // reports none.
    EXPECT_TRUE(b->Find_Match_Possible_Block_For_Serch());
    EXPECT_TRUE(b->Find_Match_Possible_Block_forStart());
    EXPECT_FALSE(b->Find_Match_Possible_Block(false));
    // One plain cell on the board is no longer an empty area.
    putBlock(4, 4, 2);
    // One colour block is enough to end the empty-area exception: there is now something on the
    // board and nothing to do with it.
    EXPECT_FALSE(b->Find_Match_Possible_Block_For_Serch());
    EXPECT_FALSE(b->Find_Match_Possible_Block_forStart());
}

TEST_F(BoardHintTest, SearchesStopTheHintExceptTheOpeningCheck) {
    PuzzlePlay* b = board();
    fillWithMove();
    ASSERT_TRUE(b->fnSearchMatchBlock(0));
    // Lowered by hand, so that the last check can tell that the stop raised it again.
    b->HintReady = false;
    ASSERT_EQ(b->MatchAbleSprites.size(), 2u);
    EXPECT_TRUE(b->Find_Match_Possible_Block_forStart());
    // Two entries, not three: the plain search lists the two blocks that stay and keeps the mover
    // apart in HintSprite.
    EXPECT_EQ(b->MatchAbleSprites.size(), 2u);
    EXPECT_NE(b->HintSprite, nullptr);
    // This search still finds the move, but it ends the visible hint on the way: the list is
    // emptied, the nudged sprite forgotten and the hint armed again.
    EXPECT_TRUE(b->Find_Match_Possible_Block_For_Serch());
    EXPECT_TRUE(b->MatchAbleSprites.empty());
    EXPECT_EQ(b->HintSprite, nullptr);
    EXPECT_TRUE(b->HintReady);
}

TEST_F(BoardHintTest, ABlockRemovedWithoutStoppingItsHintLeavesTheHintSafe) {
    // A removal path that does not stop the hint first: the hint still holds the sprites, so
    // stopping it afterwards touches no freed sprite (the sanitizer build checks this).
    PuzzlePlay* b = board();
    fillWithMove();
    ASSERT_TRUE(b->fnSearchMatchBlock(0));
    ASSERT_EQ(b->MatchAbleSprites.size(), 2u);
    ASSERT_NE(b->HintSprite, nullptr);
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        // Every cell gives up its sprite here, so the two wiggling blocks and the nudged one all
        // lose their place on the board while the hint is running.
        for (int c = 0; c < PuzzlePlay::kCols; ++c) b->releaseCellSpriteFor(c, r);
    }
    // Frames pass between the removal and the stop, so the hint also has to survive updates with
    // its sprites gone from the cells.
    step(2);
    b->MatchAble_Action_AllStop(false);
    EXPECT_TRUE(b->MatchAbleSprites.empty());
    EXPECT_EQ(b->HintSprite, nullptr);
    EXPECT_TRUE(b->HintReady);
}

// ---- the plain hint search -------------------------------------------------------------------

TEST_F(BoardHintTest, PlainSearchRulesNudgeTheMoverAndWiggleTheTwoOthers) {
    // Each rule alone around the block to move at (4, 4): its step (row, column) and its cells.
    const struct {
        // The step that the block at the origin would take, as a (row, column) offset. Rule 1
        // moves (4, 4) up to (5, 4), below (6, 4) and (7, 4); rule 5 makes the same step, but
        // lands between (5, 3) and (5, 5).
        Cell move;
        // Offsets of the two blocks that stay, counted from the origin and not from the
        // destination, in the order the wiggle list must have.
        Cell a, b;
    } rules[] = {
        {{1, 0}, {2, 0}, {3, 0}},    {{0, -1}, {0, -2}, {0, -3}}, {{-1, 0}, {-2, 0}, {-3, 0}},
        {{0, 1}, {0, 2}, {0, 3}},    {{1, 0}, {1, -1}, {1, 1}},   {{0, -1}, {1, -1}, {-1, -1}},
        {{-1, 0}, {-1, -1}, {-1, 1}}, {{0, 1}, {-1, 1}, {1, 1}},  {{1, 0}, {1, 1}, {1, 2}},
        {{0, 1}, {1, 1}, {2, 1}},    {{0, -1}, {1, -1}, {2, -1}}, {{1, 0}, {1, -1}, {1, -2}},
        {{-1, 0}, {-1, -1}, {-1, -2}}, {{0, -1}, {-1, -1}, {-2, -1}}, {{0, 1}, {-1, 1}, {-2, 1}},
        {{-1, 0}, {-1, 1}, {-1, 2}},
    };
    PuzzlePlay* b = board();
    int n = 0;
    for (const auto& rule : rules) {
        SCOPED_TRACE("rule " + std::to_string(++n));
        fillQuiet();
        const Cell origin{4, 4};
        // No offset is larger than 3, so from (4, 4) the cells stay within rows and columns 1 to 7
        // and no rule is cut off by the board's edge.
        const Cell a{4 + rule.a.r, 4 + rule.a.c}, c2{4 + rule.b.r, 4 + rule.b.c};
        sixes({origin, a, c2});
        platform::SpriteNode* mover = spriteAt(origin);
        // Taken before the search starts the nudge; read later, it could already be a displaced
        // position.
        const platform::Vec2 rest = mover->position();
        // An argument of 0 asks for no particular colour; another value limits the search to that
        // colour, as a later test does with 5.
        ASSERT_TRUE(b->fnSearchMatchBlock(0));
        EXPECT_EQ(b->HintSprite, mover);
        EXPECT_EQ(b->HintPos, rest);
        EXPECT_TRUE(nudged(mover));
        // The mover must not be in this list: it is nudged, the other two wiggle.
        EXPECT_EQ(listed(b), sprites({a, c2}));
        EXPECT_FALSE(b->GuideLineOn);
        // The jerk: 20 points toward the destination, rows growing upward.
        step(framesFor(0.5f + 0.3f));
        const platform::Vec2 delta = mover->position() - rest;
        // Columns give x and rows give y. For a step of (0, -1) the expected offset is (-20, 0),
        // with 1.5 points of slack as the frame may not fall exactly on the peak.
        EXPECT_NEAR(delta.x, 20.f * float(rule.move.c), 1.5f);
        EXPECT_NEAR(delta.y, 20.f * float(rule.move.r), 1.5f);
        b->MatchAble_Action_AllStop(false);
        // Exact equality is meant: a stop puts back the saved position, so no rounding from the
        // motion may remain.
        EXPECT_EQ(mover->position(), rest);
    }
}

TEST_F(BoardHintTest, PlainSearchNeedsAFreeMoverAndDestinationButTakesWebbedCells) {
    // The move under test takes (4, 4) up to (5, 4), next to (6, 4) and (7, 4). A web on one of
    // those two is accepted, though the move scan above refuses a webbed partner: here only the
    // mover and its destination have to be free. A special may sit at the destination, but not on
    // any of the three blocks to be matched.
    const struct {
        const char* name;
        std::function<void(PuzzlePlay*)> setUp;
        bool shown;
    } cases[] = {
        {"plain", [](PuzzlePlay*) {}, true},
        {"a web on a lined-up cell", [](PuzzlePlay* b) { b->Blocks[6][4].TopType = 1; }, true},
        {"a special at the destination", [](PuzzlePlay* b) { b->Blocks[5][4].Special = SPECIAL_COLUMN; }, true},
        {"a web on the block to move", [](PuzzlePlay* b) { b->Blocks[4][4].TopType = 1; }, false},
        {"a web on the destination", [](PuzzlePlay* b) { b->Blocks[5][4].TopType = 1; }, false},
        {"a stone at the destination", [](PuzzlePlay* b) { b->Blocks[5][4].Type = BLOCK_STONE; }, false},
        {"a special on the block to move", [](PuzzlePlay* b) { b->Blocks[4][4].Special = SPECIAL_ROW; }, false},
        {"a special on a lined-up cell", [](PuzzlePlay* b) { b->Blocks[7][4].Special = SPECIAL_ROW; }, false},
        {"a box on a lined-up cell", [](PuzzlePlay* b) { b->Blocks[7][4].TopType = 2; }, false},
    };
    PuzzlePlay* b = board();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        fillQuiet();
        sixes({{4, 4}, {6, 4}, {7, 4}});
        k.setUp(b);
        EXPECT_EQ(b->fnSearchMatchBlock(0), k.shown);
        // When the rule refuses, both halves of the hint must be missing: no nudged sprite here,
        // and no wiggles in the next check.
        EXPECT_EQ(b->HintSprite, k.shown ? spriteAt({4, 4}) : nullptr);
        EXPECT_EQ(b->MatchAbleSprites.size(), k.shown ? 2u : 0u);
        b->MatchAble_Action_AllStop(false);
    }
}

TEST_F(BoardHintTest, PlainSearchChoosesAmongItsCandidatesAndKeepsToAnAskedColour) {
    PuzzlePlay* b = board();
    // A colour-6 move on the left, a colour-5 move on the right.
    sixes({{0, 0}, {2, 0}, {3, 0}});
    // The same shape as on the left, in column 8: (0, 8) steps up to row 1, below the fives at
    // rows 2 and 3.
    for (const Cell k : {Cell{0, 8}, Cell{2, 8}, Cell{3, 8}}) putBlock(k.c, k.r, 5);
    std::set<platform::SpriteNode*> chosen;
    // Fixed seeds make the choices repeatable. Forty draws between two candidates leave room for
    // both to turn up, which the comparison below requires.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        platform::random::seed(seed);
        ASSERT_TRUE(b->fnSearchMatchBlock(0));
        chosen.insert(b->HintSprite);
        // The stop puts the nudged block back before the next draw, so each search begins with the
        // board at rest.
        b->MatchAble_Action_AllStop(false);
    }
    // Set equality checks both sides: each mover was chosen at least once, and nothing else ever
    // was.
    EXPECT_EQ(chosen, (std::set<platform::SpriteNode*>{spriteAt({0, 0}), spriteAt({0, 8})}));
    for (int i = 0; i < 5; ++i) {
        // Colour 5 has one candidate, so the answer must be the same in every round, whatever the
        // generator gives.
        ASSERT_TRUE(b->fnSearchMatchBlock(5));
        EXPECT_EQ(b->HintSprite, spriteAt({0, 8}));
        b->MatchAble_Action_AllStop(false);
    }
}

// ---- stopping the hint -----------------------------------------------------------------------

TEST_F(BoardHintTest, StoppingAWigglingSpriteRestoresItAndPutsTheNudgedOneBack) {
    PuzzlePlay* b = board();
    fillWithMove();  // the plain hint moves (3, 0) down and wiggles (1, 0) and (0, 0)
    ASSERT_TRUE(b->fnSearchMatchBlock(0));
    // The stop is expected to arm the hint, which could not be seen if the flag were already up.
    b->HintReady = false;
    platform::SpriteNode* mover = spriteAt({3, 0});
    const platform::Vec2 rest = b->HintPos;
    platform::SpriteNode* a = spriteAt({1, 0});
    platform::SpriteNode* c = spriteAt({0, 0});
    // The list accepts the same sprite twice. This sets up the question of which entry a stop
    // removes.
    b->MatchAble_Action(b->Blocks[1][0]);  // a second entry of the first sprite
    ASSERT_EQ(listed(b), (std::vector<platform::SpriteNode*>{a, c, a}));
    step(framesFor(0.5f + 0.15f));  // mid-wiggle and mid-jerk
    // 0.5 is the resting scale of a block. Being away from it now, and the mover being off its
    // place, gives the stop something to restore.
    ASSERT_NE(a->scaleX(), 0.5f);
    ASSERT_NE(mover->position(), rest);

    // Only the first entry of the sprite leaves the list: {a, c, a} becomes {c, a}. Its wiggle
    // action is gone all the same, so a remaining entry does not prove that the sprite still
    // moves.
    b->MatchAble_Action_Stop(a);
    EXPECT_EQ(a->scaleX(), 0.5f);
    EXPECT_FALSE(wiggles(a));
    EXPECT_EQ(listed(b), (std::vector<platform::SpriteNode*>{c, a}));
    EXPECT_TRUE(wiggles(c));
    // The nudge ends as well, though the stopped sprite was not the nudged one: the mover returns
    // to its place, the record is cleared and the hint is armed.
    EXPECT_EQ(mover->position(), rest);
    EXPECT_FALSE(nudged(mover));
    EXPECT_EQ(b->HintSprite, nullptr);
    EXPECT_EQ(b->HintPos, platform::Vec2());
    EXPECT_TRUE(b->HintReady);
}

TEST_F(BoardHintTest, StoppingTheNudgedSpriteForgetsItWhereItIs) {
    PuzzlePlay* b = board();
    fillWithMove();
    ASSERT_TRUE(b->fnSearchMatchBlock(0));
    b->HintReady = false;
    platform::SpriteNode* mover = spriteAt({3, 0});
    step(framesFor(0.5f + 0.15f));
    const platform::Vec2 where = mover->position();
    // Without a real displacement at this moment, the checks that the sprite stays where it is
    // would prove nothing.
    ASSERT_NE(where, b->HintPos);

    // Stopping the nudged sprite itself is the exception: the record is dropped, but the sprite is
    // not moved back and the hint is not armed. Whoever stops it this way decides where it goes
    // next.
    b->MatchAble_Action_Stop(mover);
    EXPECT_EQ(b->HintSprite, nullptr);
    EXPECT_EQ(b->HintPos, platform::Vec2());
    EXPECT_FALSE(b->HintReady);
    EXPECT_EQ(mover->position(), where);
    // The two wiggles go on; the sprite's old nudge no longer pulls it back to its old cell.
    EXPECT_EQ(b->MatchAbleSprites.size(), 2u);
    // About 1.65 s after its start, a nudge of 6.8 s would still be running, so a sprite that has
    // not moved shows that the action is really gone.
    step(framesFor(1.f));
    EXPECT_EQ(mover->position(), where);
}

TEST_F(BoardHintTest, StoppingAnotherSpriteOrEverythingPutsTheNudgeBackAndArms) {
    PuzzlePlay* b = board();
    fillWithMove();
    platform::SpriteNode* mover = spriteAt({3, 0});
    platform::SpriteNode* other = spriteAt({5, 5});
    ASSERT_TRUE(b->fnSearchMatchBlock(0));
    // Kept for after the full stop, when the board's list is empty and could no longer name the
    // sprites to check.
    const std::vector<platform::SpriteNode*> wiggling = listed(b);
    const platform::Vec2 rest = b->HintPos;
    b->HintReady = false;
    step(framesFor(0.5f + 0.15f));

    // A sprite outside the hint still ends the nudge and arms the timer, but the wiggles go on and
    // the list keeps its order.
    b->MatchAble_Action_Stop(other);  // not part of the hint
    EXPECT_EQ(mover->position(), rest);
    EXPECT_FALSE(nudged(mover));
    EXPECT_EQ(b->HintSprite, nullptr);
    EXPECT_TRUE(b->HintReady);
    EXPECT_EQ(listed(b), wiggling);

    // A nudge again, then everything at once.
    b->fnSearchBlockActionRun(mover, rest, platform::Vec2(0.f, -1.f));
    b->HintReady = false;
    // Raised by hand, as the plain search leaves it off, so the full stop has something to clear.
    b->GuideLineOn = true;
    step(framesFor(0.5f + 0.15f));
    b->MatchAble_Action_AllStop(true);
    EXPECT_TRUE(b->MatchAbleSprites.empty());
    // Leaving the list is not enough: each sprite must also lose its action and return to its
    // resting scale.
    for (platform::SpriteNode* s : wiggling) {
        EXPECT_FALSE(wiggles(s));
        EXPECT_EQ(s->scaleX(), 0.5f);
    }
    EXPECT_EQ(mover->position(), rest);
    EXPECT_FALSE(nudged(mover));
    EXPECT_EQ(b->HintSprite, nullptr);
    EXPECT_TRUE(b->HintReady);
    EXPECT_FALSE(b->GuideLineOn);
}

TEST_F(BoardHintTest, ANewNudgePutsThePreviousOneBackAndRunsFourJerks) {
    PuzzlePlay* b = board();
    platform::SpriteNode* first = spriteAt({2, 2});
    platform::SpriteNode* second = spriteAt({6, 6});
    const platform::Vec2 firstRest = first->position(), secondRest = second->position();
    // A null sprite is accepted and starts nothing.
    b->fnSearchBlockActionRun(nullptr, platform::Vec2(), platform::Vec2(1.f, 0.f));
    EXPECT_EQ(b->HintSprite, nullptr);
    b->fnSearchBlockActionRun(first, firstRest, platform::Vec2(1.f, 0.f));
    platform::Action* nudge = first->actionByTag(PuzzlePlay::kTagHintWiggleB);
    ASSERT_NE(nudge, nullptr);
    // The length of the whole run of jerks. The last step of this test and the timing of the idle
    // hint depend on it: a hint is taken down after 3.6 s, well before a nudge would end by
    // itself.
    EXPECT_NEAR(nudge->duration(), 6.8f, 1e-4);
    step(framesFor(0.5f + 0.15f));
    b->HintReady = false;
    // There is one record for the nudged sprite, so starting a second nudge must first finish the
    // old one; otherwise the first block would be left off its cell with nothing remembering where
    // it belongs.
    b->fnSearchBlockActionRun(second, secondRest, platform::Vec2(-1.f, 0.f));
    EXPECT_EQ(first->position(), firstRest);
    EXPECT_FALSE(nudged(first));
    EXPECT_TRUE(b->HintReady);
    EXPECT_EQ(b->HintSprite, second);
    EXPECT_EQ(b->HintPos, secondRest);
    // Left alone the nudge ends where it started.
    step(framesFor(6.8f));
    EXPECT_FALSE(nudged(second));
    EXPECT_EQ(second->position(), secondRest);

    // The nudge has already run out, so there is no action left to stop, and the call must still
    // leave no hint sprite behind.
    b->fnSearchBlockActionStop_NoCheck();
    EXPECT_EQ(b->HintSprite, nullptr);
}

// ---- the idle timer --------------------------------------------------------------------------

TEST_F(BoardHintTest, IdleHintShowsAPlainMoveStopsItAndShowsTheNextOne) {
    PuzzlePlay* b = board();
    fillWithMove();
    idle();
    platform::SpriteNode* mover = spriteAt({3, 0});
    const platform::Vec2 rest = mover->position();
    // Frames stepped until `done` holds (at most 600).
    auto framesUntil = [this](const std::function<bool()>& done) {
        // The condition is tested before each step, so one that already holds gives 0. The cap of
        // 600 frames ends the wait when the hint never comes, and the comparison then fails
        // instead of hanging.
        int n = 0;
        while (n < 600 && !done()) {
            step(1);
            ++n;
        }
        return n;
    };
    // The wait is 2.5 s: 150 frames at 60 a second and one more in which the hint appears.
    EXPECT_NEAR(framesUntil([b] { return b->HintSprite != nullptr; }), 151, 2);
    ASSERT_EQ(b->HintSprite, mover);
    EXPECT_EQ(b->HintPos, rest);
    EXPECT_EQ(listed(b), sprites({{1, 0}, {0, 0}}));
    // Lowered while the timer's own hint is up. The same timer then counts towards taking the hint
    // down instead of showing one.
    EXPECT_FALSE(b->HintReady);
    EXPECT_FALSE(b->GuideLineOn);
    // The block should move down a row: it jerks downward.
    step(framesFor(0.8f));
    // Most of the 20 point jerk must have been made, and on the vertical axis alone.
    EXPECT_LT(mover->position().y, rest.y - 15.f);
    EXPECT_NEAR(mover->position().x, rest.x, 0.01f);
    // 3.6 s after it showed, the hint stops and the nudged block is back in its cell.
    EXPECT_NEAR(framesFor(0.8f) + framesUntil([b] { return b->HintSprite == nullptr; }), 217, 2);
    EXPECT_TRUE(b->MatchAbleSprites.empty());
    EXPECT_EQ(mover->position(), rest);
    EXPECT_TRUE(b->HintReady);
    // The wait starts again from zero when a hint is taken down, so the second one takes as long
    // as the first.
    EXPECT_NEAR(framesUntil([b] { return b->HintSprite != nullptr; }), 151, 2);
    EXPECT_EQ(b->HintSprite, mover);
    // A settling turn ends the hint at once.
    step(10);
    // One frame of a moving board is enough: the hint is gone, the timer is back at 0 and armed,
    // without waiting for the 3.6 s.
    b->setMoving(true);
    step(1);
    EXPECT_EQ(b->HintSprite, nullptr);
    EXPECT_TRUE(b->MatchAbleSprites.empty());
    EXPECT_EQ(b->IdleTime, 0.f);
    EXPECT_TRUE(b->HintReady);
    b->setMoving(false);
}

TEST_F(BoardHintTest, AHintOnScreenOutlastsAPopupATutorialOrAProductionAndAnyHold) {
    const struct {
        const char* name;
        std::function<void(PuzzlePlay*, bool)> set;
        // A frozen timer goes on from where it was when the hold ends; one held at 0 gives the
        // hint its full time again.
        bool frozen;  // the timer keeps its value; otherwise it is held at 0
    } cases[] = {
        // A popup that stays open until it is closed (the mission introduction closes itself).
        {"popup", [](PuzzlePlay*, bool on) {
             if (on) UIManager::GetInstance()->OpenPopup(POPUP_EXIT_GAME);
             else UIManager::GetInstance()->CloseAllPopup();
         }, true},
        {"tutorial step", [](PuzzlePlay*, bool on) { showStepFrame(on); }, true},
        {"focus production", [](PuzzlePlay*, bool on) { showShapedFocus(on); }, true},
        {"armed item", [](PuzzlePlay* b, bool on) { b->setUseItemNumber(on ? 1 : 0); }, false},
        {"shuffle", [](PuzzlePlay* b, bool on) { b->setSuffleAction(on); }, false},
        {"guide lock", [](PuzzlePlay* b, bool on) { b->setBlockPDGuideLock(on); }, false},
    };
    PuzzlePlay* b = board();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        fillWithMove();
        idle();
        step(framesFor(2.5f) + 1);
        ASSERT_NE(b->HintSprite, nullptr);
        // A second on screen gives the timer a value other than 0, so that freezing it and zeroing
        // it can be told apart.
        step(60);
        const float shownFor = b->IdleTime;
        k.set(b, true);
        // Six seconds are longer than the 3.6 s a hint lasts, so without the hold it would have
        // been taken down by now.
        step(60 * 6);
        EXPECT_NE(b->HintSprite, nullptr);
        EXPECT_FALSE(b->HintReady);
        EXPECT_FLOAT_EQ(b->IdleTime, k.frozen ? shownFor : 0.f);
        k.set(b, false);
        // A closed popup may need some frames to go, and the timer stands still until then; the
        // loop waits for that, at most 120 frames.
        for (int i = 0; i < 120 && UIManager::GetInstance()->IsOpenPopup(); ++i) step(1);
        // Long enough for both kinds: a timer held at 0 needs the whole 3.6 s, a frozen one only
        // about 2.6 s more. The second left over in that case is short of the 2.5 s before a new
        // hint would show.
        step(framesFor(3.6f) + 2);
        EXPECT_EQ(b->HintSprite, nullptr);
        EXPECT_TRUE(b->HintReady);
    }
}

TEST_F(BoardHintTest, DriverOutsidePlayOnlyZeroesTheTimer) {
    PuzzlePlay* b = board();
    fillWithMove();
    // The move scan makes this hint, not the plain search: three wiggles and no nudged sprite. The
    // two kinds can be told apart below by the length of the list.
    ASSERT_TRUE(b->Find_Match_Possible_Block(true));
    b->HintReady = false;
    b->IdleTime = 3.f;
    b->setIsPlayGame(false);
    // Outside play the driver returns early: it neither searches nor stops what is showing, so the
    // three wiggles and the lowered flag stay as they were.
    EXPECT_FALSE(b->fnSearchBlockConvex());
    EXPECT_EQ(b->IdleTime, 0.f);
    EXPECT_EQ(b->MatchAbleSprites.size(), 3u);
    EXPECT_EQ(b->HintSprite, nullptr);
    EXPECT_FALSE(b->HintReady);
    b->setIsPlayGame(true);
    // In play it stops the old wiggles and shows the plain move.
    b->IdleTime = 3.f;
    EXPECT_TRUE(b->fnSearchBlockConvex());
    // In play the driver itself leaves the timer alone, whereas outside play it zeroes it.
    EXPECT_EQ(b->IdleTime, 3.f);
    EXPECT_EQ(b->HintSprite, spriteAt({3, 0}));
    // Two entries in place of three: the old wiggles were cleared before the new hint was listed,
    // not added to.
    EXPECT_EQ(listed(b), sprites({{1, 0}, {0, 0}}));
    // A board without any move shows nothing.
    b->MatchAble_Action_AllStop(false);
    fillQuiet();
    // A search without a result returns false and must not leave half a hint behind.
    EXPECT_FALSE(b->fnSearchBlockConvex());
    EXPECT_EQ(b->HintSprite, nullptr);
    EXPECT_TRUE(b->MatchAbleSprites.empty());
}

}  // namespace
