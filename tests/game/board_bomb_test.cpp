// The bomb on a board in play: the square of a blast, what each cell of it does, the shock wave
// around it, the quake, the explosion picture, the second blasts and the debris; and the fish's
// hit on its four neighbours with its streaks.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "fx/FxManager.h"
#include "board_still_fixture.h"
#include "platform/action.h"
#include "platform/render.h"
#include "platform/sprite.h"

namespace {

struct Cell {
    int col;
    int row;
};

class BoardBombTest : public velmora::test::StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        unmetMissions(30);
        fillQuiet();
    }
public:
    // A still, quiet board again between the cases of a table.
    void fresh() {
        inPlay();
        fillQuiet();
    }

    using StillBoardTest::board;
    // A block of that level code in the cell, made at once, the cell freed.
    BlockType& put(Cell at, int code, ENUM_SPECIAL_BLOCK_TYPE special = SPECIAL_NONE) {
        PuzzlePlay* b = board();
        b->releaseCellSpriteFor(at.col, at.row);
        b->Blocks[at.row][at.col] = BlockType();
        b->UseBlock[at.row][at.col] = true;
        b->BlockMoveLock[at.row][at.col] = false;
        BlockType& cell = b->MakeBlockSprite(at.col, at.row, code, b->getBatchNode(), false);
        EXPECT_NE(cell.Sprite, nullptr);
        cell.Special = special;
        return cell;
    }
    void empty(Cell at) {
        board()->releaseCellSpriteFor(at.col, at.row);
        board()->Blocks[at.row][at.col] = BlockType();
    }
    // A named child on the cell's sprite (a web "Spider", a box part or a glow).
    static void addPart(BlockType& cell, const char* name) {
        platform::SpriteNode* p = platform::SpriteNode::createWithFrameName("map_top_web.png");
        ASSERT_NE(p, nullptr);
        p->setName(name);
        cell.Sprite->addChild(p, 10);
    }
    BlockType& at(Cell c) { return board()->Blocks[c.row][c.col]; }
    platform::Vec2 centre(Cell c) { return board()->BlockPos[c.row][c.col]; }

    // The board's own children of a frame.
    std::vector<platform::SpriteNode*> effects(const std::string& frame, platform::Node* parent = nullptr) {
        std::vector<platform::SpriteNode*> out;
        for (platform::Node* child : (parent ? parent : board())->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(child);
            if (s && s->frameName() == frame) out.push_back(s);
        }
        return out;
    }
    int boomPictures() {
        int n = 0;
        for (platform::Node* child : board()->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(child);
            if (s && s->frameName().rfind("eff_bomb_", 0) == 0 && child->localZOrder() != 30000) ++n;
        }
        return n;
    }
    // The start scale of the explosion picture (its "eff_bomb_f_1.png" starts at the full size).
    float pictureSize() {
        std::vector<platform::SpriteNode*> f1 = effects("eff_bomb_f_1.png");
        return f1.empty() ? 0.f : f1.back()->scale();
    }
    float pendingFall() {
        platform::Action* fall = board()->actionByTag(PuzzlePlay::kTagFall);
        return fall ? fall->duration() : -1.f;
    }
    static bool near(const platform::Vec2& a, const platform::Vec2& b) {
        return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
    }
};

// ---- the square ---------------------------------------------------------------------------------

TEST_F(BoardBombTest, BlastRemovesItsFullSquareClippedToTheBoard) {
    struct Case {
        int col, row, radius;
        bool onBoardCentre;  // the centre cell's block is taken
        int removed;         // blocks gone, centre included
        float picture;       // start scale of the picture: its scale + 0.3
    };
    const Case cases[] = {
        {4, 4, 2, true, 25, 1.8f},   // a fired bomb: 5 x 5 with corners
        {0, 0, 2, true, 9, 1.8f},    // corner: 8 cells around the centre
        {8, 8, 2, true, 9, 1.8f},
        {0, 4, 2, true, 15, 1.8f},   // edge
        {4, 4, 4, true, 81, 2.8f},   // two bombs: the whole board
        {4, 4, 1, false, 8, 1.3f},   // two fish: 3 x 3, the centre left alone
        {4, 4, -2, false, 24, 1.8f}, // the gun's shot: radius 2 without the centre
        {4, 4, 0, false, 0, 1.8f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.col << "," << k.row << " r" << k.radius);
        fresh();
        PuzzlePlay* b = board();
        b->Boom_Crash_Part1(k.col, k.row, k.radius, 0.f);
        const int r = k.radius < 0 ? 2 : k.radius;
        int removed = 0;
        for (int row = 0; row < 9; ++row) {
            for (int col = 0; col < 9; ++col) {
                const bool gone = b->Blocks[row][col].Sprite == nullptr;
                removed += gone ? 1 : 0;
                const bool isCentre = col == k.col && row == k.row;
                const bool inSquare = std::abs(col - k.col) <= r && std::abs(row - k.row) <= r;
                EXPECT_EQ(gone, isCentre ? k.onBoardCentre : inSquare) << col << "," << row;
            }
        }
        EXPECT_EQ(removed, k.removed);
        EXPECT_FLOAT_EQ(pictureSize(), k.picture);
        EXPECT_EQ(b->ScorePerBlock, 15);  // once per blast
        step(80);
        EXPECT_EQ(boomPictures(), 0);
    }
}

TEST_F(BoardBombTest, BlastWithCentreOffTheBoard) {
    PuzzlePlay* b = board();
    // A positive radius still reaches the cells on the board.
    b->Boom_Crash_Part1(-1, 4, 2, 0.f);
    int removed = 0;
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) removed += b->Blocks[row][col].Sprite ? 0 : 1;
    }
    EXPECT_EQ(removed, 10);  // columns 0 and 1, rows 2 to 6
    EXPECT_EQ(b->getBatchNode()->runningActionCountByTag(2312), 0);  // no quake without a centre
    // A negative radius off the board blasts nothing, but still owns the fall.
    fillQuiet();
    b->Boom_Crash_Part1(9, 9, -2, 0.3f);
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) EXPECT_NE(b->Blocks[row][col].Sprite, nullptr);
    }
    EXPECT_NEAR(pendingFall(), 0.8f, 1e-5);
    EXPECT_EQ(b->ScorePerBlock, 20);
}

TEST_F(BoardBombTest, BlastOwnsTheFallAndRemovesWithItsDelay) {
    PuzzlePlay* b = board();
    b->fnPuzzlePlayCheckAction(3.f, true);
    const std::size_t mark = logSince().size();
    platform::SpriteNode* corner = at({2, 2}).Sprite;
    corner->retain();
    b->Boom_Crash_Part1(4, 4, 2, 0.2f);
    EXPECT_TRUE(hasLog("stopAllActions Point :: 8", mark));
    EXPECT_EQ(b->runningActionCountByTag(PuzzlePlay::kTagFall), 1);
    EXPECT_NEAR(pendingFall(), 0.7f, 1e-5);
    EXPECT_EQ(at({2, 2}).Sprite, nullptr);  // the record is cleared at once
    step(12);                               // 0.183 s: the square's blocks still wait
    EXPECT_FLOAT_EQ(corner->scale(), 0.5f);
    step(30);
    EXPECT_EQ(corner->parent(), nullptr);  // shrunk and gone
    corner->release();
    EXPECT_EQ(plays("Explosion"), 1);
    // A second blast replaces the pending fall.
    b->Boom_Crash_Part1(4, 4, 1, 1.f);
    EXPECT_EQ(b->runningActionCountByTag(PuzzlePlay::kTagFall), 1);
    EXPECT_NEAR(pendingFall(), 1.5f, 1e-5);
}

TEST_F(BoardBombTest, CellsOfTheSquareReactByTheirKind) {
    PuzzlePlay* b = board();
    put({3, 4}, 30);  // drop object
    b->BlockMoveLock[4][5] = true;
    BlockType& webbed = at({4, 5});
    webbed.TopType = 1;
    addPart(webbed, "Spider");
    BlockType& boxed = at({4, 3});
    boxed.TopType = 2;
    addPart(boxed, "BoxBottom");
    b->TurnHit[3][4] = true;
    put({2, 2}, 4, SPECIAL_ROW);
    put({6, 6}, 7);  // balloon
    const int rowClears = b->getBreakSpecialLineWidth();

    b->Boom_Crash_Part1(4, 4, 2, 0.f);
    EXPECT_EQ(at({3, 4}).Type, BLOCK_DROP_OBJECT_1);
    EXPECT_NE(at({3, 4}).Sprite, nullptr);
    EXPECT_NE(at({5, 4}).Sprite, nullptr);  // busy
    EXPECT_NE(at({4, 5}).Sprite, nullptr);  // only the web breaks
    EXPECT_EQ(at({4, 5}).TopType, 0);
    EXPECT_NE(at({4, 3}).Sprite, nullptr);  // only the box is hit
    EXPECT_EQ(at({4, 3}).TopType, 0);
    EXPECT_FALSE(b->TurnHit[3][4]);
    EXPECT_EQ(b->getBreakSpecialLineWidth(), rowClears + 1);  // fired at once
    EXPECT_EQ(at({6, 6}).Sprite, nullptr);
    EXPECT_TRUE(b->BlockMoveLock[6][6]);  // busy while the balloon bursts
    step(8);
    EXPECT_EQ(at({4, 5}).Sprite->childByName("Spider"), nullptr);
    step(60);
    EXPECT_FALSE(b->BlockMoveLock[6][6]);
}

// ---- the shock wave -----------------------------------------------------------------------------

TEST_F(BoardBombTest, ShockWavePushesTheRingOutAndBack) {
    struct Push {
        Cell cell;
        float dx, dy;
    };
    // Around (4, 4) with radius 2: every block just outside the square's edges.
    const Push pushes[] = {
        {{2, 7}, -5, 10}, {{1, 6}, -10, 5},                                     // top-left corner
        {{1, 5}, -15, 0}, {{1, 4}, -15, 0}, {{1, 3}, -15, 0},                   // left edge
        {{1, 2}, -10, -5}, {{2, 1}, -5, -10},                                   // bottom-left corner
        {{3, 1}, 0, -15}, {{4, 1}, 0, -15}, {{5, 1}, 0, -15},                   // bottom edge
        {{6, 1}, 5, -10}, {{7, 2}, 10, -5},                                     // bottom-right corner
        {{7, 3}, 15, 0}, {{7, 4}, 15, 0}, {{7, 5}, 15, 0},                      // right edge
        {{7, 6}, 10, 5}, {{6, 7}, 5, 10},                                       // top-right corner
        {{3, 7}, 0, 15}, {{4, 7}, 0, 15}, {{5, 7}, 0, 15},                      // top edge
    };
    PuzzlePlay* b = board();
    b->Boom_Crash_Part1(4, 4, 2, 0.f);
    step(10);  // 0.15 s: out
    for (const Push& p : pushes) {
        SCOPED_TRACE(testing::Message() << p.cell.col << "," << p.cell.row);
        EXPECT_TRUE(near(at(p.cell).Sprite->position(), centre(p.cell) + platform::Vec2(p.dx, p.dy)));
    }
    for (Cell still : {Cell{1, 7}, Cell{7, 7}, Cell{1, 1}, Cell{7, 1}, Cell{0, 4}, Cell{4, 8}}) {
        EXPECT_TRUE(near(at(still).Sprite->position(), centre(still))) << still.col << "," << still.row;
    }
    step(9);  // 0.3 s: back
    for (const Push& p : pushes) EXPECT_TRUE(near(at(p.cell).Sprite->position(), centre(p.cell)));
}

TEST_F(BoardBombTest, ShockWaveOnlyFromRemovedBorderBlocksAndOnlyOnColours) {
    PuzzlePlay* b = board();
    put({2, 4}, 30);                    // a drop object on the left edge: (1, 4) stays
    b->BlockMoveLock[4][6] = true;      // a busy right-edge cell: (7, 4) stays
    // A special on a corner (of a kind that does nothing when fired): (1, 2) and (2, 1) stay.
    put({2, 2}, 4, static_cast<ENUM_SPECIAL_BLOCK_TYPE>(3));
    put({4, 7}, 30);                    // an outside drop object is not pushed
    BlockType& glowing = at({1, 5});
    addPart(glowing, "eff_union");
    put({7, 5}, 2, SPECIAL_BOTTOM_HIT_1);  // a pending second blast blinks again
    b->Boom_Crash_Part1(4, 4, 2, 0.f);
    step(10);
    for (Cell still : {Cell{1, 4}, Cell{7, 4}, Cell{1, 2}, Cell{2, 1}, Cell{4, 7}}) {
        ASSERT_NE(at(still).Sprite, nullptr) << still.col << "," << still.row;
        EXPECT_TRUE(near(at(still).Sprite->position(), centre(still))) << still.col << "," << still.row;
    }
    EXPECT_TRUE(near(at({1, 5}).Sprite->position(), centre({1, 5}) + platform::Vec2(-15.f, 0.f)));
    EXPECT_EQ(at({1, 5}).Sprite->childByName("eff_union"), nullptr);
    EXPECT_TRUE(near(at({7, 5}).Sprite->position(), centre({7, 5}) + platform::Vec2(15.f, 0.f)));
    EXPECT_EQ(at({7, 5}).Sprite->runningActionCountByTag(PuzzlePlay::kTagSpecialBlink), 1);

    // A blast in the corner pushes nothing off the board: only (3, 0..2) and (0..2, 3) move.
    fresh();
    b->Boom_Crash_Part1(0, 0, 2, 0.f);
    step(10);
    EXPECT_TRUE(near(at({3, 1}).Sprite->position(), centre({3, 1}) + platform::Vec2(15.f, 0.f)));
    EXPECT_TRUE(near(at({3, 2}).Sprite->position(), centre({3, 2}) + platform::Vec2(10.f, 5.f)));
    EXPECT_TRUE(near(at({2, 3}).Sprite->position(), centre({2, 3}) + platform::Vec2(5.f, 10.f)));
    EXPECT_TRUE(near(at({0, 3}).Sprite->position(), centre({0, 3}) + platform::Vec2(0.f, 15.f)));
    EXPECT_TRUE(near(at({3, 0}).Sprite->position(), centre({3, 0}) + platform::Vec2(15.f, 0.f)));
    EXPECT_TRUE(near(at({3, 3}).Sprite->position(), centre({3, 3})));
}

TEST_F(BoardBombTest, ShockWaveIgnoresCellsWithoutAColourBlock) {
    PuzzlePlay* b = board();
    BlockType nothing;
    b->Boom_Crash_ShockWaveAction(nothing, platform::Vec2(0.f, 0.f), 3);  // no sprite: nothing
    BlockType& drop = put({4, 4}, 30);
    const platform::Vec2 before = drop.Sprite->position();
    b->Boom_Crash_ShockWaveAction(drop, centre({4, 4}), 7);
    EXPECT_EQ(drop.Sprite->runningActionCount(), 0);
    EXPECT_TRUE(near(drop.Sprite->position(), before));
    // An unknown code is a push by nothing: the block stays where it stands.
    BlockType& plain = at({5, 5});
    b->Boom_Crash_ShockWaveAction(plain, centre({5, 5}), 12);
    step(10);
    EXPECT_TRUE(near(plain.Sprite->position(), centre({5, 5})));
}

// ---- quake, picture, debris ---------------------------------------------------------------------

TEST_F(BoardBombTest, QuakeShakesTheBatchSevenStepsAndReplacesARunningOne) {
    PuzzlePlay* b = board();
    platform::Node* batch = b->getBatchNode();
    b->Action_Quake();
    step(3);
    b->Action_Quake();
    EXPECT_EQ(batch->runningActionCountByTag(2312), 1);
    EXPECT_NEAR(batch->actionByTag(2312)->duration(), 7 * 0.07f, 1e-5);
    step(10);
    EXPECT_LE(std::fabs(batch->position().x), 4.01f);
    EXPECT_FALSE(near(batch->position(), platform::Vec2(0.f, 0.f)));
    step(21);  // 0.5 s after the second start
    EXPECT_EQ(batch->runningActionCountByTag(2312), 0);
    EXPECT_TRUE(near(batch->position(), platform::Vec2(0.f, 0.f)));
}

TEST_F(BoardBombTest, ExplosionPictureHasItsFifteenPiecesAndSound) {
    PuzzlePlay* b = board();
    b->Create_Eff_Boom(3, 5, 1.5f, BLOCK_EMPTY);
    const std::vector<std::string> blended = {"eff_bomb_a_2.png", "eff_bomb_b_2.png", "eff_bomb_c_2.png",
                                              "eff_bomb_c_3.png", "eff_bomb_d_2.png", "eff_bomb_d_3.png",
                                              "eff_bomb_e_2.png", "eff_bomb_f_3.png", "eff_bomb_g_4.png"};
    int pieces = 0;
    for (platform::Node* child : b->children()) {
        auto* s = dynamic_cast<platform::SpriteNode*>(child);
        if (!s || s->frameName().rfind("eff_bomb_", 0) != 0) continue;
        ++pieces;
        const std::string frame = s->frameName();
        SCOPED_TRACE(frame);
        EXPECT_TRUE(near(s->position(), centre({3, 5})));
        EXPECT_EQ(child->localZOrder(), frame == "eff_bomb_f_3.png" ? 7999 : 10000);
        const bool isBlended = std::find(blended.begin(), blended.end(), frame) != blended.end();
        EXPECT_EQ(s->blend().src == platform::blend::kOneMinusDstColor, isBlended);
        EXPECT_EQ(s->isVisible(), frame.rfind("eff_bomb_a_", 0) == 0);
    }
    EXPECT_EQ(pieces, 15);
    EXPECT_FLOAT_EQ(effects("eff_bomb_a_1.png")[0]->scale(), 1.8f * 0.36f);
    EXPECT_EQ(plays("Explosion"), 1);
    step(76);  // the longest piece ends after 1.225 s
    EXPECT_EQ(boomPictures(), 0);
    // No picture for a cell off the board.
    b->Create_Eff_Boom(9, 0, 1.5f, BLOCK_EMPTY);
    EXPECT_EQ(boomPictures(), 0);
}

TEST_F(BoardBombTest, DebrisFallsAwayAfterTheDelay) {
    PuzzlePlay* b = board();
    platform::Node* batch = b->getBatchNode();
    const platform::Vec2 pos(10.f, 20.f);
    b->CreateEffect_LineBoomCrash(pos, 0.5f);
    std::vector<platform::SpriteNode*> pieces;
    for (int i = 1; i <= 4; ++i) {
        std::vector<platform::SpriteNode*> found =
            effects("eff_hor_big_center_piece000" + std::to_string(i) + ".png", batch);
        ASSERT_EQ(found.size(), 1u) << i;
        pieces.push_back(found[0]);
        EXPECT_EQ(found[0]->localZOrder(), 2100);
        EXPECT_FALSE(found[0]->isVisible());
        const platform::Vec2 d = found[0]->position() - pos;
        EXPECT_FLOAT_EQ(std::fabs(d.x), 10.f);
        EXPECT_FLOAT_EQ(std::fabs(d.y), 10.f);
    }
    EXPECT_FALSE(near(pieces[0]->position(), pieces[3]->position()));  // one per quadrant
    step(32);
    EXPECT_TRUE(pieces[0]->isVisible());
    step(120);  // 0.5 + 2.0 s
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(effects("eff_hor_big_center_piece000" + std::to_string(i) + ".png", batch).empty());
    }
}

// ---- the second blasts --------------------------------------------------------------------------

TEST_F(BoardBombTest, SecondBlastOfEachPendingCell) {
    struct Case {
        int radius;
        float picture;  // 0: none
        int removed;
    };
    for (const Case& k : {Case{2, 1.8f, 25 - 1}, Case{4, 2.8f, 81 - 1}, Case{3, 0.f, 49 - 1}}) {
        SCOPED_TRACE(k.radius);
        fresh();
        PuzzlePlay* b = board();
        put({4, 4}, 2, SPECIAL_BOTTOM_HIT_1);
        BlockType& stone = at({3, 3});
        stone.Type = BLOCK_STONE;  // a stone tile is only flagged for the turn's stone hits
        stone.Hp = 2;              // and takes one hit from them, which leaves it standing
        const std::size_t mark = logSince().size();
        b->Boom_Crash_Part2(k.radius);
        int removed = 0;
        for (int row = 0; row < 9; ++row) {
            for (int col = 0; col < 9; ++col) removed += b->Blocks[row][col].Sprite ? 0 : 1;
        }
        EXPECT_EQ(removed, k.removed);  // the stone stays
        EXPECT_NE(at({3, 3}).Sprite, nullptr);
        EXPECT_FLOAT_EQ(pictureSize(), k.picture);
        EXPECT_EQ(b->ScorePerBlock, 15);
        EXPECT_TRUE(hasLog("stopAllActions Point :: 22", mark));
        EXPECT_NEAR(pendingFall(), 0.5f, 1e-5);
        step(80);
    }
}

TEST_F(BoardBombTest, PendingCellHitByAnotherStillBlastsOnItsOwn) {
    PuzzlePlay* b = board();
    put({4, 4}, 2, SPECIAL_BOTTOM_HIT_1);
    put({5, 5}, 3, SPECIAL_BOTTOM_HIT_1);
    b->Boom_Crash_Part2(2);
    EXPECT_EQ(at({5, 5}).Sprite, nullptr);
    EXPECT_EQ(at({7, 7}).Sprite, nullptr);  // only in the square of (5, 5)
    EXPECT_NE(at({7, 8}).Sprite, nullptr);
    EXPECT_NE(at({1, 1}).Sprite, nullptr);
}

TEST_F(BoardBombTest, BigPendingCellsBlastSoThatTheCascadeEnds) {
    PuzzlePlay* b = board();
    // The cascade hands every pending blast, the big kind included, to the second blast.
    put({1, 1}, 2, SPECIAL_BOTTOM_HIT_2);
    put({7, 7}, 2, SPECIAL_BOTTOM_HIT_1);
    b->Boom_Crash_Part2(2);
    EXPECT_EQ(b->getBlockCount(BLOCK_EMPTY, SPECIAL_BOTTOM_HIT_2), 0);
    EXPECT_EQ(b->getBlockCount(BLOCK_EMPTY, SPECIAL_BOTTOM_HIT_1), 0);
    EXPECT_EQ(at({3, 3}).Sprite, nullptr);
    EXPECT_EQ(at({5, 5}).Sprite, nullptr);
    EXPECT_NE(at({4, 4}).Sprite, nullptr);
    // The big second blast: 5 x 5 around each big pending cell, picture 1.5; plain ones wait.
    fresh();
    put({0, 8}, 2, SPECIAL_BOTTOM_HIT_1);
    put({6, 2}, 2, SPECIAL_BOTTOM_HIT_2);
    b->Boom_Crash_Part2_Big();
    EXPECT_EQ(at({6, 2}).Sprite, nullptr);
    EXPECT_EQ(at({8, 0}).Sprite, nullptr);
    EXPECT_EQ(at({4, 4}).Sprite, nullptr);
    EXPECT_NE(at({3, 4}).Sprite, nullptr);
    EXPECT_EQ(at({0, 8}).Special, SPECIAL_BOTTOM_HIT_1);
    EXPECT_FLOAT_EQ(pictureSize(), 1.8f);
    // A pending cell without a block is dropped rather than found by every cascade.
    fresh();
    empty({2, 2});
    at({2, 2}).Special = SPECIAL_BOTTOM_HIT_1;
    b->Boom_Crash_Part2(2);
    EXPECT_EQ(at({2, 2}).Special, SPECIAL_NONE);
}

// Timed steps of a blast that are cancelled (the board cleared, its actions stopped) keep nothing
// alive: the sanitizer build checks for leaks at exit.
TEST_F(BoardBombTest, CancelledBlastLeavesNothingBehind) {
    PuzzlePlay* b = board();
    put({5, 5}, 7);
    b->Boom_Crash_Part1(4, 4, 2, 1.f);
    b->Square_Crash_Effect(4, 4, 1);
    b->CreateEffect_LineBoomCrash(platform::Vec2(0.f, 0.f), 1.f);
    b->Action_Quake();
    step(3);
    b->ClearMap();
    b->stopActions();
    // The balloon's show runs on the effect layer; its end would restart the fall.
    if (FxManager* fx = FxManager::PeekInstance()) fx->stopActions();
    step(200);
    EXPECT_EQ(b->runningActionCountByTag(PuzzlePlay::kTagFall), 0);
}

// ---- the four-neighbour hit ---------------------------------------------------------------------

class BoardBombSquareHitTest : public BoardBombTest {};

TEST_F(BoardBombSquareHitTest, EachKindOfNeighbour) {
    struct Case {
        const char* name;
        void (*setup)(BoardBombSquareHitTest&);
        int score;        // ScorePerBlock gained (-1: the fired special's business)
        int removed;      // 1 removed, 0 stays, -1 the dispatcher's business
        int fired;        // row clears fired
    };
    const Case cases[] = {
        {"plain", [](BoardBombSquareHitTest&) {}, 5, 1, 0},
        {"empty", [](BoardBombSquareHitTest& t) { t.empty({4, 4}); }, 0, 1, 0},
        {"drop object", [](BoardBombSquareHitTest& t) { t.put({4, 4}, 31); }, 0, 0, 0},
        {"pending second blast", [](BoardBombSquareHitTest& t) { t.put({4, 4}, 2, SPECIAL_BOTTOM_HIT_1); }, 0, 0,
         0},
        {"web",
         [](BoardBombSquareHitTest& t) {
             t.at({4, 4}).TopType = 1;
             addPart(t.at({4, 4}), "Spider");
         },
         5, 0, 0},
        {"box",
         [](BoardBombSquareHitTest& t) {
             t.at({4, 4}).TopType = 2;
             addPart(t.at({4, 4}), "BoxBottom");
         },
         5, 0, 0},
        {"busy", [](BoardBombSquareHitTest& t) { t.board()->BlockMoveLock[4][4] = true; }, 5, 0, 0},
        {"row clearer", [](BoardBombSquareHitTest& t) { t.put({4, 4}, 4, SPECIAL_ROW); }, -1, -1, 1},
        {"special that does nothing",
         [](BoardBombSquareHitTest& t) { t.put({4, 4}, 4, static_cast<ENUM_SPECIAL_BLOCK_TYPE>(3)); }, 5, 0, 0},
        {"not part of the board", [](BoardBombSquareHitTest& t) { t.board()->UseBlock[4][4] = false; }, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fresh();
        PuzzlePlay* b = board();
        k.setup(*this);
        const int rowClears = b->getBreakSpecialLineWidth();
        const int topBefore = at({4, 4}).TopType;
        b->Square_Crash(4, 4, 0);
        if (k.score >= 0) {
            EXPECT_EQ(b->ScorePerBlock, 10 + k.score);
        } else {
            EXPECT_GE(b->ScorePerBlock, 15);
        }
        if (k.removed >= 0) {
            EXPECT_EQ(at({4, 4}).Sprite == nullptr, k.removed == 1);
        }
        EXPECT_EQ(b->getBreakSpecialLineWidth(), rowClears + k.fired);
        if (topBefore != 0) {
            EXPECT_EQ(at({4, 4}).TopType, 0);
        }
        step(20);
    }
}

TEST_F(BoardBombSquareHitTest, NeighboursOffTheBoardAreIgnored) {
    PuzzlePlay* b = board();
    for (Cell c : {Cell{-1, 0}, Cell{0, 9}, Cell{9, 8}, Cell{8, -1}}) b->Square_Crash(c.col, c.row, 0);
    EXPECT_EQ(b->ScorePerBlock, 10);
    // A fish in the corner: its two neighbours on the board are struck.
    b->Square_Crash(-1, 0, 0);
    b->Square_Crash(0, 1, 0);
    b->Square_Crash(1, 0, 0);
    b->Square_Crash(0, -1, 0);
    EXPECT_EQ(b->ScorePerBlock, 20);
    EXPECT_EQ(at({0, 1}).Sprite, nullptr);
    EXPECT_EQ(at({1, 0}).Sprite, nullptr);
}

TEST_F(BoardBombSquareHitTest, BalloonCellStaysBusyWhileItBursts) {
    PuzzlePlay* b = board();
    put({3, 3}, 7);
    b->Square_Crash(3, 3, 0);
    EXPECT_EQ(at({3, 3}).Sprite, nullptr);
    EXPECT_TRUE(b->BlockMoveLock[3][3]);
    step(60);
    EXPECT_FALSE(b->BlockMoveLock[3][3]);
}

TEST_F(BoardBombSquareHitTest, StreaksFlyOutInTheirDirection) {
    struct Case {
        int direction;
        float dx, dy, rotation;
    };
    const Case cases[] = {{0, -1, 0, 180}, {1, 0, 1, 270}, {2, 1, 0, 0}, {3, 0, -1, 90}, {7, -1, 0, 180}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.direction);
        PuzzlePlay* b = board();
        b->Square_Crash_Effect(4, 4, k.direction);
        std::vector<platform::SpriteNode*> streaks = effects("eff_block_hor.png");
        ASSERT_EQ(streaks.size(), 2u);
        const platform::Vec2 start = centre({4, 4}) + platform::Vec2(30.f * k.dx, 30.f * k.dy);
        for (platform::SpriteNode* s : streaks) {
            EXPECT_TRUE(near(s->position(), start));
            EXPECT_FLOAT_EQ(s->rotation(), k.rotation);
            EXPECT_EQ(s->opacity(), 80);
            EXPECT_FLOAT_EQ(s->scaleX(), 0.2f);
            EXPECT_FLOAT_EQ(s->scaleY(), 2.5f);
            EXPECT_EQ(s->localZOrder(), 10000);
            EXPECT_FALSE(s->isVisible());
        }
        step(2);
        EXPECT_TRUE(streaks[0]->isVisible());
        EXPECT_FALSE(streaks[1]->isVisible());
        step(30);  // the first streak's flight is over
        EXPECT_TRUE(near(streaks[0]->position(), start + platform::Vec2(60.f * k.dx, 60.f * k.dy)));
        step(20);
        EXPECT_TRUE(effects("eff_block_hor.png").empty());
    }
}

}  // namespace
