// The side gauges: the image factories, the bars' per-frame count, the rings' fills queued as home
// events, the magic pass level-up and the propeller reward hand-over (see UISideGauges.h).
#include "hud/UISideGauges.h"

#include <string>

#include "common/CustomLabel.h"
#include "events/UIPropellerPopup.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/progress.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace act = platform::act;

namespace {

// Where each progress bar grows from and how.
const platform::Vec2 kBarMidpoint(0.f, 0.f);
// The ring turns around the middle of its picture, while the bar's midpoint lies at x 0, so the
// bar grows from its left edge.
const platform::Vec2 kRingMidpoint(0.5f, 0.5f);
// The rate is full in x and zero in y, so the bar changes in width and keeps its height.
const platform::Vec2 kChangeRate(1.f, 0.f);
const platform::Vec2 kMiddleAnchor(0.5f, 0.5f);

// "At once": a progress action of no duration.
constexpr float kAtOnce = 0.f;
// The resting value of a ring: initProgress starts there, and a completed fill drops back to it so
// that the next stage begins from nothing.
constexpr float kEmpty = 0.f;

}  // namespace

// Only the four concrete gauges have a factory line. UISideBarGauge and UISideRingGauge keep pure
// virtual methods and cannot be created.
UIBASEBTN_WIDGET_FACTORY(UIPropellerGauge)
UIBASEBTN_WIDGET_FACTORY(UIMagicPassGauge)
UIBASEBTN_WIDGET_FACTORY(UISpecialBasketGauge)
UIBASEBTN_WIDGET_FACTORY(UIDailyAdsGauge)

// ---- every gauge --------------------------------------------------------------------------------

void UISideGauge::Update() {}

bool UISideGauge::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (type != platform::ui::kTouchEnded) return true;
    return UIBaseBtn::touchEvent(sender, type);
}

void UISideGauge::actionFeedbackBtns(platform::Node*) {}

// The listener is set again on each entry, after the base's own entering, so a handler attached
// earlier does not stay in place. The answer of touchEvent is dropped here, since the listener
// returns nothing.
void UISideGauge::onEnter() {
    UIBaseBtn::onEnter();
    // Replaces the HUD's handler.
    addTouchEventListener([this](platform::ui::WidgetNode* sender, int type) {
        touchEvent(sender, static_cast<platform::ui::TouchEventType>(type));
    });
}

// Shared by the bar and the ring, which then set their own type, midpoint and change rate on the
// result. On failure m_pProgress stays null, which is why the users of getProgress test it before
// moving anything.
platform::ProgressNode* UISideGauge::makeProgress(const char* frame) {
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame);
    platform::ProgressNode* progress = platform::ProgressNode::create(sprite);
    if (!progress) {
        platform::log("%s: no progress bar on %s", typeName(), frame);
        return nullptr;
    }
    // Anchor and position are both the middle, so the picture is centred on the gauge whatever its
    // own size is.
    const platform::Size& s = contentSize();
    progress->setAnchorPoint(kMiddleAnchor);
    progress->setPosition(platform::Vec2(s.width * 0.5f, s.height * 0.5f));
    addChild(progress);
    m_pProgress = progress;
    return progress;
}

// ---- bars ---------------------------------------------------------------------------------------

bool UISideBarGauge::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          ButtonShowStrategy* strategy, platform::ui::TextureSource source) {
    // A failed base stops here, before a child is added. After this point init answers true even
    // if the bar or the label is missing.
    if (!UIBaseBtn::init(normal, pressed, disabled, strategy, source)) return false;
    setPressedZoom(false);
    initProgress();

    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    // Without a language topic the font name is empty and the label is still requested.
    const std::string font = language ? language->GetFontName() : std::string();
    CustomLabel* label =
        CustomLabel::create(kLabelPlaceholder, font, kLabelFontSize, platform::Size(0.f, 0.f),
                            platform::TextHAlign::Center, platform::TextVAlign::Center, kLabelMaxWidth, false, false);
    if (label) {
        const platform::Size& s = contentSize();
        label->setPosition(platform::Vec2(s.width * 0.5f, s.height * 0.5f));
        addChild(label);
        m_pLabel = label;
    } else {
        // The bar still works without its text; the refresh skips it.
        platform::log("%s: the count label could not be made", typeName());
    }
    InitScale(kWidgetScale);
    return true;
}

bool UISideBarGauge::initProgress() {
    if (platform::ProgressNode* bar = makeProgress(kBarImage)) {
        bar->setType(platform::ProgressType::Bar);
        bar->setMidpoint(kBarMidpoint);
        bar->setBarChangeRate(kChangeRate);
    }
    return true;
}

// The order mirrors onExit: the per-frame update starts once the base has entered and is stopped
// before the base leaves, so update does not run on a gauge that is half in the scene.
void UISideBarGauge::onEnter() {
    UISideGauge::onEnter();
    scheduleUpdate();
}

void UISideBarGauge::onExit() {
    unscheduleUpdate();
    UIBaseBtn::onExit();
}

// Polls the topic instead of waiting for a notification. Hidden or without a topic, the gauge
// keeps its last text and length, and catches up on the first frame where both are there again.
void UISideBarGauge::update(float) {
    if (!isVisible()) return;
    DataInfo* data = topic();
    if (!data) return;
    const int count = readCount(*data);
    // The string is rebuilt only when the count differs from the shown one. The start value -1
    // makes a first count of 0 to 3 replace the placeholder text, so a count of 0 turns "3/3" into
    // "0/3".
    if (m_pLabel && count != m_nShownCount) {
        m_pLabel->setString(std::to_string(count) + "/" + std::to_string(kFullCount));
        m_nShownCount = count;
    }
    if (platform::ProgressNode* bar = getProgress()) {
        // The casts keep the division from being done in integers: a count of 2 gives 2 / 3 × 100,
        // about 66.7, where integer division would give 0.
        bar->setPercentage(static_cast<float>(count) / static_cast<float>(kFullCount) * 100.f);
    }
}

DataInfo* UISpecialBasketGauge::topic() const { return UserSaveData::PeekDataInfo(UserSaveData::BASKET_INFO); }
int UISpecialBasketGauge::readCount(DataInfo& data) const { return data.GetBasketStack(); }

DataInfo* UIDailyAdsGauge::topic() const { return UserSaveData::PeekDataInfo(UserSaveData::ADS_EVENT_INFO); }
int UIDailyAdsGauge::readCount(DataInfo& data) const { return data.GetAdsCount(); }

// ---- rings --------------------------------------------------------------------------------------

bool UISideRingGauge::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                           ButtonShowStrategy* strategy, platform::ui::TextureSource source) {
    if (!UIBaseBtn::init(normal, pressed, disabled, strategy, source)) return false;
    setPressedZoom(false);
    initProgress();
    return true;
}

// Runs from init, after the base is set up, because makeProgress reads the content size. A missing
// ring does not fail init; RunGaugeAction tests for it later.
bool UISideRingGauge::initProgress() {
    if (platform::ProgressNode* ring = makeProgress(kRingImage)) {
        ring->setType(platform::ProgressType::Radial);
        ring->setMidpoint(kRingMidpoint);
        ring->setBarChangeRate(kChangeRate);
        ring->setRotation(kRingTurn);
        ring->setPercentage(kEmpty);
    }
    return true;
}

// Both callers compare the result with kFull exactly. That holds because equal counts divide to
// exactly 1, so 12 of 12 gives 100 while 3 of 12 gives 25. A need of 0 therefore also takes the
// callers' path for a completed stage.
float UISideRingGauge::percentOf(int count, int need, const char* what) {
    if (need == 0) {
        if (!m_bZeroNeedLogged) {
            platform::log("%s: %s is 0; the gauge counts as full", typeName(), what);
            m_bZeroNeedLogged = true;
        }
        return kFull;
    }
    return static_cast<float>(count) / static_cast<float>(need) * 100.f;
}

// One log line covers three cases: no event queue, no ring or no action. Both gauges ignore the
// answer, so a dropped fill has no further effect here.
bool UISideRingGauge::queueFill(platform::Action* fill, int priority) {
    EventManager* events = EventManager::GetInstance();
    platform::ProgressNode* ring = getProgress();
    if (!events || !ring || !fill) {
        platform::log("%s: no home event queue; the fill is dropped", typeName());
        return false;
    }
    EventManager::tEvent event;
    // The fill is tied to the ring, so it moves the ring and not whichever node the queue runs the
    // event's action on.
    event.pCallbackAction = act::onTarget(ring, fill);
    event.nPriority = priority;
    event.bWaitPopup = true;
    events->AddEvent(std::move(event));
    return true;
}

// ---- magic pass ---------------------------------------------------------------------------------

DataInfo* UIMagicPassGauge::topic() const { return UserSaveData::PeekDataInfo(UserSaveData::MAGIC_PASS_INFO); }

// Only reads the pass: progress and stage states are left alone until actionMagicPass runs at the
// end of a full fill. Without a topic, a current stage or a ring, nothing is queued.
void UIMagicPassGauge::RunGaugeAction() {
    DataInfo* pass = topic();
    DataInfo::tagMAGIC_PASS_REWARD* stage = pass ? pass->fnCurrentMagicPassInfo() : nullptr;
    if (!stage || !getProgress()) return;

    // Progress 7 with condition 10 gives 70 and a plain fill. Progress 10 gives exactly 100 and
    // the sequence that ends in the level-up.
    const float x = percentOf(stage->nProgress, stage->nCondition, "the pass stage's condition");
    platform::Action* fill = nullptr;
    if (x != kFull) {
        // Above 100 too: only the ring moves.
        fill = act::progressTo(kFillTime, x);
    } else {
        // The gauge stays alive until the level-up step has run.
        platform::Ref<UIMagicPassGauge> self(this);
        // The steps run in order: one second up to 100, an instant drop to 0, then the level-up,
        // so the ring is already empty when the popup opens.
        fill = act::sequence({act::progressTo(kFillTime, kFull), act::progressTo(kAtOnce, kEmpty),
                              act::call([self] { self->actionMagicPass(); })});
    }
    queueFill(fill, kFillPriority);
}

// Runs at the end of a queued fill, which may have waited behind a popup. It therefore looks up
// topic, season and stage again instead of relying on what RunGaugeAction saw.
void UIMagicPassGauge::actionMagicPass() {
    DataInfo* pass = topic();
    if (!pass) return;
    DataInfo::tagMAGIC_PASS_PERIOD* season = pass->fnGetMagicPassCurrentTermInfo(false);
    if (!season) return;
    DataInfo::tagMAGIC_PASS_REWARD* stage = pass->fnCurrentMagicPassInfo();
    // All three must hold: a current stage, a season index equal to the saved one, and state 2.
    // The state test also stops a ring that counted as full only because its condition was 0,
    // unless the stage really is filled.
    if (!stage || season->nIndex != pass->GetMagicPassFewTimes() ||
        static_cast<int>(stage->eState) != kStageFilled) {
        return;
    }
    // Read once before the states change, because both updates count from it: with order 4, stage
    // 4 becomes done (3) and stage 5 becomes current (1).
    const int order = stage->nOrder;
    pass->SetRewardPass(true);
    pass->fnMagicPassRewardStageUpdate(order, static_cast<eMAGIC_PASS_REWARD_TYPE>(kStageDone));
    pass->fnMagicPassRewardStageUpdate(order + 1, static_cast<eMAGIC_PASS_REWARD_TYPE>(kStageCurrent));
    // Saved before the popup is requested, so the level-up is stored even when there is no
    // UIManager to open it.
    pass->fnMagicPassSave();
    if (UIManager* ui = UIManager::PeekInstance()) ui->OpenPopup(POPUP_MAGIC_PASS);
}

// ---- propeller ----------------------------------------------------------------------------------

DataInfo* UIPropellerGauge::topic() const { return UserSaveData::PeekDataInfo(UserSaveData::PROPELLER_INFO); }

// Turns the pending addition into one fill within the working stage. The counters in the period
// are changed here at once, while the ring moves later from the event queue.
void UIPropellerGauge::RunGaugeAction() {
    platform::ProgressNode* ring = getProgress();
    DataInfo* propeller = topic();
    if (!ring || !propeller) return;

    // Also true when no period runs.
    if (propeller->PropellerEventAllClear()) {
        // Set directly, without a queued event. If no stage was reached, the ring keeps its
        // present percentage.
        if (propeller->GetPropellerEventRewardInfo(1)) ring->setPercentage(kFull);
        return;
    }

    DataInfo::tagPROPELLEREVENTPERIOD* period = propeller->GetPropellerEventInfo();
    // Argument 1 asks for the last reached stage and 0 for the one being worked on. The reached
    // stage is null before the first is completed, and then counting starts from zero.
    DataInfo::tagPROPELLEREVENTREWARDINFO* reached = propeller->GetPropellerEventRewardInfo(1);
    DataInfo::tagPROPELLEREVENTREWARDINFO* working = propeller->GetPropellerEventRewardInfo(0);
    // Made now, so that the end of a full fill finds it.
    if (UIManager* ui = UIManager::PeekInstance()) ui->FindPopup(POPUP_PROPELLER);
    if (!working) return;
    if (!period) {
        platform::log("[Propeller Log] RunGaugeAction: a stage without a period; nothing shown");
        return;
    }

    // Both count from the start of the working stage.
    int need = working->nConditionCount;
    // The total already contains the pending addition, so taking it off gives the count before it.
    // Example: total 22, pending 6, reached at 10, working at 25 gives need 15 and before 6.
    int before = period->nHaveCount - period->nUpdataHaveCount;
    if (reached) {
        need -= reached->nConditionCount;
        before -= reached->nConditionCount;
    }

    // Cleared first, so that a value other than 0 afterwards comes from a fill that completes the
    // stage.
    period->nGaugeCount = 0;
    int after = before + period->nUpdataHaveCount;
    // Reaching the need exactly counts as completing. With need 15, before 6 and pending 6, after
    // is 12: the ring goes to 80 and pending becomes 0. With before 11 and pending 6, nGaugeCount
    // becomes 4 and nUpdataHaveCount stays 6.
    if (after < need) {
        // The whole pending addition is shown by this fill.
        period->nUpdataHaveCount = 0;
    } else {
        // The part of the pending addition that completes the stage; the rest stays pending.
        period->nGaugeCount = need - before;
        // Capped at the need so that the ratio is exactly 100 and the comparison below finds a
        // completed stage, even when the addition overshoots.
        after = need;
    }

    const float x = percentOf(after, need, "the propeller stage's need");
    platform::Action* fill = nullptr;
    if (x == kFull) {
        // The reward flag is set before the popup opens, so the popup already carries it when
        // shown. Both steps look up the UIManager when they run and capture nothing, so unlike the
        // magic pass they need no reference to the gauge.
        fill = act::sequence({act::progressTo(kFillTime, kFull), act::progressTo(kAtOnce, kEmpty), act::call([] {
                                  UIManager* ui = UIManager::PeekInstance();
                                  if (!ui) return;
                                  // If the popup is missing or of another type, only the flag is
                                  // skipped; the next step still asks for the popup to open.
                                  if (auto* popup = dynamic_cast<UIPropellerPopup*>(ui->FindPopup(POPUP_PROPELLER))) {
                                      popup->setisReward(true);
                                  }
                              }),
                              act::call([] {
                                  if (UIManager* ui = UIManager::PeekInstance()) ui->OpenPopup(POPUP_PROPELLER);
                              })});
    } else {
        fill = act::progressTo(kFillTime, x);
    }
    queueFill(fill, kFillPriority);
}
