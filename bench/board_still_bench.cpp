// The work the movement tick adds each time the blocks come to rest: the turn's stone hits, the
// statue check and the stone look-up, on a full board of level 1 with four statues that stay
// covered (so every call walks every statue and cell, and none flies).
//
// BM_StillFrameStatues: boots the game on the shipped assets (a first launch, which starts level
// 1 when the title ends; not timed), fills the board, places the statues, then times one call of
// each of Crash_Stone_Play, Check_Statues_GetAble and ObjectCheck_Stone_1Type per iteration.
// The figure to read is the time per iteration (target: under 3 microseconds).
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"

#include <memory>

#include "app/AppDelegate.h"
#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "platform/boot.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/testing/harness.h"

namespace {

void placeStatue(PuzzlePlay& board, int kind, int width, int height, int col, int row, const char* frame) {
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame);
    if (!sprite) return;
    sprite->setAnchorPoint(platform::Vec2(0.f, 0.f));
    sprite->setPosition(board.BlockPos[row][col] - platform::Vec2(38.f, 38.f));
    board.getBatchNode()->addChild(sprite, 1);
    Object_Statue statue;
    statue.Sprite = sprite;
    statue.Kind = kind;
    statue.Width = width;
    statue.Height = height;
    statue.Col = col;
    statue.Row = row;
    board.Statues.push_back(statue);
    // A hidden tile on the last cell keeps it covered, so the whole rectangle is read each time.
    board.IceObjects[row + height - 1][col + width - 1].Kind = ICE_HIDDEN_TILE;
    board.IceObjects[row + height - 1][col + width - 1].Level = 2;
}

void BM_StillFrameStatues(benchmark::State& state) {
    PuzzlePlay* board = nullptr;
    auto harness = bench_board::bootToBoard(state, board);
    if (!harness) return;
    board->Statues.clear();
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            board->UseBlock[r][c] = true;
            board->Blocks[r][c].Type = ENUM_BLOCK_TYPE(1 + (c + 2 * r) % 3);
            board->Blocks[r][c].TopType = 0;
            board->IceObjects[r][c].Kind = ICE_NONE;
        }
    }
    placeStatue(*board, 2, 2, 3, 0, 0, "hidden_object_2x3.png");
    placeStatue(*board, 1, 2, 2, 6, 0, "hidden_object_2x2.png");
    placeStatue(*board, 0, 1, 2, 0, 6, "hidden_object_1x2.png");
    placeStatue(*board, 2, 2, 3, 6, 5, "hidden_object_2x3.png");

    for (auto _ : state) {
        benchmark::DoNotOptimize(board->Crash_Stone_Play());
        benchmark::DoNotOptimize(board->Check_Statues_GetAble());
        board->ObjectCheck_Stone_1Type();
    }
    board->Statues.clear();
}
BENCHMARK(BM_StillFrameStatues);

}  // namespace
