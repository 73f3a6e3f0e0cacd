#pragma once
// Overlay 10: the start-booster draw a rewarded video grants at the level start.
//
// A draw puts the HUD away under its dark back, makes two slots, draws two start boosters (left,
// then right) from the shared random engine and puts one of each in use for the coming level
// (the stock is not touched), then spins each slot fifteen times through random booster pictures
// and stops it on its drawn booster. When the right slot's stop ends, the slots go, the dark back
// goes, the board's HUD comes and the level after the last cleared one starts.
//
// Invariants:
// - the boosters are granted before the first spin step runs, whatever happens to the show;
// - each spin step builds one spin and re-arms the next step through its last call-back; the
//   spin durations only fall (never below kMinSpinSeconds), so a slot spins for 3.95 s and stops
//   within 1.8 s more;
// - a stopped slot shows exactly its drawn booster, whatever its last random picture was;
// - `actionEnd` runs once per draw (from the right slot's stop); no action carries a tag, so the
//   home event queue never waits for the draw; without a HUD the draw runs the same.
#include "fx/BaseFx.h"
#include "platform/geometry.h"

namespace platform {
class SpriteNode;
}  // namespace platform

class AdsBoosterFx : public BaseFx {
public:
    // The booster kinds the draws come from (0 the rocket, 1 the bomb, 2 the special block).
    static constexpr int kFirstBooster = 0;
    static constexpr int kLastBooster = 2;
    // The first pictures of the left and the right slot.
    static constexpr const char* kSlot1Picture = "block_vec_rocket0000.png";
    static constexpr const char* kSlot2Picture = "block_bomb0000.png";
    // The slots' centres as fractions of the visible size, from the visible origin.
    static constexpr float kSlot1X = 0.4f;
    static constexpr float kSlot2X = 0.6f;
    static constexpr float kSlotY = 0.5f;
    // The first duration of each spin half; each spin lowers it by kSpinSlowdown × the spins done
    // before it, and a duration that falls below 0 becomes kMinSpinSeconds.
    static constexpr float kStartSpinSeconds = 0.3f;
    static constexpr float kSpinSlowdown = 0.015f;
    static constexpr float kMinSpinSeconds = 0.05f;
    // The stop: a shrink, then the grow to the select scale.
    static constexpr float kStopShrinkSeconds = 0.3f;
    static constexpr float kStopGrowSeconds = 1.5f;
    static constexpr const char* kSpinParticle = "Particles/ad_reward.plist";
    static constexpr const char* kSelectParticle = "Particles/Text_effect.plist";
    static constexpr const char* kSpawnParticle = "Particles/effect_get_item.plist";

    // A booster's picture; null for a value other than 0, 1 or 2.
    static const char* boosterPicture(int booster);

    static AdsBoosterFx* create();
    const char* typeName() const override { return "AdsBoosterFx"; }
    // Reads the slots' centres from the visible area, then the base initialisation.
    bool init() override;

    // HUD mode 12, the dark back (with a HUD), then the draw.
    void RunShowAdsBoosterFx() override;

    // Makes the slots, draws and grants the boosters, starts both spin chains.
    void createAdsBooster();
    // One step of the left / right slot's chain: a spin while spins remain, else the stop.
    void actionRandom1();
    void actionRandom2();
    // Shows a random booster picture on the slot.
    void setTexture(platform::Node* slot);
    // Shows that booster's picture on the slot (nothing for a value other than 0, 1, 2).
    void setSelectTexture(platform::Node* slot, int booster);
    // The spin burst at the slot's centre (a child of the slot); `duration` is not used.
    void makeParticle(platform::Node* slot, float duration);
    // The stop burst on the overlay at the slot's position; `duration` is not used.
    void makeSelectedParticle(platform::Node* slot, float duration);
    // Ends the draw: the dark back hidden, the slots removed, HUD mode 2, the next level started.
    void actionEnd();
    // Shows or hides the HUD's dark back when the HUD exists.
    void showBackBG(bool show);
    // The sparkle at a sprite's centre, as its child.
    void createSpawnParticle(platform::Node* sprite);

    platform::SpriteNode* getSlot1() const { return m_pSlot1; }
    platform::SpriteNode* getSlot2() const { return m_pSlot2; }
    int getBooster1() const { return m_nBooster1; }
    int getBooster2() const { return m_nBooster2; }
    const platform::Vec2& getSlot1Position() const { return m_posSlot1; }
    const platform::Vec2& getSlot2Position() const { return m_posSlot2; }

private:
    // One step of a slot's chain; `last` marks the right slot, whose stop ends the draw.
    void actionRandom(platform::SpriteNode* slot, float& shrinkTime, float& growTime, int& spinDone, int booster,
                      bool last);

    platform::Vec2 m_posSlot1;
    platform::Vec2 m_posSlot2;
    int m_nSpinCount = 15;
    float m_fSmallScale = 0.5f;
    float m_fNormalScale = 0.7f;
    float m_fSelectScale = 1.1f;
    // Not owned: the slots are children of the overlay while a draw runs.
    platform::SpriteNode* m_pSlot1 = nullptr;
    platform::SpriteNode* m_pSlot2 = nullptr;
    float m_fShrinkTime1 = kStartSpinSeconds;
    float m_fGrowTime1 = kStartSpinSeconds;
    float m_fShrinkTime2 = kStartSpinSeconds;
    float m_fGrowTime2 = kStartSpinSeconds;
    int m_nSpinDone1 = 0;
    int m_nSpinDone2 = 0;
    int m_nBooster1 = 0;
    int m_nBooster2 = 0;
};
