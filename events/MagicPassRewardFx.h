#pragma once
// Overlay 8: one icon rising for each reward claimed from a magic pass stage. Each call makes the
// icon of its kind just above the claimed point (in the given node's space), hidden at scale 0;
// it waits its turn (0.2 s per icon in flight, itself included), pops up, fades out while rising,
// plays "Item_Get" and removes itself. Rewards claimed together so rise 0.2 s apart.
//
// Invariants: the count of icons in flight goes up by one for each icon added and down by one
// when that icon's rise ends, so it is never negative and is 0 once every icon is gone; a call
// that makes no icon (no node, no picture) changes nothing. The count of a call is not shown. No
// action carries a tag, so the home event queue does not wait for the icons.
#include "fx/BaseFx.h"

class MagicPassRewardFx : public BaseFx {
public:
    // The picture of a kind no stage grants (anything outside the pass's kinds 0 to 9).
    static constexpr const char* kOtherKindIcon = "a_icon_item_11.png";
    static constexpr const char* kArriveSound = "Item_Get";
    // The icon starts this far above the claimed point and draws above the whole scene.
    static constexpr float kRaise = 20.f;
    static constexpr float kIconGlobalZ = 100.f;
    // Its steps: the wait per icon in flight, the pop-up to kPopScale, the hold, the fading rise.
    static constexpr float kStagger = 0.2f;
    static constexpr float kPopTime = 0.1f;
    static constexpr float kPopScale = 0.6f;
    static constexpr float kHoldTime = 0.2f;
    static constexpr float kRiseTime = 0.3f;
    static constexpr float kRise = 50.f;

    static MagicPassRewardFx* create();
    const char* typeName() const override { return "MagicPassRewardFx"; }

    // Raises the icon of `kind` from `point`, a point in `node`'s space; `count` is not used.
    void RunMagicPassRewardFx(platform::Node* node, int count, const platform::Vec2& point,
                              DataInfo::eRewardItemKind kind) override;

    // The picture of a reward kind: the shared reward icon of kinds 0 to 9, kOtherKindIcon else.
    static const char* IconOf(int kind);
    int getFlyingCount() const { return m_nFlyingCount; }

private:
    // The end of an icon's rise: one fewer in flight, and the sound.
    void endAction();

    int m_nFlyingCount = 0;
};
