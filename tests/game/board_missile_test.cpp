// Fish missiles on a still board: the launch and its 0.1 s targeting, the fallbacks of the target
// choice, the curved flight, the redirection of a plain missile on landing, the four payloads, and
// the lifetime of a missile whose targeting is still pending.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board_still_fixture.h"
#include "platform/action.h"
#include "platform/assets.h"
#include "platform/node.h"
#include "platform/sprite.h"

namespace {

using velmora::test::StillBoardTest;

// Fixture that records the board's trace lines in m_trace, so a test can check which targeting,
// redirection and payload steps ran and with what cell and delay. Its helpers index cells as
// (column, row) in their arguments, while the board's arrays take the row first: put(6, 2, 5)
// fills Blocks[2][6].
class BoardMissileTest : public StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        // The sink is static and the lambda holds this fixture's pointer, so it must not outlive
        // the test; TearDown takes it away again.
        PuzzlePlay::setTraceSink([this](const std::string& line) { m_trace.push_back(line); });
    }
    void TearDown() override {
        // The sink goes before the base class tears the board down, so nothing logged from there
        // on reaches m_trace. The deny list is not part of the fixture either, and without the
        // reset one test's missing asset would stay missing for the next.
        PuzzlePlay::setTraceSink(nullptr);
        platform::assets::setDenyList({});
        StillBoardTest::TearDown();
    }

    // Trace lines since the last call.
    std::vector<std::string> takeTrace() {
        std::vector<std::string> out;
        // The swap leaves m_trace empty, so a later traceStartingWith sees just what came after
        // this call. Tests also call it for that effect alone, dropping the result.
        out.swap(m_trace);
        return out;
    }
    std::vector<std::string> traceStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : m_trace) {
            // rfind from position 0 can match only at the start of the line. Unlike takeTrace this
            // leaves m_trace as it is, so the answer covers everything since the last takeTrace,
            // or since SetUp.
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        }
        return out;
    }
    // A block sprite of `code` at the cell (the cell made usable).
    BlockType& put(int col, int row, int code) {
        PuzzlePlay* b = board();
        // The old sprite is released first, because the next line overwrites the record that
        // refers to it. Type, top layer, hit points and the rest start from their defaults.
        b->releaseCellSpriteFor(col, row);
        b->Blocks[row][col] = BlockType();
        b->UseBlock[row][col] = true;
        return b->MakeBlockSprite(col, row, code, b->getBatchNode(), false);
    }
    // Every cell emptied and unusable.
    void emptyBoard() {
        PuzzlePlay* b = board();
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                // Same order as in put: the sprite first, then the record. With the cell also
                // unusable and unflagged, no later step of the target choice finds anything to aim
                // at here.
                b->releaseCellSpriteFor(c, r);
                b->Blocks[r][c] = BlockType();
                b->UseBlock[r][c] = false;
                b->CellFlagA[r][c] = false;
            }
        }
    }
    // The board's children that are missile animations.
    int missileNodes() const {
        int n = 0;
        // Counted by type name, so the number includes missiles that have an animation but are not
        // yet in Missiles, as in the 0.1 s before the targeting.
        for (platform::Node* child : board()->children()) n += std::string(child->typeName()) == "Skeleton" ? 1 : 0;
        return n;
    }
    // Counts the cells marked as a missile's target. A flag that outlives its missile shows up
    // here as a count above 0.
    int flaggedCells() const {
        int n = 0;
        for (const auto& row : board()->CellFlagA) {
            for (bool f : row) n += f ? 1 : 0;
        }
        return n;
    }
    // Launches one missile from the centre cell at once.
    void launch(int type) {
        PuzzlePlay* b = board();
        // The delay of 0 makes the launch happen within this call. The record still reaches
        // Missiles only when the targeting runs, so tests step 7 frames before they read it.
        b->Serch_CrashBlock_for_Fish(b->Blocks[4][4], type, 0.f);
    }
    // Drops the missiles in flight without a landing.
    void dropMissiles() {
        PuzzlePlay* b = board();
        for (tagMISSILEINFO* m : b->Missiles) {
            // The node is reached through the record, so it is removed before the record is
            // deleted. A record made by a test may have no node, hence the null check.
            if (m->MissileNode && m->MissileNode->parent()) m->MissileNode->removeFromParentAndCleanup(true);
            delete m;
        }
        // The pointers are dangling after the loop and must leave the list before the board runs
        // again. The flags are then cleared on the whole board, not just on the targets, so a test
        // may have moved a target beforehand.
        b->Missiles.clear();
        for (auto& row : b->CellFlagA) {
            for (bool& f : row) f = false;
        }
    }

    std::vector<std::string> m_trace;
};

// Cubic Bezier curve from s (t = 0) to e (t = 1), pulled towards c1 and c2. At t = 0.5 the four
// points count 1/8, 3/8, 3/8 and 1/8.
platform::Vec2 bezier(const platform::Vec2& s, const platform::Vec2& c1, const platform::Vec2& c2,
                      const platform::Vec2& e, float t) {
    const float u = 1.f - t;
    return platform::Vec2(u * u * u * s.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * e.x,
                          u * u * u * s.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * e.y);
}

// ---- launch, targeting and the flight ---------------------------------------------------------------

TEST_F(BoardMissileTest, TargetsTheWeightedCellAfterATenthOfASecondAndFliesACurveToIt) {
    // The quiet fill holds colours 1 to 3, so a colour-5 block is the one thing that weighs for
    // this mission, and the target of 9999 keeps the mission open throughout.
    setLevel({5}, {9999}, 20);
    fillQuiet();
    PuzzlePlay* b = board();
    put(6, 2, 5);
    const platform::Vec2 start = b->BlockPos[4][4];
    const int departures = plays("Missile_Departure");
    launch(0);
    EXPECT_EQ(plays("Missile_Departure"), departures + 1);
    // The launching block is hidden, not removed. The animation is already on the board while
    // Missiles is still empty, which separates the launch from the targeting.
    EXPECT_EQ(b->Blocks[4][4].Sprite->opacity(), 0);
    EXPECT_EQ(missileNodes(), 1);
    EXPECT_TRUE(b->Missiles.empty());
    EXPECT_TRUE(b->Is_Actions() || b->Missiles.empty());
    // The colour-5 cell becomes worth aiming at only now: the choice reads the board of 0.1 s later.
    put(7, 7, 5);
    b->Blocks[2][6].Type = BLOCK_EMPTY;  // the first one stops mattering before the choice
    // The steps run at 60 frames a second, so 6 frames are the 0.1 s of the delay and the choice
    // falls on the seventh. The other tests use step(7) for the same reason.
    step(6);
    EXPECT_TRUE(b->Missiles.empty());
    step(1);
    ASSERT_EQ(b->Missiles.size(), 1u);
    tagMISSILEINFO* m = b->Missiles.front();
    EXPECT_EQ(m->TargetPos.x, 7.f);
    EXPECT_EQ(m->TargetPos.y, 7.f);
    // The target cell is flagged for as long as the missile flies to it, and the count of 1 shows
    // that no second cell was marked.
    EXPECT_TRUE(b->CellFlagA[7][7]);
    EXPECT_EQ(flaggedCells(), 1);
    EXPECT_TRUE(b->Is_Actions());
    ASSERT_NE(m->MissileNode, nullptr);
    EXPECT_NE(m->MissileNode->actionByTag(1), nullptr);
    EXPECT_NEAR(m->MissileNode->scale(), 1.1389f, 1e-3);
    EXPECT_EQ(traceStartingWith("CBMissileTargetSetting"),
              std::vector<std::string>{"CBMissileTargetSetting weight 1 7,7 delay 1.100"});

    // The path: S + (-0.2 dx, 0.5 dy) and S + (0.1 dx, 1.2 dy) as control points over 1.1 s.
    const platform::Vec2 end = b->BlockPos[7][7];
    const platform::Vec2 d(end.x - start.x, end.y - start.y);
    // The first control point lies behind the start in x, so the missile first swings away from
    // its target: the curve leaves S in the direction (-0.6 dx, 1.5 dy).
    const platform::Vec2 c1(start.x - 0.2f * d.x, start.y + 0.5f * d.y);
    const platform::Vec2 c2(start.x + 0.1f * d.x, start.y + 1.2f * d.y);
    std::vector<platform::Vec2> seen;
    // The cap of 60 frames stays below the 66 of the flight. It has to, because m is read after
    // the step and the record is gone once the missile has landed.
    for (int i = 0; i < 60 && !b->Missiles.empty(); ++i) {
        step(1);
        seen.push_back(m->MissileNode->position());
    }
    bool onCurve = false;
    // The first sample may be a frame off the start of the curve, so three phases are tried, but
    // one phase must fit all samples to within 1 unit on both axes. The cast to int keeps i = 0
    // with offset -1 at -1 instead of wrapping round as an unsigned number.
    for (int offset = -1; offset <= 1 && !onCurve; ++offset) {
        onCurve = true;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const platform::Vec2 p = bezier(start, c1, c2, end, float(int(i) + offset) / 66.f);
            if (std::fabs(p.x - seen[i].x) > 1.f || std::fabs(p.y - seen[i].y) > 1.f) onCurve = false;
        }
    }
    EXPECT_TRUE(onCurve);
    // Landing at 1.1 s: delivered on its cell, the record gone, the flag cleared.
    const int hits = plays("Cookie");
    // 60 frames have been flown, so 10 more reach frame 70, past the landing at 66.
    step(10);
    EXPECT_TRUE(b->Missiles.empty());
    EXPECT_EQ(missileNodes(), 0);
    EXPECT_FALSE(b->CellFlagA[7][7]);
    EXPECT_EQ(plays("Cookie"), hits + 1);
    EXPECT_EQ(traceStartingWith("Remove_Block_at_BubbleGun"),
              std::vector<std::string>{"Remove_Block_at_BubbleGun_Fish 7,7 delay 0.000"});
}

// In frames this is 1.1 s = 66 for a plain or row missile and 1.25 s = 75 for a bomb.
TEST_F(BoardMissileTest, FlightLastsOneAndAQuarterSecondsForABombAndOnePointOneOtherwise) {
    struct Case {
        int type;
        int landingFrame;  // frames after the targeting
        float scaleNearPathEnd;  // the bomb swells to 1.5 over the path, then shrinks
    } cases[] = {{0, 66, 1.0f}, {1, 66, 1.0f}, {3, 75, 1.5f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        inPlay();
        setLevel({5}, {9999}, 20);
        fillQuiet();
        put(6, 2, 5);
        PuzzlePlay* b = board();
        launch(k.type);
        step(7);
        ASSERT_EQ(b->Missiles.size(), 1u);
        tagMISSILEINFO* m = b->Missiles.front();
        // Frame 64 is near the end of the path and before both landings, so the node can still be
        // read.
        step(64);
        EXPECT_NEAR(m->MissileNode->scale(), k.scaleNearPathEnd, 0.05f);
        // Stops one frame short of the landing: 66 - 1 - 64 = 1 more frame, or 75 - 1 - 64 = 10
        // for the bomb. The 3 frames after that must then bring it down.
        step(k.landingFrame - 1 - 64);
        ASSERT_EQ(b->Missiles.size(), 1u);
        step(3);
        EXPECT_TRUE(b->Missiles.empty());
        // Gives the payload time to play out before the next case refills the board; the longest
        // wait for the fall among the payloads is 0.8 s, or 48 frames.
        step(60);
    }
}

TEST_F(BoardMissileTest, BigBlockCellIsAimedAtTheBlocksCentre) {
    setLevel({164}, {0}, 20);
    fillQuiet();
    PuzzlePlay* b = board();
    auto* big = new BigBlockInfo();
    big->CellList = {{2, 6}, {3, 6}, {2, 7}, {3, 7}};
    const platform::Vec2 a = b->BlockPos[6][2];
    const platform::Vec2 z = b->BlockPos[7][3];
    // The centre is the midpoint between the diagonal corner cells (2, 6) and (3, 7), so it
    // differs from the position of every single cell of the block.
    big->CenterPos = platform::Vec2((a.x + z.x) / 2, (a.y + z.y) / 2);
    big->HitPoint = 5;
    big->BlockKind = ENUM_BLOCK_TYPE(19);
    b->BigBlocks.push_back(big);
    // Only the anchor gets the block's type. The target is recorded as this cell, since claims and
    // flags work by cell, while the flight goes to CenterPos.
    b->Blocks[6][2].Type = ENUM_BLOCK_TYPE(19);
    launch(0);
    step(7);
    ASSERT_EQ(b->Missiles.size(), 1u);
    tagMISSILEINFO* m = b->Missiles.front();
    EXPECT_EQ(m->TargetPos.x, 2.f);
    EXPECT_EQ(m->TargetPos.y, 6.f);
    // One frame short of the landing at 66, so the position is almost the end point.
    step(65);
    ASSERT_EQ(b->Missiles.size(), 1u);
    const platform::Vec2 p = m->MissileNode->position();
    const platform::Vec2 cell = b->BlockPos[6][2];
    const float toCentre = std::hypot(p.x - big->CenterPos.x, p.y - big->CenterPos.y);
    EXPECT_LT(toCentre, 15.f);
    // Being close to the centre is not enough, as the anchor is not far away: the missile must
    // also be at least 20 units nearer to the centre than to the anchor cell.
    EXPECT_LT(toCentre + 20.f, std::hypot(p.x - cell.x, p.y - cell.y));
    dropMissiles();
}

// ---- fallbacks of the target choice ---------------------------------------------------------------

TEST_F(BoardMissileTest, FallbacksWhenNoCellServesAMission) {
    // Colour 1 is the open mission but the board holds only colour 2: every weight is 0.
    struct Case {
        const char* name;
        void (*setup)(PuzzlePlay*);
        std::vector<std::pair<int, int>> targets;  // allowed cells; empty: any cell with a sprite
    } cases[] = {
        {"an unclaimed top-layer cell",
         [](PuzzlePlay* b) {
             // Top-layer kind 2 at (5, 3) counts and kind 3 at (1, 6) does not, so one cell is
             // left to choose.
             b->Blocks[3][5].TopType = 2;
             b->Blocks[6][1].TopType = 3;  // kind 3 does not count
         },
         {{5, 3}}},
        {"a claimed top-layer cell is passed over",
         [](PuzzlePlay* b) {
             b->Blocks[3][5].TopType = 2;
             b->Blocks[1][7].TopType = 1;
             // A claim is just a record in Missiles whose TargetPos names the cell; it needs no
             // node. It rules out (5, 3) and leaves the kind-1 cell at (7, 1). dropMissiles
             // deletes the record at the end of the case.
             auto* claim = new tagMISSILEINFO();
             claim->TargetPos = platform::Vec2(5.f, 3.f);
             b->Missiles.push_back(claim);
         },
         {{7, 1}}},
        {"an obstacle with hit points left",
         [](PuzzlePlay* b) {
             // Type 9 with 1 hit point is taken although the type-16 cell has 3: this fallback
             // looks at the type and not at who has more hit points.
             b->Blocks[2][3].Type = ENUM_BLOCK_TYPE(9);
             b->Blocks[2][3].Hp = 1;
             b->Blocks[5][5].Type = ENUM_BLOCK_TYPE(16);  // a type that never counts
             b->Blocks[5][5].Hp = 3;
         },
         {{3, 2}}},
        {"any cell with a sprite", [](PuzzlePlay*) {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        inPlay();
        setLevel({1}, {9999}, 20);
        fill(std::vector<std::string>(9, "222222222"));
        PuzzlePlay* b = board();
        k.setup(b);
        // Taken after the setup, because the claim of the second case is already in the list. The
        // launched missile is appended, so back() is the one under test.
        const std::size_t before = b->Missiles.size();
        launch(0);
        step(7);
        ASSERT_EQ(b->Missiles.size(), before + 1);
        const tagMISSILEINFO* m = b->Missiles.back();
        const int col = int(m->TargetPos.x);
        const int row = int(m->TargetPos.y);
        // With nothing better on the board the choice is free, so the test asks only that the cell
        // has a sprite.
        if (k.targets.empty()) {
            EXPECT_NE(b->Blocks[row][col].Sprite, nullptr);
        } else {
            EXPECT_EQ(std::make_pair(col, row), k.targets.front());
        }
        EXPECT_TRUE(b->CellFlagA[row][col]);
        dropMissiles();
    }
}

// The launch itself still works from a cell without a sprite, and the animation appears. At the
// targeting nothing qualifies, not even for the last fallback, so the node goes and neither a list
// entry nor a flag remains.
TEST_F(BoardMissileTest, EmptyBoardDropsTheMissileQuietly) {
    setLevel({1}, {9999}, 20);
    emptyBoard();
    PuzzlePlay* b = board();
    b->Serch_CrashBlock_for_Fish(b->Blocks[4][4], 0, 0.f);
    EXPECT_EQ(missileNodes(), 1);
    step(7);
    EXPECT_EQ(missileNodes(), 0);
    EXPECT_TRUE(b->Missiles.empty());
    EXPECT_EQ(flaggedCells(), 0);
    EXPECT_TRUE(traceStartingWith("CBMissileTargetSetting").empty());
    // 90 frames are 1.5 s, longer than any flight, so a landing that was scheduled after all would
    // show up in the trace.
    step(90);
    EXPECT_TRUE(traceStartingWith("Remove_Block_at_BubbleGun").empty());
}

// ---- landing --------------------------------------------------------------------------------------

TEST_F(BoardMissileTest, PlainMissileWhoseCellStoppedMatteringFliesOnOnce) {
    setLevel({5}, {9999}, 20);
    fillQuiet();
    PuzzlePlay* b = board();
    put(6, 2, 5);
    launch(0);
    step(7);
    ASSERT_EQ(b->Missiles.size(), 1u);
    tagMISSILEINFO* m = b->Missiles.front();
    // During the flight the colour-5 block turns into a plain colour-2 block and another
    // colour-5 block appears elsewhere.
    b->Blocks[2][6].Type = ENUM_BLOCK_TYPE(2);
    put(1, 7, 5);
    takeTrace();
    // One frame past the 66 of the first flight. The landing has been handled by then, and the
    // same record is in the list again as a flying missile.
    step(67);
    ASSERT_EQ(b->Missiles.size(), 1u);
    EXPECT_EQ(m->ReCheckCount, 1);
    EXPECT_FALSE(m->IsArrived);
    EXPECT_EQ(m->TargetPos.x, 1.f);
    EXPECT_EQ(m->TargetPos.y, 7.f);
    // The flag moves along with the target: the old cell is given up and the new one marked, so
    // other missiles' bookkeeping stays right.
    EXPECT_FALSE(b->CellFlagA[2][6]);
    EXPECT_TRUE(b->CellFlagA[7][1]);
    EXPECT_EQ(traceStartingWith("fnMissileMissionReCheck"),
              std::vector<std::string>{"fnMissileMissionReCheck 6,2 1,7 delay 1.000"});
    // The second flight takes 1.0 s to the new cell and then delivers, without a second redirection.
    b->Blocks[7][1].Type = ENUM_BLOCK_TYPE(2);
    // The second flight starts at about frame 66 and takes 60. 67 + 58 = 125 is just before its
    // end at about 126, and 4 more frames are past it.
    step(58);
    EXPECT_EQ(b->Missiles.size(), 1u);
    step(4);
    EXPECT_TRUE(b->Missiles.empty());
    // The trace was emptied during the first flight, so this single line also shows that the first
    // landing at (6, 2) delivered nothing.
    EXPECT_EQ(traceStartingWith("Remove_Block_at_BubbleGun"),
              std::vector<std::string>{"Remove_Block_at_BubbleGun_Fish 1,7 delay 0.000"});
    EXPECT_FALSE(b->CellFlagA[7][1]);
}

TEST_F(BoardMissileTest, MissilesThatAreNeverRedirected) {
    struct Case {
        const char* name;
        int type;
        bool playing;
        const char* payload;
    } cases[] = {
        {"row missile", 1, true, "Remove_Block_at_BubbleGun_Width 6,2 delay 0.000"},
        {"column missile", 2, true, "Remove_Block_at_BubbleGun_Height 6,2 delay 0.000"},
        {"bomb missile", 3, true, "Remove_Block_at_BubbleGun_Boom 6,2 delay 0.000"},
        {"plain missile of the end bonus", 0, false, "Remove_Block_at_BubbleGun_Fish 6,2 delay 0.000"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        inPlay();
        setLevel({5}, {9999}, 20);
        fill(std::vector<std::string>(9, "222222222"));
        PuzzlePlay* b = board();
        put(6, 2, 5);
        launch(k.type);
        step(7);
        ASSERT_EQ(b->Missiles.size(), 1u);
        tagMISSILEINFO* m = b->Missiles.front();
        // Only the plain missile is sure to pick the weighted cell. A row, column or bomb missile
        // may pick any usable cell of its best line or square.
        if (k.type == 0) {
            EXPECT_EQ(m->TargetPos.x, 6.f);
            EXPECT_EQ(m->TargetPos.y, 2.f);
        }
        // Put the cell out of play; the line and bomb payloads aim at it only by chance, so their
        // target is set there too.
        b->CellFlagA[int(m->TargetPos.y)][int(m->TargetPos.x)] = false;
        m->TargetPos = platform::Vec2(6.f, 2.f);
        b->CellFlagA[2][6] = true;
        // The target loses its weight and (1, 7) gains one, the same situation in which a plain
        // missile is redirected during play. What holds each case back is its type or, for the
        // last one, that play is over.
        b->Blocks[2][6].Type = ENUM_BLOCK_TYPE(2);
        put(1, 7, 5);
        b->setIsPlayGame(k.playing);
        takeTrace();
        // 80 frames cover both the flight of 66 frames and the bomb's 75.
        step(80);
        EXPECT_TRUE(b->Missiles.empty());
        EXPECT_TRUE(traceStartingWith("fnMissileMissionReCheck").empty());
        EXPECT_EQ(traceStartingWith("Remove_Block_at_BubbleGun"), std::vector<std::string>{k.payload});
        step(90);
    }
}

TEST_F(BoardMissileTest, RedirectionDrawsHeavierCellsMoreOften) {
    // Stones weigh their hit points: one of 3, one of 1; the landed missile sits on a plain cell.
    setLevel({11}, {9999}, 20);
    fill(std::vector<std::string>(9, "222222222"));
    PuzzlePlay* b = board();
    b->Blocks[1][1].Type = ENUM_BLOCK_TYPE(9);
    b->Blocks[1][1].Hp = 3;
    b->Blocks[7][7].Type = ENUM_BLOCK_TYPE(9);
    b->Blocks[7][7].Hp = 1;
    // A bare node stands in for the animation, so the redirection can be repeated without a launch
    // or a landing in between.
    platform::Node* node = platform::Node::create();
    b->addChild(node);
    auto* m = new tagMISSILEINFO();
    m->MissileNode = node;
    b->Missiles.push_back(m);
    int heavy = 0;
    int light = 0;
    for (int i = 0; i < 200; ++i) {
        // Each round puts the record back to having just landed on a plain cell. ReCheckCount is
        // left alone, and all 200 rounds must still redirect.
        m->TargetPos = platform::Vec2(4.f, 4.f);
        m->IsArrived = true;
        b->fnMissileMissionReCheck(-1, -1);
        EXPECT_FALSE(m->IsArrived);
        heavy += m->TargetPos.x == 1.f ? 1 : 0;
        light += m->TargetPos.x == 7.f ? 1 : 0;
    }
    EXPECT_EQ(heavy + light, 200);
    // A draw in proportion to the weights 3 and 1 gives about 150 and 50. Since the two add up to
    // 200, the bounds accept 21 to 66 hits on the light stone, which leaves room for chance but
    // rules out an even draw and one that always takes the heaviest cell.
    EXPECT_GT(heavy, 2 * light);
    EXPECT_GT(light, 20);
    // The last redirection left a flight running on the node. It is stopped before dropMissiles
    // deletes the record that flight belongs to.
    node->stopActions();
    dropMissiles();
}

TEST_F(BoardMissileTest, LandingOfAMissileNotInFlightDoesNothing) {
    setLevel({5}, {9999}, 20);
    fillQuiet();
    PuzzlePlay* b = board();
    // The record lives on the stack and is not in Missiles. The landing must look it up there
    // before it touches the flag or frees anything; deleting this one would be undefined
    // behaviour.
    tagMISSILEINFO stray;
    stray.TargetPos = platform::Vec2(3.f, 3.f);
    b->CellFlagA[3][3] = true;
    b->CBMissileFinish(&stray);
    b->CBMissileFinish(nullptr);
    EXPECT_TRUE(b->CellFlagA[3][3]);
    EXPECT_TRUE(traceStartingWith("Remove_Block_at_BubbleGun").empty());
    b->CellFlagA[3][3] = false;
}

// ---- payloads -------------------------------------------------------------------------------------

TEST_F(BoardMissileTest, PayloadsClearTheFlagHitTheCellAndScheduleTheFall) {
    struct Case {
        const char* name;
        // Calls the payload directly, without a flight, so the flag that the targeting would have
        // set is set by hand below.
        void (PuzzlePlay::*hit)(int, int);
        const char* sound;
        float fallWait;
    } cases[] = {
        {"plain", &PuzzlePlay::Remove_Block_at_BubbleGun_Fish, "Cookie", 0.35f},
        {"row", &PuzzlePlay::Remove_Block_at_BubbleGun_Width, nullptr, 0.8f},
        {"column", &PuzzlePlay::Remove_Block_at_BubbleGun_Height, nullptr, 0.8f},
        // The blast's own fall (0.5 s) is left running and comes first; the hit adds its 0.4 s one.
        {"bomb", &PuzzlePlay::Remove_Block_at_BubbleGun_Boom, "Explosion", 0.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        inPlay();
        setLevel({5}, {9999}, 20);
        fillQuiet();
        PuzzlePlay* b = board();
        b->CellFlagA[4][4] = true;
        const int sounds = k.sound ? plays(k.sound) : 0;
        (b->*k.hit)(4, 4);
        EXPECT_FALSE(b->CellFlagA[4][4]);
        EXPECT_EQ(b->Blocks[4][4].Type, BLOCK_EMPTY);
        if (k.sound) {
            EXPECT_GE(plays(k.sound), sounds + 1);
        }
        // The fall is found as the board's action with tag 1, and its duration is the wait before
        // the blocks drop.
        platform::Action* fall = b->actionByTag(1);
        ASSERT_NE(fall, nullptr);
        EXPECT_NEAR(fall->duration(), k.fallWait, 1e-4);
        step(120);
        // An off-board cell is refused quietly.
        (b->*k.hit)(9, 4);
        (b->*k.hit)(-1, 0);
    }
}

TEST_F(BoardMissileTest, LinePayloadsSweepOutwardFromTheCell) {
    // Both sweeps start on the root layer (an edge cell starts only one).
    struct Case {
        void (PuzzlePlay::*hit)(int, int);
        // The sweeps run to both sides of the cell. From column 0 a row payload has nothing to its
        // left, so one sweep remains.
        int col, row, sweeps;
    } cases[] = {{&PuzzlePlay::Remove_Block_at_BubbleGun_Width, 4, 6, 2},
                 {&PuzzlePlay::Remove_Block_at_BubbleGun_Width, 0, 6, 1},
                 {&PuzzlePlay::Remove_Block_at_BubbleGun_Height, 3, 4, 2}};
    for (const Case& k : cases) {
        inPlay();
        setLevel({5}, {9999}, 20);
        fillQuiet();
        // Other actions may already be running, so the test compares the increase and not the
        // total.
        const int before = game()->runningActionCount();
        (board()->*k.hit)(k.col, k.row);
        EXPECT_EQ(game()->runningActionCount(), before + k.sweeps) << k.col << "," << k.row;
        step(120);
    }
}

// ---- the record's lifetime ---------------------------------------------------------------------------

TEST_F(BoardMissileTest, MissingAnimationGivesNoMissile) {
    // The pattern makes the missile's animation fail to load. Without it the launch must leave
    // nothing pending: 90 frames later there is no record, flag or targeting.
    platform::assets::setDenyList({"Img/play/spine/effect/13*"});
    setLevel({5}, {9999}, 20);
    fillQuiet();
    put(6, 2, 5);
    PuzzlePlay* b = board();
    const std::size_t mark = logMark();
    launch(0);
    EXPECT_EQ(missileNodes(), 0);
    EXPECT_TRUE(hasLog("[PuzzlePlay] fnCreateMissile: no missile animation Img/play/spine/effect/13", mark));
    step(90);
    EXPECT_TRUE(b->Missiles.empty());
    EXPECT_EQ(flaggedCells(), 0);
    EXPECT_TRUE(traceStartingWith("CBMissileTargetSetting").empty());
    // The leak check of the sanitizer build catches a record left behind.
}

TEST_F(BoardMissileTest, PendingMissileIsFreedWhenItsTargetingIsCancelled) {
    setLevel({5}, {9999}, 20);
    fillQuiet();
    put(6, 2, 5);
    PuzzlePlay* b = board();
    const std::size_t mark = logMark();
    launch(0);
    step(3);
    // After 3 frames (0.05 s) the targeting is still pending and the record is in no list yet.
    // Stopping the board's actions cancels the callback that would have taken it over, so the
    // record must be freed along with that callback.
    b->stopActions();
    step(10);
    EXPECT_TRUE(b->Missiles.empty());
    EXPECT_TRUE(hasLog("[PuzzlePlay] missile dropped before its targeting", mark));
    EXPECT_EQ(flaggedCells(), 0);
}

TEST_F(BoardMissileTest, MissileFiredJustBeforeTheBoardIsClearedStaysWithItsLevel) {
    struct Case {
        const char* name;
        // With 0 the missile is launched and waits for its target when the board is cleared after
        // 3 frames. With 0.25 s, or 15 frames, the launch itself has not happened yet.
        float delay;
    } cases[] = {{"targeting pending", 0.f}, {"launch pending", 0.25f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        inPlay();
        setLevel({5}, {9999}, 20);
        fillQuiet();
        put(6, 2, 5);
        PuzzlePlay* b = board();
        b->Serch_CrashBlock_for_Fish(b->Blocks[4][4], 0, k.delay);
        step(3);
        const std::size_t mark = logMark();
        // Clearing the map does not cancel the pending step in either case; that step still runs,
        // notices that its board is gone and logs it.
        b->ClearMap();
        // The next board, filled at once, offers a target that the old missile must not take.
        b->setIsPlayGame(true);
        fillQuiet();
        put(2, 2, 5);
        takeTrace();
        // 30 frames outlast the longer case, 0.25 s to the launch plus 0.1 s to the targeting, or
        // 21 frames.
        step(30);
        EXPECT_TRUE(b->Missiles.empty());
        EXPECT_EQ(missileNodes(), 0);
        EXPECT_EQ(flaggedCells(), 0);
        EXPECT_TRUE(traceStartingWith("CBMissileTargetSetting").empty());
        // The message names the stage that was pending, and a count of 1 shows that the missile
        // was dropped there and not handled a second time.
        EXPECT_EQ(countLog(k.delay > 0.f ? "[PuzzlePlay] Serch_CrashBlock_for_Fish: the board was cleared"
                                         : "[PuzzlePlay] CBMissileTargetSetting: the board was cleared",
                           mark),
                  1);
    }
}

}  // namespace
