// The application object: launch settings, the only scene, and the return from the background.
#include <gtest/gtest.h>

#include <cmath>

#include "app/AppDelegate.h"
#include "app/GameManager.h"
#include "app/GameScene.h"
#include "game_fixture.h"
#include "hud/MainHud.h"
#include "hud/UIHomeOptionButton.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/java.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

namespace {

using velmora::test::GameBootOptions;
using velmora::test::GameFixture;

class AppTest : public GameFixture {};

// ---- launch -------------------------------------------------------------------------------------

struct FrameCase {
    float width, height;
};

TEST_F(AppTest, LaunchConfiguresTheViewForEveryScreenSize) {
    // Phone and tablet shapes on both sides of the design aspect, and a frame below the design
    // height: the content scale stays 1 and the visible area follows the no-border fit.
    const FrameCase cases[] = {{1560, 720}, {2400, 1080}, {1280, 800}, {2960, 1440}, {800, 480}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        GameBootOptions options;
        options.frameSize = platform::Size(c.width, c.height);
        ASSERT_TRUE(bootGame(options));
        auto& rt = runtime();
        EXPECT_EQ(rt.viewTitle(), "Velmora");
        EXPECT_FALSE(rt.displayStats());
        EXPECT_DOUBLE_EQ(rt.animationInterval(), 1.0 / 60.0);
        EXPECT_EQ(rt.designResolution().width, 1560.f);
        EXPECT_EQ(rt.designResolution().height, 720.f);
        EXPECT_EQ(rt.resolutionPolicy(), platform::ResolutionPolicy::NoBorder);
        EXPECT_EQ(rt.contentScaleFactor(), 1.f);
        const auto& surface = rt.surfaceRequest();
        EXPECT_EQ(surface.red, 8);
        EXPECT_EQ(surface.green, 8);
        EXPECT_EQ(surface.blue, 8);
        EXPECT_EQ(surface.alpha, 8);
        EXPECT_EQ(surface.depth, 24);
        EXPECT_EQ(surface.stencil, 8);

        // No border: the design area is scaled up until it covers the frame; the overflow is cut.
        const float scale = std::max(c.width / 1560.f, c.height / 720.f);
        const platform::Size visible = rt.visibleSize();
        EXPECT_NEAR(visible.width, c.width / scale, 1e-3);
        EXPECT_NEAR(visible.height, c.height / scale, 1e-3);
        EXPECT_LE(visible.width, 1560.f + 1e-3f);
        EXPECT_LE(visible.height, 720.f + 1e-3f);
        const platform::Vec2 origin = rt.visibleOrigin();
        EXPECT_NEAR(origin.x, (1560.f - visible.width) / 2.f, 1e-3);
        EXPECT_NEAR(origin.y, (720.f - visible.height) / 2.f, 1e-3);

        // The only scene holds the root game layer as its only child.
        platform::SceneRoot* scene = rt.runningScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_NE(dynamic_cast<GameScene*>(scene), nullptr);
        ASSERT_EQ(scene->childCount(), 1u);
        EXPECT_EQ(scene->children().front(), game());
        harness().teardown();
    }
}

TEST_F(AppTest, MissingOrUnreadableHardLevelListRunsTheSceneEmpty) {
    struct Case {
        const char* name;
        bool omit;
        std::map<std::string, std::string> overrides;
    };
    const Case cases[] = {
        {"missing", true, {}},
        {"empty", false, {{"map/AllMap_MoveInfo.csv", ""}}},
        // A folder under the list's name is not a file.
        {"folder", true, {{"map/AllMap_MoveInfo.csv/inside.txt", "x"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameBootOptions options;
        if (c.omit) options.omitAssets.push_back("map/AllMap_MoveInfo.csv");
        options.assetOverrides = c.overrides;
        ASSERT_TRUE(bootGame(options));

        EXPECT_EQ(game(), nullptr);
        ASSERT_NE(runtime().runningScene(), nullptr);
        EXPECT_EQ(runtime().runningScene()->childCount(), 0u);
        // One failed creation: the launch does not try to make the layer a second time.
        EXPECT_EQ(countLog("m_pInstance not init"), 1);
        EXPECT_TRUE(hasLog("Can't load map/AllMap_MoveInfo.csv"));
        // The first-launch key belongs to a later step of the creation order.
        EXPECT_TRUE(storeWrites(GameManager::kKeyFirstOpened).empty());

        // The managers made before the list went with the discarded layer: each singleton makes
        // a fresh, unplaced instance now.
        step(180);
        UserSaveData* save = UserSaveData::GetInstance();
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->parent(), nullptr);
        UserSaveData::DestroyInstance();

        // Coming back from the background without a root layer shows nothing and does not
        // make one.
        harness().background(60);
        EXPECT_EQ(game(), nullptr);
        EXPECT_TRUE(javaCalls("ShowADs").empty());
        EXPECT_EQ(app()->getPauseTime(), 0);

        const auto leaks = harness().leakReport();
        EXPECT_TRUE(leaks.empty()) << leaks.text();
    }
}

// ---- background and foreground ------------------------------------------------------------------

class ForegroundTest : public GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        runToTitleEnd();
        step(30);
        // The home HUD's own settings button.
        ASSERT_NE(dynamic_cast<UIHomeOptionButton*>(UIManager::GetInstance()->FindUIBtn(UI_TYPE_HOME_OPTION_BTN)),
                  nullptr);
        harness().clearJournals();
    }

    static UIHomeOptionButton* optionButton() {
        return dynamic_cast<UIHomeOptionButton*>(UIManager::GetInstance()->FindUIBtn(UI_TYPE_HOME_OPTION_BTN));
    }

    // ShowADs calls and their argument, oldest first.
    std::vector<std::string> adRequests() const {
        std::vector<std::string> out;
        for (const auto& c : javaCalls("ShowADs")) {
            out.push_back(c.signature + " " + (c.args.empty() ? std::string() : c.args.front()));
        }
        return out;
    }
};

TEST_F(ForegroundTest, InterstitialAfterLongAbsenceFollowsClearsAndFlags) {
    struct Case {
        const char* name;
        int clears;
        double away;
        bool noAdFlag;
        bool loginFlag;
        bool expectAd;
    };
    const Case cases[] = {
        {"30 s away", 11, 30, false, false, false},
        {"31 s away, 11 clears", 11, 31, false, false, true},
        {"an hour away, 40 clears", 40, 3600, false, false, true},
        {"10 clears", 10, 3600, false, false, false},
        {"no-ad flag set by a video popup", 11, 31, true, false, false},
        {"social login from the settings", 11, 31, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness().clearJournals();
        UserSaveData::GetInstance()->setGameClearCount(c.clears);
        game()->setIsNoShowAdResume(c.noAdFlag);
        optionButton()->setFaceBookBtnTouched(c.loginFlag);

        harness().background(c.away);

        const std::vector<std::string> expected =
            c.expectAd ? std::vector<std::string>{"(I)V 6"} : std::vector<std::string>{};
        EXPECT_EQ(adRequests(), expected);
        // Whatever happened, both flags and the pause are cleared.
        EXPECT_FALSE(game()->getIsNoShowAdResume());
        EXPECT_FALSE(optionButton()->getFaceBookBtnTouched());
        EXPECT_EQ(app()->getPauseTime(), 0);
        EXPECT_TRUE(runtime().isFrameLoopRunning());
    }
}

TEST_F(ForegroundTest, BackgroundStopsTheLoopStoresTheTimeAndPausesSound) {
    auto& rt = runtime();
    rt.enterBackground();
    EXPECT_FALSE(rt.isFrameLoopRunning());
    const std::int64_t now = platform::clock::nowSeconds();
    const auto expected = static_cast<std::int32_t>(static_cast<std::uint32_t>(now & 0xffffffffLL));
    EXPECT_EQ(app()->getPauseTime(), expected);
    EXPECT_FALSE(logStartingWith("[AppDelegate] enter background at " + std::to_string(expected)).empty());
    ASSERT_FALSE(harness().sounds().empty());
    EXPECT_EQ(harness().sounds().back().op, "pauseAll");

    // No frame runs while away: the title cover's state and the game's frame count stand still.
    const auto frames = rt.frameIndex();
    step(10);
    EXPECT_EQ(rt.frameIndex(), frames);

    rt.enterForeground();
    EXPECT_TRUE(rt.isFrameLoopRunning());
    EXPECT_EQ(harness().sounds().back().op, "resumeAll");
    step(1);
    EXPECT_EQ(rt.frameIndex(), frames + 1);
}

TEST_F(ForegroundTest, ReturnWithoutPendingPauseOnlyResumes) {
    UserSaveData::GetInstance()->setGameClearCount(50);
    game()->setIsNoShowAdResume(true);
    optionButton()->setFaceBookBtnTouched(true);
    ASSERT_EQ(app()->getPauseTime(), 0);

    runtime().enterForeground();

    EXPECT_TRUE(adRequests().empty());
    EXPECT_TRUE(game()->getIsNoShowAdResume());
    EXPECT_TRUE(optionButton()->getFaceBookBtnTouched());
    ASSERT_FALSE(harness().sounds().empty());
    EXPECT_EQ(harness().sounds().back().op, "resumeAll");
}

TEST_F(ForegroundTest, ClockSetBackWhileAwayShowsNoAdButClearsTheFlags) {
    UserSaveData::GetInstance()->setGameClearCount(50);
    game()->setIsNoShowAdResume(true);
    optionButton()->setFaceBookBtnTouched(true);
    auto& rt = runtime();
    rt.enterBackground();
    harness().setWall(platform::clock::nowSeconds() - 3600);
    rt.enterForeground();

    EXPECT_TRUE(adRequests().empty());
    EXPECT_FALSE(game()->getIsNoShowAdResume());
    EXPECT_FALSE(optionButton()->getFaceBookBtnTouched());
    EXPECT_EQ(app()->getPauseTime(), 0);
}

TEST_F(ForegroundTest, NoAdFlagCoversOnlyThePauseItWasSetFor) {
    UserSaveData::GetInstance()->setGameClearCount(11);
    // A popup sends the player to a rewarded video: no interstitial on the way back.
    game()->setIsNoShowAdResume(true);
    harness().background(45);
    EXPECT_TRUE(adRequests().empty());
    // The next ordinary pause may show one.
    harness().background(45);
    EXPECT_EQ(adRequests(), std::vector<std::string>{"(I)V 6"});
}

}  // namespace
