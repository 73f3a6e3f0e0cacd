// Whole turns on the real game: the runner's bot plays a sample level, and the frames of a cascade.
//
// BM_BotPlaysSampleLevel: boots the game on the shipped assets (a first launch, which starts
// level 1 when the title ends; not timed), then the bot plays level 1 to its outcome (timed). The
// figure to read is the counter sim_s_per_wall_s, simulated game seconds per wall-clock second
// (target: at least 2,000). frames is the number of frames per play; turns the swaps played.
//
// BM_CascadeFrame: a still board in play is filled with a picture whose swap sets off a cascade
// (a removal, a fall and refill, further matches); each iteration swaps through a real drag and
// times every frame while the blocks move (Moving set). The figure to read is us_per_frame, the
// wall-clock cost of one such frame (target: under 20 microseconds). Setting up the board is not
// timed (manual timing).
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/GameManager.h"
#include "app/runner/bot.h"
#include "board/PuzzlePlay.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/testing/harness.h"

namespace {

using bench_board::kFramesToLevelStart;

using bench_board::bootGame;

PuzzlePlay* board() { return bench_board::currentBoard(); }

void BM_BotPlaysSampleLevel(benchmark::State& state) {
    double simulated = 0.0;
    long frames = 0;
    int turns = 0;
    int plays = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<platform::test::Harness> h = bootGame();
        if (!h) {
            state.SkipWithError("the game did not boot");
            break;
        }
        h->step(kFramesToLevelStart);
        PuzzlePlay* b = board();
        if (!b) {
            state.SkipWithError("no board");
            break;
        }
        state.ResumeTiming();

        velmora::runner::BotOptions options;
        options.printBoards = false;
        const velmora::runner::BotResult r = velmora::runner::playLevel(*b, options, nullptr);

        state.PauseTiming();
        if (r.outcome == velmora::runner::BotOutcome::Stalled) {
            state.SkipWithError(("the bot stalled: " + r.reason).c_str());
            break;
        }
        simulated += double(r.frames) / 60.0;
        frames += r.frames;
        turns += r.turns;
        ++plays;
        platform::logging::clearJournal();
        h->teardown();
        state.ResumeTiming();
    }
    if (plays > 0) {
        state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
        state.counters["frames"] = double(frames) / plays;
        state.counters["turns"] = double(turns) / plays;
    }
}
BENCHMARK(BM_BotPlaysSampleLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

// A board (top row first) whose drag of (2,0) to the right lines up three of colour 5 in row 0;
// the two blocks of colour 6 above fall by one beside the third: a removal, a fall, a refill and
// a cascade match. '.' is a background of colours 1 to 4 without a match.
void fillCascadeBoard(PuzzlePlay* b) {
    static const char* const kPicture[9] = {
        ".........", ".........", ".........", ".........", ".........",
        ".........", ".66......", "...6.....", "55.5.....",
    };
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            b->releaseCellSpriteFor(c, r);
            b->Blocks[r][c] = BlockType();
            b->BlockMoveLock[r][c] = b->MatchChecked[r][c] = b->CellFlagA[r][c] = false;
            b->FallingBlocks[r][c] = FallingBlock();
            b->UseBlock[r][c] = true;
            const char ch = kPicture[8 - r][c];
            const int code = ch == '.' ? 1 + (c + 2 * r) % 4 : ch - '0';
            b->MakeBlockSprite(c, r, code, b->getBatchNode(), false);
        }
    }
}

void BM_CascadeFrame(benchmark::State& state) {
    std::unique_ptr<platform::test::Harness> h = bootGame();
    if (!h) {
        state.SkipWithError("the game did not boot");
        return;
    }
    h->step(kFramesToLevelStart + 60 * 8);
    PuzzlePlay* b = board();
    if (!b || !bench_board::holdStillInPlay(*h, b)) {
        state.SkipWithError("no still board in play");
        return;
    }
    auto& rt = platform::Runtime::instance();
    double seconds = 0.0;
    long frames = 0;
    for (auto _ : state) {
        // Back to rest, then the cascading board and the drag.
        for (int i = 0; i < 60 * 30 && velmora::runner::botBoardState(*b) != velmora::runner::BotBoardState::Ready; ++i)
            rt.stepFrames(1);
        b->setUserMoveCount(0);
        fillCascadeBoard(b);
        velmora::runner::injectSwap(*b, velmora::runner::BotSwap{2, 0, 3, 0});
        // The swap's own motion runs before the blocks fall; the fall is what is timed.
        for (int i = 0; i < 60 && !b->getMoving(); ++i) rt.stepFrames(1);
        if (!b->getMoving()) {
            state.SkipWithError("the swap did not start a fall");
            break;
        }
        double iteration = 0.0;
        while (b->getMoving() && frames < (1L << 40)) {
            const auto t0 = std::chrono::steady_clock::now();
            rt.stepFrames(1);
            const auto t1 = std::chrono::steady_clock::now();
            iteration += std::chrono::duration<double>(t1 - t0).count();
            ++frames;
            if (iteration > 5.0) break;
        }
        seconds += iteration;
        state.SetIterationTime(iteration);
        platform::logging::clearJournal();
    }
    if (frames > 0) {
        state.counters["us_per_frame"] = seconds / double(frames) * 1e6;
        state.counters["frames_per_cascade"] = double(frames) / double(state.iterations());
    }
    h->teardown();
}
BENCHMARK(BM_CascadeFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
