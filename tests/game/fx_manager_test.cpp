// The overlay layer: its registry of overlays, its singleton life cycle and creation log, the
// start-up reads of particle definitions and skeletons, their disposal when the layer leaves the
// scene, the per-frame reset of the mail stagger and the preloaded particle bursts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "empty_scene_app.h"
#include "common/LayerSingleton.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "game_fixture.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/particle.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "platform/testing/harness.h"

namespace {

namespace act = platform::act;

// Each test boots an empty scene with boot(), then makes the layer with makeLayer(), which needs
// the running scene that boot() provides. The layer does its reading and overlay making while it
// is created, so the asset mode, the asset files and the failing overlay number must be set before
// makeLayer() is called. Results are then read from the registry, the child list and the log
// journal.
class FxLayerTest : public ::testing::Test {
protected:
    // The failing overlay number and the layer instance are static and would leak into the next
    // test. The layer is destroyed before the harness that hosts its scene is torn down.
    // DestroyInstance only answers false when a test has already destroyed the layer, and
    // m_harness is null when a test never booted.
    void TearDown() override {
        FxManager::setFailingOverlayForTest(-1);
        FxManager::DestroyInstance();
        if (m_harness) m_harness->teardown();
    }

    // Boots an empty scene on the shipped assets, or on `files` written into a fresh asset root.
    void boot(platform::assets::Mode mode = platform::assets::Mode::Synthesize,
              const std::vector<std::pair<std::string, std::string>>* files = nullptr) {
        platform::BootOptions options;
        // With `files` the root is left to the harness, so the shipped assets cannot stand in for
        // a file that the case leaves out on purpose.
        if (!files) options.assetRoot = VELMORA_ASSETS_DIR;
        options.assetMode = mode;
        m_harness = std::make_unique<platform::test::Harness>(options);
        if (files) {
            // The files are written before the app boots, so they are in place for whatever reads
            // them first. The ASSERT macros return without a value, which is why boot() has to be
            // void.
            for (const auto& f : *files) ASSERT_TRUE(m_harness->writeAsset(f.first, f.second)) << f.first;
        }
        ASSERT_TRUE(m_harness->boot([] { return std::make_unique<velmora::test::EmptySceneApp>(); }));
        // Drops the lines logged by the boot itself, so that a test's log checks start with the
        // creation of the layer.
        m_harness->clearJournals();
    }

    // The layer, added to the running scene at local z 4 as the root layer adds it.
    static FxManager* makeLayer() {
        // GetInstance makes the layer on the first call and hands back the same one later. The
        // parent check keeps a repeated call from adding a layer that is already in the scene.
        FxManager* fx = FxManager::GetInstance();
        if (fx && !fx->parent()) platform::Runtime::instance().runningScene()->addChild(fx, 4);
        return fx;
    }

    std::vector<std::string> logStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const platform::LogLine& l : m_harness->logLines()) {
            // A text shorter than the prefix never matches, because compare then sees two strings
            // of different length. "m_pInstance" finds both "m_pInstance: 5" and "m_pInstance
            // init", while "m_pInstance: " finds the first alone. The search covers the lines
            // since the last clearJournals().
            if (l.text.compare(0, prefix.size(), prefix) == 0) found.push_back(l.text);
        }
        return found;
    }

    // The overlays among the layer's children, in child order.
    static std::vector<BaseFx*> overlayChildren(FxManager* fx) {
        std::vector<BaseFx*> found;
        for (platform::Node* child : fx->children()) {
            // The cast drops children that are not overlays, such as particle bursts, and keeps
            // the order of the rest, so the result can be compared with the registry entry by
            // entry.
            if (auto* overlay = dynamic_cast<BaseFx*>(child)) found.push_back(overlay);
        }
        return found;
    }

    void step(int frames = 1) { m_harness->step(frames); }

    std::unique_ptr<platform::test::Harness> m_harness;
};

// The numbers run from 0 to 16 with 7 left out, which makes 16 overlays. The size checks of 16,
// and of 15 with one overlay refused, rest on this list.
constexpr int kOverlayNumbers[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// ---- registry ---------------------------------------------------------------------------------

TEST_F(FxLayerTest, RegistryHoldsSixteenOverlaysAsChildrenAtZeroInCreationOrder) {
    boot();
    FxManager* fx = makeLayer();
    ASSERT_NE(fx, nullptr);

    const auto& registry = fx->GetFxContainer();
    // Keys and overlays are gathered in the registry's iteration order, so the comparisons below
    // check the order as well as the contents.
    std::vector<int> keys;
    std::vector<BaseFx*> registered;
    for (const auto& entry : registry) {
        keys.push_back(static_cast<int>(entry.first));
        registered.push_back(entry.second);
    }
    EXPECT_EQ(keys, std::vector<int>(std::begin(kOverlayNumbers), std::end(kOverlayNumbers)));
    // The gap in the numbering, the number past the last one and a negative number all look up to
    // null.
    for (int n : {7, 17, -1}) EXPECT_EQ(fx->GetFx(static_cast<FxManager::eFxType>(n)), nullptr) << n;

    // Creation order is number order, each a child at local z 0: a later overlay draws above.
    const std::vector<BaseFx*> children = overlayChildren(fx);
    // Equal pointer lists show that no overlay is a child without being registered or registered
    // without being a child, and that both orders agree.
    EXPECT_EQ(children, registered);
    for (BaseFx* overlay : children) {
        EXPECT_EQ(overlay->localZOrder(), 0);
        EXPECT_EQ(overlay->parent(), fx);
        EXPECT_TRUE(overlay->isVisible());
    }

    struct Made {
        FxManager::eFxType number;
        const char* type;
    };
    // Ties a number to the concrete class behind it. The checks above would still pass if two
    // overlays had swapped their numbers.
    const Made made[] = {{FxManager::FX_TASK, "TaskFx"},
                         {FxManager::FX_SAVE_COIN_PIGGY_BANK, "SaveCoinPiggyBankFx"},
                         {FxManager::FX_PAY_PIGGY_BANK, "PayPiggyBankFx"},
                         {FxManager::FX_MAGIC_PASS_REWARD, "MagicPassRewardFx"},
                         {FxManager::FX_MAGIC_PASS_GOLD_TICKET_UNLOCK, "MagicPassGoldTicketUnlockFx"},
                         {FxManager::FX_ADS_BOOSTER, "AdsBoosterFx"},
                         {FxManager::FX_GET_HOME, "GetHomeFx"},
                         {FxManager::FX_GET_COIN_HOME, "GetCoinHomeFx"}};
    for (const Made& m : made) {
        BaseFx* overlay = fx->GetFx(m.number);
        ASSERT_NE(overlay, nullptr) << m.type;
        EXPECT_STREQ(overlay->typeName(), m.type);
    }
}

TEST_F(FxLayerTest, AnOverlayWhoseInitialisationFailsIsNeitherChildNorRegistered) {
    boot();
    // Covers the first number, one on either side of the gap at 7, and the last. The number is set
    // before makeLayer() because the refusal happens while the layer is being created.
    for (int failing : {0, 5, 9, 16}) {
        SCOPED_TRACE(failing);
        FxManager::setFailingOverlayForTest(failing);
        FxManager* fx = makeLayer();
        ASSERT_NE(fx, nullptr);  // the layer still initialises
        EXPECT_EQ(fx->GetFx(static_cast<FxManager::eFxType>(failing)), nullptr);
        EXPECT_EQ(fx->GetFxContainer().size(), 15u);
        EXPECT_EQ(fx->GetFxContainer().count(static_cast<FxManager::eFxType>(failing)), 0u);
        EXPECT_EQ(overlayChildren(fx).size(), 15u);
        EXPECT_EQ(logStartingWith("[FxManager] overlay " + std::to_string(failing) + " not made").size(), 1u);
        // The hook refuses exactly one initialisation: the overlays after it are made.
        if (failing != 16) {
            EXPECT_NE(fx->GetFx(FxManager::FX_PRE_REGISTRATION_REWARD), nullptr);
        }
        // Without the destroy, the next round would get this same layer back and its new number
        // would have no effect. Clearing the journal lets the next round count its own refusal
        // line alone.
        EXPECT_TRUE(FxManager::DestroyInstance());
        m_harness->clearJournals();
    }
    // With -1 no overlay is refused. The full count of 16 shows that the earlier refusals leave
    // nothing behind in a newly made layer.
    FxManager::setFailingOverlayForTest(-1);
    FxManager* fx = makeLayer();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->GetFxContainer().size(), 16u);
}

// ---- life cycle -------------------------------------------------------------------------------

TEST_F(FxLayerTest, SingletonIsStoredBeforeItsInitialisationAndRebuiltAfterDestroy) {
    boot();
    EXPECT_FALSE(FxManager::DestroyInstance());  // none yet

    // The instance is reachable while the layer reads its first file.
    bool reachableWhileInitialising = false;
    // The sink runs in the middle of GetInstance, when the layer logs a particle definition.
    // PeekInstance makes nothing, so a non-null answer there means that the pointer was stored
    // before the initialisation ended.
    platform::logging::setSink([&](const platform::LogLine& line) {
        if (line.text.rfind("[FxManager] particle definition", 0) == 0 && FxManager::PeekInstance())
            reachableWhileInitialising = true;
    });
    // Other tests in the same process may already have made layers, so the count is checked
    // relative to this value and not against 1.
    const int madeBefore = layerCreationCount();
    FxManager* first = makeLayer();
    // The sink captures a local flag by reference, so it is removed before that flag can go out of
    // scope.
    platform::logging::setSink(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(reachableWhileInitialising);
    // The creation line carries the creation count, never the instance's address.
    EXPECT_EQ(layerCreationCount(), madeBefore + 1);
    // Fixes both lines and their order. If 4 layers were made before, the log must read
    // "m_pInstance: 5" and then "m_pInstance init".
    EXPECT_EQ(logStartingWith("m_pInstance"),
              (std::vector<std::string>{"m_pInstance: " + std::to_string(madeBefore + 1), "m_pInstance init"}));

    // A second call makes nothing and reads nothing.
    m_harness->clearJournals();
    EXPECT_EQ(FxManager::GetInstance(), first);
    EXPECT_TRUE(m_harness->logLines().empty());
    EXPECT_EQ(layerCreationCount(), madeBefore + 1);

    // Serials are kept instead of addresses, since a new object may be given the memory of a freed
    // one and would then look like the old object.
    std::set<std::uint64_t> oldSerials{first->serial()};
    for (BaseFx* overlay : overlayChildren(first)) oldSerials.insert(overlay->serial());

    EXPECT_TRUE(FxManager::DestroyInstance());
    EXPECT_EQ(FxManager::PeekInstance(), nullptr);
    EXPECT_FALSE(FxManager::DestroyInstance());
    step();

    m_harness->clearJournals();
    FxManager* second = makeLayer();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(oldSerials.count(second->serial()), 0u);
    const std::vector<BaseFx*> overlays = overlayChildren(second);
    EXPECT_EQ(overlays.size(), 16u);
    for (BaseFx* overlay : overlays) EXPECT_EQ(oldSerials.count(overlay->serial()), 0u) << overlay->typeName();
    // The colon and space in the prefix leave out the "m_pInstance init" line. The count goes on
    // rising across a destroy, hence + 2 for the second layer.
    EXPECT_EQ(logStartingWith("m_pInstance: "),
              (std::vector<std::string>{"m_pInstance: " + std::to_string(madeBefore + 2)}));
}

// ---- start-up reads ---------------------------------------------------------------------------

TEST_F(FxLayerTest, StartUpReadsParticlesThenMakesOverlaysThenReadsSkeletons) {
    boot();
    // The first overlay refused, so that the overlays' place among the reads shows in the log.
    FxManager::setFailingOverlayForTest(0);
    FxManager* fx = makeLayer();
    ASSERT_NE(fx, nullptr);
    std::vector<std::string> reads;
    for (const platform::LogLine& l : m_harness->logLines()) {
        // Keeps three kinds of lines. An overlay that is made leaves no line of its own here, so
        // the refusal of overlay 0 is the one marker of where overlay creation begins.
        if (l.text.rfind("[FxManager] particle definition", 0) == 0 || l.text.rfind("[FxManager] skeleton", 0) == 0 ||
            l.text.rfind("[FxManager] overlay", 0) == 0)
            reads.push_back(l.text);
    }
    // The lists must match exactly, so an extra read, a missing one or a changed order fails the
    // test.
    EXPECT_EQ(reads, (std::vector<std::string>{
                         "[FxManager] particle definition Particles/Paper.plist read",
                         "[FxManager] particle definition Particles/pinwheel_small.plist read",
                         "[FxManager] particle definition Particles/MagicHat_Arrived.plist read",
                         "[FxManager] particle definition Particles/exp_ring.plist read",
                         "[FxManager] overlay 0 not made",
                         "[FxManager] skeleton HiddenObj_1 read",
                         "[FxManager] skeleton HiddenObj_2 read",
                         "[FxManager] skeleton HiddenObj_3 read",
                         "[FxManager] skeleton BBok read",
                     }));
    for (const platform::ValueMap* map : {&fx->getParticlePaper(), &fx->getParticlePinwheelSmall(),
                                          &fx->getParticleMagicHatArrived(), &fx->getParticleExpRing()}) {
        EXPECT_EQ(map->count("duration"), 1u);
        EXPECT_EQ(map->count("particleLifespan"), 1u);
    }
}

// One row per preloaded skeleton, which lets the tests loop over the separately named getters.
// `name` is the name used in the log and `file` is the path without its extension. The getters
// return borrowed pointers, which are null when the skeleton was not read or has been disposed.
struct PreloadAccess {
    const char* name;
    const char* file;
    std::function<platform::skel::Atlas*(FxManager*)> atlas;
    std::function<platform::skel::AttachmentLoader*(FxManager*)> loader;
    std::function<platform::skel::SkeletonData*(FxManager*)> data;
    std::function<platform::skel::MixData*(FxManager*)> state;
};

// The row order carries meaning: the test with unreadable files expects row 0 to be the one
// skeleton that loads.
std::vector<PreloadAccess> preloadAccess() {
    return {
        {"HiddenObj_1", "Img/play/spine/object/hidden_object_1x2",
         [](FxManager* f) { return f->getHiddenObj_1_atlas(); },
         [](FxManager* f) { return f->getHiddenObj_1_AttachmentLoader(); },
         [](FxManager* f) { return f->getHiddenObj_1_SkeletonData(); },
         [](FxManager* f) { return f->getHiddenObj_1_StateData(); }},
        {"HiddenObj_2", "Img/play/spine/object/hidden_object_2x2",
         [](FxManager* f) { return f->getHiddenObj_2_atlas(); },
         [](FxManager* f) { return f->getHiddenObj_2_AttachmentLoader(); },
         [](FxManager* f) { return f->getHiddenObj_2_SkeletonData(); },
         [](FxManager* f) { return f->getHiddenObj_2_StateData(); }},
        {"HiddenObj_3", "Img/play/spine/object/hidden_object_2x3",
         [](FxManager* f) { return f->getHiddenObj_3_atlas(); },
         [](FxManager* f) { return f->getHiddenObj_3_AttachmentLoader(); },
         [](FxManager* f) { return f->getHiddenObj_3_SkeletonData(); },
         [](FxManager* f) { return f->getHiddenObj_3_StateData(); }},
        {"BBok", "Img/play/spine/object/object_special", [](FxManager* f) { return f->getBBok_atlas(); },
         [](FxManager* f) { return f->getBBok_AttachmentLoader(); },
         [](FxManager* f) { return f->getBBok_SkeletonData(); }, [](FxManager* f) { return f->getBBok_StateData(); }},
    };
}

TEST_F(FxLayerTest, StrictModeFindsEveryPreloadOnTheShippedAssets) {
    boot(platform::assets::Mode::Strict);
    FxManager* fx = makeLayer();
    ASSERT_NE(fx, nullptr);
    // The line for a skeleton that fails to load says "cannot be read", so the word alone is
    // enough to spot a failed preload.
    for (const std::string& line : logStartingWith("[FxManager]")) {
        EXPECT_EQ(line.find("cannot"), std::string::npos) << line;
    }
    EXPECT_FALSE(fx->getParticlePaper().empty());
    EXPECT_FALSE(fx->getParticlePinwheelSmall().empty());
    EXPECT_FALSE(fx->getParticleMagicHatArrived().empty());
    EXPECT_FALSE(fx->getParticleExpRing().empty());
    for (const PreloadAccess& p : preloadAccess()) {
        SCOPED_TRACE(p.name);
        platform::skel::SkeletonData* data = p.data(fx);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->key(), p.file);
        EXPECT_FLOAT_EQ(data->scale(), 1.f);
        EXPECT_TRUE(data->strictNames());
        ASSERT_NE(p.state(fx), nullptr);
        // Compares pointers, not contents: the mix data must refer to this very skeleton data, and
        // the loader below to the very atlas that its getter returns.
        EXPECT_EQ(p.state(fx)->data(), data);
        ASSERT_NE(p.loader(fx), nullptr);
        EXPECT_EQ(p.loader(fx)->atlas(), p.atlas(fx));
        EXPECT_EQ(p.atlas(fx)->path(), std::string(p.file) + ".atlas");
    }
    EXPECT_TRUE(fx->getHiddenObj_2_SkeletonData()->hasAnimation("animation"));
    EXPECT_TRUE(fx->getBBok_SkeletonData()->hasAnimation("normal"));
}

TEST_F(FxLayerTest, UnreadableFilesLeaveEmptyMapsAndNullSkeletonsAndTheirBurstsMakeNothing) {
    // The smallest definition the test needs: the two keys make the pinwheel's map non-empty, so
    // its burst can still be made.
    const std::string plist =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>duration</key><real>0.1</real>"
        "<key>particleLifespan</key><real>0.1</real></dict></plist>\n";
    // Strict mode: the paper and ring files are absent, the hat's is malformed; only the first
    // statue skeleton is listed.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"Particles/pinwheel_small.plist", plist},
        {"Particles/MagicHat_Arrived.plist", "<plist><dict><key>duration</key>"},
        {"assets.manifest", "skeleton Img/play/spine/object/hidden_object_1x2 anims normal=1.0\n"},
    };
    boot(platform::assets::Mode::Strict, &files);
    FxManager* fx = makeLayer();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->GetFxContainer().size(), 16u);
    EXPECT_TRUE(fx->getParticlePaper().empty());
    EXPECT_FALSE(fx->getParticlePinwheelSmall().empty());
    EXPECT_TRUE(fx->getParticleMagicHatArrived().empty());
    EXPECT_TRUE(fx->getParticleExpRing().empty());

    const std::vector<PreloadAccess> access = preloadAccess();
    for (std::size_t i = 0; i < access.size(); ++i) {
        SCOPED_TRACE(access[i].name);
        // Row 0 is HiddenObj_1, the skeleton listed in the manifest above. For the other rows all
        // four parts must be null together.
        const bool read = i == 0;
        EXPECT_EQ(access[i].atlas(fx) != nullptr, read);
        EXPECT_EQ(access[i].loader(fx) != nullptr, read);
        EXPECT_EQ(access[i].data(fx) != nullptr, read);
        EXPECT_EQ(access[i].state(fx) != nullptr, read);
        // For row 1 the expected start is "[FxManager] skeleton HiddenObj_2
        // (Img/play/spine/object/hidden_object_2x2) cannot be read". A count of 1 also shows that
        // the failure is reported once.
        EXPECT_EQ(logStartingWith(std::string("[FxManager] skeleton ") + access[i].name +
                                  (read ? " read" : " (" + std::string(access[i].file) + ") cannot be read"))
                      .size(),
                  1u);
    }

    // The balloon burst uses the paper definition and the dynamite burst the ring, both empty
    // here, so neither adds a child. The pinwheel call proves that a burst with a definition still
    // works in the same layer.
    const std::size_t before = fx->childCount();
    fx->makeParticleForBalloon(platform::Vec2(300.f, 300.f));
    fx->MakeParticleForDynamite(platform::Vec2(300.f, 300.f));
    EXPECT_EQ(fx->childCount(), before);
    fx->MakeParticleForPinwheel(platform::Vec2(300.f, 300.f));
    EXPECT_EQ(fx->childCount(), before + 1);
}

// ---- leaving the scene ------------------------------------------------------------------------

TEST_F(FxLayerTest, LeavingTheSceneDisposesTheSkeletonsInOrderAndStopsTheUpdate) {
    boot();
    FxManager* fx = makeLayer();
    ASSERT_NE(fx, nullptr);
    step();
    EXPECT_TRUE(fx->isUpdateScheduled());
    // Plain pointers on purpose: a Ref would keep the data alive and defeat the isAlive check
    // below. After the destroy they serve as keys for that check and are not dereferenced.
    std::vector<platform::skel::SkeletonData*> data;
    for (const PreloadAccess& p : preloadAccess()) data.push_back(p.data(fx));

    // Keeps the layer object alive past DestroyInstance, so that its getters and its update state
    // can still be read once it has left the scene.
    platform::Ref<FxManager> hold(fx);
    m_harness->clearJournals();
    EXPECT_TRUE(FxManager::DestroyInstance());
    // Four skeletons with four parts each give 16 lines, grouped by skeleton. The comparison
    // covers the whole "[FxManager]" prefix, so any other line logged by the layer while leaving
    // would fail it too.
    std::vector<std::string> expected;
    for (const char* name : {"HiddenObj_1", "HiddenObj_2", "HiddenObj_3", "BBok"}) {
        for (const char* part : {"skeleton data", "state data", "attachment loader", "atlas"})
            expected.push_back(std::string("[FxManager] ") + name + " " + part + " disposed");
    }
    EXPECT_EQ(logStartingWith("[FxManager]"), expected);
    EXPECT_FALSE(hold->isUpdateScheduled());
    for (const PreloadAccess& p : preloadAccess()) {
        EXPECT_EQ(p.data(hold.get()), nullptr) << p.name;
        EXPECT_EQ(p.atlas(hold.get()), nullptr) << p.name;
    }
    // Nothing else held them: they are gone with the layer's references.
    for (platform::skel::SkeletonData* d : data) EXPECT_FALSE(platform::registry::isAlive(d));
    // Gives up the test's own reference and runs a frame without the layer.
    hold.reset();
    step();
}

// ---- per-frame reset --------------------------------------------------------------------------

// Reads the mail stagger in its own per-frame update.
class OffsetProbe : public platform::Node {
public:
    const char* typeName() const override { return "OffsetProbe"; }
    void update(float) override {
        // Uses PeekInstance so that the probe never makes a layer itself. One value is stored per
        // update, which lets the test count the frames seen.
        if (FxManager* fx = FxManager::PeekInstance()) seen.push_back(fx->getMailFlightOffset());
    }
    std::vector<float> seen;
};

TEST_F(FxLayerTest, MailStaggerIsZeroWhenEachFramesActionsAndUpdatesStart) {
    boot();
    FxManager* fx = makeLayer();
    ASSERT_NE(fx, nullptr);
    OffsetProbe* probe = platform::create<OffsetProbe>();
    ASSERT_NE(probe, nullptr);
    platform::Runtime::instance().runningScene()->addChild(probe);
    probe->scheduleUpdate(-1000);  // before every default update, still after the layer's
    step();

    // Frame 1: an action raises the stagger twice, as two mail flights would.
    fx->run(act::sequence({act::call([fx] { fx->setMailFlightOffset(fx->getMailFlightOffset() + 0.05f); }),
                           act::call([fx] { fx->setMailFlightOffset(fx->getMailFlightOffset() + 0.05f); })}));
    step();
    EXPECT_FLOAT_EQ(fx->getMailFlightOffset(), 0.1f);

    // Frame 2: an action of the next frame, on another node, reads it back at 0.
    float read = -1.f;
    probe->run(act::call([&read, fx] { read = fx->getMailFlightOffset(); }));
    // Drops the values of the earlier frames, so that the single entry expected below belongs to
    // this frame.
    probe->seen.clear();
    step();
    EXPECT_FLOAT_EQ(read, 0.f);
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_FLOAT_EQ(probe->seen[0], 0.f);
}

// ---- preloaded bursts -------------------------------------------------------------------------

TEST_F(FxLayerTest, PreloadedBurstsSitAtTheirPointAboveEverythingAndRemoveThemselves) {
    boot();
    FxManager* fx = makeLayer();
    ASSERT_NE(fx, nullptr);
    fx->setPosition(platform::Vec2(30.f, -20.f));  // so that world and layer points differ
    struct Burst {
        const char* name;
        std::function<void(FxManager*, const platform::Vec2&)> make;
        // Returns a reference, and the lambdas below spell out that return type. Without it they
        // would return a copy, and the reference handed on by std::function would dangle.
        std::function<const platform::ValueMap&(FxManager*)> definition;
    };
    const Burst bursts[] = {
        {"balloon", [](FxManager* f, const platform::Vec2& p) { f->makeParticleForBalloon(p); },
         [](FxManager* f) -> const platform::ValueMap& { return f->getParticlePaper(); }},
        {"pinwheel", [](FxManager* f, const platform::Vec2& p) { f->MakeParticleForPinwheel(p); },
         [](FxManager* f) -> const platform::ValueMap& { return f->getParticlePinwheelSmall(); }},
        {"dynamite", [](FxManager* f, const platform::Vec2& p) { f->MakeParticleForDynamite(p); },
         [](FxManager* f) -> const platform::ValueMap& { return f->getParticleExpRing(); }},
    };
    const platform::Vec2 world(400.f, 250.f);
    for (const Burst& b : bursts) {
        SCOPED_TRACE(b.name);
        const std::size_t before = fx->childCount();
        b.make(fx, world);
        ASSERT_EQ(fx->childCount(), before + 1);
        platform::ParticleNode* particle = nullptr;
        for (platform::Node* child : fx->children()) {
            // The search keeps the last particle found. There is just one, because the previous
            // round waited until its own burst had removed itself.
            if (auto* p = dynamic_cast<platform::ParticleNode*>(child)) particle = p;
        }
        ASSERT_NE(particle, nullptr);
        // The first check ties the burst to the constant and the next one pins the constant's
        // value, so changing the constant also fails here.
        EXPECT_EQ(particle->localZOrder(), FxManager::kPreloadedBurstZ);
        EXPECT_EQ(particle->localZOrder(), 1000);
        EXPECT_EQ(particle->globalZOrder(), 20002.f);
        // The burst is given a world point but stored in layer coordinates. With the layer moved
        // by (30, -20) the two differ, so a burst placed without conversion would fail both this
        // check and the next.
        EXPECT_EQ(fx->toWorld(particle->position()), world);
        EXPECT_FALSE(particle->position() == world);
        EXPECT_TRUE(particle->isAutoRemoveOnFinish());
        const platform::ValueMap& def = b.definition(fx);
        EXPECT_FLOAT_EQ(particle->duration(), def.at("duration").asFloat());
        EXPECT_FLOAT_EQ(particle->life(), def.at("particleLifespan").asFloat());
        // A burst lasts for its emission time plus the life of its last particles. A duration of
        // 0.1 s and a life of 0.1 s would give 12 frames: still present after 10, gone after 14.
        // The margin of two frames on either side absorbs rounding.
        const int frames = static_cast<int>((particle->duration() + particle->life()) * 60.f);
        step(frames - 2);
        EXPECT_EQ(fx->childCount(), before + 1);  // still playing
        step(4);
        EXPECT_EQ(fx->childCount(), before);
    }
}

// ---- in the game ------------------------------------------------------------------------------

class FxLayerInGameTest : public velmora::test::GameFixture {};

TEST_F(FxLayerInGameTest, RootLayerAddsTheLayerAtZFourWithItsUpdateRunning) {
    ASSERT_TRUE(bootGame());
    // PeekInstance and not GetInstance, so that the test finds the layer made by the game's own
    // start and cannot create one itself.
    FxManager* fx = FxManager::PeekInstance();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->parent(), game());
    EXPECT_EQ(fx->localZOrder(), 4);
    EXPECT_TRUE(fx->isUpdateScheduled());
    EXPECT_EQ(fx->GetFxContainer().size(), 16u);
    EXPECT_NE(fx->getBBok_SkeletonData(), nullptr);
}

}  // namespace

namespace {

TEST_F(FxLayerInGameTest, StrictModeBootFindsEveryPreloadedParticleAndSkeleton) {
    velmora::test::GameBootOptions options;
    // The mode is set before the launch because the layer reads its files while the game starts.
    options.beforeLaunch = [] { platform::assets::setMode(platform::assets::Mode::Strict); };
    ASSERT_TRUE(bootGame(options));
    FxManager* fx = FxManager::PeekInstance();
    ASSERT_NE(fx, nullptr);
    EXPECT_FALSE(fx->getParticlePaper().empty());
    EXPECT_FALSE(fx->getParticlePinwheelSmall().empty());
    EXPECT_FALSE(fx->getParticleMagicHatArrived().empty());
    EXPECT_FALSE(fx->getParticleExpRing().empty());
    EXPECT_NE(fx->getHiddenObj_1_SkeletonData(), nullptr);
    EXPECT_NE(fx->getHiddenObj_2_SkeletonData(), nullptr);
    EXPECT_NE(fx->getHiddenObj_3_SkeletonData(), nullptr);
    EXPECT_NE(fx->getBBok_SkeletonData(), nullptr);
    // Lines for read and for unreadable skeletons share this prefix, so the count shows four
    // attempts. That they succeeded is shown by the non-null data above.
    EXPECT_EQ(logStartingWith("[FxManager] skeleton").size(), 4u);
}

}  // namespace
