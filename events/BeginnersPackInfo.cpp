#include "events/BeginnersPackInfo.h"

#include <new>

DataInfo* BeginnersPackInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) BeginnersPackInfo());
}
