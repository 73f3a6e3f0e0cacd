#pragma once
// The common start of the board benchmarks: the game booted headless on the sample assets and
// the first level in play, its board still.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/AppDelegate.h"
#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "platform/boot.h"
#include "platform/log.h"
#include "platform/testing/harness.h"

#ifndef VELMORA_ASSETS_DIR
#error "the board benchmarks need VELMORA_ASSETS_DIR"
#endif

namespace bench_board {

// Frames from the boot to the title's end, and two more for the first level's start.
constexpr int kFramesToLevelStart = 121 + 2;

// The game booted headless on the sample assets (seeds 1, log quiet), or null when it did not boot.
inline std::unique_ptr<platform::test::Harness> bootGame() {
    platform::logging::setQuiet(true);
    platform::BootOptions boot;
    boot.assetRoot = VELMORA_ASSETS_DIR;
    boot.randomSeed = 1;
    boot.shuffleSeed = 1;
    auto harness = std::make_unique<platform::test::Harness>(boot);
    if (!harness->boot([] { return std::make_unique<AppDelegate>(); })) return nullptr;
    return harness;
}

// The board of the booted game, or null.
inline PuzzlePlay* currentBoard() {
    GameManager* game = GameManager::PeekInstance();
    return game ? game->getPuzzlePlay() : nullptr;
}

// Boots the game and steps into the first level; `board` is its board with every action
// stopped. Null (the benchmark marked skipped) when the game did not boot or has no board.
inline std::unique_ptr<platform::test::Harness> bootToBoard(benchmark::State& state, PuzzlePlay*& board) {
    board = nullptr;
    auto harness = bootGame();
    if (!harness) {
        state.SkipWithError("the game did not boot");
        return nullptr;
    }
    harness->step(kFramesToLevelStart + 120);
    board = currentBoard();
    if (!board || !board->getBatchNode()) {
        state.SkipWithError("no board");
        board = nullptr;
        return nullptr;
    }
    board->stopActions();
    return harness;
}

// Every cell on the board and empty: sprites released, block, bottom layer, locks, matched and
// missile flags and fall records cleared.
inline void emptyFullBoard(PuzzlePlay* b) {
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            b->releaseCellSpriteFor(c, r);
            b->Blocks[r][c] = BlockType();
            b->IceObjects[r][c] = Object_Ice_Type();
            b->BlockMoveLock[r][c] = b->MatchChecked[r][c] = b->CellFlagA[r][c] = false;
            b->FallingBlocks[r][c] = FallingBlock();
            b->UseBlock[r][c] = true;
        }
    }
}

}  // namespace bench_board
