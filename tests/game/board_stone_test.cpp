// Stone tiles and special stones on a still board: the look after each hit, the break flash and
// the butterfly, the delayed hits of blasts, and the turn's flagged hits applied at rest.
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "platform/render.h"
#include "platform/sprite.h"

namespace {

constexpr int kCol = 4;
constexpr int kRow = 4;

class BoardStoneTest : public velmora::test::StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        if (HasFatalFailure()) return;
        fillQuiet();
        clearFlags();
    }

    static void clearFlags() {
        PuzzlePlay* b = board();
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) b->StoneCrashHistory[r][c] = b->TurnHit[r][c] = false;
        }
    }

    // A block of that level code in the cell, in the batch, made at once.
    static BlockType& put(int col, int row, int code) {
        PuzzlePlay* b = board();
        b->releaseCellSpriteFor(col, row);
        b->Blocks[row][col] = BlockType();
        BlockType& cell = b->MakeBlockSprite(col, row, code, b->getBatchNode(), false);
        EXPECT_NE(cell.Sprite, nullptr) << code;
        return cell;
    }
    static BlockType& cell() { return board()->Blocks[kRow][kCol]; }

    static std::string frameOf(platform::Node* node) {
        auto* sprite = dynamic_cast<platform::SpriteNode*>(node);
        return sprite ? sprite->frameName() : std::string();
    }
    // The batch's children showing that frame at that point.
    static int batchSpritesAt(const std::string& frame, const platform::Vec2& at) {
        int n = 0;
        for (platform::Node* child : board()->getBatchNode()->children()) {
            n += frameOf(child) == frame && child->position() == at ? 1 : 0;
        }
        return n;
    }
};

// ---- the look after a hit ----------------------------------------------------------------------

TEST_F(BoardStoneTest, StoneTileWearsDownAndBreaksWithTheFlash) {
    PuzzlePlay* b = board();
    put(kCol, kRow, 13);  // four hit points
    ASSERT_EQ(cell().Hp, 4);
    const platform::Vec2 at = b->BlockPos[kRow][kCol];
    for (const char* frame : {"tile_stone_a0002.png", "tile_stone_a0003.png", "tile_stone_a0004.png"}) {
        platform::SpriteNode* old = cell().Sprite;
        old->retain();
        b->Crash_Stone_Object(cell());
        EXPECT_EQ(old->parent(), nullptr);
        old->release();
        ASSERT_NE(cell().Sprite, nullptr);
        EXPECT_EQ(cell().Type, BLOCK_STONE);
        EXPECT_EQ(cell().Sprite->frameName(), frame);
        EXPECT_EQ(cell().Sprite->parent(), b->getBatchNode());
        EXPECT_EQ(cell().Sprite->localZOrder(), 2000);
        EXPECT_EQ(cell().Sprite->position(), at);
    }
    EXPECT_EQ(batchSpritesAt("eff_light_circle0001.png", at), 0);

    platform::SpriteNode* last = cell().Sprite;
    last->retain();
    b->Crash_Stone_Object(cell());
    EXPECT_EQ(last->parent(), nullptr);
    last->release();
    EXPECT_EQ(cell().Sprite, nullptr);
    EXPECT_EQ(cell().Type, BLOCK_EMPTY);
    EXPECT_EQ(cell().Hp, 0);
    EXPECT_EQ(cell().TopType, 0);
    EXPECT_EQ(cell().Special, SPECIAL_NONE);
    ASSERT_EQ(batchSpritesAt("eff_light_circle0001.png", at), 1);
    for (platform::Node* child : b->getBatchNode()->children()) {
        if (frameOf(child) != "eff_light_circle0001.png" || child->position() != at) continue;
        const auto& blend = static_cast<platform::SpriteNode*>(child)->blend();
        EXPECT_EQ(blend.src, platform::blend::kSrcColor);
        EXPECT_EQ(blend.dst, platform::blend::kOne);
    }
    // Twelve frames at 0.05 s, then the flash removes itself.
    step(40);
    EXPECT_EQ(batchSpritesAt("eff_light_circle0001.png", at), 0);
}

TEST_F(BoardStoneTest, SpecialStoneStagesByHitPointsLeft) {
    struct Stage {
        int hpBefore;
        const char* base;
        std::vector<std::string> children;  // decoration names
        int animated;                       // decorations with a running action
    };
    const Stage stages[] = {
        {6, "tile_special_05.png", {}, 0},
        {4, "tile_special_01.png", {"Sub_4"}, 1},
        {3, "tile_special_01.png", {"Sub_2", "Sub_3"}, 1},
        {2, "tile_special_05.png", {"Sub_1"}, 1},
    };
    PuzzlePlay* b = board();
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.hpBefore);
        put(kCol, kRow, 150);
        cell().Hp = s.hpBefore;
        b->Crash_Stone_Object(cell());
        ASSERT_NE(cell().Sprite, nullptr);
        EXPECT_EQ(cell().Type, BLOCK_BUTTERFLY_STONE);
        EXPECT_EQ(cell().Hp, s.hpBefore - 1);
        EXPECT_EQ(cell().Sprite->frameName(), s.base);
        EXPECT_EQ(cell().Sprite->localZOrder(), 2000);
        EXPECT_EQ(cell().Sprite->position(), b->BlockPos[kRow][kCol]);
        ASSERT_EQ(cell().Sprite->childCount(), s.children.size());
        int animated = 0;
        const platform::Vec2 centre(cell().Sprite->contentSize().width * 0.5f,
                                    cell().Sprite->contentSize().height * 0.5f);
        for (const std::string& name : s.children) {
            platform::Node* child = cell().Sprite->childByName(name);
            ASSERT_NE(child, nullptr) << name;
            EXPECT_EQ(child->position(), centre);
            animated += child->runningActionCount() > 0 ? 1 : 0;
        }
        EXPECT_EQ(animated, s.animated);
    }
    // The blinking "Sub_3" sits above "Sub_2".
    put(kCol, kRow, 152);
    b->Crash_Stone_Object(cell());
    EXPECT_EQ(cell().Sprite->frameName(), "tile_special_01.png");
    EXPECT_EQ(cell().Sprite->childByName("Sub_3")->localZOrder(), 2);
    EXPECT_EQ(cell().Sprite->childByName("Sub_3")->runningActionCount(), 1);
    EXPECT_EQ(cell().Sprite->childByName("Sub_2")->localZOrder(), 1);

    // A stone tile with more than four hit points keeps the first worn look.
    put(kCol, kRow, 13);
    cell().Hp = 6;
    b->Crash_Stone_Object(cell());
    EXPECT_EQ(cell().Sprite->frameName(), "tile_stone_a0002.png");
}

TEST_F(BoardStoneTest, SpecialStoneLastHitFreesAButterfly) {
    PuzzlePlay* b = board();
    put(kCol, kRow, 150);  // one hit point
    const int crystal = plays("Crystal_Remove");
    const int after = b->getBreakButterFly_After();
    const int counted = b->getBreakButterFly();
    b->Crash_Stone_Object(cell());
    EXPECT_EQ(cell().Type, BLOCK_EMPTY);
    EXPECT_EQ(cell().Sprite, nullptr);
    EXPECT_EQ(plays("Crystal_Remove"), crystal + 1);
    EXPECT_EQ(b->getBreakButterFly_After(), after + 1);
    EXPECT_EQ(b->getBreakButterFly(), counted);
    // No break flash for a special stone.
    EXPECT_EQ(batchSpritesAt("eff_light_circle0001.png", b->BlockPos[kRow][kCol]), 0);
    for (int i = 0; i < 600 && b->getBreakButterFly() == counted; ++i) step(1);
    EXPECT_EQ(b->getBreakButterFly(), counted + 1);
}

TEST_F(BoardStoneTest, OtherKindsAndBadCellsAreLeftAlone) {
    PuzzlePlay* b = board();
    put(kCol, kRow, 2);
    platform::SpriteNode* sprite = cell().Sprite;
    b->Crash_Stone_Object(cell());
    b->Remove_StoneBlock(kCol, kRow);
    b->Crash_Stone_Object_Delay(kCol, kRow, 0.f);
    EXPECT_FALSE(b->StoneCrashHistory[kRow][kCol]);
    step(2);
    EXPECT_EQ(cell().Sprite, sprite);
    EXPECT_EQ(cell().Type, BLOCK_COLOR_2);

    // Cells off the board: logged, nothing else.
    b->Remove_StoneBlock(-1, 3);
    b->Crash_Stone_Object_Delay(9, 0, 0.f);
    b->Delay_Remove_StoneBlock(nullptr, 0, 9);
    b->setting_StoneCrashHistory(3, -2, false);
    EXPECT_TRUE(hasLog("[PuzzlePlay] Remove_StoneBlock: no cell -1 3"));
    EXPECT_TRUE(hasLog("[PuzzlePlay] Crash_Stone_Object_Delay: no cell 9 0"));

    // The flag setter sets both grids.
    b->setting_StoneCrashHistory(2, 6, true);
    EXPECT_TRUE(b->StoneCrashHistory[6][2] && b->TurnHit[6][2]);
}

// ---- the delayed hit -----------------------------------------------------------------------------

TEST_F(BoardStoneTest, TwoBlastsWithinOneDelayGiveOneHit) {
    PuzzlePlay* b = board();
    put(kCol, kRow, 12);  // three hit points
    b->Crash_Stone_Object_Delay(kCol, kRow, 0.5f);
    EXPECT_TRUE(b->StoneCrashHistory[kRow][kCol]);
    step(10);
    b->Crash_Stone_Object_Delay(kCol, kRow, 0.f);
    step(20);
    EXPECT_EQ(cell().Hp, 3);
    const int removes = plays("Object_Remove");
    step(15);  // past 0.5 s
    EXPECT_EQ(cell().Hp, 2);
    EXPECT_GE(plays("Object_Remove"), removes + 1);
    EXPECT_FALSE(b->StoneCrashHistory[kRow][kCol]);
    step(60);
    EXPECT_EQ(cell().Hp, 2);
    EXPECT_EQ(cell().Sprite->frameName(), "tile_stone_a0003.png");

    // Once landed, the next blast hits again; a delay of 0 lands in the next frame.
    b->Crash_Stone_Object_Delay(kCol, kRow, 0.f);
    EXPECT_EQ(cell().Hp, 2);
    step(1);
    EXPECT_EQ(cell().Hp, 1);
    EXPECT_FALSE(b->StoneCrashHistory[kRow][kCol]);
}

TEST_F(BoardStoneTest, DelayedHitOnAnEmptiedCellOnlySounds) {
    PuzzlePlay* b = board();
    put(kCol, kRow, 3);
    const int removes = plays("Object_Remove");
    b->StoneCrashHistory[kRow][kCol] = true;
    b->Delay_Remove_StoneBlock(cell().Sprite, kCol, kRow);
    EXPECT_EQ(plays("Object_Remove"), removes + 1);
    EXPECT_EQ(cell().Type, BLOCK_COLOR_3);
    EXPECT_TRUE(b->StoneCrashHistory[kRow][kCol]);
}

TEST_F(BoardStoneTest, RemovedSpriteDropsItsPendingHit) {
    PuzzlePlay* b = board();
    put(kCol, kRow, 12);  // three hit points
    b->Crash_Stone_Object_Delay(kCol, kRow, 0.3f);
    // A removal hits first: the worn look replaces the sprite that carried the delayed hit.
    b->Remove_StoneBlock(kCol, kRow);
    EXPECT_EQ(cell().Hp, 2);
    EXPECT_FALSE(b->StoneCrashHistory[kRow][kCol]);
    step(60);
    EXPECT_EQ(cell().Hp, 2);

    // The same for a stone that breaks before its delayed hit lands.
    put(kCol, kRow, 10);  // one hit point
    b->Crash_Stone_Object_Delay(kCol, kRow, 0.3f);
    b->Crash_Stone_Object(cell());
    EXPECT_EQ(cell().Type, BLOCK_EMPTY);
    // The immediate hit leaves the pending flag to the turn's pass.
    EXPECT_TRUE(b->StoneCrashHistory[kRow][kCol]);
    const int removes = plays("Object_Remove");
    step(60);
    EXPECT_EQ(plays("Object_Remove"), removes);
}

// ---- the turn's flagged hits ---------------------------------------------------------------------

TEST_F(BoardStoneTest, FlaggedHitsAreAppliedTogether) {
    PuzzlePlay* b = board();
    put(1, 1, 11);                       // stone tile, two hit points
    put(2, 1, 151);                      // special stone, two hit points
    put(3, 1, 160);                      // cookie
    BlockType& boxed = put(4, 1, 2);     // colour block under a box
    boxed.TopType = 2;
    put(5, 1, 90);                       // area infection
    put(6, 1, 3);                        // plain block beside a match
    for (int c = 1; c <= 6; ++c) b->StoneCrashHistory[1][c] = b->TurnHit[1][c] = true;
    b->StoneInfectionRemoved = false;

    EXPECT_TRUE(b->Crash_Stone_Play());
    EXPECT_EQ(b->Blocks[1][1].Hp, 1);
    EXPECT_EQ(b->Blocks[1][2].Hp, 1);
    EXPECT_EQ(b->Blocks[1][3].Type, BLOCK_PET_SNACK);
    EXPECT_EQ(b->Blocks[1][4].TopType, 0);
    EXPECT_EQ(b->Blocks[1][4].Type, BLOCK_COLOR_2);
    EXPECT_TRUE(b->StoneInfectionRemoved);
    EXPECT_EQ(b->Blocks[1][6].Type, BLOCK_COLOR_3);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) EXPECT_FALSE(b->StoneCrashHistory[r][c] || b->TurnHit[r][c]) << c << " " << r;
    }
    EXPECT_FALSE(b->Crash_Stone_Play());
    EXPECT_EQ(b->Blocks[1][1].Hp, 1);
}

TEST_F(BoardStoneTest, FlagsWithoutAHitReportNothing) {
    struct Case {
        const char* what;
        int code;
        bool history, turnHit;
        int topType;
    };
    const Case cases[] = {
        {"cookie flagged for a stone hit", 160, true, true, 0},
        {"colour block beside a match", 1, true, true, 0},
        {"stone with only the box flag", 11, false, true, 0},
        {"box flag without the box hit", 2, true, false, 2},
    };
    PuzzlePlay* b = board();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        BlockType& at = put(kCol, kRow, k.code);
        at.TopType = k.topType;
        const ENUM_BLOCK_TYPE type = at.Type;
        const int hp = at.Hp;
        b->StoneCrashHistory[kRow][kCol] = k.history;
        b->TurnHit[kRow][kCol] = k.turnHit;
        EXPECT_FALSE(b->Crash_Stone_Play());
        EXPECT_EQ(cell().Type, type);
        EXPECT_EQ(cell().Hp, hp);
        EXPECT_EQ(cell().TopType, k.topType);
        EXPECT_FALSE(b->StoneCrashHistory[kRow][kCol] || b->TurnHit[kRow][kCol]);
        cell().TopType = 0;
    }
}

TEST_F(BoardStoneTest, TwoMatchesBesideAStoneGiveOneHitAtRest) {
    PuzzlePlay* b = board();
    put(kCol, kRow, 12);  // three hit points
    b->Check_BlockAround_Crash(kCol - 1, kRow, 0.f, true);
    b->Check_BlockAround_Crash(kCol, kRow + 1, 0.f, true);
    EXPECT_TRUE(b->StoneCrashHistory[kRow][kCol]);
    step(2);
    EXPECT_EQ(cell().Hp, 3);

    // The blocks come to rest: the still board applies the flag once and holds the turn open
    // for that frame.
    b->setMoving(true);
    step(1);
    EXPECT_EQ(cell().Hp, 2);
    EXPECT_TRUE(b->getMoving());
    EXPECT_FALSE(b->StoneCrashHistory[kRow][kCol]);
    step(1);
    EXPECT_EQ(cell().Hp, 2);

    // A match of the next cascade step flags it again.
    b->Check_BlockAround_Crash(kCol + 1, kRow, 0.f, true);
    EXPECT_TRUE(b->Crash_Stone_Play());
    EXPECT_EQ(cell().Hp, 1);
}

}  // namespace
