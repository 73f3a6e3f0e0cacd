// The win-streak basket topic: the stack in memory and its two keys (see BasketInfo.h).
#include "events/BasketInfo.h"

#include <new>

#include "platform/kvstore.h"
#include "savedata/SavedRange.h"

namespace {

const char* const kStackKey = "BasketStack";
const char* const kStartInitKey = "BasketAppStartInit";
// The stack: 0 (no streak) to 3 baskets.
constexpr SavedRange kStackRange{0, 3};

}  // namespace

DataInfo* BasketInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) BasketInfo());
}

bool BasketInfo::init() {
    if (!DataInfo::init()) return false;
    loadBasketStack();
    // The previous run started a level: its streak does not carry over into this launch.
    if (platform::store().getBool(kStartInitKey, false)) {
        UpdateBasketStack(true);
        SetBasketAppStartInit(false);
    }
    return true;
}

void BasketInfo::loadBasketStack() { m_nBasketStack = readSavedInt(kStackKey, 0, kStackRange); }

void BasketInfo::UpdateBasketStack(bool reset) {
    if (reset) {
        m_nBasketStack = kStackRange.minValue;
    } else if (static_cast<unsigned>(m_nBasketStack + 1) <= static_cast<unsigned>(kStackRange.maxValue)) {
        ++m_nBasketStack;
    }
    platform::KeyValueStore& store = platform::store();
    store.setInt(kStackKey, m_nBasketStack);
    store.flush();
}

void BasketInfo::SetBasketAppStartInit(bool init) {
    platform::KeyValueStore& store = platform::store();
    store.setBool(kStartInitKey, init);
    store.flush();
}
