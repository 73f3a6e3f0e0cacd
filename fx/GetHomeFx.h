#pragma once
// Overlay 3: one earned item (the star, a propeller collectible or a magic pass point) pops up in
// the middle of the home screen and flies along a curve to its HUD button, which bounces; for the
// event items the event's gauge then fills.
//
// Invariants:
// - the overlay only shows: the caller has granted the item before it asks for the show;
// - a call builds its picture at once (at scale 0, so it is not seen) and queues the show as one
//   home event, so the shows of a finished level play in priority order and never while a popup
//   is open; a call that shows nothing queues nothing;
// - the item map holds only the item of the latest call (emptied at the start of every call); the
//   pictures belong to the overlay's children and the flight removes each one;
// - only the star's show carries the star reward tag, which keeps the HUD star text unchanged
//   until the star has landed.
#include <map>

#include "fx/BaseFx.h"
#include "hud/HudTypes.h"
#include "platform/geometry.h"

class UIBaseBtn;

namespace platform {
class SpriteNode;
}  // namespace platform

class GetHomeFx : public BaseFx {
public:
    static constexpr const char* kSheet = "Img/popup/popup_result.plist";
    static constexpr const char* kSheetTexture = "Img/popup/popup_result.png";
    static constexpr const char* kSpawnParticle = "Particles/effect_get_item.plist";
    // Home event priorities of the shows.
    static constexpr int kPriorityStar = 9;
    static constexpr int kPriorityPropeller = 7;
    static constexpr int kPriorityMagicPass = 2;
    // Seconds of the pop-in, the pause and the flight; the bounce has four steps of kBounceStep.
    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kPauseSeconds = 0.5f;
    static constexpr float kFlightSeconds = 0.8f;
    static constexpr float kBounceStep = 0.1f;

    static GetHomeFx* create();
    const char* typeName() const override { return "GetHomeFx"; }

    // Loads the result sheet unless it is loaded, then the base initialisation.
    bool init() override;

    // Builds the show of one item and queues it as a home event; a kind outside 0 to 3, or a
    // propeller kind without a running period or with nothing added, shows and queues nothing.
    void RunShowGetHomeFx(eGetHomeFxInfo kind) override;

    // The sparkle that travels with a picture (a child of it, at the centre of its content).
    void createSpawnParticle(platform::Node* picture);

    // The item of the latest call under its map key (0 star, 2 propeller, 3 magic pass), or null.
    platform::SpriteNode* getHomeItem(eGetHomeFxInfo key) const;
    const platform::Vec2& getCenter() const { return m_posCenter; }

protected:
    // The propeller event's topic, read for the period of kinds 1 and 2.
    virtual DataInfo* propellerTopic() const;
    // The HUD button of that id (target, bouncing button or gauge), or null.
    virtual UIBaseBtn* findButton(eUI_TYPE id) const;

private:
    platform::Size m_sizeVisible;
    platform::Vec2 m_posVisibleOrigin;
    platform::Vec2 m_posCenter;
    float m_fPopScale = 1.1f;
    // Not owned: the pictures are children of the overlay.
    std::map<eGetHomeFxInfo, platform::SpriteNode*> m_mapGetHomeItem;
};
