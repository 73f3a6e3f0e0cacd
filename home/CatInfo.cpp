#include "home/CatInfo.h"

#include <new>

DataInfo* CatInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) CatInfo());
}
