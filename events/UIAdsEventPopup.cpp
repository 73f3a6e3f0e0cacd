// The daily rewarded videos page (see UIAdsEventPopup.h): its own pieces on the shared event page
// (the daily-ads picture, the step notches with their reward icons, the timer), the show of the
// watched count, the per-frame timer text and close, the OK and close buttons, the watched
// video's gauge sequence and its reward.
//
// Invariants kept here:
// - every position is on the holder, which covers the visible screen, so the holder's space is
//   the screen's (origin bottom left);
// - the count and the condition are read through topic 17 only, and only GaugeAction adds to it;
// - the gauge's percentages and the reward's thresholds are the same single-precision values
//   (gaugePercent), and the platform's progress action ends exactly at its target, so the bar
//   read back after the fill names the step the count reached;
// - the reward's grant follows one fixed order (infinite-heart time, coins, boosters 0 to 2,
//   in-game items 0 to 3) and passes every entry, zeros too.
#include "events/UIAdsEventPopup.h"

#include <cstddef>
#include <utility>

#include "app/GameManager.h"
#include "bridge/ADSManager.h"
#include "common/CustomLabel.h"
#include "events/RewardOverlayEvent.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/progress.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/MyIapListenerAndroid.h"
#include "savedata/UserSaveData.h"

namespace act = platform::act;

namespace {

// The sprite sheets, each added only when not loaded yet.
constexpr const char* kShopSheet = "Img/popup/popup_shop";
constexpr const char* kAdsSheet = "Img/popup/popup_event_ad";

// The daily-ads picture between the panel and the glow.
constexpr const char* kImageFrame = "sub_c_imege.png";

// The step notches, children of the bar at (x, bar height / 2), one per step before the last.
constexpr const char* kNotchFrame = "sub_e_gage.png";
constexpr float kNotchX[] = {200.f, 400.f};

// The reward icons: boosters 0 and 1 on the notches at (notch width / 2, 70), booster 2 on the bar
// at (bar width - 10, 65); drawn at kIconScale.
constexpr const char* kNotchIconFrames[] = {"a_icon_item_05.png", "a_icon_item_03.png"};
constexpr float kNotchIconY = 70.f;
constexpr const char* kBarIconFrame = "a_icon_item_07.png";
constexpr float kBarIconFromEnd = 10.f;
constexpr float kBarIconY = 65.f;
constexpr float kIconScale = 0.38f;
// Each icon's count: an engine label "x2" of size 35 in the language's font, scaled back to its
// full size, at (icon width + 30, icon height / 2).
constexpr const char* kIconCountText = "x2";
constexpr float kIconCountFontSize = 35.f;
constexpr float kIconCountGap = 30.f;

// The timer at (W / 2, 600), its text at the picture's centre + (20, 0).
constexpr const char* kTimerFrame = "sub_all_timer.png";
constexpr const char* kTimerStartText = "00:00:00";
constexpr float kTimerY = 600.f;
const platform::Vec2 kTimerTextOffset(20.f, 0.f);
constexpr float kTimerFontSize = 20.f;
constexpr float kTimerMaxWidth = 80.f;

// The thresholds of the steps: the percentages a count of 1 and 2 fills to.
constexpr float kFirstStepPercent = 1.f / static_cast<float>(UIAdsEventPopup::kDailyLimit) * UIAdsEventPopup::kFullPercent;
constexpr float kSecondStepPercent = 2.f / static_cast<float>(UIAdsEventPopup::kDailyLimit) * UIAdsEventPopup::kFullPercent;

constexpr std::size_t kRewardListSize = static_cast<std::size_t>(MyIapListenerAndroid::kRewardListSize);
constexpr int kBoosterKinds = 3;
constexpr int kInGameItemKinds = 4;

DataInfo* topic(UserSaveData::eDATA_INFO t) { return UserSaveData::PeekDataInfo(t); }
DataInfo* adsTopic() { return topic(UserSaveData::ADS_EVENT_INFO); }

}  // namespace

UIAdsEventPopup::UIAdsEventPopup() : UIEventPagePopup(kTextTitle, kTextBody, kOkFrame, kTextCaptionWatch) {}

UIAdsEventPopup::~UIAdsEventPopup() = default;

float UIAdsEventPopup::gaugePercent(int count) {
    const float steps = static_cast<float>(kDailyLimit);
    const float share = static_cast<float>(count) / steps;
    return share * kFullPercent;
}

int UIAdsEventPopup::rewardKindFor(float percent) {
    if (percent >= kFullPercent) return DataInfo::REWARD_BOOSTER_3;
    if (percent >= kSecondStepPercent) return DataInfo::REWARD_BOOSTER_2;
    if (percent >= kFirstStepPercent) return DataInfo::REWARD_BOOSTER_1;
    return -1;
}

// ---- the build ----------------------------------------------------------------------------------

bool UIAdsEventPopup::init() {
    loadSheets({kShopSheet, kAdsSheet}, /*always=*/false);
    return UIEventPagePopup::init();
}

bool UIAdsEventPopup::setDefaultInfo() {
    UIEventPagePopup::setDefaultInfo();
    setOpacity(0);
    return true;
}

bool UIAdsEventPopup::initCentrePicture(const platform::Vec2& at) {
    return placePicture(m_pBoard, kImageFrame, at) != nullptr;
}

platform::SpriteNode* UIAdsEventPopup::addRewardIcon(platform::Node* parent, const char* frame,
                                                     const platform::Vec2& at) {
    platform::SpriteNode* icon = placePicture(parent, frame, at);
    if (!icon) return nullptr;
    icon->setScale(kIconScale);
    platform::TextItem* count = platform::TextItem::createSystem(kIconCountText, fontName(), kIconCountFontSize,
                                                                 platform::Size(), platform::TextHAlign::Center,
                                                                 platform::TextVAlign::Center);
    if (!count) {
        platform::log("UIAdsEventPopup: no count label on %s", frame);
        return nullptr;
    }
    // The icon is drawn small; its count keeps its full size.
    count->setScale(1.f / kIconScale);
    const platform::Size size = icon->contentSize();
    count->setPosition(platform::Vec2(size.width + kIconCountGap, size.height / 2.f));
    icon->addChild(count);
    m_vecRewardIcons.push_back(icon);
    return icon;
}

bool UIAdsEventPopup::initGaugeParts(const platform::Vec2&) {
    const platform::Size bar = m_pGaugeBar->contentSize();
    m_vecNotches.clear();
    m_vecRewardIcons.clear();
    for (std::size_t i = 0; i < sizeof kNotchX / sizeof kNotchX[0]; ++i) {
        platform::SpriteNode* notch = placePicture(m_pGaugeBar, kNotchFrame, platform::Vec2(kNotchX[i], bar.height / 2.f));
        if (!notch) return false;
        m_vecNotches.push_back(notch);
        const platform::Vec2 iconAt(notch->contentSize().width / 2.f, kNotchIconY);
        if (!addRewardIcon(notch, kNotchIconFrames[i], iconAt)) return false;
    }
    return addRewardIcon(m_pGaugeBar, kBarIconFrame, platform::Vec2(bar.width - kBarIconFromEnd, kBarIconY)) != nullptr;
}

bool UIAdsEventPopup::initTopPiece() {
    m_pTimerPicture = placePicture(m_pBoard, kTimerFrame, platform::Vec2(m_fWidth / 2.f, kTimerY));
    if (!m_pTimerPicture) return false;
    m_pTimerLabel = makeLabel(kTimerStartText, kTimerFontSize, kTimerMaxWidth);
    if (!m_pTimerLabel) return false;
    m_pTimerLabel->setPosition(centreOf(m_pTimerPicture) + kTimerTextOffset);
    m_pTimerPicture->addChild(m_pTimerLabel);
    return true;
}

// ---- the per-frame update -------------------------------------------------------------------------

void UIAdsEventPopup::onEnter() {
    UIEventPagePopup::onEnter();
    scheduleUpdate();
}

void UIAdsEventPopup::onExit() {
    unscheduleUpdate();
    UIEventPagePopup::onExit();
}

void UIAdsEventPopup::update(float) {
    if (!isVisible()) return;
    DataInfo* ads = adsTopic();
    if (!ads) return;
    if (m_pTimerLabel) m_pTimerLabel->setString(ads->GetStringAdsLeftTimer());
    if (m_bWaitingVideo || ads->VerifyAdsEventCondition() != kConditionNoneLeft) return;
    // Asked for once: the close's own sequence and hide keep a popup action running until the popup
    // is hidden, and a popup above this one is never the one closed.
    if (popupActionRunning()) return;
    UIManager* ui = UIManager::PeekInstance();
    if (!ui) return;
    const std::vector<UIBasePopup*> open = ui->GetRenderList();
    if (open.empty() || open.back() != this) return;
    ui->ClosePopup(false);
}

// ---- the show -----------------------------------------------------------------------------------

bool UIAdsEventPopup::setInfoBeforeShowAction() {
    setContentsVisible(true);
    DataInfo* ads = adsTopic();
    if (m_pGaugeBar) m_pGaugeBar->setPercentage(gaugePercent(ads ? ads->GetAdsCount() : 0));
    m_bWaitingVideo = false;
    return true;
}

// ---- touches ------------------------------------------------------------------------------------

void UIAdsEventPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender || (sender != m_pOkButton && sender != m_pCloseButton)) return;
    // While a video is awaited OK does nothing at all.
    if (sender == m_pOkButton && m_bWaitingVideo) return;
    if (!acceptButtonTouch(type)) return;
    if (sender == m_pCloseButton) {
        if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
        return;
    }
    m_bWaitingVideo = true;
    // Coming back from the video shows no interstitial.
    if (GameManager* game = GameManager::PeekInstance()) game->setIsNoShowAdResume(true);
    ADSManager::GetInstance()->ShowAds_Reward(ADS_TYPE_DAILY_ADS);
}

// ---- the watched video --------------------------------------------------------------------------

void UIAdsEventPopup::GaugeAction() {
    if (!m_pGaugeBar) {
        platform::log("UIAdsEventPopup: no gauge bar; the video is not counted");
        return;
    }
    DataInfo* ads = adsTopic();
    if (!ads) {
        platform::log("UIAdsEventPopup: no daily ads topic; the video is not counted");
        return;
    }
    ads->AddAdsCount(1);
    const float target = gaugePercent(ads->GetAdsCount());
    platform::Action* sequence = act::sequence({act::progressTo(kFillTime, target), act::wait(kPauseTime),
                                                act::call([this] { closeSelf(); }),
                                                act::call([this] { rewardAction(); })});
    if (!sequence) {
        platform::log("UIAdsEventPopup: the gauge sequence could not be made");
        return;
    }
    sequence->setTag(kPopupActionTag);
    m_pGaugeBar->run(sequence);
    // The bar lies off the chain the home queue tests: the popup holds the popup-action tag as
    // long, so the queue, the close button and the HUD's taps wait for the sequence's own close.
    if (platform::Action* busy = act::wait(kSequenceTime)) {
        busy->setTag(kPopupActionTag);
        run(busy);
    }
}

void UIAdsEventPopup::closeSelf() {
    UIManager* ui = UIManager::PeekInstance();
    if (!ui || !ui->IsOpenPopup(kPopupType)) {
        platform::log("UIAdsEventPopup: closed before the video's reward; nothing else is closed");
        return;
    }
    const std::vector<UIBasePopup*> open = ui->GetRenderList();
    if (!open.empty() && open.back() == this) {
        ui->ClosePopup(false);
    } else {
        ui->CloseTargetPopup(kPopupType, false);
    }
}

void UIAdsEventPopup::rewardAction() {
    if (!m_pGaugeBar) return;
    std::vector<int> rewards(kRewardListSize, 0);
    const int kind = rewardKindFor(m_pGaugeBar->percentage());
    if (kind >= 0) rewards[static_cast<std::size_t>(kind)] = kRewardPieces;

    rewardoverlay::Queue(typeName(), rewards, kRewardEventPriority);

    if (DataInfo* hearts = topic(UserSaveData::HEART_INFO)) hearts->AddHeartInfTime(rewards[DataInfo::REWARD_HEART_INF_TIME]);
    if (DataInfo* coins = topic(UserSaveData::COIN_INFO)) coins->AddCoinCount(rewards[DataInfo::REWARD_COIN]);
    if (DataInfo* boosters = topic(UserSaveData::BOOSTER_INFO)) {
        for (int i = 0; i < kBoosterKinds; ++i) {
            boosters->AddBoosterCount(i, rewards[static_cast<std::size_t>(DataInfo::REWARD_BOOSTER_1 + i)]);
        }
    }
    if (DataInfo* items = topic(UserSaveData::INGAME_ITEM_INFO)) {
        for (int i = 0; i < kInGameItemKinds; ++i) {
            items->AddInGameItemCount(i, rewards[static_cast<std::size_t>(DataInfo::REWARD_INGAME_ITEM_1 + i)]);
        }
    }
}
