// Sound effects and music: the options, the per-name replay intervals on the frame-driven clock,
// the tracked effects, the coin sound and the one-music rule.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "empty_scene_app.h"
#include "common/SoundManager.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/runtime.h"
#include "platform/testing/harness.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

#ifndef VELMORA_ASSETS_DIR
#error "game tests need VELMORA_ASSETS_DIR"
#endif

namespace {

platform::BootOptions shippedAssets() {
    platform::BootOptions o;
    o.assetRoot = VELMORA_ASSETS_DIR;
    return o;
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.boot([] { return std::make_unique<velmora::test::EmptySceneApp>(); }));
        platform::SceneRoot* scene = platform::Runtime::instance().runningScene();
        ASSERT_NE(scene, nullptr);
        // The save holder's first launch turns music and sound effects on.
        UserSaveData* save = UserSaveData::GetInstance();
        ASSERT_NE(save, nullptr);
        scene->addChild(save);
        sound = SoundManager::GetInstance();
        ASSERT_NE(sound, nullptr);
        scene->addChild(sound, -1);
        h.clearJournals();
    }
    void TearDown() override { h.teardown(); }

    static void setOption(DataInfo::eOptionInfo option, bool on) {
        UserSaveData::GetInstance()->GetDataInfo(UserSaveData::OPTION_INFO)->SetOptionInfo(option, on);
    }

    // The journal lines of plays and stops, in order.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const platform::SoundRecord& r : h.sounds()) {
            if (r.op == "play" || r.op == "stop") out.push_back(platform::describe(r));
        }
        return out;
    }
    int plays(const std::string& path) const {
        int n = 0;
        for (const platform::SoundRecord& r : h.sounds()) n += (r.op == "play" && r.path == path) ? 1 : 0;
        return n;
    }

    platform::test::Harness h{shippedAssets()};
    SoundManager* sound = nullptr;
};

// One frame is 1/60 s on the wall clock: 6 frames are 100 ms, 9 frames 150 ms, 12 frames 200 ms.
TEST_F(SoundTest, ReplayIntervalHoldsBackTheSameNameOnly) {
    sound->PlaySoundEffect("Match", 150, false);
    sound->PlaySoundEffect("Coin", 150, false);  // another name in the same millisecond
    h.step(6);                                   // +100 ms
    sound->PlaySoundEffect("Match", 150, false);
    h.step(3);                                   // +150 ms: still inside (inclusive)
    sound->PlaySoundEffect("Match", 150, false);
    h.step(3);                                   // +200 ms: the skipped calls did not move the start
    sound->PlaySoundEffect("Match", 150, false);
    EXPECT_EQ(plays("sound/Match.ogg"), 2);
    EXPECT_EQ(plays("sound/Coin.ogg"), 1);

    // With an interval of 0 a second call in the same millisecond is held back; the next frame plays.
    sound->PlaySoundEffect("Zero", 0, false);
    sound->PlaySoundEffect("Zero", 0, false);
    h.step(1);
    sound->PlaySoundEffect("Zero", 0, false);
    EXPECT_EQ(plays("sound/Zero.ogg"), 2);

    // The cat's meow waits 2000 ms.
    sound->PlaySoundEffect("Cat_Meow", 2000, false);
    h.step(119);  // 1983 ms
    sound->PlaySoundEffect("Cat_Meow", 2000, false);
    h.step(2);    // 2017 ms
    sound->PlaySoundEffect("Cat_Meow", 2000, false);
    EXPECT_EQ(plays("sound/Cat_Meow.ogg"), 2);
}

// The replay interval runs on the monotonic clock: a wall clock set back (by the player or the
// network time) must not silence effects until it catches up again.
TEST_F(SoundTest, WallClockSetBackDoesNotHoldTheEffect) {
    const std::int64_t start = platform::clock::nowMicros();
    sound->PlaySoundEffect("Match", 150, false);
    platform::clock::setWallMicros(start - 10'000'000);  // ten seconds back
    sound->PlaySoundEffect("Match", 150, false);          // same frame: held by the interval
    h.step(10);                                           // 167 ms of frames later
    sound->PlaySoundEffect("Match", 150, false);
    platform::clock::setWallMicros(start + 3'600'000'000LL);  // an hour ahead changes nothing either
    sound->PlaySoundEffect("Match", 150, false);              // 0 ms of frames since the last play
    EXPECT_EQ(plays("sound/Match.ogg"), 2);
}

TEST_F(SoundTest, SoundEffectOptionOffPlaysAndRecordsNothing) {
    setOption(DataInfo::OPTION_SOUND_EFFECT, false);
    sound->PlaySoundEffect("Match", 150, false);
    sound->PlaySoundEffectForLoopCoin();
    setOption(DataInfo::OPTION_SOUND_EFFECT, true);
    // Nothing was recorded while off, so this plays at once.
    sound->PlaySoundEffect("Match", 150, false);
    EXPECT_EQ(lines(), std::vector<std::string>{"sound play sound/Match.ogg"});
    // The music is its own option.
    sound->PlayBGM("BGM_Title", true);
    EXPECT_NE(sound->getBGMId(), -1);
}

TEST_F(SoundTest, TrackedEffectsStopInIdOrder) {
    sound->PlaySoundEffect("A", 150, true);
    sound->PlaySoundEffect("B", 150, false);
    sound->PlaySoundEffect("C", 150, true);
    const std::vector<platform::SoundRecord> before = h.sounds();
    ASSERT_EQ(before.size(), 3u);
    h.clearJournals();
    sound->StopAllSoundEffect();
    EXPECT_EQ(lines(), (std::vector<std::string>{"sound stop sound/A.ogg", "sound stop sound/C.ogg"}));
    EXPECT_EQ(platform::audio().state(before[1].id), platform::SoundState::Playing);
    h.clearJournals();
    sound->StopAllSoundEffect();  // emptied: nothing more to stop
    EXPECT_TRUE(h.sounds().empty());
}

TEST_F(SoundTest, CoinSoundPlaysWithoutIntervalAndStopsOnlyItsOwnSound) {
    // The music takes id 0. Stopping the coin sound before one was played must leave it alone.
    sound->PlayBGM("BGM_Title", true);
    ASSERT_EQ(sound->getBGMId(), 0);
    sound->StopSoundEffectForLoopCoin();
    EXPECT_EQ(platform::audio().state(0), platform::SoundState::Playing);

    sound->PlaySoundEffectForLoopCoin();
    sound->PlaySoundEffectForLoopCoin();  // no replay interval
    EXPECT_EQ(plays("sound/Coin_Loop.ogg"), 2);
    const int lastCoin = h.sounds().back().id;
    h.clearJournals();
    sound->StopSoundEffectForLoopCoin();
    sound->StopSoundEffectForLoopCoin();  // already stopped: nothing
    ASSERT_EQ(h.sounds().size(), 1u);
    EXPECT_EQ(h.sounds()[0].op, "stop");
    EXPECT_EQ(h.sounds()[0].id, lastCoin);
    EXPECT_EQ(platform::audio().state(0), platform::SoundState::Playing);
}

TEST_F(SoundTest, OneMusicAtATimeAndTheMusicOption) {
    sound->PlayBGM("BGM_Title", true);
    sound->PlayBGM("BGM_Play", true);  // music plays: nothing, even for another name
    sound->StopBGM();
    sound->StopBGM();                  // no music: nothing
    sound->PlayBGM("BGM_Play", true);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "sound play sound/BGM_Title.ogg loop",
                           "sound stop sound/BGM_Title.ogg",
                           "sound play sound/BGM_Play.ogg loop",
                       }));

    sound->StopBGM();
    setOption(DataInfo::OPTION_MUSIC, false);
    h.clearJournals();
    sound->PlayBGM("BGM_Title", true);
    EXPECT_EQ(sound->getBGMId(), -1);
    EXPECT_TRUE(h.sounds().empty());
    // Effects do not depend on the music option.
    sound->PlaySoundEffect("Match", 150, false);
    EXPECT_EQ(plays("sound/Match.ogg"), 1);
}

}  // namespace
