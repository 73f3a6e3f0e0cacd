// The task topic's four CSV tables: the room files, the room sizes, the room rewards and the
// room-cat rows. Each is read once at start-up through CCSVReader; cells are found by column
// name, number columns are truncated toward 0, list columns are split at "#".
//
// Invariants kept here:
// - a missing or empty table logs "Can't load" with its file name and its loader answers false;
//   the room files are read in room order and the first failure ends the reading;
// - every room 1 to 7 has a list once the room files are read (possibly empty);
// - every kept `Dst` value is a position inside its room's list: any other value is dropped
//   with a log line naming the room and the row;
// - every reward list holds exactly eleven counts (padded with 0, extras ignored);
// - a room (or cat key) listed twice keeps its first row.
#include "tasks/TaskInfo.h"

#include <cstddef>
#include <iostream>
#include <limits>
#include <string>

#include "common/CSVReader.h"
#include "common/SaturatingMath.h"
#include "platform/log.h"
#include "savedata/SavedText.h"

namespace {

const char* const kRoomFilePrefix = "data/task/Room";
const char* const kRoomFileSuffix = ".csv";
const char* const kRoomSizePath = "data/task/Room_Max_Level.csv";
const char* const kRoomRewardPath = "data/task/Room_Task_Level_Complete_Reward.csv";
const char* const kCatTablePath = "data/task/CatOpenInfo.csv";

// Every reward list has one count per reward item kind.
constexpr std::size_t kRewardListSize = DataInfo::REWARD_HEART + 1;
// A cat row's "Index" is its room minus this.
constexpr int kCatIndexToRoom = TaskInfo::kFirstCatRoom;
// A list cell keeps every one of its pieces.
constexpr std::size_t kAllListPieces = std::numeric_limits<std::size_t>::max();

// Reads the table at `path` into `reader`; false (logged) when it is missing, empty or has no
// header row.
bool openTable(CCSVReader& reader, const std::string& path) {
    if (!reader.openFile(path.c_str()) || reader.getRowCount() == 0) {
        platform::log("Can't load %s", path.c_str());
        return false;
    }
    return true;
}

int numberCell(CCSVReader& reader, int row, const char* column) {
    return truncateToInt(reader.getDataVal(row, column));
}

// A text cell the reader has no text for reads as the empty text.
std::string textCell(CCSVReader& reader, int row, const char* column) {
    const char* cell = reader.getDataChar(row, column);
    return cell ? cell : "";
}

std::vector<int> listCell(CCSVReader& reader, int row, const char* column) {
    return readHashList(textCell(reader, row, column), kAllListPieces);
}

// The columns a room file and the cat table share; the cat table has no sound column.
DataInfo::tTaskOpenTable taskRow(CCSVReader& reader, int row, bool withSound) {
    DataInfo::tTaskOpenTable task;
    task.Index = numberCell(reader, row, "Index");
    task.StarCount = numberCell(reader, row, "StarCount");
    task.Unlock = numberCell(reader, row, "Unlock");
    task.missionString = numberCell(reader, row, "missionString");
    task.IconImgString = textCell(reader, row, "IconImgString");
    if (withSound) task.SoundString = textCell(reader, row, "SoundString");
    task.Dst = listCell(reader, row, "Dst");
    return task;
}

// Drops every successor that is not a position of the room's list: the offer rule reads the
// successors as positions.
void dropOutsideSuccessors(int room, std::vector<DataInfo::tTaskOpenTable>& tasks) {
    const int count = static_cast<int>(tasks.size());
    for (int row = 0; row < count; ++row) {
        std::vector<int>& dst = tasks[static_cast<std::size_t>(row)].Dst;
        std::vector<int> kept;
        kept.reserve(dst.size());
        for (int s : dst) {
            if (s >= 0 && s < count) {
                kept.push_back(s);
            } else {
                platform::log("[Task] Room%d row %d: Dst %d is not one of the room's %d tasks, dropped", room, row, s,
                              count);
            }
        }
        dst.swap(kept);
    }
}

}  // namespace

bool TaskInfo::loadRoomTables() {
    m_mapTaskTable.clear();
    for (int room = kFirstRoom; room <= kLastRoom; ++room) {
        const std::string path = kRoomFilePrefix + std::to_string(room) + kRoomFileSuffix;
        CCSVReader reader(std::cin, ",");
        if (!openTable(reader, path)) return false;
        std::vector<tTaskOpenTable>& tasks = m_mapTaskTable[room];
        for (int row = 1; row < reader.getRowCount(); ++row) tasks.push_back(taskRow(reader, row, true));
        dropOutsideSuccessors(room, tasks);
    }
    return true;
}

bool TaskInfo::loadRoomSizes() {
    m_mapSceneMaxLevel.clear();
    CCSVReader reader(std::cin, ",");
    if (!openTable(reader, kRoomSizePath)) return false;
    for (int row = 1; row < reader.getRowCount(); ++row) {
        m_mapSceneMaxLevel.emplace(numberCell(reader, row, "Task"), numberCell(reader, row, "SceneMaxLevel"));
    }
    return true;
}

bool TaskInfo::loadRoomRewards() {
    m_mapTaskReward.clear();
    CCSVReader reader(std::cin, ",");
    if (!openTable(reader, kRoomRewardPath)) return false;
    for (int row = 1; row < reader.getRowCount(); ++row) {
        tTaskRewardItems reward;
        reward.Index = numberCell(reader, row, "Index");
        reward.TaskLevel = numberCell(reader, row, "TaskLevel");
        reward.Items = readPaddedHashList(reader.getDataChar(row, "Items"), kRewardListSize);
        m_mapTaskReward.emplace(reward.TaskLevel, reward);
    }
    return true;
}

bool TaskInfo::loadCatTables() {
    m_mapCatTable.clear();
    CCSVReader reader(std::cin, ",");
    if (!openTable(reader, kCatTablePath)) return false;
    for (int row = 1; row < reader.getRowCount(); ++row) {
        tTaskOpenTable cat = taskRow(reader, row, false);
        m_mapCatTable.emplace(saturatingAdd(cat.Index, kCatIndexToRoom), cat);
    }
    return true;
}
