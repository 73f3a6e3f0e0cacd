// The worst case of the shuffle: a whole turn end's budget spent on a board where no arrangement
// of the plain blocks gives a move.
//
// BM_ShuffleBudgetSpent: boots the game on the shipped assets (a first launch, which starts level
// 1 when the title ends; not timed) and lays out plain blocks of three colours only on the cells
// whose row and column are both even, stones on every other cell. Each iteration sets the budget
// to 100, as the turn end does, and runs Suffle_Normal_Block: 101 cycles of 100 swaps, each swap
// followed by a full move search, with 100 re-colour cycles (their swaps include coins) between.
// The figure to read is the time per iteration (target: under 50 milliseconds).
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"

#include <memory>

#include "app/AppDelegate.h"
#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "platform/boot.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/testing/harness.h"

namespace {

void BM_ShuffleBudgetSpent(benchmark::State& state) {
    PuzzlePlay* board = nullptr;
    auto harness = bench_board::bootToBoard(state, board);
    if (!harness) return;
    board->BlockKindCount = 3;
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            board->releaseCellSpriteFor(c, r);
            board->Blocks[r][c] = BlockType();
            board->UseBlock[r][c] = true;
            board->BlockMoveLock[r][c] = false;
            board->CellFlagA[r][c] = false;
            const bool plain = r % 2 == 0 && c % 2 == 0;
            board->MakeBlockSprite(c, r, plain ? 1 + (c / 2 + r / 2) % 3 : 10, board->getBatchNode(), false);
        }
    }
    if (board->Find_Match_Possible_Block_forStart()) {
        state.SkipWithError("the board has a move");
        return;
    }

    for (auto _ : state) {
        board->ShuffleTryCount = 100;
        benchmark::DoNotOptimize(board->Suffle_Normal_Block());
    }
    board->stopActions();
}
BENCHMARK(BM_ShuffleBudgetSpent)->Unit(benchmark::kMillisecond);

}  // namespace
