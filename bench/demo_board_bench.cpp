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
//
// BM_DemoFallFrameAllColumns: one tick_for_moving frame (1/60 s) while every column falls: the
// first area opened to all 81 cells and built, its pop-in run out, then the bottom row emptied
// (sprites gone, records cleared) with Moving set and every fall record idle, so each block above
// the hole starts or continues its fall. Between iterations (not timed) the records, the sprites'
// places and scales are put back, sprites the frame made leave and the frame's actions stop, so
// every iteration is that same first frame. Figures: the time per iteration (target: under 20
// microseconds) and falling_columns, the columns that frame sets falling (9).
//
// BM_DemoMatchCheckFullBoard: one MatchCheck_Normal of a full board of three colours in diagonal
// stripes (no line, no square, no special), so every cell runs the line and the square detection,
// with no swap pair noted: the check ends by scheduling the fall, which replaces the pending one
// and never comes due (no frame runs but one per thousand checks, to let the stopped ones go).
// Figure: the time per iteration (target: under 20 microseconds).
//
// BM_DemoPopupLevel1Loop: popup 1, the tutorial popup, opened as the runner's --demo-popup 1 opens
// it (a later launch on a fresh save dir on disk, at home once the title has ended, the idle game
// board's level number set to 1), then 60 simulated seconds of its level-1 loop per iteration (the
// hand, the swap, the clear and the rebuild, every 5.5 s) with the whole game stepping headless.
// Figure: sim_seconds_per_wall_second, simulated seconds per wall second (target: at least
// 2,000).
#include <benchmark/benchmark.h>

// The counter that frame_alloc_bench.cpp's counting operator new bumps for the whole binary.
#include "tests/platform/counting_allocator_counter.h"
#include "bench/bench_board.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <unordered_set>
#include <vector>

#include <fstream>
#include <string>

#include "app/GameManager.h"
#include "app/runner/runner_demo_popup.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/boot.h"
#include "platform/log.h"
#include "platform/testing/harness.h"
#include "bench/demo_board_snapshot.h"
#include "tutorialboard/PuzzlePlaytuto.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

namespace {

// ClearMap's fade-outs end within 1.2 s.
constexpr int kClearFrames = 80;
using bench_board::kBuildFrames;
constexpr float kFrameTime = 1.f / 60.f;
// Match checks between two frames that let the stopped fall starts go.
constexpr int kChecksPerFrame = 1000;
// The popup loop: one iteration is this much game time, at 60 frames a second.
constexpr double kLoopSeconds = 60.0;
constexpr int kLoopFrames = 60 * 60;
// Frames from the boot to the runner's frame for --demo-popup (the title ends in frame 122).
constexpr int kFramesToPopup = bench_board::kRunnerLevelFrame - 1;

void BM_DemoMoveSearchNoMove(benchmark::State& state) {
    std::unique_ptr<platform::test::Harness> harness;
    PuzzlePlaytuto* board = bench_board::makeDemoBoard(state, harness);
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
    PuzzlePlaytuto* board = bench_board::makeDemoBoard(state, harness);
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

void BM_DemoFallFrameAllColumns(benchmark::State& state) {
    std::unique_ptr<platform::test::Harness> harness;
    PuzzlePlaytuto* board = bench_board::makeDemoBoard(state, harness);
    if (!board) return;
    MapData* area = board->currentArea();
    std::fill(std::begin(area->MaskLayer), std::end(area->MaskLayer), std::uint8_t(1));
    std::fill(std::begin(area->BlockLayer), std::end(area->BlockLayer), std::uint8_t(0));
    board->Remake_Game();
    harness->step(kBuildFrames);
    board->stopActions();
    for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) {
        BlockTypeTuto& bottom = board->m_Block[0][c];
        if (bottom.m_pSprite) bottom.m_pSprite->removeFromParent();
        bottom = BlockTypeTuto();
    }
    for (auto& row : board->m_MoveInfo) {
        for (MoveInfoTuto& move : row) move = MoveInfoTuto();
    }
    board->setMoving(true);
    auto snapshot = std::make_unique<bench_board::DemoBoardSnapshot>();
    snapshot->take(*board);
    // The columns whose blocks the measured frame sets falling (9 when every column falls).
    board->tick_for_moving(kFrameTime);
    int falling = 0;
    for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) {
        bool moving = false;
        for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) moving = moving || board->m_MoveInfo[r][c].m_bMoving;
        falling += moving ? 1 : 0;
    }
    state.counters["falling_columns"] = falling;
    snapshot->restore(*board);
    board->setMoving(true);
    for (auto _ : state) {
        board->tick_for_moving(kFrameTime);
        state.PauseTiming();
        snapshot->restore(*board);
        board->setMoving(true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DemoFallFrameAllColumns)->Unit(benchmark::kMicrosecond);

void BM_DemoMatchCheckFullBoard(benchmark::State& state) {
    std::unique_ptr<platform::test::Harness> harness;
    PuzzlePlaytuto* board = bench_board::makeDemoBoard(state, harness);
    if (!board) return;
    for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
        for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) {
            board->m_bUseBlock[r][c] = true;
            board->m_bMoveLock[r][c] = false;
            board->m_bMatchChecked[r][c] = false;
            board->m_TopObject[r][c] = TopObjectTuto();
            BlockTypeTuto& b = board->m_Block[r][c];
            b.m_eBlockType = 1 + (c + 2 * r) % 3;
            b.m_nTopType = 0;
            b.m_eSpecialType = 0;
        }
    }
    std::fill(std::begin(board->m_ChangePos), std::end(board->m_ChangePos), 0);
    std::fill(std::begin(board->m_MovePos), std::end(board->m_MovePos), 0);
    int checks = 0;
    for (auto _ : state) {
        board->MatchCheck_Normal();
        if (++checks % kChecksPerFrame == 0) {
            state.PauseTiming();
            harness->step(1);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_DemoMatchCheckFullBoard)->Unit(benchmark::kMicrosecond);

// The first node of type T under `node` (itself included), or null.
template <class T>
T* findUnder(platform::Node* node) {
    if (!node) return nullptr;
    if (auto* found = dynamic_cast<T*>(node)) return found;
    for (platform::Node* child : node->children()) {
        if (T* found = findUnder<T>(child)) return found;
    }
    return nullptr;
}

void BM_DemoPopupLevel1Loop(benchmark::State& state) {
    bench_board::DiskSaveDir saveDir;
    if (saveDir.path().empty()) {
        state.SkipWithError("no save dir could be made on disk");
        return;
    }
    // A save that has launched before: the title ends at home.
    platform::BootOptions where;
    where.writableDir = saveDir.path();
    {
        std::ofstream store(platform::storeFilePath(where), std::ios::binary | std::ios::trunc);
        store << "bool\t" << GameManager::kKeyFirstOpened << "\ttrue\n";
        if (!store) {
            state.SkipWithError("the save could not be written");
            return;
        }
    }
    std::unique_ptr<platform::test::Harness> harness = bench_board::bootGame(1, saveDir.path());
    if (!harness) {
        state.SkipWithError("the game did not boot");
        return;
    }
    harness->step(kFramesToPopup);
    velmora::runner::DemoPopupCall call(1);
    const std::string line = call.open(platform::Runtime::instance().frameIndex());
    if (!call.opened() || call.closed()) {
        state.SkipWithError(line.c_str());
        return;
    }
    if (!findUnder<PuzzlePlaytuto>(call.popup())) {
        state.SkipWithError("popup 1 hosts no demo board");
        return;
    }
    for (auto _ : state) {
        harness->step(kLoopFrames);
        state.PauseTiming();
        platform::logging::clearJournal();
        state.ResumeTiming();
    }
    if (!UIManager::GetInstance()->IsOpenPopup(POPUP_TUTORIAL)) {
        state.SkipWithError("popup 1 closed during the loop");
        return;
    }
    state.counters["sim_seconds_per_wall_second"] =
        benchmark::Counter(kLoopSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DemoPopupLevel1Loop)->UseRealTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
