// The popup of a failed level (popup 3) over a level in play, driven with taps at the widgets'
// world centres: its show (visible set, close type, HUD, re-read level), the missions left as a
// table of cases, the event-loss warnings it queues, the coin continue (paid and unpaid), the
// close that leads to a retry or to a warning, the video continue that waits for its reward, and
// the continue titles from a language text that does not take one number.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/MissionInfo.h"
#include "board/PuzzlePlay.h"
#include "bridge/ADSManager.h"
#include "bridge/NativeEntryPoints.h"
#include "common/CustomLabel.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "popups/level/UIFailPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

using platform::Node;
using velmora::test::GameBootOptions;
using Caller = platform::test::Harness::Caller;

// Frames past the popup's 0.1 s show or hide and the close sequence around it.
constexpr int kShowFrames = 12;
constexpr int kCloseFrames = 20;
// Frames past the tap sound's 150 ms replay interval.
constexpr int kPastSoundInterval = 10;
// Enough clears for both warning events (basket at 2, propeller at 6).
constexpr int kEventClears = 30;
// Below the open levels of the basket (2) and the propeller (6).
constexpr int kBeforeEventClears = 1;
// The basket's open level, still below the propeller's.
constexpr int kBasketOnlyClears = 2;
constexpr const char* kLanguageTable = "data/language/Language.csv";
constexpr const char* kRetryEvent =
    "FirebaseAnalytics_SendLog ::  ShowRewardVideo, reward_video, Retry, Empty, Empty, Empty, Empty";
constexpr const char* kNothingPending = "[GameManager] get_AD_Show_Reward: no video continue is pending on a level in play; no moves given";

UIManager* ui() { return UIManager::GetInstance(); }
MainHud* hud() { return ui()->getMainHud(); }
EventManager* events() { return EventManager::GetInstance(); }
UserSaveData* save() { return UserSaveData::GetInstance(); }
DataInfo* topic(UserSaveData::eDATA_INFO type) { return save()->GetDataInfo(type); }
DataInfo* coins() { return topic(UserSaveData::COIN_INFO); }
UIFailPopup* popup() { return dynamic_cast<UIFailPopup*>(ui()->FindPopup(POPUP_FAIL)); }
PuzzlePlay* board() { return GameManager::PeekInstance()->getPuzzlePlay(); }

void collect(Node* n, std::vector<Node*>& out) {
    out.push_back(n);
    for (Node* c : n->children()) collect(c, out);
}

// The shipped language table with the row of `index` replaced by `row`.
std::string languageWithRow(int index, const std::string& row) {
    std::ifstream in(std::string(VELMORA_ASSETS_DIR) + "/" + kLanguageTable, std::ios::binary);
    const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string key = "\n" + std::to_string(index) + ",";
    const std::size_t start = table.find(key);
    if (start == std::string::npos) return table;
    // The rows end in CR LF: the replaced row keeps the CR.
    const std::size_t end = table.find("\r\n", start + 1);
    return table.substr(0, start + 1) + row + (end == std::string::npos ? "" : table.substr(end));
}

class FailPopupTest : public velmora::test::GameFixture {
protected:
    void SetUp() override {
        GameBootOptions options;
        bootLevel(options);
    }

    // A first launch up to its first level in play, no popup open, nothing queued.
    void bootLevel(const GameBootOptions& options) {
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(60 * 8);
        ui()->CloseAllPopup();
        step(60 * 2);
        events()->PopAllEvent();
        ASSERT_FALSE(ui()->IsOpenPopup());
        ASSERT_TRUE(board()->getIsPlayGame());
    }

    // Opens the popup as the end of a failed level does and steps past its show.
    UIFailPopup* open() {
        UIFailPopup* p = dynamic_cast<UIFailPopup*>(ui()->OpenPopup(POPUP_FAIL));
        EXPECT_NE(p, nullptr);
        step(kShowFrames);
        waitQuiet();
        return p;
    }

    void waitQuiet() {
        for (int i = 0; i < 240 && events()->IsPopupActionEventRunning(); ++i) step();
        step(kPastSoundInterval);
    }

    // A player's tap at the node's world centre, then one frame.
    bool tap(Node* n) {
        auto result = harness().tapNode(n);
        EXPECT_TRUE(result) << result.error;
        step();
        return static_cast<bool>(result);
    }

    // The clear count and the two warning features: each in state 2 (introduced) or 1.
    static void setEvents(int clears, bool propeller, bool basket) {
        save()->SetGameClearCount(clears);
        DataInfo* unlock = topic(UserSaveData::OPEN_INFO);
        unlock->SetFinishEventInfo(DataInfo::OPEN_PROPELLER, propeller);
        unlock->SetFinishEventInfo(DataInfo::OPEN_BASKET, basket);
        // The booster lesson that the start popup would begin and the task lesson that the way
        // home starts are not what these tests look at.
        unlock->SetFinishEventInfo(DataInfo::OPEN_START_BOOSTER_1, true);
        unlock->SetFinishEventInfo(DataInfo::OPEN_TUTO_HOME_TASK_BTN, true);
    }

    int requestsOf(ePOPUPTYPE type, std::size_t from = 0) const {
        const auto& requests = ui()->getOpenRequests();
        int n = 0;
        for (std::size_t i = from; i < requests.size(); ++i) n += requests[i] == type ? 1 : 0;
        return n;
    }

    // The rewarded video's reward as the activity delivers it.
    void deliverReward() {
        ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, NativeEntryPoints::RewardVideoClass(),
                                           "RewardTypeCall", static_cast<std::int32_t>(0)));
        step();
    }
};

// ---- the show -----------------------------------------------------------------------------------

TEST_F(FailPopupTest, TheShowHidesAllButItsSetRereadsTheLevelAndDimsTheHud) {
    UIFailPopup* p = popup();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->getenableRectCollision());
    p->setCloseType(UIFailPopup::CLOSE_TYPE_COIN_SHOP);
    // Another level's header in the reader: the show reads the level in play again.
    CMapParser::_sm_SharedMapParser->Parser_map(21);

    ASSERT_EQ(ui()->OpenPopup(POPUP_FAIL), p);
    EXPECT_EQ(p->getCloseType(), UIFailPopup::CLOSE_TYPE_CONTINUE);
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_HIDE_ALL);
    EXPECT_TRUE(hud()->getBackBG()->isVisible());
    const MapDataLight* head = CMapParser::_sm_SharedMapParser->getMapDataLight();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(LevelMissionCount(*head), 1);  // level 1: colour 1 x 20

    // The show is untagged, so neither the queue nor the HUD waits for it.
    step(3);
    EXPECT_EQ(p->runningActionCountByTag(UIBasePopup::kPopupActionTag), 0);
    EXPECT_GT(p->scale(), 0.7f);
    EXPECT_LT(p->scale(), 1.f);
    step(kShowFrames);
    EXPECT_FLOAT_EQ(p->scale(), 1.f);
    EXPECT_FLOAT_EQ(p->GetTimeShowAction(), 0.1f);
    EXPECT_FLOAT_EQ(p->GetTimeCloseAction(), 0.1f);

    // Visible: tags 0, 1, 22 and 23; the mission icons (4-6) and their contents (7) by the
    // missions; everything else hidden.
    const std::set<int> shown = {0, 1, 22, 23};
    std::vector<Node*> nodes;
    collect(p, nodes);
    for (Node* n : nodes) {
        if (n == p || n->isWidgetPart()) continue;
        if (n->tag() >= 4 && n->tag() <= 7) continue;
        SCOPED_TRACE(testing::Message() << n->typeName() << " tag " << n->tag());
        EXPECT_EQ(n->isVisible(), shown.count(n->tag()) > 0);
    }
    EXPECT_TRUE(p->getMissionBoard()->isVisibleInTree());
    EXPECT_TRUE(p->getMissionIcon(0)->isVisibleInTree());
    EXPECT_FALSE(p->getMissionIcon(1)->isVisible());
    EXPECT_TRUE(p->getContinueCoinIcon()->isVisibleInTree());
    EXPECT_TRUE(p->getContinueAdsIcon()->isVisibleInTree());
    EXPECT_TRUE(p->getCloseBtn()->isVisibleInTree());
    EXPECT_EQ(p->getContinueCoinBtn()->position(), platform::Vec2(233.f, 85.f));
    EXPECT_EQ(p->getContinueAdsBtn()->position(), platform::Vec2(533.f, 85.f));

    // The texts: title 24, body 21, the price and text 8 with the five moves, raised by 2.
    EXPECT_EQ(p->getTitleLabel()->string(), "Out of moves!");
    EXPECT_EQ(p->getBodyLabel()->string(), "You will lose a heart!");
    EXPECT_EQ(p->getPriceLabel()->string(), "300");
    for (platform::ui::PushButton* button : {p->getContinueCoinBtn(), p->getContinueAdsBtn()}) {
        auto* title = dynamic_cast<CustomLabel*>(button->titleLabel());
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->string(), "+5 Moves");
        EXPECT_FLOAT_EQ(title->position().y, button->contentSize().height * 0.5f + 2.f);
    }
}

TEST_F(FailPopupTest, EachMissionReadsWhatIsLeftAndChecksWhatIsMet) {
    // Level 20: drop object 3 x 2, score x 5000, colour 2 x 30. Level 8: colour 7 x 10,
    // balloon x 8, coins x 5.
    const struct Case {
        const char* name;
        int clears;
        int slot;
        void (*set)(PuzzlePlay*);
        std::string label;
        bool check;
    } cases[] = {
        {"score below target", 19, 1, [](PuzzlePlay* b) { b->setScore(4999); }, "4999 / 5000", false},
        {"score at target", 19, 1, [](PuzzlePlay* b) { b->setScore(5000); }, "", true},
        {"score past target", 19, 1, [](PuzzlePlay* b) { b->setScore(7000); }, "", true},
        {"drop object one left", 19, 0, [](PuzzlePlay* b) { b->setBreakDropObject_3(1); }, "1", false},
        {"drop object none left", 19, 0, [](PuzzlePlay* b) { b->setBreakDropObject_3(2); }, "", true},
        {"colour past target", 19, 2, [](PuzzlePlay* b) { b->BreakBlockCount[1] = 31; }, "", true},
        {"colour untouched", 19, 2, [](PuzzlePlay*) {}, "30", false},
        {"coins none collected", 7, 2, [](PuzzlePlay* b) { b->setBreakCoinCount(0); }, "", true},
        {"coins collected", 7, 2, [](PuzzlePlay* b) { b->setBreakCoinCount(3); }, "3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzlePlay* b = board();
        b->setScore(0);
        b->setBreakDropObject_3(0);
        b->setBreakCoinCount(0);
        for (int i = 0; i < PuzzlePlay::kBreakBlockKinds; ++i) b->BreakBlockCount[i] = b->BreakBlockCount_After[i] = 0;
        c.set(b);
        // As in the game, the level in play is the one after the cleared ones.
        save()->SetGameClearCount(c.clears);
        b->setMapIndex(c.clears + 1);
        UIFailPopup* p = open();
        ASSERT_NE(p, nullptr);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(p->getMissionIcon(i)->isVisibleInTree()) << i;
        EXPECT_EQ(p->getMissionLabel(c.slot)->string(), c.label);
        EXPECT_TRUE(p->getMissionLabel(c.slot)->isVisible());
        EXPECT_EQ(p->getMissionCheck(c.slot)->isVisible(), c.check);
        ui()->CloseAllPopup();
        step(kCloseFrames);
    }
}

TEST_F(FailPopupTest, TheLabelsKeepTheShowsValuesAndATapOutsideDoesNothing) {
    save()->SetGameClearCount(19);
    board()->setMapIndex(20);
    board()->setScore(1200);
    UIFailPopup* p = open();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->getMissionLabel(1)->string(), "1200 / 5000");

    board()->setScore(5000);
    const std::size_t requests = ui()->getOpenRequests().size();
    harness().tap(4.f, 4.f);
    step(30);
    EXPECT_EQ(p->getMissionLabel(1)->string(), "1200 / 5000");
    EXPECT_FALSE(p->getMissionCheck(1)->isVisible());
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_FAIL));
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(ui()->getOpenRequests().size(), requests);
    EXPECT_EQ(p->getCloseType(), UIFailPopup::CLOSE_TYPE_CONTINUE);
}

// ---- the event-loss warnings --------------------------------------------------------------------

TEST_F(FailPopupTest, TheShowQueuesTheWarningsOfTheOpenEventsOnce) {
    const struct {
        int clears;
        bool propeller;
        bool basket;
        std::vector<std::string> queued;
    } cases[] = {
        {kEventClears, true, true, {UIFailPopup::kEventLosePropeller, UIFailPopup::kEventLoseBasket}},
        {kEventClears, true, false, {UIFailPopup::kEventLosePropeller}},
        {kEventClears, false, true, {UIFailPopup::kEventLoseBasket}},
        {kEventClears, false, false, {}},
        {kBasketOnlyClears, true, true, {UIFailPopup::kEventLoseBasket}},  // the propeller is still closed
        {kBeforeEventClears, true, true, {}},  // neither event has opened yet (state 0)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clears << " " << c.propeller << " " << c.basket);
        setEvents(c.clears, c.propeller, c.basket);
        events()->PopAllEvent();
        ASSERT_NE(open(), nullptr);
        // Each record: priority 0, its call in the first slot, no delays, no hold, waits for popups.
        std::multiset<std::string> names;
        while (events()->GetEventCount() > 0) {
            const EventManager::tEvent e = events()->GetTopEvent();
            names.insert(e.strName);
            EXPECT_EQ(e.nPriority, 0);
            EXPECT_NE(e.pSeqAction, nullptr);
            EXPECT_EQ(e.pCallbackAction, nullptr);
            EXPECT_EQ(e.pSeqReleaseAction, nullptr);
            EXPECT_EQ(e.pReleaseCallback, nullptr);
            EXPECT_FLOAT_EQ(e.fDelayBefore, 0.f);
            EXPECT_FLOAT_EQ(e.fDelayAfter, 0.f);
            EXPECT_FALSE(e.bHold);
            EXPECT_FALSE(e.bReleaseAnyTap);
            EXPECT_TRUE(e.bWaitPopup);
            events()->PopEvent();
        }
        EXPECT_EQ(names, std::multiset<std::string>(c.queued.begin(), c.queued.end()));
        ui()->CloseAllPopup();
        step(kCloseFrames);
    }
}

TEST_F(FailPopupTest, TooFewCoinsOpenTheShopOverThePopupAndItsSecondShowQueuesNoSecondWarning) {
    setEvents(kEventClears, true, true);
    coins()->SetCoinCount(299);
    const int used = board()->getUserMoveCount();
    UIFailPopup* p = open();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(events()->GetEventCount(), 2u);
    const std::size_t mark = ui()->getOpenRequests().size();

    ASSERT_TRUE(tap(p->getContinueCoinBtn()));
    EXPECT_EQ(p->getCloseType(), UIFailPopup::CLOSE_TYPE_COIN_SHOP);
    step(kCloseFrames);
    EXPECT_EQ(requestsOf(POPUP_IN_APP_SHOP, mark), 1);
    EXPECT_EQ(requestsOf(POPUP_START_INFO, mark), 0);
    const std::vector<UIBasePopup*> open = ui()->GetRenderList();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open.front(), p);  // kept beneath the coin shop
    EXPECT_EQ(open.back(), ui()->FindPopup(POPUP_IN_APP_SHOP));
    EXPECT_EQ(coins()->GetCoinCount(), 299);
    EXPECT_EQ(board()->getUserMoveCount(), used);
    EXPECT_EQ(events()->GetEventCount(), 2u);

    // The shop closes: the popup shows again and queues no second copy of either warning.
    ui()->ClosePopup(false);
    step(kCloseFrames);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_FAIL));
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->getCloseType(), UIFailPopup::CLOSE_TYPE_CONTINUE);
    EXPECT_EQ(events()->GetEventCount(), 2u);
}

// ---- the coin continue --------------------------------------------------------------------------

TEST_F(FailPopupTest, ThreeHundredCoinsBuyFiveMovesEmptyTheQueueAndCloseBackToPlay) {
    setEvents(kEventClears, true, true);
    coins()->SetCoinCount(300);
    board()->setUserMoveCount(20);
    UIFailPopup* p = open();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(events()->GetEventCount(), 2u);
    const std::size_t mark = ui()->getOpenRequests().size();

    ASSERT_TRUE(tap(p->getContinueCoinBtn()));
    EXPECT_EQ(coins()->GetCoinCount(), 0);
    EXPECT_EQ(board()->getUserMoveCount(), 15);
    EXPECT_EQ(events()->GetEventCount(), 0u);
    EXPECT_EQ(p->getCloseType(), UIFailPopup::CLOSE_TYPE_CONTINUE);
    step(kCloseFrames);
    EXPECT_FALSE(ui()->IsOpenPopup());
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_PLAY_GAME);
    step(kCloseFrames);
    EXPECT_FALSE(hud()->getBackBG()->isVisible());
    EXPECT_EQ(ui()->getOpenRequests().size(), mark);  // neither the shop nor the start popup
}

// ---- the close ----------------------------------------------------------------------------------

TEST_F(FailPopupTest, CloseOpensTheStartPopupOnlyWithNoHomeEventElseTheWarningFirst) {
    // Nothing queued: the start popup opens at once.
    setEvents(kEventClears, false, false);
    UIFailPopup* p = open();
    ASSERT_NE(p, nullptr);
    std::size_t mark = ui()->getOpenRequests().size();
    ASSERT_TRUE(tap(p->getCloseBtn()));
    EXPECT_EQ(p->getCloseType(), UIFailPopup::CLOSE_TYPE_RETRY);
    step(kCloseFrames);
    EXPECT_EQ(requestsOf(POPUP_START_INFO, mark), 1);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_START_INFO));
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_FAIL));
    ui()->CloseAllPopup();
    step(kCloseFrames);
    events()->PopAllEvent();

    // The propeller warning queued: it opens instead, once popup 3 has gone.
    setEvents(kEventClears, true, false);
    p = open();
    ASSERT_NE(p, nullptr);
    mark = ui()->getOpenRequests().size();
    ASSERT_TRUE(tap(p->getCloseBtn()));
    step(60);
    EXPECT_EQ(requestsOf(POPUP_START_INFO, mark), 0);
    EXPECT_EQ(requestsOf(POPUP_LOSE_PROPELLER_FAIL, mark), 1);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_FAIL));
    EXPECT_EQ(events()->GetEventCount(), 0u);
}

// ---- the video continue -------------------------------------------------------------------------

TEST_F(FailPopupTest, TheVideoContinueWaitsOpenForItsRewardWhichGivesTheMovesAndCloses) {
    setEvents(kEventClears, true, true);
    board()->setUserMoveCount(20);
    game()->setIsNoShowAdResume(false);
    UIFailPopup* p = open();
    ASSERT_NE(p, nullptr);
    const std::size_t calls = javaCalls("ShowADs").size();

    ASSERT_TRUE(tap(p->getContinueAdsBtn()));
    EXPECT_TRUE(game()->getIsNoShowAdResume());
    EXPECT_EQ(ADSManager::GetInstance()->getAdsType(), ADS_TYPE_CONTINUE);
    EXPECT_EQ(javaCalls("ShowADs").size(), calls + 1);
    step(60);
    // Still open and usable while the video plays; the warnings stay queued.
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_FAIL));
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->HasPendingAdsContinue());
    EXPECT_EQ(events()->GetEventCount(), 2u);
    EXPECT_EQ(board()->getUserMoveCount(), 20);

    const std::size_t mark = logMark();
    deliverReward();
    EXPECT_EQ(board()->getUserMoveCount(), 15);
    EXPECT_TRUE(hasLog(kRetryEvent, mark));
    EXPECT_EQ(events()->GetEventCount(), 0u);
    EXPECT_FALSE(p->HasPendingAdsContinue());
    EXPECT_EQ(p->getCloseType(), UIFailPopup::CLOSE_TYPE_CONTINUE);
    step(kCloseFrames);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_FAIL));
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_PLAY_GAME);
    step(kCloseFrames);
    EXPECT_FALSE(hud()->getBackBG()->isVisible());
    EXPECT_EQ(requestsOf(POPUP_START_INFO, 0), 0);
}

TEST_F(FailPopupTest, AVideoThatNeverRewardsLeavesThePopupToUseAndALateRewardGivesNothing) {
    coins()->SetCoinCount(300);
    board()->setUserMoveCount(20);
    UIFailPopup* p = open();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(tap(p->getContinueAdsBtn()));
    step(kPastSoundInterval);
    // No reward comes; the coin continue still works and ends the pending video.
    ASSERT_TRUE(tap(p->getContinueCoinBtn()));
    EXPECT_EQ(board()->getUserMoveCount(), 15);
    step(kCloseFrames);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_FAIL));
    EXPECT_FALSE(p->HasPendingAdsContinue());

    // The late reward finds nothing pending: no moves, no analytics.
    std::size_t mark = logMark();
    deliverReward();
    EXPECT_EQ(board()->getUserMoveCount(), 15);
    EXPECT_TRUE(hasLog(kNothingPending, mark));
    EXPECT_FALSE(hasLog(kRetryEvent, mark));

    // The popup open again with no video asked for, and after a close that ended one.
    p = open();
    ADSManager::GetInstance()->ShowAds_Reward(ADS_TYPE_CONTINUE);
    mark = logMark();
    deliverReward();
    EXPECT_EQ(board()->getUserMoveCount(), 15);
    EXPECT_TRUE(hasLog(kNothingPending, mark));
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_FAIL));
    ASSERT_TRUE(tap(p->getContinueAdsBtn()));
    step(kPastSoundInterval);
    // The close tapped, and the reward in the very next frame, before the close has run.
    const std::size_t requests = ui()->getOpenRequests().size();
    ASSERT_TRUE(harness().tapNode(p->getCloseBtn()));
    mark = logMark();
    deliverReward();
    EXPECT_EQ(board()->getUserMoveCount(), 15);
    EXPECT_TRUE(hasLog(kNothingPending, mark));
    step(kCloseFrames);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_FAIL));
    EXPECT_EQ(requestsOf(POPUP_START_INFO, requests), 1);  // the close went on as a retry
}

TEST_F(FailPopupTest, ARewardClosesPopupThreeEvenWhenAnotherPopupLiesAboveIt) {
    board()->setUserMoveCount(20);
    UIFailPopup* p = open();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(tap(p->getContinueAdsBtn()));
    // Something opens above it while the video plays (the coin shop here).
    UIBasePopup* shop = ui()->OpenPopup(POPUP_IN_APP_SHOP);
    step(kShowFrames);
    ASSERT_EQ(ui()->GetRenderList().back(), shop);

    deliverReward();
    step(kCloseFrames);
    EXPECT_EQ(board()->getUserMoveCount(), 15);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_FAIL));
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_IN_APP_SHOP));
}

TEST_F(FailPopupTest, ARewardForALevelNoLongerInPlayGivesNothing) {
    board()->setUserMoveCount(20);
    UIFailPopup* p = open();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(tap(p->getContinueAdsBtn()));
    board()->setIsPlayGame(false);
    const std::size_t mark = logMark();
    deliverReward();
    board()->setIsPlayGame(true);
    EXPECT_EQ(board()->getUserMoveCount(), 20);
    EXPECT_TRUE(hasLog(kNothingPending, mark));
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_FAIL));
}

// ---- continue titles from text 8 ----------------------------------------------------------------

class FailPopupTitleTest : public FailPopupTest {
protected:
    void SetUp() override {}
};

TEST_F(FailPopupTitleTest, ATextWithoutOneNumberIsShownAsItStandsAndNeverFormatted) {
    for (const std::string& text : {std::string("More moves"), std::string("+%s Moves"), std::string("%d + %d")}) {
        SCOPED_TRACE(text);
        GameBootOptions options;
        std::string row = "8";
        for (int column = 0; column < 13; ++column) row += "," + text;
        options.assetOverrides[kLanguageTable] = languageWithRow(8, row);
        bootLevel(options);
        UIFailPopup* p = open();
        ASSERT_NE(p, nullptr);
        for (platform::ui::PushButton* button : {p->getContinueCoinBtn(), p->getContinueAdsBtn()}) {
            auto* title = dynamic_cast<CustomLabel*>(button->titleLabel());
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->string(), text);
        }
        harness().teardown();
    }
}

}  // namespace

TEST_F(FailPopupTest, TheShowReadsTheLevelInPlayEvenWhenItIsNotTheNextOne) {
    // A level started out of turn (the runner's --level): the missions are the board's level's,
    // and the reader is left holding that level, not the one after the cleared ones.
    save()->SetGameClearCount(0);
    board()->setMapIndex(20);
    UIFailPopup* p = open();
    ASSERT_NE(p, nullptr);
    const MapDataLight* head = CMapParser::_sm_SharedMapParser->getMapDataLight();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(LevelMissionCount(*head), 3);  // level 20's three missions, not level 1's one
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(p->getMissionIcon(i)->isVisible()) << i;
}
