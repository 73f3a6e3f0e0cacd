// The common build, close and buttons of the pack offers (see UIPackOfferPopup.h).
//
// Invariants kept here:
// - every element is added to the board at z-order 0 in build order, so later ones draw above;
// - a reward list is read only through countOf, so a short list reads its missing kinds as 0;
// - the buy closes the popup before the grant, so the grant's reward overlay finds the popup gone
//   and the dark back still on.
#include "popups/shop/UIPackOfferPopup.h"

#include <cstddef>

#include "common/CustomLabel.h"
#include "common/RewardItemIcons.h"
#include "hud/HudTypes.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui_button.h"
#include "savedata/MyIapListenerAndroid.h"
#include "ui/UIManager.h"

namespace {

// The decorations and the inner back on the board.
constexpr const char* kDeco1Frame = "specialPakage_deco_01.png";
const platform::Vec2 kDeco1Position(157.f, 520.f);
constexpr const char* kDeco2Frame = "specialPakage_deco_02.png";
const platform::Vec2 kDeco2Position(717.f, 490.f);
constexpr const char* kBackFrame = "specialPakage_back.png";
const platform::Vec2 kBackPosition(427.5f, 270.f);

// The title: white with a plum outline, at the top of the special board.

// The buy button and the sale badge on it.
constexpr const char* kBuyFrame = "a_bt_01.png";
const platform::Vec2 kBuyPosition(427.5f, 35.f);
constexpr const char* kSaleFrame = "sub_all_sale.png";
const platform::Vec2 kSalePosition(255.f, 83.f);  // in the buy button's space
constexpr float kSaleScale = 1.2f;
constexpr const char* kSaleText = " 40%\nSALE";
constexpr float kSaleFontSize = 25.f;
constexpr float kSaleMaxWidth = 70.f;
const platform::Vec2 kSaleTextOffset(2.5f, 0.f);  // from the badge's centre
constexpr float kSaleTextRotation = -20.f;

// The close button.
const platform::Vec2 kClosePosition(775.f, 545.f);

// A grid cell: the kind's picture at half size, its count label at (180, 45) in the picture's
// space, scaled back up so that it keeps its size on screen.
constexpr float kRewardIconScale = 0.5f;
const platform::Vec2 kRewardLabelPosition(180.f, 45.f);
constexpr float kRewardLabelScale = 2.f;
constexpr float kRewardFontSize = 28.f;
constexpr const char* kCountPrefix = "x";

}  // namespace

UIPackOfferPopup::UIPackOfferPopup(int titleText, const char* packName)
    : UIStandardPopup(kBoardFrame, /*rectCollision=*/true), m_nTitleText(titleText), m_pPackName(packName) {}

// ---- the build ----------------------------------------------------------------------------------

bool UIPackOfferPopup::init() {
    loadSheets({kPackSheet}, /*always=*/true);
    if (!UIStandardPopup::init()) {
        platform::log("%s: the popup could not be built", typeName());
        return false;
    }
    initDeco();
    if (!initBoard()) return false;
    initReward();
    initTitleLB();
    initExtras();
    initBuyBtn();
    initCloseBtn();
    return true;
}

bool UIPackOfferPopup::initDeco() {
    auto add = [this](const char* frame, const platform::Vec2& at) -> platform::SpriteNode* {
        platform::SpriteNode* deco = platform::SpriteNode::createWithFrameName(frame);
        if (!deco) {
            platform::log("%s: no picture %s", typeName(), frame);
            return nullptr;
        }
        deco->setPosition(at);
        m_pBoard->addChild(deco);
        return deco;
    };
    m_pDeco1 = add(kDeco1Frame, kDeco1Position);
    m_pDeco2 = add(kDeco2Frame, kDeco2Position);
    return m_pDeco1 && m_pDeco2;
}

bool UIPackOfferPopup::initBoard() {
    m_pBack = platform::SpriteNode::createWithFrameName(kBackFrame);
    if (!m_pBack) {
        platform::log("%s: no picture %s; the popup is not made", typeName(), kBackFrame);
        return false;
    }
    m_pBack->setPosition(kBackPosition);
    m_pBoard->addChild(m_pBack);
    return true;
}

bool UIPackOfferPopup::initTitleLB() {
    return makeSpecialBoardTitle(m_nTitleText) != nullptr;
}

bool UIPackOfferPopup::initBuyBtn() {
    m_pBuyBtn = makeTouchButton(kBuyFrame);
    if (!m_pBuyBtn) return false;
    m_pBuyBtn->setPosition(kBuyPosition);
    m_pBoard->addChild(m_pBuyBtn);

    m_pSaleBtn = makeTouchButton(kSaleFrame);
    if (!m_pSaleBtn) return false;
    m_pSaleBtn->setPosition(kSalePosition);
    m_pSaleBtn->setScale(kSaleScale);
    m_pBuyBtn->addChild(m_pSaleBtn);

    m_pSaleLabel = makeLabel(kSaleText, kSaleFontSize, kSaleMaxWidth);
    if (!m_pSaleLabel) return false;
    const platform::Size& badge = m_pSaleBtn->contentSize();
    m_pSaleLabel->setPosition(platform::Vec2(badge.width * 0.5f + kSaleTextOffset.x,
                                             badge.height * 0.5f + kSaleTextOffset.y));
    m_pSaleLabel->setRotation(kSaleTextRotation);
    m_pSaleBtn->addChild(m_pSaleLabel);
    return true;
}

bool UIPackOfferPopup::initCloseBtn() {
    m_pCloseBtn = makeCloseButton(kClosePosition);
    return m_pCloseBtn != nullptr;
}

// ---- building the grid ------------------------------------------------------------------------

int UIPackOfferPopup::countOf(const std::vector<int>& items, int kind) {
    if (kind < 0) return 0;
    const std::size_t at = static_cast<std::size_t>(kind);
    return at < items.size() ? items[at] : 0;
}

std::string UIPackOfferPopup::rewardText(int kind, int count) const {
    if (kind == DataInfo::REWARD_HEART_INF_TIME) {
        DataInfo* topic = packTopic();
        return topic ? topic->ConvertTimerToFormat(count) : std::string();
    }
    if (kind == DataInfo::REWARD_NO_ADS) return std::string();
    return kCountPrefix + std::to_string(count);
}

CustomLabel* UIPackOfferPopup::makeLabel(const std::string& text, float fontSize, float maxWidth) {
    CustomLabel* label =
        maxWidth > 0.f
            ? CustomLabel::create(text, fontName(), fontSize, platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                  platform::TextVAlign::Center, maxWidth, false, false)
            : CustomLabel::create(text, fontName(), fontSize, platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                  platform::TextVAlign::Center, false);
    if (!label) platform::log("%s: the label \"%s\" could not be made", typeName(), text.c_str());
    return label;
}

platform::SpriteNode* UIPackOfferPopup::addRewardIcon(int kind, int count, const platform::Vec2& at) {
    const char* frame = rewardicons::Icon(kind);
    platform::SpriteNode* icon = frame ? platform::SpriteNode::createWithFrameName(frame) : nullptr;
    if (!icon) {
        platform::log("%s: no picture for reward kind %d", typeName(), kind);
        return nullptr;
    }
    icon->setPosition(at);
    icon->setScale(kRewardIconScale);
    m_pBoard->addChild(icon);
    m_vecRewardIcons.push_back(icon);

    CustomLabel* label = makeLabel(rewardText(kind, count), kRewardFontSize, 0.f);
    if (label) {
        label->setPosition(kRewardLabelPosition);
        label->setScale(kRewardLabelScale);
        icon->addChild(label);
    }
    m_vecRewardLabels.push_back(label);
    return icon;
}

// ---- the close ----------------------------------------------------------------------------------

void UIPackOfferPopup::resetCloseMarker() { m_eCloseType = CLOSE_TYPE_NORMAL; }

bool UIPackOfferPopup::closesPlainly() const { return m_eCloseType == CLOSE_TYPE_NORMAL; }

void UIPackOfferPopup::RunCloseAction() {
    setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
    // After a buy the reward overlay takes the dark back over.
    if (closesPlainly()) showBackBG(false);
    run(actionHide());
}

// ---- touches ------------------------------------------------------------------------------------

void UIPackOfferPopup::actionFeedbackBtns(platform::Node* sender) {
    if (!sender || !m_pBuyBtn || !m_pSaleBtn) return;
    if (sender == m_pBuyBtn) {
        m_pSaleBtn->setHighlighted(m_pBuyBtn->isHighlighted());
    } else if (sender == m_pSaleBtn) {
        m_pBuyBtn->setHighlighted(m_pSaleBtn->isHighlighted());
    }
}

void UIPackOfferPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender || !isVisible()) return;
    actionFeedbackBtns(sender);
    const bool buy = sender == m_pBuyBtn;
    // The badge only lights with the buy button; a release on it neither buys nor closes.
    if (!buy && sender != m_pCloseBtn) return;
    if (!acceptButtonTouch(type)) return;
    UIManager* ui = UIManager::PeekInstance();
    if (!buy) {
        if (ui) ui->ClosePopup(false);
        return;
    }
    setCloseType(CLOSE_TYPE_BUY);
    if (ui) ui->ClosePopup(false);
    MyIapListenerAndroid::GetInstance()->Buy_Inapp_Item_Success(m_pPackName);
}
