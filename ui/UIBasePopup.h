#pragma once
// The base of every popup. The popup manager (UIManager) makes each popup once, keeps it as a
// hidden child for the rest of the run and drives it through the operations below: it shows the
// popup when it opens or comes back on top, closes it, waits for its close time before dropping it
// from the render list, and asks its collision rectangle and flags when the player taps outside.
//
// The usual show and hide carry the popup-action tag 5585, which the home event queue and the
// HUD buttons wait for; a popup with its own timeline (the mission introduction) leaves its show
// and hide untagged, so only the popup manager's close sequence holds them.
#include <string>

#include "hud/HudTypes.h"
#include "platform/action.h"
#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "platform/ui_widget.h"

class CustomLabel;
class PuzzlePlay;

class UIBasePopup : public platform::Node {
public:
    // Carried by every running show or hide, and by the popup manager's close sequence.
    static constexpr int kPopupActionTag = 5585;
    // The sprite sheet every popup draws from.
    static constexpr const char* kBaseSheet = "Img/base/base_popup.plist";
    static constexpr const char* kBaseSheetTexture = "Img/base/base_popup.png";

    // Adds the popup sprite sheet to the frame cache.
    UIBasePopup();
    ~UIBasePopup() override;

    // The base initialisation: initialises the node and sets the popup scale from the visible
    // area (popups shrink on screens narrower or lower than the design size).
    bool init() override;
    const char* typeName() const override { return "UIBasePopup"; }

    // The popup scale for a design size and a visible size: the visible width ratio when the
    // width gap is above 30, is the larger gap and the ratio is below 0.9; the visible height
    // ratio when the height gap is the larger one and above 50; otherwise 1.
    static float ComputePopupScale(const platform::Size& design, const platform::Size& visible);

    // ---- operations, in slot order ------------------------------------------------------------
    // The popup's own touch hooks (nothing in the framework calls them).
    virtual bool UITouchBegan(platform::Touch& touch) = 0;
    virtual void UITouchEnded(platform::Touch& touch) = 0;
    // Shows the popup with its contents refreshed.
    virtual void RunShowAction() = 0;
    // Closes the popup on screen and acts on the popup's own close type.
    virtual void RunCloseAction() = 0;
    // The close variant for a tap outside the popup.
    virtual void RunCloseActionOutSideRect() = 0;
    // Seconds of a freshly built show / hide. Building one stops a running show or hide.
    virtual float GetTimeShowAction() = 0;
    virtual float GetTimeCloseAction() = 0;
    // World rectangle of the popup's board; the base's is empty.
    virtual platform::Rect GetCollisionRect();
    // Refreshes the contents; the base does nothing.
    virtual void SetInfo();
    // Touch call-back of the popup's button widgets (began, moved, ended, cancelled).
    virtual void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) = 0;
    // Initial layout and collision rectangle.
    virtual bool setDefaultInfo() = 0;
    // Makes the board sprite.
    virtual bool initBackGround() = 0;
    // Prepares the contents before each show; the show goes on only when it returns true.
    virtual bool setInfoBeforeShowAction() = 0;
    // Work after the hide action.
    virtual void onAfterHideAction() = 0;
    // New show / hide actions (the usual ones tagged kPopupActionTag).
    virtual platform::Action* actionShow() = 0;
    virtual platform::Action* actionHide() = 0;
    // A tap outside the collision rectangle may close the popup.
    virtual bool getCanOutSideCollison() const { return m_bCanOutSideCollison; }
    virtual void setCanOutSideCollison(bool can) { m_bCanOutSideCollison = can; }
    // False: a tap outside never closes this popup.
    virtual bool getenableRectCollision() const { return m_bEnableRectCollision; }

    // Called when a popup builds its show and hide actions; no sound yet.
    void playOpenAndCloseSound() {}
    // The base's per-frame update does nothing.
    void update(float dt) override;

    float getPopupScale() const { return m_fPopupScale; }
    platform::SpriteNode* getBoard() const { return m_pBoard; }
    // True until the popup's first show.
    bool getFirstShow() const { return m_bFirstShow; }
    // True when the last show was refused by setInfoBeforeShowAction: the popup stayed hidden, and
    // the popup manager takes it off its open list at once.
    bool isShowRefused() const { return m_bShowRefused; }

protected:
    // ---- the common shape of the popup classes -----------------------------------------------
    // Makes the board from a sprite frame, scales it by the popup scale, adds it at order 0 and
    // stores it. False when the frame cannot be made.
    bool makeBoard(const char* frameName);
    // Centres the popup in the visible area, sets its scale to 0, hides it and sets the collision
    // rectangle to the board's scaled extent around that centre.
    void placeAtCentre();
    // The level popups' board: makeBoard, its opacity cascading to its children. False when the
    // frame cannot be made.
    bool makeFadingBoard(const char* frameName);
    // The level popups' initial layout: placeAtCentre, then opacity 0 cascading to the children,
    // so that the show's fade-in brings in the whole popup.
    void placeFadedAtCentre();
    // Hides the children, prepares the contents and, when that succeeds, shows the HUD's dark back
    // and runs actionShow(). False (and the refusal marked) when the contents refused the show.
    bool runDefaultShow();
    // Hides the HUD's dark back and runs actionHide().
    void runDefaultClose();
    // The usual show: visible, scale 0.7 at once, then to 1 while fading in over 0.1 s; stops any
    // running show or hide first. Tagged kPopupActionTag.
    platform::Action* makeDefaultShowAction();
    // The usual hide: fades out while scaling to 0 over 0.1 s, then hides the node and calls
    // onAfterHideAction(); stops any running show or hide first. Tagged kPopupActionTag.
    platform::Action* makeDefaultHideAction();
    // The show and hide of the level popups: the usual motion (visible, scale 0.7 at once, then to 1
    // while fading in over 0.1 s; fading out while scaling to 0 over 0.1 s, then hidden), built anew
    // at every call and never tagged, so only the popup manager's close sequence around a hide holds
    // the event queue and the HUD. `stopRunning`: first stop a running action tagged
    // kPopupActionTag. `then` (may be null) runs after the show's motion.
    platform::Action* makeUntaggedShowAction(bool stopRunning, platform::Action* then = nullptr);
    platform::Action* makeUntaggedHideAction(bool stopRunning);
    // Makes every child visible again after runDefaultShow hid them, and ends the first show.
    void revealContents();
    // Text `index` of the player's language and the language's font; empty without the language
    // topic.
    static std::string languageText(int index);
    static std::string fontName();
    // The unlock topic's state of a feature (a DataInfo::eOpenInfo); 0 (closed) without the topic.
    static int featureState(int feature);
    // The HUD mode and the HUD's dark back, through the popup manager; nothing without a HUD.
    static void setHudMode(eHUD_MOD mode);
    static void showBackBG(bool show);
    // The root game layer's board; null without one.
    static PuzzlePlay* currentBoard();
    // True while a popup opens or closes (an action tagged kPopupActionTag runs): popups take no tap then.
    static bool popupActionRunning();
    // A popup sound, replayed at most every 150 ms; nothing without the sound manager.
    static void playPopupSound(const char* name);
    // The title of the level popups: `text` in the language's font at size 50, centred and
    // bottom-aligned, fitted to 440 points, purple (87, 52, 150) with a light outline (255, 246,
    // 190) of width 5. Null (logged) when it cannot be made; the caller places and adds it.
    CustomLabel* makeLevelTitle(const std::string& text);
    // A button with one picture (a sprite frame) for its normal, pressed and disabled states, the
    // pressed zoom on and its touches sent to touchEvent. Null (logged) when it cannot be made.
    platform::ui::PushButton* makeTouchButton(const char* frame);
    // Seconds of a freshly built actionShow() / actionHide(); 0 when none could be built.
    float timeOfNewShow();
    float timeOfNewHide();

    bool m_bCanOutSideCollison = true;
    platform::Rect m_rectCollision;
    platform::SpriteNode* m_pBoard = nullptr;  // child of the popup
    float m_fPopupScale = 0.f;
    bool m_bFirstShow = true;
    bool m_bEnableRectCollision = true;
    bool m_bShowRefused = false;
};
