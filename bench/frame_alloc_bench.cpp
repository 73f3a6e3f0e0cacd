// Heap allocations per frame, counted by this binary's operator new (tests/platform/
// counting_allocator.h: a counter only, every other benchmark runs as before).
//
// BM_FrameAllocStillTree: the platform layer alone on a still board-like scene with running
// actions, updates, timers, a looping sound and touch listeners (tests/platform/
// still_board_scene.h), one frame per iteration after the warm-up. Figure: allocs_per_frame
// (target: 0).
// BM_FrameAllocGameStill: the real game booted on the shipped assets, its first level in play past
// its opening and the board still, waiting for a move (the game's own per-frame work and
// animations run), one frame per iteration.
// BM_FrameAllocGameCascade: the same board; each iteration plays the bot's first legal swap and
// counts every frame from the swap to rest.
// BM_FrameAllocBotLevel: the same level played on by the bot to its end (moves as the level
// gives them), every frame counted: the mix of still, swap and cascade frames of a bot run.
// Figures: allocs_per_frame (all code, the game's included in the game's two) and
// max_allocs_frame, the heaviest frame.
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"
#include "tests/platform/counting_allocator.h"
#include "tests/platform/still_board_scene.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/runner/bot.h"
#include "board/PuzzlePlay.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/testing/harness.h"

namespace {

// A swap that does not reach rest within this many frames counts as stuck.
constexpr int kRestCapFrames = 60 * 60;

// Frames stepped one at a time with their allocations counted.
struct FrameCounts {
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    std::uint64_t heaviest = 0;  // the most in one frame

    void step() {
        const std::uint64_t n = counting_allocator::during([] { platform::Runtime::instance().stepFrames(1); });
        allocations += n;
        heaviest = std::max(heaviest, n);
        ++frames;
    }
    void report(benchmark::State& state) const {
        state.counters["allocs_per_frame"] =
            frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
        state.counters["max_allocs_frame"] = static_cast<double>(heaviest);
        state.counters["frames"] = static_cast<double>(frames);
    }
};

void BM_FrameAllocStillTree(benchmark::State& state) {
    still_board::Counters counters;
    platform::test::Harness harness;
    if (still_board::boot(harness, &counters) < 0) {
        state.SkipWithError("the still board did not boot");
        return;
    }
    platform::Runtime::instance().stepFrames(still_board::kWarmUpFrames);
    FrameCounts counts;
    for (auto _ : state) counts.step();
    counts.report(state);
}
BENCHMARK(BM_FrameAllocStillTree);

bool ready(const PuzzlePlay& board) {
    return velmora::runner::botBoardState(board) == velmora::runner::BotBoardState::Ready;
}

// The game's first level in play, through its opening as the bot plays it, with moves and
// missions out of reach so that turns never end it (unless `endless` is false); null (the
// benchmark skipped) otherwise.
std::unique_ptr<platform::test::Harness> gameInPlay(benchmark::State& state, PuzzlePlay*& board,
                                                    bool endless = true) {
    board = nullptr;
    auto harness = bench_board::bootGame();
    if (!harness) {
        state.SkipWithError("the game did not boot");
        return nullptr;
    }
    harness->step(bench_board::kFramesToLevelStart);
    board = bench_board::currentBoard();
    MapDataLight* head = CMapParser::_sm_SharedMapParser ? CMapParser::_sm_SharedMapParser->getMapDataLight() : nullptr;
    if (!board || !head) {
        state.SkipWithError("no board in play");
        return nullptr;
    }
    if (endless) {
        bench_board::makeLevelEndless(head);
    }
    // Level 1 holds no lesson: its opening ends by itself.
    for (int i = 0; i < kRestCapFrames && !ready(*board); ++i) {
        harness->step(1);
    }
    if (!ready(*board)) {
        state.SkipWithError("the level's opening did not end");
        return nullptr;
    }
    return harness;
}

void BM_FrameAllocGameStill(benchmark::State& state) {
    PuzzlePlay* board = nullptr;
    auto harness = gameInPlay(state, board);
    if (!harness) return;
    FrameCounts counts;
    for (auto _ : state) {
        counts.step();
        platform::logging::clearJournal();
    }
    counts.report(state);
    harness->teardown();
}
BENCHMARK(BM_FrameAllocGameStill);

void BM_FrameAllocGameCascade(benchmark::State& state) {
    PuzzlePlay* board = nullptr;
    auto harness = gameInPlay(state, board);
    if (!harness) return;
    FrameCounts counts;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kRestCapFrames && !ready(*board); ++i) harness->step(1);
        const std::vector<velmora::runner::BotSwap> swaps = velmora::runner::findLegalSwaps(*board);
        if (!ready(*board) || swaps.empty()) {
            state.SkipWithError("the board has no move to play");
            break;
        }
        velmora::runner::injectSwap(*board, swaps.front());
        state.ResumeTiming();
        for (int i = 0; i < kRestCapFrames; ++i) {
            counts.step();
            if (ready(*board)) break;
        }
        platform::logging::clearJournal();
    }
    counts.report(state);
    harness->teardown();
}
BENCHMARK(BM_FrameAllocGameCascade)->Iterations(20)->Unit(benchmark::kMicrosecond);

void BM_FrameAllocBotLevel(benchmark::State& state) {
    PuzzlePlay* board = nullptr;
    auto harness = gameInPlay(state, board, false);
    if (!harness) return;
    FrameCounts counts;
    velmora::runner::BotOptions options;
    options.printBoards = false;
    for (auto _ : state) {
        const velmora::runner::BotResult result =
            velmora::runner::playLevel(*board, options, [](const std::string&) {}, [&counts] { counts.step(); });
        if (result.outcome == velmora::runner::BotOutcome::Stalled) state.SkipWithError("the bot run stalled");
    }
    counts.report(state);
    harness->teardown();
}
BENCHMARK(BM_FrameAllocBotLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
