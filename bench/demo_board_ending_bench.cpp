// The tutorial demo board's celebration figure.
//
// BM_DemoEndingFrame: the first frame of a demonstration's ending on a full board. The game boots
// on the shipped assets (not timed); a bare demo board is made as the tutorial popup makes it (a
// plain allocation, initPuzzle, scale 0.9, a child of the root game layer, demo level 1 read), its
// first area opened to all 81 cells and built and its pop-in run out. One untimed ending first
// makes the dimmer and the 24 logo pieces, which every later ending reuses. Each iteration times
// the settled turn's ending step on the last area (the bubbles, the dimmer's fade, the timers) and
// the frame that runs the celebration: every block's hop and the flight of the 24 logo pieces.
// Between iterations (not timed) the cell records and the pieces' places, scales, opacities and
// visibility are put back, the bubbles leave the board, every action stops and the ending's flags
// are reset, so each iteration is that same frame.
// Figure: the time per iteration (target: under 0.3 milliseconds). Also, from the untimed run:
// logo_pieces (24) and hopping_blocks (81), the block sprites that run an action.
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

constexpr int kLogoPieces = 24;

using Clock = std::chrono::steady_clock;

// The board as a settled last area leaves it before its ending.
void readyForEnding(PuzzlePlaytuto& board) {
    board.setIsMakeEnding(false);
    board.setIsEnddingAction(false);
    board.m_bStartActionDone = true;
}

void BM_DemoEndingFrame(benchmark::State& state) {
    std::unique_ptr<platform::test::Harness> harness;
    PuzzlePlaytuto* board = bench_board::makeFullDemoBoard(state, harness);
    if (!board) return;

    // The untimed first ending makes the dimmer and the logo pieces; the blocks go back to their
    // cells before the snapshot.
    auto snapshot = std::make_unique<bench_board::DemoBoardSnapshot>();
    snapshot->take(*board);
    readyForEnding(*board);
    board->runLastAreaEnding();
    harness->step(1);
    int pieces = 0;
    for (platform::SpriteNode* piece : board->m_pLogoSprite) pieces += piece ? 1 : 0;
    int hopping = 0;
    for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
        for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) {
            platform::SpriteNode* sprite = board->m_Block[r][c].m_pSprite;
            hopping += sprite && sprite->runningActionCount() > 0 ? 1 : 0;
        }
    }
    state.counters["logo_pieces"] = pieces;
    state.counters["hopping_blocks"] = hopping;
    // Keep the pieces and the dimmer alive while the restore takes them off the board: the later
    // endings reuse them.
    std::vector<platform::Ref<platform::Node>> kept;
    for (platform::SpriteNode* piece : board->m_pLogoSprite) {
        if (piece) kept.emplace_back(piece);
    }
    if (board->m_pEndingNode) kept.emplace_back(board->m_pEndingNode);
    snapshot->restore(*board);
    for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
        for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) {
            if (platform::SpriteNode* sprite = board->m_Block[r][c].m_pSprite) sprite->setPosition(board->m_posCell[r][c]);
        }
    }
    for (int i = 0; i < kLogoPieces; ++i) {
        if (platform::SpriteNode* piece = board->m_pLogoSprite[i]) board->addChild(piece, i % 2);
    }
    if (board->m_pEndingNode) board->addChild(board->m_pEndingNode, 0);
    kept.clear();
    snapshot->take(*board);

    for (auto _ : state) {
        readyForEnding(*board);
        const Clock::time_point start = Clock::now();
        board->runLastAreaEnding();
        harness->step(1);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        snapshot->restore(*board);
    }
}
BENCHMARK(BM_DemoEndingFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
