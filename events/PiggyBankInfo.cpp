#include "events/PiggyBankInfo.h"

#include <new>

DataInfo* PiggyBankInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) PiggyBankInfo());
}
