// The room-complete reward box (overlay 12): the fly-in that turns into the waiting skeleton under
// the blinking "Tap to Open" while the home queue is held, the counts it keeps, which touches and
// keys open it, the opening's timeline up to the real reward reveal (lifted over the box) and the
// two home events, the highest room's complete case, the box picture going at the opening, a
// second show while the first waits, shows whose skeleton or picture cannot be loaded, listeners
// that do not swallow, and the members no flow calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "fx/FxManager.h"
#include "fx/RewardFx.h"
#include "fx/SceneCompleteFx.h"
#include "game_fixture.h"
#include "home/BackGround.h"
#include "home/Cat.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/assets.h"
#include "platform/input.h"
#include "platform/particle.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "platform/testing/harness.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

namespace act = platform::act;
using velmora::test::GameBootOptions;
using velmora::test::StoreEntry;

constexpr float kW = 1560.f;
constexpr float kH = 720.f;
constexpr const char* kPictureFrame = "mission_imege_box.png";
constexpr const char* kHideAllLine = "[HudMode] HUD_MODE_HIDE_ALL";
// A point clear of the home's buttons and of the label.
const platform::Vec2 kTapPoint(700.f, 420.f);

int frames(float seconds) { return static_cast<int>(seconds * 60.f + 0.5f); }

std::vector<int> countsOf(std::initializer_list<std::pair<int, int>> counts) {
    std::vector<int> v(11, 0);
    for (auto [kind, count] : counts) v[static_cast<std::size_t>(kind)] = count;
    return v;
}

// A node under the root layer (so it gets each touch after the overlays) whose listeners claim
// every touch and count what reaches them, keys included.
class InputProbe : public platform::Node {
public:
    static InputProbe* create() { return platform::create<InputProbe>(); }
    const char* typeName() const override { return "InputProbe"; }
    void onEnter() override {
        platform::Node::onEnter();
        if (m_touch) return;
        m_touch = platform::TouchListener::create();
        m_touch->setDebugName("InputProbe");
        m_touch->onBegan = [this](platform::Touch&) {
            ++began;
            return true;
        };
        m_touch->onEnded = [this](platform::Touch&) { ++ended; };
        platform::Runtime::instance().input().addListener(m_touch.get(), this);
        m_key = platform::KeyListener::create();
        m_key->onReleased = [this](int code, platform::KeyEvent&) { keys.push_back(code); };
        platform::Runtime::instance().input().addListener(m_key.get(), this);
    }
    int began = 0;
    int ended = 0;
    std::vector<int> keys;

private:
    platform::Ref<platform::TouchListener> m_touch;
    platform::Ref<platform::KeyListener> m_key;
};

class SceneCompleteFxTest : public velmora::test::GameFixture {
protected:
    void TearDown() override {
        platform::assets::setDenyList({});
        GameFixture::TearDown();
    }

    // A later launch at home in room `room` with these rooms open and done lists, every popup
    // closed, and the cat paused and on screen (so that the room-complete show's first step,
    // which hides it, can be seen).
    void bootHome(int room = 1, const std::string& openRooms = "1#0#0#0#0#0#0#", const std::string& done = "") {
        GameBootOptions options;
        options.store = {StoreEntry::Bool("NotFirstLogin", true), StoreEntry::Bool(GameManager::kKeyFirstOpened, true),
                         StoreEntry::String("OptionInfo", "0#1#1#1#"), StoreEntry::String("TaskOpenInfo", openRooms),
                         StoreEntry::Int("CurrentTaskLevel", room)};
        if (!done.empty()) options.store.push_back(StoreEntry::String("SceneLevelOfTask", done));
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(60);
        UIManager::GetInstance()->CloseAllPopup();
        step(120);
        ASSERT_NE(fx(), nullptr);
        ASSERT_NE(reveal(), nullptr);
        Cat* c = cat();
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->GetSpine(), nullptr);
        c->SetActionAnimation(true);
        c->GetSpine()->setVisible(true);
        step();
        ASSERT_FALSE(events()->IsPopupActionEventRunning());
        ASSERT_EQ(events()->GetEventCount(), 0u);
    }

    static SceneCompleteFx* fx() {
        return dynamic_cast<SceneCompleteFx*>(FxManager::PeekInstance()->GetFx(FxManager::FX_SCENE_COMPLETE));
    }
    static RewardFx* reveal() { return dynamic_cast<RewardFx*>(FxManager::PeekInstance()->GetFx(FxManager::FX_REWARD)); }
    static EventManager* events() { return EventManager::GetInstance(); }
    static MainHud* hud() { return UIManager::GetInstance()->getMainHud(); }
    static Cat* cat() {
        BackGround* home = game() ? game()->getBackGround() : nullptr;
        return home ? home->getCat() : nullptr;
    }
    static bool catShown() { return cat()->GetSpine()->isVisible(); }
    static std::string track0(const platform::SkeletonNode* box) {
        const platform::TrackState* t = box ? box->current(0) : nullptr;
        return t ? t->name() : std::string();
    }
    static int picturesOnOverlay() {
        int n = 0;
        for (platform::Node* child : fx()->children()) {
            auto* sprite = dynamic_cast<platform::SpriteNode*>(child);
            n += sprite && sprite->frameName() == kPictureFrame ? 1 : 0;
        }
        return n;
    }
    // Shows the box and steps until it has landed.
    void showAndLand(const std::vector<int>& counts) {
        fx()->RunSceneCompleteFx(counts);
        step(frames(1.f) + 2);
        ASSERT_TRUE(fx()->isEnableTouch());
    }
    void tap() { harness().tap(kTapPoint.x, kTapPoint.y); }
    // Whether the box has been opened: the idle cycle is gone and the skeleton sinks or opens.
    static bool opened() { return fx()->runningActionCountByTag(BaseFx::kBusyTag) == 0 && !fx()->isEnableTouch(); }
};

TEST_F(SceneCompleteFxTest, BoxFliesInAndWaitsUnderTheBlinkingLabelWhileTheQueueIsHeld) {
    ASSERT_NO_FATAL_FAILURE(bootHome());
    SceneCompleteFx* box = fx();
    ASSERT_FALSE(hud()->getBackBG()->isVisible());
    box->RunSceneCompleteFx(countsOf({{0, 500}, {3, 1}}));

    // The skeleton: new, hidden, waiting with "normal" looping.
    platform::SkeletonNode* spine = box->getSkeletonSpine();
    ASSERT_NE(spine, nullptr);
    EXPECT_EQ(spine->parent(), box);
    EXPECT_FALSE(spine->isVisible());
    EXPECT_EQ(track0(spine), "normal");
    EXPECT_TRUE(spine->current(0)->loop());
    EXPECT_EQ(spine->position(), platform::Vec2(0.5f * kW, 0.3f * kH));
    // The picture starts at the right edge near the top.
    platform::SpriteNode* picture = box->getBoxPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->parent(), box);
    EXPECT_EQ(picture->frameName(), kPictureFrame);
    EXPECT_EQ(picture->position(), platform::Vec2(kW, 0.9f * kH));
    EXPECT_GT(picture->runningActionCountByTag(BaseFx::kBusyTag), 0);
    // The label blinks under the busy tag, still hidden, and stays the overlay's first child.
    CustomLabel* label = box->getContinueLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(box->children().front(), label);
    EXPECT_EQ(label->string(), "Tap to Open");
    EXPECT_EQ(label->position(), platform::Vec2(0.5f * kW, 0.15f * kH));
    EXPECT_EQ(label->runningActionCountByTag(BaseFx::kBusyTag), 1);
    EXPECT_FALSE(label->isVisible());
    EXPECT_TRUE(hud()->getBackBG()->isVisible());
    EXPECT_EQ(box->getRewardCount(), countsOf({{0, 500}, {3, 1}}));

    bool started = false;
    EventManager::tEvent event;
    event.pCallbackAction = act::call([&started] { started = true; });
    event.nPriority = 1;
    events()->AddEvent(event);

    // In flight, on the curve through its two control points, growing; nothing enabled. Thirty
    // frames in, the flight has run 29 of its 60 steps.
    step(frames(0.5f));
    const float t = 29.f / 60.f;
    const float u = 1.f - t;
    const auto curve = [t, u](float p0, float c1, float c2, float p3) {
        return u * u * u * p0 + 3.f * u * u * t * c1 + 3.f * u * t * t * c2 + t * t * t * p3;
    };
    EXPECT_NEAR(picture->position().x, curve(kW, 0.3f * kW, 0.4f * kW, 0.5f * kW), 0.5f);
    EXPECT_NEAR(picture->position().y, curve(0.9f * kH, 0.8f * kH, 0.7f * kH, 0.4f * kH), 0.5f);
    EXPECT_NEAR(picture->scale(), 1.f + 1.2f * t, 1e-3f);
    EXPECT_FALSE(spine->isVisible());
    EXPECT_FALSE(box->isEnableTouch());
    step(frames(0.5f) - 2);
    EXPECT_FALSE(box->isEnableTouch());
    EXPECT_FALSE(label->isVisible());

    // Landed: the picture at its end, grown and faded out; the skeleton, the tap and the label.
    step(3);
    EXPECT_EQ(picture->position(), platform::Vec2(0.5f * kW, 0.4f * kH));
    EXPECT_FLOAT_EQ(picture->scale(), 2.2f);
    EXPECT_EQ(picture->opacity(), 0);
    EXPECT_EQ(picture->parent(), box);
    EXPECT_TRUE(spine->isVisible());
    EXPECT_TRUE(box->isEnableTouch());
    EXPECT_TRUE(label->isVisible());

    // Waiting: the idle cycle moves nothing and holds the queue, the label keeps blinking.
    int lowest = 255;
    for (int f = 0; f < frames(4.f); ++f) {
        step();
        lowest = std::min(lowest, static_cast<int>(label->opacity()));
    }
    EXPECT_LE(lowest, 105);
    EXPECT_EQ(picture->position(), platform::Vec2(0.5f * kW, 0.4f * kH));
    EXPECT_EQ(box->runningActionCountByTag(BaseFx::kBusyTag), 1);
    EXPECT_TRUE(events()->IsPopupActionEventRunning());
    EXPECT_FALSE(started);
}

TEST_F(SceneCompleteFxTest, ShowKeepsElevenCountsWhateverItIsGiven) {
    ASSERT_NO_FATAL_FAILURE(bootHome());
    struct Case {
        std::vector<int> given;
        std::vector<int> kept;
        bool logged;
    };
    const Case cases[] = {
        {{}, std::vector<int>(11, 0), true},
        {{7, 0, 2}, countsOf({{0, 7}, {2, 2}}), true},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.size());
        const std::size_t mark = logMark();
        fx()->RunSceneCompleteFx(c.given);
        EXPECT_EQ(fx()->getRewardCount(), c.kept);
        EXPECT_EQ(!logStartingWith("[SceneCompleteFx] ", mark).empty(), c.logged);
    }
}

TEST_F(SceneCompleteFxTest, OnlyAnEndedTouchOrTheBackKeysOpenAWaitingBox) {
    enum class When { BeforeLanding, Waiting, AfterOpening };
    enum class Input { TouchEnded, Key6, Key7, OtherKey, BeganOnly, Moved };
    struct Case {
        const char* name;
        When when;
        Input input;
        bool opens;
    };
    const Case cases[] = {
        {"tap before landing", When::BeforeLanding, Input::TouchEnded, false},
        {"back key before landing", When::BeforeLanding, Input::Key6, false},
        {"tap", When::Waiting, Input::TouchEnded, true},
        {"back key", When::Waiting, Input::Key6, true},
        {"backspace", When::Waiting, Input::Key7, true},
        {"another key", When::Waiting, Input::OtherKey, false},
        {"a touch that only begins", When::Waiting, Input::BeganOnly, false},
        {"a touch that moves", When::Waiting, Input::Moved, false},
        {"tap after opening", When::AfterOpening, Input::TouchEnded, false},
        {"backspace after opening", When::AfterOpening, Input::Key7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(bootHome());
        const std::size_t showMark = logMark();
        fx()->RunSceneCompleteFx(countsOf({{3, 1}}));
        platform::SkeletonNode* spine = fx()->getSkeletonSpine();
        step(c.when == When::BeforeLanding ? frames(0.5f) : frames(1.f) + 2);
        if (c.when == When::AfterOpening) {
            tap();
            ASSERT_TRUE(opened());
            step(frames(0.2f));
        }
        const int spineActions = spine->runningActionCount();
        switch (c.input) {
            case Input::TouchEnded: tap(); break;
            case Input::Key6: harness().key(platform::kKeyBack); break;
            case Input::Key7: harness().key(platform::kKeyBackspace); break;
            case Input::OtherKey: harness().key(5); break;
            case Input::BeganOnly: harness().touchDown(kTapPoint.x, kTapPoint.y); break;
            case Input::Moved:
                harness().touchDown(kTapPoint.x, kTapPoint.y);
                harness().touchMove(kTapPoint.x + 40.f, kTapPoint.y);
                break;
        }
        if (c.opens) {
            EXPECT_TRUE(opened());
            EXPECT_FALSE(fx()->getContinueLabel()->isVisible());
            EXPECT_EQ(spine->runningActionCount(), 1);
        } else {
            EXPECT_EQ(spine->runningActionCount(), spineActions);
            if (c.when != When::AfterOpening) {
                EXPECT_FALSE(opened());
            }
        }
        if (c.input == Input::BeganOnly || c.input == Input::Moved)
            harness().touchCancel(kTapPoint.x, kTapPoint.y);
        // The reveal comes once, and only for a box that was opened (now or before).
        step(frames(2.f));
        const bool everOpened = c.opens || c.when == When::AfterOpening;
        EXPECT_EQ(countLog("RewardFx 1", showMark), everOpened ? 1 : 0);
        // A box landing after an input that did nothing still waits for its tap.
        if (!everOpened) {
            EXPECT_TRUE(fx()->isEnableTouch());
        }
        harness().teardown();
    }
}

TEST_F(SceneCompleteFxTest, OpeningSinksTheBoxRevealsTheCountsLiftedAndQueuesTheShow) {
    struct Case {
        std::vector<int> counts;
        int firstKind;  // -1: nothing to reveal
        float d;        // from the reveal to BuildAllAction
    };
    const Case cases[] = {
        {std::vector<int>(11, 0), -1, 0.f},
        {countsOf({{3, 2}}), 3, 0.2f},
        {countsOf({{0, 500}, {3, 1}, {10, 2}}), 0, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        ASSERT_NO_FATAL_FAILURE(bootHome());
        ASSERT_NO_FATAL_FAILURE(showAndLand(c.counts));
        platform::SkeletonNode* spine = fx()->getSkeletonSpine();
        platform::Ref<platform::SkeletonNode> heldSpine(spine);
        platform::Ref<platform::SpriteNode> heldPicture(fx()->getBoxPicture());
        const std::size_t queued = events()->GetEventCount();
        const std::size_t mark = logMark();
        tap();

        // At once: the picture leaves the overlay, the idle cycle has stopped.
        EXPECT_EQ(fx()->getBoxPicture(), nullptr);
        EXPECT_EQ(heldPicture->parent(), nullptr);
        EXPECT_EQ(picturesOnOverlay(), 0);
        EXPECT_EQ(fx()->runningActionCount(), 0);

        // 0.5 s: sunk to 30 above the bottom, then "open" once.
        step(frames(0.5f) + 1);
        EXPECT_EQ(spine->position(), platform::Vec2(0.5f * kW, 30.f));
        EXPECT_EQ(track0(spine), "open");
        EXPECT_FALSE(spine->current(0)->loop());
        // Until 1.5 s the label still blinks (the queue stays held) and nothing is revealed.
        step(frames(1.f) - 3);
        EXPECT_FALSE(hasLog("RewardFx 1", mark));
        EXPECT_EQ(fx()->getContinueLabel()->runningActionCountByTag(BaseFx::kBusyTag), 1);
        EXPECT_TRUE(events()->IsPopupActionEventRunning());
        step(3);
        // 1.5 s: the real reveal shows a copy of the counts over the box; the blink has ended.
        EXPECT_EQ(countLog("RewardFx 1", mark), 1);
        EXPECT_EQ(reveal()->getRewardCounts(), c.counts);
        EXPECT_TRUE(reveal()->getSceneCompleteSpine());
        EXPECT_EQ(fx()->getContinueLabel()->runningActionCount(), 0);
        if (c.d > 0.f) {
            // BuildAllAction has not come yet.
            step(frames(c.d) - 2);
            EXPECT_EQ(events()->GetEventCount(), queued);
            step(3);
        }
        // The HUD's hiding and the show are queued (with nothing revealed, in the reveal's frame).
        ASSERT_EQ(events()->GetEventCount(), queued + 2);
        const EventManager::tEvent top = events()->GetTopEvent();
        EXPECT_EQ(top.nPriority, 0);
        EXPECT_FLOAT_EQ(top.fDelayBefore, 0.f);
        EXPECT_FLOAT_EQ(top.fDelayAfter, 0.f);
        EXPECT_FALSE(top.bWaitPopup);
        EXPECT_TRUE(top.strName.empty());
        if (c.firstKind >= 0) {
            // Every place is 50 higher while the box is on screen (the single icon in the middle
            // row, the first of three in the second row).
            step(frames(0.7f));
            platform::SpriteNode* first = reveal()->getRewardItems()[static_cast<std::size_t>(c.firstKind)].second;
            ASSERT_NE(first, nullptr);
            const float row = c.firstKind == 3 ? 0.525f * kH : 0.65f * kH;
            EXPECT_NEAR(first->position().y, row + 50.f, 10.5f);
            // The floating icons hold both records back.
            EXPECT_EQ(countLog(kHideAllLine, mark), 0);
            EXPECT_TRUE(catShown());
            // The reveal's tap takes the box away.
            step(frames(2.f));
            ASSERT_TRUE(reveal()->getEnableTouch());
            tap();
            EXPECT_EQ(heldSpine->parent(), nullptr);
            EXPECT_EQ(fx()->getSkeletonSpine(), nullptr);
        }
        // Then both records run, behind the flights in whatever order the queue gives records of
        // one priority: the HUD hides, and the show starts 1.0 s after its record, hiding the cat.
        const std::size_t released = logMark();
        step(frames(0.9f));
        EXPECT_TRUE(catShown());
        step(frames(1.6f));
        EXPECT_FALSE(catShown());
        EXPECT_GE(countLog(kHideAllLine, released), 1);
        EXPECT_EQ(events()->GetEventCount(), 0u);
        harness().teardown();
    }
}

TEST_F(SceneCompleteFxTest, HudStaysOnlyWhenTheHighestRoomIsSevenAndComplete) {
    const std::string sevenDone = "()()()()()()(0#1#2#3#)";
    struct Case {
        const char* name;
        int room;
        std::string openRooms;
        std::string done;
        bool hidesHud;
    };
    const Case cases[] = {
        {"room 7 complete", 7, "1#1#1#1#1#1#1#", sevenDone, false},
        {"room 7 not complete", 7, "1#1#1#1#1#1#1#", "()()()()()()(0#1#)", true},
        {"room 3 complete, room 4 not reached", 3, "1#1#1#0#0#0#0#", "()()(0#1#2#3#4#)()()()()", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(bootHome(c.room, c.openRooms, c.done));
        const std::size_t queued = events()->GetEventCount();
        const std::size_t mark = logMark();
        fx()->BuildAllAction();
        EXPECT_EQ(events()->GetEventCount(), queued + (c.hidesHud ? 2u : 1u));
        const EventManager::tEvent top = events()->GetTopEvent();
        EXPECT_EQ(top.nPriority, 0);
        EXPECT_FALSE(top.bWaitPopup);
        // The show's own record waits 1.0 s before its action.
        EXPECT_FLOAT_EQ(top.fDelayBefore, c.hidesHud ? 0.f : 1.f);
        // The HUD's record runs first; the show's, 1.0 s later, hides the cat. Only the lines
        // before that are this overlay's (the show may hide the HUD itself afterwards).
        int shownFrames = 0;
        for (; shownFrames < frames(2.f) && catShown(); ++shownFrames) step();
        EXPECT_GE(shownFrames, frames(1.f));
        EXPECT_LT(shownFrames, frames(1.f) + 6);
        EXPECT_EQ(countLog(kHideAllLine, mark), c.hidesHud ? 1 : 0);
        harness().teardown();
    }
}

TEST_F(SceneCompleteFxTest, SecondShowWhileTheFirstWaitsMakesANewBoxAndLeavesTheFirstSkeleton) {
    ASSERT_NO_FATAL_FAILURE(bootHome());
    ASSERT_NO_FATAL_FAILURE(showAndLand(countsOf({{3, 1}})));
    platform::SkeletonNode* first = fx()->getSkeletonSpine();
    platform::SpriteNode* firstPicture = fx()->getBoxPicture();
    const platform::Vec2 waitingAt = first->position();

    fx()->RunSceneCompleteFx(countsOf({{0, 100}, {4, 2}}));
    platform::SkeletonNode* second = fx()->getSkeletonSpine();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_NE(fx()->getBoxPicture(), firstPicture);
    EXPECT_EQ(picturesOnOverlay(), 2);
    EXPECT_EQ(fx()->getRewardCount(), countsOf({{0, 100}, {4, 2}}));
    EXPECT_EQ(first->parent(), fx());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(fx()->getContinueLabel()->runningActionCountByTag(BaseFx::kBusyTag), 2);
    // The new box is still flying in: a tap now opens nothing.
    step(frames(0.3f));
    tap();
    EXPECT_FALSE(opened());

    step(frames(0.7f) + 2);
    ASSERT_TRUE(fx()->isEnableTouch());
    EXPECT_TRUE(second->isVisible());
    const std::size_t mark = logMark();
    tap();
    // The tap opens the new box; both idle cycles and both pictures go, the first skeleton stays.
    EXPECT_EQ(fx()->runningActionCount(), 0);
    EXPECT_EQ(picturesOnOverlay(), 0);
    step(frames(1.5f) + 1);
    EXPECT_EQ(second->position(), platform::Vec2(0.5f * kW, 30.f));
    EXPECT_EQ(first->position(), waitingAt);
    EXPECT_EQ(first->parent(), fx());
    EXPECT_EQ(track0(first), "normal");
    EXPECT_EQ(countLog("RewardFx 1", mark), 1);
    EXPECT_EQ(reveal()->getRewardCounts(), countsOf({{0, 100}, {4, 2}}));
    // One stop ends both blinks.
    EXPECT_EQ(fx()->getContinueLabel()->runningActionCount(), 0);
}

TEST_F(SceneCompleteFxTest, MissingSkeletonOrPictureKeepsTheTimelineTheTapAndTheEvents) {
    struct Case {
        const char* name;
        std::vector<std::string> denied;
        bool skeleton;
        bool picture;
    };
    const Case cases[] = {
        {"no skeleton", {"spine/reward_box/*"}, false, true},
        {"no picture", {kPictureFrame}, true, false},
        {"neither", {"spine/reward_box/*", kPictureFrame}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(bootHome());
        platform::assets::setDenyList(c.denied);
        const std::size_t mark = logMark();
        fx()->RunSceneCompleteFx(countsOf({{3, 1}, {4, 1}}));
        EXPECT_EQ(fx()->getSkeletonSpine() != nullptr, c.skeleton);
        EXPECT_EQ(fx()->getBoxPicture() != nullptr, c.picture);
        EXPECT_EQ(logStartingWith("[SceneCompleteFx] box ", mark).size(), (c.skeleton ? 0u : 1u) + (c.picture ? 0u : 1u));
        EXPECT_TRUE(events()->IsPopupActionEventRunning());

        // Touch, label (and skeleton) come 1.0 s after the show starts.
        step(frames(1.f) - 2);
        EXPECT_FALSE(fx()->isEnableTouch());
        step(4);
        EXPECT_TRUE(fx()->isEnableTouch());
        EXPECT_TRUE(fx()->getContinueLabel()->isVisible());
        if (c.skeleton) {
            EXPECT_TRUE(fx()->getSkeletonSpine()->isVisible());
        }
        step(frames(2.f));
        EXPECT_TRUE(events()->IsPopupActionEventRunning());

        const std::size_t queued = events()->GetEventCount();
        tap();
        EXPECT_TRUE(opened());
        EXPECT_EQ(picturesOnOverlay(), 0);
        step(frames(1.5f) - 2);
        EXPECT_FALSE(hasLog("RewardFx 1", mark));
        step(3);
        EXPECT_EQ(countLog("RewardFx 1", mark), 1);
        EXPECT_EQ(reveal()->getSceneCompleteSpine(), c.skeleton);
        step(frames(0.4f) + 2);
        EXPECT_EQ(events()->GetEventCount(), queued + 2);
        harness().teardown();
    }
}

TEST_F(SceneCompleteFxTest, ListenersDoNotSwallowTouchesOrKeys) {
    ASSERT_NO_FATAL_FAILURE(bootHome());
    InputProbe* probe = InputProbe::create();
    probe->setContentSize(platform::Size(100.f, 100.f));
    probe->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    probe->setPosition(kTapPoint);
    game()->addChild(probe, 1);
    step();
    // Taps the probe; the overlay claims the touch first and hands it on.
    const auto tapProbe = [this, probe] {
        const platform::test::TapResult result = harness().tapNode(probe);
        ASSERT_TRUE(result) << result.error;
        int overlayAt = -1;
        int probeAt = -1;
        for (std::size_t i = 0; i < result.claimed.size(); ++i) {
            if (result.claimed[i].listenerName == "SceneCompleteFx") overlayAt = static_cast<int>(i);
            if (result.claimed[i].listenerName == "InputProbe") probeAt = static_cast<int>(i);
        }
        EXPECT_GE(overlayAt, 0);
        EXPECT_LT(overlayAt, probeAt);
    };

    // Before the box lands the tap does nothing here and still goes on.
    fx()->RunSceneCompleteFx(countsOf({{3, 1}}));
    step(frames(0.5f));
    ASSERT_NO_FATAL_FAILURE(tapProbe());
    EXPECT_EQ(probe->began, 1);
    EXPECT_EQ(probe->ended, 1);
    EXPECT_FALSE(opened());
    // The tap that opens the box goes on as well.
    step(frames(0.5f) + 2);
    ASSERT_TRUE(fx()->isEnableTouch());
    ASSERT_NO_FATAL_FAILURE(tapProbe());
    EXPECT_TRUE(opened());
    EXPECT_EQ(probe->ended, 2);

    // The back key that opens the next box reaches the other key listeners too (once the reveal
    // of the first box has been tapped away).
    step(frames(3.f));
    ASSERT_NO_FATAL_FAILURE(tapProbe());
    step(frames(1.f));
    ASSERT_NO_FATAL_FAILURE(showAndLand(countsOf({{4, 1}})));
    harness().key(platform::kKeyBackspace);
    EXPECT_TRUE(opened());
    EXPECT_EQ(probe->keys, (std::vector<int>{platform::kKeyBackspace}));
}

TEST_F(SceneCompleteFxTest, UncalledMembersShowTheBackAndAddTheArrivalParticle) {
    ASSERT_NO_FATAL_FAILURE(bootHome());
    platform::ui::PushButton* back = hud()->getBackBG();
    ASSERT_FALSE(back->isVisible());
    fx()->RunFxCompleteTaskLevel();
    EXPECT_TRUE(back->isVisible());
    step(frames(0.3f));

    fx()->showBackBG(false);
    step(frames(0.3f));
    EXPECT_FALSE(back->isVisible());
    fx()->showBackBG(true);
    step(frames(0.3f));
    EXPECT_TRUE(back->isVisible());
    EXPECT_GT(back->opacity(), 150);

    const std::size_t before = fx()->children().size();
    fx()->createArriveParticle(platform::Vec2(300.f, 200.f));
    ASSERT_EQ(fx()->children().size(), before + 1);
    auto* particle = dynamic_cast<platform::ParticleNode*>(fx()->children().back());
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->position(), platform::Vec2(300.f, 200.f));
    EXPECT_FLOAT_EQ(particle->scale(), 0.5f);
    EXPECT_EQ(particle->file(), "Particles/result.plist");
    EXPECT_TRUE(particle->isAutoRemoveOnFinish());
}

}  // namespace
