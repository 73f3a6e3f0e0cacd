#include "events/BasketInfo.h"

#include <new>

#include "savedata/SavedRange.h"

namespace {

const char* const kStackKey = "BasketStack";
constexpr SavedRange kStackRange{0, 3};

}  // namespace

DataInfo* BasketInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) BasketInfo());
}

int BasketInfo::GetBasketStack() {
    return readSavedInt(kStackKey, 0, kStackRange);
}
