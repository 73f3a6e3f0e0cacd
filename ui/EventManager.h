#pragma once
// The home event queue.
//
// Rewards, unlock notices, tutorials and offers that follow one another on the home screen must
// not overlap, and must wait for popups and reward flights. Producers queue them here as records
// with a priority; once per frame the queue starts the highest-priority record, but only when no
// popup or overlay runs a watched action, no popup is open if the record asks for that, and the
// queue's own node is idle. A record can hold the queue until the player taps a highlighted
// widget, one of a list of buttons, or anywhere.
//
// The queue is a layer singleton that the root game layer creates first and places above
// everything (local and global z 100000), so that its touch listener sees the end of every touch
// before the widgets below it.
#include <queue>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/node.h"
#include "platform/object.h"

namespace platform {
class Action;
namespace ui {
class WidgetNode;
class PushButton;
}  // namespace ui
}  // namespace platform

class EventManager : public platform::LayerNode {
public:
    // Watched action tags.
    static constexpr int kTagPopupAction = 5585;
    static constexpr int kTagReward = 6737;
    static constexpr int kTagStarReward = 67371;
    static constexpr int kTagPropellerReward = 67372;
    static constexpr int kTagMagicPassReward = 67373;
    static constexpr int kTagCoinReward = 67374;
    static constexpr int kTagAdsReward = 67375;

    // One queued record, copied by value.
    struct tEvent {
        // The main action when there is no call-back action; its tag is carried over.
        platform::Action* pSeqAction = nullptr;
        // Run at the release when there is no release call-back.
        platform::Action* pSeqReleaseAction = nullptr;
        // The main action; preferred over the sequence action.
        platform::Action* pCallbackAction = nullptr;
        // Run at the release; preferred over the sequence release action.
        platform::Action* pReleaseCallback = nullptr;
        // A greater value starts first.
        int nPriority = 0;
        // Seconds waited before / after the main action (the queue stays busy meanwhile).
        float fDelayBefore = 0.f;
        float fDelayAfter = 0.f;
        // A tap anywhere releases the record while it holds.
        bool bReleaseAnyTap = false;
        // The record holds the queue after its main action until it is released.
        bool bHold = false;
        // While the record holds, only a tap on this widget releases it.
        platform::ui::WidgetNode* pHighlightWidget = nullptr;
        // While the record holds, a tap on any of these releases it.
        std::vector<platform::ui::PushButton*> vecButtons;
        // The record waits while a popup is open.
        bool bWaitPopup = false;
        // Looked up by FindEvent so that a record is not queued twice.
        std::string strName;
    };

    // The heap order: a record comes after another when its priority is smaller.
    struct cmp {
        bool operator()(const tEvent& a, const tEvent& b) const { return a.nPriority < b.nPriority; }
    };

    // The singleton, made on the first call; null when the layer cannot initialise.
    static EventManager* GetInstance();
    // Removes the instance from its parent with cleanup and forgets it; false when none exists.
    static bool DestroyInstance();

    bool init() override;
    const char* typeName() const override { return "EventManager"; }

    // Schedules the per-frame start rule and installs the touch listener (not swallowing).
    void onEnter() override;
    // Stops the per-frame update.
    void onExit() override;
    // Starts the top record when nothing blocks it.
    void update(float dt) override;

    // Touch handlers: began claims every touch so that its end is seen; ended releases a record.
    virtual bool onTouchBegan(platform::Touch& touch);
    virtual void onTouchMoved(platform::Touch& touch);
    virtual void onTouchEnded(platform::Touch& touch);
    virtual void onTouchCancelled(platform::Touch& touch);

    // ---- the queue --------------------------------------------------------------------------
    // Takes a reference on each action (and widget) of the record and queues a copy.
    void AddEvent(tEvent event);
    // Drops the top record and its references; nothing on an empty queue.
    void PopEvent();
    // Pops until the queue is empty.
    void PopAllEvent();
    // A copy of the top record, or the empty record when nothing is queued.
    tEvent GetTopEvent() const;
    // True when any queued record has that name.
    bool FindEvent(const std::string& name) const;
    // Always false.
    bool FindRunningEvnet(const std::string& name) const;
    // The number of queued records.
    std::size_t GetEventCount() const { return m_queEvent.size(); }

    // ---- busy tests -------------------------------------------------------------------------
    bool IsEventRunning();
    bool IsPopupActionEventRunning();
    bool IsRewardRunning();
    bool IsStarRewardRunning();
    bool IsPropellerRewardRunning();
    bool IsMagicPassRewardRunning();
    bool IsCoinRewardRunning();
    bool IsAdsRunning();

    int getReleaseTag() const { return m_nReleaseTag; }
    int getHoldTag() const { return m_nHoldTag; }

protected:
    EventManager() = default;
    ~EventManager() override;

private:
    // Whether a cached popup / an overlay runs the tag on its first-child chain.
    bool isPopupRunningTag(int tag) const;
    bool isOverlayRunningTag(int tag) const;
    bool isPopupOrOverlayRunningTag(int tag) const;
    // The node runs something and none of it is a release action.
    bool isNodeBusy() const;
    bool isHolding() const;
    // Stops the node's actions, runs the record's release action (tag 100) and pops it.
    void releaseTopEvent();
    static void retainEvent(const tEvent& event);
    static void releaseEvent(const tEvent& event);

    int m_nReleaseTag = 100;
    int m_nHoldTag = 200;
    std::priority_queue<tEvent, std::vector<tEvent>, cmp> m_queEvent;
    platform::Ref<platform::TouchListener> m_pTouchListener;

    static EventManager* m_pInstance;
};
