#pragma once
// The in-game options button of the board's HUD (HUD id 17): three on/off pairs fan out of it over
// the HUD's dark back layer: music (option 2), sound effects (option 3) and give up.
//
// A tap on the button, or the back key on the board, opens the fan; a tap on the dark back, a
// give-up tap or a won level's ending closes it. While the fan is open the button and its pairs
// stand at global z 1, closed at 0: the HUD's back-layer handler reads exactly that value. Of each
// pair at most one button shows (the on-button while the pair's option is on, give up always its
// on-button); both buttons of a pair always move together. Closed, every pair button is hidden at
// the button's centre.
#include <string>

#include "platform/geometry.h"
#include "platform/ui_button.h"
#include "ui/UIBaseBtn.h"

class UIInGameOptionButton : public UIBaseBtn {
public:
    // The index of an on/off pair of the fan.
    enum eBUTTON_TYPE : int {
        BUTTON_TYPE_MUSIC = 0,
        BUTTON_TYPE_SOUND_EFFECT = 1,
        BUTTON_TYPE_GIVE_UP = 2,
        BUTTON_TYPE_COUNT = 3,
    };

    // The pairs' sprite sheet.
    static constexpr const char* kSettingSheet = "Img/popup/popup_setting.plist";
    static constexpr const char* kSettingTexture = "Img/popup/popup_setting.png";
    // The music the music pair starts.
    static constexpr const char* kPlayMusic = "BGM_Play";
    // The fan: pair i at kFirstPairAngle + kPairAngleStep × i degrees, kFanRadius from the centre.
    static constexpr float kFirstPairAngle = 180.f;
    static constexpr float kPairAngleStep = 45.f;
    static constexpr float kFanRadius = 110.0f;

    // Without pictures (the pairs too).
    static UIInGameOptionButton* create();
    // The image factory (and the type name).
    UIBASEBTN_WIDGET(UIInGameOptionButton)
    // The picture-less path of create(): the pairs without pictures.
    struct WithoutPictures {};
    bool init(WithoutPictures);
    // With pictures: loads the pairs' sheet, initialises the button, then makes the pairs with
    // their pictures. False when the button's own initialisation fails.
    using UIBaseBtn::init;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              ButtonShowStrategy* strategy, platform::ui::TextureSource source);

    // The strategy's initial state, then the button takes its own touches (and its pairs').
    void onEnter() override;
    // Nothing to refresh.
    void Update() override;
    // Acts on the end of a touch of the button or of a pair button; false when the tap is refused:
    // by the common guard, an unfinished stage-focus tutorial, an open popup, a running popup
    // action or the board's ending. A refused tap changes nothing.
    bool touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;

    // Opens the fan: dark back on, global z 1, each pair's shown button to its place in 0.15 s.
    // Opening an open fan moves the pairs again to the same places.
    void ShowButtonAction();
    // Closes the fan: dark back off, global z 0, every pair back to the centre and then hidden.
    void HideButtonAction();
    // The button's centre plus radius × (cos angle, sin angle), the angle in degrees.
    platform::Vec2 computeTargetPosition(float angleDeg, float radius) const;

    // The "on" / "off" button of a pair; null (logged) for a value outside 0 to 2.
    platform::ui::PushButton* GetOnButton(eBUTTON_TYPE type) const;
    platform::ui::PushButton* GetOffButton(eBUTTON_TYPE type) const;

private:
    // Makes the three pairs, the on-button before the off-button, with their pictures or without.
    bool initButtons(bool withPictures);
    // True when the tap must be refused after the common guard let it through.
    static bool isTouchBlocked();
    // Folds in, then queues the give-up popup and the warnings of the events whose progress the
    // player would lose.
    void giveUp();
    // Flips the pair's option, saves it and shows the pair's new state; the new value.
    bool togglePairOption(int pair);
    void showPairState(int pair, bool on);
    // Whether the pair's option is on; give up counts as on.
    bool isPairOn(int pair) const;
    // The pair the sender belongs to, -1 for none.
    int pairOf(const platform::Node* sender) const;
    platform::Vec2 centre() const;

    float m_fFanRadius = kFanRadius;
    platform::ui::PushButton* m_pOnButton[BUTTON_TYPE_COUNT] = {};   // children
    platform::ui::PushButton* m_pOffButton[BUTTON_TYPE_COUNT] = {};  // children
};
