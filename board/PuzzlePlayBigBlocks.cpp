// Big blocks: obstacles drawn as one picture over one or four cells, with their own hit points.
#include <algorithm>

#include "board/PuzzlePlay.h"
#include "platform/log.h"
#include "platform/sprite.h"

namespace {

struct BigBlockShape {
    ENUM_BLOCK_TYPE kind;
    int size;  // cells per side
    int hitPoints;
    const char* frame;
    int z;
};

BigBlockShape bigShapeFor(ENUM_BLOCK_TYPE kind, int code) {
    switch (kind) {
        case BLOCK_STRONG_BOX: return {kind, 2, 5, "block_special_strongbox_01.png", 10};
        case BLOCK_COOKIE_CABINET: return {kind, 2, 11, "block_special_cookieoven_01.png", 10};
        case BLOCK_BIRD_HOUSE: return {kind, 2, 5, "block_special_doughnutoven_01.png", 20};
        case BLOCK_BUSH: return {kind, 2, 5, "block_special_pinkbox_01.png", 10};
        case BLOCK_DYNAMITE_CAKE: return {kind, 2, 8, "block_special_cake.png", 10};
        case BLOCK_WHITE_CHOCOLATE:
            if (code == 175) return {kind, 1, 2, "block_special_whitechoco_02.png", 10};
            if (code == 176) return {kind, 1, 1, "block_special_whitechoco_03.png", 10};
            return {kind, 1, 3, "block_special_whitechoco_01.png", 10};
        default: return {BLOCK_EMPTY, 0, 0, "", 0};
    }
}

}  // namespace

bool PuzzlePlay::Make_Big_Block(ENUM_BLOCK_TYPE kind, int col, int row, platform::Node* parent, int code) {
    const BigBlockShape entry = bigShapeFor(kind, code);
    if (entry.size == 0) {
        platform::log("[PuzzlePlay] Make_Big_Block: no big block of kind %d", int(kind));
        return false;
    }
    if (col < 0 || row < 0 || col + entry.size > kCols || row + entry.size > kRows) {
        platform::log("[PuzzlePlay] Make_Big_Block: kind %d at %d %d does not fit the board", int(kind), col, row);
        return false;
    }
    // The cake stands on the board node itself; the others on the parent handed in.
    platform::Node* to = kind == BLOCK_DYNAMITE_CAKE ? static_cast<platform::Node*>(this) : parent;
    if (!to) to = this;
    auto* block = new BigBlockInfo();
    block->BlockKind = kind;
    block->HitPoint = entry.hitPoints;
    for (int r = row; r < row + entry.size; ++r) {
        for (int c = col; c < col + entry.size; ++c) {
            block->CellList.push_back(platform::Vec2(float(c), float(r)));
            BlockType& cell = Blocks[r][c];
            releaseCellSpriteFor(c, r);
            const bool anchor = r == row && c == col;
            cell.Type = anchor ? kind : ENUM_BLOCK_TYPE(kind + 1);
            if (kind == BLOCK_WHITE_CHOCOLATE) cell.Type = kind;
            cell.TopType = 0;
            cell.Special = SPECIAL_NONE;
            cell.Hp = anchor ? entry.hitPoints : 0;
            if (platform::SpriteNode* dummy = platform::SpriteNode::createWithFrameName("block_dummy.png")) {
                dummy->setVisible(false);
                dummy->setPosition(BlockPos[r][c]);
                to->addChild(dummy, 10);
                cell.Sprite = dummy;
            }
        }
    }
    const int last = entry.size - 1;
    block->CenterPos = (BlockPos[row][col] + BlockPos[row + last][col + last]) * 0.5f;
    if (platform::SpriteNode* picture = platform::SpriteNode::createWithFrameName(entry.frame)) {
        picture->setPosition(block->CenterPos);
        if (kind == BLOCK_WHITE_CHOCOLATE) picture->setScale(0.5f);
        to->addChild(picture, entry.z);
        block->BigSprite = picture;
    }
    BigBlocks.push_back(block);
    return true;
}

bool PuzzlePlay::init_Make_Big_Block(BigBlockInfo*, int, int, int, int, platform::Node*) { return false; }

bool PuzzlePlay::setting_Bigbox_Sprite_Changer(BigBlockInfo*, bool, int) { return false; }

void PuzzlePlay::CrashBigBox_at_Point(ENUM_BLOCK_TYPE kind, int col, int row, int colour) {
    BigBlockInfo* big = getBigBlockInfo_at_MapPos(col, row);
    if (!big || big->BlockKind != kind) return;
    (void)colour;
    big->HitPoint -= 1;
    if (big->HitPoint > 0) return;
    for (const platform::Vec2& cell : big->CellList) {
        const int c = int(cell.x);
        const int r = int(cell.y);
        if (c < 0 || r < 0 || c >= kCols || r >= kRows) continue;
        if (Blocks[r][c].Sprite && Blocks[r][c].Sprite->parent()) Blocks[r][c].Sprite->removeFromParentAndCleanup(true);
        clearCell(c, r);
    }
    BigBlocks.erase(std::remove(BigBlocks.begin(), BigBlocks.end(), big), BigBlocks.end());
    delete big;
}
