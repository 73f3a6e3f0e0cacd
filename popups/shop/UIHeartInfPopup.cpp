// The infinite-hearts popup (see UIHeartInfPopup.h): its build, the timer's refresh and its OK and
// close buttons.
#include "popups/shop/UIHeartInfPopup.h"

#include <string>

#include "common/CustomLabel.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

// Language texts.
constexpr int kTextTitle = 251;
constexpr int kTextOk = 3;
constexpr int kTextBody = 252;

// The heart panel on the board, the infinite heart at its centre and the timer plate on it.
constexpr const char* kPanelFrame = "heartpopup_full.png";
const platform::Vec2 kPanelPosition(383.f, 330.f);
constexpr const char* kHeartFrame = "heartpopup_heart_02.png";
constexpr const char* kTimerPlateFrame = "heartpopup_timer.png";
const platform::Vec2 kTimerPlatePosition(275.f, 0.f);
constexpr float kTimerFontSize = 35.f;
constexpr float kTimerMaxWidth = 350.f;

// The OK button, the body text and the close button on the board.
constexpr const char* kOkFrame = "a_bt_01.png";
const platform::Vec2 kOkPosition(383.f, 85.f);
const platform::Vec2 kBodyPosition(383.f, 172.5f);
constexpr float kBodyFontSize = 35.f;
constexpr float kBodyMaxWidth = 600.f;
const platform::Vec2 kClosePosition(726.f, 510.f);

constexpr platform::Color4B kWhite(255, 255, 255, 255);

DataInfo* heartTopic() { return UserSaveData::PeekDataInfo(UserSaveData::HEART_INFO); }

platform::Vec2 centreOf(const platform::Node* node) {
    const platform::Size& size = node->contentSize();
    return platform::Vec2(size.width / 2.f, size.height / 2.f);
}

}  // namespace

UIHeartInfPopup::UIHeartInfPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}

// ---- the build ----------------------------------------------------------------------------------

bool UIHeartInfPopup::init() {
    loadSheets({kHeartSheet}, /*always=*/false);
    if (!UIStandardPopup::init()) return false;
    return initTitle() && initHeartPanel() && initOkButton() && initBody() && initCloseButton();
}

bool UIHeartInfPopup::initTitle() { return makeBoardTitle(kTextTitle) != nullptr; }

bool UIHeartInfPopup::initHeartPanel() {
    platform::SpriteNode* panel = platform::SpriteNode::createWithFrameName(kPanelFrame);
    platform::SpriteNode* heart = platform::SpriteNode::createWithFrameName(kHeartFrame);
    platform::SpriteNode* plate = platform::SpriteNode::createWithFrameName(kTimerPlateFrame);
    DataInfo* hearts = heartTopic();
    CustomLabel* timer = CustomLabel::create(hearts ? hearts->GetStringHeartTimer() : std::string(), fontName(),
                                             kTimerFontSize, platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                             platform::TextVAlign::Center, kTimerMaxWidth, true, false);
    if (!panel || !heart || !plate || !timer) {
        platform::log("UIHeartInfPopup: the heart panel could not be made");
        return false;
    }
    panel->setPosition(kPanelPosition);
    m_pBoard->addChild(panel);
    heart->setPosition(centreOf(panel));
    panel->addChild(heart);
    plate->setPosition(kTimerPlatePosition);
    panel->addChild(plate);
    timer->setPosition(centreOf(plate));
    plate->addChild(timer);
    m_pTimerLabel = timer;
    return true;
}

bool UIHeartInfPopup::initOkButton() {
    m_pOkButton = makeTouchButton(kOkFrame);
    if (!m_pOkButton) return false;
    m_pOkButton->setPosition(kOkPosition);
    m_pBoard->addChild(m_pOkButton);
    return setButtonCaption(m_pOkButton, languageText(kTextOk));
}

bool UIHeartInfPopup::initBody() {
    m_pBodyLabel = CustomLabel::create(languageText(kTextBody), fontName(), kBodyFontSize, platform::Size(0.f, 0.f),
                                       platform::TextHAlign::Center, platform::TextVAlign::Center, kBodyMaxWidth,
                                       false, false);
    if (!m_pBodyLabel) {
        platform::log("UIHeartInfPopup: the body text could not be made");
        return false;
    }
    m_pBodyLabel->setTextColor(kWhite);
    m_pBodyLabel->setPosition(kBodyPosition);
    m_pBoard->addChild(m_pBodyLabel);
    return true;
}

bool UIHeartInfPopup::initCloseButton() {
    m_pCloseButton = makeCloseButton(kClosePosition);
    return m_pCloseButton != nullptr;
}

// ---- the timer ----------------------------------------------------------------------------------

void UIHeartInfPopup::onEnter() {
    UIStandardPopup::onEnter();
    scheduleUpdate();
}

void UIHeartInfPopup::onExit() {
    unscheduleUpdate();
    UIStandardPopup::onExit();
}

void UIHeartInfPopup::refreshTimer() {
    DataInfo* hearts = heartTopic();
    if (hearts && m_pTimerLabel) m_pTimerLabel->setString(hearts->GetStringHeartTimer());
}

void UIHeartInfPopup::update(float) {
    if (isVisible()) refreshTimer();
}

bool UIHeartInfPopup::setInfoBeforeShowAction() {
    if (!UIStandardPopup::setInfoBeforeShowAction()) return false;
    refreshTimer();
    return true;
}

// ---- the buttons --------------------------------------------------------------------------------

void UIHeartInfPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender || (sender != m_pOkButton && sender != m_pCloseButton)) return;
    if (!acceptButtonTouch(type)) return;
    if (sender == m_pOkButton) {
        // On to the level start popup, which takes the HUD and the dark back over.
        closeAndOpen(POPUP_START_INFO);
        return;
    }
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}
