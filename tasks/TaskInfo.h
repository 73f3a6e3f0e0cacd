#pragma once
// Data topic 9: the room tasks. For now the topic answers only where the player stands: room 1,
// the highest room reached, and no next task; every other operation answers the interface's empty default until
// the topic's own behaviour is added.
#include "savedata/DataInfo.h"

class TaskInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    const char* typeName() const override { return "TaskInfo"; }

    // The current room and the highest room reached (1 to 7).
    int GetCurrentTaskLevel() override { return kFirstRoom; }
    int GetLastTaskLevel() override { return kFirstRoom; }
    // The stars of the cheapest next task of the current room; no task is known yet, so always
    // the no-task answer.
    int GetNeedStarCount() override { return kNoTaskStarCount; }

private:
    static constexpr int kFirstRoom = 1;
    static constexpr int kNoTaskStarCount = 9999;

    TaskInfo() = default;
};
