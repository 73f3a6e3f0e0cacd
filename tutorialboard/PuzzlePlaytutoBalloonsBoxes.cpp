// The demo board's balloons, boxes and web locks.
//
// They come with their demonstrations; until then a balloon's burst only frees its cell (so that
// the board never waits on it), a box keeps its layers and a web lock stays.
#include "tutorialboard/PuzzlePlaytuto.h"

#include "board/BoardGeometry.h"

void PuzzlePlaytuto::CrashAction_Balloon(int col, int row) {
    if (board_geometry::inGrid(col, row)) m_bMoveLock[row][col] = false;
}
void PuzzlePlaytuto::CrashObject_Box(int, int) {}
void PuzzlePlaytuto::removeWebLock(int, int, bool) {}
