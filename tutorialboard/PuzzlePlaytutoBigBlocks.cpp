// The demo board's big blocks and the cake with dynamite: the records and their making.
//
// A record owns its cell list; its sprite belongs to the node tree. Deleting a record shrinks a
// sprite it still holds away and takes it off the board.
#include "tutorialboard/PuzzlePlaytuto.h"

#include "platform/action.h"
#include "platform/log.h"

namespace act = platform::act;

namespace {
constexpr float kShrinkTime = 1.f;
constexpr float kShrinkScale = 0.2f;
}  // namespace

BigBlockInfoTuto::~BigBlockInfoTuto() {
    if (m_pSprite) {
        m_pSprite->run(act::sequence({act::ease(act::EaseKind::BackIn, act::scaleTo(kShrinkTime, kShrinkScale)), act::removeSelf()}));
        m_pSprite = nullptr;
    }
    m_vecCells.clear();
}

// Big blocks come with the demonstrations that show them; until then a code for one leaves its
// cells empty.
bool PuzzlePlaytuto::Make_Big_Block(ENUM_BLOCK_TYPE type, int col, int row, platform::Node*) {
    platform::log("[PuzzlePlaytuto] Make_Big_Block: type %d at (%d, %d) is not made on the demo board yet", int(type),
                  col, row);
    return false;
}

// Hits on big blocks come with the big blocks themselves.
void PuzzlePlaytuto::CrashBigBox_at_Point(ENUM_BLOCK_TYPE, int, int, ENUM_BLOCK_TYPE) {}
