#pragma once
// The settings button of the home screen (HUD id 11): five on/off button pairs fold out of it.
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

    UIHomeOptionButton();
    ~UIHomeOptionButton() override;

    // Without pictures.
    static UIHomeOptionButton* create();
    // The image factory (and the type name).
    UIBASEBTN_WIDGET(UIHomeOptionButton)
    // Makes the five pairs (hidden children of the option button, at its centre).
    bool init() override;
    // With pictures: the five pairs, centred on the loaded pictures.
    using UIBaseBtn::init;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              ButtonShowStrategy* strategy, platform::ui::TextureSource source);

    // The fold-in of the options; for now it only puts the button back to global z 0.
    virtual void HideButtonAction();

    // Raised when the social-login control sends the player out of the app; read and cleared
    // when the app comes back to the foreground.
    virtual bool getFaceBookBtnTouched() const { return m_bFaceBookBtnTouched; }
    virtual void setFaceBookBtnTouched(bool touched) { m_bFaceBookBtnTouched = touched; }

    // The "on" / "off" button of a pair; never null for 0 to 4 after init, null (logged) for
    // any other value.
    platform::ui::PushButton* GetOnButton(eBUTTON_TYPE type) const;
    platform::ui::PushButton* GetOffButton(eBUTTON_TYPE type) const;

private:
    void centrePairs();

    platform::ui::PushButton* m_pOnButton[BUTTON_TYPE_COUNT] = {};   // children
    platform::ui::PushButton* m_pOffButton[BUTTON_TYPE_COUNT] = {};  // children
    bool m_bFaceBookBtnTouched = false;
};
