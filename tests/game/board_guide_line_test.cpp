// The idle hint's special-block suggestions on a booted board: the pair and move searches with
// their rule tables, the memory that makes successive hints rotate, the light edges of each cell
// and the outline they merge into, and when the edges go out again.
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "platform/random.h"
#include "platform/sprite.h"

namespace {

using velmora::test::StillBoardTest;

// A board cell as (row, column).
struct Cell {
    int r, c;
    bool operator<(const Cell& o) const { return r != o.r ? r < o.r : c < o.c; }
    bool operator==(const Cell& o) const { return r == o.r && c == o.c; }
};
using Cells = std::vector<Cell>;

constexpr int kRight = 1, kBottom = 2, kLeft = 4, kTop = 8, kAllEdges = 15;

class BoardGuideLineTest : public StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        PuzzlePlay* b = board();
        b->setBlockPDGuideLock(true);
        b->MatchAble_Action_AllStop(false);
        b->fnUsedGuideBlockInfoAllDestroy();
        fillQuiet();
        // Light edges on every cell, as an area's first build makes them.
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) b->GuideLines[r][c].fnImgCreate(b->getBatchNode(), b->BlockPos[r][c], 100000);
        }
    }

    void sixes(const Cells& cells) {
        for (const Cell& k : cells) putBlock(k.c, k.r, 6);
    }
    static platform::SpriteNode* spriteAt(Cell k) { return board()->Blocks[k.r][k.c].Sprite; }
    static bool wiggles(Cell k) { return spriteAt(k)->actionByTag(PuzzlePlay::kTagHintWiggleA) != nullptr; }
    static bool nudged(Cell k) { return spriteAt(k)->actionByTag(PuzzlePlay::kTagHintWiggleB) != nullptr; }
    // The visible edges of a cell, as a mask of kRight, kBottom, kLeft, kTop.
    static int edges(Cell k) {
        int mask = 0;
        for (int i = 0; i < 4; ++i) {
            const auto& image = board()->GuideLines[k.r][k.c].images[i];
            if (image && image->isVisible()) mask |= 1 << i;
        }
        return mask;
    }
    // Every cell with a visible edge.
    static std::set<Cell> litCells() {
        std::set<Cell> out;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (edges({r, c})) out.insert({r, c});
            }
        }
        return out;
    }
    static int litEdgeCount() {
        int n = 0;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                for (int i = 0; i < 4; ++i) n += (edges({r, c}) >> i) & 1;
            }
        }
        return n;
    }
    static Cells recordCells(const PuzzlePlay::tagUSEDGUIDEBLOCKINFO& used) {
        Cells out;
        for (const platform::Vec2& p : used.cells) out.push_back({int(p.y), int(p.x)});
        return out;
    }
    static void remember(int kind, Cell origin, const Cells& cells) {
        auto used = std::make_unique<PuzzlePlay::tagUSEDGUIDEBLOCKINFO>();
        used->kind = kind;
        used->origin = platform::Vec2(float(origin.c), float(origin.r));
        for (const Cell& k : cells) used->cells.emplace_back(float(k.c), float(k.r));
        board()->GuideInfos.push_back(std::move(used));
    }
    static Cell originOf(const PuzzlePlay::tagUSEDGUIDEBLOCKINFO& used) {
        return {int(used.origin.y), int(used.origin.x)};
    }
};

// ---- the light edges --------------------------------------------------------------------------

TEST_F(BoardGuideLineTest, EdgesAreFourTurnedHiddenPicturesThatFadeInAndOut) {
    PuzzlePlay* b = board();
    PuzzlePlay::tagSPECIALBLOCKGUIDELINE& cell = b->GuideLines[2][3];
    for (int i = 0; i < 4; ++i) {
        platform::SpriteNode* image = cell.images[i].get();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->parent(), b->getBatchNode());
        EXPECT_EQ(image->localZOrder(), 100000);
        EXPECT_EQ(image->position(), b->BlockPos[2][3]);
        EXPECT_FLOAT_EQ(image->rotation(), 90.f * float(i));
        EXPECT_FALSE(image->isVisible());
    }
    EXPECT_FALSE(cell.shown);
    cell.fnImgShow();
    EXPECT_TRUE(cell.shown);
    EXPECT_EQ(edges({2, 3}), kAllEdges);
    EXPECT_EQ(cell.images[0]->opacity(), 0);
    step(framesFor(0.3f));
    EXPECT_EQ(cell.images[0]->opacity(), 255);
    cell.fnImgHide(true);
    EXPECT_FALSE(cell.shown);
    step(framesFor(0.15f));
    EXPECT_EQ(edges({2, 3}), kAllEdges);
    step(framesFor(0.3f));
    EXPECT_EQ(edges({2, 3}), 0);
    cell.fnImgShow();
    cell.fnImgHide(false);
    EXPECT_EQ(edges({2, 3}), 0);

    // Made again, a cell's edges replace the old ones; a cleared board forgets them.
    platform::SpriteNode* old = cell.images[0].get();
    old->retain();
    cell.fnImgCreate(b->getBatchNode(), b->BlockPos[2][3], 100000);
    EXPECT_EQ(old->parent(), nullptr);
    EXPECT_NE(cell.images[0].get(), old);
    old->release();
    b->ClearMap();
    for (const auto& image : b->GuideLines[2][3].images) EXPECT_FALSE(image);
    b->GuideLines[2][3].fnImgShow();  // cells without edges are skipped
    EXPECT_FALSE(b->GuideLineOn);
}

TEST_F(BoardGuideLineTest, TheFirstBuildOfAnAreaGivesEveryCellOnTheBoardItsEdges) {
    PuzzlePlay* b = board();
    b->ClearMap();
    b->FirstSetting_UseBlock();
    b->CreateMapBlock();
    int made = 0;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const bool has = static_cast<bool>(b->GuideLines[r][c].images[3]);
            EXPECT_EQ(has, b->UseBlock[r][c]) << r << "," << c;
            made += has;
        }
    }
    EXPECT_GT(made, 0);
}

// ---- the pair searches -----------------------------------------------------------------------

TEST_F(BoardGuideLineTest, AFiveMatchNextToABombIsSuggestedBeforeAnyMoveAsOneOutline) {
    PuzzlePlay* b = board();
    fillWithMove();
    putBlock(4, 4, 2, SPECIAL_FIVE_MATCH);
    putBlock(4, 5, 3, SPECIAL_BOMB);
    ASSERT_TRUE(b->fnSearchBlockConvex());
    EXPECT_TRUE(wiggles({4, 4}));
    EXPECT_TRUE(wiggles({5, 4}));
    EXPECT_EQ(b->HintSprite, nullptr);
    // The five-match sits below the bomb: their shared edge is hidden.
    EXPECT_EQ(edges({4, 4}), kRight | kBottom | kLeft);
    EXPECT_EQ(edges({5, 4}), kRight | kLeft | kTop);
    EXPECT_EQ(litCells(), (std::set<Cell>{{4, 4}, {5, 4}}));
    EXPECT_TRUE(b->GuideLineOn);
    ASSERT_EQ(b->GuideInfos.size(), 1u);
    EXPECT_EQ(b->GuideInfos[0]->kind, 1);
    EXPECT_EQ(originOf(*b->GuideInfos[0]), (Cell{4, 4}));
    EXPECT_EQ(recordCells(*b->GuideInfos[0]), (Cells{{5, 4}}));
}

TEST_F(BoardGuideLineTest, PairSearchesTakeTheirSpecialsAndFreeNeighboursOnly) {
    PuzzlePlay* b = board();
    const struct {
        const char* name;
        int origin, partner;  // specials at (4, 4) and (4, 5)
        std::function<void(PuzzlePlay*)> setUp;
        int kind;  // the suggestion's kind, 0 when none
    } cases[] = {
        {"five-match and row clearer", SPECIAL_FIVE_MATCH, SPECIAL_ROW, nullptr, 1},
        {"two five-matches", SPECIAL_FIVE_MATCH, SPECIAL_FIVE_MATCH, nullptr, 1},
        {"a five-match and the kind nothing sets", SPECIAL_FIVE_MATCH, 10, nullptr, 0},
        {"a five-match alone", SPECIAL_FIVE_MATCH, SPECIAL_NONE, nullptr, 0},
        {"row and column clearers", SPECIAL_ROW, SPECIAL_COLUMN, nullptr, 3},
        {"bomb and fish", SPECIAL_BOMB, SPECIAL_FISH, nullptr, 3},
        {"a clearer beside a five-match is the five-match's pair", SPECIAL_ROW, SPECIAL_FIVE_MATCH, nullptr, 1},
        {"a web on the partner", SPECIAL_BOMB, SPECIAL_ROW, [](PuzzlePlay* p) { p->Blocks[4][5].TopType = 1; }, 0},
        {"a web on the origin", SPECIAL_FIVE_MATCH, SPECIAL_ROW, [](PuzzlePlay* p) { p->Blocks[4][4].TopType = 1; }, 0},
        {"the partner off the board", SPECIAL_BOMB, SPECIAL_ROW, [](PuzzlePlay* p) { p->UseBlock[4][5] = false; }, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        fillQuiet();
        b->MatchAble_Action_AllStop(false);
        b->fnUsedGuideBlockInfoAllDestroy();
        putBlock(4, 4, 2, ENUM_SPECIAL_BLOCK_TYPE(k.origin));
        putBlock(5, 4, 3, ENUM_SPECIAL_BLOCK_TYPE(k.partner));
        if (k.setUp) k.setUp(b);
        const bool shown = b->fnSearch59SpecialBlockSynthesis() || b->fnSearchSpecialBlockSynthesis();
        EXPECT_EQ(shown, k.kind != 0);
        if (!shown) {
            EXPECT_TRUE(litCells().empty());
            EXPECT_TRUE(b->GuideInfos.empty());
            continue;
        }
        ASSERT_EQ(b->GuideInfos.size(), 1u);
        EXPECT_EQ(b->GuideInfos[0]->kind, k.kind);
        EXPECT_EQ(litCells(), (std::set<Cell>{{4, 4}, {4, 5}}));
    }
}

TEST_F(BoardGuideLineTest, APairAlreadySuggestedEitherWayRoundIsNotSuggestedAgain) {
    PuzzlePlay* b = board();
    putBlock(4, 4, 2, SPECIAL_ROW);
    putBlock(4, 5, 3, SPECIAL_BOMB);
    // Both cells are origins of kind 3: the pair is found from either side.
    ASSERT_TRUE(b->fnSearchSpecialBlockSynthesis());
    b->MatchAble_Action_AllStop(false);
    EXPECT_FALSE(b->fnSearchSpecialBlockSynthesis());
    // A record naming the cells the other way round, or of another kind, or with two cells.
    b->fnUsedGuideBlockInfoAllDestroy();
    remember(3, {5, 4}, {{4, 4}});
    EXPECT_FALSE(b->fnSearchSpecialBlockSynthesis());
    b->fnUsedGuideBlockInfoAllDestroy();
    remember(1, {4, 4}, {{5, 4}});
    remember(3, {4, 4}, {{5, 4}, {6, 4}});
    EXPECT_TRUE(b->fnSearchSpecialBlockSynthesis());
}

// ---- the move searches -----------------------------------------------------------------------

TEST_F(BoardGuideLineTest, MoveSearchesFollowTheirRuleTables) {
    PuzzlePlay* b = board();
    // One rule of each table around the block to move at (4, 4): the search, the step and the
    // cells that line up at the destination (offsets from the block to move).
    const struct {
        const char* name;
        int kind;
        std::function<bool(PuzzlePlay*)> search;
        Cell move;
        Cells cells;
    } cases[] = {
        {"five in a row, moving down", 2, [](PuzzlePlay* p) { return p->fnSearch59BombCreateBlock(0); }, {-1, 0},
         {{-1, -2}, {-1, -1}, {-1, 1}, {-1, 2}}},
        {"five in a column, moving right", 2, [](PuzzlePlay* p) { return p->fnSearch59BombCreateBlock(0); }, {0, 1},
         {{2, 1}, {1, 1}, {-1, 1}, {-2, 1}}},
        {"an L, moving left", 4, [](PuzzlePlay* p) { return p->fnSearchAreaBombCreateBlock(0); }, {0, -1},
         {{1, -1}, {2, -1}, {0, -2}, {0, -3}}},
        {"a T, moving up", 4, [](PuzzlePlay* p) { return p->fnSearchAreaBombCreateBlock(0); }, {1, 0},
         {{1, -1}, {1, 1}, {2, 0}, {3, 0}}},
        {"four in a column, moving left", 5, [](PuzzlePlay* p) { return p->fnSearchLineBombCreateBlock(0); }, {0, -1},
         {{1, -1}, {-1, -1}, {-2, -1}}},
        {"four in a row, moving down", 5, [](PuzzlePlay* p) { return p->fnSearchLineBombCreateBlock(0); }, {-1, 0},
         {{-1, -1}, {-1, 1}, {-1, 2}}},
        {"a square, moving up", 6, [](PuzzlePlay* p) { return p->fnSearchMissileCreateBlock(0); }, {1, 0},
         {{1, 1}, {2, 1}, {2, 0}}},
        {"a square, moving right", 6, [](PuzzlePlay* p) { return p->fnSearchMissileCreateBlock(0); }, {0, 1},
         {{-1, 1}, {-1, 2}, {0, 2}}},
    };
    const Cell origin{4, 4};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        fillQuiet();
        b->MatchAble_Action_AllStop(false);
        b->fnUsedGuideBlockInfoAllDestroy();
        Cells cells;
        for (const Cell& o : k.cells) cells.push_back({origin.r + o.r, origin.c + o.c});
        sixes(cells);
        sixes({origin});
        const platform::Vec2 rest = spriteAt(origin)->position();
        ASSERT_TRUE(k.search(b));
        EXPECT_TRUE(nudged(origin));
        EXPECT_EQ(b->HintPos, rest);
        for (const Cell& cell : cells) EXPECT_TRUE(wiggles(cell));
        const Cell destination{origin.r + k.move.r, origin.c + k.move.c};
        std::set<Cell> lit(cells.begin(), cells.end());
        lit.insert(destination);
        EXPECT_EQ(litCells(), lit);
        ASSERT_EQ(b->GuideInfos.size(), 1u);
        EXPECT_EQ(b->GuideInfos[0]->kind, k.kind);
        EXPECT_EQ(originOf(*b->GuideInfos[0]), origin);
        EXPECT_EQ(recordCells(*b->GuideInfos[0]), cells);
        // The nudge jerks toward the destination (rows grow upward).
        step(framesFor(0.8f));
        const platform::Vec2 delta = spriteAt(origin)->position() - rest;
        EXPECT_NEAR(delta.x, 20.f * float(k.move.c), 1.5f);
        EXPECT_NEAR(delta.y, 20.f * float(k.move.r), 1.5f);
        // The same suggestion is not made twice.
        b->MatchAble_Action_AllStop(false);
        EXPECT_FALSE(k.search(b));
    }
}

TEST_F(BoardGuideLineTest, AnLOfFiveKeepsOnlyItsTwelveOuterEdges) {
    PuzzlePlay* b = board();
    // Moving (4, 4) left to (4, 3) makes a vertical of three at column 3 and a row of three at row 4.
    sixes({{4, 4}, {5, 3}, {6, 3}, {4, 2}, {4, 1}});
    ASSERT_TRUE(b->fnSearchAreaBombCreateBlock(0));
    EXPECT_EQ(litEdgeCount(), 12);
    EXPECT_EQ(edges({4, 3}), kRight | kBottom);
    EXPECT_EQ(edges({5, 3}), kRight | kLeft);
    EXPECT_EQ(edges({6, 3}), kRight | kLeft | kTop);
    EXPECT_EQ(edges({4, 2}), kBottom | kTop);
    EXPECT_EQ(edges({4, 1}), kBottom | kLeft | kTop);
    // The hidden inner edges are left fully opaque.
    EXPECT_EQ(b->GuideLines[4][3].images[3]->opacity(), 255);
}

TEST_F(BoardGuideLineTest, WebsAndSpecialsAllowASuggestionOnlyWhereTheRulesSay) {
    PuzzlePlay* b = board();
    // Five in a row by moving (4, 4) down to (3, 4).
    const Cells row{{3, 2}, {3, 3}, {3, 5}, {3, 6}};
    const struct {
        const char* name;
        std::function<void(PuzzlePlay*)> setUp;
        bool shown;
    } cases[] = {
        {"as laid out", nullptr, true},
        {"a web on a rule cell", [](PuzzlePlay* p) { p->Blocks[3][5].TopType = 1; }, true},
        {"a box on a rule cell", [](PuzzlePlay* p) { p->Blocks[3][5].TopType = 2; }, false},
        {"a web on the block to move", [](PuzzlePlay* p) { p->Blocks[4][4].TopType = 1; }, false},
        {"a web on the destination", [](PuzzlePlay* p) { p->Blocks[3][4].TopType = 1; }, false},
        {"a bomb at the destination", [](PuzzlePlay* p) { p->Blocks[3][4].Special = SPECIAL_BOMB; }, false},
        {"the kind nothing sets at the destination",
         [](PuzzlePlay* p) { p->Blocks[3][4].Special = ENUM_SPECIAL_BLOCK_TYPE(10); }, true},
        {"a special on a rule cell", [](PuzzlePlay* p) { p->Blocks[3][6].Special = SPECIAL_ROW; }, false},
        {"a special on the block to move", [](PuzzlePlay* p) { p->Blocks[4][4].Special = SPECIAL_ROW; }, false},
        {"a rule cell without a block", [](PuzzlePlay* p) { p->releaseCellSpriteFor(2, 3); }, false},
        {"a stone at the destination", [](PuzzlePlay* p) { p->Blocks[3][4].Type = ENUM_BLOCK_TYPE(10); }, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        fillQuiet();
        b->MatchAble_Action_AllStop(false);
        b->fnUsedGuideBlockInfoAllDestroy();
        sixes(row);
        sixes({{4, 4}});
        if (k.setUp) k.setUp(b);
        EXPECT_EQ(b->fnSearch59BombCreateBlock(0), k.shown);
    }
}

TEST_F(BoardGuideLineTest, ThePlainSuggestionLeavesNoRecordAndNoOutline) {
    PuzzlePlay* b = board();
    fillWithMove();
    ASSERT_TRUE(b->fnSearchBlockConvex());
    EXPECT_TRUE(nudged({3, 0}));
    EXPECT_TRUE(wiggles({1, 0}));
    EXPECT_TRUE(wiggles({0, 0}));
    EXPECT_TRUE(b->GuideInfos.empty());
    EXPECT_TRUE(litCells().empty());
    EXPECT_FALSE(b->GuideLineOn);
    // Nothing to suggest at all: nothing shows.
    b->MatchAble_Action_AllStop(false);
    fillQuiet();
    EXPECT_FALSE(b->fnSearchBlockConvex());
    EXPECT_TRUE(b->MatchAbleSprites.empty());
    EXPECT_EQ(b->HintSprite, nullptr);
    EXPECT_TRUE(litCells().empty());
}

// ---- rotation ----------------------------------------------------------------------------------

TEST_F(BoardGuideLineTest, SuccessiveHintsRotateThroughTheCandidatesAndThenStartOver) {
    PuzzlePlay* b = board();
    platform::random::seed(11);
    // Two five-in-a-row moves, far apart: (1, 4) down and (7, 4) up. Each also lines up four
    // (kind 5) in two ways.
    sixes({{1, 4}, {0, 2}, {0, 3}, {0, 5}, {0, 6}});
    sixes({{7, 4}, {8, 2}, {8, 3}, {8, 5}, {8, 6}});
    std::set<Cell> fives;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(b->fnSearchBlockConvex());
        ASSERT_EQ(b->GuideInfos.size(), std::size_t(i + 1));
        EXPECT_EQ(b->GuideInfos.back()->kind, 2);
        fives.insert(originOf(*b->GuideInfos.back()));
        // Every call stops the last hint before it looks: one suggestion is lit at a time.
        EXPECT_EQ(litCells().size(), 5u);
    }
    EXPECT_EQ(fives, (std::set<Cell>{{1, 4}, {7, 4}}));
    // Then the four lines of four, each once, and no suggestion twice.
    std::set<std::pair<Cell, Cells>> fours;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(b->fnSearchBlockConvex());
        ASSERT_EQ(b->GuideInfos.size(), std::size_t(3 + i));
        EXPECT_EQ(b->GuideInfos.back()->kind, 5);
        fours.insert({originOf(*b->GuideInfos.back()), recordCells(*b->GuideInfos.back())});
    }
    EXPECT_EQ(fours.size(), 4u);
    // Everything shown: kind 6 finds nothing new, the memory is dropped and the hints start over.
    ASSERT_TRUE(b->fnSearchBlockConvex());
    ASSERT_EQ(b->GuideInfos.size(), 1u);
    EXPECT_EQ(b->GuideInfos[0]->kind, 2);
}

TEST_F(BoardGuideLineTest, ALongMemoryIsDroppedWhenASearchFindsNothingNew) {
    PuzzlePlay* b = board();
    putBlock(4, 4, 2, SPECIAL_ROW);
    putBlock(4, 5, 3, SPECIAL_BOMB);
    // Six records of another kind: kinds 1 and 2 fail, the memory stays, kind 3 shows.
    for (int i = 0; i < 6; ++i) remember(6, {0, i}, {{1, i}, {1, i + 1}, {0, i + 1}});
    remember(3, {4, 4}, {{5, 4}});
    ASSERT_EQ(b->GuideInfos.size(), 7u);
    // Seven records: kind 1 fails, the memory is dropped, kind 1 fails again, then kind 3 shows
    // the pair that had been remembered.
    ASSERT_TRUE(b->fnSearchBlockConvex());
    ASSERT_EQ(b->GuideInfos.size(), 1u);
    EXPECT_EQ(b->GuideInfos[0]->kind, 3);
    // Below seven the memory holds: the pair is not suggested again, nothing else is on the board.
    EXPECT_FALSE(b->fnSearchSpecialBlockSynthesis());
    // The memory outlives a cleared board (a new level starts with it).
    b->ClearMap();
    EXPECT_EQ(b->GuideInfos.size(), 1u);
}

// ---- when the edges go out --------------------------------------------------------------------

TEST_F(BoardGuideLineTest, TheEdgesGoOutAtOnceOnAStopAndFadeWhenTheHintTimesOut) {
    PuzzlePlay* b = board();
    putBlock(4, 4, 2, SPECIAL_FIVE_MATCH);
    putBlock(5, 4, 3, SPECIAL_FIVE_MATCH);
    ASSERT_TRUE(b->fnSearch59SpecialBlockSynthesis());
    step(framesFor(0.3f));
    // A block removed (or a swap started) stops its hint: the edges go at once.
    b->MatchAble_Action_Stop(spriteAt({4, 4}));
    EXPECT_TRUE(litCells().empty());
    EXPECT_FALSE(b->GuideLineOn);

    b->MatchAble_Action_AllStop(false);
    b->fnUsedGuideBlockInfoAllDestroy();
    ASSERT_TRUE(b->fnSearch59SpecialBlockSynthesis());
    step(framesFor(0.3f));
    // The hint timing out fades them over 0.3 s.
    b->MatchAble_Action_AllStop(true);
    EXPECT_FALSE(b->GuideLineOn);
    EXPECT_EQ(litCells().size(), 2u);
    step(framesFor(0.3f));
    EXPECT_TRUE(litCells().empty());
    // With nothing lit, a stop touches no edge.
    b->GuideLines[0][0].fnImgShow();
    b->fnSpecialBlockGuideLineInit(false);
    EXPECT_EQ(edges({0, 0}), kAllEdges);
}

TEST_F(BoardGuideLineTest, TheIdleBoardShowsASpecialSuggestionAndFadesItWithTheHint) {
    PuzzlePlay* b = board();
    putBlock(4, 4, 2, SPECIAL_FIVE_MATCH);
    putBlock(4, 5, 3, SPECIAL_COLUMN);  // the cell above
    b->setBlockPDGuideLock(false);
    b->IdleTime = 0.f;
    b->HintReady = true;
    int n = 0;
    while (n < 600 && !b->GuideLineOn) {
        step(1);
        ++n;
    }
    ASSERT_TRUE(b->GuideLineOn);
    EXPECT_EQ(litCells(), (std::set<Cell>{{4, 4}, {5, 4}}));
    while (n < 1200 && b->GuideLineOn) {
        step(1);
        ++n;
    }
    EXPECT_FALSE(b->GuideLineOn);
    step(framesFor(0.3f));
    EXPECT_TRUE(litCells().empty());
}

}  // namespace
