// The win-streak basket topic: the stack read back from the store, held to 0..3.
#include "events/BasketInfo.h"

#include <algorithm>
#include <new>

#include "platform/kvstore.h"
#include "savedata/SavedRange.h"

namespace {

const char* const kStackKey = "BasketStack";
// The stack: 0 (no streak) to 3 baskets.
constexpr SavedRange kStackRange{0, 3};

}  // namespace

DataInfo* BasketInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) BasketInfo());
}

int BasketInfo::GetBasketStack() {
    return readSavedInt(kStackKey, 0, kStackRange);
}

void BasketInfo::UpdateBasketStack(bool reset) {
    const int stack = reset ? kStackRange.minValue : std::min(GetBasketStack() + 1, kStackRange.maxValue);
    platform::KeyValueStore& store = platform::store();
    store.setInt(kStackKey, stack);
    store.flush();
}
