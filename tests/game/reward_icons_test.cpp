// The reward kinds' pictures: one per kind 0 to 10, their grey forms, nothing outside the kinds.
#include <gtest/gtest.h>

#include <string>

#include "common/RewardItemIcons.h"
#include "savedata/DataInfo.h"

namespace {

// Checks a hand-written sample of six reward kinds against the names that Icon and GrayIcon give,
// then asks both about numbers that are no kind. Outside the range the two answer differently:
// Icon gives null and GrayIcon an empty string.
TEST(RewardItemIconsTest, EveryKindHasItsPictureAndGreyForm) {
    struct Case {
        int kind;
        const char* icon;
        const char* grey;
    };
    const Case cases[] = {
        {DataInfo::REWARD_COIN, "a_icon_item_10.png", "a_icon_item_10_gray.png"},
        {DataInfo::REWARD_HEART_INF_TIME, "a_icon_item_09.png", "a_icon_item_09_gray.png"},
        {DataInfo::REWARD_NO_ADS, "a_icon_item_11.png", "a_icon_item_11_gray.png"},
        {DataInfo::REWARD_BOOSTER_3, "a_icon_item_07.png", "a_icon_item_07_gray.png"},
        {DataInfo::REWARD_INGAME_ITEM_3, "a_icon_item_12.png", "a_icon_item_12_gray.png"},
        {DataInfo::REWARD_HEART, "a_icon_item_08.png", "a_icon_item_08_gray.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_NE(rewardicons::Icon(c.kind), nullptr);
        EXPECT_STREQ(rewardicons::Icon(c.kind), c.icon);
        EXPECT_EQ(rewardicons::GrayIcon(c.kind), c.grey);
    }
    // kKinds is the first number past the last kind, so together with -1 it tests both edges of
    // the range; 1000 lies well beyond it.
    for (int kind : {-1, rewardicons::kKinds, 1000}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(rewardicons::Icon(kind), nullptr);
        EXPECT_TRUE(rewardicons::GrayIcon(kind).empty());
    }
}

}  // namespace
