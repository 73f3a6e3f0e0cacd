// Building the demo board's obstacle layers: drop objects, stone tiles and butterfly stones (the
// passes that run before the block pass), the top layer (boxes and web locks), the bottom layer,
// the hidden objects, the connection and exit pictures, and the unused palette.
//
// Invariants: the drop-object, stone-tile and butterfly passes visit columns 0 to 8 and, within a
// column, rows 8 down to 0, and drop a sprite a cell still references before they replace it;
// the top, bottom and statue passes visit rows then columns and add to a reset board; top pieces
// are children of the cell's block sprite, so a cell without one gets none; a hidden object is
// made by the statue pass only (one record and one sprite per object); the connection and exit
// lists hold exactly the pictures of the current area (a second pass replaces them) and without a
// level header no connection picture is drawn. Level-file cells arrive range-checked from the
// level reader and are asserted here.
#include <cassert>
#include <cstdio>
#include <string>

#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace act = platform::act;

namespace {

constexpr float kBlockScale = 0.5f;
constexpr float kTileScale = 1.0f;
constexpr float kPopInStartScale = 0.2f;
constexpr float kLayerStartScale = 0.4f;    // stone tiles and bottom pieces before their pop-in
constexpr float kStoneFirstScale = 0.3f;    // a stone tile of the first build before its bounce
constexpr float kStoneBounceTime = 0.5f;
constexpr float kInfectFrameRebuild = 0.05f;
constexpr float kInfectFrameFirst = 0.03f;
constexpr int kZBlock = 10;
// The board draws children in z order, so stone tiles and butterfly stones at 2100 stand over the
// blocks at 10 and over the connection pictures at 100.
constexpr int kZStone = 2100;
constexpr int kZBottom = 2;
// Good infection sits above the other bottom pieces at 2 but still under the blocks at 10.
constexpr int kZGoodInfection = 5;
// Being lower than kZBottom is what hides the object: ice or a hidden tile on the same cell is
// drawn over it.
constexpr int kZStatue = 1;
constexpr int kZConnection = 100;
constexpr int kZOutGate = 1;
constexpr float kStatueShift = 38.f;        // a hidden object's corner is the cell's lower left
constexpr float kConnectionShift = 19.f;

// The result is in the node's own coordinates, where its children are placed, so the node's scale
// plays no part: a content size of 80 by 60 gives (40, 30) whether the node is drawn at 0.5 or at
// 1.0.
platform::Vec2 contentCentre(const platform::Node* node) {
    const platform::Size size = node->contentSize();
    return platform::Vec2(size.width * 0.5f, size.height * 0.5f);
}

// A named child at the centre of its parent's content.
platform::SpriteNode* addDecoration(platform::Node* parent, const char* name, const char* frame, int z) {
    // A missing frame gives null and leaves the parent unchanged, so a caller that wants to run an
    // action on the child has to test the result first.
    platform::SpriteNode* child = PuzzlePlaytuto::makeBuildSprite(frame);
    if (!child) return nullptr;
    child->setName(name);
    child->setPosition(contentCentre(parent));
    parent->addChild(child, z);
    return child;
}

// The butterfly's flutter: two blinks, then a small shake about the centre.
platform::Action* flutter(const platform::Vec2& centre) {
    // The moves go to absolute positions, so the centre must be given in the coordinates of the
    // sprite's parent. The last move returns to the centre, which makes each round start where the
    // one before began. One round takes 4.4 seconds: 0.6 of fades, 2.3 of waits and 1.5 of moves.
    return act::forever(act::sequence({
        act::fadeOut(0.1f), act::fadeIn(0.1f), act::wait(1.3f), act::fadeOut(0.1f), act::fadeIn(0.1f),
        act::fadeOut(0.1f), act::fadeIn(0.1f), act::moveTo(0.5f, centre + platform::Vec2(4.f, 4.f)),
        act::moveTo(0.5f, centre + platform::Vec2(-4.f, -4.f)), act::moveTo(0.5f, centre), act::wait(1.0f),
    }));
}

// A bad cell stops a build with asserts on. With NDEBUG the assert disappears and the false result
// takes over: callers skip the cell and so never index the cell arrays with it.
bool cellInRange(int col, int row) {
    const bool ok = board_geometry::inGrid(col, row);
    assert(ok && "level cell outside the 9 x 9 board");
    return ok;
}

// One row turns a bottom-layer code into the kind and level stored in the ice record, plus the
// picture and its z order.
struct BottomPiece {
    int code;
    int kind;
    int level;
    const char* frame;
    int z;
};

constexpr BottomPiece kBottoms[] = {
    {20, ICE_ICE, 1, "tile_ice_a0001.png", kZBottom},
    {21, ICE_ICE, 2, "tile_ice_a0002.png", kZBottom},
    {22, ICE_ICE, 3, "tile_ice_a0003.png", kZBottom},
    {40, ICE_BAD_INFECTION, 1, "map_bottom_infect_bad_10.png", kZBottom},
    {70, ICE_HIDDEN_TILE, 1, "hidden_tiles_01.png", kZBottom},
    {71, ICE_HIDDEN_TILE, 2, "hidden_tiles_02.png", kZBottom},
    {130, ICE_GOOD_INFECTION, 1, "map_bottom_infect_good.png", kZGoodInfection},
};

// The scan compares codes, so the order of the rows does not matter as long as no code appears
// twice. The pointer leads into the constant table and stays valid for the whole run.
const BottomPiece* bottomFor(int code) {
    for (const BottomPiece& b : kBottoms) {
        if (b.code == code) return &b;
    }
    // Null means the code has no bottom piece, as with 23, and the caller leaves the ice record of
    // that cell untouched.
    return nullptr;
}

// The width and height count cells, not pixels, and are copied into the record of the object.
struct StatuePiece {
    const char* frame;
    int width;
    int height;
};

// The statue pass indexes this table with the code minus MAP_TOP_STATUE_1X2, so the rows must stay
// in the order of the codes.
constexpr StatuePiece kStatues[] = {
    {"hidden_object_1x2.png", 1, 2},
    {"hidden_object_2x2.png", 2, 2},
    {"hidden_object_2x3.png", 2, 3},
};

// The palette rows: the background, then colours 1 to 6.
constexpr std::uint8_t kPalette[7][7][3] = {
    {{255, 255, 255}, {113, 141, 191}, {233, 78, 96}, {254, 206, 108}, {119, 194, 153}, {165, 84, 125}, {255, 132, 83}},
    {{36, 50, 103}, {123, 189, 201}, {232, 77, 96}, {254, 205, 108}, {44, 172, 117}, {164, 84, 125}, {225, 120, 92}},
    {{251, 243, 230}, {64, 88, 114}, {233, 78, 96}, {244, 189, 109}, {100, 159, 131}, {165, 84, 125}, {255, 132, 83}},
    {{82, 66, 121}, {138, 173, 222}, {235, 73, 87}, {255, 206, 99}, {108, 167, 148}, {199, 94, 153}, {255, 128, 98}},
    {{102, 39, 70}, {102, 126, 186}, {255, 40, 100}, {255, 210, 132}, {122, 191, 154}, {217, 176, 217}, {225, 147, 92}},
    {{244, 222, 193}, {91, 105, 136}, {189, 88, 54}, {214, 155, 45}, {130, 141, 74}, {135, 78, 88}, {251, 132, 99}},
    {{5, 93, 97}, {112, 159, 212}, {235, 73, 87}, {255, 217, 121}, {119, 194, 152}, {199, 94, 153}, {255, 128, 98}},
};
// This must equal the first dimension of kPalette, because it bounds both the random draw and the
// final range check.
constexpr int kPaletteRows = 7;
constexpr int kPaletteEarlyStage = 6;  // stages below it always take row 1
// The cycle is the 7 rows times 5 stages each. A longer cycle would let the division give a row
// past the end of the table.
constexpr int kPaletteCycle = 35;
constexpr int kPaletteStagesPerRow = 5;

}  // namespace

// ---- drop objects, stone tiles, butterfly stones ------------------------------------------------------

void PuzzlePlaytuto::buildDropObjects(bool rebuild) {
    logBuildScreenSizes();
    MapData* area = currentArea();
    if (!area) return;
    static const char* const kObjects[] = {"object_mission_a.png", "object_mission_a02.png", "object_mission_a03.png"};
    static const int kTypes[] = {BLOCK_DROP_OBJECT_1, BLOCK_DROP_OBJECT_2, BLOCK_DROP_OBJECT_3};
    for (int c = 0; c < kCols; ++c) {
        // The scan has to run from row 8 upwards, because the break on a filled cell gives up all
        // the rows with a smaller index in that column.
        for (int r = kRows - 1; r >= 0; --r) {
            if (!isBuildCell(c, r)) continue;
            // Each cell is visited once, so a cell found filled here was filled before this pass
            // began. That makes the order of the passes matter: with stone tiles already placed,
            // drop objects above a stone in the same column would not be made.
            BlockTypeTuto& cell = m_Block[r][c];
            // A filled cell ends the column: objects above it have nowhere to fall from.
            if (cell.m_eBlockType != BLOCK_EMPTY) break;
            const int code = area->BlockLayer[MapCellIndex(r, c)];
            // Other codes leave the cell empty for later passes and the scan goes on up the
            // column. Codes 30 to 32 become index 0 to 2, so 31 takes the second picture and
            // BLOCK_DROP_OBJECT_2.
            if (code < 30 || code > 32) continue;
            const int k = code - 30;
            // This has to come before the pointer is overwritten. Otherwise the old sprite would
            // stay a child of the board with no cell pointing at it.
            releaseCellSprite(c, r);
            // The type is set before the sprite is made, so even when the frame is missing the
            // cell counts as filled and the block pass leaves it alone.
            cell.m_eBlockType = kTypes[k];
            cell.m_eSpecialType = 0;
            cell.m_nHp = 0;
            cell.m_nTopType = 0;
            if (rebuild) {
                platform::SpriteNode* object = makeBuildSprite(kObjects[k]);
                cell.m_pSprite = object;
                if (!object) continue;
                object->setPosition(m_posCell[r][c]);
                object->setScale(kPopInStartScale);
                addChild(object, kZBlock);
                popInPiece(object, board_geometry::EntranceDelay(c, r), kBlockScale, true);
                continue;
            }
            // The first build's carrier holds a sparkle behind the object.
            platform::SpriteNode* carrier = makeBuildSprite(kObjects[0]);
            // The cell refers to the carrier, not to the visible object, so whatever moves or
            // removes the cell's sprite takes the sparkle and the object along. The carrier uses
            // the first object's frame whatever the code is; the picture that matches the code is
            // the child added last.
            cell.m_pSprite = carrier;
            if (!carrier) continue;
            carrier->setPosition(m_posCell[r][c]);
            carrier->setOpacity(0);
            carrier->setScale(kBlockScale);
            addChild(carrier, kZBlock);
            const platform::Vec2 centre = contentCentre(carrier);
            if (platform::SpriteNode* sparkle = makeBuildSprite("eff_mission_object_001.png")) {
                sparkle->setPosition(centre);
                sparkle->setOpacity(0);
                // The child scale multiplies with the carrier's 0.5, so 2.0 shows the sparkle at
                // its own size.
                sparkle->setScale(2.0f);
                // The wait is drawn once per sparkle, between 3 and 5 seconds, and then kept for
                // every round, so several objects do not sparkle in step. The fades add up to 1.0
                // second, the same as the half turn beside them, so a round lasts the wait plus
                // one second.
                const float wait = 3.f + 2.f * platform::random::randReal01();
                sparkle->run(act::forever(act::sequence({
                    act::wait(wait),
                    act::together({act::sequence({act::fadeIn(0.5f), act::wait(0.3f), act::fadeOut(0.2f)}),
                                   act::rotateBy(1.f, 180.f)}),
                })));
                // The sparkle's 0 against the object's kZBlock keeps it behind the object.
                carrier->addChild(sparkle, 0);
            }
            if (platform::SpriteNode* object = makeBuildSprite(kObjects[k])) {
                object->setPosition(centre);
                carrier->addChild(object, kZBlock);
            }
        }
    }
}

void PuzzlePlaytuto::CreateMapObject_Stone_ActionPlay() { buildDropObjects(true); }

void PuzzlePlaytuto::CreateMapObject_Stone() { buildDropObjects(false); }

void PuzzlePlaytuto::buildStoneTiles(bool rebuild) {
    logBuildScreenSizes();
    MapData* area = currentArea();
    if (!area) return;
    static const char* const kTiles[] = {"tile_stone_a0004.png", "tile_stone_a0003.png", "tile_stone_a0002.png",
                                         "tile_stone_a0001.png"};
    for (int c = 0; c < kCols; ++c) {
        for (int r = kRows - 1; r >= 0; --r) {
            if (!isBuildCell(c, r)) continue;
            const int code = area->BlockLayer[MapCellIndex(r, c)];
            // Unlike the drop-object pass, this one does not look at the type already in the cell:
            // a stone code replaces whatever is there.
            if (code < 10 || code > 13) continue;
            releaseCellSprite(c, r);
            BlockTypeTuto& cell = m_Block[r][c];
            cell.m_eBlockType = BLOCK_STONE;
            cell.m_eSpecialType = 0;
            // Codes 10 to 13 give 1 to 4 hit points. The picture numbers run the other way: code
            // 10 shows a0004 with 1 point and code 13 shows a0001 with 4.
            cell.m_nHp = code - 9;
            cell.m_nTopType = 0;
            platform::SpriteNode* tile = makeBuildSprite(kTiles[code - 10]);
            cell.m_pSprite = tile;
            if (!tile) continue;
            tile->setPosition(m_posCell[r][c]);
            addChild(tile, kZStone);
            if (rebuild) {
                // The rebuild's tile is hidden until its entrance delay has passed, then grows
                // from 0.4 to 1.0.
                tile->setScale(kLayerStartScale);
                popInPiece(tile, board_geometry::EntranceDelay(c, r), kTileScale, true);
            } else {
                // The first build's tile is visible from the start and bounces up at once, with no
                // delay by cell.
                tile->setScale(kStoneFirstScale);
                tile->run(act::ease(act::EaseKind::BounceOut, act::scaleTo(kStoneBounceTime, kTileScale)));
            }
        }
    }
}

void PuzzlePlaytuto::CreateMapObject_Stone_Crash_ActionPlay() { buildStoneTiles(true); }

void PuzzlePlaytuto::CreateMapObject_Stone_Crash() { buildStoneTiles(false); }

void PuzzlePlaytuto::buildButterflies(bool rebuild) {
    logBuildScreenSizes();
    MapData* area = currentArea();
    if (!area) return;
    for (int c = 0; c < kCols; ++c) {
        for (int r = kRows - 1; r >= 0; --r) {
            if (!isBuildCell(c, r)) continue;
            const int code = area->BlockLayer[MapCellIndex(r, c)];
            if (code < 150 || code > 159) continue;
            releaseCellSprite(c, r);
            BlockTypeTuto& cell = m_Block[r][c];
            cell.m_eBlockType = BLOCK_BUTTERFLY_STONE;
            cell.m_eSpecialType = 0;
            // Codes 150 to 159 give 1 to 10 hit points.
            cell.m_nHp = code - 149;
            cell.m_nTopType = 0;
            // Codes 151 to 159 share one base tile. From 154 on no decoration is added either, so
            // those stones look alike and differ only in hit points.
            platform::SpriteNode* base = makeBuildSprite(code == 150 ? "tile_special_05.png" : "tile_special_01.png");
            cell.m_pSprite = base;
            if (!base) continue;
            base->setPosition(m_posCell[r][c]);
            base->setScale(kTileScale);
            addChild(base, kZStone);
            const platform::Vec2 centre = contentCentre(base);
            switch (code) {
                case 150:
                    if (auto* s = addDecoration(base, "Sub_1", "tile_special_06.png", 1)) s->run(flutter(centre));
                    break;
                case 151:
                    addDecoration(base, "Sub_2", "tile_special_03.png", 1);
                    if (auto* s = addDecoration(base, "Sub_3", "tile_special_04.png", 2)) s->run(flutter(centre));
                    break;
                case 152:
                    if (auto* s = addDecoration(base, "Sub_4", "tile_special_02.png", 1)) {
                        // The opacity dips to 200 and returns to 255 rather than fading out, so
                        // the piece stays in view throughout its 1.1 second round.
                        s->run(act::forever(
                            act::sequence({act::fadeTo(0.3f, 200), act::fadeTo(0.3f, 255), act::wait(0.5f)})));
                    }
                    break;
                case 153: addDecoration(base, "Sub_5", "tile_special_a02.png", 1); break;
                default: break;
            }
            // The base is already at kTileScale and is not hidden, so the pop-in ends at the size
            // it starts from and the stone is in view from the first frame.
            if (rebuild) popInPiece(base, board_geometry::EntranceDelay(c, r), kTileScale, false);
        }
    }
}

void PuzzlePlaytuto::CreateMapObject_Stone_Butterfly_Action() { buildButterflies(true); }

void PuzzlePlaytuto::CreateMapObject_Stone_Butterfly() { buildButterflies(false); }

// ---- top layer ---------------------------------------------------------------------------------------------

void PuzzlePlaytuto::CreateMapBlock_ForTop() {
    logBuildScreenSizes();
    MapData* area = currentArea();
    if (!area) return;
    // This pass must run after the block pass, since it hangs its pieces on the sprites made
    // there.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (!isBuildCell(c, r)) continue;
            const int code = area->TopLayer[MapCellIndex(r, c)];
            const bool box = code >= MAP_TOP_BOX_1 && code <= MAP_TOP_BOX_4;
            // The top layer also carries the hidden-object codes, which CreateMapObject_Statue
            // reads, so codes outside the box range and the web are passed over without a log
            // line.
            if (!box && code != MAP_TOP_WEB) continue;
            BlockTypeTuto& cell = m_Block[r][c];
            platform::SpriteNode* block = cell.m_pSprite;
            // The pieces ride on the block sprite: a cell without one (a big block's covered cell)
            // gets none.
            if (!block) {
                // The cell's m_nTopType is left as it was, so it does not count as locked by a box
                // or web that is not there.
                platform::log("[PuzzlePlaytuto] top code %d at (%d, %d) has no block to sit on", code, c, r);
                continue;
            }
            const platform::Size size = block->contentSize();
            const float w2 = size.width * 0.5f, h2 = size.height * 0.5f;
            // Offsets are in the block's own coordinates and shrink with it: on a block resting at
            // 0.5, the ribbon's 18 appears as 9 on the board. The cast on the null return gives
            // both returns the same type, which the lambda's deduced return type requires.
            auto piece = [&](const char* name, const char* frame, float dy, int z) {
                platform::SpriteNode* p = makeBuildSprite(frame);
                if (!p) return static_cast<platform::SpriteNode*>(nullptr);
                p->setName(name);
                p->setPosition(w2, h2 + dy);
                block->addChild(p, z);
                return p;
            };
            if (box) {
                // Make_Block_Action holds a block still only when it finds both this type and a
                // child named BoxBottom, so the value and the name must change together. The web's
                // 1 and Spider form the same kind of pair.
                cell.m_nTopType = 2;
                // Pieces add up with the layers: the third box code gives 3 layers and draws the
                // bottom, the top and the line, but not the ribbon.
                const int layers = code - MAP_TOP_BOX_1 + 1;
                piece("BoxBottom", "map_top_box_down.png", 0.f, 1);
                if (layers >= 2) piece("BoxTop", "map_top_box_up.png", -14.f, 1);
                if (layers >= 3) piece("BoxLine", "map_top_box_lock.png", -6.f, 1);
                if (layers >= 4) piece("BoxRibbon", "map_top_box_kraken.png", 18.f, 1);
            } else {
                cell.m_nTopType = 1;
                if (platform::SpriteNode* web = piece("Spider", "map_top_web.png", 0.f, 10)) {
                    web->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
                    web->setScale(2.0f);
                }
            }
        }
    }
}

// ---- bottom layer and hidden objects ------------------------------------------------------------------

void PuzzlePlaytuto::buildBottomLayer(bool rebuild) {
    MapData* area = currentArea();
    if (!area) return;
    // The list holds plain pointers while m_vecInfectBadFrame keeps the frames. It is gathered
    // once, without the null entries, and reused for each infected cell.
    std::vector<platform::Frame*> infectFrames;
    for (const auto& f : m_vecInfectBadFrame) {
        if (f) infectFrames.push_back(f.get());
    }
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (!isBuildCell(c, r)) continue;
            const BottomPiece* entry = bottomFor(area->BottomLayer[MapCellIndex(r, c)]);
            if (!entry) continue;
            Object_Ice_TypeTuto& ice = m_Ice[r][c];
            platform::SpriteNode* sprite = makeBuildSprite(entry->frame);
            ice.m_pSprite = sprite;
            // The record is filled in before the sprite is checked, so a missing picture still
            // leaves a bottom piece with its kind and level in the cell.
            ice.m_eIceType = entry->kind;
            ice.m_nLevel = entry->level;
            if (entry->kind == ICE_GOOD_INFECTION) {
                // These flags are also set ahead of the sprite check, so a good infection counts
                // even if its picture could not be made.
                m_bIceAction[r][c] = true;
                m_bGoodInfection = true;
            }
            if (!sprite) continue;
            sprite->setPosition(m_posCell[r][c]);
            sprite->setScale(kTileScale);
            addChild(sprite, entry->z);
            const float delay = board_geometry::EntranceDelay(c, r);
            // Without any loaded frames the infection keeps the still picture from the table.
            if (entry->kind == ICE_BAD_INFECTION && !infectFrames.empty()) {
                platform::FrameAnimation* anim =
                    platform::FrameAnimation::create(infectFrames, rebuild ? kInfectFrameRebuild : kInfectFrameFirst);
                // The rebuild waits the same delay as the pop-in below, so the animation starts
                // when the piece appears instead of running while it is hidden.
                if (anim) sprite->run(rebuild ? act::sequence({act::wait(delay), act::frames(anim)}) : act::frames(anim));
            }
            // Hidden tiles stand at full size at once in both builds. If they waited like the ice,
            // an object already placed beneath them would be in plain view until the delay ended.
            if (rebuild && entry->kind != ICE_HIDDEN_TILE) {
                sprite->setScale(kLayerStartScale);
                popInPiece(sprite, delay, kTileScale, true);
            }
        }
    }
}

void PuzzlePlaytuto::CreateMapObject_Ice_ActionPlay() { buildBottomLayer(true); }

void PuzzlePlaytuto::CreateMapObject_Ice() { buildBottomLayer(false); }

void PuzzlePlaytuto::CreateMapObject_Statue() {
    MapData* area = currentArea();
    if (!area) return;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (!isBuildCell(c, r)) continue;
            const int code = area->TopLayer[MapCellIndex(r, c)];
            if (code < MAP_TOP_STATUE_1X2 || code > MAP_TOP_STATUE_2X3) continue;
            const int kind = code - MAP_TOP_STATUE_1X2;
            platform::SpriteNode* sprite = makeBuildSprite(kStatues[kind].frame);
            // Here a missing picture means no record at all, unlike the ice pass, which keeps its
            // record.
            if (!sprite) continue;
            sprite->setAnchorPoint(platform::Vec2(0.f, 0.f));
            // With the anchor at the lower left, the position is the corner of the picture. A cell
            // centre at (100, 200) puts it at (62, 162), and the object reaches right and up from
            // there over its width and height in cells.
            sprite->setPosition(m_posCell[r][c] - platform::Vec2(kStatueShift, kStatueShift));
            addChild(sprite, kZStatue);
            Object_StatueTuto statue;
            statue.m_pSprite = sprite;
            statue.m_nKind = kind;
            statue.m_nWidth = kStatues[kind].width;
            statue.m_nHeight = kStatues[kind].height;
            // The column and row name the object's lower left cell; the other cells it covers
            // follow from the width and height.
            statue.m_nCol = c;
            statue.m_nRow = r;
            statue.m_bFound = false;
            m_vecStatue.push_back(statue);
        }
    }
}

// ---- connection and exit pictures ------------------------------------------------------------------

void PuzzlePlaytuto::CreateConnection_IN_Image() {
    for (platform::SpriteNode* sprite : m_vecConnectImage) {
        // A sprite that has already left its parent is only dropped from the list.
        if (sprite && sprite->parent()) sprite->removeFromParentAndCleanup(true);
    }
    m_vecConnectImage.clear();
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    MapDataLight* head = tutoHeader();
    MapData* current = currentArea();
    // The area count is the header's: without one there is nothing to draw.
    if (!parser || !head || !current) return;
    auto place = [&](bool entry, int col, int row) {
        if (!cellInRange(col, row)) return;
        platform::SpriteNode* sprite = makeBuildSprite(entry ? "map_warp_start_eff.png" : "map_warp_end_eff.png");
        if (!sprite) return;
        sprite->setBlend(platform::blend::kSrcColor, platform::blend::kOne);
        float turn = 0.f;
        platform::Vec2 shift;
        const float s = kConnectionShift;
        // Gravity in the cell decides the side. The entry picture is shifted 19 along the pull and
        // the exit picture 19 against it, turned by half a circle from each other. With gravity
        // down, the entry has turn 0 and shift (0, -19), the exit turn 180 and shift (0, 19). Any
        // other value leaves the picture unturned at the cell's centre.
        switch (current->GravityLayer[MapCellIndex(row, col)]) {
            case MAP_GRAVITY_LEFT: turn = entry ? 90.f : 270.f; shift = platform::Vec2(entry ? -s : s, 0.f); break;
            case MAP_GRAVITY_RIGHT: turn = entry ? 270.f : 90.f; shift = platform::Vec2(entry ? s : -s, 0.f); break;
            case MAP_GRAVITY_UP: turn = entry ? 180.f : 0.f; shift = platform::Vec2(0.f, entry ? s : -s); break;
            case MAP_GRAVITY_DOWN: turn = entry ? 0.f : 180.f; shift = platform::Vec2(0.f, entry ? -s : s); break;
            default: break;
        }
        sprite->setRotation(turn);
        sprite->setPosition(m_posCell[row][col] + shift);
        if (platform::SpriteNode* arrow = makeBuildSprite(entry ? "map_warp_start.png" : "map_warp_end.png")) {
            // The anchor at the middle of the lower edge keeps the arrow's foot in place while its
            // height swings between 1.0 and 0.7. As a child of the picture it also follows the
            // turn chosen above.
            arrow->setAnchorPoint(platform::Vec2(0.5f, 0.f));
            arrow->setPosition(sprite->contentSize().width * 0.5f, 0.f);
            arrow->run(act::forever(act::sequence({act::scaleTo(1.5f, 1.0f, 0.7f), act::scaleTo(1.5f, 1.0f, 1.0f)})));
            sprite->addChild(arrow);
        }
        addChild(sprite, kZConnection);
        m_vecConnectImage.push_back(sprite);
    };
    // All areas are searched, because a connection that ends in the current area may be listed
    // under another one. The two ends are tested separately, so a connection that starts and ends
    // here gets both pictures.
    for (int a = 0; a < head->Area_Total; ++a) {
        MapData* area = parser->getMapDataTuto(a);
        if (!area) continue;
        for (const MapConnectPoint& p : area->ConnectPoint) {
            if (p.SourceArea == m_MapSubIndex) place(true, p.SourceCol, p.SourceRow);
            if (p.TargetArea == m_MapSubIndex) place(false, p.TargetCol, p.TargetRow);
        }
    }
}

void PuzzlePlaytuto::CreateObjectOutGate_Image() {
    for (platform::SpriteNode* sprite : m_vecOutGateImage) {
        if (sprite && sprite->parent()) sprite->removeFromParentAndCleanup(true);
    }
    m_vecOutGateImage.clear();
    MapData* area = currentArea();
    if (!area) return;
    for (const platform::Vec2& p : area->OutGatePoint) {
        // The point holds a column in x and a row in y, not a position on the screen; the
        // conversion cuts off any fraction.
        const int col = int(p.x), row = int(p.y);
        if (!cellInRange(col, row)) continue;
        if (platform::SpriteNode* gate = makeBuildSprite("map_bottom_mission.png")) {
            gate->setPosition(m_posCell[row][col]);
            addChild(gate, kZOutGate);
            m_vecOutGateImage.push_back(gate);
        }
    }
}

// ---- palette ---------------------------------------------------------------------------------------------

void PuzzlePlaytuto::setting_Color() {
    int p = 0;
    if (MapDataLight* head = tutoHeader()) {
        switch (head->TargetTypeAt(0)) {
            case 20: {
                // These are the three rows that the light test below picks out.
                static const int kIceRows[] = {0, 2, 5};
                p = kIceRows[platform::random::randInt(0, 2)];
                break;
            }
            case 30: p = 6; break;
            case 40: p = 4; break;
            case 90: p = 5; break;
            case 100: p = 3; break;
            case 130: p = 1; break;
            // The row is drawn again on each call, so the same stage can come up in different
            // colours.
            default: p = platform::random::randInt(0, kPaletteRows - 1); break;
        }
    } else {
        // Without a header the row follows the stage, five stages to a row: 12 gives row 2, 34
        // gives row 6 and 35 starts again at row 0.
        p = (m_MapIndex % kPaletteCycle) / kPaletteStagesPerRow;
    }
    // This comes after the choice by target so that it overrides it: stages below 6 get row 1
    // whatever their target is.
    if (m_MapIndex < kPaletteEarlyStage) p = 1;
    // The row indexes kPalette directly, so this check keeps the read inside the table if a case
    // above is ever given a row it does not have.
    if (p < 0 || p >= kPaletteRows) p = 1;
    m_nColorIndex = p;
    for (int i = 0; i < 7; ++i) {
        m_colorBlock[i] = platform::Color3B(kPalette[p][i][0], kPalette[p][i][1], kPalette[p][i][2]);
    }
    // Rows 0, 2 and 5 have pale backgrounds, row 0 pure white, so entries 7 and 8 become greys
    // there. On the darker rows both are white. A new pale row has to be added to this test.
    const bool light = p == 0 || p == 2 || p == 5;
    m_colorBlock[7] = light ? platform::Color3B(140, 140, 140) : platform::Color3B(255, 255, 255);
    m_colorBlock[8] = light ? platform::Color3B(99, 102, 104) : platform::Color3B(255, 255, 255);
}

// ---- makers with nothing to make -------------------------------------------------------------------------

void PuzzlePlaytuto::Make_GoodInfection_Effect(platform::Node*) {}
void PuzzlePlaytuto::CreateMapObject_Hole() {}
void PuzzlePlaytuto::CreateMapObject_TopLine() {}
void PuzzlePlaytuto::CreateMapObject_TopLine_ActionPlay() {}

void PuzzlePlaytuto::Check_Hole_Direction(int, int) {
    // Reads the screen sizes a hole's direction would be measured against; nothing uses them.
    const platform::Runtime& rt = platform::Runtime::instance();
    const platform::Size visible = rt.visibleSize();
    const platform::Vec2 origin = rt.visibleOrigin();
    const platform::Size window = rt.winSize();
    (void)visible;
    (void)origin;
    (void)window;
}
