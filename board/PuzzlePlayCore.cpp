// The board's core: construction, set-up, the level life cycle and the state the root game
// layer reads. Specials, obstacles and the hints, items and missions live in their own files.
#include "board/PuzzlePlay.h"

#include "platform/log.h"
#include "platform/sprite.h"

BigBlockInfo::~BigBlockInfo() {
    if (BigSprite && BigSprite->parent()) BigSprite->removeFromParentAndCleanup(true);
}

PuzzlePlay::PuzzlePlay() = default;

PuzzlePlay::~PuzzlePlay() { deleteBigBlocks(); }

bool PuzzlePlay::initPuzzle() {
    platform::log("[PuzzlePlay] initPuzzle");
    return true;
}

void PuzzlePlay::Start_SelectStage(int mapIndex) {
    platform::log("[PuzzlePlay] Start_SelectStage %d", mapIndex);
    ++m_nStartSelectStageCount;
    m_nMapIndex = mapIndex;
}

void PuzzlePlay::ClearMap() {
    platform::log("[PuzzlePlay] ClearMap");
    ++m_nClearMapCount;
    deleteBigBlocks();
    m_bIsPlayGame = false;
}

void PuzzlePlay::deleteBigBlocks() {
    for (BigBlockInfo* block : BigBlocks) delete block;
    BigBlocks.clear();
}

void PuzzlePlay::Skip_EndGame() { platform::log("[PuzzlePlay] Skip_EndGame"); }

bool PuzzlePlay::TouchBegin_CheckPuzzle(platform::Touch* touch) {
    if (!touch) {
        platform::log("[PuzzlePlay] TouchBegin_CheckPuzzle without a touch");
        return false;
    }
    platform::log("[PuzzlePlay] TouchBegin_CheckPuzzle %.1f %.1f", touch->location.x, touch->location.y);
    return false;
}

void PuzzlePlay::TouchMove_CheckPuzzle(platform::Touch* touch) {
    if (!touch) return;
    platform::log("[PuzzlePlay] TouchMove_CheckPuzzle %.1f %.1f", touch->location.x, touch->location.y);
}

void PuzzlePlay::TouchEnd_CheckPuzzle(platform::Touch* touch) {
    if (!touch) return;
    platform::log("[PuzzlePlay] TouchEnd_CheckPuzzle %.1f %.1f", touch->location.x, touch->location.y);
}

void PuzzlePlay::Tutorial_MoveBlock(int col1, int row1, int col2, int row2) {
    platform::log("[PuzzlePlay] Tutorial_MoveBlock %d %d %d %d", col1, row1, col2, row2);
}

void PuzzlePlay::fnTutorialDelay_SpecialCrash_for_UseItem(int col, int row) {
    platform::log("[PuzzlePlay] fnTutorialDelay_SpecialCrash_for_UseItem %d %d", col, row);
}

void PuzzlePlay::setting_StartItem_Action() { platform::log("[PuzzlePlay] setting_StartItem_Action"); }

void PuzzlePlay::fnButlerApply() { platform::log("[PuzzlePlay] fnButlerApply"); }

void PuzzlePlay::StartItem_Action_End() { platform::log("[PuzzlePlay] StartItem_Action_End"); }

void PuzzlePlay::fnSuffleInit() { platform::log("[PuzzlePlay] fnSuffleInit"); }

void PuzzlePlay::fnSuffleProduction() { platform::log("[PuzzlePlay] fnSuffleProduction"); }

void PuzzlePlay::fnSuffleFinish() { platform::log("[PuzzlePlay] fnSuffleFinish"); }

int PuzzlePlay::getBreakBlockCount(int blockType) const {
    if (blockType < 1 || blockType > kBreakBlockKinds) return 0;
    return BreakBlockCount[blockType - 1];
}

int PuzzlePlay::getBreakBlockCount_After(int blockType) const {
    if (blockType < 1 || blockType > kBreakBlockKinds) return 0;
    return BreakBlockCount_After[blockType - 1];
}

int PuzzlePlay::getBlockCount(ENUM_BLOCK_TYPE, ENUM_SPECIAL_BLOCK_TYPE) const { return 0; }

int PuzzlePlay::getIceBlockCount(ENUM_OBJECT_ICE) const { return 0; }

int PuzzlePlay::getStatueCount(int) const { return 0; }

int PuzzlePlay::getBigBoxCount_at_BoxType(ENUM_BLOCK_TYPE) const { return 0; }

int PuzzlePlay::fnGetAllBigBoxHPAddUpAtBoxType(ENUM_BLOCK_TYPE) const { return 0; }

platform::Vec2 PuzzlePlay::getBlockPos(int col, int row) const {
    if (col < 0 || col >= kBlockPosPerRow || row < 0 || row >= kRows) {
        platform::log("[PuzzlePlay] getBlockPos: no cell %d %d", col, row);
        return platform::Vec2();
    }
    return BlockPos[row][col];
}
