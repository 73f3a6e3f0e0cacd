#include "events/AdsEventInfo.h"

#include <new>

DataInfo* AdsEventInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) AdsEventInfo());
}
