// The propeller event topic (see PropellerInfo.h): its period and reward tables, the saved totals
// and the period they belong to, the start-up grant of reached stages, the board's counting, a
// cleared level's addition, the stage look-ups and the period's time texts.
//
// Invariants kept here:
// - records are appended only to an empty list and never removed, so handed-out pointers stay
//   valid for the run;
// - a period's reset stores its index directly (not through the raise-only index update), so a
//   period with a lower index than the stored one is reset once, not at every query;
// - the start-up grant walks only a period whose totals are its own (index equal to the stored
//   one, after the reset) and only while the event is open;
// - every key write is flushed at once.
#include "events/PropellerInfo.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <limits>
#include <new>

#include "board/PuzzlePlay.h"
#include "common/CSVReader.h"
#include "platform/clock.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "savedata/EventCalendar.h"
#include "savedata/EventRewardGrant.h"
#include "savedata/EventTimeText.h"
#include "savedata/SavedText.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"

namespace {

const char* const kPeriodTablePath = "data/propeller/propeller_period.csv";
const char* const kRewardTablePath = "data/propeller/propeller_reward.csv";
const char* const kEventIndexKey = "PropellerEventIndex";
const char* const kHaveCountKey = "Propeller";
const char* const kCompleteCountKey = "PropellerCompleteCount";

const char* const kNoPeriodLongText = "00:00:00";
const char* const kNoPeriodShortText = "00:00";

// What the unlock topic answers for an event that is open and introduced.
constexpr int kEventOpen = 2;
// Collect kinds of the special blocks; the colours are their block types 1 to 6.
constexpr int kKindClearer = 7;
constexpr int kKindBomb = 8;
constexpr int kKindFiveMatch = 9;
constexpr int kKindFish = 10;
// A report that counts for no kind.
constexpr int kNoKind = -1;

bool propellerEventOpen() {
    DataInfo* open = UserSaveData::PeekDataInfo(UserSaveData::OPEN_INFO);
    return open && open->CheckEventInfo(DataInfo::OPEN_PROPELLER) == kEventOpen;
}

bool homeEventRunning() {
    EventManager* events = EventManager::GetInstance();
    return events && events->IsEventRunning();
}

std::int32_t nowSeconds() { return static_cast<std::int32_t>(platform::clock::nowSeconds()); }

int numberCell(CCSVReader& reader, int row, const char* column) {
    return truncateToInt(reader.getDataVal(row, column));
}

bool fitsMoment(std::int64_t moment) {
    return moment >= std::numeric_limits<std::int32_t>::min() && moment <= std::numeric_limits<std::int32_t>::max();
}

bool running(const DataInfo::tagPROPELLEREVENTPERIOD& period, std::int32_t now) {
    return period.nStart <= now && now < period.nEnd;
}

// The collect kind of one board report.
int collectKind(ENUM_BLOCK_TYPE type, ENUM_SPECIAL_BLOCK_TYPE special) {
    switch (special) {
        case SPECIAL_ROW:
        case SPECIAL_COLUMN: return kKindClearer;
        case SPECIAL_BOMB: return kKindBomb;
        case SPECIAL_FIVE_MATCH: return kKindFiveMatch;
        case SPECIAL_FISH: return kKindFish;
        default: break;
    }
    if (type >= BLOCK_COLOR_1 && type <= BLOCK_COLOR_6) return static_cast<int>(type);
    return kNoKind;
}

void saveInt(const char* key, int value) {
    platform::store().setInt(key, value);
    platform::store().flush();
}

}  // namespace

DataInfo* PropellerInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) PropellerInfo());
}

bool PropellerInfo::init() {
    if (!DataInfo::init()) return false;
    m_nEventIndex = platform::store().getInt(kEventIndexKey, 0);
    initPropellerEventInfo();
    return true;
}

// ---- tables -------------------------------------------------------------------------------------

bool PropellerInfo::loadPropellerEventPeriod() {
    CCSVReader reader(std::cin, ",");
    if (!reader.openFile(kPeriodTablePath) || reader.getRowCount() == 0) return false;
    const std::int32_t now = nowSeconds();
    platform::KeyValueStore& store = platform::store();
    const int haveCount = store.getInt(kHaveCountKey, 0);
    const int completeCount = store.getInt(kCompleteCountKey, 0);
    for (int row = 1; row < reader.getRowCount(); ++row) {
        const int index = numberCell(reader, row, "index");
        const std::int64_t start = eventcalendar::DayStartMoment(
            numberCell(reader, row, "start_year"), numberCell(reader, row, "start_month"),
            numberCell(reader, row, "start_day"));
        const std::int64_t end = eventcalendar::DayEndMoment(numberCell(reader, row, "end_year"),
                                                             numberCell(reader, row, "end_month"),
                                                             numberCell(reader, row, "end_day"));
        // Moments are kept in 32 bits: a date the clock cannot hold would wrap into another one.
        if (start < 0 || end < 0 || !fitsMoment(start) || !fitsMoment(end)) {
            platform::log("[Propeller] period %d: its dates lie outside the 32-bit clock, left out", index);
            continue;
        }
        if (now >= start && now >= end) continue;
        tagPROPELLEREVENTPERIOD period;
        period.nIndex = index;
        period.nStart = static_cast<int>(start);
        period.nEnd = static_cast<int>(end);
        period.nTitle = numberCell(reader, row, "popupTitle");
        period.nText = numberCell(reader, row, "popupText");
        period.nHaveCount = haveCount;
        period.nCompleteCount = completeCount;
        period.nCondition = numberCell(reader, row, "condition");
        m_listPeriods.push_back(period);
    }
    if (m_listBundles.empty()) loadPropellerEventReward();
    return true;
}

bool PropellerInfo::loadPropellerEventReward() {
    CCSVReader reader(std::cin, ",");
    if (!reader.openFile(kRewardTablePath) || reader.getRowCount() == 0) return false;
    for (int row = 1; row < reader.getRowCount(); ++row) {
        tagPROPELLEREVENTREWARDINFO stage;
        stage.nIndex = numberCell(reader, row, "index");
        stage.nConditionCount = numberCell(reader, row, "condition_count");
        stage.nRewardCount = numberCell(reader, row, "reward_count");
        stage.nRewardType = numberCell(reader, row, "reward_type");
        const int condition = numberCell(reader, row, "condition");
        auto ladder = std::find_if(m_listBundles.begin(), m_listBundles.end(),
                                   [condition](const tagPROPELLEREVENTBUNDLE& b) { return b.nCondition == condition; });
        if (ladder == m_listBundles.end()) {
            tagPROPELLEREVENTBUNDLE bundle;
            bundle.nCondition = condition;
            m_listBundles.push_back(bundle);
            ladder = m_listBundles.end() - 1;
        }
        ladder->vecRewards.push_back(stage);
    }
    return true;
}

DataInfo::tagPROPELLEREVENTBUNDLE* PropellerInfo::ladderOf(int condition) {
    if (m_listBundles.empty()) loadPropellerEventReward();
    for (tagPROPELLEREVENTBUNDLE& bundle : m_listBundles) {
        if (bundle.nCondition == condition) return &bundle;
    }
    return nullptr;
}

// ---- periods ------------------------------------------------------------------------------------

bool PropellerInfo::initPropellerEventInfo() {
    if (m_listPeriods.empty()) loadPropellerEventPeriod();
    const std::int32_t now = nowSeconds();
    // With overlapping periods the last running one stays current; ship periods that do not
    // overlap.
    for (tagPROPELLEREVENTPERIOD& period : m_listPeriods) {
        if (!running(period, now)) continue;
        startPeriodIfNew(period);
        m_pCurrentPeriod = &period;
    }
    // Stages reached by the saved total but never granted (a stop between the gauge and the
    // grant): only for the period those totals belong to, and only while the event is open.
    tagPROPELLEREVENTPERIOD* first = firstRunningPeriod();
    if (first && first->nIndex == m_nEventIndex && propellerEventOpen()) grantReachedStages(*first);
    return true;
}

DataInfo::tagPROPELLEREVENTPERIOD* PropellerInfo::firstRunningPeriod() {
    const std::int32_t now = nowSeconds();
    for (tagPROPELLEREVENTPERIOD& period : m_listPeriods) {
        if (running(period, now)) return &period;
    }
    return nullptr;
}

void PropellerInfo::startPeriodIfNew(tagPROPELLEREVENTPERIOD& period) {
    if (period.nIndex == m_nEventIndex) return;
    period.nHaveCount = 0;
    period.nCompleteCount = 0;
    period.nUpdataHaveCount = 0;
    m_nUpdataCount = 0;
    platform::KeyValueStore& store = platform::store();
    store.setInt(kCompleteCountKey, 0);
    store.setInt(kHaveCountKey, 0);
    store.flush();
    // Stored on any change, a lower index too: the raise-only update would leave a lower index
    // unequal and reset the totals again at every query.
    m_nEventIndex = period.nIndex;
    saveInt(kEventIndexKey, m_nEventIndex);
}

void PropellerInfo::grantReachedStages(tagPROPELLEREVENTPERIOD& period) {
    tagPROPELLEREVENTBUNDLE* ladder = ladderOf(period.nCondition);
    if (!ladder || static_cast<int>(ladder->vecRewards.size()) <= period.nCompleteCount) return;
    int left = period.nHaveCount;
    int granted = period.nCompleteCount;
    int previous = 0;
    for (const tagPROPELLEREVENTREWARDINFO& stage : ladder->vecRewards) {
        const int step = std::max(stage.nConditionCount - previous, 0);
        // The first `granted` stages were granted before; the walk passes over them.
        if (left >= 1 && granted == 0 && left >= step) {
            GrantStageReward(stage);
            raiseCompleteCount(period);
        }
        left = std::max(left - step, 0);
        granted = std::max(granted - 1, 0);
        previous = stage.nConditionCount;
    }
}

DataInfo::tagPROPELLEREVENTPERIOD* PropellerInfo::GetCurrentPropellerEventPeriod() {
    if (!propellerEventOpen()) return nullptr;
    if (m_listPeriods.empty()) loadPropellerEventPeriod();
    tagPROPELLEREVENTPERIOD* period = firstRunningPeriod();
    if (!period) return nullptr;
    startPeriodIfNew(*period);
    m_pCurrentPeriod = period;
    return period;
}

void PropellerInfo::PropellerEventIndexUpdate(int index) {
    if (index <= m_nEventIndex) return;
    m_nEventIndex = index;
    saveInt(kEventIndexKey, m_nEventIndex);
}

// ---- totals -------------------------------------------------------------------------------------

void PropellerInfo::raiseCompleteCount(tagPROPELLEREVENTPERIOD& period) {
    period.nCompleteCount += 1;
    saveInt(kCompleteCountKey, period.nCompleteCount);
}

void PropellerInfo::PropellerRewardCompleteCountUpdate() {
    if (tagPROPELLEREVENTPERIOD* period = GetCurrentPropellerEventPeriod()) raiseCompleteCount(*period);
}

void PropellerInfo::UpdataCurrentCollectBlock(ENUM_BLOCK_TYPE type, ENUM_SPECIAL_BLOCK_TYPE special, int count) {
    const tagPROPELLEREVENTPERIOD* period = GetCurrentPropellerEventPeriod();
    if (period && collectKind(type, special) == period->nCondition) m_nUpdataCount += count;
}

void PropellerInfo::SeasonEventHaveCountUpdate(ENUM_BLOCK_TYPE type, ENUM_SPECIAL_BLOCK_TYPE special, int count) {
    (void)type;
    (void)special;
    (void)count;
}

void PropellerInfo::PropellerHaveCountUpdate() {
    tagPROPELLEREVENTPERIOD* period = GetCurrentPropellerEventPeriod();
    if (period && m_nUpdataCount > 0 && !PropellerEventAllClear()) {
        period->nUpdataHaveCount = m_nUpdataCount;
        period->nHaveCount += m_nUpdataCount;
        saveInt(kHaveCountKey, period->nHaveCount);
    }
    m_nUpdataCount = 0;
}

// ---- stages -------------------------------------------------------------------------------------

DataInfo::tagPROPELLEREVENTREWARDINFO* PropellerInfo::GetPropellerEventRewardInfo(int back) {
    const tagPROPELLEREVENTPERIOD* period = GetCurrentPropellerEventPeriod();
    if (!period) return nullptr;
    tagPROPELLEREVENTBUNDLE* ladder = ladderOf(period->nCondition);
    const int number = period->nCompleteCount - back;
    if (!ladder || number < 0) return nullptr;
    for (tagPROPELLEREVENTREWARDINFO& stage : ladder->vecRewards) {
        if (stage.nIndex == number + 1) return &stage;
    }
    return nullptr;
}

bool PropellerInfo::PropellerEventAllClear() {
    const tagPROPELLEREVENTPERIOD* period = GetCurrentPropellerEventPeriod();
    if (!period) return true;
    const tagPROPELLEREVENTBUNDLE* ladder = ladderOf(period->nCondition);
    return ladder && static_cast<int>(ladder->vecRewards.size()) <= period->nCompleteCount;
}

void PropellerInfo::GrantStageReward(const tagPROPELLEREVENTREWARDINFO& stage) {
    // The no-ads flag and hearts are not propeller rewards: such a stage grants nothing and still
    // counts as granted.
    eventreward::Grant(stage.nRewardType, stage.nRewardCount);
}

// ---- time texts ---------------------------------------------------------------------------------

std::string PropellerInfo::convertTimerToFormat(int endMoment) { return eventtime::LongText(endMoment); }

std::string PropellerInfo::convertTimerToFormatShort(int endMoment) { return eventtime::ShortText(endMoment); }

std::string PropellerInfo::refreshLeftTimer(std::string (PropellerInfo::*convert)(int), const char* noPeriod) {
    if (homeEventRunning()) return m_strLeftTimer;
    const tagPROPELLEREVENTPERIOD* period = GetCurrentPropellerEventPeriod();
    m_strLeftTimer = period ? (this->*convert)(period->nEnd) : noPeriod;
    return m_strLeftTimer;
}

std::string PropellerInfo::GetStringPropellerEventLeftTimer() {
    return refreshLeftTimer(&PropellerInfo::convertTimerToFormat, kNoPeriodLongText);
}

std::string PropellerInfo::GetStringPropellerEventLeftTimerShort() {
    return refreshLeftTimer(&PropellerInfo::convertTimerToFormatShort, kNoPeriodShortText);
}
