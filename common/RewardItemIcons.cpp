// The reward kinds' pictures (see RewardItemIcons.h). The table follows the kinds' order: coins,
// infinite hearts, no ads, boosters 1 to 3, in-game items 1 to 4, hearts.
#include "common/RewardItemIcons.h"

namespace rewardicons {
namespace {

const char* const kIcons[kKinds] = {
    "a_icon_item_10.png", "a_icon_item_09.png", "a_icon_item_11.png", "a_icon_item_05.png",
    "a_icon_item_03.png", "a_icon_item_07.png", "a_icon_item_01.png", "a_icon_item_02.png",
    "a_icon_item_12.png", "a_icon_item_04.png", "a_icon_item_08.png",
};
constexpr const char* kGraySuffix = "_gray";

}  // namespace

const char* Icon(int kind) { return kind >= 0 && kind < kKinds ? kIcons[kind] : nullptr; }

std::string GrayIcon(int kind) {
    const char* icon = Icon(kind);
    if (!icon) return std::string();
    std::string name = icon;
    const std::string::size_type dot = name.rfind('.');
    name.insert(dot == std::string::npos ? name.size() : dot, kGraySuffix);
    return name;
}

}  // namespace rewardicons
