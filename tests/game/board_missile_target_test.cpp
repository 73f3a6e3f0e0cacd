// Mission weights of the cells and the candidate targets of the fish missiles: which missions are
// open, what each cell weighs for them, and how the weights less the claims of flying missiles
// become the candidates of a plain, row, column or bomb missile.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board_still_fixture.h"

namespace {

using Cell = std::pair<int, int>;  // (column, row)

class BoardMissileTargetTest : public velmora::test::StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        if (HasFatalFailure()) return;
        fillQuiet();  // colours 1 to 3 only
        PuzzlePlay* b = board();
        dropBigBlocks();
        b->setIsCanBreakMagicHat(true);
        for (int& n : b->BreakBlockCount) n = 0;
        for (int& n : b->BreakBlockCount_After) n = 0;
        clearWeights();
    }
    void TearDown() override {
        PuzzlePlay* b = board();
        if (b) {
            // The records below are the test's own; the board must not free them.
            for (const auto& m : m_missiles) {
                auto& list = b->Missiles;
                list.erase(std::remove(list.begin(), list.end(), m.get()), list.end());
            }
            dropBigBlocks();
        }
        StillBoardTest::TearDown();
    }

    // Frees the board's big blocks (the board owns them) and empties the list.
    static void dropBigBlocks() {
        for (BigBlockInfo* big : board()->BigBlocks) delete big;
        board()->BigBlocks.clear();
    }
    static BlockType& at(int col, int row) { return board()->Blocks[row][col]; }
    static int weight(int col, int row) { return board()->MissionScoreMap[row][col]; }
    static void clearWeights() {
        for (auto& line : board()->MissionScoreMap) {
            for (int& w : line) w = 0;
        }
    }

    // A 2 x 2 big block with its anchor at (col, row): the anchor holds `kind`, the others kind + 1.
    static BigBlockInfo* bigBlock(ENUM_BLOCK_TYPE kind, int col, int row, int hp, int reserved = 0) {
        auto* big = new BigBlockInfo();
        big->BlockKind = kind;
        big->HitPoint = hp;
        big->ReservedHits = reserved;
        for (int dr = 0; dr < 2; ++dr) {
            for (int dc = 0; dc < 2; ++dc) {
                big->CellList.emplace_back(float(col + dc), float(row + dr));
                at(col + dc, row + dr).Type = (dc == 0 && dr == 0) ? kind : ENUM_BLOCK_TYPE(kind + 1);
            }
        }
        board()->BigBlocks.push_back(big);
        return big;
    }

    // A missile of the test aiming at (col, row), listed as flying.
    tagMISSILEINFO* claim(int col, int row) {
        m_missiles.push_back(std::make_unique<tagMISSILEINFO>());
        tagMISSILEINFO* m = m_missiles.back().get();
        m->TargetPos = platform::Vec2(float(col), float(row));
        board()->Missiles.push_back(m);
        return m;
    }

    std::vector<Cell> candidates(int missileType) {
        tagMISSILEINFO m;
        m.MissileType = missileType;
        std::vector<Cell> out;
        for (const platform::Vec2& p : board()->fnMissileCalculPoint(&m)) out.emplace_back(int(p.x), int(p.y));
        return out;
    }
    static std::vector<Cell> rowCells(int row, std::vector<int> skip = {}) {
        std::vector<Cell> out;
        for (int c = 0; c < 9; ++c) {
            if (std::find(skip.begin(), skip.end(), c) == skip.end()) out.emplace_back(c, row);
        }
        return out;
    }

    std::vector<std::unique_ptr<tagMISSILEINFO>> m_missiles;
};

// ---- which missions are open ------------------------------------------------------------------

struct OpenCase {
    const char* name;
    std::vector<int> kinds;
    std::vector<int> targets;
    std::function<void(PuzzlePlay*)> setUp;
    std::vector<std::pair<Cell, int>> expected;  // weights of the probed cells
};

TEST_F(BoardMissileTargetTest, OpenMissionsDecideWhatWeighs) {
    const Cell colour4{2, 3};
    const Cell hat{5, 5};
    const Cell coin{6, 6};
    auto colour4AndHat = [=](PuzzlePlay*) {
        at(colour4.first, colour4.second).Type = BLOCK_COLOR_4;
        at(4, 4).Type = BLOCK_COLOR_6;
        at(hat.first, hat.second).Type = BLOCK_MAGIC_HAT;
    };
    const std::vector<OpenCase> cases = {
        {"an unmet colour mission", {4}, {10}, colour4AndHat, {{colour4, 1}, {hat, 0}}},
        {"a met colour mission adds nothing", {4}, {10},
         [=](PuzzlePlay* b) {
             colour4AndHat(b);
             b->BreakBlockCount[3] = 10;
         },
         {{colour4, 0}}},
        {"icons still flying count as progress", {4}, {10},
         [=](PuzzlePlay* b) {
             colour4AndHat(b);
             b->BreakBlockCount[3] = 7;
             b->BreakBlockCount_After[3] = 3;
         },
         {{colour4, 0}}},
        {"colour 6 also opens the magic hats", {6}, {10}, colour4AndHat, {{{4, 4}, 1}, {hat, 1}, {colour4, 0}}},
        {"colour 6 without breakable hats", {6}, {10},
         [=](PuzzlePlay* b) {
             colour4AndHat(b);
             b->setIsCanBreakMagicHat(false);
         },
         {{{4, 4}, 1}, {hat, 0}}},
        {"a met colour 6 opens no hats", {6}, {10},
         [=](PuzzlePlay* b) {
             colour4AndHat(b);
             b->BreakBlockCount[5] = 10;
         },
         {{{4, 4}, 0}, {hat, 0}}},
        {"the hat mission is listed twice", {168}, {5}, colour4AndHat, {{hat, 2}}},
        {"the hat mission without breakable hats", {168}, {5},
         [=](PuzzlePlay* b) {
             colour4AndHat(b);
             b->setIsCanBreakMagicHat(false);
         },
         {{hat, 1}}},
        {"coins are always open", {177}, {1},
         [=](PuzzlePlay* b) {
             at(coin.first, coin.second).Type = BLOCK_COIN;
             b->setBreakCoinCount(50);
         },
         {{coin, 1}}},
        {"stones left on the board keep their mission open", {11}, {0},
         [](PuzzlePlay*) {
             at(1, 1).Type = BLOCK_STONE;
             at(1, 1).Hp = 3;
         },
         {{{1, 1}, 3}}},
        {"a kind without a row needs progress above 0", {7}, {3},
         [](PuzzlePlay*) { at(1, 1).Type = BLOCK_BALLOON; },
         {{{1, 1}, 0}}},
        {"a kind without a row with progress", {7}, {3},
         [](PuzzlePlay* b) {
             at(1, 1).Type = BLOCK_BALLOON;
             b->BreakBlockCount[6] = 1;
         },
         {{{1, 1}, 1}}},
        {"a mission of kind 0 is skipped", {0, 4}, {10, 0}, colour4AndHat, {{colour4, 0}}},
        {"an unmet drop mission", {30}, {2},
         [](PuzzlePlay*) {
             at(3, 3).Type = BLOCK_DROP_OBJECT_1;
             at(3, 3).TopType = 1;
         },
         {{{3, 3}, 1}}},
        {"a met drop mission", {30}, {2},
         [](PuzzlePlay* b) {
             at(3, 3).Type = BLOCK_DROP_OBJECT_1;
             at(3, 3).TopType = 1;
             b->setBreakDropObject_1(1);
             b->setBreakDropObject_1After(1);
         },
         {{{3, 3}, 0}}},
        {"a drop mission opens the bird houses that stand", {30}, {2},
         [](PuzzlePlay* b) {
             bigBlock(BLOCK_BIRD_HOUSE, 5, 1, 4, 1);
             b->setBreakDropObject_1(2);
         },
         {{{5, 1}, 4}, {{6, 1}, 0}}},
        {"cabinets with hit points", {166}, {1}, [](PuzzlePlay*) { bigBlock(BLOCK_COOKIE_CABINET, 1, 5, 3); },
         {{{1, 5}, 3}, {{2, 6}, 0}}},
        {"cabinets without hit points", {166}, {1}, [](PuzzlePlay*) { bigBlock(BLOCK_COOKIE_CABINET, 1, 5, 0); },
         {{{1, 5}, 0}}},
        {"a cake with every hit reserved", {178}, {1}, [](PuzzlePlay*) { bigBlock(BLOCK_DYNAMITE_CAKE, 6, 1, 5, 5); },
         {{{6, 1}, 0}}},
        {"a cake with hits left weighs its hit points", {178}, {1},
         [](PuzzlePlay*) { bigBlock(BLOCK_DYNAMITE_CAKE, 6, 1, 5, 2); }, {{{6, 1}, 5}, {{7, 2}, 0}}},
    };
    for (const OpenCase& oc : cases) {
        SCOPED_TRACE(oc.name);
        fillQuiet();
        dropBigBlocks();
        board()->setIsCanBreakMagicHat(true);
        for (int& n : board()->BreakBlockCount) n = 0;
        for (int& n : board()->BreakBlockCount_After) n = 0;
        board()->setBreakCoinCount(0);
        board()->setBreakDropObject_1(0);
        board()->setBreakDropObject_1After(0);
        setLevel(oc.kinds, oc.targets, 20);
        oc.setUp(board());
        board()->fnBlockMissionScoreUpdate();
        for (const auto& [cell, w] : oc.expected) {
            EXPECT_EQ(weight(cell.first, cell.second), w) << "cell (" << cell.first << ", " << cell.second << ")";
        }
    }
}

// Bushes and weeds share one rule: T − score(171) + temporary(171) ≠ 0, or weeds left. score(171) is
// the number of bushes still standing, and the temporary count of kind 171 is always 0.
TEST_F(BoardMissileTargetTest, BushAndWeedsRuleTakesTheTargetLessTheBushesLeft) {
    struct Case {
        const char* name;
        int kind;
        int target;
        bool weeds;
        int bushWeight;
        int weedsWeight;
    };
    const std::vector<Case> cases = {
        {"target equal to the bushes left, no weeds", 171, 1, false, 0, 0},
        {"target above the bushes left", 171, 2, false, 4, 0},
        {"target below the bushes left", 171, 0, false, 4, 0},
        {"weeds left keep it open", 171, 1, true, 4, 2},
        {"the weeds mission takes the same rule", 181, 1, true, 4, 2},
        {"the weeds mission with its target equal to the bushes left", 181, 1, false, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fillQuiet();
        dropBigBlocks();
        bigBlock(BLOCK_BUSH, 2, 2, 4);
        if (k.weeds) {
            board()->IceObjects[6][6].Kind = ICE_WEEDS;
            board()->IceObjects[6][6].Level = 2;
        }
        ASSERT_EQ(game()->fnGetScoreAtClearType(171), 1);
        ASSERT_EQ(game()->fnGetTemporaryScoreAtClearType(171), 0);
        setLevel({k.kind}, {k.target}, 20);
        board()->fnBlockMissionScoreUpdate();
        EXPECT_EQ(weight(2, 2), k.bushWeight);
        EXPECT_EQ(weight(3, 3), 0);  // a part of the bush
        EXPECT_EQ(weight(6, 6), k.weedsWeight);
    }
}

// ---- what each cell weighs ----------------------------------------------------------------------

struct WeightCase {
    const char* name;
    int kind;
    std::function<void(PuzzlePlay*)> setUp;
    std::vector<std::pair<Cell, int>> expected;
};

TEST_F(BoardMissileTargetTest, CellWeightsByMissionKind) {
    const std::vector<WeightCase> cases = {
        {"colour blocks: plain ones weigh 1, boxed, webbed and special ones 0", 4,
         [](PuzzlePlay*) {
             for (int c = 0; c < 4; ++c) at(c, 1).Type = BLOCK_COLOR_4;
             at(1, 1).TopType = 2;
             at(2, 1).TopType = 1;
             at(3, 1).Special = SPECIAL_ROW;
         },
         {{{0, 1}, 1}, {{1, 1}, 0}, {{2, 1}, 0}, {{3, 1}, 0}}},
        {"only usable, idle cells with a sprite take part", 4,
         [](PuzzlePlay* b) {
             for (int c = 0; c < 4; ++c) at(c, 1).Type = BLOCK_COLOR_4;
             b->UseBlock[1][1] = false;
             b->BlockMoveLock[1][2] = true;
             b->releaseCellSpriteFor(3, 1);
             at(3, 1).Sprite = nullptr;
         },
         {{{0, 1}, 1}, {{1, 1}, 0}, {{2, 1}, 0}, {{3, 1}, 0}}},
        {"ice weighs its level", 20,
         [](PuzzlePlay* b) {
             b->IceObjects[2][2] = {nullptr, ICE_ICE, 3};
             b->IceObjects[2][3] = {nullptr, ICE_ICE, 0};
             b->IceObjects[2][4] = {nullptr, ICE_WEEDS, 2};
         },
         {{{2, 2}, 3}, {{3, 2}, 1}, {{4, 2}, 0}}},
        {"a box weighs the block's hit points", 100,
         [](PuzzlePlay*) {
             at(5, 5).TopType = 2;
             at(5, 5).Hp = 2;
             at(6, 5).TopType = 2;
             at(7, 5).TopType = 1;
         },
         {{{5, 5}, 2}, {{6, 5}, 1}, {{7, 5}, 0}}},
        {"a row-clearer mission weighs the plain row clearers", 51,
         [](PuzzlePlay*) {
             at(1, 7).Special = SPECIAL_ROW;
             at(2, 7).Special = SPECIAL_COLUMN;
             at(3, 7).Special = SPECIAL_ROW;
             at(3, 7).TopType = 2;
         },
         {{{1, 7}, 1}, {{2, 7}, 0}, {{3, 7}, 0}}},
        {"a free drop object weighs nothing and lifts every block below it", 31,
         [](PuzzlePlay* b) {
             at(4, 5).Type = BLOCK_DROP_OBJECT_2;
             b->UseBlock[2][4] = false;
         },
         {{{4, 5}, 0}, {{4, 6}, 0}, {{4, 4}, 1}, {{4, 3}, 1}, {{4, 2}, 0}, {{4, 1}, 1}, {{4, 0}, 1}, {{3, 4}, 0}}},
        {"a drop object under a web weighs 1 itself", 32,
         [](PuzzlePlay*) {
             at(4, 5).Type = BLOCK_DROP_OBJECT_3;
             at(4, 5).TopType = 1;
         },
         {{{4, 5}, 1}, {{4, 4}, 0}}},
        {"a big block weighs its hit points on its anchor only", 164,
         [](PuzzlePlay*) { bigBlock(BLOCK_STRONG_BOX, 3, 3, 5); },
         {{{3, 3}, 5}, {{4, 3}, 0}, {{3, 4}, 0}, {{4, 4}, 0}}},
        {"a big block with negative hit points weighs 0", 164,
         [](PuzzlePlay*) { bigBlock(BLOCK_STRONG_BOX, 3, 3, -2); }, {{{3, 3}, 0}}},
        {"a strong box anchor without a big block weighs 0", 164,
         [](PuzzlePlay*) { at(3, 3).Type = BLOCK_STRONG_BOX; }, {{{3, 3}, 0}}},
    };
    for (const WeightCase& wc : cases) {
        SCOPED_TRACE(wc.name);
        fillQuiet();
        dropBigBlocks();
        setLevel({wc.kind}, {1000}, 20);
        wc.setUp(board());
        board()->fnBlockMissionScoreUpdate();
        for (const auto& [cell, w] : wc.expected) {
            EXPECT_EQ(weight(cell.first, cell.second), w) << "cell (" << cell.first << ", " << cell.second << ")";
        }
    }
}

TEST_F(BoardMissileTargetTest, EveryListedMissionAddsItsWeightAgain) {
    // Two drop missions: each lifts the blocks under a free drop object once more. The colour
    // mission of the board's own colours adds 1 on top where it matches.
    at(7, 4).Type = BLOCK_DROP_OBJECT_1;
    setLevel({30, 32, 1}, {5, 5, 1000}, 20);
    board()->fnBlockMissionScoreUpdate();
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(weight(7, r), 2 + (at(7, r).Type == BLOCK_COLOR_1 ? 1 : 0));
    }
    EXPECT_EQ(weight(7, 4), 0);

    // The map is rebuilt from zero: nothing is left of the previous weights.
    setLevel({4}, {10}, 20);
    board()->fnBlockMissionScoreUpdate();
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) EXPECT_EQ(weight(c, r), 0);
    }
}

// ---- candidates for one missile -----------------------------------------------------------------

TEST_F(BoardMissileTargetTest, PlainMissileTakesTheBestValueLessClaims) {
    PuzzlePlay* b = board();
    b->MissionScoreMap[2][3] = 2;
    b->MissionScoreMap[6][1] = 1;
    b->MissionScoreMap[7][7] = 1;
    EXPECT_EQ(candidates(0), (std::vector<Cell>{{3, 2}}));

    // Claimed once the weight-2 cell ties with the weight-1 cells; row by row from row 0.
    claim(3, 2);
    EXPECT_EQ(candidates(0), (std::vector<Cell>{{3, 2}, {1, 6}, {7, 7}}));

    // Claimed twice it drops out; claims on cells without weight change nothing.
    claim(3, 2);
    claim(0, 0);
    EXPECT_EQ(candidates(0), (std::vector<Cell>{{1, 6}, {7, 7}}));

    // Every cell fully claimed: nothing left.
    claim(1, 6);
    claim(7, 7);
    EXPECT_TRUE(candidates(0).empty());
}

TEST_F(BoardMissileTargetTest, NoCandidateWithoutWeightOrMissile) {
    setLevel({4}, {10}, 20);  // a colour that is nowhere as a plain block
    at(2, 2).Type = BLOCK_COLOR_4;
    at(2, 2).Special = SPECIAL_BOMB;
    at(3, 3).Type = BLOCK_COLOR_4;
    at(3, 3).TopType = 2;
    board()->fnBlockMissionScoreUpdate();
    for (int type = 0; type <= 4; ++type) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(candidates(type).empty());
    }
    const std::size_t mark = logMark();
    EXPECT_TRUE(board()->fnMissileCalculPoint(nullptr).empty());
    EXPECT_TRUE(hasLog("[PuzzlePlay] fnMissileCalculPoint: no missile", mark));
}

TEST_F(BoardMissileTargetTest, LineMissilesTakeEveryUsableCellOfTheBestLines) {
    PuzzlePlay* b = board();
    b->MissionScoreMap[2][0] = 1;
    b->MissionScoreMap[5][8] = 1;
    b->MissionScoreMap[7][4] = 2;
    b->UseBlock[7][2] = false;
    // Row 7 wins on its own, and only its usable cells are candidates.
    EXPECT_EQ(candidates(1), rowCells(7, {2}));

    // A claim on row 7's weighted cell: rows 2, 5 and 7 tie at 1.
    claim(4, 7);
    std::vector<Cell> three = rowCells(2);
    for (const Cell& c : rowCells(5)) three.push_back(c);
    for (const Cell& c : rowCells(7, {2})) three.push_back(c);
    EXPECT_EQ(candidates(1), three);

    // Claims on cells without weight do not lower a line's sum.
    claim(3, 2);
    claim(3, 5);
    EXPECT_EQ(candidates(1), three);

    // Columns: column 0 and column 8 tie at 1, column 4 is down to 1 as well.
    std::vector<Cell> cols;
    for (int col : {0, 4, 8}) {
        for (int r = 0; r < 9; ++r) {
            if (b->UseBlock[r][col]) cols.emplace_back(col, r);
        }
    }
    EXPECT_EQ(candidates(2), cols);

    // A line whose sum is 0 or less never wins.
    claim(0, 2);
    claim(8, 5);
    claim(4, 7);
    EXPECT_TRUE(candidates(1).empty());
    EXPECT_TRUE(candidates(2).empty());
}

TEST_F(BoardMissileTargetTest, BombSquaresCountClaimsOnCellsWithoutWeight) {
    PuzzlePlay* b = board();
    b->MissionScoreMap[4][4] = 1;
    auto squareAround = [&](int col, int row, std::vector<Cell> skip) {
        std::vector<Cell> out;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                const bool inside = std::abs(c - col) <= 2 && std::abs(r - row) <= 2;
                if (inside && b->UseBlock[r][c] && std::find(skip.begin(), skip.end(), Cell{c, r}) == skip.end())
                    out.emplace_back(c, r);
            }
        }
        return out;
    };
    EXPECT_EQ(candidates(3), squareAround(4, 4, {}));

    // A claim on (2, 2), which weighs nothing, takes the nine squares that hold it down to 0.
    claim(2, 2);
    std::vector<Cell> lowered;
    for (int r = 2; r <= 4; ++r) {
        for (int c = 2; c <= 4; ++c) lowered.emplace_back(c, r);
    }
    EXPECT_EQ(candidates(3), squareAround(4, 4, lowered));

    // Only usable cells are centres; a square clipped at the edge still counts.
    b->MissionScoreMap[4][4] = 0;
    b->MissionScoreMap[0][8] = 3;
    b->UseBlock[0][7] = false;
    std::vector<Cell> corner;
    for (int r = 0; r <= 2; ++r) {
        for (int c = 6; c <= 8; ++c) {
            if (b->UseBlock[r][c]) corner.emplace_back(c, r);
        }
    }
    EXPECT_EQ(candidates(3), corner);

    // Sums may go negative; none of them wins.
    b->MissionScoreMap[0][8] = 0;
    EXPECT_TRUE(candidates(3).empty());
}

TEST_F(BoardMissileTargetTest, WeightsAndCandidatesOfAFullBoard) {
    // Three open missions on a full board: colour 4 blocks, ice, a box; a plain missile goes for
    // the heaviest cell, an ice block that also holds a colour-4 block.
    setLevel({4, 20, 100}, {10, 10, 10}, 20);
    at(1, 1).Type = BLOCK_COLOR_4;
    board()->IceObjects[1][1] = {nullptr, ICE_ICE, 2};
    at(6, 6).Type = BLOCK_COLOR_4;
    at(6, 7).TopType = 2;
    board()->fnBlockMissionScoreUpdate();
    EXPECT_EQ(weight(1, 1), 3);
    EXPECT_EQ(weight(6, 6), 1);
    EXPECT_EQ(weight(6, 7), 1);
    EXPECT_EQ(candidates(0), (std::vector<Cell>{{1, 1}}));
    EXPECT_EQ(candidates(1), rowCells(1));
}

}  // namespace
