// Combinations of two specials on a full board, from the swap to rest.
//
// BM_SpecialPairToRest/0: a five-match dragged onto a row clearer (the five-match + line clearer
// combination); /1: a bomb dragged onto a bomb. Each iteration fills a still board in play with a
// background of colours 1 to 4 that holds no match and the pair at (3,4) and (4,4), drags the pair
// through the real touch input (the call) and steps frames until the board is at rest and the
// player may move again. The swap and every frame are timed (manual timing); setting up the board
// is not.
//
// Figures to read: max_frame_us, the heaviest single frame (or the swap's call) in microseconds
// (target: under 100; median_max_frame_us is the median over the iterations of each one's heaviest
// frame, which leaves out one-off costs such as first loads), and sim_s_per_wall_s, simulated game seconds per wall-clock second from
// the call to rest (target: at least 1,000). frames_to_rest is the number of frames per iteration.
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/AppDelegate.h"
#include "app/GameManager.h"
#include "app/runner/bot.h"
#include "board/PuzzlePlay.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/testing/harness.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

using bench_board::kFramesToLevelStart;
// A combination that has not come to rest within this many frames counts as stuck.
constexpr long kRestCapFrames = 60 * 60;

using Clock = std::chrono::steady_clock;

using bench_board::bootGame;

PuzzlePlay* board() { return bench_board::currentBoard(); }

// The first level in play with its popups closed, enough moves, and missions out of reach.
bool stillInPlay(platform::test::Harness& h, PuzzlePlay* b) {
    UIManager::GetInstance()->CloseAllPopup();
    auto busy = [] { return UIManager::GetInstance()->IsOpenPopup() || EventManager::GetInstance()->IsEventRunning(); };
    for (int i = 0; i < 240 && busy(); ++i) h.step(1);
    if (busy()) return false;
    MapDataLight* head = CMapParser::_sm_SharedMapParser->getMapDataLight();
    if (!head) return false;
    head->Move_Count = 1000000;
    for (auto& count : head->Target_Count) count = 1000000000;
    b->stopActions();
    b->setIsPlayGame(true);
    b->setMoving(false);
    b->WasMoving = false;
    b->IsTickMoving = false;
    b->setUserMoveCount(0);
    b->setBlockPDGuideLock(true);  // no idle hint
    GameManager::PeekInstance()->setTouchDisable(TOUCH_DISABLE_FIRST, false);
    GameManager::PeekInstance()->setTouchDisable(TOUCH_DISABLE_SECOND, false);
    return true;
}

// Level codes of the pair at (3,4) and (4,4): a five-match (80) and a row clearer of colour 2
// (61), or two bombs of colours 2 and 3 (71, 72).
void fillPairBoard(PuzzlePlay* b, bool bombs) {
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            b->releaseCellSpriteFor(c, r);
            b->Blocks[r][c] = BlockType();
            b->BlockMoveLock[r][c] = b->MatchChecked[r][c] = b->CellFlagA[r][c] = false;
            b->FallingBlocks[r][c] = FallingBlock();
            b->UseBlock[r][c] = true;
            int code = 1 + (c + 2 * r) % 4;
            if (r == 4 && c == 3) code = bombs ? 71 : 80;
            if (r == 4 && c == 4) code = bombs ? 72 : 61;
            b->MakeBlockSprite(c, r, code, b->getBatchNode(), false);
        }
    }
}

void BM_SpecialPairToRest(benchmark::State& state) {
    const bool bombs = state.range(0) == 1;
    std::unique_ptr<platform::test::Harness> h = bootGame();
    if (!h) {
        state.SkipWithError("the game did not boot");
        return;
    }
    h->step(kFramesToLevelStart + 60 * 8);
    PuzzlePlay* b = board();
    if (!b || !stillInPlay(*h, b)) {
        state.SkipWithError("no still board in play");
        return;
    }
    auto& rt = platform::Runtime::instance();
    auto ready = [b] { return velmora::runner::botBoardState(*b) == velmora::runner::BotBoardState::Ready; };
    double wall = 0.0;
    double heaviest = 0.0;
    std::vector<double> iterationHeaviest;  // per iteration
    long frames = 0;
    for (auto _ : state) {
        for (long i = 0; i < kRestCapFrames && !ready(); ++i) rt.stepFrames(1);
        if (!ready()) {
            state.SkipWithError("the board did not come back to rest before the swap");
            break;
        }
        b->setUserMoveCount(0);
        fillPairBoard(b, bombs);

        const auto t0 = Clock::now();
        velmora::runner::injectSwap(*b, velmora::runner::BotSwap{3, 4, 4, 4});
        const auto t1 = Clock::now();
        double iteration = std::chrono::duration<double>(t1 - t0).count();
        double mostThisTime = iteration;
        if (ready()) {
            state.SkipWithError("the board refused the pair's swap");
            break;
        }
        long n = 0;
        while (!ready() && n < kRestCapFrames) {
            const auto f0 = Clock::now();
            rt.stepFrames(1);
            const double frame = std::chrono::duration<double>(Clock::now() - f0).count();
            mostThisTime = std::max(mostThisTime, frame);
            iteration += frame;
            ++n;
        }
        if (!ready()) {
            state.SkipWithError("the combination did not come to rest within 60 simulated seconds");
            break;
        }
        frames += n;
        wall += iteration;
        heaviest = std::max(heaviest, mostThisTime);
        iterationHeaviest.push_back(mostThisTime);
        state.SetIterationTime(iteration);
        platform::logging::clearJournal();
    }
    if (frames > 0 && wall > 0.0) {
        state.counters["max_frame_us"] = heaviest * 1e6;
        std::nth_element(iterationHeaviest.begin(), iterationHeaviest.begin() + iterationHeaviest.size() / 2,
                         iterationHeaviest.end());
        state.counters["median_max_frame_us"] = iterationHeaviest[iterationHeaviest.size() / 2] * 1e6;
        state.counters["sim_s_per_wall_s"] = (double(frames) / 60.0) / wall;
        state.counters["frames_to_rest"] = double(frames) / double(state.iterations());
    }
    h->teardown();
}
BENCHMARK(BM_SpecialPairToRest)->Arg(0)->Arg(1)->ArgName("bombs")->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
