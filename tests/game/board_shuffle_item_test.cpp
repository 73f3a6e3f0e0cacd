// The shuffle item on a still board: arming through HUD mode 7, the confirmed show (one item
// taken, none in a tutorial; the skeleton made once and reused; the timed sweep and the block
// cycle), the cancel, fewer than two plain blocks, and a skeleton that cannot be made.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "hud/HudTypes.h"
#include "platform/assets.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

namespace {

// This slot addresses the item's count in the save data; the board reports the same item as number
// 4, so the two values cannot be swapped.
constexpr int kShuffleItem = 3;
// Seconds into the show: the character's arrival, the exchange, the release.
constexpr float kArrive = 0.2f;
constexpr float kExchange = 2.9f;
// The 1.4 s counts from the exchange, giving 4.3 s for the whole show. Tests that start at the
// exchange itself wait for 1.4 s alone.
constexpr float kRelease = 2.9f + 1.4f;
// The settle's first fall step.
constexpr const char* kSettleLine = "CreateBlock_EmptyPos() Call";

UIManager* ui() { return UIManager::GetInstance(); }
DataInfo* items() { return UserSaveData::GetInstance()->GetDataInfo(UserSaveData::INGAME_ITEM_INFO); }

// Puts the still board into a known state before each test: touch open and five shuffle items in
// stock. A lock or a changed count seen later therefore comes from the item's own steps, which the
// tests drive through the root layer or directly on the board, advancing time by frames.
class ShuffleItemTest : public velmora::test::StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the lines below would run on a half-built board.
        if (HasFatalFailure()) return;
        game()->setTouchDisable(TOUCH_DISABLE_FIRST, false);
        game()->setTouchDisable(TOUCH_DISABLE_SECOND, false);
        items()->SetInGameItemCount(kShuffleItem, 5);
    }

    // Needs both game flags and the board's own lock. It is not the opposite of released(), which
    // ignores the two game flags: a partly locked board satisfies neither.
    static bool locked() {
        return game()->getTouchDisable(TOUCH_DISABLE_FIRST) && game()->getTouchDisable(TOUCH_DISABLE_SECOND) &&
               board()->TouchLock;
    }
    static bool released() {
        return !board()->TouchLock && board()->getUseItemNumber() == 0 && !board()->getSuffleAction();
    }
    // Null means either that no skeleton has been made or that the node held is of another type.
    static platform::SkeletonNode* skeleton() {
        return dynamic_cast<platform::SkeletonNode*>(board()->ShuffleSpine.get());
    }
    // Steps until `seconds` have passed since the call (a frame is 1/60 s).
    void stepFor(float seconds) { step(framesFor(seconds) - 1); }

    // Armed and confirmed through the root layer, as HUD mode 7 and the popup's OK drive it.
    void armAndConfirm() {
        // Step 0 arms and step 1 confirms; a cancel sends step 2 in place of step 1.
        game()->fnSuffleItemStep(0);
        game()->fnSuffleItemStep(1);
    }
};

// ---- arming, confirm and cancel -----------------------------------------------------------------

TEST_F(ShuffleItemTest, HudModeSevenArmsTheItemAndOpensTheConfirmation) {
    ui()->SetHudMode(HUD_MODE_USE_ITEM_4);
    EXPECT_TRUE(locked());
    EXPECT_EQ(board()->getUseItemNumber(), 4);
    EXPECT_EQ(board()->getUseItemIndex(), 4);
    EXPECT_FALSE(board()->getSuffleAction());
    EXPECT_EQ(popupRequests(POPUP_SHUFFLE_ITEM), 1);
    EXPECT_EQ(items()->GetInGameItemCount(kShuffleItem), 5) << "arming takes nothing";
}

TEST_F(ShuffleItemTest, ACancelReleasesAtOnceWithoutTakingAnItemOrPlayingTheShow) {
    fillQuiet();
    game()->fnSuffleItemStep(0);
    ASSERT_TRUE(locked());
    game()->fnSuffleItemStep(2);
    EXPECT_TRUE(released());
    EXPECT_TRUE(board()->getMoving()) << "the board settles";
    EXPECT_EQ(items()->GetInGameItemCount(kShuffleItem), 5);
    // The skeleton belongs to the confirmed show, so arming alone must not have created it.
    EXPECT_EQ(skeleton(), nullptr);
}

TEST_F(ShuffleItemTest, AConfirmTakesOneItemAndATutorialConfirmTakesNone) {
    // Both passes share one board, so everything the first pass changes is set again at the top of
    // the loop.
    for (const bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "play");
        inPlay();
        fillQuiet();
        // released() does not look at these flags, so one left set by the first pass would go
        // unnoticed and weaken the locked() check of the second.
        game()->setTouchDisable(TOUCH_DISABLE_FIRST, false);
        game()->setTouchDisable(TOUCH_DISABLE_SECOND, false);
        items()->SetInGameItemCount(kShuffleItem, 5);
        board()->setUseItemTutorial(tutorial);
        armAndConfirm();
        EXPECT_EQ(items()->GetInGameItemCount(kShuffleItem), tutorial ? 5 : 4);
        EXPECT_TRUE(board()->getSuffleAction());
        EXPECT_TRUE(locked());
        stepFor(kRelease + 0.1f);
        EXPECT_TRUE(released());
    }
}

TEST_F(ShuffleItemTest, TheStepsDoNothingWhileTheBoardIsHidden) {
    // Visibility is the only condition changed here, so it alone must account for both the arming
    // and the confirm being ignored.
    board()->setVisible(false);
    armAndConfirm();
    board()->setVisible(true);
    EXPECT_FALSE(board()->TouchLock);
    EXPECT_EQ(board()->getUseItemNumber(), 0);
    EXPECT_EQ(items()->GetInGameItemCount(kShuffleItem), 5);
}

// ---- the show -----------------------------------------------------------------------------------

TEST_F(ShuffleItemTest, TheShowSweepsTheSkeletonPlaysTheSoundAndReleasesTheBoardAtTheEnd) {
    fillQuiet();
    // The sweep is measured in screen widths: at a width of 1000 the skeleton starts at -700,
    // stops at 0 and ends hidden at 1000.
    const float width = platform::Runtime::instance().visibleSize().width;
    armAndConfirm();
    platform::SkeletonNode* s = skeleton();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->parent(), board());
    EXPECT_EQ(s->localZOrder(), 100000);
    EXPECT_TRUE(s->isVisible());
    EXPECT_FLOAT_EQ(s->position().x, -0.7f * width);
    ASSERT_NE(s->current(0), nullptr);
    EXPECT_EQ(s->current(0)->name(), "animation");

    stepFor(kArrive + 0.05f);
    EXPECT_FLOAT_EQ(s->position().x, 0.f);
    ASSERT_NE(s->current(0), nullptr);
    EXPECT_EQ(s->current(0)->name(), "animation2");
    // The one-shot pose must be followed by exactly one queued entry, the looping animation, or
    // the character would freeze after it.
    ASSERT_EQ(s->queued(0).size(), 1u);
    EXPECT_EQ(s->queued(0)[0]->name(), "animation");
    EXPECT_TRUE(s->queued(0)[0]->loop());
    stepFor(0.1f);
    EXPECT_EQ(plays("Item_Shuffle"), 1);

    // The steps so far add up to 0.35 s; this one adds 2.5 s and stops at 2.85 s, just short of
    // the exchange at 2.9 s.
    stepFor(kExchange - kArrive - 0.15f - 0.05f);
    EXPECT_TRUE(locked()) << "still locked just before the exchange";
    stepFor(0.1f);
    EXPECT_FALSE(s->isVisible());
    EXPECT_FLOAT_EQ(s->position().x, width);
    EXPECT_TRUE(locked()) << "still locked while the blocks move";
    // From 2.95 s this adds 1.3 s, reaching 4.25 s, with the release due at 4.3 s.
    stepFor(kRelease - kExchange - 0.1f);
    EXPECT_TRUE(locked());
    // Marking the log here means only a settle line written in the last 0.1 s counts.
    const std::size_t mark = logMark();
    stepFor(0.1f);
    EXPECT_TRUE(released());
    EXPECT_TRUE(hasLog(kSettleLine, mark)) << "the board settles";
    EXPECT_FALSE(board()->getEqualCrashAnimation());
}

TEST_F(ShuffleItemTest, ASecondUseReusesTheSkeletonAndPlaysTheFullShowAgain) {
    fillQuiet();
    armAndConfirm();
    platform::SkeletonNode* first = skeleton();
    ASSERT_NE(first, nullptr);
    stepFor(kRelease + 0.1f);
    ASSERT_TRUE(released());

    inPlay();
    armAndConfirm();
    // The first show leaves the node hidden at the right edge, so reuse has to show it and move it
    // back as well as keep the same pointer.
    EXPECT_EQ(skeleton(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_LT(first->position().x, 0.f) << "placed back on the left";
    // Checking at 4.2 s and again at 4.4 s catches a second show that is cut short.
    stepFor(kRelease - 0.1f);
    EXPECT_TRUE(locked());
    stepFor(0.2f);
    EXPECT_TRUE(released());
}

// The cycle: every plain block with a sprite goes to another plain block's former cell with its
// data; specials, objects and blocks under a top object stay.
TEST_F(ShuffleItemTest, TheExchangeMovesEveryPlainBlockAlongOneCycleKeepingItsData) {
    emptyBoard();
    struct Put {
        int col, row, colour;
    };
    const std::vector<Put> plain = {{0, 0, 1}, {3, 0, 2}, {5, 2, 3}, {8, 8, 4}, {2, 6, 5}};
    // Hit points follow the colour, so each block's pair is unique: {3, 0, 2} stands at
    // Blocks[0][3] with type 2 and 20 hit points.
    for (const Put& p : plain) putBlock(p.col, p.row, p.colour).Hp = p.colour * 10;
    // Set on every plain block because this flag is the exception: the exchange must clear it
    // while type and hit points travel.
    for (const Put& p : plain) board()->Blocks[p.row][p.col].SkipCrash = true;
    BlockType& special = putBlock(4, 4, 1, SPECIAL_ROW);
    BlockType& covered = putBlock(6, 6, 2);
    covered.TopType = 2;
    // The references name cells, not blocks, so the sprites are saved now; read afterwards, they
    // would show whatever the cell then holds.
    const platform::SpriteNode* specialSprite = special.Sprite;
    const platform::SpriteNode* coveredSprite = covered.Sprite;

    std::map<const platform::SpriteNode*, std::pair<int, int>> before;  // sprite -> (type, hp)
    std::map<const platform::SpriteNode*, std::pair<int, int>> cellOf;  // sprite -> (col, row)
    std::set<std::pair<int, int>> plainCells;
    for (const Put& p : plain) {
        const BlockType& b = board()->Blocks[p.row][p.col];
        before[b.Sprite] = {b.Type, b.Hp};
        cellOf[b.Sprite] = {p.col, p.row};
        plainCells.insert({p.col, p.row});
    }

    // Called directly, without the show, so the times below count from the exchange.
    board()->fnSuffleBlock();
    std::set<const platform::SpriteNode*> seen;
    for (const auto& [col, row] : plainCells) {
        const BlockType& b = board()->Blocks[row][col];
        ASSERT_NE(b.Sprite, nullptr);
        ASSERT_TRUE(before.count(b.Sprite));
        EXPECT_NE(cellOf[b.Sprite], std::make_pair(col, row)) << "every block moves";
        EXPECT_EQ(std::make_pair(int(b.Type), b.Hp), before[b.Sprite]) << "the data travels with the sprite";
        EXPECT_FALSE(b.SkipCrash);
        seen.insert(b.Sprite);
    }
    // A sprite placed in two cells would be stored once, leaving fewer than five entries.
    EXPECT_EQ(seen.size(), plain.size()) << "each sprite lands on exactly one cell";
    // One cycle: following the moves from any block visits every block.
    std::map<std::pair<int, int>, std::pair<int, int>> next;  // old cell -> new cell
    // If the block from (0, 0) now stands at (3, 0), this stores next[(0, 0)] = (3, 0).
    for (const auto& [col, row] : plainCells) next[cellOf[board()->Blocks[row][col].Sprite]] = {col, row};
    // Separate loops of two and three blocks would return to the start after 2 or 3 moves instead
    // of 5. The length bound ends the walk if it never returns.
    std::pair<int, int> at = *plainCells.begin();
    std::size_t length = 0;
    do {
        at = next[at];
        ++length;
    } while (at != *plainCells.begin() && length <= plain.size());
    EXPECT_EQ(length, plain.size());

    EXPECT_EQ(board()->Blocks[4][4].Sprite, specialSprite);
    EXPECT_EQ(board()->Blocks[6][6].Sprite, coveredSprite);

    // The sprites reach their new cell centres in 1.2 s; the board is released 1.4 s after.
    stepFor(1.25f);
    for (const auto& [col, row] : plainCells) {
        const platform::Vec2 p = board()->Blocks[row][col].Sprite->position();
        EXPECT_NEAR(p.x, board()->BlockPos[row][col].x, 0.01f);
        EXPECT_NEAR(p.y, board()->BlockPos[row][col].y, 0.01f);
    }
    stepFor(0.2f);
    EXPECT_TRUE(released());
}

TEST_F(ShuffleItemTest, FewerThanTwoPlainBlocksMoveNothingAndStillFinish) {
    for (const int count : {0, 1}) {
        SCOPED_TRACE(count);
        inPlay();
        emptyBoard();
        // With no plain block this stays null, so the later check requires the cell at column 2,
        // row 3 to be empty.
        const platform::SpriteNode* only = count == 1 ? putBlock(2, 3, 1).Sprite : nullptr;
        // A special does not count as plain, so it must not serve as a partner for the single
        // block.
        putBlock(5, 5, 2, SPECIAL_ROW);
        armAndConfirm();
        stepFor(kExchange + 0.05f);
        EXPECT_EQ(board()->Blocks[3][2].Sprite, only);
        EXPECT_TRUE(locked());
        stepFor(1.4f);
        EXPECT_TRUE(released());
    }
}

// ---- a skeleton that cannot be made -------------------------------------------------------------

TEST_F(ShuffleItemTest, WithoutTheSkeletonTheBlocksExchangeAtOnceAndTheBoardIsStillReleased) {
    fillQuiet();
    // An exchange leaves no plain block in its own cell, so one changed corner is enough to prove
    // that it ran.
    const platform::SpriteNode* corner = board()->Blocks[0][0].Sprite;
    platform::assets::setDenyList({"Img/play/spine/shuffle*"});
    armAndConfirm();
    // Lifted as soon as the confirm has tried the file, so that the later use can load it.
    platform::assets::setDenyList({});
    EXPECT_EQ(skeleton(), nullptr);
    EXPECT_TRUE(hasLog("[PuzzlePlay] fnSuffleProduction: no shuffle skeleton Img/play/spine/shuffle.skel"));
    EXPECT_EQ(items()->GetInGameItemCount(kShuffleItem), 4);
    EXPECT_TRUE(board()->getSuffleAction());
    EXPECT_NE(board()->Blocks[0][0].Sprite, corner) << "the exchange ran at once";
    EXPECT_TRUE(locked());
    // The exchange ran at the confirm, so the lock lasts 1.4 s instead of 4.3 s; this stops at
    // 1.35 s.
    stepFor(1.4f - 0.05f);
    EXPECT_TRUE(locked());
    const std::size_t mark = logMark();
    stepFor(0.1f);
    EXPECT_TRUE(released());
    EXPECT_TRUE(hasLog(kSettleLine, mark)) << "the board settles";

    // A later use makes the skeleton once the file is there.
    inPlay();
    armAndConfirm();
    EXPECT_NE(skeleton(), nullptr);
}

}  // namespace
