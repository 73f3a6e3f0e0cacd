// The runner's --fx option: which texts read into which calls, which are refused with which
// reason, and that each call reaches the show operation of its overlay with what it was given
// (a recording overlay stands in for the game's, whose content is not tested here), and the
// game's own overlay is reached through the overlay layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/runner/runner_fx.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "fx/SceneCompleteFx.h"
#include "game_fixture.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui_button.h"
#include "ui/UIManager.h"

namespace {

using velmora::runner::FxCall;
using velmora::runner::parseFxCall;
using velmora::runner::runFxCall;

// Records every show operation called on it, with its arguments.
class RecordingFx : public BaseFx {
public:
    // One entry per show call, in call order: a short tag for the operation plus its arguments. A
    // test compares the whole vector, so a missing, extra or reordered call fails as surely as a
    // wrong argument.
    std::vector<std::string> calls;
    // The last reward list handed in. It stays empty unless a list was passed, which sets "no
    // list" apart from a list of zeros, as that one still has kFxRewardKinds entries.
    std::vector<int> rewards;
    // What the lock show returns as its length. It reaches the printed line as "(1.25 s long)", so
    // the expected texts for overlay 11 prove that the line reports the returned value.
    float lockLength = 1.25f;

    // The reward shows share one signature, so the tag is what tells overlay 1's call from that of
    // 6, 16 or 12 when the lists are equal.
    void RunShowRewardFx(const std::vector<int>& r) override { record("reward", r); }
    void RunShowAutoRewardFx(const std::vector<int>& r) override { record("auto", r); }
    void RunShowPreRegistrationRewardFx(const std::vector<int>& r) override { record("preregistration", r); }
    // The enum goes into the text as its number, so "3:3" is expected as "home 3".
    void RunShowGetHomeFx(eGetHomeFxInfo kind) override { calls.push_back("home " + std::to_string(int(kind))); }
    void RunShowCoinHomeRewardFx(int coins) override { calls.push_back("coins " + std::to_string(coins)); }
    void RunShowAdsBoosterFx() override { calls.push_back("booster"); }
    // std::to_string prints a float with six decimals: a delay of 0.5 is recorded as "lock
    // 0.500000", while the runner's own line rounds it to "0.50 s".
    float RunFxUnlockMagicPassLockBtn(float delay) override {
        calls.push_back("lock " + std::to_string(delay));
        return lockLength;
    }
    void RunShowContinueLabel() override { calls.push_back("continue"); }
    void RunSceneCompleteFx(const std::vector<int>& r) override { record("box", r); }
    // The point goes into the text, but the buttons are kept as pointers, because the test checks
    // that they are the very button it passed in and not merely one like it.
    void RunFxTaskParticle(const platform::Vec2& point, platform::ui::PushButton* from,
                           platform::ui::PushButton* to) override {
        calls.push_back("streak " + std::to_string(point.x) + "," + std::to_string(point.y));
        streakFrom = from;
        streakTo = to;
    }
    void RunMagicPassTicketUnlockFx() override { calls.push_back("ticket lock"); }
    // Runs once per icon. The texts pile up in `calls`, while the node and the point keep only the
    // last icon's values, so checks on those two speak for the last kind in the text.
    void RunMagicPassRewardFx(platform::Node* node, int count, const platform::Vec2& point,
                              DataInfo::eRewardItemKind kind) override {
        calls.push_back("icon " + std::to_string(int(kind)) + " count " + std::to_string(count));
        iconNode = node;
        iconPoint = point;
    }
    // Any other show is a wrong call.
    void RunShowSaveCoinFx() override { calls.push_back("wrong"); }
    // No expected text is "wrong", so reaching one of these shows fails the comparison of `calls`.
    void RunShowPayPiggyBankFx(int) override { calls.push_back("wrong"); }
    void RunFxUnlockTaskBtn(platform::ui::PushButton*, platform::ui::PushButton*, platform::ui::PushButton*,
                            const int&) override {
        calls.push_back("wrong");
    }

    // Plain pointers without ownership, used for identity checks while the test still holds the
    // objects.
    platform::Node* iconNode = nullptr;
    platform::Vec2 iconPoint;
    // Both stay null unless the streak show runs, and the table test relies on that for the
    // overlays other than 13.
    platform::ui::PushButton* streakFrom = nullptr;
    platform::ui::PushButton* streakTo = nullptr;

private:
    // Appends the tag but replaces the list: after two reward shows there would be two tags and
    // only the second list.
    void record(const char* what, const std::vector<int>& r) {
        calls.push_back(what);
        rewards = r;
    }
};

// Builds the list in the form the overlays receive it: one slot per kind, the kind being the index
// and the value its count. {{0, 150}, {3, 2}} gives 150 at index 0, 2 at index 3 and zeros
// elsewhere. With no pairs it is still full length, so rewardList({}) is not equal to an empty
// vector. A kind must be below kFxRewardKinds, as the index is not checked.
std::vector<int> rewardList(std::initializer_list<std::pair<int, int>> pairs) {
    std::vector<int> list(velmora::runner::kFxRewardKinds, 0);
    for (const auto& p : pairs) list[static_cast<std::size_t>(p.first)] = p.second;
    return list;
}

// Reads a text that the test expects to be valid. It uses EXPECT because ASSERT can't be used in a
// function that returns a value; after a failure the test therefore goes on with whatever `call`
// holds, and the message gives the text and the parser's reason.
FxCall parsed(const std::string& text) {
    FxCall call;
    std::string error;
    EXPECT_TRUE(parseFxCall(text, call, error)) << text << ": " << error;
    return call;
}

// Takes each text through both steps, parse and run, and checks three results: the line returned,
// the single show called and the arguments it got.
TEST(RunnerFxTest, EachOverlayIsCalledWithWhatTheTextGives) {
    struct Case {
        const char* text;
        const char* call;
        std::vector<int> rewards;  // empty: no reward list passed
        const char* line;
    };
    // The reward lines follow the kind's number and not the order typed, since the pairs end up in
    // a list indexed by kind: "1:10=1,0=150,3=2" prints 0=150, 3=2, 10=1. Kinds with count 0 are
    // left out of the line, and if none remains it says "no reward". The largest values accepted,
    // such as count 1000000 and the point (1560, 720), are here too; the values just past them are
    // in the tables of refused texts.
    const std::vector<Case> cases = {
        {"1:0=150,3=2", "reward", rewardList({{0, 150}, {3, 2}}), "fx: overlay 1 shows 0=150, 3=2"},
        {"1:10=1,0=150,3=2", "reward", rewardList({{0, 150}, {3, 2}, {10, 1}}), "fx: overlay 1 shows 0=150, 3=2, 10=1"},
        {"6:10=3", "auto", rewardList({{10, 3}}), "fx: overlay 6 shows 10=3"},
        {"6:1=120,0=40000", "auto", rewardList({{0, 40000}, {1, 120}}), "fx: overlay 6 shows 0=40000, 1=120"},
        {"16:0=8000", "preregistration", rewardList({{0, 8000}}), "fx: overlay 16 shows 0=8000"},
        // A zero list is passed all the same (the overlay shows its dark back and label).
        {"1:0=0", "reward", rewardList({}), "fx: overlay 1 shows no reward (every count 0)"},
        {"1:0=1,1=1,2=1,3=1,4=1,5=1,6=1,7=1,8=1,9=1,10=1000000", "reward",
         rewardList({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1000000}}),
         "fx: overlay 1 shows 0=1, 1=1, 2=1, 3=1, 4=1, 5=1, 6=1, 7=1, 8=1, 9=1, 10=1000000"},
        {"3:0", "home 0", {}, "fx: overlay 3 shows 0 (the star)"},
        {"3:3", "home 3", {}, "fx: overlay 3 shows 3 (pass points)"},
        {"14:150", "coins 150", {}, "fx: overlay 14 shows 150 coins"},
        {"14:0", "coins 0", {}, "fx: overlay 14 shows 0 coins"},
        {"10", "booster", {}, "fx: overlay 10 shows its booster draw"},
        {"9", "ticket lock", {}, "fx: overlay 9 shows the gold ticket's lock opening"},
        {"2", "continue", {}, "fx: overlay 2 shows its \"Tap to continue\" label"},
        {"15", "continue", {}, "fx: overlay 15 shows its \"Tap to continue\" label"},
        {"11:0.5", "lock 0.500000", {}, "fx: overlay 11 shows its lock opening after 0.50 s (1.25 s long)"},
        {"11:0", "lock 0.000000", {}, "fx: overlay 11 shows its lock opening after 0.00 s (1.25 s long)"},
        {"12:0=500,3=1", "box", rewardList({{0, 500}, {3, 1}}), "fx: overlay 12 shows the room-complete box with 0=500, 3=1"},
        {"12:4=0", "box", rewardList({}), "fx: overlay 12 shows the room-complete box with no reward (every count 0)"},
        {"13:300,200", "streak 300.000000,200.000000", {}, "fx: overlay 13 flies a streak from (300, 200) to the task button"},
        {"13:1560,720", "streak 1560.000000,720.000000", {},
         "fx: overlay 13 flies a streak from (1560, 720) to the task button"},
        {"13:0,5", "streak 0.000000,5.000000", {}, "fx: overlay 13 flies a streak from (0, 5) to the task button"},
        // The origin is handed on; the overlay flies nothing from it, which the line says.
        {"13:0,0", "streak 0.000000,0.000000", {}, "fx: overlay 13 is given the start (0, 0), from which it flies no streak"},
    };
    // The task button the streak flies to.
    platform::Ref<platform::ui::PushButton> button(platform::ui::PushButton::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FxCall call = parsed(c.text);
        // A new recorder for each case, so that calls, list and buttons start out empty and
        // nothing carries over from the case before.
        platform::Ref<RecordingFx> fx(new RecordingFx());
        fx->release();  // the reference holds it
        ASSERT_TRUE(fx->init());
        // The run has to come first: the checks below read what this call left in the recorder.
        EXPECT_EQ(runFxCall(call, fx.get(), button.get()), c.line);
        // Compared with a vector of exactly one entry, so the right show called twice fails as
        // well.
        EXPECT_EQ(fx->calls, std::vector<std::string>{c.call});
        EXPECT_EQ(fx->rewards, c.rewards);
        const bool streak = call.overlay == 13;
        // The task button is both of the streak's buttons, and no other show is given it.
        EXPECT_EQ(fx->streakFrom, streak ? button.get() : nullptr);
        EXPECT_EQ(fx->streakTo, streak ? button.get() : nullptr);
    }
}

// The text itself is valid and the overlay is there; only the button is null. The call must stop
// before RunFxTaskParticle and say so in its line, instead of handing a null button on.
TEST(RunnerFxTest, AStreakWithoutATaskButtonIsNotCalled) {
    platform::Ref<RecordingFx> fx(new RecordingFx());
    fx->release();  // the reference holds it
    ASSERT_TRUE(fx->init());
    EXPECT_EQ(runFxCall(parsed("13:300,200"), fx.get(), nullptr),
              "fx: overlay 13: there is no task button to fly to; nothing shown");
    EXPECT_TRUE(fx->calls.empty());
}

// The number is judged before its arguments, in three stages: a text with no plain number in front
// ("", "-1", "+1:0=1") gets the general usage, a number without an overlay (7, 17) is named as
// such, and 4 exists but can't be called. Only then does the overlay's own usage apply.
TEST(RunnerFxTest, BadTextsAreRefusedWithTheirReason) {
    // One reason serves every mistake in the point: a missing or extra part, a sign, a fraction, a
    // space or a value out of range. The limits are inclusive, so 1560 and 720 are accepted while
    // 1561 and 721 are refused.
    const char* kStreakUsage =
        "overlay 13 takes X,Y, the streak's start in overlay coordinates, X from 0 to 1560 and Y from 0 to 720 "
        "(e.g. 13:300,200)";
    // Nine kinds are refused even though each is in range. A repeated kind is no error here,
    // unlike in the reward pairs: "8:3,3" raises two icons.
    const char* kIconUsage = "overlay 8 takes KINDS, 1 to 8 reward kinds from 0 to 10 joined by commas (e.g. 8:0,3)";
    struct Case {
        const char* text;
        const char* error;
    };
    // The 20-digit numbers are too large for a 64-bit integer. They must be refused like other bad
    // values, and as an overlay number the text is quoted back digit for digit.
    const std::vector<Case> cases = {
        {"", "takes N[:ARGS], N the number of an overlay (1, 2, 3, 6, 8, 9, 10, 11, 12, 13, 14, 15 or 16)"},
        {"-1", "takes N[:ARGS], N the number of an overlay (1, 2, 3, 6, 8, 9, 10, 11, 12, 13, 14, 15 or 16)"},
        {"+1:0=1", "takes N[:ARGS], N the number of an overlay (1, 2, 3, 6, 8, 9, 10, 11, 12, 13, 14, 15 or 16)"},
        {"7", "there is no overlay 7 (--fx takes 1, 2, 3, 6, 8, 9, 10, 11, 12, 13, 14, 15 or 16)"},
        {"17", "there is no overlay 17 (--fx takes 1, 2, 3, 6, 8, 9, 10, 11, 12, 13, 14, 15 or 16)"},
        {"99999999999999999999", "there is no overlay 99999999999999999999 (--fx takes 1, 2, 3, 6, 8, 9, 10, 11, 12, 13, 14, 15 or 16)"},
        {"4", "overlay 4 is not one that --fx calls (1, 2, 3, 6, 8, 9, 10, 11, 12, 13, 14, 15 or 16)"},
        {"2:1", "overlay 2 takes no ARGS (--fx 2)"},
        {"15:", "overlay 15 takes no ARGS (--fx 15)"},
        {"3", "overlay 3 takes K, what flies home: 0 the star, 1 or 2 the propeller's items, 3 pass points (e.g. 3:0)"},
        {"3:4", "overlay 3 takes K, what flies home: 0 the star, 1 or 2 the propeller's items, 3 pass points (e.g. 3:0)"},
        {"14:-5", "overlay 14 takes AMOUNT, the coins from 0 to 10000 (e.g. 14:150)"},
        {"14:10001", "overlay 14 takes AMOUNT, the coins from 0 to 10000 (e.g. 14:150)"},
        {"14:1.5", "overlay 14 takes AMOUNT, the coins from 0 to 10000 (e.g. 14:150)"},
        {"10:1", "overlay 10 takes no ARGS (--fx 10)"},
        {"9:1", "overlay 9 takes no ARGS (--fx 9)"},
        {"9:", "overlay 9 takes no ARGS (--fx 9)"},
        {"8", kIconUsage},
        {"8:", kIconUsage},
        {"8:11", kIconUsage},
        {"8:-1", kIconUsage},
        {"8:0,", kIconUsage},
        {"8:,3", kIconUsage},
        {"8:0;3", kIconUsage},
        {"8:0=1", kIconUsage},
        {"8: 3", kIconUsage},
        {"8:0,1,2,3,4,5,6,7,8", kIconUsage},
        {"8:99999999999999999999", kIconUsage},
        {"10:", "overlay 10 takes no ARGS (--fx 10)"},
        {"11", "overlay 11 takes DELAY, seconds from 0 to 3600 (e.g. 11:0.5)"},
        {"11:-0.1", "overlay 11 takes DELAY, seconds from 0 to 3600 (e.g. 11:0.5)"},
        {"11:1e300", "overlay 11 takes DELAY, seconds from 0 to 3600 (e.g. 11:0.5)"},
        {"11:nan", "overlay 11 takes DELAY, seconds from 0 to 3600 (e.g. 11:0.5)"},
        {"13", kStreakUsage},
        {"13:", kStreakUsage},
        {"13:300", kStreakUsage},
        {"13:300;200", kStreakUsage},
        {"13:,200", kStreakUsage},
        {"13:300,", kStreakUsage},
        {"13:1561,200", kStreakUsage},
        {"13:300,721", kStreakUsage},
        {"13:-1,200", kStreakUsage},
        {"13:300,-1", kStreakUsage},
        {"13:300.5,200", kStreakUsage},
        {"13:300,200,1", kStreakUsage},
        {"13: 300,200", kStreakUsage},
        {"13:99999999999999999999,0", kStreakUsage},
        {"12", "overlay 12 takes kind=count pairs joined by commas, each kind from 0 to 10 once, each count from 0 to "
               "1000000, e.g. 12:0=150,3=2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FxCall call;
        // Overlay 42 is not one the parser accepts, so finding it again after the refusal shows
        // that the parser wrote nothing to the caller's call.
        call.overlay = 42;
        std::string error;
        EXPECT_FALSE(parseFxCall(c.text, call, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(call.overlay, 42);  // untouched
    }
}

// With no pairs at all the reason is the bare usage. Otherwise the piece at fault is quoted first
// and the usage follows in brackets, so the expected texts also fix where the parser splits.
TEST(RunnerFxTest, BadRewardPairsNameWhatIsWrong) {
    const std::string usage =
        "overlay 1 takes kind=count pairs joined by commas, each kind from 0 to 10 once, each count from 0 to 1000000, "
        "e.g. 1:0=150,3=2";
    struct Case {
        const char* text;
        std::string error;
    };
    // Pairs are split at commas, then at the first "=": "1:3=2=1" leaves "2=1" as the count, and
    // the comma at the end of "1:0=1," leaves an empty pair. Spaces are not trimmed, so " 0" is no
    // kind.
    const std::vector<Case> cases = {
        {"1", usage},
        {"1:", usage},
        {"1:0", "\"0\" is not a kind=count pair (" + usage + ")"},
        {"1:0=1,", "\"\" is not a kind=count pair (" + usage + ")"},
        {"1:11=1", "\"11\" is not a reward kind from 0 to 10 (" + usage + ")"},
        {"1:-1=1", "\"-1\" is not a reward kind from 0 to 10 (" + usage + ")"},
        {"1: 0=1", "\" 0\" is not a reward kind from 0 to 10 (" + usage + ")"},
        {"1:0=1,0=2", "kind 0 is given twice (" + usage + ")"},
        {"1:0=-1", "\"-1\" is not a count from 0 to 1000000 for kind 0 (" + usage + ")"},
        {"1:3=1000001", "\"1000001\" is not a count from 0 to 1000000 for kind 3 (" + usage + ")"},
        {"1:3=", "\"\" is not a count from 0 to 1000000 for kind 3 (" + usage + ")"},
        {"1:3=2=1", "\"2=1\" is not a count from 0 to 1000000 for kind 3 (" + usage + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FxCall call;
        std::string error;
        EXPECT_FALSE(parseFxCall(c.text, call, error));
        EXPECT_EQ(error, c.error);
    }
    // The same reasons name overlays 6, 12 and 16.
    for (const char* text : {"16:0=1,0=1", "12:0=1,0=1", "6:0=1,0=1"}) {
        SCOPED_TRACE(text);
        FxCall call;
        std::string error;
        EXPECT_FALSE(parseFxCall(text, call, error));
        // The digits before the colon, "16" from "16:0=1,0=1", are the number the reason must
        // carry.
        const std::string overlay = std::string(text).substr(0, std::string(text).find(':'));
        // rfind with position 0 can match only at the start, which makes this a prefix test; the
        // rest of the usage is not compared.
        EXPECT_EQ(error.rfind("kind 0 is given twice (overlay " + overlay + " takes kind=count pairs", 0), 0u) << error;
    }
    // One text for each of four mistakes: no "=", a kind above 10, a count above 1000000 and an
    // empty last pair. Only the usage part is checked, to see that it names overlay 12.
    for (const char* text : {"12:0=500,3", "12:11=1", "12:0=1000001", "12:0=500,"}) {
        SCOPED_TRACE(text);
        FxCall call;
        std::string error;
        EXPECT_FALSE(parseFxCall(text, call, error));
        EXPECT_NE(error.find("(overlay 12 takes kind=count pairs"), std::string::npos) << error;
    }
}

TEST(RunnerFxTest, NoOverlayMeansNothingIsCalled) {
    // The call is a valid one, so the null overlay alone decides the outcome: a line is returned
    // and nothing is dereferenced.
    EXPECT_EQ(runFxCall(parsed("1:0=5"), nullptr), "fx: overlay 1 is not there; nothing shown");
}

// An empty fixture under a name of its own, because GoogleTest does not let TEST and TEST_F share
// a suite name and RunnerFxTest above uses TEST.
class RunnerFxGameTest : public velmora::test::GameFixture {};

// Overlay 8 raises one icon per kind, in the order given, each from the visible centre in the
// overlay's own space (the visible screen is the booted game's).
TEST_F(RunnerFxGameTest, PassIconsRiseOnePerKindFromTheCentre) {
    ASSERT_TRUE(bootGame());
    struct Case {
        const char* text;
        std::vector<std::string> calls;
        const char* line;
    };
    // Order and repeats are kept as typed, one call of count 1 for each kind, whereas reward pairs
    // are sorted into a list by kind. The line says "icon (kind" for one and "icons (kinds" for
    // more.
    const std::vector<Case> cases = {
        {"8:0,3", {"icon 0 count 1", "icon 3 count 1"},
         "fx: overlay 8 raises 2 icons (kinds 0, 3) from the centre of the screen"},
        {"8:10", {"icon 10 count 1"}, "fx: overlay 8 raises 1 icon (kind 10) from the centre of the screen"},
        {"8:3,3", {"icon 3 count 1", "icon 3 count 1"},
         "fx: overlay 8 raises 2 icons (kinds 3, 3) from the centre of the screen"},
        {"8:9,8,7,6,5,4,1,0",
         {"icon 9 count 1", "icon 8 count 1", "icon 7 count 1", "icon 6 count 1", "icon 5 count 1", "icon 4 count 1",
          "icon 1 count 1", "icon 0 count 1"},
         "fx: overlay 8 raises 8 icons (kinds 9, 8, 7, 6, 5, 4, 1, 0) from the centre of the screen"},
    };
    const platform::Runtime& rt = platform::Runtime::instance();
    // The origin is added because the visible area need not begin at (0, 0).
    const platform::Vec2 centre(rt.visibleOrigin().x + rt.visibleSize().width / 2.f,
                                rt.visibleOrigin().y + rt.visibleSize().height / 2.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::Ref<RecordingFx> fx(new RecordingFx());
        fx->release();  // the reference holds it
        ASSERT_TRUE(fx->init());
        // Moves the overlay so that its own space differs from the world's. At (0, 0) a world
        // point passed on unconverted would go unnoticed; here it would miss the centre.
        fx->setPosition(platform::Vec2(100.f, 50.f));
        EXPECT_EQ(runFxCall(parsed(c.text), fx.get()), c.line);
        EXPECT_EQ(fx->calls, c.calls);
        // The icons are to be raised on the overlay itself, so it receives its own address as the
        // node.
        EXPECT_EQ(fx->iconNode, fx.get());
        // Converts the recorded point back to world space, where it can be compared with the
        // screen's centre.
        const platform::Vec2 world = fx->toWorld(fx->iconPoint);
        EXPECT_FLOAT_EQ(world.x, centre.x);
        EXPECT_FLOAT_EQ(world.y, centre.y);
    }
}

// In the game the call reaches the overlay the layer holds under that number, and no other.
TEST_F(RunnerFxGameTest, TheGamesOverlayIsReachedByNumber) {
    ASSERT_TRUE(bootGame());
    runToTitleEnd();
    // Taken after the title, so log lines from the start of the game don't count in the checks
    // below.
    const std::size_t mark = logMark();
    EXPECT_EQ(velmora::runner::runFxCallInGame(parsed("6:10=3")), "fx: overlay 6 shows 10=3");
    // Overlays 1 and 16 take the same kind of list as 6, so a mix-up of numbers would show in
    // their log lines. The space after the number matters: without it "overlay 1" would also match
    // overlay 16.
    EXPECT_TRUE(logStartingWith("[FxManager] overlay 1 ", mark).empty());
    EXPECT_TRUE(logStartingWith("[FxManager] overlay 16 ", mark).empty());
}

// The pass's icons and the gold ticket's lock reach the game's overlays 8 and 9: two icons just
// above the centre of the screen, and the lock with its label, gone after 1.45 s.
TEST_F(RunnerFxGameTest, ThePassIconsAndTheTicketLockRunInTheGame) {
    ASSERT_TRUE(bootGame());
    runToTitleEnd();
    FxManager* layer = FxManager::GetInstance();
    BaseFx* icons = layer->GetFx(FxManager::FX_MAGIC_PASS_REWARD);
    BaseFx* lock = layer->GetFx(FxManager::FX_MAGIC_PASS_GOLD_TICKET_UNLOCK);
    // ASSERT and not EXPECT, since both pointers are dereferenced further down.
    ASSERT_NE(icons, nullptr);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(velmora::runner::runFxCallInGame(parsed("8:0,3")),
              "fx: overlay 8 raises 2 icons (kinds 0, 3) from the centre of the screen");
    // Checked before any frame is stepped, so the icons are still where they were raised.
    ASSERT_EQ(icons->children().size(), 2u);
    for (platform::Node* icon : icons->children()) {
        // A node's position is relative to its parent, so it is the parent that converts it to
        // world space.
        const platform::Vec2 world = icon->parent()->toWorld(icon->position());
        // With a screen of 1560 by 720 the centre is (780, 360), so the icons start 20 above it,
        // both at the same place.
        EXPECT_FLOAT_EQ(world.x, 780.f);
        EXPECT_FLOAT_EQ(world.y, 380.f);
    }
    EXPECT_EQ(velmora::runner::runFxCallInGame(parsed("9")), "fx: overlay 9 shows the gold ticket's lock opening");
    EXPECT_EQ(lock->children().size(), 2u);  // the lock and its label
    // 90 frames at 60 per second are 1.5 s, just past the 1.45 s after which the lock and its
    // label are gone.
    step(90);
    EXPECT_TRUE(icons->children().empty());
    EXPECT_TRUE(lock->children().empty());
    EXPECT_EQ(soundPlays("sound/Item_Get.ogg").size(), 2u);
}

// At home the streak starts where it is told and lands on the HUD's task button, and the box is
// shown with the counts given.
TEST_F(RunnerFxGameTest, TheStreakAndTheBoxRunAtHome) {
    velmora::test::GameBootOptions options;
    // The first-opened key makes this a later launch, which ends at home. A first launch would
    // start level 1 on the game board instead.
    options.store = {velmora::test::StoreEntry::Bool("NotFirstLogin", true),
                     velmora::test::StoreEntry::Bool(GameManager::kKeyFirstOpened, true),
                     velmora::test::StoreEntry::String("OptionInfo", "0#1#1#1#")};
    ASSERT_TRUE(bootGame(options));
    runToTitleEnd();
    // Without this button overlay 13 would only report that there is nothing to fly to, so the
    // test stops here rather than fail later for an unclear reason.
    ASSERT_NE(UIManager::GetInstance()->FindUIBtn(UI_TYPE_TASK_BTN), nullptr);
    // The cast is needed for getSkeletonSpine and also gives null if the layer holds another type
    // under this number.
    auto* box = dynamic_cast<SceneCompleteFx*>(FxManager::GetInstance()->GetFx(FxManager::FX_SCENE_COMPLETE));
    ASSERT_NE(box, nullptr);
    const std::size_t mark = logMark();
    EXPECT_EQ(velmora::runner::runFxCallInGame(parsed("13:300,200")),
              "fx: overlay 13 flies a streak from (300, 200) to the task button");
    // The start must arrive unchanged: 300,200 typed is 300, 200 in the log.
    EXPECT_EQ(logStartingWith("vecStartWorldPosition: ", mark),
              std::vector<std::string>{"vecStartWorldPosition: 300.000000 200.000000"});
    // Only the number of end points is checked, one for one streak; where the button lies is not
    // fixed here.
    EXPECT_EQ(logStartingWith("vecEndWorldPosition: ", mark).size(), 1u);
    // Null before the box is called and set right after, so the skeleton comes from the call for
    // overlay 12 and not from the start of the game or the streak.
    EXPECT_EQ(box->getSkeletonSpine(), nullptr);
    EXPECT_EQ(velmora::runner::runFxCallInGame(parsed("12:0=500,3=1")),
              "fx: overlay 12 shows the room-complete box with 0=500, 3=1");
    EXPECT_NE(box->getSkeletonSpine(), nullptr);
    // 120 frames are 2 s, which leaves 0.4 s to spare after the landing.
    step(120);  // the streak's 1.6 s
    EXPECT_EQ(soundPlays("sound/Star_Get.ogg").size(), 1u);
}

}  // namespace
