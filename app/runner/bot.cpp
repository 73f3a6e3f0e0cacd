#include "app/runner/bot.h"

#include "app/runner/bot_lesson.h"
#include "app/runner/bot_stage_lesson.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <utility>

#include "app/GameManager.h"
#include "board/MissionInfo.h"
#include "board/PuzzlePlay.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "hud/UIInGameMissionInfo.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace velmora::runner {

namespace {

constexpr double kFps = 60.0;
// The drag: 50 board units, well past the board's 35-unit threshold.
constexpr float kDragDistance = 50.f;
// Frames after a drag within which a turn must have started; otherwise the board refused it.
constexpr long kStartWindowFrames = 30;

long framesFor(double seconds) { return static_cast<long>(std::ceil(seconds * kFps)); }

UIManager* ui() { return UIManager::PeekInstance(); }

bool popupOpen(ePOPUPTYPE type) {
    UIManager* u = ui();
    return u && u->IsOpenPopup(type);
}

bool anyPopupOpen() {
    UIManager* u = ui();
    return u && u->IsOpenPopup();
}

MapDataLight* levelHeader() {
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    return parser ? parser->getMapDataLight() : nullptr;
}

bool cellFree(const PuzzlePlay& b, int col, int row) {
    if (col < 0 || row < 0 || col >= PuzzlePlay::kCols || row >= PuzzlePlay::kRows) return false;
    if (!b.UseBlock[row][col]) return false;
    const BlockType& block = b.Blocks[row][col];
    if (!block.Sprite) return false;
    if (!b.isPossible_MoveBlock(block)) return false;
    return !b.BlockMoveLock[row][col] && !b.FallingBlocks[row][col].IsFalling;
}

// A five-match swapped with a plain block clears that block's colour; the board refuses a second
// such swap for a colour that is still being cleared.
bool fiveMatchColourFree(const PuzzlePlay& b, const BlockType& x, const BlockType& y) {
    const bool fx = x.Special == SPECIAL_FIVE_MATCH;
    const bool fy = y.Special == SPECIAL_FIVE_MATCH;
    if (fx == fy) return true;
    const ENUM_BLOCK_TYPE colour = fx ? y.Type : x.Type;
    return colour == BLOCK_EMPTY || !b.Check_EnumType_for_FiveMatch(colour);
}

bool acceptsSwap(PuzzlePlay& b, int col, int row, int ncol, int nrow) {
    if (!cellFree(b, col, row) || !cellFree(b, ncol, nrow)) return false;
    if (!fiveMatchColourFree(b, b.Blocks[row][col], b.Blocks[nrow][ncol])) return false;
    // The board's own test runs on the exchanged records: the selected cell then holds the
    // neighbour's block and the neighbour's cell the dragged one.
    std::swap(b.Blocks[row][col], b.Blocks[nrow][ncol]);
    const bool ok = b.Check_Block_MoveAble(col, row, ncol, nrow);
    std::swap(b.Blocks[row][col], b.Blocks[nrow][ncol]);
    return ok;
}

// The cell that a touch at the centre of (col, row) selects: big obstacles' sprites may cover
// their neighbours.
bool touchReachesCell(const PuzzlePlay& b, int col, int row) {
    platform::Touch touch;
    touch.location = touch.startLocation = touch.previousLocation = b.toWorld(b.BlockPos[row][col]);
    const platform::Vec2 hit = b.fnGetTouchMatPos(&touch);
    return int(hit.x) == col && int(hit.y) == row;
}

std::string fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

}  // namespace

std::string describeSwap(const BotSwap& s) { return fmt("(%d,%d)->(%d,%d)", s.col, s.row, s.toCol, s.toRow); }

std::vector<BotSwap> findLegalSwaps(PuzzlePlay& board) {
    std::vector<BotSwap> swaps;
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            if (acceptsSwap(board, c, r, c + 1, r)) swaps.push_back({c, r, c + 1, r});
            if (acceptsSwap(board, c, r, c, r + 1)) swaps.push_back({c, r, c, r + 1});
        }
    }
    return swaps;
}

void injectSwap(const PuzzlePlay& board, const BotSwap& swap, int touchId) {
    const platform::Vec2 from = board.BlockPos[swap.row][swap.col];
    const platform::Vec2 step(kDragDistance * float(swap.toCol - swap.col), kDragDistance * float(swap.toRow - swap.row));
    const platform::Vec2 start = board.toWorld(from);
    const platform::Vec2 end = board.toWorld(from + step);
    auto& input = platform::Runtime::instance().input();
    input.touchBegan(touchId, start);
    input.touchMoved(touchId, end);
    input.touchEnded(touchId, end);
}

bool dragFor(PuzzlePlay& board, const BotSwap& swap, BotSwap& drag) {
    if (touchReachesCell(board, swap.col, swap.row)) {
        drag = swap;
        return true;
    }
    const BotSwap back{swap.toCol, swap.toRow, swap.col, swap.row};
    if (!touchReachesCell(board, back.col, back.row) || !acceptsSwap(board, back.col, back.row, back.toCol, back.toRow)) {
        return false;
    }
    drag = back;
    return true;
}

bool levelLoaded(const PuzzlePlay& board) {
    const MapDataLight* head = levelHeader();
    return board.getStartSelectStageCount() > 0 && head && head->Move_Count > 0;
}

BotBoardState botBoardState(const PuzzlePlay& board) {
    if (popupOpen(POPUP_SUCCESS)) return BotBoardState::Success;
    if (popupOpen(POPUP_FAIL)) return BotBoardState::Failure;
    if (anyPopupOpen()) return BotBoardState::Busy;
    // The root layer keeps drags from the board while a home event (or a popup's close) runs.
    if (EventManager* events = EventManager::GetInstance(); events && events->IsEventRunning()) return BotBoardState::Busy;
    if (!board.getIsPlayGame() || board.getMoving() || board.IsTickMoving) return BotBoardState::Busy;
    const GameManager* game = GameManager::PeekInstance();
    if (game && game->getTouchDisable(TOUCH_DISABLE_SECOND)) return BotBoardState::Busy;
    return BotBoardState::Ready;
}

std::string botBusyReason(const PuzzlePlay& board) {
    std::vector<std::string> reasons;
    if (UIManager* u = ui()) {
        std::string open;
        for (UIBasePopup* popup : u->GetRenderList()) {
            for (const auto& entry : u->GetPopupContainer()) {
                if (entry.second == popup) open += (open.empty() ? "" : ",") + std::to_string(int(entry.first));
            }
        }
        if (!open.empty()) reasons.push_back("popup " + open + " open");
    }
    if (EventManager* events = EventManager::GetInstance(); events && events->IsEventRunning())
        reasons.push_back("a home event running");
    if (!board.getIsPlayGame()) reasons.push_back("not in play");
    if (board.getMoving()) reasons.push_back("blocks moving");
    if (board.IsTickMoving) reasons.push_back("a swap running");
    const GameManager* game = GameManager::PeekInstance();
    if (game && game->getTouchDisable(TOUCH_DISABLE_SECOND)) reasons.push_back("touch-disable flag 1 set");
    const std::string lesson = stageLessonWaitReason();
    if (!lesson.empty()) reasons.push_back(lesson);
    std::string text;
    for (const std::string& r : reasons) text += (text.empty() ? "" : ", ") + r;
    return text.empty() ? "ready" : text;
}

namespace {

// Whether the mission panel's cell for that slot (13, 14, 15 for slots 0 to 2) shows its check mark.
bool missionCellChecked(std::size_t slot) {
    static const eUI_TYPE kCells[] = {UI_TYPE_INGAME_MISSION_INFO_1, UI_TYPE_INGAME_MISSION_INFO_2,
                                      UI_TYPE_INGAME_MISSION_INFO_3};
    if (slot >= std::size(kCells)) return false;
    UIManager* ui = UIManager::PeekInstance();
    MainHud* hud = ui ? ui->getMainHud() : nullptr;
    auto* cell = hud ? dynamic_cast<UIInGameMissionInfo*>(hud->FindUIBtn(kCells[slot])) : nullptr;
    return cell && cell->getCheckImage() && cell->getCheckImage()->isVisible();
}

}  // namespace

std::string botStatusLine(const PuzzlePlay& board) {
    std::string line = fmt("score %d, moves left %d, missions", board.getScore(), board.getMoveCount());
    const MapDataLight* head = levelHeader();
    bool any = false;
    if (head) {
        const MissionCountInfo counts;
        for (std::size_t slot = 0; slot < head->Target_Type.size(); ++slot) {
            const int kind = head->TargetTypeAt(slot);
            if (kind <= 0) continue;
            const int shown = counts(head, &board, int(slot), false);
            line += fmt("%s %d:shown %d/%d", any ? "," : "", kind, shown, counts(head, int(slot)));
            if (MissionHasTwin(kind)) line += fmt(" flying %d", MissionTwinCount(&board, kind));
            // "met" is what the panel's cell for the slot shows: its check mark.
            if (missionCellChecked(slot)) line += " met";
            any = true;
        }
    }
    if (!any) line += " none";
    line += ", turn end: " + (board.TurnEndOutcome.empty() ? std::string("none") : board.TurnEndOutcome);
    return line;
}

const char* outcomeName(BotOutcome o) {
    switch (o) {
        case BotOutcome::Success: return "success";
        case BotOutcome::Failure: return "failure";
        case BotOutcome::Stalled: return "stalled";
        case BotOutcome::Interrupted: return "interrupted";
    }
    return "stalled";
}

BotResult playLevel(PuzzlePlay& board, const BotOptions& options, const std::function<void(const std::string&)>& out,
                    const std::function<void()>& stepFrame) {
    BotResult result;
    auto say = [&out](const std::string& line) {
        if (out) out(line);
    };
    auto stopped = [&] { return options.stopRequested && options.stopRequested(); };
    // Every wait ends at the frame cap or at a stop; the caller of the wait tells the two apart.
    auto capReached = [&] { return stopped() || (options.maxFrames >= 0 && result.frames >= options.maxFrames); };
    constexpr const char* kStoppedReason = "the run was stopped";
    // The won level's ending is announced once, in the frame it begins, while the board still
    // shows how play ended.
    bool endingSeen = false;
    auto step = [&] {
        if (stepFrame) {
            stepFrame();
        } else {
            platform::Runtime::instance().stepFrames(1);
        }
        ++result.frames;
        if (!endingSeen && board.getIsMakeEnding()) {
            endingSeen = true;
            if (options.onEndingBegins) options.onEndingBegins();
        }
    };
    auto finish = [&](BotOutcome o, const std::string& reason) {
        result.outcome = o;
        result.reason = reason;
        std::string head = fmt("outcome: %s", outcomeName(o));
        if (options.goesOn && o == BotOutcome::Success) head = fmt("won level %d", board.getMapIndex());
        if (options.goesOn && o == BotOutcome::Failure) head = fmt("lost level %d", board.getMapIndex());
        std::string line = fmt("%s (turns %d, %s, %.2f s)", head.c_str(), result.turns, botStatusLine(board).c_str(),
                               double(result.frames) / kFps);
        if (!reason.empty()) line += ": " + reason;
        say(line);
        return result;
    };
    auto outcomeOf = [](BotBoardState s) { return s == BotBoardState::Success ? BotOutcome::Success : BotOutcome::Failure; };
    auto ended = [](BotBoardState s) { return s == BotBoardState::Success || s == BotBoardState::Failure; };

    // A lesson that holds the home event queue (the item lessons and their cell lessons, the
    // gauge lesson) is answered by a tap on what it points at; the level goes on after its end.
    LessonAnswerer lessons;
    // The stage lesson takes the board's touches from the start of play until its last step: the
    // bot does what each step asks and plays no swap meanwhile.
    StageLessonAnswerer stageLesson;
    auto answerLessons = [&] {
        lessons.beforeFrame(say);
        if (stageLesson.beforeFrame(board, say)) result.stageLesson = stageLesson.answers();
    };
    // ---- the level's opening: the start animation, the mission introduction, the start items ----
    {
        const long openingStart = result.frames;
        for (;;) {
            const BotBoardState s = botBoardState(board);
            if (s != BotBoardState::Busy && !lessons.justAnswered() && !stageLessonRoutesTouches()) break;
            if (stopped()) return finish(BotOutcome::Interrupted, kStoppedReason);
            if (capReached()) return finish(BotOutcome::Stalled, "the frame cap was reached during the level's opening");
            if (result.frames - openingStart >= framesFor(options.openingCapSeconds)) {
                return finish(BotOutcome::Stalled, fmt("play did not begin within %.0f s (%s)", options.openingCapSeconds,
                                                       botBusyReason(board).c_str()));
            }
            answerLessons();
            step();
        }
    }

    // ---- the turns ---------------------------------------------------------------------------
    // The legal swaps, each as the drag that plays it, less those the board refused since the
    // last turn.
    auto candidates = [&board](const std::vector<BotSwap>& refused) {
        std::vector<BotSwap> drags;
        for (const BotSwap& swap : findLegalSwaps(board)) {
            BotSwap drag;
            if (dragFor(board, swap, drag) && std::find(refused.begin(), refused.end(), drag) == refused.end()) {
                drags.push_back(drag);
            }
        }
        return drags;
    };
    // A busy board is overdue past the turn cap, counted from `waitStart`; once the level's ending
    // has begun (the end bonus, then the result) the ending cap counts from its start instead.
    long endingStart = -1;
    auto overdue = [&](long waitStart, const std::string& what, std::string& reason) {
        if (endingStart < 0 && board.getIsMakeEnding()) endingStart = result.frames;
        if (endingStart >= 0) {
            if (result.frames - endingStart < framesFor(options.endingCapSeconds)) return false;
            reason = fmt("the level's ending (end bonus and result) did not finish within %.0f s (%s)",
                         options.endingCapSeconds, botBusyReason(board).c_str());
            return true;
        }
        if (result.frames - waitStart < framesFor(options.turnCapSeconds)) return false;
        reason = fmt("%s within %.0f s (%s)", what.c_str(), options.turnCapSeconds, botBusyReason(board).c_str());
        return true;
    };
    std::vector<BotSwap> refused;  // drags the board refused since the last turn
    long waitStart = result.frames;
    // The result's hand-over is named once, before the outcome it leads to.
    const int handOversBefore = board.EndHandOverCount;
    bool handOverSaid = false;
    for (;;) {
        if (!handOverSaid && board.EndHandOverCount != handOversBefore) {
            handOverSaid = true;
            say(fmt("ending: %d specials, coins %d, %s", board.EndBonusMade, board.EndHandOverCoins,
                    board.EndHandOver.c_str()));
        }
        BotBoardState s = botBoardState(board);
        if (ended(s)) return finish(outcomeOf(s), "");
        if (stopped()) return finish(BotOutcome::Interrupted, kStoppedReason);
        if (capReached()) return finish(BotOutcome::Stalled, fmt("the frame cap of %ld frames was reached", options.maxFrames));
        if (s == BotBoardState::Busy || stageLessonRoutesTouches()) {
            std::string reason;
            const std::string what = stageLessonRoutesTouches()
                                         ? fmt("the stage lesson of level %d did not end", board.getMapIndex())
                                         : std::string("the board did not come to rest");
            if (overdue(waitStart, what, reason)) return finish(BotOutcome::Stalled, reason);
            answerLessons();
            step();
            continue;
        }

        // Ready: pick a swap the board accepts.
        std::vector<BotSwap> swaps = candidates(refused);
        if (swaps.empty()) {
            // A shuffle or a late fall may still change the board: wait a little, looking again
            // every half second.
            const long noSwapStart = result.frames;
            bool changed = false;
            while (!changed && result.frames - noSwapStart < framesFor(options.noSwapWaitSeconds) && !capReached()) {
                step();
                if (botBoardState(board) != BotBoardState::Ready) changed = true;
                if ((result.frames - noSwapStart) % 30 == 0 && !candidates(refused).empty()) changed = true;
            }
            if (changed) {
                refused.clear();
                waitStart = result.frames;
                continue;
            }
            if (capReached()) continue;
            return finish(BotOutcome::Stalled, refused.empty() ? "no legal swap on a board at rest"
                                                               : "the board refused every legal swap");
        }
        const BotSwap swap =
            options.randomPick ? swaps[std::size_t(platform::random::randInt(0, int(swaps.size()) - 1))] : swaps.front();

        const int movesBefore = board.getMoveCount();
        const int shotsBefore = board.BubbleGunShots;
        injectSwap(board, swap);
        // The turn has started once the board is no longer ready; a refused drag leaves it ready.
        bool started = botBoardState(board) != BotBoardState::Ready;
        for (long f = 0; !started && f < kStartWindowFrames && !capReached(); ++f) {
            step();
            started = botBoardState(board) != BotBoardState::Ready || board.getMoveCount() != movesBefore;
        }
        if (!started) {
            say(fmt("bot: the board refused swap %s", describeSwap(swap).c_str()));
            refused.push_back(swap);
            continue;
        }
        refused.clear();
        ++result.turns;
        say(fmt("turn %d: swap %s", result.turns, describeSwap(swap).c_str()));

        // Wait for the end of the turn: the board ready again, or an outcome.
        waitStart = result.frames;
        std::string overdueReason;
        while (botBoardState(board) == BotBoardState::Busy && !capReached()) {
            if (overdue(waitStart, fmt("turn %d did not end", result.turns), overdueReason)) break;
            answerLessons();
            step();
        }
        // The turn end fires the bubble gun once its gauge is full: say where the orb went.
        if (board.BubbleGunShots != shotsBefore) {
            say(fmt("bubble gun → (%d, %d)", int(board.BubbleGunTarget.x), int(board.BubbleGunTarget.y)));
        }
        if (options.printBoards) {
            std::string text = board.DebugBoardText();
            if (!text.empty() && text.back() == '\n') text.pop_back();
            say(text);
            say(botStatusLine(board));
        }
        if (!overdueReason.empty()) return finish(BotOutcome::Stalled, overdueReason);
        waitStart = result.frames;
    }
}

}  // namespace velmora::runner
