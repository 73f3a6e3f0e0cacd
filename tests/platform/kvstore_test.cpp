#include "platform/kvstore.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/log.h"

namespace fs = std::filesystem;
using platform::KeyValueStore;
using Type = KeyValueStore::Type;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "kvstore-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        m_path = (m_dir / "store.txt").string();
        platform::logging::clearJournal();
        platform::logging::setQuiet(true);
    }
    void TearDown() override {
        platform::logging::setQuiet(false);
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void write(const fs::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::set<std::string> dirEntries() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir)) names.insert(e.path().filename());
        return names;
    }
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
    EXPECT_EQ(s.size(), 2u);

    // Opening again drops what is in memory too.
    s.setInt("ClearCount", 10);
    ASSERT_TRUE(s.open(m_path));
    EXPECT_EQ(s.getInt("ClearCount"), 3);

    // A remove is persisted by the next flush like any write.
    EXPECT_TRUE(s.remove("ClearCount"));
    EXPECT_FALSE(s.remove("ClearCount"));
    ASSERT_TRUE(s.flush());
    KeyValueStore again;
    ASSERT_TRUE(again.open(m_path));
    EXPECT_FALSE(again.has("ClearCount"));
    EXPECT_TRUE(again.has("NotFirstLogin"));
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
    EXPECT_EQ(read(m_path),
              "int\tB\t-7\n"
              "bool\ta\\tkey\tfalse\n"
              "string\tb\tline1\\nline2\\\\end\\r\n"
              "double\td\t0.10000000000000001\n"
              "float\tf\t0.100000001\n"
              "string\t\xc3\xa9\t\n");
}

TEST_F(KeyValueStoreTest, AwkwardKeysAndValuesRoundTripThroughTheFile) {
    const std::string nul("a\0b", 3);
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
    EXPECT_EQ(s.size(), pairs.size());
    for (const auto& kv : pairs) {
        ASSERT_TRUE(s.has(kv.first)) << kv.first;
        EXPECT_EQ(s.getString(kv.first), kv.second) << kv.first;
    }
    EXPECT_TRUE(s.mismatches().empty());
}

TEST_F(KeyValueStoreTest, NumbersRoundTripBitExactly) {
    const float floats[] = {0.1f,    1.f / 3.f,  FLT_MAX,
                            FLT_MIN, FLT_TRUE_MIN, -0.f,
                            1e-10f,  std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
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
        s.setFloat("fnan", std::nanf(""));
        s.setDouble("dnan", std::nan(""));
        ASSERT_TRUE(s.flush());
    }
    KeyValueStore s;
    ASSERT_TRUE(s.open(m_path));
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        const float v = s.getFloat("f" + std::to_string(i), 12345.f);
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
    s.failNextFlushes(2);
    EXPECT_FALSE(s.flush());
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(read(m_path), saved);
    EXPECT_EQ(dirEntries(), std::set<std::string>{"store.txt"});
    EXPECT_EQ(s.getInt("level"), 2);  // memory keeps the write

    {
        KeyValueStore other;
        other.open(m_path);
        EXPECT_EQ(other.getInt("level"), 1);
    }

    EXPECT_TRUE(s.flush());  // the fault is used up
    EXPECT_EQ(read(m_path), "int\tlevel\t2\n");

    EXPECT_EQ(s.flushCount(), 4u);
    ASSERT_EQ(s.flushes().size(), 4u);
    const bool oks[] = {true, false, false, true};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.flushes()[i].ok, oks[i]) << i;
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
    fs::create_directory(m_path);
    write(fs::path(m_path) / "keep", "x");
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(dirEntries(), std::set<std::string>{"store.txt"});
    EXPECT_EQ(read(fs::path(m_path) / "keep"), "x");
    EXPECT_TRUE(logged("cannot replace"));
}

TEST_F(KeyValueStoreTest, FlushWithoutAUsableFileFails) {
    KeyValueStore s;
    s.setInt("k", 1);
    EXPECT_FALSE(s.flush());  // never opened: memory only
    EXPECT_TRUE(logged("not bound to a file"));
    EXPECT_EQ(s.getInt("k"), 1);

    EXPECT_TRUE(s.open((m_dir / "no-such-dir" / "store.txt").string()));  // absent = empty
    s.setInt("k", 1);
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(logged("cannot create"));
    EXPECT_EQ(s.flushCount(), 2u);
    EXPECT_FALSE(s.flushes().back().ok);
}

// ---- unreadable files --------------------------------------------------------------------

TEST_F(KeyValueStoreTest, MalformedFileGivesAnEmptyStoreAndIsKeptAside) {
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
        "string\tk\tv\nstring\tk\tw\n",  // repeated key
        "int\ta\t1\nint\tb\t2\r\n",       // CR LF line end
        "int\ta\t1\n\n",                  // empty line
    };
    for (const std::string& content : cases) {
        SCOPED_TRACE(content);
        for (const auto& e : fs::directory_iterator(m_dir)) fs::remove_all(e.path());
        write(m_path, content);
        platform::logging::clearJournal();

        KeyValueStore s;
        EXPECT_FALSE(s.open(m_path));
        EXPECT_EQ(s.size(), 0u);
        EXPECT_TRUE(s.isOpen());
        EXPECT_TRUE(logged("is malformed"));
        EXPECT_TRUE(logged("store.txt.corrupt"));
        EXPECT_EQ(dirEntries(), std::set<std::string>{"store.txt.corrupt"});
        EXPECT_EQ(read(m_path + ".corrupt"), content);

        // The store carries on, and its next flush does not touch the kept copy.
        s.setInt("fresh", 1);
        EXPECT_TRUE(s.flush());
        EXPECT_EQ(read(m_path), "int\tfresh\t1\n");
        EXPECT_EQ(read(m_path + ".corrupt"), content);
    }
}

TEST_F(KeyValueStoreTest, KeptAsideCopiesNeverOverwriteEachOther) {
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
    EXPECT_TRUE(logged("cannot be read"));
    EXPECT_EQ(read(fs::path(m_path + ".corrupt") / "inside"), "x");
    s.setBool("ok", true);
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(read(m_path), "bool\tok\ttrue\n");
}

TEST_F(KeyValueStoreTest, AnEmptyFileIsAnEmptyStore) {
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
        platform::logging::clearJournal();
        // Defaults that no conversion in the table produces, so a fallback shows.
        const bool fallback = c.expected == nullptr;
        switch (c.read) {
            case Type::Bool: {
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
        EXPECT_EQ(logged("default used"), c.expected == nullptr);
        ASSERT_FALSE(s.mismatches().empty());
        EXPECT_EQ(s.mismatches().front().key, "k");
        EXPECT_EQ(s.mismatches().front().written, c.written);
        EXPECT_EQ(s.mismatches().front().read, c.read);
        // The stored value and its type are unchanged by a read.
        EXPECT_EQ(s.writes().size(), 1u);
    }
}

TEST_F(KeyValueStoreTest, DefaultsForAbsentKeysAndNoMismatchForTheWrittenType) {
    KeyValueStore s;
    EXPECT_FALSE(s.getBool("absent"));
    EXPECT_EQ(s.getInt("absent"), 0);
    EXPECT_EQ(s.getFloat("absent"), 0.f);
    EXPECT_EQ(s.getDouble("absent"), 0.0);
    EXPECT_EQ(s.getString("absent"), "");
    EXPECT_EQ(s.getInt("absent", 5), 5);
    EXPECT_EQ(s.getString("absent", "d"), "d");
    EXPECT_FALSE(s.has("absent"));

    s.setFloat("f", 2.5f);
    EXPECT_EQ(s.getFloat("f"), 2.5f);
    // Rewriting a key with another type changes its type.
    s.setString("f", "text");
    EXPECT_EQ(s.getString("f"), "text");
    EXPECT_TRUE(s.mismatches().empty());
}

// ---- journals ----------------------------------------------------------------------------

TEST_F(KeyValueStoreTest, JournalsRecordWritesFlushesAndMismatchesUntilCleared) {
    KeyValueStore s;
    s.open(m_path);
    s.setInt("a", 1);
    s.setDouble("b", 0.5);
    s.setString("c", "x\ty");
    s.getInt("c");
    ASSERT_TRUE(s.flush());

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

TEST_F(KeyValueStoreTest, TheProcessStoreIsOneObjectThatCanBeRebound) {
    KeyValueStore& s = platform::store();
    EXPECT_EQ(&s, &platform::store());
    ASSERT_TRUE(s.open(m_path));
    s.setInt("k", 1);
    ASSERT_TRUE(s.flush());
    s.close();
    EXPECT_FALSE(s.isOpen());
    EXPECT_FALSE(s.has("k"));
    ASSERT_TRUE(s.open(m_path));
    EXPECT_EQ(s.getInt("k"), 1);
    s.close();
    s.clearJournals();
}

}  // namespace
