// Match detection: lines of three or more, crossing lines and 2 x 2 squares after a swap, the
// special each shape makes and the cell it goes to, and the removal of the matched cells.
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sprite.h"

namespace act = platform::act;

namespace {
// The swap-back scales each sprite in two steps of 0.075 s, which add up to this time, so change
// them together.
constexpr float kSwapBackTime = 0.15f;
constexpr float kFallDelayPlain = 0.3f;
// Used instead of the plain delay when a special went off during the check, so the blocks above
// wait longer before they fall.
constexpr float kFallDelayFired = 0.4f;
constexpr int kComboCue = 3;
// The turn's flagged hits follow a match after this long.
constexpr float kStoneHitsDelay = 0.2f;
}  // namespace

using board_cells::onBoard;

// Check_Block yields kind 1 for four in a row, 2 for four in a column, 3 for crossing lines and 4
// for a line of five or more; Check_Block_for_Square yields 5. Kind 0, a plain three, makes no
// special.
ENUM_SPECIAL_BLOCK_TYPE PuzzlePlay::SpecialForMatchKind(int kind) {
    switch (kind) {
        case 1: return SPECIAL_COLUMN;
        case 2: return SPECIAL_ROW;
        case 3: return SPECIAL_BOMB;
        case 4: return SPECIAL_FIVE_MATCH;
        case 5: return SPECIAL_FISH;
        default: return SPECIAL_NONE;
    }
}

// MatchCheck_Normal does not call this itself: its scans see whatever marks are already set, and
// its removal pass leaves the marks standing.
void PuzzlePlay::init_BlockMatchChecked() {
    for (auto& row : MatchChecked) {
        for (bool& taken : row) taken = false;
    }
}

// A block that is already a special cannot start a shape, and a locked cell cannot either. The
// colour test is a range, so it depends on the enum order from BLOCK_COLOR_1 to BLOCK_BALLOON.
// TopType is not looked at here; Check_Block tests it for itself.
bool PuzzlePlay::isMatchOrigin(int col, int row) const {
    if (!onBoard(col, row) || !UseBlock[row][col] || BlockMoveLock[row][col]) return false;
    const BlockType& b = Blocks[row][col];
    return b.Type >= BLOCK_COLOR_1 && b.Type <= BLOCK_BALLOON && b.Special == SPECIAL_NONE;
}

// Counts the matching cells beyond the start, not the start itself, so a line of three gives 2. A
// start that is already taken gives 0. With four equal cells 0 to 3 where cell 2 is taken, a count
// from cell 0 takes in cells 1 and 2, then stops and returns 2. The lock, Special and TopType of
// the start are left to the caller.
int PuzzlePlay::countRun(int col, int row, int dc, int dr) const {
    int count = 0;
    int c = col;
    int r = row;
    while (onBoard(c + dc, r + dr)) {
        const BlockType& x = Blocks[r][c];
        const BlockType& y = Blocks[r + dr][c + dc];
        // A taken cell may end a run but never carries it on.
        if (x.Type == BLOCK_EMPTY || MatchChecked[r][c]) break;
        if (y.Type != x.Type || BlockMoveLock[r + dr][c + dc] || y.Special != SPECIAL_NONE || y.TopType == 2) break;
        ++count;
        c += dc;
        r += dr;
    }
    return count;
}

// MatchChecked is deliberately absent from this test's conditions: a cell taken by a line can
// still be part of a square.
bool PuzzlePlay::isSquarePartner(int col, int row, ENUM_BLOCK_TYPE type) const {
    if (!onBoard(col, row)) return false;
    const BlockType& b = Blocks[row][col];
    return b.Type == type && !BlockMoveLock[row][col] && b.Special == SPECIAL_NONE && b.TopType != 2;
}

// Pairs in the list hold column first, while the arrays are indexed by row first. Callers may
// clear MatchChecked again once they deal with a cell themselves, but StoneCrashHistory and
// TurnHit stay set, so the hit is still on record.
void PuzzlePlay::takeMatchCell(int col, int row, std::vector<std::pair<int, int>>& list) {
    MatchChecked[row][col] = true;
    StoneCrashHistory[row][col] = true;
    TurnHit[row][col] = true;
    list.emplace_back(col, row);
}

// One filled cell is enough to fill the whole list. Check_Block passes each crossing arm and the
// main run separately, and the crossing cell counts with the run.
void PuzzlePlay::fillInfectionAlong(const std::vector<std::pair<int, int>>& cells) {
    if (!HasGoodInfection) return;
    bool filled = false;
    for (const auto& cell : cells) filled = filled || InfectionFilled[cell.second][cell.first];
    if (!filled) return;
    for (const auto& cell : cells) Create_Fill_Infection_Object(cell.first, cell.second, 0);
}

// Returns an index into the list, which must not be empty because callers use the result at once.
// The first list entry that is a swapped cell wins, whatever its TopType; otherwise a cell is
// drawn at random.
std::size_t PuzzlePlay::chooseSpecialCell(const std::vector<std::pair<int, int>>& list, bool skipTopType,
                                          bool consumeSwapCell) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int c = list[i].first;
        const int r = list[i].second;
        if (Blocks[r][c].Special != SPECIAL_NONE) continue;
        if (c == SwapCells[0] && r == SwapCells[1]) {
            // Only the square check asks for this: once a swapped cell has been used, its stored
            // pair goes back to 0, 0.
            if (consumeSwapCell) SwapCells[0] = SwapCells[1] = 0;
            return i;
        }
        if (c == SwapCells[2] && r == SwapCells[3]) {
            if (consumeSwapCell) SwapCells[2] = SwapCells[3] = 0;
            return i;
        }
    }
    std::vector<std::size_t> pool;
    for (std::size_t i = 0; i < list.size(); ++i) pool.push_back(i);
    std::size_t chosen = 0;
    // Each draw leaves the pool, so the loop ends after at most one draw per cell. If no cell
    // fits, the last one drawn is returned, which is why callers look at Special and TopType
    // again.
    while (!pool.empty()) {
        const int at = platform::random::randInt(0, static_cast<int>(pool.size()) - 1);
        chosen = pool[static_cast<std::size_t>(at)];
        pool.erase(pool.begin() + at);
        const BlockType& b = Blocks[list[chosen].second][list[chosen].first];
        const bool unfit = b.Special != SPECIAL_NONE || (skipTopType && b.TopType != 0);
        if (!unfit) break;
    }
    return chosen;
}

// The balloon burst at a chosen cell: the cell stays busy until the show's end frees it.
void PuzzlePlay::startBalloonBurst(int col, int row, const std::vector<std::pair<int, int>>& from) {
    // The lock also keeps this cell out of later runs and squares in the same check, since
    // isMatchOrigin, countRun and isSquarePartner all refuse locked cells.
    BlockMoveLock[row][col] = true;
    std::vector<platform::Vec2> points;
    for (const auto& cell : from) points.push_back(getWorldPos_at_MapXY(cell.first, cell.second));
    if (FxManager* fx = FxManager::PeekInstance()) {
        fx->MakeEffectForBalloon(points, col, row, getWorldPos_at_MapXY(col, row), 0.f,
                                 [this, col, row] { CrashAction_Balloon(col, row); });
    } else {
        // Without an effects manager there is no show to wait for, so the burst happens at once.
        CrashAction_Balloon(col, row);
    }
}

void PuzzlePlay::makeShapeSpecial(int kind, const std::vector<std::pair<int, int>>& list, int cc, int cr) {
    // The mark must go, or the removal pass in MatchCheck_Normal would set off the special just
    // made here.
    MatchChecked[cr][cc] = false;
    BlockType& made = Blocks[cr][cc];
    Make_SpecialBlockInfo(made, kind, cc, cr, 0, false, 0.f, false);
    Crash_Ice_Object(IceObjects[cr][cc]);
    Crash_Ice_Infection_Object(IceObjects[cr][cc]);
    // Every block of the shape slides into the new special, which hits the cells beside it.
    const ENUM_BLOCK_TYPE colour = made.Type;
    for (const auto& cell : list) {
        Make_SpecialBlock_Action(colour, cell.first, cell.second, cc, cr);
        Check_BlockAround_Crash(cell.first, cell.second, 0.f, true);
    }
}

// Takes row first, unlike countRun and takeMatchCell, which take column first. True means a
// special was made; false can still leave cells marked for the removal pass, so it does not mean
// that nothing matched.
bool PuzzlePlay::Check_Block(int row, int col) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Check_Block: no cell %d %d", col, row);
        return false;
    }
    if (Blocks[row][col].TopType == 2) return false;
    std::vector<std::pair<int, int>> list;
    int crossKind = 0;
    int kind = 0;
    bool horizontal = false;
    // Only the rising direction is counted, because the scan in MatchCheck_Normal goes up through
    // rows and columns and so normally meets a run at its low end.
    const int right = countRun(col, row, 1, 0);
    if (right >= 2) {
        horizontal = true;
        for (int i = 0; i <= right; ++i) {
            const int c = col + i;
            const int up = countRun(c, row, 0, 1);
            const int down = countRun(c, row, 0, -1);
            // Two cells besides the crossing one make a column of three. A row of three with one
            // equal cell above and one below its middle gives 1 + 1 = 2, so crossKind becomes 3.
            if (up + down < 2) continue;
            std::vector<std::pair<int, int>> cross;
            // Starting at 1 leaves out the crossing cell, which joins the list once, with the run.
            for (int k = 1; k <= up; ++k) takeMatchCell(c, row + k, cross);
            for (int k = 1; k <= down; ++k) takeMatchCell(c, row - k, cross);
            fillInfectionAlong(cross);
            list.insert(list.end(), cross.begin(), cross.end());
            if (crossKind != 4) crossKind = (up + down >= 4) ? 4 : 3;
        }
        std::vector<std::pair<int, int>> run;
        // The run is marked only after all crossings are counted; marked earlier, its cells would
        // make countRun return 0 and no crossing would be found.
        for (int i = 0; i <= right; ++i) takeMatchCell(col + i, row, run);
        fillInfectionAlong(run);
        list.insert(list.end(), run.begin(), run.end());
        // Five or more in line beats a crossing, and a crossing beats a plain four. A row of four
        // with a crossing column of three therefore gives 3, not 1.
        kind = right >= 4 ? 4 : crossKind != 0 ? crossKind : right == 3 ? 1 : 0;
    } else {
        // Columns are tried only when the row is too short. Rows crossing the column are still
        // found below, including one that reaches to the left of the start.
        const int up = countRun(col, row, 0, 1);
        if (up < 2) return false;
        for (int i = 0; i <= up; ++i) {
            const int r = row + i;
            const int rt = countRun(col, r, 1, 0);
            const int lt = countRun(col, r, -1, 0);
            if (rt + lt < 2) continue;
            std::vector<std::pair<int, int>> cross;
            for (int k = 1; k <= rt; ++k) takeMatchCell(col + k, r, cross);
            for (int k = 1; k <= lt; ++k) takeMatchCell(col - k, r, cross);
            fillInfectionAlong(cross);
            list.insert(list.end(), cross.begin(), cross.end());
            if (crossKind != 4) crossKind = (rt + lt >= 4) ? 4 : 3;
        }
        std::vector<std::pair<int, int>> run;
        for (int i = 0; i <= up; ++i) takeMatchCell(col, row + i, run);
        fillInfectionAlong(run);
        list.insert(list.end(), run.begin(), run.end());
        kind = up >= 4 ? 4 : crossKind != 0 ? crossKind : up == 3 ? 2 : 0;
    }

    const std::size_t at = chooseSpecialCell(list, horizontal, false);
    const int cc = list[at].first;
    const int cr = list[at].second;
    const BlockType& chosen = Blocks[cr][cc];
    if (kind == 0) {
        // Three balloons burst at the chosen cell; the removal pass removes the taken cells.
        if (chosen.Type == BLOCK_BALLOON && (horizontal || (chosen.Special == SPECIAL_NONE && chosen.TopType == 0))) {
            startBalloonBurst(cc, cr, list);
        }
        // The three cells stay marked, and the removal pass counts them as a match.
        return false;
    }
    // A column whose chosen cell has a TopType makes no special; its cells stay marked and are
    // removed like a plain three.
    if (!horizontal && (chosen.Special != SPECIAL_NONE || chosen.TopType != 0)) return false;
    makeShapeSpecial(kind, list, cc, cr);
    auto removeOthers = [&] {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i == at) continue;
            // These cells are deleted right here, so the mark is cleared to keep the removal pass
            // from deleting them a second time.
            MatchChecked[list[i].second][list[i].first] = false;
            Delete_Block_Action(list[i].first, list[i].second, 0.f);
            Check_BlockAround_Crash_For_ThrowingMission(list[i].first, list[i].second, 0.f, true);
        }
    };
    if (!horizontal) removeOthers();
    if (Blocks[cr][cc].Type == BLOCK_BALLOON) startBalloonBurst(cc, cr);
    if (horizontal) removeOthers();
    return true;
}

// The given cell is the low corner of the square. Equal cells touching the square's sides, up to
// eight of them, are taken too, but diagonal neighbours are not. The caller tests the corner with
// isMatchOrigin first.
bool PuzzlePlay::Check_Block_for_Square(int row, int col, int, int) {
    if (row < 0 || col < 0 || row > 7 || col > 7 || Blocks[row][col].Type == BLOCK_EMPTY) return false;
    const ENUM_BLOCK_TYPE type = Blocks[row][col].Type;
    if (!isSquarePartner(col + 1, row, type) || !isSquarePartner(col + 1, row + 1, type) ||
        !isSquarePartner(col, row + 1, type)) {
        return false;
    }
    std::vector<std::pair<int, int>> cells = {{col, row}, {col, row + 1}, {col + 1, row}, {col + 1, row + 1}};
    const std::pair<int, int> border[] = {{col, row - 1},     {col - 1, row},     {col - 1, row + 1},
                                          {col, row + 2},     {col + 1, row + 2}, {col + 2, row + 1},
                                          {col + 2, row},     {col + 1, row - 1}};
    for (const auto& b : border) {
        if (isSquarePartner(b.first, b.second, type)) cells.push_back(b);
    }
    std::vector<std::pair<int, int>> list;
    bool anyTakenBefore = false;
    for (const auto& cell : cells) {
        // Noted before takeMatchCell sets the mark, since afterwards every cell would look taken.
        anyTakenBefore = anyTakenBefore || MatchChecked[cell.second][cell.first];
        takeMatchCell(cell.first, cell.second, list);
    }
    fillInfectionAlong(list);

    const std::size_t at = chooseSpecialCell(list, false, true);
    const int cc = list[at].first;
    const int cr = list[at].second;
    // No special is made here, but the cells remain marked for the removal pass.
    if (Blocks[cr][cc].Special != SPECIAL_NONE || Blocks[cr][cc].TopType != 0) return false;
    makeShapeSpecial(5, list, cc, cr);
    // Cells taken earlier may belong to a line of balloons for which Check_Block has already
    // started a burst, so no second one is started.
    if (Blocks[cr][cc].Type == BLOCK_BALLOON && !anyTakenBefore) startBalloonBurst(cc, cr);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i == at) continue;
        MatchChecked[list[i].second][list[i].first] = false;
        Delete_Block_Action(list[i].first, list[i].second, 0.f);
    }
    return true;
}

// The four integers are handed on to MatchCheck_Normal, which deletes them, so they must not be
// read after that call.
void PuzzlePlay::EndAction_BlockChange(int* col1, int* row1, int* col2, int* row2) {
    if (GameManager* game = GameManager::PeekInstance()) {
        game->setTouchDisable(TOUCH_DISABLE_FIRST, false);
        game->setTouchDisable(TOUCH_DISABLE_SECOND, true);
    }
    for (auto& row : Blocks) {
        for (BlockType& b : row) b.SkipCrash = false;
    }
    if (col1 && row1 && col2 && row2 && onBoard(*col1, *row1) && onBoard(*col2, *row2)) {
        const bool a = Blocks[*row1][*col1].Special != SPECIAL_NONE;
        const bool b = Blocks[*row2][*col2].Special != SPECIAL_NONE;
        // True when exactly one of the two swapped blocks is a special. It holds only during the
        // check below and is reset right after.
        SkipCrashNext = a != b;
    }
    MatchCheck_Normal(col1, row1, col2, row2);
    SkipCrashNext = false;
    // A swap that is put back has already taken 1 off in MatchCheck_Normal, so it nets to zero: 5
    // goes to 4 and back to 5.
    UserMoveCount += 1;
}

// Owns the four integers and deletes them on every path, so they must come from new. It fires a
// swapped special, scans for lines and then squares, removes what is still marked, and then either
// puts the swap back or schedules the fall.
void PuzzlePlay::MatchCheck_Normal(int* col1, int* row1, int* col2, int* row2) {
    platform::log("match bug log :: MatchCheck_Normal 1");
    if (!col1 || !row1 || !col2 || !row2) {
        platform::log("[PuzzlePlay] MatchCheck_Normal: missing cell integers");
        delete col1;
        delete row1;
        delete col2;
        delete row2;
        return;
    }
    const int c1 = *col1;
    const int r1 = *row1;
    const int c2 = *col2;
    const int r2 = *row2;
    platform::log("match bug log :: MatchCheck_Normal 1 Select %d, %d", c2, r2);
    delete col1;
    delete row1;
    delete col2;
    delete row2;
    if (!onBoard(c1, r1) || !onBoard(c2, r2)) {
        platform::log("[PuzzlePlay] MatchCheck_Normal: cell %d %d or %d %d is off the board", c1, r1, c2, r2);
        return;
    }

    // A swapped special fires in the next frame; at most one of the two does.
    bool fired = false;
    // The second cell is looked at first, so it is the one that fires when both are specials.
    // Firing counts as a match, so such a swap is not put back.
    if (Blocks[r2][c2].Special != SPECIAL_NONE) {
        Make_Use_Item_Effect(Blocks[r2][c2], c2, r2);
        fired = true;
    } else if (Blocks[r1][c1].Special != SPECIAL_NONE) {
        Make_Use_Item_Effect(Blocks[r1][c1], c1, r1);
        fired = true;
    }
    bool matched = fired;

    // Lines go before squares, so a four or a crossing gets its own special first.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (!MatchChecked[r][c] && isMatchOrigin(c, r) && Check_Block(r, c)) matched = true;
        }
    }
    // Marked cells are not skipped here. Three equal blocks in row 0, columns 0 to 2, with two
    // below the limit in row 1, columns 0 and 1, are first taken as a line; the square then takes
    // all five and makes its special.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (isMatchOrigin(c, r) && Check_Block_for_Square(r, c, 0, 0)) matched = true;
        }
    }
    platform::log("match bug log :: MatchCheck_Normal 2");

    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            // What is still marked here is the plain threes and the shapes that made no special;
            // shapes that made one have cleared their marks.
            if (!UseBlock[r][c] || !MatchChecked[r][c] || Blocks[r][c].Type == BLOCK_EMPTY) continue;
            Check_BlockAround_Crash(c, r, 0.f, true);
            if (Blocks[r][c].Special != SPECIAL_NONE) {
                if (SpecialBlock_Crash(Blocks[r][c], c, r, 0.f) != 0) fired = true;
            } else {
                Delete_Block_Action(c, r, 0.f);
            }
            Check_BlockAround_Crash_For_ThrowingMission(c, r, 0.f, true);
            matched = true;
        }
    }
    platform::log("match bug log :: MatchCheck_Normal 3");

    // The flag serves for one check: it skips the score, the sound and the swap-back, but the fall
    // below is still scheduled.
    if (IsShuffle) {
        IsShuffle = false;
    } else if (matched) {
        if (platform::Node* tutorial = TutorialNodes[4]) {
            tutorial->stopActions();
            tutorial->setVisible(false);
        }
        fnSoundControllAtIndex(kComboCue);
        // Goes up once per check, however many shapes were found.
        ScorePerBlock += 5;
        platform::log("match bug log :: MatchCheck_Normal 5");
        setting_tutorial_Off();
        run(act::sequence({act::wait(kStoneHitsDelay), act::call([this] { Crash_Stone_Play(); })}));
    } else if (!(c1 == 0 && r1 == 0 && c2 == 0 && r2 == 0) && Blocks[r1][c1].Type != BLOCK_EMPTY &&
               Blocks[r2][c2].Type != BLOCK_EMPTY) {
        const platform::Vec2 to2 = BlockPos[r2][c2];
        const platform::Vec2 to1 = BlockPos[r1][c1];
        auto back = [](platform::SpriteNode* sprite, const platform::Vec2& to, float s) {
            if (!sprite) return;
            // The scale goes to s in the first half and to 0.5 in the second, so one sprite
            // shrinks to 0.35 while the other grows to 0.65 before both settle.
            sprite->run(act::together({act::moveTo(kSwapBackTime, to), act::scaleTo(0.075f, s),
                                       act::sequence({act::wait(0.075f), act::scaleTo(0.075f, 0.5f)})}));
        };
        back(Blocks[r1][c1].Sprite, to2, 0.35f);
        back(Blocks[r2][c2].Sprite, to1, 0.65f);
        // The sprites are sent off before the data is swapped; the other way round, each would
        // slide to the cell its block had just left.
        std::swap(Blocks[r1][c1], Blocks[r2][c2]);
        platform::log("stopAllActions Point :: 14");
        run(act::sequence({act::wait(kSwapBackTime), act::call([this] { CreateAction_End(); })}));
        UserMoveCount -= 1;
        platform::log("match bug log :: MatchCheck_Normal 4");
        // Nothing was removed, so no fall is scheduled; CreateAction_End runs once the slide is
        // over.
        return;
    }

    platform::log("match bug log :: MatchCheck_Normal 5.5 %d, %d", fired ? 1 : 0, EqualCrashAnimation ? 1 : 0);
    platform::log("match bug log :: MatchCheck_Normal 6");
    platform::log("stopAllActions Point :: 15");
    IsTickMoving = false;
    // A fall already waiting is kept when a special fired. Otherwise it is stopped and replaced,
    // so this check never adds a second one beside it.
    if (fired && actionByTag(kTagFall)) return;
    if (!fired) stopActionByTag(kTagFall);
    platform::Action* fall = act::sequence({act::wait(fired ? kFallDelayFired : kFallDelayPlain),
                                            act::call([this] { BlockMove_EmptyPos(); })});
    // The tag lets the next check find or stop this fall while it is pending.
    fall->setTag(kTagFall);
    run(fall);
}
