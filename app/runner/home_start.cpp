// The runner's start of a level from home, its way home after a win and its retry after a loss
// (see home_start.h): one frame at a time it looks at what the screen shows and takes the one step
// a user would take next, through touches only.
//
// Invariants: one step is taken per look and each is announced on `out`; every wait has its own
// bound, counted from the step it waits on; the whole run is bounded by the popups it may close,
// the start taps it may make and the frame cap.
#include "app/runner/home_start.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/runner/bot_lesson.h"
#include "app/runner/runner_script.h"
#include "board/PuzzlePlay.h"
#include "events/UIMagicPassPopup.h"
#include "fx/FxManager.h"
#include "fx/RewardFx.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "platform/ui_button.h"
#include "platform/ui_widget.h"
#include "platform/log.h"
#include "popups/level/UIStartInfoPopup.h"
#include "popups/level/UISuccessPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

namespace velmora::runner {

namespace {

// The picture every popup's close button wears.
constexpr const char* kCloseButtonImage = "a_bt_x.png";
// The picture of the success popup's go-home button.
constexpr const char* kGoHomeButtonImage = "a_bt_01.png";
// The picture of the leave button of the warnings that a lost level may open.
constexpr const char* kExitButtonImage = "a_bt_03.png";
// Warnings tapped at most after one lost level (each event-loss warning opens once).
constexpr int kMaxWarnings = 4;
// Home must stay at rest (no popup, no event, no popup action) this long before the start tap: the
// daily reward opens a moment after the title has gone.
constexpr double kHomeQuietSeconds = 1.0;
// After a start tap at home that opened nothing, the next tap waits this long.
constexpr double kStartRetrySeconds = 1.0;
// The level start popup's start is tapped once the popup has been settled this many frames: its
// show ends by starting the booster lesson, whose hold begins a frame or two later.
constexpr long kStartSettleFrames = 10;
// How far inside the visible area an outside tap lands.
constexpr float kOutsideInset = 12.f;
// The touch id of the runner's taps.
constexpr int kTapTouchId = 0;
// The log line of the move home.
constexpr const char* kMoveHomeLine = "ChangeScreen: Go Title";
// Home events of a win awaited at most, each in its own bound.
constexpr int kMaxWinEvents = 16;

long framesFor(double seconds) { return static_cast<long>(std::ceil(seconds * kFramesPerSecond)); }

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f s", s);
    return text;
}

EventManager* events() { return EventManager::GetInstance(); }

bool eventRunning() {
    EventManager* e = events();
    return e && e->IsEventRunning();
}

bool popupActionRunning() {
    EventManager* e = events();
    return e && e->IsPopupActionEventRunning();
}

// A popup takes taps once its show has ended and no popup's open or close runs.
bool popupSettled(const UIBasePopup* popup) {
    // The magic pass popup ignores its buttons while its level-up plays.
    const auto* pass = dynamic_cast<const UIMagicPassPopup*>(popup);
    if (pass && pass->getLevelUpPD()) return false;
    return popup && popup->isVisibleInTree() && popup->runningActionCount() == 0 && !popupActionRunning();
}

UIBasePopup* topPopup() {
    UIManager* ui = UIManager::PeekInstance();
    if (!ui) return nullptr;
    const std::vector<UIBasePopup*> open = ui->GetRenderList();
    return open.empty() ? nullptr : open.back();
}

bool inRenderList(const UIBasePopup* popup) {
    UIManager* ui = UIManager::PeekInstance();
    if (!ui || !popup) return false;
    for (const UIBasePopup* p : ui->GetRenderList()) {
        if (p == popup) return true;
    }
    return false;
}

// Whether `popup` is the open popup of that type.
bool isOpenPopupOf(const UIBasePopup* popup, ePOPUPTYPE type) {
    UIManager* ui = UIManager::PeekInstance();
    return popup && ui && ui->IsOpenPopup(type) && ui->FindPopup(type) == popup;
}

bool isStartPopup(const UIBasePopup* popup) { return isOpenPopupOf(popup, POPUP_START_INFO); }

PuzzlePlay* board() {
    GameManager* game = GameManager::PeekInstance();
    return game ? game->getPuzzlePlay() : nullptr;
}

int levelStarts() {
    const PuzzlePlay* b = board();
    return b ? b->getStartSelectStageCount() : 0;
}

platform::Vec2 centreOf(const platform::Node& node) {
    const platform::Size& size = node.contentSize();
    return node.toWorld(platform::Vec2(size.width * 0.5f, size.height * 0.5f));
}

// A widget's centre when a touch there reaches it now.
bool tapPointOf(const platform::ui::WidgetNode* widget, platform::Vec2& point) {
    if (!widget || !widget->isRunning()) return false;
    point = centreOf(*widget);
    return widget->acceptsTouchAt(point);
}

// Walks the subtree, depth first in child order; stops when `visit` answers true.
bool walk(platform::Node* node, const std::function<bool(platform::Node*)>& visit) {
    if (!node) return false;
    if (visit(node)) return true;
    for (platform::Node* child : node->children()) {
        if (walk(child, visit)) return true;
    }
    return false;
}

// The popup's button wearing that picture, when it shows one that a touch reaches.
bool buttonPoint(UIBasePopup* popup, const char* image, platform::Vec2& point) {
    return walk(popup, [&point, image](platform::Node* node) {
        auto* button = dynamic_cast<platform::ui::PushButton*>(node);
        return button && button->normalImageName() == image && tapPointOf(button, point);
    });
}

// The popup's close button, when it shows one that a touch reaches.
bool closeButtonPoint(UIBasePopup* popup, platform::Vec2& point) { return buttonPoint(popup, kCloseButtonImage, point); }

// A point of the visible area outside the popup's board that no widget keeps to itself (a widget
// that swallows the touch); false when none of the candidates (the corners and the edges' middles,
// a little inside) is free.
bool outsidePoint(UIBasePopup* popup, platform::Vec2& point) {
    platform::Runtime& rt = platform::Runtime::instance();
    const platform::Vec2 origin = rt.visibleOrigin();
    const platform::Size size = rt.visibleSize();
    const float left = origin.x + kOutsideInset;
    const float right = origin.x + size.width - kOutsideInset;
    const float bottom = origin.y + kOutsideInset;
    const float top = origin.y + size.height - kOutsideInset;
    const float midX = origin.x + size.width * 0.5f;
    const float midY = origin.y + size.height * 0.5f;
    const platform::Vec2 candidates[] = {
        {left, bottom}, {right, bottom}, {left, top}, {right, top},
        {left, midY},   {right, midY},   {midX, bottom}, {midX, top},
    };
    const platform::Rect board = popup->GetCollisionRect();
    platform::Node* scene = rt.runningScene();
    for (const platform::Vec2& p : candidates) {
        if (board.contains(p)) continue;
        // The dark back behind the popups takes the touch and passes it on, as it does a user's.
        const bool taken = walk(scene, [&p](platform::Node* node) {
            auto* widget = dynamic_cast<platform::ui::WidgetNode*>(node);
            return widget && widget->isRunning() && widget->isSwallowTouches() && widget->acceptsTouchAt(p);
        });
        if (taken) continue;
        point = p;
        return true;
    }
    return false;
}

// The first button of the popup's tree that `match` accepts; null when none.
platform::ui::PushButton* findButton(UIBasePopup* popup, const std::function<bool(const platform::ui::PushButton&)>& match) {
    platform::ui::PushButton* found = nullptr;
    walk(popup, [&found, &match](platform::Node* node) {
        auto* button = dynamic_cast<platform::ui::PushButton*>(node);
        if (button && match(*button)) found = button;
        return found != nullptr;
    });
    return found;
}

// The level start popup's start button: the button of its tree with the start button's tag.
platform::ui::PushButton* startButtonOf(UIBasePopup* popup) {
    if (!dynamic_cast<UIStartInfoPopup*>(popup)) return nullptr;
    return findButton(popup, [](const platform::ui::PushButton& b) { return b.tag() == UIStartInfoPopup::kTagStartBtn; });
}

// The success popup's go-home button: the button of its tree with the go-home picture.
platform::ui::PushButton* goHomeButtonOf(UIBasePopup* popup) {
    if (!popup) return nullptr;
    return findButton(popup, [](const platform::ui::PushButton& b) { return b.normalImageName() == kGoHomeButtonImage; });
}

// The level the level start popup shows.
int describedLevel(UIBasePopup* popup) {
    auto* start = dynamic_cast<UIStartInfoPopup*>(popup);
    return start ? start->describedLevel() : 0;
}

bool touchDisabled() {
    const GameManager* game = GameManager::PeekInstance();
    return game && (game->getTouchDisable(TOUCH_DISABLE_FIRST) || game->getTouchDisable(TOUCH_DISABLE_SECOND));
}

bool screenChangeRunning() {
    return walk(platform::Runtime::instance().runningScene(), [](platform::Node* node) {
        return node->runningActionCountByTag(GameManager::kTagScreenChange) > 0;
    });
}

// Whether the move home was logged at or after that frame.
bool movedHomeSince(std::uint64_t frame) {
    const auto& journal = platform::logging::journal();
    for (auto it = journal.rbegin(); it != journal.rend() && it->frame >= frame; ++it) {
        if (it->text == kMoveHomeLine) return true;
    }
    return false;
}

int clearCount() {
    const UserSaveData* save = UserSaveData::PeekInstance();
    return save ? save->getGameClearCount() : 0;
}

void tap(const platform::Vec2& point) {
    platform::InputRouter& input = platform::Runtime::instance().input();
    input.touchBegan(kTapTouchId, point);
    input.touchEnded(kTapTouchId, point);
}

// The reward reveal that waits for the player's tap to go on (the daily reward's claim shows one),
// null when none waits.
RewardFx* waitingRewardReveal() {
    FxManager* fx = FxManager::PeekInstance();
    if (!fx) return nullptr;
    for (const auto& entry : fx->GetFxContainer()) {
        auto* reveal = dynamic_cast<RewardFx*>(entry.second);
        if (reveal && reveal->isVisibleInTree() && reveal->getEnableTouch()) return reveal;
    }
    return nullptr;
}

// What both ways through the screens share: the frames stepped, the wait of the current phase,
// the stop and the frame cap. A subclass's look() takes the next step.
class Steps {
public:
    Steps(const HomeStartOptions& options, const std::function<void(const std::string&)>& out,
          const std::function<void()>& stepFrame, const char* capWhat)
        : m_opt(options), m_out(out), m_stepFrame(stepFrame), m_capWhat(capWhat) {}
    virtual ~Steps() = default;

    HomeStartResult run() {
        for (;;) {
            if (m_opt.stopRequested && m_opt.stopRequested()) {
                m_result.outcome = HomeStartOutcome::Interrupted;
                m_result.reason = "the run was stopped";
                return m_result;
            }
            if (!look()) return m_result;
            if (m_opt.maxFrames >= 0 && m_result.frames >= m_opt.maxFrames) {
                return stall("the frame cap of " + std::to_string(m_opt.maxFrames) + " frames was reached " + m_capWhat);
            }
            step();
        }
    }

protected:
    // One look at the screen: false when the steps are over (m_result says how).
    virtual bool look() = 0;

    void say(const std::string& line) {
        if (m_out) m_out(line);
    }
    void step() {
        if (m_stepFrame) {
            m_stepFrame();
        } else {
            platform::Runtime::instance().stepFrames(1);
        }
        ++m_result.frames;
    }
    void restartWait() { m_waitStart = m_result.frames; }
    // Whether the level start popup has been settled for kStartSettleFrames looks in a row.
    bool startPopupSettled(UIBasePopup* popup) {
        m_startSettledLooks = popupSettled(popup) ? m_startSettledLooks + 1 : 0;
        return m_startSettledLooks >= kStartSettleFrames;
    }
    // A lesson held over the level start popup (the booster lesson) is answered first: its answer
    // is the popup's start button, whose tap then also starts the level. True when a lesson holds
    // (`started` tells whether the tap was the popup's start).
    bool answerStartPopupLesson(UIBasePopup* popup, bool& started) {
        started = false;
        HeldLesson lesson;
        if (!heldLesson(lesson)) return false;
        const platform::ui::WidgetNode* start = startButtonOf(popup);
        const int startsBefore = levelStarts();
        const platform::ui::WidgetNode* tapped = answerLesson();
        started = tapped && tapped == start;
        if (started) m_levelStartsBeforeLesson = startsBefore;
        return true;
    }
    // A lesson that holds the home event queue at home (the task button's, then the task popup's)
    // is answered by the bot's rule; true while one holds. Each tap restarts the step's wait, so a
    // lesson that the tap does not end still stalls in time.
    bool answerHeldLesson() {
        HeldLesson lesson;
        if (!heldLesson(lesson)) return false;
        if (answerLesson()) restartWait();
        return true;
    }
    // One look of the lesson rule; an answer is kept in the result. The widget tapped, or null.
    const platform::ui::WidgetNode* answerLesson() {
        const platform::ui::WidgetNode* tapped = m_lessons.beforeFrame([this](const std::string& line) { say(line); });
        if (tapped) m_result.lessons.push_back(m_lessons.lastAnswer());
        return tapped;
    }
    long waited() const { return m_result.frames - m_waitStart; }
    bool overdue() const { return waited() >= framesFor(m_opt.stepCapSeconds); }
    HomeStartResult stall(const std::string& reason) {
        m_result.outcome = HomeStartOutcome::Stalled;
        m_result.reason = reason;
        return m_result;
    }

    const HomeStartOptions& m_opt;
    HomeStartResult m_result;

private:
    const std::function<void(const std::string&)>& m_out;
    const std::function<void()>& m_stepFrame;
    const char* m_capWhat;
    long m_waitStart = 0;
    LessonAnswerer m_lessons;
    long m_startSettledLooks = 0;

protected:
    int m_levelStartsBeforeLesson = 0;  // the level starts before a lesson's tap on the popup's start
};

// The steps from home, as one object so that each wait can count from the step it waits on.
class HomeSteps : public Steps {
public:
    HomeSteps(const HomeStartOptions& options, const std::function<void(const std::string&)>& out,
              const std::function<void()>& stepFrame)
        : Steps(options, out, stepFrame, "before the level started") {}

private:
    // What the runner waits for between its taps.
    enum class Phase {
        HomeAtRest,      // no popup open; the start tap waits for a quiet home
        PopupClosing,    // a popup was tapped to close; it must leave the render list
        StartPopupOpen,  // the home start was tapped; popup 4 must show
        LevelStarting,   // popup 4's start was tapped; the board must start the level
    };

    void enter(Phase phase) {
        m_phase = phase;
        restartWait();
    }
    long inPhase() const { return waited(); }

    bool look() override;
    bool lookAtPopup(UIBasePopup* popup);
    bool lookAtHome();

    Phase m_phase = Phase::HomeAtRest;
    long m_quietSince = -1;            // the frame since which home has been at rest; -1 while not
    UIBasePopup* m_closing = nullptr;  // the popup tapped to close (compared, never dereferenced)
    std::string m_closingName;
    std::string m_closingHow;
    int m_startTaps = 0;
    int m_levelStartsBefore = 0;
    int m_level = 0;
};

bool HomeSteps::look() {
    if (waitingRewardReveal()) {
        // Its listener takes a touch anywhere; the visible centre is as good as any point.
        platform::Runtime& rt = platform::Runtime::instance();
        const platform::Size size = rt.visibleSize();
        tap(rt.visibleOrigin() + platform::Vec2(size.width * 0.5f, size.height * 0.5f));
        say("bot: tapped the reward reveal to go on");
        return true;
    }
    if (m_phase != Phase::LevelStarting && !isStartPopup(topPopup()) && answerHeldLesson()) {
        if (overdue()) {
            stall("a lesson at home was not answered within " + seconds(m_opt.stepCapSeconds));
            return false;
        }
        return true;
    }
    if (m_phase == Phase::LevelStarting) {
        if (levelStarts() > m_levelStartsBefore) {
            m_result.outcome = HomeStartOutcome::Started;
            return false;
        }
        UIBasePopup* top = topPopup();
        if (top && !isStartPopup(top) && !popupActionRunning()) {
            stall("level " + std::to_string(m_level) + " did not start: the popup " + top->typeName() +
                  " opened instead");
            return false;
        }
        if (overdue()) {
            stall("level " + std::to_string(m_level) + " did not start within " + seconds(m_opt.stepCapSeconds) +
                  " of the tap on the level start popup's start");
            return false;
        }
        return true;
    }
    if (m_phase == Phase::PopupClosing) {
        if (!inRenderList(m_closing) && !popupActionRunning()) {
            say("bot: closed the popup " + m_closingName + " (" + m_closingHow + ")");
            ++m_result.popupsClosed;
            m_closing = nullptr;
            enter(Phase::HomeAtRest);
            m_quietSince = -1;
        } else if (overdue()) {
            stall("the popup " + m_closingName + " did not close within " + seconds(m_opt.stepCapSeconds) + " of " +
                  m_closingHow);
            return false;
        }
        return true;
    }
    if (UIBasePopup* top = topPopup()) return lookAtPopup(top);
    return lookAtHome();
}

bool HomeSteps::lookAtPopup(UIBasePopup* popup) {
    m_quietSince = -1;
    const bool settled = popupSettled(popup);
    if (isStartPopup(popup)) {
        platform::Vec2 point;
        bool started = false;
        if (answerStartPopupLesson(popup, started)) {
            if (started) {
                m_level = describedLevel(popup);
                m_levelStartsBefore = m_levelStartsBeforeLesson;
                enter(Phase::LevelStarting);
            } else if (m_phase != Phase::StartPopupOpen) {
                enter(Phase::StartPopupOpen);
            } else if (overdue()) {
                stall(std::string("a lesson over the level start popup was not answered within ") +
                      seconds(m_opt.stepCapSeconds));
                return false;
            }
            return true;
        }
        if (startPopupSettled(popup) && tapPointOf(startButtonOf(popup), point)) {
            m_level = describedLevel(popup);
            m_levelStartsBefore = levelStarts();
            tap(point);
            say("bot: tapped start on the level start popup (level " + std::to_string(m_level) + ")");
            enter(Phase::LevelStarting);
            return true;
        }
        if (m_phase != Phase::StartPopupOpen) enter(Phase::StartPopupOpen);
        if (overdue()) {
            stall(std::string("the level start popup showed no start button to tap within ") +
                  seconds(m_opt.stepCapSeconds));
            return false;
        }
        return true;
    }
    if (m_result.popupsClosed >= m_opt.maxPopupsClosed) {
        stall("popups kept opening at home: " + std::to_string(m_result.popupsClosed) + " closed, then " +
              popup->typeName());
        return false;
    }
    platform::Vec2 point;
    if (settled && closeButtonPoint(popup, point)) {
        m_closingHow = "its close button";
    } else if (settled && !eventRunning() && popup->getenableRectCollision() && popup->getCanOutSideCollison() &&
               outsidePoint(popup, point)) {
        // The popup manager closes the top popup on such a tap only while no home event runs.
        m_closingHow = "a tap outside its board";
    } else {
        if (m_phase != Phase::HomeAtRest || m_closingName != popup->typeName()) {
            enter(Phase::HomeAtRest);
            m_closingName = popup->typeName();
        }
        if (overdue()) {
            std::string why;
            if (!settled) {
                why = popupActionRunning() ? "a popup's open or close kept running" : "its show did not end";
            } else if (!popup->getenableRectCollision() || !popup->getCanOutSideCollison()) {
                why = "it shows no close button and a tap outside its board does not close it";
            } else if (eventRunning()) {
                why = "it shows no close button and a home event kept running";
            } else {
                why = "it shows no close button and every point outside its board takes the touch";
            }
            stall(std::string("the popup ") + popup->typeName() + " could not be closed within " +
                  seconds(m_opt.stepCapSeconds) + " (" + why + ")");
            return false;
        }
        return true;
    }
    m_closing = popup;
    m_closingName = popup->typeName();
    tap(point);
    enter(Phase::PopupClosing);
    return true;
}

bool HomeSteps::lookAtHome() {
    if (m_phase == Phase::StartPopupOpen) {
        // The home start was tapped and nothing opened yet: tap again after a while.
        if (inPhase() < framesFor(kStartRetrySeconds)) return true;
        if (m_startTaps >= m_opt.maxStartTaps) {
            stall("the level start popup did not open after " + std::to_string(m_startTaps) +
                  " taps on the home start button");
            return false;
        }
        enter(Phase::HomeAtRest);
        m_quietSince = -1;
    }
    if (m_phase != Phase::HomeAtRest) enter(Phase::HomeAtRest);
    if (eventRunning() || popupActionRunning()) {
        m_quietSince = -1;
    } else if (m_quietSince < 0) {
        m_quietSince = m_result.frames;
    }
    UIManager* ui = UIManager::PeekInstance();
    UIBaseBtn* start = ui ? ui->FindUIBtn(UI_TYPE_START_BTN) : nullptr;
    platform::Vec2 point;
    const bool quiet = m_quietSince >= 0 && m_result.frames - m_quietSince >= framesFor(kHomeQuietSeconds);
    if (quiet && !m_opt.tapHomeStart) {
        m_result.outcome = HomeStartOutcome::AtHome;
        return false;
    }
    if (quiet && tapPointOf(start, point) && start->runningActionCountByTag(UIBaseBtn::kButtonActionTag) == 0) {
        tap(point);
        ++m_startTaps;
        say("bot: tapped the start button at home");
        enter(Phase::StartPopupOpen);
        return true;
    }
    if (overdue()) {
        stall(std::string("home did not come to rest with its start button shown within ") +
              seconds(m_opt.stepCapSeconds) + (start ? "" : " (no home start button)"));
        return false;
    }
    return true;
}

// The way home after a won level, as one object so that each wait counts from the step it waits on.
class WinSteps : public Steps {
public:
    WinSteps(int clearsBefore, const HomeStartOptions& options, const std::function<void(const std::string&)>& out,
             const std::function<void()>& stepFrame)
        : Steps(options, out, stepFrame, "on the way home"), m_clearsBefore(clearsBefore) {}

private:
    enum class Phase {
        GoHomeShowing,  // popup 2 is open; its show must end with the go-home button shown
        MovingHome,     // go-home was tapped; the move home must begin and end
        HomeEvents,     // home is reached; the win's events play one at a time
    };

    void enter(Phase phase) {
        m_phase = phase;
        restartWait();
    }

    bool look() override;
    bool lookAtPopup();
    bool lookAtHomeEvents();

    int m_clearsBefore;
    Phase m_phase = Phase::GoHomeShowing;
    std::uint64_t m_tapFrame = 0;
    std::size_t m_eventsLeft = 0;
    int m_eventsSeen = 0;
};

bool WinSteps::look() {
    switch (m_phase) {
        case Phase::GoHomeShowing: return lookAtPopup();
        case Phase::MovingHome: {
            UIManager* ui = UIManager::PeekInstance();
            const bool closed = !(ui && ui->IsOpenPopup(POPUP_SUCCESS));
            if (closed && movedHomeSince(m_tapFrame) && !screenChangeRunning()) {
                enter(Phase::HomeEvents);
                m_eventsLeft = events() ? events()->GetEventCount() : 0;
                return true;
            }
            if (overdue()) {
                stall(std::string("the move home did not ") + (closed ? "end" : "begin (the success popup stayed open)") +
                      " within " + seconds(m_opt.stepCapSeconds) + " of the tap on go-home");
                return false;
            }
            return true;
        }
        case Phase::HomeEvents: return lookAtHomeEvents();
    }
    return false;
}

bool WinSteps::lookAtPopup() {
    UIManager* ui = UIManager::PeekInstance();
    auto* popup = ui && ui->IsOpenPopup(POPUP_SUCCESS) ? dynamic_cast<UISuccessPopup*>(ui->FindPopup(POPUP_SUCCESS))
                                                       : nullptr;
    platform::ui::PushButton* button = goHomeButtonOf(popup);
    // The tap counts once the show has ended, no popup action runs and neither touch-disable flag is set.
    const bool settled = popupSettled(popup) &&
                         !touchDisabled();
    platform::Vec2 point;
    if (settled && button && button->runningActionCount() == 0 && tapPointOf(button, point)) {
        if (clearCount() <= m_clearsBefore) {
            stall("the success popup showed go-home without booking the clear (the clear count stayed " +
                  std::to_string(clearCount()) + ")");
            return false;
        }
        say(describeBookedClear());
        m_tapFrame = platform::Runtime::instance().frameIndex();
        tap(point);
        say("bot: tapped go-home on the success popup");
        enter(Phase::MovingHome);
        return true;
    }
    if (overdue()) {
        std::string why;
        if (!popup) {
            why = "the success popup is not open";
        } else if (!button) {
            why = "it has no go-home button";
        } else if (!settled) {
            why = touchDisabled() ? "a touch-disable flag stayed set" : "its show did not end";
        } else {
            why = "the button did not show";
        }
        stall("the success popup showed no go-home button to tap within " + seconds(m_opt.stepCapSeconds) + " (" +
              why + ")");
        return false;
    }
    return true;
}

bool WinSteps::lookAtHomeEvents() {
    EventManager* e = events();
    const std::size_t left = e ? e->GetEventCount() : 0;
    if (left != m_eventsLeft) {
        // One more event started (or was queued): each gets its own bound.
        m_eventsLeft = left;
        restartWait();
        if (++m_eventsSeen > kMaxWinEvents) {
            stall("the home events of the win kept coming: more than " + std::to_string(kMaxWinEvents));
            return false;
        }
    }
    // A popup an event opened (the rating prompt, the no-ads offer) holds the rest of the queue
    // (which counts as running meanwhile); the steps from home close it.
    const bool popupWaits = topPopup() != nullptr;
    if (!popupActionRunning() && (popupWaits || (!eventRunning() && left == 0))) {
        m_result.outcome = HomeStartOutcome::AtHome;
        return false;
    }
    if (answerHeldLesson() && !overdue()) return true;
    if (overdue()) {
        const EventManager::tEvent top = e ? e->GetTopEvent() : EventManager::tEvent();
        stall("a home event of the win did not end within " + seconds(m_opt.stepCapSeconds) + " (" +
              std::to_string(left) + " queued" + (top.strName.empty() ? "" : ", the first \"" + top.strName + "\"") +
              (left > 0 && top.bHold ? ", holding for a tap" : "") + ")");
        return false;
    }
    return true;
}

// The retry after a lost level, as one object so that each wait counts from the step it waits on.
class RetrySteps : public Steps {
public:
    RetrySteps(const HomeStartOptions& options, const std::function<void(const std::string&)>& out,
               const std::function<void()>& stepFrame)
        : Steps(options, out, stepFrame, "before the level started again") {}

private:
    enum class Phase {
        FailShowing,    // popup 3 is open; its show must end with its close button shown
        AfterFail,      // its close was tapped: warnings may open, then the level start popup must
        LevelStarting,  // popup 4's start was tapped; the board must start the level again
    };

    void enter(Phase phase) {
        m_phase = phase;
        restartWait();
    }
    bool look() override;
    bool lookAtFail();
    bool lookAfterFail();
    bool lookAtLevelStart();

    Phase m_phase = Phase::FailShowing;
    int m_level = 0;
    int m_warnings = 0;
    int m_levelStartsBefore = 0;
};

bool RetrySteps::look() {
    switch (m_phase) {
        case Phase::FailShowing: return lookAtFail();
        case Phase::AfterFail: return lookAfterFail();
        case Phase::LevelStarting: return lookAtLevelStart();
    }
    return false;
}

bool RetrySteps::lookAtFail() {
    UIBasePopup* top = topPopup();
    platform::Vec2 point;
    if (isOpenPopupOf(top, POPUP_FAIL) && popupSettled(top) && closeButtonPoint(top, point)) {
        const PuzzlePlay* b = board();
        m_level = b ? b->getMapIndex() : 0;
        tap(point);
        say("bot: tapped close on the fail popup (level " + std::to_string(m_level) + ")");
        enter(Phase::AfterFail);
        return true;
    }
    if (overdue()) {
        stall(std::string("the fail popup showed no close button to tap within ") + seconds(m_opt.stepCapSeconds) +
              (isOpenPopupOf(top, POPUP_FAIL) ? "" : " (it is not the top popup)"));
        return false;
    }
    return true;
}

bool RetrySteps::lookAfterFail() {
    UIBasePopup* top = topPopup();
    platform::Vec2 point;
    bool started = false;
    if (isStartPopup(top) && answerStartPopupLesson(top, started)) {
        if (started) {
            m_level = describedLevel(top);
            m_levelStartsBefore = m_levelStartsBeforeLesson;
            enter(Phase::LevelStarting);
            return true;
        }
    } else if (isStartPopup(top)) {
        if (startPopupSettled(top) && tapPointOf(startButtonOf(top), point)) {
            m_level = describedLevel(top);
            m_levelStartsBefore = levelStarts();
            tap(point);
            say("bot: tapped start on the level start popup (level " + std::to_string(m_level) + ")");
            enter(Phase::LevelStarting);
            return true;
        }
    } else if (isOpenPopupOf(top, POPUP_LOSE_BASKET_FAIL) || isOpenPopupOf(top, POPUP_LOSE_PROPELLER_FAIL)) {
        if (popupSettled(top) && buttonPoint(top, kExitButtonImage, point)) {
            if (++m_warnings > kMaxWarnings) {
                stall("event-loss warnings kept opening after the lost level: " + std::to_string(kMaxWarnings) +
                      " tapped, then " + top->typeName());
                return false;
            }
            tap(point);
            say(std::string("bot: tapped exit on the warning ") + top->typeName());
            restartWait();
            return true;
        }
    } else if (top && !isOpenPopupOf(top, POPUP_FAIL) && popupSettled(top)) {
        stall(std::string("after the fail popup closed, the popup ") + top->typeName() +
              " opened instead of a warning or the level start popup");
        return false;
    }
    if (overdue()) {
        stall(std::string("after the fail popup's close, the level start popup showed no start button to tap within ") +
              seconds(m_opt.stepCapSeconds) + (top ? std::string(" (") + top->typeName() + " open)" : ""));
        return false;
    }
    return true;
}

bool RetrySteps::lookAtLevelStart() {
    if (levelStarts() > m_levelStartsBefore) {
        m_result.outcome = HomeStartOutcome::Started;
        return false;
    }
    UIBasePopup* top = topPopup();
    if (top && !isStartPopup(top) && !popupActionRunning()) {
        if (isOpenPopupOf(top, POPUP_HEART_LACK)) {
            m_result.outcome = HomeStartOutcome::OutOfHearts;
            m_result.reason = "no heart left to start level " + std::to_string(m_level) + " again";
            return false;
        }
        stall("level " + std::to_string(m_level) + " did not start again: the popup " + top->typeName() +
              " opened instead");
        return false;
    }
    if (overdue()) {
        stall("level " + std::to_string(m_level) + " did not start again within " + seconds(m_opt.stepCapSeconds) +
              " of the tap on the level start popup's start");
        return false;
    }
    return true;
}

// The wait for a level the game starts by itself (the booster draw's end): no tap is taken, the
// board's level starts are watched until one more has come.
class SelfStartSteps : public Steps {
public:
    SelfStartSteps(const HomeStartOptions& options, const std::function<void(const std::string&)>& out,
                   const std::function<void()>& stepFrame)
        : Steps(options, out, stepFrame, "before the game started a level"), m_levelStartsBefore(levelStarts()) {}

private:
    bool look() override {
        if (levelStarts() > m_levelStartsBefore) {
            m_result.outcome = HomeStartOutcome::Started;
            return false;
        }
        if (overdue()) {
            stall("the game started no level within " + seconds(m_opt.stepCapSeconds) + " of the booster draw");
            return false;
        }
        return true;
    }

    int m_levelStartsBefore = 0;
};

}  // namespace

std::string describeBookedClear() {
    auto count = [](UserSaveData::eDATA_INFO type, int (DataInfo::*get)()) {
        DataInfo* topic = UserSaveData::PeekDataInfo(type);
        return topic ? (topic->*get)() : 0;
    };
    return "cleared: level " + std::to_string(clearCount()) + ", stars " +
           std::to_string(count(UserSaveData::STAR_INFO, &DataInfo::GetStarCount)) + ", coins " +
           std::to_string(count(UserSaveData::COIN_INFO, &DataInfo::GetCoinCount)) + ", hearts " +
           std::to_string(count(UserSaveData::HEART_INFO, &DataInfo::GetHeartCount));
}

HomeStartResult goHomeAfterWin(int clearsBefore, const HomeStartOptions& options,
                               const std::function<void(const std::string&)>& out,
                               const std::function<void()>& stepFrame) {
    return WinSteps(clearsBefore, options, out, stepFrame).run();
}

HomeStartResult startFromHome(const HomeStartOptions& options, const std::function<void(const std::string&)>& out,
                              const std::function<void()>& stepFrame) {
    return HomeSteps(options, out, stepFrame).run();
}

HomeStartResult retryAfterFailure(const HomeStartOptions& options, const std::function<void(const std::string&)>& out,
                                  const std::function<void()>& stepFrame) {
    return RetrySteps(options, out, stepFrame).run();
}

HomeStartResult awaitSelfStartedLevel(const HomeStartOptions& options,
                                      const std::function<void(const std::string&)>& out,
                                      const std::function<void()>& stepFrame) {
    return SelfStartSteps(options, out, stepFrame).run();
}

}  // namespace velmora::runner
