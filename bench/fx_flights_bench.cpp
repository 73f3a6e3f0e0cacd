// The board's mission flights and balloon bursts on the effect layer.
//
// BM_FlightsStart: one iteration is the part of a frame that starts 30 colour-block flights, 6
// coin flights, 3 letters and 2 balloon bursts, as a big cascade on a level with those missions
// does. Target: under 0.4 ms.
// BM_FlightsInFlightFrame: one iteration is one whole game frame on the board screen while that
// set is in flight; the counter frame_without_flights_us is the same frame with nothing in
// flight, for comparison. Target: under 0.2 ms.
// Both boot the game and step into the first level (not timed); every flight lands and every
// burst frees its cell between iterations (not timed).
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"

#include <chrono>
#include <vector>

#include "fx/FxManager.h"
#include "platform/log.h"

namespace {

constexpr int kColourFlights = 30;
constexpr int kCoinFlights = 6;
constexpr int kLetters = 3;
constexpr int kBalloonBursts = 2;
// The longest of these shows (a letter lands 1.5 s after its start, a colour flight within
// 1.5 s, a burst frees its cell after 1.0 s) ends well within this many frames.
constexpr int kClearFrames = 240;
// Frames after the start before a frame is measured, everything in flight.
constexpr int kIntoFlightFrames = 3;
const char* const kColourIcons[] = {"icon_block0001.png", "icon_block0002.png", "icon_block0003.png",
                                    "icon_block0004.png", "icon_block0005.png", "icon_block0006.png"};
constexpr const char* kCoinFrame = "block_special_coin_01.png";
constexpr const char* kLetterFrame = "icon_block_special_mail.png";

int g_landed = 0;

platform::Vec2 cellPoint(int i) { return platform::Vec2(400.f + 70.f * float(i % 9), 120.f + 70.f * float(i / 9 % 9)); }

void startFlights(FxManager& fx) {
    for (int i = 0; i < kColourFlights; ++i) {
        fx.MakeEffectGetMissionForNormalBlocks(cellPoint(i), kColourIcons[i % 6], 0.5f, [] { ++g_landed; },
                                               0.02f * float(i % 5));
    }
    for (int i = 0; i < kCoinFlights; ++i) {
        fx.MakeEffectGetMissionForCoin(cellPoint(40 + i), kCoinFrame, 0.f, 0.5f, [] { ++g_landed; }, true);
    }
    for (int i = 0; i < kLetters; ++i) {
        fx.MakeEffectGetMissionForMail(cellPoint(50 + i), kLetterFrame, 0.2f, 0.5f, [] { ++g_landed; });
    }
    for (int i = 0; i < kBalloonBursts; ++i) {
        const int col = 2 + 4 * i;
        const int row = 4;
        const platform::Vec2 centre = cellPoint(row * 9 + col);
        const std::vector<platform::Vec2> group = {centre + platform::Vec2(-70.f, 0.f), centre,
                                                   centre + platform::Vec2(70.f, 0.f)};
        fx.MakeEffectForBalloon(group, col, row, centre, 0.f, [] { ++g_landed; });
    }
}

bool bootEffects(benchmark::State& state, std::unique_ptr<platform::test::Harness>& harness, FxManager*& fx) {
    PuzzlePlay* board = nullptr;
    harness = bench_board::bootToBoard(state, board);
    fx = FxManager::PeekInstance();
    if (!harness || !fx) {
        if (harness) state.SkipWithError("no effect layer");
        return false;
    }
    return true;
}

void finish(benchmark::State& state, FxManager& fx, platform::test::Harness& harness, int children) {
    state.counters["layer_children_in_flight"] = double(children);
    state.counters["effects_left"] = double(fx.getCurrentEffectCount());
    platform::logging::clearJournal();
    harness.teardown();
}

void BM_FlightsStart(benchmark::State& state) {
    std::unique_ptr<platform::test::Harness> harness;
    FxManager* fx = nullptr;
    if (!bootEffects(state, harness, fx)) return;
    int children = 0;
    for (auto _ : state) {
        startFlights(*fx);
        state.PauseTiming();
        children = int(fx->childCount());
        harness->step(kClearFrames);
        state.ResumeTiming();
    }
    finish(state, *fx, *harness, children);
}
BENCHMARK(BM_FlightsStart)->Unit(benchmark::kMillisecond);

void BM_FlightsInFlightFrame(benchmark::State& state) {
    std::unique_ptr<platform::test::Harness> harness;
    FxManager* fx = nullptr;
    if (!bootEffects(state, harness, fx)) return;
    // The same frame with nothing in flight, for comparison.
    harness->step(kClearFrames);
    constexpr int kBaseFrames = 200;
    const double baseUs = bench_board::meanFrameUs(*harness, kBaseFrames);

    int children = 0;
    for (auto _ : state) {
        state.PauseTiming();
        startFlights(*fx);
        harness->step(kIntoFlightFrames);
        children = int(fx->childCount());
        state.ResumeTiming();
        harness->step(1);
        state.PauseTiming();
        harness->step(kClearFrames);
        state.ResumeTiming();
    }
    state.counters["frame_without_flights_us"] = baseUs;
    finish(state, *fx, *harness, children);
}
BENCHMARK(BM_FlightsInFlightFrame)->Unit(benchmark::kMillisecond);

}  // namespace
