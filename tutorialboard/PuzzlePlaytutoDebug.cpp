// The demo board's cells as text, for the runner's board dump (--print-board with --demo).
//
// The format is the game board's (board/BoardCellText.h), so one reader serves both: one line per
// row, top row first, nine cells of "type.special:top.bottom.level/hp.box" each padded to the same
// width, or "--" for a cell that is not on the board (m_bUseBlock false). `top` is the block
// record's top kind (0 none, 1 web lock, 2 box), `bottom` and `level` the bottom-layer record,
// `hp` the block record's hit points and `box` the box parts still hanging on the block's sprite
// (0 without a box or without a sprite). The text only reads the records; it changes nothing.
#include "board/BoardCellText.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

constexpr int kTopBox = 2;  // the block record's top kind of a box

// The box parts a box still has on the block's sprite.
int boxPartsLeft(const BlockTypeTuto& cell) {
    if (cell.m_nTopType != kTopBox || !cell.m_pSprite) return 0;
    int parts = 0;
    for (const char* part : board_cell_text::kBoxParts) parts += cell.m_pSprite->childByName(part) ? 1 : 0;
    return parts;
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
    return out;
}
