/*
 * Tests KeyValueStore against real files: its text format, replacement of the file on flush,
 * batching of writes per frame, recovery of damaged files, conversion between types, and bounded
 * journals. Most tests write through one store and then look at the raw bytes or open a second
 * store on the same path, so values held in memory cannot pass for values on disk. In the base
 * fixture no runtime is booted, and a flush writes directly. The derived fixture boots the
 * runtime, and there a flush inside a frame is a request carried out when the frame ends. The log
 * journal and the process store outlive a single test, so set-up clears the former, and tests that
 * bind the latter close it again.
 */
#include "platform/kvstore.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/runtime.h"

namespace fs = std::filesystem;
using platform::KeyValueStore;
using Type = KeyValueStore::Type;

namespace {

// Gives a test its own empty directory. That is what lets dirEntries() be compared with an exact
// set of names, so a leftover temporary file or an unexpected kept-aside copy fails the test.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "kvstore-test-XXXXXX").string();
        // mkdtemp replaces the six X characters in the buffer itself, so it needs writable
        // characters, and the real directory name is read back from tmpl afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        m_path = (m_dir / "store.txt").string();
        // The log journal is process-wide. Without this, logged() could match a line written by an
        // earlier test.
        platform::logging::clearJournal();
        platform::logging::setQuiet(true);
    }
    void TearDown() override {
        platform::logging::setQuiet(false);
        // With an error_code, remove_all reports a failed clean-up there instead of throwing out
        // of TearDown.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // Binary mode keeps carriage returns and zero bytes as they are on disk. A missing file reads
    // as an empty string, so comparing with non-empty text also proves that the file exists.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Replaces the whole content. The stream closes on return, so the bytes are in the file before
    // the test opens it. A path that cannot be created is not reported here.
    static void write(const fs::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Looks one level deep and takes names only: a directory that sits at store.txt shows up just
    // like a file would. The set makes the comparison independent of the order in which the
    // directory is listed.
    std::set<std::string> dirEntries() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir)) names.insert(e.path().filename());
        return names;
    }
    // Matches a fragment anywhere in a line, so a test need not spell out the temporary path. It
    // searches everything since the journal was last cleared, so a test that repeats a step clears
    // the journal first.
    static bool logged(const std::string& fragment) {
        for (const auto& line : platform::logging::journal()) {
            if (line.text.find(fragment) != std::string::npos) return true;
        }
        return false;
    }

    fs::path m_dir;
    std::string m_path;
};

// ---- persistence -------------------------------------------------------------------------

TEST_F(KeyValueStoreTest, OnlyFlushedWritesSurviveAReopen) {
    {
        // The inner scope destroys the store with three changes not flushed: ClearCount at 4,
        // Unsaved added, NotFirstLogin removed. The reopened store must show none of them, which
        // also proves that the destructor does not write.
        KeyValueStore s;
        ASSERT_TRUE(s.open(m_path));  // no file yet: an empty store
        EXPECT_EQ(s.size(), 0u);
        s.setBool("NotFirstLogin", true);
        s.setInt("ClearCount", 3);
        EXPECT_EQ(s.getInt("ClearCount"), 3);  // reads see writes at once
        EXPECT_FALSE(fs::exists(m_path));      // nothing is written before a flush
        ASSERT_TRUE(s.flush());
        s.setInt("ClearCount", 4);
        s.setString("Unsaved", "x");
        EXPECT_TRUE(s.remove("NotFirstLogin"));
    }  // a "reboot" without a flush

    KeyValueStore s;
    ASSERT_TRUE(s.open(m_path));
    EXPECT_TRUE(s.getBool("NotFirstLogin"));
    EXPECT_EQ(s.getInt("ClearCount"), 3);
    EXPECT_FALSE(s.has("Unsaved"));
    // The two keys from the flush, ClearCount and NotFirstLogin.
    EXPECT_EQ(s.size(), 2u);

    // Opening again drops what is in memory too.
    s.setInt("ClearCount", 10);
    ASSERT_TRUE(s.open(m_path));
    EXPECT_EQ(s.getInt("ClearCount"), 3);

    // A remove is persisted by the next flush like any write.
    EXPECT_TRUE(s.remove("ClearCount"));
    // The result tells whether there was a key to remove, so the second call returns false.
    EXPECT_FALSE(s.remove("ClearCount"));
    ASSERT_TRUE(s.flush());
    KeyValueStore again;
    ASSERT_TRUE(again.open(m_path));
    EXPECT_FALSE(again.has("ClearCount"));
    EXPECT_TRUE(again.has("NotFirstLogin"));
}

TEST_F(KeyValueStoreTest, EntriesListEveryKeyInTextFormWithoutJournalingAReadMismatch) {
    KeyValueStore store;
    ASSERT_TRUE(store.open(m_path));
    store.setInt("b", 7);
    store.setBool("a", true);
    store.setString("c", "x y");
    // The type is not part of the listing: the int 7 appears as "7" and the bool as "true". The
    // keys were set in the order b, a, c, which the map comparison ignores.
    const std::map<std::string, std::string> expected{{"a", "true"}, {"b", "7"}, {"c", "x y"}};
    EXPECT_EQ(store.entries(), expected);
    store.remove("b");
    EXPECT_EQ(store.entries().count("b"), 0u);
}

TEST_F(KeyValueStoreTest, FileHoldsOneSortedEscapedLinePerKey) {
    KeyValueStore s;
    ASSERT_TRUE(s.open(m_path));
    s.setString("b", "line1\nline2\\end\r");
    s.setInt("B", -7);
    s.setBool("a\tkey", false);
    s.setFloat("f", 0.1f);
    s.setDouble("d", 0.1);
    s.setString("\xc3\xa9", "");  // sorts after ASCII by byte value
    ASSERT_TRUE(s.flush());
    // A line is type, tab, key, tab, value, newline. Tabs, newlines, carriage returns and
    // backslashes inside a key or value are escaped, so a raw tab separates fields and a raw
    // newline ends the entry. Lines are sorted by the bytes of the key, not by type: "B" (0x42)
    // precedes "a" (0x61), and 0xC3 comes last. A float takes up to 9 significant digits and a
    // double up to 17, enough to read back the same number. An empty value leaves the line ending
    // in its tab.
    EXPECT_EQ(read(m_path),
              "int\tB\t-7\n"
              "bool\ta\\tkey\tfalse\n"
              "string\tb\tline1\\nline2\\\\end\\r\n"
              "double\td\t0.10000000000000001\n"
              "float\tf\t0.100000001\n"
              "string\t\xc3\xa9\t\n");
}

TEST_F(KeyValueStoreTest, AwkwardKeysAndValuesRoundTripThroughTheFile) {
    // The length is given because the constructor from a plain literal would stop at the zero byte
    // and make this just "a".
    const std::string nul("a\0b", 3);
    // These pairs are chosen to break a naive line format. A key holding a backslash and the
    // letter t would come back as a tab if backslashes were not escaped, and a value ending in a
    // backslash would swallow the line end. The long value rules out a line buffer of modest fixed
    // size.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"", "empty key"},
        {"empty value", ""},
        {"tab\there", "\t"},
        {"newline\n", "\n\n"},
        {"cr\r\n", "\r\n"},
        {"backslash\\", "\\"},
        {"literal \\t is not a tab", "\\n\\\\"},
        {"trailing\\", "value ends in a backslash\\"},
        {nul, nul},
        {"utf-8 \xe6\x97\xa5\xe6\x9c\xac", "\xf0\x9f\x8e\x89"},
        {"long", std::string(100000, 'x') + "\t\n\\"},
    };
    {
        KeyValueStore s;
        s.open(m_path);
        for (const auto& kv : pairs) s.setString(kv.first, kv.second);
        ASSERT_TRUE(s.flush());
    }
    KeyValueStore s;
    ASSERT_TRUE(s.open(m_path));
    // Catches two keys merging into one, or one entry splitting into several, which the lookups
    // below could miss.
    EXPECT_EQ(s.size(), pairs.size());
    for (const auto& kv : pairs) {
        ASSERT_TRUE(s.has(kv.first)) << kv.first;
        EXPECT_EQ(s.getString(kv.first), kv.second) << kv.first;
    }
    // The values also came back as strings: a changed type would have been journaled by the reads
    // above.
    EXPECT_TRUE(s.mismatches().empty());
}

TEST_F(KeyValueStoreTest, NumbersRoundTripBitExactly) {
    // Covers the extremes of the type: the largest value, the smallest normal and subnormal ones,
    // negative zero and both infinities.
    const float floats[] = {0.1f,    1.f / 3.f,  FLT_MAX,
                            FLT_MIN, FLT_TRUE_MIN, -0.f,
                            1e-10f,  std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the compiler already rounds it
    // to 9007199254740992. The store has to keep all 16 digits of that neighbour.
    const double doubles[] = {0.1, 1.0 / 3.0, DBL_MAX, DBL_MIN, DBL_TRUE_MIN, -0.0,
                              9007199254740993.0, 1e300, -std::numeric_limits<double>::infinity()};
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN};
    {
        KeyValueStore s;
        s.open(m_path);
        for (std::size_t i = 0; i < std::size(floats); ++i) {
            s.setFloat("f" + std::to_string(i), floats[i]);
        }
        for (std::size_t i = 0; i < std::size(doubles); ++i) {
            s.setDouble("d" + std::to_string(i), doubles[i]);
        }
        for (std::size_t i = 0; i < std::size(ints); ++i) {
            s.setInt("i" + std::to_string(i), ints[i]);
        }
        // NaN is kept out of the arrays because its bits are not compared: the test asks only that
        // it is still NaN after the reload.
        s.setFloat("fnan", std::nanf(""));
        s.setDouble("dnan", std::nan(""));
        ASSERT_TRUE(s.flush());
    }
    KeyValueStore s;
    ASSERT_TRUE(s.open(m_path));
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        // The default 12345 is not among the stored values, so a key that is absent or unreadable
        // shows up as a difference.
        const float v = s.getFloat("f" + std::to_string(i), 12345.f);
        // Compares bits because == is too weak here: -0.f == 0.f is true, and a lost sign would go
        // unnoticed.
        EXPECT_EQ(std::memcmp(&v, &floats[i], sizeof v), 0) << floats[i] << " read " << v;
    }
    for (std::size_t i = 0; i < std::size(doubles); ++i) {
        const double v = s.getDouble("d" + std::to_string(i), 12345.0);
        EXPECT_EQ(std::memcmp(&v, &doubles[i], sizeof v), 0) << doubles[i] << " read " << v;
    }
    for (std::size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_EQ(s.getInt("i" + std::to_string(i)), ints[i]);
    }
    EXPECT_TRUE(std::isnan(s.getFloat("fnan")));
    EXPECT_TRUE(std::isnan(s.getDouble("dnan")));
}

// ---- atomic flush and faults -------------------------------------------------------------

TEST_F(KeyValueStoreTest, FailedFlushLeavesTheOldFileIntact) {
    KeyValueStore s;
    s.open(m_path);
    s.setInt("level", 1);
    ASSERT_TRUE(s.flush());
    const std::string saved = read(m_path);

    s.setInt("level", 2);
    // Arms two faults, and a flush attempt uses up one of them. The next two flushes fail and the
    // third one writes.
    s.failNextFlushes(2);
    EXPECT_FALSE(s.flush());
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(read(m_path), saved);
    // The exact set shows that a failed flush leaves no temporary file beside the store.
    EXPECT_EQ(dirEntries(), std::set<std::string>{"store.txt"});
    EXPECT_EQ(s.getInt("level"), 2);  // memory keeps the write

    {
        // A second store still loads level 1, so the old file is whole and readable, not just
        // present.
        KeyValueStore other;
        other.open(m_path);
        EXPECT_EQ(other.getInt("level"), 1);
    }

    EXPECT_TRUE(s.flush());  // the fault is used up
    EXPECT_EQ(read(m_path), "int\tlevel\t2\n");

    // With no frame running, a call to flush() is also a write attempt, so the counter and the
    // journal agree. Inside a frame they differ.
    EXPECT_EQ(s.flushCount(), 4u);
    ASSERT_EQ(s.flushes().size(), 4u);
    const bool oks[] = {true, false, false, true};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.flushes()[i].ok, oks[i]) << i;
        // A failed attempt records the number of entries it would have written.
        EXPECT_EQ(s.flushes()[i].entries, 1u);
    }
    EXPECT_TRUE(logged("injected failure"));
}

TEST_F(KeyValueStoreTest, FlushReplacesTheFileWithoutLeavingATemporaryFile) {
    KeyValueStore s;
    s.open(m_path);
    // A temporary file left behind by an interrupted earlier run is simply replaced.
    write(m_path + ".tmp", "half-written");
    s.setString("k", "v1");
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(dirEntries(), std::set<std::string>{"store.txt"});
    s.setString("k", "v2");
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(dirEntries(), std::set<std::string>{"store.txt"});
    EXPECT_EQ(read(m_path), "string\tk\tv2\n");

    // The store file cannot be replaced (a non-empty directory took its place): false, the
    // directory is untouched and no temporary file is left.
    fs::remove(m_path);
    // A file cannot be renamed over a directory, so the last step of the flush fails after its
    // data was prepared.
    fs::create_directory(m_path);
    write(fs::path(m_path) / "keep", "x");
    EXPECT_FALSE(s.flush());
    // The name store.txt now belongs to the directory, and no temporary file stands beside it.
    EXPECT_EQ(dirEntries(), std::set<std::string>{"store.txt"});
    EXPECT_EQ(read(fs::path(m_path) / "keep"), "x");
    EXPECT_TRUE(logged("cannot replace"));
}

TEST_F(KeyValueStoreTest, FlushWithoutAUsableFileFails) {
    KeyValueStore s;
    // Setters and getters work on memory and need no open file. Only flush needs one.
    s.setInt("k", 1);
    EXPECT_FALSE(s.flush());  // never opened: memory only
    EXPECT_TRUE(logged("not bound to a file"));
    EXPECT_EQ(s.getInt("k"), 1);

    // The missing directory goes unnoticed until something has to be written: open sees just an
    // absent file, and the flush below is what fails.
    EXPECT_TRUE(s.open((m_dir / "no-such-dir" / "store.txt").string()));  // absent = empty
    s.setInt("k", 1);
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(logged("cannot create"));
    // Both refusals count, including the one made before the store had a path.
    EXPECT_EQ(s.flushCount(), 2u);
    EXPECT_FALSE(s.flushes().back().ok);
}

// ---- one write per frame -----------------------------------------------------------------

// A runtime whose frames run test code through the post queue.
class KeyValueStoreFrameTest : public KeyValueStoreTest {
protected:
    // The base set-up runs first and tear-down goes in reverse, so the directory exists and the
    // log is quiet for as long as the runtime is up.
    void SetUp() override {
        KeyValueStoreTest::SetUp();
        platform::Runtime::boot();
    }
    void TearDown() override {
        platform::Runtime::shutdown();
        KeyValueStoreTest::TearDown();
    }
    static platform::Runtime& rt() { return platform::Runtime::instance(); }
    // Runs `fn` inside the next frame.
    static void inFrame(std::function<void()> fn) {
        rt().post(std::move(fn));
        rt().stepFrames(1);
    }
    // The file as a restarted process finds it (no shutdown flush): key -> value text.
    std::map<std::string, std::string> onDisk() const {
        KeyValueStore reader;
        std::map<std::string, std::string> out;
        if (!fs::exists(m_path)) return out;
        EXPECT_TRUE(reader.open(m_path));
        // Only these keys are looked up. A test that writes a different key must add it here, or
        // the key is left out of the result without any error.
        for (const char* key : {"a", "b", "c", "frame", "paused"}) {
            if (reader.has(key)) out[key] = reader.getString(key);
        }
        return out;
    }
    // Counts lines, not occurrences: the comparison adds 0 or 1 per line, however often the
    // fragment appears in it.
    static std::size_t loggedCount(const std::string& fragment) {
        std::size_t n = 0;
        for (const auto& line : platform::logging::journal()) {
            n += line.text.find(fragment) != std::string::npos;
        }
        return n;
    }
};

TEST_F(KeyValueStoreFrameTest, ManyFlushesInOneFrameMakeOneWriteAtTheFramesEnd) {
    KeyValueStore s;
    ASSERT_TRUE(s.open(m_path));
    constexpr int kFlushes = 17;
    inFrame([&] {
        for (int i = 0; i < kFlushes; ++i) {
            s.setInt("k" + std::to_string(i), i);
            // Inside a frame true means that the request was accepted, not that the file was
            // written. The checks after the loop show that the write is pending and no file exists
            // yet.
            EXPECT_TRUE(s.flush());  // a request
        }
        EXPECT_TRUE(s.writePending());
        EXPECT_FALSE(fs::exists(m_path));
    });
    EXPECT_FALSE(s.writePending());
    // flushCount() counts the 17 requests, while flushes() has one record per actual write, here a
    // single one with all 17 entries.
    EXPECT_EQ(s.flushCount(), static_cast<std::size_t>(kFlushes));
    ASSERT_EQ(s.flushes().size(), 1u);
    EXPECT_TRUE(s.flushes()[0].ok);
    // The first frame stepped after boot has number 1.
    EXPECT_EQ(s.flushes()[0].frame, 1u);
    EXPECT_EQ(s.flushes()[0].entries, static_cast<std::size_t>(kFlushes));
    KeyValueStore reader;
    ASSERT_TRUE(reader.open(m_path));
    EXPECT_EQ(reader.size(), static_cast<std::size_t>(kFlushes));

    // A frame without a request writes nothing; the process store is written the same way.
    rt().stepFrames(3);
    EXPECT_EQ(s.flushes().size(), 1u);
    KeyValueStore& process = platform::store();
    const std::string other = (m_dir / "process.txt").string();
    ASSERT_TRUE(process.open(other));
    // The process store may carry records from tests that ran before in this process, and the size
    // check below must count this test's write alone.
    process.clearJournals();
    inFrame([&] {
        process.setBool("x", true);
        process.flush();
        process.flush();
    });
    EXPECT_EQ(process.flushes().size(), 1u);
    EXPECT_EQ(read(other), "bool\tx\ttrue\n");
    // Unbinds the shared store from a directory that is about to be deleted and leaves no records
    // for later tests.
    process.close();
    process.clearJournals();
}

TEST_F(KeyValueStoreFrameTest, TheLaunchAndNestedBatchesMakeOneWriteWhenTheOutermostCloses) {
    // A first launch saves each of its topics as it makes them.
    struct App : platform::AppHooks {
        KeyValueStore* store = nullptr;
        std::size_t filesSeen = 0;
        bool didFinishLaunching() override {
            for (int i = 0; i < 17; ++i) {
                store->setInt("topic" + std::to_string(i), i);
                store->flush();
            }
            filesSeen = store->flushes().size();
            return true;
        }
        void didEnterBackground() override {}
        void willEnterForeground() override {}
    };
    KeyValueStore s;
    ASSERT_TRUE(s.open(m_path));
    auto owned = std::make_unique<App>();
    // launch() takes ownership of the object, so a plain pointer is kept to read filesSeen
    // afterwards. That relies on the runtime holding on to the app.
    App* app = owned.get();
    app->store = &s;
    ASSERT_TRUE(rt().launch(std::move(owned)));
    EXPECT_EQ(app->filesSeen, 0u);
    ASSERT_EQ(s.flushes().size(), 1u);  // on disk when launch returns
    EXPECT_EQ(s.flushes()[0].entries, 17u);
    EXPECT_EQ(s.flushCount(), 17u);
    EXPECT_FALSE(s.writePending());

    {
        // The guards need names: an unnamed one would be destroyed at the end of its own statement
        // and close the batch at once. Closing the inner batch leaves the value pending, and
        // closing the outer one writes it. The number of writes stays at 1 and then becomes 2.
        const KeyValueStore::WriteBatch outer;
        {
            const KeyValueStore::WriteBatch inner;
            s.setString("a", "nested");
            EXPECT_TRUE(s.flush());
        }
        EXPECT_TRUE(s.writePending());
        EXPECT_EQ(s.flushes().size(), 1u);
    }
    EXPECT_FALSE(s.writePending());
    // at() throws when the key is missing, so an absent value fails the test as well as a wrong
    // one.
    EXPECT_EQ(onDisk().at("a"), "nested");
    EXPECT_EQ(s.flushes().size(), 2u);
}

TEST_F(KeyValueStoreFrameTest, AKillBetweenFramesKeepsEveryEarlierFramesValues) {
    KeyValueStore s;
    ASSERT_TRUE(s.open(m_path));
    std::map<std::string, std::string> expected;
    const char* const keys[] = {"a", "b", "c"};
    // In frame 2, for example, the check inside the frame still finds a=1 and frame=1, although
    // b=2 was already requested. After the frame the file holds a=1, b=2 and frame=2.
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        inFrame([&] {
            // The values of one frame land together: halfway through the frame the file still
            // holds the previous frame's values only.
            s.setString(keys[frame - 1], std::to_string(frame));
            s.flush();
            // `expected` is updated after the frame, so here it still describes the previous one.
            // In frame 1 both sides are empty because there is no file yet.
            EXPECT_EQ(onDisk(), expected);
            s.setString("frame", std::to_string(frame));
            s.flush();
        });
        expected[keys[frame - 1]] = std::to_string(frame);
        expected["frame"] = std::to_string(frame);
        EXPECT_EQ(onDisk(), expected);  // what a process killed now finds
    }
    // A write never flushed does not reach the file.
    inFrame([&] { s.setString("frame", "4"); });
    EXPECT_EQ(onDisk(), expected);
    EXPECT_EQ(s.flushes().size(), 3u);
}

TEST_F(KeyValueStoreFrameTest, AFailedWriteKeepsTheOldFileAndIsRetriedAtTheNextFramesEnd) {
    KeyValueStore s;
    ASSERT_TRUE(s.open(m_path));
    inFrame([&] {
        s.setString("a", "1");
        s.flush();
    });
    const std::string saved = read(m_path);

    // The line counts further down start from here.
    platform::logging::clearJournal();
    // The two faults are used up by the ends of frames 2 and 3, and the write at the end of frame
    // 4 succeeds.
    s.failNextFlushes(2);
    inFrame([&] {
        s.setString("a", "2");
        EXPECT_TRUE(s.flush());  // nothing has failed yet
    });
    EXPECT_EQ(read(m_path), saved);
    EXPECT_EQ(dirEntries(), std::set<std::string>{"store.txt"});
    EXPECT_TRUE(s.writePending());
    // One record is the good write of frame 1 and the other the failed write of frame 2.
    ASSERT_EQ(s.flushes().size(), 2u);
    EXPECT_FALSE(s.flushes().back().ok);

    // Retried at the next frame's end with no new request, and failing again; a request made
    // meanwhile reports that the last write failed.
    inFrame([&] {
        s.setString("b", "3");
        // The request is still taken although it returns false: b reaches the file with the retry
        // in frame 4.
        EXPECT_FALSE(s.flush());
    });
    EXPECT_EQ(read(m_path), saved);
    EXPECT_TRUE(s.writePending());
    EXPECT_EQ(loggedCount("injected failure"), 1u);  // the first failure of the run only

    // No code asks for a flush in this frame. The pending write alone brings both a=2 and b=3 to
    // the file.
    rt().stepFrames(1);  // the faults are used up
    EXPECT_FALSE(s.writePending());
    EXPECT_EQ(read(m_path), "string\ta\t2\nstring\tb\t3\n");
    EXPECT_EQ(loggedCount("written again after 2 failed attempt(s)"), 1u);
    ASSERT_EQ(s.flushes().size(), 4u);
    const bool oks[] = {true, false, false, true};
    const std::uint64_t frames[] = {1, 2, 3, 4};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.flushes()[i].ok, oks[i]) << i;
        EXPECT_EQ(s.flushes()[i].frame, frames[i]) << i;
    }
    rt().stepFrames(2);
    EXPECT_EQ(s.flushes().size(), 4u);  // nothing left to retry
    // One line for the first failure and one for the recovery. The second failure in a row added
    // none.
    EXPECT_EQ(platform::logging::journal().size(), 2u);

    // A failed write outside a frame is retried at the next frame's end too.
    s.failNextFlushes(1);
    s.setString("c", "4");
    // Between frames the write is tried during the call, so the failure is returned directly, and
    // the data stays pending for the next frame.
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(s.writePending());
    rt().stepFrames(1);
    EXPECT_FALSE(s.writePending());
    EXPECT_EQ(onDisk().at("c"), "4");
}

TEST_F(KeyValueStoreFrameTest, AFlushOutsideAFrameWritesAtOnce) {
    KeyValueStore s;
    ASSERT_TRUE(s.open(m_path));
    rt().stepFrames(2);
    s.setString("a", "before the loop");
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(s.writePending());
    EXPECT_EQ(onDisk().at("a"), "before the loop");
    ASSERT_EQ(s.flushes().size(), 1u);
    // A write between frames is recorded under the last frame that ran, here the second.
    EXPECT_EQ(s.flushes()[0].frame, 2u);

    // An unbound store refuses at once, inside a frame as well.
    KeyValueStore unbound;
    // With no file to write to, the request cannot be put off to the frame's end, so it fails in
    // the call. Nothing stays pending, since a retry would have no target either.
    inFrame([&] { EXPECT_FALSE(unbound.flush()); });
    EXPECT_FALSE(unbound.writePending());
    ASSERT_EQ(unbound.flushes().size(), 1u);
    EXPECT_FALSE(unbound.flushes()[0].ok);
    EXPECT_TRUE(logged("not bound to a file"));
}

TEST_F(KeyValueStoreFrameTest, GoingToTheBackgroundWritesThePendingValuesAtOnce) {
    // The app saves as it goes to the background, from inside a frame (as a posted entry point
    // does); the runtime writes the store after the app's hook, before the frame ends.
    struct App : platform::AppHooks {
        KeyValueStore* store = nullptr;
        bool didFinishLaunching() override { return true; }
        void didEnterBackground() override {
            store->setBool("paused", true);
            store->flush();
        }
        void willEnterForeground() override {}
    };
    KeyValueStore s;
    ASSERT_TRUE(s.open(m_path));
    auto app = std::make_unique<App>();
    app->store = &s;
    ASSERT_TRUE(rt().launch(std::move(app)));
    // The order matters: a=1 is requested first, then the hook adds paused=true and makes its own
    // request. Both are written together while the frame is still running, which gives one write
    // record in total.
    inFrame([&] {
        s.setString("a", "1");
        s.flush();
        rt().enterBackground();
        EXPECT_FALSE(s.writePending());
        EXPECT_EQ(onDisk(), (std::map<std::string, std::string>{{"a", "1"}, {"paused", "true"}}));
    });
    EXPECT_EQ(s.flushes().size(), 1u);  // nothing left for the frame's end
    // Returns to the foreground so that the second enterBackground() below is a real change of
    // state again.
    rt().enterForeground();

    // A write that failed at a frame's end is done when the app goes to the background.
    s.failNextFlushes(1);
    // The single armed fault is used up by the write at this frame's end, so the write on going to
    // the background succeeds.
    inFrame([&] {
        s.setString("b", "2");
        s.flush();
    });
    EXPECT_TRUE(s.writePending());
    rt().enterBackground();
    EXPECT_FALSE(s.writePending());
    EXPECT_EQ(onDisk().at("b"), "2");
}

// ---- unreadable files --------------------------------------------------------------------

TEST_F(KeyValueStoreTest, AFileWithNoReadableEntryStartsFreshAndIsKeptAside) {
    // A line is refused for a single defect: no newline at its end, an unknown type, a number out
    // of range or with a leading space, a bool other than true or false, an empty number, an
    // unknown or unfinished escape, or too many or too few fields. Empty lines are refused too.
    // Each of these contents but the lone byte-order mark has no line that can be kept.
    const std::string cases[] = {
        "garbage",
        "string\tk\tno line end",
        "blob\tk\tv\n",
        "int\tk\tseven\n",
        "int\tk\t99999999999\n",
        "int\tk\t 7\n",
        "bool\tk\tyes\n",
        "float\tk\t1e99\n",
        "double\tk\t\n",
        "string\tk\tbad \\q escape\n",
        "string\tk\tends in \\\n",
        "string\tk\tv\textra field\n",
        "string\tk\n",
        "\n\n",
        "\xEF\xBB\xBF",                // a byte-order mark and nothing else is an empty file...
        "\xEF\xBB\xBF\xEF\xBB\xBFint\tk\t1\n",  // ...but a second one is damage
    };
    for (const std::string& content : cases) {
        SCOPED_TRACE(content);
        // A copy left by the previous case would already hold the name ".corrupt", and this case's
        // copy would then get a numbered name instead.
        for (const auto& e : fs::directory_iterator(m_dir)) fs::remove_all(e.path());
        write(m_path, content);
        platform::logging::clearJournal();

        KeyValueStore s;
        const bool empty = content == "\xEF\xBB\xBF";
        EXPECT_EQ(s.open(m_path), empty);
        EXPECT_EQ(s.size(), 0u);
        EXPECT_TRUE(s.isOpen());
        EXPECT_EQ(s.openReport().startedFresh(), !empty);
        if (empty) {
            EXPECT_EQ(dirEntries(), std::set<std::string>{"store.txt"});
            continue;
        }
        // A lower bound, because some contents have more than one bad line: "\n\n" has two.
        EXPECT_GE(s.openReport().refused, 1u);
        EXPECT_EQ(s.openReport().keptAs, m_path + ".corrupt");
        EXPECT_TRUE(logged("is malformed (no line reads as an entry); starting empty"));
        EXPECT_TRUE(logged("store.txt line 1 refused"));
        // The damaged file is moved, not copied, so nothing is left at store.txt until the next
        // flush creates it.
        EXPECT_EQ(dirEntries(), std::set<std::string>{"store.txt.corrupt"});
        EXPECT_EQ(read(m_path + ".corrupt"), content);

        // The store carries on, and its next flush does not touch the kept copy.
        s.setInt("fresh", 1);
        EXPECT_TRUE(s.flush());
        EXPECT_EQ(read(m_path), "int\tfresh\t1\n");
        EXPECT_EQ(read(m_path + ".corrupt"), content);
    }
}

// A save file of five entries, damaged in the ways a crash, a disk or an editor damage one.
TEST_F(KeyValueStoreTest, ADamagedFileKeepsEveryWellFormedEntry) {
    // These lines are not in the sorted order that flush produces. Loading them completely shows
    // that the reader does not depend on the order.
    const std::vector<std::string> good = {
        "bool\tNotFirstLogin\ttrue\n",          "int\tCoinCount\t1250\n",
        "string\tOpenInfo\t(0#3#0)(4#12#1)\n", "double\tStamp\t0.5\n",
        "int\tZed\t123\n",
    };
    const std::map<std::string, std::string> all = {{"NotFirstLogin", "true"},
                                                    {"CoinCount", "1250"},
                                                    {"OpenInfo", "(0#3#0)(4#12#1)"},
                                                    {"Stamp", "0.5"},
                                                    {"Zed", "123"}};
    const auto lines = [&](std::size_t from, std::size_t to) {
        std::string out;
        for (std::size_t i = from; i < to; ++i) out += good[i];
        return out;
    };
    const auto without = [&](std::initializer_list<const char*> keys) {
        auto out = all;
        for (const char* k : keys) out.erase(k);
        return out;
    };
    // Puts a carriage return before each newline, as an editor on another system may do.
    const auto crlf = [](std::string text) {
        std::string out;
        for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    };
    const std::string bom = "\xEF\xBB\xBF";
    // `refusedLines` also decides whether a case counts as damaged: when it is empty, open must
    // succeed and leave the file where it is.
    struct Case {
        const char* name;
        std::string content;
        std::map<std::string, std::string> kept;  // key -> value text
        std::vector<int> refusedLines;
    };
    const Case cases[] = {
        {"cut in the middle of a key", lines(0, 3) + "double\tSta", without({"Stamp", "Zed"}), {4}},
        // A cut value may read as a well-formed shorter one: a last line without its newline is
        // never trusted.
        {"cut in the last value", lines(0, 4) + "int\tZed\t12", without({"Zed"}), {5}},
        {"random bytes between lines",
         lines(0, 2) + std::string("\x00\xff\x13\t\x9e\t\x01\x02", 8) + "\n" + lines(2, 5), all, {3}},
        // Bytes over a line end join two lines: both are damaged.
        {"random bytes over a line end", lines(0, 1) + "int\tCoinCount\t12\x8f\x02\x9e" + lines(2, 5),
         without({"CoinCount", "OpenInfo"}), {2}},
        {"random bytes in a value",
         lines(0, 1) + "int\tCoinCount\t1\xfe" "50\n" + lines(2, 5), without({"CoinCount"}), {2}},
        {"a zero byte in a string", lines(0, 2) + std::string("string\tNul\ta\0b\n", 15) + lines(2, 5),
         [&] {
             // A raw zero byte is ordinary data and does not count as damage. Both literals give
             // their length, 15 and 3, because they would otherwise end at that byte.
             auto m = all;
             m["Nul"] = std::string("a\0b", 3);
             return m;
         }(),
         {}},
        {"duplicate key: the last one wins", lines(0, 5) + "int\tCoinCount\t99\n",
         [&] {
             auto m = all;
             m["CoinCount"] = "99";
             return m;
         }(),
         {2}},
        {"a key three times", "int\tk\t1\n" + lines(0, 2) + "int\tk\t2\nint\tk\t3\n",
         [&] {
             auto m = without({"OpenInfo", "Stamp", "Zed"});
             m["k"] = "3";
             return m;
         }(),
         {1, 4}},
        {"a bad escape", lines(0, 2) + "string\tOpenInfo\tbad \\q\n" + lines(3, 5), without({"OpenInfo"}),
         {3}},
        {"a value not of its type", lines(0, 1) + "int\tCoinCount\tmany\n" + lines(2, 5),
         without({"CoinCount"}), {2}},
        {"an empty line", lines(0, 3) + "\n" + lines(3, 5), all, {4}},
        {"CR LF line ends", crlf(lines(0, 5)), all, {}},
        {"CR LF on some lines", lines(0, 2) + crlf(lines(2, 4)) + lines(4, 5), all, {}},
        {"a byte-order mark", bom + lines(0, 5), all, {}},
        {"a byte-order mark and CR LF", bom + crlf(lines(0, 5)), all, {}},
        {"a byte-order mark inside", lines(0, 2) + bom + lines(2, 5), without({"OpenInfo"}), {3}},
        {"damage at both ends", "\x01\x02\n" + lines(1, 4) + "int\tZed", without({"NotFirstLogin", "Zed"}),
         {1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(m_dir)) fs::remove_all(e.path());
        write(m_path, c.content);
        platform::logging::clearJournal();

        KeyValueStore s;
        const bool damaged = !c.refusedLines.empty();
        // False means that something was refused, not that the store is empty: the entries that
        // could be read are loaded and usable.
        EXPECT_EQ(s.open(m_path), !damaged);
        EXPECT_EQ(s.size(), c.kept.size());
        // getString turns a value of another type into its text, so one map of strings can check
        // bools and numbers too. No entry has the value "(absent)", so a missing key is noticed.
        for (const auto& [key, value] : c.kept) EXPECT_EQ(s.getString(key, "(absent)"), value) << key;
        const KeyValueStore::OpenReport& report = s.openReport();
        EXPECT_TRUE(report.found);
        EXPECT_EQ(report.entries, c.kept.size());
        EXPECT_EQ(report.refused, c.refusedLines.size());
        // Starting fresh means that nothing could be loaded, and in this table at least one entry
        // survives.
        EXPECT_FALSE(report.startedFresh());
        for (const int line : c.refusedLines) {
            EXPECT_TRUE(logged("store.txt line " + std::to_string(line) + " refused")) << line;
        }
        if (!damaged) {
            EXPECT_EQ(dirEntries(), std::set<std::string>{"store.txt"});
            EXPECT_EQ(report.keptAs, "");
            continue;
        }
        EXPECT_EQ(report.keptAs, m_path + ".corrupt");
        // The copy holds the complete original, good lines included, so nothing refused is lost
        // when store.txt is written anew.
        EXPECT_EQ(read(m_path + ".corrupt"), c.content);
        EXPECT_TRUE(logged("entries kept; the old file is kept as"));

        // The next flush writes what loaded, and that file reads back cleanly.
        ASSERT_TRUE(s.flush());
        KeyValueStore again;
        EXPECT_TRUE(again.open(m_path));
        EXPECT_EQ(again.size(), c.kept.size());
        for (const auto& [key, value] : c.kept) EXPECT_EQ(again.getString(key, "(absent)"), value) << key;
        // The flush above must not have touched the kept copy.
        EXPECT_EQ(read(m_path + ".corrupt"), c.content);
    }
}

TEST_F(KeyValueStoreTest, KeptAsideCopiesNeverOverwriteEachOther) {
    // Opening moves the broken file away, which frees the path for the next round. The first copy
    // keeps the plain name and later ones are numbered, so "broken 0" stays in ".corrupt" and
    // "broken 2" goes to ".corrupt.2".
    for (int i = 0; i < 3; ++i) {
        write(m_path, "broken " + std::to_string(i));
        KeyValueStore s;
        EXPECT_FALSE(s.open(m_path));
    }
    EXPECT_EQ(dirEntries(), (std::set<std::string>{"store.txt.corrupt", "store.txt.corrupt.1",
                                                   "store.txt.corrupt.2"}));
    EXPECT_EQ(read(m_path + ".corrupt"), "broken 0");
    EXPECT_EQ(read(m_path + ".corrupt.2"), "broken 2");
}

TEST_F(KeyValueStoreTest, UnreadableFileGivesAnEmptyStoreAndIsKeptAside) {
    fs::create_directory(m_path);  // exists, but is no file
    write(fs::path(m_path) / "inside", "x");
    KeyValueStore s;
    EXPECT_FALSE(s.open(m_path));
    EXPECT_EQ(s.size(), 0u);
    // Told apart from a malformed file: here the content could not be read at all, so there are no
    // lines to refuse.
    EXPECT_TRUE(s.openReport().unreadable);
    EXPECT_TRUE(s.openReport().startedFresh());
    EXPECT_EQ(s.openReport().keptAs, m_path + ".corrupt");
    EXPECT_TRUE(logged("cannot be read"));
    // The directory was moved as a whole with its content, which clears the path for the flush
    // below.
    EXPECT_EQ(read(fs::path(m_path + ".corrupt") / "inside"), "x");
    s.setBool("ok", true);
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(read(m_path), "bool\tok\ttrue\n");
}

TEST_F(KeyValueStoreTest, AnEmptyFileIsAnEmptyStore) {
    // A file of zero bytes has no line to refuse, so it opens like an absent one and no copy is
    // made. A file of two empty lines, by contrast, is refused.
    write(m_path, "");
    KeyValueStore s;
    EXPECT_TRUE(s.open(m_path));
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(dirEntries(), std::set<std::string>{"store.txt"});
}

// ---- types -------------------------------------------------------------------------------

TEST_F(KeyValueStoreTest, ReadsWithAnotherTypeConvertThroughTheTextForm) {
    struct Case {
        Type written;
        const char* value;  // written with the typed setter
        Type read;
        // The expected value in the read type's text form, or nullptr for "the default".
        // float->double goes through "0.100000001", not through the float's exact value.
        const char* expected;
    };
    // Some rules behind the rows: a double becomes an int by dropping the fraction, so -2.75 gives
    // -2. A value beyond the target's range, such as 1e10 as int, falls back to the default. Text
    // is read as a number and not just as digits, so "1e3" gives 1000, but a leading space is
    // refused. As a bool, the text "0" converts and "yes" does not.
    const Case cases[] = {
        {Type::Bool, "true", Type::Int, "1"},
        {Type::Bool, "false", Type::Double, "0"},
        {Type::Bool, "true", Type::String, "true"},
        {Type::Int, "42", Type::Bool, "true"},
        {Type::Int, "0", Type::Bool, "false"},
        {Type::Int, "-3", Type::Float, "-3"},
        {Type::Int, "-2147483648", Type::String, "-2147483648"},
        {Type::Float, "0.1", Type::Double, "0.100000001"},
        {Type::Float, "0.5", Type::String, "0.5"},
        {Type::Double, "0.1", Type::Float, "0.1"},
        {Type::Double, "0.1", Type::String, "0.10000000000000001"},
        {Type::Double, "-2.75", Type::Int, "-2"},
        {Type::Double, "1e300", Type::Float, nullptr},
        {Type::Double, "1e10", Type::Int, nullptr},
        {Type::String, "17", Type::Int, "17"},
        {Type::String, "1e3", Type::Int, "1000"},
        {Type::String, "abc", Type::Int, nullptr},
        {Type::String, " 5", Type::Int, nullptr},
        {Type::String, "", Type::Int, nullptr},
        {Type::String, "3000000000", Type::Int, nullptr},
        {Type::String, "true", Type::Bool, "true"},
        {Type::String, "0", Type::Bool, "false"},
        {Type::String, "yes", Type::Bool, nullptr},
        {Type::String, "2.5", Type::Double, "2.5"},
        {Type::String, "true", Type::Float, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << KeyValueStore::typeName(c.written) << " \"" << c.value
                                        << "\" read as " << KeyValueStore::typeName(c.read));
        KeyValueStore s;
        switch (c.written) {
            case Type::Bool: s.setBool("k", std::string(c.value) == "true"); break;
            case Type::Int: s.setInt("k", std::stoi(c.value)); break;
            case Type::Float: s.setFloat("k", std::strtof(c.value, nullptr)); break;
            case Type::Double: s.setDouble("k", std::strtod(c.value, nullptr)); break;
            case Type::String: s.setString("k", c.value); break;
        }
        // The check for "default used" below must see only lines logged by the reads that follow.
        platform::logging::clearJournal();
        // Defaults that no conversion in the table produces, so a fallback shows.
        const bool fallback = c.expected == nullptr;
        switch (c.read) {
            case Type::Bool: {
                // A bool has no spare value that could mark the default, so it is read twice with
                // opposite defaults. A fallback returns each default, true and then false, while a
                // conversion gives the same answer both times.
                const bool t = s.getBool("k", true);
                const bool f = s.getBool("k", false);
                if (fallback) {
                    EXPECT_TRUE(t && !f);
                } else {
                    EXPECT_EQ(t ? "true" : "false", std::string(c.expected));
                    EXPECT_EQ(t, f);
                }
                break;
            }
            case Type::Int:
                // Only the chosen branch is evaluated, so a null `expected` does not reach
                // std::stoi.
                EXPECT_EQ(s.getInt("k", 123456789), fallback ? 123456789 : std::stoi(c.expected));
                break;
            case Type::Float:
                EXPECT_EQ(s.getFloat("k", 123.25f),
                          fallback ? 123.25f : std::strtof(c.expected, nullptr));
                break;
            case Type::Double:
                EXPECT_EQ(s.getDouble("k", 123.25),
                          fallback ? 123.25 : std::strtod(c.expected, nullptr));
                break;
            case Type::String:
                EXPECT_EQ(s.getString("k", "default"), fallback ? "default" : c.expected);
                break;
        }
        // A read with another type is journaled as a mismatch whether or not it converts, but the
        // log mentions it only when the default had to be used.
        EXPECT_EQ(logged("default used"), c.expected == nullptr);
        ASSERT_FALSE(s.mismatches().empty());
        // Looks at the first record instead of the number of records, because the bool case reads
        // twice.
        EXPECT_EQ(s.mismatches().front().key, "k");
        EXPECT_EQ(s.mismatches().front().written, c.written);
        EXPECT_EQ(s.mismatches().front().read, c.read);
        // The stored value and its type are unchanged by a read.
        EXPECT_EQ(s.writes().size(), 1u);
    }
}

TEST_F(KeyValueStoreTest, DefaultsForAbsentKeysAndNoMismatchForTheWrittenType) {
    // The store is not opened: reads and writes work on memory alone.
    KeyValueStore s;
    EXPECT_FALSE(s.getBool("absent"));
    EXPECT_EQ(s.getInt("absent"), 0);
    EXPECT_EQ(s.getFloat("absent"), 0.f);
    EXPECT_EQ(s.getDouble("absent"), 0.0);
    EXPECT_EQ(s.getString("absent"), "");
    EXPECT_EQ(s.getInt("absent", 5), 5);
    EXPECT_EQ(s.getString("absent", "d"), "d");
    // Asking for a key with a default does not create it.
    EXPECT_FALSE(s.has("absent"));

    s.setFloat("f", 2.5f);
    EXPECT_EQ(s.getFloat("f"), 2.5f);
    // Rewriting a key with another type changes its type.
    s.setString("f", "text");
    EXPECT_EQ(s.getString("f"), "text");
    // Neither the reads of an absent key nor the read after the type change count as a mismatch,
    // because what matters is the type of the latest write.
    EXPECT_TRUE(s.mismatches().empty());
}

// ---- journals ----------------------------------------------------------------------------

TEST_F(KeyValueStoreTest, JournalsRecordWritesFlushesAndMismatchesUntilCleared) {
    KeyValueStore s;
    s.open(m_path);
    s.setInt("a", 1);
    s.setDouble("b", 0.5);
    s.setString("c", "x\ty");
    // Reads a string as an int on purpose to produce the one mismatch checked below, so the result
    // is not used.
    s.getInt("c");
    ASSERT_TRUE(s.flush());

    // A flush does not empty the record of writes.
    ASSERT_EQ(s.writes().size(), 3u);
    EXPECT_EQ(s.writes()[0].key, "a");
    EXPECT_EQ(s.writes()[0].type, Type::Int);
    EXPECT_EQ(s.writes()[0].value, "1");
    EXPECT_EQ(s.writes()[1].value, "0.5");
    EXPECT_EQ(s.writes()[2].value, "x\ty");  // the value itself, not its escaped form
    EXPECT_EQ(s.writes()[0].frame, 0u);       // no runtime: between frames
    ASSERT_EQ(s.flushes().size(), 1u);
    EXPECT_TRUE(s.flushes()[0].ok);
    EXPECT_EQ(s.flushes()[0].entries, 3u);
    ASSERT_EQ(s.mismatches().size(), 1u);
    EXPECT_EQ(std::string(KeyValueStore::typeName(s.mismatches()[0].written)), "string");

    s.clearJournals();
    EXPECT_TRUE(s.writes().empty());
    EXPECT_TRUE(s.flushes().empty());
    EXPECT_TRUE(s.mismatches().empty());
    EXPECT_EQ(s.flushCount(), 1u);  // a counter, not a journal
    EXPECT_EQ(s.size(), 3u);        // values are untouched
}

TEST_F(KeyValueStoreTest, JournalsKeepTheirNewestEntriesWithinTheLimit) {
    KeyValueStore s;
    EXPECT_EQ(s.journalLimit(), KeyValueStore::kDefaultJournalLimit);
    s.open(m_path);
    s.failNextFlushes(1000);  // journaled like any write, without touching the disk
    s.setJournalLimit(10);
    s.setString("text", "x");
    // Each round adds one record to each of the three journals, far more than the limit of 10.
    for (int i = 0; i < 1000; ++i) {
        s.setInt("k", i);
        s.getInt("text");
        s.flush();
    }
    for (const std::size_t size : {s.writes().size(), s.flushes().size(), s.mismatches().size()}) {
        // The bounds leave room for trimming several old records at a time: a journal may hold
        // anything from half the limit up to the limit.
        EXPECT_GE(size, 5u);
        EXPECT_LE(size, 10u);
    }
    // The newest entries, in order.
    const auto& writes = s.writes();
    for (std::size_t i = 0; i < writes.size(); ++i) {
        // If 7 records are left, the first must be 1000 - 7 + 0 = 993 and the last 999. The early
        // write of "text" has long been dropped.
        EXPECT_EQ(writes[i].value, std::to_string(1000 - writes.size() + i)) << i;
    }
    EXPECT_EQ(s.flushCount(), 1000u);  // a counter, not a journal

    // A test that needs a longer record asks for it; a smaller limit trims at once.
    s.setJournalLimit(5000);
    // Raising the limit does not bring dropped records back. At most 10 are left, and 3000 more
    // stay below 5000, so nothing is trimmed in this loop.
    const std::size_t before = s.writes().size();
    for (int i = 0; i < 3000; ++i) s.setInt("k", i);
    EXPECT_EQ(s.writes().size(), before + 3000u);
    // Lowering the limit trims right away, without waiting for another write, and the newest value
    // 2999 stays.
    s.setJournalLimit(3);
    EXPECT_EQ(s.writes().size(), 3u);
    EXPECT_EQ(s.writes().back().value, "2999");
    // A limit of 0 is raised to 1, so the latest record can still be read.
    s.setJournalLimit(0);  // at least one
    EXPECT_EQ(s.journalLimit(), 1u);
    s.setInt("k", -1);
    ASSERT_EQ(s.writes().size(), 1u);
    EXPECT_EQ(s.writes()[0].value, "-1");
}

TEST_F(KeyValueStoreTest, TheProcessStoreIsOneObjectThatCanBeRebound) {
    KeyValueStore& s = platform::store();
    EXPECT_EQ(&s, &platform::store());
    ASSERT_TRUE(s.open(m_path));
    s.setInt("k", 1);
    ASSERT_TRUE(s.flush());
    // Closing drops the values from memory and leaves the file alone, so opening the same path
    // again brings k back.
    s.close();
    EXPECT_FALSE(s.isOpen());
    EXPECT_FALSE(s.has("k"));
    ASSERT_TRUE(s.open(m_path));
    EXPECT_EQ(s.getInt("k"), 1);
    // The object lives on after this test, so it is left closed and without records for the tests
    // that follow.
    s.close();
    s.clearJournals();
}

}  // namespace
