// The side timers and the coin bar: the picture and label each is made with; the per-frame text
// from its topic while its own visible flag is set (also with its plate hidden), and none while
// the flag is off or the widget is outside the scene; the pass, propeller and bank widgets' taps
// only sound; the beginner-pack timer has no touch callback, on itself or on its picture.
//
// The HUD tests start at home with 40 levels cleared (every side feature introduced), once the
// home group has come in and the launch's events are over.
#include <gtest/gtest.h>

#include <string>

#include "app/runner/runner_save.h"
#include "common/CustomLabel.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "hud/UISideTimers.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/ButtonShowStrategy.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

using platform::Size;
using platform::Vec2;
using platform::ui::PushButton;
using platform::ui::TextureSource;

constexpr int kClears = 40;
constexpr int kFramesToQuietHome = 60 * 6;
constexpr int kPastSoundInterval = 10;
constexpr const char* kBlank = "home_sub_blank.png";
const Size kBlankSize(90, 24);  // assets.manifest
// A point of a timer (in its own space) that its picture does not cover.
const Vec2 kTimerOnlyPoint(85.f, 12.f);
const char* const kMarker = "marker";

DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::GetInstance()->GetDataInfo(type); }

struct TimerCase {
    const char* name;
    eUI_TYPE id;
    eUI_TYPE plate;
    UISideTimer* (*make)();
    const char* startText;
    float fittedFontSize;  // the size fitted to the 50 width limit
    float shift;
    const char* picture;
    bool clicks;  // its taps sound (the beginner-pack timer's reach no handler)
    std::string (*text)();
};

template <class T>
UISideTimer* makeTimer() {
    return T::create(kBlank, kBlank, kBlank, ButtonShowFollow::create(), TextureSource::Frame);
}

const TimerCase kCases[] = {
    // "00:00" at 25 is 62.5 wide: it shrinks to 20; "000" at 20 is 30 wide and fits.
    {"beginner pack timer", UI_TYPE_BEGINNER_PACK_TIMER, UI_TYPE_BEGINNER_PACK_BTN, makeTimer<UIBeginnerPackTimer>,
     "00:00", 20.f, 7.5f, "home_sub_timer.png", false,
     [] { return topic(UserSaveData::BEGINNERS_PACK)->GetStringBeginnersPackRemainTimerShort(); }},
    {"propeller timer", UI_TYPE_PROPELLER_TIMER, UI_TYPE_PROPELLER_BTN, makeTimer<UIPropellerTimer>, "00:00", 20.f,
     7.5f, "home_sub_timer.png", true,
     [] { return topic(UserSaveData::PROPELLER_INFO)->GetStringPropellerEventLeftTimerShort(); }},
    {"magic pass timer", UI_TYPE_MAGIC_PASS_TIMER, UI_TYPE_MAGIC_PASS_BTN, makeTimer<UIMagicPassTimer>, "00:00", 20.f,
     7.5f, "home_sub_timer.png", true,
     [] { return topic(UserSaveData::MAGIC_PASS_INFO)->GetStringMagicPassLeftTimerShort(); }},
    {"piggy bank coin bar", UI_TYPE_PIGGY_BANK_COIN_BAR, UI_TYPE_PIGGY_BANK_BTN, makeTimer<UIPiggyBankCoinBar>, "000",
     20.f, 5.5f, "home_sub_coin.png", true, [] { return topic(UserSaveData::PIGGY_BANK_INFO)->GetStringPiggyBankCoin(); }},
};

CustomLabel* label(const PushButton* b) { return dynamic_cast<CustomLabel*>(b->titleLabel()); }

class HudSideTimersTest : public velmora::test::GameFixture {
protected:
    void bootHome() {
        velmora::test::GameBootOptions options;
        options.beforeLaunch = [] { velmora::runner::applyClears(kClears); };
        ASSERT_TRUE(bootGame(options));
        step(kFramesToQuietHome);
        hud = UIManager::GetInstance()->getMainHud();
        ASSERT_NE(hud, nullptr);
        ASSERT_FALSE(UIManager::GetInstance()->IsOpenPopup());
    }

    UISideTimer* timer(eUI_TYPE id) const { return dynamic_cast<UISideTimer*>(hud->FindUIBtn(id)); }
    int tapSounds() const { return static_cast<int>(soundPlays("sound/OK_Btn.ogg").size()); }

    MainHud* hud = nullptr;
};

TEST_F(HudSideTimersTest, EachIsMadeWithItsPictureAndItsStartLabel) {
    ASSERT_TRUE(bootGame());
    for (const TimerCase& c : kCases) {
        SCOPED_TRACE(c.name);
        UISideTimer* t = c.make();
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->isPressedZoom());
        EXPECT_FLOAT_EQ(t->scale(), 1.05f);
        ASSERT_EQ(t->contentSize(), kBlankSize);

        PushButton* clock = t->getClockImg();
        ASSERT_NE(clock, nullptr);
        EXPECT_EQ(clock->parent(), t);
        EXPECT_EQ(clock->position(), Vec2(10.f, kBlankSize.height / 2));
        EXPECT_EQ(clock->normalImageName(), c.picture);
        EXPECT_EQ(clock->pressedImageName(), c.picture);
        EXPECT_EQ(clock->disabledImageName(), c.picture);
        EXPECT_EQ(clock->textureSource(), TextureSource::Frame);

        CustomLabel* l = label(t);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->string(), c.startText);
        EXPECT_FLOAT_EQ(l->getMaxWidth(), 50.f);
        EXPECT_FALSE(l->isKeepFitting());
        EXPECT_FLOAT_EQ(l->fontSize(), c.fittedFontSize);
        EXPECT_LE(l->contentSize().width, 50.f);
        EXPECT_EQ(l->horizontalAlignment(), platform::TextHAlign::Center);
        EXPECT_EQ(l->verticalAlignment(), platform::TextVAlign::Center);
        // Right of the centre by the class's shift.
        EXPECT_EQ(l->position(), Vec2(kBlankSize.width / 2 + c.shift, kBlankSize.height / 2));
    }
}

TEST_F(HudSideTimersTest, EachFrameTheTextIsTheTopicsWhileTheWidgetsOwnFlagIsSetEvenWithItsPlateHidden) {
    bootHome();
    for (const TimerCase& c : kCases) {
        SCOPED_TRACE(c.name);
        UISideTimer* t = timer(c.id);
        ASSERT_NE(t, nullptr);
        CustomLabel* l = label(t);
        ASSERT_NE(l, nullptr);
        // The start text was replaced on the first visible frame.
        EXPECT_EQ(l->string(), c.text());

        for (bool plateShown : {true, false}) {
            SCOPED_TRACE(plateShown ? "plate shown" : "plate hidden");
            hud->FindUIBtn(c.plate)->setVisible(plateShown);
            t->setVisible(true);
            l->setString(kMarker);
            step();
            EXPECT_EQ(l->string(), c.text());

            // Its own flag off: the label holds whatever it shows.
            t->setVisible(false);
            l->setString(kMarker);
            step(2);
            EXPECT_EQ(l->string(), kMarker);
        }
        t->setVisible(true);
    }
}

TEST_F(HudSideTimersTest, OutsideTheSceneTheLabelKeepsItsStartText) {
    bootHome();
    for (const TimerCase& c : kCases) {
        SCOPED_TRACE(c.name);
        UISideTimer* t = c.make();
        ASSERT_NE(t, nullptr);
        t->retain();
        step(2);
        EXPECT_EQ(label(t)->string(), c.startText);

        hud->addChild(t);
        step();
        EXPECT_EQ(label(t)->string(), c.text());

        t->removeFromParentAndCleanup(false);
        label(t)->setString(kMarker);
        step(2);
        EXPECT_EQ(label(t)->string(), kMarker);
        t->release();
    }
}

TEST_F(HudSideTimersTest, RealTapsOnTheWidgetOrItsPictureOnlySoundAndTheBeginnerPacksReachNothing) {
    bootHome();
    const eUI_TYPE plates[] = {UI_TYPE_SPECIAL_PACK_BTN, UI_TYPE_BEGINNER_PACK_BTN, UI_TYPE_PROPELLER_BTN,
                               UI_TYPE_MAGIC_PASS_BTN,   UI_TYPE_SPECIAL_BASKET_BTN, UI_TYPE_DAILY_ADS_BTN,
                               UI_TYPE_PIGGY_BANK_BTN,   UI_TYPE_CEILING_SYSTEM_BTN};
    for (const TimerCase& c : kCases) {
        // Only this timer's plate visible, standing still where it is shown.
        for (eUI_TYPE id : plates) {
            if (UIBaseBtn* p = hud->FindUIBtn(id)) p->setVisible(id == c.plate);
        }
        UIBaseBtn* plate = hud->FindUIBtn(c.plate);
        plate->stopActions();
        plate->setPosition(plate->getDestPosition());
        plate->setOpacity(255);
        UISideTimer* t = timer(c.id);
        ASSERT_NE(t, nullptr);

        for (bool onPicture : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (onPicture ? ", picture" : ", widget"));
            const std::size_t requests = UIManager::GetInstance()->getOpenRequests().size();
            const int sounds = tapSounds();
            const platform::Size picture = t->getClockImg()->contentSize();
            const Vec2 at = onPicture ? t->getClockImg()->toWorld(Vec2(picture.width * 0.5f, picture.height * 0.5f))
                                      : t->toWorld(kTimerOnlyPoint);
            harness().touchDown(at.x, at.y);
            harness().touchUp(at.x, at.y);
            step(kPastSoundInterval);
            EXPECT_EQ(tapSounds(), sounds + (c.clicks ? 1 : 0));
            EXPECT_EQ(UIManager::GetInstance()->getOpenRequests().size(), requests);
            EXPECT_FALSE(UIManager::GetInstance()->IsOpenPopup());
        }
    }
}

TEST_F(HudSideTimersTest, TheClickingWidgetsAnswerTheGuardAndOpenNothing) {
    bootHome();
    for (const TimerCase& c : kCases) {
        if (!c.clicks) continue;
        SCOPED_TRACE(c.name);
        UISideTimer* t = timer(c.id);
        const std::size_t requests = UIManager::GetInstance()->getOpenRequests().size();
        for (auto phase : {platform::ui::kTouchBegan, platform::ui::kTouchMoved, platform::ui::kTouchCancelled}) {
            EXPECT_TRUE(t->touchEvent(t, phase)) << phase;
        }
        EXPECT_TRUE(t->touchEvent(t, platform::ui::kTouchEnded));
        // Its own show makes the guard refuse; the answer is the guard's.
        t->RunShowAction();
        step();
        EXPECT_FALSE(t->touchEvent(t, platform::ui::kTouchEnded));
        t->stopActions();
        step();
        EXPECT_EQ(UIManager::GetInstance()->getOpenRequests().size(), requests);
    }
}

}  // namespace
