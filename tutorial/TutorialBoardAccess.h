#pragma once
// What the lessons on the board reach of the root game layer: the board in play and the layer's
// two touch-disable flags, which a lesson raises while it holds and lowers at its end. Both are
// safe without a root layer (no board; the flags stay as they are).
class PuzzlePlay;

namespace tutorial_board {

// The root game layer's board, null without a root layer or board.
PuzzlePlay* board();
// Raises or lowers both touch-disable flags of the root game layer.
void setBothTouchDisable(bool on);

}  // namespace tutorial_board
