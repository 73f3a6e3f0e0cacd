// Skeleton nodes: the queue rules of tracks, holding the last frame, time scales, listener order,
// strict and synthesized data, shared mix data and the data objects' disposal, bounds, recording.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"

using namespace platform;

namespace {

// The tests build on these lengths, skins and boxes. The wildcard on the missing line covers both
// fx/lost.skel and fx/lost.atlas, so one line serves the missing skeleton case and the missing
// atlas case.
constexpr const char* kManifest =
    "skeleton fx/cat  anims idle=1.0,tap=0.5,walk=2.0 skins 01,02 bounds -50 0 100 200 content 80 120\n"
    "skeleton fx/fish anims swim=1.2 bounds 0 0 100 50\n"
    "missing  fx/lost*\n";

// Each test runs between a fresh boot and a full shutdown. Every object a test creates has to be
// gone by the end of TearDown, or the live count differs from the baseline and the test fails even
// if its own checks passed.
class SkeletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Counted before boot, so objects the runtime itself creates and fails to release also
        // show up in the comparison after shutdown.
        m_baseline = registry::liveCount();
        Runtime::boot();
        assets::setMode(assets::Mode::Synthesize);
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so the
        // mode, manifest and deny list are reset in that case too.
        ASSERT_TRUE(assets::loadManifestText(kManifest));
        scene = SceneRoot::create();
        rt().runScene(scene);
        rt().stepFrames(1);
        logging::clearJournal();
    }
    void TearDown() override {
        Runtime::shutdown();
        assets::clearManifest();
        // Mode, manifest and deny list are global to the process. Tests switch to Strict and leave
        // it set, so it is put back here rather than in each test.
        assets::setDenyList({});
        assets::setMode(assets::Mode::Synthesize);
        EXPECT_EQ(registry::liveCount(), m_baseline) << "objects left alive after shutdown";
    }
    static Runtime& rt() { return Runtime::instance(); }
    // The caller gets a plain pointer. The factory's own reference lasts until a frame is stepped,
    // so a test that calls stepFrames first gives the node to the scene or holds it in a Ref.
    static SkeletonNode* cat() { return SkeletonNode::createFromFiles("fx/cat.skel", "fx/cat.atlas"); }

    // Explicit updates in small steps, so start times land between steps.
    static void advance(SkeletonNode* node, double seconds) {
        // Rounding matters because the table holds floats: 1.3f is slightly below 1.3, so 1.3f /
        // 0.05 is about 25.999999, and truncation would run 25 steps instead of 26.
        const long steps = std::lround(seconds / 0.05);
        for (long i = 0; i < steps; ++i) node->update(0.05f);
    }

    // Walks the whole registry and compares type names. Callers compare the result with an earlier
    // count instead of a fixed number, so atlases that are already alive don't disturb them.
    static std::size_t liveOfType(const std::string& type) {
        std::size_t n = 0;
        for (const auto& o : registry::live()) n += o.type == type ? 1 : 0;
        return n;
    }

    // Tests that rely on per-frame updates add their nodes here and call stepFrames. A node left
    // out of the scene advances through direct update() calls, which keeps its clock under the
    // test's control.
    SceneRoot* scene = nullptr;

private:
    std::size_t m_baseline = 0;
};

}  // namespace

// ---- queue rules --------------------------------------------------------------------------------

struct QueueOp {
    // Set and Add use name and loop. Mix uses name as the animation mixed to, always from walk.
    // Advance and Empty read neither, which is why their rows carry an empty name.
    enum Kind { Set, Add, Advance, Mix, Empty } kind;
    const char* name;
    bool loop;
    float value;  // Add: delay; Advance: seconds; Mix: seconds (walk -> name); Empty: mix
};

// Worked numbers: walk lasts 2.0, so delay 0 behind it with a 0.25 mix gives 2.0 - 0.25 = 1.75.
// Idle looping since 0 and 1.3 s in ends its current loop at 2.0. Behind tap (0 to 0.5) and a
// queued walk (0.5 to 2.5), a delay of 0.3 gives 0.5 + 0.3 = 0.8 and a delay of 0 gives 2.5.
// Behind a tap that finished at 0.5, a call made at 1.0 starts at 1.0.
TEST_F(SkeletonTest, QueuedEntriesStartByTheDelayRules) {
    using Op = QueueOp;
    struct Case {
        const char* title;
        std::vector<QueueOp> ops;
        double expectStart;  // on the node's update clock; the target is the last Set/Add
    };
    // tap = 0.5 s, idle = 1.0 s, walk = 2.0 s.
    const std::vector<Case> cases = {
        {"delay > 0 counts from the previous entry's start",
         {{Op::Set, "walk", false, 0}, {Op::Advance, "", false, 0.3f}, {Op::Add, "idle", false, 0.5f}},
         0.5},
        {"delay 0 is the previous entry's end", {{Op::Set, "tap", false, 0}, {Op::Add, "idle", false, 0}},
         0.5},
        {"a negative delay counts back from the end",
         {{Op::Set, "walk", false, 0}, {Op::Add, "idle", false, -0.5f}}, 1.5},
        {"delay <= 0 also subtracts the mix",
         {{Op::Mix, "idle", false, 0.25f}, {Op::Set, "walk", false, 0}, {Op::Add, "idle", false, 0}},
         1.75},
        {"delay > 0 ignores the mix",
         {{Op::Mix, "idle", false, 0.25f}, {Op::Set, "walk", false, 0}, {Op::Add, "idle", false, 0.5f}},
         0.5},
        {"a looping previous entry ends with its current loop",
         {{Op::Set, "idle", true, 0}, {Op::Advance, "", false, 1.3f}, {Op::Add, "tap", false, 0}}, 2.0},
        {"behind a queued entry, delay > 0 counts from its start",
         {{Op::Set, "tap", false, 0}, {Op::Add, "walk", false, 0}, {Op::Add, "idle", false, 0.3f}}, 0.8},
        {"behind a queued entry, delay 0 is its end",
         {{Op::Set, "tap", false, 0}, {Op::Add, "walk", false, 0}, {Op::Add, "idle", false, 0}}, 2.5},
        {"an empty track counts the delay from the call",
         {{Op::Advance, "", false, 0.4f}, {Op::Add, "idle", false, 0.6f}}, 1.0},
        {"a track emptied with mix 0 counts from the call, not from the old start",
         {{Op::Set, "walk", false, 0},
          {Op::Advance, "", false, 0.5f},
          {Op::Empty, "", false, 0},
          {Op::Add, "idle", false, 0.3f}},
         0.8},
        {"an empty track with a negative delay starts now",
         {{Op::Advance, "", false, 0.2f}, {Op::Add, "idle", false, -1.0f}}, 0.2},
        {"never before the call, behind a finished entry",
         {{Op::Set, "tap", false, 0}, {Op::Advance, "", false, 1.0f}, {Op::Add, "idle", false, 0}}, 1.0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.title);
        // A new node per case puts the clock back to 0 and drops the mixes of earlier cases. The
        // row with a queued walk and delay 0 expects 2.5, which a leftover walk to idle mix of
        // 0.25 would turn into 2.25.
        SkeletonNode* node = cat();
        ASSERT_NE(node, nullptr);
        TrackState* target = nullptr;
        for (const auto& op : tc.ops) {
            switch (op.kind) {
                case Op::Set: target = node->setAnimation(0, op.name, op.loop); break;
                case Op::Add: target = node->addAnimation(0, op.name, op.loop, op.value); break;
                case Op::Advance: advance(node, op.value); break;
                // Rows list Mix ahead of the Add it affects, since the operations run strictly in
                // table order.
                case Op::Mix: ASSERT_TRUE(node->setMix("walk", op.name, op.value)); break;
                // The null result belongs to mix 0, the one value the table uses: the track is
                // emptied at once and there is no entry to return.
                case Op::Empty: EXPECT_EQ(node->setEmptyAnimation(0, op.value), nullptr); break;
            }
        }
        // Guards the loop below against a row without Set or Add. The loop also stops at 10 s on
        // the node's clock, so an entry that doesn't start fails the checks instead of hanging the
        // run.
        ASSERT_NE(target, nullptr);
        while (!target->hasStarted() && node->updateClock() < 10.0) node->update(0.05f);
        // The tolerance is far smaller than the 0.05 s step, so a start time rounded to the
        // following update would be caught.
        EXPECT_NEAR(target->startTime(), tc.expectStart, 1e-4);
        // Compares pointers: the entry returned when it was queued is the same object that later
        // becomes current.
        EXPECT_EQ(node->current(0), target);
    }
}

TEST_F(SkeletonTest, FinishedEntriesHoldTheirLastFrameAndStayCurrent) {
    SkeletonNode* node = cat();
    ASSERT_NE(node, nullptr);
    int completes = 0;
    int ends = 0;
    node->setCompleteListener([&](TrackState*) { ++completes; });
    node->setEndListener([&](TrackState*) { ++ends; });

    TrackState* tap = node->setAnimation(0, "tap", false);
    ASSERT_NE(tap, nullptr);
    // One update that overshoots the 0.5 s animation by far must still report a single completion.
    node->update(100.f);  // applies the pose at once
    node->update(1.f);
    EXPECT_EQ(node->current(0), tap);
    EXPECT_EQ(tap->name(), "tap");
    EXPECT_TRUE(tap->isComplete());
    // The two clocks part here. Animation time stops at the length, 0.5, while track time keeps
    // adding up: 100 + 1 = 101.
    EXPECT_FLOAT_EQ(tap->animationTime(), 0.5f);
    EXPECT_FLOAT_EQ(tap->trackTime(), 101.f);
    EXPECT_EQ(completes, 1);
    // Finishing is not ending. The end listener stays silent because nothing has replaced or
    // cleared the entry.
    EXPECT_EQ(ends, 0);

    // A looping entry completes at the end of every loop and stays current too.
    TrackState* idle = node->setAnimation(1, "idle", true);
    // Drops the completion tap has already reported. Tap stays on track 0 during the loop below,
    // so a repeated completion from it would push the count above 2.
    completes = 0;
    for (int i = 0; i < 10; ++i) node->update(0.25f);
    // Ten steps of 0.25 s make 2.5 s. The 1 s loop ends at 1.0 and 2.0, which gives two
    // completions and leaves the animation 0.5 s into its third loop.
    EXPECT_EQ(completes, 2);
    EXPECT_NEAR(idle->animationTime(), 0.5f, 1e-5);
    EXPECT_EQ(node->current(1), idle);
    EXPECT_EQ(ends, 0);
}

TEST_F(SkeletonTest, DurationsIgnoreTimeScalesWhichOnlySpeedUpTime) {
    struct Case {
        const char* title;
        float nodeScale;
        float entryScale;
        const char* anim;
        float length;
        bool hidden;
        int expectFrames;  // per-frame updates until the entry completes
    };
    const std::vector<Case> cases = {
        {"no scaling", 1.f, 1.f, "idle", 1.0f, false, 60},
        {"node scale", 1.3f, 1.f, "walk", 2.0f, false, 93},
        {"hidden nodes advance too", 2.f, 1.f, "idle", 1.0f, true, 30},
        {"entry scale slows down", 1.f, 0.5f, "tap", 0.5f, false, 60},
        {"both scales multiply", 1.18f, 2.f, "walk", 2.0f, false, 51},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.title);
        SkeletonNode* node = cat();
        ASSERT_NE(node, nullptr);
        node->setVisible(!tc.hidden);
        scene->addChild(node);
        node->setTimeScale(tc.nodeScale);
        TrackState* e = node->setAnimation(0, tc.anim, false);
        ASSERT_NE(e, nullptr);
        // The entry's scale belongs to the TrackState, so it can be set once setAnimation has
        // returned one. Both scales are in place before the first frame, otherwise part of the
        // animation would run unscaled.
        e->setTimeScale(tc.entryScale);
        int frames = 0;
        // The cap turns an entry that doesn't complete into a wrong frame count rather than an
        // endless loop.
        while (!e->isComplete() && frames < 300) {
            rt().stepFrames(1);
            ++frames;
        }
        EXPECT_EQ(frames, tc.expectFrames);
        // Both lengths are unscaled: walk reports 2.0 even when the node plays it in about 1.54 s.
        EXPECT_FLOAT_EQ(e->duration(), tc.length);
        EXPECT_FLOAT_EQ(node->animationDuration(tc.anim), tc.length);
        // Comes after the last use of node and e. The stepped frames have used up the factory's
        // reference, so leaving the scene releases the node and its entries.
        node->removeFromParent();
    }
}

// ---- listeners ----------------------------------------------------------------------------------

TEST_F(SkeletonTest, ListenersFireInsideUpdatesInStartCompleteEndOrder) {
    SkeletonNode* node = cat();
    ASSERT_NE(node, nullptr);
    std::vector<std::string> seen;
    // Builds a listener that writes a line such as "node start tap". The inner lambda copies the
    // two literal pointers, which outlive the call to note, and refers to the one shared list, so
    // lines from all listeners keep their order.
    auto note = [&seen](const char* who, const char* what) {
        return [&seen, who, what](TrackState* e) {
            seen.push_back(std::string(who) + " " + what + " " + e->name());
        };
    };
    node->setStartListener(note("node", "start"));
    node->setCompleteListener(note("node", "complete"));
    node->setEndListener(note("node", "end"));

    // Tap gets listeners of its own and idle doesn't, so the expected list pairs an entry line
    // with a node line for tap and has node lines alone for idle and walk.
    TrackState* tap = node->setAnimation(0, "tap", false);
    ASSERT_NE(tap, nullptr);
    tap->setStartListener(note("entry", "start"));
    tap->setCompleteListener(note("entry", "complete"));
    tap->setEndListener(note("entry", "end"));
    ASSERT_NE(node->addAnimation(0, "idle", true, 0.f), nullptr);
    EXPECT_TRUE(seen.empty()) << "nothing fires outside an update";

    // 0.25 + 0.25 is exact in binary, so tap's 0.5 s end falls exactly on the second update and
    // not one update later.
    node->update(0.25f);
    node->update(0.25f);  // tap reaches its end: idle takes over in the same update
    EXPECT_EQ(node->current(0)->name(), "idle");
    EXPECT_EQ(tap->name(), "tap") << "an ended entry stays readable until the next update";
    // One full second takes idle through its first loop, which adds the eighth line, "node
    // complete idle". Tap is not read again after this call.
    node->update(1.0f);
    node->setAnimation(0, "walk", false);
    // Setting walk replaces idle right away, but the count taken here shows that no listener has
    // run yet. The next update then delivers idle's end followed by walk's start.
    const std::size_t beforeUpdate = seen.size();
    node->update(0.1f);

    const std::vector<std::string> expected = {
        "entry start tap",  "node start tap",  "entry complete tap", "node complete tap",
        "entry end tap",    "node end tap",    "node start idle",    "node complete idle",
        "node end idle",    "node start walk",
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(beforeUpdate, 8u) << "the replaced entry's end waits for the update";
}

TEST_F(SkeletonTest, ListenersMayChainAndRemoveTheirOwnNode) {
    // In the scene, per frame: tap's completion starts idle, whose start arrives one update later.
    SkeletonNode* node = cat();
    ASSERT_NE(node, nullptr);
    scene->addChild(node);
    std::vector<std::string> seen;
    node->setStartListener([&](TrackState* e) {
        seen.push_back(e->name() + "@" + std::to_string(rt().frameIndex()));
    });
    // Listens for tap by name because idle completes too, at the end of each loop, and would
    // otherwise restart itself. The capture is a plain pointer: a counted Ref stored in the node's
    // own listener would keep the node alive and break the checks below.
    node->setCompleteListener([node](TrackState* e) {
        if (e->name() == "tap") node->setAnimation(0, "idle", true);
    });
    // The animation set now starts in the next frame, whose index is one higher than the current
    // one.
    const std::uint64_t first = rt().frameIndex() + 1;
    node->setAnimation(0, "tap", false);
    // Tap's 0.5 s take 30 frames, so it completes in frame first + 29. Idle is set there and
    // reports its start one update later, in frame first + 30, the 31st.
    rt().stepFrames(31);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "tap@" + std::to_string(first));
    EXPECT_EQ(seen[1], "idle@" + std::to_string(first + 30));

    // The idle entry's end listener removes the node during the per-frame update; the scene
    // held the last reference.
    node->current(0)->setEndListener([node](TrackState*) { node->removeFromParent(); });
    // Replacing idle queues its end but fires nothing, so the node is still alive on the next
    // line. The frame after that runs the end listener, which removes it.
    node->setAnimation(0, "walk", false);
    EXPECT_TRUE(registry::isAlive(node));
    rt().stepFrames(1);
    EXPECT_FALSE(registry::isAlive(node));

    // The same from an explicit update called by game code.
    SkeletonNode* other = cat();
    ASSERT_NE(other, nullptr);
    scene->addChild(other);
    rt().stepFrames(1);  // the factory's pool reference is gone: only the scene holds it
    other->setAnimation(0, "tap", false);
    other->setCompleteListener([other](TrackState*) {
        other->removeFromParent();
        other->clearTracks();  // still alive while its update runs
    });
    // One second runs past tap's 0.5 s, so the completion listener runs inside this call. The node
    // has to survive until update returns and is released then.
    other->update(1.f);
    // From here the pointer serves as a key for the registry and must not be followed.
    EXPECT_FALSE(registry::isAlive(other));
    EXPECT_EQ(scene->childCount(), 0u);
}

// ---- data: strict and synthesized ---------------------------------------------------------------

TEST_F(SkeletonTest, StrictAndSynthesizedData) {
    // A name that doesn't exist is expected to have length 0, and both setAnimation and
    // addAnimation return null for it.
    struct AnimProbe {
        const char* name;
        bool exists;
        float length;
    };
    struct SkinProbe {
        const char* name;
        bool ok;
    };
    struct Case {
        const char* title;
        assets::Mode mode;
        const char* skel;
        const char* atlas;
        bool made;
        std::vector<AnimProbe> anims;
        std::vector<SkinProbe> skins;
        Rect bounds;
        Size content;
    };
    const std::vector<Case> cases = {
        {"synthesized: any animation lasts 1 s, any skin",
         assets::Mode::Synthesize, "fx/unknown.skel", "fx/unknown.atlas", true,
         {{"anything", true, 1.0f}}, {{"whatever", true}, {"", false}},
         Rect(-50, -50, 100, 100), Size(0, 0)},
        {"strict: an unknown file gives null", assets::Mode::Strict, "fx/unknown.skel",
         "fx/unknown.atlas", false, {}, {}, Rect(), Size()},
        {"strict: only the manifest's names", assets::Mode::Strict, "fx/cat.skel", "fx/cat.atlas",
         true, {{"walk", true, 2.0f}, {"tap", true, 0.5f}, {"nope", false, 0.f}},
         {{"01", true}, {"03", false}, {"default", true}},
         Rect(-50, 0, 100, 200), Size(80, 120)},
        {"strict: JSON skeletons too", assets::Mode::Strict, "fx/cat.json", "fx/cat.atlas", true,
         {{"idle", true, 1.0f}, {"nope", false, 0.f}}, {}, Rect(-50, 0, 100, 200), Size(80, 120)},
        {"synthesize mode lets an unlisted name resolve", assets::Mode::Synthesize, "fx/cat.skel",
         "fx/cat.atlas", true, {{"nope", true, 1.0f}, {"walk", true, 2.0f}}, {{"03", true}},
         Rect(-50, 0, 100, 200), Size(80, 120)},
        {"a manifest missing line", assets::Mode::Synthesize, "fx/lost.skel", "fx/lost.atlas",
         false, {}, {}, Rect(), Size()},
        {"a missing atlas", assets::Mode::Synthesize, "fx/cat.skel", "fx/lost.atlas", false, {}, {},
         Rect(), Size()},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.title);
        // Set before the node is created, because the mode decides whether an unknown skeleton or
        // atlas resolves at all.
        assets::setMode(tc.mode);
        // Cleared per case, so a failed creation has to log something itself and can't pass on an
        // earlier case's lines.
        logging::clearJournal();
        const std::string skel = tc.skel;
        // The length test comes first because size() is unsigned: for a shorter name size() - 5
        // would wrap round and substr would throw. For "fx/cat.json", 11 characters, substr(6)
        // gives ".json".
        SkeletonNode* node = skel.size() > 5 && skel.substr(skel.size() - 5) == ".json"
                                 ? SkeletonNode::createFromJson(tc.skel, tc.atlas)
                                 : SkeletonNode::createFromFiles(tc.skel, tc.atlas);
        ASSERT_EQ(node != nullptr, tc.made);
        if (!node) {
            EXPECT_FALSE(logging::journal().empty());
            continue;
        }
        for (const auto& a : tc.anims) {
            SCOPED_TRACE(a.name);
            TrackState* e = node->setAnimation(0, a.name, false);
            EXPECT_EQ(e != nullptr, a.exists);
            // Queued on track 1, so the entry just set on track 0 stays as it is for the duration
            // check below.
            EXPECT_EQ(node->addAnimation(1, a.name, false, 0.f) != nullptr, a.exists);
            EXPECT_FLOAT_EQ(node->animationDuration(a.name), a.length);
            if (e) {
                EXPECT_FLOAT_EQ(e->duration(), a.length);
            }
        }
        for (const auto& s : tc.skins) {
            SCOPED_TRACE(s.name);
            // Remembered because a refused skin must leave the current one in place: in Strict,
            // "03" fails and skin() still returns "01".
            const std::string before = node->skin();
            EXPECT_EQ(node->setSkin(s.name), s.ok);
            EXPECT_EQ(node->skin(), s.ok ? std::string(s.name) : before);
        }
        EXPECT_EQ(node->contentSize(), tc.content);
        // The node has no position, scale or rotation of its own here, so the box equals the
        // skeleton's bounds unchanged.
        const Rect box = node->boundingBox();
        EXPECT_FLOAT_EQ(box.origin.x, tc.bounds.origin.x);
        EXPECT_FLOAT_EQ(box.origin.y, tc.bounds.origin.y);
        EXPECT_FLOAT_EQ(box.size.width, tc.bounds.size.width);
        EXPECT_FLOAT_EQ(box.size.height, tc.bounds.size.height);
    }
}

TEST_F(SkeletonTest, UnknownAnimationLeavesTheTrackAlone) {
    // Strict is needed: in Synthesize "nope" would resolve to a made-up one-second animation and
    // nothing would be refused.
    assets::setMode(assets::Mode::Strict);
    SkeletonNode* node = cat();
    ASSERT_NE(node, nullptr);
    TrackState* walk = node->setAnimation(0, "walk", true);
    node->addAnimation(0, "idle", false, 0.f);
    EXPECT_EQ(node->setAnimation(0, "nope", false), nullptr);
    EXPECT_EQ(node->current(0), walk);
    EXPECT_EQ(node->queued(0).size(), 1u) << "the refused call must not clear the queue";
    // Uses a valid animation name, so the negative track index is the only reason for the null.
    EXPECT_EQ(node->setAnimation(-1, "walk", false), nullptr);
}

// ---- shared mix data and the data objects -------------------------------------------------------

TEST_F(SkeletonTest, SharedMixDataAndDisposalInTheGamesOrder) {
    const std::size_t atlasesBefore = liveOfType("skel::Atlas");
    // Each object is built from the one before it: atlas, loader, skeleton data, mix data.
    skel::Atlas* atlas = skel::loadAtlas("fx/cat.atlas");
    skel::AttachmentLoader* loader = skel::makeAttachmentLoader(atlas);
    skel::SkeletonData* data = skel::readBinary(loader, "fx/cat.skel", 1.f);
    skel::MixData* mix = skel::makeMixData(data);
    ASSERT_TRUE(atlas && loader && data && mix);
    EXPECT_EQ(liveOfType("skel::Atlas"), atlasesBefore + 1) << "undisposed objects are visible";

    SkeletonNode* a = SkeletonNode::createWithData(data);
    SkeletonNode* b = SkeletonNode::createWithData(data);
    SkeletonNode* alone = SkeletonNode::createWithData(data);
    ASSERT_TRUE(a && b && alone);
    EXPECT_TRUE(a->setMixData(mix));
    EXPECT_TRUE(b->setMixData(mix));
    // Set through a and read through b, which shows that the two nodes use one mix object. The
    // third node was given none and still reports 0.
    EXPECT_TRUE(a->setMix("walk", "idle", 0.25f));
    EXPECT_FLOAT_EQ(b->mixData()->mix("walk", "idle"), 0.25f);
    EXPECT_FLOAT_EQ(alone->mixData()->mix("walk", "idle"), 0.f);

    // The game disposes while the nodes live on; a node keeps what it uses.
    skel::disposeMixData(mix);
    skel::disposeSkeletonData(data);
    skel::disposeAttachmentLoader(loader);
    skel::disposeAtlas(atlas);
    EXPECT_EQ(liveOfType("skel::Atlas"), atlasesBefore);
    skel::disposeAtlas(atlas);  // twice: logged, not fatal
    // The second disposal must not take away a reference held by a or b, so the mix data has to
    // stay alive.
    skel::disposeMixData(mix);
    EXPECT_TRUE(registry::isAlive(mix));

    // Plays on the nodes after all four objects were disposed. For b the shared mix shortens the
    // wait to 2.0 - 0.25 = 1.75, while the node without it starts idle at walk's end, 2.0.
    for (SkeletonNode* n : {b, alone}) {
        n->setAnimation(0, "walk", false);
        TrackState* idle = n->addAnimation(0, "idle", false, 0.f);
        ASSERT_NE(idle, nullptr);
        while (!idle->hasStarted() && n->updateClock() < 5.0) n->update(0.05f);
        EXPECT_NEAR(idle->startTime(), n == b ? 1.75 : 2.0, 1e-4);
        EXPECT_FLOAT_EQ(idle->mix(), n == b ? 0.25f : 0.f);
    }

    // Mix data of another skeleton is refused.
    SkeletonNode* fish = SkeletonNode::createFromFiles("fx/fish.skel", "fx/fish.atlas");
    ASSERT_NE(fish, nullptr);
    EXPECT_FALSE(fish->setMixData(a->mixData()));
    EXPECT_FALSE(fish->setMixData(nullptr));
}

TEST_F(SkeletonTest, OwnedDataGoesWithItsNode) {
    skel::Atlas* atlas = skel::loadAtlas("fx/fish.atlas");
    skel::AttachmentLoader* loader = skel::makeAttachmentLoader(atlas);
    skel::SkeletonData* data = skel::readJson(loader, "fx/fish.json", 0.5f);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->format(), skel::Format::Json);
    EXPECT_EQ(skel::readBinary(loader, "fx/fish.skel", 0.f), nullptr) << "scale must be > 0";
    EXPECT_EQ(skel::readBinary(nullptr, "fx/fish.skel", 1.f), nullptr);
    EXPECT_EQ(skel::makeAttachmentLoader(nullptr), nullptr);

    {
        // Passing true hands the data to the node. The Ref keeps the node alive inside this block,
        // and closing the block gives that hold up.
        Ref<SkeletonNode> node(SkeletonNode::createWithData(data, true));
        ASSERT_TRUE(node);
        skel::disposeSkeletonData(data);  // handed over: ignored with a log line
        EXPECT_TRUE(registry::isAlive(data));
        EXPECT_EQ(SkeletonNode::createWithData(data, true), nullptr) << "cannot be handed over twice";
    }
    // The factory's reference outlives the block, so a frame has to pass before the node goes and
    // takes the data along.
    rt().stepFrames(1);
    EXPECT_FALSE(registry::isAlive(data)) << "the owning node took the data with it";
    // Handing over the data didn't include the loader and the atlas. They are still the test's to
    // dispose of, or TearDown would count them as left alive.
    skel::disposeAttachmentLoader(loader);
    skel::disposeAtlas(atlas);
}

// ---- geometry -------------------------------------------------------------------------------------

TEST_F(SkeletonTest, BoundingBoxIsTheManifestBoundsThroughTheNodeTransform) {
    // The box is bounds x read scale x node scale, then rotated, then moved. Mirrored: x 0..100
    // becomes -100..0, and position 200 makes it 100..200. Rotated by 90 clockwise, a point (x, y)
    // goes to (y, -x), so the 100 x 50 box covers x 0..50 and y -100..0.
    struct Case {
        const char* title;
        const char* skel;
        float dataScale;
        float sx, sy, rotation;
        Vec2 position;
        Rect expected;
    };
    const std::vector<Case> cases = {
        {"placed", "fx/cat", 1.f, 1.f, 1.f, 0.f, {100, 50}, Rect(50, 50, 100, 200)},
        {"node scale", "fx/cat", 1.f, 0.5f, 0.5f, 0.f, {100, 50}, Rect(75, 50, 50, 100)},
        {"read scale", "fx/cat", 2.f, 1.f, 1.f, 0.f, {0, 0}, Rect(-100, 0, 200, 400)},
        {"mirrored", "fx/fish", 1.f, -1.f, 1.f, 0.f, {200, 0}, Rect(100, 0, 100, 50)},
        {"rotated clockwise", "fx/fish", 1.f, 1.f, 1.f, 90.f, {0, 0}, Rect(0, -100, 50, 100)},
        {"synthesized bounds", "fx/other", 1.f, 1.f, 1.f, 0.f, {10, 10}, Rect(-40, -40, 100, 100)},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.title);
        const std::string base = tc.skel;
        SkeletonNode* node = SkeletonNode::createFromFiles(base + ".skel", base + ".atlas", tc.dataScale);
        ASSERT_NE(node, nullptr);
        node->setPosition(tc.position);
        node->setScale(tc.sx, tc.sy);
        node->setRotation(tc.rotation);
        const Rect box = node->boundingBox();
        // A tolerance is needed because the sine and cosine of 90 degrees leave small float
        // residues.
        EXPECT_NEAR(box.origin.x, tc.expected.origin.x, 1e-3);
        EXPECT_NEAR(box.origin.y, tc.expected.origin.y, 1e-3);
        EXPECT_NEAR(box.size.width, tc.expected.size.width, 1e-3);
        EXPECT_NEAR(box.size.height, tc.expected.size.height, 1e-3);
    }
}

// ---- emptying and clearing ------------------------------------------------------------------------

TEST_F(SkeletonTest, EmptyAnimationsMixOutThenLeaveTheTrackEmpty) {
    SkeletonNode* node = cat();
    ASSERT_NE(node, nullptr);
    std::vector<std::string> ended;
    node->setEndListener([&](TrackState* e) { ended.push_back(e->name()); });
    node->setAnimation(0, "walk", false);
    node->setAnimation(1, "idle", true);
    node->update(0.1f);

    // The empty entries become current at once, while the ends of walk and idle wait for the next
    // update.
    node->setEmptyAnimations(0.2f);
    ASSERT_NE(node->current(0), nullptr);
    EXPECT_TRUE(node->current(0)->isEmpty());
    EXPECT_TRUE(node->current(1)->isEmpty());
    node->update(0.1f);
    EXPECT_EQ(ended, (std::vector<std::string>{"walk", "idle"}));
    EXPECT_NE(node->current(0), nullptr) << "still mixing out";
    // 0.1 + 0.15 = 0.25 s exceeds the 0.2 s mix, so both empty entries finish. Their own ends
    // bring the count from 2 to 4.
    node->update(0.15f);
    EXPECT_EQ(node->current(0), nullptr);
    EXPECT_EQ(node->current(1), nullptr);
    EXPECT_EQ(ended.size(), 4u);

    // Mix 0 empties at once; clearTracks ends everything, queued entries included.
    node->setAnimation(0, "tap", false);
    EXPECT_EQ(node->setEmptyAnimation(0, 0.f), nullptr);
    EXPECT_EQ(node->current(0), nullptr);
    node->setAnimation(0, "walk", false);
    node->addAnimation(0, "idle", false, 0.f);
    node->setAnimation(2, "tap", false);
    // Tap's end from the emptying above is still pending here, as no update has run since.
    // Clearing the list doesn't remove it, so it arrives first after clearTracks.
    ended.clear();
    node->clearTracks();
    EXPECT_EQ(node->current(0), nullptr);
    EXPECT_EQ(node->current(2), nullptr);
    EXPECT_TRUE(node->queued(0).empty());
    node->update(0.1f);
    EXPECT_EQ(ended, (std::vector<std::string>{"tap", "walk", "idle", "tap"}))
        << "in call order; per track the current entry before its queue";
}

// ---- recording ------------------------------------------------------------------------------------

TEST_F(SkeletonTest, CallsAreRecordedWithEntryStartTimes) {
    SkeletonNode* node = cat();
    ASSERT_NE(node, nullptr);
    node->setSkin("01");
    node->setTimeScale(1.3f);
    node->setMix("walk", "idle", 0.2f);
    TrackState* walk = node->setAnimation(0, "walk", true);
    // Called on the entry, yet it must appear in the node's call list as EntryTimeScale.
    walk->setTimeScale(2.f);
    node->addAnimation(0, "idle", false, 0.5f);
    // Consecutive updates with the same step are folded into one record with a count, while the
    // 100 s update gets its own. That makes 11 records out of 13 calls.
    for (int i = 0; i < 3; ++i) node->update(kFrameDt);
    node->update(100.f);
    node->setEmptyAnimations(0.3f);
    node->clearTrack(0);
    node->clearTracks();

    using K = SkeletonCall::Kind;
    const std::vector<K> kinds = {K::Skin,   K::TimeScale, K::Mix,        K::SetAnimation,
                                  K::EntryTimeScale, K::AddAnimation, K::Update, K::Update,
                                  K::SetEmpties, K::ClearTrack, K::ClearTracks};
    const auto& calls = node->calls();
    // Fatal on a mismatch, because the checks below index straight into the list.
    ASSERT_EQ(calls.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(calls[i].kind, kinds[i]) << i;

    EXPECT_EQ(calls[0].name, "01");
    EXPECT_FLOAT_EQ(calls[1].value, 1.3f);
    EXPECT_EQ(calls[2].other, "idle");
    EXPECT_TRUE(calls[3].loop);
    EXPECT_DOUBLE_EQ(calls[3].startTime, 0.0);
    EXPECT_FALSE(calls[5].loop);
    EXPECT_FLOAT_EQ(calls[5].value, 0.5f);
    // walk runs at 1.3 x 2 = 2.6: it reaches 0.5 s of its own time 0.5 / 2.6 s into the clock.
    EXPECT_NEAR(calls[5].startTime, 0.5 / 2.6, 1e-5);
    EXPECT_EQ(calls[6].count, 3u);
    EXPECT_FLOAT_EQ(calls[6].value, kFrameDt);
    EXPECT_FLOAT_EQ(calls[7].value, 100.f);
    // The clock adds up the raw steps passed to update and ignores the node's 1.3 time scale.
    EXPECT_DOUBLE_EQ(node->updateClock(), 3.0 * kFrameDt + 100.0);
}
