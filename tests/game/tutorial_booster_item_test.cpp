// The booster, item, item-touch and gauge lessons: the booster lesson by its feature's state, its
// hole on two screen shapes and the controls that release it; the item lessons' grants, holes,
// texts, buttons, skips and hand-over to the cell lessons; the cell lesson's hole and end; the
// gauge lesson's flags and double charge; and the lessons that find no item bar or mission panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "common/CustomLabel.h"
#include "game_fixture.h"
#include "tutorial_hole.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "hud/UIInGameItemHud.h"
#include "hud/UIInGameMissionHud.h"
#include "overlay_probe.h"
#include "platform/clip.h"
#include "platform/nineslice.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "platform/ui_button.h"
#include "popups/level/UIStartInfoPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tutorial/TutorialActionBoosterItem.h"
#include "tutorial/TutorialManager.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

// The tests read this tag nowhere by value; holes are reached through holeOf and the lesson's
// getters.
constexpr int kClipperTag = 101;
// Tolerance for positions, sizes and scales, which are computed in floats and so may differ from
// the expected value by rounding.
constexpr float kNear = 0.01f;
// Frames that let a started lesson's event start, open its mask and bubble and reach its hold.
constexpr int kFramesToHold = 150;

// The returned pointer is used unchecked by the helpers below, so they may be called only once a
// game has booted.
DataInfo* topic(UserSaveData::eDATA_INFO which) { return UserSaveData::GetInstance()->GetDataInfo(which); }
DataInfo* openInfo() { return topic(UserSaveData::OPEN_INFO); }

// The lesson the manager filed under a feature, as its class; null when none is.
template <class T>
T* filedStep(DataInfo::eOpenInfo feature) {
    // The cast also gives null when the feature holds a lesson of another class, so a test's null
    // check covers both the filing and the class.
    TutorialManager* manager = TutorialManager::GetInstance();
    return manager ? dynamic_cast<T*>(manager->getTutorialAction(feature)) : nullptr;
}

using tutorial_test::Hole;
using tutorial_test::holeOf;

// Keeps the order of the lesson's labels. Comparing the result with a one-element vector therefore
// also checks that the lesson shows exactly one text.
std::vector<std::string> bubbleTexts(const TutorialAction* lesson) {
    std::vector<std::string> texts;
    for (CustomLabel* l : lesson->getPopupLabels()) texts.push_back(l->string());
    return texts;
}

// Expected texts are looked up in the loaded language table, so the checks follow the table and
// not a wording fixed in the test.
std::string languageText(int index) { return topic(UserSaveData::LANGUAGE_INFO)->FindLanguageByIndex(index); }

// The origin is added because the visible area need not start at (0, 0). With origin (0, 0) and
// size 1560 x 720 the centre is (780, 360).
platform::Vec2 visibleCentre() {
    const platform::Runtime& rt = platform::Runtime::instance();
    return platform::Vec2(rt.visibleOrigin().x + rt.visibleSize().width / 2.f,
                          rt.visibleOrigin().y + rt.visibleSize().height / 2.f);
}

// The queue's top event (the lesson's), without taking it off.
EventManager::tEvent topEvent() { return EventManager::GetInstance()->GetTopEvent(); }
// A running event still counts: the release test sees 1 while its lesson holds, and 0 once the tap
// has released it.
std::size_t queued() { return EventManager::GetInstance()->GetEventCount(); }

// Checks the event shape shared by the booster, item, cell and gauge lessons. The ASSERT inside
// returns from this helper only, so the calling test goes on after a failure here.
void expectHoldEvent(const EventManager::tEvent& e, const std::vector<platform::ui::PushButton*>& buttons) {
    EXPECT_EQ(e.nPriority, 0);
    EXPECT_TRUE(e.bHold);
    EXPECT_FALSE(e.bReleaseAnyTap);
    EXPECT_FALSE(e.bWaitPopup);
    EXPECT_FLOAT_EQ(e.fDelayBefore, 0.f);
    EXPECT_FLOAT_EQ(e.fDelayAfter, 0.f);
    EXPECT_EQ(e.pHighlightWidget, nullptr);
    EXPECT_TRUE(e.strName.empty());
    // The main action may sit in either of two slots; the callback slot is looked at first and the
    // sequence slot is the fallback.
    const platform::Action* main = e.pCallbackAction ? e.pCallbackAction : e.pSeqAction;
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->tag(), EventManager::kTagPopupAction);
    // One release action in either slot is enough. Without one, a tap on a listed button would
    // have nothing to run.
    EXPECT_TRUE(e.pReleaseCallback || e.pSeqReleaseAction);
    // Vector equality compares count and order, so callers must list the buttons as the lesson
    // files them: skip comes first for the booster and item lessons, last for the cell and gauge
    // lessons.
    EXPECT_EQ(e.vecButtons, buttons);
}

// ---- the booster lesson ---------------------------------------------------------------------

class BoosterStepTest : public GameFixture {
protected:
    // copyAssets: the shipped assets are copied, so that a test may rewrite one.
    void bootAtHome(platform::Size frame = {1560.f, 720.f}, bool copyAssets = false) {
        GameBootOptions options;
        options.frameSize = frame;
        // Needed by the first booster test, which overwrites the open-level table through
        // writeAsset and must not touch the shipped one.
        if (copyAssets) options.assetOverrides["data/lesson_probe.txt"] = "";
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(60);
        UIManager* ui = UIManager::GetInstance();
        // Closes whatever popups the home screen opened, with 30 frames after each for it to go.
        // The limit of 20 keeps a popup that reopens from looping the test forever.
        for (int i = 0; i < 20 && ui->IsOpenPopup(); ++i) {
            ui->ClosePopup(false);
            step(30);
        }
        // Events left from the title or the closed popups would spoil the exact queue counts the
        // tests check.
        EventManager::GetInstance()->PopAllEvent();
        step(2);
    }
    // Null when the start popup is not found. Callers that use the result directly rely on the
    // lesson or the test having it open.
    static UIStartInfoPopup* popup() {
        return dynamic_cast<UIStartInfoPopup*>(UIManager::GetInstance()->FindPopup(POPUP_START_INFO));
    }
    static std::vector<int> boosters() {
        DataInfo* b = topic(UserSaveData::BOOSTER_INFO);
        return {b->GetBoosterCount(0), b->GetBoosterCount(1), b->GetBoosterCount(2)};
    }
    // Sets the two inputs that decide the feature's state here: with 5 clears it is pending (1) or
    // finished (2) by the flag, with 3 clears it is not yet open (0).
    static void setFeature(int clears, bool finished) {
        UserSaveData::GetInstance()->setGameClearCount(clears);
        openInfo()->SetFinishEventInfo(DataInfo::OPEN_START_BOOSTER_1, finished);
    }
    // Call it only after the lesson has started with its popup up, as the skip button is read from
    // the lesson and the popup is used unchecked. The order matches the names in the release test:
    // index 0 is skip, 1 to 3 the boosters, 4 start.
    std::vector<platform::ui::PushButton*> releaseButtons(const TutorialAction* lesson) {
        UIStartInfoPopup* p = popup();
        return {lesson->getSkipButton(), p->GetBoosterOpenBtn(0), p->GetBoosterOpenBtn(1), p->GetBoosterOpenBtn(2),
                p->GetStartBtn()};
    }
};

// All cases share one boot, so their order matters: the case with the empty table comes last
// because the table is not put back afterwards.
TEST_F(BoosterStepTest, RunsGrantsAndQueuesOnlyWhileItsFeatureIsPending) {
    bootAtHome({1560.f, 720.f}, /*copyAssets=*/true);
    auto* lesson = filedStep<TutorialActionBooster>(DataInfo::OPEN_START_BOOSTER_1);
    ASSERT_NE(lesson, nullptr);
    const struct {
        const char* name;
        int clears;
        bool finished;
        bool emptyTable;  // the open-level table has no rows (state 3)
        bool runs;
    } cases[] = {
        {"not yet open (0)", 3, false, false, false},
        {"open and pending (1)", 5, false, false, true},
        {"already finished (2)", 5, true, false, false},
        {"no open-level table (3)", 5, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventManager::GetInstance()->PopAllEvent();
        setFeature(c.clears, c.finished);
        // Writes a table with its header row only, then has the open info set again. The state
        // check below proves that the change took hold, by expecting 3 where the same clears and
        // flag gave 1 before.
        if (c.emptyTable) {
            ASSERT_TRUE(harness().writeAsset("data/open_level/open_level.csv", "event_index,open_level\n"));
            openInfo()->SetOpenInfo("");
        }
        // The empty table is tested first since it outranks the clear count: its case has 5 clears
        // too and would otherwise be expected as 1.
        ASSERT_EQ(openInfo()->CheckEventInfo(DataInfo::OPEN_START_BOOSTER_1),
                  c.emptyTable ? 3 : c.clears < 5 ? 0 : (c.finished ? 2 : 1));
        // Taken afresh in each case, because the pending case adds 3 to every booster and later
        // cases must compare with the raised counts.
        const std::vector<int> before = boosters();
        const std::size_t soundMark = harness().sounds().size();
        lesson->RunTutorialAction();
        if (!c.runs) {
            EXPECT_EQ(queued(), 0u);
            EXPECT_EQ(boosters(), before);
            EXPECT_EQ(lesson->getClipper(), nullptr);
            continue;
        }
        // Granted and recorded before the event has run.
        EXPECT_EQ(boosters(), (std::vector<int>{before[0] + 3, before[1] + 3, before[2] + 3}));
        // Checked before any frame is stepped: the finished state is set by the start itself and
        // does not wait for the player to release the lesson.
        EXPECT_EQ(openInfo()->CheckEventInfo(DataInfo::OPEN_START_BOOSTER_1), 2);
        ASSERT_EQ(queued(), 1u);
        expectHoldEvent(topEvent(), releaseButtons(lesson));
        // The bark 1.25 s after the start.
        auto barks = [&] {
            int n = 0;
            // Starts at the mark taken before the lesson ran, so barks from the boot or an earlier
            // case are not counted.
            for (std::size_t i = soundMark; i < harness().sounds().size(); ++i) {
                const auto& s = harness().sounds()[i];
                if (s.op == "play" && s.path == "sound/Bowwow.ogg") ++n;
            }
            return n;
        };
        // At 60 frames a second 1.25 s is 75 frames. After 74 the bark must not have played; two
        // more frames pass the mark and it must have played exactly once.
        step(74);
        EXPECT_EQ(barks(), 0);
        step(2);
        EXPECT_EQ(barks(), 1);
        // The event is dropped before its release can run, so the test ends the lesson itself. The
        // next case expects no mask and an empty queue.
        EventManager::GetInstance()->PopAllEvent();
        lesson->RunNextTutorialAction();
    }
}

// The narrower screen's hole is 0.7 of the wide one's: 580 x 0.7 = 406 and 160 x 0.7 = 112.
TEST_F(BoosterStepTest, HoleFollowsTheScreenShapeOverTheBoosterRow) {
    const struct {
        platform::Size frame;
        platform::Size hole;
    } cases[] = {
        {{1560.f, 720.f}, {580.f, 160.f}},
        {{1280.f, 720.f}, {406.f, 112.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame.width);
        bootAtHome(c.frame);
        setFeature(5, false);
        auto* lesson = filedStep<TutorialActionBooster>(DataInfo::OPEN_START_BOOSTER_1);
        ASSERT_NE(lesson, nullptr);
        lesson->RunTutorialAction();
        // Read without stepping a frame, so the hole must already have its final size and place
        // when RunTutorialAction returns.
        const Hole hole = holeOf(lesson);
        ASSERT_TRUE(hole.exists);
        EXPECT_NEAR(hole.size.width, c.hole.width, kNear);
        EXPECT_NEAR(hole.size.height, c.hole.height, kNear);
        // The target comes from the popup's own layout, which also changes with the screen shape,
        // so no position is fixed here.
        const platform::Vec2 target = popup()->GetBoosterBtnPosition();
        EXPECT_NEAR(hole.centre.x, target.x, kNear);
        EXPECT_NEAR(hole.centre.y, target.y, kNear);
        // One bubble with text 145, 140 above the visible centre.
        EXPECT_EQ(bubbleTexts(lesson), std::vector<std::string>{languageText(145)});
        platform::Node* bubbleGroup = lesson->getPopupNode();
        ASSERT_NE(bubbleGroup, nullptr);
        EXPECT_NEAR(bubbleGroup->position().x, visibleCentre().x, kNear);
        EXPECT_NEAR(bubbleGroup->position().y, visibleCentre().y + 140.f, kNear);
        // Ended by hand so that the next case can boot another frame size. The framework calls
        // TearDown once more after the test body, so it must bear a second call.
        TearDown();
    }
}

// The popup's own show starts the lesson; a tap on any listed control releases it, a tap elsewhere
// does not.
TEST_F(BoosterStepTest, ReleasesOnSkipEachBoosterAndStartButNotElsewhere) {
    const char* const names[] = {"skip", "booster 0", "booster 1", "booster 2", "start"};
    // Each control gets its own boot, because one release ends the lesson and leaves the feature
    // finished.
    for (int which = 0; which < 5; ++which) {
        SCOPED_TRACE(names[which]);
        bootAtHome();
        setFeature(5, false);
        UIManager::GetInstance()->OpenPopup(POPUP_START_INFO);
        step(kFramesToHold);
        auto* lesson = filedStep<TutorialActionBooster>(DataInfo::OPEN_START_BOOSTER_1);
        ASSERT_NE(lesson, nullptr);
        ASSERT_NE(lesson->getClipper(), nullptr);
        ASSERT_EQ(queued(), 1u);
        // Makes sure the event has started, so that the unchanged count after the next tap shows a
        // hold that ignored it and not an event still waiting to run.
        ASSERT_TRUE(EventManager::GetInstance()->IsEventRunning());
        // Off every listed control (on the popup's missions panel): the hold stays.
        ASSERT_TRUE(harness().tapNode(popup()->getMissionBoard()));
        step(3);
        ASSERT_EQ(queued(), 1u);
        // Fetched only now, since the lesson's skip button belongs to this run of the lesson.
        platform::ui::PushButton* target = releaseButtons(lesson)[static_cast<std::size_t>(which)];
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(harness().tapNode(target)) << names[which];
        step(3);
        EXPECT_EQ(queued(), 0u);
        EXPECT_EQ(lesson->getClipper(), nullptr);
        EXPECT_EQ(lesson->getSkipButton(), nullptr);
        TearDown();
    }
}

// ---- the board lessons ----------------------------------------------------------------------

class BoardStepTest : public StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this check
        // the lines below would use a board that may not exist.
        if (HasFatalFailure()) return;
        fillQuiet();
        unmetMissions(20);
        board()->setUseItemTutorial(false);
        board()->TouchLock = false;
        setFlags(false);
        EventManager::GetInstance()->PopAllEvent();
        UIManager::GetInstance()->SetHudMode(HUD_MODE_PLAY_GAME);
        step(2);
    }
    // Moves both flags together. Tests raise them just before a lesson ends, so that finding them
    // down afterwards proves the lesson lowered them.
    static void setFlags(bool on) {
        game()->setTouchDisable(TOUCH_DISABLE_FIRST, on);
        game()->setTouchDisable(TOUCH_DISABLE_SECOND, on);
    }
    static bool flag(int i) { return game()->getTouchDisable(static_cast<ENUM_TOUCH_DISABLE>(i)); }
    static UIInGameItemHud* bar() {
        return dynamic_cast<UIInGameItemHud*>(UIManager::GetInstance()->FindUIBtn(UI_TYPE_INGAME_ITEM_HUD));
    }
    static UIInGameMissionHud* mission() {
        return dynamic_cast<UIInGameMissionHud*>(UIManager::GetInstance()->FindUIBtn(UI_TYPE_INGAME_MISSION_HUD));
    }
    // Kinds count from 0 while lessons count from 1, hence the n - 1 in the callers: lesson 3
    // grants kind 2.
    static int items(int kind) { return topic(UserSaveData::INGAME_ITEM_INFO)->GetInGameItemCount(kind); }
    // Item lesson N pending: its feature open and unfinished, the earlier item lessons done.
    static void itemPending(int n) {
        // For n = 3 the clear count becomes 10, lessons 1 and 2 are marked finished and 3 and 4
        // unfinished. The loop relies on the four feature values being consecutive.
        static const int kClears[] = {6, 8, 10, 14};
        UserSaveData::GetInstance()->setGameClearCount(kClears[n - 1]);
        for (int i = 1; i <= 4; ++i) {
            openInfo()->SetFinishEventInfo(static_cast<DataInfo::eOpenInfo>(DataInfo::OPEN_TUTO_INGAME_ITEM_1 + i - 1),
                                           i < n);
        }
    }
    // Returns the base type so that one loop can drive four lesson classes. Each number maps to
    // its class's own feature, and filedStep still checks the class.
    static TutorialAction* itemStep(int n) {
        switch (n) {
            case 1: return filedStep<TutorialActionInGameItem1>(TutorialActionInGameItem1::kFeature);
            case 2: return filedStep<TutorialActionInGameItem2>(TutorialActionInGameItem2::kFeature);
            case 3: return filedStep<TutorialActionInGameItem3>(TutorialActionInGameItem3::kFeature);
            default: return filedStep<TutorialActionInGameItem4>(TutorialActionInGameItem4::kFeature);
        }
    }
    // Only items 1 to 3 have a cell lesson. Any other number would give the third one, so callers
    // must leave out item 4.
    static TutorialAction* touchStep(int n) {
        switch (n) {
            case 1: return filedStep<TutorialActionTouchInGameItem1>(TutorialActionTouchInGameItem1::kFeature);
            case 2: return filedStep<TutorialActionTouchInGameItem2>(TutorialActionTouchInGameItem2::kFeature);
            default: return filedStep<TutorialActionTouchInGameItem3>(TutorialActionTouchInGameItem3::kFeature);
        }
    }
    // A cell button left among the lesson's children.
    static bool hasCellButton(const platform::Node* lesson) {
        // Searches the node tree itself, as a cleared getTouchCellBtn alone would not show that
        // the button was removed from the lesson. The button is known by its image name.
        for (platform::Node* child : lesson->children()) {
            auto* b = dynamic_cast<platform::ui::PushButton*>(child);
            if (b && b->normalImageName() == TutorialActionTouchInGameItem1::kCellButtonFrame) return true;
        }
        return false;
    }
};

const struct ItemCase {
    int n;
    int col;  // the cell the item is used on (items 1 to 3)
    int row;
} kItemCases[] = {{1, 4, 3}, {2, 4, 4}, {3, 4, 4}, {4, -1, -1}};

// Builds the exact line the board logs when a lesson uses an item, column before row: item 1 gives
// "[PuzzlePlay] use_tutorial_Item_1 4 3". Item 4 is used on no cell, so its line has no numbers.
std::string itemHookLog(const ItemCase& c) {
    if (c.n == 4) return "[PuzzlePlay] use_tutorial_Item_4";
    return "[PuzzlePlay] use_tutorial_Item_" + std::to_string(c.n) + " " + std::to_string(c.col) + " " +
           std::to_string(c.row);
}

TEST_F(BoardStepTest, ItemLessonGrantsPointsAtItsButtonAndHandsOverToItsCellLesson) {
    for (const ItemCase& c : kItemCases) {
        SCOPED_TRACE(c.n);
        itemPending(c.n);
        TutorialAction* lesson = itemStep(c.n);
        ASSERT_NE(lesson, nullptr);
        const int before = items(c.n - 1);
        // Lowered in every case, so the true expected below comes from this lesson and not from
        // the one before.
        board()->setUseItemTutorial(false);
        TutorialManager::GetInstance()->StartTutorial(
            static_cast<DataInfo::eOpenInfo>(DataInfo::OPEN_TUTO_INGAME_ITEM_1 + c.n - 1));
        EXPECT_TRUE(board()->getUseItemTutorial());
        EXPECT_EQ(items(c.n - 1), before + 4);
        EXPECT_EQ(openInfo()->CheckEventInfo(
                      static_cast<DataInfo::eOpenInfo>(DataInfo::OPEN_TUTO_INGAME_ITEM_1 + c.n - 1)),
                  2);
        const Hole hole = holeOf(lesson);
        ASSERT_TRUE(hole.exists);
        EXPECT_NEAR(hole.size.width, 125.f, kNear);
        EXPECT_NEAR(hole.size.height, 125.f, kNear);
        const platform::Vec2 target = bar()->GetInGameItemBtnPosition(c.n - 1);
        EXPECT_NEAR(hole.centre.x, target.x, kNear);
        EXPECT_NEAR(hole.centre.y, target.y, kNear);
        // The texts of the four item lessons lie in a row: lesson 1 shows 71 and lesson 4 shows
        // 74.
        EXPECT_EQ(bubbleTexts(lesson), std::vector<std::string>{languageText(70 + c.n)});
        ASSERT_EQ(queued(), 1u);
        platform::ui::PushButton* itemButton = bar()->GetInGameItemBtn(c.n - 1);
        expectHoldEvent(topEvent(), {lesson->getSkipButton(), itemButton});

        step(kFramesToHold);
        // The hand is looked for only after the hold is reached, since the mask and bubble open
        // first.
        platform::SkeletonNode* hand = lesson->getHand();
        ASSERT_NE(hand, nullptr);
        EXPECT_NEAR(hand->scale(), 0.29f, kNear);
        EXPECT_EQ(track0Name(hand), "04");
        ASSERT_NE(hand->current(0), nullptr);
        EXPECT_TRUE(hand->current(0)->loop());

        // A tap on the item button releases the lesson; the next frame ends it.
        setFlags(true);
        ASSERT_TRUE(harness().tapNode(itemButton));
        step(2);
        // Both flags were raised just before the tap, so their being down is the work of the
        // lesson's end.
        EXPECT_FALSE(flag(0) || flag(1));
        EXPECT_EQ(lesson->getClipper(), nullptr);
        EXPECT_EQ(lesson->getHand(), nullptr);
        // Item 4 acts without a chosen cell, so nothing follows it and the queue must be empty.
        if (c.n == 4) {
            EXPECT_EQ(queued(), 0u);
            continue;
        }
        TutorialAction* touch = touchStep(c.n);
        ASSERT_NE(touch, nullptr);
        // The test never starts the cell lesson: this one event was queued by the end of the item
        // lesson.
        ASSERT_EQ(queued(), 1u);
        const Hole cellHole = holeOf(touch);
        ASSERT_TRUE(cellHole.exists);
        const platform::Vec2 cell = board()->getWorldPos_at_MapXY(c.col, c.row);
        EXPECT_NEAR(cellHole.centre.x, cell.x, kNear);
        EXPECT_NEAR(cellHole.centre.y, cell.y, kNear);
        step(kFramesToHold);
        ASSERT_NE(touch->getSkipButton(), nullptr);
        // Skip also releases the cell lesson, and the queue must then be empty, which ends the
        // chain of two lessons.
        ASSERT_TRUE(harness().tapNode(touch->getSkipButton()));
        step(2);
        EXPECT_EQ(queued(), 0u);
        EXPECT_EQ(touch->getClipper(), nullptr);
        // Let the item's use settle before the next case.
        step(60 * 3);
        inPlay();
        setFlags(false);
    }
}

TEST_F(BoardStepTest, SkippingAnItemLessonUsesTheItemAndNoCellLessonFollows) {
    for (const ItemCase& c : kItemCases) {
        SCOPED_TRACE(c.n);
        itemPending(c.n);
        TutorialAction* lesson = itemStep(c.n);
        ASSERT_NE(lesson, nullptr);
        const int before = items(c.n - 1);
        TutorialManager::GetInstance()->StartTutorial(
            static_cast<DataInfo::eOpenInfo>(DataInfo::OPEN_TUTO_INGAME_ITEM_1 + c.n - 1));
        step(kFramesToHold);
        platform::ui::PushButton* skip = lesson->getSkipButton();
        ASSERT_NE(skip, nullptr);
        const std::size_t mark = logMark();
        ASSERT_TRUE(harness().tapNode(skip));
        // Checked before the test steps another frame, so the item's use must come with the tap
        // itself, and only once.
        EXPECT_EQ(countLog(itemHookLog(c), mark), 1);
        step(2);
        EXPECT_EQ(lesson->getClipper(), nullptr);
        EXPECT_EQ(queued(), 0u) << "no cell lesson after a skip";
        if (c.n <= 3) {
            // The queue alone would not show a cell lesson that opened its mask without an event,
            // so the mask is checked too.
            EXPECT_EQ(touchStep(c.n)->getClipper(), nullptr);
        }
        EXPECT_EQ(items(c.n - 1), before + 4) << "the grant stays";
        // Let the item's use settle before the next case.
        step(60 * 5);
        // Puts back by hand what SetUp arranged once, because all four cases run on the same
        // board.
        EventManager::GetInstance()->PopAllEvent();
        board()->TouchLock = false;
        setFlags(false);
        inPlay();
        setFlags(false);
    }
}

// The cell lesson of item 2 on (4, 4): its hole by the board's scale, the invisible cell button and
// its end.
TEST_F(BoardStepTest, CellLessonHolesOneCellAndItsEndUsesTheItemThere) {
    auto* lesson = filedStep<TutorialActionTouchInGameItem2>(TutorialActionTouchInGameItem2::kFeature);
    ASSERT_NE(lesson, nullptr);
    // The full-size pass comes first and plays the lesson to its end; the 0.8 pass checks only
    // layout and event.
    for (float scale : {1.f, 0.8f}) {
        SCOPED_TRACE(scale);
        board()->setScale(scale);
        EventManager::GetInstance()->PopAllEvent();
        TutorialManager::GetInstance()->StartTutorial(DataInfo::OPEN_TUTO_TOUCH_INGAME_ITEM_2);
        const Hole hole = holeOf(lesson);
        ASSERT_TRUE(hole.exists);
        // Only the cell grows with the board, the 10 of margin does not: scale 1 gives 86, scale
        // 0.8 gives 60.8 + 10 = 70.8.
        EXPECT_NEAR(hole.size.width, 76.f * scale + 10.f, kNear);
        EXPECT_NEAR(hole.size.height, 76.f * scale + 10.f, kNear);
        // Asked again after the scale change, as the cell's world position moves with the board's
        // scale.
        const platform::Vec2 cell = board()->getWorldPos_at_MapXY(4, 4);
        EXPECT_NEAR(hole.centre.x, cell.x, kNear);
        EXPECT_NEAR(hole.centre.y, cell.y, kNear);
        platform::ui::PushButton* button = lesson->getTouchCellBtn();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->parent(), lesson);
        EXPECT_EQ(button->normalImageName(), "block_bomb0000.png");
        EXPECT_EQ(button->pressedImageName(), "block_bomb0000.png");
        EXPECT_EQ(button->disabledImageName(), "block_bomb0000.png");
        EXPECT_NEAR(button->scale(), 0.5f, kNear);
        // The button is fully transparent yet must still take taps, as the tap further down
        // releases the lesson through it. It does not swallow the touch, so the touch can also
        // reach what lies beneath.
        EXPECT_EQ(button->opacity(), 0);
        EXPECT_FALSE(button->isSwallowTouches());
        EXPECT_TRUE(button->isPressedZoom());
        ASSERT_EQ(queued(), 1u);
        expectHoldEvent(topEvent(), {button, lesson->getSkipButton()});

        // Here the lesson is ended without a tap: the event is dropped first, then the lesson's
        // next step is called directly.
        if (scale != 1.f) {
            EventManager::GetInstance()->PopAllEvent();
            lesson->RunNextTutorialAction();
            continue;
        }
        step(kFramesToHold);
        setFlags(true);
        UIManager::GetInstance()->SetHudMode(HUD_MODE_PLAY_GAME);
        const std::size_t mark = logMark();
        ASSERT_TRUE(harness().tapNode(button));
        step(2);
        EXPECT_EQ(queued(), 0u);
        EXPECT_EQ(lesson->getTouchCellBtn(), nullptr);
        EXPECT_FALSE(hasCellButton(lesson));
        EXPECT_EQ(countLog("[PuzzlePlay] use_tutorial_Item_2 4 4", mark), 1);
        EXPECT_EQ(UIManager::GetInstance()->getMainHud()->getLastSetHudMode(), HUD_MODE_PLAY_GAME);
        EXPECT_EQ(lesson->getClipper(), nullptr);
        EXPECT_EQ(lesson->getSkipButton(), nullptr);
        EXPECT_EQ(lesson->getHand(), nullptr);
    }
    board()->setScale(1.f);
}

TEST_F(BoardStepTest, GaugeLessonRaisesTheFlagsAndChargesAtItsEndEvenAfterASkip) {
    auto* lesson = filedStep<TutorialActionGauge>(DataInfo::OPEN_TUTO_GAUGE);
    ASSERT_NE(lesson, nullptr);
    // A tap on the gauge charges once, at the lesson's end. Skip charges once by itself and the
    // end charges again, which makes two calls.
    const struct {
        const char* name;
        bool skip;
        int charges;  // calls of the gauge charge
    } cases[] = {{"gauge back", false, 1}, {"skip", true, 2}};
    // The gauge's own level, where the panel shows the gauge for its unlock show.
    board()->setMapIndex(16);
    mission()->changeGaugeImg();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserSaveData::GetInstance()->setGameClearCount(15);
        setFlags(false);
        const std::size_t mark = logMark();
        TutorialManager::GetInstance()->StartTutorial(DataInfo::OPEN_TUTO_GAUGE);
        // The flags were lowered just before the start, so both being up is the lesson's doing.
        EXPECT_TRUE(flag(0) && flag(1));
        platform::ui::PushButton* gauge = mission()->getGaugeBG();
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(bubbleTexts(lesson), std::vector<std::string>{languageText(141)});
        const Hole hole = holeOf(lesson);
        ASSERT_TRUE(hole.exists);
        EXPECT_NEAR(hole.size.width, 125.f, kNear);
        // A node's position is relative to its parent, so the parent converts it to the world
        // coordinates in which the hole is measured.
        const platform::Vec2 at = gauge->parent()->toWorld(gauge->position());
        EXPECT_NEAR(hole.centre.x, at.x, kNear);
        EXPECT_NEAR(hole.centre.y, at.y, kNear);
        ASSERT_EQ(queued(), 1u);
        expectHoldEvent(topEvent(), {gauge, lesson->getSkipButton()});
        step(kFramesToHold);
        const auto tap = harness().tapNode(c.skip ? lesson->getSkipButton() : gauge);
        ASSERT_TRUE(tap) << tap.error;
        step(2);
        EXPECT_FALSE(flag(0) || flag(1));
        EXPECT_EQ(countLog("[PuzzlePlay] use_tutorial_GageCharge 77", mark), c.charges);
        // A charge sets the count and does not add to it: after the two calls of the skip case it
        // is still 77, not 154.
        EXPECT_EQ(board()->getDeleteBlockCount(), 77);
        EXPECT_EQ(lesson->getClipper(), nullptr);
        EXPECT_EQ(queued(), 0u);
        // The gauge lesson has no finished flag: it runs again.
        board()->setDeleteBlockCount(0);
    }
}

// Without an item bar or mission panel the lessons queue nothing and give the touches back; the
// grant and the finished flag stay.
TEST_F(BoardStepTest, LessonsWithoutTheirHudWidgetQueueNothingAndFreeTheTouches) {
    UIManager* ui = UIManager::GetInstance();
    // Kept so that the same HUD can be put back in each case.
    MainHud* hud = ui->getMainHud();
    ASSERT_NE(hud, nullptr);
    const struct {
        const char* name;
        DataInfo::eOpenInfo feature;
        int kind;  // the item granted, -1 none
    } cases[] = {
        {"item 1", DataInfo::OPEN_TUTO_INGAME_ITEM_1, 0},
        {"item 4", DataInfo::OPEN_TUTO_INGAME_ITEM_4, 3},
        {"gauge", DataInfo::OPEN_TUTO_GAUGE, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.kind >= 0) itemPending(c.kind + 1);
        setFlags(true);
        const int before = c.kind >= 0 ? items(c.kind) : 0;
        const std::size_t mark = logMark();
        // The HUD is gone only while the lesson starts, so its widget lookup finds nothing. It is
        // put back before any frame is stepped, as the running game needs it.
        ui->setMainHud(nullptr);
        TutorialManager::GetInstance()->StartTutorial(c.feature);
        ui->setMainHud(hud);
        EXPECT_EQ(queued(), 0u);
        EXPECT_FALSE(flag(0) || flag(1));
        // The lesson must report the absent widget exactly once, and not give up silently.
        EXPECT_EQ(logStartingWith("[Tutorial] ", mark).size(), 1u);
        if (c.kind >= 0) {
            EXPECT_EQ(items(c.kind), before + 4);
            EXPECT_EQ(openInfo()->CheckEventInfo(c.feature), 2);
        }
        // Another 1.5 s at 60 frames a second, to show that no event is queued late.
        step(90);
        EXPECT_EQ(queued(), 0u);
    }
}

}  // namespace
}  // namespace velmora::test
