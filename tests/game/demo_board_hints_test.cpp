// The demo board's possible-move search, its start-board check and shuffles, the hint wiggle stop,
// the gravity arrows and the item-mode backdrop.
//
// The board is made bare (as the popup makes it, with a plain allocation) and put into the running
// scene, so that its actions run; the tests set its cell records directly. Sprites are empty
// platform sprites added to the board. Shuffles draw from the shared generator, which each test
// seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "demo_board_fixture.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace velmora::test {
namespace {

constexpr int kRows = PuzzlePlaytuto::kRows;
constexpr int kCols = PuzzlePlaytuto::kCols;
// Where the tests leave a sprite before a check puts it at its cell.
const platform::Vec2 kAway(1000.f, 1000.f);

struct Cell {
    int col, row;
};

class DemoBoardHintsTest : public DemoBoardFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        m_board = makeDemoBoard(false);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                m_board->m_posCell[r][c] = board_geometry::CellCentre(c, r);
                m_board->m_bUseBlock[r][c] = true;
            }
        }
    }

    PuzzlePlaytuto& board() { return *m_board; }
    BlockTypeTuto& at(int col, int row) { return m_board->m_Block[row][col]; }

    // Puts a block in a cell (replacing the record; an old sprite leaves the board).
    void put(int col, int row, int type, int special = 0, int top = 0, bool withSprite = false) {
        BlockTypeTuto& b = at(col, row);
        if (b.m_pSprite) b.m_pSprite->removeFromParent();
        b = BlockTypeTuto();
        b.m_eBlockType = type;
        b.m_eSpecialType = special;
        b.m_nTopType = top;
        if (withSprite) {
            b.m_pSprite = platform::SpriteNode::create();
            b.m_pSprite->setPosition(kAway);
            m_board->addChild(b.m_pSprite);
        }
    }

    // Every cell the same kind.
    void fillAll(int type, bool withSprites = false) {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) put(c, r, type, 0, 0, withSprites);
        }
    }

    // A full board of six colours with no line of three and no move: along a row the colours step
    // by one, up a column they alternate between two colours three apart.
    void fillSixColoursNoMove(bool withSprites = false) {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) put(c, r, 1 + (c + 3 * r) % 6, 0, 0, withSprites);
        }
    }

    // A full board of three colours in diagonal stripes: no line of three and no move.
    void fillStripesNoMove() {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) put(c, r, 1 + (c + 2 * r) % 3);
        }
    }

    bool anyReadyLine() {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                const int t = at(c, r).m_eBlockType;
                if (t >= 1 && t <= 6 && board().Check_Block_FirstGame(r, c)) return true;
            }
        }
        return false;
    }

    std::map<int, int> typeCounts() {
        std::map<int, int> counts;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) ++counts[at(c, r).m_eBlockType];
        }
        return counts;
    }

    std::vector<platform::Ref<platform::SpriteNode>> heldSprites() {
        std::vector<platform::Ref<platform::SpriteNode>> out;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (at(c, r).m_pSprite) out.emplace_back(at(c, r).m_pSprite);
            }
        }
        return out;
    }

    // Every plain block's sprite stands at its cell's centre.
    void expectPlainSpritesAtCentres() {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                const BlockTypeTuto& b = at(c, r);
                if (!b.m_pSprite || b.m_eSpecialType != 0 || b.m_nTopType != 0) continue;
                EXPECT_EQ(b.m_pSprite->position(), board_geometry::CellCentre(c, r)) << "cell " << c << " " << r;
            }
        }
    }

    PuzzlePlaytuto* m_board = nullptr;
};

// ---- the possible-move search -------------------------------------------------------------------

// One vertical pattern on an otherwise empty board: A (2, 2) and its partner (2, 3) of colour 1, the
// slot (2, 4), the third block (2, 5) that moves into it. Each case changes the slot or the third.
TEST_F(DemoBoardHintsTest, SlotAndThirdBlockDecideWhetherAPatternCounts) {
    struct Case {
        const char* what;
        int slotType;
        int slotTop;        // web 1, box 2 on the slot's block
        int slotClosedKind; // m_TopObject kind of the slot
        bool slotOnBoard;
        int thirdTop;
        int thirdSpecial;
        int colour;         // of A, the partner and the third
        bool slotFree;
        bool move;
    };
    const Case cases[] = {
        {"a colour block in the slot", 2, 0, 0, true, 0, 0, 1, true, true},
        {"balloons make a move too", 2, 0, 0, true, 0, 0, 7, true, true},
        {"a drop object in the slot", 8, 0, 0, true, 0, 0, 1, true, true},
        {"a box object in the slot", 12, 0, 0, true, 0, 0, 1, true, true},
        {"a pig in the slot", 18, 0, 0, true, 0, 0, 1, true, true},
        {"a magic hat in the slot", 23, 0, 0, true, 0, 0, 1, true, true},
        {"a row clearer as the third", 2, 0, 0, true, 0, 1, 1, true, true},
        {"an empty slot", 0, 0, 0, true, 0, 0, 1, false, false},
        {"a stone in the slot", 9, 0, 0, true, 0, 0, 1, false, false},
        {"a butterfly stone in the slot", 10, 0, 0, true, 0, 0, 1, false, false},
        {"an infection in the slot", 11, 0, 0, true, 0, 0, 1, false, false},
        {"a cookie in the slot", 15, 0, 0, true, 0, 0, 1, false, false},
        {"a pinwheel in the slot", 16, 0, 0, true, 0, 0, 1, false, false},
        {"a post box in the slot", 17, 0, 0, true, 0, 0, 1, false, false},
        {"a strong box in the slot", 19, 0, 0, true, 0, 0, 1, false, false},
        {"a strong box part in the slot", 20, 0, 0, true, 0, 0, 1, false, false},
        {"a web on the slot", 2, 1, 0, true, 0, 0, 1, false, false},
        {"a closed slot", 2, 0, 1, true, 0, 0, 1, false, false},
        {"a slot off the board", 2, 0, 0, false, 0, 0, 1, false, false},
        {"the third under a web", 2, 0, 0, true, 1, 0, 1, true, false},
        {"the third under a box", 2, 0, 0, true, 2, 0, 1, true, false},
        {"a five-match special as the third", 2, 0, 0, true, 0, 8, 1, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        fillAll(0);
        for (auto& row : board().m_TopObject) {
            for (TopObjectTuto& t : row) t = TopObjectTuto();
        }
        board().m_bUseBlock[4][2] = k.slotOnBoard;
        put(2, 2, k.colour);
        put(2, 3, k.colour);
        put(2, 4, k.slotType, 0, k.slotTop);
        board().m_TopObject[4][2].m_nKind = k.slotClosedKind;
        put(2, 5, k.colour, k.thirdSpecial, k.thirdTop);

        EXPECT_EQ(board().isDontMove_Block(4, 2), k.slotFree);
        EXPECT_EQ(board().Find_Match_Possible_Block(), k.move);
        EXPECT_EQ(board().Find_Match_Possible_Block_For_Serch(), k.move);
        // An uncovered special always passes the start search, a pattern or not.
        EXPECT_EQ(board().Find_Match_Possible_Block_forStart(), k.move || k.thirdSpecial != 0);
        board().m_bUseBlock[4][2] = true;
    }
}

// A board without a pattern but with one uncovered special passes the start search; the cascade
// search still reports no move. A covered special or one off the board does not count.
TEST_F(DemoBoardHintsTest, AnUncoveredSpecialPassesOnlyTheStartSearch) {
    struct Case {
        const char* what;
        int top;
        bool onBoard;
        bool passesStart;
    };
    const Case cases[] = {
        {"uncovered", 0, true, true},
        {"under a web", 1, true, false},
        {"off the board", 0, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        fillStripesNoMove();
        board().m_bUseBlock[6][6] = true;
        ASSERT_FALSE(board().Find_Match_Possible_Block_forStart());
        put(6, 6, at(6, 6).m_eBlockType, SPECIAL_ROW, k.top);
        board().m_bUseBlock[6][6] = k.onBoard;

        EXPECT_FALSE(board().Find_Match_Possible_Block());
        EXPECT_EQ(board().Find_SpecialBlock_For_Serch(), k.passesStart);
        EXPECT_EQ(board().Find_Match_Possible_Block_forStart(), k.passesStart);
    }
    // The uncovered special's board passes the whole check untouched.
    fillStripesNoMove();
    board().m_bUseBlock[6][6] = true;
    put(6, 6, at(6, 6).m_eBlockType, SPECIAL_ROW);
    const auto before = typeCounts();
    board().m_nShuffleCount = 0;
    EXPECT_TRUE(board().Check_Start_Blocks());
    EXPECT_EQ(board().m_nShuffleCount, 0);
    EXPECT_EQ(typeCounts(), before);
    EXPECT_EQ(at(6, 6).m_eSpecialType, SPECIAL_ROW);
}

// ---- the ready-line test -------------------------------------------------------------------------

TEST_F(DemoBoardHintsTest, ReadyLinesRunRightwardsOrUpwardsFromTheCell) {
    struct Case {
        const char* what;
        std::vector<Cell> line;  // cells of colour 1, the first is asked
        int askRow, askCol;
        int topOn;      // index of a line cell with `top` on it (1 web, 2 box), -1 none
        int top;
        int specialOn;  // index of a line cell carrying `special`, -1 none
        int special;
        int matchedOn;  // index of a line cell flagged matched, -1 none
        bool ready;
    };
    const Case cases[] = {
        {"three across", {{3, 2}, {4, 2}, {5, 2}}, 2, 3, -1, 0, -1, 0, -1, true},
        {"three up", {{3, 2}, {3, 3}, {3, 4}}, 2, 3, -1, 0, -1, 0, -1, true},
        {"asked from the middle", {{3, 2}, {4, 2}, {5, 2}}, 2, 4, -1, 0, -1, 0, -1, false},
        {"two only", {{3, 2}, {4, 2}}, 2, 3, -1, 0, -1, 0, -1, false},
        {"three ending at the right edge", {{6, 2}, {7, 2}, {8, 2}}, 2, 6, -1, 0, -1, 0, -1, true},
        {"three ending at the top edge", {{3, 6}, {3, 7}, {3, 8}}, 6, 3, -1, 0, -1, 0, -1, true},
        {"a box on the asked cell", {{3, 2}, {4, 2}, {5, 2}}, 2, 3, 0, 2, -1, 0, -1, false},
        {"a box on the last cell", {{3, 2}, {4, 2}, {5, 2}}, 2, 3, 2, 2, -1, 0, -1, false},
        {"a web on the last cell", {{3, 2}, {4, 2}, {5, 2}}, 2, 3, 2, 1, -1, 0, -1, true},
        {"a bottom-hit special on the last cell", {{3, 2}, {4, 2}, {5, 2}}, 2, 3, -1, 0, 2, 6, -1, false},
        {"a five-match special on the middle cell", {{3, 2}, {4, 2}, {5, 2}}, 2, 3, -1, 0, 1, 8, -1, false},
        {"a row clearer on the last cell", {{3, 2}, {4, 2}, {5, 2}}, 2, 3, -1, 0, 2, 1, -1, true},
        {"the middle cell matched", {{3, 2}, {4, 2}, {5, 2}}, 2, 3, -1, 0, -1, 0, 1, false},
        {"the last cell matched", {{3, 2}, {4, 2}, {5, 2}}, 2, 3, -1, 0, -1, 0, 2, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        fillStripesNoMove();
        for (auto& row : board().m_bMatchChecked) {
            for (bool& m : row) m = false;
        }
        // Colour 4 is not on the striped board, so only the case's own cells can line up.
        for (int i = 0; i < int(k.line.size()); ++i) {
            const Cell cell = k.line[std::size_t(i)];
            put(cell.col, cell.row, 4, i == k.specialOn ? k.special : 0, i == k.topOn ? k.top : 0);
            board().m_bMatchChecked[cell.row][cell.col] = i == k.matchedOn;
        }
        EXPECT_EQ(board().Check_Block_FirstGame(k.askRow, k.askCol), k.ready);
    }
    EXPECT_FALSE(board().Check_Block_FirstGame(9, 0));
    EXPECT_FALSE(board().Check_Block_FirstGame(0, -1));
}

// ---- the start-board check -----------------------------------------------------------------------

// A line of three of colours 1 to 6 is shuffled away even though the board has a move; a line of
// balloons is no ready line and the board stays as it was. After the shuffle every plain sprite
// stands at its cell's centre, and the blocks are the same ones, only exchanged.
TEST_F(DemoBoardHintsTest, StartCheckShufflesReadyLinesButNotBalloonLines) {
    struct Case {
        const char* what;
        int lineType;
        bool shuffled;
    };
    const Case cases[] = {
        {"colour 1", 1, true},
        {"colour 6", 6, true},
        {"balloons", 7, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        platform::random::seed(7);
        fillSixColoursNoMove(/*withSprites=*/true);
        // A move up column 8: (8, 4) and (8, 5), the slot (8, 6), the third (8, 7).
        for (int row : {4, 5, 7}) put(8, row, 1, 0, 0, true);
        for (int col : {0, 1, 2}) put(col, 0, k.lineType, 0, 0, true);
        // A bomb under a web: no plain block, so the check leaves its sprite where it stands.
        put(4, 8, 2, SPECIAL_BOMB, 1, true);
        ASSERT_TRUE(board().Find_Match_Possible_Block_forStart());
        board().m_nShuffleCount = 0;
        const auto counts = typeCounts();
        auto sprites = heldSprites();
        std::vector<BlockTypeTuto> before;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) before.push_back(at(c, r));
        }

        EXPECT_EQ(board().Check_Start_Blocks(), !k.shuffled);

        EXPECT_FALSE(anyReadyLine());
        EXPECT_TRUE(board().Find_Match_Possible_Block_forStart());
        EXPECT_EQ(typeCounts(), counts);
        if (k.shuffled) {
            EXPECT_GE(board().m_nShuffleCount, 1);
            EXPECT_LE(board().m_nShuffleCount, 30) << "the seed should pass before any rebuild";
        } else {
            EXPECT_EQ(board().m_nShuffleCount, 0);
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < kCols; ++c) {
                    EXPECT_EQ(at(c, r).m_pSprite, before[std::size_t(r * kCols + c)].m_pSprite);
                }
            }
        }
        // Each sprite went with its record; none left the board.
        for (const auto& s : sprites) EXPECT_EQ(s->parent(), m_board);
        expectPlainSpritesAtCentres();
        EXPECT_EQ(at(4, 8).m_pSprite->position(), kAway);
    }
}

// Past 30 passes the next check rebuilds the block layer from the level's current area: every block
// sprite leaves the board, the records are cleared before the first-build makers run, and the pass
// count starts again from 0. Demo level 1 has fixed colours on its 7 x 7 cells, so the rebuilt board
// holds exactly the level's blocks (the passes after the rebuild only move them about).
TEST_F(DemoBoardHintsTest, MoreThanThirtyPassesRebuildTheBlockLayer) {
    ASSERT_TRUE(CMapParser::_sm_SharedMapParser->Parser_map_tuto(1));
    const MapData* area = board().currentArea();
    ASSERT_NE(area, nullptr);
    platform::random::seed(7);
    fillSixColoursNoMove(/*withSprites=*/true);
    for (int col : {0, 1, 2}) put(col, 0, 1, 0, 0, true);
    auto old = heldSprites();
    ASSERT_EQ(old.size(), std::size_t(kRows * kCols));
    board().FirstSetting_UseBlock();
    std::map<int, int> levelCounts;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const int i = MapCellIndex(r, c);
            ++levelCounts[area->MaskLayer[i] ? area->BlockLayer[i] : 0];
        }
    }
    board().m_nShuffleCount = 31;

    EXPECT_FALSE(board().Check_Start_Blocks());

    EXPECT_EQ(typeCounts(), levelCounts);
    EXPECT_LT(board().m_nShuffleCount, 31);

    for (const auto& s : old) EXPECT_EQ(s->parent(), nullptr);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            platform::SpriteNode* now = at(c, r).m_pSprite;
            if (!now) continue;
            EXPECT_EQ(now->parent(), m_board);
            EXPECT_TRUE(std::none_of(old.begin(), old.end(), [now](const auto& s) { return s.get() == now; }));
        }
    }
}

// A board on which no arrangement gives a move (two blocks of one colour among stones) ends after
// 200 passes with a log line, instead of shuffling for ever; the blocks are all still there.
TEST_F(DemoBoardHintsTest, ABoardThatCanNeverPassEndsAtTheCap) {
    platform::random::seed(3);
    fillAll(BLOCK_STONE);
    put(3, 3, 1, 0, 0, true);
    put(5, 6, 1, 0, 0, true);
    board().m_nShuffleCount = 0;
    const auto counts = typeCounts();
    const std::size_t mark = logMark();

    EXPECT_FALSE(board().Check_Start_Blocks());

    EXPECT_EQ(board().m_nShuffleCount, 200);
    EXPECT_EQ(countLog("[PuzzlePlaytuto] Check_Start_Blocks: no move after 200 shuffle passes; the board is kept as "
                       "it is",
                       mark),
              1);
    EXPECT_EQ(typeCounts(), counts);
    expectPlainSpritesAtCentres();

    // The shuffle's own entry ends the same way.
    const std::size_t second = logMark();
    board().Suffle_Start_Blocks();
    EXPECT_EQ(board().m_nShuffleCount, 400);
    EXPECT_EQ(logStartingWith("[PuzzlePlaytuto] Check_Start_Blocks: no move after 200", second).size(), 1u);
}

// A pass ends at its first draw, without exchanging, when Q's colour would finish a line of three
// centred on P: Q and P's neighbours on both sides (across, then up) are colour 1, P is colour 2.
// The board's uncovered special makes the check that follows pass at once.
TEST_F(DemoBoardHintsTest, APassStopsWhenTheDrawnBlockWouldCompleteALineOnP) {
    for (const bool across : {true, false}) {
        SCOPED_TRACE(across ? "across" : "up");
        // The first seed whose first draw has P inside the line's reach and Q away from P's line.
        std::uint32_t seed = 0;
        Cell p{}, q{};
        for (std::uint32_t s = 1; s < 1000 && seed == 0; ++s) {
            platform::random::seed(s);
            p.col = platform::random::randInt(0, 8);
            p.row = platform::random::randInt(0, 8);
            q.col = platform::random::randInt(0, 8);
            q.row = platform::random::randInt(0, 8);
            const int along = across ? p.col : p.row;
            const bool qOnLine = across ? q.row == p.row && std::abs(q.col - p.col) <= 1
                                        : q.col == p.col && std::abs(q.row - p.row) <= 1;
            // The special stands at (0, 0): none of the pass's cells may be there.
            const bool nearCorner = (q.col == 0 && q.row == 0) || (p.col <= 1 && p.row <= 1);
            if (along >= 1 && along <= 6 && !qOnLine && !nearCorner) seed = s;
        }
        ASSERT_NE(seed, 0u);
        fillAll(BLOCK_STONE);
        put(p.col, p.row, 2);
        if (across) {
            put(p.col - 1, p.row, 1);
            put(p.col + 1, p.row, 1);
        } else {
            put(p.col, p.row - 1, 1);
            put(p.col, p.row + 1, 1);
        }
        put(q.col, q.row, 1);
        put(0, 0, 5, SPECIAL_ROW);
        board().m_nShuffleCount = 0;

        platform::random::seed(seed);
        board().Suffle_Start_Blocks();

        EXPECT_EQ(at(p.col, p.row).m_eBlockType, 2);
        EXPECT_EQ(at(q.col, q.row).m_eBlockType, 1);
        EXPECT_EQ(board().m_nShuffleCount, 1);
        EXPECT_FALSE(anyReadyLine());
    }
}

// ---- the in-game shuffle -------------------------------------------------------------------------

TEST_F(DemoBoardHintsTest, InGameShuffleSpendsItsBudgetAndSlidesTheBlocksHome) {
    // Out of budget: one round of exchanges, then it stops; no slide, no match check.
    platform::random::seed(5);
    fillSixColoursNoMove(/*withSprites=*/true);
    board().setMoving(true);
    board().m_nShuffleBudget = 0;
    board().m_bShuffleMatchCheck = false;
    const auto counts = typeCounts();
    board().Suffle_Normal_Block();
    EXPECT_EQ(board().m_nShuffleBudget, -1);
    EXPECT_FALSE(board().getMoving());
    EXPECT_FALSE(board().m_bShuffleMatchCheck);
    EXPECT_EQ(typeCounts(), counts);
    step(30);
    EXPECT_EQ(at(0, 0).m_pSprite->position(), kAway);

    // A board of one colour always has a move: the blocks slide to their cells in 0.2 s and the
    // match check is asked for.
    fillAll(3, /*withSprites=*/true);
    board().m_nShuffleBudget = 1;
    board().Suffle_Normal_Block();
    EXPECT_EQ(board().m_nShuffleBudget, 0);
    EXPECT_TRUE(board().m_bShuffleMatchCheck);
    EXPECT_EQ(at(4, 4).m_pSprite->position(), kAway);
    step(14);
    expectPlainSpritesAtCentres();

    // A board that never gets a move starts over at most 200 times, logged, then carries on.
    fillAll(BLOCK_STONE);
    put(1, 1, 2, 0, 0, true);
    put(7, 7, 2, 0, 0, true);
    board().m_nShuffleBudget = 1000;
    board().m_bShuffleMatchCheck = false;
    const std::size_t mark = logMark();
    board().Suffle_Normal_Block();
    EXPECT_EQ(board().m_nShuffleBudget, 800);
    EXPECT_TRUE(hasLog("[PuzzlePlaytuto] Suffle_Normal_Block: no move after 200 shuffles; the board is kept as it is",
                       mark));
    EXPECT_TRUE(board().m_bShuffleMatchCheck);
}

// ---- the hint wiggle -----------------------------------------------------------------------------

TEST_F(DemoBoardHintsTest, StoppingTheWiggleRestsEachSpriteAndEmptiesTheList) {
    auto listed = [this](float width) {
        platform::SpriteNode* s = platform::SpriteNode::create();
        s->setContentSize(platform::Size(width, width));
        s->setScale(0.6f);
        s->run(platform::act::forever(platform::act::rotateBy(1.f, 90.f)));
        m_board->addChild(s);
        board().m_vecMatchAble.emplace_back(s);
        return s;
    };
    fillStripesNoMove();
    platform::SpriteNode* wide = listed(152.f);
    platform::SpriteNode* narrow = listed(76.f);

    // The start search leaves the wiggle alone.
    board().Find_Match_Possible_Block_forStart();
    EXPECT_EQ(board().m_vecMatchAble.size(), 2u);

    board().Find_Match_Possible_Block();
    EXPECT_TRUE(board().m_vecMatchAble.empty());
    EXPECT_FLOAT_EQ(wide->scale(), 0.5f);
    EXPECT_FLOAT_EQ(narrow->scale(), 1.f);
    EXPECT_EQ(wide->runningActionCount(), 0);
    EXPECT_EQ(narrow->runningActionCount(), 0);

    // Taking one sprite off the list removes its first entry only and leaves the sprite as it is.
    platform::SpriteNode* twice = listed(152.f);
    board().m_vecMatchAble.emplace_back(twice);
    board().m_vecMatchAble.emplace_back(narrow);
    board().MatchAble_Action_Stop(twice);
    ASSERT_EQ(board().m_vecMatchAble.size(), 2u);
    EXPECT_EQ(board().m_vecMatchAble[0].get(), twice);
    EXPECT_EQ(board().m_vecMatchAble[1].get(), narrow);
    EXPECT_EQ(twice->runningActionCount(), 1);
    board().MatchAble_Action_Stop(wide);  // not listed: nothing changes
    EXPECT_EQ(board().m_vecMatchAble.size(), 2u);
}

// ---- the gravity arrows --------------------------------------------------------------------------

// One arrow follows the area's flow from (4, 4), one cell per 0.15 s, turning to each cell's
// direction, until its path stops, comes back to its start or leaves the grid; then the arrows end.
TEST_F(DemoBoardHintsTest, ArrowsStepAlongTheFlowAndEnd) {
    ASSERT_TRUE(CMapParser::_sm_SharedMapParser->Parser_map_tuto(1));
    MapData* area = board().currentArea();
    ASSERT_NE(area, nullptr);
    struct Flow {
        Cell cell;
        int code;
    };
    struct Case {
        const char* what;
        Cell start;
        std::vector<Flow> flow;
        int steps;  // steps taken before the arrows end
        std::vector<float> turns;
    };
    const Case cases[] = {
        {"down, right, then no flow", {4, 4}, {{{4, 4}, 204}, {{4, 3}, 202}}, 2, {0.f, 270.f}},
        {"round a square back to the start",
         {4, 4},
         {{{4, 4}, 202}, {{5, 4}, 203}, {{5, 5}, 201}, {{4, 5}, 204}},
         4,
         {270.f, 180.f, 90.f, 0.f}},
        {"off the right edge", {8, 4}, {{{8, 4}, 202}}, 1, {270.f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::fill(std::begin(area->GravityLayer), std::end(area->GravityLayer), std::uint8_t(0));
        for (const Flow& f : k.flow) area->GravityLayer[MapCellIndex(f.cell.row, f.cell.col)] = std::uint8_t(f.code);
        platform::Node* node = platform::Node::create();
        platform::Ref<platform::Node> hold(node);
        m_board->addChild(node);
        auto* arrow = new ArrowEffectTuto();
        arrow->m_pArrow = node;
        arrow->m_nCol = arrow->m_nStartCol = k.start.col;
        arrow->m_nRow = arrow->m_nStartRow = k.start.row;
        arrow->m_bActive = true;
        board().m_vecArrowEffect.push_back(arrow);

        board().Play_Arrow_Effect_NextTarget();
        EXPECT_EQ(board().m_nArrowStep, 1);
        EXPECT_EQ(m_board->runningActionCountByTag(PuzzlePlaytuto::kTagGravityArrows), 1);
        std::vector<float> turns;
        int steps = 1;
        for (int frame = 0; frame < 600 && !board().m_vecArrowEffect.empty(); ++frame) {
            // Each step's turn takes 0.1 s: read it just before the next step.
            if (frame % 10 == 8) turns.push_back(node->rotation());
            step(1);
            steps = std::max(steps, board().m_nArrowStep);
        }
        EXPECT_TRUE(board().m_vecArrowEffect.empty());
        EXPECT_EQ(board().m_nArrowStep, 0);
        EXPECT_EQ(steps, k.steps);
        EXPECT_EQ(node->parent(), nullptr);
        EXPECT_EQ(m_board->runningActionCountByTag(PuzzlePlaytuto::kTagGravityArrows), 0);
        turns.resize(std::min(turns.size(), k.turns.size()));
        EXPECT_EQ(turns, k.turns);
    }

    // Ending them early stops the pending step.
    area->GravityLayer[MapCellIndex(4, 4)] = 204;
    platform::Node* node = platform::Node::create();
    m_board->addChild(node);
    auto* arrow = new ArrowEffectTuto{node, 4, 4, 4, 4, true};
    board().m_vecArrowEffect.push_back(arrow);
    board().Play_Arrow_Effect_NextTarget();
    board().Remove_Arrow_Effect();
    EXPECT_EQ(m_board->runningActionCountByTag(PuzzlePlaytuto::kTagGravityArrows), 0);
    EXPECT_TRUE(board().m_vecArrowEffect.empty());
    EXPECT_EQ(board().m_nArrowStep, 0);
}

// ---- the backdrop --------------------------------------------------------------------------------

TEST_F(DemoBoardHintsTest, BackdropFadesInAndOutOverTheVisibleArea) {
    board().setting_Dark_BackGround(true, 0.2f, 0.f);
    auto* backdrop = dynamic_cast<platform::SpriteNode*>(m_board->childByName("tag_back"));
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->frameName(), "back_bg.png");
    EXPECT_EQ(backdrop->localZOrder(), 0);
    EXPECT_FALSE(backdrop->isVisible());
    EXPECT_EQ(backdrop->opacity(), 0);
    EXPECT_EQ(backdrop->contentSize(), runtime().visibleSize());
    EXPECT_EQ(backdrop->color(), platform::Color3B(0, 0, 0));
    step(14);
    EXPECT_TRUE(backdrop->isVisible());
    EXPECT_EQ(backdrop->opacity(), 180);

    board().setting_Dark_BackGround(false, 0.2f, 0.f);
    step(14);
    EXPECT_FALSE(backdrop->isVisible());
    EXPECT_EQ(backdrop->opacity(), 0);

    // Off while hidden: nothing happens. The backdrop is made once.
    board().setting_Dark_BackGround(false, 0.2f, 0.f);
    EXPECT_EQ(backdrop->runningActionCount(), 0);
    board().setting_Dark_BackGround(true, 0.2f, 0.f);
    int named = 0;
    for (platform::Node* child : m_board->children()) named += child->name() == "tag_back" ? 1 : 0;
    EXPECT_EQ(named, 1);
}

}  // namespace
}  // namespace velmora::test
