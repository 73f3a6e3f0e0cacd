// The level's opening with start boosters: which path the opening takes, the cells the boosters
// choose, the show's event and what it places, shortages, and the hand-over that does not wait
// for the show. Boards are set up by hand on the still-board fixture; the shared engine is seeded.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "board_still_fixture.h"
#include "platform/kvstore.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"

namespace velmora::test {
namespace {

using Uses = std::array<int, 3>;
using Cell = std::pair<int, int>;  // (column, row)

constexpr const char* kBurst = "Particles/Make_StartItem.plist";

class BoardStartBoostersTest : public StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        if (HasFatalFailure()) return;
        EventManager::GetInstance()->PopAllEvent();
        setUses({0, 0, 0});
        setStack(0);
        board()->setIsPlayGame(false);
        board()->setButlerApply(false);
    }

    static DataInfo* boosters() { return UserSaveData::GetInstance()->GetDataInfo(UserSaveData::BOOSTER_INFO); }
    static void setUses(const Uses& uses) {
        for (int kind = 0; kind < 3; ++kind) boosters()->SetBossterUse(kind, uses[std::size_t(kind)]);
    }
    static Uses uses() { return {boosters()->GetBoosterUse(0), boosters()->GetBoosterUse(1), boosters()->GetBoosterUse(2)}; }
    // The stack through the basket topic, which keeps it in memory (saved as it changes).
    static void setStack(int stack) {
        DataInfo* basket = UserSaveData::GetInstance()->GetDataInfo(UserSaveData::BASKET_INFO);
        basket->UpdateBasketStack(true);
        for (int i = 0; i < stack; ++i) basket->UpdateBasketStack(false);
    }
    static EventManager* events() { return EventManager::GetInstance(); }

    // The butler baskets began: their stand-in's line, or the real show's flag once it has a cell.
    bool butlerBegan(std::size_t mark) const {
        return hasLog("[PuzzlePlay] fnButlerApply", mark) || board()->getButlerApply();
    }

    // Plain blocks of colour 1 to 3 on the given cells, every other cell empty.
    void plainOn(const std::vector<Cell>& cells) {
        emptyBoard();
        for (const auto& [c, r] : cells) putBlock(c, r, 1 + (c + r) % 3);
    }
    // Every cell a plain block.
    void plainEverywhere() {
        std::vector<Cell> all;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) all.emplace_back(c, r);
        }
        plainOn(all);
    }

    static std::vector<Cell> chosen() {
        std::vector<Cell> out;
        for (const platform::Vec2& v : board()->StartItems) out.emplace_back(int(v.x), int(v.y));
        return out;
    }

    // Steps until the show has run (the in-use counts are 0), at most five seconds.
    void runShow() {
        for (int i = 0; i < 300 && uses() != Uses{0, 0, 0}; ++i) step(1);
        ASSERT_EQ(uses(), (Uses{0, 0, 0})) << "the show did not run";
    }

    static std::vector<platform::ParticleNode*> bursts() {
        std::vector<platform::ParticleNode*> out;
        for (platform::Node* child : board()->children()) {
            auto* p = dynamic_cast<platform::ParticleNode*>(child);
            if (p && p->file() == kBurst) out.push_back(p);
        }
        return out;
    }
};

// ---- the opening's three paths ------------------------------------------------------------------

TEST_F(BoardStartBoostersTest, OpeningTakesTheBoostersAfterATenthOfASecondElseTheBasketsOrPlayAtOnce) {
    struct Case {
        Uses uses;
        int stack;
        bool boosters;  // setting_StartItem_Action runs 0.1 s later
        bool baskets;   // the butler baskets begin (at once, or in the boosters' step)
    };
    const Case cases[] = {
        {{1, 0, 0}, 0, true, false},
        {{0, 0, 2}, 2, true, true},
        {{0, 0, 0}, 2, false, true},
        {{0, 0, 0}, 3, false, true},
        {{0, 0, 0}, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stack " << c.stack << ", boosters " << c.boosters);
        plainEverywhere();
        events()->PopAllEvent();
        board()->setIsPlayGame(false);
        board()->setButlerApply(false);
        setUses(c.uses);
        setStack(c.stack);
        const std::size_t mark = logMark();
        game()->StartItem_Maker();
        const bool setting = !logStartingWith("[PuzzlePlay] setting_StartItem_Action", mark).empty();
        EXPECT_FALSE(setting);
        if (c.boosters) {
            EXPECT_FALSE(board()->getIsPlayGame());
            EXPECT_FALSE(butlerBegan(mark));
            step(framesFor(0.1f));
            EXPECT_EQ(logStartingWith("[PuzzlePlay] setting_StartItem_Action", mark).size(), 1u);
            EXPECT_EQ(events()->GetEventCount(), 1u);
        }
        EXPECT_EQ(butlerBegan(mark), c.baskets);
        // Play begins only when the baskets do not take the opening.
        EXPECT_EQ(board()->getIsPlayGame(), !c.baskets);
        EXPECT_EQ(hasLog("[PuzzlePlay] StartItem_Action_End", mark), !c.boosters && !c.baskets);
    }
}

// ---- the cells ------------------------------------------------------------------------------------

TEST_F(BoardStartBoostersTest, OnlyFreePlainBlocksAndBalloonsAreChosen) {
    // Four plain cells (one a balloon) among every kind of cell the boosters must leave alone.
    plainOn({{0, 0}, {4, 4}, {8, 8}});
    putBlock(2, 6, BLOCK_BALLOON);
    putBlock(1, 1, 2).TopType = 1;                       // under a web
    putBlock(2, 2, 3).TopType = 2;                       // under a box
    putBlock(3, 3, 1).Type = BLOCK_STONE;                // a stone
    putBlock(5, 5, 2).Type = BLOCK_BUSH;                 // an object
    putBlock(6, 6, 3, SPECIAL_BOMB);                     // a special
    putBlock(7, 7, 1);
    board()->BlockMoveLock[7][7] = true;                 // locked
    putBlock(0, 8, 2);
    board()->CellFlagA[8][0] = true;                     // a missile's target
    const std::set<Cell> plain = {{0, 0}, {4, 4}, {8, 8}, {2, 6}};
    for (std::uint32_t seed : {1u, 2u, 7u, 40u}) {
        platform::random::seed(seed);
        setUses({3, 3, 3});
        events()->PopAllEvent();
        board()->setting_StartItem_Action();
        const std::vector<Cell> cells = chosen();
        EXPECT_EQ(std::set<Cell>(cells.begin(), cells.end()), plain) << "seed " << seed;
        EXPECT_EQ(cells.size(), plain.size());
    }
}

TEST_F(BoardStartBoostersTest, CellsAreTheFirstOfOneHundredSeededExchangesAndNoMoreDraws) {
    // A single candidate still takes its 200 draws, so what the engine gives next is the same.
    const std::vector<std::vector<Cell>> boards = {
        {{3, 1}},
        {{0, 0}, {1, 0}, {5, 2}, {8, 3}, {2, 7}, {6, 8}},
    };
    for (const auto& cells : boards) {
        SCOPED_TRACE(cells.size());
        plainOn(cells);
        setUses({1, 1, 0});
        events()->PopAllEvent();
        std::vector<platform::Vec2> expected;
        board()->FindBlockPos_at_MissionType(1000, expected);
        platform::random::seed(11);
        const int last = int(expected.size()) - 1;
        for (int n = 0; n < 100; ++n) {
            const int i = platform::random::randInt(0, last);
            const int j = platform::random::randInt(0, last);
            std::swap(expected[std::size_t(i)], expected[std::size_t(j)]);
        }
        const int next = platform::random::randInt(0, 1 << 20);
        expected.resize(std::min<std::size_t>(2, expected.size()));

        platform::random::seed(11);
        board()->setting_StartItem_Action();
        EXPECT_EQ(platform::random::randInt(0, 1 << 20), next);
        std::vector<Cell> want;
        for (const platform::Vec2& v : expected) want.emplace_back(int(v.x), int(v.y));
        std::stable_sort(want.begin(), want.end(), [](const Cell& a, const Cell& b) { return a.first < b.first; });
        std::vector<Cell> got = chosen();
        EXPECT_EQ(std::set<Cell>(got.begin(), got.end()), std::set<Cell>(want.begin(), want.end()));
        EXPECT_TRUE(std::is_sorted(got.begin(), got.end(), [](const Cell& a, const Cell& b) { return a.first < b.first; }));
    }
}

// ---- the show's event -----------------------------------------------------------------------------

TEST_F(BoardStartBoostersTest, ShowIsOneHomeEventHeldByTheStrongestBoosterInUse) {
    const std::pair<Uses, float> cases[] = {
        {{1, 0, 0}, 1.5f}, {{0, 1, 0}, 1.75f}, {{2, 1, 0}, 1.75f}, {{0, 0, 1}, 2.45f}, {{1, 1, 1}, 2.45f},
    };
    for (const auto& [use, hold] : cases) {
        SCOPED_TRACE(hold);
        plainEverywhere();
        events()->PopAllEvent();
        setUses(use);
        board()->setting_StartItem_Action();
        ASSERT_EQ(events()->GetEventCount(), 1u);
        const EventManager::tEvent e = events()->GetTopEvent();
        EXPECT_NE(e.pCallbackAction, nullptr);
        EXPECT_EQ(e.nPriority, 0);
        EXPECT_FLOAT_EQ(e.fDelayBefore, 0.f);
        EXPECT_FLOAT_EQ(e.fDelayAfter, hold);
        EXPECT_FALSE(e.bReleaseAnyTap);
        EXPECT_FALSE(e.bHold);
        EXPECT_EQ(e.pHighlightWidget, nullptr);
        EXPECT_TRUE(e.vecButtons.empty());
        EXPECT_FALSE(e.bWaitPopup);
        EXPECT_TRUE(e.strName.empty());
        // Queued, not yet run: the counts wait for the show.
        EXPECT_EQ(uses(), use);
    }
}

TEST_F(BoardStartBoostersTest, ShowPlacesFiveMatchLeftmostThenBombThenRocketWithABurstEachAndResetsTheCounts) {
    for (std::uint32_t seed : {3u, 9u, 21u}) {
        SCOPED_TRACE(seed);
        plainEverywhere();
        events()->PopAllEvent();
        for (platform::ParticleNode* p : bursts()) p->removeFromParent();
        platform::random::seed(seed);
        setUses({1, 1, 1});
        const int sounds = plays("Booster_Set");
        board()->setting_StartItem_Action();
        const std::vector<Cell> cells = chosen();
        ASSERT_EQ(cells.size(), 3u);
        ASSERT_EQ(std::set<Cell>(cells.begin(), cells.end()).size(), 3u);
        runShow();
        EXPECT_EQ(plays("Booster_Set"), sounds + 1);
        // Sorted by column and taken from the back: five-match, bomb, rocket from left to right.
        const auto special = [](const Cell& c) { return board()->Blocks[c.second][c.first].Special; };
        EXPECT_EQ(special(cells[0]), SPECIAL_FIVE_MATCH);
        EXPECT_EQ(special(cells[1]), SPECIAL_BOMB);
        EXPECT_TRUE(special(cells[2]) == SPECIAL_ROW || special(cells[2]) == SPECIAL_COLUMN);
        EXPECT_LE(cells[0].first, cells[1].first);
        EXPECT_LE(cells[1].first, cells[2].first);
        EXPECT_TRUE(board()->StartItems.empty());

        std::set<Cell> burstCells;
        for (platform::ParticleNode* p : bursts()) {
            EXPECT_EQ(p->localZOrder(), 1000);
            EXPECT_TRUE(p->isAutoRemoveOnFinish());
            for (const Cell& c : cells) {
                if (p->position() == board()->BlockPos[c.second][c.first]) burstCells.insert(c);
            }
        }
        EXPECT_EQ(bursts().size(), 3u);
        EXPECT_EQ(burstCells, std::set<Cell>(cells.begin(), cells.end()));
        step(60 * 5);
        EXPECT_TRUE(bursts().empty()) << "the bursts stay after they finished";
    }
}

TEST_F(BoardStartBoostersTest, RocketsTurnIntoRowAndColumnClearersBoth) {
    std::set<ENUM_SPECIAL_BLOCK_TYPE> kinds;
    for (std::uint32_t seed = 1; seed <= 12 && kinds.size() < 2; ++seed) {
        plainEverywhere();
        events()->PopAllEvent();
        platform::random::seed(seed);
        setUses({3, 0, 0});
        board()->setting_StartItem_Action();
        const std::vector<Cell> cells = chosen();
        runShow();
        for (const Cell& c : cells) kinds.insert(board()->Blocks[c.second][c.first].Special);
    }
    EXPECT_EQ(kinds, (std::set<ENUM_SPECIAL_BLOCK_TYPE>{SPECIAL_COLUMN, SPECIAL_ROW}));
}

// ---- shortages ------------------------------------------------------------------------------------

TEST_F(BoardStartBoostersTest, FewerCellsPlaceInBoosterOrderAndNoCellQueuesNothing) {
    // Two cells for a rocket, a bomb and a five-match: the five-match is dropped.
    plainOn({{2, 3}, {6, 5}});
    setUses({1, 1, 1});
    board()->setting_StartItem_Action();
    EXPECT_EQ(events()->GetEventCount(), 1u);
    runShow();
    const ENUM_SPECIAL_BLOCK_TYPE right = board()->Blocks[5][6].Special;
    EXPECT_TRUE(right == SPECIAL_ROW || right == SPECIAL_COLUMN);
    EXPECT_EQ(board()->Blocks[3][2].Special, SPECIAL_BOMB);

    // Counts far beyond the board (the largest an int holds) neither overflow nor keep the show busy.
    plainOn({{1, 1}, {7, 2}});
    events()->PopAllEvent();
    const int most = std::numeric_limits<int>::max();
    setUses({most, most, most});
    board()->setting_StartItem_Action();
    EXPECT_EQ(board()->StartItems.size(), 2u);
    runShow();
    for (const Cell& c : std::vector<Cell>{{1, 1}, {7, 2}}) {
        const ENUM_SPECIAL_BLOCK_TYPE made = board()->Blocks[c.second][c.first].Special;
        EXPECT_TRUE(made == SPECIAL_ROW || made == SPECIAL_COLUMN) << c.first;
    }

    // No free plain cell: no show, the counts stay, and play still begins.
    plainOn({});
    putBlock(4, 4, 1, SPECIAL_BOMB);
    events()->PopAllEvent();
    board()->setIsPlayGame(false);
    setUses({1, 0, 2});
    board()->setting_StartItem_Action();
    EXPECT_EQ(events()->GetEventCount(), 0u);
    EXPECT_TRUE(board()->StartItems.empty());
    EXPECT_EQ(uses(), (Uses{1, 0, 2}));
    EXPECT_TRUE(board()->getIsPlayGame());
}

// ---- the hand-over --------------------------------------------------------------------------------

TEST_F(BoardStartBoostersTest, HandOverComesBeforeTheShowRuns) {
    for (int stack : {0, 2}) {
        SCOPED_TRACE(stack);
        plainEverywhere();
        events()->PopAllEvent();
        board()->setIsPlayGame(false);
        board()->setButlerApply(false);
        setStack(stack);
        setUses({0, 1, 0});
        const std::size_t mark = logMark();
        board()->setting_StartItem_Action();
        // The show is queued and has not run: its cell is still plain, its count still 1.
        ASSERT_EQ(board()->StartItems.size(), 1u);
        const platform::Vec2 cell = board()->StartItems.front();
        EXPECT_EQ(board()->Blocks[int(cell.y)][int(cell.x)].Special, SPECIAL_NONE);
        EXPECT_EQ(uses(), (Uses{0, 1, 0}));
        if (stack == 0) {
            EXPECT_TRUE(board()->getIsPlayGame());
            EXPECT_FALSE(butlerBegan(mark));
        } else {
            EXPECT_TRUE(butlerBegan(mark));
        }
        runShow();
        EXPECT_EQ(board()->Blocks[int(cell.y)][int(cell.x)].Special, SPECIAL_BOMB);
    }
}

TEST_F(BoardStartBoostersTest, AShowThatComesDueAfterTheBoardWasClearedPlacesNothing) {
    plainEverywhere();
    setUses({1, 0, 0});
    board()->setting_StartItem_Action();
    ASSERT_EQ(events()->GetEventCount(), 1u);
    const std::size_t mark = logMark();
    board()->ClearMap();
    plainEverywhere();
    const int sounds = plays("Booster_Set");
    step(30);
    EXPECT_TRUE(hasLog("[PuzzlePlay] StartItem_Action: the board changed; nothing placed", mark));
    EXPECT_EQ(plays("Booster_Set"), sounds);
    EXPECT_EQ(board()->getBlockCount(BLOCK_EMPTY, SPECIAL_COLUMN) + board()->getBlockCount(BLOCK_EMPTY, SPECIAL_ROW), 0);
}

// ---- the basket stack -----------------------------------------------------------------------------

TEST_F(BoardStartBoostersTest, BasketStackIsTheStoredValueHeldToZeroToThree) {
    // The topic reads the stored stack at start-up; a value outside 0..3 is read as its nearest end.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {3, 3}, {4, 3}, {-2, 0}};
    for (const auto& [stored, read] : cases) {
        platform::store().setInt("BasketStack", stored);
        platform::store().setBool("BasketAppStartInit", false);
        ASSERT_TRUE(restartGame());
        DataInfo* basket = UserSaveData::GetInstance()->GetDataInfo(UserSaveData::BASKET_INFO);
        ASSERT_NE(basket, nullptr);
        EXPECT_EQ(basket->GetBasketStack(), read) << stored;
        EXPECT_EQ(platform::store().getInt("BasketStack", 0), stored) << "the store keeps what it holds";
    }
    platform::store().remove("BasketStack");
    ASSERT_TRUE(restartGame());
    EXPECT_EQ(UserSaveData::GetInstance()->GetDataInfo(UserSaveData::BASKET_INFO)->GetBasketStack(), 0);
}

}  // namespace
}  // namespace velmora::test
