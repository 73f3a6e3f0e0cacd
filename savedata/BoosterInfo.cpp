#include "savedata/BoosterInfo.h"

#include <limits>
#include <new>

namespace {

const char* const kSaveKey = "BoosterCount";

}  // namespace

BoosterInfo::BoosterInfo() : m_counts(kSaveKey, "BoosterInfo", "booster", kKindCount) {}

DataInfo* BoosterInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) BoosterInfo());
}

bool BoosterInfo::init() {
    if (!DataInfo::init()) return false;
    if (!m_NotFirstLogin) {
        for (int kind = 0; kind < kKindCount; ++kind) SetBoosterCount(kind, 0);
    }
    return loadBoosterCount();
}

bool BoosterInfo::loadBoosterCount() {
    m_counts.load();
    return true;
}

void BoosterInfo::AddBoosterCount(int kind, int amount) {
    m_counts.add(kind, amount, "AddBoosterCount");
}

void BoosterInfo::SetBoosterCount(int kind, int count) {
    m_counts.set(kind, count, "SetBoosterCount");
}

std::string BoosterInfo::GetStringBoosterCount(int kind) {
    return m_counts.text(kind, "GetStringBoosterCount");
}

int BoosterInfo::GetBoosterCount(int kind) {
    return m_counts.get(kind, "GetBoosterCount");
}

void BoosterInfo::SetBossterUse(int kind, int count) {
    if (m_counts.validKind(kind, "SetBossterUse")) m_nBoosterUse[kind] = count;
}

void BoosterInfo::AddBoosterUse(int kind, int amount) {
    if (!m_counts.validKind(kind, "AddBoosterUse")) return;
    const long long total = static_cast<long long>(m_nBoosterUse[kind]) + amount;
    m_nBoosterUse[kind] = total > std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
                          : total < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                                    : static_cast<int>(total);
}

int BoosterInfo::GetBoosterUse(int kind) {
    return m_counts.validKind(kind, "GetBoosterUse") ? m_nBoosterUse[kind] : 0;
}

void BoosterInfo::SetBoosterCount2(std::string text) {
    m_counts.applyText(text);
}
