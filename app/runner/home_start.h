#pragma once
// The runner's start of a level from the home screen, as a user would start it: every popup open
// at home is closed (a tap on its close button, else a tap outside its board), then the home start
// button is tapped, then the start button of the level start popup (popup 4), and the level's
// start is awaited. The bot then plays the level as with --level.
//
// Invariants: every step goes through the platform's touch input at design points (never through
// the popups' or the buttons' own methods); every wait is bounded (a step that cannot be taken
// ends the run as stalled with the reason); a tap is injected only on a point that the widget
// meant to get it accepts, or, for an outside tap, on a point that no widget keeping its touches
// to itself accepts. Nothing is random here, so a run replays from its seed.
#include <functional>
#include <string>

namespace velmora::runner {

struct HomeStartOptions {
    // Simulated seconds each step may wait: home at rest, a popup's close, the level start popup's
    // show, the level's start after the popup's start.
    double stepCapSeconds = 10.0;
    // Popups closed at most before the run counts as stalled (one that opens again and again).
    int maxPopupsClosed = 16;
    // Taps of the home start button at most (another popup may open over the first tap's popup).
    int maxStartTaps = 3;
    // Frames the steps may take in all (negative: no cap beyond the per-step caps).
    long maxFrames = -1;
    // Asked between frames: true ends the steps at once with the outcome Interrupted.
    std::function<bool()> stopRequested;
};

enum class HomeStartOutcome {
    Started,      // the popup's start started a level on the board (whose read may have failed: see the log)
    Stalled,      // a step could not be taken in time (the reason says which)
    Interrupted,  // stopRequested answered true
};

struct HomeStartResult {
    HomeStartOutcome outcome = HomeStartOutcome::Stalled;
    std::string reason;  // for a stalled run: the step that could not be taken
    long frames = 0;     // frames stepped
    int popupsClosed = 0;
};

// Takes the steps from home to a started level, frame by frame. `out` gets one line per step
// ("bot: closed the popup UIDailyRewardPopup (its close button)", "bot: tapped the start button at
// home", "bot: tapped start on the level start popup (level 13)"); `stepFrame` runs one frame
// (default: the platform runtime's stepFrames(1)).
HomeStartResult startFromHome(const HomeStartOptions& options, const std::function<void(const std::string&)>& out,
                              const std::function<void()>& stepFrame = nullptr);

}  // namespace velmora::runner
