// The bomb: the blast of its square, the shock wave around it, the quake and the second blast;
// and the fish's hit on its four neighbours.
//
// Every timed step here captures the cells it needs by value, so a step that is cancelled (its
// sprite removed, its tag replaced, the board cleared) leaves nothing behind. The explosion's
// layers and the shock wave's table are shared with the demo board (board/BombLayers.h,
// board/BlastShockWave.h).
#include <algorithm>
#include <cstdint>
#include <string>

#include "board/BlastShockWave.h"
#include "board/BombLayers.h"
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/sprite.h"

namespace act = platform::act;
using platform::act::EaseKind;

using blast_shock_wave::borderPushCodes;
using blast_shock_wave::pushedCell;
using blast_shock_wave::pushOffset;
using bomb_layers::BoomPiece;
using bomb_layers::kPieces;
using bomb_layers::kUnderlayLayer;
using bomb_layers::kZBoomPicture;
using bomb_layers::kZBoomUnderlay;
using bomb_layers::layerTimeline;
using board_cells::onBoard;

using board_cells::isDropObject;

namespace {

constexpr int kExplosionCue = 12;
constexpr int kTagQuake = 2312;
constexpr int kZStreak = 10000;
constexpr int kZDebris = 2100;
constexpr float kFallAfterBlast = 0.5f;
constexpr float kPushSeconds = 0.15f;
constexpr float kQuakeStep = 0.07f;
constexpr int kMaxRadius = 98;

// Empty cells and drop objects are never removed by a blast.
bool blastSkips(ENUM_BLOCK_TYPE t) { return t == BLOCK_EMPTY || isDropObject(t); }

bool isStoneKind(ENUM_BLOCK_TYPE t) {
    return t == BLOCK_STONE || t == BLOCK_BUTTERFLY_STONE || t == BLOCK_AREA_INFECTION;
}

// The top layer takes the hit of a blast: true when the cell has one (the block then stays).
bool hitTopLayer(PuzzlePlay& board, int col, int row) {
    BlockType& b = board.Blocks[row][col];
    if (b.TopType == 0) return false;
    if (b.TopType == 1) {
        board.tearWebIfAny(b);
    } else if (b.TopType == 2) {
        board.CrashObject_Box(col, row);
        board.TurnHit[row][col] = false;
    }
    return true;
}

// The shock waves of a block removed at (col, row), on the border of the square of radius r
// around (cc, cr); each pushed neighbour must lie on the board.
void pushOutside(PuzzlePlay& board, int col, int row, int cc, int cr, int r) {
    int codes[2] = {-1, -1};
    borderPushCodes(col - cc, row - cr, r, codes);
    for (int code : codes) {
        if (code < 0) continue;
        int nc = 0;
        int nr = 0;
        pushedCell(code, col, row, nc, nr);
        if (!onBoard(nc, nr)) continue;
        board.Boom_Crash_ShockWaveAction(board.Blocks[nr][nc], board.BlockPos[nr][nc], code);
    }
}

// The columns (or rows) of the square of radius r around `centre` that lie on the board.
void squareRange(int centre, int r, int& lo, int& hi) {
    const long long a = static_cast<long long>(centre) - r;
    const long long b = static_cast<long long>(centre) + r;
    lo = static_cast<int>(std::max<long long>(a, 0));
    hi = static_cast<int>(std::min<long long>(b, PuzzlePlay::kCols - 1));
}

// The second blast of every cell whose special kind is `pending`, with the square of `radius` and
// the picture at `scale` (none when scale is 0).
void secondBlast(PuzzlePlay& board, bool (*pending)(ENUM_SPECIAL_BLOCK_TYPE), int radius, float scale) {
    bool done[PuzzlePlay::kRows][PuzzlePlay::kCols] = {};
    for (int row = 0; row < PuzzlePlay::kRows; ++row) {
        for (int col = 0; col < PuzzlePlay::kCols; ++col) {
            BlockType& centre = board.Blocks[row][col];
            if (!pending(centre.Special) || done[row][col]) continue;
            if (centre.Type != BLOCK_EMPTY) {
                board.Action_Quake();
                if (scale > 0.f) board.Create_Eff_Boom(col, row, scale, static_cast<ENUM_BLOCK_TYPE>(radius));
                board.Delete_Block_Action(col, row, 0.f);
                done[row][col] = true;
                board.Crash_Stone_Infection_Object(col, row, 0.f);
                board.Create_Fill_Infection_Object(col, row, 3);
            } else {
                // A pending blast without a block would be found again by every cascade.
                centre.Special = SPECIAL_NONE;
            }
            if (radius < 0) continue;
            int c0 = 0, c1 = -1, r0 = 0, r1 = -1;
            squareRange(col, radius, c0, c1);
            squareRange(row, radius, r0, r1);
            for (int c = c0; c <= c1; ++c) {
                for (int r = r0; r <= r1; ++r) {
                    if (c == col && r == row) continue;
                    BlockType& b = board.Blocks[r][c];
                    if (hitTopLayer(board, c, r)) continue;
                    if (blastSkips(b.Type) || board.BlockMoveLock[r][c]) continue;
                    if (isStoneKind(b.Type)) {
                        board.StoneCrashHistory[r][c] = true;
                        board.TurnHit[r][c] = true;
                        continue;
                    }
                    if (b.Special != SPECIAL_NONE) {
                        board.SpecialBlock_Crash(b, c, r, 0.f);
                        continue;
                    }
                    board.Delete_Block_Action(c, r, 0.f);
                    done[r][c] = true;
                    board.StoneCrashHistory[r][c] = true;
                    board.TurnHit[r][c] = true;
                    pushOutside(board, c, r, col, row, radius);
                }
            }
        }
    }
}

bool isNormalPending(ENUM_SPECIAL_BLOCK_TYPE k) { return k == SPECIAL_BOTTOM_HIT_1; }
bool isBigPending(ENUM_SPECIAL_BLOCK_TYPE k) { return k == SPECIAL_BOTTOM_HIT_2; }
bool isAnyPending(ENUM_SPECIAL_BLOCK_TYPE k) { return isNormalPending(k) || isBigPending(k); }

// The common end of a second blast: score, the turn's stone hits and the fall after 0.5 s.
void endSecondBlast(PuzzlePlay& board) {
    board.ScorePerBlock += 5;
    board.Crash_Stone_Play();
    platform::log("stopAllActions Point :: 22");
    board.fnPuzzlePlayCheckAction(kFallAfterBlast, true);
}

}  // namespace

// ---- the blast ----------------------------------------------------------------------------------

void PuzzlePlay::Boom_Crash_Part1(int col, int row, int radius, float delay) {
    if (radius > kMaxRadius) {
        // Any radius beyond the board covers the same cells; the fill's square modes end at 99.
        platform::log("[PuzzlePlay] Boom_Crash_Part1: radius %d taken as %d", radius, kMaxRadius);
        radius = kMaxRadius;
    }
    const float scale = radius == 1 ? 1.0f : (radius < 3 ? 1.5f : 2.5f);
    Create_Eff_Boom(col, row, scale, static_cast<ENUM_BLOCK_TYPE>(radius));

    if (onBoard(col, row)) {
        if (radius >= 2 && Blocks[row][col].Type != BLOCK_EMPTY) Delete_Block_Action(col, row, 0.f);
        // A negative radius leaves the centre block to the caller and blasts radius 2.
        if (radius < 0) radius = 2;
        Action_Quake();
        Crash_Ice_Object(IceObjects[row][col]);
        Crash_Ice_Infection_Object(IceObjects[row][col]);
        Crash_Stone_Infection_Object(col, row, 0.f);
        Crash_Stone_Object_Delay(col, row, 0.f);
        Create_Fill_Infection_Object(col, row, radius + 1);
    } else {
        platform::log("[PuzzlePlay] Boom_Crash_Part1: centre %d %d is off the board", col, row);
    }

    if (radius >= 0) {
        int c0 = 0, c1 = -1, r0 = 0, r1 = -1;
        squareRange(col, radius, c0, c1);
        squareRange(row, radius, r0, r1);
        for (int c = c0; c <= c1; ++c) {
            for (int r = r0; r <= r1; ++r) {
                if (c == col && r == row) continue;
                BlockType& b = Blocks[r][c];
                if (hitTopLayer(*this, c, r)) continue;
                if (blastSkips(b.Type) || BlockMoveLock[r][c]) continue;
                if (b.Special != SPECIAL_NONE) {
                    SpecialBlock_Crash(b, c, r, 0.f);
                    continue;
                }
                const bool balloon = b.Type == BLOCK_BALLOON;
                Delete_Block_Action(c, r, delay);
                if (balloon) startBalloonBurst(c, r);
                pushOutside(*this, c, r, col, row, radius);
            }
        }
    }

    ScorePerBlock += 5;
    platform::log("stopAllActions Point :: 8");
    fnPuzzlePlayCheckAction(delay + kFallAfterBlast, true);
}

void PuzzlePlay::Boom_Crash_ShockWaveAction(BlockType& block, const platform::Vec2& centre, int direction) {
    platform::SpriteNode* sprite = block.Sprite;
    if (!sprite || block.Type < BLOCK_COLOR_1 || block.Type > BLOCK_BALLOON) return;
    if (platform::Node* glow = sprite->childByName("eff_union")) glow->removeFromParentAndCleanup(true);
    sprite->stopActions();
    if (block.Special == SPECIAL_BOTTOM_HIT_1 || block.Special == SPECIAL_BOTTOM_HIT_2) {
        sprite->stopActionsByTag(kTagSpecialBlink);
        platform::Action* blink =
            act::forever(act::sequence({act::tintTo(0.2f, 255, 255, 255), act::tintTo(0.2f, 50, 50, 50)}));
        blink->setTag(kTagSpecialBlink);
        sprite->run(blink);
    }
    Make_Block_Action(block);
    sprite->setPosition(centre);
    sprite->run(act::sequence({act::ease(EaseKind::BackOut, act::moveTo(kPushSeconds, centre + pushOffset(direction))),
                               act::moveTo(kPushSeconds, centre)}));
}

void PuzzlePlay::Create_Eff_Boom(int col, int row, float scale, ENUM_BLOCK_TYPE) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Create_Eff_Boom: no cell %d %d", col, row);
        return;
    }
    const float S = scale + 0.3f;
    const platform::Vec2 at = BlockPos[row][col];

    int index = 0;
    for (const BoomPiece& piece : kPieces) {
        const int i = index++;
        platform::SpriteNode* s = platform::SpriteNode::createWithFrameName(piece.frame);
        if (!s) {
            // Only the underlay may be missing from a sheet; any other gap is worth a line.
            if (i != kUnderlayLayer) platform::log("[PuzzlePlay] Create_Eff_Boom: no frame %s", piece.frame);
            continue;
        }
        s->setPosition(at);
        s->setScale(S * piece.startScale);
        s->setVisible(piece.shown);
        s->setOpacity(static_cast<std::uint8_t>(piece.opacity));
        if (piece.blended) s->setBlend(platform::blend::kOneMinusDstColor, platform::blend::kOne);
        addChild(s, i == kUnderlayLayer ? kZBoomUnderlay : kZBoomPicture);
        s->run(act::sequence({layerTimeline(i, S), act::removeSelf()}));
    }
    fnSoundControllAtIndex(kExplosionCue);
}

void PuzzlePlay::Action_Quake() {
    platform::Node* batch = getBatchNode();
    if (!batch) {
        platform::log("[PuzzlePlay] Action_Quake: no batch node");
        return;
    }
    batch->stopActionsByTag(kTagQuake);
    const platform::Vec2 a(4.f, 4.f);
    const platform::Vec2 b(-4.f, -4.f);
    platform::Action* quake =
        act::sequence({act::moveTo(kQuakeStep, a), act::moveTo(kQuakeStep, b), act::moveTo(kQuakeStep, a),
                       act::moveTo(kQuakeStep, b), act::moveTo(kQuakeStep, a), act::moveTo(kQuakeStep, b),
                       act::moveTo(kQuakeStep, platform::Vec2(0.f, 0.f))});
    quake->setTag(kTagQuake);
    batch->run(quake);
}

// ---- the second blast ---------------------------------------------------------------------------

void PuzzlePlay::Boom_Crash_Part2(int radius) {
    platform::log("[PuzzlePlay] Boom_Crash_Part2 %d", radius);
    fnSoundControllAtIndex(kExplosionCue);
    const float scale = radius == 2 ? 1.5f : (radius == 4 ? 2.5f : 0.f);
    // The cascade sets off every pending blast through this call, the big kind included: nothing
    // else would ever set that kind off, and the cascade would find it again after every fall.
    secondBlast(*this, isAnyPending, radius, scale);
    endSecondBlast(*this);
}

void PuzzlePlay::Boom_Crash_Part2_Big() {
    fnSoundControllAtIndex(kExplosionCue);
    secondBlast(*this, isBigPending, 2, 1.5f);
    endSecondBlast(*this);
}

void PuzzlePlay::CreateEffect_LineBoomCrash(const platform::Vec2& pos, float delay) {
    platform::Node* batch = getBatchNode();
    if (!batch) {
        platform::log("[PuzzlePlay] CreateEffect_LineBoomCrash: no batch node");
        return;
    }
    static const float kQuadrants[4][2] = {{-10.f, 10.f}, {10.f, 10.f}, {-10.f, -10.f}, {10.f, -10.f}};
    const float wait = delay > 0.f ? delay : 0.f;
    for (int i = 0; i < 4; ++i) {
        const std::string frame = "eff_hor_big_center_piece000" + std::to_string(i + 1) + ".png";
        platform::SpriteNode* piece = platform::SpriteNode::createWithFrameName(frame);
        if (!piece) {
            platform::log("[PuzzlePlay] CreateEffect_LineBoomCrash: no frame %s", frame.c_str());
            continue;
        }
        const float side = kQuadrants[i][0] < 0.f ? -1.f : 1.f;
        piece->setPosition(pos + platform::Vec2(kQuadrants[i][0], kQuadrants[i][1]));
        piece->setVisible(false);
        batch->addChild(piece, kZDebris);
        // Each piece drifts outwards by its own random amount while it falls and turns.
        const float drift = side * static_cast<float>(platform::random::randInt(20, 80));
        const float turn = side * static_cast<float>(platform::random::randInt(180, 540));
        piece->run(act::sequence(
            {act::wait(wait), act::show(),
             act::together({act::rotateBy(1.8f, turn),
                            act::ease(EaseKind::QuadIn, act::moveBy(1.8f, platform::Vec2(drift, -300.f))),
                            act::sequence({act::wait(1.7f), act::fadeOut(0.3f)})}),
             act::removeSelf()}));
    }
}

// ---- the four-neighbour hit ---------------------------------------------------------------------

void PuzzlePlay::Square_Crash(int col, int row, int) {
    if (!onBoard(col, row) || !UseBlock[row][col]) return;
    Crash_Stone_Infection_Object(col, row, 0.f);
    Crash_Stone_Object_Delay(col, row, 0.f);
    Check_Fill_Infection_Object(col, row, 100);
    BlockType& b = Blocks[row][col];
    if (blastSkips(b.Type) || b.Special == SPECIAL_BOTTOM_HIT_1 || !b.Sprite) return;
    ScorePerBlock += 5;
    if (hitTopLayer(*this, col, row)) return;
    if (BlockMoveLock[row][col]) return;
    if (b.Special != SPECIAL_NONE) {
        SpecialBlock_Crash(b, col, row, 0.f);
        return;
    }
    // The balloon's cell is locked after the removal, which would otherwise free it again.
    const bool balloon = b.Type == BLOCK_BALLOON;
    Delete_Block_Action(col, row, 0.f);
    if (balloon) startBalloonBurst(col, row);
}

void PuzzlePlay::Square_Crash_Effect(int col, int row, int direction) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Square_Crash_Effect: no cell %d %d", col, row);
        return;
    }
    float dx = -1.f, dy = 0.f, rotation = 180.f;
    if (direction == 1) {
        dx = 0.f;
        dy = 1.f;
        rotation = 270.f;
    } else if (direction == 2) {
        dx = 1.f;
        dy = 0.f;
        rotation = 0.f;
    } else if (direction == 3) {
        dx = 0.f;
        dy = -1.f;
        rotation = 90.f;
    }
    const platform::Vec2 start = BlockPos[row][col] + platform::Vec2(30.f * dx, 30.f * dy);
    for (float wait : {0.f, 0.2f}) {
        platform::SpriteNode* streak = platform::SpriteNode::createWithFrameName("eff_block_hor.png");
        if (!streak) {
            platform::log("[PuzzlePlay] Square_Crash_Effect: no frame eff_block_hor.png");
            return;
        }
        streak->setVisible(false);
        streak->setPosition(start);
        streak->setRotation(rotation);
        streak->setOpacity(80);
        streak->setScale(0.2f, 2.5f);
        addChild(streak, kZStreak);
        streak->run(act::sequence({act::wait(wait), act::show(),
                                   act::together({act::scaleTo(0.5f, 1.2f, 1.5f), act::fadeTo(0.5f, 200),
                                                  act::moveBy(0.5f, platform::Vec2(60.f * dx, 60.f * dy))}),
                                   act::fadeOut(0.1f), act::removeSelf()}));
    }
}
