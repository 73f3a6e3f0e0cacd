// velmora: boots the game library headless on the platform layer, runs frames at full speed and
// shows what happened (log lines, journals, the node tree).
//
// Every refusal and every run that cannot start ends with one "velmora: ..." line on stderr and
// its own exit status (below, also in --help and the README); stdout holds only what the run
// showed. A run without --seed draws one and prints it on stderr (with the --clock it started at),
// so any run can be replayed.
// SIGINT and SIGTERM stop the run between frames; what it printed is flushed on the way out.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/runner/bot.h"
#include "app/runner/board_png.h"
#include "app/runner/runner_clock.h"
#include "app/runner/runner_demo.h"
#include "app/runner/runner_demo_popup.h"
#include "app/runner/runner_fx.h"
#include "app/runner/runner_home.h"
#include "app/runner/home_start.h"
#include "app/runner/level_run.h"
#include "app/runner/level_summary.h"
#include "app/runner/runner_app.h"
#include "app/runner/runner_save.h"
#include "app/runner/runner_script.h"
#include "app/runner/runner_tutorial.h"
#include "board/PuzzlePlay.h"
#include "fx/FxManager.h"
#include "hud/HudTypes.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/audio.h"
#include "platform/boot.h"
#include "platform/dump.h"
#include "platform/input.h"
#include "platform/java.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "platform/messagebox.h"
#include "platform/runtime.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

namespace {

#ifndef VELMORA_DEFAULT_ASSETS
#define VELMORA_DEFAULT_ASSETS "assets"
#endif

namespace fs = std::filesystem;
using velmora::runner::ScriptEvent;
using velmora::runner::ScriptEventKind;

// Exit statuses.
constexpr int kExitClean = 0;       // a clean run; with --bot also a level won or lost
constexpr int kExitUsage = 1;       // a refused command line or script
constexpr int kExitStalled = 2;     // the bot's run stalled
constexpr int kExitNotStarted = 3;  // no asset tree, no root game layer, level or save dir unusable
constexpr int kExitSignalBase = 128;  // + the signal that stopped the run

constexpr std::int64_t kDefaultFrames = 300;
constexpr long kMaxLevel = 9999;
constexpr std::int64_t kMaxSeed = 0xffffffffLL;
// --basket: the stack the basket topic reads from the store at start-up, 0 to 3, and its
// level-started flag, which would reset the stack to 0 at that start-up.
constexpr const char* kBasketStackKey = "BasketStack";
constexpr const char* kBasketStartInitKey = "BasketAppStartInit";
constexpr int kMinBasketStack = 0;
constexpr int kMaxBasketStack = 3;
// The title ends two seconds after the root layer enters the scene; a level asked for on the
// command line starts just after that, once a first launch has started its own first level (in
// the frame after the title's end), so that the level asked for is the one played.
constexpr std::int64_t kLevelFrame = 2 * 60 + 4;
// The --fx calls come in that frame too, after the level of --level has started.
constexpr std::int64_t kFxFrame = kLevelFrame;
// The --home operations come in that frame too, before the --fx calls.
constexpr std::int64_t kHomeFrame = kLevelFrame;
// The --demo board is made in that frame too, after the --fx calls: over whatever the title's end
// and --level have put on the screen.
constexpr std::int64_t kDemoFrame = kLevelFrame;
// --demo-popup opens popup 1 in that frame too, where --demo would make its board.
constexpr std::int64_t kDemoPopupFrame = kDemoFrame;
// Log lines of a level start: the board's start line, the board's lines that say it failed and
// the level reader's lines (its "read <file>" lines are not reasons).
constexpr const char* kRootLayerLine = "[GameManager] ";
constexpr const char* kStoreFlushLine = "KeyValueStore::flush";

struct Options {
    std::string assets = VELMORA_DEFAULT_ASSETS;
    std::optional<std::string> saveDir;
    std::optional<std::uint32_t> seed;
    std::optional<std::int64_t> clockStart;  // --clock: the wall clock's start, seconds since the epoch
    std::string clockText;                   // --clock as given, for the replay hint
    std::int64_t frames = kDefaultFrames;
    bool framesGiven = false;  // --seconds or --frames on the command line
    std::string script;
    bool dumpTree = false;
    bool log = false;
    bool journal = false;
    int level = 0;  // 0: no level is started by the runner
    bool printBoard = false;
    bool bot = false;
    bool trace = false;
    velmora::runner::FrameSize frame{platform::kDesignWidth, platform::kDesignHeight};
    std::optional<int> clears;  // --clears: the save's clear count set before the launch
    std::vector<velmora::runner::SaveValue> sets;  // --set: keys written into the save before the launch
    bool dumpSave = false;      // --dump-save: the store listed at the end
    bool boostersGiven = false;  // --boosters: the in-use counts set right before the level starts
    int boosters[3] = {0, 0, 0};
    std::optional<int> basket;  // --basket: the stored basket stack set before the launch
    bool itemsGiven = false;    // --items: the in-game item stock set right after the launch
    int items[4] = {0, 0, 0, 0};
    int levels = 0;             // --levels: with --bot, the levels to win, shown one block each
    std::string boardPng;       // --board-png: the board's picture (per level end with --levels)
    std::vector<velmora::runner::FxCall> fx;  // --fx: the overlay shows called, in order
    std::vector<velmora::runner::HomeOp> home;  // --home: the home scene operations, in order
    std::optional<int> tutorial;  // --tutorial: the feature number of the step started once
    std::optional<int> demo;      // --demo: the demo level built on a bare demo board
    std::optional<velmora::runner::DemoMove> demoMove;  // --demo-move: the move made on it
    std::optional<int> demoPopup;  // --demo-popup: the level number popup 1 is opened on
};

// The signal that asked the run to stop (0: none). Set by the handler, read between frames.
volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void onStopSignal(int signal) { g_stopSignal = signal; }

void installStopHandlers() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // A second signal ends the process at once, should a frame never return.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool stopRequested() { return g_stopSignal != 0; }

void printHelp() {
    std::puts(
        "usage: velmora [options]\n"
        "Boots the game headless on the sample assets and runs frames at full speed.\n"
        "\n"
        "  --assets DIR      asset root (default: the build's asset tree)\n"
        "  --save-dir DIR    where the save file store.kv lives (made when missing)\n"
        "                    (default: $XDG_STATE_HOME/velmora or ~/.local/state/velmora)\n"
        "  --seed N          seed (0 to 4294967295) of the random generator, the shuffle\n"
        "                    generator and the bot's picks; without it the runner draws one\n"
        "                    and prints it on stderr, so that the run can be replayed\n"
        "  --clock \"YYYY-MM-DD hh:mm:ss\"\n"
        "                    start the wall clock at that moment, read in UTC (the runner's\n"
        "                    zone), from 1970-01-01 00:00:00 to 2038-01-19 03:14:07; without\n"
        "                    it the clock starts at 2024-01-01 00:00:00. The clock is part of\n"
        "                    what a replay repeats: give the same --clock with the same --seed\n"
        "                    (the seed line names both) on a save in the same state\n"
        "  --seconds S       run S seconds of game time (default 5)\n"
        "  --frames N        run N frames (1/60 s each)\n"
        "  --script FILE     timed touches and key presses in design coordinates:\n"
        "                      <seconds> down|move|up|cancel <x> <y> [id]\n"
        "                      <seconds> tap <x> <y> [id]\n"
        "                      <seconds> key <code>      (6 = back; press then release)\n"
        "                      <seconds> reward          (the activity's report of a watched\n"
        "                                                rewarded video; grants only for a\n"
        "                                                pending video request)\n"
        "  --level N         start level N on the board once the title has ended\n"
        "                    without --bot the runner taps nothing for a lesson (a\n"
        "                    tutorial step holding for a tap): a script answers it\n"
        "  --bot             play a level with a simple bot: each turn a random legal swap\n"
        "                    dragged by touch, then the board, score, moves left and\n"
        "                    missions; ends with an outcome line; --seconds / --frames cap\n"
        "                    the whole run. The level is the one of --level (on a later\n"
        "                    launch with the daily reward due, started once each popup at\n"
        "                    home is closed as below); without it, the level a user would\n"
        "                    start: on a first launch level 1,\n"
        "                    which the game starts itself; on a later launch (see --clears)\n"
        "                    the next level, started from home by taps: each popup open at home\n"
        "                    closed (its close button, else a tap outside its board; a\n"
        "                    reward reveal waiting for a tap gets one), then the home start\n"
        "                    button, then the level start popup's start; a step\n"
        "                    that cannot be taken ends with \"outcome: stalled: <why>\".\n"
        "                    Without --level, while --seconds / --frames leave time, a won\n"
        "                    level (\"won level N (...)\") goes on: the booked clear is printed\n"
        "                    (\"cleared: level N, stars S, coins C, hearts H\"), the success\n"
        "                    popup's go-home tapped, the move home and the win's home events\n"
        "                    awaited, and the next level started from home as above and\n"
        "                    played; a lost level (\"lost level N (...)\") is retried: the\n"
        "                    fail popup's close tapped, then the exit of each event-loss\n"
        "                    warning that opens, then the start of the level start popup;\n"
        "                    no heart left (\"outcome: failure: no heart left ...\"), a stall\n"
        "                    or the cap ends the run\n"
        "  --levels N        with --bot: play the next N levels from where the save stands\n"
        "                    (a first launch's level 1, else from home), each until it is won,\n"
        "                    and show one block per level end (missions, moves, score, popups,\n"
        "                    coin and star totals, saved keys) instead of the turns, then one\n"
        "                    closing line; no heart left, a stall or the cap ends it early\n"
        "  --board-png FILE  write a picture of the board at the end of the run; with --levels,\n"
        "                    one per level end, FILE with the level put before its extension\n"
        "                    (level.png -> level-002.png, a lost try level-006-lost-1.png)\n"
        "  --frame WxH       frame size: the device screen in pixels, each side 1 to 16384\n"
        "                    (default 1560x720; try 1280x720 or 1440x720 for narrower screens)\n"
        "  --clears N        before the launch, set the save's clear count to N (0 to\n"
        "                    2147483647), mark every feature that opens at level N or below\n"
        "                    as introduced and mark the game as launched before, so the run\n"
        "                    starts at home; says on stdout which features it introduced; it\n"
        "                    goes through the game's writers in a launch without a frame\n"
        "                    first (as --set, below), then the game starts again\n"
        "  --set KEY=VALUE   before the launch, write KEY into the save (repeatable): an integer\n"
        "                    when VALUE is one (a 32-bit whole number), true/false as a truth\n"
        "                    value, else a text; a save that has not launched yet is launched\n"
        "                    once without a frame first (its first-launch values come before\n"
        "                    the keys), so the run is a later launch and starts at home\n"
        "  --boosters R,B,S  put R rockets, B bombs and S five-match start boosters (each 0 to\n"
        "                    99) in use for the level of --level, set right before it starts\n"
        "  --items A,B,C,D   right after the launch, set the save's stock of the four in-game\n"
        "                    items (hammer, cross, colour clear, shuffle; each 0 to 99)\n"
        "  --basket N        before the launch, set the save's win-streak basket stack to N\n"
        "                    (0 to 3) and clear its level-started flag, so that a level the\n"
        "                    previous run started does not reset it; a stack above 0 opens\n"
        "                    every level with the baskets\n"
        "  --fx N[:ARGS]     once the title has ended, call overlay N's show (repeatable, in\n"
        "                    the order given); it only shows and grants nothing (but 10,\n"
        "                    below); one line each, e.g. \"fx: overlay 1 shows 0=150, 3=2\":\n"
        "                      3:K        what flies home: 0 the star, 1 or 2 the propeller's\n"
        "                                 items, 3 pass points\n"
        "                      14:AMOUNT  a won level's coins flown home (0 to 10000)\n"
        "                      1:PAIRS    the reward reveal (a tap continues)\n"
        "                      6:PAIRS    the automatic reward\n"
        "                      12:PAIRS   the room-complete box; a tap opens it into the reward\n"
        "                                 reveal, whose tap lets the room's complete show start\n"
        "                      16:PAIRS   the pre-registration gift (a tap continues)\n"
        "                                 PAIRS: kind=count,... (reward kinds 0 to 10, each once;\n"
        "                                 counts 0 to 1000000; kinds not given count 0)\n"
        "                      10         the booster draw of a rewarded video: it puts the two\n"
        "                                 drawn boosters in use and then starts the next level;\n"
        "                                 with --bot the bot waits for that level and plays it\n"
        "                      8:KINDS    magic pass reward icons rising from the centre of the\n"
        "                                 screen, one per reward kind (1 to 8 kinds 0 to 10, joined\n"
        "                                 by commas, e.g. 8:0,3), 0.2 s apart\n"
        "                      9          the gold ticket's lock opening over the front dark back\n"
        "                      11:DELAY   the magic pass lock opening after DELAY seconds (0 to 3600)\n"
        "                      13:X,Y     the task streak from (X, Y) (X 0 to 1560, Y 0 to 720) to\n"
        "                                 the task button, which bounces\n"
        "                      2, 15      the \"Tap to continue\" of a room's view replay and of a\n"
        "                                 room's complete show; a tap ends it (2's tap makes the\n"
        "                                 highest open room the current one and rebuilds it)\n"
        "  --home OP         once the title has ended, before --fx, run OP on the home scene\n"
        "                    (repeatable, in the order given; one line each):\n"
        "                      change:N   make room N (1 to 7) the home\n"
        "                      view:N     make room N the current room (not saved), then play its\n"
        "                                 view replay, which ends in overlay 2's \"Tap to continue\"\n"
        "                      build:ROW  play the build of row ROW (from 0) of the current room's\n"
        "                                 task table; the task is not marked done\n"
        "                      cat        play the current room's cat arrival (rooms 2 to 7)\n"
        "  --tutorial N      start tutorial step N (a feature number, 0 to 38) once, 1 s after\n"
        "                    the start show of --level has ended, or without --level 1 s after\n"
        "                    the title has ended; one line says when (\"tutorial: ...\");\n"
        "                    not with --bot\n"
        "  --demo N          once the title has ended, make a bare demo board (no popup) at\n"
        "                    the centre of the screen and build demo level N (1 to 9999) on\n"
        "                    it; one line says what was built (\"demo: ...\"); --print-board\n"
        "                    then prints the demo board's cells; with --level both run; not\n"
        "                    with --bot\n"
        "  --demo-move C1,R1,C2,R2 / --demo-move C,R\n"
        "                    with --demo N: 2.0 s after the build, swap cell (C1, R1) into\n"
        "                    (C2, R2), or tap (C, R), as the tutorial popup's scripts do\n"
        "                    (cells as (column, row) from the bottom left, each 0 to 8); one\n"
        "                    line says the move (\"demo: swap ...\"); with --print-board, the\n"
        "                    board at every settle (each end of a fall after the move, under\n"
        "                    \"demo board: demo level N, settle K ...\") and at the end\n"
        "  --demo-popup N    at home, once the title has ended, set the idle game board's\n"
        "                    level number to N (1 to 999999) and open popup 1, the tutorial\n"
        "                    popup, which builds demonstration level N and loops its script\n"
        "                    until its OK (design point (780, 90)) closes it; one line says it\n"
        "                    opened (\"demo-popup: ...\"), one more when it closed (at once for\n"
        "                    a level without an area). Needs a later launch (e.g. --clears 0);\n"
        "                    not with --level, --bot, --demo, --basket above 0 or --fx 10, since\n"
        "                    its close starts the level's start items\n"
        "  --trace           print one line per special fired and per combination:\n"
        "                      trace <frame>: <operation> <col>,<row> [<col2>,<row2>] delay <s>\n"
        "  --print-board     print the board's 9 x 9 cells at the end\n"
        "  --dump-tree       print the node tree at the end\n"
        "  --dump-save       print the save's keys at the end, sorted, one a line:\n"
        "                      save: KEY = VALUE (TYPE), a text quoted, e.g. save: A = \"x y\" (string)\n"
        "  --log             print the game's log lines\n"
        "  --journal         print each sound, Java call and message box as it happens\n"
        "  --help            this text\n"
        "\n"
        "exit status: 0 a clean run (with --bot: the level won or lost), 1 a refused command\n"
        "line or script, 2 the bot's run stalled, 3 the run could not start (no asset tree, no\n"
        "root game layer, the level missing or unreadable, the save dir unusable), 128 + N\n"
        "stopped by signal N (130 SIGINT, 143 SIGTERM)\n"
        "\n"
        "examples:\n"
        "  velmora --save-dir \"$(mktemp -d)\" --clears 0 --seconds 6 --dump-tree\n"
        "  velmora --save-dir \"$(mktemp -d)\" --frame 1560x720 --seconds 12 --dump-tree\n"
        "  velmora --save-dir \"$(mktemp -d)\" --clears 3 --fx 1:0=150,3=2 --seconds 8 --dump-tree\n"
        "  velmora --save-dir \"$(mktemp -d)\" --clears 0 --home view:1 --seconds 15 --journal\n"
        "  velmora --save-dir \"$(mktemp -d)\" --set CurrentTaskLevel=2 --home build:0 --seconds 15 --journal\n"
        "  velmora --save-dir \"$(mktemp -d)\" --set StarCount=3 --dump-save\n"
        "  velmora --save-dir \"$(mktemp -d)\" --clears 2 --level 3 --tutorial 29 --seconds 14 --dump-tree\n"
        "  velmora --save-dir \"$(mktemp -d)\" --demo 1 --seconds 4 --print-board --dump-tree\n"
        "  velmora --save-dir \"$(mktemp -d)\" --demo 1 --demo-move 4,5,4,4 --seconds 8 --print-board --journal\n"
        "  velmora --save-dir \"$(mktemp -d)\" --clears 0 --demo-popup 5 --seconds 20 --journal --dump-tree");
}

void sayError(const std::string& reason) { std::fprintf(stderr, "velmora: %s\n", reason.c_str()); }

[[noreturn]] void usageError(const std::string& reason) {
    sayError(reason);
    std::exit(kExitUsage);
}

Options parseArgs(int argc, char** argv) {
    Options o;
    auto value = [&](int& i) -> std::string {
        if (i + 1 >= argc) usageError(std::string("option ") + argv[i] + " needs a value");
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        std::int64_t n = 0;
        if (a == "--help" || a == "-h") {
            printHelp();
            std::exit(kExitClean);
        } else if (a == "--assets") {
            o.assets = value(i);
        } else if (a == "--save-dir") {
            o.saveDir = value(i);
            if (o.saveDir->empty()) usageError("--save-dir takes a directory; an empty path names none");
        } else if (a == "--seed") {
            if (!velmora::runner::parseWholeNumber(value(i), n) || n < 0 || n > kMaxSeed)
                usageError("--seed takes a number from 0 to 4294967295");
            o.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--clock") {
            const std::string text = value(i);
            std::int64_t start = 0;
            std::string error;
            if (!velmora::runner::parseClockStart(text, start, error)) usageError("--clock \"" + text + "\": " + error);
            o.clockStart = start;
            o.clockText = text;
        } else if (a == "--seconds") {
            const std::string text = value(i);
            double s = 0;
            if (!velmora::runner::parseDecimalNumber(text, s) || s < 0) usageError("--seconds takes a non-negative number");
            if (!velmora::runner::framesForSeconds(s, o.frames))
                usageError("--seconds " + text + " is too long: its frame count does not fit the frame counter");
            o.framesGiven = true;
        } else if (a == "--frames") {
            if (!velmora::runner::parseWholeNumber(value(i), n) || n < 0)
                usageError("--frames takes a non-negative whole number");
            o.frames = n;
            o.framesGiven = true;
        } else if (a == "--script") {
            o.script = value(i);
            if (o.script.empty()) usageError("--script takes a file; an empty path names none");
        } else if (a == "--level") {
            if (!velmora::runner::parseWholeNumber(value(i), n) || n < 1 || n > kMaxLevel)
                usageError("--level takes a level number from 1 to 9999");
            o.level = static_cast<int>(n);
        } else if (a == "--frame") {
            if (!velmora::runner::parseFrameSize(value(i), o.frame))
                usageError("--frame takes WIDTHxHEIGHT in pixels, each side a whole number from 1 to 16384");
        } else if (a == "--clears") {
            if (!velmora::runner::parseWholeNumber(value(i), n) || n < velmora::runner::kMinClears ||
                n > velmora::runner::kMaxClears)
                usageError("--clears takes a number from " + std::to_string(velmora::runner::kMinClears) + " to " +
                           std::to_string(velmora::runner::kMaxClears));
            o.clears = static_cast<int>(n);
        } else if (a == "--set") {
            velmora::runner::SaveValue set;
            std::string error;
            if (!velmora::runner::parseSaveValue(value(i), set, error)) usageError(error);
            o.sets.push_back(set);
        } else if (a == "--boosters") {
            if (!velmora::runner::parseBoosterUses(value(i), o.boosters))
                usageError("--boosters takes three whole counts R,B,S, each from 0 to " +
                           std::to_string(velmora::runner::kMaxBoosterUse));
            o.boostersGiven = true;
        } else if (a == "--items") {
            if (!velmora::runner::parseItemCounts(value(i), o.items))
                usageError("--items takes four whole counts A,B,C,D, each from 0 to " +
                           std::to_string(velmora::runner::kMaxItemCount));
            o.itemsGiven = true;
        } else if (a == "--basket") {
            if (!velmora::runner::parseWholeNumber(value(i), n) || n < kMinBasketStack || n > kMaxBasketStack)
                usageError("--basket takes a stack from 0 to 3");
            o.basket = static_cast<int>(n);
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--levels") {
            if (!velmora::runner::parseWholeNumber(value(i), n) || n < 1 || n > kMaxLevel)
                usageError("--levels takes a count from 1 to 9999");
            o.levels = static_cast<int>(n);
        } else if (a == "--board-png") {
            o.boardPng = value(i);
            if (o.boardPng.empty()) usageError("--board-png takes a file; an empty path names none");
        } else if (a == "--home") {
            const std::string text = value(i);
            velmora::runner::HomeOp op;
            std::string error;
            if (!velmora::runner::parseHomeOp(text, op, error)) usageError("--home " + text + ": " + error);
            o.home.push_back(op);
        } else if (a == "--fx") {
            const std::string text = value(i);
            velmora::runner::FxCall call;
            std::string error;
            if (!velmora::runner::parseFxCall(text, call, error)) usageError("--fx " + text + ": " + error);
            o.fx.push_back(call);
        } else if (a == "--tutorial") {
            int feature = 0;
            std::string error;
            if (!velmora::runner::parseTutorialFeature(value(i), feature, error)) usageError(error);
            o.tutorial = feature;
        } else if (a == "--demo") {
            int level = 0;
            std::string error;
            if (!velmora::runner::parseDemoLevel(value(i), level, error)) usageError(error);
            o.demo = level;
        } else if (a == "--demo-move") {
            const std::string text = value(i);
            velmora::runner::DemoMove move;
            std::string error;
            if (!velmora::runner::parseDemoMove(text, move, error)) usageError("--demo-move " + text + ": " + error);
            o.demoMove = move;
        } else if (a == "--demo-popup") {
            int level = 0;
            std::string error;
            if (!velmora::runner::parseDemoPopupLevel(value(i), level, error)) usageError(error);
            o.demoPopup = level;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--print-board") {
            o.printBoard = true;
        } else if (a == "--dump-tree") {
            o.dumpTree = true;
        } else if (a == "--dump-save") {
            o.dumpSave = true;
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--journal") {
            o.journal = true;
        } else {
            usageError("unknown option " + a + " (see --help)");
        }
    }
    if (o.boostersGiven && o.level == 0) usageError("--boosters needs --level N");
    if (o.bot && !o.script.empty()) usageError("--bot plays by itself; it does not take --script");
    if (o.levels > 0 && !o.bot) usageError("--levels needs --bot");
    if (o.tutorial && o.bot) usageError("--tutorial is for a run without --bot: the bot's play makes no call for it");
    if (o.demoMove && !o.demo) usageError("--demo-move needs --demo N: the move is made on the demo board");
    if (o.demo && o.bot) usageError("--demo is for a run without --bot: the bot's play has no use for the demo board");
    if (o.levels > 0 && o.level > 0) usageError("--levels plays the next levels from where the save stands; it does not take --level");
    if (o.demoPopup) {
        // Popup 1's close starts the level's start items: the runner opens it at home, with no
        // level in play, no start booster in use and basket stack 0.
        if (o.level > 0) usageError("--demo-popup opens popup 1 at home with no level in play; it does not take --level");
        if (o.bot) usageError("--demo-popup is for a run without --bot: the bot's play has no use for popup 1");
        if (o.demo) usageError("--demo-popup and --demo each build a demo board; give one of them");
        if (o.basket && *o.basket > 0)
            usageError("--demo-popup opens popup 1 with basket stack 0 (its close starts the start items); it does not take --basket above 0");
        const bool boosterDraw = std::any_of(o.fx.begin(), o.fx.end(), [](const velmora::runner::FxCall& c) {
            return c.overlay == FxManager::FX_ADS_BOOSTER;
        });
        if (boosterDraw)
            usageError("--demo-popup opens popup 1 with no start booster in use; it does not take --fx 10, which puts two in use");
    }
    return o;
}

std::string defaultSaveDir() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) return std::string(xdg) + "/velmora";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/state/velmora";
    return ".velmora-state";
}

// The script file's events; a file that cannot be read or does not parse is a usage error.
std::vector<ScriptEvent> readScript(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) usageError("cannot read script " + path + ": it is a directory");
    std::ifstream in(path, std::ios::binary);
    if (!in) usageError("cannot read script " + path);
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) usageError("cannot read script " + path);
    std::vector<ScriptEvent> events;
    std::string error;
    if (!velmora::runner::parseScript(text.str(), events, error)) usageError(path + ": " + error);
    return events;
}

// Reports on stderr the script events that the run's frames never reach.
void reportLateEvents(const std::string& path, const std::vector<ScriptEvent>& events, std::int64_t frames) {
    const auto late = std::find_if(events.begin(), events.end(), [frames](const ScriptEvent& e) { return e.frame >= frames; });
    if (late == events.end()) return;
    const auto count = std::distance(late, events.end());
    std::fprintf(stderr, "velmora: %s: %ld event(s) from line %d on (%.2f s) fall at or after the run's end (%.2f s); no frame runs after them\n",
                 path.c_str(), static_cast<long>(count), late->line,
                 static_cast<double>(late->frame) / velmora::runner::kFramesPerSecond,
                 static_cast<double>(frames) / velmora::runner::kFramesPerSecond);
}

void inject(const ScriptEvent& e) {
    auto& input = platform::Runtime::instance().input();
    const platform::Vec2 p(e.x, e.y);
    switch (e.kind) {
        case ScriptEventKind::Down: input.touchBegan(e.id, p); break;
        case ScriptEventKind::Move: input.touchMoved(e.id, p); break;
        case ScriptEventKind::Up: input.touchEnded(e.id, p); break;
        case ScriptEventKind::Cancel: input.touchCancelled(e.id, p); break;
        case ScriptEventKind::Tap:
            input.touchBegan(e.id, p);
            input.touchEnded(e.id, p);
            break;
        case ScriptEventKind::Key:
            input.keyPressed(e.key);
            input.keyReleased(e.key);
            break;
        case ScriptEventKind::Reward:
            if (!velmora::runner::reportRewardedVideo()) {
                std::fprintf(stderr, "velmora: script line %d: the rewarded-video entry point is not registered\n", e.line);
            }
            break;
    }
}

using velmora::runner::lastLogLine;

// --boosters: the in-use counts of the three start boosters (0 rocket, 1 bomb, 2 five-match),
// which the level's opening reads when its mission introduction has gone.
void setBoosterUses(const int (&uses)[3]) {
    UserSaveData* save = UserSaveData::GetInstance();
    DataInfo* boosters = save ? save->GetDataInfo(UserSaveData::BOOSTER_INFO) : nullptr;
    if (!boosters) {
        sayError("warning: no booster topic; --boosters is not applied");
        return;
    }
    for (int kind = 0; kind < 3; ++kind) boosters->SetBossterUse(kind, uses[kind]);
}

PuzzlePlay* currentBoard() {
    GameManager* game = GameManager::PeekInstance();
    return game ? game->getPuzzlePlay() : nullptr;
}

// --print-board: the cells, or what stands in for them when no level is on the board.
void printBoard(const velmora::runner::DemoBoard* demo) {
    if (demo) {
        // With --demo the demo board is the one shown.
        std::fputs(demo->boardText().c_str(), stdout);
        return;
    }
    PuzzlePlay* board = currentBoard();
    if (!board || !velmora::runner::levelLoaded(*board)) {
        std::puts("(no level loaded: the board is empty)");
        return;
    }
    const velmora::runner::BotBoardState state = velmora::runner::botBoardState(*board);
    const bool ended = state == velmora::runner::BotBoardState::Success || state == velmora::runner::BotBoardState::Failure;
    if (!board->getIsPlayGame() && !board->getIsMakeEnding() && board->TurnEndOutcome.empty() && !ended) {
        std::printf("(level %d is still in its opening: play has not begun)\n", board->getMapIndex());
    }
    std::fputs(board->DebugBoardText().c_str(), stdout);
}

// --board-png: the board's picture at the end of the run; a picture that cannot be written is
// said on stderr (the run's status stays as it is).
void writeEndPicture(const std::string& path) {
    PuzzlePlay* board = currentBoard();
    if (!board) {
        sayError("the board picture " + path + " was not written: there is no board");
        return;
    }
    std::string error;
    if (!velmora::runner::writeBoardPng(*board, path, error)) {
        sayError("the board picture " + path + " was not written: " + error);
    }
}

// --items: the stock of the four in-game items (the hammer, the cross, the colour clear, the
// shuffle), set right after the launch (a first launch starts with none).
void setItemCounts(const int (&counts)[4]) {
    DataInfo* items = UserSaveData::PeekDataInfo(UserSaveData::INGAME_ITEM_INFO);
    if (!items) {
        sayError("warning: no in-game item topic; --items is not applied");
        return;
    }
    for (int kind = 0; kind < 4; ++kind) items->SetInGameItemCount(kind, counts[kind]);
}

// One run of the game; the exit status.
class Run {
public:
    explicit Run(const Options& options) : m_opt(options) {}
    int execute();

private:
    int notStarted(const std::string& reason);
    int stoppedStatus() const { return kExitSignalBase + int(g_stopSignal); }
    void watchStoreFlushes();
    void installLog();
    void installJournals();
    bool startLevel(std::string& reason);
    int playLevels(std::int64_t ran);

    const Options& m_opt;
    std::vector<ScriptEvent> m_script;
    std::size_t m_storeFlushesSeen = 0;
    bool m_storeWarned = false;
    // With --levels: the save as the launch left it, where the first level's block starts from.
    velmora::runner::LevelSnapshot m_firstBefore;
};

int Run::notStarted(const std::string& reason) {
    sayError("the run could not start: " + reason);
    return kExitNotStarted;
}

// The store records each flush; the first failed one gives one warning, later ones none.
void Run::watchStoreFlushes() {
    const auto& flushes = platform::store().flushes();
    for (; m_storeFlushesSeen < flushes.size(); ++m_storeFlushesSeen) {
        if (flushes[m_storeFlushesSeen].ok || m_storeWarned) continue;
        m_storeWarned = true;
        const std::string why = lastLogLine(kStoreFlushLine);
        sayError("warning: the save file " + platform::store().path() + " could not be written" +
                 (why.empty() ? std::string() : " (" + why + ")") + "; this run's progress is not saved");
    }
}

void Run::installLog() {
    // The sink stands in for stderr, where the engine would print every line: the lines show only
    // with --log; the runner reads the journal for its own messages either way.
    const bool echo = m_opt.log;
    platform::logging::setSink([echo](const platform::LogLine& l) {
        if (echo) std::printf("[%6llu] %s\n", static_cast<unsigned long long>(l.frame), l.text.c_str());
    });
}

// After the boot, which resets the services' listeners.
void Run::installJournals() {
    if (m_opt.journal) {
        auto frameTag = [] { return platform::Runtime::exists() ? platform::Runtime::instance().frameIndex() : 0; };
        platform::audio().setListener([frameTag](const platform::SoundRecord& r) {
            std::printf("[%6llu] %s\n", static_cast<unsigned long long>(frameTag()), platform::describe(r).c_str());
        });
        platform::java().setListener([frameTag](const platform::JavaCall& c) {
            std::printf("[%6llu] %s\n", static_cast<unsigned long long>(frameTag()), platform::describe(c).c_str());
        });
        platform::messagebox::setListener([frameTag](const platform::MessageBoxRecord& r) {
            std::printf("[%6llu] %s\n", static_cast<unsigned long long>(frameTag()),
                        platform::messagebox::describe(r).c_str());
        });
    }
    if (m_opt.trace) {
        PuzzlePlay::setTraceSink([](const std::string& line) {
            const unsigned long long frame = platform::Runtime::exists() ? platform::Runtime::instance().frameIndex() : 0;
            std::printf("trace %llu: %s\n", frame, line.c_str());
        });
    }
}

// Whether the save holder has the day's daily reward waiting (the title's end then opens it).
bool dailyRewardDue() {
    DataInfo* daily = UserSaveData::PeekDataInfo(UserSaveData::DAILY_REWARD_INFO);
    return daily && daily->GetCanGetReward();
}

// Starts the level of --level; false with the reason when it does not start.
bool Run::startLevel(std::string& reason) {
    PuzzlePlay* board = currentBoard();
    if (!board) {
        reason = "no board to start level " + std::to_string(m_opt.level) + " on";
        return false;
    }
    // On a first launch the game starts its first level by itself when the title ends; starting
    // the same level again would build it twice.
    if (board->getStartSelectStageCount() == 0 || board->getMapIndex() != m_opt.level) {
        // As every start in the game does: the board's HUD comes first, so that its mission
        // cells show and refresh (the turn end's win reads them).
        if (UIManager* ui = UIManager::PeekInstance()) ui->SetHudMode(HUD_MODE_START_GAME);
        board->Start_SelectStage(m_opt.level);
    }
    return velmora::runner::levelStartSucceeded(m_opt.level, reason);
}

// The bot plays the level on the board. Without --level, while --seconds / --frames leave time,
// a won level is followed by the way home (the go-home tap, the move home, the win's home events)
// and the steps from home to the next level, which it plays too, and a lost level by its retry
// (the fail popup's close, the warnings' exits, the level start popup's start), while hearts last;
// no heart left, a stall, a stop or the frame cap ends the run; with --levels, also that many won
// levels, each shown as one block. The exit status.
int Run::playLevels(std::int64_t ran) {
    velmora::runner::LevelRunOptions run;
    run.goesOn = m_opt.level == 0 && (m_opt.framesGiven || m_opt.levels > 0);
    run.levels = m_opt.levels;
    run.summary = m_opt.levels > 0;
    if (run.summary) run.boardPng = m_opt.boardPng;
    run.maxFrames = m_opt.framesGiven ? long(std::max<std::int64_t>(0, m_opt.frames - ran)) : -1;
    run.stopRequested = [this] {
        watchStoreFlushes();
        return stopRequested();
    };
    run.firstBefore = m_firstBefore;
    const velmora::runner::LevelRunResult r =
        velmora::runner::runLevels(run, [](const std::string& line) { std::puts(line.c_str()); });
    return r.stalled ? kExitStalled : kExitClean;
}

int Run::execute() {
    if (!m_opt.script.empty()) {
        m_script = readScript(m_opt.script);
        if (!m_opt.bot) reportLateEvents(m_opt.script, m_script, m_opt.frames);
    }

    // The asset tree is checked before anything boots: the game would run an empty scene on none.
    std::error_code ec;
    if (!fs::is_directory(m_opt.assets, ec)) return notStarted("no asset tree at " + m_opt.assets + " (not a directory)");
    if (fs::is_empty(m_opt.assets, ec) || ec) return notStarted("the asset tree " + m_opt.assets + " is empty");

    std::uint32_t seed = 0;
    if (m_opt.seed) {
        seed = *m_opt.seed;
    } else {
        try {
            seed = std::random_device()();
        } catch (const std::exception& e) {
            return notStarted(std::string("the OS gave no random seed (") + e.what() + "); pass --seed N");
        }
        // The clock is part of what a replay repeats.
        const std::string clock = m_opt.clockStart ? " --clock \"" + m_opt.clockText + "\"" : std::string();
        std::fprintf(stderr, "velmora: seed %lu (replay this run with --seed %lu%s)\n", static_cast<unsigned long>(seed),
                     static_cast<unsigned long>(seed), clock.c_str());
    }

    installLog();
    platform::BootOptions boot;
    boot.assetRoot = m_opt.assets;
    boot.writableDir = m_opt.saveDir ? *m_opt.saveDir : defaultSaveDir();
    boot.randomSeed = seed;
    boot.shuffleSeed = seed;
    if (m_opt.clockStart) boot.clockStartSeconds = *m_opt.clockStart;
    boot.frameSize = platform::Size(float(m_opt.frame.width), float(m_opt.frame.height));
    const std::string storePath = platform::storeFilePath(boot);
    if (!platform::bootPlatform(boot)) {
        const std::string why = lastLogLine("bootPlatform: ");
        return notStarted(why.empty() ? std::string("the platform did not boot (see --log)") : why);
    }
    const platform::KeyValueStore::OpenReport& opened = platform::store().openReport();
    if (!opened.keptAs.empty()) {
        const std::string kept = opened.startedFresh()
                                     ? "no entry could be read, so this run starts fresh"
                                     : "the entries that read cleanly (" + std::to_string(opened.entries) + ") are kept";
        sayError("the save file " + storePath + " could not be read whole; the original is kept as " + opened.keptAs +
                 " and " + kept + " (see --log)");
    }

    // --clears and --set: the HUD reads the clear count, the features' states and the keys when
    // the launch builds it. A save that has not launched yet is launched once without a frame
    // first, so that the topics' first-launch values do not go over the keys.
    velmora::runner::SaveSetup setup;
    setup.clears = m_opt.clears;
    setup.values = m_opt.sets;
    if (!setup.empty()) {
        const velmora::runner::SaveSetupResult prepared =
            velmora::runner::applySaveSetup(setup, boot, velmora::runner::makeApplication);
        if (!prepared.ok) return notStarted(prepared.error);
        if (prepared.clears) std::puts(velmora::runner::describeClears(*prepared.clears).c_str());
    }

    // The basket topic reads the stack once, at start-up, and resets it there when the previous run
    // started a level: the flag is cleared with the stack set, so the launch keeps the stack given.
    if (m_opt.basket) {
        platform::store().setInt(kBasketStackKey, *m_opt.basket);
        platform::store().setBool(kBasketStartInitKey, false);
    }

    installJournals();
    // A later launch's title ends at home, where the daily reward may open.
    const bool laterLaunch = platform::store().getBool(GameManager::kKeyFirstOpened, false);
    // A first launch's title ends in level 1, never at home, where popup 1 is opened.
    if (m_opt.demoPopup && !laterLaunch) {
        return notStarted("--demo-popup opens popup 1 at home, and this save's first launch plays level 1 instead "
                          "(give a later launch, e.g. --clears 0)");
    }
    auto& rt = platform::Runtime::instance();
    if (!rt.launch(velmora::runner::makeApplication())) {
        const std::string why = lastLogLine("[AppDelegate] ");
        return notStarted("the game did not launch" + (why.empty() ? std::string(" (see --log)") : ": " + why));
    }
    watchStoreFlushes();
    if (m_opt.itemsGiven) setItemCounts(m_opt.items);
    if (m_opt.levels > 0) m_firstBefore = velmora::runner::takeSnapshot();
    if (!GameManager::PeekInstance()) {
        const std::string why = lastLogLine(kRootLayerLine);
        return notStarted("no root game layer in the asset tree " + m_opt.assets +
                          (why.empty() ? std::string(" (see --log)") : ": " + why));
    }

    bool levelStarted = false;
    bool fxCalled = false;
    bool homeRun = false;
    std::size_t next = 0;
    // The bot takes over the frames once the level has started.
    const std::int64_t loopFrames =
        m_opt.bot ? std::min(m_opt.framesGiven ? m_opt.frames : kLevelFrame + 1, kLevelFrame + 1) : m_opt.frames;
    std::int64_t ran = 0;
    // Without the bot, the runner says once when play has begun; a lesson that holds the level's
    // opening is the script's to answer.
    bool openingOver = false;
    std::optional<velmora::runner::TutorialCall> tutorial;
    if (m_opt.tutorial) tutorial.emplace(*m_opt.tutorial, m_opt.level > 0);
    std::optional<velmora::runner::DemoBoard> demo;
    if (m_opt.demo) demo.emplace(*m_opt.demo, m_opt.demoMove);
    std::optional<velmora::runner::DemoPopupCall> demoPopup;
    if (m_opt.demoPopup) demoPopup.emplace(*m_opt.demoPopup);
    for (std::int64_t f = 0; f < loopFrames && !rt.hasEnded() && !stopRequested(); ++f) {
        while (next < m_script.size() && m_script[next].frame <= f) inject(m_script[next++]);
        if (m_opt.level > 0 && !levelStarted && f >= kLevelFrame) {
            if (m_opt.bot && laterLaunch && dailyRewardDue()) {
                // The title's end opens the daily reward at home a moment later: the bot closes it
                // there, as a user would, before it goes to the level (a home popup over the board
                // would take the screen and set the home's HUD on its close).
                velmora::runner::HomeStartOptions home;
                home.tapHomeStart = false;
                home.maxFrames = m_opt.framesGiven ? long(std::max<std::int64_t>(0, m_opt.frames - ran)) : -1;
                home.stopRequested = [this] {
                    watchStoreFlushes();
                    return stopRequested();
                };
                const velmora::runner::HomeStartResult settled =
                    velmora::runner::startFromHome(home, [](const std::string& line) { std::puts(line.c_str()); });
                ran += settled.frames;
                if (settled.outcome == velmora::runner::HomeStartOutcome::Interrupted) break;
                if (settled.outcome != velmora::runner::HomeStartOutcome::AtHome) {
                    std::printf("outcome: stalled: %s\n", settled.reason.c_str());
                    return kExitStalled;
                }
            }
            std::string reason;
            if (m_opt.boostersGiven) setBoosterUses(m_opt.boosters);
            if (!startLevel(reason)) return notStarted(reason);
            levelStarted = true;
        }
        if (!m_opt.home.empty() && !homeRun && f >= kHomeFrame) {
            for (const velmora::runner::HomeOp& op : m_opt.home) std::puts(velmora::runner::runHomeOpInGame(op).c_str());
            homeRun = true;
        }
        if (!m_opt.fx.empty() && !fxCalled && f >= kFxFrame) {
            for (const velmora::runner::FxCall& call : m_opt.fx) std::puts(velmora::runner::runFxCallInGame(call).c_str());
            fxCalled = true;
        }
        if (demo && !demo->made() && f >= kDemoFrame) std::puts(demo->make(rt.frameIndex()).c_str());
        if (demoPopup && !demoPopup->tried() && f >= kDemoPopupFrame) std::puts(demoPopup->open(rt.frameIndex()).c_str());
        if (levelStarted && !m_opt.bot && !openingOver) {
            PuzzlePlay* board = currentBoard();
            if (!board || velmora::runner::botBoardState(*board) != velmora::runner::BotBoardState::Busy) {
                openingOver = true;
                std::printf("velmora: level %d in play at frame %llu (%.2f s)\n", m_opt.level,
                            static_cast<unsigned long long>(rt.frameIndex()), static_cast<double>(rt.frameIndex()) / 60.0);
            }
        }
        if (tutorial) {
            const std::string line = tutorial->poll(rt.frameIndex(), levelStarted);
            if (!line.empty()) std::puts(line.c_str());
        }
        rt.stepFrames(1);
        ++ran;
        watchStoreFlushes();
        if (demo) std::fputs(demo->afterFrame(rt.frameIndex(), m_opt.printBoard).c_str(), stdout);
        if (demoPopup) std::fputs(demoPopup->afterFrame(rt.frameIndex()).c_str(), stdout);
    }
    if (m_opt.level > 0 && !levelStarted && !stopRequested()) {
        sayError("the run ended before level " + std::to_string(m_opt.level) + " could start (give more --seconds)");
    }
    if (!m_opt.home.empty() && !homeRun && !stopRequested()) {
        sayError("the run ended before the --home operations could be run (give more --seconds)");
    }
    if (tutorial && !tutorial->made() && !stopRequested()) {
        sayError("the run ended before tutorial step " + std::to_string(tutorial->feature()) +
                 " could start (give more --seconds)");
    }
    if (!m_opt.fx.empty() && !fxCalled && !stopRequested()) {
        sayError("the run ended before the --fx calls could be made (give more --seconds)");
    }
    if (demo && !demo->made() && !stopRequested()) {
        sayError("the run ended before the demo board of demo level " + std::to_string(demo->level()) +
                 " could be made (give more --seconds)");
    }
    if (demoPopup && !demoPopup->tried() && !stopRequested()) {
        sayError("the run ended before popup 1 could be opened on demo level " + std::to_string(demoPopup->level()) +
                 " (give more --seconds)");
    }
    if (demo && demo->board() && demo->move() && !demo->moveMade() && !stopRequested()) {
        sayError("the run ended before the demo move (" + velmora::runner::describeDemoMove(*demo->move()) +
                 ") could be made (give more --seconds)");
    }
    int status = kExitClean;
    if (m_opt.bot && m_opt.level == 0 && ran > kLevelFrame && !rt.hasEnded() && !stopRequested()) {
        // Without --level the bot plays the level a user would play next: the one a first launch
        // starts by itself once the title has ended, else the one the home screen starts.
        // The booster draw (--fx 10) ends by starting the next level itself: the bot waits for
        // that level instead of starting one from home.
        const bool drawStarts = std::any_of(m_opt.fx.begin(), m_opt.fx.end(), [](const velmora::runner::FxCall& c) {
            return c.overlay == FxManager::FX_ADS_BOOSTER;
        });
        PuzzlePlay* board = currentBoard();
        int level = 0;
        if (board && board->getStartSelectStageCount() > 0) {
            level = velmora::runner::lastStartedLevel();
            if (m_opt.levels == 0) std::printf("bot: a first launch: the game started level %d itself\n", level);
        } else {
            velmora::runner::HomeStartOptions home;
            home.maxFrames = m_opt.framesGiven ? long(std::max<std::int64_t>(0, m_opt.frames - ran)) : -1;
            home.stopRequested = [this] {
                watchStoreFlushes();
                return stopRequested();
            };
            // With --levels only the blocks show; a stall's reason is printed below either way.
            const bool quiet = m_opt.levels > 0;
            const auto say = [quiet](const std::string& line) {
                if (!quiet) std::puts(line.c_str());
            };
            const velmora::runner::HomeStartResult started = drawStarts
                                                                 ? velmora::runner::awaitSelfStartedLevel(home, say)
                                                                 : velmora::runner::startFromHome(home, say);
            ran += started.frames;
            if (started.outcome == velmora::runner::HomeStartOutcome::Started) {
                level = velmora::runner::lastStartedLevel();
                if (drawStarts && !quiet) std::printf("bot: the booster draw started level %d\n", level);
            } else if (started.outcome == velmora::runner::HomeStartOutcome::Stalled) {
                std::printf("outcome: stalled: %s\n", started.reason.c_str());
                status = kExitStalled;
            }
        }
        if (level > 0) {
            std::string reason;
            if (!velmora::runner::levelStartSucceeded(level, reason)) return notStarted(reason);
            levelStarted = true;
        }
    }
    if (m_opt.bot && !stopRequested() && status == kExitClean) {
        if (!levelStarted || !currentBoard() || rt.hasEnded()) {
            std::puts("outcome: stalled: the run ended before the level could start");
            status = kExitStalled;
        } else {
            status = playLevels(ran);
        }
    }
    if (stopRequested()) {
        sayError(std::string("stopped by ") + (g_stopSignal == SIGINT ? "SIGINT" : "SIGTERM") + " at frame " +
                 std::to_string(rt.frameIndex()));
        status = stoppedStatus();
    } else {
        while (next < m_script.size() && !rt.hasEnded()) inject(m_script[next++]);
    }

    if (m_opt.printBoard) printBoard(demo ? &*demo : nullptr);
    // With --levels the pictures were written at each level end.
    if (!m_opt.boardPng.empty() && m_opt.levels == 0) writeEndPicture(m_opt.boardPng);
    if (m_opt.dumpTree) {
        if (auto* scene = rt.runningScene()) {
            std::fputs(platform::dumpTree(scene).c_str(), stdout);
        } else {
            std::puts("(no running scene)");
        }
    }
    if (m_opt.dumpSave) {
        for (const std::string& line : velmora::runner::describeStore()) std::puts(line.c_str());
    }
    std::printf("velmora: ran %llu frames (%.2f s of game time)\n", static_cast<unsigned long long>(rt.frameIndex()),
                static_cast<double>(rt.frameIndex()) / 60.0);
    watchStoreFlushes();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const Options opt = parseArgs(argc, argv);
    installStopHandlers();
    const int status = Run(opt).execute();
    std::fflush(stdout);
    PuzzlePlay::setTraceSink(nullptr);
    platform::audio().setListener(nullptr);
    platform::java().setListener(nullptr);
    platform::messagebox::setListener(nullptr);
    platform::shutdownPlatform();
    platform::logging::setSink(nullptr);
    return status;
}
