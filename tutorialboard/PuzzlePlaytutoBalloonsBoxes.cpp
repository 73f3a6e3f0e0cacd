// The demo board's balloons, boxes and web locks: the obstacles that are struck rather than matched.
//
// Balloon: a struck balloon turns busy (m_bMoveLock) and waits 0.8 s for its flight effect; the
// effect's call-back, CrashAction_Balloon, removes it and bursts it. A burst hits its own cell's
// bottom layer, the stones and infections around it, and strikes its eight neighbours: a web or a
// box there takes a hit, and then (unless the cell is empty, a drop object or busy) a special
// fires, a balloon turns busy in turn, any other block is removed and its box flag raised. Each
// burst raises the per-removal score by 5 and restarts the board's pending fall 0.5 s later.
//
// Box: up to four named layers on the block sprite (board/BoxLayers.h); one hit takes the
// outermost one off. The cell keeps top kind 2 until the hit that finds only the bottom layer (or
// none); that hit ends the box, and a box object under it is collected. Every hit on a cell with a
// sprite clears the cell's pending box flag.
//
// Web lock: the "Spider" child of a block sprite over a cell of top kind 1. One hit takes it off:
// its burst plays, the web fades out and leaves, the cell's top kind becomes 0 and the block
// stays. A cell whose sprite has no "Spider" child keeps its top kind: nothing is there to take.
//
// Timed call-backs carry their cell by value and keep the board alive while they wait.
#include "app/GameManager.h"
#include "board/BoardGeometry.h"
#include "board/BoxLayers.h"
#include "board/FragmentBursts.h"
#include "common/SoundManager.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace act = platform::act;

namespace {

constexpr int kTopNone = 0;
constexpr int kTopWeb = 1;
constexpr int kTopBox = 2;
constexpr const char* kWebChild = "Spider";
constexpr float kWebFadeTime = 0.1f;
constexpr const char* kWebSound = "EFF_map_bl_remove";

constexpr float kBalloonBoomSize = 1.0f;
constexpr int kBalloonScoreStep = 5;
constexpr float kFallAfterBurst = 0.5f;
constexpr const char* kBurstFallLog = "stopAllActions Point :: 8";

constexpr const char* kBoxObjectIcon = "icon_object_mission_b.png";
constexpr int kBoxObjectFlightMode = 10000;
constexpr const char* kBoxObjectSound = "EFF_spec_bl_get";

void playSound(const char* name) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->PlaySoundEffect(name, static_cast<long long>(PuzzlePlaytuto::kSoundInterval), false);
    }
}

// Empty or a drop object: a burst passes the block layer of such a cell.
bool burstPassesBlock(int type) {
    return type == BLOCK_EMPTY || type == BLOCK_DROP_OBJECT_1 || type == BLOCK_DROP_OBJECT_2 ||
           type == BLOCK_DROP_OBJECT_3;
}

}  // namespace

// ---- balloons -----------------------------------------------------------------------------------

void PuzzlePlaytuto::CrashAction_Balloon(int col, int row) {
    if (!board_geometry::inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] CrashAction_Balloon: no cell %d %d", col, row);
        return;
    }
    const BlockTypeTuto& cell = m_Block[row][col];
    if (cell.m_eBlockType == BLOCK_BALLOON && cell.m_eSpecialType == SPECIAL_NONE) {
        Delete_Block_Action(col, row, 0.f);
    } else {
        m_bMoveLock[row][col] = false;
    }
    Balloon_Crash(col, row, -1, 0.f);
}

void PuzzlePlaytuto::startBalloonFlight(int col, int row) {
    setting_MoveInfo_Speed_Init();
    m_bMoveLock[row][col] = true;
    FxManager* fx = FxManager::GetInstance();
    if (!fx) {
        // Without the effect layer the call-back would never come: the balloon bursts at once.
        platform::log("[PuzzlePlaytuto] no effect layer for the balloon at (%d, %d)", col, row);
        CrashAction_Balloon(col, row);
        return;
    }
    platform::Ref<PuzzlePlaytuto> self(this);
    fx->MakeEffectForBalloon({}, col, row, toWorld(m_posCell[row][col]), 0.f,
                             [self, col, row] { self->CrashAction_Balloon(col, row); }, FxManager::BalloonBoard::kDemo);
}

void PuzzlePlaytuto::strikeByBalloon(int col, int row, float delay) {
    BlockTypeTuto& cell = m_Block[row][col];
    if (cell.m_nTopType == kTopWeb) {
        removeWebLock(col, row, true);
    } else if (cell.m_nTopType == kTopBox) {
        CrashObject_Box(col, row);
    }
    if (burstPassesBlock(cell.m_eBlockType) || m_bMoveLock[row][col]) return;
    if (cell.m_eSpecialType != SPECIAL_NONE) {
        SpecialBlock_Crash(cell, col, row, 0.f);
        return;
    }
    if (cell.m_eBlockType == BLOCK_BALLOON) {
        startBalloonFlight(col, row);
    } else {
        Delete_Block_Action(col, row, delay);
    }
    m_bStoneHit2[row][col] = true;
}

void PuzzlePlaytuto::Balloon_Crash(int col, int row, int radius, float delay) {
    Create_Eff_Boom(col, row, kBalloonBoomSize);
    if (board_geometry::inGrid(col, row)) {
        if (radius >= 1 && m_Block[row][col].m_eBlockType != BLOCK_EMPTY) Delete_Block_Action(col, row, 0.f);
        if (radius < 0) radius = 1;
        // One hit on ice or a hidden tile, and a bad infection left there goes.
        Delay_RemoveBlock(nullptr, col, row);
        const int mode = radius + 1;
        Crash_Stone_Infection_Object(col, row, mode, 0.f);
        Crash_Stone_Object_Delay(col, row, mode, 0.f);
        Create_Fill_Infection_Object(col, row, mode);
        for (int c = col - radius; c <= col + radius; ++c) {
            for (int r = row - radius; r <= row + radius; ++r) {
                if ((c == col && r == row) || !board_geometry::inGrid(c, r)) continue;
                strikeByBalloon(c, r, delay);
            }
        }
    }
    m_nDeleteScore += kBalloonScoreStep;
    stopActionsByTag(kTagFallStart);
    platform::log("%s", kBurstFallLog);
    runTaggedFall(delay + kFallAfterBurst, false);
}

// ---- boxes --------------------------------------------------------------------------------------

void PuzzlePlaytuto::CrashObject_Box(int col, int row) {
    if (!board_geometry::inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] CrashObject_Box: no cell %d %d", col, row);
        return;
    }
    BlockTypeTuto& cell = m_Block[row][col];
    platform::SpriteNode* sprite = cell.m_pSprite;
    if (!sprite) return;
    const platform::Vec2 at = sprite->position();
    const box_layers::Taken taken = box_layers::takeOuter(sprite);
    if (taken.layer != box_layers::Layer::None && taken.layer != box_layers::Layer::Bottom) {
        platform::Node* part = taken.part;
        part->run(box_layers::leaveAction(taken, [this, part] { Remove_Delete_Effect(part); }));
        CreateEffect_BoxCrash(at, static_cast<int>(taken.layer));
        m_bStoneHit2[row][col] = false;
        return;
    }
    if (taken.layer == box_layers::Layer::Bottom) {
        Remove_Delete_Effect(taken.part);
        CreateEffect_BoxCrash(at, static_cast<int>(box_layers::Layer::Bottom));
        std::vector<platform::Frame*> frames;
        for (const auto& frame : m_vecLightCircleFrame) frames.push_back(frame.get());
        fragment_bursts::showLightCircle(sprite->parent(), at, frames,
                                         [this](platform::Node* n) { Remove_Delete_Effect(n); });
    }
    cell.m_nTopType = kTopNone;
    if (cell.m_eBlockType == BLOCK_BOX_OBJECT) {
        sprite->run(act::sequence({act::callWithNode([this](platform::Node* n) { Remove_Delete_Effect(n); })}));
        cell = BlockTypeTuto();
        const float flight = Make_GetAction(kBoxObjectIcon, toWorld(m_posCell[row][col]), kBoxObjectFlightMode, 1);
        platform::Ref<PuzzlePlaytuto> self(this);
        platform::Node* runner = GameManager::PeekInstance();
        if (!runner) runner = this;
        runner->run(act::sequence({act::wait(flight), act::call([self] { self->UpCount_BreakBoxKey(); })}));
        m_nBreakBoxObject_1After += 1;
        playSound(kBoxObjectSound);
    }
    m_bStoneHit2[row][col] = false;
}

// ---- webs ---------------------------------------------------------------------------------------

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
    web->run(act::sequence({act::fadeOut(kWebFadeTime),
                            act::callWithNode([this](platform::Node* n) { Remove_Delete_Effect(n); })}));
    cell.m_nTopType = kTopNone;
    if (withSound) playSound(kWebSound);
}
