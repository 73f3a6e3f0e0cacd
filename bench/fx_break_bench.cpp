// The board's fragment throws on the effect layer.
//
// BM_BreakThrowsStart: one iteration is the part of a frame that starts 30 MakeBreakEffect throws
// of 4 pieces in 2 waves (240 pieces built, added hidden and given their action chains), as a
// large blast breaking many blocks at once does. Target: under 0.3 ms.
// BM_BreakPiecesInFlightFrame: one iteration is one whole game frame on the board screen while
// 240 such pieces are in flight (shown, rising or falling, drifting, spinning and fading); the
// counter frame_without_pieces_us is the same frame with no piece, for comparison. Target: under
// 0.2 ms.
// Both boot the game and step into the first level (not timed); the pieces are cleared between
// iterations (not timed).
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"

#include <chrono>

#include "fx/FxManager.h"
#include "platform/log.h"

namespace {

constexpr int kThrows = 30;
constexpr int kPiecesPerWave = 4;
constexpr int kWaves = 2;
// A piece goes 0.55 s after it shows: this many frames clear every piece.
constexpr int kClearFrames = 40;
// Frames after the start before the pieces are measured, all of them in flight.
constexpr int kIntoFlightFrames = 3;
const char* const kFormat = "eff_special_pig_%02d.png";

void startThrows(FxManager& fx) {
    for (int i = 0; i < kThrows; ++i) {
        const platform::Vec2 at(300.f + 30.f * float(i % 10), 200.f + 60.f * float(i / 10));
        fx.MakeBreakEffect(at, kFormat, kPiecesPerWave, kWaves, 0.f, 0.5f, nullptr, 1.f);
    }
}

int piecesOn(const FxManager& fx) {
    int n = 0;
    for (const platform::Node* child : fx.children()) n += child->localZOrder() == FxManager::kBreakPieceZ ? 1 : 0;
    return n;
}

void BM_BreakThrowsStart(benchmark::State& state) {
    PuzzlePlay* board = nullptr;
    auto harness = bench_board::bootToBoard(state, board);
    FxManager* fx = FxManager::PeekInstance();
    if (!harness || !fx) {
        if (harness) state.SkipWithError("no effect layer");
        return;
    }
    int pieces = 0;
    for (auto _ : state) {
        startThrows(*fx);
        state.PauseTiming();
        pieces = piecesOn(*fx);
        harness->step(kClearFrames);
        state.ResumeTiming();
    }
    state.counters["pieces"] = double(pieces);
    platform::logging::clearJournal();
    harness->teardown();
}
BENCHMARK(BM_BreakThrowsStart)->Unit(benchmark::kMillisecond);

void BM_BreakPiecesInFlightFrame(benchmark::State& state) {
    PuzzlePlay* board = nullptr;
    auto harness = bench_board::bootToBoard(state, board);
    FxManager* fx = FxManager::PeekInstance();
    if (!harness || !fx) {
        if (harness) state.SkipWithError("no effect layer");
        return;
    }
    // The same frame with no piece, for comparison.
    harness->step(kClearFrames);
    constexpr int kBaseFrames = 200;
    const double baseUs = bench_board::meanFrameUs(*harness, kBaseFrames);

    int pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        startThrows(*fx);
        harness->step(kIntoFlightFrames);
        pieces = piecesOn(*fx);
        state.ResumeTiming();
        harness->step(1);
        state.PauseTiming();
        harness->step(kClearFrames);
        state.ResumeTiming();
    }
    state.counters["pieces"] = double(pieces);
    state.counters["frame_without_pieces_us"] = baseUs;
    platform::logging::clearJournal();
    harness->teardown();
}
BENCHMARK(BM_BreakPiecesInFlightFrame)->Unit(benchmark::kMillisecond);

}  // namespace
