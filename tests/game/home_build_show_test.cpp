// The task build show on a booted home: a task's object, effect, sounds and the cat's jump with
// the closing event's wait in each kind of room, where the task streak starts, the closing event
// itself (home HUD, streak, task popup 2.5 s later), the two faults it survives (a cat point list
// too short, no single effect skeleton), a room's cat arrival with its zoom of the game layer, and
// what outlives a change of room.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "cat_balloons.h"
#include "game_fixture.h"
#include "home/BackGround.h"
#include "home/BackGroundState.h"
#include "home/Cat.h"
#include "hud/MainHud.h"
#include "platform/clock.h"
#include "platform/object.h"
#include "platform/skeleton.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

using velmora::test::GameBootOptions;
using velmora::test::StoreEntry;
using Kind = platform::SkeletonCall::Kind;

constexpr int kFps = 60;
constexpr double kFrameSeconds = 1.0 / 60.0;
// A timed call lands within a few frames of its time (actions start on the next frame, and the
// event queue starts its record on its own next frame).
constexpr double kTimeTolerance = 3.5 * kFrameSeconds;
constexpr float kValueTolerance = 1e-3f;
constexpr float kCentreX = 780.f;
constexpr float kCentreY = 360.f;
// The streak's journal line: the overlay's stand-in names the start it is given, the overlay
// itself logs it plus the visible origin, which is (0, 0) here.
const char* const kStandInStreakLine = "[FxManager] overlay 13 RunFxTaskParticle at ";
const char* const kStreakStartLine = "vecStartWorldPosition: ";

const char* const kSceneSkeletons[8] = {"", "island", "home", "02", "03", "04", "05", "06"};

// Manifest lines for room `room` whose object `object` lasts `objectLength` and whose effect
// `object` lasts `effectLength`; every other animation lasts 1 s.
std::string roomManifest(int room, int object, float objectLength, float effectLength) {
    auto anims = [object](float length) {
        std::string text;
        for (int k = 0; k <= 9; ++k) {
            char item[32];
            std::snprintf(item, sizeof item, "%s%d=%.3f", k ? "," : "", k, k == object ? length : 1.f);
            text += item;
        }
        return text;
    };
    const std::string dir = "spine/task/Room" + std::to_string(room) + "/";
    return "skeleton " + dir + kSceneSkeletons[room] + " anims " + anims(objectLength) + " bounds -800 -450 1600 900\n" +
           "skeleton " + dir + "effect anims " + anims(effectLength) + " bounds -800 -450 1600 900\n";
}

// A cat point table of `count` points: point 0 on the floor, point i >= 1 opened by object i at
// its own spot; point 3 allows no interaction (a forced jump onto it does nothing).
std::string catPoints(int count) {
    std::string csv = "Index,Unlock,Percent,EnableInteract,IsSpecial,Point,EnableState,Position\r\n";
    csv += "0,0,100,0,0,780#100,0#1#2#3#4#5#6#7,780#160\r\n";
    for (int i = 1; i < count; ++i) {
        const int x = 100 * i + 50;
        const int y = 200 + 30 * i;
        csv += std::to_string(i) + "," + std::to_string(i) + ",50," + (i == 3 ? "0" : "1") + ",0," + std::to_string(x) +
               "#" + std::to_string(y - 60) + ",0#4#5#8," + std::to_string(x) + "#" + std::to_string(y) + "\r\n";
    }
    return csv;
}

// The cat states of rooms 2 to 7 as the task topic saves them; `joined` lists the rooms at 1.
std::string catOpenInfo(const std::vector<int>& joined) {
    std::string text;
    for (int room = 2; room <= 7; ++room) {
        bool in = false;
        for (int j : joined) in = in || j == room;
        text += "(" + std::to_string(room) + "#" + (in ? "1" : "0") + ")";
    }
    return text;
}

double nowSeconds() { return static_cast<double>(platform::clock::monotonicMillis()) / 1000.0; }

std::vector<platform::SkeletonCall> callsOf(const platform::SkeletonNode* spine, Kind kind, std::size_t from) {
    std::vector<platform::SkeletonCall> out;
    const auto& calls = spine->calls();
    for (std::size_t i = from; i < calls.size(); ++i) {
        if (calls[i].kind == kind) out.push_back(calls[i]);
    }
    return out;
}

// A home scene node without a cat (never initialised: the shows only ask it for its cat).
class CatlessHome : public BackGround {
public:
    Cat* getCat() const override { return nullptr; }
};

class HomeBuildShowTest : public velmora::test::GameFixture {
protected:
    struct Setup {
        int level = 2;
        std::vector<int> joined;
        int object = 1;
        float objectLength = 1.f;
        float effectLength = 1.f;
        int catPointCount = 8;
    };

    // A later launch at home in room `level`, every popup closed, the start-up's events over and
    // the cat back on the floor.
    void bootHome(const Setup& s) {
        GameBootOptions options;
        options.store = {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::String("OptionInfo", "0#1#1#1#"), StoreEntry::Int("CurrentTaskLevel", s.level),
                         StoreEntry::String("CatOpenInfo", catOpenInfo(s.joined))};
        m_manifest = roomManifest(s.level, s.object, s.objectLength, s.effectLength) + shippedManifest();
        options.assetOverrides = {
            {"assets.manifest", m_manifest},
            {"data/Cat/Cat_Move_Sub_Point_Room" + std::to_string(s.level) + ".csv", catPoints(s.catPointCount)},
        };
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(30);
        UIManager::GetInstance()->CloseAllPopup();
        step(kFps * 3);
        ASSERT_NE(home(), nullptr);
        ASSERT_NE(room(), nullptr);
        ASSERT_NE(cat(), nullptr);
        ASSERT_EQ(events()->GetEventCount(), 0u) << "the start-up left home events queued";
        cat()->setCatPointIndex(0);
    }

    static std::string shippedManifest() {
        std::ifstream in(std::filesystem::path(VELMORA_ASSETS_DIR) / "assets.manifest", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    static BackGround* home() { return game()->getBackGround(); }
    static Cat* cat() { return home()->getCat(); }
    static BackGroundState* room() { return home()->getBackGroundState(); }
    static EventManager* events() { return EventManager::GetInstance(); }
    static DataInfo* tasks() { return UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO); }
    static DataInfo::tTaskOpenTable row(int level, int index) {
        return tasks()->GetTaskInfo()[level][static_cast<std::size_t>(index)];
    }
    static platform::Vec2 catPointPosition(int level, int at) {
        return UserSaveData::PeekDataInfo(UserSaveData::CAT_INFO)->GetCatPoint(level)[static_cast<std::size_t>(at)].Position;
    }
    static int lastHudMode() { return UIManager::GetInstance()->getMainHud()->getLastSetHudMode(); }
    static int taskPopupRequests() {
        int n = 0;
        for (ePOPUPTYPE p : UIManager::GetInstance()->getOpenRequests()) n += p == POPUP_TASK ? 1 : 0;
        return n;
    }

    // Seconds after `start` of each play of `path` since the sound mark.
    std::vector<double> playsSince(std::size_t from, double start, const std::string& path) {
        std::vector<double> out;
        const auto& sounds = harness().sounds();
        for (std::size_t i = from; i < sounds.size(); ++i) {
            if (sounds[i].op == "play" && sounds[i].path == path) out.push_back(sounds[i].millis / 1000.0 - start);
        }
        return out;
    }

    // The starts of the streaks asked of overlay 13 since the log mark, in world coordinates.
    std::vector<platform::Vec2> streakStarts(std::size_t mark) const {
        std::vector<platform::Vec2> out;
        for (const std::string& line : logSince(mark)) {
            for (const char* prefix : {kStandInStreakLine, kStreakStartLine}) {
                const std::string p = prefix;
                float x = 0.f, y = 0.f;
                if (line.compare(0, p.size(), p) == 0 && std::sscanf(line.c_str() + p.size(), "%f %f", &x, &y) == 2) {
                    out.emplace_back(x, y);
                }
            }
        }
        return out;
    }

    // Steps frame by frame up to `seconds`; the seconds after `start` at which the first streak
    // since the mark was asked for, or -1.
    double stepUntilStreak(double seconds, double start, std::size_t mark) {
        const int frames = static_cast<int>(std::ceil(seconds / kFrameSeconds));
        for (int i = 0; i < frames; ++i) {
            step(1);
            if (!streakStarts(mark).empty()) return nowSeconds() - start;
        }
        return -1.0;
    }

    std::string m_manifest;
};

// ---- a task's build -----------------------------------------------------------------------------

TEST_F(HomeBuildShowTest, BuildTimesTheObjectEffectSoundsJumpAndClosingEventByRoom) {
    struct Case {
        const char* name;
        int level;
        std::vector<int> joined;
        int index;  // the row built (its Unlock is the object)
        float objectLength, effectLength;
        float jump;          // what the cat's forced jump adds
        int startPoint;      // the cat point the streak starts at
    };
    const std::vector<Case> cases = {
        // Room 1 has no jump even onto an open point, and starts at the row's Index.
        {"room 1", 1, {}, 2, 2.0f, 1.5f, 0.f, 2},
        // The timeline of a room-2 build: 1 + 2 + 1.5 + 2.5 = 7 s; the start is the row's Unlock.
        {"room 2, cat joined", 2, {2}, 1, 2.0f, 1.5f, 2.5f, 2},
        // A hidden cat is asked all the same.
        {"room 3, cat not joined yet", 3, {}, 3, 1.2f, 0.5f, 2.5f, 4},
        // A point without interaction: the jump answers 0.
        {"room 5, point without interaction", 5, {5}, 2, 1.5f, 1.0f, 0.f, 3},
        {"room 7", 7, {7}, 0, 0.8f, 2.0f, 2.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Setup s;
        s.level = c.level;
        s.joined = c.joined;
        s.objectLength = c.objectLength;
        s.effectLength = c.effectLength;
        // The object is the row's Unlock of the shipped table (room 1: Index + 2, else Index + 1).
        s.object = c.index + (c.level == 1 ? 2 : 1);
        bootHome(s);
        const DataInfo::tTaskOpenTable task = row(c.level, c.index);
        ASSERT_EQ(task.Unlock, s.object);
        const int u = task.Unlock;
        platform::SkeletonNode* scene = room()->getSceneSpine();
        platform::SkeletonNode* effect = room()->getEffectSpine();
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(effect, nullptr);
        const std::size_t sceneMark = scene->calls().size();
        const std::size_t effectMark = effect->calls().size();
        const std::size_t mark = logMark();
        const std::size_t soundMark = harness().sounds().size();
        const double start = nowSeconds();

        home()->BuildAction(task);

        const double B = 1.0 + c.objectLength;
        const double wait = B + c.effectLength + c.jump;
        const auto queued = callsOf(scene, Kind::AddAnimation, sceneMark);
        ASSERT_EQ(queued.size(), 1u);
        EXPECT_EQ(queued[0].track, u);
        EXPECT_EQ(queued[0].name, std::to_string(u));
        EXPECT_FALSE(queued[0].loop);
        EXPECT_NEAR(queued[0].value, 1.f, kValueTolerance);
        const auto empties = callsOf(effect, Kind::SetEmpty, effectMark);
        const auto effects = callsOf(effect, Kind::AddAnimation, effectMark);
        ASSERT_EQ(empties.size(), 1u);
        EXPECT_EQ(empties[0].track, u);
        EXPECT_FLOAT_EQ(empties[0].value, 0.f);
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].track, u);
        EXPECT_EQ(effects[0].name, std::to_string(u));
        EXPECT_FALSE(effects[0].loop);
        EXPECT_NEAR(effects[0].value, B, kValueTolerance);
        // The cat took the object's point when it was sent there.
        EXPECT_EQ(cat()->getCatPointIndex(), c.jump > 0.f ? u : 0);

        ASSERT_EQ(events()->GetEventCount(), 1u);
        EXPECT_NEAR(events()->GetTopEvent().fDelayBefore, wait, kValueTolerance);

        const double streakAt = stepUntilStreak(wait + 1.0, start, mark);
        EXPECT_NEAR(streakAt, wait, kTimeTolerance);
        const std::vector<platform::Vec2> starts = streakStarts(mark);
        ASSERT_EQ(starts.size(), 1u);
        const platform::Vec2 expected = catPointPosition(c.level, c.startPoint);
        EXPECT_NEAR(starts[0].x, expected.x, 0.01f);
        EXPECT_NEAR(starts[0].y, expected.y, 0.01f);

        const std::vector<double> taskSound = playsSince(soundMark, start, "sound/" + task.SoundString + ".ogg");
        ASSERT_EQ(taskSound.size(), 1u);
        EXPECT_NEAR(taskSound[0], 1.0, kTimeTolerance);
        const std::vector<double> set = playsSince(soundMark, start, "sound/Object_Set_2.ogg");
        ASSERT_EQ(set.size(), 1u);
        EXPECT_NEAR(set[0], B, kTimeTolerance);
        TearDown();
    }
}

TEST_F(HomeBuildShowTest, ClosingEventBringsTheHudBackFliesTheStreakAndReopensTheTaskPopup) {
    Setup s;
    s.level = 2;
    s.joined = {2};
    s.object = 2;
    bootHome(s);
    const DataInfo::tTaskOpenTable task = row(2, 1);
    const std::size_t mark = logMark();
    const double start = nowSeconds();
    home()->BuildAction(task);

    ASSERT_EQ(events()->GetEventCount(), 1u);
    const EventManager::tEvent event = events()->GetTopEvent();
    EXPECT_TRUE(event.pSeqAction != nullptr || event.pCallbackAction != nullptr);
    EXPECT_EQ(event.pSeqReleaseAction, nullptr);
    EXPECT_EQ(event.pReleaseCallback, nullptr);
    EXPECT_EQ(event.nPriority, 0);
    EXPECT_NEAR(event.fDelayBefore, 1.0 + 1.0 + 1.0 + 2.5, kValueTolerance);
    EXPECT_FLOAT_EQ(event.fDelayAfter, 0.f);
    EXPECT_FALSE(event.bReleaseAnyTap);
    EXPECT_FALSE(event.bHold);
    EXPECT_EQ(event.pHighlightWidget, nullptr);
    EXPECT_TRUE(event.vecButtons.empty());
    EXPECT_FALSE(event.bWaitPopup);
    EXPECT_EQ(event.strName, "");

    const int requestsBefore = taskPopupRequests();
    UIManager::GetInstance()->SetHudMode(HUD_MODE_HIDE_ALL);
    ASSERT_NE(lastHudMode(), 8);

    const double streakAt = stepUntilStreak(8.0, start, mark);
    EXPECT_NEAR(streakAt, 5.5, kTimeTolerance);
    EXPECT_EQ(lastHudMode(), 8);
    EXPECT_EQ(events()->GetEventCount(), 0u);

    // The task popup waits 2.5 s after the streak.
    step(static_cast<int>(2.4 * kFps));
    EXPECT_EQ(taskPopupRequests(), requestsBefore);
    step(static_cast<int>(0.2 * kFps));
    EXPECT_EQ(taskPopupRequests(), requestsBefore + 1);
    EXPECT_TRUE(UIManager::GetInstance()->IsOpenPopup(POPUP_TASK));
}

TEST_F(HomeBuildShowTest, AMissingCatPointStartsTheStreakAtTheVisibleCentre) {
    struct Case {
        const char* name;
        int level;
        int index;
        int catPointCount;
    };
    const std::vector<Case> cases = {
        // Room 1 reads position Index (3) of a three-point table.
        {"room 1", 1, 3, 3},
        // Room 4 reads position Unlock (5) of a five-point table.
        {"room 4", 4, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Setup s;
        s.level = c.level;
        s.joined = {c.level};
        s.object = c.index + (c.level == 1 ? 2 : 1);
        s.catPointCount = c.catPointCount;
        bootHome(s);
        ASSERT_EQ(UserSaveData::PeekDataInfo(UserSaveData::CAT_INFO)->GetCatPoint(c.level).size(),
                  static_cast<std::size_t>(c.catPointCount));
        const std::size_t mark = logMark();
        const double start = nowSeconds();
        home()->BuildAction(row(c.level, c.index));
        EXPECT_EQ(logStartingWith("[Room" + std::to_string(c.level) + "] room " + std::to_string(c.level) +
                                      " has no cat point",
                                  mark)
                      .size(),
                  1u);

        ASSERT_GT(stepUntilStreak(10.0, start, mark), 0.0);
        const std::vector<platform::Vec2> starts = streakStarts(mark);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_NEAR(starts[0].x, kCentreX, 0.01f);
        EXPECT_NEAR(starts[0].y, kCentreY, 0.01f);
        TearDown();
    }
}

TEST_F(HomeBuildShowTest, WithoutTheSingleEffectSkeletonTheBuildSkipsOnlyTheEffect) {
    Setup s;
    s.level = 2;
    s.joined = {2};
    s.object = 2;
    s.objectLength = 2.0f;
    s.effectLength = 1.5f;
    bootHome(s);
    // The effect skeleton cannot be made again: the room holds none afterwards.
    ASSERT_TRUE(harness().writeAsset("assets.manifest", "missing spine/task/Room2/effect\n" + m_manifest));
    room()->VisibleObjectAction(home(), false);
    ASSERT_EQ(room()->getEffectSpine(), nullptr);
    ASSERT_NE(room()->getSceneSpine(), nullptr);

    const DataInfo::tTaskOpenTable task = row(2, 1);
    const std::size_t mark = logMark();
    const std::size_t soundMark = harness().sounds().size();
    const double start = nowSeconds();
    home()->BuildAction(task);

    EXPECT_EQ(logStartingWith("[Room2] no effect skeleton", mark).size(), 1u);
    ASSERT_EQ(events()->GetEventCount(), 1u);
    // B + 0 + the jump.
    EXPECT_NEAR(events()->GetTopEvent().fDelayBefore, 3.0 + 2.5, kValueTolerance);
    EXPECT_EQ(cat()->getCatPointIndex(), 2);

    EXPECT_NEAR(stepUntilStreak(7.0, start, mark), 5.5, kTimeTolerance);
    EXPECT_EQ(playsSince(soundMark, start, "sound/" + task.SoundString + ".ogg").size(), 1u);
    const std::vector<double> set = playsSince(soundMark, start, "sound/Object_Set_2.ogg");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_NEAR(set[0], 3.0, kTimeTolerance);
}

TEST_F(HomeBuildShowTest, BuildWithoutAHomeOrACatStillPlaysAndQueuesTheEvent) {
    Setup s;
    s.level = 2;
    s.joined = {2};
    s.object = 2;
    bootHome(s);
    const platform::Ref<CatlessHome> catless(static_cast<CatlessHome*>((new CatlessHome())->autorelease()));
    BackGround* homes[] = {nullptr, catless.get()};
    for (BackGround* given : homes) {
        SCOPED_TRACE(given ? "no cat" : "no home");
        cat()->setCatPointIndex(0);
        const std::size_t soundMark = harness().sounds().size();
        const std::size_t sceneMark = room()->getSceneSpine()->calls().size();
        const double start = nowSeconds();
        room()->BuildAction(given, row(2, 1));
        EXPECT_EQ(callsOf(room()->getSceneSpine(), Kind::AddAnimation, sceneMark).size(), 1u);
        ASSERT_EQ(events()->GetEventCount(), 1u);
        EXPECT_NEAR(events()->GetTopEvent().fDelayBefore, 3.0, kValueTolerance);
        EXPECT_EQ(cat()->getCatPointIndex(), 0);
        step(static_cast<int>(3.2 * kFps));
        EXPECT_EQ(playsSince(soundMark, start, "sound/Object_Set_2.ogg").size(), 1u);
        events()->PopAllEvent();
        step(static_cast<int>(4.0 * kFps));
    }
}

// ---- a room's cat arrives -----------------------------------------------------------------------

TEST_F(HomeBuildShowTest, CatArrivalInRoomFiveGreetsZoomsAndClosesAfterSixSeconds) {
    Setup s;
    s.level = 5;
    s.joined = {5};
    bootHome(s);
    cat()->SetSkin("03");
    GameManager* root = game();
    const platform::Vec2 p = root->position();
    const int balloonsBefore = velmora::test::catBalloonCount(cat());
    const std::size_t mark = logMark();
    const std::size_t soundMark = harness().sounds().size();
    const double start = nowSeconds();

    home()->BuildCatAction(5);

    // The meow of the skin the cat wore, then the room's skin.
    EXPECT_EQ(playsSince(soundMark, start, "sound/Meow_2.ogg").size(), 1u);
    EXPECT_EQ(playsSince(soundMark, start, "sound/Meow_3.ogg").size(), 0u);
    EXPECT_EQ(cat()->getstrSkin(), "04");
    EXPECT_EQ(cat()->GetSpine()->skin(), "04");
    EXPECT_TRUE(cat()->GetShow());
    EXPECT_EQ(velmora::test::catBalloonCount(cat()), balloonsBefore + 1);
    EXPECT_EQ(velmora::test::lastCatBalloonPicture(cat()), "cat_emotion_01.png");
    EXPECT_EQ(cat()->getCurrentStateNumber(), 9);
    ASSERT_EQ(events()->GetEventCount(), 1u);
    EXPECT_NEAR(events()->GetTopEvent().fDelayBefore, 6.0, kValueTolerance);
    EXPECT_EQ(events()->GetTopEvent().nPriority, 0);

    // The zoom, sampled over its 6 s; the cat's special state comes at 2 s.
    struct Sample {
        double at;
        float scale, y;
    };
    const Sample samples[] = {{1.05, 2.f, 300.f}, {1.9, 2.f, 300.f}, {4.9, 2.f, 300.f}, {6.1, 1.f, p.y}};
    double specialAt = -1.0;
    std::size_t next = 0;
    double streakAt = -1.0;
    for (int frame = 0; frame < 7 * kFps; ++frame) {
        step(1);
        const double t = nowSeconds() - start;
        if (specialAt < 0.0 && cat()->getCurrentStateNumber() == 5) specialAt = t;
        if (streakAt < 0.0 && !streakStarts(mark).empty()) streakAt = t;
        if (next < std::size(samples) && t >= samples[next].at) {
            SCOPED_TRACE(samples[next].at);
            EXPECT_NEAR(root->scaleX(), samples[next].scale, kValueTolerance);
            EXPECT_NEAR(root->position().x, p.x, kValueTolerance);
            EXPECT_NEAR(root->position().y, samples[next].y, kValueTolerance);
            ++next;
        }
        if (t > 0.5 && t < 0.95) {
            EXPECT_GT(root->scaleX(), 1.f);
            EXPECT_LT(root->scaleX(), 2.f);
        }
    }
    EXPECT_EQ(next, std::size(samples));
    EXPECT_NEAR(specialAt, 2.0, kTimeTolerance);
    EXPECT_NEAR(streakAt, 6.0, kTimeTolerance);
    const std::vector<platform::Vec2> starts = streakStarts(mark);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NEAR(starts[0].x, kCentreX, 0.01f);
    EXPECT_NEAR(starts[0].y, kCentreY, 0.01f);
    EXPECT_EQ(lastHudMode(), 8);
}

TEST_F(HomeBuildShowTest, CatArrivalWithoutACatOnlyZoomsAndQueuesTheEvent) {
    Setup s;
    s.level = 5;
    s.joined = {5};
    bootHome(s);
    const platform::Ref<CatlessHome> catless(static_cast<CatlessHome*>((new CatlessHome())->autorelease()));
    const std::string skinBefore = cat()->getstrSkin();
    const int stateBefore = cat()->getCurrentStateNumber();
    const std::size_t soundMark = harness().sounds().size();
    const double start = nowSeconds();

    room()->BuildCatAction(catless.get(), 5);

    EXPECT_EQ(cat()->getCurrentStateNumber(), stateBefore);
    ASSERT_EQ(events()->GetEventCount(), 1u);
    EXPECT_NEAR(events()->GetTopEvent().fDelayBefore, 6.0, kValueTolerance);
    step(2 * kFps);
    EXPECT_NEAR(game()->scaleX(), 2.f, kValueTolerance);
    EXPECT_NEAR(game()->position().y, 300.f, kValueTolerance);
    step(static_cast<int>(4.5 * kFps));
    EXPECT_NEAR(game()->scaleX(), 1.f, kValueTolerance);
    EXPECT_EQ(cat()->getstrSkin(), skinBefore);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(playsSince(soundMark, start, "sound/Meow_" + std::to_string(i) + ".ogg").empty());
    }
}

TEST_F(HomeBuildShowTest, CatArrivalDoesNothingInRoomOneOrWithoutAHome) {
    struct Case {
        const char* name;
        int level;
        bool withHome;
    };
    const Case cases[] = {{"room 1", 1, true}, {"room 3 without a home", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Setup s;
        s.level = c.level;
        s.joined = {3};
        bootHome(s);
        const std::string skinBefore = cat()->getstrSkin();
        const bool shownBefore = cat()->GetShow();
        const int stateBefore = cat()->getCurrentStateNumber();
        const std::size_t soundMark = harness().sounds().size();
        const std::size_t mark = logMark();

        room()->BuildCatAction(c.withHome ? home() : nullptr, c.level);
        step(kFps);

        EXPECT_EQ(events()->GetEventCount(), 0u);
        EXPECT_FLOAT_EQ(game()->scaleX(), 1.f);
        EXPECT_EQ(cat()->getstrSkin(), skinBefore);
        EXPECT_EQ(cat()->GetShow(), shownBefore);
        EXPECT_EQ(cat()->getCurrentStateNumber(), stateBefore);
        EXPECT_EQ(harness().sounds().size(), soundMark);
        EXPECT_TRUE(streakStarts(mark).empty());
        TearDown();
    }
}

// ---- a change of room meanwhile -------------------------------------------------------------------

TEST_F(HomeBuildShowTest, SoundsZoomAndClosingEventOutliveARoomChange) {
    Setup s;
    s.level = 2;
    s.joined = {2, 3};
    s.object = 2;
    s.objectLength = 2.0f;
    bootHome(s);
    const DataInfo::tTaskOpenTable task = row(2, 1);
    const std::size_t mark = logMark();
    const std::size_t soundMark = harness().sounds().size();
    const double start = nowSeconds();
    home()->BuildAction(task);
    room()->BuildCatAction(home(), 2);
    step(kFps / 2);

    // The object's animation goes with the room.
    platform::Ref<BackGroundState> before(room());
    home()->ChangeBackGround(3);
    ASSERT_EQ(before->parent(), nullptr);

    step(static_cast<int>(2.0 * kFps));
    EXPECT_NEAR(game()->scaleX(), 2.f, kValueTolerance);
    step(static_cast<int>(4.0 * kFps));
    EXPECT_NEAR(game()->scaleX(), 1.f, kValueTolerance);
    EXPECT_EQ(playsSince(soundMark, start, "sound/" + task.SoundString + ".ogg").size(), 1u);
    const std::vector<double> set = playsSince(soundMark, start, "sound/Object_Set_2.ogg");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_NEAR(set[0], 3.0, kTimeTolerance);
    // The build's closing event runs first (its streak at 6.5 s).
    step(static_cast<int>(1.0 * kFps));
    EXPECT_EQ(streakStarts(mark).size(), 1u);
    before.reset();
}

}  // namespace
