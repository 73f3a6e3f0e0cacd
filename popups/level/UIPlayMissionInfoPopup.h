#pragma once
// The mission introduction shown when a level's board appears: a character animation holding up
// to three mission icons with their targets.
//
// Popup POPUP_PLAY_MISSION_INFO of the popup manager, which makes it once and keeps it; each show
// lays the icons out afresh from the level header being read (no pointer into the header is kept,
// since the level is parsed again while the board holds it). It swallows every touch and never
// closes on a tap outside. Its timeline is fixed: a 1.0 s fade in, a 1.5 s hold, then it closes
// itself through the popup manager; the 1.0 s hide fades out in its first 0.3 s and ends by
// lifting the HUD's dark layer and handing the level to its start items.
//
// A close before the show's end stops the show; the show closes the popup only while it is the
// top one (a popup opened over it would otherwise be closed in its place).
//
// Its show and hide carry no tag: only the popup manager's close sequence is tagged, so building
// them again to read their length never stops a running show, and HUD taps are not refused while
// the introduction is up.
#include <array>

#include "platform/skeleton.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

class CustomLabel;
struct MapDataLight;

class UIPlayMissionInfoPopup : public UIBasePopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_PLAY_MISSION_INFO;
    static constexpr int kMaxMissions = 3;
    static constexpr const char* kSheet = "Img/popup/popup_goal.plist";
    static constexpr const char* kSheetTexture = "Img/popup/popup_goal.png";
    static constexpr const char* kSkeletonFile = "Img/spine/mission_sorka.skel";
    static constexpr const char* kAtlasFile = "Img/spine/mission_sorka.atlas";
    static constexpr const char* kSkeletonAnimation = "01";
    static constexpr const char* kDummyIconFrame = "icon_mission_dummy.png";
    static constexpr const char* kShowSound = "Mission_Start";

    UIPlayMissionInfoPopup();
    const char* typeName() const override { return "UIPlayMissionInfoPopup"; }

    // Loads the goal sprite sheet when not yet loaded, then the base initialisation, the default
    // layout, the skeleton and the three icons. False when the base or the layout fails.
    bool init() override;

    bool UITouchBegan(platform::Touch& touch) override;
    void UITouchEnded(platform::Touch& touch) override;
    void RunShowAction() override;
    void RunCloseAction() override;
    void RunCloseActionOutSideRect() override;
    float GetTimeShowAction() override;
    float GetTimeCloseAction() override;
    void SetInfo() override;
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    bool setDefaultInfo() override;
    bool initBackGround() override;
    bool setInfoBeforeShowAction() override;
    void onAfterHideAction() override;
    platform::Action* actionShow() override;
    platform::Action* actionHide() override;
    void update(float dt) override;

    // Lays out the icons and counts of the header's missions (the first three kinds above 0);
    // hides all three icons without a header.
    void SetMissionInfo(const MapDataLight* head);
    // The mission skeleton, a child of the popup.
    void iniSorkaSpine();
    // The three icons (children of the skeleton, or of the popup without one) and their labels.
    void initMissionIcon();
    // Where icon `index` of `count` missions sits in the skeleton's space; (150, 80) for an index
    // or count out of range.
    platform::Vec2 computeMissionIconPosition(int count, int index) const;

    platform::SpriteNode* getMissionIcon(int index) const;
    CustomLabel* getMissionLabel(int index) const;
    platform::SkeletonNode* getMissionSkeleton() const { return m_pMissionSpine; }

private:
    float m_fTwoMissionOffset;
    float m_fThreeMissionOffset;
    float m_fLabelFontSize;
    float m_fLabelOffsetX;
    float m_fLabelOffsetY;
    platform::Color4B m_labelOutline;
    std::array<platform::SpriteNode*, kMaxMissions> m_pMissionIcons{};  // children of the skeleton
    std::array<CustomLabel*, kMaxMissions> m_pMissionLabels{};          // children of the icons
    platform::SkeletonNode* m_pMissionSpine = nullptr;                  // child of the popup
    // The show now running, kept so that a close before its end stops it: left running, its fade
    // would fight the hide and its close would take whichever popup is on top by then.
    platform::Ref<platform::Action> m_runningShow;
    void stopRunningShow();
};
