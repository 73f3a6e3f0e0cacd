// Making the task topic, its start-up order and its rules: the tasks on offer in the current
// room, the stars they need, how many of them the held stars pay for, room completion and the last
// open room; plus the plain getters of the tables.
//
// Invariants kept here:
// - the start-up runs the first-launch writers before any table is read, reads the tables and the
//   saved texts in one fixed order, and fails (so the factory answers null) on a table that
//   cannot be read;
// - once the room-open flags are in, a current room outside 1 to 7 is read as the last open room
//   (the store keeps what it holds until a writer stores the current room again);
// - the offer holds each task once, in done-list order then successor order, and reads every
//   successor as a position of the room's list (the table loader keeps only such positions);
// - a room without an entry answers the defaults: 0, false, 2 (no cat), empty lists, zeroed rows.
#include "tasks/TaskInfo.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "platform/kvstore.h"
#include "platform/log.h"
#include "savedata/UserSaveData.h"

namespace {

const char* const kCurrentTaskLevelKey = "CurrentTaskLevel";
// The room a missing "CurrentTaskLevel" reads as.
constexpr int kNoRoom = 0;
// A done list that holds this task has bought the room's first row.
constexpr int kFirstTask = 0;

using TaskList = std::vector<DataInfo::tTaskOpenTable>;

bool isRoom(int room) { return room >= TaskInfo::kFirstRoom && room <= TaskInfo::kLastRoom; }

// The room's list, or an empty one for a room without a list.
const std::vector<int>& listOf(const std::map<int, std::vector<int>>& lists, int room) {
    static const std::vector<int> kNone;
    const auto it = lists.find(room);
    return it == lists.end() ? kNone : it->second;
}

bool holds(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The positions in `tasks` of the tasks on offer for the done list `done`, into `offer` (emptied
// first). Positions are what the caller copies or prices; no row is copied here.
void offerPositions(const TaskList& tasks, const std::vector<int>& done, std::vector<std::size_t>& offer) {
    offer.clear();
    if (tasks.empty()) return;
    if (done.empty()) {
        offer.push_back(0);
        return;
    }
    for (int d : done) {
        for (const DataInfo::tTaskOpenTable& task : tasks) {
            if (task.Index != d) continue;
            for (int s : task.Dst) {
                if (s < 0 || static_cast<std::size_t>(s) >= tasks.size()) continue;  // never kept at load
                if (holds(done, s)) continue;
                const int index = tasks[static_cast<std::size_t>(s)].Index;
                const bool offered = std::any_of(offer.begin(), offer.end(),
                                                 [&](std::size_t p) { return tasks[p].Index == index; });
                if (!offered) offer.push_back(static_cast<std::size_t>(s));
            }
        }
    }
    // Nothing follows from what was bought: the first task is offered again unless it is bought.
    if (offer.empty() && !holds(done, kFirstTask)) offer.push_back(0);
}

}  // namespace

DataInfo* TaskInfo::createDataInfo() { return finishCreate(new (std::nothrow) TaskInfo()); }

bool TaskInfo::init() {
    if (!DataInfo::init()) return false;
    if (!m_NotFirstLogin) {
        SetCurrentTaskLevel(kFirstRoom);
        initSceneLevelOfTask();
        initTaskAddAction();
        initTaskOpenInfo();
        initCatOpenInfo();
    }
    if (!loadRoomTables()) return false;
    if (!loadRoomSizes()) return false;
    loadTaskLevel();
    loadTaskAddAction();
    loadCatOpenInfo();
    m_nCurrentTaskLevel = platform::store().getInt(kCurrentTaskLevelKey, kNoRoom);
    if (!loadRoomRewards()) return false;
    loadTaskOpenInfo();
    if (!loadCatTables()) return false;
    // The home changes only to rooms 1 to 7; the open flags tell which room was reached last.
    if (!isRoom(m_nCurrentTaskLevel)) {
        const int last = GetLastTaskLevel();
        platform::log("[Task] CurrentTaskLevel %d is not a room, read as room %d", m_nCurrentTaskLevel, last);
        m_nCurrentTaskLevel = last;
    }
    return true;
}

std::map<int, std::vector<DataInfo::tTaskOpenTable>> TaskInfo::GetTaskInfo() { return m_mapTaskTable; }

int TaskInfo::GetCurrentTaskLevel() { return m_nCurrentTaskLevel; }

void TaskInfo::SetCurrentTaskLevelNotSave(int level) {
    if (!isRoom(level)) {
        platform::log("[Task] SetCurrentTaskLevelNotSave: %d is not a room", level);
        return;
    }
    m_nCurrentTaskLevel = level;
}

int TaskInfo::GetSceneMaxLevel(int level) {
    const auto it = m_mapSceneMaxLevel.find(level);
    return it == m_mapSceneMaxLevel.end() ? 0 : it->second;
}

bool TaskInfo::IsClearTask(int level) {
    const auto it = m_mapSceneLevelOfTask.find(level);
    if (it == m_mapSceneLevelOfTask.end()) return false;
    // A room with a done list and no size is complete.
    return static_cast<long long>(it->second.size()) >= static_cast<long long>(GetSceneMaxLevel(level));
}

std::vector<int> TaskInfo::GetOpenedSceneindices(int level) { return listOf(m_mapSceneLevelOfTask, level); }

std::vector<int> TaskInfo::GetTaskAddActionindices(int level) { return listOf(m_mapTaskAddAction, level); }

DataInfo::tTaskRewardItems TaskInfo::GetCompleteTaskLevelReward(int level) {
    const auto it = m_mapTaskReward.find(level);
    return it == m_mapTaskReward.end() ? tTaskRewardItems() : it->second;
}

int TaskInfo::GetLastTaskLevel() {
    for (int room = kFirstRoom; room <= kLastRoom; ++room) {
        const auto it = m_mapTaskOpenInfo.find(room);
        if (it == m_mapTaskOpenInfo.end() || it->second) continue;
        return room == kFirstRoom ? kFirstRoom : room - 1;
    }
    return kLastRoom;
}

std::string TaskInfo::GetStringTaskGaugePercent() { return std::string(); }

bool TaskInfo::GetTaskOpenInfo(int level) {
    const auto it = m_mapTaskOpenInfo.find(level);
    return it != m_mapTaskOpenInfo.end() && it->second;
}

std::vector<DataInfo::tTaskOpenTable> TaskInfo::findNextTask() {
    std::vector<tTaskOpenTable> offer;
    const auto tasks = m_mapTaskTable.find(m_nCurrentTaskLevel);
    if (tasks == m_mapTaskTable.end()) return offer;
    std::vector<std::size_t> positions;
    offerPositions(tasks->second, listOf(m_mapSceneLevelOfTask, m_nCurrentTaskLevel), positions);
    offer.reserve(positions.size());
    for (std::size_t p : positions) offer.push_back(tasks->second[p]);
    return offer;
}

int TaskInfo::GetNeedStarCount() {
    if (IsClearTask(m_nCurrentTaskLevel)) return kNoTaskStarCount;
    const auto tasks = m_mapTaskTable.find(m_nCurrentTaskLevel);
    if (tasks == m_mapTaskTable.end()) return kNoTaskStarCount;
    std::vector<std::size_t> positions;
    offerPositions(tasks->second, listOf(m_mapSceneLevelOfTask, m_nCurrentTaskLevel), positions);
    int need = kNoTaskStarCount;
    for (std::size_t p : positions) need = std::min(need, tasks->second[p].StarCount);
    return need;
}

int TaskInfo::GetCanOpenTaskCount() {
    // The task button asks this every frame: the offer is priced in place, no row is copied.
    UserSaveData* save = UserSaveData::GetInstance();
    DataInfo* starTopic = save ? save->GetDataInfo(UserSaveData::STAR_INFO) : nullptr;
    const int stars = starTopic ? starTopic->GetStarCount() : 0;
    if (IsClearTask(m_nCurrentTaskLevel)) return 0;
    const auto tasks = m_mapTaskTable.find(m_nCurrentTaskLevel);
    if (tasks == m_mapTaskTable.end()) return 0;
    std::vector<std::size_t> positions;
    offerPositions(tasks->second, listOf(m_mapSceneLevelOfTask, m_nCurrentTaskLevel), positions);
    int count = 0;
    for (std::size_t p : positions) {
        if (tasks->second[p].StarCount <= stars) ++count;
    }
    return count;
}

std::vector<DataInfo::tTaskOpenTable> TaskInfo::GetTaskOpenTable() { return m_vecOpenTask; }

void TaskInfo::InsertOpenTask(tTaskOpenTable task) { m_vecOpenTask.push_back(std::move(task)); }

void TaskInfo::DeleteOpenTask() { m_vecOpenTask.clear(); }

int TaskInfo::GetClearCat(int level) {
    const auto it = m_mapClearCat.find(level);
    return it == m_mapClearCat.end() ? kNoCat : it->second;
}

DataInfo::tTaskOpenTable TaskInfo::GetCatBtnInfo(int level) {
    const auto it = m_mapCatTable.find(level);
    return it == m_mapCatTable.end() ? tTaskOpenTable() : it->second;
}

std::string TaskInfo::GetCurrentTaskOpenSound(int level, int index) {
    const auto it = m_mapTaskTable.find(level);
    if (it == m_mapTaskTable.end()) return std::string();
    if (index < 0 || static_cast<std::size_t>(index) >= it->second.size()) return std::string();
    return it->second[static_cast<std::size_t>(index)].SoundString;
}

// Both extra-level paths stay out of play.
bool TaskInfo::IsExtraLevel() { return false; }
