// The runner's bot playing the big-obstacle sample levels through.
//
// BM_BotPlaysBigObstacleLevel/N: boots the game on the shipped assets (a first launch, which
// starts level 1 when the title ends), starts level N as the runner's --level does (not timed),
// then the bot plays it to its outcome (timed). The levels: 13 two bushes, 16 a strong box and
// three white chocolates (the most big blocks; its start of play goes through the charge-gauge
// tutorial), 17 a cookie cabinet and three vases, 18 two magic hats, 19 a bird house and a
// dynamite cake. The figure to read is the counter sim_s_per_wall_s, simulated game seconds per
// wall-clock second (target: at least 2,000). frames is the number of frames per play; turns the
// swaps played; big_left the big blocks still standing at the outcome.
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"

#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/GameManager.h"
#include "app/runner/bot.h"
#include "board/PuzzlePlay.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/testing/harness.h"

namespace {

using bench_board::bootGame;

void BM_BotPlaysBigObstacleLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double simulated = 0.0;
    long frames = 0;
    int turns = 0;
    long bigLeft = 0;
    int plays = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<platform::test::Harness> h = bootGame();
        if (!h) {
            state.SkipWithError("the game did not boot");
            break;
        }
        PuzzlePlay* b = bench_board::startLevelAsTheRunner(*h, level);
        if (!b) {
            state.SkipWithError(("level " + std::to_string(level) + " did not start").c_str());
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
        for (const BigBlockInfo* big : b->BigBlocks) bigLeft += big && big->HitPoint > 0 ? 1 : 0;
        ++plays;
        platform::logging::clearJournal();
        h->teardown();
        state.ResumeTiming();
    }
    if (plays > 0) {
        state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
        state.counters["frames"] = double(frames) / plays;
        state.counters["turns"] = double(turns) / plays;
        state.counters["big_left"] = double(bigLeft) / plays;
    }
}
BENCHMARK(BM_BotPlaysBigObstacleLevel)->Arg(13)->Arg(16)->Arg(17)->Arg(18)->Arg(19)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
