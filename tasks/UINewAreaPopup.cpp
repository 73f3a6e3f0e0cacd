// The new-area popup (see UINewAreaPopup.h): its build with the title before the layout, its
// unscaled board and collision rectangle, and its two buttons.
//
// Invariants kept here: the start button plays its sound and changes nothing else; the close
// button closes through the popup manager.
#include "tasks/UINewAreaPopup.h"

#include "common/CustomLabel.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"

namespace {

// The start-popup sheet, added on every build.
constexpr const char* kStartSheet = "Img/popup/popup_startpopup";

// The layout, on the board.
const platform::Vec2 kTitlePosition(383.f, 500.f);
constexpr const char* kStartFrame = "a_bt_01.png";
const platform::Vec2 kStartPosition(383.f, 85.f);
const platform::Vec2 kClosePosition(726.f, 510.f);
constexpr const char* kCenterFrame = "starpopup_01.png";
const platform::Vec2 kCenterPosition(383.f, 310.f);

constexpr float kUnscaled = 1.f;

}  // namespace

UINewAreaPopup::UINewAreaPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}

// ---- the build ----------------------------------------------------------------------------------

bool UINewAreaPopup::init() {
    loadSheets({kStartSheet}, /*always=*/true);
    // The title comes before the layout, so the base's build order is spelled out here.
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    if (!initTitleLB()) return false;
    if (!setDefaultInfo()) return false;
    return initStartBtn() && initCloseBtn() && initCenterImg();
}

bool UINewAreaPopup::initBackGround() {
    if (!makeFadingBoard(kBoardFrame)) return false;
    m_pBoard->setScale(kUnscaled);
    return true;
}

bool UINewAreaPopup::setDefaultInfo() {
    if (!UIStandardPopup::setDefaultInfo()) return false;
    const platform::Size& board = m_pBoard->contentSize();
    const platform::Vec2 centre = position();
    m_rectCollision = platform::Rect(centre.x - board.width / 2.f, centre.y - board.height / 2.f, board.width,
                                     board.height);
    return true;
}

bool UINewAreaPopup::initTitleLB() {
    CustomLabel* title = makeLevelTitle(kTitleText);
    if (!title) return false;
    m_posTitle = kTitlePosition;
    title->setPosition(m_posTitle);
    m_pBoard->addChild(title);
    m_pTitle = title;
    return true;
}

bool UINewAreaPopup::initStartBtn() {
    m_pStartButton = makeTouchButton(kStartFrame);
    if (!m_pStartButton) return false;
    m_pStartButton->setPosition(kStartPosition);
    m_pBoard->addChild(m_pStartButton);
    return true;
}

bool UINewAreaPopup::initCloseBtn() {
    m_pCloseButton = makeCloseButton(kClosePosition);
    return m_pCloseButton != nullptr;
}

bool UINewAreaPopup::initCenterImg() {
    m_pCenterImg = platform::SpriteNode::createWithFrameName(kCenterFrame);
    if (!m_pCenterImg) {
        platform::log("UINewAreaPopup: no picture %s", kCenterFrame);
        return false;
    }
    m_pCenterImg->setPosition(kCenterPosition);
    m_pBoard->addChild(m_pCenterImg);
    return true;
}

// ---- the buttons --------------------------------------------------------------------------------

void UINewAreaPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender || (sender != m_pStartButton && sender != m_pCloseButton)) return;
    if (!acceptButtonTouch(type)) return;
    // The start button only sounds.
    if (sender != m_pCloseButton) return;
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}
