// Refill: new blocks at create points and blocks carried through connections.
//
// New blocks come from, in this order of precedence: the level's preset queue of the column, the
// create point's weight map, the level's balloon and coin percentages, and a colour draw that
// favours one colour once a stage has been retried three times or more.
#include <algorithm>
#include <utility>

#include "board/BoardGeometry.h"
#include "board/PuzzlePlay.h"
#include "fx/FxManager.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "savedata/UserSaveData.h"
#include "board/PuzzlePlayCells.h"

namespace act = platform::act;

using board_cells::flowAt;
using board_cells::onBoard;

namespace {

constexpr float kNewBlockSpeed = 350.f;
constexpr float kGrowTime = 0.1f;
constexpr float kGrowFrom = 0.1f;
constexpr float kBlockScale = 0.5f;
constexpr float kSlideTime = 0.1f;
constexpr int kCodeBalloon = 7;
constexpr int kCodeCoin = 177;
constexpr int kEndSequenceColours = 6;
// Retry weighting: the base weight of a colour and its bounds.
constexpr int kRetryFrom = 3;
constexpr int kBaseWeight = 13;
constexpr int kMinWeight = 9;
constexpr int kMaxWeight = 18;
constexpr int kMaxWeightSixColours = 24;
// A flow path that reaches this many steps is dropped.
constexpr std::size_t kMaxPathSteps = 101;

// Where a block entering a cell starts: half its size upstream of the centre, against the flow.
platform::Vec2 entryPoint(const platform::Vec2& centre, const platform::SpriteNode& sprite, int flow) {
    return board_geometry::EntryPoint(centre, sprite.contentSize(), flow);
}

// The create point's weight map: the first entry (ascending codes, keys and weights of at least
// 1) whose running sum of weights exceeds a draw in 0..99; 0 when none does.
int drawFromWeights(const MapCreateRate* weights) {
    if (!weights) return 0;
    std::vector<std::pair<int, int>> entries;
    for (const auto& [code, weight] : *weights) {
        if (code >= 1 && weight >= 1) entries.emplace_back(code, weight);
    }
    if (entries.empty()) return 0;
    const int draw = platform::random::randInt(0, 99);
    int sum = 0;
    for (const auto& [code, weight] : entries) {
        sum += weight;
        if (sum > draw) return code;
    }
    return 0;
}

bool hasCoinMission(const MapDataLight* head) {
    if (!head) return false;
    return std::find(head->Target_Type.begin(), head->Target_Type.end(), kCodeCoin) != head->Target_Type.end();
}

}  // namespace

// ---- the colour of a new block --------------------------------------------------------------

int PuzzlePlay::drawRefillColour() {
    const int kinds = std::max(1, BlockKindCount);
    UserSaveData* save = UserSaveData::GetInstance();
    const int retries = save ? save->getStageRetryCount() : 0;
    if (retries < kRetryFrom) return platform::random::randInt(1, kinds);

    // After repeated retries one colour, the same for every retry of the level, weighs more.
    const int favoured = ((MapIndex % kinds) + kinds) % kinds;
    const int upper = kinds >= 6 ? kMaxWeightSixColours : kMaxWeight;
    std::vector<int> weights(std::size_t(kinds), 0);
    int total = 0;
    for (int i = 0; i < kinds; ++i) {
        const int w = kBaseWeight + (i == favoured ? retries - 2 : 2 - retries);
        weights[std::size_t(i)] = std::min(upper, std::max(kMinWeight, w));
        total += weights[std::size_t(i)];
    }
    const int draw = platform::random::randInt(1, total);
    int sum = 0;
    for (int i = 0; i < kinds; ++i) {
        sum += weights[std::size_t(i)];
        if (sum >= draw) return i + 1;
    }
    return kinds;
}

// ---- filling create points ------------------------------------------------------------------

bool PuzzlePlay::CreateBlock_CreatePoint_forMoving() {
    MapData* area = currentArea();
    if (!area || BlockKindCount == 0) return false;
    MapDataLight* head = header();
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    const bool coinMission = hasCoinMission(head);
    bool made = false;

    // Puts the chosen block into an empty cell and lets it fall in from upstream.
    auto placeNewBlock = [&](int col, int row, int code) {
        platform::SpriteNode*& old = Blocks[row][col].Sprite;
        if (old) {
            if (FxManager* f = FxManager::PeekInstance()) f->fnBlockTouchEffectFinish(old);
            if (old->parent()) old->removeFromParentAndCleanup(true);
            old = nullptr;
        }
        BlockType& cell = MakeBlockSprite(col, row, code, getBatchNode(), false);
        if (cell.Type == BLOCK_EMPTY) {
            // A code that makes nothing in the cell itself would be asked for again every frame.
            platform::log("[PuzzlePlay] refill: code %d made no block at %d %d", code, col, row);
            return false;
        }
        const int flow = flowAt(*area, col, row);
        if (cell.Sprite) {
            cell.Sprite->setPosition(entryPoint(BlockPos[row][col], *cell.Sprite, flow));
            cell.Sprite->setScale(kGrowFrom);
            cell.Sprite->run(act::scaleTo(kGrowTime, kBlockScale));
        }
        FallingBlock& fall = FallingBlocks[row][col];
        fall.IsFalling = true;
        fall.Speed = kNewBlockSpeed;
        fall.Direction = flow;
        fall.TargetPos = BlockPos[row][col];
        return true;
    };
    auto canFill = [&](int col, int row) {
        return onBoard(col, row) && Blocks[row][col].Type == BLOCK_EMPTY && !BlockMoveLock[row][col] &&
               UseBlock[row][col];
    };
    auto weightsOf = [&](std::size_t point) -> const MapCreateRate* {
        return point < area->CreatePointRate.size() ? &area->CreatePointRate[point] : nullptr;
    };

    for (std::size_t i = 0; i < area->CreatePoint.size(); ++i) {
        const int col = int(area->CreatePoint[i].x);
        const int row = int(area->CreatePoint[i].y);
        if (!canFill(col, row)) continue;
        if (IsEnddingAction) BlockKindCount = kEndSequenceColours;
        int code = drawRefillColour();
        if (head && !IsEnddingAction) {
            const int weighted = drawFromWeights(weightsOf(i));
            if (weighted != 0) {
                code = weighted;
            } else {
                const int balloon = head->Use_BalloonPercent;
                const int coin = head->Use_CoinPercent;
                if (balloon + coin >= 1 && balloon + coin <= 100) {
                    const int d = platform::random::randInt(1, 100);
                    if (d <= balloon) {
                        code = kCodeBalloon;
                    } else if (d <= balloon + coin) {
                        code = kCodeCoin;
                    }
                }
            }
        }
        if (parser && !parser->Is_PresetDequeEmpty(col)) code = parser->Get_BlockFromPreset(col);
        // Colour 3 is the coin's colour: a coin level never gets it.
        if (coinMission && code == 3) code = 4;
        if (placeNewBlock(col, row, code)) made = true;
    }

    // The previous area's links into this one feed their end cells like create points.
    MapData* previous = (parser && MapSubIndex > 0) ? parser->getMapData(MapSubIndex - 1) : nullptr;
    if (!previous) return made;
    for (std::size_t k = 0; k < previous->ConnectPoint.size(); ++k) {
        const MapConnectPoint& link = previous->ConnectPoint[k];
        if (link.SourceArea == link.TargetArea) continue;
        const int col = link.TargetCol, row = link.TargetRow;
        if (!canFill(col, row)) continue;
        if (IsEnddingAction) BlockKindCount = kEndSequenceColours;
        // 0 lets the block maker pick a random colour itself.
        int code = platform::random::randInt(0, BlockKindCount - 1);
        if (code == 0 && MapIndex == 3 && TutoIndex == 1) {
            // The level-3 tutorial wants a colour named here, never the maker's own pick; with a
            // single colour in play there is only colour 1.
            code = BlockKindCount <= 1 ? 1 : platform::random::randInt(1, BlockKindCount - 1);
        }
        if (head && !IsEnddingAction) {
            const int weighted = drawFromWeights(weightsOf(k));
            if (weighted != 0) {
                code = weighted;
            } else {
                const int balloon = head->Use_BalloonPercent;
                const int coin = head->Use_CoinPercent;
                if (balloon >= 1 && balloon <= 100 && platform::random::randInt(1, 100) > 100 - balloon) {
                    code = kCodeBalloon;
                }
                if (coin >= 1 && coin <= 100 && platform::random::randInt(1, 100) > 100 - coin) code = kCodeCoin;
            }
        }
        if (placeNewBlock(col, row, code)) made = true;
    }
    return made;
}

// ---- in-area connections --------------------------------------------------------------------

namespace {

// Swaps the block of a connection's start into its end and hands the fall on; `grow` shows it
// small and growing, else at its normal look only.
void carryThrough(PuzzlePlay& board, const MapData& area, const MapConnectPoint& link, bool grow) {
    const int sc = link.SourceCol, sr = link.SourceRow;
    const int ec = link.TargetCol, er = link.TargetRow;
    std::swap(board.Blocks[sr][sc], board.Blocks[er][ec]);
    BlockType& moved = board.Blocks[er][ec];
    const int flow = flowAt(area, ec, er);
    if (platform::SpriteNode* sprite = moved.Sprite) {
        board.fnSpecialBlockStopAllActionReleaseSprite(sprite);
        sprite->stopActions();
        sprite->setPosition(entryPoint(board.BlockPos[er][ec], *sprite, flow));
        board.Make_Block_Action(moved);
        if (grow) {
            sprite->setScale(kGrowFrom);
            sprite->run(act::scaleTo(kGrowTime, kBlockScale));
        }
    } else {
        board.Make_Block_Action(moved);
    }
    FallingBlock& to = board.FallingBlocks[er][ec];
    to.IsFalling = true;
    to.Speed = board.FallingBlocks[sr][sc].Speed;
    to.Direction = flow;
    to.TargetPos = board.BlockPos[er][ec];
    board.resetFallRecord(sc, sr);
}

bool linkInBoard(const MapConnectPoint& link) {
    return onBoard(link.SourceCol, link.SourceRow) && onBoard(link.TargetCol, link.TargetRow) &&
           !(link.SourceCol == link.TargetCol && link.SourceRow == link.TargetRow);
}

}  // namespace

bool PuzzlePlay::CreateBlock_ConnectPoint_forMoving() {
    MapData* area = currentArea();
    if (!area) return false;
    bool moved = false;
    for (const MapConnectPoint& link : area->ConnectPoint) {
        if (link.SourceArea != link.TargetArea || !linkInBoard(link)) continue;
        if (Blocks[link.TargetRow][link.TargetCol].Type != BLOCK_EMPTY) continue;
        if (!UseBlock[link.SourceRow][link.SourceCol] || isFixedKindCell(link.SourceCol, link.SourceRow)) continue;
        carryThrough(*this, *area, link, true);
        moved = true;
    }
    return moved;
}

bool PuzzlePlay::ConnectPoint_Moving(int col, int row) {
    MapData* area = currentArea();
    if (!area || !onBoard(col, row)) return false;
    const ENUM_BLOCK_TYPE type = Blocks[row][col].Type;
    if (type == BLOCK_EMPTY || type == BLOCK_STONE || type == BLOCK_BUTTERFLY_STONE) return false;
    for (const MapConnectPoint& link : area->ConnectPoint) {
        if (link.SourceArea != link.TargetArea || !linkInBoard(link)) continue;
        if (link.SourceCol != col || link.SourceRow != row) continue;
        if (Blocks[link.TargetRow][link.TargetCol].Type != BLOCK_EMPTY) continue;
        carryThrough(*this, *area, link, false);
        return true;
    }
    return false;
}

// ---- the older immediate refill (no flow calls it) ------------------------------------------

void PuzzlePlay::CreateBlock_CreatePoint() {
    MapData* area = currentArea();
    if (!area || BlockKindCount <= 0) return;
    for (const platform::Vec2& point : area->CreatePoint) {
        const int col = int(point.x), row = int(point.y);
        if (!onBoard(col, row) || !UseBlock[row][col] || BlockMoveLock[row][col]) continue;
        if (Blocks[row][col].Type != BLOCK_EMPTY) continue;
        releaseCellSpriteFor(col, row);
        BlockType& cell =
            MakeBlockSprite(col, row, platform::random::randInt(1, BlockKindCount), getBatchNode(), false);
        if (!cell.Sprite) continue;
        cell.Sprite->setPosition(entryPoint(BlockPos[row][col], *cell.Sprite, flowAt(*area, col, row)));
        cell.Sprite->run(act::moveTo(kSlideTime, BlockPos[row][col]));
    }
}

void PuzzlePlay::CreateBlock_ConnectPoint(bool (*moved)[kCols]) {
    MapData* area = currentArea();
    if (!area) return;
    for (const MapConnectPoint& link : area->ConnectPoint) {
        if (link.SourceArea != link.TargetArea || !linkInBoard(link)) continue;
        const int ec = link.TargetCol, er = link.TargetRow;
        if (Blocks[er][ec].Type != BLOCK_EMPTY) continue;
        if (!UseBlock[link.SourceRow][link.SourceCol] || isFixedKindCell(link.SourceCol, link.SourceRow)) continue;
        std::swap(Blocks[link.SourceRow][link.SourceCol], Blocks[er][ec]);
        if (platform::SpriteNode* sprite = Blocks[er][ec].Sprite) {
            fnSpecialBlockStopAllActionReleaseSprite(sprite);
            sprite->stopActions();
            sprite->setPosition(entryPoint(BlockPos[er][ec], *sprite, flowAt(*area, ec, er)));
            Make_Block_Action(Blocks[er][ec]);
            sprite->run(act::moveTo(kSlideTime, BlockPos[er][ec]));
        }
        if (moved) moved[er][ec] = true;
    }
}

// ---- flow paths (no flow calls them) --------------------------------------------------------

void PuzzlePlay::fnGravityConnectListSetting(MapData* area) {
    for (std::vector<platform::Vec2>* path : GravityConnectList) delete path;
    GravityConnectList.clear();
    if (!area) return;
    auto isCreatePoint = [area](int col, int row) {
        for (const platform::Vec2& p : area->CreatePoint) {
            if (int(p.x) == col && int(p.y) == row) return true;
        }
        return false;
    };
    for (const platform::Vec2& start : area->CreatePoint) {
        int col = int(start.x), row = int(start.y);
        if (!onBoard(col, row)) continue;
        auto* path = new std::vector<platform::Vec2>{platform::Vec2(float(col), float(row))};
        bool dropped = false;
        for (;;) {
            int dc = 0, dr = 0;
            if (!board_cells::flowStep(flowAt(*area, col, row), dc, dr)) break;
            const int nc = col + dc, nr = row + dr;
            if (!onBoard(nc, nr) || area->MaskLayer[MapCellIndex(nr, nc)] == 0 || isCreatePoint(nc, nr)) break;
            const platform::Vec2 next{float(nc), float(nr)};
            if (std::find(path->begin(), path->end(), next) != path->end()) break;
            path->push_back(next);
            if (path->size() >= kMaxPathSteps) {
                dropped = true;
                break;
            }
            col = nc;
            row = nr;
        }
        if (dropped) {
            delete path;
        } else {
            GravityConnectList.push_back(path);
        }
    }
}

const std::vector<platform::Vec2>* PuzzlePlay::fnGetGravityConnectList(const platform::Vec2& cell) const {
    for (const std::vector<platform::Vec2>* path : GravityConnectList) {
        if (std::find(path->begin(), path->end(), cell) != path->end()) return path;
    }
    return nullptr;
}
