// Building the demo board's block layer: which cells exist, the floor tiles and the outline, the
// block pass of both builds and the resting look of a block.
//
// Two builds share the block pass. The rebuild (`_ActionPlay`) is what every demonstration runs: its
// pieces start hidden and small and pop in after the cell's entrance delay, so the board fills from
// the upper right corner. The first build (the plain makers) is the start-layout rebuild of the
// start check: its pieces stand at once or grow without the delay, and its random colours are
// balanced so that no colour runs two ahead of another.
//
// Invariants: the pass runs on a reset board and leaves every cell alone whose type is already set
// (the stone passes fill theirs first); every block sprite is a child of the board at its cell's
// centre and is the cell's m_pSprite; the tile list holds exactly the tiles, outline and corner
// pieces of the current area (a second pass replaces them); the colour count read from the
// header is always 1 to 7. Frame names are formatted into bounded buffers.
#include <cstdio>
#include <string>

#include "board/BoardActions.h"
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

constexpr float kBlockScale = 0.5f;       // block sprites are drawn at twice the cell size
constexpr float kTileScale = 1.0f;        // tiles and obstacle pieces rest at their own size
constexpr float kPopInStartScale = 0.2f;  // a block of the rebuild before its pop-in
constexpr float kInfectionStartScale = 0.4f;
constexpr float kPopInTime = 0.5f;        // the back-out scale to the resting size
constexpr float kFirstBuildStep = 0.01f;  // the first build's colour growth: 0.01 * row * column
constexpr float kFishTurn = 45.f;
constexpr int kZOutline = -2;
constexpr int kZTile = 0;
constexpr int kZBlock = 10;
constexpr int kZBlockHigh = 20;           // the magic hat and the vase stand over their neighbours
constexpr int kMinColours = 1;
constexpr int kMaxColours = 7;
constexpr int kNameBuffer = 48;

// The bubble of the stage-7 demonstration.
constexpr int kBubbleStage = 7;
constexpr float kBubbleX = 33.f;
constexpr float kBubbleY = 120.f;
constexpr float kBubbleScale = 2.0f;

// The five-match front's blink.
constexpr float kFrontFadeOut = 0.3f;
constexpr float kFrontHold = 0.5f;
constexpr float kFrontFadeIn = 0.2f;
constexpr float kFrontRest = 0.2f;

// The big blocks of the block layer and the cell codes they cover.
struct BigBlockCode {
    int code;
    int type;
};
constexpr BigBlockCode kBigBlocks[] = {
    {164, BLOCK_STRONG_BOX}, {166, BLOCK_COOKIE_CABINET}, {169, BLOCK_WHITE_CHOCOLATE}, {171, BLOCK_BUSH},
    {173, BLOCK_BIRD_HOUSE}, {175, 29},                   {176, 30},                    {178, BLOCK_DYNAMITE_CAKE},
};
constexpr int kCoveredCodes[] = {165, 167, 172, 174};

// How a piece of the block pass looks in each build.
enum class Look {
    Colour,      // rebuild: hidden 0.2, pop in to 0.5; first build: from 0 after 0.01 * r * c
    Special,     // rebuild: hidden 0.2, resting look, pop in; first build: resting look at once
    Infection,   // rebuild: hidden 0.4, pop in to 1.0; first build: 1.0 at once
    Plain,       // rebuild: like a colour; first build: 0.5 at once (box object, cookie)
    Pinwheel,    // rebuild: visible 0.5, the pop-in changes nothing; first build: 0.5 at once
    PostBox,     // rebuild: hidden 0.5, pop in; first build: visible 0.5, pop in (post box, pig)
    HiddenHigh,  // rebuild: hidden 0.5, pop in; first build: hidden 0.5, pop in (hat, vase)
    PigRebuild,  // the pig: visible in the rebuild, like the post box in the first build
};

struct BlockPiece {
    std::string frame;
    int type = 0;
    int special = 0;
    int hp = 0;
    int z = kZBlock;
    Look look = Look::Colour;
    bool linear = false;   // smooth sampling, clamped edges
    bool fish = false;
    bool fiveMatch = false;
    bool pinwheel = false;
};

const char* colourFrame(int r) {
    static const char* const kFrames[] = {"block_basic0001.png", "block_basic0002.png", "block_basic0003.png",
                                          "block_basic0004.png", "block_basic0005.png", "block_basic0006.png",
                                          "block_special_balloon.png"};
    return r >= 0 && r <= 6 ? kFrames[r] : kFrames[0];
}

// The piece of a fixed block-layer code; false for the codes that take a random colour.
bool fixedPiece(int code, BlockPiece& p) {
    if (code >= 1 && code <= 6) {
        char name[kNameBuffer];
        std::snprintf(name, sizeof(name), "block_basic%04d.png", code);
        p.frame = name;
        p.type = code;
        return true;
    }
    if (code == 7) {
        p.frame = "block_special_balloon.png";
        p.type = BLOCK_BALLOON;
        return true;
    }
    if (code >= 50 && code <= 75 && code % 10 <= 5) {
        static const char* const kFrames[] = {"block_vec_rocket0000.png", "block_vec_rocket0003.png", "block_bomb0000.png"};
        static const int kKinds[] = {SPECIAL_COLUMN, SPECIAL_ROW, SPECIAL_BOMB};
        const int tens = code / 10 - 5;
        p.frame = kFrames[tens];
        p.type = code % 10 + 1;
        p.special = kKinds[tens];
        p.look = Look::Special;
        p.linear = true;
        return true;
    }
    if (code == 80) {
        p.frame = "block_spe.png";
        p.type = platform::random::randInt(BLOCK_COLOR_1, BLOCK_COLOR_4);
        p.special = SPECIAL_FIVE_MATCH;
        p.look = Look::Special;
        p.linear = p.fiveMatch = true;
        return true;
    }
    if (code >= 81 && code <= 86) {
        p.frame = "block_rocket0000.png";
        p.type = code - 80;
        p.special = SPECIAL_FISH;
        p.look = Look::Special;
        p.linear = p.fish = true;
        return true;
    }
    switch (code) {
        case 90: p.frame = "map_area_infect_a.png"; p.type = BLOCK_AREA_INFECTION; p.look = Look::Infection; return true;
        case 100: p.frame = "object_mission_b.png"; p.type = BLOCK_BOX_OBJECT; p.look = Look::Plain; return true;
        case 160: p.frame = "block_special_cookie.png"; p.type = BLOCK_PET_SNACK; p.look = Look::Plain; return true;
        case 161:
            p.frame = "block_special_pinwheel_00.png";
            p.type = BLOCK_PINWHEEL;
            p.look = Look::Pinwheel;
            p.pinwheel = true;
            return true;
        case 162: p.frame = "block_special_postbox.png"; p.type = BLOCK_POST_BOX; p.look = Look::PostBox; return true;
        case 163: p.frame = "block_special_pig.png"; p.type = BLOCK_PIG; p.look = Look::PigRebuild; return true;
        case 168:
            p.frame = "block_special_magichat_01.png";
            p.type = BLOCK_MAGIC_HAT;
            p.hp = 3;
            p.z = kZBlockHigh;
            p.look = Look::HiddenHigh;
            return true;
        case 180:
            p.frame = "block_special_bowl.png";
            p.type = BLOCK_VASE;
            p.hp = 2;
            p.z = kZBlockHigh;
            p.look = Look::HiddenHigh;
            return true;
        default: return false;
    }
}

void setSmoothSampling(platform::SpriteNode* sprite) {
    platform::TexParams params;
    params.minFilter = platform::texparam::kLinear;
    params.magFilter = platform::texparam::kLinear;
    params.wrapS = platform::texparam::kClampToEdge;
    params.wrapT = platform::texparam::kClampToEdge;
    sprite->setTexParameters(params);
}

void addFiveMatchFront(platform::SpriteNode* block) {
    platform::SpriteNode* front = PuzzlePlaytuto::makeBuildSprite("eff_block_spe_front.png");
    if (!front) return;
    const platform::Size size = block->contentSize();
    front->setPosition(size.width * 0.5f, size.height * 0.5f);
    front->setBlend(platform::blend::kSrcColor, platform::blend::kOne);
    front->run(act::forever(act::sequence(
        {act::fadeOut(kFrontFadeOut), act::wait(kFrontHold), act::fadeIn(kFrontFadeIn), act::wait(kFrontRest)})));
    block->addChild(front);
}

// The cells of the stage-7 bubble.
bool isBubbleCell(int col, int row) {
    return (row == 4 && col >= 3 && col <= 5) || (col == 4 && row == 5);
}

}  // namespace

// ---- shared by the passes ---------------------------------------------------------------------

platform::SpriteNode* PuzzlePlaytuto::makeBuildSprite(const std::string& frame) {
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame);
    if (!sprite) platform::log("[PuzzlePlaytuto] no sprite frame %s", frame.c_str());
    return sprite;
}

void PuzzlePlaytuto::popInPiece(platform::Node* piece, float delay, float scale, bool hide) {
    if (!piece) return;
    if (hide) piece->setVisible(false);
    piece->run(act::sequence(
        {act::wait(delay), act::show(), act::ease(act::EaseKind::BackOut, act::scaleTo(kPopInTime, scale))}));
}

void PuzzlePlaytuto::logBuildScreenSizes() {
    const platform::Runtime& rt = platform::Runtime::instance();
    platform::log(" VisibleSize x = %f, y = %f, OrderSize x = %f, y = %f", rt.visibleSize().width,
                  rt.visibleSize().height, rt.winSize().width, rt.winSize().height);
}

void PuzzlePlaytuto::releaseCellSprite(int col, int row) {
    platform::SpriteNode*& sprite = m_Block[row][col].m_pSprite;
    if (!sprite) return;
    if (sprite->parent()) sprite->removeFromParentAndCleanup(true);
    sprite = nullptr;
}

// ---- cells in play -------------------------------------------------------------------------------

bool PuzzlePlaytuto::isBuildCell(int col, int row) const {
    return board_geometry::inGrid(col, row) && m_bUseBlock[row][col] && m_TopObject[row][col].m_nKind != 1;
}

void PuzzlePlaytuto::FirstSetting_UseBlock() {
    if (MapData* area = currentArea()) {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) m_bUseBlock[r][c] = area->MaskLayer[MapCellIndex(r, c)] != 0;
        }
    }
    if (MapDataLight* head = tutoHeader()) {
        const int count = head->Block_Kind_Count;
        // 0 would draw from an empty range and 8 or more would give colour-1 pictures to cells of
        // type 8 or more: the board plays 1 to 7 colours.
        m_nBlockKindCount = count < kMinColours ? kMinColours : (count > kMaxColours ? kMaxColours : count);
        if (m_nBlockKindCount != count) {
            platform::log("[PuzzlePlaytuto] colour count %d outside 1-7, played with %d", count, m_nBlockKindCount);
        }
    }
}

void PuzzlePlaytuto::FirstSetting_UseBlock_For_Maptool() { FirstSetting_UseBlock(); }

// ---- tiles and outline -------------------------------------------------------------------------------

void PuzzlePlaytuto::Make_Map_OutLine(int col, int row) {
    if (!board_geometry::inGrid(col, row)) return;
    const char* frame = board_geometry::OutlineFrameAt(col, row, [this](int c, int r) { return m_bUseBlock[r][c]; });
    if (!frame[0]) return;
    if (platform::SpriteNode* piece = PuzzlePlaytuto::makeBuildSprite(frame)) {
        piece->setPosition(m_posCell[row][col]);
        addChild(piece, kZOutline);
        m_vecMapTile.push_back(piece);
    }
}

void PuzzlePlaytuto::Make_Map_OutLine_SideCheck(int col, int row) {
    if (!board_geometry::inGrid(col, row)) return;
    const board_geometry::InnerCorners corners =
        board_geometry::InnerCornerFrames(col, row, [this](int c, int r) { return m_bUseBlock[r][c]; });
    for (int i = 0; i < corners.count; ++i) {
        if (platform::SpriteNode* piece = PuzzlePlaytuto::makeBuildSprite(corners.frames[i])) {
            piece->setPosition(m_posCell[row][col]);
            addChild(piece, kZTile);
            m_vecMapTile.push_back(piece);
        }
    }
}

// ---- the block pass ------------------------------------------------------------------------------------

int PuzzlePlaytuto::BalancedColour(int drawn, int counts[kColours], int kinds) {
    if (kinds < kMinColours) kinds = kMinColours;
    if (kinds > kColours) kinds = kColours;
    if (drawn < 0 || drawn >= kinds) drawn = 0;
    int taken = drawn;
    for (int i = 0; i < kinds; ++i) {
        if (counts[i] <= counts[drawn] - 2) {
            taken = i;
            break;
        }
    }
    ++counts[taken];
    return taken;
}

void PuzzlePlaytuto::Make_Block_Bubble(platform::Node* block) {
    if (!block) return;
    platform::SpriteNode* bubble = PuzzlePlaytuto::makeBuildSprite("eff_block_hor_02.png");
    if (!bubble) return;
    bubble->setName("Bubble");
    bubble->setPosition(kBubbleX, kBubbleY);
    bubble->setScale(kBubbleScale);
    bubble->run(act::forever(act::sequence({
        act::wait(1.0f),
        act::ease(act::EaseKind::SineIn, act::scaleTo(0.5f, 1.8f, 2.2f)),
        act::ease(act::EaseKind::SineOut, act::scaleTo(0.5f, 2.1f, 1.9f)),
        act::scaleTo(0.1f, kBubbleScale, kBubbleScale),
    })));
    block->addChild(bubble, 1);
}

void PuzzlePlaytuto::buildBlockCell(int col, int row, int code, bool rebuild, int colourCounts[kColours]) {
    BlockTypeTuto& cell = m_Block[row][col];
    for (const BigBlockCode& big : kBigBlocks) {
        if (big.code == code) {
            Make_Big_Block(ENUM_BLOCK_TYPE(big.type), col, row, this);
            return;
        }
    }
    for (int covered : kCoveredCodes) {
        if (covered == code) return;
    }

    BlockPiece piece;
    const bool fixed = fixedPiece(code, piece);
    if (!fixed) {
        // Every other code (56 to 59, 66 to 69 and 76 to 79 among them) is a colour of the level.
        const int kinds = m_nBlockKindCount < kMinColours ? kMinColours : m_nBlockKindCount;
        int r = platform::random::randInt(0, kinds - 1);
        if (!rebuild) r = BalancedColour(r, colourCounts, kinds);
        piece.frame = colourFrame(r);
        piece.type = r + 1;
        piece.linear = rebuild;
    }

    cell.m_eBlockType = piece.type;
    cell.m_eSpecialType = piece.special;
    cell.m_nHp = piece.hp;
    cell.m_nTopType = 0;
    platform::SpriteNode* sprite = PuzzlePlaytuto::makeBuildSprite(piece.frame);
    cell.m_pSprite = sprite;
    if (!sprite) return;
    if (piece.linear) setSmoothSampling(sprite);
    if (piece.fish) sprite->setRotation(kFishTurn);
    sprite->setPosition(m_posCell[row][col]);
    addChild(sprite, piece.z);
    if (piece.pinwheel) Make_PinWheel_Wing_setting(sprite);
    if (piece.fiveMatch) addFiveMatchFront(sprite);

    const float delay = board_geometry::EntranceDelay(col, row);
    if (rebuild) {
        switch (piece.look) {
            case Look::Colour:
            case Look::Plain:
                sprite->setScale(kPopInStartScale);
                popInPiece(sprite, delay, kBlockScale, true);
                break;
            case Look::Special: {
                sprite->setScale(kPopInStartScale);
                MapData* area = currentArea();
                if (area && area->TopLayer[MapCellIndex(row, col)] == 0) Make_Block_Action(cell);
                popInPiece(sprite, delay, kBlockScale, true);
                break;
            }
            case Look::Infection:
                sprite->setScale(kInfectionStartScale);
                popInPiece(sprite, delay, kTileScale, true);
                break;
            case Look::PostBox:
            case Look::HiddenHigh:
                sprite->setScale(kBlockScale);
                popInPiece(sprite, delay, kBlockScale, true);
                break;
            case Look::Pinwheel:
            case Look::PigRebuild:
                sprite->setScale(kBlockScale);
                popInPiece(sprite, delay, kBlockScale, false);
                break;
        }
        return;
    }
    switch (piece.look) {
        case Look::Colour:
            sprite->setScale(0.f);
            sprite->run(act::sequence({act::wait(kFirstBuildStep * float(row) * float(col)),
                                       act::ease(act::EaseKind::BackOut, act::scaleTo(kPopInTime, kBlockScale))}));
            if (m_MapIndex == kBubbleStage && code >= 1 && code <= 7 && isBubbleCell(col, row)) {
                Make_Block_Bubble(sprite);
            }
            break;
        case Look::Special:
            sprite->setScale(kBlockScale);
            Make_Block_Action(cell);
            break;
        case Look::Infection: sprite->setScale(kTileScale); break;
        case Look::Plain:
        case Look::Pinwheel: sprite->setScale(kBlockScale); break;
        case Look::PostBox:
        case Look::PigRebuild:
            sprite->setScale(kBlockScale);
            popInPiece(sprite, delay, kBlockScale, false);
            break;
        case Look::HiddenHigh:
            sprite->setScale(kBlockScale);
            popInPiece(sprite, delay, kBlockScale, true);
            break;
    }
}

void PuzzlePlaytuto::buildBlockLayer(bool rebuild) {
    for (platform::SpriteNode* tile : m_vecMapTile) {
        if (tile && tile->parent()) tile->removeFromParentAndCleanup(true);
    }
    m_vecMapTile.clear();
    m_vecMatchAble.clear();
    MapData* area = currentArea();
    if (!area) {
        platform::log("[PuzzlePlaytuto] no area %d to build", m_MapSubIndex);
        return;
    }
    int colourCounts[kColours] = {};
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (!isBuildCell(c, r)) continue;
            if (platform::SpriteNode* tile = PuzzlePlaytuto::makeBuildSprite((r + c) % 2 ? "tile_basic_b.png" : "tile_basic_a.png")) {
                tile->setPosition(m_posCell[r][c]);
                addChild(tile, kZTile);
                m_vecMapTile.push_back(tile);
            }
            Make_Map_OutLine(c, r);
            Make_Map_OutLine_SideCheck(c, r);
            if (m_Block[r][c].m_eBlockType != BLOCK_EMPTY) continue;
            buildBlockCell(c, r, area->BlockLayer[MapCellIndex(r, c)], rebuild, colourCounts);
        }
    }
}

void PuzzlePlaytuto::CreateMapBlock_ActionPlay() { buildBlockLayer(true); }

void PuzzlePlaytuto::CreateMapBlock() { buildBlockLayer(false); }

// ---- the resting look ------------------------------------------------------------------------------------

void PuzzlePlaytuto::Make_Block_Action(BlockTypeTuto& cell) {
    platform::SpriteNode* sprite = cell.m_pSprite;
    if (!sprite) return;
    sprite->setScale(kBlockScale);
    // A box or a web lock holds the block still.
    if (cell.m_nTopType == 2 && sprite->childByName("BoxBottom")) return;
    if (cell.m_nTopType == 1 && sprite->childByName("Spider")) return;
    if (cell.m_eSpecialType == SPECIAL_BOTTOM_HIT_1 || cell.m_eSpecialType == SPECIAL_BOTTOM_HIT_2) {
        if (sprite->actionByTag(kTagBombBlink)) sprite->stopActionByTag(kTagBombBlink);
        platform::Action* blink = board_actions::SecondBlastBlink();
        blink->setTag(kTagBombBlink);
        sprite->run(blink);
    }
}

platform::Vec2 PuzzlePlaytuto::getBlockOriPos_WorldPosition(const BlockTypeTuto& cell) const {
    if (!cell.m_pSprite) return platform::Vec2();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (m_Block[r][c].m_pSprite == cell.m_pSprite) return toWorld(m_posCell[r][c]);
        }
    }
    return platform::Vec2();
}
