#pragma once
// The data-topic interface: every operation of every data topic is a virtual operation here with
// an empty default, and each topic class overrides only its own group. Topics are reached only
// through UserSaveData::GetDataInfo; an operation of another group answers its empty default.
#include <map>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/node.h"

// The board's block kind and special kind (defined with the board).
enum ENUM_BLOCK_TYPE : int;
enum ENUM_SPECIAL_BLOCK_TYPE : int;
// The state of one magic pass stage (defined with the magic pass topic): 0 locked, 1 current,
// 2 filled, 3 done.
enum eMAGIC_PASS_REWARD_TYPE : int;

class DataInfo : public platform::Node {
public:
    // Features, events and tutorials that open at a level (the event_index column of the
    // unlock table). 13 to 18 and 28 are not asked for.
    enum eOpenInfo : int {
        OPEN_START_BOOSTER_1 = 0,
        OPEN_START_BOOSTER_2 = 1,
        OPEN_START_BOOSTER_3 = 2,
        OPEN_START_WITH_AD = 3,
        OPEN_BEGINNERS_PACK = 4,
        OPEN_SPECIAL_PACK = 5,
        OPEN_BASKET = 6,
        OPEN_DAILY_REWARD = 7,
        OPEN_DAILY_ADS = 8,
        OPEN_PIGGY_BANK = 9,
        OPEN_PROPELLER = 10,
        OPEN_MAGIC_PASS = 11,
        OPEN_INGAME_ITEM = 12,
        OPEN_TUTO_START_BTN = 19,
        OPEN_TUTO_CAT = 20,
        OPEN_TUTO_HOME_TASK_BTN = 21,
        OPEN_TUTO_TASK_POPUP_BTN = 22,
        OPEN_TUTO_INGAME_ITEM_1 = 23,
        OPEN_TUTO_INGAME_ITEM_2 = 24,
        OPEN_TUTO_INGAME_ITEM_3 = 25,
        OPEN_TUTO_INGAME_ITEM_4 = 26,
        OPEN_TUTO_BLOCK = 27,
        OPEN_TUTO_BOMB = 29,
        OPEN_TUTO_EQUAL = 30,
        OPEN_TUTO_MISSILE = 31,
        OPEN_TUTO_POWERFUL_BOMB = 32,
        OPEN_TUTO_BALLOON = 33,
        OPEN_TUTO_GAUGE = 34,
        OPEN_TUTO_TOUCH_INGAME_ITEM_1 = 35,
        OPEN_TUTO_TOUCH_INGAME_ITEM_2 = 36,
        OPEN_TUTO_TOUCH_INGAME_ITEM_3 = 37,
        OPEN_TUTO_SECOND_BLOCK = 38,
    };

    // The player's on/off options.
    enum eOptionInfo : int {
        OPTION_SOCIAL_LOGIN = 0,
        OPTION_NOTIFICATION = 1,
        OPTION_MUSIC = 2,
        OPTION_SOUND_EFFECT = 3,
    };

    // The kind of one reward item; a reward list holds one amount per kind at its position.
    enum eRewardItemKind : int {
        REWARD_COIN = 0,
        REWARD_HEART_INF_TIME = 1,
        REWARD_NO_ADS = 2,
        REWARD_BOOSTER_1 = 3,
        REWARD_BOOSTER_2 = 4,
        REWARD_BOOSTER_3 = 5,
        REWARD_INGAME_ITEM_1 = 6,
        REWARD_INGAME_ITEM_2 = 7,
        REWARD_INGAME_ITEM_3 = 8,
        REWARD_INGAME_ITEM_4 = 9,
        REWARD_HEART = 10,
    };

    // The beginner pack offer: 0 initial, 1 no offer (final), 2 first offer running, 3 waiting
    // to offer again, 4 second offer running, 5 over.
    enum eBeginnersPackCondition : int {
        BEGINNERS_PACK_INIT = 0,
        BEGINNERS_PACK_NONE = 1,
        BEGINNERS_PACK_FIRST_OPEN = 2,
        BEGINNERS_PACK_WAIT_REOPEN = 3,
        BEGINNERS_PACK_SECOND_OPEN = 4,
        BEGINNERS_PACK_END = 5,
    };

    // The special pack: 0 initial, 1 bought.
    enum eSpecialPackCondition : int {
        SPECIAL_PACK_INIT = 0,
        SPECIAL_PACK_BOUGHT = 1,
    };

    // ---- records shared by topics and their callers -----------------------------------------

    // One area of the area table.
    struct tAreaInfo {
        int Index = 0;
        int TaskLevel = 0;
        int TitleName = 0;
        std::string BodyUnlockImg;
        std::string BodyLockImg;
        std::string CatUnlockImg;
        std::string CatLockImg;
    };

    // One pack of the shop table.
    struct tInAppItem {
        int Index = 0;
        int SortIndex = 0;
        bool IsPreView = false;
        bool IsBig = false;
        bool Best = false;
        std::string SDKBoxName;
        std::string TitleImg;
        std::string BodyImg;
        int TitleName = 0;
        std::vector<int> Items;
    };

    // One day of the daily reward table.
    struct tDailyRewardItem {
        int Day = 0;
        std::vector<int> Items;
    };

    // What a pack's contents operations hand out: the pack's name and its reward list.
    struct tPackContents {
        std::string strFirst;
        std::string strName;
        std::vector<int> Items;
    };

    // One step of a stage-focus tutorial (one row of the tutorial table).
    struct tagTUTORIALDATACELL {
        int nShapeType = 0;
        int nHandAction = 0;
        float fHandStartMapPosX = -1.f;
        float fHandStartMapPosY = -1.f;
        float fHandEndMapPosX = -1.f;
        float fHandEndMapPosY = -1.f;
        float fShapeSizeW = 0.f;
        float fShapeSizeH = 0.f;
        float fShapePosX = 0.f;
        float fShapePosY = 0.f;
        float fShapeAnchorX = 0.f;
        float fShapeAnchorY = 0.f;
        int nStep = 0;
        int nBalloonText = 0;
        float fShapeRotation = 0.f;
        float fBalloonPosY = 0.f;
        bool bUseHand = false;
        std::string strShape;
    };

    // The steps of one stage; owns its cells.
    struct tagTUTORIALDATA {
        int nStage = 0;
        std::vector<tagTUTORIALDATACELL*> vecCells;
        tagTUTORIALDATA() = default;
        tagTUTORIALDATA(const tagTUTORIALDATA&) = delete;
        tagTUTORIALDATA& operator=(const tagTUTORIALDATA&) = delete;
        ~tagTUTORIALDATA() {
            for (tagTUTORIALDATACELL* cell : vecCells) delete cell;
        }
    };

    // One task of a room (or one room-cat row).
    struct tTaskOpenTable {
        int Index = 0;
        int StarCount = 0;
        int Unlock = 0;
        int missionString = 0;
        std::string IconImgString;
        std::string SoundString;
        std::vector<int> Dst;
    };

    // The reward for completing a room.
    struct tTaskRewardItems {
        int Index = 0;
        int TaskLevel = 0;
        std::vector<int> Items;
    };

    // One point of a room where the cat may stand.
    struct tCatPointTable {
        int Index = 0;
        int Unlock = 0;
        int Percent = 0;
        bool EnableInteract = false;
        bool IsSpecial = false;
        std::vector<int> EnableState;
        platform::Vec2 Point;
        platform::Vec2 Position;
    };

    // One walk area of the cat.
    struct tCatMoveRuleTable {
        int Index = 0;
        int TaskLevel = 0;
        std::vector<platform::Vec2> Polygon;
    };

    // One magic pass season.
    struct tagMAGIC_PASS_PERIOD {
        int nIndex = 0;
        int nStart = 0;
        int nEnd = 0;
    };

    // One reward of a magic pass track.
    struct tagMAGIC_PASS_REWARD_INFO {
        eRewardItemKind eKind = REWARD_COIN;
        int nCount = 0;
    };

    // One magic pass stage.
    struct tagMAGIC_PASS_REWARD {
        int nOrder = 0;
        int nProgress = 0;
        int nCondition = 0;
        bool bFreeClaimed = false;
        bool bGoldClaimed = false;
        eMAGIC_PASS_REWARD_TYPE eState{};
        std::vector<tagMAGIC_PASS_REWARD_INFO> vecFreeRewards;
        std::vector<tagMAGIC_PASS_REWARD_INFO> vecGoldRewards;
    };

    // One propeller event period.
    struct tagPROPELLEREVENTPERIOD {
        int nIndex = 0;
        int nStart = 0;
        int nEnd = 0;
        int nTitle = 0;
        int nText = 0;
        int nHaveCount = 0;
        int nCompleteCount = 0;
        int nUpdataHaveCount = 0;
        int nGaugeCount = 0;
        int nCondition = 0;
    };

    // One reward stage of a propeller ladder.
    struct tagPROPELLEREVENTREWARDINFO {
        int nIndex = 0;
        int nConditionCount = 0;
        int nRewardCount = 0;
        int nRewardType = 0;
    };

    // The ladder of one collect kind.
    struct tagPROPELLEREVENTBUNDLE {
        int nCondition = 0;
        std::vector<tagPROPELLEREVENTREWARDINFO> vecRewards;
    };

    // One row of the ceiling reward table.
    struct tagCEILINGREWARDDATA {
        int nIndex = 0;
        int nConditionStageCount = 0;
        int nRewardItemCount = 0;
        int nRewardItemType = 0;
    };

    // False on a first launch, true on every later one.
    static bool m_NotFirstLogin;
    // The moment of the first launch, in seconds of the system clock.
    static int m_FirstLoginTimeStamp;

    // Reads the first-launch state from "NotFirstLogin" and, on a later launch, the moment of the
    // first one (held to 0 and above); on a first launch records now under
    // "FirstLoginTimeStamp" (not flushed by itself).
    static void CheckFirstLogin();
    // Records that the first launch is over (not flushed by itself); nothing on a later launch.
    static void SetFirstLogin();

    // A bare topic: no group overridden (filed as topic 13). Null when it cannot initialise.
    static DataInfo* createDataInfo();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    const char* typeName() const override { return "DataInfo"; }

    // A short remaining-time text: "%dh" from an hour, "%dm" from a minute, else empty.
    std::string ConvertTimerToFormat(int seconds);

    // ---- hearts (topic 0) -----------------------------------------------------------------
    virtual void AddHeartCount(int count) { (void)count; }
    virtual void SetHeartCount(int count) { (void)count; }
    virtual int GetHeartCount() { return 0; }
    virtual void AddHeartInfTime(int seconds) { (void)seconds; }
    virtual void SetGameStartHeartInf(bool started) { (void)started; }
    virtual bool GetGameStartHeartInf() { return false; }
    virtual std::string GetStringHeartTimer() { return std::string(); }
    virtual std::string GetStringHeartCount() { return std::string(); }
    virtual int VerifyHeartCondition() { return 0; }

    // ---- language (topic 5) ---------------------------------------------------------------
    virtual std::string FindLanguageByIndex(const int& index) { (void)index; return std::string(); }
    virtual bool IsSystemFont() { return false; }
    virtual std::string GetFontName() { return std::string(); }
    virtual std::string getCurrentLangs() { return std::string(); }

    // ---- coins (topic 1) ------------------------------------------------------------------
    virtual void AddCoinCount(int amount) { (void)amount; }
    virtual void SetCoinCount(int count) { (void)count; }
    virtual int GetCoinCount() { return 0; }
    virtual std::string GetStringCoinCount() { return std::string(); }
    virtual void SetFakeCointCount(int amount) { (void)amount; }
    virtual int GetFakeCointCount() { return 0; }

    // ---- stars (topic 4) ------------------------------------------------------------------
    virtual void AddStarCount(int amount) { (void)amount; }
    virtual void SetStarCount(int count) { (void)count; }
    virtual int GetStarCount() { return 0; }
    virtual std::string GetStringStarCount() { return std::string(); }

    // ---- beginner pack (topic 6) ----------------------------------------------------------
    virtual std::string GetStringBeginnersPackRemainTimer() { return std::string(); }
    virtual std::string GetStringBeginnersPackRemainTimerShort() { return std::string(); }
    virtual int VerifyBeginnersPackCondition() { return 0; }
    virtual void SetBeginnersPackCondition(eBeginnersPackCondition condition) { (void)condition; }
    virtual eBeginnersPackCondition GetBeginnersPackCondition() { return BEGINNERS_PACK_INIT; }
    virtual void SetBeginnersPackRemainTime(int seconds) { (void)seconds; }
    virtual tPackContents GetBeginnersPackItems() { return tPackContents(); }
    virtual void SetBeginnersPackRemainTime2(int stamp) { (void)stamp; }
    virtual void SetBeginnersPackReOpenTime2(int stamp) { (void)stamp; }
    virtual void SetBeginnersPackReOpenTime(int seconds) { (void)seconds; }
    virtual void SetBeginnerPackCondition(int condition) { (void)condition; }

    // ---- special pack (topic 15) ----------------------------------------------------------
    virtual int VerifySpecialPackCondition() { return 0; }
    virtual void SetSpecialPackCondition(eSpecialPackCondition condition) { (void)condition; }
    virtual eSpecialPackCondition GetSpecialPackCondition() { return SPECIAL_PACK_INIT; }
    virtual tPackContents GetSpecialPackItems() { return tPackContents(); }

    // ---- shop table (topic 7) -------------------------------------------------------------
    virtual std::map<bool, std::vector<tInAppItem>> GetInAppShopItems() { return {}; }

    // ---- daily reward (topic 8) -----------------------------------------------------------
    virtual std::vector<tDailyRewardItem> GetDailyRewardItems() { return {}; }
    virtual int GetCurrentRewardDay() { return 0; }
    virtual void SetCurrentRewardDay(int day) { (void)day; }
    virtual void AddCurrentRewardDay(int days) { (void)days; }
    virtual void UpdateLastGetRewardTimeAndStamp() {}
    virtual void SetCanGetReward(bool can) { (void)can; }
    virtual bool GetCanGetReward() { return false; }

    // ---- tasks (topic 9) ------------------------------------------------------------------
    virtual std::map<int, std::vector<tTaskOpenTable>> GetTaskInfo() { return {}; }
    virtual int GetCurrentTaskLevel() { return 0; }
    virtual void SetCurrentTaskLevel(int level) { (void)level; }
    virtual void SetCurrentTaskLevelNotSave(int level) { (void)level; }
    virtual void AddSceneLevelOfTask(int level, int task) { (void)level; (void)task; }
    virtual void AddTaskAddAction(int level, int task) { (void)level; (void)task; }
    virtual int GetSceneMaxLevel(int level) { (void)level; return 0; }
    virtual bool IsClearTask(int level) { (void)level; return false; }
    virtual std::vector<int> GetOpenedSceneindices(int level) { (void)level; return {}; }
    virtual std::vector<int> GetTaskAddActionindices(int level) { (void)level; return {}; }
    virtual tTaskRewardItems GetCompleteTaskLevelReward(int level) { (void)level; return tTaskRewardItems(); }
    virtual int GetLastTaskLevel() { return 0; }
    virtual std::string GetStringTaskGaugePercent() { return std::string(); }
    virtual void SetTaskOpenInfo(int level, bool open) { (void)level; (void)open; }
    virtual bool GetTaskOpenInfo(int level) { (void)level; return false; }
    virtual int GetNeedStarCount() { return 0; }
    virtual int GetCanOpenTaskCount() { return 0; }
    virtual std::vector<tTaskOpenTable> GetTaskOpenTable() { return {}; }
    virtual void InsertOpenTask(tTaskOpenTable task) { (void)task; }
    virtual void DeleteOpenTask() {}
    virtual int GetClearCat(int level) { (void)level; return 0; }
    virtual void SetClearCat(int level) { (void)level; }
    virtual tTaskOpenTable GetCatBtnInfo(int level) { (void)level; return tTaskOpenTable(); }
    virtual std::string GetCurrentTaskOpenSound(int level, int index) { (void)level; (void)index; return std::string(); }
    virtual bool IsExtraLevel() { return false; }
    virtual void SetSceneLevelOfTask(std::string text) { (void)text; }
    virtual void SetTaskOpenInfo2(std::string text) { (void)text; }
    virtual void SetClearCat2(std::string text) { (void)text; }
    virtual void SetTaskAddAction(std::string text) { (void)text; }

    // ---- cat (topic 10) -------------------------------------------------------------------
    virtual std::map<int, std::vector<tCatPointTable>> GetCatPointTable() { return {}; }
    virtual std::map<int, tCatMoveRuleTable> GetCatMoveRuleTable() { return {}; }
    virtual std::map<int, int> GetCatActionRuleOfState(int state) { (void)state; return {}; }
    virtual std::vector<platform::Vec2> GetCatMovePolygon(int key) { (void)key; return {}; }
    virtual std::vector<tCatPointTable> GetCatPoint(int room) { (void)room; return {}; }
    virtual void SetScaleCurrentOffsetX(float value) { (void)value; }
    virtual void SetScaleOriginOffsetX(float value) { (void)value; }
    virtual void SetScaleCurrentOffsetY(float value) { (void)value; }
    virtual void SetScaleOriginOffsetY(float value) { (void)value; }
    virtual void SetSceneScale(float value) { (void)value; }
    virtual void SetHeightLength(float value) { (void)value; }
    virtual void SetWidthLength(float value) { (void)value; }
    virtual float GetSceneScale() { return 0.f; }

    // ---- areas (topic 11) -----------------------------------------------------------------
    virtual std::map<int, tAreaInfo> GetAreaInfo() { return {}; }

    // ---- boosters (topic 2), kinds 0 to 2 -------------------------------------------------
    virtual void AddBoosterCount(int kind, int amount) { (void)kind; (void)amount; }
    virtual void SetBoosterCount(int kind, int count) { (void)kind; (void)count; }
    virtual std::string GetStringBoosterCount(int kind) { (void)kind; return std::string(); }
    virtual int GetBoosterCount(int kind) { (void)kind; return 0; }
    virtual void SetBossterUse(int kind, int count) { (void)kind; (void)count; }
    virtual void AddBoosterUse(int kind, int amount) { (void)kind; (void)amount; }
    virtual int GetBoosterUse(int kind) { (void)kind; return 0; }
    virtual void SetBoosterCount2(std::string text) { (void)text; }

    // ---- in-game items (topic 3), kinds 0 to 3 --------------------------------------------
    virtual void AddInGameItemCount(int kind, int amount) { (void)kind; (void)amount; }
    virtual void SetInGameItemCount(int kind, int count) { (void)kind; (void)count; }
    virtual std::string GetStringInGameItemCount(int kind) { (void)kind; return std::string(); }
    virtual int GetInGameItemCount(int kind) { (void)kind; return 0; }
    virtual void SetInGameItemCount2(std::string text) { (void)text; }

    // ---- unlock levels (topic 12) ---------------------------------------------------------
    virtual void SetFinishEventInfo(eOpenInfo info, const bool& finished) { (void)info; (void)finished; }
    virtual int CheckEventInfo(eOpenInfo info) { (void)info; return 0; }
    virtual bool IsEventOpenLevel(eOpenInfo info) { (void)info; return false; }
    virtual bool IsEventTutoFinished(eOpenInfo info) { (void)info; return false; }
    virtual int GetEventOpenLevel(eOpenInfo info) { (void)info; return 0; }
    virtual void SetOpenInfo(std::string text) { (void)text; }

    // ---- win-streak basket (topic 16) -----------------------------------------------------
    virtual void UpdateBasketStack(bool reset) { (void)reset; }
    virtual int GetBasketStack() { return 0; }
    virtual void SetBasketAppStartInit(bool init) { (void)init; }

    // ---- daily rewarded videos (topic 17) -------------------------------------------------
    virtual void AddAdsCount(int count) { (void)count; }
    virtual void SetAdsCount(int count) { (void)count; }
    virtual int GetAdsCount() { return 0; }
    virtual std::string GetStringAdsCount() { return std::string(); }
    virtual std::string GetStringAdsLeftTimer() { return std::string(); }
    virtual int VerifyAdsEventCondition() { return 0; }

    // ---- piggy bank (topic 18) ------------------------------------------------------------
    virtual void AddPiggyBankCoin(int coin) { (void)coin; }
    virtual void SetPiggyBankCoin(int coin) { (void)coin; }
    virtual std::string GetStringPiggyBankCoin() { return std::string(); }
    virtual int GetPiggyBankCoin() { return 0; }
    virtual int VerifyPiggyBankCondition() { return 0; }

    // ---- propeller event (topic 19) -------------------------------------------------------
    virtual void PropellerRewardCompleteCountUpdate() {}
    virtual tagPROPELLEREVENTPERIOD* GetCurrentPropellerEventPeriod() { return nullptr; }
    virtual void PropellerEventIndexUpdate(int index) { (void)index; }
    virtual void PropellerEventShowPopup() {}
    virtual std::string GetStringPropellerEventLeftTimer() { return std::string(); }
    virtual std::string GetStringPropellerEventLeftTimerShort() { return std::string(); }
    virtual bool PropellerEventAllClear() { return false; }
    virtual tagPROPELLEREVENTREWARDINFO* GetPropellerEventRewardInfo(int index) { (void)index; return nullptr; }
    virtual void UpdataCurrentCollectBlock(ENUM_BLOCK_TYPE type, ENUM_SPECIAL_BLOCK_TYPE special, int count) {
        (void)type; (void)special; (void)count;
    }
    virtual void SeasonEventHaveCountUpdate(ENUM_BLOCK_TYPE type, ENUM_SPECIAL_BLOCK_TYPE special, int count) {
        (void)type; (void)special; (void)count;
    }
    virtual void PropellerHaveCountUpdate() {}
    virtual tagPROPELLEREVENTPERIOD* GetPropellerEventInfo() { return nullptr; }

    // ---- magic pass (topic 20) ------------------------------------------------------------
    virtual tagMAGIC_PASS_REWARD* fnGetMagicPassInfo(int index) { (void)index; return nullptr; }
    virtual int fnGetMagicPassInfoCount() { return 0; }
    virtual tagMAGIC_PASS_PERIOD* fnGetMagicPassCurrentTermInfo(bool check) { (void)check; return nullptr; }
    virtual void fnMagicPassRewardInfoInit(bool reset) { (void)reset; }
    virtual void fnMagicPassSave() {}
    virtual void fnMagicPassLoad() {}
    virtual tagMAGIC_PASS_REWARD* fnCurrentMagicPassInfo() { return nullptr; }
    virtual tagMAGIC_PASS_REWARD* fnFindMagicPassInfoAtIndex(int index) { (void)index; return nullptr; }
    virtual bool fnMagicPassLastIndexCheck() { return false; }
    virtual void fnMagicPassRewardStageUpdate(int order, eMAGIC_PASS_REWARD_TYPE state) { (void)order; (void)state; }
    virtual void fnMagicPassGoldTicketBuyResult() {}
    virtual void fnMagicPassFewTimesUpdate(int times) { (void)times; }
    virtual void fnMagicPassGoldTicketUpdate(bool bought) { (void)bought; }
    virtual std::string GetStringMagicPassLeftTimer() { return std::string(); }
    virtual std::string GetStringMagicPassLeftTimerShort() { return std::string(); }
    virtual bool GetGoldTicketBuyCheck() { return false; }
    virtual int GetMagicPassFewTimes() { return 0; }
    virtual bool GetRewardPass() { return false; }
    virtual void SetRewardPass(bool reward) { (void)reward; }

    // ---- options (topic 14) ---------------------------------------------------------------
    virtual void SetOptionInfo(eOptionInfo option, bool on) { (void)option; (void)on; }
    virtual bool GetOptionInfo(eOptionInfo option) { (void)option; return false; }
    virtual float GetPositionOffsetForNotchDesign() { return 0.f; }

    // ---- no-ads offer (topic 21) ----------------------------------------------------------
    virtual void SetAdsSkip(bool skip) { (void)skip; }
    virtual bool GetAdsSkip() { return false; }
    virtual void UpdateLastOpenAdsPopupDayTimeAndStamp() {}
    virtual void SetCanOpenAdsPopup(bool can) { (void)can; }
    virtual bool GetCanOpenAdsPopup() { return false; }
    virtual void ComputeCanOpenAdsPopup() {}

    // ---- first launch (every topic answers the same) --------------------------------------
    virtual int GetFirstLoginTimeStamp() { return m_FirstLoginTimeStamp; }

    // ---- ceiling system (topic 22) --------------------------------------------------------
    virtual void fnCeilingUserDataVersionUpdate() {}
    virtual void fnCeilingUserDataClearStageUpdate() {}
    virtual void fnCeilingUserDataConditionUpdate() {}
    virtual void fnCeilingUserDataRewardUpdate() {}
    virtual void fnCeiingSystemTutorialUpdate() {}
    virtual void fnCeilingSystemUsestageSave() {}
    virtual void fnCeilingSystemUseStageLoad() {}
    virtual bool fnCeilingSystemUseStageCheck(int stage) { (void)stage; return false; }
    virtual int fnGetVersionOfCeilingUserData() { return 0; }
    virtual int fnGetNumberOfRewardsCeilingUserData() { return 0; }
    virtual int fnGetNumberOfClearStageCeilingUserData() { return 0; }
    virtual int fnGetNextStageNumberCeilingUserData() { return 0; }
    virtual int fnGetTempInfomationCeilingUserData() { return 0; }
    virtual int fnGetConditionCountCeilingUserData() { return 0; }
    virtual int fnGetCeilingGiftStageInfo() { return 0; }
    // The one default that is not empty: without a ceiling topic the tutorial counts as done.
    virtual bool fnCeilingSystemTutorialCheck() { return true; }
    virtual tagCEILINGREWARDDATA* fnCurrentCeilingRewardData() { return nullptr; }

protected:
    DataInfo();
    ~DataInfo() override;

    // Hands a topic that was just constructed to the reference counting after its
    // initialisation, or destroys it and yields null when that fails.
    static DataInfo* finishCreate(DataInfo* topic);

    int m_nHeartChargeTime = 1800;
    int m_nFirstCoinCount = 300;
    int m_nFirstStarCount = 0;
};
