#include "savedata/BoosterInfo.h"

#include <cctype>
#include <limits>
#include <new>

#include "platform/kvstore.h"
#include "platform/log.h"
#include "savedata/CoinInfo.h"

namespace {

const char* const kSaveKey = "BoosterCount";

// Like the C library's atoi, without its undefined overflow: leading blanks, an optional sign,
// then digits; the first other byte ends it; no digits give 0.
int atoiPiece(const std::string& piece) {
    std::size_t i = 0;
    while (i < piece.size() && std::isspace(static_cast<unsigned char>(piece[i]))) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '-' || piece[i] == '+')) negative = piece[i++] == '-';
    long long value = 0;
    for (; i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i])); ++i) {
        if (value < 10000000000LL) value = value * 10 + (piece[i] - '0');
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// count + amount, never below 0 and held at the top of the int range.
int addWithFloor(int count, int amount) {
    const long long total = static_cast<long long>(count) + amount;
    if (total < 0) return 0;
    if (total > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(total);
}

}  // namespace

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

bool BoosterInfo::validKind(int kind, const char* operation) {
    if (kind >= 0 && kind < kKindCount) return true;
    platform::log("BoosterInfo::%s: no booster kind %d", operation, kind);
    return false;
}

void BoosterInfo::applyCountsText(const std::string& text) {
    // Pieces end at each "#"; the empty rest after the last one is no piece. Pieces beyond the
    // three kinds are ignored, and kinds without a piece keep their count.
    std::size_t start = 0;
    int kind = 0;
    while (start < text.size() && kind < kKindCount) {
        std::size_t hash = text.find('#', start);
        if (hash == std::string::npos) hash = text.size();
        m_nBoosterCount[kind++] = atoiPiece(text.substr(start, hash - start));
        start = hash + 1;
    }
}

bool BoosterInfo::loadBoosterCount() {
    applyCountsText(platform::store().getString(kSaveKey, std::string()));
    return true;
}

void BoosterInfo::save() {
    std::string text;
    for (int count : m_nBoosterCount) text += std::to_string(count) + "#";
    platform::store().setString(kSaveKey, text);
    platform::store().flush();
}

void BoosterInfo::AddBoosterCount(int kind, int amount) {
    if (!validKind(kind, "AddBoosterCount")) return;
    m_nBoosterCount[kind] = addWithFloor(m_nBoosterCount[kind], amount);
    save();
}

void BoosterInfo::SetBoosterCount(int kind, int count) {
    if (!validKind(kind, "SetBoosterCount")) return;
    m_nBoosterCount[kind] = count;
    save();
}

std::string BoosterInfo::GetStringBoosterCount(int kind) {
    if (!validKind(kind, "GetStringBoosterCount")) return std::string();
    if (!CoinInfo::IsRewardFlightRunning(CoinInfo::FLIGHT_REWARD)) {
        m_strBoosterCount[kind] = std::to_string(m_nBoosterCount[kind]);
    }
    return m_strBoosterCount[kind];
}

int BoosterInfo::GetBoosterCount(int kind) {
    return validKind(kind, "GetBoosterCount") ? m_nBoosterCount[kind] : 0;
}

void BoosterInfo::SetBossterUse(int kind, int count) {
    if (validKind(kind, "SetBossterUse")) m_nBoosterUse[kind] = count;
}

void BoosterInfo::AddBoosterUse(int kind, int amount) {
    if (!validKind(kind, "AddBoosterUse")) return;
    const long long total = static_cast<long long>(m_nBoosterUse[kind]) + amount;
    m_nBoosterUse[kind] = total > std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
                          : total < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                                    : static_cast<int>(total);
}

int BoosterInfo::GetBoosterUse(int kind) {
    return validKind(kind, "GetBoosterUse") ? m_nBoosterUse[kind] : 0;
}

void BoosterInfo::SetBoosterCount2(std::string text) {
    applyCountsText(text);
}
