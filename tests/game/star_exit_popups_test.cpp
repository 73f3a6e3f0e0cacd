// The star shortage popup (8), the exit popup (9) and the coin shortage popup at home: what each
// shows, the star HUD button raised above the dark back while popup 8 is open, popup 8 opened by
// the star button and by a task row, the back key that opens popup 9, the exit button that ends
// the run, the ways each popup closes, and the coin shortage popup that no popup number makes.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "game_fixture.h"

#include "common/CustomLabel.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/frames.h"
#include "platform/input.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui_button.h"
#include "platform/ui_list.h"
#include "popups/shop/UICoinLackPopup.h"
#include "popups/shop/UIEarnStarPopup.h"
#include "popups/shop/UIExitGamePopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tasks/PopupTaskButton.h"
#include "tasks/UITaskPopup.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

// Boots the whole game to a quiet home screen and drives the star shortage, exit and coin shortage
// popups by taps and the back key. Results are read from the popup manager, the HUD's last mode
// and dark back, the star button's global z, the sound journal and the log. Tests that loop over
// several cases boot and tear down the game inside the body, so pointers from one pass must not be
// used in the next. The coin shortage popup is reached through a test maker registered under a
// spare number, which TearDown removes again.
constexpr int kFps = 60;
// Frames for a show or a close (0.1 s each, plus the manager's close sequence) to finish.
constexpr int kSettle = 20;
// A number without a popup of its own, under which the tests make the coin shortage popup.
constexpr ePOPUPTYPE kCoinLackNumber = static_cast<ePOPUPTYPE>(18);
// The highest popup number.
constexpr int kLastPopupNumber = POPUP_CEILING_GUIDE;
// A point of the screen outside every popup board and away from the HUD's buttons.
constexpr float kOutsideX = 780.f;
constexpr float kOutsideY = 20.f;
// The sound path that taps() counts. It tells closes made by a button, which play it, from taps
// outside the board, which do not.
constexpr const char* kTapSound = "sound/OK_Btn.ogg";

// Asked for at each use and not kept, because several tests tear the game down and boot it again
// within one body.
UIManager* ui() { return UIManager::GetInstance(); }
MainHud* hud() { return ui()->getMainHud(); }

// Gives an empty string when the language data is not loaded. The contents test rejects empty
// expected texts, so two empty strings cannot pass there as a match.
std::string text(int index) {
    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    return language ? language->FindLanguageByIndex(index) : std::string();
}

// True when `node` and every node below it sit at global z `z`.
bool subtreeAtZ(const platform::Node* node, float z) {
    // Exact comparison works for the values used here, 0 and 1, which a float holds exactly. One
    // node at another z fails the whole subtree, so a child left behind under the dark back is
    // noticed.
    if (node->globalZOrder() != z) return false;
    for (const platform::Node* child : node->children()) {
        if (!subtreeAtZ(child, z)) return false;
    }
    return true;
}

// Makes the popup in two phases: a failed init releases the object and gives null, a successful
// one hands over an autoreleased popup. The receiver has to take its own reference before the pool
// drains.
UIBasePopup* makeCoinLackPopup() {
    auto* popup = new (std::nothrow) UICoinLackPopup();
    if (!popup) return nullptr;
    if (!popup->init()) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

class StarExitPopupsTest : public GameFixture {
protected:
    // Runs after each pass of the looping tests and once more when the test framework ends the
    // test, so it has to bear being called twice in a row. Clearing the maker first keeps it from
    // reaching a later test.
    void TearDown() override {
        UIManager::setPopupMakerForTest(kCoinLackNumber, nullptr);
        GameFixture::TearDown();
    }

    // A later launch, quiet at home with `stars` stars, no popup open and the queue empty.
    void bootHome(int stars = 0) {
        GameBootOptions options;
        // The stored values make this count as a later launch, so the start does not take the
        // first-launch path. The star count decides whether a task can be paid for.
        options.store = {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::String("OptionInfo", "0#1#1#1#"), StoreEntry::Int("StarCount", stars)};
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(30);
        // The order matters: open popups are closed, three seconds let their closing finish, and
        // then the event queue is emptied so that nothing waiting in it opens a popup during the
        // test.
        ui()->CloseAllPopup();
        step(kFps * 3);
        EventManager::GetInstance()->PopAllEvent();
        step();
        // A failed ASSERT leaves this helper but not the test that called it, so the test itself
        // still runs on.
        ASSERT_FALSE(ui()->IsOpenPopup());
        ASSERT_NE(star(), nullptr);
        // Fixes the starting z at 0, which gives meaning to the later checks for 1 while popup 8
        // is open and for 0 after it closes.
        ASSERT_TRUE(subtreeAtZ(star(), 0.f));
    }

    static UIBaseBtn* star() { return ui()->FindUIBtn(UI_TYPE_STAR_BTN); }
    static int lastMode() { return hud()->getLastSetHudMode(); }
    static bool backShown() { return hud()->getBackBG()->isVisible(); }
    // Counts since the journal began, including the taps that opened a popup. Tests therefore
    // compare two readings and do not use the number directly.
    int taps() const { return static_cast<int>(soundPlays(kTapSound).size()); }
    // Visible alone is not enough, since a popup is visible while it still grows. It counts as
    // ready at scale 1 with no show or close action left, and only then do its buttons take taps.
    static bool isShownAndIdle(UIBasePopup* popup) {
        return popup->isVisible() && popup->scale() == 1.f &&
               popup->runningActionCountByTag(UIBasePopup::kPopupActionTag) == 0;
    }
    // Counts requests made to the manager, so a press that asked for a popup a second time would
    // be noticed even if the list of open popups did not change.
    int openRequests(ePOPUPTYPE type) const {
        int n = 0;
        for (ePOPUPTYPE t : ui()->getOpenRequests()) n += t == type ? 1 : 0;
        return n;
    }
    // The result tells whether the tap could be delivered to the node, not whether the button
    // acted on it. A button that ignores taps during the show still passes here.
    void tap(platform::Node* node) {
        const platform::test::TapResult r = harness().tapNode(node);
        ASSERT_TRUE(r) << r.error;
    }
    // Opens a popup through the manager and waits until it has finished showing. A wrong type is
    // reported and comes back as null, because a function with a return value cannot use ASSERT,
    // so callers that use the pointer check it themselves.
    template <class T>
    T* openShown(ePOPUPTYPE type) {
        auto* popup = dynamic_cast<T*>(ui()->OpenPopup(type));
        EXPECT_NE(popup, nullptr);
        step(kSettle);
        if (popup) {
            EXPECT_TRUE(isShownAndIdle(popup));
        }
        return popup;
    }
};

// ---- the contents ---------------------------------------------------------------------------------

TEST_F(StarExitPopupsTest, EachPopupShowsItsTextsPicturesAndButtonsInTheirPlaces) {
    bootHome();
    // Has to come before the FindPopup call for this number, since the manager uses the registered
    // maker to build the popup.
    UIManager::setPopupMakerForTest(kCoinLackNumber, makeCoinLackPopup);
    auto* earn = dynamic_cast<UIEarnStarPopup*>(ui()->FindPopup(POPUP_EARN_STAR));
    auto* exitPopup = dynamic_cast<UIExitGamePopup*>(ui()->FindPopup(POPUP_EXIT_GAME));
    auto* coin = dynamic_cast<UICoinLackPopup*>(ui()->FindPopup(kCoinLackNumber));
    ASSERT_NE(earn, nullptr);
    ASSERT_NE(exitPopup, nullptr);
    ASSERT_NE(coin, nullptr);
    // Building the popups is what brings in their picture sheets, so the sheets must be there
    // before any popup has been shown.
    EXPECT_TRUE(platform::frameCache().isSheetLoaded("Img/popup/popup_startpopup.plist"));
    EXPECT_TRUE(platform::frameCache().isSheetLoaded("Img/popup/popup_heartpopup.plist"));

    struct Element {
        const char* name;
        UIBasePopup* popup;
        platform::Node* node;
        std::string content;  // a label's text or a picture's frame
        std::string caption;  // a button's caption ("" for none)
        platform::Vec2 position;
    };
    // Tries the button first, then the sprite, then the text. A node of another type gives
    // "(unknown)", which matches no expected content and so fails with a readable message.
    auto frameOf = [](platform::Node* node) -> std::string {
        if (auto* button = dynamic_cast<platform::ui::PushButton*>(node)) return button->normalImageName();
        if (auto* sprite = dynamic_cast<platform::SpriteNode*>(node)) return sprite->frameName();
        if (auto* label = dynamic_cast<platform::TextItem*>(node)) return label->string();
        return "(unknown)";
    };
    // Gives an empty caption both for nodes that are not buttons and for buttons without a title,
    // such as the coin popup's main button.
    auto captionOf = [](platform::Node* node) -> std::string {
        auto* button = dynamic_cast<platform::ui::PushButton*>(node);
        return button && button->titleLabel() ? button->titleLabel()->string() : std::string();
    };
    // The coin popup's title is the board's only label.
    platform::Node* coinTitle = nullptr;
    for (platform::Node* c : coin->getBoard()->children()) {
        if (dynamic_cast<CustomLabel*>(c)) coinTitle = c;
    }
    // Positions are local to the board. Its middle column is x = 383, and the exit popup's two
    // buttons stand 150 to either side of it, at 233 and 533.
    const std::vector<Element> elements = {
        {"8 title", earn, earn->getTitleLabel(), text(281), "", {383.f, 500.f}},
        {"8 star", earn, earn->getStarPicture(), "starpopup_01.png", "", {383.f, 310.f}},
        {"8 body", earn, earn->getBodyLabel(), text(282), "", {383.f, 180.f}},
        {"8 start", earn, earn->getStartButton(), "a_bt_01.png", text(3), {383.f, 85.f}},
        {"8 close", earn, earn->getCloseButton(), "a_bt_x.png", "", {726.f, 510.f}},
        {"9 title", exitPopup, exitPopup->getTitleLabel(), text(32), "", {383.f, 500.f}},
        {"9 body", exitPopup, exitPopup->getBodyLabel(), text(33), "", {383.f, 280.f}},
        {"9 exit", exitPopup, exitPopup->getExitButton(), "a_bt_03.png", text(34), {233.f, 85.f}},
        {"9 stay", exitPopup, exitPopup->getStayButton(), "a_bt_01.png", text(35), {533.f, 85.f}},
        {"9 close", exitPopup, exitPopup->getCloseButton(), "a_bt_x.png", "", {726.f, 510.f}},
        {"coin title", coin, coinTitle, text(30), "", {383.f, 500.f}},
        {"coin panel", coin, coin->getPanel(), "heartpopup_full.png", "", {383.f, 330.f}},
        {"coin button", coin, coin->getButton(), "a_bt_01.png", "", {383.f, 85.f}},
        {"coin close", coin, coin->getCloseButton(), "a_bt_x.png", "", {726.f, 510.f}},
    };
    for (const Element& e : elements) {
        SCOPED_TRACE(e.name);
        ASSERT_NE(e.node, nullptr);
        // The parent check comes first because the expected positions have a meaning only for
        // direct children of the board.
        EXPECT_EQ(e.node->parent(), e.popup->getBoard());
        EXPECT_EQ(frameOf(e.node), e.content);
        EXPECT_FALSE(e.content.empty());
        EXPECT_EQ(captionOf(e.node), e.caption);
        // Already in place before any show: popup 8's title is built where it stays.
        EXPECT_EQ(e.node->position(), e.position);
    }
    // The heart sits at the centre of the coin popup's panel.
    ASSERT_EQ(coin->getPanel()->children().size(), 1u);
    auto* heart = dynamic_cast<platform::SpriteNode*>(coin->getPanel()->children().front());
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(heart->frameName(), "heartpopup_heart.png");
    const platform::Size panel = coin->getPanel()->contentSize();
    EXPECT_EQ(heart->position(), platform::Vec2(panel.width / 2.f, panel.height / 2.f));
}

// ---- popup 8 --------------------------------------------------------------------------------------

TEST_F(StarExitPopupsTest, StarPopupRaisesTheStarButtonWhileOpenAndEveryCloseLowersIt) {
    // The four ways out differ in sound and in what follows, but each must bring the star button
    // back to z 0. Otherwise it would stay above the dark back of the next popup.
    enum Leave { kClose, kStart, kOutsideTap, kOutsideVariant };
    struct Case {
        const char* name;
        Leave leave;
        bool startOpen;  // popup 4 follows
        bool backAfter;
        int tapSounds;
    };
    const std::vector<Case> cases = {
        {"the close button: the home HUD", kClose, false, false, 1},
        {"the start button: the level start popup takes the HUD over", kStart, true, true, 1},
        {"a tap outside the board: the plain close", kOutsideTap, false, false, 0},
        {"the outside variant of the close", kOutsideVariant, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootHome();
        // The star popup opens within the tap itself: mode, dark back and raised button are
        // checked before a single frame has passed, then the raise is checked again after the
        // show.
        tap(star());
        auto* popup = dynamic_cast<UIEarnStarPopup*>(ui()->FindPopup(POPUP_EARN_STAR));
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(ui()->IsOpenPopup(POPUP_EARN_STAR));
        EXPECT_EQ(lastMode(), HUD_MODE_HIDE_ALL_NOT_UPPER_UI);
        EXPECT_TRUE(backShown());
        EXPECT_TRUE(subtreeAtZ(star(), 1.f)) << "the star button and its subtree sit above the dark back";
        step(kSettle);
        ASSERT_TRUE(isShownAndIdle(popup));
        EXPECT_TRUE(subtreeAtZ(star(), 1.f));
        // Read after the tap on the star button, so the difference below counts the sound of the
        // closing tap alone.
        const int before = taps();

        switch (c.leave) {
            case kClose: tap(popup->getCloseButton()); break;
            case kStart: tap(popup->getStartButton()); break;
            case kOutsideTap: harness().tap(kOutsideX, kOutsideY); break;
            // Called on the popup directly and not through the manager, which is why the check of
            // the manager's open state below leaves this case out.
            case kOutsideVariant: popup->RunCloseActionOutSideRect(); break;
        }
        step(kSettle);
        EXPECT_FALSE(popup->isVisible());
        if (c.leave != kOutsideVariant) {
            EXPECT_FALSE(ui()->IsOpenPopup(POPUP_EARN_STAR));
        }
        EXPECT_TRUE(subtreeAtZ(star(), 0.f)) << "the star button is back among the HUD";
        // Popup 4 follows the start button alone. It keeps the dark back on and sets the HUD mode
        // for itself, so the home mode is expected only in the cases where no popup follows.
        EXPECT_EQ(ui()->IsOpenPopup(POPUP_START_INFO), c.startOpen);
        EXPECT_EQ(backShown(), c.backAfter);
        if (!c.startOpen) {
            EXPECT_EQ(lastMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
        }
        EXPECT_EQ(taps() - before, c.tapSounds);
        // Ends this pass's game so that the next bootHome starts fresh. The popup pointer is not
        // valid beyond this point.
        TearDown();
    }
}

TEST_F(StarExitPopupsTest, TaskRowWithTooFewStarsLeadsThroughTheStarPopup) {
    struct Case {
        const char* name;
        bool start;
    };
    const std::vector<Case> cases = {{"then start: the level start popup", true},
                                     {"then close: the home HUD", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootHome(0);
        auto* tasks = openShown<UITaskPopup>(POPUP_TASK);
        ASSERT_NE(tasks, nullptr);
        step(kFps * 3);  // the rows offered for the first time fade in before a row takes a tap
        // Takes the first task row found among the direct children of the list items. The test on
        // row keeps later rows from replacing it.
        PopupTaskButton* row = nullptr;
        for (platform::ui::WidgetNode* item : tasks->getScrollTask()->items()) {
            for (platform::Node* child : item->children()) {
                if (!row) row = dynamic_cast<PopupTaskButton*>(child);
            }
        }
        ASSERT_NE(row, nullptr);
        // The game was booted with 0 stars, so any price above 0 is too much and the tap has to
        // lead to popup 8 instead of doing the task.
        ASSERT_GT(row->getTask().StarCount, 0);

        tap(row);
        // The task popup's own close (after popup 8 has shown) lowers the star button and brings
        // the home HUD back; popup 8, shown again on top once the task popup is gone, takes both over.
        step(kSettle);
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_TASK)) << "the task popup is gone";
        EXPECT_FALSE(tasks->isVisible());
        auto* popup = dynamic_cast<UIEarnStarPopup*>(ui()->FindPopup(POPUP_EARN_STAR));
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(ui()->IsOpenPopup(POPUP_EARN_STAR));
        // Popup 8 is shown twice on this path but must be listed once, and the closed task popup
        // must not remain in the list.
        EXPECT_EQ(ui()->GetRenderList().size(), 1u);
        EXPECT_TRUE(isShownAndIdle(popup));
        EXPECT_EQ(lastMode(), HUD_MODE_HIDE_ALL_NOT_UPPER_UI);
        EXPECT_TRUE(backShown());
        EXPECT_TRUE(subtreeAtZ(star(), 1.f));

        tap(c.start ? popup->getStartButton() : popup->getCloseButton());
        step(kSettle);
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_EARN_STAR));
        EXPECT_EQ(ui()->IsOpenPopup(POPUP_START_INFO), c.start);
        EXPECT_TRUE(subtreeAtZ(star(), 0.f));
        // The dark back passes on to the level start popup after start and goes off after close,
        // just as when popup 8 was opened by the star button.
        EXPECT_EQ(backShown(), c.start);
        if (!c.start) {
            EXPECT_EQ(lastMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
        }
        TearDown();
    }
}

// ---- popup 9 --------------------------------------------------------------------------------------

TEST_F(StarExitPopupsTest, BackKeyAtHomeOpensTheExitPopupOnlyWhileNoPopupIsOpen) {
    bootHome();
    // The key opens the popup within the call, so the checks that follow need no frame in between.
    harness().key(platform::kKeyBack);
    ASSERT_TRUE(ui()->IsOpenPopup(POPUP_EXIT_GAME));
    EXPECT_EQ(lastMode(), HUD_MODE_HIDE_ALL);
    EXPECT_TRUE(backShown());
    step(kSettle);
    EXPECT_TRUE(isShownAndIdle(ui()->FindPopup(POPUP_EXIT_GAME)));

    // A second press while it is open opens nothing more.
    harness().key(platform::kKeyBack);
    step(kSettle);
    EXPECT_EQ(ui()->GetRenderList(), (std::vector<UIBasePopup*>{ui()->FindPopup(POPUP_EXIT_GAME)}));
    // The number of requests stays at 1 as well, so the second press was turned away before it
    // reached the manager's open call.
    EXPECT_EQ(openRequests(POPUP_EXIT_GAME), 1);

    // Nor does a press over another popup.
    ui()->ClosePopup(false);
    step(kSettle);
    ASSERT_FALSE(ui()->IsOpenPopup());
    // Any open popup has to block the key, not just the exit popup itself. Popup 8 stands in for
    // the others.
    openShown<UIEarnStarPopup>(POPUP_EARN_STAR);
    harness().key(platform::kKeyBack);
    step(kSettle);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_EXIT_GAME));
    EXPECT_EQ(openRequests(POPUP_EXIT_GAME), 1);
}

TEST_F(StarExitPopupsTest, ExitButtonEndsTheRunWithNoSoundAndNoClose) {
    bootHome();
    harness().key(platform::kKeyBack);
    auto* popup = dynamic_cast<UIExitGamePopup*>(ui()->FindPopup(POPUP_EXIT_GAME));
    ASSERT_NE(popup, nullptr);

    // While the popup still shows, its buttons take no tap.
    step(1);
    ASSERT_GT(popup->runningActionCountByTag(UIBasePopup::kPopupActionTag), 0);
    tap(popup->getExitButton());
    step(kSettle);
    ASSERT_FALSE(runtime().hasEnded());
    ASSERT_TRUE(isShownAndIdle(popup));

    const int before = taps();
    // Marks the present end of the log, so the search at the end covers only lines written after
    // the exit tap.
    const std::size_t mark = logMark();
    // The tap only asks for the end. The popup, the HUD mode and the sound count are checked
    // before the next frame, while the game still stands, and the run is over after one more step.
    tap(popup->getExitButton());
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_EXIT_GAME)) << "the popup does not close first";
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(lastMode(), HUD_MODE_HIDE_ALL);
    EXPECT_EQ(taps(), before) << "no sound";
    step(1);
    EXPECT_TRUE(runtime().hasEnded()) << "the engine's end request ends the run";
    EXPECT_FALSE(hasLog("[HudMode] HUD_MODE_POPUP_CLOSE_IN_HOME", mark));
}

TEST_F(StarExitPopupsTest, StayCloseAndAnOutsideTapReturnToTheHomeHudWithTheDarkBackOff) {
    enum Leave { kStay, kClose, kOutsideTap };
    struct Case {
        const char* name;
        Leave leave;
        int tapSounds;
    };
    const std::vector<Case> cases = {
        {"stay", kStay, 1},
        {"the close button", kClose, 1},
        {"a tap outside the board", kOutsideTap, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh boot for each way out, so a dark back or HUD mode left by one case cannot make
        // the next one pass.
        bootHome();
        harness().key(platform::kKeyBack);
        step(kSettle);
        auto* popup = dynamic_cast<UIExitGamePopup*>(ui()->FindPopup(POPUP_EXIT_GAME));
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(isShownAndIdle(popup));
        ASSERT_TRUE(backShown());
        const int before = taps();

        switch (c.leave) {
            case kStay: tap(popup->getStayButton()); break;
            case kClose: tap(popup->getCloseButton()); break;
            case kOutsideTap: harness().tap(kOutsideX, kOutsideY); break;
        }
        step(kSettle);
        // Asked without a popup number, so it also fails if leaving the exit popup opened some
        // other popup.
        EXPECT_FALSE(ui()->IsOpenPopup());
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(lastMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
        EXPECT_FALSE(backShown());
        EXPECT_EQ(taps() - before, c.tapSounds);
        // Staying must not share the exit button's effect. The settle frames above would have
        // carried out an end request by now.
        EXPECT_FALSE(runtime().hasEnded());
        TearDown();
    }
}

// ---- the coin shortage popup ----------------------------------------------------------------------

TEST_F(StarExitPopupsTest, NoPopupNumberMakesTheCoinShortagePopup) {
    bootHome();
    for (int n = 0; n <= kLastPopupNumber; ++n) {
        SCOPED_TRACE(n);
        const auto type = static_cast<ePOPUPTYPE>(n);
        // Finding and opening are both tried, since either may build a popup. The cast of a null
        // result is null too, so a number without a popup passes as it should.
        UIBasePopup* found = ui()->FindPopup(type);
        EXPECT_EQ(dynamic_cast<UICoinLackPopup*>(found), nullptr);
        UIBasePopup* opened = ui()->OpenPopup(type);
        EXPECT_EQ(dynamic_cast<UICoinLackPopup*>(opened), nullptr);
        // Closes what this number opened and lets it finish, so one popup does not hold back the
        // opening of the next.
        ui()->CloseAllPopup();
        step(kSettle);
    }
    // Looks through the manager's whole container and then its child nodes, in case the coin popup
    // was made on the side without being returned by the calls above.
    for (const auto& entry : ui()->GetPopupContainer()) {
        EXPECT_EQ(dynamic_cast<UICoinLackPopup*>(entry.second), nullptr) << entry.first;
    }
    for (platform::Node* child : ui()->children()) EXPECT_EQ(dynamic_cast<UICoinLackPopup*>(child), nullptr);
}

TEST_F(StarExitPopupsTest, CoinShortagePopupBuiltDirectlyOnlyClosesByEitherButton) {
    struct Case {
        const char* name;
        bool mainButton;
    };
    const std::vector<Case> cases = {{"its button", true}, {"its close button", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootHome();
        // Registered again in each pass, after the boot, because TearDown at the end of the
        // previous pass removed the maker.
        UIManager::setPopupMakerForTest(kCoinLackNumber, makeCoinLackPopup);
        auto* popup = dynamic_cast<UICoinLackPopup*>(ui()->OpenPopup(kCoinLackNumber));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(lastMode(), HUD_MODE_HIDE_ALL_NOT_UPPER_UI);
        EXPECT_TRUE(backShown());
        step(kSettle);
        ASSERT_TRUE(isShownAndIdle(popup));
        // Read once the popup is open, so its own request is already included. An unchanged size
        // after the tap means that the button asked for no further popup.
        const std::size_t requests = ui()->getOpenRequests().size();
        const int before = taps();

        tap(c.mainButton ? popup->getButton() : popup->getCloseButton());
        step(kSettle);
        EXPECT_FALSE(ui()->IsOpenPopup()) << "it opens nothing";
        EXPECT_EQ(ui()->getOpenRequests().size(), requests);
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(lastMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
        EXPECT_FALSE(backShown());
        // Both buttons play the tap sound once. Apart from the button tapped, the two cases expect
        // exactly the same result.
        EXPECT_EQ(taps() - before, 1);
        TearDown();
    }
}

}  // namespace
}  // namespace velmora::test
