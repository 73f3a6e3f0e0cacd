// The home task button's per-frame question: how many tasks on offer the held stars pay for.
//
// BM_CanOpenTaskCount boots the game (not timed) on the sample assets with task tables of its own:
// room 1 holds 40 tasks, each naming the next four as successors, and 20 of them (0 to 19, in
// order) are bought. One iteration is one GetCanOpenTaskCount on that room: the offer walked from
// the done list, then priced against the held stars. Target: under 5 microseconds per iteration;
// offer is the number of tasks on offer, canOpen the answer.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "bench_board.h"
#include "platform/log.h"
#include "savedata/UserSaveData.h"
#include "tasks/TaskInfo.h"

namespace {

constexpr int kRoomTasks = 40;
constexpr int kBought = 20;
constexpr int kSuccessorsPerTask = 4;
constexpr int kHeldStars = 2;
constexpr int kSettleFrames = 2;

const char* const kRoomHeader = "Index,StarCount,Unlock,missionString,IconImgString,SoundString,Dst\r\n";

std::string bigRoom() {
    std::string text = kRoomHeader;
    for (int i = 0; i < kRoomTasks; ++i) {
        std::string dst;
        for (int s = i + 1; s <= i + kSuccessorsPerTask && s < kRoomTasks; ++s) dst += std::to_string(s) + "#";
        text += std::to_string(i) + "," + std::to_string(1 + i % 3) + "," + std::to_string(i + 2) + ",600,icon_" +
                std::to_string(i) + ".png,sound_" + std::to_string(i) + "," + dst + "\r\n";
    }
    return text;
}

// Every other table: one task per room, a size per room, a reward per room, a cat per room 2 to 7.
std::map<std::string, std::string> taskTables() {
    std::map<std::string, std::string> tables;
    tables["data/task/Room1.csv"] = bigRoom();
    for (int room = 2; room <= TaskInfo::kLastRoom; ++room) {
        tables["data/task/Room" + std::to_string(room) + ".csv"] = std::string(kRoomHeader) + "0,1,1,600,icon.png,sound,\r\n";
    }
    std::string sizes = "Task,SceneMaxLevel\r\n";
    std::string rewards = "Index,TaskLevel,Items\r\n";
    std::string cats = "Index,StarCount,Unlock,missionString,IconImgString,Dst\r\n";
    for (int room = 1; room <= TaskInfo::kLastRoom; ++room) {
        sizes += std::to_string(room) + "," + (room == 1 ? std::to_string(kRoomTasks) : "1") + "\r\n";
        rewards += std::to_string(room) + "," + std::to_string(room) + ",100#0#0#0#0#0#0#0#0#0#0#\r\n";
        if (room >= TaskInfo::kFirstCatRoom) cats += std::to_string(room - 2) + ",1,1,600,cat.png,\r\n";
    }
    tables["data/task/Room_Max_Level.csv"] = sizes;
    tables["data/task/Room_Task_Level_Complete_Reward.csv"] = rewards;
    tables["data/task/CatOpenInfo.csv"] = cats;
    return tables;
}

void BM_CanOpenTaskCount(benchmark::State& state) {
    auto harness = bench_board::bootGameWithAssets(taskTables());
    if (!harness) {
        state.SkipWithError("the game did not boot on its task tables");
        return;
    }
    harness->step(kSettleFrames);
    UserSaveData* save = UserSaveData::GetInstance();
    DataInfo* tasks = save ? save->GetDataInfo(UserSaveData::TASK_INFO) : nullptr;
    DataInfo* stars = save ? save->GetDataInfo(UserSaveData::STAR_INFO) : nullptr;
    if (!tasks || !stars) {
        state.SkipWithError("no task or star topic");
        harness->teardown();
        return;
    }
    std::string done = "(";
    for (int i = 0; i < kBought; ++i) done += std::to_string(i) + "#";
    done += ")()()()()()()";
    tasks->SetSceneLevelOfTask(done);
    tasks->SetCurrentTaskLevel(1);
    stars->SetStarCount(kHeldStars);
    if (static_cast<int>(tasks->GetOpenedSceneindices(1).size()) != kBought) {
        state.SkipWithError("the done list was not restored");
        harness->teardown();
        return;
    }

    int canOpen = 0;
    for (auto _ : state) {
        canOpen = tasks->GetCanOpenTaskCount();
        benchmark::DoNotOptimize(canOpen);
    }
    state.counters["offer"] = double(((TaskInfo*)tasks)->findNextTask().size());
    state.counters["canOpen"] = double(canOpen);
    platform::logging::clearJournal();
    harness->teardown();
}
BENCHMARK(BM_CanOpenTaskCount)->Unit(benchmark::kMicrosecond);

}  // namespace
