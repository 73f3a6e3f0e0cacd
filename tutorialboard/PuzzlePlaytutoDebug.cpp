// The demo board's cells as text, for the runner's board dump (--print-board with --demo).
//
// The format is the game board's (board/BoardCellText.h), so one reader serves both: one line per
// row, top row first, nine cells of "type.special:top.bottom.level/hp.box" each padded to the same
// width, or "--" for a cell that is not on the board (m_bUseBlock false). `top` is the block
// record's top kind (0 none, 1 web lock, 2 box), `bottom` and `level` the bottom-layer record,
// `hp` the block record's hit points and `box` the box parts still hanging on the block's sprite
// (0 without a box or without a sprite). Below the grid, as on the game board: one line per big
// block ("big 19 at 3,4 hp 3": recorded type, anchor column and row, the record's hit points left)
// and one per magic hat ("hat at 2,5 hp 2 open", "closed" once it wears its lid). The text only
// reads the records; it changes nothing.
#include <cstdio>
#include <string>

#include "board/BoardCellText.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

constexpr int kTopBox = 2;  // the block record's top kind of a box
constexpr const char* kHatLidFrame = "block_special_magichat_04.png";

// The box parts a box still has on the block's sprite.
int boxPartsLeft(const BlockTypeTuto& cell) {
    if (cell.m_nTopType != kTopBox || !cell.m_pSprite) return 0;
    int parts = 0;
    for (const char* part : board_cell_text::kBoxParts) parts += cell.m_pSprite->childByName(part) ? 1 : 0;
    return parts;
}

// A hat that wears its lid: a child drawn with the lid's picture.
bool hasLid(const BlockTypeTuto& cell) {
    if (!cell.m_pSprite) return false;
    for (const platform::Node* child : cell.m_pSprite->children()) {
        const auto* sprite = dynamic_cast<const platform::SpriteNode*>(child);
        if (sprite && sprite->frameName() == kHatLidFrame) return true;
    }
    return false;
}

}  // namespace

std::string PuzzlePlaytuto::DebugBoardText() const {
    std::string out;
    for (int r = kRows - 1; r >= 0; --r) {
        for (int c = 0; c < kCols; ++c) {
            if (!m_bUseBlock[r][c]) {
                board_cell_text::AppendOffBoard(out);
                continue;
            }
            const BlockTypeTuto& cell = m_Block[r][c];
            const Object_Ice_TypeTuto& bottom = m_Ice[r][c];
            board_cell_text::AppendCell(out, cell.m_eBlockType, cell.m_eSpecialType, cell.m_nTopType,
                                        bottom.m_eIceType, bottom.m_nLevel, cell.m_nHp, boxPartsLeft(cell));
        }
        out += '\n';
    }
    char line[96];
    for (const BigBlockInfoTuto* big : m_vecBigBlock) {
        if (!big) continue;
        const platform::Vec2 at = big->m_vecCells.empty() ? platform::Vec2(-1.f, -1.f) : big->m_vecCells.front();
        std::snprintf(line, sizeof(line), "big %d at %d,%d hp %d\n", big->m_eType, int(at.x), int(at.y), big->m_nHp);
        out += line;
    }
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockTypeTuto& cell = m_Block[r][c];
            if (cell.m_eBlockType != BLOCK_MAGIC_HAT) continue;
            std::snprintf(line, sizeof(line), "hat at %d,%d hp %d %s\n", c, r, cell.m_nHp,
                          hasLid(cell) ? "closed" : "open");
            out += line;
        }
    }
    return out;
}
