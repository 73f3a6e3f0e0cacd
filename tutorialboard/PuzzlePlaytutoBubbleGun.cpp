// The demo board's bubble gun: the shot, its landings and its end.
#include "tutorialboard/PuzzlePlaytuto.h"

void PuzzlePlaytuto::Shot_BubbleGun() {}
void PuzzlePlaytuto::Serch_CrashBlock_for_BubbleGun() {}
void PuzzlePlaytuto::Delay_Remove_Block_at_BubbleGun(int, int) {}
void PuzzlePlaytuto::Delay_Remove_Block_at_BubbleGun_Fish(int, int) {}
void PuzzlePlaytuto::Delay_Remove_Block_at_BubbleGun_Width(int, int) {}
void PuzzlePlaytuto::Delay_Remove_Block_at_BubbleGun_Height(int, int) {}
void PuzzlePlaytuto::Delay_Remove_Block_at_BubbleGun_Boom(int, int) {}
void PuzzlePlaytuto::Delay_Remove_Block_at_BubbleGun_Equal(int, int) {}
void PuzzlePlaytuto::End_Action_BubbleGun() {}
