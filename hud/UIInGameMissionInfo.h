#pragma once
// One mission cell of the board's mission panel (HUD ids 13 to 15): the icon of one mission of the
// current level (the cell's own picture), what is still to collect (the cell's title label) and
// a check mark that plays once when the mission is met.
//
// Invariants: the cell keeps only its mission index and type; kinds, targets and counts are read
// from the level reader's current header and the board each time. A hidden cell has type 0, so
// it matches no flight. Once its check mark shows, the cell holds still until its next show; once
// the level is won, its label shows the coins collected. It takes no touches.
#include <array>
#include <string>
#include <vector>

#include "platform/frames.h"
#include "platform/object.h"
#include "platform/sprite.h"
#include "ui/UIBaseBtn.h"

class CustomLabel;
struct MapDataLight;
class PuzzlePlay;

class UIInGameMissionInfo : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIInGameMissionInfo)

    static constexpr int kMaxMissions = 3;
    static constexpr int kCheckFrames = 9;
    static constexpr const char* kCheckFramePattern = "mark_check_%02d.png";
    static constexpr const char* kCheckSound = "Mission_Check";

    using UIBaseBtn::init;
    // The base initialisation with the pictures, then the count label, the check mark and its
    // frames; cascading opacity on, touch off.
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              ButtonShowStrategy* strategy, platform::ui::TextureSource source);

    // The per-frame refresh starts when the cell enters the scene and stops when it leaves.
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // ---- button operations --------------------------------------------------------------------
    void Update() override;  // nothing
    // Loads the cell for its mission; true (opacity 255) when it is to be shown.
    bool SetInfo() override;
    // The mission type back to 0, so that a hidden cell matches no kind.
    void AfterSetInfo() override;
    bool touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;  // false

    // ---- the cell -----------------------------------------------------------------------------
    // Loads the icon, the label and the place for the header's mission at the cell's index;
    // false (the cell stays hidden) for a kind of 0 or less, a missing entry or no header.
    bool setMissionInfo();
    // The cell's place in its parent for a level of `missionCount` missions.
    platform::Vec2 computePosition(int missionCount) const;
    // The per-frame refresh (run while the cell is visible).
    void UpdateMissionInfo();
    // A collected piece of that kind: pulses the icon when the cell shows that kind, unchecked.
    void MakeMissionIconToPulsated(int kind);
    // A collected coin: pulses the icon around 1.0 whatever the kind, unless checked.
    void MakeMissionIconToPulsated_for_CoinGet(int kind);
    // True for an empty slot; otherwise whether the check mark shows.
    bool IsMissionCompleted() const;
    // The won level's coin counter: the coin icon at the middle spot, fading in over 1 s.
    void ChangeMissionInfo();

    int getMissionInfoIndex() const { return m_nMissionInfoIndex; }
    void setMissionInfoIndex(int index) { m_nMissionInfoIndex = index; }
    int getMissionType() const { return m_nMissionType; }
    void setMissionType(int type) { m_nMissionType = type; }

    // ---- read access (tests) ------------------------------------------------------------------
    CustomLabel* getCountLabel() const { return m_pCountLabel; }
    platform::SpriteNode* getCheckImage() const { return m_pCheckImage; }
    // The kinds whose pulse acted on this cell, oldest first (both pulse forms).
    const std::vector<int>& getPulsedKinds() const { return m_vecPulsedKinds; }

private:
    void initMissionCountLB();
    void initMissionCheckImg();
    void initMissionCheckAnimation();
    // The label and the check mark at (w / 2 + 60.5, h / 2) for the current picture.
    void placeCountAndCheck();
    // The mission is met: the sound, an empty label, the check mark's frames once.
    void showCheck();
    void pulse(float baseScale, int kind);
    static const MapDataLight* header();
    static PuzzlePlay* board();

    int m_nMissionInfoIndex = 0;
    int m_nMissionType = 0;
    CustomLabel* m_pCountLabel = nullptr;           // the title label
    platform::SpriteNode* m_pCheckImage = nullptr;  // child of the cell
    std::vector<platform::Ref<platform::Frame>> m_vecCheckFrames;
    std::vector<int> m_vecPulsedKinds;
};
