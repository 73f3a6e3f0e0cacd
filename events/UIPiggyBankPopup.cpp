// The piggy bank window (see UIPiggyBankPopup.h): its full-screen build, the body and caption
// picked by the bank, the gauge and balloon moves of each show, the OK and close buttons, and the
// closes by close type.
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
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "hud/HudTypes.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/progress.h"
#include "platform/runtime.h"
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

// The pictures behind the gauge, in the order they are added, at (W / 2, y).
constexpr const char* kBackFrame = "sub_all_back.png";
constexpr float kBackY = 405.f;
constexpr const char* kImageFrame = "sub_e_imege.png";
constexpr float kImageY = 470.f;
constexpr const char* kGlowFrame = "sub_all_eff.png";
constexpr float kGlowY = 485.f;

// The sale badge at (W / 2 + 150, 440) with its text at the badge's centre + (1, 3).
constexpr const char* kSaleFrame = "sub_all_sale.png";
constexpr float kSaleFromCentre = 150.f;
constexpr float kSaleY = 440.f;
constexpr const char* kSaleText = "40%\nSALE";
constexpr float kSaleFontSize = 25.f;
constexpr float kSaleMaxWidth = 70.f;
constexpr float kSaleRotation = -15.f;
const platform::Vec2 kSaleTextOffset(1.f, 3.f);

// The OK button at (W / 2, 100).
constexpr const char* kOkFrame = "a_bt_01.png";
constexpr float kOkY = 100.f;

// The body at (W / 2, 205).
constexpr float kBodyY = 205.f;
constexpr float kBodyFontSize = 33.f;
constexpr float kBodyMaxWidth = 800.f;
constexpr platform::Color4B kWhite(255, 255, 255, 255);

// The curtains: the sides at (163.5, H - 285) and (W - 163.5, H - 285), the right one mirrored;
// the top one at (W / 2, H - 59.5).
constexpr const char* kSideCurtainFrame = "shop_deco_01.png";
constexpr const char* kTopCurtainFrame = "shop_deco_02.png";
constexpr float kCurtainFromSide = 163.5f;
constexpr float kCurtainFromTop = 285.f;
constexpr float kTopCurtainFromTop = 59.5f;

// The close button at (W - 60, H - 50).
constexpr float kCloseFromRight = 60.f;
constexpr float kCloseFromTop = 50.f;

// The gauge at (W / 2, 290): the back, and the bar filling left to right.
constexpr const char* kGaugeBackFrame = "sub_all_gage02.png";
constexpr const char* kGaugeBarFrame = "sub_all_gage01.png";
constexpr float kGaugeY = 290.f;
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

platform::Vec2 centreOf(const platform::Node* node) {
    const platform::Size& size = node->contentSize();
    return platform::Vec2(size.width / 2.f, size.height / 2.f);
}

// A centred label of the language's font fitted to `maxWidth` (again whenever its text changes
// while shown); null (logged).
CustomLabel* makeLabel(const std::string& text, float size, float maxWidth) {
    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    const std::string font = language ? language->GetFontName() : std::string();
    CustomLabel* label = CustomLabel::create(text, font, size, platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                             platform::TextVAlign::Center, maxWidth, true, false);
    if (!label) platform::log("UIPiggyBankPopup: no label \"%s\"", text.c_str());
    return label;
}

}  // namespace

UIPiggyBankPopup::UIPiggyBankPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {
    const platform::Size vs = platform::Runtime::instance().visibleSize();
    m_fWidth = vs.width;
    m_fHeight = vs.height;
}

UIPiggyBankPopup::~UIPiggyBankPopup() = default;

float UIPiggyBankPopup::gaugePercent(int coins) {
    return static_cast<float>(coins) / static_cast<float>(kBankFull) * kFullPercent;
}

// ---- the build ----------------------------------------------------------------------------------

bool UIPiggyBankPopup::init() {
    loadSheets({kShopSheet, kPiggySheet}, /*always=*/false);
    if (!UIBasePopup::init() || !initBackGround() || !setDefaultInfo()) {
        platform::log("UIPiggyBankPopup: the popup could not be built");
        return false;
    }
    if (!initPictures() || !initOkButton() || !initBody() || !initCurtain() || !initTitle() || !initCloseButton() ||
        !initGauge() || !initBalloon()) {
        platform::log("UIPiggyBankPopup: the popup could not be built");
        return false;
    }
    return true;
}

bool UIPiggyBankPopup::initBackGround() { return makeScreenBoard(kBoardFrame); }

bool UIPiggyBankPopup::setDefaultInfo() {
    placeAtCentre();
    setOpacity(0);
    m_bEnableRectCollision = false;
    return true;
}

platform::SpriteNode* UIPiggyBankPopup::addPicture(platform::Node* parent, const char* frame, const platform::Vec2& at) {
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame);
    if (!sprite) {
        platform::log("UIPiggyBankPopup: no picture %s", frame);
        return nullptr;
    }
    sprite->setPosition(at);
    parent->addChild(sprite);
    return sprite;
}

bool UIPiggyBankPopup::initPictures() {
    const float mid = m_fWidth / 2.f;
    if (!addPicture(m_pBoard, kBackFrame, platform::Vec2(mid, kBackY)) ||
        !addPicture(m_pBoard, kImageFrame, platform::Vec2(mid, kImageY)) ||
        !addPicture(m_pBoard, kGlowFrame, platform::Vec2(mid, kGlowY))) {
        return false;
    }
    platform::SpriteNode* sale = addPicture(m_pBoard, kSaleFrame, platform::Vec2(mid + kSaleFromCentre, kSaleY));
    if (!sale) return false;
    CustomLabel* text = makeLabel(kSaleText, kSaleFontSize, kSaleMaxWidth);
    if (!text) return false;
    text->setRotation(kSaleRotation);
    text->setPosition(centreOf(sale) + kSaleTextOffset);
    sale->addChild(text);
    return true;
}

bool UIPiggyBankPopup::initOkButton() {
    m_pOkButton = makeTouchButton(kOkFrame);
    if (!m_pOkButton) return false;
    m_pOkButton->setPosition(platform::Vec2(m_fWidth / 2.f, kOkY));
    m_pBoard->addChild(m_pOkButton);
    return setButtonCaption(m_pOkButton, languageText(kTextCaptionPlay));
}

bool UIPiggyBankPopup::initBody() {
    m_pBodyLabel = makeLabel(languageText(kTextBodyLow), kBodyFontSize, kBodyMaxWidth);
    if (!m_pBodyLabel) return false;
    m_pBodyLabel->setTextColor(kWhite);
    m_pBodyLabel->setPosition(platform::Vec2(m_fWidth / 2.f, kBodyY));
    m_pBoard->addChild(m_pBodyLabel);
    return true;
}

bool UIPiggyBankPopup::initCurtain() {
    m_pLeftCurtain = addPicture(m_pBoard, kSideCurtainFrame, platform::Vec2(kCurtainFromSide, m_fHeight - kCurtainFromTop));
    m_pTopCurtain = addPicture(m_pBoard, kTopCurtainFrame, platform::Vec2(m_fWidth / 2.f, m_fHeight - kTopCurtainFromTop));
    m_pRightCurtain =
        addPicture(m_pBoard, kSideCurtainFrame, platform::Vec2(m_fWidth - kCurtainFromSide, m_fHeight - kCurtainFromTop));
    if (!m_pLeftCurtain || !m_pTopCurtain || !m_pRightCurtain) return false;
    m_pRightCurtain->setScaleX(-1.f);
    return true;
}

bool UIPiggyBankPopup::initTitle() { return makeScreenTitle(kTextTitle) != nullptr; }

bool UIPiggyBankPopup::initCloseButton() {
    m_pCloseButton = makeCloseButton(platform::Vec2(m_fWidth - kCloseFromRight, m_fHeight - kCloseFromTop));
    return m_pCloseButton != nullptr;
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

bool UIPiggyBankPopup::initGauge() {
    const platform::Vec2 at(m_fWidth / 2.f, kGaugeY);
    m_pGaugeBack = addPicture(m_pBoard, kGaugeBackFrame, at);
    if (!m_pGaugeBack) return false;
    platform::SpriteNode* fill = platform::SpriteNode::createWithFrameName(kGaugeBarFrame);
    m_pGaugeBar = fill ? platform::ProgressNode::create(fill) : nullptr;
    if (!m_pGaugeBar) {
        platform::log("UIPiggyBankPopup: no gauge bar");
        return false;
    }
    m_pGaugeBar->setType(platform::ProgressType::Bar);
    m_pGaugeBar->setMidpoint(platform::Vec2(0.f, 0.f));
    m_pGaugeBar->setBarChangeRate(platform::Vec2(1.f, 0.f));
    m_pGaugeBar->setPosition(at);
    m_pGaugeBar->setPercentage(gaugePercent(bankCoins()));
    m_pBoard->addChild(m_pGaugeBar);
    const platform::Size bar = m_pGaugeBar->contentSize();

    m_pTakeNotch = addPicture(m_pGaugeBar, kTakeNotchFrame, platform::Vec2(kTakeNotchX, bar.height / 2.f));
    if (!m_pTakeNotch) return false;
    platform::SpriteNode* takeIcon =
        addPicture(m_pTakeNotch, kCoinIconFrame, platform::Vec2(m_pTakeNotch->contentSize().width / 2.f, kNotchIconY));
    if (!takeIcon) return false;
    takeIcon->setScale(kNotchScale);
    const platform::Size icon = takeIcon->contentSize();
    if (!addNotchLabel(takeIcon, kBankTakeable, platform::Vec2(icon.width + kNotchLabelGap, icon.height / 2.f))) {
        return false;
    }

    platform::SpriteNode* fullNotch =
        addPicture(m_pGaugeBar, kFullNotchFrame, platform::Vec2(bar.width - kFullNotchFromEnd, bar.height / 2.f + kFullNotchRaise));
    if (!fullNotch) return false;
    fullNotch->setScale(kNotchScale);
    if (!addNotchLabel(fullNotch, kBankFull,
                       platform::Vec2(fullNotch->contentSize().width + kNotchLabelGap, kFullNotchLabelY))) {
        return false;
    }

    return addPicture(m_pGaugeBar, kCoinIconFrame, platform::Vec2(0.f, bar.height / 2.f)) != nullptr;
}

bool UIPiggyBankPopup::initBalloon() {
    m_pBalloon = addPicture(m_pBoard, kBalloonFrame, platform::Vec2(m_fWidth / 2.f - kBalloonFromCentre, kBalloonY));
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
    if (EventManager* events = EventManager::GetInstance()) {
        EventManager::tEvent event;
        event.nPriority = kRewardEventPriority;
        event.pCallbackAction = act::call([rewards] {
            FxManager* fx = FxManager::GetInstance();
            BaseFx* overlay = fx ? fx->GetFx(FxManager::FX_REWARD) : nullptr;
            if (!overlay) {
                platform::log("UIPiggyBankPopup: no reward overlay");
                return;
            }
            overlay->RunShowRewardFx(rewards);
        });
        events->AddEvent(std::move(event));
    } else {
        platform::log("UIPiggyBankPopup: no home event queue: the bank's reward overlay is not shown");
    }
    if (DataInfo* coinTopic = UserSaveData::PeekDataInfo(UserSaveData::COIN_INFO)) coinTopic->AddCoinCount(coins);
}
