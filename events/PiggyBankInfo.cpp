// The piggy bank topic (see PiggyBankInfo.h): its first-launch value, the reads and writes of
// "PiggyBankCoin" and the coin text that holds still while a home event runs.
//
// Invariants kept here: every change of the coins is written and flushed in the same call; a
// saved value below 0 is read as 0 (logged) and the store keeps what it holds until the next write.
#include "events/PiggyBankInfo.h"

#include <new>

#include "common/SaturatingMath.h"
#include "platform/kvstore.h"
#include "savedata/SavedRange.h"
#include "ui/EventManager.h"

namespace {

const char* const kSaveKey = "PiggyBankCoin";
// The bank of a first launch, and of a store without the key.
constexpr int kStartCoin = 0;

void saveCoin(int coin) {
    platform::store().setInt(kSaveKey, coin);
    platform::store().flush();
}

}  // namespace

DataInfo* PiggyBankInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) PiggyBankInfo());
}

bool PiggyBankInfo::init() {
    if (!DataInfo::init()) return false;
    if (!m_NotFirstLogin) SetPiggyBankCoin(kStartCoin);
    loadPiggyBankCoin();
    return true;
}

void PiggyBankInfo::loadPiggyBankCoin() { m_nCoin = readSavedInt(kSaveKey, kStartCoin, kSavedCountRange); }

void PiggyBankInfo::AddPiggyBankCoin(int coin) {
    m_nCoin = saturatingAdd(m_nCoin, coin);
    saveCoin(m_nCoin);
}

void PiggyBankInfo::SetPiggyBankCoin(int coin) {
    m_nCoin = coin;
    saveCoin(m_nCoin);
}

std::string PiggyBankInfo::GetStringPiggyBankCoin() {
    EventManager* events = EventManager::GetInstance();
    if (!(events && events->IsEventRunning())) m_strCoin = std::to_string(m_nCoin);
    return m_strCoin;
}
