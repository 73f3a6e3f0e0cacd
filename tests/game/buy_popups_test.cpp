// The buy-booster and buy-item popups (10 and 11) at home after a later launch: their layout and
// tags, the index each show picks, the purchase (pieces first, then coins, then the close), the
// way to the coin shop and back, the closes with the HUD and the dark back, the refused indices,
// and the two real openings: popup 10 from the level start popup (the bought boosters fly into it)
// and popup 11 from the board's item bar (its close brings the board's HUD back).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>
#include <vector>

#include "app/runner/runner_save.h"
#include "board_still_fixture.h"
#include "common/CustomLabel.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "hud/UIInGameItemHud.h"
#include "platform/frames.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "popups/level/UIStartInfoPopup.h"
#include "popups/shop/UIBuyBoosterPopup.h"
#include "popups/shop/UIBuyItemPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

using platform::Node;
using platform::SpriteNode;
using platform::Vec2;
using platform::ui::PushButton;

// Frames from the launch until the home group stands and the launch's events are over.
constexpr int kFramesToQuietHome = 60 * 6;
// Frames past a popup's 0.1 s show or close (and the popup manager's close sequence).
constexpr int kSettleFrames = 15;
// Frames past the tap sound's 150 ms replay interval.
constexpr int kPastSoundInterval = 10;
// The sheet that must be among the loaded ones once the popups are built.
constexpr const char* kSheet = "Img/popup/popup_startpopup.plist";
// The start of the log lines that record HUD mode changes. The tests read the modes from the log
// because it keeps their order, where the HUD itself would tell only the last one.
constexpr const char* kModeLine = "[HudMode] ";

DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::GetInstance()->GetDataInfo(type); }
DataInfo* coins() { return topic(UserSaveData::COIN_INFO); }
UIManager* ui() { return UIManager::GetInstance(); }
MainHud* hud() { return ui()->getMainHud(); }
UIBaseBtn* coinButton() { return ui()->FindUIBtn(UI_TYPE_COIN_BTN); }

// What the tests need of either popup, read through its own accessors.
struct Goods {
    // The type also serves as the switch in partsFor, setIndex, stockOf and setStock, which send
    // each call to the booster or the item side.
    ePOPUPTYPE type;
    const char* name;
    const char* stockKey;
    // Prices and frames run in parallel: entry i of both belongs to goods index i. The number of
    // prices is also the number of kinds that savedStock walks through, so a new kind needs an
    // entry in both lists.
    std::vector<int> prices;
    std::vector<std::string> frames;
    float scale;
};
const Goods kBooster{POPUP_BUY_BOOSTER,
                     "booster",
                     "BoosterCount",
                     {1000, 1500, 2500},
                     {"icon_block_hor.png", "icon_block_bomb.png", "icon_block_spe.png"},
                     1.5f};
const Goods kItem{POPUP_BUY_ITEM,
                  "item",
                  "InGameItemCount",
                  {1500, 3000, 5000, 2000},
                  {"a_icon_item_01.png", "a_icon_item_02.png", "a_icon_item_12.png", "a_icon_item_04.png"},
                  0.7f};

// A common view of two popup classes, so that one test body can check both. The pointers stay
// those of the live nodes, and their visibility and texts can be read again later.
struct Parts {
    UIStandardPopup* popup = nullptr;
    SpriteNode* panel = nullptr;
    std::vector<SpriteNode*> pictures;
    CustomLabel* count = nullptr;
    PushButton* buy = nullptr;
    PushButton* coin = nullptr;
    CustomLabel* price = nullptr;
    CustomLabel* body = nullptr;
    PushButton* close = nullptr;
    // A copy taken when partsFor ran, unlike the pointers. After a setter or a reopening it must
    // be fetched with a new partsFor call.
    int index = -1;
    // Every element tagged 0 that a show must leave visible.
    std::vector<Node*> shown() const {
        // The goods pictures are left out on purpose of this list, since a show leaves just one of
        // them visible.
        return {popup->getBoard(), panel, count, buy, coin, price, body, close};
    }
};

// The two popup classes offer accessors of the same names, which is all this template asks of
// them. The index is not filled in here, because its getter is named differently in each class;
// partsFor adds it.
template <class P>
Parts partsOf(P* p, int kinds) {
    Parts parts;
    if (!p) return parts;
    parts.popup = p;
    parts.panel = p->getGoodsPanel();
    for (int i = 0; i < kinds; ++i) parts.pictures.push_back(p->getGoodsPicture(i));
    parts.count = p->getCountLabel();
    parts.buy = p->getBuyButton();
    parts.coin = p->getCoinPicture();
    parts.price = p->getPriceLabel();
    parts.body = p->getBodyLabel();
    parts.close = p->getCloseButton();
    return parts;
}

UIBuyBoosterPopup* boosterPopup() { return dynamic_cast<UIBuyBoosterPopup*>(ui()->FindPopup(POPUP_BUY_BOOSTER)); }
UIBuyItemPopup* itemPopup() { return dynamic_cast<UIBuyItemPopup*>(ui()->FindPopup(POPUP_BUY_ITEM)); }

Parts partsFor(const Goods& g) {
    if (g.type == POPUP_BUY_BOOSTER) {
        Parts p = partsOf(boosterPopup(), UIBuyBoosterPopup::kBoosterCount);
        p.index = boosterPopup()->getBoosterIndex();
        return p;
    }
    Parts p = partsOf(itemPopup(), UIBuyItemPopup::kItemCount);
    p.index = itemPopup()->getItemIndex();
    return p;
}
void setIndex(const Goods& g, int index) {
    if (g.type == POPUP_BUY_BOOSTER) {
        boosterPopup()->SetBoosterIndex(index);
    } else {
        itemPopup()->SetItemIndex(index);
    }
}
// Reads the live count from the save data object, not from the store, so a test can compare it
// with what was written.
int stockOf(const Goods& g, int index) {
    return g.type == POPUP_BUY_BOOSTER ? topic(UserSaveData::BOOSTER_INFO)->GetBoosterCount(index)
                                       : topic(UserSaveData::INGAME_ITEM_INFO)->GetInGameItemCount(index);
}
void setStock(const Goods& g, int index, int count) {
    if (g.type == POPUP_BUY_BOOSTER) {
        topic(UserSaveData::BOOSTER_INFO)->SetBoosterCount(index, count);
    } else {
        topic(UserSaveData::INGAME_ITEM_INFO)->SetInGameItemCount(index, count);
    }
}
// The stock as the save holds it: every kind's count followed by "#".
std::string savedStock(const Goods& g) {
    // Counts of 2, 3 and 2 give "2#3#2#", with a "#" after the last count as well. All kinds are
    // in the one text, so a purchase of one kind rewrites the others' counts too.
    std::string text;
    for (std::size_t i = 0; i < g.prices.size(); ++i) text += std::to_string(stockOf(g, static_cast<int>(i))) + "#";
    return text;
}

class BuyPopupsTest : public GameFixture {
protected:
    // A later launch with 12 levels cleared (start boosters open), at home and quiet.
    void bootHome() {
        GameBootOptions options;
        // The clears are put into the save before the game starts, so the launch reads them as a
        // returning player's progress.
        options.beforeLaunch = [] { velmora::runner::applyClears(12); };
        ASSERT_TRUE(bootGame(options));
        step(kFramesToQuietHome);
        // Closes whatever the launch opened; waitQuiet then lets the popup events that follow run
        // out before the final check.
        ui()->CloseAllPopup();
        waitQuiet();
        ASSERT_FALSE(ui()->IsOpenPopup());
    }
    void waitQuiet() {
        // Waits for the running popup event to end, but for 240 frames (four seconds) at most, so
        // an event that never ends cannot hang the test.
        for (int i = 0; i < 240 && EventManager::GetInstance()->IsPopupActionEventRunning(); ++i) step();
        // At 60 frames a second 150 ms are 9 frames, so 10 are past the interval. Without this
        // wait a tap soon after another might play no sound, and a count of one more play would
        // fail.
        step(kPastSoundInterval);
    }
    // Sets the index, opens the popup and steps past its show.
    Parts open(const Goods& g, int index) {
        // The index goes first because the show picks the picture and the price from the index
        // held at that moment.
        setIndex(g, index);
        ui()->OpenPopup(g.type);
        step(kSettleFrames);
        EXPECT_TRUE(ui()->IsOpenPopup(g.type));
        return partsFor(g);
    }
    bool tap(Node* n) {
        // The result carries an error text besides its yes or no; the text is printed on a
        // failure, and the plain bool lets callers wrap the tap in ASSERT_TRUE and stop there.
        auto result = harness().tapNode(n);
        EXPECT_TRUE(result) << result.error;
        return static_cast<bool>(result);
    }
    int okPlays() const { return static_cast<int>(soundPlays("sound/OK_Btn.ogg").size()); }
    std::vector<std::string> modesSince(std::size_t mark) const { return logStartingWith(kModeLine, mark); }
    // The position of the first store write of `key` at or after `from`; -1 when none.
    int writeAt(const std::string& key, std::size_t from) {
        // The returned position counts from the start of the whole write list, not from `from`.
        // Two results for different keys can thus be compared to tell which was written first.
        const auto& writes = harness().kvWrites();
        for (std::size_t i = from; i < writes.size(); ++i) {
            if (writes[i].key == key) return static_cast<int>(i);
        }
        return -1;
    }
};

// Builds the full log line, such as "[HudMode] HUD_MODE_PLAY_GAME", so that whole lines can be
// compared.
std::string mode(const char* name) { return std::string(kModeLine) + name; }

// ---- the build ----------------------------------------------------------------------------------

TEST_F(BuyPopupsTest, LayoutTagsAndTextsOfBothPopupsBuiltBeforeAnySetter) {
    bootHome();
    // Both popups are read from one launch, with no setter and no opening in between; either would
    // overwrite the state of the build that is checked here.
    for (const Goods* g : {&kBooster, &kItem}) {
        SCOPED_TRACE(g->name);
        const Parts p = partsFor(*g);
        ASSERT_NE(p.popup, nullptr);
        const auto& sheets = platform::frameCache().loadedSheets();
        EXPECT_NE(std::find(sheets.begin(), sheets.end(), kSheet), sheets.end());
        // Index 0 until a setter runs: the price label holds its price from the build.
        EXPECT_EQ(p.index, 0);
        EXPECT_EQ(p.price->string(), std::to_string(g->prices[0]));

        SpriteNode* board = p.popup->getBoard();
        EXPECT_EQ(board->frameName(), "a_board.png");
        EXPECT_EQ(board->tag(), 0);
        EXPECT_EQ(p.panel->frameName(), "a_board_goal.png");
        EXPECT_EQ(p.panel->parent(), board);
        EXPECT_EQ(p.panel->position(), Vec2(383.f, 330.f));
        const Vec2 centre(p.panel->contentSize().width / 2.f, p.panel->contentSize().height / 2.f);
        for (std::size_t i = 0; i < p.pictures.size(); ++i) {
            SCOPED_TRACE(i);
            SpriteNode* picture = p.pictures[i];
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->frameName(), g->frames[i]);
            EXPECT_EQ(picture->parent(), p.panel);
            EXPECT_EQ(picture->position(), centre);
            EXPECT_FLOAT_EQ(picture->scale(), g->scale);
            // Picture tags start at 1, so index 0 has tag 1 and index 2 has tag 3. Tag 0 is kept
            // for the parts that stay visible whichever goods are shown, as the loop over shown()
            // checks below.
            EXPECT_EQ(picture->tag(), static_cast<int>(i) + 1);
        }
        EXPECT_EQ(p.count->string(), "x3");
        EXPECT_EQ(p.count->parent(), p.panel);
        EXPECT_EQ(p.count->position(), Vec2(335.f, 60.f));
        EXPECT_EQ(p.buy->normalImageName(), "a_bt_01.png");
        // The buy button has no caption of its own: the coin and the price are children placed on
        // it, and their positions are in the button's coordinates.
        EXPECT_EQ(p.buy->titleLabel(), nullptr);
        EXPECT_EQ(p.buy->position(), Vec2(383.f, 85.f));
        EXPECT_EQ(p.coin->normalImageName(), "icon_block_special_coin.png");
        EXPECT_EQ(p.coin->parent(), p.buy);
        EXPECT_EQ(p.coin->position(), Vec2(70.f, 50.f));
        EXPECT_EQ(p.price->parent(), p.buy);
        EXPECT_EQ(p.price->position(), Vec2(170.f, 52.f));
        EXPECT_FLOAT_EQ(p.price->getMaxWidth(), 100.f);
        EXPECT_TRUE(p.price->isKeepFitting());
        EXPECT_EQ(p.body->string(), "Get 3 of them for coins!");
        EXPECT_EQ(p.body->position(), Vec2(383.f, 185.f));
        EXPECT_FLOAT_EQ(p.body->getMaxWidth(), 440.f);
        EXPECT_EQ(p.close->normalImageName(), "a_bt_x.png");
        EXPECT_EQ(p.close->position(), Vec2(726.f, 510.f));
        for (Node* n : p.shown()) EXPECT_EQ(n->tag(), 0) << n->typeName();
        // Parts holds no title, so it is searched for by its text among the board's direct
        // children. A title with another text or another parent ends in the null check below.
        CustomLabel* title = nullptr;
        for (Node* c : board->children()) {
            if (auto* label = dynamic_cast<CustomLabel*>(c); label && label->string() == "Buy More") title = label;
        }
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->position(), Vec2(383.f, 500.f));
        EXPECT_EQ(title->tag(), 0);
    }
}

// ---- the show -----------------------------------------------------------------------------------

TEST_F(BuyPopupsTest, EachShowShowsOnlyTheHeldIndexWithItsPriceAndRaisesTheCoinButton) {
    struct Case {
        const Goods* goods;
        std::vector<int> openings;  // the indices set before each opening, in turn
    };
    // Several openings in one launch show that a show also hides the picture of the one before.
    // Going from 2 back to 0 matters as well: index 0 must be shown because it was set, not just
    // because it is the starting value.
    const Case cases[] = {{&kBooster, {0, 1}}, {&kBooster, {2, 0}}, {&kItem, {3, 1, 2, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goods->name);
        bootHome();
        for (int index : c.openings) {
            SCOPED_TRACE(index);
            // Taken before the opening, so only the modes of this show are looked at. The last of
            // them counts, as it is the one left in force.
            const std::size_t mark = logMark();
            const Parts p = open(*c.goods, index);
            ASSERT_NE(p.popup, nullptr);
            EXPECT_TRUE(p.popup->isVisible());
            for (std::size_t i = 0; i < p.pictures.size(); ++i) {
                // True for one picture and false for all others: with index 1 set, a still visible
                // picture 0 fails just as a hidden picture 1 does.
                EXPECT_EQ(p.pictures[i]->isVisible(), static_cast<int>(i) == index) << "picture " << i;
            }
            for (Node* n : p.shown()) EXPECT_TRUE(n->isVisible()) << n->typeName();
            EXPECT_EQ(p.price->string(), std::to_string(c.goods->prices[static_cast<std::size_t>(index)]));
            ASSERT_FALSE(modesSince(mark).empty());
            EXPECT_EQ(modesSince(mark).back(), mode("HUD_MODE_SHOW_UPPER"));
            EXPECT_TRUE(hud()->getBackBG()->isVisible());
            // The coin button is not part of the popup, so the show raises its global order to 1.
            // Its children are checked one by one, because each node holds a global order of its
            // own.
            EXPECT_FLOAT_EQ(coinButton()->globalZOrder(), 1.f);
            for (Node* child : coinButton()->children()) EXPECT_FLOAT_EQ(child->globalZOrder(), 1.f);
            ui()->ClosePopup(false);
            step(kSettleFrames);
            EXPECT_FALSE(ui()->IsOpenPopup(c.goods->type));
            // The close must put the button back to 0. That also makes the check for 1 in the next
            // opening a real one, as the value cannot be left over.
            EXPECT_FLOAT_EQ(coinButton()->globalZOrder(), 0.f);
        }
        harness().teardown();
    }
}

// ---- the purchase -------------------------------------------------------------------------------

TEST_F(BuyPopupsTest, APurchaseAddsThreeThenSpendsThePriceThenCloses) {
    struct Case {
        const Goods* goods;
        int index;
        int stock;  // held before
        int coins;  // held before
        bool tapCoin;  // the tap lands on the coin picture of the buy button
    };
    // The stocks end at 3, 10, 3 and 15, and the coins at 0, 100, 0 and 7999. Having exactly the
    // price must be enough to buy.
    const Case cases[] = {
        {&kBooster, 0, 0, 1000, false},   // exactly the price: 0 left
        {&kBooster, 2, 7, 2600, true},    // a stock held already grows by 3
        {&kItem, 2, 0, 5000, false},      // exactly the price
        {&kItem, 3, 12, 9999, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.goods->name) + " " + std::to_string(c.index));
        bootHome();
        // Stock and coins are set before the opening, and the write mark below is taken after it.
        // The writes made by this setup thus lie before the mark and are not taken for the
        // purchase's.
        setStock(*c.goods, c.index, c.stock);
        coins()->SetCoinCount(c.coins);
        const Parts p = open(*c.goods, c.index);
        ASSERT_NE(p.popup, nullptr);
        waitQuiet();
        const std::size_t writes = harness().kvWrites().size();
        const int ok = okPlays();
        // A tap on the coin must buy just like one on the button around it, and only once: one
        // sound, three pieces and one price.
        ASSERT_TRUE(tap(c.tapCoin ? static_cast<Node*>(p.coin) : p.buy));

        EXPECT_EQ(okPlays(), ok + 1);
        // Checked without stepping on after the tap, so the goods are added and paid for at once
        // and do not wait for the close.
        EXPECT_EQ(stockOf(*c.goods, c.index), c.stock + 3);
        EXPECT_EQ(coins()->GetCoinCount(), c.coins - c.goods->prices[static_cast<std::size_t>(c.index)]);
        // Both are saved, the pieces first.
        const int stockWrite = writeAt(c.goods->stockKey, writes);
        const int coinWrite = writeAt("CoinCount", writes);
        ASSERT_GE(stockWrite, 0);
        ASSERT_GE(coinWrite, 0);
        // With this order, a stop between the two writes leaves the player with the pieces and the
        // coins, never with the coins gone and no pieces.
        EXPECT_LT(stockWrite, coinWrite);
        const auto stockWrites = storeWrites(c.goods->stockKey);
        // The last write must hold the counts of all kinds as they are now, not just the bought
        // one, and the last coin write the sum after paying.
        EXPECT_EQ(stockWrites.back().value, savedStock(*c.goods));
        EXPECT_EQ(storeWrites("CoinCount").back().value, std::to_string(coins()->GetCoinCount()));
        step(kSettleFrames);
        EXPECT_FALSE(ui()->IsOpenPopup(c.goods->type));
        // Closing and opening the shop are two different ways out of a buy tap; a purchase that
        // succeeds must take only the first.
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_IN_APP_SHOP));
        EXPECT_FALSE(p.popup->isVisible());
        harness().teardown();
    }
}

TEST_F(BuyPopupsTest, TooFewCoinsOpenTheShopAndClosingItBringsTheSamePopupBack) {
    struct Case {
        const Goods* goods;
        int index;
        int coins;
    };
    // The first two are one coin short of 2500 and 5000, the other side of the limit that the
    // purchase test meets exactly. The third has no coins at all.
    const Case cases[] = {{&kBooster, 2, 2499}, {&kItem, 2, 4999}, {&kItem, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.goods->name) + " " + std::to_string(c.index));
        bootHome();
        setStock(*c.goods, c.index, 0);
        coins()->SetCoinCount(c.coins);
        const Parts p = open(*c.goods, c.index);
        ASSERT_NE(p.popup, nullptr);
        waitQuiet();
        const std::size_t writes = harness().kvWrites().size();
        const std::size_t mark = logMark();
        ASSERT_TRUE(tap(p.buy));
        step(kSettleFrames);

        // Nothing added or spent; the shop on top, the popup waiting hidden beneath it.
        EXPECT_EQ(stockOf(*c.goods, c.index), 0);
        EXPECT_EQ(coins()->GetCoinCount(), c.coins);
        // A result of -1 means the key was not written at all. Adding the goods and taking them
        // back would leave the same count but would fail here.
        EXPECT_EQ(writeAt(c.goods->stockKey, writes), -1);
        EXPECT_EQ(writeAt("CoinCount", writes), -1);
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_IN_APP_SHOP));
        // Open and visible are two things: the manager still counts the waiting popup as open
        // while its node is hidden.
        EXPECT_TRUE(ui()->IsOpenPopup(c.goods->type));
        EXPECT_FALSE(p.popup->isVisible());
        if (c.goods == &kItem) {
            // Only popup 11 has this flag. Its normal close sets HUD modes, so it has to tell a
            // close on the way to the shop from a real one; the flag is down again once the popup
            // is back.
            EXPECT_TRUE(itemPopup()->isGoingToShop());
        }
        // The close on the way to the shop sets no HUD mode: only the shop's show does.
        EXPECT_EQ(modesSince(mark), std::vector<std::string>({mode("HUD_MODE_HIDE_ALL_NOT_UPPER_UI")}));
        EXPECT_TRUE(hud()->getBackBG()->isVisible());

        // The shop closed without a purchase: the same popup with the same index.
        ui()->ClosePopup(false);
        step(kSettleFrames);
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_IN_APP_SHOP));
        ASSERT_TRUE(ui()->IsOpenPopup(c.goods->type));
        // Read anew because Parts holds a copy of the index. No setter was called since the first
        // opening, so the index must have outlived the trip to the shop.
        const Parts back = partsFor(*c.goods);
        EXPECT_TRUE(back.popup->isVisible());
        EXPECT_EQ(back.index, c.index);
        for (std::size_t i = 0; i < back.pictures.size(); ++i) {
            EXPECT_EQ(back.pictures[i]->isVisible(), static_cast<int>(i) == c.index) << "picture " << i;
        }
        EXPECT_EQ(back.price->string(), std::to_string(c.goods->prices[static_cast<std::size_t>(c.index)]));
        EXPECT_FLOAT_EQ(coinButton()->globalZOrder(), 1.f);
        EXPECT_TRUE(hud()->getBackBG()->isVisible());
        if (c.goods == &kItem) {
            EXPECT_FALSE(itemPopup()->isGoingToShop());
        }
        harness().teardown();
    }
}

// ---- the closes ---------------------------------------------------------------------------------

TEST_F(BuyPopupsTest, ClosesSetTheHudAsEachPopupDoes) {
    // The variant calls the manager's outside close directly, without a tap. It is a case of its
    // own because popup 11 sets one HUD mode fewer there.
    enum How { kCloseButton, kOutsideTap, kOutsideVariant };
    struct Case {
        const Goods* goods;
        How how;
        // The list is compared as a whole, so a missing, extra or swapped mode fails; an empty
        // list means the close must set none.
        std::vector<std::string> modes;  // the HUD modes the close sets, in order
        bool backAfter;                  // the dark back after the close
    };
    const Case cases[] = {
        // Popup 10 leaves the HUD and the dark back to the level start popup beneath.
        {&kBooster, kCloseButton, {}, true},
        {&kBooster, kOutsideTap, {}, true},
        {&kBooster, kOutsideVariant, {}, true},
        // Popup 11 brings the board's HUD back.
        {&kItem, kCloseButton, {mode("HUD_MODE_HIDE_ALL"), mode("HUD_MODE_PLAY_GAME")}, false},
        {&kItem, kOutsideTap, {mode("HUD_MODE_HIDE_ALL"), mode("HUD_MODE_PLAY_GAME")}, false},
        {&kItem, kOutsideVariant, {mode("HUD_MODE_PLAY_GAME")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.goods->name) + " " + std::to_string(c.how));
        bootHome();
        const Parts p = open(*c.goods, 1);
        ASSERT_NE(p.popup, nullptr);
        waitQuiet();
        // The dark back must be seen before the close, or finding it hidden afterwards would prove
        // nothing about popup 11.
        ASSERT_TRUE(hud()->getBackBG()->isVisible());
        const std::size_t mark = logMark();
        const int ok = okPlays();
        switch (c.how) {
            case kCloseButton: ASSERT_TRUE(tap(p.close)); break;
            case kOutsideTap: harness().tap(4.f, 4.f); break;
            case kOutsideVariant: ui()->ClosePopupOutSideRect(false); break;
        }
        step(kSettleFrames);
        // Just the close button plays the tap sound; both outside closes stay silent.
        EXPECT_EQ(okPlays(), ok + (c.how == kCloseButton ? 1 : 0));
        EXPECT_FALSE(ui()->IsOpenPopup(c.goods->type));
        EXPECT_FALSE(p.popup->isVisible());
        EXPECT_EQ(modesSince(mark), c.modes);
        EXPECT_EQ(hud()->getBackBG()->isVisible(), c.backAfter);
        // Whatever HUD modes a close sets, each way out must lower the coin button and its
        // children again.
        EXPECT_FLOAT_EQ(coinButton()->globalZOrder(), 0.f);
        for (Node* child : coinButton()->children()) EXPECT_FLOAT_EQ(child->globalZOrder(), 0.f);
        harness().teardown();
    }
}

// ---- the index ----------------------------------------------------------------------------------

TEST_F(BuyPopupsTest, AnIndexOutsideTheGoodsIsRefusedAndTheHeldOneStays) {
    struct Case {
        const Goods* goods;
        int held;
        std::vector<int> refused;
        const char* line;  // the log line's start, the value follows
    };
    // Each list has the nearest index on either side of the valid range, -1 and the number of
    // kinds (3 boosters, 4 items), and then the two ends of int.
    const Case cases[] = {
        {&kBooster, 2, {-1, 3, INT_MIN, INT_MAX}, "UIBuyBoosterPopup::SetBoosterIndex: no booster "},
        {&kItem, 3, {-1, 4, INT_MIN, INT_MAX}, "UIBuyItemPopup::SetItemIndex: no in-game item "},
    };
    bootHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goods->name);
        // The held index is the last valid one and not 0, so a refusal that fell back to the
        // starting index would be noticed.
        setIndex(*c.goods, c.held);
        for (int bad : c.refused) {
            SCOPED_TRACE(bad);
            // A new mark for every value, so a line logged for an earlier one cannot satisfy the
            // check.
            const std::size_t mark = logMark();
            setIndex(*c.goods, bad);
            EXPECT_EQ(partsFor(*c.goods).index, c.held);
            EXPECT_TRUE(hasLog(c.line + std::to_string(bad), mark));
        }
        // The next show is the held index's.
        ui()->OpenPopup(c.goods->type);
        step(kSettleFrames);
        const Parts p = partsFor(*c.goods);
        for (std::size_t i = 0; i < p.pictures.size(); ++i) {
            EXPECT_EQ(p.pictures[i]->isVisible(), static_cast<int>(i) == c.held) << "picture " << i;
        }
        EXPECT_EQ(p.price->string(), std::to_string(c.goods->prices[static_cast<std::size_t>(c.held)]));
        ui()->ClosePopup(false);
        step(kSettleFrames);
    }
}

// ---- the real openings --------------------------------------------------------------------------

TEST_F(BuyPopupsTest, FromTheLevelStartPopupTheBoughtBoostersFlyIntoItsButton) {
    bootHome();
    // Only booster 1 is at 0; the others hold 2. With 1600 coins and a price of 1500, one purchase
    // is possible and leaves 100.
    for (int i = 0; i < UIBuyBoosterPopup::kBoosterCount; ++i) setStock(kBooster, i, i == 1 ? 0 : 2);
    coins()->SetCoinCount(1600);
    ASSERT_TRUE(tap(ui()->FindUIBtn(UI_TYPE_START_BTN)));
    step(kSettleFrames);
    auto* start = dynamic_cast<UIStartInfoPopup*>(ui()->FindPopup(POPUP_START_INFO));
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(ui()->IsOpenPopup(POPUP_START_INFO));
    waitQuiet();
    ASSERT_TRUE(tap(start->getBoosterPlusBtn(1)));
    step(kSettleFrames * 2);
    ASSERT_TRUE(ui()->IsOpenPopup(POPUP_BUY_BOOSTER));
    UIBuyBoosterPopup* buy = boosterPopup();
    // This test never calls SetBoosterIndex: the index must come from the plus button that was
    // tapped.
    EXPECT_EQ(buy->getBoosterIndex(), 1);
    EXPECT_TRUE(buy->getGoodsPicture(1)->isVisible());
    EXPECT_EQ(buy->getPriceLabel()->string(), "1500");
    waitQuiet();

    // Counts the bomb pictures lying directly on the start popup's board. Other such pictures may
    // already be there, so the count before the purchase is the base, and one new picture is
    // expected for each of the three pieces.
    auto flying = [start] {
        int n = 0;
        for (Node* c : start->getBoard()->children()) {
            auto* s = dynamic_cast<SpriteNode*>(c);
            if (s && s->frameName() == "block_bomb0000.png") ++n;
        }
        return n;
    };
    const int before = flying();
    ASSERT_TRUE(tap(buy->getBuyButton()));
    EXPECT_EQ(stockOf(kBooster, 1), 3);
    EXPECT_EQ(coins()->GetCoinCount(), 100);
    EXPECT_EQ(flying(), before + 3);
    step(kSettleFrames);
    // The buy popup goes away alone: the level start popup is still open beneath it and is visible
    // again.
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_BUY_BOOSTER));
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_START_INFO));
    EXPECT_TRUE(start->isVisible());
}

// The board's item bar opens popup 11 during play; its close brings the board's HUD back.
class BuyItemInPlayTest : public StillBoardTest {};

TEST_F(BuyItemInPlayTest, TheItemBarOpensThePopupAndItsPurchaseReachesTheBar) {
    // Touches on the board are switched on for both, since the test works through real taps on the
    // item bar.
    game()->setTouchDisable(TOUCH_DISABLE_FIRST, false);
    game()->setTouchDisable(TOUCH_DISABLE_SECOND, false);
    auto* bar = dynamic_cast<UIInGameItemHud*>(ui()->FindUIBtn(UI_TYPE_INGAME_ITEM_HUD));
    ASSERT_NE(bar, nullptr);
    UserSaveData::GetInstance()->setGameClearCount(14);
    // Walks the four item entries by adding i to the first, which relies on their enum values
    // following one another. Each item is marked as finished and gets one piece.
    for (int i = 0; i < 4; ++i) {
        topic(UserSaveData::OPEN_INFO)->SetFinishEventInfo(static_cast<DataInfo::eOpenInfo>(DataInfo::OPEN_TUTO_INGAME_ITEM_1 + i), true);
        setStock(kItem, i, 1);
    }
    // Item 2 is emptied after the loop gave it one: with no piece left, a tap on its button in the
    // bar leads to the popup. The coins are one short of its price of 5000.
    setStock(kItem, 2, 0);
    coins()->SetCoinCount(4999);
    bar->RunShowAction();
    step(40);

    ASSERT_TRUE(harness().tapNode(bar->GetInGameItemBtn(2)));
    step(kSettleFrames);
    ASSERT_TRUE(ui()->IsOpenPopup(POPUP_BUY_ITEM));
    UIBuyItemPopup* popup = itemPopup();
    EXPECT_EQ(popup->getItemIndex(), 2);
    // The taps in this test go straight to the harness, so the wait past the sound interval is
    // made by hand before the next one.
    step(kPastSoundInterval);

    // Too few coins: the shop and back, with the same item.
    ASSERT_TRUE(harness().tapNode(popup->getBuyButton()));
    step(kSettleFrames);
    ASSERT_TRUE(ui()->IsOpenPopup(POPUP_IN_APP_SHOP));
    ui()->ClosePopup(false);
    step(kSettleFrames);
    ASSERT_TRUE(ui()->IsOpenPopup(POPUP_BUY_ITEM));
    // The pointer from before the shop is used on purpose: the same popup object must come back
    // with its index kept.
    EXPECT_EQ(popup->getItemIndex(), 2);
    EXPECT_TRUE(popup->getGoodsPicture(2)->isVisible());
    step(kPastSoundInterval);

    coins()->SetCoinCount(5000);
    // Taken after the trip to the shop, so the modes read below are those of the purchase's close
    // and not of the shop.
    const std::size_t mark = logMark();
    ASSERT_TRUE(harness().tapNode(popup->getBuyButton()));
    step(60);
    EXPECT_FALSE(ui()->IsOpenPopup());
    EXPECT_EQ(coins()->GetCoinCount(), 0);
    EXPECT_EQ(stockOf(kItem, 2), 3);
    const auto modes = logStartingWith(kModeLine, mark);
    // Stops here if fewer than two modes were logged, as the next lines index into the list. Later
    // modes are allowed; only the first two are fixed.
    ASSERT_GE(modes.size(), 2u);
    EXPECT_EQ(modes[0], mode("HUD_MODE_HIDE_ALL"));
    EXPECT_EQ(modes[1], mode("HUD_MODE_PLAY_GAME"));
    EXPECT_FALSE(hud()->getBackBG()->isVisible());
    EXPECT_TRUE(bar->isVisible());
    // The badge goes from 0 pieces to 3 without the test touching the bar, so the purchase itself
    // must refresh it.
    EXPECT_TRUE(bar->getCountBadge(2)->isVisible());
    EXPECT_EQ(bar->getCountBadge(2)->titleLabel()->string(), "3");
}

}  // namespace
}  // namespace velmora::test
