// The full-hearts popup (see UIHeartFullPopup.h): its build, with the hook for what a heart panel
// carries besides its heart, and its OK and close buttons.
//
// Invariants kept here: the build order is title, heart panel (with its additions), OK button,
// body, close button, and stops at the first failure.
#include "popups/shop/UIHeartFullPopup.h"

#include "platform/sprite.h"
#include "platform/ui_button.h"

namespace {

// Language texts.
constexpr int kTextTitle = 251;
constexpr int kTextOk = 3;
constexpr int kTextBody = 252;

// The heart panel and the full heart at its centre.
constexpr const char* kPanelFrame = "heartpopup_full.png";
constexpr const char* kHeartFrame = "heartpopup_heart.png";

// The OK button and the body text on the board.
constexpr const char* kOkFrame = "a_bt_01.png";
const platform::Vec2 kOkPosition(383.f, 85.f);
const platform::Vec2 kBodyPosition(383.f, 190.f);
constexpr float kBodyFontSize = 40.f;

}  // namespace

UIHeartFullPopup::UIHeartFullPopup() : UIHeartFullPopup(kHeartFrame, kBodyPosition, kBodyFontSize) {}

UIHeartFullPopup::UIHeartFullPopup(const char* heartFrame, const platform::Vec2& bodyPosition, float bodyFontSize)
    : m_pHeartFrame(heartFrame), m_bodyPosition(bodyPosition), m_fBodyFontSize(bodyFontSize) {}

// ---- the build ----------------------------------------------------------------------------------

bool UIHeartFullPopup::init() {
    if (!initHeartBoard()) return false;
    if (!makeBoardTitle(kTextTitle) || !initHeartPanel() || !initOkButton()) return false;
    m_pBodyLabel = initBody(kTextBody, m_bodyPosition, m_fBodyFontSize);
    return m_pBodyLabel && initCloseButton();
}

bool UIHeartFullPopup::initHeartPanel() {
    platform::SpriteNode* panel = nullptr;
    platform::SpriteNode* heart = nullptr;
    return makeHeartPanel(kPanelFrame, m_pHeartFrame, panel, heart) && decorateHeartPanel(panel);
}

bool UIHeartFullPopup::decorateHeartPanel(platform::SpriteNode*) { return true; }

bool UIHeartFullPopup::initOkButton() {
    m_pOkButton = makeTouchButton(kOkFrame);
    if (!m_pOkButton) return false;
    m_pOkButton->setPosition(kOkPosition);
    m_pBoard->addChild(m_pOkButton);
    return setButtonCaption(m_pOkButton, languageText(kTextOk));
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
