// The special pack offer: its saved state and its fixed contents.
#include "events/SpecialPackInfo.h"

#include <iterator>
#include <new>

#include "platform/kvstore.h"
#include "savedata/EventTimeText.h"
#include "savedata/SavedRange.h"

namespace {

const char* const kConditionKey = "SpecialPackCondition";
// Applied both when the state is read and when it is set, so a state added after
// SPECIAL_PACK_BOUGHT must widen this range or it will not survive either path.
constexpr SavedRange kConditionRange{DataInfo::SPECIAL_PACK_INIT, DataInfo::SPECIAL_PACK_BOUGHT};

const char* const kPackName = "StarterPack";
// Coins, infinite-heart seconds, no-ads, boosters 1 to 3, in-game items 1 to 4, hearts.
const int kPackItems[] = {3000, 7200, 1, 3, 3, 3, 3, 3, 0, 3, 0};

}  // namespace

DataInfo* SpecialPackInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) SpecialPackInfo());
}

bool SpecialPackInfo::init() {
    if (!DataInfo::init()) return false;
    // Runs after the base init, so a base failure leaves the condition at its initial default and
    // the contents unfilled.
    loadSpecialPackCondition();
    initPackInfo();
    return true;
}

bool SpecialPackInfo::loadSpecialPackCondition() {
    m_eCondition = static_cast<eSpecialPackCondition>(readSavedInt(kConditionKey, 0, kConditionRange));
    return true;
}

bool SpecialPackInfo::initPackInfo() {
    m_tPackContents.strName = kPackName;
    // assign replaces the old list instead of appending, so a repeated call still leaves 11
    // entries.
    m_tPackContents.Items.assign(std::begin(kPackItems), std::end(kPackItems));
    return true;
}

std::string SpecialPackInfo::convertTimerToFormat(int moment) { return eventtime::LongText(moment); }

void SpecialPackInfo::SetSpecialPackCondition(eSpecialPackCondition condition) {
    // Clamped before both uses, so the member and the stored value agree: a condition of 2 is kept
    // and saved as 1.
    m_eCondition = static_cast<eSpecialPackCondition>(clampSavedInt(kConditionKey, condition, kConditionRange));
    platform::store().setInt(kConditionKey, m_eCondition);
    platform::store().flush();
}
