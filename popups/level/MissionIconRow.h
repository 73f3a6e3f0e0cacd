#pragma once
// The mission icons that the level popups lay out from a level header: up to three icons, each
// with its target count in a label inside it.
//
// The header lists the real missions first; a mission is a slot whose kind is above 0. The label
// of the coin mission is empty, the score mission reads "0 / target", any other the target.
// Nothing here keeps the header: the level is read again while the board holds it.
#include <array>
#include <functional>
#include <string>

#include "platform/geometry.h"
#include "platform/sprite.h"

class CustomLabel;
struct MapDataLight;

namespace mission_icons {

constexpr int kMaxMissions = 3;

using Icons = std::array<platform::SpriteNode*, kMaxMissions>;
using Labels = std::array<CustomLabel*, kMaxMissions>;
// Where icon `index` of `count` missions goes.
using Placement = std::function<platform::Vec2(int count, int index)>;

// The label text of a slot.
std::string TargetText(const MapDataLight& head, int slot);
// Hides every icon and label, then shows one per mission with its frame, place and label text.
// Without a header all stay hidden. Missing icons or labels are skipped.
void LayOut(const MapDataLight* head, const Icons& icons, const Labels& labels, const Placement& place);

}  // namespace mission_icons
