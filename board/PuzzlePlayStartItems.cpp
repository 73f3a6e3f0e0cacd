// The level's opening with start boosters: the choice of their cells, the show that turns those
// cells into specials, and the end of the opening.
//
// The opening picks one free plain cell per booster in use (the cells of mission kind 1000, mixed
// by random exchanges), queues the show as one home event and, in the same step, hands the level
// on: to the butler baskets when the basket stack is above 0, else to the start of play. The show
// therefore may run after the baskets have started or play has begun; it waits only for the home
// event queue. The show takes the column-sorted cells from the back, so the rockets land in the
// rightmost chosen columns, then the bombs, the five-match specials in the leftmost. When the show
// runs the in-use counts go to 0; with no free cell no show is queued and the counts stay.
// The show's event carries the board and its clear count, so a show that comes due after the board
// was cleared for another level does nothing.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "common/SoundManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"

namespace act = platform::act;

namespace {

// The free plain blocks of the mission target finder.
constexpr int kPlainCellKind = 1000;
// The candidates are put in random order by this many exchanges of two drawn positions.
constexpr int kMixExchanges = 100;
// The three start boosters: 0 rocket, 1 bomb, 2 five-match.
constexpr int kBoosterRocket = 0;
constexpr int kBoosterBomb = 1;
constexpr int kBoosterFiveMatch = 2;
constexpr int kBoosterKinds = 3;
// The maker kinds each booster turns its cell into.
constexpr int kMakeColumn = 1;
constexpr int kMakeRow = 2;
constexpr int kMakeBomb = 3;
constexpr int kMakeFiveMatch = 4;
// How long the show holds the home event queue, by the strongest booster in use.
constexpr float kHoldFiveMatch = 2.45f;
constexpr float kHoldBomb = 1.75f;
constexpr float kHoldRocket = 1.5f;
constexpr const char* kSetSound = "Booster_Set";
constexpr int kSetSoundIntervalMs = 150;
constexpr const char* kBurstFile = "Particles/Make_StartItem.plist";
constexpr int kBurstZ = 1000;

DataInfo* boosterTopic() {
    UserSaveData* save = UserSaveData::GetInstance();
    return save ? save->GetDataInfo(UserSaveData::BOOSTER_INFO) : nullptr;
}

// A booster's in-use count; a negative one counts as none.
int boosterUse(DataInfo* boosters, int kind) { return boosters ? std::max(0, boosters->GetBoosterUse(kind)) : 0; }


}  // namespace

// ---- shared with the older start-item code ----------------------------------------------------------

void PuzzlePlay::mixStartItemCells(std::vector<platform::Vec2>& cells) {
    // Every exchange draws even for a single cell, so the draws that follow do not depend on it.
    constexpr std::size_t kDrawFromOneCell = 1;
    board_cells::swapShuffle(
        cells, kMixExchanges, [](const platform::Vec2&, const platform::Vec2&) { return true; }, kDrawFromOneCell);
}

void PuzzlePlay::placeStartItem(int col, int row, int kind) {
    if (!board_cells::onBoard(col, row)) {
        platform::log("[PuzzlePlay] start items: no cell %d %d", col, row);
        return;
    }
    BlockType& block = Blocks[row][col];
    const platform::Vec2 at = block.Sprite ? block.Sprite->position() : getBlockPos(col, row);
    if (kind != 0) Make_SpecialBlockInfo(block, kind, col, row, 0, false, 0.f, false);
    platform::ParticleNode* burst = platform::ParticleNode::createFromFile(kBurstFile);
    if (!burst) {
        platform::log("[PuzzlePlay] start items: no particles %s", kBurstFile);
        return;
    }
    burst->setPosition(at);
    burst->setAutoRemoveOnFinish(true);
    addChild(burst, kBurstZ);
}

// ---- choosing the cells ---------------------------------------------------------------------------

void PuzzlePlay::setting_StartItem_Action() {
    StartItems.clear();
    std::vector<platform::Vec2> candidates;
    FindBlockPos_at_MissionType(kPlainCellKind, candidates);
    mixStartItemCells(candidates);
    DataInfo* boosters = boosterTopic();
    long long total = 0;
    for (int kind = 0; kind < kBoosterKinds; ++kind) total += boosterUse(boosters, kind);
    for (std::size_t i = 0; static_cast<long long>(i) < total && i < candidates.size(); ++i) {
        StartItems.push_back(candidates[i]);
    }
    platform::log("[PuzzlePlay] setting_StartItem_Action: %lld boosters, %d cells", total, int(StartItems.size()));
    if (!StartItems.empty()) Actor_For_StartItemUse(StartItems);
    // The hand-over does not wait for the show.
    if (board_cells::basketStack() != 0) {
        fnButlerApply();
    } else {
        PlayTutorial_at_MapIndex();
    }
}

// ---- queuing the show -----------------------------------------------------------------------------

void PuzzlePlay::Actor_For_StartItemUse(std::vector<platform::Vec2>& cells) {
    for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
        for (std::size_t j = i + 1; j < cells.size(); ++j) {
            if (cells[i].x > cells[j].x) std::swap(cells[i], cells[j]);
        }
    }
    DataInfo* boosters = boosterTopic();
    float hold = 0.f;
    if (boosterUse(boosters, kBoosterFiveMatch) > 0) {
        hold = kHoldFiveMatch;
    } else if (boosterUse(boosters, kBoosterBomb) > 0) {
        hold = kHoldBomb;
    } else if (boosterUse(boosters, kBoosterRocket) > 0) {
        hold = kHoldRocket;
    }
    EventManager* events = EventManager::GetInstance();
    if (!events) {
        platform::log("[PuzzlePlay] Actor_For_StartItemUse: no event queue; the boosters are not placed");
        return;
    }
    const int clearCount = getClearMapCount();
    EventManager::tEvent event;
    event.pCallbackAction = act::call([this, clearCount] {
        GameManager* game = GameManager::PeekInstance();
        if (!game || game->getPuzzlePlay() != this || getClearMapCount() != clearCount) {
            platform::log("[PuzzlePlay] StartItem_Action: the board changed; nothing placed");
            return;
        }
        StartItem_Action();
    });
    event.nPriority = 0;
    event.fDelayBefore = 0.f;
    event.fDelayAfter = hold;
    events->AddEvent(event);
}

// ---- the show -------------------------------------------------------------------------------------

void PuzzlePlay::StartItem_Action() {
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect(kSetSound, kSetSoundIntervalMs, false);
    DataInfo* boosters = boosterTopic();
    // Each booster's special on the last cell of the list; a booster with no cell left is dropped.
    auto place = [this](auto makeKind) {
        const platform::Vec2 cell = StartItems.back();
        StartItems.pop_back();
        const int kind = makeKind();
        placeStartItem(int(cell.x), int(cell.y), kind);
    };
    for (int n = boosterUse(boosters, kBoosterRocket); n > 0 && !StartItems.empty(); --n) {
        place([] { return platform::random::randInt(kMakeColumn, kMakeRow); });
    }
    for (int n = boosterUse(boosters, kBoosterBomb); n > 0 && !StartItems.empty(); --n) place([] { return kMakeBomb; });
    for (int n = boosterUse(boosters, kBoosterFiveMatch); n > 0 && !StartItems.empty(); --n) {
        place([] { return kMakeFiveMatch; });
    }
    if (boosters) {
        for (int kind = 0; kind < kBoosterKinds; ++kind) boosters->SetBossterUse(kind, 0);
    }
}

// ---- the end of the opening -----------------------------------------------------------------------

void PuzzlePlay::StartItem_Action_End() {
    platform::log("[PuzzlePlay] StartItem_Action_End");
    PlayTutorial_at_MapIndex();
}
