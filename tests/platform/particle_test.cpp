// Particle systems: where they come from (files, maps, code), emission timing in frame steps,
// and self-removal once emission has ended and one life has passed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/action.h"
#include "platform/assets.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/particle.h"
#include "platform/runtime.h"

using namespace platform;

namespace {

// Each test runs against a freshly booted runtime with one running scene, advances time only
// through counted frame steps, and compares the frame numbers with duration and life at 60 steps
// per second. Asset mode, manifest, deny list, asset root and texture store outlive a single test,
// so TearDown puts them back and then checks the registry's live count against the one taken
// before boot. Nodes freed by their own removal are afterwards used only as addresses for
// registry::isAlive.
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before boot, so that objects made by the runtime itself also have to be gone at the
        // end of TearDown.
        m_baseline = registry::liveCount();
        m_oldRoot = files().assetRoot();
        Runtime::boot();
        assets::clearManifest();
        assets::setMode(assets::Mode::Synthesize);
        scene = SceneRoot::create();
        rt().runScene(scene);
        // One frame runs before the test body, so frame counts in the tests start from a scene
        // that has already been stepped.
        rt().stepFrames(1);
        // Lines logged while booting must not satisfy a later logged() or journal check.
        logging::clearJournal();
    }
    void TearDown() override {
        // Shutdown comes first and the live count is compared last. The test body has returned by
        // then, so a local Ref such as the one in the reset test no longer holds its node.
        Runtime::shutdown();
        assets::clearManifest();
        assets::setDenyList({});
        assets::setMode(assets::Mode::Synthesize);
        files().setAssetRoot(m_oldRoot);
        textureStore().removeAll();
        if (!m_tempDir.empty()) {
            // rmdir removes only an empty directory, so the files go first.
            for (const auto& f : m_tempFiles) std::remove(f.c_str());
            rmdir(m_tempDir.c_str());
        }
        EXPECT_EQ(registry::liveCount(), m_baseline) << "objects left alive after shutdown";
    }
    static Runtime& rt() { return Runtime::instance(); }

    // A temporary asset root holding the given files.
    void useAssetRoot(const std::vector<std::pair<std::string, std::string>>& entries) {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/particle_test_XXXXXX";
        // A fatal assertion leaves only this helper, not the calling test. m_tempDir is then still
        // empty and TearDown deletes nothing.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_tempDir = pattern;
        for (const auto& [name, text] : entries) {
            // Names must be plain file names, since no subdirectories are created. Call this once
            // per test: m_tempDir remembers a single directory for the cleanup.
            const std::string path = m_tempDir + "/" + name;
            // The temporary stream is closed at the end of this statement, so the text is on file
            // before the asset root is switched.
            std::ofstream(path, std::ios::binary) << text;
            m_tempFiles.push_back(path);
        }
        files().setAssetRoot(m_tempDir);
    }

    // Searches for a substring in the journal as it has grown since it was last cleared.
    static bool logged(const std::string& part) {
        for (const auto& l : logging::journal()) {
            if (l.text.find(part) != std::string::npos) return true;
        }
        return false;
    }

    SceneRoot* scene = nullptr;

private:
    std::size_t m_baseline = 0;
    std::string m_oldRoot;
    std::string m_tempDir;
    std::vector<std::string> m_tempFiles;
};

// Wraps key and value elements in a minimal property list. The body is inserted as it is, so it
// must already be valid XML.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

}  // namespace

// ---- emission and removal timing ------------------------------------------------------------

struct TimingCase {
    const char* title;
    // A factory rather than a node, so each system is created just before its own case steps any
    // frames.
    std::function<ParticleNode*()> make;
    bool autoRemove;
    int stopAfter;      // stopSystem() after this many frames; -1 = never
    int expectEnd;      // the frame in which emission ends; -1 = never
    int expectFinish;   // the frame in which it finishes (and, with the flag, is removed); -1 = never
};

// Expected frames are seconds times 60: the defaults end emission at frame 60 and finish 30 frames
// later, at 90. A zero duration still needs one step to end, so a life of 0.1 s finishes at 1 + 6
// = 7. Stopping before the first step counts as frame 0 and finishes at 30.
TEST_F(ParticleTest, EmissionEndsAtDurationAndFinishesOneLifeLater) {
    const std::vector<TimingCase> cases = {
        {"defaults: 1.0 s emission, 0.5 s life", [] { return ParticleNode::createEmpty(20); }, true,
         -1, 60, 90},
        {"frame-exact ties: 0.15 s is 9 steps",
         [] { return ParticleNode::createFromMap({{"duration", 0.15}, {"particleLifespan", 0.15}}); },
         true, -1, 9, 18},
        {"zero duration ends in the first step",
         [] { return ParticleNode::createFromMap({{"duration", 0.0}, {"particleLifespan", 0.1}}); },
         true, -1, 1, 7},
        {"endless until stopped",
         [] { return ParticleNode::createFromMap({{"duration", -1}, {"particleLifespan", 0.5}}); },
         true, 100, 100, 130},
        {"stopped before the first step",
         [] { return ParticleNode::createEmpty(5); }, true, 0, 0, 30},
        {"endless and never stopped stays", [] {
             return ParticleNode::createFromMap({{"duration", -1.0}, {"particleLifespan", 0.5}});
         },
         true, -1, -1, -1},
        {"without the flag it finishes but stays", [] { return ParticleNode::createEmpty(20); },
         false, -1, 60, 90},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.title);
        ParticleNode* p = tc.make();
        ASSERT_NE(p, nullptr);
        p->setAutoRemoveOnFinish(tc.autoRemove);
        scene->addChild(p);
        int endFrame = -1;
        int finishFrame = -1;
        // The loop starts at frame 1, so a stop at frame 0 has to be made and recorded here.
        if (tc.stopAfter == 0) {
            p->stopSystem();
            endFrame = 0;
        }
        // The latest expected finish is frame 130; 300 frames leave room to see that the endless
        // system really stays.
        for (int frame = 1; frame <= 300; ++frame) {
            rt().stepFrames(1);
            // With the flag the scene held the last reference: removal frees the node.
            if (!registry::isAlive(p)) {
                finishFrame = frame;
                break;
            }
            // The stop comes after the step and before the isActive check, so stopAfter 100
            // records frame 100 as the end of emission.
            if (frame == tc.stopAfter) p->stopSystem();
            if (endFrame < 0 && !p->isActive()) endFrame = frame;
            if (finishFrame < 0 && p->isFinished()) finishFrame = frame;
        }
        EXPECT_EQ(endFrame, tc.expectEnd);
        EXPECT_EQ(finishFrame, tc.expectFinish);
        if (registry::isAlive(p)) {
            // Reaching this point alive is right only for a system without the flag or one that
            // never finishes.
            EXPECT_FALSE(tc.autoRemove && tc.expectFinish >= 0) << "should have removed itself";
            EXPECT_EQ(p->parent(), scene);
            // Takes the survivor out, so that it is not stepped along with the next case.
            p->removeFromParent();
        }
    }
}

TEST_F(ParticleTest, ResetRestartsAndOnlyRunningSystemsCount) {
    ParticleNode* p = ParticleNode::createFromMap({{"duration", 0.5}, {"particleLifespan", 0.25}});
    ASSERT_NE(p, nullptr);
    // The test's own reference keeps the node alive outside the scene, both before it is added and
    // after it is removed.
    Ref<ParticleNode> hold(p);

    // Outside the running scene nothing counts.
    rt().stepFrames(120);
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(p->elapsedSteps(), 0u);

    scene->addChild(p);
    // 0.5 s is 30 steps of emission and 0.25 s is 15 steps of life, so step 45 is the one that
    // finishes it.
    rt().stepFrames(45);
    EXPECT_TRUE(p->isFinished());

    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    EXPECT_FALSE(p->isFinished());
    // A full 30 steps are needed again after the reset: still active at 29, ended at 30.
    rt().stepFrames(29);
    EXPECT_TRUE(p->isActive());
    rt().stepFrames(1);
    EXPECT_FALSE(p->isActive());

    // Paused with its parent: removal without cleanup keeps the count where it was.
    p->removeFromParentAndCleanup(false);
    // 60 frames are four times the remaining life of 15 steps, so a count that kept running off
    // the scene would show as finished.
    rt().stepFrames(60);
    EXPECT_FALSE(p->isFinished());
    EXPECT_EQ(p->elapsedSteps(), 30u);
}

TEST_F(ParticleTest, SelfRemovalCleansUpTheSubtree) {
    // The removal happens inside the node's own update, with the scheduler's temporary hold as
    // the last reference. Cleanup must stop the child's endless action, or the action runner
    // would keep the child alive.
    ParticleNode* p = ParticleNode::createFromMap({{"duration", 0.05}, {"particleLifespan", 0.05}});
    ASSERT_NE(p, nullptr);
    p->setAutoRemoveOnFinish(true);
    Node* child = Node::create();
    p->addChild(child);
    scene->addChild(p);
    child->run(act::forever(act::wait(0.5f)));
    // 0.05 s is 3 steps, so emission ends at step 3 and removal falls on step 6. Five steps must
    // leave the node alive.
    rt().stepFrames(5);
    EXPECT_TRUE(registry::isAlive(p));
    rt().stepFrames(1);
    EXPECT_FALSE(registry::isAlive(p));
    EXPECT_FALSE(registry::isAlive(child));
    EXPECT_EQ(scene->childCount(), 0u);
    rt().stepFrames(2);
}

// ---- where systems come from ----------------------------------------------------------------

TEST_F(ParticleTest, CreationSourcesAndTheirTiming) {
    // real.plist carries timing that differs from its manifest line, 0.3 and 0.2 against 9 and 9,
    // so the result shows which source won. partial.plist is valid but has no timing keys.
    useAssetRoot({{"real.plist", plist("<key>duration</key><real>0.3</real>"
                                       "<key>particleLifespan</key><real>0.2</real>")},
                  {"partial.plist", plist("<key>maxParticles</key><integer>30</integer>")},
                  {"broken.plist", "not a property list"}});
    ASSERT_TRUE(assets::loadManifestText("missing  fx/gone.plist\n"
                                         "particle fx/*.plist duration 2.0 life 0.25\n"
                                         "particle real.plist duration 9 life 9\n"));
    assets::setDenyList({"denied/*"});

    struct Case {
        const char* title;
        assets::Mode mode;
        std::function<ParticleNode*()> make;
        // When this is false the duration and life below are not read.
        bool made;
        float duration;
        float life;
    };
    // The unparsable file is tried in Synthesize mode on purpose: a file that is present but
    // broken must be refused, not replaced by a synthesized system. A count of 0 is accepted, and
    // -1 is refused.
    const std::vector<Case> cases = {
        {"synthesized file uses the defaults", assets::Mode::Synthesize,
         [] { return ParticleNode::createFromFile("Particles/fire.plist"); }, true, 1.0f, 0.5f},
        {"manifest timing for a synthesized file", assets::Mode::Synthesize,
         [] { return ParticleNode::createFromFile("fx/star.plist"); }, true, 2.0f, 0.25f},
        {"a shipped file's own keys win", assets::Mode::Strict,
         [] { return ParticleNode::createFromFile("real.plist"); }, true, 0.3f, 0.2f},
        {"a shipped file without timing keys uses the defaults", assets::Mode::Strict,
         [] { return ParticleNode::createFromFile("partial.plist"); }, true, 1.0f, 0.5f},
        {"a shipped file that does not parse", assets::Mode::Synthesize,
         [] { return ParticleNode::createFromFile("broken.plist"); }, false, 0.f, 0.f},
        {"strict mode, not shipped", assets::Mode::Strict,
         [] { return ParticleNode::createFromFile("Particles/fire.plist"); }, false, 0.f, 0.f},
        {"manifest missing line", assets::Mode::Synthesize,
         [] { return ParticleNode::createFromFile("fx/gone.plist"); }, false, 0.f, 0.f},
        {"deny list", assets::Mode::Synthesize,
         [] { return ParticleNode::createFromFile("denied/x.plist"); }, false, 0.f, 0.f},
        {"empty map (a failed read)", assets::Mode::Synthesize,
         [] { return ParticleNode::createFromMap(ValueMap{}); }, false, 0.f, 0.f},
        {"map without timing keys", assets::Mode::Synthesize,
         [] { return ParticleNode::createFromMap({{"angle", 90}}); }, true, 1.0f, 0.5f},
        {"timing stored as strings", assets::Mode::Synthesize,
         [] { return ParticleNode::createFromMap({{"duration", "-1"}, {"particleLifespan", "0.75"}}); },
         true, -1.0f, 0.75f},
        {"built in code", assets::Mode::Synthesize, [] { return ParticleNode::createEmpty(0); },
         true, 1.0f, 0.5f},
        {"negative count", assets::Mode::Synthesize, [] { return ParticleNode::createEmpty(-1); },
         false, 0.f, 0.f},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.title);
        assets::setMode(tc.mode);
        // Cleared for each case, so the log line required of a refusal cannot come from an earlier
        // one.
        logging::clearJournal();
        ParticleNode* p = tc.make();
        ASSERT_EQ(p != nullptr, tc.made);
        if (p) {
            EXPECT_FLOAT_EQ(p->duration(), tc.duration);
            EXPECT_FLOAT_EQ(p->life(), tc.life);
            EXPECT_TRUE(p->isActive());
        } else {
            EXPECT_FALSE(logging::journal().empty()) << "a refused system leaves a log line";
        }
    }
}

TEST_F(ParticleTest, TextureByFileGoesThroughTheStore) {
    ParticleNode* p = ParticleNode::createEmpty(10);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->setTexture("img/particles/star.png"));
    EXPECT_EQ(p->textureKey(), "img/particles/star.png");

    // Denied only after the first texture is in place, so the refused call has an earlier key to
    // preserve.
    assets::setDenyList({"img/particles/gone.png"});
    EXPECT_FALSE(p->setTexture("img/particles/gone.png"));
    EXPECT_EQ(p->textureKey(), "img/particles/star.png") << "a refused texture changes nothing";
    EXPECT_TRUE(logged("gone.png"));
}
