// The tutorial demo board's big-block hit figure.
//
// BM_DemoBigBlockHit: one hit on a fresh strong box of the demo board, with its stage picture, its
// shake and its two fragment waves, and the frame that gives their actions their first step. The
// game boots on the shipped assets (not timed); a bare demo board is made as the tutorial popup
// makes it (a plain allocation, initPuzzle, scale 0.9, a child of the root game layer) with every
// cell on the board. Between iterations (not timed) the box leaves without its shrink, the pieces
// the hit threw leave the effect layer, and a new box is made on the same cells, so each iteration
// is that same first hit. Figure: the time per iteration (target: under 0.1 milliseconds). Also,
// from one untimed run before the timed ones: pieces, the fragment pieces the hit threw (8).
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <unordered_set>
#include <vector>

#include "app/GameManager.h"
#include "fx/FxManager.h"
#include "platform/testing/harness.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

constexpr float kPopupScale = 0.9f;
constexpr int kBoxCol = 3, kBoxRow = 3;

using Clock = std::chrono::steady_clock;

// Takes the board's big blocks away at once (no shrink) and frees their cells.
void removeBigBlocks(PuzzlePlaytuto& board) {
    for (BigBlockInfoTuto* record : board.m_vecBigBlock) {
        board.freeBigBlockCells(*record);
        if (record->m_pSprite) record->m_pSprite->removeFromParent();
        record->m_pSprite = nullptr;
        delete record;
    }
    board.m_vecBigBlock.clear();
}

// Removes every child of `layer` that is not in `kept`; returns how many left.
int removeAddedChildren(platform::Node& layer, const std::unordered_set<platform::Node*>& kept) {
    std::vector<platform::Node*> extra;
    for (platform::Node* child : layer.children()) {
        if (!kept.count(child)) extra.push_back(child);
    }
    for (platform::Node* child : extra) child->removeFromParent();
    return int(extra.size());
}

void BM_DemoBigBlockHit(benchmark::State& state) {
    std::unique_ptr<platform::test::Harness> harness = bench_board::bootGame();
    if (!harness) {
        state.SkipWithError("the game did not boot");
        return;
    }
    harness->step(bench_board::kFramesToLevelStart);
    GameManager* game = GameManager::PeekInstance();
    FxManager* fx = FxManager::GetInstance();
    if (!game || !fx) {
        state.SkipWithError("no root game layer or no effect layer");
        return;
    }
    auto* board = new PuzzlePlaytuto();
    game->addChild(board);
    board->release();  // the root layer holds it
    board->initPuzzle();
    board->setScale(kPopupScale);
    for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
        for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) board->m_bUseBlock[r][c] = true;
    }
    harness->step(1);
    const std::unordered_set<platform::Node*> fxChildren(fx->children().begin(), fx->children().end());
    const std::unordered_set<platform::Node*> boardChildren(board->children().begin(), board->children().end());
    auto fresh = [&] {
        removeBigBlocks(*board);
        removeAddedChildren(*fx, fxChildren);
        removeAddedChildren(*board, boardChildren);
        return board->Make_Big_Block(BLOCK_STRONG_BOX, kBoxCol, kBoxRow, board);
    };
    if (!fresh()) {
        state.SkipWithError("no strong box");
        return;
    }

    // One untimed run first for the figure that shows what the hit does.
    board->CrashBigBox_at_Point(BLOCK_STRONG_BOX, kBoxCol, kBoxRow, BLOCK_EMPTY);
    harness->step(1);
    if (board->m_vecBigBlock.empty() || board->m_vecBigBlock.front()->m_nHp != 4) {
        state.SkipWithError("the hit did not count");
        return;
    }
    state.counters["pieces"] = removeAddedChildren(*fx, fxChildren);
    fresh();

    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        board->CrashBigBox_at_Point(BLOCK_STRONG_BOX, kBoxCol, kBoxRow, BLOCK_EMPTY);
        harness->step(1);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        fresh();
    }
    removeBigBlocks(*board);
}
BENCHMARK(BM_DemoBigBlockHit)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
