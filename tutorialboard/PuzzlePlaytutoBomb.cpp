// The demo board's bomb: the blast, its shock wave, its layered explosion and the second blasts.
//
// A blast visits its square column by column from the left and, within a column, row by row from
// the bottom, only over cells on the board; a block it removes on the square's border pushes the
// block just outside (when that cell is on the board) out and back. The blast owns the board's
// pending fall (tag kTagFallStart): it replaces it by its own. The explosion layers and the
// shock wave's table are the game board's (board/BombLayers.h, board/BlastShockWave.h); the
// demo's underlay comes from its own picture file and scales, waits and fades one after another,
// so the explosion lasts about 1.6 s. The bomb does not shake the board.
//
// Every timed step is an action on the board or on a sprite of it, so it goes with the board;
// the balloon effect's call-back holds the board until it has run.
#include <algorithm>
#include <cstdint>

#include "board/BlastShockWave.h"
#include "board/BoardActions.h"
#include "board/BoardGeometry.h"
#include "board/BombLayers.h"
#include "common/SoundManager.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace act = platform::act;
using board_geometry::inGrid;

namespace {

constexpr float kFallAfterBlast = 0.5f;
constexpr float kPushSeconds = 0.15f;
constexpr float kSmallBoom = 1.0f;  // the explosion size of a radius below 2
constexpr float kBigBoom = 1.5f;
constexpr float kBoomMargin = 0.3f;  // k = size + this
// Any radius beyond the board covers the same cells; the cap keeps radius + 1 (the stone and
// infection modes) from overflowing.
constexpr int kMaxRadius = 98;
constexpr int kTopWeb = 1;
constexpr int kTopBox = 2;
constexpr const char* kExplosionSound = "Explosion";
constexpr const char* kBigSecondBlastSound = "EFF_spec_bl_bomb";
// The demo's underlay is a picture of its own, not a frame of the sheets.
constexpr const char* kUnderlayFile = "Img/effect/eff_bomb_f_3.png";
constexpr float kUnderlayTurnWait = 0.0933f;
constexpr float kUnderlayTurnTime = 0.5367f;
constexpr float kUnderlayTurn = 40.f;
constexpr float kUnderlayShowAt = 0.35f;
constexpr float kUnderlayGrow = 0.35f;
constexpr float kUnderlayHold = 0.35f;
constexpr float kUnderlayFade = 0.525f;

void playSound(const char* name) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->PlaySoundEffect(name, static_cast<long long>(PuzzlePlaytuto::kSoundInterval), false);
    }
}

// Empty cells and the drop objects are never struck by a blast.
bool blastPasses(int type) {
    return type == BLOCK_EMPTY || type == BLOCK_DROP_OBJECT_1 || type == BLOCK_DROP_OBJECT_2 ||
           type == BLOCK_DROP_OBJECT_3;
}

bool isStoneKind(int type) {
    return type == BLOCK_STONE || type == BLOCK_BUTTERFLY_STONE || type == BLOCK_AREA_INFECTION;
}

// The on-board span [lo, hi] of centre - r .. centre + r (empty when r is negative).
void squareSpan(int centre, int r, int& lo, int& hi) {
    const long long a = static_cast<long long>(centre) - r;
    const long long b = static_cast<long long>(centre) + r;
    lo = static_cast<int>(std::max<long long>(a, 0));
    hi = static_cast<int>(std::min<long long>(b, PuzzlePlaytuto::kCols - 1));
}

// The shock wave of a block struck at (col, row) on the border of the square of radius r around
// (cc, cr): each neighbour outside that lies on the board is pushed.
void pushOutside(PuzzlePlaytuto& board, int col, int row, int cc, int cr, int r) {
    int codes[2];
    blast_shock_wave::borderPushCodes(col - cc, row - cr, r, codes);
    for (int code : codes) {
        if (code < 0) continue;
        int nc = 0;
        int nr = 0;
        blast_shock_wave::pushedCell(code, col, row, nc, nr);
        if (!inGrid(nc, nr)) continue;
        board.Boom_Crash_ShockWaveAction(board.m_Block[nr][nc], board.m_posCell[nr][nc], code);
    }
}

// The balloon in (col, row) bursts: every fall stops, the cell stays busy until the effect's
// call-back frees it.
void burstBalloon(PuzzlePlaytuto& board, int col, int row) {
    board.setting_MoveInfo_Speed_Init();
    board.m_bMoveLock[row][col] = true;
    FxManager* fx = FxManager::GetInstance();
    if (!fx) {
        platform::log("[PuzzlePlaytuto] no effect layer for the balloon at (%d, %d)", col, row);
        board.CrashAction_Balloon(col, row);
        return;
    }
    platform::Ref<PuzzlePlaytuto> hold(&board);
    fx->MakeEffectForBalloon({}, col, row, board.toWorld(board.m_posCell[row][col]), 0.f,
                             [hold, col, row] { hold->CrashAction_Balloon(col, row); },
                             FxManager::BalloonBoard::kDemo);
}

// The stop of the pending fall and the new one after `wait` (tag kTagFallStart).
void replaceFall(PuzzlePlaytuto& board, float wait, const char* logText) {
    board.stopActionsByTag(PuzzlePlaytuto::kTagFallStart);
    platform::log("%s", logText);
    PuzzlePlaytuto* self = &board;
    platform::Action* fall = act::sequence({act::wait(wait), act::call([self] { self->BlockMove_EmptyPos(); })});
    fall->setTag(PuzzlePlaytuto::kTagFallStart);
    board.run(fall);
}

// What tells the two second blasts apart.
struct SecondBlast {
    int special;          // the waiting kind that blasts
    int radius;           // of the square struck around it
    float boomSize;
    int infectionMode;    // of the centre's infection hit and fill
    const char* sound;
    const char* logText;  // logged when the fall is replaced
};
constexpr SecondBlast kSecondBlast = {SPECIAL_BOTTOM_HIT_1, 1, kSmallBoom, 2, kExplosionSound,
                                      "stopAllActions Point :: 9"};
constexpr SecondBlast kBigSecondBlast = {SPECIAL_BOTTOM_HIT_2, 2, kBigBoom, 3, kBigSecondBlastSound,
                                         "stopAllActions Point :: 22"};
constexpr int kCentreStoneMode = 2;  // both blasts hit the centre's stones with mode 2

// One cell of a second blast's square.
void strikeBySecondBlast(PuzzlePlaytuto& board, int c, int r, int cc, int cr, int radius) {
    BlockTypeTuto& cell = board.m_Block[r][c];
    if (blastPasses(cell.m_eBlockType)) return;
    if (cell.m_nTopType == kTopWeb) {
        board.removeWebLock(c, r, true);
    } else if (cell.m_nTopType == kTopBox) {
        board.CrashObject_Box(c, r);
        board.m_bStoneHit2[r][c] = false;
    } else if (cell.m_nTopType != 0) {
        // No other top kind is struck.
    } else if (isStoneKind(cell.m_eBlockType)) {
        board.m_bStoneHit2[r][c] = true;
    } else if (cell.m_eSpecialType != SPECIAL_NONE) {
        board.SpecialBlock_Crash(cell, c, r, 0.f);
    } else {
        board.Delete_Block_Action(c, r, 0.f);
        board.m_bStoneHit2[r][c] = true;
        pushOutside(board, c, r, cc, cr, radius);
    }
}

void runSecondBlast(PuzzlePlaytuto& board, const SecondBlast& blast) {
    playSound(blast.sound);
    // The cells flagged first, so that a blast removing another waiting bomb does not add a blast.
    bool flagged[PuzzlePlaytuto::kRows][PuzzlePlaytuto::kCols] = {};
    for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
        for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) flagged[r][c] = board.m_Block[r][c].m_eSpecialType == blast.special;
    }
    for (int row = 0; row < PuzzlePlaytuto::kRows; ++row) {
        for (int col = 0; col < PuzzlePlaytuto::kCols; ++col) {
            if (!flagged[row][col]) continue;
            if (board.m_Block[row][col].m_eBlockType != BLOCK_EMPTY) {
                board.Create_Eff_Boom(col, row, blast.boomSize);
                board.Delete_Block_Action(col, row, 0.f);
                board.Crash_Stone_Object_Delay(col, row, kCentreStoneMode, 0.f);
                board.Crash_Stone_Infection_Object(col, row, blast.infectionMode, 0.f);
                board.Create_Fill_Infection_Object(col, row, blast.infectionMode);
            }
            int c0 = 0, c1 = -1, r0 = 0, r1 = -1;
            squareSpan(col, blast.radius, c0, c1);
            squareSpan(row, blast.radius, r0, r1);
            for (int c = c0; c <= c1; ++c) {
                for (int r = r0; r <= r1; ++r) {
                    if (c != col || r != row) strikeBySecondBlast(board, c, r, col, row, blast.radius);
                }
            }
        }
    }
    board.Crash_Stone_Play();
    replaceFall(board, kFallAfterBlast, blast.logText);
}

}  // namespace

// ---- the blast ----------------------------------------------------------------------------------

void PuzzlePlaytuto::Boom_Crash_Part1(int col, int row, int radius, float delay) {
    if (radius > kMaxRadius) {
        platform::log("[PuzzlePlaytuto] Boom_Crash_Part1: radius %d taken as %d", radius, kMaxRadius);
        radius = kMaxRadius;
    }
    Create_Eff_Boom(col, row, radius < 2 ? kSmallBoom : kBigBoom);

    if (inGrid(col, row)) {
        if (radius >= 1 && m_Block[row][col].m_eBlockType != BLOCK_EMPTY) Delete_Block_Action(col, row, 0.f);
        if (radius < 0) radius = 1;
        crashBottomLayerOfSpecial(col, row);
        Crash_Stone_Infection_Object(col, row, radius + 1, 0.f);
        Crash_Stone_Object_Delay(col, row, radius + 1, 0.f);
        Create_Fill_Infection_Object(col, row, radius + 1);
    }

    int c0 = 0, c1 = -1, r0 = 0, r1 = -1;
    squareSpan(col, radius, c0, c1);
    squareSpan(row, radius, r0, r1);
    for (int c = c0; c <= c1; ++c) {
        for (int r = r0; r <= r1; ++r) {
            if (c == col && r == row) continue;
            BlockTypeTuto& cell = m_Block[r][c];
            if (cell.m_nTopType == kTopWeb) {
                removeWebLock(c, r, true);
            } else if (cell.m_nTopType == kTopBox) {
                CrashObject_Box(c, r);
                m_bStoneHit2[r][c] = false;
            }
            if (blastPasses(cell.m_eBlockType) || m_bMoveLock[r][c]) continue;
            if (cell.m_eSpecialType != SPECIAL_NONE) {
                SpecialBlock_Crash(cell, c, r, 0.f);
                continue;
            }
            if (cell.m_eBlockType == BLOCK_BALLOON) {
                burstBalloon(*this, c, r);
            } else {
                Delete_Block_Action(c, r, delay);
            }
            m_bStoneHit2[r][c] = true;
            pushOutside(*this, c, r, col, row, radius);
        }
    }

    replaceFall(*this, delay + kFallAfterBlast, "stopAllActions Point :: 8");
}

void PuzzlePlaytuto::Boom_Crash_ShockWaveAction(BlockTypeTuto& cell, const platform::Vec2& position, int direction) {
    platform::SpriteNode* sprite = cell.m_pSprite;
    if (!sprite || cell.m_eBlockType < BLOCK_COLOR_1 || cell.m_eBlockType > BLOCK_BALLOON) return;
    sprite->stopActions();
    if (cell.m_eSpecialType == SPECIAL_BOTTOM_HIT_1 || cell.m_eSpecialType == SPECIAL_BOTTOM_HIT_2) {
        if (sprite->actionByTag(kTagBombBlink)) sprite->stopActionByTag(kTagBombBlink);
        platform::Action* blink = board_actions::SecondBlastBlink();
        blink->setTag(kTagBombBlink);
        sprite->run(blink);
    }
    Make_Block_Action(cell);
    sprite->setPosition(position);
    sprite->run(act::sequence(
        {act::ease(act::EaseKind::BackOut,
                   act::moveTo(kPushSeconds, position + blast_shock_wave::pushOffset(direction))),
         act::moveTo(kPushSeconds, position)}));
}

// ---- the explosion ------------------------------------------------------------------------------

void PuzzlePlaytuto::Create_Eff_Boom(int col, int row, float size, ENUM_BLOCK_TYPE) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Create_Eff_Boom: no cell %d %d", col, row);
        return;
    }
    const float k = size + kBoomMargin;
    const platform::Vec2 at = m_posCell[row][col];
    for (int i = 0; i < bomb_layers::kLayerCount; ++i) {
        const bomb_layers::BoomPiece& piece = bomb_layers::kPieces[i];
        const bool underlay = i == bomb_layers::kUnderlayLayer;
        platform::SpriteNode* layer = underlay ? platform::SpriteNode::createWithFile(kUnderlayFile)
                                               : platform::SpriteNode::createWithFrameName(piece.frame);
        if (!layer) {
            platform::log("[PuzzlePlaytuto] Create_Eff_Boom: no picture %s", underlay ? kUnderlayFile : piece.frame);
            continue;
        }
        layer->setPosition(at);
        layer->setScale(k * piece.startScale);
        layer->setOpacity(static_cast<std::uint8_t>(piece.opacity));
        layer->setVisible(piece.shown);
        if (piece.blended) layer->setBlend(platform::blend::kOneMinusDstColor, platform::blend::kOne);
        addChild(layer, underlay ? bomb_layers::kZBoomUnderlay : bomb_layers::kZBoomPicture);
        // The demo's underlay grows, holds and fades one after another while it turns.
        platform::Action* timeline =
            underlay ? act::sequence({act::wait(kUnderlayShowAt), act::show(),
                                      act::together({act::sequence({act::scaleTo(kUnderlayGrow, k), act::wait(kUnderlayHold),
                                                                    act::fadeTo(kUnderlayFade, 0)}),
                                                     act::sequence({act::wait(kUnderlayTurnWait),
                                                                    act::rotateTo(kUnderlayTurnTime, kUnderlayTurn)})})})
                     : bomb_layers::layerTimeline(i, k);
        layer->run(act::sequence(
            {timeline, act::callWithNode([this](platform::Node* n) { Remove_Delete_Effect(n); })}));
    }
    playSound(kExplosionSound);
}

// ---- the second blasts --------------------------------------------------------------------------

void PuzzlePlaytuto::Boom_Crash_Part2() { runSecondBlast(*this, kSecondBlast); }

void PuzzlePlaytuto::Boom_Crash_Part2_Big() { runSecondBlast(*this, kBigSecondBlast); }
