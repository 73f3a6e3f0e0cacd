#include "ui/EventManager.h"

#include <map>
#include <new>
#include <utility>

#include "app/GameManager.h"
#include "common/LayerSingleton.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/ui_button.h"
#include "platform/ui_widget.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

namespace act = platform::act;

namespace {

// Every tag that blocks the start of a record.
constexpr int kWatchedTags[] = {
    EventManager::kTagPopupAction,     EventManager::kTagReward,         EventManager::kTagMagicPassReward,
    EventManager::kTagPropellerReward, EventManager::kTagStarReward,     EventManager::kTagCoinReward,
    EventManager::kTagAdsReward,
};

}  // namespace

EventManager* EventManager::m_pInstance = nullptr;

EventManager* EventManager::GetInstance() {
    return createLayerSingleton(m_pInstance, [] { return new (std::nothrow) EventManager(); });
}

bool EventManager::DestroyInstance() {
    return destroyLayerSingleton(m_pInstance);
}

bool EventManager::init() {
    return platform::LayerNode::init();
}

EventManager::~EventManager() {
    // The queue's references on the records' actions and widgets go with it.
    PopAllEvent();
    // Freed by the node tree: a later GetInstance makes a new one instead of reaching freed memory.
    if (m_pInstance == this) m_pInstance = nullptr;
}

// ---- scene life cycle ---------------------------------------------------------------------

void EventManager::onEnter() {
    platform::LayerNode::onEnter();
    scheduleUpdate();
    if (!m_pTouchListener) {
        platform::TouchListener* listener = platform::TouchListener::create();
        listener->setDebugName("EventManager");
        listener->onBegan = [this](platform::Touch& t) { return onTouchBegan(t); };
        listener->onMoved = [this](platform::Touch& t) { onTouchMoved(t); };
        listener->onEnded = [this](platform::Touch& t) { onTouchEnded(t); };
        listener->onCancelled = [this](platform::Touch& t) { onTouchCancelled(t); };
        // Not swallowing: every touch goes on to the widgets and the root layer below.
        listener->setSwallowTouches(false);
        m_pTouchListener = listener;
    }
    if (!m_pTouchListener->isRegistered()) {
        platform::Runtime::instance().input().addListener(m_pTouchListener.get(), this);
    }
}

void EventManager::onExit() {
    unscheduleUpdate();
    platform::LayerNode::onExit();
}

// ---- the queue ----------------------------------------------------------------------------

void EventManager::retainEvent(const tEvent& event) {
    for (platform::Action* a : {event.pSeqAction, event.pSeqReleaseAction, event.pCallbackAction,
                                event.pReleaseCallback}) {
        if (a) a->retain();
    }
    // The widgets are held too, so that a widget removed while its record waits or holds is
    // never reached after it was freed.
    if (event.pHighlightWidget) event.pHighlightWidget->retain();
    for (platform::ui::PushButton* b : event.vecButtons) {
        if (b) b->retain();
    }
}

void EventManager::releaseEvent(const tEvent& event) {
    for (platform::Action* a : {event.pSeqAction, event.pSeqReleaseAction, event.pCallbackAction,
                                event.pReleaseCallback}) {
        if (a) a->release();
    }
    if (event.pHighlightWidget) event.pHighlightWidget->release();
    for (platform::ui::PushButton* b : event.vecButtons) {
        if (b) b->release();
    }
}

void EventManager::AddEvent(tEvent event) {
    retainEvent(event);
    m_queEvent.push(std::move(event));
}

void EventManager::PopEvent() {
    if (m_queEvent.empty()) return;
    // Copied out first: the references may be the last ones, and freeing an action must not run
    // while the record still sits in the heap.
    const tEvent top = m_queEvent.top();
    m_queEvent.pop();
    releaseEvent(top);
}

void EventManager::PopAllEvent() {
    while (!m_queEvent.empty()) PopEvent();
}

EventManager::tEvent EventManager::GetTopEvent() const {
    if (m_queEvent.empty()) return tEvent();
    return m_queEvent.top();
}

bool EventManager::FindEvent(const std::string& name) const {
    // The heap keeps its records in a protected container; a copy is walked to the end.
    auto copy = m_queEvent;
    while (!copy.empty()) {
        if (copy.top().strName == name) return true;
        copy.pop();
    }
    return false;
}

bool EventManager::FindRunningEvnet(const std::string&) const { return false; }

// ---- per-frame start rule -----------------------------------------------------------------

void EventManager::update(float) {
    if (m_queEvent.empty()) return;
    const tEvent top = m_queEvent.top();

    bool blocked = false;
    for (int tag : kWatchedTags) {
        if (isPopupRunningTag(tag)) {
            blocked = true;
            break;
        }
    }
    if (!blocked && top.bWaitPopup) {
        if (UIManager* ui = UIManager::GetInstance()) blocked = ui->IsOpenPopup();
    }
    if (!blocked) {
        for (int tag : kWatchedTags) {
            if (isOverlayRunningTag(tag)) {
                blocked = true;
                break;
            }
        }
    }
    if (blocked || runningActionCount() > 0) return;

    platform::Action* runAction = nullptr;
    if (top.pCallbackAction) {
        runAction = act::sequence({act::wait(top.fDelayBefore), top.pCallbackAction, act::wait(top.fDelayAfter)});
    } else if (top.pSeqAction) {
        runAction = act::sequence({act::wait(top.fDelayBefore), top.pSeqAction, act::wait(top.fDelayAfter)});
        // The record's tag (a reward flight's, for example) is what the busy tests see.
        if (runAction) runAction->setTag(top.pSeqAction->tag());
    }

    if (top.bHold) {
        if (runAction) run(runAction);
        platform::Action* hold = act::forever(act::sequence({act::show()}));
        if (hold) {
            hold->setTag(m_nHoldTag);
            run(hold);
        }
        // A tap on the highlighted widget or the buttons must also reach this queue's listener.
        if (top.pHighlightWidget) top.pHighlightWidget->setSwallowTouches(false);
        for (platform::ui::PushButton* b : top.vecButtons) {
            if (b) b->setSwallowTouches(false);
        }
        return;  // a held record stays at the top until it is released
    }

    if (runAction) run(runAction);
    PopEvent();
}

// ---- release rule -------------------------------------------------------------------------

bool EventManager::onTouchBegan(platform::Touch&) { return true; }

void EventManager::onTouchMoved(platform::Touch&) {}

void EventManager::onTouchCancelled(platform::Touch&) {}

void EventManager::onTouchEnded(platform::Touch&) {
    if (m_queEvent.empty()) return;
    // Only the record that has started and holds can be released by a tap. A record that still
    // waits at the top has not started: a tap must neither drop it nor cut the work of the record
    // that runs in front of it.
    if (!isHolding()) return;
    const tEvent top = m_queEvent.top();

    if (top.bReleaseAnyTap && runningActionCountByTag(m_nReleaseTag) == 0) {
        releaseTopEvent();
        return;
    }
    if (!top.bHold) return;

    if (top.pHighlightWidget) {
        // The queue sees the end of the tap before the widget does, so a tap that pressed the
        // widget still finds it highlighted here.
        if (!top.pHighlightWidget->isHighlighted()) return;
        top.pHighlightWidget->setSwallowTouches(true);
    }
    if (!top.vecButtons.empty()) {
        bool tapped = false;
        for (platform::ui::PushButton* b : top.vecButtons) {
            if (b && b->isHighlighted()) {
                b->setSwallowTouches(true);
                tapped = true;
            }
        }
        if (!tapped) return;
    }
    releaseTopEvent();
}

void EventManager::releaseTopEvent() {
    if (m_queEvent.empty()) return;
    const tEvent top = m_queEvent.top();
    stopActions();
    platform::Action* release = top.pReleaseCallback ? top.pReleaseCallback : top.pSeqReleaseAction;
    if (release) {
        if (platform::Action* seq = act::sequence({release})) {
            seq->setTag(m_nReleaseTag);
            run(seq);
        }
    }
    PopEvent();
}

// ---- busy tests ---------------------------------------------------------------------------

bool EventManager::isPopupRunningTag(int tag) const {
    GameManager* game = GameManager::PeekInstance();
    if (!game) return false;
    UIManager* ui = UIManager::GetInstance();
    if (!ui) return false;
    for (const auto& entry : ui->GetPopupContainer()) {
        if (entry.second && game->FindRunningActionByTagRecursive(entry.second, tag)) return true;
    }
    return false;
}

bool EventManager::isOverlayRunningTag(int tag) const {
    GameManager* game = GameManager::PeekInstance();
    if (!game) return false;
    FxManager* fx = FxManager::GetInstance();
    if (!fx) return false;
    for (const auto& entry : fx->GetFxContainer()) {
        if (entry.second && game->FindRunningActionByTagRecursive(entry.second, tag)) return true;
    }
    BaseFx* task = fx->GetFx(FxManager::FX_TASK);
    return task && game->FindRunningActionByTagRecursive(task, tag);
}

bool EventManager::isPopupOrOverlayRunningTag(int tag) const {
    return isPopupRunningTag(tag) || isOverlayRunningTag(tag);
}

bool EventManager::isNodeBusy() const {
    return runningActionCount() > 0 && runningActionCountByTag(m_nReleaseTag) == 0;
}

bool EventManager::isHolding() const { return runningActionCountByTag(m_nHoldTag) > 0; }

bool EventManager::IsEventRunning() {
    if (isPopupOrOverlayRunningTag(kTagPopupAction)) return true;
    if (isNodeBusy()) return true;
    if (m_queEvent.empty()) return false;
    const tEvent& top = m_queEvent.top();
    if (!top.bHold) return true;
    if (top.bWaitPopup) {
        UIManager* ui = UIManager::GetInstance();
        if (ui && ui->IsOpenPopup()) return true;
    }
    return false;
}

bool EventManager::IsPopupActionEventRunning() {
    if (isPopupOrOverlayRunningTag(kTagPopupAction)) return true;
    if (GameManager* game = GameManager::PeekInstance()) {
        UIManager* ui = UIManager::GetInstance();
        if (ui && game->FindRunningActionByTagRecursive(ui, kTagPopupAction)) return true;
    }
    return isNodeBusy();
}

namespace {

bool rewardRunning(EventManager* queue, int tag, bool popupOrOverlay) {
    return popupOrOverlay || queue->runningActionCountByTag(tag) > 0;
}

}  // namespace

bool EventManager::IsRewardRunning() {
    return rewardRunning(this, kTagReward, isPopupOrOverlayRunningTag(kTagReward));
}

bool EventManager::IsStarRewardRunning() {
    return rewardRunning(this, kTagStarReward, isPopupOrOverlayRunningTag(kTagStarReward));
}

bool EventManager::IsPropellerRewardRunning() {
    return rewardRunning(this, kTagPropellerReward, isPopupOrOverlayRunningTag(kTagPropellerReward));
}

bool EventManager::IsMagicPassRewardRunning() {
    return rewardRunning(this, kTagMagicPassReward, isPopupOrOverlayRunningTag(kTagMagicPassReward));
}

bool EventManager::IsCoinRewardRunning() {
    return rewardRunning(this, kTagCoinReward, isPopupOrOverlayRunningTag(kTagCoinReward));
}

bool EventManager::IsAdsRunning() {
    return rewardRunning(this, kTagAdsReward, isPopupOrOverlayRunningTag(kTagAdsReward));
}
