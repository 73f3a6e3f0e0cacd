// The run preset's play-through: a first launch, then the bot plays the first five levels through
// the game's own screens (the way home after each win, the retry after a loss), as
// `velmora --bot --levels 5 --seed 7` plays them, with the save dir on disk.
//
// BM_PlayFirstFiveLevels: one iteration boots the game on a fresh save dir (not timed), lets the
// title end and the first launch start level 1, then plays until five levels are won (timed). The
// figure to read: sim_s_per_wall_s, the simulated game seconds per wall-clock second (target: at
// least 2,000); won, lost and frames count the work. A stalled run fails the benchmark.
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"

#include <chrono>
#include <memory>
#include <string>

#include "app/runner/level_run.h"
#include "platform/log.h"
#include "platform/testing/harness.h"

namespace {

constexpr std::uint32_t kSeed = 7;
constexpr int kLevels = 5;
constexpr double kFramesPerSecond = 60.0;

using Clock = std::chrono::steady_clock;

void BM_PlayFirstFiveLevels(benchmark::State& state) {
    double simulated = 0.0;
    double wall = 0.0;
    velmora::runner::LevelRunResult last;
    for (auto _ : state) {
        bench_board::DiskSaveDir saveDir;
        if (saveDir.path().empty()) {
            state.SkipWithError("no save dir could be made on disk");
            return;
        }
        std::unique_ptr<platform::test::Harness> h = bench_board::bootGame(kSeed, saveDir.path());
        if (!h) {
            state.SkipWithError("the game did not boot");
            return;
        }
        h->step(bench_board::kRunnerLevelFrame);
        velmora::runner::LevelRunOptions options;
        options.goesOn = true;
        options.levels = kLevels;
        options.summary = true;
        options.firstBefore = velmora::runner::takeSnapshot();
        const auto t0 = Clock::now();
        last = velmora::runner::runLevels(options, nullptr);
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        if (last.stalled || last.won < kLevels) {
            state.SkipWithError("the play-through did not win five levels");
            return;
        }
        simulated += double(last.frames) / kFramesPerSecond;
        wall += seconds;
        state.SetIterationTime(seconds);
        platform::logging::clearJournal();
        h->teardown();
    }
    if (wall > 0.0) state.counters["sim_s_per_wall_s"] = simulated / wall;
    state.counters["won"] = last.won;
    state.counters["lost"] = last.lost;
    state.counters["frames"] = double(last.frames);
}
BENCHMARK(BM_PlayFirstFiveLevels)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
