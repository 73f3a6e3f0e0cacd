// The room-complete show: what it leaves at its start (fresh skeletons, an earlier replay's list
// gone), its timeline in rooms 1 to 4 (objects, task sounds, effects, the cat, the continue label
// and the task button's bounce), the characters' times, the fanfare against the synchronous stop of
// the music, the confetti's draws and their removal, a show without its skeletons and pictures,
// and room 7, whose task button never bounces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "common/CustomLabel.h"
#include "fx/BuildAllContinueFx.h"
#include "fx/FxManager.h"
#include "game_fixture.h"
#include "home_fixture.h"
#include "home/BackGround.h"
#include "home/BackGroundState.h"
#include "home/Cat.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/clock.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tasks/UITaskButton.h"
#include "ui/UIManager.h"

namespace {

using velmora::test::kShippedSizes;
using velmora::test::shippedAsset;
using velmora::test::roomSizes;

using velmora::test::GameBootOptions;
using velmora::test::StoreEntry;
using Kind = platform::SkeletonCall::Kind;
template <class T>
using Ref = platform::Ref<T>;

// Tests step the game one frame at a time, and stepWatching turns seconds into step counts with
// this length.
constexpr double kFrameSeconds = 1.0 / 60.0;
// A timed call lands within two frames of its time.
constexpr double kTimeTolerance = 2.5 * kFrameSeconds;
// For values read straight from a node or a recorded call, such as positions, scales and queued
// delays. Times seen by sampling frames need kTimeTolerance instead.
constexpr float kValueTolerance = 1e-3f;
constexpr int kConfettiCount = 80;
// A picture digit and ".png" follow, so draw 7 gives "area_and_eff07.png". The banner's
// "area_and_completed.png" does not match the prefix, which keeps it out of confetti().
const char* const kConfettiPrefix = "area_and_eff0";

// Every task of room `room` (of `size` tasks) done.
std::string allDone(int room, int size) {
    // The text holds one bracketed group for each of seven rooms, and the groups of the other
    // rooms stay empty. Room 2 with 3 tasks gives "()(0#1#2#)()()()()()".
    std::string text;
    for (int r = 1; r <= 7; ++r) {
        text += "(";
        if (r == room) {
            for (int d = 0; d < size; ++d) text += std::to_string(d) + "#";
        }
        text += ")";
    }
    return text;
}

// Sound records carry milliseconds that plays() compares with a start taken here, so both must
// come from the same clock.
double nowSeconds() { return static_cast<double>(platform::clock::monotonicMillis()) / 1000.0; }

// Keeps the calls in the order they were made, so entry i of one kind can be paired with entry i
// of another. The result is a copy and does not change when the skeleton gets more calls.
std::vector<platform::SkeletonCall> callsOf(const platform::SkeletonNode* spine, Kind kind) {
    std::vector<platform::SkeletonCall> out;
    for (const auto& c : spine->calls()) {
        if (c.kind == kind) out.push_back(c);
    }
    return out;
}

// A task button that notes when the show asks it to bounce.
class RecordingTaskButton : public UITaskButton {
public:
    const char* typeName() const override { return "RecordingTaskButton"; }
    void RunTaskBtnBounceAction() override {
        // Notes the time first, then hands on to the base class, so the button still behaves as a
        // real one. The times are absolute; a test subtracts its own start.
        bounces.push_back(nowSeconds());
        UITaskButton::RunTaskBtnBounceAction();
    }
    std::vector<double> bounces;
};

// Seconds after a start at which each watched condition first held (-1: never).
class Watch {
public:
    // Conditions are tested in the order they were added. One may therefore rely on a time or flag
    // that an earlier one set in the same frame.
    void add(const std::string& name, std::function<bool()> holds) { m_items.push_back({name, std::move(holds), -1.0}); }
    void sample(double since) {
        for (Item& item : m_items) {
            // Only the first frame counts: once a time is set, the condition is not called again.
            // A condition that also updates shared state stops doing so from then on.
            if (item.at < 0.0 && item.holds()) item.at = nowSeconds() - since;
        }
    }
    // An unknown name fails the test and returns -2, which differs from the -1 of a condition that
    // never held. Conditions may call this while sample() runs, since it only reads the list.
    double at(const std::string& name) const {
        for (const Item& item : m_items) {
            if (item.name == name) return item.at;
        }
        ADD_FAILURE() << "no watch " << name;
        return -2.0;
    }

private:
    struct Item {
        std::string name;
        std::function<bool()> holds;
        double at;
    };
    std::vector<Item> m_items;
};

class HomeCompleteShowTest : public velmora::test::GameFixture {
protected:
    // A later launch at home in room `roomNumber`, every one of its `size` tasks done, the cats of
    // rooms 2 and 3 joined, no popup open; `manifestLines` go in front of the shipped manifest.
    bool bootHome(int roomNumber, int size, const std::string& manifestLines = "", bool music = true) {
        GameBootOptions o;
        // The music option is the third field of OptionInfo: "0#1#1#1#" has it on, "0#1#0#1#" off.
        // SceneLevelOfTask marks the tasks of the tested room alone as done.
        o.store = {StoreEntry::Bool("NotFirstLogin", true), StoreEntry::Bool("IsFirstOpened", true),
                   StoreEntry::String("OptionInfo", music ? "0#1#1#1#" : "0#1#0#1#"),
                   StoreEntry::Int("CurrentTaskLevel", roomNumber), StoreEntry::String("TaskOpenInfo", "1#1#1#1#1#1#1#"),
                   StoreEntry::String("SceneLevelOfTask", allDone(roomNumber, size)),
                   StoreEntry::String("CatOpenInfo", "(2#1)(3#1)(4#0)(5#0)(6#0)(7#0)")};
        // Gets the same room and size as allDone above. The two must agree, or the room would not
        // count as complete.
        o.assetOverrides["data/task/Room_Max_Level.csv"] = roomSizes(roomNumber, size);
        // With no extra lines the manifest is not overridden at all. Extra lines must end in a
        // newline, because the shipped text is appended directly after them.
        if (!manifestLines.empty()) o.assetOverrides["assets.manifest"] = manifestLines + shippedAsset("assets.manifest");
        if (!bootGame(o)) return false;
        // The title has to be over before popups are closed, and the second wait lets the closing
        // settle before a test takes its marks and start time.
        runToTitleEnd();
        step(60);
        UIManager::GetInstance()->CloseAllPopup();
        step(120);
        // False when either object is absent, so callers wrap this in ASSERT_TRUE before they use
        // home() or room() without a check.
        return home() && room();
    }

    // Looked up afresh on each call, because a test that boots several times in a loop gets a new
    // game each time.
    static BackGround* home() { return game() ? game()->getBackGround() : nullptr; }
    static BackGroundState* room() { return home() ? home()->getBackGroundState() : nullptr; }
    static MainHud* hud() { return UIManager::GetInstance()->getMainHud(); }
    static DataInfo* tasks() { return UserSaveData::GetInstance()->GetDataInfo(UserSaveData::TASK_INFO); }
    static CustomLabel* continueLabel() {
        // The cast gives null both for an absent effect and for one of another type, so the label
        // is null until the continue effect exists.
        auto* fx = dynamic_cast<BuildAllContinueFx*>(FxManager::GetInstance()->GetFx(FxManager::FX_BUILD_ALL_CONTINUE));
        return fx ? fx->getContinueLabel() : nullptr;
    }
    static bool labelShown() {
        // An absent label and a hidden one both count as not shown, so this can be polled from the
        // first frame.
        CustomLabel* label = continueLabel();
        return label && label->isVisible();
    }
    // The confetti pieces on the home node.
    static std::vector<platform::SpriteNode*> confetti() {
        // Looks at direct children only and keeps their order. The confetti tests take the front
        // entry as the first piece drawn. Hidden pieces are included.
        std::vector<platform::SpriteNode*> out;
        for (platform::Node* child : home()->children()) {
            auto* sprite = dynamic_cast<platform::SpriteNode*>(child);
            if (sprite && sprite->frameName().compare(0, std::string(kConfettiPrefix).size(), kConfettiPrefix) == 0) {
                out.push_back(sprite);
            }
        }
        return out;
    }

    struct Play {
        std::string path;
        // Seconds after the start passed to plays(), not an absolute time.
        double at;
        bool loop;
    };
    // `from` is the size of the sound list noted before the action under test, so earlier sounds
    // are skipped. An exact file name also works as a prefix.
    std::vector<Play> plays(std::size_t from, double start, const std::string& prefix) {
        std::vector<Play> out;
        const auto& sounds = harness().sounds();
        for (std::size_t i = from; i < sounds.size(); ++i) {
            const platform::SoundRecord& s = sounds[i];
            if (s.op == "play" && s.path.compare(0, prefix.size(), prefix) == 0) {
                out.push_back({s.path, static_cast<double>(s.millis) / 1000.0 - start, s.loop});
            }
        }
        return out;
    }

    void stepWatching(Watch& watch, double seconds, double start) {
        // Rounds up so that the whole span is covered: 0.11 s is 6.6 frames and becomes 7.
        const int frames = static_cast<int>(std::ceil(seconds / kFrameSeconds));
        for (int i = 0; i < frames; ++i) {
            // The first sample comes after one step, so something that already holds at the start
            // is noted at about 0.017 s. An expected time of 0.0 still passes within
            // kTimeTolerance.
            step(1);
            watch.sample(start);
        }
    }
};

// ---- the start --------------------------------------------------------------------------------

TEST_F(HomeCompleteShowTest, StartReplacesTheRoomsSkeletonsAndEmptiesAnEarlierReplaysList) {
    struct Case {
        int room;
        int size;
        std::size_t effectSpines;
    };
    for (const Case& c : {Case{1, 2, 4}, Case{2, 3, 4}, Case{6, 5, 6}}) {
        SCOPED_TRACE(c.room);
        ASSERT_TRUE(bootHome(c.room, c.size));
        BackGroundState* state = room();
        // An earlier view replay leaves its list behind.
        state->ViewAction(home(), c.room);
        // Holding references keeps the old skeletons alive after the room drops them. Their parent
        // can then still be read, and no new skeleton can be given the address of an old one,
        // which the pointer comparisons below depend on.
        const std::vector<Ref<platform::SkeletonNode>> earlier(state->getEffectSpines().begin(),
                                                               state->getEffectSpines().end());
        ASSERT_FALSE(earlier.empty());
        const Ref<platform::SkeletonNode> oldScene(state->getSceneSpine());
        const Ref<platform::SkeletonNode> oldEffect(state->getEffectSpine());
        ASSERT_TRUE(oldScene && oldEffect);

        // No frame is stepped before the checks that follow, so they cover what the call does
        // synchronously.
        home()->BuildAllAction();

        EXPECT_EQ(oldScene->parent(), nullptr);
        EXPECT_EQ(oldEffect->parent(), nullptr);
        for (const auto& spine : earlier) EXPECT_EQ(spine->parent(), nullptr);
        // The single effect skeleton is taken away without a successor, unlike the scene skeleton
        // and the list, which are filled again.
        EXPECT_EQ(state->getEffectSpine(), nullptr);

        platform::SkeletonNode* scene = state->getSceneSpine();
        ASSERT_NE(scene, nullptr);
        EXPECT_NE(scene, oldScene.get());
        EXPECT_EQ(scene->parent(), state);
        const auto& fresh = state->getEffectSpines();
        ASSERT_EQ(fresh.size(), c.effectSpines);
        for (platform::SkeletonNode* spine : fresh) {
            EXPECT_EQ(spine->parent(), state);
            // Compares each new skeleton with every old one, so reusing even one of the earlier
            // list would fail.
            for (const auto& old : earlier) EXPECT_NE(spine, old.get());
        }

        // The characters wait hidden; the dark back comes in.
        ASSERT_NE(home()->getSorka(), nullptr);
        ASSERT_NE(home()->getTrumpet(), nullptr);
        EXPECT_FALSE(home()->getSorka()->isVisible());
        EXPECT_FALSE(home()->getTrumpet()->isVisible());
        EXPECT_TRUE(hud()->getBackBG()->isVisible());
        // The banner is not there yet when the call returns; the next test finds it after one
        // frame.
        EXPECT_EQ(home()->getRibbon(), nullptr);
    }
}

TEST_F(HomeCompleteShowTest, CharactersAndBannerArePlacedOnTheHomeNode) {
    ASSERT_TRUE(bootHome(2, 3));
    const std::size_t mark = logMark();
    home()->BuildAllAction();
    // The banner and the confetti arrive with the first frame. Without this step getRibbon() would
    // still be null.
    step(1);
    EXPECT_TRUE(hasLog("[HudMode] HUD_MODE_HIDE_ALL", mark));
    const platform::Size vs = runtime().visibleSize();
    struct Expected {
        const char* name;
        platform::Node* node;
        float x, y, scale;
        int localZ;
        float globalZ;
    };
    // All three share local order 1, so it is the global orders 3, 2 and 1 that tell sorka,
    // trumpet and banner apart. Positions are fractions of the visible size and hold for any
    // screen.
    const Expected cases[] = {
        {"sorka", home()->getSorka(), 0.5f * vs.width, 0.1f * vs.height, 0.425f, 1, 3.f},
        {"trumpet", home()->getTrumpet(), 0.5f * vs.width, 0.f, 1.25f, 1, 2.f},
        {"banner", home()->getRibbon(), 0.5f * vs.width, 0.8f * vs.height, 1.f, 1, 1.f},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.name);
        ASSERT_NE(e.node, nullptr);
        EXPECT_EQ(e.node->parent(), home());
        EXPECT_NEAR(e.node->position().x, e.x, kValueTolerance);
        EXPECT_NEAR(e.node->position().y, e.y, kValueTolerance);
        EXPECT_NEAR(e.node->scaleX(), e.scale, kValueTolerance);
        EXPECT_EQ(e.node->localZOrder(), e.localZ);
        EXPECT_FLOAT_EQ(e.node->globalZOrder(), e.globalZ);
    }
    EXPECT_NEAR(home()->getSorka()->timeScale(), 1.18f, kValueTolerance);
    EXPECT_EQ(home()->getRibbon()->frameName(), "area_and_completed.png");
    // All pieces are created together with the banner, though each stays hidden until its own
    // delay has passed.
    EXPECT_EQ(confetti().size(), static_cast<std::size_t>(kConfettiCount));
}

// ---- the timeline -----------------------------------------------------------------------------

TEST_F(HomeCompleteShowTest, TimelineOfEachRoomFollowsItsLastObject) {
    struct Case {
        const char* name;
        int room;
        int size;
        std::string sceneLine;  // the room skeleton, its last object made longer
        std::vector<int> objects;
        // For each entry of `objects`, the index of the task whose sound it plays. In room 1 two
        // objects belong to one task, so {0, 0, 1, 1} plays each task's sound twice.
        std::vector<int> soundRows;
        double soundOffset;  // after the object's start
        std::size_t effectSpines;
        // Effect j is queued on track trackBase + j: 100 to 103 in room 1, but 1 to 3 in room 3.
        int trackBase;
        // Seconds from the start of the effects to the continue label and the bounce; room 3 waits
        // 2 instead of 3.
        double labelAfterEffects;
        bool catBack;  // the room's cat has joined and shows again
    };
    // The length of the last object moves everything after it. In room 3 object 2 starts at 6.3 +
    // 1.6 = 7.9 s and lasts 2.0 s, so effects start at 9.9 s, are gone at 10.9 s, and the label
    // shows at 11.9 s.
    const std::vector<Case> cases = {
        {"room 1, two tasks", 1, 2,
         "skeleton spine/task/Room1/island anims 0=1.0,1=1.2,2=1.5,3=2.5 bounds -800 -450 1600 900\n", {0, 1, 2, 3},
         {0, 0, 1, 1}, 1.7, 4, 100, 3.0, false},
        {"room 2, three tasks", 2, 3,
         "skeleton spine/task/Room2/home anims 0=1.0,1=1.2,2=1.5,3=2.0 bounds -800 -450 1600 900\n", {1, 2, 3},
         {0, 1, 2}, 1.7, 4, 100, 3.0, true},
        {"room 3, low tracks, a shorter pause", 3, 2,
         "skeleton spine/task/Room3/02 anims 0=1.0,1=1.2,2=2.0 bounds -800 -450 1600 900\n", {1, 2}, {0, 1}, 1.7, 3,
         1, 2.0, true},
        {"room 4, sounds a second earlier", 4, 2, "", {1, 2}, {0, 1}, 0.7, 3, 100, 3.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(bootHome(c.room, c.size, c.sceneLine));
        // A copy taken before the show starts, so the expected sound names cannot change with the
        // data while it runs. The outer index is the room number itself.
        const std::vector<DataInfo::tTaskOpenTable> rows = tasks()->GetTaskInfo()[c.room];
        BackGroundState* state = room();
        Cat* cat = home()->getCat();
        ASSERT_NE(cat, nullptr);

        // The show asks the HUD's task button to bounce: a recording one stands in for it.
        UIManager* ui = UIManager::GetInstance();
        // Keeps the real HUD alive while the bare one takes its place, so that it can be put back
        // afterwards.
        const Ref<MainHud> realHud(ui->getMainHud());
        Ref<MainHud> bareHud(new (std::nothrow) MainHud());
        bareHud->release();  // the Ref holds the one reference
        Ref<RecordingTaskButton> button(platform::create<RecordingTaskButton>());
        ASSERT_TRUE(button);
        bareHud->InsertContainerUIBtn({}, UI_TYPE_TASK_BTN, button.get());
        // Has to happen before the show starts, so that its HUD calls reach the bare HUD and the
        // recording button.
        ui->setMainHud(bareHud.get());

        const std::size_t soundMark = harness().sounds().size();
        // Taken directly before the call, since the expected times all count from this moment.
        const double start = nowSeconds();
        home()->BuildAllAction();

        platform::SkeletonNode* scene = state->getSceneSpine();
        ASSERT_NE(scene, nullptr);
        // The scene's calls are all made at once with delays, so they can be checked before any
        // frame is stepped. Each object has one SetEmpty and one AddAnimation on a track of its
        // own.
        const auto empties = callsOf(scene, Kind::SetEmpty);
        const auto queued = callsOf(scene, Kind::AddAnimation);
        ASSERT_EQ(queued.size(), c.objects.size());
        ASSERT_EQ(empties.size(), c.objects.size());
        for (std::size_t i = 0; i < queued.size(); ++i) {
            const int k = c.objects[i];
            EXPECT_EQ(empties[i].track, k);
            EXPECT_EQ(queued[i].track, k);
            EXPECT_EQ(queued[i].name, std::to_string(k));
            EXPECT_FALSE(queued[i].loop);
            // The recorded value of a queued animation is its delay. Objects start 0.8 s apart by
            // number, not by place in the list: object 3 starts at 6.3 + 2.4 = 8.7 s even where
            // the list begins with 1.
            EXPECT_NEAR(queued[i].value, 6.3 + 0.8 * k, kValueTolerance);
        }
        const int last = c.objects.back();
        // The effects wait until the last object has played to its end. The duration is read from
        // the loaded skeleton, so the sum follows its data.
        const double effectsAt = 6.3 + 0.8 * last + scene->animationDuration(std::to_string(last));

        const auto& effects = state->getEffectSpines();
        ASSERT_EQ(effects.size(), c.effectSpines);
        // `effects` refers to the room's own list, which the show empties later. These references
        // allow the removed skeletons to be inspected afterwards.
        const std::vector<Ref<platform::SkeletonNode>> held(effects.begin(), effects.end());
        for (std::size_t j = 0; j < effects.size(); ++j) {
            const auto add = callsOf(effects[j], Kind::AddAnimation);
            ASSERT_EQ(add.size(), 1u) << "effect " << j;
            // Tracks count from the base and names from 1, so in room 1 the first effect plays "1"
            // on track 100. All effects share one start time.
            EXPECT_EQ(add[0].track, c.trackBase + static_cast<int>(j));
            EXPECT_EQ(add[0].name, std::to_string(j + 1));
            EXPECT_NEAR(add[0].value, effectsAt, kValueTolerance);
        }

        Watch watch;
        // Only the first effect is timed; the loop after the run checks that the others have left
        // too.
        watch.add("effects gone", [&] { return held.front()->parent() == nullptr; });
        watch.add("cat back", [&] { return cat->GetShow(); });
        watch.add("label", [] { return labelShown(); });
        // Runs one second past the label, so that a second bounce or a repeated sound would be
        // recorded as well.
        stepWatching(watch, effectsAt + c.labelAfterEffects + 1.0, start);
        // Put back before the checks below, because a failing ASSERT leaves the function at once.
        ui->setMainHud(realHud.get());

        EXPECT_NEAR(watch.at("effects gone"), effectsAt + 1.0, kTimeTolerance);
        for (const auto& spine : held) EXPECT_EQ(spine->parent(), nullptr);
        EXPECT_TRUE(state->getEffectSpines().empty());
        if (c.catBack) {
            EXPECT_NEAR(watch.at("cat back"), effectsAt + 1.0, kTimeTolerance);
        } else {
            // A negative time means the cat never showed during the run. Room 4's cat is stored as
            // not joined, and room 1 has no cat entry in the store.
            EXPECT_LT(watch.at("cat back"), 0.0);
        }
        EXPECT_NEAR(watch.at("label"), effectsAt + c.labelAfterEffects, kTimeTolerance);
        ASSERT_EQ(button->bounces.size(), 1u);
        EXPECT_NEAR(button->bounces[0] - start, effectsAt + c.labelAfterEffects, kTimeTolerance);

        std::vector<Play> expected;
        for (std::size_t i = 0; i < c.objects.size(); ++i) {
            const std::size_t row = static_cast<std::size_t>(c.soundRows[i]);
            ASSERT_LT(row, rows.size());
            // Sounds follow the start of their object by a fixed offset. In room 4 object 2 gives
            // 6.3 + 1.6 + 0.7 = 8.6 s, where the other rooms' offset would give 9.6 s.
            expected.push_back({"sound/" + rows[row].SoundString + ".ogg", 6.3 + 0.8 * c.objects[i] + c.soundOffset, false});
        }
        const std::vector<Play> played = plays(soundMark, start, "sound/Task_");
        ASSERT_EQ(played.size(), expected.size());
        for (std::size_t i = 0; i < played.size(); ++i) {
            EXPECT_EQ(played[i].path, expected[i].path);
            EXPECT_NEAR(played[i].at, expected[i].at, kTimeTolerance);
        }
        // However many objects a room has, this sound is heard once, as the effects start.
        const std::vector<Play> set = plays(soundMark, start, "sound/Object_Set_2.ogg");
        ASSERT_EQ(set.size(), 1u);
        EXPECT_NEAR(set[0].at, effectsAt, kTimeTolerance);
    }
}

TEST_F(HomeCompleteShowTest, CharactersKeepTheirTimesWhateverTheRoom) {
    ASSERT_TRUE(bootHome(2, 3));
    const std::size_t soundMark = harness().sounds().size();
    const double start = nowSeconds();
    home()->BuildAllAction();
    // The show removes both characters before the run ends, yet their tracks are read after it, so
    // the test holds its own references.
    const Ref<platform::SkeletonNode> sorka(home()->getSorka());
    const Ref<platform::SkeletonNode> trumpet(home()->getTrumpet());
    ASSERT_TRUE(sorka && trumpet);
    platform::Node* back = hud()->getBackBG();

    Watch watch;
    watch.add("trumpet shown", [&] { return trumpet->isVisible(); });
    // A skeleton may have nothing on track 0 yet, so the entry is tested before its name is read.
    watch.add("trumpet clear", [&] { return trumpet->current(0) && trumpet->current(0)->name() == "clear"; });
    watch.add("sorka shown", [&] { return sorka->isVisible(); });
    watch.add("sorka 01", [&] { return sorka->current(0) && sorka->current(0)->name() == "01"; });
    watch.add("back full", [&] { return back->opacity() == 180; });
    // The fade out starts once the back has come in fully.
    bool full = false;
    watch.add("back fading", [&] {
        // `fading` is worked out before `full` is updated, so the frame that first finds the back
        // at 180 and at rest does not count as fading. A later frame with an action running does.
        const bool fading = full && back->runningActionCount() > 0;
        full = full || (back->opacity() == 180 && back->runningActionCount() == 0);
        return fading;
    });
    // Depends on the flag set by the watch above and so must be added after it. The flag stays
    // true once that watch has its time and is no longer called.
    watch.add("back hidden", [&] { return full && !back->isVisible(); });
    watch.add("banner", [&] { return home()->getRibbon() != nullptr; });
    // The ribbon is also null before the banner appears. Asking for the banner's own time first
    // separates "gone" from "not there yet".
    watch.add("banner gone", [&] { return watch.at("banner") >= 0.0 && home()->getRibbon() == nullptr; });
    // The home node forgets the sorka as it leaves.
    watch.add("sorka gone", [&] { return sorka->parent() == nullptr && home()->getSorka() == nullptr; });
    watch.add("trumpet gone", [&] { return trumpet->parent() == nullptr && home()->getTrumpet() == nullptr; });
    // The last expected event is the trumpet leaving at 8.0 s, which leaves a second to spare.
    stepWatching(watch, 9.0, start);

    // The back needs 0.2 s to come in and 0.2 s to go, from 7.0 to 7.2 s. The trumpet outlasts the
    // sorka and the banner by a second.
    const struct {
        const char* name;
        double at;
    } times[] = {{"trumpet shown", 1.0}, {"trumpet clear", 1.0}, {"sorka shown", 1.5}, {"sorka 01", 1.5},
                 {"back full", 0.2},     {"back fading", 7.0},   {"back hidden", 7.2},   {"banner", 0.0},       {"banner gone", 7.0},
                 {"sorka gone", 7.0},    {"trumpet gone", 8.0}};
    for (const auto& t : times) EXPECT_NEAR(watch.at(t.name), t.at, kTimeTolerance) << t.name;
    EXPECT_FALSE(back->isVisible());
    EXPECT_FALSE(trumpet->current(0)->loop());
    EXPECT_FALSE(sorka->current(0)->loop());

    const std::vector<Play> horn = plays(soundMark, start, "sound/Trumpet.ogg");
    ASSERT_EQ(horn.size(), 1u);
    // The horn sounds 0.6 s after the trumpet has become visible.
    EXPECT_NEAR(horn[0].at, 1.6, kTimeTolerance);
}

// ---- the music --------------------------------------------------------------------------------

TEST_F(HomeCompleteShowTest, FanfareOutlivesTheSynchronousStopAndFollowsTheMusicOption) {
    for (bool music : {true, false}) {
        SCOPED_TRACE(music ? "music on" : "music off");
        ASSERT_TRUE(bootHome(2, 3, "", music));
        const std::size_t soundMark = harness().sounds().size();
        const double start = nowSeconds();
        home()->BuildAllAction();

        // The room's music stops at once; the fanfare comes in the next frame.
        const auto& sounds = harness().sounds();
        // Searches just the records made since the mark, before any frame is stepped, so only a
        // synchronous stop can set this.
        bool stoppedAtOnce = false;
        for (std::size_t i = soundMark; i < sounds.size(); ++i) {
            stoppedAtOnce = stoppedAtOnce || (sounds[i].op == "stop" && sounds[i].path == "sound/BGM_Title.ogg");
        }
        // With the option off there must be no stop record for the title music, so the flag has to
        // equal the option in both directions.
        EXPECT_EQ(stoppedAtOnce, music);
        // If the fanfare were already recorded here, it would have been started in the same call
        // as the stop rather than in a later frame.
        EXPECT_TRUE(plays(soundMark, start, "sound/all_build_result2.ogg").empty());

        // 16 s reaches the label: object 3 starts at 8.7 s and the label follows 3 s after its
        // end, which leaves room for an animation of up to 4.3 s.
        step(60 * 16);
        const std::vector<Play> fanfare = plays(soundMark, start, "sound/all_build_result2.ogg");
        if (music) {
            ASSERT_EQ(fanfare.size(), 1u);
            EXPECT_FALSE(fanfare[0].loop);
            EXPECT_NEAR(fanfare[0].at, 0.0, kTimeTolerance);
        } else {
            EXPECT_TRUE(fanfare.empty());
        }

        // The tap on the label brings the title music back only with the option on.
        ASSERT_TRUE(labelShown());
        // A second mark, so that only sounds caused by the tap are counted.
        const std::size_t tapMark = harness().sounds().size();
        EXPECT_TRUE(harness().tapNode(continueLabel()));
        step(2);
        EXPECT_EQ(plays(tapMark, start, "sound/BGM_Title.ogg").size(), music ? 1u : 0u);
    }
}

// ---- the confetti -----------------------------------------------------------------------------

TEST_F(HomeCompleteShowTest, ConfettiDrawsInItsOrderFliesAndRemovesItself) {
    constexpr std::uint32_t kSeed = 4712;
    ASSERT_TRUE(bootHome(2, 3));
    const platform::Size vs = runtime().visibleSize();
    // Seeded immediately before the call with no frame in between, so the first piece takes the
    // first numbers of the sequence.
    platform::random::seed(kSeed);
    EXPECT_TRUE(home()->CreateRibbon());
    std::vector<platform::SpriteNode*> pieces = confetti();
    ASSERT_EQ(pieces.size(), static_cast<std::size_t>(kConfettiCount));

    // The first piece, drawn again from the same seed in the same order.
    platform::random::seed(kSeed);
    // Each draw moves the generator on. The order and the ranges here must match those of
    // CreateRibbon; one draw added, dropped or swapped there shifts the values after it.
    int picture = platform::random::randInt(1, 7);
    if (picture == 6) picture = 7;
    // A side of -1 starts at the right, at 0.85 of the width, and flies left; 1 starts at 0.15 and
    // flies right.
    const int side = platform::random::randInt(0, 1) == 0 ? -1 : 1;
    const int jx = platform::random::randInt(-20, 20);
    const int jy = platform::random::randInt(-20, 20);
    // The next four draws shape the flight as offsets from the start: a and b give the first
    // control point, c and d the end point.
    const float a = platform::random::randReal(50.f, 500.f);
    const float b = platform::random::randReal(100.f, 300.f);
    const float c = platform::random::randReal(50.f, 800.f);
    const float d = platform::random::randReal(550.f, 600.f);
    const float delay = platform::random::randReal(0.f, 1.f);
    // `turn` is how long the rotation lasts and `curve`, drawn last, how long the movement lasts.
    // They are drawn separately, so either can finish first.
    const float turn = platform::random::randReal(1.f, 2.f);
    const float skewX = platform::random::randReal(0.f, 360.f);
    const float skewY = platform::random::randReal(0.f, 360.f);
    const float curve = platform::random::randReal(1.f, 2.f);

    // The piece removes itself at the end of its flight; this reference keeps it readable after
    // that.
    const Ref<platform::SpriteNode> first(pieces.front());
    EXPECT_EQ(first->frameName(), kConfettiPrefix + std::to_string(picture) + ".png");
    const platform::Vec2 from((side == -1 ? 0.85f : 0.15f) * vs.width + static_cast<float>(jx),
                              0.9f * vs.height + static_cast<float>(jy));
    EXPECT_NEAR(first->position().x, from.x, kValueTolerance);
    EXPECT_NEAR(first->position().y, from.y, kValueTolerance);
    EXPECT_EQ(first->localZOrder(), 0);
    EXPECT_FLOAT_EQ(first->globalZOrder(), 1.f);

    // Every piece: hidden, at its corner, never picture 6.
    for (platform::SpriteNode* piece : pieces) {
        EXPECT_FALSE(piece->isVisible());
        EXPECT_NE(piece->frameName(), "area_and_eff06.png");
        const float x = piece->position().x;
        // The draws move a piece by at most 20 in each direction, so it must lie within 20 of one
        // of the two corners.
        const bool right = std::fabs(x - 0.85f * vs.width) <= 20.f;
        const bool left = std::fabs(x - 0.15f * vs.width) <= 20.f;
        EXPECT_TRUE(right || left) << x;
        EXPECT_LE(std::fabs(piece->position().y - 0.9f * vs.height), 20.f);
    }

    // It shows after 0.5 s and its delay, and ends turned and moved by its draws.
    const double start = nowSeconds();
    Watch watch;
    watch.add("shown", [&] { return first->isVisible(); });
    watch.add("gone", [&] { return first->parent() == nullptr; });
    // Turn and movement run side by side, so the piece is done when the longer one ends.
    const double flight = std::max(turn, curve);
    bool checkedEnd = false;
    // Stops 0.1 s after the flight, while removal comes 0.2 s after it. The piece is then at rest
    // but still on the home node, and its final values can be checked.
    const int frames = static_cast<int>(std::ceil((0.5 + delay + flight + 0.1) / kFrameSeconds));
    bool checkedMiddle = false;
    for (int i = 0; i < frames; ++i) {
        step(1);
        watch.sample(start);
        // Half way: the turn's progress tells how far the curve has come.
        const float turned = first->rotationSkewX() / skewX;
        // The window from 0.4 to 0.6 is wide enough for some frame to fall into it, and the flag
        // makes the check run once.
        if (!checkedMiddle && turned > 0.4f && turned < 0.6f) {
            // Elapsed time is turned * turn, and dividing by curve gives the progress of the
            // movement. Turned 0.5 with turn 1.2 and curve 1.5 gives t = 0.4. When the movement is
            // shorter, turned 0.6 with turn 2 and curve 1 gives 1.2, hence the cap at 1.
            const float t = std::min(1.f, turned * turn / curve);
            const float u = 1.f - t;
            const platform::Vec2 c1(static_cast<float>(side) * a, -b);
            const platform::Vec2 c2(static_cast<float>(side) * c, -d);
            // Cubic Bezier weights. The second control point is also the end point, so their two
            // weights are added in w2. At t = 0.5, w1 is 0.375 and w2 is 0.375 + 0.125 = 0.5. The
            // start has offset zero and needs no term.
            const float w1 = 3.f * u * u * t, w2 = 3.f * u * t * t + t * t * t;
            EXPECT_NEAR(first->position().x, from.x + w1 * c1.x + w2 * c2.x, 1.f);
            EXPECT_NEAR(first->position().y, from.y + w1 * c1.y + w2 * c2.y, 1.f);
            checkedMiddle = true;
        }
    }
    EXPECT_TRUE(checkedMiddle);
    // The end values mean something only while the piece is still in place; the flag turns an
    // early removal into a failure instead of a skipped check.
    if (first->parent()) {
        EXPECT_NEAR(first->position().x, from.x + static_cast<float>(side) * c, 0.5f);
        EXPECT_NEAR(first->position().y, from.y - d, 0.5f);
        EXPECT_NEAR(first->rotationSkewX(), skewX, 0.5f);
        EXPECT_NEAR(first->rotationSkewY(), skewY, 0.5f);
        checkedEnd = true;
    }
    EXPECT_TRUE(checkedEnd);
    // One more second takes in the removal, which the loop above stops just short of.
    for (int i = 0; i < 60; ++i) {
        step(1);
        watch.sample(start);
    }
    EXPECT_NEAR(watch.at("shown"), 0.5 + delay, kTimeTolerance);
    // The extra 0.2 s is the pause between the end of the flight and the removal.
    EXPECT_NEAR(watch.at("gone"), 0.5 + delay + flight + 0.2, kTimeTolerance);

    // After the last flight every piece is gone; the banner stays until it is removed.
    step(60 * 3);
    EXPECT_TRUE(confetti().empty());
    ASSERT_NE(home()->getRibbon(), nullptr);
    // Removing reports true with a banner present and again with none left, so a caller may repeat
    // it.
    EXPECT_TRUE(home()->RemoveRibbon());
    EXPECT_EQ(home()->getRibbon(), nullptr);
    EXPECT_TRUE(home()->RemoveRibbon());
    EXPECT_TRUE(home()->RemoveTrumpet());
}

TEST_F(HomeCompleteShowTest, ConfettiDrawOfSixShowsPictureSeven) {
    ASSERT_TRUE(bootHome(2, 3));
    // A seed whose first picture draw is 6.
    std::uint32_t seed = 1;
    for (;; ++seed) {
        // Bounds the search, so a generator that never draws 6 fails the test instead of looping
        // forever.
        ASSERT_LT(seed, 10000u);
        platform::random::seed(seed);
        if (platform::random::randInt(1, 7) == 6) break;
    }
    // The search has used up the first draw, so the same seed is set again to let CreateRibbon
    // receive that 6.
    platform::random::seed(seed);
    home()->CreateRibbon();
    const std::vector<platform::SpriteNode*> pieces = confetti();
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(pieces.front()->frameName(), "area_and_eff07.png");
}

// ---- missing assets and room 7 ------------------------------------------------------------------

TEST_F(HomeCompleteShowTest, ShowWithoutItsCharactersAndBannerKeepsItsTimeline) {
    // Each line names one asset to be treated as missing: the two characters' skeletons and the
    // banner picture. They stand in front of the shipped manifest.
    const std::string missing =
        "missing spine/clear/character\nmissing Img/spine/sorka_object\nmissing area_and_completed.png\n";
    ASSERT_TRUE(bootHome(2, 3, missing));
    const std::size_t mark = logMark();
    const double start = nowSeconds();
    home()->BuildAllAction();
    EXPECT_EQ(home()->getSorka(), nullptr);
    EXPECT_EQ(home()->getTrumpet(), nullptr);
    // Room 2's last object is 3, so this is 8.7 s plus its length, the same sum as in a show with
    // its characters.
    const double effectsAt = 6.3 + 0.8 * 3 + room()->getSceneSpine()->animationDuration("3");

    platform::Node* back = hud()->getBackBG();
    Watch watch;
    // Needs the back to be visible by the first sample; otherwise the watch would record the first
    // frame instead of the fade out.
    watch.add("back hidden", [&] { return !back->isVisible(); });
    watch.add("label", [] { return labelShown(); });
    stepWatching(watch, effectsAt + 4.0, start);
    EXPECT_EQ(home()->getRibbon(), nullptr);
    // The same 7.2 s as with the characters present, so the back's fade does not depend on them.
    EXPECT_NEAR(watch.at("back hidden"), 7.2, kTimeTolerance);
    EXPECT_NEAR(watch.at("label"), effectsAt + 3.0, kTimeTolerance);
    // Exactly one message for each missing asset since the mark, so a failed load is reported but
    // not repeated.
    EXPECT_EQ(logStartingWith("[BackGround] skeleton spine/clear/character.skel cannot be loaded", mark).size(), 1u);
    EXPECT_EQ(logStartingWith("[BackGround] skeleton Img/spine/sorka_object.skel cannot be loaded", mark).size(), 1u);
    EXPECT_EQ(logStartingWith("[BackGround] picture area_and_completed.png cannot be loaded", mark).size(), 1u);
    EXPECT_EQ(confetti().size(), 0u);
}

TEST_F(HomeCompleteShowTest, ShowWithoutAHudStillBuildsAndEndsWithItsLabel) {
    ASSERT_TRUE(bootHome(2, 3));
    UIManager* ui = UIManager::GetInstance();
    // Holds the real HUD while the manager has none, so that it can be set again after the run.
    const Ref<MainHud> realHud(ui->getMainHud());
    ui->setMainHud(nullptr);
    const std::size_t soundMark = harness().sounds().size();
    const double start = nowSeconds();
    home()->BuildAllAction();
    const double effectsAt = 6.3 + 0.8 * 3 + room()->getSceneSpine()->animationDuration("3");
    Watch watch;
    watch.add("label", [] { return labelShown(); });
    stepWatching(watch, effectsAt + 4.0, start);
    ui->setMainHud(realHud.get());
    EXPECT_NEAR(watch.at("label"), effectsAt + 3.0, kTimeTolerance);
    // One sound for each of the room's three objects, so the task sounds do not depend on a HUD.
    EXPECT_EQ(plays(soundMark, start, "sound/Task_").size(), 3u);
    EXPECT_EQ(home()->getRibbon(), nullptr);
    EXPECT_EQ(home()->getTrumpet(), nullptr);
}

TEST_F(HomeCompleteShowTest, RoomSevenShowsTheLabelButItsButtonDoesNotBounce) {
    struct Case {
        int room;
        int size;
        bool bounces;
    };
    for (const Case& c : {Case{2, 3, true}, Case{7, 4, false}}) {
        SCOPED_TRACE(c.room);
        ASSERT_TRUE(bootHome(c.room, c.size));
        // The cast is null for an absent button as well as for one of another type, and the ASSERT
        // stops the test before it is used.
        auto* button = dynamic_cast<UITaskButton*>(UIManager::GetInstance()->FindUIBtn(UI_TYPE_TASK_BTN));
        ASSERT_NE(button, nullptr);
        // A room complete at start-up shows its state at once (room 2); room 7 never does. The
        // show's own call then starts no second bounce.
        ASSERT_EQ(button->isBounce(), c.bounces);
        home()->BuildAllAction();
        step(60 * 16);
        EXPECT_TRUE(labelShown());
        // The flag is the same before and after the show: still set in room 2, still clear in room
        // 7, although both rooms show the label.
        EXPECT_EQ(button->isBounce(), c.bounces);
        // The hidden HUD stopped the button's actions; the continue tap brings the home HUD back,
        // and with it the bounce (one, however often it was asked for).
        const platform::Vec2 label = continueLabel()->position();
        harness().tap(label.x, label.y);
        step(60);
        EXPECT_FALSE(labelShown());
        // Counting actions by tag shows what the flag cannot: two requests must still leave a
        // single running bounce in room 2, and room 7 must have none.
        EXPECT_EQ(button->runningActionCountByTag(UITaskButton::kBounceTag), c.bounces ? 1 : 0);
    }
}

}  // namespace
