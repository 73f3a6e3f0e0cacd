// The task topic's saved texts (stand-in bodies until the texts are read and written).
#include "tasks/TaskInfo.h"

void TaskInfo::SetCurrentTaskLevel(int level) { m_nCurrentTaskLevel = level; }
void TaskInfo::AddSceneLevelOfTask(int, int) {}
void TaskInfo::AddTaskAddAction(int, int) {}
void TaskInfo::SetTaskOpenInfo(int, bool) {}
void TaskInfo::SetClearCat(int) {}
void TaskInfo::SetSceneLevelOfTask(std::string) {}
void TaskInfo::SetTaskOpenInfo2(std::string) {}
void TaskInfo::SetClearCat2(std::string) {}
void TaskInfo::SetTaskAddAction(std::string) {}
int TaskInfo::checkBrackets(const std::string&) { return 0; }
bool TaskInfo::loadCurrentTaskLevel() { return true; }
void TaskInfo::initSceneLevelOfTask() {}
void TaskInfo::initTaskAddAction() {}
void TaskInfo::initTaskOpenInfo() {}
void TaskInfo::initCatOpenInfo() {}
void TaskInfo::loadTaskLevel() {}
void TaskInfo::loadTaskAddAction() {}
void TaskInfo::loadCatOpenInfo() {}
void TaskInfo::loadTaskOpenInfo() {}
std::string TaskInfo::groupText(const std::map<int, std::vector<int>>&) const { return std::string(); }
std::string TaskInfo::flagText() const { return std::string(); }
std::string TaskInfo::pairText() const { return std::string(); }
