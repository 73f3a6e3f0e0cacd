#pragma once
// The HUD layer of the home and board screens.
//
// The popup manager makes it (an allocation that does not throw, construction, init) and adds it
// at its local order 100; it stays for the whole run. Its constructor places the layer at the
// visible origin, so every position in its space counts from the visible area's lower-left corner.
//
// Widgets are registered under an id (`eUI_TYPE`) and under the groups (`eUI_FIELD`) that the
// modes show and hide together. The registry retains a widget once per group entry and once for
// its id entry; the references are dropped when the HUD leaves the scene. Entries are never
// removed while the HUD is in the scene.
//
// Invariants: widgets stand at local z 0 among the HUD's children, the two dark layers at 1, so a
// shown back layer covers every widget; the HUD keeps no mode of its own (getHudMode is always -1)
// and never stops the timed sequences of its modes, so two modes set close together interleave.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "hud/HudTypes.h"
#include "platform/geometry.h"
#include "platform/node.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"

namespace platform {
namespace skel {
class Atlas;
class AttachmentLoader;
class MixData;
class SkeletonData;
}  // namespace skel
struct Touch;
}  // namespace platform

class CustomLabel;
class UIBaseBtn;
class UIInGameMissionInfo;
class ButtonShowStrategy;

class MainHud : public platform::Node {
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

    // The dark layers: opacity of a shown layer, fade times of ShowBackBG / ShowSlowBackBG, the
    // picture, the front layer's global z and the local z of both layers (widgets stand at 0).
    static constexpr std::uint8_t kBackBGOpacity = 180;
    static constexpr float kBackBGFadeTime = 0.2f;
    static constexpr float kSlowBackBGFadeTime = 0.5f;
    static constexpr const char* kBackBGFrame = "back_bg.png";
    static constexpr float kFrontBackBGGlobalZ = 2.0f;
    static constexpr int kDarkLayerZ = 1;
    static constexpr int kWidgetZ = 0;
    // An open fold-out lifts its option button to this global z; the back layer's tap folds in
    // the option button that stands there.
    static constexpr float kOpenFoldOutGlobalZ = 1.0f;

    // The blinking label: language text, font size, height on the screen, outline, global z and
    // the blink (fade out, fade in, wait).
    static constexpr int kBlinkTextIndex = 97;
    static constexpr float kBlinkFontSize = 45.f;
    static constexpr float kBlinkHeightRatio = 0.15f;
    static constexpr std::uint8_t kBlinkOutlineGrey = 151;
    static constexpr int kBlinkOutlineWidth = 2;
    static constexpr float kBlinkGlobalZ = 10.0f;
    static constexpr float kBlinkFadeOutTime = 0.2f;
    static constexpr float kBlinkFadeInTime = 0.2f;
    static constexpr float kBlinkWaitTime = 0.3f;

    // The sprite sheets the HUD's pictures come from.
    static constexpr const char* kBaseIconSheet = "Img/base/base_Icon.plist";
    static constexpr const char* kBaseIconTexture = "Img/base/base_Icon.png";
    static constexpr const char* kHomeUiSheet = "Img/homeui/homeui.plist";
    static constexpr const char* kHomeUiTexture = "Img/homeui/homeui.png";

    // The local z at which the popup manager holds the HUD.
    static constexpr int kHudOrder = 100;

    MainHud();
    ~MainHud() override;

    static MainHud* create();
    // The dark layers, every widget (in the construction order) and the blinking label; false
    // only when the node base fails.
    bool init() override;
    // The node's entering (which lets the widgets enter), the per-frame update, then mode 0.
    void onEnter() override;
    // Drops every registry reference, stops the per-frame update, then the node's exit.
    void onExit() override;
    // Keeps the blinking label's visibility on the board's end-splash flag.
    void update(float dt) override;
    const char* typeName() const override { return "MainHud"; }

    // ---- touches ----------------------------------------------------------------------------
    virtual bool UITouchBegan(platform::Touch* touch);
    virtual void UITouchEnded(platform::Touch* touch);
    // The back layer's handler: a touch that ends on it folds in the option button (home first,
    // then board) whose global z is exactly 1.0. Any other phase or sender does nothing.
    virtual void touchEvent(platform::Node* sender, int type);

    // ---- modes ------------------------------------------------------------------------------
    // Applies the mode (MainHudModes.cpp) and writes "[HudMode] <mode name>" (no line for 13,
    // 16 to 19, 22, or values of 23 and above).
    void SetHudMode(eHUD_MOD mode);
    // The HUD keeps no mode of its own: always -1.
    virtual int getHudMode() const { return m_nHudMode; }
    // The last mode handed to SetHudMode, -1 before the first (what callers' tests look at).
    int getLastSetHudMode() const { return m_nLastSetHudMode; }
    // Runs the show (hide) of every entry of the group, in registry order; for 0 every entry,
    // group by group in ascending order.
    void ActionShowUIBtn(eUI_FIELD field);
    void ActionHideUIBtn(eUI_FIELD field);

    virtual bool getCanGlitteringMoveCountLB() const { return m_bCanGlitteringMoveCountLB; }
    virtual void setCanGlitteringMoveCountLB(bool on) { m_bCanGlitteringMoveCountLB = on; }

    // ---- registry ---------------------------------------------------------------------------
    // One group entry per field (taken from the last to the first), then the id entry when the
    // id has none yet. A null widget is refused (logged).
    void InsertContainerUIBtn(std::vector<eUI_FIELD> fields, eUI_TYPE id, UIBaseBtn* widget);
    // Entries are never removed while the HUD is in the scene: does nothing.
    void DeleteContainerUIBtn(eUI_TYPE id);
    // The widget registered under the id, or null.
    UIBaseBtn* FindUIBtn(eUI_TYPE id) const;
    // The id a widget is registered under, or -1 (the number the log lines name a button by).
    int FindUIBtnId(const UIBaseBtn* widget) const;
    // The widget's position in its parent; (0, 0) for an id without entry.
    platform::Vec2 GetUIPosition(eUI_TYPE id) const;
    // The group registry's entries of one group, in registry order (every entry for 0).
    std::vector<UIBaseBtn*> GetGroupUIBtn(eUI_FIELD field) const;

    // ---- positions --------------------------------------------------------------------------
    // World position of the mission panel's moves label (id 12); (0, 0) when unregistered.
    platform::Vec2 GetMoveCountPosition() const;
    // World position of the first mission cell (13, 14, 15) whose mission is that kind; the
    // centre of the visible area when no cell has it.
    platform::Vec2 GetMissionInfoPosition(int missionKind) const;
    // World position of the first mission cell (id 13); (0, 0) when unregistered.
    platform::Vec2 GetCoinMissionInfoPosition() const;
    // True when every mission cell (13, 14, 15) reports its mission completed.
    bool getCheckedAllMission() const;
    // A collected piece of that kind: coins (177) pulse cell 13 through its coin pulse, any other
    // kind is offered to cells 13, 14 and 15, each pulsing only for its own kind.
    void MakeMissionIconToPulsated(int missionKind);

    // ---- empty operations -------------------------------------------------------------------
    void Update_MissionCount() {}
    void glitterMoveCount() {}
    void EnableTouchUIBtn(eUI_FIELD) {}
    void DisableTouchUIBtn(eUI_FIELD) {}
    bool initSpineForGettingAction() { return true; }
    // Flight makers that make no flight: each returns 0.0.
    float Make_GetAction(const std::string& frameName, const platform::Vec2& pos, int kind, int count);
    float Make_GetButterfly_Action(const platform::Vec2& pos, int count, float delay);
    float Make_Get_Statue_Action(const std::string& frameName, const platform::Vec2& pos, int kind,
                                 int count, float delay);
    // Sets the item bar's in-use flag (id 16); nothing when the bar is not registered.
    void setIsUsingItem(bool used);

    // ---- side buttons -----------------------------------------------------------------------
    // The one-pass reveal of the side features just reached (MainHudFeatureReveal.cpp); nothing
    // calls it.
    void checkOpenHud();
    void UpdateLeftBtn();
    void UpdateRightBtn();
    // Calls MovetoDest on every widget of the side group.
    void MovetoDestBtn();

    // ---- dark layers ------------------------------------------------------------------------
    // true: shows the back layer and fades it to 180 over 0.2 s; false: fades it to 0 over
    // 0.2 s, then hides it. Each call first stops the layer's running actions.
    void ShowBackBG(bool show);
    // The same with 0.5 s fades.
    void ShowSlowBackBG(bool show);
    // The same 0.2 s fades on the front back layer (global z 2.0, over the rest of the scene).
    void ShowFrontBackBG(bool show);
    // The dark layers and the blinking label (null before init).
    platform::ui::PushButton* getBackBG() const { return m_pBackBG; }
    platform::SpriteNode* getFrontBackBG() const { return m_pFrontBackBG; }
    CustomLabel* getBlinkLabel() const { return m_pBlinkLabel; }

    // ---- skeleton resources (plain accessors; nothing sets them) -----------------------------
#define MAINHUD_SKELETON_SLOT(Name)                                                            \
    virtual platform::skel::Atlas* get##Name##_atlas() const { return m_p##Name##Atlas; }              \
    virtual void set##Name##_atlas(platform::skel::Atlas* p) { m_p##Name##Atlas = p; }                 \
    virtual platform::skel::AttachmentLoader* get##Name##_AttachmentLoader() const {                   \
        return m_p##Name##AttachmentLoader;                                                      \
    }                                                                                            \
    virtual void set##Name##_AttachmentLoader(platform::skel::AttachmentLoader* p) {                   \
        m_p##Name##AttachmentLoader = p;                                                         \
    }                                                                                            \
    virtual platform::skel::SkeletonData* get##Name##_SkeletonData() const { return m_p##Name##SkeletonData; } \
    virtual void set##Name##_SkeletonData(platform::skel::SkeletonData* p) { m_p##Name##SkeletonData = p; }   \
    virtual platform::skel::MixData* get##Name##_StateData() const { return m_p##Name##StateData; }    \
    virtual void set##Name##_StateData(platform::skel::MixData* p) { m_p##Name##StateData = p; }
    MAINHUD_SKELETON_SLOT(HiddenObj_1)
    MAINHUD_SKELETON_SLOT(HiddenObj_2)
    MAINHUD_SKELETON_SLOT(HiddenObj_3)
    MAINHUD_SKELETON_SLOT(BBok)
#undef MAINHUD_SKELETON_SLOT

    // ---- construction (MainHudConstruction.cpp), in the order init calls them ---------------
    bool initBackBG();
    bool initMissionHud();
    bool initItemHud();
    bool initStartBtn();
    bool initHeartBtn();
    bool initCoinBtn();
    bool initStarBtn();
    bool initTaskBtn();
    bool initAreaBtn();
    bool initHomeOptionBtn();
    bool initInGameOptionBtn();
    bool initSpecialBasketBtn();
    bool initDailyAdsBtn();
    bool initPiggyBankBtn();
    bool initSpecialPackBtn();
    bool initBeginnersPackBtn();
    bool initPropellerBtn();
    bool initMagicPassBtn();
    bool initCeilingSystemBtn();
    // The roulette plate: placed, registered and hidden at once; nothing calls it.
    bool initRoulleteBtn();
    bool initText();
    // Starts the blinking label's endless blink (fade out 0.2 s, in 0.2 s, wait 0.3 s).
    void startBlink();

private:
    static constexpr int kMissionCells = 3;
    // The registered mission cells 13, 14 and 15 (null where one is not registered).
    std::array<UIInGameMissionInfo*, kMissionCells> missionCells() const;
    void fadeDarkLayer(platform::Node* layer, bool show, float seconds);
    // The show or hide of every entry of the group (copied first: a show may register widgets).
    void runGroup(eUI_FIELD field, bool show);
    // The steps of one mode (MainHudModes.cpp).
    void applyHudMode(int mode);
    platform::Vec2 widgetWorldPosition(eUI_TYPE id, bool* found) const;
    void releaseRegistry();
    // The side plates: one widget with its children, placed and registered.
    struct SideChild;
    bool initSidePlate(bool left, eUI_TYPE plateId, UIBaseBtn* plate, const std::vector<SideChild>& children,
                       bool visible);
    // Adds the widget to the parent (the HUD at local z 0 when null) and registers it.
    void addWidget(UIBaseBtn* widget, platform::Node* parent, std::vector<eUI_FIELD> fields, eUI_TYPE id);
    // The HUD's touch handler on a widget (option buttons and side plates until they enter).
    void takeTouches(UIBaseBtn* widget);

    // Layout constants in design units (placement of the widgets and the side slots).
    const float m_fPanelInset = 20.f;
    const float m_fStartInset = 20.f;
    const float m_fBottomInset = 20.f;
    const float m_fHeartPlateX = 140.f;
    const float m_fCoinPlateX = 350.f;
    const float m_fStarPlateX = 560.f;
    const float m_fAreaButtonX = 180.f;
    const float m_fUpperTopInset = 5.f;
    const float m_fHomeOptionRightInset = 30.f;
    const float m_fHomeOptionTopInset = 20.f;
    const float m_fInGameOptionRightInset = 32.f;
    const float m_fInGameOptionTopInset = 20.f;
    const platform::Vec2 m_vHeartIconOffset{28.f, 40.f};
    const platform::Vec2 m_vCoinIconOffset{28.f, 40.f};
    const platform::Vec2 m_vStarIconOffset{28.f, 40.f};
    const int m_nDarkLayerZ = kDarkLayerZ;
    const float m_fSideInset = 30.f;
    const float m_fSideSlotOffsets[5] = {90.f, 200.f, 310.f, 420.f, 530.f};

    int m_nHudMode = -1;  // never changed: modes are commands
    bool m_bCanGlitteringMoveCountLB = true;
    std::multimap<eUI_FIELD, UIBaseBtn*> m_mapGroupBtn;  // group registry, insertion order kept
    std::map<eUI_TYPE, UIBaseBtn*> m_mapUIBtn;           // id registry
    platform::ui::PushButton* m_pBackBG = nullptr;        // child of the HUD
    platform::SpriteNode* m_pFrontBackBG = nullptr;       // child of the HUD
    CustomLabel* m_pBlinkLabel = nullptr;                 // child of the HUD

    platform::skel::Atlas* m_pHiddenObj_1Atlas = nullptr;
    platform::skel::AttachmentLoader* m_pHiddenObj_1AttachmentLoader = nullptr;
    platform::skel::SkeletonData* m_pHiddenObj_1SkeletonData = nullptr;
    platform::skel::MixData* m_pHiddenObj_1StateData = nullptr;
    platform::skel::Atlas* m_pHiddenObj_2Atlas = nullptr;
    platform::skel::AttachmentLoader* m_pHiddenObj_2AttachmentLoader = nullptr;
    platform::skel::SkeletonData* m_pHiddenObj_2SkeletonData = nullptr;
    platform::skel::MixData* m_pHiddenObj_2StateData = nullptr;
    platform::skel::Atlas* m_pHiddenObj_3Atlas = nullptr;
    platform::skel::AttachmentLoader* m_pHiddenObj_3AttachmentLoader = nullptr;
    platform::skel::SkeletonData* m_pHiddenObj_3SkeletonData = nullptr;
    platform::skel::MixData* m_pHiddenObj_3StateData = nullptr;
    platform::skel::Atlas* m_pBBokAtlas = nullptr;
    platform::skel::AttachmentLoader* m_pBBokAttachmentLoader = nullptr;
    platform::skel::SkeletonData* m_pBBokSkeletonData = nullptr;
    platform::skel::MixData* m_pBBokStateData = nullptr;

    int m_nLastSetHudMode = -1;
};
