// The end of a turn on a still board: cascades and their score steps, the next move, the warning
// at five moves left, the next area, the bubble gun, the end sequence and result, and the failure.
#include <cmath>
#include <string>
#include <vector>

#include "board_still_fixture.h"
#include "platform/action.h"
#include "platform/sprite.h"
#include "savedata/UserSaveData.h"

namespace {

class BoardTurnEndTest : public velmora::test::StillBoardTest {};

TEST_F(BoardTurnEndTest, RemovalPassRaisesTheScoreStepAfterEveryFourthCell) {
    fillQuiet();
    unmetMissions(20);
    PuzzlePlay* b = board();
    // Eight matched cells left by a cascade check, removed in one pass.
    for (int c = 0; c < 8; ++c) b->MatchChecked[2][c] = true;
    b->ComboCount = 0;
    const std::size_t mark = logMark();
    const int combos = plays("Combo_1");
    b->CreateBlock_EmptyPos();
    // Four cells at 10, four at 15; the next pass starts at 20.
    EXPECT_EQ(b->getScore(), 4 * 10 + 4 * 15);
    EXPECT_EQ(b->ScorePerBlock, 20);
    EXPECT_EQ(plays("Combo_1"), combos + 1);
    const std::vector<std::string> lines = logSince(mark);
    const std::vector<std::string> expected = {"CreateBlock_EmptyPos() Call", "GameManager::onTouchBegan 11",
                                               "GameManager::onTouchBegan 12", "stopAllActions Point :: 13"};
    std::size_t at = 0;
    for (const std::string& l : lines) {
        if (at < expected.size() && l == expected[at]) ++at;
    }
    EXPECT_EQ(at, expected.size()) << "the turn's log lines in order";
    EXPECT_FALSE(hasLog("GameManager::onTouchBegan 13", mark));
    // The fall after 0.3 s, under tag 1.
    platform::Action* fall = b->actionByTag(PuzzlePlay::kTagFall);
    ASSERT_NE(fall, nullptr);
    EXPECT_FLOAT_EQ(fall->duration(), 0.3f);
}

TEST_F(BoardTurnEndTest, AMissileOnItsWayKeepsTheTurnGoingWithoutTheComboSound) {
    fillQuiet();
    unmetMissions(20);
    PuzzlePlay* b = board();
    b->CellFlagA[5][5] = true;
    b->ComboCount = 0;
    const std::size_t mark = logMark();
    const int combos = plays("Combo_1");
    b->CreateBlock_EmptyPos();
    EXPECT_TRUE(hasLog("GameManager::onTouchBegan 12", mark));
    EXPECT_FALSE(hasLog("GameManager::onTouchBegan 13", mark));
    EXPECT_EQ(plays("Combo_1"), combos);
    EXPECT_NE(b->actionByTag(PuzzlePlay::kTagFall), nullptr);
}

TEST_F(BoardTurnEndTest, NextMoveWarnsOnlyAtExactlyFiveMovesLeft) {
    PuzzlePlay* b = board();
    for (int left : {6, 5, 4}) {
        SCOPED_TRACE(left);
        inPlay();
        fillWithMove();
        unmetMissions(20);
        b->setUserMoveCount(20 - left);
        b->ScorePerBlock = 35;
        step(12);  // past the sound's replay interval
        const int warnings = plays("EFF_not_enough_move");
        const std::size_t mark = logMark();
        b->CreateBlock_EmptyPos();
        EXPECT_TRUE(hasLog("PlayPuzzle::is_EndGame_Check 8", mark));
        EXPECT_EQ(plays("EFF_not_enough_move") - warnings, left == 5 ? 1 : 0);
        EXPECT_EQ(b->ScorePerBlock, 10);
        // The player may move again; the HUD stays held until the board says otherwise.
        EXPECT_FALSE(game()->getTouchDisable(TOUCH_DISABLE_SECOND));
        EXPECT_TRUE(game()->getTouchDisable(TOUCH_DISABLE_FIRST));
        EXPECT_EQ(popupRequests(POPUP_FAIL), 0);
    }
}

TEST_F(BoardTurnEndTest, MissionsMetOnTheFirstOfThreeAreasBuildTheNextAreaAfterTheVanish) {
    ASSERT_TRUE(CMapParser::_sm_SharedMapParser->Parser_map(20));  // three areas
    inPlay();
    fillQuiet();
    setLevel({10}, {0}, 30, 3);
    PuzzlePlay* b = board();
    const std::size_t mark = logMark();
    b->CreateBlock_EmptyPos();
    EXPECT_TRUE(hasLog("PlayPuzzle::is_EndGame_Check 1", mark));
    EXPECT_TRUE(hasLog("PlayPuzzle::is_EndGame_Check 2", mark));
    EXPECT_FALSE(hasLog("PlayPuzzle::is_EndGame_Check 4", mark));
    EXPECT_TRUE(game()->getTouchDisable(TOUCH_DISABLE_FIRST));
    EXPECT_TRUE(game()->getTouchDisable(TOUCH_DISABLE_SECOND));
    platform::Action* next = b->actionByTag(PuzzlePlay::kTagAreaChange);
    ASSERT_NE(next, nullptr);
    // The blocks vanish one diagonal after another, 0.07 s apart, each over 0.5 s; the last
    // diagonal is (8, 8).
    const float vanish = 16 * 0.07f + 0.5f;
    EXPECT_NEAR(next->duration(), vanish + 0.1f, 1e-4);
    EXPECT_FALSE(b->getIsMakeEnding());
    EXPECT_TRUE(b->getIsPlayGame());
    // The area changes when the wait is over, not before.
    // An action started now takes its first step in the next frame and is due once its elapsed
    // frames reach the wait.
    const int due = static_cast<int>(std::ceil((vanish + 0.1f) * 60.f - 1e-3f)) + 1;
    step(due - 1);
    EXPECT_EQ(b->getMapSubIndex(), 0);
    step(1);
    EXPECT_EQ(b->getMapSubIndex(), 1);
    EXPECT_FALSE(b->getIsMakeEnding());
    EXPECT_EQ(popupRequests(POPUP_SUCCESS), 0);
}

TEST_F(BoardTurnEndTest, ANewTurnEndStopsAPendingAreaChange) {
    ASSERT_TRUE(CMapParser::_sm_SharedMapParser->Parser_map(20));
    inPlay();
    fillQuiet();
    setLevel({10}, {0}, 30, 3);
    PuzzlePlay* b = board();
    b->CreateBlock_EmptyPos();
    ASSERT_NE(b->actionByTag(PuzzlePlay::kTagAreaChange), nullptr);
    b->CellFlagA[0][0] = true;  // the next still board only keeps the turn going
    b->CreateBlock_EmptyPos();
    EXPECT_EQ(b->actionByTag(PuzzlePlay::kTagAreaChange), nullptr);
}

TEST_F(BoardTurnEndTest, BubbleGunFiresBeforeTheEndSequenceWhichStartsOnTheNextStillBoard) {
    fillQuiet();
    metMissions(20);
    PuzzlePlay* b = board();
    b->setMapIndex(20);  // past the gun's open level
    b->setDeleteBlockCount(85);
    b->setUserFailCount(2);
    const std::size_t mark = logMark();
    b->CreateBlock_EmptyPos();
    EXPECT_TRUE(hasLog("PlayPuzzle::is_EndGame_Check 3", mark));
    EXPECT_TRUE(hasLog("[PuzzlePlay] Serch_CrashBlock_for_BubbleGun", mark));
    EXPECT_FALSE(hasLog("PlayPuzzle::is_EndGame_Check 4", mark));
    EXPECT_EQ(b->getDeleteBlockCount(), 0);
    EXPECT_EQ(b->getUserFailCount(), 0);
    EXPECT_FALSE(b->getIsMakeEnding());
    EXPECT_EQ(logStartingWith("PlayPuzzle::is_EndGame_Check Pick Data = 0, 1, ", mark).size(), 1u);

    // The next still board starts the end sequence, once the shot is gone: its orb and the aim
    // on its cell, which would hold the turn end back.
    b->stopActions();
    for (platform::Node* child : std::vector<platform::Node*>(b->children())) {
        if (child->globalZOrder() == 1000.f) child->removeFromParent();
    }
    for (auto& row : b->CellFlagA) {
        for (bool& f : row) f = false;
    }
    b->setMoving(false);
    b->CreateBlock_EmptyPos();
    EXPECT_TRUE(hasLog("PlayPuzzle::is_EndGame_Check 4", mark));
    EXPECT_TRUE(b->getIsMakeEnding());
    EXPECT_FALSE(b->getIsPlayGame());
    EXPECT_TRUE(b->getMatch3ClearCheck());
    EXPECT_EQ(b->getTutoIndex(), 100);
    ASSERT_NE(b->EndBackdropSprite, nullptr);
    EXPECT_TRUE(b->EndBackdropSprite->isVisible());
    EXPECT_EQ(b->EndBackdropSprite->parent(), b);
    EXPECT_FLOAT_EQ(b->EndBackdropSprite->globalZOrder(), 218.f);
    EXPECT_FLOAT_EQ(b->EndBackdropSprite->scaleX(), 300.f);
    // With moves left: the splash at once, the face after 1.6 s, the bonus after 4.0 s.
    step(1);
    EXPECT_TRUE(hasLog("[PuzzlePlay] Action_AquaSplash", mark));
    step(94);
    EXPECT_FALSE(b->getIsEnddingAction());
    step(2);
    EXPECT_TRUE(b->getIsEnddingAction());
    EXPECT_FALSE(hasLog("[PuzzlePlay] Make_SpecialBlock_GameSuccess", mark));
    step(4 * 60 - 97 + 1);
    EXPECT_TRUE(hasLog("[PuzzlePlay] Make_SpecialBlock_GameSuccess", mark));
    EXPECT_TRUE(b->getSuccessGame());
    // The bonus takes the 20 moves left; its lines use them up one by one as they land.
    EXPECT_EQ(b->EndBonusCount, 20);
    EXPECT_EQ(b->getUserMoveCount(), 0);
}

TEST_F(BoardTurnEndTest, BubbleGunWaitsForItsOpenLevel) {
    fillQuiet();
    metMissions(20);
    PuzzlePlay* b = board();
    b->setMapIndex(3);
    b->setDeleteBlockCount(85);
    const std::size_t mark = logMark();
    b->CreateBlock_EmptyPos();
    EXPECT_FALSE(hasLog("PlayPuzzle::is_EndGame_Check 3", mark));
    EXPECT_TRUE(hasLog("PlayPuzzle::is_EndGame_Check 4", mark));
    EXPECT_EQ(b->getDeleteBlockCount(), 85);
}

TEST_F(BoardTurnEndTest, EndSequenceWithoutMovesLeftRunsFaster) {
    fillQuiet();
    metMissions(20);
    PuzzlePlay* b = board();
    b->setUserMoveCount(20);
    b->CreateBlock_EmptyPos();
    ASSERT_TRUE(b->getIsMakeEnding());
    step(83);
    EXPECT_FALSE(b->getIsEnddingAction());
    step(2);
    EXPECT_TRUE(b->getIsEnddingAction());
}

TEST_F(BoardTurnEndTest, BonusStepFiresWhatIsLeftThenTheResultFollows) {
    fillQuiet();
    metMissions(20);
    PuzzlePlay* b = board();
    b->setMapIndex(7);
    UserSaveData::GetInstance()->setting_Userdata(std::string(1600, '0'));  // level 7 never cleared
    b->setIsMakeEnding(true);
    b->setIsPlayGame(false);
    b->setSuccessGame(true);
    b->setIsEnddingAction(true);
    b->setUserMoveCount(20);
    head()->Rank_Score_2 = 100;
    head()->Rank_Score_3 = 500;
    b->setScore(250);
    b->EndBonusCount = 4;
    b->setUseItemCount_1(3);
    b->setUseItemCount_2(2);
    b->setUseItemCount_3(1);
    b->setUseItemCount_4(1);
    // A special is still on the board: it is fired and the board settles once more.
    b->Blocks[4][4].Special = SPECIAL_ROW;
    std::size_t mark = logMark();
    b->CreateBlock_EmptyPos();
    EXPECT_TRUE(hasLog("PlayPuzzle::is_EndGame_Check 5", mark));
    EXPECT_TRUE(hasLog("PlayPuzzle::is_EndGame_Check 5 Pick Data = 1, 1", mark));
    EXPECT_TRUE(hasLog("PlayPuzzle::is_EndGame_Check 5 - 1", mark));
    EXPECT_FALSE(hasLog("PlayPuzzle::is_EndGame_Check 6", mark));
    EXPECT_TRUE(b->getMoving());

    // Nothing left to fire and no move left: the result.
    b->stopActions();
    b->Blocks[4][4].Special = SPECIAL_NONE;
    b->setMoving(false);
    const int clears = b->getClearMapCount();
    mark = logMark();
    b->CreateBlock_EmptyPos();
    EXPECT_TRUE(hasLog("PlayPuzzle::is_EndGame_Check 6", mark));
    EXPECT_EQ(b->getClearMapCount(), clears + 1);
    const auto success = analytics("Success_stage1");
    ASSERT_EQ(success.size(), 1u);
    EXPECT_EQ(success[0].args, (std::vector<std::string>{"Success_stage1", "first_or_renewal", "7_0", "move_count",
                                                         "7_4", "star_count", "7_2"}));
    const auto items = analytics("use_item1");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].args,
              (std::vector<std::string>{"use_item1", "item_count", "7_5", "move_count", "7_1", "Empty", "Empty"}));
    EXPECT_EQ(popupRequests(POPUP_SUCCESS), 0);
    step(1);
    EXPECT_TRUE(hasLog("[PuzzlePlay] Action_AquaSplash2", mark));
    step(60);
    EXPECT_EQ(popupRequests(POPUP_SUCCESS), 1);
    EXPECT_FALSE(b->getIsEnddingAction());
    // The result's buttons take taps: neither touch-disable flag is left set.
    EXPECT_FALSE(game()->getTouchDisable(TOUCH_DISABLE_FIRST));
    EXPECT_FALSE(game()->getTouchDisable(TOUCH_DISABLE_SECOND));
}

TEST_F(BoardTurnEndTest, NoMoveWhileAStatueFliesDoesNothing) {
    fillQuiet();
    unmetMissions(20);
    PuzzlePlay* b = board();
    b->setIsStatueAction(true);
    b->ShuffleTryCount = 7;
    for (int used : {10, 20}) {  // moves left, then none
        SCOPED_TRACE(used);
        b->setUserMoveCount(used);
        const std::size_t mark = logMark();
        b->CreateBlock_EmptyPos();
        for (const char* line : {"PlayPuzzle::is_EndGame_Check 7", "PlayPuzzle::is_EndGame_Check 8",
                                 "PlayPuzzle::is_EndGame_Check 9", "PlayPuzzle::is_EndGame_Check 1"}) {
            EXPECT_FALSE(hasLog(line, mark)) << line;
        }
        EXPECT_EQ(b->ShuffleTryCount, 7);
        EXPECT_EQ(popupRequests(POPUP_FAIL), 0);
        EXPECT_TRUE(game()->getTouchDisable(TOUCH_DISABLE_SECOND));
    }
}

TEST_F(BoardTurnEndTest, OutOfMovesFailsTheLevelOncePerFailure) {
    fillQuiet();
    unmetMissions(20);
    PuzzlePlay* b = board();
    b->setUserMoveCount(20);
    const int fails = plays("Mission_Fail");
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        const std::size_t mark = logMark();
        b->CreateBlock_EmptyPos();
        EXPECT_TRUE(hasLog("PlayPuzzle::is_EndGame_Check 7", mark));
        EXPECT_EQ(popupRequests(POPUP_FAIL), n);
        EXPECT_EQ(b->getUserFailCount(), n);
        const auto sent = analytics("FailStage");
        ASSERT_EQ(sent.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(sent.back().args, (std::vector<std::string>{"FailStage", "fail_stage", "1", "Empty", "Empty",
                                                              "Empty", "Empty"}));
        UIManager::GetInstance()->CloseAllPopup();
        step(12);
    }
    EXPECT_EQ(plays("Mission_Fail"), fails + 2);
}

TEST_F(BoardTurnEndTest, PendingSecondBlastsOfEitherKindAreSettledSoTheTurnEnds) {
    for (ENUM_SPECIAL_BLOCK_TYPE kind : {SPECIAL_BOTTOM_HIT_1, SPECIAL_BOTTOM_HIT_2}) {
        SCOPED_TRACE(kind);
        inPlay();
        fillQuiet();
        unmetMissions(20);
        PuzzlePlay* b = board();
        b->Blocks[3][6].Special = kind;
        const std::size_t mark = logMark();
        b->CreateBlock_EmptyPos();
        EXPECT_TRUE(hasLog("GameManager::onTouchBegan 14", mark));
        EXPECT_FALSE(hasLog("GameManager::onTouchBegan 16", mark));
        step(1);
        EXPECT_TRUE(hasLog("[PuzzlePlay] Boom_Crash_Part2 2", mark));
        EXPECT_EQ(b->Blocks[3][6].Special, SPECIAL_NONE);
        step(31);  // the second blast lets the board fall 0.5 s later
        EXPECT_TRUE(b->getMoving());
    }
}

TEST_F(BoardTurnEndTest, BusyBoardWaitsAndTriesAgain) {
    fillQuiet();
    unmetMissions(20);
    PuzzlePlay* b = board();
    b->BlockMoveLock[7][1] = true;
    const std::size_t mark = logMark();
    b->CreateBlock_EmptyPos();
    EXPECT_TRUE(hasLog("PlayPuzzle::Is_Actions 1", mark));
    platform::Action* fall = b->actionByTag(PuzzlePlay::kTagFall);
    ASSERT_NE(fall, nullptr);
    EXPECT_FLOAT_EQ(fall->duration(), 0.1f);
    EXPECT_FALSE(hasLog("PlayPuzzle::is_EndGame_Check 8", mark));
}

TEST_F(BoardTurnEndTest, NoMoveLeftOnTheBoardShuffles) {
    fillQuiet();
    unmetMissions(20);
    PuzzlePlay* b = board();
    const int shuffles = plays("Shuffle");
    const std::size_t mark = logMark();
    b->CreateBlock_EmptyPos();
    EXPECT_TRUE(hasLog("PlayPuzzle::is_EndGame_Check 9", mark));
    EXPECT_FALSE(b->IsShuffle);
    EXPECT_TRUE(b->Find_Match_Possible_Block(false));
    EXPECT_EQ(plays("Shuffle"), shuffles + 1);
    EXPECT_NE(b->actionByTag(PuzzlePlay::kTagFall), nullptr);
    EXPECT_LE(b->ShuffleTryCount, 100);
}

}  // namespace
