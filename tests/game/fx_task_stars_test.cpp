// Overlay 0, the star flight of a bought task: the stars' departures, the pulses of the pulse
// button and of the target, the one "Star_Get", the landing bursts, the particle trails leaving
// with their stars, the queue held until the last star's pulse has ended, and the calls that make
// nothing. Also the room-complete effect that no flow calls.
//
// The game boots as a later launch with 40 cleared levels and waits for a quiet home; the start is
// the HUD's star icon, the pulse button a recording button of the case's own, the target a plain
// button on the running scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner/runner_save.h"
#include "fx/FxManager.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/object.h"
#include "platform/particle.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "tasks/TaskFx.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

using platform::Vec2;

constexpr int kClears = 40;
constexpr int kFramesToQuietHome = 60 * 6;
constexpr const char* kStarGet = "sound/Star_Get.ogg";
constexpr const char* kStarFrame = "a_icon_item_13.png";
constexpr const char* kTrail = "Particles/Butterfly.plist";
constexpr const char* kBurst = "Particles/result.plist";
constexpr float kTolerance = 1e-3f;

// A button that counts the scale writes it gets (every running scale action writes once a frame).
class ScaleCountingButton : public platform::ui::PushButton {
public:
    void setScaleX(float s) override {
        ++writes;
        platform::ui::PushButton::setScaleX(s);
    }
    int writes = 0;
};

// Frames after the call at which elapsed t is reached (the first step comes in the next frame).
int framesAt(float seconds) { return 1 + static_cast<int>(seconds * 60.f + 0.5f); }

class TaskStarsTest : public velmora::test::GameFixture {
protected:
    bool bootHome() {
        velmora::test::GameBootOptions options;
        options.beforeLaunch = [] { velmora::runner::applyClears(kClears); };
        if (!bootGame(options)) return false;
        step(kFramesToQuietHome);
        UIManager::GetInstance()->CloseAllPopup();
        EventManager::GetInstance()->PopAllEvent();
        step();
        FxManager* layer = FxManager::PeekInstance();
        fx = layer ? dynamic_cast<TaskFx*>(layer->GetFx(FxManager::FX_TASK)) : nullptr;
        start = UIManager::GetInstance()->FindUIBtn(UI_TYPE_STAR_ICON_BTN);
        pulse = platform::create<ScaleCountingButton>();
        target = platform::ui::PushButton::create();
        EXPECT_NE(fx, nullptr);
        EXPECT_NE(start, nullptr);
        if (!fx || !start || !pulse || !target) return false;
        pulse->setPosition(Vec2(1200.f, 650.f));
        target->setPosition(Vec2(500.f, 300.f));
        game()->addChild(pulse);
        game()->addChild(target);
        EXPECT_FALSE(EventManager::GetInstance()->IsPopupActionEventRunning());
        return true;
    }

    std::vector<platform::SpriteNode*> stars() const {
        std::vector<platform::SpriteNode*> out;
        for (platform::Node* c : fx->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(c);
            if (s && s->frameName() == kStarFrame) out.push_back(s);
        }
        return out;
    }
    std::vector<platform::ParticleNode*> particles(const char* file) const {
        std::vector<platform::ParticleNode*> out;
        for (platform::Node* c : fx->children()) {
            auto* p = dynamic_cast<platform::ParticleNode*>(c);
            if (p && p->file() == file) out.push_back(p);
        }
        return out;
    }
    Vec2 startPoint() const { return start->parent()->toWorld(start->position()); }
    Vec2 endPoint() const { return target->parent()->toWorld(target->position()); }

    // Queues a record that marks when it runs.
    void queueMarker() {
        EventManager::tEvent event;
        event.pCallbackAction = platform::act::call([this] { markerRan = true; });
        EventManager::GetInstance()->AddEvent(event);
    }

    TaskFx* fx = nullptr;
    UIBaseBtn* start = nullptr;
    ScaleCountingButton* pulse = nullptr;
    platform::ui::PushButton* target = nullptr;
    bool markerRan = false;
};

// Price 1 and 5: star i waits at the start at scale 0 until i x 0.2 s, then flies at 0.5 on the
// curve; each lands after 1 s with a burst at the end, its trail leaving with it; only the last
// plays "Star_Get"; the queue is held until (n - 1) x 0.2 + 1.4 s.
TEST_F(TaskStarsTest, StarsLeaveEveryFifthOfASecondAndTheLastOneSounds) {
    ASSERT_TRUE(bootHome());
    for (int count : {1, 5}) {
        SCOPED_TRACE("price " + std::to_string(count));
        const std::size_t plays = soundPlays(kStarGet).size();
        const std::size_t bursts = particles(kBurst).size();
        markerRan = false;
        const std::size_t mark = logMark();
        fx->RunFxUnlockTaskBtn(start, pulse, target, count);
        queueMarker();

        const Vec2 from = startPoint();
        const Vec2 to = endPoint();
        EXPECT_EQ(countLog(platform::format("vecStartWorldPosition: %f %f", from.x, from.y), mark), count);
        EXPECT_EQ(countLog(platform::format("vecEndWorldPosition: %f %f", to.x, to.y), mark), count);
        const std::vector<platform::SpriteNode*> flown = stars();
        ASSERT_EQ(flown.size(), static_cast<std::size_t>(count));
        ASSERT_EQ(particles(kTrail).size(), static_cast<std::size_t>(count));
        for (platform::SpriteNode* s : flown) {
            EXPECT_EQ(s->position(), from);
            EXPECT_FLOAT_EQ(s->scale(), 0.f);
            EXPECT_FLOAT_EQ(s->globalZOrder(), 4.f);
        }
        for (platform::ParticleNode* p : particles(kTrail)) {
            EXPECT_EQ(p->position(), from);
            EXPECT_FLOAT_EQ(p->scale(), 0.f);
            EXPECT_FLOAT_EQ(p->globalZOrder(), 4.f);
        }
        std::vector<platform::Ref<platform::SpriteNode>> held(flown.begin(), flown.end());

        int frame = 0;
        auto stepTo = [&](int f) {
            if (f <= frame) return;
            step(f - frame);
            frame = f;
        };
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE("star " + std::to_string(i));
            const int leaves = framesAt(0.2f * static_cast<float>(i));
            if (leaves > 1) {
                stepTo(leaves - 1);
                EXPECT_FLOAT_EQ(held[i]->scale(), 0.f);
                EXPECT_EQ(held[i]->position(), from);
            }
            stepTo(leaves);
            EXPECT_FLOAT_EQ(held[i]->scale(), 0.5f);
        }
        // Half-way the stars are well off the straight line: the curve bends right and down.
        stepTo(framesAt(0.5f));
        EXPECT_GT(held[0]->position().x, from.x + 100.f);

        // The first star lands at 1 s: gone with its trail, a burst at the end.
        stepTo(framesAt(1.0f) - 1);
        EXPECT_EQ(stars().size(), static_cast<std::size_t>(count));
        stepTo(framesAt(1.0f));
        EXPECT_EQ(held[0]->parent(), nullptr);
        EXPECT_EQ(stars().size(), static_cast<std::size_t>(count - 1));
        EXPECT_EQ(particles(kTrail).size(), static_cast<std::size_t>(count - 1));
        ASSERT_EQ(particles(kBurst).size(), bursts + 1);
        EXPECT_EQ(particles(kBurst).back()->position(), to);
        EXPECT_FLOAT_EQ(particles(kBurst).back()->scale(), 0.5f);

        // The last star lands at (n - 1) x 0.2 + 1 s and alone plays the sound.
        const float lastLands = 0.2f * static_cast<float>(count - 1) + 1.0f;
        if (framesAt(lastLands) - 1 > frame) {
            stepTo(framesAt(lastLands) - 1);
            EXPECT_EQ(soundPlays(kStarGet).size(), plays);
        }
        stepTo(framesAt(lastLands));
        EXPECT_EQ(soundPlays(kStarGet).size(), plays + 1);
        EXPECT_TRUE(stars().empty());
        EXPECT_TRUE(particles(kTrail).empty());

        // The queue waits for the last pulse of the target.
        const float ends = lastLands + 0.4f;
        stepTo(framesAt(ends) - 1);
        EXPECT_TRUE(EventManager::GetInstance()->IsPopupActionEventRunning());
        EXPECT_FALSE(markerRan);
        stepTo(framesAt(ends));
        EXPECT_EQ(fx->runningActionCountByTag(BaseFx::kBusyTag), 0);
        step(3);
        EXPECT_TRUE(markerRan);
        EXPECT_EQ(soundPlays(kStarGet).size(), plays + 1);
        EXPECT_NEAR(target->scale(), 1.f, kTolerance);
        EXPECT_NEAR(pulse->scale(), 1.f, kTolerance);
    }
}

// The pulse: 1.1, 0.9, 1.1, 1.0 at 0.1 s each, on the pulse button as the star leaves and on the
// target as it lands; with five stars the pulse button is driven by five such pulses.
TEST_F(TaskStarsTest, PulseButtonAndTargetPulseOncePerStar) {
    ASSERT_TRUE(bootHome());
    fx->RunFxUnlockTaskBtn(start, pulse, target, 1);
    int frame = 0;
    const float scales[] = {1.1f, 0.9f, 1.1f, 1.0f};
    for (int k = 0; k < 4; ++k) {
        step(framesAt(0.1f * static_cast<float>(k + 1)) - frame);
        frame = framesAt(0.1f * static_cast<float>(k + 1));
        EXPECT_NEAR(pulse->scale(), scales[k], kTolerance);
        EXPECT_NEAR(target->scale(), 1.f, kTolerance);
    }
    for (int k = 0; k < 4; ++k) {
        const int f = framesAt(1.0f + 0.1f * static_cast<float>(k + 1));
        step(f - frame);
        frame = f;
        EXPECT_NEAR(target->scale(), scales[k], kTolerance);
    }
    step(30);
    const int onePulse = pulse->writes;
    ASSERT_GT(onePulse, 20);

    pulse->writes = 0;
    fx->RunFxUnlockTaskBtn(start, pulse, target, 5);
    step(framesAt(2.2f) + 30);
    EXPECT_NEAR(pulse->writes, 5 * onePulse, 5);
}

// Nothing is made for a missing start or target or a count of 0, and the queue goes on at once;
// a missing pulse button only drops that pulse.
TEST_F(TaskStarsTest, MissingButtonsOrNoStars) {
    ASSERT_TRUE(bootHome());
    struct Case {
        const char* title;
        bool withStart, withPulse, withTarget;
        int count;
        bool flies;
    };
    const std::vector<Case> cases = {
        {"no start", false, true, true, 3, false},
        {"no target", true, true, false, 3, false},
        {"a count of 0", true, true, true, 0, false},
        {"a negative count", true, true, true, -2, false},
        {"no pulse button", true, false, true, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::size_t children = fx->childCount();
        const std::size_t plays = soundPlays(kStarGet).size();
        markerRan = false;
        pulse->writes = 0;
        fx->RunFxUnlockTaskBtn(c.withStart ? start : nullptr, c.withPulse ? pulse : nullptr,
                               c.withTarget ? target : nullptr, c.count);
        queueMarker();
        if (!c.flies) {
            EXPECT_EQ(fx->childCount(), children);
            EXPECT_EQ(fx->runningActionCount(), 0);
            step(2);
            EXPECT_TRUE(markerRan);
            continue;
        }
        EXPECT_EQ(stars().size(), static_cast<std::size_t>(c.count));
        step(framesAt(1.0f + 0.1f));
        EXPECT_NEAR(target->scale(), 1.1f, kTolerance);
        step(framesAt(0.2f * static_cast<float>(c.count - 1) + 1.4f) - framesAt(1.1f));
        EXPECT_EQ(fx->runningActionCountByTag(BaseFx::kBusyTag), 0);
        step(3);
        EXPECT_TRUE(markerRan);
        EXPECT_EQ(soundPlays(kStarGet).size(), plays + 1);
        EXPECT_TRUE(stars().empty());
        EXPECT_TRUE(particles(kTrail).empty());
        EXPECT_EQ(pulse->writes, 0);
    }
}

TEST_F(TaskStarsTest, CompleteTaskLevelShowsTheHudsDarkBack) {
    ASSERT_TRUE(bootHome());
    platform::ui::PushButton* back = UIManager::GetInstance()->getMainHud()->getBackBG();
    ASSERT_NE(back, nullptr);
    ASSERT_FALSE(back->isVisible());
    fx->RunFxCompleteTaskLevel();
    step(14);
    EXPECT_TRUE(back->isVisible());
    EXPECT_EQ(back->opacity(), MainHud::kBackBGOpacity);
}

}  // namespace
