#pragma once
// The missions panel of the fail and give-up popups: what is left of each of the level's missions
// (up to three), with a check image on every mission already met.
//
// The panel "a_board_goal.png" sits on the popup's board; each mission icon (tags 4, 5, 6) holds
// its label and its check image (both tag 7), so a popup show that hides the subtree and shows
// only its own tag set leaves them hidden until setMissionInfo shows the level's missions.
//
// What a label reads: the score mission "v / target" while the score is below its target, else
// nothing and the mission is met; any other mission the count still to collect, or nothing and the
// mission met once that count is below 1 (a coin mission with no coin collected included).
//
// Invariants: nothing here keeps the level header (the reader replaces it on every read); the
// labels change only when setMissionInfo or UpdateMissionInfo is called.
#include <array>
#include <string>

#include "platform/geometry.h"
#include "platform/sprite.h"

class CustomLabel;
class PuzzlePlay;
struct MapDataLight;

class MissionLeftBoard {
public:
    static constexpr int kMaxMissions = 3;
    // Tags: the icons 4, 5 and 6; the labels and check images 7.
    static constexpr int kTagMissionIcon = 4;
    static constexpr int kTagMissionInside = 7;
    static constexpr const char* kPanelFrame = "a_board_goal.png";
    static constexpr const char* kCheckFrame = "mark_check_08.png";

    // The panel at (board width × 0.5, 330) on `board`, its colour cascading to its children.
    // False (logged) without a board or when the panel cannot be made.
    bool initMissionBoard(platform::SpriteNode* board);
    // The three icons (cascading opacity) on the panel, each with its label (the font and size
    // given, width limit 80, left-aligned, vertically centred) and its hidden check image at
    // (70, 20) inside it. Nothing without a panel.
    void initMissionIcon(const std::string& font, float labelFontSize);

    // Hides every icon and label, then shows one per mission of the header (the first three kinds
    // above 0) with its icon frame, its place, what is left of it on `board` and its check image.
    // Without a header every mission stays hidden.
    void setMissionInfo(const MapDataLight* head, const PuzzlePlay* board);
    // The same for the missions whose check image is still hidden.
    void UpdateMissionInfo(const MapDataLight* head, const PuzzlePlay* board);
    // Reads the level in play again and lays out its missions with `board`'s counts (every mission
    // hidden, logged under `owner`, without a level reader or the level's files). The level in play
    // is the board's own; in the game it is always the clear count + 1, which stands in without a
    // board, and reading the board's level keeps a level started out of turn (the runner's --level)
    // from having its records replaced by another level's.
    void showLevelInPlay(const PuzzlePlay* board, const char* owner);

    // What label `slot` reads and whether the mission is met, for count `left` (what the board's
    // panel shows for the slot).
    static std::string LeftText(const MapDataLight& head, int slot, int left, bool& met);
    // Where icon `index` of `count` missions sits on a panel of that size.
    static platform::Vec2 IconPosition(const platform::Size& panel, int count, int index);

    platform::SpriteNode* panel() const { return m_pMissionBoard; }
    platform::SpriteNode* icon(int index) const;
    CustomLabel* label(int index) const;
    platform::SpriteNode* check(int index) const;

private:
    // Shows and fills mission `slot` of `count`.
    void showMission(const MapDataLight& head, const PuzzlePlay* board, int count, int slot);

    platform::SpriteNode* m_pMissionBoard = nullptr;
    std::array<platform::SpriteNode*, kMaxMissions> m_arrMissionIcon{};
    std::array<CustomLabel*, kMaxMissions> m_arrMissionLabel{};
    std::array<platform::SpriteNode*, kMaxMissions> m_arrMissionCheck{};
};
