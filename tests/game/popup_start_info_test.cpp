// The level start popup (popup 4) and its booster row, driven from home as a player drives them:
// the home start button opens it, taps at the widgets' world centres (through the engine's input
// router) choose boosters, start, start with an ad or close it. Only what no tap reaches is called
// directly: the tutorial's unlock show, the bought-booster show, the rewarded video's reward and
// the retry's opening over a playing board.
//
// Covered: the show (visible set, close type, HUD, missions, reset choices, the untagged 0.1 s
// show, the tutorial call), the board picture and the start buttons by feature 3, the start with
// its heart decision and booster stock, the booster row by feature 0, the group feedback and the ad
// plate's cycle, the unlock and bought shows, the close paths and their guards, the start with an
// ad and its reward, and the title and level from 1300 clears on the ceiling topic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/runner/runner_save.h"
#include "board/MissionInfo.h"
#include "board/PuzzlePlay.h"
#include "bridge/ADSManager.h"
#include "common/CustomLabel.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/kvstore.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "popups/level/UIStartInfoPopup.h"
#include "popups/shop/UIBuyBoosterPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/HeartInfo.h"
#include "savedata/UserSaveData.h"
#include "tutorial/TutorialManager.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

namespace act = platform::act;
using platform::Node;
using platform::Vec2;
using platform::ui::PushButton;
using velmora::test::GameBootOptions;

constexpr int kFps = 60;
constexpr int kBoosters = UIStartInfoPopup::kBoosterCount;
// Frames from the launch until the home group stands and the launch's events are over.
constexpr int kFramesToQuietHome = 60 * 6;
// Frames past the popup's 0.1 s show.
constexpr int kShowFrames = 12;
// Frames past the tap sound's 150 ms replay interval.
constexpr int kPastSoundInterval = 10;
// Feature numbers of the unlock table.
constexpr auto kBoosterFeature = DataInfo::OPEN_START_BOOSTER_1;  // opens at 5 clears
constexpr auto kAdStartFeature = DataInfo::OPEN_START_WITH_AD;    // opens at 12 clears
constexpr const char* kUnlockTable = "data/open_level/open_level.csv";
constexpr const char* kLanguageTable = "data/language/Language.csv";
constexpr const char* kStartLine = "[PuzzlePlay] Start_SelectStage ";
constexpr const char* kGoHomeLine = "ChangeScreen: Go Title";

DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::GetInstance()->GetDataInfo(type); }
DataInfo* boosters() { return topic(UserSaveData::BOOSTER_INFO); }
DataInfo* hearts() { return topic(UserSaveData::HEART_INFO); }
DataInfo* features() { return topic(UserSaveData::OPEN_INFO); }
UIManager* ui() { return UIManager::GetInstance(); }
MainHud* hud() { return ui()->getMainHud(); }
UIStartInfoPopup* popup() { return dynamic_cast<UIStartInfoPopup*>(ui()->FindPopup(POPUP_START_INFO)); }
int clears() { return UserSaveData::GetInstance()->getGameClearCount(); }

std::string readShippedAsset(const std::string& name) {
    std::ifstream in(std::string(VELMORA_ASSETS_DIR) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The world box of a node's content rectangle (no rotation on the widgets tested).
platform::Rect worldBox(const Node* n) {
    const Vec2 a = n->toWorld(Vec2(0.f, 0.f));
    const Vec2 b = n->toWorld(Vec2(n->contentSize().width, n->contentSize().height));
    return platform::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

Vec2 worldCentre(const Node* n) {
    return n->toWorld(Vec2(n->contentSize().width * 0.5f, n->contentSize().height * 0.5f));
}

// Every node of the subtree, the root first.
void collect(Node* n, std::vector<Node*>& out) {
    out.push_back(n);
    for (Node* c : n->children()) collect(c, out);
}

class StartInfoPopupTest : public velmora::test::GameFixture {
protected:
    // A later launch with `clearCount` levels cleared, at home once the launch's events are over.
    void bootHome(int clearCount, GameBootOptions options = GameBootOptions()) {
        options.beforeLaunch = [clearCount] { velmora::runner::applyClears(clearCount); };
        ASSERT_TRUE(bootGame(options));
        step(kFramesToQuietHome);
        ui()->CloseAllPopup();
        waitQuiet();
        ASSERT_FALSE(ui()->IsOpenPopup());
        ASSERT_EQ(clears(), clearCount);
    }

    // Until no popup action and no show of the home start button runs, then past the sound interval.
    void waitQuiet() {
        for (int i = 0; i < 240; ++i) {
            UIBaseBtn* start = ui()->FindUIBtn(UI_TYPE_START_BTN);
            const bool busy = EventManager::GetInstance()->IsPopupActionEventRunning() ||
                              (start && start->runningActionCount() > 0);
            if (!busy) break;
            step();
        }
        step(kPastSoundInterval);
    }

    // Opens the popup with a tap on the home start button and steps past its show.
    UIStartInfoPopup* openFromHome() {
        waitQuiet();
        UIBaseBtn* start = ui()->FindUIBtn(UI_TYPE_START_BTN);
        EXPECT_NE(start, nullptr);
        if (!start) return nullptr;
        auto result = harness().tapNode(start);
        EXPECT_TRUE(result) << result.error;
        step(kShowFrames);
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_START_INFO));
        return popup();
    }

    // Sets the stock, opens the popup from home and chooses the listed boosters with taps on their
    // icons; null (a test failure) when any step failed.
    UIStartInfoPopup* openChoosing(std::vector<int> stockCounts, std::vector<int> chosen) {
        setStock(std::move(stockCounts));
        UIStartInfoPopup* p = openFromHome();
        if (!p) return nullptr;
        for (int i : chosen) {
            if (!tapAndSettle(p->getBoosterImageBtn(i))) return nullptr;
        }
        return p;
    }

    // A player's tap at the node's world centre; false (a test failure) when none could be sent.
    bool tap(Node* n) {
        auto result = harness().tapNode(n);
        EXPECT_TRUE(result) << result.error;
        step();
        return static_cast<bool>(result);
    }
    // A tap, then past the sound interval (so that the next tap sounds again).
    bool tapAndSettle(Node* n) {
        const bool ok = tap(n);
        step(kPastSoundInterval);
        return ok;
    }

    int plays(const char* sound) const {
        return static_cast<int>(soundPlays(std::string("sound/") + sound + ".ogg").size());
    }

    // The stock of the three boosters set before a show.
    static void setStock(std::vector<int> stock) {
        for (int i = 0; i < kBoosters; ++i) boosters()->SetBoosterCount(i, stock[static_cast<std::size_t>(i)]);
    }
    static std::vector<int> stock() {
        std::vector<int> s;
        for (int i = 0; i < kBoosters; ++i) s.push_back(boosters()->GetBoosterCount(i));
        return s;
    }
    static std::vector<int> uses() {
        std::vector<int> u;
        for (int i = 0; i < kBoosters; ++i) u.push_back(boosters()->GetBoosterUse(i));
        return u;
    }
    // A later launch's board lines for the level n: "[PuzzlePlay] Start_SelectStage n".
    static std::string startLine(int level) { return kStartLine + std::to_string(level); }

    // Empties the unlock table so that every feature reads state 3 (a table error). Needs a copied
    // asset root (any asset override at boot).
    void breakUnlockTable() {
        ASSERT_TRUE(harness().writeAsset(kUnlockTable, "event_index,open_level\r\n"));
        features()->SetOpenInfo("");
        ASSERT_EQ(features()->CheckEventInfo(kBoosterFeature), 3);
    }
};

// ---- the show -----------------------------------------------------------------------------------

TEST_F(StartInfoPopupTest, TheShowResetsTheChoicesHidesAllButItsSetAndRunsAnUntaggedTenthOfASecond) {
    bootHome(4);  // boosters and the ad start still closed; the basket open since 2 clears
    // Left-overs of an earlier start that the show must clear.
    for (int i = 0; i < kBoosters; ++i) boosters()->SetBossterUse(i, 2);
    hearts()->SetGameStartHeartInf(true);
    UIStartInfoPopup* p = popup();
    ASSERT_NE(p, nullptr);
    p->setCloseType(UIStartInfoPopup::CLOSE_TYPE_HEART_LACK);

    UIBaseBtn* start = ui()->FindUIBtn(UI_TYPE_START_BTN);
    waitQuiet();
    const std::size_t logFrom = logMark();
    ASSERT_TRUE(harness().tapNode(start));
    // The show's first frame has not stepped yet: its settings are already in place.
    EXPECT_EQ(p->getCloseType(), UIStartInfoPopup::CLOSE_TYPE_CLOSE);
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_HIDE_ALL);
    EXPECT_TRUE(hud()->getBackBG()->isVisible());
    EXPECT_EQ(uses(), std::vector<int>({0, 0, 0}));
    EXPECT_FALSE(hearts()->GetGameStartHeartInf());

    // Scale 0.7 to 1 and a fade-in over 0.1 s, untagged, so the HUD and the queue never wait for it.
    step(3);
    EXPECT_TRUE(p->isVisible());
    EXPECT_GT(p->scale(), 0.7f);
    EXPECT_LT(p->scale(), 1.f);
    EXPECT_GT(p->opacity(), 0);
    EXPECT_LT(p->opacity(), 255);
    EXPECT_EQ(p->runningActionCountByTag(UIBasePopup::kPopupActionTag), 0);
    EXPECT_FALSE(EventManager::GetInstance()->IsPopupActionEventRunning());
    step(kShowFrames);
    EXPECT_FLOAT_EQ(p->scale(), 1.f);
    EXPECT_EQ(p->opacity(), 255);
    EXPECT_TRUE(hasLog("[TutorialManager] StartTutorial " + std::to_string(static_cast<int>(kBoosterFeature)),
                       logFrom));
    EXPECT_FLOAT_EQ(p->GetTimeShowAction(), 0.1f);
    EXPECT_FLOAT_EQ(p->GetTimeCloseAction(), 0.1f);
    EXPECT_NE(p->actionShow()->tag(), UIBasePopup::kPopupActionTag);
    EXPECT_NE(p->actionHide()->tag(), UIBasePopup::kPopupActionTag);

    // Visible set: tag 0 and 1, the locks (11-13) and the start button (20); the missions by the
    // mission step; the ad plate's pictures (22) keep their own cycle. Everything else is hidden,
    // the untagged check images among them.
    const std::set<int> shownTags = {0, 1, 11, 12, 13, 20};
    std::vector<Node*> nodes;
    collect(p, nodes);
    for (Node* n : nodes) {
        const int tag = n->tag();
        if (n == p || tag == UIStartInfoPopup::kTagAdsPicture) continue;
        if (tag >= UIStartInfoPopup::kTagMissionIcon && tag <= UIStartInfoPopup::kTagMissionLabel) continue;
        // A button's own pictures and title follow the button's look, not the visible set.
        if (n->isWidgetPart()) continue;
        SCOPED_TRACE(testing::Message() << n->typeName() << " tag " << tag);
        EXPECT_EQ(n->isVisible(), shownTags.count(tag) > 0);
    }
    for (int i = 0; i < kBoosters; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(p->getBoosterLockBtn(i)->isVisibleInTree());
        EXPECT_FALSE(p->GetBoosterOpenBtn(i)->isVisible());
        EXPECT_FALSE(p->getBoosterCheck(i)->isVisible());
    }
    // What the player sees of the buttons: their pictures and the title, the start button's title.
    EXPECT_TRUE(p->GetStartBtn()->isVisibleInTree());
    EXPECT_TRUE(p->GetStartBtn()->normalImageNode()->isVisibleInTree());
    ASSERT_NE(p->GetStartBtn()->titleLabel(), nullptr);
    EXPECT_TRUE(p->GetStartBtn()->titleLabel()->isVisibleInTree());
    EXPECT_TRUE(p->getCloseBtn()->normalImageNode()->isVisibleInTree());
    EXPECT_TRUE(p->getBoosterLockBtn(0)->normalImageNode()->isVisibleInTree());
    EXPECT_TRUE(p->getTitleLabel()->isVisibleInTree());
    EXPECT_EQ(p->getTitleLabel()->string(), "Level 5");
    EXPECT_FALSE(p->getStartAdsBtn()->isVisible());
    // The basket event is open: its picture (tag 1) shows the empty stack of a new launch.
    ASSERT_NE(p->getBasketImg(), nullptr);
    EXPECT_TRUE(p->getBasketImg()->isVisibleInTree());
    EXPECT_EQ(p->getBasketImg()->frameName(), "basket_popup_basket04.png");
}

TEST_F(StartInfoPopupTest, BelowTheBasketsOpenLevelTheShowHasNoBasketPicture) {
    bootHome(1);  // the basket opens at 2 clears
    ASSERT_EQ(features()->CheckEventInfo(DataInfo::OPEN_BASKET), 0);
    UIStartInfoPopup* p = openFromHome();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->getBasketImg() == nullptr || !p->getBasketImg()->isVisibleInTree());
}

TEST_F(StartInfoPopupTest, TheMissionsOfTheNextLevelAreLaidOutWithTheirTargets) {
    bootHome(4);
    // The sample levels' missions: level 1 one (colour 1 x 20), level 2 two (52 x 2, colour 2 x
    // 20), level 4 three (54 x 2, colour 4 x 25, score 3000), level 8 three (colour 7 x 10, 170 x
    // 8, coins 5).
    const struct {
        int clears;
        std::vector<float> offsets;
        std::vector<std::string> labels;
    } cases[] = {
        {0, {0.f}, {"20"}},
        {1, {-80.f, 80.f}, {"2", "20"}},
        {3, {-110.f, 0.f, 110.f}, {"2", "25", "0 / 3000"}},
        {7, {-110.f, 0.f, 110.f}, {"10", "8", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "clears " << c.clears);
        UserSaveData::GetInstance()->setGameClearCount(c.clears);
        UIStartInfoPopup* p = openFromHome();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getTitleLabel()->string(), "Level " + std::to_string(c.clears + 1));
        const MapDataLight* head = CMapParser::_sm_SharedMapParser->getMapDataLight();
        ASSERT_NE(head, nullptr);
        platform::SpriteNode* panel = p->getMissionBoard();
        ASSERT_NE(panel, nullptr);
        const MissionTextureInfo textures;
        int count = static_cast<int>(c.offsets.size());
        for (int i = 0; i < UIStartInfoPopup::kMaxMissions; ++i) {
            SCOPED_TRACE(i);
            platform::SpriteNode* icon = p->getMissionIcon(i);
            CustomLabel* label = p->getMissionLabel(i);
            ASSERT_NE(icon, nullptr);
            ASSERT_NE(label, nullptr);
            const bool shown = i < count;
            EXPECT_EQ(icon->isVisible(), shown);
            EXPECT_EQ(label->isVisible(), shown);
            if (!shown) continue;
            EXPECT_TRUE(icon->isVisibleInTree());
            const Vec2 expected(panel->contentSize().width * 0.5f + c.offsets[static_cast<std::size_t>(i)],
                                panel->contentSize().height * 0.2f);
            EXPECT_NEAR(icon->position().x, expected.x, 0.01f);
            EXPECT_NEAR(icon->position().y, expected.y, 0.01f);
            EXPECT_FLOAT_EQ(icon->scale(), 1.3f);
            int index = i;
            EXPECT_EQ(p->computeMissionIconPosition(count, index), icon->position());
            EXPECT_EQ(label->string(), c.labels[static_cast<std::size_t>(i)]);
            if (platform::Frame* frame = textures(head, i)) {
                EXPECT_EQ(icon->frame(), frame);
            }
        }
        ASSERT_TRUE(tapAndSettle(p->getCloseBtn()));
    }
}

// ---- board picture and start buttons by feature 3 -----------------------------------------------

TEST_F(StartInfoPopupTest, TheBoardPictureAndTheStartButtonsFollowTheLevelAndTheAdStartFeature) {
    bootHome(12);
    const struct {
        const char* name;
        int clears;
        bool adStartIntroduced;
        bool hard;     // the next level's row in the hard-level list
        int adState;   // feature 3's state
    } cases[] = {
        {"before the ad start, a hard level", 3, true, true, 0},
        {"before the ad start, a normal level", 4, true, false, 0},
        {"the ad start's tutorial pending, a hard level", 12, false, true, 1},
        {"the ad start open, a normal level", 13, true, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserSaveData::GetInstance()->setGameClearCount(c.clears);
        features()->SetFinishEventInfo(kAdStartFeature, c.adStartIntroduced);
        ASSERT_EQ(features()->CheckEventInfo(kAdStartFeature), c.adState);
        ASSERT_EQ(game()->getMapIndex_Hard(c.clears), c.hard);
        UIStartInfoPopup* p = openFromHome();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getBoard()->textureKey(),
                  c.hard ? UIStartInfoPopup::kBoardHardFile : UIStartInfoPopup::kBoardFile);
        PushButton* startBtn = p->GetStartBtn();
        PushButton* adsBtn = p->getStartAdsBtn();
        EXPECT_TRUE(startBtn->isVisibleInTree());
        if (c.adState == 0) {
            EXPECT_EQ(startBtn->position(), Vec2(383.f, 85.f));
            EXPECT_FALSE(adsBtn->isVisible());
        } else {
            EXPECT_EQ(startBtn->position(), Vec2(233.f, 85.f));
            EXPECT_EQ(adsBtn->position(), Vec2(533.f, 85.f));
            EXPECT_TRUE(adsBtn->isVisibleInTree());
            EXPECT_TRUE(p->getStartAdsIcon()->isVisibleInTree());
            EXPECT_TRUE(p->getStartAdsBlank()->isVisibleInTree());
        }
        ASSERT_TRUE(tapAndSettle(p->getCloseBtn()));
    }
}

TEST_F(StartInfoPopupTest, AnUnreadableUnlockTableShowsNeitherStartButtonNorBoosterRow) {
    GameBootOptions options;
    options.assetOverrides[kLanguageTable] = readShippedAsset(kLanguageTable);  // a copied asset root
    bootHome(12, options);
    breakUnlockTable();
    UIStartInfoPopup* p = openFromHome();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->GetStartBtn()->isVisible());
    EXPECT_FALSE(p->getStartAdsBtn()->isVisible());
    for (int i = 0; i < kBoosters; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(p->GetBoosterOpenBtn(i)->isVisible());
        EXPECT_FALSE(p->getBoosterLockBtn(i)->isVisible());
    }
    // The close still works.
    EXPECT_TRUE(p->getCloseBtn()->isVisibleInTree());
    ASSERT_TRUE(tapAndSettle(p->getCloseBtn()));
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_START_INFO));
}

// ---- the start button ---------------------------------------------------------------------------

TEST_F(StartInfoPopupTest, StartSpendsAHeartStartsTheNextLevelAndOnlyThenTakesTheChosenBoosters) {
    bootHome(12);
    UIStartInfoPopup* p = openChoosing({3, 1, 2}, {0, 2});
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(uses(), std::vector<int>({1, 0, 1}));
    const int heartsBefore = hearts()->GetHeartCount();

    // The stock as the level starts: read in the log line of the start itself.
    std::vector<int> stockAtStart;
    velmora::test::LogSinkGuard sink([&stockAtStart](const platform::LogLine& line) {
        if (line.text.rfind(kStartLine, 0) == 0 && stockAtStart.empty()) stockAtStart = stock();
    });
    const std::size_t mark = logMark();
    const int ok = plays("OK_Btn");
    ASSERT_TRUE(tap(p->GetStartBtn()));
    EXPECT_EQ(plays("OK_Btn"), ok + 1);
    EXPECT_EQ(p->getCloseType(), UIStartInfoPopup::CLOSE_TYPE_START);
    EXPECT_EQ(hearts()->GetHeartCount(), heartsBefore - 1);
    EXPECT_FALSE(hearts()->GetGameStartHeartInf());
    step(30);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_START_INFO));
    EXPECT_EQ(countLog(startLine(13), mark), 1);
    EXPECT_EQ(stockAtStart, std::vector<int>({3, 1, 2}));
    EXPECT_EQ(stock(), std::vector<int>({2, 1, 1}));
    // The in-use counts stay for the board's start items.
    EXPECT_EQ(uses(), std::vector<int>({1, 0, 1}));
    const auto modes = logStartingWith("[HudMode] ", mark);
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.front(), "[HudMode] HUD_MODE_START_GAME");
    EXPECT_FALSE(hud()->getBackBG()->isVisible());
}

struct HeartCase {
    const char* name;
    int hearts;
    bool infinite;
    UIStartInfoPopup::eCLOSE_TYPE closeType;
    int heartsAfter;
    bool startHeartFlag;
    bool starts;
};

// Test names show the case's name rather than its bytes.
void PrintTo(const HeartCase& c, std::ostream* os) { *os << c.name; }

class StartHeartTest : public StartInfoPopupTest, public testing::WithParamInterface<HeartCase> {
protected:
    // Hearts and infinite hearts as the case says, at home after 12 clears.
    void bootWithHearts(const HeartCase& c) {
        bootHome(12);
        if (c.infinite) hearts()->AddHeartInfTime(1800);
        hearts()->SetHeartCount(c.hearts);
        ASSERT_EQ(hearts()->VerifyHeartCondition() == HeartInfo::HEART_CONDITION_INFINITE, c.infinite);
    }
};

// Infinite hearts are asked first: with them a start needs no heart, even with none held.
TEST_P(StartHeartTest, StartSpendsAHeartOrMarksInfiniteHeartsOrGivesWayToTheHeartShortage) {
    const HeartCase& c = GetParam();
    bootWithHearts(c);
    UIStartInfoPopup* p = openChoosing({2, 2, 2}, {1});
    ASSERT_NE(p, nullptr);
    const std::size_t mark = logMark();
    const std::size_t requests = ui()->getOpenRequests().size();
    const int ok = plays("OK_Btn");
    ASSERT_TRUE(tap(p->GetStartBtn()));
    EXPECT_EQ(plays("OK_Btn"), ok + 1);
    EXPECT_EQ(p->getCloseType(), c.closeType);
    EXPECT_EQ(hearts()->GetHeartCount(), c.heartsAfter);
    EXPECT_EQ(hearts()->GetGameStartHeartInf(), c.startHeartFlag);
    step(30);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_START_INFO));
    EXPECT_EQ(countLog(startLine(13), mark), c.starts ? 1 : 0);
    EXPECT_EQ(stock(), std::vector<int>({2, c.starts ? 1 : 2, 2}));
    const auto& opened = ui()->getOpenRequests();
    const bool heartLack = std::find(opened.begin() + static_cast<std::ptrdiff_t>(requests), opened.end(),
                                     POPUP_HEART_LACK) != opened.end();
    EXPECT_EQ(heartLack, !c.starts);
    EXPECT_EQ(ui()->IsOpenPopup(POPUP_HEART_LACK), !c.starts);
}

INSTANTIATE_TEST_SUITE_P(
    Hearts, StartHeartTest,
    testing::Values(HeartCase{"AHeart", 3, false, UIStartInfoPopup::CLOSE_TYPE_START, 2, false, true},
                    HeartCase{"InfiniteHearts", 3, true, UIStartInfoPopup::CLOSE_TYPE_START, 3, true, true},
                    HeartCase{"InfiniteHeartsAndNoHeart", 0, true, UIStartInfoPopup::CLOSE_TYPE_START, 0, true, true},
                    HeartCase{"NoHeart", 0, false, UIStartInfoPopup::CLOSE_TYPE_HEART_LACK, 0, false, false}),
    [](const testing::TestParamInfo<HeartCase>& info) { return std::string(info.param.name); });

// ---- the booster row ----------------------------------------------------------------------------

TEST_F(StartInfoPopupTest, TheRowShowsLocksUntilTheBoostersOpenThenButtonsWithACountOrAPlus) {
    bootHome(12);
    setStock({2, 0, 1});
    const struct {
        const char* name;
        int clears;
        bool introduced;
        int state;
    } cases[] = {
        {"below the open level", 4, true, 0},
        {"open", 12, true, 2},
        // Last: the booster lesson it starts keeps the screen until it is played.
        {"open, the tutorial pending", 5, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserSaveData::GetInstance()->setGameClearCount(c.clears);
        features()->SetFinishEventInfo(kBoosterFeature, c.introduced);
        ASSERT_EQ(features()->CheckEventInfo(kBoosterFeature), c.state);
        const std::size_t logFrom = logMark();
        UIStartInfoPopup* p = openFromHome();
        ASSERT_NE(p, nullptr);
        const bool open = c.state == 2;
        for (int i = 0; i < kBoosters; ++i) {
            SCOPED_TRACE(i);
            const bool inStock = stock()[static_cast<std::size_t>(i)] >= 1;
            EXPECT_EQ(p->getBoosterLockBtn(i)->isVisibleInTree(), !open);
            EXPECT_EQ(p->GetBoosterOpenBtn(i)->isVisibleInTree(), open);
            if (open) {
                EXPECT_TRUE(p->getBoosterImageBtn(i)->isVisibleInTree());
                EXPECT_EQ(p->getBoosterCountBtn(i)->isVisible(), inStock);
                EXPECT_EQ(p->getBoosterPlusBtn(i)->isVisible(), !inStock);
                EXPECT_EQ(p->getBoosterCountLabel(i)->string(), std::to_string(stock()[static_cast<std::size_t>(i)]));
                if (inStock) {
                    EXPECT_TRUE(p->getBoosterCountLabel(i)->isVisibleInTree());
                }
            }
            EXPECT_FALSE(p->getBoosterCheck(i)->isVisible());
        }
        if (c.state == 1) {
            // The locks wait for the booster lesson, which the show has started.
            EXPECT_TRUE(hasLog("[TutorialManager] StartTutorial " + std::to_string(static_cast<int>(kBoosterFeature)),
                               logFrom));
            continue;
        }
        if (!open) {
            // A lock says no and does nothing else.
            const int no = plays("No_Btn");
            const int ok = plays("OK_Btn");
            ASSERT_TRUE(tapAndSettle(p->getBoosterLockBtn(1)));
            EXPECT_EQ(plays("No_Btn"), no + 1);
            EXPECT_EQ(plays("OK_Btn"), ok);
            EXPECT_EQ(uses(), std::vector<int>({0, 0, 0}));
            EXPECT_TRUE(ui()->IsOpenPopup(POPUP_START_INFO));
            EXPECT_FALSE(ui()->IsOpenPopup(POPUP_BUY_BOOSTER));
            EXPECT_EQ(p->getCloseType(), UIStartInfoPopup::CLOSE_TYPE_CLOSE);
        }
        ASSERT_TRUE(tapAndSettle(p->getCloseBtn()));
    }
}

TEST_F(StartInfoPopupTest, ATapOnAnyOfABoostersWidgetsTogglesItsChoice) {
    bootHome(12);
    UIStartInfoPopup* p = openChoosing({2, 1, 5}, {});
    ASSERT_NE(p, nullptr);
    const struct {
        const char* name;
        PushButton* (UIStartInfoPopup::*widget)(int) const;
    } widgets[] = {
        {"icon", &UIStartInfoPopup::getBoosterImageBtn},
        {"count badge", &UIStartInfoPopup::getBoosterCountBtn},
    };
    for (int i = 0; i < kBoosters; ++i) {
        for (const auto& w : widgets) {
            SCOPED_TRACE(testing::Message() << "booster " << i << ", " << w.name);
            PushButton* target = (p->*w.widget)(i);
            std::vector<int> expected(kBoosters, 0);
            const int ok = plays("OK_Btn");
            ASSERT_TRUE(tapAndSettle(target));
            expected[static_cast<std::size_t>(i)] = 1;
            EXPECT_EQ(uses(), expected);
            EXPECT_TRUE(p->getBoosterCheck(i)->isVisibleInTree());
            ASSERT_TRUE(tapAndSettle(target));
            expected[static_cast<std::size_t>(i)] = 0;
            EXPECT_EQ(uses(), expected);
            EXPECT_FALSE(p->getBoosterCheck(i)->isVisible());
            EXPECT_EQ(plays("OK_Btn"), ok + 2);
        }
    }
    // The booster button itself, at a point where it is the first widget to take the touch (its
    // icon and badges cover its middle).
    PushButton* button = p->GetBoosterOpenBtn(0);
    const platform::Rect box = worldBox(button);
    auto firstTaker = [this](const Vec2& at) -> Node* {
        for (auto* l : harness().listenerOrder()) {
            auto* w = dynamic_cast<platform::ui::WidgetNode*>(l->node());
            if (w && w->acceptsTouchAt(at)) return w;
        }
        return nullptr;
    };
    bool found = false;
    for (float fx = 0.05f; fx < 1.f && !found; fx += 0.1f) {
        for (float fy = 0.05f; fy < 1.f && !found; fy += 0.1f) {
            const Vec2 at(box.origin.x + box.size.width * fx, box.origin.y + box.size.height * fy);
            if (firstTaker(at) != button) continue;
            found = true;
            harness().tap(at.x, at.y);
            step(kPastSoundInterval);
            EXPECT_EQ(uses(), std::vector<int>({1, 0, 0}));
            EXPECT_TRUE(p->getBoosterCheck(0)->isVisible());
        }
    }
    if (!found) ADD_FAILURE() << "no uncovered point on booster button 0";
}

TEST_F(StartInfoPopupTest, AnEmptyStockOpensTheBuyPopupForThatBoosterAndTheReturnClearsEveryChoice) {
    bootHome(12);
    UIStartInfoPopup* p = openChoosing({2, 0, 1}, {0, 2});
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(uses(), std::vector<int>({1, 0, 1}));

    const int ok = plays("OK_Btn");
    ASSERT_TRUE(tap(p->getBoosterPlusBtn(1)));
    EXPECT_EQ(plays("OK_Btn"), ok + 1);
    EXPECT_EQ(p->getCloseType(), UIStartInfoPopup::CLOSE_TYPE_BUY_BOOSTER);
    EXPECT_EQ(p->getBuyBoosterIndex(), 1);
    step(30);
    auto* buy = dynamic_cast<UIBuyBoosterPopup*>(ui()->FindPopup(POPUP_BUY_BOOSTER));
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_BUY_BOOSTER));
    EXPECT_EQ(buy->getBoosterIndex(), 1);
    // The start popup waits beneath, in the open list.
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_START_INFO));
    EXPECT_EQ(stock(), std::vector<int>({2, 0, 1}));

    // The player closes the buy popup (a tap outside its board): the start popup shows again with
    // nothing chosen.
    waitQuiet();
    harness().tap(4.f, 4.f);
    step(30);
    ASSERT_FALSE(ui()->IsOpenPopup(POPUP_BUY_BOOSTER));
    ASSERT_TRUE(ui()->IsOpenPopup(POPUP_START_INFO));
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(uses(), std::vector<int>({0, 0, 0}));
    EXPECT_EQ(p->getCloseType(), UIStartInfoPopup::CLOSE_TYPE_CLOSE);
    for (int i = 0; i < kBoosters; ++i) EXPECT_FALSE(p->getBoosterCheck(i)->isVisible()) << i;
}

TEST_F(StartInfoPopupTest, AStockThatRunsOutWhileOpenKeepsItsCountBadgeShowingZero) {
    bootHome(12);
    UIStartInfoPopup* p = openChoosing({1, 4, 2}, {});
    ASSERT_NE(p, nullptr);
    boosters()->SetBoosterCount(0, 0);
    boosters()->SetBoosterCount(1, 7);
    step(2);
    EXPECT_TRUE(p->getBoosterCountBtn(0)->isVisibleInTree());
    EXPECT_FALSE(p->getBoosterPlusBtn(0)->isVisible());
    EXPECT_EQ(p->getBoosterCountLabel(0)->string(), "0");
    EXPECT_EQ(p->getBoosterCountLabel(1)->string(), "7");
    // A tap on it now asks to buy.
    ASSERT_TRUE(tap(p->getBoosterCountBtn(0)));
    EXPECT_EQ(p->getCloseType(), UIStartInfoPopup::CLOSE_TYPE_BUY_BOOSTER);
    EXPECT_EQ(p->getBuyBoosterIndex(), 0);
    EXPECT_EQ(uses(), std::vector<int>({0, 0, 0}));
}

TEST_F(StartInfoPopupTest, TheBasketPictureShowsTheWinStreakStackOnceTheBasketEventIsOpen) {
    bootHome(20);  // the basket event is open from 2 clears
    ASSERT_EQ(features()->CheckEventInfo(DataInfo::OPEN_BASKET), 2);
    const struct {
        int stack;
        const char* frame;
    } cases[] = {
        {0, "basket_popup_basket04.png"},
        {1, "basket_popup_basket01.png"},
        {2, "basket_popup_basket02.png"},
        {3, "basket_popup_basket03.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stack);
        // The stack as the clears raise it (the topic keeps it in memory).
        DataInfo* stack = topic(UserSaveData::BASKET_INFO);
        stack->UpdateBasketStack(true);
        for (int i = 0; i < c.stack; ++i) stack->UpdateBasketStack(false);
        ASSERT_EQ(stack->GetBasketStack(), c.stack);
        ASSERT_EQ(platform::store().getInt("BasketStack", -1), c.stack);
        UIStartInfoPopup* p = openFromHome();
        ASSERT_NE(p, nullptr);
        platform::SpriteNode* basket = p->getBasketImg();
        ASSERT_NE(basket, nullptr);
        EXPECT_TRUE(basket->isVisibleInTree());
        EXPECT_EQ(basket->tag(), UIStartInfoPopup::kTagBasket);
        EXPECT_EQ(basket->position(), Vec2(-25.f, 100.f));
        EXPECT_EQ(basket->frameName(), c.frame);
        ASSERT_TRUE(tapAndSettle(p->getCloseBtn()));
    }
}

// ---- group feedback and the ad plate ------------------------------------------------------------

TEST_F(StartInfoPopupTest, TouchingOneWidgetOfAGroupGivesTheOthersItsPressedLook) {
    bootHome(12);
    UIStartInfoPopup* p = openChoosing({2, 0, 1}, {});
    ASSERT_NE(p, nullptr);
    struct Group {
        const char* name;
        std::vector<PushButton*> members;
        PushButton* touched;
    };
    std::vector<Group> groups;
    for (int i = 0; i < kBoosters; ++i) {
        const std::vector<PushButton*> four = {p->GetBoosterOpenBtn(i), p->getBoosterImageBtn(i),
                                               p->getBoosterCountBtn(i), p->getBoosterPlusBtn(i)};
        // The badge that shows: the count with stock, the plus without.
        PushButton* badge = stock()[static_cast<std::size_t>(i)] >= 1 ? four[2] : four[3];
        groups.push_back({"booster icon", four, four[1]});
        groups.push_back({"booster badge", four, badge});
    }
    groups.push_back({"ad start button", {p->getStartAdsBtn(), p->getStartAdsIcon()}, p->getStartAdsBtn()});
    groups.push_back({"ad icon", {p->getStartAdsBtn(), p->getStartAdsIcon()}, p->getStartAdsIcon()});
    for (const Group& g : groups) {
        SCOPED_TRACE(g.name);
        for (PushButton* m : g.members) ASSERT_NE(m, nullptr);
        ASSERT_TRUE(g.touched->isVisibleInTree());
        const Vec2 at = worldCentre(g.touched);
        harness().touchDown(at.x, at.y);
        step();
        for (PushButton* m : g.members) EXPECT_TRUE(m->isHighlighted()) << m->typeName();
        harness().touchCancel(at.x, at.y);
        step();
        for (PushButton* m : g.members) EXPECT_FALSE(m->isHighlighted()) << m->typeName();
    }
    // No choice was made and nothing closed.
    EXPECT_EQ(uses(), std::vector<int>({0, 0, 0}));
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_START_INFO));
}

TEST_F(StartInfoPopupTest, TheAdPlateCyclesItsPicturesUntouchedByTheShow) {
    bootHome(12);
    UIStartInfoPopup* p = openFromHome();
    ASSERT_NE(p, nullptr);
    platform::SpriteNode* plate = p->getStartAdsBlank();
    ASSERT_NE(plate, nullptr);
    // The two slots by their place on the plate, left then right.
    std::map<float, std::vector<platform::SpriteNode*>> slots;
    for (Node* c : plate->children()) {
        if (c->tag() != UIStartInfoPopup::kTagAdsPicture) continue;
        auto* s = dynamic_cast<platform::SpriteNode*>(c);
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->scale(), 0.35f);
        slots[s->position().x].push_back(s);
    }
    ASSERT_EQ(slots.size(), 2u);
    auto left = slots.begin()->second;
    auto right = slots.rbegin()->second;
    ASSERT_EQ(left.size(), 3u);
    ASSERT_EQ(right.size(), 3u);
    EXPECT_NEAR(slots.begin()->first, plate->contentSize().width * 0.3f, 0.01f);
    EXPECT_NEAR(slots.rbegin()->first, plate->contentSize().width * 0.7f, 0.01f);
    auto shown = [](const std::vector<platform::SpriteNode*>& slot) {
        std::vector<std::string> names;
        for (auto* s : slot) {
            if (s->isVisible()) names.push_back(s->frameName());
        }
        return names;
    };
    // What the right slot shows next to each left picture.
    const std::map<std::string, std::string> pairs = {
        {"block_vec_rocket0000.png", "block_spe.png"},
        {"block_bomb0000.png", "block_vec_rocket0000.png"},
        {"block_spe.png", "block_bomb0000.png"},
    };
    const std::vector<std::string> leftOrder = {"block_vec_rocket0000.png", "block_bomb0000.png", "block_spe.png"};
    // Over two cycles, sampled every frame: one picture per slot (a frame's slack where one
    // picture hides as the next shows), the pair in step, each left picture showing 0.8 s at a time
    // and in turn.
    std::map<std::string, int> frames;
    std::vector<std::string> sequence;
    int unsettled = 0;
    const int total = static_cast<int>(2 * 2.4 * kFps);
    for (int f = 0; f < total; ++f) {
        step();
        const auto l = shown(left);
        const auto r = shown(right);
        if (l.size() != 1u || r.size() != 1u) {
            ++unsettled;
            continue;
        }
        EXPECT_EQ(pairs.at(l[0]), r[0]) << "frame " << f;
        ++frames[l[0]];
        if (sequence.empty() || sequence.back() != l[0]) sequence.push_back(l[0]);
    }
    EXPECT_LE(unsettled, 6);
    for (const auto& name : leftOrder) EXPECT_NEAR(frames[name], 2 * 0.8 * kFps, 4) << name;
    ASSERT_GE(sequence.size(), 6u);
    for (std::size_t k = 1; k < sequence.size(); ++k) {
        const auto prev = std::find(leftOrder.begin(), leftOrder.end(), sequence[k - 1]) - leftOrder.begin();
        EXPECT_EQ(sequence[k], leftOrder[static_cast<std::size_t>((prev + 1) % 3)]) << k;
    }

    // A show hides the popup's subtree but leaves the plate's pictures as they are.
    ASSERT_TRUE(tapAndSettle(p->getCloseBtn()));
    waitQuiet();
    auto flags = [&] {
        std::vector<bool> v;
        for (const auto* slot : {&left, &right}) {
            for (auto* s : *slot) v.push_back(s->isVisible());
        }
        return v;
    };
    const std::vector<bool> before = flags();
    ASSERT_TRUE(harness().tapNode(ui()->FindUIBtn(UI_TYPE_START_BTN)));
    ASSERT_TRUE(ui()->IsOpenPopup(POPUP_START_INFO));
    EXPECT_EQ(flags(), before);
    EXPECT_EQ(std::count(before.begin(), before.end(), true), 2);
}

// ---- the unlock and bought shows ----------------------------------------------------------------

TEST_F(StartInfoPopupTest, TheUnlockShowShakesAndFadesTheLocksAndBringsInTheBoosters) {
    bootHome(4);
    setStock({2, 3, 1});
    UserSaveData::GetInstance()->setGameClearCount(5);  // the boosters open, their tutorial pending
    ASSERT_EQ(features()->CheckEventInfo(kBoosterFeature), 1);
    UIStartInfoPopup* p = popup();
    ASSERT_NE(p, nullptr);
    platform::SpriteNode* board = p->getBoard();
    auto glows = [board] {
        int n = 0;
        for (Node* c : board->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(c);
            if (s && s->frameName() == "eff_daily.png") {
                EXPECT_EQ(s->localZOrder(), 1);
                ++n;
            }
        }
        return n;
    };
    // The booster lesson that the show starts runs the reveal with its bubble: the frames count
    // from the one whose coin sound marks it.
    const int coin = plays("Effect_result_getCoin");
    waitQuiet();
    ASSERT_TRUE(harness().tapNode(ui()->FindUIBtn(UI_TYPE_START_BTN)));
    for (int i = 0; i < kFps * 3 && plays("Effect_result_getCoin") == coin; ++i) {
        EXPECT_EQ(glows(), 0);
        step();
    }
    ASSERT_TRUE(ui()->IsOpenPopup(POPUP_START_INFO));
    EXPECT_EQ(plays("Effect_result_getCoin"), coin + 1);
    EXPECT_EQ(glows(), 2 * kBoosters);
    for (int i = 0; i < kBoosters; ++i) {
        EXPECT_TRUE(p->getBoosterLockBtn(i)->isVisibleInTree()) << i;
        EXPECT_FALSE(p->GetBoosterOpenBtn(i)->isVisible()) << i;
    }
    int frame = 0;
    auto stepTo = [&](double seconds) {
        const int target = static_cast<int>(seconds * kFps + 0.5);
        step(target - frame);
        frame = target;
    };
    // The shake: to +10 by 0.3 s, to -10 by 0.4 s (sampled a frame later, as actions start in the
    // frame after they are run).
    stepTo(0.31);
    EXPECT_GT(p->getBoosterLockBtn(0)->rotation(), 5.f);
    stepTo(0.41);
    EXPECT_LT(p->getBoosterLockBtn(0)->rotation(), -5.f);
    stepTo(1.1);
    for (int i = 0; i < kBoosters; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(p->GetBoosterOpenBtn(i)->isVisible());
        EXPECT_TRUE(p->getBoosterLockBtn(i)->isVisible());
        EXPECT_EQ(p->getBoosterLockBtn(i)->opacity(), 255);
    }
    // The boosters come in from 1.2 s over 0.1 s; the locks fade out from 1.2 s over 0.2 s.
    stepTo(1.26);
    for (int i = 0; i < kBoosters; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(p->GetBoosterOpenBtn(i)->isVisible());
        EXPECT_GT(p->GetBoosterOpenBtn(i)->opacity(), 30);
        EXPECT_LT(p->GetBoosterOpenBtn(i)->opacity(), 230);
        EXPECT_GT(p->getBoosterLockBtn(i)->opacity(), 100);
        EXPECT_LT(p->getBoosterLockBtn(i)->opacity(), 255);
    }
    stepTo(1.45);
    for (int i = 0; i < kBoosters; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(p->GetBoosterOpenBtn(i)->isVisibleInTree());
        EXPECT_TRUE(p->getBoosterImageBtn(i)->isVisibleInTree());
        EXPECT_TRUE(p->getBoosterCountBtn(i)->isVisibleInTree());
        EXPECT_TRUE(p->getBoosterCountLabel(i)->isVisibleInTree());
        EXPECT_EQ(p->GetBoosterOpenBtn(i)->opacity(), 255);
        EXPECT_EQ(p->getBoosterImageBtn(i)->opacity(), 255);
        EXPECT_EQ(p->getBoosterCountBtn(i)->opacity(), 255);
        EXPECT_FALSE(p->getBoosterLockBtn(i)->isVisible());
        EXPECT_NEAR(p->getBoosterLockBtn(i)->rotation(), 0.f, 0.01f);
    }
    EXPECT_EQ(glows(), 2 * kBoosters);
    // The glows leave at 1.6 s; the show changes no count beyond the lesson's gift of three each.
    stepTo(1.8);
    EXPECT_EQ(glows(), 0);
    EXPECT_EQ(plays("Effect_result_getCoin"), coin + 1);
    EXPECT_EQ(stock(), std::vector<int>({2 + 3, 3 + 3, 1 + 3}));
    EXPECT_EQ(uses(), std::vector<int>({0, 0, 0}));
}

TEST_F(StartInfoPopupTest, ABoughtBoosterFliesThreePicturesFromTheBoardsCentreToItsButton) {
    bootHome(12);
    UIStartInfoPopup* p = openFromHome();
    ASSERT_NE(p, nullptr);
    platform::SpriteNode* board = p->getBoard();
    const char* const pictures[] = {"block_vec_rocket0000.png", "block_bomb0000.png", "block_spe.png"};
    for (int i = 0; i < kBoosters; ++i) {
        SCOPED_TRACE(i);
        auto flying = [board, &pictures, i] {
            std::vector<platform::SpriteNode*> out;
            for (Node* c : board->children()) {
                auto* s = dynamic_cast<platform::SpriteNode*>(c);
                if (s && s->localZOrder() == 1000) {
                    EXPECT_EQ(s->frameName(), pictures[i]);
                    out.push_back(s);
                }
            }
            return out;
        };
        const Vec2 centre(board->contentSize().width / 2.f, board->contentSize().height / 2.f);
        const Vec2 end = p->GetBoosterOpenBtn(i)->position();
        p->RunActionBuyBooster(i);
        auto three = flying();
        ASSERT_EQ(three.size(), 3u);
        for (auto* s : three) {
            EXPECT_FALSE(s->isVisible());
            EXPECT_EQ(s->position(), centre);
            EXPECT_FLOAT_EQ(s->scale(), 0.6f);
        }
        step(27);  // 0.45 s
        for (auto* s : flying()) EXPECT_FALSE(s->isVisible());
        // Just before the 0.7 s move ends (at 1.2 s) they are on the button; then they are gone.
        step(44);  // 1.183 s
        three = flying();
        ASSERT_EQ(three.size(), 3u);
        for (auto* s : three) {
            EXPECT_TRUE(s->isVisible());
            EXPECT_NEAR(s->position().x, end.x, 6.f);
            EXPECT_NEAR(s->position().y, end.y, 6.f);
        }
        step(6);
        EXPECT_TRUE(flying().empty());
    }
}

// ---- close paths --------------------------------------------------------------------------------

TEST_F(StartInfoPopupTest, CloseAtHomeOnlyRestoresTheHomeHud) {
    bootHome(12);
    UIStartInfoPopup* p = openFromHome();
    ASSERT_NE(p, nullptr);
    const std::size_t mark = logMark();
    const int heartsBefore = hearts()->GetHeartCount();
    const int ok = plays("OK_Btn");
    ASSERT_TRUE(tap(p->getCloseBtn()));
    EXPECT_EQ(plays("OK_Btn"), ok + 1);
    step(30);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_START_INFO));
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
    EXPECT_FALSE(hud()->getBackBG()->isVisible());
    EXPECT_FALSE(hasLog(kGoHomeLine, mark));
    EXPECT_TRUE(logStartingWith(kStartLine, mark).empty());
    EXPECT_EQ(hearts()->GetHeartCount(), heartsBefore);
}

TEST_F(StartInfoPopupTest, CloseOverAPlayingBoardGoesHome) {
    ASSERT_TRUE(bootToFirstLevel());
    step(60 * 2);
    ASSERT_TRUE(game()->getPuzzlePlay()->getIsPlayGame());
    // The retry opens the popup over the board (the fail popup's close).
    ui()->OpenPopup(POPUP_START_INFO);
    step(kShowFrames);
    UIStartInfoPopup* p = popup();
    ASSERT_NE(p, nullptr);
    const std::size_t mark = logMark();
    ASSERT_TRUE(tap(p->getCloseBtn()));
    step(30);
    EXPECT_TRUE(hasLog(kGoHomeLine, mark));
    EXPECT_EQ(countLog("[HudMode] HUD_MODE_POPUP_CLOSE_IN_HOME", mark), 1);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_START_INFO));
}

TEST_F(StartInfoPopupTest, ATapOutsideTheBoardClosesLikeCloseUnlessSomethingRuns) {
    bootHome(12);
    setStock({2, 2, 2});
    const struct {
        const char* name;
        std::function<void()> block;  // null: nothing runs
        bool closes;
    } cases[] = {
        {"nothing runs", nullptr, true},
        {"a home event runs",
         [] {
             EventManager::tEvent event;
             event.pSeqAction = act::wait(2.f);
             event.strName = "test event";
             EventManager::GetInstance()->AddEvent(event);
         },
         false},
        {"a popup action runs",
         [] {
             platform::Action* a = act::wait(10.f);
             a->setTag(EventManager::kTagPopupAction);
             hud()->run(a);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UIStartInfoPopup* p = openFromHome();
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(tapAndSettle(p->getBoosterImageBtn(0)));
        if (c.block) c.block();
        step();
        const std::size_t mark = logMark();
        const platform::Rect rect = p->GetCollisionRect();
        ASSERT_FALSE(rect.contains(Vec2(4.f, 4.f)));
        harness().tap(4.f, 4.f);
        step(30);
        EXPECT_EQ(!ui()->IsOpenPopup(POPUP_START_INFO), c.closes);
        if (c.closes) {
            EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
            EXPECT_FALSE(hud()->getBackBG()->isVisible());
            EXPECT_TRUE(logStartingWith(kStartLine, mark).empty());
            EXPECT_FALSE(hasLog(kGoHomeLine, mark));
        }
        EventManager::GetInstance()->PopAllEvent();
        hud()->stopActionsByTag(EventManager::kTagPopupAction);
        ui()->CloseAllPopup();
        for (int i = 0; i < 300 && EventManager::GetInstance()->IsEventRunning(); ++i) step();
        waitQuiet();
    }
}

TEST_F(StartInfoPopupTest, ButtonTapsDoNothingWhileAPopupActionRuns) {
    bootHome(12);
    UIStartInfoPopup* p = openChoosing({2, 0, 2}, {});
    ASSERT_NE(p, nullptr);
    const int heartsBefore = hearts()->GetHeartCount();
    const struct {
        const char* name;
        PushButton* button;
    } buttons[] = {
        {"start", p->GetStartBtn()},          {"ad start", p->getStartAdsBtn()},
        {"close", p->getCloseBtn()},          {"booster", p->getBoosterImageBtn(0)},
        {"empty booster", p->getBoosterPlusBtn(1)},
    };
    platform::Action* block = act::wait(30.f);
    block->setTag(EventManager::kTagPopupAction);
    hud()->run(block);
    step();
    const std::size_t requests = ui()->getOpenRequests().size();
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        const int ok = plays("OK_Btn");
        ASSERT_TRUE(tapAndSettle(b.button));
        EXPECT_EQ(plays("OK_Btn"), ok);
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_START_INFO));
        EXPECT_EQ(p->getCloseType(), UIStartInfoPopup::CLOSE_TYPE_CLOSE);
        EXPECT_EQ(uses(), std::vector<int>({0, 0, 0}));
        EXPECT_EQ(hearts()->GetHeartCount(), heartsBefore);
        EXPECT_FALSE(p->HasPendingAdsStart());
        EXPECT_FALSE(p->getBoosterCheck(0)->isVisible());
    }
    EXPECT_EQ(ui()->getOpenRequests().size(), requests);
    // Once it has run out, the same taps act again.
    hud()->stopActionsByTag(EventManager::kTagPopupAction);
    step();
    ASSERT_TRUE(tapAndSettle(p->getBoosterImageBtn(0)));
    EXPECT_EQ(uses(), std::vector<int>({1, 0, 0}));
}

// ---- the start with an ad -----------------------------------------------------------------------

class StartWithAdTest : public StartInfoPopupTest {
protected:
    // The two boosters the reward's overlay draws, read from the same seed beforehand; the seed is
    // set again for the reward.
    static std::vector<int> drawsFromSeed(std::uint32_t seed) {
        platform::random::seed(seed);
        std::vector<int> drawn(kBoosters, 0);
        for (int i = 0; i < 2; ++i) ++drawn[static_cast<std::size_t>(platform::random::randInt(0, 2))];
        platform::random::seed(seed);
        return drawn;
    }
    // The video's reward as the activity reports it.
    static void reward() { game()->get_AD_Show_Reward(); }
};

// The heart cases that start; the ad start makes the same heart decision as the start button.
class StartWithAdHeartTest : public StartWithAdTest, public testing::WithParamInterface<HeartCase> {};

TEST_P(StartWithAdHeartTest, TheTapSpendsNothingAndTheRewardSpendsTheChoiceAndStartsTheNextLevel) {
    const HeartCase& c = GetParam();
    bootHome(12);
    if (c.infinite) hearts()->AddHeartInfTime(1800);
    hearts()->SetHeartCount(c.hearts);
    UIStartInfoPopup* p = openChoosing({2, 2, 2}, {0, 2});
    ASSERT_NE(p, nullptr);

    const std::size_t mark = logMark();
    const int ok = plays("OK_Btn");
    ASSERT_TRUE(tap(p->getStartAdsBtn()));
    EXPECT_EQ(plays("OK_Btn"), ok + 1);
    // Recorded, not spent: the video may never reward.
    EXPECT_TRUE(p->HasPendingAdsStart());
    EXPECT_EQ(hearts()->GetHeartCount(), c.hearts);
    EXPECT_FALSE(hearts()->GetGameStartHeartInf());
    EXPECT_EQ(stock(), std::vector<int>({2, 2, 2}));
    EXPECT_EQ(ADSManager::GetInstance()->getAdsType(), ADS_TYPE_START_BOOSTER);
    EXPECT_TRUE(ADSManager::GetInstance()->isRewardPending());
    step(30);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_START_INFO));
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_HEART_LACK));
    EXPECT_TRUE(logStartingWith(kStartLine, mark).empty());

    const std::vector<int> drawn = drawsFromSeed(77);
    reward();
    EXPECT_FALSE(p->HasPendingAdsStart());
    EXPECT_EQ(p->getCloseType(), UIStartInfoPopup::CLOSE_TYPE_ADS_START);
    EXPECT_EQ(hearts()->GetHeartCount(), c.heartsAfter);
    EXPECT_EQ(hearts()->GetGameStartHeartInf(), c.startHeartFlag);
    EXPECT_EQ(stock(), std::vector<int>({1, 2, 1}));
    EXPECT_EQ(uses(), std::vector<int>({1 + drawn[0], drawn[1], 1 + drawn[2]}));
    // The draw's slots spin and stop (about 5.75 s) before it starts the level.
    step(60 * 7);
    EXPECT_EQ(countLog(startLine(13), mark), 1);
    EXPECT_TRUE(hasLog("[Log Check] ADS_REWARD_START_BUFF", mark));
}

INSTANTIATE_TEST_SUITE_P(
    Hearts, StartWithAdHeartTest,
    testing::Values(HeartCase{"AHeart", 4, false, UIStartInfoPopup::CLOSE_TYPE_START, 3, false, true},
                    HeartCase{"InfiniteHeartsAndNoHeart", 0, true, UIStartInfoPopup::CLOSE_TYPE_START, 0, true, true}),
    [](const testing::TestParamInfo<HeartCase>& info) { return std::string(info.param.name); });

TEST_F(StartWithAdTest, WithoutAHeartTheAdStartOpensTheHeartShortageInstead) {
    bootHome(12);
    hearts()->SetHeartCount(0);
    ASSERT_NE(hearts()->VerifyHeartCondition(), HeartInfo::HEART_CONDITION_INFINITE);
    UIStartInfoPopup* p = openChoosing({2, 2, 2}, {1});
    ASSERT_NE(p, nullptr);
    const std::vector<int> before = stock();
    ASSERT_TRUE(tap(p->getStartAdsBtn()));
    EXPECT_EQ(p->getCloseType(), UIStartInfoPopup::CLOSE_TYPE_HEART_LACK);
    EXPECT_FALSE(p->HasPendingAdsStart());
    step(30);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_HEART_LACK));
    EXPECT_EQ(stock(), before);
    EXPECT_EQ(hearts()->GetHeartCount(), 0);
}

TEST_F(StartWithAdTest, ASecondShowBeforeTheRewardDropsTheRecordSoTheRewardSpendsNothing) {
    bootHome(12);
    const int heartsBefore = hearts()->GetHeartCount();
    UIStartInfoPopup* p = openChoosing({2, 2, 2}, {1});
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(tap(p->getStartAdsBtn()));
    ASSERT_TRUE(p->HasPendingAdsStart());
    step(30);

    // The player comes back to the popup before the video rewards.
    p = openFromHome();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->HasPendingAdsStart());
    EXPECT_EQ(uses(), std::vector<int>({0, 0, 0}));
    ASSERT_TRUE(tapAndSettle(p->getCloseBtn()));
    waitQuiet();

    const std::size_t mark = logMark();
    reward();
    EXPECT_EQ(hearts()->GetHeartCount(), heartsBefore);
    EXPECT_FALSE(hearts()->GetGameStartHeartInf());
    EXPECT_EQ(stock(), std::vector<int>({2, 2, 2}));
    EXPECT_FALSE(p->HasPendingAdsStart());
    // The dropped start starts nothing.
    EXPECT_TRUE(logStartingWith("[PuzzlePlay] Start_SelectStage", mark).empty());
    EXPECT_FALSE(hasLog("[Log Check] ADS_REWARD_START_BUFF", mark));
    EXPECT_EQ(uses(), std::vector<int>({0, 0, 0}));
}

TEST_F(StartWithAdTest, ARewardThatNoTapAskedForSpendsNothing) {
    bootHome(12);
    setStock({2, 2, 2});
    UIStartInfoPopup* p = popup();
    ASSERT_NE(p, nullptr);
    ASSERT_FALSE(p->HasPendingAdsStart());
    EXPECT_FALSE(p->SpendPendingAdsStart());
    const int heartsBefore = hearts()->GetHeartCount();
    ADSManager::GetInstance()->ShowAds_Reward(ADS_TYPE_START_BOOSTER);
    const std::size_t mark = logMark();
    reward();
    EXPECT_EQ(hearts()->GetHeartCount(), heartsBefore);
    EXPECT_FALSE(hearts()->GetGameStartHeartInf());
    EXPECT_EQ(stock(), std::vector<int>({2, 2, 2}));
    EXPECT_TRUE(logStartingWith("[PuzzlePlay] Start_SelectStage", mark).empty());
    EXPECT_EQ(uses(), std::vector<int>({0, 0, 0}));
}

// ---- from 1300 cleared levels -------------------------------------------------------------------

struct CeilingTitleCase {
    const char* name;
    const char* text311;
    const char* title;  // at 1300 clears
};

// The shipped language table with text 311 replaced (in the first two languages' columns).
std::string languageTableWithText311(const std::string& text) {
    const std::string shipped = readShippedAsset(kLanguageTable);
    std::string out;
    std::size_t start = 0;
    bool header = true;
    while (start < shipped.size()) {
        std::size_t end = shipped.find('\n', start);
        end = end == std::string::npos ? shipped.size() : end + 1;
        const std::string line = shipped.substr(start, end - start);
        if (line.rfind("311,", 0) != 0) out += line;
        if (header) out += "311," + text + "," + text + "\r\n";
        header = false;
        start = end;
    }
    return out;
}

void PrintTo(const CeilingTitleCase& c, std::ostream* os) { *os << c.name << " (\"" << c.text311 << "\")"; }

class StartInfoCeilingTest : public StartInfoPopupTest, public testing::WithParamInterface<CeilingTitleCase> {};

// Level files for 1300 and 1301 (copies of level 1: one mission, colour 1 x 20) and a language
// table with text 311 added.
TEST_P(StartInfoCeilingTest, TheTitleUsesText311OnlyAsAOneIntegerFormatAndTheLevelIsTheNextOne) {
    const CeilingTitleCase& c = GetParam();
    GameBootOptions options;
    options.assetOverrides[kLanguageTable] = languageTableWithText311(c.text311);
    for (const char* part : {"mid", "top", "bot"}) {
        const std::string source = readShippedAsset(std::string("maps/001_") + part + ".txt");
        ASSERT_FALSE(source.empty()) << part;
        for (int level : {1300, 1301}) {
            options.assetOverrides["maps/" + std::to_string(level) + "_" + part + ".txt"] = source;
        }
    }
    bootHome(1299, options);
    const std::size_t boxes = harness().messageBoxes().size();
    // The ceiling topic is the real one: it reads its reward table (row 1 for no reward taken) and
    // starts every run with no stage drawn.
    DataInfo* ceiling = topic(UserSaveData::CEILING_INFO);
    ASSERT_NE(ceiling, nullptr);
    const DataInfo::tagCEILINGREWARDDATA* row = ceiling->fnCurrentCeilingRewardData();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->nIndex, 1);
    EXPECT_EQ(ceiling->fnGetNextStageNumberCeilingUserData(), 0);

    // Up to 1299 clears the title is "Level n" whatever text 311 says.
    UIStartInfoPopup* p = openFromHome();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTitleLabel()->string(), "Level 1300");
    ASSERT_TRUE(tapAndSettle(p->getCloseBtn()));

    // From 1300 the ceiling names stage 0, which has no level files: the popup describes clear + 1.
    UserSaveData::GetInstance()->setGameClearCount(1300);
    const std::size_t shown = logMark();
    p = openFromHome();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(ceiling->fnGetNextStageNumberCeilingUserData(), 0);
    EXPECT_EQ(p->describedLevel(), 1301);
    EXPECT_TRUE(hasLog("UIStartInfoPopup: the ceiling names stage 0, which has no level files; describing level 1301",
                       shown));
    step(2);
    EXPECT_EQ(p->getTitleLabel()->string(), c.title);
    EXPECT_EQ(UIStartInfoPopup::titleText(1300), c.title);
    EXPECT_TRUE(p->getMissionIcon(0)->isVisible());
    EXPECT_EQ(p->getMissionLabel(0)->string(), "20");
    EXPECT_FALSE(p->getMissionIcon(1)->isVisible());
    EXPECT_EQ(harness().messageBoxes().size(), boxes);

    // The start is clear + 1 too.
    const std::size_t mark = logMark();
    ASSERT_TRUE(tap(p->GetStartBtn()));
    step(30);
    EXPECT_EQ(countLog(startLine(1301), mark), 1);
    EXPECT_EQ(harness().messageBoxes().size(), boxes);
    // Nothing of the way drew a ceiling stage or wrote a ceiling key.
    EXPECT_EQ(ceiling->fnGetNextStageNumberCeilingUserData(), 0);
    for (const char* key : {"CeilingVersion", "CeilingNumberOfRewards", "CeilingNumberOfClearStage",
                            "CeilingnNextStageNumber", "nConditionHaveClearCount", "ceilingsystemStageGiftBox",
                            "ceilingsystemTutorial", "ceilingSystemUseStage"}) {
        EXPECT_TRUE(storeWrites(key).empty()) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, StartInfoCeilingTest,
    testing::Values(CeilingTitleCase{"OneInteger", "Stage %d", "Stage 1301"},
                    CeilingTitleCase{"AString", "%s", "Level 1301"},
                    CeilingTitleCase{"TwoIntegers", "%d %d", "Level 1301"},
                    CeilingTitleCase{"AWrite", "%n", "Level 1301"},
                    CeilingTitleCase{"NoPlaceholder", "no number", "Level 1301"}),
    [](const testing::TestParamInfo<CeilingTitleCase>& info) { return std::string(info.param.name); });

}  // namespace
