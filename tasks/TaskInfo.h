#pragma once
// Data topic 9: the room tasks. The home has seven rooms (task levels 1 to 7); each room has a
// table of tasks bought with stars, rooms 2 to 7 a cat bought before their first task. The topic
// reads four task tables once at start-up and keeps the progress of every room in five keys of the
// store.
//
// Files: TaskInfo.cpp (making the topic, its start-up order, the rules: tasks on offer, counts,
// room completion, last open room), TaskInfoTables.cpp (the four CSV tables),
// TaskInfoSave.cpp (the saved texts: formats, writers, readers, restore setters).
//
// Invariants:
// - every table is keyed by room number and iterated in ascending room order;
// - the tables read from CSV (room lists, cat rows, sizes, rewards) never change after start-up;
//   every `Dst` value kept is a position inside its room's list, and every reward list holds
//   exactly eleven counts;
// - after start-up the current room is one of 1 to 7 and every cat state is 0, 1 or 2;
// - each writer changes its in-memory table, then writes the whole table's text under its key and
//   flushes the store.
#include <map>
#include <string>
#include <vector>

#include "savedata/DataInfo.h"

class TaskInfo : private DataInfo {
public:
    // The rooms of the home, and the answers the rules give for no task and no cat.
    static constexpr int kFirstRoom = 1;
    static constexpr int kLastRoom = 7;
    static constexpr int kFirstCatRoom = 2;
    static constexpr int kNoTaskStarCount = 9999;
    static constexpr int kCatToBuy = 0;
    static constexpr int kCatBought = 1;
    static constexpr int kNoCat = 2;

    // The topic as a DataInfo; null when a task table is missing or empty.
    static DataInfo* createDataInfo();

    bool init() override;
    const char* typeName() const override { return "TaskInfo"; }

    // ---- the task group of the topic interface (TaskInfo.cpp unless noted) -------------------
    std::map<int, std::vector<tTaskOpenTable>> GetTaskInfo() override;
    int GetCurrentTaskLevel() override;
    void SetCurrentTaskLevel(int level) override;          // TaskInfoSave.cpp
    void SetCurrentTaskLevelNotSave(int level) override;
    void AddSceneLevelOfTask(int level, int task) override;  // TaskInfoSave.cpp
    void AddTaskAddAction(int level, int task) override;     // TaskInfoSave.cpp
    int GetSceneMaxLevel(int level) override;
    bool IsClearTask(int level) override;
    std::vector<int> GetOpenedSceneindices(int level) override;
    std::vector<int> GetTaskAddActionindices(int level) override;
    tTaskRewardItems GetCompleteTaskLevelReward(int level) override;
    int GetLastTaskLevel() override;
    std::string GetStringTaskGaugePercent() override;
    void SetTaskOpenInfo(int level, bool open) override;  // TaskInfoSave.cpp
    bool GetTaskOpenInfo(int level) override;
    int GetNeedStarCount() override;
    int GetCanOpenTaskCount() override;
    std::vector<tTaskOpenTable> GetTaskOpenTable() override;
    void InsertOpenTask(tTaskOpenTable task) override;
    void DeleteOpenTask() override;
    int GetClearCat(int level) override;
    void SetClearCat(int level) override;  // TaskInfoSave.cpp
    tTaskOpenTable GetCatBtnInfo(int level) override;
    std::string GetCurrentTaskOpenSound(int level, int index) override;
    bool IsExtraLevel() override;
    // Restores from another device's texts (TaskInfoSave.cpp).
    void SetSceneLevelOfTask(std::string text) override;
    void SetTaskOpenInfo2(std::string text) override;
    void SetClearCat2(std::string text) override;
    void SetTaskAddAction(std::string text) override;

    // The tasks on offer in the current room: the first row for an empty done list, else the
    // successors of the bought tasks not bought yet, each once, in done-list then successor order.
    std::vector<tTaskOpenTable> findNextTask();

    // ---- the saved texts (TaskInfoSave.cpp) ----------------------------------------------------
    // The number of bracket pairs of a text, or -1 when it is not well formed.
    static int checkBrackets(const std::string& text);
    // Reads "CurrentTaskLevel" into the current room; true.
    bool loadCurrentTaskLevel();
    // First-launch writers: rooms without an entry get the first-launch value, then the key is
    // written.
    void initSceneLevelOfTask();
    void initTaskAddAction();
    void initTaskOpenInfo();
    void initCatOpenInfo();
    // Readers of the stored texts, run by the start-up.
    void loadTaskLevel();
    void loadTaskAddAction();
    void loadCatOpenInfo();
    void loadTaskOpenInfo();

    // ---- the task tables (TaskInfoTables.cpp); each false (with "Can't load") on a missing or
    // empty table ------------------------------------------------------------------------------
    bool loadRoomTables();
    bool loadRoomSizes();
    bool loadRoomRewards();
    bool loadCatTables();

private:
    TaskInfo() = default;

    // The texts of the tables, in their key formats (TaskInfoSave.cpp).
    std::string groupText(const std::map<int, std::vector<int>>& lists) const;
    std::string flagText() const;
    std::string pairText() const;

    std::map<int, std::vector<tTaskOpenTable>> m_mapTaskTable;  // room → its tasks, file order
    std::map<int, tTaskOpenTable> m_mapCatTable;                // room 2..7 → its cat row
    std::map<int, int> m_mapSceneMaxLevel;                      // room → tasks that complete it
    std::map<int, int> m_mapClearCat;                           // room → cat state 0..2
    std::map<int, std::vector<int>> m_mapSceneLevelOfTask;      // room → bought tasks, in order
    std::map<int, std::vector<int>> m_mapTaskAddAction;         // room → appearances played
    std::map<int, tTaskRewardItems> m_mapTaskReward;            // room → its completion reward
    std::map<int, bool> m_mapTaskOpenInfo;                      // room → opened
    int m_nCurrentTaskLevel = 0;
    std::vector<tTaskOpenTable> m_vecOpenTask;  // bought since the task popup last emptied it
};
