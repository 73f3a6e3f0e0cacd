// The idle hint's suggestions: the six special-block searches and the plain three-in-a-row
// search, each with its table of rules, the memory of suggestions already shown, and the light
// edges that outline the cells which will form the special.
//
// Invariants:
// - Cells are (row, column) with rows growing upward; the records name a cell as a point whose x
//   is the column and y the row.
// - A search collects every candidate of its pattern into a local container, so every return
//   frees them; it shows at most one, chosen uniformly, and answers true only when it showed it.
// - Only a special-block search (kinds 1 to 6) adds a record to the used list and lights edges;
//   the list is emptied only by the driver's rotation (fnUsedGuideBlockInfoAllDestroy).
// - GuideLineOn is true exactly while some cell's edges are lit by a suggestion.
#include <algorithm>
#include <array>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "common/MathManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"

namespace act = platform::act;

namespace {
// The picture of one light edge: at 0° it lights the cell's right edge.
constexpr const char* kEdgeFrame = "tile_basic_light.png";
// Image i is turned i × 90° clockwise: right, bottom, left, top.
constexpr int kEdgeRight = 0, kEdgeBottom = 1, kEdgeLeft = 2, kEdgeTop = 3;
constexpr float kEdgeTurn = 90.f;
constexpr float kEdgeFade = 0.3f;
constexpr std::uint8_t kEdgeOpaque = 255;
// A special kind that nothing on the board sets; the searches treat it like no special.
constexpr int kSpecialKindTen = 10;

// The suggestion kinds, in the driver's order.
enum GuideKind : int {
    kPlainKind = 0,
    kFiveMatchPairKind = 1,
    kFiveLineKind = 2,
    kSpecialPairKind = 3,
    kAreaBombKind = 4,
    kLineBombKind = 5,
    kMissileKind = 6,
};

struct GuideCell {
    int r, c;
};
// A move rule, as (row, column) offsets from the block to move: its step to the destination and
// the cells that line up with it there.
struct GuideRule {
    GuideCell move;
    std::vector<GuideCell> cells;
};

// Five in a line across the move.
const std::vector<GuideRule> kFiveLineRules = {
    {{-1, 0}, {{-1, -2}, {-1, -1}, {-1, 1}, {-1, 2}}},
    {{1, 0}, {{1, -2}, {1, -1}, {1, 1}, {1, 2}}},
    {{0, -1}, {{2, -1}, {1, -1}, {-1, -1}, {-2, -1}}},
    {{0, 1}, {{2, 1}, {1, 1}, {-1, 1}, {-2, 1}}},
};
// L and T shapes of five with the destination at the corner or the crossing.
const std::vector<GuideRule> kAreaBombRules = {
    {{0, -1}, {{1, -1}, {2, -1}, {0, -2}, {0, -3}}},   {{0, -1}, {{-1, -1}, {-2, -1}, {0, -2}, {0, -3}}},
    {{0, 1}, {{1, 1}, {2, 1}, {0, 2}, {0, 3}}},        {{0, 1}, {{-1, 1}, {-2, 1}, {0, 2}, {0, 3}}},
    {{1, 0}, {{1, -1}, {1, 1}, {2, 0}, {3, 0}}},       {{-1, 0}, {{-1, -1}, {-1, 1}, {-2, 0}, {-3, 0}}},
    {{0, -1}, {{-1, -1}, {1, -1}, {0, -2}, {0, -3}}},  {{0, 1}, {{-1, 1}, {1, 1}, {0, 2}, {0, 3}}},
    {{1, 0}, {{1, -2}, {1, -1}, {2, 0}, {3, 0}}},      {{1, 0}, {{1, 2}, {1, 1}, {2, 0}, {3, 0}}},
    {{-1, 0}, {{-1, -2}, {-1, -1}, {-2, 0}, {-3, 0}}}, {{-1, 0}, {{-1, 2}, {-1, 1}, {-2, 0}, {-3, 0}}},
};
// Four in a line across the move.
const std::vector<GuideRule> kLineBombRules = {
    {{0, -1}, {{1, -1}, {-1, -1}, {-2, -1}}}, {{0, 1}, {{1, 1}, {-1, 1}, {-2, 1}}},
    {{0, -1}, {{2, -1}, {1, -1}, {-1, -1}}},  {{0, 1}, {{2, 1}, {1, 1}, {-1, 1}}},
    {{1, 0}, {{1, -2}, {1, -1}, {1, 1}}},     {{-1, 0}, {{-1, -2}, {-1, -1}, {-1, 1}}},
    {{1, 0}, {{1, -1}, {1, 1}, {1, 2}}},      {{-1, 0}, {{-1, -1}, {-1, 1}, {-1, 2}}},
};
// A 2 × 2 square with the destination as one corner.
const std::vector<GuideRule> kMissileRules = {
    {{0, -1}, {{1, -1}, {1, -2}, {0, -2}}},  {{0, -1}, {{-1, -1}, {-1, -2}, {0, -2}}},
    {{0, 1}, {{1, 1}, {1, 2}, {0, 2}}},      {{0, 1}, {{-1, 1}, {-1, 2}, {0, 2}}},
    {{1, 0}, {{1, -1}, {2, -1}, {2, 0}}},    {{1, 0}, {{1, 1}, {2, 1}, {2, 0}}},
    {{-1, 0}, {{-1, -1}, {-2, -1}, {-2, 0}}}, {{-1, 0}, {{-1, 1}, {-2, 1}, {-2, 0}}},
};
// Three in a line.
const std::vector<GuideRule> kPlainRules = {
    {{1, 0}, {{2, 0}, {3, 0}}},     {{0, -1}, {{0, -2}, {0, -3}}},   {{-1, 0}, {{-2, 0}, {-3, 0}}},
    {{0, 1}, {{0, 2}, {0, 3}}},     {{1, 0}, {{1, -1}, {1, 1}}},     {{0, -1}, {{1, -1}, {-1, -1}}},
    {{-1, 0}, {{-1, -1}, {-1, 1}}}, {{0, 1}, {{-1, 1}, {1, 1}}},     {{1, 0}, {{1, 1}, {1, 2}}},
    {{0, 1}, {{1, 1}, {2, 1}}},     {{0, -1}, {{1, -1}, {2, -1}}},   {{1, 0}, {{1, -1}, {1, -2}}},
    {{-1, 0}, {{-1, -1}, {-1, -2}}}, {{0, -1}, {{-1, -1}, {-2, -1}}}, {{0, 1}, {{-1, 1}, {-2, 1}}},
    {{-1, 0}, {{-1, 1}, {-1, 2}}},
};

// A candidate of one search call: the cell it starts from, the unit step of the block to move
// ((0, 0) for the pair searches) and its other cells, all as points (x = column, y = row).
struct tagBLOCKGUIDERULE {
    platform::Vec2 origin;
    platform::Vec2 move;
    std::vector<platform::Vec2> cells;
};

platform::Vec2 point(int r, int c) { return platform::Vec2(float(c), float(r)); }
int rowOf(const platform::Vec2& p) { return int(p.y); }
int colOf(const platform::Vec2& p) { return int(p.x); }
bool sameCell(const platform::Vec2& a, const platform::Vec2& b) { return rowOf(a) == rowOf(b) && colOf(a) == colOf(b); }

// A block the hint may move: it has a sprite, nothing on top (kind 3 is accepted too, though
// nothing sets it), a plain colour, no special, and it may be swapped. An asked colour limits the
// block to that colour and drops the swap test.
bool movablePlainBlock(const PuzzlePlay& p, int row, int col, int colour) {
    const BlockType& b = p.Blocks[row][col];
    if (!b.Sprite || (b.TopType != 0 && b.TopType != 3)) return false;
    if (b.Type < BLOCK_COLOR_1 || b.Type > BLOCK_BALLOON || b.Special != SPECIAL_NONE) return false;
    if (colour != 0) return b.Type == colour;
    return p.isDontMove_Block(row, col);
}

// A cell that lines up with the block to move: inside the grid, a sprite, no special, nothing or
// a web on top, the same colour.
bool takesPart(const PuzzlePlay& p, int row, int col, ENUM_BLOCK_TYPE colour) {
    if (!board_cells::onBoard(col, row)) return false;
    const BlockType& b = p.Blocks[row][col];
    return b.Sprite && b.Special == SPECIAL_NONE && (b.TopType == 0 || b.TopType == 1) && b.Type == colour;
}

// A cell a pair search may name: on the board, a sprite, nothing on top.
bool freePairCell(const PuzzlePlay& p, int row, int col) {
    if (!board_cells::onBoard(col, row) || !p.UseBlock[row][col]) return false;
    const BlockType& b = p.Blocks[row][col];
    return b.Sprite && b.TopType == 0;
}

// The special of a pair's origin (the five-match for kind 1; any other for kind 3) and of its
// partner (any but 0 and 10 for kind 1, so another five-match too; any but 0, 8 and 10 for kind 3).
bool pairOrigin(int kind, int special) {
    if (kind == kFiveMatchPairKind) return special == SPECIAL_FIVE_MATCH;
    return special != SPECIAL_NONE && special != SPECIAL_FIVE_MATCH && special != kSpecialKindTen;
}
bool pairPartner(int kind, int special) {
    if (special == SPECIAL_NONE || special == kSpecialKindTen) return false;
    return kind == kFiveMatchPairKind || special != SPECIAL_FIVE_MATCH;
}

// A pair already suggested: a record of the kind with one cell naming the same two cells, either way.
bool pairShownBefore(const PuzzlePlay& p, int kind, const platform::Vec2& a, const platform::Vec2& b) {
    for (const auto& used : p.GuideInfos) {
        if (used->kind != kind || used->cells.size() != 1) continue;
        const platform::Vec2& other = used->cells.front();
        if ((sameCell(used->origin, a) && sameCell(other, b)) || (sameCell(used->origin, b) && sameCell(other, a))) {
            return true;
        }
    }
    return false;
}

// A move already suggested: a record of the kind with the same origin, as many cells, and all of
// them among the candidate's.
bool moveShownBefore(const PuzzlePlay& p, int kind, const tagBLOCKGUIDERULE& candidate) {
    for (const auto& used : p.GuideInfos) {
        if (used->kind != kind || !sameCell(used->origin, candidate.origin)) continue;
        if (used->cells.size() != candidate.cells.size()) continue;
        const bool all = std::all_of(used->cells.begin(), used->cells.end(), [&](const platform::Vec2& u) {
            return std::any_of(candidate.cells.begin(), candidate.cells.end(),
                               [&](const platform::Vec2& c) { return sameCell(u, c); });
        });
        if (all) return true;
    }
    return false;
}

// One of `count` candidates, uniformly.
std::size_t pickCandidate(std::size_t count) {
    MathManager* math = MathManager::getShareGameMath();
    const int last = int(count) - 1;
    const int pick = math ? math->fnRandom(0, last) : 0;
    return std::size_t(std::clamp(pick, 0, last));
}

const std::vector<GuideRule>& rulesOf(int kind) {
    switch (kind) {
        case kFiveLineKind: return kFiveLineRules;
        case kAreaBombKind: return kAreaBombRules;
        case kLineBombKind: return kLineBombRules;
        case kMissileKind: return kMissileRules;
        default: return kPlainRules;
    }
}

// The move searches: every movable plain block, row by row, against the kind's rules in order.
std::vector<tagBLOCKGUIDERULE> moveCandidates(const PuzzlePlay& p, int kind, int colour) {
    std::vector<tagBLOCKGUIDERULE> out;
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            if (!movablePlainBlock(p, r, c, colour)) continue;
            const ENUM_BLOCK_TYPE type = p.Blocks[r][c].Type;
            if (!takesPart(p, r, c, type)) continue;
            for (const GuideRule& rule : rulesOf(kind)) {
                const int dr = r + rule.move.r, dc = c + rule.move.c;
                if (!p.isDontMove_Block(dr, dc)) continue;
                if (kind != kPlainKind) {
                    const int special = p.Blocks[dr][dc].Special;
                    if (special != SPECIAL_NONE && special != kSpecialKindTen) continue;
                }
                const bool lined = std::all_of(rule.cells.begin(), rule.cells.end(), [&](const GuideCell& k) {
                    return takesPart(p, r + k.r, c + k.c, type);
                });
                if (!lined) continue;
                tagBLOCKGUIDERULE candidate{point(r, c), point(rule.move.r, rule.move.c), {}};
                for (const GuideCell& k : rule.cells) candidate.cells.push_back(point(r + k.r, c + k.c));
                if (kind != kPlainKind && moveShownBefore(p, kind, candidate)) continue;
                out.push_back(std::move(candidate));
            }
        }
    }
    return out;
}

// The pair searches: every free special, row by row, with its neighbours above, right, below, left.
std::vector<tagBLOCKGUIDERULE> pairCandidates(const PuzzlePlay& p, int kind) {
    static constexpr GuideCell kNeighbours[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    std::vector<tagBLOCKGUIDERULE> out;
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            if (!freePairCell(p, r, c) || !pairOrigin(kind, p.Blocks[r][c].Special)) continue;
            for (const GuideCell& n : kNeighbours) {
                const int nr = r + n.r, nc = c + n.c;
                if (!freePairCell(p, nr, nc) || !pairPartner(kind, p.Blocks[nr][nc].Special)) continue;
                if (pairShownBefore(p, kind, point(r, c), point(nr, nc))) continue;
                out.push_back({point(r, c), platform::Vec2(), {point(nr, nc)}});
            }
        }
    }
    return out;
}
}  // namespace

// ---- the light edges ----------------------------------------------------------------------------

void PuzzlePlay::tagSPECIALBLOCKGUIDELINE::fnImgCreate(platform::Node* parent, const platform::Vec2& centre, int z) {
    release();
    if (!parent) return;
    for (int i = 0; i < 4; ++i) {
        platform::SpriteNode* edge = platform::SpriteNode::createWithFrameName(kEdgeFrame);
        if (!edge) {
            platform::log("[PuzzlePlay] no sprite frame %s", kEdgeFrame);
            continue;
        }
        edge->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
        edge->setPosition(centre);
        edge->setRotation(kEdgeTurn * float(i));
        edge->setVisible(false);
        parent->addChild(edge, z);
        images[i] = edge;
    }
    shown = false;
}

void PuzzlePlay::tagSPECIALBLOCKGUIDELINE::fnImgShow() {
    for (auto& image : images) {
        if (!image) continue;
        image->stopActions();
        image->setOpacity(0);
        image->setVisible(true);
        image->run(act::fadeIn(kEdgeFade));
    }
    shown = true;
}

void PuzzlePlay::tagSPECIALBLOCKGUIDELINE::fnImgHide(bool fade) {
    for (auto& image : images) {
        if (!image) continue;
        if (!fade) {
            image->setVisible(false);
            continue;
        }
        image->stopActions();
        image->run(act::sequence({act::fadeOut(kEdgeFade), act::hide()}));
    }
    shown = false;
}

void PuzzlePlay::tagSPECIALBLOCKGUIDELINE::release() {
    for (auto& image : images) {
        if (image && image->parent()) image->removeFromParentAndCleanup(true);
        image.reset();
    }
    shown = false;
}

void PuzzlePlay::releaseGuideLines() {
    for (auto& row : GuideLines) {
        for (tagSPECIALBLOCKGUIDELINE& cell : row) cell.release();
    }
    GuideLineOn = false;
}

void PuzzlePlay::fnSpecialBlockGuideLineInit(bool fade) {
    if (!GuideLineOn) return;
    for (auto& row : GuideLines) {
        for (tagSPECIALBLOCKGUIDELINE& cell : row) cell.fnImgHide(fade);
    }
    GuideLineOn = false;
}

void PuzzlePlay::fnOverlappingLineHide() {
    auto hideEdge = [](tagSPECIALBLOCKGUIDELINE& cell, int edge) {
        platform::SpriteNode* image = cell.images[edge].get();
        if (!image) return;
        image->stopActions();
        image->setOpacity(kEdgeOpaque);
        image->setVisible(false);
    };
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            tagSPECIALBLOCKGUIDELINE& cell = GuideLines[r][c];
            if (!cell.shown) continue;
            if (c + 1 < kCols && GuideLines[r][c + 1].shown) {
                hideEdge(cell, kEdgeRight);
                hideEdge(GuideLines[r][c + 1], kEdgeLeft);
            }
            if (r + 1 < kRows && GuideLines[r + 1][c].shown) {
                hideEdge(cell, kEdgeTop);
                hideEdge(GuideLines[r + 1][c], kEdgeBottom);
            }
        }
    }
    GuideLineOn = true;
}

void PuzzlePlay::fnUsedGuideBlockInfoAllDestroy() { GuideInfos.clear(); }

// ---- the searches -------------------------------------------------------------------------------

namespace {
// Shows a chosen pair: both wiggle and light up, origin first.
void showPair(PuzzlePlay& p, const tagBLOCKGUIDERULE& chosen) {
    for (const platform::Vec2& cell : {chosen.origin, chosen.cells.front()}) {
        p.MatchAble_Action(p.Blocks[rowOf(cell)][colOf(cell)]);
        p.GuideLines[rowOf(cell)][colOf(cell)].fnImgShow();
    }
}

// Shows a chosen move: the block to move is nudged toward its destination; for a special-block
// kind the destination lights up and each rule cell wiggles and lights up, for the plain search
// the rule cells only wiggle.
void showMove(PuzzlePlay& p, int kind, const tagBLOCKGUIDERULE& chosen) {
    BlockType& origin = p.Blocks[rowOf(chosen.origin)][colOf(chosen.origin)];
    p.fnSearchBlockActionRun(origin.Sprite, origin.Sprite->position(), chosen.move);
    const bool lit = kind != kPlainKind;
    const int dr = rowOf(chosen.origin) + rowOf(chosen.move), dc = colOf(chosen.origin) + colOf(chosen.move);
    if (lit && board_cells::onBoard(dc, dr)) p.GuideLines[dr][dc].fnImgShow();
    for (const platform::Vec2& cell : chosen.cells) {
        p.MatchAble_Action(p.Blocks[rowOf(cell)][colOf(cell)]);
        if (lit) p.GuideLines[rowOf(cell)][colOf(cell)].fnImgShow();
    }
}

// Picks one candidate, shows it, and for a special-block kind remembers it and merges the lit
// cells into one outline. False when there is none.
bool showGuideCandidate(PuzzlePlay& p, int kind, const std::vector<tagBLOCKGUIDERULE>& candidates) {
    if (candidates.empty()) return false;
    const tagBLOCKGUIDERULE& chosen = candidates[pickCandidate(candidates.size())];
    const bool pair = kind == kFiveMatchPairKind || kind == kSpecialPairKind;
    if (pair) {
        showPair(p, chosen);
    } else {
        showMove(p, kind, chosen);
    }
    if (kind == kPlainKind) return true;
    auto used = std::make_unique<PuzzlePlay::tagUSEDGUIDEBLOCKINFO>();
    used->kind = kind;
    used->origin = chosen.origin;
    used->cells = chosen.cells;
    p.GuideInfos.push_back(std::move(used));
    platform::log("[PuzzlePlay] guide line %d at (%d, %d)", kind, colOf(chosen.origin), rowOf(chosen.origin));
    p.fnOverlappingLineHide();
    return true;
}
}  // namespace

bool PuzzlePlay::fnSearch59SpecialBlockSynthesis() {
    const std::vector<tagBLOCKGUIDERULE> candidates = pairCandidates(*this, kFiveMatchPairKind);
    return showGuideCandidate(*this, kFiveMatchPairKind, candidates);
}

bool PuzzlePlay::fnSearch59BombCreateBlock(int colour) {
    const std::vector<tagBLOCKGUIDERULE> candidates = moveCandidates(*this, kFiveLineKind, colour);
    return showGuideCandidate(*this, kFiveLineKind, candidates);
}

bool PuzzlePlay::fnSearchSpecialBlockSynthesis() {
    const std::vector<tagBLOCKGUIDERULE> candidates = pairCandidates(*this, kSpecialPairKind);
    return showGuideCandidate(*this, kSpecialPairKind, candidates);
}

bool PuzzlePlay::fnSearchAreaBombCreateBlock(int colour) {
    const std::vector<tagBLOCKGUIDERULE> candidates = moveCandidates(*this, kAreaBombKind, colour);
    return showGuideCandidate(*this, kAreaBombKind, candidates);
}

bool PuzzlePlay::fnSearchLineBombCreateBlock(int colour) {
    const std::vector<tagBLOCKGUIDERULE> candidates = moveCandidates(*this, kLineBombKind, colour);
    return showGuideCandidate(*this, kLineBombKind, candidates);
}

bool PuzzlePlay::fnSearchMissileCreateBlock(int colour) {
    const std::vector<tagBLOCKGUIDERULE> candidates = moveCandidates(*this, kMissileKind, colour);
    return showGuideCandidate(*this, kMissileKind, candidates);
}

bool PuzzlePlay::fnSearchMatchBlock(int colour) {
    const std::vector<tagBLOCKGUIDERULE> candidates = moveCandidates(*this, kPlainKind, colour);
    return showGuideCandidate(*this, kPlainKind, candidates);
}
