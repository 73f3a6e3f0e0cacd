// The demo board's travelling row and column clears.
#include "tutorialboard/PuzzlePlaytuto.h"

void PuzzlePlaytuto::Width_Crash_OneLine(int, int, float) {}
void PuzzlePlaytuto::Height_Crash_OneLine(int, int, float) {}
void PuzzlePlaytuto::Width_Crash_OneLine_EndingAction(int, int, float) {}
void PuzzlePlaytuto::Height_Crash_OneLine_EndingAction(int, int, float) {}
float PuzzlePlaytuto::Width_Crash(int, int, float delay) { return delay; }
float PuzzlePlaytuto::Height_Crash(int, int, float delay, int) { return delay; }
float PuzzlePlaytuto::Width_Crash_EndingAction(int, int, float delay) { return delay; }
float PuzzlePlaytuto::Height_Crash_EndingAction(int, int, float delay) { return delay; }
void PuzzlePlaytuto::Left_Crash_Action(int, int) {}
void PuzzlePlaytuto::Right_Crash_Action(int, int) {}
void PuzzlePlaytuto::Up_Crash_Action(int, int) {}
void PuzzlePlaytuto::Down_Crash_Action(int, int) {}
void PuzzlePlaytuto::Width_Crash_ThreeLine(int, int, float) {}
void PuzzlePlaytuto::Height_Crash_ThreeLine(int, int, float) {}
