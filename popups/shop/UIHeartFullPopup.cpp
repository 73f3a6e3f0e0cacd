// The full-hearts popup (see UIHeartFullPopup.h): its build and its OK and close buttons.
#include "popups/shop/UIHeartFullPopup.h"

#include <string>

#include "common/CustomLabel.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"

namespace {

// Language texts.
constexpr int kTextTitle = 251;
constexpr int kTextOk = 3;
constexpr int kTextBody = 252;

// The heart panel on the board and the full heart at its centre.
constexpr const char* kPanelFrame = "heartpopup_full.png";
const platform::Vec2 kPanelPosition(383.f, 330.f);
constexpr const char* kHeartFrame = "heartpopup_heart.png";

// The OK button, the body text and the close button on the board.
constexpr const char* kOkFrame = "a_bt_01.png";
const platform::Vec2 kOkPosition(383.f, 85.f);
const platform::Vec2 kBodyPosition(383.f, 190.f);
constexpr float kBodyFontSize = 40.f;
constexpr float kBodyMaxWidth = 600.f;
const platform::Vec2 kClosePosition(726.f, 510.f);

constexpr platform::Color4B kWhite(255, 255, 255, 255);

}  // namespace

UIHeartFullPopup::UIHeartFullPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}

// ---- the build ----------------------------------------------------------------------------------

bool UIHeartFullPopup::init() {
    loadSheets({kHeartSheet}, /*always=*/false);
    if (!UIStandardPopup::init()) return false;
    return initTitle() && initHeartPanel() && initOkButton() && initBody() && initCloseButton();
}

bool UIHeartFullPopup::initTitle() { return makeBoardTitle(kTextTitle) != nullptr; }

bool UIHeartFullPopup::initHeartPanel() {
    platform::SpriteNode* panel = platform::SpriteNode::createWithFrameName(kPanelFrame);
    platform::SpriteNode* heart = platform::SpriteNode::createWithFrameName(kHeartFrame);
    if (!panel || !heart) {
        platform::log("UIHeartFullPopup: the heart panel could not be made");
        return false;
    }
    panel->setPosition(kPanelPosition);
    m_pBoard->addChild(panel);
    const platform::Size& size = panel->contentSize();
    heart->setPosition(platform::Vec2(size.width / 2.f, size.height / 2.f));
    panel->addChild(heart);
    return true;
}

bool UIHeartFullPopup::initOkButton() {
    m_pOkButton = makeTouchButton(kOkFrame);
    if (!m_pOkButton) return false;
    m_pOkButton->setPosition(kOkPosition);
    m_pBoard->addChild(m_pOkButton);
    return setButtonCaption(m_pOkButton, languageText(kTextOk));
}

bool UIHeartFullPopup::initBody() {
    m_pBodyLabel = CustomLabel::create(languageText(kTextBody), fontName(), kBodyFontSize, platform::Size(0.f, 0.f),
                                       platform::TextHAlign::Center, platform::TextVAlign::Center, kBodyMaxWidth,
                                       false, false);
    if (!m_pBodyLabel) {
        platform::log("UIHeartFullPopup: the body text could not be made");
        return false;
    }
    m_pBodyLabel->setTextColor(kWhite);
    m_pBodyLabel->setPosition(kBodyPosition);
    m_pBoard->addChild(m_pBodyLabel);
    return true;
}

bool UIHeartFullPopup::initCloseButton() {
    m_pCloseButton = makeCloseButton(kClosePosition);
    return m_pCloseButton != nullptr;
}

// ---- the buttons --------------------------------------------------------------------------------

void UIHeartFullPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender || (sender != m_pOkButton && sender != m_pCloseButton)) return;
    if (!acceptButtonTouch(type)) return;
    if (sender == m_pOkButton) {
        // On to the level start popup, which takes the HUD and the dark back over.
        closeAndOpen(POPUP_START_INFO);
        return;
    }
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}
