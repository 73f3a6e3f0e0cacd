// Skipping the end bonus: a tap after the result show resolves the rest of a won level at once.
//
// The skip plays nothing. It takes every block sprite off the board, turns the moves left into
// line clearers, then works on the cell records alone (fire the specials, refill the empty cells
// in place, match, second bomb blasts) until the board stops changing, and hands the result
// over as the normal end does.
//
// Invariants: the resolution is one loop (Skip_BlockCreate); the matching pass and the second
// blast are steps of it and never call it back, so a long chain never deepens the stack. A
// special that firing leaves in place (kinds 3, 4 and 7) is never looked for again, a second
// blast always clears its cell's special, and every firing clears or removes its own special
// before it hits another cell: the loop and the chains always end.
#include <algorithm>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "common/SoundManager.h"
#include "hud/MainHud.h"
#include "level/MapData.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sprite.h"

using board_cells::isDropObject;
using board_cells::mainHud;
using board_cells::onBoard;

namespace {

// The bonus's pending "Special" sounds run on the sound manager under this tag.
constexpr int kTagBonusSound = 55856737;
// The special kinds the skip never fires: a bomb waiting for its second blast, and kind 10.
constexpr int kSpecialBombWaiting = SPECIAL_BOTTOM_HIT_1;
constexpr int kSpecialUnfired = 10;
// Top-layer kind of a box: its cell starts no run and joins none.
constexpr int kTopBox = 2;
// Colours of the refill while the end bonus runs, and the fewest it ever draws from: a board of
// one or two colours (none is played; the home screen's board has none) would refill into lines
// without end.
constexpr int kEndingColours = 6;
constexpr int kFewestColours = 3;
// Swaps of the shuffles of the candidate lists.
constexpr int kShuffleSwaps = 100;
constexpr int kScoreStep = 5;
// The mission icon that pulses for a coin, and the target list of the fish (plain blocks).
constexpr int kCoinIcon = 177;
constexpr int kFishTargets = 10;
// Coins per firing of each special kind (the kinds not listed give none).
constexpr int kCoinsLine = 1;
constexpr int kCoinsBomb = 2;
constexpr int kCoinsFiveMatch = 3;
// The run lengths that make a special.
constexpr int kRunMin = 3;
constexpr int kRunFour = 4;
constexpr int kRunFive = 5;
// Maker kinds of the runs: column clearer, row clearer, bomb, five-match.
constexpr int kMakeColumn = 1;
constexpr int kMakeRow = 2;
constexpr int kMakeBomb = 3;
constexpr int kMakeFive = 4;
// A board whose refill still keeps making lines is finished as it stands after this many rounds,
// rather than never.
constexpr int kMaxRounds = 1000;

// The specials that fire in the skip; every other kind stays in place and is never looked for.
bool firesInSkip(ENUM_SPECIAL_BLOCK_TYPE s) {
    return s == SPECIAL_ROW || s == SPECIAL_COLUMN || s == SPECIAL_BOMB || s == SPECIAL_FIVE_MATCH ||
           s == SPECIAL_FISH;
}

int coinsFor(ENUM_SPECIAL_BLOCK_TYPE s) {
    switch (s) {
        case SPECIAL_ROW:
        case SPECIAL_COLUMN:
        case SPECIAL_FISH: return kCoinsLine;
        case SPECIAL_BOMB: return kCoinsBomb;
        case SPECIAL_FIVE_MATCH: return kCoinsFiveMatch;
        default: return 0;
    }
}

// A firing reaches a cell unless it is empty or holds a drop object.
bool isHittable(const BlockType& b) { return b.Type != BLOCK_EMPTY && !isDropObject(b.Type); }

// A blast reaches the 8 cells around (col, row).
void hitAround(PuzzlePlay& board, int col, int row) {
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
            if (dc != 0 || dr != 0) board.skipHit(col + dc, row + dr);
        }
    }
}

}  // namespace

// ---- the tap -----------------------------------------------------------------------------------

void PuzzlePlay::Skip_EndGame() {
    platform::log("[PuzzlePlay] Skip_EndGame");
    stopActionsByTag(kTagFall);
    Moving = false;
    if (GameManager* game = GameManager::PeekInstance()) game->setTouchDisable(TOUCH_DISABLE_FIRST, false);
    Make_SpecialBlock_GameSuccess_Quick();
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->stopActionsByTag(kTagBonusSound);
        sound->StopAllSoundEffect();
    }
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            platform::SpriteNode* sprite = Blocks[r][c].Sprite;
            if (!sprite) continue;
            fnSpecialBlockStopAllActionReleaseSprite(sprite);
            sprite->stopActions();
            releaseCellSprite(c, r, true);
        }
    }
    Skip_BlockCreate();
}

void PuzzlePlay::Make_SpecialBlock_GameSuccess_Quick() {
    // The bonus lines and streaks still in flight go at once; their landings never come.
    for (platform::Node* flying : EndBonusBlocks) {
        if (flying) flying->removeFromParent();
    }
    EndBonusBlocks.clear();
    MapDataLight* head = header();
    if (head) EndBonusCount = head->Move_Count - UserMoveCount;
    std::vector<std::pair<int, int>> candidates;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockType& b = Blocks[r][c];
            const bool plain = b.Special == SPECIAL_NONE || b.Special == kSpecialUnfired;
            if (b.Type >= BLOCK_COLOR_1 && b.Type <= BLOCK_COLOR_6 && b.TopType == 0 && plain) candidates.emplace_back(c, r);
        }
    }
    board_cells::swapShuffle(candidates, kShuffleSwaps);
    if (!head) return;
    for (int j = 0; j < EndBonusCount; ++j) {
        if (j >= static_cast<int>(candidates.size())) break;
        const int c = candidates[static_cast<std::size_t>(j)].first;
        const int r = candidates[static_cast<std::size_t>(j)].second;
        BlockType& b = Blocks[r][c];
        if (!UseBlock[r][c] || b.Type == BLOCK_EMPTY || b.Type == BLOCK_STONE || b.Type == BLOCK_BUTTERFLY_STONE) continue;
        if (b.TopType != 0 || (b.Special != SPECIAL_NONE && b.Special != kSpecialUnfired)) continue;
        const int kind = platform::random::randInt(kMakeColumn, kMakeRow);
        Make_SpecialBlockInfo(b, kind, c, r, 0, true, 0.f, false);
    }
}

// ---- the resolution ----------------------------------------------------------------------------

bool PuzzlePlay::skipRefillInPlace() {
    if (IsEnddingAction) BlockKindCount = kEndingColours;
    const int colours = std::max(kFewestColours, BlockKindCount);
    bool filled = false;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (!UseBlock[r][c] || Blocks[r][c].Type != BLOCK_EMPTY) continue;
            Blocks[r][c].Type = static_cast<ENUM_BLOCK_TYPE>(platform::random::randInt(1, colours));
            filled = true;
        }
    }
    return filled;
}

void PuzzlePlay::Skip_BlockCreate() {
    int rounds = 0;
    for (;; ++rounds) {
        if (rounds >= kMaxRounds) {
            platform::log("[PuzzlePlay] Skip_BlockCreate: the board still changes after %d rounds; finished as it stands",
                          rounds);
            break;
        }
        const bool filled = skipRefillInPlace();
        bool fired = false;
        for (int r = 0; r < kRows && !fired; ++r) {
            for (int c = 0; c < kCols && !fired; ++c) {
                if (!UseBlock[r][c] || !firesInSkip(Blocks[r][c].Special)) continue;
                Skip_SpecialCrash(Blocks[r][c], c, r);
                fired = true;
            }
        }
        if (fired) continue;
        if (filled) {
            Skip_BlockMove();
            continue;
        }
        bool waiting = false;
        for (int r = 0; r < kRows && !waiting; ++r) {
            for (int c = 0; c < kCols && !waiting; ++c) waiting = Blocks[r][c].Special == kSpecialBombWaiting;
        }
        if (!waiting) break;
        Skip_boomCrash2();
    }

    stopActions();
    handOverSuccess();
    IsEnddingAction = false;
    IsEnddingCrash = false;
    IsMakeEnding = false;
    IsStatueAction = false;
    IsEnddingAquaSplash = false;
}

void PuzzlePlay::Skip_BlockMove() {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) CellFlagA[r][c] = MatchChecked[r][c] = false;
    }
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockType& b = Blocks[r][c];
            if (MatchChecked[r][c] || !UseBlock[r][c] || b.Type < BLOCK_COLOR_1 || b.Type > BLOCK_BALLOON) continue;
            if (b.Special == kSpecialBombWaiting || b.Special == SPECIAL_FIVE_MATCH) continue;
            Skip_Check_Block(r, c);
        }
    }
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            BlockType& b = Blocks[r][c];
            if (!MatchChecked[r][c] || b.Type == BLOCK_EMPTY) continue;
            if (b.Special != SPECIAL_NONE) {
                Skip_SpecialCrash(b, c, r);
            } else {
                Delete_Block_Action_Skip(c, r, 0.f);
            }
        }
    }
    ScorePerBlock += kScoreStep;
}

void PuzzlePlay::Skip_Check_Block(int row, int col) {
    if (!onBoard(col, row) || Blocks[row][col].TopType == kTopBox) return;
    const ENUM_BLOCK_TYPE type = Blocks[row][col].Type;
    if (type == BLOCK_EMPTY) return;
    auto joins = [this, type](int c, int r) {
        if (!onBoard(c, r) || MatchChecked[r][c]) return false;
        const BlockType& b = Blocks[r][c];
        return b.Type == type && b.Special != kSpecialBombWaiting && b.Special != SPECIAL_FIVE_MATCH && b.TopType != kTopBox;
    };
    // The run from the cell along (dc, dr), and the crossing lines through each of its cells.
    std::vector<std::pair<int, int>> flagged;
    auto runFrom = [&](int dc, int dr, int fourKind) {
        int n = 0;
        while (joins(col + n * dc, row + n * dr)) ++n;
        if (n < kRunMin) return -1;
        int crossKind = 0;
        for (int i = 0; i < n; ++i) {
            const int c = col + i * dc;
            const int r = row + i * dr;
            int before = 0;
            int after = 0;
            while (joins(c - (before + 1) * dr, r - (before + 1) * dc)) ++before;
            while (joins(c + (after + 1) * dr, r + (after + 1) * dc)) ++after;
            const int line = before + after + 1;
            if (line < kRunMin) continue;
            for (int k = -before; k <= after; ++k) {
                MatchChecked[r + k * dc][c + k * dr] = true;
                flagged.emplace_back(c + k * dr, r + k * dc);
            }
            crossKind = (crossKind == kMakeFive || line >= kRunFive) ? kMakeFive : kMakeBomb;
        }
        for (int i = 0; i < n; ++i) {
            MatchChecked[row + i * dr][col + i * dc] = true;
            flagged.emplace_back(col + i * dc, row + i * dr);
        }
        if (n >= kRunFive) return kMakeFive;
        if (crossKind != 0) return crossKind;
        return n == kRunFour ? fourKind : 0;
    };
    int kind = runFrom(1, 0, kMakeColumn);
    if (kind < 0) kind = runFrom(0, 1, kMakeRow);
    if (kind <= 0) return;

    // The special goes to a cell of the last swap when one lies among the flagged cells, else to
    // a flagged cell drawn at random; a run whose every cell holds a special gets none.
    auto bare = [this, &flagged](int c, int r) {
        return onBoard(c, r) && Blocks[r][c].Special == SPECIAL_NONE &&
               std::find(flagged.begin(), flagged.end(), std::make_pair(c, r)) != flagged.end();
    };
    int cc = -1;
    int cr = -1;
    for (int s = 0; s < 4 && cc < 0; s += 2) {
        if (!bare(SwapCells[s], SwapCells[s + 1])) continue;
        cc = SwapCells[s];
        cr = SwapCells[s + 1];
        SwapCells[s] = SwapCells[s + 1] = -1;
    }
    if (cc < 0) {
        std::vector<std::pair<int, int>> pool = flagged;
        while (!pool.empty()) {
            const int at = platform::random::randInt(0, static_cast<int>(pool.size()) - 1);
            const std::pair<int, int> cell = pool[static_cast<std::size_t>(at)];
            pool.erase(pool.begin() + at);
            if (Blocks[cell.second][cell.first].Special != SPECIAL_NONE) continue;
            cc = cell.first;
            cr = cell.second;
            break;
        }
    }
    if (cc < 0) return;
    MatchChecked[cr][cc] = false;
    Blocks[cr][cc].Special = SpecialForMatchKind(kind);
}

// ---- firing on data ----------------------------------------------------------------------------

void PuzzlePlay::skipHit(int col, int row) {
    if (!onBoard(col, row)) return;
    BlockType& b = Blocks[row][col];
    if (!isHittable(b)) return;
    if (b.Special != SPECIAL_NONE) {
        Skip_SpecialCrash(b, col, row);
    } else {
        Delete_Block_Action_Skip(col, row, 0.f);
    }
}

void PuzzlePlay::Skip_SpecialCrash(BlockType& block, int col, int row) {
    if (!onBoard(col, row) || &block != &Blocks[row][col]) {
        platform::log("[PuzzlePlay] Skip_SpecialCrash: no cell %d %d for the record", col, row);
        return;
    }
    const ENUM_SPECIAL_BLOCK_TYPE special = block.Special;
    for (int i = 0; i < coinsFor(special); ++i) {
        ++BreakCoinCount;
        if (BreakCoinCount_After > 0) --BreakCoinCount_After;
        if (MainHud* hud = mainHud()) {
            hud->MakeMissionIconToPulsated(kCoinIcon);
            hud->update(0.f);
        }
    }
    switch (special) {
        case SPECIAL_ROW:
        case SPECIAL_COLUMN: {
            const bool alongRow = special == SPECIAL_ROW;
            if (block.Type != BLOCK_EMPTY) {
                Delete_Block_Action_Skip(col, row, 0.f);
                ScorePerBlock += kScoreStep;
            } else {
                block.Special = SPECIAL_NONE;  // an empty cell keeps no special to be found again
            }
            for (int d = 1; d < kCols; ++d) {
                for (int sign : {-1, 1}) {
                    const int c = alongRow ? col + sign * d : col;
                    const int r = alongRow ? row : row + sign * d;
                    if (!onBoard(c, r) || !isHittable(Blocks[r][c])) continue;
                    if (Blocks[r][c].Special == kSpecialBombWaiting) continue;
                    if (alongRow) ScorePerBlock += kScoreStep;
                    skipHit(c, r);
                }
            }
            break;
        }
        case SPECIAL_BOMB:
            block.Special = static_cast<ENUM_SPECIAL_BLOCK_TYPE>(kSpecialBombWaiting);
            hitAround(*this, col, row);
            ScorePerBlock += kScoreStep;
            break;
        case SPECIAL_FIVE_MATCH: {
            const ENUM_BLOCK_TYPE colour = block.Type;
            block.Special = SPECIAL_NONE;
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < kCols; ++c) {
                    if (Blocks[r][c].Type == colour && Blocks[r][c].Special != SPECIAL_FIVE_MATCH) skipHit(c, r);
                }
            }
            if (block.Type != BLOCK_EMPTY) Delete_Block_Action_Skip(col, row, 0.f);
            break;
        }
        case SPECIAL_FISH: {
            block.Special = SPECIAL_NONE;
            Delete_Block_Action_Skip(col, row, 0.f);
            std::vector<platform::Vec2> targets;
            FindBlockPos_at_MissionType(kFishTargets, targets);
            board_cells::swapShuffle(targets, kShuffleSwaps);
            if (!targets.empty()) Delete_Block_Action_Skip(int(targets[0].x), int(targets[0].y), 0.f);
            break;
        }
        default: break;
    }
}

void PuzzlePlay::Skip_boomCrash2() {
    std::vector<std::pair<int, int>> waiting;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (Blocks[r][c].Special == kSpecialBombWaiting) waiting.emplace_back(c, r);
        }
    }
    for (const auto& cell : waiting) {
        const int col = cell.first;
        const int row = cell.second;
        BlockType& b = Blocks[row][col];
        if (b.Special != kSpecialBombWaiting) continue;
        if (b.Type != BLOCK_EMPTY) {
            Delete_Block_Action_Skip(col, row, 0.f);
        } else {
            b.Special = SPECIAL_NONE;  // a blast without a block would be found again
        }
        hitAround(*this, col, row);
    }
    ScorePerBlock += kScoreStep;
}
