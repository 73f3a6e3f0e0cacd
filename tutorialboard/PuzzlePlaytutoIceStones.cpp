// The demo board's ice, hidden tiles, stones and butterfly stones, the pending stone hits of a
// move, the statues and the drop-object exits.
//
// Invariants:
// - A bottom record and a block record always describe what stands in the cell: a hit that
//   breaks an obstacle removes its sprite and clears the record in the same call; a hit that
//   leaves it standing swaps in the next picture at the old sprite's place.
// - A delayed stone hit carries its cell by value and runs on the stone's own sprite, so a stone
//   that left before it lands takes the hit with it; one landing on a cell that no longer holds a
//   stone does nothing.
// - m_bStoneHit of a cell is set while a delayed hit on its stone waits, so no second one is
//   scheduled; Crash_Stone_Play applies the pending hits of a move and clears both flag grids.
// - Delayed counts run on the root layer and keep the board alive until they have counted.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/GameManager.h"
#include "board/BoardGeometry.h"
#include "board/ObstacleStages.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace act = platform::act;

namespace {

// Hit modes: 0 the cell and the cells below and above it; 1 the cell and its left and right
// neighbours; 2 and 3 the square of that radius, the outer cells later by their distance; any
// other mode (callers use 100) the cell alone.
constexpr int kModeColumnPair = 0;
constexpr int kModeRowPair = 1;
constexpr int kModeSquareSmallest = 2;
constexpr int kModeSquareLargest = 3;
constexpr float kSquareStepDelay = 0.05f;

constexpr int kZBottomObject = 2;     // a bottom-layer picture in its parent
constexpr int kZStoneStage = 2000;    // a standing stone's picture in its parent
constexpr int kTopBox = 2;            // top kind of a box
constexpr float kIceCountLag = 0.1f;  // broken ice counts this long after the hit
constexpr float kButterflyFlight = 1.6f;
constexpr float kStatueCountLag = 0.1f;
constexpr float kStatueFade = 0.5f;
constexpr float kExitFallWait = 0.2f;  // the fall after drop objects left at an exit
constexpr int kStatueFlightMode = 0;
constexpr int kStatueFlightCount = 1;

// The statue pictures by kind: 1 x 2, 2 x 2, 2 x 3 cells.
constexpr const char* kStatuePictures[] = {"hidden_object_1x2.png", "hidden_object_2x2.png",
                                           "hidden_object_2x3.png"};
constexpr int kStatueKinds = int(sizeof(kStatuePictures) / sizeof(kStatuePictures[0]));

// The butterfly stone's decorations: the shimmer (three blinks, then a small circling) and the
// pulse, each repeated for ever.
constexpr float kBlinkStep = 0.1f;
constexpr float kBlinkPause = 1.3f;
constexpr float kCircleStep = 0.5f;
constexpr float kCircleOffset = 4.f;
constexpr float kShimmerRest = 1.f;
constexpr int kPulseLow = 200;
constexpr int kPulseHigh = 255;
constexpr float kPulseStep = 0.3f;
constexpr float kPulseRest = 0.5f;

bool isStone(int type) { return type == BLOCK_STONE || type == BLOCK_BUTTERFLY_STONE; }
bool isDropObject(int type) {
    return type == BLOCK_DROP_OBJECT_1 || type == BLOCK_DROP_OBJECT_2 || type == BLOCK_DROP_OBJECT_3;
}

platform::SpriteNode* makeSprite(const char* frame) {
    platform::SpriteNode* sprite = frame ? platform::SpriteNode::createWithFrameName(frame) : nullptr;
    if (!sprite) platform::log("[PuzzlePlaytuto] no sprite frame %s", frame ? frame : "(none)");
    return sprite;
}

void detachSprite(platform::Node* node) {
    if (node && node->parent()) node->removeFromParentAndCleanup(true);
}

platform::Action* shimmer(const platform::Vec2& centre) {
    const platform::Vec2 offset(kCircleOffset, kCircleOffset);
    return act::forever(act::sequence(
        {act::fadeOut(kBlinkStep), act::fadeIn(kBlinkStep), act::wait(kBlinkPause), act::fadeOut(kBlinkStep),
         act::fadeIn(kBlinkStep), act::fadeOut(kBlinkStep), act::fadeIn(kBlinkStep),
         act::moveTo(kCircleStep, centre + offset), act::moveTo(kCircleStep, centre - offset),
         act::moveTo(kCircleStep, centre), act::wait(kShimmerRest)}));
}

platform::Action* pulse() {
    return act::forever(act::sequence(
        {act::fadeTo(kPulseStep, kPulseLow), act::fadeTo(kPulseStep, kPulseHigh), act::wait(kPulseRest)}));
}

// The picture of a stone or butterfly stone left standing with `hp` hit points, with the
// butterfly stone's decorations.
platform::SpriteNode* makeStoneStage(int type, int hp) {
    if (type == BLOCK_STONE) return makeSprite(obstacle_stages::stoneStageFrame(hp));
    platform::SpriteNode* base = makeSprite(obstacle_stages::butterflyStageFrame(hp));
    if (!base) return nullptr;
    const platform::Vec2 centre(base->contentSize().width * 0.5f, base->contentSize().height * 0.5f);
    int count = 0;
    const obstacle_stages::Decoration* decorations = obstacle_stages::butterflyDecorations(hp, count);
    for (int i = 0; i < count; ++i) {
        const obstacle_stages::Decoration& d = decorations[i];
        platform::SpriteNode* part = makeSprite(d.frame);
        if (!part) continue;
        part->setName(d.name);
        part->setPosition(centre);
        base->addChild(part, d.z);
        if (d.motion == obstacle_stages::DecorMotion::Blink) part->run(shimmer(centre));
        if (d.motion == obstacle_stages::DecorMotion::Pulse) part->run(pulse());
    }
    return base;
}

// Runs `count` on the root layer after `wait`, holding the board until then; the board itself
// runs it when there is no root layer.
template <typename Count>
void countLater(PuzzlePlaytuto& board, float wait, Count count) {
    platform::Ref<PuzzlePlaytuto> self(&board);
    platform::Node* runner = GameManager::PeekInstance();
    if (!runner) runner = &board;
    runner->run(act::sequence({act::wait(std::max(0.f, wait)), act::call([self, count] { count(*self); })}));
}

}  // namespace

std::vector<PuzzlePlaytuto::StoneHitCell> PuzzlePlaytuto::StoneHitCells(int col, int row, int mode, float delay) {
    std::vector<StoneHitCell> cells;
    auto add = [&cells](int c, int r, float d) {
        if (board_geometry::inGrid(c, r)) cells.push_back({c, r, d});
    };
    add(col, row, delay);
    if (mode == kModeColumnPair) {
        add(col, row - 1, delay);
        add(col, row + 1, delay);
    } else if (mode == kModeRowPair) {
        add(col - 1, row, delay);
        add(col + 1, row, delay);
    } else if (mode >= kModeSquareSmallest && mode <= kModeSquareLargest) {
        for (int dx = -mode; dx <= mode; ++dx) {
            for (int dy = -mode; dy <= mode; ++dy) {
                if (dx == 0 && dy == 0) continue;
                add(col + dx, row + dy, float(std::abs(dx) + std::abs(dy)) * kSquareStepDelay);
            }
        }
    }
    return cells;
}

// ---- ice and hidden tiles ------------------------------------------------------------------------

void PuzzlePlaytuto::Crash_Ice_Object(Object_Ice_TypeTuto& ice) {
    const int kind = ice.m_eIceType;
    if (kind != ICE_ICE && kind != ICE_HIDDEN_TILE) return;
    ice.m_nLevel -= 1;

    platform::SpriteNode* old = ice.m_pSprite;
    platform::Node* parent = old ? old->parent() : nullptr;
    const platform::Vec2 at = old ? old->position() : platform::Vec2();
    if (old) {
        if (kind == ICE_ICE) {
            CreateEffect_IceCrash(at, ice.m_nLevel);
        } else {
            CreateEffect_IceCoverCrash(at, ice.m_nLevel);
        }
    } else {
        platform::log("[PuzzlePlaytuto] Crash_Ice_Object: kind %d has no sprite", kind);
    }

    if (ice.m_nLevel >= 1) {
        detachSprite(old);
        ice.m_pSprite = nullptr;
        if (!parent) return;
        if (platform::SpriteNode* stage = makeSprite(obstacle_stages::bottomStageFrame(kind, ice.m_nLevel))) {
            stage->setPosition(at);
            parent->addChild(stage, kZBottomObject);
            ice.m_pSprite = stage;
        }
        return;
    }

    if (old) CreateEffect_BreakLightCircle(at);
    detachSprite(old);
    ice.m_pSprite = nullptr;
    ice.m_eIceType = ICE_NONE;
    // The hidden tile counts nothing: its statue is collected once every cell of it is free.
    if (kind == ICE_ICE) countLater(*this, kIceCountLag, [](PuzzlePlaytuto& b) { b.UpCount_BreakIceBlock(); });
}

// ---- stones and butterfly stones -------------------------------------------------------------------

void PuzzlePlaytuto::Crash_Stone_Object(BlockTypeTuto& cell) {
    const int type = cell.m_eBlockType;
    if (!isStone(type)) return;
    cell.m_nHp -= 1;

    platform::SpriteNode* old = cell.m_pSprite;
    platform::Node* parent = old ? old->parent() : nullptr;
    const platform::Vec2 at = old ? old->position() : platform::Vec2();
    if (old) {
        if (type == BLOCK_STONE) {
            CreateEffect_StoneCrash(at, cell.m_nHp);
        } else {
            CreateEffect_ButterFlyCrash(at, cell.m_nHp);
        }
    } else {
        platform::log("[PuzzlePlaytuto] Crash_Stone_Object: the stone of type %d has no sprite", type);
    }

    if (cell.m_nHp >= 1) {
        detachSprite(old);
        cell.m_pSprite = nullptr;
        if (!parent) return;
        if (platform::SpriteNode* stage = makeStoneStage(type, cell.m_nHp)) {
            stage->setPosition(at);
            parent->addChild(stage, kZStoneStage);
            cell.m_pSprite = stage;
        }
        return;
    }

    if (old) {
        if (type == BLOCK_STONE) {
            CreateEffect_BreakLightCircle(at);
        } else {
            Create_Butterfly_Effect(at);
        }
    }
    detachSprite(old);
    cell = BlockTypeTuto();
}

void PuzzlePlaytuto::Crash_Stone_Object_Delay(int col, int row, int mode, float delay) {
    for (const StoneHitCell& hit : StoneHitCells(col, row, mode, delay)) {
        BlockTypeTuto& cell = m_Block[hit.row][hit.col];
        if (m_bStoneHit[hit.row][hit.col] || !isStone(cell.m_eBlockType)) continue;
        if (!cell.m_pSprite) {
            platform::log("[PuzzlePlaytuto] Crash_Stone_Object_Delay: the stone at %d %d has no sprite", hit.col,
                          hit.row);
            continue;
        }
        const int c = hit.col;
        const int r = hit.row;
        cell.m_pSprite->run(act::sequence(
            {act::wait(std::max(0.f, hit.delay)),
             act::callWithNode([this, c, r](platform::Node* stone) { Delay_Remove_StoneBlock(stone, c, r); })}));
        m_bStoneHit[r][c] = true;
    }
}

void PuzzlePlaytuto::Delay_Remove_StoneBlock(platform::Node*, int col, int row) {
    if (!board_geometry::inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Delay_Remove_StoneBlock: no cell %d %d", col, row);
        return;
    }
    BlockTypeTuto& cell = m_Block[row][col];
    if (!isStone(cell.m_eBlockType)) return;  // the cell changed meanwhile; its flag waits for the pass
    Crash_Stone_Object(cell);
    m_bStoneHit[row][col] = false;
}

void PuzzlePlaytuto::Create_Butterfly_Effect(const platform::Vec2& point) {
    Make_GetButterfly_Action(point, 0, 0.f);
    countLater(*this, kButterflyFlight, [](PuzzlePlaytuto& b) { b.UpCount_BreakButterFly(); });
}

// ---- the pending hits of a move --------------------------------------------------------------------

void PuzzlePlaytuto::setting_StoneCrashHistory(int col, int row, bool withNeighbours) {
    if (!board_geometry::inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] setting_StoneCrashHistory: no cell %d %d", col, row);
        return;
    }
    if (!withNeighbours) {
        m_bStoneHit2[row][col] = true;
        return;
    }
    static constexpr int kAround[5][2] = {{0, 0}, {0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    auto flagAround = [col, row](bool (&grid)[kRows][kCols]) {
        for (const auto& d : kAround) {
            const int c = col + d[0];
            const int r = row + d[1];
            if (board_geometry::inGrid(c, r)) grid[r][c] = true;
        }
    };
    flagAround(m_bStoneHit);
    flagAround(m_bStoneHit2);
}

bool PuzzlePlaytuto::Crash_Stone_Play() {
    bool hit = false;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            BlockTypeTuto& cell = m_Block[r][c];
            if (m_bStoneHit[r][c]) {
                const int type = cell.m_eBlockType;
                if (type == BLOCK_AREA_INFECTION) {
                    Crash_Stone_Infection_Object(c, r, 100, 0.f);
                    m_bStoneHit[r][c] = false;
                    m_bStoneCrashed = true;
                    hit = true;
                    continue;
                }
                if (type == BLOCK_BUTTERFLY_STONE) {
                    Crash_Stone_Object(cell);
                    m_bStoneHit[r][c] = false;
                    hit = true;
                    continue;
                }
                if (type == BLOCK_STONE) {
                    Crash_Stone_Object(cell);
                    m_bStoneHit[r][c] = false;
                    hit = true;
                }
            }
            if (m_bStoneHit2[r][c] && cell.m_pSprite && cell.m_nTopType == kTopBox) {
                CrashObject_Box(c, r);
                m_bStoneHit2[r][c] = false;
                hit = true;
            }
        }
    }
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            m_bStoneHit[r][c] = false;
            m_bStoneHit2[r][c] = false;
        }
    }
    return hit;
}

// ---- statues -----------------------------------------------------------------------------------------

bool PuzzlePlaytuto::Check_Statues_GetAble() {
    if (!currentArea() || !tutoHeader()) return true;
    bool allUncovered = true;
    for (Object_StatueTuto& statue : m_vecStatue) {
        if (statue.m_bFound) continue;
        bool covered = false;
        for (int r = statue.m_nRow; r < statue.m_nRow + statue.m_nHeight && !covered; ++r) {
            for (int c = statue.m_nCol; c < statue.m_nCol + statue.m_nWidth && !covered; ++c) {
                if (!board_geometry::inGrid(c, r)) continue;
                const BlockTypeTuto& block = m_Block[r][c];
                covered = m_Ice[r][c].m_eIceType != ICE_NONE || block.m_nTopType != 0 ||
                          obstacle_stages::blockCoversStatue(block.m_eBlockType);
            }
        }
        if (covered) {
            allUncovered = false;
            continue;
        }
        if (!board_geometry::inGrid(statue.m_nCol, statue.m_nRow)) {
            platform::log("[PuzzlePlaytuto] Check_Statues_GetAble: the statue at %d %d lies off the board",
                          statue.m_nCol, statue.m_nRow);
            continue;
        }

        platform::SpriteNode* sprite = statue.m_pSprite;
        platform::Vec2 centre = m_posCell[statue.m_nRow][statue.m_nCol];
        if (sprite) {
            centre.x += sprite->contentSize().width * 0.5f - obstacle_stages::kStatueCornerShift;
            centre.y += sprite->contentSize().height * 0.5f - obstacle_stages::kStatueCornerShift;
        } else {
            platform::log("[PuzzlePlaytuto] Check_Statues_GetAble: the statue at %d %d has no sprite", statue.m_nCol,
                          statue.m_nRow);
        }
        float flight = 0.f;
        if (statue.m_nKind >= 0 && statue.m_nKind < kStatueKinds) {
            flight = Make_GetStatue_Action(kStatuePictures[statue.m_nKind], toWorld(centre), kStatueFlightMode,
                                           kStatueFlightCount, 0.f);
        } else {
            platform::log("[PuzzlePlaytuto] Check_Statues_GetAble: statue kind %d has no picture", statue.m_nKind);
        }
        countLater(*this, flight + kStatueCountLag, [](PuzzlePlaytuto& b) { b.UpCount_Statue_Object(); });
        statue.m_bFound = true;
        if (sprite) {
            sprite->run(act::sequence(
                {act::fadeOut(kStatueFade), act::wait(std::max(0.f, flight - kStatueFade)), act::hide()}));
        }
        m_IsStatueAction = true;
    }
    return allUncovered;
}

// ---- drop objects at the exits -------------------------------------------------------------------------

bool PuzzlePlaytuto::ObjectCheck_Stone_1Type() {
    MapData* area = currentArea();
    if (!area) return false;
    bool removed = false;
    for (const platform::Vec2& exit : area->OutGatePoint) {
        const int c = int(exit.x);
        const int r = int(exit.y);
        if (!board_geometry::inGrid(c, r)) {
            platform::log("[PuzzlePlaytuto] ObjectCheck_Stone_1Type: exit %d %d lies off the board", c, r);
            continue;
        }
        if (!isDropObject(m_Block[r][c].m_eBlockType) || m_MoveInfo[r][c].m_bMoving) continue;
        Delete_Block_Action(c, r, 0.f);
        removed = true;
    }
    if (removed) runTaggedFall(kExitFallWait, false);
    return removed;
}
