#pragma once
// The plates and icons of the home screen's side features (HUD ids 18 to 21, 23, 24, 27, 28, 31,
// 32, 34, 35, 37, 38, 40, 41): each plate with the icon that stands on it, made by their image
// factories.
//
// A plate and its icon behave alike: a touch that ends runs the common touch guard, is refused
// while any popup is open or a popup action (tag 5585) runs, and otherwise opens the feature's
// popup; a touch that begins, moves or is cancelled does nothing. Each installs its own tap as
// its touch handler whenever it enters the scene, replacing the HUD's handler that the HUD's
// construction attached to the plates. A plate and its icon share their pressed look both ways;
// they know each other only by HUD id and look each other up in the HUD registry, so nothing is
// shared while there is no HUD or the partner is not registered. The roulette pair runs the guard
// and opens nothing.
//
// Two icons change their picture at every show (their SetInfo, which the show strategies call):
// the propeller icon by the block kind the current propeller period asks for, the basket icon by
// the win-streak basket stack. None of these widgets holds state of its own.
#include "hud/HudTypes.h"
#include "hud/UIHomeButton.h"
#include "ui/UIManager.h"

class MainHud;

// The common part of every side plate and icon: the pressed look shared with the partner.
class UISideButton : public UIHomeButton {
protected:
    // The HUD id of the widget that shares this one's pressed look (the plate's icon, the icon's
    // plate).
    virtual eUI_TYPE partnerId() const = 0;
    std::vector<platform::ui::PushButton*> pressedTwins(MainHud& hud) const override;
};

// A side plate or icon whose tap opens `Popup` and whose partner is `Partner`.
template <ePOPUPTYPE Popup, eUI_TYPE Partner>
class UISideButtonOf : public UISideButton {
protected:
    ePOPUPTYPE tapPopup() const override { return Popup; }
    eUI_TYPE partnerId() const override { return Partner; }
};

// A side plate or icon whose tap only runs the common touch guard: an ended touch answers the
// guard's verdict, every other phase true; no popup opens.
template <eUI_TYPE Partner>
class UISideButtonWithoutPopup : public UISideButton {
public:
    bool touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override {
        if (type != platform::ui::kTouchEnded) return true;
        return UIBaseBtn::touchEvent(sender, type);
    }

protected:
    // Never asked: touchEvent above does not open a popup.
    ePOPUPTYPE tapPopup() const override { return POPUP_PLAY_MISSION_INFO; }
    eUI_TYPE partnerId() const override { return Partner; }
};

// The special pack (HUD ids 18, 19): popup 16.
class UISpecialPackButton : public UISideButtonOf<POPUP_SPECIAL_PACK, UI_TYPE_SPECIAL_PACK_ICON_BTN> {
    UIBASEBTN_WIDGET(UISpecialPackButton)
};

class UISpecialPackIconButton : public UISideButtonOf<POPUP_SPECIAL_PACK, UI_TYPE_SPECIAL_PACK_BTN> {
    UIBASEBTN_WIDGET(UISpecialPackIconButton)
};

// The beginner's pack (HUD ids 20, 21): popup 15.
class UIBeginnerPackButton : public UISideButtonOf<POPUP_BEGINNERS_PACK, UI_TYPE_BEGINNER_PACK_ICON_BTN> {
    UIBASEBTN_WIDGET(UIBeginnerPackButton)
};

class UIBeginnerPackIconButton : public UISideButtonOf<POPUP_BEGINNERS_PACK, UI_TYPE_BEGINNER_PACK_BTN> {
    UIBASEBTN_WIDGET(UIBeginnerPackIconButton)
};

// The propeller event (HUD ids 23, 24): popup 28.
class UIPropellerButton : public UISideButtonOf<POPUP_PROPELLER, UI_TYPE_PROPELLER_ICON_BTN> {
    UIBASEBTN_WIDGET(UIPropellerButton)
};

// The icon shows the rocket for a period that asks for special blocks (kinds 7 to 10) and the
// plain block for kind 1; any other kind, or no current period, keeps the picture it has.
class UIPropellerIconButton : public UISideButtonOf<POPUP_PROPELLER, UI_TYPE_PROPELLER_BTN> {
    UIBASEBTN_WIDGET(UIPropellerIconButton)

    static constexpr const char* kSpecialBlockFrame = "icon_block_rocket0000.png";
    static constexpr const char* kPlainBlockFrame = "icon_block0001.png";
    static constexpr int kPlainBlockKind = 1;
    static constexpr int kFirstSpecialKind = 7;
    static constexpr int kLastSpecialKind = 10;

    // The picture for a period's block kind; null for a kind that keeps the current picture.
    static const char* FrameForBlockKind(int kind);

    // The picture change, then true.
    bool SetInfo() override;
    // Loads the picture of the current period's block kind as all three pictures (sprite frames);
    // nothing without a current period or for a kind without a picture.
    void changePropellerImg();
};

// The magic pass (HUD ids 27, 28): popup 30.
class UIMagicPassButton : public UISideButtonOf<POPUP_MAGIC_PASS, UI_TYPE_MAGIC_PASS_ICON_BTN> {
    UIBASEBTN_WIDGET(UIMagicPassButton)
};

class UIMagicPassIconButton : public UISideButtonOf<POPUP_MAGIC_PASS, UI_TYPE_MAGIC_PASS_BTN> {
    UIBASEBTN_WIDGET(UIMagicPassIconButton)
};

// The special (win-streak) basket (HUD ids 31, 32): popup 21.
class UISpecialBasketButton : public UISideButtonOf<POPUP_BASKET, UI_TYPE_SPECIAL_BASKET_ICON_BTN> {
    UIBASEBTN_WIDGET(UISpecialBasketButton)
};

// The icon shows the basket of the current stack: an empty basket for 0, one to three filled.
class UISpecialBasketIconButton : public UISideButtonOf<POPUP_BASKET, UI_TYPE_SPECIAL_BASKET_BTN> {
    UIBASEBTN_WIDGET(UISpecialBasketIconButton)

    // The picture for a stack; null for a value outside 0..3 (the picture is kept).
    static const char* FrameForStack(int stack);

    // The picture of the basket topic's stack as all three pictures; then true.
    bool SetInfo() override;
};

// The daily rewarded videos (HUD ids 34, 35): popup 27.
class UIDailyAdsButton : public UISideButtonOf<POPUP_ADS_EVENT, UI_TYPE_DAILY_ADS_ICON_BTN> {
    UIBASEBTN_WIDGET(UIDailyAdsButton)
};

class UIDailyAdsIconButton : public UISideButtonOf<POPUP_ADS_EVENT, UI_TYPE_DAILY_ADS_BTN> {
    UIBASEBTN_WIDGET(UIDailyAdsIconButton)
};

// The piggy bank (HUD ids 37, 38): popup 29.
class UIPiggyBankButton : public UISideButtonOf<POPUP_PIGGY_BANK, UI_TYPE_PIGGY_BANK_ICON_BTN> {
    UIBASEBTN_WIDGET(UIPiggyBankButton)
};

class UIPiggyBankIconButton : public UISideButtonOf<POPUP_PIGGY_BANK, UI_TYPE_PIGGY_BANK_BTN> {
    UIBASEBTN_WIDGET(UIPiggyBankIconButton)
};

// The roulette (HUD ids 40, 41): a tap opens nothing. The HUD never makes this pair.
class UIRouletteButton : public UISideButtonWithoutPopup<UI_TYPE_ROULETTE_ICON_BTN> {
    UIBASEBTN_WIDGET(UIRouletteButton)
};

class UIRouletteIconButton : public UISideButtonWithoutPopup<UI_TYPE_ROULETTE_BTN> {
    UIBASEBTN_WIDGET(UIRouletteIconButton)
};
