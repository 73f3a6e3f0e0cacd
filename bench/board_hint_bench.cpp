// The move search as the shuffle asks it: Find_Match_Possible_Block_For_Serch on a full board of
// level 1 where no swap makes a line and no special stands, so every cell tries all its patterns
// and the fallback walks the board once more.
//
// BM_MoveSearchNoMove: boots the game on the shipped assets (a first launch, which starts level 1
// when the title ends; not timed), fills every cell with colours 1 to 3 in diagonal stripes, then
// times one search per iteration. The figure to read is the time per iteration (target: under
// 2 microseconds).
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"

#include <memory>

#include "app/AppDelegate.h"
#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "platform/boot.h"
#include "platform/log.h"
#include "platform/testing/harness.h"

namespace {

void BM_MoveSearchNoMove(benchmark::State& state) {
    PuzzlePlay* board = nullptr;
    auto harness = bench_board::bootToBoard(state, board);
    if (!harness) return;
    board->MatchAble_Action_AllStop(false);
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            board->UseBlock[r][c] = true;
            BlockType& b = board->Blocks[r][c];
            b.Type = ENUM_BLOCK_TYPE(1 + (c + 2 * r) % 3);
            b.TopType = 0;
            b.Special = SPECIAL_NONE;
        }
    }
    if (board->Find_Match_Possible_Block_For_Serch()) {
        state.SkipWithError("the board has a move");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(board->Find_Match_Possible_Block_For_Serch());
}
BENCHMARK(BM_MoveSearchNoMove);

}  // namespace
