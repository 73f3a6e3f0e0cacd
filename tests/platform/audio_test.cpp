// Audio stand-in: ids from 0 in play order, strict-mode refusals, lengths on the monotonic clock,
// pause bookkeeping and the request journal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/log.h"

using namespace platform;

namespace {

// The clock, the audio object and the asset settings outlive a test, so both ends of the fixture
// reset them. Audio reset also restarts the ids, which is why tests can expect the first play to
// return 0.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock::reset();
        audio().reset();
        audio().setListener(nullptr);
        assets::clearManifest();
        assets::setMode(assets::Mode::Synthesize);
        assets::setDenyList({});
        logging::setQuiet(true);
        // One sound with a known short length and one that is refused even in Synthesize mode;
        // other names fall back to the default of 1 second.
        ASSERT_TRUE(assets::loadManifestText("sound sound/short.ogg length 0.5\n"
                                             "missing sound/cut.ogg\n"));
    }
    void TearDown() override {
        audio().reset();
        // The journal test installs a listener that refers to a local vector, so it must be gone
        // before another test makes a request.
        audio().setListener(nullptr);
        assets::clearManifest();
        assets::setMode(assets::Mode::Synthesize);
        assets::clearSyntheticJournal();
        logging::setQuiet(false);
    }
    // One tick is a sixtieth of a second on the monotonic clock: 30 ticks make 0.5 s and 6 make
    // 100 ms.
    static void ticks(int n) {
        for (int i = 0; i < n; ++i) clock::tick();
    }
};

TEST_F(AudioTest, IdsCountFromZeroInPlayOrderAndRefusedPlaysTakeNone) {
    // Stopping a never-played id first is harmless and leaves id 0 for the first play.
    audio().stop(0);
    EXPECT_EQ(audio().state(0), SoundState::None);
    EXPECT_EQ(audio().play("sound/coin.ogg"), 0);
    EXPECT_EQ(audio().play("sound/cut.ogg"), -1);  // a manifest `missing` line
    // An empty name is refused like an unresolvable one, with -1.
    EXPECT_EQ(audio().play(""), -1);
    // This gets id 1 although two refused plays came in between, so a refusal uses up no id.
    EXPECT_EQ(audio().play("sound/BGM_Title.ogg", true), 1);
    assets::setMode(assets::Mode::Strict);
    EXPECT_EQ(audio().play("sound/absent.ogg"), -1);
    EXPECT_EQ(audio().play("sound/short.ogg"), 2);  // manifest entries resolve when strict
    assets::setMode(assets::Mode::Synthesize);
    assets::setDenyList({"sound/coin*"});
    // The same name played earlier as id 0; the deny list is consulted again for each play.
    EXPECT_EQ(audio().play("sound/coin.ogg"), -1);
    assets::setDenyList({});
    EXPECT_EQ(audio().play("sound/coin.ogg"), 3);
    // Denying the name afterwards did not stop the sound already started, and no tick has passed
    // that could finish it.
    EXPECT_EQ(audio().state(0), SoundState::Playing);
    // The value play() returns on refusal can be passed to state() and reads as None.
    EXPECT_EQ(audio().state(-1), SoundState::None);
}

TEST_F(AudioTest, ANonLoopingSoundFinishesAfterItsLengthNotCountingPauses) {
    const int shortId = audio().play("sound/short.ogg");  // 0.5 s = 30 frames
    const int defaultId = audio().play("sound/coin.ogg");  // 1.0 s = 60 frames
    const int loopId = audio().play("sound/BGM_Title.ogg", true);
    // Stopping at 29 and then adding one tick pins the end to exactly frame 30. This test never
    // calls update(), so state() has to show the end without it.
    ticks(29);
    EXPECT_EQ(audio().state(shortId), SoundState::Playing);
    ticks(1);
    EXPECT_EQ(audio().state(shortId), SoundState::Finished);

    audio().pause(defaultId);  // 30 frames played, 30 left
    // Ten seconds of pause is far more than the half second left; if paused time counted, the
    // sound would be finished here.
    ticks(600);
    EXPECT_EQ(audio().state(defaultId), SoundState::Paused);
    audio().resume(defaultId);
    ticks(29);
    EXPECT_EQ(audio().state(defaultId), SoundState::Playing);
    ticks(1);
    EXPECT_EQ(audio().state(defaultId), SoundState::Finished);

    // The loop has run for 30 + 600 + 30 = 660 ticks, or 11 s, against a default length of 1 s.
    EXPECT_EQ(audio().state(loopId), SoundState::Playing);  // loops never finish
    audio().stop(loopId);
    EXPECT_EQ(audio().state(loopId), SoundState::Stopped);
    // Ended sounds ignore further requests.
    audio().resume(shortId);
    audio().pause(loopId);
    EXPECT_EQ(audio().state(shortId), SoundState::Finished);
    EXPECT_EQ(audio().state(loopId), SoundState::Stopped);
}

TEST_F(AudioTest, ResumeAllResumesOnlyWhatPauseAllPaused) {
    const int a = audio().play("sound/a.ogg", true);
    const int b = audio().play("sound/b.ogg", true);
    const int c = audio().play("sound/c.ogg", true);
    audio().pause(b);          // the caller's own pause
    audio().pauseAll();
    // An explicit pause takes over from pauseAll, so c is no longer among the sounds resumeAll
    // restarts. That leaves only a, since b was already paused before pauseAll ran.
    audio().pause(c);          // paused again explicitly while everything is paused
    EXPECT_EQ(audio().state(a), SoundState::Paused);
    audio().resumeAll();
    EXPECT_EQ(audio().state(a), SoundState::Playing);
    EXPECT_EQ(audio().state(b), SoundState::Paused);
    EXPECT_EQ(audio().state(c), SoundState::Paused);
    audio().resumeAll();  // nothing left from the last pauseAll
    EXPECT_EQ(audio().state(b), SoundState::Paused);
    // Stopping applies to paused sounds too: b and c go from Paused to Stopped.
    audio().stopAll();
    for (int id : {a, b, c}) EXPECT_EQ(audio().state(id), SoundState::Stopped);
    audio().end();
    // Ids 0 to 2 are taken, and neither stopAll() nor end() gives them back.
    EXPECT_EQ(audio().play("sound/a.ogg"), 3);  // plays after end(); ids keep counting
}

TEST_F(AudioTest, EveryRequestIsJournaledAndHandedToTheListener) {
    std::vector<std::string> lines;
    audio().setListener([&](const SoundRecord& r) { lines.push_back(describe(r)); });
    // Moving the clock first makes the start time differ from zero, so the checks on millis can
    // tell a real time stamp from a default value.
    ticks(6);  // 100 ms after the start
    const std::int64_t startMs = clock::monotonicMillis();
    audio().play("sound/BGM_Title.ogg", true, 0.5f);
    audio().play("sound/short.ogg");
    audio().stop(7);
    audio().pauseAll();
    audio().resumeAll();
    // No tick passes between pauseAll and resumeAll, so the short sound's 30 frames are complete
    // exactly here.
    ticks(30);
    audio().update();  // the runtime's per-frame call journals the finish
    // One request gives one record, however many sounds it stops.
    audio().stopAll();
    audio().play("sound/cut.ogg");

    // Loop and volume appear in a line only when they differ from a plain play, as the first two
    // lines show. A request for an unknown id and a refused play are recorded as well.
    const std::vector<std::string> expected = {
        "sound play sound/BGM_Title.ogg loop volume 0.5",
        "sound play sound/short.ogg",
        "sound stop id 7 (unknown)",
        "sound pauseAll",
        "sound resumeAll",
        "sound finished sound/short.ogg",
        "sound stopAll",
        "sound play sound/cut.ogg refused",
    };
    EXPECT_EQ(lines, expected);

    const std::vector<SoundRecord>& j = audio().journal();
    // Fatal on purpose: the indexing below, up to j[7], needs all eight records.
    ASSERT_EQ(j.size(), expected.size());
    EXPECT_EQ(j[0].op, "play");
    EXPECT_EQ(j[0].id, 0);
    EXPECT_TRUE(j[0].loop);
    EXPECT_FLOAT_EQ(j[0].volume, 0.5f);
    // The sound played because it was synthesized, and the record still says that no file was
    // there.
    EXPECT_FALSE(j[0].filePresent);
    EXPECT_EQ(j[0].millis, startMs);
    EXPECT_EQ(j[5].millis, startMs + 500);  // the moment it ended
    EXPECT_EQ(j[7].id, -1);
}

TEST_F(AudioTest, FilePresenceIsRecorded) {
    char tmpl[] = "/tmp/velmora-audio-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::filesystem::path root = tmpl;
    std::filesystem::create_directories(root / "sound");
    std::ofstream(root / "sound/hit.ogg") << "ogg";
    // The fixture does not touch the asset root, so this test sets it and puts it back itself.
    files().setAssetRoot(root.string());
    // Strict mode with no manifest line for this name means that only the file on disk can make
    // the play succeed.
    assets::setMode(assets::Mode::Strict);
    EXPECT_EQ(audio().play("sound/hit.ogg"), 0);
    ASSERT_EQ(audio().journal().size(), 1u);
    EXPECT_TRUE(audio().journal()[0].filePresent);
    files().setAssetRoot("");
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

}  // namespace
