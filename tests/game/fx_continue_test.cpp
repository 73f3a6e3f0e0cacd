// The two "Tap to continue" overlays (2 after a room's view replay, 15 after the room-complete
// show): the label they share, the untagged blink of overlay 2 from start-up, overlay 2's tap that
// returns the home to the highest room under the title cover, overlay 15's tagged blinks that hold
// the event queue until its tap, and a tap on the hidden label, which is claimed, changes nothing
// and still reaches the other listeners.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "fx/AreaFx.h"
#include "fx/BuildAllContinueFx.h"
#include "fx/ContinueLabelFx.h"
#include "fx/FxManager.h"
#include "game_fixture.h"
#include "home/BackGround.h"
#include "home/BackGroundState.h"
#include "platform/action.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

namespace act = platform::act;
using velmora::test::GameBootOptions;
using velmora::test::StoreEntry;

constexpr const char* kHudModeHome = "[HudMode] HUD_MODE_POPUP_CLOSE_IN_HOME";
constexpr const char* kCurrentRoomKey = "CurrentTaskLevel";
constexpr int kFramesPerSecond = 60;
// Where the probe sits: clear of the home's buttons and of the label.
const platform::Vec2 kProbePoint(700.f, 420.f);

// A node under the root layer (below the overlay layer, so it gets each touch after the
// overlays) whose listener claims every touch and counts what reaches it.
class TouchProbe : public platform::Node {
public:
    static TouchProbe* create() { return platform::create<TouchProbe>(); }
    const char* typeName() const override { return "TouchProbe"; }
    void onEnter() override {
        platform::Node::onEnter();
        if (m_listener) return;
        m_listener = platform::TouchListener::create();
        m_listener->setDebugName("TouchProbe");
        m_listener->onBegan = [this](platform::Touch&) {
            ++began;
            return true;
        };
        m_listener->onEnded = [this](platform::Touch&) { ++ended; };
        platform::Runtime::instance().input().addListener(m_listener.get(), this);
    }
    int began = 0;
    int ended = 0;

private:
    platform::Ref<platform::TouchListener> m_listener;
};

class ContinueFxTest : public velmora::test::GameFixture {
protected:
    // A later launch at home (music and sounds on) with these rooms open ("TaskOpenInfo") and
    // room `current` shown, no popup open, and the probe in place.
    void bootHome(const std::string& openRooms = "1#0#0#0#0#0#0#", int current = 1) {
        GameBootOptions options;
        options.store = {StoreEntry::Bool("NotFirstLogin", true), StoreEntry::Bool(GameManager::kKeyFirstOpened, true),
                         StoreEntry::String("OptionInfo", "0#1#1#1#"), StoreEntry::String("TaskOpenInfo", openRooms), StoreEntry::Int(kCurrentRoomKey, current)};
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(kFramesPerSecond);
        UIManager::GetInstance()->CloseAllPopup();
        step(kFramesPerSecond * 2);
        probe = TouchProbe::create();
        probe->setContentSize(platform::Size(100.f, 100.f));
        probe->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
        probe->setPosition(kProbePoint);
        game()->addChild(probe, 1);
        step();
    }

    static AreaFx* areaFx() {
        return dynamic_cast<AreaFx*>(FxManager::PeekInstance()->GetFx(FxManager::FX_AREA));
    }
    static BuildAllContinueFx* buildAllFx() {
        return dynamic_cast<BuildAllContinueFx*>(FxManager::PeekInstance()->GetFx(FxManager::FX_BUILD_ALL_CONTINUE));
    }
    static BackGroundState* room() {
        BackGround* home = game() ? game()->getBackGround() : nullptr;
        return home ? home->getBackGroundState() : nullptr;
    }
    static std::string roomName() {
        BackGroundState* state = room();
        return state ? state->typeName() : std::string("(no room)");
    }
    static platform::SpriteNode* titleCover() {
        for (platform::Node* n : game()->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(n);
            if (s && s->frameName() == "title_back.png") return s;
        }
        return nullptr;
    }
    // A real tap on the probe; the overlays get it first.
    platform::test::TapResult tapProbe() {
        platform::test::TapResult result = harness().tapNode(probe);
        EXPECT_TRUE(result) << result.error;
        return result;
    }
    // The position of the listener of that name among the claimants of a tap, or -1.
    static int claimIndex(const platform::test::TapResult& tap, const std::string& name) {
        for (std::size_t i = 0; i < tap.claimed.size(); ++i)
            if (tap.claimed[i].listenerName == name) return static_cast<int>(i);
        return -1;
    }
    std::vector<std::string> soundsSince(std::size_t from) {
        std::vector<std::string> out;
        const auto& sounds = harness().sounds();
        for (std::size_t i = from; i < sounds.size(); ++i)
            out.push_back(sounds[i].op + " " + sounds[i].path + (sounds[i].op == "play" && sounds[i].loop ? " loop" : ""));
        return out;
    }

    TouchProbe* probe = nullptr;
};

TEST_F(ContinueFxTest, BothOverlaysMakeTheSameHiddenLabel) {
    ASSERT_NO_FATAL_FAILURE(bootHome());
    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    ASSERT_NE(language, nullptr);
    const platform::Size visible = platform::Runtime::instance().visibleSize();
    const platform::Vec2 origin = platform::Runtime::instance().visibleOrigin();
    const std::vector<ContinueLabelFx*> overlays = {areaFx(), buildAllFx()};
    for (ContinueLabelFx* fx : overlays) {
        ASSERT_NE(fx, nullptr);
        SCOPED_TRACE(fx->typeName());
        CustomLabel* label = fx->getContinueLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->parent(), fx);
        ASSERT_EQ(fx->children().size(), 1u);  // the label heads the overlay's first-child chain
        EXPECT_FALSE(label->isVisible());
        EXPECT_EQ(label->string(), "Tap to continue");
        // The language's font, or the system font when that file is not shipped.
        if (platform::files().exists(language->GetFontName())) {
            EXPECT_FALSE(label->isSystemFont());
            EXPECT_EQ(label->fontName(), language->GetFontName());
        } else {
            EXPECT_TRUE(label->isSystemFont());
        }
        EXPECT_FLOAT_EQ(label->getMaxWidth(), 500.f);
        EXPECT_FALSE(label->isKeepFitting());
        EXPECT_LE(label->fontSize(), 50.f);
        EXPECT_GT(label->fontSize(), 0.f);
        EXPECT_FLOAT_EQ(label->position().x, origin.x + 0.5f * visible.width);
        EXPECT_FLOAT_EQ(label->position().y, origin.y + 0.15f * visible.height);
    }
}

TEST_F(ContinueFxTest, AreaBlinkRunsUntaggedFromStartUpAndTheShowOnlyMakesTheLabelVisible) {
    ASSERT_TRUE(bootGame());
    AreaFx* fx = areaFx();
    ASSERT_NE(fx, nullptr);
    CustomLabel* label = fx->getContinueLabel();
    ASSERT_NE(label, nullptr);
    // Before the title has even ended, the hidden label already blinks, under no tag.
    ASSERT_EQ(label->runningActionCount(), 1);
    for (int tag : {EventManager::kTagPopupAction, EventManager::kTagReward, EventManager::kTagStarReward,
                    EventManager::kTagCoinReward, EventManager::kTagAdsReward}) {
        EXPECT_EQ(label->runningActionCountByTag(tag), 0) << tag;
    }
    int lowest = 255;
    for (int f = 0; f < 2 * kFramesPerSecond; ++f) {
        step();
        lowest = std::min(lowest, static_cast<int>(label->opacity()));
    }
    EXPECT_LE(lowest, 105);  // down to about 100 while hidden
    EXPECT_FALSE(label->isVisible());

    // Half way down: the show leaves the opacity where the blink stands.
    step(kFramesPerSecond / 2);
    const int before = label->opacity();
    ASSERT_LT(before, 250);
    fx->RunShowContinueLabel();
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(static_cast<int>(label->opacity()), before);
    EXPECT_EQ(label->runningActionCount(), 1);
    EXPECT_EQ(label->runningActionCountByTag(EventManager::kTagPopupAction), 0);
}

TEST_F(ContinueFxTest, AreaTapReturnsToTheHighestRoomUnderTheTitleCover) {
    struct Case {
        const char* openRooms;
        int highest;
    };
    // The second room shown is already the highest: it is written and rebuilt all the same.
    const Case cases[] = {{"1#1#1#0#0#0#0#", 3}, {"1#0#0#0#0#0#0#", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.openRooms);
        ASSERT_NO_FATAL_FAILURE(bootHome(c.openRooms, 1));
        AreaFx* fx = areaFx();
        ASSERT_NE(fx, nullptr);
        ASSERT_EQ(roomName(), "Room1");
        BackGroundState* before = room();
        platform::SpriteNode* cover = titleCover();
        ASSERT_NE(cover, nullptr);
        ASSERT_EQ(cover->opacity(), 0);

        fx->RunShowContinueLabel();
        step();
        const std::size_t writes = storeWrites(kCurrentRoomKey).size();
        const std::size_t mark = logMark();
        const platform::test::TapResult tap = tapProbe();
        // At once: the label hides, the title cover is back, the room is written.
        EXPECT_FALSE(fx->getContinueLabel()->isVisible());
        EXPECT_EQ(cover->opacity(), 255);
        const auto written = storeWrites(kCurrentRoomKey);
        ASSERT_EQ(written.size(), writes + 1);
        EXPECT_EQ(written.back().value, std::to_string(c.highest));
        EXPECT_EQ(UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO)->GetCurrentTaskLevel(), c.highest);
        // The tap went on to the probe beneath.
        EXPECT_EQ(probe->began, 1);
        EXPECT_EQ(probe->ended, 1);
        EXPECT_LT(claimIndex(tap, "AreaFx"), claimIndex(tap, "TouchProbe"));
        EXPECT_GE(claimIndex(tap, "AreaFx"), 0);

        // Not before 1.0 s: the old room stands and the HUD keeps its mode.
        step(kFramesPerSecond - 3);
        EXPECT_EQ(room(), before);
        EXPECT_FALSE(hasLog("Delete Room1", mark));
        EXPECT_EQ(countLog(kHudModeHome, mark), 0);
        // Then the room is made anew and the home HUD comes back.
        step(6);
        EXPECT_TRUE(hasLog("Delete Room1", mark));
        EXPECT_EQ(roomName(), "Room" + std::to_string(c.highest));
        EXPECT_EQ(countLog(kHudModeHome, mark), 1);
        // The one tap acted once.
        step(kFramesPerSecond * 2);
        EXPECT_EQ(storeWrites(kCurrentRoomKey).size(), writes + 1);
        EXPECT_EQ(countLog(kHudModeHome, mark), 1);
        harness().teardown();
    }
}

TEST_F(ContinueFxTest, BuildAllBlinksAreTaggedAndOneTapEndsThemAll) {
    ASSERT_NO_FATAL_FAILURE(bootHome());
    BuildAllContinueFx* fx = buildAllFx();
    ASSERT_NE(fx, nullptr);
    CustomLabel* label = fx->getContinueLabel();
    ASSERT_NE(label, nullptr);
    // Nothing runs on the label before a show.
    EXPECT_EQ(label->runningActionCount(), 0);

    fx->RunShowContinueLabel();
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->runningActionCountByTag(BuildAllContinueFx::kBusyTag), 1);
    step(kFramesPerSecond);
    EXPECT_LT(label->opacity(), 250);  // it blinks
    fx->RunShowContinueLabel();
    EXPECT_EQ(label->runningActionCountByTag(BuildAllContinueFx::kBusyTag), 2);

    const std::size_t sounds = harness().sounds().size();
    const std::size_t mark = logMark();
    tapProbe();
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->runningActionCount(), 0);
    EXPECT_EQ(countLog(kHudModeHome, mark), 1);
    // The title music restarts, looping.
    EXPECT_EQ(soundsSince(sounds), (std::vector<std::string>{"stop sound/BGM_Title.ogg", "play sound/BGM_Title.ogg loop"}));
    EXPECT_EQ(probe->ended, 1);

    // A second tap finds the label hidden.
    tapProbe();
    EXPECT_EQ(countLog(kHudModeHome, mark), 1);
    EXPECT_EQ(soundsSince(sounds).size(), 2u);
}

TEST_F(ContinueFxTest, BuildAllHoldsQueuedHomeEventsUntilTheTap) {
    ASSERT_NO_FATAL_FAILURE(bootHome());
    BuildAllContinueFx* fx = buildAllFx();
    ASSERT_NE(fx, nullptr);
    EventManager* queue = EventManager::GetInstance();
    ASSERT_NE(queue, nullptr);
    step(kFramesPerSecond);

    fx->RunShowContinueLabel();
    bool started = false;
    EventManager::tEvent event;
    event.pCallbackAction = act::call([&started] { started = true; });
    event.nPriority = 1;
    event.strName = "after the tap";
    queue->AddEvent(event);
    step(kFramesPerSecond * 5);
    EXPECT_FALSE(started);
    EXPECT_TRUE(queue->IsPopupActionEventRunning());

    tapProbe();
    for (int f = 0; f < kFramesPerSecond && !started; ++f) step();
    EXPECT_TRUE(started);
}

TEST_F(ContinueFxTest, TapOnTheHiddenLabelIsClaimedChangesNothingAndGoesOn) {
    ASSERT_NO_FATAL_FAILURE(bootHome("1#1#1#0#0#0#0#", 1));
    platform::SpriteNode* cover = titleCover();
    ASSERT_NE(cover, nullptr);
    const std::vector<ContinueLabelFx*> overlays = {areaFx(), buildAllFx()};
    const std::size_t writes = storeWrites(kCurrentRoomKey).size();
    const std::size_t sounds = harness().sounds().size();
    const std::size_t mark = logMark();
    BackGroundState* before = room();

    const platform::test::TapResult tap = tapProbe();
    for (ContinueLabelFx* fx : overlays) {
        ASSERT_NE(fx, nullptr);
        SCOPED_TRACE(fx->typeName());
        const int index = claimIndex(tap, fx->typeName());
        EXPECT_GE(index, 0);                               // claimed
        EXPECT_LT(index, claimIndex(tap, "TouchProbe"));   // and handed on
    }
    EXPECT_EQ(probe->began, 1);
    EXPECT_EQ(probe->ended, 1);

    step(kFramesPerSecond * 2);
    for (ContinueLabelFx* fx : overlays) EXPECT_FALSE(fx->getContinueLabel()->isVisible()) << fx->typeName();
    EXPECT_EQ(storeWrites(kCurrentRoomKey).size(), writes);
    EXPECT_EQ(cover->opacity(), 0);
    EXPECT_EQ(room(), before);
    EXPECT_EQ(countLog(kHudModeHome, mark), 0);
    EXPECT_TRUE(soundsSince(sounds).empty());
    EXPECT_EQ(buildAllFx()->getContinueLabel()->runningActionCount(), 0);
}

}  // namespace
