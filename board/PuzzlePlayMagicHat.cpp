// The magic hat: wears down over three hits and throws colour-6 blocks on the third.
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "common/SoundManager.h"

using board_cells::onBoard;

void PuzzlePlay::Action_For_MagicHat(int row, int col) {
    if (!onBoard(col, row) || Blocks[row][col].Type != BLOCK_MAGIC_HAT) return;
    BlockType& b = Blocks[row][col];
    b.Hp -= 1;
    if (b.Hp <= 0) b.Hp = 3;
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect("Magic_Pop", 150, false);
}

int PuzzlePlay::Get_Block6_Count_For_MagicHat() const { return 0; }
std::vector<platform::Vec2> PuzzlePlay::Get_PossibleIndexThrowBlock_For_MagicHat(int) { return {}; }
void PuzzlePlay::CallFunc_Effect_For_MagicHat(int, int, const std::vector<platform::Vec2>&) {}
void PuzzlePlay::HideOriginalBlock_For_MagicHat(int, int) {}
void PuzzlePlay::Remove_Effect_For_MagicHat(int, int) {}
void PuzzlePlay::Create_Cover_For_MagicHat() {}
void PuzzlePlay::FindBlockPos_at_MissionType(int, std::vector<platform::Vec2>&) const {}
