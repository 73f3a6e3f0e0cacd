// The skeleton cache: data read once per name (whatever the folder), nodes on shared data and
// shared mixes, the timing of one-shot effects (delayed or not, looping or not, under a time
// scale), a parent removed before the delay, and missing files in strict mode leaving nothing
// cached until they exist.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "fx/SpineManager.h"
#include "platform/assets.h"
#include "platform/node.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "platform/testing/harness.h"

namespace {

using platform::SkeletonNode;
using platform::Vec2;

constexpr int kFps = 60;

// "burst" exists in two folders with different lengths; "quick" is shorter than the grow.
constexpr const char* kManifest =
    "skeleton fx/a/burst anims animation=0.5,other=0.25\n"
    "skeleton fx/b/burst anims animation=2.0,other=1.0\n"
    "skeleton fx/a/quick anims animation=0.05\n";

// Builds a scene with one layer that the effects are placed on.
class SceneApp : public platform::AppHooks {
public:
    explicit SceneApp(platform::Node** parent) : m_parent(parent) {}
    bool didFinishLaunching() override {
        platform::SceneRoot* scene = platform::SceneRoot::create();
        *m_parent = platform::LayerNode::create();
        scene->addChild(*m_parent);
        platform::Runtime::instance().runScene(scene);
        return true;
    }
    void didEnterBackground() override {}
    void willEnterForeground() override {}

private:
    platform::Node** m_parent;
};

class SpineCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        SpineManager::destroyInstance();
        ASSERT_TRUE(h.writeAsset("assets.manifest", kManifest));
        ASSERT_TRUE(h.boot([this] { return std::make_unique<SceneApp>(&parent); }));
        ASSERT_NE(parent, nullptr);
        spines = SpineManager::getInstance();
    }
    void TearDown() override {
        SpineManager::destroyInstance();
        platform::assets::setMode(platform::assets::Mode::Synthesize);
        h.teardown();
    }

    static std::size_t liveOfType(const std::string& type) {
        std::size_t n = 0;
        for (const auto& o : platform::registry::live()) n += o.type == type ? 1 : 0;
        return n;
    }
    // The cached objects alive, one count per kind: atlas, loader, data, state data.
    static std::vector<std::size_t> liveData() {
        return {liveOfType("skel::Atlas"), liveOfType("skel::AttachmentLoader"), liveOfType("skel::SkeletonData"),
                liveOfType("skel::MixData")};
    }
    // The animations the node was told to play.
    static int starts(const SkeletonNode* node) {
        int n = 0;
        for (const platform::SkeletonCall& call : node->calls()) {
            n += call.kind == platform::SkeletonCall::Kind::SetAnimation ? 1 : 0;
        }
        return n;
    }
    static int framesFor(double seconds) { return static_cast<int>(std::lround(seconds * kFps)); }

    platform::test::Harness h;
    platform::Node* parent = nullptr;
    SpineManager* spines = nullptr;
};

// ---- the shared instance --------------------------------------------------------------------------

TEST_F(SpineCacheTest, SharedInstanceIsMadeOnFirstUseAndKept) {
    SpineManager::destroyInstance();
    EXPECT_EQ(SpineManager::_sm_SharedSpineManager, nullptr);
    SpineManager* made = SpineManager::getInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(SpineManager::_sm_SharedSpineManager, made);
    EXPECT_EQ(SpineManager::getInstance(), made);

    // A cache of its own can become the shared one only while no other is.
    SpineManager own;
    EXPECT_FALSE(own.initSpineManager());
    EXPECT_EQ(SpineManager::getInstance(), made);
    SpineManager::destroyInstance();
    EXPECT_TRUE(own.initSpineManager());
    EXPECT_EQ(SpineManager::getInstance(), &own);
    SpineManager::_sm_SharedSpineManager = nullptr;
}

// ---- loading once per name ------------------------------------------------------------------------

TEST_F(SpineCacheTest, SecondMakeOfANameReadsNoFile) {
    // "fx/c/plain" has no manifest entry: every read of it is synthesized and journaled.
    SkeletonNode* first = spines->MakeSpine("fx/c/", "plain");
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(h.syntheticAssets().empty());
    for (const auto& read : h.syntheticAssets()) EXPECT_EQ(read.name, "fx/c/plain");

    // Clearing the journal forgets the kept look-ups, so any new read would be journaled again.
    h.clearJournals();
    platform::assets::clearSyntheticJournal();
    SkeletonNode* second = spines->MakeSpine("fx/c/", "plain");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(h.syntheticAssets().empty());
    EXPECT_EQ(second->data(), first->data());
    EXPECT_FALSE(second->data()->isOwnedByNode());
    EXPECT_EQ(liveData(), (std::vector<std::size_t>{1, 1, 1, 1}));

    // In strict mode, too: once cached, the files may even go away.
    platform::assets::setMode(platform::assets::Mode::Strict);
    SkeletonNode* strictFirst = spines->MakeSpine("fx/a/", "burst");
    ASSERT_NE(strictFirst, nullptr);
    ASSERT_TRUE(h.writeAsset("assets.manifest", "missing fx/a/burst*\n"));
    SkeletonNode* strictSecond = spines->MakeSpine("fx/a/", "burst");
    ASSERT_NE(strictSecond, nullptr);
    EXPECT_EQ(strictSecond->data(), strictFirst->data());
}

TEST_F(SpineCacheTest, NameFromAnotherFolderYieldsTheFirstFoldersData) {
    SkeletonNode* a = spines->MakeSpine("fx/a/", "burst");
    ASSERT_NE(a, nullptr);
    SkeletonNode* b = spines->MakeSpine("fx/b/", "burst");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->data(), a->data());
    EXPECT_EQ(b->data()->key(), "fx/a/burst");
    EXPECT_FLOAT_EQ(b->animationDuration("animation"), 0.5f);
    EXPECT_EQ(liveOfType("skel::SkeletonData"), 1u);

    // The effect placed from the other folder lives as long as the first folder's animation.
    SkeletonNode* placed = spines->MakeSpine_Delay("fx/b/", "burst", parent, 5, Vec2(), 1.f, 1.f, 1.f, "animation",
                                                   0.f, false);
    ASSERT_NE(placed, nullptr);
    platform::Ref<SkeletonNode> held(placed);
    EXPECT_EQ(placed->data()->key(), "fx/a/burst");
    h.step(framesFor(0.5) + 2);
    EXPECT_EQ(placed->parent(), nullptr);
}

TEST_F(SpineCacheTest, NodesOfOneNameShareTheirMixes) {
    SkeletonNode* one = spines->MakeSpine("fx/a/", "burst");
    SkeletonNode* two = spines->MakeSpine("fx/a/", "burst");
    SkeletonNode* placed = spines->MakeSpine_Delay("fx/a/", "burst", parent, 0, Vec2(), 1.f, 1.f, 1.f, "animation",
                                                   0.f, true);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(one->mixData(), two->mixData());
    EXPECT_EQ(placed->mixData(), one->mixData());

    ASSERT_TRUE(one->setMix("animation", "other", 0.2f));
    EXPECT_FLOAT_EQ(two->mixData()->mix("animation", "other"), 0.2f);
    EXPECT_FLOAT_EQ(placed->mixData()->mix("animation", "other"), 0.2f);
    // A queued entry of the other node takes the mix set through the first.
    platform::TrackState* queued = placed->addAnimation(0, "other", false, 0.f);
    ASSERT_NE(queued, nullptr);
    EXPECT_FLOAT_EQ(queued->mix(), 0.2f);
}

TEST_F(SpineCacheTest, CachedDataOutlivesTheCacheOnlyInItsNodes) {
    SkeletonNode* node = spines->MakeSpine_Delay("fx/a/", "burst", parent, 0, Vec2(), 1.f, 1.f, 1.f, "animation",
                                                 0.f, true);
    ASSERT_NE(node, nullptr);
    SpineManager::destroyInstance();
    // The playing node keeps its data and state data; the cache's atlas and loader are gone.
    EXPECT_EQ(liveData(), (std::vector<std::size_t>{0, 0, 1, 1}));
    EXPECT_TRUE(node->data()->isDisposed());
    h.step(3);
    node->removeFromParent();
    h.step(1);
    EXPECT_EQ(liveData(), (std::vector<std::size_t>{0, 0, 0, 0}));
}

// ---- one-shot effects -----------------------------------------------------------------------------

TEST_F(SpineCacheTest, OneShotEffectsShowAndLeaveOnTime) {
    struct Case {
        const char* title;
        const char* name;
        float delay;
        bool loop;
        float timeScale;
        double shownAt;    // seconds after the call
        double removedAt;  // seconds after the call; < 0 = stays
    };
    const Case cases[] = {
        {"delayed with the loop flag plays once", "burst", 0.3f, true, 1.f, 0.3, 0.8},
        {"delayed under time scale 2 stays the normal length", "burst", 0.3f, false, 2.f, 0.3, 0.8},
        {"delayed and shorter than the grow stays 0.1 s", "quick", 0.3f, false, 1.f, 0.3, 0.4},
        {"at once under time scale 2 leaves after the normal-speed length", "burst", 0.f, false, 2.f, 0.0, 0.5},
        {"at once and shorter than the grow stays 0.1 s", "quick", 0.f, false, 1.f, 0.0, 0.1},
        {"a negative delay plays at once", "burst", -1.f, false, 1.f, 0.0, 0.5},
        {"at once and looping stays", "burst", 0.f, true, 1.f, 0.0, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const Vec2 at(40.f, -30.f);
        SkeletonNode* node = spines->MakeSpine_Delay("fx/a/", c.name, parent, 7, at, 0.5f, 1.5f, c.timeScale,
                                                     "animation", c.delay, c.loop);
        ASSERT_NE(node, nullptr);
        platform::Ref<SkeletonNode> held(node);
        EXPECT_EQ(node->parent(), parent);
        EXPECT_EQ(node->localZOrder(), 7);
        EXPECT_EQ(node->position(), at);
        EXPECT_FLOAT_EQ(node->scale(), 0.5f);
        EXPECT_EQ(node->anchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(node->isVisible(), c.shownAt == 0.0);

        int shownFrame = node->isVisible() ? 0 : -1;
        int removedFrame = -1;
        const int last = framesFor(3.0);
        for (int f = 1; f <= last && removedFrame < 0; ++f) {
            h.step(1);
            if (shownFrame < 0 && node->isVisible()) {
                shownFrame = f;
                // Shown with the animation just started, once, at the entry's time scale.
                platform::TrackState* entry = node->current(0);
                ASSERT_NE(entry, nullptr);
                EXPECT_EQ(entry->name(), "animation");
                EXPECT_FALSE(entry->loop());
                EXPECT_FLOAT_EQ(entry->timeScale(), c.timeScale);
            }
            if (!node->parent()) removedFrame = f;
        }
        // Frame steps of 1/60 s may end a wait one frame late, and a start between frames
        // begins in the next one.
        EXPECT_NEAR(shownFrame, framesFor(c.shownAt), 1);
        if (c.removedAt < 0) {
            EXPECT_EQ(removedFrame, -1);
            ASSERT_NE(node->current(0), nullptr);
            EXPECT_TRUE(node->current(0)->loop());
            EXPECT_FLOAT_EQ(node->current(0)->timeScale(), c.timeScale);
            EXPECT_FLOAT_EQ(node->scale(), 1.5f);
            node->removeFromParent();
        } else {
            EXPECT_NEAR(removedFrame, framesFor(c.removedAt), 2);
            EXPECT_NEAR(removedFrame - shownFrame, framesFor(c.removedAt - c.shownAt), 1);
        }
        // Every effect played its animation exactly once.
        EXPECT_EQ(starts(node), 1);
    }
}

TEST_F(SpineCacheTest, UndelayedEffectOutstaysItsFastTrack) {
    // Under time scale 2 the track ends at 0.25 s; the node stays until 0.5 s.
    SkeletonNode* node = spines->MakeSpine_Delay("fx/a/", "burst", parent, 0, Vec2(), 1.f, 1.f, 2.f, "animation",
                                                 0.f, false);
    ASSERT_NE(node, nullptr);
    platform::Ref<SkeletonNode> held(node);
    h.step(framesFor(0.35));
    ASSERT_NE(node->current(0), nullptr);
    EXPECT_TRUE(node->current(0)->isComplete());
    EXPECT_EQ(node->parent(), parent);
    h.step(framesFor(0.2));
    EXPECT_EQ(node->parent(), nullptr);
}

TEST_F(SpineCacheTest, RemovingTheParentBeforeTheDelayCancelsTheStart) {
    platform::Node* holder = platform::LayerNode::create();
    parent->addChild(holder);
    SkeletonNode* node = spines->MakeSpine_Delay("fx/a/", "burst", holder, 0, Vec2(), 1.f, 1.f, 1.f, "animation",
                                                 0.3f, false);
    ASSERT_NE(node, nullptr);
    platform::Ref<SkeletonNode> held(node);
    // The wait runs on the parent, not on the node.
    EXPECT_EQ(h.runningActions(holder).size(), 1u);
    EXPECT_TRUE(h.runningActions(node).empty());
    h.step(framesFor(0.15));
    holder->removeFromParent();
    h.step(framesFor(1.0));
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->current(0), nullptr);
    EXPECT_EQ(starts(node), 0);

    // The node taken off a parent that stays: the start is skipped, nothing is touched.
    SkeletonNode* taken = spines->MakeSpine_Delay("fx/a/", "burst", parent, 0, Vec2(), 1.f, 1.f, 1.f, "animation",
                                                  0.3f, false);
    ASSERT_NE(taken, nullptr);
    platform::Ref<SkeletonNode> heldTaken(taken);
    taken->removeFromParent();
    h.step(framesFor(1.0));
    EXPECT_EQ(starts(taken), 0);
    EXPECT_FALSE(taken->isVisible());
}

// ---- missing data ---------------------------------------------------------------------------------

TEST_F(SpineCacheTest, MissingFilesInStrictModeCacheNothingUntilTheyExist) {
    struct Case {
        const char* title;
        const char* manifestBefore;  // added to the base manifest
        const char* manifestAfter;
        const char* fileAfter;  // written once the case fixes its files ("" = none)
        const char* log;
    };
    const Case cases[] = {
        {"no file at all", "", "", "fx/m/lost.skel", "[SpineManager] Read_SpineData: no atlas fx/m/lost.atlas"},
        {"a missing atlas", "missing fx/m/lost.atlas\n", "skeleton fx/m/lost anims animation=0.5\n", "",
         "[SpineManager] Read_SpineData: no atlas fx/m/lost.atlas"},
        {"a missing skeleton", "missing fx/m/lost.skel\n", "skeleton fx/m/lost anims animation=0.5\n", "",
         "[SpineManager] Read_SpineData: no skeleton fx/m/lost.skel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        SpineManager::destroyInstance();
        spines = SpineManager::getInstance();
        ASSERT_TRUE(h.writeAsset("assets.manifest", std::string(c.manifestBefore) + c.manifestAfter + kManifest));
        platform::assets::setMode(platform::assets::Mode::Strict);
        h.clearJournals();

        EXPECT_EQ(spines->MakeSpine("fx/m/", "lost"), nullptr);
        const std::size_t children = parent->childCount();
        EXPECT_EQ(spines->MakeSpine_Delay("fx/m/", "lost", parent, 0, Vec2(), 1.f, 1.f, 1.f, "animation", 0.3f, false),
                  nullptr);
        EXPECT_EQ(parent->childCount(), children);
        EXPECT_TRUE(h.runningActions(parent).empty());
        bool logged = false;
        for (const auto& line : h.logLines()) logged = logged || line.text == c.log;
        EXPECT_TRUE(logged) << c.log;
        h.step(1);  // drains what the failed reads released
        EXPECT_EQ(liveData(), (std::vector<std::size_t>{0, 0, 0, 0}));

        // Once the file is there, the same call succeeds.
        ASSERT_TRUE(h.writeAsset("assets.manifest", std::string(c.manifestAfter) + kManifest));
        if (*c.fileAfter) {
            ASSERT_TRUE(h.writeAsset(c.fileAfter, "skel"));
        }
        SkeletonNode* node =
            spines->MakeSpine_Delay("fx/m/", "lost", parent, 0, Vec2(), 1.f, 1.f, 1.f, "animation", 0.f, false);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->parent(), parent);
        EXPECT_EQ(liveData(), (std::vector<std::size_t>{1, 1, 1, 1}));
        node->removeFromParent();
    }
}

TEST_F(SpineCacheTest, OverlongPathIsRefusedAndCachesNothing) {
    // 120 characters of folder plus "burst.atlas" passes the 127-character limit.
    const std::string folder = "fx/" + std::string(116, 'x') + "/";
    EXPECT_EQ(spines->MakeSpine(folder.c_str(), "burst"), nullptr);
    bool logged = false;
    for (const auto& line : h.logLines()) logged = logged || line.text.find("over 127 characters") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(liveData(), (std::vector<std::size_t>{0, 0, 0, 0}));
    // A path of exactly 127 characters is read.
    const std::string fits = "fx/" + std::string(127 - 3 - 1 - 11, 'y') + "/";
    ASSERT_EQ((fits + "burst.atlas").size(), 127u);
    EXPECT_NE(spines->MakeSpine(fits.c_str(), "burst"), nullptr);
}

TEST_F(SpineCacheTest, UnknownAnimationOrNoParentPlacesNothing) {
    platform::assets::setMode(platform::assets::Mode::Strict);
    const std::size_t children = parent->childCount();
    EXPECT_EQ(spines->MakeSpine_Delay("fx/a/", "burst", parent, 0, Vec2(), 1.f, 1.f, 1.f, "nothing", 0.f, false),
              nullptr);
    EXPECT_EQ(spines->MakeSpine_Delay("fx/a/", "burst", nullptr, 0, Vec2(), 1.f, 1.f, 1.f, "animation", 0.f, false),
              nullptr);
    EXPECT_EQ(parent->childCount(), children);
    // The data itself was fine and stays cached.
    EXPECT_EQ(liveData(), (std::vector<std::size_t>{1, 1, 1, 1}));
}

}  // namespace
