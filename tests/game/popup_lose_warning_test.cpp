// The four event-loss warnings (popups 22 to 25) over a level in play, opened through the popup
// manager or, for the chains, through queued home events as the give-up fan and the fail popup
// queue them; their buttons are tapped as a player taps them.
//
// Covered: the layout of the four, the centre picture by block kind and by basket stack, the show
// (visible subtree, close type, dark back, HUD mode by event, the untagged 0.1 s show), the paid
// continue of the out-of-moves pair and its coin shop, the exit of that pair with and without a
// warning queued behind it, the give-up chain (exit only closes until the last warning, whose exit
// sends the analytics event, resets the basket stack and goes home; stay drops the rest), the
// outside-close variant, and the taps that must do nothing (outside the board, on the coin
// picture, not an ended touch, on a hidden warning).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "common/CustomLabel.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "popups/level/LevelContinue.h"
#include "popups/level/UILoseBasketFailPopup.h"
#include "popups/level/UILoseBasketGiveUpPopup.h"
#include "popups/level/UILoseEventPopup.h"
#include "popups/level/UILosePropellerFailPopup.h"
#include "popups/level/UILosePropellerGiveUpPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

namespace act = platform::act;
using platform::Node;
using platform::Vec2;

// Frames past a warning's 0.1 s show or hide and the tap sound's 150 ms replay interval.
constexpr int kSettleFrames = 12;
// Frames for the dark back's 0.2 s fade and a popup manager close to finish.
constexpr int kCloseFrames = 30;
constexpr const char* kGoHomeLine = "ChangeScreen: Go Title";
constexpr const char* kPlayModeLine = "[HudMode] HUD_MODE_PLAY_GAME";

const ePOPUPTYPE kAllWarnings[] = {POPUP_LOSE_BASKET_GIVE_UP, POPUP_LOSE_PROPELLER_GIVE_UP, POPUP_LOSE_BASKET_FAIL,
                                   POPUP_LOSE_PROPELLER_FAIL};

DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::PeekDataInfo(type); }
UIManager* ui() { return UIManager::GetInstance(); }
MainHud* hud() { return ui()->getMainHud(); }
EventManager* events() { return EventManager::GetInstance(); }
UILoseEventPopup* warning(ePOPUPTYPE type) { return dynamic_cast<UILoseEventPopup*>(ui()->FindPopup(type)); }
bool isBasket(ePOPUPTYPE type) { return type == POPUP_LOSE_BASKET_GIVE_UP || type == POPUP_LOSE_BASKET_FAIL; }
bool isGiveUp(ePOPUPTYPE type) { return type == POPUP_LOSE_BASKET_GIVE_UP || type == POPUP_LOSE_PROPELLER_GIVE_UP; }

class LoseWarningTest : public velmora::test::GameFixture {
protected:
    // The first launch's level in play, every popup of its opening closed.
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        runToTitleEnd();
        step(60 * 8);
        ui()->CloseAllPopup();
        step(60 * 2);
        ASSERT_FALSE(ui()->IsOpenPopup());
        ASSERT_TRUE(board()->getIsPlayGame());
    }

    static PuzzlePlay* board() { return game()->getPuzzlePlay(); }

    // Opens a warning through the popup manager and lets its show end.
    UILoseEventPopup* open(ePOPUPTYPE type) {
        ui()->OpenPopup(type);
        step(kSettleFrames);
        UILoseEventPopup* p = warning(type);
        EXPECT_NE(p, nullptr);
        EXPECT_TRUE(ui()->IsOpenPopup(type));
        return p;
    }

    // Queues the event that opens a warning as the give-up fan and the fail popup do: priority 0,
    // waiting while a popup is open.
    static void queueWarning(ePOPUPTYPE type, const std::string& name = "") {
        EventManager::tEvent e;
        e.pCallbackAction = act::call([type] { UIManager::GetInstance()->OpenPopup(type); });
        e.nPriority = 0;
        e.bWaitPopup = true;
        e.strName = name;
        events()->AddEvent(e);
    }

    // A player's tap at the node's centre, then past the show or hide and the sound interval.
    bool tap(Node* n) {
        auto result = harness().tapNode(n);
        EXPECT_TRUE(result) << result.error;
        step(kSettleFrames);
        return static_cast<bool>(result);
    }

    // The warning that is open now (the top of the render list), or null.
    static UILoseEventPopup* topWarning() {
        const std::vector<UIBasePopup*> list = ui()->GetRenderList();
        return list.empty() ? nullptr : dynamic_cast<UILoseEventPopup*>(list.back());
    }

    static int requestsOf(ePOPUPTYPE type, std::size_t from) {
        const auto& requests = ui()->getOpenRequests();
        int n = 0;
        for (std::size_t i = from; i < requests.size(); ++i) n += requests[i] == type;
        return n;
    }

    std::vector<platform::JavaCall> giveUpEvents() const {
        std::vector<platform::JavaCall> out;
        for (const auto& c : javaCalls("FirebaseAnalyticsSendLog")) {
            if (!c.args.empty() && c.args[0] == "GiveUpStage") out.push_back(c);
        }
        return out;
    }

    static void setBasketStack(int stack) {
        DataInfo* basket = topic(UserSaveData::BASKET_INFO);
        basket->UpdateBasketStack(true);
        for (int i = 0; i < stack; ++i) basket->UpdateBasketStack(false);
        ASSERT_EQ(basket->GetBasketStack(), stack);
    }
    static int basketStack() { return topic(UserSaveData::BASKET_INFO)->GetBasketStack(); }
    static void setCoins(int coins) { topic(UserSaveData::COIN_INFO)->SetCoinCount(coins); }
    static int coins() { return topic(UserSaveData::COIN_INFO)->GetCoinCount(); }
};

// ---- construction and show ----------------------------------------------------------------------

TEST_F(LoseWarningTest, TheFourShareOneLayoutWithTheirEventsTextsAndCross) {
    DataInfo* language = topic(UserSaveData::LANGUAGE_INFO);
    for (ePOPUPTYPE type : kAllWarnings) {
        SCOPED_TRACE(type);
        UILoseEventPopup* p = warning(type);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getPair(), isGiveUp(type) ? UILoseEventPopup::LOSE_PAIR_GIVE_UP
                                               : UILoseEventPopup::LOSE_PAIR_OUT_OF_MOVES);
        EXPECT_EQ(p->getEvent(), isBasket(type) ? UILoseEventPopup::LOSE_EVENT_BASKET
                                                : UILoseEventPopup::LOSE_EVENT_PROPELLER);
        EXPECT_FALSE(p->getenableRectCollision());

        const platform::Size board = p->getBoard()->contentSize();
        const struct {
            const char* name;
            Node* node;
            Vec2 at;
        } places[] = {
            {"stay", p->getStayBtn(), {533.f, 85.f}},
            {"exit", p->getExitBtn(), {233.f, 85.f}},
            {"close", p->getCloseBtn(), {726.f, 510.f}},
            {"body", p->getBodyLabel(), {383.f, 180.f}},
            {"goal board", p->getMissionBoard(), {board.width / 2.f, 330.f}},
            {"cross", p->getCrossImg(), isBasket(type) ? Vec2(170.f, 50.f) : Vec2(125.f, 50.f)},
        };
        for (const auto& c : places) {
            SCOPED_TRACE(c.name);
            ASSERT_NE(c.node, nullptr);
            EXPECT_FLOAT_EQ(c.node->position().x, c.at.x);
            EXPECT_FLOAT_EQ(c.node->position().y, c.at.y);
        }
        EXPECT_EQ(p->getStayBtn()->parent(), p->getBoard());
        EXPECT_EQ(p->getCrossImg()->parent(), p->getCenterImg());
        EXPECT_EQ(p->getCenterImg()->parent(), p->getMissionBoard());
        const platform::Size goal = p->getMissionBoard()->contentSize();
        EXPECT_FLOAT_EQ(p->getCenterImg()->position().x, goal.width / 2.f);
        EXPECT_FLOAT_EQ(p->getCenterImg()->position().y, goal.height / 2.f);

        EXPECT_EQ(p->getTitleLabel()->string(), language->FindLanguageByIndex(20));
        EXPECT_EQ(p->getBodyLabel()->string(), language->FindLanguageByIndex(isBasket(type) ? 209 : 240));
        ASSERT_NE(p->getExitBtn()->titleLabel(), nullptr);
        EXPECT_EQ(p->getExitBtn()->titleLabel()->string(), language->FindLanguageByIndex(34));
        ASSERT_NE(p->getStayBtn()->titleLabel(), nullptr);
        if (isGiveUp(type)) {
            EXPECT_EQ(p->getStayBtn()->titleLabel()->string(), language->FindLanguageByIndex(35));
            EXPECT_EQ(p->getCoinBtn(), nullptr);
            EXPECT_EQ(p->getPriceLabel(), nullptr);
        } else {
            // Text 8 filled with the five moves, never handed to printf.
            EXPECT_EQ(p->getStayBtn()->titleLabel()->string(), "+5 Moves");
            ASSERT_NE(p->getCoinBtn(), nullptr);
            EXPECT_EQ(p->getCoinBtn()->parent(), p->getStayBtn());
            EXPECT_FLOAT_EQ(p->getCoinBtn()->position().x, 250.f);
            EXPECT_FLOAT_EQ(p->getCoinBtn()->position().y, 80.f);
            ASSERT_NE(p->getPriceLabel(), nullptr);
            EXPECT_EQ(p->getPriceLabel()->string(), "300");
        }
    }
}

TEST_F(LoseWarningTest, ThePropellerPictureFollowsTheBlockKind) {
    const struct {
        int kind;
        const char* frame;  // null: the picture stays as it is
    } rows[] = {
        {1, "block_basic0001.png"}, {2, "block_basic0002.png"}, {3, "block_basic0003.png"},
        {4, "block_basic0004.png"}, {5, "block_basic0005.png"}, {6, "block_basic0006.png"},
        {7, "a_icon_item_05.png"},  {8, "a_icon_item_06.png"},  {9, "a_icon_item_06.png"},
        {10, "a_icon_item_06.png"}, {0, nullptr},               {11, nullptr},
        {-1, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        const char* frame = UILoseEventPopup::PropellerFrameForKind(row.kind);
        if (!row.frame) {
            EXPECT_EQ(frame, nullptr);
        } else {
            ASSERT_NE(frame, nullptr);
            EXPECT_STREQ(frame, row.frame);
        }
    }
    EXPECT_FLOAT_EQ(UILoseEventPopup::kPropellerPictureScale, 0.9f);

    // Without a running period both propeller warnings keep the picture they were made with; with
    // the shipped period (colour 2) they show its block.
    const struct {
        bool period;
        std::string frame;
        float scale;
    } launches[] = {
        {false, UILoseEventPopup::kDefaultCenterFrame, 1.f},
        {true, "block_basic0002.png", 0.9f},
    };
    for (const auto& launch : launches) {
        SCOPED_TRACE(launch.period ? "the shipped period" : "only a period that is over");
        velmora::test::GameBootOptions options;
        if (!launch.period) {
            options.assetOverrides["data/propeller/propeller_period.csv"] =
                "start_year,start_month,start_day,end_year,end_month,end_day,condition,index,popupTitle,popupText\r\n"
                "2023,1,1,2023,12,31,2,1,160,161\r\n";
        }
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(60 * 8);
        ui()->CloseAllPopup();
        step(60 * 2);
        ASSERT_EQ(topic(UserSaveData::PROPELLER_INFO)->GetPropellerEventInfo() != nullptr, launch.period);
        for (ePOPUPTYPE type : {POPUP_LOSE_PROPELLER_GIVE_UP, POPUP_LOSE_PROPELLER_FAIL}) {
            SCOPED_TRACE(type);
            UILoseEventPopup* p = open(type);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->getCenterImg()->frameName(), launch.frame);
            EXPECT_FLOAT_EQ(p->getCenterImg()->scale(), launch.scale);
            ui()->ClosePopup();
            step(kCloseFrames);
        }
    }
}

TEST_F(LoseWarningTest, TheBasketPictureFollowsTheStackAtEveryShow) {
    EXPECT_EQ(UILoseEventPopup::BasketFrameForStack(-1), nullptr);
    EXPECT_EQ(UILoseEventPopup::BasketFrameForStack(4), nullptr);
    const char* frames[] = {"basket_popup_basket04.png", "basket_popup_basket01.png", "basket_popup_basket02.png",
                            "basket_popup_basket03.png"};
    for (ePOPUPTYPE type : {POPUP_LOSE_BASKET_GIVE_UP, POPUP_LOSE_BASKET_FAIL}) {
        // From the highest stack down, so that each show has to change the picture it left.
        for (int stack = 3; stack >= 0; --stack) {
            SCOPED_TRACE(testing::Message() << "popup " << type << " stack " << stack);
            setBasketStack(stack);
            UILoseEventPopup* p = open(type);
            ASSERT_NE(p, nullptr);
            ASSERT_NE(UILoseEventPopup::BasketFrameForStack(stack), nullptr);
            EXPECT_STREQ(UILoseEventPopup::BasketFrameForStack(stack), frames[stack]);
            EXPECT_EQ(p->getCenterImg()->frameName(), frames[stack]);
            EXPECT_FLOAT_EQ(p->getCenterImg()->scale(), 0.8f);
            const int kept = type == POPUP_LOSE_BASKET_GIVE_UP
                                 ? dynamic_cast<UILoseBasketGiveUpPopup*>(p)->getBasketStack()
                                 : dynamic_cast<UILoseBasketFailPopup*>(p)->getBasketStack();
            EXPECT_EQ(kept, stack);
            ui()->ClosePopup();
            step(kCloseFrames);
        }
    }
}

TEST_F(LoseWarningTest, TheShowRevealsAllRunsUntaggedAndHidesTheHudOnlyForTheBasket) {
    for (ePOPUPTYPE type : kAllWarnings) {
        SCOPED_TRACE(type);
        ui()->SetHudMode(HUD_MODE_PLAY_GAME);
        UILoseEventPopup* p = warning(type);
        ASSERT_NE(p, nullptr);
        ui()->OpenPopup(type);
        // Settled before the first frame: close type, dark back, HUD mode by event.
        EXPECT_EQ(p->getCloseType(), UILoseEventPopup::CLOSE_TYPE_STAY);
        EXPECT_TRUE(hud()->getBackBG()->isVisible());
        EXPECT_EQ(hud()->getLastSetHudMode(), isBasket(type) ? HUD_MODE_HIDE_ALL_NOT_UPPER_UI : HUD_MODE_PLAY_GAME);
        EXPECT_FALSE(p->getFirstShow());
        step(3);
        EXPECT_GT(p->scale(), 0.7f);
        EXPECT_LT(p->scale(), 1.f);
        EXPECT_EQ(p->runningActionCountByTag(UIBasePopup::kPopupActionTag), 0);
        EXPECT_FALSE(events()->IsPopupActionEventRunning());
        step(kSettleFrames);
        EXPECT_FLOAT_EQ(p->scale(), 1.f);
        EXPECT_EQ(p->opacity(), 255);
        EXPECT_FLOAT_EQ(p->GetTimeShowAction(), 0.1f);
        EXPECT_FLOAT_EQ(p->GetTimeCloseAction(), 0.1f);
        EXPECT_NE(p->actionShow()->tag(), UIBasePopup::kPopupActionTag);
        EXPECT_NE(p->actionHide()->tag(), UIBasePopup::kPopupActionTag);
        // Every node the popup made shows (a button's own pictures follow the button's look).
        std::vector<Node*> pending{p};
        while (!pending.empty()) {
            Node* n = pending.back();
            pending.pop_back();
            if (n->isWidgetPart()) continue;
            EXPECT_TRUE(n->isVisible()) << n->typeName();
            for (Node* c : n->children()) pending.push_back(c);
        }
        ui()->ClosePopup();
        step(kCloseFrames);
        EXPECT_FALSE(p->isVisible());
    }
}

// ---- the out-of-moves pair ----------------------------------------------------------------------

TEST_F(LoseWarningTest, StayBuysFiveMovesForExactlyThreeHundredCoinsAndDropsTheQueue) {
    for (ePOPUPTYPE type : {POPUP_LOSE_PROPELLER_FAIL, POPUP_LOSE_BASKET_FAIL}) {
        SCOPED_TRACE(type);
        setCoins(level_continue::kPrice);
        board()->setUserMoveCount(20);
        UILoseEventPopup* p = open(type);
        ASSERT_NE(p, nullptr);
        // The other warning of this failure waits behind it; the continue drops it.
        queueWarning(POPUP_LOSE_BASKET_FAIL, "EventName_OpenLoseBasketFail");
        const std::size_t requests = ui()->getOpenRequests().size();
        const std::size_t mark = logMark();
        ASSERT_TRUE(tap(p->getStayBtn()));
        EXPECT_EQ(coins(), 0);
        EXPECT_EQ(board()->getUserMoveCount(), 15);
        EXPECT_EQ(events()->GetEventCount(), 0u);
        EXPECT_EQ(p->getCloseType(), UILoseEventPopup::CLOSE_TYPE_STAY);
        step(kCloseFrames);
        EXPECT_FALSE(ui()->IsOpenPopup());
        EXPECT_TRUE(hasLog(kPlayModeLine, mark));
        EXPECT_FALSE(hud()->getBackBG()->isVisible());
        EXPECT_EQ(requestsOf(POPUP_START_INFO, requests), 0);
        EXPECT_EQ(requestsOf(POPUP_LOSE_BASKET_FAIL, requests), 0);
        EXPECT_TRUE(board()->getIsPlayGame());
    }
}

TEST_F(LoseWarningTest, StayUnderThreeHundredCoinsOpensTheCoinShopOverTheKeptWarning) {
    for (ePOPUPTYPE type : {POPUP_LOSE_PROPELLER_FAIL, POPUP_LOSE_BASKET_FAIL}) {
        SCOPED_TRACE(type);
        setCoins(level_continue::kPrice - 1);
        board()->setUserMoveCount(20);
        UILoseEventPopup* p = open(type);
        ASSERT_NE(p, nullptr);
        queueWarning(POPUP_LOSE_BASKET_FAIL, "EventName_OpenLoseBasketFail");
        const std::size_t requests = ui()->getOpenRequests().size();
        ASSERT_TRUE(tap(p->getStayBtn()));
        step(kCloseFrames);
        EXPECT_EQ(p->getCloseType(), UILoseEventPopup::CLOSE_TYPE_COIN_SHOP);
        EXPECT_EQ(requestsOf(POPUP_IN_APP_SHOP, requests), 1);
        // Kept beneath the shop: nothing paid, nothing given, the queue untouched.
        const std::vector<UIBasePopup*> list = ui()->GetRenderList();
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0], p);
        EXPECT_EQ(list[1], ui()->FindPopup(POPUP_IN_APP_SHOP));
        EXPECT_EQ(coins(), level_continue::kPrice - 1);
        EXPECT_EQ(board()->getUserMoveCount(), 20);
        EXPECT_EQ(events()->GetEventCount(), 1u);
        EXPECT_EQ(requestsOf(POPUP_START_INFO, requests), 0);
        // The shop's close brings the warning back, shown anew.
        ui()->ClosePopup();
        step(kCloseFrames);
        EXPECT_EQ(topWarning(), p);
        EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(p->getCloseType(), UILoseEventPopup::CLOSE_TYPE_STAY);
        events()->PopAllEvent();
        ui()->CloseAllPopup();
        step(kCloseFrames);
    }
}

// One exit of an out-of-moves warning; each case on a fresh level, since the start popup it opens
// may take the player home when it closes.
struct ExitCase {
    const char* name;
    ePOPUPTYPE first;
    bool basketQueued;  // the basket warning of the same failure waits behind it
    bool byClose;       // the close button instead of exit
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class LoseWarningExitTest : public LoseWarningTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(LoseWarningExitTest, ExitOfThePropellerWarningLeavesTheStartPopupToAQueuedBasketWarning) {
    const ExitCase& c = GetParam();
    setCoins(1000);
    board()->setUserMoveCount(20);
    UILoseEventPopup* p = open(c.first);
    ASSERT_NE(p, nullptr);
    if (c.basketQueued) queueWarning(POPUP_LOSE_BASKET_FAIL, "EventName_OpenLoseBasketFail");
    const std::size_t requests = ui()->getOpenRequests().size();
    ASSERT_TRUE(tap(c.byClose ? p->getCloseBtn() : p->getExitBtn()));
    EXPECT_EQ(p->getCloseType(), UILoseEventPopup::CLOSE_TYPE_EXIT);
    step(kCloseFrames);
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(board()->getUserMoveCount(), 20);
    if (c.basketQueued) {
        // The basket warning opens instead, and its exit opens the start popup.
        EXPECT_EQ(requestsOf(POPUP_START_INFO, requests), 0);
        UILoseEventPopup* basket = topWarning();
        ASSERT_NE(basket, nullptr);
        EXPECT_STREQ(basket->typeName(), "UILoseBasketFailPopup");
        ASSERT_TRUE(tap(basket->getExitBtn()));
        step(kCloseFrames);
    }
    EXPECT_EQ(requestsOf(POPUP_START_INFO, requests), 1);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_START_INFO));
    EXPECT_FALSE(ui()->IsOpenPopup(c.first));
    EXPECT_EQ(events()->GetEventCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Exits, LoseWarningExitTest,
    testing::Values(ExitCase{"PropellerAlone", POPUP_LOSE_PROPELLER_FAIL, false, false},
                    ExitCase{"PropellerAloneByClose", POPUP_LOSE_PROPELLER_FAIL, false, true},
                    ExitCase{"PropellerThenBasket", POPUP_LOSE_PROPELLER_FAIL, true, false},
                    ExitCase{"BasketAlone", POPUP_LOSE_BASKET_FAIL, false, false},
                    ExitCase{"BasketAloneByClose", POPUP_LOSE_BASKET_FAIL, false, true}),
    [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST_F(LoseWarningTest, TheBasketExitOpensTheStartPopupEvenWithAnEventQueued) {
    UILoseEventPopup* p = open(POPUP_LOSE_BASKET_FAIL);
    ASSERT_NE(p, nullptr);
    queueWarning(POPUP_LOSE_PROPELLER_FAIL, "EventName_OpenLosePropellerFail");
    const std::size_t requests = ui()->getOpenRequests().size();
    ASSERT_TRUE(tap(p->getExitBtn()));
    step(kCloseFrames);
    EXPECT_EQ(requestsOf(POPUP_START_INFO, requests), 1);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_START_INFO));
    // The queued event still waits for the start popup to close.
    EXPECT_EQ(events()->GetEventCount(), 1u);
}

// ---- the give-up chain --------------------------------------------------------------------------

TEST_F(LoseWarningTest, OnlyTheLastGiveUpWarningLeavesTheLevel) {
    setBasketStack(2);
    // Queued behind the give-up confirmation, as the give-up fan queues them: neither opens while
    // the confirmation stands; its close lets the first one open.
    ui()->OpenPopup(POPUP_GIVE_UP);
    step(kSettleFrames);
    queueWarning(POPUP_LOSE_PROPELLER_GIVE_UP);
    queueWarning(POPUP_LOSE_BASKET_GIVE_UP);
    step(kSettleFrames);
    EXPECT_EQ(events()->GetEventCount(), 2u);
    EXPECT_EQ(topWarning(), nullptr);
    ui()->ClosePopup();
    step(kCloseFrames);
    UILoseEventPopup* first = topWarning();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first == warning(POPUP_LOSE_BASKET_GIVE_UP) || first == warning(POPUP_LOSE_PROPELLER_GIVE_UP));
    EXPECT_EQ(events()->GetEventCount(), 1u);

    // Exit on the first only closes it: the level goes on behind it and the second opens.
    std::size_t mark = logMark();
    ASSERT_TRUE(tap(first->getExitBtn()));
    EXPECT_EQ(first->getCloseType(), UILoseEventPopup::CLOSE_TYPE_STAY);
    step(kCloseFrames);
    EXPECT_TRUE(giveUpEvents().empty());
    EXPECT_FALSE(hasLog(kGoHomeLine, mark));
    EXPECT_TRUE(hasLog(kPlayModeLine, mark));
    EXPECT_EQ(basketStack(), 2);
    EXPECT_TRUE(board()->getIsPlayGame());
    UILoseEventPopup* last = topWarning();
    ASSERT_NE(last, nullptr);
    EXPECT_NE(last, first);
    EXPECT_EQ(events()->GetEventCount(), 0u);

    // Exit on the last sends the given-up level once and goes home.
    mark = logMark();
    ASSERT_TRUE(tap(last->getExitBtn()));
    EXPECT_EQ(last->getCloseType(), UILoseEventPopup::CLOSE_TYPE_EXIT);
    step(kCloseFrames);
    const auto sent = giveUpEvents();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args,
              (std::vector<std::string>{"GiveUpStage", "giveup_stage", "1", "Empty", "Empty", "Empty", "Empty"}));
    EXPECT_TRUE(hasLog("[HudMode] HUD_MODE_GO_TO_HOME", mark));
    EXPECT_FALSE(hasLog(kPlayModeLine, mark));
    EXPECT_TRUE(hasLog(kGoHomeLine, mark));
    EXPECT_FALSE(ui()->IsOpenPopup());
    // The basket stack is lost only when the basket warning was the one that left.
    EXPECT_EQ(basketStack(), last == warning(POPUP_LOSE_BASKET_GIVE_UP) ? 0 : 2);
}

class LoseWarningLeaveTest : public LoseWarningTest, public testing::WithParamInterface<ePOPUPTYPE> {};

TEST_P(LoseWarningLeaveTest, ExitOnALoneGiveUpWarningLeavesAndOnlyTheBasketResetsTheStack) {
    const ePOPUPTYPE type = GetParam();
    setBasketStack(3);
    const std::size_t mark = logMark();
    queueWarning(type);
    step(kSettleFrames);
    UILoseEventPopup* p = topWarning();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p, warning(type));
    ASSERT_TRUE(tap(p->getExitBtn()));
    step(kCloseFrames);
    EXPECT_EQ(giveUpEvents().size(), 1u);
    EXPECT_TRUE(hasLog("[HudMode] HUD_MODE_GO_TO_HOME", mark));
    EXPECT_FALSE(hasLog(kPlayModeLine, mark));
    EXPECT_TRUE(hasLog(kGoHomeLine, mark));
    EXPECT_EQ(basketStack(), type == POPUP_LOSE_BASKET_GIVE_UP ? 0 : 3);
    EXPECT_FALSE(ui()->IsOpenPopup());
}

INSTANTIATE_TEST_SUITE_P(GiveUps, LoseWarningLeaveTest,
                         testing::Values(POPUP_LOSE_PROPELLER_GIVE_UP, POPUP_LOSE_BASKET_GIVE_UP),
                         [](const testing::TestParamInfo<ePOPUPTYPE>& info) {
                             return std::string(info.param == POPUP_LOSE_BASKET_GIVE_UP ? "Basket" : "Propeller");
                         });

TEST_F(LoseWarningTest, StayOrCloseOnAGiveUpWarningDropsTheRestAndReturnsToPlay) {
    for (bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "close" : "stay");
        setBasketStack(1);
        queueWarning(POPUP_LOSE_PROPELLER_GIVE_UP);
        queueWarning(POPUP_LOSE_BASKET_GIVE_UP);
        step(kSettleFrames);
        UILoseEventPopup* first = topWarning();
        ASSERT_NE(first, nullptr);
        const std::size_t requests = ui()->getOpenRequests().size();
        const std::size_t mark = logMark();
        ASSERT_TRUE(tap(byClose ? first->getCloseBtn() : first->getStayBtn()));
        EXPECT_EQ(events()->GetEventCount(), 0u);
        step(60);
        EXPECT_FALSE(ui()->IsOpenPopup());
        EXPECT_EQ(ui()->getOpenRequests().size(), requests);
        EXPECT_TRUE(hasLog(kPlayModeLine, mark));
        EXPECT_FALSE(hud()->getBackBG()->isVisible());
        EXPECT_FALSE(hasLog(kGoHomeLine, mark));
        EXPECT_TRUE(giveUpEvents().empty());
        EXPECT_EQ(basketStack(), 1);
        EXPECT_TRUE(board()->getIsPlayGame());
    }
}

TEST_F(LoseWarningTest, TheOutsideCloseVariantReturnsToPlayExceptForThePropellerOutOfMoves) {
    // Nothing in the game closes a warning this way (its rectangle test is off); the popup manager
    // can still ask for it. After a show the close type is "stay".
    for (ePOPUPTYPE type : kAllWarnings) {
        SCOPED_TRACE(type);
        UILoseEventPopup* p = open(type);
        ASSERT_NE(p, nullptr);
        const std::size_t requests = ui()->getOpenRequests().size();
        const std::size_t mark = logMark();
        ui()->ClosePopupOutSideRect();
        step(kCloseFrames);
        EXPECT_EQ(hasLog(kPlayModeLine, mark), type != POPUP_LOSE_PROPELLER_FAIL);
        EXPECT_FALSE(hud()->getBackBG()->isVisible());
        EXPECT_FALSE(p->isVisible());
        EXPECT_FALSE(ui()->IsOpenPopup());
        EXPECT_EQ(ui()->getOpenRequests().size(), requests);
    }
}

// ---- taps that do nothing -----------------------------------------------------------------------

TEST_F(LoseWarningTest, TapsOutsideTheBoardOnTheCoinOrNotEndedDoNothing) {
    setCoins(1000);
    for (ePOPUPTYPE type : kAllWarnings) {
        SCOPED_TRACE(type);
        board()->setUserMoveCount(20);
        UILoseEventPopup* p = open(type);
        ASSERT_NE(p, nullptr);
        const std::size_t requests = ui()->getOpenRequests().size();
        const std::size_t mark = logMark();
        // Outside the board, in the screen's corner.
        harness().tap(10.f, 10.f);
        step(kCloseFrames);
        // A touch that began (or was cancelled) on a button is no choice.
        p->touchEvent(p->getExitBtn(), platform::ui::kTouchBegan);
        p->touchEvent(p->getStayBtn(), platform::ui::kTouchCancelled);
        // The coin picture inside the stay button is a button of its own that matches no choice.
        if (p->getCoinBtn()) {
            ASSERT_TRUE(tap(p->getCoinBtn()));
        }
        step(kCloseFrames);
        EXPECT_TRUE(ui()->IsOpenPopup(type));
        EXPECT_TRUE(p->isVisible());
        EXPECT_FLOAT_EQ(p->scale(), 1.f);
        EXPECT_EQ(ui()->getOpenRequests().size(), requests);
        EXPECT_EQ(coins(), 1000);
        EXPECT_EQ(board()->getUserMoveCount(), 20);
        EXPECT_FALSE(hasLog(kGoHomeLine, mark));
        // Hidden, a warning takes no tap.
        ui()->ClosePopup();
        step(kCloseFrames);
        const std::size_t closed = ui()->getOpenRequests().size();
        p->touchEvent(p->getExitBtn(), platform::ui::kTouchEnded);
        p->touchEvent(p->getStayBtn(), platform::ui::kTouchEnded);
        step(kCloseFrames);
        EXPECT_EQ(ui()->getOpenRequests().size(), closed);
        EXPECT_EQ(coins(), 1000);
        EXPECT_FALSE(ui()->IsOpenPopup());
    }
    EXPECT_TRUE(giveUpEvents().empty());
}

}  // namespace
