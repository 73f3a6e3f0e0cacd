#include "events/SpecialPackInfo.h"

#include <new>

DataInfo* SpecialPackInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) SpecialPackInfo());
}
