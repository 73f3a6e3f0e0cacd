// The fly-home overlays of a won level at home: overlay 3 (the star, the propeller collectibles
// and the magic pass point flying to their HUD buttons, each queued as a home event) and overlay
// 14 (the coins rising into a cloud, bobbing under their amount and flying to the coin icon).
//
// The game boots as a later launch with 40 cleared levels (every side feature introduced) and
// waits for a quiet home. The propeller kinds read their period through a stand-in overlay whose
// topic the case sets; the gauges 26 and 30 are replaced in the HUD registry by stand-ins that
// count their fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/runner/runner_save.h"
#include "fx/FxManager.h"
#include "fx/GetCoinHomeFx.h"
#include "fx/GetHomeFx.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "hud/UISideGauges.h"
#include "platform/action.h"
#include "platform/object.h"
#include "platform/particle.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

using platform::Vec2;

constexpr int kClears = 40;
constexpr int kFramesToQuietHome = 60 * 6;
constexpr int kFps = 60;
constexpr const char* kStar3 = "sound/Star_3.ogg";
constexpr const char* kStarGet = "sound/Star_Get.ogg";
constexpr const char* kCoins = "sound/Coins.ogg";

// A propeller topic that answers the period a case sets.
class PeriodTopic : public DataInfo {
public:
    static PeriodTopic* make() { return static_cast<PeriodTopic*>(finishCreate(new PeriodTopic())); }
    const char* typeName() const override { return "PeriodTopic"; }
    bool hasPeriod = false;
    tagPROPELLEREVENTPERIOD period;
    tagPROPELLEREVENTPERIOD* GetCurrentPropellerEventPeriod() override { return hasPeriod ? &period : nullptr; }

private:
    PeriodTopic() = default;
};

// Overlay 3 reading the stand-in topic.
class PeriodGetHomeFx : public GetHomeFx {
public:
    static PeriodGetHomeFx* make(PeriodTopic* topic) {
        PeriodGetHomeFx* fx = platform::create<PeriodGetHomeFx>();
        if (fx) fx->m_pTopic = topic;
        return fx;
    }

    // Gauges answered in place of the HUD's under their ids.
    std::map<eUI_TYPE, UIBaseBtn*> gauges;

protected:
    DataInfo* propellerTopic() const override { return m_pTopic; }
    UIBaseBtn* findButton(eUI_TYPE id) const override {
        auto it = gauges.find(id);
        return it != gauges.end() ? it->second : GetHomeFx::findButton(id);
    }

private:
    PeriodTopic* m_pTopic = nullptr;
};

// A gauge that counts its fills instead of filling.
template <class Gauge>
class CountingGauge : public Gauge {
public:
    static CountingGauge* make(const char* image) {
        return UIBaseBtn::createWidget<CountingGauge>(image, image, image, nullptr,
                                                      platform::ui::TextureSource::Frame);
    }
    void RunGaugeAction() override { ++fills; }
    int fills = 0;
};

int particlesOn(const platform::Node* node) {
    int n = 0;
    for (const platform::Node* c : node->children()) n += dynamic_cast<const platform::ParticleNode*>(c) != nullptr;
    return n;
}

class FlyHomeTest : public velmora::test::GameFixture {
protected:
    void SetUp() override {
        velmora::test::GameBootOptions options;
        options.beforeLaunch = [] { velmora::runner::applyClears(kClears); };
        ASSERT_TRUE(bootGame(options));
        step(kFramesToQuietHome);
        ASSERT_FALSE(ui().IsOpenPopup());
        events().PopAllEvent();
        ASSERT_FALSE(events().IsEventRunning());
        hud = ui().getMainHud();
        ASSERT_NE(hud, nullptr);
        layer = FxManager::PeekInstance();
        ASSERT_NE(layer, nullptr);
    }

    static EventManager& events() { return *EventManager::GetInstance(); }
    static UIManager& ui() { return *UIManager::GetInstance(); }
    GetHomeFx* starFx() const { return dynamic_cast<GetHomeFx*>(layer->GetFx(FxManager::FX_GET_HOME)); }
    GetCoinHomeFx* coinFx() const {
        return dynamic_cast<GetCoinHomeFx*>(layer->GetFx(FxManager::FX_GET_COIN_HOME));
    }

    // A stand-in overlay 3 on the effect layer with its own propeller period.
    PeriodGetHomeFx* periodFx(bool hasPeriod, int added) {
        topic = PeriodTopic::make();
        topic->hasPeriod = hasPeriod;
        topic->period.nUpdataHaveCount = added;
        PeriodGetHomeFx* fx = PeriodGetHomeFx::make(topic.get());
        if (!fx) return nullptr;
        fx->gauges = gauges;
        layer->addChild(fx);
        return fx;
    }

    // A counting gauge on the HUD, which the stand-in overlays answer under `id`.
    template <class Gauge>
    CountingGauge<Gauge>* countingGauge(eUI_TYPE id) {
        auto* g = CountingGauge<Gauge>::make("home_sub_icon_gage02.png");
        if (!g) return nullptr;
        hud->addChild(g);
        gauges[id] = g;
        return g;
    }

    // The frame of every play of `path` since `mark` (a frame index of the harness).
    std::vector<std::uint64_t> playFrames(const char* path, std::uint64_t fromFrame) const {
        std::vector<std::uint64_t> frames;
        for (const auto& s : soundPlays(path)) {
            if (s.op == "play" && s.frame >= fromFrame) frames.push_back(s.frame);
        }
        return frames;
    }
    std::uint64_t frameNow() const { return runtime().frameIndex(); }

    MainHud* hud = nullptr;
    FxManager* layer = nullptr;
    platform::Ref<PeriodTopic> topic;
    std::map<eUI_TYPE, UIBaseBtn*> gauges;
};

// ---- overlay 3 --------------------------------------------------------------------------------

TEST_F(FlyHomeTest, EachKindQueuesOneEventWithItsPriorityAndOnlyTheStarIsTagged) {
    struct Case {
        int kind;
        int priority;
        int tag;
    };
    const Case cases[] = {{0, 9, EventManager::kTagStarReward}, {1, 7, -1}, {2, 7, -1}, {3, 2, -1}};
    PeriodGetHomeFx* fx = periodFx(true, 3);
    ASSERT_NE(fx, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        events().PopAllEvent();
        fx->RunShowGetHomeFx(static_cast<BaseFx::eGetHomeFxInfo>(c.kind));
        ASSERT_EQ(events().GetEventCount(), 1u);
        const EventManager::tEvent e = events().GetTopEvent();
        EXPECT_EQ(e.nPriority, c.priority);
        EXPECT_TRUE(e.bWaitPopup);
        EXPECT_FALSE(e.bHold);
        EXPECT_TRUE(e.strName.empty());
        EXPECT_FLOAT_EQ(e.fDelayBefore, 0.f);
        EXPECT_FLOAT_EQ(e.fDelayAfter, 0.f);
        ASSERT_NE(e.pSeqAction, nullptr);
        EXPECT_EQ(e.pSeqAction->tag(), c.tag);
        // The picture waits, unseen, at the visible centre.
        const int key = c.kind == 1 ? 2 : c.kind;
        platform::SpriteNode* item = fx->getHomeItem(static_cast<BaseFx::eGetHomeFxInfo>(key));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->parent(), fx);
        EXPECT_FLOAT_EQ(item->scale(), 0.f);
        EXPECT_NEAR(item->position().x, fx->getCenter().x, 0.01f);
        EXPECT_NEAR(item->position().y, fx->getCenter().y, 0.01f);
    }
    events().PopAllEvent();
    for (int kind : {-1, 4, 100}) {
        SCOPED_TRACE(kind);
        fx->RunShowGetHomeFx(static_cast<BaseFx::eGetHomeFxInfo>(kind));
        EXPECT_EQ(events().GetEventCount(), 0u);
    }
}

TEST_F(FlyHomeTest, TheStarWaitsForAnOpenPopup) {
    GetHomeFx* fx = starFx();
    ASSERT_NE(fx, nullptr);
    ui().OpenPopup(POPUP_EXIT_GAME);
    step(30);
    ASSERT_TRUE(ui().IsOpenPopup());
    const std::uint64_t from = frameNow();
    fx->RunShowGetHomeFx(BaseFx::GET_HOME_FX_STAR);
    step(kFps * 3);
    EXPECT_EQ(events().GetEventCount(), 1u);
    EXPECT_TRUE(playFrames(kStarGet, from).empty());
    ui().CloseAllPopup();
    step(kFps * 4);
    EXPECT_EQ(events().GetEventCount(), 0u);
    EXPECT_EQ(playFrames(kStarGet, from).size(), 1u);
}

TEST_F(FlyHomeTest, TheStarPopsFliesToItsIconBouncesItAndKeepsTheShownStarsUntilItLands) {
    GetHomeFx* fx = starFx();
    ASSERT_NE(fx, nullptr);
    UIBaseBtn* icon = ui().FindUIBtn(UI_TYPE_STAR_ICON_BTN);
    ASSERT_NE(icon, nullptr);
    DataInfo* stars = UserSaveData::PeekDataInfo(UserSaveData::STAR_INFO);
    ASSERT_NE(stars, nullptr);
    const std::uint64_t from = frameNow();
    fx->RunShowGetHomeFx(BaseFx::GET_HOME_FX_STAR);
    platform::Ref<platform::SpriteNode> star(fx->getHomeItem(BaseFx::GET_HOME_FX_STAR));
    ASSERT_TRUE(star);
    const Vec2 target = icon->getDestPosition() + platform::Runtime::instance().visibleOrigin();
    // The star granted once its flight runs: the text keeps the count shown before.
    step(1);
    ASSERT_TRUE(events().IsStarRewardRunning());
    const std::string shown = stars->GetStringStarCount();
    stars->AddStarCount(1);

    bool ran = false;
    bool bounced = false;
    int frames = 0;
    std::uint64_t popFrame = 0;
    for (; frames < kFps * 4; ++frames) {
        step(1);
        if (popFrame == 0 && star->scale() > 0.f) popFrame = frameNow();
        if (!events().IsStarRewardRunning()) {
            if (ran) break;
            continue;
        }
        ran = true;
        EXPECT_EQ(stars->GetStringStarCount(), shown) << "frame " << frames;
        if (icon->scale() != 1.f) bounced = true;
    }
    ASSERT_TRUE(ran);
    EXPECT_TRUE(bounced);
    EXPECT_FLOAT_EQ(icon->scale(), 1.f);
    EXPECT_EQ(star->parent(), nullptr);
    // The star (held here) ended its curve on the target, turned to 900 degrees and shrunk.
    EXPECT_NEAR((star->position() - target).length(), 0.f, 0.01f);
    EXPECT_NEAR(star->rotation(), 900.f, 0.01f);
    EXPECT_NEAR(star->scale(), 0.6f, 0.001f);
    EXPECT_NE(stars->GetStringStarCount(), shown);

    // "Star_3" once the star has popped in (0.3 s), "Star_Get" when it lands 1.6 s after the
    // start; the show with its bounce lasts 2.0 s.
    const auto pops = playFrames(kStar3, from);
    const auto lands = playFrames(kStarGet, from);
    ASSERT_EQ(pops.size(), 1u);
    ASSERT_EQ(lands.size(), 1u);
    ASSERT_GT(popFrame, 0u);
    EXPECT_NEAR(double(pops[0] - popFrame), 0.3 * kFps, 1.5);
    EXPECT_NEAR(double(lands[0] - popFrame), 1.6 * kFps, 1.5);
    EXPECT_NEAR(double(frames), 2.0 * kFps, 4.0);

    // The landing burst at half scale at the target, gone once it has finished.
    int bursts = 0;
    for (platform::Node* c : fx->children()) {
        if (auto* p = dynamic_cast<platform::ParticleNode*>(c)) {
            ++bursts;
            EXPECT_FLOAT_EQ(p->scale(), 0.5f);
            EXPECT_NEAR((p->position() - target).length(), 0.f, 0.01f);
        }
    }
    EXPECT_EQ(bursts, 1);
    step(kFps * 10);
    EXPECT_EQ(particlesOn(fx), 0);
}

TEST_F(FlyHomeTest, PropellerAndPassKindsShowTheirLabelsFlyToTheirButtonsAndFillTheirGauges) {
    auto* propellerGauge = countingGauge<UIPropellerGauge>(UI_TYPE_PROPELLER_GAUGE);
    auto* passGauge = countingGauge<UIMagicPassGauge>(UI_TYPE_MAGIC_PASS_GAUGE);
    ASSERT_NE(propellerGauge, nullptr);
    ASSERT_NE(passGauge, nullptr);
    struct Case {
        const char* name;
        int kind;
        bool period;
        int added;
        bool shows;
        const char* frame;
        const char* label;  // null: no label
        eUI_TYPE target;
        eUI_TYPE bounce;
        int propellerFills;
        int passFills;
    };
    const Case cases[] = {
        {"no period", 1, false, 5, false, nullptr, nullptr, UI_TYPE_PROPELLER_BTN, UI_TYPE_PROPELLER_ICON_BTN, 0, 0},
        {"nothing added", 2, true, 0, false, nullptr, nullptr, UI_TYPE_PROPELLER_BTN, UI_TYPE_PROPELLER_ICON_BTN, 0,
         0},
        {"block", 1, true, 5, true, "block_basic0001.png", "+5", UI_TYPE_PROPELLER_BTN, UI_TYPE_PROPELLER_ICON_BTN, 1,
         0},
        {"item", 2, true, 12, true, "a_icon_item_06.png", "+12", UI_TYPE_PROPELLER_BTN, UI_TYPE_PROPELLER_ICON_BTN,
         1, 0},
        {"pass point without a period", 3, false, 0, true, "a_icon_item_14.png", nullptr, UI_TYPE_MAGIC_PASS_BTN,
         UI_TYPE_MAGIC_PASS_ICON_BTN, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        propellerGauge->fills = 0;
        passGauge->fills = 0;
        PeriodGetHomeFx* fx = periodFx(c.period, c.added);
        ASSERT_NE(fx, nullptr);
        const std::uint64_t from = frameNow();
        fx->RunShowGetHomeFx(static_cast<BaseFx::eGetHomeFxInfo>(c.kind));
        const int key = c.kind == 3 ? 3 : 2;
        platform::Ref<platform::SpriteNode> item(fx->getHomeItem(static_cast<BaseFx::eGetHomeFxInfo>(key)));
        if (!c.shows) {
            EXPECT_FALSE(item);
            EXPECT_EQ(events().GetEventCount(), 0u);
            fx->removeFromParent();
            continue;
        }
        ASSERT_TRUE(item);
        EXPECT_EQ(item->frameName(), c.frame);
        const platform::TextItem* label = nullptr;
        for (platform::Node* n : item->children()) {
            if (auto* t = dynamic_cast<platform::TextItem*>(n)) label = t;
        }
        if (c.label) {
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->string(), c.label);
            EXPECT_FLOAT_EQ(label->fontSize(), 35.f);
            EXPECT_NEAR(label->position().x, item->contentSize().width - 40.f, 0.01f);
            EXPECT_NEAR(label->position().y, 30.f, 0.01f);
        } else {
            EXPECT_EQ(label, nullptr);
        }
        UIBaseBtn* target = ui().FindUIBtn(c.target);
        UIBaseBtn* bounce = ui().FindUIBtn(c.bounce);
        ASSERT_NE(target, nullptr);
        ASSERT_NE(bounce, nullptr);
        const Vec2 to = target->getDestPosition() + platform::Runtime::instance().visibleOrigin();
        bool bounced = false;
        for (int f = 0; f < kFps * 3; ++f) {
            step(1);
            if (bounce->scale() != 1.f) bounced = true;
            EXPECT_FALSE(events().IsStarRewardRunning());
        }
        // The picture (held here) ended its curve on the target, shrunk, unturned.
        EXPECT_NEAR((item->position() - to).length(), 0.f, 0.01f);
        EXPECT_NEAR(item->scale(), 0.6f, 0.001f);
        EXPECT_FLOAT_EQ(item->rotation(), 0.f);
        EXPECT_TRUE(bounced);
        EXPECT_EQ(item->parent(), nullptr);
        EXPECT_EQ(propellerGauge->fills, c.propellerFills);
        EXPECT_EQ(passGauge->fills, c.passFills);
        // The event items pop without "Star_3" and land with "Star_Get".
        EXPECT_TRUE(playFrames(kStar3, from).empty());
        EXPECT_EQ(playFrames(kStarGet, from).size(), 1u);
        fx->removeFromParent();
        step(10);  // past the sound guard
    }
}

TEST_F(FlyHomeTest, AStarQueuedAfterAPropellerStillFliesFirst) {
    auto* propellerGauge = countingGauge<UIPropellerGauge>(UI_TYPE_PROPELLER_GAUGE);
    ASSERT_NE(propellerGauge, nullptr);
    PeriodGetHomeFx* propeller = periodFx(true, 2);
    GetHomeFx* star = starFx();
    ASSERT_NE(propeller, nullptr);
    ASSERT_NE(star, nullptr);
    ui().OpenPopup(POPUP_EXIT_GAME);
    step(30);
    propeller->RunShowGetHomeFx(BaseFx::GET_HOME_FX_PROPELLER_BLOCK);
    platform::Ref<platform::SpriteNode> block(propeller->getHomeItem(BaseFx::GET_HOME_FX_PROPELLER_ITEM));
    star->RunShowGetHomeFx(BaseFx::GET_HOME_FX_STAR);
    platform::Ref<platform::SpriteNode> starItem(star->getHomeItem(BaseFx::GET_HOME_FX_STAR));
    ASSERT_TRUE(block);
    ASSERT_TRUE(starItem);
    step(kFps);
    EXPECT_EQ(events().GetEventCount(), 2u);
    ui().CloseAllPopup();
    int starFrame = -1;
    int blockFrame = -1;
    for (int f = 0; f < kFps * 8; ++f) {
        step(1);
        if (starFrame < 0 && starItem->scale() > 0.f) starFrame = f;
        if (blockFrame < 0 && block->scale() > 0.f) blockFrame = f;
    }
    ASSERT_GE(starFrame, 0);
    ASSERT_GE(blockFrame, 0);
    // The propeller waits for the whole star show (2.0 s).
    EXPECT_GE(blockFrame - starFrame, 2 * kFps - 2);
    EXPECT_EQ(propellerGauge->fills, 1);
    propeller->removeFromParent();
}

// ---- overlay 14 -------------------------------------------------------------------------------

TEST_F(FlyHomeTest, TheCoinCountIsATenthOfTheAmountAndAtLeastOneAndTheLabelShowsTheAmount) {
    GetCoinHomeFx* fx = coinFx();
    ASSERT_NE(fx, nullptr);
    struct Case {
        int amount;
        int coins;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {9, 1}, {10, 1}, {19, 1}, {20, 2}, {25, 2}, {100, 10}, {1000, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        const std::size_t before = fx->childCount();
        fx->RunShowCoinHomeRewardFx(c.amount);
        EXPECT_EQ(fx->getCoinCount(), c.coins);
        EXPECT_EQ(fx->getCoinAmount(), c.amount);
        EXPECT_EQ(static_cast<int>(fx->getRewardItems().size()), c.coins);
        // The coins and the label.
        EXPECT_EQ(fx->childCount(), before + static_cast<std::size_t>(c.coins) + 1u);
        const platform::TextItem* label = dynamic_cast<const platform::TextItem*>(fx->children().back());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->string(), "x" + std::to_string(c.amount));
        EXPECT_FLOAT_EQ(label->fontSize(), 50.f);
        EXPECT_TRUE(label->hasShadow());
        step(kFps * 4 + 6 * c.coins);
        EXPECT_EQ(fx->childCount(), before);
    }
}

TEST_F(FlyHomeTest, TheCoinsRiseIntoTheCloudBobUnderTheLabelAndFlyHomeOneByOne) {
    GetCoinHomeFx* fx = coinFx();
    ASSERT_NE(fx, nullptr);
    UIBaseBtn* icon = ui().FindUIBtn(UI_TYPE_COIN_ICON_BTN);
    ASSERT_NE(icon, nullptr);
    DataInfo* coins = UserSaveData::PeekDataInfo(UserSaveData::COIN_INFO);
    ASSERT_NE(coins, nullptr);
    const std::string shown = coins->GetStringCoinCount();
    coins->AddCoinCount(30);

    constexpr int kCoinsShown = 3;
    const float e = 0.1f * kCoinsShown + 0.5f;  // the last coin is in the cloud
    const std::size_t mark = logMark();
    const std::uint64_t from = frameNow();
    fx->RunShowCoinHomeRewardFx(30);
    std::vector<platform::Ref<platform::SpriteNode>> items;
    for (const auto& entry : fx->getRewardItems()) {
        EXPECT_EQ(entry.first, DataInfo::REWARD_COIN);
        EXPECT_EQ(entry.second->frameName(), "a_icon_item_10.png");
        EXPECT_NEAR((entry.second->position() - fx->getItemStart()).length(), 0.f, 0.01f);
        items.emplace_back(entry.second);
    }
    ASSERT_EQ(items.size(), std::size_t(kCoinsShown));
    platform::Ref<platform::TextItem> label(dynamic_cast<platform::TextItem*>(fx->children().back()));
    ASSERT_TRUE(label);
    const Vec2 labelStart = label->position();
    EXPECT_NEAR((labelStart - (fx->getCloudCenter() - Vec2(0.f, 150.f))).length(), 0.f, 0.01f);

    int frame = 0;
    auto stepTo = [&](float seconds) {
        while (frame < int(seconds * kFps)) {
            step(1);
            ++frame;
            ASSERT_TRUE(events().IsCoinRewardRunning()) << "frame " << frame;
            EXPECT_EQ(coins->GetStringCoinCount(), shown) << "frame " << frame;
        }
    };
    // Before e the label is unseen and in place; the coins come in one after another.
    stepTo(e - 0.05f);
    EXPECT_EQ(label->opacity(), 0);
    EXPECT_NEAR((label->position() - labelStart).length(), 0.f, 0.01f);
    stepTo(e + 0.1f);
    // Every coin is in the cloud (its spread plus the bob), seen and at half scale.
    for (const auto& item : items) {
        const Vec2 d = item->position() - fx->getCloudCenter();
        EXPECT_LE(std::abs(d.x), 100.f);
        EXPECT_LE(std::abs(d.y), 110.f);
        EXPECT_FLOAT_EQ(item->scale(), 0.5f);
        EXPECT_EQ(item->opacity(), 255);
        EXPECT_EQ(particlesOn(item.get()), 1);
    }
    EXPECT_GT(label->opacity(), 0);
    // The coins bob until they leave at e + 0.5.
    const Vec2 bobA = items[0]->position();
    stepTo(e + 0.45f);
    EXPECT_NE(items[0]->position().y, bobA.y);
    EXPECT_EQ(items[0]->position().x, bobA.x);
    EXPECT_TRUE(items[0]->parent());
    // Each coin lands on the icon's world position; the label has gone 1.0 s after e.
    stepTo(e + 1.05f);
    EXPECT_EQ(label->parent(), nullptr);
    while (events().IsCoinRewardRunning() && frame < kFps * 5) {
        EXPECT_EQ(coins->GetStringCoinCount(), shown) << "frame " << frame;
        step(1);
        ++frame;
    }
    EXPECT_FALSE(events().IsCoinRewardRunning());
    EXPECT_LE(frame, int((0.1f * kCoinsShown + 2.3f) * kFps) + 2);
    EXPECT_GE(frame, int((e + 0.5f + 0.1f + 0.8f) * kFps) - 1);
    for (const auto& item : items) EXPECT_EQ(item->parent(), nullptr);
    EXPECT_NE(coins->GetStringCoinCount(), shown);

    // "Star_3" once per coin entering (guarded to 150 ms), "Coins" once; the HUD goes to mode 11
    // once per coin.
    EXPECT_EQ(playFrames(kCoins, from).size(), 1u);
    EXPECT_GE(playFrames(kStar3, from).size(), 2u);
    EXPECT_EQ(countLog("[HudMode] HUD_MODE_SHOW_SIDE", mark), kCoinsShown);
    // Two glow copies per coin and a landing sparkle per coin on the icon, all gone later.
    EXPECT_GE(particlesOn(icon), 1);
    step(kFps * 10);
    EXPECT_EQ(particlesOn(icon), 0);
}

TEST_F(FlyHomeTest, EachCoinLandsExactlyOnTheCoinIconWithItsGlow) {
    GetCoinHomeFx* fx = coinFx();
    ASSERT_NE(fx, nullptr);
    UIBaseBtn* icon = ui().FindUIBtn(UI_TYPE_COIN_ICON_BTN);
    ASSERT_NE(icon, nullptr);
    const Vec2 iconWorld = icon->parent()->toWorld(icon->position());
    fx->RunShowCoinHomeRewardFx(20);
    std::vector<platform::Ref<platform::SpriteNode>> items;
    for (const auto& entry : fx->getRewardItems()) items.emplace_back(entry.second);
    ASSERT_EQ(items.size(), 2u);
    std::vector<Vec2> last(items.size());
    const std::size_t iconChildren = icon->childCount();
    std::size_t mostIconChildren = iconChildren;
    for (int f = 0; f < kFps * 4; ++f) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i]->parent()) last[i] = items[i]->position();
        }
        step(1);
        mostIconChildren = std::max(mostIconChildren, icon->childCount());
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR((last[i] - fx->toLocal(iconWorld)).length(), 0.f, 0.5f);
    }
    // Two glow copies and one sparkle per coin at most at once.
    EXPECT_GE(mostIconChildren, iconChildren + 3u);
}

}  // namespace
