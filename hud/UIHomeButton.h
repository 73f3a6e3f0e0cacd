#pragma once
// The common part of the home screen's fixed buttons that open one popup when tapped (the start
// button, the coin and star plates with their icons, the area button).
//
// A tap acts only when the touch ends: the base touch guard runs first (it sounds the tap in every
// case), then the tap is refused while any popup is open or a popup action (tag 5585) runs;
// otherwise the button's popup opens. Refusals answer false and log nothing. The button installs
// this tap as its own touch handler whenever it enters the scene.
//
// A button may share its pressed look with twins (a plate with its icon): turning pressed
// highlights every twin that is not highlighted yet, returning to normal clears every highlighted
// twin. A twin turning pressed shares back, which stops at once because this button is already
// highlighted then. Nothing is shared while there is no HUD.
//
// The title label, when the button has one, stands at the button's centre moved by the button's
// title offset; placeTitle puts it back there after a change of pictures re-centred it.
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/ui_button.h"
#include "savedata/UserSaveData.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

class CustomLabel;
class DataInfo;
class MainHud;

class UIHomeButton : public UIBaseBtn {
public:
    // Refreshes nothing: these buttons keep their look up to date themselves.
    void Update() override;
    // Ended touches only: the guard, then the popup checks, then the button's popup (true).
    bool touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    // The entering of the base, then this button's tap as its touch handler.
    void onEnter() override;

    void onStateNormal() override;
    void onStatePressed() override;

protected:
    // The popup a tap opens.
    virtual ePOPUPTYPE tapPopup() const = 0;
    // The buttons that share this one's pressed look (only asked while there is a HUD).
    virtual std::vector<platform::ui::PushButton*> pressedTwins(MainHud& hud) const;

    // Makes this button's tap the widget's touch handler (the button itself, or a small button of
    // its own, which must not outlive it).
    void takeOwnTouches(platform::ui::WidgetNode* widget);
    // The running HUD, or null.
    static MainHud* hud();
    // A topic of the save holder, or null while there is none (a button never makes it).
    static DataInfo* topic(UserSaveData::eDATA_INFO type);

    // Makes the title label: the current language's font, no box, centred both ways, fitted to
    // `maxWidth` and kept fitting, system font off; placed at the centre moved by `offset`. Null
    // (logged) when the label cannot be made.
    CustomLabel* makeTitleLabel(const std::string& placeholder, float fontSize, float maxWidth,
                                const platform::Vec2& offset);
    // The title label back at the centre moved by the title offset.
    void placeTitle();
    CustomLabel* titleCustomLabel() const { return m_pTitle; }

private:
    CustomLabel* m_pTitle = nullptr;  // the title label (a child of the button)
    platform::Vec2 m_titleOffset;
};
