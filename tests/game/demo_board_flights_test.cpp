// The demo board's hand and its collect flights: the swipe and the tap of the one hand (its z set by
// whichever made it first), the collect flight of pictures (its default picture, its time, its
// staying mode, its curve and its centre point), the statue and butterfly flights with and without
// skeletons in the HUD's holders (the burst, the sparkles, the "Boing" after the delay and the
// returned time stay when a holder is empty), and the two end call-backs.
//
// The board is made bare, as the popup makes it, and put into the running scene so that its actions
// run; each frame is 1/60 s, and an action run in one frame takes its first step (at 0 s) in the
// next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "demo_board_fixture.h"
#include "fx/FxManager.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

using platform::Node;
using platform::SkeletonNode;
using platform::SpriteNode;
using platform::Vec2;
namespace rnd = platform::random;

constexpr float kFps = 60.f;
constexpr std::uint32_t kSeeds[] = {1u, 7u, 42u, 2024u, 99991u};

// Frames to step from the call that ran an action until it has run at least `seconds`.
int framesFor(float seconds) { return 1 + static_cast<int>(std::ceil(seconds * kFps - 1e-3f)); }

void expectAt(const Node* node, const Vec2& p, float tolerance = 0.01f) {
    EXPECT_NEAR(node->position().x, p.x, tolerance);
    EXPECT_NEAR(node->position().y, p.y, tolerance);
}

class DemoBoardFlightsTest : public DemoBoardFixture {
protected:
    // The options of the boot; the default, the shipped assets.
    virtual GameBootOptions bootOptions() const { return GameBootOptions(); }

    void SetUp() override {
        ASSERT_TRUE(bootGame(bootOptions()));
        m_board = makeDemoBoard();
        // A plain transform, so that a world point's board point is known.
        m_board->setScale(1.f);
        m_board->setPosition(Vec2(100.f, 40.f));
        m_hud = UIManager::GetInstance()->getMainHud();
        ASSERT_NE(m_hud, nullptr);
    }
    void TearDown() override {
        if (m_hud) fillHolders(false);
        DemoBoardFixture::TearDown();
    }

    // Lends the effect layer's preloaded statue and butterfly skeletons to the HUD's holders (or
    // empties them again).
    void fillHolders(bool fill) {
        FxManager* fx = FxManager::PeekInstance();
        ASSERT_TRUE(!fill || fx);
        m_hud->setHiddenObj_1_SkeletonData(fill ? fx->getHiddenObj_1_SkeletonData() : nullptr);
        m_hud->setHiddenObj_1_StateData(fill ? fx->getHiddenObj_1_StateData() : nullptr);
        m_hud->setHiddenObj_2_SkeletonData(fill ? fx->getHiddenObj_2_SkeletonData() : nullptr);
        m_hud->setHiddenObj_2_StateData(fill ? fx->getHiddenObj_2_StateData() : nullptr);
        m_hud->setHiddenObj_3_SkeletonData(fill ? fx->getHiddenObj_3_SkeletonData() : nullptr);
        m_hud->setHiddenObj_3_StateData(fill ? fx->getHiddenObj_3_StateData() : nullptr);
        m_hud->setBBok_SkeletonData(fill ? fx->getBBok_SkeletonData() : nullptr);
        m_hud->setBBok_StateData(fill ? fx->getBBok_StateData() : nullptr);
    }

    PuzzlePlaytuto& board() { return *m_board; }

    // The board's children that were not among `before`, in child order.
    std::vector<Node*> madeSince(const std::vector<Node*>& before) const {
        std::vector<Node*> made;
        for (Node* child : m_board->children()) {
            if (std::find(before.begin(), before.end(), child) == before.end()) made.push_back(child);
        }
        return made;
    }
    template <class T>
    static std::vector<T*> ofType(const std::vector<Node*>& nodes) {
        std::vector<T*> found;
        for (Node* n : nodes) {
            if (auto* t = dynamic_cast<T*>(n)) found.push_back(t);
        }
        return found;
    }
    static std::vector<SpriteNode*> spritesOf(const std::vector<Node*>& nodes, const std::string& frame) {
        std::vector<SpriteNode*> found;
        for (SpriteNode* s : ofType<SpriteNode>(nodes)) {
            if (s->frameName() == frame) found.push_back(s);
        }
        return found;
    }

    int boingsSince(std::uint64_t frame) const {
        int n = 0;
        for (const auto& s : soundPlays("sound/Boing.ogg")) n += s.frame >= frame ? 1 : 0;
        return n;
    }
    static std::uint64_t frameNow() { return runtime().frameIndex(); }

    Vec2 cell(int col, int row) const { return m_board->m_posCell[row][col]; }

    PuzzlePlaytuto* m_board = nullptr;
    MainHud* m_hud = nullptr;
};

// ---- the hand -------------------------------------------------------------------------------------

// The swipe makes the hand once, at z 2200 and transparent; it appears with its tip (10 right of
// and 10 below its top-left corner) on the first cell, is fully shown after 0.05 s, has its tip on
// the second cell after 0.5 s and is faded out and hidden after 0.6 s. A second swipe reuses it.
TEST_F(DemoBoardFlightsTest, TheSwipeShowsTheHandSlidingFromTheFirstCellToTheSecond) {
    const std::vector<Node*> before = board().children();
    board().Tutorial_MoveHand(4, 5, 4, 4);
    SpriteNode* hand = board().m_pHandSprite;
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(madeSince(before), std::vector<Node*>{hand});
    EXPECT_EQ(hand->localZOrder(), 2200);
    EXPECT_EQ(hand->opacity(), 0);
    EXPECT_TRUE(hand->isVisible());
    const platform::Size size = hand->contentSize();
    ASSERT_GT(size.width, 20.f);
    const Vec2 o(size.width / 2.f - 10.f, 10.f - size.height / 2.f);
    expectAt(hand, cell(4, 5) + o);

    step(framesFor(0.05f));
    EXPECT_EQ(hand->opacity(), 255);
    step(framesFor(0.5f) - framesFor(0.05f));
    expectAt(hand, cell(4, 4) + o);
    EXPECT_TRUE(hand->isVisible());
    step(framesFor(0.6f) - framesFor(0.5f));
    EXPECT_FALSE(hand->isVisible());
    EXPECT_EQ(hand->opacity(), 0);
    EXPECT_EQ(hand->runningActionCount(), 0);

    board().Tutorial_MoveHand(3, 5, 4, 5);
    EXPECT_EQ(board().m_pHandSprite, hand);
    EXPECT_EQ(madeSince(before), std::vector<Node*>{hand}) << "one hand for the whole run";
    EXPECT_TRUE(hand->isVisible());
    expectAt(hand, cell(3, 5) + o);
}

// The tap at P (the tip on the cell): up and left by a tenth of the hand's size while it shrinks to
// 0.8 in 0.25 s, down and right past P while it grows back to 1.0 in 0.25 s, then hidden; a last
// 0.5 s scale to 1.0 closes it.
TEST_F(DemoBoardFlightsTest, TheTapPressesTheHandOnTheCellAndHidesIt) {
    board().Tutorial_TouchHand(4, 4);
    SpriteNode* hand = board().m_pHandSprite;
    ASSERT_NE(hand, nullptr);
    const platform::Size size = hand->contentSize();
    const Vec2 p = cell(4, 4) + Vec2(size.width / 2.f - 10.f, 10.f - size.height / 2.f);
    expectAt(hand, p);
    EXPECT_TRUE(hand->isVisible());

    step(framesFor(0.25f));
    expectAt(hand, p + Vec2(-0.1f * size.width, 0.1f * size.height));
    EXPECT_NEAR(hand->scaleX(), 0.8f, 0.001f);
    EXPECT_EQ(hand->opacity(), 255);
    step(framesFor(0.5f) - framesFor(0.25f));
    expectAt(hand, p + Vec2(0.1f * size.width, -0.1f * size.height));
    EXPECT_NEAR(hand->scaleX(), 1.f, 0.001f);
    EXPECT_FALSE(hand->isVisible());
    EXPECT_GT(hand->runningActionCount(), 0) << "the last scale still runs";
    step(framesFor(1.0f) - framesFor(0.5f));
    EXPECT_EQ(hand->runningActionCount(), 0);
    EXPECT_NEAR(hand->scaleX(), 1.f, 0.001f);
}

// Whichever of the two makes the hand sets its z for good: 2200 by a swipe, 1500 by a tap.
TEST_F(DemoBoardFlightsTest, TheHandKeepsTheZOfWhicheverMadeItFirst) {
    const struct {
        const char* name;
        bool swipeFirst;
        int z;
    } cases[] = {{"made by a swipe", true, 2200}, {"made by a tap", false, 1500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (board().m_pHandSprite) board().m_pHandSprite->removeFromParent();
        board().m_pHandSprite = nullptr;
        const std::vector<Node*> before = board().children();
        for (int i = 0; i < 2; ++i) {
            if ((i == 0) == c.swipeFirst) {
                board().Tutorial_MoveHand(4, 5, 4, 4);
            } else {
                board().Tutorial_TouchHand(4, 5);
            }
            ASSERT_NE(board().m_pHandSprite, nullptr);
            EXPECT_EQ(board().m_pHandSprite->localZOrder(), c.z);
            EXPECT_EQ(madeSince(before).size(), 1u);
            step(framesFor(1.0f));
        }
    }
}

// A hand call naming a cell outside the grid is logged and makes and moves nothing.
TEST_F(DemoBoardFlightsTest, AHandOutsideTheGridIsRefused) {
    const std::vector<Node*> before = board().children();
    const std::size_t mark = logMark();
    board().Tutorial_MoveHand(4, 5, 4, 9);
    board().Tutorial_TouchHand(-1, 4);
    EXPECT_EQ(board().m_pHandSprite, nullptr);
    EXPECT_TRUE(madeSince(before).empty());
    EXPECT_EQ(logStartingWith("[PuzzlePlaytuto] Tutorial_", mark),
              (std::vector<std::string>{"[PuzzlePlaytuto] Tutorial_MoveHand: no cell pair 4 5 -> 4 9",
                                        "[PuzzlePlaytuto] Tutorial_TouchHand: no cell -1 4"}));
}

// ---- the collect flight -----------------------------------------------------------------------------

// Below one picture nothing is made, nothing is drawn and the time is 0.
TEST_F(DemoBoardFlightsTest, ACollectFlightOfNoPictureMakesNothing) {
    for (int count : {0, -3}) {
        SCOPED_TRACE(count);
        const std::vector<Node*> before = board().children();
        rnd::seed(5);
        EXPECT_EQ(board().Make_GetAction("goods_02.png", Vec2(300.f, 300.f), 10000, count), 0.f);
        EXPECT_EQ(board().Make_GetStatue_Action("hidden_object_2x2.png", Vec2(300.f, 300.f), 1, count, 0.5f), 0.f);
        EXPECT_TRUE(madeSince(before).empty());
        const int next = rnd::randInt(0, 1 << 30);
        rnd::seed(5);
        EXPECT_EQ(next, rnd::randInt(0, 1 << 30)) << "the shared generator was not drawn";
    }
}

// Each picture is a sprite of the frame at the board point of the world point, at global z 1001 and
// the base scale (0.4 for the default "goods_01.png", also when the name is missing; 0.5 for any
// other), carrying the gem particles at its centre. The time is 1.5 + 0.3 u of the last picture,
// each picture drawing u and then its curve's three integers.
TEST_F(DemoBoardFlightsTest, TheCollectFlightMakesEachPictureWithItsParticlesAndReturnsTheLastTime) {
    const struct {
        const char* name;
        const char* frame;
        float scale;
        int count;
    } cases[] = {
        {"", "goods_01.png", 0.4f, 1},
        {"goods_01.png", "goods_01.png", 0.4f, 2},
        {"icon_block_special_cookie.png", "icon_block_special_cookie.png", 0.5f, 3},
    };
    const Vec2 world(420.f, 260.f);
    const Vec2 p = board().toLocal(world);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint32_t seed : kSeeds) {
            rnd::seed(seed);
            float expected = 0.f;
            for (int i = 0; i < c.count; ++i) {
                expected = 1.5f + 0.3f * rnd::randReal01();
                for (int k = 0; k < 3; ++k) rnd::randInt(0, 10);
            }
            const std::vector<Node*> before = board().children();
            rnd::seed(seed);
            const float t = board().Make_GetAction(c.name, world, 5, c.count);
            EXPECT_FLOAT_EQ(t, expected);
            EXPECT_GE(t, 1.5f);
            EXPECT_LT(t, 1.8f);

            const std::vector<Node*> made = madeSince(before);
            ASSERT_EQ(made.size(), std::size_t(c.count));
            for (SpriteNode* picture : ofType<SpriteNode>(made)) {
                EXPECT_EQ(picture->frameName(), c.frame);
                EXPECT_FLOAT_EQ(picture->scaleX(), c.scale);
                EXPECT_FLOAT_EQ(picture->globalZOrder(), 1001.f);
                expectAt(picture, p);
                const std::vector<platform::ParticleNode*> gems = ofType<platform::ParticleNode>(picture->children());
                ASSERT_EQ(gems.size(), 1u);
                EXPECT_EQ(gems[0]->file(), "Particles/gem_ticle.plist");
                EXPECT_EQ(gems[0]->localZOrder(), 1);
                EXPECT_FLOAT_EQ(gems[0]->globalZOrder(), 1002.f);
                expectAt(gems[0], Vec2(picture->contentSize().width / 2.f, picture->contentSize().height / 2.f));
            }
            EXPECT_EQ(ofType<SpriteNode>(made).size(), made.size());
            for (Node* n : made) n->removeFromParent();
        }
    }
}

// In mode 10000 the picture never leaves its point: it swells to 2.0 over half the time, settles to
// 0.8 by the time and is gone within the frames that follow. Other modes swing it out towards the
// side where the world x lies beyond the board x, rising, and bring it back to its point.
TEST_F(DemoBoardFlightsTest, TheCollectCurveStaysInModeTenThousandAndOtherwiseSwingsOutAndBack) {
    const struct {
        const char* name;
        Vec2 boardAt;
        int mode;
        int side;  // 0: stays, +1: out to the right, -1: out to the left
    } cases[] = {
        {"staying, the board to the right", Vec2(200.f, 0.f), 10000, 0},
        {"staying, the board to the left", Vec2(-200.f, 0.f), 10000, 0},
        {"the board x below the world x", Vec2(200.f, 0.f), 5, +1},
        {"the board x above the world x", Vec2(-200.f, 0.f), 5, -1},
    };
    const Vec2 world(600.f, 300.f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        board().setPosition(c.boardAt);
        const Vec2 p = board().toLocal(world);
        rnd::seed(11);
        const std::vector<Node*> before = board().children();
        const float t = board().Make_GetAction("goods_03.png", world, c.mode, 1);
        const std::vector<SpriteNode*> made = ofType<SpriteNode>(madeSince(before));
        ASSERT_EQ(made.size(), 1u);
        platform::Ref<SpriteNode> picture(made[0]);

        const int lastFrame = framesFor(t) - 1;
        float furthest = 0.f, highest = 0.f, largest = 0.f;
        for (int f = 1; f <= lastFrame; ++f) {
            step();
            ASSERT_EQ(picture->parent(), m_board) << "frame " << f;
            const float out = (picture->position().x - p.x) * float(c.side == 0 ? 1 : c.side);
            furthest = c.side == 0 ? std::max(furthest, std::fabs(out)) : std::max(furthest, out);
            highest = std::max(highest, std::fabs(picture->position().y - p.y));
            largest = std::max(largest, picture->scaleX());
            if (c.side != 0) {
                EXPECT_GE(out, -0.01f) << "never towards the other side, frame " << f;
            }
        }
        EXPECT_NEAR(largest, 2.f, 0.05f);
        if (c.side == 0) {
            EXPECT_LT(furthest, 0.01f);
            EXPECT_LT(highest, 0.01f);
        } else {
            EXPECT_GT(furthest, 40.f);
            EXPECT_GT(highest, 30.f);
        }
        step(2);
        expectAt(picture.get(), p);
        EXPECT_EQ(picture->parent(), nullptr) << "gone right after its time";
    }
}

// The world point (0, 0) stands for the centre of the visible area, taken as it is.
TEST_F(DemoBoardFlightsTest, TheWorldOriginMeansTheVisibleCentre) {
    const std::vector<Node*> before = board().children();
    board().Make_GetAction("goods_01.png", Vec2(0.f, 0.f), 10000, 1);
    const std::vector<SpriteNode*> made = ofType<SpriteNode>(madeSince(before));
    ASSERT_EQ(made.size(), 1u);
    const platform::Size visible = runtime().visibleSize();
    const Vec2 centre = runtime().visibleOrigin() + Vec2(visible.width / 2.f, visible.height / 2.f);
    ASSERT_FALSE(board().toLocal(Vec2(0.f, 0.f)).x == centre.x) << "the point is not converted";
    expectAt(made[0], centre);
}

// ---- the statue ---------------------------------------------------------------------------------------

// With the HUD's statue holders empty (as nothing in the game fills them) no skeleton is made, yet
// the burst stands on the board at the statue's point and plays after the delay, the four sparkles
// stand around that point, "Boing" comes after the delay and the time is delay + 5P/6 + 0.3 with
// P = 1.5 + 0.6 u: in [2.05, 2.55) for a delay of 0.5. One log line per call.
TEST_F(DemoBoardFlightsTest, AStatueWithoutSkeletonKeepsItsBurstSparklesSoundAndTime) {
    const Vec2 world(500.f, 300.f);
    const Vec2 p = board().toLocal(world);
    for (std::uint32_t seed : kSeeds) {
        SCOPED_TRACE(seed);
        rnd::seed(seed);
        const float u = rnd::randReal01();
        const float bigP = 1.5f + 0.6f * u;
        const std::vector<Node*> before = board().children();
        const std::size_t mark = logMark();
        const std::uint64_t start = frameNow();
        rnd::seed(seed);
        const float t = board().Make_GetStatue_Action("hidden_object_2x2.png", world, 1, 1, 0.5f);
        EXPECT_NEAR(t, 0.5f + bigP / 2.f + bigP / 3.f + 0.3f, 1e-5f);
        EXPECT_GE(t, 2.05f);
        EXPECT_LT(t, 2.55f);
        EXPECT_EQ(logStartingWith("[PuzzlePlaytuto] Make_GetStatue_Action", mark),
                  std::vector<std::string>{"[PuzzlePlaytuto] Make_GetStatue_Action: the HUD holds no statue "
                                           "skeleton of kind 1; the burst plays alone"});

        const std::vector<Node*> made = madeSince(before);
        EXPECT_TRUE(ofType<SkeletonNode>(made).empty());
        const std::vector<SpriteNode*> bursts = spritesOf(made, "eff_hidden_explo_0001.png");
        ASSERT_EQ(bursts.size(), 1u);
        platform::Ref<SpriteNode> burst(bursts[0]);
        expectAt(burst.get(), p);
        EXPECT_FLOAT_EQ(burst->scaleX(), 0.f);
        EXPECT_FLOAT_EQ(burst->globalZOrder(), 1001.f);

        const std::vector<SpriteNode*> sparkles = spritesOf(made, "eff_hidden_explo_0003.png");
        ASSERT_EQ(sparkles.size(), 4u);
        const Vec2 spots[4] = {p + Vec2(-20.f, -10.f), p + Vec2(10.f, 40.f), p + Vec2(-10.f, 20.f),
                               p + Vec2(0.f, -30.f)};
        for (int i = 0; i < 4; ++i) {
            expectAt(sparkles[i], spots[i]);
            EXPECT_EQ(sparkles[i]->localZOrder(), 10);
            EXPECT_FLOAT_EQ(sparkles[i]->globalZOrder(), 1002.f);
            EXPECT_FLOAT_EQ(sparkles[i]->scaleX(), 0.f);
        }
        EXPECT_EQ(made.size(), 5u);

        step(framesFor(0.5f) - 1);
        EXPECT_EQ(boingsSince(start), 0) << "not before the delay";
        EXPECT_FLOAT_EQ(burst->scaleX(), 0.f) << "the burst waits for the delay too";
        step(2);
        EXPECT_EQ(boingsSince(start), 1);
        step(framesFor(0.9f) - framesFor(0.5f) - 1);
        EXPECT_NEAR(burst->scaleX(), 1.1f, 0.01f);
        step(framesFor(2.1f) - framesFor(0.9f));
        EXPECT_EQ(burst->parent(), nullptr) << "the burst leaves once shrunk";
        for (Node* n : madeSince(before)) n->removeFromParent();
        step(30);
    }
}

// The shipped assets give the statue skeletons no size; these tests give each its own, ahead of
// the shipped lines (the first matching line wins).
class DemoBoardStatueSkeletonTest : public DemoBoardFlightsTest {
protected:
    GameBootOptions bootOptions() const override {
        std::ifstream in(std::string(VELMORA_ASSETS_DIR) + "/assets.manifest", std::ios::binary);
        const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        GameBootOptions options;
        options.assetOverrides["assets.manifest"] =
            "skeleton Img/play/spine/object/hidden_object_1x2 anims normal=1.0 content 120 200\n"
            "skeleton Img/play/spine/object/hidden_object_2x2 anims animation=1.0,normal=1.0 content 200 200\n"
            "skeleton Img/play/spine/object/hidden_object_2x3 anims normal=1.0 content 200 300\n" +
            shipped;
        return options;
    }
};

// With skeletons in the holders the statue's name picks its skeleton and base scale m (1x2 and 2x2:
// 1.4, 2x3: 1.3, any other or a missing name: the first skeleton at 1.0). The skeleton plays
// "normal" once, stands hidden at the point with scale (1.3, 0.1) and the burst at its centre; after
// the delay it shows, squashes to (m - 0.2, m + 0.2) in 0.3 s while it slides 50 away from the
// nearer screen edge, the sparkles stand around its point by half its size, and it is back at its
// point and gone once both its squash and its flight have ended.
TEST_F(DemoBoardStatueSkeletonTest, AStatueSkeletonComesFromTheHolderOfItsKind) {
    fillHolders(true);
    FxManager* fx = FxManager::PeekInstance();
    const struct {
        const char* name;
        platform::skel::SkeletonData* data;
        float m;
        float worldX;
        float slide;
    } cases[] = {
        {"hidden_object_1x2.png", fx->getHiddenObj_1_SkeletonData(), 1.4f, 200.f, 50.f},
        {"hidden_object_2x2.png", fx->getHiddenObj_2_SkeletonData(), 1.4f, 900.f, -50.f},
        {"hidden_object_2x3.png", fx->getHiddenObj_3_SkeletonData(), 1.3f, 359.f, 50.f},
        {"", fx->getHiddenObj_1_SkeletonData(), 1.0f, 360.f, -50.f},
        {"goods_04.png", fx->getHiddenObj_1_SkeletonData(), 1.0f, 700.f, -50.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.data, nullptr);
        const Vec2 world(c.worldX, 300.f);
        const Vec2 p = board().toLocal(world);
        const std::vector<Node*> before = board().children();
        const std::size_t mark = logMark();
        const float t = board().Make_GetStatue_Action(c.name, world, 1, 1, 0.5f);
        EXPECT_TRUE(logStartingWith("[PuzzlePlaytuto] Make_GetStatue_Action", mark).empty());

        const std::vector<Node*> made = madeSince(before);
        const std::vector<SkeletonNode*> statues = ofType<SkeletonNode>(made);
        ASSERT_EQ(statues.size(), 1u);
        platform::Ref<SkeletonNode> statue(statues[0]);
        EXPECT_EQ(statue->data(), c.data);
        ASSERT_NE(statue->current(0), nullptr);
        EXPECT_EQ(statue->current(0)->name(), "normal");
        EXPECT_FALSE(statue->current(0)->loop());
        EXPECT_FALSE(statue->isVisible());
        EXPECT_FLOAT_EQ(statue->scaleX(), 1.3f);
        EXPECT_FLOAT_EQ(statue->scaleY(), 0.1f);
        EXPECT_FLOAT_EQ(statue->globalZOrder(), 1001.f);
        expectAt(statue.get(), p);
        const std::vector<SpriteNode*> bursts = spritesOf(statue->children(), "eff_hidden_explo_0001.png");
        ASSERT_EQ(bursts.size(), 1u);
        expectAt(bursts[0], Vec2(statue->contentSize().width / 2.f, statue->contentSize().height / 2.f));
        EXPECT_TRUE(spritesOf(made, "eff_hidden_explo_0001.png").empty()) << "the burst rides on the skeleton";
        // The sparkles stand around the point by half the skeleton's size.
        const std::vector<SpriteNode*> sparkles = spritesOf(made, "eff_hidden_explo_0003.png");
        ASSERT_EQ(sparkles.size(), 4u);
        const Vec2 e(statue->contentSize().width / 2.f, statue->contentSize().height / 2.f);
        ASSERT_GT(e.x, 0.f);
        expectAt(sparkles[0], p + e + Vec2(-20.f, -10.f));
        expectAt(sparkles[1], Vec2(p.x - e.x + 10.f, p.y - e.y + 40.f));
        expectAt(sparkles[2], Vec2(p.x + e.x - 10.f, p.y - e.y + 20.f));
        expectAt(sparkles[3], p + Vec2(0.f, -30.f));

        step(framesFor(0.5f));
        EXPECT_TRUE(statue->isVisible());
        step(framesFor(0.8f) - framesFor(0.5f));
        EXPECT_NEAR(statue->scaleX(), c.m - 0.2f, 0.001f);
        EXPECT_NEAR(statue->scaleY(), c.m + 0.2f, 0.001f);
        EXPECT_NEAR(statue->position().x - p.x, c.slide, 0.01f);
        step(framesFor(std::max(t, 0.5f + 1.75f)) - framesFor(0.8f) + 2);
        EXPECT_EQ(statue->parent(), nullptr);
        expectAt(statue.get(), p);  // its curve brought it back
        for (Node* n : madeSince(before)) n->removeFromParent();
    }
}

// ---- the butterfly ------------------------------------------------------------------------------------

// Without a skeleton in the butterfly holder nothing is shown (one log line), but "Boing" still
// comes after the delay and the time is 1.6.
TEST_F(DemoBoardFlightsTest, AButterflyWithoutSkeletonKeepsItsSoundAndTime) {
    const std::vector<Node*> before = board().children();
    const std::size_t mark = logMark();
    const std::uint64_t start = frameNow();
    EXPECT_FLOAT_EQ(board().Make_GetButterfly_Action(Vec2(300.f, 200.f), 0, 0.5f), 1.6f);
    EXPECT_TRUE(madeSince(before).empty());
    EXPECT_EQ(logStartingWith("[PuzzlePlaytuto] Make_GetButterfly_Action", mark).size(), 1u);
    step(framesFor(0.5f) - 1);
    EXPECT_EQ(boingsSince(start), 0);
    step(2);
    EXPECT_EQ(boingsSince(start), 1);
}

// With the butterfly skeleton the butterfly stands at the board point q at z 3000, scale 0.3, global
// z 1001, with its trail at its centre; after the delay it flies to q + (dx, dy) (two draws in
// [-80, 80]) in 0.8 s growing to 1.0, comes back to q shrinking to 0.3 and leaves; "Boing" comes
// after the delay.
TEST_F(DemoBoardFlightsTest, TheButterflyFluttersOutAndBackAfterItsDelay) {
    fillHolders(true);
    const Vec2 q(250.f, 180.f);
    for (std::uint32_t seed : kSeeds) {
        SCOPED_TRACE(seed);
        rnd::seed(seed);
        const int dx = rnd::randInt(-80, 80);
        const int dy = rnd::randInt(-80, 80);
        const std::vector<Node*> before = board().children();
        const std::uint64_t start = frameNow();
        rnd::seed(seed);
        EXPECT_FLOAT_EQ(board().Make_GetButterfly_Action(q, 0, 0.5f), 1.6f);
        const std::vector<SkeletonNode*> made = ofType<SkeletonNode>(madeSince(before));
        ASSERT_EQ(made.size(), 1u);
        platform::Ref<SkeletonNode> butterfly(made[0]);
        EXPECT_EQ(butterfly->data(), m_hud->getBBok_SkeletonData());
        EXPECT_EQ(butterfly->localZOrder(), 3000);
        EXPECT_FLOAT_EQ(butterfly->scaleX(), 0.3f);
        EXPECT_FLOAT_EQ(butterfly->globalZOrder(), 1001.f);
        expectAt(butterfly.get(), q);
        const std::vector<platform::ParticleNode*> trails = ofType<platform::ParticleNode>(butterfly->children());
        ASSERT_EQ(trails.size(), 1u);
        EXPECT_EQ(trails[0]->file(), "Particles/Butterfly.plist");
        EXPECT_EQ(trails[0]->localZOrder(), 10000);
        EXPECT_TRUE(trails[0]->isAutoRemoveOnFinish());

        step(framesFor(0.5f) - 1);
        expectAt(butterfly.get(), q);
        EXPECT_EQ(boingsSince(start), 0);
        step(framesFor(1.3f) - framesFor(0.5f) + 1);
        EXPECT_EQ(boingsSince(start), 1);
        expectAt(butterfly.get(), q + Vec2(float(dx), float(dy)));
        EXPECT_NEAR(butterfly->scaleX(), 1.f, 0.001f);
        step(framesFor(2.1f) - framesFor(1.3f) - 1);
        EXPECT_NEAR(butterfly->scaleX(), 0.3f, 0.03f) << "shrunk back";
        EXPECT_EQ(butterfly->parent(), m_board);
        step();
        expectAt(butterfly.get(), q);
        EXPECT_FLOAT_EQ(butterfly->scaleX(), 1.4f) << "the end of the flight";
        step();
        EXPECT_EQ(butterfly->parent(), nullptr);
        step(12);  // past the sound's minimum interval
    }
}

// ---- the end call-backs -------------------------------------------------------------------------------

// The end of a flight sets the node's scale to 1.4 and takes it off in the next frame; the deletion
// takes it off at once and stops its actions (also on a node without a parent). Both ignore null.
TEST_F(DemoBoardFlightsTest, TheEndCallBacksRemoveTheirNodeAndIgnoreNull) {
    board().Effect_ActionImage(nullptr);
    board().Delete_ActionImage(nullptr);

    platform::Ref<SpriteNode> ended(SpriteNode::create());
    board().addChild(ended.get());
    board().Effect_ActionImage(ended.get());
    EXPECT_FLOAT_EQ(ended->scaleX(), 1.4f);
    EXPECT_EQ(ended->parent(), m_board);
    step();
    EXPECT_EQ(ended->parent(), nullptr);

    platform::Ref<SpriteNode> deleted(SpriteNode::create());
    board().addChild(deleted.get());
    deleted->run(platform::act::moveBy(1.f, Vec2(10.f, 0.f)));
    board().Delete_ActionImage(deleted.get());
    EXPECT_EQ(deleted->parent(), nullptr);
    EXPECT_EQ(deleted->runningActionCount(), 0);

    platform::Ref<SpriteNode> loose(SpriteNode::create());
    loose->run(platform::act::moveBy(1.f, Vec2(10.f, 0.f)));
    board().Delete_ActionImage(loose.get());
    EXPECT_EQ(loose->runningActionCount(), 0);
}

}  // namespace
}  // namespace velmora::test
