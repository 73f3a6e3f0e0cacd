#pragma once
// The settings button of the home screen (HUD id 11): five on/off button pairs fold out of it.
//
// A tap on the button fans the pairs out below and to the left of it over the HUD's dark back
// layer; a tap on that layer folds them back in (the HUD calls HideButtonAction). While the
// fold-out is open the button stands at global z 1.0, folded in at 0.0: the back layer's handler
// reads exactly that value. Of each pair one button is visible while folded out: the on-button
// while the pair's option is on, else the off-button (the mail pair has no option and shows its
// on-button). The pairs are children of the button and stand at its centre when folded in.
#include <cstddef>
#include <string>

#include "hud/OptionFan.h"
#include "platform/geometry.h"
#include "platform/ui_button.h"
#include "ui/UIBaseBtn.h"

class UIHomeOptionButton : public UIBaseBtn {
public:
    // The index of an on/off pair of the fold-out.
    enum eBUTTON_TYPE : int {
        BUTTON_TYPE_SOUND_EFFECT = 0,
        BUTTON_TYPE_MUSIC = 1,
        BUTTON_TYPE_NOTIFICATION = 2,
        BUTTON_TYPE_SUPPORT_MAIL = 3,
        BUTTON_TYPE_SOCIAL_LOGIN = 4,
        BUTTON_TYPE_COUNT = 5,
    };

    // The pairs' sprite sheet.
    static constexpr const char* kSettingSheet = "Img/popup/popup_setting.plist";
    static constexpr const char* kSettingTexture = "Img/popup/popup_setting.png";
    // The support mail: the Java method, its signature, the text and its longest length.
    static constexpr const char* kSupportMailMethod = "getAdId";
    static constexpr const char* kSupportMailSig = "(Ljava/lang/String;)V";
    static constexpr const char* kSupportMailFormat = "version : %s";
    static constexpr std::size_t kSupportMailTextMax = 511;
    static constexpr const char* kSupportMailLog = "menuCloseCallback_Email Call";
    // The music the music pair starts.
    static constexpr const char* kTitleMusic = "BGM_Title";
    // Seconds of a fold-out or fold-in move.
    static constexpr float kFoldMoveTime = option_fan::kMoveTime;
    // The fan: the first pair straight below the centre, each next one this many degrees further
    // round towards the left.
    static constexpr float kFirstPairAngle = -90.f;
    static constexpr float kPairAngleStep = -22.5f;
    // The fan's radius for the pairs before the social login, and the social login's.
    static constexpr float kFoldOutRadius = 180.0f;
    static constexpr float kSocialLoginRadius = 210.0f;

    UIHomeOptionButton();
    ~UIHomeOptionButton() override;

    // Without pictures (the pairs too).
    static UIHomeOptionButton* create();
    // The image factory (and the type name).
    UIBASEBTN_WIDGET(UIHomeOptionButton)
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
    // Acts on the end of a touch of the button or of a pair button; false when the tap is refused
    // (see the source) or the support mail's Java method is missing.
    bool touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;

    void onStateNormal() override;
    void onStatePressed() override;
    void onStateDisabled() override;

    // The fold-out: dark layer on, global z 1.0, each pair's shown button to its place in the fan.
    virtual void showButtonAction();
    // The fold-in: dark layer off, global z 0.0, every pair to the centre and then hidden.
    virtual void HideButtonAction();
    // The button's centre plus radius x (cos angle, sin angle), the angle in degrees.
    platform::Vec2 computeTargetPosition(float angleDeg, float radius) const;

    // Raised when the social-login control sends the player out of the app; read and cleared
    // when the app comes back to the foreground.
    virtual bool getFaceBookBtnTouched() const { return m_bFaceBookBtnTouched; }
    virtual void setFaceBookBtnTouched(bool touched) { m_bFaceBookBtnTouched = touched; }

    // The "on" / "off" button of a pair; never null for 0 to 4 after init, null (logged) for
    // any other value.
    platform::ui::PushButton* GetOnButton(eBUTTON_TYPE type) const;
    platform::ui::PushButton* GetOffButton(eBUTTON_TYPE type) const;

private:
    // Makes the five pairs, the on-button before the off-button, with their pictures or without.
    bool initButtons(bool withPictures);
    // The button that is to show while folded out: by the pair's option (the mail's on-button).
    platform::ui::PushButton* shownButton(int pair) const;
    // Whether the pair's option is on; the mail pair counts as on.
    bool isPairOn(int pair) const;
    // Toggles the option of pair 0, 1 or 2, saves it and shows the pair's new state; the new value.
    bool togglePairOption(int pair);
    void showPairState(int pair, bool on);
    bool sendSupportMail();
    // The pair the sender belongs to, -1 for none.
    int pairOf(const platform::Node* sender) const;
    platform::Vec2 centre() const;

    float m_fFoldOutRadius = kFoldOutRadius;
    float m_fSocialLoginRadius = kSocialLoginRadius;
    platform::ui::PushButton* m_pOnButton[BUTTON_TYPE_COUNT] = {};   // children
    platform::ui::PushButton* m_pOffButton[BUTTON_TYPE_COUNT] = {};  // children
    bool m_bFaceBookBtnTouched = false;
};
