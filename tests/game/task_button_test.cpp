// The home task button as the HUD makes it: the badge counting the tasks the stars pay for, the
// plain look of a complete room until its room-complete show, the room-complete look with its
// bounce (brought back when the HUD shows the button again, left when the room changes), room 7,
// which never takes that look, and the taps: popup 20 for a complete room, 12 otherwise, nothing
// while a popup is open or acts.
//
// Each case boots a later launch at a quiet home with the current room, its done list and the
// stars in the store; the shipped tables give room 1's branching offer (task 0 offers task 1 at
// 1 star and task 2 at 2 stars), the small test tables (room r has r + 1 tasks at 1 star each)
// give short rooms to complete.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CustomLabel.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/particle.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "task_tables_fixture.h"
#include "tasks/UITaskButton.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

using velmora::test::StoreEntry;

constexpr float kTolerance = 1e-3f;
// Frames for the HUD's hide and show moves to end.
constexpr int kHudMoveFrames = 60;
// Frames past the tap sound's 150 ms replay interval.
constexpr int kPastSoundInterval = 10;

// The "SceneLevelOfTask" text with `done` (a "#" list) as `room`'s done list and nothing elsewhere.
std::string doneList(int room, const std::string& done) {
    std::string text;
    for (int r = 1; r <= 7; ++r) text += "(" + (r == room ? done : std::string()) + ")";
    return text;
}

// The first `count` tasks as a "#" list.
std::string firstTasks(int count) {
    std::string text;
    for (int t = 0; t < count; ++t) text += std::to_string(t) + "#";
    return text;
}

class TaskButtonTest : public velmora::test::GameFixture {
protected:
    // A quiet home in `room` with `done` bought and `stars` held; the small tables when asked.
    void bootHome(int room, const std::string& done, int stars, bool smallTables) {
        velmora::test::GameBootOptions o = smallTables ? velmora::test::withTaskTables() : velmora::test::GameBootOptions();
        o.store = {StoreEntry::Bool("NotFirstLogin", true), StoreEntry::Bool("IsFirstOpened", true),
                   StoreEntry::Int("CurrentTaskLevel", room), StoreEntry::String("TaskOpenInfo", "1#1#1#1#1#1#1#"),
                   StoreEntry::String("SceneLevelOfTask", doneList(room, done)), StoreEntry::Int("StarCount", stars)};
        ASSERT_TRUE(bootGame(o));
        runToTitleEnd();
        step(60);
        UIManager::GetInstance()->CloseAllPopup();
        step(120);
        ASSERT_FALSE(UIManager::GetInstance()->IsOpenPopup());
        ASSERT_FALSE(EventManager::GetInstance()->IsEventRunning());
        button = dynamic_cast<UITaskButton*>(UIManager::GetInstance()->FindUIBtn(UI_TYPE_TASK_BTN));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
    }

    static DataInfo* tasks() { return UserSaveData::GetInstance()->GetDataInfo(UserSaveData::TASK_INFO); }
    static std::vector<ePOPUPTYPE> openRequests() { return UIManager::GetInstance()->getOpenRequests(); }

    // A real tap on the button; the popup it asked for, or -1 when it asked for none.
    int tapPopup() {
        step(kPastSoundInterval);
        const std::size_t before = openRequests().size();
        auto tap = harness().tapNode(button);
        EXPECT_TRUE(tap) << tap.error;
        if (openRequests().size() == before) return -1;
        return openRequests().back();
    }

    bool badgeShown() const { return button->getBadge() && button->getBadge()->isVisible(); }
    std::string badgeText() const { return button->getBadgeLabel() ? button->getBadgeLabel()->string() : ""; }
    bool pictureShown() const { return button->getClearedPicture() && button->getClearedPicture()->isVisible(); }
    bool particlesShown() const {
        return button->getCompleteParticles() && button->getCompleteParticles()->isVisible();
    }
    int bounces() const { return button->runningActionCountByTag(UITaskButton::kBounceTag); }

    // The plain look: no room-complete piece, no bounce, the rest scale.
    void expectPlain() const {
        EXPECT_FALSE(button->isBounce());
        EXPECT_EQ(bounces(), 0);
        EXPECT_FALSE(pictureShown());
        EXPECT_FALSE(particlesShown());
        EXPECT_FLOAT_EQ(button->scale(), 1.f);
    }

    // Scales 0.1 s apart through two rounds of the bounce, from the frame its first step ran.
    void expectTwoRounds() {
        struct Moment {
            int frames;  // frames stepped since the previous moment
            float scale;
        };
        const std::vector<Moment> moments = {
            {6, 1.1f}, {6, 1.0f}, {6, 1.1f}, {6, 1.0f},  // 0.1 s to 0.4 s
            {90, 1.0f},                                  // 1.9 s: the pause has ended
            {6, 1.1f}, {6, 1.0f}, {6, 1.1f}, {6, 1.0f},  // 2.0 s to 2.3 s: the second round
        };
        for (const Moment& m : moments) {
            step(m.frames);
            EXPECT_NEAR(button->scale(), m.scale, kTolerance) << "frame " << runtime().frameIndex();
        }
    }

    // The HUD puts its buttons away, then brings the home ones back.
    void hideAndShowHud() {
        UIManager::GetInstance()->SetHudMode(HUD_MODE_HIDE_ALL);
        step(kHudMoveFrames);
        ASSERT_FALSE(button->isVisible());
        UIManager::GetInstance()->SetHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
    }

    UITaskButton* button = nullptr;
};

// ---- pieces and badge ---------------------------------------------------------------------------

TEST_F(TaskButtonTest, ThePiecesStandWhereTheButtonPutsThem) {
    bootHome(1, "", 0, false);
    const platform::Size s = button->contentSize();
    platform::SpriteNode* badge = button->getBadge();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->parent(), button);
    EXPECT_EQ(badge->frameName(), UITaskButton::kBadgeImage);
    EXPECT_EQ(badge->position(), platform::Vec2(s.width * 0.8f, s.height * 0.8f));
    EXPECT_FLOAT_EQ(badge->scale(), 1.25f);
    CustomLabel* label = button->getBadgeLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parent(), badge);
    EXPECT_FLOAT_EQ(label->fontSize(), 20.f);
    EXPECT_EQ(label->position(),
              platform::Vec2(badge->contentSize().width * 0.5f, badge->contentSize().height * 0.5f));

    platform::ParticleNode* particles = button->getCompleteParticles();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->parent(), button);
    EXPECT_EQ(particles->file(), UITaskButton::kCompleteParticles);
    EXPECT_EQ(particles->localZOrder(), -1);
    EXPECT_EQ(particles->position(), platform::Vec2(s.width * 0.5f, s.height * 0.5f));

    platform::ui::PushButton* picture = button->getClearedPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->parent(), button);
    EXPECT_EQ(picture->normalImageName(), UITaskButton::kClearedImage);
    EXPECT_EQ(picture->disabledImageName(), UITaskButton::kClearedImage);
    EXPECT_FALSE(picture->isEnabled());
    EXPECT_EQ(picture->position(), platform::Vec2(s.width * 0.5f, s.height * 0.5f));
    expectPlain();

    // A fresh button reads "0" until its first frame.
    UITaskButton* fresh = UITaskButton::create("btn_mission.png", "btn_mission.png", "btn_mission.png", nullptr,
                                               platform::ui::TextureSource::Frame);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh->getBadgeLabel(), nullptr);
    EXPECT_EQ(fresh->getBadgeLabel()->string(), "0");
}

TEST_F(TaskButtonTest, TheBadgeCountsTheTasksTheStarsPayFor) {
    struct Case {
        const char* name;
        std::string done;
        int stars;
        int count;  // 0: hidden
    } const cases[] = {
        {"nothing bought, no star", "", 0, 0},
        {"nothing bought, one star", "", 1, 1},
        {"two offered, one paid for", "0#", 1, 1},
        {"two offered, both paid for", "0#", 2, 2},
        {"the last task is dearer than the stars", "0#1#2#3#", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootHome(1, c.done, c.stars, false);
        EXPECT_EQ(badgeShown(), c.count != 0);
        if (c.count != 0) {
            EXPECT_EQ(badgeText(), std::to_string(c.count));
        }
        expectPlain();
        EXPECT_EQ(tapPopup(), POPUP_TASK);
    }
}

TEST_F(TaskButtonTest, TheBadgeFollowsTheStarsFromFrameToFrame) {
    bootHome(1, "0#", 0, false);
    EXPECT_FALSE(badgeShown());
    DataInfo* stars = UserSaveData::GetInstance()->GetDataInfo(UserSaveData::STAR_INFO);
    stars->AddStarCount(2);
    step();
    EXPECT_TRUE(badgeShown());
    EXPECT_EQ(badgeText(), "2");
    stars->AddStarCount(-1);
    step();
    EXPECT_EQ(badgeText(), "1");
}

// ---- the room-complete look ---------------------------------------------------------------------

TEST_F(TaskButtonTest, ARoomCompletedDuringTheRunStaysPlainUntilItsShow) {
    bootHome(2, firstTasks(2), 5, true);
    EXPECT_EQ(badgeText(), "1");
    tasks()->AddSceneLevelOfTask(2, 2);
    ASSERT_TRUE(tasks()->IsClearTask(2));
    step(120);
    EXPECT_FALSE(badgeShown());
    expectPlain();
    EXPECT_EQ(tapPopup(), POPUP_UNLOCK_AREA);
}

TEST_F(TaskButtonTest, AfterTheShowTheButtonBouncesWithTheMarkAndThePictureAndTheHudBringsItBack) {
    bootHome(2, firstTasks(2), 5, true);
    tasks()->AddSceneLevelOfTask(2, 2);
    step();
    button->RunTaskBtnBounceAction();
    EXPECT_TRUE(button->isBounce());
    EXPECT_TRUE(particlesShown());
    EXPECT_EQ(bounces(), 1);
    step();  // the bounce's first step
    EXPECT_TRUE(badgeShown());
    EXPECT_EQ(badgeText(), "!");
    EXPECT_TRUE(pictureShown());
    expectTwoRounds();

    // The hide stops every action; the show's SetInfo starts the bounce again.
    hideAndShowHud();
    EXPECT_EQ(bounces(), 1);
    step(kHudMoveFrames);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(particlesShown());
    EXPECT_EQ(badgeText(), "!");

    // The cleared-room picture takes no touch: the tap reaches the button.
    EXPECT_EQ(tapPopup(), POPUP_UNLOCK_AREA);
}

TEST_F(TaskButtonTest, TheLookEndsAtOnceWhenTheCurrentRoomChanges) {
    bootHome(2, firstTasks(2), 5, true);
    tasks()->AddSceneLevelOfTask(2, 2);
    step();
    button->RunTaskBtnBounceAction();
    step(7);  // half way up to 1.1
    ASSERT_GT(button->scale(), 1.f);
    tasks()->SetCurrentTaskLevel(3);
    step();
    expectPlain();
    EXPECT_TRUE(badgeShown());
    EXPECT_EQ(badgeText(), "1");
    // Nothing comes back with a later show of the HUD.
    hideAndShowHud();
    step(kHudMoveFrames);
    expectPlain();
    EXPECT_EQ(tapPopup(), POPUP_TASK);
}

TEST_F(TaskButtonTest, ARoomCompleteAtStartUpShowsItsLookAtOnce) {
    bootHome(3, firstTasks(4), 5, true);
    EXPECT_TRUE(button->isBounce());
    EXPECT_EQ(bounces(), 1);
    EXPECT_EQ(badgeText(), "!");
    EXPECT_TRUE(pictureShown());
    EXPECT_TRUE(particlesShown());
    EXPECT_EQ(tapPopup(), POPUP_UNLOCK_AREA);
}

TEST_F(TaskButtonTest, RoomSevenNeverTakesTheLookAndItsTapOpensTheUnlockPopup) {
    bootHome(7, firstTasks(8), 5, true);
    ASSERT_TRUE(tasks()->IsClearTask(7));
    expectPlain();
    button->RunTaskBtnBounceAction();
    EXPECT_TRUE(button->SetInfo());
    step(120);
    expectPlain();
    EXPECT_FALSE(badgeShown());
    EXPECT_EQ(tapPopup(), POPUP_UNLOCK_AREA);
}

// ---- taps ---------------------------------------------------------------------------------------

TEST_F(TaskButtonTest, ATapWhileAPopupIsOpenOrActsOpensNothing) {
    bootHome(1, "", 1, false);
    UIManager* ui = UIManager::GetInstance();

    // Only the end of a touch acts; the other phases answer true and open nothing.
    const std::size_t before = openRequests().size();
    for (auto type : {platform::ui::kTouchBegan, platform::ui::kTouchMoved, platform::ui::kTouchCancelled}) {
        EXPECT_TRUE(button->touchEvent(button, type));
    }
    EXPECT_EQ(openRequests().size(), before);

    // An open popup.
    ASSERT_NE(ui->OpenPopup(POPUP_EXIT_GAME), nullptr);
    step(30);
    ASSERT_TRUE(ui->IsOpenPopup());
    EXPECT_FALSE(button->touchEvent(button, platform::ui::kTouchEnded));
    EXPECT_EQ(openRequests().size(), before + 1);
    ui->CloseAllPopup();
    step(30);
    ASSERT_FALSE(ui->IsOpenPopup());

    // A popup action running under the popup layer.
    platform::Node* busy = platform::Node::create();
    ASSERT_NE(busy, nullptr);
    ui->addChild(busy);
    platform::Action* wait = platform::act::wait(5.f);
    wait->setTag(EventManager::kTagPopupAction);
    busy->run(wait);
    step();
    ASSERT_TRUE(EventManager::GetInstance()->IsPopupActionEventRunning());
    step(kPastSoundInterval);
    EXPECT_FALSE(button->touchEvent(button, platform::ui::kTouchEnded));
    EXPECT_EQ(openRequests().size(), before + 1);
    busy->removeFromParent();
    step();
    EXPECT_EQ(tapPopup(), POPUP_TASK);
}

}  // namespace
