// The obstacle break effects on a still board: the sprites each makes, where and in which order
// they go, that they leave on their own within 2 s, and that the board itself is left as it was;
// and the tunable fragment throw of the effect layer they use.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "fx/FxManager.h"
#include "platform/render.h"
#include "platform/sprite.h"

namespace {

using velmora::test::StillBoardTest;

// Everything of the board that an effect must not touch.
std::vector<int> boardState(PuzzlePlay* b) {
    // The order of the values is fixed, so two snapshots compare index by index: 12 values for
    // each of 81 cells, then 13 totals, then 80 block counts, 1065 in all. A differing index below
    // 972 leads back to its cell: 400 is 33 * 12 + 4, so cell 33, row 3 column 6, value 4,
    // SkipCrash.
    std::vector<int> s;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const BlockType& cell = b->Blocks[r][c];
            s.insert(s.end(), {int(cell.Type), cell.TopType, int(cell.Special), cell.Hp, int(cell.SkipCrash),
                               int(b->IceObjects[r][c].Kind), b->IceObjects[r][c].Level,
                               int(b->BlockMoveLock[r][c]), int(b->UseBlock[r][c]), int(b->CellFlagA[r][c]),
                               int(b->StoneCrashHistory[r][c]), int(b->TurnHit[r][c])});
        }
    }
    s.insert(s.end(), {b->getScore(), b->ScorePerBlock, b->getDeleteBlockCount(), b->getUserMoveCount(),
                       b->getBreakIceObject(), b->getBreakIceInfectionObject(), b->getBreakStoneInfectionObject(),
                       b->getBreakButterFly(), b->getBreakButterFly_After(), b->getInfectionFillMap(),
                       int(b->StoneInfectionRemoved), int(b->IceInfectionRemoved), int(b->getMoving())});
    for (int kind = 1; kind <= 40; ++kind) {
        s.push_back(b->getBreakBlockCount(kind));
        s.push_back(b->getBreakBlockCount_After(kind));
    }
    return s;
}

// A sprite an effect made: the node it went to, its z, frame and blend.
struct Made {
    // Serves as an identity once the board has been stepped: the sprite may have left by then, so
    // later checks look the pointer up among the present children and don't follow it unless the
    // piece is known to be alive. The frame and blend are copied here so that they can still be
    // read and printed afterwards.
    platform::Node* node;
    platform::Node* parent;
    int z;
    std::string frame;
    platform::BlendFunc blend;
};

// Finds what an effect made by comparing the children of three holder nodes before and after the
// call. Only direct children count, so a sprite placed deeper in the tree would not be listed.
class BoardBreakEffectTest : public StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so without this
        // check the lines below would go on with a board that was not set up.
        if (HasFatalFailure()) return;
        fillQuiet();
        FxManager* fx = FxManager::PeekInstance();
        ASSERT_NE(fx, nullptr);
        ASSERT_NE(board()->getBatchNode(), nullptr);
        fx->stopActions();
        step(2);
    }

    static std::vector<platform::Node*> holders() {
        // This order is also the order of the lists from madeBy: batch node first, then effect
        // layer, then board. The pointers are fetched anew on each call, so none is kept from one
        // test to the next.
        return {board()->getBatchNode(), FxManager::PeekInstance(), board()};
    }
    // The children of the batch node, the effect layer and the board right now.
    static std::set<platform::Node*> present() {
        std::set<platform::Node*> out;
        for (platform::Node* h : holders()) out.insert(h->children().begin(), h->children().end());
        return out;
    }
    // Runs the effect and lists the sprites it added.
    static std::vector<Made> madeBy(const std::function<void()>& effect) {
        // No frame is stepped between the effect and the listing, so positions, scale and
        // visibility are seen as the effect first set them. Sprites left from an earlier effect
        // are in this set and are skipped.
        const std::set<platform::Node*> before = present();
        effect();
        std::vector<Made> made;
        for (platform::Node* h : holders()) {
            for (platform::Node* n : h->children()) {
                if (before.count(n)) continue;
                // A new child that is not a sprite is still recorded, with an empty frame name, so
                // the size checks in the tests notice it as well.
                auto* sprite = dynamic_cast<platform::SpriteNode*>(n);
                made.push_back({n, h, n->localZOrder(), sprite ? sprite->frameName() : std::string(),
                                sprite ? sprite->blend() : platform::BlendFunc()});
            }
        }
        return made;
    }
    static int stillThere(const std::vector<Made>& made, int z) {
        const std::set<platform::Node*> now = present();
        int n = 0;
        // Uses the z stored when the sprite was made and only looks the pointer up, so it works
        // for nodes that are already gone.
        for (const Made& m : made) n += (m.z == z && now.count(m.node)) ? 1 : 0;
        return n;
    }
    static int withZ(const std::vector<Made>& made, int z) {
        return int(std::count_if(made.begin(), made.end(), [z](const Made& m) { return m.z == z; }));
    }
    static std::vector<std::string> framesAtZ(const std::vector<Made>& made, int z) {
        std::vector<std::string> out;
        for (const Made& m : made) {
            if (m.z == z) out.push_back(m.frame);
        }
        return out;
    }
    static std::vector<std::string> names(const std::string& stem, int from, int to) {
        std::vector<std::string> out;
        // The three zeros are fixed text, so the names have four digits only for i from 1 to 9:
        // stem "eff_tile_stone_a" with 1 to 2 gives eff_tile_stone_a0001.png and
        // eff_tile_stone_a0002.png.
        for (int i = from; i <= to; ++i) out.push_back(stem + "000" + std::to_string(i) + ".png");
        return out;
    }
    static std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
        // The first list is a copy, so the caller's stays as it was and the same list can be
        // joined to itself, as the ice test does for its three waves.
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

// One row for each effect. The sound and the fragment time also choose which checks run: an empty
// sound skips the play count, and a time of 0 checks only the two second limit, not the moment the
// pieces leave.
struct EffectCase {
    const char* name;
    std::function<void(PuzzlePlay*, const platform::Vec2&)> run;
    bool onEffectLayer;       // pieces on the effect layer (else fragments in the batch node)
    int pieces;               // sprites at z 2100
    bool flash;               // an additive light circle in the batch node at z 0
    const char* sound;        // the board sound it plays, or ""
    float fragmentSeconds;    // when its fragments leave (0: drawn per piece)
};

const std::vector<EffectCase>& effectCases() {
    static const std::vector<EffectCase> cases = {
        {"ice", [](PuzzlePlay* b, const platform::Vec2& p) { b->CreateEffect_IceCrash(p, 1, ICE_ICE); }, true, 12,
         false, "", 0.f},
        {"weeds", [](PuzzlePlay* b, const platform::Vec2& p) { b->CreateEffect_IceCrash(p, 0, ICE_WEEDS); }, true, 9,
         false, "", 0.f},
        {"hidden tile", [](PuzzlePlay* b, const platform::Vec2& p) { b->CreateEffect_IceCoverCrash(p, 1); }, false, 4,
         false, "", 1.0f},
        {"bad infection", [](PuzzlePlay* b, const platform::Vec2& p) { b->CreateEffect_InfectIceCrash(p); }, false, 4,
         true, "Slime_Remove", 1.2f},
        {"area infection", [](PuzzlePlay* b, const platform::Vec2& p) { b->CreateEffect_InfectStoneCrash(p); }, false,
         4, true, "Stone_Remove", 1.2f},
        {"stone", [](PuzzlePlay* b, const platform::Vec2& p) { b->CreateEffect_StoneCrash(p, 2); }, false, 8, false,
         "Object_Remove", 1.2f},
        {"special stone", [](PuzzlePlay* b, const platform::Vec2& p) { b->CreateEffect_ButterFlyCrash(p, 1); }, false,
         8, false, "", 1.2f},
    };
    return cases;
}

TEST_F(BoardBreakEffectTest, EachEffectLeavesTheBoardAsItWasAndItsSpritesWithinTwoSeconds) {
    PuzzlePlay* b = board();
    const platform::Vec2 point = b->BlockPos[3][5];
    for (const EffectCase& c : effectCases()) {
        SCOPED_TRACE(c.name);
        // Taken again for each case because all cases run one after another on the same board.
        const std::vector<int> state = boardState(b);
        const int soundsBefore = c.sound[0] ? plays(c.sound) : 0;
        const std::vector<Made> made = madeBy([&] { c.run(b, point); });
        // Compared right after the call and once more when the sprites have gone, so a change made
        // later by a running action is caught too.
        EXPECT_EQ(boardState(b), state);

        EXPECT_EQ(withZ(made, FxManager::kBreakPieceZ), c.pieces);
        // Together with the count above, this rules out extra sprites at any z in any of the three
        // holders.
        EXPECT_EQ(int(made.size()), c.pieces + (c.flash ? 1 : 0));
        if (!c.onEffectLayer) {
            // A ceiling for effects that draw into the batch node; a new row in the table has to
            // keep to it, flash included.
            EXPECT_LE(made.size(), 9u);
        }
        for (const Made& m : made) {
            if (m.z == FxManager::kBreakPieceZ) {
                EXPECT_EQ(m.parent, c.onEffectLayer ? static_cast<platform::Node*>(FxManager::PeekInstance())
                                                    : b->getBatchNode());
                // The point is in board coordinates, which fit pieces in the batch node. Pieces on
                // the effect layer are placed in world space, and IceAndWeedsPiecesByKindAndLevel
                // checks those after converting the point.
                if (!c.onEffectLayer) {
                    EXPECT_LE(std::abs(m.node->position().x - point.x), 10.f);
                    EXPECT_LE(std::abs(m.node->position().y - point.y), 10.f);
                }
            } else {
                ASSERT_TRUE(c.flash) << "unexpected sprite at z " << m.z;
                EXPECT_EQ(m.z, 0);
                EXPECT_EQ(m.parent, b->getBatchNode());
                EXPECT_EQ(m.frame, "eff_light_circle0001.png");
                EXPECT_EQ(m.blend.src, platform::blend::kSrcColor);
                // A destination factor of one keeps what is already drawn and adds the light on
                // top, so the circle can brighten the picture but not darken it.
                EXPECT_EQ(m.blend.dst, platform::blend::kOne);
                EXPECT_EQ(m.node->position().x, point.x);
                EXPECT_EQ(m.node->position().y, point.y);
            }
        }
        if (c.sound[0]) {
            EXPECT_EQ(plays(c.sound), soundsBefore + 1);
        }

        if (c.fragmentSeconds > 0.f) {
            // The fragments stay until their fall ends, then leave together.
            step(int(c.fragmentSeconds * 60.f) - 2);
            // Time is counted at 60 steps a second. For 1.2 s the pieces must all be there after
            // 70 steps and all gone after 74, two steps either side of 72. The last step call then
            // adds 46, which makes 120 steps, or 2 s, as in the other branch.
            EXPECT_EQ(stillThere(made, FxManager::kBreakPieceZ), c.pieces);
            step(4);
            EXPECT_EQ(stillThere(made, FxManager::kBreakPieceZ), 0);
            step(120 - int(c.fragmentSeconds * 60.f) - 2);
        } else {
            step(120);
        }
        const std::set<platform::Node*> now = present();
        for (const Made& m : made) EXPECT_EQ(now.count(m.node), 0u) << "z " << m.z << " " << m.frame;
        EXPECT_EQ(boardState(b), state);
        step(10);  // past the sound's replay interval before the next case
    }
}

TEST_F(BoardBreakEffectTest, TheFlashPlaysItsTwelveFramesAndLeaves) {
    const std::vector<Made> made = madeBy([] { board()->CreateEffect_InfectIceCrash(board()->BlockPos[4][4]); });
    // Fatal, because the checks below follow this one sprite and would mean nothing without it.
    // The four fragments of the same effect are at another z and don't count here.
    ASSERT_EQ(withZ(made, 0), 1);
    // Twelve frames of 0.05 s.
    step(int(0.6f * 60) - 2);
    // 0.6 s is 36 steps, so the circle is looked for after 34 and must be missing after 38.
    EXPECT_EQ(stillThere(made, 0), 1);
    step(4);
    EXPECT_EQ(stillThere(made, 0), 0);
}

TEST_F(BoardBreakEffectTest, FragmentsTakeTheFramesOfTheObjectsLook) {
    PuzzlePlay* b = board();
    const platform::Vec2 p = b->BlockPos[4][4];
    const std::vector<std::string> stoneA = names("eff_tile_stone_a", 1, 8);
    const std::vector<std::string> stoneC = names("eff_tile_stone_c", 1, 8);
    const std::vector<std::string> special = {"eff_map_special_01.png", "eff_map_special_02.png",
                                              "eff_map_special_03.png", "eff_map_special_04.png",
                                              "eff_map_special_04.png", "eff_map_special_03.png",
                                              "eff_map_special_02.png", "eff_map_special_01.png"};
    struct Row {
        const char* name;
        std::function<void()> run;
        std::vector<std::string> frames;
    };
    // The rows also fix what happens outside the known looks: stone 7 is drawn like stone 3, stone
    // -1 draws nothing, and hidden 2 is drawn like hidden 0. The lambdas hold references to locals
    // of this test, so they must not outlive it.
    const std::vector<Row> rows = {
        {"stone 0", [&] { b->CreateEffect_StoneCrash(p, 0); }, stoneA},
        {"stone 1", [&] { b->CreateEffect_StoneCrash(p, 1); },
         join(names("eff_tile_stone_b", 1, 2), names("eff_tile_stone_a", 3, 8))},
        {"stone 2", [&] { b->CreateEffect_StoneCrash(p, 2); }, stoneC},
        {"stone 3", [&] { b->CreateEffect_StoneCrash(p, 3); },
         join(names("eff_tile_stone_d", 1, 4), names("eff_tile_stone_c", 1, 4))},
        {"stone 7", [&] { b->CreateEffect_StoneCrash(p, 7); },
         join(names("eff_tile_stone_d", 1, 4), names("eff_tile_stone_c", 1, 4))},
        {"stone -1", [&] { b->CreateEffect_StoneCrash(p, -1); }, {}},
        {"hidden 0", [&] { b->CreateEffect_IceCoverCrash(p, 0); }, names("eff_tile_hidden_a", 1, 4)},
        {"hidden 1", [&] { b->CreateEffect_IceCoverCrash(p, 1); }, names("eff_tile_hidden_b", 1, 4)},
        {"hidden 2", [&] { b->CreateEffect_IceCoverCrash(p, 2); }, names("eff_tile_hidden_a", 1, 4)},
        {"bad infection", [&] { b->CreateEffect_InfectIceCrash(p); }, names("eff_map_bottom_infect_bad", 1, 4)},
        {"area infection", [&] { b->CreateEffect_InfectStoneCrash(p); }, names("eff_map_area_infect", 1, 4)},
        {"special stone 0", [&] { b->CreateEffect_ButterFlyCrash(p, 0); }, special},
        {"special stone 2", [&] { b->CreateEffect_ButterFlyCrash(p, 2); }, special},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The order of the frames counts as well as the set. Nothing is stepped between rows, so
        // pieces of earlier rows are still on the board, and madeBy leaves them out.
        EXPECT_EQ(framesAtZ(madeBy(row.run), FxManager::kBreakPieceZ), row.frames);
    }
}

TEST_F(BoardBreakEffectTest, IceAndWeedsPiecesByKindAndLevel) {
    PuzzlePlay* b = board();
    const platform::Vec2 p = b->BlockPos[2][6];
    struct Row {
        int level;
        ENUM_OBJECT_ICE kind;
        std::vector<std::string> frames;  // one wave; three are thrown
    };
    const std::vector<Row> rows = {
        {0, ICE_ICE, names("eff_tile_ice_a", 1, 4)},
        {1, ICE_ICE, names("eff_tile_ice_b", 1, 4)},
        {2, ICE_ICE, names("eff_tile_ice_c", 1, 4)},
        {0, ICE_WEEDS, {"eff_weeds_01_01.png", "eff_weeds_01_02.png", "eff_weeds_01_03.png"}},
        {1, ICE_WEEDS, {"eff_weeds_02_01.png", "eff_weeds_02_02.png", "eff_weeds_02_03.png"}},
        {2, ICE_WEEDS, {"eff_weeds_03_01.png", "eff_weeds_03_02.png", "eff_weeds_03_03.png"}},
        // Any other pair draws nothing.
        {3, ICE_ICE, {}},
        {-1, ICE_WEEDS, {}},
        {0, ICE_BAD_INFECTION, {}},
        {1, ICE_HIDDEN_TILE, {}},
        {0, ICE_NONE, {}},
    };
    // Converted once, since the ice and weeds pieces lie on the effect layer and are compared in
    // world space.
    const platform::Vec2 world = b->toWorld(p);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(int(row.kind)) + " at level " + std::to_string(row.level));
        const std::vector<Made> made = madeBy([&] { b->CreateEffect_IceCrash(p, row.level, row.kind); });
        // The waves follow one another whole, so four frames give 12 sprites and three give 9, the
        // counts in the table of effect cases. An empty row stays empty, and its loops below check
        // nothing.
        const std::vector<std::string> expected = join(join(row.frames, row.frames), row.frames);
        EXPECT_EQ(framesAtZ(made, FxManager::kBreakPieceZ), expected);
        EXPECT_EQ(made.size(), expected.size());
        for (const Made& m : made) {
            EXPECT_FALSE(m.node->isVisible());
            EXPECT_FLOAT_EQ(m.node->scale(), 0.5f);
            // Offsets of 0 to 10 on each axis around the point in world space.
            EXPECT_LE(std::abs(m.node->position().x - world.x), 10.f);
            EXPECT_LE(std::abs(m.node->position().y - world.y), 10.f);
        }
        step(1);
        // One step is enough for all three waves, so there is no pause between them.
        for (const Made& m : made) EXPECT_TRUE(m.node->isVisible());
    }
    step(120);
    // Searches the whole layer instead of one list, as pieces from every row above may have been
    // alive until these 120 steps ran.
    for (platform::Node* n : FxManager::PeekInstance()->children()) EXPECT_NE(n->localZOrder(), FxManager::kBreakPieceZ);
}

// The tunable fragment throw of the effect layer, called directly.
class BoardBreakEffectThrowTest : public BoardBreakEffectTest {
protected:
    // A throw of `pieces` frames "throw_%02d.png" with tuning that keeps the numbers readable:
    // drift distance 10 to 20 (before doubling), rises 5 to 15, fall 0.5 s, no offset.
    static void throwPieces(int pieces, int waves, float delay, FxManager::Callback done,
                            const std::string& format = "throw_%02d.png") {
        // With these timings a piece is gone 0.6 s after the delay, and the tests below count
        // their steps from that. The callback may be null.
        FxManager::PeekInstance()->MakeBreakEffectBigNew(
            platform::Vec2(400.f, 300.f), format, pieces, waves, delay, 0.75f, std::move(done), 1.f, 1.f, 1.f, 1.f,
            1.f, 1.f, 0.1f, 0.1f, 0.1f, 0.1f, 0.5f, 0.5f, 1.f, 1.f, 1.f, 1.f, 10.f, 10.f, 0.f, 0.f);
    }
};

TEST_F(BoardBreakEffectThrowTest, PiecesShowAfterTheDelayAndLeaveWhenTheirFallEnds) {
    int done = 0;
    const std::vector<Made> made = madeBy([&] { throwPieces(4, 2, 0.5f, [&done] { ++done; }); });
    ASSERT_EQ(withZ(made, FxManager::kBreakPieceZ), 8);
    EXPECT_EQ(framesAtZ(made, FxManager::kBreakPieceZ),
              (std::vector<std::string>{"throw_01.png", "throw_02.png", "throw_03.png", "throw_04.png",
                                        "throw_01.png", "throw_02.png", "throw_03.png", "throw_04.png"}));
    for (const Made& m : made) {
        EXPECT_EQ(m.parent, FxManager::PeekInstance());
        EXPECT_FLOAT_EQ(m.node->scale(), 0.75f);
    }
    // The delay is 30 steps: after 29 the pieces are hidden and the callback has not run, after 31
    // both have changed. The callback therefore marks the moment the pieces show, not the end of
    // their fall.
    step(int(0.5f * 60) - 1);
    EXPECT_EQ(done, 0);
    for (const Made& m : made) EXPECT_FALSE(m.node->isVisible());
    step(2);
    EXPECT_EQ(done, 1);
    for (const Made& m : made) EXPECT_TRUE(m.node->isVisible());
    // Rise 0.1 s and fall 0.5 s after the delay.
    step(int(0.6f * 60) - 3);
    // Delay, rise and fall end at step 66; this is step 64, and the next check is at step 68.
    EXPECT_EQ(stillThere(made, FxManager::kBreakPieceZ), 8);
    step(4);
    EXPECT_EQ(stillThere(made, FxManager::kBreakPieceZ), 0);
    // One call for the whole throw, not one for each of its two waves or eight pieces.
    EXPECT_EQ(done, 1);
}

TEST_F(BoardBreakEffectThrowTest, TheFourthPieceOfEachFourDriftsRight) {
    // Over several throws the fourth always ends to the right of where it began; the others go
    // either way.
    int leftOfOthers = 0;
    for (int attempt = 0; attempt < 6; ++attempt) {
        const std::vector<Made> made = madeBy([] { throwPieces(4, 1, 0.f, nullptr); });
        ASSERT_EQ(made.size(), 4u);
        std::vector<float> startX;
        for (const Made& m : made) startX.push_back(m.node->position().x);
        // Must stay below the 36 steps a piece lives, because the loop below reads positions
        // through the node pointers. The 20 steps at the end of the attempt bring it to 45, so the
        // pieces are gone before the next throw.
        step(25);
        for (std::size_t k = 0; k < made.size(); ++k) {
            const float moved = made[k].node->position().x - startX[k];
            if (k == 3) {
                EXPECT_GT(moved, 0.f);
            } else if (moved < 0.f) {
                ++leftOfOthers;
            }
        }
        step(20);
    }
    // Six throws with three free pieces give 18 chances. If left and right are equally likely, all
    // 18 going right happens once in 262144 runs.
    EXPECT_GT(leftOfOthers, 0);
}

TEST_F(BoardBreakEffectThrowTest, BadInputThrowsNothingAndStillCallsBack) {
    struct Row {
        const char* name;
        int pieces, waves;
        std::string format;
    };
    // A usable format has exactly one integer field, and both counts must be above zero.
    const std::vector<Row> rows = {
        {"no waves", 4, 0, "throw_%02d.png"},
        {"no pieces", 0, 2, "throw_%02d.png"},
        {"negative counts", -3, -1, "throw_%02d.png"},
        {"no field", 4, 1, "throw.png"},
        {"a text field", 4, 1, "throw_%s.png"},
        {"two fields", 4, 1, "throw_%d_%d.png"},
        {"empty format", 4, 1, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int done = 0;
        const std::vector<Made> made =
            madeBy([&] { throwPieces(row.pieces, row.waves, 0.f, [&done] { ++done; }, row.format); });
        EXPECT_TRUE(made.empty());
        // The callback is given two steps to arrive, so it need not run inside the call. Expecting
        // exactly 1 also excludes a second call.
        step(2);
        EXPECT_EQ(done, 1);
    }
    // "%%" is a plain percent sign, not a field.
    const std::vector<Made> made = madeBy([] { throwPieces(2, 1, 0.f, nullptr, "throw_%%_%02d.png"); });
    EXPECT_EQ(framesAtZ(made, FxManager::kBreakPieceZ),
              (std::vector<std::string>{"throw_%_01.png", "throw_%_02.png"}));
}

TEST_F(BoardBreakEffectThrowTest, OutsideTheRunningSceneNothingIsThrownAndTheCallBackRunsAtOnce) {
    FxManager* fx = FxManager::PeekInstance();
    // Removing the layer drops its parent's reference; this one keeps it alive until addChild has
    // taken a new one, so release must come last.
    fx->retain();
    // The parent and z are read before the removal, as they are needed to put the layer back in
    // its old place for what runs next.
    platform::Node* parent = fx->parent();
    const int z = fx->localZOrder();
    fx->removeFromParentAndCleanup(false);
    const std::size_t before = fx->childCount();
    bool done = false;
    throwPieces(4, 3, 0.2f, [&done] { done = true; });
    // Checked without a step, so the 0.2 s delay is not waited for. These checks are not fatal on
    // purpose of the lines below: an ASSERT would return with the layer still detached and the
    // extra reference held.
    EXPECT_TRUE(done);
    EXPECT_EQ(fx->childCount(), before);
    parent->addChild(fx, z);
    fx->release();
}

}  // namespace
