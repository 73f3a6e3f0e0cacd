#include "events/BeginnersPackInfo.h"

#include <cstdint>
#include <new>

#include "common/SaturatingMath.h"
#include "common/TextFormat.h"
#include "platform/clock.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "savedata/SavedRange.h"
#include "savedata/UserSaveData.h"

namespace {

const char* const kRemainKey = "BeginnersPackRemainTimeStamp";
const char* const kConditionKey = "BeginnersPackCondition";
constexpr SavedRange kConditionRange{DataInfo::BEGINNERS_PACK_INIT, DataInfo::BEGINNERS_PACK_END};
// Language texts of the short timer: hours and minutes below a day, days and hours from a day.
constexpr int kTextHoursMinutes = 120;
constexpr int kTextDaysHours = 121;
constexpr int kDay = 86400;
constexpr int kHour = 3600;
constexpr int kMinute = 60;
const char* const kNoTimerText = "00:00";

int nowSeconds() { return static_cast<int>(static_cast<std::int32_t>(platform::clock::nowSeconds())); }

// The language text `index` with two numbers filled in (the numbers stay out of any format call).
std::string formatTwo(int index, int a, int b) {
    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    return textformat::FillNumbers(language ? language->FindLanguageByIndex(index) : std::string(), {a, b});
}

}  // namespace

DataInfo* BeginnersPackInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) BeginnersPackInfo());
}

bool BeginnersPackInfo::init() {
    if (!DataInfo::init()) return false;
    m_nRemainTimeStamp = readSavedInt(kRemainKey, 0, kSavedMomentRange);
    m_eCondition = static_cast<eBeginnersPackCondition>(readSavedInt(kConditionKey, 0, kConditionRange));
    return true;
}

std::string BeginnersPackInfo::GetStringBeginnersPackRemainTimerShort() {
    if (m_eCondition != BEGINNERS_PACK_FIRST_OPEN && m_eCondition != BEGINNERS_PACK_SECOND_OPEN) return kNoTimerText;
    if (m_nRemainTimeStamp == 0) return std::string();
    int left = m_nRemainTimeStamp - nowSeconds();
    if (left < 0) left = 0;
    if (left >= kDay) return formatTwo(kTextDaysHours, left / kDay, (left % kDay) / kHour);
    return formatTwo(kTextHoursMinutes, left / kHour, (left % kHour) / kMinute);
}

void BeginnersPackInfo::SetBeginnersPackCondition(eBeginnersPackCondition condition) {
    SetBeginnerPackCondition(static_cast<int>(condition));
}

void BeginnersPackInfo::SetBeginnerPackCondition(int condition) {
    m_eCondition = static_cast<eBeginnersPackCondition>(clampSavedInt(kConditionKey, condition, kConditionRange));
    platform::store().setInt(kConditionKey, m_eCondition);
    platform::store().flush();
}

void BeginnersPackInfo::SetBeginnersPackRemainTime(int seconds) {
    m_nRemainTimeStamp = saturatingAdd(nowSeconds(), seconds);
    platform::store().setInt(kRemainKey, m_nRemainTimeStamp);
    platform::store().flush();
}
