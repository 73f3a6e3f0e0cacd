// The star shortage popup (see UIEarnStarPopup.h): its build, the raised star button around its
// show and close, and its start and close buttons.
//
// Invariants kept here: the star button is raised only by an accepted show and lowered by every
// close (plain, chained or outside), so it never stays above the HUD once the popup is gone; the
// start button's close is chained, so the level start popup's show is not undone by this close.
#include "popups/shop/UIEarnStarPopup.h"

#include "common/CustomLabel.h"
#include "hud/HudTypes.h"
#include "platform/geometry.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"

namespace {

// Language texts: the title, the body and the start caption.
constexpr int kTextTitle = 281;
constexpr int kTextBody = 282;
constexpr int kTextStart = 3;

// The layout, on the board.
constexpr const char* kStarFrame = "starpopup_01.png";
const platform::Vec2 kStarPosition(383.f, 310.f);
const platform::Vec2 kBodyPosition(383.f, 180.f);
constexpr const char* kStartFrame = "a_bt_01.png";
const platform::Vec2 kStartPosition(383.f, 85.f);
const platform::Vec2 kClosePosition(726.f, 510.f);

// The body text: white, centred, fitted to its width.
constexpr float kBodyFontSize = 40.f;
constexpr float kBodyMaxWidth = 600.f;
constexpr platform::Color4B kBodyColour(255, 255, 255, 255);

}  // namespace

UIEarnStarPopup::UIEarnStarPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}

// ---- the build ----------------------------------------------------------------------------------

bool UIEarnStarPopup::init() {
    loadSheets({kStartPopupSheet}, /*always=*/true);
    // The title comes before the layout, so the base's build order is spelled out here.
    if (!UIBasePopup::init() || !initBackGround() || !initTitleLB() || !setDefaultInfo()) return false;
    return initStarPicture() && initBodyLB() && initStartBtn() && initCloseBtn();
}

bool UIEarnStarPopup::initTitleLB() { return makeBoardTitle(kTextTitle) != nullptr; }

bool UIEarnStarPopup::initStarPicture() {
    m_pStarPicture = platform::SpriteNode::createWithFrameName(kStarFrame);
    if (!m_pStarPicture) {
        platform::log("UIEarnStarPopup: no picture %s", kStarFrame);
        return false;
    }
    m_pStarPicture->setPosition(kStarPosition);
    m_pBoard->addChild(m_pStarPicture);
    return true;
}

bool UIEarnStarPopup::initBodyLB() {
    m_pBodyLabel = CustomLabel::create(languageText(kTextBody), fontName(), kBodyFontSize, platform::Size(0.f, 0.f),
                                       platform::TextHAlign::Center, platform::TextVAlign::Center, kBodyMaxWidth,
                                       false, false);
    if (!m_pBodyLabel) {
        platform::log("UIEarnStarPopup: the body text could not be made");
        return false;
    }
    m_pBodyLabel->setTextColor(kBodyColour);
    m_pBodyLabel->setPosition(kBodyPosition);
    m_pBoard->addChild(m_pBodyLabel);
    return true;
}

bool UIEarnStarPopup::initStartBtn() {
    m_pStartButton = makeTouchButton(kStartFrame);
    if (!m_pStartButton) return false;
    m_pStartButton->setPosition(kStartPosition);
    m_pBoard->addChild(m_pStartButton);
    return setButtonCaption(m_pStartButton, languageText(kTextStart));
}

bool UIEarnStarPopup::initCloseBtn() {
    m_pCloseButton = makeCloseButton(kClosePosition);
    return m_pCloseButton != nullptr;
}

// ---- the show and the close -----------------------------------------------------------------------

void UIEarnStarPopup::RunShowAction() {
    // Raised before the common show turns the dark back on, so the star count never dips below it.
    raiseHudButton(UI_TYPE_STAR_BTN, kStarButtonRaisedZ);
    UIStandardPopup::RunShowAction();
    // A refused show leaves the popup hidden: nothing may stay raised for it.
    if (isShowRefused()) raiseHudButton(UI_TYPE_STAR_BTN, kStarButtonRestZ);
}

void UIEarnStarPopup::RunCloseAction() {
    if (closesPlainly()) {
        setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
        showBackBG(false);
    }
    raiseHudButton(UI_TYPE_STAR_BTN, kStarButtonRestZ);
    run(actionHide());
}

void UIEarnStarPopup::RunCloseActionOutSideRect() {
    raiseHudButton(UI_TYPE_STAR_BTN, kStarButtonRestZ);
    UIStandardPopup::RunCloseActionOutSideRect();
}

// ---- the buttons --------------------------------------------------------------------------------

void UIEarnStarPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender || (sender != m_pStartButton && sender != m_pCloseButton)) return;
    if (!acceptButtonTouch(type)) return;
    if (sender == m_pStartButton) {
        closeAndOpen(POPUP_START_INFO);
        return;
    }
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}
