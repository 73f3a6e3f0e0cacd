// The bot's answer to a held lesson: which widget of the held event it taps (the release widget,
// else the last button that is not the skip button, else skip), one tap per hold, and the real
// lessons of the shipped levels answered as a player would answer them before the bot plays on.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/runner/bot.h"
#include "app/runner/bot_lesson.h"
#include "board/PuzzlePlay.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "platform/runtime.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tutorial/TutorialAction.h"
#include "tutorial/TutorialActionBoosterItem.h"
#include "tutorial/TutorialManager.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

using velmora::runner::BotBoardState;
using velmora::runner::BotOptions;
using velmora::runner::BotOutcome;
using velmora::runner::LessonAnswerer;

// A feature number no shipped step is filed under.
constexpr int kProbeFeature = 90;
constexpr int kFps = 60;

// A step that holds the queue on buttons a test gives it; its end counts.
class ProbeStep : public TutorialAction {
public:
    ProbeStep() = default;
    static TutorialAction* make() { return createStep<ProbeStep>(); }
    void RunNextTutorialAction() override {
        ++ends;
        removeFromParent();
    }
    // Builds the mask (which makes the skip button), opens it and holds on `buttons` with the
    // skip button put at `skipAt` (-1: left out) and `release` as the release widget.
    void hold(std::vector<platform::ui::PushButton*> buttons, int skipAt, platform::ui::WidgetNode* release) {
        platform::Runtime& rt = platform::Runtime::instance();
        const platform::Vec2 centre(rt.visibleOrigin().x + rt.visibleSize().width * 0.5f,
                                    rt.visibleOrigin().y + rt.visibleSize().height * 0.5f);
        addClipperSprite(centre, platform::Size(100.f, 100.f));
        showTutorialClipping(true, true);
        if (skipAt >= 0) buttons.insert(buttons.begin() + skipAt, m_pSkipButton);
        HoldEvent event;
        event.vecButtons = buttons;
        event.pReleaseWidget = release;
        addHoldEvent(event);
    }
    int ends = 0;
};

// Files the booster, item, cell and gauge lessons with the manager, as its step table does (a
// number it filed already keeps its lesson).
void fileLessons() {
    static const std::vector<TutorialManager::StepEntry> kLessons = {
        {DataInfo::OPEN_START_BOOSTER_1, [] { return static_cast<TutorialAction*>(TutorialActionBooster::createTutorialAction()); }},
        {DataInfo::OPEN_TUTO_INGAME_ITEM_1, [] { return static_cast<TutorialAction*>(TutorialActionInGameItem1::createTutorialAction()); }},
        {DataInfo::OPEN_TUTO_GAUGE, [] { return static_cast<TutorialAction*>(TutorialActionGauge::createTutorialAction()); }},
        {DataInfo::OPEN_TUTO_TOUCH_INGAME_ITEM_1, [] { return static_cast<TutorialAction*>(TutorialActionTouchInGameItem1::createTutorialAction()); }},
    };
    TutorialManager::GetInstance()->initTutorialAction(kLessons);
}

class RunnerLessonTest : public velmora::test::GameFixture {
protected:
    PuzzlePlay* board() { return game()->getPuzzlePlay(); }

    // A first launch past its title (which starts level 1), then `clears` levels cleared.
    void boot(int clears = 0) {
        ASSERT_TRUE(bootGame());
        runToTitleEnd();
        step(2);
        ASSERT_NE(board(), nullptr);
        if (clears > 0) UserSaveData::GetInstance()->setGameClearCount(clears);
    }

    // A button of the scene at a design point, taking touches.
    platform::ui::PushButton* addButton(float x, float y) {
        auto* button = platform::ui::PushButton::create("block_dummy.png");
        button->setContentSize(platform::Size(80.f, 80.f));
        button->setPosition(platform::Vec2(x, y));
        platform::Runtime::instance().runningScene()->addChild(button, 50);
        return button;
    }

    void answerFor(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (platform::ui::WidgetNode* w = m_lessons.beforeFrame([this](const std::string& l) { lines.push_back(l); })) {
                tapped.push_back(w);
            }
            step(1);
        }
    }
    bool saidWith(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(), [&part](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    bool flagsRaised() const {
        return game()->getTouchDisable(TOUCH_DISABLE_FIRST) || game()->getTouchDisable(TOUCH_DISABLE_SECOND);
    }

    LessonAnswerer m_lessons;
    std::vector<std::string> lines;
    std::vector<platform::ui::WidgetNode*> tapped;
};

// The rule over a hold's widgets: release widget first, else the last button that is not the
// skip button (wherever skip stands in the list), else skip; a hidden widget is passed over.
TEST_F(RunnerLessonTest, TheRuleTapsTheReleaseWidgetElseTheLastButtonNotSkipElseSkip) {
    boot();
    TutorialManager* tutorials = TutorialManager::GetInstance();
    tutorials->initTutorialAction({{kProbeFeature, &ProbeStep::make}});
    auto* probe = dynamic_cast<ProbeStep*>(tutorials->getTutorialAction(kProbeFeature));
    ASSERT_NE(probe, nullptr);

    enum Pick { kRelease, kLastOther, kFirstOther, kSkip };
    const struct {
        const char* name;
        bool withRelease;
        int others;      // buttons besides skip
        int skipAt;      // where skip stands in the list
        bool lastHidden; // the last other button is hidden
        Pick pick;
    } cases[] = {
        {"release widget over the list", true, 2, 0, false, kRelease},
        {"skip first, two others: the last", false, 2, 0, false, kLastOther},
        {"skip last: the button before it", false, 1, 1, false, kLastOther},
        {"last other hidden: the one before", false, 2, 0, true, kFirstOther},
        {"only skip", false, 0, 0, false, kSkip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        tapped.clear();
        std::vector<platform::ui::PushButton*> others;
        for (int i = 0; i < c.others; ++i) others.push_back(addButton(300.f + 200.f * float(i), 300.f));
        if (c.lastHidden) others.back()->setVisible(false);
        platform::ui::PushButton* release = c.withRelease ? addButton(900.f, 500.f) : nullptr;
        const int endsBefore = probe->ends;
        probe->hold(others, c.skipAt, release);
        // Taken now: the release's teardown forgets it.
        platform::ui::PushButton* skip = probe->getSkipButton();
        // The hold's buttons are the widgets the tap may go to; the skip shows after 0.2 s.
        answerFor(kFps);
        ASSERT_EQ(tapped.size(), 1u);
        platform::ui::WidgetNode* expected = nullptr;
        switch (c.pick) {
            case kRelease: expected = release; break;
            case kLastOther: expected = others.back(); break;
            case kFirstOther: expected = others.front(); break;
            case kSkip: expected = skip; break;
        }
        EXPECT_EQ(tapped.front(), expected);
        EXPECT_EQ(probe->ends, endsBefore + (c.withRelease ? 0 : 1));
        if (c.withRelease) {
            // With a button list as well, the queue releases only on a tap of a listed button: the
            // hold stays, and the bot does not tap again on the same hold.
            answerFor(kFps);
            EXPECT_EQ(tapped.size(), 1u);
            EventManager::GetInstance()->PopAllEvent();
            EventManager::GetInstance()->stopActions();
            probe->removeFromParent();
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines.front().find("(tutorial 90) holds; tapped "), std::string::npos) << lines.front();
        for (auto* b : others) b->removeFromParent();
        if (release) release->removeFromParent();
        step(2);
    }
}

// A hold that is no lesson (no filed step's skip button among its buttons) is left alone.
TEST_F(RunnerLessonTest, AHoldThatIsNoLessonIsNotTapped) {
    boot();
    platform::ui::PushButton* button = addButton(400.f, 300.f);
    EventManager::tEvent event;
    event.bHold = true;
    event.vecButtons = {button};
    EventManager::GetInstance()->AddEvent(event);
    answerFor(kFps);
    EXPECT_TRUE(tapped.empty());
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(EventManager::GetInstance()->IsEventRunning());
}

// The shipped lessons, answered by the bot through real taps while it plays the level: each
// lesson's line in order, then the board ready with both touch-disable flags lowered by the
// lessons' end, and the bot's turns.
struct LessonCase {
    const char* name;
    int clears;
    int level;
    std::vector<int> finished;      // features whose lessons are already done
    std::vector<std::string> taps;  // the lesson lines, in order
};

class RunnerLessonLevelTest : public RunnerLessonTest, public ::testing::WithParamInterface<LessonCase> {};

TEST_P(RunnerLessonLevelTest, TheBotAnswersTheLevelsLessonsAndPlaysOn) {
    const LessonCase& c = GetParam();
    boot(c.clears);
    fileLessons();
    DataInfo* open = UserSaveData::GetInstance()->GetDataInfo(UserSaveData::OPEN_INFO);
    ASSERT_NE(open, nullptr);
    for (int f : c.finished) open->SetFinishEventInfo(DataInfo::eOpenInfo(f), true);
    // As every start in the game does: the board's HUD first.
    UIManager::GetInstance()->SetHudMode(HUD_MODE_START_GAME);
    board()->Start_SelectStage(c.level);
    ASSERT_EQ(board()->getMapIndex(), c.level);
    std::vector<std::string> said;
    bool readySeen = false;
    bool flagsDownWhenReady = false;
    int turns = 0;
    BotOptions options;
    options.printBoards = false;
    options.maxFrames = 60L * 90;
    // Up to the second turn: the rest of the level is the bot's usual play.
    options.stopRequested = [&] {
        if (!readySeen && velmora::runner::botBoardState(*board()) == BotBoardState::Ready) {
            readySeen = true;
            flagsDownWhenReady = !flagsRaised();
        }
        return turns >= 2;
    };
    velmora::runner::playLevel(*board(), options, [&](const std::string& line) {
        said.push_back(line);
        if (line.rfind("turn ", 0) == 0) ++turns;
    });
    std::vector<std::string> lessonLines;
    for (const std::string& l : said) {
        if (l.find(" lesson (tutorial ") != std::string::npos) lessonLines.push_back(l);
    }
    std::string all;
    for (const std::string& l : said) all += l + "\n";
    ASSERT_EQ(lessonLines.size(), c.taps.size()) << all;
    for (std::size_t i = 0; i < c.taps.size(); ++i) EXPECT_EQ(lessonLines[i], "bot: " + c.taps[i]);
    EXPECT_EQ(turns, 2) << all;
    EXPECT_TRUE(readySeen);
    EXPECT_TRUE(flagsDownWhenReady);
    velmora::runner::HeldLesson held;
    EXPECT_FALSE(velmora::runner::heldLesson(held));
}

INSTANTIATE_TEST_SUITE_P(
    ShippedLessons, RunnerLessonLevelTest,
    ::testing::Values(
        LessonCase{"GaugeLessonOnLevel16", 15, 16, {0, 23, 24, 25, 26}, {"the gauge lesson (tutorial 34) holds; tapped the gauge back"}},
        LessonCase{"ItemOneLessonOnLevel7",
                   6,
                   7,
                   {0},
                   {"the item 1 lesson (tutorial 23) holds; tapped item button 0",
                    "the item 1 cell lesson (tutorial 35) holds; tapped the cell button on (4, 3)"}}),
    [](const ::testing::TestParamInfo<LessonCase>& info) { return std::string(info.param.name); });

}  // namespace
