// The success ending of a won level: the result show, the end bonus and its lines, the firing
// passes, the endings without a line (no move left, no cell to turn) and the hand-over of the
// result.
#include <cmath>
#include <string>
#include <vector>

#include "board_still_fixture.h"
#include "common/SoundManager.h"
#include "fx/FxManager.h"
#include "hud/UIInGameOptionButton.h"
#include "platform/action.h"
#include "platform/shapes.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

// The manifest's length of the result animation, and the time scale it plays at.
constexpr float kResultLength = 2.6f;
// At 1.3 times the speed the 2.6 s animation is over after 2.0 s, so the result show can be
// checked at two separate moments: 2.0 s, when the ending must still wait, and 2.6 s, when it must
// be finished.
constexpr float kResultTimeScale = 1.3f;
// soundCues() finds the bonus sounds by this tag alone, so it has to match the tag the game puts
// on those actions; otherwise the count would not rise with the lines.
constexpr int kSoundTag = 55856737;

class BoardEndingTest : public velmora::test::StillBoardTest {
protected:
    // Counts cells over the whole grid whatever their special kind. The bonus test compares it
    // with a count taken before the bonus, so specials already on the board do not matter.
    static int specials() {
        int n = 0;
        for (const auto& row : board()->Blocks) {
            for (const BlockType& b : row) n += b.Special != SPECIAL_NONE ? 1 : 0;
        }
        return n;
    }
    // EndBonusBlocks mixes the lines with their streaks. Streaks are told apart by being TrailNode
    // objects, and null entries are skipped, so what remains is one node per line.
    static std::vector<platform::Node*> lines() {
        std::vector<platform::Node*> out;
        for (platform::Node* n : board()->EndBonusBlocks) {
            if (n && !dynamic_cast<platform::TrailNode*>(n)) out.push_back(n);
        }
        return out;
    }
    // This is the number of tagged actions running right now, not a total of sounds played.
    // Compare it with a count taken just before the call under test.
    static int soundCues() { return SoundManager::GetInstance()->runningActionCountByTag(kSoundTag); }
    // A board whose only plain blocks are at the given cells (every other cell is off the board).
    void onlyCells(const std::vector<std::pair<int, int>>& cells) {
        fill(std::vector<std::string>(9, "#########"));
        // The third argument cycles through 1, 2 and 3 with column plus row, so two cells next to
        // each other in a row or column never get the same value. Cell (2, 3) gets 1 + 5 % 3 = 3.
        for (const auto& [c, r] : cells) putBlock(c, r, 1 + (c + r) % 3);
    }
    // Closes every popup and waits for the closes to end.
    void closePopups() {
        UIManager::GetInstance()->CloseAllPopup();
        // Closing takes frames, so the loop steps until no popup is open, for at most 120 frames.
        // A failed assertion after it leaves only this helper; the calling test carries on.
        for (int i = 0; i < 120 && UIManager::GetInstance()->IsOpenPopup(); ++i) step(1);
        ASSERT_FALSE(UIManager::GetInstance()->IsOpenPopup());
    }
    // Steps until popup 2 has been asked for once more, at most `seconds`; the frames it took, or -1.
    int stepUntilResult(float seconds) {
        const int limit = framesFor(seconds);
        // The count is read on entry, so a popup requested before the call is not taken for the
        // result. Each pass checks before it steps, so a return of 0 means the request came in the
        // first frame stepped after...
        const int before = popupRequests(POPUP_SUCCESS);
        for (int f = 0; f < limit; ++f) {
            if (popupRequests(POPUP_SUCCESS) > before) return f;
            step(1);
        }
        return -1;
    }
};

// ---- the result show ----------------------------------------------------------------------------

TEST_F(BoardEndingTest, ResultShowSetsTheCoinsAndPlaysTheResultAtItsOwnLength) {
    struct Case {
        const char* name;
        bool coinLevel;
        int clears;  // the hard-level list flags clear count 3
        int coins;
    };
    const Case cases[] = {
        {"plain level", false, 0, 10},
        {"hard level", false, 3, 100},
        {"coin level keeps its coins", true, 3, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inPlay();
        fillQuiet();
        metMissions(20);
        PuzzlePlay* b = board();
        UserSaveData::GetInstance()->setGameClearCount(c.clears);
        b->setIsCoinMission(c.coinLevel);
        // 37 differs from both fixed amounts, so the check after the call can tell a count that
        // was replaced (10 or 100) from one that was kept.
        b->setBreakCoinCount(37);
        b->setIsEnddingAquaSplash(false);
        // Some popup open (one whose close leaves the HUD alone), for the ending to close.
        UIManager::GetInstance()->OpenPopup(POPUP_IN_APP_SHOP);
        const int musicPlays = plays("BGM_Result");
        std::vector<UIInGameMissionInfo*> cells = missionCells();
        ASSERT_EQ(cells.size(), 3u);
        for (UIInGameMissionInfo* cell : cells) {
            ASSERT_NE(cell, nullptr);
            // Starting fully opaque makes the later zero opacity a result of this ending and not
            // something left over from the case before.
            cell->setOpacity(255);
        }

        b->Action_AquaSplash();
        EXPECT_EQ(b->getBreakCoinCount(), c.coins);
        EXPECT_TRUE(b->getSuccessGame());
        EXPECT_EQ(cells[0]->position(), cells[0]->computePosition(1));  // the coin counter's spot
        auto* skeleton = dynamic_cast<platform::SkeletonNode*>(b->SorkaSpine.get());
        ASSERT_NE(skeleton, nullptr);
        EXPECT_EQ(skeleton->parent(), b);
        EXPECT_EQ(skeleton->position(), platform::Vec2(-400.f, -350.f));
        EXPECT_FLOAT_EQ(skeleton->scaleX(), 0.3f);
        EXPECT_FLOAT_EQ(skeleton->globalZOrder(), 300.f);
        ASSERT_NE(skeleton->current(0), nullptr);
        EXPECT_EQ(skeleton->current(0)->name(), "result_02");
        EXPECT_FALSE(skeleton->current(0)->loop());
        EXPECT_FLOAT_EQ(skeleton->current(0)->timeScale(), kResultTimeScale);

        step(framesFor(0.5f));
        EXPECT_EQ(cells[1]->opacity(), 0);
        EXPECT_EQ(cells[2]->opacity(), 0);
        EXPECT_FALSE(UIManager::GetInstance()->IsOpenPopup()) << "every popup closed";
        const auto music = soundPlays("sound/BGM_Result.ogg");
        ASSERT_EQ(plays("BGM_Result"), musicPlays + 1);
        EXPECT_TRUE(music.back().loop);

        // Not at the faster play's end (L / 1.3), but at the animation's own length.
        step(framesFor(kResultLength / kResultTimeScale) - framesFor(0.5f));
        // Both waits are differences of frame counts measured from the start of the show, so they
        // add up to exactly framesFor(2.0 s) here and framesFor(2.6 s) below, with no rounding
        // error piling up.
        EXPECT_FALSE(b->getIsEnddingAquaSplash());
        EXPECT_EQ(skeleton->parent(), b);
        step(framesFor(kResultLength) - framesFor(kResultLength / kResultTimeScale));
        EXPECT_TRUE(b->getIsEnddingAquaSplash());
        // The skeleton is off the board now, so it is reached through SorkaSpine, which still
        // refers to it.
        EXPECT_EQ(b->SorkaSpine->parent(), nullptr);
    }
}

// ---- the bonus ----------------------------------------------------------------------------------

TEST_F(BoardEndingTest, BonusLinesTurnPlainBlocksIntoSpecialsAndEndTheBonus) {
    struct Case {
        const char* name;
        int moves;
        int used;
        int plainCells;  // 0: the full quiet board
        int lines;
    };
    const Case cases[] = {
        {"one move left", 20, 19, 0, 1},
        {"four moves left", 20, 16, 0, 4},
        // More moves than cells: the surplus makes nothing, but the moves still end as used.
        {"more moves than cells", 20, 14, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inPlay();
        if (c.plainCells == 0) {
            fillQuiet();
        } else {
            // Two cells, matching the plainCells value of the one case that comes here; the field
            // itself only selects the branch.
            onlyCells({{1, 1}, {6, 5}});
        }
        metMissions(c.moves);
        PuzzlePlay* b = board();
        b->setUserMoveCount(c.used);
        b->setIsEnddingAction(true);
        const int before = specials();
        const int cues = soundCues();
        const std::size_t mark = logMark();

        b->Make_SpecialBlock_GameSuccess();
        // EndBonusCount follows the moves left and not the lines made: with 14 of 20 moves used it
        // is 6, although only two cells can take a line.
        EXPECT_EQ(b->EndBonusCount, c.moves - c.used);
        EXPECT_EQ(lines().size(), std::size_t(c.lines));
        EXPECT_EQ(b->EndBonusBlocks.size(), std::size_t(2 * c.lines));  // a line and a streak each
        EXPECT_EQ(soundCues(), cues + c.lines);
        // A line stays hidden until its own start delay is over, and no frame has been stepped
        // yet.
        for (platform::Node* line : lines()) EXPECT_FALSE(line->isVisible());

        // Line k starts after 0.2 + 0.2 k s and lands 0.6 s later.
        const float lastLanding = 0.2f + 0.2f * float(c.lines - 1) + 0.6f;
        // One line lands at 0.8 s, two end at 1.0 s and four at 1.4 s. The extra frame lets the
        // last landing take effect before the counts are read.
        step(framesFor(lastLanding) + 1);
        EXPECT_EQ(specials(), before + c.lines);
        EXPECT_EQ(b->EndBonusMade, c.lines);
        // Each landing uses up one move, so two lines after 14 used moves give 16 here. The jump
        // to the full 20 comes only with the end of the bonus.
        EXPECT_EQ(b->getUserMoveCount(), c.used + c.lines);
        for (const auto& row : b->Blocks) {
            for (const BlockType& blk : row) {
                if (blk.Special == SPECIAL_NONE) continue;
                EXPECT_TRUE(blk.Special == SPECIAL_ROW || blk.Special == SPECIAL_COLUMN || blk.Special == SPECIAL_BOMB);
            }
        }
        EXPECT_FALSE(hasLog("Call Make_SpecialBlock_GameSuccess_End", mark));

        const float endStep = 0.2f + 0.2f * float(c.lines) + 1.5f;
        // Together with the frame added after the last landing, this stops one frame short of the
        // end step, so the single step that follows pins the end to its exact frame. For four
        // lines the end step is 0.2 + 0.8 + 1.5 = 2.5 s.
        step(framesFor(endStep) - framesFor(lastLanding) - 2);
        EXPECT_FALSE(hasLog("Call Make_SpecialBlock_GameSuccess_End", mark));
        step(1);
        EXPECT_TRUE(hasLog("Call Make_SpecialBlock_GameSuccess_End", mark));
        EXPECT_EQ(b->getUserMoveCount(), c.moves) << "no move is left once the bonus ends";
        EXPECT_TRUE(b->getIsEnddingCrash());
        // Drops the board's pending actions, so that the rest of this ending does not run on into
        // the next case.
        b->stopActions();
    }
}

TEST_F(BoardEndingTest, LineTurnsTowardsItsBlock) {
    // The board moved up puts the block above the move counter, where the line points back.
    for (float lift : {0.f, 3000.f}) {
        SCOPED_TRACE(lift);
        inPlay();
        PuzzlePlay* b = board();
        const platform::Vec2 home = b->position();
        b->setPosition(home + platform::Vec2(0.f, lift));
        onlyCells({{2, 3}});
        metMissions(20);
        b->setUserMoveCount(19);
        b->Make_SpecialBlock_GameSuccess();
        ASSERT_EQ(lines().size(), 1u);
        // The move counter is converted into the board's own space, the space BlockPos is compared
        // in. Lifting the board therefore moves this start point down relative to the blocks.
        const platform::Vec2 from = b->toLocal(UIManager::GetInstance()->GetMoveCountPosition());
        const platform::Vec2 to = b->BlockPos[3][2];
        platform::Vec2 u = to - from;
        // The arc cosine sees only the horizontal share of the direction, so (3, 4) and (3, -4)
        // would both give about 53 degrees. Reversing the upward one to (-3, -4) gives about 127
        // instead. A block straight above is not reversed.
        if (to.y > from.y && to.x != from.x) u = from - to;
        // Makes sure that each lift really produces the direction it is meant to cover.
        EXPECT_EQ(to.y > from.y, lift > 0.f);
        const float expected = std::acos(u.x / std::sqrt(u.x * u.x + u.y * u.y)) * 180.f / 3.14159f;
        EXPECT_NEAR(lines()[0]->rotation(), expected, 1e-3);
        EXPECT_EQ(lines()[0]->position(), from);
        b->stopActions();
        b->setPosition(home);
    }
}

// ---- an ending without a line -------------------------------------------------------------------

TEST_F(BoardEndingTest, EndingWithoutALineStillReachesTheResult) {
    struct Case {
        const char* name;
        int used;  // of 20 moves
        bool plainCells;
    };
    const Case cases[] = {
        {"no move left", 20, true},
        {"moves left but no cell to turn", 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closePopups();
        inPlay();
        if (c.plainCells) {
            fillQuiet();
        } else {
            fill(std::vector<std::string>(9, "#########"));
        }
        metMissions(20);
        PuzzlePlay* b = board();
        b->setUserMoveCount(c.used);
        const int requests = popupRequests(POPUP_SUCCESS);
        b->CreateBlock_EmptyPos();
        ASSERT_TRUE(b->getIsMakeEnding());
        // The bonus comes after 2.5 s (no move left) or 4.0 s.
        step(framesFor(c.used == 20 ? 2.5f : 4.0f));
        EXPECT_TRUE(b->EndBonusBlocks.empty());
        // The moves count as used up even when no line was made: the second case goes from 15 to
        // 20 with an empty bonus.
        EXPECT_EQ(b->getUserMoveCount(), 20);
        // With no line to land, this pending action is what is left on the board to carry the
        // ending on.
        ASSERT_NE(b->actionByTag(PuzzlePlay::kTagFall), nullptr);
        EXPECT_GE(stepUntilResult(10.f), 0) << "the ending reaches the result without a tap";
        EXPECT_EQ(popupRequests(POPUP_SUCCESS), requests + 1);
        EXPECT_EQ(b->EndHandOver, "popup 2");
    }
}

// ---- the firing pass ----------------------------------------------------------------------------

TEST_F(BoardEndingTest, FiringPassFiresEverySpecialButTheUnfiredKind) {
    const auto kUnfired = ENUM_SPECIAL_BLOCK_TYPE(10);
    // The answer and the scheduled fall are separate results. With only the unfired kind left the
    // pass answers true but schedules nothing; with nothing left after the bonus it answers false
    // and still schedules.
    struct Case {
        const char* name;
        std::vector<ENUM_SPECIAL_BLOCK_TYPE> specials;  // at (1, 1), (4, 4), (7, 2) …
        bool missileTarget;
        bool bonusRunning;
        bool answer;
        bool fallScheduled;
    };
    const Case cases[] = {
        {"specials fire", {SPECIAL_ROW, SPECIAL_COLUMN, SPECIAL_BOMB}, false, true, true, true},
        {"only the unfired kind", {kUnfired}, false, false, true, false},
        {"a missile target pending", {}, true, true, true, true},
        {"nothing left during the bonus", {}, false, true, false, false},
        {"nothing left after the bonus", {}, false, false, false, true},
    };
    const std::pair<int, int> at[] = {{1, 1}, {4, 4}, {7, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inPlay();
        fillQuiet();
        PuzzlePlay* b = board();
        b->setIsEnddingAction(c.bonusRunning);
        // The pairs hold column then row, while Blocks is indexed by row first, so (7, 2) becomes
        // Blocks[2][7].
        for (std::size_t i = 0; i < c.specials.size(); ++i) b->Blocks[at[i].second][at[i].first].Special = c.specials[i];
        b->CellFlagA[3][3] = c.missileTarget;
        // All three are raised beforehand, so the check after the call proves that the pass
        // cleared them.
        b->StoneInfectionRemoved = b->IceInfectionRemoved = b->HasGoodInfection = true;
        b->setIsEnddingCrash(false);
        const int rows = b->getBreakSpecialLineWidth();

        EXPECT_EQ(b->Make_SpecialBlock_GameSuccess_CrashBlock(), c.answer);
        EXPECT_FALSE(b->StoneInfectionRemoved || b->IceInfectionRemoved || b->HasGoodInfection);
        EXPECT_TRUE(b->getIsEnddingCrash());
        platform::Action* fall = b->actionByTag(PuzzlePlay::kTagFall);
        EXPECT_EQ(fall != nullptr, c.fallScheduled);
        // Three specials give three delayed firings plus the fall, four actions in all. The single
        // unfired special adds none.
        EXPECT_EQ(b->runningActionCount(), (c.fallScheduled ? 1 : 0) + (c.specials.size() > 1 ? 3 : 0));
        if (c.specials.size() > 1) {
            // 0, 0.05 and 0.1 s.
            step(framesFor(0.1f));
            // Three specials went off, but only the row one adds to this counter.
            EXPECT_EQ(b->getBreakSpecialLineWidth(), rows + 1);
        }
        // The name is a C string, so one side is turned into std::string to compare the text and
        // not the pointers.
        if (c.name == std::string("nothing left after the bonus")) {
            step(framesFor(0.3f));
            EXPECT_FALSE(b->getIsEnddingCrash());
        }
        b->stopActions();
        // Set by hand for the missile case, so it is taken back before the next board is built.
        b->CellFlagA[3][3] = false;
    }
}

// ---- the hand-over ------------------------------------------------------------------------------

TEST_F(BoardEndingTest, ResultGoesToTheSavingOverlayWhileThePiggyBankIsOpen) {
    struct Case {
        const char* name;
        int clears;
        bool tutorialDone;
        bool overlay;
    };
    const Case cases[] = {
        {"piggy bank not open", 0, true, false},
        {"open, its tutorial not done", 2, false, false},
        {"open with its tutorial done", 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before ends with popup 2 requested, so the popups are closed before this case
        // takes its counts.
        closePopups();
        inPlay();
        UserSaveData* save = UserSaveData::GetInstance();
        save->setGameClearCount(c.clears);
        DataInfo* open = save->GetDataInfo(UserSaveData::OPEN_INFO);
        ASSERT_NE(open, nullptr);
        open->SetFinishEventInfo(DataInfo::OPEN_PIGGY_BANK, c.tutorialDone);
        PuzzlePlay* b = board();
        b->setIsEnddingAction(true);
        const int requests = popupRequests(POPUP_SUCCESS);
        const int handOvers = b->EndHandOverCount;
        const std::size_t mark = logMark();

        b->Delay_Result_UI_Action();
        EXPECT_FALSE(b->getIsEnddingAction());
        EXPECT_EQ(hasLog("[SaveCoinPiggyBankFx] RunShowSaveCoinFx", mark), c.overlay);
        // Checked before any frame is stepped: the direct way asks for the popup within the call,
        // while the overlay way must not have asked yet.
        EXPECT_EQ(popupRequests(POPUP_SUCCESS), requests + (c.overlay ? 0 : 1)) << "the board opens popup 2 itself";
        EXPECT_EQ(b->EndHandOverCount, handOvers + 1);
        EXPECT_EQ(b->EndHandOver, c.overlay ? "overlay 4" : "popup 2");
        if (c.overlay) {
            EXPECT_GE(stepUntilResult(8.f), 0) << "the saving overlay opens popup 2 at its end";
        }
        // An exact count, so it also catches the board and the overlay both asking for the popup.
        EXPECT_EQ(popupRequests(POPUP_SUCCESS), requests + 1) << "popup 2 opens either way";
    }
}

TEST_F(BoardEndingTest, WonLevelRunsTheWholeEndingToTheResult) {
    fillQuiet();
    metMissions(20);
    PuzzlePlay* b = board();
    // Three of the 20 moves are left, which gives three lines and a bonus of 0.2 + 0.6 + 1.5 = 2.3
    // s.
    b->setUserMoveCount(17);
    b->CreateBlock_EmptyPos();
    ASSERT_TRUE(b->getIsMakeEnding());
    const int frames = stepUntilResult(60.f);
    ASSERT_GE(frames, 0) << "the ending reaches the result";
    // The bonus starts after 4.0 s; its three lines end it 2.3 s later, and the firings follow.
    EXPECT_GT(frames, framesFor(4.0f + 2.3f));
    EXPECT_EQ(b->EndBonusMade, 3);
    EXPECT_EQ(b->EndBonusCount, 3);
    EXPECT_EQ(b->getUserMoveCount(), 20);
    EXPECT_FALSE(b->getIsEnddingAction());
    // The win must be reported exactly once over the whole ending, however many passes it runs
    // through.
    EXPECT_EQ(analytics("Success_stage1").size(), 1u);
}

}  // namespace
