/*
 * Pins down how CCSVReader turns text into a table, looks cells up, changes them and writes them
 * out. Row 0 holds the column names, so look-ups by name count data rows from 1, while
 * setAttribute counts them from 0. "-1" marks a cell without text: SaveFile writes it for empty
 * cells and getDataChar passes over it. Most tests feed text to CSVRead directly; the file tests
 * boot a platform first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/CSVReader.h"
#include "platform/testing/harness.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Every cell of the table by position, rows padded to the column count as look-ups see them.
Rows cellsOf(CCSVReader& reader) {
    // The column count is that of the widest row, so one long row adds empty cells to all the
    // others in the result.
    Rows rows;
    for (int r = 0; r < reader.getRowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < reader.getColCount(); ++c) row.emplace_back(reader.getData(r, c));
        rows.push_back(row);
    }
    return rows;
}

// Binary mode keeps CR LF as it stands in the file, which the comparisons of saved text rely on. A
// file that cannot be opened gives an empty string.
std::string readHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A booted platform with no app of its own: asset files and the writable dir for openFile and
// SaveFile.
class NoApp : public platform::AppHooks {
public:
    bool didFinishLaunching() override { return true; }
    void didEnterBackground() override {}
    void willEnterForeground() override {}
};

}  // namespace

// The line rules are uneven on purpose of compatibility with CR LF text: one byte before each LF
// is dropped whatever it is, and a quote has meaning only at the start of a cell.
TEST(CSVReaderRead, SplitsLinesAndCells) {
    struct Case {
        const char* name;
        std::string text;
        Rows rows;
    };
    // With bare LF, "Name,Value" loses its "e" and "a,1" its "1", while a last line without LF
    // loses nothing. A line holding just CR becomes an empty row, but repeated LFs make none. In
    // "%%nn" the middle "%n" becomes a line feed, and the "%" and "n" left around it no longer
    // touch.
    const std::vector<Case> cases = {
        {"CR LF lines", "Name,Value\r\na,1\r\n", {{"Name", "Value"}, {"a", "1"}}},
        {"bare LF lines lose their last byte", "Name,Value\na,1\n", {{"Name", "Valu"}, {"a", ""}}},
        {"last line without LF keeps its bytes", "Name,Value\na,1", {{"Name", "Valu"}, {"a", "1"}}},
        {"two CR LF make an empty row", "a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}},
        {"leading and repeated LF make no rows", "\n\nx,y\r\n\n\nz,w", {{"x", "y"}, {"z", "w"}}},
        {"byte-order mark skipped", "\xEF\xBB\xBFh1,h2\r\n", {{"h1", "h2"}}},
        {"one comma gives two empty cells", ",", {{"", ""}}},
        {"trailing comma gives an empty last cell", "a,b,\r\n", {{"a", "b", ""}}},
        {"doubled quotes inside quotes", "\"say \"\"hi\"\" and \"\"bye\"\"\",b\r\n",
         {{"say \"hi\" and \"bye\"", "b"}}},
        {"quoted part then plain bytes", "\"ab,c\"de,f\r\n", {{"ab,cde", "f"}}},
        {"unclosed quote takes the rest", "x,\"open,rest\r\n", {{"x", "open,rest"}}},
        {"%n becomes a line feed", "l1%nl2,%n\r\n", {{"l1\nl2", "\n"}}},
        {"%n found again from the start", "%%nn\r\n", {{"%\nn"}}},
        {"quote in the middle is plain", "a\"b,c\r\n", {{"a\"b", "c"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new reader for each case, because CSVRead adds rows to those already there.
        CCSVReader reader(std::cin, ",");
        ASSERT_TRUE(reader.CSVRead(c.text.c_str()));
        EXPECT_EQ(cellsOf(reader), c.rows);
    }
}

// A byte-order mark alone counts as empty text, as does null. A refused read returns false and
// keeps the rows read earlier.
TEST(CSVReaderRead, EmptyTextIsRefusedAndLeavesTheTable) {
    CCSVReader reader(std::cin, ",");
    EXPECT_FALSE(reader.CSVRead(""));
    EXPECT_FALSE(reader.CSVRead("\xEF\xBB\xBF"));
    EXPECT_FALSE(reader.CSVRead(nullptr));
    EXPECT_EQ(reader.getRowCount(), 0);

    ASSERT_TRUE(reader.CSVRead("A,B\r\n1,2\r\n"));
    EXPECT_FALSE(reader.CSVRead(""));
    ASSERT_TRUE(reader.CSVRead("3,4,5\r\n"));  // a second text appends rows
    // The appended row has three cells, so the two older rows now read with an empty third one.
    EXPECT_EQ(cellsOf(reader), (Rows{{"A", "B", ""}, {"1", "2", ""}, {"3", "4", "5"}}));
}

// The first argument is the table row with the header as row 0, so row 1 is the first data row.
// The last row has a single cell, to test reading past its end.
TEST(CSVReaderLookup, ByRowAndColumnName) {
    CCSVReader reader(std::cin, ",");
    ASSERT_TRUE(reader.CSVRead("Index,Text,Text,Value\r\n"
                               "1,-1,second,2.5\r\n"
                               "2,-1,-1,-1\r\n"
                               "3,first,x,1e2\r\n"
                               "4\r\n"));

    // A repeated column: the first cell that is not "-1" wins; all "-1" gives null.
    EXPECT_STREQ(reader.getDataChar(1, "Text"), "second");
    EXPECT_EQ(reader.getDataChar(2, "Text"), nullptr);
    EXPECT_STREQ(reader.getDataChar(3, "Text"), "first");
    // Numbers: "-1" is a number to getDataVal.
    EXPECT_DOUBLE_EQ(reader.getDataVal(1, "Value"), 2.5);
    // Both Text cells of row 2 are "-1". The text look-up above skips them and answers null, but
    // the number look-up takes the value as it is.
    EXPECT_DOUBLE_EQ(reader.getDataVal(2, "Text"), -1.0);
    EXPECT_DOUBLE_EQ(reader.getDataVal(3, "Value"), 100.0);
    // A short row reads as empty cells.
    EXPECT_STREQ(reader.getDataChar(4, "Value"), "");
    EXPECT_DOUBLE_EQ(reader.getDataVal(4, "Value"), 0.0);
    // Unknown columns, names are exact.
    EXPECT_EQ(reader.getDataChar(1, "value"), nullptr);
    EXPECT_EQ(reader.getDataChar(1, "Value "), nullptr);
    EXPECT_DOUBLE_EQ(reader.getDataVal(1, "Missing"), 0.0);
    // Rows outside the table answer nothing instead of reading past it.
    EXPECT_EQ(reader.getDataChar(5, "Text"), nullptr);
    EXPECT_EQ(reader.getDataChar(-1, "Text"), nullptr);
    EXPECT_DOUBLE_EQ(reader.getDataVal(99, "Value"), 0.0);
    EXPECT_STREQ(reader.getData(99, 0), "");
    EXPECT_STREQ(reader.getData(1, 99), "");

    // Takes a column index and a text and answers the first row whose cell equals it, or -1. The
    // header row is searched too, so "Index" is found at row 0.
    EXPECT_EQ(reader.findColsData(0, "3"), 3);
    EXPECT_EQ(reader.findColsData(0, "Index"), 0);
    EXPECT_EQ(reader.findColsData(0, "9"), -1);
    EXPECT_EQ(reader.findColsData(3, ""), 4);  // the short row compares as ""
    EXPECT_EQ(reader.findColsData(-1, "1"), -1);
}

TEST(CSVReaderLookup, EmptyReaderAnswersNothing) {
    CCSVReader reader(std::cin, ",");
    EXPECT_DOUBLE_EQ(reader.getDataVal(0, "A"), 0.0);
    EXPECT_EQ(reader.getDataChar(0, "A"), nullptr);
    EXPECT_STREQ(reader.getData(0, 0), "");
    // Without rows there is no cell to compare, so even the empty text, which matches a short row
    // elsewhere, is not found.
    EXPECT_EQ(reader.findColsData(0, ""), -1);
}

// Leading spaces are skipped and parsing stops at the first character that does not fit, so
// "12.5x" gives 12.5. Null gives 0, which strtod itself does not promise.
TEST(CSVReaderAtof, ParsesLikeStrtod) {
    EXPECT_DOUBLE_EQ(atof_My("  12.5x"), 12.5);
    EXPECT_DOUBLE_EQ(atof_My("-1e2"), -100.0);
    EXPECT_DOUBLE_EQ(atof_My("+7"), 7.0);
    EXPECT_DOUBLE_EQ(atof_My("abc"), 0.0);
    EXPECT_DOUBLE_EQ(atof_My(""), 0.0);
    EXPECT_DOUBLE_EQ(atof_My(nullptr), 0.0);
}

// setAttribute creates whatever is missing. Row 2 lies at table row 3, below the header, so the
// first call makes a header, two empty rows and the row with "v".
TEST(CSVReaderWrite, SetAttributeGrowsRowsAndColumns) {
    CCSVReader reader(std::cin, ",");
    reader.setAttribute(2, "Col", "v");
    EXPECT_EQ(cellsOf(reader), (Rows{{"Col"}, {""}, {""}, {"v"}}));

    reader.setAttribute(0, "Col", 42);
    // New columns go to the right in the order of first use, and floating-point values are stored
    // with six decimals.
    reader.setAttribute(1, "F", 1.5f);
    reader.setAttribute(1, "D", -0.25);
    EXPECT_EQ(cellsOf(reader), (Rows{{"Col", "F", "D"},
                                     {"42", "", ""},
                                     {"", "1.500000", "-0.250000"},
                                     {"v", "", ""}}));
    // The same column again replaces the cell.
    reader.setAttribute(0, "Col", "w");
    // Table row 1 is the row setAttribute calls 0.
    EXPECT_STREQ(reader.getDataChar(1, "Col"), "w");

    // Bad input changes nothing.
    reader.setAttribute(-1, "Col", "x");
    reader.setAttribute(0, nullptr, "x");
    reader.setAttribute(0, "Col", static_cast<const char*>(nullptr));
    EXPECT_EQ(reader.getRowCount(), 4);
    EXPECT_STREQ(reader.getDataChar(1, "Col"), "w");
}

// The header has one cell but the data row has three. The new column goes to index 3, past the
// widest row, and the header is padded; at index 1 it would overwrite the "2".
TEST(CSVReaderWrite, NewColumnKeepsCellsOfRowsWiderThanTheHeader) {
    CCSVReader reader(std::cin, ",");
    ASSERT_TRUE(reader.CSVRead("A\r\n1,2,3\r\n"));
    reader.setAttribute(0, "B", "b");
    EXPECT_EQ(cellsOf(reader), (Rows{{"A", "", "", "B"}, {"1", "2", "3", "b"}}));
    EXPECT_STREQ(reader.getDataChar(1, "B"), "b");
}

// Callers keep the pointers that look-ups return, so a cell's text must not move when the table
// grows.
TEST(CSVReaderWrite, TextsHandedOutStayValidWhileOtherCellsChange) {
    CCSVReader reader(std::cin, ",");
    ASSERT_TRUE(reader.CSVRead("Name\r\nab\r\n"));
    const char* name = reader.getDataChar(1, "Name");
    ASSERT_NE(name, nullptr);
    // Adds forty columns and nearly as many rows without touching the Name cell, enough to make
    // the table's storage grow repeatedly.
    for (int i = 0; i < 40; ++i) reader.setAttribute(i, ("C" + std::to_string(i)).c_str(), i);
    EXPECT_STREQ(name, "ab");
}

// The saved form must read back the same: lines end in CR LF, a line feed becomes %n, and a cell
// with a comma or a quote is put in quotes with its own quotes doubled.
TEST(CSVReaderFiles, SaveFileWritesTheTableAndReadsBackUnchanged) {
    platform::test::Harness h;
    ASSERT_TRUE(h.boot([] { return std::make_unique<NoApp>(); }));

    CCSVReader empty(std::cin, ",");
    empty.setAttribute(2, "Col", "v");
    empty.SaveFile("simple.csv");
    // The two rows that setAttribute made on the way to row 2 have an empty cell, and each is
    // saved as "-1".
    EXPECT_EQ(readHostFile(h.writableDir() + "/simple.csv"), "Col\r\n-1\r\n-1\r\nv\r\n");

    CCSVReader table(std::cin, ",");
    table.setAttribute(0, "Name", "a,b");
    table.setAttribute(0, "Quote", "say \"hi\"");
    table.setAttribute(1, "Name", "\"lead");
    table.setAttribute(1, "Quote", "two\nlines");
    table.setAttribute(2, "Name", "plain");
    table.SaveFile("table.csv");
    const std::string saved = readHostFile(h.writableDir() + "/table.csv");
    EXPECT_EQ(saved,
              "Name,Quote\r\n"
              "\"a,b\",\"say \"\"hi\"\"\"\r\n"
              "\"\"\"lead\",two%nlines\r\n"
              "plain,-1\r\n");

    // Reads the saved text, not the table in memory. The one difference is the unset Quote cell,
    // which comes back holding "-1".
    CCSVReader back(std::cin, ",");
    ASSERT_TRUE(back.CSVRead(saved.c_str()));
    EXPECT_EQ(cellsOf(back), (Rows{{"Name", "Quote"},
                                   {"a,b", "say \"hi\""},
                                   {"\"lead", "two\nlines"},
                                   {"plain", "-1"}}));
    EXPECT_EQ(back.getDataChar(3, "Quote"), nullptr);  // an empty cell comes back as no text
}

// openFile applies the same rules as CSVRead to an asset's bytes, including the byte-order mark;
// if the mark stayed, the column "Key" would not be found.
TEST(CSVReaderFiles, OpenFileReadsAssets) {
    platform::test::Harness h;
    ASSERT_TRUE(h.writeAsset("data/t.csv", std::string("\xEF\xBB\xBFKey,Val\r\nk,5\r\n")));
    // The length 13 is needed because a string built from a literal alone stops at the NUL. Six
    // bytes precede it and six follow, so the second half really is in the file.
    ASSERT_TRUE(h.writeAsset("data/nul.csv", std::string("A\r\n1\r\n\0B\r\n2\r\n", 13)));
    ASSERT_TRUE(h.writeAsset("data/empty.csv", ""));
    ASSERT_TRUE(h.boot([] { return std::make_unique<NoApp>(); }));

    CCSVReader reader(std::cin, ",");
    ASSERT_TRUE(reader.openFile("data/t.csv"));
    EXPECT_DOUBLE_EQ(reader.getDataVal(1, "Val"), 5.0);
    EXPECT_STREQ(reader.getDataChar(1, "Key"), "k");

    CCSVReader nul(std::cin, ",");
    ASSERT_TRUE(nul.openFile("data/nul.csv"));
    EXPECT_EQ(cellsOf(nul), (Rows{{"A"}, {"1"}}));  // the text ends at the NUL byte

    // One reader takes all four failures, a missing file, an empty one, a path leading out of the
    // assets and null, so the row count at the end covers them together.
    CCSVReader missing(std::cin, ",");
    EXPECT_FALSE(missing.openFile("data/none.csv"));
    EXPECT_FALSE(missing.openFile("data/empty.csv"));
    EXPECT_FALSE(missing.openFile("../outside.csv"));
    EXPECT_FALSE(missing.openFile(nullptr));
    EXPECT_EQ(missing.getRowCount(), 0);
}
