// The HUD modes on the running game: which groups each mode shows and hides, at once or after its
// wait, the side relayout before a timed show, the board's item mode and the item bar's flag, the
// dark back layer, the home cat's balloon, the shuffle popup, and the group-by-group run of
// ActionShowUIBtn over every entry.
//
// Every case starts on level 1 of a first launch, once the boot's mode 0 and the title's mode 2
// have run out, and compares show / hide counts of every registered widget as deltas. Probe
// widgets (registered under the unused roulette id, one per group) record how many relayouts had
// happened when their show or hide ran, so "relayout, then show" is checked in the order it ran.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "game_fixture.h"
#include "home/BackGround.h"
#include "home/Cat.h"
#include "home/CatBalloon.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "hud/UIInGameItemHud.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/ButtonShowStrategy.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

using platform::Vec2;
using velmora::test::GameFixture;
using velmora::test::LogSinkGuard;

constexpr const char* kRelayoutLine = "[Propeller Log] UpdateRightBtn, Start";
constexpr const char* kShuffleInitLine = "[PuzzlePlay] fnSuffleInit";
constexpr int kFps = 60;
// The groups a probe stands in; 0 in a case's list means every registry entry.
constexpr int kProbeGroups[] = {1, 2, 3, 4, 5, 9};
// Item state put on the board and the item bar before each case, so that every write shows.
constexpr int kPriorItemIndex = 9;
constexpr int kPriorItemNumber = 9;

int framesFor(float seconds) { return static_cast<int>(seconds * kFps + 0.5f); }

// A widget that counts the relayouts seen when its show or hide runs, and whose contents can be
// absent (SetInfo false).
class ProbeBtn : public UIBaseBtn {
public:
    static ProbeBtn* create(ButtonShowStrategy* strategy) {
        return platform::create<ProbeBtn>(std::string("btn_normal.png"), std::string(), std::string(), strategy,
                                          platform::ui::TextureSource::Frame);
    }
    bool SetInfo() override { return hasInfo; }
    void RunShowAction() override {
        showRelayouts.push_back(relayouts ? *relayouts : -1);
        if (order) order->push_back(group);
        UIBaseBtn::RunShowAction();
    }
    void RunHideAction() override {
        hideRelayouts.push_back(relayouts ? *relayouts : -1);
        UIBaseBtn::RunHideAction();
    }

    bool hasInfo = true;
    int group = 0;
    const int* relayouts = nullptr;
    std::vector<int>* order = nullptr;
    std::vector<int> showRelayouts;
    std::vector<int> hideRelayouts;
};

class HudModeTest : public GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bootToFirstLevel());
        step(kFps * 2);  // every close and the title's sequences are over
        hud = UIManager::GetInstance()->getMainHud();
        ASSERT_NE(hud, nullptr);
        board = game()->getPuzzlePlay();
        ASSERT_NE(board, nullptr);
        ASSERT_NE(game()->getBackGround(), nullptr);
        cat = game()->getBackGround()->getCat();
        ASSERT_NE(cat, nullptr);
        items = dynamic_cast<UIInGameItemHud*>(hud->FindUIBtn(UI_TYPE_INGAME_ITEM_HUD));
        ASSERT_NE(items, nullptr);
        sink = std::make_unique<LogSinkGuard>([this](const platform::LogLine& line) {
            if (line.text == kRelayoutLine) ++relayouts;
            if (line.text == kShuffleInitLine) ++shuffleInits;
        });
    }
    void TearDown() override {
        sink.reset();
        GameFixture::TearDown();
    }

    // A probe added to the HUD and registered under the unused roulette id in those groups.
    ProbeBtn* addProbe(std::vector<MainHud::eUI_FIELD> groups, ButtonShowStrategy* strategy = nullptr) {
        ProbeBtn* probe = ProbeBtn::create(strategy);
        EXPECT_NE(probe, nullptr);
        if (!probe) return nullptr;
        probe->group = groups.empty() ? 0 : groups.front();
        probe->relayouts = &relayouts;
        probe->order = &showOrder;
        hud->addChild(probe);
        hud->InsertContainerUIBtn(std::move(groups), UI_TYPE_ROULETTE_BTN, probe);
        return probe;
    }
    void addGroupProbes() {
        for (int g : kProbeGroups) probes[g] = addProbe({static_cast<MainHud::eUI_FIELD>(g)});
    }

    struct Counts {
        int shows;
        int hides;
    };
    // Show and hide counts of every registered widget.
    std::map<UIBaseBtn*, Counts> snapshot() const {
        std::map<UIBaseBtn*, Counts> out;
        for (UIBaseBtn* w : hud->GetGroupUIBtn(MainHud::UI_FIELD_ALL)) {
            out[w] = {w->getShowActionCount(), w->getHideActionCount()};
        }
        return out;
    }
    // Registry entries of the widget in the group (0: in every group).
    int entries(UIBaseBtn* widget, int group) const {
        const auto list = hud->GetGroupUIBtn(static_cast<MainHud::eUI_FIELD>(group));
        return static_cast<int>(std::count(list.begin(), list.end(), widget));
    }
    int entriesIn(UIBaseBtn* widget, const std::vector<int>& groups) const {
        int n = 0;
        for (int g : groups) n += entries(widget, g);
        return n;
    }
    // Each widget's counts moved by one run per entry in the groups shown and hidden.
    void expectDeltas(const std::map<UIBaseBtn*, Counts>& before, const std::vector<int>& shown,
                      const std::vector<int>& hidden) const {
        for (const auto& [widget, counts] : before) {
            SCOPED_TRACE(widget->typeName());
            EXPECT_EQ(widget->getShowActionCount() - counts.shows, entriesIn(widget, shown));
            EXPECT_EQ(widget->getHideActionCount() - counts.hides, entriesIn(widget, hidden));
        }
    }

    // The back layer shown at full opacity, its fade over.
    void showBackFully() {
        hud->ShowBackBG(true);
        step(framesFor(MainHud::kBackBGFadeTime) + 1);
        ASSERT_TRUE(hud->getBackBG()->isVisible());
        ASSERT_EQ(hud->getBackBG()->opacity(), MainHud::kBackBGOpacity);
    }

    MainHud* hud = nullptr;
    PuzzlePlay* board = nullptr;
    Cat* cat = nullptr;
    UIInGameItemHud* items = nullptr;
    std::map<int, ProbeBtn*> probes;
    std::vector<int> showOrder;
    int relayouts = 0;
    int shuffleInits = 0;
    std::unique_ptr<LogSinkGuard> sink;
};

// ---- the modes table ----------------------------------------------------------------------------

enum class Relayout { None, BeforeHide, AfterHide };
enum class Back { Untouched, FadesOut };
constexpr int kLeft = -1;  // an item value the mode leaves as it was

struct ModeCase {
    int mode;
    std::vector<int> showNow;  // groups shown at once (0 = every entry)
    std::vector<int> hideNow;  // groups hidden at once
    Relayout relayoutNow;
    float delay;     // seconds until the timed step; 0 = none
    int laterGroup;  // the group the timed step shows after its relayout
    int itemIndex;   // kLeft: untouched
    int itemNumber;
    int useFlag;     // 0 / 1, kLeft: untouched
    Back back;
    bool balloon;
    bool shuffle;    // fnSuffleItemStep(0) and popup 33
};

const ModeCase kModeCases[] = {
    // mode, shown, hidden, relayout at once, wait, group shown after it, item index / number /
    // flag, back layer, balloon, shuffle
    {2, {}, {0}, Relayout::None, 6.0f, 5, kLeft, kLeft, kLeft, Back::Untouched, false, false},
    {1, {}, {5}, Relayout::None, 2.0f, 1, 0, 0, 0, Back::FadesOut, false, false},
    {0, {}, {5}, Relayout::None, 2.0f, 1, kLeft, kLeft, kLeft, Back::Untouched, true, false},
    {22, {}, {5}, Relayout::None, 0.5f, 1, 0, 0, 0, Back::Untouched, false, false},
    {12, {}, {0}, Relayout::BeforeHide, 0.f, 0, kLeft, kLeft, kLeft, Back::Untouched, false, false},
    {9, {}, {2}, Relayout::AfterHide, 0.f, 0, kLeft, kLeft, kLeft, Back::Untouched, false, false},
    {10, {}, {3}, Relayout::AfterHide, 0.f, 0, kLeft, kLeft, kLeft, Back::Untouched, false, false},
    {3, {5}, {}, Relayout::None, 0.f, 0, 0, 0, 0, Back::FadesOut, false, false},
    {4, {}, {}, Relayout::None, 0.f, 0, 1, 1, 1, Back::Untouched, false, false},
    {5, {}, {}, Relayout::None, 0.f, 0, 2, 2, 1, Back::Untouched, false, false},
    {6, {}, {}, Relayout::None, 0.f, 0, 3, 3, 1, Back::Untouched, false, false},
    {7, {}, {}, Relayout::None, 0.f, 0, 4, 4, 1, Back::Untouched, false, true},
    {8, {1}, {}, Relayout::None, 0.f, 0, kLeft, kLeft, kLeft, Back::Untouched, false, false},
    {11, {3}, {}, Relayout::None, 0.f, 0, kLeft, kLeft, kLeft, Back::Untouched, false, false},
    {14, {4}, {}, Relayout::None, 0.f, 0, kLeft, kLeft, kLeft, Back::Untouched, false, false},
    {15, {}, {4}, Relayout::None, 0.f, 0, kLeft, kLeft, kLeft, Back::Untouched, false, false},
    {20, {9}, {}, Relayout::None, 0.f, 0, kLeft, kLeft, kLeft, Back::Untouched, false, false},
    {21, {}, {9}, Relayout::None, 0.f, 0, kLeft, kLeft, kLeft, Back::Untouched, false, false},
    // modes that do nothing at all
    {13, {}, {}, Relayout::None, 0.f, 0, kLeft, kLeft, kLeft, Back::Untouched, false, false},
    {16, {}, {}, Relayout::None, 0.f, 0, kLeft, kLeft, kLeft, Back::Untouched, false, false},
    {17, {}, {}, Relayout::None, 0.f, 0, kLeft, kLeft, kLeft, Back::Untouched, false, false},
    {18, {}, {}, Relayout::None, 0.f, 0, kLeft, kLeft, kLeft, Back::Untouched, false, false},
    {19, {}, {}, Relayout::None, 0.f, 0, kLeft, kLeft, kLeft, Back::Untouched, false, false},
    {23, {}, {}, Relayout::None, 0.f, 0, kLeft, kLeft, kLeft, Back::Untouched, false, false},
    {40, {}, {}, Relayout::None, 0.f, 0, kLeft, kLeft, kLeft, Back::Untouched, false, false},
    {-1, {}, {}, Relayout::None, 0.f, 0, kLeft, kLeft, kLeft, Back::Untouched, false, false},
};

// The home cat's emotion balloons now, and the picture of the last one.
int catBalloons(Cat* cat) {
    int n = 0;
    for (platform::Node* c : cat->children()) n += c->name() == "Name_Balloon" ? 1 : 0;
    return n;
}
std::string lastCatBalloonPicture(Cat* cat) {
    std::string picture;
    for (platform::Node* c : cat->children()) {
        auto* balloon = dynamic_cast<CatBalloon*>(c);
        if (balloon && balloon->getEmotion()) picture = balloon->getEmotion()->frameName();
    }
    return picture;
}

TEST_F(HudModeTest, EachModeShowsAndHidesItsGroupsAtItsTimeAndSetsTheItemState) {
    addGroupProbes();
    // The home shows a room whose cat has joined, so that the cat shows the balloons asked for.
    DataInfo* tasks = UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO);
    ASSERT_NE(tasks, nullptr);
    tasks->SetCurrentTaskLevelNotSave(2);
    tasks->SetClearCat(2);
    ASSERT_EQ(tasks->GetClearCat(2), 1);
    step(framesFor(2.5f));  // any balloon of earlier modes is gone
    for (const ModeCase& c : kModeCases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        // Prior state: the back layer shown, the board in an item mode no case sets, the item
        // bar's flag the opposite of what the case writes.
        showBackFully();
        board->setUseItemIndex(kPriorItemIndex);
        board->setUseItemNumber(kPriorItemNumber);
        const bool priorFlag = c.useFlag == kLeft ? true : c.useFlag == 0;
        items->setUseInGameItem(priorFlag);
        for (auto& [g, probe] : probes) {
            probe->showRelayouts.clear();
            probe->hideRelayouts.clear();
        }
        const auto before = snapshot();
        const int relayoutsBefore = relayouts;
        ASSERT_EQ(catBalloons(cat), 0);
        const int shufflesBefore = shuffleInits;
        const std::size_t requestsBefore = UIManager::GetInstance()->getOpenRequests().size();
        const int catRefs = cat->referenceCount();
        std::vector<int> shownInTheEnd = c.showNow;
        if (c.delay > 0.f) shownInTheEnd.push_back(c.laterGroup);

        hud->SetHudMode(static_cast<eHUD_MOD>(c.mode));

        // At once.
        expectDeltas(before, c.showNow, c.hideNow);
        EXPECT_EQ(relayouts - relayoutsBefore, c.relayoutNow == Relayout::None ? 0 : 1);
        for (int g : c.hideNow) {
            for (int pg : kProbeGroups) {
                if (g != 0 && g != pg) continue;
                const auto& seen = probes[pg]->hideRelayouts;
                ASSERT_EQ(seen.size(), 1u) << "probe of group " << pg;
                EXPECT_EQ(seen[0], relayoutsBefore + (c.relayoutNow == Relayout::BeforeHide ? 1 : 0))
                    << "probe of group " << pg;
            }
        }
        EXPECT_EQ(board->getUseItemIndex(), c.itemIndex == kLeft ? kPriorItemIndex : c.itemIndex);
        EXPECT_EQ(board->getUseItemNumber(), c.itemNumber == kLeft ? kPriorItemNumber : c.itemNumber);
        EXPECT_EQ(items->getUseInGameItem(), c.useFlag == kLeft ? priorFlag : c.useFlag == 1);
        EXPECT_EQ(shuffleInits - shufflesBefore, c.shuffle ? 1 : 0);
        const auto& requests = UIManager::GetInstance()->getOpenRequests();
        ASSERT_EQ(requests.size(), requestsBefore + (c.shuffle ? 1u : 0u));
        if (c.shuffle) {
            EXPECT_EQ(requests.back(), POPUP_SHUFFLE_ITEM);
        }
        // The balloon's cat is the one of this moment: held from the mode on.
        EXPECT_EQ(cat->referenceCount(), catRefs + (c.balloon ? 1 : 0));
        EXPECT_EQ(catBalloons(cat), 0);

        // The back layer a few frames on: mid fade or as it was.
        step(framesFor(MainHud::kBackBGFadeTime) / 2);
        if (c.back == Back::FadesOut) {
            EXPECT_TRUE(hud->getBackBG()->isVisible());
            EXPECT_GT(hud->getBackBG()->opacity(), 0);
            EXPECT_LT(hud->getBackBG()->opacity(), MainHud::kBackBGOpacity);
        } else {
            EXPECT_TRUE(hud->getBackBG()->isVisible());
            EXPECT_EQ(hud->getBackBG()->opacity(), MainHud::kBackBGOpacity);
        }
        int stepped = framesFor(MainHud::kBackBGFadeTime) / 2;

        if (c.delay > 0.f) {
            // The last frame before the wait is over (elapsed `delay` less a frame): nothing more.
            const int early = framesFor(c.delay);
            step(early - stepped);
            stepped = early;
            expectDeltas(before, c.showNow, c.hideNow);
            EXPECT_EQ(relayouts - relayoutsBefore, 0);
            EXPECT_EQ(catBalloons(cat), 0);
            // The wait is reached in the frame after `delay` seconds of frames (the first step
            // of an action has elapsed 0).
            const int due = framesFor(c.delay) + 1;
            step(due - stepped);
            stepped = due;
            expectDeltas(before, shownInTheEnd, c.hideNow);
            EXPECT_EQ(relayouts - relayoutsBefore, 1);
            const auto& seen = probes[c.laterGroup]->showRelayouts;
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0], relayoutsBefore + 1);  // the relayout came first
            EXPECT_EQ(catBalloons(cat), c.balloon ? 1 : 0);
            if (c.balloon) {
                EXPECT_EQ(lastCatBalloonPicture(cat), "cat_emotion_01.png");
            }
        }

        // Long after: nothing more happened, the back layer ended where the case says.
        step(framesFor(7.0f) - stepped);
        expectDeltas(before, shownInTheEnd, c.hideNow);
        EXPECT_EQ(relayouts - relayoutsBefore, (c.relayoutNow == Relayout::None ? 0 : 1) + (c.delay > 0.f ? 1 : 0));
        // A balloon lives 2.2 s: long after, none is left.
        EXPECT_EQ(catBalloons(cat), 0);
        EXPECT_EQ(cat->referenceCount(), catRefs);
        if (c.back == Back::FadesOut) {
            EXPECT_FALSE(hud->getBackBG()->isVisible());
            EXPECT_EQ(hud->getBackBG()->opacity(), 0);
        } else {
            EXPECT_TRUE(hud->getBackBG()->isVisible());
            EXPECT_EQ(hud->getBackBG()->opacity(), MainHud::kBackBGOpacity);
        }
        EXPECT_EQ(hud->getHudMode(), -1);
    }
}

TEST_F(HudModeTest, HidingTheLowerHomeRowLeavesTheUpperBarAlone) {
    UIBaseBtn* start = hud->FindUIBtn(UI_TYPE_START_BTN);
    UIBaseBtn* heart = hud->FindUIBtn(UI_TYPE_HEART_BTN);
    UIBaseBtn* coin = hud->FindUIBtn(UI_TYPE_COIN_BTN);
    ASSERT_NE(start, nullptr);
    ASSERT_NE(heart, nullptr);
    ASSERT_NE(coin, nullptr);
    hud->SetHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
    step(kFps);
    const int startHides = start->getHideActionCount();
    const int heartHides = heart->getHideActionCount();
    const int coinHides = coin->getHideActionCount();

    hud->SetHudMode(HUD_MODE_HIDE_ALL_NOT_UPPER_UI);
    EXPECT_EQ(start->getHideActionCount(), startHides + 1);
    EXPECT_EQ(heart->getHideActionCount(), heartHides);
    EXPECT_EQ(coin->getHideActionCount(), coinHides);
    step(kFps);
    EXPECT_TRUE(heart->isVisible());
    EXPECT_TRUE(coin->isVisible());
    EXPECT_FALSE(start->isVisible());
}

// ---- the item-mode stand-in ---------------------------------------------------------------------

TEST_F(HudModeTest, ItemModesSetTheBoardsItemIndexAndNumber) {
    struct Case {
        int first;  // the mode set before
        int mode;
        int index;
        int number;
    };
    const Case cases[] = {
        {6, 1, 0, 0}, {6, 3, 0, 0}, {6, 22, 0, 0}, {1, 4, 1, 1},
        {5, 7, 4, 4}, {6, 7, 4, 4}, {7, 5, 2, 2}, {7, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.mode));
        hud->SetHudMode(static_cast<eHUD_MOD>(c.first));
        hud->SetHudMode(static_cast<eHUD_MOD>(c.mode));
        EXPECT_EQ(board->getUseItemIndex(), c.index);
        EXPECT_EQ(board->getUseItemNumber(), c.number);
        step(framesFor(2.5f));  // the home modes' sequences run out
    }
}

// ---- interleaving -------------------------------------------------------------------------------

TEST_F(HudModeTest, ASecondModeNeverStopsTheSequenceOfTheFirst) {
    struct Case {
        const char* name;
        int first;
        float gap;  // seconds between the two modes
        int second;
        // frames after the first mode at which a group's show is due, one per show
        std::vector<std::pair<int, int>> shows;  // (frame, group)
    };
    const Case cases[] = {
        {"home then start", 1, 1.0f, 2, {{framesFor(2.0f) + 1, 1}, {framesFor(1.0f + 6.0f) + 1, 5}}},
        {"start twice", 2, 3.0f, 2, {{framesFor(6.0f) + 1, 5}, {framesFor(3.0f + 6.0f) + 1, 5}}},
    };
    addGroupProbes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<int, int> showsBefore;
        for (int g : kProbeGroups) showsBefore[g] = probes[g]->getShowActionCount();
        auto shownSince = [&](int g) { return probes[g]->getShowActionCount() - showsBefore[g]; };

        hud->SetHudMode(static_cast<eHUD_MOD>(c.first));
        step(framesFor(c.gap));
        hud->SetHudMode(static_cast<eHUD_MOD>(c.second));
        int stepped = framesFor(c.gap);
        std::map<int, int> expected;
        for (const auto& [frame, group] : c.shows) {
            SCOPED_TRACE("show of group " + std::to_string(group) + " at frame " + std::to_string(frame));
            step(frame - 1 - stepped);
            for (int g : kProbeGroups) EXPECT_EQ(shownSince(g), expected[g]) << "group " << g << " early";
            step(1);
            stepped = frame;
            ++expected[group];
            for (int g : kProbeGroups) EXPECT_EQ(shownSince(g), expected[g]) << "group " << g;
        }
        step(framesFor(7.0f));
        for (int g : kProbeGroups) EXPECT_EQ(shownSince(g), expected[g]) << "group " << g << " afterwards";
    }
}

// ---- the show of every entry --------------------------------------------------------------------

TEST_F(HudModeTest, ShowOfEveryEntryRunsGroupByGroupAndTheLastRunWins) {
    // Probes registered out of group order: the run still goes 1, 2, 3, 4, 5, 9.
    for (int g : {9, 5, 3, 1, 4, 2}) probes[g] = addProbe({static_cast<MainHud::eUI_FIELD>(g)});
    UIBaseBtn* start = hud->FindUIBtn(UI_TYPE_START_BTN);  // groups 1 and 2
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(entries(start, 1), 1);
    ASSERT_EQ(entries(start, 2), 1);
    start->RunHideAction();
    step(framesFor(start->GetTimeHideAction()) + 2);
    ASSERT_FALSE(start->isVisible());
    const int startShows = start->getShowActionCount();
    showOrder.clear();

    hud->ActionShowUIBtn(MainHud::UI_FIELD_ALL);
    EXPECT_EQ(showOrder, (std::vector<int>{1, 2, 3, 4, 5, 9}));
    EXPECT_EQ(start->getShowActionCount(), startShows + 2);
    // The second run stopped the first: one show runs.
    EXPECT_EQ(start->runningActionCountByTag(UIBaseBtn::kButtonActionTag), 1);
    step(framesFor(start->GetTimeShowAction()) + 2);
    EXPECT_TRUE(start->isVisible());
    EXPECT_EQ(start->position(), start->getDestPosition());
}

TEST_F(HudModeTest, GroupShowLeavesAWidgetWithNothingToShowWhereItIs) {
    struct Case {
        const char* name;
        bool hasInfo;
        bool shown;
    };
    const Case cases[] = {{"with info", true, true}, {"without info", false, false}};
    const Vec2 src(100, 50), dest(500, 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeBtn* probe = addProbe({MainHud::UI_FIELD_HOME}, ButtonShowMove::create());
        ASSERT_NE(probe, nullptr);
        probe->InitPosition(src, dest);
        probe->setVisible(false);
        probe->hasInfo = c.hasInfo;

        hud->SetHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
        EXPECT_EQ(probe->getShowActionCount(), 1);
        step(framesFor(probe->GetTimeShowAction()) + 2);
        EXPECT_EQ(probe->isVisible(), c.shown);
        EXPECT_EQ(probe->position(), c.shown ? dest : src);
    }
}

}  // namespace
