#pragma once
// The play button of the home screen (HUD id 0): it shows the next level's number on the normal or
// the hard picture (or "Extra" on the extra picture) under a pulsing glow, and a tap opens the
// level start popup.
//
// Looks: a show (SetInfo) puts on the look of the next level unless the freeze flag is set; the
// flag is raised when a level is won, so the button keeps the won level's look until the change
// show (ChangeToLevelAndHardBtn) pops it to the new one and lowers the flag. ChangeToExtraBtn pops
// it to the extra look and leaves the flag as it is. A change show is one action on the button
// that carries the popup-action tag (5585).
#include <string>

#include "hud/UIHomeButton.h"
#include "platform/geometry.h"

namespace platform {
class SpriteNode;
}

class UIStartButton : public UIHomeButton {
    UIBASEBTN_WIDGET(UIStartButton)

    // The level label.
    static constexpr float kLabelFontSize = 50.f;
    static constexpr float kLabelMaxWidth = 100.f;
    static constexpr float kLabelOffsetX = -2.5f;
    static constexpr float kLabelOffsetY = 5.f;
    static constexpr int kOutlineWidth = 3;
    static constexpr float kShadowOffsetX = 2.f;
    static constexpr float kShadowOffsetY = -2.f;
    static constexpr platform::Color4B kNormalOutline{0, 127, 34, 255};
    static constexpr platform::Color4B kHardOutline{226, 76, 2, 255};
    static constexpr platform::Color4B kExtraOutline{0, 227, 199, 255};
    static constexpr platform::Color4B kNormalShadow{64, 160, 30, 255};
    static constexpr platform::Color4B kHardShadow{247, 120, 11, 255};
    static constexpr platform::Color4B kExtraShadow{0, 181, 158, 255};
    // The pictures of the three looks and the text of the extra one.
    static constexpr const char* kNormalImage = "btn_play.png";
    static constexpr const char* kHardImage = "btn_play03.png";
    static constexpr const char* kExtraImage = "btn_play_ex.png";
    static constexpr const char* kExtraText = "Extra";
    // The burst of a change show.
    static constexpr const char* kChangeBurst = "Particles/home_result_play.plist";

    using UIBaseBtn::init;
    // Loads the home sheet when needed, then the base initialisation, the level label and the glow.
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              ButtonShowStrategy* strategy, platform::ui::TextureSource source);
    // The entering of the base, then the glow's pulse (started once; it pauses outside the scene).
    void onEnter() override;

    // The next level's look, unless frozen; always true.
    bool SetInfo() override;
    // The change shows: the level look (and the freeze lowered), or the extra look.
    virtual void ChangeToLevelAndHardBtn();
    virtual void ChangeToExtraBtn();

    virtual bool getPuzzleGameClear() const { return m_bPuzzleGameClear; }
    virtual void setPuzzleGameClear(bool frozen) { m_bPuzzleGameClear = frozen; }

    // The glow over the picture (a child of the button); null when it could not be made.
    platform::SpriteNode* getGlowSprite() const { return m_pGlow; }

protected:
    ePOPUPTYPE tapPopup() const override { return POPUP_START_INFO; }

private:
    // Whether the tasks topic asks for the extra look.
    static bool isExtraLevel();
    // The new looks of the change shows.
    void changeTextureAndLabel();
    void changeTextureAndLabelExtra();
    // The next level's number on the normal or hard picture.
    void showLevelLook();
    void showLook(const std::string& text, const char* image, const platform::Color4B& outline,
                  const platform::Color4B& shadow);
    // The pop, the burst, then the extra look or the level look, as one tagged action.
    void runChangeShow(bool extra);
    // A particle system at the button's centre, scaled and lifted to a global z; it removes
    // itself when done.
    void createParticle(const std::string& plist, float scale, float globalZ);

    platform::SpriteNode* m_pGlow = nullptr;  // child
    bool m_bPuzzleGameClear = false;
};
