// Making a special block on a booted board: the kind each maker makes, its look, score and
// colour, the end bonus's cell-less form, the skip flag of a swap with one special, a delayed
// special about to explode, and the merge ghosts of a shape.
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "game_fixture.h"
#include "platform/sprite.h"
#include "ui/UIManager.h"

namespace {

// Every test calls the maker directly on a cell it has filled by hand, then advances frames with
// step to watch the sprites change.
class BoardSpecialMakeTest : public velmora::test::GameFixture {
protected:
    PuzzlePlay* board() { return game()->getPuzzlePlay(); }

    void SetUp() override {
        ASSERT_TRUE(bootToFirstLevel());
        // Both flags below change what Make_SpecialBlockInfo does, so each test starts with them
        // off and turns on only the one it needs.
        board()->stopActions();
        board()->EndBonusMakeFlag = false;
        board()->SkipCrashNext = false;
    }

    // Takes column then row, while Blocks is indexed row first. The old sprite is released before
    // the record is overwritten, because the record is what names it. The fresh BlockType also
    // clears Special and SkipCrash, which matters where a loop refills the same cell.
    BlockType& put(int col, int row, int code) {
        PuzzlePlay* b = board();
        b->releaseCellSpriteFor(col, row);
        b->Blocks[row][col] = BlockType();
        BlockType& cell = b->MakeBlockSprite(col, row, code, nullptr, false);
        EXPECT_NE(cell.Sprite, nullptr);
        return cell;
    }
};

TEST_F(BoardSpecialMakeTest, EachMakerKindMakesItsSpecialKeepingTheColour) {
    struct Case {
        int kind;
        ENUM_SPECIAL_BLOCK_TYPE special;
        const char* frame;
        int score;
    };
    const std::vector<Case> cases = {
        {1, SPECIAL_COLUMN, "block_vec_rocket0000.png", 50}, {2, SPECIAL_ROW, "block_vec_rocket0003.png", 50},
        {3, SPECIAL_BOMB, "block_bomb0000.png", 100},        {4, SPECIAL_FIVE_MATCH, "block_spe.png", 200},
        {5, SPECIAL_FISH, "block_rocket0000.png", 50},
    };
    PuzzlePlay* b = board();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        BlockType& cell = put(4, 4, 3);
        platform::SpriteNode* old = cell.Sprite;
        // The extra reference keeps the old sprite readable after it leaves the tree; without it
        // the parent check further down could touch a freed node. The release at the end of the
        // pass balances it.
        old->retain();
        // Read anew in each pass, since the score keeps growing from one kind to the next.
        const int score = b->getScore();
        b->Make_SpecialBlockInfo(cell, k.kind, 4, 4, 0, false, 0.f, false);
        EXPECT_EQ(cell.Special, k.special);
        EXPECT_EQ(cell.Type, BLOCK_COLOR_3);
        EXPECT_EQ(b->getScore(), score + k.score);
        ASSERT_NE(cell.Sprite, nullptr);
        EXPECT_NE(cell.Sprite, old);
        EXPECT_EQ(cell.Sprite->frameName(), k.frame);
        EXPECT_EQ(cell.Sprite->parent(), b->getBatchNode());
        EXPECT_EQ(cell.Sprite->position(), b->BlockPos[4][4]);
        EXPECT_EQ(cell.Sprite->childCount() > 0, k.special == SPECIAL_BOMB);  // the bomb's spark
        // Hidden while the creation effect plays (1 s for the shipped stand-in skeleton).
        EXPECT_EQ(cell.Sprite->opacity(), 0);
        // At about 1/60 s a frame this is half a second, still inside the effect; the 35 frames
        // that follow bring it to 65, about 1.08 s, just past its end.
        step(30);
        EXPECT_EQ(cell.Sprite->opacity(), 0);
        EXPECT_EQ(old->parent(), nullptr);  // the old block shrank and left
        step(35);
        EXPECT_EQ(cell.Sprite->opacity(), 255);
        old->release();
    }
}

TEST_F(BoardSpecialMakeTest, EndBonusSpecialStaysWhereItsBlockStands) {
    PuzzlePlay* b = board();
    BlockType& cell = put(2, 6, 1);
    // A point off the grid, so a special snapped to a cell position would fail the check below.
    cell.Sprite->setPosition(platform::Vec2(11.f, 22.f));
    b->EndBonusMakeFlag = true;
    const int score = b->getScore();
    // Column and row 100 name no cell. With the end bonus flag on the special is still made,
    // whereas column 9 with the flag off is refused in the next test.
    b->Make_SpecialBlockInfo(cell, 2, 100, 100, 0, false, 0.f, false);
    EXPECT_EQ(cell.Special, SPECIAL_ROW);
    // A row clearer gives 200 here instead of its usual 50.
    EXPECT_EQ(b->getScore(), score + 200);
    EXPECT_EQ(cell.Sprite->position(), platform::Vec2(11.f, 22.f));
    // The bonus raises only the line clearers' score.
    BlockType& bomb = put(3, 6, 1);
    b->Make_SpecialBlockInfo(bomb, 3, 100, 100, 0, false, 0.f, false);
    // 200 from the row clearer plus the bomb's ordinary 100.
    EXPECT_EQ(b->getScore(), score + 300);
}

TEST_F(BoardSpecialMakeTest, SkipFlagAndCellsWithoutABlock) {
    PuzzlePlay* b = board();
    BlockType& cell = put(1, 1, 2);
    b->SkipCrashNext = true;
    b->Make_SpecialBlockInfo(cell, 1, 1, 1, 0, false, 0.f, false);
    EXPECT_TRUE(cell.SkipCrash);
    // Any other kind only copies the flag and pulses the block.
    BlockType& plain = put(2, 1, 2);
    b->Make_SpecialBlockInfo(plain, 0, 2, 1, 0, false, 0.f, false);
    EXPECT_TRUE(plain.SkipCrash);
    EXPECT_EQ(plain.Special, SPECIAL_NONE);
    b->SkipCrashNext = false;
    // Nothing for a cell without a sprite or a cell outside the board.
    BlockType empty;
    // The type is set and cell (5, 5) is on the board, so the missing sprite is the only reason
    // left for refusing.
    empty.Type = BLOCK_COLOR_1;
    const int score = b->getScore();
    b->Make_SpecialBlockInfo(empty, 3, 5, 5, 0, false, 0.f, false);
    EXPECT_EQ(empty.Special, SPECIAL_NONE);
    BlockType& far = put(3, 1, 2);
    // Columns run from 0 to 8, so 9 is the first one outside. The block itself has a sprite, which
    // leaves the column as the cause.
    b->Make_SpecialBlockInfo(far, 3, 9, 1, 0, false, 0.f, false);
    EXPECT_EQ(far.Special, SPECIAL_NONE);
    // One check covers both refused calls, as the score was read before the first.
    EXPECT_EQ(b->getScore(), score);
}

TEST_F(BoardSpecialMakeTest, DelayedSpecialWaitsHiddenThenPulses) {
    PuzzlePlay* b = board();
    BlockType& cell = put(5, 5, 4);
    platform::SpriteNode* old = cell.Sprite;
    old->retain();
    b->Make_SpecialBlockInfo(cell, 3, 5, 5, 1, false, 0.5f, false);
    // Read after the call, which has put the new sprite in the cell; old still points to the
    // replaced one.
    platform::SpriteNode* made = cell.Sprite;
    EXPECT_FALSE(made->isVisible());
    EXPECT_FLOAT_EQ(made->scale(), 0.1f);
    EXPECT_FLOAT_EQ(made->globalZOrder(), 1.f);
    // 25 frames are about 0.42 s, short of the 0.5 s delay; ten more make about 0.58 s, just
    // beyond it.
    step(25);
    EXPECT_FLOAT_EQ(old->scale(), 0.5f);  // the old block waits the delay too
    EXPECT_FALSE(made->isVisible());
    step(10);
    EXPECT_TRUE(made->isVisible());
    EXPECT_LT(old->scale(), 0.5f);
    step(20);  // 0.4 s into the pulse
    // The pulse overshoots to about 0.75 and then settles at 0.5, the scale the old block had. The
    // tolerance allows for frames that don't land exactly on the peak.
    EXPECT_NEAR(made->scale(), 0.75f, 0.02f);
    step(25);
    EXPECT_NEAR(made->scale(), 0.5f, 0.02f);
    old->release();
}

TEST_F(BoardSpecialMakeTest, MergeGhostsSlideIntoTheSpecialsCell) {
    PuzzlePlay* b = board();
    platform::Node* batch = b->getBatchNode();
    ASSERT_NE(batch, nullptr);
    // The batch node already holds other children, so the ghosts are counted as a difference.
    const std::size_t before = batch->childCount();
    b->Make_SpecialBlock_Action(BLOCK_COLOR_5, 2, 3, 4, 3);
    // Start and target are the same cell here, so this ghost has no way to travel; the one above
    // goes from column 2 to column 4.
    b->Make_SpecialBlock_Action(BLOCK_BALLOON, 4, 3, 4, 3);
    ASSERT_EQ(batch->childCount(), before + 2);
    platform::SpriteNode* moving = nullptr;
    platform::SpriteNode* own = nullptr;
    // Frame name and draw order are matched together, because a frame name alone could also fit an
    // ordinary block in the batch.
    for (platform::Node* child : batch->children()) {
        auto* s = dynamic_cast<platform::SpriteNode*>(child);
        if (s && s->frameName() == "block_basic0005.png" && child->localZOrder() == 11) moving = s;
        if (s && s->frameName() == "block_special_balloon.png" && child->localZOrder() == 12) own = s;
    }
    ASSERT_NE(moving, nullptr);
    ASSERT_NE(own, nullptr);
    // Held so that its position and parent can still be read once the slide has removed it.
    moving->retain();
    step(4);
    EXPECT_FLOAT_EQ(moving->scale(), 0.665f);
    step(14);
    EXPECT_EQ(moving->position(), b->BlockPos[3][4]);
    EXPECT_EQ(moving->parent(), nullptr);
    // Back to the starting count, so the ghost that stayed in its own cell is gone as well.
    EXPECT_EQ(batch->childCount(), before);
    moving->release();
}

}  // namespace
