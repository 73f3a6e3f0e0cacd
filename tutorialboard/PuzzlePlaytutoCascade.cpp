// The demo board's cascade step: what the board does each time its motion has settled.
//
// In this order: new lines and squares are looked for and removed (every fourth removal of a pass
// raises the delete score by 5) and the board falls again 0.3 s later; else the bombs still waiting
// for their second blast go off; else the turn ends: the two spreads, the end check, and then the
// move search, the change to the next area (which rebuilds the level from its first area, the
// demo's own rule) or the last area's ending.
//
// Only one fall start is ever pending: it carries tag 1 on the board node, and the running one is
// stopped before a new one is scheduled. The change of area carries tag 777 and is stopped by the
// next cascade step. Both are sequences on the board node, so they outlive ClearMap: a fall that
// comes due over a rebuilt board runs on it and ends in a cascade step there.
#include "tutorialboard/PuzzlePlaytuto.h"

#include "common/SoundManager.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"

namespace act = platform::act;

namespace {

constexpr float kStoneHitWait = 0.2f;     // from the removals to the pending stone hits
constexpr float kFallWait = 0.3f;         // from the removals to the next fall
constexpr float kAreaChangeMargin = 0.1f; // after the area's vanish, before the rebuild
constexpr int kRemovalsPerRaise = 4;      // every fourth removal of a pass raises the score
constexpr int kRemovalRaise = 5;
constexpr int kWarnMovesLeft = 5;         // the warning plays with exactly this many moves left

constexpr int kSpecialSecondBlast = 6;    // a bomb waiting for its second blast
constexpr int kSpecialSecondBlastBig = 7; // the big bomb's

// The hint wiggle's resting scales: block pictures are drawn at twice the cell size.
constexpr float kWideContent = 100.f;
constexpr float kWideRestScale = 0.5f;
constexpr float kNarrowRestScale = 1.f;

constexpr const char* kSoundRemoved = "Confirm Bubbles";
constexpr const char* kSoundFewMoves = "EFF_not_enough_move";
constexpr long long kSoundIntervalMs = 150;

constexpr int kRows = PuzzlePlaytuto::kRows;
constexpr int kCols = PuzzlePlaytuto::kCols;

// A plain block the line and square passes look at: colours 1 to 7 without a special.
bool isPlainColour(const BlockTypeTuto& b) {
    return b.m_eBlockType >= BLOCK_COLOR_1 && b.m_eBlockType <= BLOCK_BALLOON && b.m_eSpecialType == SPECIAL_NONE;
}

void playSound(const char* name) {
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect(name, kSoundIntervalMs, false);
}

}  // namespace

void PuzzlePlaytuto::CreateBlock_EmptyPos() {
    platform::log("CreateBlock_EmptyPos() Call");
    if (actionByTag(kTagAreaChange)) stopActionsByTag(kTagAreaChange);

    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (!m_bMatchChecked[r][c] && m_bUseBlock[r][c] && isPlainColour(m_Block[r][c])) Check_Block(r, c);
        }
    }
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (m_bUseBlock[r][c] && isPlainColour(m_Block[r][c])) Check_Block_for_Square(r, c);
        }
    }
    platform::log("GameManager::onTouchBegan 11");

    int removed = 0;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            BlockTypeTuto& cell = m_Block[r][c];
            if (!m_bMatchChecked[r][c] || cell.m_eBlockType == BLOCK_EMPTY) continue;
            if (cell.m_eSpecialType != SPECIAL_NONE) {
                SpecialBlock_Crash(cell, c, r, 0.f);
            } else {
                Delete_Block_Action(c, r, 0.f);
            }
            if (++removed % kRemovalsPerRaise == 0) m_nDeleteScore += kRemovalRaise;
        }
    }

    if (removed > 0) {
        platform::log("GameManager::onTouchBegan 12");
        playSound(kSoundRemoved);
        stopActionsByTag(kTagFallStart);
        platform::log("stopAllActions Point :: 13");
        run(act::sequence({act::wait(kStoneHitWait), act::call([this] { Crash_Stone_Play(); })}));
        platform::Action* fall = act::sequence({act::wait(kFallWait), act::call([this] { BlockMove_EmptyPos(); })});
        fall->setTag(kTagFallStart);
        run(fall);
        return;
    }

    platform::log("GameManager::onTouchBegan 13");
    auto anySpecial = [this](int special) {
        for (const auto& row : m_Block) {
            for (const BlockTypeTuto& cell : row) {
                if (cell.m_eSpecialType == special) return true;
            }
        }
        return false;
    };
    if (anySpecial(kSpecialSecondBlast)) {
        platform::log("GameManager::onTouchBegan 14");
        run(act::sequence({act::wait(0.f), act::call([this] { Boom_Crash_Part2(); })}));
        return;
    }
    if (anySpecial(kSpecialSecondBlastBig)) {
        platform::log("GameManager::onTouchBegan 15");
        run(act::sequence({act::wait(0.f), act::call([this] { Boom_Crash_Part2_Big(); })}));
        return;
    }

    platform::log("GameManager::onTouchBegan 16");
    if (m_bStoneCrashed) {
        m_bStoneCrashed = false;
    } else {
        Create_Stone_Infection_Object();
    }
    if (m_bBadInfectionCleared) {
        m_bBadInfectionCleared = false;
    } else {
        Create_Ice_Infection_Object();
    }
    finishSettledTurn(is_EndGame_Check());
}

void PuzzlePlaytuto::finishSettledTurn(bool missionsMet) {
    const MapDataLight* header = tutoHeader();
    if (!missionsMet) {
        const bool movesLeft = header && m_UserMoveCount < header->Move_Count;
        if (!movesLeft && !m_IsStatueAction) return;
        // A board without a move waits: the demo board never shuffles at the end of a turn.
        if (!Find_Match_Possible_Block() || m_IsStatueAction) return;
        if (header && header->Move_Count - m_UserMoveCount == kWarnMovesLeft) playSound(kSoundFewMoves);
        m_nDeleteScore = kBaseDeleteScore;
        tick_for_moving(0.f);
        return;
    }

    if (header && m_MapSubIndex + 1 < header->Area_Total) {
        for (const platform::Ref<platform::SpriteNode>& hint : m_vecMatchAble) {
            platform::SpriteNode* sprite = hint.get();
            if (!sprite) continue;
            sprite->setScale(sprite->contentSize().width > kWideContent ? kWideRestScale : kNarrowRestScale);
            sprite->stopActions();
        }
        m_vecMatchAble.clear();
        // Remake_Game builds the level from its first area again: the demo's own rule.
        const float wait = SubMap_ChangeAction() + kAreaChangeMargin;
        platform::Action* change = act::sequence({act::wait(wait), act::call([this] { Remake_Game(); })});
        change->setTag(kTagAreaChange);
        run(change);
        return;
    }
    runLastAreaEnding();
}
