#pragma once
// The picture of each reward kind (DataInfo::eRewardItemKind 0 to 10), the one table the reward
// overlay, the shop, the daily calendar and the pack offers draw their goods from.
//
// Every kind has a colour picture; the grey form of a picture is its name with "_gray" before the
// extension. A kind outside 0 to 10 has no picture: the look-ups give null or an empty name.
#include <string>

namespace rewardicons {

// The number of reward kinds, one per count of a reward list.
constexpr int kKinds = 11;

// The colour picture of `kind`; null for a kind outside 0 to 10.
const char* Icon(int kind);
// The grey picture of `kind` ("a_icon_item_10.png" -> "a_icon_item_10_gray.png"); empty for a
// kind outside 0 to 10.
std::string GrayIcon(int kind);

}  // namespace rewardicons
