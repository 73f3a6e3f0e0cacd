// Mission slots as the panels read them: a slot's target, the count its panel shows, its icon in
// both forms, the in-flight twin of each kind, and the bot's per-turn line built on them.
#include <functional>
#include <string>
#include <vector>

#include "app/runner/bot.h"
#include "board/MissionInfo.h"
#include "board_still_fixture.h"
#include "platform/frames.h"

namespace {

// Turns a level header and hand-set board counters into the numbers, icon names and status text
// that a player or the bot would see, and compares them with fixed expectations. The tests share
// one pattern: start from a zeroed board, write the mission lists with setLevel, put counters or
// objects on the board, then read the result back. The board and the header belong to the fixture
// and keep their state within a test, so a test that runs many cases has to clear the board
// between them. Big blocks are heap objects held by the board's list, and the class frees them
// itself.
class MissionInfoTest : public velmora::test::StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // checked here before clearBoardCounts dereferences the board.
        if (HasFatalFailure()) return;
        clearBoardCounts();
    }
    void TearDown() override {
        // Goes before the base teardown because it still reaches the list through board().
        clearBigBlocks();
        StillBoardTest::TearDown();
    }

    // Every counter and twin at 0, the board empty, no statues and no big blocks.
    void clearBoardCounts() {
        PuzzlePlay* b = board();
        // The index is the block kind less one: kind 3 is counted in BreakBlockCount[2] and its
        // flights in BreakBlockCount_After[2].
        for (int i = 0; i < PuzzlePlay::kBreakBlockKinds; ++i) b->BreakBlockCount[i] = b->BreakBlockCount_After[i] = 0;
        // The braced list compiles only while its member pointers share one type, so a setter with
        // another signature needs its own call. A counter left out of the list would keep its
        // value from one table row to the next.
        for (auto set : {&PuzzlePlay::setBreakDropObject_1, &PuzzlePlay::setBreakDropObject_2,
                         &PuzzlePlay::setBreakDropObject_3, &PuzzlePlay::setBreakBoxObject_1,
                         &PuzzlePlay::setBreakSpecialLineHeight, &PuzzlePlay::setBreakSpecialLineWidth,
                         &PuzzlePlay::setBreakSpecialBoom, &PuzzlePlay::setBreakSpecialFiveCrash,
                         &PuzzlePlay::setBreakSpecialFish, &PuzzlePlay::setBreakButterFly,
                         &PuzzlePlay::setBreakPetSnackCount, &PuzzlePlay::setBreakPinWheelCount,
                         &PuzzlePlay::setBreakMailBoxCount, &PuzzlePlay::setBreakSpecialPigCount,
                         &PuzzlePlay::setBreakCabinetCount, &PuzzlePlay::setBreakDynamiteCount,
                         &PuzzlePlay::setBreakCoinCount, &PuzzlePlay::setBreakVaseCount,
                         &PuzzlePlay::setBreakDropObject_1After, &PuzzlePlay::setBreakDropObject_2After,
                         &PuzzlePlay::setBreakDropObject_3After, &PuzzlePlay::setBreakBoxObject_1After,
                         &PuzzlePlay::setBreakButterFly_After, &PuzzlePlay::setBreakPetSnackCount_After,
                         &PuzzlePlay::setBreakPinWheelCount_After, &PuzzlePlay::setBreakMailBoxCount_After,
                         &PuzzlePlay::setBreakCoinCount_After, &PuzzlePlay::setBreakVaseCount_After,
                         &PuzzlePlay::setScore}) {
            (b->*set)(0);
        }
        emptyBoard();
        b->Statues.clear();
        clearBigBlocks();
        // An empty outcome is what the bot's line prints as "turn end: none".
        b->TurnEndOutcome.clear();
    }
    // Deletes the blocks and then empties the list, so no dangling pointer stays behind and a
    // repeated call finds nothing to free. It runs at set-up, before each table row and at
    // teardown.
    static void clearBigBlocks() {
        PuzzlePlay* b = board();
        for (BigBlockInfo* big : b->BigBlocks) delete big;
        b->BigBlocks.clear();
    }
    // The board's list receives a raw pointer that clearBigBlocks later deletes, so a caller must
    // not free the block or add the same one twice.
    static void addBigBlock(ENUM_BLOCK_TYPE kind, int hitPoints, int damage) {
        auto* big = new BigBlockInfo();
        big->BlockKind = kind;
        big->HitPoint = hitPoints;
        // Damage is stored as reserved hits and HitPoint stays as given. A block counts as
        // standing while its hit points exceed the reserved hits: 3 with 1 reserved stands, 2 with
        // 2 reserved does not.
        big->ReservedHits = damage;
        board()->BigBlocks.push_back(big);
    }
    static void addStatue(int kind) {
        Object_Statue s;
        s.Kind = kind;
        board()->Statues.push_back(s);
    }
};

// ---- shown counts and icons ------------------------------------------------------------------

struct SlotCase {
    const char* name;
    std::vector<int> kinds;
    // Parallel to kinds: the same index gives the target of that slot.
    std::vector<int> targets;
    // May lie past the end of both lists; such a slot shows 0 and takes the icon of kind 0.
    int slot;
    int colours;  // the header's Block_Kind_Count
    bool coin;
    // Runs after the board is cleared and the header is written, so it sets only what the row
    // needs.
    std::function<void(PuzzlePlay*)> setup;
    // Not clamped at 0: a target of 10 with 13 collected shows -3.
    int shown;
    std::string iconName;   // the name form ("" no icon)
    std::string frameName;  // the frame form ("" a null frame)
};

TEST_F(MissionInfoTest, ShownCountsAndIconsFollowTheKindOfTheSlot) {
    auto none = [](PuzzlePlay*) {};
    const std::vector<SlotCase> cases = {
        // Colours and balloons count what has landed: flights under way do not lower the count.
        {"colour 3", {3}, {15}, 0, 6, false,
         [](PuzzlePlay* b) { b->BreakBlockCount[2] = 5; b->BreakBlockCount_After[2] = 4; },
         10, "icon_block0003.png", "icon_block0003.png"},
        {"colour 1", {1}, {8}, 0, 6, false, [](PuzzlePlay* b) { b->BreakBlockCount[0] = 8; },
         0, "icon_block0001.png", "icon_block0001.png"},
        {"colour collected past its target", {2}, {10}, 0, 6, false,
         [](PuzzlePlay* b) { b->BreakBlockCount[1] = 13; }, -3, "icon_block0002.png", "icon_block0002.png"},
        {"balloon block 7", {7}, {6}, 0, 6, false, [](PuzzlePlay* b) { b->BreakBlockCount[6] = 2; },
         4, "icon_block_special_balloon.png", "icon_block_special_balloon.png"},
        {"block type 8 has no counter", {8}, {5}, 0, 6, false, none, 5, "icon_block0001.png", "icon_block0001.png"},
        {"block type 9 has no counter", {9}, {5}, 0, 6, false, none, 5, "icon_block0001.png", "icon_block0001.png"},
        {"empty slot 0", {0}, {5}, 0, 6, false, none, 0, "icon_block0001.png", "icon_block0001.png"},
        {"negative kind", {-1}, {5}, 0, 6, false, none, 0, "icon_block0001.png", "icon_block0001.png"},
        {"a slot past the header's lists reads as kind 0", {20}, {3}, 2, 6, false, none, 0, "icon_block0001.png",
         "icon_block0001.png"},
        // The score shows itself, past its target too; its two icons differ.
        {"score", {10}, {5000}, 0, 6, false, [](PuzzlePlay* b) { b->setScore(7200); },
         7200, "icon_star.png", "icon_mission_star.png"},
        // Board-counted kinds show what is left on the board.
        {"stones without a special", {11}, {9}, 0, 6, false,
         [](PuzzlePlay* b) {
             b->Blocks[0][0].Type = BLOCK_STONE;
             b->Blocks[4][4].Type = BLOCK_STONE;
             b->Blocks[8][8].Type = BLOCK_STONE;
             // The special takes this third stone out of the count, so 2 is shown; the target of 9
             // plays no part.
             b->Blocks[8][8].Special = SPECIAL_BOMB;
         },
         2, "icon_tile_stone_a0004.png", "icon_tile_stone_a0004.png"},
        {"ice", {20}, {9}, 0, 6, false,
         [](PuzzlePlay* b) {
             b->IceObjects[0][1].Kind = ICE_ICE;
             b->IceObjects[2][3].Kind = ICE_ICE;
             // Weeds lie in the same IceObjects grid as ice, so the count must compare the kind
             // and not merely find an occupied cell: 2 here, not 3.
             b->IceObjects[2][4].Kind = ICE_WEEDS;
         },
         2, "icon_tile_ice.png", "icon_tile_ice.png"},
        {"bad infection", {40}, {9}, 0, 6, false,
         [](PuzzlePlay* b) { b->IceObjects[5][5].Kind = ICE_BAD_INFECTION; },
         1, "icon_map_bottom_infect_bad.png", "icon_map_bottom_infect_bad.png"},
        {"weeds", {181}, {9}, 0, 6, false,
         [](PuzzlePlay* b) {
             b->IceObjects[1][1].Kind = ICE_WEEDS;
             b->IceObjects[1][2].Kind = ICE_WEEDS;
             b->IceObjects[1][3].Kind = ICE_ICE;
         },
         2, "icon_tile_weeds.png", "icon_tile_weeds.png"},
        {"area infection", {90}, {9}, 0, 6, false,
         [](PuzzlePlay* b) {
             b->Blocks[3][3].Type = BLOCK_AREA_INFECTION;
             b->Blocks[3][4].Type = BLOCK_AREA_INFECTION;
             // Same rule as for stones: the cell with a special is skipped, leaving 1.
             b->Blocks[3][4].Special = SPECIAL_ROW;
         },
         1, "icon_map_area_infect_a.png", "icon_map_area_infect_a.png"},
        {"good infection shows target less covered cells", {130}, {81}, 0, 6, false,
         [](PuzzlePlay* b) {
             // Five covered cells against a target of 81 give 81 - 5 = 76. This kind is counted on
             // the board too, but it shows what is still to be covered, not what is there.
             for (int c = 0; c < 5; ++c) b->IceObjects[0][c].Kind = ICE_GOOD_INFECTION;
         },
         76, "icon_map_bottom_infect_good.png", "icon_map_bottom_infect_good.png"},
        {"statues of the slot's kind", {141}, {3}, 0, 6, false,
         [](PuzzlePlay*) {
             // Kind 141 matches the two statues whose Kind is 1; the one with Kind 0 is there to
             // be left out.
             addStatue(1);
             addStatue(0);
             addStatue(1);
         },
         2, "icon_object_hidden_02.png", "icon_object_hidden_02.png"},
        {"strong boxes still standing", {164}, {3}, 0, 6, false,
         [](PuzzlePlay*) {
             // Three hit points less one reserved hit leave this box standing. It is the only one
             // counted, as the next has fallen and the last is of another kind.
             addBigBlock(BLOCK_STRONG_BOX, 3, 1);
             addBigBlock(BLOCK_STRONG_BOX, 2, 2);  // damage equals its hit points: fallen
             addBigBlock(BLOCK_WHITE_CHOCOLATE, 3, 0);
         },
         1, "icon_block_special_strongbox.png", "icon_block_special_strongbox.png"},
        {"white chocolate still standing", {169}, {3}, 0, 6, false,
         [](PuzzlePlay*) {
             // One hit point is left after 4 - 3, which is enough to stand; with the untouched
             // block below it the count is 2, and the strong box is ignored.
             addBigBlock(BLOCK_WHITE_CHOCOLATE, 4, 3);
             addBigBlock(BLOCK_WHITE_CHOCOLATE, 1, 0);
             addBigBlock(BLOCK_STRONG_BOX, 3, 0);
         },
         2, "icon_block_special_whitechoco.png", "icon_block_special_whitechoco.png"},
        // Counted kinds: target less the counter of their own field.
        {"drop object 2", {31}, {4}, 0, 6, false,
         [](PuzzlePlay* b) { b->setBreakDropObject_1(3); b->setBreakDropObject_2(1); },
         3, "icon_object_mission_a02.png", "icon_object_mission_a02.png"},
        {"row clearers", {51}, {4}, 0, 6, false,
         [](PuzzlePlay* b) { b->setBreakSpecialLineHeight(3); b->setBreakSpecialLineWidth(1); },
         3, "icon_block_hor.png", "icon_block_hor.png"},
        {"fish specials have no icon", {54}, {6}, 0, 6, false, [](PuzzlePlay* b) { b->setBreakSpecialFish(2); },
         4, "", ""},
        {"box objects", {100}, {5}, 0, 6, false, [](PuzzlePlay* b) { b->setBreakBoxObject_1(2); },
         3, "icon_object_mission_b.png", "icon_object_mission_b.png"},
        {"pigs", {163}, {5}, 0, 6, false, [](PuzzlePlay* b) { b->setBreakSpecialPigCount(6); },
         -1, "icon_block_special_pig.png", "icon_block_special_pig.png"},
        {"balloons", {170}, {10}, 0, 6, false, [](PuzzlePlay* b) { b->BreakBlockCount[6] = 3; },
         7, "icon_block_special_balloon.png", "icon_block_special_balloon.png"},
        {"vases", {180}, {10}, 0, 6, false, [](PuzzlePlay* b) { b->setBreakVaseCount(4); b->setBreakVaseCount_After(2); },
         6, "icon_block_special_bowl.png", "icon_block_special_bowl.png"},
        {"coins show the coins collected", {177}, {0}, 0, 6, false, [](PuzzlePlay* b) { b->setBreakCoinCount(12); },
         12, "icon_block_special_coin.png", "icon_block_special_coin.png"},
        // The pinwheel's picture follows the number of colours in play.
        {"pinwheel on a four-colour level", {161}, {8}, 0, 4, false,
         [](PuzzlePlay* b) { b->setBreakPinWheelCount(3); },
         5, "icon_block_special_pinwheel01.png", "icon_block_special_pinwheel01.png"},
        {"pinwheel on a five-colour level", {161}, {8}, 0, 5, false, none, 8,
         "icon_block_special_pinwheel02.png", "icon_block_special_pinwheel02.png"},
        {"pinwheel on a six-colour level", {161}, {8}, 0, 6, false, none, 8,
         "icon_block_special_pinwheel03.png", "icon_block_special_pinwheel03.png"},
        // An unlisted kind: no icon and -1; the mission finder's own kinds are unlisted here.
        {"unlisted kind 77", {77}, {5}, 0, 6, false, none, -1, "", ""},
        {"magic hat throws are unlisted", {168}, {5}, 0, 6, false, none, -1, "", ""},
        {"bird houses are unlisted", {173}, {5}, 0, 6, false, none, -1, "", ""},
        // The coin flag: the coins collected and the coin icon whatever the kind; the frame form
        // has no coin flag.
        {"coin flag on a colour slot", {3}, {15}, 0, 6, true,
         [](PuzzlePlay* b) { b->BreakBlockCount[2] = 5; b->setBreakCoinCount(9); },
         9, "icon_block_special_coin.png", "icon_block0003.png"},
        {"coin flag on an unlisted kind", {77}, {5}, 0, 6, true, [](PuzzlePlay* b) { b->setBreakCoinCount(4); },
         4, "icon_block_special_coin.png", ""},
        // The slot index picks the kind and the target of that slot.
        {"third slot", {1, 20, 54}, {30, 9, 6}, 2, 6, false,
         [](PuzzlePlay* b) { b->BreakBlockCount[0] = 1; b->setBreakSpecialFish(5); }, 1, "", ""},
    };
    // The argument list picks the form: header and slot give the target, while header, board, slot
    // and coin flag give the shown count. The icon object likewise returns a frame for two
    // arguments and a name for four.
    const MissionCountInfo counts;
    const MissionTextureInfo icons;
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the row's setup. Without it the 3 pinwheels of the four-colour row
        // would stay, and the five-colour row would show 8 - 3 = 5 instead of 8.
        clearBoardCounts();
        setLevel(c.kinds, c.targets, 20);
        // Only the pinwheel rows vary this: 4, 5 and 6 colours pick pictures 01, 02 and 03.
        head()->Block_Kind_Count = c.colours;
        c.setup(board());
        // For the first row the target is 15 with 5 landed and 4 in flight, so 15 - 5 = 10 is
        // expected; subtracting the flights as well would give 6.
        EXPECT_EQ(counts(head(), board(), c.slot, c.coin), c.shown);
        EXPECT_EQ(icons(head(), c.slot, false, c.coin), c.iconName);
        EXPECT_EQ(icons(head(), c.slot, true, c.coin), c.iconName) << "the third argument is ignored";
        platform::Frame* frame = icons(head(), c.slot);
        if (c.frameName.empty()) {
            EXPECT_EQ(frame, nullptr);
        } else {
            // Fatal, because the next line dereferences the frame; a null here ends the whole
            // test, and the remaining rows do not run.
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->name(), c.frameName);
        }
        // The cast lets the slot be compared with the unsigned list size. A negative slot would
        // become a huge index and expect 0 as well.
        const std::size_t slot = static_cast<std::size_t>(c.slot);
        // The target form does not look at the kind: the row with kind 0 and target 5 returns 5
        // here although its shown count is 0. Only a slot outside the list gives 0.
        EXPECT_EQ(counts(head(), c.slot), slot < c.targets.size() ? c.targets[slot] : 0) << "the target form";
    }
}

TEST_F(MissionInfoTest, AMissingHeaderOrBoardGivesAClearResult) {
    const MissionCountInfo counts;
    const MissionTextureInfo icons;
    setLevel({3, 10}, {15, 500}, 20);
    // Differs from the target of 500, so a target form that returned the score by mistake would be
    // caught.
    board()->setScore(700);
    EXPECT_EQ(counts(head(), 1), 500);
    EXPECT_EQ(counts(head(), -1), 0) << "a negative slot is an empty slot";
    EXPECT_EQ(counts(head(), board(), -1, false), 0);
    EXPECT_EQ(counts(head(), 5), 0);

    // Without a header every slot is empty: target 0, shown 0, the icon of kind 0.
    EXPECT_EQ(counts(nullptr, 0), 0);
    EXPECT_EQ(counts(nullptr, board(), 0, false), 0);
    EXPECT_EQ(icons(nullptr, 0, false, false), "icon_block0001.png");
    platform::Frame* frame = icons(nullptr, 0);
    // Stops the test before the name is read through a null pointer.
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->name(), "icon_block0001.png");
    // The coin flag needs only the board; without a board nothing is read.
    board()->setBreakCoinCount(6);
    // The coin count is returned before the slot matters, so the missing header does not turn it
    // into 0.
    EXPECT_EQ(counts(nullptr, board(), 0, true), 6);
    // Slot 1 is the score slot, so 0 proves that neither its target of 500 nor the 700 set earlier
    // leaks through.
    EXPECT_EQ(counts(head(), nullptr, 1, false), 0);
    EXPECT_EQ(counts(head(), nullptr, 1, true), 0);
    // The coin flag wins over the fallback picture that the same call without it returns.
    EXPECT_EQ(icons(nullptr, 0, false, true), "icon_block_special_coin.png");
}

// ---- in-flight twins -------------------------------------------------------------------------

TEST_F(MissionInfoTest, EachKindReadsItsOwnInFlightTwin) {
    PuzzlePlay* b = board();
    // Every twin holds a different number, so a kind that reads another kind's twin shows.
    for (int i = 0; i < PuzzlePlay::kBreakBlockKinds; ++i) b->BreakBlockCount_After[i] = 1 + i;
    b->setBreakDropObject_1After(11);
    b->setBreakDropObject_2After(12);
    b->setBreakDropObject_3After(13);
    b->setBreakBoxObject_1After(14);
    b->setBreakButterFly_After(15);
    b->setBreakPetSnackCount_After(16);
    b->setBreakPinWheelCount_After(17);
    b->setBreakMailBoxCount_After(18);
    b->setBreakCoinCount_After(19);
    b->setBreakVaseCount_After(20);
    // Counters without a twin hold values too: none of them may be read as one.
    b->setBreakSpecialPigCount(91);
    b->setBreakCabinetCount(92);
    b->setBreakDynamiteCount(93);
    b->setBreakSpecialFish(94);
    b->setScore(95);

    struct Twin {
        int kind;
        int flying;  // -1: the kind has no twin
    };
    // Kinds 7 and 170 both expect 7 because they share the twin at index 6. Kinds 8 and 9 are
    // block types as well but have none.
    const std::vector<Twin> twins = {
        {1, 1},    {2, 2},    {3, 3},    {4, 4},    {5, 5},    {6, 6},    {7, 7},    {30, 11},  {31, 12},
        {32, 13},  {100, 14}, {150, 15}, {160, 16}, {161, 17}, {162, 18}, {170, 7},  {177, 19}, {180, 20},
        {8, -1},   {9, -1},   {0, -1},   {-1, -1},  {10, -1},  {11, -1},  {20, -1},  {54, -1},  {130, -1},
        {140, -1}, {163, -1}, {164, -1}, {166, -1}, {169, -1}, {178, -1}, {181, -1}, {77, -1},
    };
    for (const Twin& t : twins) {
        SCOPED_TRACE(t.kind);
        // A twin count of 0 alone cannot tell a kind without a twin from one with nothing in
        // flight, so both functions are checked for each kind.
        EXPECT_EQ(MissionHasTwin(t.kind), t.flying >= 0);
        EXPECT_EQ(MissionTwinCount(b, t.kind), t.flying >= 0 ? t.flying : 0);
    }
    // Kind 1 does have a twin, so the 0 comes from the missing board.
    EXPECT_EQ(MissionTwinCount(nullptr, 1), 0);
}

// ---- the bot's line ----------------------------------------------------------------------------

TEST_F(MissionInfoTest, TheBotLineShowsEachMissionItsFlightsAndTheTurnEnd) {
    PuzzlePlay* b = board();
    // The second slot has kind 0 and is left out of the line despite its target of 4; the other
    // three keep their slot order.
    setLevel({1, 0, 20, 10}, {15, 4, 9, 500}, 20);
    b->setUserMoveCount(3);
    b->setScore(120);
    // Shown is 15 - 10 = 5, and the 2 in flight are reported beside it, not subtracted.
    b->BreakBlockCount[0] = 10;
    b->BreakBlockCount_After[0] = 2;
    b->IceObjects[0][0].Kind = ICE_ICE;
    b->IceObjects[0][1].Kind = ICE_ICE;
    // Read back from the board after the move count is set, so the expected text does not depend
    // on how moves left are worked out.
    const std::string moves = std::to_string(b->getMoveCount());
    // The flying part appears only for kind 1; ice and score have no twin and end after the
    // target.
    EXPECT_EQ(velmora::runner::botStatusLine(*b),
              "score 120, moves left " + moves +
                  ", missions 1:shown 5/15 flying 2, 20:shown 2/9, 10:shown 120/500, turn end: none");

    b->TurnEndOutcome = "next area";
    // Gives 15 - 17 = -2, printed with its sign.
    b->BreakBlockCount[0] = 17;  // collected past the target
    // A kind with a twin keeps its flying part even at 0.
    b->BreakBlockCount_After[0] = 0;
    EXPECT_EQ(velmora::runner::botStatusLine(*b),
              "score 120, moves left " + moves +
                  ", missions 1:shown -2/15 flying 0, 20:shown 2/9, 10:shown 120/500, turn end: next area");

    // With no slots the mission part becomes "none", while score, moves and the outcome set above
    // stay as they were.
    setLevel({}, {}, 20);
    EXPECT_EQ(velmora::runner::botStatusLine(*b), "score 120, moves left " + moves + ", missions none, turn end: next area");
}

}  // namespace
