// Asset root and writable path: escapes are refused, bytes are exact, property lists parse.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Checks the file accessor, the property list parser and the value type that parsed lists are made
// of. The accessor tests build a temporary tree on disk, point the process-wide files() object at
// it and undo both afterwards. The helpers here go straight to the disk, so a test can prepare or
// inspect files without the accessor noticing. Refusals and log lines pile up in shared lists, so
// a test clears them before it counts or searches.
void writeHostFile(const fs::path& p, const std::string& bytes) {
    // An output stream doesn't create directories, so without this a nested name would silently
    // write nothing.
    fs::create_directories(p.parent_path());
    // Binary mode keeps line endings as given. The stream closes when the function returns, so the
    // bytes are on disk for the caller's next step.
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads through raw stream buffer iterators, which skip no white space. A file that can't be
// opened gives an empty string, so matching a non-empty text also proves that the file exists.
std::string readHostFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Looks for the text anywhere in the lines journaled since the last clear; without clearing first,
// an older line could satisfy the check.
bool logged(const std::string& part) {
    for (const LogLine& l : logging::journal()) {
        if (l.text.find(part) != std::string::npos) return true;
    }
    return false;
}

// A base dir holding the asset root, the writable dir and an "outside" dir with links into it.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X characters, so this has to be a writable array
        // and not a pointer to a literal. The finished name is read back from it below.
        char tmpl[] = "/tmp/velmora-files-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        base = tmpl;
        root = base / "assets";
        writable = base / "save";
        outside = base / "outside";
        fs::create_directories(writable);
        // Also creates the asset root as the parent of data, which must exist before links can be
        // made inside it.
        writeHostFile(root / "data/level1.csv", kCsv);
        writeHostFile(root / "Img/base/a.png", "png");
        writeHostFile(outside / "secret.txt", "secret");
        // Of the links in the root, two lead outside and one stays inside; the writable directory
        // gets one that leads outside as well. The tests tell them apart by target, not by being
        // links.
        fs::create_symlink(outside / "secret.txt", root / "escape.txt");
        fs::create_symlink(outside, root / "outdir");
        fs::create_symlink(root / "data/level1.csv", root / "inlink.csv");
        fs::create_symlink(outside / "secret.txt", writable / "out.txt");
        files().setAssetRoot(root.string());
        files().setWritablePath(writable.string());
        files().setToolOutputDir("");
        files().clearRefusedPaths();
        logging::setQuiet(true);
        // Comes last so that lines logged by the set-up calls above don't count in a test.
        logging::clearJournal();
    }
    void TearDown() override {
        // The files() object outlives the test, so its roots are unset before the directories they
        // name are deleted.
        files().setAssetRoot("");
        files().setWritablePath("");
        files().setToolOutputDir("");
        files().clearRefusedPaths();
        logging::setQuiet(false);
        std::error_code ec;
        // The error code overload doesn't throw when removal fails. Links are removed themselves
        // and not followed.
        fs::remove_all(base, ec);
    }

    // Starts with a byte order mark and uses CRLF line ends, so a reader that strips the mark or
    // translates newlines fails the comparison.
    static constexpr const char* kCsv = "\xEF\xBB\xBFid,name\r\n1,a\r\n";
    fs::path base, root, writable, outside;
};

// A refused name gives the same empty results as an absent one; only the list of refused paths and
// the log tell the two apart.
TEST_F(FilesTest, NamesThatEscapeTheRootAreRefusedAndJournaled) {
    struct Case {
        std::string name;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"../x", "parent component"},
        {"a/../../x", "parent component deeper down"},
        {"data/../data/level1.csv", "\"..\" is refused even when it stays inside"},
        {"/etc/passwd", "absolute path outside the roots"},
        {"escape.txt", "file symlink pointing outside"},
        {"outdir/secret.txt", "directory symlink pointing outside"},
        {(root / ".." / "outside/secret.txt").string(), "absolute path climbing out of the root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        files().clearRefusedPaths();
        logging::clearJournal();
        EXPECT_EQ(files().fullPath(c.name), "");
        EXPECT_FALSE(files().exists(c.name));
        EXPECT_TRUE(files().readBytes(c.name).empty());
        EXPECT_EQ(files().readText(c.name), "");
        // One entry per call, four calls: fullPath, exists, readBytes, readText. That order makes
        // index 2 the readBytes entry. The fatal check stops the test before a shorter list is
        // indexed.
        ASSERT_EQ(files().refusedPaths().size(), 4u);
        EXPECT_EQ(files().refusedPaths()[0].name, c.name);
        EXPECT_EQ(files().refusedPaths()[2].operation, "readBytes");
        EXPECT_TRUE(logged("refused"));
    }
}

TEST_F(FilesTest, NamesInsideTheRootResolveAndAbsentOnesAreNotRefusals) {
    const std::string expected = root.string() + "/data/level1.csv";
    EXPECT_EQ(files().fullPath("data/level1.csv"), expected);
    // Equivalent spellings come back in one normal form, without the "./" and the doubled slash.
    EXPECT_EQ(files().fullPath("./data//level1.csv"), expected);
    EXPECT_EQ(files().fullPath(expected), expected);
    EXPECT_EQ(files().fullPath(root.string() + "/"), "");  // the root is a directory
    EXPECT_EQ(files().fullPath("data"), "");               // directories are not files
    EXPECT_EQ(files().readText("inlink.csv"), kCsv);       // a link that stays inside is fine
    // Byte-exact and case-sensitive: "img/" is not "Img/".
    EXPECT_TRUE(files().exists("Img/base/a.png"));
    EXPECT_FALSE(files().exists("img/base/a.png"));
    EXPECT_FALSE(files().exists("Img/base/a.PNG"));
    EXPECT_FALSE(files().exists("nothing.txt"));
    // Wrong case, missing files and directories were all asked for above, and none of them may be
    // recorded as a refusal.
    EXPECT_TRUE(files().refusedPaths().empty());
}

TEST_F(FilesTest, LinksAreCheckedThroughEveryRootFormAndOnEveryLookUp) {
    // The same root reached through a link of its own: links are judged by where they lead.
    const fs::path rootLink = base / "assets-link";
    fs::create_directory_symlink(root, rootLink);
    // The first pass sets the real directory as root, the second a link to it; the same names have
    // to be refused and accepted in both.
    for (const fs::path& r : {root, rootLink}) {
        SCOPED_TRACE(r.string());
        files().setAssetRoot(r.string());
        // The last two names are absolute, one through the root form in use and one through the
        // real directory, so on the second pass they differ in spelling but lead to the same kind
        // of place.
        const std::vector<std::string> escaping = {"escape.txt", "outdir/secret.txt",
                                                   (r / "escape.txt").string(),
                                                   (root / "outdir/secret.txt").string()};
        for (const std::string& name : escaping) {
            SCOPED_TRACE(name);
            files().clearRefusedPaths();
            // A kept answer is a refusal too: every call is refused and journaled again.
            for (int i = 0; i < 3; ++i) EXPECT_TRUE(files().readBytes(name).empty());
            EXPECT_EQ(files().refusedPaths().size(), 3u);
        }
        // The second round repeats look-ups already answered and must give the same text as the
        // first.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(files().readText("inlink.csv"), kCsv);
            EXPECT_EQ(files().readText((r / "inlink.csv").string()), kCsv);
            EXPECT_EQ(files().readText((root / "inlink.csv").string()), kCsv);
        }
    }
    EXPECT_EQ(readHostFile(outside / "secret.txt"), "secret");
}

TEST_F(FilesTest, AnswersUnderTheAssetRootAreKeptAndTheWritablePathIsAlwaysLookedUp) {
    // An absent asset stays absent until the answers are dropped: shipped files do not change.
    EXPECT_FALSE(files().exists("later.txt"));
    // Written directly to the disk, so the accessor has no way to know that its earlier answer is
    // out of date.
    writeHostFile(root / "later.txt", "l");
    EXPECT_FALSE(files().exists("later.txt"));
    files().forgetLookups();
    EXPECT_EQ(files().readText("later.txt"), "l");
    EXPECT_FALSE(files().exists("again.txt"));
    writeHostFile(root / "again.txt", "a");
    files().setAssetRoot(root.string());  // setting a root drops them too
    EXPECT_TRUE(files().exists("again.txt"));

    // The game writes under the writable path by its own means: those reads are never kept.
    const std::string saved = files().writablePath() + "progress.txt";
    // This miss must not be remembered, or the read after the file is written would still come
    // back empty.
    EXPECT_EQ(files().readText(saved), "");
    writeHostFile(writable / "progress.txt", "p");
    EXPECT_EQ(files().readText(saved), "p");

    // A writable dir inside the asset root: its files read as assets are not kept either, and a
    // write through the accessor is seen at once.
    files().setWritablePath((root / "save").string());
    fs::create_directories(root / "save");
    // Asked before the file exists on purpose: elsewhere under the asset root this answer would be
    // kept and the read below would fail.
    EXPECT_FALSE(files().exists("save/w.txt"));
    ASSERT_TRUE(files().writeFile("w.txt", std::string("w")));
    EXPECT_EQ(files().readText("save/w.txt"), "w");
    const std::string direct = (root / "save/direct.txt").string();
    EXPECT_EQ(files().readText(direct), "");
    writeHostFile(direct, "d");  // as the store writes its file
    EXPECT_EQ(files().readText(direct), "d");
    // The relative name and the absolute one reach the same file, and neither may return a stale
    // answer.
    EXPECT_EQ(files().readText("save/direct.txt"), "d");
    EXPECT_TRUE(files().refusedPaths().empty());
}

TEST_F(FilesTest, ReadsKeepEveryByte) {
    std::string bytes = kCsv;
    // The length is passed because a plain literal would end at its leading zero byte. The five
    // bytes are 0, 0xFF, two carriage returns and a line feed.
    bytes += std::string("\0\xFF\r\r\n", 5);
    writeHostFile(root / "raw.bin", bytes);
    const std::vector<std::uint8_t> got = files().readBytes("raw.bin");
    EXPECT_EQ(std::string(got.begin(), got.end()), bytes);
    EXPECT_EQ(files().readText("raw.bin"), bytes);
    // The byte order mark is still in front of the text, so whoever parses it has to expect those
    // three bytes.
    EXPECT_EQ(files().readText("data/level1.csv").substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(FilesTest, WritesOnlyUnderTheWritablePaths) {
    // The path ends in a slash, which lets callers append a file name directly.
    EXPECT_EQ(files().writablePath(), writable.string() + "/");
    // Relative names go under the writable path; bytes are written as given.
    const std::string bytes("a\r\nb\0c", 6);
    ASSERT_TRUE(files().writeFile("state.txt", bytes));
    EXPECT_EQ(readHostFile(writable / "state.txt"), bytes);
    ASSERT_TRUE(files().writeFile(files().writablePath() + "state.txt", std::string("x")));
    // A second write replaces the file; nothing of the six earlier bytes is left.
    EXPECT_EQ(readHostFile(writable / "state.txt"), "x");
    EXPECT_EQ(files().readText(files().writablePath() + "state.txt"), "x");
    EXPECT_TRUE(files().refusedPaths().empty());

    // A missing directory is a plain failure, not a refusal.
    EXPECT_FALSE(files().writeFile("no/such/dir.txt", std::string("x")));
    EXPECT_TRUE(files().refusedPaths().empty());

    const std::vector<std::string> refused = {
        "../x.txt",
        (root / "data/new.txt").string(),  // the asset root is read-only
        (outside / "x.txt").string(),
        "out.txt",                         // a link in the writable dir pointing outside
    };
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        files().clearRefusedPaths();
        EXPECT_FALSE(files().writeFile(name, std::string("x")));
        // One attempt leaves one entry, so a write is neither checked twice nor refused silently.
        EXPECT_EQ(files().refusedPaths().size(), 1u);
    }
    // The write to out.txt went through a link to this file, so its old content shows that the
    // refusal came before any byte was written.
    EXPECT_EQ(readHostFile(outside / "secret.txt"), "secret");
    EXPECT_FALSE(fs::exists(root / "data/new.txt"));

    // A tool output dir is accepted once set explicitly.
    const fs::path tool = base / "tool-out";
    fs::create_directories(tool);
    // The directory already exists, so this failure comes from the missing setting alone; the same
    // call succeeds once it is set.
    EXPECT_FALSE(files().writeFile((tool / "map.txt").string(), std::string("m")));
    files().setToolOutputDir(tool.string());
    EXPECT_TRUE(files().writeFile((tool / "map.txt").string(), std::string("m")));
    EXPECT_EQ(readHostFile(tool / "map.txt"), "m");
}

TEST_F(FilesTest, UnsetRootsFailWithALogLine) {
    files().setAssetRoot("");
    files().setWritablePath("");
    // Empty and not "/": a lone slash would turn an appended name into a path at the top of the
    // host file system.
    EXPECT_EQ(files().writablePath(), "");
    EXPECT_EQ(files().fullPath("data/level1.csv"), "");
    EXPECT_FALSE(files().writeFile("x.txt", std::string("x")));
    EXPECT_TRUE(logged("no asset root"));
    EXPECT_TRUE(logged("no writable path"));
}

// ---- property lists -------------------------------------------------------------------------

TEST(PropertyListTest, ReadsNestedContainersAndEveryScalarType) {
    const std::string xml =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\r\n"
        "<plist version=\"1.0\">\r\n"
        "<dict>\r\n"
        "  <!-- a comment -->\r\n"
        "  <key>frames</key>\r\n"
        "  <dict>\r\n"
        "    <key>block_1.png</key>\r\n"
        "    <dict><key>frame</key><string>{{2,2},{152,150}}</string>"
        "<key>rotated</key><false/></dict>\r\n"
        "  </dict>\r\n"
        "  <key>list</key><array><integer>-42</integer><real>0.5</real><true/>"
        "<array/><dict/><string/></array>\r\n"
        "  <key>big</key><integer>9007199254740993</integer>\r\n"
        "  <key>exp</key><real> 1e-3 </real>\r\n"
        "  <key>text</key><string>a &lt;b&gt; &amp; &#233;&#x263A; <![CDATA[<raw>]]>\r\nx</string>\r\n"
        "  <key></key><string>empty key</string>\r\n"
        "</dict>\r\n"
        "</plist>\r\n";
    const ValueMap m = parsePropertyList(xml);
    // The six keys of the outer dictionary are frames, list, big, exp, text and the empty one.
    ASSERT_EQ(m.size(), 6u);
    const ValueMap& block = m.at("frames").asMap().at("block_1.png").asMap();
    EXPECT_EQ(block.at("frame").asString(), "{{2,2},{152,150}}");
    EXPECT_EQ(block.at("rotated").type(), Value::Type::Bool);
    // The fallback is the opposite of the stored value, so getting false shows that the value was
    // really read.
    EXPECT_FALSE(block.at("rotated").asBool(true));

    const ValueVector& list = m.at("list").asVector();
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0], Value(std::int64_t{-42}));
    EXPECT_EQ(list[1], Value(0.5));
    EXPECT_EQ(list[2], Value(true));
    EXPECT_EQ(list[3].type(), Value::Type::Vector);
    EXPECT_EQ(list[4].type(), Value::Type::Map);
    EXPECT_EQ(list[5], Value(std::string()));

    // This is 2^53 + 1, the first whole number a double can't hold; going through one would give
    // 9007199254740992.
    EXPECT_EQ(m.at("big").asInt(), 9007199254740993LL);  // integers are not squeezed into doubles
    EXPECT_DOUBLE_EQ(m.at("exp").asDouble(), 0.001);
    // Both numeric references become UTF-8, 233 as C3 A9 and hex 263A as E2 98 BA. The CDATA part
    // joins the text with its angle brackets intact, and the CRLF is not folded into a single line
    // feed.
    EXPECT_EQ(m.at("text").asString(), "a <b> & \xC3\xA9\xE2\x98\xBA <raw>\r\nx");
    EXPECT_EQ(m.at("").asString(), "empty key");
}

TEST(PropertyListTest, MalformedListsGiveAnEmptyMapAndALogLine) {
    logging::setQuiet(true);
    // Among these are inputs whose beginning is well formed; the result must be empty even then,
    // not the part read before the error.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty text", ""},
        {"not XML", "hello"},
        {"top level is an array", "<plist><array><true/></array></plist>"},
        {"unterminated dict", "<plist><dict><key>a</key><true/>"},
        {"key without value", "<dict><key>a</key></dict>"},
        {"value without key", "<dict><string>a</string></dict>"},
        {"mismatched close", "<dict><key>a</key><string>x</integer></dict>"},
        {"bad integer", "<dict><key>a</key><integer>12x</integer></dict>"},
        {"integer overflow", "<dict><key>a</key><integer>99999999999999999999</integer></dict>"},
        {"bad real", "<dict><key>a</key><real>one</real></dict>"},
        {"empty real", "<dict><key>a</key><real/></dict>"},
        {"unknown element", "<dict><key>a</key><date>2024</date></dict>"},
        {"unknown entity", "<dict><key>a</key><string>&nbsp;</string></dict>"},
        {"stray text", "<dict>oops<key>a</key><true/></dict>"},
        {"two values in plist", "<plist><dict/><dict/></plist>"},
        {"trailing garbage", "<dict/>junk"},
        {"unterminated comment", "<dict><!-- </dict>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        logging::clearJournal();
        EXPECT_TRUE(parsePropertyList(c.second).empty());
        // An empty map is also a correct answer for an empty dictionary, so the log line is what
        // marks the input as malformed.
        EXPECT_TRUE(logged("property list"));
    }
    // Done by hand because these tests have no fixture to restore the shared quiet flag.
    logging::setQuiet(false);
}

TEST(PropertyListTest, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    logging::setQuiet(true);
    std::string xml = "<dict><key>k</key>";
    // A parser that recursed once per level with no limit would run out of stack here, so the
    // failure to watch for is a crash and not a wrong value.
    for (int i = 0; i < 100000; ++i) xml += "<array>";
    EXPECT_TRUE(parsePropertyList(xml).empty());
    logging::setQuiet(false);
}

TEST_F(FilesTest, ReadValueMapReadsAPlistFileAndIsEmptyWhenMissing) {
    writeHostFile(root / "Particles/fire.plist",
                  "<?xml version=\"1.0\"?>\r\n<plist version=\"1.0\"><dict>\r\n"
                  "<key>duration</key><real>-1</real>\r\n"
                  "<key>particleLifespan</key><integer>2</integer>\r\n</dict></plist>\r\n");
    const ValueMap m = files().readValueMap("Particles/fire.plist");
    ASSERT_EQ(m.size(), 2u);
    EXPECT_FLOAT_EQ(m.at("duration").asFloat(), -1.f);
    // Stored as an integer, yet readable as a float: readers need not know which number element a
    // file used.
    EXPECT_FLOAT_EQ(m.at("particleLifespan").asFloat(), 2.f);
    EXPECT_TRUE(files().readValueMap("Particles/none.plist").empty());
    EXPECT_TRUE(files().readValueMap("../outside/x.plist").empty());
    // Both names above gave an empty map, but only the one that climbs out of the root counts as
    // refused.
    EXPECT_EQ(files().refusedPaths().size(), 1u);
}

TEST(ValueTest, NumericReadersConvertBetweenKindsAndFallBack) {
    EXPECT_EQ(Value(std::string("12")).asInt(), 12);
    EXPECT_DOUBLE_EQ(Value(std::string("0.25")).asDouble(), 0.25);
    // The fraction is cut off, not rounded.
    EXPECT_EQ(Value(2.9).asInt(), 2);
    // No 64-bit integer can hold this value and a plain cast would be undefined, so the caller's
    // fallback is returned.
    EXPECT_EQ(Value(1e300).asInt(-1), -1);  // out of range
    EXPECT_TRUE(Value(std::string("true")).asBool());
    EXPECT_EQ(Value(std::string("abc")).asInt(7), 7);
    // The short decimal form is expected, not the longer digits of the nearest double.
    EXPECT_EQ(Value(0.1).asString(), "0.1");
    // A container has no text form and reads as the empty string.
    EXPECT_EQ(Value(ValueVector{}).asString(), "");
    // Copies are deep.
    Value a(ValueMap{{"k", Value(ValueVector{Value(1)})}});
    Value b = a;
    // Changes a vector two levels down through b. If the copy shared its inner containers, a would
    // grow to two elements too.
    b.mapRef()["k"].vectorRef().push_back(Value(2));
    EXPECT_EQ(a.asMap().at("k").asVector().size(), 1u);
    EXPECT_EQ(b.asMap().at("k").asVector().size(), 2u);
    EXPECT_NE(a, b);
}

}  // namespace
