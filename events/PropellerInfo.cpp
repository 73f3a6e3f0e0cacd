#include "events/PropellerInfo.h"

#include <new>

DataInfo* PropellerInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) PropellerInfo());
}
