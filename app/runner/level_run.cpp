// The runner's run of levels (see level_run.h): the loop over level ends, the way on after each,
// and what it prints in either mode.
//
// Invariants: in the bot's mode every line is the bot's or a step's own, in the order they come;
// in summary mode only the blocks, the closing line and the line that says why a run ended early
// are printed. The block of a won level is printed once the win is booked at home (its totals
// come after the go-home tap), that of a lost one before its retry starts the level again.
#include "app/runner/level_run.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "app/GameManager.h"
#include "app/runner/board_png.h"
#include "app/runner/bot.h"
#include "app/runner/home_start.h"
#include "app/runner/runner_script.h"
#include "board/PuzzlePlay.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "savedata/UserSaveData.h"

namespace velmora::runner {
namespace {

// Log lines of a level start: the board's start line, the board's lines that say it failed and
// the level reader's lines (its "read <file>" lines are not reasons).
constexpr const char* kStartLine = "[PuzzlePlay] Start_SelectStage ";
constexpr const char* kStartFailedLine = "[PuzzlePlay] Start_SelectStage: ";
constexpr const char* kReaderLine = "[CMapParser] ";
constexpr const char* kReaderReadLine = "[CMapParser] read ";
// The picture of a level end: the level's number, three digits at least.
constexpr const char* kPictureLevelFormat = "-%03d";
constexpr const char* kPictureLostFormat = "-lost-%d";
constexpr const char* kPictureExtension = ".png";

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Why the last level start in the log failed, "" when it did not: the level reader's first reason
// after that start, else the board's own line.
std::string levelStartFailure() {
    std::string readerReason;
    std::string failure;
    for (const platform::LogLine& line : platform::logging::journal()) {
        const std::string& t = line.text;
        if (startsWith(t, kStartFailedLine)) {
            failure = readerReason.empty() ? t : readerReason;
        } else if (startsWith(t, kStartLine)) {
            readerReason.clear();
            failure.clear();
        } else if (startsWith(t, kReaderLine) && !startsWith(t, kReaderReadLine) && readerReason.empty()) {
            readerReason = t.substr(std::string(kReaderLine).size());
        }
    }
    return failure;
}

PuzzlePlay* currentBoard() {
    GameManager* game = GameManager::PeekInstance();
    return game ? game->getPuzzlePlay() : nullptr;
}

int clearCount() {
    const UserSaveData* save = UserSaveData::PeekInstance();
    return save ? save->getGameClearCount() : 0;
}

std::string format(const char* pattern, int value) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}  // namespace

std::string levelPicturePath(const std::string& pattern, int level, int lostAttempt) {
    std::string suffix = format(kPictureLevelFormat, level);
    if (lostAttempt > 0) suffix += format(kPictureLostFormat, lostAttempt);
    const std::filesystem::path path(pattern);
    const std::string extension = path.extension().string();
    if (extension.empty()) return pattern + suffix + kPictureExtension;
    return pattern.substr(0, pattern.size() - extension.size()) + suffix + extension;
}

std::string lastLogLine(const char* prefix) {
    const auto& journal = platform::logging::journal();
    for (auto it = journal.rbegin(); it != journal.rend(); ++it) {
        if (startsWith(it->text, prefix)) return it->text;
    }
    return std::string();
}

int lastStartedLevel() {
    const std::string line = lastLogLine(kStartLine);
    if (line.empty()) return 0;
    return static_cast<int>(std::strtol(line.c_str() + std::strlen(kStartLine), nullptr, 10));
}

bool levelStartSucceeded(int level, std::string& reason) {
    const std::string failure = levelStartFailure();
    if (failure.empty()) return true;
    const std::string name = "level " + std::to_string(level);
    reason = startsWith(failure, (name + ":").c_str()) ? failure : name + ": " + failure;
    return false;
}

LevelRunResult runLevels(const LevelRunOptions& opt, const std::function<void(const std::string&)>& out) {
    LevelRunResult r;
    auto say = [&out](const std::string& line) {
        if (out) out(line);
    };
    auto framesLeft = [&] { return opt.maxFrames >= 0 ? std::max(0L, opt.maxFrames - r.frames) : -1L; };
    // In summary mode the bot's and the steps' lines are held back; the last one says why a run
    // ended early.
    std::string heldBack;
    // The home lessons the bot answered on the way from a won level to the next start ("the task
    // button lesson: tapped the task button"), for that level's block.
    std::vector<std::string> homeLessons;
    const std::function<void(const std::string&)> quiet = [&](const std::string& line) {
        if (opt.summary) {
            heldBack = line;
        } else {
            say(line);
        }
    };
    auto closing = [&] {
        if (!opt.summary) return;
        char line[128];
        std::snprintf(line, sizeof line, "played %d level%s (%d won, %d lost) in %.2f s of game time", r.won + r.lost,
                      r.won + r.lost == 1 ? "" : "s", r.won, r.lost,
                      double(platform::Runtime::instance().frameIndex()) / kFramesPerSecond);
        say(line);
    };
    // The end of a run between two levels: stalled or stopped.
    auto endBetween = [&](const HomeStartResult& step) {
        const bool stalled = step.outcome == HomeStartOutcome::Stalled;
        say(std::string("outcome: ") + (stalled ? "stalled" : "interrupted") + ": " + step.reason);
        r.stalled = stalled;
        return r;
    };
    LevelSnapshot before = opt.firstBefore;
    std::map<int, int> lostAttempts;
    for (;;) {
        PuzzlePlay* board = currentBoard();
        if (!board) {
            say("outcome: stalled: no board to play on");
            r.stalled = true;
            return r;
        }
        const int clearsBefore = clearCount();
        BotOptions bot;
        bot.randomPick = true;
        bot.maxFrames = framesLeft();
        bot.stopRequested = opt.stopRequested;
        bot.goesOn = opt.goesOn;
        bot.printBoards = !opt.summary;
        // A won level's picture is taken as its ending begins: the result clears the board.
        std::string picture;
        auto takePicture = [&](int lostAttempt) {
            if (!opt.summary || opt.boardPng.empty()) return;
            picture = levelPicturePath(opt.boardPng, board->getMapIndex(), lostAttempt);
            std::error_code ec;
            const std::filesystem::path parent = std::filesystem::path(picture).parent_path();
            if (!parent.empty()) std::filesystem::create_directories(parent, ec);
            std::string error;
            if (!writeBoardPng(*board, picture, error)) {
                std::fprintf(stderr, "velmora: the board picture %s was not written: %s\n", picture.c_str(),
                             error.c_str());
                picture.clear();
            }
        };
        bot.onEndingBegins = [&] { takePicture(0); };
        const BotResult result = playLevel(*board, bot, quiet);
        r.frames += result.frames;
        if (result.outcome == BotOutcome::Stalled || result.outcome == BotOutcome::Interrupted) {
            if (opt.summary) say(heldBack);
            r.stalled = result.outcome == BotOutcome::Stalled;
            return r;
        }
        const bool won = result.outcome == BotOutcome::Success;
        won ? ++r.won : ++r.lost;
        if (!won) takePicture(++lostAttempts[board->getMapIndex()]);
        // The board keeps the level's counts until the next start (the retry's included), so the
        // block is written before that start.
        auto blockLines = [&, board, won](const LevelSnapshot& after) {
            if (!opt.summary) return std::vector<std::string>();
            std::vector<std::string> lines = describeLevel(*board, won, before, after, picture);
            // The stage lesson the level opened with, after the popups and before the picture.
            if (!result.stageLesson.empty()) {
                std::string lesson = "  lesson:";
                for (std::size_t i = 0; i < result.stageLesson.size(); ++i) {
                    lesson += (i == 0 ? " " : ", ") + result.stageLesson[i];
                }
                lines.insert(lines.begin() + std::min<std::ptrdiff_t>(2, std::ptrdiff_t(lines.size())), lesson);
            }
            before = after;
            return lines;
        };
        // The home lessons answered since the block's lines were made join them, before the picture.
        auto printBlock = [&](std::vector<std::string> lines) {
            if (!opt.summary) return;
            if (!homeLessons.empty()) {
                std::string line = "  home lessons:";
                for (std::size_t i = 0; i < homeLessons.size(); ++i) line += (i == 0 ? " " : ", ") + homeLessons[i];
                const bool pictured = !lines.empty() && lines.back().rfind("  board: ", 0) == 0;
                lines.insert(lines.end() - (pictured ? 1 : 0), line);
                homeLessons.clear();
            }
            for (const std::string& line : lines) say(line);
        };
        if (!opt.goesOn) {
            printBlock(blockLines(takeSnapshot()));
            closing();
            return r;
        }

        HomeStartOptions home;
        home.maxFrames = framesLeft();
        home.stopRequested = opt.stopRequested;
        if (won) {
            const HomeStartResult back = goHomeAfterWin(clearsBefore, home, quiet);
            homeLessons.insert(homeLessons.end(), back.lessons.begin(), back.lessons.end());
            r.frames += back.frames;
            if (back.outcome != HomeStartOutcome::AtHome) {
                printBlock(blockLines(takeSnapshot()));
                return endBetween(back);
            }
            home.maxFrames = framesLeft();
        }
        // Made now, while the board still holds the level; printed once the steps to the next
        // start have answered the home lessons that the win brought.
        const std::vector<std::string> pending = blockLines(takeSnapshot());
        if (won && opt.levels > 0 && r.won >= opt.levels) {
            printBlock(pending);
            closing();
            return r;
        }
        const HomeStartResult started = won ? startFromHome(home, quiet) : retryAfterFailure(home, quiet);
        homeLessons.insert(homeLessons.end(), started.lessons.begin(), started.lessons.end());
        r.frames += started.frames;
        printBlock(pending);
        if (started.outcome == HomeStartOutcome::OutOfHearts) {
            say("outcome: failure: " + started.reason);
            closing();
            return r;
        }
        if (started.outcome != HomeStartOutcome::Started) return endBetween(started);
        const int next = lastStartedLevel();
        std::string reason;
        if (!levelStartSucceeded(next, reason)) {
            say(std::string("outcome: stalled: the ") + (won ? "next level" : "retried level") + " did not start: " +
                reason);
            r.stalled = true;
            return r;
        }
    }
}

}  // namespace velmora::runner
