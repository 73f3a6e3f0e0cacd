// The shuffle of a stuck board and the opening-board check.
#include <algorithm>
#include <utility>
#include <vector>

#include "board/PuzzlePlay.h"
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
}  // namespace

bool PuzzlePlay::checkShuffle() {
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
    fnPuzzlePlayCheckAction(kShuffleFallWait, true);
    IsShuffle = true;
    return true;
}

bool PuzzlePlay::shuffleSwaps(bool withCoins) {
    for (int attempt = 0; attempt < kShuffleAttempts; ++attempt) {
        const int ca = platform::random::randInt(0, 8);
        const int ra = platform::random::randInt(0, 8);
        const int cb = platform::random::randInt(0, 8);
        const int rb = platform::random::randInt(0, 8);
        BlockType& a = Blocks[ra][ca];
        BlockType& b = Blocks[rb][cb];
        const bool fits = withCoins ? isPossible_NormalBlockAndCoin(a) && isPossible_NormalBlockAndCoin(b)
                                    : isPossible_NormalBlock(a) && isPossible_NormalBlock(b);
        if (fits) std::swap(a, b);
        if (checkShuffle()) return true;
    }
    return false;
}

void PuzzlePlay::convertOneCollectable() {
    // Cookies and pigs on free cells, then coins (only while no stone is left to aim at).
    std::vector<std::pair<int, int>> cells;
    for (ENUM_BLOCK_TYPE type : {BLOCK_PET_SNACK, BLOCK_PIG}) {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (Blocks[r][c].Type == type && !CellFlagA[r][c] && !BlockMoveLock[r][c]) cells.emplace_back(c, r);
            }
        }
    }
    if (getBlockCount(BLOCK_STONE, SPECIAL_NONE) == 0) {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (Blocks[r][c].Type == BLOCK_COIN && !CellFlagA[r][c]) cells.emplace_back(c, r);
            }
        }
    }
    platform::random::shuffle(cells);
    for (const auto& [c, r] : cells) {
        BlockType& b = Blocks[r][c];
        if (b.TopType != 0 || b.Special != SPECIAL_NONE) continue;
        if (b.Sprite) b.Sprite->removeFromParentAndCleanup(true);
        // It counts as collected, as if its flight had landed.
        if (b.Type == BLOCK_PET_SNACK) {
            UpCount_PetSnack();
        } else if (b.Type == BLOCK_COIN) {
            UpCount_BreakCoin();
        } else {
            UpCount_SpecialPig();
        }
        b.Sprite = nullptr;
        b.Type = BLOCK_EMPTY;
        MakeBlockSprite(c, r, platform::random::randInt(1, std::min(6, std::max(1, BlockKindCount))), getBatchNode(), false);
        ShuffleChangeCount = 0;
        return;
    }
}

void PuzzlePlay::recolourPlainBlocks() {
    for (int pass = 0; pass < kRecolourPasses && !isBlockCountThree(); ++pass) {
        bool enough = false;
        for (int r = 0; r < kRows && !enough; ++r) {
            for (int c = 0; c < kCols; ++c) {
                BlockType& b = Blocks[r][c];
                if (!isPossible_NormalBlock(b)) continue;
                if (b.Sprite) b.Sprite->removeFromParentAndCleanup(true);
                b.Sprite = nullptr;
                MakeBlockSprite(c, r, platform::random::randInt(1, std::min(6, std::max(1, BlockKindCount))), getBatchNode(), false);
                enough = enough || isBlockCountThree();
            }
        }
        if (enough) break;
    }
}

void PuzzlePlay::Suffle_Normal_Block() {
    stopActionsByTag(kTagFall);
    // Each cycle spends one unit of the budget; a spent budget gives up and lets the board settle,
    // so that the next still board shuffles again with a fresh budget.
    for (;;) {
        if (checkShuffle()) return;
        setMovingPhase(false);
        --ShuffleTryCount;
        if (shuffleSwaps(false)) return;
        if (checkShuffle()) return;
        // Re-colouring needs the block layer; without it the shuffle gives up as with a spent budget.
        if (ShuffleTryCount < 0 || !getBatchNode()) {
            platform::log("[PuzzlePlay] Suffle_Normal_Block: no move found; the board settles and shuffles again");
            IsShuffle = false;
            fnSoundControllAtIndex(kShuffleCue);
            fnPuzzlePlayCheckAction(kShuffleFallWait, true);
            return;
        }
        // After too many failed re-colourings one cookie, pig or coin becomes a plain block.
        if (ShuffleChangeCount > kFailedRecoloursBeforeConversion) convertOneCollectable();
        recolourPlainBlocks();
        if (shuffleSwaps(true)) return;
        if (Find_Match_Possible_Block_For_Serch()) {
            ShuffleChangeCount = 0;
            checkShuffle();
            return;
        }
        ++ShuffleChangeCount;
    }
}
