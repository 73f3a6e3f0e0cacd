// The demo board's refill: new blocks at the create points of the current area and at the exits of
// the previous area's cross-area connections, and the older refill and jump that nothing calls.
//
// A new block is a colour drawn uniformly from the colours in play (six while the ending runs,
// which also stores six as the count); stage 3 under tutorial index 1 never makes colour 1, and
// from stage 7 on about one block in five made at a create point carries the wobbling "Bubble".
// The exits of the previous area take a single draw and never a bubble. Every draw comes from the
// engine's shared generator, in the order colour (and its redraws), then the bubble's draw.
//
// The refill only fills a cell that belongs to the board (m_bUseBlock) and holds no block; the new
// block starts half its size against the cell's flow, small, and falls in under the cell's fall
// record at 350.
#include "tutorialboard/PuzzlePlaytuto.h"

#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sprite.h"

namespace act = platform::act;

namespace {

constexpr float kNewBlockSpeed = 350.f;
constexpr float kGrowFrom = 0.1f;       // a new block starts this small and grows to rest
constexpr float kGrowTime = 0.1f;
constexpr float kBlockScale = 0.5f;
constexpr float kSlideTime = 0.1f;      // the older refill's move into the cell
constexpr int kZBlock = 10;

constexpr int kEndingColours = 6;       // colours in play while the ending runs
constexpr int kRedrawStage = 3;         // the stage whose first tutorial never makes colour 1
constexpr int kRedrawTutoIndex = 1;
constexpr int kBubbleFromStage = 7;     // bubbles appear from this stage on
constexpr int kBubbleDrawMax = 9;       // the bubble's draw: 0 to 9, a bubble for 0 and 1
constexpr int kBubbleDrawHit = 1;
constexpr int kBalloonDraw = 6;         // the seventh colour is the balloon

constexpr const char* kColourFrames[] = {"block_basic0001.png", "block_basic0002.png", "block_basic0003.png",
                                         "block_basic0004.png", "block_basic0005.png", "block_basic0006.png",
                                         "block_special_balloon.png"};

using board_geometry::inGrid;

int flowAt(const MapData& area, int col, int row) { return area.GravityLayer[MapCellIndex(row, col)]; }

}  // namespace

platform::SpriteNode* PuzzlePlaytuto::makeRefillBlock(int col, int row, int flow, bool redraw, bool bubble, float scale) {
    int colours = m_nBlockKindCount;
    if (m_IsEnddingAction) {
        colours = kEndingColours;
        m_nBlockKindCount = kEndingColours;
    }
    int r = platform::random::randInt(0, colours - 1);
    if (redraw && m_MapIndex == kRedrawStage && m_TutoIndex == kRedrawTutoIndex) {
        if (colours > 1) {
            while (r == 0) r = platform::random::randInt(0, colours - 1);
        } else {
            // With one colour in play every draw is colour 1: drawing again would never end.
            platform::log("[PuzzlePlaytuto] refill: %d colours, colour 1 kept at %d %d", colours, col, row);
        }
    }

    const bool known = r >= 0 && r <= kBalloonDraw;
    platform::SpriteNode* sprite = makeBuildSprite(known ? kColourFrames[r] : kColourFrames[0]);
    BlockTypeTuto& cell = m_Block[row][col];
    cell = BlockTypeTuto();
    cell.m_pSprite = sprite;
    cell.m_eBlockType = r + 1;
    if (sprite) {
        if (!known) sprite->setColor(platform::Color3B(255, 255, 255));
        sprite->setPosition(board_geometry::EntryPoint(m_posCell[row][col], sprite->contentSize(), flow));
        sprite->setScale(scale);
        addChild(sprite, kZBlock);
    }
    if (bubble) {
        const int draw = platform::random::randInt(0, kBubbleDrawMax);
        if (draw <= kBubbleDrawHit && m_MapIndex >= kBubbleFromStage) Make_Block_Bubble(sprite);
    }
    return sprite;
}

bool PuzzlePlaytuto::refillCells(bool withFallRecord) {
    MapData* area = currentArea();
    if (!area) return false;
    bool made = false;

    auto fill = [&](int col, int row, bool createPoint) {
        if (!inGrid(col, row) || !m_bUseBlock[row][col] || m_Block[row][col].m_eBlockType != BLOCK_EMPTY) return;
        const int flow = flowAt(*area, col, row);
        const platform::Vec2 centre = m_posCell[row][col];
        platform::SpriteNode* sprite =
            makeRefillBlock(col, row, flow, createPoint, createPoint, withFallRecord ? kGrowFrom : kBlockScale);
        if (withFallRecord) {
            if (sprite) sprite->run(act::scaleTo(kGrowTime, kBlockScale));
            MoveInfoTuto& fall = m_MoveInfo[row][col];
            fall.m_bMoving = true;
            fall.m_fSpeed = kNewBlockSpeed;
            fall.m_nGravity = flow;
            fall.m_posTarget = centre;
        } else if (sprite) {
            sprite->run(act::moveTo(kSlideTime, centre));
        }
        made = true;
    };

    for (const platform::Vec2& point : area->CreatePoint) fill(int(point.x), int(point.y), true);

    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    MapData* previous = parser && m_MapSubIndex > 0 ? parser->getMapDataTuto(m_MapSubIndex - 1) : nullptr;
    if (previous) {
        for (const MapConnectPoint& link : previous->ConnectPoint) {
            if (link.SourceArea != link.TargetArea) fill(link.TargetCol, link.TargetRow, false);
        }
    }
    return made;
}

bool PuzzlePlaytuto::CreateBlock_CreatePoint_forMoving() { return refillCells(true); }

bool PuzzlePlaytuto::CreateBlock_CreatePoint() { return refillCells(false); }

bool PuzzlePlaytuto::CreateBlock_ConnectPoint() { return jumpEntriesToEmptyExits(JumpArrival::Sliding); }
