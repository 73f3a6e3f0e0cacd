// The shared build of the full-screen event pages (see UIEventPagePopup.h): the holder, the panel
// and glow, the OK button, the body, the curtains, the title, the close button and the gauge.
//
// Invariants kept here:
// - the shared pieces sit at fixed places on the holder: the panel at (W / 2, 405), the page's
//   centre picture at (W / 2, 470), the glow at (W / 2, 485), the OK button at (W / 2, 100), the
//   body at (W / 2, 205) unless the page names another height, the curtains at (163.5, H - 285),
//   (W / 2, H - 59.5) and, mirrored, (W - 163.5, H - 285), the close button at (W - 60, H - 50) and the gauge at (W / 2, 290);
// - the bar is added right after the gauge back and before any of the page's gauge pieces.
#include "events/UIEventPagePopup.h"

#include "common/CustomLabel.h"
#include "platform/log.h"
#include "platform/progress.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

// The pictures behind the gauge at (W / 2, y): the panel, the page's centre picture, the glow.
constexpr const char* kPanelFrame = "sub_all_back.png";
constexpr float kPanelY = 405.f;
constexpr float kCentrePictureY = 470.f;
constexpr const char* kGlowFrame = "sub_all_eff.png";
constexpr float kGlowY = 485.f;

// The OK button at (W / 2, 100).
constexpr float kOkY = 100.f;

// The body, white, at (W / 2, kBodyYPlain) unless the page places it otherwise.
constexpr float kBodyMaxWidth = 800.f;
constexpr platform::Color4B kWhite(255, 255, 255, 255);

// The close button at (W - 60, H - 50).
constexpr float kCloseFromRight = 60.f;
constexpr float kCloseFromTop = 50.f;

// The gauge at (W / 2, 290): the back, and the bar filling left to right.
constexpr const char* kGaugeBackFrame = "sub_all_gage02.png";
constexpr const char* kGaugeBarFrame = "sub_all_gage01.png";
constexpr float kGaugeY = 290.f;

}  // namespace

UIEventPagePopup::UIEventPagePopup(int titleText, int bodyText)
    : UIEventPagePopup(titleText, bodyText, kOkFramePlay, kTextCaptionPlay) {}

UIEventPagePopup::UIEventPagePopup(int titleText, int bodyText, const char* okFrame, int okCaptionText)
    : UIStandardPopup(kBoardFrame, /*rectCollision=*/false),
      m_nTitleText(titleText),
      m_nBodyText(bodyText),
      m_pOkFrame(okFrame),
      m_nOkCaptionText(okCaptionText) {
    const platform::Size vs = platform::Runtime::instance().visibleSize();
    m_fWidth = vs.width;
    m_fHeight = vs.height;
}

UIEventPagePopup::UIEventPagePopup(int titleText, int bodyText, float bodyY, float bodyFontSize)
    : UIEventPagePopup(titleText, bodyText) {
    m_fBodyY = bodyY;
    m_fBodyFontSize = bodyFontSize;
}

UIEventPagePopup::~UIEventPagePopup() = default;

bool UIEventPagePopup::init() {
    if (!UIBasePopup::init() || !initBackGround() || !setDefaultInfo()) {
        platform::log("%s: the popup could not be built", typeName());
        return false;
    }
    if (!initPictures() || !initOkBtn() || !initBodyLabel() || !initCurtain() || !initTitleLB() || !initCloseBtn() ||
        !initGauge() || !initTopPiece()) {
        platform::log("%s: the popup could not be built", typeName());
        return false;
    }
    return true;
}

bool UIEventPagePopup::initBackGround() { return makeScreenBoard(kBoardFrame); }

bool UIEventPagePopup::setDefaultInfo() {
    placeAtCentre();
    m_bEnableRectCollision = false;
    return true;
}

CustomLabel* UIEventPagePopup::makeLabel(const std::string& text, float size, float maxWidth) const {
    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    const std::string font = language ? language->GetFontName() : std::string();
    CustomLabel* label = CustomLabel::create(text, font, size, platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                             platform::TextVAlign::Center, maxWidth, true, false);
    if (!label) platform::log("%s: no label \"%s\"", typeName(), text.c_str());
    return label;
}

platform::Vec2 UIEventPagePopup::centreOf(const platform::Node* node) {
    const platform::Size& size = node->contentSize();
    return platform::Vec2(size.width / 2.f, size.height / 2.f);
}

bool UIEventPagePopup::initPictures() {
    const float mid = m_fWidth / 2.f;
    if (!placePicture(m_pBoard, kPanelFrame, platform::Vec2(mid, kPanelY))) return false;
    if (!initCentrePicture(platform::Vec2(mid, kCentrePictureY))) return false;
    if (!placePicture(m_pBoard, kGlowFrame, platform::Vec2(mid, kGlowY))) return false;
    return initPicturesOver();
}

bool UIEventPagePopup::initOkBtn() {
    m_pOkButton = makeTouchButton(m_pOkFrame);
    if (!m_pOkButton) return false;
    m_pOkButton->setPosition(platform::Vec2(m_fWidth / 2.f, kOkY));
    m_pBoard->addChild(m_pOkButton);
    return setButtonCaption(m_pOkButton, languageText(m_nOkCaptionText));
}

bool UIEventPagePopup::initBodyLabel() {
    m_pBodyLabel = makeLabel(m_nBodyText == kNoText ? std::string() : languageText(m_nBodyText), m_fBodyFontSize,
                             kBodyMaxWidth);
    if (!m_pBodyLabel) return false;
    m_pBodyLabel->setTextColor(kWhite);
    m_pBodyLabel->setPosition(platform::Vec2(m_fWidth / 2.f, m_fBodyY));
    m_pBoard->addChild(m_pBodyLabel);
    return true;
}

bool UIEventPagePopup::initCurtain() { return makeScreenCurtains(); }

bool UIEventPagePopup::initTitleLB() { return makeScreenTitle(m_nTitleText) != nullptr; }

bool UIEventPagePopup::initCloseBtn() {
    m_pCloseButton = makeCloseButton(platform::Vec2(m_fWidth - kCloseFromRight, m_fHeight - kCloseFromTop));
    return m_pCloseButton != nullptr;
}

bool UIEventPagePopup::initGauge() {
    const platform::Vec2 at(m_fWidth / 2.f, kGaugeY);
    m_pGaugeBack = placePicture(m_pBoard, kGaugeBackFrame, at);
    if (!m_pGaugeBack) return false;
    platform::SpriteNode* fill = platform::SpriteNode::createWithFrameName(kGaugeBarFrame);
    m_pGaugeBar = fill ? platform::ProgressNode::create(fill) : nullptr;
    if (!m_pGaugeBar) {
        platform::log("%s: no gauge bar", typeName());
        return false;
    }
    m_pGaugeBar->setType(platform::ProgressType::Bar);
    m_pGaugeBar->setMidpoint(platform::Vec2(0.f, 0.f));
    m_pGaugeBar->setBarChangeRate(platform::Vec2(1.f, 0.f));
    m_pGaugeBar->setPosition(at);
    m_pBoard->addChild(m_pGaugeBar);
    return initGaugeParts(at);
}
