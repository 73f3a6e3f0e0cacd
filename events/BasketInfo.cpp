#include "events/BasketInfo.h"

#include <new>

DataInfo* BasketInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) BasketInfo());
}
