// The demo board's fragment bursts: one table of the eight members, checked twice. Once on the
// member's numbers (the ranges its pieces draw from, which no single run shows), and once on the
// board: the pieces it adds (pictures in order, local z 2100, their start at the point plus their
// offsets), which way they first move, when they start to fade and when they leave, the member's
// sound and its light circle. A second table picks the pictures by level, hit points or layer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/FragmentBursts.h"
#include "demo_board_fixture.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

using fragment_bursts::PieceSpec;
using platform::SpriteNode;
using platform::Vec2;

// The tests tell burst pieces from the board's other children by this local z alone, so a piece
// added at any other z would be missed, and an unrelated sprite at 2100 would be counted as a
// piece.
constexpr int kPieceZ = 2100;
constexpr const char* kLightCircle = "eff_light_circle0001.png";
// Whole numbers, like the offsets, so the sums are exact in float and positions can be compared
// with plain equality: 300 + 10 gives exactly 310.
const Vec2 kPoint{300.f, 400.f};

// Frames from a call made between frames to the frame in which a step due `seconds` after it runs:
// the first step of an action comes in the next frame, with elapsed time 0.
int framesTo(float seconds) { return int(seconds * 60.f + 0.5f) + 1; }

// Both ends are included: run("eff_map_top_web", 1, 5) gives eff_map_top_web0001.png to
// eff_map_top_web0005.png. The three zeros are fixed text, so the names are four digits wide only
// for numbers 0 to 9; the tables go no higher than 8.
std::vector<std::string> run(const std::string& stem, int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) names.push_back(stem + "000" + std::to_string(i) + ".png");
    return names;
}
// Takes the first list by value, so it can be extended and returned without touching the caller's.
// The order is kept, which matters because names are compared position by position.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The four diagonal starts that open each member's list of offsets. Their order counts, since
// index i pairs an offset with the picture, hop range, depth and drift of the same piece.
const std::vector<Vec2> kD = {{10.f, 10.f}, {-10.f, 10.f}, {10.f, -10.f}, {-10.f, -10.f}};
// Puts the extra pieces after the four diagonals: a tail of one offset gives five pieces, a tail
// of four gives eight.
std::vector<Vec2> offsets(std::vector<Vec2> tail) {
    std::vector<Vec2> all = kD;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
}

// One member as it should be: its call on the board and its numbers.
struct Member {
    // Also the trace label, so a failure inside the loops names the member it belongs to.
    const char* name;
    std::function<void(PuzzlePlaytuto&, const Vec2&)> burst;
    std::function<std::vector<PieceSpec>()> specs;
    // The length of this list is the expected piece count. The other per-piece lists are indexed
    // with the same i and no bounds check, so a new row must give all of them this length.
    std::vector<std::string> frames;
    std::vector<Vec2> offsets;
    // Also chooses the lifetime the board test expects: 1.2 seconds with a hop, 1.0 without.
    bool hops;
    // Filled in for pieces that do not hop too, because their drop is still measured from the
    // drawn hop.
    std::vector<std::pair<int, int>> hop;  // per piece
    std::vector<float> depth;              // K per piece
    // The sign gives the side and the size gives the limit: -600 allows a drift from -600 to 0,
    // and 300 allows one from 0 to 300.
    std::vector<int> drift;                // signed maximum per piece
    // May be longer than the piece lives. With 1.7 and a life of 1.2 seconds the piece leaves
    // while still opaque.
    float fadeDelay;
    std::pair<int, int> spin;
    bool lightCircle;
    const char* sound;
};

// Builds the table afresh for each caller. Members whose numbers depend on a level wrap the specs
// call in a lambda, and that argument has to match the one given to the board call in the same
// row, or the two tests would check different variants.
std::vector<Member> members() {
    using B = PuzzlePlaytuto;
    // With a depth of 900 this range leaves a drop between 700 and 800.
    const std::pair<int, int> high{100, 200};
    const std::pair<int, int> flipSpin{700, 1400};
    const std::pair<int, int> evenSpin{-400, 400};
    return {
        {"web lock", [](B& b, const Vec2& p) { b.CreateEffect_LockCrash(p); }, fragment_bursts::demo_board::webLock,
         run("eff_map_top_web", 1, 5), offsets({{0.f, 0.f}}), true, std::vector<std::pair<int, int>>(5, high),
         std::vector<float>(5, 900.f), {300, 600, -300, -600, -600}, 1.7f, flipSpin, false, "EFF_map_bl_remove"},
        {"ice", [](B& b, const Vec2& p) { b.CreateEffect_IceCrash(p, 1); },
         [] { return fragment_bursts::demo_board::ice(1); },
         {"eff_tile_ice_b0001.png", "eff_tile_ice_b0002.png", "eff_tile_ice_b0003.png", "eff_tile_ice_b0004.png",
          "eff_tile_ice_b0001.png", "eff_tile_ice_b0002.png"},
         offsets({{0.f, 0.f}, {0.f, 15.f}}), false, std::vector<std::pair<int, int>>(6, high),
         std::vector<float>(6, 900.f), {200, 400, -200, -400, -400, -400}, 0.7f, evenSpin, false,
         "EFF_map_bl_remove3"},
        {"hidden tile", [](B& b, const Vec2& p) { b.CreateEffect_IceCoverCrash(p, 1); },
         [] { return fragment_bursts::hiddenTile(1); }, run("eff_tile_hidden_b", 1, 4), kD, false,
         std::vector<std::pair<int, int>>(4, high), std::vector<float>(4, 900.f), {200, 400, -200, -400}, 0.7f,
         evenSpin, false, "EFF_map_bl_remove3"},
        {"bad infection", [](B& b, const Vec2& p) { b.CreateEffect_InfectIceCrash(p); }, fragment_bursts::badInfection,
         run("eff_map_bottom_infect_bad", 1, 4), kD, true, std::vector<std::pair<int, int>>(4, high),
         std::vector<float>(4, 900.f), {300, 600, -300, -600}, 1.7f, flipSpin, true, "EFF_map_bl_remove"},
        {"area infection", [](B& b, const Vec2& p) { b.CreateEffect_InfectStoneCrash(p); },
         fragment_bursts::areaInfection, run("eff_map_area_infect", 1, 4), kD, true,
         std::vector<std::pair<int, int>>(4, high), std::vector<float>(4, 900.f), {300, 600, -300, -600}, 1.7f,
         flipSpin, true, "EFF_map_bl_remove3"},
        {"stone", [](B& b, const Vec2& p) { b.CreateEffect_StoneCrash(p, 2); },
         [] { return fragment_bursts::demo_board::stone(2); }, run("eff_tile_stone_c", 1, 8),
         offsets({{0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}}), true,
         {{50, 100}, {50, 130}, {50, 100}, {50, 130}, {50, 100}, {50, 130}, {50, 100}, {50, 100}},
         {750.f, 700.f, 750.f, 700.f, 750.f, 700.f, 750.f, 700.f}, {300, 600, -300, -600, 300, 600, -300, -600}, 1.0f,
         evenSpin, false, "EFF_map_bl_remove3"},
        {"butterfly stone", [](B& b, const Vec2& p) { b.CreateEffect_ButterFlyCrash(p, 1); },
         fragment_bursts::demo_board::butterflyStone,
         {"eff_map_special_01.png", "eff_map_special_02.png", "eff_map_special_03.png", "eff_map_special_04.png",
          "eff_map_special_04.png", "eff_map_special_03.png", "eff_map_special_02.png", "eff_map_special_01.png"},
         offsets({{0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}}), true, std::vector<std::pair<int, int>>(8, high),
         std::vector<float>(8, 900.f), {300, 600, -300, -600, 300, 600, -300, -600}, 1.7f, flipSpin, false,
         "EFF_map_bl_remove3"},
        {"box layer", [](B& b, const Vec2& p) { b.CreateEffect_BoxCrash(p, 1); },
         [] { return fragment_bursts::boxLayer(1); }, run("eff_map_top_box_b", 1, 4), kD, true,
         std::vector<std::pair<int, int>>(4, high), std::vector<float>(4, 900.f), {300, 600, -300, -600}, 1.7f,
         flipSpin, false, "EFF_map_bl_remove2"},
    };
}

class DemoBoardBreakBurstsTest : public velmora::test::DemoBoardFixture {
protected:
    // A failed boot returns here with m_board still null; GoogleTest then skips the test body, so
    // nothing dereferences it.
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        step(1);
        m_board = makeDemoBoard();
        step(1);
    }

    // Scans the board anew at each call, so the result shows what is there now. It keeps the order
    // of the children, and the tests rely on that order to match pieces with table rows. The cast
    // gives null for children that are not sprites, and these are passed over.
    std::vector<SpriteNode*> pieces() const {
        std::vector<SpriteNode*> out;
        for (platform::Node* child : m_board->children()) {
            auto* s = dynamic_cast<SpriteNode*>(child);
            if (s && child->localZOrder() == kPieceZ) out.push_back(s);
        }
        return out;
    }

    PuzzlePlaytuto* m_board = nullptr;
};

TEST_F(DemoBoardBreakBurstsTest, EachMemberDrawsFromItsOwnRanges) {
    for (const Member& m : members()) {
        SCOPED_TRACE(m.name);
        const std::vector<PieceSpec> specs = m.specs();
        // Has to stop the test, not just report, because the loop below uses the index of specs to
        // read the table's lists.
        ASSERT_EQ(specs.size(), m.frames.size());
        for (std::size_t i = 0; i < specs.size(); ++i) {
            SCOPED_TRACE(i);
            const PieceSpec& s = specs[i];
            EXPECT_EQ(s.frame, m.frames[i]);
            EXPECT_EQ(s.offset.x, m.offsets[i].x);
            EXPECT_EQ(s.offset.y, m.offsets[i].y);
            EXPECT_EQ(s.hops, m.hops);
            EXPECT_EQ(s.hop.lo, m.hop[i].first);
            EXPECT_EQ(s.hop.hi, m.hop[i].second);
            EXPECT_EQ(s.fallDepth, m.depth[i]);
            EXPECT_TRUE(s.dropLessHop) << "the demo board drops by K - h";
            // Folds sign and size into the table's one signed number: sign -1 with maximum 600
            // gives -600.
            EXPECT_EQ(s.driftSign * s.driftMax, m.drift[i]);
            EXPECT_EQ(s.fadeDelay, m.fadeDelay);
            EXPECT_EQ(s.spin.lo, m.spin.first);
            EXPECT_EQ(s.spin.hi, m.spin.second);
        }
        // The draws land in those ranges, the drop measured from the drawn hop.
        for (int round = 0; round < 20; ++round) {
            for (std::size_t i = 0; i < specs.size(); ++i) {
                const fragment_bursts::Piece p = fragment_bursts::drawPiece(specs[i]);
                EXPECT_GE(p.hop, float(m.hop[i].first));
                EXPECT_LE(p.hop, float(m.hop[i].second));
                // Checked for each member, hopping or not: a stone piece with depth 750 that draws
                // a hop of 80 must drop 670.
                EXPECT_EQ(p.drop, m.depth[i] - p.hop);
                EXPECT_LE(std::abs(p.drift), std::abs(float(m.drift[i])));
                // Zero is let through first, as it lies on neither side; any other drift must have
                // the sign given in the table.
                EXPECT_TRUE(p.drift == 0.f || (p.drift > 0.f) == (m.drift[i] > 0));
                EXPECT_GE(p.spin, float(m.spin.first));
                EXPECT_LE(p.spin, float(m.spin.second));
            }
        }
    }
}

TEST_F(DemoBoardBreakBurstsTest, EachMemberThrowsItsPiecesWhichHopOrDropFadeAndLeaveOnTime) {
    for (const Member& m : members()) {
        SCOPED_TRACE(m.name);
        step(12);  // past the sound guard of the previous member
        ASSERT_TRUE(pieces().empty());
        ASSERT_EQ(lightCircles(m_board), 0);
        // Taken before the burst, so that the count of sound plays below covers this member's call
        // and not an earlier one's.
        const std::uint64_t from = runtime().frameIndex();
        m.burst(*m_board, kPoint);

        // Collected before any frame runs, so the pieces are still at their starting points. These
        // are plain pointers: once the pieces have left the board, only the size of this list may
        // be used.
        const std::vector<SpriteNode*> thrown = pieces();
        ASSERT_EQ(thrown.size(), m.frames.size());
        for (std::size_t i = 0; i < thrown.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(thrown[i]->frameName(), m.frames[i]);
            EXPECT_EQ(thrown[i]->position().x, kPoint.x + m.offsets[i].x);
            EXPECT_EQ(thrown[i]->position().y, kPoint.y + m.offsets[i].y);
        }
        EXPECT_EQ(lightCircles(m_board), m.lightCircle ? 1 : 0);
        int stepped = 0;
        // Times count from the burst, not from the last stop, so only the missing frames are run.
        // After stepTo(0) has run 1 frame, stepTo(0.15) runs 9 more to reach frame 10. Calls must
        // go forward in time, or the step count turns negative.
        auto stepTo = [&](float seconds) {
            step(framesTo(seconds) - stepped);
            stepped = framesTo(seconds);
        };
        stepTo(0.f);
        EXPECT_EQ(playsSince(m.sound, from), 1);

        // A hopping piece is above its start while it hops; any other is already falling.
        stepTo(0.15f);
        for (std::size_t i = 0; i < thrown.size(); ++i) {
            const float startY = kPoint.y + m.offsets[i].y;
            if (m.hops) {
                EXPECT_GT(thrown[i]->position().y, startY) << i;
            } else {
                EXPECT_LT(thrown[i]->position().y, startY) << i;
            }
        }
        // Opaque until the fade delay, fading after it while the piece is still there.
        const float life = m.hops ? 1.2f : 1.0f;
        // The smaller of the two times keeps the look inside the piece's life: a delay of 1.7 with
        // a life of 1.2 is checked at 1.15 seconds, a delay of 0.7 at 0.65.
        stepTo(std::min(m.fadeDelay, life) - 0.05f);
        for (SpriteNode* p : thrown) EXPECT_EQ(p->opacity(), 255);
        // Skipped when the delay outlasts the piece, since there would be no sprite left to read
        // an opacity from.
        if (m.fadeDelay < life) {
            stepTo(m.fadeDelay + 0.05f);
            for (SpriteNode* p : thrown) EXPECT_LT(p->opacity(), 255);
        }
        // Still there just before the fall ends, gone just after.
        stepTo(life - 0.03f);
        EXPECT_EQ(pieces().size(), thrown.size());
        stepTo(life + 0.03f);
        EXPECT_TRUE(pieces().empty());
        stepTo(life + 0.7f);
        EXPECT_EQ(lightCircles(m_board), 0) << "the light circle removes itself";
    }
}

TEST_F(DemoBoardBreakBurstsTest, PicturesFollowTheLevelHitPointsOrLayerLeft) {
    struct Case {
        const char* what;
        // The level, hit points or layer is bound inside the closure, so the loop can treat all
        // cases alike.
        std::function<void(PuzzlePlaytuto&)> burst;
        std::vector<std::string> frames;
    };
    const Vec2 p = kPoint;
    // Includes values past the usual steps: ice 5 gives the same pictures as ice 2, box 7 the same
    // as box 2, and stone -1 throws nothing, so its expected list is empty.
    const std::vector<Case> cases = {
        {"ice 0", [p](PuzzlePlaytuto& b) { b.CreateEffect_IceCrash(p, 0); },
         join(run("eff_tile_ice_a", 1, 4), run("eff_tile_ice_a", 1, 2))},
        {"ice 2", [p](PuzzlePlaytuto& b) { b.CreateEffect_IceCrash(p, 2); },
         join(run("eff_tile_ice_c", 1, 4), run("eff_tile_ice_c", 1, 2))},
        {"ice 5", [p](PuzzlePlaytuto& b) { b.CreateEffect_IceCrash(p, 5); },
         join(run("eff_tile_ice_c", 1, 4), run("eff_tile_ice_c", 1, 2))},
        {"hidden 0", [p](PuzzlePlaytuto& b) { b.CreateEffect_IceCoverCrash(p, 0); }, run("eff_tile_hidden_a", 1, 4)},
        {"hidden 2", [p](PuzzlePlaytuto& b) { b.CreateEffect_IceCoverCrash(p, 2); }, run("eff_tile_hidden_a", 1, 4)},
        {"stone 0", [p](PuzzlePlaytuto& b) { b.CreateEffect_StoneCrash(p, 0); }, run("eff_tile_stone_a", 1, 8)},
        {"stone 1", [p](PuzzlePlaytuto& b) { b.CreateEffect_StoneCrash(p, 1); },
         join(run("eff_tile_stone_b", 1, 2), run("eff_tile_stone_a", 3, 8))},
        {"stone 3", [p](PuzzlePlaytuto& b) { b.CreateEffect_StoneCrash(p, 3); },
         join(run("eff_tile_stone_d", 1, 4), run("eff_tile_stone_c", 1, 4))},
        {"stone 4", [p](PuzzlePlaytuto& b) { b.CreateEffect_StoneCrash(p, 4); },
         join(run("eff_tile_stone_d", 1, 4), run("eff_tile_stone_c", 1, 4))},
        {"stone -1", [p](PuzzlePlaytuto& b) { b.CreateEffect_StoneCrash(p, -1); }, {}},
        {"box 3", [p](PuzzlePlaytuto& b) { b.CreateEffect_BoxCrash(p, 3); }, run("eff_map_top_box_c", 1, 4)},
        {"box 2", [p](PuzzlePlaytuto& b) { b.CreateEffect_BoxCrash(p, 2); },
         {"eff_map_top_box_d0001.png", "eff_map_top_box_d0002.png", "eff_map_top_box_d0003.png",
          "eff_map_top_box_d0002.png"}},
        {"box 0", [p](PuzzlePlaytuto& b) { b.CreateEffect_BoxCrash(p, 0); }, run("eff_map_top_box_a", 1, 4)},
        {"box 7", [p](PuzzlePlaytuto& b) { b.CreateEffect_BoxCrash(p, 7); },
         {"eff_map_top_box_d0001.png", "eff_map_top_box_d0002.png", "eff_map_top_box_d0003.png",
          "eff_map_top_box_d0002.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.burst(*m_board);
        std::vector<std::string> names;
        for (SpriteNode* s : pieces()) names.push_back(s->frameName());
        EXPECT_EQ(names, c.frames);
        // No frames run between cases, so the pieces would otherwise stay and be counted with the
        // next burst. The loop walks the separate list that pieces() returns, so removing children
        // does not disturb it.
        for (SpriteNode* s : pieces()) s->removeFromParent();
    }
}

}  // namespace
