#pragma once
// A demo board put back as it was between the timed frames of the demo board benchmarks: its cell
// records, fall records and cell flags, and its pieces' places, scales, opacities and visibility.
// Restoring removes every node the frame added to the board and stops every action it started on
// the board and its pieces; the caller sets the board's Moving flag it wants next.
#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/node.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace bench_board {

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
