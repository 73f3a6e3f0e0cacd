// The tutorial-step manager on the booted game: the step table's making order, the filing rule
// (made in order, added as children, a filed number kept, a null factory or a failed step filed
// nowhere), StartTutorial running only a filed step, and IsOpenTutorial walking the steps in
// ascending feature number up to the first visible frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game_fixture.h"
#include "platform/nineslice.h"
#include "tutorial/TutorialAction.h"
#include "tutorial/TutorialManager.h"

namespace velmora::test {
namespace {

// Feature numbers no real step uses, so probes never meet the shipped steps.
constexpr int kProbeA = 1001;
constexpr int kProbeB = 1000;
constexpr int kProbeC = 1002;
constexpr int kProbeNullFactory = 1003;
constexpr int kProbeFailing = 1004;

// What the probes saw: which were made, started and asked for their frame, in order.
struct ProbeLog {
    std::vector<int> made;
    std::vector<int> started;
    std::vector<int> asked;
};
ProbeLog g_log;

class ProbeStep : public TutorialAction {
public:
    template <int Feature>
    static TutorialAction* make() {
        ProbeStep* step = createStep<ProbeStep>();
        if (step) {
            step->m_nFeature = Feature;
            g_log.made.push_back(Feature);
        }
        return step;
    }
    static TutorialAction* makeNothing() {
        g_log.made.push_back(kProbeFailing);
        return nullptr;
    }

    void RunTutorialAction() override { g_log.started.push_back(m_nFeature); }
    platform::NineSliceNode* getClippingSprite() const override {
        g_log.asked.push_back(m_nFeature);
        return TutorialAction::getClippingSprite();
    }

    // A frame of its own, shown or not.
    void giveFrame(bool visible) {
        addClipperSprite(platform::Vec2(400.f, 300.f), platform::Size(100.f, 100.f));
        if (m_pClippingSprite) m_pClippingSprite->setVisible(visible);
    }

    int m_nFeature = -1;
};

class TutorialManagerTest : public GameFixture {
protected:
    void SetUp() override {
        g_log = ProbeLog();
        ASSERT_TRUE(bootGame());
        runToTitleEnd();
        manager = TutorialManager::GetInstance();
        ASSERT_NE(manager, nullptr);
    }

    void fileProbes() {
        manager->initTutorialAction({
            {kProbeA, &ProbeStep::make<kProbeA>},
            {kProbeB, &ProbeStep::make<kProbeB>},
            {kProbeNullFactory, nullptr},
            {kProbeFailing, &ProbeStep::makeNothing},
            {kProbeA, &ProbeStep::make<kProbeC>},  // a filed number is kept
            {kProbeC, &ProbeStep::make<kProbeC>},
        });
    }
    ProbeStep* probe(int feature) const { return static_cast<ProbeStep*>(manager->getTutorialAction(feature)); }

    TutorialManager* manager = nullptr;
};

TEST_F(TutorialManagerTest, TheStepTableListsEveryStepFeatureInMakingOrder) {
    std::vector<int> features;
    for (const auto& entry : TutorialManager::stepTable()) features.push_back(entry.nFeature);
    EXPECT_EQ(features, (std::vector<int>{20, 19, 21, 22, 0, 23, 24, 25, 26, 27, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38}));
    // Every step of the table is filed with its class.
    const struct {
        int feature;
        const char* type;  // null: not filed
    } filed[] = {
        {0, "TutorialActionBooster"},
        {19, "TutorialActionStartBtnExplain"},
        {20, "TutorialActionCatExplain"},
        {21, "TutorialActionHomeTaskBtnExplain"},
        {22, "TutorialActionTaskPopupBtnExplain"},
        {23, "TutorialActionInGameItem1"},
        {24, "TutorialActionInGameItem2"},
        {25, "TutorialActionInGameItem3"},
        {26, "TutorialActionInGameItem4"},
        {27, "TutorialActionBlock"},
        {29, "TutorialActionBomb"},
        {30, "TutorialActionEqual"},
        {31, "TutorialActionMissile"},
        {32, "TutorialActionPowerfulBomb"},
        {33, "TutorialActionBalloon"},
        {34, "TutorialActionGauge"},
        {35, "TutorialActionTouchInGameItem1"},
        {36, "TutorialActionTouchInGameItem2"},
        {37, "TutorialActionTouchInGameItem3"},
        {38, "TutorialActionSecondBlock"},
        {1, nullptr},
        {18, nullptr},
        {28, nullptr},
    };
    for (const auto& f : filed) {
        SCOPED_TRACE(f.feature);
        TutorialAction* step = manager->getTutorialAction(f.feature);
        if (!f.type) {
            EXPECT_EQ(step, nullptr);
            continue;
        }
        ASSERT_NE(step, nullptr);
        EXPECT_STREQ(step->typeName(), f.type);
    }
    // Every filed step is a child of the manager, which keeps it alive, added in table order.
    std::vector<int> childOrder;
    for (platform::Node* child : manager->children()) {
        for (const auto& entry : manager->getTutorialActions()) {
            if (entry.second == child) childOrder.push_back(entry.first);
        }
    }
    EXPECT_EQ(childOrder, (std::vector<int>{20, 19, 21, 22, 0, 23, 24, 25, 26, 27, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38}));
}

TEST_F(TutorialManagerTest, StepsAreMadeInTableOrderAddedAsChildrenAndFiledOnce) {
    const std::size_t childrenBefore = manager->children().size();
    fileProbes();
    // The second entry for kProbeA is never made; the failing factory ran and filed nothing.
    EXPECT_EQ(g_log.made, (std::vector<int>{kProbeA, kProbeB, kProbeFailing, kProbeC}));
    ASSERT_NE(probe(kProbeA), nullptr);
    EXPECT_EQ(probe(kProbeA)->m_nFeature, kProbeA);
    EXPECT_EQ(manager->getTutorialAction(kProbeNullFactory), nullptr);
    EXPECT_EQ(manager->getTutorialAction(kProbeFailing), nullptr);
    const auto& children = manager->children();
    ASSERT_EQ(children.size(), childrenBefore + 3);
    EXPECT_EQ(children[childrenBefore], probe(kProbeA));
    EXPECT_EQ(children[childrenBefore + 1], probe(kProbeB));
    EXPECT_EQ(children[childrenBefore + 2], probe(kProbeC));
    // Each probe made its dummy button when it was initialised.
    EXPECT_NE(probe(kProbeB)->getDummyButton(), nullptr);
    // The steps live on from frame to frame.
    step(3);
    EXPECT_EQ(probe(kProbeB)->parent(), manager);
}

TEST_F(TutorialManagerTest, StartTutorialRunsOnlyAFiledStepAtOnce) {
    fileProbes();
    for (int feature : {1, 18, 28, kProbeNullFactory, kProbeFailing}) {
        manager->StartTutorial(static_cast<DataInfo::eOpenInfo>(feature));
    }
    EXPECT_TRUE(g_log.started.empty());
    manager->StartTutorial(static_cast<DataInfo::eOpenInfo>(kProbeB));
    EXPECT_EQ(g_log.started, std::vector<int>{kProbeB});
    manager->StartTutorial(static_cast<DataInfo::eOpenInfo>(kProbeB));
    EXPECT_EQ(g_log.started, (std::vector<int>{kProbeB, kProbeB}));
}

TEST_F(TutorialManagerTest, IsOpenTutorialWalksUpToTheFirstVisibleFrame) {
    EXPECT_FALSE(manager->IsOpenTutorial());
    fileProbes();
    const auto probesAsked = [] {
        std::vector<int> asked;
        for (int f : g_log.asked) {
            if (f >= kProbeB) asked.push_back(f);
        }
        g_log.asked.clear();
        return asked;
    };

    // No frame, then hidden frames: false, every step asked in ascending number.
    EXPECT_FALSE(manager->IsOpenTutorial());
    EXPECT_EQ(probesAsked(), (std::vector<int>{kProbeB, kProbeA, kProbeC}));
    probe(kProbeA)->giveFrame(false);
    probe(kProbeC)->giveFrame(false);
    EXPECT_FALSE(manager->IsOpenTutorial());
    EXPECT_EQ(probesAsked(), (std::vector<int>{kProbeB, kProbeA, kProbeC}));

    // A visible frame stops the walk there.
    probe(kProbeA)->getClippingSprite()->setVisible(true);
    g_log.asked.clear();
    EXPECT_TRUE(manager->IsOpenTutorial());
    EXPECT_EQ(probesAsked(), (std::vector<int>{kProbeB, kProbeA}));

    // A frame that is visible but whose step is torn down is forgotten: false again.
    probe(kProbeA)->removeFromParent();
    EXPECT_EQ(probe(kProbeA)->getClippingSprite(), nullptr);
    EXPECT_FALSE(manager->IsOpenTutorial());
}

}  // namespace
}  // namespace velmora::test
