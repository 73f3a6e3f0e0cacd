// Overlay 10, the booster draw of a rewarded video: the slots it makes, the two draws and their
// grant, each slot's chain of fifteen spins and its stop on the drawn booster, and the end that
// starts the level after the last cleared one, with and without a HUD.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "fx/AdsBoosterFx.h"
#include "fx/FxManager.h"
#include "game_fixture.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/action_runner.h"
#include "platform/object.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

namespace {

using velmora::test::GameFixture;
using velmora::test::StoreEntry;

// The seconds of one slot's fifteen spins and of its stop.
constexpr double kSpinsSeconds = 3.95;
constexpr double kStopSeconds = 1.8;
// Frames that cover a whole draw with room to spare (5.75 s plus a frame per chain step).
constexpr int kDrawFrames = 60 * 7;

// The two draws a seed gives (left, then right).
std::pair<int, int> drawsOf(std::uint32_t seed) {
    // Replays the overlay's two draws from the shared generator. This leaves the generator
    // advanced, so a test has to seed again, as startDraw does, before it runs the overlay. The
    // prediction holds while the overlay's first two draws are the left and then the right
    // booster, both from 0 to 2.
    platform::random::seed(seed);
    const int first = platform::random::randInt(0, 2);
    const int second = platform::random::randInt(0, 2);
    return {first, second};
}

// The first seed from 1 on whose draws satisfy `want`.
template <class Pred>
std::uint32_t seedWhere(Pred want) {
    // The search starts at 1, so a returned 0 can only mean that no seed below 10000 fits. The
    // callers assert on that before they use the seed.
    for (std::uint32_t seed = 1; seed < 10000; ++seed) {
        const auto d = drawsOf(seed);
        if (want(d.first, d.second)) return seed;
    }
    return 0;
}

// Boots to the end of the title, sets 12 levels cleared, fetches overlay 10 and the booster
// record, and zeroes the in-use counts so that a test can compare them with its draws directly.
class AdsBoosterFxTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        velmora::test::GameBootOptions options;
        options.store.push_back(StoreEntry::Bool("IsFirstOpened", true));
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        // The draw's end starts the level after this count, which is why the tests of the end
        // expect map index 13.
        UserSaveData::GetInstance()->setGameClearCount(12);
        FxManager* fx = FxManager::GetInstance();
        ASSERT_NE(fx, nullptr);
        m_fx = dynamic_cast<AdsBoosterFx*>(fx->GetFx(FxManager::FX_ADS_BOOSTER));
        ASSERT_NE(m_fx, nullptr);
        m_boosters = UserSaveData::GetInstance()->GetDataInfo(UserSaveData::BOOSTER_INFO);
        ASSERT_NE(m_boosters, nullptr);
        for (int kind = 0; kind < 3; ++kind) m_boosters->SetBossterUse(kind, 0);
    }

    // Seeds the shared generator and starts a draw.
    void startDraw(std::uint32_t seed) {
        // The seed has to be set right before the show, because the overlay draws inside that
        // call. Any draw in between would shift its results away from those of drawsOf.
        platform::random::seed(seed);
        m_fx->RunShowAdsBoosterFx();
    }

    PuzzlePlay* board() { return game()->getPuzzlePlay(); }
    std::vector<platform::Action*> actionsOf(const platform::Node* node) {
        return platform::Runtime::instance().actions().actionsOf(node);
    }
    // The overlay's particle children made from `file`.
    std::vector<platform::ParticleNode*> overlayParticles(const std::string& file) {
        std::vector<platform::ParticleNode*> out;
        // Matches come back in child order, which the burst test relies on to pair the first burst
        // with the left slot.
        for (platform::Node* child : m_fx->children()) {
            auto* p = dynamic_cast<platform::ParticleNode*>(child);
            if (p && p->file() == file) out.push_back(p);
        }
        return out;
    }

    AdsBoosterFx* m_fx = nullptr;
    DataInfo* m_boosters = nullptr;
};

TEST_F(AdsBoosterFxTest, DrawStartHidesTheHudAndMakesBothSlots) {
    const auto draws = drawsOf(77);
    MainHud* hud = UIManager::GetInstance()->getMainHud();
    ASSERT_NE(hud, nullptr);
    const std::size_t mark = logMark();
    startDraw(77);

    const auto modes = logStartingWith("[HudMode] ", mark);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0], "[HudMode] HUD_MODE_HIDE_ALL");
    EXPECT_TRUE(hud->getBackBG()->isVisible());

    const platform::Runtime& rt = platform::Runtime::instance();
    const platform::Vec2 origin = rt.visibleOrigin();
    const platform::Size size = rt.visibleSize();
    struct Row {
        platform::SpriteNode* slot;
        float x;
        const char* frame;
    };
    // The x values are shares of the visible width: on a width of 1000 the slots would stand 400
    // and 600 to the right of the visible origin, both at half the height.
    const Row rows[2] = {{m_fx->getSlot1(), 0.4f, "block_vec_rocket0000.png"},
                         {m_fx->getSlot2(), 0.6f, "block_bomb0000.png"}};
    for (const Row& row : rows) {
        ASSERT_NE(row.slot, nullptr) << row.frame;
        EXPECT_EQ(row.slot->parent(), m_fx);
        EXPECT_FLOAT_EQ(row.slot->position().x, origin.x + row.x * size.width) << row.frame;
        EXPECT_FLOAT_EQ(row.slot->position().y, origin.y + 0.5f * size.height) << row.frame;
        EXPECT_EQ(row.slot->frameName(), row.frame);
        EXPECT_FLOAT_EQ(row.slot->scale(), 1.f);
        EXPECT_EQ(row.slot->localZOrder(), 0);
        // Each slot's chain is armed, and nothing the draw runs is tagged.
        const auto actions = actionsOf(row.slot);
        ASSERT_EQ(actions.size(), 1u) << row.frame;
        EXPECT_EQ(actions[0]->tag(), -1);
    }
    // No frame has been stepped yet, so both draws must be made by the time the show call returns.
    EXPECT_EQ(m_fx->getBooster1(), draws.first);
    EXPECT_EQ(m_fx->getBooster2(), draws.second);
}

TEST_F(AdsBoosterFxTest, GrantPutsBothDrawsInUseBeforeTheFirstSpinAndLeavesStockAndStore) {
    // Two draws of the same kind have to add up to 2 and two different kinds to 1 apiece, so a
    // seed of both sorts is run.
    const std::uint32_t equal = seedWhere([](int a, int b) { return a == b; });
    const std::uint32_t different = seedWhere([](int a, int b) { return a != b; });
    ASSERT_NE(equal, 0u);
    ASSERT_NE(different, 0u);
    for (std::uint32_t seed : {equal, different}) {
        SCOPED_TRACE(seed);
        // The expected counts are absolute, so whatever the previous seed's draw left in use must
        // be cleared first.
        for (int kind = 0; kind < 3; ++kind) m_boosters->SetBossterUse(kind, 0);
        const auto draws = drawsOf(seed);
        // Draws of 1 and 1 give {0, 2, 0}; draws of 0 and 2 give {1, 0, 1}.
        int expected[3] = {};
        ++expected[draws.first];
        ++expected[draws.second];
        int stock[3] = {};
        for (int kind = 0; kind < 3; ++kind) stock[kind] = m_boosters->GetBoosterCount(kind);
        // An unchanged number of recorded writes after the grant shows that it did not reach the
        // key-value store.
        const std::size_t writes = harness().kvWrites().size();

        startDraw(seed);  // no frame stepped: no spin step has run yet
        for (int kind = 0; kind < 3; ++kind) {
            EXPECT_EQ(m_boosters->GetBoosterUse(kind), expected[kind]) << kind;
            EXPECT_EQ(m_boosters->GetBoosterCount(kind), stock[kind]) << kind;
        }
        if (draws.first == draws.second) {
            EXPECT_EQ(m_boosters->GetBoosterUse(draws.first), 2);
        }
        EXPECT_EQ(harness().kvWrites().size(), writes);
        step(kDrawFrames);  // let the draw end before the next one
    }
}

TEST_F(AdsBoosterFxTest, EachSlotSpinsFifteenTimesWithFallingDurationsThenStops) {
    startDraw(77);
    platform::SpriteNode* slots[2] = {m_fx->getSlot1(), m_fx->getSlot2()};
    std::vector<double> built[2];
    const platform::Action* last[2] = {nullptr, nullptr};
    // The right slot is gone once the draw has ended, so its null pointer ends the loop. Sampling
    // before the step catches the first spin, and as the shortest spin lasts 0.1 s, or 6 frames,
    // one sample a frame cannot skip a spin.
    for (int f = 0; f < kDrawFrames && m_fx->getSlot2(); ++f) {
        for (int i = 0; i < 2; ++i) {
            const auto actions = actionsOf(slots[i]);
            // A slot may have no action in a frame between two links of its chain, but two at once
            // would mean that spins overlap.
            ASSERT_LE(actions.size(), 1u) << "one spin at a time";
            if (!actions.empty() && actions[0] != last[i]) {
                last[i] = actions[0];
                built[i].push_back(actions[0]->duration());
            }
        }
        step();
    }
    // A spin lasts twice its entry. The entries drop by 0.015 more each time, 0.3, 0.285, 0.255,
    // 0.21, 0.15, 0.075, and the next would fall below zero, so the rest stay at 0.05. They add up
    // to 1.975, which doubled is 3.95 s.
    const double halves[15] = {0.3, 0.3, 0.285, 0.255, 0.21, 0.15, 0.075, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(built[i].size(), 16u);  // fifteen spins, then the stop
        double spins = 0.0;
        for (int k = 0; k < 15; ++k) {
            EXPECT_NEAR(built[i][k], 2.0 * halves[k], 1e-5) << "spin " << k;
            spins += built[i][k];
        }
        EXPECT_NEAR(spins, kSpinsSeconds, 1e-4);
        EXPECT_NEAR(built[i][15], kStopSeconds, 1e-5);
    }
}

TEST_F(AdsBoosterFxTest, StopShowsTheDrawnBoosterAtSelectScale) {
    const char* pictures[3] = {"block_vec_rocket0000.png", "block_bomb0000.png", "block_spe.png"};
    for (int booster = 0; booster < 3; ++booster) {
        SCOPED_TRACE(booster);
        // The right slot must draw the next kind, wrapping from 2 to 0, so the two slots always
        // differ and a mix-up of left and right would show.
        const std::uint32_t seed = seedWhere([booster](int a, int b) { return a == booster && b == (booster + 1) % 3; });
        ASSERT_NE(seed, 0u);
        startDraw(seed);
        // The overlay drops its slots when the draw ends. These references keep the sprites alive
        // so that their final picture and scale can still be read.
        platform::Ref<platform::SpriteNode> left(m_fx->getSlot1());
        platform::Ref<platform::SpriteNode> right(m_fx->getSlot2());
        ASSERT_TRUE(left && right);
        std::vector<std::string> shown;
        for (int f = 0; f < kDrawFrames && m_fx->getSlot2(); ++f) {
            step();
            // Records a picture only when it changes, so more than one entry proves that the spins
            // swapped it.
            if (shown.empty() || shown.back() != left->frameName()) shown.push_back(left->frameName());
        }
        // The loop also stops when its frames run out; this tells a finished draw from a stuck
        // one.
        ASSERT_EQ(m_fx->getSlot2(), nullptr) << "the draw ended";
        EXPECT_EQ(left->frameName(), pictures[booster]);
        EXPECT_EQ(right->frameName(), pictures[(booster + 1) % 3]);
        EXPECT_FLOAT_EQ(left->scale(), 1.1f);
        EXPECT_FLOAT_EQ(right->scale(), 1.1f);
        EXPECT_GT(shown.size(), 1u) << "the spins change the picture";
        step(60);
    }
}

TEST_F(AdsBoosterFxTest, StopBurstsGoToTheOverlayAtTheSlotsAndRemoveThemselves) {
    startDraw(77);
    // The places are read now because the slots may be gone by the time the bursts are checked.
    const platform::Vec2 at[2] = {m_fx->getSlot1Position(), m_fx->getSlot2Position()};
    bool seen = false;
    for (int f = 0; f < kDrawFrames && m_fx->getSlot2(); ++f) {
        step();
        const auto bursts = overlayParticles(AdsBoosterFx::kSelectParticle);
        // Both chains take equally long, so the two bursts are there together. The flag keeps the
        // check to the first such frame.
        if (bursts.size() == 2u && !seen) {
            seen = true;
            EXPECT_EQ(bursts[0]->position(), at[0]);
            EXPECT_EQ(bursts[1]->position(), at[1]);
        }
    }
    EXPECT_TRUE(seen);
    step(120);
    EXPECT_TRUE(m_fx->children().empty()) << "slots and bursts are gone";
}

TEST_F(AdsBoosterFxTest, EndRunsOnceAndStartsTheLevelAfterTheLastCleared) {
    MainHud* hud = UIManager::GetInstance()->getMainHud();
    ASSERT_NE(hud, nullptr);
    const int startsBefore = board()->getStartSelectStageCount();
    const std::size_t mark = logMark();
    startDraw(77);
    // Nothing ends before the right slot's stop is over.
    step(int(60 * (kSpinsSeconds + kStopSeconds)) - 1);
    // The 5.75 s are 345 frames, and the step above stops just short of them, so the level start
    // must still be pending.
    EXPECT_NE(m_fx->getSlot2(), nullptr);
    EXPECT_EQ(board()->getStartSelectStageCount(), startsBefore);
    for (int f = 0; f < kDrawFrames && m_fx->getSlot2(); ++f) step();
    // The dark back fades out (0.2 s) and is hidden.
    step(15);
    EXPECT_FALSE(hud->getBackBG()->isVisible());
    // Another full draw's length passes, so that a second run of the end would show up in the
    // start count and the mode log below.
    step(kDrawFrames);

    EXPECT_EQ(m_fx->getSlot1(), nullptr);
    EXPECT_EQ(m_fx->getSlot2(), nullptr);
    EXPECT_EQ(board()->getStartSelectStageCount(), startsBefore + 1);
    EXPECT_EQ(board()->getMapIndex(), 13);
    const auto modes = logStartingWith("[HudMode] ", mark);
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0], "[HudMode] HUD_MODE_HIDE_ALL");
    EXPECT_EQ(modes[1], "[HudMode] HUD_MODE_START_GAME");
}

TEST_F(AdsBoosterFxTest, WithoutAHudTheDrawRunsTheSame) {
    UIManager* ui = UIManager::GetInstance();
    MainHud* hud = ui->getMainHud();
    // The reference keeps the HUD alive while the manager does not point to it, so it can be put
    // back at the end.
    platform::Ref<MainHud> keep(hud);
    ui->setMainHud(nullptr);
    const auto draws = drawsOf(77);
    const int startsBefore = board()->getStartSelectStageCount();
    startDraw(77);
    // The check is for at least 1 because both draws may be of one kind, which then counts 2.
    EXPECT_GE(m_boosters->GetBoosterUse(draws.first), 1);
    EXPECT_GE(m_boosters->GetBoosterUse(draws.second), 1);
    step(kDrawFrames);
    EXPECT_EQ(m_fx->getSlot2(), nullptr);
    EXPECT_EQ(board()->getStartSelectStageCount(), startsBefore + 1);
    EXPECT_EQ(board()->getMapIndex(), 13);
    // The checks above are all of the kind that carries on after a failure, so this line is
    // reached and teardown finds the HUD in place. An ASSERT above it could leave the manager
    // without one.
    ui->setMainHud(hud);
}

}  // namespace
