// The two pack offers, the beginner pack (popup 15) and the special pack (popup 16), at home with
// every side feature introduced: their layouts, the grids written from the pack contents, the
// beginner timer while shown and hidden, the buys (through the grant recorder and through the real
// grant), the closes with the dark back, the highlight mirroring of the buy button and its sale
// badge, and the touches the popups ignore.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/runner/runner_save.h"
#include "common/CustomLabel.h"
#include "events/UIBeginnersPackPopup.h"
#include "fx/FxManager.h"
#include "fx/RewardFx.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/frames.h"
#include "platform/kvstore.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "popups/shop/UIPackOfferPopup.h"
#include "popups/shop/UISpecialPackPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/MyIapListenerAndroid.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

using platform::Vec2;
using platform::ui::TouchEventType;

// Every side feature introduced, as the runner's --clears makes it.
constexpr int kClears = 40;
// Six seconds at 60 frames a second. bootHome spends them so that whatever the launch sets moving
// has ended before a test opens an offer.
constexpr int kFramesToQuietHome = 60 * 6;
// Half a second. The popups ignore releases while a popup action runs, so a tap made before these
// frames have passed would do nothing.
constexpr int kSettle = 30;
// Long enough for the sound's replay interval and the HUD's moves to pass.
constexpr int kQuiet = 60;

// Loops over this list run the beginner pack first and the special pack second, often in one boot,
// so each pass has to close its popup and let the HUD come to rest for the next one.
const ePOPUPTYPE kOffers[] = {POPUP_BEGINNERS_PACK, POPUP_SPECIAL_PACK};
// The release is in the list too: the mirroring test sends it while the popup is still opening,
// when it changes highlights but neither buys nor closes.
const TouchEventType kPhases[] = {platform::ui::kTouchBegan, platform::ui::kTouchMoved, platform::ui::kTouchEnded,
                                  platform::ui::kTouchCancelled};

// Used only in trace messages. A type other than the beginner pack reads as the special pack, so a
// third offer would need its own case here.
const char* nameOf(ePOPUPTYPE type) {
    return type == POPUP_BEGINNERS_PACK ? "the beginner pack" : "the special pack";
}

// Boots to a quiet home, opens an offer and, when asked, swaps the real grant for a recorder. The
// tests work on the live singletons, so popup and topic pointers are good only for the boot they
// were fetched in.
class PackOfferPopupsTest : public GameFixture {
protected:
    // The recorder is set through a static call and its lambda captures this fixture. It has to go
    // before the fixture does, or a later buy would call into a dead object. Clearing it when no
    // recorder was set is harmless.
    void TearDown() override {
        MyIapListenerAndroid::setBuyRecorderForTest({});
        GameFixture::TearDown();
    }

    // Home, quiet, with every side feature introduced; `store` adds saved keys.
    void bootHome(const std::vector<StoreEntry>& store = {}) {
        // The clears are handed over as a hook that bootGame runs, not applied here. The asserts
        // below leave only this helper when they fail; the calling test carries on.
        GameBootOptions options;
        options.store = store;
        options.beforeLaunch = [] { velmora::runner::applyClears(kClears); };
        ASSERT_TRUE(bootGame(options));
        step(kFramesToQuietHome);
        // Tests ask IsOpenPopup without a type to learn whether anything is open, for example at
        // the moment of a buy. A popup left over from the launch would spoil that answer.
        ASSERT_FALSE(ui()->IsOpenPopup());
    }
    // Opens the offer and lets its show end.
    UIPackOfferPopup* openShown(ePOPUPTYPE type) {
        // This helper returns a value, so it can only use EXPECT, as a fatal assert needs a void
        // function. It can therefore return null, and callers check the pointer before using it.
        ui()->OpenPopup(type);
        step(kSettle);
        UIPackOfferPopup* popup = offer(type);
        EXPECT_TRUE(popup && popup->isVisible() && ui()->IsOpenPopup(type));
        return popup;
    }
    // Call this after booting and before the first tap on a buy button. Without it the tap runs
    // the real grant, which changes coins, items and saved state and shows the reward overlay.
    void recordBuys() {
        MyIapListenerAndroid::setBuyRecorderForTest([this](const std::string& name) {
            // Both lists grow by one entry per buy, so the same index in each describes the same
            // buy.
            m_bought.push_back(name);
            // The popup has closed by the time the pack is granted.
            m_openAtBuy.push_back(ui()->IsOpenPopup());
        });
    }

    static UIManager* ui() { return UIManager::GetInstance(); }
    static MainHud* hud() { return ui()->getMainHud(); }
    static DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::PeekDataInfo(type); }
    // Null both when the popup is not found and when it is of another class, so one null check
    // covers both cases.
    static UIPackOfferPopup* offer(ePOPUPTYPE type) { return dynamic_cast<UIPackOfferPopup*>(ui()->FindPopup(type)); }
    // The timer, the pack picture, the plus sign and the contents text are read through this type;
    // what both offers share goes through offer().
    static UIBeginnersPackPopup* beginner() {
        return dynamic_cast<UIBeginnersPackPopup*>(ui()->FindPopup(POPUP_BEGINNERS_PACK));
    }
    static RewardFx* overlay() {
        return dynamic_cast<RewardFx*>(FxManager::GetInstance()->GetFx(FxManager::FX_REWARD));
    }
    // Titles are compared with the language table's row, not with a literal, so the check does not
    // depend on the language the game runs in.
    static std::string text(int index) { return topic(UserSaveData::LANGUAGE_INFO)->FindLanguageByIndex(index); }
    // A running total for the boot. Tests take it before an action and compare the difference; the
    // cast to int keeps that subtraction signed.
    int okSounds() const { return static_cast<int>(soundPlays("sound/OK_Btn.ogg").size()); }
    // The last value saved under `key`, or "" when it was never written.
    std::string lastSaved(const std::string& key) const {
        // An empty result is different from a saved "0": it shows that no write happened at all,
        // which the real grant test relies on for the beginner pack.
        const auto writes = storeWrites(key);
        return writes.empty() ? std::string() : writes.back().value;
    }
    static bool backShown() { return hud()->getBackBG() && hud()->getBackBG()->isVisible(); }

    // Pack names in the order they were bought. A test that makes several buys in one boot clears
    // this list and the next one between them.
    std::vector<std::string> m_bought;
    std::vector<bool> m_openAtBuy;
};

// ---- the layouts --------------------------------------------------------------------------------

TEST_F(PackOfferPopupsTest, BothOffersStandOnTheSpecialBoardWithTheirTitleBadgeAndButtons) {
    // The title is a row index of the language table; text() turns it into the expected string.
    struct Case {
        ePOPUPTYPE type;
        const char* cls;
        int title;
    };
    const Case cases[] = {
        {POPUP_BEGINNERS_PACK, "UIBeginnersPackPopup", 220},
        {POPUP_SPECIAL_PACK, "UISpecialPackPopup", 219},
    };
    bootHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        UIPackOfferPopup* popup = openShown(c.type);
        ASSERT_NE(popup, nullptr);
        // openShown hands back the shared base type, so the class name is what tells the two
        // offers apart here.
        EXPECT_STREQ(popup->typeName(), c.cls);
        EXPECT_TRUE(platform::frameCache().isSheetLoaded("Img/popup/popup_beginnerspack.plist"));
        platform::SpriteNode* board = popup->getBoard();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->frameName(), "a_board_special.png");

        struct Picture {
            platform::SpriteNode* node;
            const char* frame;
            Vec2 at;
        };
        // The positions are in the board's own space, because each picture is checked to be a
        // direct child of the board.
        const Picture pictures[] = {
            {popup->getDeco1(), "specialPakage_deco_01.png", {157.f, 520.f}},
            {popup->getDeco2(), "specialPakage_deco_02.png", {717.f, 490.f}},
            {popup->getBack(), "specialPakage_back.png", {427.5f, 270.f}},
        };
        for (const Picture& p : pictures) {
            SCOPED_TRACE(p.frame);
            ASSERT_NE(p.node, nullptr);
            EXPECT_EQ(p.node->parent(), board);
            EXPECT_EQ(p.node->frameName(), p.frame);
            EXPECT_EQ(p.node->position(), p.at);
        }

        CustomLabel* title = popup->getTitle();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->string(), text(c.title));
        EXPECT_EQ(title->position(), Vec2(427.5f, 535.f));
        EXPECT_EQ(title->textColor(), platform::Color4B(255, 255, 255, 255));
        EXPECT_EQ(title->outlineColor(), platform::Color4B(157, 28, 109, 255));
        EXPECT_EQ(title->outlineWidth(), 5);
        EXPECT_EQ(title->getMaxWidth(), 440.f);

        platform::ui::PushButton* buy = popup->getBuyBtn();
        platform::ui::PushButton* badge = popup->getSaleBtn();
        platform::ui::PushButton* close = popup->getCloseBtn();
        ASSERT_NE(buy, nullptr);
        ASSERT_NE(badge, nullptr);
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(buy->normalImageName(), "a_bt_01.png");
        EXPECT_EQ(buy->position(), Vec2(427.5f, 35.f));
        EXPECT_TRUE(buy->isPressedZoom());
        // The badge hangs on the buy button, so its position of 255, 83 counts from that button
        // and it moves along with it. It is still a button of its own that takes touches, which is
        // why the highlights need mirroring.
        EXPECT_EQ(badge->parent(), buy);
        EXPECT_EQ(badge->normalImageName(), "sub_all_sale.png");
        // The pressed picture equals the normal one, so a press swaps no image on the badge.
        EXPECT_EQ(badge->pressedImageName(), "sub_all_sale.png");
        EXPECT_EQ(badge->position(), Vec2(255.f, 83.f));
        EXPECT_EQ(badge->scale(), 1.2f);
        EXPECT_TRUE(badge->isPressedZoom());
        CustomLabel* sale = popup->getSaleLabel();
        ASSERT_NE(sale, nullptr);
        EXPECT_EQ(sale->parent(), badge);
        EXPECT_EQ(sale->string(), " 40%\nSALE");
        // Worked out from the badge's size, so the label is expected to stay centred, 2.5 to the
        // right, if the badge picture changes size.
        EXPECT_EQ(sale->position(),
                  Vec2(badge->contentSize().width / 2.f + 2.5f, badge->contentSize().height / 2.f));
        EXPECT_EQ(sale->rotation(), -20.f);
        EXPECT_EQ(sale->getMaxWidth(), 70.f);
        EXPECT_EQ(close->normalImageName(), "a_bt_x.png");
        EXPECT_EQ(close->position(), Vec2(775.f, 545.f));
        EXPECT_EQ(close->parent(), board);

        // Built in order on the board: the decorations and the back first, the title above the
        // grid, the buttons last.
        const auto& children = board->children();
        // Gives the child's index. A node that is not a direct child gets the child count, one
        // past the last valid index.
        auto at = [&children](const platform::Node* node) {
            return std::find(children.begin(), children.end(), node) - children.begin();
        };
        EXPECT_EQ(at(popup->getDeco1()), 0);
        EXPECT_EQ(at(popup->getDeco2()), 1);
        EXPECT_EQ(at(popup->getBack()), 2);
        EXPECT_GT(at(title), at(popup->getBack()));
        for (platform::SpriteNode* icon : popup->getRewardIcons()) EXPECT_LT(at(icon), at(title));
        EXPECT_GT(at(buy), at(title));
        // The index is a signed iterator difference and size() is unsigned, so the cast keeps the
        // comparison between signed values.
        EXPECT_EQ(at(close), static_cast<long>(children.size()) - 1);
        ui()->ClosePopup(false);
        step(kSettle);
    }
    // Both offers are closed by now. A closed popup is hidden but still found, so its nodes can be
    // read without opening it again.
    UIBeginnersPackPopup* popup = beginner();
    platform::SpriteNode* timer = popup->getTimerPicture();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->frameName(), "specialPakage_timer_02.png");
    EXPECT_EQ(timer->position(), Vec2(427.5f, 455.f));
    CustomLabel* timerText = popup->getTimerLabel();
    ASSERT_NE(timerText, nullptr);
    EXPECT_EQ(timerText->parent(), timer);
    EXPECT_EQ(timerText->position(),
              Vec2(timer->contentSize().width / 2.f, timer->contentSize().height / 2.f - 3.f));
    EXPECT_EQ(timerText->getMaxWidth(), 300.f);
    EXPECT_TRUE(timerText->isKeepFitting());
    // The timer is built after the title and before the buttons.
    const auto& children = popup->getBoard()->children();
    // Positions in the same child list are compared directly: a later iterator means a node that
    // stands later on the board.
    const auto timerAt = std::find(children.begin(), children.end(), timer);
    EXPECT_GT(timerAt, std::find(children.begin(), children.end(), popup->getTitle()));
    EXPECT_LT(timerAt, std::find(children.begin(), children.end(), popup->getBuyBtn()));
}

// ---- the grids ----------------------------------------------------------------------------------

TEST_F(PackOfferPopupsTest, TheGridsReadThePackContentsWhateverTheOffersStateHolds) {
    // The label is the text on the icon: a duration as hours, a count with an x in front, or
    // nothing for an entry that needs no number.
    struct Cell {
        Vec2 at;
        const char* icon;
        const char* label;
    };
    // Three columns 120 apart starting at 400, and three rows 100 apart going down from 390. Cell
    // 5 is column 2 of row 1, so 400 + 240 = 640 and 390 - 100 = 290. The nine cells match the
    // nine non-zero entries of the pack; 7200 seconds reads 2h, and the two zero entries get no
    // cell.
    const std::vector<Cell> special = {
        {{400.f, 390.f}, "a_icon_item_09.png", "2h"}, {{520.f, 390.f}, "a_icon_item_10.png", "x3000"},
        {{640.f, 390.f}, "a_icon_item_11.png", ""},   {{400.f, 290.f}, "a_icon_item_05.png", "x3"},
        {{520.f, 290.f}, "a_icon_item_03.png", "x3"}, {{640.f, 290.f}, "a_icon_item_07.png", "x3"},
        {{400.f, 190.f}, "a_icon_item_01.png", "x3"}, {{520.f, 190.f}, "a_icon_item_02.png", "x3"},
        {{640.f, 190.f}, "a_icon_item_04.png", "x3"},
    };
    // One row, 100 apart from 390, so cell 2 stands at 590. Only the four entries of 3 are here;
    // the coins and the hour of this pack are in the contents text checked further down.
    const std::vector<Cell> beginnerItems = {
        {{390.f, 180.f}, "a_icon_item_01.png", "x3"},
        {{490.f, 180.f}, "a_icon_item_02.png", "x3"},
        {{590.f, 180.f}, "a_icon_item_12.png", "x3"},
        {{690.f, 180.f}, "a_icon_item_04.png", "x3"},
    };
    struct Saved {
        const char* name;
        std::vector<StoreEntry> store;
    };
    const Saved saved[] = {
        {"nothing saved", {}},
        {"the special pack bought, the first offer running",
         {StoreEntry::Int("SpecialPackCondition", 1), StoreEntry::Int("BeginnersPackCondition", 2)}},
        {"the beginner offer over", {StoreEntry::Int("BeginnersPackCondition", 5)}},
    };
    for (const Saved& s : saved) {
        SCOPED_TRACE(s.name);
        // Each saved state needs its own launch, because the keys go into the store before the
        // game starts. The teardown at the end of the loop body makes room for the next one.
        bootHome(s.store);
        for (ePOPUPTYPE type : kOffers) {
            SCOPED_TRACE(nameOf(type));
            UIPackOfferPopup* popup = openShown(type);
            ASSERT_NE(popup, nullptr);
            const std::vector<Cell>& cells = type == POPUP_SPECIAL_PACK ? special : beginnerItems;
            const auto& icons = popup->getRewardIcons();
            const auto& labels = popup->getRewardLabels();
            ASSERT_EQ(icons.size(), cells.size());
            ASSERT_EQ(labels.size(), cells.size());
            // Cells are matched by index, so the order in which the popup builds its icons is
            // checked along with what they show.
            for (std::size_t i = 0; i < cells.size(); ++i) {
                SCOPED_TRACE(cells[i].icon);
                ASSERT_NE(icons[i], nullptr);
                ASSERT_NE(labels[i], nullptr);
                EXPECT_EQ(icons[i]->parent(), popup->getBoard());
                EXPECT_EQ(icons[i]->frameName(), cells[i].icon);
                EXPECT_EQ(icons[i]->position(), cells[i].at);
                EXPECT_EQ(icons[i]->scale(), 0.5f);
                EXPECT_EQ(labels[i]->parent(), icons[i]);
                EXPECT_EQ(labels[i]->string(), cells[i].label);
                EXPECT_EQ(labels[i]->position(), Vec2(180.f, 45.f));
                // The label is a child of an icon shown at half size. Its scale of 2 cancels that,
                // 0.5 times 2, so the text appears at its plain font size.
                EXPECT_EQ(labels[i]->scale(), 2.f);
                EXPECT_EQ(labels[i]->fontSize(), 28.f);
            }
            ui()->ClosePopup(false);
            step(kSettle);
        }
        UIBeginnersPackPopup* popup = beginner();
        ASSERT_NE(popup->getContentsLabel(), nullptr);
        // The pack's other two entries: 3600 seconds reads 1h, and 5000 reads x5000 on the second
        // line.
        EXPECT_EQ(popup->getContentsLabel()->string(), "1h\nx5000");
        EXPECT_EQ(popup->getContentsLabel()->position(), Vec2(690.f, 315.f));
        EXPECT_EQ(popup->getContentsLabel()->fontSize(), 32.f);
        ASSERT_NE(popup->getPackPicture(), nullptr);
        EXPECT_EQ(popup->getPackPicture()->frameName(), "beginnersPack_imege01.png");
        EXPECT_EQ(popup->getPackPicture()->position(), Vec2(450.f, 325.f));
        EXPECT_EQ(popup->getPackPicture()->scale(), 1.1f);
        ASSERT_NE(popup->getPlusLabel(), nullptr);
        EXPECT_EQ(popup->getPlusLabel()->string(), "+");
        EXPECT_EQ(popup->getPlusLabel()->position(), Vec2(545.f, 235.f));
        EXPECT_EQ(popup->getPlusLabel()->textColor(), platform::Color4B(255, 255, 255, 255));
        EXPECT_EQ(popup->getPlusLabel()->getMaxWidth(), 45.f);
        harness().teardown();
    }
}

// ---- the beginner timer -------------------------------------------------------------------------

TEST_F(PackOfferPopupsTest, TheTimerFollowsTheOfferEveryFrameOnlyWhileShown) {
    bootHome();
    DataInfo* pack = topic(UserSaveData::BEGINNERS_PACK);
    ASSERT_NE(pack, nullptr);
    // No offer runs yet.
    UIBeginnersPackPopup* popup = dynamic_cast<UIBeginnersPackPopup*>(openShown(POPUP_BEGINNERS_PACK));
    ASSERT_NE(popup, nullptr);
    // The topic gives the zero text when no run is active. An empty text would mean a running
    // offer without an end moment.
    EXPECT_EQ(popup->getTimerLabel()->string(), "00:00:00");

    // An offer of a little over an hour starts at the next frame; the open popup follows it.
    pack->SetBeginnersPackRemainTime(3725);
    // The topic's own frame check moves the offer from state 0 to 2, and the popup then copies the
    // text. Two frames are enough whichever of the two updates first.
    step(2);
    ASSERT_EQ(pack->GetBeginnersPackCondition(), DataInfo::BEGINNERS_PACK_FIRST_OPEN);
    const std::string first = popup->getTimerLabel()->string();
    // 3725 seconds start out as 01:02:05. The text is compared with the topic's own rather than
    // that literal, because the clock may tick during the frames.
    EXPECT_EQ(first, pack->GetStringBeginnersPackRemainTimer());
    EXPECT_NE(first, "00:00:00");
    // Three seconds are sure to change the seconds part, for example from 01:02:05 to 01:02:02.
    step(60 * 3);
    const std::string later = popup->getTimerLabel()->string();
    EXPECT_NE(later, first);
    EXPECT_EQ(later, pack->GetStringBeginnersPackRemainTimer());

    // Closed, the popup keeps its last text while the offer runs on.
    ui()->ClosePopup(false);
    step(kSettle);
    ASSERT_FALSE(popup->isVisible());
    // Taken only after the popup is hidden, since the text may still change while the close is
    // running.
    const std::string hidden = popup->getTimerLabel()->string();
    step(60 * 3);
    EXPECT_EQ(popup->getTimerLabel()->string(), hidden);
    // Shows that the offer itself kept counting, so the unchanged label comes from the popup
    // resting and not from a stopped clock.
    EXPECT_NE(pack->GetStringBeginnersPackRemainTimer(), hidden);

    // Shown again, it catches up.
    openShown(POPUP_BEGINNERS_PACK);
    // Since the label was stale a moment ago, equality here means that showing the popup brings
    // its text up to date.
    EXPECT_EQ(popup->getTimerLabel()->string(), pack->GetStringBeginnersPackRemainTimer());
}

// ---- the buys -----------------------------------------------------------------------------------

TEST_F(PackOfferPopupsTest, TheBuyButtonClosesThenGrantsThePackByName) {
    struct Case {
        ePOPUPTYPE type;
        const char* pack;
    };
    const Case cases[] = {{POPUP_BEGINNERS_PACK, "BeginnerPack"}, {POPUP_SPECIAL_PACK, "StarterPack"}};
    bootHome();
    recordBuys();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        // Both offers share this boot and the recorder, so the first buy must not be counted again
        // for the second.
        m_bought.clear();
        m_openAtBuy.clear();
        UIPackOfferPopup* popup = openShown(c.type);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getCloseType(), UIPackOfferPopup::CLOSE_TYPE_NORMAL);
        const int sounds = okSounds();
        ASSERT_TRUE(harness().tapNode(popup->getBuyBtn()));
        // Compared as a whole list, so a second grant from the same tap would fail as well as a
        // wrong name.
        EXPECT_EQ(m_bought, std::vector<std::string>{c.pack});
        // A single false: the recorder ran once and no popup was open then. Granting before
        // closing would give true here.
        EXPECT_EQ(m_openAtBuy, std::vector<bool>{false});
        EXPECT_EQ(okSounds(), sounds + 1);
        // The type stays on the closed popup until it is shown again. It is what tells the close
        // to leave the dark back on.
        EXPECT_EQ(popup->getCloseType(), UIPackOfferPopup::CLOSE_TYPE_BUY);
        step(kSettle);
        EXPECT_FALSE(ui()->IsOpenPopup(c.type));
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(hud()->getLastSetHudMode(), static_cast<int>(HUD_MODE_POPUP_CLOSE_IN_HOME));
        // The dark back stays on for the reward overlay.
        EXPECT_TRUE(backShown());
        step(kQuiet);
    }
}

// No recorder is set, so the tap goes through the whole grant. Each offer gets a fresh boot
// because a grant changes coins, items and saved state, and the special pack can only go from not
// bought to bought once.
TEST_F(PackOfferPopupsTest, TheRealGrantAddsThePackShowsItAndTheSpecialButtonHides) {
    struct Case {
        ePOPUPTYPE type;
        // The full contents list, zeros included. It is both what the overlay must show and the
        // source of the expected item increases.
        std::vector<int> shown;
        int coins;
        bool specialBought;
    };
    const Case cases[] = {
        {POPUP_BEGINNERS_PACK, {5000, 3600, 0, 0, 0, 0, 3, 3, 3, 3, 0}, 5000, false},
        {POPUP_SPECIAL_PACK, {3000, 7200, 1, 3, 3, 3, 3, 3, 0, 3, 0}, 3000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.type));
        bootHome();
        // The first beginner offer runs.
        DataInfo* beginnerTopic = topic(UserSaveData::BEGINNERS_PACK);
        // Three days, so the offer cannot run out during the test and its state afterwards depends
        // on the buy alone.
        beginnerTopic->SetBeginnersPackRemainTime(259200);
        step(2);
        ASSERT_EQ(beginnerTopic->GetBeginnersPackCondition(), DataInfo::BEGINNERS_PACK_FIRST_OPEN);
        UIBaseBtn* special = hud()->FindUIBtn(UI_TYPE_SPECIAL_PACK_BTN);
        ASSERT_NE(special, nullptr);
        // The button has to be visible beforehand, or finding it hidden at the end would prove
        // nothing.
        ASSERT_TRUE(special->isVisible());
        DataInfo* items = topic(UserSaveData::INGAME_ITEM_INFO);
        // Coins and items are compared as increases, so the test does not depend on what the
        // player owns at the start.
        const int coins = topic(UserSaveData::COIN_INFO)->GetCoinCount();
        std::vector<int> itemsBefore;
        for (int k = 0; k < 4; ++k) itemsBefore.push_back(items->GetInGameItemCount(k));

        UIPackOfferPopup* popup = openShown(c.type);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(harness().tapNode(popup->getBuyBtn()));
        step(kSettle);

        EXPECT_EQ(topic(UserSaveData::COIN_INFO)->GetCoinCount(), coins + c.coins);
        for (int k = 0; k < 4; ++k) {
            // Item kind k is entry REWARD_INGAME_ITEM_1 + k of the contents. A zero there means
            // that the count must stay as it was.
            const int added = c.shown[static_cast<std::size_t>(DataInfo::REWARD_INGAME_ITEM_1 + k)];
            EXPECT_EQ(items->GetInGameItemCount(k), itemsBefore[static_cast<std::size_t>(k)] + added) << k;
        }
        ASSERT_NE(overlay(), nullptr);
        EXPECT_EQ(overlay()->getRewardCounts(), c.shown);
        EXPECT_TRUE(overlay()->isVisible());
        EXPECT_TRUE(backShown());
        const DataInfo::eSpecialPackCondition specialState =
            c.specialBought ? DataInfo::SPECIAL_PACK_BOUGHT : DataInfo::SPECIAL_PACK_INIT;
        EXPECT_EQ(topic(UserSaveData::SPECIAL_PACK_INFO)->GetSpecialPackCondition(), specialState);
        // For the beginner pack the key must not be written at all, not even with its starting
        // value.
        EXPECT_EQ(lastSaved("SpecialPackCondition"), c.specialBought ? "1" : "");
        // The beginner offer goes on as it was.
        EXPECT_EQ(beginnerTopic->GetBeginnersPackCondition(), DataInfo::BEGINNERS_PACK_FIRST_OPEN);
        step(kQuiet);
        // Read only after the extra frames, when the home buttons have finished moving. A beginner
        // buy leaves the special button in place.
        EXPECT_EQ(special->isVisible(), !c.specialBought);
        harness().teardown();
    }
}

// ---- the closes ---------------------------------------------------------------------------------

TEST_F(PackOfferPopupsTest, EveryCloseSetsTheHomeModeAndOnlyAPlainOneTurnsTheBackOff) {
    enum class Way { CloseButton, Outside, Buy };
    struct Case {
        const char* name;
        Way way;
        // How many more OK sounds the close adds. A tap outside the board closes silently.
        int sounds;
        bool backAfter;
    };
    const Case cases[] = {
        {"the close button", Way::CloseButton, 1, false},
        {"a tap outside the board", Way::Outside, 0, false},
        {"the buy button", Way::Buy, 1, true},
    };
    bootHome();
    recordBuys();
    for (ePOPUPTYPE type : kOffers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(nameOf(type)) + ", " + c.name);
            UIPackOfferPopup* popup = openShown(type);
            ASSERT_NE(popup, nullptr);
            // The back must be on before the close, or finding it off afterwards would say nothing
            // about the close.
            ASSERT_TRUE(backShown());
            const int sounds = okSounds();
            switch (c.way) {
                case Way::CloseButton: ASSERT_TRUE(harness().tapNode(popup->getCloseBtn())); break;
                case Way::Outside: harness().tap(5.f, 5.f); break;
                // With the recorder set no reward overlay follows, so the state of the back
                // afterwards is the popup's doing alone.
                case Way::Buy: ASSERT_TRUE(harness().tapNode(popup->getBuyBtn())); break;
            }
            step(kSettle);
            EXPECT_FALSE(ui()->IsOpenPopup(type));
            EXPECT_EQ(okSounds() - sounds, c.sounds);
            EXPECT_EQ(hud()->getLastSetHudMode(), static_cast<int>(HUD_MODE_POPUP_CLOSE_IN_HOME));
            EXPECT_EQ(backShown(), c.backAfter);
            // The recorded buy leaves the back on with no overlay to end it. Turning it off by
            // hand keeps it from making the next case's check pass before that popup has shown it.
            if (c.backAfter) hud()->ShowBackBG(false);
            step(kQuiet);
        }
    }
}

// The close type is kept on the popup object, which is reused for the next show. If showing it did
// not reset the type, a plain close after an earlier buy would still leave the dark back on.
TEST_F(PackOfferPopupsTest, AReopeningAfterABuyClearsTheCloseType) {
    bootHome();
    recordBuys();
    for (ePOPUPTYPE type : kOffers) {
        SCOPED_TRACE(nameOf(type));
        UIPackOfferPopup* popup = openShown(type);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(harness().tapNode(popup->getBuyBtn()));
        step(kSettle);
        ASSERT_EQ(popup->getCloseType(), UIPackOfferPopup::CLOSE_TYPE_BUY);
        step(kQuiet);

        // The returned pointer is not needed: the popup opened again is the same object, and the
        // check below reads it through the earlier pointer.
        openShown(type);
        EXPECT_EQ(popup->getCloseType(), UIPackOfferPopup::CLOSE_TYPE_NORMAL);
        // So its next plain close fades the back out.
        ASSERT_TRUE(harness().tapNode(popup->getCloseBtn()));
        step(kSettle);
        EXPECT_FALSE(backShown());
        step(kQuiet);
    }
}

// ---- the buy button and its badge ---------------------------------------------------------------

TEST_F(PackOfferPopupsTest, TheBuyButtonAndTheBadgeMirrorEachOtherOnEveryPhase) {
    bootHome();
    recordBuys();
    for (ePOPUPTYPE type : kOffers) {
        SCOPED_TRACE(nameOf(type));
        // Opened directly instead of through openShown, because that helper waits until the show
        // has ended and this test needs it still running.
        ui()->OpenPopup(type);
        // Shown but still opening: every phase mirrors, and a release does nothing further.
        step(1);
        UIPackOfferPopup* popup = offer(type);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->isVisible());
        // This is what makes the releases below harmless. Once the show has ended, a release on
        // the buy button would buy and close. No frame is stepped inside the loops, so the show
        // cannot end halfway.
        ASSERT_TRUE(EventManager::GetInstance()->IsPopupActionEventRunning());
        platform::ui::PushButton* buy = popup->getBuyBtn();
        platform::ui::PushButton* badge = popup->getSaleBtn();
        const int sounds = okSounds();
        // Two senders, four phases and two highlight states make sixteen combinations for each
        // offer.
        for (platform::ui::PushButton* sender : {buy, badge}) {
            platform::ui::PushButton* partner = sender == buy ? badge : buy;
            for (TouchEventType phase : kPhases) {
                for (bool lit : {true, false}) {
                    SCOPED_TRACE(std::string(sender == buy ? "buy" : "badge") + " phase " + std::to_string(phase) +
                                 (lit ? " lit" : " unlit"));
                    sender->setHighlighted(lit);
                    // The partner starts in the opposite state, so a match afterwards can only
                    // come from the mirroring.
                    partner->setHighlighted(!lit);
                    popup->touchEvent(sender, phase);
                    EXPECT_EQ(partner->isHighlighted(), lit);
                }
            }
        }
        // The close button has no partner: touching it changes neither.
        buy->setHighlighted(false);
        // The two are set apart on purpose: mirroring in either direction would change one of
        // them.
        badge->setHighlighted(true);
        popup->touchEvent(popup->getCloseBtn(), platform::ui::kTouchBegan);
        EXPECT_FALSE(buy->isHighlighted());
        EXPECT_TRUE(badge->isHighlighted());
        badge->setHighlighted(false);
        // With the show over, the popup is still open and nothing was bought, so the releases sent
        // during the opening were dropped and not saved for later.
        step(kSettle);
        EXPECT_TRUE(ui()->IsOpenPopup(type));
        EXPECT_EQ(okSounds(), sounds);
        EXPECT_TRUE(m_bought.empty());
        ui()->ClosePopup(false);
        step(kQuiet);
    }
}

// Goes through real touches at screen points instead of calling touchEvent, so it also covers
// which of the two overlapping buttons takes the touch.
TEST_F(PackOfferPopupsTest, PressingTheBadgeLightsBothAndItsReleaseNeitherBuysNorCloses) {
    bootHome();
    recordBuys();
    for (ePOPUPTYPE type : kOffers) {
        SCOPED_TRACE(nameOf(type));
        UIPackOfferPopup* popup = openShown(type);
        ASSERT_NE(popup, nullptr);
        platform::ui::PushButton* buy = popup->getBuyBtn();
        platform::ui::PushButton* badge = popup->getSaleBtn();
        const int sounds = okSounds();

        // The middle of the badge in its own space, turned into a world point. This takes in the
        // badge's scale and the button it hangs on.
        const Vec2 onBadge = badge->toWorld(Vec2(badge->contentSize().width / 2.f, badge->contentSize().height / 2.f));
        harness().touchDown(onBadge.x, onBadge.y);
        EXPECT_TRUE(badge->isHighlighted());
        EXPECT_TRUE(buy->isHighlighted());
        harness().touchUp(onBadge.x, onBadge.y);
        EXPECT_FALSE(badge->isHighlighted());
        EXPECT_FALSE(buy->isHighlighted());
        step(kSettle);
        EXPECT_TRUE(ui()->IsOpenPopup(type));
        EXPECT_TRUE(popup->isVisible());
        EXPECT_TRUE(m_bought.empty());
        EXPECT_EQ(okSounds(), sounds);
        EXPECT_EQ(popup->getCloseType(), UIPackOfferPopup::CLOSE_TYPE_NORMAL);

        // A press on the buy button lights the badge with it.
        const Vec2 onBuy = buy->toWorld(Vec2(20.f, buy->contentSize().height / 2.f));
        harness().touchDown(onBuy.x, onBuy.y);
        EXPECT_TRUE(buy->isHighlighted());
        EXPECT_TRUE(badge->isHighlighted());
        // A cancel ends the press without the release that would buy the pack and close the popup.
        harness().touchCancel(onBuy.x, onBuy.y);
        EXPECT_FALSE(badge->isHighlighted());
        EXPECT_TRUE(m_bought.empty());
        ui()->ClosePopup(false);
        step(kQuiet);
    }
}

// ---- the touches the popups ignore --------------------------------------------------------------

TEST_F(PackOfferPopupsTest, TouchesWhileHiddenOrWhileAPopupActionRunsAreIgnored) {
    // Hidden and busy are separate reasons to ignore a touch. The last case shows that the busy
    // check covers any popup's show, not just the touched popup's own.
    enum class When { Hidden, Opening, OtherOpening };
    struct Case {
        const char* name;
        When when;
    };
    const Case cases[] = {
        {"hidden after a close", When::Hidden},
        {"while its show runs", When::Opening},
        {"while another popup's show runs", When::OtherOpening},
    };
    bootHome();
    recordBuys();
    for (ePOPUPTYPE type : kOffers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(nameOf(type)) + ", " + c.name);
            UIPackOfferPopup* popup = nullptr;
            switch (c.when) {
                case When::Hidden:
                    popup = openShown(type);
                    ASSERT_NE(popup, nullptr);
                    ui()->ClosePopup(false);
                    step(kSettle);
                    ASSERT_FALSE(popup->isVisible());
                    break;
                case When::Opening:
                    ui()->OpenPopup(type);
                    // One frame is enough for the popup to exist and be found while its show is
                    // still running.
                    step(1);
                    popup = offer(type);
                    break;
                case When::OtherOpening:
                    popup = openShown(type);
                    // The other offer opens on top; its show is the running popup action.
                    ui()->OpenPopup(type == POPUP_BEGINNERS_PACK ? POPUP_SPECIAL_PACK : POPUP_BEGINNERS_PACK);
                    break;
            }
            ASSERT_NE(popup, nullptr);
            const bool visible = popup->isVisible();
            // The size is compared afterwards to show that the releases neither closed nor opened
            // a popup, whichever case is running.
            const std::size_t openBefore = ui()->GetRenderList().size();
            const int sounds = okSounds();
            // The release is the phase that buys or closes once the show has ended, so it is sent
            // from all three buttons.
            for (platform::ui::PushButton* sender : {popup->getBuyBtn(), popup->getCloseBtn(), popup->getSaleBtn()}) {
                popup->touchEvent(sender, platform::ui::kTouchEnded);
            }
            if (c.when == When::Hidden) {
                // Not even the highlights follow each other.
                popup->getBuyBtn()->setHighlighted(true);
                // While opening, the highlights do follow each other; while hidden they must not.
                // So the popup has to check that it is visible before it mirrors, and check for a
                // running popup action only after that.
                popup->getSaleBtn()->setHighlighted(false);
                popup->touchEvent(popup->getBuyBtn(), platform::ui::kTouchBegan);
                EXPECT_FALSE(popup->getSaleBtn()->isHighlighted());
                popup->getBuyBtn()->setHighlighted(false);
            }
            EXPECT_EQ(okSounds(), sounds);
            EXPECT_TRUE(m_bought.empty());
            EXPECT_EQ(popup->getCloseType(), UIPackOfferPopup::CLOSE_TYPE_NORMAL);
            EXPECT_EQ(ui()->GetRenderList().size(), openBefore);
            EXPECT_EQ(popup->isVisible(), visible);
            // The show has to end first so that the close starts from a settled popup. The third
            // case has two offers open, hence closing all of them.
            step(kSettle);
            ui()->CloseAllPopup();
            step(kQuiet);
            ASSERT_FALSE(ui()->IsOpenPopup());
        }
    }
}

}  // namespace
}  // namespace velmora::test
