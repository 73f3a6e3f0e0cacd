// The board's per-frame work at rest on a full board (no fall, no popup, idle timer running).
#include <benchmark/benchmark.h>

#include <new>

#include "bench/bench_board.h"
#include "board/PuzzlePlay.h"

static void BM_BoardFrameAtRest(benchmark::State& state) {
    // The board's frame asks the managers (tutorials, popups, productions): they need a booted game.
    std::unique_ptr<platform::test::Harness> harness = bench_board::bootGame();
    if (!harness) {
        state.SkipWithError("the game did not boot");
        return;
    }
    PuzzlePlay* board = new (std::nothrow) PuzzlePlay();
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            board->UseBlock[r][c] = true;
            board->Blocks[r][c].Type = ENUM_BLOCK_TYPE(1 + (r + c) % 5);
        }
    }
    board->setIsPlayGame(true);
    board->setBlockPDGuideLock(true);  // keeps the idle timer at 0: the hint never shows
    for (auto _ : state) {
        board->update(1.f / 60.f);
        benchmark::DoNotOptimize(board->IdleTime);
    }
    board->release();
}
BENCHMARK(BM_BoardFrameAtRest);
