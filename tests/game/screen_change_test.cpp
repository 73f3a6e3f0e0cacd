// Screen changes between the home and the board, and the routing of touches and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "game_fixture.h"
#include "home/BackGround.h"
#include "home/BackGroundState.h"
#include "home/Cat.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/input.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "platform/ui_widget.h"
#include "ui/UIBaseBtn.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

using platform::SpriteNode;
using velmora::test::GameBootOptions;
using velmora::test::GameFixture;
using velmora::test::LogSinkGuard;
using velmora::test::StoreEntry;
namespace act = platform::act;

// Tests advance the game by whole frames, and times in seconds are turned into frame counts at
// this rate.
constexpr int kFramesPerSecond = 60;

DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::GetInstance()->GetDataInfo(type); }

// The loading cover: the root layer's child sprite that shows one of the cover pictures.
SpriteNode* cover() {
    // The cover is looked up by what it shows: an empty frame name and a texture key that starts
    // with the cover path. Matching only the start of the key finds it whichever of the pictures
    // is set. The result is null when no child matches.
    for (platform::Node* c : GameManager::PeekInstance()->children()) {
        auto* s = dynamic_cast<SpriteNode*>(c);
        if (s && s->frameName().empty() && s->textureKey().rfind("Img/popup/change_", 0) == 0) return s;
    }
    return nullptr;
}

// The home's puzzle backdrop: its child sprite showing "playbg_back.png".
SpriteNode* playBGBack() {
    // Found whether it is visible or not, so callers can test its visibility. It needs a booted
    // game, as the home is used without a null check.
    for (platform::Node* c : GameManager::PeekInstance()->getBackGround()->children()) {
        auto* s = dynamic_cast<SpriteNode*>(c);
        if (s && s->frameName() == "playbg_back.png") return s;
    }
    return nullptr;
}

// The current room's skeleton, null without a room.
platform::SkeletonNode* roomSkeleton() {
    // Looked up again on each call, because a change to the board rebuilds the skeleton and an
    // older pointer would no longer be the current one.
    BackGroundState* room = GameManager::PeekInstance()->getBackGround()->getBackGroundState();
    return room ? room->getSceneSpine() : nullptr;
}

// A later launch in room 3 with its cat joined, so that the cat shows at home.
std::vector<StoreEntry> catAtHome() {
    // Only the pair for 3 carries a 1, matching the task level of 3. bootAtHome adds the
    // IsFirstOpened entry itself.
    return {StoreEntry::Bool("NotFirstLogin", true), StoreEntry::String("OptionInfo", "0#1#1#1#"),
            StoreEntry::Int("CurrentTaskLevel", 3),
            StoreEntry::String("CatOpenInfo", "(2#0)(3#1)(4#0)(5#0)(6#0)(7#0)")};
}

Cat* homeCat() { return GameManager::PeekInstance()->getBackGround()->getCat(); }

class ScreenChangeTest : public GameFixture {
protected:
    // A later launch at home with no popup open, after the title.
    void bootAtHome(std::vector<StoreEntry> store = {}) {
        // The store is taken by value so that the common entry can be appended without touching
        // the caller's list.
        GameBootOptions options;
        store.push_back(StoreEntry::Bool("IsFirstOpened", true));
        options.store = store;
        // A failed ASSERT in this helper leaves only the helper; the calling test still runs on.
        ASSERT_TRUE(bootGame(options));
        // A quiet home: no daily reward waits (closing the calendar would claim it, and its reward
        // overlay would wait for a tap over the home).
        UserSaveData::GetInstance()->GetDataInfo(UserSaveData::DAILY_REWARD_INFO)->SetCanGetReward(false);
        runToTitleEnd();
        // Half a second lets whatever follows the title come up, then all popups are closed and
        // get a second to go. The last check guards the tests that depend on there being no popup,
        // such as those for taps and the back key.
        step(30);
        UIManager::GetInstance()->CloseAllPopup();
        step(60);
        ASSERT_FALSE(UIManager::GetInstance()->IsOpenPopup());
    }
    // The product is cut to whole frames: 1.9 s is 114 frames and 0.2 s is 12.
    void seconds(float s) { step(static_cast<int>(s * kFramesPerSecond)); }
    PuzzlePlay* board() { return game()->getPuzzlePlay(); }
    // Counts requests to open and not open popups, so a second request made while the popup is
    // already up would show.
    int exitPopupRequests() {
        const auto& r = UIManager::GetInstance()->getOpenRequests();
        return static_cast<int>(std::count(r.begin(), r.end(), POPUP_EXIT_GAME));
    }
};

// ---- screen changes -----------------------------------------------------------------------------

TEST_F(ScreenChangeTest, MoveToBoardRunsItsStepsInOrderAndOpensTheMissionPopupAfterThreeSeconds) {
    bootAtHome(catAtHome());
    Cat* cat = homeCat();
    // The later checks look for the cat becoming hidden and paused, so they mean something only if
    // it starts shown and running.
    ASSERT_TRUE(cat->GetShow());
    ASSERT_FALSE(cat->getPause());
    // Log lines and music plays from the boot are left out: the log is searched from this mark and
    // the plays are compared with the count taken next.
    const std::size_t mark = logMark();
    const std::size_t musicBefore = soundPlays("sound/BGM_Play.ogg").size();
    const int clears = board()->getClearMapCount();
    SpriteNode* backdrop = playBGBack();
    ASSERT_NE(backdrop, nullptr);
    // Held so that a new skeleton cannot reuse the address of the one it replaces.
    const platform::Ref<platform::SkeletonNode> homeSkeleton(roomSkeleton());
    ASSERT_TRUE(homeSkeleton);
    // What the home looks like when the caller's step runs: the cat hidden and paused, the room
    // skeleton rebuilt and the backdrop shown.
    struct Look {
        bool seen = false, sameSkeleton = false, backdropShown = false, catShown = false, catPaused = false;
    } atCallerStep;
    // The watcher runs at the moment the line is logged, inside a step, and so sees the state
    // between two steps of the change that a check after the frame could miss. It is declared
    // after the locals it refers to and is therefore gone before them.
    LogSinkGuard watch([&](const platform::LogLine& line) {
        if (line.text != "caller step") return;
        atCallerStep = {true, roomSkeleton() == homeSkeleton.get(), backdrop->isVisible(), cat->GetShow(), cat->getPause()};
    });

    // The true sends the change to the board. The checks that follow run before any frame, so they
    // cover what the call does at once: the board is cleared one time, both touch flags go up and
    // a single tagged action starts on the cover.
    game()->MoveScreen_Action(act::call([] { platform::log("caller step"); }), true);
    EXPECT_EQ(board()->getClearMapCount(), clears + 1);
    EXPECT_TRUE(game()->m_bTouchDisable[0]);
    EXPECT_TRUE(game()->m_bTouchDisable[1]);
    ASSERT_NE(cover(), nullptr);
    EXPECT_EQ(cover()->runningActionCountByTag(GameManager::kTagScreenChange), 1);
    EXPECT_TRUE(hasLog("ChangeScreen: Go Game", mark));

    // Frame by frame: the skeleton shows until the frame that pauses the cat, which hides it
    // first; the room keeps its skeleton until then.
    int pauseFrame = -1;
    bool shownWhileRunning = true, sameSkeletonWhileRunning = true, hiddenAtPause = false;
    // 174 frames, just short of the 180 at which the mission popup is due.
    const int frames = static_cast<int>(2.9f * kFramesPerSecond);
    for (int frame = 0; frame < frames; ++frame) {
        step(1);
        if (pauseFrame < 0 && cat->getPause()) {
            pauseFrame = frame;
            // Hiding and pausing may fall in the same frame, so it is enough that the cat is
            // already hidden when the pause is first seen.
            hiddenAtPause = !cat->GetShow();
        } else if (pauseFrame < 0) {
            // Once false these stay false, so a single bad frame before the pause fails the test.
            shownWhileRunning = shownWhileRunning && cat->GetShow();
            sameSkeletonWhileRunning = sameSkeletonWhileRunning && roomSkeleton() == homeSkeleton.get();
        }
    }
    // Without a pause within the 174 frames the three checks below would say nothing about the
    // order.
    EXPECT_GE(pauseFrame, 0);
    EXPECT_TRUE(shownWhileRunning);
    EXPECT_TRUE(sameSkeletonWhileRunning);
    EXPECT_TRUE(hiddenAtPause);
    EXPECT_FALSE(UIManager::GetInstance()->IsOpenPopup(POPUP_PLAY_MISSION_INFO));
    const auto music = soundPlays("sound/BGM_Play.ogg");
    // Exactly one new play: the board music is started a single time and, as the next check shows,
    // as a loop.
    ASSERT_EQ(music.size(), musicBefore + 1);
    EXPECT_TRUE(music.back().loop);
    // Must come first: if the caller's step never ran, the false defaults of Look would let the
    // checks for a hidden cat and a new skeleton pass.
    ASSERT_TRUE(atCallerStep.seen);
    EXPECT_FALSE(atCallerStep.catShown);
    EXPECT_TRUE(atCallerStep.catPaused);
    EXPECT_FALSE(atCallerStep.sameSkeleton);
    // The old skeleton was replaced and not merely removed.
    EXPECT_NE(roomSkeleton(), nullptr);
    EXPECT_TRUE(atCallerStep.backdropShown);

    // Brings the total to 174 + 12 = 186 frames, past the three seconds.
    seconds(0.2f);
    EXPECT_TRUE(UIManager::GetInstance()->IsOpenPopup(POPUP_PLAY_MISSION_INFO));
    EXPECT_TRUE(UIManager::GetInstance()->getMainHud()->getBackBG()->isVisible());
    // The board lowers the flags itself while it plays; the change leaves them up.
    EXPECT_TRUE(game()->m_bTouchDisable[0] && game()->m_bTouchDisable[1]);
}

TEST_F(ScreenChangeTest, MoveHomeLowersTheFlagsAndStartsTheTitleMusicAfterTwoSeconds) {
    bootAtHome(catAtHome());
    homeCat()->SetShow(false);  // as the way to the board leaves it
    ASSERT_FALSE(homeCat()->GetShow());
    // Raised by hand, because the trip to the board that would leave them up is not played here.
    game()->m_bTouchDisable[0] = true;
    game()->m_bTouchDisable[1] = true;
    game()->getBackGround()->SetVisiblePlayBG(true);  // as the way to the board leaves it
    const std::size_t mark = logMark();
    const std::size_t musicBefore = soundPlays("sound/BGM_Title.ogg").size();

    // The false sends the change home. Both log lines are expected before any frame runs, so the
    // board is cleared by the call itself.
    game()->MoveScreen_Action(act::call([] { platform::log("caller step"); }), false);
    EXPECT_TRUE(hasLog("ChangeScreen: Go Title", mark));
    EXPECT_TRUE(hasLog("[PuzzlePlay] ClearMap", mark));

    // 114 of the 120 frames: the cat is already back and the backdrop hidden, while the flags, the
    // music and the caller's step still wait for the end.
    seconds(1.9f);
    EXPECT_TRUE(game()->m_bTouchDisable[0] && game()->m_bTouchDisable[1]);
    EXPECT_EQ(soundPlays("sound/BGM_Title.ogg").size(), musicBefore);
    EXPECT_TRUE(homeCat()->GetShow());
    ASSERT_NE(playBGBack(), nullptr);
    EXPECT_FALSE(playBGBack()->isVisible());
    EXPECT_FALSE(hasLog("caller step", mark));

    // Frame 126, past the two seconds. The flags drop only now, so touches stay shut off for the
    // whole change.
    seconds(0.2f);
    EXPECT_FALSE(game()->m_bTouchDisable[0]);
    EXPECT_FALSE(game()->m_bTouchDisable[1]);
    EXPECT_EQ(soundPlays("sound/BGM_Title.ogg").size(), musicBefore + 1);
    EXPECT_TRUE(hasLog("caller step", mark));
    // No mission popup on the way home.
    EXPECT_FALSE(UIManager::GetInstance()->IsOpenPopup(POPUP_PLAY_MISSION_INFO));
}

TEST_F(ScreenChangeTest, ChangeWithoutCallerStepAndHeartsAboveFiveAreCutBack) {
    bootAtHome();
    DataInfo* hearts = topic(UserSaveData::HEART_INFO);
    // Only a count above 5 is cut; 5 and 2 pass unchanged.
    for (const auto& [held, expected] : std::vector<std::pair<int, int>>{{7, 5}, {6, 5}, {5, 5}, {2, 2}}) {
        hearts->SetHeartCount(held);
        // An even count goes to the board and an odd one home, so 6 and 7 show the cut in both
        // directions. No frame runs between the calls, so each change starts over the one before
        // it, with no caller's step to run.
        game()->MoveScreen_Action(nullptr, held % 2 == 0);
        // Read straight after the call, so the cut belongs to the start of the change and not to
        // one of its timed steps.
        EXPECT_EQ(hearts->GetHeartCount(), expected) << held;
    }
}

TEST_F(ScreenChangeTest, CoverPictureFollowsTheClearedLevels) {
    bootAtHome();
    UserSaveData* save = UserSaveData::GetInstance();
    ASSERT_NE(cover(), nullptr);
    const platform::Size visible = runtime().visibleSize();
    // The pairs sit on the edges of the fixed ranges: 0 to 4 cleared levels show change_a and 5 to
    // 9 show change_d. From 10 on the picture is drawn from five.
    for (const auto& [clears, picture] : std::vector<std::pair<int, std::string>>{
             {0, "Img/popup/change_a.png"}, {4, "Img/popup/change_a.png"}, {5, "Img/popup/change_d.png"},
             {9, "Img/popup/change_d.png"}}) {
        save->setGameClearCount(clears);
        game()->changeLoadingBG();
        // The cover is looked up again after each change, and its size must match the visible area
        // whichever picture it holds.
        EXPECT_EQ(cover()->textureKey(), picture) << clears;
        EXPECT_EQ(cover()->contentSize().width, visible.width);
        EXPECT_EQ(cover()->contentSize().height, visible.height);
    }
    std::set<std::string> seen;
    // The three counts give 120 draws into one set. If the five pictures are equally likely, the
    // chance of missing one of them is about 5 * 0.8^120, far below one in a billion. Set equality
    // also rules out a sixth picture.
    for (int clears : {10, 11, 40}) {
        save->setGameClearCount(clears);
        for (int i = 0; i < 40; ++i) {
            game()->changeLoadingBG();
            seen.insert(cover()->textureKey());
        }
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Img/popup/change_a.png", "Img/popup/change_b.png",
                                           "Img/popup/change_c.png", "Img/popup/change_d.png",
                                           "Img/popup/change_e.png"}));
}

TEST_F(ScreenChangeTest, HomeTaskExplanationIsQueuedOnlyWhileItsTutorialIsPending) {
    // 200 cleared levels are enough to open the task button's lesson.
    bootAtHome({StoreEntry::Int("GameClearCount", 200)});
    DataInfo* open = topic(UserSaveData::OPEN_INFO);
    // The state is 1 while the lesson is open but not yet given. The next test starts from 0,
    // where it has not opened.
    ASSERT_EQ(open->CheckEventInfo(DataInfo::OPEN_TUTO_HOME_TASK_BTN), 1);
    EventManager* events = EventManager::GetInstance();
    game()->callHomeTaskBtnExplain();
    EXPECT_TRUE(events->FindEvent("Name_OpenHomeTaskExplain"));
    {
        // A copy of the event, so it stays valid when the queue moves on.
        const EventManager::tEvent top = events->GetTopEvent();
        EXPECT_EQ(top.strName, "Name_OpenHomeTaskExplain");
        EXPECT_FLOAT_EQ(top.fDelayBefore, 0.5f);
        EXPECT_FALSE(top.bHold || top.bWaitPopup || top.bReleaseAnyTap);
        // The event starts the task-button lesson 0.5 s after the queue reaches it.
        int frames = 0;
        // Waits for the state to leave 1 and counts the frames. The limit of 120 frames ends the
        // loop if the lesson never starts.
        while (open->CheckEventInfo(DataInfo::OPEN_TUTO_HOME_TASK_BTN) == 1 && frames < 2 * kFramesPerSecond) {
            step();
            ++frames;
        }
        // Half a second is 30 frames; the margin of 2 allows for the frames in which the queue
        // picks up and ends the event.
        EXPECT_NEAR(frames, kFramesPerSecond / 2, 2);
        // The lesson recorded its feature as finished and queued its own two events: the arrow's
        // (1.0 s before) and the held bubble, which then holds on the task button.
        EXPECT_FALSE(events->FindEvent("Name_OpenHomeTaskExplain"));
        ASSERT_EQ(events->GetEventCount(), 2u);
        EXPECT_FLOAT_EQ(events->GetTopEvent().fDelayBefore, 1.f);
        // 90 frames cover the arrow's wait of 60, so its event has left the queue and only the
        // held bubble remains.
        seconds(1.5f);
        ASSERT_EQ(events->GetEventCount(), 1u);
        EXPECT_TRUE(events->GetTopEvent().bHold);
        // The button is converted to the widget type before comparing, so that both sides are
        // pointers to the same base part of the object.
        EXPECT_EQ(events->GetTopEvent().pHighlightWidget,
                  static_cast<platform::ui::WidgetNode*>(UIManager::GetInstance()->FindUIBtn(UI_TYPE_TASK_BTN)));
        EXPECT_GT(events->runningActionCountByTag(events->getHoldTag()), 0);
    }
    // With the feature finished, a return queues nothing.
    events->PopAllEvent();
    game()->callHomeTaskBtnExplain();
    EXPECT_FALSE(events->FindEvent("Name_OpenHomeTaskExplain"));
}

TEST_F(ScreenChangeTest, HomeTaskExplanationIsNotQueuedBeforeItOpens) {
    bootAtHome();
    ASSERT_EQ(topic(UserSaveData::OPEN_INFO)->CheckEventInfo(DataInfo::OPEN_TUTO_HOME_TASK_BTN), 0);
    // Takes the whole way home instead of calling the explanation directly, as the test before
    // does.
    game()->MoveScreen_Action(nullptr, false);
    // 150 frames, past the 120 that a change to the home takes, so anything queued at its end
    // would be there.
    seconds(2.5f);
    EXPECT_FALSE(EventManager::GetInstance()->FindEvent("Name_OpenHomeTaskExplain"));
}

// ---- touch-disable flags ------------------------------------------------------------------------

TEST_F(ScreenChangeTest, TouchDisableFlagsAndPlayActionTest) {
    bootAtHome();
    EXPECT_FALSE(game()->getIsGame_PlayAction());
    // Each flag is raised alone, since either one must be enough to count as an action.
    game()->setTouchDisable(TOUCH_DISABLE_FIRST, true);
    EXPECT_TRUE(game()->m_bTouchDisable[0]);
    EXPECT_TRUE(game()->getIsGame_PlayAction());
    game()->setTouchDisable(TOUCH_DISABLE_FIRST, false);
    game()->setTouchDisable(TOUCH_DISABLE_SECOND, true);
    EXPECT_TRUE(game()->getIsGame_PlayAction());
    game()->setTouchDisable(TOUCH_DISABLE_SECOND, false);
    // An index outside the two flags changes nothing.
    game()->setTouchDisable(static_cast<ENUM_TOUCH_DISABLE>(2), true);
    game()->setTouchDisable(static_cast<ENUM_TOUCH_DISABLE>(-1), true);
    EXPECT_FALSE(game()->m_bTouchDisable[0] || game()->m_bTouchDisable[1]);
    EXPECT_FALSE(game()->getIsGame_PlayAction());
    // The board's end action counts on its own: both flags are down here.
    board()->setIsEnddingAction(true);
    EXPECT_TRUE(game()->getIsGame_PlayAction());
}

// ---- touches ------------------------------------------------------------------------------------

TEST_F(ScreenChangeTest, TapsReachTheBoardUnlessTheEndSplashOrAPopupTakesThem) {
    struct Case {
        const char* name;
        bool splash;
        int mapIndex;
        bool popup;
        bool boardSees;
        bool skips;
    };
    // Map 0 is the special case: its end splash still keeps the tap from the board, but does not
    // skip.
    const std::vector<Case> cases = {
        {"plain", false, 3, false, true, false},
        {"end splash", true, 3, false, false, true},
        {"end splash of map 0", true, 0, false, false, false},
        {"popup open", false, 3, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootAtHome();
        board()->setIsEnddingAquaSplash(c.splash);
        board()->setMapIndex(c.mapIndex);
        // The popup gets a second to open fully before the tap.
        if (c.popup) {
            UIManager::GetInstance()->OpenPopup(POPUP_EXIT_GAME);
            step(60);
        }
        // Taken after the setup, so only the lines caused by the tap are counted.
        const std::size_t mark = logMark();
        harness().tap(20.f, 200.f);
        step();
        // The begin and the end of the touch are checked apart; a tap must give the board both or
        // neither.
        EXPECT_EQ(!logStartingWith("[PuzzlePlay] TouchBegin_CheckPuzzle", mark).empty(), c.boardSees);
        EXPECT_EQ(!logStartingWith("[PuzzlePlay] TouchEnd_CheckPuzzle", mark).empty(), c.boardSees);
        EXPECT_EQ(hasLog("[PuzzlePlay] Skip_EndGame", mark), c.skips);
        harness().teardown();
    }
}

TEST_F(ScreenChangeTest, ATouchCaughtByAHomeEventNeverEndsOnTheBoard) {
    bootAtHome();
    const std::size_t mark = logMark();
    harness().touchDown(20.f, 200.f);
    step();
    // The touch has to reach the board first, or the missing move and end lines below would prove
    // nothing.
    ASSERT_FALSE(logStartingWith("[PuzzlePlay] TouchBegin_CheckPuzzle", mark).empty());

    EventManager::tEvent event;
    event.pCallbackAction = act::call([] {});
    // A wait of five seconds keeps the event running for the rest of the test, which lasts only a
    // few frames. Its action does nothing, so only the running queue can hold the touch back.
    event.fDelayBefore = 5.f;
    event.strName = "Test_LongEvent";
    EventManager::GetInstance()->AddEvent(event);
    step();
    ASSERT_TRUE(EventManager::GetInstance()->IsEventRunning());

    // The finger moves and lifts while the event runs, so neither call may reach the board
    // although the touch began there.
    harness().touchMove(40.f, 200.f);
    harness().touchUp(40.f, 200.f);
    step();
    EXPECT_TRUE(logStartingWith("[PuzzlePlay] TouchMove_CheckPuzzle", mark).empty());
    EXPECT_TRUE(logStartingWith("[PuzzlePlay] TouchEnd_CheckPuzzle", mark).empty());
}

// ---- back key -----------------------------------------------------------------------------------

TEST_F(ScreenChangeTest, BackKeyAtHomeOpensTheExitPopupOnlyWhenNothingElseRuns) {
    struct Case {
        const char* name;
        int code;
        // A plain function pointer is enough, as the setups capture nothing and get the game
        // passed in.
        void (*setup)(GameManager*);
        bool opens;
    };
    // Every blocked case changes one thing from the plain back key, so a failure names the
    // condition that was not respected. The change to the board needs no flag of its own, as the
    // call raises both.
    const std::vector<Case> cases = {
        {"back", platform::kKeyBack, [](GameManager*) {}, true},
        {"backspace", platform::kKeyBackspace, [](GameManager*) {}, true},
        {"other key", 5, [](GameManager*) {}, false},
        {"flag 0", platform::kKeyBack, [](GameManager* g) { g->m_bTouchDisable[0] = true; }, false},
        {"flag 1", platform::kKeyBack, [](GameManager* g) { g->m_bTouchDisable[1] = true; }, false},
        {"end action", platform::kKeyBack, [](GameManager* g) { g->getPuzzlePlay()->setIsEnddingAction(true); },
         false},
        {"moving to the board", platform::kKeyBack, [](GameManager* g) { g->MoveScreen_Action(nullptr, true); },
         false},
        {"home event", platform::kKeyBack,
         [](GameManager*) {
             EventManager::tEvent event;
             event.pCallbackAction = act::call([] {});
             event.fDelayBefore = 5.f;
             EventManager::GetInstance()->AddEvent(event);
         },
         false},
        {"board without option button", platform::kKeyBack,
         [](GameManager* g) { g->getPuzzlePlay()->setIsPlayGame(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh home, so a flag or event left by one setup cannot block
        // the next.
        bootAtHome();
        c.setup(game());
        // A frame between the setup and the key lets a queued event start before the key arrives.
        step();
        harness().key(c.code);
        step();
        // Both are checked: the count shows that exactly one request was made, and the second
        // check that the popup is open one frame after the key.
        EXPECT_EQ(exitPopupRequests(), c.opens ? 1 : 0);
        EXPECT_EQ(UIManager::GetInstance()->IsOpenPopup(POPUP_EXIT_GAME), c.opens);
        harness().teardown();
    }
}

TEST_F(ScreenChangeTest, BackKeyWhileTheExitPopupIsOpenDoesNothing) {
    bootAtHome();
    harness().key(platform::kKeyBack);
    // A second for the popup to open, so the next key meets it fully open.
    step(60);
    ASSERT_TRUE(UIManager::GetInstance()->IsOpenPopup(POPUP_EXIT_GAME));
    harness().key(platform::kKeyBack);
    step(60);
    // Still the one request from the first key; the second neither asks for another popup nor, as
    // the next check shows, closes this one.
    EXPECT_EQ(exitPopupRequests(), 1);
    EXPECT_TRUE(UIManager::GetInstance()->IsOpenPopup(POPUP_EXIT_GAME));
}

}  // namespace
