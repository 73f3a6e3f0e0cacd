#pragma once
// The save holder: a layer singleton that creates every data topic, files it under its topic
// number and keeps the loose keys that belong to no topic. Its get/set accessors change memory
// only; a loose key reaches the store only through its named writer, which flushes at once.
#include <map>
#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/object.h"
#include "savedata/DataInfo.h"

class UserSaveData : public platform::LayerNode {
public:
    // Topic numbers.
    enum eDATA_INFO : int {
        HEART_INFO = 0,
        COIN_INFO = 1,
        BOOSTER_INFO = 2,
        INGAME_ITEM_INFO = 3,
        STAR_INFO = 4,
        LANGUAGE_INFO = 5,
        BEGINNERS_PACK = 6,
        IN_APP_SHOP_INFO = 7,
        DAILY_REWARD_INFO = 8,
        TASK_INFO = 9,
        CAT_INFO = 10,
        AREA_INFO = 11,
        OPEN_INFO = 12,
        DATA_INFO = 13,
        OPTION_INFO = 14,
        SPECIAL_PACK_INFO = 15,
        BASKET_INFO = 16,
        ADS_EVENT_INFO = 17,
        PIGGY_BANK_INFO = 18,
        PROPELLER_INFO = 19,
        MAGIC_PASS_INFO = 20,
        ADS_SKIP_INFO = 21,
        CEILING_INFO = 22,
    };

    // The number of maps the map-clear text covers.
    static constexpr int kMapClearCount = 1600;

    // The singleton, made on the first call; null when it cannot initialise.
    static UserSaveData* GetInstance();
    // The singleton when it exists, without making it.
    static UserSaveData* PeekInstance() { return m_pInstance; }
    // The topic filed under that number in the existing holder; null when there is no holder
    // (none is made) or no such topic.
    static DataInfo* PeekDataInfo(eDATA_INFO type) { return m_pInstance ? m_pInstance->GetDataInfo(type) : nullptr; }
    // Removes the holder (and with it every topic) from its parent and forgets it; false when
    // none exists.
    static bool DestroyInstance();

    bool init() override;
    const char* typeName() const override { return "UserSaveData"; }

    // The topic filed under that number; null for a number that is not filed.
    DataInfo* GetDataInfo(eDATA_INFO type);

    // ---- loaders: each files its topic unless the number is filed already -----------------
    bool loadHeartInfo();
    bool loadCoinInfo();
    bool loadBoosterInfo();
    bool loadInGameItemInfo();
    bool loadStarInfo();
    bool loadLanugeInfo();
    bool loadBeginnersPackInfo();
    bool loadInAppShopInfo();
    bool loadDailyRewardInfo();
    bool loadTaskInfo();
    bool loadCatInfo();
    bool loadAreaInfo();
    bool loadOpenInfo();
    bool loadDataInfo();
    bool loadOptionInfo();
    bool loadSpecialPackInfo();
    bool loadBasketInfo();
    bool loadAdsEventInfo();
    bool loadPiggyBankInfo();
    bool loadPropellerInfo();
    bool loadMagicPassInfo();
    bool loadAdsInfo();
    bool loadCeilingInfo();

    // ---- loose values (memory only) -------------------------------------------------------
    virtual bool getIsUsedStartItem_1() const { return m_bIsUsedStartItem_1; }
    virtual void setIsUsedStartItem_1(bool used) { m_bIsUsedStartItem_1 = used; }
    virtual bool getIsUsedStartItem_2() const { return m_bIsUsedStartItem_2; }
    virtual void setIsUsedStartItem_2(bool used) { m_bIsUsedStartItem_2 = used; }
    virtual bool getIsUsedStartItem_3() const { return m_bIsUsedStartItem_3; }
    virtual void setIsUsedStartItem_3(bool used) { m_bIsUsedStartItem_3 = used; }
    virtual bool getIsNotiOff() const { return m_bIsNotiOff; }
    virtual void setIsNotiOff(bool off) { m_bIsNotiOff = off; }
    virtual int getStageRetryCount() const { return m_nStageRetryCount; }
    virtual void setStageRetryCount(int count) { m_nStageRetryCount = count; }
    virtual int getBeforeStage() const { return m_nBeforeStage; }
    virtual void setBeforeStage(int stage) { m_nBeforeStage = stage; }
    virtual bool getReview() const { return m_bReview; }
    virtual void setReview(bool review) { m_bReview = review; }
    virtual bool getFirstFaceBookLogin() const { return m_bFirstFaceBookLogin; }
    virtual void setFirstFaceBookLogin(bool login) { m_bFirstFaceBookLogin = login; }
    // The number of cleared levels; the next level to play is this plus one.
    virtual int getGameClearCount() const { return m_nGameClearCount; }
    virtual void setGameClearCount(int count) { m_nGameClearCount = count; }
    virtual int getReservationUser() const { return m_nReservationUser; }
    virtual void setReservationUser(int user) { m_nReservationUser = user; }

    // ---- writers of "GameClearCount" (write and flush) ------------------------------------
    void AddGameClearCount(int count);
    void SetGameClearCount(int count);

    // ---- map-clear text -------------------------------------------------------------------
    // The cleared flag (0 or 1) of map i, counted from 1; 0 outside 1 to 1600 or past the text.
    int getMapClearData_at_MapIndex(int index);
    // The 0-based position of the first map not cleared among the first 1600; 1599 when none.
    int Find_Now_MapIndex();
    // Makes the text the map-clear text; a text shorter than 1600 is padded with "0" to 1602.
    void setting_Userdata(const std::string& text);

    // ---- social login ---------------------------------------------------------------------
    void fnFaceBookLoginResult(bool ok);

    // ---- cloud-save text ------------------------------------------------------------------
    // One item read back from a cloud-save text: the key and its value.
    struct tagCLOUDLOADDATA {
        std::string czTitle;
        std::string czData;
    };

    // The cloud-save text of the store: 17 items "key!value_" in a fixed order, integers in
    // decimal (0 when absent, held to the range the record check asks) and stored texts
    // unchanged (empty when absent).
    std::string fnCloudDataCreate();
    // Merges a cloud-save text read back from the online database: the side with more cleared
    // levels wins. An empty text (no record) uploads the device's text; null does nothing. A
    // record that does not parse, or has no valid "GameClearCount", is invalid: nothing of it is
    // applied and nothing is uploaded over it. A winning record is applied as a whole, and each
    // value is written and flushed by its topic.
    void fnFaceBookDataCompare(const char* data);
    // The items of a cloud-save text in text order. The text comes from outside, so parsing is
    // bounded and all or nothing: one malformed item, unknown or repeated key, integer out of its
    // range or text that is not in its topic's format gives no items at all. Items with an empty
    // stored text carry nothing and are dropped.
    static std::vector<tagCLOUDLOADDATA> fnCloudDataParse(const std::string& text);

    // ---- reminders and tutorial table -----------------------------------------------------
    // Sets the daily reminders at 12:00 local time for the coming week (ids "0" to "7") while the
    // notifications option is on.
    void fnNotificationSetting();
    // Cancels the reminders with the ids "0" to "28".
    void fnNotificationCancel();
    // Reads "data/tutorial/tutorial_info.csv" into the tutorial table; a missing or empty file
    // leaves the table as it was.
    void fnTutorialDataRead();
    DataInfo::tagTUTORIALDATA* fnGetTutorialDataAtStage(int stage);
    void fnTutorialDataDestroy();

protected:
    UserSaveData();
    ~UserSaveData() override;

private:
    using TopicFactory = DataInfo* (*)();

    // Runs one loader: files what the factory gives under its number unless the number is filed
    // already and adds it as a child; false when the factory gave nothing.
    bool loadTopic(eDATA_INFO type, TopicFactory factory);
    // Reads the loose keys (the clear, retry and last-level counts held to 0 and above), decides
    // the first launch, runs the loaders in order and, when every
    // topic was made, ends the first launch, sets the reminders and the map-clear text.
    bool loadAll();
    // Uploads the device's cloud-save text under the social-login token; nothing without a token
    // or a text.
    void uploadCloudData();
    // Applies one item of a cloud-save text to its topic.
    void applyCloudItem(const tagCLOUDLOADDATA& item);
    // Makes the home follow a merged record: the room, the side buttons, the HUD and the
    // database connection.
    void refreshHomeAfterCloudMerge();
    // Shows or hides the beginner-pack button by the pack's state and time left.
    void refreshBeginnerPackButton();

    static UserSaveData* m_pInstance;

    bool m_bIsUsedStartItem_1 = false;
    bool m_bIsUsedStartItem_2 = false;
    bool m_bIsUsedStartItem_3 = false;
    bool m_bIsNotiOff = false;
    int m_nStageRetryCount = 0;
    int m_nBeforeStage = 0;
    bool m_bReview = false;
    bool m_bFirstFaceBookLogin = false;
    std::string m_strMapClearData;
    int m_nGameClearCount = 0;
    int m_nReservationUser = 0;
    std::map<eDATA_INFO, DataInfo*> m_mapDataInfo;
    // Topics replaced after a cloud merge. They are kept for the run, because their records may
    // still be held by pointer (the magic pass popup's rows hold its stages).
    std::vector<platform::Ref<DataInfo>> m_vecRetiredTopics;
    std::vector<DataInfo::tagTUTORIALDATA*> m_vecTutorialData;  // owned

    bool m_bTopicsFiled = false;  // every topic factory gave its topic
};
