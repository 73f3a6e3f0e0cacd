// The coin shortage popup (see UICoinLackPopup.h): its build, its close and its two buttons.
//
// Invariants kept here: both buttons follow the common button rule (touch-ended, visible, no popup
// action running, "OK_Btn") and only close the popup.
#include "popups/shop/UICoinLackPopup.h"

#include "platform/geometry.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "ui/UIManager.h"

namespace {

// Language text of the title.
constexpr int kTextTitle = 30;

// The layout, on the board: the panel with the heart at its centre, the button, the close button.
constexpr const char* kPanelFrame = "heartpopup_full.png";
constexpr const char* kHeartFrame = "heartpopup_heart.png";
const platform::Vec2 kPanelPosition(383.f, 330.f);
constexpr const char* kButtonFrame = "a_bt_01.png";
const platform::Vec2 kButtonPosition(383.f, 85.f);
const platform::Vec2 kClosePosition(726.f, 510.f);

}  // namespace

UICoinLackPopup::UICoinLackPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}

// ---- the build ----------------------------------------------------------------------------------

bool UICoinLackPopup::init() {
    loadSheets({kHeartPopupSheet}, /*always=*/false);
    if (!UIStandardPopup::init()) return false;
    return initTitleLB() && initPanel() && initButton() && initCloseBtn();
}

bool UICoinLackPopup::initTitleLB() { return makeBoardTitle(kTextTitle) != nullptr; }

bool UICoinLackPopup::initPanel() {
    platform::SpriteNode* panel = platform::SpriteNode::createWithFrameName(kPanelFrame);
    platform::SpriteNode* heart = platform::SpriteNode::createWithFrameName(kHeartFrame);
    if (!panel || !heart) {
        platform::log("UICoinLackPopup: no picture %s or %s", kPanelFrame, kHeartFrame);
        return false;
    }
    const platform::Size& size = panel->contentSize();
    heart->setPosition(platform::Vec2(size.width / 2.f, size.height / 2.f));
    panel->addChild(heart);
    panel->setPosition(kPanelPosition);
    m_pBoard->addChild(panel);
    m_pPanel = panel;
    return true;
}

bool UICoinLackPopup::initButton() {
    m_pButton = makeTouchButton(kButtonFrame);
    if (!m_pButton) return false;
    m_pButton->setPosition(kButtonPosition);
    m_pBoard->addChild(m_pButton);
    return true;
}

bool UICoinLackPopup::initCloseBtn() {
    m_pCloseButton = makeCloseButton(kClosePosition);
    return m_pCloseButton != nullptr;
}

// ---- the close and the buttons --------------------------------------------------------------------

void UICoinLackPopup::RunCloseAction() {
    setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
    showBackBG(false);
    run(actionHide());
}

void UICoinLackPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender || (sender != m_pButton && sender != m_pCloseButton)) return;
    if (!acceptButtonTouch(type)) return;
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}
