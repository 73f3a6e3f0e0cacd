// The board's break effects on the effect layer: the fragment throws (pieces, offsets, falls,
// removal, waves, call-backs, missing frames and refused formats), the differences of the heavy
// throw, the tunable throw's fourth piece, the big-block changer's throws by kind and stage, the
// spinning flash, the glow over a HUD button, the arrival of a collected picture and the node
// remover.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "effect_layer_fixture.h"
#include "common/SoundManager.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/assets.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

using velmora::test::EffectLayerTest;

const platform::Vec2 kPoint(400.f, 300.f);
constexpr float kFrame = 1.f / 60.f;
constexpr const char* kPieces = "piece_%02d.png";

// The start offsets of a plain or heavy throw's pieces by k mod 4.
const platform::Vec2 kOffsets[4] = {{10.f, 10.f}, {-10.f, 10.f}, {10.f, -10.f}, {-10.f, -10.f}};

class FxBreakEffectsTest : public EffectLayerTest {
protected:
    void SetUp() override {
        EffectLayerTest::SetUp();
        if (HasFatalFailure()) return;
        fx()->stopActions();
        step(2);
    }
    // The sprites `effect` adds to `parent` (or to the effect layer), in the order they were added.
    std::vector<platform::SpriteNode*> madeOn(platform::Node* parent, const std::function<void()>& effect) {
        return EffectLayerTest::madeOn<platform::SpriteNode>(parent, effect);
    }
    std::vector<platform::SpriteNode*> made(const std::function<void()>& effect) { return madeOn(fx(), effect); }

    static std::vector<std::string> frames(const std::vector<platform::SpriteNode*>& sprites) {
        std::vector<std::string> out;
        for (const platform::SpriteNode* s : sprites) out.push_back(s->frameName());
        return out;
    }
    static std::vector<platform::Vec2> places(const std::vector<platform::SpriteNode*>& sprites) {
        std::vector<platform::Vec2> out;
        for (const platform::SpriteNode* s : sprites) out.push_back(s->position());
        return out;
    }
    static int inTree(const std::vector<platform::SpriteNode*>& sprites) {
        return int(std::count_if(sprites.begin(), sprites.end(), [](const platform::Node* n) { return n->parent(); }));
    }

    // A plain or heavy throw of kPieces from kPoint.
    static void plainThrow(bool big, int pieces, int waves, float delay, float scale, FxManager::Callback done,
                           float rise, const std::string& format = kPieces) {
        if (big) {
            fx()->MakeBreakEffectBig(kPoint, format, pieces, waves, delay, scale, std::move(done), rise);
        } else {
            fx()->MakeBreakEffect(kPoint, format, pieces, waves, delay, scale, std::move(done), rise);
        }
    }
    // A tunable throw with readable numbers: drift 10 to 20 before doubling, no start offset.
    static void tunedThrow(int pieces, int waves, FxManager::Callback done, const std::string& format = kPieces) {
        fx()->MakeBreakEffectBigNew(kPoint, format, pieces, waves, 0.f, 1.f, std::move(done), 1.f, 1.f, 1.f, 1.f, 1.f,
                                    1.f, 0.1f, 0.1f, 0.1f, 0.1f, 0.5f, 0.5f, 1.f, 1.f, 1.f, 1.f, 10.f, 10.f, 0.f, 0.f);
    }
};

// ---- the plain and heavy throws -------------------------------------------------------------

TEST_F(FxBreakEffectsTest, PiecesTakeTheirFrameZScaleAndStartAndFallTheFullDistanceWithoutRise) {
    struct Row {
        bool big;
        float fall[4];
    };
    for (const Row& row : {Row{false, {750.f, 700.f, 750.f, 700.f}}, Row{true, {550.f, 500.f, 550.f, 500.f}}}) {
        SCOPED_TRACE(row.big ? "big" : "plain");
        platform::random::seed(7);
        const auto pieces = made([&] { plainThrow(row.big, 6, 1, 0.f, 0.75f, nullptr, 0.f); });
        ASSERT_EQ(pieces.size(), 6u);
        EXPECT_EQ(frames(pieces), (std::vector<std::string>{"piece_01.png", "piece_02.png", "piece_03.png",
                                                            "piece_04.png", "piece_05.png", "piece_06.png"}));
        const std::vector<platform::Vec2> start = places(pieces);
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            EXPECT_EQ(pieces[k]->localZOrder(), 2100);
            EXPECT_FLOAT_EQ(pieces[k]->scale(), 0.75f);
            EXPECT_FALSE(pieces[k]->isVisible());
            EXPECT_EQ(start[k], kPoint + kOffsets[k % 4]) << k;
        }
        step(40);
        EXPECT_EQ(inTree(pieces), 0);
        bool drifted = false;
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            // No rise: the piece ends the table's whole fall below its start.
            EXPECT_NEAR(pieces[k]->position().y, start[k].y - row.fall[k % 4], 0.01f) << k;
            drifted = drifted || std::abs(pieces[k]->position().x - start[k].x) > 0.5f;
        }
        // The heavy throw's drift is scaled by the rise scale too, so none is left with 0.
        EXPECT_EQ(drifted, !row.big);
    }
}

TEST_F(FxBreakEffectsTest, PiecesShowAfterTheDelayAndGoFiftyFiveHundredthsLater) {
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big" : "plain");
        int done = 0;
        const auto pieces = made([&] { plainThrow(big, 4, 2, 0.2f, 1.f, [&done] { ++done; }, 1.f); });
        ASSERT_EQ(pieces.size(), 8u);
        step(int(0.2f * 60) - 1);
        for (const auto* p : pieces) EXPECT_FALSE(p->isVisible());
        EXPECT_EQ(done, 0);
        step(2);
        for (const auto* p : pieces) EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(done, 1);
        // 0.55 s after showing, whatever the drift and the spins would still do.
        step(int(0.55f * 60) - 3);
        EXPECT_EQ(inTree(pieces), 8);
        step(4);
        EXPECT_EQ(inTree(pieces), 0);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(FxBreakEffectsTest, TheSecondWaveRisesTwiceAsHighForTheSameDraws) {
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big" : "plain");
        const float fall = big ? 550.f : 750.f;
        // Two waves in one call, against two one-wave calls from the same seed: the second
        // call's piece takes the draws of the second wave.
        platform::random::seed(2024);
        const auto twoWaves = made([&] { plainThrow(big, 1, 2, 0.f, 1.f, nullptr, 1.f); });
        platform::random::seed(2024);
        made([&] { plainThrow(big, 1, 1, 0.f, 1.f, nullptr, 1.f); });
        const auto again = made([&] { plainThrow(big, 1, 1, 0.f, 1.f, nullptr, 1.f); });
        ASSERT_EQ(twoWaves.size(), 2u);
        ASSERT_EQ(again.size(), 1u);
        const platform::Vec2 start = twoWaves[1]->position();
        step(40);
        const float riseWave2 = twoWaves[1]->position().y - start.y + fall;
        const float riseWave1 = again[0]->position().y - start.y + fall;
        EXPECT_GE(riseWave1, 5.f);
        EXPECT_NEAR(riseWave2, 2.f * riseWave1, 0.01f);
        // The same drift draw, stopped at the same moment.
        EXPECT_NEAR(twoWaves[1]->position().x, again[0]->position().x, 0.01f);
    }
}

TEST_F(FxBreakEffectsTest, DrawsComeFromTheSharedGeneratorInThePiecesOrder) {
    // Replays one piece's draws (first spin, rise, drift, second spin) and reads them back from
    // its fall and its turn. The piece moves up by the rise, then by the rise less the fall, so
    // it ends twice the rise above the full fall. Both spins set the rotation from where they
    // began, and the second, later in the group, is the one that shows.
    struct Row {
        bool big;
        int spinMin;  // the first spin's draw
        float fall;
        float driftFactor;  // times the drift draw (rise scale 1)
    };
    for (const Row& row : {Row{false, 360, 750.f, 1.f}, Row{true, 560, 550.f, 2.f}}) {
        SCOPED_TRACE(row.big ? "big" : "plain");
        for (std::uint32_t seed : {1u, 99u, 31337u}) {
            platform::random::seed(seed);
            platform::random::randInt(row.spinMin, 720);  // the first spin
            const int rise = platform::random::randInt(5, 20);
            const int drift = platform::random::randInt(0, 150);
            const int second = platform::random::randInt(-400, 400);
            platform::random::seed(seed);
            const auto pieces = made([&] { plainThrow(row.big, 1, 1, 0.f, 1.f, nullptr, 1.f); });
            ASSERT_EQ(pieces.size(), 1u);
            const platform::Vec2 start = pieces[0]->position();
            step(6);
            const float r1 = pieces[0]->rotation();
            step(12);
            const float r2 = pieces[0]->rotation();
            // The second spin is linear over 1.8 s: degrees per second.
            EXPECT_NEAR((r2 - r1) / (12 * kFrame), second / 1.8f, 0.5f) << seed;
            step(30);
            EXPECT_NEAR(pieces[0]->position().y, start.y + 2.f * float(rise) - row.fall, 0.01f) << seed;
            if (drift > 0) {
                EXPECT_GT(pieces[0]->position().x, start.x) << seed;
            }
            // Eased in over 1.8 s, the drift is far from its end when the piece goes.
            EXPECT_LT(pieces[0]->position().x - start.x, row.driftFactor * float(drift) * 0.5f + 0.01f) << seed;
        }
    }
}

TEST_F(FxBreakEffectsTest, NoWavesNoPiecesOrNoFramesStillCallBackOnTheLayerAfterTheDelay) {
    struct Row {
        const char* name;
        int pieces, waves;
        std::vector<std::string> denied;
        std::vector<std::string> frames;
    };
    const std::vector<Row> rows = {
        {"no waves", 4, 0, {}, {}},
        {"no pieces", 0, 3, {}, {}},
        {"negative counts", -2, -1, {}, {}},
        {"one frame denied", 4, 1, {"piece_02.png"}, {"piece_01.png", "piece_03.png", "piece_04.png"}},
        {"every frame denied", 4, 2, {"piece_*"}, {}},
    };
    for (bool big : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(big ? "big: " : "plain: ") + row.name);
            platform::assets::setDenyList(row.denied);
            int done = 0;
            const auto pieces = made([&] { plainThrow(big, row.pieces, row.waves, 0.3f, 1.f, [&done] { ++done; }, 1.f); });
            EXPECT_EQ(frames(pieces), row.frames);
            step(int(0.3f * 60) - 1);
            EXPECT_EQ(done, 0);
            step(2);
            EXPECT_EQ(done, 1);
            step(40);
            EXPECT_EQ(done, 1);
            platform::assets::setDenyList({});
        }
    }
}

TEST_F(FxBreakEffectsTest, FormatsWithoutExactlyOneIntegerFieldThrowNothingAndAreLoggedOnce) {
    const std::vector<std::string> refused = {"piece_%s.png", "piece_%d%d.png", "piece_%n.png", "piece.png",
                                              "piece_%.png",  "piece_%x.png",   "%",            "piece_%5.2d.png",
                                              ""};
    struct Op {
        const char* name;
        std::function<void(const std::string&, FxManager::Callback)> run;
    };
    const std::vector<Op> ops = {
        {"MakeBreakEffect", [](const std::string& f, FxManager::Callback d) { plainThrow(false, 4, 2, 0.f, 1.f, d, 1.f, f); }},
        {"MakeBreakEffectBig", [](const std::string& f, FxManager::Callback d) { plainThrow(true, 4, 2, 0.f, 1.f, d, 1.f, f); }},
        {"MakeBreakEffectBigNew", [](const std::string& f, FxManager::Callback d) { tunedThrow(4, 2, d, f); }},
    };
    for (const Op& op : ops) {
        for (const std::string& format : refused) {
            SCOPED_TRACE(std::string(op.name) + " " + format);
            const std::size_t mark = logMark();
            int done = 0;
            const auto pieces = made([&] { op.run(format, [&done] { ++done; }); });
            EXPECT_TRUE(pieces.empty());
            EXPECT_EQ(countLog("[FxManager] " + std::string(op.name) + ": \"" + format +
                                   "\" is not a frame-name format with one integer field; nothing is thrown",
                               mark),
                      1);
            step(2);
            EXPECT_EQ(done, 1);
        }
        // "%%" is a percent sign; flags and width shape the number.
        SCOPED_TRACE(op.name);
        EXPECT_EQ(frames(made([&] { op.run("p%%_%03d.png", nullptr); })).front(), "p%_001.png");
        EXPECT_EQ(frames(made([&] { op.run("p_%d_x.png", nullptr); })).front(), "p_1_x.png");
        // A name longer than a frame name may be is a missing frame.
        const std::size_t mark = logMark();
        EXPECT_TRUE(made([&] { op.run(std::string(130, 'a') + "%d", nullptr); }).empty());
        EXPECT_EQ(logStartingWith("[FxManager] " + std::string(op.name) + ": \"aaa", mark).size(), 1u);
    }
}

TEST_F(FxBreakEffectsTest, TheTunableThrowsFourthPieceAlwaysDriftsTowardPlusX) {
    int othersLeft = 0;
    int othersRight = 0;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        platform::random::seed(seed);
        const auto pieces = made([] { tunedThrow(4, 1, nullptr); });
        ASSERT_EQ(pieces.size(), 4u);
        const std::vector<platform::Vec2> start = places(pieces);
        step(25);
        for (std::size_t k = 0; k < 4; ++k) {
            const float moved = pieces[k]->position().x - start[k].x;
            if (k == 3) {
                EXPECT_GT(moved, 0.f) << seed;
            } else {
                (moved < 0.f ? othersLeft : othersRight) += 1;
            }
        }
        step(30);
    }
    EXPECT_GT(othersLeft, 0);
    EXPECT_GT(othersRight, 0);
}

TEST_F(FxBreakEffectsTest, OutsideTheRunningSceneTheThrowsMakeNothingAndCallBackAtOnce) {
    FxManager* layer = fx();
    layer->retain();
    platform::Node* parent = layer->parent();
    const int z = layer->localZOrder();
    layer->removeFromParentAndCleanup(false);
    const std::size_t before = layer->childCount();
    int done = 0;
    plainThrow(false, 4, 2, 0.2f, 1.f, [&done] { ++done; }, 1.f);
    plainThrow(true, 4, 2, 0.2f, 1.f, [&done] { ++done; }, 1.f);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(layer->childCount(), before);
    parent->addChild(layer, z);
    layer->release();
}

// ---- the big-block changer ------------------------------------------------------------------

class FxBigBlockThrowsTest : public FxBreakEffectsTest {
protected:
    void SetUp() override {
        FxBreakEffectsTest::SetUp();
        if (HasFatalFailure()) return;
        PuzzlePlay* b = board();
        for (BigBlockInfo* big : b->BigBlocks) delete big;
        b->BigBlocks.clear();
        emptyBoard();
    }
};

TEST_F(FxBigBlockThrowsTest, EachKindThrowsItsFramesByStage) {
    // One expected throw: sprites whose frame starts with `prefix`, how many, at what scale
    // (times the board's scale unless `absolute`).
    struct Throw {
        std::string prefix;
        int count;
        float scale;
        bool absolute = false;
    };
    struct Stage {
        int code;
        int left;  // hit points after the hit
        std::vector<Throw> throws;
        int pulses = 0;  // pulses of the strong box's mission icon on the next step
    };
    const Throw smallFlash{"eff_block_special_cookieoven.png", 2, 0.5f, true};
    const Throw largeFlash{"eff_block_special_cookieoven.png", 2, 1.5f, true};
    std::vector<Stage> stages = {
        // Strong box: the heavy throws at 0.8 of the board's scale (4 pieces; "02" in 4 waves,
        // a stage's frames in 2, the break's "06" three times in 3); its break's own stage
        // frames go as a plain throw of 4 x 2 at scale 1.0 whose call-back pulses kind 164.
        {164, 4, {{"eff_special_strongbox_02_", 16, 0.8f}, {"eff_special_strongbox_01_", 8, 0.8f}}},
        {164, 3, {{"eff_special_strongbox_02_", 24, 0.8f}}},
        {164, 2, {{"eff_special_strongbox_02_", 16, 0.8f}, {"eff_special_strongbox_03_", 8, 0.8f}}},
        {164, 1, {{"eff_special_strongbox_02_", 32, 0.8f}, {"eff_special_strongbox_04_", 8, 0.8f}}},
        {164,
         0,
         {{"eff_special_strongbox_02_", 16, 0.8f},
          {"eff_special_strongbox_06_", 36, 0.8f},
          {"eff_special_strongbox_05_", 8, 1.f, true}},
         1},
        // Cookie cabinet: the burst of its stage frames on the first hit.
        {166, 10, {{"eff_special_cookieoven_b_02_", 1, 1.f}}},
    };
    // Then a cookie's throws on each of the nine next hits, and on the eleventh the break's too.
    const std::vector<Throw> cookie = {
        smallFlash, {"eff_special_cookieoven_b_05_", 4, 1.f}, {"eff_special_cookieoven_b_06_", 16, 1.f}};
    for (int left = 9; left >= 1; --left) stages.push_back({166, left, cookie});
    std::vector<Throw> cabinetBreak = cookie;
    cabinetBreak.insert(cabinetBreak.end(), {largeFlash,
                                             {"eff_special_cookieoven_b_01_", 5, 1.f},
                                             {"eff_special_cookieoven_b_04_", 70, 1.f}});
    stages.push_back({166, 0, cabinetBreak});
    const std::vector<Stage> rest = {
        // Bird house: only its break throws.
        {173, 4, {}},
        {173, 3, {}},
        {173, 2, {}},
        {173, 1, {}},
        {173, 0, {{"eff_special_doughnutoven_", 12, 1.f}}},
        // Bush: by stage, always with the small flash; its break with the large one.
        {171, 4, {smallFlash, {"eff_special_pinkbox_01_", 16, 0.7f}}},
        {171, 3, {smallFlash, {"eff_special_pinkbox_02_", 48, 0.5f}}},
        {171, 2, {smallFlash, {"eff_special_pinkbox_02_", 48, 0.5f}, {"eff_special_pinkbox_03_", 5, 1.f}}},
        {171, 1, {smallFlash, {"eff_special_pinkbox_02_", 48, 0.5f}}},
        {171, 0, {largeFlash, {"eff_special_pinkbox_02_", 18, 0.5f}, {"eff_special_pinkbox_05_", 16, 0.7f}}},
        // White chocolate: every hit its small pieces; its break two throws more.
        {169, 2, {smallFlash, {"eff_special_whitechoco_0", 40, 0.2f}}},
        {169, 1, {smallFlash, {"eff_special_whitechoco_0", 40, 0.2f}}},
        {169,
         0,
         {smallFlash,
          {"eff_special_whitechoco_0", 40, 0.2f},
          {"eff_special_whitechoco_c_", 28, 0.5f},
          {"eff_special_whitechoco_b_", 3, 0.5f}}},
    };
    stages.insert(stages.end(), rest.begin(), rest.end());

    PuzzlePlay* b = board();
    const float s = b->scale();
    UIInGameMissionInfo* watched = watchMissionKind(164);
    ASSERT_NE(watched, nullptr);
    const int col = 3, row = 4;
    BigBlockInfo* big = nullptr;
    int code = 0;
    for (const Stage& stage : stages) {
        SCOPED_TRACE(std::to_string(stage.code) + " left " + std::to_string(stage.left));
        if (stage.code != code) {
            for (BigBlockInfo* old : b->BigBlocks) delete old;
            b->BigBlocks.clear();
            emptyBoard();
            step(30);
            b->MakeBlockSprite(col, row, stage.code, b->getBatchNode(), false);
            ASSERT_FALSE(b->BigBlocks.empty());
            big = b->BigBlocks.back();
            code = stage.code;
        }
        const std::size_t pulsed = watched->getPulsedKinds().size();
        const auto pieces = made([&] { b->Delete_Block_Action(col, row, 0.f); });
        if (stage.left > 0) {
            ASSERT_EQ(big->HitPoint, stage.left);
        } else {
            // The break destroys the record.
            ASSERT_TRUE(std::find(b->BigBlocks.begin(), b->BigBlocks.end(), big) == b->BigBlocks.end());
        }

        std::map<std::pair<std::string, float>, int> expected;
        int expectedTotal = 0;
        for (const Throw& t : stage.throws) {
            expected[{t.prefix, t.absolute ? t.scale : s * t.scale}] += t.count;
            expectedTotal += t.count;
        }
        std::map<std::pair<std::string, float>, int> seen;
        int seenTotal = 0;
        std::vector<std::pair<platform::SpriteNode*, float>> thrown;
        for (platform::SpriteNode* p : pieces) {
            if (p->frameName().rfind("eff_", 0) != 0) continue;  // the bird house's objects
            ++seenTotal;
            for (const Throw& t : stage.throws) {
                if (p->frameName().rfind(t.prefix, 0) == 0) {
                    seen[{t.prefix, p->scale()}] += 1;
                    break;
                }
            }
            if (p->localZOrder() == FxManager::kBreakPieceZ) thrown.push_back({p, p->position().y});
        }
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(seenTotal, expectedTotal);
        // No delay: every piece shows on the next step and rises at once.
        step(1);
        for (auto& [p, y] : thrown) EXPECT_TRUE(p->isVisible()) << p->frameName();
        EXPECT_EQ(watched->getPulsedKinds().size() - pulsed, std::size_t(stage.pulses));
        if (stage.pulses) {
            EXPECT_EQ(watched->getPulsedKinds().back(), 164);
        }
        step(1);
        for (auto& [p, y] : thrown) EXPECT_GT(p->position().y, y) << p->frameName();
        step(12);
        if (stage.left == 0) {
            big = nullptr;
            code = 0;
        }
    }
}

// ---- the flash, the glow, the arrival and the remover -----------------------------------------

TEST_F(FxBreakEffectsTest, TheFlashIsTwoCopiesTurningApartOnTheParentOrTheLayer) {
    platform::Node* holder = platform::Node::create();
    fx()->addChild(holder, 5);
    struct Row {
        const char* name;
        platform::Node* parent;
        platform::Node* expectedParent;
        int expectedZ;
    };
    for (const Row& row : {Row{"no parent", nullptr, fx(), 0}, Row{"a parent", holder, holder, 77}}) {
        SCOPED_TRACE(row.name);
        const auto copies = madeOn(row.expectedParent,
                                   [&] { fx()->MakeEffect(kPoint, "flash.png", 0.4f, row.parent, 77); });
        ASSERT_EQ(copies.size(), 2u);
        for (const auto* c : copies) {
            EXPECT_EQ(c->frameName(), "flash.png");
            EXPECT_EQ(c->localZOrder(), row.expectedZ);
            EXPECT_EQ(c->opacity(), 200);
            EXPECT_FLOAT_EQ(c->scale(), 0.4f);
            EXPECT_EQ(c->position(), kPoint);
        }
        step(8);  // past the 0.11 s turn
        EXPECT_NEAR(copies[0]->rotation(), 360.f, 0.01f);
        EXPECT_NEAR(copies[1]->rotation(), -360.f, 0.01f);
        EXPECT_EQ(inTree(copies), 2);
        step(3);  // gone at 0.15 s
        EXPECT_EQ(inTree(copies), 0);
    }
    EXPECT_TRUE(made([] { fx()->MakeEffect(kPoint, "", 1.f, nullptr, 0); }).empty());
}

TEST_F(FxBreakEffectsTest, TheFreeParticleStandsOnTheParentOrTheLayerAndGoesWhenFinished) {
    platform::Node* holder = platform::Node::create();
    fx()->addChild(holder, 5);
    struct Row {
        const char* name;
        platform::Node* parent;
        platform::Node* expectedParent;
        int expectedZ;
    };
    for (const Row& row : {Row{"no parent", nullptr, fx(), 0}, Row{"a parent", holder, holder, 33}}) {
        SCOPED_TRACE(row.name);
        platform::Node* holderOf = row.expectedParent;
        const std::size_t before = holderOf->childCount();
        const std::set<platform::Node*> was(holderOf->children().begin(), holderOf->children().end());
        fx()->MakeEffectParticle(kPoint, "Particles/free.plist", 0.6f, 9.f, row.parent, 33);
        ASSERT_EQ(holderOf->childCount(), before + 1);
        platform::ParticleNode* particle = nullptr;
        for (platform::Node* n : holderOf->children()) {
            if (!was.count(n)) particle = dynamic_cast<platform::ParticleNode*>(n);
        }
        ASSERT_NE(particle, nullptr);
        EXPECT_EQ(particle->localZOrder(), row.expectedZ);
        EXPECT_EQ(particle->position(), kPoint);
        EXPECT_FLOAT_EQ(particle->scale(), 0.6f);
        step(int((particle->duration() + particle->life()) * 60) + 5);
        EXPECT_EQ(holderOf->childCount(), before);
    }
    // A file that does not resolve makes nothing (logged).
    platform::assets::setDenyList({"Particles/none.plist"});
    const std::size_t mark = logMark();
    const std::size_t before = fx()->childCount();
    fx()->MakeEffectParticle(kPoint, "Particles/none.plist", 1.f, 0.f, nullptr, 0);
    EXPECT_EQ(fx()->childCount(), before);
    EXPECT_TRUE(hasLog("[FxManager] MakeEffectParticle: no particle system from Particles/none.plist", mark));
}

TEST_F(FxBreakEffectsTest, TheGlowSwellsAdditivelyOverItsParentCopyByCopy) {
    platform::Node* button = platform::Node::create();
    fx()->addChild(button, 0);
    const auto copies = madeOn(button, [] {
        fx()->Make_effect_Overlay(nullptr, "btn.png", platform::Vec2(), 0.2f, 0.5f, 2);
    });
    EXPECT_TRUE(copies.empty());

    const auto glow = madeOn(button, [&] {
        fx()->Make_effect_Overlay(button, "btn.png", platform::Vec2(30.f, 20.f), 0.2f, 0.5f, 2);
    });
    ASSERT_EQ(glow.size(), 2u);
    for (const auto* g : glow) {
        EXPECT_EQ(g->frameName(), "btn.png");
        EXPECT_EQ(g->position(), platform::Vec2(30.f, 20.f));
        EXPECT_EQ(g->opacity(), 0);
        EXPECT_FLOAT_EQ(g->scale(), 0.5f);
        EXPECT_EQ(g->blend(), (platform::BlendFunc{platform::blend::kSrcColor, platform::blend::kOne}));
        EXPECT_EQ(g->localZOrder(), 0);
    }
    step(29);  // before 0.5 s
    EXPECT_EQ(glow[0]->opacity(), 0);
    EXPECT_FLOAT_EQ(glow[0]->scale(), 0.5f);
    step(9);  // the first copy holds from 0.6 s to 0.66 s
    EXPECT_EQ(glow[0]->opacity(), 155);
    EXPECT_FLOAT_EQ(glow[0]->scale(), 1.1f);
    EXPECT_LT(glow[1]->opacity(), 155);  // the second started 0.04 s later
    step(2);
    EXPECT_EQ(glow[1]->opacity(), 155);
    EXPECT_FLOAT_EQ(glow[1]->scale(), 1.1f);
    step(4);  // the first goes at 0.7 s, the second at 0.74 s
    EXPECT_EQ(glow[0]->parent(), nullptr);
    EXPECT_EQ(glow[1]->parent(), button);
    step(3);
    EXPECT_EQ(glow[1]->parent(), nullptr);

    // No copies, no glow; a missing frame skips its copies.
    EXPECT_TRUE(madeOn(button, [&] { fx()->Make_effect_Overlay(button, "btn.png", {}, 0.2f, 0.f, 0); }).empty());
    EXPECT_TRUE(madeOn(button, [&] { fx()->Make_effect_Overlay(button, "", {}, 0.2f, 0.f, 2); }).empty());
}

TEST_F(FxBreakEffectsTest, AnArrivalPulsesItsMissionIconEvenWhenTheSoundIsHeldBack) {
    UIInGameMissionInfo* watched = watchMissionKind(30);
    ASSERT_NE(watched, nullptr);
    DataInfo* options = UserSaveData::GetInstance()->GetDataInfo(UserSaveData::OPTION_INFO);
    ASSERT_NE(options, nullptr);
    step(12);
    const std::size_t pulsed = watched->getPulsedKinds().size();
    const std::size_t sounds = soundPlays("sound/EFF_Mission_get.ogg").size();

    // Two arrivals within the sound's 150 ms guard: one sound, two pulses.
    std::vector<platform::SpriteNode*> pictures;
    const auto made2 = made([&] {
        for (int i = 0; i < 2; ++i) fx()->addChild(platform::SpriteNode::createWithFrameName("icon.png"));
    });
    ASSERT_EQ(made2.size(), 2u);
    for (auto* p : made2) fx()->makeEffectForNormalBlock(p, 30);
    for (auto* p : made2) EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(soundPlays("sound/EFF_Mission_get.ogg").size(), sounds + 1);
    EXPECT_EQ(watched->getPulsedKinds().size(), pulsed + 2);
    step(1);
    EXPECT_EQ(inTree(made2), 0);

    // The sound option off: no sound, still the pulse; and a missing picture still pulses.
    step(12);
    options->SetOptionInfo(DataInfo::OPTION_SOUND_EFFECT, false);
    fx()->makeEffectForNormalBlock(nullptr, 30);
    options->SetOptionInfo(DataInfo::OPTION_SOUND_EFFECT, true);
    EXPECT_EQ(soundPlays("sound/EFF_Mission_get.ogg").size(), sounds + 1);
    ASSERT_EQ(watched->getPulsedKinds().size(), pulsed + 3);
    EXPECT_EQ(watched->getPulsedKinds().back(), 30);
}

TEST_F(FxBreakEffectsTest, TheRemoverTakesANodeOutOfItsParentAndLeavesTheRest) {
    fx()->delete_ActionImage(nullptr);
    platform::Node* loose = platform::Node::create();
    loose->retain();
    fx()->delete_ActionImage(loose);
    EXPECT_EQ(loose->parent(), nullptr);
    loose->release();

    platform::Node* sparkle = platform::Node::create();
    sparkle->retain();
    fx()->addChild(sparkle);
    sparkle->run(platform::act::rotateBy(5.f, 90.f));
    fx()->delete_ActionImage(sparkle);
    EXPECT_EQ(sparkle->parent(), nullptr);
    EXPECT_EQ(sparkle->runningActionCount(), 0);
    sparkle->release();
}

}  // namespace
