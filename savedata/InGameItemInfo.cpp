/*
 * Puts the in-game item topic in front of a SavedCounts object, which does the range checks,
 * storage and logging. Each method passes its own name along so that a refused kind is logged
 * under the call that caused it.
 */
#include "savedata/InGameItemInfo.h"

#include <new>

namespace {

const char* const kSaveKey = "InGameItemCount";

}  // namespace

InGameItemInfo::InGameItemInfo() : m_counts(kSaveKey, "InGameItemInfo", "item", kKindCount) {}

DataInfo* InGameItemInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) InGameItemInfo());
}

bool InGameItemInfo::init() {
    if (!DataInfo::init()) return false;
    // Each call saves the whole text, so zeros are in the store before loadInGameItemCount reads
    // it back. Without this step a first login would start from whatever text the store held.
    if (!m_NotFirstLogin) {
        for (int kind = 0; kind < kKindCount; ++kind) SetInGameItemCount(kind, 0);
    }
    return loadInGameItemCount();
}

bool InGameItemInfo::loadInGameItemCount() {
    m_counts.load();
    return true;
}

void InGameItemInfo::AddInGameItemCount(int kind, int amount) {
    m_counts.add(kind, amount, "AddInGameItemCount");
}

void InGameItemInfo::SetInGameItemCount(int kind, int count) {
    m_counts.set(kind, count, "SetInGameItemCount");
}

std::string InGameItemInfo::GetStringInGameItemCount(int kind) {
    return m_counts.text(kind, "GetStringInGameItemCount");
}

int InGameItemInfo::GetInGameItemCount(int kind) {
    return m_counts.get(kind, "GetInGameItemCount");
}

void InGameItemInfo::SetInGameItemCount2(std::string text) {
    m_counts.applyText(text);
}
