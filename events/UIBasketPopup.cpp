// The win-streak basket page (see UIBasketPopup.h): its full-screen build, the light that follows
// the basket stack, and the two buttons that only close it.
//
// Invariants kept here:
// - the elements sit at fixed places on the board, which covers the visible screen W x H: the
//   curtains (the popup base's), the character at (200, 0) anchored middle bottom, the OK button at
//   (W / 2, 100), the baskets at (W / 2 - 220, 450), (W / 2, 450) and (W / 2 + 220, 450), the body
//   at (W / 2, 255), the light anchored middle top at (x of a basket, H), the close button at
//   (W - 60, H - 50) and the title at (W / 2, H - 40);
// - the stack is read from the basket topic at each show and never written here.
#include "events/UIBasketPopup.h"

#include "common/CustomLabel.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

// Language texts: the title, the body and the OK caption.
constexpr int kTextTitle = 37;
constexpr int kTextBody = 210;
constexpr int kTextOk = 13;

// The character at (200, 0), standing on the bottom edge.
constexpr const char* kCharacterFrame = "a_character_01.png";
constexpr float kCharacterX = 200.f;
constexpr float kCharacterY = 0.f;
const platform::Vec2 kMiddleBottom(0.5f, 0.f);

// The OK button at (W / 2, 100).
constexpr const char* kOkFrame = "a_bt_01.png";
constexpr float kOkY = 100.f;

// The three baskets at (W / 2 + offset, 450), one picture per basket level.
constexpr const char* kBasketFrames[UIBasketPopup::kBasketCount] = {
    "basket_popup_basket01.png", "basket_popup_basket02.png", "basket_popup_basket03.png"};
constexpr float kBasketOffsets[UIBasketPopup::kBasketCount] = {-220.f, 0.f, 220.f};
constexpr float kBasketY = 450.f;

// The body at (W / 2, 255), white.
constexpr float kBodyY = 255.f;
constexpr float kBodyFontSize = 33.f;
constexpr float kBodyMaxWidth = 700.f;

// The light hangs from the top edge over the current basket.
constexpr const char* kLightFrame = "basket_popup_eff.png";
const platform::Vec2 kMiddleTop(0.5f, 1.f);

// The close button at (W - 60, H - 50).
constexpr float kCloseFromRight = 60.f;
constexpr float kCloseFromTop = 50.f;

// The stacks the light shows: none at 0, basket s for s of 1 to 3.
constexpr int kStackNone = 0;
constexpr int kStackMax = 3;

}  // namespace

UIBasketPopup::UIBasketPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {
    const platform::Size vs = platform::Runtime::instance().visibleSize();
    m_fWidth = vs.width;
    m_fHeight = vs.height;
}

UIBasketPopup::~UIBasketPopup() = default;

// ---- the build ----------------------------------------------------------------------------------

bool UIBasketPopup::init() {
    loadSheets({kShopSheet, kBasketSheet}, /*always=*/false);
    if (!UIStandardPopup::init() || !makeScreenCurtains() || !initCharacter() || !initOkButton() ||
        !initBaskets() || !initBody() || !initLight() || !initCloseButton() ||
        makeScreenTitle(kTextTitle) == nullptr) {
        platform::log("UIBasketPopup: the popup could not be built");
        return false;
    }
    return true;
}

bool UIBasketPopup::initBackGround() { return makeScreenBoard(kBoardFrame); }

bool UIBasketPopup::setDefaultInfo() {
    UIStandardPopup::setDefaultInfo();
    setBoardCollisionRect();
    return true;
}

platform::Rect UIBasketPopup::GetCollisionRect() { return m_rectCollision; }

bool UIBasketPopup::initCharacter() {
    m_pCharacter = placePicture(m_pBoard, kCharacterFrame, platform::Vec2(kCharacterX, kCharacterY));
    if (!m_pCharacter) return false;
    m_pCharacter->setAnchorPoint(kMiddleBottom);
    return true;
}

bool UIBasketPopup::initOkButton() {
    m_pOkButton = makeTouchButton(kOkFrame);
    if (!m_pOkButton) return false;
    m_pOkButton->setPosition(platform::Vec2(m_fWidth / 2.f, kOkY));
    m_pBoard->addChild(m_pOkButton);
    return setButtonCaption(m_pOkButton, languageText(kTextOk));
}

bool UIBasketPopup::initBaskets() {
    for (int i = 0; i < kBasketCount; ++i) {
        m_pBaskets[i] = placePicture(m_pBoard, kBasketFrames[i], platform::Vec2(basketX(i), kBasketY));
        if (!m_pBaskets[i]) return false;
    }
    return true;
}

bool UIBasketPopup::initBody() {
    m_pBodyLabel = makeBoardBody(kTextBody, kBodyFontSize, kBodyMaxWidth, platform::Vec2(m_fWidth / 2.f, kBodyY));
    return m_pBodyLabel != nullptr;
}

bool UIBasketPopup::initLight() {
    // Over the first basket until the first show places it by the stack.
    m_pLight = placePicture(m_pBoard, kLightFrame, platform::Vec2(basketX(0), m_fHeight));
    if (!m_pLight) return false;
    m_pLight->setAnchorPoint(kMiddleTop);
    return true;
}

bool UIBasketPopup::initCloseButton() {
    m_pCloseButton = makeCloseButton(platform::Vec2(m_fWidth - kCloseFromRight, m_fHeight - kCloseFromTop));
    return m_pCloseButton != nullptr;
}

float UIBasketPopup::basketX(int index) const { return m_fWidth / 2.f + kBasketOffsets[index]; }

platform::SpriteNode* UIBasketPopup::getBasket(int index) const {
    return index >= 0 && index < kBasketCount ? m_pBaskets[index] : nullptr;
}

// ---- show, light, buttons and close -------------------------------------------------------------

bool UIBasketPopup::setInfoBeforeShowAction() {
    setContentsVisible(true);
    changeLightPositionByLevel();
    return true;
}

void UIBasketPopup::changeLightPositionByLevel() {
    if (!m_pLight) return;
    DataInfo* basket = UserSaveData::PeekDataInfo(UserSaveData::BASKET_INFO);
    if (!basket) {
        platform::log("UIBasketPopup: no basket topic; the light stays as it was");
        return;
    }
    const int stack = basket->GetBasketStack();
    if (stack == kStackNone) {
        m_pLight->setVisible(false);
        return;
    }
    if (stack < kStackNone || stack > kStackMax) return;
    m_pLight->setVisible(true);
    m_pLight->setPosition(platform::Vec2(basketX(stack - 1), m_fHeight));
}

void UIBasketPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender || (sender != m_pOkButton && sender != m_pCloseButton)) return;
    if (!acceptButtonTouch(type)) return;
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}

bool UIBasketPopup::closesPlainly() const { return true; }
