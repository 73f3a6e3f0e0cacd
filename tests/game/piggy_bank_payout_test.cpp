// Overlay 5, the piggy bank's pay-out: the piggy's run and its break sound, the fragment throw,
// the plate's "x" + amount and its growth and bob, the early taps that do nothing, the label and
// HUD mode at D + 0.2 s, the tap's steps, the queued flight to the HUD coin icon with its sound,
// the home event queue waiting from the show until the tap, and the listener's life.
//
// The game boots as a later launch with cleared levels and waits for a quiet home; the show is
// started directly or through the grant of the piggy bank. Times are counted from the show: an
// action run between frames takes its first step in the next frame, so a moment t after the show
// is reached in frame round(60 t) + 1.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/runner/runner_save.h"
#include "common/CustomLabel.h"
#include "common/SoundManager.h"
#include "events/PayPiggyBankFx.h"
#include "fx/FxManager.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/MyIapListenerAndroid.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

using platform::Vec2;

constexpr int kClears = 40;
constexpr int kFramesToQuietHome = 60 * 6;
constexpr float kD = 1.85f;
constexpr float kTolerance = 1e-3f;
constexpr const char* kBreakSound = "sound/Plate_Remove.ogg";
constexpr const char* kLandSound = "sound/Star_Get.ogg";
constexpr const char* kTapToContinue = "Tap to continue";
constexpr const char* kSideHidden = "[HudMode] HUD_MODE_HIDE_SIDE";
constexpr const char* kSideShown = "[HudMode] HUD_MODE_SHOW_SIDE";
const Vec2 kTapPoint(400.f, 300.f);

class PiggyBankPayoutTest : public velmora::test::GameFixture {
protected:
    void SetUp() override {
        velmora::test::GameBootOptions options;
        options.beforeLaunch = [] { velmora::runner::applyClears(kClears); };
        ASSERT_TRUE(bootGame(options));
        step(kFramesToQuietHome);
        UIManager::GetInstance()->CloseAllPopup();
        EventManager::GetInstance()->PopAllEvent();
        step(30);
        fx = dynamic_cast<PayPiggyBankFx*>(FxManager::GetInstance()->GetFx(FxManager::FX_PAY_PIGGY_BANK));
        ASSERT_NE(fx, nullptr);
        ASSERT_FALSE(EventManager::GetInstance()->IsEventRunning());
    }

    // Starts the show and remembers the frame it was started after.
    void show(int amount) {
        showFrame = runtime().frameIndex();
        fx->RunShowPayPiggyBankFx(amount);
    }
    // The frame in which the moment t after the show is reached.
    std::uint64_t frameAt(float t) const { return showFrame + static_cast<std::uint64_t>(std::lround(t * 60.f)) + 1; }
    // Steps until the last stepped frame is the one that reaches t (or the one before it).
    void stepTo(float t) { stepToFrame(frameAt(t)); }
    void stepJustBefore(float t) { stepToFrame(frameAt(t) - 1); }
    void stepToFrame(std::uint64_t frame) {
        ASSERT_GE(frame, runtime().frameIndex());
        step(static_cast<int>(frame - runtime().frameIndex()));
    }

    void tap() { harness().tap(kTapPoint.x, kTapPoint.y); }

    static MainHud* hud() { return UIManager::GetInstance()->getMainHud(); }
    static EventManager* queue() { return EventManager::GetInstance(); }
    static std::string plateText(platform::SpriteNode* plate) {
        if (!plate || plate->children().empty()) return "no label";
        auto* label = dynamic_cast<CustomLabel*>(plate->children().front());
        return label ? label->string() : "no label";
    }
    // The thrown fragments on the effect layer.
    static std::vector<platform::SpriteNode*> fragments() {
        std::vector<platform::SpriteNode*> out;
        for (platform::Node* c : FxManager::GetInstance()->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(c);
            if (s && s->frameName().compare(0, 11, "sub_e_parts") == 0) out.push_back(s);
        }
        return out;
    }
    // Shows, steps to the moment the tap is taken and taps once.
    void showAndTap(int amount) {
        show(amount);
        stepTo(kD + 0.2f);
        ASSERT_TRUE(fx->isTouchEnabled());
        tap();
    }

    PayPiggyBankFx* fx = nullptr;
    std::uint64_t showFrame = 0;
};

// The grant of the piggy bank shows its amount: the plate reads "x" and the bank.
TEST_F(PiggyBankPayoutTest, TheGrantShowsThePlateWithTheBanksAmount) {
    DataInfo* piggy = UserSaveData::GetInstance()->GetDataInfo(UserSaveData::PIGGY_BANK_INFO);
    piggy->SetPiggyBankCoin(3200);
    MyIapListenerAndroid::GetInstance()->Buy_Inapp_Item_Success("PiggyBank");
    step(7);
    ASSERT_NE(fx->getPlate(), nullptr);
    EXPECT_EQ(fx->getPlate()->parent(), fx);
    EXPECT_EQ(plateText(fx->getPlate()), "x3200");
    EXPECT_EQ(piggy->GetPiggyBankCoin(), 0);
    EXPECT_TRUE(hud()->getBackBG()->isVisible());
}

// The piggy drops from (780, 940) to (780, 360), breaks with "Plate_Remove" at 1.75 s, shrinks in
// 0.1 s and is removed at D; the fragments wait hidden at the piggy's point until D.
TEST_F(PiggyBankPayoutTest, ThePiggyRunsForDAndBreaksIntoFragments) {
    const std::size_t playsBefore = soundPlays(kBreakSound).size();
    show(1000);
    platform::SpriteNode* piggy = fx->getPiggy();
    ASSERT_NE(piggy, nullptr);
    EXPECT_EQ(piggy->parent(), fx);
    EXPECT_NEAR(piggy->position().y, 940.f, kTolerance);

    stepTo(0.25f);
    EXPECT_NEAR(piggy->position().x, 780.f, kTolerance);
    EXPECT_NEAR(piggy->position().y, 360.f, kTolerance);
    EXPECT_TRUE(piggy->isVisible());

    const std::vector<platform::SpriteNode*> thrown = fragments();
    ASSERT_EQ(thrown.size(), 5u);
    for (std::size_t i = 0; i < thrown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(thrown[i]->frameName(), platform::format("sub_e_parts%02d.png", static_cast<int>(i) + 1));
        EXPECT_NEAR(thrown[i]->position().x, 780.f, kTolerance);
        EXPECT_NEAR(thrown[i]->position().y, 360.f, kTolerance);
        EXPECT_NEAR(thrown[i]->scale(), 1.f, kTolerance);
        EXPECT_FALSE(thrown[i]->isVisible());
    }

    stepJustBefore(1.75f);
    EXPECT_EQ(soundPlays(kBreakSound).size(), playsBefore);
    stepTo(1.75f);
    ASSERT_EQ(soundPlays(kBreakSound).size(), playsBefore + 1);
    EXPECT_EQ(soundPlays(kBreakSound).back().frame, frameAt(1.75f));
    EXPECT_NEAR(piggy->scale(), 1.f, kTolerance);

    stepJustBefore(kD);
    EXPECT_EQ(piggy->parent(), fx);
    EXPECT_NEAR(piggy->scale(), 1.f / 6.f, 0.01f);  // one frame of the 0.1 s shrink left
    EXPECT_FALSE(fragments().front()->isVisible());
    stepTo(kD);
    EXPECT_EQ(piggy->parent(), nullptr);
    for (platform::SpriteNode* piece : fragments()) EXPECT_TRUE(piece->isVisible());

    // A piece rises for at most 0.1 s and falls for at least 0.5 s, and none is left after 0.75 s.
    stepTo(kD + 0.5f);
    EXPECT_FALSE(fragments().empty());
    stepTo(kD + 0.75f);
    EXPECT_TRUE(fragments().empty());
}

// The plate waits at scale 0 with its text, grows to 0.75 in 0.1 s from D + 0.1 s and bobs down
// by at most 10 under the busy tag.
TEST_F(PiggyBankPayoutTest, ThePlateGrowsAfterDAndBobsUnderTheBusyTag) {
    show(3200);
    platform::SpriteNode* plate = fx->getPlate();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plateText(plate), "x3200");
    const platform::Size visible = runtime().visibleSize();
    const Vec2 origin = runtime().visibleOrigin();
    const Vec2 home(origin.x + visible.width / 2.f, origin.y + visible.height / 2.f);
    EXPECT_NEAR(plate->position().x, home.x, kTolerance);
    EXPECT_NEAR(plate->position().y, home.y, kTolerance);
    EXPECT_EQ(plate->runningActionCountByTag(BaseFx::kBusyTag), 1);

    stepTo(kD + 0.1f);
    EXPECT_NEAR(plate->scale(), 0.f, kTolerance);
    stepTo(kD + 0.15f);
    EXPECT_NEAR(plate->scale(), 0.375f, 0.02f);
    stepTo(kD + 0.2f);
    EXPECT_NEAR(plate->scale(), 0.75f, kTolerance);

    bool moved = false;
    for (int second = 0; second < 8; ++second) {
        step(60);
        EXPECT_LE(plate->position().y, home.y + kTolerance);
        EXPECT_GE(plate->position().y, home.y - 10.f - kTolerance);
        moved = moved || plate->position().y < home.y - 1.f;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(plate->runningActionCountByTag(BaseFx::kBusyTag), 1);
}

// Until D + 0.2 s a tap changes nothing; at D + 0.2 s the label shows, the HUD hides its side
// buttons and the next tap is taken.
TEST_F(PiggyBankPayoutTest, ATapBeforeDPlusTwoTenthsDoesNothing) {
    const std::size_t mark = logMark();
    show(3200);
    const float earlyTaps[] = {0.f, 1.f, kD, kD + 0.1f};
    for (float t : earlyTaps) {
        SCOPED_TRACE(t);
        stepTo(t);
        tap();
        EXPECT_FALSE(fx->isTouchEnabled());
        EXPECT_FALSE(fx->getContinueLabel()->isVisible());
        EXPECT_EQ(queue()->GetEventCount(), 0u);
        EXPECT_TRUE(hud()->getBackBG()->isVisible());
        EXPECT_FALSE(hasLog(kSideShown, mark));
    }
    stepJustBefore(kD + 0.2f);
    tap();
    EXPECT_FALSE(fx->isTouchEnabled());
    EXPECT_EQ(queue()->GetEventCount(), 0u);
    EXPECT_FALSE(hasLog(kSideHidden, mark));

    stepTo(kD + 0.2f);
    EXPECT_TRUE(fx->isTouchEnabled());
    EXPECT_TRUE(fx->getContinueLabel()->isVisible());
    EXPECT_EQ(fx->getContinueLabel()->string(), kTapToContinue);
    EXPECT_EQ(countLog(kSideHidden, mark), 1);
    // The early taps left the plate and the grown scale to the timeline.
    EXPECT_NEAR(fx->getPlate()->scale(), 0.75f, kTolerance);
}

// The tap: back layer off, label hidden, every action of the overlay and the plate's bob stopped,
// HUD mode 11 and one queued event; a second tap adds nothing.
TEST_F(PiggyBankPayoutTest, TheTapStopsTheShowAndQueuesOneFlight) {
    show(3200);
    stepTo(kD + 0.2f);
    platform::SpriteNode* plate = fx->getPlate();
    const std::size_t mark = logMark();
    tap();
    EXPECT_FALSE(fx->isTouchEnabled());
    EXPECT_FALSE(fx->getContinueLabel()->isVisible());
    EXPECT_EQ(fx->runningActionCount(), 0);
    EXPECT_EQ(plate->runningActionCountByTag(BaseFx::kBusyTag), 0);
    EXPECT_EQ(countLog(kSideShown, mark), 1);
    EXPECT_EQ(queue()->GetEventCount(), 1u);
    tap();
    EXPECT_EQ(queue()->GetEventCount(), 1u);
    EXPECT_EQ(countLog(kSideShown, mark), 1);
    step(15);
    EXPECT_FALSE(hud()->getBackBG()->isVisible());
}

// The queued event flies the plate to the HUD coin icon while scaling it to 0.5 in 0.8 s, plays
// "Star_Get" even right after another "Star_Get", and removes the plate; it starts at once.
TEST_F(PiggyBankPayoutTest, TheFlightTakesThePlateToTheCoinIconWithItsSound) {
    showAndTap(3200);
    platform::SpriteNode* plate = fx->getPlate();
    UIBaseBtn* coinIcon = UIManager::GetInstance()->FindUIBtn(UI_TYPE_COIN_ICON_BTN);
    ASSERT_NE(coinIcon, nullptr);
    const Vec2 target = fx->toLocal(coinIcon->parent()->toWorld(coinIcon->position()));
    const Vec2 start = plate->position();

    step(3);
    EXPECT_EQ(queue()->GetEventCount(), 0u);
    EXPECT_EQ(fx->runningActionCount(), 1);

    // Another "Star_Get" 50 ms before the landing does not hold the landing's sound back.
    step(40);
    ASSERT_EQ(plate->parent(), fx);
    const std::size_t playsBefore = soundPlays(kLandSound).size();
    SoundManager::GetInstance()->PlaySoundEffect("Star_Get");
    EXPECT_EQ(soundPlays(kLandSound).size(), playsBefore + 1);
    step(10);
    EXPECT_EQ(plate->parent(), nullptr);
    EXPECT_EQ(soundPlays(kLandSound).size(), playsBefore + 2);
    EXPECT_NEAR(plate->position().x, target.x, kTolerance);
    EXPECT_NEAR(plate->position().y, target.y, kTolerance);
    EXPECT_NEAR(plate->scale(), 0.5f, kTolerance);
    EXPECT_NE(start.y, target.y);
    EXPECT_EQ(fx->runningActionCount(), 0);
}

// From the show until the tap no home event starts; after the tap the plate's event starts first
// and the waiting one follows.
TEST_F(PiggyBankPayoutTest, TheQueueWaitsFromTheShowUntilTheTap) {
    show(3200);
    EXPECT_TRUE(queue()->IsPopupActionEventRunning());
    bool probeRan = false;
    EventManager::tEvent probe;
    probe.pCallbackAction = platform::act::call([&probeRan] { probeRan = true; });
    probe.nPriority = -1;
    queue()->AddEvent(std::move(probe));

    const float moments[] = {0.1f, kD, kD + 0.2f, 10.f};
    for (float t : moments) {
        SCOPED_TRACE(t);
        stepTo(t);
        EXPECT_TRUE(queue()->IsPopupActionEventRunning());
        EXPECT_FALSE(probeRan);
    }
    platform::SpriteNode* plate = fx->getPlate();
    const Vec2 waiting = plate->position();
    tap();
    step(3);
    EXPECT_EQ(fx->runningActionCount(), 1);  // the plate's flight
    step(10);
    EXPECT_GT(plate->position().distance(waiting), 1.f);
    step(60);
    EXPECT_TRUE(probeRan);
    EXPECT_EQ(plate->parent(), nullptr);
}

// The listener goes when the overlay leaves the scene and comes back when it enters again; the tap
// is taken after the return.
TEST_F(PiggyBankPayoutTest, TheTouchListenerLivesOnlyInTheScene) {
    platform::InputRouter& input = runtime().input();
    auto overlayListeners = [&input]() {
        int n = 0;
        for (platform::EventListener* l : input.orderedListeners(platform::ListenerType::TouchOneByOne))
            n += l->debugName() == "PayPiggyBankFx" ? 1 : 0;
        return n;
    };
    EXPECT_EQ(overlayListeners(), 1);
    const std::size_t all = input.listenerCount();

    platform::Ref<PayPiggyBankFx> keep(fx);
    platform::Node* parent = fx->parent();
    fx->removeFromParentAndCleanup(false);
    EXPECT_EQ(input.listenerCount(), all - 1);
    parent->addChild(fx);
    EXPECT_EQ(input.listenerCount(), all);
    EXPECT_EQ(overlayListeners(), 1);

    showAndTap(3200);
    EXPECT_EQ(queue()->GetEventCount(), 1u);
}

}  // namespace
