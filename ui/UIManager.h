#pragma once
// The popup manager: a layer singleton that owns the HUD layer (MainHud, local z 100) and the
// popups above it (local z 200), and forwards HUD modes, HUD button look-ups and HUD positions to
// the HUD.
//
// A popup is made the first time its number is asked for and stays a hidden child for the rest of
// the run (the cache). The open popups, and those kept for a later return, stand in the render
// list, bottom first; closing the top one shows again the one beneath it. A popup that refuses its
// show never stays in the render list. A tap outside the top popup's board closes it when the
// popup allows it and nothing else is running.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "hud/HudTypes.h"
#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/object.h"

class MainHud;
class UIBasePopup;
class UIBaseBtn;

// Popup numbers. The number selects the popup class; 18 has no popup.
enum ePOPUPTYPE {
    POPUP_PLAY_MISSION_INFO = 0,
    POPUP_TUTORIAL = 1,
    POPUP_SUCCESS = 2,
    POPUP_FAIL = 3,
    POPUP_START_INFO = 4,
    POPUP_HEART_LACK = 5,
    POPUP_HEART_FULL = 6,
    POPUP_HEART_INF = 7,
    POPUP_EARN_STAR = 8,
    POPUP_EXIT_GAME = 9,
    POPUP_BUY_BOOSTER = 10,
    POPUP_BUY_ITEM = 11,
    POPUP_TASK = 12,
    POPUP_AREA = 13,
    POPUP_NEW_AREA = 14,
    POPUP_BEGINNERS_PACK = 15,
    POPUP_SPECIAL_PACK = 16,
    POPUP_IN_APP_SHOP = 17,
    POPUP_DAILY_REWARD = 19,
    POPUP_UNLOCK_AREA = 20,
    POPUP_BASKET = 21,
    POPUP_LOSE_BASKET_GIVE_UP = 22,
    POPUP_LOSE_PROPELLER_GIVE_UP = 23,
    POPUP_LOSE_BASKET_FAIL = 24,
    POPUP_LOSE_PROPELLER_FAIL = 25,
    POPUP_GIVE_UP = 26,
    POPUP_ADS_EVENT = 27,
    POPUP_PROPELLER = 28,
    POPUP_PIGGY_BANK = 29,
    POPUP_MAGIC_PASS = 30,
    POPUP_MAGIC_PASS_GUIDE = 31,
    POPUP_MAGIC_PASS_BUY = 32,
    POPUP_SHUFFLE_ITEM = 33,
    POPUP_NO_ADS = 34,
    POPUP_BONUS_LEVEL = 35,
    POPUP_CEILING = 36,
    POPUP_CEILING_GUIDE = 37,
};

class UIManager : public platform::LayerNode {
public:
    // The singleton, made on the first call; null when the layer cannot initialise.
    static UIManager* GetInstance();
    // The singleton when it exists, without making one.
    static UIManager* PeekInstance() { return m_pInstance; }
    // Removes the instance from its parent with cleanup and forgets it; false when none exists.
    static bool DestroyInstance();

    // Creates the HUD layer and adds it at the HUD order.
    bool init() override;
    // Installs the touch listener of the outside-tap rule / removes it.
    void onEnter() override;
    void onExit() override;
    const char* typeName() const override { return "UIManager"; }

    // ---- touches (the outside-tap rule) ---------------------------------------------------------
    // True, so that the listener receives the end of every touch.
    bool onTouchBegan(platform::Touch& touch);
    void onTouchMoved(platform::Touch& touch);
    // Closes the top popup when the tap lies outside its collision rectangle, its flags allow it
    // and no event or popup action runs.
    void onTouchEnded(platform::Touch& touch);
    void onTouchCancelled(platform::Touch& touch);

    // ---- popups ---------------------------------------------------------------------------------
    // Opens the popup of that number and returns it; null for a number without a popup. A popup
    // already in the render list is returned unchanged, unless it is waiting out its own close:
    // then that close is cancelled and the popup stays open. A popup that refuses its show is
    // returned but is not open: it leaves the render list at once (logged).
    UIBasePopup* OpenPopup(ePOPUPTYPE type);
    // The popup of that number without opening it (made, cached and added on first use).
    UIBasePopup* FindPopup(ePOPUPTYPE type);
    // True when the render list is not empty.
    bool IsOpenPopup() const;
    // True when the popup of that number is cached and stands in the render list.
    bool IsOpenPopup(ePOPUPTYPE type) const;
    // Closes the top popup. keep false: after its close time it leaves the render list and the
    // popup beneath shows again; keep true: it stays in the render list for a later return.
    // The close sequence carries the popup-action tag.
    void ClosePopup(bool keep = false);
    // The same for the popup of that number, wherever it stands; its sequence carries no tag.
    void CloseTargetPopup(ePOPUPTYPE type, bool keep = false);
    // Closes every popup of the render list and empties it; nothing is shown again.
    void CloseAllPopup();
    // As ClosePopup, with the popup's close variant for an outside tap.
    void ClosePopupOutSideRect(bool keep = false);
    // Detaches a cached popup and drops its cache entry; the render list is not touched.
    void RemovePopup(ePOPUPTYPE type);
    // Shows again the popup on top of the render list, if any.
    void openRestorePopup();
    // Removes the first render-list entry of that popup; nothing when absent.
    void eraseTargetRenderListByPointer(UIBasePopup* popup);
    // The same for the cached popup of that number.
    void eraseTargetRenderListByEnum(ePOPUPTYPE type);
    // A copy of the popup cache.
    std::map<ePOPUPTYPE, UIBasePopup*> GetPopupContainer() const;
    // The render list, bottom first.
    std::vector<UIBasePopup*> GetRenderList() const;
    // The popup numbers asked for through OpenPopup, oldest first.
    const std::vector<ePOPUPTYPE>& getOpenRequests() const { return m_vecOpenRequests; }

    // ---- HUD forwarders (nothing, null, 0, false or a zero point without a HUD) -----------------
    void SetHudMode(eHUD_MOD mode);
    UIBaseBtn* FindUIBtn(eUI_TYPE type);
    platform::Vec2 GetMoveCountPosition();
    platform::Vec2 GetMissionInfoPosition(int missionKind);
    platform::Vec2 GetCoinMissionInfoPosition();
    bool GetCheckedAllMission();
    // World position of the item bar's descendant with that tag; a zero point when missing.
    platform::Vec2 GetInGameItemPosition(int tag);
    float Make_Get_Action(const std::string& frameName, const platform::Vec2& pos, int kind, int count);
    float Make_Get_Action(const std::string& frameName, const platform::Color3B& color,
                          const platform::Vec2& pos, int kind, int count, float delay);
    float Make_Get_Butterfly_Action(const platform::Vec2& pos, int count, float delay);
    float Make_Get_Statue_Action(const std::string& frameName, const platform::Vec2& pos, int kind,
                                 int count, float delay);
    bool fnGameUiMatch3MissionClearCoinUpdateAtMissionResult(int value, bool flag);
    void fnGameUiMatch3MissionClearDummyCoinUpdateAtMissionResult();

    virtual MainHud* getMainHud() const { return m_pMainHud; }
    virtual void setMainHud(MainHud* hud) { m_pMainHud = hud; }

    // Tests: the popup of that number is made by `maker` (which returns an initialised,
    // autoreleased popup, or null) instead of by its class; an empty maker restores the class.
    // Only popups made afterwards are affected.
    static void setPopupMakerForTest(ePOPUPTYPE type, std::function<UIBasePopup*()> maker);

    // Local orders of the HUD layer and of every popup.
    static constexpr int kHudOrder = 100;
    static constexpr int kPopupOrder = 200;

protected:
    UIManager() = default;
    ~UIManager() override;

private:
    // A close sequence that will drop its popup from the render list when its delay ends.
    struct PendingClose {
        UIBasePopup* popup;
        platform::Ref<platform::Action> sequence;
    };

    // Makes, caches and adds the popup of that number; null when there is none.
    UIBasePopup* makePopup(ePOPUPTYPE type);
    UIBasePopup* cachedPopup(ePOPUPTYPE type) const;
    bool inRenderList(const UIBasePopup* popup) const;
    void pushRenderList(UIBasePopup* popup);
    // Runs a close sequence on the manager: the popup's close, the delay and, unless kept, the
    // drop from the render list followed by `restore` (a show of the new top).
    void runCloseSequence(UIBasePopup* popup, bool outsideVariant, bool keep, bool restore, bool tagged);
    // Stops the pending drops of that popup; true when there was one. `closeStarted` (may be null)
    // is set when a stopped close had already begun on screen.
    bool cancelPendingClose(UIBasePopup* popup, bool* closeStarted);
    // Runs the popup's show; a popup that refuses it (isShowRefused) is taken off the render list
    // at once, without a close sequence, and false is returned.
    bool showOrDrop(UIBasePopup* popup);
    void forgetPendingClose(const platform::Action* sequence);
    // True while the event queue runs an event or a popup action.
    bool isEventOrPopupActionRunning() const;

    static UIManager* m_pInstance;
    static std::map<ePOPUPTYPE, std::function<UIBasePopup*()>> s_mapPopupMakersForTest;

    int m_nHudOrder = kHudOrder;
    int m_nPopupOrder = kPopupOrder;
    MainHud* m_pMainHud = nullptr;
    std::deque<UIBasePopup*> m_dequeRenderList;           // each entry holds a reference
    std::map<ePOPUPTYPE, UIBasePopup*> m_mapPopupCache;   // each entry holds a reference
    std::vector<PendingClose> m_vecPendingClose;
    platform::TouchListener* m_pTouchListener = nullptr;  // registered with the input router
    std::vector<ePOPUPTYPE> m_vecOpenRequests;
};
