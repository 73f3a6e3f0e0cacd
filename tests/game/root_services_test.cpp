// Services of the root game layer: rewarded-video grants, hard levels, mission progress, start
// items, the shuffle item, the store review, the text table and the board readiness check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "bridge/ADSManager.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "game_fixture.h"
#include "hud/MainHud.h"
#include "platform/random.h"
#include "platform/ui_button.h"
#include "platform/kvstore.h"
#include "popups/level/UIFailPopup.h"
#include "popups/level/UIStartInfoPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

namespace {

using velmora::test::GameBootOptions;
using velmora::test::GameFixture;
using velmora::test::StoreEntry;

// Boots the game through the shared fixture in each test, calls entry points of GameManager or an
// effect by hand, and judges the outcome by the board, popup and save state and by the log. A test
// usually takes logMark just before the call it examines, so that the checks given that mark see
// only later lines. Board, popups and save data are reached through singletons, so state set by
// one step carries on to the next within a test. Tests that detach the board keep its pointer and
// put it back.
DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::GetInstance()->GetDataInfo(type); }

// Builds the whole analytics line expected for one rewarded video: "Retry" gives
// "FirebaseAnalytics_SendLog ::  ShowRewardVideo, reward_video, Retry, Empty, Empty, Empty,
// Empty". The two spaces after the colons are part of the text.
std::string rewardLog(const char* name) {
    return std::string("FirebaseAnalytics_SendLog ::  ShowRewardVideo, reward_video, ") + name +
           ", Empty, Empty, Empty, Empty";
}

class RootServicesTest : public GameFixture {
protected:
    // Adds the IsFirstOpened flag to the options the test passes, so its own asset overrides stay
    // in force. The options are a copy, and the caller's object does not change.
    void bootLater(GameBootOptions options = GameBootOptions()) {
        options.store.push_back(StoreEntry::Bool("IsFirstOpened", true));
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
    }
    // Asks the game anew on each call, so a test must save the result in a local before it calls
    // setPuzzlePlay(nullptr).
    PuzzlePlay* board() { return game()->getPuzzlePlay(); }
};

// ---- rewarded videos ----------------------------------------------------------------------------

TEST_F(RootServicesTest, RewardedVideoGrantsWhatItsPurposeNames) {
    bootLater();
    ADSManager* ads = ADSManager::GetInstance();

    // The continue gives its moves only to the fail popup's pending video continue (the fail
    // popup's tests play it whole); with no such popup open it gives nothing and sends nothing.
    board()->setUserMoveCount(12);
    // ShowAds_Reward names the purpose and get_AD_Show_Reward pays it out; the same pair repeats
    // below for each purpose. The mark comes between the two, so lines logged by the request
    // itself do not count.
    ads->ShowAds_Reward(ADS_TYPE_CONTINUE);
    std::size_t mark = logMark();
    game()->get_AD_Show_Reward();
    EXPECT_EQ(board()->getUserMoveCount(), 12);
    EXPECT_FALSE(hasLog(rewardLog("Retry"), mark));
    EXPECT_TRUE(hasLog("[GameManager] get_AD_Show_Reward: no video continue is pending on a level in play; no moves given", mark));

    DataInfo* hearts = topic(UserSaveData::HEART_INFO);
    // Starting from zero makes the refill visible as exactly five hearts.
    hearts->SetHeartCount(0);
    ads->ShowAds_Reward(ADS_TYPE_HEART_REFILL);
    mark = logMark();
    game()->get_AD_Show_Reward();
    EXPECT_EQ(hearts->GetHeartCount(), 5);
    EXPECT_TRUE(hasLog(rewardLog("Show_AdBooster"), mark));

    // The start with an ad grants only what its tap recorded (the level start popup's tests
    // play it whole); a reward that no tap asked for starts nothing and sends nothing.
    auto* start = dynamic_cast<UIStartInfoPopup*>(UIManager::GetInstance()->FindPopup(POPUP_START_INFO));
    ASSERT_NE(start, nullptr);
    // A known close type is set first, so that a reward which wrongly acted as a start would show
    // as a change.
    start->setCloseType(UIStartInfoPopup::CLOSE_TYPE_CLOSE);
    ads->ShowAds_Reward(ADS_TYPE_START_BOOSTER);
    mark = logMark();
    game()->get_AD_Show_Reward();
    EXPECT_EQ(start->getCloseType(), UIStartInfoPopup::CLOSE_TYPE_CLOSE);
    EXPECT_FALSE(hasLog("[Log Check] ADS_REWARD_START_BUFF", mark));
    EXPECT_TRUE(logStartingWith("FirebaseAnalytics_SendLog", mark).empty());
    EXPECT_TRUE(logStartingWith("[PuzzlePlay] Start_SelectStage", mark).empty());

    ads->ShowAds_Reward(ADS_TYPE_DAILY_ADS);
    mark = logMark();
    game()->get_AD_Show_Reward();
    EXPECT_TRUE(hasLog("[Log Check] ADS_REWARD_ADS_EVENT", mark));
    EXPECT_TRUE(hasLog(rewardLog("Reward_Daily3Show"), mark));

    // The interstitial grants nothing and sends nothing.
    ads->ShowAds_Interstitial(ADS_TYPE_INTERSTITIAL);
    // The moves are set to 12 again so that this check does not lean on what the rewards above did
    // to the board.
    board()->setUserMoveCount(12);
    mark = logMark();
    game()->get_AD_Show_Reward();
    EXPECT_TRUE(logStartingWith("FirebaseAnalytics_SendLog", mark).empty());
    EXPECT_EQ(board()->getUserMoveCount(), 12);
}

TEST_F(RootServicesTest, AdBoosterOverlayPutsTwoDrawnBoostersInUseAndStartsTheNextLevel) {
    bootLater();
    // Four cleared levels make level 5 the next one, which is the map index expected at the end.
    UserSaveData::GetInstance()->setGameClearCount(4);
    DataInfo* boosters = topic(UserSaveData::BOOSTER_INFO);
    ASSERT_NE(boosters, nullptr);
    int stock[3] = {};
    for (int kind = 0; kind < 3; ++kind) {
        // With every use count at zero, the counts read later are the draws alone.
        boosters->SetBossterUse(kind, 0);
        stock[kind] = boosters->GetBoosterCount(kind);
    }
    // The two draws the overlay makes, read from the same seed beforehand.
    platform::random::seed(77);
    // Draws can repeat, so this is a tally and not a list: draws of 2 and 2 give {0, 0, 2}.
    // Seeding with 77 again afterwards rewinds the generator for the overlay. The match holds only
    // while the overlay's two draws are the first numbers taken after that seed and use the same
    // range.
    int expected[3] = {};
    for (int i = 0; i < 2; ++i) ++expected[platform::random::randInt(0, 2)];
    platform::random::seed(77);

    // The overlay the start-with-ad reward runs.
    FxManager* fx = FxManager::GetInstance();
    BaseFx* overlay = fx ? fx->GetFx(FxManager::FX_ADS_BOOSTER) : nullptr;
    ASSERT_NE(overlay, nullptr);
    const std::size_t mark = logMark();
    overlay->RunShowAdsBoosterFx();

    for (int kind = 0; kind < 3; ++kind) {
        EXPECT_EQ(boosters->GetBoosterUse(kind), expected[kind]) << kind;
        EXPECT_EQ(boosters->GetBoosterCount(kind), stock[kind]) << kind;  // the stock is not touched
    }
    // The HUD goes away; once the draw's show is over the board's HUD comes for the next level
    // after the last cleared.
    EXPECT_EQ(logStartingWith("[HudMode] ", mark).size(), 1u);
    // Up to here only the hide has been logged. These 420 steps let the show run out, and the
    // second mode change must fall within them.
    step(60 * 7);
    const auto modes = logStartingWith("[HudMode] ", mark);
    // An assert and not an expect, because the next lines index both entries.
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0], "[HudMode] HUD_MODE_HIDE_ALL");
    EXPECT_EQ(modes[1], "[HudMode] HUD_MODE_START_GAME");
    EXPECT_EQ(board()->getMapIndex(), 5);
    MainHud* hud = UIManager::GetInstance()->getMainHud();
    step(20);
    EXPECT_FALSE(hud->getBackBG()->isVisible());
}

TEST_F(RootServicesTest, ContinueRewardWithoutABoardGivesNothingAndKeepsTheFailPopupOpen) {
    bootLater();
    PuzzlePlay* kept = board();
    auto* fail = dynamic_cast<UIFailPopup*>(UIManager::GetInstance()->OpenPopup(POPUP_FAIL));
    ASSERT_NE(fail, nullptr);
    step();
    // The tap on the video button is what makes the continue pending; without it the reward would
    // be refused for that reason and the test would prove nothing about the board.
    fail->touchEvent(fail->getContinueAdsBtn(), platform::ui::kTouchEnded);
    ASSERT_TRUE(fail->HasPendingAdsContinue());
    // Only the missing board refuses the reward.
    kept->setIsPlayGame(true);
    game()->setPuzzlePlay(nullptr);
    const std::size_t mark = logMark();
    game()->get_AD_Show_Reward();
    game()->setPuzzlePlay(kept);
    kept->setIsPlayGame(false);
    EXPECT_FALSE(hasLog(rewardLog("Retry"), mark));
    EXPECT_TRUE(hasLog("[GameManager] get_AD_Show_Reward: no video continue is pending on a level in play; no moves given", mark));
    // A refusal must not use up the pending request or close the popup.
    EXPECT_TRUE(fail->HasPendingAdsContinue());
    EXPECT_TRUE(UIManager::GetInstance()->IsOpenPopup(POPUP_FAIL));
}

// ---- hard levels --------------------------------------------------------------------------------

TEST_F(RootServicesTest, HardLevelsFollowTheIsHardColumn) {
    GameBootOptions options;
    // The rows cover each form the last column can take here: 0, -1, 1, an empty cell and no cell
    // at all.
    options.assetOverrides["map/AllMap_MoveInfo.csv"] =
        "Index,Move,IsHard\r\n1,20,0\r\n2,20,-1\r\n3,20,1\r\n4,20,\r\n5,20\r\n";
    bootLater(options);
    // The argument counts cleared levels, so n asks about the row with Index n + 1. One clear
    // reads row 2, whose -1 counts as hard just like the 1 in row 3. The empty cell (3), the
    // absent cell (4) and numbers outside the table (-1, 5 and 100) all answer false.
    const std::vector<std::pair<int, bool>> cases = {{-1, false}, {0, false}, {1, true}, {2, true},
                                                     {3, false},  {4, false}, {5, false}, {100, false}};
    for (const auto& [clears, hard] : cases) EXPECT_EQ(game()->getMapIndex_Hard(clears), hard) << clears;
}

TEST_F(RootServicesTest, HardLevelListWithOnlyItsHeaderStartsWithNoHardLevel) {
    GameBootOptions options;
    options.assetOverrides["map/AllMap_MoveInfo.csv"] = "Index,Move,IsHard\r\n";
    // The boot is part of the check: it has to get through a list without data rows before the
    // first level is asked about.
    bootLater(options);
    ASSERT_NE(game(), nullptr);
    EXPECT_FALSE(game()->getMapIndex_Hard(0));
}

// ---- mission progress ---------------------------------------------------------------------------

TEST_F(RootServicesTest, MissionProgressReadsTheCounterOfItsKind) {
    bootLater();
    PuzzlePlay* b = board();
    // Every slot gets its own number, and the second set is ten higher, so reading a wrong slot or
    // the wrong set shows. Slot 3 holds 13 and 23.
    for (int t = 0; t < PuzzlePlay::kBreakBlockKinds; ++t) {
        b->BreakBlockCount[t] = 10 + t;
        b->BreakBlockCount_After[t] = 20 + t;
    }
    // These expected values come from the board's getter, so the test checks which counter a clear
    // type picks and not how the getter works it out.
    const int colour3 = b->getBreakBlockCount(3);
    const int balloon = b->getBreakBlockCount(7);
    b->setScore(1234);
    b->setBreakIceObject(3);
    b->setBreakDropObject_2(4);
    b->setBreakSpecialFish(5);
    b->setBreakBoxObject_1(6);
    b->setBreakVaseCount(7);
    b->setBreakCoinCount(8);
    b->setBreakCoinCount_After(9);
    b->setBreakPinWheelCount_After(11);
    // Types 7 and 170 share one counter. Types without a counter, such as 0, 8, 9 and 999, must
    // give 0 and not a neighbour's value.
    const std::vector<std::pair<int, int>> scores = {
        {3, colour3}, {7, balloon}, {170, balloon}, {10, 1234}, {20, 3}, {31, 4}, {54, 5},
        {100, 6},     {180, 7},     {177, 8},       {8, 0},     {9, 0},  {0, 0}, {999, 0},
    };
    for (const auto& [type, value] : scores) EXPECT_EQ(game()->fnGetScoreAtClearType(type), value) << type;
    // These read the second set: 177 gives 9 here but 8 above. Types 10 and 20 have no second
    // counter, so they give 0 although their scores are 1234 and 3.
    const std::vector<std::pair<int, int>> twins = {
        {3, b->getBreakBlockCount_After(3)}, {177, 9}, {161, 11}, {10, 0}, {20, 0}};
    for (const auto& [type, value] : twins) EXPECT_EQ(game()->fnGetTemporaryScoreAtClearType(type), value) << type;
}

TEST_F(RootServicesTest, PinkBoxProgressCountsCellsOfTheBigBlocksAndSkipsCellsOffTheBoard) {
    bootLater();
    PuzzlePlay* b = board();
    b->Blocks[0][0].Type = BLOCK_BUSH;
    b->Blocks[0][1].Type = BLOCK_BUSH;
    b->Blocks[1][0].Type = BLOCK_COLOR_1;
    auto* big = new BigBlockInfo();
    // Cell (0, 0) is a bush, and of (1, 0) and (0, 1) one is a bush and the other a colour block,
    // whichever coordinate is the row. That makes 2. The last three cells must be skipped before
    // they are used as indexes into Blocks.
    big->CellList = {platform::Vec2(0, 0), platform::Vec2(1, 0), platform::Vec2(0, 1), platform::Vec2(9, 0),
                     platform::Vec2(-1, 3), platform::Vec2(2, 40)};
    b->BigBlocks.push_back(big);
    EXPECT_EQ(game()->fnGetScoreAtClearType(171), 2);
}

// ---- start items and shuffle --------------------------------------------------------------------

TEST_F(RootServicesTest, StartItemsShowAfterATenthOfASecondWhenABoosterIsInUse) {
    bootLater();
    topic(UserSaveData::BOOSTER_INFO)->AddBoosterUse(1, 1);
    std::size_t mark = logMark();
    // The touch lock is set within the call, while the items themselves wait for the delay; the
    // two checks that follow hold only before the first step.
    game()->StartItem_Maker();
    EXPECT_TRUE(game()->getStartItemTouchLock());
    EXPECT_TRUE(logStartingWith("[PuzzlePlay] setting_StartItem_Action", mark).empty());
    step(8);
    EXPECT_EQ(logStartingWith("[PuzzlePlay] setting_StartItem_Action", mark).size(), 1u);
    EXPECT_FALSE(hasLog("[PuzzlePlay] fnButlerApply", mark));
    // The start boosters begin play themselves, not through the end of the opening.
    EXPECT_FALSE(hasLog("[PuzzlePlay] StartItem_Action_End", mark));

    // Takes the use count back down by the one added above, so no booster is in use. The opening
    // then ends within the call, with no step needed.
    topic(UserSaveData::BOOSTER_INFO)->AddBoosterUse(1, -1);
    mark = logMark();
    game()->StartItem_Maker();
    EXPECT_TRUE(hasLog("[PuzzlePlay] StartItem_Action_End", mark));
}

TEST_F(RootServicesTest, ShuffleStepsTakeAnItemOnlyOutsideTheItemTutorial) {
    bootLater();
    DataInfo* items = topic(UserSaveData::INGAME_ITEM_INFO);
    items->SetInGameItemCount(3, 2);
    std::size_t mark = logMark();
    // Step 0 logs the init, step 1 the production and step 7 the finish. The three together cost
    // one item, from 2 to 1.
    game()->fnSuffleItemStep(0);
    game()->fnSuffleItemStep(1);
    game()->fnSuffleItemStep(7);
    EXPECT_EQ(items->GetInGameItemCount(3), 1);
    EXPECT_EQ(logStartingWith("[PuzzlePlay] fnSuffle", mark),
              (std::vector<std::string>{"[PuzzlePlay] fnSuffleInit", "[PuzzlePlay] fnSuffleProduction",
                                        "[PuzzlePlay] fnSuffleFinish"}));

    board()->setUseItemTutorial(true);
    // The same step under the tutorial flag leaves the count at 1.
    game()->fnSuffleItemStep(1);
    EXPECT_EQ(items->GetInGameItemCount(3), 1);

    // A hidden board must stop the step before any shuffle call reaches it.
    board()->setVisible(false);
    mark = logMark();
    game()->fnSuffleItemStep(1);
    EXPECT_TRUE(logStartingWith("[PuzzlePlay] fnSuffle", mark).empty());
    board()->setVisible(true);
}

// ---- store review -------------------------------------------------------------------------------

TEST_F(RootServicesTest, StoreReviewIsAskedOnceEverAlsoAcrossARestart) {
    bootLater();
    game()->ShowReview();
    game()->ShowReview();
    EXPECT_EQ(javaCalls("GoReview").size(), 1u);
    EXPECT_EQ(countLog("menuCloseCallback_Rate Call"), 1);
    EXPECT_TRUE(platform::store().getBool("Review", false));

    // The restart shows that the answer outlives the running game: the saved Review flag must hold
    // back the question in the new one.
    ASSERT_TRUE(restartGame());
    runToTitleEnd();
    const std::size_t mark = logMark();
    game()->ShowReview();
    EXPECT_FALSE(hasLog("menuCloseCallback_Rate Call", mark));
}

// ---- text table ---------------------------------------------------------------------------------

TEST_F(RootServicesTest, TextTableSkipsEmptyCellsAndAnswersEmptyOutsideIt) {
    GameBootOptions options;
    // A cell of -1 counts as empty, and its row is dropped.
    options.assetOverrides["data/test_text.csv"] = "Index,Text\r\n1,first\r\n2,-1\r\n3,third\r\n";
    bootLater(options);
    EXPECT_EQ(game()->getText_at_Index(1), "");
    ASSERT_TRUE(game()->readCsvScriptInfo("data/test_text.csv"));
    // The number is the position among the kept rows, counted from 1, and not the Index column.
    // With row 2 dropped, 2 gives "third" and 3 is already past the end.
    const std::vector<std::pair<int, std::string>> cases = {{0, ""}, {1, "first"}, {2, "third"}, {3, ""}, {-4, ""}};
    for (const auto& [n, text] : cases) EXPECT_EQ(game()->getText_at_Index(n), text) << n;
    // A failed load also clears the table read before it, so entry 1 goes from "first" to empty.
    EXPECT_FALSE(game()->readCsvScriptInfo("data/no_such_table.csv"));
    EXPECT_EQ(game()->getText_at_Index(1), "");
}

// ---- stage tutorial helpers ---------------------------------------------------------------------

TEST_F(RootServicesTest, BoardReadinessForATutorialStep) {
    bootLater();
    PuzzlePlay* b = board();
    EXPECT_FALSE(game()->fnPuzzlePlayMatchCheck(false, false));
    b->setIsPlayGame(true);
    EXPECT_TRUE(game()->fnPuzzlePlayMatchCheck(false, false));
    b->setMoving(true);
    // Only the first argument lets a moving board pass; the second does not help.
    EXPECT_FALSE(game()->fnPuzzlePlayMatchCheck(false, true));
    EXPECT_TRUE(game()->fnPuzzlePlayMatchCheck(true, false));
    b->setMoving(false);
    // Each flag is raised alone and lowered again before the next, so a refusal can be traced to
    // one setter. They block even with the first argument true, which was enough to excuse
    // movement.
    for (auto set : {&PuzzlePlay::setEqualCrashAnimation, &PuzzlePlay::setIsBalloonAction,
                     &PuzzlePlay::setMatch3ClearCheck}) {
        (b->*set)(true);
        EXPECT_FALSE(game()->fnPuzzlePlayMatchCheck(true, false));
        (b->*set)(false);
    }
}

TEST_F(RootServicesTest, CellPositionsAndForwardersWithAndWithoutABoard) {
    bootLater();
    PuzzlePlay* kept = board();
    EXPECT_EQ(game()->fnGetBlockOriPos_WorldPosition(2, 3), kept->toWorld(kept->getBlockPos(2, 3)));
    std::size_t mark = logMark();
    game()->fnTutorialBlockMove(1, 2, 1, 3);
    game()->fnTutorialSpecialBlockTouch(4, 5);
    EXPECT_TRUE(hasLog("[PuzzlePlay] Tutorial_MoveBlock 1 2 1 3", mark));
    EXPECT_TRUE(hasLog("[PuzzlePlay] fnTutorialDelay_SpecialCrash_for_UseItem 4 5", mark));

    // From here on each call must cope with a null board: position queries fall back to the fixed
    // point (360, 640), scores to 0 and readiness to false, and the others do nothing. The log
    // check after the board is put back confirms that no call reached it.
    game()->setPuzzlePlay(nullptr);
    mark = logMark();
    EXPECT_EQ(game()->fnGetBlockOriPos_WorldPosition(2, 3), platform::Vec2(360.f, 640.f));
    game()->fnTutorialBlockMove(1, 2, 1, 3);
    EXPECT_EQ(game()->fnGetScoreAtClearType(10), 0);
    EXPECT_FALSE(game()->fnPuzzlePlayMatchCheck(true, true));
    game()->StartItem_Maker();
    game()->fnSuffleItemStep(0);
    game()->setPuzzlePlay(kept);
    EXPECT_TRUE(logStartingWith("[PuzzlePlay]", mark).empty());
}

}  // namespace
