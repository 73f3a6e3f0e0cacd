#include "savedata/UserSaveData.h"

#include <cstdint>
#include <new>

#include "common/LanguageInfo.h"
#include "events/AdsEventInfo.h"
#include "events/BasketInfo.h"
#include "events/BeginnersPackInfo.h"
#include "events/CeilingInfo.h"
#include "events/MagicPassInfo.h"
#include "events/PiggyBankInfo.h"
#include "events/PropellerInfo.h"
#include "events/SpecialPackInfo.h"
#include "home/CatInfo.h"
#include "hud/HudTypes.h"
#include "hud/UIHomeOptionButton.h"
#include "platform/kvstore.h"
#include "platform/log.h"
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
#include "savedata/StarInfo.h"
#include "tasks/TaskInfo.h"
#include "ui/UIManager.h"

UserSaveData* UserSaveData::m_pInstance = nullptr;

namespace {
// Maps 1 to 119 count as cleared in the fixed map-clear text.
const int kMapClearedPrefix = 119;
}  // namespace

UserSaveData* UserSaveData::GetInstance() {
    if (m_pInstance) return m_pInstance;
    // The constructor stores the holder before it loads anything, so that topics asking for it
    // while they load get this one.
    UserSaveData* holder = new (std::nothrow) UserSaveData();
    if (!holder) return nullptr;
    m_pInstance = holder;
    platform::log("m_pInstance: %d",
                  static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(holder))));
    if (!holder->init()) {
        platform::log("m_pInstance not init");
        m_pInstance = nullptr;
        holder->release();
        return nullptr;
    }
    platform::log("m_pInstance init");
    holder->autorelease();
    return holder;
}

bool UserSaveData::DestroyInstance() {
    if (!m_pInstance) return false;
    UserSaveData* holder = m_pInstance;
    m_pInstance = nullptr;
    holder->removeFromParentAndCleanup(true);
    return true;
}

UserSaveData::UserSaveData() {
    if (!m_pInstance) m_pInstance = this;
    m_bTopicsFiled = loadAll();
}

UserSaveData::~UserSaveData() {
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
    m_nGameClearCount = store.getInt("GameClearCount", 0);
    m_nReservationUser = store.getBool("ReservationUser", false) ? 1 : 0;
    m_nStageRetryCount = store.getInt("StageRetryCount", 0);
    m_nBeforeStage = store.getInt("BeforeStage", 0);
    m_bFirstFaceBookLogin = store.getBool("FirstFaceBookLogin", false);
    m_bReview = store.getBool("Review", false);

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
    for (Loader loader : kLoaders) {
        if (!(this->*loader)()) return false;
    }

    DataInfo::SetFirstLogin();

    DataInfo* options = GetDataInfo(OPTION_INFO);
    if (options && options->GetOptionInfo(DataInfo::OPTION_NOTIFICATION)) {
        fnNotificationSetting();
    } else {
        fnNotificationCancel();
    }

    m_strMapClearData.assign(kMapClearedPrefix, '1');
    m_strMapClearData.append(kMapClearCount - kMapClearedPrefix, '0');
    return true;
}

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

DataInfo* UserSaveData::GetDataInfo(eDATA_INFO type) {
    auto it = m_mapDataInfo.find(type);
    return it != m_mapDataInfo.end() ? it->second : nullptr;
}

void UserSaveData::AddGameClearCount(int count) {
    m_nGameClearCount += count;
    platform::KeyValueStore& store = platform::store();
    store.setInt("GameClearCount", m_nGameClearCount);
    store.flush();
}

void UserSaveData::SetGameClearCount(int count) {
    m_nGameClearCount = count;
    platform::KeyValueStore& store = platform::store();
    store.setInt("GameClearCount", m_nGameClearCount);
    store.flush();
}

int UserSaveData::getMapClearData_at_MapIndex(int index) {
    if (index < 1 || index > kMapClearCount) return 0;
    if (m_strMapClearData.size() < static_cast<std::size_t>(index)) return 0;
    const char c = m_strMapClearData[static_cast<std::size_t>(index - 1)];
    // A character that is not a digit counts as not cleared.
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

int UserSaveData::Find_Now_MapIndex() {
    for (int i = 0; i < kMapClearCount; ++i) {
        if (getMapClearData_at_MapIndex(i + 1) == 0) return i;
    }
    return kMapClearCount - 1;
}

void UserSaveData::setting_Userdata(const std::string& text) {
    m_strMapClearData = text;
    if (m_strMapClearData.size() < static_cast<std::size_t>(kMapClearCount)) {
        m_strMapClearData.resize(kMapClearCount + 2, '0');
    }
}

void UserSaveData::fnFaceBookLoginResult(bool ok) {
    m_bFirstFaceBookLogin = ok;
    platform::log("## fnFaceBookLoginResult ## :%d", ok ? 1 : 0);

    if (DataInfo* options = GetDataInfo(OPTION_INFO)) {
        options->SetOptionInfo(DataInfo::OPTION_SOCIAL_LOGIN, ok);
    }

    // The settings fold-out shows the login state only while one of its login buttons is shown.
    UIManager* ui = UIManager::GetInstance();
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

std::string UserSaveData::fnCloudDataCreate() {
    platform::log("UserSaveData::fnCloudDataCreate");
    return std::string();
}

void UserSaveData::fnFaceBookDataCompare(const char* data) {
    platform::log("UserSaveData::fnFaceBookDataCompare: %s", data ? data : "(null)");
}

void UserSaveData::fnNotificationSetting() {
    platform::log("UserSaveData::fnNotificationSetting");
}

void UserSaveData::fnNotificationCancel() {
    platform::log("UserSaveData::fnNotificationCancel");
}

void UserSaveData::fnTutorialDataRead() {
    platform::log("UserSaveData::fnTutorialDataRead");
}

DataInfo::tagTUTORIALDATA* UserSaveData::fnGetTutorialDataAtStage(int stage) {
    if (m_vecTutorialData.empty()) fnTutorialDataRead();
    for (DataInfo::tagTUTORIALDATA* data : m_vecTutorialData) {
        if (data && data->nStage == stage) return data;
    }
    return nullptr;
}

void UserSaveData::fnTutorialDataDestroy() {
    for (DataInfo::tagTUTORIALDATA* data : m_vecTutorialData) delete data;
    m_vecTutorialData.clear();
}
