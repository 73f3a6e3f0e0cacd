// The magic pass lock (overlay 11): the returned length, the lock, light and caption with their
// places and draw orders, the pop-in after the delay over the front dark back, the opening's sound,
// tracks and twinkle, the emptied overlay at the end, a second show, and no show without the
// lock's skeleton.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/CustomLabel.h"
#include "fx/FxManager.h"
#include "fx/MagicPassUnlockFx.h"
#include "game_fixture.h"
#include "overlay_probe.h"
#include "hud/MainHud.h"
#include "platform/assets.h"
#include "platform/particle.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "ui/UIManager.h"

namespace {

constexpr float kCx = 780.f;
constexpr float kCy = 360.f;

// The added 0.5 rounds to the nearest frame at 60 frames a second, where a plain cast would cut
// off the fraction: 0.12 s is 7.2 and gives 7, while 0.63 s is 37.8 and gives 38.
int frames(float seconds) { return static_cast<int>(seconds * 60.f + 0.5f); }

// The caption's row, added to the shipped language table so that the caption has a text to show.
constexpr const char* kLanguageFile = "data/language/Language.csv";
constexpr const char* kCaptionText = "Pass unlocked";

// Reads the shipped table in binary so its line ends stay as they are, then appends row 56. The
// same text goes into 13 columns, so the expected caption does not depend on which of them is
// read.
std::string languageTableWithCaption() {
    std::ifstream in(std::string(VELMORA_ASSETS_DIR) + "/" + kLanguageFile, std::ios::binary);
    std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without a closing line break the new row would be glued to the table's last row.
    if (!table.empty() && table.back() != '\n') table += "\r\n";
    table += "56";
    for (int column = 0; column < 13; ++column) table += std::string(",") + kCaptionText;
    table += "\r\n";
    return table;
}

class PassLockTest : public velmora::test::GameFixture {
protected:
    void SetUp() override {
        velmora::test::GameBootOptions options;
        // The override is part of the boot options, so it has to be filled in before bootGame.
        options.assetOverrides[kLanguageFile] = languageTableWithCaption();
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(60);
        ASSERT_NE(lockFx(), nullptr);
    }
    void TearDown() override {
        // Lifts the deny list that NoSkeletonShowsNothing sets, even when an ASSERT ended that
        // test early, so it cannot leak into a later test.
        platform::assets::setDenyList({});
        GameFixture::TearDown();
    }
    // Gives null when the slot is empty or holds another type; SetUp asserts on this before a test
    // body runs.
    static MagicPassUnlockFx* lockFx() {
        return dynamic_cast<MagicPassUnlockFx*>(FxManager::PeekInstance()->GetFx(FxManager::FX_MAGIC_PASS_UNLOCK));
    }
    static platform::SpriteNode* frontBack() { return velmora::test::hudFrontBack(); }
    static std::string track0(const platform::SkeletonNode* lock) { return velmora::test::track0Name(lock); }
    static std::vector<platform::ParticleNode*> particlesOn(platform::Node* parent) {
        return velmora::test::particlesUnder(parent);
    }
    // Accepts either trace of the sound, a log line after `mark` or more recorded plays than
    // `plays`. Both values must be taken before the show starts, or an earlier sound could count.
    bool lockSoundSince(std::size_t mark, std::size_t plays) const {
        return hasLog("[Sound] Big_Get", mark) || soundPlays("sound/Big_Get.ogg").size() > plays;
    }
};

TEST_F(PassLockTest, LengthFollowsTheDelay) {
    struct Row {
        float delay;
        float length;
    };
    // The length is the delay plus a fixed 1.45 s, so 2.5 gives 3.95. The rows share one boot, so
    // each show must run out before the next begins.
    for (const Row& row : {Row{1.f, 2.45f}, Row{0.f, 1.45f}, Row{2.5f, 3.95f}}) {
        SCOPED_TRACE(row.delay);
        EXPECT_NEAR(lockFx()->RunFxUnlockMagicPassLockBtn(row.delay), row.length, 1e-5f);
        step(frames(row.length) + 2);
        EXPECT_TRUE(lockFx()->children().empty());
    }
}

TEST_F(PassLockTest, LockLightAndCaptionArePlacedAndOrdered) {
    MagicPassUnlockFx* fx = lockFx();
    ASSERT_NEAR(fx->RunFxUnlockMagicPassLockBtn(1.f), 2.45f, 1e-5f);
    platform::SkeletonNode* lock = fx->getLockSpine();
    CustomLabel* caption = fx->getLockLabel();
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(lock->parent(), fx);
    EXPECT_EQ(caption->parent(), fx);
    EXPECT_EQ(lock->localZOrder(), 0);
    EXPECT_EQ(caption->localZOrder(), 0);

    EXPECT_FLOAT_EQ(lock->position().x, kCx);
    EXPECT_FLOAT_EQ(lock->position().y, kCy);
    EXPECT_FLOAT_EQ(lock->anchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(lock->globalZOrder(), 5.f);
    // No frame has been stepped since the call, so these are the values the lock is built with.
    EXPECT_FLOAT_EQ(lock->scale(), 0.f);
    EXPECT_EQ(track0(lock), "1");
    EXPECT_TRUE(lock->current(0)->loop());

    ASSERT_EQ(lock->children().size(), 1u);
    // The light is the lock's child, so its position (0, 0) is the lock's own origin. Its global
    // order 4 against the lock's 5 draws it behind.
    auto* light = dynamic_cast<platform::SpriteNode*>(lock->children().front());
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->localZOrder(), -1);
    EXPECT_FLOAT_EQ(light->globalZOrder(), 4.f);
    EXPECT_FLOAT_EQ(light->position().x, 0.f);
    EXPECT_FLOAT_EQ(light->position().y, 0.f);
    // Only the difference is checked, so the starting angle does not matter. One frame turns 0.6
    // degrees, and the tolerance of 0.7 allows for a frame more or less.
    const float turnBefore = light->rotation();
    step(frames(1.f));
    // 360 degrees in 10 s: 36 degrees a second.
    EXPECT_NEAR(light->rotation() - turnBefore, 36.f, 0.7f);

    EXPECT_EQ(caption->string(), kCaptionText);
    EXPECT_FLOAT_EQ(caption->fontSize(), 40.f);
    EXPECT_EQ(caption->textColor().r, 255);
    EXPECT_EQ(caption->textColor().g, 255);
    EXPECT_EQ(caption->textColor().b, 255);
    EXPECT_FLOAT_EQ(caption->position().x, kCx);
    EXPECT_FLOAT_EQ(caption->position().y, 250.f);
    EXPECT_FLOAT_EQ(caption->globalZOrder(), 4.f);
}

TEST_F(PassLockTest, ShowRunsPopInOpeningAndEmptiesTheOverlay) {
    MagicPassUnlockFx* fx = lockFx();
    ASSERT_NE(frontBack(), nullptr);
    const std::size_t plays = soundPlays("sound/Big_Get.ogg").size();
    const std::size_t mark = logMark();
    fx->RunFxUnlockMagicPassLockBtn(1.f);
    platform::SkeletonNode* lock = fx->getLockSpine();
    CustomLabel* caption = fx->getLockLabel();
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(caption, nullptr);
    // The overlay lets go of both nodes when the show ends. These references keep them alive so
    // that their parents can still be read afterwards, and the releases at the end balance them.
    lock->retain();
    caption->retain();

    // Before the delay: hidden at scale 0, the front back untouched, no opening.
    step(frames(0.9f));
    EXPECT_FLOAT_EQ(lock->scale(), 0.f);
    EXPECT_FLOAT_EQ(caption->scale(), 0.f);
    EXPECT_FALSE(frontBack()->isVisible());
    EXPECT_EQ(track0(lock), "1");

    // After the delay the front back shows and both pop in; the opening has not come yet.
    step(frames(0.2f));
    // 54 + 12 = 66 frames have run: past the delay at 60, but short of the full size at 72.
    EXPECT_TRUE(frontBack()->isVisible());
    EXPECT_GT(lock->scale(), 0.f);
    EXPECT_GT(caption->scale(), 0.f);
    EXPECT_EQ(track0(lock), "1");
    EXPECT_FALSE(lockSoundSince(mark, plays));

    // 0.2 s after the delay: full size, the sound, "2" once with "3" queued, the twinkle.
    step(frames(0.12f));
    EXPECT_FLOAT_EQ(lock->scale(), 1.f);
    EXPECT_FLOAT_EQ(caption->scale(), 1.f);
    EXPECT_TRUE(lockSoundSince(mark, plays));
    velmora::test::expectLockOpening(lock, fx, kCx, kCy);

    // "2" (0.5 s) ends and "3" loops until the shrink.
    step(frames(0.6f));
    // 109 frames have run. "2" started around frame 72 and lasts 30 frames, so it is over by about
    // 102.
    EXPECT_EQ(track0(lock), "3");
    EXPECT_TRUE(lock->current(0)->loop());
    EXPECT_EQ(lock->parent(), fx);

    // 2.45 s after the call the overlay is empty and the front back fades away.
    step(frames(2.45f - 1.82f) + 1);
    // 109 + 38 + 1 = 148 frames have run, one more than the 147 that make up 2.45 s.
    EXPECT_TRUE(fx->children().empty());
    EXPECT_EQ(lock->parent(), nullptr);
    EXPECT_EQ(caption->parent(), nullptr);
    EXPECT_EQ(fx->getLockSpine(), nullptr);
    EXPECT_EQ(fx->getLockLabel(), nullptr);
    step(frames(0.3f));
    EXPECT_FALSE(frontBack()->isVisible());
    lock->release();
    caption->release();
}

TEST_F(PassLockTest, SecondShowBuildsANewLockAndCaption) {
    MagicPassUnlockFx* fx = lockFx();
    fx->RunFxUnlockMagicPassLockBtn(0.f);
    step(frames(1.45f) + 2);
    ASSERT_TRUE(fx->children().empty());

    EXPECT_NEAR(fx->RunFxUnlockMagicPassLockBtn(0.f), 1.45f, 1e-5f);
    platform::SkeletonNode* lock = fx->getLockSpine();
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(fx->getLockLabel(), nullptr);
    // The lock and the caption; the light hangs under the lock and is not counted here.
    EXPECT_EQ(fx->children().size(), 2u);
    EXPECT_EQ(track0(lock), "1");
    EXPECT_FLOAT_EQ(lock->scale(), 0.f);
    // With no delay the opening is due at 0.2 s, frame 12, so 15 frames are enough to see "2". The
    // 78 frames stepped below bring the total to 93, past the show's 87.
    step(frames(0.25f));
    EXPECT_EQ(track0(lock), "2");
    step(frames(1.3f));
    EXPECT_TRUE(fx->children().empty());
}

TEST_F(PassLockTest, NoSkeletonShowsNothing) {
    // Set after SetUp has booted the game, so only the show requested below is denied its files.
    platform::assets::setDenyList({"spine/lock/*"});
    MagicPassUnlockFx* fx = lockFx();
    const std::size_t mark = logMark();
    // The result is 0 and not the delay of 1 s, so a caller that waits for the returned length
    // does not wait at all.
    EXPECT_FLOAT_EQ(fx->RunFxUnlockMagicPassLockBtn(1.f), 0.f);
    EXPECT_TRUE(hasLog("[MagicPassUnlockFx] lock skeleton spine/lock/lock.skel cannot be made; no lock is shown", mark));
    EXPECT_TRUE(fx->children().empty());
    EXPECT_EQ(fx->getLockSpine(), nullptr);
    EXPECT_EQ(fx->getLockLabel(), nullptr);
    // Runs well past the delay, to catch a lock or a dark back that was still scheduled despite
    // the failure.
    step(frames(2.f));
    EXPECT_TRUE(fx->children().empty());
    ASSERT_NE(frontBack(), nullptr);
    EXPECT_FALSE(frontBack()->isVisible());
}

}  // namespace
