// Making the task topic and its rules (stand-in bodies until the topic's behaviour lands).
#include "tasks/TaskInfo.h"

#include <new>

DataInfo* TaskInfo::createDataInfo() { return finishCreate(new (std::nothrow) TaskInfo()); }

bool TaskInfo::init() { return DataInfo::init(); }

std::map<int, std::vector<DataInfo::tTaskOpenTable>> TaskInfo::GetTaskInfo() { return m_mapTaskTable; }
int TaskInfo::GetCurrentTaskLevel() { return kFirstRoom; }
void TaskInfo::SetCurrentTaskLevelNotSave(int level) { m_nCurrentTaskLevel = level; }
int TaskInfo::GetSceneMaxLevel(int) { return 0; }
bool TaskInfo::IsClearTask(int) { return false; }
std::vector<int> TaskInfo::GetOpenedSceneindices(int) { return {}; }
std::vector<int> TaskInfo::GetTaskAddActionindices(int) { return {}; }
DataInfo::tTaskRewardItems TaskInfo::GetCompleteTaskLevelReward(int) { return tTaskRewardItems(); }
int TaskInfo::GetLastTaskLevel() { return kFirstRoom; }
std::string TaskInfo::GetStringTaskGaugePercent() { return std::string(); }
bool TaskInfo::GetTaskOpenInfo(int) { return false; }
int TaskInfo::GetNeedStarCount() { return kNoTaskStarCount; }
int TaskInfo::GetCanOpenTaskCount() { return 0; }
std::vector<DataInfo::tTaskOpenTable> TaskInfo::GetTaskOpenTable() { return m_vecOpenTask; }
void TaskInfo::InsertOpenTask(tTaskOpenTable task) { m_vecOpenTask.push_back(task); }
void TaskInfo::DeleteOpenTask() { m_vecOpenTask.clear(); }
int TaskInfo::GetClearCat(int) { return kNoCat; }
DataInfo::tTaskOpenTable TaskInfo::GetCatBtnInfo(int) { return tTaskOpenTable(); }
std::string TaskInfo::GetCurrentTaskOpenSound(int, int) { return std::string(); }
bool TaskInfo::IsExtraLevel() { return false; }
std::vector<DataInfo::tTaskOpenTable> TaskInfo::findNextTask() { return {}; }
