// The shared body of the buy popups (see UIBuyGoodsPopup.h): the build from a popup's goods table,
// the show of the held goods, the purchase or the way to the coin shop, and the common closes.
//
// Invariants kept here: the index is checked by the setter only, so every read of the prices and
// the pictures is in range; the pieces are added before the coins are spent (each write is saved
// at once); nothing is added or spent without the coin topic and the goods' topic.
#include "popups/shop/UIBuyGoodsPopup.h"

#include <cstddef>
#include <string>

#include "common/CustomLabel.h"
#include "hud/HudTypes.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"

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

UIBuyGoodsPopup::UIBuyGoodsPopup(const Goods& goods)
    : UIStandardPopup(kBoardFrame, /*rectCollision=*/true), m_goods(goods) {}

// ---- the build ----------------------------------------------------------------------------------

bool UIBuyGoodsPopup::init() {
    loadSheets({kStartPopupSheet}, /*always=*/true);
    if (!UIStandardPopup::init()) return false;
    m_pBoard->setTag(kTagShown);
    if (!initTitle() || !initGoodsPanel() || !initGoodsPictures() || !initBuyButton() || !initCloseButton() ||
        !initBody()) {
        platform::log("%s: the popup could not be built", typeName());
        return false;
    }
    return true;
}

bool UIBuyGoodsPopup::initTitle() {
    // The title sits at the board popups' title place.
    CustomLabel* title = makeBoardTitle(kTextTitle);
    if (!title) return false;
    title->setTag(kTagShown);
    return true;
}

bool UIBuyGoodsPopup::initGoodsPanel() {
    m_pGoodsPanel = platform::SpriteNode::createWithFrameName(kGoodsPanelFrame);
    if (!m_pGoodsPanel) {
        platform::log("%s: no goods panel %s", typeName(), kGoodsPanelFrame);
        return false;
    }
    m_pGoodsPanel->setPosition(kGoodsPanelPosition);
    m_pGoodsPanel->setTag(kTagShown);
    m_pBoard->addChild(m_pGoodsPanel);
    return true;
}

bool UIBuyGoodsPopup::initGoodsPictures() {
    const platform::Size& panel = m_pGoodsPanel->contentSize();
    const platform::Vec2 centre(panel.width / 2.f, panel.height / 2.f);
    for (int i = 0; i < m_goods.count; ++i) {
        platform::SpriteNode* picture = platform::SpriteNode::createWithFrameName(m_goods.frames[i]);
        if (!picture) {
            platform::log("%s: no picture %s for %s %d", typeName(), m_goods.frames[i], m_goods.kind, i);
            return false;
        }
        picture->setScale(m_goods.scale);
        picture->setPosition(centre);
        picture->setTag(kTagFirstGoods + i);
        m_pGoodsPanel->addChild(picture);
        m_arrGoodsPicture[static_cast<std::size_t>(i)] = picture;
    }
    m_pCountLabel = makeLabel(kCountPrefix + std::to_string(kPiecesPerPurchase), fontName(), kCountFontSize,
                              kCountMaxWidth, false);
    if (!m_pCountLabel) {
        platform::log("%s: the count label could not be made", typeName());
        return false;
    }
    m_pCountLabel->setTextColor(kWhite);
    m_pCountLabel->enableOutline(kCountOutline, kCountOutlineWidth);
    m_pCountLabel->setPosition(kCountPosition);
    m_pCountLabel->setTag(kTagShown);
    m_pGoodsPanel->addChild(m_pCountLabel);
    return true;
}

bool UIBuyGoodsPopup::initBuyButton() {
    m_pBuyButton = makeTouchButton(kBuyButtonFrame);
    if (!m_pBuyButton) return false;
    m_pBuyButton->setPosition(kBuyButtonPosition);
    m_pBuyButton->setTag(kTagShown);
    m_pBoard->addChild(m_pBuyButton);

    // The coin is a picture only: it takes no touch, so a tap on it reaches the buy button.
    m_pCoinPicture = platform::ui::PushButton::create(kCoinFrame, std::string(), std::string(),
                                                      platform::ui::TextureSource::Frame);
    if (!m_pCoinPicture) {
        platform::log("%s: the coin picture %s could not be made", typeName(), kCoinFrame);
        return false;
    }
    m_pCoinPicture->setTouchEnabled(false);
    m_pCoinPicture->setPosition(kCoinPosition);
    m_pCoinPicture->setTag(kTagShown);
    m_pBuyButton->addChild(m_pCoinPicture);

    m_pPriceLabel = makeLabel(std::to_string(getPrice(m_nIndex)), fontName(), kPriceFontSize, kPriceMaxWidth,
                              /*keepFitting=*/true);
    if (!m_pPriceLabel) {
        platform::log("%s: the price label could not be made", typeName());
        return false;
    }
    m_pPriceLabel->setTextColor(kWhite);
    m_pPriceLabel->enableOutline(kPriceOutline, kPriceOutlineWidth);
    m_pPriceLabel->setPosition(kPricePosition);
    m_pPriceLabel->setTag(kTagShown);
    m_pBuyButton->addChild(m_pPriceLabel);
    return true;
}

bool UIBuyGoodsPopup::initCloseButton() {
    m_pCloseButton = makeCloseButton(kClosePosition);
    if (!m_pCloseButton) return false;
    m_pCloseButton->setTag(kTagShown);
    return true;
}

bool UIBuyGoodsPopup::initBody() {
    m_pBodyLabel = makeLabel(languageText(kTextBody), fontName(), kBodyFontSize, kBodyMaxWidth, false);
    if (!m_pBodyLabel) {
        platform::log("%s: the body label could not be made", typeName());
        return false;
    }
    m_pBodyLabel->setTextColor(kWhite);
    m_pBodyLabel->setPosition(kBodyPosition);
    m_pBodyLabel->setTag(kTagShown);
    m_pBoard->addChild(m_pBodyLabel);
    return true;
}

// ---- the index ----------------------------------------------------------------------------------

bool UIBuyGoodsPopup::setGoodsIndex(int index) {
    if (!isGoodsIndex(index)) {
        platform::log("%s%d", m_goods.refusedIndexLog, index);
        return false;
    }
    m_nIndex = index;
    return true;
}

int UIBuyGoodsPopup::getPrice(int index) const {
    if (!isGoodsIndex(index)) return 0;
    return m_goods.prices[index];
}

platform::SpriteNode* UIBuyGoodsPopup::getGoodsPicture(int index) const {
    if (!isGoodsIndex(index)) return nullptr;
    return m_arrGoodsPicture[static_cast<std::size_t>(index)];
}

// ---- the show and the closes --------------------------------------------------------------------

bool UIBuyGoodsPopup::setInfoBeforeShowAction() {
    SetInfo();
    m_bFirstShow = false;
    if (m_pTitle) m_pTitle->setPosition(m_posTitle);
    setTaggedContentsVisible(true, {kTagShown, kTagFirstGoods + m_nIndex});
    if (m_pPriceLabel) m_pPriceLabel->setString(std::to_string(getPrice(m_nIndex)));
    return true;
}

void UIBuyGoodsPopup::RunShowAction() {
    UIStandardPopup::RunShowAction();
    if (!isShowRefused()) raiseHudButton(UI_TYPE_COIN_BTN, kCoinButtonRaisedZ);
}

void UIBuyGoodsPopup::RunCloseAction() {
    onClose(/*outside=*/false);
    run(actionHide());
}

void UIBuyGoodsPopup::RunCloseActionOutSideRect() {
    onClose(/*outside=*/true);
    run(actionHide());
}

void UIBuyGoodsPopup::onClose(bool outside) {
    (void)outside;
    raiseHudButton(UI_TYPE_COIN_BTN, kCoinButtonRestZ);
}

// ---- the buttons --------------------------------------------------------------------------------

void UIBuyGoodsPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender || (sender != m_pBuyButton && sender != m_pCloseButton)) return;
    if (!acceptButtonTouch(type)) return;
    if (sender == m_pBuyButton) {
        buy();
        return;
    }
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}

void UIBuyGoodsPopup::buy() {
    UIManager* ui = UIManager::PeekInstance();
    DataInfo* coins = topic(UserSaveData::COIN_INFO);
    DataInfo* goods = topic(m_goods.topic);
    if (!ui || !coins || !goods) {
        platform::log("%s: no popup manager, coin or %s topic; %s %d is not bought", typeName(), m_goods.kind,
                      m_goods.kind, m_nIndex);
        return;
    }
    const int price = getPrice(m_nIndex);
    if (coins->GetCoinCount() < price) {
        // The popup waits in the open list beneath the shop, which shows it again when it closes.
        onShortOfCoins();
        ui->ClosePopup(true);
        ui->OpenPopup(POPUP_IN_APP_SHOP);
        return;
    }
    (goods->*m_goods.addPieces)(m_nIndex, kPiecesPerPurchase);
    coins->AddCoinCount(-price);
    ui->ClosePopup(false);
    onBought(*ui);
}
