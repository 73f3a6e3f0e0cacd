#pragma once
// The runner's script: timed touches, key presses and rewarded-video reports, one event per line, read from a text into
// events sorted by frame (file order kept within a frame). Also the number forms the script
// shares with the command line: whole numbers, decimal numbers and seconds of game time turned
// into frames; and the command line's frame size, "<width>x<height>".
//
// Invariants: a parse either gives every event of the text or one error line and no event; it
// never exits, throws or reads outside the text, so any bytes may be fed to it. A time becomes a
// frame count only when that count fits the run's frame counter (a signed 64-bit number); a
// coordinate only when it fits a float; a key code and a touch id only when they fit an int.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::runner {

// Game time runs at 60 frames a second.
constexpr double kFramesPerSecond = 60.0;

// Reward: the activity's report that a rewarded video was watched (it carries nothing else).
enum class ScriptEventKind { Down, Move, Up, Cancel, Tap, Key, Reward };

// One scripted input event, injected between frames.
struct ScriptEvent {
    std::int64_t frame = 0;  // frames run before the event is injected
    ScriptEventKind kind = ScriptEventKind::Tap;
    float x = 0.f;  // design coordinates of a touch
    float y = 0.f;
    int id = 0;   // touch id
    int key = 0;  // key code
    int line = 0; // line of the script text, from 1
};

// The whole text as a base-10 number (an optional sign, digits, nothing else); false otherwise or
// when it does not fit.
bool parseWholeNumber(std::string_view text, std::int64_t& out);
// The whole text as a finite decimal number; false otherwise.
bool parseDecimalNumber(std::string_view text, double& out);

// The frames `seconds` of game time take, rounded up (a hair under a whole frame counts as that
// frame). False for a negative or non-finite time and for one whose frame count does not fit the
// frame counter.
bool framesForSeconds(double seconds, std::int64_t& frames);

// The largest frame side, in pixels, the command line takes.
constexpr int kMaxFrameSide = 16384;

// A frame size: the device screen in pixels.
struct FrameSize {
    int width = 0;
    int height = 0;
};

// The whole text as "<width>x<height>": two runs of decimal digits joined by one lower-case 'x',
// each side from 1 to kMaxFrameSide; false otherwise (signs, blanks and other forms included).
bool parseFrameSize(std::string_view text, FrameSize& out);

// The most of each start booster --boosters puts in use.
constexpr int kMaxBoosterUse = 99;

// The whole text as "<rocket>,<bomb>,<five-match>": three runs of decimal digits joined by single
// commas, each from 0 to kMaxBoosterUse; false otherwise (signs, blanks, other counts included).
bool parseBoosterUses(std::string_view text, int (&out)[3]);

// The most of each in-game item --items puts in stock.
constexpr int kMaxItemCount = 99;

// The whole text as "<item1>,<item2>,<item3>,<shuffle>": four runs of decimal digits joined by
// single commas, each from 0 to kMaxItemCount; false otherwise.
bool parseItemCounts(std::string_view text, int (&out)[4]);

// Reads a script text:
//   <seconds> down|move|up|cancel <x> <y> [id]
//   <seconds> tap <x> <y> [id]
//   <seconds> key <code>
//   <seconds> reward
// `#` starts a comment; blank lines are skipped. On success `events` holds the events in frame
// order and `error` is empty; otherwise `events` is empty and `error` is one line,
// "line N: what is wrong".
bool parseScript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error);

}  // namespace velmora::runner
