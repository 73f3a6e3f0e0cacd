// The demo board's balloons, boxes and web locks.
//
// The balloons and boxes come with their demonstrations; until then a balloon's burst only frees
// its cell (so that the board never waits on it) and a box keeps its layers.
//
// A web lock is the "Spider" child of a block sprite over a cell of top kind 1. One hit takes it
// off: its burst plays, the web fades out and leaves, the cell's top kind becomes 0 and the block
// stays. A cell whose sprite has no "Spider" child keeps its top kind: nothing is there to take.
#include "tutorialboard/PuzzlePlaytuto.h"

#include "board/BoardGeometry.h"
#include "common/SoundManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"

namespace {

constexpr int kTopNone = 0;
constexpr int kTopWeb = 1;
constexpr const char* kWebChild = "Spider";
constexpr float kWebFadeTime = 0.1f;
constexpr const char* kWebSound = "EFF_map_bl_remove";

}  // namespace

void PuzzlePlaytuto::CrashAction_Balloon(int col, int row) {
    if (board_geometry::inGrid(col, row)) m_bMoveLock[row][col] = false;
}
void PuzzlePlaytuto::CrashObject_Box(int, int) {}

void PuzzlePlaytuto::removeWebLock(int col, int row, bool withSound) {
    if (!board_geometry::inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] removeWebLock: no cell %d %d", col, row);
        return;
    }
    BlockTypeTuto& cell = m_Block[row][col];
    if (cell.m_nTopType != kTopWeb || !cell.m_pSprite) return;
    platform::Node* web = cell.m_pSprite->childByName(kWebChild);
    if (!web) return;
    CreateEffect_LockCrash(cell.m_pSprite->position());
    web->run(platform::act::sequence({platform::act::fadeOut(kWebFadeTime),
                                      platform::act::callWithNode([this](platform::Node* n) { Remove_Delete_Effect(n); })}));
    cell.m_nTopType = kTopNone;
    if (withSound) {
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->PlaySoundEffect(kWebSound, static_cast<long long>(kSoundInterval), false);
        }
    }
}
