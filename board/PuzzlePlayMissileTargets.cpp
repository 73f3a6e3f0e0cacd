// Mission weights of the cells and the candidate targets of a fish missile.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "level/MapData.h"
#include "platform/log.h"

using board_cells::isDropObject;

namespace {

// Without a game manager both lookups give 0, so missions that count up look untouched and those
// that count down look finished.
int scoreOf(GameManager* game, int kind) { return game ? game->fnGetScoreAtClearType(kind) : 0; }
int temporaryOf(GameManager* game, int kind) { return game ? game->fnGetTemporaryScoreAtClearType(kind) : 0; }

// Hit points or level as a weight: 0 counts as 1.
int weightOf(int points) { return points != 0 ? points : 1; }

// A range test that relies on the enum order: the colours first, then the balloon, with nothing
// else between them.
bool isColour(ENUM_BLOCK_TYPE type) { return type >= BLOCK_COLOR_1 && type <= BLOCK_BALLOON; }

// Kinds that stay open while their progress is below the target.
bool countsUpToTarget(int kind) {
    // A kind missing here goes to the second switch of fnBlockMissionScoreUpdate, where the
    // default case reads the score as what is left. A new kind that counts up must be added to
    // this list.
    switch (kind) {
        case 1: case 2: case 3: case 4: case 5: case 10: case 20: case 31: case 32:
        case 50: case 51: case 52: case 53: case 54: case 100: case 130: case 150:
        case 160: case 161: case 162: case 163: case 170: case 180:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The hit points of the big block covering the cell; 0 when negative or when none covers it.
static int bigBlockWeight(const PuzzlePlay& board, int col, int row) {
    // The cell need not be the block's main cell, as the lookup goes by the area covered.
    const BigBlockInfo* big = board.getBigBlockInfo_at_MapPos(col, row);
    return big && big->HitPoint > 0 ? big->HitPoint : 0;
}

// Rebuilds MissionScoreMap in two passes: first it lists the mission kinds that still need work,
// then it adds up, cell by cell, what a hit there is worth to them. fnMissileCalculPoint reads the
// map, and CBMissileTargetSetting adds fallback weights on top that last until the next rebuild.
void PuzzlePlay::fnBlockMissionScoreUpdate() {
    // Cleared before the early returns, so a missing header or a board with no open mission leaves
    // zeros and not old weights.
    for (auto& line : MissionScoreMap) std::fill(std::begin(line), std::end(line), 0);

    MapDataLight* head = header();
    if (!head) {
        platform::log("[PuzzlePlay] fnBlockMissionScoreUpdate: no level header; every cell weighs 0");
        return;
    }
    GameManager* game = GameManager::PeekInstance();

    // The open missions, in header order; a kind may be listed more than once.
    std::vector<int> open;
    // One slot can open two kinds, as 6 does with 168, hence twice the slot count.
    open.reserve(head->Target_Type.size() * 2 + 2);
    for (std::size_t slot = 0; slot < head->Target_Type.size(); ++slot) {
        const int kind = head->Target_Type[slot];
        if (kind <= 0) continue;
        const int target = head->TargetCountAt(slot);
        // Both parts count: with target 20, a score of 15 and a temporary score of 5, the mission
        // is closed to missiles.
        const int progress = scoreOf(game, kind) + temporaryOf(game, kind);
        if (countsUpToTarget(kind)) {
            if (progress < target) open.push_back(kind);
            continue;
        }
        switch (kind) {
            case 6:
            case 168:
                if (progress < target) {
                    open.push_back(kind);
                    // While hats can still be broken they serve the colour-6 mission too, so they
                    // gain weight beside the blocks. After the last needed throw the flag is false
                    // and this link ends.
                    if (IsCanBreakMagicHat) open.push_back(168);
                }
                break;
            case 30:
            case 173: {
                // Kind 30 counts up and kind 173 counts down, so one is measured against the
                // target and the other by its score alone. With target 4 and 3 drops scored, 1 is
                // left and kind 30 stays open.
                const int dropsLeft = target - scoreOf(game, 30) - temporaryOf(game, 30);
                const int houseHp = scoreOf(game, 173) + temporaryOf(game, 173);
                if (dropsLeft > 0) open.push_back(30);
                if (houseHp > 0) open.push_back(173);
                break;
            }
            case 166: {
                int hp = 0;
                for (int r = 0; r < kRows; ++r) {
                    for (int c = 0; c < kCols; ++c) {
                        // Only whether the sum is above 0 matters, so a block counted from several
                        // of its cells does not change the outcome.
                        if (Blocks[r][c].Type == BLOCK_COOKIE_CABINET) hp += bigBlockWeight(*this, c, r);
                    }
                }
                if (hp > 0) open.push_back(166);
                break;
            }
            case 171:
            case 181:
                if (target - scoreOf(game, 171) + temporaryOf(game, 171) != 0 ||
                    scoreOf(game, 181) + temporaryOf(game, 181) != 0) {
                    // The kinds open as a pair, so bushes and weeds both draw missiles even if the
                    // level lists just one of them.
                    open.push_back(171);
                    open.push_back(181);
                }
                break;
            case 177:
                // Opened without looking at the score, so coins keep their weight as long as the
                // kind is listed.
                open.push_back(177);
                break;
            case 178: {
                int left = 0;
                for (const BigBlockInfo* big : BigBlocks) {
                    // Hits already reserved are taken off: a cake with 5 hit points and 3 reserved
                    // leaves 2. Once the reservations cover the hit points of the cakes, the kind
                    // closes though they still stand.
                    if (big && big->BlockKind == BLOCK_DYNAMITE_CAKE && big->ReservedHits < big->HitPoint)
                        left += big->HitPoint - big->ReservedHits;
                }
                if (left > 0) open.push_back(178);
                break;
            }
            default:
                // These kinds hold the amount left in their score, so anything above 0 is still
                // open.
                if (progress > 0) open.push_back(kind);
                break;
        }
    }
    if (open.empty()) return;

    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            // Unused and locked cells get no weight of their own; the locked ones include those a
            // magic hat has reserved.
            if (!UseBlock[r][c] || BlockMoveLock[r][c]) continue;
            const BlockType& block = Blocks[r][c];
            if (!block.Sprite) continue;
            const Object_Ice_Type& bottom = IceObjects[r][c];
            const ENUM_BLOCK_TYPE type = block.Type;
            const bool plain = block.TopType == 0;
            const bool plainColour = isColour(type) && plain;
            const int hp = weightOf(block.Hp);
            const int level = weightOf(bottom.Level);
            // A reference, so the kinds add up on one cell. A plain colour-1 block over ice of
            // level 2 weighs 1 + 2 = 3 when kinds 1 and 20 are open.
            int& weight = MissionScoreMap[r][c];

            for (const int kind : open) {
                switch (kind) {
                    case 1: case 2: case 3: case 4: case 5: case 6: case 7:
                        // Compares the block type with the mission number directly, so these enum
                        // values must stay equal to the mission kinds.
                        if (type == kind && plain && block.Special == SPECIAL_NONE) weight += 1;
                        break;
                    case 10:
                        if (plainColour && block.Special == SPECIAL_NONE) weight += hp;
                        break;
                    case 11:
                        if (type == BLOCK_STONE) weight += hp;
                        break;
                    case 20:
                        if (bottom.Kind == ICE_ICE) weight += level;
                        break;
                    case 30: case 31: case 32:
                        if (!isDropObject(type)) break;
                        if (!plain) {
                            // An object held by a top layer cannot fall yet, so the weight goes to
                            // its own cell to have the layer hit first.
                            weight += 1;
                            break;
                        }
                        // A free drop object falls: the blocks under it are what holds it up.
                        for (int below = r - 1; below >= 0; --below) {
                            // Row 0 is the bottom. With a full column and free drop objects in
                            // rows 4 and 6, rows 0 to 3 gain 2 and rows 4 and 5 gain 1. Those rows
                            // were visited earlier, so the weight must be added and not assigned.
                            if (UseBlock[below][c] && Blocks[below][c].Sprite) MissionScoreMap[below][c] += 1;
                        }
                        break;
                    case 40:
                        if (bottom.Kind == ICE_BAD_INFECTION) weight += level;
                        break;
                    case 50:
                        if (plainColour && block.Special == SPECIAL_COLUMN) weight += hp;
                        break;
                    case 51:
                        if (plainColour && block.Special == SPECIAL_ROW) weight += hp;
                        break;
                    case 52:
                        if (plainColour && block.Special == SPECIAL_BOMB) weight += hp;
                        break;
                    case 53:
                        if (plainColour && block.Special == SPECIAL_FIVE_MATCH) weight += hp;
                        break;
                    case 54:
                        if (plainColour && block.Special == SPECIAL_FISH) weight += hp;
                        break;
                    case 90:
                        if (type == BLOCK_AREA_INFECTION) weight += hp;
                        break;
                    case 100:
                        // Looks at the top layer alone, so the type of block beneath makes no
                        // difference.
                        if (block.TopType == 2) weight += hp;
                        break;
                    case 130:
                        // The weight goes to blocks whose ground is not yet of the good kind, so
                        // missiles head for places where it can still spread.
                        if (bottom.Kind != ICE_GOOD_INFECTION) weight += hp;
                        break;
                    case 140: case 141: case 142:
                        if (bottom.Kind == ICE_ICE || bottom.Kind == ICE_BAD_INFECTION || bottom.Kind == ICE_HIDDEN_TILE)
                            weight += level;
                        break;
                    case 150:
                        if (type == BLOCK_BUTTERFLY_STONE) weight += hp;
                        break;
                    case 160:
                        if (type == BLOCK_PET_SNACK) weight += hp;
                        break;
                    case 161:
                        if (type == BLOCK_PINWHEEL) weight += hp;
                        break;
                    case 162:
                        if (type == BLOCK_POST_BOX) weight += hp;
                        break;
                    case 163:
                        if (type == BLOCK_PIG) weight += hp;
                        break;
                    case 164:
                        if (type == BLOCK_STRONG_BOX) weight += bigBlockWeight(*this, c, r);
                        break;
                    case 166:
                        if (type == BLOCK_COOKIE_CABINET) weight += bigBlockWeight(*this, c, r);
                        break;
                    case 168:
                        // A flat 1, as the hat's hit points refill after a throw and say nothing
                        // about how much it is still worth.
                        if (type == BLOCK_MAGIC_HAT) weight += 1;
                        break;
                    case 169:
                        if (type == BLOCK_WHITE_CHOCOLATE) weight += hp;
                        break;
                    case 170:
                        if (type == BLOCK_BALLOON) weight += hp;
                        break;
                    case 171:
                        if (type == BLOCK_BUSH) weight += bigBlockWeight(*this, c, r);
                        break;
                    case 173:
                        if (type == BLOCK_BIRD_HOUSE) weight += bigBlockWeight(*this, c, r);
                        break;
                    case 177:
                        if (type == BLOCK_COIN) weight += 1;
                        break;
                    case 178:
                        if (type == BLOCK_DYNAMITE_CAKE) weight += bigBlockWeight(*this, c, r);
                        break;
                    case 180:
                        if (type == BLOCK_VASE) weight += hp;
                        break;
                    case 181:
                        if (bottom.Kind == ICE_WEEDS) weight += level;
                        break;
                    default:
                        break;
                }
            }
        }
    }
}

// Returns the cells that tie for the best value for this payload, and the caller picks one. An
// empty result means that nothing scored above 0, which sends the caller to its fallbacks. The
// missile being aimed is not yet in Missiles when CBMissileTargetSetting calls this, so it does
// not count against itself.
std::vector<platform::Vec2> PuzzlePlay::fnMissileCalculPoint(tagMISSILEINFO* missile) {
    std::vector<platform::Vec2> out;
    if (!missile) {
        platform::log("[PuzzlePlay] fnMissileCalculPoint: no missile");
        return out;
    }

    // A cell's value: its weight less the missiles aiming at it.
    int value[kRows][kCols];
    for (int r = 0; r < kRows; ++r) {
        // Worked on as a copy, so taking off claims leaves the shared map as it was.
        for (int c = 0; c < kCols; ++c) value[r][c] = MissionScoreMap[r][c];
    }
    for (const tagMISSILEINFO* other : Missiles) {
        if (!other) continue;
        const float x = other->TargetPos.x;
        const float y = other->TargetPos.y;
        // Checked before the casts below, since positions off the board would index outside the
        // array.
        if (x < 0.f || y < 0.f || x > float(kCols - 1) || y > float(kRows - 1)) continue;
        if (std::floor(x) != x || std::floor(y) != y) continue;  // never a cell
        // A cell of weight 2 with two missiles on the way drops to 0; with a third it goes to -1.
        value[int(y)][int(x)] -= 1;
    }
    auto cell = [](int col, int row) { return platform::Vec2{float(col), float(row)}; };

    switch (missile->MissileType) {
        case 1:
        case 2: {
            const bool rows = missile->MissileType == 1;
            // This table and the loops below count to 9, so they rely on kRows and kCols both
            // being 9.
            int sums[9] = {};
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < kCols; ++c) {
                    // Cells without weight are passed over, so a missile aimed at one does not
                    // pull the line down through its -1. A row with weights 2 and 1 and one
                    // missile on the first cell sums to 1 + 1 = 2.
                    if (MissionScoreMap[r][c] != 0) sums[rows ? r : c] += value[r][c];
                }
            }
            int best = 0;
            for (const int s : sums) best = std::max(best, s);
            if (best <= 0) return out;
            for (int line = 0; line < 9; ++line) {
                if (sums[line] != best) continue;
                for (int i = 0; i < 9; ++i) {
                    const int c = rows ? i : line;
                    const int r = rows ? line : i;
                    // The used cells of a winning line all qualify, weighted or not, because the
                    // payload clears along the line from wherever it lands.
                    if (UseBlock[r][c]) out.push_back(cell(c, r));
                }
            }
            return out;
        }
        case 3: {
            int sums[kRows][kCols] = {};
            bool any = false;
            int best = 0;
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < kCols; ++c) {
                    if (!UseBlock[r][c]) continue;
                    int s = 0;
                    // Sums a square reaching two cells each way, cut off at the edges: 25 cells in
                    // the middle of the board, 9 in a corner. Unlike the line case, unweighted
                    // cells count too, so a missile already aimed into the square lowers it.
                    for (int rr = std::max(0, r - 2); rr <= std::min(kRows - 1, r + 2); ++rr) {
                        for (int cc = std::max(0, c - 2); cc <= std::min(kCols - 1, c + 2); ++cc) s += value[rr][cc];
                    }
                    sums[r][c] = s;
                    // Starting from 0 with a strict test keeps squares worth nothing from becoming
                    // the best.
                    if (s > best) {
                        best = s;
                        any = true;
                    }
                }
            }
            if (!any) return out;
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < kCols; ++c) {
                    if (UseBlock[r][c] && sums[r][c] == best) out.push_back(cell(c, r));
                }
            }
            return out;
        }
        default: {
            int best = 0;
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < kCols; ++c) {
                    // Picks by what is left after claims: a cell of weight 3 with two missiles
                    // coming is worth 1 and loses to a free cell of weight 2.
                    if (MissionScoreMap[r][c] != 0) best = std::max(best, value[r][c]);
                }
            }
            if (best <= 0) return out;
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < kCols; ++c) {
                    if (MissionScoreMap[r][c] != 0 && value[r][c] == best) out.push_back(cell(c, r));
                }
            }
            return out;
        }
    }
}
