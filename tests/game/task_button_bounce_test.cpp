// The task button's room-complete bounce: it starts only for a complete room that is not the last
// one, runs forever under its tag (four quick scales, then a pause), and starts once per button.
//
// Each case boots a later launch on the small task tables (room r has r + 1 tasks) with the
// current room in the store; the button is a fresh one on the root game layer, so the HUD's own
// button and its shows stay out of the way, and the room's tasks are bought once it is made.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/action.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "task_tables_fixture.h"
#include "tasks/UITaskButton.h"

namespace {

using velmora::test::StoreEntry;

constexpr float kTolerance = 1e-3f;

// The "SceneLevelOfTask" text with the first `done` tasks of `room` done and nothing elsewhere.
std::string doneList(int room, int done) {
    std::string text;
    for (int r = 1; r <= 7; ++r) {
        text += "(";
        if (r == room) {
            for (int t = 0; t < done; ++t) text += std::to_string(t) + "#";
        }
        text += ")";
    }
    return text;
}

struct BounceCase {
    const char* title;
    int room;
    int done;  // room r is complete with r + 1 done
    bool bounces;
};

void PrintTo(const BounceCase& c, std::ostream* os) { *os << c.title; }

class TaskButtonFixture : public velmora::test::GameFixture {
protected:
    bool bootIn(int room, int done) {
        velmora::test::GameBootOptions o = velmora::test::withTaskTables();
        o.store = {StoreEntry::Bool("NotFirstLogin", true), StoreEntry::Bool("IsFirstOpened", true),
                   StoreEntry::Int("CurrentTaskLevel", room),
                   StoreEntry::String("SceneLevelOfTask", doneList(room, 0))};
        if (!bootGame(o)) return false;
        step();
        button = UITaskButton::create("btn_mission.png", "btn_mission.png", "btn_mission.png", nullptr,
                                      platform::ui::TextureSource::Frame);
        if (!button) return false;
        game()->addChild(button);
        // Bought after the button is made, as a run completes a room: a room complete when the
        // button is made takes its look at once.
        DataInfo* tasks = UserSaveData::GetInstance()->GetDataInfo(UserSaveData::TASK_INFO);
        if (!tasks) return false;
        for (int t = 0; t < done; ++t) tasks->AddSceneLevelOfTask(room, t);
        return true;
    }

    UITaskButton* button = nullptr;
};

class TaskButtonBounceTest : public TaskButtonFixture, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(TaskButtonBounceTest, BouncesForeverOnlyForACompleteRoomBeforeTheLast) {
    const BounceCase& c = GetParam();
    ASSERT_TRUE(bootIn(c.room, c.done));
    button->RunTaskBtnBounceAction();
    EXPECT_EQ(button->isBounce(), c.bounces);
    EXPECT_EQ(button->runningActionCountByTag(UITaskButton::kBounceTag), c.bounces ? 1 : 0);
    EXPECT_EQ(button->runningActionCount(), c.bounces ? 1 : 0);
    if (!c.bounces) {
        step(60);
        EXPECT_FLOAT_EQ(button->scale(), 1.f);
        return;
    }

    // The first step is the next frame; elapsed t is reached after 1 + 60 t frames.
    step();
    struct Moment {
        int frames;  // frames stepped since the previous moment
        float scale;
    };
    const std::vector<Moment> moments = {
        {6, 1.1f}, {6, 1.0f}, {6, 1.1f}, {6, 1.0f},  // 0.1 s to 0.4 s
        {90, 1.0f},                                  // 1.9 s: the pause has ended
        {6, 1.1f},                                   // 2.0 s: the second round
    };
    for (const Moment& m : moments) {
        step(m.frames);
        EXPECT_NEAR(button->scale(), m.scale, kTolerance) << "frame " << runtime().frameIndex();
    }

    // Once started, a later call starts nothing, even after the bounce was stopped.
    button->stopActionsByTag(UITaskButton::kBounceTag);
    button->RunTaskBtnBounceAction();
    EXPECT_EQ(button->runningActionCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rooms, TaskButtonBounceTest,
                         ::testing::Values(BounceCase{"complete room 2", 2, 3, true},
                                           BounceCase{"room 2 with a task left", 2, 2, false},
                                           BounceCase{"complete last room", 7, 8, false},
                                           BounceCase{"complete room 6", 6, 7, true}),
                         [](const ::testing::TestParamInfo<BounceCase>& info) {
                             return "Room" + std::to_string(info.param.room) + "Done" +
                                    std::to_string(info.param.done);
                         });

// An action already running under the bounce tag is left alone; the button still counts as
// bouncing, so no later call adds a second bounce.
TEST_F(TaskButtonFixture, ARunningTaggedActionIsKeptAndCountsAsTheBounce) {
    ASSERT_TRUE(bootIn(3, 4));
    platform::Action* other = platform::act::wait(5.f);
    other->setTag(UITaskButton::kBounceTag);
    button->run(other);
    button->RunTaskBtnBounceAction();
    EXPECT_TRUE(button->isBounce());
    EXPECT_EQ(button->actionByTag(UITaskButton::kBounceTag), other);
    EXPECT_EQ(button->runningActionCount(), 1);
    step(60 * 6);  // the other action ends
    button->RunTaskBtnBounceAction();
    EXPECT_EQ(button->runningActionCount(), 0);
    EXPECT_FLOAT_EQ(button->scale(), 1.f);
}

}  // namespace
