// The demo board's swaps and match detection: the swap animation and the table of special pairs
// that decides what follows it, the match check that judges the board a quarter of a second after a
// plain swap, the line detection (Check_Block) and the square detection (Check_Block_for_Square).
//
// Invariants:
// - Check_Block and Check_Block_for_Square take (row, column); everything else (column, row).
// - Detection never reads outside the 9 x 9 grid: every scan stops at the edge, and a square's
//   bottom-left corner lies in row 0 to 7 and column 0 to 7.
// - A busy cell (m_bMoveLock), a special or a box never continues a line or a square; a web does.
// - The start of a fall is the board's single action tagged kTagFallStart: a check that fired a
//   special leaves a pending one alone, any other check replaces it.
// - A plain swap that lines up nothing goes back and takes the move back (UserMoveCount - 1); the
//   demo board adds no move before, so its count can go below zero. That is the demo's own rule.
// - Call-backs capture the board and plain cell values, never an allocated integer.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "common/SoundManager.h"
#include "fx/FxManager.h"
#include "fx/SpineManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace act = platform::act;

namespace {

constexpr int kRows = PuzzlePlaytuto::kRows;
constexpr int kCols = PuzzlePlaytuto::kCols;

// The swap and the swap back: a 0.2 s move while the scale goes out in 0.1 s and back to rest.
constexpr float kSwapMoveTime = 0.2f;
constexpr float kSwapScaleTime = 0.1f;
constexpr float kMoverScale = 0.6f;   // the block that moves into the destination swells
constexpr float kOtherScale = 0.4f;   // the block it displaces shrinks
constexpr float kRestScale = 0.5f;    // block pictures are drawn at twice the cell size
constexpr int kZMoverFront = 11;
constexpr int kZOtherBehind = 10;

// What follows a swap, and when.
constexpr float kPairDelay = 0.25f;          // a plain swap's match check and most combinations
constexpr float kFiveMatchPairDelay = 1.25f; // a five-match with a clearer or a bomb
constexpr float kFiveMatchPlainDelay = 0.3f; // a five-match with a plain block
constexpr float kPairFadeWait = 0.2f;        // a bomb and a clearer fade out after this long
constexpr const char* kPairEffectFolder = "Img/play/spine/effect/";
constexpr const char* kBombClearerEffect = "03";
constexpr const char* kPairEffectAnimation = "animation";
constexpr int kZPairEffect = 10000;
constexpr float kPairEffectShow = 0.15f;

// The match check's ending.
constexpr float kStoneHitsWait = 0.2f;  // Crash_Stone_Play after a match
constexpr float kEndWait = 0.1f;        // CreateAction_End after a swap back
constexpr float kFallWaitFired = 0.4f;  // the fall after a special fired
constexpr float kFallWaitPlain = 0.3f;  // the fall otherwise
constexpr float kAfterMoveFallWait = 0.2f;
constexpr int kDeleteScoreStep = 5;
constexpr const char* kMatchSound = "Confirm Bubbles";

// Cell codes this file tests.
constexpr int kTopBox = 2;
constexpr int kMinRun = 2;   // steps past the first cell: a line of three
constexpr int kFourRun = 3;  // a line of four
constexpr int kFiveRun = 4;  // a line of five or more

// Shape codes handed to Make_SpecialBlockInfo.
constexpr int kShapeThree = 0;
constexpr int kShapeRowFour = 1;
constexpr int kShapeColumnFour = 2;
constexpr int kShapeCrossing = 3;
constexpr int kShapeFive = 4;
constexpr int kShapeSquare = 5;

using board_geometry::inGrid;

struct Cell {
    int col;
    int row;
};
using Shape = std::vector<Cell>;

bool isColourOrBalloon(int type) { return type >= BLOCK_COLOR_1 && type <= BLOCK_BALLOON; }
bool isClearer(int special) { return special == SPECIAL_ROW || special == SPECIAL_COLUMN; }

void playSound(const char* name) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->PlaySoundEffect(name, static_cast<long long>(PuzzlePlaytuto::kSoundInterval), false);
    }
}

// The swap's leg of one sprite: to `to` in 0.2 s while its scale goes to `swell` and back to rest.
platform::Action* swapLeg(const platform::Vec2& to, float swell) {
    return act::together({act::moveTo(kSwapMoveTime, to), act::scaleTo(kSwapScaleTime, swell),
                          act::sequence({act::wait(kSwapScaleTime), act::scaleTo(kSwapScaleTime, kRestScale)})});
}

// The number of allowed steps from (col, row) in direction (dc, dr). A step from A to B is allowed
// when A holds a block, is not matched yet, and B holds the same type, is not busy, has no special
// and no box on top.
int scanRun(const PuzzlePlaytuto& p, int col, int row, int dc, int dr) {
    int steps = 0;
    int c = col;
    int r = row;
    while (inGrid(c + dc, r + dr)) {
        const BlockTypeTuto& a = p.m_Block[r][c];
        if (a.m_eBlockType == BLOCK_EMPTY || p.m_bMatchChecked[r][c]) break;
        const int nc = c + dc;
        const int nr = r + dr;
        const BlockTypeTuto& b = p.m_Block[nr][nc];
        if (b.m_eBlockType != a.m_eBlockType || p.m_bMoveLock[nr][nc] || b.m_eSpecialType != SPECIAL_NONE ||
            b.m_nTopType == kTopBox) {
            break;
        }
        ++steps;
        c = nc;
        r = nr;
    }
    return steps;
}

// Adds a cell to a shape: matched, its stone hit noted, listed.
void addCell(PuzzlePlaytuto& p, int col, int row, Shape& group) {
    p.m_bMatchChecked[row][col] = true;
    p.setting_StoneCrashHistory(col, row, true);
    group.push_back({col, row});
}

// With good infection on the board, a group that touches an infected cell infects all its cells.
void spreadGoodInfection(PuzzlePlaytuto& p, const Shape& group) {
    if (!p.m_bGoodInfection) return;
    const bool touched =
        std::any_of(group.begin(), group.end(), [&p](const Cell& x) { return p.m_bIceAction[x.row][x.col]; });
    if (!touched) return;
    for (const Cell& x : group) p.Create_Fill_Infection_Object(x.col, x.row, 0);
}

// Adds the group to the shape after its infection step.
void addGroup(PuzzlePlaytuto& p, Shape& shape, const Shape& group) {
    spreadGoodInfection(p, group);
    shape.insert(shape.end(), group.begin(), group.end());
}

// The shape code after a crossing of `steps` cells beside the main line.
int codeAfterCrossing(int code, int steps) { return steps >= kFiveRun ? kShapeFive : std::max(code, kShapeCrossing); }

// The cell of the shape that takes the special: the first listed cell without a special that is
// one of the two swap cells (that swap cell is then used up), else random draws until a drawn cell
// has no special (`noTop`: and nothing on top); when every draw fails the last one is used.
std::size_t chooseSpecialCell(PuzzlePlaytuto& p, const Shape& shape, bool noTop) {
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const Cell& x = shape[i];
        if (p.m_Block[x.row][x.col].m_eSpecialType != SPECIAL_NONE) continue;
        for (int pair = 0; pair < 2; ++pair) {
            int* swapCell = &p.m_MovePos[2 * pair];
            if (swapCell[0] == x.col && swapCell[1] == x.row) {
                swapCell[0] = swapCell[1] = 0;
                return i;
            }
        }
    }
    std::vector<std::size_t> pool(shape.size());
    for (std::size_t i = 0; i < pool.size(); ++i) pool[i] = i;
    std::size_t chosen = 0;
    while (!pool.empty()) {
        const int at = platform::random::randInt(0, static_cast<int>(pool.size()) - 1);
        chosen = pool[static_cast<std::size_t>(at)];
        pool.erase(pool.begin() + at);
        const BlockTypeTuto& b = p.m_Block[shape[chosen].row][shape[chosen].col];
        if (b.m_eSpecialType == SPECIAL_NONE && (!noTop || b.m_nTopType == 0)) break;
    }
    return chosen;
}

// The balloon burst into the chosen cell: the cell stays busy until CrashAction_Balloon frees it.
void burstBalloons(PuzzlePlaytuto& p, int col, int row, const std::vector<platform::Vec2>& from) {
    p.setting_MoveInfo_Speed_Init();
    p.m_bMoveLock[row][col] = true;
    const platform::Vec2 centre = p.toWorld(p.m_posCell[row][col]);
    // The burst's call-back keeps the board alive until it has run.
    platform::Ref<PuzzlePlaytuto> board(&p);
    FxManager* fx = FxManager::GetInstance();
    if (!fx) {
        platform::log("[PuzzlePlaytuto] no effect layer for the balloon burst at (%d, %d)", col, row);
        p.CrashAction_Balloon(col, row);
        return;
    }
    // Asked by the demo board: the effect frees no cell of the game board.
    fx->MakeEffectForBalloon(from, col, row, centre, 0.f, [board, col, row] { board->CrashAction_Balloon(col, row); },
                             FxManager::BalloonBoard::kDemo);
}

// A bad infection under a new special goes with it.
void clearBadInfectionUnder(PuzzlePlaytuto& p, int col, int row) {
    Object_Ice_TypeTuto& ice = p.m_Ice[row][col];
    p.Crash_Ice_Object(ice);
    p.Crash_Ice_Infection_Object(ice);
}

// Every cell of the shape gathers into the chosen cell and hits its neighbours.
void gatherShape(PuzzlePlaytuto& p, const Shape& shape, int cc, int cr) {
    const int type = p.m_Block[cr][cc].m_eBlockType;
    for (const Cell& x : shape) {
        p.Make_SpecialBlock_Action(type, x.col, x.row, cc, cr);
        p.Check_BlockAround_Crash(x.col, x.row, 0.f, true);
    }
}

}  // namespace

// ---- the swap ---------------------------------------------------------------------------------------

void PuzzlePlaytuto::Action_BlockChange(BlockTypeTuto& destination, BlockTypeTuto& moving, int col, int row) {
    platform::SpriteNode* mover = moving.m_pSprite;
    platform::SpriteNode* other = destination.m_pSprite;
    if (!mover || !other) return;
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Action_BlockChange: no cell %d %d", col, row);
        return;
    }
    const platform::Vec2 moverAt = mover->position();
    const platform::Vec2 otherAt = other->position();
    mover->run(swapLeg(otherAt, kMoverScale));
    other->run(swapLeg(moverAt, kOtherScale));
    if (mover->localZOrder() <= other->localZOrder()) {
        mover->setLocalZOrder(kZMoverFront);
        other->setLocalZOrder(kZOtherBehind);
    }

    const int selCol = m_SelectPos[0];
    const int selRow = m_SelectPos[1];
    m_ChangePos[0] = col;
    m_ChangePos[1] = row;
    m_ChangePos[2] = selCol;
    m_ChangePos[3] = selRow;
    Make_Effect_Blocks(col, row);
    if (inGrid(selCol, selRow)) Make_Effect_Blocks(selCol, selRow);

    // The table is symmetric in the two specials.
    const int d = destination.m_eSpecialType;
    const int m = moving.m_eSpecialType;
    auto pairOf = [d, m](auto first, auto second) { return (first(d) && second(m)) || (first(m) && second(d)); };
    auto is = [](int kind) { return [kind](int s) { return s == kind; }; };
    auto clearer = [](int s) { return isClearer(s); };
    const platform::Vec2 centre = m_posCell[row][col];
    auto later = [this](float delay, const char* name, void (PuzzlePlaytuto::*operation)()) {
        run(act::sequence({act::wait(delay), act::call([this, name, operation] {
                               platform::log("[PuzzlePlaytuto] swap pair: %s", name);
                               (this->*operation)();
                           })}));
    };
    auto combination = [&](float delay, const char* name, void (PuzzlePlaytuto::*operation)()) {
        m_bComboAction = true;
        later(delay, name, operation);
    };

    if (d == SPECIAL_FIVE_MATCH && m == SPECIAL_FIVE_MATCH) {
        combination(kPairDelay, "CrashAction_Equal_Equal", &PuzzlePlaytuto::CrashAction_Equal_Equal);
        return;
    }
    if (pairOf(is(SPECIAL_FIVE_MATCH), clearer)) {
        Make_SpineEffect_FiveMatch(centre);
        combination(kFiveMatchPairDelay, "CrashAction_Equal_WH", &PuzzlePlaytuto::CrashAction_Equal_WH);
        return;
    }
    if (pairOf(is(SPECIAL_FIVE_MATCH), is(SPECIAL_BOMB))) {
        Make_SpineEffect_FiveMatch(centre);
        combination(kFiveMatchPairDelay, "CrashAction_Equal_Boom", &PuzzlePlaytuto::CrashAction_Equal_Boom);
        return;
    }
    const BlockTypeTuto* partner = d == SPECIAL_FIVE_MATCH ? &moving : m == SPECIAL_FIVE_MATCH ? &destination : nullptr;
    if (partner && partner->m_eSpecialType == SPECIAL_NONE && partner->m_eBlockType <= BLOCK_COLOR_6) {
        Make_SpineEffect_FiveMatch(centre);
        setting_tutorial_Off();
        combination(kFiveMatchPlainDelay, "CrashAction_Equal_Normal", &PuzzlePlaytuto::CrashAction_Equal_Normal);
        return;
    }
    if (pairOf(is(SPECIAL_BOMB), clearer)) {
        m_bComboAction = true;
        for (platform::SpriteNode* s : {mover, other}) s->run(act::sequence({act::wait(kPairFadeWait), act::fadeOut(0.f)}));
        SpineManager::getInstance()->MakeSpine_Delay(kPairEffectFolder, kBombClearerEffect, this, kZPairEffect, centre,
                                                     1.f, 1.f, 1.f, kPairEffectAnimation, kPairEffectShow, false);
        later(kPairDelay, "CrashAction_WH_Boom", &PuzzlePlaytuto::CrashAction_WH_Boom);
        return;
    }
    if (d == SPECIAL_BOMB && m == SPECIAL_BOMB) {
        combination(kPairDelay, "CrashAction_Boom_Boom", &PuzzlePlaytuto::CrashAction_Boom_Boom);
        return;
    }
    if (isClearer(d) && isClearer(m)) {
        combination(kPairDelay, "CrashAction_WH_WH", &PuzzlePlaytuto::CrashAction_WH_WH);
        return;
    }
    if (d == SPECIAL_FISH && m == SPECIAL_FISH) {
        m_bComboAction = true;
        m_UserMoveCount += 1;
        later(kPairDelay, "CrashAction_Square_Square", &PuzzlePlaytuto::CrashAction_Square_Square);
        return;
    }
    // A plain swap: the match check judges it.
    other->setVisible(true);
    run(act::sequence({act::wait(kPairDelay), act::call([this] { EndAction_BlockChange(); })}));
}

void PuzzlePlaytuto::EndAction_BlockChange() { MatchCheck_Normal(); }

// ---- the match check ----------------------------------------------------------------------------------

void PuzzlePlaytuto::MatchCheck_Normal() {
    platform::log("match bug log :: MatchCheck_Normal 1");
    int fired = 0;
    bool active = false;
    // A swapped special fires: the destination's, else the starting cell's; never both.
    for (int pair = 0; pair < 2; ++pair) {
        const int c = m_ChangePos[2 * pair];
        const int r = m_ChangePos[2 * pair + 1];
        if (!inGrid(c, r) || m_Block[r][c].m_eSpecialType == SPECIAL_NONE) continue;
        fired = SpecialBlock_Crash(m_Block[r][c], c, r, 0.f);
        active = true;
        break;
    }

    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockTypeTuto& b = m_Block[r][c];
            if (!m_bMatchChecked[r][c] && m_bUseBlock[r][c] && isColourOrBalloon(b.m_eBlockType) &&
                b.m_eSpecialType == SPECIAL_NONE) {
                Check_Block(r, c);
            }
        }
    }
    // Squares are looked for over matched cells too, so a square beside a line still makes its fish.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockTypeTuto& b = m_Block[r][c];
            if (m_bUseBlock[r][c] && isColourOrBalloon(b.m_eBlockType) && b.m_eSpecialType == SPECIAL_NONE) {
                Check_Block_for_Square(r, c);
            }
        }
    }

    platform::log("match bug log :: MatchCheck_Normal 2");
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            BlockTypeTuto& b = m_Block[r][c];
            if (!m_bUseBlock[r][c] || !m_bMatchChecked[r][c] || b.m_eBlockType == BLOCK_EMPTY) continue;
            if (b.m_eSpecialType != SPECIAL_NONE) {
                fired |= SpecialBlock_Crash(b, c, r, 0.f);
            } else {
                Delete_Block_Action(c, r, 0.f);
            }
            active = true;
        }
    }

    platform::log("match bug log :: MatchCheck_Normal 3");
    if (m_bShuffleMatchCheck) {
        m_bShuffleMatchCheck = false;
    } else if (active) {
        if (m_pTutorialNode4) {
            m_pTutorialNode4->stopActions();
            m_pTutorialNode4->setVisible(false);
        }
        playSound(kMatchSound);
        m_nDeleteScore += kDeleteScoreStep;
        platform::log("match bug log :: MatchCheck_Normal 5");
        setting_tutorial_Off();
        run(act::sequence({act::wait(kStoneHitsWait), act::call([this] { Crash_Stone_Play(); })}));
    } else {
        const int dc = m_ChangePos[0], dr = m_ChangePos[1], sc = m_ChangePos[2], sr = m_ChangePos[3];
        const bool none = dc == 0 && dr == 0 && sc == 0 && sr == 0;
        if (!none && inGrid(dc, dr) && inGrid(sc, sr) && m_Block[dr][dc].m_eBlockType != BLOCK_EMPTY &&
            m_Block[sr][sc].m_eBlockType != BLOCK_EMPTY) {
            BlockTypeTuto& start = m_Block[sr][sc];
            BlockTypeTuto& dest = m_Block[dr][dc];
            const platform::Vec2 startAt = start.m_pSprite ? start.m_pSprite->position() : m_posCell[sr][sc];
            const platform::Vec2 destAt = dest.m_pSprite ? dest.m_pSprite->position() : m_posCell[dr][dc];
            if (start.m_pSprite) start.m_pSprite->run(swapLeg(destAt, kOtherScale));
            if (dest.m_pSprite) dest.m_pSprite->run(swapLeg(startAt, kMoverScale));
            std::swap(start, dest);
            platform::log("stopAllActions Point :: 14");
            std::fill(std::begin(m_ChangePos), std::end(m_ChangePos), 0);
            run(act::sequence({act::wait(kEndWait), act::call([this] { CreateAction_End(); })}));
            m_UserMoveCount -= 1;
            platform::log("match bug log :: MatchCheck_Normal 4");
            return;
        }
    }

    scheduleFallAfterMatch(fired);
}

void PuzzlePlaytuto::scheduleFallAfterMatch(int fireResult) {
    platform::log("match bug log :: MatchCheck_Normal 5.5 %d, %d", fireResult & 1, m_bComboAction ? 1 : 0);
    platform::log("match bug log :: MatchCheck_Normal 6");
    float wait = kFallWaitPlain;
    if (fireResult & 1) {
        platform::log("stopAllActions Point :: 15");
        if (actionByTag(kTagFallStart)) return;
        wait = kFallWaitFired;
    } else {
        stopActionsByTag(kTagFallStart);
        platform::log("stopAllActions Point :: 15");
    }
    platform::Action* fall = act::sequence({act::wait(wait), act::call([this] { BlockMove_EmptyPos(); })});
    fall->setTag(kTagFallStart);
    run(fall);
}

// ---- line detection -----------------------------------------------------------------------------------

void PuzzlePlaytuto::Check_Block(int row, int col) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Check_Block: no cell %d %d", col, row);
        return;
    }
    if (m_Block[row][col].m_nTopType == kTopBox) return;

    Shape shape;
    int code = kShapeThree;
    const int k = scanRun(*this, col, row, 1, 0);
    const bool rowShape = k >= kMinRun;
    if (rowShape) {
        for (int i = 0; i <= k; ++i) {
            const int c = col + i;
            const int up = scanRun(*this, c, row, 0, 1);
            const int down = scanRun(*this, c, row, 0, -1);
            if (up + down < kMinRun) continue;
            Shape crossing;
            for (int s = 1; s <= up; ++s) addCell(*this, c, row + s, crossing);
            for (int s = 1; s <= down; ++s) addCell(*this, c, row - s, crossing);
            addGroup(*this, shape, crossing);
            code = codeAfterCrossing(code, up + down);
        }
        Shape line;
        for (int i = 0; i <= k; ++i) addCell(*this, col + i, row, line);
        addGroup(*this, shape, line);
        if (k >= kFiveRun) {
            code = kShapeFive;
        } else if (code == kShapeThree && k == kFourRun) {
            code = kShapeRowFour;
        }
    } else {
        const int m = scanRun(*this, col, row, 0, 1);
        if (m < kMinRun) return;
        for (int i = 0; i <= m; ++i) {
            const int r = row + i;
            const int right = scanRun(*this, col, r, 1, 0);
            const int left = scanRun(*this, col, r, -1, 0);
            if (right + left < kMinRun) continue;
            Shape crossing;
            for (int s = 1; s <= right; ++s) addCell(*this, col + s, r, crossing);
            for (int s = 1; s <= left; ++s) addCell(*this, col - s, r, crossing);
            addGroup(*this, shape, crossing);
            code = codeAfterCrossing(code, right + left);
        }
        Shape line;
        for (int i = 0; i <= m; ++i) addCell(*this, col, row + i, line);
        addGroup(*this, shape, line);
        if (m >= kFiveRun) {
            code = kShapeFive;
        } else if (code == kShapeThree && m == kFourRun) {
            code = kShapeColumnFour;
        }
    }

    const std::size_t at = chooseSpecialCell(*this, shape, rowShape);
    const int cc = shape[at].col;
    const int cr = shape[at].row;
    BlockTypeTuto& chosen = m_Block[cr][cc];
    const bool covered = chosen.m_eSpecialType != SPECIAL_NONE || chosen.m_nTopType != 0;

    if (code == kShapeThree) {
        if (chosen.m_eBlockType == BLOCK_BALLOON && (rowShape || !covered)) {
            std::vector<platform::Vec2> from;
            from.reserve(shape.size());
            for (const Cell& x : shape) from.push_back(toWorld(m_posCell[x.row][x.col]));
            burstBalloons(*this, cc, cr, from);
        }
        for (const Cell& x : shape) Check_BlockAround_Crash(x.col, x.row, 0.f, true);
        return;
    }

    // A column shape leaves a covered cell alone (its cells still go); a row shape makes its special
    // in any case, under a web too.
    if (!rowShape && covered) return;
    m_bMatchChecked[cr][cc] = false;
    gatherShape(*this, shape, cc, cr);
    if (rowShape && chosen.m_eBlockType == BLOCK_BALLOON) burstBalloons(*this, cc, cr, {});
    Make_SpecialBlockInfo(chosen, code, 0, 0, 0, false);
    clearBadInfectionUnder(*this, cc, cr);
    if (!rowShape && chosen.m_eBlockType == BLOCK_BALLOON) burstBalloons(*this, cc, cr, {});
}

// ---- square detection ---------------------------------------------------------------------------------

void PuzzlePlaytuto::Check_Block_for_Square(int row, int col) {
    if (row < 0 || col < 0 || row > kRows - 2 || col > kCols - 2) return;
    const int type = m_Block[row][col].m_eBlockType;
    if (type == BLOCK_EMPTY) return;
    auto sameKind = [this, type](int c, int r) {
        const BlockTypeTuto& b = m_Block[r][c];
        return b.m_eBlockType == type && b.m_eSpecialType == SPECIAL_NONE && b.m_nTopType != kTopBox;
    };
    auto partner = [&](int c, int r) { return sameKind(c, r) && !m_bMoveLock[r][c]; };
    if (!partner(col + 1, row) || !partner(col + 1, row + 1) || !partner(col, row + 1)) return;

    Shape cells = {{col, row}, {col, row + 1}, {col + 1, row}, {col + 1, row + 1}};
    // The side extensions, in this order; their busy flags are not looked at.
    const Cell sides[] = {{col, row - 1},     {col - 1, row},     {col - 1, row + 1}, {col, row + 2},
                          {col + 1, row + 2}, {col + 2, row + 1}, {col + 2, row},     {col + 1, row - 1}};
    for (const Cell& x : sides) {
        if (inGrid(x.col, x.row) && sameKind(x.col, x.row)) cells.push_back(x);
    }
    Shape shape;
    for (const Cell& x : cells) addCell(*this, x.col, x.row, shape);
    spreadGoodInfection(*this, shape);

    const std::size_t at = chooseSpecialCell(*this, shape, false);
    const int cc = shape[at].col;
    const int cr = shape[at].row;
    BlockTypeTuto& chosen = m_Block[cr][cc];
    if (chosen.m_eSpecialType != SPECIAL_NONE || chosen.m_nTopType != 0) return;
    m_bMatchChecked[cr][cc] = false;
    gatherShape(*this, shape, cc, cr);
    Make_SpecialBlockInfo(chosen, kShapeSquare, 0, 0, 0, false);
    clearBadInfectionUnder(*this, cc, cr);
}

// ---- the unused entry points ------------------------------------------------------------------------

void PuzzlePlaytuto::init_BlockMatchChecked() { clearMatchChecked(); }

void PuzzlePlaytuto::MatchCheck_AfterMove() {
    const int c1 = m_MovePos[0], r1 = m_MovePos[1], c2 = m_MovePos[2], r2 = m_MovePos[3];
    Check_Block(r1, c1);
    Check_Block(r2, c2);
    Check_Block_for_Square(r1, c1);
    Check_Block_for_Square(r2, c2);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (m_bMatchChecked[r][c] && m_Block[r][c].m_eBlockType != BLOCK_EMPTY) Delete_Block_Action(c, r, 0.f);
        }
    }
    platform::Action* fall = act::sequence({act::wait(kAfterMoveFallWait), act::call([this] { BlockMove_EmptyPos(); })});
    fall->setTag(kTagFallStart);
    run(fall);
}
