// The skip of the end bonus on the heaviest board it can meet: every cell a special.
//
// BM_SkipFullBoardOfSpecials: boots the game (not timed), holds the first level still, then each
// iteration fills all 81 cells with block sprites carrying specials (row and column clearers,
// bombs, five-matches and fish in turn, colours 1 to 4), puts the level in its skippable ending
// with 10 moves left, and times a tap through the real touch input together with the frame after
// it. The tap skips: the sprites go, the moves become clearers, the whole cascade resolves on the
// records and the result is handed over. Setting up the board is not timed (manual timing, wall
// clock).
//
// The figure to read: median_tap_frame_us, the median over the iterations of tap and frame in
// microseconds of wall-clock time (target: under 5000). Also median_tap_frame_cpu_us, the same
// in this thread's CPU time, and max_tap_frame_us, the heaviest.
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "board/PuzzlePlay.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/testing/harness.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr ENUM_SPECIAL_BLOCK_TYPE kSpecials[] = {SPECIAL_ROW, SPECIAL_COLUMN, SPECIAL_BOMB, SPECIAL_FIVE_MATCH,
                                                 SPECIAL_FISH};
constexpr int kSpecialKinds = static_cast<int>(sizeof kSpecials / sizeof kSpecials[0]);
constexpr int kMovesLeft = 10;
constexpr int kColours = 4;

void fillWithSpecials(PuzzlePlay* b) {
    bench_board::emptyFullBoard(b);
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            BlockType& cell = b->MakeBlockSprite(c, r, 1 + (c + 2 * r) % kColours, b->getBatchNode(), false);
            cell.Special = kSpecials[(c + r * PuzzlePlay::kCols) % kSpecialKinds];
        }
    }
}

void skippableEnding(PuzzlePlay* b, MapDataLight* head) {
    b->stopActions();
    b->setIsPlayGame(false);
    b->setIsMakeEnding(true);
    b->setIsEnddingAction(true);
    b->setIsEnddingCrash(true);
    b->setIsEnddingAquaSplash(true);
    b->setUserMoveCount(head->Move_Count - kMovesLeft);
    b->setBreakCoinCount(0);
}

void BM_SkipFullBoardOfSpecials(benchmark::State& state) {
    std::unique_ptr<platform::test::Harness> h = bench_board::bootGame();
    if (!h) {
        state.SkipWithError("the game did not boot");
        return;
    }
    h->step(bench_board::kFramesToLevelStart + 60 * 8);
    PuzzlePlay* b = bench_board::currentBoard();
    if (!b || !bench_board::holdStillInPlay(*h, b)) {
        state.SkipWithError("no still board in play");
        return;
    }
    MapDataLight* head = CMapParser::_sm_SharedMapParser->getMapDataLight();
    std::vector<double> wall;
    std::vector<double> cpu;
    for (auto _ : state) {
        fillWithSpecials(b);
        skippableEnding(b, head);
        const auto w0 = Clock::now();
        const double c0 = bench_board::threadCpuSeconds();
        h->tap(20.f, 200.f);
        h->step(1);
        const double c1 = bench_board::threadCpuSeconds();
        const double w = std::chrono::duration<double>(Clock::now() - w0).count();
        if (b->getIsEnddingAquaSplash() || b->getBreakCoinCount() == 0) {
            state.SkipWithError("the tap did not skip the ending");
            break;
        }
        state.SetIterationTime(w);
        wall.push_back(w);
        cpu.push_back(c1 - c0);
    }
    if (wall.empty()) return;
    state.counters["median_tap_frame_us"] = bench_board::median(wall) * 1e6;
    state.counters["median_tap_frame_cpu_us"] = bench_board::median(cpu) * 1e6;
    state.counters["max_tap_frame_us"] = *std::max_element(wall.begin(), wall.end()) * 1e6;
}
BENCHMARK(BM_SkipFullBoardOfSpecials)->UseManualTime()->Iterations(200);

}  // namespace
