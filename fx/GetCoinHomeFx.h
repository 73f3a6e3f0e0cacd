#pragma once
// Overlay 14: the coins of a won level arriving at home. Coin pictures rise from the bottom of the
// screen into a cloud in the middle, bob there while "x" and the amount floats up, then fly one
// by one to the HUD's coin icon.
//
// Invariants:
// - the overlay only shows: the caller has added the coins to the coin topic before the show;
// - one coin per ten of the amount (at least one); the coin lists hold the coins of the latest
//   show only, and their pictures are children of the overlay that each flight removes;
// - every action of the show that runs on the overlay carries the coin reward tag, so the home
//   event queue waits and the HUD coin text keeps its old value until the last coin has landed;
//   the amount label's own action is untagged;
// - random draws, in order: the cloud offsets of every coin (x then y), the bob phase of every
//   coin, then one flight delay per coin when the coins leave.
#include <utility>
#include <vector>

#include "fx/BaseFx.h"
#include "platform/geometry.h"

namespace platform {
class SpriteNode;
}  // namespace platform

class GetCoinHomeFx : public BaseFx {
public:
    static constexpr const char* kCoinFrame = "a_icon_item_10.png";
    static constexpr const char* kSpawnParticle = "Particles/effect_get_item.plist";
    static constexpr const char* kSpawnParticleSmall = "Particles/effect_get_item_small.plist";
    // One coin per kCoinsPerPicture of the amount, never fewer than one.
    static constexpr int kCoinsPerPicture = 10;
    // Seconds: the stagger of the rising coins, the rise, the rest before leaving, the flight.
    static constexpr float kRiseStagger = 0.1f;
    static constexpr float kRiseSeconds = 0.5f;
    static constexpr float kRestSeconds = 0.5f;
    static constexpr float kFlightSeconds = 0.8f;

    static GetCoinHomeFx* create();
    const char* typeName() const override { return "GetCoinHomeFx"; }

    // The base initialisation, then the layout from the engine's visible area.
    bool init() override;

    // Builds and starts the show of `coins` (a negative amount is shown as 0).
    void RunShowCoinHomeRewardFx(int coins) override;
    // The second half of the show: stops the bobs and flies every coin to the coin icon.
    void moveRewardItems();

    // The sparkle of a rising coin, on the picture at the centre of its content.
    void createSpawnRewardItemParticle(platform::Node* picture);
    // The small sparkle where a coin lands, on the node at the centre of its content; it removes
    // itself when finished.
    void createSpawnRewardItemParticle_Small(platform::Node* node);
    // Shows or hides the HUD's dark back layer; nothing without a HUD.
    void showBackBG(bool show);

    int getCoinCount() const { return m_nCoinCount; }
    int getCoinAmount() const { return m_nCoinAmount; }
    const std::vector<std::pair<DataInfo::eRewardItemKind, platform::SpriteNode*>>& getRewardItems() const {
        return m_vecRewardItem;
    }
    platform::Vec2 getCloudCenter() const { return platform::Vec2(m_fLayoutX[2], m_fLayoutY[2]); }
    const platform::Vec2& getItemStart() const { return m_posItemStart; }

private:
    platform::Size m_sizeVisible;
    platform::Vec2 m_posVisibleOrigin;
    float m_fLayoutX[5] = {0.f, 0.f, 0.f, 0.f, 0.f};
    float m_fLayoutY[5] = {0.f, 0.f, 0.f, 0.f, 0.f};
    platform::Vec2 m_posItemStart;
    float m_fItemScale = 0.5f;
    std::vector<int> m_vecRewardCount;
    // Not owned: the pictures are children of the overlay.
    std::vector<std::pair<DataInfo::eRewardItemKind, platform::SpriteNode*>> m_vecRewardItem;
    int m_nCoinCount = 1;
    int m_nCoinAmount = 0;
};
