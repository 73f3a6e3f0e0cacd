// The tutorial item hooks on a still board: items 1 to 3 fired on a fixed cell without arming
// (the stock kept, the HUD mode untouched, the same timed steps and flight show as a touch), item
// 3 on a webbed cell, the gauge charge, the shuffle item through its show step with the tutorial
// flag kept, and the special fired at once at no move cost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

// Stock kinds count from 0 while the tutorial calls count items from 1, so item 4's stock is kind
// 3, item 3's is kind 2 and item 1's is kind 0.
constexpr int kShuffleItem = 3;
// The removal count at which the gauge test takes the gauge as full.
constexpr int kGunGauge = 80;
// Seconds from the firing: the shuffle show releases the board.
constexpr float kShuffleRelease = 2.9f + 1.4f;

// Both times run from the firing, not from each other: item 2 crashes at 1.35 s and its fall is
// due at 1.65 s, 0.3 s later. The test reads `fall` only as a yes or no: above 0, one tagged fall
// must be waiting right after the firing.
struct ItemCase {
    int item;
    int col;
    int row;
    float crash;      // the crash step
    float fall;       // the tagged fall after it (0: none)
    const char* icon; // the flight show's icon
};

const ItemCase kItems[] = {
    {1, 4, 3, 0.7f, 1.0f, "eff_play_item_icon1.png"},
    {2, 4, 4, 1.35f, 1.65f, "eff_play_item_icon2.png"},
    {3, 4, 4, 0.589f, 0.f, "eff_play_item_icon3_01.png"},
};

class BoardTutorialItemsTest : public StillBoardTest {
protected:
    // A fatal failure in the base set-up only returns from that function, so it is checked here
    // before the board is touched. All four kinds start with a stock of 3, so an item wrongly
    // taken shows up as a changed count.
    void SetUp() override {
        StillBoardTest::SetUp();
        if (HasFatalFailure()) return;
        unmetMissions(20);
        fillQuiet();
        board()->setUseItemTutorial(false);
        board()->TouchLock = false;
        for (int kind = 0; kind < 4; ++kind) stock()->SetInGameItemCount(kind, 3);
        freeTouches();
    }

    static DataInfo* stock() { return UserSaveData::PeekDataInfo(UserSaveData::INGAME_ITEM_INFO); }
    // Any number other than 1 or 2 reads item 3's counter.
    static int uses(int item) {
        PuzzlePlay* b = board();
        return item == 1 ? b->getUseItemCount_1() : item == 2 ? b->getUseItemCount_2() : b->getUseItemCount_3();
    }
    // Takes the column first, as the board's calls do; a number outside 1 to 3 fires nothing.
    static void fire(int item, int col, int row) {
        PuzzlePlay* b = board();
        if (item == 1) b->use_tutorial_Item_1(col, row);
        if (item == 2) b->use_tutorial_Item_2(col, row);
        if (item == 3) b->use_tutorial_Item_3(col, row);
    }
    // A firing sets both flags, so a test that fires again clears them first; otherwise the next
    // check would pass on the flags left by the last firing.
    static void freeTouches() {
        game()->setTouchDisable(TOUCH_DISABLE_FIRST, false);
        game()->setTouchDisable(TOUCH_DISABLE_SECOND, false);
    }
    // True only when both touches are disabled; one flag alone gives false.
    static bool touchDisabled() {
        return game()->getTouchDisable(TOUCH_DISABLE_FIRST) && game()->getTouchDisable(TOUCH_DISABLE_SECOND);
    }
    static int lastHudMode() { return UIManager::GetInstance()->getMainHud()->getLastSetHudMode(); }
    // Looks only at the board's direct children, where the flight show's icon is expected.
    // Children that are not sprites, or have no frame, are skipped.
    static int showSprites(const std::string& frame) {
        int n = 0;
        for (platform::Node* node : board()->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(node);
            if (s && s->frame() && s->frame()->name() == frame) ++n;
        }
        return n;
    }
    // Searches the whole board by address, so a sprite that merely fell to another cell still
    // counts as held. The sprite is never read, but callers must keep it retained: a freed address
    // could be given to a new block and match by chance.
    static bool holds(const platform::SpriteNode* s) {
        for (const auto& row : board()->Blocks) {
            for (const BlockType& cell : row) {
                if (cell.Sprite == s) return true;
            }
        }
        return false;
    }
};

// ---- items 1 to 3 -------------------------------------------------------------------------------

TEST_F(BoardTutorialItemsTest, EachItemFiresOnItsCellWithoutArmingOrTakingStock) {
    PuzzlePlay* b = board();
    for (const ItemCase& c : kItems) {
        SCOPED_TRACE(c.item);
        // The three items share one board, so each pass puts back the play state, blocks, touches,
        // flag and HUD mode that the last one changed.
        inPlay();
        fillQuiet();
        freeTouches();
        b->setUseItemTutorial(false);
        b->Use_Item_Mode_Change(0);
        UIManager::GetInstance()->SetHudMode(HUD_MODE_PLAY_GAME);
        // These are baselines, because the counters carry over from one item to the next; the
        // checks below compare against them.
        const int hudMode = lastHudMode();
        const int usesBefore = uses(c.item);
        const int casts = plays("Item_Cast");
        const int icons = showSprites(c.icon);

        fire(c.item, c.col, c.row);
        EXPECT_TRUE(b->getUseItemTutorial());
        EXPECT_TRUE(b->TouchLock);
        EXPECT_TRUE(touchDisabled());
        EXPECT_EQ(b->SelectCol, c.col);
        EXPECT_EQ(b->SelectRow, c.row);
        EXPECT_EQ(b->getUseItemIndex(), 0) << "nothing armed";
        EXPECT_EQ(lastHudMode(), hudMode) << "the HUD mode is the tutorial step's";
        EXPECT_EQ(showSprites(c.icon), icons + 1);
        EXPECT_EQ(plays("Item_Cast"), casts + 1);
        // Checked before any frame has run: the fall is already scheduled by the firing call
        // itself, not by the crash step. Item 3 has none.
        EXPECT_EQ(b->runningActionCountByTag(PuzzlePlay::kTagFall), c.fall > 0.f ? 1 : 0);

        // Stops two frames short of the crash and then runs those two, which pins the step to that
        // narrow window: nothing may be counted before it, and everything must be done after it.
        step(framesFor(c.crash) - 2);
        EXPECT_EQ(uses(c.item), usesBefore);
        EXPECT_TRUE(b->getUseItemTutorial());
        EXPECT_TRUE(b->TouchLock);
        step(2);
        // The crash step: one use counted, no item taken, both flags cleared.
        EXPECT_EQ(uses(c.item), usesBefore + 1);
        for (int kind = 0; kind < 4; ++kind) EXPECT_EQ(stock()->GetInGameItemCount(kind), 3) << kind;
        EXPECT_FALSE(b->getUseItemTutorial());
        EXPECT_FALSE(b->TouchLock);
        if (c.item != 3) {
            // The calls take column then row, but `Blocks` is indexed row first: item 1's cell (4,
            // 3) is `Blocks[3][4]`.
            EXPECT_EQ(b->Blocks[c.row][c.col].Type, BLOCK_EMPTY);
        } else {
            // Item 3 does not have to empty its own cell in this step; the sign that it worked is
            // the running crash animation.
            EXPECT_TRUE(b->getEqualCrashAnimation());
        }

        // Runs well past the latest fall time, 1.65 s, so that a second, delayed firing would be
        // counted too.
        step(framesFor(4.f));
        EXPECT_EQ(uses(c.item), usesBefore + 1) << "one firing in all";
        EXPECT_EQ(b->getUserMoveCount(), 0);
        EXPECT_EQ(lastHudMode(), hudMode);
    }
}

TEST_F(BoardTutorialItemsTest, ItemTwoSweepsTheRowAndThenTheColumnAndFallsAfterItsWait) {
    PuzzlePlay* b = board();
    std::vector<platform::SpriteNode*> rowSprites, columnSprites;
    for (int i = 0; i < 9; ++i) {
        // The centre lies on both lines and is left out. That gives eight sprites for the row and
        // four, from rows 0 to 3, for the column.
        if (i != 4) rowSprites.push_back(b->Blocks[4][i].Sprite);
        if (i < 4) columnSprites.push_back(b->Blocks[i][4].Sprite);
    }
    for (auto* list : {&rowSprites, &columnSprites}) {
        // Keeps the sprites alive after the board drops them, so that the address checks stay
        // valid; the loop at the end gives back each retain.
        for (platform::SpriteNode* s : *list) s->retain();
    }
    b->use_tutorial_Item_2(4, 4);
    // About 1.6 s after the firing: the row has been swept, the column has not, and the fall at
    // 1.65 s has not begun.
    step(framesFor(1.35f) + framesFor(0.25f));
    for (platform::SpriteNode* s : rowSprites) EXPECT_FALSE(holds(s));
    for (platform::SpriteNode* s : columnSprites) EXPECT_TRUE(holds(s));
    // The tagged fall is still waiting until 1.65 s.
    EXPECT_EQ(b->runningActionCountByTag(PuzzlePlay::kTagFall), 1);
    step(framesFor(4.f));
    for (platform::SpriteNode* s : columnSprites) EXPECT_FALSE(holds(s));
    for (auto* list : {&rowSprites, &columnSprites}) {
        for (platform::SpriteNode* s : *list) s->release();
    }
}

TEST_F(BoardTutorialItemsTest, ItemThreeOnAWebbedCellStillClearsThatColour) {
    PuzzlePlay* b = board();
    BlockType& webbed = b->Blocks[4][4];
    // `webbed` is a reference, so this changes the board's own cell. The web needs both parts set
    // by hand: the cell's top type and the named child sprite.
    webbed.TopType = 1;
    platform::SpriteNode* web = platform::SpriteNode::createWithFrameName("map_top_web.png");
    ASSERT_NE(web, nullptr);
    web->setName("Spider");
    webbed.Sprite->addChild(web, 10);
    // Copied by value before the firing, since the cell itself may change during the crash.
    const ENUM_BLOCK_TYPE colour = webbed.Type;
    std::vector<platform::SpriteNode*> ofColour;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            // The webbed cell is left out: what must go is every other block of its colour.
            if ((r != 4 || c != 4) && b->Blocks[r][c].Type == colour) ofColour.push_back(b->Blocks[r][c].Sprite);
        }
    }
    // With no other block of the colour, the final loop would check nothing and still pass. It
    // stands before the retains, so a failure here leaves none unreleased.
    ASSERT_FALSE(ofColour.empty());
    for (platform::SpriteNode* s : ofColour) s->retain();

    b->use_tutorial_Item_3(4, 4);
    EXPECT_TRUE(b->TouchLock) << "no cell check refuses the web";
    step(framesFor(0.589f));
    EXPECT_TRUE(b->getEqualCrashAnimation());
    step(framesFor(4.f));
    for (platform::SpriteNode* s : ofColour) EXPECT_FALSE(holds(s));
    EXPECT_EQ(b->getUseItemCount_3(), 1);
    EXPECT_EQ(stock()->GetInGameItemCount(2), 3);
    for (platform::SpriteNode* s : ofColour) s->release();
}

TEST_F(BoardTutorialItemsTest, ACellOffTheBoardIsRefused) {
    PuzzlePlay* b = board();
    for (const ItemCase& c : kItems) {
        SCOPED_TRACE(c.item);
        const std::size_t mark = logMark();
        fire(c.item, 9, 4);
        // Columns run from 0 to 8, so 9 is one past the end and -1 one before the start. Neither
        // call may leave a flag, a lock or an icon behind.
        fire(c.item, -1, 0);
        EXPECT_TRUE(hasLog("[PuzzlePlay] use_tutorial_Item_" + std::to_string(c.item) + ": no cell 9 4", mark));
        EXPECT_FALSE(b->getUseItemTutorial());
        EXPECT_FALSE(b->TouchLock);
        EXPECT_FALSE(touchDisabled());
        EXPECT_EQ(showSprites(c.icon), 0);
    }
}

// ---- the gauge ----------------------------------------------------------------------------------

TEST_F(BoardTutorialItemsTest, TheGaugeChargeLeavesThreeRemovalsToFillIt) {
    PuzzlePlay* b = board();
    // Starting from 12 shows that the charge sets the count rather than adding to it: the result
    // is 77, not 89.
    b->setDeleteBlockCount(12);
    b->use_tutorial_GageCharge();
    EXPECT_EQ(b->getDeleteBlockCount(), 77);
    // Integer division: 7700 / 80 is 96.25, which gives 96 percent.
    EXPECT_EQ(b->getDeleteBlockCount() * 100 / kGunGauge, 96);
    // Each removal takes a cell of its own and adds to the count: 77 and two more stay below 80,
    // and the third reaches it.
    b->Delete_Block_Action(0, 0, 0.f);
    b->Delete_Block_Action(1, 0, 0.f);
    EXPECT_LT(b->getDeleteBlockCount(), kGunGauge) << "two removals are not enough";
    b->Delete_Block_Action(2, 0, 0.f);
    EXPECT_GE(b->getDeleteBlockCount(), kGunGauge);
}

// ---- the shuffle item ---------------------------------------------------------------------------

TEST_F(BoardTutorialItemsTest, ItemFourShufflesWithoutTakingAnItemAndKeepsTheTutorialFlag) {
    PuzzlePlay* b = board();
    // A value other than the 3 from the set-up, so the later check sees this very stock left
    // alone.
    stock()->SetInGameItemCount(kShuffleItem, 5);
    // The item-4 tutorial step has set the flag when it started.
    b->setUseItemTutorial(true);
    b->use_tutorial_Item_4();
    EXPECT_TRUE(b->getSuffleAction());
    EXPECT_EQ(stock()->GetInGameItemCount(kShuffleItem), 5);
    // The release is due 2.9 + 1.4 = 4.3 s after the firing; the extra 0.1 s steps just past it.
    step(framesFor(kShuffleRelease + 0.1f));
    EXPECT_FALSE(b->getSuffleAction());
    EXPECT_FALSE(b->TouchLock);
    EXPECT_TRUE(b->getUseItemTutorial()) << "the shuffle clears nothing";
    step(framesFor(3.f));

    // The next item 1 to 3 fired still takes nothing and clears the flag.
    inPlay();
    freeTouches();
    b->setUseItemTutorial(true);
    const int hammers = stock()->GetInGameItemCount(0);
    b->use_tutorial_Item_1(4, 3);
    // One frame past item 1's crash step at 0.7 s, where the use is counted and the flag cleared.
    step(framesFor(0.7f) + 1);
    EXPECT_EQ(stock()->GetInGameItemCount(0), hammers);
    EXPECT_FALSE(b->getUseItemTutorial());

    // Or the next level's start clears it.
    b->setUseItemTutorial(true);
    b->Start_SelectStage(b->getMapIndex());
    EXPECT_FALSE(b->getUseItemTutorial());
}

// ---- the special fired at once ------------------------------------------------------------------

TEST_F(BoardTutorialItemsTest, TheSpecialFiresAtOnceAndCostsNoMove) {
    PuzzlePlay* b = board();
    // Only the middle cell, row 4 and column 4, holds the row clearer. Being the fifth of nine
    // strings, it lands there whichever end the rows are counted from.
    fill({".........", ".........", ".........", ".........", "....R....", ".........", ".........",
          ".........", "........."});
    std::vector<platform::SpriteNode*> row;
    // All nine sprites are taken, the special's own included, since it must go with its row.
    for (int c = 0; c < 9; ++c) row.push_back(b->Blocks[4][c].Sprite);
    for (platform::SpriteNode* s : row) s->retain();
    const std::size_t mark = logMark();
    b->fnTutorialDelay_SpecialCrash_for_UseItem(4, 4);
    EXPECT_TRUE(hasLog("[PuzzlePlay] fnTutorialDelay_SpecialCrash_for_UseItem 4 4", mark));
    // Fired within the call: the row clearer's cell is no longer a special.
    EXPECT_NE(b->Blocks[4][4].Special, SPECIAL_ROW);
    step(framesFor(3.f));
    for (platform::SpriteNode* s : row) EXPECT_FALSE(holds(s));
    EXPECT_EQ(b->getUserMoveCount(), 0);
    for (platform::SpriteNode* s : row) s->release();
}

TEST_F(BoardTutorialItemsTest, ACellWithoutASpecialOrOffTheBoardFiresNothing) {
    PuzzlePlay* b = board();
    // The sprite is compared by address and again after a second, so neither an immediate nor a
    // delayed crash can pass unseen.
    platform::SpriteNode* plain = b->Blocks[3][3].Sprite;
    const ENUM_BLOCK_TYPE colour = b->Blocks[3][3].Type;
    b->fnTutorialDelay_SpecialCrash_for_UseItem(3, 3);
    EXPECT_EQ(b->Blocks[3][3].Sprite, plain);
    EXPECT_EQ(b->Blocks[3][3].Type, colour);
    const std::size_t mark = logMark();
    b->fnTutorialDelay_SpecialCrash_for_UseItem(-1, 9);
    EXPECT_TRUE(hasLog("[PuzzlePlay] fnTutorialDelay_SpecialCrash_for_UseItem: no cell -1 9", mark));
    step(framesFor(1.f));
    EXPECT_EQ(b->Blocks[3][3].Sprite, plain);
    EXPECT_EQ(b->getUserMoveCount(), 0);
}

}  // namespace
}  // namespace velmora::test
