// The runner's --demo-popup option: which texts name its level, what keeps it from opening popup 1
// (no game, a level started, a booster in use, a basket stack), the open on the idle board's level
// number with its line, the close line once the popup leaves the open list, and what the tutorial
// popup then shows for a level without a script (6), a level without files (8) and level 1 closed
// by a tap on its OK.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/runner/runner_demo_popup.h"
#include "board/PuzzlePlay.h"
#include "common/SoundManager.h"
#include "game_fixture.h"
#include "platform/dump.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tutorialboard/PuzzlePlaytuto.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

using velmora::runner::DemoPopupCall;

// The frame in which the runner opens the popup, counted from the title's end.
constexpr int kFramesToOpen = 2;
constexpr int kFramesPerSecond = 60;
constexpr const char* kOkSound = "sound/OK_Btn.ogg";
constexpr const char* kOffBoard = "--              ";

TEST(RunnerDemoPopupOption, ParsesOnlyALevelFrom1To999999) {
    const struct {
        const char* text;
        bool ok;
        int level;
    } cases[] = {
        {"1", true, 1},        {"5", true, 5},         {"999999", true, 999999}, {"0005", true, 5},
        {"9999", true, 9999},  {"0", false, 0},        {"1000000", false, 0},    {"-1", false, 0},
        {"+5", false, 0},      {" 5", false, 0},       {"5 ", false, 0},         {"5.0", false, 0},
        {"5x", false, 0},      {"x", false, 0},        {"", false, 0},           {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        int level = -7;
        std::string error;
        EXPECT_EQ(velmora::runner::parseDemoPopupLevel(c.text, level, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(level, c.level);
            EXPECT_TRUE(error.empty());
        } else {
            EXPECT_EQ(level, -7) << "a refused text leaves the level as it was";
            EXPECT_EQ(error, "--demo-popup takes a level number from 1 to 999999");
        }
    }
}

// "at frame N (S s)" as the lines print it.
std::string frameText(std::uint64_t frame) {
    char text[64];
    std::snprintf(text, sizeof(text), "at frame %llu (%.2f s)", static_cast<unsigned long long>(frame),
                  static_cast<double>(frame) / kFramesPerSecond);
    return text;
}

class RunnerDemoPopupTest : public GameFixture {
protected:
    // A later launch (the title ends at home) run to the runner's frame for the popup.
    void bootAtHome(std::vector<StoreEntry> store = {}) {
        GameBootOptions options;
        options.store = std::move(store);
        options.store.push_back(StoreEntry::Bool(GameManager::kKeyFirstOpened, true));
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(kFramesToOpen);
    }

    // What keeps the popup from opening.
    enum class Setting { NoGame, FirstLaunch, BoosterInUse, BasketStack };
    void arrange(Setting setting) {
        switch (setting) {
            case Setting::NoGame: break;
            case Setting::FirstLaunch:
                // The title's end starts level 1 on the game board.
                ASSERT_TRUE(bootGame());
                runToTitleEnd();
                step(kFramesToOpen);
                break;
            case Setting::BoosterInUse: {
                ASSERT_NO_FATAL_FAILURE(bootAtHome());
                DataInfo* boosters = UserSaveData::PeekDataInfo(UserSaveData::BOOSTER_INFO);
                ASSERT_NE(boosters, nullptr);
                boosters->SetBossterUse(1, 1);
                break;
            }
            case Setting::BasketStack:
                ASSERT_NO_FATAL_FAILURE(
                    bootAtHome({StoreEntry::Int("BasketStack", 2), StoreEntry::Bool("BasketAppStartInit", false)}));
                break;
        }
    }

    static UIManager* ui() { return UIManager::PeekInstance(); }
    static PuzzlePlay* board() { return game() ? game()->getPuzzlePlay() : nullptr; }

    static int tutorialRequests() {
        int n = 0;
        for (ePOPUPTYPE type : ui()->getOpenRequests()) n += type == POPUP_TUTORIAL ? 1 : 0;
        return n;
    }

    // Steps one frame at a time as the runner does, handing each frame's close line to `lines`.
    void stepCall(DemoPopupCall& call, int frames, std::vector<std::string>* lines = nullptr) {
        for (int i = 0; i < frames; ++i) {
            step();
            const std::string line = call.afterFrame(runtime().frameIndex());
            if (!line.empty() && lines) lines->push_back(line);
            if (!line.empty() && !lines) ADD_FAILURE() << "unexpected line: " << line;
        }
    }

    // The demo board the popup hosts, or null.
    static PuzzlePlaytuto* demoBoardOf(platform::Node* node) {
        if (!node) return nullptr;
        if (auto* board = dynamic_cast<PuzzlePlaytuto*>(node)) return board;
        for (platform::Node* child : node->children()) {
            if (PuzzlePlaytuto* board = demoBoardOf(child)) return board;
        }
        return nullptr;
    }

    static std::string emptyBoardText() {
        std::string text;
        for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
            for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) text += kOffBoard;
            text += '\n';
        }
        return text;
    }
};

// Once the title has ended at home the idle game board takes the level number and popup 1 is
// asked for once; the line names the popup, the level and the frame, and the popup stays open
// (no close line) while nothing closes it.
TEST_F(RunnerDemoPopupTest, OpensPopup1OnceOnTheIdleBoardsLevelNumber) {
    ASSERT_NO_FATAL_FAILURE(bootAtHome());
    ASSERT_NE(board(), nullptr);
    ASSERT_EQ(board()->getStartSelectStageCount(), 0) << "no level was started at home";
    ASSERT_EQ(velmora::runner::demoPopupBlocker(), "");
    DemoPopupCall call(5);
    const std::uint64_t frame = runtime().frameIndex();
    EXPECT_EQ(call.open(frame), "demo-popup: popup 1 opened on demo level 5 " + frameText(frame));
    EXPECT_TRUE(call.tried());
    EXPECT_TRUE(call.opened());
    EXPECT_FALSE(call.closed());
    EXPECT_EQ(board()->getMapIndex(), 5);
    EXPECT_EQ(tutorialRequests(), 1);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_TUTORIAL));
    EXPECT_EQ(call.popup(), ui()->FindPopup(POPUP_TUTORIAL));
    EXPECT_EQ(board()->getStartSelectStageCount(), 0) << "the game board starts no level";

    EXPECT_EQ(call.open(frame + 1), "") << "tried once";
    EXPECT_EQ(tutorialRequests(), 1);
    ASSERT_NO_FATAL_FAILURE(stepCall(call, 2 * kFramesPerSecond));
    EXPECT_TRUE(call.shown());
    EXPECT_FALSE(call.closed());
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_TUTORIAL));
}

// With something the popup's close would act on, nothing is opened and the level number stays.
TEST_F(RunnerDemoPopupTest, OpensNothingWhileALevelIsStartedABoosterIsInUseOrTheBasketHoldsAStack) {
    const struct {
        Setting setting;
        const char* name;
        std::string reason;
    } cases[] = {
        {Setting::NoGame, "no game", "there is no root game layer"},
        {Setting::FirstLaunch, "a first launch",
         "level 1 has been started on the game board; popup 1 opens only at home with no level in play"},
        {Setting::BoosterInUse, "a booster in use",
         "start booster 1 is in use, and popup 1's close would start the start items with it"},
        {Setting::BasketStack, "a basket stack",
         "the basket stack is 2, and popup 1's close would start the start items with the baskets (give --basket 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(arrange(c.setting));
        const int mapIndex = board() ? board()->getMapIndex() : 0;
        EXPECT_EQ(velmora::runner::demoPopupBlocker(), c.reason);
        DemoPopupCall call(5);
        EXPECT_EQ(call.open(platform::Runtime::exists() ? runtime().frameIndex() : 0),
                  "demo-popup: popup 1 not opened for demo level 5: " + c.reason);
        EXPECT_TRUE(call.tried());
        EXPECT_FALSE(call.opened());
        EXPECT_EQ(call.popup(), nullptr);
        if (board()) {
            EXPECT_EQ(board()->getMapIndex(), mapIndex) << "the level number is not set";
        }
        if (ui()) {
            EXPECT_EQ(tutorialRequests(), 0);
        }
        EXPECT_EQ(call.open(0), "");
        EXPECT_EQ(call.afterFrame(0), "");
        if (!platform::Runtime::exists()) continue;
        step(30);
        EXPECT_EQ(call.afterFrame(runtime().frameIndex()), "");
        harness().teardown();
    }
}

// Popup 1 leaving the open list after it was shown gives one line: when, how long after the open,
// and the frame of its OK's tap when "OK_Btn" played while it was open (an earlier play does not
// count).
TEST_F(RunnerDemoPopupTest, SaysOnceWhenThePopupLeavesTheOpenListAndWhetherItsOkWasTapped) {
    const struct {
        const char* name;
        bool okWhileOpen;
    } cases[] = {{"OK tapped", true}, {"closed by another caller", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(bootAtHome());
        // Played before the open: not the popup's.
        SoundManager::GetInstance()->PlaySoundEffect("OK_Btn", 0);
        step();
        DemoPopupCall call(5);
        const std::uint64_t opened = runtime().frameIndex();
        call.open(opened);
        ASSERT_TRUE(call.opened());
        ASSERT_NO_FATAL_FAILURE(stepCall(call, kFramesPerSecond));
        ASSERT_TRUE(call.shown());
        std::uint64_t okFrame = 0;
        if (c.okWhileOpen) {
            SoundManager::GetInstance()->PlaySoundEffect("OK_Btn", 0);
            okFrame = runtime().frameIndex();
        }
        ui()->ClosePopup(false);
        std::vector<std::string> lines;
        std::uint64_t closedAt = 0;
        for (int i = 0; i < kFramesPerSecond && lines.empty(); ++i) {
            step();
            closedAt = runtime().frameIndex();
            const std::string line = call.afterFrame(closedAt);
            if (!line.empty()) lines.push_back(line);
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_TUTORIAL));
        char after[32];
        std::snprintf(after, sizeof(after), "%.2f s", static_cast<double>(closedAt - opened) / kFramesPerSecond);
        std::string expected = "demo-popup: popup 1 closed " + frameText(closedAt) + ", " + after +
                               " after it opened on demo level 5";
        if (c.okWhileOpen) expected += " (its OK was tapped at frame " + std::to_string(okFrame) + ")";
        EXPECT_EQ(lines[0], expected + "\n");
        EXPECT_TRUE(call.closed());
        EXPECT_EQ(call.okFrame(), okFrame);
        ASSERT_NO_FATAL_FAILURE(stepCall(call, 30));  // said once
        harness().teardown();
    }
}

// Level 6 has files but no row of the demonstration table: the popup builds it and it stays still
// under the text it had ("A new level be added shortly"): no hand, no move, no restart.
TEST_F(RunnerDemoPopupTest, Level6IsBuiltAndStaysStill) {
    ASSERT_NO_FATAL_FAILURE(bootAtHome());
    DemoPopupCall call(6);
    call.open(runtime().frameIndex());
    ASSERT_TRUE(call.opened());
    EXPECT_FALSE(call.closed());
    ASSERT_NO_FATAL_FAILURE(stepCall(call, 3 * kFramesPerSecond));
    PuzzlePlaytuto* demo = demoBoardOf(call.popup());
    ASSERT_NE(demo, nullptr) << "popup 1 hosts the demo board";
    const std::string built = demo->DebugBoardText();
    EXPECT_NE(built, emptyBoardText()) << "level 6 is built";
    ASSERT_NO_FATAL_FAILURE(stepCall(call, 9 * kFramesPerSecond));
    EXPECT_EQ(demo->DebugBoardText(), built) << "no swap, clear or rebuild";
    EXPECT_TRUE(demo->m_pHandSprite == nullptr || !demo->m_pHandSprite->isVisible()) << "no hand";
    EXPECT_TRUE(call.popup()->isVisible());
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_TUTORIAL));
    EXPECT_NE(platform::dumpTree(call.popup()).find("text=\"A new level be added shortly\""), std::string::npos);
}

// Level 8 has no files: popup 1 closes at once, never shown, said in the open's frame; its close
// still starts the start items.
TEST_F(RunnerDemoPopupTest, Level8WithoutFilesClosesAtOnce) {
    ASSERT_NO_FATAL_FAILURE(bootAtHome());
    const std::size_t mark = logMark();
    DemoPopupCall call(8);
    const std::uint64_t frame = runtime().frameIndex();
    EXPECT_EQ(call.open(frame), "demo-popup: popup 1 opened on demo level 8 " + frameText(frame) +
                                    "\ndemo-popup: demo level 8 has no area; popup 1 closed at once");
    EXPECT_TRUE(call.closed());
    for (int i = 0; i < 30; ++i) {
        step();
        EXPECT_EQ(call.afterFrame(runtime().frameIndex()), "") << "said once, in the open's frame";
        EXPECT_FALSE(call.popup()->isVisible()) << "never shown";
    }
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_TUTORIAL));
    EXPECT_TRUE(hasLog("[PuzzlePlay] StartItem_Action_End", mark));
}

// Level 1 loops until a tap on OK at (780, 90): "OK_Btn", the close line naming the tap, the
// start items, and from then on an empty demo board: no script, hand or rebuild runs after the
// hide.
TEST_F(RunnerDemoPopupTest, Level1ClosesOnATapOnItsOk) {
    ASSERT_NO_FATAL_FAILURE(bootAtHome());
    DemoPopupCall call(1);
    call.open(runtime().frameIndex());
    ASSERT_TRUE(call.opened());
    // Past the first swap (2.0 s), before the clear (4.0 s).
    ASSERT_NO_FATAL_FAILURE(stepCall(call, 3 * kFramesPerSecond));
    PuzzlePlaytuto* demo = demoBoardOf(call.popup());
    ASSERT_NE(demo, nullptr);
    EXPECT_NE(demo->DebugBoardText(), emptyBoardText());
    const std::size_t mark = logMark();
    const std::size_t okPlays = soundPlays(kOkSound).size();
    harness().tap(velmora::runner::kDemoPopupOkX, velmora::runner::kDemoPopupOkY);
    std::vector<std::string> lines;
    ASSERT_NO_FATAL_FAILURE(stepCall(call, 30, &lines));
    const std::vector<platform::SoundRecord> plays = soundPlays(kOkSound);
    ASSERT_EQ(plays.size(), okPlays + 1);
    ASSERT_EQ(lines.size(), 1u);
    const std::string tapped = " (its OK was tapped at frame " + std::to_string(plays.back().frame) + ")\n";
    EXPECT_EQ(lines[0].rfind("demo-popup: popup 1 closed at frame ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].substr(lines[0].size() - tapped.size()), tapped) << lines[0];
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_TUTORIAL));
    EXPECT_TRUE(hasLog("[PuzzlePlay] StartItem_Action_End", mark));

    ASSERT_NO_FATAL_FAILURE(stepCall(call, 8 * kFramesPerSecond));
    EXPECT_EQ(demo->DebugBoardText(), emptyBoardText()) << "nothing rebuilt after the hide";
    EXPECT_FALSE(call.popup()->isVisible());
}

}  // namespace
}  // namespace velmora::test
