#include "savedata/DailyRewardInfo.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <new>

#include "common/CSVReader.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "savedata/UserSaveData.h"

namespace {

const char* const kTablePath = "data/daily_reward/daily_reward.csv";
constexpr std::size_t kRewardListSize = 11;

int truncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Like the C library's atoi, without its undefined overflow.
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

// The first eleven values of a "#" list; a shorter list is filled up with 0 so that every
// reward kind can be read.
std::vector<int> parseRewardList(const char* cell) {
    std::vector<int> items;
    const std::string text = cell ? cell : "";
    std::size_t start = 0;
    while (start < text.size() && items.size() < kRewardListSize) {
        std::size_t hash = text.find('#', start);
        if (hash == std::string::npos) hash = text.size();
        items.push_back(atoiPiece(text.substr(start, hash - start)));
        start = hash + 1;
    }
    items.resize(kRewardListSize, 0);
    return items;
}

// The wall clock as the saved moments hold it: the low 32 bits, signed.
int nowSeconds32() {
    return static_cast<int>(static_cast<std::uint32_t>(platform::clock::nowSeconds()));
}

}  // namespace

DataInfo* DailyRewardInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) DailyRewardInfo());
}

bool DailyRewardInfo::init() {
    if (!DataInfo::init()) return false;
    if (!m_NotFirstLogin) {
        SetCurrentRewardDay(0);
        SetCanGetReward(false);
    }
    if (!loadDailyRewardTable()) return false;
    loadLastGetRewardTimeStamp();
    loadLastGetRewardDay();
    loadCurrentRewardDay();
    loadCanGetReward();
    computeGetDailyReward();
    return true;
}

bool DailyRewardInfo::loadDailyRewardTable() {
    const std::string text = platform::files().readText(kTablePath);
    CCSVReader reader(std::cin, ",");
    if (text.empty() || !reader.CSVRead(text.c_str())) {
        platform::log("Can't load");
        return false;
    }
    m_vecDailyRewardItems.clear();
    for (int row = 1; row < reader.getRowCount(); ++row) {
        tDailyRewardItem item;
        item.Day = truncateToInt(reader.getDataVal(row, "Day"));
        item.Items = parseRewardList(reader.getDataChar(row, "Items"));
        m_vecDailyRewardItems.push_back(item);
    }
    return true;
}

bool DailyRewardInfo::loadLastGetRewardTimeStamp() {
    m_nLastGetRewardTimeStamp = platform::store().getInt("LastGetRewardTimeStamp", 0);
    return true;
}

bool DailyRewardInfo::loadLastGetRewardDay() {
    m_nLastGetRewardDay = platform::store().getInt("LastGetRewardDay", 0);
    return true;
}

bool DailyRewardInfo::loadCurrentRewardDay() {
    m_nCurrentRewardDay = platform::store().getInt("CurrentRewardDay", 0);
    return true;
}

bool DailyRewardInfo::loadCanGetReward() {
    m_bCanGetReward = platform::store().getInt("CanGetReward", 0) != 0;
    return true;
}

void DailyRewardInfo::computeGetDailyReward() {
    m_bCanGetReward = false;
    const int now = nowSeconds32();
    if (now <= m_nLastGetRewardTimeStamp) return;

    // The whole local date decides, not only the day of the month: a claim on 5 January must
    // not block 5 February. Without a claim yet (moment 0 or less) there is no date to match.
    if (m_nLastGetRewardTimeStamp > 0) {
        const platform::clock::LocalTime today = platform::clock::localTime(now);
        const platform::clock::LocalTime last = platform::clock::localTime(m_nLastGetRewardTimeStamp);
        if (today.year == last.year && today.month == last.month && today.day == last.day) return;
    }

    UserSaveData* holder = UserSaveData::GetInstance();
    DataInfo* open = holder ? holder->GetDataInfo(UserSaveData::OPEN_INFO) : nullptr;
    if (!open) return;
    if (open->IsEventTutoFinished(OPEN_DAILY_REWARD)) return;
    if (open->IsEventOpenLevel(OPEN_DAILY_REWARD)) m_bCanGetReward = true;
}

void DailyRewardInfo::SetCurrentRewardDay(int day) {
    m_nCurrentRewardDay = day;
    platform::store().setInt("CurrentRewardDay", m_nCurrentRewardDay);
    platform::store().flush();
}

void DailyRewardInfo::AddCurrentRewardDay(int days) {
    const long long day = static_cast<long long>(m_nCurrentRewardDay) + days;
    m_nCurrentRewardDay = day > 6 ? 0 : static_cast<int>(std::max<long long>(day, std::numeric_limits<int>::min()));
    platform::store().setInt("CurrentRewardDay", m_nCurrentRewardDay);
    platform::store().flush();
}

void DailyRewardInfo::UpdateLastGetRewardTimeAndStamp() {
    const int now = nowSeconds32();
    m_nLastGetRewardTimeStamp = now;
    m_nLastGetRewardDay = platform::clock::localTime(now).day;
    platform::store().setInt("LastGetRewardDay", m_nLastGetRewardDay);
    platform::store().setInt("LastGetRewardTimeStamp", m_nLastGetRewardTimeStamp);
    platform::store().flush();
}

void DailyRewardInfo::SetCanGetReward(bool can) {
    m_bCanGetReward = can;
    platform::store().setInt("CanGetReward", can ? 1 : 0);
    platform::store().flush();
}
