// The no-ads topic: the no-ads state and the offer's once-a-day gate.
//
// Invariant: the may-open flag read from the store is always replaced by a fresh computation
// before anyone asks for it, so a flag saved on another day never opens the offer twice a day.
#include "popups/shop/AdsSkipInfo.h"

#include <new>

#include "platform/clock.h"
#include "platform/kvstore.h"
#include "savedata/SavedRange.h"

namespace {

const char* const kAdsSkipKey = "AdsSkip";
const char* const kLastOpenTimeKey = "LastOpenAdsPopupTimeStamp";
const char* const kLastOpenDayKey = "LastOpenAdsPopupdDay";
const char* const kCanOpenKey = "CanOpenAdsPopup";
// A day of the month; 0 for never.
constexpr SavedRange kDayRange{0, 31};

}  // namespace

DataInfo* AdsSkipInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) AdsSkipInfo());
}

bool AdsSkipInfo::init() {
    if (!DataInfo::init()) return false;
    if (!m_NotFirstLogin) SetCanOpenAdsPopup(false);
    loadAdsSkip();
    loadLastOpenAdsPopupTimeStamp();
    loadLastOpenAdsPopupdDay();
    loadCanOpenAdsPopup();
    ComputeCanOpenAdsPopup();
    return true;
}

void AdsSkipInfo::loadAdsSkip() { m_bAdsSkip = platform::store().getInt(kAdsSkipKey, 0) != 0; }

void AdsSkipInfo::loadLastOpenAdsPopupTimeStamp() {
    m_nLastOpenTimeStamp = readSavedInt(kLastOpenTimeKey, 0, kSavedMomentRange);
}

void AdsSkipInfo::loadLastOpenAdsPopupdDay() { m_nLastOpenDay = readSavedInt(kLastOpenDayKey, 0, kDayRange); }

// Saved as an integer, read as a truth value: any non-zero value is true.
void AdsSkipInfo::loadCanOpenAdsPopup() { m_bCanOpenAdsPopup = platform::store().getInt(kCanOpenKey, 0) != 0; }

void AdsSkipInfo::SetAdsSkip(bool skip) {
    m_bAdsSkip = skip;
    platform::KeyValueStore& store = platform::store();
    store.setInt(kAdsSkipKey, skip ? 1 : 0);
    store.flush();
}

void AdsSkipInfo::UpdateLastOpenAdsPopupDayTimeAndStamp() {
    const std::int64_t now = platform::clock::nowSeconds();
    m_nLastOpenTimeStamp = now;
    m_nLastOpenDay = platform::clock::localTime(now).day;
    platform::KeyValueStore& store = platform::store();
    store.setInt(kLastOpenDayKey, m_nLastOpenDay);
    store.setInt(kLastOpenTimeKey, static_cast<int>(now));
    store.flush();
}

void AdsSkipInfo::SetCanOpenAdsPopup(bool can) {
    m_bCanOpenAdsPopup = can;
    platform::KeyValueStore& store = platform::store();
    store.setInt(kCanOpenKey, can ? 1 : 0);
    store.flush();
}

void AdsSkipInfo::ComputeCanOpenAdsPopup() {
    const std::int64_t now = platform::clock::nowSeconds();
    const int today = platform::clock::localTime(now).day;
    m_bCanOpenAdsPopup = now > m_nLastOpenTimeStamp && m_nLastOpenDay != today;
}
