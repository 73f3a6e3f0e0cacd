#pragma once
// The one production kind: a dark layer with a hole (a plain nine-slice focus that grows, or a
// shaped focus from a sprite frame), a text balloon of one of five kinds, and a skip button that
// ends the stage tutorial.
//
// Invariants: at most one focus (plain or shaped) stands at a time, and a new one removes both
// kinds' parts first; each balloon kind's parts are made once per production and reused; every
// part is tested for null before use (missing pictures give missing parts).
#include <string>

#include "platform/geometry.h"
#include "tutorial/GameProductionBase.h"

namespace platform {
class ClipNode;
class Node;
class NineSliceNode;
class SpriteNode;
namespace ui {
class PushButton;
}
}  // namespace platform
class CustomLabel;

class GameProductionFocusingBallon : public GameProductionBase {
public:
    // The dark layer's picture and opacity; the clippers' alpha threshold.
    static constexpr const char* kDimImage = "Img/base/1px.png";
    static constexpr int kDimOpacity = 216;
    static constexpr float kAlphaThreshold = 0.05f;
    // The skip button's picture and its place as a share of the visible size.
    static constexpr const char* kSkipImage = "tutorial_skip.png";
    static constexpr float kSkipShare = 0.87f;
    // The kind-3/4 balloon and character pictures, the plain focus's stencil.
    static constexpr const char* kBalloonImage = "tuto_popup.png";
    static constexpr const char* kCharacterImage = "tuto_ch.png";
    static constexpr const char* kFocusStencilImage = "ui_tutorial_01.png";
    // The balloon: its x as a share of the visible width, its rise, the delay and the times.
    static constexpr float kBalloonXShare = 0.4f;
    static constexpr float kBalloonRise = 50.f;
    static constexpr float kShowDelay = 0.3f;
    static constexpr float kShowTime = 0.5f;
    static constexpr float kGetOutTime = 0.3f;
    static constexpr float kLabelFontSize = 40.f;
    // "Bowwow" for step 1, no closer than this to its last play.
    static constexpr const char* kBowwowSound = "Bowwow";
    static constexpr int kBowwowIntervalMs = 100;

    static GameProductionFocusingBallon* create();
    bool init() override;
    const char* typeName() const override { return "GameProductionFocusingBallon"; }

    // Makes the skip button once.
    void initSkipBtn();
    // The shaped focus: the frame `shape` as an inverted stencil at the world `centre`, scaled by
    // size times the screen factor (on the board) or 0.97, rotated by `rotation` degrees.
    void fnShapeFocusSetting(const std::string& shape, const platform::Vec2& centre, const platform::Vec2& size,
                             float rotation, bool onBoard);
    // The plain focus: a nine-slice hole of `size` at `centre` growing from 0 over a full-size
    // touch button (touch enabled by `touch`).
    void fnFocusSetting(const platform::Vec2& centre, const platform::Size& size, int kind, bool touch);
    // The balloon of `kind` (1 to 5) with the language text of `textIndex` at the position's
    // height; step 1 plays "Bowwow".
    void fnBallonSetting(int kind, int textIndex, const platform::Vec2& position, int step);
    // The leaving animation of kinds 3 and 4; its duration in seconds (0 for other kinds).
    float fnBallonGetOutAction(int kind);
    // The skip button's (and the plain focus button's) call-back: an ended tap skips the stage
    // tutorial.
    void CBBtnEvent(platform::Node* sender, int type);

    // The factor of the shaped hole for this visible size against the design size: 0.776 or 0.97
    // on a narrow screen, 0.97 x height share on a short one, else 0.97; off the board always 0.97.
    static float shapeScale(const platform::Size& design, const platform::Size& visible, bool onBoard);

    // ---- read-only views ----------------------------------------------------------------------
    platform::ClipNode* getFocusClipper() const { return m_pFocusClipper; }
    platform::NineSliceNode* getFocusStencil() const { return m_pFocusStencil; }
    platform::SpriteNode* getFocusDim() const { return m_pFocusDim; }
    platform::ui::PushButton* getFocusTouchButton() const { return m_pFocusTouchButton; }
    platform::ClipNode* getShapeClipper() const { return m_pShapeClipper; }
    platform::SpriteNode* getShapeStencil() const { return m_pShapeStencil; }
    platform::SpriteNode* getShapeDim() const { return m_pShapeDim; }
    platform::SpriteNode* getBallon1() const { return m_pBallon1; }
    CustomLabel* getBallonLabel1() const { return m_pBallonLabel1; }
    platform::SpriteNode* getBallon2() const { return m_pBallon2; }
    CustomLabel* getBallonLabel2() const { return m_pBallonLabel2; }
    platform::SpriteNode* getBallonCharacter() const { return m_pBallonCharacter; }
    platform::SpriteNode* getBallon() const { return m_pBallon; }
    CustomLabel* getBallonLabel() const { return m_pBallonLabel; }
    platform::ui::PushButton* getSkipButton() const { return m_pSkipButton; }

protected:
    GameProductionFocusingBallon();
    ~GameProductionFocusingBallon() override;

private:
    // Removes the clipping nodes and the touch button of both focus kinds and forgets their parts.
    void removeFocusParts();
    // A clipping node over the production (inverted, on `stencil`) with its dark layer in `dim`.
    platform::ClipNode* makeClipper(platform::Node* stencil, platform::SpriteNode** dim);
    // Makes the balloon and label of `kind` once (kinds 3 to 5 share theirs, with the character).
    void makeBalloonParts(int kind, const platform::Vec2& place, const std::string& text);

    platform::ClipNode* m_pFocusClipper = nullptr;
    platform::NineSliceNode* m_pFocusStencil = nullptr;
    platform::SpriteNode* m_pFocusDim = nullptr;
    platform::ui::PushButton* m_pFocusTouchButton = nullptr;
    platform::ClipNode* m_pShapeClipper = nullptr;
    platform::SpriteNode* m_pShapeStencil = nullptr;
    platform::SpriteNode* m_pShapeDim = nullptr;
    platform::SpriteNode* m_pBallon1 = nullptr;
    CustomLabel* m_pBallonLabel1 = nullptr;
    platform::SpriteNode* m_pBallon2 = nullptr;
    CustomLabel* m_pBallonLabel2 = nullptr;
    platform::SpriteNode* m_pBallonCharacter = nullptr;
    platform::SpriteNode* m_pBallon = nullptr;
    CustomLabel* m_pBallonLabel = nullptr;
    platform::ui::PushButton* m_pSkipButton = nullptr;
};
