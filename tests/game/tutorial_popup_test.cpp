// The tutorial popup on a booted game at home: its set-up layout, a showing (and the self-close of
// a level without files), the demonstration loop's moves, clears and rebuilds at their times, the
// text line, and the close by OK that stops the whole demonstration and starts the start items.
//
// The loop is watched through the demo board's state at stepped 1/60 s frames: a swap notes its
// cells in m_SelectPos / m_MovePos (the tests put markers there first), a clear empties every cell
// record and drops the start-done flag, a rebuild fills the records and sets the flag. Levels
// without files (361, 999999) get a demo set installed through the fixture after their showing
// closed, and the loop is started from remake_tutorial.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/runner/runner_save.h"
#include "board/PuzzlePlay.h"
#include "common/CustomLabel.h"
#include "demo_board_fixture.h"
#include "hud/MainHud.h"
#include "level/MapData.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tutorialboard/PuzzlePlaytuto.h"
#include "tutorialboard/UITutorialPopup.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

constexpr int kTag = UIBasePopup::kPopupActionTag;
constexpr int kFps = 60;
// A timed event may come this many frames off its time after the event that scheduled it (each
// nested sequence starts one frame after the call that scheduled it); every wrong delay of the
// tables is at least 0.4 s off.
constexpr int kFrameSlack = 3;
// Frames for a show or a close to end.
constexpr int kSettle = 12;
// The OK button's centre on the 1560 x 720 screen.
constexpr float kOkX = 780.f;
constexpr float kOkY = 90.f;
constexpr const char* kOkSound = "sound/OK_Btn.ogg";
constexpr const char* kStartItemsLine = "[PuzzlePlay] StartItem_Action_End";
// The first text of the text line.
constexpr const char* kDefaultText = "A new level be added shortly";
// Markers the tests leave in the noted cells, so that the next swap shows.
constexpr int kMarker = -7;

int framesOf(float seconds) { return static_cast<int>(std::lround(seconds * kFps)); }

std::string languageRow(int index) {
    return UserSaveData::GetInstance()->GetDataInfo(UserSaveData::LANGUAGE_INFO)->FindLanguageByIndex(index);
}

// One event of the demonstration loop, at `seconds` after the build.
struct Event {
    enum Kind { Swap, Clear, Rebuild } kind;
    float seconds;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;  // the swap's cells
};
Event swapAt(float s, int c1, int r1, int c2, int r2) { return {Event::Swap, s, c1, r1, c2, r2}; }
Event clearAt(float s) { return {Event::Clear, s}; }
Event rebuildAt(float s) { return {Event::Rebuild, s}; }

std::string describe(const Event& e) {
    switch (e.kind) {
        case Event::Swap:
            return "swap (" + std::to_string(e.c1) + ", " + std::to_string(e.r1) + ") -> (" + std::to_string(e.c2) +
                   ", " + std::to_string(e.r2) + ") at " + std::to_string(e.seconds) + " s";
        case Event::Clear: return "clear at " + std::to_string(e.seconds) + " s";
        case Event::Rebuild: return "rebuild at " + std::to_string(e.seconds) + " s";
    }
    return std::string();
}

class TutorialPopupTest : public DemoBoardFixture {
protected:
    void SetUp() override {
        GameBootOptions options;
        // A later launch stays at home, with the game board idle.
        options.beforeLaunch = [] { ASSERT_TRUE(velmora::runner::applyClears(12).ok); };
        ASSERT_TRUE(bootGame(options));
        UserSaveData::GetInstance()->GetDataInfo(UserSaveData::DAILY_REWARD_INFO)->SetCanGetReward(false);
        runToTitleEnd();
        step(2);
        ui = UIManager::GetInstance();
        ASSERT_NE(ui, nullptr);
        ASSERT_FALSE(ui->IsOpenPopup());
        popup = dynamic_cast<UITutorialPopup*>(ui->FindPopup(POPUP_TUTORIAL));
        ASSERT_NE(popup, nullptr);
        board = popup->getPuzzlePlayTuto();
        ASSERT_NE(board, nullptr);
    }

    // Opens the popup for the game board's level `level`; the build happens in this call.
    void openAt(int level) {
        game()->getPuzzlePlay()->setMapIndex(level);
        ASSERT_EQ(ui->OpenPopup(POPUP_TUTORIAL), popup);
    }

    int blockCount() const {
        int n = 0;
        for (const auto& row : board->m_Block) {
            for (const BlockTypeTuto& b : row) n += b.m_pSprite ? 1 : 0;
        }
        return n;
    }
    bool cleared() const { return blockCount() == 0 && !board->m_bStartActionDone; }
    bool built() const { return blockCount() > 0 && board->m_bStartActionDone; }
    void markCells() {
        std::fill(std::begin(board->m_SelectPos), std::end(board->m_SelectPos), kMarker);
        std::fill(std::begin(board->m_MovePos), std::end(board->m_MovePos), kMarker);
    }
    bool cellsMarked() const {
        return std::all_of(std::begin(board->m_SelectPos), std::end(board->m_SelectPos),
                           [](int v) { return v == kMarker; }) &&
               std::all_of(std::begin(board->m_MovePos), std::end(board->m_MovePos), [](int v) { return v == kMarker; });
    }
    bool swapped(const Event& e) const {
        const int* s = board->m_SelectPos;
        const int* m = board->m_MovePos;
        return s[0] == e.c1 && s[1] == e.r1 && m[0] == e.c2 && m[1] == e.r2 && m[2] == e.c1 && m[3] == e.r1;
    }
    bool happened(const Event& e) const {
        switch (e.kind) {
            case Event::Swap: return swapped(e);
            case Event::Clear: return cleared();
            case Event::Rebuild: return built();
        }
        return false;
    }

    // Steps frame by frame from frame `from` of event `previous` (frames since the build) until
    // event `e` shows, at most to its due frame plus the slack, and checks it did not come before
    // its due frame minus the slack. Each event is due its time after the previous one, counted
    // from the frame the previous one showed in (each event is scheduled by the one before it).
    // Returns the frame it showed in.
    int expectEvent(const Event& e, const Event* previous, int from) {
        SCOPED_TRACE(describe(e));
        const int due = from + framesOf(e.seconds - (previous ? previous->seconds : 0.f));
        if (e.kind == Event::Swap) markCells();
        int frame = from;
        while (frame < due + kFrameSlack) {
            if (happened(e)) break;
            step(1);
            ++frame;
        }
        EXPECT_TRUE(happened(e)) << "not by frame " << frame;
        EXPECT_GE(frame, due - kFrameSlack) << "too early";
        EXPECT_LE(frame, due + kFrameSlack) << "too late";
        return frame;
    }
    void expectEvents(const std::vector<Event>& events) {
        int frame = 0;
        const Event* previous = nullptr;
        for (const Event& e : events) {
            frame = expectEvent(e, previous, frame);
            previous = &e;
        }
    }

    // The showing of a level without files closes by itself; then a demo set of one full area
    // (every cell on the board, random colours) stands in for the level's files.
    void installAfterSelfClose(int level) {
        openAt(level);
        step(kSettle);
        ASSERT_FALSE(ui->IsOpenPopup(POPUP_TUTORIAL));
        MapData& area = installDemoArea(5);
        for (int i = 0; i < kMapCells; ++i) {
            area.MaskLayer[i] = 1;
            area.BlockLayer[i] = 0;
        }
    }

    UIManager* ui = nullptr;
    UITutorialPopup* popup = nullptr;
    PuzzlePlaytuto* board = nullptr;
};

// The set-up lays the panel out around the screen centre and leaves the popup hidden and shrunk,
// never closed by an outside tap.
TEST_F(TutorialPopupTest, SetUpLaysOutThePanelAndLeavesThePopupHidden) {
    const platform::Size vs = runtime().visibleSize();
    platform::SpriteNode* panel = popup->getBoard();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parent(), popup);
    EXPECT_EQ(panel->position(), platform::Vec2(0.f, 0.f));

    EXPECT_EQ(board->parent(), panel);
    EXPECT_EQ(board->position(), platform::Vec2(0.f, 100.f));
    EXPECT_FLOAT_EQ(board->scaleX(), 0.9f);
    EXPECT_FLOAT_EQ(board->scaleY(), 0.9f);
    EXPECT_EQ(board->runningActionCount(), 0);

    CustomLabel* text = popup->getTextLabel();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->parent(), panel);
    EXPECT_EQ(text->position(), platform::Vec2(0.f, -130.f));
    EXPECT_EQ(text->string(), kDefaultText);
    EXPECT_FLOAT_EQ(text->getMaxWidth(), 500.f);
    EXPECT_FALSE(text->isKeepFitting());
    EXPECT_LE(text->fontSize(), 35.f);
    EXPECT_EQ(text->textColor(), platform::Color4B(255, 255, 255, 255));

    platform::ui::PushButton* ok = popup->getOkButton();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->parent(), panel);
    EXPECT_EQ(ok->position(), platform::Vec2(0.f, -270.f));
    EXPECT_EQ(ok->normalImageName(), "a_bt_01.png");
    EXPECT_EQ(ok->pressedImageName(), "a_bt_01.png");
    EXPECT_EQ(ok->disabledImageName(), "a_bt_01.png");
    EXPECT_TRUE(ok->isPressedZoom());
    auto* title = dynamic_cast<CustomLabel*>(ok->titleLabel());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->string(), languageRow(13));
    EXPECT_FLOAT_EQ(title->getMaxWidth(), 100.f);
    EXPECT_LE(title->fontSize(), 40.f);
    EXPECT_TRUE(title->hasShadow());
    EXPECT_EQ(title->shadowColor(), platform::Color4B(0, 0, 0, 255));
    EXPECT_EQ(title->shadowOffset(), platform::Size(2.f, -2.f));
    EXPECT_EQ(title->shadowBlur(), 0);

    platform::SpriteNode* character = popup->getCharacter();
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->parent(), panel);
    EXPECT_EQ(character->anchorPoint(), platform::Vec2(0.5f, 0.f));
    EXPECT_EQ(character->position(), platform::Vec2(-450.f, -vs.height / 2.f));

    const platform::Vec2 centre = runtime().visibleOrigin() + platform::Vec2(vs.width / 2.f, vs.height / 2.f);
    EXPECT_EQ(popup->position(), centre);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->scale(), 0.f);
    EXPECT_EQ(popup->opacity(), 0);
    EXPECT_EQ(popup->GetCollisionRect().size, platform::Size(0.f, 0.f));
    EXPECT_FALSE(popup->getenableRectCollision());
    platform::Touch touch;
    EXPECT_FALSE(popup->UITouchBegan(touch));
    EXPECT_FLOAT_EQ(popup->GetTimeShowAction(), 0.1f);
    EXPECT_FLOAT_EQ(popup->GetTimeCloseAction(), 0.1f);
}

// A showing reads the game board's level, builds it, darkens the HUD's back and scales the popup in
// with the tagged show; the set-up text makes way for the level's row.
TEST_F(TutorialPopupTest, AShowingBuildsTheGameBoardsLevelAndScalesThePopupIn) {
    openAt(1);
    EXPECT_EQ(popup->getStage(), 1);
    EXPECT_TRUE(built());
    EXPECT_EQ(popup->runningActionCountByTag(kTag), 1) << "the show carries the popup-action tag";
    EXPECT_TRUE(ui->IsOpenPopup(POPUP_TUTORIAL));
    step(kSettle);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_FLOAT_EQ(popup->scale(), 1.f);
    EXPECT_EQ(popup->opacity(), 255);
    EXPECT_EQ(popup->runningActionCountByTag(kTag), 0);
    MainHud* hud = ui->getMainHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->getBackBG()->isVisible());
    EXPECT_GT(hud->getBackBG()->opacity(), 0);
    EXPECT_EQ(popup->getTextLabel()->string(), languageRow(60));
}

// A level without files has no area: the popup never shows, leaves the open list within its
// close time, and its close still clears the board and starts the start items.
TEST_F(TutorialPopupTest, ALevelWithoutFilesClosesAtOnceUnshownAndStillStartsTheStartItems) {
    const std::size_t mark = logMark();
    openAt(8);
    EXPECT_EQ(popup->getStage(), 8);
    for (int f = 0; f < kSettle; ++f) {
        EXPECT_FALSE(popup->isVisible()) << "frame " << f;
        EXPECT_EQ(popup->scale(), 0.f) << "frame " << f;
        step(1);
    }
    EXPECT_FALSE(ui->IsOpenPopup(POPUP_TUTORIAL));
    EXPECT_FALSE(ui->IsOpenPopup());
    EXPECT_EQ(blockCount(), 0);
    EXPECT_EQ(countLog(kStartItemsLine, mark), 1);
    EXPECT_TRUE(game()->getStartItemTouchLock());
    EXPECT_FALSE(ui->getMainHud()->getBackBG()->isVisible() && ui->getMainHud()->getBackBG()->opacity() > 0)
        << "the dark back never came";

    // The popup opens again as usual for a level with files.
    openAt(1);
    step(kSettle);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(built());
}

// The demonstration loop: each level's moves, its clear and its rebuild at the script table's
// times, and the next cycle's first move 2.0 s after the rebuild.
TEST_F(TutorialPopupTest, TheLoopMakesEachMoveClearsAndRebuildsAtItsTimes) {
    struct Case {
        int level;
        bool withoutFiles;  // the demo set is installed after the self-close
        std::vector<Event> events;
    };
    const Case cases[] = {
        {1, false, {swapAt(2.0f, 4, 5, 4, 4), clearAt(4.0f), rebuildAt(5.5f), swapAt(7.5f, 4, 5, 4, 4), clearAt(9.5f)}},
        {2, false,
         {swapAt(2.0f, 3, 5, 4, 5), swapAt(4.0f, 4, 4, 4, 3), clearAt(7.0f), rebuildAt(8.5f),
          swapAt(10.5f, 3, 5, 4, 5)}},
        {5, false, {swapAt(2.0f, 4, 5, 4, 4), clearAt(6.0f), rebuildAt(7.5f), swapAt(9.5f, 4, 5, 4, 4)}},
        // Level 4 runs each hand and its move in one sequence; the moves keep the same times.
        {4, false,
         {swapAt(2.0f, 5, 5, 4, 5), swapAt(4.0f, 4, 4, 4, 3), clearAt(8.0f), rebuildAt(9.5f),
          swapAt(11.5f, 5, 5, 4, 5)}},
        {361, false, {swapAt(2.0f, 6, 3, 5, 3), clearAt(5.0f), rebuildAt(6.5f), swapAt(8.5f, 6, 3, 5, 3)}},
        {121, true, {swapAt(2.0f, 4, 5, 4, 4), clearAt(5.0f), rebuildAt(6.5f), swapAt(8.5f, 4, 5, 4, 4)}},
        // The tap on (4, 4) 2.0 s after the swap is followed by the clear 3.0 s later.
        {999999, false, {swapAt(2.0f, 4, 5, 4, 4), clearAt(7.0f), rebuildAt(8.5f), swapAt(10.5f, 4, 5, 4, 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        if (c.withoutFiles) {
            installAfterSelfClose(c.level);
            markCells();
            popup->remake_tutorial();
        } else {
            markCells();
            openAt(c.level);
        }
        ASSERT_TRUE(built());
        expectEvents(c.events);
        // Closed between the cases; the close stops the loop.
        ui->CloseAllPopup();
        step(kSettle);
        board->stopActions();
    }
}

// Every script of the script table run on its own: the swap it makes at once (a tap notes no
// cells), then its follow-up up to the clear (a second move 2.0 s on where it has one), and the
// rebuild 1.5 s after the clear.
TEST_F(TutorialPopupTest, EveryScriptMakesItsMoveAndClearsAfterItsDelay) {
    using Script = UITutorialPopup::Script;
    struct Row {
        const char* name;
        Script script;
        bool tap;
        int c1, r1, c2, r2;
        float secondMove;  // 0: none; the second move is (4, 4) -> (4, 3)
        float clear;
    };
#define ROW(name, tap, c1, r1, c2, r2, second, clear) \
    {#name, &UITutorialPopup::Tutorial_Map_##name, tap, c1, r1, c2, r2, second, clear}
    const Row rows[] = {
        ROW(Match_3_Block, false, 4, 5, 4, 4, 0.f, 2.0f),
        ROW(Rocket_1, false, 4, 5, 4, 4, 0.f, 5.0f),
        ROW(Rocket_2, true, 4, 4, 0, 0, 0.f, 3.0f),
        ROW(Bomb_1, false, 3, 5, 4, 5, 2.0f, 5.0f),
        ROW(Bomb_2, false, 4, 4, 4, 3, 0.f, 3.0f),
        ROW(PowerfulBomb_1, false, 4, 5, 4, 4, 0.f, 4.0f),
        ROW(Equal_1, false, 4, 5, 4, 4, 2.0f, 5.0f),
        ROW(Equal_2, false, 4, 4, 4, 3, 0.f, 3.0f),
        ROW(Hidden_1, false, 3, 4, 4, 4, 0.f, 2.0f),
        ROW(Missile_1, false, 5, 5, 4, 5, 2.0f, 6.0f),
        ROW(Missile_2, false, 4, 4, 4, 3, 0.f, 4.0f),
        ROW(IceTile_1, false, 5, 5, 5, 4, 0.f, 2.0f),
        ROW(Drop_1, false, 4, 4, 5, 4, 0.f, 2.0f),
        ROW(ButterFly_1, false, 4, 5, 4, 4, 0.f, 2.0f),
        ROW(InfectionGood_1, false, 4, 5, 4, 4, 0.f, 3.0f),
        ROW(InfectionStone_1, false, 4, 5, 4, 4, 0.f, 2.0f),
        ROW(Jewelry_1, false, 4, 5, 4, 4, 0.f, 2.0f),
        ROW(InfectionBad_1, false, 4, 5, 4, 4, 0.f, 2.0f),
        ROW(Balloon_1, false, 4, 4, 4, 3, 0.f, 5.0f),
        ROW(Tube_1, false, 4, 4, 4, 3, 0.f, 2.0f),
        ROW(PinWheel_1, false, 4, 4, 4, 3, 0.f, 5.0f),
        ROW(Cabinet_1, false, 5, 3, 5, 2, 0.f, 3.0f),
        ROW(Statue_1, true, 4, 4, 0, 0, 0.f, 3.0f),
        ROW(Bush_1, false, 6, 4, 5, 4, 0.f, 3.0f),
        ROW(BirdHouse_1, false, 6, 4, 5, 4, 0.f, 3.0f),
        ROW(MagicHat_1, false, 6, 3, 5, 3, 0.f, 3.0f),
        ROW(Mail_1, false, 4, 5, 4, 4, 0.f, 3.0f),
        ROW(StrongBox_1, true, 4, 5, 0, 0, 0.f, 3.0f),
        ROW(Pig_1, false, 4, 5, 4, 4, 0.f, 2.0f),
        ROW(Vase_1, false, 5, 3, 5, 4, 0.f, 2.0f),
        ROW(Dynamite_1, false, 5, 3, 5, 4, 0.f, 2.0f),
    };
#undef ROW
    // Level 1's board (rows and columns 1 to 7 hold blocks) carries every script's move.
    openAt(1);
    step(kSettle);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        board->stopActions();
        board->ClearMap();
        board->Remake_Game();
        markCells();
        std::invoke(row.script, *popup);
        if (row.tap) {
            EXPECT_TRUE(cellsMarked()) << "a tap notes no cells";
        } else {
            EXPECT_TRUE(swapped(swapAt(0.f, row.c1, row.r1, row.c2, row.r2)));
        }
        std::vector<Event> events;
        if (row.secondMove > 0.f) events.push_back(swapAt(row.secondMove, 4, 4, 4, 3));
        events.push_back(clearAt(row.clear));
        events.push_back(rebuildAt(row.clear + 1.5f));
        expectEvents(events);
    }
}

// The text line takes the level's row; a level outside the demonstration table keeps the text it
// had, stands built and plays nothing: no move, no clear, no hand.
TEST_F(TutorialPopupTest, TheTextLineTakesTheLevelsRowAndALevelWithoutARowStandsStill) {
    const struct {
        int level;
        int row;
    } cases[] = {{3, 68}, {12, 53}, {2, 65}, {5, 67}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        openAt(c.level);
        EXPECT_EQ(popup->getTextLabel()->string(), languageRow(c.row));
        step(kSettle);
        ui->ClosePopup(false);
        step(kSettle);
    }

    // The 999999 row's text comes with its build.
    openAt(999999);
    EXPECT_EQ(popup->getTextLabel()->string(), languageRow(62));
    step(kSettle);
    ui->ClosePopup(false);
    step(kSettle);

    openAt(3);
    step(kSettle);
    ui->ClosePopup(false);
    step(kSettle);
    openAt(6);
    step(kSettle);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->getTextLabel()->string(), languageRow(68)) << "level 6 keeps the text it had";
    ASSERT_TRUE(built());
    markCells();
    step(framesOf(12.f));
    EXPECT_TRUE(cellsMarked()) << "no move";
    EXPECT_TRUE(built()) << "no clear";
    EXPECT_EQ(board->m_pHandSprite, nullptr) << "no hand";
}

// OK closes the popup, and the hide stops every pending script and restart: a tap during the
// cascade of level 1's swap leaves an empty board after the hide and nothing moves, clears or
// rebuilds afterwards; the start items begin once.
TEST_F(TutorialPopupTest, OkClosesThePopupAndNothingOfTheDemonstrationRunsAfterTheHide) {
    openAt(1);
    step(framesOf(2.2f));
    ASSERT_TRUE(swapped(swapAt(0.f, 4, 5, 4, 4))) << "the swap's cascade runs";
    const std::size_t mark = logMark();
    const std::size_t oks = soundPlays(kOkSound).size();

    harness().tap(kOkX, kOkY);
    EXPECT_EQ(soundPlays(kOkSound).size(), oks + 1);
    step(framesOf(0.1f) + kFrameSlack);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->scale(), 0.f);
    EXPECT_TRUE(cleared()) << "the board is empty after the hide";
    EXPECT_EQ(board->runningActionCount(), 0) << "no script, hand or restart is left";
    EXPECT_EQ(countLog(kStartItemsLine, mark), 1);
    step(kSettle);
    EXPECT_FALSE(ui->IsOpenPopup(POPUP_TUTORIAL));

    markCells();
    step(framesOf(10.f));
    EXPECT_TRUE(cellsMarked()) << "no move after the hide";
    EXPECT_TRUE(cleared()) << "no rebuild after the hide";
    EXPECT_EQ(countLog(kStartItemsLine, mark), 1);
}

// OK acts only on the end of a touch of the OK button while the popup is visible and no popup
// action runs; anything else plays nothing and leaves the popup open.
TEST_F(TutorialPopupTest, OkActsOnlyOnATouchEndWhileThePopupIsVisibleAndStill) {
    const struct {
        const char* name;
        int settle;  // frames after the open
        bool fromOk;
        platform::ui::TouchEventType type;
    } cases[] = {
        {"a touch end while the show runs", 1, true, platform::ui::kTouchEnded},
        {"a touch began", kSettle, true, platform::ui::kTouchBegan},
        {"a touch cancelled", kSettle, true, platform::ui::kTouchCancelled},
        {"another sender", kSettle, false, platform::ui::kTouchEnded},
    };
    openAt(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.settle == 1) {
            ui->CloseAllPopup();
            step(kSettle);
            openAt(1);
        }
        step(c.settle);
        const std::size_t oks = soundPlays(kOkSound).size();
        popup->touchEvent(c.fromOk ? static_cast<platform::Node*>(popup->getOkButton()) : board, c.type);
        step(kSettle);
        EXPECT_EQ(soundPlays(kOkSound).size(), oks);
        EXPECT_TRUE(ui->IsOpenPopup(POPUP_TUTORIAL));
        EXPECT_TRUE(popup->isVisible());
    }
    // The same touch end of OK on the still popup closes it.
    popup->touchEvent(popup->getOkButton(), platform::ui::kTouchEnded);
    step(kSettle);
    EXPECT_FALSE(ui->IsOpenPopup(POPUP_TUTORIAL));
}

}  // namespace
}  // namespace velmora::test
