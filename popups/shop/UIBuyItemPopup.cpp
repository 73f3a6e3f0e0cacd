// The buy-item popup (see UIBuyItemPopup.h): its build, its show of the held item, the purchase or
// the way to the coin shop, and its two closes with the board's HUD.
//
// Invariants kept here: the index is checked by the setter only, so every read of the price table
// and the pictures is in range; the pieces are added before the coins are spent (each write is
// saved at once); nothing is added or spent without both topics.
#include "popups/shop/UIBuyItemPopup.h"

#include <cstddef>
#include <string>

#include "common/CustomLabel.h"
#include "hud/HudTypes.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

// The start-popup sheet, added on every build.
constexpr const char* kStartPopupSheet = "Img/popup/popup_startpopup";

// Language texts.
constexpr int kTextTitle = 30;
constexpr int kTextBody = 31;

// Tags: every node shows with tag 0; goods picture i carries i + 1.
constexpr int kTagShown = 0;
constexpr int kTagFirstGoods = 1;

// The coin HUD button's global z while the popup is open, and at rest.
constexpr int kCoinButtonRaisedZ = 1;
constexpr int kCoinButtonRestZ = 0;

// The goods: prices, pictures and their scale.
constexpr int kPrices[UIBuyItemPopup::kItemCount] = {1500, 3000, 5000, 2000};
constexpr const char* kGoodsFrames[UIBuyItemPopup::kItemCount] = {"a_icon_item_01.png", "a_icon_item_02.png",
                                                                  "a_icon_item_12.png", "a_icon_item_04.png"};
constexpr float kGoodsScale = 0.7f;

// The layout, on the board (the count on the panel, the coin and the price on the buy button).
constexpr const char* kGoodsPanelFrame = "a_board_goal.png";
const platform::Vec2 kGoodsPanelPosition(383.f, 330.f);
const platform::Vec2 kCountPosition(335.f, 60.f);
constexpr float kCountFontSize = 42.5f;
constexpr float kCountMaxWidth = 60.f;
constexpr int kCountOutlineWidth = 2;
constexpr const char* kCountPrefix = "x";
constexpr const char* kBuyButtonFrame = "a_bt_01.png";
const platform::Vec2 kBuyButtonPosition(383.f, 85.f);
constexpr const char* kCoinFrame = "icon_block_special_coin.png";
const platform::Vec2 kCoinPosition(70.f, 50.f);
const platform::Vec2 kPricePosition(170.f, 52.f);
constexpr float kPriceFontSize = 40.f;
constexpr float kPriceMaxWidth = 100.f;
constexpr int kPriceOutlineWidth = 2;
const platform::Vec2 kBodyPosition(383.f, 185.f);
constexpr float kBodyFontSize = 40.f;
constexpr float kBodyMaxWidth = 440.f;
const platform::Vec2 kClosePosition(726.f, 510.f);

// The colours.
constexpr platform::Color4B kWhite(255, 255, 255, 255);
constexpr platform::Color4B kCountOutline(117, 35, 145, 255);
constexpr platform::Color4B kPriceOutline(0, 185, 45, 255);

DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::PeekDataInfo(type); }

// A centred label of the language font fitted to `maxWidth`; `keepFitting`: refitted while shown.
CustomLabel* makeLabel(const std::string& text, const std::string& font, float size, float maxWidth,
                       bool keepFitting) {
    return CustomLabel::create(text, font, size, platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                               platform::TextVAlign::Center, maxWidth, keepFitting, false);
}

}  // namespace

UIBuyItemPopup::UIBuyItemPopup()
    : UIStandardPopup(kBoardFrame, /*rectCollision=*/true), m_arrPrice{{kPrices[0], kPrices[1], kPrices[2], kPrices[3]}} {}

// ---- the build ----------------------------------------------------------------------------------

bool UIBuyItemPopup::init() {
    loadSheets({kStartPopupSheet}, /*always=*/true);
    if (!UIStandardPopup::init()) return false;
    m_pBoard->setTag(kTagShown);
    if (!initTitle() || !initGoodsPanel() || !initGoodsPictures() || !initBuyButton() || !initCloseButton() ||
        !initBody()) {
        platform::log("UIBuyItemPopup: the popup could not be built");
        return false;
    }
    return true;
}

bool UIBuyItemPopup::initTitle() {
    // The title sits at the board popups' title place.
    CustomLabel* title = makeBoardTitle(kTextTitle);
    if (!title) return false;
    title->setTag(kTagShown);
    return true;
}

bool UIBuyItemPopup::initGoodsPanel() {
    m_pGoodsPanel = platform::SpriteNode::createWithFrameName(kGoodsPanelFrame);
    if (!m_pGoodsPanel) {
        platform::log("UIBuyItemPopup: no goods panel %s", kGoodsPanelFrame);
        return false;
    }
    m_pGoodsPanel->setPosition(kGoodsPanelPosition);
    m_pGoodsPanel->setTag(kTagShown);
    m_pBoard->addChild(m_pGoodsPanel);
    return true;
}

bool UIBuyItemPopup::initGoodsPictures() {
    const platform::Size& panel = m_pGoodsPanel->contentSize();
    const platform::Vec2 centre(panel.width / 2.f, panel.height / 2.f);
    for (int i = 0; i < kItemCount; ++i) {
        platform::SpriteNode* picture = platform::SpriteNode::createWithFrameName(kGoodsFrames[i]);
        if (!picture) {
            platform::log("UIBuyItemPopup: no picture %s for item %d", kGoodsFrames[i], i);
            return false;
        }
        picture->setScale(kGoodsScale);
        picture->setPosition(centre);
        picture->setTag(kTagFirstGoods + i);
        m_pGoodsPanel->addChild(picture);
        m_arrGoodsPicture[static_cast<std::size_t>(i)] = picture;
    }
    m_pCountLabel = makeLabel(kCountPrefix + std::to_string(kPiecesPerPurchase), fontName(), kCountFontSize,
                              kCountMaxWidth, false);
    if (!m_pCountLabel) {
        platform::log("UIBuyItemPopup: the count label could not be made");
        return false;
    }
    m_pCountLabel->setTextColor(kWhite);
    m_pCountLabel->enableOutline(kCountOutline, kCountOutlineWidth);
    m_pCountLabel->setPosition(kCountPosition);
    m_pCountLabel->setTag(kTagShown);
    m_pGoodsPanel->addChild(m_pCountLabel);
    return true;
}

bool UIBuyItemPopup::initBuyButton() {
    m_pBuyButton = makeTouchButton(kBuyButtonFrame);
    if (!m_pBuyButton) return false;
    m_pBuyButton->setPosition(kBuyButtonPosition);
    m_pBuyButton->setTag(kTagShown);
    m_pBoard->addChild(m_pBuyButton);

    // The coin is a picture only: it takes no touch, so a tap on it reaches the buy button.
    m_pCoinPicture = platform::ui::PushButton::create(kCoinFrame, std::string(), std::string(),
                                                      platform::ui::TextureSource::Frame);
    if (!m_pCoinPicture) {
        platform::log("UIBuyItemPopup: the coin picture %s could not be made", kCoinFrame);
        return false;
    }
    m_pCoinPicture->setTouchEnabled(false);
    m_pCoinPicture->setPosition(kCoinPosition);
    m_pCoinPicture->setTag(kTagShown);
    m_pBuyButton->addChild(m_pCoinPicture);

    m_pPriceLabel = makeLabel(std::to_string(getPrice(m_nItemIndex)), fontName(), kPriceFontSize, kPriceMaxWidth,
                              /*keepFitting=*/true);
    if (!m_pPriceLabel) {
        platform::log("UIBuyItemPopup: the price label could not be made");
        return false;
    }
    m_pPriceLabel->setTextColor(kWhite);
    m_pPriceLabel->enableOutline(kPriceOutline, kPriceOutlineWidth);
    m_pPriceLabel->setPosition(kPricePosition);
    m_pPriceLabel->setTag(kTagShown);
    m_pBuyButton->addChild(m_pPriceLabel);
    return true;
}

bool UIBuyItemPopup::initCloseButton() {
    m_pCloseButton = makeCloseButton(kClosePosition);
    if (!m_pCloseButton) return false;
    m_pCloseButton->setTag(kTagShown);
    return true;
}

bool UIBuyItemPopup::initBody() {
    m_pBodyLabel = makeLabel(languageText(kTextBody), fontName(), kBodyFontSize, kBodyMaxWidth, false);
    if (!m_pBodyLabel) {
        platform::log("UIBuyItemPopup: the body label could not be made");
        return false;
    }
    m_pBodyLabel->setTextColor(kWhite);
    m_pBodyLabel->setPosition(kBodyPosition);
    m_pBodyLabel->setTag(kTagShown);
    m_pBoard->addChild(m_pBodyLabel);
    return true;
}

// ---- the index ----------------------------------------------------------------------------------

void UIBuyItemPopup::SetItemIndex(int index) {
    if (index < 0 || index >= kItemCount) {
        platform::log("UIBuyItemPopup::SetItemIndex: no in-game item %d", index);
        return;
    }
    m_nItemIndex = index;
}

int UIBuyItemPopup::getPrice(int index) const {
    if (index < 0 || index >= kItemCount) return 0;
    return m_arrPrice[static_cast<std::size_t>(index)];
}

platform::SpriteNode* UIBuyItemPopup::getGoodsPicture(int index) const {
    if (index < 0 || index >= kItemCount) return nullptr;
    return m_arrGoodsPicture[static_cast<std::size_t>(index)];
}

// ---- the show and the closes --------------------------------------------------------------------

bool UIBuyItemPopup::setInfoBeforeShowAction() {
    SetInfo();
    m_bFirstShow = false;
    if (m_pTitle) m_pTitle->setPosition(m_posTitle);
    setTaggedContentsVisible(true, {kTagShown, kTagFirstGoods + m_nItemIndex});
    if (m_pPriceLabel) m_pPriceLabel->setString(std::to_string(getPrice(m_nItemIndex)));
    return true;
}

void UIBuyItemPopup::RunShowAction() {
    // The common show clears the to-shop flag (the closing marker).
    UIStandardPopup::RunShowAction();
    if (!isShowRefused()) raiseHudButton(UI_TYPE_COIN_BTN, kCoinButtonRaisedZ);
}

void UIBuyItemPopup::RunCloseAction() {
    // On the way to the coin shop the shop takes the HUD, the dark back and the coin button over.
    if (closesPlainly()) {
        raiseHudButton(UI_TYPE_COIN_BTN, kCoinButtonRestZ);
        showBackBG(false);
        // Everything hidden first, then the board's HUD shown again.
        setHudMode(HUD_MODE_HIDE_ALL);
        setHudMode(HUD_MODE_PLAY_GAME);
    }
    run(actionHide());
}

void UIBuyItemPopup::RunCloseActionOutSideRect() {
    raiseHudButton(UI_TYPE_COIN_BTN, kCoinButtonRestZ);
    showBackBG(false);
    setHudMode(HUD_MODE_PLAY_GAME);
    run(actionHide());
}

// ---- the buttons --------------------------------------------------------------------------------

void UIBuyItemPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender || (sender != m_pBuyButton && sender != m_pCloseButton)) return;
    if (!acceptButtonTouch(type)) return;
    if (sender == m_pBuyButton) {
        buy();
        return;
    }
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}

void UIBuyItemPopup::buy() {
    UIManager* ui = UIManager::PeekInstance();
    DataInfo* coins = topic(UserSaveData::COIN_INFO);
    DataInfo* items = topic(UserSaveData::INGAME_ITEM_INFO);
    if (!ui || !coins || !items) {
        platform::log("UIBuyItemPopup: no popup manager, coin or item topic; item %d is not bought", m_nItemIndex);
        return;
    }
    const int price = getPrice(m_nItemIndex);
    if (coins->GetCoinCount() < price) {
        // The popup waits in the open list beneath the shop, which shows it again when it closes.
        m_bToShop = true;
        ui->ClosePopup(true);
        ui->OpenPopup(POPUP_IN_APP_SHOP);
        return;
    }
    // The item bar shows the new stock once the close brings the board's HUD back.
    items->AddInGameItemCount(m_nItemIndex, kPiecesPerPurchase);
    coins->AddCoinCount(-price);
    ui->ClosePopup(false);
}
