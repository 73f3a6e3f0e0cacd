// The piggy bank window (see UIPiggyBankPopup.h): its own pieces on the shared event page (the
// bank's picture, the sale badge, the notches and the balloon), the body and caption picked by the
// bank, the gauge and balloon moves of each show, the OK and close buttons, and the closes by
// close type.
//
// Invariants kept here:
// - every position is on the holder, which covers the visible screen, so the holder's space is
//   the screen's (origin bottom left);
// - the body and caption follow the bank read at each show: below kBankTakeable text 212 and
//   caption 3, from it text 213, from kBankFull text 214, both with the take caption;
// - the OK button reads the bank after it asked for the close and before anything changes it; a
//   take empties the bank only through the grant "PiggyBank", never here.
#include "events/UIPiggyBankPopup.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "common/CustomLabel.h"
#include "common/StringBy.h"
#include "events/RewardOverlayEvent.h"
#include "hud/HudTypes.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/progress.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/MyIapListenerAndroid.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"

namespace act = platform::act;

namespace {

// The sprite sheets, each added only when not loaded yet.
constexpr const char* kShopSheet = "Img/popup/popup_shop";
constexpr const char* kPiggySheet = "Img/popup/popup_event_piggy";

// The name the purchase listener grants the bank by.
constexpr const char* kGrantName = "PiggyBank";

// The bank's picture between the panel and the glow.
constexpr const char* kImageFrame = "sub_e_imege.png";

// The sale badge at (W / 2 + 150, 440) with its text at the badge's centre + (1, 3).
constexpr const char* kSaleFrame = "sub_all_sale.png";
constexpr float kSaleFromCentre = 150.f;
constexpr float kSaleY = 440.f;
constexpr const char* kSaleText = "40%\nSALE";
constexpr float kSaleFontSize = 25.f;
constexpr float kSaleMaxWidth = 70.f;
constexpr float kSaleRotation = -15.f;
const platform::Vec2 kSaleTextOffset(1.f, 3.f);

// The gauge's full scale.
constexpr float kFullPercent = 100.f;

// On the bar: the take notch at (400, bar height / 2) with a coin icon at (notch width / 2, 70);
// the full notch at (bar width - 10, bar height / 2 + 5); a coin icon at the bar's start.
constexpr const char* kTakeNotchFrame = "sub_e_gage.png";
constexpr float kTakeNotchX = 400.f;
constexpr const char* kCoinIconFrame = "a_bt_icon02.png";
constexpr float kNotchIconY = 70.f;
constexpr const char* kFullNotchFrame = "sub_e_imege04.png";
constexpr float kFullNotchFromEnd = 10.f;
constexpr float kFullNotchRaise = 5.f;
constexpr float kNotchScale = 0.85f;
// The notch labels: "x" and the bank, system font size 35, scaled back to their full size; the
// take notch's at (icon width + 50, icon height / 2) on its icon, the full one's at (picture
// width + 50, 32.5) on its picture.
constexpr const char* kNotchPrefix = "x";
constexpr float kNotchFontSize = 35.f;
constexpr float kNotchLabelGap = 50.f;
constexpr float kFullNotchLabelY = 32.5f;

// The balloon at (W / 2 - 170, 582.5), its number at its centre + (20, 10).
constexpr const char* kBalloonFrame = "sub_e_coin_a.png";
constexpr float kBalloonFromCentre = 170.f;
constexpr float kBalloonY = 582.5f;
constexpr float kBalloonScale = 1.2f;
constexpr float kBalloonFontSize = 29.f;
constexpr float kBalloonMaxWidth = 80.f;
const platform::Vec2 kBalloonTextOffset(20.f, 10.f);

// The reward overlay's home event queued by rewardAction.
constexpr int kRewardEventPriority = 0;
constexpr int kRewardListSize = MyIapListenerAndroid::kRewardListSize;

DataInfo* bankTopic() { return UserSaveData::PeekDataInfo(UserSaveData::PIGGY_BANK_INFO); }

int bankCoins() {
    DataInfo* bank = bankTopic();
    return bank ? bank->GetPiggyBankCoin() : 0;
}

}  // namespace

UIPiggyBankPopup::UIPiggyBankPopup() : UIEventPagePopup(kTextTitle, kTextBodyLow) {}

UIPiggyBankPopup::~UIPiggyBankPopup() = default;

float UIPiggyBankPopup::gaugePercent(int coins) {
    return static_cast<float>(coins) / static_cast<float>(kBankFull) * kFullPercent;
}

// ---- the build ----------------------------------------------------------------------------------

bool UIPiggyBankPopup::init() {
    loadSheets({kShopSheet, kPiggySheet}, /*always=*/false);
    return UIEventPagePopup::init();
}

bool UIPiggyBankPopup::setDefaultInfo() {
    UIEventPagePopup::setDefaultInfo();
    setOpacity(0);
    return true;
}

bool UIPiggyBankPopup::initCentrePicture(const platform::Vec2& at) {
    return placePicture(m_pBoard, kImageFrame, at) != nullptr;
}

bool UIPiggyBankPopup::initPicturesOver() {
    platform::SpriteNode* sale = placePicture(m_pBoard, kSaleFrame, platform::Vec2(m_fWidth / 2.f + kSaleFromCentre, kSaleY));
    if (!sale) return false;
    CustomLabel* text = makeLabel(kSaleText, kSaleFontSize, kSaleMaxWidth);
    if (!text) return false;
    text->setRotation(kSaleRotation);
    text->setPosition(centreOf(sale) + kSaleTextOffset);
    sale->addChild(text);
    return true;
}

platform::TextItem* UIPiggyBankPopup::addNotchLabel(platform::Node* parent, int coins, const platform::Vec2& at) {
    platform::TextItem* label = platform::TextItem::createSystem(kNotchPrefix + std::to_string(coins), fontName(),
                                                                 kNotchFontSize, platform::Size(),
                                                                 platform::TextHAlign::Center, platform::TextVAlign::Center);
    if (!label) return nullptr;
    // The notch pictures are drawn at kNotchScale; the label keeps its full size.
    label->setScale(1.f / kNotchScale);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

bool UIPiggyBankPopup::initGaugeParts(const platform::Vec2&) {
    m_pGaugeBar->setPercentage(gaugePercent(bankCoins()));
    const platform::Size bar = m_pGaugeBar->contentSize();

    m_pTakeNotch = placePicture(m_pGaugeBar, kTakeNotchFrame, platform::Vec2(kTakeNotchX, bar.height / 2.f));
    if (!m_pTakeNotch) return false;
    platform::SpriteNode* takeIcon =
        placePicture(m_pTakeNotch, kCoinIconFrame, platform::Vec2(m_pTakeNotch->contentSize().width / 2.f, kNotchIconY));
    if (!takeIcon) return false;
    takeIcon->setScale(kNotchScale);
    const platform::Size icon = takeIcon->contentSize();
    if (!addNotchLabel(takeIcon, kBankTakeable, platform::Vec2(icon.width + kNotchLabelGap, icon.height / 2.f))) {
        return false;
    }

    platform::SpriteNode* fullNotch =
        placePicture(m_pGaugeBar, kFullNotchFrame, platform::Vec2(bar.width - kFullNotchFromEnd, bar.height / 2.f + kFullNotchRaise));
    if (!fullNotch) return false;
    fullNotch->setScale(kNotchScale);
    if (!addNotchLabel(fullNotch, kBankFull,
                       platform::Vec2(fullNotch->contentSize().width + kNotchLabelGap, kFullNotchLabelY))) {
        return false;
    }

    return placePicture(m_pGaugeBar, kCoinIconFrame, platform::Vec2(0.f, bar.height / 2.f)) != nullptr;
}

bool UIPiggyBankPopup::initTopPiece() {
    m_pBalloon = placePicture(m_pBoard, kBalloonFrame, platform::Vec2(m_fWidth / 2.f - kBalloonFromCentre, kBalloonY));
    if (!m_pBalloon) return false;
    m_pBalloon->setScale(kBalloonScale);
    m_pBalloonLabel = makeLabel(kBalloonStartText, kBalloonFontSize, kBalloonMaxWidth);
    if (!m_pBalloonLabel) return false;
    m_pBalloonLabel->setPosition(centreOf(m_pBalloon) + kBalloonTextOffset);
    m_pBalloon->addChild(m_pBalloonLabel);
    return true;
}

// ---- the show -----------------------------------------------------------------------------------

bool UIPiggyBankPopup::setInfoBeforeShowAction() {
    if (!UIStandardPopup::setInfoBeforeShowAction()) return false;
    changeLabel();
    return true;
}

void UIPiggyBankPopup::RunShowAction() {
    UIStandardPopup::RunShowAction();
    if (!isShowRefused()) gaugeAction();
}

void UIPiggyBankPopup::changeLabel() {
    const int coins = bankCoins();
    int body = kTextBodyLow;
    int caption = kTextCaptionPlay;
    if (coins >= kBankFull) {
        body = kTextBodyFull;
        caption = kTextCaptionTake;
    } else if (coins >= kBankTakeable) {
        body = kTextBodyTakeable;
        caption = kTextCaptionTake;
    }
    if (m_pBodyLabel) m_pBodyLabel->setString(languageText(body));
    if (m_pOkButton) setButtonCaption(m_pOkButton, languageText(caption));
}

void UIPiggyBankPopup::gaugeAction() {
    const int coins = bankCoins();
    if (m_pGaugeBar) {
        m_pGaugeBar->run(act::sequence({act::wait(kGaugeDelay), act::progressTo(kGaugeMoveTime, gaugePercent(coins))}));
    }
    if (m_pBalloonLabel) {
        if (StringBy* count = StringBy::create(kGaugeMoveTime, coins, std::string(), false)) {
            m_pBalloonLabel->run(act::sequence({act::wait(kGaugeDelay), count}));
        }
    }
}

// ---- touches ------------------------------------------------------------------------------------

void UIPiggyBankPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender || (sender != m_pOkButton && sender != m_pCloseButton)) return;
    if (!acceptButtonTouch(type)) return;
    if (sender == m_pCloseButton) {
        if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
        return;
    }
    onOk();
}

void UIPiggyBankPopup::onOk() {
    UIManager* ui = UIManager::PeekInstance();
    // The close runs at the manager's next action step, so the close type set below is the one it
    // reads.
    if (ui) ui->ClosePopup(false);
    const int coins = bankCoins();
    if (coins < kBankTakeable) {
        EventManager* events = EventManager::GetInstance();
        if (events && events->GetEventCount() > 0) events->PopAllEvent();
        m_eCloseType = CLOSE_TYPE_TO_START;
        if (ui) ui->OpenPopup(POPUP_START_INFO);
        return;
    }
    // A fill or count still running from the show would bring the old bank back.
    if (m_pGaugeBar) {
        m_pGaugeBar->stopActions();
        m_pGaugeBar->setPercentage(0.f);
    }
    if (m_pBalloonLabel) {
        m_pBalloonLabel->stopActions();
        m_pBalloonLabel->setString("0");
    }
    m_eCloseType = CLOSE_TYPE_TAKEN;
    MyIapListenerAndroid::GetInstance()->Buy_Inapp_Item_Success(kGrantName);
}

// ---- the close ----------------------------------------------------------------------------------

void UIPiggyBankPopup::RunCloseAction() {
    switch (m_eCloseType) {
        case CLOSE_TYPE_NORMAL:
            showBackBG(false);
            setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
            break;
        case CLOSE_TYPE_TAKEN:
            // The dark back stays under the pay-out.
            setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
            break;
        case CLOSE_TYPE_TO_START:
            // The level start popup sets the HUD and the dark back itself.
            break;
    }
    run(actionHide());
}

void UIPiggyBankPopup::RunCloseActionOutSideRect() {
    if (m_eCloseType != CLOSE_TYPE_TAKEN) showBackBG(false);
    setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
    run(actionHide());
}

void UIPiggyBankPopup::resetCloseMarker() { m_eCloseType = CLOSE_TYPE_NORMAL; }

bool UIPiggyBankPopup::closesPlainly() const { return m_eCloseType == CLOSE_TYPE_NORMAL; }

// ---- the reward overlay of the whole bank ---------------------------------------------------------

void UIPiggyBankPopup::rewardAction() {
    if (!m_pGaugeBar) return;
    const int coins = bankCoins();
    std::vector<int> rewards(static_cast<std::size_t>(kRewardListSize), 0);
    rewards[DataInfo::REWARD_COIN] = coins;
    rewardoverlay::Queue(typeName(), rewards, kRewardEventPriority);
    if (DataInfo* coinTopic = UserSaveData::PeekDataInfo(UserSaveData::COIN_INFO)) coinTopic->AddCoinCount(coins);
}
