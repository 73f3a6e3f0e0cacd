// Mission counters and board counts that the panels, the end check and the target finder read.
#include "board/PuzzlePlay.h"

void PuzzlePlay::UpCount_BreakBlock1() {}
void PuzzlePlay::UpCount_BreakBlock2() {}
void PuzzlePlay::UpCount_BreakBlock3() {}
void PuzzlePlay::UpCount_BreakBlock4() {}
void PuzzlePlay::UpCount_BreakBlock5() {}
void PuzzlePlay::UpCount_BreakBlock6() {}
void PuzzlePlay::UpCount_BreakIceBlock() {}
void PuzzlePlay::UpCount_BreakIceBlock2() {}
void PuzzlePlay::setting_Mission_Info() {}
int PuzzlePlay::GetIceBlockCountType1() const { return 0; }
int PuzzlePlay::getUseBlockCount() const { return 0; }
int PuzzlePlay::getStatueCount_EndCheck() const { return 0; }
int PuzzlePlay::fnGetBigBoxHp(int, int) const { return 0; }
