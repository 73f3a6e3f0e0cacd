// The shipped task tables (assets/data/task/): every room file numbers its rows by position,
// builds the object its position names and offers only tasks of its own room; the room sizes, the
// room rewards and the cat rows agree with the room files; buying what is offered completes every
// room; and every text the tables name is in the language table. The shipped area table
// (assets/data/area/area.csv) lists the seven rooms in room order with every picture named, and
// the texts the area list and the unlock-area popup show read in every language. Every table read
// here ends each line in CR LF, as the CSV reader expects.
//
// The tables are read here as plain CSV with strict cell checks, so a malformed cell fails the test
// instead of reading as 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "common/CSVReader.h"
#include "common/LanguageInfo.h"
#include "platform/kvstore.h"
#include "platform/runtime.h"
#include "platform/testing/harness.h"

#ifndef VELMORA_ASSETS_DIR
#error "game tests need VELMORA_ASSETS_DIR"
#endif

namespace {

constexpr int kFirstRoom = 1;
constexpr int kLastRoom = 7;
constexpr int kFirstCatRoom = 2;
// Room 1 starts at object 2 (objects 0 and 1 are built by no task); rooms 2 to 7 at object 1.
constexpr int kFirstRoomObjectOffset = 2;
constexpr int kOtherRoomObjectOffset = 1;
// The reward list: eleven counts by kind; kinds 2 (no-ads flag) and 10 (hearts) are never granted.
constexpr std::size_t kRewardKinds = 11;
const std::size_t kUngrantedKinds[] = {2, 10};
// The task popup's caption and title texts: 600, and 600 + the room.
constexpr int kTaskCaptionText = 600;
// Longer cells are no 32-bit number (and would not fit the conversion).
constexpr std::size_t kMaxNumberLength = 11;
// The area table: one row per room, row k (keys count from 1) for room k, named by text 500 + k.
constexpr const char* kAreaTable = "data/area/area.csv";
constexpr int kAreaNameBase = 500;
const char* const kAreaColumns[] = {"Index",       "TaskLevel",    "TitleName", "BodyUnlockImg",
                                    "BodyLockImg", "CatUnlockImg", "CatLockImg"};
const char* const kAreaPictureColumns[] = {"BodyUnlockImg", "BodyLockImg", "CatUnlockImg", "CatLockImg"};
// The fixed texts of the area list (its title 598, a cleared room's view button 109) and of the
// unlock-area popup (its title 591, the unlock button's caption 592).
const int kAreaPopupTexts[] = {109, 591, 592, 598};

const char* const kRoomColumns[] = {"Index",         "StarCount",   "Unlock", "missionString",
                                    "IconImgString", "SoundString", "Dst"};
const char* const kCatColumns[] = {"Index", "StarCount", "Unlock", "missionString", "IconImgString", "Dst"};

class NoApp : public platform::AppHooks {
public:
    bool didFinishLaunching() override { return true; }
    void didEnterBackground() override {}
    void willEnterForeground() override {}
};

// A whole decimal number, optionally negative, and nothing else; no value otherwise.
std::optional<int> wholeNumber(const char* cell) {
    if (!cell) return std::nullopt;
    const std::string text = cell;
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (digits == text.size() || text.size() > kMaxNumberLength) return std::nullopt;
    for (std::size_t k = digits; k < text.size(); ++k) {
        if (!std::isdigit(static_cast<unsigned char>(text[k]))) return std::nullopt;
    }
    const long long value = std::stoll(text);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

// A list cell: empty, or decimal numbers each followed by "#"; no value for anything else.
std::optional<std::vector<int>> hashList(const char* cell) {
    std::vector<int> values;
    if (!cell) return values;
    const std::string text = cell;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t hash = text.find('#', start);
        if (hash == std::string::npos) return std::nullopt;
        const std::optional<int> value = wholeNumber(text.substr(start, hash - start).c_str());
        if (!value || *value < 0) return std::nullopt;
        values.push_back(*value);
        start = hash + 1;
    }
    return values;
}

struct TaskRow {
    int index = 0;
    int price = 0;
    int unlock = 0;
    int mission = 0;
    std::string icon;
    std::string sound;
    std::vector<int> dst;
};

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The tasks on offer for a done list, as positions: the first row for an empty list; else the
// successors of the bought tasks, in done-list then successor order, skipping bought ones and
// repeats; when that offers nothing, the first row again unless task 0 is bought.
std::vector<int> tasksOnOffer(const std::vector<TaskRow>& rows, const std::vector<int>& done) {
    std::vector<int> offer;
    if (rows.empty()) return offer;
    if (done.empty()) return {0};
    for (int d : done) {
        for (const TaskRow& row : rows) {
            if (row.index != d) continue;
            for (int s : row.dst) {
                if (s < 0 || s >= static_cast<int>(rows.size()) || contains(done, s)) continue;
                const bool offered = std::any_of(offer.begin(), offer.end(), [&](int o) {
                    return rows[static_cast<std::size_t>(o)].index == rows[static_cast<std::size_t>(s)].index;
                });
                if (!offered) offer.push_back(s);
            }
        }
    }
    if (offer.empty() && !contains(done, 0)) offer.push_back(0);
    return offer;
}

class ShippedTaskTables : public ::testing::Test {
protected:
    void SetUp() override {
        platform::BootOptions options;
        options.assetRoot = VELMORA_ASSETS_DIR;
        m_harness = std::make_unique<platform::test::Harness>(options);
        ASSERT_TRUE(m_harness->boot([] { return std::make_unique<NoApp>(); }));
    }
    void TearDown() override {
        if (m_harness) m_harness->teardown();
    }

    // Opens a shipped table and checks that its header names exactly these columns.
    static bool open(CCSVReader& reader, const std::string& path, const std::vector<std::string>& columns) {
        if (!reader.openFile(path.c_str())) {
            ADD_FAILURE() << path << " does not load";
            return false;
        }
        std::vector<std::string> header;
        for (int col = 0; col < reader.getColCount(); ++col) header.push_back(reader.getData(0, col));
        EXPECT_EQ(header, columns) << path;
        return header == columns;
    }

    static int number(CCSVReader& reader, int row, const char* column, const std::string& where) {
        const std::optional<int> value = wholeNumber(reader.getDataChar(row, column));
        EXPECT_TRUE(value.has_value()) << where << ": " << column << " is not a whole number";
        return value.value_or(0);
    }

    static std::string text(CCSVReader& reader, int row, const char* column) {
        const char* cell = reader.getDataChar(row, column);
        return cell ? cell : "";
    }

    static std::vector<int> list(CCSVReader& reader, int row, const char* column, const std::string& where) {
        const std::optional<std::vector<int>> values = hashList(reader.getDataChar(row, column));
        EXPECT_TRUE(values.has_value()) << where << ": " << column << " \"" << text(reader, row, column)
                                        << "\" is not a list of numbers each followed by \"#\"";
        return values.value_or(std::vector<int>{});
    }

    // The rows of one room file in file order (empty, with a failure, when it does not load).
    static std::vector<TaskRow> roomRows(int room) {
        const std::string path = "data/task/Room" + std::to_string(room) + ".csv";
        CCSVReader reader(std::cin, ",");
        std::vector<TaskRow> rows;
        if (!open(reader, path, {std::begin(kRoomColumns), std::end(kRoomColumns)})) return rows;
        for (int row = 1; row < reader.getRowCount(); ++row) {
            const std::string where = path + " row " + std::to_string(row - 1);
            TaskRow task;
            task.index = number(reader, row, "Index", where);
            task.price = number(reader, row, "StarCount", where);
            task.unlock = number(reader, row, "Unlock", where);
            task.mission = number(reader, row, "missionString", where);
            task.icon = text(reader, row, "IconImgString");
            task.sound = text(reader, row, "SoundString");
            task.dst = list(reader, row, "Dst", where);
            rows.push_back(task);
        }
        return rows;
    }

    // A two-column table keyed by room: room → value, each room listed once and only 1 to 7.
    static std::map<int, std::string> roomKeyed(const std::string& path, const std::vector<std::string>& columns,
                                                const char* roomColumn, const char* valueColumn) {
        CCSVReader reader(std::cin, ",");
        std::map<int, std::string> byRoom;
        if (!open(reader, path, columns)) return byRoom;
        for (int row = 1; row < reader.getRowCount(); ++row) {
            const std::string where = path + " row " + std::to_string(row - 1);
            const int room = number(reader, row, roomColumn, where);
            EXPECT_TRUE(room >= kFirstRoom && room <= kLastRoom) << where << ": room " << room;
            EXPECT_TRUE(byRoom.emplace(room, text(reader, row, valueColumn)).second)
                << where << ": room " << room << " listed twice";
        }
        return byRoom;
    }

    DataInfo* language(const char* code) {
        platform::store().setString("LanguageInfo", code);
        platform::Runtime::instance().setLanguageCode("en");
        DataInfo* topic = LanguageInfo::createDataInfo();
        EXPECT_NE(topic, nullptr) << code;
        return topic;
    }

    std::unique_ptr<platform::test::Harness> m_harness;
};

TEST_F(ShippedTaskTables, RoomRowsAreNumberedByPositionAndBuildTheObjectTheirPositionNames) {
    for (int room = kFirstRoom; room <= kLastRoom; ++room) {
        SCOPED_TRACE("room " + std::to_string(room));
        const std::vector<TaskRow> rows = roomRows(room);
        ASSERT_FALSE(rows.empty());
        const int offset = room == kFirstRoom ? kFirstRoomObjectOffset : kOtherRoomObjectOffset;
        for (std::size_t pos = 0; pos < rows.size(); ++pos) {
            SCOPED_TRACE("row " + std::to_string(pos));
            const TaskRow& row = rows[pos];
            EXPECT_EQ(row.index, static_cast<int>(pos));
            EXPECT_EQ(row.unlock, static_cast<int>(pos) + offset);
            EXPECT_GE(row.price, 1);
            EXPECT_FALSE(row.icon.empty());
            EXPECT_FALSE(row.sound.empty());
        }
    }
}

TEST_F(ShippedTaskTables, SuccessorsArePositionsInsideTheirRoom) {
    for (int room = kFirstRoom; room <= kLastRoom; ++room) {
        const std::vector<TaskRow> rows = roomRows(room);
        for (std::size_t pos = 0; pos < rows.size(); ++pos) {
            SCOPED_TRACE("room " + std::to_string(room) + " row " + std::to_string(pos));
            for (int s : rows[pos].dst) EXPECT_LT(s, static_cast<int>(rows.size()));
        }
    }
}

TEST_F(ShippedTaskTables, RoomSizesAreTheRowCountsOfTheRoomFiles) {
    const std::map<int, std::string> sizes =
        roomKeyed("data/task/Room_Max_Level.csv", {"Task", "SceneMaxLevel"}, "Task", "SceneMaxLevel");
    EXPECT_EQ(sizes.size(), static_cast<std::size_t>(kLastRoom - kFirstRoom + 1));
    for (int room = kFirstRoom; room <= kLastRoom; ++room) {
        SCOPED_TRACE("room " + std::to_string(room));
        ASSERT_EQ(sizes.count(room), 1u);
        EXPECT_EQ(wholeNumber(sizes.at(room).c_str()), static_cast<int>(roomRows(room).size()));
    }
}

// Buying the first task on offer each time, from an empty done list, reaches the room's size
// without the offer running dry.
TEST_F(ShippedTaskTables, EveryRoomCompletesByBuyingTheTasksOnOffer) {
    const std::map<int, std::string> sizes =
        roomKeyed("data/task/Room_Max_Level.csv", {"Task", "SceneMaxLevel"}, "Task", "SceneMaxLevel");
    for (int room = kFirstRoom; room <= kLastRoom; ++room) {
        SCOPED_TRACE("room " + std::to_string(room));
        const std::vector<TaskRow> rows = roomRows(room);
        ASSERT_EQ(sizes.count(room), 1u);
        const std::size_t size = static_cast<std::size_t>(wholeNumber(sizes.at(room).c_str()).value_or(0));
        ASSERT_GT(size, 0u);
        std::vector<int> done;
        while (done.size() < size) {
            const std::vector<int> offer = tasksOnOffer(rows, done);
            ASSERT_FALSE(offer.empty()) << "nothing on offer after " << done.size() << " of " << size;
            done.push_back(rows[static_cast<std::size_t>(offer.front())].index);
        }
    }
}

TEST_F(ShippedTaskTables, RoomRewardsHoldElevenGrantableCounts) {
    const std::string path = "data/task/Room_Task_Level_Complete_Reward.csv";
    const std::map<int, std::string> rewards = roomKeyed(path, {"Index", "TaskLevel", "Items"}, "TaskLevel", "Items");
    EXPECT_EQ(rewards.size(), static_cast<std::size_t>(kLastRoom - kFirstRoom + 1));
    for (int room = kFirstRoom; room <= kLastRoom; ++room) {
        SCOPED_TRACE("room " + std::to_string(room));
        ASSERT_EQ(rewards.count(room), 1u);
        const std::optional<std::vector<int>> items = hashList(rewards.at(room).c_str());
        ASSERT_TRUE(items.has_value()) << rewards.at(room);
        ASSERT_EQ(items->size(), kRewardKinds) << rewards.at(room);
        for (std::size_t kind : kUngrantedKinds) EXPECT_EQ((*items)[kind], 0) << "kind " << kind;
    }
}

TEST_F(ShippedTaskTables, CatRowsCoverRoomsTwoToSeven) {
    const std::string path = "data/task/CatOpenInfo.csv";
    CCSVReader reader(std::cin, ",");
    ASSERT_TRUE(open(reader, path, {std::begin(kCatColumns), std::end(kCatColumns)}));
    std::set<int> rooms;
    for (int row = 1; row < reader.getRowCount(); ++row) {
        const std::string where = path + " row " + std::to_string(row - 1);
        SCOPED_TRACE(where);
        const int room = number(reader, row, "Index", where) + kFirstCatRoom;
        EXPECT_TRUE(rooms.insert(room).second) << "room " << room << " has two cats";
        EXPECT_GE(number(reader, row, "StarCount", where), 1);
        EXPECT_FALSE(text(reader, row, "IconImgString").empty());
        list(reader, row, "Dst", where);
    }
    std::set<int> expected;
    for (int room = kFirstCatRoom; room <= kLastRoom; ++room) expected.insert(room);
    EXPECT_EQ(rooms, expected);
}

// Every task and cat label, the popup's caption and the seven room titles read in every language;
// a room's title is the same text as its area name.
TEST_F(ShippedTaskTables, EveryTextTheTablesNameIsInTheLanguageTable) {
    std::vector<int> indices = {kTaskCaptionText};
    for (int room = kFirstRoom; room <= kLastRoom; ++room) {
        indices.push_back(kTaskCaptionText + room);
        for (const TaskRow& row : roomRows(room)) indices.push_back(row.mission);
    }
    CCSVReader cats(std::cin, ",");
    ASSERT_TRUE(open(cats, "data/task/CatOpenInfo.csv", {std::begin(kCatColumns), std::end(kCatColumns)}));
    for (int row = 1; row < cats.getRowCount(); ++row) {
        indices.push_back(number(cats, row, "missionString", "cat row " + std::to_string(row - 1)));
    }
    CCSVReader areas(std::cin, ",");
    ASSERT_TRUE(areas.openFile("data/area/area.csv"));
    std::map<int, int> areaTitles;  // room → language index of its area name
    for (int row = 1; row < areas.getRowCount(); ++row) {
        areaTitles.emplace(number(areas, row, "TaskLevel", "area row"), number(areas, row, "TitleName", "area row"));
    }

    for (const char* code : LanguageInfo::kLanguageCodes) {
        DataInfo* topic = language(code);
        ASSERT_NE(topic, nullptr);
        for (int index : indices) {
            SCOPED_TRACE(std::string(code) + " " + std::to_string(index));
            EXPECT_FALSE(topic->FindLanguageByIndex(index).empty());
        }
        for (int room = kFirstRoom; room <= kLastRoom; ++room) {
            SCOPED_TRACE(std::string(code) + " room " + std::to_string(room));
            ASSERT_EQ(areaTitles.count(room), 1u);
            EXPECT_EQ(topic->FindLanguageByIndex(kTaskCaptionText + room),
                      topic->FindLanguageByIndex(areaTitles.at(room)));
        }
    }
}

// The area list tells cleared rooms by the row's room number and the open room by the row's
// position, so the two must agree: row k (counting from 1) is room k, named by text 500 + k, and
// every picture cell names a picture.
TEST_F(ShippedTaskTables, AreaRowsAreTheSevenRoomsInRoomOrder) {
    CCSVReader reader(std::cin, ",");
    ASSERT_TRUE(open(reader, kAreaTable, {std::begin(kAreaColumns), std::end(kAreaColumns)}));
    ASSERT_EQ(reader.getRowCount() - 1, kLastRoom - kFirstRoom + 1);
    for (int row = 1; row < reader.getRowCount(); ++row) {
        const std::string where = std::string(kAreaTable) + " row " + std::to_string(row);
        SCOPED_TRACE(where);
        EXPECT_EQ(number(reader, row, "Index", where), row);
        EXPECT_EQ(number(reader, row, "TaskLevel", where), row);
        EXPECT_EQ(number(reader, row, "TitleName", where), kAreaNameBase + row);
        for (const char* column : kAreaPictureColumns) {
            const std::string picture = text(reader, row, column);
            const std::string extension = ".png";
            const bool named = picture.size() > extension.size() &&
                               picture.compare(picture.size() - extension.size(), extension.size(), extension) == 0;
            EXPECT_TRUE(named) << column << " \"" << picture << "\" names no picture";
        }
    }
}

// The area list's title and view button, the unlock-area popup's title and caption, and the name
// of every area row read in every language, and the names of the seven rooms differ.
TEST_F(ShippedTaskTables, EveryTextOfTheAreaPopupsIsInTheLanguageTable) {
    CCSVReader areas(std::cin, ",");
    ASSERT_TRUE(open(areas, kAreaTable, {std::begin(kAreaColumns), std::end(kAreaColumns)}));
    std::vector<int> names;
    for (int row = 1; row < areas.getRowCount(); ++row) {
        names.push_back(number(areas, row, "TitleName", "area row " + std::to_string(row)));
    }
    ASSERT_FALSE(names.empty());

    for (const char* code : LanguageInfo::kLanguageCodes) {
        DataInfo* topic = language(code);
        ASSERT_NE(topic, nullptr);
        for (int index : kAreaPopupTexts) {
            SCOPED_TRACE(std::string(code) + " " + std::to_string(index));
            const std::string shown = topic->FindLanguageByIndex(index);
            EXPECT_FALSE(shown.empty());
            // A missing index reads as a text naming it; a found one never holds its own number.
            EXPECT_EQ(shown.find(std::to_string(index)), std::string::npos) << shown;
        }
        std::set<std::string> distinct;
        for (int index : names) {
            SCOPED_TRACE(std::string(code) + " area name " + std::to_string(index));
            const std::string shown = topic->FindLanguageByIndex(index);
            EXPECT_FALSE(shown.empty());
            EXPECT_EQ(shown.find(std::to_string(index)), std::string::npos) << shown;
            distinct.insert(shown);
        }
        EXPECT_EQ(distinct.size(), names.size()) << code << ": two rooms share a name";
    }
}

// The CSV reader drops the last byte of a line that ends in a bare line feed, so a table with such
// a line would lose the last character of its last cell: every line of these tables ends in CR LF,
// the last one too.
TEST_F(ShippedTaskTables, TablesEndEveryLineInCarriageReturnLineFeed) {
    std::vector<std::string> tables = {kAreaTable, "data/language/Language.csv", "data/task/Room_Max_Level.csv",
                                       "data/task/Room_Task_Level_Complete_Reward.csv", "data/task/CatOpenInfo.csv"};
    for (int room = kFirstRoom; room <= kLastRoom; ++room) {
        tables.push_back("data/task/Room" + std::to_string(room) + ".csv");
    }
    for (const std::string& table : tables) {
        SCOPED_TRACE(table);
        std::ifstream in(std::string(VELMORA_ASSETS_DIR) + "/" + table, std::ios::binary);
        ASSERT_TRUE(in.good());
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string content = bytes.str();
        ASSERT_FALSE(content.empty());
        EXPECT_EQ(content.back(), '\n') << "the last line has no line end";
        int line = 1;
        for (std::size_t at = 0; at < content.size(); ++at) {
            if (content[at] == '\r') {
                EXPECT_TRUE(at + 1 < content.size() && content[at + 1] == '\n') << "line " << line << ": a lone CR";
            } else if (content[at] == '\n') {
                EXPECT_TRUE(at > 0 && content[at - 1] == '\r') << "line " << line << " ends in a bare LF";
                ++line;
            }
        }
    }
}

}  // namespace
