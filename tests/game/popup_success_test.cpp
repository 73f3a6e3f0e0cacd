// The level-clear screen (popup 2) over a level in play: its construction and layout, its show
// timeline sampled frame by frame, the basket gauge, the booking of the won level at the show
// (kept across a restart, once per won level), and the go-home tap with the home events it
// queues (read straight from the home event queue), its ads branch, the no-reward countdown and
// its guards.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "common/CustomLabel.h"
#include "fx/FxManager.h"
#include "fx/GetCoinHomeFx.h"
#include "game_fixture.h"
#include "queued_events.h"
#include "hud/MainHud.h"
#include "hud/UIStartButton.h"
#include "platform/assets.h"
#include "platform/clock.h"
#include "platform/render.h"
#include "popups/level/UISuccessPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

using velmora::test::Queued;

constexpr int kFps = 60;
constexpr float kW = 1560.f;
constexpr float kH = 720.f;

// One queued home event as the queue holds it.
class SuccessPopupTest : public velmora::test::GameFixture {
protected:
    void SetUp() override { ASSERT_TRUE(bootLevel()); }

    bool bootLevel(const velmora::test::GameBootOptions& options = velmora::test::GameBootOptions()) {
        if (!bootGame(options)) return false;
        runToTitleEnd();
        step(60 * 8);
        ui()->CloseAllPopup();
        step(60 * 2);
        // The task lesson that the way home starts would hold the home events these tests watch.
        topic(UserSaveData::OPEN_INFO)->SetFinishEventInfo(DataInfo::OPEN_TUTO_HOME_TASK_BTN, true);
        return !ui()->IsOpenPopup();
    }

    static UIManager* ui() { return UIManager::GetInstance(); }
    static UserSaveData* save() { return UserSaveData::PeekInstance(); }
    static DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::PeekDataInfo(type); }
    static PuzzlePlay* board() { return game()->getPuzzlePlay(); }
    static EventManager* events() { return EventManager::GetInstance(); }
    static UISuccessPopup* popup() { return dynamic_cast<UISuccessPopup*>(ui()->FindPopup(POPUP_SUCCESS)); }

    // Opens the popup as the end of a won level does; the clock of stepTo starts here.
    UISuccessPopup* open() {
        m_frames = 0;
        return dynamic_cast<UISuccessPopup*>(ui()->OpenPopup(POPUP_SUCCESS));
    }
    void stepTo(double seconds) {
        const int target = static_cast<int>(seconds * kFps + 0.5);
        step(target - m_frames);
        m_frames = target;
    }

    // Sets the clear count as a player with n clears (the won level is n + 1).
    static void setClears(int n) { save()->SetGameClearCount(n); }
    // Opens the basket event with its tutorial done (state 2).
    static void openBasket() {
        DataInfo* unlock = topic(UserSaveData::OPEN_INFO);
        const int level = unlock->GetEventOpenLevel(DataInfo::OPEN_BASKET);
        if (save()->getGameClearCount() < level) setClears(level);
        unlock->SetFinishEventInfo(DataInfo::OPEN_BASKET, true);
        ASSERT_EQ(unlock->CheckEventInfo(DataInfo::OPEN_BASKET), 2);
    }
    static void setBasketStack(int stack) {
        DataInfo* basket = topic(UserSaveData::BASKET_INFO);
        basket->UpdateBasketStack(true);
        for (int i = 0; i < stack; ++i) basket->UpdateBasketStack(false);
        ASSERT_EQ(basket->GetBasketStack(), stack);
    }

    // The queue's records, highest priority first; the queue is left empty.
    static std::vector<Queued> drain() { return velmora::test::drainQueuedEvents(); }
    static std::vector<int> priorities(const std::vector<Queued>& queued) {
        std::vector<int> out;
        for (const Queued& q : queued) out.push_back(q.priority);
        return out;
    }
    static const Queued* find(const std::vector<Queued>& queued, int priority) {
        for (const Queued& q : queued) {
            if (q.priority == priority) return &q;
        }
        return nullptr;
    }

    // The show up to the go-home button, the queue emptied, then the tap.
    std::vector<Queued> showAndTap(UISuccessPopup* p) {
        stepTo(5.5);
        events()->PopAllEvent();
        tap(p);
        return drain();
    }
    static void tap(UISuccessPopup* p, platform::ui::TouchEventType type = platform::ui::kTouchEnded) {
        p->touchEvent(p->getGoHomeBtn(), type);
    }

    int m_frames = 0;
};

TEST_F(SuccessPopupTest, InitialisationFailsWithoutTheCharacterSkeleton) {
    platform::assets::setDenyList({UISuccessPopup::kSkeletonFile});
    EXPECT_EQ(ui()->OpenPopup(POPUP_SUCCESS), nullptr);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_SUCCESS));
    EXPECT_TRUE(hasLog(std::string("UISuccessPopup: no character skeleton ") + UISuccessPopup::kSkeletonFile));
    platform::assets::setDenyList({});
}

TEST_F(SuccessPopupTest, TheLayoutIsBuiltOnceAtTheFirstClear) {
    UISuccessPopup* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->getenableRectCollision());
    const struct {
        const char* name;
        platform::Node* node;
        platform::Vec2 at;
    } places[] = {
        {"title ribbon", p->getTitleRibbon(), {kW / 2.f, kH - 182.5f}},
        {"gauge back", p->getBasketGaugeBack(), {kW - 150.f, 100.f}},
        {"go-home button", p->getGoHomeBtn(), {kW / 2.f, kH / 2.f - 250.f}},
        {"decoration", p->getDeco1(), {0.6f * kW, kH}},
        {"mirrored decoration", p->getDeco2(), {0.4f * kW, kH + 100.f}},
        {"character", p->getSorkaSpine(), {kW / 2.f, 0.f}},
    };
    for (const auto& c : places) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.node, nullptr);
        EXPECT_FLOAT_EQ(c.node->position().x, c.at.x);
        EXPECT_FLOAT_EQ(c.node->position().y, c.at.y);
    }
    EXPECT_TRUE(p->getDeco2()->isFlippedX());
    EXPECT_FALSE(p->getDeco1()->isFlippedX());
    EXPECT_FLOAT_EQ(p->getSorkaSpine()->scale(), 0.55f);
    // The upper ribbon ends at its place; its glow is additive and pulses between 170 and 50.
    stepTo(5.0);
    EXPECT_FLOAT_EQ(p->getSubRibbon()->position().x, kW / 2.f);
    EXPECT_NEAR(p->getSubRibbon()->position().y, kH - 65.f, 0.01f);
    ASSERT_NE(p->getSubRibbonGlow(), nullptr);
    EXPECT_EQ(p->getSubRibbonGlow()->blend().src, platform::blend::kSrcColor);
    EXPECT_EQ(p->getSubRibbonGlow()->blend().dst, platform::blend::kOne);
    int lowest = 255, highest = 0;
    for (int i = 0; i < 60; ++i) {
        step();
        lowest = std::min<int>(lowest, p->getSubRibbonGlow()->opacity());
        highest = std::max<int>(highest, p->getSubRibbonGlow()->opacity());
    }
    EXPECT_EQ(highest, 170);
    EXPECT_EQ(lowest, 50);
    // The go-home button is titled with text 13; no basket picture while the event is closed.
    ASSERT_NE(p->getGoHomeBtn()->titleLabel(), nullptr);
    DataInfo* language = topic(UserSaveData::LANGUAGE_INFO);
    EXPECT_EQ(p->getGoHomeBtn()->titleLabel()->string(), language->FindLanguageByIndex(13));
    EXPECT_EQ(p->getBoosterBasket(), nullptr);
    // Kept: the same popup at the next clear.
    EXPECT_EQ(popup(), p);
}

TEST_F(SuccessPopupTest, TheShowFollowsItsTimeline) {
    setClears(6);
    const std::size_t starPlays = soundPlays("sound/Star_3.ogg").size();
    UISuccessPopup* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTitleLabel()->string(), "Level 7");
    ASSERT_NE(p->getSorkaSpine()->current(0), nullptr);
    EXPECT_EQ(p->getSorkaSpine()->current(0)->name(), "02");
    EXPECT_FALSE(p->getSorkaSpine()->current(0)->loop());
    auto copies = [&] {
        int n = 0;
        for (platform::Node* child : p->getBoard()->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(child);
            if (s && s != p->getStarImg() && s->blend().dst == platform::blend::kOne && s->opacity() > 0) ++n;
        }
        return n;
    };
    // Opacities are sampled a frame or two past each start so that a fade has begun.
    const struct {
        double t;
        int star, ribbon, deco, sub, title, button;
        bool subShown, buttonShown, particle;
        std::size_t sounds;
        int liveCopies;
    } samples[] = {
        {0.5, 0, 0, 0, 0, 0, 0, false, false, false, 0, 0},
        {2.95, 0, 0, 0, 0, 0, 0, false, false, false, 0, 0},
        {3.05, 0, 0, 0, 0, 0, 0, false, false, false, 1, 0},
        {3.95, 0, 0, 0, 0, 0, 0, false, false, false, 1, 0},
        {4.05, 1, 1, 1, 0, 0, 0, false, false, false, 1, 1},
        {4.15, 255, 1, 1, 0, 0, 0, false, false, false, 1, 1},
        {4.25, 255, 1, 1, 1, 1, 0, true, false, false, 1, 2},
        {4.35, 255, 255, 255, 1, 1, 0, true, false, true, 1, 2},
        {4.55, 255, 255, 255, 255, 255, 0, true, false, true, 1, 3},
        {4.95, 255, 255, 255, 255, 255, 0, true, false, true, 1, 5},
        {5.05, 255, 255, 255, 255, 255, 1, true, true, true, 1, 4},
        {5.5, 255, 255, 255, 255, 255, 255, true, true, true, 1, 2},
        {6.0, 255, 255, 255, 255, 255, 255, true, true, true, 1, 0},
    };
    for (const auto& s : samples) {
        stepTo(s.t);
        SCOPED_TRACE(testing::Message() << "t = " << s.t);
        // 1 means "fading in": above 0, below full.
        auto check = [](int expected, int actual) {
            if (expected == 1) {
                EXPECT_GT(actual, 0);
                EXPECT_LT(actual, 255);
            } else {
                EXPECT_EQ(actual, expected);
            }
        };
        check(s.star, p->getStarImg()->opacity());
        check(s.ribbon, p->getTitleRibbon()->opacity());
        check(s.deco, p->getDeco1()->opacity());
        check(s.deco, p->getDeco2()->opacity());
        check(s.sub, p->getSubRibbon()->opacity());
        check(s.title, p->getTitleLabel()->opacity());
        check(s.button, p->getGoHomeBtn()->opacity());
        EXPECT_EQ(p->getSubRibbon()->isVisible(), s.subShown);
        EXPECT_EQ(p->getGoHomeBtn()->isVisible(), s.buttonShown);
        ASSERT_NE(p->getStarParticle(), nullptr);
        EXPECT_EQ(p->getStarParticle()->isVisible(), s.particle);
        EXPECT_EQ(soundPlays("sound/Star_3.ogg").size(), starPlays + s.sounds);
        EXPECT_EQ(copies(), s.liveCopies);
        // The basket is reached but not introduced (state 1): the gauge stays transparent.
        EXPECT_EQ(p->getBasketGaugeBack()->opacity(), 0);
        // The show carries no popup-action tag.
        EXPECT_EQ(p->runningActionCountByTag(UIBasePopup::kPopupActionTag), 0);
    }
}

TEST_F(SuccessPopupTest, TheUpperRibbonComesFromBelowAtHalfScale) {
    UISuccessPopup* p = open();
    ASSERT_NE(p, nullptr);
    stepTo(4.1);
    EXPECT_FLOAT_EQ(p->getSubRibbon()->scale(), 0.5f);
    EXPECT_FLOAT_EQ(p->getSubRibbon()->position().y, kH - 115.f);
    stepTo(4.4);
    // Back-out easing overshoots its place before it settles.
    EXPECT_GT(p->getSubRibbon()->position().y, kH - 65.f);
    stepTo(4.6);
    EXPECT_FLOAT_EQ(p->getSubRibbon()->scale(), 1.f);
    EXPECT_NEAR(p->getSubRibbon()->position().y, kH - 65.f, 0.01f);
}

TEST_F(SuccessPopupTest, TheBasketGaugeFollowsTheStack) {
    const struct {
        int stack;
        int saved;
        float barFrom;
        float barTo;
        bool bounce;
        const char* picture;
    } cases[] = {
        {0, 1, 0.f, 100.f / 3.f, true, "basket_popup_basket01.png"},
        {1, 2, 100.f / 3.f, 200.f / 3.f, true, "basket_popup_basket02.png"},
        {2, 3, 200.f / 3.f, 100.f, true, "basket_popup_basket03.png"},
        {3, 3, 100.f, 100.f, false, "basket_popup_basket03.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stack " << c.stack);
        ASSERT_TRUE(bootLevel());
        openBasket();
        setBasketStack(c.stack);
        const std::size_t writes = storeWrites("BasketStack").size();
        UISuccessPopup* p = open();
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->getBoosterBasket(), nullptr);
        EXPECT_EQ(topic(UserSaveData::BASKET_INFO)->GetBasketStack(), c.saved);
        EXPECT_EQ(storeWrites("BasketStack").size(), writes + (c.saved != c.stack ? 1 : 0));
        EXPECT_FLOAT_EQ(p->getBasketProgress()->percentage(), c.barFrom);
        EXPECT_FLOAT_EQ(p->getBoosterBasket()->scale(), 1.f);
        stepTo(4.35);
        EXPECT_EQ(p->getBasketGaugeBack()->opacity(), 0);
        stepTo(4.5);
        EXPECT_GT(p->getBasketGaugeBack()->opacity(), 0);
        stepTo(4.68);
        EXPECT_FLOAT_EQ(p->getBasketProgress()->percentage(), c.barFrom);
        stepTo(4.85);
        if (c.barTo != c.barFrom) {
            EXPECT_GT(p->getBasketProgress()->percentage(), c.barFrom);
            EXPECT_LT(p->getBasketProgress()->percentage(), c.barTo);
        }
        stepTo(5.02);
        EXPECT_FLOAT_EQ(p->getBasketProgress()->percentage(), c.barTo);
        EXPECT_EQ(p->getBoosterBasket()->frameName(), c.picture);
        stepTo(5.1);
        if (c.bounce) {
            EXPECT_LT(p->getBoosterBasket()->scale(), 1.f);
        } else {
            EXPECT_FLOAT_EQ(p->getBoosterBasket()->scale(), 1.f);
        }
        stepTo(5.2);
        if (c.bounce) {
            EXPECT_GT(p->getBoosterBasket()->scale(), 1.f);
        }
        stepTo(5.35);
        EXPECT_FLOAT_EQ(p->getBoosterBasket()->scale(), 1.f);
        EXPECT_EQ(p->getBoosterBasket()->children().size(), c.bounce ? 1u : 0u);
    }
}

TEST_F(SuccessPopupTest, ABasketEventOpenedAfterThePopupWasMadeGetsItsPictureOnceTheBarHasFilled) {
    UISuccessPopup* p = open();
    ASSERT_NE(p, nullptr);
    stepTo(6.0);
    ASSERT_EQ(p->getBoosterBasket(), nullptr);
    ui()->CloseAllPopup();
    step(30);
    openBasket();
    setBasketStack(0);
    UISuccessPopup::ClearBookedFlag();
    p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getBoosterBasket(), nullptr);
    stepTo(5.02);
    ASSERT_NE(p->getBoosterBasket(), nullptr);
    EXPECT_EQ(p->getBoosterBasket()->frameName(), "basket_popup_basket01.png");
    EXPECT_FLOAT_EQ(p->getBoosterBasket()->scale(), 0.8f);
    // No bounce in this show.
    stepTo(5.5);
    EXPECT_FLOAT_EQ(p->getBoosterBasket()->scale(), 0.8f);
    EXPECT_TRUE(p->getBoosterBasket()->children().empty());
}

TEST_F(SuccessPopupTest, AClosedBasketEventRaisesNothingAndLeavesTheGaugeTransparent) {
    setBasketStack(1);
    UISuccessPopup* p = open();
    ASSERT_NE(p, nullptr);
    stepTo(6.0);
    EXPECT_EQ(topic(UserSaveData::BASKET_INFO)->GetBasketStack(), 1);
    EXPECT_EQ(p->getBasketGaugeBack()->opacity(), 0);
    EXPECT_EQ(p->getBasketProgress()->opacity(), 0);
    EXPECT_EQ(p->getBoosterBasket(), nullptr);
}

TEST_F(SuccessPopupTest, TheShowBooksTheWonLevelOnceAndARestartKeepsIt) {
    const struct {
        bool infiniteHearts;
        int coins;
    } cases[] = {{false, 7}, {true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "infinite hearts " << c.infiniteHearts << ", coins " << c.coins);
        ASSERT_TRUE(bootLevel());
        setClears(4);
        DataInfo* hearts = topic(UserSaveData::HEART_INFO);
        hearts->SetGameStartHeartInf(c.infiniteHearts);
        board()->setBreakCoinCount(c.coins);
        const int stars = topic(UserSaveData::STAR_INFO)->GetStarCount();
        const int coins = topic(UserSaveData::COIN_INFO)->GetCoinCount();
        const int heartCount = hearts->GetHeartCount();
        UISuccessPopup* p = open();
        ASSERT_NE(p, nullptr);
        // The title is written from the level just won, before the booking.
        EXPECT_EQ(p->getTitleLabel()->string(), "Level 5");
        auto checkBooked = [&] {
            EXPECT_EQ(save()->getGameClearCount(), 5);
            EXPECT_EQ(topic(UserSaveData::STAR_INFO)->GetStarCount(), stars + 1);
            EXPECT_EQ(topic(UserSaveData::COIN_INFO)->GetCoinCount(), coins + c.coins);
            EXPECT_EQ(topic(UserSaveData::HEART_INFO)->GetHeartCount(), heartCount + (c.infiniteHearts ? 0 : 1));
        };
        checkBooked();
        EXPECT_EQ(board()->getBreakCoinCount(), 0);
        EXPECT_EQ(p->getBookedCoins(), c.coins);
        EXPECT_TRUE(UISuccessPopup::IsClearBooked());
        // A second show of the same level (shown again under a closing popup) books nothing.
        stepTo(1.0);
        const std::size_t starPlays = soundPlays("sound/Star_3.ogg").size();
        p->RunShowAction();
        checkBooked();
        EXPECT_EQ(p->getTitleLabel()->string(), "Level 5");
        // Its timeline starts again: one star sound, at 3.0 s of the new show.
        stepTo(4.5);
        EXPECT_EQ(soundPlays("sound/Star_3.ogg").size(), starPlays + 1);
        // Stopped on the result screen and started again on the same save directory.
        ASSERT_TRUE(restartGame());
        runToTitleEnd();
        checkBooked();
    }
}

TEST_F(SuccessPopupTest, ASecondShowOfTheSameLevelRaisesTheBasketOnce) {
    openBasket();
    setBasketStack(1);
    UISuccessPopup* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(topic(UserSaveData::BASKET_INFO)->GetBasketStack(), 2);
    stepTo(1.0);
    p->RunShowAction();
    EXPECT_EQ(topic(UserSaveData::BASKET_INFO)->GetBasketStack(), 2);
    EXPECT_FLOAT_EQ(p->getBasketProgress()->percentage(), 200.f / 3.f);
    // A new level lowers the flag: its show books and raises again.
    UISuccessPopup::ClearBookedFlag();
    p->RunShowAction();
    EXPECT_EQ(topic(UserSaveData::BASKET_INFO)->GetBasketStack(), 3);
}

TEST_F(SuccessPopupTest, TheTapQueuesItsHomeEventsInOrderAndMovesHome) {
    setClears(11);
    // The beginner pack and the magic pass (open from 3 clears), the special pack (from 5), the
    // propeller (from 6), the piggy bank and the basket (from 2) and the daily ads (from 4) were
    // introduced before: the tap reveals nothing. No block of the propeller period's colour was
    // removed, so its flight is not queued.
    topic(UserSaveData::OPEN_INFO)->SetFinishEventInfo(DataInfo::OPEN_BASKET, true);
    topic(UserSaveData::OPEN_INFO)->SetFinishEventInfo(DataInfo::OPEN_DAILY_ADS, true);
    topic(UserSaveData::OPEN_INFO)->SetFinishEventInfo(DataInfo::OPEN_PROPELLER, true);
    topic(UserSaveData::OPEN_INFO)->SetFinishEventInfo(DataInfo::OPEN_BEGINNERS_PACK, true);
    topic(UserSaveData::OPEN_INFO)->SetFinishEventInfo(DataInfo::OPEN_MAGIC_PASS, true);
    topic(UserSaveData::OPEN_INFO)->SetFinishEventInfo(DataInfo::OPEN_SPECIAL_PACK, true);
    topic(UserSaveData::OPEN_INFO)->SetFinishEventInfo(DataInfo::OPEN_PIGGY_BANK, true);
    board()->setBreakCoinCount(9);
    UISuccessPopup* p = open();
    ASSERT_NE(p, nullptr);
    const int clears = save()->getGameClearCount();
    const int stars = topic(UserSaveData::STAR_INFO)->GetStarCount();
    const std::size_t okPlays = soundPlays("sound/OK_Btn.ogg").size();
    const std::size_t mark = logMark();
    const std::vector<Queued> queued = showAndTap(p);
    // Nothing more is booked at the tap.
    EXPECT_EQ(save()->getGameClearCount(), clears);
    EXPECT_EQ(topic(UserSaveData::STAR_INFO)->GetStarCount(), stars);
    EXPECT_EQ(soundPlays("sound/OK_Btn.ogg").size(), okPlays + 1);
    // n = 12: the offer (the day allows it), the interstitial, the star and coin flights, the magic
    // pass point (the pass is introduced and the sample season runs), the start button's change.
    EXPECT_EQ(priorities(queued), (std::vector<int>{12, 11, 10, 8, 3, 1}));
    const struct {
        int priority;
        bool sequenceSlot;
        int tag;
        float before;
        float after;
        bool waitPopup;
    } expected[] = {
        {12, true, 67375, 2.0f, 0.f, false},
        {11, true, 67375, 0.f, 0.f, true},
        {10, true, 67371, 2.0f, 0.f, false},
        {8, true, 6737, 0.f, 0.f, false},
        {3, false, -1, 0.f, 0.f, false},
        {1, true, -1, 0.5f, 0.5f, true},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(testing::Message() << "priority " << e.priority);
        const Queued* q = find(queued, e.priority);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->sequenceSlot, e.sequenceSlot);
        EXPECT_EQ(q->tag, e.tag);
        EXPECT_FLOAT_EQ(q->before, e.before);
        EXPECT_FLOAT_EQ(q->after, e.after);
        EXPECT_EQ(q->waitPopup, e.waitPopup);
    }
    // The close (run by the popup manager from the next frame): HUD mode 1, the dark layer off,
    // the character's tracks cleared; the start button frozen; the move home.
    step(1);
    EXPECT_TRUE(hasLog("[HudMode] HUD_MODE_GO_TO_HOME", mark));
    EXPECT_EQ(p->getSorkaSpine()->current(0), nullptr);
    EXPECT_TRUE(game()->getIsNoShowAdResume());
    auto* start = dynamic_cast<UIStartButton*>(ui()->FindUIBtn(UI_TYPE_START_BTN));
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->getPuzzleGameClear());
    step(60);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_SUCCESS));
    EXPECT_FALSE(ui()->getMainHud()->getBackBG()->isVisible());
}

TEST_F(SuccessPopupTest, AtHomeTheFlightsPlayOneAfterAnotherByPriority) {
    setClears(3);
    // The beginner pack and the magic pass (open from 3 clears), the piggy bank and the basket
    // (from 2) and the daily ads (from 4, the level won here) were introduced before: only the
    // flights play.
    topic(UserSaveData::OPEN_INFO)->SetFinishEventInfo(DataInfo::OPEN_BASKET, true);
    topic(UserSaveData::OPEN_INFO)->SetFinishEventInfo(DataInfo::OPEN_DAILY_ADS, true);
    topic(UserSaveData::OPEN_INFO)->SetFinishEventInfo(DataInfo::OPEN_BEGINNERS_PACK, true);
    topic(UserSaveData::OPEN_INFO)->SetFinishEventInfo(DataInfo::OPEN_MAGIC_PASS, true);
    topic(UserSaveData::OPEN_INFO)->SetFinishEventInfo(DataInfo::OPEN_PIGGY_BANK, true);
    board()->setBreakCoinCount(0);
    UISuccessPopup* p = open();
    ASSERT_NE(p, nullptr);
    stepTo(5.5);
    events()->PopAllEvent();
    const std::size_t landed = soundPlays("sound/Star_Get.ogg").size();
    const std::size_t coinsLanded = soundPlays("sound/Coins.ogg").size();
    tap(p);
    step(60 * 8);
    // The star lands ("Star_Get"); a level won with no coins still flies one coin ("Coins"), after
    // the star's flight; the magic pass point (the pass is introduced) lands last, also with
    // "Star_Get".
    const auto starLands = soundPlays("sound/Star_Get.ogg");
    const auto coinLands = soundPlays("sound/Coins.ogg");
    ASSERT_EQ(starLands.size(), landed + 2);
    ASSERT_EQ(coinLands.size(), coinsLanded + 1);
    EXPECT_LT(starLands[landed].frame, coinLands.back().frame);
    EXPECT_LT(coinLands.back().frame, starLands.back().frame);
    auto* coinFx = dynamic_cast<GetCoinHomeFx*>(FxManager::PeekInstance()->GetFx(FxManager::FX_GET_COIN_HOME));
    ASSERT_NE(coinFx, nullptr);
    EXPECT_EQ(coinFx->getCoinAmount(), 0);
    EXPECT_EQ(coinFx->getCoinCount(), 1);
    // The point fills the pass's first stage, whose level-up opens the pass popup; once it is
    // closed the rest of the queue plays.
    bool passPopup = false;
    for (int i = 0; i < 60 * 10 && (events()->GetEventCount() > 0 || ui()->IsOpenPopup()); ++i) {
        step(1);
        passPopup = passPopup || ui()->IsOpenPopup(POPUP_MAGIC_PASS);
        if (ui()->IsOpenPopup() && !events()->IsPopupActionEventRunning()) ui()->ClosePopup(false);
    }
    EXPECT_TRUE(passPopup);
    EXPECT_EQ(events()->GetEventCount(), 0u);
}

TEST_F(SuccessPopupTest, TheStarAndCoinTextsKeepTheirShownValuesWhileTheirFlightsRun) {
    setClears(3);
    board()->setBreakCoinCount(25);
    DataInfo* stars = topic(UserSaveData::STAR_INFO);
    DataInfo* coins = topic(UserSaveData::COIN_INFO);
    const std::string starsShown = stars->GetStringStarCount();
    const std::string coinsShown = coins->GetStringCoinCount();
    UISuccessPopup* p = open();
    ASSERT_NE(p, nullptr);
    stepTo(5.5);  // the show has booked the star and the coins
    events()->PopAllEvent();
    tap(p);
    bool starFlight = false;
    bool coinFlight = false;
    std::string coinsAtCoinFlight;
    for (int f = 0; f < 60 * 8 && !(starFlight && coinFlight); ++f) {
        step(1);
        if (events()->IsStarRewardRunning()) {
            starFlight = true;
            EXPECT_EQ(stars->GetStringStarCount(), starsShown) << "frame " << f;
            EXPECT_EQ(coins->GetStringCoinCount(), coinsShown) << "frame " << f;
        }
        // The coin flight carries the reward tag: the coin text holds what it showed when the coin
        // flight started. (The queue starts the coin show one frame after the star's has ended,
        // and a HUD read in that frame already sees the new count.)
        if (events()->IsRewardRunning()) {
            if (!coinFlight) coinsAtCoinFlight = coins->GetStringCoinCount();
            coinFlight = true;
            EXPECT_EQ(coins->GetStringCoinCount(), coinsAtCoinFlight) << "frame " << f;
        }
    }
    EXPECT_TRUE(starFlight);
    EXPECT_TRUE(coinFlight);
    // Once the flights have played, the texts show what was booked.
    step(60 * 8);
    EXPECT_EQ(stars->GetStringStarCount(), std::to_string(std::stoi(starsShown) + 1));
    EXPECT_EQ(coins->GetStringCoinCount(), std::to_string(std::stoi(coinsShown) + 25));
}

TEST_F(SuccessPopupTest, TheAdsBranchByClearCountReviewAndAdsState) {
    const struct {
        int clearsBefore;  // the booked clear count n is one more
        bool reviewAsked;
        bool adsRemoved;
        bool offeredToday;
        bool review, offer, interstitial;
    } cases[] = {
        {9, false, false, false, false, false, false},   // n = 10: neither
        {10, false, false, false, false, true, true},    // n = 11
        {10, false, false, true, false, false, true},    // the offer was already shown today
        {16, false, false, false, false, true, true},    // n = 17
        {17, false, false, false, true, false, false},   // n = 18, never asked: the review only
        {17, true, false, false, false, true, true},     // n = 18, asked before
        {20, false, true, false, true, false, false},    // ads removed: the review still comes
        {20, true, true, false, false, false, false},    // ads removed, asked: nothing
        {12, false, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "clears " << c.clearsBefore << " asked " << c.reviewAsked << " removed "
                                        << c.adsRemoved << " offered " << c.offeredToday);
        ASSERT_TRUE(bootLevel());
        setClears(c.clearsBefore);
        save()->setReview(c.reviewAsked);
        DataInfo* ads = topic(UserSaveData::ADS_SKIP_INFO);
        ads->SetAdsSkip(c.adsRemoved);
        if (c.offeredToday) ads->UpdateLastOpenAdsPopupDayTimeAndStamp();
        UISuccessPopup* p = open();
        ASSERT_NE(p, nullptr);
        const std::size_t dayWrites = storeWrites("LastOpenAdsPopupdDay").size();
        const std::size_t flagWrites = storeWrites("CanOpenAdsPopup").size();
        const std::size_t mark = logMark();
        const std::vector<Queued> queued = showAndTap(p);
        const Queued* review = find(queued, 13);
        EXPECT_EQ(review != nullptr, c.review);
        if (review) {
            EXPECT_FALSE(review->sequenceSlot);
            EXPECT_EQ(review->tag, -1);
            EXPECT_FLOAT_EQ(review->before, 2.0f);
            EXPECT_FALSE(review->waitPopup);
        }
        EXPECT_EQ(find(queued, 12) != nullptr, c.offer);
        EXPECT_EQ(find(queued, 11) != nullptr, c.interstitial);
        EXPECT_EQ(game()->getIsNoShowAdResume(), c.interstitial);
        const std::string adsLog = "g_USERDATA->getGameClearCount(): " + std::to_string(c.clearsBefore + 1);
        EXPECT_EQ(hasLog(adsLog, mark), !c.review);
        EXPECT_EQ(logStartingWith("m_fNoRewardCoolTimer:  ", mark).size(), c.offer ? 1u : 0u);
        EXPECT_EQ(storeWrites("LastOpenAdsPopupdDay").size(), dayWrites + (c.offer ? 1 : 0));
        EXPECT_EQ(storeWrites("CanOpenAdsPopup").size(), flagWrites + (c.offer ? 1 : 0));
        if (c.offer) {
            EXPECT_FALSE(ads->GetCanOpenAdsPopup());
        }
    }
}

TEST_F(SuccessPopupTest, TheNoAdsOfferOpensOnceOnADayOfTheMonth) {
    DataInfo* ads = topic(UserSaveData::ADS_SKIP_INFO);
    ads->ComputeCanOpenAdsPopup();
    EXPECT_TRUE(ads->GetCanOpenAdsPopup());  // never opened
    ads->UpdateLastOpenAdsPopupDayTimeAndStamp();
    const std::int64_t opened = platform::clock::nowSeconds();
    for (std::int64_t later : {std::int64_t{0}, std::int64_t{3600}, std::int64_t{86400}, std::int64_t{86400} * 40}) {
        platform::clock::setWallSeconds(opened + later);
        // Only a later moment on another day of the month opens it again, whatever the hour.
        const bool sameDay = platform::clock::localTime(opened).day == platform::clock::localTime(opened + later).day;
        ads->ComputeCanOpenAdsPopup();
        EXPECT_EQ(ads->GetCanOpenAdsPopup(), later > 0 && !sameDay) << later;
        if (later == 86400) {
            EXPECT_TRUE(ads->GetCanOpenAdsPopup());
        }
    }
    // The saved day and moment come back after a restart.
    ASSERT_TRUE(restartGame());
    platform::clock::setWallSeconds(opened + 60);
    ASSERT_EQ(platform::clock::localTime(opened).day, platform::clock::localTime(opened + 60).day);
    topic(UserSaveData::ADS_SKIP_INFO)->ComputeCanOpenAdsPopup();
    EXPECT_FALSE(topic(UserSaveData::ADS_SKIP_INFO)->GetCanOpenAdsPopup());
}

TEST_F(SuccessPopupTest, AReviewThatNeverRanIsQueuedAgainAtTheNextClear) {
    setClears(17);
    UISuccessPopup* p = open();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(find(showAndTap(p), 13), nullptr);
    step(60);
    // The next level is won: a new show, a new tap; the review was never asked.
    UISuccessPopup::ClearBookedFlag();
    p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(save()->getGameClearCount(), 19);
    const std::vector<Queued> queued = showAndTap(p);
    EXPECT_NE(find(queued, 13), nullptr);
    EXPECT_EQ(find(queued, 11), nullptr);
}

TEST_F(SuccessPopupTest, TheNoRewardCountdownFallsEveryFrameAndCanHoldBackTheInterstitial) {
    UISuccessPopup* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_LE(p->getNoRewardCoolTimer(), 0.f);
    stepTo(1.0);
    EXPECT_NEAR(p->getNoRewardCoolTimer(), -1.0f, 0.02f);
    const struct {
        float countdown;
        bool interstitial;
        float after;
    } cases[] = {{5.f, false, 90.f}, {0.f, true, 0.f}, {-3.f, true, -3.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "countdown " << c.countdown);
        ASSERT_TRUE(bootLevel());
        setClears(12);
        game()->setIsNoShowAdResume(false);
        p = open();
        ASSERT_NE(p, nullptr);
        stepTo(5.5);
        events()->PopAllEvent();
        p->setNoRewardCoolTimer(c.countdown);
        tap(p);
        const std::vector<Queued> queued = drain();
        EXPECT_EQ(find(queued, 11) != nullptr, c.interstitial);
        EXPECT_EQ(game()->getIsNoShowAdResume(), c.interstitial);
        EXPECT_FLOAT_EQ(p->getNoRewardCoolTimer(), c.after);
    }
}

TEST_F(SuccessPopupTest, TheTapActsOnlyOnAnEndedTouchOfTheGoHomeButtonWhileNothingHoldsIt) {
    UISuccessPopup* p = open();
    ASSERT_NE(p, nullptr);
    stepTo(5.5);
    events()->PopAllEvent();
    for (platform::ui::TouchEventType type : {platform::ui::kTouchBegan, platform::ui::kTouchMoved,
                                               platform::ui::kTouchCancelled}) {
        tap(p, type);
        EXPECT_EQ(events()->GetEventCount(), 0u) << type;
    }
    p->touchEvent(p->getStarImg(), platform::ui::kTouchEnded);
    EXPECT_EQ(events()->GetEventCount(), 0u);
    for (ENUM_TOUCH_DISABLE flag : {TOUCH_DISABLE_FIRST, TOUCH_DISABLE_SECOND}) {
        game()->setTouchDisable(flag, true);
        tap(p);
        EXPECT_EQ(events()->GetEventCount(), 0u) << flag;
        game()->setTouchDisable(flag, false);
    }
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_SUCCESS));
    tap(p);
    EXPECT_GT(events()->GetEventCount(), 0u);
    // A second tap during the close sequence (tag 5585) is ignored.
    step(2);
    ASSERT_TRUE(events()->IsPopupActionEventRunning());
    const std::size_t count = events()->GetEventCount();
    const std::size_t okPlays = soundPlays("sound/OK_Btn.ogg").size();
    const int clears = save()->getGameClearCount();
    tap(p);
    EXPECT_EQ(events()->GetEventCount(), count);
    EXPECT_EQ(soundPlays("sound/OK_Btn.ogg").size(), okPlays);
    EXPECT_EQ(save()->getGameClearCount(), clears);
}

TEST_F(SuccessPopupTest, WithoutABoardNoCoinFlightAndWithoutAStartButtonNoFreezeNorChange) {
    {
        UISuccessPopup* p = open();
        ASSERT_NE(p, nullptr);
        stepTo(5.5);
        events()->PopAllEvent();
        PuzzlePlay* kept = board();
        game()->setPuzzlePlay(nullptr);
        tap(p);
        const std::vector<Queued> queued = drain();
        game()->setPuzzlePlay(kept);
        EXPECT_EQ(priorities(queued), (std::vector<int>{10, 1}));
    }
    ASSERT_TRUE(bootLevel());
    {
        UISuccessPopup* p = open();
        ASSERT_NE(p, nullptr);
        stepTo(5.5);
        events()->PopAllEvent();
        MainHud* hud = ui()->getMainHud();
        auto* start = dynamic_cast<UIStartButton*>(ui()->FindUIBtn(UI_TYPE_START_BTN));
        ASSERT_NE(start, nullptr);
        ui()->setMainHud(nullptr);
        tap(p);
        ui()->setMainHud(hud);
        EXPECT_EQ(priorities(drain()), (std::vector<int>{10, 8}));
        EXPECT_FALSE(start->getPuzzleGameClear());
    }
}

TEST_F(SuccessPopupTest, TheStartButtonChangeWaitsLongerInTheFirstRoomOnceTheTaskPopupIsExplained) {
    for (bool explained : {false, true}) {
        SCOPED_TRACE(testing::Message() << "explained " << explained);
        ASSERT_TRUE(bootLevel());
        DataInfo* unlock = topic(UserSaveData::OPEN_INFO);
        if (explained) {
            const int level = unlock->GetEventOpenLevel(DataInfo::OPEN_TUTO_TASK_POPUP_BTN);
            if (save()->getGameClearCount() < level) setClears(level);
            unlock->SetFinishEventInfo(DataInfo::OPEN_TUTO_TASK_POPUP_BTN, true);
            ASSERT_EQ(unlock->CheckEventInfo(DataInfo::OPEN_TUTO_TASK_POPUP_BTN), 2);
        }
        UISuccessPopup* p = open();
        ASSERT_NE(p, nullptr);
        const std::vector<Queued> queued = showAndTap(p);
        const Queued* change = find(queued, 1);
        ASSERT_NE(change, nullptr);
        EXPECT_FLOAT_EQ(change->before, 0.5f);
        EXPECT_FLOAT_EQ(change->after, explained ? 1.2f : 0.5f);
        EXPECT_TRUE(change->waitPopup);
        // Room 1's first task is on offer and the star of the cleared level pays for it: once the
        // task popup is explained it is queued too.
        EXPECT_EQ(find(queued, 0) != nullptr, explained);
    }
}

TEST(SuccessPopupTaskRule, TheTaskPopupOpensWhenTheStarsReachTheNeedUnlessThereIsNoTask) {
    const struct {
        int stars, need;
        bool open;
    } cases[] = {{4, 5, false}, {5, 5, true}, {6, 5, true}, {0, 0, true}, {9999, 9999, false}, {20000, 9999, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(UISuccessPopup::ShouldOpenTaskPopup(c.stars, c.need), c.open) << c.stars << " / " << c.need;
    }
}

}  // namespace
