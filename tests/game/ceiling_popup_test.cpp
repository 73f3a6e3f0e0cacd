// The ceiling window: the layout on its invisible holder, the current reward row with its gauge
// label and reward frame (the shipped first row, every reward type, a row that needs no clear), the
// body and gauge fill by the piggy bank, the OK button to the level start popup, the closes by
// close type and no close by an outside tap, the refused show without a reward row (which leaves
// nothing blocking), and the members no flow of the game calls.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"

#include "common/CustomLabel.h"
#include "events/UICeilingPopup.h"
#include "fx/FxManager.h"
#include "fx/RewardFx.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/progress.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

// Frames for one open or close to run its course, half a second at 60 frames a second. Tests step
// this far after a tap or a close before they look at the open list or the dark back.
constexpr int kSettle = 30;
// Frames from the show until the gauge has surely arrived (0.2 s + 0.5 s).
constexpr int kGaugeFrames = 60;
// Frames of the 0.2 s wait before the fill.
constexpr int kGaugeWaitFrames = 11;
constexpr int kBackKey = 6;
constexpr const char* kOkSound = "sound/OK_Btn.ogg";
constexpr const char* kRewardTable = "data/ceiling/ceiling_reward.csv";
constexpr const char* kLanguageTable = "data/language/Language.csv";

// A reward table with the given rows ("index,condition,type,count"), CR LF as shipped.
std::string rewardTable(const std::vector<std::string>& rows) {
    // A row reads index, clears needed, reward type, reward count, so "1,5,0,500" is the first
    // row: 5 clears for 500 coins.
    std::string table = "index,condition_stage_count,RewardItemType,RewardItemCount\r\n";
    for (const std::string& row : rows) table += row + "\r\n";
    return table;
}

// The shipped language table with one row's texts replaced in every language.
std::string languageTableWithRow(int index, const std::string& text) {
    // Binary mode keeps the CR LF pairs that the search below depends on; a text-mode read on
    // Windows would drop the CR and no row would be found.
    std::ifstream in(std::string(VELMORA_ASSETS_DIR) + "/" + kLanguageTable, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string table = whole.str();
    // The leading line break and the trailing comma tie the match to a whole index at the start of
    // a line, so 17 matches neither 117 nor 170. The file's very first line cannot match.
    const std::string start = "\r\n" + std::to_string(index) + ",";
    const std::size_t at = table.find(start);
    // An unknown index gives the shipped table back unchanged and without a failure, so a test
    // using a wrong index would run on the shipped texts.
    if (at == std::string::npos) return table;
    // The search starts past the row's own leading CR LF and finds the one that ends it. The row
    // therefore has to be followed by a CR LF: with none, end would be npos and the last substr
    // would throw.
    const std::size_t end = table.find("\r\n", at + 2);
    std::string row = std::to_string(index);
    // The same text goes into all 13 columns after the index, so the result does not depend on the
    // language the game picks. The text must hold no comma, or the later columns would shift.
    for (int column = 0; column < 13; ++column) row += "," + text;
    // The head keeps the CR LF before the row and the tail begins with the CR LF after it, so only
    // the row itself is exchanged.
    return table.substr(0, at + 2) + row + table.substr(end);
}

// Every test here boots a game first through bootHome, apart from the one on the static percent
// helper. The accessors below look their objects up anew on each call, so they stay right after a
// teardown and a second boot within one test.
class CeilingPopupTest : public GameFixture {
protected:
    // A later launch at home with `bank` coins in the piggy bank.
    static GameBootOptions laterLaunch(int bank) {
        GameBootOptions options;
        // The two flags make the launch a later one, which ends at home; a first launch would go
        // on into level 1 when the title ends.
        options.store = {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::String("OptionInfo", "0#1#1#1#"), StoreEntry::Int("PiggyBankCoin", bank)};
        return options;
    }
    // The launch may open popups of its own, so they are closed and given a second to go before
    // the test starts from an empty open list. A failed ASSERT in here only leaves this helper,
    // not the calling test.
    void bootHome(const GameBootOptions& options) {
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(kSettle);
        ui()->CloseAllPopup();
        step(60);
        ASSERT_FALSE(ui()->IsOpenPopup());
    }
    void bootHome(int bank = 0) { bootHome(laterLaunch(bank)); }

    static UIManager* ui() { return UIManager::GetInstance(); }
    static MainHud* hud() { return ui()->getMainHud(); }
    static DataInfo* topic(UserSaveData::eDATA_INFO t) { return UserSaveData::PeekDataInfo(t); }
    static DataInfo* ceiling() { return topic(UserSaveData::CEILING_INFO); }
    static DataInfo* bank() { return topic(UserSaveData::PIGGY_BANK_INFO); }
    // Expected texts are read from the table the running game has loaded, so a comparison still
    // holds when a test has overridden the language table.
    static std::string text(int index) { return topic(UserSaveData::LANGUAGE_INFO)->FindLanguageByIndex(index); }
    // The popup is found whether or not it is open: tests read it after its close, and one uses it
    // without opening it at all. A non-null result therefore says nothing about being shown; ask
    // IsOpenPopup for that.
    static UICeilingPopup* popup() { return dynamic_cast<UICeilingPopup*>(ui()->FindPopup(POPUP_CEILING)); }
    static bool backShown() { return hud()->getBackBG()->isVisible(); }
    static float gauge() { return popup()->getGaugeBar()->percentage(); }
    static std::string gaugeLabel() { return popup()->getGaugeLabel()->string(); }
    static std::string caption() {
        platform::TextItem* label = popup()->getOkButton()->titleLabel();
        return label ? label->string() : std::string();
    }
    // The count runs over all plays so far, so a test takes it before a tap and expects one more
    // afterwards.
    int okSounds() const { return static_cast<int>(soundPlays(kOkSound).size()); }

    // Opens popup 36 without stepping.
    static UICeilingPopup* open() { return dynamic_cast<UICeilingPopup*>(ui()->OpenPopup(POPUP_CEILING)); }
    // Steps past the whole gauge fill, so the gauge then stands at the piggy bank's share and no
    // longer at the ceiling count. Use open() to see the state before that. The result is null
    // when the popup is not found, which callers check.
    UICeilingPopup* openSettled() {
        UICeilingPopup* shown = open();
        step(kGaugeFrames);
        return shown;
    }
    void closeSettled() {
        ui()->ClosePopup(false);
        step(kSettle);
    }

    // The reward frames on the gauge back (one at most is expected).
    static std::vector<platform::SpriteNode*> rewardFrames() {
        // Starts from the current frame's parent and counts the siblings with the same picture. A
        // frame left over from an earlier show would make the size 2; a popup without a frame
        // gives an empty list.
        std::vector<platform::SpriteNode*> out;
        platform::Node* back = popup()->getRewardFrame() ? popup()->getRewardFrame()->parent() : nullptr;
        if (!back) return out;
        for (platform::Node* child : back->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(child);
            if (s && s->frameName() == UICeilingPopup::kRewardFrame) out.push_back(s);
        }
        return out;
    }
    // The picture on the frame: its frame name and its caption (empty when there is none).
    struct Reward {
        std::string picture;
        std::string caption;
    };
    // Walks frame, picture, caption. Both strings stay empty when the frame has no picture and
    // also when there is no frame, so a test that expects an empty frame has to check
    // rewardFrames() as well.
    static Reward shownReward() {
        Reward r;
        platform::SpriteNode* frame = popup()->getRewardFrame();
        if (!frame) return r;
        for (platform::Node* child : frame->children()) {
            auto* picture = dynamic_cast<platform::SpriteNode*>(child);
            if (!picture) continue;
            r.picture = picture->frameName();
            for (platform::Node* grandchild : picture->children()) {
                if (auto* label = dynamic_cast<platform::TextItem*>(grandchild)) r.caption = label->string();
            }
        }
        return r;
    }
    static RewardFx* overlay() { return dynamic_cast<RewardFx*>(FxManager::GetInstance()->GetFx(FxManager::FX_REWARD)); }
};

// ---- the layout and the shipped first row ---------------------------------------------------------

TEST_F(CeilingPopupTest, TheShippedFirstRowShowsItsCountAndCoinsOnTheHolder) {
    // A body short enough to keep its own size.
    GameBootOptions options = laterLaunch(1000);
    // Row 212 is the body shown for a bank under 3000 coins, so with 1000 coins this replaced text
    // is the one laid out, and the font size check below sees 38 without any shrinking.
    options.assetOverrides[kLanguageTable] = languageTableWithRow(212, "Play!");
    bootHome(options);
    UICeilingPopup* shown = openSettled();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(ui()->IsOpenPopup(POPUP_CEILING));
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(shown->getFirstShow());
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_HIDE_ALL);
    EXPECT_TRUE(backShown());

    // Positions are expected relative to the visible size, so the test is not bound to one screen
    // size.
    const platform::Size vs = runtime().visibleSize();
    platform::SpriteNode* holder = shown->getBoard();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->frameName(), "back_bg.png");
    EXPECT_EQ(holder->contentSize(), vs);
    EXPECT_EQ(holder->opacity(), 0);
    EXPECT_EQ(shown->getOkButton()->position(), platform::Vec2(vs.width / 2.f, 100.f));
    EXPECT_EQ(caption(), text(3));
    EXPECT_EQ(shown->getCloseButton()->position(), platform::Vec2(vs.width - 60.f, vs.height - 50.f));
    EXPECT_EQ(shown->getBodyLabel()->position(), platform::Vec2(vs.width / 2.f, 200.f));
    EXPECT_FLOAT_EQ(shown->getBodyLabel()->fontSize(), 38.f);
    EXPECT_FLOAT_EQ(shown->getBodyLabel()->getMaxWidth(), 800.f);
    // The title and the picture are recognised by their content among the holder's children, and
    // their positions are checked inside the loop. The two flags are needed because a missing node
    // would simply skip its check.
    bool titled = false;
    bool pictured = false;
    for (platform::Node* node : holder->children()) {
        auto* label = dynamic_cast<CustomLabel*>(node);
        if (label && label->string() == text(211)) {
            titled = true;
            EXPECT_EQ(label->position(), platform::Vec2(vs.width / 2.f, vs.height - 40.f));
        }
        auto* sprite = dynamic_cast<platform::SpriteNode*>(node);
        if (sprite && sprite->frameName() == "sub_ex_imege_01.png") {
            pictured = true;
            EXPECT_EQ(sprite->position(), platform::Vec2(vs.width / 2.f, 470.f));
        }
    }
    EXPECT_TRUE(titled);
    EXPECT_TRUE(pictured);

    // The gauge: the key at the bar's start, the count over the gauge back's centre.
    platform::ProgressNode* bar = shown->getGaugeBar();
    EXPECT_EQ(bar->position(), platform::Vec2(vs.width / 2.f, 290.f));
    ASSERT_NE(shown->getKey(), nullptr);
    EXPECT_EQ(shown->getKey()->parent(), bar);
    EXPECT_EQ(shown->getKey()->frameName(), "sub_ex_key.png");
    // The key is a child of the bar, so this is in the bar's own coordinates: x 0 is its left end,
    // halfway up.
    EXPECT_EQ(shown->getKey()->position(), platform::Vec2(0.f, bar->contentSize().height / 2.f));
    EXPECT_EQ(shown->getGaugeLabel()->position(), platform::Vec2(vs.width / 2.f, 290.f));
    EXPECT_FLOAT_EQ(shown->getGaugeLabel()->fontSize(), 28.f);

    // Row 1 of the shipped table: 5 clears for 500 coins, none counted yet.
    const DataInfo::tagCEILINGREWARDDATA* row = shown->getRewardRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->nIndex, 1);
    EXPECT_EQ(gaugeLabel(), "0/5");
    platform::SpriteNode* frame = shown->getRewardFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->frameName(), "icon_mission_dummy.png");
    platform::Node* back = frame->parent();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(dynamic_cast<platform::SpriteNode*>(back)->frameName(), "sub_all_gage02.png");
    // The frame is centred on the right end of the gauge back, a little above the middle: at a
    // height of 40, for example, y would be 22.
    EXPECT_EQ(frame->position(), platform::Vec2(back->contentSize().width, back->contentSize().height * 0.55f));
    ASSERT_EQ(frame->children().size(), 1u);
    auto* coin = dynamic_cast<platform::SpriteNode*>(frame->children().front());
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->frameName(), "a_icon_item_10.png");
    // The picture is drawn at half size and its caption, being its child, is scaled by 2 further
    // down. 0.5 times 2 is 1, so the 25-point text keeps its size relative to the frame.
    EXPECT_FLOAT_EQ(coin->scale(), 0.5f);
    EXPECT_EQ(coin->position(), platform::Vec2(frame->contentSize().width / 2.f, frame->contentSize().height / 2.f));
    ASSERT_EQ(coin->children().size(), 1u);
    auto* count = dynamic_cast<platform::TextItem*>(coin->children().front());
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(dynamic_cast<CustomLabel*>(count), nullptr) << "a plain engine label";
    EXPECT_EQ(count->string(), "X500");
    EXPECT_FLOAT_EQ(count->scale(), 2.f);
    EXPECT_FLOAT_EQ(count->fontSize(), 25.f);
    EXPECT_EQ(count->position(), platform::Vec2(coin->contentSize().width, coin->contentSize().height * 0.2f));
}

// ---- the reward types -------------------------------------------------------------------------------

TEST_F(CeilingPopupTest, EachRewardTypeShowsItsPictureAndCaptionInOneFreshFrame) {
    // One reward type with the picture and caption it should produce. Type 1 is captioned in
    // minutes through a language text, type 0 and types 6 to 10 with "X" and the count, and types
    // 2 to 5 show the bare frame whatever their count.
    struct Case {
        int type;
        int count;
        const char* picture;  // empty: the frame alone
        const char* caption;
    };
    const Case cases[] = {
        {0, 500, "a_icon_item_10.png", "X500"}, {1, 30, "a_icon_item_09.png", "30m"},
        {2, 1, "", ""},                         {3, 2, "", ""},
        {4, 3, "", ""},                         {5, 4, "", ""},
        {6, 2, "a_icon_item_01.png", "X2"},     {7, 3, "a_icon_item_02.png", "X3"},
        {8, 4, "a_icon_item_03.png", "X4"},     {9, 5, "a_icon_item_04.png", "X5"},
        {10, 6, "a_icon_item_08.png", "X6"},
    };
    // One row per case, by index; each reward taken moves the current row to the next index.
    std::vector<std::string> rows;
    // Indexes start at 1, since the first current row is the one with index 1. The table becomes
    // "1,3,0,500", "2,3,1,30" and so on to "11,3,10,6"; every row needs 3 clears, which is why
    // each pass expects "0/3".
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        rows.push_back(std::to_string(i + 1) + ",3," + std::to_string(cases[i].type) + "," +
                       std::to_string(cases[i].count));
    }
    GameBootOptions options = laterLaunch(0);
    options.assetOverrides[kRewardTable] = rewardTable(rows);
    bootHome(options);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_NE(openSettled(), nullptr);
        ASSERT_NE(popup()->getRewardRow(), nullptr);
        EXPECT_EQ(popup()->getRewardRow()->nRewardItemType, c.type);
        // The same popup object is shown again on each pass, so a show has to take away the frame
        // of the one before or this would grow to 2, 3 and so on.
        EXPECT_EQ(rewardFrames().size(), 1u) << "the frame of the show before is gone";
        const Reward shown = shownReward();
        EXPECT_EQ(shown.picture, c.picture);
        EXPECT_EQ(shown.caption, c.caption);
        EXPECT_EQ(gaugeLabel(), "0/3");
        closeSettled();
        // Done after the close, so that the next open picks up the new row. Without it the second
        // pass would still find type 0 where it expects type 1.
        ceiling()->fnCeilingUserDataRewardUpdate();
    }
}

TEST_F(CeilingPopupTest, TheMinutesTextIsFilledWithNumbersOnly) {
    GameBootOptions options = laterLaunch(0);
    options.assetOverrides[kRewardTable] = rewardTable({"1,5,1,45"});
    // Row 17 is the text for minutes. Only %d may be replaced, here by 45; the other specifiers
    // have to come out literally. Handing such a text to a printf-style call with a single number
    // would make it read arguments that were not passed.
    options.assetOverrides[kLanguageTable] = languageTableWithRow(17, "%s %x %p %dm");
    bootHome(options);
    ASSERT_NE(openSettled(), nullptr);
    EXPECT_EQ(shownReward().caption, "%s %x %p 45m");
}

// ---- the gauge ----------------------------------------------------------------------------------------

TEST_F(CeilingPopupTest, ARowThatNeedsNoClearShowsFullOnceAnythingIsCounted) {
    GameBootOptions options = laterLaunch(0);
    options.assetOverrides[kRewardTable] = rewardTable({"1,0,0,100"});
    bootHome(options);
    // Before the fill starts, the gauge shows the ceiling count.
    ASSERT_NE(open(), nullptr);
    // With nothing counted and nothing needed the gauge is empty, not full: 0 of 0 gives 0
    // percent.
    EXPECT_FLOAT_EQ(gauge(), 0.f);
    EXPECT_EQ(gaugeLabel(), "0/0");
    step(kGaugeFrames);
    closeSettled();

    // One ceiling stage cleared and counted.
    ceiling()->fnCeilingUserDataClearStageUpdate();
    ceiling()->fnCeilingUserDataConditionUpdate();
    ASSERT_EQ(ceiling()->fnGetConditionCountCeilingUserData(), 1);
    ASSERT_NE(open(), nullptr);
    // Read before any frame has run. The fill that follows goes to the bank's share, and with an
    // empty bank that would take the gauge back to 0.
    EXPECT_FLOAT_EQ(gauge(), 100.f);
    EXPECT_EQ(gaugeLabel(), "1/0");
}

TEST_F(CeilingPopupTest, TheGaugeTakesTheWholePercentOfTheCount) {
    struct Case {
        int count;
        int needed;
        float percent;
    };
    // The percent is cut, not rounded: 2 of 3 is 66.67 and gives 66. Above the needed count it
    // stops at 100, as 7 of 5 would be 140. Needing 0 gives 100 once anything is counted, while a
    // negative need gives 0. The last case multiplies the largest int by 100, which does not fit
    // in an int, so the calculation must be wider than that.
    const Case cases[] = {
        {0, 5, 0.f}, {1, 3, 33.f}, {2, 3, 66.f}, {4, 5, 80.f}, {5, 5, 100.f}, {7, 5, 100.f},
        {0, 0, 0.f}, {1, 0, 100.f}, {1, -5, 0.f}, {2147483647, 1, 100.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + "/" + std::to_string(c.needed));
        // The helper is static and works on its two arguments alone, so no game is booted here.
        EXPECT_FLOAT_EQ(UICeilingPopup::conditionPercent(c.count, c.needed), c.percent);
    }
}

TEST_F(CeilingPopupTest, TheBodyAndTheGaugesEndFollowThePiggyBank) {
    struct Case {
        int bank;
        int body;
        float percent;
    };
    // The cases sit on both sides of the two limits where the body changes, 3000 and 5000 coins.
    // The gauge's end is the bank's share of 5000 with its fraction kept: 2999 / 5000 is 59.98
    // percent, where the ceiling count's helper would cut to 59.
    const Case cases[] = {
        {2999, 212, 59.98f},
        {3000, 213, 60.f},
        {4999, 213, 99.98f},
        {5000, 214, 100.f},
    };
    bootHome(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bank);
        // Set before the open, because the body text is chosen during the show and is checked
        // before a frame has run.
        bank()->SetPiggyBankCoin(c.bank);
        ASSERT_NE(open(), nullptr);
        EXPECT_EQ(popup()->getBodyLabel()->string(), text(c.body));
        EXPECT_EQ(caption(), text(3));
        // The ceiling count first, still during the 0.2 s wait...
        step(kGaugeWaitFrames);
        // 11 frames are about 0.18 s, just short of the wait's end, so the gauge still shows the
        // ceiling count of 0.
        EXPECT_FLOAT_EQ(gauge(), 0.f);
        // ...then the bank's share within 0.5 s, while the label keeps the ceiling count.
        step(kGaugeFrames - kGaugeWaitFrames);
        // 60 frames, a full second, have now passed since the open, more than the 0.7 s that the
        // wait and the fill take together.
        EXPECT_FLOAT_EQ(gauge(), c.percent);
        EXPECT_EQ(gaugeLabel(), "0/5");
        closeSettled();
    }
}

// ---- the buttons and the closes -------------------------------------------------------------------------

TEST_F(CeilingPopupTest, OkClosesAndOpensTheLevelStartPopup) {
    bootHome(1000);
    ASSERT_NE(openSettled(), nullptr);
    const int sounds = okSounds();
    ASSERT_TRUE(harness().tapNode(popup()->getOkButton()));
    EXPECT_EQ(okSounds(), sounds + 1);
    // Read before stepping: OK leaves the close type at its default and does not ask to keep the
    // dark back.
    EXPECT_EQ(popup()->getCloseType(), UICeilingPopup::CLOSE_TYPE_NORMAL);
    step(kSettle);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_CEILING));
    EXPECT_FALSE(popup()->isVisible());
    ASSERT_TRUE(ui()->IsOpenPopup(POPUP_START_INFO));
    // Shown again once the ceiling window has gone, so its dark back is on.
    EXPECT_TRUE(ui()->FindPopup(POPUP_START_INFO)->isVisible());
    // A normal close of the ceiling window turns the back off, so a back that is on here belongs
    // to the start popup.
    EXPECT_TRUE(backShown());
}

TEST_F(CeilingPopupTest, EachCloseTypeHasItsHudEffect) {
    struct Case {
        const char* name;
        UICeilingPopup::eCLOSE_TYPE type;
        bool outside;  // the outside-tap variant of the close
        bool backOn;   // the dark back after the close
    };
    // The close type alone decides about the dark back; the ordinary and the outside-tap close
    // agree for each type. A case with type 0 follows one with type 1, so a type surviving from
    // the show before would be noticed.
    const Case cases[] = {
        {"0", UICeilingPopup::CLOSE_TYPE_NORMAL, false, false},
        {"1", UICeilingPopup::CLOSE_TYPE_KEEP_BACK, false, true},
        {"0, outside variant", UICeilingPopup::CLOSE_TYPE_NORMAL, true, false},
        {"1, outside variant", UICeilingPopup::CLOSE_TYPE_KEEP_BACK, true, true},
    };
    bootHome(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UICeilingPopup* shown = openSettled();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getCloseType(), UICeilingPopup::CLOSE_TYPE_NORMAL) << "every show resets it";
        // Has to come after the open, since the show puts the type back to normal.
        shown->setCloseType(c.type);
        if (c.outside) {
            ui()->ClosePopupOutSideRect(false);
        } else {
            ui()->ClosePopup(false);
        }
        step(kSettle);
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_CEILING));
        EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
        EXPECT_EQ(backShown(), c.backOn);
        // The keep-back closes leave the dark back on, so it is turned off here for the next pass
        // to start from the same state. This comes after the check above, which needs the back as
        // the close left it.
        hud()->ShowBackBG(false);
        step(kSettle);
    }
}

TEST_F(CeilingPopupTest, TheCloseButtonClosesPlainlyAndAnOutsideTapNever) {
    bootHome(1000);
    UICeilingPopup* shown = openSettled();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->getenableRectCollision());
    const platform::Size vs = runtime().visibleSize();
    // Three corners and a point in the middle of the window. The top right corner is left out
    // because the close button lies next to it.
    for (const platform::Vec2& p : {platform::Vec2(5.f, 5.f), platform::Vec2(vs.width - 5.f, 5.f),
                                    platform::Vec2(5.f, vs.height - 5.f), platform::Vec2(vs.width / 2.f, 450.f)}) {
        harness().tap(p.x, p.y);
        step(kSettle);
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_CEILING));
        EXPECT_TRUE(shown->isVisible());
    }
    // Taken after the outside taps, so the one sound counted below belongs to the close button.
    const int sounds = okSounds();
    ASSERT_TRUE(harness().tapNode(shown->getCloseButton()));
    EXPECT_EQ(okSounds(), sounds + 1);
    step(kSettle);
    EXPECT_FALSE(ui()->IsOpenPopup());
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
    EXPECT_FALSE(backShown());
}

// ---- no reward row ---------------------------------------------------------------------------------------

TEST_F(CeilingPopupTest, WithoutARewardRowNothingShowsAndNothingIsLeftBlocking) {
    // When omit is set the table field is unused and the asset is left out altogether, which
    // differs from an asset that is present but empty.
    struct Case {
        const char* name;
        bool omit;          // no table at all
        std::string table;  // otherwise the table
    };
    // In the last case the rows are valid, but a fresh save looks for index 1, so rows 2 and 3 do
    // not stand in for it.
    const Case cases[] = {
        {"no table", true, ""},
        {"an empty table", false, ""},
        {"no row with index 1", false, rewardTable({"2,5,0,500", "3,10,1,30"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameBootOptions options = laterLaunch(1000);
        if (c.omit) {
            options.omitAssets.push_back(kRewardTable);
        } else {
            options.assetOverrides[kRewardTable] = c.table;
        }
        bootHome(options);
        // A refused show must leave the HUD as it was, so its mode is compared with this one after
        // each ask.
        const int modeBefore = hud()->getLastSetHudMode();

        // Asked twice, as two taps on the ceiling button would: each time the row is looked for
        // again, nothing shows and the popup leaves the open list at once.
        for (int ask = 0; ask < 2; ++ask) {
            SCOPED_TRACE(ask);
            // A new mark for each ask, so that the line logged by the first cannot satisfy the
            // check of the second.
            const std::size_t mark = logMark();
            // The call returns the popup even though its show is refused, so the pointer does not
            // tell whether anything opened; the open list does. It is checked before stepping,
            // because a popup staying in the list for even a frame could swallow the next tap.
            UIBasePopup* asked = ui()->OpenPopup(POPUP_CEILING);
            ASSERT_NE(asked, nullptr);
            EXPECT_TRUE(hasLog("UICeilingPopup: no current ceiling reward; nothing is shown", mark));
            EXPECT_FALSE(ui()->IsOpenPopup(POPUP_CEILING));
            EXPECT_FALSE(ui()->IsOpenPopup());
            step(kSettle);
            EXPECT_FALSE(asked->isVisible());
            EXPECT_EQ(asked->scale(), 0.f);
            EXPECT_EQ(popup()->getRewardFrame(), nullptr);
            EXPECT_EQ(hud()->getLastSetHudMode(), modeBefore);
            EXPECT_FALSE(backShown());
        }

        // The next HUD tap opens its popup...
        ASSERT_TRUE(harness().tapNode(ui()->FindUIBtn(UI_TYPE_START_BTN)));
        step(kSettle);
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_START_INFO));
        // Only the start popup is listed; the refused ceiling popup has left no entry beneath it.
        EXPECT_EQ(ui()->GetRenderList().size(), 1u);
        // Closed first, as the back key opens the exit popup only when no other popup is open.
        ui()->ClosePopup(false);
        step(kSettle);
        ASSERT_FALSE(ui()->IsOpenPopup());
        // ...so does the back key at home, and a popup asked for directly.
        harness().key(kBackKey);
        step(kSettle);
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_EXIT_GAME));
        ui()->ClosePopup(false);
        step(kSettle);
        ASSERT_NE(ui()->OpenPopup(POPUP_PIGGY_BANK), nullptr);
        step(kSettle);
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_PIGGY_BANK));
        EXPECT_TRUE(ui()->FindPopup(POPUP_PIGGY_BANK)->isVisible());
        // Each pass boots its own game with another table, so this one is taken down before the
        // next boot.
        harness().teardown();
    }
}

// ---- the members no flow calls ------------------------------------------------------------------------------

TEST_F(CeilingPopupTest, AGaugeUpdateCountsAPendingClearAndAFullRowShowsItsRewardAndCloses) {
    struct Case {
        const char* name;
        int needed;
        bool full;
    };
    const Case cases[] = {{"below the row's count", 5, false}, {"the row's count reached", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameBootOptions options = laterLaunch(1000);
        // Type 7 with a count of 2; only the number of clears needed differs. One clear gives
        // "1/5" in the first case and fills the row, "1/1", in the second.
        options.assetOverrides[kRewardTable] = rewardTable({"1," + std::to_string(c.needed) + ",7,2"});
        bootHome(options);
        DataInfo* coins = topic(UserSaveData::COIN_INFO);
        const int coinsBefore = coins->GetCoinCount();
        ASSERT_NE(openSettled(), nullptr);
        // Nothing without a pending clear.
        popup()->CBGageUpdateAction();
        // The update hides both buttons when it has a clear to count, so an OK button still
        // visible shows that the call did nothing.
        EXPECT_TRUE(popup()->getOkButton()->isVisible());
        EXPECT_EQ(ceiling()->fnGetConditionCountCeilingUserData(), 0);

        // Marks a clear as pending without counting it; the next update reads this mark, adds it
        // to the count and resets it to 0.
        ceiling()->fnCeilingUserDataClearStageUpdate();
        ASSERT_EQ(ceiling()->fnGetTempInfomationCeilingUserData(), 1);
        popup()->CBGageUpdateAction();
        EXPECT_EQ(ceiling()->fnGetConditionCountCeilingUserData(), 1);
        EXPECT_EQ(ceiling()->fnGetTempInfomationCeilingUserData(), 0);
        EXPECT_EQ(gaugeLabel(), "1/" + std::to_string(c.needed));
        EXPECT_FALSE(popup()->getOkButton()->isVisible());
        EXPECT_FALSE(popup()->getCloseButton()->isVisible());
        // After the settled open the gauge stood at the bank's share, 1000 of 5000 or 20 percent.
        // The update sets it back to the old ceiling count, 0 of the needed clears, before moving
        // it.
        EXPECT_FLOAT_EQ(gauge(), 0.f);
        // 31 frames are just over half a second, enough for the gauge to reach the new count: 20
        // percent for 1 of 5, 100 for 1 of 1. As 20 is also the bank's share in the first case,
        // the 0 checked just before is what proves the movement.
        step(31);
        EXPECT_FLOAT_EQ(gauge(), UICeilingPopup::conditionPercent(1, c.needed));
        step(31 + kSettle);
        // Only a full row closes the window after its gauge has arrived; below the count it stays
        // open.
        EXPECT_EQ(ui()->IsOpenPopup(POPUP_CEILING), !c.full);
        if (c.full) {
            // The reward is only shown (two of type 7, the second in-game item); nothing is granted.
            std::vector<int> expected(11, 0);
            // One slot per reward type, 0 to 10, with everything but the shown reward at zero, so
            // an extra reward in the overlay would fail the comparison too.
            expected[DataInfo::REWARD_INGAME_ITEM_2] = 2;
            EXPECT_EQ(overlay()->getRewardCounts(), expected);
        }
        EXPECT_EQ(coins->GetCoinCount(), coinsBefore);
        harness().teardown();
    }
}

TEST_F(CeilingPopupTest, RewardActionQueuesThePiggyBanksCoinsAndAddsThem) {
    bootHome(3200);
    DataInfo* coins = topic(UserSaveData::COIN_INFO);
    const int before = coins->GetCoinCount();
    const std::size_t queued = EventManager::GetInstance()->GetEventCount();
    // The popup object exists without having been shown, so its method can be called directly,
    // with no show or gauge run adding to the queue in between.
    ASSERT_NE(popup(), nullptr);
    popup()->rewardAction();
    EXPECT_EQ(EventManager::GetInstance()->GetEventCount(), queued + 1);
    // The coins are added within the call itself, before a frame has run; they do not wait for the
    // queued event to play.
    EXPECT_EQ(coins->GetCoinCount(), before + 3200);
    // The amount is read from the bank and not taken out of it, so the bank still holds 3200
    // afterwards.
    EXPECT_EQ(bank()->GetPiggyBankCoin(), 3200);
}

}  // namespace
}  // namespace velmora::test
