#include "savedata/InGameItemInfo.h"

#include <cctype>
#include <limits>
#include <new>

#include "platform/kvstore.h"
#include "platform/log.h"
#include "savedata/CoinInfo.h"

namespace {

const char* const kSaveKey = "InGameItemCount";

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

DataInfo* InGameItemInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) InGameItemInfo());
}

bool InGameItemInfo::init() {
    if (!DataInfo::init()) return false;
    if (!m_NotFirstLogin) {
        for (int kind = 0; kind < kKindCount; ++kind) SetInGameItemCount(kind, 0);
    }
    return loadInGameItemCount();
}

bool InGameItemInfo::validKind(int kind, const char* operation) {
    if (kind >= 0 && kind < kKindCount) return true;
    platform::log("InGameItemInfo::%s: no item kind %d", operation, kind);
    return false;
}

void InGameItemInfo::applyCountsText(const std::string& text) {
    // Pieces end at each "#"; the empty rest after the last one is no piece. Pieces beyond the
    // three kinds are ignored, and kinds without a piece keep their count.
    std::size_t start = 0;
    int kind = 0;
    while (start < text.size() && kind < kKindCount) {
        std::size_t hash = text.find('#', start);
        if (hash == std::string::npos) hash = text.size();
        m_nItemCount[kind++] = atoiPiece(text.substr(start, hash - start));
        start = hash + 1;
    }
}

bool InGameItemInfo::loadInGameItemCount() {
    applyCountsText(platform::store().getString(kSaveKey, std::string()));
    return true;
}

void InGameItemInfo::save() {
    std::string text;
    for (int count : m_nItemCount) text += std::to_string(count) + "#";
    platform::store().setString(kSaveKey, text);
    platform::store().flush();
}

void InGameItemInfo::AddInGameItemCount(int kind, int amount) {
    if (!validKind(kind, "AddInGameItemCount")) return;
    m_nItemCount[kind] = addWithFloor(m_nItemCount[kind], amount);
    save();
}

void InGameItemInfo::SetInGameItemCount(int kind, int count) {
    if (!validKind(kind, "SetInGameItemCount")) return;
    m_nItemCount[kind] = count;
    save();
}

std::string InGameItemInfo::GetStringInGameItemCount(int kind) {
    if (!validKind(kind, "GetStringInGameItemCount")) return std::string();
    if (!CoinInfo::IsRewardFlightRunning(CoinInfo::FLIGHT_REWARD)) {
        m_strItemCount[kind] = std::to_string(m_nItemCount[kind]);
    }
    return m_strItemCount[kind];
}

int InGameItemInfo::GetInGameItemCount(int kind) {
    return validKind(kind, "GetInGameItemCount") ? m_nItemCount[kind] : 0;
}

void InGameItemInfo::SetInGameItemCount2(std::string text) {
    applyCountsText(text);
}
