// The ceiling window (see UICeilingPopup.h): its own pieces on the shared event page (the ceiling
// picture, the key and the gauge label), the reward row of each show with its frame, the body and
// gauge fill by the piggy bank, the OK and close buttons, the closes by close type, and the
// members no flow calls.
//
// Invariants kept here:
// - every position is on the holder, which covers the visible screen, so the holder's space is
//   the screen's (origin bottom left);
// - at most one reward frame exists: each show removes the one before it first;
// - the row pointer is the ceiling topic's and is only read, never freed here.
#include "events/UICeilingPopup.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "common/TextFormat.h"
#include "events/RewardOverlayEvent.h"
#include "hud/HudTypes.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/progress.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui_button.h"
#include "savedata/MyIapListenerAndroid.h"
#include "savedata/UserSaveData.h"

namespace act = platform::act;

namespace {

// The sprite sheet, added only when not loaded yet.
constexpr const char* kShopSheet = "Img/popup/popup_shop";

// The ceiling picture between the panel and the glow.
constexpr const char* kImageFrame = "sub_ex_imege_01.png";

// The body at (W / 2, 200), size 38: lower and larger than the other pages'.
constexpr float kBodyY = 200.f;
constexpr float kBodyFontSize = 38.f;

// The gauge's full scale.
constexpr float kFullPercent = 100.f;

// The key at the bar's start, (0, bar height / 2).
constexpr const char* kKeyFrame = "sub_ex_key.png";
// The gauge label over the gauge back's centre, in the system font.
constexpr float kGaugeLabelFontSize = 28.f;
constexpr const char* kGaugeLabelSeparator = "/";

// The reward frame at (back width, back height x kRewardFrameHeightShare) on the gauge back, its
// picture at the frame's centre at kRewardPictureScale, and the caption on the picture at
// (picture width, picture height x kRewardCaptionHeightShare), in the system font at
// kRewardCaptionFontSize, drawn at kRewardCaptionScale.
constexpr float kRewardFrameHeightShare = 0.55f;
constexpr float kRewardPictureScale = 0.5f;
constexpr float kRewardCaptionHeightShare = 0.2f;
constexpr float kRewardCaptionFontSize = 25.f;
constexpr float kRewardCaptionScale = 2.f;
constexpr const char* kCountPrefix = "X";

// The reward types of the table (DataInfo::eRewardItemKind) and the pictures this window shows.
struct tRewardPicture {
    int type;
    const char* frame;
};
constexpr tRewardPicture kRewardPictures[] = {
    {DataInfo::REWARD_COIN, "a_icon_item_10.png"},
    {DataInfo::REWARD_HEART_INF_TIME, "a_icon_item_09.png"},
    {DataInfo::REWARD_INGAME_ITEM_1, "a_icon_item_01.png"},
    {DataInfo::REWARD_INGAME_ITEM_2, "a_icon_item_02.png"},
    {DataInfo::REWARD_INGAME_ITEM_3, "a_icon_item_03.png"},
    {DataInfo::REWARD_INGAME_ITEM_4, "a_icon_item_04.png"},
    {DataInfo::REWARD_HEART, "a_icon_item_08.png"},
};

// The reward overlay's home event queued by rewardAction.
constexpr int kRewardEventPriority = 0;
constexpr int kRewardListSize = MyIapListenerAndroid::kRewardListSize;

const platform::Vec2 kCentred(0.5f, 0.5f);

DataInfo* ceilingTopic() { return UserSaveData::PeekDataInfo(UserSaveData::CEILING_INFO); }

int conditionCount() {
    DataInfo* ceiling = ceilingTopic();
    return ceiling ? ceiling->fnGetConditionCountCeilingUserData() : 0;
}

int bankCoins() {
    DataInfo* bank = UserSaveData::PeekDataInfo(UserSaveData::PIGGY_BANK_INFO);
    return bank ? bank->GetPiggyBankCoin() : 0;
}

std::string countText(int count, int needed) {
    return std::to_string(count) + kGaugeLabelSeparator + std::to_string(needed);
}

}  // namespace

UICeilingPopup::UICeilingPopup() : UIEventPagePopup(kTextTitle, kTextBodyLow, kBodyY, kBodyFontSize) {}

UICeilingPopup::~UICeilingPopup() = default;

float UICeilingPopup::conditionPercent(int count, int needed) {
    if (needed == 0) return count > 0 ? kFullPercent : 0.f;
    const float percent = static_cast<float>(count) / static_cast<float>(needed) * kFullPercent;
    // Kept within the gauge before the whole part is taken, so no value is ever out of range.
    if (!(percent > 0.f)) return 0.f;
    if (percent >= kFullPercent) return kFullPercent;
    return std::trunc(percent);
}

float UICeilingPopup::bankPercent(int coins) {
    return static_cast<float>(coins) / static_cast<float>(kBankFull) * kFullPercent;
}

const char* UICeilingPopup::rewardPicture(int type) {
    for (const tRewardPicture& picture : kRewardPictures) {
        if (picture.type == type) return picture.frame;
    }
    return nullptr;
}

// ---- the build ----------------------------------------------------------------------------------

bool UICeilingPopup::init() {
    loadSheets({kShopSheet}, /*always=*/false);
    return UIEventPagePopup::init();
}

bool UICeilingPopup::setDefaultInfo() {
    UIEventPagePopup::setDefaultInfo();
    setOpacity(0);
    return true;
}

bool UICeilingPopup::initCentrePicture(const platform::Vec2& at) {
    return placePicture(m_pBoard, kImageFrame, at) != nullptr;
}

bool UICeilingPopup::initGaugeParts(const platform::Vec2& at) {
    m_pGaugeBar->setPercentage(bankPercent(bankCoins()));
    m_pKey = placePicture(m_pGaugeBar, kKeyFrame, platform::Vec2(0.f, m_pGaugeBar->contentSize().height / 2.f));
    if (!m_pKey) return false;
    // On the holder at the gauge back's centre, after the bar, so the count reads over the fill.
    m_pGaugeLabel = platform::TextItem::createSystem(kGaugeStartText, fontName(), kGaugeLabelFontSize, platform::Size(),
                                                     platform::TextHAlign::Center, platform::TextVAlign::Center);
    if (!m_pGaugeLabel) return false;
    m_pGaugeLabel->setAnchorPoint(kCentred);
    m_pGaugeLabel->setPosition(at);
    m_pBoard->addChild(m_pGaugeLabel);
    return true;
}

bool UICeilingPopup::initTopPiece() { return true; }

void UICeilingPopup::initBalloonImg() {}

// ---- the show -----------------------------------------------------------------------------------

bool UICeilingPopup::setInfoBeforeShowAction() {
    DataInfo* ceiling = ceilingTopic();
    DataInfo::tagCEILINGREWARDDATA* row = ceiling ? ceiling->fnCurrentCeilingRewardData() : nullptr;
    if (!row) {
        m_pRewardRow = nullptr;
        platform::log("%s: no current ceiling reward; nothing is shown", typeName());
        if (GameManager* game = GameManager::PeekInstance()) game->fnCeilingNextStep();
        return false;
    }
    m_pRewardRow = row;
    setGaugeAndReward();
    UIEventPagePopup::setInfoBeforeShowAction();
    changeLabel();
    return true;
}

void UICeilingPopup::setGaugeAndReward() {
    if (m_pRewardFrame) {
        m_pRewardFrame->removeFromParent();
        m_pRewardFrame = nullptr;
    }
    const int count = conditionCount();
    const int needed = m_pRewardRow->nConditionStageCount;
    if (m_pGaugeBar) {
        // A fill still running from the show before would carry the old value on.
        m_pGaugeBar->stopActions();
        m_pGaugeBar->setPercentage(conditionPercent(count, needed));
    }
    if (m_pGaugeLabel) m_pGaugeLabel->setString(countText(count, needed));
    if (!buildRewardFrame()) platform::log("%s: the reward frame could not be made", typeName());
}

bool UICeilingPopup::buildRewardFrame() {
    if (!m_pGaugeBack) return false;
    const platform::Size back = m_pGaugeBack->contentSize();
    m_pRewardFrame =
        placePicture(m_pGaugeBack, kRewardFrame, platform::Vec2(back.width, back.height * kRewardFrameHeightShare));
    if (!m_pRewardFrame) return false;
    m_pRewardFrame->setAnchorPoint(kCentred);

    const int type = m_pRewardRow->nRewardItemType;
    const char* frame = rewardPicture(type);
    // Types without a picture show the empty frame only.
    if (!frame) return true;
    platform::SpriteNode* picture = placePicture(m_pRewardFrame, frame, centreOf(m_pRewardFrame));
    if (!picture) return false;
    picture->setScale(kRewardPictureScale);

    const int amount = m_pRewardRow->nRewardItemCount;
    // The minutes come from a translated text, so they go through the bounded filler only.
    const std::string text = type == DataInfo::REWARD_HEART_INF_TIME
                                 ? textformat::FillNumbers(languageText(kTextMinutes), {amount})
                                 : kCountPrefix + std::to_string(amount);
    platform::TextItem* caption =
        platform::TextItem::createSystem(text, fontName(), kRewardCaptionFontSize, platform::Size(),
                                         platform::TextHAlign::Center, platform::TextVAlign::Center);
    if (!caption) return false;
    caption->setAnchorPoint(kCentred);
    caption->setScale(kRewardCaptionScale);
    const platform::Size size = picture->contentSize();
    caption->setPosition(platform::Vec2(size.width, size.height * kRewardCaptionHeightShare));
    picture->addChild(caption);
    return true;
}

void UICeilingPopup::changeLabel() {
    const int coins = bankCoins();
    int body = kTextBodyLow;
    if (coins >= kBankFull) {
        body = kTextBodyFull;
    } else if (coins >= kBankTakeable) {
        body = kTextBodyTakeable;
    } else if (m_pOkButton) {
        setButtonCaption(m_pOkButton, languageText(kTextCaptionPlay));
    }
    if (m_pBodyLabel) m_pBodyLabel->setString(languageText(body));
}

void UICeilingPopup::RunShowAction() {
    UIEventPagePopup::RunShowAction();
    if (!isShowRefused()) gaugeAction();
}

void UICeilingPopup::gaugeAction() {
    if (!m_pGaugeBar) return;
    m_pGaugeBar->run(act::sequence({act::wait(kGaugeDelay), act::progressTo(kGaugeMoveTime, bankPercent(bankCoins()))}));
}

// ---- touches ------------------------------------------------------------------------------------

void UICeilingPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender || (sender != m_pOkButton && sender != m_pCloseButton)) return;
    if (!acceptButtonTouch(type)) return;
    UIManager* ui = UIManager::PeekInstance();
    if (!ui) return;
    ui->ClosePopup(false);
    if (sender == m_pOkButton) ui->OpenPopup(POPUP_START_INFO);
}

// ---- the close ----------------------------------------------------------------------------------

void UICeilingPopup::RunCloseAction() {
    switch (m_eCloseType) {
        case CLOSE_TYPE_NORMAL:
            showBackBG(false);
            setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
            break;
        case CLOSE_TYPE_KEEP_BACK:
            setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
            break;
    }
    run(actionHide());
}

void UICeilingPopup::RunCloseActionOutSideRect() {
    if (m_eCloseType != CLOSE_TYPE_KEEP_BACK) showBackBG(false);
    setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
    run(actionHide());
}

void UICeilingPopup::resetCloseMarker() { m_eCloseType = CLOSE_TYPE_NORMAL; }

bool UICeilingPopup::closesPlainly() const { return m_eCloseType == CLOSE_TYPE_NORMAL; }

// ---- the members no flow calls --------------------------------------------------------------------

void UICeilingPopup::CBGageUpdateAction() {
    DataInfo* ceiling = ceilingTopic();
    if (!ceiling || !m_pRewardRow || ceiling->fnGetTempInfomationCeilingUserData() <= 0) return;
    const int before = ceiling->fnGetConditionCountCeilingUserData();
    ceiling->fnCeilingUserDataConditionUpdate();
    const int after = ceiling->fnGetConditionCountCeilingUserData();
    const int needed = m_pRewardRow->nConditionStageCount;
    if (m_pGaugeBar) {
        m_pGaugeBar->stopActions();
        const float from = conditionPercent(before, needed);
        m_pGaugeBar->setPercentage(from);
        m_pGaugeBar->run(act::sequence({act::progressFromTo(kGaugeMoveTime, from, conditionPercent(after, needed)),
                                        act::wait(kGaugeMoveTime), act::call([this] { CBGageFull(); })}));
    }
    if (m_pGaugeLabel) m_pGaugeLabel->setString(countText(after, needed));
    if (m_pOkButton) m_pOkButton->setVisible(false);
    if (m_pCloseButton) m_pCloseButton->setVisible(false);
}

void UICeilingPopup::CBGageFull() {
    if (!m_pRewardRow || conditionCount() < m_pRewardRow->nConditionStageCount) return;
    const int type = m_pRewardRow->nRewardItemType;
    if (rewardPicture(type) && type >= 0 && type < kRewardListSize) {
        std::vector<int> rewards(static_cast<std::size_t>(kRewardListSize), 0);
        rewards[static_cast<std::size_t>(type)] = m_pRewardRow->nRewardItemCount;
        rewardoverlay::ShowNow(typeName(), rewards);
    }
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}

void UICeilingPopup::rewardAction() {
    const int coins = bankCoins();
    std::vector<int> rewards(static_cast<std::size_t>(kRewardListSize), 0);
    rewards[DataInfo::REWARD_COIN] = coins;
    rewardoverlay::Queue(typeName(), rewards, kRewardEventPriority);
    if (DataInfo* coinTopic = UserSaveData::PeekDataInfo(UserSaveData::COIN_INFO)) coinTopic->AddCoinCount(coins);
}
