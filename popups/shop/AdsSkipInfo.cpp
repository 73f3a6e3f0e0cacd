#include "popups/shop/AdsSkipInfo.h"

#include <new>

#include "platform/kvstore.h"

DataInfo* AdsSkipInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) AdsSkipInfo());
}

bool AdsSkipInfo::init() {
    if (!DataInfo::init()) return false;
    m_bAdsSkip = platform::store().getInt("AdsSkip", 0) != 0;
    return true;
}

void AdsSkipInfo::SetAdsSkip(bool skip) {
    m_bAdsSkip = skip;
    platform::KeyValueStore& store = platform::store();
    store.setInt("AdsSkip", skip ? 1 : 0);
    store.flush();
}
