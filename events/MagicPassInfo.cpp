// The magic pass topic (see MagicPassInfo.h): its two tables, the saved stage states, the season
// check, the new-season reset, the gold ticket and the season's time texts.
//
// Invariants kept here:
// - records are appended only to an empty list and never removed, so handed-out pointers stay
//   valid for the run;
// - a track gets rewards only when its type and count cells split into the same number of
//   pieces (empty pieces skipped); otherwise it stays empty and the stage still joins the list;
// - a saved item is applied only when it has five fields, a state 0 to 3 and an order some
//   stage has;
// - every key write is flushed at once.
#include "events/MagicPassInfo.h"

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <limits>
#include <new>
#include <vector>

#include "common/CSVReader.h"
#include "platform/clock.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "savedata/EventCalendar.h"
#include "savedata/EventTimeText.h"
#include "savedata/SavedText.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

const char* const kPeriodTablePath = "data/magicpass/premium_period.csv";
const char* const kRewardTablePath = "data/magicpass/premium_reward.csv";
const char* const kStagesKey = "MagicPassInfo";
const char* const kFewTimesKey = "MagicPassFewTimes";
const char* const kGoldTicketKey = "GoldTicketBuyCheck";

const char* const kNoSeasonLongText = "00:00:00";
const char* const kNoSeasonShortText = "00:00";

// What the unlock topic answers for an event that is open and introduced.
constexpr int kEventOpen = 2;
// The stage a new season starts at.
constexpr int kFirstOrder = 1;
// Fields of one saved stage item: order, progress, state, free claimed, gold claimed.
constexpr std::size_t kSavedItemFields = 5;
const char kItemSeparator = '#';
const char kFieldSeparator = '_';
const char kPieceSeparator = '#';

bool passEventOpen() {
    DataInfo* open = UserSaveData::PeekDataInfo(UserSaveData::OPEN_INFO);
    return open && open->CheckEventInfo(DataInfo::OPEN_MAGIC_PASS) == kEventOpen;
}

bool homeEventRunning() {
    EventManager* events = EventManager::GetInstance();
    return events && events->IsEventRunning();
}

std::int32_t nowSeconds() { return static_cast<std::int32_t>(platform::clock::nowSeconds()); }

// The text split at every `separator`, keeping empty pieces ("a__b" has three).
std::vector<std::string> splitAll(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The numbers of the non-empty pieces of a table cell split at "#"; a piece that is no number
// counts as 0.
std::vector<int> cellNumbers(CCSVReader& reader, int row, const char* column) {
    const char* cell = reader.getDataChar(row, column);
    std::vector<int> numbers;
    for (const std::string& piece : splitAll(cell ? cell : "", kPieceSeparator)) {
        if (!piece.empty()) numbers.push_back(atoiPiece(piece));
    }
    return numbers;
}

int numberCell(CCSVReader& reader, int row, const char* column) {
    return truncateToInt(reader.getDataVal(row, column));
}

// One track from its type and count columns: one reward per position when both give the same
// number of pieces, none otherwise.
std::vector<DataInfo::tagMAGIC_PASS_REWARD_INFO> trackOf(CCSVReader& reader, int row, const char* typeColumn,
                                                         const char* countColumn) {
    const std::vector<int> kinds = cellNumbers(reader, row, typeColumn);
    const std::vector<int> counts = cellNumbers(reader, row, countColumn);
    std::vector<DataInfo::tagMAGIC_PASS_REWARD_INFO> track;
    if (kinds.empty() || kinds.size() != counts.size()) return track;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        DataInfo::tagMAGIC_PASS_REWARD_INFO reward;
        reward.eKind = static_cast<DataInfo::eRewardItemKind>(kinds[i]);
        reward.nCount = counts[i];
        track.push_back(reward);
    }
    return track;
}

bool fitsMoment(std::int64_t moment) {
    return moment >= std::numeric_limits<std::int32_t>::min() && moment <= std::numeric_limits<std::int32_t>::max();
}

bool validSavedState(int state) { return state >= MAGIC_PASS_REWARD_LOCKED && state <= MAGIC_PASS_REWARD_DONE; }

}  // namespace

DataInfo* MagicPassInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) MagicPassInfo());
}

bool MagicPassInfo::init() {
    if (!DataInfo::init()) return false;
    platform::KeyValueStore& store = platform::store();
    m_nFewTimes = store.getInt(kFewTimesKey, 0);
    m_bGoldTicket = store.getBool(kGoldTicketKey, false);
    fnMagicPassLoad();
    if (tagMAGIC_PASS_PERIOD* season = fnGetMagicPassCurrentTermInfo(false)) {
        if (season->nIndex != m_nFewTimes) {
            fnMagicPassFewTimesUpdate(season->nIndex);
            fnMagicPassRewardInfoInit(false);
        }
    }
    return true;
}

// ---- tables -------------------------------------------------------------------------------------

void MagicPassInfo::fnMagicPassRewardRead() {
    CCSVReader reader(std::cin, ",");
    if (!reader.openFile(kRewardTablePath)) return;
    for (int row = 1; row < reader.getRowCount(); ++row) {
        tagMAGIC_PASS_REWARD stage;
        stage.nOrder = numberCell(reader, row, "order");
        stage.nCondition = numberCell(reader, row, "condition");
        stage.eState = MAGIC_PASS_REWARD_LOCKED;
        stage.vecFreeRewards = trackOf(reader, row, "nomal_reward_type", "nomal_reward_count");
        stage.vecGoldRewards = trackOf(reader, row, "premium_reward_type", "premium_reward_count");
        m_listStages.push_back(std::move(stage));
    }
    if (!m_listStages.empty()) applySavedStages();
}

void MagicPassInfo::fnMagicPassPeriodRead() {
    CCSVReader reader(std::cin, ",");
    if (!reader.openFile(kPeriodTablePath)) return;
    const std::int32_t now = nowSeconds();
    for (int row = 1; row < reader.getRowCount(); ++row) {
        const int index = numberCell(reader, row, "index");
        const std::int64_t start = eventcalendar::DayStartMoment(
            numberCell(reader, row, "start_year"), numberCell(reader, row, "start_mon"),
            numberCell(reader, row, "start_day"));
        const std::int64_t end = eventcalendar::DayEndMoment(numberCell(reader, row, "end_year"),
                                                             numberCell(reader, row, "end_mon"),
                                                             numberCell(reader, row, "end_day"));
        // Moments are kept in 32 bits: a date the clock cannot hold would wrap into another one.
        if (!fitsMoment(start) || !fitsMoment(end)) {
            platform::log("[MagicPass] season %d: its dates lie outside the 32-bit clock, left out", index);
            continue;
        }
        if (end < now) continue;
        tagMAGIC_PASS_PERIOD season;
        season.nIndex = index;
        season.nStart = static_cast<int>(start);
        season.nEnd = static_cast<int>(end);
        m_listPeriods.push_back(season);
    }
}

std::deque<DataInfo::tagMAGIC_PASS_REWARD>& MagicPassInfo::stages() {
    if (m_listStages.empty()) fnMagicPassRewardRead();
    return m_listStages;
}

// ---- stage look-ups -----------------------------------------------------------------------------

DataInfo::tagMAGIC_PASS_REWARD* MagicPassInfo::fnGetMagicPassInfo(int order) {
    for (tagMAGIC_PASS_REWARD& stage : stages()) {
        if (stage.nOrder == order) return &stage;
    }
    return nullptr;
}

int MagicPassInfo::fnGetMagicPassInfoCount() { return static_cast<int>(stages().size()); }

DataInfo::tagMAGIC_PASS_REWARD* MagicPassInfo::fnCurrentMagicPassInfo() {
    std::deque<tagMAGIC_PASS_REWARD>& list = stages();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->eState != MAGIC_PASS_REWARD_LOCKED) return &*it;
    }
    return nullptr;
}

DataInfo::tagMAGIC_PASS_REWARD* MagicPassInfo::fnFindMagicPassInfoAtIndex(int order) {
    return fnGetMagicPassInfo(order);
}

bool MagicPassInfo::fnMagicPassLastIndexCheck() {
    std::deque<tagMAGIC_PASS_REWARD>& list = stages();
    return !list.empty() && list.back().eState == MAGIC_PASS_REWARD_DONE;
}

void MagicPassInfo::fnMagicPassRewardStageUpdate(int order, eMAGIC_PASS_REWARD_TYPE state) {
    if (tagMAGIC_PASS_REWARD* stage = fnGetMagicPassInfo(order)) stage->eState = state;
}

// ---- season -------------------------------------------------------------------------------------

DataInfo::tagMAGIC_PASS_PERIOD* MagicPassInfo::fnGetMagicPassCurrentTermInfo(bool check) {
    (void)check;
    if (!passEventOpen()) return nullptr;
    if (m_listPeriods.empty()) fnMagicPassPeriodRead();
    const std::int32_t now = nowSeconds();
    for (tagMAGIC_PASS_PERIOD& season : m_listPeriods) {
        if (season.nStart <= now && now < season.nEnd) return &season;
    }
    return nullptr;
}

void MagicPassInfo::fnMagicPassRewardInfoInit(bool reset) {
    (void)reset;
    if (!passEventOpen()) return;
    for (tagMAGIC_PASS_REWARD& stage : stages()) {
        stage.nProgress = 0;
        stage.eState = stage.nOrder == kFirstOrder ? MAGIC_PASS_REWARD_CURRENT : MAGIC_PASS_REWARD_LOCKED;
        stage.bFreeClaimed = false;
        stage.bGoldClaimed = false;
    }
    fnMagicPassSave();
    fnMagicPassGoldTicketUpdate(false);
}

void MagicPassInfo::fnMagicPassFewTimesUpdate(int seasonIndex) {
    m_nFewTimes = seasonIndex;
    platform::store().setInt(kFewTimesKey, m_nFewTimes);
    platform::store().flush();
}

// ---- saved state --------------------------------------------------------------------------------

void MagicPassInfo::fnMagicPassSave() {
    std::string text;
    for (const tagMAGIC_PASS_REWARD& stage : stages()) {
        if (!text.empty()) text += kItemSeparator;
        text += platform::format("%d_%d_%d_%d_%d", stage.nOrder, stage.nProgress, static_cast<int>(stage.eState),
                                 stage.bFreeClaimed ? 1 : 0, stage.bGoldClaimed ? 1 : 0);
    }
    platform::store().setString(kStagesKey, text);
    platform::store().flush();
}

void MagicPassInfo::fnMagicPassLoad() {
    // Reading the table applies the saved state itself.
    if (m_listStages.empty()) {
        fnMagicPassRewardRead();
        return;
    }
    applySavedStages();
}

void MagicPassInfo::applySavedStages() {
    const std::string saved = platform::store().getString(kStagesKey);
    for (const std::string& item : splitAll(saved, kItemSeparator)) {
        const std::vector<std::string> fields = splitAll(item, kFieldSeparator);
        if (fields.size() < kSavedItemFields) continue;
        const int order = atoiPiece(fields[0]);
        const int progress = atoiPiece(fields[1]);
        int state = atoiPiece(fields[2]);
        if (!validSavedState(state)) {
            platform::log("[MagicPass] saved stage %d has no state %d, left as it is", order, state);
            continue;
        }
        // A filled stage whose level-up did not run before the game was left is done now.
        if (state == MAGIC_PASS_REWARD_FILLED) state = MAGIC_PASS_REWARD_DONE;
        const bool freeClaimed = atoiPiece(fields[3]) == 1;
        const bool goldClaimed = atoiPiece(fields[4]) == 1;
        for (tagMAGIC_PASS_REWARD& stage : m_listStages) {
            if (stage.nOrder != order) continue;
            stage.nProgress = progress;
            stage.eState = static_cast<eMAGIC_PASS_REWARD_TYPE>(state);
            stage.bFreeClaimed = freeClaimed;
            stage.bGoldClaimed = goldClaimed;
        }
    }
    // The stage after a done one is current: the level-up that was due is finished here.
    for (std::size_t i = 0; i + 1 < m_listStages.size(); ++i) {
        if (m_listStages[i].eState == MAGIC_PASS_REWARD_DONE && m_listStages[i + 1].eState == MAGIC_PASS_REWARD_LOCKED) {
            m_listStages[i + 1].eState = MAGIC_PASS_REWARD_CURRENT;
            fnMagicPassSave();
            break;
        }
    }
}

// ---- gold ticket --------------------------------------------------------------------------------

void MagicPassInfo::fnMagicPassGoldTicketUpdate(bool bought) {
    m_bGoldTicket = bought;
    platform::store().setBool(kGoldTicketKey, m_bGoldTicket);
    platform::store().flush();
}

void MagicPassInfo::fnMagicPassGoldTicketBuyResult() {
    fnMagicPassGoldTicketUpdate(true);
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}

// ---- time texts ---------------------------------------------------------------------------------

std::string MagicPassInfo::convertTimerToFormat(int endMoment) { return eventtime::LongText(endMoment); }

std::string MagicPassInfo::convertTimerToFormatShort(int endMoment) { return eventtime::ShortText(endMoment); }

std::string MagicPassInfo::refreshLeftTimer(std::string (MagicPassInfo::*convert)(int), const char* noSeason) {
    if (homeEventRunning()) return m_strLeftTimer;
    const tagMAGIC_PASS_PERIOD* season = fnGetMagicPassCurrentTermInfo(false);
    m_strLeftTimer = season ? (this->*convert)(season->nEnd) : noSeason;
    return m_strLeftTimer;
}

std::string MagicPassInfo::GetStringMagicPassLeftTimer() {
    return refreshLeftTimer(&MagicPassInfo::convertTimerToFormat, kNoSeasonLongText);
}

std::string MagicPassInfo::GetStringMagicPassLeftTimerShort() {
    return refreshLeftTimer(&MagicPassInfo::convertTimerToFormatShort, kNoSeasonShortText);
}
