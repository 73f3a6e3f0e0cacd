// The coin show of a won level with 100 coins (an amount of 1000) on the home screen.
//
// BM_CoinHomeBobFrame: one iteration is one whole game frame at home while the 100 coins bob in
// the cloud (every coin has risen, none has left). BM_CoinHomeFlightFrame: one whole game frame
// while the 100 coins fly to the coin icon. The counter frame_without_show_us is the same home
// frame with no show, and show_us the difference: the show's own share of a frame. Target: a
// show's share under 0.1 ms.
// The game boots (not timed) with 40 cleared levels as the runner's --clears makes it and waits
// for a quiet home; each show is started, stepped to its phase and, after the measured frame,
// stepped to its end outside the timing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/AppDelegate.h"
#include "bench/bench_board.h"
#include "app/runner/runner_save.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "platform/boot.h"
#include "platform/log.h"
#include "platform/testing/harness.h"

namespace {

constexpr int kClears = 40;
constexpr int kFramesToQuietHome = 60 * 6;
constexpr int kAmount = 1000;  // 100 coins
// With 100 coins the last has risen at 10.5 s, the coins leave at 11.0 s and have all landed by
// 12.3 s.
constexpr int kBobFrame = 60 * 10 + 40;     // 10.67 s
constexpr int kFlightFrame = 60 * 11 + 30;  // 11.5 s
constexpr int kShowFrames = 60 * 13;
constexpr int kBaseFrames = 200;

std::unique_ptr<platform::test::Harness> bootHome(benchmark::State& state) {
    platform::logging::setQuiet(true);
    platform::BootOptions boot;
    boot.assetRoot = VELMORA_ASSETS_DIR;
    auto harness = std::make_unique<platform::test::Harness>(boot);
    if (!harness->boot([] {
            velmora::runner::applyClears(kClears);
            return std::make_unique<AppDelegate>();
        })) {
        state.SkipWithError("the game did not boot");
        return nullptr;
    }
    harness->step(kFramesToQuietHome);
    return harness;
}


void runShowFrame(benchmark::State& state, int intoShowFrames) {
    auto harness = bootHome(state);
    if (!harness) return;
    FxManager* layer = FxManager::PeekInstance();
    BaseFx* fx = layer ? layer->GetFx(FxManager::FX_GET_COIN_HOME) : nullptr;
    if (!fx) {
        state.SkipWithError("no coin overlay");
        harness->teardown();
        return;
    }
    const double baseUs = bench_board::meanFrameUs(*harness, kBaseFrames);
    double totalUs = 0.0;
    int measured = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fx->RunShowCoinHomeRewardFx(kAmount);
        harness->step(intoShowFrames);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        harness->step(1);
        totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        ++measured;
        state.PauseTiming();
        harness->step(kShowFrames - intoShowFrames);
        platform::logging::clearJournal();
        state.ResumeTiming();
    }
    const double showFrameUs = measured ? totalUs / measured : 0.0;
    state.counters["frame_without_show_us"] = baseUs;
    state.counters["show_us"] = showFrameUs - baseUs;
    harness->teardown();
}

void BM_CoinHomeBobFrame(benchmark::State& state) { runShowFrame(state, kBobFrame); }
BENCHMARK(BM_CoinHomeBobFrame)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_CoinHomeFlightFrame(benchmark::State& state) { runShowFrame(state, kFlightFrame); }
BENCHMARK(BM_CoinHomeFlightFrame)->Unit(benchmark::kMicrosecond)->Iterations(30);

}  // namespace
