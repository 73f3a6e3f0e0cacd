// The heart plate and the heart icon of the home screen's upper bar: what each heart condition
// shows on them and which popup a tap on the plate, the icon or the plus button opens; the icon
// picture kept when the condition holds; taps refused while a popup is open or animates or a
// reward flies; the pressed look shared between plate, icon and plus button.
//
// Every test starts at home after a launch with saved clears, once the home group has come in and
// the launch's events are over.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/runner/runner_save.h"
#include "common/CustomLabel.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "popups/shop/UIHeartButton.h"
#include "savedata/DataInfo.h"
#include "savedata/HeartInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

namespace act = platform::act;
using platform::Vec2;
using platform::ui::PushButton;

constexpr int kClears = 4;
constexpr int kFramesToQuietHome = 60 * 6;
// Ten frames at 60 a second last about 167 ms, just over the interval, so the next tap can be
// counted by its sound.
constexpr int kPastSoundInterval = 10;  // frames past the tap sound's 150 ms replay interval
constexpr int kHudBackFrames = 60;      // the upper bar's show after a popup put it away
// Two hours is 7200 seconds, which the plate's timer shows as "02:00".
constexpr int kInfiniteSeconds = 2 * 3600;

class HeartButtonsTest : public velmora::test::GameFixture {
protected:
    // The first test also calls this by hand to start a new game for each condition, so it fetches
    // the HUD afresh. The HUD is checked before the widgets because their lookups go through it.
    void SetUp() override {
        velmora::test::GameBootOptions options;
        options.beforeLaunch = [] { velmora::runner::applyClears(kClears); };
        ASSERT_TRUE(bootGame(options));
        step(kFramesToQuietHome);
        hud = UIManager::GetInstance()->getMainHud();
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(plate(), nullptr);
        ASSERT_NE(icon(), nullptr);
        ASSERT_NE(plus(), nullptr);
        ASSERT_FALSE(UIManager::GetInstance()->IsOpenPopup());
    }

    // The widget is looked up on each call rather than kept, so it belongs to the current game
    // even after a restart within a test. The cast gives null if the HUD holds another kind of
    // widget under this type, and SetUp stops on that.
    UIHeartButton* plate() const { return dynamic_cast<UIHeartButton*>(hud->FindUIBtn(UI_TYPE_HEART_BTN)); }
    UIHeartIconButton* icon() const {
        return dynamic_cast<UIHeartIconButton*>(hud->FindUIBtn(UI_TYPE_HEART_ICON_BTN));
    }
    // The plus button is reached through the icon that owns it, and a missing icon gives null
    // instead of a crash.
    PushButton* plus() const { return icon() ? icon()->getPlusButton() : nullptr; }
    static CustomLabel* label(PushButton* b) { return dynamic_cast<CustomLabel*>(b->titleLabel()); }
    // Fetched anew on each call because noHeartCheckYet destroys the save holder. A pointer kept
    // from before that would point to a dead topic.
    static DataInfo* hearts() { return UserSaveData::GetInstance()->GetDataInfo(UserSaveData::HEART_INFO); }

    std::vector<ePOPUPTYPE> openRequests() const { return UIManager::GetInstance()->getOpenRequests(); }
    int tapSounds() const { return static_cast<int>(soundPlays("sound/OK_Btn.ogg").size()); }

    // Brings the home screen back to a state where the next tap counts. The wait for the closing
    // action ends after 120 frames at the latest, then the upper bar gets its 60 frames and the
    // sound its 10, so a call takes 190 frames at most.
    void closePopups() {
        UIManager::GetInstance()->CloseAllPopup();
        for (int i = 0; i < 120 && EventManager::GetInstance()->IsPopupActionEventRunning(); ++i) step();
        step(kHudBackFrames);
        step(kPastSoundInterval);
    }

    MainHud* hud = nullptr;
};

// ---- what each condition shows and opens --------------------------------------------------------

struct ConditionCase {
    const char* name;
    int condition;
    std::function<void()> setUp;
    // The one picture expected for the normal, pressed and disabled states alike.
    const char* picture;
    // Whether the plus button shows. It is tapped in the case only when it does.
    bool plus;
    // When false, a tap must add no open request and the popup field is not read, so the value it
    // holds in that row has no effect.
    bool opens;
    ePOPUPTYPE popup;
};

void fullHearts() { UserSaveData::GetInstance()->GetDataInfo(UserSaveData::HEART_INFO)->SetHeartCount(5); }
void threeHearts() { UserSaveData::GetInstance()->GetDataInfo(UserSaveData::HEART_INFO)->SetHeartCount(3); }
// Adds infinite time and leaves the heart count unset. The condition turns infinite whatever count
// the launch gave.
void infiniteHearts() {
    UserSaveData::GetInstance()->GetDataInfo(UserSaveData::HEART_INFO)->AddHeartInfTime(kInfiniteSeconds);
}
// A fresh save holder outside the scene: its heart topic has run no heart check yet.
void noHeartCheckYet() {
    UserSaveData::DestroyInstance();
    UserSaveData::GetInstance();
}

// Walks the four conditions, each in two halves: first what the widgets show, then a real tap on
// each one that can be tapped. Labels are compared with the heart topic's strings, and those
// strings with fixed texts, so a wrong text in the topic cannot pass just because the label
// repeats it.
TEST_F(HeartButtonsTest, EachConditionShowsItsTextsPictureAndPlusAndOpensItsPopup) {
    const ConditionCase cases[] = {
        {"full", HeartInfo::HEART_CONDITION_FULL, fullHearts, "icon_heart.png", false, true, POPUP_HEART_FULL},
        {"charging", HeartInfo::HEART_CONDITION_CHARGE, threeHearts, "icon_heart.png", true, true, POPUP_HEART_LACK},
        {"infinite", HeartInfo::HEART_CONDITION_INFINITE, infiniteHearts, "icon_heart02.png", false, true,
         POPUP_HEART_INF},
        {"no heart check yet", HeartInfo::HEART_CONDITION_NONE, noHeartCheckYet, "icon_heart.png", false, false,
         POPUP_HEART_FULL},
    };
    // The framework has already run SetUp for the first row, so only the later rows restart the
    // game. The last game is ended by the framework's own TearDown.
    bool first = true;
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each condition on a game of its own.
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        c.setUp();
        // The widgets refresh their texts, picture and plus button in the frame update, so a frame
        // must pass before they are read.
        step();
        // A fatal check, since all that follows in the row depends on this condition holding.
        ASSERT_EQ(hearts()->VerifyHeartCondition(), c.condition);

        const std::string timer = hearts()->GetStringHeartTimer();
        const std::string count = hearts()->GetStringHeartCount();
        EXPECT_EQ(label(plate())->string(), timer);
        EXPECT_EQ(label(icon())->string(), count);
        switch (c.condition) {
            case HeartInfo::HEART_CONDITION_FULL:
                EXPECT_EQ(timer, "Full");
                EXPECT_EQ(count, "5");
                break;
            case HeartInfo::HEART_CONDITION_CHARGE:
                // The time to the next heart: the 1800-second recharge has just begun.
                EXPECT_EQ(timer, "30:00");
                EXPECT_EQ(count, "3");
                break;
            case HeartInfo::HEART_CONDITION_INFINITE:
                EXPECT_EQ(timer, "02:00");  // hours and minutes
                EXPECT_EQ(count, "");
                break;
            default:
                EXPECT_EQ(timer, "");
                EXPECT_EQ(count, "");
        }
        EXPECT_EQ(icon()->normalImageName(), c.picture);
        EXPECT_EQ(icon()->pressedImageName(), c.picture);
        EXPECT_EQ(icon()->disabledImageName(), c.picture);
        EXPECT_EQ(plus()->isVisible(), c.plus);
        // The count stays at the icon's centre whatever the picture.
        EXPECT_EQ(label(icon())->position(),
                  Vec2(icon()->contentSize().width * 0.5f, icon()->contentSize().height * 0.5f));

        // Built after the restart, so the pointers are those of this row's game. The plus button
        // joins the list only in the charging row.
        std::vector<std::pair<const char*, PushButton*>> targets = {{"plate", plate()}, {"icon", icon()}};
        if (c.plus) targets.push_back({"plus", plus()});
        for (const auto& target : targets) {
            SCOPED_TRACE(target.first);
            const std::size_t requests = openRequests().size();
            const int sounds = tapSounds();
            auto tap = harness().tapNode(target.second);
            ASSERT_TRUE(tap) << tap.error;
            // The sound belongs to the tap, not to the popup: it plays once even in the row where
            // nothing opens.
            EXPECT_EQ(tapSounds(), sounds + 1);
            if (c.opens) {
                ASSERT_EQ(openRequests().size(), requests + 1);
                EXPECT_EQ(openRequests().back(), c.popup);
                EXPECT_TRUE(UIManager::GetInstance()->IsOpenPopup(c.popup));
            } else {
                EXPECT_EQ(openRequests().size(), requests);
                EXPECT_FALSE(UIManager::GetInstance()->IsOpenPopup());
            }
            // An open popup would make the next target refuse its tap, so each target starts from
            // a quiet home.
            closePopups();
        }
    }
}

TEST_F(HeartButtonsTest, ThePlusButtonIsHiddenOutsideTheRechargeAndItsTapIsTheIcons) {
    threeHearts();
    step();
    ASSERT_TRUE(plus()->isVisible());
    EXPECT_EQ(plus()->parent(), icon());
    EXPECT_EQ(plus()->normalImageName(), "label_back_bt.png");
    EXPECT_EQ(plus()->position(), Vec2(65.f, 16.f));
    EXPECT_TRUE(plus()->isPressedZoom());

    // The recharge ends with the fifth heart: the plus goes.
    fullHearts();
    step();
    EXPECT_FALSE(plus()->isVisible());
    // Hidden, it takes no tap.
    const std::size_t requests = openRequests().size();
    // The tap's own result is left unread. What matters is that the number of open requests stays
    // the same.
    harness().tapNode(plus());
    EXPECT_EQ(openRequests().size(), requests);
}

TEST_F(HeartButtonsTest, TheLabelsAreMadeAsTheUpperBarShowsThem) {
    CustomLabel* timer = label(plate());
    ASSERT_NE(timer, nullptr);
    EXPECT_FLOAT_EQ(timer->fontSize(), 32.5f);
    EXPECT_FLOAT_EQ(timer->getMaxWidth(), 80.f);
    EXPECT_TRUE(timer->isKeepFitting());
    EXPECT_EQ(timer->textColor(), platform::Color4B(255, 255, 255, 255));
    EXPECT_EQ(timer->position(),
              Vec2(plate()->contentSize().width * 0.5f + 18.f, plate()->contentSize().height * 0.5f));

    CustomLabel* count = label(icon());
    ASSERT_NE(count, nullptr);
    EXPECT_FLOAT_EQ(count->fontSize(), 30.f);
    EXPECT_FLOAT_EQ(count->getMaxWidth(), 40.f);
    EXPECT_TRUE(count->isKeepFitting());

    // A plate outside the scene keeps its first text; one made now shows the count at once.
    UIHeartButton* lone = UIHeartButton::create("label_back.png", "label_back.png", "label_back.png", nullptr,
                                                platform::ui::TextureSource::Frame);
    ASSERT_NE(lone, nullptr);
    // The plate has no parent to keep it alive, so the test holds it across the two frames and
    // releases it at the end. The icon made below is read before another frame runs and needs no
    // such hold.
    lone->retain();
    threeHearts();
    step(2);
    // With three hearts a plate in the scene would show a time by now, so "Full" proves that this
    // one was not refreshed.
    EXPECT_EQ(label(lone)->string(), "Full");
    UIHeartIconButton* loneIcon = UIHeartIconButton::create("icon_heart.png", "icon_heart.png", "icon_heart.png",
                                                            nullptr, platform::ui::TextureSource::Frame);
    ASSERT_NE(loneIcon, nullptr);
    EXPECT_EQ(label(loneIcon)->string(), "3");
    lone->release();
}

// Hides both widgets, changes both values behind them, and expects the old texts until they are
// shown again.
TEST_F(HeartButtonsTest, TheTextsFollowTheHeartsOnlyWhileShown) {
    threeHearts();
    step();
    ASSERT_EQ(label(icon())->string(), "3");
    const std::string timer = label(plate())->string();

    plate()->setVisible(false);
    icon()->setVisible(false);
    hearts()->SetHeartCount(2);
    // Time passes as well as a heart being lost, so the timer text has a reason to change while
    // the plate is hidden.
    harness().advance(60);
    step();
    EXPECT_EQ(label(plate())->string(), timer);
    EXPECT_EQ(label(icon())->string(), "3");

    plate()->setVisible(true);
    icon()->setVisible(true);
    step();
    EXPECT_EQ(label(plate())->string(), hearts()->GetStringHeartTimer());
    // Shows that the time really moved on. Without this, the check on the hidden plate could pass
    // merely because the timer text had stayed the same.
    EXPECT_NE(label(plate())->string(), timer);
    EXPECT_EQ(label(icon())->string(), "2");
}

// ---- the picture --------------------------------------------------------------------------------

TEST_F(HeartButtonsTest, ThePictureIsLoadedOnlyWhenTheConditionAsksForAnother) {
    struct Stage {
        const char* name;
        std::function<void()> setUp;
        const char* picture;
        bool reloads;
    };
    // The order matters, as each stage starts from the picture the one before left. Full to
    // charging keeps the name, charging to infinite changes it, and the last stage changes nothing
    // and only lets frames pass.
    const Stage stages[] = {
        {"full, as made", fullHearts, "icon_heart.png", false},
        {"charging: the same picture", threeHearts, "icon_heart.png", false},
        {"infinite", infiniteHearts, "icon_heart02.png", true},
        {"infinite still", [] {}, "icon_heart02.png", false},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.name);
        // Held, so that a new picture cannot take the old one's address.
        platform::SpriteNode* before = icon()->normalImageNode();
        before->retain();
        s.setUp();
        // Several frames, so that a picture loaded again on each frame would be noticed too.
        step(3);
        EXPECT_EQ(icon()->normalImageName(), s.picture);
        // The node is compared, not the name, because loading the same file again would leave the
        // name as it was.
        EXPECT_EQ(icon()->normalImageNode() != before, s.reloads);
        before->release();
    }
}

// ---- refusals -----------------------------------------------------------------------------------

TEST_F(HeartButtonsTest, TapsDoNothingWhileAPopupIsOpenOrAnimatesOrARewardFlies) {
    threeHearts();
    step();
    struct Refusal {
        const char* name;
        // Puts the obstacle in place; lift takes it away again. The open popup needs no lift of
        // its own because closePopups closes it.
        std::function<void(MainHud*)> block;
        std::function<void(MainHud*)> lift;
    };
    const Refusal refusals[] = {
        {"a popup is open", [](MainHud*) { UIManager::GetInstance()->OpenPopup(POPUP_TASK); },
         [](MainHud*) {}},
        {"a popup action runs",
         [](MainHud* h) {
             // A plain wait carrying the tag is enough to count as a popup action. Its ten seconds
             // easily outlast the single frame before the touch.
             platform::Action* a = act::wait(10.f);
             a->setTag(EventManager::kTagPopupAction);
             h->run(a);
         },
         [](MainHud* h) { h->stopActionsByTag(EventManager::kTagPopupAction); }},
        {"a reward flies",
         [](MainHud*) {
             platform::Action* a = act::wait(10.f);
             a->setTag(EventManager::kTagReward);
             // The reward tag is looked for on the automatic reward effect, so the wait runs there
             // and not on the HUD.
             FxManager::GetInstance()->GetFx(FxManager::FX_AUTO_REWARD)->run(a);
         },
         [](MainHud*) { FxManager::GetInstance()->GetFx(FxManager::FX_AUTO_REWARD)->stopActionsByTag(EventManager::kTagReward); }},
    };
    for (const Refusal& r : refusals) {
        for (PushButton* target : std::vector<PushButton*>{plate(), icon(), plus()}) {
            SCOPED_TRACE(std::string(r.name) + (target == plate() ? ": plate" : target == icon() ? ": icon" : ": plus"));
            r.block(hud);
            step();
            const std::size_t requests = openRequests().size();
            const int sounds = tapSounds();
            // The plus button's touches are handled by the icon, so the icon is the owner for
            // both. The cast gives the two sides of the choice a common type.
            UIHeartWidget* owner = target == plate() ? static_cast<UIHeartWidget*>(plate()) : icon();
            // The handler is called directly so that its answer can be read, and so that an open
            // popup lying over the widget cannot swallow the touch first.
            EXPECT_FALSE(owner->touchEvent(target, platform::ui::kTouchEnded));
            EXPECT_EQ(openRequests().size(), requests);
            // A refused tap still plays its sound; only the popup is held back.
            EXPECT_EQ(tapSounds(), sounds + 1);
            // The lift comes before closePopups, whose waits add up to 190 frames, while a
            // ten-second action would run for about 600 and still block the next target.
            r.lift(hud);
            closePopups();
        }
    }
    // Nothing in the way any more: the tap goes through.
    EXPECT_TRUE(icon()->touchEvent(plus(), platform::ui::kTouchEnded));
    EXPECT_EQ(openRequests().back(), POPUP_HEART_LACK);
}

TEST_F(HeartButtonsTest, OnlyTheEndOfATouchActs) {
    threeHearts();
    step();
    const std::size_t requests = openRequests().size();
    const int sounds = tapSounds();
    for (UIHeartWidget* b : {static_cast<UIHeartWidget*>(plate()), static_cast<UIHeartWidget*>(icon())}) {
        for (auto phase : {platform::ui::kTouchBegan, platform::ui::kTouchMoved, platform::ui::kTouchCancelled}) {
            b->touchEvent(b, phase);
        }
    }
    // Leaves a frame for anything the three phases might have put off, so a late popup request
    // would be caught.
    step();
    EXPECT_EQ(openRequests().size(), requests);
    // Unlike a refused end of touch, these phases make no sound either.
    EXPECT_EQ(tapSounds(), sounds);
}

// ---- pressed look -------------------------------------------------------------------------------

TEST_F(HeartButtonsTest, PressingOneLightsItsPartners) {
    threeHearts();
    step();
    struct Case {
        const char* name;
        PushButton* pressed;
        bool plateLit;
        bool iconLit;
        bool plusLit;
    };
    const Case cases[] = {
        // The icon lit by the plate lights the plus in turn.
        {"plate", plate(), true, true, true},
        {"icon", icon(), true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A point of the pressed widget that no child covers.
        const Vec2 at = c.pressed == plate() ? plate()->toWorld(Vec2(plate()->contentSize().width - 10.f,
                                                                     plate()->contentSize().height * 0.5f))
                                             : icon()->toWorld(Vec2(10.f, 10.f));
        // The highlights are read with no frame in between, so the partners must light up within
        // the touch itself.
        harness().touchDown(at.x, at.y);
        EXPECT_EQ(plate()->isHighlighted(), c.plateLit);
        EXPECT_EQ(icon()->isHighlighted(), c.iconLit);
        EXPECT_EQ(plus()->isHighlighted(), c.plusLit);
        // Moved off and released: all back to normal, and no tap.
        harness().touchMove(at.x, at.y - 400.f);
        harness().touchUp(at.x, at.y - 400.f);
        EXPECT_FALSE(plate()->isHighlighted());
        EXPECT_FALSE(icon()->isHighlighted());
        EXPECT_FALSE(plus()->isHighlighted());
        step();
    }
    EXPECT_FALSE(UIManager::GetInstance()->IsOpenPopup());
}

// The partners find each other through the UI manager's HUD. With that taken away, each widget
// changes only its own look, both when lit and when returned to normal.
TEST_F(HeartButtonsTest, NothingIsMirroredWithoutAHud) {
    UIManager* ui = UIManager::GetInstance();
    // Only the manager forgets the HUD. The fixture keeps its own pointer, so plate(), icon() and
    // plus() go on working.
    ui->setMainHud(nullptr);
    plate()->setHighlighted(true);
    EXPECT_FALSE(icon()->isHighlighted());
    plate()->setHighlighted(false);
    icon()->setHighlighted(true);
    EXPECT_FALSE(plate()->isHighlighted());
    EXPECT_FALSE(plus()->isHighlighted());
    // Lit by hand while the HUD is away, they stay lit when the icon returns to normal.
    plate()->setHighlighted(true);
    plus()->setHighlighted(true);
    icon()->setHighlighted(false);
    EXPECT_TRUE(plate()->isHighlighted());
    EXPECT_TRUE(plus()->isHighlighted());
    // Gives the manager its HUD back before the game is torn down.
    ui->setMainHud(hud);
}

}  // namespace
