// Asset look-ups: manifest first-match and globs, missing lines and the deny list, strict versus
// synthesize, PNG header sizes and the journal of synthesized look-ups.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/files.h"
#include "platform/log.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// The first 24 bytes of a PNG: signature, IHDR length and type, width and height (big endian).
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
    // The explicit length 16 is needed because the literal holds zero bytes: built from the bare
    // pointer, the string would end after the 8 signature bytes. With it, the 4 length bytes and
    // the 4 bytes of IHDR follow.
    std::string s("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    for (std::uint32_t v : {w, h}) {
        // Shifts of 24, 16, 8 and 0 put the highest byte first, so 640 (0x280) becomes 00 00 02
        // 80.
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    }
    // Bit depth 8, colour type 6 and three zero bytes complete the 13 byte IHDR payload after the
    // two 4 byte sizes. The length 5 again keeps the zeros.
    return s + std::string("\x08\x06\0\0\0", 5);
}

// Counts journal lines, not occurrences: a line holding the text twice adds one. The result covers
// what was logged since the last logging::clearJournal().
int logCount(const std::string& part) {
    int n = 0;
    for (const LogLine& l : logging::journal()) n += l.text.find(part) != std::string::npos;
    return n;
}

// The manifest, mode, deny list, journals and asset root are shared by the whole process, so the
// fixture sets them before each test and puts them back after it. Tests start with an empty
// manifest, no deny list, Synthesize mode and an empty temporary asset root.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the XXXXXX in place, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/velmora-assets-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
        files().setAssetRoot(root.string());
        assets::clearManifest();
        assets::setMode(assets::Mode::Synthesize);
        assets::setDenyList({});
        assets::clearSyntheticJournal();
        // Quiet mode must not stop the journal, since logCount reads lines logged after this call.
        logging::setQuiet(true);
        logging::clearJournal();
    }
    void TearDown() override {
        assets::clearManifest();
        assets::setMode(assets::Mode::Synthesize);
        assets::setDenyList({});
        assets::clearSyntheticJournal();
        files().setAssetRoot("");
        files().clearRefusedPaths();
        logging::setQuiet(false);
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Changes a file under the asset root, so the kept look-up answers are dropped.
    void put(const std::string& name, const std::string& bytes) {
        // Names may contain directories, as in "Img/real.png". For a plain "p.png" the parent is
        // the root itself and nothing is created.
        fs::create_directories((root / name).parent_path());
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the look-ups are dropped. Binary mode keeps "\r\n" as written, and an empty
        // string still leaves an empty file behind.
        std::ofstream(root / name, std::ios::binary) << bytes;
        files().forgetLookups();
    }
    // An empty optional gives false, the same as a wrong size. Exact float comparison works
    // because the sizes used here are small whole numbers.
    static bool sizeIs(const std::optional<Size>& s, float w, float h) {
        return s && s->width == w && s->height == h;
    }
    fs::path root;
};

// A pattern has to cover the whole text, '*' takes any run of bytes including none, and '?' takes
// exactly one. The last check puts nine stars against 5000 letters without the final 'b'; no time
// limit is asserted, so a matcher that tries every split would show up as a hang rather than as a
// failed expectation.
TEST(GlobTest, StarAndQuestionMarkMatchBytesExactly) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    // Both ends are anchored: "*.png" rejects "x.png.bak" although ".png" occurs in it, and
    // "exact.png" rejects a text that is one byte short.
    const std::vector<Case> cases = {
        {"block_*.png", "block_1.png", true},
        {"block_*.png", "block_.png", true},
        {"block_*.png", "Block_1.png", false},      // case-sensitive
        {"block_?.png", "block_12.png", false},
        {"block_??.png", "block_12.png", true},
        {"sound/*.ogg", "sound/bgm/Title.ogg", true},  // '*' crosses '/'
        {"*", "", true},
        {"?", "", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"*.png", "x.png.bak", false},
        {"**x", "abx", true},
        {"exact.png", "exact.png", true},
        {"exact.png", "exact.pn", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(assets::globMatch(c.pattern, c.text), c.match) << c.pattern << " vs " << c.text;
    }
    // Backtracking stays linear-ish on a pathological pattern.
    EXPECT_FALSE(assets::globMatch("*a*a*a*a*a*a*a*a*b", std::string(5000, 'a')));
}

TEST_F(AssetsTest, FirstMatchingLineWinsAndMissingLinesYieldNothing) {
    // The text also exercises whole-line comments, trailing comments, repeated blanks between
    // fields and blanks at the end of a line; none of them may make the load return false.
    ASSERT_TRUE(assets::loadManifestText(
        "# sizes of the block frames\n"
        "frame    block_9.png   10 20\n"
        "missing  block_8.png\n"
        "frame    block_*.png   152 150   # blocks\n"
        "missing  block_7.png   \n"
        "picture  Img/base/1px.png 1 1\n"
        "missing  eff_special_pig_05.png\n"));
    // Both "block_9.png" and "block_*.png" match this name. The exact line wins because it stands
    // first, not because it is more specific.
    EXPECT_TRUE(sizeIs(assets::frameSize("block_9.png"), 10, 20));
    EXPECT_FALSE(assets::frameSize("block_8.png"));                   // missing line came first
    EXPECT_TRUE(sizeIs(assets::frameSize("block_7.png"), 152, 150));  // frame line came first
    EXPECT_TRUE(sizeIs(assets::frameSize("block_1.png"), 152, 150));
    EXPECT_TRUE(sizeIs(assets::pictureSize("Img/base/1px.png"), 1, 1));
    // A frame line does not answer picture look-ups, and the reverse.
    EXPECT_TRUE(sizeIs(assets::pictureSize("block_1.png"), 100, 100));
    // With no frame line for this name the look-up falls through to the synthesized 100 by 100,
    // not to the picture line's 1 by 1.
    EXPECT_TRUE(sizeIs(assets::frameSize("Img/base/1px.png"), 100, 100));
    // Missing lines hold for every kind and in both modes.
    EXPECT_FALSE(assets::frameSize("eff_special_pig_05.png"));
    // Synthesize mode is still on here, so an empty answer shows that a missing line also blocks
    // the made-up default.
    EXPECT_FALSE(assets::pictureSize("eff_special_pig_05.png"));
    assets::setMode(assets::Mode::Strict);
    EXPECT_FALSE(assets::frameSize("eff_special_pig_05.png"));
    EXPECT_TRUE(sizeIs(assets::frameSize("block_1.png"), 152, 150));  // manifest entries resolve
}

TEST_F(AssetsTest, StrictResolvesOnlyManifestEntriesAndFilesSynthesizeResolvesEverything) {
    // The extra text after the header must not affect the size, which comes from the width and
    // height fields alone.
    put("Img/real.png", pngHeader(640, 360) + "rest of the file");
    // The file exists but has no PNG header, so it resolves with the default 100 by 100 even in
    // strict mode.
    put("Img/fake.png", "not a png");
    put("sound/hit.ogg", "ogg");
    put("Particles/fire.plist", "<plist><dict><key>duration</key><real>-1</real>"
                                "<key>particleLifespan</key><real>2.5</real></dict></plist>");
    put("Spine/cat.skel", "binary");
    // No such file is put on disk, so this sound can resolve in strict mode only through its
    // manifest line.
    ASSERT_TRUE(assets::loadManifestText("sound sound/short.ogg length 0.25\n"));

    // Strict runs first, so the empty answers it leaves behind would break the Synthesize pass if
    // setMode did not drop them.
    for (assets::Mode m : {assets::Mode::Strict, assets::Mode::Synthesize}) {
        SCOPED_TRACE(m == assets::Mode::Strict ? "strict" : "synthesize");
        assets::setMode(m);
        assets::clearSyntheticJournal();
        // Existing files resolve in both modes, sized by their PNG header.
        EXPECT_TRUE(sizeIs(assets::pictureSize("Img/real.png"), 640, 360));
        EXPECT_TRUE(sizeIs(assets::frameSize("Img/real.png"), 640, 360));
        EXPECT_TRUE(sizeIs(assets::pictureSize("Img/fake.png"), 100, 100));
        // The file has no manifest line and so gets the default length of 1 second; the next sound
        // takes 0.25 from its line.
        EXPECT_FLOAT_EQ(assets::sound("sound/hit.ogg").value().length, 1.0f);
        EXPECT_FLOAT_EQ(assets::sound("sound/short.ogg").value().length, 0.25f);
        const auto fire = assets::particle("Particles/fire.plist");
        ASSERT_TRUE(fire);
        // Both values come out of the plist: duration from its "duration" key and life from
        // "particleLifespan".
        EXPECT_FLOAT_EQ(fire->duration, -1.f);
        EXPECT_FLOAT_EQ(fire->life, 2.5f);
        ASSERT_TRUE(assets::skeleton("Spine/cat"));
        // Only cat.skel is on disk, yet the bare name and the .atlas name find it too. The cleared
        // fromManifest flag shows that the file gave the answer.
        EXPECT_FALSE(assets::skeleton("Spine/cat.atlas")->fromManifest);
        // This has to come before the absent names below, which add entries in Synthesize mode.
        EXPECT_TRUE(assets::syntheticJournal().empty());

        // Absent ones exist only when synthesized, case-sensitively.
        const bool synth = m == assets::Mode::Synthesize;
        // In strict mode the optional is empty and sizeIs returns false, so one comparison with
        // synth covers both modes.
        EXPECT_EQ(sizeIs(assets::pictureSize("img/real.png"), 100, 100), synth);
        EXPECT_EQ(sizeIs(assets::frameSize("nowhere.png"), 100, 100), synth);
        EXPECT_EQ(assets::sound("sound/none.ogg").has_value(), synth);
        EXPECT_EQ(assets::particle("Particles/none.plist").has_value(), synth);
        EXPECT_EQ(assets::skeleton("Spine/dog.skel").has_value(), synth);
        // The five entries are the picture, frame, sound, particle and skeleton looked up just
        // above.
        EXPECT_EQ(assets::syntheticJournal().size(), synth ? 5u : 0u);
    }
}

TEST_F(AssetsTest, DenyListWinsOverManifestAndFilesInBothModes) {
    put("Img/real.png", pngHeader(8, 8));
    ASSERT_TRUE(assets::loadManifestText("frame block_*.png 152 150\nsound sound/*.ogg length 1\n"));
    // The list is set once before the loop, so it also has to survive setMode. Each pattern blocks
    // something that would otherwise resolve: block_3.png and the BGM sound through the manifest,
    // Img/real.png through its file.
    assets::setDenyList({"block_3.png", "Img/*", "sound/BGM_*"});
    for (assets::Mode m : {assets::Mode::Synthesize, assets::Mode::Strict}) {
        assets::setMode(m);
        EXPECT_FALSE(assets::frameSize("block_3.png"));
        EXPECT_TRUE(assets::frameSize("block_4.png"));
        EXPECT_FALSE(assets::pictureSize("Img/real.png"));
        EXPECT_FALSE(assets::sound("sound/BGM_Title.ogg"));
        EXPECT_TRUE(assets::sound("sound/coin.ogg"));
        // No file or manifest line exists for this name: isDenied looks at the patterns alone.
        EXPECT_TRUE(assets::isDenied("Img/x"));
        EXPECT_FALSE(assets::isDenied("img/x"));
    }
}

TEST_F(AssetsTest, EachSynthesizedNameIsJournaledAndLoggedOncePerKind) {
    // Three rounds over four kinds must leave four entries, in the order frame, skeleton, sound,
    // particle. The picture and the second frame after the loop bring the total to six.
    for (int i = 0; i < 3; ++i) {
        assets::frameSize("eff_star.png");
        assets::skeleton("Spine/eff_cat.skel");
        assets::sound("sound/pop.ogg");
        assets::particle("Particles/spark.plist");
    }
    assets::pictureSize("eff_star.png");  // same name, another kind
    assets::frameSize("eff_moon.png");
    const auto& j = assets::syntheticJournal();
    ASSERT_EQ(j.size(), 6u);
    EXPECT_EQ(j[0].kind, assets::Kind::Frame);
    EXPECT_EQ(j[0].name, "eff_star.png");
    EXPECT_EQ(j[1].kind, assets::Kind::Skeleton);
    // Skeletons are journaled without their extension, so the different file names of one skeleton
    // share an entry.
    EXPECT_EQ(j[1].name, "Spine/eff_cat");
    EXPECT_EQ(j[4].kind, assets::Kind::Picture);
    EXPECT_EQ(j[5].name, "eff_moon.png");
    // The kind is part of the searched text, so the frame and picture entries for the same name
    // are counted apart.
    EXPECT_EQ(logCount("synthesized frame \"eff_star.png\""), 1);
    EXPECT_EQ(logCount("synthesized picture \"eff_star.png\""), 1);
    EXPECT_EQ(logCount("synthesized skeleton \"Spine/eff_cat\""), 1);

    // After a clear the next look-up of a name is journaled again, once.
    assets::clearSyntheticJournal();
    assets::frameSize("eff_star.png");
    assets::frameSize("eff_star.png");
    ASSERT_EQ(assets::syntheticJournal().size(), 1u);
    EXPECT_EQ(assets::syntheticJournal()[0].name, "eff_star.png");
}

TEST_F(AssetsTest, AnswersAreKeptUntilWhatTheyCameFromChanges) {
    // Each step changes one input of the answers; the look-up after it must see the change.
    assets::setMode(assets::Mode::Strict);
    // These two failed look-ups matter: they leave kept empty answers that the later changes have
    // to displace.
    EXPECT_FALSE(assets::skeleton("Spine/cat.skel"));
    EXPECT_FALSE(assets::sound("sound/hit.ogg"));

    // A file that appears behind the layer's back is not seen: shipped files do not change.
    fs::create_directories(root / "Spine");
    // Written directly instead of through put(), which would call forgetLookups() and hide the
    // kept answer.
    std::ofstream(root / "Spine/cat.atlas") << "atlas";
    EXPECT_FALSE(assets::skeleton("Spine/cat.skel"));
    // Dropping the file look-ups drops the answers built on them.
    files().forgetLookups();
    // An .atlas file alone is enough for the skeleton to resolve under its .skel name.
    EXPECT_TRUE(assets::skeleton("Spine/cat.skel"));

    struct Step {
        const char* what;
        std::function<void()> change;
        bool soundResolves;
    };
    // The steps build on each other and must stay in this order. "no deny list" resolves only
    // because the manifest line from the first step is still loaded, and "no manifest" fails only
    // because the mode is strict and the file has not been put yet.
    const std::vector<Step> steps = {
        {"a manifest line", [] { assets::loadManifestText("sound sound/*.ogg length 2\n"); }, true},
        {"a deny list", [] { assets::setDenyList({"sound/*"}); }, false},
        {"no deny list", [] { assets::setDenyList({}); }, true},
        {"no manifest", [] { assets::clearManifest(); }, false},
        {"synthesize mode", [] { assets::setMode(assets::Mode::Synthesize); }, true},
        {"strict mode", [] { assets::setMode(assets::Mode::Strict); }, false},
        {"the file shipped", [this] { put("sound/hit.ogg", "ogg"); }, true},
        {"another asset root", [] { files().setAssetRoot("/nonexistent-velmora-root"); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(assets::sound("sound/hit.ogg").has_value(), step.soundResolves);
        // The repeat asks for the same name with nothing changed in between, so a kept answer must
        // agree with the fresh one.
        EXPECT_EQ(assets::sound("sound/hit.ogg").has_value(), step.soundResolves);
    }
}

TEST_F(AssetsTest, PngHeaderSizeNeedsAValidHeader) {
    struct Case {
        const char* why;
        std::string bytes;
        float w, h;
    };
    std::string badSignature = pngHeader(30, 40);
    // Index 1 is the 'P' of the signature.
    badSignature[1] = 'Q';
    std::string notIhdr = pngHeader(30, 40);
    // Index 12 is the 'I' of IHDR, after 8 signature and 4 length bytes.
    notIhdr[12] = 'X';
    // Cutting at 20 bytes keeps the width in bytes 16 to 19 but loses the height in 20 to 23. A
    // zero width discards both values: the answer is 100 by 100, not 0 by 40.
    const std::vector<Case> cases = {
        {"valid", pngHeader(30, 40), 30, 40},
        {"large", pngHeader(4096, 2), 4096, 2},
        {"truncated", pngHeader(30, 40).substr(0, 20), 100, 100},
        {"bad signature", badSignature, 100, 100},
        {"first chunk not IHDR", notIhdr, 100, 100},
        {"zero width", pngHeader(0, 40), 100, 100},
        {"empty file", "", 100, 100},
    };
    assets::setMode(assets::Mode::Strict);  // the file exists, so it resolves even when strict
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The same name is rewritten in each pass. Without the forgetLookups() in put(), the size
        // from the previous case could be returned.
        put("p.png", c.bytes);
        EXPECT_TRUE(sizeIs(assets::pictureSize("p.png"), c.w, c.h));
    }
}

TEST_F(AssetsTest, SkeletonLinesCarryAnimationsSkinsBoundsAndContent) {
    // Bounds takes four numbers, x, y, width and height, while content takes only a width and a
    // height. Each option may be left out, as the second line shows.
    ASSERT_TRUE(assets::loadManifestText(
        "skeleton Spine/fish.skel anims idle=1.2,move=0.8 skins 01,02 bounds -50 0 100 120 content 30 40\n"
        "skeleton Spine/room   bounds 0 0 1605 800\n"
        "missing  Spine/gone.json\n"));
    // The extension plays no part in matching: the line written with .skel answers the bare name
    // and the other extensions, and the room line written without one answers "Spine/room.skel".
    for (const char* name : {"Spine/fish", "Spine/fish.skel", "Spine/fish.json", "Spine/fish.atlas"}) {
        SCOPED_TRACE(name);
        const auto s = assets::skeleton(name);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->fromManifest);
        ASSERT_EQ(s->animations.size(), 2u);
        EXPECT_EQ(s->animations[0].first, "idle");
        EXPECT_FLOAT_EQ(s->animations[0].second, 1.2f);
        EXPECT_EQ(s->animations[1].first, "move");
        // The outer parentheses are required, because the preprocessor would split the macro
        // arguments at the comma inside the braces. Skin names stay text, so the leading zero is
        // kept.
        EXPECT_EQ(s->skins, (std::vector<std::string>{"01", "02"}));
        EXPECT_FLOAT_EQ(s->bounds.origin.x, -50.f);
        EXPECT_FLOAT_EQ(s->bounds.size.height, 120.f);
        EXPECT_FLOAT_EQ(s->content.width, 30.f);
    }
    const auto room = assets::skeleton("Spine/room.skel");
    ASSERT_TRUE(room);
    EXPECT_TRUE(room->animations.empty());
    EXPECT_FLOAT_EQ(room->bounds.size.width, 1605.f);
    // An omitted content option leaves a width of 0 instead of copying the bounds.
    EXPECT_FLOAT_EQ(room->content.width, 0.f);
    EXPECT_FALSE(assets::skeleton("Spine/gone.json"));  // missing under its file name
    // No entry, synthesize: the defaults.
    const auto any = assets::skeleton("Spine/other.skel");
    ASSERT_TRUE(any);
    EXPECT_FALSE(any->fromManifest);
    // The default box is 100 wide and starts at x = -50, so it is centred on the skeleton's origin
    // horizontally.
    EXPECT_FLOAT_EQ(any->bounds.origin.x, -50.f);
    EXPECT_FLOAT_EQ(any->bounds.size.width, 100.f);
}

TEST_F(AssetsTest, MalformedManifestLinesAreSkippedAndTheRestLoads) {
    const std::vector<std::string> bad = {
        "frame block_1.png 152",             // no height
        "frame block_1.png 152 wide",
        "frame block_1.png -1 5",
        "picture",                           // no name
        "missing a.png b.png",
        "sprite a.png 1 1",                  // unknown kind
        "skeleton s anims idle",             // no length
        "skeleton s anims =1",
        "skeleton s bounds 1 2 3",
        "skeleton s colour red",
        "particle p.plist speed 3",
        "particle p.plist duration",
        "sound s.ogg length -2",
    };
    for (const std::string& line : bad) {
        SCOPED_TRACE(line);
        // The same line number is reported in each pass, so earlier log lines have to go for the
        // count below to be 1.
        logging::clearJournal();
        // One bad line makes the load return false, but the lines before and after it still take
        // effect. The "\r\n" endings check that the carriage return does not end up in a field.
        EXPECT_FALSE(assets::loadManifestText("frame ok.png 7 8\r\n" + line + "\r\nsound s*.ogg length 3\r\n"));
        EXPECT_EQ(logCount("manifest line 2"), 1);
        EXPECT_TRUE(sizeIs(assets::frameSize("ok.png"), 7, 8));
        // The last bad line also names s.ogg and stands first, so under first-match a length of 3
        // proves it was dropped.
        EXPECT_FLOAT_EQ(assets::sound("s.ogg").value().length, 3.f);
    }
}

TEST_F(AssetsTest, LoadManifestReadsTheFileAtTheRootAndReplacesTheOldOne) {
    ASSERT_TRUE(assets::loadManifestText("frame a.png 1 1\n"));
    EXPECT_TRUE(assets::loadManifest());  // no file: an empty manifest
    // The default size shows that loading without a file removed the old 1 by 1 line.
    EXPECT_TRUE(sizeIs(assets::frameSize("a.png"), 100, 100));
    // The look-up above was synthesized and journaled; without this clear the final check for an
    // empty journal would fail.
    assets::clearSyntheticJournal();
    // The text opens with a UTF-8 byte order mark, which has to be skipped for the first line to
    // count as a comment.
    put("assets.manifest", "\xEF\xBB\xBF# block frames\r\nframe block_*.png 152 150\r\n"
                           "particle Particles/*.plist duration 1.0 life 0.5\r\n");
    EXPECT_TRUE(assets::loadManifest());
    EXPECT_TRUE(sizeIs(assets::frameSize("block_2.png"), 152, 150));
    const auto p = assets::particle("Particles/star.plist");
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->life, 0.5f);
    EXPECT_TRUE(assets::syntheticJournal().empty());  // manifest entries are not synthesized
}

}  // namespace
