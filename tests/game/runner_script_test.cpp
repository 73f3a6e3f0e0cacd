// The runner's script reader: which lines read into which events, which are refused with which
// one-line reason, and the conversion of seconds into frames at the edges of the frame counter;
// and the `reward` line's report of a watched video, which grants only for a pending request.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/runner/runner_app.h"
#include "app/runner/runner_script.h"
#include "bridge/ADSManager.h"
#include "game_fixture.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

using velmora::runner::ScriptEvent;
using velmora::runner::ScriptEventKind;

// Each text is one script line parsed alone, so exactly one event comes out and its line number is
// 1. Fields that a kind doesn't carry stay 0: a key event has no position or id, and a pointer
// event has no key.
TEST(RunnerScriptTest, GoodLinesReadIntoEvents) {
    struct Case {
        const char* line;
        std::int64_t frame;
        ScriptEventKind kind;
        float x, y;
        int id, key;
    };
    // Frames run at 60 to the second and a real fraction rounds up: 1.01 s is 60.6 frames, so the
    // event falls on frame 61. Tabs separate words as spaces do, a trailing carriage return is
    // ignored, and ids and key codes may be negative.
    const std::vector<Case> cases = {
        {"0.50 down 780 360", 30, ScriptEventKind::Down, 780.f, 360.f, 0, 0},
        {"0.05 move 1.5 -2", 3, ScriptEventKind::Move, 1.5f, -2.f, 0, 0},  // 0.05 x 60 is a hair above 3
        {"1 up 0 0 2", 60, ScriptEventKind::Up, 0.f, 0.f, 2, 0},
        {"0 cancel 10 20 -1", 0, ScriptEventKind::Cancel, 10.f, 20.f, -1, 0},
        {"1.01 tap 400 200", 61, ScriptEventKind::Tap, 400.f, 200.f, 0, 0},  // part of a frame counts whole
        {"2.00 key 6", 120, ScriptEventKind::Key, 0.f, 0.f, 0, 6},
        {"  3\tkey\t-7   # the back key's neighbour\r", 180, ScriptEventKind::Key, 0.f, 0.f, 0, -7},
        {"1e3 tap 1 1", 60000, ScriptEventKind::Tap, 1.f, 1.f, 0, 0},
        {"4.5 reward", 270, ScriptEventKind::Reward, 0.f, 0.f, 0, 0},
        {"\t1 reward   # once the video has played\r", 60, ScriptEventKind::Reward, 0.f, 0.f, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<ScriptEvent> events;
        std::string error;
        // The ASSERT leaves the whole test on failure, so events[0] is never read from an empty
        // vector; cases after the failing one don't run.
        ASSERT_TRUE(velmora::runner::parseScript(c.line, events, error)) << c.line << ": " << error;
        ASSERT_EQ(events.size(), 1u) << c.line;
        const ScriptEvent& e = events[0];
        EXPECT_EQ(e.frame, c.frame) << c.line;
        EXPECT_EQ(e.kind, c.kind) << c.line;
        EXPECT_EQ(e.x, c.x) << c.line;
        EXPECT_EQ(e.y, c.y) << c.line;
        EXPECT_EQ(e.id, c.id) << c.line;
        EXPECT_EQ(e.key, c.key) << c.line;
        EXPECT_EQ(e.line, 1) << c.line;
        EXPECT_TRUE(error.empty());
    }
}

TEST(RunnerScriptTest, BadLinesAreRefusedWithTheirLineAndReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Two refusals guard the time. 1e400 overflows a double and so is no number at all, while 2e17
    // is a good double whose 1.2e19 frames exceed the 64-bit limit of about 9.22e18. Operands have
    // limits too: 2147483648 is one past the largest int, and 1e39 is past the largest float.
    // Comment and blank lines still count towards the reported line number.
    const std::vector<Case> cases = {
        {"down 1 2", "line 1: the first word must be a time in seconds (a number from 0)"},
        {"-1 tap 1 2", "line 1: the first word must be a time in seconds (a number from 0)"},
        {"nan tap 1 2", "line 1: the first word must be a time in seconds (a number from 0)"},
        {"inf tap 1 2", "line 1: the first word must be a time in seconds (a number from 0)"},
        {"1e400 tap 1 2", "line 1: the first word must be a time in seconds (a number from 0)"},
        {"1e300 tap 1 2", "line 1: the time 1e300 s is too far off (its frame count does not fit the frame counter)"},
        {"2e17 tap 1 2", "line 1: the time 2e17 s is too far off (its frame count does not fit the frame counter)"},
        {"1.5s tap 1 2", "line 1: the first word must be a time in seconds (a number from 0)"},
        {"# a comment\n\n1", "line 3: missing event kind"},
        {"1 poke 1 2", "line 1: unknown event kind poke"},
        {"1 \x01\x7f 1 2", "line 1: unknown event kind ??"},
        {"1 key", "line 1: key takes one key code (a whole number)"},
        {"1 key 6 7", "line 1: key takes one key code (a whole number)"},
        {"1 key 6.5", "line 1: key takes one key code (a whole number)"},
        {"1 key 2147483648", "line 1: key takes one key code (a whole number)"},
        {"1 tap 1", "line 1: tap takes x y [id]"},
        {"1 down 1 2 3 4", "line 1: down takes x y [id]"},
        {"1 move x 2", "line 1: move takes x y [id]"},
        {"1 up 1e39 2", "line 1: up takes x y [id]"},
        {"1 cancel 1 2 99999999999", "line 1: cancel takes x y [id]"},
        {"1 tap 1 2\n2 tap 1 2\n3 tap 1 2 x", "line 3: tap takes x y [id]"},
        {"1 reward 1", "line 1: reward takes nothing after it"},
        {"1 reward 300 200", "line 1: reward takes nothing after it"},
        {"1 rewards", "line 1: unknown event kind rewards"},
    };
    for (const Case& c : cases) {
        // The vector starts with one event so that the emptiness check proves a refusal clears it.
        // That also covers a script whose first two lines are good and whose third is bad.
        std::vector<ScriptEvent> events{ScriptEvent{}};
        std::string error;
        EXPECT_FALSE(velmora::runner::parseScript(c.text, events, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(events.empty()) << c.text << ": a refused script gives no event";
    }
    // A NUL byte inside a word is part of the word, not its end.
    std::vector<ScriptEvent> events;
    std::string error;
    // The explicit length of 10 keeps the NUL and what follows; built from the bare literal, the
    // string would end at the NUL and read as the valid line "1 key 6".
    EXPECT_FALSE(velmora::runner::parseScript(std::string("1 key 6\0 7", 10), events, error));
    EXPECT_EQ(error, "line 1: key takes one key code (a whole number)");
    // Here the NUL is the only flaw, whereas the text above also has a second operand that would
    // be refused by itself.
    EXPECT_FALSE(velmora::runner::parseScript(std::string("1 key 6\0", 8), events, error));
}

TEST(RunnerScriptTest, EventsAscendByFrameAndKeepTheirFileOrderWithinAFrame) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(velmora::runner::parseScript("2 key 1\n1 down 1 1\n\n# gap\n1 up 1 1\n0 key 2", events, error)) << error;
    ASSERT_EQ(events.size(), 4u);
    const std::vector<int> lines = {events[0].line, events[1].line, events[2].line, events[3].line};
    EXPECT_EQ(lines, (std::vector<int>{6, 2, 5, 1}));
    // An empty script is a success, and it must also drop the four events left from the parse
    // above.
    EXPECT_TRUE(velmora::runner::parseScript("", events, error));
    EXPECT_TRUE(events.empty());
}

TEST(RunnerScriptTest, SecondsBecomeFramesOnlyWhenTheCountFits) {
    struct Case {
        double seconds;
        bool ok;
        std::int64_t frames;
    };
    // Near 2^63 doubles lie 1024 apart, so the product is rounded. 153722867280912928 x 60 is 128
    // short of 2^63 and rounds up to it, hence the refusal. 153722867280912000 x 60 ends in 720000
    // and rounds to the 720512 expected here. Negative zero compares equal to zero, so it isn't
    // refused as negative.
    const std::vector<Case> cases = {
        {0.0, true, 0},
        {1e-9, true, 0},  // under the rounding slack
        {1.0 / 60.0, true, 1},
        {5.0, true, 300},
        {20.0, true, 1200},
        // 2^63 / 60 s is the first time whose count no longer fits; just below it fits.
        {153722867280912928.0, false, 0},
        {153722867280912000.0, true, 9223372036854720512},
        {1e300, false, 0},
        {-1.0, false, 0},
        {-0.0, true, 0},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a call that reports success without writing the count fails
        // below.
        std::int64_t frames = -1;
        EXPECT_EQ(velmora::runner::framesForSeconds(c.seconds, frames), c.ok) << c.seconds;
        if (c.ok) {
            EXPECT_EQ(frames, c.frames) << c.seconds;
        }
    }
}

TEST(RunnerScriptTest, NumbersMustFillTheWholeWord) {
    std::int64_t n = 0;
    // The value is beyond a 32-bit int: this reader covers the full 64-bit range, and the narrower
    // limit on key codes is a separate check.
    EXPECT_TRUE(velmora::runner::parseWholeNumber("4294967295", n));
    EXPECT_EQ(n, 4294967295LL);
    // The lowest value has no positive counterpart in 64 bits, so reading the digits first and
    // negating afterwards would overflow.
    EXPECT_TRUE(velmora::runner::parseWholeNumber("-9223372036854775808", n));
    EXPECT_EQ(n, INT64_MIN);
    for (const char* bad : {"", "1.0", "12a", "9223372036854775808", "0x10"}) {
        EXPECT_FALSE(velmora::runner::parseWholeNumber(bad, n)) << bad;
    }
    double d = 0;
    EXPECT_TRUE(velmora::runner::parseDecimalNumber("2.5", d));
    EXPECT_EQ(d, 2.5);
    // The C library's own number parsing accepts inf and nan as words, so they need a refusal of
    // their own.
    for (const char* bad : {"", "2.5x", "inf", "nan", "1e999"}) {
        EXPECT_FALSE(velmora::runner::parseDecimalNumber(bad, d)) << bad;
    }
}

// ---- the reward line's report ----------------------------------------------------------------

class RunnerRewardTest : public velmora::test::GameFixture {};

TEST_F(RunnerRewardTest, ARewardLineGrantsOnceForAPendingVideoAndNothingOtherwise) {
    ASSERT_TRUE(bootGame());
    runToTitleEnd();
    step(60);
    DataInfo* hearts = UserSaveData::GetInstance()->GetDataInfo(UserSaveData::HEART_INFO);
    ASSERT_NE(hearts, nullptr);
    const std::string nothing = "RewardTypeCall: no rewarded video pending; nothing granted";
    struct Case {
        const char* name;
        bool request;  // a heart refill video is asked for first
        int reports;
        int hearts;    // after the reports, from 1
    };
    const Case cases[] = {
        {"one report after the request", true, 1, 5},
        {"a second report", true, 2, 5},
        {"no request pending", false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case resets the count, since a grant in the case before leaves it at 5.
        hearts->SetHeartCount(1);
        if (c.request) ADSManager::GetInstance()->ShowAds_Reward(ADS_TYPE_HEART_REFILL);
        // The mark is taken after the request, so only lines logged by this case's reports are
        // counted.
        const std::size_t mark = logMark();
        for (int i = 0; i < c.reports; ++i) {
            // The call returns true even when nothing is granted; the hearts and the log tell the
            // outcomes apart.
            EXPECT_TRUE(velmora::runner::reportRewardedVideo());
            step();
        }
        EXPECT_EQ(hearts->GetHeartCount(), c.hearts);
        // A pending request uses up one report and every other one logs the refusal: two reports
        // after a request give 2 - 1 = 1 line. This shows a second report was turned down even
        // where the heart count alone might not.
        EXPECT_EQ(countLog(nothing, mark), c.reports - (c.request ? 1 : 0));
        // The request must be used up here, because the last case makes none and relies on nothing
        // being left over.
        EXPECT_FALSE(ADSManager::GetInstance()->isRewardPending());
    }
}

}  // namespace
