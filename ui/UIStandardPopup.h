#pragma once
// The common shape of the popup classes: a board made from one sprite frame at the centre of the
// visible area, the usual show and hide tagged with the popup-action tag, touches swallowed, and
// the common way every shop, task and event popup opens and closes:
//   - the show hides every node of the popup (recursively), refreshes the contents (a refusal
//     stops there: the popup stays invisible at scale 0 and the HUD is left as it was), resets the
//     closing marker, turns the HUD's dark back on, sets the popup's show mode (HUD mode 12 unless
//     the popup names another) and runs the show action;
//   - the close sets HUD mode 8 and turns the dark back off only when the marker says the popup
//     closes plainly, then runs the hide action; the outside-tap variant always does both; the
//     common marker is the chained-close flag, which closeAndOpen sets on the way to the next popup;
//   - a button acts only on touch-ended, while the popup is visible and no popup action runs, and
//     plays "OK_Btn" (150 ms) before its work.
//
// A refused show is marked (isShowRefused) so that the popup manager takes the popup off its
// open list at once.
//
// A popup passes its board frame and whether a tap outside its board may close it; a popup whose
// rectangle collision is off reports the base's empty collision rectangle. A popup with its own
// per-show work overrides the operation and calls this class's body.
#include <initializer_list>
#include <set>
#include <string>

#include "hud/HudTypes.h"
#include "platform/geometry.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

class CustomLabel;
namespace platform {
class SpriteNode;
}  // namespace platform

class UIStandardPopup : public UIBasePopup {
public:
    // The close button's picture (normal, pressed and disabled).
    static constexpr const char* kCloseButtonFrame = "a_bt_x.png";
    // The title of a board popup sits here on the board.
    static constexpr float kBoardTitleX = 383.f;
    static constexpr float kBoardTitleY = 500.f;
    // The title of a full-screen popup: this far below the top of the visible screen, centred.
    static constexpr float kScreenTitleTopGap = 40.f;
    // The caption of a popup button.
    static constexpr float kCaptionFontSize = 45.f;
    static constexpr float kCaptionMaxWidth = 200.f;

    // The base initialisation, then the board, then the initial layout.
    bool init() override;

    bool UITouchBegan(platform::Touch& touch) override;
    void UITouchEnded(platform::Touch& touch) override;
    void RunShowAction() override;
    void RunCloseAction() override;
    void RunCloseActionOutSideRect() override;
    float GetTimeShowAction() override;
    float GetTimeCloseAction() override;
    platform::Rect GetCollisionRect() override;
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    bool setDefaultInfo() override;
    bool initBackGround() override;
    // Clears the first-show flag, puts the title (when there is one) at its place and makes every
    // node of the popup visible; true.
    bool setInfoBeforeShowAction() override;
    void onAfterHideAction() override;
    platform::Action* actionShow() override;
    platform::Action* actionHide() override;

protected:
    // boardFrame: the sprite frame of the board (kept, not copied). rectCollision: false when a
    // tap outside never closes the popup.
    UIStandardPopup(const char* boardFrame, bool rectCollision);

    // ---- what a popup may depart in ------------------------------------------------------------
    // The HUD mode the show sets (HUD_MODE_HIDE_ALL).
    virtual eHUD_MOD showHudMode() const;
    // Sets the closing marker to 0 at each show: here the chained-close flag is cleared (a popup
    // with a close type of its own overrides both).
    virtual void resetCloseMarker();
    // Whether the close is a plain one (marker 0), which brings back the home HUD and turns the
    // dark back off: here, while the chained-close flag is clear (a popup that never sets it always
    // closes plainly).
    virtual bool closesPlainly() const;

    // ---- the common pieces ---------------------------------------------------------------------
    // The board of a full-screen popup: a picture of `frame` stretched over the visible screen,
    // not scaled and invisible (opacity 0), which only carries the elements; added at z 0 and kept
    // as the popup's board. False (logged) when the picture cannot be made.
    bool makeScreenBoard(const char* frame);
    // Adds each sheet ("X.plist" with the texture "X.png") to the frame cache; `always`: also when
    // it is loaded already.
    static void loadSheets(std::initializer_list<const char*> sheets, bool always);
    // The title of a board popup: language text `index` in the title style, placed at
    // (kBoardTitleX, kBoardTitleY) on the board and kept as the popup's title. Null (logged) when it
    // cannot be made.
    CustomLabel* makeBoardTitle(int index);
    // The title of a popup on the wide "a_board_special.png" board: white with a plum outline
    // (157, 28, 109) of width 5, at (427.5, 535) on the board. Null (logged) when it cannot be made.
    CustomLabel* makeSpecialBoardTitle(int index);
    // The same text for a full-screen popup: white with a dark outline (64, 14, 54) of width 5,
    // at (visible width / 2, visible height - kScreenTitleTopGap) on the board, which covers the
    // visible screen (on the popup when there is no board).
    CustomLabel* makeScreenTitle(int index);
    // The three curtains of a full-screen shop-sheet popup, on the board (which covers the visible
    // screen W x H): "shop_deco_01.png" at (163.5, H - 285), "shop_deco_02.png" at (W / 2, H - 59.5)
    // and "shop_deco_01.png" mirrored at (W - 163.5, H - 285), added in that order. False (logged)
    // when a picture is missing or there is no board.
    bool makeScreenCurtains();
    // A picture of `frame` at `at` on `parent`; null (logged) when the frame is missing.
    platform::SpriteNode* placePicture(platform::Node* parent, const char* frame, const platform::Vec2& at);
    // Sets the collision rectangle to the board's own box around the popup's position (not scaled by
    // the popup's scale); nothing without a board. For popups that report their board's box.
    void setBoardCollisionRect();
    // The close button ("a_bt_x.png", pressed zoom, touches to touchEvent), added to the board at
    // `position`; null (logged) when it cannot be made.
    platform::ui::PushButton* makeCloseButton(const platform::Vec2& position);
    // A button caption: `text` at `fontSize` (45), fitted to `maxWidth` (200), black shadow at
    // (2, -2), set as the button's title label. False (logged) when it cannot be made.
    bool setButtonCaption(platform::ui::PushButton* button, const std::string& text,
                          float fontSize = kCaptionFontSize, float maxWidth = kCaptionMaxWidth);
    // A body text of a popup: language text `index`, white, at `fontSize`, fitted once to
    // `maxWidth`, centred at `at` on the board. Null (logged) when it cannot be made.
    CustomLabel* makeBoardBody(int index, float fontSize, float maxWidth, const platform::Vec2& at);
    // The button rule: true only for touch-ended on a visible popup while no popup action runs;
    // then "OK_Btn" has been played.
    bool acceptButtonTouch(platform::ui::TouchEventType type);
    // Shows or hides every node below the popup, at every depth (not the popup itself, nor the
    // inner pictures of a button widget).
    void setContentsVisible(bool visible);
    // Shows or hides, with all their children, the nodes of the popup (itself included) whose tag
    // is one of `tags`, through the root game layer's tag walk (a plain walk without it).
    void setTaggedContentsVisible(bool visible, const std::set<int>& tags);
    // Puts HUD button `id` and its whole subtree at global z `globalZ`, so that it draws above the
    // dark back (1) or among the HUD again (0); nothing without the button.
    static void raiseHudButton(eUI_TYPE id, int globalZ);
    // The chained close: sets the chained-close flag, closes this popup (ClosePopup(false)) and
    // opens popup `next`, which takes the HUD and the dark back over.
    void closeAndOpen(ePOPUPTYPE next);

    CustomLabel* m_pTitle = nullptr;              // child of the board or the popup; may be null
    bool m_bChainedClose = false;                 // set by closeAndOpen; cleared at each show
    platform::Vec2 m_posTitle;                    // where setInfoBeforeShowAction puts the title

private:
    const char* m_pBoardFrame;
    bool m_bRectCollision;
};
