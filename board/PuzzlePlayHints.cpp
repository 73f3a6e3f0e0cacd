// Hints, items, missions and the end of a level: the idle hint (its searches, the wiggle and
// nudge stops) and the parts the board core calls so far.
#include <algorithm>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "common/MathManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"

namespace act = platform::act;

namespace {
// A block's resting scale, which a stopped wiggle gives back.
constexpr float kRestScale = 0.5f;
// How far the nudge jerks the block toward the cell it should move into.
constexpr float kNudgeDistance = 20.f;
constexpr float kNudgeWait = 0.5f;
constexpr float kNudgeStep = 0.3f;
constexpr unsigned kNudgeRepeats = 4;

void stopWiggle(platform::SpriteNode* sprite, int tag) {
    if (!sprite->actionByTag(tag)) return;
    sprite->setScale(kRestScale);
    sprite->stopActionsByTag(tag);
}

// A move rule of the hint searches, as (row, column) offsets from the block to move: its step
// and the cells that line up with it at the destination.
struct GuideCell {
    int r, c;
};
struct PlainRule {
    GuideCell move;
    GuideCell cells[2];
};
constexpr PlainRule kPlainRules[] = {
    {{1, 0}, {{2, 0}, {3, 0}}},    {{0, -1}, {{0, -2}, {0, -3}}}, {{-1, 0}, {{-2, 0}, {-3, 0}}},
    {{0, 1}, {{0, 2}, {0, 3}}},    {{1, 0}, {{1, -1}, {1, 1}}},   {{0, -1}, {{1, -1}, {-1, -1}}},
    {{-1, 0}, {{-1, -1}, {-1, 1}}}, {{0, 1}, {{-1, 1}, {1, 1}}},  {{1, 0}, {{1, 1}, {1, 2}}},
    {{0, 1}, {{1, 1}, {2, 1}}},    {{0, -1}, {{1, -1}, {2, -1}}}, {{1, 0}, {{1, -1}, {1, -2}}},
    {{-1, 0}, {{-1, -1}, {-1, -2}}}, {{0, -1}, {{-1, -1}, {-2, -1}}}, {{0, 1}, {{-1, 1}, {-2, 1}}},
    {{-1, 0}, {{-1, 1}, {-1, 2}}},
};

// A candidate of a search: the block to move, its step and the cells that take part (board
// cells, (row, column)).
struct GuideCandidate {
    GuideCell origin;
    GuideCell move;
    GuideCell cells[2];
};

// A block the hint may move: it has a sprite, nothing on top (kind 3 is accepted too, though
// nothing sets it), a plain colour, no special; the swap test is skipped when a colour is asked.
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
}  // namespace

// ---- the nudge ----------------------------------------------------------------------------------

void PuzzlePlay::fnSearchBlockActionRun(platform::SpriteNode* sprite, const platform::Vec2& origin,
                                        const platform::Vec2& direction) {
    if (!sprite) return;
    // A sprite still nudged goes back to where it rests first.
    if (HintSprite) fnSearchBlockActionStop(nullptr, 0);
    HintSprite = sprite;
    HintPos = origin;
    const platform::Vec2 jerk = direction * kNudgeDistance;
    platform::Action* body = act::sequence({act::wait(kNudgeWait), act::moveBy(kNudgeStep, jerk),
                                            act::moveTo(kNudgeStep, origin), act::moveBy(kNudgeStep, jerk),
                                            act::moveTo(kNudgeStep, origin)});
    platform::Action* nudge = act::repeat(body, kNudgeRepeats);
    nudge->setTag(kTagHintWiggleB);
    sprite->run(nudge);
}

// Any nudged sprite other than `sprite` is put back at its origin; the record is cleared either
// way. Putting a sprite back arms the hint; forgetting the caller's own sprite leaves it where it
// is (the caller removes or moves it) but ends its nudge, which would otherwise pull it back to
// its old cell.
void PuzzlePlay::fnSearchBlockActionStop(platform::SpriteNode* sprite, int unused) {
    (void)unused;
    if (!HintSprite) return;
    if (HintSprite == sprite) {
        sprite->stopActionsByTag(kTagHintWiggleB);
        HintSprite = nullptr;
        HintPos = platform::Vec2();
        return;
    }
    if (HintSprite->actionByTag(kTagHintWiggleB)) {
        HintSprite->setPosition(HintPos);
        HintSprite->stopActionsByTag(kTagHintWiggleB);
    }
    fnSearchBlockActionStop_NoCheck();
}

void PuzzlePlay::fnSearchBlockActionStop_NoCheck() {
    HintSprite = nullptr;
    HintPos = platform::Vec2();
    HintReady = true;
}

// ---- stopping the hint --------------------------------------------------------------------------

void PuzzlePlay::MatchAble_Action_Stop(platform::SpriteNode* sprite) {
    if (!sprite) return;
    fnSpecialBlockGuideLineInit(false);
    fnSearchBlockActionStop(sprite, 0);
    auto listed = std::find(MatchAbleSprites.begin(), MatchAbleSprites.end(), sprite);
    if (listed == MatchAbleSprites.end()) return;
    stopWiggle(sprite, kTagHintWiggleA);
    MatchAbleSprites.erase(listed);
}

void PuzzlePlay::MatchAble_Action_AllStop(bool fade) {
    for (platform::SpriteNode* sprite : MatchAbleSprites) {
        if (sprite) stopWiggle(sprite, kTagHintWiggleA);
    }
    // The nudged sprite, wiggling or not, is put back rather than left running after its record
    // is gone.
    if (HintSprite) fnSearchBlockActionStop(nullptr, 0);
    fnSearchBlockActionStop_NoCheck();
    fnSpecialBlockGuideLineInit(fade);
    MatchAbleSprites.clear();
}

// ---- the idle hint's searches -------------------------------------------------------------------

bool PuzzlePlay::fnSearchBlockConvex() {
    if (!IsPlayGame) {
        IdleTime = 0.f;
        return false;
    }
    platform::log("[PuzzlePlay] fnSearchBlockConvex");
    MatchAble_Action_AllStop(false);
    // The special-block suggestions first, in their order; a memory of the ones already shown
    // is not kept yet, so there is nothing to rotate through.
    if (fnSearch59SpecialBlockSynthesis()) return true;
    if (fnSearch59BombCreateBlock(0)) return true;
    if (fnSearchSpecialBlockSynthesis()) return true;
    if (fnSearchAreaBombCreateBlock(0)) return true;
    if (fnSearchLineBombCreateBlock(0)) return true;
    if (fnSearchMissileCreateBlock(0)) return true;
    return fnSearchMatchBlock(0);
}

// The special-block suggestions: none is made yet.
bool PuzzlePlay::fnSearch59SpecialBlockSynthesis() { return false; }
bool PuzzlePlay::fnSearch59BombCreateBlock(int) { return false; }
bool PuzzlePlay::fnSearchSpecialBlockSynthesis() { return false; }
bool PuzzlePlay::fnSearchAreaBombCreateBlock(int) { return false; }
bool PuzzlePlay::fnSearchLineBombCreateBlock(int) { return false; }
bool PuzzlePlay::fnSearchMissileCreateBlock(int) { return false; }

bool PuzzlePlay::fnSearchMatchBlock(int colour) {
    std::vector<GuideCandidate> candidates;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (!movablePlainBlock(*this, r, c, colour)) continue;
            const ENUM_BLOCK_TYPE type = Blocks[r][c].Type;
            for (const PlainRule& rule : kPlainRules) {
                const int dr = r + rule.move.r, dc = c + rule.move.c;
                if (!isDontMove_Block(dr, dc)) continue;
                const GuideCell a{r + rule.cells[0].r, c + rule.cells[0].c};
                const GuideCell b{r + rule.cells[1].r, c + rule.cells[1].c};
                if (!takesPart(*this, a.r, a.c, type) || !takesPart(*this, b.r, b.c, type)) continue;
                candidates.push_back({{r, c}, rule.move, {a, b}});
            }
        }
    }
    if (candidates.empty()) return false;
    MathManager* math = MathManager::getShareGameMath();
    const int count = int(candidates.size());
    const int pick = math ? math->fnRandom(0, count - 1) : 0;
    const GuideCandidate& chosen = candidates[std::size_t(std::clamp(pick, 0, count - 1))];
    BlockType& origin = Blocks[chosen.origin.r][chosen.origin.c];
    // Board space: x follows the column, y the row (rows grow upward).
    fnSearchBlockActionRun(origin.Sprite, origin.Sprite->position(),
                           platform::Vec2(float(chosen.move.c), float(chosen.move.r)));
    for (const GuideCell& cell : chosen.cells) MatchAble_Action(Blocks[cell.r][cell.c]);
    return true;
}

// Hides the special-block guide lines; they are lit only by the special-block suggestions, so
// with none shown there is nothing to hide.
void PuzzlePlay::fnSpecialBlockGuideLineInit(bool fade) {
    (void)fade;
    if (!GuideLineOn) return;
    GuideLineOn = false;
}

void PuzzlePlay::Play_Arrow_Effect() { platform::log("[PuzzlePlay] Play_Arrow_Effect"); }
