#pragma once
// The tutorial popup: a panel with the demo board, a line of text under it, an OK button and a
// character picture. Each showing builds the demonstration level of the game board's level number
// on the demo board and plays that demonstration's short script over and over (the hand shows the
// move, the board makes it, the board is cleared and built again) until OK closes the popup; the
// close starts the game level's start items. No flow of the game opens it.
//
// Popup POPUP_TUTORIAL of the popup manager, which makes it once and keeps it; the demo board is
// made by its set-up and lives as long. It sets no HUD mode; a tap outside it never closes it (its
// collision rectangle is empty and the rectangle test is off).
//
// Invariants:
// - between showings the popup is hidden at scale 0 and opacity 0 and the board is empty;
// - every script, hand script and restart runs as a timed sequence on the board node, so stopping
//   the board's actions (each showing and the hide) cancels all of them together; the board's
//   ClearMap leaves them, so clear_tutorial's delayed restart survives its own clearing;
// - a demonstration level without a first area ends the showing at once through the popup
//   manager's ordinary close (the popup never shows, and the close still starts the start items);
// - every script, hand script, remake_tutorial and clear_tutorial does nothing without a board.
#include "platform/geometry.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

class CustomLabel;
class PuzzlePlaytuto;

// Every subject of the script table: each name gives a first-move or follow-up script
// Tutorial_Map_<name> and its hand script Tutorial_Hand_Map_<name>.
#define VELMORA_TUTORIAL_SCRIPT_NAMES(X) \
    X(Match_3_Block)                     \
    X(Rocket_1)                          \
    X(Rocket_2)                          \
    X(Bomb_1)                            \
    X(Bomb_2)                            \
    X(PowerfulBomb_1)                    \
    X(Equal_1)                           \
    X(Equal_2)                           \
    X(Hidden_1)                          \
    X(Missile_1)                         \
    X(Missile_2)                         \
    X(IceTile_1)                         \
    X(Drop_1)                            \
    X(ButterFly_1)                       \
    X(InfectionGood_1)                   \
    X(InfectionStone_1)                  \
    X(Jewelry_1)                         \
    X(InfectionBad_1)                    \
    X(Balloon_1)                         \
    X(Tube_1)                            \
    X(PinWheel_1)                        \
    X(Cabinet_1)                         \
    X(Statue_1)                          \
    X(Bush_1)                            \
    X(BirdHouse_1)                       \
    X(MagicHat_1)                        \
    X(Mail_1)                            \
    X(StrongBox_1)                       \
    X(Pig_1)                             \
    X(Vase_1)                            \
    X(Dynamite_1)

class UITutorialPopup : public UIBasePopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_TUTORIAL;
    // A script of the script table (or remake_tutorial / clear_tutorial) as a timed step calls it.
    using Script = void (UITutorialPopup::*)();

    UITutorialPopup();
    // Frees nothing of its own: the panel and everything on it are the node tree's.
    ~UITutorialPopup() override;
    const char* typeName() const override { return "UITutorialPopup"; }

    // The set-up, run once by the popup manager: the base initialisation, initBackGround,
    // setDefaultInfo, initPuzzlePlayTuto, initOkBtn, initCharacterImg; false at the first that fails.
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The per-frame hook: nothing.
    void update(float dt) override;

    // ---- popup operations ----------------------------------------------------------------------
    bool UITouchBegan(platform::Touch& touch) override;  // false
    void UITouchEnded(platform::Touch& touch) override;  // nothing
    // setInfoBeforeShowAction; then the HUD's dark back and the show, or, when it reported false,
    // the close of the top popup at once.
    void RunShowAction() override;
    // Both run the sequence of actionHide on the popup.
    void RunCloseAction() override;
    void RunCloseActionOutSideRect() override;
    // 0.1 s each; building the hide has actionHide's stopping effects.
    float GetTimeShowAction() override;
    float GetTimeCloseAction() override;
    platform::Rect GetCollisionRect() override;  // always empty
    void SetInfo() override;                     // nothing
    // OK: a touch end while the popup is visible and no popup action runs plays "OK_Btn", hides
    // the dark back and closes the top popup.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    // Hidden at scale 0 and opacity 0 at the centre of the visible area; an empty collision
    // rectangle there and the rectangle test off. True.
    bool setDefaultInfo() override;
    // The panel (an empty sprite node, kept as the base's board) and the text line on it. False
    // when either cannot be made.
    bool initBackGround() override;
    // Reads the demonstration level of the game board's level number into the board; false when
    // it gives no first area (or there is no game board or demo board), else remake_tutorial ran.
    bool setInfoBeforeShowAction() override;
    // Hides the dark back, clears the board and starts the game level's start items.
    void onAfterHideAction() override;
    // Tagged kPopupActionTag: show, then together an instant scale to 0.7, a 0.1 s fade-in and a
    // 0.1 s scale to 1.
    platform::Action* actionShow() override;
    // Stops every action of the board, the panel and the popup (every pending script, hand and
    // restart); tagged kPopupActionTag: together a 0.1 s fade-out and scale to 0, then
    // onAfterHideAction, then a hide.
    platform::Action* actionHide() override;

    // ---- the set-up's own steps ----------------------------------------------------------------
    // The demo board at (0, 100) on the panel, scale m_fBoardScale, its actions stopped.
    bool initPuzzlePlayTuto();
    // The OK button at (0, -270) on the panel, titled with language row 13.
    bool initOkBtn();
    // The character picture standing on the bottom edge of the screen at x -450.
    bool initCharacterImg();

    // ---- the demonstration loop ----------------------------------------------------------------
    // Builds the level's first area; for a level of the demonstration table also sets the text
    // line and schedules the first move 2.0 s and its hand 1.6 s later.
    void remake_tutorial();
    // Clears the board and rebuilds it 1.5 s later.
    void clear_tutorial();

#define VELMORA_DECLARE_TUTORIAL_SCRIPT(name) \
    void Tutorial_Map_##name();               \
    void Tutorial_Hand_Map_##name();
    VELMORA_TUTORIAL_SCRIPT_NAMES(VELMORA_DECLARE_TUTORIAL_SCRIPT)
#undef VELMORA_DECLARE_TUTORIAL_SCRIPT

    // ---- read access (tests and the runner) ----------------------------------------------------
    PuzzlePlaytuto* getPuzzlePlayTuto() const { return m_pPuzzlePlayTuto; }
    CustomLabel* getTextLabel() const { return m_pTextLabel; }
    platform::ui::PushButton* getOkButton() const { return m_pOkButton; }
    platform::SpriteNode* getCharacter() const { return m_pCharacter; }
    int getStage() const { return m_nStage; }

private:
    // The first-move script `script` of the script table: its move, then its follow-up sequences.
    void playScript(Script script);
    // The hand script of the first-move script `script`: the hand shows that script's move.
    void playHand(Script script);

    float m_fBoardScale = 0.9f;
    float m_fTextFontSize = 35.f;
    float m_fOkFontSize = 40.f;
    platform::ui::PushButton* m_pOkButton = nullptr;  // child of the panel
    PuzzlePlaytuto* m_pPuzzlePlayTuto = nullptr;      // child of the panel
    int m_nStage = 0;
    CustomLabel* m_pTextLabel = nullptr;              // child of the panel
    platform::SpriteNode* m_pCharacter = nullptr;     // child of the panel
};
