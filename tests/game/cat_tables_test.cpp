// Topic 10, the cat's rule tables, on small tables of the test's own: how cells read (numbers,
// flags, lists, points, polygons, malformed and absent cells), the loading order and its failures,
// the merge of the state-change rules, and the look-ups with their coordinate transform.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game_fixture.h"
#include "home/CatInfo.h"
#include "savedata/DataInfo.h"

namespace {

using velmora::test::GameBootOptions;
using Points = std::vector<std::pair<float, float>>;

// Writes small tables of its own over the cat's nine files, boots a game on them and then builds a
// fresh topic 10, whose contents and log lines are compared with what each row should give.
// makeTopic does this for nearly all tests and sets the log mark that later counts start from.
// Tests with several cases boot anew for each one and tear the game down at the end of the loop
// body. Look-ups that convert coordinates also need setLayout first, because the result depends on
// the scene's scale and offsets.
const char* const kMainPath = "data/Cat/Cat_Move_Main_Rule.csv";
const char* const kActionPath = "data/Cat/Cat_Action_Rule.csv";
const char* const kMainHeader = "Index,TaskLevel,Polygon\r\n";
const char* const kPointHeader = "Index,Unlock,Percent,EnableInteract,IsSpecial,Point,EnableState,Position\r\n";
const char* const kActionHeader = "State,Dst,Percent\r\n";

// The room files differ only in this number, and the loader reads rooms 1 to 7.
std::string roomPath(int room) {
    return "data/Cat/Cat_Move_Sub_Point_Room" + std::to_string(room) + ".csv";
}

// Rows end in CR LF: the reader drops the last byte of every line that ends in a line feed.
std::string table(const std::string& header, const std::vector<std::string>& rows) {
    std::string text = header;
    for (const std::string& row : rows) text += row + "\r\n";
    return text;
}

// Turns vertices into plain pairs, so lists can be written as literals, compared with == and
// printed by gtest when they differ.
Points points(const std::vector<platform::Vec2>& vertices) {
    Points out;
    for (const platform::Vec2& v : vertices) out.emplace_back(v.x, v.y);
    return out;
}

class CatTablesTest : public velmora::test::GameFixture {
protected:
    // Small valid tables for all nine files: one walk area, one floor point per room, one rule.
    static std::map<std::string, std::string> smallTables() {
        std::map<std::string, std::string> files;
        // The nine files are this one, one per room and the action rules. All have to load for a
        // topic to exist, so a test replaces only the file it studies.
        files[kMainPath] = table(kMainHeader, {"0,1,(0#20)(100#20)(100#80)"});
        for (int room = 1; room <= 7; ++room) {
            files[roomPath(room)] = table(kPointHeader, {"0,0,100,0,0,50#30,0#1,50#60"});
        }
        files[kActionPath] = table(kActionHeader, {"0,1,5"});
        return files;
    }

    // Boots on the shipped assets with the given cat files replacing the small tables' ones, then
    // makes a fresh topic 10 from them (null when it cannot be made).
    DataInfo* makeTopic(const std::map<std::string, std::string>& changed, const std::vector<std::string>& omit = {}) {
        GameBootOptions options;
        // The order matters: small tables first, then the test's own files over them, then the
        // omitted ones taken out.
        options.assetOverrides = smallTables();
        for (const auto& [name, bytes] : changed) options.assetOverrides[name] = bytes;
        // An omitted file must lose its override as well, or the small table would still stand in
        // for the file that should be absent.
        for (const std::string& name : omit) options.assetOverrides.erase(name);
        options.omitAssets = omit;
        if (!bootGame(options)) return nullptr;
        // Start-up has already read the same files and logged the same complaints. Marking the log
        // here makes the counts cover only the topic created on the next line.
        mark = logMark();
        return CatInfo::createDataInfo();
    }

    // Stores the values that the look-ups use. The conversion checked below is table value /
    // originX * scale, less half the width for x and half the height for y.
    static void setLayout(DataInfo* cat, float scale, float originX, float width, float height) {
        // The current offsets and the y origin play no part: odd values show it.
        cat->SetScaleCurrentOffsetX(7.f);
        cat->SetScaleOriginOffsetX(originX);
        cat->SetScaleCurrentOffsetY(11.f);
        cat->SetScaleOriginOffsetY(13.f);
        cat->SetSceneScale(scale);
        cat->SetHeightLength(height);
        cat->SetWidthLength(width);
    }

    std::size_t mark = 0;
};

// ---- cells --------------------------------------------------------------------------------

TEST_F(CatTablesTest, PointRowCellsRead) {
    struct Case {
        const char* name;
        std::string header;
        std::string row;
        int index, unlock, percent;
        bool interact, special;
        std::vector<int> states;
        std::pair<float, float> point, position;
    };
    // In the first row 2.9 reads as 2 and -1.5 as -1. A flag is judged before any rounding, so 0.5
    // counts as true although it would truncate to 0. In lists the piece x3 gives 0, a leading
    // space is skipped, and the closing # of 0#1# adds no further entry.
    const Case cases[] = {
        {"numbers truncate toward zero", kPointHeader, "2.9,-1.5,7,0,0,1#2,,3#4", 2, -1, 7, false, false, {}, {1, 2},
         {3, 4}},
        {"a flag is a number other than 0", kPointHeader, "0,0,0,0.5,-2,1#2,1,3#4", 0, 0, 0, true, true, {1}, {1, 2},
         {3, 4}},
        {"a point keeps its first two numbers", kPointHeader, "0,0,0,0,0,120#45#7,0#1#,3#4", 0, 0, 0, false, false,
         {0, 1}, {120, 45}, {3, 4}},
        {"list pieces read like atoi", kPointHeader, "0,0,0,0,0,1#2, 7#x3#-2,3#4", 0, 0, 0, false, false, {7, 0, -2},
         {1, 2}, {3, 4}},
        {"missing columns read 0 and false", "Index,Point,EnableState,Position\r\n", "4,1#2,5,3#4", 4, 0, 0, false,
         false, {5}, {1, 2}, {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only room 2 is replaced; the header travels with the row because the last case leaves
        // columns out.
        DataInfo* cat = makeTopic({{roomPath(2), c.header + c.row + "\r\n"}});
        ASSERT_NE(cat, nullptr);
        const auto rooms = cat->GetCatPointTable();
        ASSERT_EQ(rooms.count(2), 1u);
        ASSERT_EQ(rooms.at(2).size(), 1u);
        // Refers into the local rooms, which therefore has to be a named variable that outlives
        // these checks.
        const DataInfo::tCatPointTable& p = rooms.at(2)[0];
        EXPECT_EQ(p.Index, c.index);
        EXPECT_EQ(p.Unlock, c.unlock);
        EXPECT_EQ(p.Percent, c.percent);
        EXPECT_EQ(p.EnableInteract, c.interact);
        EXPECT_EQ(p.IsSpecial, c.special);
        EXPECT_EQ(p.EnableState, c.states);
        EXPECT_EQ(std::make_pair(p.Point.x, p.Point.y), c.point);
        EXPECT_EQ(std::make_pair(p.Position.x, p.Position.y), c.position);
        // The next case boots a new game with other files, so this one is taken down first.
        harness().teardown();
    }
}

TEST_F(CatTablesTest, PolygonCellsReadGroupByGroupAndStopAtTheFirstBadOne) {
    struct Case {
        const char* name;
        const char* cell;
        Points vertices;
        bool logged;
    };
    // Reading keeps the groups before the first bad one and drops everything after it:
    // (1#2)(5)(3#4) gives only 1,2 although the third group is well formed. An empty cell is not
    // an error, so it gives no vertices and no log line.
    const Case cases[] = {
        {"four groups in order", "(0#20)(1560#20)(1560#300)(0#300)", {{0, 20}, {1560, 20}, {1560, 300}, {0, 300}},
         false},
        {"empty cell", "", {}, false},
        {"extra numbers ignored", "(1#2#9)(3#4)", {{1, 2}, {3, 4}}, false},
        {"text between groups", "(1#2)x(3#4)", {{1, 2}}, true},
        {"text after the groups", "(1#2)(3#4)tail", {{1, 2}, {3, 4}}, true},
        {"text before the groups", "x(1#2)", {}, true},
        {"a group without its close", "(1#2)(3#4", {{1, 2}}, true},
        {"a group of one number", "(1#2)(5)(3#4)", {{1, 2}}, true},
        {"an empty group", "()(1#2)", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataInfo* cat = makeTopic({{kMainPath, table(kMainHeader, {std::string("0,1,") + c.cell})}});
        ASSERT_NE(cat, nullptr);
        const auto rules = cat->GetCatMoveRuleTable();
        // The row stays in the table even when its polygon is bad, with whatever vertices were
        // read before the fault.
        ASSERT_EQ(rules.count(1), 1u);
        EXPECT_EQ(points(rules.at(1).Polygon), c.vertices);
        // Matches only the start of the line, up to the column name, so the wording that follows
        // is not fixed by this test. Rows are numbered from 1, not counting the header.
        const auto lines = logStartingWith(std::string("[CatInfo] ") + kMainPath + " row 1: \"Polygon\"", mark);
        EXPECT_EQ(lines.size(), c.logged ? 1u : 0u);
        harness().teardown();
    }
}

TEST_F(CatTablesTest, AbsentTextCellsReadEmptyAndAreLogged) {
    // "-1" is no text for the reader; a missing column neither.
    DataInfo* cat = makeTopic({{kMainPath, table("Index,TaskLevel\r\n", {"0,1"})},
                               {roomPath(1), table(kPointHeader, {"0,0,0,0,0,1#2,-1,3#4"})},
                               {kActionPath, table(kActionHeader, {"2,-1,5"})}});
    ASSERT_NE(cat, nullptr);
    EXPECT_TRUE(cat->GetCatMoveRuleTable().at(1).Polygon.empty());
    EXPECT_TRUE(cat->GetCatPointTable().at(1).at(0).EnableState.empty());
    // The weight 5 has no destination to belong to, so the row yields no rule.
    EXPECT_TRUE(cat->GetCatActionRuleOfState(2).empty());
    const auto absent = [](const std::string& path, const char* column) {
        return "[CatInfo] " + path + " row 1: no text under \"" + column + "\", read as empty";
    };
    // The count of one shows that an absent cell is reported a single time, with its file, row and
    // column.
    EXPECT_EQ(countLog(absent(kMainPath, "Polygon"), mark), 1);
    EXPECT_EQ(countLog(absent(roomPath(1), "EnableState"), mark), 1);
    EXPECT_EQ(countLog(absent(kActionPath, "Dst"), mark), 1);
}

// ---- loading ------------------------------------------------------------------------------

TEST_F(CatTablesTest, AMissingOrEmptyFileFailsTheTopicAndLaterFilesAreNotRead) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> changed;
        std::vector<std::string> omitted;
        std::string failing;
    };
    // Absent and empty files fail alike. The last case has three bytes but still counts as empty,
    // because a byte-order mark alone holds no text.
    const Case cases[] = {
        {"main rule missing", {}, {kMainPath}, kMainPath},
        {"main rule empty", {{kMainPath, ""}}, {}, kMainPath},
        {"room 1 missing", {}, {roomPath(1)}, roomPath(1)},
        {"room 4 empty", {{roomPath(4), ""}}, {}, roomPath(4)},
        {"room 7 missing", {}, {roomPath(7)}, roomPath(7)},
        {"action rule empty", {{kActionPath, ""}}, {}, kActionPath},
        {"action rule only a byte-order mark", {{kActionPath, "\xEF\xBB\xBF"}}, {}, kActionPath},
    };
    // This has to match the order in which the topic loads its files, since the loop below treats
    // every name after the failing one as later.
    const std::vector<std::string> order = {kMainPath,   roomPath(1), roomPath(2), roomPath(3), roomPath(4),
                                            roomPath(5), roomPath(6), roomPath(7), kActionPath};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(makeTopic(c.changed, c.omitted), nullptr);
        EXPECT_EQ(countLog("Can't load " + c.failing, mark), 1);
        // Nothing after the failing file is read: a later file's failure is never reported.
        bool after = false;
        for (const std::string& name : order) {
            if (after) {
                EXPECT_EQ(countLog("Can't load " + name, mark), 0) << name;
            }
            // Set after the check, so the failing file itself is not expected to have zero
            // reports.
            if (name == c.failing) after = true;
        }
        harness().teardown();
    }
}

TEST_F(CatTablesTest, StartUpStopsWithoutTheCatTables) {
    GameBootOptions options;
    options.omitAssets = {roomPath(3)};
    // Booting reports success even though start-up stops; the missing game on the next line is
    // what shows the failure.
    ASSERT_TRUE(bootGame(options));
    EXPECT_EQ(game(), nullptr);
    EXPECT_TRUE(hasLog("Can't load " + roomPath(3)));
    // The failure is logged twice over: once for the file that did not load, once for the topic
    // that is therefore missing.
    EXPECT_TRUE(hasLog("UserSaveData: no topic 10"));
}

TEST_F(CatTablesTest, HeaderOnlyFilesLoadEmpty) {
    // A header without rows is valid content, unlike an empty file, so the topic is created.
    std::map<std::string, std::string> files = {{kMainPath, kMainHeader}, {kActionPath, kActionHeader}};
    for (int room = 1; room <= 7; ++room) files[roomPath(room)] = kPointHeader;
    DataInfo* cat = makeTopic(files);
    ASSERT_NE(cat, nullptr);
    EXPECT_TRUE(cat->GetCatMoveRuleTable().empty());
    // Looking up a polygon that does not exist gives an empty list, so no layout is needed here.
    EXPECT_TRUE(cat->GetCatMovePolygon(1).empty());
    // Every room has its list, empty.
    const auto rooms = cat->GetCatPointTable();
    // Rooms are entered per file and not per row, so a room without points still has a key and
    // at() on it does not throw.
    ASSERT_EQ(rooms.size(), 7u);
    for (const auto& [room, list] : rooms) EXPECT_TRUE(list.empty()) << room;
    EXPECT_TRUE(cat->GetCatActionRuleOfState(0).empty());
}

TEST_F(CatTablesTest, ARowWithoutPointOrPositionEndsItsRoomsFile) {
    const std::string good1 = "0,0,0,0,0,10#20,0,30#40";
    const std::string good2 = "1,0,0,0,0,11#21,0,31#41";
    const std::string good3 = "2,0,0,0,0,12#22,0,32#42";
    // A valid row placed after the faulty one. It would be found as a fourth entry if the loader
    // skipped only the bad row and read on.
    const std::string later = "4,0,0,0,0,14#24,0,34#44";
    struct Case {
        const char* name;
        std::string fourthRow;
        bool logged;
    };
    // An empty cell ends the file silently, while a cell with a single number ends it with a log
    // line. The points read before it are kept in both cases.
    const Case cases[] = {
        {"empty Position", "3,0,0,0,0,13#23,0,", false},
        {"empty Point", "3,0,0,0,0,,0,33#43", false},
        {"Point of one number", "3,0,0,0,0,13,0,33#43", true},
        {"Position of one number", "3,0,0,0,0,13#23,0,33", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataInfo* cat = makeTopic({{roomPath(3), table(kPointHeader, {good1, good2, good3, c.fourthRow, later})},
                                   {roomPath(4), table(kPointHeader, {good1, good2})}});
        ASSERT_NE(cat, nullptr);
        const auto rooms = cat->GetCatPointTable();
        // Three of the five rows remain: the fourth stops the reading and the fifth is not
        // reached.
        ASSERT_EQ(rooms.at(3).size(), 3u);
        EXPECT_EQ(rooms.at(3)[2].Index, 2);
        // The next rooms load as usual.
        EXPECT_EQ(rooms.at(4).size(), 2u);
        // Room 5 still has the one floor point of the small tables.
        EXPECT_EQ(rooms.at(5).size(), 1u);
        // Row 4 is the position in the file counted from 1; the Index written in that row is 3.
        EXPECT_EQ(logStartingWith("[CatInfo] " + roomPath(3) + " row 4:", mark).size(), c.logged ? 1u : 0u);
        harness().teardown();
    }
}

TEST_F(CatTablesTest, RulesMergeByStateAndTheFirstWeightStays) {
    // Weights pair with destinations by position, and the first weight for a destination stays. In
    // state 3, 0 gets 5 and its repeat with 9 is ignored, while 2 gets 4. State 0 has two rows:
    // the first gives 1 and 4 the weights 30 and 10, the second cannot raise 4 to 50 and adds only
    // 5 with 20.
    DataInfo* cat = makeTopic({{kActionPath, table(kActionHeader, {
                                                                      "3,0#0#2,5#9#4",
                                                                      "0,1#4,30#10",
                                                                      "0,4#5,50#20",
                                                                      "6,,",
                                                                      "8,1#2#3,7",
                                                                      "8,3,9",
                                                                  })}});
    ASSERT_NE(cat, nullptr);
    // State 8 shows the difference between a weight that is missing and one already set: its first
    // row leaves 3 without a rule, so the second row can still give it 9.
    const std::map<int, std::map<int, int>> expected = {
        {3, {{0, 5}, {2, 4}}},
        {0, {{1, 30}, {4, 10}, {5, 20}}},
        {6, {}},                 // a row without destinations: the state has no rules
        {8, {{1, 7}, {3, 9}}},   // destinations without a weight get no rule; a later row may give one
        {11, {}},                // no row names it
    };
    for (const auto& [state, rules] : expected) EXPECT_EQ(cat->GetCatActionRuleOfState(state), rules) << state;
    // The number counts data rows of the whole file, so the first row for state 8 is row 5.
    const std::string shortWeights =
        std::string("[CatInfo] ") + kActionPath + " row 5: 1 weights for 3 destinations, the rest get no rule";
    EXPECT_EQ(countLog(shortWeights, mark), 1);
}

// ---- look-ups -----------------------------------------------------------------------------

TEST_F(CatTablesTest, MovePolygonIsLookedUpByDataRow) {
    // Index and TaskLevel say otherwise; the data row decides.
    DataInfo* cat = makeTopic({{kMainPath, table(kMainHeader, {"9,3,(1#2)(3#4)", "5,1,(5#6)", "1,2,(7#8)(9#10)"})}});
    ASSERT_NE(cat, nullptr);
    // Scale 1, origin 1 and no width or height leave the coordinates as they are, so the vertices
    // can be compared with the table directly.
    setLayout(cat, 1.f, 1.f, 0.f, 0.f);
    // Key 3 returns the third row, not the first one, whose TaskLevel is 3. Keys 0 and 4 lie just
    // outside the three rows and give nothing.
    const std::map<int, Points> expected = {
        {0, {}}, {1, {{1, 2}, {3, 4}}}, {2, {{5, 6}}}, {3, {{7, 8}, {9, 10}}}, {4, {}}};
    for (const auto& [key, vertices] : expected) EXPECT_EQ(points(cat->GetCatMovePolygon(key)), vertices) << key;
    const auto rows = cat->GetCatMoveRuleTable();
    // The written Index and TaskLevel are kept as read, although neither serves as the key.
    EXPECT_EQ(rows.at(1).Index, 9);
    EXPECT_EQ(rows.at(1).TaskLevel, 3);
}

TEST_F(CatTablesTest, LookUpsTransformFreshCopies) {
    struct Case {
        const char* name;
        float scale, originX, width, height;
        std::pair<float, float> table;
        std::pair<float, float> asPoint, asVertex;
    };
    // First case: 100 / 0.5 * 2 - 30 = 370 and 50 / 0.5 * 2 - 5 = 195, with the x origin dividing
    // both axes. Third case: a y of 20 becomes 20 / 2 * 1.5 - 20 = -5 for a point but stays 20 in
    // a polygon; at 21 both give -4.25.
    const Case cases[] = {
        {"both axes over the x origin", 2.f, 0.5f, 60.f, 10.f, {100, 50}, {370, 195}, {370, 195}},
        {"a raised spot", 1.5f, 2.f, 100.f, 40.f, {400, 200}, {250, 130}, {250, 130}},
        {"the floor line stays in polygons only", 1.5f, 2.f, 100.f, 40.f, {400, 20}, {250, -5}, {250, 20}},
        {"above the floor line", 1.5f, 2.f, 100.f, 40.f, {400, 21}, {250, -4.25f}, {250, -4.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cells need text such as 100, and std::to_string on a float would write 100.000000. The
        // cast drops fractions, so the table values in the cases must be whole numbers.
        const auto num = [](float v) { return std::to_string(static_cast<int>(v)); };
        // The same text fills the polygon, Point and Position cells, so any difference between the
        // answers comes from the look-ups.
        const std::string xy = num(c.table.first) + "#" + num(c.table.second);
        DataInfo* cat = makeTopic({{kMainPath, table(kMainHeader, {"0,1,(" + xy + ")"})},
                                   {roomPath(2), table(kPointHeader, {"0,0,0,1,0," + xy + ",0," + xy})}});
        ASSERT_NE(cat, nullptr);
        setLayout(cat, c.scale, c.originX, c.width, c.height);
        const auto spots = cat->GetCatPoint(2);
        ASSERT_EQ(spots.size(), 1u);
        // Exact comparison works because the chosen numbers have exact binary fractions at each
        // step; a new case with a scale such as 1.1 could miss by a rounding error.
        EXPECT_EQ(std::make_pair(spots[0].Point.x, spots[0].Point.y), c.asPoint);
        EXPECT_EQ(std::make_pair(spots[0].Position.x, spots[0].Position.y), c.asPoint);
        EXPECT_EQ(points(cat->GetCatMovePolygon(1)), Points{c.asVertex});
        // The stored tables stay in table units.
        EXPECT_EQ(std::make_pair(cat->GetCatPointTable().at(2)[0].Point.x, cat->GetCatPointTable().at(2)[0].Point.y),
                  c.table);
        EXPECT_EQ(points(cat->GetCatMoveRuleTable().at(1).Polygon), Points{c.table});
        // A second look-up transforms the stored values again, not the first answer.
        EXPECT_EQ(points(cat->GetCatMovePolygon(1)), Points{c.asVertex});
        // There is no room 8, and asking for it gives an empty list.
        EXPECT_TRUE(cat->GetCatPoint(8).empty());
        // The look-ups read the layout without changing it, so repeated calls work from the same
        // scale.
        EXPECT_EQ(cat->GetSceneScale(), c.scale);
        harness().teardown();
    }
}

}  // namespace
