#include "events/SpecialPackInfo.h"

#include <new>

#include "platform/kvstore.h"
#include "savedata/SavedRange.h"

namespace {

const char* const kConditionKey = "SpecialPackCondition";
constexpr SavedRange kConditionRange{DataInfo::SPECIAL_PACK_INIT, DataInfo::SPECIAL_PACK_BOUGHT};

}  // namespace

DataInfo* SpecialPackInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) SpecialPackInfo());
}

bool SpecialPackInfo::init() {
    if (!DataInfo::init()) return false;
    m_eCondition = static_cast<eSpecialPackCondition>(readSavedInt(kConditionKey, 0, kConditionRange));
    return true;
}

void SpecialPackInfo::SetSpecialPackCondition(eSpecialPackCondition condition) {
    m_eCondition = static_cast<eSpecialPackCondition>(clampSavedInt(kConditionKey, condition, kConditionRange));
    platform::store().setInt(kConditionKey, m_eCondition);
    platform::store().flush();
}
