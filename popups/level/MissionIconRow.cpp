// The mission icon layout shared by the level popups (see MissionIconRow.h).
#include "popups/level/MissionIconRow.h"

#include "board/MissionInfo.h"
#include "common/CustomLabel.h"
#include "level/MapData.h"

namespace mission_icons {
namespace {

// Turns a level header into visible icons and labels in two passes: everything is hidden first,
// then one slot per mission is shown and filled. The caller owns the nodes and decides the
// positions through its placement function.
constexpr const char* kScorePrefix = "0 / ";

}  // namespace

// A target of 500 reads "0 / 500" for the score mission and "500" for an ordinary one.
std::string TargetText(const MapDataLight& head, int slot) {
    const int kind = head.TargetTypeAt(static_cast<std::size_t>(slot));
    const int target = MissionCountInfo()(&head, slot);
    if (kind == MISSION_COIN) return std::string();
    if (kind == MISSION_SCORE) return kScorePrefix + std::to_string(target);
    return std::to_string(target);
}

void LayOut(const MapDataLight* head, const Icons& icons, const Labels& labels, const Placement& place) {
    // Hiding all slots first keeps a third icon from lingering when a three-mission level is
    // followed by a shorter one.
    for (int i = 0; i < kMaxMissions; ++i) {
        if (platform::SpriteNode* icon = icons[static_cast<std::size_t>(i)]) icon->setVisible(false);
        if (CustomLabel* label = labels[static_cast<std::size_t>(i)]) label->setVisible(false);
    }
    if (!head) return;
    // This count indexes the arrays directly, so it must not exceed kMaxMissions.
    const int count = LevelMissionCount(*head);
    const MissionTextureInfo textures;
    for (int i = 0; i < count; ++i) {
        if (platform::SpriteNode* icon = icons[static_cast<std::size_t>(i)]) {
            icon->setVisible(true);
            // Without a frame the icon keeps the one it already has.
            if (platform::Frame* frame = textures(head, i)) icon->setFrame(frame);
            icon->setPosition(place(count, i));
        }
        if (CustomLabel* label = labels[static_cast<std::size_t>(i)]) {
            label->setVisible(true);
            label->setString(TargetText(*head, i));
        }
    }
}

}  // namespace mission_icons
