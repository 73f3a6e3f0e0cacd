#pragma once
// The HUD layer of the home and board screens.
//
// The popup manager makes it (an allocation that does not throw, construction, init) and adds it
// at its local order 100. Its constructor places the layer at the visible origin, so every
// position in its space counts from the visible area's lower-left corner.
//
// Widgets are registered under an id (`eUI_TYPE`) and under the groups (`eUI_FIELD`) that the
// modes show and hide together. The registry retains a widget once per group entry and once for
// its id entry; the references are dropped when the HUD leaves the scene.
#include <map>
#include <string>
#include <vector>

#include "hud/HudTypes.h"
#include "platform/geometry.h"
#include "platform/node.h"

class UIBaseBtn;

class MainHud : public platform::LayerNode {
public:
    // The group of a registry entry; 0 stands for every entry.
    enum eUI_FIELD : int {
        UI_FIELD_ALL = 0,
        UI_FIELD_HOME = 1,
        UI_FIELD_HOME_LOWER = 2,
        UI_FIELD_SIDE = 3,
        UI_FIELD_UPPER = 4,
        UI_FIELD_INGAME = 5,
        UI_FIELD_INGAME_OPTION = 6,
        UI_FIELD_MISSION_HUD = 7,
        UI_FIELD_ITEM_HUD = 8,
        UI_FIELD_COIN = 9,
    };

    // Opacity the dark back fades to, and the fade times of ShowBackBG / ShowSlowBackBG.
    static constexpr std::uint8_t kBackBGOpacity = 180;
    static constexpr float kBackBGFadeTime = 0.2f;
    static constexpr float kSlowBackBGFadeTime = 0.5f;
    // Local z of the dark back among the HUD's children (widgets stand at 0).
    static constexpr int kDarkLayerZ = 1;

    MainHud();
    ~MainHud() override;

    static MainHud* create();
    bool init() override;
    void onExit() override;
    const char* typeName() const override { return "MainHud"; }

    // ---- modes ------------------------------------------------------------------------------
    // Puts the HUD into a mode and writes "[HudMode] <mode name>" (no line for the unnamed
    // modes 13 and 16 to 19, for 22, or for values of 23 and above).
    void SetHudMode(eHUD_MOD mode);
    // The HUD keeps no mode of its own: always -1.
    virtual int getHudMode() const { return -1; }
    // The last mode handed to SetHudMode, -1 before the first (what callers' tests look at).
    int getLastSetHudMode() const { return m_nLastSetHudMode; }

    // ---- registry ---------------------------------------------------------------------------
    // One group entry per field (taken from the last to the first), then the id entry when the
    // id has none yet. A null widget is refused (logged).
    void InsertContainerUIBtn(std::vector<eUI_FIELD> fields, eUI_TYPE id, UIBaseBtn* widget);
    // The widget registered under the id, or null.
    UIBaseBtn* FindUIBtn(eUI_TYPE id) const;

    // ---- positions --------------------------------------------------------------------------
    // World position of the moves counter (the mission panel, id 12); (0, 0) when unregistered.
    platform::Vec2 GetMoveCountPosition() const;
    // World position of the first mission cell (13, 14, 15) whose mission is that kind; the
    // centre of the visible area when no cell has it.
    platform::Vec2 GetMissionInfoPosition(int missionKind) const;
    // World position of the first mission cell (id 13); (0, 0) when unregistered.
    platform::Vec2 GetCoinMissionInfoPosition() const;
    // True when every mission cell reports its mission completed.
    bool getCheckedAllMission() const;
    // Pulses the mission icon of that kind on the mission panels (the coin variant on the first
    // panel only, for kind 177). The panels draw no icons yet, so each pulse is recorded and
    // written as "[MainHud] MakeMissionIconToPulsated <kind>"; a kind of 0 or below is refused
    // (logged, not recorded).
    void MakeMissionIconToPulsated(int missionKind);
    // The kinds pulsed so far, oldest first.
    const std::vector<int>& getPulsedMissionKinds() const { return m_vecPulsedKinds; }
    // Refreshes the mission counts (nothing to refresh on this HUD).
    void Update_MissionCount() {}

    // Empty flight makers: each returns 0.0.
    float Make_GetAction(const std::string& frameName, const platform::Vec2& pos, int kind, int count);
    float Make_GetButterfly_Action(const platform::Vec2& pos, int count, float delay);
    float Make_Get_Statue_Action(const std::string& frameName, const platform::Vec2& pos, int kind,
                                 int count, float delay);

    // ---- side buttons -----------------------------------------------------------------------
    void UpdateLeftBtn();
    void UpdateRightBtn();
    // Calls MovetoDest on every widget of the side group.
    void MovetoDestBtn();

    // ---- dark back --------------------------------------------------------------------------
    // true: shows the dark back and fades it to 180 over 0.2 s; false: fades it to 0 over
    // 0.2 s, then hides it. Each call first stops the back's running actions.
    void ShowBackBG(bool show);
    // The same with 0.5 s fades.
    void ShowSlowBackBG(bool show);
    // The dark full-screen back (null before init).
    platform::Node* getBackBG() const { return m_pBackBG; }

private:
    void fadeBackBG(bool show, float seconds);
    platform::Vec2 widgetWorldPosition(eUI_TYPE id, bool* found) const;
    void releaseRegistry();

    std::multimap<eUI_FIELD, UIBaseBtn*> m_mapGroupBtn;  // group registry, insertion order kept
    std::map<eUI_TYPE, UIBaseBtn*> m_mapUIBtn;           // id registry
    platform::Node* m_pBackBG = nullptr;                 // child of the HUD
    int m_nLastSetHudMode = -1;
    std::vector<int> m_vecPulsedKinds;                   // every pulse, oldest first
};
