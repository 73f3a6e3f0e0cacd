// Block removal and cell hits on a booted board: counters and score at each removal, the top
// layer first, the kinds that leave their own way, the break show, thrown-block landings, and the
// board's effect flights that end them.
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "fx/FxManager.h"
#include "game_fixture.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "ui/UIManager.h"

namespace {

class BoardRemovalTest : public velmora::test::GameFixture {
protected:
    PuzzlePlay* board() { return game()->getPuzzlePlay(); }

    void SetUp() override {
        ASSERT_TRUE(bootToFirstLevel());
        PuzzlePlay* b = board();
        b->stopActions();
        // A quiet board: background colours in a pattern with no pair side by side.
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) put(c, r, 1 + (c + 2 * r) % 3);
        }
        b->ThrowTargets.clear();
        b->ThrowBlockCount = 0;
        b->setMoving(false);
        b->IsTickMoving = false;
    }

    // A block of that level code in the cell, made at once (no entrance), the cell freed.
    BlockType& put(int col, int row, int code) {
        PuzzlePlay* b = board();
        b->releaseCellSpriteFor(col, row);
        b->Blocks[row][col] = BlockType();
        b->BlockMoveLock[row][col] = false;
        b->UseBlock[row][col] = true;
        b->IceObjects[row][col] = Object_Ice_Type();
        BlockType& cell = b->MakeBlockSprite(col, row, code, nullptr, false);
        EXPECT_NE(cell.Sprite, nullptr) << code;
        return cell;
    }
    // A named child on the cell's sprite (a web "Spider" or a box part).
    static void addPart(BlockType& cell, const char* name) {
        platform::SpriteNode* p = platform::SpriteNode::createWithFrameName("map_top_web.png");
        ASSERT_NE(p, nullptr);
        p->setName(name);
        cell.Sprite->addChild(p, 10);
    }
    std::uint64_t frame() const { return runtime().frameIndex(); }
    // Plays of a sound from a frame on.
    // Board children drawn as a break flash.
    int flashes() {
        int n = 0;
        for (platform::Node* child : board()->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(child);
            if (s && child->localZOrder() == 100 && s->blend().src == platform::blend::kOneMinusDstColor) ++n;
        }
        return n;
    }
};

TEST_F(BoardRemovalTest, EachRemovedColourCountsAndScoresAtOnce) {
    PuzzlePlay* b = board();
    for (int c = 0; c < 8; ++c) put(c, 4, 1 + c % 6);
    platform::SpriteNode* first = b->Blocks[4][0].Sprite;
    first->retain();
    // Ice under the first block is hit when the block's show ends.
    if (platform::SpriteNode* ice = platform::SpriteNode::createWithFrameName("tile_ice_a0001.png")) {
        b->getBatchNode()->addChild(ice, 2);
        b->IceObjects[4][0] = {ice, ICE_ICE, 1};
    }
    const int gauge = b->getDeleteBlockCount();
    const int score = b->getScore();
    const int ice = b->getBreakIceObject();
    for (int c = 0; c < 8; ++c) {
        b->Delete_Block_Action(c, 4, 0.f);
        EXPECT_EQ(b->getDeleteBlockCount(), gauge + c + 1);
        EXPECT_EQ(b->getScore(), score + (c + 1) * b->ScorePerBlock);
        EXPECT_EQ(b->Blocks[4][c].Type, BLOCK_EMPTY);
        EXPECT_EQ(b->Blocks[4][c].Sprite, nullptr);
    }
    // The old sprite plays its show detached from the cell, then leaves and hits the ice.
    EXPECT_NE(first->parent(), nullptr);
    EXPECT_EQ(b->IceObjects[4][0].Kind, ICE_ICE);
    step(20);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(b->IceObjects[4][0].Kind, ICE_NONE);
    EXPECT_EQ(b->getBreakIceObject(), ice) << "breaking ice raises no board counter";
    first->release();
}

TEST_F(BoardRemovalTest, TheWebGoesFirstThenTheBlock) {
    PuzzlePlay* b = board();
    BlockType& cell = put(4, 4, 2);
    cell.TopType = 1;
    addPart(cell, "Spider");
    const std::uint64_t mark = frame();
    const int score = b->getScore();
    b->Delete_Block_Action(4, 4, 0.f);
    EXPECT_EQ(b->Blocks[4][4].Type, BLOCK_COLOR_2);
    EXPECT_EQ(b->Blocks[4][4].TopType, 0);
    EXPECT_EQ(b->getScore(), score);
    step(1);
    EXPECT_EQ(playsSince("EFF_map_bl_remove", mark), 1);
    b->Delete_Block_Action(4, 4, 0.f);
    EXPECT_EQ(b->Blocks[4][4].Type, BLOCK_EMPTY);

    // A web flag without its web: removals take the block, a blast does nothing.
    BlockType& flagged = put(5, 5, 3);
    flagged.TopType = 1;
    b->CrashBlock_at_Point(5, 5, 0.f);
    EXPECT_EQ(b->Blocks[5][5].Type, BLOCK_COLOR_3);
    b->Delete_Block_None_Action(5, 5, 0.f);
    EXPECT_EQ(b->Blocks[5][5].Type, BLOCK_EMPTY);

    // A box loses one part per hit and keeps its block; the last part ends the top layer.
    BlockType& boxed = put(6, 6, 1);
    boxed.TopType = 2;
    addPart(boxed, "BoxBottom");
    addPart(boxed, "BoxTop");
    b->TurnHit[6][6] = true;
    b->CrashBlock_at_Point(6, 6, 0.f);
    EXPECT_EQ(b->Blocks[6][6].TopType, 2);
    EXPECT_FALSE(b->TurnHit[6][6]);
    b->Delete_Block_Action(6, 6, 0.f);
    EXPECT_EQ(b->Blocks[6][6].TopType, 0);
    EXPECT_EQ(b->Blocks[6][6].Type, BLOCK_COLOR_1);
}

TEST_F(BoardRemovalTest, DropObjectsLeaveOnlyThroughARemoval) {
    PuzzlePlay* b = board();
    put(4, 4, 30);
    put(3, 4, 1);
    b->CrashBlock_at_Point(4, 4, 0.f);
    b->Check_BlockAround_Crash(3, 4, 0.f, true);
    EXPECT_EQ(b->Blocks[4][4].Type, BLOCK_DROP_OBJECT_1);
    EXPECT_TRUE(b->TurnHit[4][4]);  // flagged by the match beside it, but untouched
    const int after = b->getBreakDropObject_1After();
    const int gauge = b->getDeleteBlockCount();
    const std::uint64_t mark = frame();
    b->Delete_Block_Action(4, 4, 0.f);
    EXPECT_EQ(b->Blocks[4][4].Type, BLOCK_EMPTY);
    EXPECT_EQ(b->getBreakDropObject_1After(), after + 1);
    EXPECT_EQ(b->getDeleteBlockCount(), gauge);
    step(1);
    EXPECT_EQ(playsSince("Drop_Get", mark), 1);
}

TEST_F(BoardRemovalTest, LineClearersFlashShortAndSilentOthersCrunchAfterATenth) {
    struct Case {
        const char* name;
        int code;
        float delay;
        bool crunch;
    };
    const std::vector<Case> cases = {
        {"row clearer", 60, 0.f, false},
        {"column clearer", 52, 0.f, false},
        {"plain block with a long delay", 2, 0.5f, true},
    };
    PuzzlePlay* b = board();
    int col = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        step(20);  // past the sound's replay interval
        put(col, 2, k.code);
        platform::SpriteNode* sprite = b->Blocks[2][col].Sprite;
        sprite->retain();
        const int before = flashes();
        const std::uint64_t mark = frame();
        b->Delete_Block_Action(col, 2, k.delay);
        EXPECT_EQ(flashes(), before + 1);
        step(5);
        EXPECT_EQ(playsSince("Crunch_Remove", mark), 0);
        step(4);
        EXPECT_EQ(playsSince("Crunch_Remove", mark), k.crunch ? 1 : 0);
        if (k.delay > 0.f) {
            EXPECT_FLOAT_EQ(sprite->scale(), 0.5f);  // still waiting for its delay
        }
        step(40);
        EXPECT_EQ(playsSince("Crunch_Remove", mark), k.crunch ? 1 : 0);
        EXPECT_EQ(flashes(), before);
        sprite->release();
        ++col;
    }
}

TEST_F(BoardRemovalTest, ABalloonHitByABlastBurstsAndIsRemoved) {
    PuzzlePlay* b = board();
    FxManager* fx = FxManager::PeekInstance();
    ASSERT_NE(fx, nullptr);
    const int effects = fx->getCurrentEffectCount();
    put(4, 4, 7);
    b->CrashBlock_at_Point(4, 4, 0.f);
    EXPECT_EQ(b->Blocks[4][4].Type, BLOCK_EMPTY);
    EXPECT_EQ(fx->getCurrentEffectCount(), effects + 1);
    EXPECT_TRUE(b->Is_Actions());
    // A fresh block falls in meanwhile; the show's end frees the cell and leaves the block.
    put(4, 4, 1);
    b->BlockMoveLock[4][4] = true;
    // The board's call-back comes at 0.8 s; the burst stays counted until its end at 1.0 s.
    step(int(FxManager::kBalloonEndSeconds * 60) - 3);
    EXPECT_EQ(fx->getCurrentEffectCount(), effects + 1);
    EXPECT_TRUE(b->Is_Actions());
    step(5);
    EXPECT_EQ(fx->getCurrentEffectCount(), effects);
    EXPECT_FALSE(b->BlockMoveLock[4][4]);
    EXPECT_EQ(b->Blocks[4][4].Type, BLOCK_COLOR_1);
}

TEST_F(BoardRemovalTest, ARemovalOnAThrowTargetKeepsTheCellBusy) {
    PuzzlePlay* b = board();
    b->BlockMoveLock[3][3] = true;
    b->ThrowTargets.insert({3, 3});
    b->BlockMoveLock[3][4] = true;
    b->Delete_Block_Action(3, 3, 0.f);
    b->Delete_Block_Action(4, 3, 0.f);
    EXPECT_TRUE(b->BlockMoveLock[3][3]);
    EXPECT_EQ(b->ThrowTargets.count({3, 3}), 0u);
    EXPECT_FALSE(b->BlockMoveLock[3][4]);
}

TEST_F(BoardRemovalTest, EveryLandingReleasesItsCell) {
    enum class Old { kInTree, kNoParent, kNone };
    struct Case {
        const char* name;
        bool hat;
        Old old;
        ENUM_BLOCK_TYPE expected;
    };
    const std::vector<Case> cases = {
        {"hat onto a block", true, Old::kInTree, BLOCK_COLOR_6},
        {"hat onto a sprite without a parent", true, Old::kNoParent, BLOCK_COLOR_6},
        {"hat onto an emptied cell", true, Old::kNone, BLOCK_COLOR_6},
        {"bird house onto a block", false, Old::kInTree, BLOCK_DROP_OBJECT_1},
        {"bird house onto a sprite without a parent", false, Old::kNoParent, BLOCK_DROP_OBJECT_1},
        {"bird house onto an emptied cell", false, Old::kNone, BLOCK_DROP_OBJECT_1},
    };
    PuzzlePlay* b = board();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int col = 2;
        const int row = 5;
        put(col, row, 2);
        platform::SpriteNode* loose = nullptr;
        if (k.old == Old::kNoParent) {
            loose = b->Blocks[row][col].Sprite;
            loose->retain();
            loose->removeFromParentAndCleanup(true);
        } else if (k.old == Old::kNone) {
            b->releaseCellSpriteFor(col, row);
            b->Blocks[row][col] = BlockType();
            b->Blocks[row][col].Type = BLOCK_COLOR_2;
        }
        b->BlockMoveLock[row][col] = true;
        b->ThrowTargets.insert({col, row});
        b->ThrowBlockCount = 1;
        b->setMoving(false);
        if (k.hat) {
            b->ChangeBlock6_For_MagicHat(row, col);
        } else {
            b->ChangeBlockMissionA_For_BirdHouse(row, col);
        }
        EXPECT_FALSE(b->BlockMoveLock[row][col]);
        EXPECT_EQ(b->ThrowTargets.count({col, row}), 0u);
        EXPECT_EQ(b->ThrowBlockCount, k.hat ? 0 : 1);
        EXPECT_EQ(b->Blocks[row][col].Type, k.expected);
        EXPECT_TRUE(b->getMoving());
        // The new block stands on the batch node whatever became of the old sprite; a detached
        // sprite gives way to one at the cell centre.
        ASSERT_NE(b->Blocks[row][col].Sprite, nullptr);
        EXPECT_EQ(b->Blocks[row][col].Sprite->parent(), b->getBatchNode());
        EXPECT_EQ(b->Blocks[row][col].Sprite->frameName(), k.hat ? "block_basic0006.png" : "object_mission_a.png");
        if (loose) {
            EXPECT_NE(b->Blocks[row][col].Sprite, loose);
            EXPECT_EQ(b->Blocks[row][col].Sprite->position().x, b->BlockPos[row][col].x);
            EXPECT_EQ(b->Blocks[row][col].Sprite->position().y, b->BlockPos[row][col].y);
            EXPECT_EQ(loose->opacity(), 255);
            loose->release();
        }
    }
}

TEST_F(BoardRemovalTest, ObjectsThatLeaveTheirOwnWay) {
    PuzzlePlay* b = board();
    // A stone loses a hit point per removal and leaves at 0.
    put(1, 1, 11);  // two hit points
    b->Delete_Block_Action(1, 1, 0.f);
    EXPECT_EQ(b->Blocks[1][1].Type, BLOCK_STONE);
    EXPECT_EQ(b->Blocks[1][1].Hp, 1);
    b->Delete_Block_Action(1, 1, 0.f);
    EXPECT_EQ(b->Blocks[1][1].Type, BLOCK_EMPTY);

    // A coin leaves at once and is counted as taken.
    put(3, 3, 177);
    const int coins = b->getBreakCoinCount_After();
    b->Delete_Block_Action(3, 3, 0.f);
    EXPECT_EQ(b->Blocks[3][3].Type, BLOCK_EMPTY);
    EXPECT_EQ(b->getBreakCoinCount_After(), coins + 1);

    // A vase beside two matches breaks at the second; its count follows its fragments.
    put(6, 6, 180);
    put(5, 6, 1);
    const int vases = b->getBreakVaseCount();
    b->Check_BlockAround_Crash(5, 6, 0.f, true);
    EXPECT_EQ(b->Blocks[6][6].Hp, 1);
    b->Check_BlockAround_Crash(5, 6, 0.f, true);
    EXPECT_EQ(b->Blocks[6][6].Type, BLOCK_EMPTY);
    EXPECT_EQ(b->getBreakVaseCount_After(), 1);
    EXPECT_EQ(b->getBreakVaseCount(), vases);
    // The break's throw has no delay: its call-back counts the vase on the next frames.
    step(2);
    EXPECT_EQ(b->getBreakVaseCount(), vases + 1);

    // A pet snack beside a match leaves; a colour block beside it only gets the turn's flags.
    put(7, 1, 160);
    put(7, 3, 2);
    b->StoneCrashHistory[3][7] = b->TurnHit[3][7] = false;
    b->Check_BlockAround_Crash(7, 2, 0.f, true);
    EXPECT_EQ(b->Blocks[1][7].Type, BLOCK_EMPTY);
    EXPECT_EQ(b->Blocks[3][7].Type, BLOCK_COLOR_2);
    EXPECT_TRUE(b->StoneCrashHistory[3][7] && b->TurnHit[3][7]);
    EXPECT_FALSE(b->Crash_Stone_Play());
    EXPECT_FALSE(b->StoneCrashHistory[3][7] || b->TurnHit[3][7]);
}

TEST_F(BoardRemovalTest, SkippedEndBonusRemovesAtOnce) {
    PuzzlePlay* b = board();
    put(2, 2, 61);
    platform::SpriteNode* sprite = b->Blocks[2][2].Sprite;
    sprite->retain();
    const int score = b->getScore();
    b->Delete_Block_Action_Skip(2, 2, 0.f);
    EXPECT_EQ(sprite->parent(), nullptr);
    EXPECT_EQ(b->Blocks[2][2].Type, BLOCK_EMPTY);
    EXPECT_EQ(b->Blocks[2][2].Special, SPECIAL_NONE);
    EXPECT_EQ(b->getScore(), score + b->ScorePerBlock);
    sprite->release();
}

TEST_F(BoardRemovalTest, CellsOffTheBoardAreRefused) {
    PuzzlePlay* b = board();
    const int score = b->getScore();
    b->Delete_Block_Action(9, 0, 0.f);
    b->Delete_Block_None_Action(-1, 0, 0.f);
    b->CrashBlock_at_Point(0, 9, 0.f);
    b->Check_BlockAround_Crash(0, -1, 0.f, true);
    b->setBlockMoveAction_Lock(9, 9, true);
    b->ChangeBlock6_For_MagicHat(9, 0);
    EXPECT_EQ(b->getScore(), score);
    EXPECT_TRUE(hasLog("[PuzzlePlay] Delete_Block_Action: no cell 9 0"));
    EXPECT_TRUE(hasLog("[PuzzlePlay] setBlockMoveAction_Lock: no cell 9 9"));
    // The delayed-removal call-back frees its integers whatever they hold.
    b->Delay_RemoveBlock(nullptr, new int(12), new int(0));
    b->Delay_RemoveBlock(nullptr, nullptr, new int(0));
}

TEST_F(BoardRemovalTest, RandomCellsAreDistinctAndKeepAwayFromTheEdges) {
    PuzzlePlay* b = board();
    const auto cells = b->fnRandomBlockMapPos(10, true);
    ASSERT_EQ(cells.size(), 10u);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_GT(cells[i].x, 0.f);
        EXPECT_LT(cells[i].x, 8.f);
        EXPECT_GT(cells[i].y, 0.f);
        EXPECT_LT(cells[i].y, 8.f);
        for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(cells[i].x == cells[j].x && cells[i].y == cells[j].y);
    }
    // Asked for more than the inner cells hold, the second pass takes edge cells too.
    EXPECT_EQ(b->fnRandomBlockMapPos(60, true).size(), 60u);
}

TEST_F(BoardRemovalTest, FlightsEndOnTheEffectLayersClock) {
    FxManager* fx = FxManager::PeekInstance();
    ASSERT_NE(fx, nullptr);
    fx->stopActions();
    // The coin: 0.9 s plus its delay plus up to 0.3 s.
    bool landed = false;
    fx->MakeEffectGetMissionForCoin(platform::Vec2(), "block_special_coin_01.png", 0.2f, 0.5f,
                                    [&landed] { landed = true; }, true);
    EXPECT_FALSE(landed);
    step(int(1.1f * 60) - 1);
    EXPECT_FALSE(landed);
    step(int(0.3f * 60) + 3);
    EXPECT_TRUE(landed);

    // The object's flight lasts 2t + 0.2, t being its first draw.
    platform::random::seed(5);
    const float flight = 2.f * platform::random::randReal(1.0f, 1.2f) * 0.5f + FxManager::kPopSettleSeconds;
    platform::random::seed(5);
    int ended = 0;
    fx->MakeEffectGetMissionForOtherBlocks(platform::Vec2(), "icon.png", 30, 1.f, [&ended] { ++ended; }, 0.f);
    fx->MakeBreakEffect(platform::Vec2(), "f_%02d.png", 4, 1, 0.1f, 0.5f, [&ended] { ++ended; }, 1.f);
    // The throw calls back after its delay (0.1 s), the flight after its length.
    step(int(0.1f * 60) + 1);
    EXPECT_EQ(ended, 1);
    step(int(flight * 60) - (int(0.1f * 60) + 1));
    EXPECT_EQ(ended, 1);
    step(3);
    EXPECT_EQ(ended, 2);

    // Outside the running scene a show cannot be timed: it ends at once and counts nothing.
    fx->retain();
    platform::Node* parent = fx->parent();
    const int z = fx->localZOrder();
    fx->removeFromParentAndCleanup(false);
    bool balloonDone = false;
    fx->MakeEffectForBalloon({}, 1, 1, platform::Vec2(), 0.f, [&balloonDone] { balloonDone = true; });
    EXPECT_TRUE(balloonDone);
    EXPECT_EQ(fx->getCurrentEffectCount(), 0);
    parent->addChild(fx, z);
    fx->release();

    // The creation effect's length comes from the skeleton's animation; without a block sprite
    // nothing is made.
    platform::SpriteNode* sprite = board()->Blocks[0][0].Sprite;
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(fx->fnSpecialEqualCreateProduction("Img/play/spine/effect/07.skel",
                                                       "Img/play/spine/effect/07.atlas", platform::Vec2(), sprite,
                                                       false),
                    1.0f);
    fx->fnBlockTouchEffectFinish(sprite);
    EXPECT_FLOAT_EQ(fx->fnSpecialEqualCreateProduction("Img/play/spine/effect/07.skel",
                                                       "Img/play/spine/effect/07.atlas", platform::Vec2(), nullptr,
                                                       false),
                    0.f);
}

}  // namespace
