// Fish missiles: launch, targeting by mission weights, the flight, redirection on landing and
// the payloads they deliver.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/ListShuffle.h"
#include "board/PuzzlePlay.h"
#include "level/MapData.h"
#include "common/MathManager.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"
#include "board/PuzzlePlayCells.h"

namespace act = platform::act;

using board_cells::onBoard;

namespace {

constexpr const char* kMissileSkeleton = "Img/play/spine/effect/13";
// The earlier fish target search: any plain block when no mission cell is found; its mix.
constexpr int kFishSearchFallbackKind = 10;
constexpr int kFishSearchSwaps = 100;
constexpr int kDepartureCue = 10;
// One tag for first flights and redirects alike, so starting a new flight can stop the old one.
constexpr int kMissileFlightTag = 1;
constexpr float kLaunchScale = 1.1389f;
// Also the wait before targeting, so the missile has reached its launch size when it sets off.
constexpr float kLaunchTime = 0.1f;
// The scale steps in CBMissileTargetSetting add up to this time (0.26 + 0.84), and those of a
// redirect to kRedirectTime (0.3 + 0.7). Change them together, or the landing waits for the longer
// part.
constexpr float kFlightTime = 1.1f;
constexpr float kRedirectTime = 1.0f;
// These three values must match the cases in fnMissileCalculPoint. Any other type is aimed and
// delivered as a plain fish.
constexpr int kMissileRow = 1;
constexpr int kMissileColumn = 2;
constexpr int kMissileBomb = 3;

// Block types a missile may leave behind for a better cell, and that the last weighted fallback
// skips: empty, colours, balloon, pinwheel, post box, coin and type 35.
bool isPlainTargetType(int type) {
    return (type >= 0 && type <= 7) || type == 16 || type == 17 || type == 31 || type == 35;
}

// The main cell types of the 2 x 2 big blocks, aimed at the block's centre.
bool isBigBlockMainType(int type) { return type == 19 || type == 21 || type == 24 || type == 26 || type == 32; }

// The cast cuts off fractions, so -0.5 would read as cell 0; targets are therefore stored as whole
// numbers.
int cellCol(const platform::Vec2& p) { return static_cast<int>(p.x); }
int cellRow(const platform::Vec2& p) { return static_cast<int>(p.y); }

// A missile record before it has a target, held by its pending targeting call: freed with the
// call unless the call hands it on.
struct PendingMissile {
    std::unique_ptr<tagMISSILEINFO> record;
    ~PendingMissile() {
        // A record still here was not handed on. Its node is a child of the board and is not freed
        // with it.
        if (record) platform::log("[PuzzlePlay] missile dropped before its targeting");
    }
};

// The flight: a Bezier from `from` to `to` with the missile's control points, scaled alongside.
platform::Action* makeFlight(const platform::Vec2& from, const platform::Vec2& to, float time,
                             platform::Action* scaling) {
    // For a flight from (0, 0) to (100, 200) the control points are (-20, 100) and (10, 240): the
    // path leans back first and then rises past the target before coming down on it.
    const platform::Vec2 d(to.x - from.x, to.y - from.y);
    const platform::Vec2 c1(from.x - 0.2f * d.x, from.y + 0.5f * d.y);
    const platform::Vec2 c2(from.x + 0.1f * d.x, from.y + 1.2f * d.y);
    return act::together({act::bezierTo(time, c1, c2, to), scaling});
}

}  // namespace

// ---- launch and creation ------------------------------------------------------------------------

void PuzzlePlay::Serch_CrashBlock_for_Fish(BlockType& block, int payload, float delay) {
    // Finds the cell by address, so the block must be the board's own entry and not a copy. If it
    // is not found, col and row stay -1; they feed the log and trace, and the launch goes ahead.
    int col = -1;
    int row = -1;
    for (int r = 0; r < kRows && col < 0; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (&Blocks[r][c] == &block) {
                col = c;
                row = r;
                break;
            }
        }
    }
    platform::Vec2 start(0.f, 0.f);
    if (platform::SpriteNode* sprite = block.Sprite) {
        sprite->setOpacity(0);
        platform::Node* parent = sprite->parent();
        // The missile will be a child of the board, so a position under another parent is
        // converted to board space. A block without a sprite launches from (0, 0).
        start = parent && parent != this ? toLocal(parent->toWorld(sprite->position())) : sprite->position();
    }
    platform::log("[PuzzlePlay] Serch_CrashBlock_for_Fish %d %d payload %d delay %.3f", col, row, payload,
                  static_cast<double>(delay));
    traceFiring("Serch_CrashBlock_for_Fish", col, row, delay);
    if (delay == 0.f) {
        fnCreateMissile(start, payload);
    } else {
        // A launch still waiting when the board is cleared belongs to the level that fired it.
        const int clearCount = getClearMapCount();
        // The lambda keeps the start point and not the block, whose cell may hold something else
        // once the delay is over.
        run(act::sequence({act::wait(delay), act::call([this, start, payload, clearCount] {
                               if (getClearMapCount() != clearCount) {
                                   platform::log("[PuzzlePlay] Serch_CrashBlock_for_Fish: the board was cleared");
                                   return;
                               }
                               fnCreateMissile(start, payload);
                           })}));
    }
    // Played right away, even when the launch itself is delayed.
    fnSoundControllAtIndex(kDepartureCue);
}

// Creates the missile's node, lets it grow for a moment and then passes the record to
// CBMissileTargetSetting. If the animation files fail to load, nothing is launched and the
// collection counters stay as they were.
void PuzzlePlay::fnCreateMissile(const platform::Vec2& start, int missileType) {
    auto record = std::make_unique<tagMISSILEINFO>();
    const std::string base = kMissileSkeleton;
    platform::SkeletonNode* node = platform::SkeletonNode::createFromFiles(base + ".skel", base + ".atlas", 1.f);
    if (!node) {
        platform::log("[PuzzlePlay] fnCreateMissile: no missile animation %s", base.c_str());
        return;  // the record goes with its owner
    }
    node->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    node->setPosition(start);
    if (!node->setAnimation(0, "animation", true)) {
        platform::log("[PuzzlePlay] fnCreateMissile: the missile has no animation \"animation\"");
    }
    node->setGlobalZOrder(1.f);
    record->MissileNode = node;
    record->MissileType = missileType;
    addChild(node);
    node->run(act::scaleTo(kLaunchTime, kLaunchScale));

    // Until it has a target the record belongs to the pending call: a call that is dropped
    // (actions stopped, board destroyed) frees it, and a call for a level that is gone frees it
    // with its node.
    auto pending = std::make_shared<PendingMissile>();
    pending->record = std::move(record);
    const int clearCount = getClearMapCount();
    run(act::sequence({act::wait(kLaunchTime), act::call([this, pending, start, clearCount] {
                           // Moving the record out empties the holder, so a second run would stop
                           // at the next check and the holder's destructor stays quiet.
                           std::unique_ptr<tagMISSILEINFO> missile = std::move(pending->record);
                           if (!missile) return;
                           if (getClearMapCount() != clearCount) {
                               platform::log("[PuzzlePlay] CBMissileTargetSetting: the board was cleared");
                               platform::Node* n = missile->MissileNode;
                               // The record frees itself on return, but the node has to be taken
                               // off the board by hand.
                               if (n && n->parent()) n->removeFromParentAndCleanup(true);
                               return;
                           }
                           // Ownership passes on here: the callee either deletes the record or
                           // puts it in Missiles.
                           CBMissileTargetSetting(missile.release(), start);
                       })}));

    UserSaveData* save = UserSaveData::GetInstance();
    if (DataInfo* propeller = save ? save->GetDataInfo(UserSaveData::PROPELLER_INFO) : nullptr) {
        // Counted at launch and not on landing, whatever payload the missile carries.
        propeller->UpdataCurrentCollectBlock(BLOCK_EMPTY, SPECIAL_FISH, 1);
        propeller->SeasonEventHaveCountUpdate(BLOCK_EMPTY, SPECIAL_FISH, 1);
    }
}

// ---- targeting ------------------------------------------------------------------------------------

void PuzzlePlay::CBMissileTargetSetting(tagMISSILEINFO* missile, const platform::Vec2& start) {
    // Chooses a target in steps, each tried only if the one before found nothing: mission cells,
    // covered cells, obstacles, then any block at all. It owns the record from here on, and
    // deletes it if there is nowhere to go.
    if (!missile) {
        platform::log("[PuzzlePlay] CBMissileTargetSetting: no missile");
        return;
    }
    // Counts the missiles already aimed at a cell; this one joins the list at the very end.
    auto claims = [this](int col, int row) {
        int n = 0;
        for (const tagMISSILEINFO* m : Missiles) {
            if (cellCol(m->TargetPos) == col && cellRow(m->TargetPos) == row) ++n;
        }
        return n;
    };
    // The board may have changed during the launch, so the weights are rebuilt before they are
    // read.
    fnBlockMissionScoreUpdate();
    std::vector<platform::Vec2> candidates = fnMissileCalculPoint(missile);
    if (candidates.empty()) {
        // Cells under a top-layer object (other than kind 3) that no missile claims yet.
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                const int top = Blocks[r][c].TopType;
                // The extra weight goes into the shared map, so the search can simply be repeated
                // and the payload's own rule of line, square or single cell still applies.
                if (top != 0 && top != 3 && claims(c, r) == 0) MissionScoreMap[r][c] += 1;
            }
        }
        candidates = fnMissileCalculPoint(missile);
    }
    if (candidates.empty()) {
        // Obstacles with hit points left beyond the missiles already on their way.
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                const BlockType& b = Blocks[r][c];
                // An obstacle with 1 hit point and one missile coming is left out, as 1 is not
                // more than 1.
                if (b.Sprite && !isPlainTargetType(b.Type) && b.Hp > claims(c, r)) MissionScoreMap[r][c] += 1;
            }
        }
        candidates = fnMissileCalculPoint(missile);
    }
    if (candidates.empty()) {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                // The last resort ignores weights, claims and payload; a cell qualifies by having
                // a sprite.
                if (Blocks[r][c].Sprite) candidates.emplace_back(float(c), float(r));
            }
        }
    }
    if (candidates.empty()) {
        platform::log("[PuzzlePlay] CBMissileTargetSetting: no target, the missile is dropped");
        if (missile->MissileNode && missile->MissileNode->parent()) {
            missile->MissileNode->removeFromParentAndCleanup(true);
        }
        // An empty board ends the missile here: the node goes first, since the record holds the
        // pointer to it.
        delete missile;
        return;
    }
    MathManager* math = MathManager::getShareGameMath();
    const int pick = math ? math->fnRandom(0, int(candidates.size()) - 1) : 0;
    // The clamp keeps the index inside the list whatever the random source returns. The list holds
    // at least one cell at this point.
    const platform::Vec2 cell = candidates[std::size_t(std::clamp(pick, 0, int(candidates.size()) - 1))];
    const int col = cellCol(cell);
    const int row = cellRow(cell);
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] CBMissileTargetSetting: candidate %d %d is off the board", col, row);
        if (missile->MissileNode && missile->MissileNode->parent()) {
            missile->MissileNode->removeFromParentAndCleanup(true);
        }
        delete missile;
        return;
    }
    missile->TargetPos = platform::Vec2(float(col), float(row));
    platform::Vec2 aim = BlockPos[row][col];
    // Only the flight is bent towards the big block's centre. TargetPos keeps the cell, which is
    // what claims and the payload work with.
    if (isBigBlockMainType(Blocks[row][col].Type)) {
        if (const BigBlockInfo* big = getBigBlockInfo_at_MapPos(col, row)) aim = big->CenterPos;
    }

    char op[64];
    std::snprintf(op, sizeof(op), "CBMissileTargetSetting weight %d", MissionScoreMap[row][col]);
    traceFiring(op, col, row, missile->MissileType == kMissileBomb ? 1.25f : kFlightTime);

    if (platform::Node* node = missile->MissileNode) {
        // A bomb shrinks after its flight, so it lands after 1.1 + 0.05 + 0.1 = 1.25 seconds, the
        // time given to the trace above.
        platform::Action* scaling =
            missile->MissileType == kMissileBomb
                ? act::sequence({act::scaleTo(kFlightTime, 1.5f), act::wait(0.05f), act::scaleTo(0.1f, 0.3f)})
                : act::sequence({act::scaleTo(0.26f, 1.5f), act::scaleTo(0.84f, 1.0f)});
        platform::Action* flight = act::sequence(
            {makeFlight(start, aim, kFlightTime, scaling), act::call([this, missile] { CBMissileFinish(missile); })});
        flight->setTag(kMissileFlightTag);
        node->stopActionsByTag(kMissileFlightTag);
        node->run(flight);
    }
    // Marks the target cell; a later redirect moves this mark along with the missile.
    CellFlagA[row][col] = true;
    // From here the list keeps the record until CBMissileFinish erases and deletes it. Joining it
    // is also what makes the claim visible to the next missile.
    Missiles.push_back(missile);
}

// ---- landing ----------------------------------------------------------------------------------------

void PuzzlePlay::CBMissileFinish(tagMISSILEINFO* missile) {
    // Searches by pointer value before anything is read through it, so a late call for a record no
    // longer listed ends in the log. A missile found here is either sent on to a better cell or
    // removed and its payload fired.
    auto it = std::find(Missiles.begin(), Missiles.end(), missile);
    if (!missile || it == Missiles.end()) {
        platform::log("[PuzzlePlay] CBMissileFinish: not a missile in flight");
        return;
    }
    const int type = missile->MissileType;
    if (IsPlayGame) {
        // Set before the recheck, which picks its missiles by this flag. A redirect sets it back
        // to false, and that is how the result is read below.
        missile->IsArrived = true;
        // Only fish types are rechecked, and only while the count is 0, so a fish sent on from
        // here delivers its payload at the next landing instead of circling.
        if (missile->ReCheckCount == 0 && type != kMissileRow && type != kMissileColumn && type != kMissileBomb) {
            fnMissileMissionReCheck(-1, -1);
            if (!missile->IsArrived) {
                ++missile->ReCheckCount;
                return;
            }
        }
    }
    const int col = cellCol(missile->TargetPos);
    const int row = cellRow(missile->TargetPos);
    if (missile->MissileNode && missile->MissileNode->parent()) missile->MissileNode->removeFromParentAndCleanup(true);
    // The recheck changes records but not the list, so the iterator still holds. The missile
    // leaves before the payload runs, so whatever that sets off no longer sees its claim. The type
    // and cell were copied out earlier for the same reason.
    Missiles.erase(it);
    delete missile;

    // These names serve the trace alone and must be kept in step with the switch below.
    const char* payload = type == kMissileRow      ? "Remove_Block_at_BubbleGun_Width"
                          : type == kMissileColumn ? "Remove_Block_at_BubbleGun_Height"
                          : type == kMissileBomb   ? "Remove_Block_at_BubbleGun_Boom"
                                                   : "Remove_Block_at_BubbleGun_Fish";
    traceFiring(payload, col, row, 0.f);
    switch (type) {
        case kMissileRow: Remove_Block_at_BubbleGun_Width(col, row); break;
        case kMissileColumn: Remove_Block_at_BubbleGun_Height(col, row); break;
        case kMissileBomb: Remove_Block_at_BubbleGun_Boom(col, row); break;
        default: Remove_Block_at_BubbleGun_Fish(col, row); break;
    }
}

// ---- redirecting ------------------------------------------------------------------------------------

void PuzzlePlay::fnMissileMissionReCheck(int col, int row) {
    // Sends missiles on to cells that still need hits. With (-1, -1) it looks at landed missiles
    // whose cell has become worthless; with a real cell it takes those aimed there, landed or
    // still flying. Once the missions are checked off it does nothing.
    MainHud* hud = board_cells::mainHud();
    if (hud && hud->getCheckedAllMission()) return;
    fnBlockMissionScoreUpdate();

    const bool anyLanded = col == -1 && row == -1;
    std::vector<tagMISSILEINFO*> selected;
    for (tagMISSILEINFO* m : Missiles) {
        if (!m->MissileNode) continue;
        const int c = cellCol(m->TargetPos);
        const int r = cellRow(m->TargetPos);
        if (anyLanded) {
            if (!m->IsArrived || !onBoard(c, r)) continue;
            const BlockType& b = Blocks[r][c];
            // A landed missile gives up its cell only if no mission wants it, nothing that needs
            // breaking lies on top and the block is a plain type. One that has come down on an
            // obstacle stays and hits it.
            if (MissionScoreMap[r][c] == 0 && (b.TopType == 0 || b.TopType == 3) && isPlainTargetType(b.Type)) {
                selected.push_back(m);
            }
        } else if (c == col && r == row) {
            selected.push_back(m);
        }
    }
    if (selected.empty()) return;

    std::vector<platform::Vec2> pool;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (MissionScoreMap[r][c] == 0) continue;
            int k = MissionScoreMap[r][c];
            for (const tagMISSILEINFO* m : Missiles) {
                // Landed missiles are not taken off, as they are the ones looking for a new cell.
                if (!m->IsArrived && cellCol(m->TargetPos) == c && cellRow(m->TargetPos) == r) --k;
            }
            // A cell is listed once for each hit it still needs: weight 3 with one missile coming
            // gives two entries. Several missiles can so share a cell without exceeding its need.
            for (int i = 0; i < k; ++i) pool.emplace_back(float(c), float(r));
        }
    }

    // Moves one missile to a new cell: the mark, the target and the flight change together, so
    // later claims count at the new place.
    auto sendTo = [this](tagMISSILEINFO* m, const platform::Vec2& cell) {
        const int oc = cellCol(m->TargetPos);
        const int orow = cellRow(m->TargetPos);
        const int nc = cellCol(cell);
        const int nr = cellRow(cell);
        if (!onBoard(nc, nr)) return;
        if (onBoard(oc, orow)) CellFlagA[orow][oc] = false;
        m->TargetPos = platform::Vec2(float(nc), float(nr));
        CellFlagA[nr][nc] = true;
        traceCombination("fnMissileMissionReCheck", oc, orow, nc, nr, kRedirectTime);
        platform::Node* node = m->MissileNode;
        // Starts from where the node is now, so a missile turned in mid-air does not jump.
        const platform::Vec2 from = node->position();
        platform::Action* flight =
            act::sequence({makeFlight(from, BlockPos[nr][nc], kRedirectTime,
                                      act::sequence({act::scaleTo(0.3f, 1.5f), act::scaleTo(0.7f, 1.0f)})),
                           act::call([this, m] { CBMissileFinish(m); })});
        flight->setTag(kMissileFlightTag);
        // Makes the missile count as incoming again and tells CBMissileFinish that it was
        // redirected.
        m->IsArrived = false;
        // Stopping the old flight also drops the landing call at its end, which would otherwise
        // fire at the new target too early.
        node->stopActionsByTag(kMissileFlightTag);
        node->run(flight);
    };

    if (selected.size() < pool.size()) {
        const std::vector<int> order = fnRandomNumber(0, int(pool.size()) - 1);
        // The numbers in the order are indexes into the pool, taken one per missile.
        for (std::size_t i = 0; i < selected.size() && i < order.size(); ++i) {
            sendTo(selected[i], pool[std::size_t(order[i])]);
        }
        return;
    }
    // Here the pool has no entries to spare. With 3 missiles and 2 entries, the first two missiles
    // take the pool and the third goes on to the fallback.
    std::size_t next = 0;
    if (!pool.empty()) {
        const std::vector<int> order = fnRandomNumber(0, int(pool.size()) - 1);
        for (; next < selected.size() && next < order.size(); ++next) sendTo(selected[next], pool[std::size_t(order[next])]);
    }
    if (next >= selected.size()) return;
    auto inPool = [&pool](int c, int r) {
        return std::any_of(pool.begin(), pool.end(),
                           [c, r](const platform::Vec2& p) { return cellCol(p) == c && cellRow(p) == r; });
    };
    std::vector<platform::Vec2> fallback;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            // Cells already in the pool are left out so that the remaining missiles spread to
            // other blocks.
            if (Blocks[r][c].Sprite && !inPool(c, r)) fallback.emplace_back(float(c), float(r));
        }
    }
    // Reached when the blocks on the board are all in the pool; then sharing a cell is better than
    // having no target.
    if (fallback.empty()) {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (Blocks[r][c].Sprite) fallback.emplace_back(float(c), float(r));
            }
        }
    }
    // Missiles left over keep their arrived flag, so a landed one delivers its payload where it
    // is.
    if (fallback.empty()) return;
    const std::vector<int> order = fnRandomNumber(0, int(fallback.size()) - 1);
    for (std::size_t i = 0; next < selected.size() && i < order.size(); ++i, ++next) {
        sendTo(selected[next], fallback[std::size_t(order[i])]);
    }
}

// ---- earlier target searches (nothing calls them) -----------------------------------------------

platform::Vec2 PuzzlePlay::getTargetPos_Serch_CrashBlock_for_Fish() {
    // Collects the cells of the listed mission kinds, mixes them and takes the first that lies on
    // the board. A result of (-1, -1) means none was found, so a caller has to check before
    // indexing with it.
    std::vector<platform::Vec2> cells;
    if (MapDataLight* head = header()) {
        for (int kind : head->Target_Type) {
            if (kind > 0) FindBlockPos_at_MissionType(kind, cells);
        }
    }
    if (cells.empty()) FindBlockPos_at_MissionType(kFishSearchFallbackKind, cells);
    board_shuffle::swapShuffle(cells, kFishSearchSwaps);
    for (const platform::Vec2& cell : cells) {
        const int c = static_cast<int>(cell.x);
        const int r = static_cast<int>(cell.y);
        if (!onBoard(c, r)) continue;
        CellFlagA[r][c] = true;
        return cell;
    }
    platform::log("[PuzzlePlay] getTargetPos_Serch_CrashBlock_for_Fish: no target");
    return platform::Vec2(-1.f, -1.f);
}

BigBlockInfo* PuzzlePlay::getBigBlockInfo_at_MapPos_for_Missile(int col, int row) {
    BigBlockInfo* big = getBigBlockInfo_at_MapPos(col, row);
    // Each successful call reserves one more hit, so it is meant to be called once per missile.
    // The reservation counts in fnBlockMissionScoreUpdate, where kind 178 closes once the reserved
    // hits reach the hit points.
    if (big) ++big->ReservedHits;
    return big;
}

// Picks random cells holding a plain colour block with no special and nothing on top. A count of 0
// or less gives an empty list, and a board with too few such blocks gives a shorter one.
std::vector<platform::Vec2> PuzzlePlay::fnGetCreateSpecialBlockRandomMapPos(int count) {
    std::vector<platform::Vec2> cells;
    if (count <= 0) return cells;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockType& b = Blocks[r][c];
            if (!UseBlock[r][c] || !b.Sprite || b.Special != SPECIAL_NONE || b.TopType != 0) continue;
            // Stops at colour 6, so unlike isColour in the weighting code this leaves balloons
            // out.
            if (b.Type < BLOCK_COLOR_1 || b.Type > BLOCK_COLOR_6) continue;
            cells.emplace_back(float(c), float(r));
        }
    }
    // Mixed before the cut, since the cells were gathered row by row. With 12 cells and a count of
    // 3, cutting first would keep the lowest three each time.
    platform::random::shuffle(cells);
    if (cells.size() > static_cast<std::size_t>(count)) cells.resize(static_cast<std::size_t>(count));
    return cells;
}
