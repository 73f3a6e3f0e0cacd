// Building an area of the board: level codes into cells and sprites, the board mask, tiles and
// outline, spawn markers, connection and exit-gate images, and the objects of the top and bottom
// layers with their animated twins for an area reached during the level.
#include <cassert>
#include <cstdio>

#include "board/BoardActions.h"
#include "board/PuzzlePlay.h"
#include "fx/FxManager.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "board/PuzzlePlayCells.h"

namespace act = platform::act;

using board_cells::endTouchProduction;

namespace {

// Resting scale of colour and special blocks. Make_Block_Action sets it too, so both places have
// to agree, or a special block would settle at a different size from its neighbours.
constexpr float kBlockScale = 0.5f;
constexpr int kZBlock = 10;
constexpr int kZBlockHigh = 20;
constexpr int kZStone = 2100;
// Markers are added to the board node itself and not to the sprite batch, so this value competes
// with the board's other direct children.
constexpr int kZMarker = 200000;
// The idle hint's light edges, above every block of the block layer.
constexpr int kZGuideLine = 100000;

// A cell of a level grid, checked: the reader only hands on cells inside the board.
bool cellOk(int col, int row) {
    // MapCellInRange takes the row first, while the helpers in this file take the column first.
    // With assertions compiled out, a bad cell gives false and the caller skips it.
    const bool ok = MapCellInRange(row, col);
    assert(ok && "level cell outside the 9 x 9 board");
    return ok;
}

// Returns null when the frame is missing, after logging its name, so callers test the result
// before they place the sprite.
platform::SpriteNode* makeSprite(const std::string& frame) {
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame);
    if (!sprite) platform::log("[PuzzlePlay] no sprite frame %s", frame.c_str());
    return sprite;
}

// Hidden, then: wait the delay, show, grow to the normal scale with back-out easing.
void runEntrance(platform::SpriteNode* sprite, float delay, float normalScale) {
    // The growth starts from whatever scale the sprite has at that moment, so the caller sets the
    // start scale first. A sprite already at normalScale simply appears after the delay. The whole
    // run takes delay plus 0.5 seconds.
    sprite->setVisible(false);
    sprite->run(act::sequence({act::wait(delay), act::show(),
                               act::ease(platform::act::EaseKind::BackOut, act::scaleTo(0.5f, normalScale))}));
}

}  // namespace

// ---- level codes ------------------------------------------------------------------------------

void PuzzlePlay::releaseCellSprite(int col, int row, bool stopWiggle) {
    // A reference to the cell's pointer, so that clearing it below clears the board's record as
    // well. Type, Hp and the other fields stay as they are. The indices are not checked here;
    // callers pass cells already known to be on the board.
    platform::SpriteNode*& sprite = Blocks[row][col].Sprite;
    if (!sprite) return;
    endTouchProduction(sprite);
    if (stopWiggle) MatchAble_Action_Stop(sprite);
    if (sprite->parent()) sprite->removeFromParentAndCleanup(true);
    sprite = nullptr;
}

// Turns one block-layer code into a cell's Type, Special, Hp and sprite. The code first picks the
// frame, layer, scales and release mode; then the old sprite goes, and the new one is made, placed
// and started in one common tail. The returned reference is the live board cell, and its Sprite is
// null if the frame could not be loaded.
BlockType& PuzzlePlay::MakeBlockSprite(int col, int row, int code, platform::Node* parent, bool animated) {
    // Static so that the reference returned for a bad cell stays valid after the call. It is reset
    // on each such call, so nothing a caller wrote into it earlier comes back.
    static BlockType s_none;
    if (!cellOk(col, row)) {
        platform::log("[PuzzlePlay] MakeBlockSprite: no cell %d %d", col, row);
        s_none = BlockType();
        return s_none;
    }
    BlockType& cell = Blocks[row][col];
    // A null parent means the batch, or the board itself when there is no batch. The stone codes
    // further down ignore the parent passed in and make this choice on their own.
    if (!parent) parent = m_pBatch ? static_cast<platform::Node*>(m_pBatch) : this;

    // Big blocks are built by their own maker; part codes leave the cell as it is.
    switch (code) {
        case 164: Make_Big_Block(BLOCK_STRONG_BOX, col, row, parent, code); return cell;
        case 166: Make_Big_Block(BLOCK_COOKIE_CABINET, col, row, parent, code); return cell;
        case 169:
        case 175:
        case 176: Make_Big_Block(BLOCK_WHITE_CHOCOLATE, col, row, parent, code); return cell;
        case 171: Make_Big_Block(BLOCK_BUSH, col, row, parent, code); return cell;
        case 173: Make_Big_Block(BLOCK_BIRD_HOUSE, col, row, parent, code); return cell;
        case 178: Make_Big_Block(BLOCK_DYNAMITE_CAKE, col, row, parent, code); return cell;
        case 165:
        case 167:
        case 172:
        case 174: return cell;
        default: break;
    }

    std::string frame;
    platform::Node* to = parent;
    int z = kZBlock;
    float startScale = 0.2f;
    float normalScale = kBlockScale;
    bool special = false;
    bool white = false;
    bool linear = false;
    // How the cell's previous sprite is treated. With kOverwrite the pointer is simply replaced,
    // so the caller must have released the cell first, as CreateMapBlock and
    // CreateMapBlock_ActionPlay do. The other two modes remove the old sprite here, with or
    // without stopping its wiggle.
    enum { kReleaseFull, kReleaseNoWiggle, kOverwrite } release = kOverwrite;

    auto randomColour = [&] {
        // The max keeps the range valid when BlockKindCount is zero, which then gives the first
        // colour. With a count of 5, n runs from 0 to 4, so the frames are 0001 to 0005 and the
        // types 1 to 5.
        const int n = platform::random::randInt(0, std::max(1, BlockKindCount) - 1);
        static const char* const kColourFrames[] = {"block_basic0001.png", "block_basic0002.png",
                                                    "block_basic0003.png", "block_basic0004.png",
                                                    "block_basic0005.png", "block_basic0006.png",
                                                    "block_special_balloon.png"};
        frame = n <= 6 ? kColourFrames[n] : "block_basic0001.png";
        cell.Type = ENUM_BLOCK_TYPE(n + 1);
        cell.TopType = 0;
        release = kReleaseFull;
        linear = true;
    };

    if (code >= 1 && code <= 6) {
        char name[32];
        std::snprintf(name, sizeof(name), "block_basic%04d.png", code);
        frame = name;
        cell.Type = ENUM_BLOCK_TYPE(code);
        cell.Special = SPECIAL_NONE;
        cell.TopType = 0;
        release = kReleaseFull;
    } else if (code == 7) {
        frame = "block_special_balloon.png";
        cell.Type = BLOCK_BALLOON;
        cell.Special = SPECIAL_NONE;
        cell.TopType = 0;
        release = kReleaseFull;
    } else if (code >= 10 && code <= 13) {
        static const char* const kStones[] = {"tile_stone_a0004.png", "tile_stone_a0003.png",
                                              "tile_stone_a0002.png", "tile_stone_a0001.png"};
        // The frames run backwards against the hit points: code 10 shows a0004 with Hp 1, and code
        // 13 shows a0001 with Hp 4.
        frame = kStones[code - 10];
        cell.Type = BLOCK_STONE;
        cell.Hp = code - 9;
        // Stones go to the batch whatever parent was passed, at a depth far above the ordinary
        // blocks.
        to = m_pBatch ? static_cast<platform::Node*>(m_pBatch) : this;
        z = kZStone;
        startScale = 0.3f;
        normalScale = 1.0f;
        release = kReleaseNoWiggle;
    } else if (code >= 30 && code <= 32) {
        static const char* const kDrops[] = {"object_mission_a.png", "object_mission_a02.png", "object_mission_a03.png"};
        static const ENUM_BLOCK_TYPE kDropTypes[] = {BLOCK_DROP_OBJECT_1, BLOCK_DROP_OBJECT_2, BLOCK_DROP_OBJECT_3};
        frame = kDrops[code - 30];
        cell.Type = kDropTypes[code - 30];
        cell.TopType = 0;
        release = kReleaseNoWiggle;
    }

    // An empty frame name means that none of the codes above matched. Each branch above therefore
    // has to set the frame, or the code would fall through to this second group and end as a
    // random colour.
    if (frame.empty()) {
        if ((code >= 50 && code <= 59) || (code >= 60 && code <= 69) || (code >= 70 && code <= 79)) {
            static const char* const kFrames[] = {"block_vec_rocket0000.png", "block_vec_rocket0003.png",
                                                  "block_bomb0000.png"};
            static const ENUM_SPECIAL_BLOCK_TYPE kKinds[] = {SPECIAL_COLUMN, SPECIAL_ROW, SPECIAL_BOMB};
            // The tens digit picks the kind and the last digit the colour. Code 63 gives tens 1
            // and digit 3: the SPECIAL_ROW frame and kind, with type 4.
            const int tens = code / 10 - 5;
            const int digit = code % 10;
            // Digits 0 to 5 map to types 1 to 6. For a higher digit the branch below does not
            // write Type, so the cell keeps the one it had.
            if (digit <= 5) {
                frame = kFrames[tens];
                cell.Type = ENUM_BLOCK_TYPE(digit + 1);
            } else {
                // Colour digits 7 to 9: the special on the first colour's frame, drawn white.
                frame = "block_basic0001.png";
                white = true;
            }
            cell.Special = kKinds[tens];
            cell.TopType = 0;
            special = linear = true;
        } else if (code == 80) {
            frame = "block_spe.png";
            // The type is drawn between 1 and 4 without regard to BlockKindCount.
            cell.Type = ENUM_BLOCK_TYPE(platform::random::randInt(1, 4));
            cell.Special = SPECIAL_FIVE_MATCH;
            cell.TopType = 0;
            special = linear = true;
        } else if (code >= 81 && code <= 86) {
            frame = "block_rocket0000.png";
            // Here the colour counts from 1 and not from 0 as in the fifties to seventies: code 83
            // is type 3.
            cell.Type = ENUM_BLOCK_TYPE(code - 80);
            cell.Special = SPECIAL_FISH;
            cell.TopType = 0;
            special = linear = true;
        } else if (code == 90) {
            frame = "map_area_infect_a.png";
            cell.Type = BLOCK_AREA_INFECTION;
            cell.TopType = 0;
            startScale = 0.4f;
            normalScale = 1.0f;
        } else if (code == 100) {
            frame = "object_mission_b.png";
            cell.Type = BLOCK_BOX_OBJECT;
            cell.TopType = 0;
        } else if (code >= 150 && code <= 153) {
            static const char* const kStones[] = {"tile_special_05.png", "tile_special_01.png", "tile_special_02.png",
                                                  "tile_special_a02.png"};
            frame = kStones[code - 150];
            cell.Type = BLOCK_BUTTERFLY_STONE;
            // Codes 150 to 153 give Hp 1 to 4, the same rule buildSpecialStones applies when it
            // rebuilds these cells with their extra pieces.
            cell.Hp = code - 149;
            to = m_pBatch ? static_cast<platform::Node*>(m_pBatch) : this;
            z = kZStone;
            // Equal start and normal scale: with an animated entrance the sprite appears after its
            // delay but does not grow. The same holds for the other branches that set both values
            // together.
            startScale = normalScale = 1.0f;
            release = kReleaseNoWiggle;
        } else if (code == 160) {
            frame = "block_special_cookie.png";
            cell.Type = BLOCK_PET_SNACK;
            cell.TopType = 0;
        } else if (code == 161) {
            frame = "block_special_pinwheel_00.png";
            cell.Type = BLOCK_PINWHEEL;
            cell.Hp = 0;
            cell.TopType = 0;
            startScale = normalScale = 0.5f;
        } else if (code == 162 || code == 163) {
            frame = code == 162 ? "block_special_postbox.png" : "block_special_pig.png";
            cell.Type = code == 162 ? BLOCK_POST_BOX : BLOCK_PIG;
            cell.TopType = 0;
            startScale = normalScale = 0.5f;
        } else if (code == 168 || code == 177 || code == 180) {
            frame = code == 168 ? "block_special_magichat_01.png"
                                : (code == 177 ? "block_special_coin_01.png" : "block_special_bowl.png");
            cell.Type = code == 168 ? BLOCK_MAGIC_HAT : (code == 177 ? BLOCK_COIN : BLOCK_VASE);
            // Starting hit points: 3 for code 168, 1 for code 177 and 2 for code 180.
            cell.Hp = code == 168 ? 3 : (code == 177 ? 1 : 2);
            cell.TopType = 0;
            z = kZBlockHigh;
            startScale = normalScale = 0.5f;
        } else {
            // Each code without a branch of its own lands here, including 0, which the area
            // builders pass when there is no level data.
            randomColour();
        }
    }

    // The old sprite has to go before cell.Sprite is overwritten below, since releaseCellSprite
    // finds it through that pointer.
    if (release == kReleaseFull) {
        releaseCellSprite(col, row, true);
    } else if (release == kReleaseNoWiggle) {
        releaseCellSprite(col, row, false);
    }

    platform::SpriteNode* sprite = makeSprite(frame);
    cell.Sprite = sprite;
    // On a missing frame the cell already carries its new Type and Hp but has no sprite, so users
    // of a cell must test Sprite separately from Type.
    if (!sprite) return cell;
    if (white) sprite->setColor(platform::Color3B(255, 255, 255));
    if (linear) {
        // Colour and special blocks sample smoothly and never wrap at the frame's edge.
        platform::TexParams params;
        params.minFilter = platform::texparam::kLinear;
        params.magFilter = platform::texparam::kLinear;
        params.wrapS = platform::texparam::kClampToEdge;
        params.wrapT = platform::texparam::kClampToEdge;
        sprite->setTexParameters(params);
    }
    sprite->setPosition(BlockPos[row][col]);
    sprite->setScale(startScale);
    to->addChild(sprite, z);
    // Runs after the sprite has been stored in the cell, placed and added to its parent.
    if (code == 161) Make_PinWheel_Wing_setting(cell);
    if (special) {
        // Make_Block_Action sets the scale to 0.5, which replaces the 0.2 start scale. An animated
        // special block therefore shows up at full size after its delay, while a plain colour
        // block grows from 0.2 to 0.5.
        Make_Block_Action(cell);
        normalScale = kBlockScale;
    }
    if (animated) {
        runEntrance(sprite, EntranceDelay(col, row), normalScale);
    } else {
        // Without an entrance the start scale is never seen: the sprite goes straight to its
        // resting size.
        sprite->setScale(normalScale);
    }
    return cell;
}

// Puts a block's sprite back to its resting look: normal scale, plus the blink if its Special is
// one of the two SPECIAL_BOTTOM_HIT kinds. It may be called repeatedly on the same block.
void PuzzlePlay::Make_Block_Action(BlockType& block) {
    platform::SpriteNode* sprite = block.Sprite;
    if (!sprite) return;
    sprite->setScale(kBlockScale);
    // A block under a box or a web gets no blink. Both TopType and the child must be there;
    // CreateMapBlock_ForTop sets the type and gives the children these names, so the names have to
    // match in both places.
    if (block.TopType == 2 && sprite->childByName("BoxBottom")) return;
    if (block.TopType == 1 && sprite->childByName("Spider")) return;
    if (block.Special == SPECIAL_BOTTOM_HIT_1 || block.Special == SPECIAL_BOTTOM_HIT_2) {
        // The blink runs under a fixed tag and the old one is stopped first, so that repeated
        // calls do not stack several blinks on one sprite.
        sprite->stopActionByTag(kTagSpecialBlink);
        platform::Action* blink = board_actions::SecondBlastBlink();
        blink->setTag(kTagSpecialBlink);
        sprite->run(blink);
    }
}

void PuzzlePlay::fnSpecialBlockStopAllActionReleaseSprite(platform::SpriteNode* sprite) {
    if (!sprite) return;
    // Removes just the "eff_union" child. The sprite itself stays on the board and its own actions
    // keep running.
    if (platform::Node* glow = sprite->childByName("eff_union")) glow->removeFromParentAndCleanup(true);
}

void PuzzlePlay::Make_Effect_Blocks(int col, int row) {
    // Checked by hand and not through cellOk, so a cell off the board is logged and ignored
    // without raising an assertion.
    if (col < 0 || col >= kCols || row < 0 || row >= kRows) {
        platform::log("[PuzzlePlay] Make_Effect_Blocks: no cell %d %d", col, row);
        return;
    }
    const ENUM_BLOCK_TYPE type = Blocks[row][col].Type;
    // Effects are for the colour blocks and the balloon; stones, drop objects and empty cells get
    // none. The test relies on these types being consecutive in the enum.
    if (type < BLOCK_COLOR_1 || type > BLOCK_BALLOON) return;
    const platform::Vec2 centre = BlockPos[row][col];
    if (platform::SpriteNode* ring = platform::SpriteNode::createWithFrameName("eff_move_circle0001.png")) {
        ring->setPosition(centre);
        // This blend adds the ring in proportion to how dark the background is, so it brightens
        // the board without running past white.
        ring->setBlend(platform::blend::kOneMinusDstColor, platform::blend::kOne);
        addChild(ring, 30);
        platform::FrameAnimation* anim = platform::FrameAnimation::create(AnimationFrames[7], 0.02f);
        std::vector<platform::Action*> steps;
        // Without an animation the sequence holds just the removal call, so the ring still goes
        // away and does not stay on the board.
        if (anim) steps.push_back(act::frames(anim));
        steps.push_back(act::call([this, ring] { Remove_Delete_Effect(ring); }));
        ring->run(act::sequence(steps));
    } else {
        platform::log("[PuzzlePlay] Make_Effect_Blocks: no frame eff_move_circle0001.png");
    }
    if (platform::ParticleNode* sparks = platform::ParticleNode::createFromFile("Particles/block_select.plist")) {
        sparks->setPosition(centre);
        // The sparks remove themselves when they finish, so unlike the ring they need no closing
        // callback.
        sparks->setAutoRemoveOnFinish(true);
        addChild(sparks, 10000);
    } else {
        platform::log("[PuzzlePlay] Make_Effect_Blocks: no particles Particles/block_select.plist");
    }
}

void PuzzlePlay::Remove_Delete_Effect(platform::Node* effect) {
    if (effect && effect->parent()) effect->removeFromParentAndCleanup(true);
}

// ---- usable cells, tiles and outline ------------------------------------------------------------

void PuzzlePlay::FirstSetting_UseBlock() {
    // Copies the area's mask into UseBlock, where any nonzero value marks a usable cell. With no
    // current area the old mask stays. The area builders read UseBlock and never compute it, so
    // this has to run before them.
    if (MapData* area = currentArea()) {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) UseBlock[r][c] = area->MaskLayer[MapCellIndex(r, c)] != 0;
        }
    }
    if (MapDataLight* head = header()) BlockKindCount = head->Block_Kind_Count;
    // More colours than the board draws are played with five.
    if (BlockKindCount >= 7) BlockKindCount = 5;
}

void PuzzlePlay::FirstSetting_UseBlock_For_Maptool() { FirstSetting_UseBlock(); }

// Shared by tiles, outline pieces and gates. It does not check the cell and does not record the
// sprite; the caller keeps the returned pointer in its own list so that the next area build can
// remove it.
platform::SpriteNode* PuzzlePlay::addBatchSprite(const std::string& frame, int col, int row, int z) {
    platform::SpriteNode* sprite = makeSprite(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(BlockPos[row][col]);
    platform::Node* to = m_pBatch ? static_cast<platform::Node*>(m_pBatch) : this;
    to->addChild(sprite, z);
    return sprite;
}

void PuzzlePlay::Make_Map_OutLine(int col, int row) {
    if (!cellOk(col, row) || !UseBlock[row][col]) return;
    // The callback receives the column first but UseBlock is indexed by row first, hence the swap
    // inside it. The frame is chosen from which cells around this one are usable.
    const char* frame = board_geometry::OutlineFrameAt(col, row, [this](int c, int r) { return UseBlock[r][c]; });
    // An empty name means that this cell needs no outline piece.
    if (!frame[0]) return;
    // Depth -1 puts the outline under the tiles, which are at 0. It joins TileSprites, so it is
    // cleared together with them.
    if (platform::SpriteNode* piece = addBatchSprite(frame, col, row, -1)) TileSprites.push_back(piece);
}

void PuzzlePlay::Make_Map_OutLine_SideCheck(int col, int row) {
    if (!cellOk(col, row) || !UseBlock[row][col]) return;
    const board_geometry::InnerCorners corners =
        board_geometry::InnerCornerFrames(col, row, [this](int c, int r) { return UseBlock[r][c]; });
    // One cell can need several inner corners, so this adds a sprite per entry, where
    // Make_Map_OutLine adds at most one.
    for (int i = 0; i < corners.count; ++i) {
        if (platform::SpriteNode* piece = addBatchSprite(corners.frames[i], col, row, 0)) TileSprites.push_back(piece);
    }
}

// Both area builders start alike: the previous area's tiles go, the guide lines are off, and the
// screen sizes the layout uses are logged.
void PuzzlePlay::clearTilesForAreaBuild() {
    for (platform::SpriteNode* tile : TileSprites) {
        if (tile->parent()) tile->removeFromParentAndCleanup(true);
    }
    TileSprites.clear();
    // These pointers are only forgotten; the sprites they name are not taken off the board here.
    MatchAbleSprites.clear();
    fnSpecialBlockGuideLineInit(false);
    const platform::Runtime& rt = platform::Runtime::instance();
    platform::log(" VisibleSize x = %f, y = %f, OrderSize x = %f, y = %f", rt.visibleSize().width,
                  rt.visibleSize().height, rt.winSize().width, rt.winSize().height);
}

// Builds the first view of an area: tiles, outline and guide lines, then blocks for cells still
// empty, and finally moves the board so that the used cells sit in the middle of the screen.
// UseBlock must already describe the current area.
void PuzzlePlay::CreateMapBlock() {
    clearTilesForAreaBuild();
    const platform::Runtime& rt = platform::Runtime::instance();
    const platform::Size visible = rt.visibleSize();
    const platform::Vec2 origin = rt.visibleOrigin();
    MapData* area = currentArea();
    // The bounds start reversed, so the first usable cell sets all four. If maxCol is still -1
    // after the loops, there was no usable cell.
    int minCol = kCols, maxCol = -1, minRow = kRows, maxRow = -1;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (!UseBlock[r][c]) continue;
            minCol = std::min(minCol, c);
            maxCol = std::max(maxCol, c);
            minRow = std::min(minRow, r);
            maxRow = std::max(maxRow, r);
            // Alternates the two tile frames like a chessboard: cell 0,0 takes a, and its
            // neighbours in the same row and column take b.
            if (platform::SpriteNode* tile = addBatchSprite((r + c) % 2 ? "tile_basic_b.png" : "tile_basic_a.png", c, r, 0)) {
                TileSprites.push_back(tile);
            }
            GuideLines[r][c].fnImgCreate(m_pBatch, BlockPos[r][c], kZGuideLine);
            Make_Map_OutLine(c, r);
            Make_Map_OutLine_SideCheck(c, r);
            const int code = area ? area->BlockLayer[MapCellIndex(r, c)] : 0;
            // A cell that already has a type is left alone, so blocks present before the build
            // survive. Code 9 keeps the cell empty.
            if (Blocks[r][c].Type == BLOCK_EMPTY && code != 9) {
                // Clears any leftover sprite first, because many codes in MakeBlockSprite replace
                // the pointer without removing what it held.
                releaseCellSprite(c, r, false);
                MakeBlockSprite(c, r, code, m_pBatch, false);
            }
        }
    }
    if (maxCol < 0) {
        // No usable cell: the board stays where it is.
        minCol = maxCol = minRow = maxRow = 4;
    }
    const float s = scaleX();
    // The centred position is worked out for area 0 and reused by later ones. Columns 0 to 8 give
    // 8 - 0 - 8 = 0 and no shift; columns 0 to 6 give 2, a shift of 75 times the scale to the
    // right.
    if (MapSubIndex == 0) {
        BoardPos = platform::Vec2(origin.x + visible.width * 0.5f + float(8 - minCol - maxCol) * 37.5f * s,
                                  origin.y + visible.height * 0.5f + float(8 - minRow - maxRow) * 37.5f * s);
    }
    // Has to be read before setPosition, since it keeps where the board stood until now.
    BoardPosOld = position();
    setPosition(BoardPos);
    // Unlike BoardPos, this is not multiplied by the screen scale and is refreshed for every area:
    // columns 0 to 6 give 75.
    BoardShiftX = float(8 - minCol - maxCol) * 37.5f;
    platform::log("Play Layer Position : X = %f, Y = %f", position().x, position().y);
    Create_StartPoint();
}

// The twin for an area reached during the level. Blocks come in one after another by
// EntranceDelay, no guide lines are created, and BoardPos, BoardPosOld and BoardShiftX keep their
// values.
void PuzzlePlay::CreateMapBlock_ActionPlay() {
    clearTilesForAreaBuild();
    const platform::Runtime& rt = platform::Runtime::instance();
    const platform::Size visible = rt.visibleSize();
    const platform::Vec2 origin = rt.visibleOrigin();
    MapData* area = currentArea();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (!UseBlock[r][c]) continue;
            if (platform::SpriteNode* tile = addBatchSprite((r + c) % 2 ? "tile_basic_b.png" : "tile_basic_a.png", c, r, 0)) {
                TileSprites.push_back(tile);
            }
            Make_Map_OutLine(c, r);
            Make_Map_OutLine_SideCheck(c, r);
            const int code = area ? area->BlockLayer[MapCellIndex(r, c)] : 0;
            if (Blocks[r][c].Type == BLOCK_EMPTY && code != 9) {
                releaseCellSprite(c, r, false);
                MakeBlockSprite(c, r, code, m_pBatch, true);
            }
        }
    }
    // Plain screen centre, without the shift for unused columns and rows that CreateMapBlock
    // applies.
    setPosition(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f);
    Create_StartPoint();
}

// ---- spawn markers, connections and exit gates --------------------------------------------------

void PuzzlePlay::Create_StartPoint() {
    // The old markers are removed before the area is looked up, so none stay behind when there is
    // no current area.
    for (platform::SpriteNode* marker : StartPointSprites) {
        if (marker->parent()) marker->removeFromParentAndCleanup(true);
    }
    StartPointSprites.clear();
    MapData* area = currentArea();
    if (!area) return;
    // The two lists run in parallel: entry i of CreatePointRate belongs to point i. The loop ends
    // at the shorter one, so a point without rates gets no marker.
    for (std::size_t i = 0; i < area->CreatePoint.size() && i < area->CreatePointRate.size(); ++i) {
        const int col = int(area->CreatePoint[i].x);
        const int row = int(area->CreatePoint[i].y);
        if (!cellOk(col, row)) continue;
        std::vector<int> keys;
        for (const auto& [key, weight] : area->CreatePointRate[i]) {
            // Entries with no weight are dropped. With weights of 0 for key 3 and 20 for key 7,
            // only 7 remains, and the marker shows the balloon icon.
            if (key >= 1 && weight >= 1) keys.push_back(key);
        }
        if (keys.empty()) continue;
        platform::SpriteNode* marker = makeSprite("block_special_slot_01.png");
        if (!marker) continue;
        marker->setScale(0.9f);
        // The marker sits 40 units from the cell centre, on the side blocks enter from: gravity to
        // the left puts it on the right. The default values serve downward gravity and any value
        // not listed.
        platform::Vec2 offset(0.f, 40.f);
        // The icon is a child and turns with the marker, so iconRot undoes that turn and keeps it
        // upright: 90 - 90 = 0, 270 + 90 = 360, 180 + 180 = 360.
        float markerRot = 0.f, iconRot = 0.f;
        switch (area->GravityLayer[MapCellIndex(row, col)]) {
            case MAP_GRAVITY_LEFT: offset = platform::Vec2(40.f, 0.f); markerRot = 90.f; iconRot = -90.f; break;
            case MAP_GRAVITY_RIGHT: offset = platform::Vec2(-40.f, 0.f); markerRot = 270.f; iconRot = 90.f; break;
            case MAP_GRAVITY_UP: offset = platform::Vec2(0.f, -40.f); markerRot = 180.f; iconRot = 180.f; break;
            default: break;
        }
        marker->setPosition(BlockPos[row][col] + offset);
        marker->setRotation(markerRot);
        const char* iconFrame = "block_special_slot_04.png";
        float iconScale = 1.0f;
        // A single possible spawn gets its own small icon; with two or more, the general frame
        // chosen above stays at full size.
        if (keys.size() == 1) {
            iconScale = 0.45f;
            switch (keys[0]) {
                case 7: iconFrame = "icon_block_special_balloon.png"; break;
                case 30: iconFrame = "icon_object_mission_a.png"; break;
                case 31: iconFrame = "icon_object_mission_a02.png"; break;
                case 32: iconFrame = "icon_object_mission_a03.png"; break;
                case 50: iconFrame = "icon_block_ver.png"; break;
                case 60: iconFrame = "icon_block_hor.png"; break;
                case 70: iconFrame = "icon_block_bomb.png"; break;
                case 80: iconFrame = "icon_block_spe.png"; break;
                case 81: iconFrame = "icon_block_rocket.png"; break;
                case 160: iconFrame = "icon_block_special_cookie.png"; break;
                case 163: iconFrame = "icon_block_special_pig.png"; break;
                case 177: iconFrame = "icon_block_special_coin.png"; break;
                default: iconFrame = "icon_block0001.png"; break;
            }
        }
        // Children are placed in the marker's own unscaled space, so the 0.9 scale must not be
        // applied again here.
        const platform::Size size = marker->contentSize();
        if (platform::SpriteNode* icon = makeSprite(iconFrame)) {
            icon->setScale(iconScale);
            icon->setRotation(iconRot);
            icon->setPosition(size.width * 0.5f, size.height * 0.5f + 2.f);
            marker->addChild(icon, 1);
        }
        if (platform::SpriteNode* a = makeSprite("block_special_slot_02.png")) {
            a->setPosition(size.width * 0.5f, 10.f);
            marker->addChild(a, 2);
        }
        if (platform::SpriteNode* b = makeSprite("block_special_slot_03.png")) {
            b->setPosition(size.width * 0.5f, 10.f);
            marker->addChild(b, 3);
        }
        addChild(marker, kZMarker);
        StartPointSprites.push_back(marker);
    }
}

// Marks both ends of every connection that touches the current area. The old images go before the
// data checks, so they also disappear when the parser, header or area is missing.
void PuzzlePlay::CreateConnection_IN_Image() {
    for (platform::SpriteNode* sprite : ConnectionInSprites) {
        if (sprite->parent()) sprite->removeFromParentAndCleanup(true);
    }
    ConnectionInSprites.clear();
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    MapDataLight* head = header();
    MapData* current = currentArea();
    if (!parser || !head || !current) return;
    auto place = [&](bool start, int col, int row) {
        if (!cellOk(col, row)) return;
        platform::SpriteNode* sprite = makeSprite(start ? "map_warp_start_eff.png" : "map_warp_end_eff.png");
        if (!sprite) return;
        sprite->setBlend(platform::blend::kSrcColor, platform::blend::kOne);
        float rot = 0.f;
        platform::Vec2 off;
        // A start mark shifts 19 units along the gravity of its cell, to the edge where blocks
        // leave; an end mark shifts the other way, to the edge where they arrive, and is turned by
        // a further half circle.
        switch (current->GravityLayer[MapCellIndex(row, col)]) {
            case MAP_GRAVITY_LEFT: rot = start ? 90.f : 270.f; off = platform::Vec2(start ? -19.f : 19.f, 0.f); break;
            case MAP_GRAVITY_RIGHT: rot = start ? 270.f : 90.f; off = platform::Vec2(start ? 19.f : -19.f, 0.f); break;
            case MAP_GRAVITY_UP: rot = start ? 180.f : 0.f; off = platform::Vec2(0.f, start ? 19.f : -19.f); break;
            case MAP_GRAVITY_DOWN: rot = start ? 0.f : 180.f; off = platform::Vec2(0.f, start ? -19.f : 19.f); break;
            default: break;
        }
        sprite->setRotation(rot);
        sprite->setPosition(BlockPos[row][col] + off);
        if (platform::SpriteNode* child = makeSprite(start ? "map_warp_start.png" : "map_warp_end.png")) {
            // Anchored at the middle of its lower edge, so the height change below stretches it
            // from that edge and not from its centre.
            child->setAnchorPoint(platform::Vec2(0.5f, 0.f));
            child->setPosition(sprite->contentSize().width * 0.5f, 0.f);
            // A three-second pulse: the height shrinks to 0.7 in 1.5 seconds and returns to 1.0 in
            // the next 1.5, while the width stays the same.
            child->run(act::forever(act::sequence({act::scaleTo(1.5f, 1.0f, 0.7f), act::scaleTo(1.5f, 1.0f, 1.0f)})));
            sprite->addChild(child);
        }
        platform::Node* to = m_pBatch ? static_cast<platform::Node*>(m_pBatch) : this;
        to->addChild(sprite, 100);
        ConnectionInSprites.push_back(sprite);
    };
    // All areas are searched, because a connection listed in one area can start or end in another
    // one.
    for (int a = 0; a < head->Area_Total; ++a) {
        MapData* area = parser->getMapData(a);
        if (!area) continue;
        for (const MapConnectPoint& p : area->ConnectPoint) {
            if (p.SourceArea == MapSubIndex) place(true, p.SourceCol, p.SourceRow);
            // A separate test and not an else: a connection inside one area needs both marks.
            if (p.TargetArea == MapSubIndex) place(false, p.TargetCol, p.TargetRow);
        }
    }
}

void PuzzlePlay::CreateObjectOutGate_Image() {
    for (platform::SpriteNode* sprite : OutGateSprites) {
        if (sprite->parent()) sprite->removeFromParentAndCleanup(true);
    }
    OutGateSprites.clear();
    MapData* area = currentArea();
    if (!area) return;
    for (const platform::Vec2& p : area->OutGatePoint) {
        const int col = int(p.x), row = int(p.y);
        if (!cellOk(col, row)) continue;
        // Depth 1 places the gate above the tile and below the blocks.
        if (platform::SpriteNode* gate = addBatchSprite("map_bottom_mission.png", col, row, 1)) OutGateSprites.push_back(gate);
    }
}

// ---- map objects the level files never place ---------------------------------------------------

void PuzzlePlay::CreateMapObject_Hole() {}
void PuzzlePlay::CreateMapObject_TopLine() {}
void PuzzlePlay::CreateMapObject_TopLine_ActionPlay() {}
void PuzzlePlay::Make_GoodInfection_Effect(platform::Node*) {}

void PuzzlePlay::Check_Hole_Direction(int, int) {
    if (!platform::Runtime::exists()) return;
    const platform::Runtime& rt = platform::Runtime::instance();
    (void)rt.visibleSize();
    (void)rt.winSize();
}

// ---- cell positions -----------------------------------------------------------------------------

platform::Vec2 PuzzlePlay::getWorldPos_at_MapXY(int col, int row) const { return toWorld(getBlockPos(col, row)); }

platform::Vec2 PuzzlePlay::conver_for_BlockPos(const platform::Vec2& cell) const {
    // The cell comes as a vector with the column in x and the row in y; fractions are cut off.
    const platform::Vec2 local = getBlockPos(int(cell.x), int(cell.y));
    // Goes through the batch's transform when there is one, since that is where block sprites
    // live, while getWorldPos_at_MapXY uses the board's own.
    return m_pBatch ? m_pBatch->toWorld(local) : toWorld(local);
}

// Finds the cell by comparing sprite pointers, so a copied BlockType works too. The result is the
// resting place of that cell and not where the sprite is now, which differs while the block moves.
// A block that is not on the board gives 0,0, the same as one without a sprite.
platform::Vec2 PuzzlePlay::getBlockOriPos_WorldPosition(const BlockType& block) const {
    // Without this test a block with no sprite would match the first empty cell, as both pointers
    // are null.
    if (!block.Sprite) return platform::Vec2();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (Blocks[r][c].Sprite == block.Sprite) return toWorld(BlockPos[r][c]);
        }
    }
    return platform::Vec2();
}

// ---- layer objects ------------------------------------------------------------------------------

void PuzzlePlay::CreateMapBlock_ForTop() {
    const platform::Runtime& rt = platform::Runtime::instance();
    platform::log(" VisibleSize x = %f, y = %f, OrderSize x = %f, y = %f", rt.visibleSize().width,
                  rt.visibleSize().height, rt.winSize().width, rt.winSize().height);
    MapData* area = currentArea();
    if (!area) return;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (!UseBlock[r][c]) continue;
            const int code = area->TopLayer[MapCellIndex(r, c)];
            BlockType& cell = Blocks[r][c];
            // Box and web pieces ride on the cell's block sprite; a cell without one gets none.
            if (!cell.Sprite) continue;
            // The pieces are children of the block sprite, so they are placed in its unscaled
            // space and move and disappear with it.
            const platform::Size size = cell.Sprite->contentSize();
            const platform::Vec2 centre(size.width * 0.5f, size.height * 0.5f);
            const platform::Vec2 raised(size.width * 0.5f, size.height * 0.5f - 6.f);
            auto piece = [&](const char* name, const char* frame, const platform::Vec2& at, int z) {
                platform::SpriteNode* p = makeSprite(frame);
                // The cast is needed because both returns of the lambda must have the same type
                // for it to be deduced.
                if (!p) return static_cast<platform::SpriteNode*>(nullptr);
                p->setName(name);
                p->setPosition(at);
                cell.Sprite->addChild(p, z);
                return p;
            };
            if (code >= MAP_TOP_BOX_1 && code <= MAP_TOP_BOX_4) {
                cell.TopType = 2;
                // The pieces add up with the code: 111 gives 2 parts, the bottom and the top, and
                // 113 gives all four.
                const int parts = code - 109;
                piece("BoxBottom", "map_top_box_down.png", centre, 1);
                if (parts >= 2) piece("BoxTop", "map_top_box_up.png", raised, 1);
                if (parts >= 3) piece("BoxLine", "map_top_box_lock.png", raised, 1);
                if (parts >= 4) piece("BoxRibbon", "map_top_box_kraken.png", raised, 1);
            } else if (code == MAP_TOP_WEB) {
                cell.TopType = 1;
                // The web is a child of a block drawn at scale 0.5, so a scale of 2.0 brings it
                // back to its natural size.
                if (platform::SpriteNode* web = piece("Spider", "map_top_web.png", centre, 10)) web->setScale(2.0f);
            }
        }
    }
}

namespace {

// One row per bottom-layer code: what it becomes, at which level, with which frame and depth.
struct BottomPiece {
    int code;
    ENUM_OBJECT_ICE kind;
    int level;
    const char* frame;
    int z;
};

// These codes belong to the bottom layer alone. The same number means something else in the block
// layer, where 70 is a bomb and not a hidden tile.
const BottomPiece kBottoms[] = {
    {20, ICE_ICE, 1, "tile_ice_a0001.png", 2},
    {21, ICE_ICE, 2, "tile_ice_a0002.png", 2},
    {22, ICE_ICE, 3, "tile_ice_a0003.png", 2},
    {181, ICE_WEEDS, 1, "tile_weeds_01.png", 2},
    {182, ICE_WEEDS, 2, "tile_weeds_02.png", 2},
    {183, ICE_WEEDS, 3, "tile_weeds_03.png", 2},
    {70, ICE_HIDDEN_TILE, 1, "hidden_tiles_01.png", 2},
    {71, ICE_HIDDEN_TILE, 2, "hidden_tiles_02.png", 2},
    {40, ICE_BAD_INFECTION, 1, "map_bottom_infect_bad_10.png", 2},
    {130, ICE_GOOD_INFECTION, 1, "map_bottom_infect_good.png", 5},
};

const BottomPiece* bottomFor(int code) {
    for (const BottomPiece& b : kBottoms) {
        if (b.code == code) return &b;
    }
    // Null covers empty cells as well as unlisted codes; buildBottom skips both.
    return nullptr;
}

}  // namespace

// Common body of CreateMapObject_Ice and its animated twin. It places the bottom piece of each
// usable cell and records it in IceObjects. Cells without an entry are skipped, so their old
// record is not reset here.
static void buildBottom(PuzzlePlay& board, bool animated) {
    MapData* area = CMapParser::_sm_SharedMapParser ? CMapParser::_sm_SharedMapParser->getMapData(board.MapSubIndex)
                                                    : nullptr;
    if (!area) return;
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            if (!board.UseBlock[r][c]) continue;
            const BottomPiece* entry = bottomFor(area->BottomLayer[MapCellIndex(r, c)]);
            if (!entry) continue;
            platform::SpriteNode* sprite = makeSprite(entry->frame);
            if (!sprite) continue;
            sprite->setPosition(board.BlockPos[r][c]);
            platform::Node* batch = board.getBatchNode();
            (batch ? batch : &board)->addChild(sprite, entry->z);
            Object_Ice_Type& ice = board.IceObjects[r][c];
            ice.Sprite = sprite;
            ice.Kind = entry->kind;
            ice.Level = entry->level;
            const float d = PuzzlePlay::EntranceDelay(c, r);
            // Weeds and hidden tiles are left out: they are visible at once even in an animated
            // build.
            const bool grows = entry->kind == ICE_ICE || entry->kind == ICE_BAD_INFECTION || entry->kind == ICE_GOOD_INFECTION;
            if (entry->kind == ICE_BAD_INFECTION) {
                const auto& frames = board.AnimationFrames[9];
                if (!frames.empty()) {
                    platform::FrameAnimation* anim = platform::FrameAnimation::create(frames, animated ? 0.05f : 0.03f);
                    if (anim) {
                        // In an animated build the frames wait as long as the entrance does, so
                        // they start when the sprite becomes visible.
                        sprite->run(animated ? act::sequence({act::wait(d), act::frames(anim)}) : act::frames(anim));
                    }
                }
            }
            if (entry->kind == ICE_GOOD_INFECTION) {
                board.InfectionFilled[r][c] = true;
                // Set to true when such a piece is found and never lowered here.
                board.HasGoodInfection = true;
            }
            if (animated && grows) {
                // The start scale has to be set before runEntrance, which grows the sprite from
                // its current size.
                sprite->setScale(0.4f);
                runEntrance(sprite, d, 1.0f);
            }
        }
    }
}

void PuzzlePlay::CreateMapObject_Ice() { buildBottom(*this, false); }

void PuzzlePlay::CreateMapObject_Ice_ActionPlay() {
    buildBottom(*this, true);
    // Statues come along here, unlike in CreateMapObject_Ice. Another call of
    // CreateMapObject_Statue for the same area would add them twice, since it appends without
    // clearing.
    CreateMapObject_Statue();
}

void PuzzlePlay::CreateMapObject_Statue() {
    MapData* area = currentArea();
    if (!area) return;
    static const struct {
        int w, h;
        const char* frame;
    } kStatues[] = {{1, 2, "hidden_object_1x2.png"}, {2, 2, "hidden_object_2x2.png"}, {2, 3, "hidden_object_2x3.png"}};
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (!UseBlock[r][c]) continue;
            const int code = area->TopLayer[MapCellIndex(r, c)];
            if (code < MAP_TOP_STATUE_1X2 || code > MAP_TOP_STATUE_2X3) continue;
            // The code's distance from the first statue code is also the table index and the
            // stored Kind, so the table order has to follow the codes.
            const int kind = code - MAP_TOP_STATUE_1X2;
            platform::SpriteNode* sprite = makeSprite(kStatues[kind].frame);
            if (!sprite) continue;
            // With the lower left corner as anchor, the offset of 38 puts that corner at the
            // corner of cell c, r. The picture then spreads over the further columns and rows the
            // statue covers.
            sprite->setAnchorPoint(platform::Vec2(0.f, 0.f));
            sprite->setPosition(BlockPos[r][c] - platform::Vec2(38.f, 38.f));
            (m_pBatch ? static_cast<platform::Node*>(m_pBatch) : this)->addChild(sprite, 1);
            Object_Statue statue;
            statue.Sprite = sprite;
            statue.Kind = kind;
            statue.Width = kStatues[kind].w;
            statue.Height = kStatues[kind].h;
            statue.Col = c;
            statue.Row = r;
            Statues.push_back(statue);
        }
    }
}

static void buildDropObjects(PuzzlePlay& board, bool animated) {
    MapData* area = CMapParser::_sm_SharedMapParser ? CMapParser::_sm_SharedMapParser->getMapData(board.MapSubIndex)
                                                    : nullptr;
    if (!area) return;
    for (int c = 0; c < PuzzlePlay::kCols; ++c) {
        for (int r = PuzzlePlay::kRows - 1; r >= 0; --r) {
            if (!board.UseBlock[r][c]) continue;
            const int code = area->BlockLayer[MapCellIndex(r, c)];
            if (code < 30 || code > 32) continue;
            // Builds the cell anew even if the area builder already filled it. For codes 30 to 32
            // MakeBlockSprite removes the old sprite first, so there is no double. The entrance is
            // left off because it is started below.
            BlockType& cell = board.MakeBlockSprite(c, r, code, board.getBatchNode(), false);
            platform::SpriteNode* object = cell.Sprite;
            if (!object) continue;
            if (animated) {
                // MakeBlockSprite has just set the resting scale of 0.5, so it is brought down
                // again for the entrance to grow from 0.2.
                object->setScale(0.2f);
                runEntrance(object, PuzzlePlay::EntranceDelay(c, r), 0.5f);
                continue;
            }
            if (platform::SpriteNode* glow = makeSprite("eff_mission_object_001.png")) {
                glow->setPosition(object->contentSize().width * 0.5f, object->contentSize().height * 0.5f);
                glow->setOpacity(0);
                glow->setScale(2.0f);
                // Drawn once per object, between 3 and 5 seconds, so that several objects do not
                // glow in step. Each cycle lasts this wait plus one second.
                const float wait = 3.f + 2.f * platform::random::randReal01();
                glow->run(act::forever(act::sequence({
                    act::wait(wait),
                    act::together({act::sequence({act::fadeIn(0.5f), act::wait(0.3f), act::fadeOut(0.2f)}),
                                   act::rotateBy(1.f, 180.f)}),
                })));
                // Depth -1 puts the glow behind the object although it is its child.
                object->addChild(glow, -1);
            }
        }
    }
}

// Builds the drop objects of codes 30 to 32, whatever the name suggests. The stones of codes 10 to
// 13 come from CreateMapObject_Stone_Crash.
void PuzzlePlay::CreateMapObject_Stone() { buildDropObjects(*this, false); }

void PuzzlePlay::CreateMapObject_Stone_ActionPlay() { buildDropObjects(*this, true); }

// Rebuilds the stones of codes 10 to 13 through MakeBlockSprite, which sets Hp and removes the
// earlier sprite, and then replaces its plain appearance with one of two effects.
static void buildStones(PuzzlePlay& board, bool animated) {
    MapData* area = CMapParser::_sm_SharedMapParser ? CMapParser::_sm_SharedMapParser->getMapData(board.MapSubIndex)
                                                    : nullptr;
    if (!area) return;
    for (int c = 0; c < PuzzlePlay::kCols; ++c) {
        for (int r = PuzzlePlay::kRows - 1; r >= 0; --r) {
            if (!board.UseBlock[r][c]) continue;
            const int code = area->BlockLayer[MapCellIndex(r, c)];
            if (code < 10 || code > 13) continue;
            BlockType& cell = board.MakeBlockSprite(c, r, code, board.getBatchNode(), false);
            if (!cell.Sprite) continue;
            if (animated) {
                cell.Sprite->setScale(0.4f);
                runEntrance(cell.Sprite, PuzzlePlay::EntranceDelay(c, r), 1.0f);
            } else {
                // Even the plain build moves: all stones bounce from 0.3 to full size at the same
                // time, without the hidden wait of the animated one.
                cell.Sprite->setScale(0.3f);
                cell.Sprite->run(act::ease(platform::act::EaseKind::BounceOut, act::scaleTo(0.5f, 1.0f)));
            }
        }
    }
}

void PuzzlePlay::CreateMapObject_Stone_Crash() { buildStones(*this, false); }

void PuzzlePlay::CreateMapObject_Stone_Crash_ActionPlay() { buildStones(*this, true); }

static platform::Action* stoneBlink() {
    // One short blink, a pause, a double blink and a second pause, 2.9 seconds in all. A new
    // action is made on each call, so every sprite runs its own.
    return act::forever(act::sequence({act::fadeOut(0.1f), act::fadeIn(0.1f), act::wait(1.3f), act::fadeOut(0.1f),
                                       act::fadeIn(0.1f), act::fadeOut(0.1f), act::fadeIn(0.1f), act::wait(1.0f)}));
}

// Rebuilds the cells of codes 150 to 159 from a base sprite and named children, in place of the
// single sprite MakeBlockSprite gives them. The cell is filled directly here, so Type and Hp have
// to follow the same rule as there.
static void buildSpecialStones(PuzzlePlay& board, bool animated) {
    MapData* area = CMapParser::_sm_SharedMapParser ? CMapParser::_sm_SharedMapParser->getMapData(board.MapSubIndex)
                                                    : nullptr;
    if (!area) return;
    for (int c = 0; c < PuzzlePlay::kCols; ++c) {
        for (int r = PuzzlePlay::kRows - 1; r >= 0; --r) {
            if (!board.UseBlock[r][c]) continue;
            const int code = area->BlockLayer[MapCellIndex(r, c)];
            if (code < 150 || code > 159) continue;
            // The area builder may already have put a sprite in this cell; it must go before the
            // pointer is replaced, or it would stay on the board beneath the new one.
            board.releaseCellSpriteFor(c, r);
            platform::SpriteNode* base = makeSprite(code == 150 ? "tile_special_05.png" : "tile_special_01.png");
            BlockType& cell = board.Blocks[r][c];
            cell.Sprite = base;
            cell.Type = BLOCK_BUTTERFLY_STONE;
            // Code 150 gives Hp 1 and code 153 gives 4. Codes 154 to 159 continue up to 10 and
            // show just the base, as no child is added for them.
            cell.Hp = code - 149;
            if (!base) continue;
            base->setPosition(board.BlockPos[r][c]);
            base->setScale(1.0f);
            platform::Node* batch = board.getBatchNode();
            (batch ? batch : &board)->addChild(base, kZStone);
            // Children sit in the base's own space, so its centre is half its content size and not
            // the cell position.
            const platform::Vec2 centre(base->contentSize().width * 0.5f, base->contentSize().height * 0.5f);
            auto child = [&](const char* name, const char* frame, int z) {
                platform::SpriteNode* s = makeSprite(frame);
                if (!s) return static_cast<platform::SpriteNode*>(nullptr);
                s->setName(name);
                s->setPosition(centre);
                base->addChild(s, z);
                return s;
            };
            if (code == 150) {
                if (auto* s = child("Sub_1", "tile_special_06.png", 1)) s->run(stoneBlink());
            } else if (code == 151) {
                child("Sub_2", "tile_special_03.png", 1);
                if (auto* s = child("Sub_3", "tile_special_04.png", 2)) s->run(stoneBlink());
            } else if (code == 152) {
                if (auto* s = child("Sub_4", "tile_special_02.png", 1)) {
                    // A soft pulse between opacity 200 and 255 that repeats every 1.1 seconds and
                    // never hides the piece, unlike stoneBlink.
                    s->run(act::forever(act::sequence({act::fadeTo(0.3f, 200), act::fadeTo(0.3f, 255), act::wait(0.5f)})));
                }
            } else if (code == 153) {
                child("Sub_5", "tile_special_a02.png", 1);
            }
            // The base is already at scale 1.0, so the entrance just holds it back until its delay
            // has passed.
            if (animated) runEntrance(base, PuzzlePlay::EntranceDelay(c, r), 1.0f);
        }
    }
}

// Gives buildSpecialStones, which is not a member, a way to release a cell. It leaves a running
// wiggle alone and, like releaseCellSprite, expects a cell on the board.
void PuzzlePlay::releaseCellSpriteFor(int col, int row) { releaseCellSprite(col, row, false); }

void PuzzlePlay::CreateMapObject_Stone_Butterfly() { buildSpecialStones(*this, false); }

void PuzzlePlay::CreateMapObject_Stone_Butterfly_Action() { buildSpecialStones(*this, true); }
