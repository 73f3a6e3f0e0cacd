// The coin shop at home and in play: how the packs become rows of both lists (on small shop tables
// and on the shipped one), what a big and a small row hold, what a show brings back, what each
// close type does, the buy at home and in play, an Index that names no pack, and the no-ads pack's
// own back and button hidden from the full list once ads are removed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"

#include "board/PuzzlePlay.h"
#include "common/CustomLabel.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "platform/ui_list.h"
#include "platform/ui_widget.h"
#include "popups/shop/UIInAppShopPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/MyIapListenerAndroid.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

// Steps run after a popup opens or closes before its state is read. The buy in play also relies on
// this being longer than the grant's overlay delay, which the buy at home pins to the seventh
// step.
constexpr int kSettle = 30;
// Ten columns, and shopTable must write its fields in this order. The last column holds the pack's
// counts, joined by '#'. The header alone is a valid table with no packs, and the "no packs" case
// uses it that way.
constexpr const char* kShopHeader = "Index,SortIndex,IsPreView,IsBig,TitleImg,BodyImg,TitleName,Best,SDKBoxName,Items\r\n";

// One row of a small shop table: Index, preview flag, big flag, coins (its other counts 0, the no-ads
// flag set for a coinless pack). Rows are given in sort order.
struct Pack {
    // Ends up on the pack's buy button as its user value, which is how the tests find the pack
    // again in a built list. It also names the pack ("pack_2") and its pictures.
    int index;
    bool preview;
    bool big;
    // Zero does more than leave out the coins: shopTable then sets the count of kind 2, so the
    // pack reads as a no-ads pack.
    int coins;
};

// Builds the CSV text for a table override. The second row given as {2, true, false, 200} becomes
// "2,2,1,0,shop_title_2.png,shop_body_2.png,701,0,pack_2,200#0#0#0#0#0#0#0#0#0#0#", with eleven
// counts at the end. With 0 coins the counts start "0#0#1#" instead.
std::string shopTable(const std::vector<Pack>& packs) {
    std::string csv = kShopHeader;
    // The sort number follows the position in the vector, not the Index, so a case sets the order
    // of its packs simply by listing them.
    int sort = 1;
    for (const Pack& p : packs) {
        const std::string n = std::to_string(p.index);
        csv += n + "," + std::to_string(sort++) + "," + (p.preview ? "1" : "0") + "," + (p.big ? "1" : "0") +
               ",shop_title_" + n + ".png,shop_body_" + n + ".png,701,0,pack_" + n + "," + std::to_string(p.coins) +
               (p.coins == 0 ? "#0#1#" : "#0#0#") + "0#0#0#0#0#0#0#0#\r\n";
    }
    return csv;
}

// A pack record for driving the row builders directly.
DataInfo::tInAppItem packOf(int index, std::vector<int> items, bool best = false) {
    DataInfo::tInAppItem pack;
    pack.Index = index;
    pack.SortIndex = index;
    // Big by default, so a test that builds a small row has to clear this flag itself.
    pack.IsBig = true;
    pack.Best = best;
    pack.SDKBoxName = "pack_" + std::to_string(index);
    pack.TitleImg = "shop_title_1.png";
    pack.BodyImg = "shop_coin_1.png";
    pack.TitleName = 701;
    pack.Items = std::move(items);
    return pack;
}

// Boots the game to a quiet home screen and gives the tests their view of the shop. A test calls
// bootHome first, since the helpers reach the game through its singletons, then opens the shop
// with openShown or only looks it up with shop(). Built rows are read back through their nodes:
// buy buttons by tag and user value, pictures by frame name.
class ShopPopupTest : public GameFixture {
protected:
    void TearDown() override {
        // The recorder's callback holds a pointer to this fixture, so it has to be removed before
        // the fixture goes away. Otherwise a buy in a later test would write into a destroyed
        // m_bought.
        MyIapListenerAndroid::setBuyRecorderForTest({});
        GameFixture::TearDown();
    }

    // A later launch at home, on the shipped shop table unless `table` is given.
    void bootHome(const std::string& table = "") {
        GameBootOptions options;
        if (!table.empty()) options.assetOverrides["data/shop/shop.csv"] = table;
        options.store = {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::String("OptionInfo", "0#1#1#1#")};
        // The ASSERT macros return without a value, so bootHome must stay a void function.
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(kSettle);
        // Popups that came up at the end of the title are closed here, and the check below
        // confirms that none is left. Tests that count popups or queued events start from that
        // state.
        ui()->CloseAllPopup();
        step(60);
        ASSERT_FALSE(ui()->IsOpenPopup());
    }

    static UIManager* ui() { return UIManager::GetInstance(); }
    static MainHud* hud() { return ui()->getMainHud(); }
    static PuzzlePlay* board() { return game()->getPuzzlePlay(); }
    static DataInfo* topic(UserSaveData::eDATA_INFO t) { return UserSaveData::PeekDataInfo(t); }
    // Looks the shop up without showing it. The tests that call the row builders directly use it
    // straight after bootHome, when no popup is open.
    static UIInAppShopPopup* shop() { return dynamic_cast<UIInAppShopPopup*>(ui()->FindPopup(POPUP_IN_APP_SHOP)); }
    // A running total since the boot, so a test takes it before a tap and compares the difference
    // afterwards.
    int okSounds() const { return static_cast<int>(soundPlays("sound/OK_Btn.ogg").size()); }

    UIInAppShopPopup* openShown() {
        auto* popup = dynamic_cast<UIInAppShopPopup*>(ui()->OpenPopup(POPUP_IN_APP_SHOP));
        // An EXPECT, because a function that returns a value can't use ASSERT. Callers check the
        // returned pointer before they use it.
        EXPECT_NE(popup, nullptr);
        step(kSettle);
        return popup;
    }

    // Every node below `node`, depth first (a button's own parts left out).
    static void collect(platform::Node* node, std::vector<platform::Node*>& out) {
        for (platform::Node* child : node->children()) {
            // Skips the part together with everything below it. A button's title label is
            // therefore not found this way and has to be read through titleLabel().
            if (child->isWidgetPart()) continue;
            // A node is added before its children, so the results come in tree order: the buttons
            // of a small row come out as upper pack, then lower pack.
            out.push_back(child);
            collect(child, out);
        }
    }
    static std::vector<platform::Node*> below(platform::Node* node) {
        std::vector<platform::Node*> out;
        collect(node, out);
        return out;
    }
    static std::vector<platform::ui::PushButton*> buyButtons(platform::Node* node) {
        std::vector<platform::ui::PushButton*> out;
        for (platform::Node* n : below(node)) {
            auto* b = dynamic_cast<platform::ui::PushButton*>(n);
            // The tag is what tells a buy button from other push buttons. The Best badge is a push
            // button too, and without this test a big row marked Best would seem to sell two
            // packs.
            if (b && b->tag() == UIInAppShopPopup::kTagBuyButton) out.push_back(b);
        }
        return out;
    }
    // The buy button of the pack with this Index in a list, or null.
    static platform::ui::PushButton* buyButton(platform::ui::ListBox* list, int index) {
        for (platform::ui::PushButton* b : buyButtons(list)) {
            if (b->userValue() == index) return b;
        }
        return nullptr;
    }
    static platform::SpriteNode* sprite(platform::Node* node, const std::string& frame) {
        // Only nodes below the given one are searched, and the first match in tree order wins.
        // Searching from one pack's back instead of the whole row keeps the neighbour's pictures
        // out of the answer.
        for (platform::Node* n : below(node)) {
            auto* s = dynamic_cast<platform::SpriteNode*>(n);
            if (s && s->frameName() == frame) return s;
        }
        return nullptr;
    }
    // The rows of a list: "[i]" for a big row, "(i,j)" for a small one, by their buy buttons.
    static std::string rowsOf(platform::ui::ListBox* list) {
        std::string out;
        for (platform::ui::WidgetNode* row : list->items()) {
            // The back picture decides, not the number of buttons, because a small row can also
            // hold a single pack. Button 7 on a big back gives "[7]", buttons 3 and 8 give
            // "(3,8)", and a lone small pack 4 gives "(4)".
            const bool big = sprite(row, "shop_back_big.png") != nullptr;
            std::string ids;
            for (platform::ui::PushButton* b : buyButtons(row)) ids += (ids.empty() ? "" : ",") + std::to_string(b->userValue());
            out += big ? "[" + ids + "]" : "(" + ids + ")";
        }
        return out;
    }
    // Whether the node and all its ancestors are visible.
    static bool shown(const platform::Node* node) {
        // A node keeps its own visible flag when a parent is hidden. A buy button inside the
        // hidden full list still answers true to isVisible(), so the whole chain up to the root
        // has to be checked.
        for (; node; node = node->parent()) {
            if (!node->isVisible()) return false;
        }
        return true;
    }
    static float coinButtonZ() {
        UIBaseBtn* coin = ui()->FindUIBtn(UI_TYPE_COIN_BTN);
        // The value for a missing button differs from both expected ones, 1 while the shop is
        // shown and 0 after it closes, so either check fails if the button isn't there.
        return coin ? coin->globalZOrder() : -1.f;
    }
    static void queueEvent(const char* name) {
        EventManager::tEvent event;
        // The action does nothing, so an event that did run would leave no trace of its own. The
        // tests look only at the number of events still queued.
        event.pCallbackAction = platform::act::call([] {});
        event.bWaitPopup = true;
        event.strName = name;
        EventManager::GetInstance()->AddEvent(event);
    }
    // Records the names the buy buttons grant instead of granting them.
    void recordBuys() {
        // Names from an earlier recording are dropped first. From here on a buy grants nothing
        // until the recorder is reset with an empty function, which the test at home does halfway
        // through and TearDown does at the end.
        m_bought.clear();
        MyIapListenerAndroid::setBuyRecorderForTest([this](const std::string& name) { m_bought.push_back(name); });
    }

    // One entry per recorded call, in call order, so a pack granted twice by one tap shows up as a
    // second entry.
    std::vector<std::string> m_bought;
};

// ---- the lists ----------------------------------------------------------------------------------

TEST_F(ShopPopupTest, PacksBecomeRowsByTheRowRuleInBothLists) {
    struct Case {
        const char* name;
        std::string table;  // empty: the shipped table
        const char* preview;
        const char* all;
    };
    // A big pack becomes a row at once, while a small one waits for a second small one, and one
    // left over at the end gets a row alone. In the second case pack 1 waits and pack 2 gives [2].
    // The pre-view leaves out pack 3, so 4 joins 1 as (1,4), while the full list pairs (1,3) and
    // ends with (4).
    const Case cases[] = {
        {"three small packs: a row of two, then one of one",
         shopTable({{1, true, false, 100}, {2, true, false, 200}, {3, true, false, 300}}), "(1,2)(3)", "(1,2)(3)"},
        {"a big pack while a small one waits is listed before it",
         shopTable({{1, true, false, 100}, {2, true, true, 200}, {3, false, false, 300}, {4, true, false, 0}}),
         "[2](1,4)", "[2](1,3)(4)"},
        {"big packs come at once, the pair fills around them",
         shopTable({{1, false, true, 100}, {2, true, false, 200}, {3, true, true, 300}, {4, true, false, 400},
                    {5, false, false, 500}}),
         "[3](2,4)", "[1][3](2,4)(5)"},
        {"no packs", std::string(kShopHeader), "", ""},
        {"the shipped table", "", "(1,2)[7](8)", "(1,2)[7](3,8)[5][6](4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A full boot for each case: the lists are built once and then kept, so another table can
        // only show up in a newly made popup. The teardown at the end of the loop makes room for
        // the next boot.
        bootHome(c.table);
        UIInAppShopPopup* popup = openShown();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(rowsOf(popup->getPreScroll()), c.preview);
        EXPECT_EQ(rowsOf(popup->getAllScroll()), c.all);
        // The arrow swaps the lists even when they are empty.
        ASSERT_TRUE(harness().tapNode(popup->getNextButton()));
        EXPECT_FALSE(popup->getPreScroll()->isVisible());
        EXPECT_TRUE(popup->getAllScroll()->isVisible());
        EXPECT_FALSE(popup->getNextButton()->isVisible());
        harness().teardown();
    }
}

TEST_F(ShopPopupTest, BothListsAreBuiltOnceAndKeptAcrossShows) {
    bootHome();
    UIInAppShopPopup* popup = openShown();
    ASSERT_NE(popup, nullptr);
    // The lists are compared by the addresses and order of their rows. Rows rebuilt with the same
    // content would be other nodes and would fail the comparison below.
    const auto preview = popup->getPreScroll()->items();
    const auto all = popup->getAllScroll()->items();
    ASSERT_TRUE(harness().tapNode(popup->getCloseButton()));
    step(kSettle);
    ASSERT_EQ(openShown(), popup);
    EXPECT_EQ(popup->getPreScroll()->items(), preview);
    EXPECT_EQ(popup->getAllScroll()->items(), all);
}

// ---- the rows -----------------------------------------------------------------------------------

TEST_F(ShopPopupTest, ABigRowPlacesEachPresentKindAtTheNextPlaceInKindOrder) {
    struct Icon {
        const char* frame;
        float x, y;
        const char* label;
    };
    struct Case {
        const char* name;
        std::vector<int> items;
        std::vector<Icon> icons;  // below the back, in order, the coin icon first
    };
    // Coins have a place of their own at (55, 285). The other kinds fill places from (55, 225), 65
    // apart: four in the first line, then on from (55, 165). An absent kind leaves no gap, so in
    // the first case kinds 1, 4, 6 and 9 stand side by side. Heart time is shown in whole hours:
    // 5400 seconds give "1h", and 59 seconds give an empty label.
    const Case cases[] = {
        {"coins, an hour and a half of hearts, one booster, two items and hearts",
         {500, 5400, 0, 0, 2, 0, 1, 0, 0, 4, 7},
         {{"a_icon_item_10.png", 55, 285, "x500"},
          {"a_icon_item_09.png", 55, 225, "1h"},
          {"a_icon_item_03.png", 120, 225, "x2"},
          {"a_icon_item_01.png", 185, 225, "x1"},
          {"a_icon_item_04.png", 250, 225, "x4"}}},
        {"every kind 1 to 9, hearts under a minute, no coins",
         {0, 59, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {{"a_icon_item_09.png", 55, 225, ""},
          {"a_icon_item_11.png", 120, 225, "x1"},
          {"a_icon_item_05.png", 185, 225, "x2"},
          {"a_icon_item_03.png", 250, 225, "x3"},
          {"a_icon_item_07.png", 55, 165, "x4"},
          {"a_icon_item_01.png", 120, 165, "x5"},
          {"a_icon_item_02.png", 185, 165, "x6"},
          {"a_icon_item_12.png", 250, 165, "x7"},
          {"a_icon_item_04.png", 315, 165, "x8"}}},
    };
    bootHome();
    UIInAppShopPopup* popup = shop();
    ASSERT_NE(popup, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row is built directly and not taken from a list. Index 42 has no meaning beyond
        // being easy to recognise on the buy button further down.
        platform::ui::WidgetNode* row = popup->createBigItem(packOf(42, c.items));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->contentSize(), platform::Size(300.f, 579.f));
        platform::SpriteNode* back = sprite(row, "shop_back_big.png");
        ASSERT_NE(back, nullptr);
        std::vector<platform::SpriteNode*> icons;
        // Only direct children of the back are looked at, in their order, since that order is part
        // of what is checked.
        for (platform::Node* n : back->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(n);
            // Compares the first 11 characters, the length of "a_icon_item", which leaves out the
            // title and the other pictures on the back.
            if (s && s->frameName().compare(0, 11, "a_icon_item") == 0) icons.push_back(s);
        }
        // Has to stop the test on a mismatch, because the loop below uses the same index for both
        // vectors. In the first case six counts are above zero but five icons are expected: the 7
        // of kind 10 gets none.
        ASSERT_EQ(icons.size(), c.icons.size()) << "kind 10 is never drawn";
        for (std::size_t i = 0; i < icons.size(); ++i) {
            SCOPED_TRACE(c.icons[i].frame);
            EXPECT_EQ(icons[i]->frameName(), c.icons[i].frame);
            EXPECT_EQ(icons[i]->position(), platform::Vec2(c.icons[i].x, c.icons[i].y));
            EXPECT_FLOAT_EQ(icons[i]->scale(), 0.3f);
            ASSERT_FALSE(icons[i]->children().empty());
            auto* label = dynamic_cast<CustomLabel*>(icons[i]->children().front());
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->string(), c.icons[i].label);
        }
        // The title picture at (bw / 2, bh - 35) with the title text; the buy button at (bw / 2, 75).
        platform::SpriteNode* title = sprite(back, "shop_title_1.png");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->position(), platform::Vec2(150.f, 579.f - 35.f));
        const auto buttons = buyButtons(row);
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_EQ(buttons[0]->userValue(), 42);
        EXPECT_EQ(buttons[0]->parent(), back);
        EXPECT_EQ(buttons[0]->position(), platform::Vec2(150.f, 75.f));
        // packOf leaves Best off unless asked, so no badge may appear here.
        EXPECT_EQ(sprite(row, "shop_saleicon.png"), nullptr);
    }
}

TEST_F(ShopPopupTest, TheBestBadgeCarriesNoBuyTagAndItsTapDoesNothing) {
    bootHome();
    UIInAppShopPopup* popup = openShown();
    ASSERT_NE(popup, nullptr);
    // Pack 7 (a big row of the pre-view) is marked Best in the shipped table.
    platform::ui::PushButton* badge = nullptr;
    for (platform::Node* n : below(popup->getPreScroll())) {
        auto* b = dynamic_cast<platform::ui::PushButton*>(n);
        if (b && b->normalImageName() == "shop_saleicon.png") badge = b;
    }
    ASSERT_NE(badge, nullptr);
    // With the buy tag the badge would be taken for a buy button, both by the helpers here and by
    // the tap handler.
    EXPECT_NE(badge->tag(), UIInAppShopPopup::kTagBuyButton);
    EXPECT_FLOAT_EQ(badge->scale(), 0.7f);
    auto* label = dynamic_cast<CustomLabel*>(badge->titleLabel());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "Best");
    EXPECT_TRUE(label->isBold());

    recordBuys();
    const int sounds = okSounds();
    // The event goes straight to the handler, so the outcome doesn't depend on where the badge
    // lies on the screen or on what covers it.
    popup->touchEvent(badge, platform::ui::kTouchEnded);
    step(kSettle);
    EXPECT_EQ(okSounds(), sounds);
    EXPECT_TRUE(m_bought.empty());
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_IN_APP_SHOP));
}

TEST_F(ShopPopupTest, ASmallRowDrawsACoinPackByItsCoinsAndACoinlessPackAsNoAds) {
    bootHome();
    UIInAppShopPopup* popup = shop();
    ASSERT_NE(popup, nullptr);
    // A coinless pack is drawn as no-ads whatever else it holds.
    DataInfo::tInAppItem coin = packOf(3, {7000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    DataInfo::tInAppItem coinless = packOf(8, {0, 3600, 0, 5, 0, 0, 0, 0, 0, 0, 0});
    // packOf makes big packs, so both are turned into small ones before they are paired.
    coin.IsBig = coinless.IsBig = false;
    platform::ui::WidgetNode* row = popup->createSmallItem({coin, coinless});
    ASSERT_NE(row, nullptr);
    std::vector<platform::SpriteNode*> backs;
    // The backs are collected in child order, so backs[0] belongs to the first pack passed in. It
    // is the upper one, 300 above the other.
    for (platform::Node* n : row->children()) {
        auto* s = dynamic_cast<platform::SpriteNode*>(n);
        if (s && s->frameName() == "shop_back_small.png") backs.push_back(s);
    }
    ASSERT_EQ(backs.size(), 2u);
    EXPECT_EQ(backs[0]->position(), platform::Vec2(150.f, 439.5f));
    EXPECT_EQ(backs[1]->position(), platform::Vec2(150.f, 139.5f));

    platform::SpriteNode* coinPicture = sprite(backs[0], "shopicon_item_coin.png");
    ASSERT_NE(coinPicture, nullptr);
    EXPECT_EQ(coinPicture->position(), platform::Vec2(90.f, 170.f));
    auto* count = dynamic_cast<CustomLabel*>(coinPicture->children().front());
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->string(), "x7000");
    EXPECT_EQ(sprite(backs[0], "a_icon_item_11.png"), nullptr);
    EXPECT_TRUE(backs[0]->name().empty());

    platform::SpriteNode* noAds = sprite(backs[1], "a_icon_item_11.png");
    ASSERT_NE(noAds, nullptr);
    EXPECT_EQ(noAds->position(), platform::Vec2(157.f, 170.f));
    EXPECT_FLOAT_EQ(noAds->scale(), 0.6f);
    EXPECT_EQ(sprite(backs[1], "shopicon_item_coin.png"), nullptr);
    EXPECT_EQ(sprite(backs[1], "a_icon_item_09.png"), nullptr) << "no other kind of a small pack is drawn";

    // The no-ads name sits on that pack's own back and buy button only, never on the row.
    EXPECT_TRUE(row->name().empty());
    // The name marks what belongs to the no-ads pack alone. On the row it would mark the coin pack
    // that shares the row as well.
    EXPECT_EQ(backs[1]->name(), UIInAppShopPopup::kNoAdsName);
    const auto buttons = buyButtons(row);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->userValue(), 3);
    EXPECT_TRUE(buttons[0]->name().empty());
    EXPECT_EQ(buttons[1]->userValue(), 8);
    EXPECT_EQ(buttons[1]->name(), UIInAppShopPopup::kNoAdsName);
    for (platform::ui::PushButton* b : buttons) EXPECT_EQ(b->position(), platform::Vec2(150.f, 75.f));

    // No packs give no row at all, not an empty one.
    EXPECT_EQ(popup->createSmallItem({}), nullptr);
}

// ---- the show and the closes --------------------------------------------------------------------

TEST_F(ShopPopupTest, EveryShowBringsBackOnlyThePreViewWhateverTheLastCloseLeft) {
    bootHome();
    UIInAppShopPopup* popup = openShown();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getCloseType(), UIInAppShopPopup::CLOSE_TYPE_HOME);
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_HIDE_ALL_NOT_UPPER_UI);
    EXPECT_TRUE(hud()->getBackBG()->isVisible());
    EXPECT_FLOAT_EQ(coinButtonZ(), 1.f);
    EXPECT_TRUE(popup->getPreScroll()->isVisible());
    EXPECT_TRUE(popup->getNextButton()->isVisible());
    EXPECT_TRUE(popup->getCloseButton()->isVisible());
    EXPECT_FALSE(popup->getAllScroll()->isVisible());

    // A tap outside anything never closes it.
    for (const platform::Vec2& p : {platform::Vec2(5.f, 5.f), platform::Vec2(1555.f, 715.f)}) {
        harness().tap(p.x, p.y);
        step(kSettle);
    }
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_IN_APP_SHOP));

    const int sounds = okSounds();
    ASSERT_TRUE(harness().tapNode(popup->getNextButton()));
    EXPECT_EQ(okSounds(), sounds + 1);
    EXPECT_FALSE(popup->getPreScroll()->isVisible());
    EXPECT_TRUE(popup->getAllScroll()->isVisible());
    ASSERT_TRUE(harness().tapNode(popup->getCloseButton()));
    step(kSettle);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_IN_APP_SHOP));
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
    EXPECT_FALSE(hud()->getBackBG()->isVisible());
    EXPECT_FLOAT_EQ(coinButtonZ(), 0.f);

    // The same popup object comes back, last closed with the full list showing. The pre-view can
    // only be visible again because the show itself resets both lists and the arrow.
    ASSERT_EQ(openShown(), popup);
    EXPECT_TRUE(popup->getPreScroll()->isVisible());
    EXPECT_TRUE(popup->getNextButton()->isVisible());
    EXPECT_FALSE(popup->getAllScroll()->isVisible());
    // The rows themselves were never hidden.
    EXPECT_TRUE(shown(buyButton(popup->getPreScroll(), 1)));
}

TEST_F(ShopPopupTest, EachCloseTypeHasItsHudEffectAndPutsTheCoinButtonBack) {
    struct Case {
        const char* name;
        bool openInPlay;
        UIInAppShopPopup::eCLOSE_TYPE setBeforeClose;
        UIInAppShopPopup::eCLOSE_TYPE expectedAtShow;
        int mode;     // the HUD mode after the close
        bool backOn;  // the dark back after the close
    };
    // A buy at home sets the same HUD mode as a plain close at home but leaves the dark back on.
    // Mode and back are therefore checked separately.
    const Case cases[] = {
        {"0, shown at home", false, UIInAppShopPopup::CLOSE_TYPE_HOME, UIInAppShopPopup::CLOSE_TYPE_HOME,
         HUD_MODE_POPUP_CLOSE_IN_HOME, false},
        {"1, shown in play", true, UIInAppShopPopup::CLOSE_TYPE_PLAY, UIInAppShopPopup::CLOSE_TYPE_PLAY,
         HUD_MODE_HIDE_ALL_NOT_UPPER_UI, true},
        {"3, a buy at home", false, UIInAppShopPopup::CLOSE_TYPE_BUY_HOME, UIInAppShopPopup::CLOSE_TYPE_HOME,
         HUD_MODE_POPUP_CLOSE_IN_HOME, true},
        {"4, a buy in play", true, UIInAppShopPopup::CLOSE_TYPE_BUY_PLAY, UIInAppShopPopup::CLOSE_TYPE_PLAY,
         HUD_MODE_HIDE_UPPER, true},
    };
    bootHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the shop is opened, since the show picks the close type from it.
        board()->setIsPlayGame(c.openInPlay);
        UIInAppShopPopup* popup = openShown();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getCloseType(), c.expectedAtShow);
        EXPECT_FLOAT_EQ(coinButtonZ(), 1.f);
        // Replaces the type chosen by the show, which lets the two buy closes be tested without
        // buying anything.
        popup->setCloseType(c.setBeforeClose);
        ui()->ClosePopup(false);
        step(kSettle);
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_IN_APP_SHOP));
        EXPECT_EQ(hud()->getLastSetHudMode(), c.mode);
        EXPECT_EQ(hud()->getBackBG()->isVisible(), c.backOn);
        EXPECT_FLOAT_EQ(coinButtonZ(), 0.f);
        board()->setIsPlayGame(false);
        // Three of the four cases leave the dark back on, so it is cleared here to keep it from
        // leaking into the next case.
        hud()->ShowBackBG(false);
    }
}

// ---- the buy --------------------------------------------------------------------------------------

TEST_F(ShopPopupTest, ABuyAtHomeClosesEveryPopupDropsTheQueueAndGrantsByName) {
    bootHome();
    // Opened first so that something lies beneath the shop. Otherwise closing only the shop and
    // closing every popup would look the same.
    ui()->OpenPopup(POPUP_EXIT_GAME);
    step(kSettle);
    UIInAppShopPopup* popup = openShown();
    ASSERT_NE(popup, nullptr);
    queueEvent("waiting 1");
    queueEvent("waiting 2");
    // Both events are still waiting while the shop is open, so the count of 0 after the tap comes
    // from the buy.
    ASSERT_EQ(EventManager::GetInstance()->GetEventCount(), 2u);

    recordBuys();
    const int sounds = okSounds();
    ASSERT_TRUE(harness().tapNode(buyButton(popup->getPreScroll(), 2)));
    EXPECT_EQ(okSounds(), sounds + 1);
    EXPECT_EQ(m_bought, (std::vector<std::string>{"coin_3000"}));
    EXPECT_EQ(EventManager::GetInstance()->GetEventCount(), 0u);
    EXPECT_EQ(popup->getCloseType(), UIInAppShopPopup::CLOSE_TYPE_BUY_HOME);
    step(kSettle);
    EXPECT_FALSE(ui()->IsOpenPopup()) << "the popup kept beneath closes too";
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);

    // Granted for real: the coins at once, overlay 1 a tenth of a second later.
    MyIapListenerAndroid::setBuyRecorderForTest({});
    DataInfo* coins = topic(UserSaveData::COIN_INFO);
    const int before = coins->GetCoinCount();
    openShown();
    const std::size_t mark = logMark();
    ASSERT_TRUE(harness().tapNode(buyButton(popup->getPreScroll(), 1)));
    EXPECT_EQ(coins->GetCoinCount(), before + 1000);
    // Pins the delay to a single step: six steps after the tap no overlay line is logged, and the
    // seventh brings it.
    step(6);
    EXPECT_TRUE(logStartingWith("MyIapListenerAndroid: overlay", mark).empty());
    step(1);
    EXPECT_EQ(logStartingWith("MyIapListenerAndroid: overlay", mark),
              (std::vector<std::string>{"MyIapListenerAndroid: overlay 1 shows 0=1000"}));
}

TEST_F(ShopPopupTest, ABuyInPlayClosesOnlyTheShopAndThePopupBeneathComesBack) {
    bootHome();
    // Set before either popup opens and cleared at the end. With it the show picks the play close
    // type, and the buy then turns that into its own play variant.
    board()->setIsPlayGame(true);
    UIBasePopup* beneath = ui()->OpenPopup(POPUP_EXIT_GAME);
    step(kSettle);
    UIInAppShopPopup* popup = openShown();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getCloseType(), UIInAppShopPopup::CLOSE_TYPE_PLAY);
    DataInfo* coins = topic(UserSaveData::COIN_INFO);
    const int before = coins->GetCoinCount();
    const std::size_t mark = logMark();
    ASSERT_TRUE(harness().tapNode(buyButton(popup->getPreScroll(), 2)));
    EXPECT_EQ(popup->getCloseType(), UIInAppShopPopup::CLOSE_TYPE_BUY_PLAY);
    EXPECT_EQ(coins->GetCoinCount(), before + 3000);
    step(kSettle);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_IN_APP_SHOP));
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_EXIT_GAME));
    EXPECT_TRUE(beneath->isVisible());
    // Looks for the mode anywhere in the log since the tap, so it still counts if the popup coming
    // back sets another mode afterwards.
    EXPECT_TRUE(hasLog("[HudMode] HUD_MODE_HIDE_UPPER", mark));
    EXPECT_EQ(logStartingWith("MyIapListenerAndroid: overlay", mark),
              (std::vector<std::string>{"MyIapListenerAndroid: overlay 6 shows 0=3000"}));
    board()->setIsPlayGame(false);
}

TEST_F(ShopPopupTest, AnIndexMatchingNoPackGrantsNothingButStillClosesAndDropsTheQueue) {
    bootHome();
    UIInAppShopPopup* popup = openShown();
    ASSERT_NE(popup, nullptr);
    queueEvent("waiting");
    platform::ui::PushButton* button = buyButton(popup->getPreScroll(), 1);
    ASSERT_NE(button, nullptr);
    // The handler finds the pack through this value alone. It is put back after the tap because
    // the row stays in the list.
    button->setUserValue(999);
    recordBuys();
    const std::size_t mark = logMark();
    ASSERT_TRUE(harness().tapNode(button));
    button->setUserValue(1);
    EXPECT_TRUE(m_bought.empty());
    EXPECT_TRUE(hasLog("UIInAppShopPopup: no pack with Index 999; nothing is granted", mark));
    EXPECT_EQ(EventManager::GetInstance()->GetEventCount(), 0u);
    step(kSettle);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_IN_APP_SHOP));
}

TEST_F(ShopPopupTest, EveryBuyButtonGrantsItsOwnPackByName) {
    bootHome();
    // With the recorder in place the no-ads pack isn't really granted, so ads stay on and its
    // button is still in the full list for the packs that follow.
    recordBuys();
    const auto table = topic(UserSaveData::IN_APP_SHOP_INFO)->GetInAppShopItems();
    std::vector<std::string> expected;
    for (const DataInfo::tInAppItem& pack : table.at(false)) {
        // Opened again for each pack, because every buy closes the shop.
        UIInAppShopPopup* popup = openShown();
        ASSERT_NE(popup, nullptr);
        platform::ui::PushButton* button = buyButton(popup->getAllScroll(), pack.Index);
        ASSERT_NE(button, nullptr) << pack.SDKBoxName;
        // Rows past the screen's edge are reached through the handler.
        popup->touchEvent(button, platform::ui::kTouchEnded);
        expected.push_back(pack.SDKBoxName);
        step(kSettle);
    }
    EXPECT_EQ(m_bought, expected);
}

// ---- no ads ---------------------------------------------------------------------------------------

TEST_F(ShopPopupTest, TheNoAdsPackLeavesTheFullListAfterItsBuyButItsNeighbourStays) {
    bootHome();
    UIInAppShopPopup* popup = openShown();
    ASSERT_NE(popup, nullptr);
    platform::ui::ListBox* all = popup->getAllScroll();
    platform::ui::ListBox* preview = popup->getPreScroll();
    ASSERT_TRUE(harness().tapNode(popup->getNextButton()));
    // Shows that the pack was visible before the buy, so its absence later is an effect of the
    // buy.
    ASSERT_TRUE(shown(buyButton(all, 8)));

    // Bought from the full list for real: ads are removed.
    ASSERT_TRUE(harness().tapNode(buyButton(all, 8)));
    EXPECT_TRUE(topic(UserSaveData::ADS_SKIP_INFO)->GetAdsSkip());
    step(kSettle);
    // A real grant is followed by its overlay, unlike a recorded one. Whatever is open is closed
    // and 180 steps pass before the shop is shown again.
    ui()->CloseAllPopup();
    step(60 * 3);

    // Two shows, because the pack has to stay hidden on later ones too and not only on the first
    // after the buy.
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        ASSERT_EQ(openShown(), popup);
        // Needed for the next check to mean anything: while the full list is hidden, shown() is
        // false for all of its buttons.
        ASSERT_TRUE(harness().tapNode(popup->getNextButton()));
        EXPECT_FALSE(shown(buyButton(all, 8)));
        platform::Node* noAdsBack = buyButton(all, 8)->parent();
        EXPECT_FALSE(noAdsBack->isVisible());
        // Pack 3, paired with it in one small row, stays.
        platform::ui::PushButton* neighbour = buyButton(all, 3);
        EXPECT_TRUE(shown(neighbour));
        EXPECT_TRUE(neighbour->parent()->isVisible());
        EXPECT_EQ(neighbour->parent()->parent(), noAdsBack->parent());
        // The pre-view keeps its no-ads pack.
        ASSERT_FALSE(preview->isVisible());
        // Reads the button's and the back's own flags instead of calling shown(), which would be
        // false here because the pre-view list itself is hidden at this point.
        EXPECT_TRUE(buyButton(preview, 8)->isVisible());
        EXPECT_TRUE(buyButton(preview, 8)->parent()->isVisible());
        ASSERT_TRUE(harness().tapNode(popup->getCloseButton()));
        step(kSettle);
    }

    // A coin pack bought afterwards leaves ads removed.
    ASSERT_EQ(openShown(), popup);
    ASSERT_TRUE(harness().tapNode(buyButton(preview, 1)));
    // A grant without no-ads in it must leave the saved state alone and not write it back to
    // false.
    EXPECT_TRUE(topic(UserSaveData::ADS_SKIP_INFO)->GetAdsSkip());
}

}  // namespace
}  // namespace velmora::test
