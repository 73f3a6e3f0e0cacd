// The daily reward calendar on a later launch with one cleared level: its opening at the end of
// the title, the cells for the current day, what a cell draws, every way of closing it (each
// claims today's reward), the grant and the save, odd tables, and the never-reached outside close.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game_fixture.h"

#include "common/CustomLabel.h"
#include "fx/FxManager.h"
#include "fx/RewardFx.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/clock.h"
#include "platform/frames.h"
#include "platform/kvstore.h"
#include "platform/node.h"
#include "platform/particle.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui_button.h"
#include "popups/shop/UIDailyRewardPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

// Steps given to a fade, an opening or a closing so that it is over before the checks. Tests that
// look at a state in between step by 2 or 3 instead.
constexpr int kSettle = 30;
// The asset that a launch replaces when it brings a table of its own.
constexpr const char* kTablePath = "data/daily_reward/daily_reward.csv";

// A reward table: one row per (Day, eleven counts).
std::string table(const std::vector<std::pair<int, std::vector<int>>>& rows) {
    // Lines end in CR LF because the CSV reader drops the byte before each LF; with a bare LF the
    // last "#" would be lost. Each count, the last one included, is followed by "#".
    std::string csv = "Day,Items\r\n";
    for (const auto& row : rows) {
        csv += std::to_string(row.first) + ",";
        for (int count : row.second) csv += std::to_string(count) + "#";
        csv += "\r\n";
    }
    return csv;
}

// Eleven counts with `count` at `kind` (and nothing else).
std::vector<int> only(int kind, int count) {
    // Eleven places, one for each reward kind, so `kind` must lie from 0 to 10 because it is used
    // as the index.
    std::vector<int> items(11, 0);
    items[static_cast<std::size_t>(kind)] = count;
    return items;
}

// Seven rows, Day 0 to 6, day i giving 10 * (i + 1) coins.
std::vector<std::pair<int, std::vector<int>>> coinWeek() {
    std::vector<std::pair<int, std::vector<int>>> rows;
    // A different amount for each day, so a coin total tells which day was granted: day index 2
    // gives 30, day index 5 gives 60.
    for (int d = 0; d < 7; ++d) rows.push_back({d, only(DataInfo::REWARD_COIN, 10 * (d + 1))});
    return rows;
}

// What the game finds on starting. The defaults describe a launch on which the calendar opens: the
// first day, one clear and the shipped table.
struct Launch {
    int day = 0;          // the saved current reward day
    int clears = 1;       // cleared levels (the calendar opens from the first)
    std::string csv;      // the reward table (empty: the shipped one)
    bool later = true;    // false: the very first launch
};

// Boots the game once per case with a prepared store and reward table, and offers look-ups into
// the popup's nodes. Tests that run several cases tear the game down after each one.
class DailyRewardPopupTest : public GameFixture {
protected:
    // Boots the launch and runs to the end of the title's fade, where the calendar opens.
    void boot(const Launch& launch) {
        GameBootOptions options;
        // An override is set only for a non-empty table; otherwise the game reads the shipped one.
        if (!launch.csv.empty()) options.assetOverrides[kTablePath] = launch.csv;
        if (launch.later) {
            // The stored flags make this a later launch. For the very first launch nothing is
            // stored, so `day` and `clears` have no effect there.
            options.store = {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
                             StoreEntry::String("OptionInfo", "0#1#1#1#"),
                             StoreEntry::Int("GameClearCount", launch.clears),
                             StoreEntry::Int("CurrentRewardDay", launch.day)};
        }
        // A failed ASSERT leaves only this helper and the caller runs on, so tests check the popup
        // for null before using it.
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
    }
    // Boots a later launch and lets the calendar's show end.
    UIDailyRewardPopup* bootShown(const Launch& launch) {
        boot(launch);
        step(kSettle);
        UIDailyRewardPopup* popup = calendar();
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(popup && popup->isVisible() && ui()->IsOpenPopup(POPUP_DAILY_REWARD));
        return popup;
    }

    static UIManager* ui() { return UIManager::GetInstance(); }
    static MainHud* hud() { return ui()->getMainHud(); }
    static DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::PeekDataInfo(type); }
    static DataInfo* daily() { return topic(UserSaveData::DAILY_REWARD_INFO); }
    // The cast gives null for a missing popup as well as for one of another type.
    static UIDailyRewardPopup* calendar() {
        return dynamic_cast<UIDailyRewardPopup*>(ui()->FindPopup(POPUP_DAILY_REWARD));
    }
    static RewardFx* overlay() {
        return dynamic_cast<RewardFx*>(FxManager::GetInstance()->GetFx(FxManager::FX_REWARD));
    }
    // Counts the plays so far, so tests take the difference between two calls.
    int okSounds() const { return static_cast<int>(soundPlays("sound/OK_Btn.ogg").size()); }

    // Takes direct children only and leaves out the images that belong to the button itself; what
    // remains on a cell is its badge and its reward icons.
    static std::vector<platform::SpriteNode*> sprites(platform::Node* node) {
        std::vector<platform::SpriteNode*> out;
        for (platform::Node* child : node->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(child);
            if (s && !s->isWidgetPart()) out.push_back(s);
        }
        return out;
    }
    static platform::SpriteNode* sprite(platform::Node* node, const std::string& frame) {
        for (platform::SpriteNode* s : sprites(node)) {
            if (s->frameName() == frame) return s;
        }
        return nullptr;
    }
    // The labels directly on a cell (the counts), in order.
    static std::vector<CustomLabel*> labels(platform::Node* node) {
        // Does not go deeper than the direct children. The day number is a label on the badge
        // sprite, so it is not mistaken for a count.
        std::vector<CustomLabel*> out;
        for (platform::Node* child : node->children()) {
            if (auto* l = dynamic_cast<CustomLabel*>(child)) out.push_back(l);
        }
        return out;
    }
    // The icon frames on a cell (the badge left out).
    static std::vector<std::string> icons(platform::Node* cell) {
        std::vector<std::string> out;
        for (platform::SpriteNode* s : sprites(cell)) {
            // 11 is the length of "a_icon_item", so this compares the start of the name and
            // accepts each item number, in colour or grey.
            if (s->frameName().compare(0, 11, "a_icon_item") == 0) out.push_back(s->frameName());
        }
        return out;
    }
    static std::string badgeNumber(platform::Node* cell) {
        // Goes one level deeper than labels(): it finds the badge by the first 12 characters of
        // its frame name and then reads the label on it. Without a badge the answer is empty.
        for (platform::SpriteNode* s : sprites(cell)) {
            if (s->frameName().compare(0, 12, "daily_number") != 0) continue;
            const auto texts = labels(s);
            return texts.empty() ? std::string() : texts.front()->string();
        }
        return "";
    }
    static int coins() { return topic(UserSaveData::COIN_INFO)->GetCoinCount(); }
};

// ---- the opening --------------------------------------------------------------------------------

TEST_F(DailyRewardPopupTest, OpensOnlyOnALaterLaunchWithARewardAfterTheFadeAndBeforeTheMusic) {
    // Opening depends on GetCanGetReward, which needs a later launch and at least one clear. The
    // request itself is made only after the title cover has faded.
    struct Case {
        const char* name;
        Launch launch;
        bool opens;
    };
    const Case cases[] = {
        {"a later launch with one clear", Launch{0, 1, "", true}, true},
        {"a later launch before the first clear", Launch{0, 0, "", true}, false},
        {"the very first launch", Launch{0, 0, "", false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boot(c.launch);
        EXPECT_EQ(daily()->GetCanGetReward(), c.opens);
        // A request found at this point would mean the calendar did not wait for the fade.
        step(3);  // inside the 0.2 s fade of the title cover
        EXPECT_TRUE(ui()->getOpenRequests().empty());
        step(kSettle);
        EXPECT_EQ(ui()->IsOpenPopup(POPUP_DAILY_REWARD), c.opens);
        if (c.launch.later) {
            // The title music starts once the calendar was asked for.
            EXPECT_EQ(soundPlays("sound/BGM_Title.ogg").size(), 1u);
        }
        if (c.opens) {
            // The calendar must be the first popup asked for, ahead of anything else the title may
            // open.
            EXPECT_EQ(ui()->getOpenRequests().front(), POPUP_DAILY_REWARD);
            EXPECT_EQ(hud()->getLastSetHudMode(), static_cast<int>(HUD_MODE_HIDE_ALL));
            EXPECT_TRUE(hud()->getBackBG()->isVisible());
        }
        // Each case starts from its own store, so the game is taken down before the next boot.
        harness().teardown();
    }
}

// ---- the build ----------------------------------------------------------------------------------

TEST_F(DailyRewardPopupTest, TheBoardTitleAndButtonsSitAtTheirPlaces) {
    // Runs with the shipped table, so the places checked here do not depend on reward counts.
    UIDailyRewardPopup* popup = bootShown(Launch{});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getBoard()->frameName(), "a_board_special.png");
    EXPECT_TRUE(platform::frameCache().isSheetLoaded("Img/popup/popup_daily.plist"));
    ASSERT_NE(popup->getTitle(), nullptr);
    // The expected title is looked up in the language topic by its index, which keeps the check
    // valid whichever language the game booted in.
    EXPECT_EQ(popup->getTitle()->position(), platform::Vec2(427.5f, 535.f));
    EXPECT_EQ(popup->getTitle()->string(),
              topic(UserSaveData::LANGUAGE_INFO)->FindLanguageByIndex(241));
    ASSERT_NE(popup->getContinueBtn(), nullptr);
    EXPECT_EQ(popup->getContinueBtn()->position(), platform::Vec2(427.5f, 35.f));
    ASSERT_NE(popup->getCloseBtn(), nullptr);
    EXPECT_EQ(popup->getCloseBtn()->position(), platform::Vec2(775.f, 545.f));
    EXPECT_NE(sprite(popup->getBoard(), "daily_deco.png"), nullptr);
    // The particle is the board's last child, so it draws above every cell.
    platform::ParticleNode* particle = popup->getParticle();
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->file(), "Particles/attendance.plist");
    EXPECT_EQ(particle->scale(), 0.5f);
    EXPECT_EQ(popup->getBoard()->children().back(), particle);
}

TEST_F(DailyRewardPopupTest, EachDaysCellsHaveTheirStylePlaceBadgeAndCountPlace) {
    // Each day holds coins alone, so a cell has exactly one icon and one count, and the count
    // gives the day away.
    UIDailyRewardPopup* popup = bootShown(Launch{0, 1, table(coinWeek()), true});
    ASSERT_NE(popup, nullptr);
    // `countFromRight` is measured from the right edge of the cell, because the count's x is the
    // cell's width less this amount.
    struct Case {
        int day;
        platform::Vec2 at;
        const char* colour;
        const char* grey;
        const char* colourBadge;
        float countFromRight;
        float countY;
    };
    // The first two rows share columns 235 apart, and the rows are 135 apart. Day index 6 sits at
    // 545, halfway between 427.5 and 662.5, on the third row. Day index 5 has its own colour frame
    // but shares the plain grey one.
    const Case cases[] = {
        {0, {192.5f, 415.f}, "daily_small_01.png", "daily_small_01_gray.png", "daily_number_01.png", 70.f, 20.f},
        {2, {662.5f, 415.f}, "daily_small_01.png", "daily_small_01_gray.png", "daily_number_01.png", 70.f, 20.f},
        {4, {427.5f, 280.f}, "daily_small_01.png", "daily_small_01_gray.png", "daily_number_01.png", 70.f, 20.f},
        {5, {662.5f, 280.f}, "daily_small_02.png", "daily_small_01_gray.png", "daily_number_02.png", 70.f, 20.f},
        {6, {545.f, 145.f}, "daily_small_03.png", "daily_small_03_gray.png", "daily_number_02.png", 180.f, 25.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("day index " + std::to_string(c.day));
        platform::ui::PushButton* colour = popup->getColorCell(c.day);
        platform::ui::PushButton* grey = popup->getGrayCell(c.day);
        ASSERT_NE(colour, nullptr);
        ASSERT_NE(grey, nullptr);
        EXPECT_EQ(colour->position(), c.at);
        EXPECT_EQ(grey->position(), c.at);
        EXPECT_EQ(colour->normalImageName(), c.colour);
        EXPECT_EQ(grey->normalImageName(), c.grey);
        // The colour cell lies above its grey cell; only it takes touches.
        EXPECT_GT(colour->orderOfArrival(), grey->orderOfArrival());
        // The grey cell lies under the colour cell at the same place. Being disabled, it stays
        // without effect even when the colour cell above it is hidden.
        EXPECT_TRUE(colour->isEnabled());
        EXPECT_FALSE(grey->isEnabled());
        EXPECT_NE(sprite(colour, c.colourBadge), nullptr);
        EXPECT_NE(sprite(grey, "daily_number_gray.png"), nullptr);
        // Badges count from 1 while day indices count from 0, and both cells of a day carry the
        // same number.
        EXPECT_EQ(badgeNumber(colour), std::to_string(c.day + 1));
        EXPECT_EQ(badgeNumber(grey), std::to_string(c.day + 1));
        for (platform::ui::PushButton* cell : {colour, grey}) {
            const auto counts = labels(cell);
            ASSERT_EQ(counts.size(), 1u);
            EXPECT_EQ(counts[0]->string(), "x" + std::to_string(10 * (c.day + 1)));
            EXPECT_EQ(counts[0]->position(),
                      platform::Vec2(cell->contentSize().width - c.countFromRight, c.countY));
            // Anchored at its left edge and middle, so a longer count grows to the right and its
            // start stays in place.
            EXPECT_EQ(counts[0]->anchorPoint(), platform::Vec2(0.f, 0.5f));
        }
        EXPECT_EQ(labels(colour)[0]->textColor(), platform::Color4B(175, 93, 181, 255));
        EXPECT_EQ(labels(grey)[0]->textColor(), platform::Color4B(110, 110, 110, 255));
        EXPECT_EQ(icons(colour), std::vector<std::string>{"a_icon_item_10.png"});
        // The grey cell uses a separate "_gray" picture of the same item, not the colour one with
        // a tint.
        EXPECT_EQ(icons(grey), std::vector<std::string>{"a_icon_item_10_gray.png"});
    }
}

// Covers which kinds a cell draws, how the time of infinite hearts is worded, and that all icons
// of a cell share one spot, as do all its counts.
TEST_F(DailyRewardPopupTest, ACellDrawsEachPresentKindButNoAdsAndHeartsAtOnePlace) {
    std::vector<int> twoKinds(11, 0);
    twoKinds[DataInfo::REWARD_COIN] = 300;
    twoKinds[DataInfo::REWARD_BOOSTER_2] = 2;
    std::vector<int> hidden(11, 0);
    // Three kinds are present but just the in-game item may be drawn. The two others would show up
    // as extra icons or texts.
    hidden[DataInfo::REWARD_NO_ADS] = 1;
    hidden[DataInfo::REWARD_HEART] = 5;
    hidden[DataInfo::REWARD_INGAME_ITEM_3] = 4;
    auto rows = coinWeek();
    // Row i of the week belongs to day index i, so the index used here is also the cell to look
    // at.
    rows[1].second = twoKinds;
    rows[2].second = only(DataInfo::REWARD_HEART_INF_TIME, 7200);
    rows[3].second = only(DataInfo::REWARD_HEART_INF_TIME, 59);
    rows[4].second = hidden;
    UIDailyRewardPopup* popup = bootShown(Launch{0, 1, table(rows), true});
    ASSERT_NE(popup, nullptr);

    struct Case {
        const char* name;
        int day;
        std::vector<std::string> icons;
        std::vector<std::string> texts;
    };
    // Infinite hearts are given in seconds: 7200 is two hours and reads "2h", while 59 is under a
    // minute and leaves the text empty though the icon and its label are still made.
    const Case cases[] = {
        {"coins and booster 2 overlap", 1, {"a_icon_item_10.png", "a_icon_item_03.png"}, {"x300", "x2"}},
        {"two hours of infinite hearts", 2, {"a_icon_item_09.png"}, {"2h"}},
        {"under a minute of infinite hearts", 3, {"a_icon_item_09.png"}, {""}},
        {"no-ads and hearts are never drawn", 4, {"a_icon_item_12.png"}, {"x4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ui::PushButton* cell = popup->getColorCell(c.day);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(icons(cell), c.icons);
        std::vector<std::string> texts;
        for (CustomLabel* l : labels(cell)) texts.push_back(l->string());
        // Comparing whole lists also proves that nothing else is drawn and that icons and counts
        // come in the same order.
        EXPECT_EQ(texts, c.texts);
        const platform::Vec2 centre(cell->contentSize().width / 2.f, cell->contentSize().height / 2.f);
        for (platform::SpriteNode* s : sprites(cell)) {
            if (s->frameName().compare(0, 11, "a_icon_item") != 0) continue;
            EXPECT_EQ(s->position(), centre);
            EXPECT_EQ(s->scale(), 0.6f);
        }
        const auto counts = labels(cell);
        // Two kinds in one cell are not laid out side by side; the second count has the position
        // of the first.
        for (CustomLabel* l : counts) EXPECT_EQ(l->position(), counts.front()->position());
    }
}

// ---- the show -----------------------------------------------------------------------------------

TEST_F(DailyRewardPopupTest, TheDaysTakenShowGreyAndTheParticleSitsOnToday) {
    // The first, a middle and the last day. On day index 3 the colour cells 0 to 2 are hidden and
    // 3 to 6 are shown.
    for (int day : {0, 3, 6}) {
        SCOPED_TRACE("day index " + std::to_string(day));
        UIDailyRewardPopup* popup = bootShown(Launch{day, 1, "", true});
        ASSERT_NE(popup, nullptr);
        for (int i = 0; i < UIDailyRewardPopup::kDays; ++i) {
            SCOPED_TRACE("cell " + std::to_string(i));
            ASSERT_NE(popup->getColorCell(i), nullptr);
            EXPECT_EQ(popup->getColorCell(i)->isVisible(), i >= day);
            // Grey cells are never hidden: a taken day looks grey just because its colour cell no
            // longer covers it.
            EXPECT_TRUE(popup->getGrayCell(i)->isVisible());
        }
        EXPECT_TRUE(popup->getParticle()->isVisible());
        // The place comes from the same function that gives the cells their places, so the
        // particle follows today's cell.
        EXPECT_EQ(popup->getParticle()->position(), UIDailyRewardPopup::dayPosition(day));
        harness().teardown();
    }
}

// ---- the closes ---------------------------------------------------------------------------------

TEST_F(DailyRewardPopupTest, EveryWayOfClosingClaimsTodaysReward) {
    enum class Way { Continue, Close, ComingCell, TodaysCell, Outside };
    struct Case {
        const char* name;
        Way way;
        int sounds;
    };
    const Case cases[] = {
        {"the continue button", Way::Continue, 1},
        {"the close button", Way::Close, 1},
        {"a coming day's cell claims today's reward", Way::ComingCell, 1},
        {"today's cell", Way::TodaysCell, 1},
        {"a tap outside the board", Way::Outside, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Today is day index 2, worth 30 coins. The coming cell tapped below is worth 60, so the
        // total shows that the saved day decides and not the cell.
        UIDailyRewardPopup* popup = bootShown(Launch{2, 1, table(coinWeek()), true});
        ASSERT_NE(popup, nullptr);
        // Both values are read once the popup is shown, so that anything granted or played during
        // the boot stays out of the differences.
        const int before = coins();
        const int sounds = okSounds();
        switch (c.way) {
            // tapNode must succeed, or a button that cannot be reached would look like a popup
            // that does not close.
            case Way::Continue: ASSERT_TRUE(harness().tapNode(popup->getContinueBtn())); break;
            case Way::Close: ASSERT_TRUE(harness().tapNode(popup->getCloseBtn())); break;
            case Way::ComingCell: ASSERT_TRUE(harness().tapNode(popup->getColorCell(5))); break;
            case Way::TodaysCell: ASSERT_TRUE(harness().tapNode(popup->getColorCell(2))); break;
            case Way::Outside: harness().tap(5.f, 5.f); break;
        }
        step(kSettle);
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_DAILY_REWARD));
        EXPECT_EQ(okSounds() - sounds, c.sounds);
        EXPECT_EQ(coins(), before + 30);  // day 3's reward, whichever cell was tapped
        EXPECT_EQ(daily()->GetCurrentRewardDay(), 3);
        EXPECT_FALSE(popup->getColorCell(2)->isVisible());
        // The overlay is handed the full row of eleven counts, the same ones that were granted.
        EXPECT_EQ(overlay()->getRewardCounts(), only(DataInfo::REWARD_COIN, 30));
        harness().teardown();
    }
}

// Only the end of a touch, on an enabled part and with the opening finished, may close the
// calendar; anything looser would claim a reward by accident.
TEST_F(DailyRewardPopupTest, TakenCellsAndOtherPhasesNeverClose) {
    UIDailyRewardPopup* popup = bootShown(Launch{3, 1, table(coinWeek()), true});
    ASSERT_NE(popup, nullptr);
    const int sounds = okSounds();
    // A taken day shows only its grey cell, which has no call-back.
    ASSERT_FALSE(popup->getColorCell(1)->isVisible());
    // The tap's own answer is not checked. What counts is that the popup, the sound count and the
    // day are unchanged afterwards.
    harness().tapNode(popup->getGrayCell(1));
    // Phases other than the end of a touch, and a touch while the popup still opens.
    popup->touchEvent(popup->getContinueBtn(), platform::ui::kTouchBegan);
    // touchEvent is called directly with single phases, which an ordinary tap, ending in a
    // release, could not keep apart.
    popup->touchEvent(popup->getCloseBtn(), platform::ui::kTouchMoved);
    popup->touchEvent(popup->getColorCell(3), platform::ui::kTouchCancelled);
    step(kSettle);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_DAILY_REWARD));
    EXPECT_EQ(okSounds(), sounds);
    EXPECT_EQ(daily()->GetCurrentRewardDay(), 3);

    // Closing through the manager claims as well, so the day moves from 3 to 4. The same popup
    // object is then opened again.
    ui()->ClosePopup(false);
    step(kSettle);
    ASSERT_EQ(daily()->GetCurrentRewardDay(), 4);
    ui()->OpenPopup(POPUP_DAILY_REWARD);
    // A touch that ends before any step has run after the opening must be dropped, not kept for
    // later: the popup is still open once the show has finished.
    popup->touchEvent(popup->getContinueBtn(), platform::ui::kTouchEnded);  // still opening
    step(kSettle);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_DAILY_REWARD));
}

// One row with all eleven kinds shows where each count goes, the order in which the keys are saved
// and what is deliberately left out of the grant.
TEST_F(DailyRewardPopupTest, TheClaimGrantsInOrderShowsTheRowAdvancesAndSaves) {
    // By place: 100 coins, 3600 seconds of infinite hearts, no-ads, boosters with 1, 2 and 3,
    // in-game items with 4 to 7, and 2 hearts.
    const std::vector<int> everything = {100, 3600, 1, 1, 2, 3, 4, 5, 6, 7, 2};
    auto rows = coinWeek();
    rows[4].second = everything;
    UIDailyRewardPopup* popup = bootShown(Launch{4, 1, table(rows), true});
    ASSERT_NE(popup, nullptr);
    DataInfo* boosters = topic(UserSaveData::BOOSTER_INFO);
    DataInfo* items = topic(UserSaveData::INGAME_ITEM_INFO);
    DataInfo* hearts = topic(UserSaveData::HEART_INFO);
    const int coinsBefore = coins();
    const int heartsBefore = hearts->GetHeartCount();
    std::vector<int> boostersBefore, itemsBefore;
    for (int b = 0; b < 3; ++b) boostersBefore.push_back(boosters->GetBoosterCount(b));
    for (int k = 0; k < 4; ++k) itemsBefore.push_back(items->GetInGameItemCount(k));
    // The number of writes so far serves as the starting index, so the walk below sees only what
    // the claim wrote.
    const std::size_t writesBefore = harness().kvWrites().size();

    ASSERT_TRUE(harness().tapNode(popup->getContinueBtn()));
    // Two steps are enough: the grant happens at the start of the close and does not wait for its
    // animation.
    step(2);

    EXPECT_EQ(coins(), coinsBefore + 100);
    // Booster b must gain 1 + b, so a shift by one place in the row would show as a wrong count.
    // The items below gain 4 + k for the same reason.
    for (int b = 0; b < 3; ++b) EXPECT_EQ(boosters->GetBoosterCount(b), boostersBefore[b] + 1 + b) << b;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(items->GetInGameItemCount(k), itemsBefore[k] + 4 + k) << k;
    EXPECT_GE(hearts->GetHeartCount(), heartsBefore);  // hearts saturate at the full count
    EXPECT_EQ(hearts->VerifyHeartCondition(), 3);      // the hour of infinite hearts runs
    EXPECT_FALSE(topic(UserSaveData::ADS_SKIP_INFO)->GetAdsSkip());  // the no-ads count is not granted
    // The overlay receives the whole row, including the no-ads count that was not granted.
    EXPECT_EQ(overlay()->getRewardCounts(), everything);

    // The writes of the claim, in order, each key once where it changes.
    const std::vector<std::string> watched = {"HeartInfTimeStamp", "CoinCount",        "BoosterCount",
                                              "InGameItemCount",   "HeartCount",       "CurrentRewardDay",
                                              "LastGetRewardDay",  "LastGetRewardTimeStamp"};
    std::vector<std::string> order;
    const auto& writes = harness().kvWrites();
    for (std::size_t i = writesBefore; i < writes.size(); ++i) {
        const std::string& key = writes[i].key;
        bool isWatched = false;
        for (const std::string& w : watched) isWatched = isWatched || w == key;
        // Only neighbouring repeats are folded. Two CoinCount writes in a row become one entry,
        // but a key written again after another one appears twice and fails the comparison.
        if (isWatched && (order.empty() || order.back() != key)) order.push_back(key);
    }
    // Infinite hearts are saved before the coins although coins come first in the row. The day and
    // the two claim times come last, after all the rewards.
    EXPECT_EQ(order, watched);
    EXPECT_EQ(daily()->GetCurrentRewardDay(), 5);
    EXPECT_EQ(hud()->getLastSetHudMode(), static_cast<int>(HUD_MODE_POPUP_CLOSE_IN_HOME));
    // The back layer is left for the overlay.
    EXPECT_TRUE(hud()->getBackBG()->isVisible());
}

// The day runs from 0 to 6, so a claim on 6 goes back to 0. The saved claim time is what keeps the
// calendar from opening again on the same day.
TEST_F(DailyRewardPopupTest, ClaimingTheLastDayBringsDayOneBackAndTheSameDayOffersNoMore) {
    UIDailyRewardPopup* popup = bootShown(Launch{6, 1, "", true});
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(harness().tapNode(popup->getCloseBtn()));
    step(kSettle);
    EXPECT_EQ(daily()->GetCurrentRewardDay(), 0);
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(platform::store().getInt("CurrentRewardDay", -1), 0);
    const int claimedAt = platform::store().getInt("LastGetRewardTimeStamp", 0);
    EXPECT_GT(claimedAt, 0);
    // The stored day is the local calendar day of the claim time, not a count of days.
    EXPECT_EQ(platform::store().getInt("LastGetRewardDay", 0), platform::clock::localTime(claimedAt).day);

    // A later launch the same day opens no calendar.
    ASSERT_TRUE(restartGame());
    runToTitleEnd();
    step(kSettle);
    EXPECT_FALSE(daily()->GetCanGetReward());
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_DAILY_REWARD));

    // Shown again, it is day 1 with every cell in colour.
    popup = dynamic_cast<UIDailyRewardPopup*>(ui()->OpenPopup(POPUP_DAILY_REWARD));
    ASSERT_NE(popup, nullptr);
    step(kSettle);
    for (int i = 0; i < UIDailyRewardPopup::kDays; ++i) EXPECT_TRUE(popup->getColorCell(i)->isVisible()) << i;
    EXPECT_EQ(popup->getParticle()->position(), UIDailyRewardPopup::dayPosition(0));
}

// ---- odd tables ---------------------------------------------------------------------------------

TEST_F(DailyRewardPopupTest, RowsBeyondTheSeventhGetNoCellAndAreLogged) {
    // The two extra rows repeat Day 0 and Day 1 with amounts that would stand out in a cell or in
    // the coin total.
    auto rows = coinWeek();
    rows.push_back({0, only(DataInfo::REWARD_COIN, 999)});
    rows.push_back({1, only(DataInfo::REWARD_COIN, 998)});
    UIDailyRewardPopup* popup = bootShown(Launch{0, 1, table(rows), true});
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(hasLog("UIDailyRewardPopup: the reward table has 9 rows; only the first 7 get cells"));
    int cells = 0;
    for (platform::Node* child : popup->getBoard()->children()) {
        // Cells are recognised by their frame name, because the continue and close buttons are
        // children of the board too.
        if (dynamic_cast<platform::ui::PushButton*>(child) &&
            static_cast<platform::ui::PushButton*>(child)->normalImageName().compare(0, 11, "daily_small") == 0) {
            ++cells;
        }
    }
    // One colour and one grey cell for each of the seven days, 14 in all; nine rows would have
    // made 18.
    EXPECT_EQ(cells, 2 * UIDailyRewardPopup::kDays);
    EXPECT_EQ(popup->getColorCell(6)->position(), UIDailyRewardPopup::dayPosition(6));
    // The first row with today's Day is the one granted.
    const int before = coins();
    ASSERT_TRUE(harness().tapNode(popup->getContinueBtn()));
    step(2);
    // Day 0 appears twice, with 10 and 999 coins. The earlier row is taken alone, so the total
    // grows by 10.
    EXPECT_EQ(coins(), before + 10);
}

// A table without today's row must not block the calendar: nothing is granted, but the day and the
// claim time are saved as after an ordinary claim.
TEST_F(DailyRewardPopupTest, AMissingDayGrantsNothingTurnsTheBackLayerOffAndStillAdvances) {
    auto rows = coinWeek();
    // The table still has seven rows. Only the look-up by day index 3 fails, as that row now calls
    // itself 9.
    rows[3].first = 9;  // no row for day index 3
    UIDailyRewardPopup* popup = bootShown(Launch{3, 1, table(rows), true});
    ASSERT_NE(popup, nullptr);
    const int before = coins();
    const std::size_t mark = logMark();
    ASSERT_TRUE(harness().tapNode(popup->getContinueBtn()));
    step(kSettle);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_DAILY_REWARD));
    EXPECT_EQ(coins(), before);
    // With no row there is nothing for the overlay to show, so the popup turns the back layer off
    // itself; after a real grant it leaves it on for the overlay.
    EXPECT_TRUE(overlay()->getRewardCounts().empty());
    EXPECT_TRUE(hasLog("UIDailyRewardPopup: no reward row for day 3; nothing granted", mark));
    EXPECT_FALSE(hud()->getBackBG()->isVisible());
    EXPECT_EQ(daily()->GetCurrentRewardDay(), 4);
    EXPECT_FALSE(storeWrites("LastGetRewardTimeStamp").empty());
    EXPECT_EQ(hud()->getLastSetHudMode(), static_cast<int>(HUD_MODE_POPUP_CLOSE_IN_HOME));
}

// ---- the outside close ----------------------------------------------------------------------------

TEST_F(DailyRewardPopupTest, TheOutsideCloseAdvancesWithoutAGrantOrAClaimTime) {
    UIDailyRewardPopup* popup = bootShown(Launch{2, 1, table(coinWeek()), true});
    ASSERT_NE(popup, nullptr);
    const int before = coins();
    // Called directly, because the taps in the other tests end in the claiming close instead.
    popup->RunCloseActionOutSideRect();
    step(kSettle);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(popup->getColorCell(2)->isVisible());
    EXPECT_EQ(daily()->GetCurrentRewardDay(), 3);
    EXPECT_EQ(coins(), before);
    EXPECT_TRUE(overlay()->getRewardCounts().empty());
    // Without a stored claim time, this close does not count as today's claim, even though the day
    // index has moved on.
    EXPECT_TRUE(storeWrites("LastGetRewardTimeStamp").empty());
    EXPECT_TRUE(storeWrites("LastGetRewardDay").empty());
    EXPECT_EQ(hud()->getLastSetHudMode(), static_cast<int>(HUD_MODE_POPUP_CLOSE_IN_HOME));
    EXPECT_FALSE(hud()->getBackBG()->isVisible());
}

}  // namespace
}  // namespace velmora::test
