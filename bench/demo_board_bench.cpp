// The tutorial demo board's figures.
//
// Both benchmarks boot the game on the shipped assets (not timed) and make a bare demo board as the
// tutorial popup makes it: a plain allocation, initPuzzle, scale 0.9, a child of the root game
// layer, demo level 1 read into the level reader's demo set.
//
// BM_DemoMoveSearchNoMove: Find_Match_Possible_Block on a full board of three colours in diagonal
// stripes, where no swap makes a line and no special stands, so every cell tries its patterns.
// Figures: the time per iteration (target: under 5 microseconds) and allocs_per_search (target: 0).
//
// BM_DemoRemakeGame: one Remake_Game per iteration of the level's first area opened to all 81 cells
// with random colours (so the start check may shuffle); between iterations (not timed) ClearMap and
// the frames its fade-outs take, so every build starts from an empty board. Figure: the time per iteration (target: under 2 milliseconds).
#include <benchmark/benchmark.h>

// The counter that frame_alloc_bench.cpp's counting operator new bumps for the whole binary.
#include "tests/platform/counting_allocator_counter.h"
#include "bench/bench_board.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>

#include "app/GameManager.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/testing/harness.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

constexpr int kDemoLevel = 1;
constexpr float kPopupScale = 0.9f;
// ClearMap's fade-outs end within 1.2 s.
constexpr int kClearFrames = 80;

// The game booted, a bare demo board on it with the demo level read; null (the benchmark marked
// skipped) when the game did not boot or the level did not read.
PuzzlePlaytuto* makeDemoBoard(benchmark::State& state, std::unique_ptr<platform::test::Harness>& harness) {
    harness = bench_board::bootGame();
    if (!harness) {
        state.SkipWithError("the game did not boot");
        return nullptr;
    }
    harness->step(bench_board::kFramesToLevelStart);
    GameManager* game = GameManager::PeekInstance();
    if (!game) {
        state.SkipWithError("no root game layer");
        return nullptr;
    }
    auto* board = new PuzzlePlaytuto();
    game->addChild(board);
    board->release();  // the root layer holds it
    board->initPuzzle();
    board->setScale(kPopupScale);
    board->Start_SelectStage(kDemoLevel);
    if (!PuzzlePlaytuto::tutoHeader()) CMapParser::_sm_SharedMapParser->Parser_map_tuto(kDemoLevel);
    if (!PuzzlePlaytuto::tutoHeader() || !board->currentArea()) {
        state.SkipWithError("demo level 1 did not read");
        return nullptr;
    }
    return board;
}

void BM_DemoMoveSearchNoMove(benchmark::State& state) {
    std::unique_ptr<platform::test::Harness> harness;
    PuzzlePlaytuto* board = makeDemoBoard(state, harness);
    if (!board) return;
    for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
        for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) {
            board->m_bUseBlock[r][c] = true;
            board->m_TopObject[r][c] = TopObjectTuto();
            BlockTypeTuto& b = board->m_Block[r][c];
            b.m_eBlockType = 1 + (c + 2 * r) % 3;
            b.m_nTopType = 0;
            b.m_eSpecialType = 0;
        }
    }
    if (board->Find_Match_Possible_Block()) {
        state.SkipWithError("the board has a move");
        return;
    }
    std::uint64_t allocations = 0;
    std::uint64_t searches = 0;
    for (auto _ : state) {
        const std::uint64_t before = counting_allocator::allocations();
        benchmark::DoNotOptimize(board->Find_Match_Possible_Block());
        allocations += counting_allocator::allocations() - before;
        ++searches;
    }
    state.counters["allocs_per_search"] =
        searches ? static_cast<double>(allocations) / static_cast<double>(searches) : 0.0;
}
BENCHMARK(BM_DemoMoveSearchNoMove);

void BM_DemoRemakeGame(benchmark::State& state) {
    std::unique_ptr<platform::test::Harness> harness;
    PuzzlePlaytuto* board = makeDemoBoard(state, harness);
    if (!board) return;
    MapData* area = board->currentArea();
    std::fill(std::begin(area->MaskLayer), std::end(area->MaskLayer), std::uint8_t(1));
    std::fill(std::begin(area->BlockLayer), std::end(area->BlockLayer), std::uint8_t(0));
    for (auto _ : state) {
        board->Remake_Game();
        state.PauseTiming();
        board->stopActions();
        board->ClearMap();
        harness->step(kClearFrames);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DemoRemakeGame)->Iterations(50)->Unit(benchmark::kMicrosecond);

}  // namespace
