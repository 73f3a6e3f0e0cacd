#include "events/MagicPassInfo.h"

#include <new>

DataInfo* MagicPassInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) MagicPassInfo());
}
