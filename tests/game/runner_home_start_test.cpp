// The runner's start of a level from home on a later launch: the popups open at home closed by
// taps (a close button first, else outside the board), the home start button, the level start
// popup's start, and the stalls of steps that cannot be taken; and the way home after a won level
// when the success popup's go-home cannot be tapped.
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "app/runner/bot.h"
#include "app/runner/home_start.h"
#include "app/runner/runner_save.h"
#include "board/PuzzlePlay.h"
#include "fx/FxManager.h"
#include "fx/RewardFx.h"
#include "game_fixture.h"
#include "platform/node.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"
#include "ui/UIStandardPopup.h"

namespace {

using velmora::runner::HomeStartOptions;
using velmora::runner::HomeStartOutcome;
using velmora::runner::HomeStartResult;

constexpr const char* kClosedReward = "bot: closed the popup UIDailyRewardPopup (its close button)";
constexpr const char* kTappedHome = "bot: tapped the start button at home";
constexpr const char* kTappedStart13 = "bot: tapped start on the level start popup (level 13)";

// A popup with a board but no close button, which a tap outside never closes: nothing the bot
// may tap closes it.
class UnclosablePopup : public UIStandardPopup {
public:
    UnclosablePopup() : UIStandardPopup("a_board.png", /*rectCollision=*/false) {}
    const char* typeName() const override { return "UnclosablePopup"; }

    static UIBasePopup* make() {
        auto* popup = new (std::nothrow) UnclosablePopup();
        if (!popup) return nullptr;
        if (!popup->init()) {
            popup->release();
            return nullptr;
        }
        popup->autorelease();
        return popup;
    }
};
// The popup number the unclosable popup stands in for while a test installs it.
constexpr ePOPUPTYPE kUnclosableNumber = POPUP_TUTORIAL;

class RunnerHomeStartTest : public velmora::test::GameFixture {
protected:
    void TearDown() override {
        UIManager::setPopupMakerForTest(kUnclosableNumber, nullptr);
        GameFixture::TearDown();
    }

    static DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::GetInstance()->GetDataInfo(type); }

    // A later launch that has cleared `clears` levels, just after the title's end; `reward`: the
    // daily reward is offered at start-up (it opens a moment later).
    void bootAtHome(bool reward, int clears = 12) {
        velmora::test::GameBootOptions options;
        options.beforeLaunch = [clears] { ASSERT_TRUE(velmora::runner::applyClears(clears).ok); };
        ASSERT_TRUE(bootGame(options));
        topic(UserSaveData::DAILY_REWARD_INFO)->SetCanGetReward(reward);
        runToTitleEnd();
        step(2);
        ASSERT_EQ(game()->getPuzzlePlay()->getStartSelectStageCount(), 0) << "a later launch stays at home";
    }

    HomeStartResult startFromHome(const HomeStartOptions& options = HomeStartOptions()) {
        return velmora::runner::startFromHome(
            options, [this](const std::string& l) { lines.push_back(l); },
            [this] {
                step(1);
                if (tapRewardOverlay) tapRewardOverlayWhenItWaits();
            });
    }

    // Closing the daily reward claims it, and reward overlay 1 then waits for the player's tap,
    // which the bot leaves to the player: the test taps it, as a player would.
    void tapRewardOverlayWhenItWaits() {
        FxManager* fx = FxManager::GetInstance();
        auto* overlay = fx ? dynamic_cast<RewardFx*>(fx->GetFx(FxManager::FX_REWARD)) : nullptr;
        if (overlay && overlay->isVisible() && overlay->getEnableTouch()) harness().tap(780.f, 360.f);
    }

    // Opens a popup at home and lets its show end.
    UIBasePopup* openShown(ePOPUPTYPE type) {
        UIBasePopup* popup = UIManager::GetInstance()->OpenPopup(type);
        step(30);
        return popup;
    }

    // A first launch's level 1 after its opening, with the success popup opened as at a win.
    void openSuccessOnLevelOne() {
        ASSERT_TRUE(bootToFirstLevel());
        step(120);
        ASSERT_NE(UIManager::GetInstance()->OpenPopup(POPUP_SUCCESS), nullptr);
    }

    std::vector<std::string> lines;
    bool tapRewardOverlay = false;
};

TEST_F(RunnerHomeStartTest, TheDailyRewardAtStartUpIsClosedAndTheNextLevelStartsThroughItsPopup) {
    bootAtHome(true);
    tapRewardOverlay = true;
    // The reward opens after the title's fade: the runner waits for a quiet home before it taps.
    const HomeStartResult r = startFromHome();
    ASSERT_EQ(r.outcome, HomeStartOutcome::Started) << r.reason;
    EXPECT_EQ(r.popupsClosed, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{kClosedReward, kTappedHome, kTappedStart13}));
    EXPECT_EQ(UIManager::GetInstance()->getOpenRequests(),
              (std::vector<ePOPUPTYPE>{POPUP_DAILY_REWARD, POPUP_START_INFO}));
    PuzzlePlay* board = game()->getPuzzlePlay();
    EXPECT_EQ(board->getMapIndex(), 13);
    EXPECT_EQ(board->getStartSelectStageCount(), 1);

    // The bot takes the level over as after --level: the opening ends, turns are played.
    velmora::runner::BotOptions bot;
    bot.maxFrames = 30 * 60;
    bot.printBoards = false;
    lines.clear();
    const velmora::runner::BotResult played = velmora::runner::playLevel(
        *board, bot, [this](const std::string& l) { lines.push_back(l); }, [this] { step(1); });
    EXPECT_GT(played.turns, 0) << (lines.empty() ? std::string() : lines.back());
    EXPECT_TRUE(hasLog("[PuzzlePlay] Start_SelectStage 13"));
}

TEST_F(RunnerHomeStartTest, APopupsCloseButtonIsTappedRatherThanOutsideItsBoard) {
    bootAtHome(false);
    // The exit popup carries a close button on its board, and a tap outside its board would close
    // it too: the bot takes the button.
    UIBasePopup* popup = openShown(POPUP_EXIT_GAME);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->getenableRectCollision());

    const HomeStartResult r = startFromHome();
    ASSERT_EQ(r.outcome, HomeStartOutcome::Started) << r.reason;
    EXPECT_FALSE(UIManager::GetInstance()->IsOpenPopup(POPUP_EXIT_GAME));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "bot: closed the popup UIExitGamePopup (its close button)");
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(RunnerHomeStartTest, AFullScreenPageThatAnOutsideTapNeverClosesIsClosedByItsCloseButton) {
    bootAtHome(false);
    // The basket page covers the screen and turns the outside test off: only its close button
    // (beside its OK button, which closes it too) takes the bot home.
    UIBasePopup* popup = openShown(POPUP_BASKET);
    ASSERT_NE(popup, nullptr);
    ASSERT_FALSE(popup->getenableRectCollision());

    const HomeStartResult r = startFromHome();
    ASSERT_EQ(r.outcome, HomeStartOutcome::Started) << r.reason;
    EXPECT_FALSE(UIManager::GetInstance()->IsOpenPopup(POPUP_BASKET));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "bot: closed the popup UIBasketPopup (its close button)");
}

TEST_F(RunnerHomeStartTest, AStepThatCannotBeTakenStallsWithItsReasonInBoundedFrames) {
    struct Case {
        const char* name;
        bool reward;
        std::function<void()> setUp;
        HomeStartOptions options;
        std::string reason;
        std::vector<std::string> lines;
    };
    HomeStartOptions capped;
    capped.maxFrames = 30;
    HomeStartOptions onePopup;
    onePopup.maxPopupsClosed = 1;
    const Case cases[] = {
        {"no heart: the heart shortage popup opens instead of the level", false,
         [] { topic(UserSaveData::HEART_INFO)->SetHeartCount(0); }, HomeStartOptions(),
         "level 13 did not start: the popup UIHeartLackPopup opened instead", {kTappedHome, kTappedStart13}},
        {"a popup without a close button that an outside tap does not close", false,
         [this] {
             UIManager::setPopupMakerForTest(kUnclosableNumber, &UnclosablePopup::make);
             ASSERT_NE(openShown(kUnclosableNumber), nullptr);
         },
         HomeStartOptions(),
         "the popup UnclosablePopup could not be closed within 10 s (it shows no close button and a tap outside its "
         "board does not close it)",
         {}},
        {"popups that keep opening", true,
         [this] {
             step(30);  // the reward is open
             ASSERT_NE(openShown(POPUP_EXIT_GAME), nullptr);
         },
         onePopup, "popups kept opening at home: 1 closed, then UIDailyRewardPopup",
         {"bot: closed the popup UIExitGamePopup (its close button)"}},
        {"the frame cap", false, [] {}, capped,
         "the frame cap of 30 frames was reached before the level started", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootAtHome(c.reward);
        c.setUp();
        lines.clear();
        const HomeStartResult r = startFromHome(c.options);
        EXPECT_EQ(r.outcome, HomeStartOutcome::Stalled);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_EQ(lines, c.lines);
        // Each step waits 10 s at most; none of these takes more than a few steps.
        EXPECT_LE(r.frames, 4 * 10 * 60);
        EXPECT_EQ(game()->getPuzzlePlay()->getStartSelectStageCount(), 0);
        harness().teardown();
    }
}

TEST_F(RunnerHomeStartTest, AStopEndsTheStepsBetweenFrames) {
    bootAtHome(true);
    HomeStartOptions options;
    int asked = 0;
    options.stopRequested = [&asked] { return ++asked > 5; };
    const HomeStartResult r = startFromHome(options);
    EXPECT_EQ(r.outcome, HomeStartOutcome::Interrupted);
    EXPECT_EQ(r.frames, 5);
    EXPECT_TRUE(lines.empty());
}

TEST_F(RunnerHomeStartTest, AfterAWinTheGoHomeTapLeadsHomeAndTheNextLevelStartsFromThere) {
    openSuccessOnLevelOne();
    const long tapFrameFloor = 5 * 60;  // the go-home button shows 5 s into the popup's show
    const HomeStartResult back = velmora::runner::goHomeAfterWin(
        0, HomeStartOptions(), [this](const std::string& l) { lines.push_back(l); }, [this] { step(1); });
    ASSERT_EQ(back.outcome, HomeStartOutcome::AtHome) << back.reason;
    EXPECT_GE(back.frames, tapFrameFloor);
    UserSaveData* save = UserSaveData::GetInstance();
    ASSERT_EQ(lines.size(), 3u);
    // The save after the show's booking: the first clear, its star, the first launch's 300 coins (the
    // board broke none) and the start heart back.
    EXPECT_EQ(lines[0], "cleared: level 1, stars 1, coins 300, hearts 5");
    EXPECT_EQ(lines[1], "bot: tapped go-home on the success popup");
    // Home after the first clear starts the task button lesson among the win's home events.
    EXPECT_EQ(lines[2], "bot: the task button lesson (tutorial 21) holds; tapped the task button");
    EXPECT_EQ(save->getGameClearCount(), 1);
    EXPECT_FALSE(UIManager::GetInstance()->IsOpenPopup(POPUP_SUCCESS));
    EXPECT_TRUE(hasLog("ChangeScreen: Go Title"));

    lines.clear();
    const HomeStartResult started = startFromHome();
    ASSERT_EQ(started.outcome, HomeStartOutcome::Started) << started.reason;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "bot: tapped start on the level start popup (level 2)");
    EXPECT_EQ(game()->getPuzzlePlay()->getMapIndex(), 2);
}

TEST_F(RunnerHomeStartTest, TheWayHomeEndsWhileAPopupOfTheWinsHomeEventsHoldsTheRest) {
    // The 11th clear queues the no-ads offer, whose popup holds the records after it.
    bootAtHome(false, 10);
    ASSERT_EQ(startFromHome().outcome, HomeStartOutcome::Started);
    step(60 * 8);
    ASSERT_NE(UIManager::GetInstance()->OpenPopup(POPUP_SUCCESS), nullptr);
    lines.clear();
    const HomeStartResult back = velmora::runner::goHomeAfterWin(
        10, HomeStartOptions(), [this](const std::string& l) { lines.push_back(l); }, [this] { step(1); });
    ASSERT_EQ(back.outcome, HomeStartOutcome::AtHome) << back.reason;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind("cleared: level 11, ", 0), 0u) << lines.front();
    const std::vector<UIBasePopup*> open = UIManager::GetInstance()->GetRenderList();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_STREQ(open.back()->typeName(), "UINoAdsPopup");
    EXPECT_GT(EventManager::GetInstance()->GetEventCount(), 0u) << "the records after the offer wait for its close";
}

TEST_F(RunnerHomeStartTest, TheWayHomeStallsWhenTheSuccessPopupsGoHomeCannotBeTapped) {
    // Every button of an open success popup hidden, frame after frame (its show would reveal them).
    auto hideButtons = [] {
        UIManager* ui = UIManager::GetInstance();
        if (!ui->IsOpenPopup(POPUP_SUCCESS)) return;
        std::function<void(platform::Node*)> hide = [&hide](platform::Node* node) {
            if (auto* button = dynamic_cast<platform::ui::PushButton*>(node)) {
                button->setVisible(false);
                button->setTouchEnabled(false);
            }
            for (platform::Node* child : node->children()) hide(child);
        };
        hide(ui->FindPopup(POPUP_SUCCESS));
    };
    struct Case {
        const char* name;
        bool openPopup;
        bool hide;
        int clearsBefore;  // the clear count before the win, as the runner read it
        long maxFrames;
        std::string reason;
        long frames;
    };
    const Case cases[] = {
        {"no success popup open", false, false, 0, -1,
         "the success popup showed no go-home button to tap within 10 s (the success popup is not open)", 600},
        {"a success popup whose go-home never shows", true, true, 0, -1,
         "the success popup showed no go-home button to tap within 10 s (the button did not show)", 600},
        {"a go-home shown without a booked clear", true, false, 1, -1,
         "the success popup showed go-home without booking the clear (the clear count stayed 1)", -1},
        {"the frame cap", true, false, 0, 30, "the frame cap of 30 frames was reached on the way home", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.openPopup) {
            openSuccessOnLevelOne();
        } else {
            ASSERT_TRUE(bootToFirstLevel());
        }
        HomeStartOptions options;
        options.maxFrames = c.maxFrames;
        lines.clear();
        const HomeStartResult r = velmora::runner::goHomeAfterWin(
            c.clearsBefore, options, [this](const std::string& l) { lines.push_back(l); },
            [&] {
                if (c.hide) hideButtons();
                step(1);
            });
        EXPECT_EQ(r.outcome, HomeStartOutcome::Stalled);
        EXPECT_EQ(r.reason, c.reason);
        if (c.frames >= 0) {
            EXPECT_EQ(r.frames, c.frames);
        }
        EXPECT_LE(r.frames, 10 * 60);
        EXPECT_TRUE(lines.empty()) << "nothing was tapped, no clear printed";
        EXPECT_TRUE(UIManager::GetInstance()->IsOpenPopup(POPUP_SUCCESS) == c.openPopup);
        harness().teardown();
    }
}

}  // namespace

// ---- the retry after a lost level ----------------------------------------------------------------

class RunnerRetryTest : public RunnerHomeStartTest {
protected:
    // A later launch with `clears` levels cleared, the next level started from home and in play,
    // then its fail popup opened as at a lost level.
    void failNextLevel(int clears) {
        bootAtHome(false, clears);
        ASSERT_EQ(startFromHome().outcome, HomeStartOutcome::Started);
        step(60 * 10);
        ASSERT_TRUE(game()->getPuzzlePlay()->getIsPlayGame());
        ASSERT_NE(UIManager::GetInstance()->OpenPopup(POPUP_FAIL), nullptr);
        lines.clear();
    }

    HomeStartResult retry(const HomeStartOptions& options = HomeStartOptions()) {
        return velmora::runner::retryAfterFailure(
            options, [this](const std::string& l) { lines.push_back(l); }, [this] { step(1); });
    }
};

TEST_F(RunnerRetryTest, TheFailPopupsCloseLeadsThroughTheBasketWarningToTheStartOfTheSameLevel) {
    // At 20 clears the win-streak basket (open from 2) and the propeller (from 6) are open: the fail popup
    // queues both warnings, which open one after the other before the level start popup.
    failNextLevel(20);
    const int startsBefore = game()->getPuzzlePlay()->getStartSelectStageCount();
    const int heartsBefore = topic(UserSaveData::HEART_INFO)->GetHeartCount();
    const HomeStartResult r = retry();
    ASSERT_EQ(r.outcome, HomeStartOutcome::Started) << r.reason;
    EXPECT_EQ(lines, (std::vector<std::string>{"bot: tapped close on the fail popup (level 21)",
                                               "bot: tapped exit on the warning UILosePropellerFailPopup",
                                               "bot: tapped exit on the warning UILoseBasketFailPopup",
                                               "bot: tapped start on the level start popup (level 21)"}));
    PuzzlePlay* board = game()->getPuzzlePlay();
    EXPECT_EQ(board->getStartSelectStageCount(), startsBefore + 1);
    EXPECT_EQ(board->getMapIndex(), 21);
    EXPECT_EQ(topic(UserSaveData::HEART_INFO)->GetHeartCount(), heartsBefore - 1) << "a retry costs a heart";
}

TEST_F(RunnerRetryTest, WithoutAWarningTheStartPopupOpensAtOnceAndWithoutAHeartTheRetryEnds) {
    // Below the open levels of the basket (2) and the propeller (6) nothing is queued: the close
    // opens the level start popup.
    failNextLevel(1);
    topic(UserSaveData::HEART_INFO)->SetHeartCount(0);
    const HomeStartResult r = retry();
    EXPECT_EQ(r.outcome, HomeStartOutcome::OutOfHearts);
    EXPECT_EQ(r.reason, "no heart left to start level 2 again");
    EXPECT_EQ(lines, (std::vector<std::string>{"bot: tapped close on the fail popup (level 2)",
                                               "bot: tapped start on the level start popup (level 2)"}));
    EXPECT_TRUE(UIManager::GetInstance()->IsOpenPopup(POPUP_HEART_LACK));
}

TEST_F(RunnerRetryTest, ARetryWithoutAnOpenFailPopupStallsInItsBound) {
    bootAtHome(false);
    const HomeStartResult r = retry();
    EXPECT_EQ(r.outcome, HomeStartOutcome::Stalled);
    EXPECT_EQ(r.reason, "the fail popup showed no close button to tap within 10 s (it is not the top popup)");
    EXPECT_LE(r.frames, 10 * 60 + 1);
    EXPECT_TRUE(lines.empty());
}
