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

// Frames from the boot to the first level's start.
constexpr int kFramesToLevelStart = 121 + 2;

// Boots the game (seeds 1) and steps into the first level; `board` is its board with every action
// stopped. Null (the benchmark marked skipped) when the game did not boot or has no board.
inline std::unique_ptr<platform::test::Harness> bootToBoard(benchmark::State& state, PuzzlePlay*& board) {
    board = nullptr;
    platform::logging::setQuiet(true);
    platform::BootOptions boot;
    boot.assetRoot = VELMORA_ASSETS_DIR;
    boot.randomSeed = 1;
    boot.shuffleSeed = 1;
    auto harness = std::make_unique<platform::test::Harness>(boot);
    if (!harness->boot([] { return std::make_unique<AppDelegate>(); })) {
        state.SkipWithError("the game did not boot");
        return nullptr;
    }
    harness->step(kFramesToLevelStart + 120);
    GameManager* game = GameManager::PeekInstance();
    board = game ? game->getPuzzlePlay() : nullptr;
    if (!board || !board->getBatchNode()) {
        state.SkipWithError("no board");
        board = nullptr;
        return nullptr;
    }
    board->stopActions();
    return harness;
}

}  // namespace bench_board
