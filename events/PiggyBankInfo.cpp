#include "events/PiggyBankInfo.h"

#include <new>

#include "common/SaturatingMath.h"
#include "platform/kvstore.h"
#include "savedata/SavedRange.h"
#include "ui/EventManager.h"

namespace {

const char* const kSaveKey = "PiggyBankCoin";

}  // namespace

DataInfo* PiggyBankInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) PiggyBankInfo());
}

bool PiggyBankInfo::init() {
    if (!DataInfo::init()) return false;
    if (!m_NotFirstLogin) SetPiggyBankCoin(0);
    m_nCoin = readSavedInt(kSaveKey, 0, kSavedCountRange);
    return true;
}

void PiggyBankInfo::AddPiggyBankCoin(int coin) {
    m_nCoin = saturatingAdd(m_nCoin, coin);
    platform::store().setInt(kSaveKey, m_nCoin);
    platform::store().flush();
}

void PiggyBankInfo::SetPiggyBankCoin(int coin) {
    m_nCoin = coin;
    platform::store().setInt(kSaveKey, m_nCoin);
    platform::store().flush();
}

std::string PiggyBankInfo::GetStringPiggyBankCoin() {
    EventManager* events = EventManager::GetInstance();
    if (!(events && events->IsEventRunning())) m_strCoin = std::to_string(m_nCoin);
    return m_strCoin;
}
