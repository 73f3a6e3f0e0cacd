// The effects of four board objects on the effect layer: the balloon explosion (its sound, the
// board's call-back, the freeing of its own cell and the effect count, its pictures and what a
// denied picture skips, the board kept busy), the magic hat's and the bird house's throws (start,
// curve by angle, duration by distance, call-back moments, the hat's arrival particle, a missing
// picture), the bird house's warp and the cabinet's loose picture.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/assets.h"
#include "platform/object.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"

namespace {

using velmora::test::StillBoardTest;

// Drives the effect layer one frame at a time and reads its nodes, its effect count and the
// board's lock table at chosen moments. A test asks FxManager for an effect, keeps the created
// nodes through made(), advances time with step() and checks the frame before an event and then
// the frame of the event. Board and layer are shared state, so SetUp brings the layer to rest and
// the loops put back locks and denied pictures between passes. The constant is the length of one
// step, a sixtieth of a second, which the curve test needs to turn frames into a fraction of the
// flight.
constexpr float kDt = 0.016666668f;

// Fixture for all effects here. Its helpers sort the nodes of one effect by picture or by type,
// because the effects return nothing and can be observed only through the layer, the board and the
// call-backs.
class FxObjectEffectsTest : public StillBoardTest {
protected:
    // Brings board and layer to a known rest: a quiet board, no action running on the layer and an
    // effect count of zero. The count tests compare with absolute numbers such as 1 and 0, so
    // anything left over from the board's start would shift them.
    void SetUp() override {
        StillBoardTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so this one has to
        // stop by itself before it touches a board that may not exist.
        if (HasFatalFailure()) return;
        fillQuiet();
        fx()->stopActions();
        fx()->setCurrentEffectCount(0);
        step(2);
    }
    // The deny list is global to the asset code, not part of the fixture. Clearing it here also
    // covers tests that end with a list set and tests that an ASSERT leaves early.
    void TearDown() override {
        platform::assets::setDenyList({});
        StillBoardTest::TearDown();
    }

    static FxManager* fx() { return FxManager::PeekInstance(); }

    // The nodes `effect` adds to the effect layer, in child order; held until the test ends.
    std::vector<platform::Ref<platform::Node>> made(const std::function<void()>& effect) {
        // Snapshot of the children before the call; whatever is in the layer afterwards and not in
        // this set belongs to the effect. Nodes that an effect adds in a later frame are not
        // caught, which is why the paper particle is looked for separately.
        const std::set<platform::Node*> before(fx()->children().begin(), fx()->children().end());
        effect();
        std::vector<platform::Ref<platform::Node>> out;
        for (platform::Node* n : fx()->children()) {
            // The Ref keeps the node alive after the layer has dropped it. Tests rely on this when
            // they read the parent, position or scale of a picture that has already removed
            // itself.
            if (!before.count(n)) out.emplace_back(n);
        }
        return out;
    }
    // Picks the sprites whose frame name matches exactly. The raw pointers are borrowed, so they
    // are valid only as long as the vector of Refs they came from.
    static std::vector<platform::SpriteNode*> sprites(const std::vector<platform::Ref<platform::Node>>& nodes,
                                                      const std::string& frame) {
        std::vector<platform::SpriteNode*> out;
        for (const auto& n : nodes) {
            auto* s = dynamic_cast<platform::SpriteNode*>(n.get());
            if (s && s->frameName() == frame) out.push_back(s);
        }
        return out;
    }
    template <class T>
    static std::vector<T*> ofKind(const std::vector<platform::Ref<platform::Node>>& nodes) {
        std::vector<T*> out;
        for (const auto& n : nodes) {
            if (auto* t = dynamic_cast<T*>(n.get())) out.push_back(t);
        }
        return out;
    }
    // Compares each axis on its own with a strict limit, so the tolerance is a square around the
    // point and not a circle.
    static bool near(const platform::Vec2& a, const platform::Vec2& b, float tolerance = 0.05f) {
        return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance;
    }
    // Takes the column first, then the row, while BlockMoveLock is indexed row first. The cell
    // passed to an effect as 2, 3 is therefore BlockMoveLock[3][2].
    static platform::Vec2 cellWorld(int col, int row) { return board()->getWorldPos_at_MapXY(col, row); }
};

// ---- the balloon explosion ----------------------------------------------------------------------

TEST_F(FxObjectEffectsTest, TheBurstCallsTheBoardAtPointEightAndFreesItsOwnCellAtOneSecond) {
    for (float delay : {0.f, 0.3f}) {
        SCOPED_TRACE(delay);
        step(12);  // past the sound's guard of the previous row
        PuzzlePlay* b = board();
        b->BlockMoveLock[3][2] = true;
        b->BlockMoveLock[3][3] = true;  // a neighbour the show must leave alone
        const int sounds = plays("Balloon");
        int called = 0;
        // Records the lock from inside the call-back, because the order is part of the contract:
        // the board is called while the cell is still reserved, and the cell is released only
        // later.
        bool lockedAtCall = false;
        fx()->MakeEffectForBalloon({cellWorld(1, 3), cellWorld(3, 3)}, 2, 3, cellWorld(2, 3), delay,
                                   [&] {
                                       ++called;
                                       lockedAtCall = b->BlockMoveLock[3][2];
                                   });
        EXPECT_EQ(plays("Balloon"), sounds + 1);
        EXPECT_EQ(fx()->getCurrentEffectCount(), 1);
        // Stops one frame short, so that the next single step pins the call-back to its exact
        // frame. With a delay of 0.3 the call is due at 1.1 s and the end at 1.3 s.
        step(framesFor(delay + FxManager::kBalloonCallBackSeconds) - 1);
        EXPECT_EQ(called, 0);
        step(1);
        EXPECT_EQ(called, 1);
        EXPECT_TRUE(lockedAtCall);
        EXPECT_EQ(fx()->getCurrentEffectCount(), 1);
        // Subtracts two absolute frame numbers instead of converting the time between them, so
        // rounding cannot build up. The final minus one again stops a frame before the event.
        step(framesFor(delay + FxManager::kBalloonEndSeconds) - framesFor(delay + FxManager::kBalloonCallBackSeconds) -
             1);
        EXPECT_TRUE(b->BlockMoveLock[3][2]);
        EXPECT_EQ(fx()->getCurrentEffectCount(), 1);
        step(1);
        EXPECT_FALSE(b->BlockMoveLock[3][2]);
        EXPECT_TRUE(b->BlockMoveLock[3][3]);
        EXPECT_EQ(fx()->getCurrentEffectCount(), 0);
        // Two more seconds show that the call-back is not repeated and that the count is not
        // lowered a second time.
        step(120);
        EXPECT_EQ(called, 1);
        EXPECT_EQ(fx()->getCurrentEffectCount(), 0);
        b->BlockMoveLock[3][3] = false;
    }
}

// With no call-back the end comes earlier and ignores the delay: the pass with 0.5 must free the
// cell at the same frame as the pass with 0.
TEST_F(FxObjectEffectsTest, WithoutACallBackTheCellIsFreedPointEightAfterTheCallWhateverTheDelay) {
    for (float delay : {0.f, 0.5f}) {
        SCOPED_TRACE(delay);
        board()->BlockMoveLock[6][6] = true;
        fx()->MakeEffectForBalloon({}, 6, 6, cellWorld(6, 6), delay, nullptr);
        step(framesFor(FxManager::kBalloonEndWithoutCallBackSeconds) - 1);
        EXPECT_TRUE(board()->BlockMoveLock[6][6]);
        EXPECT_EQ(fx()->getCurrentEffectCount(), 1);
        step(1);
        EXPECT_FALSE(board()->BlockMoveLock[6][6]);
        EXPECT_EQ(fx()->getCurrentEffectCount(), 0);
        // Lets the pictures of this burst run out before the next pass starts, since they outlast
        // the freeing of the cell.
        step(90);
    }
}

TEST_F(FxObjectEffectsTest, ADemoBoardBurstLeavesTheGameBoardsBusyCellBusy) {
    // With and without a call-back: the demo board's cell (3, 5) is not the game board's (3, 5).
    for (bool withCallBack : {true, false}) {
        SCOPED_TRACE(withCallBack);
        PuzzlePlay* b = board();
        b->BlockMoveLock[5][3] = true;
        int called = 0;
        // Stays empty on the second pass, which sends the burst down the path without a call-back.
        FxManager::Callback done;
        if (withCallBack) done = [&called] { ++called; };
        fx()->MakeEffectForBalloon({cellWorld(2, 5)}, 3, 5, cellWorld(3, 5), 0.f, std::move(done),
                                   FxManager::BalloonBoard::kDemo);
        EXPECT_EQ(fx()->getCurrentEffectCount(), 1);
        // The longer of the two end times plus half a second, so one wait covers both passes.
        step(framesFor(FxManager::kBalloonEndSeconds) + 30);
        EXPECT_EQ(called, withCallBack ? 1 : 0);
        EXPECT_EQ(fx()->getCurrentEffectCount(), 0) << "the burst still counts while it runs and ends";
        EXPECT_TRUE(b->BlockMoveLock[5][3]);
        b->BlockMoveLock[5][3] = false;
    }
    // The same burst asked by the game board frees its cell, as before.
    board()->BlockMoveLock[5][3] = true;
    // The last argument is left out, and the default makes the burst belong to the game board.
    // This is the counter-check: the same cell and the same timing, but now the lock must go.
    fx()->MakeEffectForBalloon({}, 3, 5, cellWorld(3, 5), 0.f, [] {});
    step(framesFor(FxManager::kBalloonEndSeconds));
    EXPECT_FALSE(board()->BlockMoveLock[5][3]);
}

// The effect count is shared by all bursts, so each one has to add one and take one away. If the
// end of the first burst reset the count to zero, the board would look idle while the second, due
// at 1.25 s, was still running.
TEST_F(FxObjectEffectsTest, TwoGroupsOfOneTurnCountTwoThenOneThenNoneAndEachFreesItsOwnCell) {
    PuzzlePlay* b = board();
    b->BlockMoveLock[1][1] = true;
    b->BlockMoveLock[5][5] = true;
    const int sounds = plays("Balloon");
    fx()->MakeEffectForBalloon({}, 1, 1, cellWorld(1, 1), 0.f, [] {});
    fx()->MakeEffectForBalloon({}, 5, 5, cellWorld(5, 5), 0.25f, [] {});
    // The second sound of the same moment is held back by the 150 ms guard.
    EXPECT_EQ(plays("Balloon"), sounds + 1);
    EXPECT_EQ(fx()->getCurrentEffectCount(), 2);
    step(framesFor(1.0f));
    EXPECT_EQ(fx()->getCurrentEffectCount(), 1);
    EXPECT_FALSE(b->BlockMoveLock[1][1]);
    EXPECT_TRUE(b->BlockMoveLock[5][5]);
    step(framesFor(1.25f) - framesFor(1.0f));
    EXPECT_EQ(fx()->getCurrentEffectCount(), 0);
    EXPECT_FALSE(b->BlockMoveLock[5][5]);
}

TEST_F(FxObjectEffectsTest, TheBoardIsBusyWhileABurstIsCountedEvenWithNoCellLocked) {
    PuzzlePlay* b = board();
    // The board must be idle to begin with, otherwise the checks in the loop would pass for some
    // other reason than the burst.
    ASSERT_FALSE(b->Is_Actions());
    fx()->MakeEffectForBalloon({}, 4, 4, cellWorld(4, 4), 0.f, nullptr);
    // Checks before each step, so the frame of the call itself is included. No cell is locked
    // here, which leaves the effect count as the thing that keeps the board busy.
    for (int i = 0; i < framesFor(FxManager::kBalloonEndWithoutCallBackSeconds) - 1; ++i) {
        EXPECT_TRUE(b->Is_Actions()) << i;
        step(1);
    }
    step(1);
    EXPECT_EQ(fx()->getCurrentEffectCount(), 0);
    EXPECT_FALSE(b->Is_Actions());
}

TEST_F(FxObjectEffectsTest, TheBurstBuildsItsBalloonsSkeletonRingsShredsAndPaper) {
    const platform::Vec2 centre = cellWorld(4, 4);
    // Pictures are children of the layer and hold layer coordinates, while the effect is given
    // world coordinates. Expected positions have to go through toLocal first.
    const platform::Vec2 at = fx()->toLocal(centre);
    const std::vector<platform::Vec2> from = {cellWorld(2, 4), cellWorld(6, 4)};
    // Chosen so that the times separate: the balloons show at 0.1 s, the skeleton at 0.2 s, and
    // the gathering ends at 0.1 + 0.2 = 0.3 s, the moment the rings appear.
    const float delay = 0.1f;
    const auto nodes = made([&] { fx()->MakeEffectForBalloon(from, 4, 4, centre, delay, [] {}); });

    const auto balloons = sprites(nodes, "block_special_balloon.png");
    ASSERT_EQ(balloons.size(), 2u);
    // One balloon is made per source cell, in the order of the list, and starts hidden over its
    // own cell instead of at the centre.
    for (std::size_t i = 0; i < balloons.size(); ++i) {
        EXPECT_EQ(balloons[i]->localZOrder(), fx()->m_nZOrderLow);
        EXPECT_FLOAT_EQ(balloons[i]->scale(), 0.5f);
        EXPECT_FALSE(balloons[i]->isVisible());
        EXPECT_TRUE(near(balloons[i]->position(), fx()->toLocal(from[i])));
    }
    const auto skeletons = ofKind<platform::SkeletonNode>(nodes);
    ASSERT_EQ(skeletons.size(), 1u);
    EXPECT_EQ(skeletons[0]->localZOrder(), fx()->m_nZOrderMiddle);
    EXPECT_FALSE(skeletons[0]->isVisible());
    EXPECT_TRUE(near(skeletons[0]->position(), at));

    const auto rings = sprites(nodes, "eff_light_circle0009.png");
    ASSERT_EQ(rings.size(), 2u);
    for (const platform::SpriteNode* ring : rings) {
        EXPECT_EQ(ring->localZOrder(), fx()->m_nZOrderMiddle);
        EXPECT_FLOAT_EQ(ring->globalZOrder(), 20000.f);
        // Source colour times itself added to what is behind it: the ring can only brighten the
        // picture below.
        EXPECT_EQ(ring->blend().src, platform::blend::kSrcColor);
        EXPECT_EQ(ring->blend().dst, platform::blend::kOne);
        EXPECT_FLOAT_EQ(ring->scale(), 0.f);
        EXPECT_EQ(ring->opacity(), 0);
        EXPECT_FALSE(ring->isVisible());
    }
    std::vector<platform::SpriteNode*> shreds;
    for (const char* frame : {"eff_special_balloon_01.png", "eff_special_balloon_02.png"}) {
        const auto some = sprites(nodes, frame);
        EXPECT_EQ(some.size(), 4u) << frame;
        shreds.insert(shreds.end(), some.begin(), some.end());
    }
    ASSERT_EQ(shreds.size(), 8u);
    for (const platform::SpriteNode* shred : shreds) {
        EXPECT_EQ(shred->localZOrder(), fx()->m_nZOrderHigh);
        // One above the rings' global order of 20000, which draws the shreds over them whatever
        // their local orders are.
        EXPECT_FLOAT_EQ(shred->globalZOrder(), 20001.f);
        EXPECT_EQ(shred->opacity(), 0);
        EXPECT_TRUE(near(shred->position(), at));
        // The scale is drawn at random, so a half-open range is tested and no single value.
        EXPECT_GE(shred->scale(), 0.5f);
        EXPECT_LT(shred->scale(), 1.0f);
    }

    // The balloons show after the delay and gather at the centre 0.2 s later; the skeleton shows
    // at 0.2 s and the rings at 0.3 s, whatever the delay.
    step(framesFor(delay) - 1);
    EXPECT_FALSE(balloons[0]->isVisible());
    step(1);
    EXPECT_TRUE(balloons[0]->isVisible());
    step(framesFor(0.2f) - framesFor(delay));
    EXPECT_TRUE(skeletons[0]->isVisible());
    step(framesFor(0.3f) - framesFor(0.2f));
    EXPECT_TRUE(rings[0]->isVisible() && rings[1]->isVisible());
    // The balloon has left the layer by now, but its last position can still be read through the
    // Ref in nodes.
    EXPECT_EQ(balloons[0]->parent(), nullptr);
    EXPECT_TRUE(near(balloons[0]->position(), at));

    // The paper particle at 0.9 s, at the centre, as the preloaded burst.
    const std::set<platform::Node*> before(fx()->children().begin(), fx()->children().end());
    step(framesFor(0.9f) - framesFor(0.3f));
    platform::ParticleNode* paper = nullptr;
    for (platform::Node* n : fx()->children()) {
        // Keeps the first new particle found and ignores new nodes of other types.
        if (!before.count(n)) paper = paper ? paper : dynamic_cast<platform::ParticleNode*>(n);
    }
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->localZOrder(), FxManager::kPreloadedBurstZ);
    EXPECT_TRUE(near(paper->position(), at));

    // Each shred flies at most 100 each way, ends as wide as drawn (maybe mirrored) and goes at 1.45 s.
    step(framesFor(1.45f) - framesFor(0.9f));
    for (const platform::SpriteNode* shred : shreds) {
        EXPECT_EQ(shred->parent(), nullptr);
        EXPECT_LE(std::fabs(shred->position().x - at.x), 100.f);
        EXPECT_LE(std::fabs(shred->position().y - at.y), 100.f);
        EXPECT_GE(shred->scaleX(), -0.5f);
        EXPECT_LT(shred->scaleX(), 1.0f);
    }
    for (const platform::SpriteNode* ring : rings) EXPECT_EQ(ring->parent(), nullptr);
}

// Pictures are decoration, while the call-back, the cell and the count are what the game waits
// for. Each row takes away one kind of picture and expects the other kinds, the skeleton and all
// the bookkeeping to be unchanged.
TEST_F(FxObjectEffectsTest, ADeniedPictureSkipsOnlyThatPicture) {
    struct Row {
        const char* denied;
        // Expected numbers for a burst with one source cell: normally one balloon, two rings and
        // eight shreds. Denying one of the two shred frames leaves four, and the pattern with the
        // star denies both frames and leaves none.
        std::size_t balloons, rings, shreds;
    };
    const std::vector<Row> rows = {
        {"block_special_balloon.png", 0, 2, 8},
        {"eff_light_circle0009.png", 1, 0, 8},
        {"eff_special_balloon_01.png", 1, 2, 4},
        {"eff_special_balloon_*", 1, 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.denied);
        platform::assets::setDenyList({row.denied});
        board()->BlockMoveLock[2][2] = true;
        int called = 0;
        const auto nodes =
            made([&] { fx()->MakeEffectForBalloon({cellWorld(1, 2)}, 2, 2, cellWorld(2, 2), 0.f, [&] { ++called; }); });
        EXPECT_EQ(sprites(nodes, "block_special_balloon.png").size(), row.balloons);
        EXPECT_EQ(sprites(nodes, "eff_light_circle0009.png").size(), row.rings);
        EXPECT_EQ(sprites(nodes, "eff_special_balloon_01.png").size() + sprites(nodes, "eff_special_balloon_02.png").size(),
                  row.shreds);
        EXPECT_EQ(ofKind<platform::SkeletonNode>(nodes).size(), 1u);
        step(framesFor(FxManager::kBalloonEndSeconds));
        EXPECT_EQ(called, 1);
        EXPECT_FALSE(board()->BlockMoveLock[2][2]);
        EXPECT_EQ(fx()->getCurrentEffectCount(), 0);
        // Lifts the ban before the next row, then gives the remaining pictures time to run out.
        platform::assets::setDenyList({});
        step(60);
    }
}

TEST_F(FxObjectEffectsTest, ShredsTakeOneFramePerGroupAndNoGroupSizeMakesNothing) {
    const platform::Vec2 at(300.f, 200.f);
    // Arguments are three pieces per frame and seven pieces in all. The frame number goes up by
    // one after every three pieces, so pieces 1 to 3 use 01, 4 to 6 use 02 and the seventh starts
    // 03 alone.
    const auto nodes = made([&] { fx()->makeFragmentForBalloon("shred_", 3, 7, 0.f, at); });
    std::vector<std::string> frames;
    for (const auto& n : nodes) frames.push_back(dynamic_cast<platform::SpriteNode*>(n.get())->frameName());
    EXPECT_EQ(frames, (std::vector<std::string>{"shred_01.png", "shred_01.png", "shred_01.png", "shred_02.png",
                                                "shred_02.png", "shred_02.png", "shred_03.png"}));
    // Marks the place in the log so that the check below accepts only a line written by the next
    // call.
    const std::size_t mark = logMark();
    EXPECT_TRUE(made([&] { fx()->makeFragmentForBalloon("shred_", 0, 7, 0.f, at); }).empty());
    EXPECT_TRUE(hasLog("[FxManager] makeFragmentForBalloon: 0 pieces per frame; no shred", mark));
}

// ---- the magic hat's and the bird house's throws --------------------------------------------

struct ThrowKind {
    const char* name;
    bool hat;
    // How far below the source point H the start S lies. S is used to measure angle and distance,
    // although the block itself begins its curve at H.
    float drop;
    float startScale;
    float fadeIn;
    // First control point of the curve: the shift in x from H, and the height above whichever of S
    // and P is higher.
    float firstDx, firstRise;
    // The sideways shift e of the second control point from the target P.
    float side;
    platform::act::EaseKind ease;
};
const ThrowKind kThrowKinds[2] = {
    {"hat", true, 15.f, 0.1f, 0.05f, -20.f, 200.f, 50.f, platform::act::EaseKind::SineInOut},
    {"bird house", false, 25.f, 0.f, 0.2f, 0.f, 300.f, 25.f, platform::act::EaseKind::SineIn},
};

// Hides which of the two throws is called. Both take the same arguments in the same order, and the
// call-backs are moved on because this function has no further use for them.
void throwBlock(const ThrowKind& kind, const platform::Vec2& source, const platform::Vec2& cell, const char* frame,
                float delay, float scale, FxManager::Callback first, FxManager::Callback second) {
    FxManager* fx = FxManager::PeekInstance();
    if (kind.hat) {
        fx->MakeBlockEffectForMagicHat(source, cell, frame, delay, scale, std::move(first), std::move(second));
    } else {
        fx->MakeBlockEffectForBirdHouse(source, cell, frame, delay, scale, std::move(first), std::move(second));
    }
}

// Point on a cubic Bezier curve from a to d. The weights add up to 1: t = 0 gives a, t = 1 gives
// d, and t = 0.5 weighs the four points 0.125, 0.375, 0.375 and 0.125.
platform::Vec2 cubic(const platform::Vec2& a, const platform::Vec2& b, const platform::Vec2& c,
                     const platform::Vec2& d, float t) {
    const float u = 1.f - t;
    return a * (u * u * u) + b * (3.f * u * u * t) + c * (3.f * u * t * t) + d * (t * t * t);
}

TEST_F(FxObjectEffectsTest, TheBlockLeavesTheSourceUnseenAndSmallAndFadesIn) {
    const platform::Vec2 source(500.f, 400.f);
    for (const ThrowKind& kind : kThrowKinds) {
        SCOPED_TRACE(kind.name);
        const auto nodes = made([&] { throwBlock(kind, source, source + platform::Vec2(100.f, -100.f),
                                                 "block_basic0006.png", 0.f, 0.6f, nullptr, nullptr); });
        const auto blocks = sprites(nodes, "block_basic0006.png");
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_TRUE(near(blocks[0]->position(), fx()->toLocal(source), 0.001f));  // at H, not H moved down
        EXPECT_EQ(blocks[0]->opacity(), 0);
        EXPECT_FLOAT_EQ(blocks[0]->scale(), kind.startScale);
        EXPECT_EQ(blocks[0]->localZOrder(), 2100);
        // One frame more than the fade lasts, because the first step of an action only sets its
        // starting state and uses up no time.
        step(framesFor(kind.fadeIn) + 1);
        EXPECT_EQ(blocks[0]->opacity(), 255);
        step(90);
    }
}

TEST_F(FxObjectEffectsTest, TheCurveBendsByTheAngleFromTheStartToTheCell) {
    // Cells around the start S = H moved down, by the angle of S -> P; the second control
    // point's x is P.x - e, P.x or P.x + e.
    struct Row {
        const char* name;
        platform::Vec2 offset;  // P - S
        // For a target to the right the shift is negative and for one to the left positive, so the
        // second control point is pulled back towards the start in both cases. Straight up or down
        // there is no shift.
        int sideSign;           // -1: P.x - e, 0: P.x, +1: P.x + e
    };
    const std::vector<Row> rows = {
        {"0", {300.f, 0.f}, -1},          {"45", {200.f, 200.f}, -1},        {"90", {0.f, 300.f}, 0},
        {"135", {-200.f, 200.f}, +1},     {"180", {-300.f, 0.f}, +1},        {"225", {-200.f, -200.f}, +1},
        {"270", {0.f, -300.f}, 0},        {"315", {200.f, -200.f}, -1},
        // Just below and straight to the right: the angle comes out as 360, taken as 0.
        {"360", {300.f, -0.00003f}, -1},
    };
    const platform::Vec2 source(600.f, 315.f);
    for (const ThrowKind& kind : kThrowKinds) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(kind.name) + " at " + row.name);
            const platform::Vec2 h = fx()->toLocal(source);
            const platform::Vec2 s(h.x, h.y - kind.drop);
            const platform::Vec2 p = s + row.offset;
            const platform::Vec2 cell = fx()->toWorld(p);
            const auto nodes =
                made([&] { throwBlock(kind, source, cell, "block_basic0006.png", 0.f, 0.5f, nullptr, nullptr); });
            const auto blocks = sprites(nodes, "block_basic0006.png");
            ASSERT_EQ(blocks.size(), 1u);
            const float top = std::max(s.y, p.y);
            // For the hat and the row "0", with P 300 to the right of S: top is H.y - 15, so the
            // first control point is H + (-20, 185) and the second is H + (250, 135).
            const platform::Vec2 c1(h.x + kind.firstDx, top + kind.firstRise);
            const platform::Vec2 c2(p.x + float(row.sideSign) * kind.side, top + 150.f);
            const float flight = 0.6f;  // every cell here lies below 400 from the start
            // The curve starts at H in the first step and is sampled twice against the eased
            // cubic curve from H through both control points into P.
            step(1);
            EXPECT_TRUE(near(blocks[0]->position(), h));
            for (int frames : {12, 24}) {
                step(12);
                // The step above used up no time, so after 12 and 24 more frames the flight is at
                // 0.2 / 0.6 = 1/3 and 0.4 / 0.6 = 2/3. The easing is applied to this fraction
                // before the curve is evaluated.
                const float t = float(frames) * kDt / flight;
                const platform::Vec2 expected = cubic(h, c1, c2, p, platform::act::easeValue(kind.ease, t));
                EXPECT_TRUE(near(blocks[0]->position(), expected, 0.1f))
                    << frames << ": " << blocks[0]->position().x << "," << blocks[0]->position().y << " vs "
                    << expected.x << "," << expected.y;
            }
            // Goes past the landing and the squash; the block must then be exactly on P.
            step(40);
            EXPECT_TRUE(near(blocks[0]->position(), p, 0.01f));
        }
    }
}

TEST_F(FxObjectEffectsTest, TheCallBacksComeJustBeforeTheLandingAndAfterTheSquashOnceEach) {
    struct Row {
        const char* name;
        platform::Vec2 offset;  // P - S
        float delay;
        float flight;
        bool denied = false;
    };
    // The flight time goes up in steps with the distance: under 400 it is 0.6 s, from 400 on 0.8
    // s, and at 600 it is 1.0 s. The row with offset (300, 400) is 500 away and falls in the
    // middle step.
    const std::vector<Row> rows = {
        {"399 away", {399.f, 0.f}, 0.f, 0.6f},
        {"400 away", {400.f, 0.f}, 0.f, 0.8f},
        {"600 away, delayed", {0.f, 600.f}, 0.25f, 1.0f},
        // 395 below the start is 410 below the source: the start's distance counts.
        {"395 below the start", {0.f, -395.f}, 0.1f, 0.6f},
        // The board has reserved the cell: without the picture both call-backs still come.
        {"500 away, no frame", {300.f, 400.f}, 0.1f, 0.8f, true},
    };
    const platform::Vec2 source(300.f, 700.f);
    for (const ThrowKind& kind : kThrowKinds) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(kind.name) + ", " + row.name);
            // Set on each pass, also to an empty list, so the denied last row of the hat does not
            // carry over to the first row of the bird house.
            platform::assets::setDenyList(row.denied ? std::vector<std::string>{"block_basic0006.png"}
                                                     : std::vector<std::string>{});
            const platform::Vec2 s = fx()->toLocal(source) - platform::Vec2(0.f, kind.drop);
            const platform::Vec2 p = s + row.offset;
            int first = 0;
            int second = 0;
            throwBlock(kind, source, fx()->toWorld(p), "block_basic0006.png", row.delay, 0.5f, [&] { ++first; },
                       [&] {
                           EXPECT_EQ(first, 1);
                           ++second;
                       });
            // The first call-back comes 0.05 s before the landing and the second 0.2 s after it.
            // For the delayed row of 600 that is 0.25 + 1.0 - 0.05 = 1.2 s and 0.25 + 1.0 + 0.2 =
            // 1.45 s.
            const int firstAt = framesFor(row.delay + row.flight - 0.05f);
            const int secondAt = framesFor(row.delay + row.flight + 0.2f);
            step(firstAt - 1);
            EXPECT_EQ(first, 0);
            step(1);
            EXPECT_EQ(first, 1);
            step(secondAt - firstAt - 1);
            EXPECT_EQ(second, 0);
            step(1);
            EXPECT_EQ(second, 1);
            step(60);
            EXPECT_EQ(first, 1);
            EXPECT_EQ(second, 1);
        }
    }
}

TEST_F(FxObjectEffectsTest, TheBlockSquashesOnLandingAndEndsInTheCellAtItsScale) {
    const platform::Vec2 source(500.f, 300.f);
    for (const ThrowKind& kind : kThrowKinds) {
        SCOPED_TRACE(kind.name);
        // The target is about 150 from the start for the hat and 160 for the bird house, both
        // under 400, so both flights last 0.6 s and the landing time is the same.
        const platform::Vec2 p = fx()->toLocal(source) + platform::Vec2(100.f, 100.f);
        const auto nodes = made(
            [&] { throwBlock(kind, source, fx()->toWorld(p), "block_basic0006.png", 0.f, 0.5f, nullptr, nullptr); });
        const auto blocks = sprites(nodes, "block_basic0006.png");
        ASSERT_EQ(blocks.size(), 1u);
        // 0.05 s into the squash.
        step(framesFor(0.65f));
        // At the deepest point of the squash the hat's block shrinks evenly to 0.9 of its scale,
        // 0.5 to 0.45. The bird house's block becomes 1.1 times as wide and 0.9 times as high and
        // sinks by 10.
        if (kind.hat) {
            EXPECT_FLOAT_EQ(blocks[0]->scale(), 0.45f);
            EXPECT_TRUE(near(blocks[0]->position(), p, 0.01f));
        } else {
            EXPECT_FLOAT_EQ(blocks[0]->scaleX(), 0.55f);
            EXPECT_FLOAT_EQ(blocks[0]->scaleY(), 0.45f);
            EXPECT_TRUE(near(blocks[0]->position(), p + platform::Vec2(0.f, -10.f), 0.01f));
        }
        step(framesFor(0.8f) - framesFor(0.65f));
        // The block takes itself out of the layer when the squash ends, at 0.6 + 0.2 = 0.8 s.
        // Scale and position must be restored by then, so that the board's own block can take over
        // without a jump.
        EXPECT_EQ(blocks[0]->parent(), nullptr);
        EXPECT_FLOAT_EQ(blocks[0]->scaleX(), 0.5f);
        EXPECT_FLOAT_EQ(blocks[0]->scaleY(), 0.5f);
        EXPECT_TRUE(near(blocks[0]->position(), p, 0.01f));
    }
}

TEST_F(FxObjectEffectsTest, TheHatsArrivalParticleWaitsStoppedAtTheCellAndStartsRightAfterTheFirstCallBack) {
    const platform::Vec2 source(400.f, 400.f);
    const platform::Vec2 cell(650.f, 400.f);
    for (bool denied : {false, true}) {
        SCOPED_TRACE(denied ? "no block frame" : "with its frame");
        platform::assets::setDenyList(denied ? std::vector<std::string>{"block_basic0006.png"}
                                             : std::vector<std::string>{});
        // Filled in after the throw has been made. The call-back captures it by reference and
        // reads it much later, during step(), when it points to the particle.
        platform::ParticleNode* seen = nullptr;
        // Starts as true so that the check below also fails if the call-back does not run.
        bool activeAtFirst = true;
        int first = 0;
        int second = 0;
        const auto nodes = made([&] {
            fx()->MakeBlockEffectForMagicHat(source, cell, "block_basic0006.png", 0.f, 0.5f,
                                             [&] {
                                                 ++first;
                                                 activeAtFirst = seen && seen->isActive();
                                             },
                                             [&] { ++second; });
        });
        const auto particles = ofKind<platform::ParticleNode>(nodes);
        ASSERT_EQ(particles.size(), 1u);
        seen = particles[0];
        EXPECT_EQ(seen->localZOrder(), 2000);
        EXPECT_FLOAT_EQ(seen->scale(), 0.8f);
        EXPECT_TRUE(near(seen->position(), fx()->toLocal(cell), 0.001f));
        EXPECT_FALSE(seen->isActive());
        EXPECT_EQ(sprites(nodes, "block_basic0006.png").size(), denied ? 0u : 1u);
        // Still there and stopped just before the block arrives, although its own life is shorter.
        step(framesFor(0.55f) - 1);
        EXPECT_EQ(first, 0);
        // Without the block's picture the particle has already left the layer before the first
        // call-back; with the picture it must still be waiting there.
        EXPECT_EQ(seen->parent() != nullptr, !denied);
        EXPECT_FALSE(seen->isActive());
        step(1);
        EXPECT_EQ(first, 1);
        EXPECT_FALSE(activeAtFirst);
        // Restarted after the call-back; without the block it stays stopped.
        EXPECT_EQ(seen->isActive(), !denied);
        step(framesFor(0.8f) - framesFor(0.55f));
        EXPECT_EQ(second, 1);
        step(60);
        EXPECT_EQ(seen->parent(), nullptr);  // removed itself when finished
        platform::assets::setDenyList({});
    }
    // The bird house has no particle.
    const auto nodes = made([&] {
        fx()->MakeBlockEffectForBirdHouse(source, cell, "object_mission_a.png", 0.f, 0.5f, nullptr, nullptr);
    });
    EXPECT_TRUE(ofKind<platform::ParticleNode>(nodes).empty());
}

// ---- the bird house's warp and the cabinet's loose picture ------------------------------------

TEST_F(FxObjectEffectsTest, TheBirdHousesWarpLeavesTheLayerUnchanged) {
    const std::size_t children = fx()->childCount();
    const std::size_t actions = fx()->runningActionCount();
    fx()->MakeBreakEffectWarppingForBirdHouse(platform::Vec2(300.f, 300.f), "block_special_doughnutoven_06.png", 1.f);
    EXPECT_EQ(fx()->childCount(), children);
    EXPECT_EQ(fx()->runningActionCount(), actions);
    step(30);
    EXPECT_EQ(fx()->childCount(), children);
}

TEST_F(FxObjectEffectsTest, TheCabinetPictureHopsToARandomSideFadesAndStays) {
    const platform::Vec2 point(500.f, 300.f);
    std::set<int> sides;
    // Tries up to eight seeds and stops once both sides have come up; the check after the loop
    // makes sure that neither side went untested.
    for (std::uint32_t seed = 1; seed <= 8 && sides.size() < 2; ++seed) {
        platform::random::seed(seed);
        // Makes the same draw the effect will make: an even number means right, an odd one left.
        // The generator is seeded again afterwards so that the effect sees the same number, which
        // holds only while the side is the first thing it draws.
        const float side = platform::random::randInt(0, 1) % 2 == 0 ? 1.f : -1.f;
        sides.insert(int(side));
        SCOPED_TRACE(side);
        platform::random::seed(seed);
        const auto nodes = made([&] { fx()->MajeBreakEffectWarppingForCabinet(point, "cabinet_cookie.png", 0.7f); });
        const auto pictures = sprites(nodes, "cabinet_cookie.png");
        ASSERT_EQ(pictures.size(), 1u);
        platform::SpriteNode* picture = pictures[0];
        EXPECT_EQ(picture->localZOrder(), 2100);
        EXPECT_FLOAT_EQ(picture->scale(), 0.7f);
        EXPECT_TRUE(picture->isVisible());
        // The point is used as a layer position as it is, unlike the throws, which convert their
        // points from world coordinates.
        EXPECT_TRUE(near(picture->position(), point, 0.001f));
        step(framesFor(0.55f));
        EXPECT_TRUE(near(picture->position(), point + platform::Vec2(side * 150.f, 30.f), 0.01f));
        EXPECT_NEAR(picture->rotation(), side * 130.f, 0.01f);
        EXPECT_EQ(picture->opacity(), 0);
        EXPECT_EQ(picture->parent(), fx());
        // The picture has faded out but stays a child of the layer, so the test has to remove it
        // itself.
        picture->removeFromParentAndCleanup(true);
    }
    EXPECT_EQ(sides.size(), 2u);
    // A missing frame shows nothing.
    platform::assets::setDenyList({"cabinet_cookie.png"});
    EXPECT_TRUE(made([&] { fx()->MajeBreakEffectWarppingForCabinet(point, "cabinet_cookie.png", 1.f); }).empty());
}

}  // namespace
