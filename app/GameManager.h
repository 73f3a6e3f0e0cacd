#pragma once
// The root game layer: the only child of the only scene and the process-wide singleton through
// which every part of the game reaches the board, the home scene, the managers and the level
// reader.
//
// Its initialisation creates every manager in a fixed order and adds each as its own child at a
// fixed local z, so the node tree is the same on every run. When it enters the scene it takes
// touches and the back key, starts its per-frame update (the follow-ups of the social login and
// the online database) and, two seconds later, ends the title cover.
//
// The layer also offers a family of node-tree walks (find by tag or name, visibility and
// global-z setters, the running-action test) used by popups, HUD widgets, tutorials and the
// event queue.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/node.h"

namespace platform {
class SpriteNode;
}  // namespace platform

class PuzzlePlay;
class BackGround;
class UIManager;
class CMapParser;
class FxManager;
class UserSaveData;
class JniManager;
class EventManager;
class TutorialManager;
class SoundManager;
class PuzzleTutorialManager;

namespace platform {
class Action;
}  // namespace platform

// The index of one of the root layer's two touch-disable flags.
enum ENUM_TOUCH_DISABLE : int {
    TOUCH_DISABLE_FIRST = 0,
    TOUCH_DISABLE_SECOND = 1,
};

class GameManager : public platform::LayerNode {
public:
    // Local z of the children that the initialisation adds.
    static constexpr int kZEventManager = 100000;
    static constexpr int kZJniManager = -1;
    static constexpr int kZUserSaveData = -1;
    static constexpr int kZSoundManager = -1;
    static constexpr int kZTutorialManager = 3;
    static constexpr int kZBackGround = 0;
    static constexpr int kZPuzzlePlay = 1;
    static constexpr int kZUIManager = 2;
    static constexpr int kZFxManager = 4;
    static constexpr int kZTitle = 100000;
    static constexpr int kZLoadingBG = 100000;
    static constexpr int kZPuzzleTutorialManager = 3;
    // Global z of the event queue, the title cover and the loading cover.
    static constexpr float kGlobalZTop = 100000.f;

    // Seconds from entering the scene to the end of the title; fade time of the title sprites.
    static constexpr float kTitleShowTime = 2.0f;
    static constexpr float kTitleFadeTime = 0.2f;

    // The hard-level list and the title sheet.
    static constexpr const char* kHardLevelListPath = "map/AllMap_MoveInfo.csv";
    static constexpr const char* kTitleSheet = "Img/popup/popup_title";
    // The store key that records that the game was opened before.
    static constexpr const char* kKeyFirstOpened = "IsFirstOpened";
    // The store key that records that the store review was asked for.
    static constexpr const char* kKeyReview = "Review";

    // The tag of the screen-change sequence on the loading cover.
    static constexpr int kTagScreenChange = 12333;
    // Seconds of each cover fade and of each wait under the cover.
    static constexpr float kCoverFadeTime = 0.5f;
    static constexpr float kCoverWaitTime = 1.0f;
    // The five cover pictures.
    static constexpr int kCoverPictureCount = 5;
    static const char* const kCoverPictures[kCoverPictureCount];
    // Clear counts from which the cover changes: change_d from 5, any of the five from 10.
    static constexpr int kCoverSecondFromClears = 5;
    static constexpr int kCoverRandomFromClears = 10;
    // Hearts above this are cut back at every screen change.
    static constexpr int kMaxHeartsAfterScreenChange = 5;
    // Clears from which the store review may be asked for.
    static constexpr int kReviewFromClears = 18;
    // The world position the tutorial gets for a cell when there is no board.
    static constexpr float kNoBoardCellX = 360.f;
    static constexpr float kNoBoardCellY = 640.f;

    // The instance, made on the first call. The pointer is stored before the initialisation runs,
    // so managers made during it reach the instance under construction. Null when the
    // initialisation fails (a later call tries again).
    static GameManager* GetInstance();
    // The instance when one exists, without making one.
    static GameManager* PeekInstance() { return m_pInstance; }
    // Removes the instance from its parent with cleanup and forgets it; false when none exists.
    static bool DestroyInstance();

    GameManager();
    ~GameManager() override;
    const char* typeName() const override { return "GameManager"; }

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // ---- touch and key handlers (registered at the layer's scene-graph priority) -------------
    virtual bool onTouchBegan(platform::Touch& touch);
    virtual void onTouchMoved(platform::Touch& touch);
    virtual void onTouchEnded(platform::Touch& touch);
    virtual void onTouchCancelled(platform::Touch& touch);
    virtual void onKeyPressed(int keyCode, platform::KeyEvent& event);
    virtual void onKeyReleased(int keyCode, platform::KeyEvent& event);
    virtual void onMouseMove(const platform::Vec2& location);

    // ---- accessors ----------------------------------------------------------------------------
    virtual PuzzlePlay* getPuzzlePlay() const { return m_pPuzzlePlay; }
    virtual void setPuzzlePlay(PuzzlePlay* board) { m_pPuzzlePlay = board; }
    virtual bool getIsBubbleGunAction() const { return m_bIsBubbleGunAction; }
    virtual void setIsBubbleGunAction(bool running) { m_bIsBubbleGunAction = running; }
    virtual BackGround* getBackGround() const { return m_pBackGround; }
    virtual void setBackGround(BackGround* home) { m_pBackGround = home; }
    virtual float getAdShowTime_Resume() const { return m_fAdShowTime_Resume; }
    virtual void setAdShowTime_Resume(float seconds) { m_fAdShowTime_Resume = seconds; }
    virtual bool getStartItemTouchLock() const { return m_bStartItemTouchLock; }
    virtual void setStartItemTouchLock(bool locked) { m_bStartItemTouchLock = locked; }
    virtual bool getIsNoShowAdResume() const { return m_bIsNoShowAdResume; }
    virtual void setIsNoShowAdResume(bool noAd) { m_bIsNoShowAdResume = noAd; }
    virtual std::string getFaceBookToken() const { return m_strFaceBookToken; }
    virtual void setFaceBookToken(std::string token) { m_strFaceBookToken = std::move(token); }
    virtual int getFaceBookPopupUpdate() const { return m_nFaceBookPopupUpdate; }
    virtual void setFaceBookPopupUpdate(int frames) { m_nFaceBookPopupUpdate = frames; }
    virtual bool getFaceBookDataComplete() const { return m_bFaceBookDataComplete; }
    virtual void setFaceBookDataComplete(bool arrived) { m_bFaceBookDataComplete = arrived; }
    virtual int getFaceBookDataCoundDown() const { return m_nFaceBookDataCoundDown; }
    virtual void setFaceBookDataCoundDown(int frames) { m_nFaceBookDataCoundDown = frames; }
    virtual std::string getFaceBookData() const { return m_strFaceBookData; }
    virtual void setFaceBookData(std::string data) { m_strFaceBookData = std::move(data); }

    // ---- creation steps (each does its one step and returns true) -----------------------------
    bool initEventManager();
    bool initJniManager();
    bool initUserSaveData();
    bool initSoundManager();
    bool initTutorialManager();
    bool initBackGround();
    bool initPuzzlePlay();
    bool initUIManager();
    bool initFxManager();
    bool initTitle();
    bool initLoadingBG();
    bool initPuzzleTutorialManager();
    bool setFirstOpen();
    bool initLocale();
    bool initDebugManager();

    // ---- title --------------------------------------------------------------------------------
    // Ends the title when the title back exists.
    void titleLoadingEnd();
    // First launch: spends a heart and starts level 1; later launches: fades the title, offers
    // the daily reward and starts the title music.
    void titleLoadingPlayPush();
    // Opens the daily reward calendar when a reward can be claimed today.
    void openDailyRewardPopup();
    // Retries the social login when the options say the player was logged in.
    void loginFaceBook();
    // Shows the title cover once more and fades it out.
    void ShowLoadingTitle();
    // No effect; the launch calls it once.
    void App_Resume_Login();

    // ---- screen changes -----------------------------------------------------------------------
    // Moves to the board (toBoard true) or home behind the loading cover. `action` is the
    // caller's own step, run inside the change (after the cover has faded out on the way to the
    // board, at the very end on the way home); it may be null.
    void MoveScreen_Action(platform::Action* action, bool toBoard);
    // Picks the cover picture by the number of cleared levels.
    void changeLoadingBG();
    // Queues the home-task button explanation when it is open and not yet finished.
    void callHomeTaskBtnExplain();
    // Sets one touch-disable flag; any other index is ignored.
    void setTouchDisable(ENUM_TOUCH_DISABLE index, bool disable);
    // One touch-disable flag; false for any other index.
    bool getTouchDisable(ENUM_TOUCH_DISABLE index) const {
        return (index == TOUCH_DISABLE_FIRST || index == TOUCH_DISABLE_SECOND) && m_bTouchDisable[index];
    }
    // True while either touch-disable flag is set or the board runs its end-of-level action.
    bool getIsGame_PlayAction() const;

    // ---- hard levels --------------------------------------------------------------------------
    // Appends one flag per data row of the list ("IsHard" not 0); false when the file yields no
    // bytes.
    bool readCsvScriptInfo_Map(const char* path);
    // Whether the level played after `clearCount` cleared levels is hard (data row
    // clearCount + 1); false outside the list.
    bool getMapIndex_Hard(int clearCount) const;

    // ---- services -----------------------------------------------------------------------------
    // Grants the reward of the last rewarded-video purpose and sends its analytics event;
    // nothing for a purpose without a reward.
    void get_AD_Show_Reward();
    // The board's progress toward a mission kind; 0 without a board or for another kind.
    int fnGetScoreAtClearType(int clearType);
    // The same for the board's twin counters.
    int fnGetTemporaryScoreAtClearType(int clearType);
    // Starts the level's start items (boosters in use, else the basket drop, else the end of
    // the step).
    void StartItem_Maker();
    // One step of the shuffle item: 0 init, 1 production (takes one item unless the item
    // tutorial runs), any other the finish. Nothing without a visible board.
    void fnSuffleItemStep(int step);
    // Asks for the store review once ever.
    void ShowReview();
    // Fills the text table from the "Text" column; false (table empty) when the file yields no
    // bytes.
    bool readCsvScriptInfo(const char* path);
    // Row n (1-based) of the text table; empty outside the table.
    std::string getText_at_Index(int n) const;
    // Forwards to the second analytics sender.
    void SendLog(const char* event, const char* name1, const char* value1, const char* name2,
                 const char* value2, const char* name3, const char* value3);
    // Logs the request and hands it on unless notifications are off.
    void set_Notification(int seconds);
    // Does nothing: reminders are scheduled by the save holder.
    void fnLocalNotificationSettingJNI2(int seconds);
    // Forwarders from the stage tutorial to the board (nothing without a board).
    void fnTutorialSpecialBlockTouch(int col, int row);
    void fnTutorialBlockMove(int col1, int row1, int col2, int row2);
    // World position of the centre of a board cell; (360, 640) without a board.
    platform::Vec2 fnGetBlockOriPos_WorldPosition(int col, int row);
    // True when the board is ready for a stage-tutorial step. The second flag has no effect.
    bool fnPuzzlePlayMatchCheck(bool whileMoving, bool unused);
    // No effect.
    void fnCeilingNextStep();

    // ---- node-tree operations -----------------------------------------------------------------
    // The node itself when its tag matches, else its first direct child with the tag, else the
    // first match in each child's subtree (children in order); null when none.
    platform::Node* FindChildByTagRecursive(platform::Node* node, int tag);
    // The same search from this layer, without testing the layer's own tag.
    platform::Node* FindChildByTagRecursive(int tag);
    // As the tag search, by name (byte for byte).
    platform::Node* FindChildByNameRecursive(platform::Node* node, const std::string& name);
    platform::Node* FindChildByNameRecursive(const std::string& name);
    // Appends every node of the subtree with that name, the node itself included, in pre-order.
    // The list is not cleared first.
    void FindChildByNameRecursive(platform::Node* node, const std::string& name,
                                  std::vector<platform::Node*>& found);
    // Every child's subtree first, then the node, is shown or hidden.
    void ApplyAllChildVisibleByRecursive(platform::Node* node, bool visible);
    // Every child's subtree first, then the node, gets that global z.
    void ApplyAllChildGlobalZorderByRecursive(platform::Node* node, int globalZ);
    // As ApplyAllChildVisibleByRecursive, but nodes whose tag is listed keep their visibility
    // (their children are still visited).
    void ApplyAllChildVisibleByRecursiveExceptTags(platform::Node* node, std::vector<int> exceptTags,
                                                   bool visible);
    // Only the nodes whose tag is in the set are shown or hidden; an empty set changes nothing.
    void ApplyAllChildVisibleByTagRecursive(platform::Node* node, bool visible, const std::set<int>& tags);
    // Whether an action with the tag runs on the node or down its chain of first children.
    bool FindRunningActionByTagRecursive(platform::Node* node, int tag);

    // The two touch-disable flags; the board, the tutorial steps and the success popup raise and
    // lower them directly while the board is busy.
    bool m_bTouchDisable[2] = {false, false};

protected:
    // The visible area of the screen in design units (the title and the cover follow it).
    platform::Size visibleSize() const;
    platform::Vec2 visibleOrigin() const;

    // Removes every manager this layer made through its own DestroyInstance, so that no
    // singleton pointer outlives the tree that owned it.
    void destroyOwnedManagers();
    // Makes the "LOADING" label and its dots on the loading cover.
    void initLoadingLabels();
    // Restarts the typing of the loading dots.
    void restartLoadingDots();
    // Whether a home event, a reward flight or any other watched reward runs.
    bool isHomeEventOrRewardRunning() const;
    // Whether the unfinished stage-focus tutorial takes the board's touches.
    bool isStageTutorialTakingTouches() const;

    static GameManager* m_pInstance;

    PuzzlePlay* m_pPuzzlePlay = nullptr;
    bool m_bIsBubbleGunAction = false;
    BackGround* m_pBackGround = nullptr;
    float m_fAdShowTime_Resume = 0.f;
    bool m_bStartItemTouchLock = false;
    bool m_bIsNoShowAdResume = false;
    UIManager* m_pUIManager = nullptr;
    CMapParser* m_pMapParser = nullptr;
    std::vector<std::string> m_vecTextTable;
    std::vector<bool> m_vecHardLevelFlags;
    platform::SpriteNode* m_pTitleBack = nullptr;
    platform::SpriteNode* m_pTitleCornerA = nullptr;
    platform::SpriteNode* m_pTitleCornerB = nullptr;
    platform::SpriteNode* m_pTitleLogo = nullptr;
    platform::SpriteNode* m_pLoadingBG = nullptr;
    bool m_bOpenedBefore = false;
    FxManager* m_pFxManager = nullptr;
    UserSaveData* m_pUserSaveData = nullptr;
    JniManager* m_pJniManager = nullptr;
    EventManager* m_pEventManager = nullptr;
    TutorialManager* m_pTutorialManager = nullptr;
    SoundManager* m_pSoundManager = nullptr;
    PuzzleTutorialManager* m_pPuzzleTutorialManager = nullptr;
    // The loading labels on the cover (null when they could not be made).
    platform::Node* m_pLoadingLabel = nullptr;
    platform::Node* m_pLoadingDotsLabel = nullptr;
    std::string m_strFaceBookToken;
    int m_nFaceBookPopupUpdate = 0;
    bool m_bFaceBookDataComplete = false;
    int m_nFaceBookDataCoundDown = 0;
    std::string m_strFaceBookData;

    // The layer's own listeners while it is in the scene.
    platform::TouchListener* m_pTouchListener = nullptr;
    platform::KeyListener* m_pKeyListener = nullptr;
};

// Free forms of two of the walks.
// The same search as GameManager::FindChildByTagRecursive(node, tag).
platform::Node* FindChildByTagRecursive(platform::Node* node, int tag);
// For each child that has children of its own, that child's subtree by this rule; then the node
// itself is shown or hidden. A child without children keeps its visibility.
void ApplyAllChildVisibleByRecursive(platform::Node* node, bool visible);
