// The board's in-game items 1 to 3: arming and the darkening cover, the firing of each item by a
// touch on a block (one crash, one use, one taken from stock, no move spent), the refusals, and
// item 1's and item 3's flight shows.
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "hud/HudTypes.h"
#include "platform/frames.h"
#include "platform/particle.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

// Seconds from the touch to the crash for items 1, 2 and 3, indexed by item - 1. Use and stock
// change at that moment, not at the touch.
constexpr float kItemCrash[] = {0.7f, 1.35f, 0.589f};

class BoardItemsTest : public StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        unmetMissions(20);
        fillQuiet();
        // In a tutorial a use takes nothing from stock, which would upset the counts the tests
        // compare.
        board()->setUseItemTutorial(false);
        board()->TouchLock = false;
        for (int kind = 0; kind < 4; ++kind) stock()->SetInGameItemCount(kind, 3);
    }

    static DataInfo* stock() { return UserSaveData::PeekDataInfo(UserSaveData::INGAME_ITEM_INFO); }
    // Items are numbered from 1 but the stock is indexed from 0, so item 1 is stock kind 0.
    static int held(int item) { return stock()->GetInGameItemCount(item - 1); }
    static int uses(int item) {
        PuzzlePlay* b = board();
        return item == 1 ? b->getUseItemCount_1() : item == 2 ? b->getUseItemCount_2() : b->getUseItemCount_3();
    }
    // Arms through the HUD mode, as the game does, so HUD and board agree. The cast needs the
    // three item modes to have consecutive values: item 3 is HUD_MODE_USE_ITEM_1 + 2. A failed
    // ASSERT here leaves this helper and not the calling test.
    static void arm(int item) {
        UIManager::GetInstance()->SetHudMode(static_cast<eHUD_MOD>(HUD_MODE_USE_ITEM_1 + item - 1));
        ASSERT_EQ(board()->getUseItemIndex(), item);
    }
    static platform::Touch touchOn(int col, int row) {
        platform::Touch t;
        // All three locations are the same point, so the touch has no travel and cannot be read as
        // a swipe. The cell centre is converted because touches are given in world coordinates.
        t.startLocation = t.location = t.previousLocation = board()->toWorld(board()->getBlockPos(col, row));
        return t;
    }
    static void touch(int col, int row) {
        platform::Touch t = touchOn(col, row);
        board()->TouchBegin_CheckPuzzle(&t);
        board()->TouchEnd_CheckPuzzle(&t);
    }
    // Null until the first darkening has made the cover.
    static platform::SpriteNode* cover() {
        return dynamic_cast<platform::SpriteNode*>(board()->childByName("tag_back"));
    }
    // The board's child sprites showing the frame, newest last.
    static std::vector<platform::SpriteNode*> showSprites(const std::string& frame) {
        // Looks at the board's direct children, so a sprite inside the batch node is not found. An
        // animated sprite is matched by the frame it shows at that moment.
        std::vector<platform::SpriteNode*> out;
        for (platform::Node* n : board()->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(n);
            if (s && s->frame() && s->frame()->name() == frame) out.push_back(s);
        }
        return out;
    }
    // Whether some cell still holds the sprite.
    static bool onBoard(const platform::SpriteNode* s) {
        for (const auto& row : board()->Blocks) {
            for (const BlockType& cell : row) {
                if (cell.Sprite == s) return true;
            }
        }
        return false;
    }
    bool touchDisabled() {
        return game()->getTouchDisable(TOUCH_DISABLE_FIRST) && game()->getTouchDisable(TOUCH_DISABLE_SECOND);
    }
};

// ---- arming ----------------------------------------------------------------------------------

TEST_F(BoardItemsTest, ArmingSetsTheModeAndFadesTheCover) {
    PuzzlePlay* b = board();
    // Index and number both start at 0, so the change to mode 2 is a real one; a mode that is
    // already armed starts no fade.
    b->Use_Item_Mode_Change(0);
    b->setUseItemNumber(0);

    b->Use_Item_Mode_Change(2);
    EXPECT_EQ(b->getUseItemIndex(), 2);
    EXPECT_EQ(b->getUseItemNumber(), 2);
    platform::SpriteNode* c = cover();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->frame()->name(), "back_white.png");
    EXPECT_FLOAT_EQ(c->scaleX(), 300.f);
    EXPECT_EQ(c->color(), platform::Color3B(0, 0, 0));
    // Before the first step the cover exists but is transparent and hidden; the fade shows it.
    EXPECT_EQ(c->opacity(), 0);
    EXPECT_FALSE(c->isVisible());
    step(framesFor(0.2f) + 1);
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->opacity(), 180);

    // The armed mode again: no second fade.
    c->setOpacity(170);
    b->Use_Item_Mode_Change(2);
    step(2);
    EXPECT_EQ(c->opacity(), 170);
    c->setOpacity(180);

    // The shuffle item darkens too but keeps the armed item's number; the cover is made once.
    b->Use_Item_Mode_Change(4);
    EXPECT_EQ(b->getUseItemIndex(), 4);
    EXPECT_EQ(b->getUseItemNumber(), 2);
    EXPECT_EQ(cover(), c);
    step(framesFor(0.2f) + 1);
    EXPECT_EQ(c->opacity(), 180);

    // Mode 0 fades the shown cover from 200 to 0 and hides it.
    b->Use_Item_Mode_Change(0);
    EXPECT_EQ(b->getUseItemNumber(), 0);
    // The fade out begins at 200 although the cover was resting at 180, so this is a set value and
    // not the current one.
    EXPECT_EQ(c->opacity(), 200);
    EXPECT_TRUE(c->isVisible());
    step(framesFor(0.2f) + 1);
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(c->opacity(), 0);

    // Lightening a hidden cover just keeps it hidden.
    b->setUseItemIndex(1);
    b->Use_Item_Mode_Change(0);
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(c->runningActionCount(), 0);
}

// ---- firing ----------------------------------------------------------------------------------

TEST_F(BoardItemsTest, EachItemFiresOnceOnTheTouchedCellAndCostsNoMove) {
    PuzzlePlay* b = board();
    for (int item = 1; item <= 3; ++item) {
        SCOPED_TRACE(item);
        inPlay();
        fillQuiet();
        // A firing sets both touch disables, as checked below, so each round lifts them before it
        // touches the board.
        game()->setTouchDisable(TOUCH_DISABLE_FIRST, false);
        game()->setTouchDisable(TOUCH_DISABLE_SECOND, false);
        // The rounds share one board and its sound log, so counts are compared with their values
        // at the start of the round.
        const int usesBefore = uses(item);
        const int heldBefore = held(item);
        const int hammers = plays("Item_Hammer");
        const int casts = plays("Item_Cast");
        const ENUM_BLOCK_TYPE colour = b->Blocks[4][4].Type;
        // Taken before the firing, for item 3, which clears the touched colour.
        std::vector<platform::SpriteNode*> ofColour;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (b->Blocks[r][c].Type == colour) ofColour.push_back(b->Blocks[r][c].Sprite);
            }
        }
        platform::SpriteNode* corner = b->Blocks[0][0].Sprite;
        // The column's blocks below the row: nothing falls into their cells.
        std::vector<platform::SpriteNode*> rowSprites, columnSprites;
        for (int i = 0; i < 9; ++i) {
            // The crossing cell (4, 4) is left out because it goes at once, ahead of the sweeps
            // that are timed below.
            if (i != 4) rowSprites.push_back(b->Blocks[4][i].Sprite);
            if (i < 4) columnSprites.push_back(b->Blocks[i][4].Sprite);
        }
        // Kept alive, so that no new block can take a removed one's address.
        for (auto* list : {&rowSprites, &columnSprites, &ofColour}) {
            for (platform::SpriteNode* s : *list) s->retain();
        }

        arm(item);
        touch(4, 4);
        EXPECT_TRUE(b->TouchLock);
        EXPECT_TRUE(touchDisabled());
        // The item is disarmed at the touch, well before the crash, so a second touch cannot fire
        // it again.
        EXPECT_EQ(b->getUseItemIndex(), 0);
        EXPECT_EQ(UIManager::GetInstance()->getMainHud()->getLastSetHudMode(), HUD_MODE_PLAY_GAME);
        EXPECT_EQ(plays("Item_Cast"), casts + 1);
        // The show counts nothing: the crash step has not run yet.
        step(framesFor(kItemCrash[item - 1]) - 2);
        EXPECT_EQ(uses(item), usesBefore);
        EXPECT_EQ(held(item), heldBefore);
        EXPECT_TRUE(b->TouchLock);
        // A touch meanwhile is ignored.
        platform::Touch t = touchOn(1, 1);
        EXPECT_FALSE(b->TouchBegin_CheckPuzzle(&t));

        // The wait above stopped two frames short of the crash; these two frames carry it over.
        step(2);
        EXPECT_EQ(uses(item), usesBefore + 1);
        EXPECT_EQ(held(item), heldBefore - 1);
        EXPECT_FALSE(b->TouchLock);
        // The firing sets both flags itself, although the blocks here hold no infection. That
        // keeps the infections from spreading in the settle that follows.
        EXPECT_TRUE(b->StoneInfectionRemoved);
        EXPECT_TRUE(b->IceInfectionRemoved);
        switch (item) {
            case 1:
                EXPECT_GT(plays("Item_Hammer"), hammers);
                EXPECT_EQ(b->Blocks[4][4].Type, BLOCK_EMPTY);
                // The neighbours to the right and above stay: item 1 takes a single cell.
                EXPECT_NE(b->Blocks[4][5].Type, BLOCK_EMPTY);
                EXPECT_NE(b->Blocks[5][4].Type, BLOCK_EMPTY);
                break;
            case 2:
                // The row sweeps out from the cell at once, the column 0.3 s later.
                EXPECT_EQ(b->Blocks[4][4].Type, BLOCK_EMPTY);
                // 0.25 s lies between the two sweeps: the row has gone and the column, due at 0.3
                // s, is untouched.
                step(framesFor(0.25f));
                for (platform::SpriteNode* s : rowSprites) EXPECT_FALSE(onBoard(s));
                for (platform::SpriteNode* s : columnSprites) EXPECT_TRUE(onBoard(s));
                break;
            case 3:
                EXPECT_TRUE(b->getEqualCrashAnimation());
                break;
        }
        // Long enough for the sweeps, the falls and the refill, so a late second crash would show
        // up in the counts below.
        step(framesFor(4.f));
        // One firing in all: nothing more counted or taken, the corner cell not hit, no move used.
        EXPECT_EQ(uses(item), usesBefore + 1);
        EXPECT_EQ(held(item), heldBefore - 1);
        EXPECT_EQ(b->getUserMoveCount(), 0);
        // (The corner holds the touched colour, so only item 1 leaves it for sure.)
        if (item == 1) {
            EXPECT_EQ(b->Blocks[0][0].Sprite, corner);
        }
        if (item == 2) {
            for (platform::SpriteNode* s : columnSprites) EXPECT_FALSE(onBoard(s));
        }
        if (item == 3) {
            for (platform::SpriteNode* s : ofColour) EXPECT_FALSE(onBoard(s));
        }
        // One release for each retain above. A sprite that stands in two lists was retained twice
        // and is released twice.
        for (auto* list : {&rowSprites, &columnSprites, &ofColour}) {
            for (platform::SpriteNode* s : *list) s->release();
        }
    }
}

TEST_F(BoardItemsTest, InATutorialTheUseCountsButTheStockStays) {
    PuzzlePlay* b = board();
    game()->setTouchDisable(TOUCH_DISABLE_FIRST, false);
    game()->setTouchDisable(TOUCH_DISABLE_SECOND, false);
    b->setUseItemTutorial(true);
    arm(1);
    touch(2, 2);
    step(framesFor(0.7f) + 1);
    EXPECT_EQ(b->getUseItemCount_1(), 1);
    EXPECT_EQ(held(1), 3);
    // The use ends the tutorial state, so the next item fired would be taken from stock again.
    EXPECT_FALSE(b->getUseItemTutorial());
}

TEST_F(BoardItemsTest, TheSettleAfterAFiringSpreadsNoInfection) {
    PuzzlePlay* b = board();
    game()->setTouchDisable(TOUCH_DISABLE_FIRST, false);
    game()->setTouchDisable(TOUCH_DISABLE_SECOND, false);
    b->releaseCellSpriteFor(1, 1);
    // The sprite was released first, since this reset drops the cell's pointer to it.
    b->Blocks[1][1] = BlockType();
    ASSERT_NE(b->MakeBlockSprite(1, 1, 90, b->getBatchNode(), false).Sprite, nullptr);
    ASSERT_EQ(b->Blocks[1][1].Type, BLOCK_AREA_INFECTION);
    auto infected = [b] {
        int n = 0;
        for (const auto& row : b->Blocks) {
            for (const BlockType& cell : row) n += cell.Type == BLOCK_AREA_INFECTION ? 1 : 0;
        }
        return n;
    };
    // Cleared so that the firing itself has to set them; left over from earlier, they could hold
    // back the spread and hide a failure.
    b->StoneInfectionRemoved = b->IceInfectionRemoved = false;
    arm(1);
    // Cell (6, 6) is far from the infection at (1, 1), so the crash does not touch it and the
    // count can change through a spread alone.
    touch(6, 6);
    step(framesFor(4.f));
    EXPECT_FALSE(b->TouchLock);
    EXPECT_FALSE(b->getMoving());
    EXPECT_EQ(infected(), 1);
    EXPECT_EQ(b->getUseItemCount_1(), 1);
}

// ---- refusals --------------------------------------------------------------------------------

TEST_F(BoardItemsTest, ItemThreeRefusesCellsWithoutAPlainColour) {
    PuzzlePlay* b = board();
    // The first three cases fail by their type. The last two have a plain colour and fail by what
    // lies on top.
    const struct {
        const char* what;
        ENUM_BLOCK_TYPE type;
        int top;
    } cases[] = {{"stone", BLOCK_STONE, 0},         {"object", BLOCK_DROP_OBJECT_1, 0},
                 {"big block", BLOCK_STRONG_BOX_PART, 0}, {"web", BLOCK_COLOR_2, 1},
                 {"box", BLOCK_COLOR_2, 2}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        inPlay();
        fillQuiet();
        b->Blocks[3][5].Type = k.type;
        b->Blocks[3][5].TopType = k.top;
        arm(3);
        touch(5, 3);
        EXPECT_FALSE(b->TouchLock);
        // A refused touch still ends the arming, and it neither locks the board nor starts the
        // show.
        EXPECT_EQ(b->getUseItemIndex(), 0);
        // Waits past the moment of item 3's crash, so a crash that was scheduled despite the
        // refusal would be seen.
        step(framesFor(0.589f) + 2);
        EXPECT_EQ(b->getUseItemCount_3(), 0);
        EXPECT_EQ(held(3), 3);
        EXPECT_NE(b->Blocks[3][5].Type, BLOCK_EMPTY);
        EXPECT_TRUE(showSprites("eff_play_item_icon3_01.png").empty());
    }
}

TEST_F(BoardItemsTest, ATouchOnNoBlockOrWithNoMovesLeftFiresNothing) {
    PuzzlePlay* b = board();
    // No block under the touch: "OK_Btn" and the arming ends.
    b->releaseCellSpriteFor(6, 6);
    b->Blocks[6][6] = BlockType();
    arm(1);
    step(12);
    const int oks = plays("OK_Btn");
    touch(6, 6);
    EXPECT_EQ(plays("OK_Btn"), oks + 1);
    EXPECT_EQ(b->getUseItemIndex(), 0);
    EXPECT_FALSE(b->TouchLock);

    // No moves left: the touch is refused and nothing fires.
    fillQuiet();
    // The count holds the moves used, so setting it to the level's limit leaves none.
    b->setUserMoveCount(head()->Move_Count);
    arm(2);
    touch(4, 4);
    EXPECT_FALSE(b->TouchLock);
    step(framesFor(1.35f) + 2);
    EXPECT_EQ(b->getUseItemCount_2(), 0);
    EXPECT_EQ(held(2), 3);
    EXPECT_NE(b->Blocks[4][4].Type, BLOCK_EMPTY);
}

// ---- the shows -------------------------------------------------------------------------------

TEST_F(BoardItemsTest, ItemOnesIconFliesFromItsSlotToTheCellAndItsImpactPlaysOnce) {
    PuzzlePlay* b = board();
    platform::SpriteNode* cell = b->Blocks[3][6].Sprite;
    ASSERT_NE(cell, nullptr);
    const platform::Vec2 cellPos = cell->position();
    const platform::Size size = cell->contentSize();
    // The show reads its target from the selection, which a touch would normally set; here it is
    // called directly.
    b->SelectCol = 6;
    b->SelectRow = 3;
    b->Make_ItemUseAction_1();

    auto icons = showSprites("eff_play_item_icon1.png");
    ASSERT_EQ(icons.size(), 1u);
    platform::SpriteNode* icon = icons[0];
    EXPECT_EQ(icon->anchorPoint(), platform::Vec2(0.25f, 0.02f));
    EXPECT_FLOAT_EQ(icon->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(icon->globalZOrder(), 1000.f);
    EXPECT_EQ(icon->localZOrder(), 10000);
    // It starts on item slot 0 of the bar: the plate's centre + (0, 180).
    UIBaseBtn* bar = UIManager::GetInstance()->FindUIBtn(UI_TYPE_INGAME_ITEM_HUD);
    ASSERT_NE(bar, nullptr);
    const platform::Vec2 slot = b->toLocal(
        bar->toWorld(platform::Vec2(bar->contentSize().width * 0.5f, bar->contentSize().height * 0.5f + 180.f)));
    EXPECT_NEAR(icon->position().x, slot.x, 0.01f);
    EXPECT_NEAR(icon->position().y, slot.y, 0.01f);
    // The trail: 30 particles at the icon's centre.
    platform::ParticleNode* trail = nullptr;
    // Keeps the first particle child and passes over the later ones.
    for (platform::Node* n : icon->children()) trail = trail ? trail : dynamic_cast<platform::ParticleNode*>(n);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->file(), "Particles/bubble_gun_effect.plist");
    EXPECT_EQ(trail->totalParticles(), 30);
    EXPECT_EQ(trail->posVar(), platform::Vec2(40.f, 42.f));

    // Before it starts, the impact sprite carries the last frame, number 11, and is hidden, so it
    // has to be looked up by that name.
    auto impacts = showSprites("eff_play_item_icon1_11.png");
    ASSERT_EQ(impacts.size(), 1u);
    platform::SpriteNode* impact = impacts[0];
    // It removes itself during the walk below, and the loop still asks for its parent after that.
    impact->retain();
    EXPECT_FALSE(impact->isVisible());
    EXPECT_EQ(impact->position(), cellPos);

    // Landed after the 0.6775 s spawn.
    step(framesFor(0.6775f));
    // An offset from the cell's position that depends on the block's size. For a block of 100 x
    // 100 it is (-112 + 30, -146 + 50) = (-82, -96).
    const platform::Vec2 land = cellPos + platform::Vec2(-112.f + 0.3f * size.width, -146.f + 0.5f * size.height);
    EXPECT_NEAR(icon->position().x, land.x, 0.01f);
    EXPECT_NEAR(icon->position().y, land.y, 0.01f);
    EXPECT_TRUE(impact->isVisible());
    // The impact walks its eleven frames at 0.05 s each, once, and leaves.
    std::vector<std::string> seen;
    // Eleven frames of 0.05 s take 0.55 s, so the 0.65 s limit leaves some room and still ends the
    // loop if the sprite never goes.
    for (int i = 0; i < framesFor(0.65f) && impact->parent(); ++i) {
        const std::string name = impact->frame() ? impact->frame()->name() : "";
        // A name is stored when it changes. A second pass would start again at frame 1 and push
        // the list beyond eleven entries.
        if (seen.empty() || seen.back() != name) seen.push_back(name);
        step(1);
    }
    EXPECT_EQ(impact->parent(), nullptr);
    impact->release();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "eff_play_item_icon1_01.png");
    EXPECT_EQ(seen.back(), "eff_play_item_icon1_11.png");
    EXPECT_EQ(seen.size(), 11u);
    step(framesFor(0.6f));
    EXPECT_TRUE(showSprites("eff_play_item_icon1.png").empty());
}

TEST_F(BoardItemsTest, ItemThreesIconFliesFromTheBoardOriginToTheLaserPoint) {
    PuzzlePlay* b = board();
    b->SelectCol = 2;
    b->SelectRow = 2;
    b->Make_ItemUseAction_3();
    auto icons = showSprites("eff_play_item_icon3_01.png");
    ASSERT_EQ(icons.size(), 1u);
    // Unlike item 1's icon, this one starts at the board's own origin and not at a slot of the
    // bar.
    EXPECT_EQ(icons[0]->position(), platform::Vec2());
    step(framesFor(0.6045f));
    const platform::Runtime& rt = platform::Runtime::instance();
    // The centre of the visible width and two thirds of its height: at 1200 high that is 800 above
    // the visible origin. It is converted because the icon is placed in board coordinates.
    const platform::Vec2 laser =
        b->toLocal(rt.visibleOrigin() + platform::Vec2(rt.visibleSize().width * 0.5f, rt.visibleSize().height / 1.5f));
    EXPECT_NEAR(icons[0]->position().x, laser.x, 0.01f);
    EXPECT_NEAR(icons[0]->position().y, laser.y, 0.01f);
}

}  // namespace
}  // namespace velmora::test
