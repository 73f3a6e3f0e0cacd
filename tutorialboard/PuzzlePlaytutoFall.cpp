// The demo board's fall: the per-frame motion of falling blocks, their landing, the diagonal
// slides past fixed blocks and the jumps through the area's same-area connections.
//
// A block moves on logically at once: its whole cell record is exchanged with the empty record of
// the cell it goes to, and that cell's fall record then carries the sprite there over the next
// frames. So every rule that reads the grids sees a block where it is going, and the visit from the
// bottom row up lets a whole column start falling in one frame (each block finds the cell below
// already vacated). A fall record is idle (not moving, speed 0, code 204, target the zero point)
// whenever no sprite travels under it; a busy cell (m_bMoveLock) keeps its sprite where it stands.
//
// The speed of a travelling block grows after each step by speed / 50 + 20 while it is below 1500,
// so a step always uses the speed from before its growth: 350 from rest, 377 after the first step,
// 404.54 after the second, and the growth stops at the first value not below 1500 (1544.13).
//
// The upstream walk of Check_Before_Blocked visits each cell at most once: a walk that would go on
// longer has gone round a loop of flow codes, which no source can feed, and reports no feed.
#include "tutorialboard/PuzzlePlaytuto.h"

#include <algorithm>
#include <utility>

#include "common/SoundManager.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"

namespace act = platform::act;

namespace {

constexpr float kStartSpeed = 350.f;     // a block that starts from rest
constexpr float kTopSpeed = 1500.f;      // the speed no longer grows once it reaches this
constexpr float kGrowthDivisor = 50.f;   // growth per step: speed / 50 + 20
constexpr float kGrowthStep = 20.f;

constexpr float kBlockScale = 0.5f;      // block sprites rest at half their picture
constexpr float kJumpGrowTime = 0.1f;    // a jumped block's scale to its resting size
constexpr float kJumpGrowFrom = 0.1f;    // the refill's jumps grow from this
constexpr float kSlideTime = 0.1f;       // the older jump's move to the exit's centre

// The landing bounce.
constexpr float kSquashStep = 0.08f;
constexpr float kPushTime = 0.1f;
constexpr float kPushOffset = 5.f;

constexpr int kTopWeb = 1;
constexpr int kTopBox = 2;

constexpr const char* kSoundDrop = "Block Drop";
constexpr long long kSoundIntervalMs = 150;

constexpr int kRows = PuzzlePlaytuto::kRows;
constexpr int kCols = PuzzlePlaytuto::kCols;
constexpr int kMaxWalk = kRows * kCols;  // cells an upstream walk may visit

using board_geometry::inGrid;

int flowAt(const MapData& area, int col, int row) { return area.GravityLayer[MapCellIndex(row, col)]; }

void setIdle(MoveInfoTuto& fall) { fall = MoveInfoTuto(); }

// One axis of a sprite's way to its target: at most `step`, never past the target.
float approach(float from, float to, float step) {
    if (to > from) return std::min(to, from + step);
    if (to < from) return std::max(to, from - step);
    return from;
}

// The cells a block under `flow` may go to: straight on, then the two diagonals, each with its
// feeder (the cell just upstream of the diagonal, beside the moving block).
struct MoveCandidates {
    int straightCol, straightRow;
    int diagCol[2], diagRow[2];
    int feederCol[2], feederRow[2];
};

bool candidatesFor(int flow, int col, int row, MoveCandidates& m) {
    switch (flow) {
        case MAP_GRAVITY_LEFT:
            m = {col - 1, row, {col - 1, col - 1}, {row - 1, row + 1}, {col, col}, {row - 1, row + 1}};
            return true;
        case MAP_GRAVITY_RIGHT:
            m = {col + 1, row, {col + 1, col + 1}, {row - 1, row + 1}, {col, col}, {row - 1, row + 1}};
            return true;
        case MAP_GRAVITY_UP:
            m = {col, row + 1, {col - 1, col + 1}, {row + 1, row + 1}, {col - 1, col + 1}, {row, row}};
            return true;
        case MAP_GRAVITY_DOWN:
            m = {col, row - 1, {col - 1, col + 1}, {row - 1, row - 1}, {col - 1, col + 1}, {row, row}};
            return true;
        default: return false;
    }
}

// The cell upstream of (col, row) under its flow; false for a code that names no direction.
bool upstreamOf(int flow, int col, int row, int& uc, int& ur) {
    switch (flow) {
        case MAP_GRAVITY_LEFT: uc = col + 1; ur = row; return true;
        case MAP_GRAVITY_RIGHT: uc = col - 1; ur = row; return true;
        case MAP_GRAVITY_UP: uc = col; ur = row - 1; return true;
        case MAP_GRAVITY_DOWN: uc = col; ur = row + 1; return true;
        default: return false;
    }
}

// Where a jumped block stands at first: the exit's centre, half the sprite's height against the
// exit's flow (from above for any code that names no direction).
platform::Vec2 jumpStart(const platform::Vec2& centre, float height, int flow) {
    const float half = height * 0.5f;
    switch (flow) {
        case MAP_GRAVITY_LEFT: return {centre.x + half, centre.y};
        case MAP_GRAVITY_RIGHT: return {centre.x - half, centre.y};
        case MAP_GRAVITY_UP: return {centre.x, centre.y - half};
        default: return {centre.x, centre.y + half};
    }
}

void playSound(const char* name) {
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect(name, kSoundIntervalMs, false);
}

}  // namespace

// ---- cell tests -----------------------------------------------------------------------------------

bool PuzzlePlaytuto::isFixedFallBlock(const BlockTypeTuto& cell) {
    if (cell.m_nTopType == kTopWeb || cell.m_nTopType == kTopBox) return true;
    switch (cell.m_eBlockType) {
        case BLOCK_EMPTY:
        case BLOCK_STONE:
        case BLOCK_BUTTERFLY_STONE:
        case BLOCK_AREA_INFECTION:
        case BLOCK_PINWHEEL:
        case BLOCK_POST_BOX:
        case BLOCK_STRONG_BOX:
        case BLOCK_STRONG_BOX_PART: return true;
        default: return false;
    }
}

// ---- starting the motion --------------------------------------------------------------------------

void PuzzlePlaytuto::BlockMove_EmptyPos() {
    platform::log("match bug log :: BlockMove_EmptyPos 1");
    platform::log("stopAllActions Point :: 2");
    setMovingFlag(true);
}

void PuzzlePlaytuto::setMovingFlag(bool moving) {
    m_Moving = moving;
    if (!moving) return;
    for (auto& row : m_bMatchChecked) std::fill(std::begin(row), std::end(row), false);
}

// ---- one frame ----------------------------------------------------------------------------------------

void PuzzlePlaytuto::tick_for_moving(float dt) {
    // The platform has no grid-effect holder, so there is never a finished grid to take off the
    // parent here.
    if (!m_Moving) return;
    MapData* area = currentArea();
    if (!area) return;

    bool moved = false;
    bool landed = false;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (!m_bUseBlock[r][c] || isFixedFallBlock(m_Block[r][c])) continue;
            if (setting_Moving_Block(area, c, r, false)) moved = true;
            if (m_bMoveLock[r][c]) continue;
            MoveInfoTuto& fall = m_MoveInfo[r][c];
            if (!fall.m_bMoving) continue;

            platform::SpriteNode* sprite = m_Block[r][c].m_pSprite;
            if (!sprite || sprite->position() == fall.m_posTarget) {
                setIdle(fall);
                moved = true;
                continue;
            }
            const float step = fall.m_fSpeed * dt;
            const platform::Vec2 from = sprite->position();
            sprite->setPosition(approach(from.x, fall.m_posTarget.x, step), approach(from.y, fall.m_posTarget.y, step));
            moved = true;
            if (fall.m_fSpeed < kTopSpeed) fall.m_fSpeed += fall.m_fSpeed / kGrowthDivisor + kGrowthStep;
            if (!(sprite->position() == fall.m_posTarget)) continue;

            // At the cell's centre: go on with the speed, jump through a connection, or come to rest.
            landed = true;
            if (setting_Moving_Block(area, c, r, true)) continue;
            if (ConnectPoint_Moving(c, r)) continue;
            runLandingBounce(sprite, flowAt(*area, c, r), m_posCell[r][c]);
            setIdle(fall);
            playSound(kSoundDrop);
        }
    }

    if (moved) {
        CreateBlock_CreatePoint_forMoving();
        CreateBlock_ConnectPoint_forMoving();
    } else {
        const bool stonesHit = Crash_Stone_Play();
        Check_Statues_GetAble();
        bool brought = CreateBlock_CreatePoint_forMoving();
        if (!brought) brought = CreateBlock_ConnectPoint_forMoving();
        if (!brought) {
            // A pending stone hit keeps the motion going: the board settles in a later frame.
            if (stonesHit) return;
            m_Moving = false;
            CreateBlock_EmptyPos();
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < kCols; ++c) {
                    if (m_bUseBlock[r][c] && m_MoveInfo[r][c].m_bMoving) setIdle(m_MoveInfo[r][c]);
                }
            }
        }
    }
    if (landed) ObjectCheck_Stone_1Type();
}

void PuzzlePlaytuto::runLandingBounce(platform::Node* sprite, int flow, const platform::Vec2& centre) {
    if (!sprite) return;
    // Sideways flows squash across, vertical ones up and down; the push goes along the flow.
    float sx1, sy1, sx2, sy2;
    platform::Vec2 push;
    switch (flow) {
        case MAP_GRAVITY_LEFT:
        case MAP_GRAVITY_RIGHT:
            sx1 = 0.4f, sy1 = 0.6f, sx2 = 0.55f, sy2 = 0.4f;
            push = platform::Vec2(flow == MAP_GRAVITY_LEFT ? -kPushOffset : kPushOffset, 0.f);
            break;
        case MAP_GRAVITY_UP:
        case MAP_GRAVITY_DOWN:
            sx1 = 0.6f, sy1 = 0.4f, sx2 = 0.4f, sy2 = 0.55f;
            push = platform::Vec2(0.f, flow == MAP_GRAVITY_UP ? kPushOffset : -kPushOffset);
            break;
        default: return;
    }
    const platform::Vec2 here = sprite->position();
    sprite->run(act::together({
        act::sequence({act::scaleTo(kSquashStep, sx1, sy1), act::scaleTo(kSquashStep, sx2, sy2),
                       act::scaleTo(kSquashStep, kBlockScale, kBlockScale)}),
        act::sequence({act::ease(act::EaseKind::SineOut, act::moveTo(kPushTime, here + push)),
                       act::ease(act::EaseKind::SineIn, act::moveTo(kPushTime, centre))}),
    }));
}

// ---- moving a block on ---------------------------------------------------------------------------

bool PuzzlePlaytuto::setting_Moving_Block(MapData* area, int col, int row, bool continuing) {
    if (!area || !inGrid(col, row)) return false;
    if (!m_bUseBlock[row][col] || isFixedFallBlock(m_Block[row][col]) || m_bMoveLock[row][col]) return false;
    MoveInfoTuto& own = m_MoveInfo[row][col];
    if (!continuing && own.m_bMoving) return false;

    const int flow = flowAt(*area, col, row);
    MoveCandidates m;
    if (!candidatesFor(flow, col, row, m)) return false;
    // A block at the edge in its flow direction stays where it is.
    if (!inGrid(m.straightCol, m.straightRow)) return false;

    auto isOpen = [this](int c, int r) {
        return m_bUseBlock[r][c] && m_Block[r][c].m_eBlockType == BLOCK_EMPTY && !m_MoveInfo[r][c].m_bMoving;
    };
    int tc = -1, tr = -1;
    if (isOpen(m.straightCol, m.straightRow)) {
        tc = m.straightCol;
        tr = m.straightRow;
    } else {
        for (int i = 0; i < 2 && tc < 0; ++i) {
            const int dc = m.diagCol[i], dr = m.diagRow[i];
            if (!inGrid(dc, dr) || !isOpen(dc, dr)) continue;
            if (flow == MAP_GRAVITY_RIGHT) {
                // Flowing right, the lower slide starts only from rest and the upper one only while
                // nothing is on its way into the straight cell.
                if (i == 0 && own.m_bMoving) continue;
                if (i == 1 && m_MoveInfo[m.straightRow][m.straightCol].m_bMoving) continue;
            }
            // A hole that something upstream will fill is left to it.
            if (Check_Before_Blocked(dc, dr)) continue;
            if (!isFixedFallBlock(m_Block[m.feederRow[i]][m.feederCol[i]])) continue;
            tc = dc;
            tr = dr;
        }
    }
    if (tc < 0) return false;

    MoveInfoTuto& to = m_MoveInfo[tr][tc];
    to.m_bMoving = true;
    to.m_posTarget = m_posCell[tr][tc];
    to.m_nGravity = MoveInfoTuto::kIdleGravity;
    if (own.m_bMoving) {
        to.m_fSpeed = own.m_fSpeed;
        setIdle(own);
    } else {
        to.m_fSpeed = kStartSpeed;
    }
    std::swap(m_Block[row][col], m_Block[tr][tc]);
    return true;
}

// ---- fed from upstream ------------------------------------------------------------------------------

bool PuzzlePlaytuto::Check_Before_Blocked(int col, int row) {
    if (!inGrid(col, row)) return false;
    MapData* area = currentArea();
    if (!area) return false;
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    MapData* previous = parser && m_MapSubIndex > 0 ? parser->getMapDataTuto(m_MapSubIndex - 1) : nullptr;

    int xc = col, xr = row;
    for (int steps = 0; steps < kMaxWalk; ++steps) {
        for (const MapConnectPoint& link : area->ConnectPoint) {
            if (link.SourceArea == link.TargetArea && link.TargetCol == xc && link.TargetRow == xr) return true;
        }
        for (const platform::Vec2& point : area->CreatePoint) {
            if (int(point.x) == xc && int(point.y) == xr) return true;
        }
        if (previous) {
            for (const MapConnectPoint& link : previous->ConnectPoint) {
                if (link.SourceArea != link.TargetArea && link.TargetCol == xc && link.TargetRow == xr) return true;
            }
        }
        int uc = 0, ur = 0;
        if (!upstreamOf(flowAt(*area, xc, xr), xc, xr, uc, ur) || !inGrid(uc, ur)) return false;
        const BlockTypeTuto& above = m_Block[ur][uc];
        if (!isFixedFallBlock(above)) return true;
        if (!m_bUseBlock[ur][uc] || above.m_eBlockType != BLOCK_EMPTY) return false;
        xc = uc;
        xr = ur;
    }
    platform::log("[PuzzlePlaytuto] Check_Before_Blocked: the flow above %d %d runs in a loop", col, row);
    return false;
}

// ---- jumps through the connections ----------------------------------------------------------------

void PuzzlePlaytuto::jumpThroughConnection(int entryCol, int entryRow, int exitCol, int exitRow, JumpArrival arrival) {
    std::swap(m_Block[entryRow][entryCol], m_Block[exitRow][exitCol]);
    BlockTypeTuto& moved = m_Block[exitRow][exitCol];
    MapData* area = currentArea();
    const int flow = area ? flowAt(*area, exitCol, exitRow) : 0;
    const platform::Vec2 centre = m_posCell[exitRow][exitCol];
    if (platform::SpriteNode* sprite = moved.m_pSprite) {
        sprite->setPosition(jumpStart(centre, sprite->contentSize().height, flow));
        sprite->stopActions();
        Make_Block_Action(moved);
        switch (arrival) {
            case JumpArrival::AtRest: sprite->run(act::scaleTo(kJumpGrowTime, kBlockScale)); break;
            case JumpArrival::Entering:
                sprite->setScale(kJumpGrowFrom);
                sprite->run(act::scaleTo(kJumpGrowTime, kBlockScale));
                break;
            case JumpArrival::Sliding:
                sprite->run(act::together({act::moveTo(kSlideTime, centre), act::scaleTo(kJumpGrowTime, kBlockScale)}));
                break;
        }
    }
    if (arrival == JumpArrival::Sliding) return;
    MoveInfoTuto& to = m_MoveInfo[exitRow][exitCol];
    MoveInfoTuto& from = m_MoveInfo[entryRow][entryCol];
    to.m_bMoving = true;
    to.m_fSpeed = from.m_fSpeed;
    to.m_nGravity = flow;
    to.m_posTarget = centre;
    setIdle(from);
}

bool PuzzlePlaytuto::ConnectPoint_Moving(int col, int row) {
    MapData* area = currentArea();
    if (!area || !inGrid(col, row)) return false;
    const int type = m_Block[row][col].m_eBlockType;
    if (type == BLOCK_EMPTY || type == BLOCK_STONE || type == BLOCK_BUTTERFLY_STONE) return false;
    for (const MapConnectPoint& link : area->ConnectPoint) {
        if (link.SourceArea != link.TargetArea || link.SourceCol != col || link.SourceRow != row) continue;
        if (!inGrid(link.TargetCol, link.TargetRow)) continue;
        if (m_Block[link.TargetRow][link.TargetCol].m_eBlockType != BLOCK_EMPTY) continue;
        jumpThroughConnection(col, row, link.TargetCol, link.TargetRow, JumpArrival::AtRest);
        return true;
    }
    return false;
}

bool PuzzlePlaytuto::jumpEntriesToEmptyExits(JumpArrival arrival) {
    MapData* area = currentArea();
    if (!area) return false;
    bool jumped = false;
    for (const MapConnectPoint& link : area->ConnectPoint) {
        if (link.SourceArea != link.TargetArea) continue;
        if (!inGrid(link.SourceCol, link.SourceRow) || !inGrid(link.TargetCol, link.TargetRow)) continue;
        if (m_Block[link.TargetRow][link.TargetCol].m_eBlockType != BLOCK_EMPTY) continue;
        if (isFixedFallBlock(m_Block[link.SourceRow][link.SourceCol])) continue;
        jumpThroughConnection(link.SourceCol, link.SourceRow, link.TargetCol, link.TargetRow, arrival);
        jumped = true;
    }
    return jumped;
}

bool PuzzlePlaytuto::CreateBlock_ConnectPoint_forMoving() { return jumpEntriesToEmptyExits(JumpArrival::Entering); }

// ---- operations no flow calls ---------------------------------------------------------------------

void PuzzlePlaytuto::MoveTime_at_EmptyBlock() {
    m_nLowestFeedRow = -1;
    MapData* area = currentArea();
    if (!area) return;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (!m_bUseBlock[r][c] || isFixedFallBlock(m_Block[r][c])) continue;
            const int flow = flowAt(*area, c, r);
            if (flow != MAP_GRAVITY_UP && flow != MAP_GRAVITY_DOWN) continue;
            const int nr = flow == MAP_GRAVITY_UP ? r + 1 : r - 1;
            if (!inGrid(c, nr) || !m_bUseBlock[nr][c] || m_Block[nr][c].m_eBlockType != BLOCK_EMPTY) continue;
            m_nLowestFeedRow = r;
            return;
        }
    }
}

void PuzzlePlaytuto::Check_MoveBlock_for_Gravity(int, int) {}

void PuzzlePlaytuto::Action_BlockBounce_201(platform::Node*) {}

void PuzzlePlaytuto::Action_BlockBounce_202(platform::Node*) {}

void PuzzlePlaytuto::Action_BlockBounce_203(platform::Node*) {}

void PuzzlePlaytuto::Action_BlockBounce_204(platform::Node*) {}
