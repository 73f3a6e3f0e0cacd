// The exit popup (see UIExitGamePopup.h): its build, its close and its three buttons.
//
// Invariants kept here: the exit button never plays a sound and never closes the popup, it only
// asks the engine to end the run; the stay and close buttons follow the common button rule.
#include "popups/shop/UIExitGamePopup.h"

#include "common/CustomLabel.h"
#include "platform/geometry.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/ui_button.h"

namespace {

// Language texts: the title, the body and the two captions.
constexpr int kTextTitle = 32;
constexpr int kTextBody = 33;
constexpr int kTextExit = 34;
constexpr int kTextStay = 35;

// The layout, on the board.
const platform::Vec2 kBodyPosition(383.f, 280.f);
constexpr const char* kExitFrame = "a_bt_03.png";
const platform::Vec2 kExitPosition(233.f, 85.f);
constexpr const char* kStayFrame = "a_bt_01.png";
const platform::Vec2 kStayPosition(533.f, 85.f);
const platform::Vec2 kClosePosition(726.f, 510.f);

// The body text: white, centred, fitted to its width.
constexpr float kBodyFontSize = 40.f;
constexpr float kBodyMaxWidth = 600.f;
constexpr platform::Color4B kBodyColour(255, 255, 255, 255);

}  // namespace

UIExitGamePopup::UIExitGamePopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}

// ---- the build ----------------------------------------------------------------------------------

bool UIExitGamePopup::init() {
    if (!UIStandardPopup::init()) return false;
    return initTitleLB() && initBodyLB() && initExitBtn() && initStayBtn() && initCloseBtn();
}

bool UIExitGamePopup::initTitleLB() { return makeBoardTitle(kTextTitle) != nullptr; }

bool UIExitGamePopup::initBodyLB() {
    m_pBodyLabel = CustomLabel::create(languageText(kTextBody), fontName(), kBodyFontSize, platform::Size(0.f, 0.f),
                                       platform::TextHAlign::Center, platform::TextVAlign::Center, kBodyMaxWidth,
                                       false, false);
    if (!m_pBodyLabel) {
        platform::log("UIExitGamePopup: the body text could not be made");
        return false;
    }
    m_pBodyLabel->setTextColor(kBodyColour);
    m_pBodyLabel->setPosition(kBodyPosition);
    m_pBoard->addChild(m_pBodyLabel);
    return true;
}

platform::ui::PushButton* UIExitGamePopup::makeCaptionedButton(const char* frame, const platform::Vec2& position,
                                                               int text) {
    platform::ui::PushButton* button = makeTouchButton(frame);
    if (!button) return nullptr;
    button->setPosition(position);
    m_pBoard->addChild(button);
    return setButtonCaption(button, languageText(text)) ? button : nullptr;
}

bool UIExitGamePopup::initExitBtn() {
    m_pExitButton = makeCaptionedButton(kExitFrame, kExitPosition, kTextExit);
    return m_pExitButton != nullptr;
}

bool UIExitGamePopup::initStayBtn() {
    m_pStayButton = makeCaptionedButton(kStayFrame, kStayPosition, kTextStay);
    return m_pStayButton != nullptr;
}

bool UIExitGamePopup::initCloseBtn() {
    m_pCloseButton = makeCloseButton(kClosePosition);
    return m_pCloseButton != nullptr;
}

// ---- the close and the buttons --------------------------------------------------------------------

void UIExitGamePopup::RunCloseAction() {
    if (closesPlainly()) setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
    showBackBG(false);
    run(actionHide());
}

void UIExitGamePopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender || (sender != m_pExitButton && sender != m_pStayButton && sender != m_pCloseButton)) return;
    if (sender == m_pExitButton) {
        // The common rule without its sound: the run ends at once, the popup stays as it is.
        if (type != platform::ui::kTouchEnded || !isVisible() || popupActionRunning()) return;
        if (platform::Runtime::exists()) platform::Runtime::instance().requestEnd();
        return;
    }
    if (!acceptButtonTouch(type)) return;
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}
