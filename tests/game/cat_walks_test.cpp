// The home cat's walks, teleports, build states and forced teleports, run on the real home cat of
// a later launch in room 3 (or 2) with small cat tables of the test's own: room 3's floor, one
// raised point that task 1 opens and one that does not allow interaction.
//
// The cat is paused first, so a chain's last draw changes nothing and what a chain leaves behind
// (position, point index, cooldowns) can be read after it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "cat_balloons.h"
#include "game_fixture.h"
#include "home/BackGround.h"
#include "home/CatBalloon.h"
#include "home/Cat.h"
#include "home/CatState.h"
#include "hud/HudTypes.h"
#include "platform/action.h"
#include "platform/assets.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

using velmora::test::GameBootOptions;
using velmora::test::GameFixture;
using velmora::test::StoreEntry;

// step() counts frames, so durations in seconds are multiplied by this: step(3 * kFps) passes
// three seconds.
constexpr int kFps = 60;
// Seconds for which landing from one kind of teleport blocks the opposite kind. The tests ask for
// more than kCooldown - 1, since part of the time may have run off between the landing and the
// check.
constexpr float kCooldown = 30.f;
// The lowest y of kWideFloor, and the height at which both the ordinary and the forced teleport
// down must land. Changing the floor polygon means changing this too.
constexpr float kFloorY = 20.f;
// Tries one target search may make. It must agree with the number inside kNoTargetLog, and the
// engine check in SearchIsCappedAndKeepsThePosition rests on it.
constexpr int kTargetDraws = 64;
const char* const kNoTargetLog = "[Cat] no walk target within 64 draws";

// Room 3's points: the floor, point 1 opened by task 1 (Unlock 2), point 2 opened by task 2
// (Unlock 3) but without interaction; room 2 the same floor and point 1.
const char* const kRoomPoints =
    "Index,Unlock,Percent,EnableInteract,IsSpecial,Point,EnableState,Position\n"
    "0,0,100,0,0,780#100,0#1#2#3#4#5#6#7#10,780#160\n"
    "1,2,50,1,0,500#420,0#4#5#8#10,500#480\n"
    "2,3,50,0,0,1000#420,0#4,1000#480\n";

// Gives all seven rooms the same polygon. Index counts from 0 and TaskLevel from 1, so room 3
// becomes the row "2,3,<polygon>".
std::string mainRule(const std::string& polygon) {
    std::string text = "Index,TaskLevel,Polygon\n";
    for (int room = 1; room <= 7; ++room) text += std::to_string(room - 1) + "," + std::to_string(room) + "," + polygon + "\n";
    return text;
}

// The table files end their rows as the shipped ones do.
std::string crlf(const std::string& text) {
    // Puts a carriage return before each newline. The input must have bare newlines, since text
    // that already ends its rows with both characters would get a second carriage return.
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// A rectangle from x 0 to 1560 and y 20 to 300, with its corners in order around the edge. It is
// wide enough that the buttons, not the polygon, can limit a walk sideways.
const char* const kWideFloor = "(0#20)(1560#20)(1560#300)(0#300)";

// An aggregate filled by position, as in Boot{3, "1#"}, so the order of the fields is part of how
// the tests use it. Fields left out keep a plain room 3 with nothing built.
struct Boot {
    int room = 3;
    std::string builtTasks = "";  // the room's "SceneLevelOfTask" group content
    std::string mainRuleText = mainRule(kWideFloor);
    std::string actionRuleText = "";  // "": the shipped rules
};

// Every test calls bootRoom before anything else, because the static helpers reach the cat and the
// tables through the game's singletons and hold nothing of their own.
class CatWalksTest : public GameFixture {
protected:
    // Starts a game in the wanted room and leaves its cat paused, with no actions and unmirrored.
    // The ASSERT macros return from the function they stand in, so this helper has to return void.
    void bootRoom(const Boot& b) {
        // Tests that loop over cases boot once per case, and the earlier game has to be taken down
        // before the next one starts. The first call has nothing to take down.
        if (m_booted) harness().teardown();
        m_booted = true;
        GameBootOptions options;
        std::string groups;
        // One group per room in room order, with only the wanted room's filled: room 3 with "1#"
        // gives "()()(1#)()()()()". The empty groups are needed to keep the wanted one in third
        // place.
        for (int room = 1; room <= 7; ++room) groups += room == b.room ? "(" + b.builtTasks + ")" : "()";
        options.store = {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::String("OptionInfo", "0#1#1#1#"), StoreEntry::Int("CurrentTaskLevel", b.room),
                         StoreEntry::String("CatOpenInfo", "(2#1)(3#1)(4#0)(5#0)(6#0)(7#0)"),
                         StoreEntry::String("SceneLevelOfTask", groups)};
        options.assetOverrides["data/Cat/Cat_Move_Main_Rule.csv"] = crlf(b.mainRuleText);
        if (!b.actionRuleText.empty()) options.assetOverrides["data/Cat/Cat_Action_Rule.csv"] = crlf(b.actionRuleText);
        for (int room = 1; room <= 7; ++room) {
            // Every room gets the same points, so point 1 can be read at the same index whether a
            // test boots room 2 or room 3.
            options.assetOverrides["data/Cat/Cat_Move_Sub_Point_Room" + std::to_string(room) + ".csv"] = crlf(kRoomPoints);
        }
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(30);
        // Popups that opened after the title are closed, and the three seconds after that let the
        // home scene settle before the cat is touched.
        UIManager::GetInstance()->CloseAllPopup();
        step(kFps * 3);
        ASSERT_NE(cat(), nullptr);
        ASSERT_NE(cat()->GetSpine(), nullptr);
        // The pause comes before stopActions so that no closing draw can start a new chain between
        // the two. With the chain gone, runningActionCount() counts only what a test starts
        // itself. The scale is reset because an earlier walk to the right would leave the cat
        // mirrored.
        cat()->SetActionAnimation(true);
        cat()->stopActions();
        cat()->setScale(1.f);
    }

    static Cat* cat() { return GameManager::GetInstance()->getBackGround()->getCat(); }
    // Rows are indexed as in kRoomPoints, so at(1) is the raised point, whose Point is (500, 420).
    static std::vector<DataInfo::tCatPointTable> points(int room) {
        return UserSaveData::PeekDataInfo(UserSaveData::CAT_INFO)->GetCatPoint(room);
    }
    static std::vector<platform::Vec2> polygon(int room) {
        return UserSaveData::PeekDataInfo(UserSaveData::CAT_INFO)->GetCatMovePolygon(room);
    }
    // The cat's emotion balloons now, and the picture of the last one made.
    static int balloons() { return velmora::test::catBalloonCount(cat()); }
    static std::string lastBalloonPicture() { return velmora::test::lastCatBalloonPicture(cat()); }
    static std::string animation() {
        // Track 0 carries the cat's body animation. An empty name means that nothing plays there.
        platform::TrackState* track = cat()->GetSpine()->current(0);
        return track ? track->name() : "";
    }
    // The band the walks keep to: strictly between the area and the start button, 10 clear.
    static float bandLeft() {
        UIBaseBtn* area = UIManager::GetInstance()->FindUIBtn(UI_TYPE_AREA_BTN);
        // Half the width is added to the button's position to reach its right edge: x 100 and
        // width 80 give 100 + 40 + 10 = 150. Without the button the bound is so far out that it
        // limits nothing.
        return area ? area->position().x + area->contentSize().width * 0.5f + 10.f : -1e9f;
    }
    static float bandRight() {
        UIBaseBtn* start = UIManager::GetInstance()->FindUIBtn(UI_TYPE_START_BTN);
        return start ? start->position().x - start->contentSize().width * 0.5f - 10.f : 1e9f;
    }
    int noTargetLogs(std::size_t mark) const {
        int n = 0;
        // rfind with start 0 can match only at the beginning of the line, so this is a prefix test
        // and the logged line may carry more text after kNoTargetLog.
        for (const std::string& line : logSince(mark)) n += line.rfind(kNoTargetLog, 0) == 0 ? 1 : 0;
        return n;
    }
    bool m_booted = false;
    // Steps until the cat's chain ends (at most `seconds`).
    void runChain(float seconds) {
        // Returns at once when nothing runs, and returns quietly when the time is up. Callers
        // therefore check runningActionCount() afterwards to tell an ended chain from a slow one.
        for (int f = 0; f < static_cast<int>(seconds * kFps) && cat()->runningActionCount() > 0; ++f) step();
    }
};

template <class T>
platform::Ref<T> makeState() {
    // The Ref holds the state while the test uses it, so a state can be run or asked for several
    // targets without being freed in between.
    return platform::Ref<T>(T::createState());
}

TEST_F(CatWalksTest, InsideTestCountsCrossings) {
    bootRoom(Boot{});
    platform::Ref<CatStateMove> walk = makeState<CatStateMove>();
    ASSERT_NE(walk.get(), nullptr);
    // Corners are listed in order around the shape, and the last one joins the first. A point is
    // inside when a ray from it crosses the edges an odd number of times.
    const std::vector<platform::Vec2> band = {{0, 20}, {1560, 20}, {1560, 300}, {0, 300}};
    // An L-shaped room: the notch (150, 150) lies outside.
    const std::vector<platform::Vec2> ell = {{0, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 200}, {0, 200}};
    struct Case {
        const std::vector<platform::Vec2>* polygon;
        platform::Vec2 point;
        bool inside;
    };
    // A polygon without corners has no edges to cross, so it contains no point, not even the
    // origin.
    const std::vector<platform::Vec2> none;
    const Case cases[] = {
        {&band, {780, 100}, true},  {&band, {780, 310}, false}, {&band, {-1, 100}, false},
        {&band, {1561, 100}, false}, {&ell, {50, 150}, true},   {&ell, {150, 50}, true},
        {&ell, {150, 150}, false},  {&none, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        EXPECT_EQ(walk->checkInsidePolygon(c.point, *c.polygon), c.inside);
    }
}

// These numbers are also the keys of the State and Dst columns in the action rules, so a changed
// number would silently pick another state's rules.
TEST_F(CatWalksTest, FactoriesSetTheirNumbers) {
    bootRoom(Boot{});
    EXPECT_EQ(makeState<CatStateMove>()->getState(), 1);
    EXPECT_EQ(makeState<CatStateSlowMove>()->getState(), 2);
    EXPECT_EQ(makeState<CatStateFastMove>()->getState(), 3);
    EXPECT_EQ(makeState<CatStateTeleportUp>()->getState(), 7);
    EXPECT_EQ(makeState<CatStateTeleportDown>()->getState(), 8);
    EXPECT_EQ(makeState<CatStateTeleportAllBuildAction>()->getState(), 9);
    EXPECT_EQ(makeState<CatStateTeleportBuildAction>()->getState(), 11);
}

TEST_F(CatWalksTest, TargetsLieInsideTheBandAndFacingFollows) {
    bootRoom(Boot{});
    const std::vector<platform::Vec2> area = polygon(3);
    ASSERT_FALSE(area.empty());
    const platform::Ref<CatStateWalk> walks[] = {platform::Ref<CatStateWalk>(CatStateMove::createState()),
                                                 platform::Ref<CatStateWalk>(CatStateSlowMove::createState()),
                                                 platform::Ref<CatStateWalk>(CatStateFastMove::createState())};
    // Matched to walks by index: the move and the slow move may go as little as 10, the fast move
    // at least 100. All three share the upper limit of 300.
    const float minDistance[] = {10.f, 10.f, 100.f};
    // Starting midway between the buttons leaves room on both sides, which the left and right
    // check at the end depends on.
    const platform::Vec2 from((bandLeft() + bandRight()) * 0.5f, 100.f);
    for (int w = 0; w < 3; ++w) {
        SCOPED_TRACE("state " + std::to_string(walks[w]->getState()));
        bool left = false, right = false;
        for (int i = 0; i < 200; ++i) {
            // The start is set again for every draw so that each distance is measured from the
            // same point.
            cat()->setPosition(from);
            const platform::Vec2 t = walks[w]->calcuRandomPosiiton(cat());
            ASSERT_GT(t.x, bandLeft());
            ASSERT_LT(t.x, bandRight());
            ASSERT_TRUE(walks[w]->checkInsidePolygon(t, area));
            // The small margin allows for float rounding when a target lies right at the shortest
            // or longest radius.
            ASSERT_GE(t.distance(from), minDistance[w] - 1e-3f);
            ASSERT_LE(t.distance(from), 300.f + 1e-3f);
            ASSERT_EQ(cat()->scaleX(), from.x <= t.x ? -1.f : 1.f);
            (from.x <= t.x ? right : left) = true;
        }
        // Both directions must have come up, or the facing check above would have tried only one
        // of its two outcomes.
        EXPECT_TRUE(left && right);
    }
}

TEST_F(CatWalksTest, SearchIsCappedAndKeepsThePosition) {
    // A walk area out of reach of every radius: the search spends its draws and gives up.
    bootRoom(Boot{3, "", mainRule("(0#700)(20#700)(20#710)")});
    platform::Ref<CatStateWalk> walk(CatStateMove::createState());
    const platform::Vec2 from(780.f, 100.f);
    cat()->setPosition(from);
    cat()->setScaleX(1.f);
    // A copy of the engine is moved on by 3 * 64 = 192 values and later compared with the real
    // one. Equal engines show that the search took exactly that many, which the returned position
    // alone could not. The nearest polygon corner or edge has y 700 and the cat stands at y 100,
    // so even a radius of 300 falls short.
    std::mt19937 expected = platform::random::engine();
    expected.discard(3 * kTargetDraws);
    const std::size_t mark = logMark();
    const platform::Vec2 t = walk->calcuRandomPosiiton(cat());
    EXPECT_EQ(t.x, from.x);
    EXPECT_EQ(t.y, from.y);
    EXPECT_EQ(cat()->scaleX(), 1.f);
    EXPECT_TRUE(platform::random::engine() == expected) << "three draws per try, 64 tries";
    EXPECT_EQ(noTargetLogs(mark), 1);
}

TEST_F(CatWalksTest, EmptyPolygonKeepsThePositionWithoutDrawing) {
    // The only row is for task level 1, so room 3 finds no polygon at all. This differs from the
    // test above, where a polygon exists but cannot be reached.
    bootRoom(Boot{3, "", "Index,TaskLevel,Polygon\n0,1,(0#20)(1560#20)(1560#300)\n"});
    ASSERT_TRUE(polygon(3).empty());
    platform::Ref<CatStateWalk> walk(CatStateFastMove::createState());
    cat()->setPosition(platform::Vec2(700.f, 90.f));
    cat()->setScaleX(1.f);
    const std::mt19937 before = platform::random::engine();
    const std::size_t mark = logMark();
    const platform::Vec2 t = walk->calcuRandomPosiiton(cat());
    EXPECT_EQ(t.x, 700.f);
    EXPECT_EQ(t.y, 90.f);
    EXPECT_EQ(cat()->scaleX(), 1.f);
    // An unchanged engine and no log line show that the search returned before its first try,
    // instead of failing 64 times.
    EXPECT_TRUE(platform::random::engine() == before);
    EXPECT_EQ(noTargetLogs(mark), 0);
}

TEST_F(CatWalksTest, WalkPlaysMoveAndArrivesAtDistanceOverSpeed) {
    bootRoom(Boot{});
    platform::Ref<CatStateWalk> walk(CatStateMove::createState());
    const platform::Vec2 from(780.f, 100.f);
    cat()->setPosition(from);
    // The same draws as the walk will take give its target.
    const std::mt19937 saved = platform::random::engine();
    const platform::Vec2 target = walk->calcuRandomPosiiton(cat());
    platform::random::engine() = saved;
    cat()->setPosition(from);
    walk->RunAction(cat());
    EXPECT_EQ(animation(), "move");
    EXPECT_TRUE(cat()->GetSpine()->current(0)->loop());
    // The walk covers 100 units a second: a target 250 away takes 2.5 seconds, or 150 frames. The
    // checks stand two frames before and two after that moment, to allow for rounding at the frame
    // edges.
    const int frames = static_cast<int>(std::ceil(target.distance(from) / 100.f * kFps));
    step(frames - 2);
    EXPECT_GT(cat()->runningActionCount(), 0);
    step(4);
    EXPECT_EQ(cat()->runningActionCount(), 0);
    EXPECT_NEAR(cat()->position().x, target.x, 1e-2f);
    EXPECT_NEAR(cat()->position().y, target.y, 1e-2f);
    EXPECT_EQ(cat()->getCatPointIndex(), 0);
}

// The point index is taken at the start of the chain, but the cooldown is set only at the landing.
// That is why the cooldown is read once before and once after the chain.
TEST_F(CatWalksTest, TeleportUpLandsOnTheOpenPointAndBlocksTeleportDown) {
    bootRoom(Boot{3, "1#"});  // task 1 built: point 1 (Unlock 2) is open
    platform::Ref<CatStateTeleportUp> up(CatStateTeleportUp::createState());
    const platform::Vec2 raised = points(3).at(1).Point;
    cat()->setPosition(platform::Vec2(780.f, 100.f));
    up->RunAction(cat());
    EXPECT_EQ(cat()->getCatPointIndex(), 1) << "set before the walk";
    EXPECT_EQ(animation(), "move");
    // The raised point is at x 500, left of the cat at 780, so the expected scale is 1.
    EXPECT_EQ(cat()->scaleX(), 780.f > raised.x ? 1.f : -1.f);
    EXPECT_EQ(cat()->getTimeDeltaTeleportDown(), 0.f);
    runChain(20.f);
    EXPECT_EQ(cat()->runningActionCount(), 0);
    EXPECT_EQ(cat()->position().x, raised.x);
    EXPECT_EQ(cat()->position().y, raised.y);
    EXPECT_EQ(cat()->scale(), 1.f);
    EXPECT_EQ(animation(), "idle");
    EXPECT_GT(cat()->getTimeDeltaTeleportDown(), kCooldown - 1.f);
}

TEST_F(CatWalksTest, TeleportWithoutTargetStandsThreeSeconds) {
    struct Case {
        const char* name;
        std::string built;  // room 3's built tasks
        bool teleportUp;    // else teleport down from the floor
    };
    // Task 2 opens only the point without interaction; no task opens nothing.
    const Case cases[] = {{"up, nothing built", "", true},
                          {"up, only a point without interaction", "2#", true},
                          {"down from the floor, no other open point", "2#", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootRoom(Boot{3, c.built});
        platform::Ref<CatState> state(c.teleportUp ? static_cast<CatState*>(CatStateTeleportUp::createState())
                                                   : static_cast<CatState*>(CatStateTeleportDown::createState()));
        cat()->setPosition(platform::Vec2(780.f, 100.f));
        state->RunAction(cat());
        EXPECT_EQ(animation(), "idle");
        EXPECT_EQ(cat()->getCatPointIndex(), 0);
        step(3 * kFps - 2);
        EXPECT_GT(cat()->runningActionCount(), 0);
        step(4);
        EXPECT_EQ(cat()->runningActionCount(), 0);
        EXPECT_EQ(cat()->position().x, 780.f);
        EXPECT_EQ(cat()->position().y, 100.f);
        // Nothing was landed on, so neither cooldown may start. Otherwise a failed teleport would
        // block a later one.
        EXPECT_EQ(cat()->getTimeDeltaTeleportDown(), 0.f);
        EXPECT_EQ(cat()->getTimeDeltaTeleportUp(), 0.f);
    }
}

TEST_F(CatWalksTest, TeleportDownLandsAtItsOwnXAndBlocksTeleportUp) {
    struct Case {
        const char* name;
        int pointIndex;
        std::string built;
    };
    // Teleport down has two ways to be allowed: the cat stands on a raised point, even with no
    // task built, or it is on the floor while some other point is open.
    const Case cases[] = {{"from a raised point", 1, ""}, {"from the floor with an open point", 0, "1#"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootRoom(Boot{3, c.built});
        platform::Ref<CatStateTeleportDown> down(CatStateTeleportDown::createState());
        cat()->setCatPointIndex(c.pointIndex);
        // An x unlike that of any point shows that the landing keeps the cat's own x, here 640,
        // and changes only y.
        cat()->setPosition(platform::Vec2(640.f, 400.f));
        down->RunAction(cat());
        EXPECT_EQ(animation(), "idle");
        step(kFps);
        EXPECT_EQ(cat()->getCatPointIndex(), c.pointIndex) << "the point index changes at the end";
        runChain(5.f);
        EXPECT_EQ(cat()->runningActionCount(), 0);
        EXPECT_EQ(cat()->position().x, 640.f);
        EXPECT_EQ(cat()->position().y, kFloorY);
        EXPECT_EQ(cat()->getCatPointIndex(), 0);
        EXPECT_GT(cat()->getTimeDeltaTeleportUp(), kCooldown - 1.f);
        EXPECT_EQ(cat()->getTimeDeltaTeleportDown(), 0.f);
    }
}

TEST_F(CatWalksTest, BuildStatesStandAtTheBottomCentre) {
    struct Case {
        bool all;
        float seconds;
    };
    for (const Case& c : {Case{true, 15.f}, Case{false, 5.f}}) {
        SCOPED_TRACE(c.all ? "state 9" : "state 11");
        bootRoom(Boot{});
        platform::Ref<CatState> state(c.all ? static_cast<CatState*>(CatStateTeleportAllBuildAction::createState())
                                            : static_cast<CatState*>(CatStateTeleportBuildAction::createState()));
        // A raised index is set first so that its return to 0 at the end of the stand can be seen.
        cat()->setCatPointIndex(1);
        state->RunAction(cat());
        EXPECT_EQ(animation(), "idle");
        step(2);
        EXPECT_EQ(cat()->position().x, platform::Runtime::instance().visibleSize().width * 0.5f);
        EXPECT_EQ(cat()->position().y, 80.f);
        // Two frames have already passed, so this stops two short of the end: for 15 seconds, 2 +
        // 896 = 898 of 900 frames. The index must still be the old one there and 0 four frames
        // later.
        step(static_cast<int>(c.seconds * kFps) - 4);
        EXPECT_EQ(cat()->getCatPointIndex(), 1);
        step(4);
        EXPECT_EQ(cat()->getCatPointIndex(), 0);
        EXPECT_EQ(cat()->runningActionCount(), 0);
    }
}

TEST_F(CatWalksTest, ForcedTeleportUpWithoutUsablePointLeavesTheChainAlone) {
    struct Case {
        const char* name;
        int unlock;
        int pointIndex;
    };
    // Unlock 9 is in no row, unlock 2 belongs to point 1 where the cat already stands, and unlock
    // 3 belongs to point 2, which bars interaction.
    const Case cases[] = {{"no point for the task", 9, 0},
                          {"only the cat's own point", 2, 1},
                          {"a point without interaction", 3, 0}};
    bootRoom(Boot{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cat()->stopActions();
        cat()->setCatPointIndex(c.pointIndex);
        // A long wait stands in for a running chain. The refused call must return 0 and leave one
        // action running. The stopActions above clears the wait of the case before, as all cases
        // share one boot.
        cat()->run(platform::act::wait(100.f));
        EXPECT_EQ(cat()->ChangeStateTeleportUpByForce(c.unlock, 1.f), 0.f);
        EXPECT_EQ(cat()->runningActionCount(), 1);
        EXPECT_EQ(cat()->getCatPointIndex(), c.pointIndex);
        EXPECT_EQ(cat()->getTimeDeltaTeleportDown(), 0.f);
    }
}

TEST_F(CatWalksTest, ForcedTeleportUpEndsWithTheRoomsBalloon) {
    struct Case {
        int room;
        const char* picture;
        int lastState;  // -1: whatever the draw gives
    };
    for (const Case& c : {Case{2, "cat_emotion_03.png", Cat::CAT_STATE_SLEEP}, Case{3, "cat_emotion_01.png", -1}}) {
        SCOPED_TRACE("room " + std::to_string(c.room));
        bootRoom(Boot{c.room});
        const platform::Vec2 raised = points(c.room).at(1).Point;
        cat()->setPosition(platform::Vec2(780.f, 100.f));
        const int before = balloons();
        // The result is 2.5 here with a delay of 0.5, and also 2.5 with no delay in
        // ChainsEndWithADrawAfterTheirOwnNumber, so a caller must not read it as the delay plus a
        // fixed time.
        EXPECT_EQ(cat()->ChangeStateTeleportUpByForce(2, 0.5f), 2.5f);
        EXPECT_EQ(cat()->getCatPointIndex(), 1);
        EXPECT_EQ(animation(), "idle");
        // 28 frames, just short of the 30 that the delay of 0.5 seconds takes. The 60 frames after
        // that are enough for the landing and the balloon.
        step(kFps / 2 - 2);
        EXPECT_EQ(cat()->position().x, 780.f) << "the delay comes first";
        step(kFps);
        EXPECT_EQ(cat()->position().x, raised.x);
        EXPECT_EQ(cat()->position().y, raised.y);
        EXPECT_EQ(balloons(), before + 1);
        EXPECT_EQ(lastBalloonPicture(), c.picture);
        EXPECT_GT(cat()->getTimeDeltaTeleportDown(), kCooldown - 1.f);
        // Room 2 sets sleep as a fixed last state, which holds even for the paused cat. Room 3 has
        // no fixed state to compare with.
        if (c.lastState >= 0) {
            EXPECT_EQ(cat()->getCurrentStateNumber(), c.lastState);
        }
    }
}

TEST_F(CatWalksTest, ForcedTeleportDownLandsWithoutCooldown) {
    bootRoom(Boot{});
    EXPECT_EQ(cat()->ChangeStateTeleportDownByForce(), 0.f) << "already on the floor";
    cat()->setCatPointIndex(1);
    cat()->setPosition(platform::Vec2(500.f, 420.f));
    cat()->run(platform::act::wait(100.f));
    EXPECT_FLOAT_EQ(cat()->ChangeStateTeleportDownByForce(), 2.2f);
    // The forced teleport gives up the raised point at once, while the ordinary one keeps the old
    // index until its chain ends.
    EXPECT_EQ(cat()->getCatPointIndex(), 0);
    EXPECT_EQ(cat()->runningActionCount(), 1) << "the running chain was stopped";
    runChain(5.f);
    EXPECT_EQ(cat()->position().x, 500.f);
    EXPECT_EQ(cat()->position().y, kFloorY);
    // Neither cooldown starts, so a teleport up may follow a forced landing directly, unlike after
    // an ordinary teleport down.
    EXPECT_EQ(cat()->getTimeDeltaTeleportUp(), 0.f);
    EXPECT_EQ(cat()->getTimeDeltaTeleportDown(), 0.f);
}

// Each chain ends with a draw after its own number: only that number has a rule, which leads to
// the endless idle (10); a draw after any other number finds an empty bag and keeps the state.
TEST_F(CatWalksTest, ChainsEndWithADrawAfterTheirOwnNumber) {
    struct Case {
        const char* name;
        int finished;
        std::string built;
        int pointIndex;
        std::function<void(Cat*)> start;
    };
    // Some chains start from a state whose Ref ends with the statement, long before the chain
    // does, so a chain has to finish without the test holding its state. The forced teleports must
    // end under the same numbers, 7 and 8, as the ordinary ones.
    const Case cases[] = {
        {"walk", 1, "", 0, [](Cat* c) { platform::Ref<CatStateMove>(CatStateMove::createState())->RunAction(c); }},
        {"fast walk", 3, "", 0, [](Cat* c) { platform::Ref<CatStateFastMove>(CatStateFastMove::createState())->RunAction(c); }},
        {"teleport up", 7, "1#", 0, [](Cat* c) { c->ChangeState(Cat::CAT_STATE_TELEPORT_UP); }},
        {"teleport up without target", 7, "", 0, [](Cat* c) { c->ChangeState(Cat::CAT_STATE_TELEPORT_UP); }},
        {"teleport down", 8, "", 1, [](Cat* c) { c->ChangeState(Cat::CAT_STATE_TELEPORT_DOWN); }},
        {"all-build stand", 9, "", 1, [](Cat* c) { c->ChangeState(Cat::CAT_STATE_TELEPORT_ALL_BUILD_ACTION); }},
        {"build stand", 11, "", 1, [](Cat* c) { c->ChangeState(Cat::CAT_STATE_TELEPORT_BUILD_ACTION); }},
        {"forced up", 7, "1#", 0, [](Cat* c) { EXPECT_EQ(c->ChangeStateTeleportUpByForce(2, 0.f), 2.5f); }},
        {"forced down", 8, "", 1, [](Cat* c) { EXPECT_FLOAT_EQ(c->ChangeStateTeleportDownByForce(), 2.2f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot b{3, c.built};
        // For a teleport up the table holds the single rule "7,10,1". Had the chain drawn after
        // another number, the state would not become 10 and the check below would fail.
        b.actionRuleText = "State,Dst,Percent\n" + std::to_string(c.finished) + ",10,1\n";
        bootRoom(b);
        // bootRoom left the cat paused, which would make the closing draw do nothing. The pause is
        // lifted for this test, and anything running is dropped before the chain under test
        // begins.
        cat()->SetActionAnimation(false);
        cat()->stopActions();
        cat()->setCatPointIndex(c.pointIndex);
        cat()->setPosition(platform::Vec2(780.f, 100.f));
        c.start(cat());
        // Twice the longest chain here, the 15 second stand, so every chain has made its closing
        // draw by then.
        step(30 * kFps);
        EXPECT_EQ(cat()->getCurrentStateNumber(), Cat::CAT_STATE_INF_IDLE);
        EXPECT_EQ(cat()->runningActionCount(), 0);
    }
}

// A cat whose skeleton could not be made: no state moves it; teleport up still takes its point.
TEST_F(CatWalksTest, WithoutASkeletonNothingRuns) {
    bootRoom(Boot{3, "1#"});
    std::ifstream in(std::string(VELMORA_ASSETS_DIR) + "/assets.manifest");
    const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The entry that marks the skeleton as missing is put ahead of the shipped manifest. It must
    // be loaded before Cat::create, since the home cat made during the boot already has its
    // skeleton.
    ASSERT_TRUE(platform::assets::loadManifestText("missing spine/cat/cat_01\n" + shipped));
    platform::Ref<Cat> bare(Cat::create());
    ASSERT_TRUE(bare);
    ASSERT_EQ(bare->GetSpine(), nullptr);
    struct Case {
        platform::Ref<CatState> state;
        int pointIndexAfter;
    };
    // Task 1 is built, so teleport up finds point 1 and takes its index before it gets to the part
    // that needs a skeleton. The other states leave the index at 0.
    const Case cases[] = {
        {platform::Ref<CatState>(CatStateMove::createState()), 0},
        {platform::Ref<CatState>(CatStateSlowMove::createState()), 0},
        {platform::Ref<CatState>(CatStateFastMove::createState()), 0},
        {platform::Ref<CatState>(CatStateTeleportUp::createState()), 1},
        {platform::Ref<CatState>(CatStateTeleportDown::createState()), 0},
        {platform::Ref<CatState>(CatStateTeleportAllBuildAction::createState()), 0},
        {platform::Ref<CatState>(CatStateTeleportBuildAction::createState()), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state->getState());
        bare->setCatPointIndex(0);
        bare->setPosition(platform::Vec2(780.f, 100.f));
        c.state->RunAction(bare.get());
        EXPECT_EQ(bare->runningActionCount(), 0);
        EXPECT_EQ(bare->getCatPointIndex(), c.pointIndexAfter);
        EXPECT_EQ(bare->position().x, 780.f);
    }
    bare->setCatPointIndex(0);
    // The forced calls refuse before they touch the index: up leaves it at 0 though point 1 could
    // be used, and down leaves it at 1. This differs from the ordinary teleport up above.
    EXPECT_EQ(bare->ChangeStateTeleportUpByForce(2, 0.f), 0.f);
    EXPECT_EQ(bare->getCatPointIndex(), 0);
    bare->setCatPointIndex(1);
    EXPECT_EQ(bare->ChangeStateTeleportDownByForce(), 0.f);
    EXPECT_EQ(bare->getCatPointIndex(), 1);
    EXPECT_EQ(bare->runningActionCount(), 0);
}

TEST_F(CatWalksTest, FacingRule) {
    bootRoom(Boot{});
    struct Case {
        float fromX, toX, scale;
    };
    // Scale 1 is for a target to the left and -1 for one to the right. Equal x counts as right, as
    // in 7 to 7. The y values differ in every case to show that height plays no part.
    for (const Case& c : {Case{10, 5, 1.f}, Case{5, 10, -1.f}, Case{7, 7, -1.f}}) {
        cat()->computeCatDir(platform::Vec2(c.fromX, 0), platform::Vec2(c.toX, 50));
        EXPECT_EQ(cat()->scaleX(), c.scale) << c.fromX << " -> " << c.toX;
    }
}

}  // namespace
