// The runner's --tutorial option: which texts name a feature number, and the one call it makes,
// driven frame by frame as the runner drives it: at home 1 s after the title's end, with --level
// 1 s after the level's start show has ended, never twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/GameManager.h"
#include "app/runner/runner_save.h"
#include "app/runner/runner_tutorial.h"
#include "board/PuzzlePlay.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "platform/log.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tutorial/TutorialAction.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

using velmora::runner::TutorialCall;

// The frame in which the runner starts the level of --level.
constexpr std::uint64_t kLevelFrame = 2 * 60 + 4;

TEST(RunnerTutorialOption, ParsesOnlyAFeatureNumberFrom0To38) {
    const struct {
        const char* text;
        bool ok;
        int feature;
    } cases[] = {
        {"0", true, 0},     {"21", true, 21}, {"38", true, 38},  {"29", true, 29},  {"39", false, 0},
        {"40", false, 0},   {"x", false, 0},  {"", false, 0},    {"-1", false, 0},  {"+5", false, 0},
        {" 5", false, 0},   {"5 ", false, 0}, {"2.5", false, 0}, {"21x", false, 0}, {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        int feature = -7;
        std::string error;
        EXPECT_EQ(velmora::runner::parseTutorialFeature(c.text, feature, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(feature, c.feature);
            EXPECT_TRUE(error.empty());
        } else {
            EXPECT_EQ(feature, -7) << "a refused text leaves the number as it was";
            EXPECT_EQ(error, "--tutorial takes a feature number from 0 to 38");
        }
    }
}

class RunnerTutorialCallTest : public GameFixture {
protected:
    // A later launch after `clears` cleared levels, set up as --clears does.
    void bootWithClears(int clears) {
        GameBootOptions options;
        options.beforeLaunch = [this, clears] {
            velmora::runner::SaveSetup setup;
            setup.clears = clears;
            const auto result = velmora::runner::applySaveSetup(setup, harness().options(),
                                                                [] { return std::make_unique<AppDelegate>(); });
            EXPECT_TRUE(result.ok) << result.error;
        };
        ASSERT_TRUE(bootGame(options));
    }

    // The runner's frame loop until `lastFrame`: the level of `level` (0: none) started at its
    // frame, then the call polled, then one frame run. The frames in which the call said a line.
    std::vector<std::uint64_t> runTo(TutorialCall& call, std::uint64_t lastFrame, int level) {
        std::vector<std::uint64_t> calls;
        bool levelStarted = false;
        while (runtime().frameIndex() < lastFrame) {
            const std::uint64_t frame = runtime().frameIndex();
            if (level > 0 && !levelStarted && frame >= kLevelFrame) {
                UIManager::GetInstance()->SetHudMode(HUD_MODE_START_GAME);
                game()->getPuzzlePlay()->Start_SelectStage(level);
                levelStarted = true;
            }
            const std::string line = call.poll(frame, levelStarted);
            if (!line.empty()) {
                EXPECT_EQ(line.rfind("tutorial: StartTutorial(" + std::to_string(call.feature()) + ") at frame ", 0), 0u)
                    << line;
                calls.push_back(frame);
            }
            step(1);
        }
        return calls;
    }

    std::vector<platform::JavaCall> analytics(const std::string& event) const {
        std::vector<platform::JavaCall> out;
        for (const auto& c : javaCalls("FirebaseAnalyticsSendLog")) {
            if (!c.args.empty() && c.args[0] == event) out.push_back(c);
        }
        return out;
    }
    // The frames of the log lines equal to `text`.
    std::vector<std::uint64_t> logFrames(const std::string& text) {
        std::vector<std::uint64_t> out;
        for (const auto& l : harness().logLines()) {
            if (l.text == text) out.push_back(l.frame);
        }
        return out;
    }
};

// At home with feature 21 already finished (3 cleared levels introduce it), the one call 1 s after
// the title's end only sends the step's start analytics: no arrow, no bubble, no end.
TEST_F(RunnerTutorialCallTest, AtHomeAFinishedTaskLessonOnlySendsItsStartAnalytics) {
    bootWithClears(3);
    DataInfo* open = UserSaveData::GetInstance()->GetDataInfo(UserSaveData::OPEN_INFO);
    ASSERT_EQ(open->CheckEventInfo(DataInfo::OPEN_TUTO_HOME_TASK_BTN), 2);
    TutorialCall call(DataInfo::OPEN_TUTO_HOME_TASK_BTN, /*afterLevel=*/false);
    const std::vector<std::uint64_t> calls = runTo(call, 60 * 8, 0);
    ASSERT_EQ(calls, std::vector<std::uint64_t>{velmora::runner::kTitleEndFrame + 60});
    EXPECT_TRUE(call.made());
    EXPECT_EQ(logFrames("[TutorialManager] StartTutorial 21").size(), 1u);

    const auto sent = analytics("Tutorial");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args,
              (std::vector<std::string>{"Tutorial", "task_btn", "start", "Empty", "Empty", "Empty", "Empty"}));
    TutorialAction* lesson = TutorialManager::GetInstance()->getTutorialAction(DataInfo::OPEN_TUTO_HOME_TASK_BTN);
    ASSERT_NE(lesson, nullptr);
    EXPECT_EQ(lesson->getArrow(), nullptr);
    EXPECT_EQ(lesson->getPopupNode(), nullptr);
    EXPECT_EQ(open->CheckEventInfo(DataInfo::OPEN_TUTO_HOME_TASK_BTN), 2);
}

// With --level 3 the bomb lesson starts 1 s after the level's start show has ended (the frame in
// which the board's play begins), once over the whole run, and holds its hole.
TEST_F(RunnerTutorialCallTest, WithALevelTheStepStartsOneSecondAfterTheStartShowOnce) {
    bootWithClears(2);
    TutorialCall call(DataInfo::OPEN_TUTO_BOMB, /*afterLevel=*/true);
    const std::vector<std::uint64_t> calls = runTo(call, 60 * 14, 3);

    // The start show ends where the start items hand the opening over to play: at the end of
    // their show, or at once when no booster is in use.
    std::uint64_t showEnd = 0;
    for (const auto& l : harness().logLines()) {
        if (l.text == "[PuzzlePlay] StartItem_Action_End" || l.text.rfind("[PuzzlePlay] setting_StartItem_Action:", 0) == 0) {
            showEnd = l.frame;
        }
    }
    ASSERT_GT(showEnd, kLevelFrame);
    ASSERT_EQ(calls, std::vector<std::uint64_t>{showEnd + 60});
    EXPECT_EQ(logFrames("[TutorialManager] StartTutorial 29"), std::vector<std::uint64_t>{showEnd + 60});

    TutorialAction* lesson = TutorialManager::GetInstance()->getTutorialAction(DataInfo::OPEN_TUTO_BOMB);
    ASSERT_NE(lesson, nullptr);
    EXPECT_NE(lesson->getClipper(), nullptr) << "the lesson still holds: nothing answered it";
    EXPECT_TRUE(game()->getTouchDisable(TOUCH_DISABLE_FIRST));
}

// Before the level of --level starts nothing is due, whatever the board does.
TEST_F(RunnerTutorialCallTest, WithALevelNothingIsDueBeforeTheLevelStarts) {
    bootWithClears(2);
    TutorialCall call(DataInfo::OPEN_TUTO_BOMB, /*afterLevel=*/true);
    const std::vector<std::uint64_t> calls = runTo(call, 60 * 10, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(call.made());
    EXPECT_EQ(call.dueFrame(), 0u);
    EXPECT_TRUE(logFrames("[TutorialManager] StartTutorial 29").empty());
}

}  // namespace
}  // namespace velmora::test
