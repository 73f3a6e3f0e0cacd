// The runner's per-level summary block: the names of mission kinds and popups, the block's lines
// for a won and a lost level on a board with known counts, the saved keys that changed between two
// snapshots, and the block of a first launch's level 1 played by the bot through its real screens.
#include <map>
#include <string>
#include <vector>

#include "app/runner/bot.h"
#include "app/runner/home_start.h"
#include "app/runner/level_summary.h"
#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "ui/UIManager.h"

namespace {

using velmora::runner::LevelSnapshot;

constexpr int kSampleLevels = 21;

class RunnerLevelSummaryTest : public velmora::test::StillBoardTest {
protected:
    static std::size_t requestCount() { return UIManager::GetInstance()->getOpenRequests().size(); }

    // A snapshot as the runner would have taken it, with the request count of the manager now.
    static LevelSnapshot snapshot(int coins, int stars, std::map<std::string, std::string> entries) {
        LevelSnapshot s;
        s.coins = coins;
        s.stars = stars;
        s.entries = std::move(entries);
        s.openRequests = requestCount();
        return s;
    }
};

TEST_F(RunnerLevelSummaryTest, MissionKindsHaveReadableNamesAndAnUnnamedKindShowsItsNumber) {
    const std::pair<int, const char*> cases[] = {
        {1, "colour 1"}, {3, "colour 3"},  {6, "colour 6"},    {7, "balloon blocks"}, {10, "score"},
        {20, "ice"},     {52, "bombs"},    {100, "boxes"},     {160, "cookies"},      {177, "coins"},
        {0, "0"},        {171, "171"},     {999, "999"},       {-4, "-4"},
    };
    for (const auto& c : cases) EXPECT_EQ(velmora::runner::missionKindName(c.first), c.second) << c.first;

    // Every kind the sample levels set as a mission has a name of its own.
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    for (int level = 1; level <= kSampleLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(parser->Parser_map(level));
        const MapDataLight* header = parser->getMapDataLight();
        for (int kind : header->Target_Type) {
            if (kind > 0) {
                EXPECT_NE(velmora::runner::missionKindName(kind), std::to_string(kind));
            }
        }
    }
}

TEST_F(RunnerLevelSummaryTest, PopupsHaveReadableNamesAndAnUnnamedOneShowsItsClass) {
    EXPECT_EQ(velmora::runner::popupName(POPUP_START_INFO), "level start");
    EXPECT_EQ(velmora::runner::popupName(POPUP_PLAY_MISSION_INFO), "mission introduction");
    EXPECT_EQ(velmora::runner::popupName(POPUP_SUCCESS), "success");
    EXPECT_EQ(velmora::runner::popupName(POPUP_FAIL), "fail");
    EXPECT_EQ(velmora::runner::popupName(POPUP_LOSE_BASKET_FAIL), "basket warning");
    EXPECT_EQ(velmora::runner::popupName(POPUP_GIVE_UP), "give up");
    EXPECT_EQ(velmora::runner::popupName(POPUP_IN_APP_SHOP), "coin shop");

    // Without a name: the class of a popup that has been made; the number of one that has not (the
    // look-up does not make it), or of a number without a popup.
    UIManager* ui = UIManager::GetInstance();
    ASSERT_EQ(ui->GetPopupContainer().count(POPUP_MAGIC_PASS_GUIDE), 0u);
    EXPECT_EQ(velmora::runner::popupName(POPUP_MAGIC_PASS_GUIDE), "popup 31");
    EXPECT_EQ(ui->GetPopupContainer().count(POPUP_MAGIC_PASS_GUIDE), 0u);
    EXPECT_EQ(velmora::runner::popupName(static_cast<ePOPUPTYPE>(18)), "popup 18");
    ASSERT_NE(ui->FindPopup(POPUP_AREA), nullptr);
    EXPECT_EQ(velmora::runner::popupName(POPUP_AREA), "UIAreaPopup");
}

TEST_F(RunnerLevelSummaryTest, AWonLevelsBlockShowsThePanelsCountsTheMovesBeforeItsEndingAndThePicture) {
    // Colour 3 collected past its target, the score above its target, three coins of five.
    setLevel({3, 10, 177}, {20, 5000, 5}, 25);
    PuzzlePlay* b = board();
    b->setMapIndex(2);
    b->BreakBlockCount[2] = 23;
    b->setScore(7120);
    b->setBreakCoinCount(3);
    // The ending began with 11 moves left; its bonus then counted them all as used.
    b->EndBonusCount = 11;
    b->setUserMoveCount(25);

    const LevelSnapshot before = snapshot(310, 1, {{"CoinCount", "310"}, {"GameClearCount", "1"}, {"StarCount", "1"}});
    const LevelSnapshot after = snapshot(330, 2, {{"CoinCount", "330"}, {"GameClearCount", "2"}, {"StarCount", "2"}});
    EXPECT_EQ(velmora::runner::describeLevel(*b, true, before, after, "build/default/play/level-002.png"),
              (std::vector<std::string>{
                  "level 2 — won — missions: colour 3 × 20 (0 left), score 5000 (7120), coins × 5 (3 collected) — "
                  "moves 14 of 25 — score 7120 — 1 star",
                  "  popups: none — coins 310 → 330, stars 1 → 2 — saved: CoinCount, GameClearCount, StarCount",
                  "  board: build/default/play/level-002.png",
              }));
}

TEST_F(RunnerLevelSummaryTest, ALostLevelsBlockShowsWhatIsLeftNeverBelowZeroAndTheOpenedPopups) {
    const LevelSnapshot before = snapshot(300, 3, {{"CoinCount", "300"}});
    // The fail popup, then one without a name of its own.
    ASSERT_NE(UIManager::GetInstance()->OpenPopup(POPUP_FAIL), nullptr);
    ASSERT_NE(UIManager::GetInstance()->OpenPopup(POPUP_EXIT_GAME), nullptr);
    const LevelSnapshot after = snapshot(300, 3, {{"CoinCount", "300"}});
    // The counts, set once the fail popup's show has read the level: bombs made past their target,
    // an unlisted kind (its panel count is -1), colour 2 unfinished.
    setLevel({52, 999, 2}, {2, 4, 20}, 25);
    PuzzlePlay* b = board();
    b->setMapIndex(7);
    b->setBreakSpecialBoom(5);
    b->BreakBlockCount[1] = 12;
    b->setScore(2340);
    b->setUserMoveCount(25);
    EXPECT_EQ(velmora::runner::describeLevel(*b, false, before, after, ""),
              (std::vector<std::string>{
                  "level 7 — lost — missions: bombs × 2 (0 left), 999 × 4 (0 left), colour 2 × 20 (8 left) — "
                  "moves 25 of 25 — score 2340 — no star",
                  "  popups: fail, UIExitGamePopup — coins 300 → 300, stars 3 → 3 — saved: nothing",
              }));

    // A continue bought early gives back more moves than were used: the count shows 0, won or lost.
    b->setUserMoveCount(-3);
    EXPECT_NE(velmora::runner::describeLevel(*b, false, after, after, "")[0].find(" — moves 0 of 25 — "),
              std::string::npos);
    b->EndBonusCount = 28;
    EXPECT_NE(velmora::runner::describeLevel(*b, true, after, after, "")[0].find(" — moves 0 of 25 — "),
              std::string::npos);

    // Snapshots whose request counts the manager does not hold name no popup.
    LevelSnapshot stale = after;
    stale.openRequests = requestCount() + 5;
    EXPECT_EQ(velmora::runner::describeLevel(*b, false, before, stale, "")[1].rfind("  popups: none — ", 0), 0u);
    EXPECT_EQ(velmora::runner::describeLevel(*b, false, after, before, "")[1].rfind("  popups: none — ", 0), 0u);
}

TEST_F(RunnerLevelSummaryTest, TheSavedKeysAreThoseChangedAddedOrRemovedInKeyOrder) {
    const std::map<std::string, std::string> before = {
        {"A.kept", "1"}, {"B.changed", "1"}, {"C.removed", "x"}, {"E.kept", "true"}, {"G.changed", "a"},
    };
    const std::map<std::string, std::string> after = {
        {"A.kept", "1"}, {"B.changed", "2"}, {"D.added", "0"}, {"E.kept", "true"}, {"G.changed", "ab"}, {"H.added", ""},
    };
    const std::vector<std::string> expected = {"B.changed", "C.removed", "D.added", "G.changed", "H.added"};
    EXPECT_EQ(velmora::runner::changedKeys(before, after), expected);
    EXPECT_EQ(velmora::runner::changedKeys(after, before), expected);
    EXPECT_TRUE(velmora::runner::changedKeys(before, before).empty());
    EXPECT_EQ(velmora::runner::changedKeys({}, {{"K", "1"}}), std::vector<std::string>{"K"});
    EXPECT_EQ(velmora::runner::changedKeys({{"K", "1"}}, {}), std::vector<std::string>{"K"});

    setLevel({1}, {20}, 20);
    const std::vector<std::string> block =
        velmora::runner::describeLevel(*board(), false, snapshot(0, 0, before), snapshot(0, 0, after), "");
    ASSERT_EQ(block.size(), 2u);
    EXPECT_EQ(block[1], "  popups: none — coins 0 → 0, stars 0 → 0 — saved: B.changed, C.removed, D.added, G.changed, H.added");
}

}  // namespace

// ---- a level played through the game's own screens ---------------------------------------------

namespace {

class RunnerLevelSummaryPlayTest : public velmora::test::GameFixture {};

TEST_F(RunnerLevelSummaryPlayTest, AFirstLaunchsLevelOneIsSummedUpFromItsSnapshotsAndTheBoard) {
    ASSERT_TRUE(bootGame());
    const LevelSnapshot before = velmora::runner::takeSnapshot();
    // The first launch starts level 1 when the title ends; the bot plays it, then goes home.
    runToTitleEnd();
    step(2);
    PuzzlePlay* board = game()->getPuzzlePlay();
    ASSERT_EQ(board->getMapIndex(), 1);
    std::vector<std::string> lines;
    const auto out = [&lines](const std::string& l) { lines.push_back(l); };
    velmora::runner::BotOptions bot;
    bot.printBoards = false;
    const velmora::runner::BotResult played = velmora::runner::playLevel(*board, bot, out, [this] { step(1); });
    ASSERT_EQ(played.outcome, velmora::runner::BotOutcome::Success) << lines.back();
    const velmora::runner::HomeStartResult home =
        velmora::runner::goHomeAfterWin(0, velmora::runner::HomeStartOptions(), out, [this] { step(1); });
    ASSERT_EQ(home.outcome, velmora::runner::HomeStartOutcome::AtHome) << home.reason;
    const LevelSnapshot after = velmora::runner::takeSnapshot();

    EXPECT_EQ(after.stars, before.stars + 1);
    EXPECT_EQ(after.hearts, before.hearts) << "the win gives the start heart back";
    const MapDataLight* head = CMapParser::_sm_SharedMapParser->getMapDataLight();
    ASSERT_EQ(head->Move_Count, 20);
    // Each of the bot's turns was one move, as was the stage lesson's swipe: the moves used are
    // those, not the end bonus's.
    ASSERT_EQ(played.stageLesson.size(), 2u);
    const std::vector<std::string> block = velmora::runner::describeLevel(*board, true, before, after, "level-001.png");
    ASSERT_EQ(block.size(), 3u);
    EXPECT_EQ(block[0], "level 1 — won — missions: colour 1 × 20 (0 left) — moves " + std::to_string(played.turns + 1) +
                            " of 20 — score " + std::to_string(board->getScore()) + " — 1 star");
    EXPECT_EQ(block[1].rfind("  popups: mission introduction, ", 0), 0u) << block[1];
    // Home after the first clear holds the task lessons, whose task popup the bot's tap opens.
    EXPECT_NE(block[1].find("success, UITaskPopup — coins " + std::to_string(before.coins) + " → " + std::to_string(after.coins) +
                            ", stars " + std::to_string(before.stars) + " → " + std::to_string(after.stars) +
                            " — saved: "),
              std::string::npos)
        << block[1];
    for (const char* key : {"GameClearCount", "StarCount"}) EXPECT_NE(block[1].find(key), std::string::npos) << key;
    EXPECT_EQ(block[2], "  board: level-001.png");
    // The block reads the state only: asked again, it says the same.
    EXPECT_EQ(velmora::runner::describeLevel(*board, true, before, after, "level-001.png"), block);
}

}  // namespace
