// The bonus level notice (see UIBonusLevelPopup.h): its build on the standard board, its two
// buttons and its close back to play.
//
// Invariants kept here: a builder that cannot make its node fails the whole build (the popup
// manager then has no popup of that number); the nodes are made once and never replaced, so the
// accessors stay valid for the run.
#include "events/UIBonusLevelPopup.h"

#include "common/CustomLabel.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"

namespace {

// The layout, on the board.
constexpr const char* kTitlePictureFrame = "bonus_imege_02.png";
const platform::Vec2 kTitlePicturePosition(383.f, 500.f);
constexpr const char* kStartFrame = "a_bt_01.png";
const platform::Vec2 kStartPosition(383.f, 85.f);
const platform::Vec2 kClosePosition(726.f, 510.f);
constexpr const char* kCoinPictureFrame = "bonus_imege_01.png";
const platform::Vec2 kCoinPicturePosition(383.f, 330.f);

// The body: white, centred, fitted to 440.
const platform::Vec2 kBodyPosition(383.f, 190.f);
constexpr float kBodyFontSize = 40.f;
constexpr float kBodyMaxWidth = 440.f;

}  // namespace

UIBonusLevelPopup::UIBonusLevelPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}

// ---- the build ----------------------------------------------------------------------------------

bool UIBonusLevelPopup::init() {
    loadSheets({kHeartSheet}, /*always=*/false);
    if (!UIStandardPopup::init() || !initTitlePicture() || !initStartButton() || !initBody() || !initCloseButton() ||
        !initCoinPicture()) {
        platform::log("%s: the popup could not be built", typeName());
        return false;
    }
    return true;
}

bool UIBonusLevelPopup::initTitlePicture() {
    m_pTitlePicture = placePicture(m_pBoard, kTitlePictureFrame, kTitlePicturePosition);
    return m_pTitlePicture != nullptr;
}

bool UIBonusLevelPopup::initStartButton() {
    m_pStartButton = makeTouchButton(kStartFrame);
    if (!m_pStartButton) return false;
    m_pStartButton->setPosition(kStartPosition);
    m_pBoard->addChild(m_pStartButton);
    return setButtonCaption(m_pStartButton, languageText(kTextStart));
}

bool UIBonusLevelPopup::initBody() {
    m_pBodyLabel = makeBoardBody(kTextBody, kBodyFontSize, kBodyMaxWidth, kBodyPosition);
    return m_pBodyLabel != nullptr;
}

bool UIBonusLevelPopup::initCloseButton() {
    m_pCloseButton = makeCloseButton(kClosePosition);
    return m_pCloseButton != nullptr;
}

bool UIBonusLevelPopup::initCoinPicture() {
    m_pCoinPicture = placePicture(m_pBoard, kCoinPictureFrame, kCoinPicturePosition);
    if (!m_pCoinPicture) return false;
    m_tRays = turningrays::AddTurningRays(m_pCoinPicture, typeName());
    return m_tRays[0] != nullptr;
}

// ---- the buttons and the close --------------------------------------------------------------------

void UIBonusLevelPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender || (sender != m_pStartButton && sender != m_pCloseButton)) return;
    if (!acceptButtonTouch(type)) return;
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}

void UIBonusLevelPopup::RunCloseAction() {
    if (closesPlainly()) {
        // Back to the board's play HUD.
        setHudMode(HUD_MODE_PLAY_GAME);
        showBackBG(false);
    }
    run(actionHide());
}

void UIBonusLevelPopup::resetCloseMarker() { m_nCloseFlag = 0; }

bool UIBonusLevelPopup::closesPlainly() const { return m_nCloseFlag == 0; }
