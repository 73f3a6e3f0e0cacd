// Combinations of two specials on a full board, from the swap to rest.
//
// BM_SpecialPairToRest/pair:0: a five-match dragged onto a row clearer (the five-match + line
// clearer combination); pair:1: a bomb dragged onto a bomb; pair:2: a five-match dragged onto a
// bomb. Each iteration fills a still board in play with a background of colours 1 to 4 that holds
// no match and the pair at (3,4) and (4,4), drags the pair through the real touch input (the call)
// and steps frames until the board is at rest and the player may move again. The swap and every
// frame are timed (manual timing, wall clock); setting up the board is not.
//
// The figure to read: median_max_frame_cpu_us, the median over the iterations of each one's
// heaviest frame (or the swap's call) in microseconds of this thread's CPU time (target: under
// 120). The median leaves out one-off costs such as first loads, and CPU time leaves out the time
// other processes take the core away. Also: max_frame_cpu_us, the heaviest of all; the same two in
// wall-clock time (median_max_frame_us, max_frame_us); sim_s_per_wall_s, simulated game seconds
// per wall-clock second from the call to rest; frames_to_rest, the frames per iteration.
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/runner/bot.h"
#include "board/PuzzlePlay.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/testing/harness.h"

namespace {

using bench_board::kFramesToLevelStart;
// A combination that has not come to rest within this many frames counts as stuck.
constexpr long kRestCapFrames = 60 * 60;

using Clock = std::chrono::steady_clock;

// The pairs, by the benchmark's argument: the level codes of the blocks at (3,4) and (4,4), the
// first dragged onto the second. 80 is a five-match, 61 a row clearer of colour 2, 71 and 72
// bombs of colours 2 and 3. `combination` is the board's trace of the combination the swap must
// set off (checked on the first iteration, so that a pair that stops combining is not timed as
// something else).
struct Pair {
    int dragged;
    int target;
    const char* combination;
};
constexpr Pair kPairs[] = {
    {80, 61, "CrashAction_Equal_WH"}, {71, 72, "CrashAction_Boom_Boom"}, {80, 71, "CrashAction_Equal_Boom"}};
constexpr int kPairCount = static_cast<int>(sizeof kPairs / sizeof kPairs[0]);

void fillPairBoard(PuzzlePlay* b, const Pair& pair) {
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            b->releaseCellSpriteFor(c, r);
            b->Blocks[r][c] = BlockType();
            b->BlockMoveLock[r][c] = b->MatchChecked[r][c] = b->CellFlagA[r][c] = false;
            b->FallingBlocks[r][c] = FallingBlock();
            b->UseBlock[r][c] = true;
            int code = 1 + (c + 2 * r) % 4;
            if (r == 4 && c == 3) code = pair.dragged;
            if (r == 4 && c == 4) code = pair.target;
            b->MakeBlockSprite(c, r, code, b->getBatchNode(), false);
        }
    }
}

// Wall-clock and CPU seconds of one piece of work.
struct Cost {
    double wall = 0.0;
    double cpu = 0.0;
};

template <typename Work>
Cost measure(Work&& work) {
    const auto w0 = Clock::now();
    const double c0 = bench_board::threadCpuSeconds();
    work();
    const double c1 = bench_board::threadCpuSeconds();
    return {std::chrono::duration<double>(Clock::now() - w0).count(), c1 - c0};
}

void BM_SpecialPairToRest(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    if (which < 0 || which >= kPairCount) {
        state.SkipWithError("no such pair");
        return;
    }
    const Pair& pair = kPairs[which];
    std::unique_ptr<platform::test::Harness> h = bench_board::bootGame();
    if (!h) {
        state.SkipWithError("the game did not boot");
        return;
    }
    h->step(kFramesToLevelStart + 60 * 8);
    PuzzlePlay* b = bench_board::currentBoard();
    if (!b || !bench_board::holdStillInPlay(*h, b)) {
        state.SkipWithError("no still board in play");
        return;
    }
    auto& rt = platform::Runtime::instance();
    auto ready = [b] { return velmora::runner::botBoardState(*b) == velmora::runner::BotBoardState::Ready; };
    double wall = 0.0;
    Cost heaviest;
    std::vector<double> heaviestWall;  // per iteration
    std::vector<double> heaviestCpu;
    long frames = 0;
    // The first iteration's trace, until that iteration has come to rest.
    bool combined = false;
    PuzzlePlay::setTraceSink([&combined, &pair](const std::string& line) {
        if (line.rfind(pair.combination, 0) == 0) combined = true;
    });
    for (auto _ : state) {
        for (long i = 0; i < kRestCapFrames && !ready(); ++i) rt.stepFrames(1);
        if (!ready()) {
            state.SkipWithError("the board did not come back to rest before the swap");
            break;
        }
        b->setUserMoveCount(0);
        fillPairBoard(b, pair);
        const bool checking = heaviestCpu.empty();

        const Cost swap = measure([b] { velmora::runner::injectSwap(*b, velmora::runner::BotSwap{3, 4, 4, 4}); });
        double iteration = swap.wall;
        Cost mostThisTime = swap;
        if (ready()) {
            state.SkipWithError("the board refused the pair's swap");
            break;
        }
        long n = 0;
        while (!ready() && n < kRestCapFrames) {
            const Cost frame = measure([&rt] { rt.stepFrames(1); });
            mostThisTime.wall = std::max(mostThisTime.wall, frame.wall);
            mostThisTime.cpu = std::max(mostThisTime.cpu, frame.cpu);
            iteration += frame.wall;
            ++n;
        }
        if (checking) PuzzlePlay::setTraceSink(nullptr);
        if (!ready()) {
            state.SkipWithError("the combination did not come to rest within 60 simulated seconds");
            break;
        }
        if (checking && !combined) {
            state.SkipWithError((std::string("the swap did not set off ") + pair.combination).c_str());
            break;
        }
        frames += n;
        wall += iteration;
        heaviest.wall = std::max(heaviest.wall, mostThisTime.wall);
        heaviest.cpu = std::max(heaviest.cpu, mostThisTime.cpu);
        heaviestWall.push_back(mostThisTime.wall);
        heaviestCpu.push_back(mostThisTime.cpu);
        state.SetIterationTime(iteration);
        platform::logging::clearJournal();
    }
    PuzzlePlay::setTraceSink(nullptr);
    if (frames > 0 && wall > 0.0) {
        state.counters["median_max_frame_cpu_us"] = bench_board::median(heaviestCpu) * 1e6;
        state.counters["max_frame_cpu_us"] = heaviest.cpu * 1e6;
        state.counters["median_max_frame_us"] = bench_board::median(heaviestWall) * 1e6;
        state.counters["max_frame_us"] = heaviest.wall * 1e6;
        state.counters["sim_s_per_wall_s"] = (double(frames) / 60.0) / wall;
        state.counters["frames_to_rest"] = double(frames) / double(state.iterations());
    }
    h->teardown();
}
BENCHMARK(BM_SpecialPairToRest)->DenseRange(0, kPairCount - 1)->ArgName("pair")->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
