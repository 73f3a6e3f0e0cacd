// The home lessons: start button, cat, task button and task popup (see the header for the
// invariants).
//
// Each lesson queues its parts on the home event queue: a first plain event that lifts the target
// above the dark back (and shows the arrow, or sets the cat idling), then one event per bubble
// whose action, tagged with the popup-action tag, fades the dark back in and shows the bubble.
// The button lessons hold on that bubble event until a touch ends on the button they explain; the
// button's own tap still acts (the queue lets its buttons take the touch), and the lesson's end
// runs one frame later from the queue's release action.
#include "tutorial/TutorialActionHome.h"

#include <algorithm>
#include <functional>

#include "app/GameManager.h"
#include "bridge/JniManager.h"
#include "common/CustomLabel.h"
#include "common/SoundManager.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "home/BackGround.h"
#include "home/Cat.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "platform/ui_list.h"
#include "savedata/UserSaveData.h"
#include "tasks/PopupTaskButton.h"
#include "tasks/UITaskPopup.h"
#include "tutorial/TutorialLessonState.h"
#include "tutorial/TutorialManager.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace act = platform::act;

namespace {

// The analytics event of the task lessons and its filler for unused keys and values.
constexpr const char* kAnalyticsEvent = "Tutorial";
constexpr const char* kAnalyticsEmpty = "Empty";
constexpr const char* kTaskBtnKey = "task_btn";
constexpr const char* kTaskPopupKey = "task_popup";
constexpr const char* kStart = "start";
constexpr const char* kEnd = "end";

// The task-button lesson's bark, this long after its start, at most once per replay interval.
constexpr float kBarkDelay = 1.25f;
constexpr const char* kBarkSound = "Bowwow";
constexpr long long kBarkInterval = 150;

// The first event's wait before it lifts the target: the button lessons and the cat lesson.
constexpr float kButtonFirstDelay = 1.0f;
constexpr float kCatFirstDelay = 3.0f;
// A bubble stays this long; an earlier bubble then hides, the cat lesson's last one ends it.
constexpr float kBubbleSeconds = 1.0f;

// Global z orders: a lifted home target above the HUD's dark back, the task list and its lesson
// target above the front dark back, and the resting value.
constexpr int kLiftedZ = 1;
constexpr int kTaskListZ = 2;
constexpr int kTaskTargetZ = 3;
constexpr int kRestZ = 0;

// The cat's state while the lesson talks, and the one its end plays.
constexpr Cat::eCatState kCatTalkState = Cat::CAT_STATE_INF_IDLE;
constexpr Cat::eCatState kCatEndState = Cat::CAT_STATE_SPECIAL_02;

// The task-popup lesson's events: the lesson's hold, the gift and the start popup after it.
constexpr int kTaskPopupEventPriority = 1;
constexpr int kGiftPriority = -1;
constexpr float kGiftDelay = 0.5f;
constexpr int kStartPopupPriority = -2;
constexpr float kStartPopupDelay = 1.0f;

using tutorial_lesson::featureState;
using tutorial_lesson::finishFeature;
using tutorial_lesson::lessonText;
using tutorial_lesson::topic;

void sendLessonLog(const char* key, const char* value) {
    if (JniManager* jni = JniManager::GetInstance()) {
        jni->FirebaseAnalytics_SendLog(kAnalyticsEvent, key, value, kAnalyticsEmpty, kAnalyticsEmpty, kAnalyticsEmpty,
                                       kAnalyticsEmpty);
    }
}

UIManager* ui() { return UIManager::PeekInstance(); }

MainHud* hud() {
    UIManager* manager = ui();
    return manager ? manager->getMainHud() : nullptr;
}

UIBaseBtn* hudButton(eUI_TYPE id) {
    UIManager* manager = ui();
    return manager ? manager->FindUIBtn(id) : nullptr;
}

void showHudBack(bool show) {
    if (MainHud* h = hud()) h->ShowBackBG(show);
}

void showHudFrontBack(bool show) {
    if (MainHud* h = hud()) h->ShowFrontBackBG(show);
}

// The global z order of a node and its whole subtree; nothing for a null node.
void setTreeGlobalZ(platform::Node* node, int z) {
    if (!node) return;
    if (GameManager* game = GameManager::PeekInstance()) game->ApplyAllChildGlobalZorderByRecursive(node, z);
}

platform::Vec2 halfVisibleSize() {
    const platform::Size size = platform::Runtime::instance().visibleSize();
    return platform::Vec2(size.width * 0.5f, size.height * 0.5f);
}

platform::Vec2 visibleCentre() { return platform::Runtime::instance().visibleOrigin() + halfVisibleSize(); }

EventManager* queue() {
    EventManager* events = EventManager::GetInstance();
    if (!events) platform::log("[Tutorial] no home event queue");
    return events;
}

// The plain first event: after `delay`, runs `lift` (which looks its target up again).
void queueFirstEvent(float delay, std::function<void()> lift) {
    EventManager* events = queue();
    if (!events) return;
    EventManager::tEvent event;
    event.nPriority = 0;
    event.fDelayBefore = delay;
    event.pCallbackAction = act::call(std::move(lift));
    events->AddEvent(event);
}

// What bubble i's event shows, all at once: the dark back, the bubble group, label i and bubble i,
// which hides again after a second unless it is the last. Every part is read from the step when
// the event runs, so a lesson torn down meanwhile shows nothing.
void showBubble(TutorialAction* step, std::size_t i, bool isLast, const std::function<void(bool)>& showBack) {
    showBack(true);
    platform::Node* group = step->getPopupNode();
    const std::vector<platform::SpriteNode*>& bubbles = step->getPopupSprites();
    const std::vector<CustomLabel*>& labels = step->getPopupLabels();
    if (!group || i >= bubbles.size() || i >= labels.size() || !bubbles[i] || !labels[i]) return;
    group->setVisible(true);
    labels[i]->setVisible(true);
    if (isLast) {
        bubbles[i]->run(act::sequence({act::show(), act::wait(kBubbleSeconds)}));
    } else {
        bubbles[i]->run(act::sequence({act::show(), act::wait(kBubbleSeconds), act::hide()}));
    }
}

// The button lessons' bubble events: held until a touch ends on `button` (any touch when there is
// no button, so a lesson without its target never keeps the queue).
void queueHeldBubbles(TutorialAction* step, const std::vector<std::string>& texts, platform::ui::WidgetNode* button,
                      const std::function<void(bool)>& showBack) {
    const std::vector<CustomLabel*>& labels = step->getPopupLabels();
    const std::size_t count = std::min(labels.size(), texts.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (labels[i]) labels[i]->setString(texts[i]);
        const bool isLast = i + 1 == count;
        TutorialAction::HoldEvent event;
        event.nPriority = 0;
        event.nActionTag = EventManager::kTagPopupAction;
        event.pReleaseWidget = button;
        event.onStart = [step, i, isLast, showBack] { showBubble(step, i, isLast, showBack); };
        step->addHoldEvent(event);
    }
}

}  // namespace

// ---- the family's common part ---------------------------------------------------------------

TutorialActionHomeStep::~TutorialActionHomeStep() {
    // The arrow the step still points at is alive through the step's reference; detached here,
    // the base's destructor finds nothing left to reach.
    if (m_pArrow && m_pArrow == m_keptArrow.get()) {
        if (m_pArrow->parent()) m_pArrow->removeFromParentAndCleanup(true);
        m_pArrow = nullptr;
    }
}

void TutorialActionHomeStep::addKeptArrow(platform::Node* target, float scale, int direction) {
    m_keptArrow.reset();
    addTutorialArrow(target, scale, direction);
    // Only an arrow that belongs to its target is kept here; one that belongs to nothing is kept
    // by the base itself.
    if (m_pArrow && m_pArrow->parent()) m_keptArrow = m_pArrow;
}

void TutorialActionHomeStep::queueButtonLesson(const std::vector<std::string>& texts, UIBaseBtn* (*findButton)()) {
    UIBaseBtn* button = findButton();
    if (button && m_pArrow) {
        queueFirstEvent(kButtonFirstDelay, [this, findButton] {
            if (m_pArrow) m_pArrow->setVisible(true);
            setTreeGlobalZ(findButton(), kLiftedZ);
        });
    }
    queueHeldBubbles(this, texts, button, [](bool show) { showHudBack(show); });
}

void TutorialActionHomeStep::removeLessonParts() {
    // The lesson built only its bubble group and arrow, which the teardown removes and forgets.
    removeFromParent();
    m_keptArrow.reset();
}

// ---- start button -------------------------------------------------------------------------

TutorialActionStartBtnExplain* TutorialActionStartBtnExplain::createTutorialAction() {
    return createStep<TutorialActionStartBtnExplain>();
}

UIBaseBtn* TutorialActionStartBtnExplain::target() { return hudButton(UI_TYPE_START_BTN); }

void TutorialActionStartBtnExplain::RunTutorialAction() {
    if (featureState(kFeature) != 1) return;
    if (UIBaseBtn* button = target()) addKeptArrow(button, 1.f, DIRECTION_TOP);
    setActionEnd(false);
    finishFeature(kFeature);
    addTutorialPopup(halfVisibleSize(), std::vector<float>{0.f});
    showTutorialPopup({kText});
}

void TutorialActionStartBtnExplain::showTutorialPopup(const std::vector<std::string>& texts) {
    queueButtonLesson(texts, &TutorialActionStartBtnExplain::target);
}

void TutorialActionStartBtnExplain::RunNextTutorialAction() {
    showBackBG(false);
    setTreeGlobalZ(target(), kRestZ);
    removeLessonParts();
}

void TutorialActionStartBtnExplain::showBackBG(bool show) { showHudBack(show); }

// ---- cat ------------------------------------------------------------------------------------

TutorialActionCatExplain* TutorialActionCatExplain::createTutorialAction() {
    return createStep<TutorialActionCatExplain>();
}

Cat* TutorialActionCatExplain::target() {
    GameManager* game = GameManager::PeekInstance();
    BackGround* home = game ? game->getBackGround() : nullptr;
    return home ? home->getCat() : nullptr;
}

void TutorialActionCatExplain::RunTutorialAction() {
    if (featureState(kFeature) != 1) return;
    // No arrow: the cat itself stands lit. The lesson leaves the end flag as it is.
    finishFeature(kFeature);
    addTutorialPopup(halfVisibleSize(), std::vector<float>{0.f, 0.f});
    showTutorialPopup({kTextFirst, kTextSecond});
}

void TutorialActionCatExplain::showTutorialPopup(const std::vector<std::string>& texts) {
    if (target()) {
        queueFirstEvent(kCatFirstDelay, [] {
            Cat* cat = target();
            if (!cat) return;
            cat->ChangeState(kCatTalkState);
            setTreeGlobalZ(cat, kLiftedZ);
        });
    }
    EventManager* events = queue();
    if (!events) return;
    const std::vector<CustomLabel*>& labels = getPopupLabels();
    const std::size_t count = std::min(labels.size(), texts.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (labels[i]) labels[i]->setString(texts[i]);
        const bool isLast = i + 1 == count;
        EventManager::tEvent event;
        event.nPriority = 0;
        event.bReleaseAnyTap = true;
        // The event keeps the queue busy while its bubble shows; the last bubble's second ends the
        // lesson from the step node, which outlives the bubble group it removes.
        platform::Action* show = act::call([this, i, isLast] {
            showBubble(this, i, isLast, [this](bool on) { showBackBG(on); });
            if (isLast) {
                run(act::sequence({act::wait(kBubbleSeconds), act::call([this] { RunNextTutorialAction(); })}));
            }
        });
        platform::Action* body = act::together({show, act::wait(kBubbleSeconds)});
        if (!body) continue;
        body->setTag(EventManager::kTagPopupAction);
        event.pSeqAction = body;
        events->AddEvent(event);
    }
}

void TutorialActionCatExplain::RunNextTutorialAction() {
    showBackBG(false);
    if (Cat* cat = target()) {
        cat->ChangeState(kCatEndState);
        setTreeGlobalZ(cat, kRestZ);
    }
    removeLessonParts();
}

void TutorialActionCatExplain::showBackBG(bool show) { showHudBack(show); }

// ---- task button ----------------------------------------------------------------------------

TutorialActionHomeTaskBtnExplain* TutorialActionHomeTaskBtnExplain::createTutorialAction() {
    return createStep<TutorialActionHomeTaskBtnExplain>();
}

UIBaseBtn* TutorialActionHomeTaskBtnExplain::target() { return hudButton(UI_TYPE_TASK_BTN); }

void TutorialActionHomeTaskBtnExplain::RunTutorialAction() {
    sendLessonLog(kTaskBtnKey, kStart);
    if (featureState(kFeature) != 1) return;
    run(act::sequence({act::wait(kBarkDelay), act::call([] {
                           if (SoundManager* sound = SoundManager::GetInstance()) {
                               sound->PlaySoundEffect(kBarkSound, kBarkInterval, false);
                           }
                       })}));
    if (UIBaseBtn* button = target()) addKeptArrow(button, 1.f, DIRECTION_TOP);
    setActionEnd(false);
    finishFeature(kFeature);
    addTutorialPopup(visibleCentre(), std::vector<float>{0.f});
    showTutorialPopup({lessonText(kTextIndex)});
}

void TutorialActionHomeTaskBtnExplain::showTutorialPopup(const std::vector<std::string>& texts) {
    queueButtonLesson(texts, &TutorialActionHomeTaskBtnExplain::target);
}

void TutorialActionHomeTaskBtnExplain::RunNextTutorialAction() {
    showBackBG(false);
    setTreeGlobalZ(target(), kRestZ);
    removeLessonParts();
    sendLessonLog(kTaskBtnKey, kEnd);
    if (TutorialManager* tutorial = TutorialManager::GetInstance()) tutorial->StartTutorial(kNextFeature);
}

void TutorialActionHomeTaskBtnExplain::showBackBG(bool show) { showHudBack(show); }

// ---- task popup -----------------------------------------------------------------------------

TutorialActionTaskPopupBtnExplain* TutorialActionTaskPopupBtnExplain::createTutorialAction() {
    return createStep<TutorialActionTaskPopupBtnExplain>();
}

UITaskPopup* TutorialActionTaskPopupBtnExplain::openTaskPopup() {
    UIManager* manager = ui();
    return manager ? dynamic_cast<UITaskPopup*>(manager->OpenPopup(POPUP_TASK)) : nullptr;
}

UITaskPopup* TutorialActionTaskPopupBtnExplain::findTaskPopup() {
    UIManager* manager = ui();
    return manager ? dynamic_cast<UITaskPopup*>(manager->FindPopup(POPUP_TASK)) : nullptr;
}

platform::ui::PushButton* TutorialActionTaskPopupBtnExplain::target(UITaskPopup* popup) {
    platform::ui::ListBox* list = popup ? popup->getScrollTask() : nullptr;
    if (!list || list->itemCount() == 0) return nullptr;
    platform::ui::WidgetNode* first = list->itemAt(0);
    auto* row = first ? dynamic_cast<PopupTaskButton*>(first->childByName(UITaskPopup::kFirstTimeRowName)) : nullptr;
    return row ? row->getTaskBtn() : nullptr;
}

std::vector<int> TutorialActionTaskPopupBtnExplain::giftAmounts() {
    std::vector<int> amounts(kRewardKinds, 0);
    amounts[DataInfo::REWARD_COIN] = kGiftCoins;
    return amounts;
}

void TutorialActionTaskPopupBtnExplain::RunTutorialAction() {
    sendLessonLog(kTaskPopupKey, kStart);
    if (featureState(kFeature) != 1) return;
    // The task button's tap usually opened the popup already; then it is returned unchanged.
    if (platform::ui::PushButton* button = target(openTaskPopup())) addKeptArrow(button, 1.f, DIRECTION_RIGHT);
    setActionEnd(false);
    finishFeature(kFeature);
    addTutorialPopup(halfVisibleSize(), std::vector<float>{0.f, 0.f});
    showTutorialPopup({kTextFirst, kTextSecond});
}

void TutorialActionTaskPopupBtnExplain::showTutorialPopup(const std::vector<std::string>&) {
    // The texts are neither written nor shown: the lesson speaks only through its arrow.
    UITaskPopup* popup = openTaskPopup();
    if (!popup) {
        platform::log("[Tutorial] %s: no task popup, nothing queued", typeName());
        return;
    }
    setTreeGlobalZ(popup->getScrollTask(), kTaskListZ);
    if (platform::SpriteNode* cover = popup->getTaskCover()) cover->setVisible(false);
    platform::ui::PushButton* button = target(popup);
    if (!button || !m_pArrow) {
        platform::log("[Tutorial] %s: no add-action button in the task popup, nothing queued", typeName());
        return;
    }
    HoldEvent event;
    event.nPriority = kTaskPopupEventPriority;
    event.pReleaseWidget = button;
    event.strName = kEventName;
    event.onStart = [this] {
        if (m_pArrow) m_pArrow->setVisible(true);
        showBackBG(false);
        showFrontBackBG(true);
        setTreeGlobalZ(target(findTaskPopup()), kTaskTargetZ);
    };
    addHoldEvent(event);
}

void TutorialActionTaskPopupBtnExplain::RunNextTutorialAction() {
    sendLessonLog(kTaskPopupKey, kEnd);
    UserSaveData* save = UserSaveData::GetInstance();
    EventManager* events = queue();
    if (save && save->getReservationUser() != 0 && events) {
        // The gift only shows what the pre-registration restore already credited.
        EventManager::tEvent gift;
        gift.nPriority = kGiftPriority;
        gift.fDelayBefore = kGiftDelay;
        gift.bWaitPopup = true;
        gift.strName = kGiftEventName;
        gift.pCallbackAction = act::call([] {
            FxManager* fx = FxManager::GetInstance();
            BaseFx* overlay = fx ? fx->GetFx(FxManager::FX_PRE_REGISTRATION_REWARD) : nullptr;
            if (overlay) {
                overlay->RunShowPreRegistrationRewardFx(giftAmounts());
            } else {
                platform::log("[Tutorial] no pre-registration overlay to show");
            }
            if (DataInfo* coins = topic(UserSaveData::COIN_INFO)) coins->SetFakeCointCount(0);
        });
        events->AddEvent(gift);

        EventManager::tEvent start;
        start.nPriority = kStartPopupPriority;
        start.fDelayBefore = kStartPopupDelay;
        start.bWaitPopup = true;
        start.pCallbackAction = act::call([] {
            if (UIManager* manager = ui()) manager->OpenPopup(POPUP_START_INFO);
        });
        events->AddEvent(start);
    }
    showFrontBackBG(false);
    UITaskPopup* popup = findTaskPopup();
    if (popup) {
        if (platform::SpriteNode* cover = popup->getTaskCover()) cover->setVisible(true);
        setTreeGlobalZ(popup->getScrollTask(), kRestZ);
        setTreeGlobalZ(target(popup), kRestZ);
    }
    removeLessonParts();
}

void TutorialActionTaskPopupBtnExplain::showBackBG(bool show) { showHudBack(show); }

void TutorialActionTaskPopupBtnExplain::showFrontBackBG(bool show) { showHudFrontBack(show); }
