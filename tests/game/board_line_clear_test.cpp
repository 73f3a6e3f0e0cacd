// Row and column clearers on a booted, still board: the clear's done time by position, the sweep's
// pace and its first step on the root layer, what a sweep does to each kind of cell, the fall at the
// board's edge, three-line clears, the stripe effects, the end-of-level forms, and sweeps cancelled
// midway.
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/particle.h"
#include "platform/shapes.h"
#include "platform/sprite.h"

namespace {

namespace act = platform::act;

class BoardLineClearTest : public velmora::test::StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        if (HasFatalFailure()) return;
        reset();
    }
    // The still board again, filled with plain blocks (between the cases of a table).
    void reset() {
        inPlay();
        fillQuiet();
        PuzzlePlay* b = board();
        b->setEqualCrashAnimation(false);
        b->setIsEnddingCrash(false);
        b->ForceLineInfection = false;
        game()->setTouchDisable(TOUCH_DISABLE_FIRST, false);
        game()->setTouchDisable(TOUCH_DISABLE_SECOND, false);
    }

    // A block of that level code in the cell, made at once (no entrance).
    BlockType& put(int col, int row, int code) {
        PuzzlePlay* b = board();
        b->releaseCellSpriteFor(col, row);
        b->Blocks[row][col] = BlockType();
        b->BlockMoveLock[row][col] = false;
        BlockType& cell = b->MakeBlockSprite(col, row, code, b->getBatchNode(), false);
        EXPECT_NE(cell.Sprite, nullptr) << code;
        return cell;
    }
    void empty(int col, int row) {
        board()->releaseCellSpriteFor(col, row);
        board()->Blocks[row][col] = BlockType();
    }
    static void addPart(BlockType& cell, const char* name) {
        platform::SpriteNode* p = platform::SpriteNode::createWithFrameName("map_top_web.png");
        ASSERT_NE(p, nullptr);
        p->setName(name);
        cell.Sprite->addChild(p, 10);
    }
    bool filled(int col, int row) const { return board()->Blocks[row][col].Type != BLOCK_EMPTY; }

    // Steps frame by frame and notes the frame (1 = the first after the call) in which each cell
    // of `cells` lost its block; 0 for a cell that kept it.
    std::vector<int> removalFrames(const std::vector<std::pair<int, int>>& cells, int frames) {
        std::vector<int> at(cells.size(), 0);
        for (int f = 1; f <= frames; ++f) {
            step(1);
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (at[i] == 0 && !filled(cells[i].first, cells[i].second)) at[i] = f;
            }
        }
        return at;
    }

    // Board children that are rockets of a stripe.
    std::vector<platform::SpriteNode*> rockets() const {
        std::vector<platform::SpriteNode*> out;
        for (platform::Node* child : board()->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(child);
            if (s && child->localZOrder() == 10000 && s->frameName().rfind("block_vec_rocket", 0) == 0) out.push_back(s);
        }
        return out;
    }
    int trails() const {
        int n = 0;
        for (platform::Node* child : board()->children()) n += dynamic_cast<platform::TrailNode*>(child) ? 1 : 0;
        return n;
    }
    std::vector<platform::ParticleNode*> emitters() const {
        std::vector<platform::ParticleNode*> out;
        for (platform::Node* child : board()->children()) {
            auto* p = dynamic_cast<platform::ParticleNode*>(child);
            if (p && p->totalParticles() == 50) out.push_back(p);
        }
        return out;
    }
    // A still board with the fall state off and nothing checked.
    void calm() {
        PuzzlePlay* b = board();
        b->setMoving(false);
        game()->setTouchDisable(TOUCH_DISABLE_FIRST, false);
        game()->setTouchDisable(TOUCH_DISABLE_SECOND, false);
        b->MatchChecked[2][2] = true;
    }
    bool fallStateStarted() const {
        return board()->getMoving() && game()->getTouchDisable(TOUCH_DISABLE_FIRST) &&
               game()->getTouchDisable(TOUCH_DISABLE_SECOND) && !board()->MatchChecked[2][2];
    }
};

// ---- done times ---------------------------------------------------------------------------------

TEST_F(BoardLineClearTest, ClearDoneTimesByPosition) {
    struct Case {
        bool row;  // a row clear (position = column) or a column clear (position = row)
        int pos;
        float expected;  // with delay 0
    };
    const Case cases[] = {
        {true, 0, 0.85f}, {true, 2, 0.75f}, {true, 4, 0.65f}, {true, 5, 0.6f}, {true, 7, 0.7f}, {true, 8, 0.75f},
        {false, 0, 0.67f}, {false, 4, 0.55f}, {false, 5, 0.52f}, {false, 6, 0.55f}, {false, 8, 0.61f},
    };
    PuzzlePlay* b = board();
    for (const Case& c : cases) {
        for (float delay : {0.f, 0.5f}) {
            const float sweep = c.row ? b->Width_Crash(c.pos, 4, delay) : b->Height_Crash(4, c.pos, delay, 7);
            const float fish = c.row ? b->Width_Crash_for_Fish(c.pos, 4, delay) : b->Height_Crash_for_Fish(4, c.pos, delay, 7);
            EXPECT_NEAR(sweep, c.expected + delay, 1e-5) << (c.row ? "row at column " : "column at row ") << c.pos;
            EXPECT_NEAR(fish, sweep, 1e-5) << c.pos;
            game()->stopActions();
            b->stopActions();
        }
    }
    // The end-of-level forms count the same way.
    EXPECT_NEAR(b->Width_Crash_EndingAction(2, 4, 0.f), 0.75f, 1e-5);
    EXPECT_NEAR(b->Height_Crash_EndingAction(4, 6, 0.f), 0.55f, 1e-5);
}

// Firing a clearer: the stripe and its sounds, the clearer leaves at once, and the clear closes
// as the board's pending fall at its done time.
TEST_F(BoardLineClearTest, AFiredClearerLetsTheBoardFallAtItsDoneTime) {
    struct Case {
        bool row;
        int col;
        int rowIndex;
        int frames;  // frames until the fall: done time × 60
    };
    const Case cases[] = {{true, 2, 4, 45}, {true, 7, 4, 42}, {false, 4, 6, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        reset();
        PuzzlePlay* b = board();
        put(c.col, c.rowIndex, c.row ? 64 : 54);
        // An older pending fall is replaced.
        platform::Action* older = act::sequence({act::wait(0.1f), act::call([b] { b->setScore(-1); })});
        older->setTag(PuzzlePlay::kTagFall);
        b->run(older);
        const int swoosh = plays("Swoosh");
        const int swoosher = plays("Swoosher");
        const std::size_t rocketsBefore = rockets().size();
        const int trailsBefore = trails();
        if (c.row) {
            b->Width_Crash_OneLine(c.col, c.rowIndex, 0.f);
        } else {
            b->Height_Crash_OneLine(c.col, c.rowIndex, 0.f);
        }
        EXPECT_FALSE(filled(c.col, c.rowIndex));
        EXPECT_TRUE(b->getEqualCrashAnimation());
        EXPECT_EQ(b->runningActionCountByTag(PuzzlePlay::kTagFall), 1);
        EXPECT_EQ(rockets().size() - rocketsBefore, 2u);
        EXPECT_EQ(trails() - trailsBefore, 2);
        step(c.frames);
        EXPECT_EQ(plays("Swoosh"), swoosh + 1);
        EXPECT_EQ(plays("Swoosher"), swoosher + 1);
        EXPECT_NE(b->getScore(), -1);
        // The sweeps passed the edges while the clear ran: the fall waits for the clear's end.
        EXPECT_FALSE(b->getMoving());
        EXPECT_TRUE(b->getEqualCrashAnimation());
        EXPECT_NE(b->actionByTag(PuzzlePlay::kTagFall), nullptr);
        step(1);
        EXPECT_EQ(b->actionByTag(PuzzlePlay::kTagFall), nullptr);
        EXPECT_TRUE(b->getMoving());
        EXPECT_FALSE(b->getEqualCrashAnimation());
    }
}

// ---- the sweep's pace -------------------------------------------------------------------------

TEST_F(BoardLineClearTest, SweepsHitOneCellEveryTwentiethOfASecond) {
    PuzzlePlay* b = board();
    // A row clearer in column 0 sweeps right only; a plain starting cell is left alone.
    put(0, 4, 64);
    EXPECT_NEAR(b->Width_Crash(0, 4, 0.f), 0.85f, 1e-5);
    EXPECT_FALSE(filled(0, 4));
    std::vector<std::pair<int, int>> row;
    for (int c = 1; c <= 8; ++c) row.push_back({c, 4});
    std::vector<int> at = removalFrames(row, 30);
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(at[k - 1], 1 + 3 * (k - 1)) << "column " << k;

    // A column clear from row 0 after a delay of 0.5 s: row 1 at the delay, row 8 0.35 s later.
    reset();
    EXPECT_TRUE(filled(3, 0));
    b->Height_Crash(3, 0, 0.5f, 0);
    EXPECT_TRUE(filled(3, 0));
    std::vector<std::pair<int, int>> column;
    for (int r = 1; r <= 8; ++r) column.push_back({3, r});
    at = removalFrames(column, 60);
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(at[k - 1], 31 + 3 * (k - 1)) << "row " << k;
    EXPECT_TRUE(filled(3, 0));

    // From the middle both ways, downward and to the left as fast.
    reset();
    b->setEqualCrashAnimation(true);  // no fall at the edges: the starting cells stay put
    b->Height_Crash_for_Fish(5, 4, 0.f, 0);
    b->Width_Crash_for_Fish(2, 7, 0.f);
    at = removalFrames({{5, 3}, {5, 0}, {5, 5}, {5, 8}, {1, 7}, {0, 7}, {8, 7}, {5, 4}, {2, 7}}, 20);
    EXPECT_EQ(at, (std::vector<int>{1, 10, 1, 10, 1, 4, 16, 0, 0}));
}

TEST_F(BoardLineClearTest, TheFirstStepWaitsOnTheRootLayer) {
    PuzzlePlay* b = board();
    const int rootActions = game()->runningActionCount();
    const int boardActions = b->runningActionCount();
    b->Width_Crash(4, 4, 0.2f);
    EXPECT_EQ(game()->runningActionCount(), rootActions + 2);
    EXPECT_EQ(b->runningActionCount(), boardActions);
    // Stopping the board's actions does not cancel a sweep that has not taken its first step.
    b->stopActions();
    ASSERT_EQ(b->runningActionCount(), 0);
    step(13);
    EXPECT_FALSE(filled(3, 4));
    EXPECT_FALSE(filled(5, 4));
    // The following steps run on the board.
    EXPECT_EQ(b->runningActionCount(), 2);
    EXPECT_EQ(game()->runningActionCount(), rootActions);
}

// ---- what a sweep does to a cell ----------------------------------------------------------------

TEST_F(BoardLineClearTest, WhatASweepDoesToEachCell) {
    PuzzlePlay* b = board();
    BlockType& web = put(1, 4, 2);
    web.TopType = 1;
    addPart(web, "Spider");
    BlockType& box = put(2, 4, 3);
    box.TopType = 2;
    addPart(box, "BoxBottom");
    addPart(box, "BoxTop");
    b->TurnHit[4][2] = true;
    put(3, 4, 1);
    b->BlockMoveLock[4][3] = true;
    put(4, 4, 30);  // a drop object
    empty(5, 4);
    put(6, 4, 7);   // a balloon
    put(7, 4, 2);
    put(8, 4, 52);  // a column clearer
    const int columnFired = b->getBreakSpecialLineHeight();

    b->Width_Crash_for_Fish(0, 4, 0.f);
    struct Expect {
        int col;
        int scoreRise;
        bool stays;
    };
    const Expect expects[] = {{1, 5, true}, {2, 5, true}, {3, 5, true}, {4, 0, true},
                              {5, 0, false}, {6, 5, false}, {7, 5, false}};
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.col);
        const int before = b->ScorePerBlock;
        step(e.col == 1 ? 1 : 3);
        EXPECT_EQ(b->ScorePerBlock, before + e.scoreRise);
        EXPECT_EQ(filled(e.col, 4), e.stays);
    }
    // The web tore away and the block stayed; the box lost its outer part.
    EXPECT_EQ(b->Blocks[4][1].TopType, 0);
    EXPECT_EQ(b->Blocks[4][1].Type, BLOCK_COLOR_2);
    ASSERT_NE(b->Blocks[4][2].Sprite, nullptr);
    EXPECT_EQ(b->Blocks[4][2].Sprite->childByName("BoxTop"), nullptr);
    EXPECT_NE(b->Blocks[4][2].Sprite->childByName("BoxBottom"), nullptr);
    EXPECT_FALSE(b->TurnHit[4][2]);
    // The busy cell was passed by and keeps its pending work.
    EXPECT_EQ(b->Blocks[4][3].Type, BLOCK_COLOR_1);
    EXPECT_TRUE(b->BlockMoveLock[4][3]);
    EXPECT_EQ(b->Blocks[4][4].Type, BLOCK_DROP_OBJECT_1);
    // The special met last fires at once.
    const int before = b->ScorePerBlock;
    step(3);
    EXPECT_EQ(b->getBreakSpecialLineHeight(), columnFired + 1);
    EXPECT_GE(b->ScorePerBlock, before + 5);
    EXPECT_NE(b->Blocks[4][8].Special, SPECIAL_COLUMN);
}

TEST_F(BoardLineClearTest, ADropObjectOnlyLosesItsBox) {
    PuzzlePlay* b = board();
    BlockType& drop = put(4, 4, 30);
    drop.TopType = 2;
    addPart(drop, "BoxBottom");
    addPart(drop, "BoxRibbon");
    const int before = b->ScorePerBlock;
    b->Right_Crash_Action(4, 4);
    EXPECT_EQ(b->Blocks[4][4].Type, BLOCK_DROP_OBJECT_1);
    EXPECT_EQ(b->Blocks[4][4].Sprite->childByName("BoxRibbon"), nullptr);
    EXPECT_EQ(b->ScorePerBlock, before);
}

// A swept line that already holds good infection spreads it to every cell the sweep passes.
TEST_F(BoardLineClearTest, GoodInfectionSpreadsAlongALineThatHoldsIt) {
    PuzzlePlay* b = board();
    b->setEqualCrashAnimation(true);
    b->IceObjects[4][0].Kind = ICE_GOOD_INFECTION;
    // Ice on a cell of that row gives way to the infection and leaves the board with its record.
    platform::SpriteNode* ice = platform::SpriteNode::createWithFrameName("tile_ice_a0001.png");
    ASSERT_NE(ice, nullptr);
    ice->retain();
    b->getBatchNode()->addChild(ice, 2);
    b->IceObjects[4][6] = {ice, ICE_ICE, 1};
    b->UseBlock[4][7] = false;  // off the board's shape: never filled
    b->Width_Crash_for_Fish(0, 4, 0.f);
    b->Width_Crash_for_Fish(0, 2, 0.f);  // a row without infection
    step(30);
    for (int c = 1; c <= 8; ++c) {
        SCOPED_TRACE(c);
        const bool expected = c != 7;
        EXPECT_EQ(b->IceObjects[4][c].Kind == ICE_GOOD_INFECTION, expected);
        EXPECT_EQ(b->InfectionFilled[4][c], expected);
        EXPECT_EQ(b->IceObjects[2][c].Kind, ICE_NONE);
    }
    EXPECT_EQ(ice->parent(), nullptr);
    ice->release();
    ASSERT_NE(b->IceObjects[4][6].Sprite, nullptr);
    EXPECT_EQ(b->IceObjects[4][6].Sprite->frameName(), "map_bottom_infect_good.png");
    // A column sweep looks at its column: column 3 now holds infection in row 4.
    b->Height_Crash_for_Fish(3, 8, 0.f, 0);
    b->Height_Crash_for_Fish(7, 8, 0.f, 0);
    step(30);
    for (int r = 0; r <= 7; ++r) {
        EXPECT_EQ(b->IceObjects[r][3].Kind, ICE_GOOD_INFECTION) << r;
        EXPECT_EQ(b->IceObjects[r][7].Kind, ICE_NONE) << r;
    }
}

// ---- the board's edge ---------------------------------------------------------------------------

TEST_F(BoardLineClearTest, PastTheEdgeTheFallStartsExceptDownward) {
    enum Dir { Left, Right, Up, Down };
    struct Case {
        Dir dir;
        bool equal;
        bool tick;
        bool falls;
    };
    const Case cases[] = {
        {Left, false, false, true},  {Right, false, false, true}, {Up, false, false, true},
        {Down, false, false, false}, {Left, true, false, false},  {Right, false, true, false},
        {Up, true, false, false},    {Up, false, true, false},
    };
    PuzzlePlay* b = board();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dir << c.equal << c.tick);
        calm();
        b->setEqualCrashAnimation(c.equal);
        b->IsTickMoving = c.tick;
        const int boardActions = b->runningActionCount();
        switch (c.dir) {
            case Left: b->Left_Crash_Action(0, 4); break;
            case Right: b->Right_Crash_Action(8, 4); break;
            case Up: b->Up_Crash_Action(4, 8); break;
            case Down: b->Down_Crash_Action(4, 0); break;
        }
        EXPECT_EQ(fallStateStarted(), c.falls);
        if (!c.falls) {
            EXPECT_FALSE(b->getMoving());
        }
        // The last cell schedules nothing more.
        EXPECT_EQ(b->runningActionCount(), boardActions);
    }
    b->setEqualCrashAnimation(false);
    b->IsTickMoving = false;

    // A column sweep from the top row without its starting cell starts the fall at once, also
    // while a clear animates, but not while a swap is settled; the full column clear does not.
    calm();
    b->setEqualCrashAnimation(true);
    b->Height_Crash_for_Fish(4, 8, 0.f, 0);
    EXPECT_TRUE(fallStateStarted());
    calm();
    b->setEqualCrashAnimation(false);
    b->IsTickMoving = true;
    b->Height_Crash_for_Fish(4, 8, 0.f, 0);
    EXPECT_FALSE(b->getMoving());
    b->IsTickMoving = false;
    calm();
    b->Height_Crash(4, 8, 0.f, 0);
    EXPECT_FALSE(b->getMoving());
}

// ---- three lines --------------------------------------------------------------------------------

TEST_F(BoardLineClearTest, ThreeLinesSweepTheNeighboursATenthLater) {
    PuzzlePlay* b = board();
    b->setEqualCrashAnimation(true);  // no fall at the edges: untouched rows stay put
    // On the bottom row only rows 0 and 1 are swept; the result is row 1's done time.
    std::size_t made = emitters().size();
    EXPECT_NEAR(b->Width_Crash_ThreeLine(3, 0, 0.f), 0.1f + 0.7f, 1e-5);
    EXPECT_FALSE(b->ForceLineInfection);
    EXPECT_EQ(emitters().size() - made, 4u);
    std::vector<int> at = removalFrames({{4, 0}, {4, 1}, {2, 1}, {4, 2}, {3, 0}}, 20);
    EXPECT_EQ(at, (std::vector<int>{1, 7, 7, 0, 0}));

    // A column clear on the right edge: columns 8 and 7.
    reset();
    b->setEqualCrashAnimation(true);
    made = emitters().size();
    EXPECT_NEAR(b->Height_Crash_ThreeLine(8, 4, 0.2f), 0.2f + 0.1f + 0.55f, 1e-5);
    EXPECT_EQ(emitters().size() - made, 4u);
    at = removalFrames({{8, 5}, {7, 5}, {7, 3}, {6, 5}}, 30);
    EXPECT_EQ(at, (std::vector<int>{13, 19, 19, 0}));

    // In the middle: three lines, the neighbours' result.
    reset();
    made = emitters().size();
    EXPECT_NEAR(b->Width_Crash_ThreeLine(4, 4, 0.f), 0.1f + 0.65f, 1e-5);
    EXPECT_EQ(emitters().size() - made, 6u);
}

// ---- stripes ----------------------------------------------------------------------------------

TEST_F(BoardLineClearTest, RocketsAndTrailsFlyAlongTheLine) {
    PuzzlePlay* b = board();
    const float reach = 1400.f * b->scale();
    const platform::Vec2 centre = b->BlockPos[4][4];
    struct Case {
        int direction;
        const char* first;
        const char* second;
        platform::Vec2 unit;
    };
    const Case cases[] = {{0, "block_vec_rocket0005.png", "block_vec_rocket0004.png", platform::Vec2(1.f, 0.f)},
                          {1, "block_vec_rocket0001.png", "block_vec_rocket0002.png", platform::Vec2(0.f, 1.f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        const int swoosher = plays("Swoosher");
        b->Create_Eff_Stripe(4, 4, c.direction, 0.2f, true);
        std::vector<platform::SpriteNode*> made = rockets();
        ASSERT_EQ(made.size(), 2u);
        EXPECT_EQ(made[0]->frameName(), c.first);
        EXPECT_EQ(made[1]->frameName(), c.second);
        EXPECT_EQ(made[0]->position(), centre + c.unit * 10.f);
        EXPECT_EQ(made[1]->position(), centre - c.unit * 10.f);
        EXPECT_FLOAT_EQ(made[0]->scale(), 0.5f);
        EXPECT_TRUE(made[0]->isVisible());
        EXPECT_EQ(trails(), 2);
        step(1);
        EXPECT_EQ(plays("Swoosher"), swoosher + 1);
        // Half way through the flight the rocket has covered half its way.
        step(12 + 27);
        const platform::Vec2 half = centre + c.unit * (10.f + (reach - 10.f) * 0.5f);
        EXPECT_NEAR(made[0]->position().x, half.x, 2.f);
        EXPECT_NEAR(made[0]->position().y, half.y, 2.f);
        // The rockets are gone when their flight ends; the trails stay half a second longer.
        step(27);
        EXPECT_TRUE(rockets().empty());
        EXPECT_EQ(trails(), 2);
        step(30);
        EXPECT_EQ(trails(), 0);
    }
    // The end bonus' stripes are silent.
    b->setIsEnddingCrash(true);
    const int swoosher = plays("Swoosher");
    b->Create_Eff_Stripe(4, 4, 0, 0.f, false);
    step(1);
    EXPECT_EQ(plays("Swoosher"), swoosher);
}

TEST_F(BoardLineClearTest, CrossStripesSkipLinesOffTheBoard) {
    struct Case {
        int col;
        int row;
        std::size_t rockets;
    };
    const Case cases[] = {{4, 4, 12u}, {0, 0, 8u}, {8, 4, 10u}, {3, 8, 10u}};
    for (const Case& c : cases) {
        const std::size_t before = rockets().size();
        const int trailsBefore = trails();
        board()->Create_Eff_Stripe2(c.col, c.row, 99, 0.f);
        EXPECT_EQ(rockets().size() - before, c.rockets) << c.col << " " << c.row;
        EXPECT_EQ(trails() - trailsBefore, int(c.rockets));
    }
}

TEST_F(BoardLineClearTest, ParticleStripesLeadTheirLineByAFifthOfASecond) {
    PuzzlePlay* b = board();
    b->Create_Eff_Stripe_WB(2, 4, 1, 0.5f);
    std::vector<platform::ParticleNode*> made = emitters();
    ASSERT_EQ(made.size(), 2u);
    const platform::ParticleNode* p = made[0];
    EXPECT_EQ(p->localZOrder(), 10000);
    EXPECT_LT(p->duration(), 0.f);
    EXPECT_EQ(p->blend().src, platform::blend::kSrcAlpha);
    EXPECT_EQ(p->blend().dst, platform::blend::kOne);
    EXPECT_FLOAT_EQ(p->life(), 1.0f);
    EXPECT_FLOAT_EQ(p->speed(), 106.f);
    EXPECT_FLOAT_EQ(p->startSize(), 23.f);
    EXPECT_EQ(p->position(), b->BlockPos[4][2]);
    EXPECT_FALSE(p->isVisible());
    // Shown 0.3 s after the call, then 1.1 s of flight and 0.5 s of waiting.
    step(18);
    EXPECT_FALSE(made[0]->isVisible());
    step(1);
    EXPECT_TRUE(made[0]->isVisible());
    step(95);
    EXPECT_EQ(emitters().size(), 2u);
    step(1);
    EXPECT_TRUE(emitters().empty());

    // A delay under 0.2 s shows them at once.
    b->Create_Eff_Stripe_WB(2, 4, 0, 0.1f);
    step(1);
    ASSERT_EQ(emitters().size(), 2u);
    EXPECT_TRUE(emitters()[0]->isVisible());
}

// ---- end-of-level forms and the wave stubs ------------------------------------------------------

TEST_F(BoardLineClearTest, EndingFormsSweepATenthLaterAndFallAfterEightTenths) {
    for (bool row : {true, false}) {
        SCOPED_TRACE(row);
        reset();
        PuzzlePlay* b = board();
        put(4, 4, row ? 64 : 54);
        // While a clear animates, the sweeps leave the fall to the form's own call.
        b->setEqualCrashAnimation(true);
        calm();
        const int swoosh = plays("Swoosh");
        if (row) {
            b->Width_Crash_OneLine_EndingAction(4, 4, 0.f);
        } else {
            b->Height_Crash_OneLine_EndingAction(4, 4, 0.f);
        }
        EXPECT_FALSE(filled(4, 4));
        EXPECT_EQ(b->actionByTag(PuzzlePlay::kTagFall), nullptr);
        const std::vector<std::pair<int, int>> near =
            row ? std::vector<std::pair<int, int>>{{3, 4}, {5, 4}} : std::vector<std::pair<int, int>>{{4, 3}, {4, 5}};
        std::vector<int> at = removalFrames(near, 48);
        EXPECT_EQ(at, (std::vector<int>{7, 7}));
        EXPECT_EQ(plays("Swoosh"), swoosh);
        EXPECT_FALSE(b->getMoving());
        step(1);
        EXPECT_TRUE(b->getMoving());
        EXPECT_FALSE(b->getEqualCrashAnimation());
    }
}

TEST_F(BoardLineClearTest, WaveFormsDoNothing) {
    PuzzlePlay* b = board();
    const std::string before = b->DebugBoardText();
    const int actions = b->runningActionCount() + game()->runningActionCount();
    b->Wave_Width(4, 4);
    b->Wave_Height(4, 4);
    step(10);
    EXPECT_EQ(b->DebugBoardText(), before);
    EXPECT_EQ(b->runningActionCount() + game()->runningActionCount(), actions);
}

TEST_F(BoardLineClearTest, CellsOffTheBoardAreRefused) {
    PuzzlePlay* b = board();
    const std::string before = b->DebugBoardText();
    const std::size_t mark = logMark();
    EXPECT_EQ(b->Width_Crash(9, 4, 0.f), 0.f);
    EXPECT_EQ(b->Height_Crash(4, -1, 0.f, 0), 0.f);
    EXPECT_EQ(b->Width_Crash_ThreeLine(-1, 4, 0.f), 0.f);
    b->Width_Crash_OneLine(4, 9, 0.f);
    b->Left_Crash_Action(-1, 4);
    b->Up_Crash_Action(4, 9);
    b->Create_Eff_Stripe(4, 4, 2, 0.f, false);
    EXPECT_TRUE(hasLog("[PuzzlePlay] Width_Crash: no cell 9 4", mark));
    EXPECT_TRUE(hasLog("[PuzzlePlay] Left_Crash_Action: no cell -1 4", mark));
    EXPECT_TRUE(rockets().empty());
    EXPECT_FALSE(b->getEqualCrashAnimation());
    step(60);
    EXPECT_EQ(b->DebugBoardText(), before);
}

// ---- cancelled sweeps -----------------------------------------------------------------------------

// A sweep whose steps are stopped or whose board was cleared midway strikes nothing afterwards (and
// the sanitizer build checks that nothing it held is leaked).
TEST_F(BoardLineClearTest, ACancelledSweepStrikesNothingMore) {
    enum How { RootStopped, BoardStopped, BoardCleared };
    for (How how : {RootStopped, BoardStopped, BoardCleared}) {
        SCOPED_TRACE(how);
        reset();
        PuzzlePlay* b = board();
        calm();
        b->Width_Crash(0, 4, 0.f);
        b->Height_Crash(4, 8, 0.f, 0);
        const std::size_t mark = logMark();
        if (how == RootStopped) {
            game()->stopActions();
        } else {
            step(4);  // two cells of each sweep taken
            EXPECT_FALSE(filled(2, 4));
            EXPECT_FALSE(filled(4, 6));
            if (how == BoardStopped) {
                b->stopActions();
            } else {
                b->ClearMap();
                b->setIsPlayGame(true);
                fillQuiet();
            }
        }
        step(40);
        EXPECT_TRUE(filled(3, 4));
        EXPECT_TRUE(filled(8, 4));
        EXPECT_TRUE(filled(4, 5));
        EXPECT_TRUE(filled(4, 0));
        EXPECT_FALSE(b->getMoving());
        if (how == BoardCleared) {
            EXPECT_TRUE(hasLog("[PuzzlePlay] Right_Crash_Action 3 4: the board was cleared", mark));
        }
    }
}

}  // namespace
