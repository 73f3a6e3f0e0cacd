// The ceiling system guide (see UICeilingGuidePopup.h): its build on the standard board with the
// title before the layout, and its two buttons.
//
// Invariants kept here: a builder that cannot make its node fails the whole build (the popup
// manager then has no popup of that number); the nodes are made once and never replaced, so the
// accessors stay valid for the run.
#include "events/UICeilingGuidePopup.h"

#include "common/CustomLabel.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"

namespace {

// The layout, on the board.
constexpr const char* kStartFrame = "a_bt_01.png";
const platform::Vec2 kStartPosition(383.f, 85.f);
const platform::Vec2 kClosePosition(726.f, 510.f);
constexpr const char* kCentrePictureFrame = "sub_ex_imege_01.png";
const platform::Vec2 kCentrePicturePosition(360.f, 340.f);
constexpr float kCentrePictureScale = 0.75f;

// The start button's caption: smaller than the common one, with its black shadow at (2, -2).
constexpr float kStartCaptionFontSize = 40.f;
constexpr float kStartCaptionMaxWidth = 100.f;

// The body: white, centred, fitted to 700.
const platform::Vec2 kBodyPosition(383.f, 200.f);
constexpr float kBodyFontSize = 50.f;
constexpr float kBodyMaxWidth = 700.f;

}  // namespace

UICeilingGuidePopup::UICeilingGuidePopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}

// ---- the build ----------------------------------------------------------------------------------

bool UICeilingGuidePopup::init() {
    loadSheets({kPassSheet1, kPassSheet2}, /*always=*/false);
    // The title comes before the layout, so the base's build order is spelled out here.
    if (!UIBasePopup::init() || !initBackGround() || makeBoardTitle(kTextTitle) == nullptr || !setDefaultInfo() ||
        !initStartButton() || !initCloseButton() || !initCentrePicture() || !initBody()) {
        platform::log("%s: the popup could not be built", typeName());
        return false;
    }
    return true;
}

bool UICeilingGuidePopup::initStartButton() {
    m_pStartButton = makeTouchButton(kStartFrame);
    if (!m_pStartButton) return false;
    m_pStartButton->setPosition(kStartPosition);
    m_pBoard->addChild(m_pStartButton);
    return setButtonCaption(m_pStartButton, languageText(kTextStart), kStartCaptionFontSize, kStartCaptionMaxWidth);
}

bool UICeilingGuidePopup::initCloseButton() {
    m_pCloseButton = makeCloseButton(kClosePosition);
    return m_pCloseButton != nullptr;
}

bool UICeilingGuidePopup::initCentrePicture() {
    m_pCentrePicture = placePicture(m_pBoard, kCentrePictureFrame, kCentrePicturePosition);
    if (!m_pCentrePicture) return false;
    m_pCentrePicture->setScale(kCentrePictureScale);
    m_tRays = turningrays::AddTurningRays(m_pCentrePicture, typeName());
    return m_tRays[0] != nullptr;
}

bool UICeilingGuidePopup::initBody() {
    m_pBodyLabel = makeBoardBody(kTextBody, kBodyFontSize, kBodyMaxWidth, kBodyPosition);
    return m_pBodyLabel != nullptr;
}

// ---- the buttons --------------------------------------------------------------------------------

void UICeilingGuidePopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender || (sender != m_pStartButton && sender != m_pCloseButton)) return;
    if (!acceptButtonTouch(type)) return;
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}

bool UICeilingGuidePopup::closesPlainly() const { return true; }
