#pragma once
// The bot's answer to a lesson: a tutorial step that holds the home event queue until the player
// taps what it points at. The answer is one real tap (a touch begin and end through the platform's
// input, the path a finger takes) on one widget of the held event:
//   1. the event's release widget (its highlighted widget), when it has one;
//   2. else the last button of its list that is not the step's skip button (the level start
//      popup's start button, an item button, the cell button, the gauge back);
//   3. else the skip button.
// Each answered lesson is reported in one line, e.g. "bot: the item 1 lesson (tutorial 23) holds;
// tapped item button 0". A held event is a lesson when one of its buttons is the skip button of a
// step filed with the tutorial manager, or when its release widget is the one a filed step's hold
// waits on (the home lessons, which have no skip button).
//
// Invariants: nothing is tapped unless the queue holds on a lesson's event whose show has ended
// (the mask open, the skip button shown; at most kShowCapFrames after the hold began) and the
// widget to tap is running and takes a touch at its centre; a press that the widget does not get
// (something above it takes it) is cancelled and tried again 10 frames later; one tap per hold
// (the next tap waits until that hold has ended); nothing random, so a run replays from its seed.
#include <functional>
#include <string>
#include <vector>

namespace platform::ui {
class PushButton;
class WidgetNode;
}  // namespace platform::ui

namespace velmora::runner {

// What the queue's held lesson offers, read without touching anything.
struct HeldLesson {
    int feature = -1;                            // the feature number the step is filed under
    platform::ui::WidgetNode* release = nullptr;  // the event's release widget, if any
    std::vector<platform::ui::PushButton*> buttons;
    platform::ui::PushButton* skip = nullptr;     // the step's skip button among them, if any
    bool settled = false;                         // the lesson's show has ended
};

// The lesson the home event queue holds on now; false when it holds on nothing, or on an event
// that is no lesson (neither a filed step's skip button among its buttons nor a filed step's
// release widget).
bool heldLesson(HeldLesson& lesson);

// The widget the bot taps for the lesson (the rule above); null when none of them takes a touch.
platform::ui::WidgetNode* lessonAnswer(const HeldLesson& lesson);

// What a newcomer reads for a widget of a lesson: "the start button", "item button 0", "the cell
// button on (4, 3)", "the gauge back", "skip", a booster button, "the task button", "the
// add-action button of task row 0", else the widget's type.
std::string describeLessonWidget(const platform::ui::WidgetNode* widget);

// Answers held lessons frame by frame. Call beforeFrame once before each frame; it taps at most
// once per hold and returns the widget it tapped (null when it tapped nothing). `out` gets the
// lesson's line (no trailing newline).
class LessonAnswerer {
public:
    platform::ui::WidgetNode* beforeFrame(const std::function<void(const std::string&)>& out);
    // Lessons answered so far.
    int answered() const { return m_answered; }
    // The last answer in short: "the task button lesson: tapped the task button" ("" before one).
    const std::string& lastAnswer() const { return m_lastAnswer; }
    // True for kFollowFrames frames after an answer: the lesson's end may start the next lesson
    // (an item lesson hands over to its cell lesson), whose hold begins a few frames later, so the
    // board is not yet the player's.
    bool justAnswered() const { return m_sinceAnswer >= 0 && m_sinceAnswer < kFollowFrames; }
    static constexpr long kFollowFrames = 10;

    // Frames a lesson's show may run before the answer is tapped all the same (a show that never
    // ends must not keep the bot from the level).
    static constexpr long kShowCapFrames = 180;
    // Frames between two presses when the first did not reach the widget.
    static constexpr long kRetryFrames = 10;

private:
    bool m_tapped = false;  // a tap answered the current hold; wait for it to end
    long m_heldFrames = 0;  // frames the current hold has been seen
    long m_nextTry = 0;     // the held frame from which a press may be tried again
    int m_answered = 0;
    long m_sinceAnswer = -1;  // frames since the last answer; -1 before the first
    std::string m_lastAnswer;
};

}  // namespace velmora::runner
