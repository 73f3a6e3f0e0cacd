// The runner's opening helper on a level whose start of play is handed to a tutorial: level 16
// starts the charge-gauge tutorial (feature 34), which keeps both touch-disable flags raised until
// it ends. The helper waits while the tutorial shows something and stands in for its end when it
// shows nothing, so that the bot can play the level; a level without such a tutorial is untouched.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/runner/bot.h"
#include "board/PuzzlePlay.h"
#include "game_fixture.h"
#include "tutorial/TutorialManager.h"

namespace {

using velmora::runner::BotBoardState;
using velmora::runner::OpeningHelper;

class RunnerTutorialStartTest : public velmora::test::GameFixture {
protected:
    PuzzlePlay* board() { return game()->getPuzzlePlay(); }

    // A first launch (which starts level 1 when the title ends), then `level` started on the board
    // as the runner's --level does.
    void startLevel(int level) {
        ASSERT_TRUE(bootGame());
        runToTitleEnd();
        step(2);
        ASSERT_NE(board(), nullptr);
        if (board()->getMapIndex() != level) board()->Start_SelectStage(level);
        ASSERT_EQ(board()->getMapIndex(), level);
    }

    // Steps the opening with the helper until the board is no longer busy, `until` holds, or
    // `frames` frames have run; the number of frames run.
    int runOpening(int frames, const std::function<bool()>& until = nullptr) {
        int n = 0;
        while (n < frames && velmora::runner::botBoardState(*board()) == BotBoardState::Busy && !(until && until())) {
            feedHelper(1);
            ++n;
        }
        return n;
    }
    // Calls the helper before each of `frames` frames, whatever the board's state.
    void feedHelper(int frames) {
        for (int i = 0; i < frames; ++i) {
            m_opening.beforeFrame(*board(), [this](const std::string& l) { lines.push_back(l); });
            step(1);
        }
    }
    bool said(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    bool flagsRaised() const {
        return game()->getTouchDisable(TOUCH_DISABLE_FIRST) || game()->getTouchDisable(TOUCH_DISABLE_SECOND);
    }

    OpeningHelper m_opening;
    std::vector<std::string> lines;
};

const char* const kTookOver = "tutorial 34 took over the start of play";
const char* const kEnded = "tutorial 34 showed nothing; ending it (both touch-disable flags lowered)";

TEST_F(RunnerTutorialStartTest, TheGaugeTutorialOfLevel16ThatShowsNothingIsEndedAndPlayBegins) {
    startLevel(16);
    runOpening(60 * 30, [this] { return said(kTookOver); });
    ASSERT_TRUE(said(kTookOver));
    EXPECT_EQ(TutorialManager::GetInstance()->getLastStartedTutorial(), 34);
    EXPECT_TRUE(board()->getIsPlayGame());
    EXPECT_TRUE(flagsRaised());

    // The helper stands in for the tutorial's end after a second of silence, and only then.
    const int frames = runOpening(60 * 5);
    EXPECT_TRUE(said(kEnded));
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 63);
    EXPECT_FALSE(flagsRaised());
    EXPECT_EQ(velmora::runner::botBoardState(*board()), BotBoardState::Ready);
}

TEST_F(RunnerTutorialStartTest, ATutorialThatShowsItsMaskIsLeftToEndByItself) {
    startLevel(16);
    runOpening(60 * 30, [this] { return said(kTookOver); });
    ASSERT_TRUE(said(kTookOver));

    // While the tutorial's mask is up the flags are its own: the helper waits however long.
    TutorialManager::GetInstance()->setMaskShown(true);
    runOpening(60 * 5);
    EXPECT_FALSE(said(kEnded));
    EXPECT_TRUE(flagsRaised());

    // Its end lowering the flags itself leaves the helper nothing to do.
    TutorialManager::GetInstance()->setMaskShown(false);
    game()->setTouchDisable(TOUCH_DISABLE_FIRST, false);
    game()->setTouchDisable(TOUCH_DISABLE_SECOND, false);
    EXPECT_EQ(velmora::runner::botBoardState(*board()), BotBoardState::Ready);
    feedHelper(3);
    EXPECT_FALSE(said(kEnded));

    // A later raise of the flags (a swap, a popup's close) is none of the tutorial's business.
    game()->setTouchDisable(TOUCH_DISABLE_SECOND, true);
    feedHelper(120);
    EXPECT_FALSE(said(kEnded));
    EXPECT_TRUE(game()->getTouchDisable(TOUCH_DISABLE_SECOND));
}

TEST_F(RunnerTutorialStartTest, ALevelWithoutATutorialStartsPlayWithoutTheStandIn) {
    startLevel(13);
    runOpening(60 * 30);
    EXPECT_EQ(velmora::runner::botBoardState(*board()), BotBoardState::Ready);
    // The mission introduction closes and hands the level over by itself: the helper stands in
    // for nothing and play begins through the opening's own path.
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_TRUE(board()->getIsPlayGame());
}

}  // namespace
