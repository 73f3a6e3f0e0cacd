// The board's mission flights on the effect layer: the colour and object flights (kind read from
// the icon or given, aim, pulse, timing from the seeded draws, the swing away from the cell, the
// pop in place without a call-back, the missing picture), the coin, the letter and its effect
// count, the pinwheel, the butterfly and the statue by kind.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "effect_layer_fixture.h"
#include "fx/FxManager.h"
#include "hud/UIInGameMissionInfo.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/assets.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "ui/UIManager.h"

namespace {

using platform::Vec2;
using velmora::test::EffectLayerTest;

// The float step is widened to double, so multiplying it by a frame count in the progress
// calculation adds no float rounding of its own.
constexpr double kDt = 0.016666668f;

// The draws of a pop-and-curve flight, replayed from a seed.
struct PopDraws {
    // Half of a draw from 1.0 to 1.2, so 0.5 to 0.6 s. The pop takes one t and the curve a second
    // one: with a delay of 0.1 and t = 0.55 the curve runs from 0.65 to 1.2 s.
    float t;
    // Shape of the curve in layer points: r1 is the sideways reach of the first control point, r2
    // the further reach of the second, and r3 the height of the second above the start.
    int r1, r2, r3;
};

// Adds replayed draws, aim points and counters to the effect-layer fixture. Sound and pulse
// counters keep growing through a test, so the tests note a value before an effect and compare
// against it afterwards.
class FxMissionFlightsTest : public EffectLayerTest {
protected:
    void SetUp() override {
        EffectLayerTest::SetUp();
        // A fatal assertion in the base SetUp leaves that function alone, not this one, so without
        // this check the lines below would go on to use a layer that may not be set up.
        if (HasFatalFailure()) return;
        // Actions still running on the layer from the set-up could change what the tests count,
        // and the letter tests expect the effect count to start at exactly 0.
        fx()->stopActions();
        fx()->setCurrentEffectCount(0);
        step(12);  // past every sound's 150 ms guard
    }
    // Gives the nodes the effect adds to the layer itself. Children of those nodes, such as the
    // pinwheel's glows or the statue's sparkle, are not in the list and have to be read from their
    // parent.
    std::vector<platform::Node*> made(const std::function<void()>& effect) { return madeOn(fx(), effect); }
    // Filters by dynamic type and keeps the order of creation, so an index into the result follows
    // the order in which the effect made its nodes.
    template <class T>
    static std::vector<T*> only(const std::vector<platform::Node*>& nodes) {
        std::vector<T*> out;
        for (platform::Node* n : nodes) {
            if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
        }
        return out;
    }

    // The mission cell's position of `kind` in the layer's points.
    static Vec2 target(int kind) { return fx()->toLocal(UIManager::GetInstance()->GetMissionInfoPosition(kind)); }
    // The point a flight aims at when no cell shows its kind. Tests compare a target with it to
    // prove that the kind really has a cell.
    static Vec2 screenCentre() {
        const platform::Runtime& rt = platform::Runtime::instance();
        const platform::Size v = rt.visibleSize();
        return fx()->toLocal(rt.visibleOrigin() + Vec2(v.width * 0.5f, v.height * 0.5f));
    }
    // Replays the effect's own draws in the same order, then rewinds the generator so the effect
    // gets the same values. Call it right before the effect: another draw in between would shift
    // the sequence, and a changed draw order in the effect has to be repeated here.
    static PopDraws popDraws(std::uint32_t seed) {
        using platform::random::randInt;
        platform::random::seed(seed);
        PopDraws d;
        d.t = platform::random::randReal(1.0f, 1.2f) * 0.5f;
        d.r1 = randInt(60, 200);
        d.r2 = randInt(50, 150);
        d.r3 = randInt(100, 250);
        // Seeding again with the same number undoes the four draws above.
        platform::random::seed(seed);
        return d;
    }
    // A cubic curve at progress e.
    static Vec2 bezier(const Vec2& p0, const Vec2& c1, const Vec2& c2, const Vec2& p3, float e) {
        // The four weights add up to 1: e = 0 gives p0, e = 1 gives p3, and e = 0.5 weighs the
        // points 1/8, 3/8, 3/8 and 1/8.
        const float u = 1.f - e;
        return p0 * (u * u * u) + c1 * (3.f * u * u * e) + c2 * (3.f * u * e * e) + p3 * (e * e * e);
    }
    // The list of pulsed kinds grows by one entry per pulse, so its size counts arrivals at the
    // cell and its last entry names the kind that pulsed most recently.
    static std::size_t pulses(UIInGameMissionInfo* cell) { return cell->getPulsedKinds().size(); }
    int arrivals() const { return plays("EFF_Mission_get"); }
    // Compares each axis by itself, so the tolerance is a box and not a distance. The small
    // default absorbs rounding from the world-to-layer conversions.
    static bool near(const Vec2& a, const Vec2& b, float tolerance = 0.05f) {
        return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
    }
};

// ---- colour and object flights ----------------------------------------------------------------

TEST_F(FxMissionFlightsTest, ColourAndObjectFlightsAimAtPulseAndCountTheirKindAfterTheirDraws) {
    struct Row {
        const char* icon;
        int kindArgument;  // 0: a colour flight, which reads the kind from the icon
        int kind;          // aimed at and pulsed
        float delay;
        // Chooses the side of the cell the flight starts on, and with it the direction of the
        // expected swing: a start on the right swings further right.
        bool rightOfCell;
    };
    const std::vector<Row> rows = {
        {"icon_block0001.png", 0, 1, 0.f, true},
        {"icon_block0004.png", 0, 4, 0.3f, false},
        {"icon_block0006.png", 0, 6, 0.1f, true},
        // The balloon colour flies to its own cell, not to the layer's corner.
        {"icon_block_special_balloon.png", 0, 7, 0.f, false},
        {"icon_object_mission_a.png", 30, 30, 0.2f, true},
        {"icon_object_mission_b.png", 100, 100, 0.f, false},
        {"icon_block_special_cookie.png", 160, 160, 0.f, true},
    };
    // Raised before each use, so the first row runs on seed 101 and the last on 107, each with
    // draws of its own.
    std::uint32_t seed = 100;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.icon);
        UIInGameMissionInfo* cell = watchMissionKind(row.kind);
        ASSERT_NE(cell, nullptr);
        const Vec2 to = target(row.kind);
        // Without a cell the target would be the screen centre, and the aim checks below could
        // pass without proving that the kind was looked up.
        ASSERT_FALSE(near(to, screenCentre(), 1.f)) << "the kind has a cell of its own";
        // The start is laid out in layer points, 300 to one side of the cell and 250 below it,
        // then turned into world points because these flights take a world position. Converting it
        // back gives the start the picture should have on the layer.
        const Vec2 world = fx()->toWorld(to + Vec2(row.rightOfCell ? 300.f : -300.f, -250.f));
        const Vec2 from = fx()->toLocal(world);
        const PopDraws d = popDraws(++seed);
        const float side = row.rightOfCell ? 1.f : -1.f;
        // The expected control points, mirrored by side. With r1 = 100, r2 = 80 and r3 = 150 on
        // the right of the cell, c1 lies at +100, +0 from the start and c2 at +180, +150.
        const Vec2 c1(from.x + side * float(d.r1), from.y);
        const Vec2 c2(from.x + side * float(d.r1 + d.r2), from.y + float(d.r3));
        const std::size_t pulsed = pulses(cell);
        const int sounds = arrivals();
        int done = 0;

        // The two entry points share the same timing and curve. They differ in where the kind
        // comes from: the colour flight takes it from the icon's name, the other from its
        // argument.
        const auto pictures = only<platform::SpriteNode>(made([&] {
            if (row.kindArgument == 0) {
                fx()->MakeEffectGetMissionForNormalBlocks(
                    world, row.icon, 0.5f, [&done] { ++done; }, row.delay);
            } else {
                fx()->MakeEffectGetMissionForOtherBlocks(
                    world, row.icon, row.kindArgument, 0.5f, [&done] { ++done; }, row.delay);
            }
        }));
        ASSERT_EQ(pictures.size(), 1u);
        platform::SpriteNode* picture = pictures[0];
        EXPECT_EQ(picture->frameName(), row.icon);
        EXPECT_EQ(picture->localZOrder(), 0);
        EXPECT_FLOAT_EQ(picture->globalZOrder(), 1001.f);
        EXPECT_FLOAT_EQ(picture->scale(), 0.5f);
        EXPECT_TRUE(near(picture->position(), from));

        // A quarter into the curve the picture follows the swing away from the cell's side.
        const int curveFrame = framesFor(row.delay + d.t) + int(d.t * 60.f / 4.f);
        step(curveFrame);
        // After n steps the actions stand at n - 1 frames, hence the one taken off. Delay and pop
        // are subtracted and the rest divided by the curve's length t, which gives a progress near
        // a quarter: for t = 0.55 the frame was chosen 8 frames past the start of the curve.
        const float progress = float(((curveFrame - 1) * kDt - row.delay - d.t) / d.t);
        // At zero or below the curve would not have begun, and the expected point would be
        // extrapolated backwards from the start.
        ASSERT_GT(progress, 0.f);
        const Vec2 expected =
            bezier(from, c1, c2, to, platform::act::easeValue(platform::act::EaseKind::SineOut, progress));
        EXPECT_TRUE(near(picture->position(), expected, 0.2f))
            << picture->position().x << "," << picture->position().y << " vs " << expected.x << "," << expected.y;
        // Multiplying by side lets one check serve both directions: on the left, side is -1 and
        // the x difference is negative, so the product is still positive.
        EXPECT_GT(side * (picture->position().x - from.x), 0.f) << "it swings away from its cell first";

        // In the cell at d + 2t; the arrival and the call-back when the pop settles, 0.2 s later.
        step(framesFor(row.delay + 2.f * d.t) - curveFrame);
        EXPECT_TRUE(near(picture->position(), to));
        // Steps are differences between absolute frame numbers, so rounding of the single phases
        // cannot add up. This one stops a frame short of the settling, to show that nothing fires
        // early.
        step(framesFor(row.delay + 2.f * d.t + 0.2f) - framesFor(row.delay + 2.f * d.t) - 1);
        EXPECT_EQ(done, 0);
        EXPECT_EQ(arrivals(), sounds);
        EXPECT_EQ(pulses(cell), pulsed);
        step(1);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(arrivals(), sounds + 1);
        ASSERT_EQ(pulses(cell), pulsed + 1);
        EXPECT_EQ(cell->getPulsedKinds().back(), row.kind);
        // The picture is hidden in the frame of the arrival but leaves the layer one frame later,
        // so both states are checked separately.
        EXPECT_FALSE(picture->isVisible());
        step(1);
        EXPECT_EQ(picture->parent(), nullptr);
        // Besides catching a second call-back, these 12 frames carry the next row past the sound
        // guard. Otherwise its arrival sound might not be counted.
        step(12);
        EXPECT_EQ(done, 1) << "exactly once";
    }
}

// The null call-back changes the motion and nothing in the timing: sound and pulse still come at
// 2t + 0.2 s, but the picture ends where it began instead of in the cell.
TEST_F(FxMissionFlightsTest, WithoutACallBackThePicturePopsInPlaceAndPulsesThere) {
    UIInGameMissionInfo* cell = watchMissionKind(2);
    ASSERT_NE(cell, nullptr);
    const Vec2 world(700.f, 300.f);
    const Vec2 from = fx()->toLocal(world);
    const PopDraws d = popDraws(9);
    const std::size_t pulsed = pulses(cell);
    const int sounds = arrivals();
    const auto pictures = only<platform::SpriteNode>(
        made([&] { fx()->MakeEffectGetMissionForNormalBlocks(world, "icon_block0002.png", 1.f, nullptr, 0.f); }));
    ASSERT_EQ(pictures.size(), 1u);
    platform::SpriteNode* picture = pictures[0];
    // The hop lifts it in the middle of the pop, then it stays where it started.
    step(framesFor(d.t / 2.f));
    // A loose lower bound: the height of the hop itself is not fixed here, just that it clearly
    // leaves the start while x stays put.
    EXPECT_GT(picture->position().y, from.y + 20.f);
    EXPECT_NEAR(picture->position().x, from.x, 0.01f);
    step(framesFor(1.5f * d.t) - framesFor(d.t / 2.f));
    EXPECT_TRUE(near(picture->position(), from));
    step(framesFor(2.f * d.t + 0.2f) - framesFor(1.5f * d.t));
    EXPECT_TRUE(near(picture->position(), from));
    EXPECT_EQ(arrivals(), sounds + 1);
    ASSERT_EQ(pulses(cell), pulsed + 1);
    EXPECT_EQ(cell->getPulsedKinds().back(), 2);
    step(1);
    EXPECT_EQ(picture->parent(), nullptr);
}

// The call-back must not depend on the picture, or whoever waits for it would wait for ever. Each
// row denies its image and expects the call-back in the same frame as a normal flight's.
TEST_F(FxMissionFlightsTest, AMissingPictureStillCallsBackOnTheLayerAtItsNominalTime) {
    struct Row {
        const char* name;
        // A pattern may end in a star. The pinwheel needs that because its frame name varies with
        // the level's colour count.
        const char* denied;
        // Hides the differing signatures of the three effects, so one loop can start them with
        // just a call-back.
        std::function<void(FxManager::Callback)> start;
        float at;  // the nominal time; < 0: d + 2t + 0.2 of the seeded draw
    };
    const float delay = 0.25f;
    const std::vector<Row> rows = {
        {"colour", "icon_block0003.png",
         [delay](FxManager::Callback c) {
             fx()->MakeEffectGetMissionForNormalBlocks(Vec2(500.f, 300.f), "icon_block0003.png", 0.5f, std::move(c),
                                                       delay);
         },
         -1.f},
        {"object", "icon_object_mission_a02.png",
         [delay](FxManager::Callback c) {
             fx()->MakeEffectGetMissionForOtherBlocks(Vec2(500.f, 300.f), "icon_object_mission_a02.png", 31, 0.5f,
                                                      std::move(c), delay);
         },
         -1.f},
        {"pinwheel", "icon_block_special_pinwheel0*",
         [delay](FxManager::Callback c) {
             fx()->MakeEffectGetMissionForPinwheel(Vec2(500.f, 300.f), delay, std::move(c));
         },
         delay + 2.4f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Must be set before the effect starts, because the picture is looked up during the call.
        platform::assets::setDenyList({row.denied});
        const PopDraws d = popDraws(31);
        // For the colour and object rows with t = 0.55 this is 0.25 + 1.1 + 0.2 = 1.55 s. The
        // pinwheel gives its own time, 0.25 + 2.4 = 2.65 s, and leaves the draws unused.
        const float at = row.at >= 0.f ? row.at : delay + 2.f * d.t + 0.2f;
        int done = 0;
        const auto pictures = made([&] { row.start([&done] { ++done; }); });
        EXPECT_TRUE(only<platform::SpriteNode>(pictures).empty());
        step(framesFor(at) - 1);
        EXPECT_EQ(done, 0);
        step(1);
        EXPECT_EQ(done, 1);
        step(30);
        EXPECT_EQ(done, 1);
        // The deny list outlasts the row, so it is emptied here to keep it from hiding pictures in
        // whatever runs next.
        platform::assets::setDenyList({});
    }
}

// ---- coins ----------------------------------------------------------------------------------

TEST_F(FxMissionFlightsTest, TheCoinShowsAfterItsDelayAndLandsWithItsSoundAndCallBackInItsCell) {
    // Coins are the second mission: the aim flag picks its cell, else the first cell.
    setLevel({3, 177}, {5, 5}, 20);
    const Vec2 firstCell = fx()->toLocal(UIManager::GetInstance()->GetCoinMissionInfoPosition());
    const Vec2 coinCell = target(177);
    // If both cells lay at the same place, the two values of the aim flag could not be told apart.
    ASSERT_FALSE(near(firstCell, coinCell, 1.f));
    // Used as a layer position without conversion: the coin is expected exactly here, unlike the
    // colour flights, whose start is given in world points.
    const Vec2 start(600.f, 250.f);
    const float delay = 0.25f;
    for (bool aim : {false, true}) {
        SCOPED_TRACE(aim ? "aimed at the coin mission" : "aimed at the first cell");
        platform::random::seed(aim ? 5 : 6);
        // The one draw of the coin flight lengthens it by up to 0.3 s. With r = 0.1 the coin lands
        // at 0.25 + 0.1 + 0.9 = 1.25 s. The generator is rewound so that the effect draws the same
        // r.
        const float r = platform::random::randReal(0.f, 0.3f);
        platform::random::seed(aim ? 5 : 6);
        const int gets = plays("Coin_Get");
        int done = 0;
        const auto coins = only<platform::SpriteNode>(made([&] {
            fx()->MakeEffectGetMissionForCoin(
                start, "block_special_coin_01.png", delay, 0.5f, [&done] { ++done; }, aim);
        }));
        ASSERT_EQ(coins.size(), 1u);
        platform::SpriteNode* coin = coins[0];
        EXPECT_EQ(coin->localZOrder(), 2100);
        // The coin starts at its own fixed 0.4 and grows to the scale passed in, 0.5, which is
        // checked at the landing.
        EXPECT_FLOAT_EQ(coin->scale(), 0.4f);
        EXPECT_TRUE(near(coin->position(), start));
        step(framesFor(delay) - 1);
        EXPECT_FALSE(coin->isVisible());
        step(1);
        EXPECT_TRUE(coin->isVisible());
        const int land = framesFor(delay + r + 0.9f);
        step(land - framesFor(delay) - 1);
        EXPECT_EQ(done, 0);
        EXPECT_EQ(plays("Coin_Get"), gets);
        step(1);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(plays("Coin_Get"), gets + 1);
        // The coin leaves the layer in the same frame as its call-back. Its last position and
        // scale are still read from the detached node below.
        EXPECT_EQ(coin->parent(), nullptr);
        EXPECT_TRUE(near(coin->position(), aim ? coinCell : firstCell));
        EXPECT_FLOAT_EQ(coin->scale(), 0.5f);
        step(12);
    }

    // A missing picture: still the call-back, at the same time.
    platform::assets::setDenyList({"block_special_coin_01.png"});
    platform::random::seed(8);
    const float r = platform::random::randReal(0.f, 0.3f);
    platform::random::seed(8);
    int done = 0;
    // Here the whole list must be empty, not just its sprites: the call-back is timed without
    // adding any node to the layer.
    EXPECT_TRUE(made([&] {
                    fx()->MakeEffectGetMissionForCoin(
                        start, "block_special_coin_01.png", delay, 0.5f, [&done] { ++done; }, false);
                }).empty());
    step(framesFor(delay + r + 0.9f) - 1);
    EXPECT_EQ(done, 0);
    step(1);
    EXPECT_EQ(done, 1);
}

// ---- letters --------------------------------------------------------------------------------

TEST_F(FxMissionFlightsTest, ALetterHoldsTheEffectCountFromItsStartToItsCountStep) {
    UIInGameMissionInfo* cell = watchMissionKind(162);
    ASSERT_NE(cell, nullptr);
    const Vec2 to = target(162);
    const Vec2 start(800.f, 300.f);
    const int swipes = plays("Swipe");
    int done = 0;
    const auto letters = only<platform::SpriteNode>(made(
        [&] { fx()->MakeEffectGetMissionForMail(start, "eff_special_postbox.png", 0.2f, 0.6f, [&done] { ++done; }); }));
    ASSERT_EQ(letters.size(), 1u);
    platform::SpriteNode* letter = letters[0];
    EXPECT_EQ(fx()->getCurrentEffectCount(), 1) << "raised at once";
    EXPECT_EQ(letter->localZOrder(), 2100);
    // A fixed starting size, which merely happens to equal the delay passed in. The requested 0.6
    // is reached during the hop.
    EXPECT_FLOAT_EQ(letter->scale(), 0.2f);
    EXPECT_FALSE(letter->isVisible());

    step(framesFor(0.7f) - 1);
    EXPECT_EQ(plays("Swipe"), swipes);
    // The hop: 120 up, 20 down, 10 up again, at its full scale.
    EXPECT_TRUE(near(letter->position(), start + Vec2(0.f, 110.f)));
    EXPECT_FLOAT_EQ(letter->scale(), 0.6f);
    step(1);
    EXPECT_EQ(plays("Swipe"), swipes + 1);
    step(framesFor(1.35f) - framesFor(0.7f) - 1);
    EXPECT_EQ(fx()->getCurrentEffectCount(), 1);
    EXPECT_EQ(done, 0);
    step(1);
    EXPECT_EQ(fx()->getCurrentEffectCount(), 0);
    EXPECT_EQ(done, 1);
    EXPECT_NE(letter->parent(), nullptr) << "still flying";
    step(framesFor(1.5f) - framesFor(1.35f) - 1);
    EXPECT_NE(letter->parent(), nullptr);
    step(1);
    EXPECT_EQ(letter->parent(), nullptr);
    EXPECT_TRUE(near(letter->position(), to));
}

// Each letter started in the same frame gets a flight 0.05 s shorter than the one before: letter i
// counts at 1.15 - 0.05i and lands at 1.3 - 0.05i. The last one sent is therefore the first to
// arrive.
TEST_F(FxMissionFlightsTest, LettersOfOneFrameAreStaggeredAndALaterFrameStartsAfresh) {
    const Vec2 start(800.f, 300.f);
    std::vector<int> order;
    std::vector<platform::SpriteNode*> letters;
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value, since the call-back runs long after this pass of the
        // loop has ended.
        const auto made1 = only<platform::SpriteNode>(made([&, i] {
            fx()->MakeEffectGetMissionForMail(start, "eff_special_postbox.png", 0.f, 0.6f,
                                              [&order, i] { order.push_back(i); });
        }));
        ASSERT_EQ(made1.size(), 1u);
        letters.push_back(made1[0]);
    }
    // No frame is stepped between the three calls, which is what makes them letters of one frame.
    // The shared offset stands at 3 x 0.05 after them.
    EXPECT_EQ(fx()->getCurrentEffectCount(), 3);
    EXPECT_NEAR(fx()->getMailFlightOffset(), 0.15f, 1e-6f);
    // Count steps at 1.15, 1.10 and 1.05 s: the later letters first; they land 0.15 s later.
    const float steps[3] = {1.15f, 1.10f, 1.05f};
    // Frames stepped so far. Subtracting it turns each absolute time into the steps still to go.
    int at = 0;
    for (int i = 2; i >= 0; --i) {
        step(framesFor(steps[i]) - 1 - at);
        EXPECT_EQ(fx()->getCurrentEffectCount(), i + 1) << i;
        step(1);
        at = framesFor(steps[i]);
        EXPECT_EQ(fx()->getCurrentEffectCount(), i) << i;
        EXPECT_EQ(order.back(), i);
    }
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
    // Letter 2 lands at 1.3 - 0.10 = 1.2 s, while letter 0, sent first, is still in the air until
    // 1.3 s.
    step(framesFor(1.2f) - 1 - at);
    EXPECT_NE(letters[2]->parent(), nullptr);
    step(1);
    EXPECT_EQ(letters[2]->parent(), nullptr);
    EXPECT_NE(letters[0]->parent(), nullptr);
    step(framesFor(1.3f) - framesFor(1.2f));
    EXPECT_EQ(letters[0]->parent(), nullptr);

    // A letter of a later frame gets the whole curve again; a missing picture still counts.
    EXPECT_FLOAT_EQ(fx()->getMailFlightOffset(), 0.f);
    platform::assets::setDenyList({"eff_special_postbox.png"});
    int done = 0;
    EXPECT_TRUE(made([&] {
                    fx()->MakeEffectGetMissionForMail(start, "eff_special_postbox.png", 0.f, 0.6f, [&done] { ++done; });
                }).empty());
    // The count is raised even without a picture, so it has to come down again on time. A count
    // left at 1 would look like an effect that never ends.
    EXPECT_EQ(fx()->getCurrentEffectCount(), 1);
    step(framesFor(1.15f) - 1);
    EXPECT_EQ(fx()->getCurrentEffectCount(), 1);
    EXPECT_EQ(done, 0);
    step(1);
    EXPECT_EQ(fx()->getCurrentEffectCount(), 0);
    EXPECT_EQ(done, 1);
}

// ---- pinwheels ------------------------------------------------------------------------------

TEST_F(FxMissionFlightsTest, ThePinwheelsFrameFollowsTheLevelsColourCount) {
    struct Row {
        int colours;
        const char* frame;
    };
    // Four, five and six colours each have a frame of their own. Three and seven lie just outside
    // that range on either side and fall back to the first frame.
    for (const Row& row : {Row{4, "icon_block_special_pinwheel01.png"}, Row{5, "icon_block_special_pinwheel02.png"},
                           Row{6, "icon_block_special_pinwheel03.png"}, Row{3, "icon_block_special_pinwheel01.png"},
                           Row{7, "icon_block_special_pinwheel01.png"}}) {
        SCOPED_TRACE(row.colours);
        head()->Block_Kind_Count = row.colours;
        // The empty call-back is not the same as none: with a null one the pinwheel would aim at
        // its own place instead of the cell.
        const auto made1 = only<platform::SpriteNode>(
            made([&] { fx()->MakeEffectGetMissionForPinwheel(Vec2(400.f, 300.f), 0.f, [] {}); }));
        ASSERT_EQ(made1.size(), 1u);
        EXPECT_EQ(made1[0]->frameName(), row.frame);
    }
    // The five pinwheels were started without a frame between them, so one run past 2.4 s finishes
    // them together.
    step(framesFor(2.4f) + 1);
}

// With the delay of 0.5 the phases end at 1.7 s (grown and faded in), 2.1 and 2.3 s (first and
// second glow gone) and 2.9 s (in the cell).
TEST_F(FxMissionFlightsTest, ThePinwheelSpinsFlashesTwiceAndGlidesIntoItsCell) {
    UIInGameMissionInfo* cell = watchMissionKind(161);
    ASSERT_NE(cell, nullptr);
    head()->Block_Kind_Count = 5;
    const Vec2 to = target(161);
    const Vec2 world(900.f, 200.f);
    const Vec2 from = fx()->toLocal(world);
    const float delay = 0.5f;
    int done = 0;
    const auto made1 = only<platform::SpriteNode>(
        made([&] { fx()->MakeEffectGetMissionForPinwheel(world, delay, [&done] { ++done; }); }));
    ASSERT_EQ(made1.size(), 1u);
    platform::SpriteNode* pinwheel = made1[0];
    EXPECT_EQ(pinwheel->localZOrder(), fx()->m_nZOrderLow);
    EXPECT_FALSE(pinwheel->isVisible());
    EXPECT_FLOAT_EQ(pinwheel->scale(), 0.f);
    EXPECT_EQ(pinwheel->opacity(), 0);
    EXPECT_TRUE(near(pinwheel->position(), from));

    const auto glows = only<platform::SpriteNode>(
        std::vector<platform::Node*>(pinwheel->children().begin(), pinwheel->children().end()));
    ASSERT_EQ(glows.size(), 2u);
    // The glows are children of the pinwheel and leave it midway, yet their parent is read after
    // that, so they are held separately.
    for (platform::SpriteNode* g : glows) keep(g);
    // A child's position is measured in its parent's own space, so half the content size is the
    // pinwheel's middle wherever it stands.
    const Vec2 centre(pinwheel->contentSize().width * 0.5f, pinwheel->contentSize().height * 0.5f);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(glows[i]->frameName(), "eff_daily.png");
        EXPECT_EQ(glows[i]->localZOrder(), 1);
        EXPECT_FLOAT_EQ(glows[i]->globalZOrder(), 1.f);
        EXPECT_EQ(glows[i]->blend(), (platform::BlendFunc{platform::blend::kOne, platform::blend::kOne}));
        EXPECT_EQ(glows[i]->opacity(), 0);
        EXPECT_FALSE(glows[i]->isVisible());
        EXPECT_TRUE(near(glows[i]->position(), centre));
    }
    EXPECT_FLOAT_EQ(glows[0]->rotation(), 0.f);
    EXPECT_FLOAT_EQ(glows[1]->rotation(), 180.f);

    // It turns 360 degrees a second from the call on, hidden or not.
    step(framesFor(0.5f));
    // Half a second at 360 degrees a second is 180. One frame turns it by 6 degrees, so the
    // tolerance of 0.5 would expose a spin that starts a single frame early or late.
    EXPECT_NEAR(std::fmod(pinwheel->rotation(), 360.f), 180.f, 0.5f);
    EXPECT_TRUE(pinwheel->isVisible());
    // Grown and faded in, then the glows go at d + 1.6 and d + 1.8.
    step(framesFor(delay + 1.2f) - framesFor(0.5f));
    EXPECT_FLOAT_EQ(pinwheel->scale(), 2.2f);
    EXPECT_EQ(pinwheel->opacity(), 255);
    EXPECT_TRUE(near(pinwheel->position(), from));
    step(framesFor(delay + 1.6f) - framesFor(delay + 1.2f) - 1);
    EXPECT_EQ(glows[0]->parent(), pinwheel);
    step(1);
    EXPECT_EQ(glows[0]->parent(), nullptr);
    EXPECT_EQ(glows[1]->parent(), pinwheel);
    step(framesFor(delay + 1.8f) - framesFor(delay + 1.6f));
    EXPECT_EQ(glows[1]->parent(), nullptr);
    // In the cell at its end size when the call-back runs.
    step(framesFor(delay + 2.4f) - framesFor(delay + 1.8f) - 1);
    EXPECT_EQ(done, 0);
    step(1);
    EXPECT_EQ(done, 1);
    // Unlike the colour flight's picture, the pinwheel is already off the layer in the frame of
    // its call-back.
    EXPECT_EQ(pinwheel->parent(), nullptr);
    EXPECT_TRUE(near(pinwheel->position(), to));
    EXPECT_FLOAT_EQ(pinwheel->scale(), 1.f);
}

TEST_F(FxMissionFlightsTest, APinwheelAimedAtTheOriginMakesNothingAndOneWithoutCallBackStays) {
    // Without a call-back it aims at its own place; at the origin that is exactly (0, 0).
    const Vec2 origin = fx()->toWorld(Vec2());
    // An empty node list would not reveal a timer left on the layer, so the number of running
    // actions is compared as well.
    const int actions = fx()->runningActionCount();
    EXPECT_TRUE(made([&] { fx()->MakeEffectGetMissionForPinwheel(origin, 0.f, nullptr); }).empty());
    EXPECT_EQ(fx()->runningActionCount(), actions);

    const Vec2 world(400.f, 300.f);
    const auto stays =
        only<platform::SpriteNode>(made([&] { fx()->MakeEffectGetMissionForPinwheel(world, 0.f, nullptr); }));
    ASSERT_EQ(stays.size(), 1u);
    // Even without a call-back it keeps its full 2.4 s and then leaves, having stayed at its start
    // throughout the glide.
    step(framesFor(2.4f) - 1);
    EXPECT_TRUE(near(stays[0]->position(), fx()->toLocal(world)));
    step(1);
    EXPECT_EQ(stays[0]->parent(), nullptr);
}

// ---- butterflies ----------------------------------------------------------------------------

TEST_F(FxMissionFlightsTest, TheButterflyCrossesTheMiddleGrowingAndShrinkingAndAlwaysPulsesButterflies) {
    ASSERT_NE(fx()->getBBok_SkeletonData(), nullptr);
    // The watched cell stays the one of kind 150 in both passes. The pass aimed at 30 thereby
    // shows that the pulse does not follow the aim.
    UIInGameMissionInfo* cell = watchMissionKind(150);
    ASSERT_NE(cell, nullptr);
    const Vec2 world(1000.f, 150.f);
    // Aimed at its own cell, and at a kind no cell has (the middle of the screen).
    for (int aim : {150, 30}) {
        SCOPED_TRACE(aim);
        const Vec2 to = target(aim);
        platform::random::seed(aim);
        // The sideways draw comes before the upward one. Swapping them would exchange the two
        // offsets and move the expected middle.
        const int dx = platform::random::randInt(-80, 80);
        const int dy = platform::random::randInt(-80, 80);
        platform::random::seed(aim);
        const platform::Runtime& rt = platform::Runtime::instance();
        // The waypoint is the middle of the visible area shifted by the draws: dx = -40 and dy =
        // 25 put it 40 left of and 25 above the centre.
        const Vec2 middle = rt.visibleOrigin() +
                            Vec2(rt.visibleSize().width * 0.5f + float(dx), rt.visibleSize().height * 0.5f + float(dy));
        const std::size_t pulsed = pulses(cell);
        const int bats = plays("Bat_Remove");
        int ran = 0;
        // The effect returns its length instead of running the call-back, so it is caught inside
        // the lambda.
        float length = 0.f;
        const auto nodes = only<platform::SkeletonNode>(
            made([&] { length = fx()->MakeEffectGetMissionForButterfly(aim, world, 1.f, [&ran] { ++ran; }); }));
        EXPECT_FLOAT_EQ(length, 1.6f);
        ASSERT_EQ(nodes.size(), 1u);
        platform::SkeletonNode* butterfly = nodes[0];
        EXPECT_EQ(butterfly->data(), fx()->getBBok_SkeletonData());
        ASSERT_NE(butterfly->current(0), nullptr);
        EXPECT_EQ(butterfly->current(0)->name(), "normal");
        EXPECT_FALSE(butterfly->current(0)->loop());
        EXPECT_EQ(butterfly->localZOrder(), 3000);
        EXPECT_FLOAT_EQ(butterfly->globalZOrder(), 1001.f);
        EXPECT_FLOAT_EQ(butterfly->scale(), 0.3f);
        EXPECT_TRUE(near(butterfly->position(), fx()->toLocal(world)));
        const auto trails = only<platform::ParticleNode>(
            std::vector<platform::Node*>(butterfly->children().begin(), butterfly->children().end()));
        ASSERT_EQ(trails.size(), 1u);
        EXPECT_EQ(trails[0]->localZOrder(), 10000);

        step(framesFor(0.5f));
        EXPECT_FLOAT_EQ(butterfly->scale(), 1.f);
        // Position and scale keep different schedules: full size comes at 0.5 s, before the middle
        // at 0.8 s, and the scale is back to 0.3 at 1.6 s.
        step(framesFor(0.8f) - framesFor(0.5f));
        EXPECT_TRUE(near(butterfly->position(), middle));
        step(framesFor(1.6f) - framesFor(0.8f) - 1);
        EXPECT_EQ(plays("Bat_Remove"), bats);
        EXPECT_EQ(pulses(cell), pulsed);
        step(1);
        EXPECT_TRUE(near(butterfly->position(), to));
        EXPECT_FLOAT_EQ(butterfly->scale(), 0.3f);
        EXPECT_EQ(plays("Bat_Remove"), bats + 1);
        ASSERT_EQ(pulses(cell), pulsed + 1);
        EXPECT_EQ(cell->getPulsedKinds().back(), 150);
        step(2);
        EXPECT_EQ(butterfly->parent(), nullptr);
        EXPECT_EQ(ran, 0) << "the board counts after the returned length on its own";
        step(12);
    }
}

// ---- statues --------------------------------------------------------------------------------

// The first seed from `from` on whose statue draw satisfies `wanted`.
std::uint32_t statueSeedWhere(std::uint32_t from, const std::function<bool(float)>& wanted) {
    // The search has no upper end, so the condition must be one that draws between 1.5 and 2.1 can
    // meet. It leaves the generator one draw on, and the caller has to seed again.
    for (std::uint32_t s = from;; ++s) {
        platform::random::seed(s);
        if (wanted(platform::random::randReal(1.5f, 2.1f))) return s;
    }
}

TEST_F(FxMissionFlightsTest, TheStatueTakesItsLookByKindSquashesAndArrivesAtTheLaterOfSquashAndFlight) {
    struct Row {
        int kind;
        platform::skel::SkeletonData* data;
        const char* first;
        // The scale the statue settles at once its squash is over. Kind 145 shares the skeleton
        // data of kind 140 but settles at 1.0 instead of 1.4.
        float base;
        float worldX;      // left of 360: slides right first
        bool shortFlight;  // the flight reaches the cell before the squash ends (t below 1.74)
    };
    const std::vector<Row> rows = {
        {140, fx()->getHiddenObj_1_SkeletonData(), "normal", 1.4f, 200.f, true},
        {141, fx()->getHiddenObj_2_SkeletonData(), "animation", 1.4f, 800.f, false},
        {142, fx()->getHiddenObj_3_SkeletonData(), "normal", 1.3f, 300.f, false},
        {145, fx()->getHiddenObj_1_SkeletonData(), "normal", 1.0f, 1000.f, true},
    };
    std::uint32_t seedFrom = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        ASSERT_NE(row.data, nullptr);
        UIInGameMissionInfo* cell = watchMissionKind(row.kind);
        ASSERT_NE(cell, nullptr);
        // The limits 1.6 and 1.8 stay clear of the turning point 1.74, where both ends coincide,
        // so rounding to frames cannot blur which of the two comes later.
        const std::uint32_t seed =
            statueSeedWhere(seedFrom, [&row](float t) { return row.shortFlight ? t < 1.6f : t > 1.8f; });
        // Searching on from the next seed keeps a later row from reusing this one.
        seedFrom = seed + 1;
        platform::random::seed(seed);
        const float t = platform::random::randReal(1.5f, 2.1f);
        platform::random::seed(seed);
        // The slide plus two parts of the flight. For t = 1.5 this is 0.3 + 0.5 + 0.75 = 1.55 s,
        // so the squash's end at 1.75 decides the arrival. For t = 2.0 it is about 1.97 s and the
        // flight decides.
        const float reaches = 0.3f + t / 3.f + t / 2.f;
        const float arrives = std::max(1.75f, reaches);
        const Vec2 world(row.worldX, 250.f);
        const Vec2 from = fx()->toLocal(world);
        const int boings = plays("Boing");
        const int sounds = arrivals();
        const std::size_t pulsed = pulses(cell);

        float length = 0.f;
        const auto nodes = made([&] { length = fx()->MakeGetMissionForStatue(row.kind, world, 1.f, nullptr); });
        // The returned length is that of the flight, even when the squash ends later: for t = 1.5
        // it reports 1.55 s although the arrival comes at 1.75 s.
        EXPECT_FLOAT_EQ(length, reaches);
        EXPECT_EQ(plays("Boing"), boings + 1) << "at once";
        const auto statues = only<platform::SkeletonNode>(nodes);
        ASSERT_EQ(statues.size(), 1u);
        platform::SkeletonNode* statue = statues[0];
        EXPECT_EQ(statue->data(), row.data);
        std::vector<std::string> set;
        for (const platform::SkeletonCall& c : statue->calls()) {
            // Other recorded calls are skipped, so the comparison below covers just the animations
            // set directly, in order. Kinds whose first look is already "normal" are expected to
            // set it twice.
            if (c.kind == platform::SkeletonCall::Kind::SetAnimation) set.push_back(c.name);
        }
        EXPECT_EQ(set, (std::vector<std::string>{row.first, "normal"}));
        EXPECT_FALSE(statue->isVisible());
        EXPECT_FLOAT_EQ(statue->scaleX(), 1.3f);
        EXPECT_FLOAT_EQ(statue->scaleY(), 0.1f);
        EXPECT_FLOAT_EQ(statue->globalZOrder(), 1001.f);
        EXPECT_TRUE(near(statue->position(), from));
        // The sparkle on it and the four around its start.
        const auto sparkle = only<platform::SpriteNode>(
            std::vector<platform::Node*>(statue->children().begin(), statue->children().end()));
        ASSERT_EQ(sparkle.size(), 1u);
        EXPECT_EQ(sparkle[0]->frameName(), "eff_hidden_explo_0001.png");
        // The stars sit on the layer beside the statue, so they stay around its start when it
        // slides away. The sparkle is its child and moves with it.
        const auto stars = only<platform::SpriteNode>(nodes);
        ASSERT_EQ(stars.size(), 4u);
        // Half the statue's size, from which the star places are derived. For a content size of
        // 100 x 120 they lie at (+30, +50), (-40, -20), (+40, -40) and (0, -30) from the start.
        const platform::Size h(statue->contentSize().width * 0.5f, statue->contentSize().height * 0.5f);
        const Vec2 starAt[4] = {{from.x + h.width - 20.f, from.y + h.height - 10.f},
                                {from.x - h.width + 10.f, from.y - h.height + 40.f},
                                {from.x + h.width - 10.f, from.y - h.height + 20.f},
                                {from.x, from.y - 30.f}};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(stars[i]->frameName(), "eff_hidden_explo_0003.png");
            EXPECT_EQ(stars[i]->localZOrder(), 10);
            EXPECT_FLOAT_EQ(stars[i]->globalZOrder(), 1002.f);
            EXPECT_FLOAT_EQ(stars[i]->scale(), 0.f);
            EXPECT_TRUE(near(stars[i]->position(), starAt[i])) << i;
        }

        // The slide away from the nearer edge, then the base scale when the squash settles.
        step(framesFor(0.3f));
        EXPECT_TRUE(statue->isVisible());
        // Starts at 200 and 300 slide 50 to the right, those at 800 and 1000 slide 50 to the left.
        EXPECT_NEAR(statue->position().x, from.x + (row.worldX < 360.f ? 50.f : -50.f), 0.01f);
        step(framesFor(1.0f) - framesFor(0.3f));
        EXPECT_FLOAT_EQ(statue->scaleX(), row.base);
        EXPECT_FLOAT_EQ(statue->scaleY(), row.base);
        step(framesFor(1.35f) - framesFor(1.0f));
        for (const auto* s : stars) EXPECT_EQ(s->parent(), nullptr);

        // The arrival at the later of the squash's end and the flight's.
        step(framesFor(arrives) - framesFor(1.35f) - 1);
        EXPECT_EQ(arrivals(), sounds);
        EXPECT_EQ(pulses(cell), pulsed);
        // Sound, pulse, cell position and final scale are expected together in this frame, though
        // no call-back was passed: the statue's arrival does not depend on one.
        step(1);
        EXPECT_EQ(arrivals(), sounds + 1);
        ASSERT_EQ(pulses(cell), pulsed + 1);
        EXPECT_EQ(cell->getPulsedKinds().back(), row.kind);
        EXPECT_TRUE(near(statue->position(), target(row.kind)));
        EXPECT_FLOAT_EQ(statue->scale(), 0.4f);
        step(2);
        EXPECT_EQ(statue->parent(), nullptr);
        step(12);
    }
}

}  // namespace
