// The rooms of the home: measuring a room skeleton to cover the screen, the singletons and their
// creation line, a room that cannot load, the objects of the done tasks when a room is made and on
// the way home, the bare rebuild on the way to the board, the view replay's objects, sounds,
// effects and continue label (also when the room goes first), and the sound names taken from the
// task tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/LayerSingleton.h"
#include "common/SoundManager.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "game_fixture.h"
#include "home_fixture.h"
#include "home/BackGround.h"
#include "home/BackGroundState.h"
#include "home/Rooms.h"
#include "platform/clock.h"
#include "platform/skeleton.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

using velmora::test::kShippedSizes;
using velmora::test::shippedAsset;
using velmora::test::roomSizes;

using velmora::test::GameBootOptions;
using velmora::test::StoreEntry;
using Kind = platform::SkeletonCall::Kind;

// Frames are 1/60 s; a timed call lands within two frames of its time.
constexpr double kFrameSeconds = 1.0 / 60.0;
// Two and a half frames are about 0.042 s, so a call that lands two frames late still passes with
// half a frame, about 8 ms, left for rounding in the millisecond clock.
constexpr double kTimeTolerance = 2.5 * kFrameSeconds;
constexpr float kValueTolerance = 1e-4f;
const char* const kPendingLabelLine = "[FxManager] overlay 2 RunShowContinueLabel";

// The done lists text with one room's list.
std::string doneText(int room, const std::vector<int>& done) {
    // Seven bracketed groups are written whatever the room, because a group's position is what
    // names its room. doneText(3, {1, 0}) gives "()()(1#0#)()()()()", with the done order kept as
    // passed.
    std::string text;
    for (int r = 1; r <= 7; ++r) {
        text += "(";
        if (r == room) {
            for (int d : done) text += std::to_string(d) + "#";
        }
        text += ")";
    }
    return text;
}

// Reads the static pointers directly, since GetInstance would create a missing room and write its
// log lines. Null means that the room is not made, or that the number lies outside 1 to 7.
BackGroundState* peekRoom(int room) {
    switch (room) {
        case 1: return Room1::m_pInstance;
        case 2: return Room2::m_pInstance;
        case 3: return Room3::m_pInstance;
        case 4: return Room4::m_pInstance;
        case 5: return Room5::m_pInstance;
        case 6: return Room6::m_pInstance;
        case 7: return Room7::m_pInstance;
        default: return nullptr;
    }
}

// The journal stamps sounds in milliseconds and playsSince subtracts a start taken here, so start
// times must come from this clock for the differences to mean anything.
double nowSeconds() { return static_cast<double>(platform::clock::monotonicMillis()) / 1000.0; }

// The calls of one kind, from `from` on.
std::vector<platform::SkeletonCall> callsOf(const platform::SkeletonNode* spine, Kind kind, std::size_t from = 0) {
    std::vector<platform::SkeletonCall> out;
    const auto& calls = spine->calls();
    for (std::size_t i = from; i < calls.size(); ++i) {
        if (calls[i].kind == kind) out.push_back(calls[i]);
    }
    return out;
}

// The index just after the last ClearTracks call (where the measuring ends).
std::size_t afterMeasuring(const platform::SkeletonNode* spine) {
    // The result stays 0 when no ClearTracks was recorded, and callers then look at the whole call
    // list. When ClearTracks was the very last call, it equals the list's size, which the bare
    // rebuild test uses as its sign of an untouched skeleton.
    const auto& calls = spine->calls();
    std::size_t at = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].kind == Kind::ClearTracks) at = i + 1;
    }
    return at;
}

// Adds to the game fixture what the room tests share: booting with a chosen save, making a room
// from scratch, and timing sounds and the continue label. The usual order is bootAt, freshRoom,
// take the log and sound marks, act, then compare against the marks.
class HomeRoomsTest : public velmora::test::GameFixture {
protected:
    // A later launch at task level `level` with these done lists and sounds on.
    bool bootAt(int level, const std::string& done, std::map<std::string, std::string> overrides = {}) {
        // The store and the asset overrides are handed over before the boot, so a test that needs
        // another table or manifest boots again instead of changing files under a running game.
        GameBootOptions o;
        o.store = {StoreEntry::Bool("NotFirstLogin", true), StoreEntry::Bool("IsFirstOpened", true),
                   StoreEntry::String("OptionInfo", "0#1#1#1#"), StoreEntry::Int("CurrentTaskLevel", level),
                   StoreEntry::String("SceneLevelOfTask", done)};
        o.assetOverrides = std::move(overrides);
        if (!bootGame(o)) return false;
        // One frame runs after a successful boot, before the test looks at the game. A failed boot
        // returns false first, and the caller's ASSERT_TRUE ends the test there.
        step(1);
        return true;
    }

    // The shipped manifest with `lines` in front (first match wins).
    static std::string manifestWith(const std::string& lines) { return lines + shippedAsset("assets.manifest"); }

    // Room n made anew as a child of the root game layer (the home lets go of it first).
    BackGroundState* freshRoom(int room) {
        // A room may already exist after the boot, and its construction calls would then predate
        // the test. Destroying it while the home still pointed at it would leave that pointer
        // dangling, hence the detach before the destroy.
        if (BackGroundState* held = peekRoom(room)) {
            BackGround* home = game() ? game()->getBackGround() : nullptr;
            if (home && home->getBackGroundState() == held) home->setBackGroundState(nullptr);
            destroyRoomInstance(held);
        }
        BackGroundState* state = getRoomInstance(room);
        // The parent check keeps a room that already has a parent from being added twice. A room
        // that could not be made comes back null and is passed on, so callers assert on the result
        // before using it.
        if (state && !state->parent()) game()->addChild(state);
        return state;
    }

    static DataInfo* tasks() { return UserSaveData::GetInstance()->GetDataInfo(UserSaveData::TASK_INFO); }

    // Plays since the journal index `from`, with their seconds after `start`.
    struct Play {
        // Path as the journal records it, such as "sound/Object_Set_2.ogg".
        std::string path;
        double at;
    };
    // Takes journal entries whose operation is "play" and whose path begins with the prefix, in
    // journal order. A full path works as a prefix too, which is how the object set sound is
    // picked out. With start 10.0, an entry stamped 11800 ms is reported at 1.8.
    std::vector<Play> playsSince(std::size_t from, double start, const std::string& prefix) const {
        std::vector<Play> out;
        const auto& sounds = harness().sounds();
        for (std::size_t i = from; i < sounds.size(); ++i) {
            const platform::SoundRecord& s = sounds[i];
            if (s.op == "play" && s.path.compare(0, prefix.size(), prefix) == 0) {
                out.push_back({s.path, static_cast<double>(s.millis) / 1000.0 - start});
            }
        }
        return out;
    }
    // Hides the fixture's accessor so that const helpers such as playsSince can reach the harness.
    // The cast is defined because the test object itself is not const.
    platform::test::Harness& harness() const { return const_cast<HomeRoomsTest*>(this)->GameFixture::harness(); }

    // Whether overlay 2 was asked for its continue label since the log mark: its stand-in logs the
    // call, the overlay itself shows a child.
    bool continueLabelShown(std::size_t mark) const {
        // The log line stays in the log, so once it is found the answer remains true for that
        // mark. Without it, a visible child of the overlay counts, and a missing manager or
        // overlay means not shown. PeekInstance is used so that asking does not depend on
        // GetInstance.
        if (hasLog(kPendingLabelLine, mark)) return true;
        FxManager* fx = FxManager::PeekInstance();
        BaseFx* area = fx ? fx->GetFx(FxManager::FX_AREA) : nullptr;
        if (!area) return false;
        for (platform::Node* child : area->children()) {
            if (child->isVisible()) return true;
        }
        return false;
    }

    // Steps `seconds`; the seconds after `start` at which the label first showed, or -1.
    double stepWatchingLabel(double seconds, double start, std::size_t mark) {
        // Keeps -1 until the first sighting, which lets a test check that the label never came by
        // expecting a negative result.
        double shownAt = -1.0;
        // Rounds up so that at least the requested time passes. The loop does not stop at the
        // first sighting, so sounds due later in the window still reach the journal.
        const int frames = static_cast<int>(std::ceil(seconds / kFrameSeconds));
        for (int i = 0; i < frames; ++i) {
            step(1);
            if (shownAt < 0.0 && continueLabelShown(mark)) shownAt = nowSeconds() - start;
        }
        return shownAt;
    }
};

// ---- measuring ----------------------------------------------------------------------------------

TEST_F(HomeRoomsTest, MeasuringScalesTheRoomToCoverTheScreen) {
    struct Case {
        const char* box;
        // The origin values are the plain ratios of screen to box, with a screen of 1560 by 720.
        // The current values are, in both cases, the first multiple of 0.025 at or above that
        // ratio: 1560 / 1605 is about 0.972 and becomes 0.975. The scale is the larger current
        // value, and width and height are what the scaled box has beyond the screen.
        float currentX, currentY, scale, originX, originY, width, height;
    };
    // First case: 720 / 640 = 1.125 beats 1.0, and 1565 * 1.125 - 1560 leaves 200.625 of width and
    // no height. Second case: 0.975 beats 0.9, leaving 1605 * 0.975 - 1560 = 4.875 of width and
    // 800 * 0.975 - 720 = 60 of height.
    const Case cases[] = {
        // The box is lower than the screen: y decides.
        {"0 0 1565 640", 1.0f, 1.125f, 1.125f, 1560.f / 1565.f, 1.125f, 200.625f, 0.f},
        // Wider and higher: x decides, the room reaches beyond the screen by a little width.
        {"0 0 1605 800", 0.975f, 0.9f, 0.975f, 1560.f / 1605.f, 0.9f, 4.875f, 60.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // This line has to stand before the shipped entry for the same skeleton, as the first
        // match decides; appended at the end it would have no effect.
        const std::string line = std::string("skeleton spine/task/Room2/home anims 0=1.0,1=1.0,2=1.0 bounds ") + c.box + "\n";
        ASSERT_TRUE(bootAt(2, doneText(2, {}), {{"assets.manifest", manifestWith(line)}}));
        BackGroundState* room = freshRoom(2);
        ASSERT_NE(room, nullptr);
        EXPECT_NEAR(room->getSceneScaleCurrentOffsetX(), c.currentX, kValueTolerance);
        EXPECT_NEAR(room->getSceneScaleCurrentOffsetY(), c.currentY, kValueTolerance);
        EXPECT_NEAR(room->getSceneScale(), c.scale, kValueTolerance);
        EXPECT_NEAR(room->getSceneScaleOriginOffsetX(), c.originX, kValueTolerance);
        EXPECT_NEAR(room->getSceneScaleOriginOffsetY(), c.originY, kValueTolerance);
        // Floats near 1760, the scaled box width of the first case, lie about 0.00012 apart. A
        // difference of such values cannot be held to the 1e-4 used for the ratios, so the
        // tolerance is wider here.
        EXPECT_NEAR(room->getWidth(), c.width, 1e-3f);
        EXPECT_NEAR(room->getHeight(), c.height, 1e-3f);

        // Both skeletons stand in the middle, scaled alike, with every track cleared.
        for (platform::SkeletonNode* spine : {room->getSceneSpine(), room->getEffectSpine()}) {
            ASSERT_NE(spine, nullptr);
            EXPECT_EQ(spine->parent(), room);
            EXPECT_EQ(spine->localZOrder(), 0);
            EXPECT_FLOAT_EQ(spine->position().x, 780.f);
            EXPECT_FLOAT_EQ(spine->position().y, 360.f);
            EXPECT_FLOAT_EQ(spine->scaleX(), room->getSceneScale());
            // Track 0 carried the pose used for measuring, so a current entry here would mean that
            // the pose was left behind in the visible room.
            EXPECT_EQ(spine->current(0), nullptr);
        }
    }
}

TEST_F(HomeRoomsTest, EachRoomIsMeasuredInItsOwnPose) {
    struct Case {
        int room;
        const char* animation;
        float time;
    };
    // Rooms 1, 4 and 5 are posed in "1", the others in "0". Room 1 alone is advanced, by 100 s;
    // the rest are measured with an update of 0, which applies the first frame.
    const Case cases[] = {{1, "1", 100.f}, {2, "0", 0.f}, {3, "0", 0.f}, {4, "1", 0.f},
                          {5, "1", 0.f},   {6, "0", 0.f}, {7, "0", 0.f}};
    ASSERT_TRUE(bootAt(1, doneText(1, {})));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        BackGroundState* room = freshRoom(c.room);
        ASSERT_NE(room, nullptr);
        const auto& calls = room->getSceneSpine()->calls();
        // The first three calls must be pose, update and clear, in that order: the update applies
        // the pose before the bounds are wanted, and the clear releases it. More calls may follow,
        // so only a lower limit is set.
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls[0].kind, Kind::SetAnimation);
        EXPECT_EQ(calls[0].track, 0);
        EXPECT_EQ(calls[0].name, c.animation);
        EXPECT_FALSE(calls[0].loop);
        EXPECT_EQ(calls[1].kind, Kind::Update);
        EXPECT_FLOAT_EQ(calls[1].value, c.time);
        EXPECT_EQ(calls[2].kind, Kind::ClearTracks);

        // The single effect skeleton is posed in "1" and cleared too.
        const auto& effect = room->getEffectSpine()->calls();
        ASSERT_GE(effect.size(), 3u);
        EXPECT_EQ(effect[0].name, "1");
        EXPECT_EQ(effect[0].track, 0);
        EXPECT_FLOAT_EQ(effect[1].value, 0.f);
        EXPECT_EQ(effect[2].kind, Kind::ClearTracks);
        EXPECT_TRUE(room->getEffectSpines().empty());
        // The boot is shared by all seven cases, so each room is removed before the next is made
        // and they do not pile up under the game layer.
        destroyRoomInstance(room);
    }
}

// ---- the singletons ------------------------------------------------------------------------------

TEST_F(HomeRoomsTest, RoomSingletonLogsItsCreationCountAndRoomOneItsLife) {
    ASSERT_TRUE(bootAt(2, doneText(2, {})));
    // Room 1 must not exist before the mark is taken, or GetInstance would return the held one and
    // write no creation line. The detach from the home is the same as in freshRoom.
    if (BackGroundState* held = peekRoom(1)) {
        if (BackGround* home = game()->getBackGround(); home && home->getBackGroundState() == held) {
            home->setBackGroundState(nullptr);
        }
        destroyRoomInstance(held);
    }
    const std::size_t mark = logMark();
    Room1* room = Room1::GetInstance();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(Room1::m_pInstance, room);
    // The line carries the shared creation count, never an address.
    EXPECT_TRUE(hasLog("m_pInstance: " + std::to_string(layerCreationCount()), mark));
    EXPECT_TRUE(hasLog("m_pInstance init", mark));
    EXPECT_TRUE(hasLog("Start LoadSceneSpine", mark));
    EXPECT_TRUE(hasLog("iTaskLevel: 2", mark));
    EXPECT_EQ(Room1::GetInstance(), room);
    // The colon and space in the prefix keep "m_pInstance init" out of the count. One match shows
    // that the second GetInstance returned the existing room without creating or logging again.
    EXPECT_EQ(logStartingWith("m_pInstance: ", mark).size(), 1u);

    // GetInstance leaves the room without a parent here. Adding it to the layer is what runs
    // onEnter, and destroying it below is what runs onExit, both at once and without a frame in
    // between.
    game()->addChild(room);
    EXPECT_TRUE(hasLog("start onEnter", mark));
    EXPECT_FALSE(hasLog("start onExit", mark));
    EXPECT_TRUE(Room1::DestroyInstance());
    EXPECT_TRUE(hasLog("start onExit", mark));
    EXPECT_EQ(Room1::m_pInstance, nullptr);
    // A second destroy finds no instance and reports false, as does a null room, so callers can
    // tell whether something was really removed.
    EXPECT_FALSE(Room1::DestroyInstance());
    EXPECT_FALSE(destroyRoomInstance(nullptr));

    // Only rooms 1 to 7 exist, and the other rooms write none of room 1's lines.
    EXPECT_EQ(getRoomInstance(0), nullptr);
    EXPECT_EQ(getRoomInstance(8), nullptr);
    const std::size_t other = logMark();
    ASSERT_NE(freshRoom(4), nullptr);
    EXPECT_FALSE(hasLog("Start LoadSceneSpine", other));
    EXPECT_FALSE(hasLog("start onEnter", other));
}

TEST_F(HomeRoomsTest, RoomWhoseSkeletonCannotLoadIsNotMade) {
    // One name is a scene skeleton and the other an effect skeleton. Either one missing is enough
    // to refuse the whole room, so no half built instance is left in m_pInstance.
    const char* missing[] = {"spine/task/Room3/02", "spine/task/Room3/effect"};
    for (const char* name : missing) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(bootAt(1, doneText(1, {}), {{"assets.manifest", manifestWith(std::string("missing ") + name + "\n")}}));
        const std::size_t mark = logMark();
        EXPECT_EQ(Room3::GetInstance(), nullptr);
        EXPECT_EQ(Room3::m_pInstance, nullptr);
        EXPECT_TRUE(hasLog("m_pInstance not init", mark));
        // Exactly one line is expected per attempt, so the failing skeleton is reported once.
        EXPECT_EQ(logStartingWith("[Room3] skeleton", mark).size(), 1u);
        // A later call tries again and fails the same way.
        EXPECT_EQ(getRoomInstance(3), nullptr);
    }
}

// ---- the done objects ----------------------------------------------------------------------------

TEST_F(HomeRoomsTest, MakingARoomSetsTheObjectsOfTheCurrentLevelsDoneTasks) {
    struct Case {
        const char* name;
        int level;
        // Task indices from 0, saved under `level`, not under `room`. The third case differs in
        // the two on purpose: room 6 takes the list {1, 0} of level 3.
        std::vector<int> done;
        int room;
        std::vector<int> objects;  // in order, each on its own track
    };
    // A done index d becomes object d + 1, but d + 2 in room 1. So {1, 0} gives 2, 1 in rooms 3
    // and 6, while {1, 9, 0} gives 3, 2 in room 1, where 9 has no row and adds nothing.
    const std::vector<Case> cases = {
        {"room 3 in done order", 3, {1, 0}, 3, {2, 1}},
        {"room 1, an index outside the rows skipped", 1, {1, 9, 0}, 1, {3, 2}},
        {"room 6 made while the level is room 3", 3, {1, 0}, 6, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(bootAt(c.level, doneText(c.level, c.done)));
        const std::size_t mark = logMark();
        BackGroundState* room = freshRoom(c.room);
        ASSERT_NE(room, nullptr);
        platform::SkeletonNode* spine = room->getSceneSpine();
        // The measuring pose is a SetAnimation as well, so counting starts after the last
        // ClearTracks; otherwise each room would show one object too many.
        const auto set = callsOf(spine, Kind::SetAnimation, afterMeasuring(spine));
        ASSERT_EQ(set.size(), c.objects.size());
        for (std::size_t i = 0; i < set.size(); ++i) {
            EXPECT_EQ(set[i].track, c.objects[i]);
            EXPECT_EQ(set[i].name, std::to_string(c.objects[i]));
            EXPECT_FALSE(set[i].loop);
            ASSERT_NE(spine->current(c.objects[i]), nullptr);
        }
        if (c.room == 1) {
            EXPECT_TRUE(hasLog("iTaskLevel: " + std::to_string(c.level), mark));
            // The log count follows the done list, not the objects: index 9 gets its "vScenes: "
            // line although no object is set for it, so room 1 writes three lines for two objects.
            EXPECT_EQ(logStartingWith("vScenes: ", mark).size(), c.done.size());
            for (int d : c.done) EXPECT_TRUE(hasLog("vScenes: " + std::to_string(d), mark));
        } else {
            EXPECT_TRUE(logStartingWith("vScenes: ", mark).empty());
        }
    }
}

TEST_F(HomeRoomsTest, WayHomeSetsEachDoneObjectAtItsEndPose) {
    struct Case {
        int room;
        std::vector<int> done;
        std::vector<int> objects;
    };
    // Room 1 sets object 1 ahead of its done objects, so {0, 2} gives 1, 2, 4; the other rooms
    // give d + 1 only, so {3, 1} in room 6 gives 4, 2. An empty list in room 2 must cause no calls
    // at all.
    const std::vector<Case> cases = {
        {6, {3, 1}, {4, 2}},
        {1, {1}, {1, 3}},
        {5, {0, 2}, {1, 3}},
        {1, {0, 2}, {1, 2, 4}},
        {2, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        ASSERT_TRUE(bootAt(c.room, doneText(c.room, c.done)));
        BackGroundState* room = freshRoom(c.room);
        ASSERT_NE(room, nullptr);
        platform::SkeletonNode* spine = room->getSceneSpine();
        // Making the room has already set the done objects once, so the calls of the way home are
        // counted from this index.
        const std::size_t from = spine->calls().size();
        room->VisibleObjectAction(nullptr, true);
        const auto& calls = spine->calls();
        // Each object brings one SetAnimation followed by one Update of 100 s, so the first
        // object's pair sits at from and from + 1, the second's at from + 2 and from + 3.
        ASSERT_EQ(calls.size() - from, 2 * c.objects.size());
        for (std::size_t i = 0; i < c.objects.size(); ++i) {
            const platform::SkeletonCall& set = calls[from + 2 * i];
            const platform::SkeletonCall& advance = calls[from + 2 * i + 1];
            EXPECT_EQ(set.kind, Kind::SetAnimation);
            EXPECT_EQ(set.track, c.objects[i]);
            EXPECT_EQ(set.name, std::to_string(c.objects[i]));
            EXPECT_FALSE(set.loop);
            EXPECT_EQ(advance.kind, Kind::Update);
            EXPECT_FLOAT_EQ(advance.value, 100.f);
            // Held at its end.
            ASSERT_NE(spine->current(c.objects[i]), nullptr);
            EXPECT_TRUE(spine->current(c.objects[i])->isComplete());
        }
    }
}

TEST_F(HomeRoomsTest, WayToTheBoardRebuildsBothSkeletonsBareAndLeavesTheReplayList) {
    ASSERT_TRUE(bootAt(5, doneText(5, {0, 2})));
    BackGroundState* room = freshRoom(5);
    ASSERT_NE(room, nullptr);
    room->ViewAction(nullptr, 5);
    // A copy, not a reference, so the comparison after the rebuild is against the list as it was
    // before.
    const std::vector<platform::SkeletonNode*> list = room->getEffectSpines();
    ASSERT_FALSE(list.empty());
    ASSERT_NE(room->getSceneSpine()->current(1), nullptr);

    // The second pass starts from skeletons that were themselves rebuilt. If a rebuild left its
    // predecessors attached, the child count would grow here.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        room->VisibleObjectAction(nullptr, false);
        platform::SkeletonNode* scene = room->getSceneSpine();
        platform::SkeletonNode* effect = room->getEffectSpine();
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(effect, nullptr);
        // Fresh: measured and cleared, no object on any track.
        EXPECT_EQ(scene->calls().size(), afterMeasuring(scene));
        EXPECT_EQ(effect->calls().size(), afterMeasuring(effect));
        // Before the rebuild track 1 held the object of done task 0, as asserted above. Finding it
        // empty shows that the done objects are not set again on the way to the board.
        for (int track = 0; track <= 10; ++track) EXPECT_EQ(scene->current(track), nullptr);
        // The old ones are gone; the replay's skeletons stay.
        EXPECT_EQ(room->childCount(), 2 + list.size());
        EXPECT_EQ(room->getEffectSpines(), list);
        for (platform::SkeletonNode* spine : list) EXPECT_EQ(spine->parent(), room);
    }
}

// ---- the view replay -----------------------------------------------------------------------------

TEST_F(HomeRoomsTest, ViewReplayBuildsEveryObjectThenItsEffectsAndTheContinueLabel) {
    struct Case {
        const char* name;
        int room;
        int size;
        std::vector<int> objects;
        // Index into the room's task rows for the object at the same position. In room 1 the first
        // and last objects have no task of their own: with m = 3 they share rows 0 and 2, and with
        // m = 0 the last is silent.
        std::vector<int> soundRows;  // per object, -1 for none
        bool soundAtStart;
        // One more than m in rooms 2 to 5, where the last skeleton is built but queues nothing; m
        // + 2 in room 1, where each one plays.
        std::size_t effectSpines;
        int playedEffects;
        int trackBase;
        double labelAfterLast;  // after T; with no object the label comes at this time
    };
    // Here m is the size written into the room table. Room 1 runs objects 0 to m + 1, the other
    // rooms 1 to m, so m = 0 still leaves two objects in room 1 and none in room 2.
    const std::vector<Case> cases = {
        {"room 5, m = 2", 5, 2, {1, 2}, {0, 1}, false, 3, 2, 100, 3.5},
        {"room 2, m = 3", 2, 3, {1, 2, 3}, {0, 1, 2}, false, 4, 3, 100, 3.5},
        {"room 1, m = 3", 1, 3, {0, 1, 2, 3, 4}, {0, 0, 1, 2, 2}, false, 5, 5, 100, 3.5},
        {"room 1, m = 0", 1, 0, {0, 1}, {0, -1}, false, 2, 2, 100, 3.5},
        {"room 4, sounds at the start", 4, 2, {1, 2}, {0, 1}, true, 3, 2, 100, 3.5},
        {"room 3, low tracks and an earlier label", 3, 2, {1, 2}, {0, 1}, false, 3, 2, 1, 1.5},
        {"room 2, m = 0", 2, 0, {}, {}, false, 1, 0, 100, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(bootAt(c.room, doneText(c.room, {}), {{"data/task/Room_Max_Level.csv", roomSizes(c.room, c.size)}}));
        BackGroundState* room = freshRoom(c.room);
        ASSERT_NE(room, nullptr);
        const std::vector<DataInfo::tTaskOpenTable> rows = tasks()->GetTaskInfo()[c.room];

        const std::size_t mark = logMark();
        const std::size_t soundMark = harness().sounds().size();
        const double start = nowSeconds();
        room->ViewAction(nullptr, c.room);

        // Objects queued on emptied tracks, 0.8 s apart.
        platform::SkeletonNode* scene = room->getSceneSpine();
        // Both lists are read after the measuring and are compared position by position, so each
        // object needs its own SetEmpty and its own AddAnimation.
        const auto empties = callsOf(scene, Kind::SetEmpty, afterMeasuring(scene));
        const auto queued = callsOf(scene, Kind::AddAnimation, afterMeasuring(scene));
        ASSERT_EQ(queued.size(), c.objects.size());
        ASSERT_EQ(empties.size(), c.objects.size());
        double T = 0.0;
        for (std::size_t i = 0; i < queued.size(); ++i) {
            const int k = c.objects[i];
            EXPECT_EQ(empties[i].track, k);
            EXPECT_FLOAT_EQ(empties[i].value, 0.f);
            EXPECT_EQ(queued[i].track, k);
            EXPECT_EQ(queued[i].name, std::to_string(k));
            EXPECT_FALSE(queued[i].loop);
            // The delay follows the object number, not its place in the list: object 0 of room 1
            // starts at once, while object 1 starts at 0.8 s in whichever room.
            EXPECT_NEAR(queued[i].value, 0.8f * static_cast<float>(k), kValueTolerance);
            // Overwritten on each pass, so after the loop T is the end of the last object: its
            // start plus the length of its animation. Effects, the set sound and the label are
            // timed from it.
            T = 0.8 * k + scene->animationDuration(std::to_string(k));
        }

        // The effect skeletons: the played ones queue their own number at T.
        const auto& effects = room->getEffectSpines();
        ASSERT_EQ(effects.size(), c.effectSpines);
        for (std::size_t j = 0; j < effects.size(); ++j) {
            const auto add = callsOf(effects[j], Kind::AddAnimation);
            if (static_cast<int>(j) >= c.playedEffects) {
                EXPECT_TRUE(add.empty()) << "effect " << j;
                continue;
            }
            ASSERT_EQ(add.size(), 1u) << "effect " << j;
            // Effect numbers start at 0 while objects mostly start at 1. With a base of 100,
            // effects 0 and 1 use tracks 100 and 101; room 3 uses 1 and 2.
            EXPECT_EQ(add[0].track, c.trackBase + static_cast<int>(j));
            EXPECT_EQ(add[0].name, std::to_string(j));
            EXPECT_NEAR(add[0].value, T, 1e-3);
        }

        const double labelAt = c.objects.empty() ? c.labelAfterLast : T + c.labelAfterLast;
        // Runs one second past the expected label, so a label that comes late is measured instead
        // of reported as -1, and the sounds due before it are in the journal for the checks below.
        const double shownAt = stepWatchingLabel(labelAt + 1.0, start, mark);
        EXPECT_NEAR(shownAt, labelAt, kTimeTolerance);

        // The task sounds, in object order.
        std::vector<Play> expected;
        for (std::size_t i = 0; i < c.objects.size(); ++i) {
            const int row = c.soundRows[i];
            if (row < 0) continue;
            ASSERT_LT(row, static_cast<int>(rows.size()));
            // In room 5 objects 1 and 2 sound at 1.8 s and 2.6 s, one second after each starts. In
            // room 4 there is no such second, so they sound at 0.8 s and 1.6 s.
            const double at = 0.8 * c.objects[i] + (c.soundAtStart ? 0.0 : 1.0);
            expected.push_back({"sound/" + rows[static_cast<std::size_t>(row)].SoundString + ".ogg", at});
        }
        const std::vector<Play> played = playsSince(soundMark, start, "sound/Task_");
        ASSERT_EQ(played.size(), expected.size());
        for (std::size_t i = 0; i < played.size(); ++i) {
            EXPECT_EQ(played[i].path, expected[i].path);
            EXPECT_NEAR(played[i].at, expected[i].at, kTimeTolerance);
        }
        const std::vector<Play> set = playsSince(soundMark, start, "sound/Object_Set_2.ogg");
        if (c.objects.empty()) {
            EXPECT_TRUE(set.empty());
        } else {
            // One set sound for the whole replay, at the end of the last object, however many
            // objects there are.
            ASSERT_EQ(set.size(), 1u);
            EXPECT_NEAR(set[0].at, T, kTimeTolerance);
        }
    }
}

TEST_F(HomeRoomsTest, ViewReplaySoundsOutliveTheRoomAndItsLabelDoesNot) {
    ASSERT_TRUE(bootAt(5, doneText(5, {}), {{"data/task/Room_Max_Level.csv", roomSizes(5, 2)}}));
    BackGroundState* room = freshRoom(5);
    ASSERT_NE(room, nullptr);
    const std::size_t mark = logMark();
    const std::size_t soundMark = harness().sounds().size();
    const double start = nowSeconds();
    room->ViewAction(nullptr, 5);
    // Read before the room is destroyed, since the skeleton goes with it. Object 2 starts at 1.6
    // s.
    const double T = 1.6 + room->getSceneSpine()->animationDuration("2");
    // Sixty frames are one second, which is before the first task sound at 1.8 s, so each sound
    // checked below falls due after the room is gone.
    step(60);
    ASSERT_TRUE(Room5::DestroyInstance());

    // The label would be due at T + 3.5; watching until T + 4.5 and still getting -1 shows that it
    // was dropped with the room.
    EXPECT_LT(stepWatchingLabel(T + 4.5, start, mark), 0.0);
    const std::vector<Play> played = playsSince(soundMark, start, "sound/Task_");
    ASSERT_EQ(played.size(), 2u);
    EXPECT_NEAR(played[0].at, 1.8, kTimeTolerance);
    EXPECT_NEAR(played[1].at, 2.6, kTimeTolerance);
    const std::vector<Play> set = playsSince(soundMark, start, "sound/Object_Set_2.ogg");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_NEAR(set[0].at, T, kTimeTolerance);
}

TEST_F(HomeRoomsTest, ViewReplayOfARoomSizedBeyondItsRowsPlaysNothingForTheExtraObject) {
    // Room 5 ships six rows; a size of 7 asks for a seventh row's sound.
    ASSERT_TRUE(bootAt(5, doneText(5, {}), {{"data/task/Room_Max_Level.csv", roomSizes(5, 7)}}));
    ASSERT_EQ(tasks()->GetTaskInfo()[5].size(), 6u);
    BackGroundState* room = freshRoom(5);
    ASSERT_NE(room, nullptr);
    const std::size_t mark = logMark();
    const std::size_t soundMark = harness().sounds().size();
    const double start = nowSeconds();
    room->ViewAction(nullptr, 5);
    // Seven objects by the table size plus the one extra skeleton, so the effects follow the size
    // and not the number of rows.
    EXPECT_EQ(room->getEffectSpines().size(), 8u);
    // The seventh object starts at 5.6 s and the label follows 3.5 s after its end, so twelve
    // seconds leave up to 2.9 s for its animation.
    step(60 * 12);

    const std::vector<Play> played = playsSince(soundMark, start, "sound/Task_");
    ASSERT_EQ(played.size(), 6u);
    // The last sound heard belongs to the sixth object, at 5.8 s. The seventh asks with an empty
    // name, which is logged once and plays nothing, and the label still comes.
    EXPECT_NEAR(played.back().at, 0.8 * 6 + 1.0, kTimeTolerance);
    EXPECT_EQ(logStartingWith("[SoundManager] table sound name \"\"", mark).size(), 1u);
    EXPECT_TRUE(continueLabelShown(mark));
}

// ---- table sound names ---------------------------------------------------------------------------

TEST_F(HomeRoomsTest, TableSoundNamesPlayOnlyWhenMadeOfLettersDigitsAndUnderscores) {
    struct Case {
        std::string name;
        bool plays;
    };
    // The refused names cover the empty string, path characters, a space, a hyphen and a dot. The
    // name is placed between "sound/" and ".ogg", so it has to be a bare name without an
    // extension.
    const std::vector<Case> cases = {
        {"Task_1_0", true}, {"", false}, {"../../x", false}, {"a b", false}, {"Meow-1", false}, {"x.ogg", false},
    };
    ASSERT_TRUE(bootAt(1, doneText(1, {})));
    SoundManager* sound = SoundManager::GetInstance();
    ASSERT_NE(sound, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t mark = logMark();
        const std::size_t soundMark = harness().sounds().size();
        // Twice, a frame apart beyond the interval: a refused name is logged once.
        sound->PlayTableSoundEffect(c.name, 0, false);
        step(1);
        sound->PlayTableSoundEffect(c.name, 0, false);
        int plays = 0;
        const auto& sounds = harness().sounds();
        // Counts plays of any path since the mark, so a refused name that ended up playing some
        // other file would be caught too.
        for (std::size_t i = soundMark; i < sounds.size(); ++i) plays += sounds[i].op == "play" ? 1 : 0;
        EXPECT_EQ(plays, c.plays ? 2 : 0);
        // Two calls with a refused name give one line, while an accepted name plays twice and logs
        // no line of this kind.
        EXPECT_EQ(logStartingWith("[SoundManager] table sound name", mark).size(), c.plays ? 0u : 1u);
    }
}

}  // namespace
