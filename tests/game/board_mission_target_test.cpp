// The mission target finder on a booted board: which cells each mission kind aims at, the free
// tests, the drop objects' way ahead in the area's flow, standing big blocks, the kinds that
// switch with the board's state, scan order and appending to the caller's list.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "level/CMapParser.h"
#include "level/MapData.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;  // (column, row)

// Every case follows the same path: reset() brings the shared board to a known state, a setup
// writes only the records it needs, and find() runs the finder and turns its list into
// whole-number pairs. The helpers are static because they work on the one booted board, so
// whatever a case changes stays there until the next reset().
class BoardMissionTargetTest : public velmora::test::StillBoardTest {
protected:
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // here before reset() uses the board.
    void SetUp() override {
        StillBoardTest::SetUp();
        if (HasFatalFailure()) return;
        reset();
    }

    // Every cell on the board, empty and free; no big block; flow 204 everywhere, no exits.
    void reset() {
        // BigBlocks holds raw pointers made by big(), so the records are deleted before the list
        // is cleared; clearing alone would leak them.
        PuzzlePlay* b = board();
        for (BigBlockInfo* big : b->BigBlocks) delete big;
        b->BigBlocks.clear();
        emptyBoard();
        // These flags take a cell out of most target lists, so one left over from an earlier case
        // would hide a target in the next.
        for (auto& row : b->CellFlagA) {
            for (bool& f : row) f = false;
        }
        // Both switches change what a kind aims at: the hat switch for kinds 6 and 168, the bush
        // switch for 181. A case that turns one on relies on this to turn it off again.
        b->setIsCanBreakMagicHat(false);
        b->setIsExistBush(false);
        for (auto& g : area()->GravityLayer) g = std::uint8_t(MAP_GRAVITY_DOWN);
        area()->OutGatePoint.clear();
    }

    static MapData* area() { return CMapParser::_sm_SharedMapParser->getMapData(board()->getMapSubIndex()); }
    // The helper takes the column first like the others here, but MapCellIndex takes the row
    // first.
    static void flow(int col, int row, int code) { area()->GravityLayer[MapCellIndex(row, col)] = std::uint8_t(code); }

    // A cell record written straight into the grid (the finder reads records, not sprites).
    static BlockType& cell(int col, int row, ENUM_BLOCK_TYPE type, int top = 0,
                           ENUM_SPECIAL_BLOCK_TYPE special = SPECIAL_NONE) {
        // The grid is indexed row first, the opposite of the parameter order. Only the three
        // fields below are written; flags, locks and ice live in separate arrays and keep their
        // values.
        BlockType& b = board()->Blocks[row][col];
        b.Type = type;
        b.TopType = top;
        b.Special = special;
        return b;
    }
    // Writes only the ice layer, so the cell may hold a block as well or stay empty; which of the
    // two matters for kind 130.
    static void ice(int col, int row, ENUM_OBJECT_ICE kind) { board()->IceObjects[row][col].Kind = kind; }
    // Marks a cell as having a missile on the way. The finder treats this apart from a move lock:
    // a locked vase is still a target, a flagged one is not.
    static void flagged(int col, int row) { board()->CellFlagA[row][col] = true; }
    static void locked(int col, int row) { board()->BlockMoveLock[row][col] = true; }

    // A big block of `size` x `size` cells anchored at (col, row): the anchor holds the type,
    // the other cells type + 1, as the level builder lays them out.
    static BigBlockInfo* big(ENUM_BLOCK_TYPE type, int col, int row, int size, int hitPoints, int reserved) {
        // The board's list takes over the record when it is pushed below, and the next reset()
        // deletes it.
        auto* record = new BigBlockInfo();
        record->BlockKind = type;
        record->HitPoint = hitPoints;
        // A block stands while its reserved hits are below its hit points: 2 of 3 still stands, 4
        // of 4 counts as broken down.
        record->ReservedHits = reserved;
        for (int r = row; r < row + size; ++r) {
            // Cells are listed row by row with the anchor first: size 2 at (1, 1) gives (1, 1),
            // (2, 1), (1, 2), (2, 2). With size 1 there is only the anchor, and type + 1 is never
            // written.
            for (int c = col; c < col + size; ++c) {
                record->CellList.emplace_back(float(c), float(r));
                cell(c, r, r == row && c == col ? type : ENUM_BLOCK_TYPE(type + 1));
            }
        }
        // The order of pushing matters where two records cover the same cells, as the finder goes
        // by the earlier one.
        board()->BigBlocks.push_back(record);
        return record;
    }

    // One of each kind of cell in rows 0 to 3; every other cell empty.
    static void mixedBoard() {
        // Colour 1 stands in four cells, but only this one is bare and free: (1, 0) is a row
        // clearer, (5, 2) is flagged and (6, 2) is locked. That is why kind 1 expects just (0, 0).
        cell(0, 0, BLOCK_COLOR_1);
        cell(1, 0, BLOCK_COLOR_1, 0, SPECIAL_ROW);
        cell(2, 0, BLOCK_COLOR_2, 1);  // under a web
        cell(3, 0, BLOCK_COLOR_3, 2);  // in a box
        cell(4, 0, BLOCK_BALLOON);
        cell(5, 0, BLOCK_STONE);
        cell(6, 0, BLOCK_BUTTERFLY_STONE);
        cell(7, 0, BLOCK_AREA_INFECTION);
        cell(8, 0, BLOCK_PET_SNACK);
        cell(0, 1, BLOCK_PINWHEEL);
        cell(1, 1, BLOCK_POST_BOX);
        cell(2, 1, BLOCK_PIG);
        cell(3, 1, BLOCK_VASE);
        cell(4, 1, BLOCK_COLOR_4, 0, SPECIAL_COLUMN);
        cell(5, 1, BLOCK_COLOR_5, 0, SPECIAL_BOMB);
        cell(6, 1, BLOCK_COLOR_2, 0, SPECIAL_FIVE_MATCH);
        cell(7, 1, BLOCK_COLOR_3, 0, SPECIAL_FISH);
        cell(8, 1, BLOCK_COLOR_6);
        cell(0, 2, BLOCK_COLOR_2);
        // The ice lies over a colour 2 block, so this cell is a target for kind 2, for kind 20 and
        // for the plain-block kinds.
        ice(0, 2, ICE_ICE);
        // The next three lie on empty cells, so they serve their own kinds without adding to the
        // plain blocks.
        ice(1, 2, ICE_BAD_INFECTION);
        ice(2, 2, ICE_HIDDEN_TILE);
        ice(3, 2, ICE_WEEDS);
        cell(4, 2, BLOCK_DROP_OBJECT_1);
        cell(5, 2, BLOCK_COLOR_1);
        flagged(5, 2);
        cell(6, 2, BLOCK_COLOR_1);
        locked(6, 2);
        cell(7, 2, BLOCK_MAGIC_HAT);
        cell(8, 2, BLOCK_COIN);
        cell(0, 3, BLOCK_COLOR_5);
        // Rows 4 to 8 are taken off the board, so all targets come from the rows above. Later
        // cases depend on reset() to bring these cells back.
        for (int r = 4; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) board()->UseBlock[r][c] = false;
        }
    }

    static Cells find(int kind, std::vector<platform::Vec2>& list) {
        // The finder adds to the list it is given, and the loop below converts the whole list,
        // including entries the caller already had. The conversion to int cuts fractions off.
        board()->FindBlockPos_at_MissionType(kind, list);
        Cells out;
        for (const platform::Vec2& p : list) out.emplace_back(int(p.x), int(p.y));
        return out;
    }
};

// Runs a table of cases through one loop. Results are compared as ordered lists, so a wrong order
// or a missing duplicate fails as much as a wrong cell.
TEST_F(BoardMissionTargetTest, EachKindAimsAtItsCells) {
    PuzzlePlay* b = board();
    // The setup runs on a freshly reset board; expected holds only what the finder adds, without
    // the entry the loop puts in front.
    struct FinderCase {
        const char* what;
        std::function<void()> setup;
        int kind;
        Cells expected;
    };
    const auto mixed = [] { mixedBoard(); };
    const auto mixedHatsOpen = [b] {
        mixedBoard();
        b->setIsCanBreakMagicHat(true);
    };
    // In scan order: colour 1, the balloon, colour 6, the iced colour 2 and colour 5. The balloon
    // counts as plain; stones, coins, snacks and drop objects do not.
    const Cells plainOfMixed = {{0, 0}, {4, 0}, {8, 1}, {0, 2}, {0, 3}};
    std::vector<FinderCase> cases = {
        // Colours: bare blocks of the type on free cells (a web, a box, a special, a missile on
        // the way or a running move each rule a cell out).
        {"colour 1", mixed, 1, {{0, 0}}},
        {"colour 2", mixed, 2, {{0, 2}}},
        {"colour 3: web, box and fish are no targets", mixed, 3, {}},
        {"colour 5", mixed, 5, {{0, 3}}},
        {"colour 6 while the hats are closed", mixed, 6, {{8, 1}}},
        {"colour 6 on a magic-hat level gives the hats", mixedHatsOpen, 6, {{7, 2}}},
        {"balloon colour", mixed, 7, {{4, 0}}},
        {"block type 8", mixed, 8, {{4, 2}}},
        {"block type 9", mixed, 9, {{5, 0}}},
        {"score: plain blocks", mixed, 10, plainOfMixed},
        {"any plain block", mixed, 1000, plainOfMixed},
        {"stones", mixed, 11, {{5, 0}}},
        {"ice", mixed, 20, {{0, 2}}},
        {"bad infection", mixed, 40, {{1, 2}}},
        {"column clearers", mixed, 50, {{4, 1}}},
        {"row clearers", mixed, 51, {{1, 0}}},
        {"bombs", mixed, 52, {{5, 1}}},
        {"five-match specials", mixed, 53, {{6, 1}}},
        {"fish specials", mixed, 54, {{7, 1}}},
        {"area infection", mixed, 90, {{7, 0}}},
        {"boxes", mixed, 100, {{3, 0}}},
        {"statue 0: hidden tiles", mixed, 140, {{2, 2}}},
        {"statue 2: hidden tiles", mixed, 142, {{2, 2}}},
        {"butterflies", mixed, 150, {{6, 0}}},
        {"snacks", mixed, 160, {{8, 0}}},
        {"pinwheels", mixed, 161, {{0, 1}}},
        {"post boxes", mixed, 162, {{1, 1}}},
        {"pigs", mixed, 163, {{2, 1}}},
        {"balloons", mixed, 170, {{4, 0}}},
        {"weeds without bushes", mixed, 181, {{3, 2}}},
        {"vases", mixed, 180, {{3, 1}}},
        {"coins while a stone is left: the stone", mixed, 177, {{5, 0}}},
        {"hat targets while the hats are closed", mixed, 168, {}},
        {"hat targets: plain blocks but colour 6", mixedHatsOpen, 168, {{0, 0}, {4, 0}, {0, 2}, {0, 3}}},
        {"no big blocks", mixed, 164, {}},
        {"an unlisted kind", mixed, 77, {}},
        {"a negative kind", mixed, -1, {}},

        {"kind 0: the empty cells on the board, not the holes",
         [] {
             for (int r = 0; r < 9; ++r) {
                 for (int c = 0; c < 9; ++c) {
                     // Fills everything except (0, 4), (1, 4) and (2, 4). The middle one is then
                     // taken off the board, which leaves two empty cells to find.
                     if (r != 4 || c > 2) cell(c, r, BLOCK_COLOR_1);
                 }
             }
             board()->UseBlock[4][1] = false;
         },
         0,
         {{0, 4}, {2, 4}}},
        {"any plain block on a board of specials and obstacles",
         [] {
             for (int r = 0; r < 9; ++r) {
                 for (int c = 0; c < 9; ++c) {
                     // Cycles through six kinds of cell, each ruled out for its own reason. For
                     // example (0, 0) gives 0, a bomb, and (0, 1) gives 9 % 6 = 3, a block under a
                     // web.
                     switch ((r * 9 + c) % 6) {
                         case 0: cell(c, r, BLOCK_COLOR_2, 0, SPECIAL_BOMB); break;
                         case 1: cell(c, r, BLOCK_STONE); break;
                         case 2: cell(c, r, BLOCK_COLOR_3, 2); break;
                         case 3: cell(c, r, BLOCK_COLOR_4, 1); break;
                         case 4: cell(c, r, BLOCK_MAGIC_HAT); break;
                         default: cell(c, r, BLOCK_DROP_OBJECT_2); break;
                     }
                 }
             }
         },
         1000,
         {}},
        {"plain blocks in scan order: rows from 0, columns from 0",
         [] {
             // Written out of order on purpose, so the expected list can only come from the scan:
             // (8, 7) comes before (0, 8) because its row is lower.
             cell(0, 8, BLOCK_COLOR_1);
             cell(8, 0, BLOCK_COLOR_2);
             cell(0, 1, BLOCK_COLOR_3);
             cell(3, 0, BLOCK_BALLOON);
             cell(8, 7, BLOCK_COLOR_6);
             cell(4, 4, BLOCK_COLOR_5);
         },
         1000,
         {{3, 0}, {8, 0}, {0, 1}, {4, 4}, {8, 7}, {0, 8}}},

        // Good infection needs a block to spread through.
        {"good infection: cells with a block not yet covered",
         [this] {
             putBlock(1, 0, 2);
             putBlock(2, 0, 3);
             // Already covered, so it drops out; (3, 0) drops out through its flag although it
             // holds a block.
             ice(2, 0, ICE_GOOD_INFECTION);
             putBlock(3, 0, 4);
             flagged(3, 0);
             putBlock(0, 3, 5);
             ice(4, 0, ICE_ICE);  // an empty cell: nothing to spread through
         },
         130,
         {{1, 0}, {0, 3}}},

        // The kinds with their own free tests.
        {"vases ignore move locks, not missiles",
         [] {
             cell(0, 0, BLOCK_VASE);
             locked(0, 0);
             cell(1, 0, BLOCK_VASE);
             flagged(1, 0);
             cell(2, 0, BLOCK_VASE);
         },
         180,
         {{0, 0}, {2, 0}}},
        {"coins with a stone left: only stones, locked ones too",
         [] {
             // Both coins stay out of the result because plain stones remain. The locked stone at
             // (1, 0) still counts, while the flagged one at (2, 0) does not.
             cell(0, 0, BLOCK_COIN);
             cell(1, 0, BLOCK_STONE);
             locked(1, 0);
             cell(2, 0, BLOCK_STONE);
             flagged(2, 0);
             cell(3, 1, BLOCK_COIN);
             cell(5, 5, BLOCK_STONE);
         },
         177,
         {{1, 0}, {5, 5}}},
        {"coins once no plain stone is left (a stone with a special does not count)",
         [] {
             cell(0, 0, BLOCK_COIN);
             locked(0, 0);
             // This special keeps the stone from counting as one still left; without it the finder
             // would aim at stones and not at coins.
             cell(1, 0, BLOCK_STONE, 0, SPECIAL_BOMB);
             cell(2, 0, BLOCK_COIN);
             flagged(2, 0);
             cell(3, 1, BLOCK_COIN);
         },
         177,
         {{0, 0}, {3, 1}}},
        {"bushes while the board has them, whatever the locks",
         [b] {
             b->setIsExistBush(true);
             big(BLOCK_BUSH, 0, 0, 2, 5, 0);
             flagged(0, 0);
             locked(0, 0);
             big(BLOCK_BUSH, 4, 4, 2, 3, 3);  // broken down
             // With the bush switch on, kind 181 ignores these weeds, although they lie on a free
             // cell that would otherwise be a target.
             ice(7, 7, ICE_WEEDS);
         },
         181,
         {{0, 0}}},
        {"weeds need a free cell",
         [] {
             ice(0, 0, ICE_WEEDS);
             ice(1, 0, ICE_WEEDS);
             locked(1, 0);
             ice(2, 0, ICE_WEEDS);
             flagged(2, 0);
         },
         181,
         {{0, 0}}},
        {"a big block is judged by the first record covering the cell",
         [] {
             // Here the first record has all 5 hits reserved and the second has none. An empty
             // result shows that the second record does not make the cell a target again.
             big(BLOCK_STRONG_BOX, 2, 2, 2, 5, 5);
             big(BLOCK_STRONG_BOX, 2, 2, 2, 5, 0);  // a later record over the same cells
         },
         164,
         {}},

        // Drop objects: the way ahead in the flow of the current area.
        {"two drop objects in one column with flow 204: only the lower one's way ahead",
         [] {
             // Flow 204 lowers the row by one. From (4, 3) the way leads to (4, 2), a bare drop
             // object and so no target; from (4, 2) it leads to the colour block at (4, 1).
             cell(4, 3, BLOCK_DROP_OBJECT_1);
             cell(4, 2, BLOCK_DROP_OBJECT_2);
             cell(4, 1, BLOCK_COLOR_1);
         },
         31,
         {{4, 1}}},
        {"a drop object under a top-layer object: its own cell",
         [] {
             // The cover has to go first, so the target is (2, 5) itself and not the colour block
             // ahead at (2, 4).
             cell(2, 5, BLOCK_DROP_OBJECT_3, 2);
             cell(2, 4, BLOCK_COLOR_1);
         },
         32,
         {{2, 5}}},
        {"a covered drop object ahead is a target",
         [] {
             cell(6, 5, BLOCK_DROP_OBJECT_1);
             // This cell is listed twice: row 4 is scanned first and the covered object gives its
             // own cell, then the object at (6, 5) finds it ahead. The finder does not remove
             // duplicates.
             cell(6, 4, BLOCK_DROP_OBJECT_2, 1);
         },
         30,
         {{6, 4}, {6, 4}}},
        {"a drop object at the bottom edge with 204: the free exits, fractions cut off",
         [] {
             cell(3, 0, BLOCK_DROP_OBJECT_1);
             // Exits are taken in list order. (3, 0) counts although the drop object itself stands
             // on it, the flagged and locked exits fall out, and (1.7, 0.4) becomes (1, 0).
             area()->OutGatePoint = {{3.f, 0.f}, {5.f, 0.f}, {7.f, 0.f}, {1.7f, 0.4f}};
             flagged(5, 0);
             locked(7, 0);
         },
         30,
         {{3, 0}, {1, 0}}},
        {"each flow code steps its way; busy, closed or off-board ways give nothing else",
         [] {
             // In scan order (1, 1) gives the exit, (8, 2) nothing, (0, 3) the exit, (4, 4) gives
             // (5, 4), (4, 6) gives (4, 7), (6, 6) nothing and (2, 8) the exit. Leaving the board
             // or having no step leads to the exits, but a hole or a flagged cell ahead gives
             // nothing.
             area()->OutGatePoint = {{8.f, 8.f}};
             cell(4, 4, BLOCK_DROP_OBJECT_1);
             flow(4, 4, MAP_GRAVITY_RIGHT);
             cell(5, 4, BLOCK_COLOR_2, 0, SPECIAL_ROW);  // any block ahead but a drop object
             cell(4, 6, BLOCK_DROP_OBJECT_2);
             flow(4, 6, MAP_GRAVITY_UP);  // into the empty cell (4, 7)
             cell(6, 6, BLOCK_DROP_OBJECT_3);
             flow(6, 6, MAP_GRAVITY_LEFT);
             flagged(5, 6);
             cell(8, 2, BLOCK_DROP_OBJECT_1);
             board()->UseBlock[1][8] = false;  // the way down is a hole
             cell(1, 1, BLOCK_DROP_OBJECT_1);
             flow(1, 1, MAP_GRAVITY_NONE);  // no step: the exits
             cell(0, 3, BLOCK_DROP_OBJECT_1);
             flow(0, 3, MAP_GRAVITY_LEFT);  // off the board: the exits
             cell(2, 8, BLOCK_DROP_OBJECT_1);
             flow(2, 8, MAP_GRAVITY_UP);
             locked(2, 8);  // its own cell's lock does not matter
         },
         30,
         {{8, 8}, {8, 8}, {5, 4}, {4, 7}, {8, 8}}},
    };
    // The big-block kinds: a standing block counts at its anchor whatever its flags and locks;
    // its other cells and a broken-down block (hits reserved up to its hit points) do not.
    const std::pair<int, ENUM_BLOCK_TYPE> bigKinds[] = {
        {164, BLOCK_STRONG_BOX}, {166, BLOCK_COOKIE_CABINET}, {169, BLOCK_WHITE_CHOCOLATE},
        {173, BLOCK_BIRD_HOUSE}, {178, BLOCK_DYNAMITE_CAKE}};
    for (const auto& [kind, type] : bigKinds) {
        // The setup runs long after this loop has ended, so it needs its own copy of the type; the
        // init capture is used because C++17 does not let a lambda capture a structured binding by
        // name.
        cases.push_back({"standing big blocks",
                         [type = type] {
                             big(type, 1, 1, 2, 3, 2);
                             flagged(1, 1);
                             locked(1, 1);
                             // All 4 hits are reserved, so this block is left out, while the one
                             // at (1, 1) with 2 of 3 stays in despite its flag and lock.
                             big(type, 5, 1, 2, 4, 4);
                             big(type, 0, 6, 1, 1, 0);
                             big(type, 6, 6, 2, 5, 0);
                             locked(6, 6);
                         },
                         kind,
                         {{1, 1}, {0, 6}, {6, 6}}});
    }

    for (const FinderCase& fc : cases) {
        // The big-block cases share one label, so the kind number is what tells them apart in a
        // failure message.
        SCOPED_TRACE(std::string(fc.what) + ", kind " + std::to_string(fc.kind));
        // Has to come before the setup, which writes only the differences from an empty board.
        reset();
        fc.setup();
        // The list is appended to: what the caller already holds stays in front.
        std::vector<platform::Vec2> list = {platform::Vec2(-1.f, -1.f)};
        // The marker (-1, -1) is no board cell, so it cannot be mistaken for a result; it must
        // still be in front after the call.
        Cells expected = {{-1, -1}};
        expected.insert(expected.end(), fc.expected.begin(), fc.expected.end());
        EXPECT_EQ(find(fc.kind, list), expected);
    }
}

// Covers two things the table does not: repeated calls on one list, and the log line for a kind
// the finder does not know.
TEST_F(BoardMissionTargetTest, ASecondCallAppendsAgainAndOnlyUnlistedKindsAreLogged) {
    mixedBoard();
    std::vector<platform::Vec2> list;
    const Cells once = {{0, 0}, {4, 0}, {8, 1}, {0, 2}, {0, 3}};
    // Taken before the first call and used for both log checks, so the count at the end covers
    // every call in this test.
    const std::size_t mark = logMark();
    EXPECT_EQ(find(1000, list), once);
    Cells twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    // The second call finds the same five cells again and adds them behind the first five, giving
    // ten entries.
    EXPECT_EQ(find(1000, list), twice);
    EXPECT_TRUE(logStartingWith("[PuzzlePlay] FindBlockPos_at_MissionType", mark).empty());

    // find() returns the whole list, so the ten old entries must go before an empty result can
    // show that kind 77 adds nothing.
    list.clear();
    EXPECT_TRUE(find(77, list).empty());
    // The earlier check found no such line for kind 1000, so this single one comes from the call
    // with kind 77.
    EXPECT_EQ(logStartingWith("[PuzzlePlay] FindBlockPos_at_MissionType", mark).size(), 1u);
}

}  // namespace
