// Overlay 13, the task streak: what a call without a target or start makes (nothing), the start
// and end points it logs, the head with its particles and motion streak, the curve's control
// points, and the timeline under the busy tag (flight, removal, bounce, sound, burst).
//
// The game boots as a later launch with 40 cleared levels and waits for a quiet home; the target
// is the HUD's task button unless a case makes its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/runner/runner_save.h"
#include "fx/FxManager.h"
#include "fx/TaskParticleFx.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/assets.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/sprite.h"
#include "platform/streak.h"
#include "platform/ui_button.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

using platform::Size;
using platform::Vec2;

constexpr int kClears = 40;
constexpr int kFramesToQuietHome = 60 * 6;
constexpr const char* kStarGet = "sound/Star_Get.ogg";
constexpr const char* kHeadFrame = "eff_line4px.png";
constexpr const char* kBurst = "Particles/result.plist";
constexpr float kTolerance = 1e-3f;

std::string logLine(const char* label, const Vec2& p) {
    return platform::format("%s: %f %f", label, p.x, p.y);
}

class TaskParticleTest : public velmora::test::GameFixture {
protected:
    // A quiet home on a frame of that size; the overlay and the task button found.
    bool bootHome(Size frame = Size(1560.f, 720.f)) {
        velmora::test::GameBootOptions options;
        options.frameSize = frame;
        options.beforeLaunch = [] { velmora::runner::applyClears(kClears); };
        if (!bootGame(options)) return false;
        step(kFramesToQuietHome);
        UIManager::GetInstance()->CloseAllPopup();
        EventManager::GetInstance()->PopAllEvent();
        step();
        FxManager* layer = FxManager::PeekInstance();
        fx = layer ? dynamic_cast<TaskParticleFx*>(layer->GetFx(FxManager::FX_TASK_PARTICLE)) : nullptr;
        taskButton = UIManager::GetInstance()->FindUIBtn(UI_TYPE_TASK_BTN);
        EXPECT_NE(fx, nullptr);
        EXPECT_NE(taskButton, nullptr);
        EXPECT_FALSE(EventManager::GetInstance()->IsPopupActionEventRunning());
        return fx && taskButton;
    }

    // Where a button's destination lies in world coordinates.
    static Vec2 destinationInWorld(UIBaseBtn* button) { return button->parent()->toWorld(button->getDestPosition()); }

    // The streak heads on the overlay.
    std::vector<platform::SpriteNode*> heads() const {
        std::vector<platform::SpriteNode*> out;
        for (platform::Node* c : fx->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(c);
            if (s && s->frameName() == kHeadFrame) out.push_back(s);
        }
        return out;
    }

    // The arrival bursts on the overlay.
    std::vector<platform::ParticleNode*> bursts() const {
        std::vector<platform::ParticleNode*> out;
        for (platform::Node* c : fx->children()) {
            auto* p = dynamic_cast<platform::ParticleNode*>(c);
            if (p && p->file() == kBurst) out.push_back(p);
        }
        return out;
    }

    // A node on the running scene at (100, 40), scaled by 2, to hold the cases' own buttons.
    platform::Node* movedHolder() {
        platform::Node* holder = platform::Node::create();
        holder->setPosition(Vec2(100.f, 40.f));
        holder->setScale(2.f);
        game()->addChild(holder);
        return holder;
    }

    TaskParticleFx* fx = nullptr;
    UIBaseBtn* taskButton = nullptr;
};

// ---- nothing for a missing target or start ------------------------------------------------------

TEST_F(TaskParticleTest, NoTargetOrAStartOfExactlyZeroMakesNothing) {
    ASSERT_TRUE(bootHome());
    struct Case {
        const char* title;
        Vec2 start;
        bool withTarget;
        bool flies;
    };
    const std::vector<Case> cases = {
        {"no target", Vec2(300.f, 200.f), false, false},
        {"a start of (0, 0)", Vec2(0.f, 0.f), true, false},
        {"neither", Vec2(0.f, 0.f), false, false},
        {"x of 0 alone is a start", Vec2(0.f, 5.f), true, true},
        {"y of 0 alone is a start", Vec2(5.f, 0.f), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::size_t mark = logMark();
        const std::size_t plays = soundPlays(kStarGet).size();
        const std::size_t children = fx->childCount();
        fx->RunFxTaskParticle(c.start, taskButton, c.withTarget ? taskButton : nullptr);
        EXPECT_EQ(fx->childCount(), children + (c.flies ? 1u : 0u));
        EXPECT_EQ(fx->runningActionCount(), c.flies ? 1 : 0);
        step(120);
        EXPECT_EQ(logStartingWith("vecStartWorldPosition", mark).size(), c.flies ? 1u : 0u);
        EXPECT_EQ(logStartingWith("vecEndWorldPosition", mark).size(), c.flies ? 1u : 0u);
        EXPECT_EQ(soundPlays(kStarGet).size(), plays + (c.flies ? 1u : 0u));
    }
}

// ---- start and end --------------------------------------------------------------------------

// On a 1560 x 600 frame the visible origin is (0, 60). The end is the target's destination (a HUD
// button) or position (a plain button) through its parent; the first button is never read.
TEST_F(TaskParticleTest, LogsTheStartPlusTheOriginAndTheTargetInWorld) {
    ASSERT_TRUE(bootHome(Size(1560.f, 600.f)));
    ASSERT_EQ(runtime().visibleOrigin(), Vec2(0.f, 60.f));

    platform::Node* holder = movedHolder();
    UIBaseBtn* hudButton = UIBaseBtn::create();
    ASSERT_NE(hudButton, nullptr);
    hudButton->InitPosition(Vec2(10.f, 10.f), Vec2(50.f, 30.f));
    holder->addChild(hudButton);
    platform::ui::PushButton* plain = platform::ui::PushButton::create();
    ASSERT_NE(plain, nullptr);
    plain->setPosition(Vec2(20.f, 5.f));
    holder->addChild(plain);
    UIBaseBtn* startButton = UIManager::GetInstance()->FindUIBtn(UI_TYPE_START_BTN);

    struct Case {
        const char* title;
        platform::ui::PushButton* from;
        platform::ui::PushButton* to;
        Vec2 end;
    };
    const std::vector<Case> cases = {
        {"the task button, no first button", nullptr, taskButton, destinationInWorld(taskButton)},
        {"a HUD button's destination, another first button", startButton, hudButton, Vec2(200.f, 100.f)},
        {"a plain button's position, itself as the first button", plain, plain, Vec2(140.f, 50.f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::size_t mark = logMark();
        fx->RunFxTaskParticle(Vec2(300.f, 200.f), c.from, c.to);
        EXPECT_EQ(logStartingWith("vecStartWorldPosition", mark),
                  std::vector<std::string>{logLine("vecStartWorldPosition", Vec2(300.f, 260.f))});
        EXPECT_EQ(logStartingWith("vecEndWorldPosition", mark),
                  std::vector<std::string>{logLine("vecEndWorldPosition", c.end)});
        ASSERT_EQ(heads().size(), 1u);
        EXPECT_EQ(heads()[0]->position(), Vec2(300.f, 260.f));
        step(97);  // the whole show and its bounce
        EXPECT_TRUE(heads().empty());
        ASSERT_FALSE(bursts().empty());
        EXPECT_EQ(bursts().back()->position(), c.end);
    }
}

// ---- the head ---------------------------------------------------------------------------------

TEST_F(TaskParticleTest, HeadCarriesTwoParticleSystemsAndAMotionStreakThatTracesTheCurve) {
    ASSERT_TRUE(bootHome());
    const Vec2 start(300.f, 200.f);
    const Vec2 end = destinationInWorld(taskButton);
    fx->RunFxTaskParticle(start, nullptr, taskButton);

    ASSERT_EQ(heads().size(), 1u);
    platform::SpriteNode* head = heads()[0];
    EXPECT_EQ(head->parent(), fx);
    EXPECT_EQ(head->position(), start);
    EXPECT_FLOAT_EQ(head->scale(), 0.f);
    EXPECT_FLOAT_EQ(head->globalZOrder(), 5.f);
    EXPECT_EQ(head->anchorPoint(), Vec2(0.5f, 0.5f));

    const Vec2 centre(head->contentSize().width / 2.f, head->contentSize().height / 2.f);
    ASSERT_EQ(head->childCount(), 3u);
    const std::vector<std::string> files = {"Particles/missile_gun.plist", "Particles/result_action_back.plist"};
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        auto* particle = dynamic_cast<platform::ParticleNode*>(head->children()[i]);
        ASSERT_NE(particle, nullptr);
        EXPECT_EQ(particle->file(), files[i]);
    }
    auto* streak = dynamic_cast<platform::MotionStreakNode*>(head->children()[2]);
    ASSERT_NE(streak, nullptr);
    EXPECT_FLOAT_EQ(streak->fade(), 0.3f);
    EXPECT_FLOAT_EQ(streak->minSegment(), 3.f);
    EXPECT_FLOAT_EQ(streak->stroke(), 32.f);
    EXPECT_EQ(streak->trailColor(), platform::Color3B::white());
    EXPECT_EQ(streak->textureFile(), "streak.png");
    for (platform::Node* child : head->children()) {
        SCOPED_TRACE(child->typeName());
        EXPECT_EQ(child->position(), centre);
        EXPECT_EQ(child->anchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_FLOAT_EQ(child->globalZOrder(), 4.f);
    }

    // A start in the lower half bends the flight above the higher end; the streak's trail follows
    // the head there and ends next to it.
    platform::Ref<platform::MotionStreakNode> held(streak);
    float highest = -1e9f;
    for (int frame = 0; frame < 72; ++frame) {
        step();
        for (const auto& p : streak->trail()) highest = std::max(highest, p.position.y);
    }
    ASSERT_EQ(heads().size(), 1u);
    EXPECT_FLOAT_EQ(head->scale(), 1.f);
    EXPECT_GT(highest, std::max(start.y, end.y) + 50.f);
    ASSERT_FALSE(streak->trail().empty());
    EXPECT_LT(streak->trail().back().position.distance(head->position()), 40.f);
    EXPECT_LT(head->position().distance(end), 40.f);
}

// ---- the curve --------------------------------------------------------------------------------

struct CurveCase {
    const char* title;
    Vec2 start, end;
    Vec2 origin;
    Size size;
    Vec2 first, second;
};

TEST(TaskParticleCurve, ControlPointsFollowTheAngleAndTheStartsHalfOfTheScreen) {
    const Vec2 o(0.f, 0.f);
    const Size view(1560.f, 720.f);
    const std::vector<CurveCase> cases = {
        {"low start, up and right", Vec2(300, 200), Vec2(1400, 650), o, view, Vec2(280, 850), Vec2(1350, 800)},
        {"high start, up and right", Vec2(300, 500), Vec2(1400, 650), o, view, Vec2(280, 450), Vec2(1350, 500)},
        {"high start, down and right (a = 337)", Vec2(300, 650), Vec2(1400, 200), o, view, Vec2(280, 450),
         Vec2(1350, 500)},
        {"low start, up and left (a = 157)", Vec2(1400, 200), Vec2(300, 650), o, view, Vec2(1380, 850),
         Vec2(350, 800)},
        {"high start, down and left (a = 202)", Vec2(1400, 650), Vec2(300, 200), o, view, Vec2(1380, 450),
         Vec2(350, 500)},
        {"straight above (a = 90)", Vec2(700, 100), Vec2(700, 650), o, view, Vec2(680, 850), Vec2(700, 800)},
        {"straight below (a = 270)", Vec2(700, 650), Vec2(700, 100), o, view, Vec2(680, 450), Vec2(700, 500)},
        {"on the middle line bends down", Vec2(300, 360), Vec2(1400, 650), o, view, Vec2(280, 450),
         Vec2(1350, 500)},
        {"just under the middle line bends up", Vec2(300, 359), Vec2(1400, 650), o, view, Vec2(280, 850),
         Vec2(1350, 800)},
        {"the middle line counts from the visible origin", Vec2(300, 380), Vec2(1400, 650), Vec2(0, 100),
         Size(1560, 600), Vec2(280, 850), Vec2(1350, 800)},
        {"the middle line counts with the visible height", Vec2(300, 320), Vec2(1400, 650), o, Size(1560, 600),
         Vec2(280, 450), Vec2(1350, 500)},
        {"level, rightwards (a = 0)", Vec2(300, 200), Vec2(1400, 200), o, view, Vec2(280, 400), Vec2(1350, 350)},
        {"level, leftwards (a = 180)", Vec2(1400, 200), Vec2(300, 200), o, view, Vec2(1380, 400), Vec2(350, 350)},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.title);
        Vec2 first(-1.f, -1.f);
        Vec2 second(-1.f, -1.f);
        TaskParticleFx::curveControlPoints(c.start, c.end, c.origin, c.size, first, second);
        EXPECT_NEAR(first.x, c.first.x, kTolerance);
        EXPECT_NEAR(first.y, c.first.y, kTolerance);
        EXPECT_NEAR(second.x, c.second.x, kTolerance);
        EXPECT_NEAR(second.y, c.second.y, kTolerance);
    }
}

// ---- the timeline -----------------------------------------------------------------------------

// The call comes between frames; its first step is the next frame (elapsed 0), so elapsed t is
// reached after 1 + 60 t frames.
TEST_F(TaskParticleTest, HoldsTheQueueForTheFlightThenBouncesTheTargetWithSoundAndBurst) {
    ASSERT_TRUE(bootHome());
    EventManager* events = EventManager::GetInstance();
    const Vec2 end = destinationInWorld(taskButton);
    const float restScale = taskButton->scale();
    const std::size_t plays = soundPlays(kStarGet).size();

    fx->RunFxTaskParticle(Vec2(300.f, 200.f), nullptr, taskButton);
    EXPECT_EQ(fx->runningActionCountByTag(BaseFx::kBusyTag), 1);
    bool eventRan = false;
    EventManager::tEvent event;
    event.pCallbackAction = platform::act::call([&eventRan] { eventRan = true; });
    events->AddEvent(event);

    step(72);  // elapsed 71/60 s: still in flight
    EXPECT_EQ(heads().size(), 1u);
    EXPECT_EQ(soundPlays(kStarGet).size(), plays);
    EXPECT_TRUE(bursts().empty());
    EXPECT_FLOAT_EQ(taskButton->scale(), restScale);

    step();  // elapsed 1.2 s: the head goes, the sound plays and the burst lands at the end
    EXPECT_TRUE(heads().empty());
    EXPECT_EQ(soundPlays(kStarGet).size(), plays + 1);
    ASSERT_EQ(bursts().size(), 1u);
    EXPECT_EQ(bursts()[0]->position(), end);
    EXPECT_FLOAT_EQ(bursts()[0]->scale(), 0.5f);

    for (float expected : {1.1f, 0.9f, 1.1f, 1.0f}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(events->IsPopupActionEventRunning());
        step(6);
        EXPECT_NEAR(taskButton->scale(), expected, kTolerance);
        EXPECT_FALSE(eventRan);
    }
    // Elapsed 1.6 s: the show has ended and the queue moves on.
    EXPECT_EQ(fx->runningActionCountByTag(BaseFx::kBusyTag), 0);
    step(3);
    EXPECT_TRUE(eventRan);
}

// Without the head's picture nothing flies, but the target still bounces with the sound and the
// burst at 1.2 s and the queue still waits for the whole 1.6 s.
TEST_F(TaskParticleTest, WithoutTheHeadPictureTheTimelineStillRuns) {
    ASSERT_TRUE(bootHome());
    std::ifstream in(std::string(VELMORA_ASSETS_DIR) + "/assets.manifest");
    const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(platform::assets::loadManifestText(std::string("missing ") + kHeadFrame + "\n" + shipped));
    const std::size_t mark = logMark();
    const std::size_t plays = soundPlays(kStarGet).size();

    fx->RunFxTaskParticle(Vec2(300.f, 200.f), nullptr, taskButton);
    EXPECT_TRUE(heads().empty());
    EXPECT_FALSE(logStartingWith("[TaskParticleFx] no frame eff_line4px.png", mark).empty());
    step(72);
    EXPECT_EQ(soundPlays(kStarGet).size(), plays);
    step();
    EXPECT_EQ(soundPlays(kStarGet).size(), plays + 1);
    EXPECT_EQ(bursts().size(), 1u);
    step(6);
    EXPECT_NEAR(taskButton->scale(), 1.1f, kTolerance);
    step(17);  // elapsed 1.583 s
    EXPECT_TRUE(EventManager::GetInstance()->IsPopupActionEventRunning());
    step();
    EXPECT_EQ(fx->runningActionCountByTag(BaseFx::kBusyTag), 0);
}

TEST_F(TaskParticleTest, CompleteTaskLevelShowsTheHudsDarkBack) {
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
