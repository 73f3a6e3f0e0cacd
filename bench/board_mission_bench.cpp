// The mission queries of the turn end on the real game: the end-of-game check and the target
// finder, each on a full board.
//
// Both benchmarks boot the game on the shipped assets (a first launch, which starts level 1 when
// the title ends; not timed) and fill every cell: colour blocks 1 to 4, a stone on every seventh
// cell, ice under every third and two strong boxes in the top rows.
//
// BM_EndGameCheckBoardCounted: three missions counted on the board (11 stones, 20 ice, 164 strong
// boxes), none met, so every slot walks the board; one call of is_EndGame_Check per iteration.
// BM_FindPlainBlockTargets: one call of FindBlockPos_at_MissionType(1000) per iteration into one
// reused list; the list's clear is inside the timed loop (a clear of trivially destructible
// points, which keeps the capacity). Target for both: under 2 microseconds per iteration.
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"

#include <memory>
#include <vector>

#include "app/AppDelegate.h"
#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/log.h"
#include "platform/testing/harness.h"
#include "ui/UIManager.h"

namespace {

// Frames from the boot to the title's end, a few seconds for the level's start, then rest.
constexpr int kFramesToStillBoard = 121 + 2 + 60 * 8;
constexpr int kCodeStone = 10;
constexpr int kCodeStrongBox = 164;

struct Booted {
    std::unique_ptr<platform::test::Harness> harness;
    PuzzlePlay* board = nullptr;
    MapDataLight* head = nullptr;
};

bool bootStillBoard(benchmark::State& state, Booted& out) {
    out.harness = bench_board::bootGame();
    if (!out.harness) {
        state.SkipWithError("the game did not boot");
        return false;
    }
    out.harness->step(kFramesToStillBoard);
    UIManager::GetInstance()->CloseAllPopup();
    out.board = bench_board::currentBoard();
    out.head = CMapParser::_sm_SharedMapParser ? CMapParser::_sm_SharedMapParser->getMapDataLight() : nullptr;
    if (!out.board || !out.head || !out.board->getBatchNode()) {
        state.SkipWithError("no board in play");
        return false;
    }
    out.board->stopActions();
    out.board->setIsPlayGame(true);
    out.board->setIsStatueAction(false);
    return true;
}

void fillFullBoard(PuzzlePlay* b) {
    for (BigBlockInfo* big : b->BigBlocks) delete big;
    b->BigBlocks.clear();
    bench_board::emptyFullBoard(b);
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            if (r >= 7 && (c <= 1 || c >= 7)) continue;  // the strong boxes' cells
            const int code = (r * 9 + c) % 7 == 3 ? kCodeStone : 1 + (c + 2 * r) % 4;
            b->MakeBlockSprite(c, r, code, b->getBatchNode(), false);
            if ((c + r) % 3 == 0) {
                b->IceObjects[r][c].Kind = ICE_ICE;
                b->IceObjects[r][c].Level = 1;
            }
        }
    }
    b->MakeBlockSprite(0, 7, kCodeStrongBox, b->getBatchNode(), false);
    b->MakeBlockSprite(7, 7, kCodeStrongBox, b->getBatchNode(), false);
}

void BM_EndGameCheckBoardCounted(benchmark::State& state) {
    Booted g;
    if (!bootStillBoard(state, g)) return;
    g.head->Target_Type = {11, 20, 164};
    g.head->Target_Count = {1, 1, 1};
    fillFullBoard(g.board);

    bool met = true;
    for (auto _ : state) {
        met = g.board->is_EndGame_Check();
        benchmark::DoNotOptimize(met);
    }
    state.counters["met"] = met ? 1.0 : 0.0;
    state.counters["bigBlocks"] = double(g.board->BigBlocks.size());
    platform::logging::clearJournal();
    g.harness->teardown();
}
BENCHMARK(BM_EndGameCheckBoardCounted)->Unit(benchmark::kMicrosecond);

void BM_FindPlainBlockTargets(benchmark::State& state) {
    Booted g;
    if (!bootStillBoard(state, g)) return;
    fillFullBoard(g.board);

    std::vector<platform::Vec2> cells;
    cells.reserve(PuzzlePlay::kRows * PuzzlePlay::kCols);
    for (auto _ : state) {
        cells.clear();
        g.board->FindBlockPos_at_MissionType(1000, cells);
        benchmark::DoNotOptimize(cells.data());
        benchmark::ClobberMemory();
    }
    state.counters["cells"] = double(cells.size());
    platform::logging::clearJournal();
    g.harness->teardown();
}
BENCHMARK(BM_FindPlainBlockTargets)->Unit(benchmark::kMicrosecond);

}  // namespace
