/*
 * Keeps two sets of numbers per booster kind: the stock, which lives in m_counts, and the use
 * counts, a plain array here. Stock calls pass their own name along with the kind. The use calls
 * ask m_counts.validKind first, so both sets share one range check.
 */
#include "savedata/BoosterInfo.h"

#include <new>

#include "common/SaturatingMath.h"

namespace {

const char* const kSaveKey = "BoosterCount";

}  // namespace

BoosterInfo::BoosterInfo() : m_counts(kSaveKey, "BoosterInfo", "booster", kKindCount) {}

DataInfo* BoosterInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) BoosterInfo());
}

bool BoosterInfo::init() {
    if (!DataInfo::init()) return false;
    // On a first login every kind is set to 0 before the load below, which runs on either path.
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
    // The check guards the array: kind 3 would write past its three elements. The count replaces
    // the old one as given, even if negative.
    if (m_counts.validKind(kind, "SetBossterUse")) m_nBoosterUse[kind] = count;
}

void BoosterInfo::AddBoosterUse(int kind, int amount) {
    if (!m_counts.validKind(kind, "AddBoosterUse")) return;
    // Plain int addition could overflow, which is undefined, hence saturatingAdd.
    m_nBoosterUse[kind] = saturatingAdd(m_nBoosterUse[kind], amount);
}

int BoosterInfo::GetBoosterUse(int kind) {
    return m_counts.validKind(kind, "GetBoosterUse") ? m_nBoosterUse[kind] : 0;
}

void BoosterInfo::SetBoosterCount2(std::string text) {
    m_counts.applyText(text);
}
