// velmora: boots the game library headless on the platform layer, runs frames at full speed and
// shows what happened (log lines, journals, the node tree).
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include <algorithm>

#include "app/GameManager.h"
#include "app/runner/bot.h"
#include "app/runner/runner_app.h"
#include "board/PuzzlePlay.h"
#include "platform/audio.h"
#include "platform/boot.h"
#include "platform/dump.h"
#include "platform/input.h"
#include "platform/java.h"
#include "platform/log.h"
#include "platform/messagebox.h"
#include "platform/runtime.h"

namespace {

#ifndef VELMORA_DEFAULT_ASSETS
#define VELMORA_DEFAULT_ASSETS "assets"
#endif

struct Options {
    std::string assets = VELMORA_DEFAULT_ASSETS;
    std::string saveDir;
    std::optional<std::uint32_t> seed;
    long frames = 300;
    bool framesGiven = false;  // --seconds or --frames on the command line
    std::string script;
    bool dumpTree = false;
    bool log = false;
    bool journal = false;
    int level = 0;           // 0: no level is started by the runner
    bool printBoard = false;
    bool bot = false;
    bool trace = false;
};

// One scripted input event, injected between frames.
struct ScriptEvent {
    long frame = 0;  // frames run before the event is injected
    std::string kind;
    float x = 0.f, y = 0.f;
    int id = 0;
    int key = 0;
    int line = 0;
};

void printHelp() {
    std::puts(
        "usage: velmora [options]\n"
        "Boots the game headless on the sample assets and runs frames at full speed.\n"
        "\n"
        "  --assets DIR      asset root (default: the build's asset tree)\n"
        "  --save-dir DIR    where the key-value file lives\n"
        "                    (default: $XDG_STATE_HOME/velmora or ~/.local/state/velmora)\n"
        "  --seed N          seed of the random generator and the shuffle generator\n"
        "                    (default: from the OS)\n"
        "  --seconds S       run S seconds of game time (default 5)\n"
        "  --frames N        run N frames (1/60 s each)\n"
        "  --script FILE     timed touches and key presses in design coordinates:\n"
        "                      <seconds> down|move|up|cancel <x> <y> [id]\n"
        "                      <seconds> tap <x> <y> [id]\n"
        "                      <seconds> key <code>      (6 = back; press then release)\n"
        "  --level N         start level N on the board once the title has ended\n"
        "                    with --script, the runner stands in for the steps of the\n"
        "                    level's opening that do not happen by themselves (as the bot)\n"
        "  --bot             play the level of --level with a simple bot: each turn a legal\n"
        "                    swap (the first found; a random one with --seed) dragged by\n"
        "                    touch, then the board, score, moves left and missions; ends\n"
        "                    with an outcome line (exit 0 on success or failure, 2 when\n"
        "                    the run stalls); --seconds / --frames cap the whole run\n"
        "  --trace           print one line per special fired and per combination:\n"
        "                      trace <frame>: <operation> <col>,<row> [<col2>,<row2>] delay <s>\n"
        "  --print-board     print the board's 9 x 9 cells at the end\n"
        "  --dump-tree       print the node tree at the end\n"
        "  --log             print the game's log lines\n"
        "  --journal         print each sound, Java call and message box as it happens\n"
        "  --help            this text");
}

[[noreturn]] void fail(const std::string& reason) {
    std::fprintf(stderr, "velmora: %s\n", reason.c_str());
    std::exit(2);
}

bool parseLong(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool parseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

long framesFor(double seconds) {
    return static_cast<long>(std::ceil(seconds * 60.0 - 1e-6));
}

Options parseArgs(int argc, char** argv) {
    Options o;
    auto value = [&](int& i) -> std::string {
        if (i + 1 >= argc) fail(std::string("option ") + argv[i] + " needs a value");
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            printHelp();
            std::exit(0);
        } else if (a == "--assets") {
            o.assets = value(i);
        } else if (a == "--save-dir") {
            o.saveDir = value(i);
        } else if (a == "--seed") {
            long v = 0;
            if (!parseLong(value(i), v) || v < 0 || v > 0xffffffffL) fail("--seed takes a number from 0 to 4294967295");
            o.seed = static_cast<std::uint32_t>(v);
        } else if (a == "--seconds") {
            double s = 0;
            if (!parseDouble(value(i), s) || s < 0) fail("--seconds takes a non-negative number");
            o.frames = framesFor(s);
            o.framesGiven = true;
        } else if (a == "--frames") {
            long n = 0;
            if (!parseLong(value(i), n) || n < 0) fail("--frames takes a non-negative whole number");
            o.frames = n;
            o.framesGiven = true;
        } else if (a == "--script") {
            o.script = value(i);
        } else if (a == "--level") {
            long n = 0;
            if (!parseLong(value(i), n) || n < 1 || n > 9999) fail("--level takes a level number from 1 to 9999");
            o.level = static_cast<int>(n);
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--print-board") {
            o.printBoard = true;
        } else if (a == "--dump-tree") {
            o.dumpTree = true;
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--journal") {
            o.journal = true;
        } else {
            fail("unknown option " + a + " (see --help)");
        }
    }
    if (o.bot && o.level == 0) fail("--bot needs --level N");
    if (o.bot && !o.script.empty()) fail("--bot plays by itself; it does not take --script");
    return o;
}

std::string defaultSaveDir() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) return std::string(xdg) + "/velmora";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/state/velmora";
    return ".velmora-state";
}

std::vector<ScriptEvent> readScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail("cannot read script " + path);
    std::vector<ScriptEvent> events;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        std::vector<std::string> words;
        for (std::string w; ls >> w;) words.push_back(w);
        if (words.empty()) continue;
        const std::string where = path + ":" + std::to_string(lineNo) + ": ";
        double t = 0;
        if (!parseDouble(words[0], t) || t < 0) fail(where + "the first word must be a time in seconds");
        if (words.size() < 2) fail(where + "missing event kind");
        ScriptEvent e;
        e.frame = framesFor(t);
        e.kind = words[1];
        e.line = lineNo;
        if (e.kind == "key") {
            long code = 0;
            if (words.size() != 3 || !parseLong(words[2], code)) fail(where + "key takes one key code");
            e.key = static_cast<int>(code);
        } else if (e.kind == "down" || e.kind == "move" || e.kind == "up" || e.kind == "cancel" ||
                   e.kind == "tap") {
            double x = 0, y = 0;
            long id = 0;
            if (words.size() < 4 || words.size() > 5 || !parseDouble(words[2], x) || !parseDouble(words[3], y) ||
                (words.size() == 5 && !parseLong(words[4], id)))
                fail(where + e.kind + " takes x y [id]");
            e.x = static_cast<float>(x);
            e.y = static_cast<float>(y);
            e.id = static_cast<int>(id);
        } else {
            fail(where + "unknown event kind " + e.kind);
        }
        events.push_back(e);
    }
    // Events keep their file order within a frame; frames ascend.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return events;
}

void inject(const ScriptEvent& e) {
    auto& input = platform::Runtime::instance().input();
    const platform::Vec2 p(e.x, e.y);
    if (e.kind == "down") input.touchBegan(e.id, p);
    else if (e.kind == "move") input.touchMoved(e.id, p);
    else if (e.kind == "up") input.touchEnded(e.id, p);
    else if (e.kind == "cancel") input.touchCancelled(e.id, p);
    else if (e.kind == "tap") {
        input.touchBegan(e.id, p);
        input.touchEnded(e.id, p);
    } else if (e.kind == "key") {
        input.keyPressed(e.key);
        input.keyReleased(e.key);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Options opt = parseArgs(argc, argv);
    const std::vector<ScriptEvent> script = opt.script.empty() ? std::vector<ScriptEvent>{} : readScript(opt.script);

    if (opt.log) {
        platform::logging::setSink([](const platform::LogLine& l) {
            std::printf("[%6llu] %s\n", static_cast<unsigned long long>(l.frame), l.text.c_str());
        });
    } else {
        platform::logging::setQuiet(true);
    }

    platform::BootOptions boot;
    boot.assetRoot = opt.assets;
    boot.writableDir = opt.saveDir.empty() ? defaultSaveDir() : opt.saveDir;
    if (opt.seed) {
        boot.randomSeed = *opt.seed;
        boot.shuffleSeed = *opt.seed;
    } else {
        boot.seedFromOs = true;
    }
    if (!platform::bootPlatform(boot)) fail("the platform did not boot (see --log)");

    if (opt.journal) {
        auto frameTag = [] {
            return platform::Runtime::exists() ? platform::Runtime::instance().frameIndex() : 0;
        };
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

    if (opt.trace) {
        PuzzlePlay::setTraceSink([](const std::string& line) {
            const unsigned long long frame = platform::Runtime::exists() ? platform::Runtime::instance().frameIndex() : 0;
            std::printf("trace %llu: %s\n", frame, line.c_str());
        });
    }

    auto& rt = platform::Runtime::instance();
    if (!rt.launch(velmora::runner::makeApplication())) {
        PuzzlePlay::setTraceSink(nullptr);
        platform::shutdownPlatform();
        fail("the game did not launch (see --log)");
    }

    // The title ends two seconds after the root layer enters the scene; a level asked for on the
    // command line starts just after that, once a first launch has started its own first level
    // (in the frame after the title's end), so that the level asked for is the one played.
    const long levelFrame = 2 * 60 + 4;
    bool levelStarted = false;
    std::size_t next = 0;
    // The bot takes over the frames once the level has started.
    const long loopFrames = opt.bot ? std::min(opt.framesGiven ? opt.frames : levelFrame + 1, levelFrame + 1) : opt.frames;
    long ran = 0;
    // Without the bot, the runner stands in for the opening's missing steps as the bot would, so
    // that a script finds the level in play; it says once when play has begun.
    velmora::runner::OpeningHelper opening;
    bool openingOver = false;
    for (long f = 0; f < loopFrames && !rt.hasEnded(); ++f) {
        while (next < script.size() && script[next].frame <= f) inject(script[next++]);
        if (opt.level > 0 && !levelStarted && f >= levelFrame) {
            levelStarted = true;
            GameManager* game = GameManager::PeekInstance();
            PuzzlePlay* board = game ? game->getPuzzlePlay() : nullptr;
            if (!board) fail("no board to start level " + std::to_string(opt.level) + " on");
            // On a first launch the game starts its first level by itself when the title ends;
            // starting the same level again would build it twice.
            if (board->getStartSelectStageCount() == 0 || board->getMapIndex() != opt.level) {
                board->Start_SelectStage(opt.level);
            }
        }
        if (levelStarted && !opt.bot && !openingOver) {
            GameManager* game = GameManager::PeekInstance();
            PuzzlePlay* board = game ? game->getPuzzlePlay() : nullptr;
            if (!board || velmora::runner::botBoardState(*board) != velmora::runner::BotBoardState::Busy) {
                openingOver = true;
                std::printf("velmora: level %d in play at frame %llu (%.2f s)\n", opt.level,
                            static_cast<unsigned long long>(rt.frameIndex()), static_cast<double>(rt.frameIndex()) / 60.0);
            } else {
                opening.beforeFrame(*board, [](const std::string& line) { std::printf("opening: %s\n", line.c_str()); });
            }
        }
        rt.stepFrames(1);
        ++ran;
    }
    if (opt.level > 0 && !levelStarted) {
        std::fprintf(stderr, "velmora: the run ended before level %d could start (give more --seconds)\n", opt.level);
    }
    int exitCode = 0;
    if (opt.bot) {
        GameManager* game = GameManager::PeekInstance();
        PuzzlePlay* board = game ? game->getPuzzlePlay() : nullptr;
        if (!levelStarted || !board || rt.hasEnded()) {
            std::puts("outcome: stalled: the run ended before the level could start");
            exitCode = 2;
        } else {
            velmora::runner::BotOptions bot;
            bot.randomPick = opt.seed.has_value();
            bot.maxFrames = opt.framesGiven ? std::max(0L, opt.frames - ran) : -1;
            const velmora::runner::BotResult result =
                velmora::runner::playLevel(*board, bot, [](const std::string& line) { std::puts(line.c_str()); });
            if (result.outcome == velmora::runner::BotOutcome::Stalled) exitCode = 2;
        }
    }
    while (next < script.size() && !rt.hasEnded()) inject(script[next++]);

    if (opt.printBoard) {
        GameManager* game = GameManager::PeekInstance();
        PuzzlePlay* board = game ? game->getPuzzlePlay() : nullptr;
        std::fputs(board ? board->DebugBoardText().c_str() : "(no board)\n", stdout);
    }
    if (opt.dumpTree) {
        if (auto* scene = rt.runningScene()) {
            std::fputs(platform::dumpTree(scene).c_str(), stdout);
        } else {
            std::puts("(no running scene)");
        }
    }
    std::printf("velmora: ran %llu frames (%.2f s of game time)\n",
                static_cast<unsigned long long>(rt.frameIndex()), static_cast<double>(rt.frameIndex()) / 60.0);
    std::fflush(stdout);

    PuzzlePlay::setTraceSink(nullptr);
    platform::audio().setListener(nullptr);
    platform::java().setListener(nullptr);
    platform::messagebox::setListener(nullptr);
    platform::shutdownPlatform();
    platform::logging::setSink(nullptr);
    return exitCode;
}
