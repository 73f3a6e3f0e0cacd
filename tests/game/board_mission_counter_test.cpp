// The mission counters of the board: what each arrival raises, lowers, plays and pulses, the
// flights of colour blocks and balloons, the counting queries over the board and the draw of the
// mission colour.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board_still_fixture.h"
#include "fx/FxManager.h"
#include "hud/MainHud.h"
#include "platform/random.h"
#include "platform/sprite.h"

namespace {

// The fixture adds to the still board what these tests share: a fixed-order view of the counters,
// a watched mission cell whose pulses can be read back, and a temporary swap of the big-block list
// that TearDown undoes.
class BoardMissionCounterTest : public velmora::test::StillBoardTest {
protected:
    static MainHud* mainHud() { return UIManager::GetInstance()->getMainHud(); }
    // The pulses cell 13 took since it was set to watch a kind (watchMissionKind).
    std::vector<int> pulses() const { return watched ? watched->getPulsedKinds() : std::vector<int>{}; }
    // Null until a test assigns the result of watchMissionKind; until then pulses() returns an
    // empty list. The arrivals test assigns it anew for each row.
    UIInGameMissionInfo* watched = nullptr;

    // Every mission counter and twin of the board, in one fixed order.
    static std::vector<int*> allCounters(PuzzlePlay* b) {
        // The pointers lead into the board itself, 35 in all: 7 block counters, their 7 twins,
        // then 21 for the other objects. The place in this list is also the index into what
        // values() returns, so block type 3 sits at 2 and its twin at 9. The pig has one entry
        // because it has no twin.
        std::vector<int*> out;
        for (int i = 0; i < 7; ++i) out.push_back(&b->BreakBlockCount[i]);
        for (int i = 0; i < 7; ++i) out.push_back(&b->BreakBlockCount_After[i]);
        for (int* p : {&b->BreakDropObject_1, &b->BreakDropObject_1After, &b->BreakDropObject_2,
                       &b->BreakDropObject_2After, &b->BreakDropObject_3, &b->BreakDropObject_3After,
                       &b->BreakBoxObject_1, &b->BreakBoxObject_1After, &b->BreakButterFly, &b->BreakButterFly_After,
                       &b->BreakPetSnackCount, &b->BreakPetSnackCount_After, &b->BreakPinWheelCount,
                       &b->BreakPinWheelCount_After, &b->BreakMailBoxCount, &b->BreakMailBoxCount_After,
                       &b->BreakSpecialPigCount, &b->BreakCoinCount, &b->BreakCoinCount_After, &b->BreakVaseCount,
                       &b->BreakVaseCount_After}) {
            out.push_back(p);
        }
        return out;
    }
    // Copies the numbers out, so a list taken before an arrival keeps its old values while the
    // board's counters move on.
    static std::vector<int> values(const std::vector<int*>& counters) {
        std::vector<int> out;
        for (const int* p : counters) out.push_back(*p);
        return out;
    }
    static void zero(const std::vector<int*>& counters) {
        for (int* p : counters) *p = 0;
    }

    // The board's big blocks are swapped for the test's own and given back afterwards.
    void TearDown() override {
        // The swap is undone before the base teardown because it still goes through board(). At
        // this point the list holds the blocks made by addBigBlock, which are deleted here; the
        // board's own ones wait in m_savedBigBlocks and are put back undeleted.
        if (m_swappedBigBlocks) {
            for (BigBlockInfo* big : board()->BigBlocks) delete big;
            board()->BigBlocks = m_savedBigBlocks;
        }
        StillBoardTest::TearDown();
    }
    // Appends a heap-allocated block to the board's list, which holds it until TearDown deletes
    // it; a test must not delete the returned pointer. Calls append in order, and that order
    // matters where two blocks cover the same cell.
    BigBlockInfo* addBigBlock(ENUM_BLOCK_TYPE kind, int hp, int damage, std::vector<platform::Vec2> cells) {
        // Only the first call in a test saves and clears the board's list. A second save would
        // overwrite the board's own pointers with the test's blocks. The flag is needed because an
        // empty saved list could also mean that the board had no big blocks.
        if (!m_swappedBigBlocks) {
            m_savedBigBlocks = board()->BigBlocks;
            board()->BigBlocks.clear();
            m_swappedBigBlocks = true;
        }
        auto* big = new BigBlockInfo();
        big->BlockKind = kind;
        big->HitPoint = hp;
        big->ReservedHits = damage;
        big->CellList = std::move(cells);
        board()->BigBlocks.push_back(big);
        return big;
    }

private:
    std::vector<BigBlockInfo*> m_savedBigBlocks;
    bool m_swappedBigBlocks = false;
};

// ---- the arrivals --------------------------------------------------------------------------------

struct ArrivalRow {
    // Besides labelling a failure, the name is the key into kSilentWatch, so it has to match the
    // entry there letter for letter.
    const char* name;
    std::function<void(PuzzlePlay*)> arrive;
    std::function<int*(PuzzlePlay*)> counter;  // null: raises no counter
    std::function<int*(PuzzlePlay*)> twin;     // null: lowers no twin
    // Whether a single arrival plays "Mission_Get" exactly once; false means it must not play at
    // all.
    bool missionGet;
    int pulse;  // 0: no pulse
};

// The mission kind each arrival without a pulse counts for.
const std::map<std::string, int> kSilentWatch = {
    {"colour block lands", 3},   {"balloon flight lands", 7}, {"balloon removed", 7},
    {"colour 1 direct", 1},      {"colour 2 direct", 2},      {"colour 3 direct", 3},
    {"colour 4 direct", 4},      {"colour 5 direct", 5},      {"colour 6 direct", 6},
    {"butterfly", 150},          {"drop object 1", 30},       {"drop object 2", 31},
    {"drop object 3", 32},       {"box object", 100},
};

TEST_F(BoardMissionCounterTest, ArrivalsRaiseTheirCounterLowerTheirTwinAndShowByTheTable) {
    ASSERT_NE(mainHud(), nullptr);
    PuzzlePlay* b = board();
    // Block types count from 1 and the arrays from 0, so type 3 reads BreakBlockCount[2]. The
    // helper returns a function, and the address is taken only when a row is run with its board.
    auto block = [](int type) { return [type](PuzzlePlay* p) { return &p->BreakBlockCount[type - 1]; }; };
    auto blockTwin = [](int type) { return [type](PuzzlePlay* p) { return &p->BreakBlockCount_After[type - 1]; }; };
    using P = PuzzlePlay*;
    // UpCount_BreakBlock(n) and the numbered calls such as UpCount_BreakBlock3 move the same
    // counter and twin, but only the first plays the sound. Types 0 and 8 lie outside 1 to 7: they
    // still sound, yet move nothing.
    const std::vector<ArrivalRow> rows = {
        {"colour block lands", [](P p) { p->UpCount_BreakBlock(3); }, block(3), blockTwin(3), true, 0},
        {"balloon flight lands", [](P p) { p->UpCount_BreakBlock(7); }, block(7), blockTwin(7), true, 0},
        {"block type 8 only sounds", [](P p) { p->UpCount_BreakBlock(8); }, nullptr, nullptr, true, 0},
        {"block type 0 only sounds", [](P p) { p->UpCount_BreakBlock(0); }, nullptr, nullptr, true, 0},
        {"balloon removed", [](P p) { p->UpCount_BreakBlock7(); }, block(7), blockTwin(7), false, 0},
        {"colour 1 direct", [](P p) { p->UpCount_BreakBlock1(); }, block(1), blockTwin(1), false, 0},
        {"colour 2 direct", [](P p) { p->UpCount_BreakBlock2(); }, block(2), blockTwin(2), false, 0},
        {"colour 3 direct", [](P p) { p->UpCount_BreakBlock3(); }, block(3), blockTwin(3), false, 0},
        {"colour 4 direct", [](P p) { p->UpCount_BreakBlock4(); }, block(4), blockTwin(4), false, 0},
        {"colour 5 direct", [](P p) { p->UpCount_BreakBlock5(); }, block(5), blockTwin(5), false, 0},
        {"colour 6 direct", [](P p) { p->UpCount_BreakBlock6(); }, block(6), blockTwin(6), false, 0},
        {"vase", [](P p) { p->UpCount_BreakVase(); }, [](P p) { return &p->BreakVaseCount; },
         [](P p) { return &p->BreakVaseCount_After; }, false, 180},
        {"snack", [](P p) { p->UpCount_PetSnack(); }, [](P p) { return &p->BreakPetSnackCount; },
         [](P p) { return &p->BreakPetSnackCount_After; }, false, 160},
        {"coin", [](P p) { p->UpCount_BreakCoin(); }, [](P p) { return &p->BreakCoinCount; },
         [](P p) { return &p->BreakCoinCount_After; }, false, 177},
        {"pig has no twin", [](P p) { p->UpCount_SpecialPig(); }, [](P p) { return &p->BreakSpecialPigCount; },
         nullptr, false, 163},
        {"pinwheel", [](P p) { p->UpCount_PinWheel(); }, [](P p) { return &p->BreakPinWheelCount; },
         [](P p) { return &p->BreakPinWheelCount_After; }, false, 161},
        {"post box", [](P p) { p->UpCount_MailBox(); }, [](P p) { return &p->BreakMailBoxCount; },
         [](P p) { return &p->BreakMailBoxCount_After; }, false, 162},
        {"butterfly", [](P p) { p->UpCount_BreakButterFly(); }, [](P p) { return &p->BreakButterFly; },
         [](P p) { return &p->BreakButterFly_After; }, true, 0},
        {"drop object 1", [](P p) { p->UpCount_BreakClock(); }, [](P p) { return &p->BreakDropObject_1; },
         [](P p) { return &p->BreakDropObject_1After; }, false, 0},
        {"drop object 2", [](P p) { p->UpCount_BreakClock_2(); }, [](P p) { return &p->BreakDropObject_2; },
         [](P p) { return &p->BreakDropObject_2After; }, false, 0},
        {"drop object 3", [](P p) { p->UpCount_BreakClock_3(); }, [](P p) { return &p->BreakDropObject_3; },
         [](P p) { return &p->BreakDropObject_3After; }, false, 0},
        {"box object", [](P p) { p->UpCount_BreakBoxKey(); }, [](P p) { return &p->BreakBoxObject_1; },
         [](P p) { return &p->BreakBoxObject_1After; }, true, 0},
        {"ice shows only", [](P p) { p->UpCount_BreakIceBlock(); }, nullptr, nullptr, true, 20},
        {"weeds show only", [](P p) { p->UpCount_BreakIceBlock2(); }, nullptr, nullptr, true, 181},
    };
    const std::vector<int*> counters = allCounters(b);
    // Turns a counter's address into its place in the list. An address that is not listed would
    // give counters.size(), one past the end of the expected values, so a counter used by a new
    // row must also be in allCounters.
    auto indexOf = [&counters](const int* p) {
        return std::size_t(std::find(counters.begin(), counters.end(), p) - counters.begin());
    };
    for (const ArrivalRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The row before left its counter at 3, so everything starts from zero again.
        zero(counters);
        int* counter = row.counter ? row.counter(b) : nullptr;
        int* twin = row.twin ? row.twin(b) : nullptr;
        // Starting the twin at 2 makes both rules visible: the first arrival takes it to 1, and
        // three arrivals would reach -1 if it did not stop at 0.
        if (twin) *twin = 2;
        // Taken after the twin is set, so the expected list already holds that 2 and becomes 1 for
        // the twin and 1 for the counter. Comparing the whole list later also catches an arrival
        // that moves some other row's counter.
        std::vector<int> expected = values(counters);
        if (counter) expected[indexOf(counter)] += 1;
        if (twin) expected[indexOf(twin)] -= 1;
        // Cell 13 shows the kind the row pulses, or, for a row without a pulse, the mission the
        // arrival counts for (so that a pulse it should not make would show).
        const auto silent = kSilentWatch.find(row.name);
        // The rows for block types 8 and 0 have neither a pulse nor an entry in kSilentWatch and
        // fall back to kind 1. A renamed row would drop to the same fallback without an error and
        // no longer watch its own kind.
        watched = watchMissionKind(row.pulse != 0 ? row.pulse : silent != kSilentWatch.end() ? silent->second : 1);
        ASSERT_NE(watched, nullptr);
        // Pulses and sounds are compared with what was there just before the arrival, so neither
        // has to start from zero.
        const std::vector<int> pulsedBefore = pulses();
        const int gets = plays("Mission_Get");

        row.arrive(b);

        EXPECT_EQ(values(counters), expected) << "only its own counter and twin move, by one";
        EXPECT_EQ(plays("Mission_Get"), gets + (row.missionGet ? 1 : 0));
        std::vector<int> pulsedExpected = pulsedBefore;
        if (row.pulse != 0) pulsedExpected.push_back(row.pulse);
        EXPECT_EQ(pulses(), pulsedExpected);

        // Two arrivals more than flights: the counter keeps rising, the twin stops at 0.
        row.arrive(b);
        // With the first arrival this makes three: the counter goes 1, 2, 3 while the twin goes 1,
        // 0, 0.
        row.arrive(b);
        if (counter) {
            EXPECT_EQ(*counter, 3);
        }
        if (twin) {
            EXPECT_EQ(*twin, 0);
        }
        // Past the sound's replay interval before the next row.
        step(12);
    }
    zero(counters);
}

TEST_F(BoardMissionCounterTest, TwinAndCounterTogetherCountEachObjectOnce) {
    // A flight start raises the twin by one and its landing moves that one to the counter: the
    // sum the end check adds up never counts an object twice.
    PuzzlePlay* b = board();
    // The pointers lead into the board, so the sums below read the live values after each landing.
    struct Pair {
        const char* name;
        int* counter;
        int* twin;
        std::function<void()> land;
    };
    const std::vector<Pair> pairs = {
        {"vase", &b->BreakVaseCount, &b->BreakVaseCount_After, [b] { b->UpCount_BreakVase(); }},
        {"pinwheel", &b->BreakPinWheelCount, &b->BreakPinWheelCount_After, [b] { b->UpCount_PinWheel(); }},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        *p.counter = 0;
        *p.twin = 0;
        // The test raises the twin by hand in place of a flight start. In the second round the
        // counter is 1 and the twin goes from 0 to 1, sum 2; the landing makes it 2 and 0, still
        // 2. A landing that left the twin alone would give 3.
        for (int taken = 1; taken <= 3; ++taken) {
            *p.twin += 1;
            EXPECT_EQ(*p.counter + *p.twin, taken);
            p.land();
            EXPECT_EQ(*p.counter + *p.twin, taken);
        }
        EXPECT_EQ(*p.twin, 0);
    }
}

// ---- colour and balloon flights ------------------------------------------------------------------

struct FlightCase {
    const char* name;
    // The level's mission slots in order; targets runs parallel to it, so kinds[i] needs
    // targets[i].
    std::vector<int> kinds;
    std::vector<int> targets;
    int blockType;
    int arrived;            // of that block type, before the removal
    int flying;             // its twin before the removal
    int twinAtOnce;         // the twin right after the removal
    // False does not mean that nothing is counted: a balloon without a flight is still counted
    // once the delay is over.
    bool flies;             // an icon flight starts on the effect layer
    // Can exceed the target: a balloon of an already reached balloon mission goes from 1 to 2
    // although the target is 1.
    int arrivedAfterAll;    // once the flight and the delayed count have run
};

TEST_F(BoardMissionCounterTest, RemovedColourBlocksAndBalloonsByTheirMissionSlots) {
    PuzzlePlay* b = board();
    FxManager* fx = FxManager::PeekInstance();
    ASSERT_NE(fx, nullptr);
    ASSERT_TRUE(fx->isRunning());
    // Whether a colour slot is still open depends on the arrived blocks alone: 9 arrived and 3
    // flying make 12 of 10, yet one more flight starts, the twin goes from 3 to 4 and the landing
    // brings 10. For balloons, an open kind-7 slot gives the flight; a kind-170 slot otherwise
    // gives a delayed count without an icon, and raises the twin only while its target is not
    // reached.
    const std::vector<FlightCase> cases = {
        {"mission reached by arrived blocks", {2}, {2}, 2, 2, 0, 0, false, 2},
        {"nine arrived and three flying of ten", {2}, {10}, 2, 9, 3, 4, true, 10},
        {"a colour that is no mission", {3}, {5}, 2, 0, 0, 0, false, 0},
        {"two slots of the colour: the first takes it", {2, 2}, {5, 5}, 2, 0, 0, 1, true, 1},
        {"the first slot reached, the second takes it", {2, 2}, {1, 5}, 2, 1, 0, 1, true, 2},
        {"only the first three slots serve", {10, 10, 10, 2}, {1, 1, 1, 5}, 2, 0, 0, 0, false, 0},
        {"balloon of a balloon mission", {170}, {5}, 7, 0, 0, 1, false, 1},
        {"balloon of a reached balloon mission", {170}, {1}, 7, 1, 0, 0, false, 2},
        {"balloon of a kind-7 slot counts once", {7}, {5}, 7, 0, 0, 1, true, 1},
        {"balloon with a kind-7 and a balloon slot", {7, 170}, {5, 5}, 7, 0, 0, 1, true, 1},
        {"balloon: kind-7 slot reached, balloon slot open", {7, 170}, {1, 5}, 7, 1, 0, 1, false, 2},
    };
    const float delay = 0.25f;
    for (const FlightCase& k : cases) {
        SCOPED_TRACE(k.name);
        inPlay();
        fillQuiet();
        setLevel(k.kinds, k.targets, 20);
        // Both arrays are cleared for each case, because the flights of the case before have left
        // their counts in them.
        for (int i = 0; i < 7; ++i) b->BreakBlockCount[i] = b->BreakBlockCount_After[i] = 0;
        b->BreakBlockCount[k.blockType - 1] = k.arrived;
        b->BreakBlockCount_After[k.blockType - 1] = k.flying;
        b->Blocks[4][4].Type = ENUM_BLOCK_TYPE(k.blockType);
        const std::size_t fxChildren = fx->childCount();
        const int gets = plays("Mission_Get");
        // The flight's length is its first draw t: it counts at the delay + 2t + 0.2.
        platform::random::seed(77);
        // Reads the value the flight is going to draw, between 0.5 and 0.6, so the landing frame
        // can be worked out beforehand.
        const float t = platform::random::randReal(1.0f, 1.2f) * 0.5f;
        // Seeding again makes the board's first draw repeat the value just read. Another draw
        // between here and the flight would shift the sequence and make the computed landing frame
        // wrong.
        platform::random::seed(77);

        b->getBlock_forMission(4, 4, delay);

        EXPECT_EQ(b->getBreakBlockCount_After(k.blockType), k.twinAtOnce);
        EXPECT_EQ(b->getBreakBlockCount(k.blockType), k.arrived) << "nothing lands at once";
        EXPECT_EQ(fx->childCount(), fxChildren + (k.flies ? 1 : 0)) << "the icon's picture";
        // The flight lands after the delay, its pop and its curve.
        const int landing = framesFor(delay + 2.f * t + FxManager::kPopSettleSeconds);
        // Stops one frame short of the landing, so that the two checks around the next step pin it
        // to a single frame.
        step(landing - 1);
        // Only flights are checked here. A balloon without one is counted after the 0.25 second
        // delay, long before this frame, and already shows its final number.
        if (k.flies) {
            EXPECT_EQ(b->getBreakBlockCount(k.blockType), k.arrived);
        }
        step(1);
        EXPECT_EQ(b->getBreakBlockCount(k.blockType), k.arrivedAfterAll);
        // The sound belongs to the landing of an icon; the delayed count of a balloon without a
        // flight raises the counter silently.
        EXPECT_EQ(plays("Mission_Get"), gets + (k.flies ? 1 : 0));
        // Extra time for a second count to show up. With a kind-7 and a balloon slot both open,
        // counting the balloon once for each slot would end at 2 instead of 1.
        step(60);
        EXPECT_EQ(b->getBreakBlockCount(k.blockType), k.arrivedAfterAll) << "counted once, no later count";
        EXPECT_EQ(b->getBreakBlockCount_After(k.blockType), k.flying) << "the twin falls back when it lands";
    }
}

TEST_F(BoardMissionCounterTest, BalloonWithoutFlightIsCountedAfterTheDelayOnTheRootLayer) {
    PuzzlePlay* b = board();
    inPlay();
    fillQuiet();
    setLevel({170, 3}, {4, 5}, 20);
    b->BreakBlockCount[6] = b->BreakBlockCount_After[6] = 0;
    // Blocks is indexed row first, while getBlock_forMission takes the column first: Blocks[2][5]
    // is the cell passed as (5, 2) below.
    b->Blocks[2][5].Type = BLOCK_BALLOON;
    // The waiting count runs as an action on the game node, not on the board, so exactly one more
    // action is expected there after the removal.
    const int rootActions = game()->runningActionCount();

    b->getBlock_forMission(5, 2, 0.5f);

    EXPECT_EQ(b->getBreakBlockCount_After(7), 1) << "raised once";
    EXPECT_EQ(game()->runningActionCount(), rootActions + 1);
    // The board's own action stops do not lose the count.
    b->stopActions();
    // One frame before the half second is over nothing may have been counted; the next step brings
    // the count and lowers the twin.
    step(framesFor(0.5f) - 1);
    EXPECT_EQ(b->getBreakBlockCount(7), 0);
    step(1);
    EXPECT_EQ(b->getBreakBlockCount(7), 1);
    EXPECT_EQ(b->getBreakBlockCount_After(7), 0);
}

TEST_F(BoardMissionCounterTest, RemovalsOutsideTheMissionsOrTheBoardCountNothing) {
    PuzzlePlay* b = board();
    fillQuiet();
    const std::vector<int*> counters = allCounters(b);
    zero(counters);
    // A level whose missions are no block kind.
    setLevel({10, 20}, {100, 1}, 20);
    // The block is a plain colour, but neither 10 nor 20 names a block type, so its removal
    // matches no slot.
    b->Blocks[0][0].Type = BLOCK_COLOR_1;
    b->getBlock_forMission(0, 0, 0.f);
    // A cell off the grid.
    setLevel({1}, {5}, 20);
    // Columns and rows run from 0 to 8, so 9 and -1 are the first values beyond either edge. Kind
    // 1 is an open mission here, which leaves the position as the reason for not counting.
    b->getBlock_forMission(9, 0, 0.f);
    b->getBlock_forMission(0, -1, 0.f);
    // A block type above the balloon.
    setLevel({8}, {5}, 20);
    b->Blocks[0][0].Type = BLOCK_COLOR_1;
    // The slot asks for kind 8 and the block has type 8, so the two match, but the block counters
    // end at type 7.
    b->Blocks[0][1].Type = ENUM_BLOCK_TYPE(8);
    b->getBlock_forMission(1, 0, 0.f);
    step(60);
    // The list includes the twins, so a flight that had started without landing yet would show as
    // well.
    EXPECT_EQ(values(counters), std::vector<int>(counters.size(), 0));
}

// ---- the statue landing --------------------------------------------------------------------------

TEST_F(BoardMissionCounterTest, StatueLandingErasesLandedStatuesAndKeepsBuriedOnes) {
    PuzzlePlay* b = board();
    platform::Node* parent = b->getBatchNode();
    ASSERT_NE(parent, nullptr);
    platform::SpriteNode* hidden = platform::SpriteNode::create();
    ASSERT_NE(hidden, nullptr);
    // The sprite has to hang under the batch node first, or its absence after the landing would
    // prove nothing.
    parent->addChild(hidden, 1);
    hidden->setVisible(false);
    Object_Statue landed;
    landed.Sprite = hidden;
    landed.Kind = 0;
    landed.IsCollected = true;
    // Statues without a sprite: one still buried stays, one collected leaves with the landing.
    Object_Statue buried;
    buried.Kind = 1;
    Object_Statue collected;
    collected.Kind = 2;
    collected.IsCollected = true;
    // The buried statue stands between the two that leave, so the erasing has to skip an entry and
    // go on to the one behind it. The vector holds copies; the sprite pointer is what the first
    // copy still shares with the test.
    b->Statues = {landed, buried, collected};
    b->setIsStatueAction(true);
    b->setMoving(true);

    b->UpCount_Statue_Object();

    EXPECT_FALSE(b->getIsStatueAction());
    // An assert, since the next line reads entry 0 and would run past an empty list.
    ASSERT_EQ(b->Statues.size(), 1u);
    EXPECT_EQ(b->Statues[0].Kind, 1);
    // Compares addresses only and never reads through hidden, because the node may already be gone
    // once its parent has let go of it.
    bool hiddenStillThere = false;
    for (platform::Node* child : parent->children()) hiddenStillThere = hiddenStillThere || child == hidden;
    EXPECT_FALSE(hiddenStillThere);
    b->Statues.clear();
}

// ---- counting queries ----------------------------------------------------------------------------

TEST_F(BoardMissionCounterTest, BlockCountsCompareTypeAndSpecialAndTypeZeroTakesEmptyCells) {
    PuzzlePlay* b = board();
    emptyBoard();
    EXPECT_EQ(b->getBlockCount(BLOCK_EMPTY, SPECIAL_NONE), 81) << "every empty cell";
    putBlock(0, 0, 2);
    putBlock(1, 0, 2, SPECIAL_ROW);
    putBlock(2, 0, 3, SPECIAL_ROW);
    // Stones are written straight into the cells, one without a special and one with SPECIAL_ROW,
    // so that the stone count below has a near miss to leave out.
    b->Blocks[5][5].Type = BLOCK_STONE;
    b->Blocks[5][6].Type = BLOCK_STONE;
    b->Blocks[5][6].Special = SPECIAL_ROW;
    // Cells off the board are cells all the same.
    b->UseBlock[8][8] = false;
    // BLOCK_EMPTY lets a cell of whatever type through, so the special alone decides. Five cells
    // are filled, but only three carry SPECIAL_ROW: 81 - 3 = 78 for no special, and 3 for the row
    // special. The colour block at (0, 0) and the plain stone are among the 78.
    EXPECT_EQ(b->getBlockCount(BLOCK_EMPTY, SPECIAL_NONE), 78);
    EXPECT_EQ(b->getBlockCount(BLOCK_EMPTY, SPECIAL_ROW), 3);
    EXPECT_EQ(b->getBlockCount(BLOCK_COLOR_2, SPECIAL_NONE), 1);
    EXPECT_EQ(b->getBlockCount(BLOCK_COLOR_2, SPECIAL_ROW), 1);
    EXPECT_EQ(b->getBlockCount(BLOCK_STONE, SPECIAL_NONE), 1) << "stones are type 9 without a special";
    // Here the switched-off cell does matter: 81 - 1 = 80.
    EXPECT_EQ(b->getUseBlockCount(), 80);
}

TEST_F(BoardMissionCounterTest, BottomLayerAndStatueCounts) {
    PuzzlePlay* b = board();
    emptyBoard();
    b->IceObjects[0][0].Kind = ICE_ICE;
    b->IceObjects[0][1].Kind = ICE_ICE;
    b->IceObjects[3][3].Kind = ICE_WEEDS;
    EXPECT_EQ(b->getIceBlockCount(ICE_ICE), 2);
    EXPECT_EQ(b->GetIceBlockCountType1(), 2);
    EXPECT_EQ(b->getIceBlockCount(ICE_WEEDS), 1);

    // A statue whose flight runs is still listed: the mission counts it until it lands.
    Object_Statue flying;
    flying.Kind = 1;
    flying.IsCollected = true;
    Object_Statue buried;
    buried.Kind = 1;
    Object_Statue other;
    other.Kind = 2;
    b->Statues = {flying, buried, other};
    // The kind query ignores IsCollected and counts the flying statue along with the buried one.
    // The end check below leaves it out, and of the three entries two remain.
    EXPECT_EQ(b->getStatueCount(1), 2);
    EXPECT_EQ(b->getStatueCount(2), 1);
    EXPECT_EQ(b->getStatueCount(0), 0);
    EXPECT_EQ(b->getStatueCount_EndCheck(), 2) << "the entries not collected";
    b->Statues.clear();
}

TEST_F(BoardMissionCounterTest, BigBlocksStandWhileTheirDamageIsBelowTheirHitPoints) {
    PuzzlePlay* b = board();
    // What a big block has left is its hit points minus its reserved hits, and it stands while
    // that is above 0. The first strong box has 3 - 3 = 0 and is out, the second has 4 - 1 = 3,
    // and the third would have 2 - 5 = -3.
    addBigBlock(BLOCK_STRONG_BOX, 3, 3, {{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}});  // broken through
    addBigBlock(BLOCK_STRONG_BOX, 4, 1, {{3.f, 3.f}, {4.f, 3.f}});
    addBigBlock(BLOCK_STRONG_BOX, 2, 5, {{6.f, 6.f}});  // more hits reserved than it has
    addBigBlock(BLOCK_WHITE_CHOCOLATE, 5, 0, {{4.f, 3.f}, {8.f, 8.f}});
    addBigBlock(BLOCK_WHITE_CHOCOLATE, -2, 0, {{7.f, 7.f}});
    EXPECT_EQ(b->getBigBoxCount_at_BoxType(BLOCK_STRONG_BOX), 1);
    // Only standing blocks are added up, which gives 3. Adding the overdrawn box as well would
    // bring the sum down to 0.
    EXPECT_EQ(b->fnGetAllBigBoxHPAddUpAtBoxType(BLOCK_STRONG_BOX), 3);
    EXPECT_EQ(b->getBigBoxCount_at_BoxType(BLOCK_WHITE_CHOCOLATE), 1);
    EXPECT_EQ(b->fnGetAllBigBoxHPAddUpAtBoxType(BLOCK_WHITE_CHOCOLATE), 5);
    // Hit points of the first big block over the cell, whatever it has taken.
    EXPECT_EQ(b->fnGetBigBoxHp(1, 1), 3);
    EXPECT_EQ(b->fnGetBigBoxHp(4, 3), 4) << "the strong box is listed first";
    EXPECT_EQ(b->fnGetBigBoxHp(8, 8), 5);
    EXPECT_EQ(b->fnGetBigBoxHp(7, 7), 0) << "never below 0";
    EXPECT_EQ(b->fnGetBigBoxHp(5, 5), 0) << "no big block";
    EXPECT_EQ(b->fnGetBigBoxHp(9, 0), 0) << "off the grid";
}

// ---- the mission colour --------------------------------------------------------------------------

TEST_F(BoardMissionCounterTest, MissionColourIsDrawnFromColoursNoMissionNames) {
    PuzzlePlay* b = board();
    struct ColourCase {
        const char* name;
        std::vector<int> kinds;
        int colours;
        // An index from 0, one below the mission kind: index 1 stands for kind 2.
        int only;  // the one index that may be drawn
    };
    // With missions 1 and 3 and three colours, only kind 2 is free, so index 1 is drawn. Only the
    // first three slots block a colour, which leaves kind 4 free in the third case. When nothing
    // can be drawn the index is 0, even if kind 1 is a mission.
    const std::vector<ColourCase> cases = {
        {"every colour in play is a mission: the fallback", {1, 2, 3}, 3, 0},
        {"one colour left", {1, 3}, 3, 1},
        {"a fourth slot does not count", {1, 2, 3, 4}, 4, 3},
        {"kinds of ten and above are no colours", {10, 11, 2}, 2, 0},
        {"no colour in play", {1}, 0, 0},
    };
    for (const ColourCase& k : cases) {
        SCOPED_TRACE(k.name);
        setLevel(k.kinds, std::vector<int>(k.kinds.size(), 5), 20);
        b->BlockKindCount = k.colours;
        // The draw is random, so a wrong choice might not show in one try; each case is drawn 20
        // times.
        for (int draw = 0; draw < 20; ++draw) {
            // Set to a value that is no valid index, so a call that wrote nothing would fail
            // instead of passing on the result of the draw before.
            b->setSelectMissionIndex(-1);
            b->setting_Mission_Info();
            EXPECT_EQ(b->getSelectMissionIndex(), k.only);
        }
    }
    // With several colours left every one of them is drawn in time, and never a mission colour.
    setLevel({2}, {5}, 20);
    b->BlockKindCount = 4;
    std::vector<int> seen(4, 0);
    for (int draw = 0; draw < 200; ++draw) {
        b->setting_Mission_Info();
        const int index = b->getSelectMissionIndex();
        // Asserts, because the index is used to write into seen, which has four places.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 4);
        ++seen[std::size_t(index)];
    }
    // Index 1 is kind 2, the only mission here. The other three indices must each turn up at least
    // once in the 200 draws.
    EXPECT_EQ(seen[1], 0);
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
}

}  // namespace
