/*
 * Checks how popups are made, cached, listed, shown and closed, and when a tap beside the top
 * popup closes it. The manager keeps a container of the popups it has made and a render list of
 * the open ones, whose last entry is the top. The tests call the manager, advance whole frames,
 * then compare the render list, visibility and running actions. Timing is counted in frames at 60
 * per second, so many checks sit exactly one frame before and one frame after a change. The first
 * fixture puts the manager and the event queue into an empty scene, while the second boots the
 * game itself, because the tap rule also depends on the event queue being idle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "empty_scene_app.h"
#include "app/GameManager.h"
#include "game_fixture.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/testing/harness.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

namespace {

// The same tag is looked up on two kinds of node. On a popup it marks a running show or hide, and
// on the manager it marks a close requested through ClosePopup that has not finished.
constexpr int kTag = UIBasePopup::kPopupActionTag;

// The event queue and the popup manager in a running scene, as the root layer places them.
class PopupManagerTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, so TearDown must not rely
    // on the pointers set below.
    void SetUp() override {
        ASSERT_TRUE(h.boot([] { return std::make_unique<velmora::test::EmptySceneApp>(); }));
        platform::SceneRoot* scene = platform::Runtime::instance().runningScene();
        events = EventManager::GetInstance();
        ASSERT_NE(events, nullptr);
        scene->addChild(events, 100000);
        events->setGlobalZOrder(100000.f);
        ui = UIManager::GetInstance();
        ASSERT_NE(ui, nullptr);
        scene->addChild(ui, 2);
        h.step(1);
    }
    // Both singletons go while the harness is still up. The next test then starts with no popups
    // made, which the checks on an empty container and on its exact size depend on.
    void TearDown() override {
        UIManager::DestroyInstance();
        EventManager::DestroyInstance();
        h.teardown();
    }

    // Returns a copy, bottom popup first and top popup last, so a later close does not alter a
    // list already taken.
    std::vector<UIBasePopup*> renderList() const { return ui->GetRenderList(); }
    // Frames from a close call until its popup leaves the render list (the close starts in the
    // next frame, then its delay runs).
    static int framesToLeave(UIBasePopup* popup) {
        // Rounding guards against a float product falling just short of a whole frame. For a close
        // time of 0.25 seconds this gives 15 frames plus the starting one, 16.
        return static_cast<int>(std::lround(popup->GetTimeCloseAction() * 60.0)) + 1;
    }
    // Opens a popup and lets its show finish.
    UIBasePopup* openShown(ePOPUPTYPE type) {
        // The result is not checked here, since ASSERT macros need a function returning void. The
        // caller must pass a type that yields a popup.
        UIBasePopup* popup = ui->OpenPopup(type);
        h.step(20);
        return popup;
    }
    // True for a hide as well as a show, because both carry the tag. Which one is meant follows
    // from the call made just before.
    static bool isShowing(UIBasePopup* popup) { return popup->runningActionCountByTag(kTag) > 0; }
    static bool isShownAndIdle(UIBasePopup* popup) {
        // The scale is compared exactly, so a show has to end on 1 and not merely near it.
        // Visibility alone would not do, as a popup is visible while its show still runs.
        return popup->isVisible() && popup->scale() == 1.f && !isShowing(popup);
    }

    // gtest builds a new fixture object for each test, so each one boots its own harness.
    platform::test::Harness h;
    EventManager* events = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(PopupManagerTest, EveryNumberMakesItsClassWithItsOutsideTapFlag) {
    struct Row {
        ePOPUPTYPE type;
        const char* cls;
        bool outsideCloses;
    };
    // Each type may appear once only. A repeated row would make the row count larger than the
    // container size compared after the loop.
    const std::vector<Row> rows = {
        {POPUP_PLAY_MISSION_INFO, "UIPlayMissionInfoPopup", false},
        {POPUP_TUTORIAL, "UITutorialPopup", false},
        {POPUP_SUCCESS, "UISuccessPopup", false},
        {POPUP_FAIL, "UIFailPopup", false},
        {POPUP_START_INFO, "UIStartInfoPopup", true},
        {POPUP_HEART_LACK, "UIHeartLackPopup", true},
        {POPUP_HEART_FULL, "UIHeartFullPopup", true},
        {POPUP_HEART_INF, "UIHeartInfPopup", true},
        {POPUP_EARN_STAR, "UIEarnStarPopup", true},
        {POPUP_EXIT_GAME, "UIExitGamePopup", true},
        {POPUP_BUY_BOOSTER, "UIBuyBoosterPopup", true},
        {POPUP_BUY_ITEM, "UIBuyItemPopup", true},
        {POPUP_TASK, "UITaskPopup", true},
        {POPUP_AREA, "UIAreaPopup", false},
        {POPUP_NEW_AREA, "UINewAreaPopup", true},
        {POPUP_BEGINNERS_PACK, "UIBeginnersPackPopup", true},
        {POPUP_SPECIAL_PACK, "UISpecialPackPopup", true},
        {POPUP_IN_APP_SHOP, "UIInAppShopPopup", false},
        {POPUP_DAILY_REWARD, "UIDailyRewardPopup", true},
        {POPUP_UNLOCK_AREA, "UIUnlockAreaPopup", true},
        {POPUP_BASKET, "UIBasketPopup", false},
        {POPUP_LOSE_BASKET_GIVE_UP, "UILoseBasketGiveUpPopup", false},
        {POPUP_LOSE_PROPELLER_GIVE_UP, "UILosePropellerGiveUpPopup", false},
        {POPUP_LOSE_BASKET_FAIL, "UILoseBasketFailPopup", false},
        {POPUP_LOSE_PROPELLER_FAIL, "UILosePropellerFailPopup", false},
        {POPUP_GIVE_UP, "UIGiveUpPopup", true},
        {POPUP_ADS_EVENT, "UIAdsEventPopup", false},
        {POPUP_PROPELLER, "UIPropellerPopup", false},
        {POPUP_PIGGY_BANK, "UIPiggyBankPopup", false},
        {POPUP_MAGIC_PASS, "UIMagicPassPopup", false},
        {POPUP_MAGIC_PASS_GUIDE, "UIMagicPassGuidePopup", true},
        {POPUP_MAGIC_PASS_BUY, "UIMagicPassBuyPopup", true},
        {POPUP_SHUFFLE_ITEM, "UIShuffleItemPopup", true},
        {POPUP_NO_ADS, "UINoAdsPopup", false},
        {POPUP_BONUS_LEVEL, "UIBonusLevelPopup", true},
        {POPUP_CEILING, "UICeilingPopup", false},
        {POPUP_CEILING_GUIDE, "UICeilingGuidePopup", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cls);
        // FindPopup makes the popup on first request and caches it, but does not open it. The
        // lookup at the end of the loop body must return the same pointer.
        UIBasePopup* popup = ui->FindPopup(row.type);
        // Fatal on purpose: the checks that follow dereference the pointer.
        ASSERT_NE(popup, nullptr);
        EXPECT_STREQ(popup->typeName(), row.cls);
        EXPECT_EQ(popup->parent(), ui);
        EXPECT_EQ(popup->localZOrder(), UIManager::kPopupOrder);
        EXPECT_EQ(popup->getenableRectCollision(), row.outsideCloses);
        // This switch is separate from the flag above. It starts on even for popups that ignore
        // outside taps, and it can be turned off for a while on one that accepts them.
        EXPECT_TRUE(popup->getCanOutSideCollison());
        // A popup that closes on an outside tap answers its board's area, except the shuffle
        // confirmation, which has no board (every tap beside its button is outside); so do the fail
        // popup, the four event-loss warnings and the full-screen area list, whose outside test is
        // off, and so do the propeller page and the basket page, whose invisible boards cover the
        // screen; the others the base's empty rectangle, the no-ads offer among them: its invisible
        // board covers the whole screen and it keeps no collision rectangle.
        const bool boardlessOutsideTest = row.type == POPUP_SHUFFLE_ITEM;
        const bool boardAreaWithoutOutsideTest = row.type == POPUP_FAIL || row.type == POPUP_AREA ||
                                                 row.type == POPUP_PROPELLER || row.type == POPUP_BASKET ||
                                                 row.type == POPUP_LOSE_BASKET_GIVE_UP ||
                                                 row.type == POPUP_LOSE_PROPELLER_GIVE_UP ||
                                                 row.type == POPUP_LOSE_BASKET_FAIL ||
                                                 row.type == POPUP_LOSE_PROPELLER_FAIL;
        const platform::Rect rect = popup->GetCollisionRect();
        // Both sides are booleans: does the popup answer a non-empty area, and should it. The exit
        // popup gives true through the first half, the fail popup true through the second, and the
        // shuffle and no-ads popups give false.
        EXPECT_EQ(rect.size.width > 0.f && rect.size.height > 0.f,
                  (row.outsideCloses && !boardlessOutsideTest) || boardAreaWithoutOutsideTest);
        if (row.type == POPUP_PROPELLER || row.type == POPUP_BASKET) {
            // The holder's own box, centred on the screen.
            ASSERT_NE(popup->getBoard(), nullptr);
            const platform::Size vs = platform::Runtime::instance().visibleSize();
            EXPECT_EQ(popup->getBoard()->contentSize(), vs);
            EXPECT_EQ(popup->getBoard()->opacity(), 0);
            EXPECT_EQ(rect.size, vs);
            // Tests that the rectangle is centred on the popup: origin plus half the size must
            // match its position, within 0.01 for float error.
            EXPECT_NEAR(rect.origin.x + rect.size.width / 2.f, popup->position().x, 0.01f);
            EXPECT_NEAR(rect.origin.y + rect.size.height / 2.f, popup->position().y, 0.01f);
        }
        if (row.type == POPUP_NO_ADS || row.type == POPUP_ADS_EVENT || row.type == POPUP_CEILING) {
            // An invisible board over the whole screen.
            ASSERT_NE(popup->getBoard(), nullptr);
            EXPECT_EQ(popup->getBoard()->contentSize(), platform::Runtime::instance().visibleSize());
            EXPECT_EQ(popup->getBoard()->opacity(), 0);
        }
        // Made, not opened: a hidden child outside the render list.
        EXPECT_FALSE(popup->isVisible());
        EXPECT_FALSE(ui->IsOpenPopup(row.type));
        EXPECT_EQ(ui->FindPopup(row.type), popup);
    }
    // Equal counts show that the second lookup in each pass added no further entry.
    EXPECT_EQ(ui->GetPopupContainer().size(), rows.size());
    EXPECT_FALSE(ui->IsOpenPopup());
}

TEST_F(PopupManagerTest, NumbersWithoutAPopupGiveNullAndLeaveNothingBehind) {
    // Taken before any request, so that a child left behind by a failed creation would show up in
    // the comparison at the end.
    const std::size_t children = ui->childCount();
    for (int number : {18, 38, 63}) {
        SCOPED_TRACE(number);
        const auto type = static_cast<ePOPUPTYPE>(number);
        EXPECT_EQ(ui->OpenPopup(type), nullptr);
        EXPECT_EQ(ui->FindPopup(type), nullptr);
        EXPECT_FALSE(ui->IsOpenPopup(type));
        // Asks by count because a null stored under the number would also be an entry, and the
        // null results above could not tell the two apart.
        EXPECT_EQ(ui->GetPopupContainer().count(type), 0u);
    }
    EXPECT_TRUE(ui->GetPopupContainer().empty());
    EXPECT_EQ(ui->childCount(), children);
    EXPECT_FALSE(ui->IsOpenPopup());
}

TEST_F(PopupManagerTest, FirstOpenMakesCachesAddsAndShows) {
    const std::size_t children = ui->childCount();
    UIBasePopup* popup = ui->OpenPopup(POPUP_EXIT_GAME);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ui->childCount(), children + 1);
    EXPECT_EQ(popup->parent(), ui);
    EXPECT_EQ(popup->localZOrder(), 200);
    EXPECT_EQ(ui->GetPopupContainer().at(POPUP_EXIT_GAME), popup);
    EXPECT_EQ(renderList(), (std::vector<UIBasePopup*>{popup}));
    EXPECT_TRUE(ui->IsOpenPopup());
    EXPECT_TRUE(ui->IsOpenPopup(POPUP_EXIT_GAME));
    // No frame has been stepped yet, so the show must be started by the OpenPopup call itself.
    EXPECT_TRUE(isShowing(popup));
    // The manager also records the types it was asked to open, apart from the render list.
    EXPECT_EQ(ui->getOpenRequests(), (std::vector<ePOPUPTYPE>{POPUP_EXIT_GAME}));

    h.step(20);
    EXPECT_TRUE(isShownAndIdle(popup));
    // The HUD's dark back comes with it.
    EXPECT_TRUE(ui->getMainHud()->getBackBG()->isVisible());
}

TEST_F(PopupManagerTest, OpeningAnOpenPopupAtAnyDepthChangesNothing) {
    UIBasePopup* below = openShown(POPUP_EXIT_GAME);
    UIBasePopup* top = openShown(POPUP_HEART_FULL);
    // The lower popup is tried as well as the top one. Opening it again must neither move it to
    // the end of the list nor restart its show.
    for (UIBasePopup* popup : {below, top}) {
        EXPECT_EQ(ui->OpenPopup(popup == below ? POPUP_EXIT_GAME : POPUP_HEART_FULL), popup);
        EXPECT_EQ(renderList(), (std::vector<UIBasePopup*>{below, top}));
        EXPECT_FALSE(isShowing(popup)) << "shown a second time";
    }
}

TEST_F(PopupManagerTest, ACachedClosedPopupShowsAgainWithoutBeingAddedAgain) {
    UIBasePopup* popup = openShown(POPUP_EXIT_GAME);
    ui->ClosePopup(false);
    h.step(20);
    ASSERT_FALSE(ui->IsOpenPopup());
    EXPECT_FALSE(popup->isVisible());
    const std::size_t children = ui->childCount();
    // An unchanged arrival order rules out a popup that was removed and added again, which the
    // child count alone would miss.
    const auto arrival = popup->orderOfArrival();

    EXPECT_EQ(ui->OpenPopup(POPUP_EXIT_GAME), popup);
    EXPECT_EQ(ui->childCount(), children);
    EXPECT_EQ(popup->orderOfArrival(), arrival);
    EXPECT_EQ(renderList(), (std::vector<UIBasePopup*>{popup}));
    EXPECT_TRUE(isShowing(popup));
    h.step(20);
    EXPECT_TRUE(isShownAndIdle(popup));
}

TEST_F(PopupManagerTest, CloseRunsNextFrameLeavesAfterItsCloseTimeAndShowsTheNewTop) {
    UIBasePopup* below = openShown(POPUP_EXIT_GAME);
    UIBasePopup* top = openShown(POPUP_HEART_FULL);
    // Read before closing, so that the steps below can stop one frame short of the removal.
    const int frames = framesToLeave(top);

    ui->ClosePopup(false);
    // The close sequence carries the popup-action tag from the call on; the popup's own hide
    // starts in the next frame.
    EXPECT_EQ(ui->runningActionCountByTag(kTag), 1);
    EXPECT_FALSE(isShowing(top));
    h.step(1);
    EXPECT_TRUE(isShowing(top));
    // With the single frame already stepped this makes frames - 1 in total. For 16 frames that is
    // 1 + 14 = 15, the last moment at which both popups are still listed.
    h.step(frames - 2);
    EXPECT_EQ(renderList(), (std::vector<UIBasePopup*>{below, top}));
    EXPECT_FALSE(isShowing(below));

    h.step(1);
    EXPECT_EQ(renderList(), (std::vector<UIBasePopup*>{below}));
    EXPECT_TRUE(isShowing(below)) << "the new top shows again";
    // The manager's tagged action ends in the same frame that takes the popup off the list and
    // starts the show of the one below.
    EXPECT_EQ(ui->runningActionCountByTag(kTag), 0);
    h.step(20);
    EXPECT_TRUE(isShownAndIdle(below));
    EXPECT_FALSE(top->isVisible());
}

TEST_F(PopupManagerTest, KeptPopupStaysListedAndReturnsWhenTheNextOneCloses) {
    UIBasePopup* kept = openShown(POPUP_BUY_BOOSTER);
    // With true the popup is hidden but keeps its place in the render list, so it can come back
    // later without another OpenPopup call.
    ui->ClosePopup(true);
    EXPECT_EQ(ui->runningActionCountByTag(kTag), 1);
    // Opened in the same frame as the close request. Unlike reopening the same popup, this must
    // not save the kept one from being hidden.
    UIBasePopup* next = ui->OpenPopup(POPUP_IN_APP_SHOP);
    h.step(20);
    EXPECT_FALSE(kept->isVisible());
    // An open popup is one that is listed, not one that is visible: the kept popup counts while
    // hidden.
    EXPECT_TRUE(ui->IsOpenPopup());
    EXPECT_TRUE(ui->IsOpenPopup(POPUP_BUY_BOOSTER));
    EXPECT_EQ(renderList(), (std::vector<UIBasePopup*>{kept, next}));

    const int leave = framesToLeave(next);
    ui->ClosePopup(false);
    h.step(leave);
    EXPECT_EQ(renderList(), (std::vector<UIBasePopup*>{kept}));
    EXPECT_TRUE(isShowing(kept));
    h.step(20);
    EXPECT_TRUE(isShownAndIdle(kept));

    // Kept alone: the list stays non-empty after its close.
    ui->ClosePopup(true);
    h.step(20);
    EXPECT_FALSE(kept->isVisible());
    EXPECT_TRUE(ui->IsOpenPopup());
}

TEST_F(PopupManagerTest, ReopeningAPopupDuringItsOwnCloseKeepsItOpen) {
    struct Case {
        const char* name;
        int framesBeforeReopen;  // 0: in the same handler as the close
    };
    // Both passes use the same cached popup, so each has to end with it fully closed. With 0, step
    // advances nothing and the reopening comes before the hide has started.
    for (const Case& c : {Case{"same frame", 0}, Case{"close under way", 3}}) {
        SCOPED_TRACE(c.name);
        UIBasePopup* popup = openShown(POPUP_EXIT_GAME);
        const int leave = framesToLeave(popup);
        ui->ClosePopup(false);
        h.step(c.framesBeforeReopen);
        EXPECT_EQ(ui->OpenPopup(POPUP_EXIT_GAME), popup);
        EXPECT_EQ(ui->runningActionCountByTag(kTag), 0) << "the pending close is cancelled";
        // Runs well past the frame in which the cancelled close would have taken the popup off the
        // list, so a close that was merely delayed would be noticed.
        h.step(leave + 20);
        EXPECT_EQ(renderList(), (std::vector<UIBasePopup*>{popup}));
        EXPECT_TRUE(isShownAndIdle(popup));
        // The popup must still be closable after a cancelled close, and the next pass needs an
        // empty list.
        ui->ClosePopup(false);
        h.step(20);
        ASSERT_FALSE(ui->IsOpenPopup());
    }
}

TEST_F(PopupManagerTest, APopupOpenedDuringAnotherOnesCloseBecomesTheTopAndShowsAgain) {
    UIBasePopup* closing = openShown(POPUP_EXIT_GAME);
    const int leave = framesToLeave(closing);
    ui->ClosePopup(false);
    h.step(2);
    UIBasePopup* opened = ui->OpenPopup(POPUP_HEART_FULL);
    EXPECT_EQ(renderList(), (std::vector<UIBasePopup*>{closing, opened}));
    // Two frames have passed since the close, so this brings the total to leave - 1. The closing
    // popup must still be listed beneath the new one, and the next single frame removes it.
    h.step(leave - 3);
    EXPECT_EQ(renderList(), (std::vector<UIBasePopup*>{closing, opened}));
    h.step(1);
    EXPECT_EQ(renderList(), (std::vector<UIBasePopup*>{opened}));
    // The show that began with OpenPopup may already be over. Whichever popup is on top after a
    // removal is shown again, even if it was opened during the close.
    EXPECT_TRUE(isShowing(opened)) << "its show runs a second time";
    h.step(20);
    EXPECT_FALSE(closing->isVisible());
    EXPECT_TRUE(isShownAndIdle(opened));
}

TEST_F(PopupManagerTest, TargetAndAllClosesCarryNoTag) {
    UIBasePopup* below = openShown(POPUP_EXIT_GAME);
    UIBasePopup* top = openShown(POPUP_HEART_FULL);

    // A popup beneath the top leaves; the top's show runs again, though it is on screen.
    const int leave = framesToLeave(below);
    ui->CloseTargetPopup(POPUP_EXIT_GAME, false);
    // The close does run on the manager, but without the tag, so code that looks for the tag does
    // not see it. Both counts are needed to tell this from no close at all.
    EXPECT_GT(ui->runningActionCount(), 0);
    EXPECT_EQ(ui->runningActionCountByTag(kTag), 0);
    h.step(leave);
    EXPECT_EQ(renderList(), (std::vector<UIBasePopup*>{top}));
    EXPECT_TRUE(isShowing(top));
    h.step(20);
    EXPECT_FALSE(below->isVisible());

    // Not open: nothing runs.
    ui->CloseTargetPopup(POPUP_EXIT_GAME, false);
    // One type was closed a moment ago and the other was never made; neither request may start an
    // action.
    ui->CloseTargetPopup(POPUP_NO_ADS, false);
    EXPECT_EQ(ui->runningActionCount(), 0);

    ui->OpenPopup(POPUP_EXIT_GAME);
    h.step(20);
    ui->CloseAllPopup();
    // Two popups are listed, the remaining one and the one just reopened, and two actions run on
    // the manager.
    EXPECT_EQ(ui->runningActionCount(), 2);
    EXPECT_EQ(ui->runningActionCountByTag(kTag), 0);
    h.step(20);
    EXPECT_FALSE(ui->IsOpenPopup());
    EXPECT_FALSE(top->isVisible());
    EXPECT_FALSE(below->isVisible());
    // A removal shows the new top again, so closing several at once could leave one of them
    // visible or still animating. Neither may be.
    EXPECT_FALSE(isShowing(top));
    EXPECT_FALSE(isShowing(below));

    // Closing with an empty list, or erasing what is not listed, does nothing.
    ui->ClosePopup(false);
    ui->CloseAllPopup();
    ui->eraseTargetRenderListByPointer(top);
    ui->eraseTargetRenderListByEnum(POPUP_EXIT_GAME);
    EXPECT_EQ(ui->runningActionCount(), 0);
}

TEST_F(PopupManagerTest, PopupsDrawInTheOrderTheyWereMade) {
    UIBasePopup* older = openShown(POPUP_EXIT_GAME);
    ui->ClosePopup(false);
    h.step(20);
    UIBasePopup* newer = openShown(POPUP_HEART_FULL);
    ASSERT_EQ(ui->OpenPopup(POPUP_EXIT_GAME), older);
    h.step(20);
    // The list follows the order of opening, so the older popup is now the top even though it was
    // made first.
    EXPECT_EQ(renderList(), (std::vector<UIBasePopup*>{newer, older}));

    const auto& children = ui->children();
    // Gives the index of a popup among the manager's children. For a pointer that is not a child
    // it would give the number of children.
    const auto at = [&](UIBasePopup* p) { return std::find(children.begin(), children.end(), p) - children.begin(); };
    EXPECT_LT(at(older), at(newer)) << "the popup made later draws above";
    // With equal z orders the position among the children decides which one draws above, so the
    // comparison above settles it.
    EXPECT_EQ(older->localZOrder(), newer->localZOrder());
}

TEST_F(PopupManagerTest, RemovePopupDropsTheCacheEntryOnly) {
    UIBasePopup* popup = ui->FindPopup(POPUP_EXIT_GAME);
    ASSERT_NE(popup, nullptr);
    ui->RemovePopup(POPUP_EXIT_GAME);
    ui->RemovePopup(POPUP_NO_ADS);  // never made: nothing
    EXPECT_EQ(ui->GetPopupContainer().count(POPUP_EXIT_GAME), 0u);
    // With its entry gone, the open has to fill the cache anew. The earlier pointer is not used
    // again after the removal.
    UIBasePopup* again = ui->OpenPopup(POPUP_EXIT_GAME);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->parent(), ui);
    h.step(20);
    EXPECT_TRUE(isShownAndIdle(again));
}

// The outside-tap rule asks the home event queue, whose busy tests search the popups through the
// root layer: these run in the booted game, at home after the title.
class PopupOutsideTapTest : public velmora::test::GameFixture {
protected:
    void SetUp() override {
        velmora::test::GameBootOptions options;
        options.store = {velmora::test::StoreEntry::Bool(GameManager::kKeyFirstOpened, true)};
        ASSERT_TRUE(bootGame(options));
        // Done after the boot, when the save data exists, and before the title ends. The tests
        // need to arrive at home with no popup open and no event running, as the assertions below
        // demand.
        UserSaveData::GetInstance()->GetDataInfo(UserSaveData::DAILY_REWARD_INFO)->SetCanGetReward(false);
        runToTitleEnd();
        step(30);
        ui = UIManager::GetInstance();
        events = EventManager::GetInstance();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(events, nullptr);
        ASSERT_FALSE(ui->IsOpenPopup());
        ASSERT_FALSE(events->IsEventRunning());
    }
    UIBasePopup* openShown(ePOPUPTYPE type) {
        UIBasePopup* popup = ui->OpenPopup(type);
        step(20);
        return popup;
    }
    std::vector<UIBasePopup*> renderList() const { return ui->GetRenderList(); }
    static bool isShowing(UIBasePopup* popup) { return popup->runningActionCountByTag(kTag) > 0; }

    UIManager* ui = nullptr;
    EventManager* events = nullptr;
};

TEST_F(PopupOutsideTapTest, OutsideTapClosesTheTopOnlyWhenEverythingAllowsIt) {
    UIBasePopup* popup = openShown(POPUP_EXIT_GAME);
    const platform::Rect rect = popup->GetCollisionRect();
    ASSERT_GT(rect.size.width, 0.f);
    const platform::Vec2 inside(rect.midX(), rect.midY());
    // 20 units beyond the right edge at mid height, so only the horizontal position puts the point
    // outside.
    const platform::Vec2 outside(rect.maxX() + 20.f, rect.midY());

    // Inside the board, and on its edge: stays.
    harness().tap(inside.x, inside.y);
    // The corner itself counts as inside. One wait serves both taps, since a close started by
    // either would be over within 20 frames.
    harness().tap(rect.maxX(), rect.maxY());
    step(20);
    EXPECT_TRUE(ui->IsOpenPopup(POPUP_EXIT_GAME));

    // The popup does not allow it at the moment.
    popup->setCanOutSideCollison(false);
    harness().tap(outside.x, outside.y);
    step(20);
    EXPECT_TRUE(ui->IsOpenPopup(POPUP_EXIT_GAME));
    // Must be restored, or the later steps would pass because of this switch and not because of
    // the condition they are about.
    popup->setCanOutSideCollison(true);

    // Its own show (a popup action) is still running.
    ui->ClosePopup(false);
    step(20);
    ui->OpenPopup(POPUP_EXIT_GAME);
    step(1);
    ASSERT_TRUE(isShowing(popup));
    harness().tap(outside.x, outside.y);
    step(20);
    EXPECT_TRUE(ui->IsOpenPopup(POPUP_EXIT_GAME));

    // An event of the home queue is running.
    EventManager::tEvent event;
    event.pCallbackAction = platform::act::call([] {});
    // The delay keeps the event running for 2 * 60 = 120 frames. The tap and its wait end at about
    // frame 22, well inside it, and the 200 frames after that outlast it.
    event.fDelayBefore = 2.f;
    event.strName = "test";
    events->AddEvent(event);
    step(2);
    ASSERT_TRUE(events->IsEventRunning());
    harness().tap(outside.x, outside.y);
    step(20);
    EXPECT_TRUE(ui->IsOpenPopup(POPUP_EXIT_GAME));
    step(200);
    // Fatal, because the closing tap below proves nothing unless the queue is idle again.
    ASSERT_FALSE(events->IsEventRunning());

    // Nothing in the way: the tap closes it like ClosePopup.
    harness().tap(outside.x, outside.y);
    // Checked before any further step: handling the tap must already have put the tagged close on
    // the manager, as a direct ClosePopup call does.
    EXPECT_EQ(ui->runningActionCountByTag(kTag), 1);
    step(20);
    EXPECT_FALSE(ui->IsOpenPopup());
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(PopupOutsideTapTest, OutsideTapNeverClosesAPopupWithoutTheRule) {
    UIBasePopup* shop = openShown(POPUP_IN_APP_SHOP);
    ASSERT_FALSE(shop->getenableRectCollision());
    // Two points far apart, so the result does not hang on what the shop has at one spot.
    for (const platform::Vec2& p : {platform::Vec2(5.f, 5.f), platform::Vec2(780.f, 360.f)}) {
        harness().tap(p.x, p.y);
        step(20);
    }
    EXPECT_TRUE(ui->IsOpenPopup(POPUP_IN_APP_SHOP));

    // Only the top one counts: a closable popup beneath stays too.
    ui->ClosePopup(false);
    step(20);
    // This one would accept an outside tap by itself. With the shop opened above it, the tap must
    // not pass through to it.
    openShown(POPUP_EXIT_GAME);
    openShown(POPUP_IN_APP_SHOP);
    harness().tap(5.f, 5.f);
    step(20);
    EXPECT_EQ(renderList().size(), 2u);
}

TEST_F(PopupOutsideTapTest, TapsOnAPopupsOwnButtonsNeverReachTheRule) {
    UIBasePopup* popup = openShown(POPUP_EXIT_GAME);
    const platform::Rect rect = popup->GetCollisionRect();
    auto* button = platform::ui::PushButton::create();
    ASSERT_NE(button, nullptr);
    button->setContentSize(platform::Size(60.f, 60.f));
    button->setTouchEnabled(true);
    int presses = 0;
    // The listener holds a reference to a local counter, so it may fire only while this test body
    // is running.
    button->addTouchEventListener([&presses](platform::ui::WidgetNode*, int type) {
        if (type == platform::ui::kTouchEnded) ++presses;
    });
    popup->addChild(button, 1);
    // Outside the board, in the popup's space (the popup stands at the board's centre).
    button->setPosition(rect.size.width / 2.f + 100.f, 0.f);
    // (30, 30) is the middle of the 60 by 60 button. If it lay within the board, the popup would
    // stay open anyway and the test would show nothing.
    ASSERT_FALSE(rect.contains(button->toWorld(platform::Vec2(30.f, 30.f))));

    const auto tap = harness().tapNode(button);
    ASSERT_TRUE(tap) << tap.error;
    // Shows that the button did take the tap; otherwise the popup staying open could simply mean
    // that the tap was lost.
    EXPECT_EQ(presses, 1);
    step(20);
    EXPECT_TRUE(ui->IsOpenPopup(POPUP_EXIT_GAME));
}

}  // namespace
