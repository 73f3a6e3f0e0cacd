// The win-streak basket topic on a booted game: the stack raised by whole level clears with the
// basket event open (up to 3), kept by running out of moves, reset by the basket give-up warning;
// its start-up (the stored stack, the reset after a launch in which a level was started, the
// flag cleared, nothing written on a first launch) and a stored stack outside 0..3.
//
// Clears are driven as the level-clear popup tests do: the popup is opened over the first
// launch's level 1 with the clear count set, shown past its gauges, and its go-home button tapped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/action.h"
#include "platform/kvstore.h"
#include "popups/level/UIFailPopup.h"
#include "popups/level/UILoseEventPopup.h"
#include "popups/level/UISuccessPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

using velmora::test::GameBootOptions;
using velmora::test::StoreEntry;

const char* const kStackKey = "BasketStack";
const char* const kStartInitKey = "BasketAppStartInit";
constexpr int kFps = 60;
// Frames past a popup's show or hide and the tap sound's replay interval.
constexpr int kSettleFrames = 12;
// Frames for a popup manager close and the dark back's fade.
constexpr int kCloseFrames = 30;
constexpr int kFullStack = 3;

UIManager* ui() { return UIManager::GetInstance(); }
EventManager* events() { return EventManager::GetInstance(); }
DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::PeekDataInfo(type); }
DataInfo* basket() { return topic(UserSaveData::BASKET_INFO); }

std::vector<StoreEntry> laterLaunch() {
    return {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
            StoreEntry::Int("GameClearCount", 5)};
}

class BasketTopicTest : public velmora::test::GameFixture {
protected:
    // A first launch's level 1 in play, every popup of its opening closed, nothing queued.
    bool bootLevel() {
        if (!bootGame()) return false;
        runToTitleEnd();
        step(kFps * 8);
        ui()->CloseAllPopup();
        step(kFps * 2);
        events()->PopAllEvent();
        return !ui()->IsOpenPopup();
    }

    // Opens the basket event with its introduction done (state 2).
    static void openBasket() {
        DataInfo* unlock = topic(UserSaveData::OPEN_INFO);
        const int level = unlock->GetEventOpenLevel(DataInfo::OPEN_BASKET);
        UserSaveData* save = UserSaveData::PeekInstance();
        if (save->getGameClearCount() < level) save->SetGameClearCount(level);
        unlock->SetFinishEventInfo(DataInfo::OPEN_BASKET, true);
        ASSERT_EQ(unlock->CheckEventInfo(DataInfo::OPEN_BASKET), 2);
    }

    // One won level: the level-clear popup's show, then its go-home tap; the queue is emptied.
    void clearLevel() {
        ui()->CloseAllPopup();
        step(kFps);
        UISuccessPopup::ClearBookedFlag();
        auto* p = dynamic_cast<UISuccessPopup*>(ui()->OpenPopup(POPUP_SUCCESS));
        ASSERT_NE(p, nullptr);
        step(static_cast<int>(5.5 * kFps));
        events()->PopAllEvent();
        p->touchEvent(p->getGoHomeBtn(), platform::ui::kTouchEnded);
        step(kCloseFrames);
        events()->PopAllEvent();
        ui()->CloseAllPopup();
        step(kCloseFrames);
    }

    void setStack(int stack) {
        basket()->UpdateBasketStack(true);
        for (int i = 0; i < stack; ++i) basket()->UpdateBasketStack(false);
        ASSERT_EQ(basket()->GetBasketStack(), stack);
    }

    bool tap(platform::Node* n) {
        auto result = harness().tapNode(n);
        EXPECT_TRUE(result) << result.error;
        step(kSettleFrames);
        return static_cast<bool>(result);
    }

    static UILoseEventPopup* topWarning() {
        const std::vector<UIBasePopup*> list = ui()->GetRenderList();
        return list.empty() ? nullptr : dynamic_cast<UILoseEventPopup*>(list.back());
    }

    // Queues a warning as the give-up fan and the fail popup do, and lets it open.
    UILoseEventPopup* openQueuedWarning(ePOPUPTYPE type) {
        EventManager::tEvent e;
        e.pCallbackAction = platform::act::call([type] { UIManager::GetInstance()->OpenPopup(type); });
        e.bWaitPopup = true;
        events()->AddEvent(e);
        step(kSettleFrames);
        UILoseEventPopup* p = topWarning();
        EXPECT_NE(p, nullptr);
        return p;
    }

    static int savedStack() { return platform::store().getInt(kStackKey, -1); }
    int writesOf(const char* key) const { return static_cast<int>(storeWrites(key).size()); }
};

// ---- the streak during play ---------------------------------------------------------------------

TEST_F(BasketTopicTest, EachClearRaisesTheStackUpToThreeAndSavesIt) {
    ASSERT_TRUE(bootLevel());
    openBasket();
    setStack(0);
    for (int clear = 1; clear <= 4; ++clear) {
        SCOPED_TRACE(clear);
        const int writes = writesOf(kStackKey);
        clearLevel();
        const int expected = clear < kFullStack ? clear : kFullStack;
        EXPECT_EQ(basket()->GetBasketStack(), expected);
        EXPECT_EQ(savedStack(), expected);
        // The full stack is not raised, so not written again.
        EXPECT_EQ(writesOf(kStackKey), writes + (clear <= kFullStack ? 1 : 0));
    }
}

TEST_F(BasketTopicTest, ClearsWithTheBasketEventClosedLeaveTheStack) {
    ASSERT_TRUE(bootLevel());
    ASSERT_NE(topic(UserSaveData::OPEN_INFO)->CheckEventInfo(DataInfo::OPEN_BASKET), 2);
    clearLevel();
    EXPECT_EQ(basket()->GetBasketStack(), 0);
    EXPECT_EQ(writesOf(kStackKey), 0);
}

TEST_F(BasketTopicTest, RunningOutOfMovesKeepsTheStackAndTheBasketGiveUpResetsIt) {
    const struct {
        const char* name;
        ePOPUPTYPE warning;
        int stack;  // after the warning's exit
    } cases[] = {
        // The fail popup's close queues the basket warning; its exit retries the level.
        {"out of moves", POPUP_LOSE_BASKET_FAIL, 2},
        // The give-up warning's exit leaves the level and loses the streak.
        {"given up", POPUP_LOSE_BASKET_GIVE_UP, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(bootLevel());
        openBasket();
        setStack(2);
        UILoseEventPopup* warning = nullptr;
        if (c.warning == POPUP_LOSE_BASKET_FAIL) {
            auto* fail = dynamic_cast<UIFailPopup*>(ui()->OpenPopup(POPUP_FAIL));
            ASSERT_NE(fail, nullptr);
            step(kFps);
            ASSERT_TRUE(tap(fail->getCloseBtn()));
            step(kFps);
            warning = topWarning();
        } else {
            warning = openQueuedWarning(c.warning);
        }
        ASSERT_NE(warning, nullptr);
        ASSERT_EQ(warning, ui()->FindPopup(c.warning));
        ASSERT_TRUE(tap(warning->getExitBtn()));
        step(kCloseFrames);
        EXPECT_EQ(basket()->GetBasketStack(), c.stack);
        EXPECT_EQ(savedStack(), c.stack);
        TearDown();
    }
}

// ---- start-up -----------------------------------------------------------------------------------

TEST_F(BasketTopicTest, ALaunchAfterAStartedLevelBeginsAtZeroEvenWhenTheLevelWasWon) {
    ASSERT_TRUE(bootLevel());
    openBasket();
    setStack(1);
    EXPECT_TRUE(platform::store().getBool(kStartInitKey, false)) << "the level start sets the flag";
    clearLevel();
    ASSERT_EQ(basket()->GetBasketStack(), 2);

    ASSERT_TRUE(restartGame());
    ASSERT_NE(basket(), nullptr);
    EXPECT_EQ(basket()->GetBasketStack(), 0);
    EXPECT_EQ(savedStack(), 0);
    EXPECT_FALSE(platform::store().getBool(kStartInitKey, true));
}

TEST_F(BasketTopicTest, StartUpReadsTheStoredStackAndResetsItOnlyAfterAStartedLevel) {
    const struct {
        const char* name;
        std::vector<StoreEntry> keys;
        int stack;
        bool written;    // start-up wrote both keys
        int savedAfter;  // "BasketStack" in the store after start-up, -1 absent
    } cases[] = {
        {"no keys", {}, 0, false, -1},
        {"a stack, no flag", {StoreEntry::Int(kStackKey, 2)}, 2, false, 2},
        {"a stack, the flag false", {StoreEntry::Int(kStackKey, 3), StoreEntry::Bool(kStartInitKey, false)}, 3, false,
         3},
        {"a stack, the flag true", {StoreEntry::Int(kStackKey, 3), StoreEntry::Bool(kStartInitKey, true)}, 0, true, 0},
        {"the flag true, no stack", {StoreEntry::Bool(kStartInitKey, true)}, 0, true, 0},
        // Read as the nearest end and logged; the store keeps what it holds.
        {"a stack above 3", {StoreEntry::Int(kStackKey, 7)}, 3, false, 7},
        {"a stack below 0", {StoreEntry::Int(kStackKey, -2)}, 0, false, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameBootOptions options;
        options.store = laterLaunch();
        options.store.insert(options.store.end(), c.keys.begin(), c.keys.end());
        ASSERT_TRUE(bootGame(options));
        ASSERT_NE(basket(), nullptr);
        EXPECT_EQ(basket()->GetBasketStack(), c.stack);
        EXPECT_EQ(writesOf(kStackKey), c.written ? 1 : 0);
        EXPECT_EQ(writesOf(kStartInitKey), c.written ? 1 : 0);
        EXPECT_EQ(platform::store().getInt(kStackKey, -1), c.savedAfter);
        if (c.written) {
            EXPECT_FALSE(platform::store().getBool(kStartInitKey, true));
        }
        TearDown();
    }
}

TEST_F(BasketTopicTest, AFirstLaunchWritesNeitherKeyBeforeItsFirstLevelStarts) {
    ASSERT_TRUE(bootGame());
    ASSERT_NE(basket(), nullptr);
    EXPECT_EQ(basket()->GetBasketStack(), 0);
    EXPECT_EQ(writesOf(kStackKey), 0);
    EXPECT_EQ(writesOf(kStartInitKey), 0);
    EXPECT_FALSE(platform::store().has(kStackKey));
    EXPECT_FALSE(platform::store().has(kStartInitKey));
}

}  // namespace
