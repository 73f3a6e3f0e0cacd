// The propeller event's page (see UIPropellerPopup.h): its own pieces on the shared event page
// (the collect picture, the gauge text and icons, the stage reward and the timer), the show from
// the period as last found, the collect pictures by condition, the stage reward, the gauge with its
// reward fill and reward step, the per-frame timer and gauge texts, the OK and close buttons, and
// the closes by close type.
//
// Invariants kept here:
// - every position is on the holder, which covers the visible screen, so the holder's space is
//   the screen's (origin bottom left);
// - the period, the stages and the time text are read through topic 19 only; the reward step is
//   the one place that grants a stage and it raises the complete count in the same step, so a stop
//   before the queued event runs can never grant the stage twice;
// - the reward fill runs on the gauge bar and is the only action there, so stopping the bar's
//   actions stops the whole chain.
#include "events/UIPropellerPopup.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "common/CustomLabel.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "hud/HudTypes.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/progress.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui_button.h"
#include "savedata/EventRewardGrant.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"

namespace act = platform::act;

namespace {

constexpr const char* kShopSheet = "Img/popup/popup_shop";

// The collect picture between the panel and the glow, until the first show sets the period's.
constexpr const char* kCollectDefaultFrame = "a_icon_item_06.png";

// The white of the reward count.
constexpr platform::Color4B kWhite(255, 255, 255, 255);

// The title's text before the first show (each show sets the period's).
constexpr int kTextTitlePlaceholder = 0;

// The gauge's full scale and its text at the gauge's place.
constexpr float kFullPercent = 100.f;
constexpr float kGaugeFontSize = 30.f;
constexpr float kGaugeMaxWidth = 200.f;
// On the bar: the collect icon at its start and the stage reward at its end, both half the bar's
// height + 5 up.
constexpr float kBarIconRaise = 5.f;
constexpr float kCollectIconScale = 0.5f;
constexpr const char* kRewardDefaultFrame = "a_icon_item_05.png";
constexpr float kRewardIconScale = 0.45f;
// The reward count: an engine label at (icon width, 60) on the icon.
constexpr float kRewardCountY = 60.f;
constexpr float kRewardCountFontSize = 35.f;
constexpr float kRewardCountScale = 2.f;
constexpr const char* kCountPrefix = "x";
constexpr const char* kMinutesSuffix = "m";

// The timer at (W / 2, 600), its text at the picture's centre + (20, 0).
constexpr const char* kTimerFrame = "sub_all_timer.png";
constexpr float kTimerY = 600.f;
const platform::Vec2 kTimerTextOffset(20.f, 0.f);
constexpr float kTimerFontSize = 20.f;
constexpr float kTimerMaxWidth = 80.f;

// The collect pictures: colours 1 to 6 show their block, 7 the row and column clearer's icon, 8 to
// 10 the bomb's; the icon on the gauge of a special kind is the rocket block.
constexpr int kFirstColour = 1;
constexpr int kLastColour = 6;
constexpr int kLineClearers = 7;
constexpr int kLastCondition = 10;
constexpr const char* kColourFrameFormat = "block_basic%04d.png";
constexpr const char* kLineClearerFrame = "a_icon_item_05.png";
constexpr const char* kOtherSpecialFrame = "a_icon_item_06.png";
constexpr const char* kSpecialIconFrame = "block_rocket0000.png";

// Stage look-ups of topic 19: the next stage, the last granted one, the one before it.
constexpr int kNextStage = 0;
constexpr int kLastStage = 1;
constexpr int kStageBeforeLast = 2;

constexpr int kRewardListSize = DataInfo::REWARD_HEART + 1;

DataInfo* topic(UserSaveData::eDATA_INFO t) { return UserSaveData::PeekDataInfo(t); }
DataInfo* propellerTopic() { return topic(UserSaveData::PROPELLER_INFO); }

DataInfo::tagPROPELLEREVENTPERIOD* knownPeriod() {
    DataInfo* propeller = propellerTopic();
    return propeller ? propeller->GetPropellerEventInfo() : nullptr;
}

bool allStagesGranted() {
    DataInfo* propeller = propellerTopic();
    return !propeller || propeller->PropellerEventAllClear();
}

DataInfo::tagPROPELLEREVENTREWARDINFO* stage(int back) {
    DataInfo* propeller = propellerTopic();
    return propeller ? propeller->GetPropellerEventRewardInfo(back) : nullptr;
}

// The stage the popup shows and hands out: the last granted one once all are, else the next one.
DataInfo::tagPROPELLEREVENTREWARDINFO* shownStage() { return stage(allStagesGranted() ? kLastStage : kNextStage); }

}  // namespace

UIPropellerPopup::UIPropellerPopup() : UIEventPagePopup(kTextTitlePlaceholder, kNoText) {}

UIPropellerPopup::~UIPropellerPopup() = default;

// ---- pictures and texts by kind -------------------------------------------------------------------

std::string UIPropellerPopup::rewardCountText(int kind, int count) {
    if (kind == DataInfo::REWARD_HEART_INF_TIME) return std::to_string(count) + kMinutesSuffix;
    return kCountPrefix + std::to_string(count);
}

const char* UIPropellerPopup::rewardIconFrame(int kind) {
    switch (kind) {
        case DataInfo::REWARD_COIN: return "a_icon_item_10.png";
        case DataInfo::REWARD_HEART_INF_TIME: return "a_icon_item_09.png";
        case DataInfo::REWARD_NO_ADS: return "a_icon_item_11.png";
        case DataInfo::REWARD_BOOSTER_1: return "a_icon_item_05.png";
        case DataInfo::REWARD_BOOSTER_2: return "a_icon_item_03.png";
        case DataInfo::REWARD_BOOSTER_3: return "a_icon_item_07.png";
        case DataInfo::REWARD_INGAME_ITEM_1: return "a_icon_item_01.png";
        case DataInfo::REWARD_INGAME_ITEM_2: return "a_icon_item_02.png";
        case DataInfo::REWARD_INGAME_ITEM_3: return "a_icon_item_12.png";
        case DataInfo::REWARD_INGAME_ITEM_4: return "a_icon_item_04.png";
        default: return nullptr;
    }
}

bool UIPropellerPopup::collectFrames(int condition, std::string* picture, std::string* icon) {
    if (condition >= kFirstColour && condition <= kLastColour) {
        char frame[32];
        std::snprintf(frame, sizeof frame, kColourFrameFormat, condition);
        *picture = frame;
        *icon = frame;
        return true;
    }
    if (condition == kLineClearers) {
        *picture = kLineClearerFrame;
        *icon = kSpecialIconFrame;
        return true;
    }
    if (condition > kLineClearers && condition <= kLastCondition) {
        *picture = kOtherSpecialFrame;
        *icon = kSpecialIconFrame;
        return true;
    }
    return false;
}

// ---- the build ----------------------------------------------------------------------------------

bool UIPropellerPopup::init() {
    loadSheets({kShopSheet}, /*always=*/false);
    return UIEventPagePopup::init();
}

bool UIPropellerPopup::setDefaultInfo() {
    UIEventPagePopup::setDefaultInfo();
    setBoardCollisionRect();
    return true;
}

platform::Rect UIPropellerPopup::GetCollisionRect() { return m_rectCollision; }

platform::ui::PushButton* UIPropellerPopup::addIconButton(platform::Node* parent, const char* frame,
                                                          const platform::Vec2& at) {
    platform::ui::PushButton* button =
        platform::ui::PushButton::create(frame, frame, frame, platform::ui::TextureSource::Frame);
    if (!button) {
        platform::log("UIPropellerPopup: no icon %s", frame);
        return nullptr;
    }
    // A picture only: taps go through to what lies below.
    button->setTouchEnabled(false);
    button->setPosition(at);
    parent->addChild(button);
    return button;
}

bool UIPropellerPopup::initPropellerImg() { return UIEventPagePopup::initPictures(); }

bool UIPropellerPopup::initCentrePicture(const platform::Vec2& at) {
    m_pCollectPicture = addIconButton(m_pBoard, kCollectDefaultFrame, at);
    return m_pCollectPicture != nullptr;
}

bool UIPropellerPopup::initGaugeParts(const platform::Vec2& at) {
    m_pGaugeLabel = makeLabel("0/0", kGaugeFontSize, kGaugeMaxWidth);
    if (!m_pGaugeLabel) return false;
    m_pGaugeLabel->setPosition(at);
    m_pBoard->addChild(m_pGaugeLabel);

    const platform::Size bar = m_pGaugeBar->contentSize();
    const float iconY = bar.height / 2.f + kBarIconRaise;
    m_pCollectIcon = addIconButton(m_pGaugeBar, kCollectDefaultFrame, platform::Vec2(0.f, iconY));
    if (!m_pCollectIcon) return false;
    m_pRewardIcon = addIconButton(m_pGaugeBar, kRewardDefaultFrame, platform::Vec2(bar.width, iconY));
    if (!m_pRewardIcon) return false;
    m_pRewardIcon->setScale(kRewardIconScale);

    m_pRewardCount = platform::TextItem::createSystem(kCountPrefix, fontName(), kRewardCountFontSize, platform::Size(),
                                                      platform::TextHAlign::Center, platform::TextVAlign::Center);
    if (!m_pRewardCount) return false;
    m_pRewardCount->setTextColor(kWhite);
    m_pRewardCount->setScale(kRewardCountScale);
    m_pRewardCount->setPosition(platform::Vec2(m_pRewardIcon->contentSize().width, kRewardCountY));
    m_pRewardIcon->addChild(m_pRewardCount);
    return true;
}

bool UIPropellerPopup::initTimer() {
    m_pTimerPicture = placePicture(m_pBoard, kTimerFrame, platform::Vec2(m_fWidth / 2.f, kTimerY));
    if (!m_pTimerPicture) return false;
    DataInfo* propeller = propellerTopic();
    m_pTimerLabel = makeLabel(propeller ? propeller->GetStringPropellerEventLeftTimer() : std::string(), kTimerFontSize,
                              kTimerMaxWidth);
    if (!m_pTimerLabel) return false;
    m_pTimerLabel->setPosition(centreOf(m_pTimerPicture) + kTimerTextOffset);
    m_pTimerPicture->addChild(m_pTimerLabel);
    return true;
}

// ---- the per-frame texts --------------------------------------------------------------------------

void UIPropellerPopup::onEnter() {
    UIStandardPopup::onEnter();
    scheduleUpdate();
}

void UIPropellerPopup::onExit() {
    unscheduleUpdate();
    UIStandardPopup::onExit();
}

void UIPropellerPopup::update(float) {
    if (!isVisible()) return;
    DataInfo* propeller = propellerTopic();
    if (propeller && m_pTimerLabel) m_pTimerLabel->setString(propeller->GetStringPropellerEventLeftTimer());
    if (m_bIsReward && m_pGaugeBar) {
        const int shown = static_cast<int>(m_pGaugeBar->percentage() / kFullPercent * static_cast<float>(m_nStageSize));
        setGaugeText(shown, m_nStageSize);
    }
}

void UIPropellerPopup::setGaugeText(int n, int size) {
    if (!m_pGaugeLabel) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", n, size);
    m_pGaugeLabel->setString(text);
}

// ---- the show -----------------------------------------------------------------------------------

bool UIPropellerPopup::setInfoBeforeShowAction() {
    const DataInfo::tagPROPELLEREVENTPERIOD* period = knownPeriod();
    if (!period) {
        // Nothing to show: the popup stays closed, and the reward flag goes with the close.
        platform::log("UIPropellerPopup: no propeller period has been found; nothing is shown");
        m_bIsReward = false;
        return false;
    }
    UIStandardPopup::setInfoBeforeShowAction();
    if (m_pTitle) m_pTitle->setString(languageText(period->nTitle));
    if (m_pBodyLabel) m_pBodyLabel->setString(languageText(period->nText));
    return true;
}

void UIPropellerPopup::RunShowAction() {
    UIStandardPopup::RunShowAction();
    if (isShowRefused()) return;
    if (m_bIsReward && (allStagesGranted() || !stage(kNextStage))) {
        // A reward show needs a stage to hand out; without one it would hold every touch for good.
        platform::log("UIPropellerPopup: no stage to hand out; the popup shows plainly");
        m_bIsReward = false;
    }
    if (m_pOkButton) m_pOkButton->setVisible(!m_bIsReward);
    changePropellerImg();
    rewardSetting();
    gaugeAction();
}

void UIPropellerPopup::changePropellerImg() {
    const DataInfo::tagPROPELLEREVENTPERIOD* period = knownPeriod();
    if (!period) return;
    std::string picture;
    std::string icon;
    if (!collectFrames(period->nCondition, &picture, &icon)) {
        platform::log("UIPropellerPopup: no collect picture for condition %d", period->nCondition);
        return;
    }
    const auto frames = platform::ui::TextureSource::Frame;
    if (m_pCollectPicture) {
        m_pCollectPicture->loadTextures(picture, picture, picture, frames);
        m_pCollectPicture->setScale(1.f);
    }
    if (m_pCollectIcon) {
        m_pCollectIcon->loadTextures(icon, icon, icon, frames);
        m_pCollectIcon->setScale(kCollectIconScale);
    }
}

void UIPropellerPopup::rewardSetting() {
    const DataInfo::tagPROPELLEREVENTREWARDINFO* shown = shownStage();
    if (!shown || !m_pRewardIcon) return;
    m_pRewardIcon->setScale(kRewardIconScale);
    const char* frame = rewardIconFrame(shown->nRewardType);
    if (!frame) {
        platform::log("UIPropellerPopup: no picture for reward kind %d", shown->nRewardType);
        return;
    }
    m_pRewardIcon->loadTextures(frame, frame, frame, platform::ui::TextureSource::Frame);
    if (m_pRewardCount) m_pRewardCount->setString(rewardCountText(shown->nRewardType, shown->nRewardCount));
}

void UIPropellerPopup::gaugeAction() {
    if (!m_pGaugeBar) return;
    m_pGaugeBar->stopActions();
    if (allStagesGranted()) {
        const DataInfo::tagPROPELLEREVENTREWARDINFO* last = stage(kLastStage);
        const DataInfo::tagPROPELLEREVENTREWARDINFO* before = stage(kStageBeforeLast);
        if (!last) return;
        const int size = last->nConditionCount - (before ? before->nConditionCount : 0);
        m_pGaugeBar->setPercentage(kFullPercent);
        setGaugeText(size, size);
        return;
    }
    const DataInfo::tagPROPELLEREVENTREWARDINFO* next = stage(kNextStage);
    const DataInfo::tagPROPELLEREVENTREWARDINFO* last = stage(kLastStage);
    const DataInfo::tagPROPELLEREVENTPERIOD* period = knownPeriod();
    if (!next || !period) return;
    int n = period->nHaveCount - period->nUpdataHaveCount;
    int size = next->nConditionCount;
    if (last) {
        n -= last->nConditionCount;
        size -= last->nConditionCount;
    }
    float percent = kFullPercent;
    if (size > 0) {
        percent = static_cast<float>(n) / static_cast<float>(size) * kFullPercent;
    } else {
        platform::log("UIPropellerPopup: a stage of size %d counts as full", size);
    }
    m_pGaugeBar->setPercentage(percent);
    setGaugeText(n, size);
    m_nStageSize = size;
    if (!m_bIsReward) return;
    const float fill = (kFullPercent - m_pGaugeBar->percentage()) * kFillSecondsPerPercent;
    m_pGaugeBar->run(act::sequence(
        {act::progressTo(fill, kFullPercent), act::wait(kRewardPause), act::call([this] { rewardAction(); })}));
}

// ---- the reward step ------------------------------------------------------------------------------

void UIPropellerPopup::rewardAction() {
    const DataInfo::tagPROPELLEREVENTREWARDINFO* shown = shownStage();
    if (!shown) {
        platform::log("UIPropellerPopup: the stage to hand out is gone; the popup can be closed");
        m_bIsReward = false;
        if (m_pOkButton) m_pOkButton->setVisible(true);
        return;
    }
    std::vector<int> rewards(static_cast<std::size_t>(kRewardListSize), 0);
    if (shown->nRewardType >= 0 && shown->nRewardType < kRewardListSize) {
        rewards[static_cast<std::size_t>(shown->nRewardType)] = shown->nRewardCount;
    } else {
        platform::log("UIPropellerPopup: reward kind %d grants nothing", shown->nRewardType);
    }

    // The grant and the complete count go together, so a stop before the event below runs neither
    // loses the stage nor grants it again at the next start.
    eventreward::Grant(shown->nRewardType, shown->nRewardCount);
    if (DataInfo* propeller = propellerTopic()) propeller->PropellerRewardCompleteCountUpdate();

    if (EventManager* events = EventManager::GetInstance()) {
        EventManager::tEvent event;
        event.nPriority = kRewardEventPriority;
        event.pCallbackAction = act::call([rewards] {
            FxManager* fx = FxManager::GetInstance();
            BaseFx* overlay = fx ? fx->GetFx(FxManager::FX_AUTO_REWARD) : nullptr;
            if (overlay) {
                overlay->RunShowAutoRewardFx(rewards);
            } else {
                platform::log("UIPropellerPopup: no auto reward overlay");
            }
            if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
        });
        events->AddEvent(std::move(event));
    } else {
        // Without the queue nothing would ever close the popup.
        platform::log("UIPropellerPopup: no home event queue: the reward is not shown");
        if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
    }
    m_eCloseType = CLOSE_TYPE_REWARD;
}

// ---- touches ------------------------------------------------------------------------------------

void UIPropellerPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender || (sender != m_pOkButton && sender != m_pCloseButton)) return;
    // A reward showing is left only by its own event.
    if (m_bIsReward) return;
    if (!acceptButtonTouch(type)) return;
    UIManager* ui = UIManager::PeekInstance();
    if (sender == m_pCloseButton) {
        if (ui) ui->ClosePopup(false);
        return;
    }
    EventManager* events = EventManager::GetInstance();
    if (events && events->GetEventCount() > 0) events->PopAllEvent();
    m_eCloseType = CLOSE_TYPE_TO_START;
    if (ui) {
        ui->ClosePopup(false);
        ui->OpenPopup(POPUP_START_INFO);
    }
}

// ---- the close ----------------------------------------------------------------------------------

void UIPropellerPopup::endRewardMode() {
    m_bIsReward = false;
    if (m_pGaugeBar) m_pGaugeBar->stopActions();
}

void UIPropellerPopup::RunCloseAction() {
    switch (m_eCloseType) {
        case CLOSE_TYPE_NORMAL:
            showBackBG(false);
            setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
            break;
        case CLOSE_TYPE_REWARD:
            // The dark back stays under the reward overlay.
            setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
            break;
        case CLOSE_TYPE_TO_START:
            // The level start popup sets the HUD and the dark back itself.
            break;
    }
    endRewardMode();
    run(actionHide());
}

void UIPropellerPopup::RunCloseActionOutSideRect() {
    endRewardMode();
    setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
    if (m_eCloseType != CLOSE_TYPE_REWARD) showBackBG(false);
    run(actionHide());
}

void UIPropellerPopup::resetCloseMarker() { m_eCloseType = CLOSE_TYPE_NORMAL; }

bool UIPropellerPopup::closesPlainly() const { return m_eCloseType == CLOSE_TYPE_NORMAL; }
