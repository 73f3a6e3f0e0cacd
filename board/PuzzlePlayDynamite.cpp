// The cake with dynamite: eight sticks that burn one by one, then the whole board is cleared.
#include "board/PuzzlePlay.h"

DynamiteBlock::~DynamiteBlock() = default;
void DynamiteBlock::Init(PuzzlePlay* board) { Board = board; }
bool DynamiteBlock::Crash(ENUM_BLOCK_TYPE) { return false; }
void DynamiteBlock::action(int) {}
void DynamiteBlock::set_State(int bit) { FuseState = static_cast<unsigned char>(FuseState & ~bit); }
void DynamiteBlock::set_ActionState(int bit) { FuseActionState = static_cast<unsigned char>(FuseActionState & ~bit); }
void DynamiteBlock::change_Texture(platform::SpriteNode*, int) {}
void DynamiteBlock::change_Spark() {}
void DynamiteBlock::delete_this() {}

void PuzzlePlay::IncreaseBreakDynamiteCount() { BreakDynamiteCount += 1; }
