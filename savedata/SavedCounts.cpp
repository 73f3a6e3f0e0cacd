/*
 * Holds one count per kind and stores them together as a single "#"-ended text. Each change by
 * kind passes validKind and then saves the whole text, while load and applyText change memory
 * only. The three name pointers are kept as given and must outlive the object, as string literals
 * do.
 */
#include "savedata/SavedCounts.h"

#include <cstddef>

#include "platform/kvstore.h"
#include "platform/log.h"
#include "savedata/CoinInfo.h"
#include "savedata/SavedRange.h"
#include "savedata/SavedText.h"

SavedCounts::SavedCounts(const char* saveKey, const char* topic, const char* noun, int kindCount)
    : m_saveKey(saveKey),
      m_topic(topic),
      m_noun(noun),
      m_counts(static_cast<std::size_t>(kindCount), 0),
      m_texts(static_cast<std::size_t>(kindCount)) {}

// Must pass before a kind is used as an index, as the vectors do not check it themselves.
bool SavedCounts::validKind(int kind, const char* operation) const {
    if (kind >= 0 && static_cast<std::size_t>(kind) < m_counts.size()) return true;
    platform::log("%s::%s: no %s kind %d", m_topic, operation, m_noun, kind);
    return false;
}

void SavedCounts::applyText(const std::string& text) {
    const std::vector<int> values = readHashList(text, m_counts.size());
    for (std::size_t kind = 0; kind < values.size(); ++kind) {
        // Names the single entry for clampSavedInt, for example "InGameItemCount[2]".
        const std::string name = std::string(m_saveKey) + "[" + std::to_string(kind) + "]";
        m_counts[kind] = clampSavedInt(name, values[kind], kSavedCountRange);
    }
}

void SavedCounts::load() {
    applyText(platform::store().getString(m_saveKey, std::string()));
}

void SavedCounts::save() const {
    std::string text;
    // Position stands for the kind, so zeros are written too: 3, 0, 1, 0 become "3#0#1#0#".
    for (int count : m_counts) text += std::to_string(count) + "#";
    platform::store().setString(m_saveKey, text);
    platform::store().flush();
}

void SavedCounts::add(int kind, int amount, const char* operation) {
    if (!validKind(kind, operation)) return;
    m_counts[kind] = addWithFloor(m_counts[kind], amount);
    save();
}

void SavedCounts::set(int kind, int count, const char* operation) {
    if (!validKind(kind, operation)) return;
    m_counts[kind] = count;
    save();
}

std::string SavedCounts::text(int kind, const char* operation) {
    if (!validKind(kind, operation)) return std::string();
    // During a reward flight the last text is returned again. If it was "3" and the count rises to
    // 5, the answer stays "3" until the flight ends, while get already gives 5.
    if (!CoinInfo::IsRewardFlightRunning(CoinInfo::FLIGHT_REWARD)) {
        m_texts[kind] = std::to_string(m_counts[kind]);
    }
    return m_texts[kind];
}

int SavedCounts::get(int kind, const char* operation) const {
    return validKind(kind, operation) ? m_counts[kind] : 0;
}
