// The ceiling system topic (see CeilingInfo.h): the used-stage list and its saved text, the stage
// draw, the upgrade of the user data and the four updates, and the reward rows of
// "data/ceiling/ceiling_reward.csv".
//
// Invariants kept here:
// - nothing is read from the store at start-up; only fnCeilingSystemUseStageLoad reads a key;
// - the used list never grows past kMaxUsedStages through fnCeilingSystemUseStageCheck;
// - a draw makes at most kMaxDrawTries tries, so a random source that keeps answering used
//   stages (or a loaded list that covers every stage) cannot hang the game;
// - reward rows are appended only while the list is empty, in file order, and freed only by
//   fnCeilingRewardDataDestroy or with the topic;
// - every write group is flushed at once.
#include "events/CeilingInfo.h"

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <memory>
#include <new>
#include <string>

#include "common/CSVReader.h"
#include "common/MathManager.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "savedata/SavedText.h"

namespace {

const char* const kRewardTablePath = "data/ceiling/ceiling_reward.csv";

const char* const kVersionKey = "CeilingVersion";
const char* const kNumberOfRewardsKey = "CeilingNumberOfRewards";
const char* const kNumberOfClearStageKey = "CeilingNumberOfClearStage";
const char* const kNextStageNumberKey = "CeilingnNextStageNumber";
const char* const kConditionCountKey = "nConditionHaveClearCount";
const char* const kGiftBoxKey = "ceilingsystemStageGiftBox";
const char* const kTutorialKey = "ceilingsystemTutorial";
const char* const kUseStageKey = "ceilingSystemUseStage";

const char* const kIndexColumn = "index";
const char* const kConditionColumn = "condition_stage_count";
const char* const kRewardTypeColumn = "RewardItemType";
const char* const kRewardCountColumn = "RewardItemCount";

// The version of the user data once upgraded.
constexpr int kUpgradedVersion = 1;
// Ceiling stages are drawn from these levels, both ends included.
constexpr int kFirstStage = 601;
constexpr int kLastStage = 1300;
// The stages most recently drawn that a new draw may not repeat (the last one included).
constexpr std::size_t kMaxUsedStages = 20;
// With at most 20 of 700 stages used a draw is refused with a chance of 1 in 35; this many
// refusals in a row only happen when every stage is used or the random source is stuck.
constexpr int kMaxDrawTries = 10000;
const char kUseStageSeparator = '_';

int numberCell(CCSVReader& reader, int row, const char* column) {
    return truncateToInt(reader.getDataVal(row, column));
}

void flushStore() { platform::store().flush(); }

}  // namespace

DataInfo* CeilingInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) CeilingInfo());
}

// ---- used stages --------------------------------------------------------------------------------

void CeilingInfo::fnCeilingSystemUsestageSave() {
    std::string text;
    for (std::size_t i = 0; i < m_listUseStage.size(); ++i) {
        if (i > 0) text += kUseStageSeparator;
        text += std::to_string(m_listUseStage[i]);
    }
    platform::store().setString(kUseStageKey, text);
    flushStore();
}

void CeilingInfo::fnCeilingSystemUseStageLoad() {
    const std::string text = platform::store().getString(kUseStageKey, "");
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(kUseStageSeparator, start);
        if (end == std::string::npos) end = text.size();
        // The empty text of an empty list (and an empty piece) names no stage.
        if (end > start) m_listUseStage.push_back(atoiPiece(text.substr(start, end - start)));
        start = end + 1;
    }
}

bool CeilingInfo::fnCeilingSystemUseStageCheck(int stage) {
    if (std::find(m_listUseStage.begin(), m_listUseStage.end(), stage) != m_listUseStage.end()) return false;
    m_listUseStage.push_back(stage);
    if (m_listUseStage.size() > kMaxUsedStages) m_listUseStage.erase(m_listUseStage.begin());
    fnCeilingSystemUsestageSave();
    return true;
}

void CeilingInfo::drawNextStage() {
    MathManager* math = MathManager::getShareGameMath();
    for (int tries = 0; tries < kMaxDrawTries; ++tries) {
        m_nNextStageNumber = math ? math->fnRandom(kFirstStage, kLastStage) : kFirstStage;
        if (fnCeilingSystemUseStageCheck(m_nNextStageNumber)) return;
    }
    platform::log("[Ceiling] no unused stage after %d draws, next stage stays %d", kMaxDrawTries,
                  m_nNextStageNumber);
}

// ---- updates ------------------------------------------------------------------------------------

void CeilingInfo::upgradeIfNeeded() {
    if (m_nVersion != kUpgradedVersion) fnCeilingUserDataVersionUpdate();
}

void CeilingInfo::fnCeilingUserDataVersionUpdate() {
    platform::KeyValueStore& store = platform::store();
    if (m_nVersion != kUpgradedVersion) {
        m_nVersion = kUpgradedVersion;
        m_nNumberOfRewards = 0;
        m_nNumberOfClearStage = 0;
        m_nConditionCount = 0;
        m_nGiftStageInfo = 1;
        m_bTutorial = false;
        // The pending clears are kept: a clear not yet counted survives the upgrade.
        m_listUseStage.clear();
        drawNextStage();
        store.setInt(kVersionKey, m_nVersion);
        store.setInt(kNumberOfRewardsKey, m_nNumberOfRewards);
        store.setInt(kNumberOfClearStageKey, m_nNumberOfClearStage);
        store.setInt(kNextStageNumberKey, m_nNextStageNumber);
        store.setInt(kConditionCountKey, m_nConditionCount);
        store.setInt(kGiftBoxKey, m_nGiftStageInfo);
        store.setBool(kTutorialKey, m_bTutorial);
        flushStore();
    }
    if (m_nNextStageNumber < kFirstStage) {
        drawNextStage();
        store.setInt(kNextStageNumberKey, m_nNextStageNumber);
        flushStore();
    }
}

void CeilingInfo::fnCeilingUserDataClearStageUpdate() {
    upgradeIfNeeded();
    m_nNumberOfClearStage += 1;
    drawNextStage();
    // Set, not added: one clear at most waits to be counted.
    m_nTempInfomation = 1;
    platform::KeyValueStore& store = platform::store();
    store.setInt(kNumberOfClearStageKey, m_nNumberOfClearStage);
    store.setInt(kNextStageNumberKey, m_nNextStageNumber);
    flushStore();
}

void CeilingInfo::fnCeilingUserDataConditionUpdate() {
    upgradeIfNeeded();
    m_nConditionCount += m_nTempInfomation;
    m_nTempInfomation = 0;
    platform::store().setInt(kConditionCountKey, m_nConditionCount);
    flushStore();
}

void CeilingInfo::fnCeilingUserDataRewardUpdate() {
    upgradeIfNeeded();
    m_nNumberOfRewards += 1;
    m_nConditionCount = 0;
    m_nTempInfomation = 0;
    platform::KeyValueStore& store = platform::store();
    store.setInt(kNumberOfRewardsKey, m_nNumberOfRewards);
    store.setInt(kConditionCountKey, m_nConditionCount);
    flushStore();
}

void CeilingInfo::fnCeiingSystemTutorialUpdate() {
    upgradeIfNeeded();
    m_bTutorial = true;
    platform::store().setBool(kTutorialKey, m_bTutorial);
    flushStore();
}

// ---- reward rows --------------------------------------------------------------------------------

bool CeilingInfo::fnCeilingRewardDataRead() {
    // The reader looks the full path up and parses the file's bytes as one zero-terminated text;
    // a missing or empty file leaves the table empty.
    CCSVReader reader(std::cin, ",");
    if (!reader.openFile(kRewardTablePath) || reader.getRowCount() == 0) return false;
    for (int row = 1; row < reader.getRowCount(); ++row) {
        auto data = std::make_unique<tagCEILINGREWARDDATA>();
        data->nIndex = numberCell(reader, row, kIndexColumn);
        data->nConditionStageCount = numberCell(reader, row, kConditionColumn);
        data->nRewardItemCount = numberCell(reader, row, kRewardCountColumn);
        data->nRewardItemType = numberCell(reader, row, kRewardTypeColumn);
        m_listRewardData.push_back(std::move(data));
    }
    return true;
}

void CeilingInfo::fnCeilingRewardDataDestroy() { m_listRewardData.clear(); }

DataInfo::tagCEILINGREWARDDATA* CeilingInfo::fnCurrentCeilingRewardData() {
    if (m_listRewardData.empty()) fnCeilingRewardDataRead();
    if (m_listRewardData.empty()) return nullptr;
    const int rows = static_cast<int>(m_listRewardData.size());
    // Rewards taken never go below 0; a negative value would still pick an index inside 1..n.
    int position = fnGetNumberOfRewardsCeilingUserData() % rows;
    if (position < 0) position += rows;
    const int wanted = position + 1;
    for (const auto& data : m_listRewardData) {
        if (data->nIndex == wanted) return data.get();
    }
    return nullptr;
}
