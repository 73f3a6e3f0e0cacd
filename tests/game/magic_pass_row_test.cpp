// The magic pass stage row: its making (size, the gauge missing on the last stage, the gold cover
// off with the ticket), the looks drawn from a stage record (every state, claimed or not, the
// ticket held or not, empty tracks, the reward-pass flag, the boundary line), the reward boards
// (one reward with its count, a box with its balloon for two to four), the claims (each reward
// granted in order with one rising icon from the raised point, the flag saved, an empty track
// still saved), the box's balloon, the gold cover both ways, and the level-up steps' timings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game_fixture.h"

#include "events/GamePopupMagicPassItem.h"
#include "events/MagicPassRewardFx.h"
#include "events/UIMagicPassPopup.h"
#include "fx/FxManager.h"
#include "platform/clock.h"
#include "platform/progress.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

// Reads the row's widgets.
struct GamePopupMagicPassItemTestAccess {
    using Row = GamePopupMagicPassItem;
    // The getters return the row's own pointers without passing on ownership, so a result may be
    // used only while the row lives. None checks for null; tests that need a widget assert it, or
    // read it through shown(), which accepts null.
    static platform::ui::PushButton* freeBtn(Row* r) { return r->m_pFreeBtn; }
    static platform::ui::PushButton* goldBtn(Row* r) { return r->m_pGoldBtn; }
    static platform::SpriteNode* freeCheck(Row* r) { return r->m_pFreeCheck; }
    static platform::SpriteNode* goldCheck(Row* r) { return r->m_pGoldCheck; }
    static platform::SpriteNode* freeLock(Row* r) { return r->m_pFreeLock; }
    static platform::SpriteNode* goldLock(Row* r) { return r->m_pGoldLock; }
    static platform::SpriteNode* freeBoard(Row* r) { return r->m_pFreeBoard; }
    static platform::SpriteNode* goldBoard(Row* r) { return r->m_pGoldBoard; }
    static platform::SpriteNode* line(Row* r) { return r->m_pLine; }
    static platform::SpriteNode* lineLowerHalf(Row* r) { return r->m_pLineLowerHalf; }
    static platform::SpriteNode* lineUpperHalf(Row* r) { return r->m_pLineUpperHalf; }
    static platform::SpriteNode* clearLight(Row* r) { return r->m_pClearLight; }
    static platform::ui::PushButton* goldCover(Row* r) { return r->m_pGoldCover; }
};

namespace velmora::test {
namespace {

using Access = GamePopupMagicPassItemTestAccess;
using Reward = DataInfo::tagMAGIC_PASS_REWARD_INFO;
using Stage = DataInfo::tagMAGIC_PASS_REWARD;

constexpr const char* kOkSound = "sound/OK_Btn.ogg";
constexpr const char* kCardSound = "sound/Card.ogg";
constexpr const char* kGiftOutSound = "sound/Gift_Out.ogg";
// Step counts are frames at 60 per second. Expressions such as kFps * 26 / 10 multiply first so
// that integer division stays exact: 60 * 26 / 10 is 156 frames, or 2.6 s.
constexpr int kFps = 60;

// Kinds are passed as plain numbers and cast. The claim tests show what some of them pay into: 0
// adds coins, 1 infinite heart minutes, 4 booster 1 and 7 in-game item 1.
Reward reward(int kind, int count) { return Reward{static_cast<DataInfo::eRewardItemKind>(kind), count}; }

// Builds a record that is not part of the pass topic. By default both tracks hold one reward, so a
// test that wants an empty track must pass {} explicitly. The claimed flags are not set here and
// keep the record's own defaults.
Stage stage(int order, int state, std::vector<Reward> free = {reward(0, 100)},
            std::vector<Reward> gold = {reward(6, 1)}) {
    Stage s;
    s.nOrder = order;
    s.nCondition = 2;
    s.eState = static_cast<eMAGIC_PASS_REWARD_TYPE>(state);
    s.vecFreeRewards = std::move(free);
    s.vecGoldRewards = std::move(gold);
    return s;
}

// A missing widget counts as hidden. EXPECT_FALSE(shown(x)) therefore also passes when x is null,
// which is why tests assert the pointer first where its existence matters.
bool shown(platform::Node* node) { return node && node->isVisible(); }

class MagicPassRowTest : public GameFixture {
protected:
    // Rows go before the base fixture tears the game down, as they hang on its scene.
    // removeFromParent drops the scene's reference and release drops the one from new. Clearing
    // the list matters because tests that boot twice call TearDown themselves and gtest calls it
    // once more at the end; the second pass must not release the same rows again.
    void TearDown() override {
        for (GamePopupMagicPassItem* row : m_rows) {
            row->removeFromParent();
            row->release();
        }
        m_rows.clear();
        GameFixture::TearDown();
    }

    // A later launch at home with the pass open (three clears) in its sample season.
    void bootHome(bool ticket = false) {
        GameBootOptions options;
        // In MagicPassInfo the stage records are split by # and their fields by _. The last two
        // fields are the free and gold claims: claiming gold on stage 1 turns 1_1_3_0_0 into
        // 1_1_3_0_1, which the claim tests look for. Both stages start unclaimed.
        options.store = {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::String("OptionInfo", "0#1#1#1#"), StoreEntry::Int("GameClearCount", 3),
                         // The pass (feature 11, open from level 3) already introduced.
                         StoreEntry::String("OpenInfo", "(11#3#1)"), StoreEntry::Int("MagicPassFewTimes", 2),
                         StoreEntry::String("MagicPassInfo", "1_1_3_0_0#2_0_1_0_0"),
                         StoreEntry::Bool("GoldTicketBuyCheck", ticket),
                         // Today's calendar day is claimed: no reward overlay waits for a tap.
                         StoreEntry::Int("LastGetRewardTimeStamp",
                                         static_cast<int>(platform::kDefaultClockStartSeconds))};
        // A fatal assertion in a helper returns from the helper alone, so after a failure here the
        // calling test still runs on.
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        // The first wait lets home settle, then whatever popups came up are closed and given a
        // second to finish. The order matters, since a popup action still running would make the
        // row ignore claims.
        step(30);
        ui()->CloseAllPopup();
        step(60);
        ASSERT_NE(pass(), nullptr);
        ASSERT_EQ(pass()->GetGoldTicketBuyCheck(), ticket);
        ASSERT_FALSE(EventManager::GetInstance()->IsPopupActionEventRunning());
    }

    static UIManager* ui() { return UIManager::GetInstance(); }
    static DataInfo* topic(UserSaveData::eDATA_INFO t) { return UserSaveData::PeekDataInfo(t); }
    static DataInfo* pass() { return topic(UserSaveData::MAGIC_PASS_INFO); }
    // The pass popup can be found while it is closed: the touch test sets its level-up flag before
    // opening it. The result is null when no such popup exists or it has another type.
    static UIMagicPassPopup* popup() { return dynamic_cast<UIMagicPassPopup*>(ui()->FindPopup(POPUP_MAGIC_PASS)); }

    // A row of `s` on the running scene, owned by the fixture.
    GamePopupMagicPassItem* makeRow(Stage* s, UIMagicPassPopup* owner = nullptr) {
        // new leaves the fixture with one reference and addChild gives the scene its own, so
        // TearDown has to undo both. The row keeps the pointer to the stage and not a copy, which
        // is how claims become visible in the caller's record.
        auto* row = new GamePopupMagicPassItem();
        // This is EXPECT rather than ASSERT because a gtest ASSERT returns without a value and
        // cannot be used in a function that returns a row.
        EXPECT_TRUE(row->fnInit(owner ? owner : popup(), s));
        game()->addChild(row);
        m_rows.push_back(row);
        return row;
    }

    // Counts the plays recorded so far, so tests take the number before an action and compare the
    // difference.
    int sounds(const char* path) const { return static_cast<int>(soundPlays(path).size()); }
    // Calls the row's handler directly, with no hit test, so it also reaches a button that is
    // hidden at the moment. The claim test uses this to press a button that has already
    // disappeared.
    static void tapEnded(GamePopupMagicPassItem* row, platform::ui::WidgetNode* widget) {
        row->CBBtnEvent(widget, platform::ui::kTouchEnded);
    }

    std::vector<GamePopupMagicPassItem*> m_rows;
};

// ---- making ----------------------------------------------------------------------------------------

TEST_F(MagicPassRowTest, RowIsAColumnWithAGaugeUnlessLastAndACoverOffWithTheTicket) {
    // The ticket is part of the stored data, so each value needs its own boot, and the loop ends
    // with a TearDown to make room for the next one.
    for (bool ticket : {false, true}) {
        SCOPED_TRACE(ticket ? "ticket held" : "no ticket");
        bootHome(ticket);
        // Without a stage fnInit refuses and returns false. This row never enters m_rows, so its
        // single reference is released here.
        auto* nullRow = new GamePopupMagicPassItem();
        EXPECT_FALSE(nullRow->fnInit(popup(), nullptr));
        nullRow->release();

        struct Case {
            int order;
            bool gauge;
            const char* badge;
        };
        // The three orders cover the differing cases: the first stage has its own badge picture, a
        // middle stage has the ordinary badge and a gauge, and the last stage has the ordinary
        // badge but no gauge.
        for (const Case& c : {Case{1, true, "main_number_02.png"}, Case{7, true, "main_number.png"},
                              Case{GamePopupMagicPassItem::kLastOrder, false, "main_number.png"}}) {
            SCOPED_TRACE(c.order);
            Stage s = stage(c.order, 3);
            GamePopupMagicPassItem* row = makeRow(&s);
            EXPECT_EQ(row->contentSize(), platform::Size(180.f, 480.f));
            EXPECT_EQ(row->getStage(), &s);
            EXPECT_EQ(row->getGaugeFill() != nullptr, c.gauge);
            ASSERT_NE(row->getHighlightBadge(), nullptr);
            // The highlight is a child of the number badge, so the badge is reached as its parent.
            // It sits at the centre of the 180 by 480 column, which is (90, 240).
            auto* badge = dynamic_cast<platform::SpriteNode*>(row->getHighlightBadge()->parent());
            ASSERT_NE(badge, nullptr);
            EXPECT_EQ(badge->frameName(), c.badge);
            EXPECT_EQ(badge->position(), platform::Vec2(90.f, 240.f));
            ASSERT_NE(Access::goldCover(row), nullptr);
            // The cover is fully transparent yet takes touches. What the ticket changes is whether
            // it is enabled, not how it looks.
            EXPECT_EQ(Access::goldCover(row)->opacity(), 0);
            EXPECT_EQ(Access::goldCover(row)->isEnabled(), !ticket);
            ASSERT_NE(row->getLineLock(), nullptr);
            // x = 180 is the right edge of the column, so the lock lies on the border to the next
            // row.
            EXPECT_EQ(row->getLineLock()->position(), platform::Vec2(180.f, 242.f));
        }
        // Ends this boot by hand so the next one starts from a fresh game.
        TearDown();
    }
}

// ---- looks -----------------------------------------------------------------------------------------

TEST_F(MagicPassRowTest, LooksFollowTheStageRecordTheTicketAndTheRewardPass) {
    bootHome();
    struct Case {
        const char* name;
        int state;
        // The cases fill this struct by position, so adding or moving a field shifts the meaning
        // of every value after it in the table.
        bool freeClaimed, goldClaimed, ticket, emptyFree, emptyGold, rewardPass;
        int order, reached;
        // Expected: free button, check, lock; gold button, check, lock; highlight; gauge % (-1 hidden); line.
        bool freeBtn, freeCheck, freeLock, goldBtn, goldCheck, goldLock, highlight;
        // For a done stage the gauge depends on its order against the reached one: order 4 with 4
        // reached is the boundary and shows 50, order 2 with 4 reached lies behind it and shows
        // 100.
        float gauge;
        bool line;
    };
    // The reward-pass flag moves the boundary back by one: with 5 reached, row 5 still looks
    // locked, row 4 shows the line and 50 %, and row 3 shows 100 %. An empty track counts as
    // claimed and shows its check. Without the ticket an empty gold track shows the lock as well,
    // while a gold track that was really claimed shows the check alone.
    const std::vector<Case> cases = {
        {"locked", 0, false, false, true, false, false, false, 3, 1, 0, 0, 1, 0, 0, 1, 0, -1, false},
        {"current", 1, false, false, true, false, false, false, 2, 1, 0, 0, 1, 0, 0, 1, 0, -1, false},
        {"done, boundary, no ticket", 3, false, false, false, false, false, false, 4, 4, 1, 0, 0, 0, 0, 1, 1, 50, true},
        {"done, behind, ticket", 3, false, false, true, false, false, false, 2, 4, 1, 0, 0, 1, 0, 0, 1, 100, false},
        {"filled, both claimed", 2, true, true, false, false, false, false, 2, 4, 0, 1, 0, 0, 1, 0, 1, 100, false},
        {"free claimed, ticket", 3, true, false, true, false, false, false, 2, 4, 0, 1, 0, 1, 0, 0, 1, 100, false},
        {"empty tracks", 3, false, false, true, true, true, false, 2, 4, 0, 1, 0, 0, 1, 0, 1, 100, false},
        {"empty gold, no ticket", 3, false, false, false, false, true, false, 2, 4, 1, 0, 0, 0, 1, 1, 1, 100, false},
        {"reward pass, about to be revealed", 3, false, false, true, false, false, true, 5, 5, 0, 0, 1, 0, 0, 1, 0, -1,
         false},
        {"reward pass, old boundary", 3, false, false, true, false, false, true, 4, 5, 1, 0, 0, 1, 0, 0, 1, 50, true},
        {"reward pass, behind", 3, false, false, true, false, false, true, 3, 5, 1, 0, 0, 1, 0, 0, 1, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s = stage(c.order, c.state, c.emptyFree ? std::vector<Reward>{} : std::vector<Reward>{reward(0, 100)},
                        c.emptyGold ? std::vector<Reward>{} : std::vector<Reward>{reward(6, 1)});
        s.bFreeClaimed = c.freeClaimed;
        s.bGoldClaimed = c.goldClaimed;
        GamePopupMagicPassItem* row = makeRow(&s);
        // The ticket and the flag live in the pass topic and not in the stage, so they must be set
        // before fnUpdate draws from them. The ticket carries over between cases and is therefore
        // set again in each.
        pass()->fnMagicPassGoldTicketUpdate(c.ticket);
        pass()->SetRewardPass(c.rewardPass);
        // A second update from another boundary first: every look is set, none is left over.
        row->fnUpdate(c.order);
        row->fnUpdate(c.reached);
        // The topic is shared by all cases, so the flag is cleared once the row is drawn.
        pass()->SetRewardPass(false);

        EXPECT_EQ(shown(Access::freeBtn(row)), c.freeBtn);
        EXPECT_EQ(shown(Access::freeCheck(row)), c.freeCheck);
        EXPECT_EQ(shown(Access::freeLock(row)), c.freeLock);
        EXPECT_EQ(shown(Access::goldBtn(row)), c.goldBtn);
        EXPECT_EQ(shown(Access::goldCheck(row)), c.goldCheck);
        EXPECT_EQ(shown(Access::goldLock(row)), c.goldLock);
        EXPECT_EQ(shown(row->getHighlightBadge()), c.highlight);
        ASSERT_NE(row->getGaugeFill(), nullptr);
        EXPECT_EQ(shown(row->getGaugeFill()), c.gauge >= 0.f);
        // The percentage is compared only where a gauge is expected to show; a case with -1 asks
        // just that it is hidden.
        if (c.gauge >= 0.f) {
            EXPECT_FLOAT_EQ(row->getGaugeFill()->percentage(), c.gauge);
        }
        EXPECT_EQ(shown(Access::line(row)), c.line);
        EXPECT_EQ(shown(row->getLineLock()), c.line);
        // The line-opening animation takes the lock's scale and the line's opacity to 0. At rest
        // they must be 1 and 255, even while hidden, or the line would come back invisible at the
        // next boundary.
        EXPECT_FLOAT_EQ(row->getLineLock()->scale(), 1.f);
        EXPECT_EQ(Access::line(row)->opacity(), 255);
        // The two halves belong to the opening and closing animations and stay hidden in every
        // resting look.
        EXPECT_FALSE(shown(Access::lineLowerHalf(row)));
        EXPECT_FALSE(shown(Access::lineUpperHalf(row)));
    }
}

// ---- reward boards ---------------------------------------------------------------------------------

// The icon buttons of a board or balloon: (picture, count text) in child order.
struct Icon {
    std::string picture;
    std::string count;
    platform::Vec2 position;
    float scale;
};

// Returns the first text among the direct children, or an empty string if there is none. Deeper
// labels are not searched, so a count inside an icon button is found only when that button is
// passed in.
std::string labelText(platform::Node* parent) {
    for (platform::Node* child : parent->children()) {
        if (auto* text = dynamic_cast<platform::TextItem*>(child)) return text->string();
    }
    return std::string();
}

// Looks at direct children only. Asking a board therefore never returns the icons in its box's
// balloon; the balloon has to be passed itself.
std::vector<Icon> iconsIn(platform::Node* parent) {
    std::vector<Icon> out;
    for (platform::Node* child : parent->children()) {
        auto* button = dynamic_cast<platform::ui::PushButton*>(child);
        // The box is a push button too, so it is left out by name. A board with several rewards
        // then gives an empty list, which the box test relies on.
        if (!button || button->name() == GamePopupMagicPassItem::kBoxName) continue;
        // Buttons with this picture are not reward icons. Counting them would break the check that
        // a single reward gives exactly one icon.
        if (button->normalImageName() == "main_get.png") continue;
        out.push_back({button->normalImageName(), labelText(button), button->position(), button->scale()});
    }
    return out;
}

TEST_F(MagicPassRowTest, OneRewardShowsItsIconAndCountAndSeveralGoInABoxBalloon) {
    bootHome();
    // One reward: the icon at 0.6 above the middle, the count beside it.
    struct Single {
        Reward r;
        const char* picture;
        const char* text;
    };
    // Kind 1 is counted in minutes and written with an m, so 45 reads 45m. The other kinds here
    // are amounts with an x in front, so 150 reads x150.
    for (const Single& c : {Single{reward(1, 45), "a_icon_item_09.png", "45m"},
                            Single{reward(0, 150), "a_icon_item_10.png", "x150"},
                            Single{reward(8, 2), "a_icon_item_12.png", "x2"},
                            Single{reward(10, 3), "a_icon_item_11.png", "x3"}}) {
        SCOPED_TRACE(c.text);
        // The gold track is left empty so that this case exercises the free board alone.
        Stage s = stage(2, 3, {c.r}, {});
        GamePopupMagicPassItem* row = makeRow(&s);
        platform::SpriteNode* board = Access::freeBoard(row);
        ASSERT_NE(board, nullptr);
        const platform::Size size = board->contentSize();
        const std::vector<Icon> icons = iconsIn(board);
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(icons[0].picture, c.picture);
        EXPECT_FLOAT_EQ(icons[0].scale, 0.6f);
        EXPECT_EQ(icons[0].position, platform::Vec2(size.width * 0.5f, size.height * 0.5f + 15.f));
        // For a single reward the count is a child of the board, beside the icon, whereas in a
        // balloon it is a child of the icon button. Comparing the whole list also proves there is
        // exactly one text on the board.
        std::vector<std::string> texts;
        for (platform::Node* child : board->children()) {
            if (auto* text = dynamic_cast<platform::TextItem*>(child)) texts.push_back(text->string());
        }
        EXPECT_EQ(texts, std::vector<std::string>{c.text});
        EXPECT_EQ(board->childByName(GamePopupMagicPassItem::kBoxName), nullptr);
    }

    // Two to four rewards (and the first four of more): a box with a hidden balloon of icons.
    const std::vector<Reward> five = {reward(0, 500), reward(3, 1), reward(4, 2), reward(5, 3), reward(9, 4)};
    // Places are fractions of the board's size, indexed by n - 2. Two rewards share the upper row
    // and a third goes lower left. With four, the third moves to lower right and the fourth takes
    // lower left, so the order runs round the square. The last entry repeats the four-reward
    // layout for n = 5.
    const std::vector<std::vector<platform::Vec2>> places = {
        {{0.325f, 0.6f}, {0.675f, 0.6f}},
        {{0.325f, 0.6f}, {0.675f, 0.6f}, {0.325f, 0.3f}},
        {{0.325f, 0.6f}, {0.675f, 0.6f}, {0.675f, 0.3f}, {0.325f, 0.3f}},
        {{0.325f, 0.6f}, {0.675f, 0.6f}, {0.675f, 0.3f}, {0.325f, 0.3f}},
    };
    // One picture for each of the first four rewards, in their order. The fifth reward has none
    // because the balloon stops at four.
    const char* const pictures[] = {"a_icon_item_10.png", "a_icon_item_05.png", "a_icon_item_03.png",
                                    "a_icon_item_07.png"};
    for (std::size_t n = 2; n <= 5; ++n) {
        for (bool free : {true, false}) {
            SCOPED_TRACE(std::to_string(n) + (free ? " free" : " gold"));
            const std::vector<Reward> rewards(five.begin(), five.begin() + static_cast<long>(n));
            // The other track is empty, so the box and balloon found below can only come from the
            // track under test.
            Stage s = free ? stage(3, 3, rewards, {}) : stage(3, 3, {}, rewards);
            GamePopupMagicPassItem* row = makeRow(&s);
            platform::SpriteNode* board = free ? Access::freeBoard(row) : Access::goldBoard(row);
            const platform::Size size = board->contentSize();
            auto* box = dynamic_cast<platform::ui::PushButton*>(board->childByName(GamePopupMagicPassItem::kBoxName));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->normalImageName(), free ? "main_smallboard_box01.png" : "main_smallboard_box02.png");
            EXPECT_EQ(box->position(), platform::Vec2(size.width * 0.5f, size.height * 0.5f + 25.f));
            platform::Node* balloon = box->childByName(GamePopupMagicPassItem::kBalloonName);
            ASSERT_NE(balloon, nullptr);
            EXPECT_FALSE(balloon->isVisible());
            // The balloon sits 190 to the right of the box's origin on both tracks, and on the
            // gold one it is also 30 higher.
            EXPECT_EQ(balloon->position(), free ? platform::Vec2(190.f, 0.f) : platform::Vec2(190.f, 30.f));
            const std::vector<Icon> icons = iconsIn(balloon);
            const std::vector<platform::Vec2>& at = places[n - 2];
            // For n = 5 the expected list has four places, so this is where a fifth icon would be
            // caught. It also keeps the index within pictures.
            ASSERT_EQ(icons.size(), at.size());
            for (std::size_t i = 0; i < icons.size(); ++i) {
                EXPECT_EQ(icons[i].picture, pictures[i]);
                EXPECT_EQ(icons[i].count, "x" + std::to_string(five[i].nCount));
                EXPECT_FLOAT_EQ(icons[i].scale, 0.3f);
                // Positions are scaled by the board's size and not the balloon's, though the icons
                // are children of the balloon.
                EXPECT_EQ(icons[i].position, platform::Vec2(size.width * at[i].x, size.height * at[i].y));
            }
            EXPECT_TRUE(iconsIn(board).empty());
        }
    }
}

// ---- claims ----------------------------------------------------------------------------------------

TEST_F(MagicPassRowTest, ClaimGrantsEveryRewardInOrderWithOneRisingIconEachAndSaves) {
    // The ticket is needed here because without it the gold track shows its lock instead of the
    // button.
    bootHome(/*ticket=*/true);
    DataInfo* coins = topic(UserSaveData::COIN_INFO);
    DataInfo* boosters = topic(UserSaveData::BOOSTER_INFO);
    DataInfo* items = topic(UserSaveData::INGAME_ITEM_INFO);
    auto* overlay = dynamic_cast<MagicPassRewardFx*>(FxManager::GetInstance()->GetFx(FxManager::FX_MAGIC_PASS_REWARD));
    ASSERT_NE(overlay, nullptr);

    // Three gold rewards on the topic's own stage 1, so the save carries the claim.
    Stage* first = pass()->fnGetMagicPassInfo(1);
    ASSERT_NE(first, nullptr);
    // The rewards are replaced in the topic's live record. The three kinds pay into three
    // different topics, so each grant can be checked on its own: 120 coins, 2 of booster 1 and 3
    // of in-game item 1.
    first->vecGoldRewards = {reward(0, 120), reward(4, 2), reward(7, 3)};
    GamePopupMagicPassItem* row = makeRow(first);
    // With 1 as the reached order this done stage is drawn as the boundary, which shows its claim
    // buttons.
    row->fnUpdate(1);
    platform::ui::PushButton* button = Access::goldBtn(row);
    ASSERT_TRUE(shown(button));

    const int coinsBefore = coins->GetCoinCount();
    const int boosterBefore = boosters->GetBoosterCount(1);
    const int itemBefore = items->GetInGameItemCount(1);
    // New icons are appended to the overlay's children, so this count is also the index of the
    // first icon the claim adds.
    const std::size_t overlayBefore = overlay->childCount();
    const int okBefore = sounds(kOkSound);
    const std::size_t savesBefore = storeWrites("MagicPassInfo").size();
    // This tap goes through the harness to the button node, unlike tapEnded, so it also proves the
    // button is wired to the claim.
    ASSERT_EQ(harness().tapNode(button).ok, true);

    EXPECT_EQ(sounds(kOkSound), okBefore + 1);
    EXPECT_EQ(coins->GetCoinCount(), coinsBefore + 120);
    EXPECT_EQ(boosters->GetBoosterCount(1), boosterBefore + 2);
    EXPECT_EQ(items->GetInGameItemCount(1), itemBefore + 3);
    EXPECT_EQ(overlay->getFlyingCount(), 3);
    ASSERT_EQ(overlay->childCount(), overlayBefore + 3);
    // Every icon starts at the button's place raised by 150, and by the overlay's own 20.
    const platform::Vec2 from =
        Access::goldBoard(row)->toWorld(button->position() + platform::Vec2(0.f, 150.f)) + platform::Vec2(0.f, 20.f);
    // The order matches the rewards' order, since the icons are added as the grants are made.
    const char* const pictures[] = {"a_icon_item_10.png", "a_icon_item_03.png", "a_icon_item_02.png"};
    for (std::size_t i = 0; i < 3; ++i) {
        auto* icon = dynamic_cast<platform::SpriteNode*>(overlay->children()[overlayBefore + i]);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->frameName(), pictures[i]);
        // No frame has been stepped since the tap, so all three icons are still at their common
        // starting point. A step before this check could move them.
        EXPECT_EQ(overlay->toWorld(icon->position()), from);
    }
    EXPECT_TRUE(first->bGoldClaimed);
    EXPECT_FALSE(first->bFreeClaimed);
    const auto saves = storeWrites("MagicPassInfo");
    // Three rewards lead to one write, so the save comes once per claim and not once per reward.
    ASSERT_EQ(saves.size(), savesBefore + 1);
    // rfind with position 0 tests whether the text starts with the prefix. Only stage 1's record
    // is compared; the rest of the save may differ.
    EXPECT_EQ(saves.back().value.rfind("1_1_3_0_1", 0), 0u) << saves.back().value;
    // The test makes no further fnUpdate call, so the claim itself must have redrawn the row.
    EXPECT_FALSE(shown(button));
    EXPECT_TRUE(shown(Access::goldCheck(row)));
    EXPECT_FALSE(shown(Access::goldLock(row)));

    // A claimed track grants nothing again.
    tapEnded(row, button);
    // The button is hidden by now but its handler was called directly, so it is the claimed flag
    // that stops a second grant and a second save.
    EXPECT_EQ(coins->GetCoinCount(), coinsBefore + 120);
    EXPECT_EQ(storeWrites("MagicPassInfo").size(), savesBefore + 1);
}

TEST_F(MagicPassRowTest, InfiniteHeartMinutesAreGrantedAsSecondsAndAnEmptyTrackStillSaves) {
    bootHome();
    // Taken before the claim as the base for the stored end time.
    const int now = static_cast<int>(platform::clock::nowSeconds());
    Stage* first = pass()->fnGetMagicPassInfo(1);
    ASSERT_NE(first, nullptr);
    first->vecFreeRewards = {reward(1, 45)};
    first->vecGoldRewards = {};
    GamePopupMagicPassItem* row = makeRow(first);
    row->fnUpdate(1);
    EXPECT_EQ(labelText(Access::freeBoard(row)), "45m");

    tapEnded(row, Access::freeBtn(row));
    const auto hearts = storeWrites("HeartInfTimeStamp");
    ASSERT_FALSE(hearts.empty());
    // 45 minutes are 45 * 60 = 2700 seconds from now. The tolerance of 2 allows for the clock
    // moving on between the two readings.
    EXPECT_NEAR(std::stoi(hearts.back().value) - now, 2700, 2);
    EXPECT_TRUE(first->bFreeClaimed);
    EXPECT_EQ(storeWrites("MagicPassInfo").back().value.rfind("1_1_3_1_0", 0), 0u);

    // The empty gold track: nothing granted, the flag still set and saved.
    const std::size_t savesBefore = storeWrites("MagicPassInfo").size();
    const int coinsBefore = topic(UserSaveData::COIN_INFO)->GetCoinCount();
    // An empty track shows its check and no button, so the handler is called directly with the
    // hidden one.
    row->CBBtnEvent(Access::goldBtn(row), platform::ui::kTouchEnded);
    EXPECT_TRUE(first->bGoldClaimed);
    EXPECT_EQ(storeWrites("MagicPassInfo").size(), savesBefore + 1);
    EXPECT_EQ(storeWrites("MagicPassInfo").back().value.rfind("1_1_3_1_1", 0), 0u);
    EXPECT_EQ(topic(UserSaveData::COIN_INFO)->GetCoinCount(), coinsBefore);
}

TEST_F(MagicPassRowTest, TouchesOtherThanAnEndedTapOrDuringALevelUpOrPopupActionDoNothing) {
    bootHome();
    Stage s = stage(1, 3);
    GamePopupMagicPassItem* row = makeRow(&s);
    row->fnUpdate(1);
    // Uses the right button with the wrong touch types, so the type alone must make the row ignore
    // the event.
    for (int type : {platform::ui::kTouchBegan, platform::ui::kTouchMoved, platform::ui::kTouchCancelled}) {
        row->CBBtnEvent(Access::freeBtn(row), type);
    }
    EXPECT_FALSE(s.bFreeClaimed);
    // The level-up production owns the rows: neither a claim nor the gold cover answers.
    popup()->setLevelUpPD(true);
    tapEnded(row, Access::freeBtn(row));
    row->CBFakeBtnEvent(Access::goldCover(row), platform::ui::kTouchEnded);
    EXPECT_FALSE(s.bFreeClaimed);
    // The cover would open this popup when no ticket is held, as here, so its staying closed shows
    // that the level-up flag blocked the cover too.
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_MAGIC_PASS_BUY));
    popup()->setLevelUpPD(false);
    // An opening popup runs its tagged show: claims wait for it.
    ui()->OpenPopup(POPUP_MAGIC_PASS);
    // Makes sure the blocking state is really on; otherwise the ignored tap below would prove
    // nothing.
    ASSERT_TRUE(EventManager::GetInstance()->IsPopupActionEventRunning());
    tapEnded(row, Access::freeBtn(row));
    EXPECT_FALSE(s.bFreeClaimed);
    step(60);
    ASSERT_FALSE(EventManager::GetInstance()->IsPopupActionEventRunning());
    // The same tap that was ignored before now succeeds. That shows the earlier refusals came from
    // the level-up and popup guards and not from the row or its stage.
    tapEnded(row, Access::freeBtn(row));
    EXPECT_TRUE(s.bFreeClaimed);
}

TEST_F(MagicPassRowTest, ABoxTapTogglesItsBalloonAndHidesTheFrontScroll) {
    bootHome();
    ui()->OpenPopup(POPUP_MAGIC_PASS);
    step(60);
    UIMagicPassPopup* owner = popup();
    ASSERT_NE(owner, nullptr);
    platform::SpriteNode* scroll = owner->getFrontScroll();
    // The popup may have no front scroll at this point. A plain sprite is then added as its child,
    // so the taps have something to hide.
    if (!scroll) {
        scroll = platform::SpriteNode::create();
        owner->addChild(scroll);
        owner->setFrontScroll(scroll);
    }
    // Three free rewards are enough to get a box in place of a single icon.
    Stage s = stage(2, 3, {reward(0, 10), reward(3, 1), reward(6, 1)});
    GamePopupMagicPassItem* row = makeRow(&s, owner);
    auto* box = dynamic_cast<platform::ui::PushButton*>(
        Access::freeBoard(row)->childByName(GamePopupMagicPassItem::kBoxName));
    ASSERT_NE(box, nullptr);
    platform::Node* balloon = box->childByName(GamePopupMagicPassItem::kBalloonName);
    const int okBefore = sounds(kOkSound);
    // The first tap opens the balloon and the second closes it. The scroll is shown again before
    // each tap, so both taps must hide it by themselves.
    for (bool expected : {true, false}) {
        scroll->setVisible(true);
        tapEnded(row, box);
        step(12);   // past the sound's replay interval
        EXPECT_EQ(balloon->isVisible(), expected);
        EXPECT_FALSE(scroll->isVisible());
    }
    EXPECT_EQ(sounds(kOkSound), okBefore + 2);
}

// ---- the gold cover --------------------------------------------------------------------------------

TEST_F(MagicPassRowTest, GoldCoverLeadsToTheOfferWithoutTheTicketAndDoesNothingWithIt) {
    for (bool ticket : {false, true}) {
        SCOPED_TRACE(ticket ? "ticket held" : "no ticket");
        bootHome(ticket);
        ui()->OpenPopup(POPUP_MAGIC_PASS);
        step(60);
        UIMagicPassPopup* owner = popup();
        ASSERT_NE(owner, nullptr);
        // Set to a known value first, so that a change to the gold ticket type can only come from
        // the tap, and an unchanged value means the tap was ignored.
        owner->setCloseType(UIMagicPassPopup::CLOSE_TYPE_NORMAL);
        Stage s = stage(1, 3);
        GamePopupMagicPassItem* row = makeRow(&s, owner);
        platform::ui::PushButton* cover = Access::goldCover(row);
        // The cover may be enabled by hand; the held ticket turns it off again at the tap.
        cover->setEnabled(true);
        // The cover has its own handler, apart from the claim buttons' CBBtnEvent.
        row->CBFakeBtnEvent(cover, platform::ui::kTouchEnded);
        if (ticket) {
            EXPECT_FALSE(cover->isEnabled());
            EXPECT_EQ(owner->getCloseType(), UIMagicPassPopup::CLOSE_TYPE_NORMAL);
            EXPECT_FALSE(ui()->IsOpenPopup(POPUP_MAGIC_PASS_BUY));
        } else {
            EXPECT_EQ(owner->getCloseType(), UIMagicPassPopup::CLOSE_TYPE_GOLD_TICKET);
            EXPECT_TRUE(ui()->IsOpenPopup(POPUP_MAGIC_PASS_BUY));
            step(60);
            // Popup 30 waits beneath the offer.
            const std::vector<UIBasePopup*> list = ui()->GetRenderList();
            // The size is asserted before indexing. Lower popups come first in the list, so the
            // pass is at 0 and the offer above it at 1.
            ASSERT_EQ(list.size(), 2u);
            EXPECT_EQ(list[0], owner);
            EXPECT_EQ(list[1], ui()->FindPopup(POPUP_MAGIC_PASS_BUY));
        }
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_MAGIC_PASS));
        TearDown();
    }
}

// ---- the level-up steps ----------------------------------------------------------------------------

TEST_F(MagicPassRowTest, LevelUpStepsRunOnTheirTimings) {
    bootHome(/*ticket=*/true);
    ui()->OpenPopup(POPUP_MAGIC_PASS);
    step(60);
    UIMagicPassPopup* owner = popup();
    ASSERT_NE(owner, nullptr);

    // The row before the reached one: 50 -> 100 % in 0.5 s, then "Card".
    Stage before = stage(4, 3);
    // Order 4 stands for the stage just behind the newly reached 5.
    GamePopupMagicPassItem* previous = makeRow(&before, owner);
    previous->fnUpdate(5);
    int cards = sounds(kCardSound);
    previous->fnGagePreChageAction(7);
    EXPECT_TRUE(shown(previous->getGaugeFill()));
    // Right after the call the gauge reads 0. It takes its starting 50 % once frames run, which is
    // why the next check comes two frames later.
    EXPECT_FLOAT_EQ(previous->getGaugeFill()->percentage(), 0.f);
    step(2);
    // 50 % over 30 frames is about 1.7 % a frame, so the tolerance of 2 allows roughly one frame
    // of progress.
    EXPECT_NEAR(previous->getGaugeFill()->percentage(), 50.f, 2.f);
    // With the two frames before, 32 have passed, just over the 0.5 s the fill takes, so the value
    // must be exactly 100.
    step(kFps / 2);
    EXPECT_FLOAT_EQ(previous->getGaugeFill()->percentage(), 100.f);
    EXPECT_EQ(sounds(kCardSound), cards + 1);

    // The old boundary opens: the line goes clear, the lock and the halves shrink to nothing.
    previous->fnUpdate(4);
    // Needs the fnUpdate above: with 4 as the reached order this row is the boundary, so its line
    // and lock are there to be opened.
    previous->fnOpenGoldLineAction();
    // The line goes clear at once, before any frame, and the halves take its place for the
    // animation.
    EXPECT_EQ(Access::line(previous)->opacity(), 0);
    EXPECT_TRUE(shown(Access::lineLowerHalf(previous)));
    step(kFps / 2 + 2);
    // The lock shrinks in both directions, while the halves are checked on their vertical scale
    // alone.
    EXPECT_FLOAT_EQ(previous->getLineLock()->scale(), 0.f);
    EXPECT_FLOAT_EQ(Access::lineLowerHalf(previous)->scaleY(), 0.f);
    EXPECT_FLOAT_EQ(Access::lineUpperHalf(previous)->scaleY(), 0.f);

    // The reached row (index 0, then 1): its gauge waits 0.5 s and fills to 50 % by 1.0 s, with
    // "Card" only for index 0; at 0.5 s its buttons appear at scale 0 and grow from 1.4 s to 1.7 s,
    // its lock grows, the light sweeps from 1.7 s with "Gift_Out", and at 3.1 s the popup's
    // level-up ends.
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        Stage reached = stage(5, 3);
        GamePopupMagicPassItem* row = makeRow(&reached, owner);
        // Stage 6 is current (state 1), so the popup passes 5 as the reached order.
        pass()->SetRewardPass(true);
        // With the reward-pass flag on, row 5 is drawn as still locked although it has been
        // reached. That is the look the reveal starts from.
        row->fnUpdate(5);
        pass()->SetRewardPass(false);
        ASSERT_FALSE(shown(Access::freeBtn(row)));
        // The popup normally sets this flag around the production. It is set by hand so that the
        // row's clearing it at the end can be seen.
        owner->setLevelUpPD(true);
        cards = sounds(kCardSound);
        const int gifts = sounds(kGiftOutSound);

        row->fnGageChargeAction(index);
        EXPECT_FLOAT_EQ(row->getGaugeFill()->percentage(), 0.f);
        // The checks sit just before and just after each planned moment. This one is at 28 frames
        // and the next at 32, on either side of the 0.5 s mark at frame 30.
        step(kFps / 2 - 2);                                      // 0.47 s
        EXPECT_FLOAT_EQ(row->getGaugeFill()->percentage(), 0.f);
        EXPECT_FALSE(shown(row->getLineLock()));
        step(4);                                                 // 0.53 s
        EXPECT_TRUE(shown(Access::freeBtn(row)));
        EXPECT_TRUE(shown(Access::goldBtn(row)));
        EXPECT_FALSE(shown(Access::freeLock(row)));
        // The button is visible but has no size yet; it starts to grow at 1.4 s. Visibility alone
        // does not tell that it can be seen.
        EXPECT_FLOAT_EQ(Access::freeBtn(row)->scale(), 0.f);
        EXPECT_TRUE(shown(row->getLineLock()));
        step(kFps / 2);                                          // 1.03 s
        EXPECT_FLOAT_EQ(row->getGaugeFill()->percentage(), 50.f);
        EXPECT_EQ(sounds(kCardSound), cards + (index == 0 ? 1 : 0));
        EXPECT_FLOAT_EQ(row->getLineLock()->scale(), 1.f);
        EXPECT_EQ(Access::line(row)->opacity(), 255);
        step(kFps * 6 / 10);                                     // 1.63 s
        // 98 frames have passed, so the growth from 1.4 s to 1.7 s is under way. Only a size above
        // 0 is asked for, which leaves the curve of the growth open.
        EXPECT_GT(Access::freeBtn(row)->scale(), 0.f);
        EXPECT_EQ(sounds(kGiftOutSound), gifts);
        step(kFps / 10);                                         // 1.73 s
        EXPECT_EQ(sounds(kGiftOutSound), gifts + 1);
        step(3);                                                 // 1.78 s
        EXPECT_FLOAT_EQ(Access::freeBtn(row)->scale(), 1.f);
        // The effect hangs under the light by name while the sweep runs, and must be gone again
        // when the level-up ends.
        EXPECT_NE(Access::clearLight(row)->childByName(GamePopupMagicPassItem::kScreenEffectName), nullptr);
        EXPECT_TRUE(owner->getLevelUpPD());
        // 78 - 3 makes up for the three extra frames stepped above: 107 + 75 = 182 frames, or 3.03
        // s, just short of the end at 3.1 s.
        step(kFps * 13 / 10 - 3);                                // 3.03 s
        EXPECT_TRUE(owner->getLevelUpPD());
        step(kFps / 10);                                         // 3.13 s
        // The row itself clears the popup's flag. Until it does, claims and the gold cover stay
        // blocked.
        EXPECT_FALSE(owner->getLevelUpPD());
        EXPECT_EQ(Access::clearLight(row)->childByName(GamePopupMagicPassItem::kScreenEffectName), nullptr);
        EXPECT_NEAR(Access::clearLight(row)->position().y, 40.f, 1e-3f);
    }
}

TEST_F(MagicPassRowTest, LastStageRowEndsTheLevelUpWithoutALineOrGiftSound) {
    bootHome();
    ui()->OpenPopup(POPUP_MAGIC_PASS);
    step(60);
    UIMagicPassPopup* owner = popup();
    Stage last = stage(GamePopupMagicPassItem::kLastOrder, 3);
    GamePopupMagicPassItem* row = makeRow(&last, owner);
    pass()->SetRewardPass(true);
    // The whole pass done: the last stage is the current one, in state 3.
    row->fnUpdate(GamePopupMagicPassItem::kLastOrder);
    // The flag is needed just for the drawing above and is cleared before the animation starts.
    pass()->SetRewardPass(false);
    owner->setLevelUpPD(true);
    const int gifts = sounds(kGiftOutSound);

    row->fnGageChargeAction(0);   // no gauge: the last closing step at once
    EXPECT_TRUE(shown(Access::freeBtn(row)));
    // No ticket is held in this test, so the gold track is revealed with its lock and not with its
    // button.
    EXPECT_FALSE(shown(Access::goldBtn(row)));
    EXPECT_TRUE(shown(Access::goldLock(row)));
    // The last stage has no following row, and here just the upper half is shown, without line,
    // lock or lower half.
    EXPECT_TRUE(shown(Access::lineUpperHalf(row)));
    EXPECT_FALSE(shown(Access::lineLowerHalf(row)));
    EXPECT_FALSE(shown(Access::line(row)));
    EXPECT_FALSE(shown(row->getLineLock()));
    // The reveal of an ordinary row runs from 0.5 s to 3.1 s, which is 2.6 s. The last row has no
    // gauge to wait for, so its end comes 2.6 s after the call; three frames are added as margin.
    step(kFps * 26 / 10 + 3);
    EXPECT_FALSE(owner->getLevelUpPD());
    EXPECT_EQ(sounds(kGiftOutSound), gifts);
}

// ---- members no flow calls -------------------------------------------------------------------------

TEST_F(MagicPassRowTest, UncalledMembersEachDoTheirOneThing) {
    bootHome(/*ticket=*/true);
    Stage s = stage(3, 3);
    GamePopupMagicPassItem* row = makeRow(&s);
    row->fnUpdate(2);
    // Hidden by hand first, so the next call must be what shows the button again.
    Access::goldBtn(row)->setVisible(false);
    row->fnGoldTicketBuyPD();
    EXPECT_TRUE(shown(Access::goldBtn(row)));
    EXPECT_FALSE(shown(Access::goldLock(row)));

    row->getHighlightBadge()->setVisible(false);
    row->fnBGChangeAction();
    // 28 frames, just short of the 0.5 s after which the highlight appears; the four frames below
    // carry it past that point.
    step(kFps / 2 - 2);
    EXPECT_FALSE(shown(row->getHighlightBadge()));
    step(4);
    EXPECT_TRUE(shown(row->getHighlightBadge()));

    row->RunDebug_Effect_Item();
    // The same 2.6 s as the closing step of a level-up, plus three frames of margin. Here the
    // light has to end at height 0, not at the 40 it reaches on the revealed row.
    step(kFps * 26 / 10 + 3);
    EXPECT_NEAR(Access::clearLight(row)->position().y, 0.f, 1e-3f);
}

}  // namespace
}  // namespace velmora::test
