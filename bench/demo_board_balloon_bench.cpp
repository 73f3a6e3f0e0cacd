// The tutorial demo board's balloon figure.
//
// BM_DemoBalloonChainFrame: the frame in which a chain of five balloons bursts on a full board. The
// game boots on the shipped assets (not timed); a bare demo board is made as the tutorial popup
// makes it (a plain allocation, initPuzzle, scale 0.9, a child of the root game layer, demo level 1
// read), its first area opened to all 81 cells and built and its pop-in run out. Five cells of row
// 4 (columns 2 to 6) become balloons, busy as a matched line of balloons is while its flights run,
// so the five call-backs land in one frame and their bursts pass each other over. Each iteration
// times the five call-backs (CrashAction_Balloon: the balloon's removal, the explosion, the bottom
// hits, the eight neighbours struck, the pending fall restarted) and the frame that gives all their
// actions their first step. Between iterations (not timed) the cell records, the sprites' places,
// scales, opacities and visibility and the per-removal score are put back, every node the
// iteration added leaves the board and every action it started stops, so each iteration is that
// same frame.
// Figure: the time per iteration (target: under 0.3 milliseconds). Also, from one untimed run
// before the timed ones: emptied_cells (the five balloons and the 16 cells around them) and
// added_nodes, the nodes the frame added to the board.
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "app/GameManager.h"
#include "bench/demo_board_snapshot.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/testing/harness.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

constexpr int kChainRow = 4;
constexpr int kChainFirstCol = 2;
constexpr int kChainLength = 5;

using Clock = std::chrono::steady_clock;

void burstChain(PuzzlePlaytuto& board) {
    for (int i = 0; i < kChainLength; ++i) board.CrashAction_Balloon(kChainFirstCol + i, kChainRow);
}

void BM_DemoBalloonChainFrame(benchmark::State& state) {
    std::unique_ptr<platform::test::Harness> harness;
    PuzzlePlaytuto* board = bench_board::makeFullDemoBoard(state, harness);
    if (!board) return;
    for (int i = 0; i < kChainLength; ++i) {
        const int col = kChainFirstCol + i;
        board->m_Block[kChainRow][col].m_eBlockType = BLOCK_BALLOON;
        board->m_Block[kChainRow][col].m_eSpecialType = SPECIAL_NONE;
        board->m_bMoveLock[kChainRow][col] = true;
    }
    const int deleteScore = board->m_nDeleteScore;
    auto snapshot = std::make_unique<bench_board::DemoBoardSnapshot>();
    snapshot->take(*board);

    const std::size_t before = board->children().size();
    burstChain(*board);
    harness->step(1);
    int emptied = 0;
    for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
        for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) emptied += board->m_Block[r][c].m_pSprite ? 0 : 1;
    }
    state.counters["emptied_cells"] = emptied;
    state.counters["added_nodes"] = static_cast<double>(board->children().size() - before);
    snapshot->restore(*board);
    board->m_nDeleteScore = deleteScore;
    board->setMoving(false);

    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        burstChain(*board);
        harness->step(1);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        snapshot->restore(*board);
        board->m_nDeleteScore = deleteScore;
        board->setMoving(false);
    }
}
BENCHMARK(BM_DemoBalloonChainFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
