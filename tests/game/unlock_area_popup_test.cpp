// The unlock-area popup (20) at home on the small task tables: the next room's picture and name
// for each room, their remaking at each show, the unlock's work (the saved room, the title cover,
// the room change a second later), the last room, the tap guard and a missing area row; the
// new-area popup (14) that nothing opens; and the whole way from a complete room's task button to
// the next room, across a relaunch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "game_fixture.h"
#include "home/BackGround.h"
#include "home/BackGroundState.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/kvstore.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "task_tables_fixture.h"
#include "tasks/UINewAreaPopup.h"
#include "tasks/UITaskButton.h"
#include "tasks/UIUnlockAreaPopup.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

constexpr int kFps = 60;
// Frames enough for a show or a close to end.
constexpr int kSettle = 30;
// Frames past the tap sound's 150 ms replay interval.
constexpr int kPastSoundInterval = 10;
constexpr const char* kTapSound = "sound/OK_Btn.ogg";

// `room`'s first `count` tasks as a saved done list, nothing elsewhere.
std::string doneList(int room, int count) {
    std::string text;
    for (int r = 1; r <= 7; ++r) {
        text += "(";
        if (r == room) {
            for (int t = 0; t < count; ++t) text += std::to_string(t) + "#";
        }
        text += ")";
    }
    return text;
}

// Rooms 1 to `last` open.
std::string openRooms(int last) {
    std::string text;
    for (int r = 1; r <= 7; ++r) text += r <= last ? "1#" : "0#";
    return text;
}

class UnlockAreaPopupTest : public GameFixture {
protected:
    // A quiet home in `room`, complete on the small tables (room r has r + 1 tasks), rooms 1 to
    // `room` open, `stars` held.
    void bootComplete(int room, int stars = 0, GameBootOptions options = GameBootOptions()) {
        GameBootOptions o = withTaskTables(std::move(options));
        o.store = {StoreEntry::Bool("NotFirstLogin", true), StoreEntry::Bool("IsFirstOpened", true),
                   StoreEntry::String("OptionInfo", "0#1#1#1#"), StoreEntry::Int("CurrentTaskLevel", room), StoreEntry::String("TaskOpenInfo", openRooms(room)),
                   StoreEntry::String("SceneLevelOfTask", doneList(room, room + 1)),
                   StoreEntry::Int("StarCount", stars)};
        ASSERT_TRUE(bootGame(o));
        runToTitleEnd();
        step(60);
        ui()->CloseAllPopup();
        step(120);
        ASSERT_FALSE(ui()->IsOpenPopup());
        ASSERT_FALSE(EventManager::GetInstance()->IsEventRunning());
        ASSERT_TRUE(tasks()->IsClearTask(room));
    }

    static UIManager* ui() { return UIManager::GetInstance(); }
    static DataInfo* tasks() { return UserSaveData::GetInstance()->GetDataInfo(UserSaveData::TASK_INFO); }
    static int lastHudMode() { return ui()->getMainHud()->getLastSetHudMode(); }
    static bool backShown() { return ui()->getMainHud()->getBackBG()->isVisible(); }
    static std::string roomName() {
        BackGround* home = game() ? game()->getBackGround() : nullptr;
        BackGroundState* state = home ? home->getBackGroundState() : nullptr;
        return state ? state->typeName() : std::string("(no room)");
    }
    static platform::SpriteNode* titleCover() {
        for (platform::Node* n : game()->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(n);
            if (s && s->frameName() == "title_back.png") return s;
        }
        return nullptr;
    }

    UIUnlockAreaPopup* openUnlock() {
        auto* popup = dynamic_cast<UIUnlockAreaPopup*>(ui()->OpenPopup(POPUP_UNLOCK_AREA));
        EXPECT_NE(popup, nullptr);
        step(kSettle);
        return popup;
    }

    // A real tap on `node` once the sound's replay interval has passed.
    void tap(platform::Node* node) {
        step(kPastSoundInterval);
        auto result = harness().tapNode(node);
        EXPECT_TRUE(result) << result.error;
    }

    // The board's children made from a frame starting with `prefix`.
    static std::vector<platform::SpriteNode*> boardSprites(UIUnlockAreaPopup* popup, const std::string& prefix) {
        std::vector<platform::SpriteNode*> out;
        for (platform::Node* n : popup->getBoard()->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(n);
            if (s && s->frameName().compare(0, prefix.size(), prefix) == 0) out.push_back(s);
        }
        return out;
    }

    // Starts a new journal of the room keys' writes.
    void markWrites() { m_writeMark = harness().kvWrites().size(); }
    // The room keys written since markWrites, oldest first.
    std::vector<std::string> writtenKeys() {
        std::vector<std::string> keys;
        const auto& writes = harness().kvWrites();
        for (std::size_t i = m_writeMark; i < writes.size(); ++i) {
            if (writes[i].key == "TaskOpenInfo" || writes[i].key == "CurrentTaskLevel") keys.push_back(writes[i].key);
        }
        return keys;
    }
    std::size_t writesSinceMark() { return harness().kvWrites().size() - m_writeMark; }

private:
    std::size_t m_writeMark = 0;
};

// ---- popup 20: what it shows --------------------------------------------------------------------

TEST_F(UnlockAreaPopupTest, ThePictureAndTheNameFollowTheCurrentRoom) {
    struct Case {
        int room;
        const char* picture;
        const char* name;  // the text of the area row's TitleName
    };
    const std::vector<Case> cases = {
        {1, "area_open_02.png", "Kitchen"},
        {3, "area_open_04.png", "Bathroom"},
        {6, "area_open_07.png", "Attic"},
        {7, "area_open_07.png", "Attic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        bootComplete(c.room);
        UIUnlockAreaPopup* popup = openUnlock();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(ui()->IsOpenPopup(POPUP_UNLOCK_AREA));

        platform::SpriteNode* picture = popup->getUnlockImg();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->frameName(), c.picture);
        EXPECT_EQ(picture->parent(), popup->getBoard());
        EXPECT_FLOAT_EQ(picture->scale(), 2.f);
        EXPECT_FLOAT_EQ(picture->position().x, 383.f);
        EXPECT_FLOAT_EQ(picture->position().y, 295.f);
        ASSERT_EQ(picture->children().size(), 1u);
        auto* lock = dynamic_cast<platform::SpriteNode*>(picture->children().front());
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock->frameName(), "area_open_lock.png");
        EXPECT_FLOAT_EQ(lock->scale(), 0.5f);
        EXPECT_FLOAT_EQ(lock->position().x, picture->contentSize().width / 2.f);

        platform::SpriteNode* plate = popup->getRoomNamePlate();
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->frameName(), "area_open_name.png");
        EXPECT_FLOAT_EQ(plate->position().x, 580.f);
        EXPECT_FLOAT_EQ(plate->position().y, 390.f);
        ASSERT_NE(popup->getRoomNameLabel(), nullptr);
        EXPECT_EQ(popup->getRoomNameLabel()->parent(), plate);
        EXPECT_EQ(popup->getRoomNameLabel()->string(), c.name);
        EXPECT_TRUE(popup->getRoomNameLabel()->isVisible());
        EXPECT_TRUE(picture->isVisible() && plate->isVisible());

        // The skeleton's show: title at its place, the back layer on, HUD mode 12.
        ASSERT_NE(popup->getTitleLabel(), nullptr);
        EXPECT_FLOAT_EQ(popup->getTitleLabel()->position().y, 500.f);
        EXPECT_EQ(lastHudMode(), HUD_MODE_HIDE_ALL);
        EXPECT_TRUE(backShown());
        TearDown();
    }
}

TEST_F(UnlockAreaPopupTest, EveryShowingLeavesOnePictureAndOnePlateForTheRoomOfThatShowing) {
    bootComplete(2);
    UIUnlockAreaPopup* popup = nullptr;
    // The room changes between showings without saving; each show follows it.
    for (int room : {2, 2, 4, 1}) {
        SCOPED_TRACE(room);
        tasks()->SetCurrentTaskLevelNotSave(room);
        popup = openUnlock();
        ASSERT_NE(popup, nullptr);
        const auto pictures = boardSprites(popup, "area_open_0");
        const auto plates = boardSprites(popup, "area_open_name.png");
        ASSERT_EQ(pictures.size(), 1u);
        ASSERT_EQ(plates.size(), 1u);
        EXPECT_EQ(pictures.front(), popup->getUnlockImg());
        EXPECT_EQ(pictures.front()->frameName(), "area_open_0" + std::to_string(room + 1) + ".png");
        ui()->ClosePopup(false);
        step(kSettle);
        ASSERT_FALSE(ui()->IsOpenPopup(POPUP_UNLOCK_AREA));
    }
    // Opening again while open changes nothing; a show over a running show remakes them once.
    popup = openUnlock();
    ui()->ClosePopup(false);
    ui()->OpenPopup(POPUP_UNLOCK_AREA);
    step(kSettle);
    EXPECT_EQ(boardSprites(popup, "area_open_0").size(), 1u);
    EXPECT_EQ(boardSprites(popup, "area_open_name.png").size(), 1u);
}

TEST_F(UnlockAreaPopupTest, AMissingAreaRowGivesAnEmptyNameAndALogLine) {
    // Row 2 is missing: rows 1 and 3 to 7 only, so keys 1 to 6 hold rooms 1 and 3 to 7.
    GameBootOptions o;
    std::string csv = "Index,TaskLevel,TitleName,BodyUnlockImg,BodyLockImg,CatUnlockImg,CatLockImg\r\n";
    for (int room : {1, 3, 4, 5, 6, 7}) {
        const std::string n = std::to_string(room);
        csv += n + "," + n + ",50" + n + ",b_on.png,b_off.png,c_on.png,c_off.png\r\n";
    }
    o.assetOverrides["data/area/area.csv"] = csv;
    bootComplete(6, 0, o);
    const std::size_t mark = logMark();
    UIUnlockAreaPopup* popup = openUnlock();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(hasLog("UIUnlockAreaPopup: no area row 7: the room name is left empty", mark));
    ASSERT_NE(popup->getRoomNameLabel(), nullptr);
    EXPECT_EQ(popup->getRoomNameLabel()->string(), "");
    EXPECT_NE(popup->getUnlockImg(), nullptr);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_UNLOCK_AREA));
    // The unlock still works.
    tap(popup->getUnlockButton());
    EXPECT_EQ(tasks()->GetCurrentTaskLevel(), 7);
}

// ---- popup 20: the unlock -----------------------------------------------------------------------

TEST_F(UnlockAreaPopupTest, TheUnlockSavesTheNextRoomAtTheTapAndTheHomeFollowsOneSecondLater) {
    bootComplete(1);
    UIUnlockAreaPopup* popup = openUnlock();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(titleCover(), nullptr);
    ASSERT_EQ(titleCover()->opacity(), 0);
    ASSERT_EQ(roomName(), "Room1");
    markWrites();
    const std::size_t soundsBefore = soundPlays(kTapSound).size();

    tap(popup->getUnlockButton());

    // At the tap: the sound, the close begun, the cover, then both keys saved in this order.
    EXPECT_EQ(soundPlays(kTapSound).size(), soundsBefore + 1);
    EXPECT_TRUE(EventManager::GetInstance()->IsPopupActionEventRunning());
    EXPECT_EQ(titleCover()->opacity(), 255);
    EXPECT_EQ(writtenKeys(), (std::vector<std::string>{"TaskOpenInfo", "CurrentTaskLevel"}));
    EXPECT_EQ(platform::store().getString("TaskOpenInfo"), "1#1#0#0#0#0#0#");
    EXPECT_EQ(platform::store().getInt("CurrentTaskLevel"), 2);
    EXPECT_TRUE(tasks()->GetTaskOpenInfo(2));
    EXPECT_EQ(tasks()->GetCurrentTaskLevel(), 2);
    EXPECT_EQ(roomName(), "Room1");

    // The popup's close ends long before the room changes; the change still comes at 1 s.
    step(kFps - 5);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_UNLOCK_AREA));
    EXPECT_EQ(roomName(), "Room1");
    step(10);
    EXPECT_EQ(roomName(), "Room2");
    // The close brought back the home HUD; nothing else was written afterwards.
    EXPECT_EQ(lastHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
    EXPECT_FALSE(backShown());
    EXPECT_EQ(writtenKeys().size(), 2u);
}

TEST_F(UnlockAreaPopupTest, TheLastRoomsUnlockOnlyCloses) {
    bootComplete(7);
    UIUnlockAreaPopup* popup = openUnlock();
    ASSERT_NE(popup, nullptr);
    markWrites();
    tap(popup->getUnlockButton());
    step(2 * kFps);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_UNLOCK_AREA));
    EXPECT_TRUE(writtenKeys().empty());
    EXPECT_EQ(tasks()->GetCurrentTaskLevel(), 7);
    EXPECT_EQ(titleCover()->opacity(), 0);
    EXPECT_EQ(roomName(), "Room7");
    EXPECT_EQ(lastHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
}

TEST_F(UnlockAreaPopupTest, TheButtonsDoNothingWhileAPopupShowsOrCloses) {
    bootComplete(1);
    const std::size_t soundsBefore = soundPlays(kTapSound).size();
    markWrites();
    auto* popup = dynamic_cast<UIUnlockAreaPopup*>(ui()->OpenPopup(POPUP_UNLOCK_AREA));
    ASSERT_NE(popup, nullptr);
    auto unlockNow = [&] { popup->touchEvent(popup->getUnlockButton(), platform::ui::kTouchEnded); };

    // Its own show: the popup is visible and the show still runs.
    step();
    ASSERT_TRUE(popup->isVisible());
    ASSERT_TRUE(EventManager::GetInstance()->IsPopupActionEventRunning());
    unlockNow();
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_UNLOCK_AREA));

    // Another popup's close over it: the popup is shown and idle, but an action runs.
    step(kSettle);
    ui()->OpenPopup(POPUP_NEW_AREA);
    step(kSettle);
    ui()->ClosePopup(false);
    step();
    ASSERT_TRUE(EventManager::GetInstance()->IsPopupActionEventRunning());
    ASSERT_TRUE(popup->isVisible());
    unlockNow();
    EXPECT_TRUE(writtenKeys().empty());
    EXPECT_EQ(tasks()->GetCurrentTaskLevel(), 1);
    EXPECT_EQ(soundPlays(kTapSound).size(), soundsBefore);

    // The phases before the end never act either; once quiet the tap acts.
    step(kSettle);
    ASSERT_FALSE(EventManager::GetInstance()->IsPopupActionEventRunning());
    popup->touchEvent(popup->getUnlockButton(), platform::ui::kTouchBegan);
    EXPECT_TRUE(writtenKeys().empty());
    unlockNow();
    EXPECT_EQ(tasks()->GetCurrentTaskLevel(), 2);
}

TEST_F(UnlockAreaPopupTest, TheCloseButtonOnlyCloses) {
    bootComplete(1);
    UIUnlockAreaPopup* popup = openUnlock();
    ASSERT_NE(popup, nullptr);
    markWrites();
    tap(popup->getCloseButton());
    step(2 * kFps);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_UNLOCK_AREA));
    EXPECT_TRUE(writtenKeys().empty());
    EXPECT_EQ(roomName(), "Room1");
    EXPECT_EQ(titleCover()->opacity(), 0);
    EXPECT_EQ(lastHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
    EXPECT_FALSE(backShown());
}

// ---- popup 14 -----------------------------------------------------------------------------------

TEST_F(UnlockAreaPopupTest, TheNewAreaPopupHasItsTitleAStartButtonThatOnlySoundsAndTheCommonModes) {
    bootComplete(1);
    auto* popup = dynamic_cast<UINewAreaPopup*>(ui()->OpenPopup(POPUP_NEW_AREA));
    ASSERT_NE(popup, nullptr);
    step(kSettle);
    EXPECT_EQ(lastHudMode(), HUD_MODE_HIDE_ALL);
    EXPECT_TRUE(backShown());
    bool titleFound = false;
    for (platform::Node* n : popup->getBoard()->children()) {
        if (auto* label = dynamic_cast<CustomLabel*>(n)) titleFound = titleFound || label->string() == "TITLE";
    }
    EXPECT_TRUE(titleFound);
    ASSERT_NE(popup->getCenterImg(), nullptr);
    EXPECT_EQ(popup->getCenterImg()->frameName(), "starpopup_01.png");

    markWrites();
    const std::size_t requests = ui()->getOpenRequests().size();
    const std::size_t soundsBefore = soundPlays(kTapSound).size();
    tap(popup->getStartButton());
    step(kSettle);
    EXPECT_EQ(soundPlays(kTapSound).size(), soundsBefore + 1);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_NEW_AREA));
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(ui()->getOpenRequests().size(), requests);
    EXPECT_EQ(writesSinceMark(), 0u);
    EXPECT_EQ(lastHudMode(), HUD_MODE_HIDE_ALL);

    tap(popup->getCloseButton());
    step(kSettle);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_NEW_AREA));
    EXPECT_EQ(lastHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
    EXPECT_FALSE(backShown());
}

TEST_F(UnlockAreaPopupTest, OnANarrowScreenTheNewAreaBoardAndItsOutsideBoxStayUnscaled) {
    GameBootOptions o;
    o.frameSize = platform::Size(1000.f, 720.f);
    bootComplete(1, 0, o);
    UIBasePopup* scaled = ui()->FindPopup(POPUP_UNLOCK_AREA);
    auto* popup = dynamic_cast<UINewAreaPopup*>(ui()->FindPopup(POPUP_NEW_AREA));
    ASSERT_NE(scaled, nullptr);
    ASSERT_NE(popup, nullptr);
    ASSERT_LT(popup->getPopupScale(), 1.f);
    // Popup 20 follows the popup scale; popup 14 keeps its board and box at their own size.
    EXPECT_FLOAT_EQ(scaled->getBoard()->scale(), scaled->getPopupScale());
    EXPECT_FLOAT_EQ(popup->getBoard()->scale(), 1.f);
    const platform::Size board = popup->getBoard()->contentSize();
    const platform::Rect rect = popup->GetCollisionRect();
    EXPECT_FLOAT_EQ(rect.size.width, board.width);
    EXPECT_FLOAT_EQ(rect.size.height, board.height);
    EXPECT_FLOAT_EQ(rect.origin.x + board.width / 2.f, popup->position().x);
    EXPECT_FLOAT_EQ(rect.origin.y + board.height / 2.f, popup->position().y);
}

// ---- end to end ---------------------------------------------------------------------------------

TEST_F(UnlockAreaPopupTest, FromTheTaskButtonToTheNextRoomAndAfterARelaunch) {
    bootComplete(1, /*stars=*/3);
    auto* button = dynamic_cast<UITaskButton*>(ui()->FindUIBtn(UI_TYPE_TASK_BTN));
    ASSERT_NE(button, nullptr);
    tap(button);
    step(kSettle);
    ASSERT_TRUE(ui()->IsOpenPopup(POPUP_UNLOCK_AREA));
    auto* popup = dynamic_cast<UIUnlockAreaPopup*>(ui()->FindPopup(POPUP_UNLOCK_AREA));
    ASSERT_NE(popup, nullptr);
    tap(popup->getUnlockButton());
    step(2 * kFps);
    ASSERT_EQ(roomName(), "Room2");

    // Room 2 offers its first task at one star: the plain look counts it, and the tap opens the
    // task popup.
    EXPECT_FALSE(button->isBounce());
    ASSERT_NE(button->getBadgeLabel(), nullptr);
    EXPECT_TRUE(button->getBadge()->isVisible());
    EXPECT_EQ(button->getBadgeLabel()->string(), "1");
    const std::size_t requests = ui()->getOpenRequests().size();
    tap(button);
    ASSERT_EQ(ui()->getOpenRequests().size(), requests + 1);
    EXPECT_EQ(ui()->getOpenRequests().back(), POPUP_TASK);

    ASSERT_TRUE(restartGame());
    runToTitleEnd();
    step(60);
    EXPECT_EQ(tasks()->GetCurrentTaskLevel(), 2);
    EXPECT_TRUE(tasks()->GetTaskOpenInfo(2));
    EXPECT_EQ(roomName(), "Room2");
}

}  // namespace
}  // namespace velmora::test
