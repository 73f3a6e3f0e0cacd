#include "tasks/TaskInfo.h"

#include <new>

DataInfo* TaskInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) TaskInfo());
}
