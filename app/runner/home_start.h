#pragma once
// The runner's start of a level from the home screen, as a user would start it: every popup open
// at home is closed (a tap on its close button, else a tap outside its board), then the home start
// button is tapped, then the start button of the level start popup (popup 4), and the level's
// start is awaited; a lesson held over that popup (the booster lesson) is answered instead by the
// bot's lesson rule (bot_lesson.h), whose tap on the popup's start starts the level. The bot then
// plays the level as with --level. After a won level the way home comes first: the success
// popup's go-home button is tapped once its show has booked the clear, and the move home and the
// win's home events are awaited. After a lost level the retry comes first: the fail popup's close,
// the exit of each event-loss warning that opens after it, then the start of the level start popup
// that opens for the retry.
//
// Invariants: every step goes through the platform's touch input at design points (never through
// the popups' or the buttons' own methods); every wait is bounded (a step that cannot be taken
// ends the run as stalled with the reason); a tap is injected only on a point that the widget
// meant to get it accepts, or, for an outside tap, on a point that no widget keeping its touches
// to itself accepts. Nothing is random here, so a run replays from its seed.
#include <functional>
#include <string>
#include <vector>

namespace velmora::runner {

struct HomeStartOptions {
    // Simulated seconds each step may wait: home at rest, a popup's close, the level start popup's
    // show, the level's start after the popup's start; on the way home the success popup's
    // go-home, the move home and each home event of the win.
    double stepCapSeconds = 10.0;
    // Popups closed at most before the run counts as stalled (one that opens again and again).
    int maxPopupsClosed = 16;
    // Taps of the home start button at most (another popup may open over the first tap's popup).
    int maxStartTaps = 3;
    // Frames the steps may take in all (negative: no cap beyond the per-step caps).
    long maxFrames = -1;
    // Asked between frames: true ends the steps at once with the outcome Interrupted.
    std::function<bool()> stopRequested;
    // False: startFromHome ends with the outcome AtHome once every popup open at home is closed
    // and home has been at rest a second, without the start tap (the way to the level of --level
    // on a launch whose title's end opens the daily reward at home).
    bool tapHomeStart = true;
};

enum class HomeStartOutcome {
    Started,      // the popup's start started a level on the board (whose read may have failed: see the log)
    AtHome,       // goHomeAfterWin: the go-home tap brought the run home and the win's home events ended;
                  // startFromHome without tapHomeStart: home is at rest with no popup open
    OutOfHearts,  // retryAfterFailure: the retry's start opened the heart shortage popup (no heart left)
    Stalled,      // a step could not be taken in time (the reason says which)
    Interrupted,  // stopRequested answered true
};

struct HomeStartResult {
    HomeStartOutcome outcome = HomeStartOutcome::Stalled;
    std::string reason;  // for a stalled run: the step that could not be taken
    long frames = 0;     // frames stepped
    int popupsClosed = 0;
    // The lessons the bot answered on the way, in order: "the task button lesson: tapped the task
    // button".
    std::vector<std::string> lessons;
};

// Takes the steps from home to a started level, frame by frame. `out` gets one line per step
// ("bot: closed the popup UIDailyRewardPopup (its close button)", "bot: tapped the start button at
// home", "bot: tapped start on the level start popup (level 13)"); `stepFrame` runs one frame
// (default: the platform runtime's stepFrames(1)).
HomeStartResult startFromHome(const HomeStartOptions& options, const std::function<void(const std::string&)>& out,
                              const std::function<void()>& stepFrame = nullptr);

// What the save holder shows of the progress: "cleared: level 1, stars 1, coins 10, hearts 5" (the
// clear count, the star, coin and heart counts).
std::string describeBookedClear();

// From the success popup (2) of a won level to a quiet home, frame by frame: waits for the popup's
// show to end with its go-home button shown and the clear booked (the clear count above
// `clearsBefore`), prints describeBookedClear(), taps the button, then waits for the move home
// ("ChangeScreen: Go Title") to end and for the win's home events to play, each in its own bound
// (a popup one of them opens is left for startFromHome to close). `out` gets "cleared: ..." and
// "bot: tapped go-home on the success popup". Each wait counts stepCapSeconds; the outcome is
// AtHome, Stalled (with the step) or Interrupted.
HomeStartResult goHomeAfterWin(int clearsBefore, const HomeStartOptions& options,
                               const std::function<void(const std::string&)>& out,
                               const std::function<void()>& stepFrame = nullptr);

// From the fail popup (3) of a lost level to the level started again, frame by frame: waits for
// the popup's show to end, taps its close button, then taps exit on each out-of-moves warning
// (popups 24 and 25) that the home event queue opens, and start on the level start popup that
// opens for the retry, and waits for the level's start. `out` gets "bot: tapped close on the fail
// popup (level N)", "bot: tapped exit on the warning UILoseBasketFailPopup" and "bot: tapped start
// on the level start popup (level N)". The outcome is Started, OutOfHearts (the heart shortage
// popup opened instead: the popup is left open), Stalled (with the step) or Interrupted.
HomeStartResult retryAfterFailure(const HomeStartOptions& options, const std::function<void(const std::string&)>& out,
                                  const std::function<void()>& stepFrame = nullptr);

// Waits, frame by frame and without a tap, for the game to start a level by itself (the booster
// draw of --fx 10 ends by starting the next level): the outcome is Started once the board has
// started one more level than when the wait began, else Stalled after stepCapSeconds (or the frame
// cap) or Interrupted. `out` gets no line.
HomeStartResult awaitSelfStartedLevel(const HomeStartOptions& options,
                                      const std::function<void(const std::string&)>& out,
                                      const std::function<void()>& stepFrame = nullptr);

}  // namespace velmora::runner
