#include "savedata/HeartInfo.h"

#include <new>

#include "platform/kvstore.h"
#include "platform/log.h"

namespace {
const char* const kHeartCountKey = "HeartCount";
const char* const kHeartChargeTimeStampKey = "HeartChargeTimeStamp";
const char* const kHeartInfTimeStampKey = "HeartInfTimeStamp";
const int kFirstHeartCount = 5;
}  // namespace

DataInfo* HeartInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) HeartInfo());
}

bool HeartInfo::init() {
    if (!DataInfo::init()) return false;
    platform::KeyValueStore& store = platform::store();
    if (!m_NotFirstLogin) {
        SetHeartCount(kFirstHeartCount);
        // No heart is pending on a first launch.
        store.setInt(kHeartChargeTimeStampKey, 0);
        store.flush();
    }
    m_nHeartCount = store.getInt(kHeartCountKey, 0);
    m_nHeartChargeTimeStamp = store.getInt(kHeartChargeTimeStampKey, 0);
    m_nHeartInfTimeStamp = store.getInt(kHeartInfTimeStampKey, 0);
    return true;
}

void HeartInfo::saveHeartCount() {
    platform::KeyValueStore& store = platform::store();
    store.setInt(kHeartCountKey, m_nHeartCount);
    store.flush();
}

void HeartInfo::AddHeartCount(int count) {
    m_nHeartCount += count;
    platform::log("HeartInfo::AddHeartCount: %d -> %d", count, m_nHeartCount);
    saveHeartCount();
}

void HeartInfo::SetHeartCount(int count) {
    m_nHeartCount = count;
    saveHeartCount();
}
