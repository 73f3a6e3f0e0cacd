#pragma once
// The task button of the home screen (HUD id 7), made by its image factory.
//
// Plain look: a red badge at the upper right counts the tasks on offer in the current room that
// the held stars pay for, hidden at 0. Room-complete look: the badge reads "!", a cleared-room
// picture covers the button, a particle system plays behind it and the button bounces forever
// (tag kBounceTag). The look is entered only through RunTaskBtnBounceAction (at build time and at
// the end of the rooms' room-complete show) and is left by the per-frame refresh as soon as the
// current room is not complete or is the last one. A tap opens the unlock-area popup for a
// complete room and the task popup otherwise (the home buttons' common tap guard first).
//
// Invariants: at most one bounce (action tag kBounceTag) runs on the button; the bounce flag is
// only set while the current room is complete and not the last; the cleared-room picture never
// takes a touch.
#include <string>

#include "hud/UIHomeButton.h"

class CustomLabel;

namespace platform {
class ParticleNode;
class SpriteNode;
namespace ui {
class PushButton;
}
}  // namespace platform

class UITaskButton : public UIHomeButton {
    UIBASEBTN_WIDGET(UITaskButton)

public:
    // The tag of the forever bounce.
    static constexpr int kBounceTag = 77;
    // The badge, its label and the two room-complete pieces.
    static constexpr const char* kBadgeImage = "btn_album_02.png";
    static constexpr float kBadgeScale = 1.25f;
    static constexpr float kBadgeLabelFontSize = 20.f;
    static constexpr const char* kBadgePlaceholder = "0";
    static constexpr const char* kCompleteMark = "!";
    static constexpr const char* kCompleteParticles = "Particles/taskComplete.plist";
    static constexpr const char* kClearedImage = "btn_mission_new.png";

    using UIBaseBtn::init;
    // The base initialisation with the pictures (false ends here), then the badge with its label,
    // the cleared-room picture and the complete particles (each logged and left out when it cannot
    // be made), then RunTaskBtnBounceAction, so a room complete at start-up shows its look at once.
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              ButtonShowStrategy* strategy, platform::ui::TextureSource source);

    // The home buttons' entering (the tap becomes the touch handler), then the per-frame refresh.
    void onEnter() override;
    void onExit() override;
    // The badge count, and the look kept in line with the current room.
    void update(float dt) override;

    // When the current room is not the last, is complete and the bounce flag is not set: shows the
    // particles, starts the forever bounce (unless one runs) and sets the flag; otherwise nothing.
    virtual void RunTaskBtnBounceAction();
    bool isBounce() const { return m_bBounce; }

    // The show strategy stopped every action of the button before asking: for a bouncing button of
    // a complete room that is not the last, the particles again and the bounce restarted. True.
    bool SetInfo() override;

    platform::SpriteNode* getBadge() const { return m_pBadge; }
    CustomLabel* getBadgeLabel() const { return m_pBadgeLabel; }
    platform::ParticleNode* getCompleteParticles() const { return m_pCompleteParticles; }
    platform::ui::PushButton* getClearedPicture() const { return m_pClearedPicture; }

protected:
    // Popup 20 for a complete current room, popup 12 otherwise.
    ePOPUPTYPE tapPopup() const override;

private:
    // Whether the current room is complete and not the last (false without the task topic).
    static bool showsCompleteLook();
    // The forever bounce under kBounceTag, unless an action under that tag runs.
    void startBounce();
    void showParticles();

    platform::SpriteNode* m_pBadge = nullptr;                 // child of the button
    CustomLabel* m_pBadgeLabel = nullptr;                     // child of the badge
    platform::ParticleNode* m_pCompleteParticles = nullptr;   // child of the button, behind it
    platform::ui::PushButton* m_pClearedPicture = nullptr;    // child of the button, disabled
    bool m_bBounce = false;
};
