// The HUD button base: its show strategies, the touch guard and the first-open flight.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/node.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "ui/ButtonShowStrategy.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"
#include "ui/UISpriteButton.h"

namespace {

namespace act = platform::act;
using platform::Vec2;
using velmora::test::GameFixture;

// A button whose contents can be present or absent, counting its hide hook.
class TestBtn : public UIBaseBtn {
public:
    static TestBtn* create(ButtonShowStrategy* strategy) {
        return platform::create<TestBtn>(std::string("btn_normal.png"), std::string(), std::string(), strategy,
                                         platform::ui::TextureSource::Frame);
    }
    // RunShowAction depends on this answer: with false it starts no action and leaves the button
    // where and as it was, which ShowDoesNothingWhenTheButtonHasNoInfo checks.
    bool SetInfo() override { return hasInfo; }
    // Runs when a hide reaches its end, so the count tells a finished hide (1) from one that was
    // cut short (0).
    void AfterSetInfo() override { ++afterSetInfoCount; }

    bool hasInfo = true;
    int afterSetInfoCount = 0;
};

// Buttons hang under the real main HUD, so step() advances their actions with the scene. A frame
// is 1/60 s and an action's first frame counts as zero elapsed time, so an action needs one step
// more than its length in frames: 0.5 s is 30 frames and ends on step 31. The step counts in these
// tests follow from that.
class UIButtonTest : public GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        hud = UIManager::GetInstance()->getMainHud();
        ASSERT_NE(hud, nullptr);
    }

    // The positions are set before addChild because entering the scene already applies the
    // strategy's initial state.
    TestBtn* addButton(ButtonShowStrategy* strategy, const Vec2& src, const Vec2& dest) {
        TestBtn* b = TestBtn::create(strategy);
        EXPECT_NE(b, nullptr);
        b->InitPosition(src, dest);
        hud->addChild(b);
        return b;
    }

    // The tolerance holds for each axis separately, not for the distance: with 0.5, (300.4, 50.4)
    // is near (300, 50).
    static bool near(const Vec2& a, const Vec2& b, float tolerance = 0.01f) {
        return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
    }

    // A running total, so a test takes a reading first and compares the difference.
    int tapSounds() const { return static_cast<int>(soundPlays("sound/OK_Btn.ogg").size()); }

    MainHud* hud = nullptr;
};

// ---- strategies ---------------------------------------------------------------------------------

TEST_F(UIButtonTest, StrategiesReportTheirShowAndHideDurationsAndTagTheirActions) {
    struct Case {
        const char* name;
        ButtonShowStrategy* strategy;
        float show;
        float hide;
    };
    const Case cases[] = {
        {"normal", ButtonShowNormal::create(), 1.0f, 0.0f},
        {"follow", ButtonShowFollow::create(), 0.5f, 0.5f},
        {"move", ButtonShowMove::create(), 0.5f, 0.2f},
        {"side", ButtonShowSideBtnMove::create(), 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBtn* b = addButton(c.strategy, Vec2(10, 10), Vec2(200, 100));
        EXPECT_EQ(b->getShowStrategy(), c.strategy);
        // The strategy becomes a child of its button, so every button here gets a strategy of its
        // own.
        EXPECT_EQ(c.strategy->parent(), b);
        EXPECT_FLOAT_EQ(b->GetTimeShowAction(), c.show);
        EXPECT_FLOAT_EQ(b->GetTimeHideAction(), c.hide);
        // Both actions are only built here, not run, so the tags can be read without moving the
        // button.
        platform::Action* show = c.strategy->actionShow(b);
        platform::Action* hide = c.strategy->actionHide(b);
        ASSERT_NE(show, nullptr);
        ASSERT_NE(hide, nullptr);
        // The tag is what lets a running show or hide be found later; without it the counts by tag
        // in the tests below would miss it.
        EXPECT_EQ(show->tag(), UIBaseBtn::kButtonActionTag);
        EXPECT_EQ(hide->tag(), UIBaseBtn::kButtonActionTag);
    }
}

TEST_F(UIButtonTest, MoveShowsEasedInHalfASecondAndHidesLinearlyInAFifth) {
    const Vec2 src(100, 50), dest(500, 50);
    TestBtn* b = addButton(ButtonShowMove::create(), src, dest);
    // Hidden first, so that the visibility check after the show proves the show itself revealed
    // the button.
    b->setVisible(false);

    b->RunShowAction();
    EXPECT_EQ(b->getShowActionCount(), 1);
    // The overshoot lies in the middle of the show, so the largest x over all frames is kept; the
    // final position alone could not reveal it.
    float furthest = 0.f;
    // 30 steps are 29 elapsed frames, about 0.483 s, so the show is still running after the loop
    // and ends on the single step that follows.
    for (int i = 0; i < 30; ++i) {
        step();
        furthest = std::max(furthest, b->position().x);
    }
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->runningActionCountByTag(UIBaseBtn::kButtonActionTag), 1);
    EXPECT_GT(furthest, dest.x);  // eased back-out: overshoots before it settles
    step();
    EXPECT_EQ(b->runningActionCountByTag(UIBaseBtn::kButtonActionTag), 0);
    EXPECT_TRUE(near(b->position(), dest));

    b->RunHideAction();
    step(7);  // elapsed 0.1 s: halfway, no easing
    EXPECT_TRUE(near(b->position(), Vec2(300, 50), 0.5f));
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->afterSetInfoCount, 0);
    // Six more frames make 12 elapsed, the full 0.2 s. Only now may the button be hidden and the
    // hook have run.
    step(6);
    EXPECT_TRUE(near(b->position(), src));
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(b->afterSetInfoCount, 1);
}

TEST_F(UIButtonTest, ShowCuttingAHideShortFliesOnFromWhereTheHideStopped) {
    const Vec2 src(100, 50), dest(500, 50);
    TestBtn* b = addButton(ButtonShowMove::create(), src, dest);
    // The first argument is the present place, followed by source and destination. The button thus
    // stands at x = 500 as if already shown, and the hide can start without a show before it.
    b->InitPosition(dest, src, dest);
    b->RunHideAction();
    step(7);
    const Vec2 reached = b->position();
    ASSERT_TRUE(near(reached, Vec2(300, 50), 0.5f));
    b->RunShowAction();
    EXPECT_EQ(b->runningActionCountByTag(UIBaseBtn::kButtonActionTag), 1);  // the hide is gone
    // This first frame has zero elapsed time, so the button must still be near x = 300. A show
    // that began again from its source would have jumped to x = 100.
    step();
    EXPECT_TRUE(near(b->position(), reached, 0.5f));
    step(31);
    EXPECT_TRUE(near(b->position(), dest));
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->afterSetInfoCount, 0);  // the cut hide never finished
}

TEST_F(UIButtonTest, ShowDoesNothingWhenTheButtonHasNoInfo) {
    TestBtn* b = addButton(ButtonShowMove::create(), Vec2(100, 50), Vec2(500, 50));
    b->setVisible(false);
    b->hasInfo = false;
    b->RunShowAction();
    // Counts actions of any tag, so an untagged one started by mistake would fail here too.
    EXPECT_EQ(b->runningActionCount(), 0);
    step(40);
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(near(b->position(), Vec2(100, 50)));
}

TEST_F(UIButtonTest, SideButtonHidesAsATransparentNodeAtItsSource) {
    const Vec2 src(-80, 300), dest(60, 300);
    TestBtn* b = addButton(ButtonShowSideBtnMove::create(), src, dest);
    // The roulette id: the one side id the HUD itself never registers.
    hud->InsertContainerUIBtn({MainHud::UI_FIELD_SIDE}, UI_TYPE_ROULETTE_BTN, b);
    // The state a finished hide leaves behind, so the next check proves that the show restores the
    // opacity.
    b->setOpacity(0);
    b->RunShowAction();
    step();
    EXPECT_EQ(b->opacity(), 255);  // full opacity at once
    step(30);
    EXPECT_TRUE(near(b->position(), dest));

    b->RunHideAction();
    step(31);
    EXPECT_TRUE(near(b->position(), src));
    EXPECT_EQ(b->opacity(), 0);
    // This strategy hides by opacity alone: the node stays visible at its source, and the HUD
    // still finds it by its id.
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->afterSetInfoCount, 1);
    EXPECT_EQ(hud->FindUIBtn(UI_TYPE_ROULETTE_BTN), b);
}

TEST_F(UIButtonTest, NormalStartsHiddenFadesInToItsRestScaleAndHidesAtOnce) {
    // Built without addButton so that the rest scale is set before the button enters the scene.
    TestBtn* b = TestBtn::create(ButtonShowNormal::create());
    b->InitPosition(Vec2(300, 300));
    b->InitScale(0.8f);
    EXPECT_FLOAT_EQ(b->getOriginalScale(), 0.8f);
    hud->addChild(b);
    EXPECT_FALSE(b->isVisible());  // its initial state on entering the scene

    b->setScale(0.f);
    b->RunShowAction();
    step(31);  // halfway through the fade
    EXPECT_TRUE(b->isVisible());
    // Half of the 1 s show has passed, growing from 0 to the rest scale 0.8: 0.5 * 0.8 = 0.4.
    EXPECT_NEAR(b->scale(), 0.4f, 0.01f);
    step(30);
    EXPECT_FLOAT_EQ(b->scale(), 0.8f);
    EXPECT_EQ(b->opacity(), 255);

    b->RunHideAction();
    // The hide lasts 0 s, so a single frame completes it, hook included.
    step();
    EXPECT_FALSE(b->isVisible());
    EXPECT_FLOAT_EQ(b->scale(), 0.f);
    EXPECT_EQ(b->afterSetInfoCount, 1);
}

// ---- touch guard --------------------------------------------------------------------------------

TEST_F(UIButtonTest, GuardRefusesDuringTheButtonsOwnShowAndAlwaysSounds) {
    // Source and destination are equal, so the button stays put and only the running show can
    // change the guard's answer.
    TestBtn* b = addButton(ButtonShowFollow::create(), Vec2(300, 300), Vec2(300, 300));
    step();
    const int before = tapSounds();
    EXPECT_TRUE(b->touchEvent(b, platform::ui::kTouchEnded));
    step(10);  // past the tap sound's 150 ms replay interval, so every tap is heard
    b->RunShowAction();
    step();
    EXPECT_FALSE(b->touchEvent(b, platform::ui::kTouchEnded));
    step(31);
    EXPECT_TRUE(b->touchEvent(b, platform::ui::kTouchEnded));
    // Three taps, three sounds: the refused one in the middle counts as well.
    EXPECT_EQ(tapSounds(), before + 3);
}

TEST_F(UIButtonTest, GuardRefusesWhileTheQueueOrAFlightIsBusy) {
    TestBtn* b = addButton(ButtonShowFollow::create(), Vec2(300, 300), Vec2(300, 300));
    EventManager* queue = EventManager::GetInstance();
    BaseFx* overlay = FxManager::GetInstance()->GetFx(FxManager::FX_REWARD);
    ASSERT_NE(overlay, nullptr);
    struct Case {
        const char* name;
        platform::Node* where;
        int tag;
        bool refused;
    };
    // On the overlay the tag decides, as 67375 passes while 67374 refuses. On the queue itself
    // even an action without a tag is enough to refuse.
    const Case cases[] = {
        {"popup action on an overlay", overlay, 5585, true},
        {"reward flight", overlay, 6737, true},
        {"star reward", overlay, 67371, true},
        {"propeller reward", overlay, 67372, true},
        {"magic pass reward", overlay, 67373, true},
        {"coin reward", overlay, 67374, true},
        {"ads reward is not part of the guard", overlay, 67375, false},
        {"an untagged action of the queue", queue, -1, true},
        {"a star flight the queue runs", queue, 67371, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Action* a = act::wait(1.f);
        a->setTag(c.tag);
        c.where->run(a);
        EXPECT_EQ(b->touchEvent(b, platform::ui::kTouchEnded), !c.refused);
        c.where->stopActions();
        // The tap is accepted again once the action is stopped, so the refusal came from this case
        // alone and nothing carries over into the next.
        EXPECT_TRUE(b->touchEvent(b, platform::ui::kTouchEnded));
    }

    // The board is busy.
    for (int flag = 0; flag < 2; ++flag) {
        SCOPED_TRACE(flag);
        // Set one at a time and cleared again, so each flag is shown to refuse on its own.
        game()->m_bTouchDisable[flag] = true;
        EXPECT_FALSE(b->touchEvent(b, platform::ui::kTouchEnded));
        game()->m_bTouchDisable[flag] = false;
        EXPECT_TRUE(b->touchEvent(b, platform::ui::kTouchEnded));
    }

    // A plain home event waiting in the queue.
    EventManager::tEvent e;
    // The callback is empty because no frame runs before the tap: merely waiting in the queue is
    // what refuses.
    e.pCallbackAction = act::call([] {});
    e.nPriority = 1;
    queue->AddEvent(e);
    EXPECT_FALSE(b->touchEvent(b, platform::ui::kTouchEnded));
    queue->PopAllEvent();
    EXPECT_TRUE(b->touchEvent(b, platform::ui::kTouchEnded));
}

TEST_F(UIButtonTest, ThePictureButtonAnswersEveryTouchWithoutTheGuard) {
    UISpriteButton* b = UISpriteButton::create("btn_normal.png", "", "", ButtonShowFollow::create(),
                                               platform::ui::TextureSource::Frame);
    ASSERT_NE(b, nullptr);
    hud->addChild(b);
    step();
    // Its own show and a reward flight both make the base refuse; this button still answers.
    b->RunShowAction();
    BaseFx* overlay = FxManager::GetInstance()->GetFx(FxManager::FX_REWARD);
    ASSERT_NE(overlay, nullptr);
    platform::Action* flight = act::wait(1.f);
    flight->setTag(EventManager::kTagReward);
    overlay->run(flight);
    step();
    ASSERT_GT(b->runningActionCountByTag(UIBaseBtn::kButtonActionTag), 0);
    const int before = tapSounds();
    // The qualified name skips the override and asks the base's guard in the same state, which
    // proves that the guard would refuse here.
    EXPECT_FALSE(b->UIBaseBtn::touchEvent(b, platform::ui::kTouchEnded));
    // Past the replay interval, a second sound would be heard, so its absence means something. The
    // show and the flight still run after these 11 frames.
    step(10);
    EXPECT_TRUE(b->touchEvent(b, platform::ui::kTouchEnded));
    // Only the base's refused tap sounded.
    EXPECT_EQ(tapSounds(), before + 1);
    overlay->stopActions();
}

// ---- first-open flight ----------------------------------------------------------------------

TEST_F(UIButtonTest, FirstOpenFlightBendsTowardsItsDestinationAndTakesTwoPointTwoSeconds) {
    const platform::Size visible = platform::Runtime::instance().visibleSize();
    const Vec2 centre(visible.width * 0.5f, visible.height * 0.5f);
    struct Case {
        const char* name;
        Vec2 dest;
    };
    const Case cases[] = {{"left", Vec2(100, 500)}, {"right", Vec2(1400, 200)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The source plays no part in this flight, which puts the button at the screen's centre at
        // once, before any step.
        TestBtn* b = addButton(ButtonShowSideBtnMove::create(), Vec2(-100, 0), c.dest);
        b->setVisible(false);
        // Taken anew for each case; otherwise the second case would also count the first one's log
        // lines.
        const std::size_t mark = logMark();
        b->RunActionBtnFirstOpen();
        EXPECT_TRUE(near(b->position(), centre));
        EXPECT_FLOAT_EQ(b->scale(), 0.f);
        EXPECT_EQ(logStartingWith("[Propeller Log] Seq Start: ", mark).size(), 1u);
        EXPECT_EQ(logStartingWith("[Propeller Log] ProPellerBtnAdress: ", mark).size(), 1u);

        // Halfway along the path (1.8 s; the sine in-out ease is 0.5 there) the button stands at
        // the cubic Bezier midpoint of its two control points.
        const float d = std::fabs(c.dest.x - centre.x);
        const float dir = centre.x < c.dest.x ? 1.f : -1.f;
        const Vec2 c1(centre.x + dir * 0.3f * d, c.dest.y + 30.f);
        const Vec2 c2(centre.x + dir * 0.7f * d, c.dest.y + 50.f);
        // The cubic Bezier weights at t = 0.5 are 1/8, 3/8, 3/8 and 1/8. As 0.3 and 0.7 add up to
        // 1, x falls exactly halfway between centre and destination. For the left case y is
        // centre.y / 8 + 198.75 + 206.25 + 62.5, so the control points' 30 and 50 lift the path.
        const Vec2 mid = centre * 0.125f + c1 * 0.375f + c2 * 0.375f + c.dest * 0.125f;
        step(109);
        EXPECT_TRUE(b->isVisible());
        EXPECT_FLOAT_EQ(b->scale(), 1.f);
        EXPECT_TRUE(near(b->position(), mid, 0.5f)) << b->position().x << "," << b->position().y;

        // The relayout of the side buttons comes at 2.2 s, once the button has landed.
        step(23);
        // 132 steps so far are 131 elapsed frames, about 2.18 s; the next one reaches 2.2 s. The
        // pair of checks pins the relayout to that very frame.
        EXPECT_TRUE(logStartingWith("[Propeller Log] MovetoDestBtn Start", mark).empty());
        step();
        EXPECT_EQ(logStartingWith("[Propeller Log] MovetoDestBtn Start", mark).size(), 1u);
        EXPECT_TRUE(near(b->position(), c.dest, 0.5f));
        // The button leaves the HUD with its actions stopped, so the second case starts without
        // it.
        b->stopActions();
        b->removeFromParent();
    }
}

}  // namespace
