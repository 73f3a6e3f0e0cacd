// The no-ads offer (see UINoAdsPopup.h): its full-screen build, the buy and close buttons, and the
// close by close type.
//
// Invariants kept here:
// - every element sits on the invisible board, whose box is the visible screen, so positions are
//   measured from the screen's bottom-left corner;
// - the buy button reaches the pack only through MyIapListenerAndroid::Buy_Inapp_Item_Success,
//   which sets the no-ads state with the pack's other items and shows them;
// - the buy button is acted on like every popup button (touch-ended, popup visible, no popup
//   action running) but plays no sound.
#include "popups/shop/UINoAdsPopup.h"

#include <cstdint>
#include <string>

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "hud/HudTypes.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/MyIapListenerAndroid.h"

namespace {

// Language texts: the title (also the offer board's label) and the body.
constexpr int kTextTitle = 18;
constexpr int kTextBody = 95;

// The screen layout, as offsets from the visible size W x H.
constexpr float kCloseFromRight = 60.f;  // the close button at (W - 60, H - 50)
constexpr float kCloseFromTop = 50.f;
constexpr float kPictureY = 480.f;       // the picture at (W / 2, 480)
constexpr float kOfferBoardY = 100.f;    // the offer board at (W / 2, 100)
constexpr float kBodyY = 280.f;          // the body at (W / 2, 280)

// The title: purple with a light outline, larger than the common title.
constexpr float kTitleFontSize = 60.f;
constexpr float kTitleMaxWidth = 440.f;
constexpr platform::Color4B kTitleText(111, 53, 207, 255);
constexpr platform::Color4B kTitleOutline(255, 235, 186, 255);
constexpr int kTitleOutlineWidth = 5;

// The body.
constexpr float kBodyFontSize = 40.f;
constexpr float kBodyMaxWidth = 1200.f;
constexpr platform::Color4B kBodyText(255, 255, 255, 255);

// The offer board, its label and its buy button (positions relative to the board's box).
constexpr float kOfferLabelXRatio = 0.45f;
constexpr float kOfferLabelYRatio = 0.5f;
constexpr float kOfferLabelFontSize = 50.f;
constexpr float kOfferLabelMaxWidth = 400.f;
constexpr platform::Color4B kOfferLabelText(193, 31, 97, 255);
constexpr float kBuyFromRight = 100.f;
constexpr float kBuyYRatio = 0.5f;

// The pictures.
constexpr const char* kPictureFrame = "noads_icon.png";
constexpr const char* kOfferBoardFrame = "noads_board.png";
constexpr const char* kBuyButtonFrame = "noads_bt.png";

// The board's opacity: the board only carries the elements.

// A picture at `at` on `parent`; null (logged) when the frame is missing.
platform::SpriteNode* addPicture(platform::Node* parent, const char* frame, const platform::Vec2& at) {
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame);
    if (!sprite) {
        platform::log("UINoAdsPopup: no picture %s", frame);
        return nullptr;
    }
    sprite->setPosition(at);
    parent->addChild(sprite);
    return sprite;
}

}  // namespace

UINoAdsPopup::UINoAdsPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {
    const platform::Size vs = platform::Runtime::instance().visibleSize();
    m_fWidth = vs.width;
    m_fHeight = vs.height;
    m_posTitle = platform::Vec2(m_fWidth / 2.f, m_fHeight - kScreenTitleTopGap);
    m_posCloseBtn = platform::Vec2(m_fWidth - kCloseFromRight, m_fHeight - kCloseFromTop);
    m_posPicture = platform::Vec2(m_fWidth / 2.f, kPictureY);
    m_posOfferBoard = platform::Vec2(m_fWidth / 2.f, kOfferBoardY);
    m_posBody = platform::Vec2(m_fWidth / 2.f, kBodyY);
}

UINoAdsPopup::~UINoAdsPopup() = default;

// ---- the build ----------------------------------------------------------------------------------

bool UINoAdsPopup::init() {
    loadSheets({kSheet}, /*always=*/false);
    if (!UIStandardPopup::init() || !initTitle() || !initPicture() || !initOfferBoard() || !initBody() ||
        !initCloseButton()) {
        platform::log("UINoAdsPopup: the popup could not be built");
        return false;
    }
    return true;
}

bool UINoAdsPopup::initBackGround() { return makeScreenBoard(kBoardFrame); }

bool UINoAdsPopup::initTitle() {
    if (!m_pBoard) return false;
    CustomLabel* title = CustomLabel::create(languageText(kTextTitle), fontName(), kTitleFontSize,
                                             platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                             platform::TextVAlign::Bottom, kTitleMaxWidth, false, false);
    if (!title) {
        platform::log("UINoAdsPopup: the title could not be made");
        return false;
    }
    title->setTextColor(kTitleText);
    title->enableOutline(kTitleOutline, kTitleOutlineWidth);
    title->setPosition(m_posTitle);
    m_pBoard->addChild(title);
    m_pTitle = title;
    return true;
}

bool UINoAdsPopup::initPicture() {
    if (!m_pBoard) return false;
    m_pNoAdsPicture = addPicture(m_pBoard, kPictureFrame, m_posPicture);
    return m_pNoAdsPicture != nullptr;
}

bool UINoAdsPopup::initOfferBoard() {
    if (!m_pBoard) return false;
    m_pOfferBoard = addPicture(m_pBoard, kOfferBoardFrame, m_posOfferBoard);
    if (!m_pOfferBoard) return false;
    const platform::Size box = m_pOfferBoard->contentSize();

    m_pOfferLabel = CustomLabel::create(languageText(kTextTitle), fontName(), kOfferLabelFontSize,
                                        platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                        platform::TextVAlign::Center, kOfferLabelMaxWidth, false, false);
    if (!m_pOfferLabel) {
        platform::log("UINoAdsPopup: the offer label could not be made");
        return false;
    }
    m_pOfferLabel->setTextColor(kOfferLabelText);
    m_pOfferLabel->setPosition(platform::Vec2(box.width * kOfferLabelXRatio, box.height * kOfferLabelYRatio));
    m_pOfferBoard->addChild(m_pOfferLabel);

    m_pBuyButton = makeTouchButton(kBuyButtonFrame);
    if (!m_pBuyButton) return false;
    m_pBuyButton->setPosition(platform::Vec2(box.width - kBuyFromRight, box.height * kBuyYRatio));
    m_pOfferBoard->addChild(m_pBuyButton);
    return true;
}

bool UINoAdsPopup::initBody() {
    if (!m_pBoard) return false;
    m_pBodyLabel = CustomLabel::create(languageText(kTextBody), fontName(), kBodyFontSize, platform::Size(0.f, 0.f),
                                       platform::TextHAlign::Center, platform::TextVAlign::Center, kBodyMaxWidth,
                                       false, false);
    if (!m_pBodyLabel) {
        platform::log("UINoAdsPopup: the body could not be made");
        return false;
    }
    m_pBodyLabel->setTextColor(kBodyText);
    m_pBodyLabel->setPosition(m_posBody);
    m_pBoard->addChild(m_pBodyLabel);
    return true;
}

bool UINoAdsPopup::initCloseButton() {
    m_pCloseButton = makeCloseButton(m_posCloseBtn);
    return m_pCloseButton != nullptr;
}

// ---- buttons and close --------------------------------------------------------------------------

void UINoAdsPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender) return;
    if (sender == m_pBuyButton) {
        // The common button rule, without the button sound.
        if (type != platform::ui::kTouchEnded || !isVisible() || popupActionRunning()) return;
        buy();
        return;
    }
    if (sender == m_pCloseButton) {
        if (!acceptButtonTouch(type)) return;
        if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
    }
}

void UINoAdsPopup::buy() {
    m_eCloseType = CLOSE_TYPE_BUY;
    // The store's purchase screen pauses the app: no interstitial on the way back.
    if (GameManager* game = GameManager::PeekInstance()) game->setIsNoShowAdResume(true);
    MyIapListenerAndroid::GetInstance()->Buy_Inapp_Item_Success(kPackName);
}

void UINoAdsPopup::RunCloseAction() {
    if (m_eCloseType == CLOSE_TYPE_NORMAL) {
        showBackBG(false);
        setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
    } else if (m_eCloseType == CLOSE_TYPE_BUY) {
        // The grant's reward overlay owns the dark back now.
        setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
    }
    run(actionHide());
}

void UINoAdsPopup::resetCloseMarker() { m_eCloseType = CLOSE_TYPE_NORMAL; }

bool UINoAdsPopup::closesPlainly() const { return m_eCloseType == CLOSE_TYPE_NORMAL; }
