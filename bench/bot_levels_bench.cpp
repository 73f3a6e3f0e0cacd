// Every sample level played through by the runner's bot, as `velmora --level N --bot --seed S`
// plays it, with the save dir on disk.
//
// BM_BotPlaysEveryLevel: one iteration plays levels 1 to 21 with seeds 1 to 3 (63 plays). Each
// play boots the game on a fresh save dir on disk (a first launch), starts the level as the
// runner's --level does (not timed) and lets the bot, picking random legal swaps, play it to its
// outcome (timed: the iteration's time is the sum of the plays). Each play's speed is its
// simulated game seconds per wall-clock second. The figures to read: median_sim_s_per_wall_s, the
// median over the plays (target: at least 3,000), and worst_sim_s_per_wall_s, the slowest play
// (target: at least 2,000; worst_level and worst_seed name it). plays and frames count the work;
// a stalled play fails the benchmark.
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/runner/bot.h"
#include "board/PuzzlePlay.h"
#include "platform/log.h"
#include "platform/testing/harness.h"

namespace {

constexpr int kLevels = 21;
constexpr int kSeeds = 3;
constexpr double kFramesPerSecond = 60.0;

using Clock = std::chrono::steady_clock;

void BM_BotPlaysEveryLevel(benchmark::State& state) {
    std::vector<double> speeds;
    double worst = 0.0;
    int worstLevel = 0;
    int worstSeed = 0;
    long frames = 0;
    for (auto _ : state) {
        double iteration = 0.0;
        for (int level = 1; level <= kLevels; ++level) {
            for (int seed = 1; seed <= kSeeds; ++seed) {
                const std::string which = "level " + std::to_string(level) + " seed " + std::to_string(seed);
                bench_board::DiskSaveDir saveDir;
                if (saveDir.path().empty()) {
                    state.SkipWithError("no save dir could be made on disk");
                    return;
                }
                std::unique_ptr<platform::test::Harness> h =
                    bench_board::bootGame(static_cast<std::uint32_t>(seed), saveDir.path());
                PuzzlePlay* b = h ? bench_board::startLevelAsTheRunner(*h, level) : nullptr;
                if (!b) {
                    state.SkipWithError((which + ": the level did not start").c_str());
                    return;
                }
                velmora::runner::BotOptions options;
                options.randomPick = true;
                options.printBoards = false;
                const auto t0 = Clock::now();
                const velmora::runner::BotResult r = velmora::runner::playLevel(*b, options, nullptr);
                const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
                if (r.outcome == velmora::runner::BotOutcome::Stalled) {
                    state.SkipWithError((which + ": the bot stalled: " + r.reason).c_str());
                    return;
                }
                const double speed = seconds > 0.0 ? double(r.frames) / kFramesPerSecond / seconds : 0.0;
                if (speeds.empty() || speed < worst) {
                    worst = speed;
                    worstLevel = level;
                    worstSeed = seed;
                }
                speeds.push_back(speed);
                frames += r.frames;
                iteration += seconds;
                platform::logging::clearJournal();
                h->teardown();
            }
        }
        state.SetIterationTime(iteration);
    }
    if (!speeds.empty()) {
        state.counters["median_sim_s_per_wall_s"] = bench_board::median(speeds);
        state.counters["worst_sim_s_per_wall_s"] = worst;
        state.counters["worst_level"] = worstLevel;
        state.counters["worst_seed"] = worstSeed;
        state.counters["plays"] = double(speeds.size());
        state.counters["frames"] = double(frames);
    }
}
BENCHMARK(BM_BotPlaysEveryLevel)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
