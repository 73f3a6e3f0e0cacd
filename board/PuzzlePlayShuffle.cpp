// The shuffle of a stuck board and the opening-board check.
//
// Both are written as loops of cycles: a shuffle cycle is 100 random swaps, then (with budget
// left) a re-colour and 100 more swaps; an opening cycle is a check of the board followed, when it
// fails, by one reshuffle of up to 100 attempts. Every draw comes from the shared random engine,
// four per attempt in the order column A, row A, column B, row B.
#include <algorithm>
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sprite.h"

namespace act = platform::act;

namespace {
constexpr int kShuffleCue = 15;
constexpr float kShuffleMoveTime = 0.2f;
constexpr float kShuffleFallWait = 0.3f;
constexpr int kShuffleAttempts = 100;
constexpr int kRecolourPasses = 10;
constexpr int kFailedRecoloursBeforeConversion = 10;
// Candidate lists are put in random order by this many swaps of two drawn positions.
constexpr int kListShuffleSwaps = 100;
// The opening check rebuilds the area once its count of reshuffle cycles passes this.
constexpr int kStartCyclesBeforeRebuild = 30;
// A level whose colours are all fixed rebuilds to the same board: after this many rebuilds the
// opening check re-colours instead, at most kStartRecolourRounds times, then keeps the board.
constexpr int kStartRebuildCap = 3;
constexpr int kStartRecolourRounds = 100;

constexpr int kTopBox = 2;

struct Draw {
    int colA, rowA, colB, rowB;
};

Draw drawAttempt() {
    Draw d;
    d.colA = platform::random::randInt(0, 8);
    d.rowA = platform::random::randInt(0, 8);
    d.colB = platform::random::randInt(0, 8);
    d.rowB = platform::random::randInt(0, 8);
    return d;
}

// A colour for a new plain block: 1 to the level's number of colours (kept within the six block
// colours, so a bad level header cannot make anything but a plain block).
int drawColour(const PuzzlePlay& board) {
    return platform::random::randInt(1, std::min(6, std::max(1, board.BlockKindCount)));
}

// A cell that may follow the first cell of a ready match: no special and no box on top.
bool canFollow(const BlockType& b) { return b.Special == SPECIAL_NONE && b.TopType != kTopBox; }

// The cell's block gets a new sprite of `colour` (the old one leaves the tree).
void remakePlainBlock(PuzzlePlay& board, int col, int row, int colour) {
    BlockType& b = board.Blocks[row][col];
    if (b.Sprite) b.Sprite->removeFromParentAndCleanup(true);
    b.Sprite = nullptr;
    board.MakeBlockSprite(col, row, colour, board.getBatchNode(), false);
}

// A ready match would pass through the cell with its current colour: a line of three along its
// row or column, or a 2 x 2 square, of one colour with no box or special in it.
bool completesReadyMatch(const PuzzlePlay& board, int row, int col) {
    const int type = board.Blocks[row][col].Type;
    if (type == BLOCK_EMPTY) return false;
    auto sameAt = [&](int r, int c) {
        if (!board_cells::onBoard(c, r)) return false;
        const BlockType& b = board.Blocks[r][c];
        return b.Type == type && canFollow(b);
    };
    for (int first = -2; first <= 0; ++first) {
        bool rowLine = true, columnLine = true;
        for (int k = first; k < first + 3; ++k) {
            rowLine = rowLine && sameAt(row, col + k);
            columnLine = columnLine && sameAt(row + k, col);
        }
        if (rowLine || columnLine) return true;
    }
    for (int dr = -1; dr <= 0; ++dr) {
        for (int dc = -1; dc <= 0; ++dc) {
            if (sameAt(row + dr, col + dc) && sameAt(row + dr, col + dc + 1) && sameAt(row + dr + 1, col + dc) &&
                sameAt(row + dr + 1, col + dc + 1)) {
                return true;
            }
        }
    }
    return false;
}

// Gives a plain block a new sprite of a colour drawn at random among those that close no ready
// match with the cells around it (any colour when every one would).
void recolourCellAvoidingMatches(PuzzlePlay& board, int col, int row) {
    const int colours = std::min(6, std::max(1, board.BlockKindCount));
    std::vector<int> order;
    for (int k = 1; k <= colours; ++k) order.push_back(k);
    for (int i = colours - 1; i > 0; --i) {
        std::swap(order[std::size_t(i)], order[std::size_t(platform::random::randInt(0, i))]);
    }
    BlockType& b = board.Blocks[row][col];
    int chosen = order.front();
    for (int colour : order) {
        b.Type = ENUM_BLOCK_TYPE(colour);
        if (!completesReadyMatch(board, row, col)) {
            chosen = colour;
            break;
        }
    }
    remakePlainBlock(board, col, row, chosen);
}

// The board holds a ready match somewhere.
bool hasReadyMatch(PuzzlePlay& board) {
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            const int type = board.Blocks[r][c].Type;
            if (type >= BLOCK_COLOR_1 && type <= BLOCK_BALLOON && board.Check_Block_FirstGame(r, c)) return true;
        }
    }
    return false;
}

// Every plain block's sprite at its cell's centre (the opening board shows no swaps).
void placePlainSprites(PuzzlePlay& board) {
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            const BlockType& b = board.Blocks[r][c];
            if (b.Sprite && board.isPossible_NormalBlock(b)) b.Sprite->setPosition(board.BlockPos[r][c]);
        }
    }
}
}  // namespace

// ---- the shuffle -------------------------------------------------------------------------------

bool PuzzlePlay::Check_Shuffle() {
    if (!Find_Match_Possible_Block_For_Serch()) return false;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockType& b = Blocks[r][c];
            if (!isPossible_NormalBlockAndCoin(b) || !b.Sprite) continue;
            if (platform::Node* glow = b.Sprite->childByName("eff_union")) glow->removeFromParentAndCleanup(true);
            b.Sprite->stopActions();
            b.Sprite->run(act::moveTo(kShuffleMoveTime, BlockPos[r][c]));
        }
    }
    fnSoundControllAtIndex(kShuffleCue);
    // The settle cycle clears any match the shuffle made. The shuffle does not mark the next
    // match check: the player's next swap that makes no match is undone as usual.
    fnPuzzlePlayCheckAction(kShuffleFallWait, true);
    return true;
}

bool PuzzlePlay::shuffleSwaps(bool withCoins) {
    for (int attempt = 0; attempt < kShuffleAttempts; ++attempt) {
        const Draw d = drawAttempt();
        BlockType& a = Blocks[d.rowA][d.colA];
        BlockType& b = Blocks[d.rowB][d.colB];
        const bool fits = withCoins ? isPossible_NormalBlockAndCoin(a) && isPossible_NormalBlockAndCoin(b)
                                    : isPossible_NormalBlock(a) && isPossible_NormalBlock(b);
        if (fits) std::swap(a, b);
        if (Check_Shuffle()) return true;
    }
    return false;
}

void PuzzlePlay::convertOneCollectable() {
    // The cells serving the cookie, pig and coin missions, in that order, then in random order.
    std::vector<platform::Vec2> cells;
    for (int kind : {160, 163, 177}) FindBlockPos_at_MissionType(kind, cells);
    board_cells::swapShuffle(cells, kListShuffleSwaps);
    for (const platform::Vec2& cell : cells) {
        const int c = static_cast<int>(cell.x);
        const int r = static_cast<int>(cell.y);
        if (!board_cells::onBoard(c, r)) continue;
        BlockType& b = Blocks[r][c];
        const bool collectable = b.Type == BLOCK_PET_SNACK || b.Type == BLOCK_PIG || b.Type == BLOCK_COIN;
        if (!collectable || b.TopType != 0 || b.Special != SPECIAL_NONE) continue;
        // It counts as collected, as if its flight had landed (counter, twin, pulse, panel).
        if (b.Type == BLOCK_PET_SNACK) {
            UpCount_PetSnack();
        } else if (b.Type == BLOCK_COIN) {
            UpCount_BreakCoin();
        } else {
            UpCount_SpecialPig();
        }
        if (b.Sprite) b.Sprite->removeFromParentAndCleanup(true);
        b = BlockType();
        remakePlainBlock(*this, c, r, drawColour(*this));
        ShuffleChangeCount = 0;
        return;
    }
}

void PuzzlePlay::recolourPlainBlocks() {
    for (int pass = 0; pass < kRecolourPasses && !isBlockCountThree(); ++pass) {
        bool enough = false;
        for (int r = 0; r < kRows && !enough; ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (!isPossible_NormalBlock(Blocks[r][c])) continue;
                remakePlainBlock(*this, c, r, drawColour(*this));
                enough = enough || isBlockCountThree();
            }
        }
        if (enough) break;
    }
}

int PuzzlePlay::changeNormalBlockCycle() {
    if (!getBatchNode()) return 0;
    if (ShuffleChangeCount > kFailedRecoloursBeforeConversion) convertOneCollectable();
    recolourPlainBlocks();
    if (shuffleSwaps(true)) return 1;
    if (Find_Match_Possible_Block_For_Serch()) {
        ShuffleChangeCount = 0;
        return Check_Shuffle() ? 1 : -1;
    }
    ++ShuffleChangeCount;
    return -1;
}

bool PuzzlePlay::Suffle_Normal_Block() {
    for (;;) {
        stopActionsByTag(kTagFall);
        if (Check_Shuffle()) return true;
        setMovingPhase(false);  // Moving off, touch-disable flag 0 cleared
        --ShuffleTryCount;
        if (shuffleSwaps(false)) return true;
        if (Check_Shuffle()) return true;
        if (ShuffleTryCount < 0) {
            // Budget spent: the board settles and the next turn end shuffles with a fresh budget.
            platform::log("[PuzzlePlay] Suffle_Normal_Block: no move found; the board settles and shuffles again");
            fnSoundControllAtIndex(kShuffleCue);
            fnPuzzlePlayCheckAction(kShuffleFallWait, true);
            return false;
        }
        const int cycle = changeNormalBlockCycle();
        if (cycle > 0) return true;
        if (cycle == 0) {
            platform::log("[PuzzlePlay] Suffle_Normal_Block: no block layer");
            return false;
        }
        // No move yet: the next cycle spends one more unit of the budget.
    }
}

bool PuzzlePlay::Shuffle_ChangeNormalBlock() {
    const int cycle = changeNormalBlockCycle();
    if (cycle == 0) {
        platform::log("[PuzzlePlay] Shuffle_ChangeNormalBlock: no block layer");
        return false;
    }
    if (cycle < 0) Suffle_Normal_Block();
    return true;
}

void PuzzlePlay::Suffle_CallBack() {
    if (GameManager* game = GameManager::PeekInstance()) game->setTouchDisable(TOUCH_DISABLE_SECOND, false);
}

// ---- the opening-board check -------------------------------------------------------------------

bool PuzzlePlay::Check_Block_FirstGame(int row, int col) {
    if (!board_cells::onBoard(col, row)) {
        platform::log("[PuzzlePlay] Check_Block_FirstGame: no cell %d %d", col, row);
        return false;
    }
    if (Blocks[row][col].TopType == kTopBox) return false;
    // Rightward, then upward: each step needs the current cell unmatched and non-empty and the
    // next cell of the same type; two steps are three in a row.
    int steps = 0;
    for (int c = col; c < kCols - 1; ++c) {
        const BlockType& cur = Blocks[row][c];
        const BlockType& next = Blocks[row][c + 1];
        if (MatchChecked[row][c] || cur.Type == BLOCK_EMPTY || !canFollow(next) || next.Type != cur.Type) break;
        if (++steps >= 2) return true;
    }
    steps = 0;
    for (int r = row; r < kRows - 1; ++r) {
        const BlockType& cur = Blocks[r][col];
        const BlockType& next = Blocks[r + 1][col];
        if (MatchChecked[r][col] || cur.Type == BLOCK_EMPTY || !canFollow(next) || next.Type != cur.Type) break;
        if (++steps >= 2) return true;
    }
    // The 2 x 2 square with the cell as its lower-left corner.
    if (row < kRows - 1 && col < kCols - 1) {
        const ENUM_BLOCK_TYPE type = Blocks[row][col].Type;
        if (type == BLOCK_EMPTY) return false;
        for (const BlockType* other : {&Blocks[row][col + 1], &Blocks[row + 1][col + 1], &Blocks[row + 1][col]}) {
            if (!canFollow(*other) || other->Type != type) return false;
        }
        return true;
    }
    return false;
}

void PuzzlePlay::rebuildStartArea() {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            platform::SpriteNode* sprite = Blocks[r][c].Sprite;
            if (!sprite) continue;
            board_cells::endTouchProduction(sprite);
            MatchAble_Action_Stop(sprite);
            if (sprite->parent()) sprite->removeFromParentAndCleanup(true);
        }
    }
    // The area's big blocks are the last ones of the list, one for each anchor cell; while a level
    // opens, the entries before them belong to the preview of its later areas and stay.
    std::size_t anchors = 0;
    for (const auto& row : Blocks) {
        for (const BlockType& b : row) {
            switch (b.Type) {
                case BLOCK_STRONG_BOX: case BLOCK_COOKIE_CABINET: case BLOCK_BIRD_HOUSE: case BLOCK_BUSH:
                case BLOCK_WHITE_CHOCOLATE: case BLOCK_DYNAMITE_CAKE: ++anchors; break;
                default: break;
            }
        }
    }
    for (auto& row : Blocks) {
        for (BlockType& b : row) b = BlockType();
    }
    const std::size_t keep = std::max(m_nPreviewBigBlocks, BigBlocks.size() - std::min(anchors, BigBlocks.size()));
    for (std::size_t i = keep; i < BigBlocks.size(); ++i) delete BigBlocks[i];
    BigBlocks.erase(BigBlocks.begin() + std::ptrdiff_t(std::min(keep, BigBlocks.size())), BigBlocks.end());
    CreateMapObject_Stone();
    CreateMapObject_Stone_Crash();
    CreateMapObject_Stone_Butterfly();
    CreateMapBlock();
    CreateMapBlock_ForTop();
}

bool PuzzlePlay::runStartCycles(bool fromCheck, bool* firstCheckPassed) {
    int rebuilds = 0;
    // Rebuilds the area and restarts the count; false once the rebuilds are used up.
    auto rebuild = [this, &rebuilds] {
        if (rebuilds >= kStartRebuildCap) return false;
        rebuildStartArea();
        ++rebuilds;
        StartShuffleCount = 0;
        return true;
    };
    bool atCheck = fromCheck;
    bool firstCheck = true;
    for (;;) {
        if (atCheck) {
            const bool ready = hasReadyMatch(*this);
            if (firstCheck && firstCheckPassed) *firstCheckPassed = !ready;
            firstCheck = false;
            if (!ready && Find_Match_Possible_Block_forStart()) {
                placePlainSprites(*this);
                return true;
            }
            // A failed check after more than 30 cycles rebuilds the area first.
            if (StartShuffleCount > kStartCyclesBeforeRebuild && !rebuild()) break;
        }
        // One reshuffle cycle: the attempts look for two plain blocks and swap them once.
        const int countBefore = StartShuffleCount;
        for (int attempt = 0; attempt < kShuffleAttempts; ++attempt) {
            const Draw d = drawAttempt();
            BlockType& a = Blocks[d.rowA][d.colA];
            BlockType& b = Blocks[d.rowB][d.colB];
            if (!isPossible_NormalBlock(a) || !isPossible_NormalBlock(b)) continue;
            // B's colour would close a line of three through A: the cycle ends unswapped.
            const bool closesRow = d.colA >= 1 && d.colA <= 6 && b.Type == Blocks[d.rowA][d.colA - 1].Type &&
                                   b.Type == Blocks[d.rowA][d.colA + 1].Type;
            const bool closesColumn = d.rowA >= 1 && d.rowA <= 6 && b.Type == Blocks[d.rowA - 1][d.colA].Type &&
                                      b.Type == Blocks[d.rowA + 1][d.colA].Type;
            if (!closesRow && !closesColumn) std::swap(a, b);
            break;
        }
        ++StartShuffleCount;
        // Without a move the next cycle reshuffles at once, after a rebuild when this cycle began
        // at 30 or more.
        atCheck = Find_Match_Possible_Block_forStart();
        if (!atCheck && countBefore >= kStartCyclesBeforeRebuild && !rebuild()) break;
    }
    // Swaps and rebuilds cannot help (the level fixes the colours, or its random colours keep
    // giving ready matches): re-colour the plain blocks at random, each avoiding the colours that
    // would close a ready match, until the check passes.
    for (int round = 0; round < kStartRecolourRounds; ++round) {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (isPossible_NormalBlock(Blocks[r][c])) recolourCellAvoidingMatches(*this, c, r);
            }
        }
        if (!hasReadyMatch(*this) && Find_Match_Possible_Block_forStart()) {
            platform::log("[PuzzlePlay] Check_Start_Blocks: board passed after %d re-colourings", round + 1);
            placePlainSprites(*this);
            return true;
        }
    }
    platform::log("[PuzzlePlay] Check_Start_Blocks: no opening board without a ready match and with a move; "
                  "the board is kept as it is");
    placePlainSprites(*this);
    return false;
}

bool PuzzlePlay::Check_Start_Blocks() {
    bool firstPassed = false;
    runStartCycles(true, &firstPassed);
    return firstPassed;
}

bool PuzzlePlay::Suffle_Start_Blocks() { return runStartCycles(false, nullptr); }
