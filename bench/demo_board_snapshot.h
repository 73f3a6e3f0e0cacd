#pragma once
// The demo board benchmarks' common ground: a booted game with a bare demo board on it (also one
// built full, every cell a plain block), and a snapshot that puts the board back as it was between
// the timed frames: its cell records, fall records and cell flags, and its pieces' places, scales,
// opacities and visibility. Restoring removes every node the frame added to the board and stops
// every action it started on the board and its pieces; the caller sets the board's Moving flag it
// wants next.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <unordered_set>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/GameManager.h"
#include "bench/bench_board.h"
#include "level/CMapParser.h"
#include "platform/node.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace bench_board {

// The demo level the boards are built from, the popup's scale and the frames a build's pop-in
// takes (it ends within 1.4 s).
constexpr int kDemoLevel = 1;
constexpr float kPopupScale = 0.9f;
constexpr int kBuildFrames = 90;

// The game booted, a bare demo board on it with the demo level read; null (the benchmark marked
// skipped) when the game did not boot or the level did not read.
inline PuzzlePlaytuto* makeDemoBoard(benchmark::State& state, std::unique_ptr<platform::test::Harness>& harness) {
    harness = bootGame();
    if (!harness) {
        state.SkipWithError("the game did not boot");
        return nullptr;
    }
    harness->step(kFramesToLevelStart);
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

// As makeDemoBoard, then the area rebuilt on all 81 cells with plain blocks, its pop-in over and
// every action stopped; null (skipped) when a cell stayed empty.
inline PuzzlePlaytuto* makeFullDemoBoard(benchmark::State& state, std::unique_ptr<platform::test::Harness>& harness) {
    PuzzlePlaytuto* board = makeDemoBoard(state, harness);
    if (!board) return nullptr;
    MapData* area = board->currentArea();
    std::fill(std::begin(area->MaskLayer), std::end(area->MaskLayer), std::uint8_t(1));
    std::fill(std::begin(area->BlockLayer), std::end(area->BlockLayer), std::uint8_t(0));
    board->Remake_Game();
    harness->step(kBuildFrames);
    board->stopActions();
    for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
        for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) {
            if (!board->m_Block[r][c].m_pSprite) {
                state.SkipWithError("the board is not full");
                return nullptr;
            }
        }
    }
    return board;
}

struct DemoBoardSnapshot {
    static constexpr int kCells = PuzzlePlaytuto::kRows * PuzzlePlaytuto::kCols;
    struct Piece {
        platform::Node* node;
        platform::Vec2 position;
        float scaleX, scaleY;
        std::uint8_t opacity;
        bool visible;
    };
    BlockTypeTuto blocks[PuzzlePlaytuto::kRows][PuzzlePlaytuto::kCols];
    MoveInfoTuto moves[PuzzlePlaytuto::kRows][PuzzlePlaytuto::kCols];
    bool locks[PuzzlePlaytuto::kRows][PuzzlePlaytuto::kCols];
    bool stoneHits[PuzzlePlaytuto::kRows][PuzzlePlaytuto::kCols];
    std::vector<Piece> pieces;
    std::unordered_set<platform::Node*> children;

    void take(PuzzlePlaytuto& board) {
        std::copy(&board.m_Block[0][0], &board.m_Block[0][0] + kCells, &blocks[0][0]);
        std::copy(&board.m_MoveInfo[0][0], &board.m_MoveInfo[0][0] + kCells, &moves[0][0]);
        std::copy(&board.m_bMoveLock[0][0], &board.m_bMoveLock[0][0] + kCells, &locks[0][0]);
        std::copy(&board.m_bStoneHit2[0][0], &board.m_bStoneHit2[0][0] + kCells, &stoneHits[0][0]);
        pieces.clear();
        children.clear();
        for (platform::Node* child : board.children()) {
            pieces.push_back({child, child->position(), child->scaleX(), child->scaleY(), child->opacity(),
                              child->isVisible()});
            children.insert(child);
        }
    }

    void restore(PuzzlePlaytuto& board) const {
        std::vector<platform::Node*> extra;
        for (platform::Node* child : board.children()) {
            if (!children.count(child)) extra.push_back(child);
        }
        for (platform::Node* child : extra) child->removeFromParent();
        for (const Piece& piece : pieces) {
            piece.node->stopActions();
            piece.node->setPosition(piece.position);
            piece.node->setScaleX(piece.scaleX);
            piece.node->setScaleY(piece.scaleY);
            piece.node->setOpacity(piece.opacity);
            piece.node->setVisible(piece.visible);
        }
        board.stopActions();
        std::copy(&blocks[0][0], &blocks[0][0] + kCells, &board.m_Block[0][0]);
        std::copy(&moves[0][0], &moves[0][0] + kCells, &board.m_MoveInfo[0][0]);
        std::copy(&locks[0][0], &locks[0][0] + kCells, &board.m_bMoveLock[0][0]);
        std::copy(&stoneHits[0][0], &stoneHits[0][0] + kCells, &board.m_bStoneHit2[0][0]);
    }
};

}  // namespace bench_board
