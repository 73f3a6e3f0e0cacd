// The board's item bar: the pieces each show picks by the items' feature states and counts, where
// the slots and badges stand, the per-frame swap of count and plus badges (held while a home event
// runs), the taps on every piece with their refusals, the shared pressed look, the buy-item popup
// told its item, and the unlock show of a slot.
//
// The HUD's own bar is used, in the scene on the board of a first level; the features' states are
// set through the save holder's clear count and the unlock topic's introduced flags (items open at
// levels 6, 8, 10 and 14). Sizes are assets.manifest's: the plate 150 x 500, unlisted pieces
// 100 x 100.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "board_still_fixture.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "hud/UIInGameItemHud.h"
#include "platform/action.h"
#include "platform/text.h"
#include "platform/ui_button.h"
#include "popups/shop/UIBuyItemPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

namespace act = platform::act;
using platform::Vec2;
using platform::ui::PushButton;
using platform::ui::TouchEventType;

// The plate's middle is (75, 250); every expected slot place below is measured from it.
constexpr float W = 150.f;
constexpr float H = 500.f;
constexpr float kPiece = 100.f;
// Frames of the bar's show (0.5 s) and a little more.
constexpr int kShowFrames = 40;
// Frames past the sounds' 150 ms replay interval.
constexpr int kPastSoundInterval = 10;

// What one item's place shows. kNothing covers two cases: the slot itself is hidden, or it is
// visible with neither badge on it.
enum Piece { kLocked, kCount, kPlus, kNothing };

DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::GetInstance()->GetDataInfo(type); }
// Items count from 0, so item 2 gives the enum value two above OPEN_TUTO_INGAME_ITEM_1. This needs
// the four items' values to stay consecutive and in bar order; the index is not checked.
DataInfo::eOpenInfo feature(int item) {
    return static_cast<DataInfo::eOpenInfo>(DataInfo::OPEN_TUTO_INGAME_ITEM_1 + item);
}
// isVisible() tells only a node's own flag, so this climbs through all parents and fails at the
// first hidden one. For null the loop never runs and the last line gives false.
bool shownInScene(const platform::Node* node) {
    for (const platform::Node* n = node; n; n = n->parent()) {
        if (!n->isVisible()) return false;
    }
    return node != nullptr;
}

class ItemBarTest : public velmora::test::StillBoardTest {
protected:
    // The base set-up comes first, because the game and the bar are looked up in what it has made.
    // Either touch-disable flag would make the bar refuse taps, so both are cleared. A failed
    // assertion here keeps the test body from running.
    void SetUp() override {
        StillBoardTest::SetUp();
        game()->setTouchDisable(TOUCH_DISABLE_FIRST, false);
        game()->setTouchDisable(TOUCH_DISABLE_SECOND, false);
        bar = dynamic_cast<UIInGameItemHud*>(UIManager::GetInstance()->FindUIBtn(UI_TYPE_INGAME_ITEM_HUD));
        ASSERT_NE(bar, nullptr);
        ASSERT_FALSE(bar->getUseInGameItem());
    }

    // The clear count and each item feature's introduced flag.
    static void setFeatures(int clears, std::array<bool, 4> introduced) {
        UserSaveData::GetInstance()->setGameClearCount(clears);
        // All four flags are written on each call, so nothing is left over from an earlier row of
        // a table test.
        for (int i = 0; i < 4; ++i) topic(UserSaveData::OPEN_INFO)->SetFinishEventInfo(feature(i), introduced[i]);
    }
    // Changes the save only. The bar picks the new counts up on its next frame or its next show,
    // so callers step or reshow before they look.
    static void setCounts(std::array<int, 4> counts) {
        for (int i = 0; i < 4; ++i) topic(UserSaveData::INGAME_ITEM_INFO)->SetInGameItemCount(i, counts[i]);
    }
    // Every item open, with these counts, and the bar shown again.
    void openAll(std::array<int, 4> counts) {
        // 14 is the highest of the four open levels, so this clear count reaches every item.
        setFeatures(14, {true, true, true, true});
        setCounts(counts);
        reshow();
    }
    // The bar's show, as the board group's show runs it.
    void reshow() {
        bar->RunShowAction();
        // The show has to run out before pieces are read or tapped: 40 frames at 60 a second are
        // about 0.67 s.
        step(kShowFrames);
    }

    // The padlocked slot is asked first, because a padlocked item's badges keep flags of their own
    // that say nothing about what the player sees. The count badge is asked before the plus badge,
    // so kCount makes no statement about the plus badge.
    Piece shownPiece(int i) const {
        if (bar->getLockedSlot(i)->isVisible()) return kLocked;
        if (!bar->GetInGameItemBtn(i)->isVisible()) return kNothing;
        if (bar->getCountBadge(i)->isVisible()) return kCount;
        return bar->getPlusBadge(i)->isVisible() ? kPlus : kNothing;
    }

    PuzzlePlay* boardNow() const { return board(); }
    int soundCount(const char* name) const { return plays(name); }

    // Borrowed from the UI manager's registry and looked up again for each test; the fixture never
    // frees it.
    UIInGameItemHud* bar = nullptr;
};

// ---- pieces -------------------------------------------------------------------------------------

TEST_F(ItemBarTest, EachShowPicksThePiecesByFeatureStateAndCount) {
    struct Case {
        const char* name;
        int clears;
        std::array<bool, 4> introduced;
        std::array<int, 4> counts;
        std::array<Piece, 4> pieces;
    };
    // An item opens only when its level is reached and it has been introduced. In the third row 10
    // clears reach levels 6, 8 and 10 but not 14. Item 0 holds 3 and shows its count; item 1 is
    // not introduced and stays padlocked; item 2 is open with none held and shows the plus; item 3
    // is introduced but padlocked for its level.
    const Case cases[] = {
        {"below every open level", 0, {true, true, true, true}, {3, 3, 3, 3}, {kLocked, kLocked, kLocked, kLocked}},
        {"all introduced, some held", 14, {true, true, true, true}, {2, 0, 1, 0}, {kCount, kPlus, kCount, kPlus}},
        {"pending tutorial and below open", 10, {true, false, true, true}, {3, 3, 0, 3},
         {kCount, kLocked, kPlus, kLocked}},
        {"open but not yet introduced", 14, {false, false, false, false}, {1, 1, 1, 1},
         {kLocked, kLocked, kLocked, kLocked}},
    };
    // The rows share one bar, so each show also has to undo what the row before left visible.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setFeatures(c.clears, c.introduced);
        setCounts(c.counts);
        reshow();
        EXPECT_TRUE(bar->isVisible());
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(shownPiece(i), c.pieces[static_cast<std::size_t>(i)]);
            // The pieces tagged 0 show with their parents.
            EXPECT_TRUE(bar->getItemIcon(i)->isVisible());
            // Both icons keep their own flag on whichever of the two slots is picked, so an icon's
            // isVisible() can't tell whether the player sees it.
            EXPECT_TRUE(bar->getLockIcon(i)->isVisible());
            if (c.pieces[static_cast<std::size_t>(i)] == kCount) {
                EXPECT_EQ(bar->getCountBadge(i)->titleLabel()->string(),
                          std::to_string(c.counts[static_cast<std::size_t>(i)]));
                // The badge's own flag would still be true under a hidden slot or bar, so the
                // whole chain of parents is checked.
                EXPECT_TRUE(shownInScene(bar->getCountBadge(i)));
            }
        }
    }
}

TEST_F(ItemBarTest, SlotsAndBadgesStandInThePlate) {
    ASSERT_EQ(bar->contentSize(), platform::Size(W, H));
    // Offsets from the plate's middle, item 0 on top and 120 between neighbours: the slots stand
    // at y 430, 310, 190 and 70.
    const float dy[4] = {180.f, 60.f, -60.f, -180.f};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Vec2 spot(W / 2, H / 2 + dy[i]);
        EXPECT_EQ(bar->computeInGameItemBtnPosition(i), spot);
        PushButton* slot = bar->GetInGameItemBtn(i);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->parent(), bar);
        EXPECT_EQ(slot->position(), spot);
        // Each kind of piece has its own block of four tags: slots 1 to 4, count badges 5 to 8,
        // plus badges 9 to 12, padlocked slots 13 to 16. Item 2, for example, has 3, 7, 11 and 15.
        // Blocks that overlapped would make a tag ambiguous.
        EXPECT_EQ(slot->tag(), 1 + i);
        EXPECT_EQ(bar->getLockedSlot(i)->position(), spot);
        EXPECT_EQ(bar->getLockedSlot(i)->tag(), 13 + i);
        EXPECT_EQ(bar->getItemIcon(i)->parent(), slot);
        EXPECT_EQ(bar->getItemIcon(i)->position(), Vec2(kPiece / 2, kPiece / 2));
        EXPECT_FLOAT_EQ(bar->getItemIcon(i)->scale(), 0.4f);
        for (PushButton* badge : {bar->getCountBadge(i), bar->getPlusBadge(i)}) {
            EXPECT_EQ(badge->parent(), slot);
            // In the slot's own space, not the plate's: (85, 30), near the lower right corner of a
            // 100 x 100 slot. Both badges share the place, as only one is meant to be seen at a
            // time.
            EXPECT_EQ(badge->position(), Vec2(kPiece - 15.f, 30.f));
        }
        EXPECT_EQ(bar->getCountBadge(i)->tag(), 5 + i);
        EXPECT_EQ(bar->getPlusBadge(i)->tag(), 9 + i);
        EXPECT_EQ(bar->getLockIcon(i)->parent(), bar->getLockedSlot(i));
        EXPECT_EQ(bar->getLockIcon(i)->localZOrder(), 1);
        // World space: the same point the popup manager finds by the slot's tag.
        EXPECT_EQ(bar->GetInGameItemBtnPosition(i), bar->toWorld(spot));
        // The manager is asked by tag, which is one more than the item index the bar takes.
        EXPECT_EQ(bar->GetInGameItemBtnPosition(i), UIManager::GetInstance()->GetInGameItemPosition(1 + i));
    }
    // Only log lines written after this mark count for the checks below.
    const std::size_t mark = logMark();
    EXPECT_EQ(bar->GetInGameItemBtn(4), nullptr);
    // A bad index gives the zero point. The log line for -1 names GetInGameItemBtn, which shows
    // that the position lookup goes through that method and its range check.
    EXPECT_EQ(bar->GetInGameItemBtnPosition(-1), Vec2());
    EXPECT_TRUE(hasLog("UIInGameItemHud::GetInGameItemBtn: no item slot 4", mark));
    EXPECT_TRUE(hasLog("UIInGameItemHud::GetInGameItemBtn: no item slot -1", mark));
}

// ---- refresh ------------------------------------------------------------------------------------

TEST_F(ItemBarTest, TheRefreshSwapsBadgesWhenACountChangesButNotDuringAHomeEvent) {
    openAll({0, 0, 0, 0});
    ASSERT_EQ(shownPiece(1), kPlus);
    // Bought: the next frame shows the count.
    setCounts({0, 2, 0, 0});
    step(1);
    EXPECT_EQ(shownPiece(1), kCount);
    EXPECT_EQ(bar->getCountBadge(1)->titleLabel()->string(), "2");
    // From 2 to 7 no badge has to swap, yet the number must still follow the save.
    setCounts({0, 7, 0, 0});
    step(1);
    EXPECT_EQ(bar->getCountBadge(1)->titleLabel()->string(), "7");

    // A home event holds the badges as they are.
    EventManager* events = EventManager::GetInstance();
    // A plain wait is enough to make the event manager count as running. Its 10 s are far longer
    // than the few frames stepped here, so it can't end by itself before stopActions().
    events->run(act::wait(10.f));
    step(1);
    ASSERT_TRUE(events->IsEventRunning());
    // Both directions at once: item 1 runs out and item 3 gains some. Without the hold, each would
    // swap its badge on the next frame.
    setCounts({0, 0, 0, 4});
    step(2);
    EXPECT_EQ(shownPiece(1), kCount);
    EXPECT_EQ(bar->getCountBadge(1)->titleLabel()->string(), "7");
    EXPECT_EQ(shownPiece(3), kPlus);
    events->stopActions();
    // The changes made during the event are not lost: the first frame after it brings both badges
    // in line with the current counts.
    step(1);
    EXPECT_EQ(shownPiece(1), kPlus);
    EXPECT_EQ(shownPiece(3), kCount);

    // A padlocked item keeps its badges untouched.
    setFeatures(14, {true, false, true, true});
    reshow();
    // Item 1 had none held at the show, so its count badge is off; a refresh that ignored the
    // padlock would turn it on for these 5.
    setCounts({0, 5, 0, 0});
    step(1);
    EXPECT_EQ(shownPiece(1), kLocked);
    EXPECT_FALSE(bar->getCountBadge(1)->isVisible());
}

// ---- taps ---------------------------------------------------------------------------------------

TEST_F(ItemBarTest, TapsOnEachPieceAct) {
    // The order must match the targets array further down, which is indexed by this enum.
    enum Target { kSlot, kIcon, kCountBadge, kPlusBadge, kLockedSlot, kLockIcon };
    enum Outcome { kArms, kDisarms, kBuyPopup, kNoButton };
    struct Case {
        const char* name;
        int item;
        Target target;
        int count;
        bool armed;
        Outcome outcome;
    };
    // The two armed rows show which check comes first: while an item is armed, a tap puts it away
    // whatever the count, so the row with none held must not open the shop.
    const Case cases[] = {
        {"slot arms its item", 0, kSlot, 2, false, kArms},
        {"icon arms its item", 1, kIcon, 1, false, kArms},
        {"count badge arms its item", 2, kCountBadge, 5, false, kArms},
        {"armed: a slot puts the item away", 2, kSlot, 5, true, kDisarms},
        {"armed: even with none held", 1, kIcon, 0, true, kDisarms},
        {"none held: the slot opens the shop", 1, kSlot, 0, false, kBuyPopup},
        {"none held: the icon opens the shop", 3, kIcon, 0, false, kBuyPopup},
        {"none held: the plus badge opens the shop", 2, kPlusBadge, 0, false, kBuyPopup},
        {"padlocked slot", 0, kLockedSlot, 3, false, kNoButton},
        {"padlock", 3, kLockIcon, 3, false, kNoButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A padlocked slot is there to be tapped only if its item is not introduced, so just these
        // rows take the flag away from the tapped item; the others stay open.
        const bool locked = c.target == kLockedSlot || c.target == kLockIcon;
        std::array<bool, 4> introduced{true, true, true, true};
        introduced[static_cast<std::size_t>(c.item)] = !locked;
        setFeatures(14, introduced);
        std::array<int, 4> counts{1, 1, 1, 1};
        counts[static_cast<std::size_t>(c.item)] = c.count;
        setCounts(counts);
        reshow();
        if (c.armed) {
            // The armed item is always item 0, while the armed rows tap items 2 and 1. A tap on
            // another slot therefore disarms too, and does not switch to the tapped item.
            UIManager::GetInstance()->SetHudMode(HUD_MODE_USE_ITEM_1);
            step(1);
            ASSERT_TRUE(bar->getUseInGameItem());
        }
        PushButton* targets[] = {bar->GetInGameItemBtn(c.item), bar->getItemIcon(c.item),
                                 bar->getCountBadge(c.item),    bar->getPlusBadge(c.item),
                                 bar->getLockedSlot(c.item),    bar->getLockIcon(c.item)};
        // Sounds and popup requests add up over the rows, so each row compares with the numbers
        // from just before its tap.
        const int okBefore = soundCount("OK_Btn");
        const int noBefore = soundCount("No_Btn");
        const int shopBefore = popupRequests(POPUP_BUY_ITEM);
        const int modeBefore = boardNow()->getUseItemIndex();
        const std::size_t mark = logMark();
        // A tap aimed at the piece itself, so the row also needs the piece to be reachable; the
        // refusal test below calls the handler directly instead.
        auto tap = harness().tapNode(targets[c.target]);
        ASSERT_TRUE(tap) << tap.error;

        // Arming, disarming and opening the shop all play the OK sound; only a padlock plays the
        // other one.
        EXPECT_EQ(soundCount("OK_Btn"), okBefore + (c.outcome == kNoButton ? 0 : 1));
        EXPECT_EQ(soundCount("No_Btn"), noBefore + (c.outcome == kNoButton ? 1 : 0));
        EXPECT_EQ(popupRequests(POPUP_BUY_ITEM), shopBefore + (c.outcome == kBuyPopup ? 1 : 0));
        switch (c.outcome) {
            case kArms:
                // The board counts armed items from 1 and keeps 0 for none, so tapping item 2 must
                // give 3.
                EXPECT_EQ(boardNow()->getUseItemIndex(), 1 + c.item);
                EXPECT_TRUE(hasLog("[HudMode] HUD_MODE_USE_ITEM_" + std::to_string(1 + c.item), mark));
                EXPECT_TRUE(bar->getUseInGameItem());
                break;
            case kDisarms:
                EXPECT_EQ(boardNow()->getUseItemIndex(), 0);
                EXPECT_TRUE(hasLog("[HudMode] HUD_MODE_PLAY_GAME", mark));
                EXPECT_FALSE(bar->getUseInGameItem());
                break;
            case kBuyPopup: {
                auto* shop = dynamic_cast<UIBuyItemPopup*>(UIManager::GetInstance()->FindPopup(POPUP_BUY_ITEM));
                ASSERT_NE(shop, nullptr);
                EXPECT_EQ(shop->getItemIndex(), c.item);
                EXPECT_TRUE(UIManager::GetInstance()->IsOpenPopup(POPUP_BUY_ITEM));
                EXPECT_EQ(boardNow()->getUseItemIndex(), modeBefore);
                break;
            }
            case kNoButton:
                EXPECT_EQ(boardNow()->getUseItemIndex(), modeBefore);
                // No mode command may be sent at all; the unchanged index alone would not show one
                // that sets the same mode again.
                EXPECT_TRUE(logStartingWith("[HudMode]", mark).empty());
                break;
        }
        // Back to play, nothing open, the sounds' interval past.
        UIManager::GetInstance()->CloseAllPopup();
        UIManager::GetInstance()->SetHudMode(HUD_MODE_PLAY_GAME);
        step(kShowFrames);
        step(kPastSoundInterval);
    }
}

TEST_F(ItemBarTest, TapsAreRefusedWhileTheBoardOrAPopupHoldsThem) {
    openAll({2, 2, 2, 2});
    struct Refusal {
        const char* name;
        // A plain function pointer, so the lambdas can capture nothing and get the game as an
        // argument. Each must undo with false exactly what it did with true, or its block would
        // carry over into the next refusal.
        void (*block)(GameManager*, bool);
    };
    const Refusal refusals[] = {
        {"a popup is open",
         [](GameManager*, bool on) {
             if (on) {
                 // A popup other than the buy-item one, so that opening it does not add to the
                 // request count checked below.
                 UIManager::GetInstance()->OpenPopup(POPUP_BUY_BOOSTER);
             } else {
                 UIManager::GetInstance()->CloseAllPopup();
             }
         }},
        {"the board plays its ending", [](GameManager* g, bool on) { g->getPuzzlePlay()->setIsMakeEnding(on); }},
        {"the first touch-disable flag", [](GameManager* g, bool on) { g->setTouchDisable(TOUCH_DISABLE_FIRST, on); }},
        {"the second touch-disable flag",
         [](GameManager* g, bool on) { g->setTouchDisable(TOUCH_DISABLE_SECOND, on); }},
    };
    for (const Refusal& r : refusals) {
        for (int item : {0, 3}) {
            SCOPED_TRACE(std::string(r.name) + ", item " + std::to_string(item));
            r.block(game(), true);
            const int sounds = soundCount("OK_Btn");
            const int shop = popupRequests(POPUP_BUY_ITEM);
            const std::size_t mark = logMark();
            PushButton* slot = bar->GetInGameItemBtn(item);
            // False means the touch was refused. A touch that is accepted but has nothing to do
            // returns true, as the next test shows.
            EXPECT_FALSE(bar->touchEvent(slot, platform::ui::kTouchEnded));
            // The padlock is tried as well, since outside a block its tap would play the No sound.
            EXPECT_FALSE(bar->touchEvent(bar->getLockIcon(item), platform::ui::kTouchEnded));
            EXPECT_EQ(soundCount("OK_Btn"), sounds);
            EXPECT_EQ(soundCount("No_Btn"), 0);
            EXPECT_EQ(popupRequests(POPUP_BUY_ITEM), shop);
            EXPECT_TRUE(logStartingWith("[HudMode]", mark).empty());
            EXPECT_EQ(boardNow()->getUseItemIndex(), 0);
            r.block(game(), false);
            step(kShowFrames);
        }
    }
    // Nothing held back any more: the same tap acts.
    EXPECT_TRUE(bar->touchEvent(bar->GetInGameItemBtn(0), platform::ui::kTouchEnded));
    EXPECT_EQ(boardNow()->getUseItemIndex(), 1);
}

TEST_F(ItemBarTest, OnlyTheEndOfATouchActs) {
    // Item 1 has none held, so a phase that acted too early would show up as a shop request there
    // and as a mode command on the other slots.
    openAll({2, 0, 2, 2});
    const int sounds = soundCount("OK_Btn");
    const std::size_t mark = logMark();
    for (int item = 0; item < 4; ++item) {
        for (TouchEventType phase : {platform::ui::kTouchBegan, platform::ui::kTouchMoved, platform::ui::kTouchCancelled}) {
            EXPECT_TRUE(bar->touchEvent(bar->GetInGameItemBtn(item), phase)) << phase;
            EXPECT_TRUE(bar->touchEvent(bar->getLockedSlot(item), phase)) << phase;
        }
    }
    step(1);
    EXPECT_EQ(soundCount("OK_Btn"), sounds);
    EXPECT_EQ(soundCount("No_Btn"), 0);
    EXPECT_EQ(popupRequests(POPUP_BUY_ITEM), 0);
    EXPECT_TRUE(logStartingWith("[HudMode]", mark).empty());
    // A sender that is none of the bar's pieces does nothing either.
    EXPECT_TRUE(bar->touchEvent(bar, platform::ui::kTouchEnded));
    EXPECT_TRUE(bar->touchEvent(nullptr, platform::ui::kTouchEnded));
    EXPECT_EQ(soundCount("OK_Btn"), sounds);
}

TEST_F(ItemBarTest, ASlotItsBadgesAndItsIconShareThePressedLook) {
    openAll({2, 2, 2, 2});
    PushButton* slot = bar->GetInGameItemBtn(1);
    // A node's position is in its parent's space, so the parent converts it to the world point for
    // the touch.
    const Vec2 at = slot->parent()->toWorld(slot->position());
    // A real press on the icon (it lies over the slot's centre).
    harness().touchDown(at.x, at.y);
    EXPECT_TRUE(bar->getItemIcon(1)->isHighlighted());
    EXPECT_TRUE(slot->isHighlighted());
    EXPECT_TRUE(bar->getCountBadge(1)->isHighlighted());
    // With 2 held the plus badge is hidden, yet it takes the pressed look too: the look goes to
    // both badges, not just the one on show.
    EXPECT_TRUE(bar->getPlusBadge(1)->isHighlighted());
    EXPECT_FALSE(bar->GetInGameItemBtn(0)->isHighlighted());
    EXPECT_FALSE(bar->getLockedSlot(1)->isHighlighted());
    harness().touchUp(at.x, at.y);
    for (PushButton* b : {slot, bar->getItemIcon(1), bar->getCountBadge(1), bar->getPlusBadge(1)}) {
        EXPECT_FALSE(b->isHighlighted());
    }

    // A padlocked slot and its padlock.
    bar->getLockIcon(2)->setHighlighted(true);
    // Item 2 is open here, so its padlock can't be pressed for real. The test sets the highlight
    // by hand and passes the touch phase to the handler itself.
    bar->touchEvent(bar->getLockIcon(2), platform::ui::kTouchBegan);
    EXPECT_TRUE(bar->getLockedSlot(2)->isHighlighted());
    EXPECT_FALSE(bar->GetInGameItemBtn(2)->isHighlighted());
    bar->getLockIcon(2)->setHighlighted(false);
    // A cancelled touch has to clear the partner's look as well, because no touch end follows it.
    bar->touchEvent(bar->getLockIcon(2), platform::ui::kTouchCancelled);
    EXPECT_FALSE(bar->getLockedSlot(2)->isHighlighted());
}

TEST_F(ItemBarTest, TheBuyItemPopupRecordsOnlyAnItem) {
    auto* shop = dynamic_cast<UIBuyItemPopup*>(UIManager::GetInstance()->FindPopup(POPUP_BUY_ITEM));
    ASSERT_NE(shop, nullptr);
    // Before any call the popup holds item 0.
    EXPECT_EQ(shop->getItemIndex(), 0);
    // A value other than the starting 0, so that a bad index that reset the popup to 0 would be
    // noticed below.
    shop->SetItemIndex(3);
    EXPECT_EQ(shop->getItemIndex(), 3);
    // The two values just outside the valid range of 0 to 3; each is logged and leaves the
    // recorded item alone.
    for (int bad : {-1, 4}) {
        const std::size_t mark = logMark();
        shop->SetItemIndex(bad);
        EXPECT_EQ(shop->getItemIndex(), 3);
        EXPECT_TRUE(hasLog("UIBuyItemPopup::SetItemIndex: no in-game item " + std::to_string(bad), mark));
    }
}

// ---- unlock show --------------------------------------------------------------------------------

TEST_F(ItemBarTest, TheUnlockShowSwapsThePadlockedSlotForTheSlot) {
    setFeatures(14, {true, true, false, true});
    // With none held, the slot that appears at the end must carry the plus badge and not the count
    // badge.
    setCounts({0, 0, 0, 0});
    reshow();
    ASSERT_EQ(shownPiece(2), kLocked);
    PushButton* locked = bar->getLockedSlot(2);
    const std::size_t before = locked->childCount();
    // The introduced flag in the save stays false throughout, so the swap seen below comes from
    // the show itself and not from a changed feature state.
    bar->RunActionInGameItemFirstOpen(2);
    EXPECT_EQ(locked->childCount(), before + 2) << "two sparkles";
    step(60);  // 1 s: the padlock still wiggles, the slot is still to come
    EXPECT_TRUE(locked->isVisible());
    EXPECT_FALSE(bar->GetInGameItemBtn(2)->isVisible());
    EXPECT_EQ(locked->childCount(), before) << "the sparkles removed themselves";
    step(30);  // 1.5 s: the padlocked slot (1.3 s) and the padlock (1.4 s) are gone
    EXPECT_FALSE(locked->isVisible());
    // The padlock's own flag goes off here, unlike in an ordinary show, where it stays on under
    // its slot.
    EXPECT_FALSE(bar->getLockIcon(2)->isVisible());
    for (PushButton* p : {bar->GetInGameItemBtn(2), bar->getItemIcon(2), bar->getPlusBadge(2)}) {
        EXPECT_TRUE(p->isVisible());
        // Full opacity shows that the pieces have arrived completely and are not part way through
        // a fade.
        EXPECT_EQ(p->opacity(), 255);
    }
    EXPECT_FALSE(bar->getCountBadge(2)->isVisible());
}

// ---- no unlock table ----------------------------------------------------------------------------

class ItemBarWithoutUnlockTableTest : public velmora::test::GameFixture {};

// The game is booted in the test body, because the table must be replaced before the boot reads
// it. With only the header row left, no item has an open level, and the bar must show neither the
// slot nor the padlocked slot.
TEST_F(ItemBarWithoutUnlockTableTest, ShowsNoPieceOfAnyItem) {
    velmora::test::GameBootOptions options;
    options.assetOverrides["data/open_level/open_level.csv"] = "event_index,open_level\n";
    ASSERT_TRUE(bootGame(options));
    runToTitleEnd();
    auto* bar = dynamic_cast<UIInGameItemHud*>(UIManager::GetInstance()->FindUIBtn(UI_TYPE_INGAME_ITEM_HUD));
    ASSERT_NE(bar, nullptr);
    // The precondition of the test: without a table row the feature answers 3, a state for which
    // neither kind of slot is picked.
    ASSERT_EQ(UserSaveData::GetInstance()->GetDataInfo(UserSaveData::OPEN_INFO)->CheckEventInfo(feature(0)), 3);
    bar->setVisible(true);
    // SetInfo() is called directly, without the show's animation, and still returns true when it
    // has nothing to show.
    EXPECT_TRUE(bar->SetInfo());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(bar->GetInGameItemBtn(i)->isVisible());
        EXPECT_FALSE(bar->getLockedSlot(i)->isVisible());
    }
}

}  // namespace
