#pragma once
// The grant of one event reward by its kind (DataInfo::eRewardItemKind), the one rule the live
// events hand their stage rewards out by: 0 coins, 1 minutes of infinite hearts (granted as
// count × 60 seconds, held to the int range), 3 to 5 pieces of boosters 1 to 3, 6 to 9 pieces of
// in-game items 1 to 4. Any other kind (2 hearts, 10 no ads, or a kind outside the table) grants
// nothing; the caller still counts such a reward as given.
namespace eventreward {

void Grant(int kind, int count);

}  // namespace eventreward
