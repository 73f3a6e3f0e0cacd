// The tutorial demo board's firing figure.
//
// BM_DemoFireFrame: the frame in which a bomb, its explosion layers and a row clear's rockets start
// on a full board. The game boots on the shipped assets (not timed); a bare demo board is made as
// the tutorial popup makes it (a plain allocation, initPuzzle, scale 0.9, a child of the root game
// layer, demo level 1 read), its first area opened to all 81 cells and built, its pop-in run out,
// and the two rocket particle maps given a small dictionary each (the shipped assets hold no such
// file), so every rocket carries its two emitters. Each iteration times Boom_Crash_Part1 of radius
// 2 at (4, 4) (its 24 removals, its shock wave on the ring around the square, its 15 layers and its
// fall), Create_Eff_Stripe of the row through (2, 7) (two rockets, four emitters) and the frame
// that gives all their actions their first step. Between iterations (not timed) the cell records,
// the sprites' places, scales, opacities and visibility are put back, every node the iteration
// added leaves the board and every action it started stops, so each iteration is that same frame.
// Figure: the time per iteration (target: under 0.2 milliseconds). Also, from one untimed run before
// the timed ones: emptied_cells (25) and added_nodes, the nodes the frame added to the board (the
// layers, the rockets, the removals' flashes).
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>
#include <unordered_set>
#include <vector>

#include "app/GameManager.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/testing/harness.h"
#include "bench/demo_board_snapshot.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

constexpr int kBombCol = 4, kBombRow = 4, kBombRadius = 2;
constexpr int kRocketCol = 2, kRocketRow = 7;

using Clock = std::chrono::steady_clock;

void BM_DemoFireFrame(benchmark::State& state) {
    std::unique_ptr<platform::test::Harness> harness;
    PuzzlePlaytuto* board = bench_board::makeFullDemoBoard(state, harness);
    if (!board) return;
    board->m_mapRocketParticle1 = {{"duration", platform::Value(-1.f)}, {"particleLifespan", platform::Value(0.5f)}};
    board->m_mapRocketParticle2 = {{"duration", platform::Value(-1.f)}, {"particleLifespan", platform::Value(0.3f)}};
    auto snapshot = std::make_unique<bench_board::DemoBoardSnapshot>();
    snapshot->take(*board);

    // One untimed run first for the figures that show what the frame does: the cells the blast
    // emptied (the centre and its 24 neighbours) and the nodes it added to the board.
    const std::size_t before = board->children().size();
    board->Boom_Crash_Part1(kBombCol, kBombRow, kBombRadius, 0.f);
    board->Create_Eff_Stripe(kRocketCol, kRocketRow, 0, 0.f);
    harness->step(1);
    int emptied = 0;
    for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
        for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) emptied += board->m_Block[r][c].m_pSprite ? 0 : 1;
    }
    state.counters["emptied_cells"] = emptied;
    state.counters["added_nodes"] = static_cast<double>(board->children().size() - before);
    snapshot->restore(*board);
    board->setMoving(false);

    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        board->Boom_Crash_Part1(kBombCol, kBombRow, kBombRadius, 0.f);
        board->Create_Eff_Stripe(kRocketCol, kRocketRow, 0, 0.f);
        harness->step(1);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        snapshot->restore(*board);
        board->setMoving(false);
    }
}
BENCHMARK(BM_DemoFireFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
