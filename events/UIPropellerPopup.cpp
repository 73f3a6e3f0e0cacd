// The propeller event's page (see UIPropellerPopup.h): its full-screen build, the show from the
// period as last found, the collect pictures by condition, the stage reward, the gauge with its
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
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui_button.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"

namespace act = platform::act;

namespace {

constexpr const char* kShopSheet = "Img/popup/popup_shop";

// The panel, the collect picture and the glow, at (W / 2, y).
constexpr const char* kPanelFrame = "sub_all_back.png";
constexpr float kPanelY = 405.f;
constexpr const char* kCollectDefaultFrame = "a_icon_item_06.png";
constexpr float kCollectY = 470.f;
constexpr const char* kGlowFrame = "sub_all_eff.png";
constexpr float kGlowY = 485.f;

// The OK button at (W / 2, 100).
constexpr const char* kOkFrame = "a_bt_01.png";
constexpr float kOkY = 100.f;

// The body at (W / 2, 205); its text comes from the period at each show.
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

// The title's text before the first show (each show sets the period's).
constexpr int kTextTitlePlaceholder = 0;

// The close button at (W - 60, H - 50).
constexpr float kCloseFromRight = 60.f;
constexpr float kCloseFromTop = 50.f;

// The gauge at (W / 2, 290): the back, the bar filling left to right, and its text.
constexpr const char* kGaugeBackFrame = "sub_all_gage02.png";
constexpr const char* kGaugeBarFrame = "sub_all_gage01.png";
constexpr float kGaugeY = 290.f;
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
constexpr int kSecondsPerMinute = 60;
constexpr int kBoosterKinds = 3;
constexpr int kInGameItemKinds = 4;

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

platform::Vec2 centreOf(const platform::Node* node) {
    const platform::Size& size = node->contentSize();
    return platform::Vec2(size.width / 2.f, size.height / 2.f);
}

// A centred label of the language's font fitted to `maxWidth` (again whenever its text changes
// while shown); null (logged).
CustomLabel* makeLabel(const std::string& text, float size, float maxWidth) {
    DataInfo* language = topic(UserSaveData::LANGUAGE_INFO);
    const std::string font = language ? language->GetFontName() : std::string();
    CustomLabel* label = CustomLabel::create(text, font, size, platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                             platform::TextVAlign::Center, maxWidth, true, false);
    if (!label) platform::log("UIPropellerPopup: no label \"%s\"", text.c_str());
    return label;
}

// Hands out an 11-entry reward list: infinite-heart minutes, coins, boosters and in-game items;
// the no-ads flag and hearts grant nothing here.
void grantRewardList(const std::vector<int>& rewards) {
    if (DataInfo* hearts = topic(UserSaveData::HEART_INFO)) {
        hearts->AddHeartInfTime(rewards[DataInfo::REWARD_HEART_INF_TIME] * kSecondsPerMinute);
    }
    if (DataInfo* coins = topic(UserSaveData::COIN_INFO)) coins->AddCoinCount(rewards[DataInfo::REWARD_COIN]);
    if (DataInfo* boosters = topic(UserSaveData::BOOSTER_INFO)) {
        for (int kind = 0; kind < kBoosterKinds; ++kind) {
            boosters->AddBoosterCount(kind, rewards[DataInfo::REWARD_BOOSTER_1 + kind]);
        }
    }
    if (DataInfo* items = topic(UserSaveData::INGAME_ITEM_INFO)) {
        for (int kind = 0; kind < kInGameItemKinds; ++kind) {
            items->AddInGameItemCount(kind, rewards[DataInfo::REWARD_INGAME_ITEM_1 + kind]);
        }
    }
}

}  // namespace

UIPropellerPopup::UIPropellerPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {
    const platform::Size vs = platform::Runtime::instance().visibleSize();
    m_fWidth = vs.width;
    m_fHeight = vs.height;
}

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
    if (!UIBasePopup::init() || !initBackGround() || !setDefaultInfo()) {
        platform::log("UIPropellerPopup: the popup could not be built");
        return false;
    }
    if (!initPropellerImg() || !initOkBtn() || !initBodyLabel() || !initCurtain() || !initTitleLB() ||
        !initCloseBtn() || !initGauge() || !initTimer()) {
        platform::log("UIPropellerPopup: the popup could not be built");
        return false;
    }
    return true;
}

bool UIPropellerPopup::initBackGround() { return makeScreenBoard(kBoardFrame); }

bool UIPropellerPopup::setDefaultInfo() {
    placeAtCentre();
    m_bEnableRectCollision = false;
    // The holder's own box around the centre, not scaled by the popup scale.
    if (m_pBoard) {
        const platform::Size& board = m_pBoard->contentSize();
        const platform::Vec2 centre = position();
        m_rectCollision =
            platform::Rect(centre.x - board.width / 2.f, centre.y - board.height / 2.f, board.width, board.height);
    }
    return true;
}

platform::Rect UIPropellerPopup::GetCollisionRect() { return m_rectCollision; }

platform::SpriteNode* UIPropellerPopup::addPicture(platform::Node* parent, const char* frame, const platform::Vec2& at) {
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame);
    if (!sprite) {
        platform::log("UIPropellerPopup: no picture %s", frame);
        return nullptr;
    }
    sprite->setPosition(at);
    parent->addChild(sprite);
    return sprite;
}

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

bool UIPropellerPopup::initPropellerImg() {
    const float mid = m_fWidth / 2.f;
    if (!addPicture(m_pBoard, kPanelFrame, platform::Vec2(mid, kPanelY))) return false;
    m_pCollectPicture = addIconButton(m_pBoard, kCollectDefaultFrame, platform::Vec2(mid, kCollectY));
    if (!m_pCollectPicture) return false;
    return addPicture(m_pBoard, kGlowFrame, platform::Vec2(mid, kGlowY)) != nullptr;
}

bool UIPropellerPopup::initOkBtn() {
    m_pOkButton = makeTouchButton(kOkFrame);
    if (!m_pOkButton) return false;
    m_pOkButton->setPosition(platform::Vec2(m_fWidth / 2.f, kOkY));
    m_pBoard->addChild(m_pOkButton);
    return setButtonCaption(m_pOkButton, languageText(kTextCaptionPlay));
}

bool UIPropellerPopup::initBodyLabel() {
    m_pBodyLabel = makeLabel(std::string(), kBodyFontSize, kBodyMaxWidth);
    if (!m_pBodyLabel) return false;
    m_pBodyLabel->setTextColor(kWhite);
    m_pBodyLabel->setPosition(platform::Vec2(m_fWidth / 2.f, kBodyY));
    m_pBoard->addChild(m_pBodyLabel);
    return true;
}

bool UIPropellerPopup::initCurtain() {
    platform::SpriteNode* left =
        addPicture(m_pBoard, kSideCurtainFrame, platform::Vec2(kCurtainFromSide, m_fHeight - kCurtainFromTop));
    platform::SpriteNode* top =
        addPicture(m_pBoard, kTopCurtainFrame, platform::Vec2(m_fWidth / 2.f, m_fHeight - kTopCurtainFromTop));
    platform::SpriteNode* right = addPicture(m_pBoard, kSideCurtainFrame,
                                             platform::Vec2(m_fWidth - kCurtainFromSide, m_fHeight - kCurtainFromTop));
    if (!left || !top || !right) return false;
    right->setScaleX(-1.f);
    return true;
}

bool UIPropellerPopup::initTitleLB() { return makeScreenTitle(kTextTitlePlaceholder) != nullptr; }

bool UIPropellerPopup::initCloseBtn() {
    m_pCloseButton = makeCloseButton(platform::Vec2(m_fWidth - kCloseFromRight, m_fHeight - kCloseFromTop));
    return m_pCloseButton != nullptr;
}

bool UIPropellerPopup::initGauge() {
    const platform::Vec2 at(m_fWidth / 2.f, kGaugeY);
    m_pGaugeBack = addPicture(m_pBoard, kGaugeBackFrame, at);
    if (!m_pGaugeBack) return false;
    platform::SpriteNode* fill = platform::SpriteNode::createWithFrameName(kGaugeBarFrame);
    m_pGaugeBar = fill ? platform::ProgressNode::create(fill) : nullptr;
    if (!m_pGaugeBar) {
        platform::log("UIPropellerPopup: no gauge bar");
        return false;
    }
    m_pGaugeBar->setType(platform::ProgressType::Bar);
    m_pGaugeBar->setMidpoint(platform::Vec2(0.f, 0.f));
    m_pGaugeBar->setBarChangeRate(platform::Vec2(1.f, 0.f));
    m_pGaugeBar->setPosition(at);
    m_pBoard->addChild(m_pGaugeBar);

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
    m_pTimerPicture = addPicture(m_pBoard, kTimerFrame, platform::Vec2(m_fWidth / 2.f, kTimerY));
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
    grantRewardList(rewards);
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
