// The bot's answer to a held lesson (see bot_lesson.h): which widget it taps, what it calls it,
// and the one tap per hold.
#include "app/runner/bot_lesson.h"

#include <cstdio>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "hud/UIInGameItemHud.h"
#include "hud/UIInGameMissionHud.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/ui_button.h"
#include "platform/ui_list.h"
#include "platform/ui_widget.h"
#include "popups/level/UIStartInfoPopup.h"
#include "tasks/PopupTaskButton.h"
#include "tasks/UITaskPopup.h"
#include "tutorial/TutorialAction.h"
#include "tutorial/TutorialManager.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace velmora::runner {

namespace {

// The picture of a cell lesson's invisible cell button.
constexpr const char* kCellButtonImage = "block_bomb0000.png";
// The touch id of the lesson taps (the bot's drags use 0 too; they never overlap).
constexpr int kTapTouchId = 0;
// The in-game items on the item bar, the boosters on the level start popup.
constexpr int kItemButtons = 4;
constexpr int kBoosterButtons = 3;

// The feature of the filed tutorial step whose skip button that is (-1 when none), and the step.
int skipOwner(const platform::ui::PushButton* button, TutorialAction** owner = nullptr) {
    TutorialManager* tutorials = button ? TutorialManager::GetInstance() : nullptr;
    if (!tutorials) return -1;
    for (const auto& [feature, step] : tutorials->getTutorialActions()) {
        if (step && step->getSkipButton() == button) {
            if (owner) *owner = step;
            return feature;
        }
    }
    return -1;
}

bool isSkip(const platform::ui::PushButton* button) { return skipOwner(button) >= 0; }

// The feature of the filed tutorial step whose hold waits for a touch on that widget (-1 when
// none), and the step.
int releaseOwner(const platform::ui::WidgetNode* widget, TutorialAction** owner) {
    TutorialManager* tutorials = widget ? TutorialManager::GetInstance() : nullptr;
    if (!tutorials) return -1;
    for (const auto& [feature, step] : tutorials->getTutorialActions()) {
        if (step && step->getHoldReleaseWidget() == widget) {
            if (owner) *owner = step;
            return feature;
        }
    }
    return -1;
}

// What a newcomer calls the lesson of that feature.
std::string lessonName(int feature) {
    switch (feature) {
        case 0: return "the booster lesson";
        case 19: return "the start button lesson";
        case 20: return "the cat lesson";
        case 21: return "the task button lesson";
        case 22: return "the task popup lesson";
        case 23: case 24: case 25: case 26: return "the item " + std::to_string(feature - 22) + " lesson";
        case 34: return "the gauge lesson";
        case 35: case 36: case 37: return "the item " + std::to_string(feature - 34) + " cell lesson";
        default: return "the lesson";
    }
}

platform::Vec2 centreOf(const platform::Node& node) {
    const platform::Size& size = node.contentSize();
    return node.toWorld(platform::Vec2(size.width * 0.5f, size.height * 0.5f));
}

// The widget's centre, when a touch there reaches it now.
bool tapPoint(const platform::ui::WidgetNode* widget, platform::Vec2& point) {
    if (!widget || !widget->isRunning() || !widget->isVisibleInTree()) return false;
    point = centreOf(*widget);
    return widget->acceptsTouchAt(point);
}

MainHud* hud() {
    UIManager* ui = UIManager::PeekInstance();
    return ui ? ui->getMainHud() : nullptr;
}

UIStartInfoPopup* openStartPopup() {
    UIManager* ui = UIManager::PeekInstance();
    // FindPopup makes a popup that is not cached yet: only an open one is asked.
    if (!ui || !ui->IsOpenPopup(POPUP_START_INFO)) return nullptr;
    return dynamic_cast<UIStartInfoPopup*>(ui->FindPopup(POPUP_START_INFO));
}

UITaskPopup* openTaskPopup() {
    UIManager* ui = UIManager::PeekInstance();
    if (!ui || !ui->IsOpenPopup(POPUP_TASK)) return nullptr;
    return dynamic_cast<UITaskPopup*>(ui->FindPopup(POPUP_TASK));
}

std::string fmt(const char* format, int a, int b = 0) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

bool heldLesson(HeldLesson& lesson) {
    lesson = HeldLesson();
    EventManager* events = EventManager::GetInstance();
    if (!events || events->GetEventCount() == 0) return false;
    const int holds = events->runningActionCountByTag(events->getHoldTag());
    if (holds == 0) return false;
    const EventManager::tEvent top = events->GetTopEvent();
    if (!top.bHold) return false;
    lesson.release = top.pHighlightWidget;
    lesson.buttons = top.vecButtons;
    TutorialAction* step = nullptr;
    for (platform::ui::PushButton* b : lesson.buttons) {
        const int feature = skipOwner(b, &step);
        if (feature >= 0) {
            lesson.skip = b;
            lesson.feature = feature;
        }
    }
    if (!step && lesson.release) {
        // The home lessons hold without a skip button: their step is the one whose hold waits on
        // that widget.
        lesson.feature = releaseOwner(lesson.release, &step);
    }
    if (!step) return false;
    // The show (bubble, reveal, mask opening, hand, the sound's delay) runs on the queue beside
    // the hold or on the step itself; it has ended once both run nothing more and the skip
    // button (else the widget to tap) stands.
    const platform::ui::WidgetNode* shown = lesson.skip ? static_cast<const platform::ui::WidgetNode*>(lesson.skip)
                                                        : lesson.release;
    lesson.settled = events->runningActionCount() == holds && step->runningActionCount() == 0 &&
                     shown->isVisibleInTree();
    return true;
}

platform::ui::WidgetNode* lessonAnswer(const HeldLesson& lesson) {
    platform::Vec2 point;
    if (tapPoint(lesson.release, point)) return lesson.release;
    for (auto it = lesson.buttons.rbegin(); it != lesson.buttons.rend(); ++it) {
        if (*it && *it != lesson.skip && tapPoint(*it, point)) return *it;
    }
    if (tapPoint(lesson.skip, point)) return lesson.skip;
    return nullptr;
}

std::string describeLessonWidget(const platform::ui::WidgetNode* widget) {
    if (!widget) return "nothing";
    const auto* button = dynamic_cast<const platform::ui::PushButton*>(widget);
    if (isSkip(button)) return "skip";
    if (UIStartInfoPopup* popup = openStartPopup()) {
        if (widget == popup->GetStartBtn()) return "the start button";
        for (int i = 0; i < kBoosterButtons; ++i) {
            if (widget == popup->GetBoosterOpenBtn(i)) return fmt("booster button %d", i);
        }
    }
    if (MainHud* h = hud()) {
        if (widget == h->FindUIBtn(UI_TYPE_START_BTN)) return "the start button at home";
        if (widget == h->FindUIBtn(UI_TYPE_TASK_BTN)) return "the task button";
        if (auto* items = dynamic_cast<UIInGameItemHud*>(h->FindUIBtn(UI_TYPE_INGAME_ITEM_HUD))) {
            for (int i = 0; i < kItemButtons; ++i) {
                if (widget == items->GetInGameItemBtn(i)) return fmt("item button %d", i);
            }
        }
        if (auto* mission = dynamic_cast<UIInGameMissionHud*>(h->FindUIBtn(UI_TYPE_INGAME_MISSION_HUD))) {
            if (widget == mission->getGaugeBG()) return "the gauge back";
        }
    }
    if (button && button->normalImageName() == kCellButtonImage) {
        GameManager* game = GameManager::PeekInstance();
        if (PuzzlePlay* board = game ? game->getPuzzlePlay() : nullptr) {
            platform::Touch touch;
            touch.location = touch.startLocation = touch.previousLocation = centreOf(*widget);
            const platform::Vec2 cell = board->fnGetTouchMatPos(&touch);
            return fmt("the cell button on (%d, %d)", int(cell.x), int(cell.y));
        }
        return "the cell button";
    }
    if (UITaskPopup* tasks = openTaskPopup()) {
        if (platform::ui::ListBox* list = tasks->getScrollTask()) {
            for (int i = 0; i < static_cast<int>(list->itemCount()); ++i) {
                platform::ui::WidgetNode* item = list->itemAt(i);
                auto* row = item ? dynamic_cast<PopupTaskButton*>(item->childByName(UITaskPopup::kFirstTimeRowName)) : nullptr;
                if (row && widget == row->getTaskBtn()) return fmt("the add-action button of task row %d", i);
            }
        }
    }
    return std::string("a ") + widget->typeName();
}

platform::ui::WidgetNode* LessonAnswerer::beforeFrame(const std::function<void(const std::string&)>& out) {
    if (m_sinceAnswer >= 0) ++m_sinceAnswer;
    HeldLesson lesson;
    if (!heldLesson(lesson)) {
        m_tapped = false;
        m_heldFrames = 0;
        m_nextTry = 0;
        return nullptr;
    }
    ++m_heldFrames;
    if (m_tapped || (!lesson.settled && m_heldFrames < kShowCapFrames) || m_heldFrames < m_nextTry) return nullptr;
    platform::ui::WidgetNode* target = lessonAnswer(lesson);
    platform::Vec2 point;
    if (!target || !tapPoint(target, point)) return nullptr;
    // Named before the tap: the release may take the step's parts away.
    const std::string name = lessonName(lesson.feature);
    const std::string tapped = describeLessonWidget(target);
    const std::string line =
        "bot: " + name + " (tutorial " + std::to_string(lesson.feature) + ") holds; tapped " + tapped;
    auto& input = platform::Runtime::instance().input();
    input.touchBegan(kTapTouchId, point);
    if (!target->isHighlighted()) {
        // Something above the widget took the press (a piece of a reveal still fading out): the
        // press is cancelled, as a finger that slides off, and tried again a little later.
        input.touchCancelled(kTapTouchId, point);
        m_nextTry = m_heldFrames + kRetryFrames;
        return nullptr;
    }
    input.touchEnded(kTapTouchId, point);
    ++m_answered;
    m_sinceAnswer = 0;
    m_lastAnswer = name + ": tapped " + tapped;
    // A tap that released the hold leaves the queue free for the next lesson (a cell lesson may
    // hold again within the next frame); one that did not is not repeated on this hold.
    HeldLesson after;
    m_tapped = heldLesson(after);
    if (out) out(line);
    return target;
}

}  // namespace velmora::runner
