// The demo board's ending: the end check by mission kind, the ending start and its timers, the
// celebration, the bonus lines, the blast step, the result and the instant firing of the skips.
//
// The board is a bare demo board in the running scene, stepped at 1/60 s; the tests fill only the
// cells they need and watch the records, flags, sounds and log.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "board/EndBonusLines.h"
#include "demo_board_fixture.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

using platform::SpriteNode;

// A chosen candidate holds this special type from the bonus call until its line lands and makes it
// a clearer. With four lines, four blocks hold it at once and none is left at 1.45 s.
constexpr int kOnItsWay = 10;
// The analytics line a stage success would log.
constexpr const char* kSuccessEvent = "FirebaseAnalytics_SendLog ::  Success_stage";

class DemoBoardEndingTest : public velmora::test::DemoBoardFixture {
protected:
    // A fatal failure here keeps the test body from running, so the tests may use m_board without
    // checking it for null.
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        step(1);
        m_board = makeDemoBoard();
        installDemoArea();
        step(1);
    }

    // A plain block on a board cell.
    SpriteNode* put(int col, int row, int type, int special = 0, int top = 0) {
        SpriteNode* sprite = putDemoBlock(m_board, col, row, type, special, top);
        // The helper takes the column first, but the board's arrays are indexed by row first:
        // put(3, 2, ...) marks m_bUseBlock[2][3].
        m_board->m_bUseBlock[row][col] = true;
        return sprite;
    }
    // `n` plain candidates of the bonus along the bottom rows.
    void putCandidates(int n) {
        // Nine blocks fill a row before the next one starts at column 0. The five colours repeat
        // in steps that never give two side-by-side or stacked neighbours the same type: i, i + 1
        // and i + 9 all differ modulo 5.
        for (int i = 0; i < n; ++i) put(i % 9, i / 9, BLOCK_COLOR_1 + i % 5);
    }
    // The two lists run in parallel: counts[i] is the target of kinds[i], so both need the same
    // length.
    void setMissions(std::vector<int> kinds, std::vector<int> counts) {
        demoHeader().Target_Type = std::move(kinds);
        demoHeader().Target_Count = std::move(counts);
    }
    // The board stores moves used, not moves left. With the limit fixed at 10, setMovesLeft(4)
    // stores 6, and each landing line then raises that number by one. `left` has to stay within 0
    // to 10.
    void setMovesLeft(int left) {
        demoHeader().Move_Count = 10;
        m_board->setUserMoveCount(10 - left);
    }
    // Steps until `seconds` after the moment of the call (an action's first step comes in the
    // next frame).
    void advance(float seconds) { step(int(seconds * 60.f + 0.5f)); }
    int plays(const std::string& name) const { return int(soundPlays("sound/" + name + ".ogg").size()); }
    int specialsOf(int special) const {
        int n = 0;
        for (const auto& row : m_board->m_Block) {
            for (const BlockTypeTuto& b : row) n += b.m_eSpecialType == special ? 1 : 0;
        }
        return n;
    }
    // The tests do not fix which direction a landed line gives its block, so row and column
    // clearers are counted together.
    int clearers() const { return specialsOf(SPECIAL_ROW) + specialsOf(SPECIAL_COLUMN); }
    // This looks the action up by its tag, so it tells that a fall is scheduled but not when it is
    // due.
    bool fallPending() const { return m_board->actionByTag(PuzzlePlaytuto::kTagFallStart) != nullptr; }
    bool boardEmpty() const {
        for (const auto& row : m_board->m_Block) {
            for (const BlockTypeTuto& b : row) {
                // Both halves of the record must be cleared. A cell of type 0 that still holds a
                // sprite counts as filled.
                if (b.m_pSprite || b.m_eBlockType != 0) return false;
            }
        }
        return true;
    }

    // This class never deletes the board. Loops that need a fresh one take the old board out of
    // the scene and assign the new one at once, so sprite or action pointers taken from the old
    // board must not be carried into the next round.
    PuzzlePlaytuto* m_board = nullptr;
};

// ---- the end check --------------------------------------------------------------------------------

TEST_F(DemoBoardEndingTest, TheEndCheckJudgesEachMissionKindByItsOwnCounter) {
    struct Case {
        const char* what;
        int kind;
        int target;
        // A plain function pointer, so the lambdas in the table cannot capture anything and reach
        // the board only through their argument.
        void (*prepare)(PuzzlePlaytuto*);
        bool met;
    };
    auto none = [](PuzzlePlaytuto*) {};
    // Colour kind k reads entry k - 1: kind 1 uses index 0 and kind 7 uses index 6. Removed blocks
    // and flights are added together, so 2 + 1 meets a target of 3 while 2 alone does not. The
    // last two rows fix the limit for unlisted kinds, where the target of 0 plays no part: 9999
    // fails and 10000 passes.
    const Case cases[] = {
        {"an empty slot", 0, 5, none, true},
        {"colour 1 short of its target", 1, 3, [](PuzzlePlaytuto* b) { b->m_nBreakBlock[0] = 2; }, false},
        {"colour 1 with the flights counted", 1, 3,
         [](PuzzlePlaytuto* b) { b->m_nBreakBlock[0] = 2; b->m_nBreakBlockAfter[0] = 1; }, true},
        {"colour 7, the last counter", 7, 2, [](PuzzlePlaytuto* b) { b->m_nBreakBlock[6] = 2; }, true},
        // Kinds 8 and 9 have no counter: they stay 0 whatever lies beyond the seventh entry.
        {"kind 8 with a target", 8, 1, [](PuzzlePlaytuto* b) { b->m_nBreakBlockAfter[0] = 50; }, false},
        {"kind 9 with a target", 9, 1, [](PuzzlePlaytuto* b) { b->m_nBreakBlockAfter[1] = 50; }, false},
        {"kind 8 without a target", 8, 0, none, true},
        {"kind 9 without a target", 9, 0, none, true},
        {"score reached", 10, 500, [](PuzzlePlaytuto* b) { b->setScore(500); }, true},
        {"ice left", 20, 1, [](PuzzlePlaytuto* b) { b->m_Ice[3][3].m_eIceType = ICE_ICE; }, false},
        {"no ice left", 20, 1, [](PuzzlePlaytuto* b) { b->m_Ice[3][3].m_eIceType = ICE_WEEDS; }, true},
        {"bombs short", 52, 2, [](PuzzlePlaytuto* b) { b->setBreakSpecialBoom(1); }, false},
        {"bombs reached", 52, 2, [](PuzzlePlaytuto* b) { b->setBreakSpecialBoom(2); }, true},
        {"area infection left", 90, 1, [](PuzzlePlaytuto* b) { b->m_Block[2][2].m_eBlockType = BLOCK_AREA_INFECTION; },
         false},
        {"statue of size 1 listed", 141, 1, [](PuzzlePlaytuto* b) { b->m_vecStatue.push_back(Object_StatueTuto{nullptr, 1}); },
         false},
        {"only other statues listed", 141, 1,
         [](PuzzlePlaytuto* b) { b->m_vecStatue.push_back(Object_StatueTuto{nullptr, 0}); }, true},
        {"unlisted kind below 10000", 60, 0, [](PuzzlePlaytuto* b) { b->setScore(9999); }, false},
        {"unlisted kind at 10000", 60, 0, [](PuzzlePlaytuto* b) { b->setScore(10000); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new board, since counters, ice, statues and score set by one row would
        // otherwise count in the next.
        m_board->removeFromParent();
        m_board = makeDemoBoard();
        setMissions({c.kind}, {c.target});
        c.prepare(m_board);
        EXPECT_EQ(m_board->is_EndGame_Check(), c.met);
    }
}

TEST_F(DemoBoardEndingTest, GoodInfectionIsMetOnlyWhenEveryBoardCellIsInfected) {
    setMissions({130}, {40});
    // All use flags are cleared first, so that exactly the cells marked below belong to the board.
    for (auto& row : m_board->m_bUseBlock) std::fill(std::begin(row), std::end(row), false);
    int cells = 0;
    for (int r = 0; r < 9 && cells < 40; ++r) {
        // Both loops test the count, so marking stops in the middle of a row: rows 0 to 3 give 36
        // cells, and columns 0 to 3 of row 4 bring it to 40, the same number as the target.
        for (int c = 0; c < 9 && cells < 40; ++c, ++cells) {
            m_board->m_bUseBlock[r][c] = true;
            m_board->m_Ice[r][c].m_eIceType = ICE_GOOD_INFECTION;
        }
    }
    EXPECT_TRUE(m_board->is_EndGame_Check());
    m_board->m_Ice[0][0].m_eIceType = ICE_NONE;  // 39 of 40
    EXPECT_FALSE(m_board->is_EndGame_Check());
}

TEST_F(DemoBoardEndingTest, TheEndCheckNeedsEveryMissionAndWaitsForAFlyingStatue) {
    // Without missions, and without a header, the level is over at once.
    setMissions({}, {});
    EXPECT_TRUE(m_board->is_EndGame_Check());
    // This removes the header itself, not just its missions, so the check has to cope with having
    // nothing to read.
    CMapParser::_sm_SharedMapParser->m_pMapDataLightTuto.reset();
    EXPECT_TRUE(m_board->is_EndGame_Check());

    // setMissions writes into the header that the reset took away, so an area must be installed
    // again first.
    installDemoArea();
    // A failed first mission fails the check, and so does a failed last one.
    setMissions({10, 0}, {1, 0});
    EXPECT_FALSE(m_board->is_EndGame_Check());
    // Kind 0 is met whatever its target, so only the score mission can fail. Placing it last shows
    // that the check does not stop at the first mission that is met.
    setMissions({0, 10}, {0, 1});
    EXPECT_FALSE(m_board->is_EndGame_Check());
    m_board->setScore(1);
    EXPECT_TRUE(m_board->is_EndGame_Check());
    // The score mission was met just above, so the statue flag alone turns the answer to false
    // here.
    m_board->setIsStatueAction(true);
    EXPECT_FALSE(m_board->is_EndGame_Check());
}

// ---- the ending start -------------------------------------------------------------------------------

TEST_F(DemoBoardEndingTest, TheEndingStartsOnceAndNeverTouchesTheGamesBubbleGun) {
    GameManager* game = GameManager::PeekInstance();
    ASSERT_NE(game, nullptr);
    // Gives a known starting value, so the two later checks show that the ending start and its
    // delayed action both left the flag alone.
    game->setIsBubbleGunAction(false);
    setMissions({}, {});
    setMovesLeft(3);
    put(4, 4, BLOCK_COLOR_1);
    m_board->setDeleteBlockCount(20);  // many removals: the game board's gate would hold here
    // Raised by hand so that finding it false after the call shows a change.
    m_board->m_bStartActionDone = true;

    m_board->runLastAreaEnding();
    EXPECT_FALSE(game->getIsBubbleGunAction());
    EXPECT_TRUE(m_board->getIsMakeEnding());
    EXPECT_EQ(m_board->getTutoIndex(), 100);
    EXPECT_FALSE(m_board->m_bStartActionDone);
    ASSERT_NE(m_board->m_pEndingNode, nullptr);
    // Kept for comparison: after the second call the same pointer shows that no new ending node
    // was made.
    platform::Node* dimmer = m_board->m_pEndingNode;

    // A second settle before the ending action starts nothing more.
    m_board->runLastAreaEnding();
    EXPECT_FALSE(m_board->getIsEnddingAction());
    EXPECT_EQ(m_board->m_pEndingNode, dimmer);

    // 1.55 s is 93 frames, just before the action due at 1.6 s; the six frames after it bring the
    // clock to 1.65 s.
    advance(1.55f);
    EXPECT_FALSE(m_board->getIsEnddingAction());
    advance(0.1f);
    EXPECT_TRUE(m_board->getIsEnddingAction());
    EXPECT_FALSE(game->getIsBubbleGunAction());
}

TEST_F(DemoBoardEndingTest, TheTimersOfTheEndingStartDependOnTheMovesLeft) {
    struct Case {
        int movesLeft;
        // Both times count from the call of runLastAreaEnding, not from each other.
        float actionAt;
        float bonusAt;
    };
    for (const Case& c : {Case{2, 1.6f, 3.0f}, Case{0, 1.4f, 1.5f}}) {
        SCOPED_TRACE(c.movesLeft);
        m_board->removeFromParent();
        m_board = makeDemoBoard();
        setMissions({}, {});
        setMovesLeft(c.movesLeft);
        m_board->m_bStartActionDone = true;
        // Taken anew for each case, because the bonus message of the previous case is still in the
        // log.
        const std::size_t mark = logMark();
        m_board->runLastAreaEnding();
        advance(c.actionAt - 0.05f);
        EXPECT_FALSE(m_board->getIsEnddingAction());
        advance(0.1f);
        EXPECT_TRUE(m_board->getIsEnddingAction());
        // The bonus on an empty board logs that it found no block.
        const std::string noBlock = "[PuzzlePlaytuto] Make_SpecialBlock_GameSuccess: no block for the bonus";
        // The clock stands at actionAt + 0.05 s here and must come to bonusAt - 0.05 s. With two
        // moves left this steps 1.3 s, from 1.65 to 2.95 s. With none left the difference is zero,
        // so no frame is stepped and the check is made at 1.45 s.
        advance(c.bonusAt - c.actionAt - 0.1f);
        EXPECT_FALSE(hasLog(noBlock, mark));
        advance(0.1f);
        EXPECT_TRUE(hasLog(noBlock, mark));
    }
}

// ---- the celebration ----------------------------------------------------------------------------------

TEST_F(DemoBoardEndingTest, TheCelebrationHopsTheBlocksAndFliesTheLogoPiecesToTheirTargets) {
    SpriteNode* block = put(3, 2, BLOCK_COLOR_2);
    ASSERT_NE(block, nullptr);
    const platform::Vec2 centre = m_board->m_posCell[2][3];
    m_board->Action_AquaSplash();
    EXPECT_EQ(plays("Growing Bubbles"), 1);

    SpriteNode* pieces[24];
    for (int i = 0; i < 24; ++i) {
        pieces[i] = m_board->m_pLogoSprite[i];
        ASSERT_NE(pieces[i], nullptr) << i;
        EXPECT_EQ(pieces[i]->globalZOrder(), 2000.f) << i;
    }
    platform::Runtime& rt = platform::Runtime::instance();
    // The middle of the visible screen, moved into the board's own coordinates. Pair 5 has its
    // target at x - 210 and y -20, which gives the start values x - 230 and y -220 checked below.
    const float x = rt.visibleOrigin().x + rt.visibleSize().width / 2.f - m_board->position().x;
    // Pieces 10 and 11 start 20 left of and 200 below their shared target.
    EXPECT_NEAR(pieces[10]->position().x, x - 230.f, 0.01f);
    EXPECT_NEAR(pieces[11]->position().y, -220.f, 0.01f);

    // Row 2 waits 0.16 s, then the block rises.
    advance(0.15f);
    EXPECT_NEAR(block->position().y, centre.y, 0.01f);
    advance(0.25f);
    EXPECT_GT(block->position().y, centre.y + 5.f);

    // Pair 5 leaves after 0.15 s and arrives 0.5 s later; it holds until 1.75 s.
    advance(0.4f);
    for (int i : {10, 11}) {
        // At 0.8 s the pair has been at its target since 0.65 s, and both pieces must stand on the
        // same spot.
        EXPECT_NEAR(pieces[i]->position().x, x - 210.f, 0.01f) << i;
        EXPECT_NEAR(pieces[i]->position().y, -20.f, 0.01f) << i;
        EXPECT_EQ(pieces[i]->opacity(), 255) << i;
    }
    advance(1.5f);  // 2.45 s: pair 5 has left
    EXPECT_NEAR(block->position().x, centre.x, 0.01f);
    EXPECT_NEAR(block->position().y, centre.y, 0.01f);
    // The pieces leave upwards from their hold at y -20 and fade out on the way, from 255 to 0.
    EXPECT_GT(pieces[10]->position().y, 150.f);
    EXPECT_EQ(pieces[10]->opacity(), 0);

    // A second celebration reuses the pieces.
    m_board->Action_AquaSplash();
    // The pointers must match those saved before the first flight, so a second run creates no
    // further sprites for these slots.
    for (int i = 0; i < 24; ++i) EXPECT_EQ(m_board->m_pLogoSprite[i], pieces[i]) << i;
}

// ---- the bonus ----------------------------------------------------------------------------------------

TEST_F(DemoBoardEndingTest, FourMovesLeftSendFourLinesThatTurnCandidatesIntoClearers) {
    setMovesLeft(4);
    // Six candidates for four moves: the moves set the number of lines, and two blocks stay plain.
    putCandidates(6);
    const int score = m_board->getScore();
    const std::size_t mark = logMark();
    m_board->Make_SpecialBlock_GameSuccess();

    ASSERT_EQ(m_board->m_vecBonusLine.size(), 4u);
    // The targets are marked within the call itself, while every line is still hidden.
    EXPECT_EQ(specialsOf(kOnItsWay), 4);
    EXPECT_EQ(m_board->m_nRemainMoveCount, 4);
    for (platform::Node* line : m_board->m_vecBonusLine) EXPECT_FALSE(line->isVisible());
    // With lines on their way no fall may be waiting yet; compare the bonus without lines, which
    // schedules one at once.
    EXPECT_FALSE(fallPending());

    // Line j leaves at 0.2 + 0.2 j s and lands 0.6 s later.
    advance(0.25f);
    EXPECT_TRUE(m_board->m_vecBonusLine[0]->isVisible());
    EXPECT_FALSE(m_board->m_vecBonusLine[1]->isVisible());
    advance(0.5f);  // 0.75 s
    EXPECT_EQ(clearers(), 0);
    advance(0.1f);  // 0.85 s
    EXPECT_EQ(clearers(), 1);
    // One landing spends one move: the used count goes from 6 to 7, and reaches 10 after the
    // fourth.
    EXPECT_EQ(m_board->getUserMoveCount(), 7);
    // A landed line sets its entry to null but does not shorten the list, so the size is still 4
    // at 0.95 s and code that walks the list has to expect null entries.
    EXPECT_EQ(m_board->m_vecBonusLine[0], nullptr);
    advance(0.1f);  // 0.95 s
    EXPECT_EQ(m_board->m_vecBonusLine.size(), 4u);
    advance(0.1f);  // 1.05 s: the list is emptied
    EXPECT_TRUE(m_board->m_vecBonusLine.empty());
    advance(0.4f);  // 1.45 s: every line has landed
    EXPECT_EQ(clearers(), 4);
    EXPECT_EQ(specialsOf(kOnItsWay), 0);
    EXPECT_EQ(m_board->getUserMoveCount(), 10);
    // Each landing pays 200 points, 800 in all; the two blocks left plain add nothing.
    EXPECT_EQ(m_board->getScore() - score, 4 * 200);
    EXPECT_EQ(plays("Bubble_Gun"), 4);

    advance(1.0f);  // 2.45 s
    EXPECT_FALSE(hasLog("Call Make_SpecialBlock_GameSuccess_End", mark));
    advance(0.1f);  // 2.55 s
    EXPECT_TRUE(hasLog("Call Make_SpecialBlock_GameSuccess_End", mark));
    EXPECT_TRUE(m_board->getIsEnddingCrash());
}

TEST_F(DemoBoardEndingTest, MoreMovesThanCandidatesStillBringTheBlastStep) {
    // The two candidates are the limit here, so three of the five moves get no line and the blast
    // step must not wait for them.
    setMovesLeft(5);
    putCandidates(2);
    const std::size_t mark = logMark();
    m_board->Make_SpecialBlock_GameSuccess();
    EXPECT_EQ(m_board->m_vecBonusLine.size(), 2u);
    advance(0.55f);
    EXPECT_EQ(m_board->m_vecBonusLine.size(), 2u);
    advance(0.1f);  // 0.65 s
    EXPECT_TRUE(m_board->m_vecBonusLine.empty());
    // The blast step follows the number of lines sent, not the moves: it comes between 2.05 and
    // 2.15 s for two lines, and between 2.45 and 2.55 s for four. That fits 0.2 s more for each
    // line.
    advance(1.4f);  // 2.05 s
    EXPECT_FALSE(hasLog("Call Make_SpecialBlock_GameSuccess_End", mark));
    advance(0.1f);  // 2.15 s
    EXPECT_TRUE(hasLog("Call Make_SpecialBlock_GameSuccess_End", mark));
}

TEST_F(DemoBoardEndingTest, ABonusWithoutLinesFallsSoonAfter) {
    struct Case {
        const char* what;
        int movesLeft;
        int candidates;
    };
    for (const Case& c : {Case{"no move left", 0, 6}, Case{"no candidate", 4, 0}}) {
        SCOPED_TRACE(c.what);
        m_board->removeFromParent();
        m_board = makeDemoBoard();
        setMovesLeft(c.movesLeft);
        putCandidates(c.candidates);
        put(8, 8, BLOCK_STONE);  // not a candidate
        m_board->Make_SpecialBlock_GameSuccess();
        EXPECT_TRUE(m_board->m_vecBonusLine.empty());
        EXPECT_EQ(specialsOf(kOnItsWay), 0);
        // Only the address is kept for the comparisons below; the action may be gone by then and
        // must not be used through this pointer.
        platform::Action* fall = m_board->actionByTag(PuzzlePlaytuto::kTagFallStart);
        ASSERT_NE(fall, nullptr);
        advance(0.25f);
        EXPECT_EQ(m_board->actionByTag(PuzzlePlaytuto::kTagFallStart), fall);
        advance(0.1f);
        // Compared with the old action rather than with null, so the check also holds if the fall
        // has scheduled another one under the same tag.
        EXPECT_NE(m_board->actionByTag(PuzzlePlaytuto::kTagFallStart), fall);
    }
}

TEST_F(DemoBoardEndingTest, ALineIsTurnedTowardsItsCell) {
    struct Case {
        platform::Vec2 to;
        float degrees;
    };
    // The first two targets mirror each other across the horizontal axis, and their angles add up
    // to 180: 44.62 + 135.38.
    const Case cases[] = {{{76.f, -75.f}, 44.62f}, {{76.f, 75.f}, 135.38f}, {{0.f, 150.f}, 90.f}, {{-152.f, 0.f}, 180.f}};
    for (const Case& c : cases) {
        // The caller passes pi, here cut to six decimals. That shifts the angles by far less than
        // the tolerance of 0.01 degrees.
        EXPECT_NEAR(end_bonus_lines::lineRotation(platform::Vec2(0.f, 0.f), c.to, 3.141592f), c.degrees, 0.01f)
            << c.to.x << ", " << c.to.y;
    }
    // On the board: the one line flies from the centre to its block's sprite.
    setMovesLeft(1);
    SpriteNode* block = put(0, 0, BLOCK_COLOR_3);
    // The sprite is moved away from where put placed it, to the same offset as the last table row.
    // An angle of 180 degrees then shows that the line aims at the sprite's actual position.
    block->setPosition(platform::Vec2(-152.f, 0.f));
    m_board->Make_SpecialBlock_GameSuccess();
    ASSERT_EQ(m_board->m_vecBonusLine.size(), 1u);
    EXPECT_NEAR(m_board->m_vecBonusLine[0]->rotation(), 180.f, 0.01f);
    // Below the 2000 of the logo pieces.
    EXPECT_EQ(m_board->m_vecBonusLine[0]->globalZOrder(), 1000.f);
}

// ---- the blast step -------------------------------------------------------------------------------------

TEST_F(DemoBoardEndingTest, TheBlastStepFiresWhatIsLeftAndTellsWhenNothingIs) {
    struct Case {
        const char* what;
        int special;  // on (4, 4); 0 for none
        bool endingAction;
        bool result;
        bool fallScheduled;
    };
    // The result tells whether a special is left; the fall is a separate matter. A bomb gives
    // both. A block still waiting for its line gives true but no fall. With nothing left the
    // result is false, and a fall is scheduled only outside the ending.
    const Case cases[] = {
        {"a bomb left", SPECIAL_BOMB, true, true, true},
        {"only a special on its way", kOnItsWay, true, true, false},
        {"nothing left during the ending", 0, true, false, false},
        {"nothing left outside the ending", 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_board->removeFromParent();
        m_board = makeDemoBoard();
        putCandidates(9);
        // The nine candidates fill row 0 only, so (4, 4) is free and its special is the only one
        // on the board.
        put(4, 4, BLOCK_COLOR_2, c.special);
        m_board->setIsEnddingAction(c.endingAction);
        EXPECT_EQ(m_board->Make_SpecialBlock_GameSuccess_CrashBlock(), c.result);
        EXPECT_EQ(fallPending(), c.fallScheduled);
        EXPECT_TRUE(m_board->getIsEnddingCrash());
        // Only the bomb case raises this flag, while the crash flag above is set in all four.
        EXPECT_EQ(m_board->m_bEndingBlast, c.special == SPECIAL_BOMB);
    }
}

// ---- the result ------------------------------------------------------------------------------------------

TEST_F(DemoBoardEndingTest, TheResultClearsTheBoardPlaysTheSplashAndSendsNoAnalytics) {
    setMissions({}, {});
    demoHeader().Rank_Score_3 = 10;
    m_board->setScore(100);
    putCandidates(5);
    // The same call serves two stages, told apart by these flags. With neither set it starts the
    // ending, and with only the first set it does nothing more. With both set, as here, it goes on
    // to the result.
    m_board->setIsMakeEnding(true);
    m_board->setIsEnddingAction(true);
    const std::size_t mark = logMark();

    m_board->runLastAreaEnding();
    // No frame has been stepped yet, so the board must be cleared within the call itself.
    EXPECT_TRUE(boardEmpty());
    EXPECT_FALSE(m_board->getIsMakeEnding());
    EXPECT_TRUE(logStartingWith(kSuccessEvent, mark).empty());

    advance(0.55f);
    EXPECT_EQ(plays("Explosion"), 0);
    EXPECT_EQ(plays("Win Bubbles"), 1);
    advance(0.1f);
    EXPECT_EQ(plays("Explosion"), 1);
    advance(0.8f);  // 1.45 s
    // The first explosion comes between 0.55 and 0.65 s, and two more follow by 1.45 s.
    EXPECT_EQ(plays("Explosion"), 3);

    ASSERT_NE(m_board->m_pStartLabel, nullptr);
    // The label is shown and the ending flag raised by hand at 1.45 s, so the checks at 2.55 s can
    // only pass if a later step of the result hides the one and clears the other.
    m_board->m_pStartLabel->setVisible(true);
    m_board->setIsEnddingAction(true);
    advance(1.1f);  // 2.55 s
    EXPECT_FALSE(m_board->m_pStartLabel->isVisible());
    EXPECT_FALSE(m_board->getIsEnddingAction());
    // Asked again after the timers have run, since the first check covers only what the call
    // logged at once.
    EXPECT_TRUE(logStartingWith(kSuccessEvent, mark).empty());
}

// ---- the skips --------------------------------------------------------------------------------------------

TEST_F(DemoBoardEndingTest, AnInstantBombEmptiesItsSquareButLeavesDropObjectsAndWaitingBombs) {
    // A block of 5 by 5 cells around the bomb leaves a ring of one cell outside its 3 by 3 square,
    // which shows where the blast ends.
    for (int r = 2; r <= 6; ++r) {
        for (int c = 2; c <= 6; ++c) put(c, r, BLOCK_COLOR_1 + (c + r) % 5);
    }
    put(4, 4, BLOCK_COLOR_1, SPECIAL_BOMB);
    put(3, 3, BLOCK_DROP_OBJECT_1);
    put(5, 3, BLOCK_DROP_OBJECT_2);
    // Column 3, row 5: the record read below as m_Block[5][3].
    put(3, 5, BLOCK_COLOR_2, SPECIAL_BOTTOM_HIT_1);
    const int score = m_board->getScore();
    const int deleteScore = m_board->m_nDeleteScore;

    m_board->Skip_SpecialCrash(m_board->m_Block[4][4], 4, 4);
    int emptied = 0;
    for (int r = 3; r <= 5; ++r) {
        for (int c = 3; c <= 5; ++c) {
            const BlockTypeTuto& b = m_board->m_Block[r][c];
            const bool keeps = (c == 3 && r == 3) || (c == 5 && r == 3) || (c == 3 && r == 5);
            EXPECT_EQ(b.m_eBlockType != 0, keeps) << c << ", " << r;
            // A cell counts as emptied only when its type and its sprite are both gone.
            emptied += b.m_eBlockType == 0 && !b.m_pSprite ? 1 : 0;
        }
    }
    // Nine cells less the three that stay; the bomb's own cell is among the six.
    EXPECT_EQ(emptied, 6);
    // Its special type is unchanged, so the blast neither removed this bomb nor fired it.
    EXPECT_EQ(m_board->m_Block[5][3].m_eSpecialType, SPECIAL_BOTTOM_HIT_1);
    EXPECT_NE(m_board->m_Block[4][2].m_eBlockType, 0);  // outside the square
    // The score is compared straight after the call, with no frame stepped. Only emptied cells
    // pay, once each, and the three kept ones add nothing.
    EXPECT_EQ(m_board->getScore() - score, 6 * deleteScore);
}

// The row clearer at (1, 4) reaches the column clearer at (6, 4), where the filled row and column
// cross.
TEST_F(DemoBoardEndingTest, AnInstantClearerFiresTheSpecialsItReaches) {
    for (int c = 0; c < 9; ++c) put(c, 4, BLOCK_COLOR_1 + c % 5);
    for (int r = 0; r < 9; ++r) put(6, r, BLOCK_COLOR_1 + r % 5);
    // The specials are written into the records after both loops, because the second loop puts a
    // new block on the crossing cell (6, 4).
    m_board->m_Block[4][1].m_eSpecialType = SPECIAL_ROW;
    m_board->m_Block[4][6].m_eSpecialType = SPECIAL_COLUMN;
    // The record is found by row and then column, but the call takes the column first:
    // m_Block[4][1] goes with 1, 4.
    m_board->Skip_SpecialCrash(m_board->m_Block[4][1], 1, 4);
    for (int c = 0; c < 9; ++c) EXPECT_EQ(m_board->m_Block[4][c].m_eBlockType, 0) << c;
    // Row 4 covers only one cell of this column. The other eight can be empty only if the column
    // clearer fired in its turn.
    for (int r = 0; r < 9; ++r) EXPECT_EQ(m_board->m_Block[r][6].m_eBlockType, 0) << r;
}

}  // namespace
