// Overlay 8's rising icons: the picture by kind, the place, and the timed rise of each icon.
#include "events/MagicPassRewardFx.h"

#include "common/RewardItemIcons.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/sprite.h"

namespace act = platform::act;

namespace {

// The last kind a stage grants (in-game item 4); hearts (10) and beyond are not pass rewards.
constexpr int kLastPassKind = DataInfo::REWARD_INGAME_ITEM_4;

}  // namespace

MagicPassRewardFx* MagicPassRewardFx::create() { return platform::create<MagicPassRewardFx>(); }

const char* MagicPassRewardFx::IconOf(int kind) {
    // The range test comes before the lookup, so a negative kind or one above 9 never reaches the
    // shared table; kind 10 gets kOtherKindIcon, as does a kind in range whose lookup gives null.
    const char* icon = kind >= 0 && kind <= kLastPassKind ? rewardicons::Icon(kind) : nullptr;
    return icon ? icon : kOtherKindIcon;
}

void MagicPassRewardFx::RunMagicPassRewardFx(platform::Node* node, int, const platform::Vec2& point,
                                             DataInfo::eRewardItemKind kind) {
    if (!node) {
        platform::log("[MagicPassRewardFx] no node to place the icon of kind %d by; nothing shown",
                      static_cast<int>(kind));
        return;
    }
    const char* picture = IconOf(static_cast<int>(kind));
    platform::SpriteNode* icon = platform::SpriteNode::createWithFrameName(picture);
    if (!icon) {
        platform::log("[MagicPassRewardFx] icon %s cannot be made; nothing shown", picture);
        return;
    }
    // Counted only once the sprite exists, so the early returns above leave nothing for endAction
    // to take back.
    ++m_nFlyingCount;

    // The icon becomes a child of this overlay, not of `node`, so the point has to leave the
    // node's space first.
    const platform::Vec2 world = node->toWorld(point);
    icon->setCascadeOpacityEnabled(true);
    icon->setPosition(platform::Vec2(world.x, world.y + kRaise));
    icon->setGlobalZOrder(kIconGlobalZ);
    icon->setVisible(false);
    icon->setScale(0.f);
    addChild(icon);

    // The wait is fixed here from the count at this moment: three icons raised together from zero
    // wait 0.2, 0.4 and 0.6 s, and each ends 0.6 s after its wait (0.1 + 0.2 + 0.3).
    icon->run(act::sequence({
        act::wait(static_cast<float>(m_nFlyingCount) * kStagger),
        act::show(),
        act::ease(act::EaseKind::SineOut, act::scaleTo(kPopTime, kPopScale)),
        act::wait(kHoldTime),
        act::together({act::fadeOut(kRiseTime),
                       act::ease(act::EaseKind::SineIn, act::moveBy(kRiseTime, platform::Vec2(0.f, kRise)))}),
        act::call([this] { endAction(); }),
        act::removeSelf(),
    }));
}

void MagicPassRewardFx::endAction() {
    // Lowering the count shortens the wait of icons raised later; those already queued keep
    // theirs.
    if (m_nFlyingCount > 0) --m_nFlyingCount;
    playShowSound(kArriveSound);
}
