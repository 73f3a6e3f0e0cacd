// The log: the journal keeps the latest lines up to its limit in order, lines are formatted
// exactly however long they are, and a sink that logs gets its own line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"

using namespace platform;

namespace {

std::vector<std::string> journalTexts() {
    std::vector<std::string> out;
    for (const LogLine& l : logging::journal()) out.push_back(l.text);
    return out;
}

// Quiet stderr, an empty journal, and the limit and sink put back afterwards.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_limit = logging::journalLimit();
        logging::setQuiet(true);
        logging::clearJournal();
    }
    void TearDown() override {
        logging::setSink(nullptr);
        logging::setJournalLimit(m_limit);
        logging::clearJournal();
        logging::setQuiet(false);
    }

private:
    std::size_t m_limit = 0;
};

TEST_F(LogTest, JournalKeepsTheLatestLinesUpToItsLimitOldestFirst) {
    using Lines = std::vector<std::string>;
    logging::setJournalLimit(3);
    for (int i = 1; i <= 5; ++i) log("line %d", i);
    EXPECT_EQ(journalTexts(), (Lines{"line 3", "line 4", "line 5"}));
    log("line 6");  // the ring goes on after a read put it in order
    EXPECT_EQ(journalTexts(), (Lines{"line 4", "line 5", "line 6"}));

    logging::setJournalLimit(2);  // a lower limit drops the oldest at once
    EXPECT_EQ(journalTexts(), (Lines{"line 5", "line 6"}));
    log("line 7");
    logging::setJournalLimit(4);  // a higher one keeps what there is and grows
    for (int i = 8; i <= 10; ++i) log("line %d", i);
    EXPECT_EQ(journalTexts(), (Lines{"line 7", "line 8", "line 9", "line 10"}));

    // Limit 0: nothing is journaled, yet a sink still gets every line.
    std::vector<std::string> sunk;
    logging::setSink([&](const LogLine& l) { sunk.push_back(l.text); });
    logging::setJournalLimit(0);
    EXPECT_TRUE(logging::journal().empty());
    log("to the sink %s", "only");
    logging::emit("emitted");
    EXPECT_TRUE(logging::journal().empty());
    EXPECT_EQ(sunk, (Lines{"to the sink only", "emitted"}));
}

TEST_F(LogTest, LinesAreExactWhateverTheirLengthAndOrder) {
    const std::string longText(20000, 'x');
    const std::vector<std::string> expected = {"", "short", longText + "!", "s", longText, "tail"};
    log("%s", "");
    log("short");
    log("%s!", longText.c_str());
    log("%c", 's');  // after a long line: no bytes of it stay behind
    log("%s", longText.c_str());
    logging::emit("tail");
    EXPECT_EQ(journalTexts(), expected);
    EXPECT_EQ(format("%05d|%s", 42, longText.c_str()), "00042|" + longText);
}

TEST_F(LogTest, ASinkThatLogsGetsItsOwnLineAndTheOuterOneStaysWhole) {
    std::vector<std::string> sunk;
    logging::setSink([&](const LogLine& l) {
        if (l.text == "outer") log("inner from the sink, %s", "nested");
        sunk.push_back(l.text);  // read after the nested line went out
    });
    log("outer");
    EXPECT_EQ(sunk, (std::vector<std::string>{"inner from the sink, nested", "outer"}));
    EXPECT_EQ(journalTexts(), (std::vector<std::string>{"outer", "inner from the sink, nested"}));
}

}  // namespace
