#pragma once
// The runner's run of levels with the bot: the level on the board is played to its end; after a
// win the way home (the go-home tap, the move home, the win's home events) and the next level's
// start from home, after a loss the retry (the fail popup's close, the warnings' exits, the level
// start popup's start), while the run goes on. Every step is a touch on the screen the game shows.
//
// Two ways of showing it: the bot's own lines (every turn, every step, "won level N", "lost level
// N", the outcome line), or, in summary mode, one block per level end (see level_summary.h) and
// a closing line, with a picture of the board at each level end when asked. A level that opened
// with a stage lesson gets one more line in its block, after the popups: the steps the bot
// answered ("  lesson: step 1 dragged (4, 5) to (4, 4), step 2 tapped the board's centre").
//
// Invariants: nothing is printed that differs between two runs of the same build, seed and save
// (no wall time, no pointer); a run ends at a stall, a stop, the frame cap, no heart left to
// retry, or, with a level count, once that many levels are won.
#include <functional>
#include <string>

#include "app/runner/level_summary.h"

class PuzzlePlay;

namespace velmora::runner {

struct LevelRunOptions {
    // After a level the run goes on to the next one (or the retry); otherwise one level is played.
    bool goesOn = false;
    // With goesOn: the run ends once this many levels are won (0: no count).
    int levels = 0;
    // One block per level end and a closing line instead of the bot's lines.
    bool summary = false;
    // In summary mode: the picture written at each level end, this path with the level number
    // put before its extension (".../level.png" → ".../level-002.png"; a lost attempt k of level
    // 6 → ".../level-006-lost-1.png"). Empty: none.
    std::string boardPng;
    // Frames the run may take in all (negative: no cap).
    long maxFrames = -1;
    // Asked between frames: true stops the run.
    std::function<bool()> stopRequested;
    // What the totals of the first level's block start from (taken before its start).
    LevelSnapshot firstBefore;
};

struct LevelRunResult {
    bool stalled = false;  // the run ended stalled (the reason was printed)
    long frames = 0;       // frames stepped
    int won = 0;
    int lost = 0;
};

// Plays from the level on the board on. `out` gets every line (no trailing newline).
LevelRunResult runLevels(const LevelRunOptions& options, const std::function<void(const std::string&)>& out);

// The picture path of a level end (see LevelRunOptions::boardPng); `lostAttempt` 0 for the won
// (or last) attempt, k > 0 for the k-th lost one.
std::string levelPicturePath(const std::string& pattern, int level, int lostAttempt);

// The last log line that starts with `prefix`; "" when none.
std::string lastLogLine(const char* prefix);
// The level of the last level start in the log; 0 when none.
int lastStartedLevel();
// Whether the last level start in the log, that of `level`, succeeded; false with the reason,
// which names the level, when it failed.
bool levelStartSucceeded(int level, std::string& reason);

}  // namespace velmora::runner
