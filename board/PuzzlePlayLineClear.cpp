// Row and column clearers: the sweeps of a row or a column, one cell per step.
#include "board/PuzzlePlay.h"

// ---- to be built ----

void PuzzlePlay::Width_Crash_OneLine(int, int, float) {
}

void PuzzlePlay::Height_Crash_OneLine(int, int, float) {
}

float PuzzlePlay::Width_Crash(int, int, float) {
    return 0.f;
}

float PuzzlePlay::Height_Crash(int, int, float, int) {
    return 0.f;
}

void PuzzlePlay::Left_Crash_Action(int, int) {
}

void PuzzlePlay::Right_Crash_Action(int, int) {
}

void PuzzlePlay::Up_Crash_Action(int, int) {
}

void PuzzlePlay::Down_Crash_Action(int, int) {
}

float PuzzlePlay::Width_Crash_for_Fish(int, int, float) {
    return 0.f;
}

float PuzzlePlay::Height_Crash_for_Fish(int, int, float, int) {
    return 0.f;
}

float PuzzlePlay::Width_Crash_ThreeLine(int, int, float) {
    return 0.f;
}

float PuzzlePlay::Height_Crash_ThreeLine(int, int, float) {
    return 0.f;
}

void PuzzlePlay::Create_Eff_Stripe(int, int, int, float, bool) {
}

void PuzzlePlay::Create_Eff_Stripe2(int, int, int, float) {
}

void PuzzlePlay::Create_Eff_Stripe_WB(int, int, int, float) {
}

void PuzzlePlay::Width_Crash_OneLine_EndingAction(int, int, float) {
}

void PuzzlePlay::Height_Crash_OneLine_EndingAction(int, int, float) {
}

float PuzzlePlay::Width_Crash_EndingAction(int, int, float) {
    return 0.f;
}

float PuzzlePlay::Height_Crash_EndingAction(int, int, float) {
    return 0.f;
}

void PuzzlePlay::Wave_Width(int, int) {
}

void PuzzlePlay::Wave_Height(int, int) {
}
