// The shuffle of a board without a move and the opening-board check: the order of the random
// draws, what may change cells, the show, the budget, the re-colouring and the conversion of a
// collectable, the ready-match test, the reshuffle cycles, the rebuild and its bound.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "hud/MainHud.h"
#include "level/CMapParser.h"
#include "platform/action.h"
#include "platform/random.h"
#include "platform/sprite.h"

namespace {

using velmora::test::StillBoardTest;
namespace act = platform::act;

// One attempt's draws, in the order the board takes them.
struct Draw {
    int colA, rowA, colB, rowB;
};

Draw drawAttempt() {
    Draw d;
    d.colA = platform::random::randInt(0, 8);
    d.rowA = platform::random::randInt(0, 8);
    d.colB = platform::random::randInt(0, 8);
    d.rowB = platform::random::randInt(0, 8);
    return d;
}

// The first attempt's draws and the draw that follows the first `attempts` attempts, for a seed.
struct SeedPlan {
    Draw first;
    int after;
};

SeedPlan planFor(std::uint32_t seed, int attempts) {
    platform::random::seed(seed);
    SeedPlan plan{drawAttempt(), 0};
    platform::random::seed(seed);
    for (int i = 0; i < attempts; ++i) drawAttempt();
    plan.after = platform::random::randInt(0, 8);
    return plan;
}

// A seed whose first attempt satisfies `fits`; the engine is left seeded with it.
template <class Fits>
std::uint32_t seedWhere(Fits fits) {
    for (std::uint32_t s = 1; s < 100000; ++s) {
        platform::random::seed(s);
        if (fits(drawAttempt())) {
            platform::random::seed(s);
            return s;
        }
    }
    ADD_FAILURE() << "no seed found";
    return 0;
}

class BoardShuffleTest : public StillBoardTest {
protected:
    static MainHud* mainHud() { return UIManager::GetInstance()->getMainHud(); }

    // A cell made from a level code at once.
    BlockType& put(int col, int row, int code) {
        PuzzlePlay* b = board();
        b->releaseCellSpriteFor(col, row);
        b->Blocks[row][col] = BlockType();
        b->UseBlock[row][col] = true;
        BlockType& cell = b->MakeBlockSprite(col, row, code, b->getBatchNode(), false);
        EXPECT_NE(cell.Sprite, nullptr) << code;
        return cell;
    }
    void offBoard(int col, int row) {
        PuzzlePlay* b = board();
        b->releaseCellSpriteFor(col, row);
        b->Blocks[row][col] = BlockType();
        b->UseBlock[row][col] = false;
    }
    // Plain blocks of colours 1 to 3 only where row and column are both even, stones (or cells
    // off the board) everywhere else: no arrangement of the plain blocks lines three up, so no
    // shuffle finds a move.
    void fillStuck(bool stones = true) {
        emptyBoard();
        PuzzlePlay* b = board();
        b->BlockKindCount = 3;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (r % 2 == 0 && c % 2 == 0) {
                    putBlock(c, r, 1 + (c / 2 + r / 2) % 3);
                } else if (stones) {
                    put(c, r, 10);
                } else {
                    offBoard(c, r);
                }
            }
        }
    }
    // Every cell's record, to compare before and after.
    struct Snapshot {
        BlockType cells[9][9];
    };
    Snapshot snapshot() const {
        Snapshot s;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) s.cells[r][c] = board()->Blocks[r][c];
        }
        return s;
    }
    static bool same(const BlockType& a, const BlockType& b) {
        return a.Sprite == b.Sprite && a.Type == b.Type && a.TopType == b.TopType && a.Special == b.Special &&
               a.Hp == b.Hp && a.SkipCrash == b.SkipCrash;
    }
    bool anyReadyMatch() const {
        PuzzlePlay* b = board();
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (b->Blocks[r][c].Type >= BLOCK_COLOR_1 && b->Blocks[r][c].Type <= BLOCK_BALLOON &&
                    b->Check_Block_FirstGame(r, c)) {
                    return true;
                }
            }
        }
        return false;
    }
    void expectPlainSpritesAtCentres() const {
        PuzzlePlay* b = board();
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                const BlockType& x = b->Blocks[r][c];
                if (!b->isPossible_NormalBlock(x)) continue;
                ASSERT_NE(x.Sprite, nullptr) << c << "," << r;
                EXPECT_EQ(x.Sprite->position(), b->BlockPos[r][c]) << c << "," << r;
            }
        }
    }
    bool anyMoveToRunning() const {
        for (const auto& row : board()->Blocks) {
            for (const BlockType& x : row) {
                if (x.Sprite && x.Sprite->runningActionCount() > 0) return true;
            }
        }
        return false;
    }
};

// ---- shuffle swaps -----------------------------------------------------------------------------

TEST_F(BoardShuffleTest, FirstSwapThatMakesAMoveExchangesWholeRecordsAndShowsAtOnce) {
    // A's row reads Y X Z X with stones around; B is an X far away. Swapping A and B gives
    // X X Z X, where one more swap lines up three: the shuffle must end after that single attempt.
    const std::uint32_t seed = seedWhere([](const Draw& d) {
        return d.colA <= 5 && std::abs(d.rowB - d.rowA) >= 3;
    });
    const SeedPlan plan = planFor(seed, 1);
    const Draw d = plan.first;
    PuzzlePlay* b = board();
    emptyBoard();
    b->BlockKindCount = 3;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) put(c, r, 10);
    }
    putBlock(d.colA, d.rowA, 1).Hp = 3;
    putBlock(d.colA + 1, d.rowA, 2);
    putBlock(d.colA + 2, d.rowA, 3);
    putBlock(d.colA + 3, d.rowA, 2);
    putBlock(d.colB, d.rowB, 2).SkipCrash = true;
    ASSERT_FALSE(b->Find_Match_Possible_Block_forStart());
    const Snapshot before = snapshot();
    b->ShuffleTryCount = 100;
    b->ShuffleChangeCount = 4;
    const int sounds = plays("Shuffle");

    platform::random::seed(seed);
    EXPECT_TRUE(b->Suffle_Normal_Block());
    EXPECT_EQ(platform::random::randInt(0, 8), plan.after) << "more than one attempt was drawn";
    // Whole records travel: sprite, type, hit points and flag byte.
    EXPECT_TRUE(same(b->Blocks[d.rowA][d.colA], before.cells[d.rowB][d.colB]));
    EXPECT_TRUE(same(b->Blocks[d.rowB][d.colB], before.cells[d.rowA][d.colA]));
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            if ((c == d.colA && r == d.rowA) || (c == d.colB && r == d.rowB)) continue;
            EXPECT_TRUE(same(b->Blocks[r][c], before.cells[r][c])) << c << "," << r;  // no re-colour
        }
    }
    EXPECT_EQ(b->ShuffleTryCount, 99);
    EXPECT_EQ(b->ShuffleChangeCount, 4);
    EXPECT_FALSE(b->IsShuffle);
    EXPECT_EQ(plays("Shuffle"), sounds + 1);
    EXPECT_NE(b->actionByTag(PuzzlePlay::kTagFall), nullptr);
}

TEST_F(BoardShuffleTest, AFreeSpecialMeansTheBoardNeverShuffles) {
    fillStuck();
    PuzzlePlay* b = board();
    b->Blocks[4][4].Special = SPECIAL_BOMB;
    const Snapshot before = snapshot();
    const SeedPlan plan = planFor(3, 0);
    platform::random::seed(3);
    b->ShuffleTryCount = 100;
    EXPECT_TRUE(b->Suffle_Normal_Block());
    EXPECT_EQ(platform::random::randInt(0, 8), plan.after) << "the shuffle drew";
    EXPECT_EQ(b->ShuffleTryCount, 100);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) EXPECT_TRUE(same(b->Blocks[r][c], before.cells[r][c])) << c << "," << r;
    }
}

TEST_F(BoardShuffleTest, ObstaclesSpecialsAndCoveredBlocksKeepTheirCells) {
    fillStuck();
    PuzzlePlay* b = board();
    // On cells where plain blocks would stand: a webbed block, a boxed block, a webbed special
    // (not free, so the search still fails), and a big block over four cells.
    b->Blocks[0][2].TopType = 1;
    b->Blocks[2][4].TopType = 2;
    b->Blocks[4][0].TopType = 1;
    b->Blocks[4][0].Special = SPECIAL_ROW;
    put(6, 6, 164);
    ASSERT_EQ(b->BigBlocks.size(), 1u);
    BigBlockInfo* big = b->BigBlocks[0];
    ASSERT_FALSE(b->Find_Match_Possible_Block_forStart());
    const Snapshot before = snapshot();
    b->ShuffleTryCount = 6;
    EXPECT_FALSE(b->Suffle_Normal_Block());
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const BlockType& was = before.cells[r][c];
            const BlockType& now = b->Blocks[r][c];
            if (b->isPossible_NormalBlock(was)) {
                EXPECT_TRUE(b->isPossible_NormalBlock(now)) << c << "," << r;  // plain cells stay plain
            } else {
                EXPECT_TRUE(same(now, was)) << c << "," << r;
            }
        }
    }
    ASSERT_EQ(b->BigBlocks.size(), 1u);
    EXPECT_EQ(b->BigBlocks[0], big);
}

// ---- the show ----------------------------------------------------------------------------------

TEST_F(BoardShuffleTest, ShowGlidesPlainBlocksAndCoinsToTheirCentresThenSettles) {
    fillWithMove();
    PuzzlePlay* b = board();
    BlockType& coin = put(4, 4, 177);
    put(6, 6, 10);
    b->Blocks[2][2].TopType = 1;  // a webbed block stays put
    platform::SpriteNode* glow = platform::SpriteNode::createWithFrameName("block_basic0001.png");
    ASSERT_NE(glow, nullptr);
    glow->setName("eff_union");
    b->Blocks[5][5].Sprite->addChild(glow, 1);
    const platform::Vec2 away(-300.f, -300.f);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            if (b->Blocks[r][c].Sprite) b->Blocks[r][c].Sprite->setPosition(away);
        }
    }
    b->Blocks[3][3].Sprite->run(act::sequence({act::wait(9.f), act::moveTo(1.f, away)}));
    const int sounds = plays("Shuffle");

    ASSERT_TRUE(b->Check_Shuffle());
    EXPECT_EQ(b->Blocks[5][5].Sprite->childByName("eff_union"), nullptr);
    EXPECT_EQ(b->Blocks[3][3].Sprite->runningActionCount(), 1);  // the old action stopped
    EXPECT_EQ(plays("Shuffle"), sounds + 1);
    platform::Action* fall = b->actionByTag(PuzzlePlay::kTagFall);
    ASSERT_NE(fall, nullptr);
    EXPECT_FLOAT_EQ(fall->duration(), 0.3f);
    step(framesFor(0.2f));
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const BlockType& x = b->Blocks[r][c];
            const bool moves = b->isPossible_NormalBlockAndCoin(x);
            EXPECT_EQ(x.Sprite->position() == b->BlockPos[r][c], moves) << c << "," << r;
        }
    }
    EXPECT_EQ(coin.Sprite->position(), b->BlockPos[4][4]);
    EXPECT_FALSE(b->getMoving());
    step(framesFor(0.3f) - framesFor(0.2f));
    EXPECT_EQ(b->actionByTag(PuzzlePlay::kTagFall), nullptr);
    EXPECT_TRUE(b->getMoving());
}

TEST_F(BoardShuffleTest, ShowWithoutAMoveChangesNothing) {
    fillStuck();
    PuzzlePlay* b = board();
    const Snapshot before = snapshot();
    const int sounds = plays("Shuffle");
    EXPECT_FALSE(b->Check_Shuffle());
    EXPECT_EQ(plays("Shuffle"), sounds);
    EXPECT_EQ(b->actionByTag(PuzzlePlay::kTagFall), nullptr);
    EXPECT_FALSE(anyMoveToRunning());
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) EXPECT_TRUE(same(b->Blocks[r][c], before.cells[r][c]));
    }
}

// ---- budget and re-colour ----------------------------------------------------------------------

TEST_F(BoardShuffleTest, EachCycleSpendsOneUnitAndASpentBudgetSettlesWithoutAShow) {
    fillStuck();
    PuzzlePlay* b = board();
    b->ShuffleTryCount = 3;
    b->ShuffleChangeCount = 0;
    game()->setTouchDisable(TOUCH_DISABLE_FIRST, true);
    const int sounds = plays("Shuffle");
    EXPECT_FALSE(b->Suffle_Normal_Block());
    // Budgets 2, 1 and 0 re-colour; at -1 the shuffle gives up.
    EXPECT_EQ(b->ShuffleTryCount, -1);
    EXPECT_EQ(b->ShuffleChangeCount, 3);
    EXPECT_EQ(plays("Shuffle"), sounds + 1);
    EXPECT_FALSE(anyMoveToRunning());
    EXPECT_FALSE(game()->getTouchDisable(TOUCH_DISABLE_FIRST));
    platform::Action* fall = b->actionByTag(PuzzlePlay::kTagFall);
    ASSERT_NE(fall, nullptr);
    EXPECT_FLOAT_EQ(fall->duration(), 0.3f);

    // The turn end starts every shuffle with 100: 101 cycles later the budget is spent again, and
    // the failed re-colour count has run on.
    unmetMissions(20);
    inPlay();
    step(12);  // past the sound's replay interval
    b->CreateBlock_EmptyPos();
    EXPECT_EQ(b->TurnEndOutcome, "shuffle");
    EXPECT_EQ(b->ShuffleTryCount, -1);
    EXPECT_EQ(b->ShuffleChangeCount, 103);
    EXPECT_EQ(plays("Shuffle"), sounds + 2);
}

TEST_F(BoardShuffleTest, RecolourStopsAtTheEndOfTheRowThatGaveAColourThree) {
    // Six plain blocks of six colours among stones: no colour has three, so the re-colouring runs.
    // Row 0 holds five of them, so in two colours it has three of one colour by its end and the
    // re-colouring stops there: the block in row 2 keeps its sprite and colour.
    fillStuck();
    PuzzlePlay* b = board();
    b->BlockKindCount = 2;
    for (int r = 0; r < 9; r += 2) {
        for (int c = 0; c < 9; c += 2) put(c, r, 10);
    }
    std::vector<platform::SpriteNode*> rowZero;
    for (int i = 0; i < 5; ++i) rowZero.push_back(putBlock(2 * i, 0, 1 + i).Sprite);
    platform::SpriteNode* later = putBlock(0, 2, 6).Sprite;
    ASSERT_FALSE(b->isBlockCountThree());
    b->ShuffleTryCount = 1;
    EXPECT_FALSE(b->Suffle_Normal_Block());
    EXPECT_TRUE(b->isBlockCountThree());
    int plain = 0, sixes = 0;
    bool laterKept = false;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const BlockType& x = b->Blocks[r][c];
            if (!b->isPossible_NormalBlock(x)) continue;
            ++plain;
            EXPECT_EQ(std::count(rowZero.begin(), rowZero.end(), x.Sprite), 0) << c << "," << r;
            if (x.Type == BLOCK_COLOR_6) {
                ++sixes;
                laterKept = x.Sprite == later;
            } else {
                EXPECT_LE(x.Type, BLOCK_COLOR_2);  // colours 1 to the level's count
            }
        }
    }
    EXPECT_EQ(plain, 6);
    EXPECT_EQ(sixes, 1);
    EXPECT_TRUE(laterKept);
}

TEST_F(BoardShuffleTest, ElevenFailedRecoloursInARowConvertOneCollectable) {
    struct Case {
        int code;
        ENUM_BLOCK_TYPE type;
        int PuzzlePlay::*counter;
        int PuzzlePlay::*twin;  // null: none
        int pulse;
        int twinBefore;
        int twinAfter;
    };
    const Case cases[] = {
        {160, BLOCK_PET_SNACK, &PuzzlePlay::BreakPetSnackCount, &PuzzlePlay::BreakPetSnackCount_After, 160, 1, 0},
        {160, BLOCK_PET_SNACK, &PuzzlePlay::BreakPetSnackCount, &PuzzlePlay::BreakPetSnackCount_After, 160, 0, 0},
        {177, BLOCK_COIN, &PuzzlePlay::BreakCoinCount, &PuzzlePlay::BreakCoinCount_After, 177, 2, 1},
        {163, BLOCK_PIG, &PuzzlePlay::BreakSpecialPigCount, nullptr, 163, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        SCOPED_TRACE(k.twinBefore);
        inPlay();
        fillStuck(false);  // holes, not stones: coins serve their mission only without stones
        PuzzlePlay* b = board();
        put(4, 4, k.code);
        // Collectables that do not qualify, with a web or a box on top.
        put(0, 8, 163).TopType = 1;
        put(8, 0, 160).TopType = 2;
        put(8, 8, 177).TopType = 1;
        ASSERT_FALSE(b->Find_Match_Possible_Block_forStart());
        auto count = [&](ENUM_BLOCK_TYPE type) {
            int n = 0;
            for (const auto& row : b->Blocks) {
                for (const BlockType& x : row) n += x.Type == type ? 1 : 0;
            }
            return n;
        };
        const int kindBefore = count(k.type);
        b->*k.counter = 5;
        if (k.twin) {
            b->*k.twin = k.twinBefore;
        }
        UIInGameMissionInfo* watched = watchMissionKind(k.pulse);
        ASSERT_NE(watched, nullptr);
        const std::size_t pulsed = watched->getPulsedKinds().size();
        b->ShuffleChangeCount = 0;

        b->ShuffleTryCount = 11;  // eleven re-colours, all failing
        EXPECT_FALSE(b->Suffle_Normal_Block());
        EXPECT_EQ(b->ShuffleChangeCount, 11);
        EXPECT_EQ(count(k.type), kindBefore);
        b->ShuffleTryCount = 0;  // a shuffle with no re-colour keeps the count
        b->Suffle_Normal_Block();
        EXPECT_EQ(b->ShuffleChangeCount, 11);
        EXPECT_EQ(b->*k.counter, 5);

        b->ShuffleTryCount = 1;  // the twelfth re-colour converts first
        b->Suffle_Normal_Block();
        EXPECT_EQ(count(k.type), kindBefore - 1);
        EXPECT_EQ(b->*k.counter, 6);
        if (k.twin) {
            EXPECT_EQ(b->*k.twin, k.twinAfter);
        }
        EXPECT_EQ(b->ShuffleChangeCount, 1);  // reset by the conversion, then one more failure
        const std::vector<int>& kinds = watched->getPulsedKinds();
        ASSERT_EQ(kinds.size(), pulsed + 1);
        EXPECT_EQ(kinds.back(), k.pulse);
        // The decoys are untouched.
        EXPECT_EQ(b->Blocks[8][0].TopType, 1);
        EXPECT_EQ(b->Blocks[0][8].TopType, 2);
        EXPECT_EQ(b->Blocks[8][8].TopType, 1);
        if (k.type != BLOCK_COIN) {
            EXPECT_TRUE(b->isPossible_NormalBlock(b->Blocks[4][4]));
        }
    }
}

// ---- the ready-match test ----------------------------------------------------------------------

TEST_F(BoardShuffleTest, ReadyMatchTestOfACell) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> cells;  // (col, row) of colour 4
        int col, row;
        int webCol = -1, webRow = -1;
        int boxCol = -1, boxRow = -1;
        int specialCol = -1, specialRow = -1;
        bool matched = false;
        bool expected;
    };
    const Case cases[] = {
        {"three rightward", {{2, 3}, {3, 3}, {4, 3}}, 2, 3, -1, -1, -1, -1, -1, -1, false, true},
        {"three upward", {{5, 1}, {5, 2}, {5, 3}}, 5, 1, -1, -1, -1, -1, -1, -1, false, true},
        {"two only", {{2, 3}, {3, 3}}, 2, 3, -1, -1, -1, -1, -1, -1, false, false},
        {"from the middle of three", {{2, 3}, {3, 3}, {4, 3}}, 3, 3, -1, -1, -1, -1, -1, -1, false, false},
        {"square", {{2, 3}, {3, 3}, {2, 4}, {3, 4}}, 2, 3, -1, -1, -1, -1, -1, -1, false, true},
        {"square needs all four", {{2, 3}, {3, 3}, {2, 4}}, 2, 3, -1, -1, -1, -1, -1, -1, false, false},
        {"through a web", {{2, 3}, {3, 3}, {4, 3}}, 2, 3, 3, 3, -1, -1, -1, -1, false, true},
        {"from a web", {{2, 3}, {3, 3}, {4, 3}}, 2, 3, 2, 3, -1, -1, -1, -1, false, true},
        {"broken by a box", {{2, 3}, {3, 3}, {4, 3}}, 2, 3, -1, -1, 3, 3, -1, -1, false, false},
        {"from a box", {{2, 3}, {3, 3}, {4, 3}}, 2, 3, -1, -1, 2, 3, -1, -1, false, false},
        {"broken by a special", {{2, 3}, {3, 3}, {4, 3}}, 2, 3, -1, -1, -1, -1, 4, 3, false, false},
        {"square with a special", {{2, 3}, {3, 3}, {2, 4}, {3, 4}}, 2, 3, -1, -1, -1, -1, 3, 4, false, false},
        {"already matched", {{2, 3}, {3, 3}, {4, 3}}, 2, 3, -1, -1, -1, -1, -1, -1, true, false},
        {"top row has no upward run", {{1, 6}, {1, 7}, {1, 8}}, 1, 8, -1, -1, -1, -1, -1, -1, false, false},
        {"ends at the top row", {{1, 6}, {1, 7}, {1, 8}}, 1, 6, -1, -1, -1, -1, -1, -1, false, true},
        {"ends at column 8", {{6, 0}, {7, 0}, {8, 0}}, 6, 0, -1, -1, -1, -1, -1, -1, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fillQuiet();
        PuzzlePlay* b = board();
        for (const auto& [c, r] : k.cells) putBlock(c, r, 4);
        if (k.webCol >= 0) b->Blocks[k.webRow][k.webCol].TopType = 1;
        if (k.boxCol >= 0) b->Blocks[k.boxRow][k.boxCol].TopType = 2;
        if (k.specialCol >= 0) b->Blocks[k.specialRow][k.specialCol].Special = SPECIAL_ROW;
        b->MatchChecked[k.row][k.col] = k.matched;
        EXPECT_EQ(b->Check_Block_FirstGame(k.row, k.col), k.expected);
        b->MatchChecked[k.row][k.col] = false;
    }
    EXPECT_FALSE(board()->Check_Block_FirstGame(9, 0));
}

// ---- the opening-board check -------------------------------------------------------------------

TEST_F(BoardShuffleTest, OpeningBoardWithAReadyMatchIsReshuffledUntilItPasses) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> cells;  // colour 4
        int topCol, topRow, top;
        int specialCol, specialRow;
        bool passes;
    };
    const Case cases[] = {
        {"three in a row", {{2, 3}, {3, 3}, {4, 3}}, -1, -1, 0, -1, -1, false},
        {"square", {{5, 5}, {6, 5}, {5, 6}, {6, 6}}, -1, -1, 0, -1, -1, false},
        {"run through a web", {{2, 3}, {3, 3}, {4, 3}}, 3, 3, 1, -1, -1, false},
        {"run broken by a box", {{2, 3}, {3, 3}, {4, 3}}, 3, 3, 2, -1, -1, true},
        {"run broken by a special", {{2, 3}, {3, 3}, {4, 3}}, -1, -1, 0, 3, 3, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The quiet pattern, where no single foreign block lines up three, with a free special in
        // a corner (so a move always exists) and the case's colour-4 cells.
        fillQuiet();
        PuzzlePlay* b = board();
        putBlock(8, 8, 5, SPECIAL_BOMB);
        b->BlockKindCount = 4;
        b->StartShuffleCount = 0;
        for (const auto& [c, r] : k.cells) putBlock(c, r, 4);
        if (k.topCol >= 0) b->Blocks[k.topRow][k.topCol].TopType = k.top;
        if (k.specialCol >= 0) b->Blocks[k.specialRow][k.specialCol].Special = SPECIAL_ROW;
        for (auto& row : b->Blocks) {
            for (BlockType& x : row) x.Sprite->setPosition(platform::Vec2(-50.f, -50.f));
        }
        const Snapshot before = snapshot();
        // The reshuffle is a random walk; this seed's walk passes within 30 cycles for each case.
        platform::random::seed(13);
        const bool first = b->Check_Start_Blocks();
        EXPECT_EQ(first, k.passes);
        EXPECT_FALSE(anyReadyMatch());
        EXPECT_TRUE(b->Find_Match_Possible_Block_forStart());
        expectPlainSpritesAtCentres();
        if (k.passes) {
            EXPECT_EQ(b->StartShuffleCount, 0);
            for (int r = 0; r < 9; ++r) {
                for (int c = 0; c < 9; ++c) EXPECT_TRUE(same(b->Blocks[r][c], before.cells[r][c]));
            }
        } else {
            EXPECT_GE(b->StartShuffleCount, 1);
            EXPECT_LE(b->StartShuffleCount, 30);  // passed by swaps, without a rebuild
            EXPECT_EQ(b->Blocks[8][8].Special, SPECIAL_BOMB);
            // Only plain blocks moved; the webbed cell kept its record.
            if (k.top == 1) {
                EXPECT_TRUE(same(b->Blocks[k.topRow][k.topCol], before.cells[k.topRow][k.topCol]));
            }
        }
    }
}

TEST_F(BoardShuffleTest, ReshuffleAttemptThatWouldCloseALineEndsTheCycleUnswapped) {
    struct Case {
        const char* name;
        bool row;  // the two neighbours left and right of A, else below and above
    };
    for (const Case& k : {Case{"row", true}, Case{"column", false}}) {
        SCOPED_TRACE(k.name);
        const std::uint32_t seed = seedWhere([&](const Draw& d) {
            const int along = k.row ? d.colA : d.rowA;
            // A with room for both neighbours, B away from them and from the move in column 0.
            return along >= 1 && along <= 6 && d.colA >= 2 && d.colB >= 2 && std::abs(d.rowB - d.rowA) >= 3 &&
                   std::abs(d.colB - d.colA) >= 3;
        });
        const SeedPlan plan = planFor(seed, 1);
        const Draw d = plan.first;
        fillWithMove();
        PuzzlePlay* b = board();
        b->BlockKindCount = 4;
        b->StartShuffleCount = 0;
        if (k.row) {
            putBlock(d.colA - 1, d.rowA, 4);
            putBlock(d.colA + 1, d.rowA, 4);
        } else {
            putBlock(d.colA, d.rowA - 1, 4);
            putBlock(d.colA, d.rowA + 1, 4);
        }
        putBlock(d.colB, d.rowB, 4);
        ASSERT_FALSE(anyReadyMatch());
        const Snapshot before = snapshot();
        platform::random::seed(seed);
        EXPECT_TRUE(b->Suffle_Start_Blocks());
        EXPECT_EQ(platform::random::randInt(0, 8), plan.after) << "the cycle went on after its first attempt";
        EXPECT_EQ(b->StartShuffleCount, 1);
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) EXPECT_TRUE(same(b->Blocks[r][c], before.cells[r][c])) << c << "," << r;
        }
    }
}

TEST_F(BoardShuffleTest, MoreThanThirtyCyclesRebuildTheAreaAndResetTheCount) {
    // The level file holds a board that passes: the quiet pattern with a move of colour 6.
    PuzzlePlay* b = board();
    MapData* area = CMapParser::_sm_SharedMapParser->getMapData(0);
    ASSERT_NE(area, nullptr);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const bool six = c == 0 && (r == 0 || r == 1 || r == 3);
            area->BlockLayer[MapCellIndex(r, c)] = std::uint8_t(six ? 6 : 1 + (c + 2 * r) % 3);
            area->TopLayer[MapCellIndex(r, c)] = 0;
        }
    }
    // On the board: a ready match, a stone, a wiggling block and a big block.
    fillQuiet();
    putBlock(2, 3, 4);
    putBlock(3, 3, 4);
    putBlock(4, 3, 4);
    put(7, 7, 10);
    put(0, 5, 164);
    ASSERT_EQ(b->BigBlocks.size(), 1u);
    platform::SpriteNode* old = b->Blocks[3][3].Sprite;
    old->retain();
    b->MatchAble_Action(b->Blocks[3][3]);
    ASSERT_EQ(b->MatchAbleSprites.size(), 1u);
    b->StartShuffleCount = 31;

    EXPECT_FALSE(b->Check_Start_Blocks());
    EXPECT_EQ(old->parent(), nullptr);
    EXPECT_TRUE(b->MatchAbleSprites.empty());
    old->release();
    EXPECT_TRUE(b->BigBlocks.empty());
    // A reshuffle follows the rebuild; the count restarted from 0 for it.
    EXPECT_GE(b->StartShuffleCount, 1);
    EXPECT_LE(b->StartShuffleCount, 30);
    // The file's blocks, perhaps swapped among themselves: no stone, no colour 4.
    int perColour[8] = {};
    int fileColour[8] = {};
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            ASSERT_TRUE(b->isPossible_NormalBlock(b->Blocks[r][c])) << c << "," << r;
            ++perColour[b->Blocks[r][c].Type];
            ++fileColour[area->BlockLayer[MapCellIndex(r, c)]];
        }
    }
    EXPECT_TRUE(std::equal(std::begin(perColour), std::end(perColour), std::begin(fileColour)));
    EXPECT_FALSE(anyReadyMatch());
    expectPlainSpritesAtCentres();
}

TEST_F(BoardShuffleTest, LevelWithEveryColourFixedEndsTheOpeningCheckAndKeepsTheBoard) {
    // Every cell of the level is colour 1: no rebuild, swap or re-colour in one colour can help.
    PuzzlePlay* b = board();
    MapData* area = CMapParser::_sm_SharedMapParser->getMapData(0);
    ASSERT_NE(area, nullptr);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            area->BlockLayer[MapCellIndex(r, c)] = 1;
            area->TopLayer[MapCellIndex(r, c)] = 0;
            area->MaskLayer[MapCellIndex(r, c)] = 1;
        }
    }
    fill(std::vector<std::string>(9, "111111111"));
    b->BlockKindCount = 1;
    b->StartShuffleCount = 0;
    const std::size_t mark = logMark();
    EXPECT_FALSE(b->Check_Start_Blocks());
    EXPECT_EQ(countLog("[PuzzlePlay] Check_Start_Blocks: no opening board without a ready match and with a move; "
                       "the board is kept as it is",
                       mark),
              1);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) EXPECT_EQ(b->Blocks[r][c].Type, BLOCK_COLOR_1);
    }
    expectPlainSpritesAtCentres();
}

TEST_F(BoardShuffleTest, FixedColourStripesPassAfterTheRebuildsByRecolouring) {
    // The file fixes every row to one colour (three colours in play), so every rebuild gives the
    // same rows of ready matches; after three rebuilds the plain blocks are re-coloured.
    PuzzlePlay* b = board();
    MapData* area = CMapParser::_sm_SharedMapParser->getMapData(0);
    ASSERT_NE(area, nullptr);
    std::vector<std::string> stripes;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            area->BlockLayer[MapCellIndex(r, c)] = std::uint8_t(1 + r % 3);
            area->TopLayer[MapCellIndex(r, c)] = 0;
        }
        stripes.insert(stripes.begin(), std::string(9, char('1' + r % 3)));
    }
    fill(stripes);
    b->BlockKindCount = 3;
    b->StartShuffleCount = 0;
    const std::size_t mark = logMark();
    platform::random::seed(5);
    EXPECT_FALSE(b->Check_Start_Blocks());
    const auto lines = logStartingWith("[PuzzlePlay] Check_Start_Blocks: board passed after ", mark);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_FALSE(anyReadyMatch());
    EXPECT_TRUE(b->Find_Match_Possible_Block_forStart());
    for (const auto& row : b->Blocks) {
        for (const BlockType& x : row) EXPECT_LE(x.Type, BLOCK_COLOR_3);
    }
    expectPlainSpritesAtCentres();
}

}  // namespace
