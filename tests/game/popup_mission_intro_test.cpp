// The mission introduction (popup 0) on a level in play: its fixed timeline sampled frame by
// frame, its hand-over to the start items and the dark layer, the icon layouts for one to three
// missions and their labels, the sound and the skeleton of its show, and what it refuses: a tap
// outside closing it, and a tagged show or hide that would hold the HUD's taps.
#include <string>
#include <vector>

#include "board/MissionInfo.h"
#include "common/CustomLabel.h"
#include "game_fixture.h"
#include "hud/MainHud.h"
#include "level/MapData.h"
#include "platform/skeleton.h"
#include "popups/level/UIPlayMissionInfoPopup.h"
#include "ui/UIManager.h"

namespace {

constexpr int kFps = 60;
constexpr const char* kStartItemsLine = "[PuzzlePlay] StartItem_Action_End";

class MissionIntroTest : public velmora::test::GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bootToFirstLevel());
        step(60 * 2);  // every popup closed, the level's opening over
        ASSERT_FALSE(ui()->IsOpenPopup());
    }
    static UIManager* ui() { return UIManager::GetInstance(); }
    static UIPlayMissionInfoPopup* popup() {
        return dynamic_cast<UIPlayMissionInfoPopup*>(ui()->FindPopup(POPUP_PLAY_MISSION_INFO));
    }
    // Opens the introduction as the move to the board does: over the shown dark layer.
    UIPlayMissionInfoPopup* open() {
        ui()->getMainHud()->ShowBackBG(true);
        ui()->OpenPopup(POPUP_PLAY_MISSION_INFO);
        return popup();
    }
    // Steps to `seconds` after the open, counted in frames.
    void stepTo(double seconds) {
        const int target = static_cast<int>(seconds * kFps + 0.5);
        step(target - m_frames);
        m_frames = target;
    }
    int m_frames = 0;
};

TEST_F(MissionIntroTest, TheTimelineFadesInHoldsClosesItselfAndHandsOverOnceAfterTheHide) {
    const std::size_t mark = logMark();
    UIPlayMissionInfoPopup* p = open();
    ASSERT_NE(p, nullptr);
    // The popup manager starts the hide a frame or two after the show asks for the close, so
    // the samples sit clear of the edges, and opacities allow a few frames of fade.
    const struct {
        double t;
        int opacity;
        int within;
        bool open;     // still in the popup manager's list
        bool closing;  // the popup manager's tagged close is under way
        int startItems;
    } samples[] = {
        {0.0, 0, 0, true, false, 0},     {0.5, 128, 15, true, false, 0}, {1.0, 255, 5, true, false, 0},
        {2.45, 255, 0, true, false, 0},  {2.55, 230, 30, true, true, 0}, {2.9, 0, 0, true, true, 0},
        {3.45, 0, 0, true, true, 0},     {3.65, 0, 0, false, false, 1},  {6.0, 0, 0, false, false, 1},
    };
    for (const auto& s : samples) {
        stepTo(s.t);
        SCOPED_TRACE(testing::Message() << "t = " << s.t);
        EXPECT_NEAR(p->opacity(), s.opacity, s.within);
        EXPECT_EQ(ui()->IsOpenPopup(POPUP_PLAY_MISSION_INFO), s.open);
        EXPECT_EQ(ui()->runningActionCountByTag(UIBasePopup::kPopupActionTag) > 0, s.closing);
        EXPECT_EQ(countLog(kStartItemsLine, mark), s.startItems);
        // The popup's own show and hide carry no tag: HUD taps are never refused for them.
        EXPECT_EQ(p->runningActionCountByTag(UIBasePopup::kPopupActionTag), 0);
        if (s.t > 0.0 && s.t < 2.5) {
            EXPECT_TRUE(p->isVisible());
        }
    }
    // The hide lifted the dark layer before the start items ran.
    step(30);
    EXPECT_FALSE(ui()->getMainHud()->getBackBG()->isVisible());
}

TEST_F(MissionIntroTest, TheShowPlaysItsSoundAndTheSkeletonOnceAndFadesTheIconsInFromHalfASecond) {
    const std::size_t plays = soundPlays("sound/Mission_Start.ogg").size();
    UIPlayMissionInfoPopup* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(soundPlays("sound/Mission_Start.ogg").size(), plays + 1);
    platform::SkeletonNode* spine = p->getMissionSkeleton();
    ASSERT_NE(spine, nullptr);
    ASSERT_NE(spine->current(0), nullptr);
    EXPECT_EQ(spine->current(0)->name(), "01");
    EXPECT_FALSE(spine->current(0)->loop());
    ASSERT_NE(p->getMissionIcon(0), nullptr);
    stepTo(0.45);
    EXPECT_EQ(p->getMissionIcon(0)->opacity(), 0);
    stepTo(0.55);
    EXPECT_GT(p->getMissionIcon(0)->opacity(), 0);
    EXPECT_LT(p->getMissionIcon(0)->opacity(), 255);
    stepTo(0.65);
    EXPECT_EQ(p->getMissionIcon(0)->opacity(), 255);
    // The close clears the skeleton's tracks.
    stepTo(2.55);
    EXPECT_EQ(spine->current(0), nullptr);
}

TEST_F(MissionIntroTest, ATapOutsideNeitherClosesNorShortensIt) {
    UIPlayMissionInfoPopup* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->getenableRectCollision());
    platform::Touch touch;
    EXPECT_TRUE(p->UITouchBegan(touch));
    stepTo(1.2);
    harness().tap(20.f, 20.f);
    harness().tap(1540.f, 700.f);
    stepTo(2.4);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_PLAY_MISSION_INFO));
    EXPECT_EQ(p->opacity(), 255);
    EXPECT_EQ(ui()->runningActionCountByTag(UIBasePopup::kPopupActionTag), 0);
}

TEST_F(MissionIntroTest, ReadingTheTimesBuildsUntaggedActionsAndLeavesARunningShowAlone) {
    UIPlayMissionInfoPopup* p = open();
    ASSERT_NE(p, nullptr);
    stepTo(0.5);
    const int running = p->runningActionCount();
    EXPECT_FLOAT_EQ(p->GetTimeShowAction(), 2.5f);
    EXPECT_FLOAT_EQ(p->GetTimeCloseAction(), 1.0f);
    platform::Action* show = p->actionShow();
    ASSERT_NE(show, nullptr);
    EXPECT_NE(show->tag(), UIBasePopup::kPopupActionTag);
    EXPECT_EQ(p->runningActionCount(), running);
    // The show goes on to close at 2.5 s as if nothing had been asked.
    stepTo(2.45);
    EXPECT_EQ(ui()->runningActionCountByTag(UIBasePopup::kPopupActionTag), 0);
    stepTo(2.55);
    EXPECT_GT(ui()->runningActionCountByTag(UIBasePopup::kPopupActionTag), 0);
}

// Closed early (every popup closed on the way home), the show stops: its fade no longer fights
// the hide and it closes nothing at 2.5 s; the hand-over still comes once, at the hide's end.
TEST_F(MissionIntroTest, AnEarlyCloseStopsTheShowAndHandsOverOnce) {
    const std::size_t mark = logMark();
    UIPlayMissionInfoPopup* p = open();
    ASSERT_NE(p, nullptr);
    stepTo(0.8);
    ui()->CloseAllPopup();
    stepTo(1.3);
    EXPECT_EQ(p->opacity(), 0);
    stepTo(2.0);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_PLAY_MISSION_INFO));
    EXPECT_EQ(countLog(kStartItemsLine, mark), 1);
    // Nothing of the show is left waiting to act on its own.
    EXPECT_EQ(p->runningActionCount(), 0);
    stepTo(3.0);
    EXPECT_EQ(p->opacity(), 0);
    EXPECT_EQ(ui()->runningActionCountByTag(UIBasePopup::kPopupActionTag), 0);
    EXPECT_EQ(countLog(kStartItemsLine, mark), 1);
}

// A popup opened over the introduction is not closed in its place; once that popup closes, the
// introduction shows again with its whole timeline.
TEST_F(MissionIntroTest, APopupOnTopIsNotClosedByTheShowsEnd) {
    const std::size_t mark = logMark();
    UIPlayMissionInfoPopup* p = open();
    ASSERT_NE(p, nullptr);
    stepTo(1.0);
    ui()->OpenPopup(POPUP_EXIT_GAME);
    stepTo(3.0);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_EXIT_GAME));
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_PLAY_MISSION_INFO));
    EXPECT_EQ(countLog(kStartItemsLine, mark), 0);

    ui()->CloseTargetPopup(POPUP_EXIT_GAME);
    stepTo(6.0);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_PLAY_MISSION_INFO));
    stepTo(8.0);
    EXPECT_FALSE(ui()->IsOpenPopup());
    EXPECT_EQ(countLog(kStartItemsLine, mark), 1);
}

TEST_F(MissionIntroTest, TheIconsAreLaidOutForOneTwoOrThreeMissions) {
    UIPlayMissionInfoPopup* p = popup();
    ASSERT_NE(p, nullptr);
    const struct {
        const char* name;
        std::vector<int> kinds;
        std::vector<int> counts;
        std::vector<float> ys;  // of the shown icons, mission 0 first
        std::vector<std::string> labels;
    } cases[] = {
        {"one", {MISSION_COLOR_1, 0, 0}, {20, 0, 0}, {80.f}, {"20"}},
        {"two, a score", {MISSION_SCORE, MISSION_ICE}, {5000, 12}, {-20.f, 180.f}, {"0 / 5000", "12"}},
        {"three, a coin", {MISSION_COIN, MISSION_COLOR_2, MISSION_BALLOON}, {9, 30, 4}, {-70.f, 80.f, 230.f},
         {"", "30", "4"}},
        {"a fourth slot is ignored", {MISSION_COLOR_1, MISSION_COLOR_2, MISSION_COLOR_3, MISSION_COLOR_4},
         {1, 2, 3, 4}, {-70.f, 80.f, 230.f}, {"1", "2", "3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MapDataLight head;
        head.Target_Type.assign(c.kinds.begin(), c.kinds.end());
        head.Target_Count.assign(c.counts.begin(), c.counts.end());
        head.Block_Kind_Count = 6;
        p->SetMissionInfo(&head);
        const MissionTextureInfo textures;
        for (int i = 0; i < UIPlayMissionInfoPopup::kMaxMissions; ++i) {
            SCOPED_TRACE(i);
            platform::SpriteNode* icon = p->getMissionIcon(i);
            CustomLabel* label = p->getMissionLabel(i);
            ASSERT_NE(icon, nullptr);
            ASSERT_NE(label, nullptr);
            const bool shown = static_cast<std::size_t>(i) < c.ys.size();
            EXPECT_EQ(icon->isVisible(), shown);
            EXPECT_EQ(label->isVisible(), shown);
            if (!shown) continue;
            EXPECT_FLOAT_EQ(icon->position().x, 150.f);
            EXPECT_FLOAT_EQ(icon->position().y, c.ys[static_cast<std::size_t>(i)]);
            EXPECT_EQ(p->computeMissionIconPosition(static_cast<int>(c.ys.size()), i), icon->position());
            EXPECT_EQ(label->string(), c.labels[static_cast<std::size_t>(i)]);
            if (platform::Frame* frame = textures(&head, i)) {
                EXPECT_EQ(icon->frame(), frame);
            }
        }
    }
    // Without a header every icon stays hidden.
    p->SetMissionInfo(nullptr);
    for (int i = 0; i < UIPlayMissionInfoPopup::kMaxMissions; ++i) EXPECT_FALSE(p->getMissionIcon(i)->isVisible());
}

}  // namespace
