#include "events/CeilingInfo.h"

#include <new>

DataInfo* CeilingInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) CeilingInfo());
}
