#pragma once
// Overlay 5: the piggy bank paying out its coins. The piggy drops in, squashes, breaks into
// fragments and goes; a plate with "x" and the amount grows, bobs and waits under the blinking
// "Tap to continue"; the tap queues the plate's flight to the HUD coin icon as a home event.
//
// Invariants:
// - the "Tap to continue" label is made at initialisation before anything else, so it is the
//   overlay's first child; its blink runs untagged for the whole run;
// - from a show until its tap the overlay itself runs a wait under kBusyTag, so the home event
//   queue (which tests the overlay and its first-child chain) starts nothing meanwhile; the tap
//   stops every action of the overlay and of the plate, so afterwards nothing of the show keeps
//   the queue waiting and the queued flight runs at once;
// - a tap acts only while the touch flag is set (from D + 0.2 s after a show until the first tap),
//   and clears it first, so one show queues one flight;
// - the touch listener exists only while the overlay is in the scene;
// - the coins were granted before the show: nothing here writes the save store.
#include "fx/ContinueLabelFx.h"
#include "platform/geometry.h"
#include "platform/object.h"
#include "savedata/DataInfo.h"

namespace platform {
class SpriteNode;
}  // namespace platform

class PayPiggyBankFx : public ContinueLabelFx {
public:
    // The piggy: its picture, where it drops from and lands, and its whole run (D): the drop
    // (0.25 s), the squash and its return (0.2 s + 0.1 s), a 0.5 s rest, two more squashes
    // (0.25 s + 0.25 s, 0.1 s + 0.1 s), the break sound, a 0.1 s shrink and its removal.
    static constexpr const char* kPiggyFrame = "sub_e_imege02.png";
    static constexpr float kPiggyX = 780.f;
    static constexpr float kPiggyStartY = 940.f;
    static constexpr float kPiggyY = 360.f;
    static constexpr float kPiggySeconds = 1.85f;
    static constexpr const char* kBreakSound = "Plate_Remove";
    // The plate: its picture, its place (visible centre x, origin y + this fraction of the height),
    // the scale factor its label and growth are measured by, and its grown scale.
    static constexpr const char* kPlateFrame = "sub_e_imege03.png";
    static constexpr float kPlateYFraction = 0.5f;
    static constexpr float kPlateScaleFactor = 0.5f;
    static constexpr float kPlateGrownScale = 1.5f * kPlateScaleFactor;
    // After D: the plate grows at +0.1 s (for 0.1 s), the tap is taken from +0.2 s.
    static constexpr float kGrowAfter = 0.1f;
    static constexpr float kGrowSeconds = 0.1f;
    static constexpr float kTapAfter = 0.2f;
    // The flight to the HUD: its length, the scale it ends at and its landing sound.
    static constexpr float kFlightSeconds = 0.8f;
    static constexpr float kFlightScale = 0.5f;
    static constexpr const char* kLandSound = "Star_Get";

    PayPiggyBankFx();
    static PayPiggyBankFx* create();
    const char* typeName() const override { return "PayPiggyBankFx"; }

    // Shows the pay-out of `amount` coins (already granted).
    void RunShowPayPiggyBankFx(int amount) override;
    // The plate's flight: for kind 0 (coins) to the HUD coin icon, which then glows and bursts;
    // for any other kind to (0, 0) without a button. A null sprite flies nothing.
    void moveRewardItems(DataInfo::eRewardItemKind kind, platform::SpriteNode* sprite, float delay);
    // Turns the HUD's dark back layer on or off.
    void showBackBG(bool shown);

    // The listener's hooks: began claims every touch; ended takes the tap while the touch flag is
    // set; moved and cancelled do nothing.
    bool onTouchBegan(platform::Touch& touch) override;
    void onTouchEnded(platform::Touch& touch) override;
    void onTouchMoved(platform::Touch& touch) override;
    void onTouchCancelled(platform::Touch& touch) override;
    // The touch listener comes with the entry into the scene (the base's) and goes with the exit.
    void onExit() override;

    bool isTouchEnabled() const { return m_bTouch; }
    // The current show's pictures (null before the first show or when a picture cannot be made);
    // they stay reachable after their own actions have removed them.
    platform::SpriteNode* getPlate() const { return m_pPlate.get(); }
    platform::SpriteNode* getPiggy() const { return m_pPiggy.get(); }

protected:
    // The label, with its blink.
    void initOkLB() override;
    // The tap: back layer off, label hidden, touch flag cleared, every action stopped, HUD mode
    // 11, and one home event that flies the plate.
    void continueTap() override;

private:
    // Adds the piggy and runs its drop, squashes, break sound and removal.
    void spawnPiggy();
    // Adds the plate at scale 0 with its "x" + amount label; null when the picture is missing.
    platform::SpriteNode* makePlate(int amount);

    platform::Vec2 m_posPlate;
    bool m_bTouch = false;
    platform::Ref<platform::SpriteNode> m_pPlate;
    platform::Ref<platform::SpriteNode> m_pPiggy;
};
