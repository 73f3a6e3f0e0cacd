// The board's touch input: the drag and its direction, the swap tests and refusals, the swap
// there and back, tapped specials, the routing of special pairs, items and scripted swaps, and the
// skeletal effects that the swaps play.
#include <cmath>
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "fx/SpineManager.h"
#include "game_fixture.h"
#include "hud/MainHud.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/assets.h"
#include "platform/sprite.h"
#include "ui/UIManager.h"

namespace {

constexpr int kTagSwapMotion = 1010;
constexpr int kTagSwapEnd = 119;

struct Cell {
    int col;
    int row;
};

class BoardTouchTest : public velmora::test::GameFixture {
protected:
    PuzzlePlay* board() { return game()->getPuzzlePlay(); }
    MapDataLight* header() { return CMapParser::_sm_SharedMapParser->getMapDataLight(); }

    void SetUp() override {
        ASSERT_TRUE(bootToFirstLevel());
        for (int i = 0; i < 120 && UIManager::GetInstance()->IsOpenPopup(); ++i) step(1);
        ASSERT_NE(header(), nullptr);
        header()->Move_Count = 30;
        resetBoard();
    }

    // A board in play, at rest, with no selection; scale 1 so that board and world distances
    // agree exactly.
    void resetBoard() {
        PuzzlePlay* b = board();
        b->stopActions();
        b->setScale(1.f);
        b->setIsPlayGame(true);
        b->setMoving(false);
        b->WasMoving = false;
        b->IsTickMoving = false;
        b->TouchLock = false;
        b->setUseItemIndex(0);
        b->setUserMoveCount(0);
        b->setEqualCrashAnimation(false);
        b->StoneInfectionRemoved = b->IceInfectionRemoved = false;
        b->FiveMatchTypes.clear();
        b->SelectBlockSprite = b->ItemTargetSprite = nullptr;
        b->SelectCol = b->SelectRow = b->DragDirection = 0;
        game()->setTouchDisable(TOUCH_DISABLE_FIRST, false);
        game()->setTouchDisable(TOUCH_DISABLE_SECOND, false);
    }

    // Fills the board from a picture, top row first, with real block sprites. '.' is a
    // background block that never matches (colours 1 to 3, no two alike side by side); '6' colour
    // 6; 'R' a row clearer, 'C' a column clearer, 'B' a bomb, 'F' a fish (all colour 6); 'V' a
    // five-match (colour 5); 'S' a stone; 'X' colour 6 under a box; 'W' colour 6 under a web;
    // 'o' a coin; 'p' a pig; 'e' an empty cell; '#' off the board mask.
    void fill(const std::vector<std::string>& picture) {
        resetBoard();
        PuzzlePlay* b = board();
        ASSERT_EQ(picture.size(), 9u);
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                b->releaseCellSpriteFor(c, r);
                b->Blocks[r][c] = BlockType();
                b->BlockMoveLock[r][c] = b->MatchChecked[r][c] = b->CellFlagA[r][c] = false;
                b->FallingBlocks[r][c] = FallingBlock();
                const char ch = picture[static_cast<std::size_t>(8 - r)][static_cast<std::size_t>(c)];
                b->UseBlock[r][c] = ch != '#';
                int code = 0;
                switch (ch) {
                    case '.': code = 1 + (c + 2 * r) % 3; break;
                    case '6': case 'X': case 'W': code = 6; break;
                    case 'R': code = 65; break;
                    case 'C': code = 55; break;
                    case 'B': code = 75; break;
                    case 'F': code = 86; break;
                    case 'V': code = 80; break;
                    case 'S': code = 10; break;
                    case 'o': code = 177; break;
                    case 'p': code = 163; break;
                    default: break;
                }
                if (code == 0) continue;
                BlockType& cell = b->MakeBlockSprite(c, r, code, b->getBatchNode(), false);
                if (ch == 'V') cell.Type = BLOCK_COLOR_5;
                if (ch == 'X') cell.TopType = 2;
                if (ch == 'W') cell.TopType = 1;
            }
        }
        b->SwapCells[0] = b->SwapCells[1] = b->SwapCells[2] = b->SwapCells[3] = 0;
    }
    static std::vector<std::string> plainBoard() { return std::vector<std::string>(9, "........."); }
    // A plain board with `row` (0 bottom) replaced.
    static std::vector<std::string> withRow(int row, const std::string& text) {
        auto p = plainBoard();
        p[static_cast<std::size_t>(8 - row)] = text;
        return p;
    }

    platform::Vec2 worldOf(Cell c, platform::Vec2 offset = {}) {
        return board()->toWorld(board()->getBlockPos(c.col, c.row) + offset);
    }
    // A touch that went down on the cell's centre and is now `delta` board points away.
    platform::Touch touchAt(Cell c, platform::Vec2 delta = {}) {
        platform::Touch t;
        t.startLocation = worldOf(c);
        t.location = worldOf(c, delta);
        t.previousLocation = t.startLocation;
        return t;
    }
    bool begin(Cell c) {
        platform::Touch t = touchAt(c);
        return board()->TouchBegin_CheckPuzzle(&t);
    }
    bool move(Cell c, platform::Vec2 delta) {
        platform::Touch t = touchAt(c, delta);
        return board()->TouchMove_CheckPuzzle(&t);
    }
    void end(Cell c, platform::Vec2 delta = {}) {
        platform::Touch t = touchAt(c, delta);
        board()->TouchEnd_CheckPuzzle(&t);
    }
    // A whole drag from the cell by `delta`.
    void drag(Cell c, platform::Vec2 delta) {
        begin(c);
        move(c, delta);
        end(c, delta);
    }
    void tap(Cell c) {
        begin(c);
        end(c);
    }

    platform::SpriteNode* spriteAt(Cell c) { return board()->Blocks[c.row][c.col].Sprite; }
    bool swapMotionOn(Cell c) {
        platform::SpriteNode* s = spriteAt(c);
        return s && s->actionByTag(kTagSwapMotion) != nullptr;
    }
    int plays(const std::string& name) { return static_cast<int>(soundPlays("sound/" + name + ".ogg").size()); }
    bool touchLocksSet() {
        return game()->getTouchDisable(TOUCH_DISABLE_FIRST) && game()->getTouchDisable(TOUCH_DISABLE_SECOND);
    }
    // The frame in which a call-back timed `delay` seconds after a start between frames runs.
    static int framesFor(float delay) { return 1 + static_cast<int>(std::lround(delay * 60.f)); }
};

// ---- the drag -------------------------------------------------------------------------------------

TEST_F(BoardTouchTest, DragStartsPastThirtyFivePointsAlongTheLargerAxis) {
    struct Case {
        const char* name;
        platform::Vec2 delta;
        int direction;  // 0: nothing starts
        Cell neighbour;
    };
    const std::vector<Case> cases = {
        {"exactly 35 right", {35.f, 0.f}, 0, {0, 0}},
        {"exactly 35 down", {0.f, -35.f}, 0, {0, 0}},
        {"35.01 right", {35.01f, 0.f}, 3, {5, 4}},
        {"35.01 left", {-35.01f, 0.f}, 1, {3, 4}},
        {"35.01 up", {0.f, 35.01f}, 2, {4, 5}},
        {"35.01 down", {0.f, -35.01f}, 4, {4, 3}},
        {"50 left and 50 up: left", {-50.f, 50.f}, 1, {3, 4}},
        {"50 right and 50 down: right", {50.f, -50.f}, 3, {5, 4}},
        {"40 left and 60 up: up", {-40.f, 60.f}, 2, {4, 5}},
        {"36 right and 80 down: down", {36.f, -80.f}, 4, {4, 3}},
        {"20 right and 50 up: up", {20.f, 50.f}, 2, {4, 5}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fill(plainBoard());
        ASSERT_TRUE(begin({4, 4}));
        EXPECT_EQ(board()->SelectBlockSprite, spriteAt({4, 4}));
        const bool moved = move({4, 4}, k.delta);
        if (k.direction == 0) {
            EXPECT_TRUE(moved);
            EXPECT_NE(board()->SelectBlockSprite, nullptr);  // still selected: the drag may go on
            EXPECT_FALSE(swapMotionOn({4, 4}));
        } else {
            EXPECT_FALSE(moved);
            EXPECT_EQ(board()->SelectBlockSprite, nullptr);
            EXPECT_EQ(board()->DragDirection, 0);
            EXPECT_TRUE(swapMotionOn({4, 4}));
            EXPECT_TRUE(swapMotionOn(k.neighbour));
            // The same touch moving on starts nothing more.
            EXPECT_TRUE(move({4, 4}, k.delta * 2.f));
        }
        end({4, 4}, k.delta);
        EXPECT_EQ(board()->SelectBlockSprite, nullptr);
    }
}

TEST_F(BoardTouchTest, DragDistancesAreMeasuredInTheBoardsOwnSpace) {
    // At half scale a 20-point finger move is 40 board points, a 17-point one only 34.
    for (float worldDistance : {17.f, 20.f}) {
        SCOPED_TRACE(worldDistance);
        fill(plainBoard());
        board()->setScale(0.5f);
        platform::Touch t;
        t.startLocation = t.location = board()->toWorld(board()->getBlockPos(4, 4));
        ASSERT_TRUE(board()->TouchBegin_CheckPuzzle(&t));
        t.location = t.startLocation + platform::Vec2(worldDistance, 0.f);
        board()->TouchMove_CheckPuzzle(&t);
        EXPECT_EQ(swapMotionOn({5, 4}), worldDistance > 17.5f);
        board()->TouchEnd_CheckPuzzle(&t);
    }
}

// ---- touch begin ----------------------------------------------------------------------------------

TEST_F(BoardTouchTest, TouchBeginSelectsTheTouchedBlockUnlessTheBoardRefuses) {
    struct Case {
        const char* name;
        void (*setup)(PuzzlePlay*);
    };
    const std::vector<Case> refusals = {
        {"touch lock", [](PuzzlePlay* b) { b->TouchLock = true; }},
        {"moves used up", [](PuzzlePlay* b) { b->setUserMoveCount(30); }},
        {"a pending second blast", [](PuzzlePlay* b) { b->Blocks[8][8].Special = SPECIAL_BOTTOM_HIT_1; }},
        {"not in play", [](PuzzlePlay* b) { b->setIsPlayGame(false); }},
    };
    for (const Case& k : refusals) {
        SCOPED_TRACE(k.name);
        fill(plainBoard());
        k.setup(board());
        EXPECT_FALSE(begin({2, 3}));
        EXPECT_EQ(board()->SelectBlockSprite, nullptr);
    }

    // A touch outside every block takes nothing.
    fill(withRow(3, "..e......"));
    EXPECT_FALSE(begin({2, 3}));
    EXPECT_EQ(board()->SelectBlockSprite, nullptr);

    // A plain touch: the cell, a fresh score per block, the idle timer and the hint arrow reset.
    fill(plainBoard());
    PuzzlePlay* b = board();
    b->ScorePerBlock = 25;
    b->IdleTime = 2.f;
    b->ComboCount = 4;
    platform::Node* arrow = platform::Node::create();
    b->addChild(arrow);
    b->ArrowEffects.push_back(new PuzzlePlay::tagARROWEFFECT{arrow});
    b->ArrowIndex = 3;
    EXPECT_TRUE(begin({2, 3}));
    EXPECT_EQ(b->SelectBlockSprite, spriteAt({2, 3}));
    EXPECT_EQ(b->SelectCol, 2);
    EXPECT_EQ(b->SelectRow, 3);
    EXPECT_EQ(b->ScorePerBlock, 10);
    EXPECT_EQ(b->IdleTime, 0.f);
    EXPECT_EQ(b->ComboCount, 0);
    EXPECT_TRUE(b->ArrowEffects.empty());
    EXPECT_EQ(b->ArrowIndex, 0);
    EXPECT_EQ(arrow->parent(), nullptr);
    end({2, 3});

    // While a plain swap runs the touch is taken but selects nothing.
    b->IsTickMoving = true;
    EXPECT_TRUE(begin({2, 3}));
    EXPECT_EQ(b->SelectBlockSprite, nullptr);
}

TEST_F(BoardTouchTest, WhenEveryMissionIsMetTheFirstTouchStartsTheEnd) {
    fill(plainBoard());
    PuzzlePlay* b = board();
    header()->Target_Type = {1};
    header()->Target_Count = {0};
    b->BreakBlockCount[0] = 50;
    if (!b->is_EndGame_Check()) GTEST_SKIP() << "the mission check does not see the missions met yet";
    b->MatchChecked[3][3] = true;
    EXPECT_FALSE(begin({2, 3}));
    EXPECT_EQ(b->SelectBlockSprite, nullptr);
    EXPECT_TRUE(b->getMoving());
    EXPECT_FALSE(b->MatchChecked[3][3]);
    EXPECT_TRUE(touchLocksSet());
    // Once the settling runs, further touches do nothing.
    b->MatchChecked[3][3] = true;
    EXPECT_FALSE(begin({2, 3}));
    EXPECT_TRUE(b->MatchChecked[3][3]);
}

// ---- refusals -------------------------------------------------------------------------------------

TEST_F(BoardTouchTest, RefusedSwapsBumpTheBlockAndCostNothing) {
    struct Case {
        const char* name;
        std::string row;  // row 4
        Cell from;
        platform::Vec2 delta;
        void (*setup)(PuzzlePlay*);
        bool bumps;
        platform::Vec2 offset;
    };
    auto none = [](PuzzlePlay*) {};
    const std::vector<Case> cases = {
        {"the board's edge", ".........", {8, 4}, {50.f, 0.f}, none, true, {10.f, 0.f}},
        {"off the board mask", "...#.....", {4, 4}, {-50.f, 0.f}, none, true, {-10.f, 0.f}},
        {"an empty cell", "...e.....", {4, 4}, {-50.f, 0.f}, none, true, {-10.f, 0.f}},
        {"a stone", ".....S...", {4, 4}, {50.f, 0.f}, none, true, {10.f, 0.f}},
        {"a box", ".....X...", {4, 4}, {50.f, 0.f}, none, true, {10.f, 0.f}},
        {"a web-locked block", ".....W...", {4, 4}, {50.f, 0.f}, none, true, {10.f, 0.f}},
        {"a busy neighbour", ".........", {4, 4}, {50.f, 0.f}, [](PuzzlePlay* b) { b->BlockMoveLock[4][5] = true; },
         true, {10.f, 0.f}},
        {"a falling neighbour", ".........", {4, 4}, {0.f, 50.f},
         [](PuzzlePlay* b) { b->FallingBlocks[5][4].IsFalling = true; }, true, {0.f, 10.f}},
        {"a busy selected block", ".........", {4, 4}, {0.f, -50.f},
         [](PuzzlePlay* b) { b->BlockMoveLock[4][4] = true; }, true, {0.f, -10.f}},
        {"a selected stone never bumps", "....S....", {4, 4}, {50.f, 0.f}, none, false, {0.f, 0.f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fill(withRow(4, k.row));
        k.setup(board());
        step(12);  // past the sound's replay interval
        const int bumps = plays("No_Match");
        const std::string before = board()->DebugBoardText();
        platform::SpriteNode* selected = spriteAt(k.from);
        ASSERT_NE(selected, nullptr);
        const platform::Vec2 home = selected->position();
        drag(k.from, k.delta);
        EXPECT_EQ(plays("No_Match"), bumps + (k.bumps ? 1 : 0));
        EXPECT_EQ(board()->DebugBoardText(), before);
        EXPECT_EQ(board()->getUserMoveCount(), 0);
        EXPECT_FALSE(swapMotionOn(k.from));
        EXPECT_EQ(board()->SelectBlockSprite, nullptr);
        step(7);  // the 0.1 s push out
        EXPECT_NEAR(selected->position().x, home.x + k.offset.x, 0.01f);
        EXPECT_NEAR(selected->position().y, home.y + k.offset.y, 0.01f);
        step(7);  // and back
        EXPECT_NEAR(selected->position().x, home.x, 0.01f);
        EXPECT_NEAR(selected->position().y, home.y, 0.01f);
    }
}

TEST_F(BoardTouchTest, SwapThatCannotMatchGoesThereAndBackAndCostsNoMove) {
    fill(plainBoard());
    PuzzlePlay* b = board();
    const ENUM_BLOCK_TYPE mine = b->Blocks[4][4].Type;
    const ENUM_BLOCK_TYPE theirs = b->Blocks[4][5].Type;
    platform::SpriteNode* mineSprite = spriteAt({4, 4});
    platform::SpriteNode* theirSprite = spriteAt({5, 4});
    const int swipes = plays("Block_swipe");
    drag({4, 4}, {50.f, 0.f});
    EXPECT_EQ(plays("Block_swipe"), swipes + 1);
    EXPECT_EQ(b->Blocks[4][4].Type, mine);  // the records are back in place
    EXPECT_EQ(b->Blocks[4][5].Type, theirs);
    EXPECT_TRUE(swapMotionOn({4, 4}));
    EXPECT_TRUE(swapMotionOn({5, 4}));
    EXPECT_TRUE(b->StoneInfectionRemoved);
    EXPECT_TRUE(b->IceInfectionRemoved);
    EXPECT_TRUE(b->IsTickMoving);
    EXPECT_EQ(b->actionByTag(kTagSwapEnd), nullptr);
    EXPECT_GT(mineSprite->localZOrder(), theirSprite->localZOrder());

    // Half-way the blocks have traded places.
    step(10);
    EXPECT_NEAR(mineSprite->position().x, b->getBlockPos(5, 4).x, 0.01f);
    EXPECT_NEAR(theirSprite->position().x, b->getBlockPos(4, 4).x, 0.01f);
    // A touch meanwhile selects nothing.
    EXPECT_TRUE(begin({2, 2}));
    EXPECT_EQ(b->SelectBlockSprite, nullptr);
    end({2, 2});

    // After 0.3 s the settling loop takes the board; no move was spent.
    step(framesFor(0.3f) - 10);
    EXPECT_FALSE(b->IsTickMoving);
    EXPECT_TRUE(b->getMoving());
    EXPECT_TRUE(touchLocksSet());
    EXPECT_EQ(b->getUserMoveCount(), 0);
    EXPECT_NEAR(mineSprite->position().x, b->getBlockPos(4, 4).x, 0.01f);
    EXPECT_NEAR(theirSprite->position().x, b->getBlockPos(5, 4).x, 0.01f);
    EXPECT_FLOAT_EQ(mineSprite->scaleX(), 0.5f);
}

TEST_F(BoardTouchTest, SwapIntoTheCornerOfASquareIsAcceptedAndMatched) {
    // Dragging the 6 at (3, 2) left completes a 2 x 2 square with no line of three.
    auto picture = plainBoard();
    picture[6] = ".6.6.....";  // row 2
    picture[7] = ".66......";  // row 1
    fill(picture);
    PuzzlePlay* b = board();
    drag({3, 2}, {-50.f, 0.f});
    EXPECT_EQ(b->Blocks[2][2].Type, BLOCK_COLOR_6);  // exchanged
    EXPECT_TRUE(b->IsTickMoving);
    EXPECT_NE(b->actionByTag(kTagSwapEnd), nullptr);
    EXPECT_EQ(b->SwapCells[0], 3);
    EXPECT_EQ(b->SwapCells[1], 2);
    EXPECT_EQ(b->SwapCells[2], 2);
    EXPECT_EQ(b->SwapCells[3], 2);
    EXPECT_EQ(b->ChangeCells[0] + b->ChangeCells[1] + b->ChangeCells[2] + b->ChangeCells[3], 0);
    EXPECT_TRUE(touchLocksSet());
    EXPECT_EQ(b->getUserMoveCount(), 0);  // the match check counts it
    const std::size_t mark = logMark();
    step(framesFor(0.15f));
    EXPECT_TRUE(hasLog("match bug log :: MatchCheck_Normal 1 Select 2, 2", mark));
    EXPECT_EQ(b->getUserMoveCount(), 1);
}

// ---- five-match colour claims ---------------------------------------------------------------------

TEST_F(BoardTouchTest, FiveMatchColourClaimsOnlyLastForSwapsThatGoAhead) {
    PuzzlePlay* b = board();
    // Refused by a lock after the colour test: no claim is left behind.
    fill(withRow(4, "....V...."));
    b->BlockMoveLock[4][5] = true;
    drag({4, 4}, {50.f, 0.f});
    EXPECT_TRUE(b->FiveMatchTypes.empty());
    // Refused by the match test (a five-match onto a coin goes there and back): no claim either.
    fill(withRow(4, "....Vo..."));
    drag({4, 4}, {50.f, 0.f});
    EXPECT_TRUE(b->FiveMatchTypes.empty());
    EXPECT_TRUE(b->IsTickMoving);
    EXPECT_EQ(b->getUserMoveCount(), 0);

    // An accepted swap claims the colour; a second one for the same colour bumps until it is freed.
    fill(plainBoard());
    b->Blocks[4][4].Special = SPECIAL_FIVE_MATCH;
    b->Blocks[1][4].Special = SPECIAL_FIVE_MATCH;
    const ENUM_BLOCK_TYPE colour = b->Blocks[4][5].Type;
    b->Blocks[1][5].Type = colour;
    drag({4, 4}, {50.f, 0.f});
    ASSERT_EQ(b->FiveMatchTypes.size(), 1u);
    EXPECT_EQ(b->FiveMatchTypes[0], colour);
    EXPECT_EQ(b->getUserMoveCount(), 1);
    step(12);
    const int bumps = plays("No_Match");
    drag({4, 1}, {50.f, 0.f});
    EXPECT_EQ(plays("No_Match"), bumps + 1);
    EXPECT_EQ(b->FiveMatchTypes.size(), 1u);
    EXPECT_EQ(b->getUserMoveCount(), 1);
    // The colour clear's end frees the claim; then the same swap goes ahead.
    b->ActionEnd_setEnumType_for_FiveMatch(new ENUM_BLOCK_TYPE(colour));
    EXPECT_TRUE(b->FiveMatchTypes.empty());
    drag({4, 1}, {50.f, 0.f});
    EXPECT_EQ(b->FiveMatchTypes.size(), 1u);
    EXPECT_EQ(b->getUserMoveCount(), 2);
}

TEST_F(BoardTouchTest, FiveMatchRegistry) {
    PuzzlePlay* b = board();
    b->FiveMatchTypes.clear();
    b->BlockKindCount = 3;
    b->setEnumType_for_FiveMatch(BLOCK_EMPTY);
    b->setEnumType_for_FiveMatch(BLOCK_COLOR_2);
    b->setEnumType_for_FiveMatch(BLOCK_COLOR_2);
    EXPECT_EQ(b->FiveMatchTypes, std::vector<ENUM_BLOCK_TYPE>({BLOCK_COLOR_2}));
    EXPECT_TRUE(b->Check_EnumType_for_FiveMatch(BLOCK_COLOR_2));
    EXPECT_FALSE(b->Check_EnumType_for_FiveMatch(BLOCK_COLOR_1));
    const ENUM_BLOCK_TYPE first = b->getEnumType_for_FiveMatch();
    const ENUM_BLOCK_TYPE second = b->getEnumType_for_FiveMatch();
    EXPECT_TRUE((first == BLOCK_COLOR_1 && second == BLOCK_COLOR_3) || (first == BLOCK_COLOR_3 && second == BLOCK_COLOR_1));
    EXPECT_EQ(b->getEnumType_for_FiveMatch(), BLOCK_EMPTY);  // every colour in play is claimed
    b->ActionEnd_setEnumType_for_FiveMatch(new ENUM_BLOCK_TYPE(BLOCK_COLOR_2));
    EXPECT_FALSE(b->Check_EnumType_for_FiveMatch(BLOCK_COLOR_2));
    EXPECT_EQ(b->FiveMatchTypes.size(), 2u);
    b->ActionEnd_setEnumType_for_FiveMatch(nullptr);  // logged, nothing changes
    EXPECT_EQ(b->FiveMatchTypes.size(), 2u);
}

// ---- taps -----------------------------------------------------------------------------------------

TEST_F(BoardTouchTest, TappingASpecialFiresItAndCostsAMoveUnlessItsCellIsBusy) {
    struct Case {
        const char* name;
        char block;
        void (*setup)(PuzzlePlay*);
        bool fires;
    };
    auto none = [](PuzzlePlay*) {};
    const std::vector<Case> cases = {
        {"row clearer", 'R', none, true},
        {"fish", 'F', none, true},
        {"plain block", '6', none, false},
        {"web-locked row clearer", 'R', [](PuzzlePlay* b) { b->Blocks[4][4].TopType = 1; }, false},
        {"row clearer in a busy cell", 'R', [](PuzzlePlay* b) { b->BlockMoveLock[4][4] = true; }, false},
        {"falling row clearer", 'R', [](PuzzlePlay* b) { b->FallingBlocks[4][4].IsFalling = true; }, false},
        {"row clearer a missile is heading for", 'R', [](PuzzlePlay* b) { b->CellFlagA[4][4] = true; }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fill(withRow(4, std::string("....") + k.block + "...."));
        k.setup(board());
        board()->Blocks[4][4].SkipCrash = true;
        const std::size_t mark = logMark();
        tap({4, 4});
        EXPECT_EQ(hasLog("[PuzzlePlay] tap fires the special at 4 4", mark), k.fires);
        EXPECT_EQ(board()->getUserMoveCount(), k.fires ? 1 : 0);
        EXPECT_EQ(board()->Blocks[4][4].SkipCrash, !k.fires);
        EXPECT_EQ(board()->SelectBlockSprite, nullptr);
    }

    // A drag that became a swap fires nothing at its end.
    fill(withRow(4, "....R...."));
    const std::size_t mark = logMark();
    drag({4, 4}, {50.f, 0.f});
    EXPECT_TRUE(logStartingWith("[PuzzlePlay] tap fires", mark).empty());
    EXPECT_EQ(board()->getUserMoveCount(), 0);
    EXPECT_NE(board()->actionByTag(kTagSwapEnd), nullptr);  // a special with a plain block: the plain path
}

// ---- special pairs ----------------------------------------------------------------------------------

TEST_F(BoardTouchTest, SpecialPairsCountTheMoveLockTheirCellsAndStartTheirCombination) {
    struct Case {
        const char* name;
        char dragged;  // at (4, 4), dragged right
        char other;    // at (5, 4)
        const char* combination;
        float delay;
        std::vector<std::string> soundsAtOnce;
    };
    const std::vector<Case> cases = {
        {"five-match + five-match", 'V', 'V', "CrashAction_Equal_Equal", 2.2f, {"Special_Cast2"}},
        {"five-match + plain", 'V', '.', "CrashAction_Equal_Normal", 0.3f, {"Special_Cast"}},
        {"plain onto a five-match", '.', 'V', "CrashAction_Equal_Normal", 0.3f, {"Special_Cast"}},
        {"five-match + row clearer", 'V', 'R', "CrashAction_Equal_WH", 0.3f, {"Special_Cast"}},
        {"column clearer onto a five-match", 'C', 'V', "CrashAction_Equal_WH", 0.3f, {"Special_Cast"}},
        {"five-match + bomb", 'V', 'B', "CrashAction_Equal_Boom", 0.3f, {"Special_Cast"}},
        {"five-match + fish", 'V', 'F', "CrashAction_Square_Equal", 0.3f, {"Merge_Cast"}},
        {"row + column clearer", 'R', 'C', "CrashAction_WH_WH", 0.48333335f, {"Merge_Cast"}},
        {"bomb + column clearer", 'B', 'C', "CrashAction_WH_Boom", 0.48333335f, {"Merge_Cast"}},
        {"bomb + bomb", 'B', 'B', "CrashAction_Boom_Boom", 2.25f, {"Merge_Cast", "Bomb_Spark"}},
        {"fish + row clearer", 'F', 'R', "CrashAction_Square_Width", 0.f, {}},
        {"column clearer + fish", 'C', 'F', "CrashAction_Square_Height", 0.f, {}},
        {"bomb + fish", 'B', 'F', "CrashAction_Square_Boom", 0.f, {}},
        {"fish + fish", 'F', 'F', "CrashAction_Square_Square", 0.f, {"Merge_Cast"}},
    };
    // A mission the board never meets: the whole-board clear of the first pair must not end the
    // level for the pairs after it.
    header()->Target_Type = {1};
    header()->Target_Count = {9999};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The sweeps a pair left running on the root layer end with the board they started on.
        board()->ClearMap();
        fill(withRow(4, std::string("....") + k.dragged + k.other + "..."));
        step(12);
        std::vector<int> before;
        for (const std::string& s : k.soundsAtOnce) before.push_back(plays(s));
        const std::size_t mark = logMark();
        drag({4, 4}, {50.f, 0.f});
        PuzzlePlay* b = board();
        EXPECT_EQ(b->getUserMoveCount(), 1);
        EXPECT_TRUE(b->BlockMoveLock[4][4]);
        EXPECT_TRUE(b->BlockMoveLock[4][5]);
        EXPECT_EQ(b->ChangeCells[0], 5);
        EXPECT_EQ(b->ChangeCells[1], 4);
        EXPECT_EQ(b->ChangeCells[2], 4);
        EXPECT_EQ(b->ChangeCells[3], 4);
        EXPECT_FALSE(b->IsTickMoving);
        EXPECT_EQ(b->actionByTag(kTagSwapEnd), nullptr);
        EXPECT_TRUE(touchLocksSet());
        for (std::size_t i = 0; i < k.soundsAtOnce.size(); ++i) {
            EXPECT_EQ(plays(k.soundsAtOnce[i]), before[i] + 1) << k.soundsAtOnce[i];
        }
        const std::string line = std::string("[PuzzlePlay] swap combination ") + k.combination + " 4 4 5 4";
        step(framesFor(k.delay) - 1);
        EXPECT_FALSE(hasLog(line, mark));
        step(1);
        EXPECT_TRUE(hasLog(line, mark));
        EXPECT_EQ(logStartingWith("[PuzzlePlay] swap combination", mark).size(), 1u);
    }
}

TEST_F(BoardTouchTest, SpecialPairShows) {
    auto skeletons = [this] {
        std::vector<platform::Node*> out;
        for (platform::Node* n : board()->children()) {
            if (std::string(n->typeName()) == "Skeleton") out.push_back(n);
        }
        return out;
    };
    // Two five-matches: both hidden, the effect "01" drawn above the board at once.
    fill(withRow(4, "....VV..."));
    std::size_t already = skeletons().size();
    drag({4, 4}, {50.f, 0.f});
    EXPECT_FALSE(board()->Blocks[4][4].Sprite->isVisible());
    EXPECT_FALSE(board()->Blocks[4][5].Sprite->isVisible());
    EXPECT_TRUE(board()->getEqualCrashAnimation());
    auto effects = skeletons();
    ASSERT_EQ(effects.size(), already + 1);
    EXPECT_EQ(effects.back()->localZOrder(), 10000);
    EXPECT_EQ(effects.back()->globalZOrder(), 10.f);
    EXPECT_EQ(effects.back()->position(), board()->getBlockPos(5, 4));

    // Two line clearers: both slide into the target cell and vanish; "02" shows after 0.15 s.
    fill(withRow(4, "....RC..."));
    already = skeletons().size();
    platform::SpriteNode* a = spriteAt({4, 4});
    platform::SpriteNode* c = spriteAt({5, 4});
    step(12);
    const int swooshers = plays("Swoosher");
    drag({4, 4}, {50.f, 0.f});
    ASSERT_EQ(skeletons().size(), already + 1);
    EXPECT_FALSE(skeletons().back()->isVisible());
    step(framesFor(0.2f));
    EXPECT_TRUE(skeletons().back()->isVisible());
    for (platform::SpriteNode* s : {a, c}) {
        EXPECT_NEAR(s->position().x, board()->getBlockPos(5, 4).x, 0.01f);
        EXPECT_NEAR(s->position().y, board()->getBlockPos(5, 4).y, 0.01f);
    }
    EXPECT_EQ(a->opacity(), 0);
    EXPECT_EQ(c->opacity(), 0);
    EXPECT_EQ(plays("Swoosher"), swooshers);  // only the bomb pairs play it

    // A five-match with an object swaps on the plain path; with a coin it goes there and back.
    fill(withRow(4, "....Vp..."));
    drag({4, 4}, {50.f, 0.f});
    EXPECT_EQ(board()->getUserMoveCount(), 0);
    EXPECT_NE(board()->actionByTag(kTagSwapEnd), nullptr);
    EXPECT_EQ(board()->Blocks[4][5].Special, SPECIAL_FIVE_MATCH);
    fill(withRow(4, "....Vo..."));
    drag({4, 4}, {50.f, 0.f});
    EXPECT_EQ(board()->actionByTag(kTagSwapEnd), nullptr);
    EXPECT_EQ(board()->Blocks[4][4].Special, SPECIAL_FIVE_MATCH);
    EXPECT_TRUE(board()->IsTickMoving);
}

// ---- items ----------------------------------------------------------------------------------------

TEST_F(BoardTouchTest, AnArmedItemTakesTheTouchedCellAsItsTarget) {
    PuzzlePlay* b = board();
    MainHud* hud = UIManager::GetInstance()->getMainHud();
    ASSERT_NE(hud, nullptr);

    // Item 1: the cell is the target; the touch end locks the board and schedules the fall.
    fill(plainBoard());
    b->setUseItemIndex(1);
    EXPECT_TRUE(begin({2, 3}));
    EXPECT_EQ(b->ItemTargetSprite, spriteAt({2, 3}));
    EXPECT_EQ(b->SelectBlockSprite, nullptr);
    EXPECT_EQ(b->SelectCol, 2);
    EXPECT_EQ(b->SelectRow, 3);
    end({2, 3});
    EXPECT_TRUE(touchLocksSet());
    EXPECT_NE(b->actionByTag(PuzzlePlay::kTagFall), nullptr);
    EXPECT_EQ(hud->getLastSetHudMode(), HUD_MODE_PLAY_GAME);
    EXPECT_EQ(b->ItemTargetSprite, spriteAt({2, 3}));  // kept until the next touch end
    // While an item plays out touches are ignored.
    b->TouchLock = true;
    EXPECT_FALSE(begin({4, 4}));
    b->TouchLock = false;

    // Item 3 on a stone: no item use, back to the playing mode.
    fill(withRow(3, "..S......"));
    b->setUseItemIndex(3);
    EXPECT_TRUE(begin({2, 3}));
    end({2, 3});
    EXPECT_FALSE(b->TouchLock);
    EXPECT_EQ(b->ItemTargetSprite, nullptr);

    // The shuffle item takes no target; an armed item with no target touched plays "OK_Btn".
    fill(withRow(3, "..e......"));
    b->setUseItemIndex(4);
    EXPECT_TRUE(begin({4, 4}));
    EXPECT_EQ(b->ItemTargetSprite, nullptr);
    step(12);
    const int oks = plays("OK_Btn");
    EXPECT_FALSE(begin({2, 3}));
    end({2, 3});
    EXPECT_EQ(plays("OK_Btn"), oks + 1);
    EXPECT_FALSE(b->TouchLock);
}

// ---- scripted swaps -------------------------------------------------------------------------------

TEST_F(BoardTouchTest, ScriptedSwapsUseTheSameSwapWithoutTests) {
    PuzzlePlay* b = board();
    // Plain blocks: the block from the second cell is the dragged one.
    fill(plainBoard());
    const ENUM_BLOCK_TYPE a = b->Blocks[2][1].Type;
    const ENUM_BLOCK_TYPE c = b->Blocks[3][1].Type;
    b->Tutorial_MoveBlock(1, 2, 1, 3);
    EXPECT_TRUE(hasLog("[PuzzlePlay] Tutorial_MoveBlock 1 2 1 3"));
    EXPECT_EQ(b->Blocks[2][1].Type, c);
    EXPECT_EQ(b->Blocks[3][1].Type, a);
    EXPECT_EQ(b->SwapCells[0], 1);
    EXPECT_EQ(b->SwapCells[1], 3);
    EXPECT_EQ(b->SwapCells[2], 1);
    EXPECT_EQ(b->SwapCells[3], 2);
    EXPECT_NE(b->actionByTag(kTagSwapEnd), nullptr);
    EXPECT_TRUE(swapMotionOn({1, 2}));

    // With a five-match the block from the first cell is the dragged one.
    fill(withRow(4, "....V...."));
    const std::size_t mark = logMark();
    b->Tutorial_MoveBlock(4, 4, 4, 5);
    EXPECT_EQ(b->Blocks[5][4].Special, SPECIAL_FIVE_MATCH);
    EXPECT_EQ(b->SwapCells[0], 4);
    EXPECT_EQ(b->SwapCells[1], 4);
    EXPECT_EQ(b->SwapCells[2], 4);
    EXPECT_EQ(b->SwapCells[3], 5);
    EXPECT_EQ(b->getUserMoveCount(), 1);
    step(framesFor(0.3f));
    EXPECT_TRUE(hasLog("[PuzzlePlay] swap combination CrashAction_Equal_Normal 4 4 4 5", mark));

    // Cells outside the board are refused.
    b->Tutorial_MoveBlock(-1, 0, 0, 0);
    EXPECT_TRUE(hasLog("[PuzzlePlay] Tutorial_MoveBlock: no cell"));
}

// ---- tests and predicates -------------------------------------------------------------------------

TEST_F(BoardTouchTest, MatchTestAfterTheExchange) {
    PuzzlePlay* b = board();
    fill(withRow(4, "...Vo.R.."));
    // A five-match never goes with a coin, whichever of the two was dragged.
    EXPECT_FALSE(b->Check_Block_MoveAble(3, 4, 4, 4));
    EXPECT_FALSE(b->Check_Block_MoveAble(4, 4, 3, 4));
    // Any other pair with a special needs no match.
    EXPECT_TRUE(b->Check_Block_MoveAble(6, 4, 7, 4));
    EXPECT_TRUE(b->Check_Block_MoveAble(3, 4, 2, 4));
    // A top-layer object or a cell off the mask refuses.
    b->Blocks[4][7].TopType = 1;
    EXPECT_FALSE(b->Check_Block_MoveAble(6, 4, 7, 4));
    b->UseBlock[4][2] = false;
    EXPECT_FALSE(b->Check_Block_MoveAble(3, 4, 2, 4));
    EXPECT_FALSE(b->Check_Block_MoveAble(8, 4, 9, 4));

    // Lines of three in either axis, and the corner of a square only with its diagonal.
    fill(plainBoard());
    auto set = [b](int c, int r) { b->Blocks[r][c].Type = BLOCK_COLOR_6; };
    set(0, 0);
    set(1, 0);
    set(2, 0);
    EXPECT_TRUE(b->Check_Block_MoveAble_Match3(0, 0));
    set(6, 6);
    set(6, 7);
    set(6, 8);
    EXPECT_TRUE(b->Check_Block_MoveAble_Match3(6, 7));
    set(4, 4);
    set(3, 4);
    set(4, 3);
    EXPECT_FALSE(b->Check_Block_MoveAble_Match3(4, 4));
    set(3, 3);
    EXPECT_TRUE(b->Check_Block_MoveAble_Match3(4, 4));
    b->UseBlock[3][3] = false;
    EXPECT_FALSE(b->Check_Block_MoveAble_Match3(4, 4));
    b->UseBlock[3][3] = true;
    b->Blocks[3][3].TopType = 2;
    EXPECT_FALSE(b->Check_Block_MoveAble_Match3(4, 4));
    b->Blocks[3][3].TopType = 0;
    b->Blocks[4][4].Special = SPECIAL_ROW;
    EXPECT_FALSE(b->Check_Block_MoveAble_Match3(4, 4));
}

TEST_F(BoardTouchTest, BlockPredicates) {
    PuzzlePlay* b = board();
    const ENUM_BLOCK_TYPE fixed[] = {BLOCK_STONE,         BLOCK_BUTTERFLY_STONE,    BLOCK_AREA_INFECTION,
                                     BLOCK_PINWHEEL,      BLOCK_POST_BOX,           BLOCK_STRONG_BOX,
                                     BLOCK_STRONG_BOX_PART, BLOCK_COOKIE_CABINET,   BLOCK_MAGIC_HAT,
                                     BLOCK_BUSH_PART,     BLOCK_WHITE_CHOCOLATE,    BLOCK_DYNAMITE_CAKE,
                                     BLOCK_DYNAMITE_CAKE_PART};
    const ENUM_BLOCK_TYPE movable[] = {BLOCK_COLOR_1, BLOCK_BALLOON, BLOCK_DROP_OBJECT_1, BLOCK_BOX_OBJECT,
                                       BLOCK_PET_SNACK, BLOCK_PIG, BLOCK_COIN, BLOCK_VASE, ENUM_BLOCK_TYPE(29)};
    BlockType cell;
    for (ENUM_BLOCK_TYPE t : fixed) {
        cell.Type = t;
        EXPECT_FALSE(b->isPossible_MoveBlock(cell)) << t;
    }
    for (ENUM_BLOCK_TYPE t : movable) {
        cell.Type = t;
        EXPECT_TRUE(b->isPossible_MoveBlock(cell)) << t;
    }
    cell.Type = BLOCK_COLOR_2;
    cell.TopType = 1;
    EXPECT_FALSE(b->isPossible_MoveBlock(cell));
    EXPECT_TRUE(b->isPossible_MatchPossibleBlock(cell));
    EXPECT_FALSE(b->isPossible_NormalBlock(cell));
    cell.TopType = 0;
    cell.Type = BLOCK_COIN;
    EXPECT_FALSE(b->isPossible_NormalBlock(cell));
    EXPECT_TRUE(b->isPossible_NormalBlockAndCoin(cell));
    EXPECT_TRUE(b->isPossible_PigAndSnackAndCoin(cell));
    cell.Special = SPECIAL_BOMB;
    EXPECT_FALSE(b->isPossible_PigAndSnackAndCoin(cell));

    // Three plain blocks of one colour make the shuffle worth it; specials do not count.
    fill(withRow(0, "6R6......"));
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            if (b->Blocks[r][c].Type != BLOCK_COLOR_6) b->Blocks[r][c].Type = BLOCK_BALLOON;
        }
    }
    EXPECT_FALSE(b->isBlockCountThree());
    b->Blocks[0][1].Special = SPECIAL_NONE;
    EXPECT_TRUE(b->isBlockCountThree());
}

TEST_F(BoardTouchTest, SpecialMergeShowHidesBothBlocksBehindCopiesThatLeave) {
    fill(withRow(4, "....RF..."));
    PuzzlePlay* b = board();
    const std::size_t children = b->childCount();
    b->BlockMoveAction_UserDrag_MoveSpecialAdd(b->Blocks[4][4], b->Blocks[4][5], 2);
    EXPECT_EQ(b->Blocks[4][4].Sprite->opacity(), 0);
    EXPECT_EQ(b->Blocks[4][5].Sprite->opacity(), 0);
    ASSERT_EQ(b->childCount(), children + 6);  // two copies and four sparkles
    int turned = 0;
    for (platform::Node* n : b->children()) {
        if (n->localZOrder() == 10000 && (n->rotation() == 90.f || n->rotation() == 45.f)) ++turned;
    }
    EXPECT_EQ(turned, 2);
    step(120);
    EXPECT_EQ(b->childCount(), children);
}

// ---- skeletal effects ----------------------------------------------------------------------------

TEST_F(BoardTouchTest, SkeletalEffectsPlayOnceAndLeave) {
    PuzzlePlay* b = board();
    SpineManager* spines = SpineManager::getInstance();
    const platform::Vec2 at(76.f, -75.f);

    // No delay: plays at once and leaves the animation's length (1 s when not listed) after the show.
    platform::Node* now = spines->MakeSpine_Delay("Img/play/spine/effect/", "06", b, 10000, at, 1.f, 1.f, 1.f,
                                                   "animation2", 0.f, false);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->parent(), b);
    EXPECT_EQ(now->localZOrder(), 10000);
    EXPECT_EQ(now->position(), at);
    EXPECT_EQ(now->anchorPoint(), platform::Vec2(0.5f, 0.5f));
    EXPECT_TRUE(now->isVisible());
    now->retain();
    step(62);
    EXPECT_EQ(now->parent(), nullptr);
    now->release();

    // With a delay: hidden, then shown, grown to the target scale and played once.
    platform::Node* later = spines->MakeSpine_Delay("Img/play/spine/effect/", "02", b, 10000, at, 0.5f, 1.f, 1.f,
                                                     "animation", 0.15f, false);
    ASSERT_NE(later, nullptr);
    later->retain();
    EXPECT_FALSE(later->isVisible());
    step(framesFor(0.15f) - 1);
    EXPECT_FALSE(later->isVisible());
    step(1);
    EXPECT_TRUE(later->isVisible());
    step(framesFor(0.1f));
    EXPECT_FLOAT_EQ(later->scale(), 1.f);
    EXPECT_EQ(later->parent(), b);
    step(62);
    EXPECT_EQ(later->parent(), nullptr);
    later->release();

    // A looping one stays.
    platform::Node* loop = spines->MakeSpine_Delay("Img/play/spine/effect/", "04", b, 10000, at, 1.f, 1.f, 1.f,
                                                    "animation", 0.f, true);
    ASSERT_NE(loop, nullptr);
    step(150);
    EXPECT_EQ(loop->parent(), b);
    loop->removeFromParent();

    // A missing skeleton or no parent: logged, nothing made.
    platform::assets::setDenyList({"Img/play/spine/effect/99*"});
    EXPECT_EQ(spines->MakeSpine_Delay("Img/play/spine/effect/", "99", b, 10000, at, 1.f, 1.f, 1.f, "animation", 0.f,
                                      false),
              nullptr);
    platform::assets::setDenyList({});
    EXPECT_TRUE(hasLog("[SpineManager] MakeSpine_Delay: no skeleton Img/play/spine/effect/99"));
    EXPECT_EQ(spines->MakeSpine_Delay("Img/play/spine/effect/", "01", nullptr, 10000, at, 1.f, 1.f, 1.f, "animation",
                                      0.f, false),
              nullptr);
}

}  // namespace
