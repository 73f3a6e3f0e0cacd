// The home screen's start, coin, star and area buttons: taps open their popups only when the touch
// ends and nothing blocks them; the counter plates' labels follow the counts only while the plate
// stands still in view; plates and icons share their pressed look; the start button's looks for a
// normal and a hard next level, its freeze after a won level and its change shows.
//
// Every test starts at home after a launch with saved clears (as the runner's --clears makes it),
// once the home group has come in and the launch's events are over. The shipped hard-level list
// flags level 4 (three clears) as hard and level 5 as normal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner/runner_save.h"
#include "common/CustomLabel.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "hud/UIHomeCounterButtons.h"
#include "hud/UIStartButton.h"
#include "platform/action.h"
#include "platform/particle.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

namespace act = platform::act;
using platform::Vec2;
using platform::ui::PushButton;
using platform::ui::TouchEventType;

constexpr int kHardClears = 3;    // the next level, 4, is hard
constexpr int kNormalClears = 4;  // the next level, 5, is normal
// Frames from the launch until the home group stands and the launch's events are over.
constexpr int kFramesToQuietHome = 60 * 6;
// Frames past the tap sound's 150 ms replay interval.
constexpr int kPastSoundInterval = 10;
constexpr int kHudBackFrames = 60;  // the home buttons' show after a popup put them away

class HudHomeButtonsTest : public velmora::test::GameFixture {
protected:
    void bootHome(int clears) {
        velmora::test::GameBootOptions options;
        options.beforeLaunch = [clears] { velmora::runner::applyClears(clears); };
        ASSERT_TRUE(bootGame(options));
        step(kFramesToQuietHome);
        hud = UIManager::GetInstance()->getMainHud();
        ASSERT_NE(hud, nullptr);
        ASSERT_FALSE(UIManager::GetInstance()->IsOpenPopup());
        ASSERT_FALSE(EventManager::GetInstance()->IsEventRunning());
    }

    UIBaseBtn* widget(eUI_TYPE id) const { return hud->FindUIBtn(id); }
    UIStartButton* start() const { return dynamic_cast<UIStartButton*>(widget(UI_TYPE_START_BTN)); }
    PushButton* plusBadge() const {
        auto* icon = dynamic_cast<UICoinIconButton*>(widget(UI_TYPE_COIN_ICON_BTN));
        return icon ? icon->getPlusButton() : nullptr;
    }
    static CustomLabel* label(PushButton* b) { return dynamic_cast<CustomLabel*>(b->titleLabel()); }

    std::vector<ePOPUPTYPE> openRequests() const { return UIManager::GetInstance()->getOpenRequests(); }
    int tapSounds() const { return static_cast<int>(soundPlays("sound/OK_Btn.ogg").size()); }
    static DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::GetInstance()->GetDataInfo(type); }

    // Every popup closed and its close over.
    void closePopups() {
        UIManager::GetInstance()->CloseAllPopup();
        for (int i = 0; i < 120 && EventManager::GetInstance()->IsPopupActionEventRunning(); ++i) step();
        // The level start popup puts the home buttons away while it is up; they slide back in.
        step(kHudBackFrames);
        step(kPastSoundInterval);
    }

    MainHud* hud = nullptr;
};

// ---- taps ---------------------------------------------------------------------------------------

struct TapCase {
    const char* name;
    eUI_TYPE id;
    bool badge;  // the coin icon's plus badge rather than the widget itself
    ePOPUPTYPE popup;
};

const TapCase kTapCases[] = {
    {"start", UI_TYPE_START_BTN, false, POPUP_START_INFO},
    {"coin plate", UI_TYPE_COIN_BTN, false, POPUP_IN_APP_SHOP},
    {"coin icon", UI_TYPE_COIN_ICON_BTN, false, POPUP_IN_APP_SHOP},
    {"plus badge", UI_TYPE_COIN_ICON_BTN, true, POPUP_IN_APP_SHOP},
    {"star plate", UI_TYPE_STAR_BTN, false, POPUP_EARN_STAR},
    {"star icon", UI_TYPE_STAR_ICON_BTN, false, POPUP_EARN_STAR},
    {"area", UI_TYPE_AREA_BTN, false, POPUP_AREA},
};

TEST_F(HudHomeButtonsTest, ATapOnEachButtonOpensItsPopupAndSounds) {
    bootHome(kHardClears);
    for (const TapCase& c : kTapCases) {
        SCOPED_TRACE(c.name);
        PushButton* target = c.badge ? plusBadge() : widget(c.id);
        ASSERT_NE(target, nullptr);
        const std::size_t requests = openRequests().size();
        const int sounds = tapSounds();
        // Real input: the handler each button installed on entering the scene takes the tap.
        auto tap = harness().tapNode(target);
        ASSERT_TRUE(tap) << tap.error;
        ASSERT_EQ(openRequests().size(), requests + 1);
        EXPECT_EQ(openRequests().back(), c.popup);
        EXPECT_EQ(tapSounds(), sounds + 1);
        closePopups();
    }
}

TEST_F(HudHomeButtonsTest, OnlyTheEndOfATouchActs) {
    bootHome(kHardClears);
    const std::size_t requests = openRequests().size();
    const int sounds = tapSounds();
    for (const TapCase& c : kTapCases) {
        if (c.badge) continue;
        SCOPED_TRACE(c.name);
        UIBaseBtn* b = widget(c.id);
        for (TouchEventType phase : {platform::ui::kTouchBegan, platform::ui::kTouchMoved, platform::ui::kTouchCancelled}) {
            EXPECT_TRUE(b->touchEvent(b, phase)) << phase;
        }
    }
    step();
    EXPECT_EQ(openRequests().size(), requests);
    EXPECT_EQ(tapSounds(), sounds);
}

TEST_F(HudHomeButtonsTest, TapsAreRefusedWhileSomethingBlocksThemAndStillSound) {
    bootHome(kHardClears);
    struct Refusal {
        const char* name;
        void (*block)(MainHud*);
    };
    const Refusal refusals[] = {
        {"a popup is open", [](MainHud*) { UIManager::GetInstance()->OpenPopup(POPUP_TASK); }},
        {"a popup action runs",
         [](MainHud* hud) {
             platform::Action* a = act::wait(10.f);
             a->setTag(EventManager::kTagPopupAction);
             hud->run(a);
         }},
        {"the button's own show runs", nullptr},
    };
    for (const Refusal& r : refusals) {
        for (const TapCase& c : kTapCases) {
            if (c.badge) continue;
            SCOPED_TRACE(std::string(r.name) + ": " + c.name);
            UIBaseBtn* b = widget(c.id);
            if (r.block) {
                r.block(hud);
            } else {
                b->RunShowAction();
            }
            step();
            const std::size_t requests = openRequests().size();
            const int sounds = tapSounds();
            EXPECT_FALSE(b->touchEvent(b, platform::ui::kTouchEnded));
            EXPECT_EQ(openRequests().size(), requests);
            EXPECT_EQ(tapSounds(), sounds + 1);
            hud->stopActionsByTag(EventManager::kTagPopupAction);
            closePopups();
            step(60);  // the show's end
        }
    }
}

// ---- counter plates -----------------------------------------------------------------------------

TEST_F(HudHomeButtonsTest, CountLabelsAreTheTitlesMovedRightInWhite) {
    bootHome(kHardClears);
    for (eUI_TYPE id : {UI_TYPE_COIN_BTN, UI_TYPE_STAR_BTN}) {
        SCOPED_TRACE(id);
        UIBaseBtn* plate = widget(id);
        CustomLabel* l = label(plate);
        ASSERT_NE(l, nullptr);
        EXPECT_FLOAT_EQ(l->fontSize(), 32.5f);
        EXPECT_FLOAT_EQ(l->getMaxWidth(), 80.f);
        EXPECT_TRUE(l->isKeepFitting());
        EXPECT_EQ(l->textColor(), platform::Color4B(255, 255, 255, 255));
        EXPECT_EQ(l->position(), Vec2(plate->contentSize().width * 0.5f + 18.f, plate->contentSize().height * 0.5f));
    }
    EXPECT_EQ(label(widget(UI_TYPE_COIN_BTN))->string(), topic(UserSaveData::COIN_INFO)->GetStringCoinCount());
    EXPECT_EQ(label(widget(UI_TYPE_STAR_BTN))->string(), topic(UserSaveData::STAR_INFO)->GetStringStarCount());
}

TEST_F(HudHomeButtonsTest, CountLabelsFollowTheCountsOnlyWhileTheirPlateIsStillAndShown) {
    bootHome(kHardClears);
    struct Plate {
        eUI_TYPE id;
        void (*add)(int);
        std::string (*text)();
    };
    const Plate plates[] = {
        {UI_TYPE_COIN_BTN, [](int n) { topic(UserSaveData::COIN_INFO)->AddCoinCount(n); },
         [] { return topic(UserSaveData::COIN_INFO)->GetStringCoinCount(); }},
        {UI_TYPE_STAR_BTN, [](int n) { topic(UserSaveData::STAR_INFO)->AddStarCount(n); },
         [] { return topic(UserSaveData::STAR_INFO)->GetStringStarCount(); }},
    };
    for (const Plate& p : plates) {
        SCOPED_TRACE(p.id);
        UIBaseBtn* plate = widget(p.id);
        CustomLabel* l = label(plate);
        ASSERT_NE(l, nullptr);

        // Still and shown: the next frame shows the new count.
        p.add(7);
        step();
        EXPECT_EQ(l->string(), p.text());

        // During the plate's show move the label holds; it catches up once the plate stands.
        const std::string held = l->string();
        plate->RunShowAction();
        p.add(5);
        step(5);
        ASSERT_GT(plate->runningActionCount(), 0);
        EXPECT_EQ(l->string(), held);
        for (int i = 0; i < 120 && plate->runningActionCount() > 0; ++i) step();
        step();
        EXPECT_EQ(l->string(), p.text());

        // Hidden: it holds.
        plate->setVisible(false);
        const std::string hidden = l->string();
        p.add(3);
        step(3);
        EXPECT_EQ(l->string(), hidden);
        plate->setVisible(true);
        step();
        EXPECT_EQ(l->string(), p.text());
    }
}

TEST_F(HudHomeButtonsTest, ACountLabelIsRefreshedOnlyWhileItsPlateIsInTheScene) {
    bootHome(kHardClears);
    UICoinButton* plate = UICoinButton::create("label_back.png", "label_back.png", "label_back.png", nullptr,
                                               platform::ui::TextureSource::Frame);
    ASSERT_NE(plate, nullptr);
    plate->retain();
    CustomLabel* l = label(plate);
    ASSERT_NE(l, nullptr);
    step(2);
    EXPECT_EQ(l->string(), "100");  // the placeholder, outside the scene

    hud->addChild(plate);
    step();
    EXPECT_EQ(l->string(), topic(UserSaveData::COIN_INFO)->GetStringCoinCount());

    plate->removeFromParentAndCleanup(false);
    const std::string left = l->string();
    topic(UserSaveData::COIN_INFO)->AddCoinCount(11);
    step(2);
    EXPECT_EQ(l->string(), left);
    plate->release();
}

// ---- pressed look -------------------------------------------------------------------------------

TEST_F(HudHomeButtonsTest, PlatesAndIconsShareTheirPressedLook) {
    bootHome(kHardClears);
    struct Case {
        const char* name;
        eUI_TYPE pressed;
        std::vector<eUI_TYPE> twins;
        bool badge;  // the plus badge lights up too
    };
    const Case cases[] = {
        {"coin plate", UI_TYPE_COIN_BTN, {UI_TYPE_COIN_ICON_BTN}, true},
        {"coin icon", UI_TYPE_COIN_ICON_BTN, {UI_TYPE_COIN_BTN}, true},
        {"star plate", UI_TYPE_STAR_BTN, {UI_TYPE_STAR_ICON_BTN}, false},
        {"star icon", UI_TYPE_STAR_ICON_BTN, {UI_TYPE_STAR_BTN}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIBaseBtn* b = widget(c.pressed);
        const Vec2 at = b->toWorld(Vec2(b->contentSize().width * 0.5f, b->contentSize().height * 0.5f));
        harness().touchDown(at.x, at.y);
        EXPECT_TRUE(b->isHighlighted());
        for (eUI_TYPE twin : c.twins) EXPECT_TRUE(widget(twin)->isHighlighted()) << twin;
        EXPECT_EQ(plusBadge()->isHighlighted(), c.badge);
        // Moved off and released: everything back to normal (the tap is not a tap then).
        harness().touchMove(at.x, at.y + 300.f);
        harness().touchUp(at.x, at.y + 300.f);
        EXPECT_FALSE(b->isHighlighted());
        for (eUI_TYPE twin : c.twins) EXPECT_FALSE(widget(twin)->isHighlighted()) << twin;
        EXPECT_FALSE(plusBadge()->isHighlighted());
        step();
    }
    EXPECT_FALSE(UIManager::GetInstance()->IsOpenPopup());
}

TEST_F(HudHomeButtonsTest, NothingIsSharedWithoutAHud) {
    bootHome(kHardClears);
    UIManager* ui = UIManager::GetInstance();
    ui->setMainHud(nullptr);
    UIBaseBtn* coinIcon = widget(UI_TYPE_COIN_ICON_BTN);
    for (eUI_TYPE id : {UI_TYPE_COIN_BTN, UI_TYPE_COIN_ICON_BTN, UI_TYPE_STAR_BTN}) {
        widget(id)->setHighlighted(true);
    }
    EXPECT_FALSE(widget(UI_TYPE_STAR_ICON_BTN)->isHighlighted());
    EXPECT_FALSE(plusBadge()->isHighlighted());
    coinIcon->setHighlighted(false);
    EXPECT_TRUE(widget(UI_TYPE_COIN_BTN)->isHighlighted());
    ui->setMainHud(hud);
}

// ---- start button -------------------------------------------------------------------------------

struct LookCase {
    int clears;
    const char* text;
    const char* image;
    platform::Color4B outline;
    platform::Color4B shadow;
};

void expectLook(UIStartButton* b, const char* text, const char* image, const platform::Color4B& outline,
                const platform::Color4B& shadow) {
    CustomLabel* l = dynamic_cast<CustomLabel*>(b->titleLabel());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->string(), text);
    EXPECT_EQ(b->normalImageName(), image);
    EXPECT_EQ(b->pressedImageName(), image);
    EXPECT_EQ(b->disabledImageName(), image);
    EXPECT_EQ(l->outlineColor(), outline);
    EXPECT_EQ(l->outlineWidth(), 3);
    EXPECT_TRUE(l->hasShadow());
    EXPECT_EQ(l->shadowColor(), shadow);
    EXPECT_EQ(l->shadowOffset(), platform::Size(2.f, -2.f));
    EXPECT_EQ(l->shadowBlur(), 0);
    // The label keeps its offset from the centre whatever the picture.
    EXPECT_EQ(l->position(), Vec2(b->contentSize().width * 0.5f - 2.5f, b->contentSize().height * 0.5f + 5.f));
}

const platform::Color4B kGreen(0, 127, 34, 255), kGreenShadow(64, 160, 30, 255);
const platform::Color4B kOrange(226, 76, 2, 255), kOrangeShadow(247, 120, 11, 255);
const platform::Color4B kCyan(0, 227, 199, 255), kCyanShadow(0, 181, 158, 255);

class HudStartLookTest : public HudHomeButtonsTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(HudStartLookTest, TheNextLevelShowsOnItsPicture) {
    const LookCase& c = GetParam();
    bootHome(c.clears);
    UIStartButton* b = start();
    ASSERT_NE(b, nullptr);
    expectLook(b, c.text, c.image, c.outline, c.shadow);
    CustomLabel* l = dynamic_cast<CustomLabel*>(b->titleLabel());
    EXPECT_FLOAT_EQ(l->getMaxWidth(), 100.f);
    EXPECT_TRUE(l->isKeepFitting());
    EXPECT_FALSE(b->getPuzzleGameClear());
}

INSTANTIATE_TEST_SUITE_P(HudHome, HudStartLookTest,
                         ::testing::Values(LookCase{kHardClears, "4", "btn_play03.png", kOrange, kOrangeShadow},
                                           LookCase{kNormalClears, "5", "btn_play.png", kGreen, kGreenShadow}));

TEST_F(HudHomeButtonsTest, TheGlowIsAnAdditiveCopyOfThePictureThatPulsesForever) {
    bootHome(kHardClears);
    platform::SpriteNode* glow = start()->getGlowSprite();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->parent(), start());
    EXPECT_EQ(glow->frameName(), "btn_play.png");
    EXPECT_EQ(glow->blend(), (platform::BlendFunc{platform::blend::kSrcColor, platform::blend::kOne}));
    EXPECT_EQ(glow->position(), Vec2(150.f, 65.f));

    // A fresh button: the pulse starts when it enters the scene.
    UIStartButton* fresh = UIStartButton::create("btn_play.png", "btn_play.png", "btn_play.png", nullptr,
                                                 platform::ui::TextureSource::Frame);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getGlowSprite()->runningActionCount(), 0);
    hud->addChild(fresh);
    step(61);
    EXPECT_EQ(fresh->getGlowSprite()->opacity(), 200);
    step(60);
    EXPECT_EQ(fresh->getGlowSprite()->opacity(), 0);
    step(60);
    EXPECT_EQ(fresh->getGlowSprite()->opacity(), 200);
    fresh->removeFromParentAndCleanup(true);
}

TEST_F(HudHomeButtonsTest, AWonLevelStaysFrozenThroughAHomeShowUntilTheChangeShow) {
    bootHome(kHardClears);
    UIStartButton* b = start();
    ASSERT_NE(b, nullptr);
    // A won level: the freeze goes up and the clear count on.
    b->setPuzzleGameClear(true);
    UserSaveData::GetInstance()->setGameClearCount(kNormalClears);
    EXPECT_TRUE(b->SetInfo());
    hud->SetHudMode(HUD_MODE_GO_TO_HOME);
    step(60 * 3);
    expectLook(b, "4", "btn_play03.png", kOrange, kOrangeShadow);

    b->ChangeToLevelAndHardBtn();
    EXPECT_EQ(b->runningActionCountByTag(EventManager::kTagPopupAction), 1);
    step(7);  // the pop to 1.2 is over
    EXPECT_FLOAT_EQ(b->scale(), 1.2f);
    platform::ParticleNode* burst = nullptr;
    for (platform::Node* child : b->children()) {
        if (auto* p = dynamic_cast<platform::ParticleNode*>(child)) burst = p;
    }
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->file(), "Particles/home_result_play.plist");
    EXPECT_FLOAT_EQ(burst->scale(), 0.7f);
    EXPECT_FLOAT_EQ(burst->globalZOrder(), 3.f);
    EXPECT_EQ(burst->position(), Vec2(150.f, 65.f));
    // The old look holds through the burst's wait.
    EXPECT_EQ(label(b)->string(), "4");
    EXPECT_TRUE(b->getPuzzleGameClear());

    step(13);  // past the wait: the new look, the freeze down
    expectLook(b, "5", "btn_play.png", kGreen, kGreenShadow);
    EXPECT_FALSE(b->getPuzzleGameClear());
    step(13);
    EXPECT_FLOAT_EQ(b->scale(), 1.f);
    EXPECT_EQ(b->runningActionCountByTag(EventManager::kTagPopupAction), 0);
}

TEST_F(HudHomeButtonsTest, TheExtraChangeKeepsTheFreezeAndLastsUntilTheNextUnfrozenShow) {
    bootHome(kHardClears);
    UIStartButton* b = start();
    for (bool frozen : {true, false}) {
        SCOPED_TRACE(frozen ? "frozen" : "not frozen");
        b->setPuzzleGameClear(frozen);
        b->ChangeToExtraBtn();
        EXPECT_EQ(b->runningActionCountByTag(EventManager::kTagPopupAction), 1);
        step(40);
        EXPECT_EQ(b->runningActionCountByTag(EventManager::kTagPopupAction), 0);
        expectLook(b, "Extra", "btn_play_ex.png", kCyan, kCyanShadow);
        EXPECT_EQ(b->getPuzzleGameClear(), frozen);
        b->SetInfo();
        if (frozen) {
            expectLook(b, "Extra", "btn_play_ex.png", kCyan, kCyanShadow);
        } else {
            expectLook(b, "4", "btn_play03.png", kOrange, kOrangeShadow);
        }
    }
}

}  // namespace
