/*
 * Holds the player's save: flat values read straight from the key-value store, and a map of data
 * topics that are made as child nodes and looked up by type. Loading runs inside the constructor,
 * and init only reports whether it worked. The save can be written as one text of "key!value_"
 * items; a text coming back after a social login is checked as a whole, compared by clear count,
 * and then either applied through the topics' setters or answered with an upload. The holder also
 * schedules the daily reminders and reads the tutorial table on first request.
 */
#include "savedata/UserSaveData.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <new>
#include <string>

#include "app/GameManager.h"
#include "bridge/JniManager.h"
#include "bridge/RealTimeDataBaseManager.h"
#include "common/CSVReader.h"
#include "common/LanguageInfo.h"
#include "common/LayerSingleton.h"
#include "common/SaturatingMath.h"
#include "events/AdsEventInfo.h"
#include "events/BasketInfo.h"
#include "events/BeginnersPackInfo.h"
#include "events/CeilingInfo.h"
#include "events/MagicPassInfo.h"
#include "events/PiggyBankInfo.h"
#include "events/PropellerInfo.h"
#include "events/SpecialPackInfo.h"
#include "home/BackGround.h"
#include "home/CatInfo.h"
#include "hud/HudTypes.h"
#include "hud/UIHomeOptionButton.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "platform/random.h"
#include "popups/shop/AdsSkipInfo.h"
#include "savedata/AreaInfo.h"
#include "savedata/BoosterInfo.h"
#include "savedata/CoinInfo.h"
#include "savedata/DailyRewardInfo.h"
#include "savedata/HeartInfo.h"
#include "savedata/InAppShopInfo.h"
#include "savedata/InGameItemInfo.h"
#include "savedata/OpenInfo.h"
#include "savedata/OptionInfo.h"
#include "savedata/SavedRange.h"
#include "savedata/StarInfo.h"
#include "tasks/TaskInfo.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

// Null while no holder exists: the constructor sets it and the destructor clears it.
UserSaveData* UserSaveData::m_pInstance = nullptr;

namespace {
// Maps 1 to 119 count as cleared in the fixed map-clear text.
const int kMapClearedPrefix = 119;
// Shared by the load, the two setters, the cloud table and the record comparison, which finds the
// record's clear count by this very text.
const char* const kGameClearCountKey = "GameClearCount";
}  // namespace

UserSaveData* UserSaveData::GetInstance() {
    // The constructor stores the holder before it loads anything, so that topics asking for it
    // while they load get this one.
    return createLayerSingleton(m_pInstance, [] { return new (std::nothrow) UserSaveData(); });
}

bool UserSaveData::DestroyInstance() {
    return destroyLayerSingleton(m_pInstance);
}

UserSaveData::UserSaveData() {
    if (!m_pInstance) m_pInstance = this;
    // A constructor cannot return a failure, so the result is kept until init turns it into a
    // refusal.
    m_bTopicsFiled = loadAll();
}

UserSaveData::~UserSaveData() {
    // The topics are child nodes, but the tutorial records are plain heap objects outside the node
    // tree, so they are deleted here.
    fnTutorialDataDestroy();
    // Freed by the node tree: a later GetInstance makes a new one instead of reaching freed memory.
    if (m_pInstance == this) m_pInstance = nullptr;
}

bool UserSaveData::init() {
    if (!platform::LayerNode::init()) return false;
    if (!m_bTopicsFiled) {
        platform::log("UserSaveData: a data topic could not be made");
        return false;
    }
    return true;
}

bool UserSaveData::loadAll() {
    platform::KeyValueStore& store = platform::store();
    m_bIsNotiOff = store.getBool("IsNotiOff", false);
    m_bIsUsedStartItem_1 = store.getBool("IsUsedStartItem1", false);
    m_bIsUsedStartItem_2 = store.getBool("IsUsedStartItem2", false);
    m_bIsUsedStartItem_3 = store.getBool("IsUsedStartItem3", false);
    // Held to 0 and above in memory: a stored -5 reads as 0, and the store keeps -5 until the
    // count is next set or added to.
    m_nGameClearCount = readSavedInt(kGameClearCountKey, 0, kSavedCountRange);
    m_nReservationUser = store.getBool("ReservationUser", false) ? 1 : 0;
    m_nStageRetryCount = readSavedInt("StageRetryCount", 0, kSavedCountRange);
    m_nBeforeStage = readSavedInt("BeforeStage", 0, kSavedCountRange);
    m_bFirstFaceBookLogin = store.getBool("FirstFaceBookLogin", false);
    m_bReview = store.getBool("Review", false);

    // Runs before the loaders because a topic's init can depend on the first-launch state, as the
    // star topic's does when it writes its starting count.
    DataInfo::CheckFirstLogin();

    // Language first, the unlock levels second, then the rest. Loading stops at the first topic
    // that cannot be made: the holder then fails as a whole, and the first launch is not
    // recorded as over, so the next launch writes the first-launch values again.
    using Loader = bool (UserSaveData::*)();
    static const Loader kLoaders[] = {
        &UserSaveData::loadLanugeInfo,      &UserSaveData::loadOpenInfo,
        &UserSaveData::loadHeartInfo,       &UserSaveData::loadCoinInfo,
        &UserSaveData::loadStarInfo,        &UserSaveData::loadBeginnersPackInfo,
        &UserSaveData::loadInAppShopInfo,   &UserSaveData::loadDailyRewardInfo,
        &UserSaveData::loadTaskInfo,        &UserSaveData::loadCatInfo,
        &UserSaveData::loadAreaInfo,        &UserSaveData::loadBoosterInfo,
        &UserSaveData::loadInGameItemInfo,  &UserSaveData::loadDataInfo,
        &UserSaveData::loadOptionInfo,      &UserSaveData::loadSpecialPackInfo,
        &UserSaveData::loadBasketInfo,      &UserSaveData::loadAdsEventInfo,
        &UserSaveData::loadPiggyBankInfo,   &UserSaveData::loadPropellerInfo,
        &UserSaveData::loadMagicPassInfo,   &UserSaveData::loadAdsInfo,
        &UserSaveData::loadCeilingInfo,
    };
    // The table holds member pointers, so the call needs this object. A false result leaves
    // loadAll at once, skipping the reminders and the map-clear text below as well.
    for (Loader loader : kLoaders) {
        if (!(this->*loader)()) return false;
    }

    DataInfo::SetFirstLogin();

    // Comes after the loaders because the choice needs the options topic, and scheduling also
    // takes its titles and messages from the language topic.
    DataInfo* options = GetDataInfo(OPTION_INFO);
    if (options && options->GetOptionInfo(DataInfo::OPTION_NOTIFICATION)) {
        fnNotificationSetting();
    } else {
        fnNotificationCancel();
    }

    // The text is built here and not read from the store. With kMapClearCount above 119,
    // Find_Now_MapIndex gives 119 on it: maps 1 to 119 read '1', and index 119 asks for map 120,
    // the first '0'. It stays so until setting_Userdata replaces the text.
    m_strMapClearData.assign(kMapClearedPrefix, '1');
    m_strMapClearData.append(kMapClearCount - kMapClearedPrefix, '0');
    return true;
}

// Makes one topic, files it under its type and hangs it into the node tree. Since emplace does not
// replace an entry, a topic that is to be made again must be erased from the map first, as
// refreshHomeAfterCloudMerge does with the magic pass.
bool UserSaveData::loadTopic(eDATA_INFO type, TopicFactory factory) {
    DataInfo* topic = factory();
    if (!topic) {
        platform::log("UserSaveData: no topic %d", static_cast<int>(type));
        return false;
    }
    m_mapDataInfo.emplace(type, topic);  // an existing entry stays
    addChild(topic);
    return true;
}

// The loaders share one signature so that loadAll can walk them through a table of member
// pointers. A new topic needs its loader here and a place in that table; loadMagicPassInfo is also
// called later, to make its topic again.
bool UserSaveData::loadHeartInfo() { return loadTopic(HEART_INFO, &HeartInfo::createDataInfo); }
bool UserSaveData::loadCoinInfo() { return loadTopic(COIN_INFO, &CoinInfo::createDataInfo); }
bool UserSaveData::loadBoosterInfo() { return loadTopic(BOOSTER_INFO, &BoosterInfo::createDataInfo); }
bool UserSaveData::loadInGameItemInfo() { return loadTopic(INGAME_ITEM_INFO, &InGameItemInfo::createDataInfo); }
bool UserSaveData::loadStarInfo() { return loadTopic(STAR_INFO, &StarInfo::createDataInfo); }
bool UserSaveData::loadLanugeInfo() { return loadTopic(LANGUAGE_INFO, &LanguageInfo::createDataInfo); }
bool UserSaveData::loadBeginnersPackInfo() { return loadTopic(BEGINNERS_PACK, &BeginnersPackInfo::createDataInfo); }
bool UserSaveData::loadInAppShopInfo() { return loadTopic(IN_APP_SHOP_INFO, &InAppShopInfo::createDataInfo); }
bool UserSaveData::loadDailyRewardInfo() { return loadTopic(DAILY_REWARD_INFO, &DailyRewardInfo::createDataInfo); }
bool UserSaveData::loadTaskInfo() { return loadTopic(TASK_INFO, &TaskInfo::createDataInfo); }
bool UserSaveData::loadCatInfo() { return loadTopic(CAT_INFO, &CatInfo::createDataInfo); }
bool UserSaveData::loadAreaInfo() { return loadTopic(AREA_INFO, &AreaInfo::createDataInfo); }
bool UserSaveData::loadOpenInfo() { return loadTopic(OPEN_INFO, &OpenInfo::createDataInfo); }
bool UserSaveData::loadDataInfo() { return loadTopic(DATA_INFO, &DataInfo::createDataInfo); }
bool UserSaveData::loadOptionInfo() { return loadTopic(OPTION_INFO, &OptionInfo::createDataInfo); }
bool UserSaveData::loadSpecialPackInfo() { return loadTopic(SPECIAL_PACK_INFO, &SpecialPackInfo::createDataInfo); }
bool UserSaveData::loadBasketInfo() { return loadTopic(BASKET_INFO, &BasketInfo::createDataInfo); }
bool UserSaveData::loadAdsEventInfo() { return loadTopic(ADS_EVENT_INFO, &AdsEventInfo::createDataInfo); }
bool UserSaveData::loadPiggyBankInfo() { return loadTopic(PIGGY_BANK_INFO, &PiggyBankInfo::createDataInfo); }
bool UserSaveData::loadPropellerInfo() { return loadTopic(PROPELLER_INFO, &PropellerInfo::createDataInfo); }
bool UserSaveData::loadMagicPassInfo() { return loadTopic(MAGIC_PASS_INFO, &MagicPassInfo::createDataInfo); }
bool UserSaveData::loadAdsInfo() { return loadTopic(ADS_SKIP_INFO, &AdsSkipInfo::createDataInfo); }
bool UserSaveData::loadCeilingInfo() { return loadTopic(CEILING_INFO, &CeilingInfo::createDataInfo); }

// Gives null for a type that is not filed, which includes topics whose loader has not run yet
// while loadAll is under way. Callers therefore test the pointer before using it.
DataInfo* UserSaveData::GetDataInfo(eDATA_INFO type) {
    auto it = m_mapDataInfo.find(type);
    return it != m_mapDataInfo.end() ? it->second : nullptr;
}

void UserSaveData::AddGameClearCount(int count) {
    // Saturates at the end of the int range instead of wrapping, so a very high count cannot turn
    // negative.
    m_nGameClearCount = saturatingAdd(m_nGameClearCount, count);
    platform::KeyValueStore& store = platform::store();
    store.setInt(kGameClearCountKey, m_nGameClearCount);
    store.flush();
}

// Takes the count as it is, without a range check; the cloud merge passes a value already checked
// to be 0 or more.
void UserSaveData::SetGameClearCount(int count) {
    m_nGameClearCount = count;
    platform::KeyValueStore& store = platform::store();
    store.setInt(kGameClearCountKey, m_nGameClearCount);
    store.flush();
}

// Map numbers start at 1 while the text starts at 0, so map 120 is read from position 119. An
// index outside 1 to kMapClearCount, or past the end of a shorter text, gives 0, the same as a map
// not cleared.
int UserSaveData::getMapClearData_at_MapIndex(int index) {
    if (index < 1 || index > kMapClearCount) return 0;
    if (m_strMapClearData.size() < static_cast<std::size_t>(index)) return 0;
    const char c = m_strMapClearData[static_cast<std::size_t>(index - 1)];
    // A character that is not a digit counts as not cleared.
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

// Gives the zero-based position of the first map not cleared: for a text starting "110" it returns
// 2, which stands for map 3. With every map cleared it stays on the last position, so the result
// is always a valid index.
int UserSaveData::Find_Now_MapIndex() {
    for (int i = 0; i < kMapClearCount; ++i) {
        if (getMapClearData_at_MapIndex(i + 1) == 0) return i;
    }
    return kMapClearCount - 1;
}

void UserSaveData::setting_Userdata(const std::string& text) {
    m_strMapClearData = text;
    // A shorter text is filled with '0', so the maps it does not mention read as not cleared: "11"
    // leaves maps 1 and 2 cleared and no others. A longer text is kept whole, since readers stop
    // at kMapClearCount. Nothing is written to the store.
    if (m_strMapClearData.size() < static_cast<std::size_t>(kMapClearCount)) {
        m_strMapClearData.resize(kMapClearCount + 2, '0');
    }
}

// Carries a login result to the three places that hold it: the flag with its store key, the
// social-login option and the on/off button pair. The option and the buttons are passed over when
// they do not exist, and the flag is saved in either case.
void UserSaveData::fnFaceBookLoginResult(bool ok) {
    m_bFirstFaceBookLogin = ok;
    platform::log("## fnFaceBookLoginResult ## :%d", ok ? 1 : 0);

    if (DataInfo* options = GetDataInfo(OPTION_INFO)) {
        options->SetOptionInfo(DataInfo::OPTION_SOCIAL_LOGIN, ok);
    }

    // The settings fold-out shows the login state only while one of its login buttons is shown.
    UIManager* ui = UIManager::GetInstance();
    // The cast gives null both for a missing button and for one of another type, so one test below
    // covers both.
    auto* optionBtn = ui ? dynamic_cast<UIHomeOptionButton*>(ui->FindUIBtn(UI_TYPE_HOME_OPTION_BTN)) : nullptr;
    if (optionBtn) {
        platform::ui::PushButton* on = optionBtn->GetOnButton(UIHomeOptionButton::BUTTON_TYPE_SOCIAL_LOGIN);
        platform::ui::PushButton* off = optionBtn->GetOffButton(UIHomeOptionButton::BUTTON_TYPE_SOCIAL_LOGIN);
        if (on && off && (on->isVisible() || off->isVisible())) {
            on->setVisible(ok);
            off->setVisible(!ok);
        }
    }

    platform::KeyValueStore& store = platform::store();
    store.setBool("FirstFaceBookLogin", m_bFirstFaceBookLogin);
    store.flush();
}

// ---- cloud-save text ----------------------------------------------------------------------

namespace {
// How a cloud item's value is checked before it is applied.
enum class CloudValueKind {
    Integer,     // a decimal integer within the key's bounds
    Flag,        // 0, 1, "true" or "false"
    OpenText,    // the open-level topic's "(feature#level#flag)" items
    GroupText,   // one "(n#n#...#)" group per room, seven rooms
    RoomFlags,   // one "0#" or "1#" per room, at most seven rooms
    CatPairs,    // "(room#state)" per room, rooms ascending, states 0 to 2
    BoosterText, // the three booster stocks, each followed by "#"
    ItemText,    // the four in-game item stocks, each followed by "#"
};

// One row of the cloud table. The kind picks the check for an incoming value and also tells
// fnCloudDataCreate whether to read the key as a text or as a number, so both directions follow
// the same row.
struct CloudKey {
    const char* key;
    CloudValueKind kind;
    SavedRange range;  // bounds of an Integer or Flag item, the same the store reads hold it to
};

// Fills the range of the text kinds, whose checks never look at it.
const SavedRange kNoRange{0, 0};
const SavedRange kBeginnersPackConditionRange{DataInfo::BEGINNERS_PACK_INIT, DataInfo::BEGINNERS_PACK_END};

// The items of the cloud-save text, in text order.
const CloudKey kCloudKeys[] = {
    {"OpenInfo", CloudValueKind::OpenText, kNoRange},
    {"CoinCount", CloudValueKind::Integer, kSavedCountRange},
    {"StarCount", CloudValueKind::Integer, kSavedCountRange},
    {"BeginnersPackRemainTimeStamp", CloudValueKind::Integer, kSavedMomentRange},
    {"BeginnersPackReOpenTimeStamp", CloudValueKind::Integer, kSavedMomentRange},
    {"BeginnersPackCondition", CloudValueKind::Integer, kBeginnersPackConditionRange},
    {"CurrentRewardDay", CloudValueKind::Integer, kSavedCountRange},
    {"CanGetReward", CloudValueKind::Flag, kSavedFlagRange},
    {"CurrentTaskLevel", CloudValueKind::Integer, kSavedCountRange},
    {"SceneLevelOfTask", CloudValueKind::GroupText, kNoRange},
    {"TaskOpenInfo", CloudValueKind::RoomFlags, kNoRange},
    {"BoosterCount", CloudValueKind::BoosterText, kNoRange},
    {"InGameItemCount", CloudValueKind::ItemText, kNoRange},
    {"AdsSkip", CloudValueKind::Integer, kSavedFlagRange},
    {kGameClearCountKey, CloudValueKind::Integer, kSavedCountRange},
    {"TaskAddAction", CloudValueKind::GroupText, kNoRange},
    {"CatOpenInfo", CloudValueKind::CatPairs, kNoRange},
};

// Limits on a text read back from the online database.
const std::size_t kCloudTextMaxLength = 256 * 1024;
const std::size_t kCloudValueMaxLength = 16 * 1024;
// A text from fnCloudDataCreate has one item per table row, 17 in all, so this bound leaves room
// while limiting the work spent on a foreign text.
const std::size_t kCloudMaxItems = 64;
// The rooms of the task texts and the states of a room's cat.
const int kRoomCount = 7;
const SavedRange kCatStateRange{0, 2};

// Compares whole keys, case included. The result points into the constant table, so it and its key
// text outlive the record being read; null means that the key is unknown.
const CloudKey* findCloudKey(const std::string& key) {
    for (const CloudKey& k : kCloudKeys) {
        if (key == k.key) return &k;
    }
    return nullptr;
}

// Tests plain ASCII digits, without the locale or the undefined result for negative char values
// that std::isdigit has.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An optional minus sign and 1 to 10 digits without leading zeros that fit a 32-bit signed
// integer; the value goes to `out`.
bool parseCloudInteger(const std::string& value, long long& out) {
    const bool negative = !value.empty() && value[0] == '-';
    const std::size_t first = negative ? 1 : 0;
    const std::size_t digits = value.size() - first;
    // An empty text and a lone "-" both have no digits and are refused. Ten digits make at most
    // 9999999999, which long long holds, so the loop cannot overflow and the last line decides on
    // the int range: 2147483647 passes, 2147483648 does not.
    if (digits == 0 || digits > 10) return false;
    // A single "0" passes but "007" does not.
    if (digits > 1 && value[first] == '0') return false;
    long long n = 0;
    for (std::size_t i = first; i < value.size(); ++i) {
        if (!isDigit(value[i])) return false;
        n = n * 10 + (value[i] - '0');
    }
    out = negative ? -n : n;
    // `out` may be written even when the result is false, so it counts only after a true result;
    // isCloudIntegerIn keeps to that by reading it behind the &&.
    return out >= INT32_MIN && out <= INT32_MAX;
}

bool isCloudIntegerIn(const std::string& value, SavedRange range) {
    long long n = 0;
    return parseCloudInteger(value, n) && n >= range.minValue && n <= range.maxValue;
}

// Reads "d#d#...#" pieces of plain digits from [pos, end) into `values`; false on anything else.
bool readHashList(const std::string& text, std::size_t pos, std::size_t end, std::vector<int>& values) {
    // Stricter than the readHashList of SavedText, which accepts a missing last "#" and reads bad
    // pieces as 0. Here "3#4#" gives 3 and 4, while "3#4" and "3##" are refused. An empty stretch
    // passes with no values. After a refusal `values` may hold the pieces read so far.
    while (pos < end) {
        const std::size_t hash = text.find('#', pos);
        if (hash == std::string::npos || hash >= end) return false;
        if (!isCloudIntegerIn(text.substr(pos, hash - pos), kSavedCountRange)) return false;
        // Cannot overflow, since the check above held the piece to 0 up to the int maximum.
        values.push_back(std::atoi(text.substr(pos, hash - pos).c_str()));
        pos = hash + 1;
    }
    return true;
}

// Exactly `count` non-negative stocks, each followed by "#".
bool isStockText(const std::string& value, std::size_t count) {
    std::vector<int> values;
    // The count must match exactly: with three kinds "5#0#2#" passes and "5#0#" does not, so a
    // restore sets every stock or none.
    return readHashList(value, 0, value.size(), values) && values.size() == count;
}

// Seven groups "(" list ")", each list element a non-negative integer followed by "#".
bool isGroupText(const std::string& value) {
    std::size_t pos = 0;
    int groups = 0;
    while (pos < value.size()) {
        // Each group must start right where the last one closed, so stray characters between
        // groups refuse the text.
        if (value[pos] != '(') return false;
        const std::size_t close = value.find(')', pos);
        if (close == std::string::npos) return false;
        std::vector<int> values;
        if (!readHashList(value, pos + 1, close, values)) return false;
        ++groups;
        pos = close + 1;
    }
    // Empty groups count, as a room may have nothing to list: "(0#1#)" followed by six "()" is a
    // valid text.
    return groups == kRoomCount;
}

// One to seven items, each "0#" or "1#".
bool isRoomFlags(const std::string& value) {
    // The even length of 2 to 14 is settled first, which lets the loop read value[i + 1] without a
    // further test.
    if (value.size() % 2 != 0 || value.size() / 2 < 1 || value.size() / 2 > static_cast<std::size_t>(kRoomCount)) {
        return false;
    }
    for (std::size_t i = 0; i < value.size(); i += 2) {
        if ((value[i] != '0' && value[i] != '1') || value[i + 1] != '#') return false;
    }
    return true;
}

// Groups "(room#state)", rooms 1 to 7 strictly ascending, states 0 to 2.
bool isCatPairs(const std::string& value) {
    std::size_t pos = 0;
    int lastRoom = 0;
    while (pos < value.size()) {
        if (value[pos] != '(') return false;
        const std::size_t close = value.find(')', pos);
        if (close == std::string::npos) return false;
        const std::string body = value.substr(pos + 1, close - pos - 1);
        const std::size_t hash = body.find('#');
        if (hash == std::string::npos) return false;
        const std::string room = body.substr(0, hash);
        const std::string state = body.substr(hash + 1);
        // The lower bound moves with the last room, which refuses repeats and steps back: after
        // "(3#0)" the next room must be 4 to 7, so "(3#0)(2#1)" fails. After room 7 the range is 8
        // to 7, which nothing fits.
        if (!isCloudIntegerIn(room, {lastRoom + 1, kRoomCount}) || !isCloudIntegerIn(state, kCatStateRange)) {
            return false;
        }
        lastRoom = std::atoi(room.c_str());
        pos = close + 1;
    }
    return true;
}

// Items "(feature#level#flag)" as the open-level topic writes them: non-negative feature and
// level, flag 0 or 1.
bool isOpenText(const std::string& value) {
    std::size_t pos = 0;
    while (pos < value.size()) {
        if (value[pos] != '(') return false;
        const std::size_t close = value.find(')', pos);
        if (close == std::string::npos) return false;
        // The items have no "#" after their last number, so one is added to suit readHashList:
        // "(4#30#1)" becomes "4#30#1#" and gives 4, 30 and 1.
        const std::string body = value.substr(pos + 1, close - pos - 1) + "#";
        std::vector<int> values;
        if (!readHashList(body, 0, body.size(), values) || values.size() != 3 || values[2] > 1) return false;
        pos = close + 1;
    }
    return true;
}

// Whether a value is well formed for its key; the texts follow the formats their topics write.
bool isCloudValueValid(const std::string& value, const CloudKey& key) {
    if (value.size() > kCloudValueMaxLength) return false;
    switch (key.kind) {
        case CloudValueKind::Integer:
            return isCloudIntegerIn(value, key.range);
        case CloudValueKind::Flag:
            // Besides 0 and 1 the words are accepted, although fnCloudDataCreate writes digits;
            // applyCloudItem understands both forms.
            return value == "true" || value == "false" || isCloudIntegerIn(value, key.range);
        case CloudValueKind::OpenText:
            return isOpenText(value);
        case CloudValueKind::GroupText:
            return isGroupText(value);
        case CloudValueKind::RoomFlags:
            return isRoomFlags(value);
        case CloudValueKind::CatPairs:
            return isCatPairs(value);
        case CloudValueKind::BoosterText:
            return isStockText(value, BoosterInfo::kKindCount);
        case CloudValueKind::ItemText:
            return isStockText(value, InGameItemInfo::kKindCount);
    }
    // Reached only by a kind without a case above, which is thus refused until it gets a check.
    return false;
}

// Tells the kinds whose value is copied as text from those written as a number. The parser uses
// the same split: an empty value is skipped for a text and refused for a number.
bool isStoredTextKind(CloudValueKind kind) {
    return kind != CloudValueKind::Integer && kind != CloudValueKind::Flag;
}

// The task items of a record checked against the task topic's tables, beyond their shapes: the
// current room is one of the rooms, every element of a group text is a position inside its room's
// task list and none is there twice, and the cat text holds the rooms 2 to 7 in order (the
// restore reads it by position). The key of the first item that does not fit, or null.
const int kFirstCatRoom = 2;

// Matches groups to rooms by position, the first group being room 1. With five tasks in a room,
// "0#4#" fits, "5#" lies past the end, and "4#4#" names one task twice.
bool taskGroupsFitTables(const std::string& value, const std::map<int, std::vector<DataInfo::tTaskOpenTable>>& tables) {
    std::size_t pos = 0;
    for (int room = 1; room <= kRoomCount && pos < value.size(); ++room) {
        const std::size_t close = value.find(')', pos);
        if (value[pos] != '(' || close == std::string::npos) return false;
        std::vector<int> elements;
        if (!readHashList(value, pos + 1, close, elements)) return false;
        const auto table = tables.find(room);
        // A room without a table has size 0, so only an empty group fits it.
        const std::size_t size = table == tables.end() ? 0 : table->second.size();
        std::vector<bool> seen(size, false);
        for (int element : elements) {
            if (element < 0 || static_cast<std::size_t>(element) >= size || seen[element]) return false;
            seen[element] = true;
        }
        pos = close + 1;
    }
    return true;
}

bool catPairsFitRooms(const std::string& value) {
    int room = kFirstCatRoom;
    std::size_t pos = 0;
    while (pos < value.size()) {
        const std::size_t close = value.find(')', pos);
        if (close == std::string::npos) return false;
        // atoi stops at the "#", so the body "2#1" is compared as room 2. The state after it was
        // already checked by isCatPairs.
        if (room > kRoomCount || std::atoi(value.substr(pos + 1, close - pos - 1).c_str()) != room) return false;
        ++room;
        pos = close + 1;
    }
    // The counter moves on after each pair, so it ends at 8 only when rooms 2 to 7 were all there;
    // a text ending with room 6 leaves it at 7 and is refused.
    return room == kRoomCount + 1;
}

const char* firstTaskItemNotFitting(const std::vector<UserSaveData::tagCLOUDLOADDATA>& items, DataInfo* tasks) {
    if (!tasks) return nullptr;  // nothing of the task items would be applied
    const std::map<int, std::vector<DataInfo::tTaskOpenTable>> tables = tasks->GetTaskInfo();
    for (const UserSaveData::tagCLOUDLOADDATA& item : items) {
        const std::string& key = item.czTitle;
        bool fits = true;
        if (key == "CurrentTaskLevel") {
            // Narrower than the parser's check, which lets any count of 0 or more through.
            fits = isCloudIntegerIn(item.czData, {1, kRoomCount});
        } else if (key == "SceneLevelOfTask" || key == "TaskAddAction") {
            fits = taskGroupsFitTables(item.czData, tables);
        } else if (key == "CatOpenInfo") {
            fits = catPairsFitRooms(item.czData);
        }
        // The lookup cannot fail, since the parser refuses records with unknown keys. The table's
        // text is returned because it lasts, whatever becomes of the items.
        if (!fits) return findCloudKey(key)->key;
    }
    return nullptr;
}

// The value of an integer item; items are validated before use, so this is plain atoi.
int cloudInt(const std::string& value) { return std::atoi(value.c_str()); }

// Sets every stock of a validated "#" text through the topic's per-kind setter, which writes
// and flushes the topic's key.
template <typename Setter>
void applyStocks(const std::string& text, Setter set) {
    std::vector<int> values;
    if (!readHashList(text, 0, text.size(), values)) return;
    // A value's position is its kind: "5#0#2#" calls set(0, 5), set(1, 0) and set(2, 2).
    for (std::size_t kind = 0; kind < values.size(); ++kind) set(static_cast<int>(kind), values[kind]);
}
}  // namespace

// Writes the table's items in order, for example "CoinCount!250_StarCount!12_". The values come
// from the store and not from the topics, so a change that a topic has not written yet is not in
// the text.
std::string UserSaveData::fnCloudDataCreate() {
    platform::KeyValueStore& store = platform::store();
    std::string text;
    for (const CloudKey& k : kCloudKeys) {
        text += k.key;
        text += '!';
        if (isStoredTextKind(k.kind)) {
            // A key that was never saved gives an item with nothing after the "!", which
            // fnCloudDataParse passes over.
            text += store.getString(k.key, std::string());
        } else {
            // Held to the range the record check asks, so the device's own text always reads back.
            text += platform::format("%d", readSavedInt(k.key, 0, k.range));
        }
        text += '_';
    }
    return text;
}

// All or nothing: the first bad item gives an empty list, even when earlier items were good.
// fnFaceBookDataCompare then finds no clear count and refuses the whole record, so a caller needs
// no separate error result.
std::vector<UserSaveData::tagCLOUDLOADDATA> UserSaveData::fnCloudDataParse(const std::string& text) {
    std::vector<tagCLOUDLOADDATA> items;
    if (text.size() > kCloudTextMaxLength) {
        platform::log("fnCloudDataParse: text too long (%d bytes), ignored", static_cast<int>(text.size()));
        return {};
    }
    std::size_t pos = 0;
    std::size_t pieces = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('_', pos);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(pos, end - pos);
        // Ends the loop in both cases: after a closing "_" pos equals the text's size, and for a
        // last piece without one it lies one past it.
        pos = end + 1;
        // Empty pieces, as between two "_", are skipped before the count and do not use up the
        // item limit.
        if (piece.empty()) continue;
        if (++pieces > kCloudMaxItems) {
            platform::log("fnCloudDataParse: more than %d items, ignored", static_cast<int>(kCloudMaxItems));
            return {};
        }
        const std::size_t bang = piece.find('!');
        // An item needs exactly one "!" with a key before it: "!5" and "StarCount!1!2" are
        // refused, while "StarCount!" gets through here and fails below for its empty number.
        if (bang == std::string::npos || bang == 0 || piece.find('!', bang + 1) != std::string::npos) {
            platform::log("fnCloudDataParse: malformed item %d, ignored", static_cast<int>(pieces));
            return {};
        }
        tagCLOUDLOADDATA item;
        item.czTitle = piece.substr(0, bang);
        item.czData = piece.substr(bang + 1);
        const CloudKey* key = findCloudKey(item.czTitle);
        if (!key) {
            platform::log("fnCloudDataParse: unknown key in item %d, ignored", static_cast<int>(pieces));
            return {};
        }
        // A repeated key refuses the record, since otherwise the item order would decide which
        // value wins. Items skipped as empty are not in the list and do not count as seen.
        for (const tagCLOUDLOADDATA& seen : items) {
            if (seen.czTitle == item.czTitle) {
                platform::log("fnCloudDataParse: %s given twice, ignored", key->key);
                return {};
            }
        }
        // An empty stored text (absent on the writing device) carries nothing.
        if (item.czData.empty() && isStoredTextKind(key->kind)) continue;
        if (!isCloudValueValid(item.czData, *key)) {
            platform::log("fnCloudDataParse: bad value for %s, ignored", key->key);
            return {};
        }
        items.push_back(std::move(item));
    }
    return items;
}

// Passes the social login token to the database write; without a game manager the token is empty.
void UserSaveData::uploadCloudData() {
    GameManager* game = GameManager::PeekInstance();
    const std::string token = game ? game->getFaceBookToken() : std::string();
    if (RealTimeDataBaseManager* db = RealTimeDataBaseManager::GetInstance()) db->fnFirebaseRealTimeDBWrite(token);
}

// Decides between the online record and the device. Null only logs, an empty record is answered
// with an upload, an unfit one is dropped, and a good one is applied only when its clear count is
// higher than the device's.
void UserSaveData::fnFaceBookDataCompare(const char* data) {
    // The record is the player's data: only its size is logged.
    platform::log("czData: %d bytes", data ? static_cast<int>(std::char_traits<char>::length(data)) : -1);
    if (!data) return;
    const std::string text(data);
    // The upload comes first because refreshHomeAfterCloudMerge ends by disconnecting the
    // database.
    if (text.empty()) {
        uploadCloudData();
        refreshHomeAfterCloudMerge();
        return;
    }

    // The record is checked as a whole first: one bad item, or no clear count to compare, and
    // nothing of it is applied and the device's text is not uploaded over it.
    const std::vector<tagCLOUDLOADDATA> items = fnCloudDataParse(text);
    // Points into `items`, which is const and stays unchanged until the function ends. At most one
    // item matches, as the parser refuses repeated keys.
    const tagCLOUDLOADDATA* clears = nullptr;
    for (const tagCLOUDLOADDATA& item : items) {
        if (item.czTitle == kGameClearCountKey) clears = &item;
    }
    // The table check is left out when the clear count is missing, since the record is refused
    // then anyway.
    const char* unfit = clears ? firstTaskItemNotFitting(items, GetDataInfo(TASK_INFO)) : nullptr;
    if (unfit) platform::log("fnFaceBookDataCompare: %s does not fit the task tables", unfit);
    if (!clears || unfit) {
        platform::log("fnFaceBookDataCompare: invalid cloud record, nothing applied");
        if (RealTimeDataBaseManager* db = RealTimeDataBaseManager::GetInstance()) db->fnFirebaseRealTimeDBDisconnect();
        return;
    }
    for (const tagCLOUDLOADDATA& item : items) platform::log("pData->czTitle: %s", item.czTitle.c_str());

    const int recordClears = cloudInt(clears->czData);
    // A tie goes to the device: with 40 clears on both sides nothing is applied and the device's
    // text is uploaded.
    if (m_nGameClearCount >= recordClears) {
        platform::log("Current ClearCount is Higher");
        uploadCloudData();
        return;
    }
    // Must come before the items: the coin rule in applyCloudItem tests m_nGameClearCount and has
    // to see the record's count, not the device's old one.
    SetGameClearCount(recordClears);
    for (const tagCLOUDLOADDATA& item : items) applyCloudItem(item);
    refreshHomeAfterCloudMerge();
}

// Hands one checked item to the setter of its topic, and drops the item when that topic does not
// exist. GameClearCount has no branch because the caller has already set it. The values are not
// checked again here, so only items that passed fnFaceBookDataCompare's checks belong here.
void UserSaveData::applyCloudItem(const tagCLOUDLOADDATA& item) {
    const std::string& key = item.czTitle;
    const std::string& value = item.czData;
    // Read for every item but used only by the number and flag branches; for a text such as
    // "(1#2#1)" it is 0 and ignored.
    const int v = cloudInt(value);
    auto topic = [this](eDATA_INFO type) { return GetDataInfo(type); };

    if (key == "OpenInfo") {
        if (DataInfo* t = topic(OPEN_INFO)) t->SetOpenInfo(value);
    } else if (key == "CoinCount") {
        if (DataInfo* t = topic(COIN_INFO)) {
            const int deviceCoins = t->GetCoinCount();
            // Up to 200 clears the larger amount wins, above that the record's always does. With
            // 500 coins on the device and 300 in the record, 150 clears keep 500 and 201 clears
            // set 300.
            t->SetCoinCount((v > deviceCoins || m_nGameClearCount > 200) ? v : deviceCoins);
        }
    } else if (key == "StarCount") {
        if (DataInfo* t = topic(STAR_INFO)) t->SetStarCount(v);
    } else if (key == "BeginnersPackRemainTimeStamp") {
        if (DataInfo* t = topic(BEGINNERS_PACK)) t->SetBeginnersPackRemainTime2(v);
    } else if (key == "BeginnersPackCondition") {
        if (DataInfo* t = topic(BEGINNERS_PACK)) t->SetBeginnerPackCondition(v);
    } else if (key == "BeginnersPackReOpenTimeStamp") {
        if (DataInfo* t = topic(BEGINNERS_PACK)) t->SetBeginnersPackReOpenTime2(v);
    } else if (key == "CurrentRewardDay") {
        if (DataInfo* t = topic(DAILY_REWARD_INFO)) t->SetCurrentRewardDay(v);
    } else if (key == "CanGetReward") {
        // The word needs its own test because atoi reads "true" as 0. "false" and "0" both end up
        // false.
        if (DataInfo* t = topic(DAILY_REWARD_INFO)) t->SetCanGetReward(value == "true" || v != 0);
    } else if (key == "CurrentTaskLevel") {
        if (DataInfo* t = topic(TASK_INFO)) t->SetCurrentTaskLevel(v);
    } else if (key == "SceneLevelOfTask") {
        if (DataInfo* t = topic(TASK_INFO)) t->SetSceneLevelOfTask(value);
    } else if (key == "TaskOpenInfo") {
        if (DataInfo* t = topic(TASK_INFO)) t->SetTaskOpenInfo2(value);
    } else if (key == "BoosterCount") {
        // The per-kind setter writes and flushes "BoosterCount", as every other merge setter does.
        if (DataInfo* t = topic(BOOSTER_INFO)) applyStocks(value, [t](int kind, int n) { t->SetBoosterCount(kind, n); });
    } else if (key == "InGameItemCount") {
        if (DataInfo* t = topic(INGAME_ITEM_INFO)) {
            applyStocks(value, [t](int kind, int n) { t->SetInGameItemCount(kind, n); });
        }
    } else if (key == "AdsSkip") {
        if (DataInfo* t = topic(ADS_SKIP_INFO)) t->SetAdsSkip(v != 0);
    } else if (key == "TaskAddAction") {
        if (DataInfo* t = topic(TASK_INFO)) t->SetTaskAddAction(value);
    } else if (key == "CatOpenInfo") {
        // The cat text goes to the task topic and not to the one filed under CAT_INFO.
        if (DataInfo* t = topic(TASK_INFO)) t->SetClearCat2(value);
    }
}

// Brings the home screen in line with the topics: background first, then the side buttons, then
// the HUD mode. Each part is skipped when its object is missing, but the database is disconnected
// at the end in every case where there is one.
void UserSaveData::refreshHomeAfterCloudMerge() {
    GameManager* game = GameManager::PeekInstance();
    DataInfo* tasks = GetDataInfo(TASK_INFO);
    const int taskLevel = tasks ? tasks->GetLastTaskLevel() : 0;
    platform::log("## Login FaceBook iTaskLevel: %d", taskLevel);
    if (BackGround* home = game ? game->getBackGround() : nullptr) home->ChangeBackGround(taskLevel);

    UIManager* ui = UIManager::PeekInstance();
    DataInfo* open = GetDataInfo(OPEN_INFO);
    struct SideButton {
        DataInfo::eOpenInfo feature;
        eUI_TYPE button;
    };
    static const SideButton kSideButtons[] = {
        {DataInfo::OPEN_SPECIAL_PACK, UI_TYPE_SPECIAL_PACK_BTN},
        {DataInfo::OPEN_BEGINNERS_PACK, UI_TYPE_BEGINNER_PACK_BTN},
        {DataInfo::OPEN_BASKET, UI_TYPE_SPECIAL_BASKET_BTN},
        {DataInfo::OPEN_DAILY_ADS, UI_TYPE_DAILY_ADS_BTN},
        {DataInfo::OPEN_PIGGY_BANK, UI_TYPE_PIGGY_BANK_BTN},
        {DataInfo::OPEN_MAGIC_PASS, UI_TYPE_MAGIC_PASS_BTN},
        {DataInfo::OPEN_PROPELLER, UI_TYPE_PROPELLER_BTN},
    };
    for (const SideButton& side : kSideButtons) {
        // Only features for which CheckEventInfo gives 2 are handled. The loop shows buttons and
        // never hides one for the others, which stay as they were.
        if (!open || open->CheckEventInfo(side.feature) != 2) continue;
        if (side.feature == DataInfo::OPEN_BEGINNERS_PACK) {
            // This button also depends on the pack's condition and timer, so it has its own
            // routine instead of simply being shown.
            refreshBeginnerPackButton();
            continue;
        }
        if (UIBaseBtn* button = ui ? ui->FindUIBtn(side.button) : nullptr) button->setVisible(true);
        if (side.feature == DataInfo::OPEN_MAGIC_PASS) {
            // The magic pass reads its saved state only when it is made: make it again. The old
            // topic leaves the tree but lives on, since its stage records are handed out by
            // pointer for the run; a magic pass popup that is not open is dropped, so that its
            // next opening builds its rows on the new topic's stages.
            auto it = m_mapDataInfo.find(MAGIC_PASS_INFO);
            if (it != m_mapDataInfo.end()) {
                DataInfo* old = it->second;
                // The order matters: the entry must be gone before loadMagicPassInfo, whose
                // emplace would keep the old topic, and the old topic is put among the retired
                // ones before it leaves its parent.
                m_mapDataInfo.erase(it);
                m_vecRetiredTopics.emplace_back(old);
                old->removeFromParentAndCleanup(true);
            }
            // A failure is only logged, and the merge goes on. The type then has no entry, so
            // GetDataInfo(MAGIC_PASS_INFO) gives null from here on.
            if (!loadMagicPassInfo()) platform::log("UserSaveData: the magic pass could not be made again");
            if (ui && !ui->IsOpenPopup(POPUP_MAGIC_PASS)) ui->RemovePopup(POPUP_MAGIC_PASS);
        }
    }

    if (ui) ui->SetHudMode(HUD_MODE_GO_TO_HOME_FAST);
    if (RealTimeDataBaseManager* db = RealTimeDataBaseManager::GetInstance()) db->fnFirebaseRealTimeDBDisconnect();
}

void UserSaveData::refreshBeginnerPackButton() {
    DataInfo* pack = GetDataInfo(BEGINNERS_PACK);
    if (!pack) return;
    const int state = pack->GetBeginnersPackCondition();
    const std::string longLeft = pack->GetStringBeginnersPackRemainTimer();
    const std::string shortLeft = pack->GetStringBeginnersPackRemainTimerShort();
    platform::log("BeginnersPack Condition: %d, Timer: %s, Short: %s", state, longLeft.c_str(), shortLeft.c_str());
    // Either text standing at zero is enough to count the time as up.
    const bool timeUp = longLeft == "00:00:00" || shortLeft == "00:00";
    UIManager* ui = UIManager::PeekInstance();
    UIBaseBtn* button = ui ? ui->FindUIBtn(UI_TYPE_BEGINNER_PACK_BTN) : nullptr;
    // With time left, conditions 1, 3 and 5 match neither branch and leave the button as it is,
    // while every other condition shows it. With the time up the button is hidden whatever the
    // condition.
    if (state != 1 && state != 3 && state != 5 && !timeUp) {
        if (button) button->setVisible(true);
    } else if (timeUp) {
        // Only a first opening that has run out moves on to waiting, with a reopen time of 86400
        // seconds, one day. In other conditions the expired timer just hides the button, so
        // repeated calls do not start the wait again.
        if (state == DataInfo::BEGINNERS_PACK_FIRST_OPEN) {
            pack->SetBeginnersPackReOpenTime(86400);
            pack->SetBeginnersPackCondition(DataInfo::BEGINNERS_PACK_WAIT_REOPEN);
        }
        if (button) button->setVisible(false);
    }
}

// ---- reminders -----------------------------------------------------------------------------

namespace {
// Entries of the language table: one title for all reminders, and a span of messages from which
// each reminder draws its own.
const int kReminderTitleText = 401;
const int kReminderFirstMessageText = 402;
const int kReminderLastMessageText = 406;
const int kReminderLastDay = 7;
// The cancel covers the reminder ids "0" to "7" and the further ids up to "28"; the hearts'
// "98" and "99" are left alone.
const int kReminderCancelFirstId = 0;
const int kReminderCancelLastId = 28;
const char* const kTutorialTablePath = "data/tutorial/tutorial_info.csv";

// The integer part of a table number, toward zero; 0 for a number that is not finite, and the
// nearest bound for one outside the int range.
int integerPart(double value) {
    // Infinity gives 0 here, unlike truncateToInt in SavedText, which holds it to the int bound.
    // The bound tests come before the cast, which is undefined for a double outside the int range.
    if (!std::isfinite(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int>(value);
}

// Converting a double beyond the float range is undefined as well, so large values are held to the
// largest float of their sign first.
float tableFloat(double value) {
    if (!std::isfinite(value)) return 0.f;
    const double limit = static_cast<double>(std::numeric_limits<float>::max());
    if (value > limit) return std::numeric_limits<float>::max();
    if (value < -limit) return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}
}  // namespace

void UserSaveData::fnNotificationSetting() {
    platform::log("fnNotificationSetting");
    DataInfo* options = GetDataInfo(OPTION_INFO);
    // The option is asked here too, so a direct call schedules nothing while notifications are off
    // or the options topic is missing.
    if (!options || !options->GetOptionInfo(DataInfo::OPTION_NOTIFICATION)) return;
    platform::log("fnNotificationSetting 2");

    const std::int64_t now = platform::clock::nowSeconds();
    const platform::clock::LocalTime local = platform::clock::localTime(now);
    // Before noon today's reminder can still come, giving days 0 to 7; from 12:00 on the first is
    // tomorrow's, giving days 1 to 7.
    const int firstDay = local.hour < 12 ? 0 : 1;
    DataInfo* language = GetDataInfo(LANGUAGE_INFO);
    JniManager* jni = JniManager::GetInstance();
    for (int day = firstDay; day <= kReminderLastDay; ++day) {
        // Aims at noon of the given day. At 09:20 on day 0 it adds 2 hours and 40 minutes, which
        // makes 12:00. At 15:30 on day 1 it adds a day, minus 4 hours, plus 30 minutes: 12:00
        // tomorrow. The hours may be negative, hence the signed type. The current seconds are not
        // taken off, so the moment falls within the minute after noon.
        const std::int64_t moment = now + static_cast<std::int64_t>(day) * 86400 +
                                    static_cast<std::int64_t>(11 - local.hour) * 3600 +
                                    static_cast<std::int64_t>(60 - local.minute) * 60;
        const std::string momentText = platform::format("%lld", static_cast<long long>(moment));
        // The day number serves as the reminder's id, which keeps all ids within the span that
        // fnNotificationCancel covers.
        const std::string id = platform::format("%d", day);
        const std::string title = language ? language->FindLanguageByIndex(kReminderTitleText) : std::string();
        // Drawn inside the loop, so that the days can carry different messages.
        const int messageIndex = platform::random::randInt(kReminderFirstMessageText, kReminderLastMessageText);
        const std::string message = language ? language->FindLanguageByIndex(messageIndex) : std::string();
        if (jni) jni->fnLocalNotificationSettingJNI(title, message, id, momentText);
    }
}

void UserSaveData::fnNotificationCancel() {
    platform::log("fnNotificationCancel");
    JniManager* jni = JniManager::GetInstance();
    if (!jni) return;
    // Walks the whole span without asking which reminders are pending, so it also covers ids that
    // fnNotificationSetting does not use.
    for (int id = kReminderCancelFirstId; id <= kReminderCancelLastId; ++id) {
        jni->fnLocalNotificationCancelJNI(platform::format("%d", id));
    }
}

// ---- tutorial table ------------------------------------------------------------------------

void UserSaveData::fnTutorialDataRead() {
    // Each early return leaves the list empty, so the next fnGetTutorialDataAtStage tries the
    // table again.
    if (!platform::files().exists(kTutorialTablePath)) {
        platform::log("fnTutorialDataRead: no %s", kTutorialTablePath);
        return;
    }
    const std::string text = platform::files().readText(kTutorialTablePath);
    if (text.empty()) {
        platform::log("fnTutorialDataRead: %s is empty", kTutorialTablePath);
        return;
    }
    CCSVReader reader(std::cin, ",");
    if (!reader.CSVRead(text.c_str())) return;

    for (int row = 1; row < reader.getRowCount(); ++row) {
        const int stage = integerPart(reader.getDataVal(row, "stage"));
        DataInfo::tagTUTORIALDATA* record = nullptr;
        // Rows of one stage are gathered into one record, in table order and even when they are
        // not adjacent: rows for stages 3, 5 and 3 give two records, the first with two cells.
        for (DataInfo::tagTUTORIALDATA* data : m_vecTutorialData) {
            if (data->nStage == stage) {
                record = data;
                break;
            }
        }
        if (!record) {
            // Made on the heap, so the pointer handed out for a stage stays good when the vector
            // grows; fnTutorialDataDestroy deletes it.
            record = new DataInfo::tagTUTORIALDATA();
            record->nStage = stage;
            m_vecTutorialData.push_back(record);
        }

        auto* cell = new DataInfo::tagTUTORIALDATACELL();
        const char* shape = reader.getDataChar(row, "shape");
        cell->nShapeType = integerPart(reader.getDataVal(row, "shape_type"));
        cell->nHandAction = integerPart(reader.getDataVal(row, "hand_action"));
        cell->nStep = integerPart(reader.getDataVal(row, "step"));
        cell->bUseHand = reader.getDataVal(row, "use_hand") != 0.0;
        cell->fHandStartMapPosX = tableFloat(reader.getDataVal(row, "hand_start_mappos_x"));
        cell->fHandStartMapPosY = tableFloat(reader.getDataVal(row, "hand_start_mappos_y"));
        cell->fHandEndMapPosX = tableFloat(reader.getDataVal(row, "hand_end_mappos_x"));
        cell->fHandEndMapPosY = tableFloat(reader.getDataVal(row, "hand_end_mappos_y"));
        // A row without a shape text keeps the cell's initial values for the shape and also for
        // the balloon's position, which is read only in here. The hand fields and the balloon text
        // are read for every row.
        if (shape) {
            cell->strShape = shape;
            cell->fShapePosX = tableFloat(reader.getDataVal(row, "shape_pos_x"));
            cell->fShapePosY = tableFloat(reader.getDataVal(row, "shape_pos_y"));
            cell->fShapeSizeW = tableFloat(reader.getDataVal(row, "shape_size_w"));
            cell->fShapeSizeH = tableFloat(reader.getDataVal(row, "shape_size_h"));
            cell->fShapeRotation = tableFloat(reader.getDataVal(row, "shape_rotation"));
            // The column names are lookup keys and must match the table letter for letter, so a
            // changed spelling here needs the same change in the table.
            cell->fShapeAnchorX = tableFloat(reader.getDataVal(row, "shape_achor_x"));
            cell->fShapeAnchorY = tableFloat(reader.getDataVal(row, "shape_achor_y"));
            cell->fBalloonPosY = tableFloat(reader.getDataVal(row, "ballon_pos_y"));
        }
        cell->nBalloonText = integerPart(reader.getDataVal(row, "ballon_text"));
        record->vecCells.push_back(cell);
    }
}

DataInfo::tagTUTORIALDATA* UserSaveData::fnGetTutorialDataAtStage(int stage) {
    // The table is read on the first request and kept. While it gives no records, every request
    // reads it again.
    if (m_vecTutorialData.empty()) fnTutorialDataRead();
    for (DataInfo::tagTUTORIALDATA* data : m_vecTutorialData) {
        // The caller gets the kept record, not a copy; it stays valid until fnTutorialDataDestroy.
        // A stage without rows gives null.
        if (data && data->nStage == stage) return data;
    }
    return nullptr;
}

void UserSaveData::fnTutorialDataDestroy() {
    for (DataInfo::tagTUTORIALDATA* data : m_vecTutorialData) delete data;
    // Clearing the list drops the deleted pointers, so a second call does nothing and a later
    // request reads the table afresh.
    m_vecTutorialData.clear();
}
