// Action kinds: end values, durations, progress delivery, eases, clones and reverses.
#include <algorithm>
#include <cmath>
#include <limits>

#include "action_fixture.h"

namespace action_test {
namespace {

using platform::act::EaseKind;

// Frames that carry a tween of this length past its end. The first step has elapsed 0, so the end
// needs one frame plus the length in 60ths of a second, and one more is spare: 0.25 s gives 15 + 2
// = 17.
int framesFor(float seconds) { return static_cast<int>(std::ceil(seconds * 60.f)) + 2; }

// ---- end values -----------------------------------------------------------------------------

using ActionKinds = ActionFixture;

// One row of the end-value table. The action is built only when its turn comes, because earlier
// rows step frames and nothing would hold it meanwhile. The duration must match the one in build,
// as it sets the number of frames stepped; setup may be null.
struct EndCase {
    const char* name;
    float duration;
    std::function<void(Node*)> setup;
    std::function<Action*()> build;
    std::function<void(Node*)> check;
};

// The checks use exact equality: 1/3 and 2/3 have no exact float form, so a tween that lands a
// rounding step away fails. Rows of length 0 get a single step to start and finish in. In the
// clamped tint, 100 - 300 gives 0, 100 + 5 gives 105 and 100 + 200 gives 255.
TEST_F(ActionKinds, TweensEndOnExactValuesAndZeroLengthOnesInTheirFirstStep) {
    const Vec2 third(1.f / 3.f, 2.f / 3.f);
    const EndCase cases[] = {
        {"fadeTo", 0.3f, [](Node* n) { n->setOpacity(255); }, [] { return act::fadeTo(0.3f, 77); },
         [](Node* n) { EXPECT_EQ(n->opacity(), 77); }},
        {"fadeIn(0)", 0.f, [](Node* n) { n->setOpacity(0); }, [] { return act::fadeIn(0.f); },
         [](Node* n) { EXPECT_EQ(n->opacity(), 255); }},
        {"fadeOut", 0.25f, [](Node* n) { n->setOpacity(200); }, [] { return act::fadeOut(0.25f); },
         [](Node* n) { EXPECT_EQ(n->opacity(), 0); }},
        {"moveTo", 0.7f, [](Node* n) { n->setPosition(5.f, 9.f); }, [&] { return act::moveTo(0.7f, third); },
         [&](Node* n) { EXPECT_EQ(n->position().x, third.x); EXPECT_EQ(n->position().y, third.y); }},
        {"moveTo(0)", 0.f, [](Node* n) { n->setPosition(5.f, 9.f); }, [&] { return act::moveTo(0.f, third); },
         [&](Node* n) { EXPECT_EQ(n->position().x, third.x); EXPECT_EQ(n->position().y, third.y); }},
        {"scaleTo", 0.25f, [](Node* n) { n->setScale(1.3f); }, [] { return act::scaleTo(0.25f, 0.7f); },
         [](Node* n) { EXPECT_EQ(n->scaleX(), 0.7f); EXPECT_EQ(n->scaleY(), 0.7f); }},
        {"scaleTo(0,x,y)", 0.f, nullptr, [] { return act::scaleTo(0.f, 0.3f, 1.7f); },
         [](Node* n) { EXPECT_EQ(n->scaleX(), 0.3f); EXPECT_EQ(n->scaleY(), 1.7f); }},
        {"scaleBy", 0.2f, [](Node* n) { n->setScale(0.1f); }, [] { return act::scaleBy(0.2f, 3.f); },
         [](Node* n) { EXPECT_EQ(n->scaleX(), 0.1f * 3.f); }},
        {"rotateTo", 1.f, nullptr, [] { return act::rotateTo(1.f, 540.f); },
         [](Node* n) { EXPECT_EQ(n->rotation(), 540.f); }},
        {"rotateTo(0,x,y)", 0.f, nullptr, [] { return act::rotateTo(0.f, 10.f, -20.f); },
         [](Node* n) { EXPECT_EQ(n->rotationSkewX(), 10.f); EXPECT_EQ(n->rotationSkewY(), -20.f); }},
        {"rotateBy", 0.5f, [](Node* n) { n->setRotation(10.f); }, [] { return act::rotateBy(0.5f, 33.3f); },
         [](Node* n) { EXPECT_EQ(n->rotation(), 10.f + 33.3f); }},
        {"tintTo", 0.4f, nullptr, [] { return act::tintTo(0.4f, 10, 20, 30); },
         [](Node* n) { EXPECT_EQ(n->color(), Color3B(10, 20, 30)); }},
        {"tintBy clamps", 0.1f, [](Node* n) { n->setColor(Color3B(100, 100, 100)); },
         [] { return act::tintBy(0.1f, -300, 5, 200); },
         [](Node* n) { EXPECT_EQ(n->color(), Color3B(0, 105, 255)); }},
        {"jumpTo", 0.5f, [](Node* n) { n->setPosition(1.f, 2.f); },
         [] { return act::jumpTo(0.5f, Vec2(7.7f, 8.8f), 40.f, 3); },
         [](Node* n) { EXPECT_EQ(n->position().x, 7.7f); EXPECT_EQ(n->position().y, 8.8f); }},
        {"bezierTo", 0.6f, [](Node* n) { n->setPosition(1.f, 2.f); },
         [] { return act::bezierTo(0.6f, Vec2(50.f, 90.f), Vec2(-20.f, 40.f), Vec2(3.3f, 4.4f)); },
         [](Node* n) { EXPECT_EQ(n->position().x, 3.3f); EXPECT_EQ(n->position().y, 4.4f); }},
        {"place + show", 0.f, [](Node* n) { n->setVisible(false); },
         [&] { return act::sequence({act::place(third), act::show()}); },
         [&](Node* n) { EXPECT_EQ(n->position().x, third.x); EXPECT_TRUE(n->isVisible()); }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        if (c.setup) c.setup(n);
        n->run(c.build());
        step(c.duration == 0.f ? 1 : framesFor(c.duration));
        c.check(n);
        EXPECT_EQ(n->runningActionCount(), 0);
    }
}

// 540 degrees is a turn and a half: at half time the node stands at 270, where a shortest-way turn
// would head for 180 and be at 90. The 31 steps are the first one with elapsed 0 plus 30 of 1/60
// s.
TEST_F(ActionKinds, RotateToTurnsTheWholeWayLinearly) {
    node->run(act::rotateTo(1.f, 540.f));
    step(31);  // elapsed 0.5 s
    EXPECT_FLOAT_EQ(node->rotation(), 270.f);
    step(30);
    EXPECT_EQ(node->rotation(), 540.f);
}

TEST_F(ActionKinds, FadesClampOvershootAndEndExactly) {
    node->setOpacity(0);
    // Back-out is about 1.0877 at its middle, which asks for an opacity near 272 on the way to
    // 250. Stored in a byte without a clamp, that would wrap to about 16.
    node->run(act::ease(EaseKind::BackOut, act::fadeTo(0.5f, 250)));
    int highest = 0;
    for (int i = 0; i < 32; ++i) {
        step();
        highest = std::max(highest, int{node->opacity()});
    }
    EXPECT_EQ(highest, 255);  // the overshoot is clamped, not wrapped
    EXPECT_EQ(node->opacity(), 250);
}

// Moves must add their own change to wherever the node is; if each wrote an absolute position, the
// last writer would erase the others. Even moveTo keeps a shift made during its run: aimed at (60,
// 0) and pushed by (0, 100), it ends at (60, 100).
TEST_F(ActionKinds, MovesStackWithOtherMovesAndDirectPositionChanges) {
    struct Case {
        const char* name;
        std::function<void(Node*)> run;
        Vec2 shift;  // applied directly after 3 steps
        Vec2 end;
    };
    const Case cases[] = {
        {"two moveBy", [](Node* n) {
             n->run(act::moveBy(0.1f, Vec2(60.f, 0.f)));
             n->run(act::moveBy(0.1f, Vec2(0.f, 30.f)));
         }, Vec2(), Vec2(60.f, 30.f)},
        {"moveBy and a direct shift", [](Node* n) { n->run(act::moveBy(0.1f, Vec2(60.f, 0.f))); },
         Vec2(0.f, 100.f), Vec2(60.f, 100.f)},
        {"moveTo and a direct shift", [](Node* n) { n->run(act::moveTo(0.1f, Vec2(60.f, 0.f))); },
         Vec2(0.f, 100.f), Vec2(60.f, 100.f)},
        {"jumpBy and moveBy", [](Node* n) {
             n->run(act::jumpBy(0.2f, Vec2(10.f, 0.f), 25.f, 2));
             n->run(act::moveBy(0.1f, Vec2(0.f, -8.f)));
         }, Vec2(), Vec2(10.f, -8.f)},
        {"bezierBy and a direct shift", [](Node* n) {
             n->run(act::bezierBy(0.2f, Vec2(0.f, 40.f), Vec2(20.f, 40.f), Vec2(20.f, 0.f)));
         }, Vec2(-5.f, 0.f), Vec2(15.f, 0.f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        n->setPosition(0.f, 0.f);
        c.run(n);
        // Three steps leave 2/60 s elapsed, so even the moves of 0.1 s are still under way when
        // the shift lands.
        step(3);
        n->setPosition(n->position() + c.shift);
        step(framesFor(0.2f));
        EXPECT_FLOAT_EQ(n->position().x, c.end.x);
        EXPECT_FLOAT_EQ(n->position().y, c.end.y);
    }
}

// ---- durations ------------------------------------------------------------------------------

TEST_F(ActionKinds, DurationsOfBuiltActions) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Action* action;
        float expected;
    };
    const Case cases[] = {
        {"call", act::call([] {}), 0.f},
        {"show", act::show(), 0.f},
        {"wait", act::wait(0.3f), 0.3f},
        {"sequence sums", act::sequence({act::wait(0.1f), act::wait(0.2f), act::call([] {})}), 0.3f},
        {"together takes the longest", act::together({act::wait(0.1f), act::fadeIn(0.25f), act::hide()}), 0.25f},
        {"repeat multiplies", act::repeat(act::moveBy(0.2f, Vec2()), 3), 0.6f},
        {"repeat zero times", act::repeat(act::wait(1.f), 0), 0.f},
        {"ease is its inner", act::ease(EaseKind::BackOut, act::together({act::wait(0.4f), act::wait(0.1f)})), 0.4f},
        {"nested", act::sequence({act::ease(EaseKind::SineIn, act::sequence({act::wait(0.5f), act::wait(0.45f)})),
                                  act::call([] {})}),
         0.95f},
        {"onTarget is its inner", act::onTarget(Node::create(), act::scaleTo(0.1f, 2.f)), 0.1f},
        {"forever", act::forever(act::wait(0.1f)), inf},
        {"sequence with forever", act::sequence({act::wait(1.f), act::forever(act::show())}), inf},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.action, nullptr) << c.name;
        // Infinity is tested apart, because inf - inf is NaN and a check on the difference cannot
        // judge it.
        if (std::isinf(c.expected)) {
            EXPECT_TRUE(std::isinf(c.action->duration())) << c.name;
        } else {
            EXPECT_NEAR(c.action->duration(), c.expected, 1e-6) << c.name;
        }
    }
}

// ---- progress delivered to custom timed actions -----------------------------------------------

TEST_F(ActionKinds, CustomTimedActionsGetOneFinalExactUpdate) {
    struct Case {
        const char* name;
        std::function<Action*(Action*)> wrap;
        int finals;
        bool increasing;
    };
    Node* other = addNode();
    const Case cases[] = {
        {"plain", [](Action* p) { return p; }, 1, true},
        {"after a wait", [](Action* p) { return act::sequence({act::wait(0.1f), p, act::hide()}); }, 1, true},
        {"sine in-out", [](Action* p) { return act::ease(EaseKind::SineInOut, p); }, 1, true},
        {"nested eases", [](Action* p) { return act::ease(EaseKind::QuadIn, act::ease(EaseKind::CubicOut, p)); }, 1, true},
        {"back out (overshoots)", [](Action* p) { return act::ease(EaseKind::BackOut, p); }, 1, false},
        {"short branch of together", [](Action* p) { return act::together({p, act::wait(0.8f)}); }, 1, true},
        {"eased together", [](Action* p) { return act::ease(EaseKind::QuadOut, act::together({p, act::wait(0.8f)})); }, 1, true},
        {"eased sequence", [](Action* p) { return act::ease(EaseKind::SineIn, act::sequence({act::wait(0.2f), p})); }, 1, true},
        {"repeat twice", [](Action* p) { return act::repeat(p, 2); }, 2, false},
        {"onTarget", [other](Action* p) { return act::onTarget(other, p); }, 1, true},
    };
    // value is to * t, so a last t one rounding step below 1 could change the result for these
    // factors; both must come out bit for bit.
    for (const float to : {66.66667f, 33.333336f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            auto log = std::make_shared<ProbeLog>();
            node->run(c.wrap(probe(0.5f, to, log)));
            step(framesFor(1.f));
            ASSERT_FALSE(log->ts.empty());
            int finals = 0;
            for (float t : log->ts) finals += t == 1.f ? 1 : 0;
            EXPECT_EQ(finals, c.finals);
            EXPECT_EQ(log->ts.back(), 1.f);
            EXPECT_EQ(log->value, to);
            EXPECT_EQ(log->stops, c.finals);
            if (c.increasing) {
                for (std::size_t i = 1; i < log->ts.size(); ++i) EXPECT_LT(log->ts[i - 1], log->ts[i]) << i;
            }
            EXPECT_EQ(node->runningActionCount(), 0);
        }
    }
}

// The last update but one is at 11999/12000, where the sine is short of 1 by about 9e-9. That is
// less than half the gap to the next lower float, so the curve alone returns 1.f. The probe must
// still see 1.f just once, as that value marks the end.
TEST_F(ActionKinds, AnEaseThatRoundsToOneBeforeTheEndIsNotTheFinalUpdate) {
    // Over 200 s, sine-out reaches 1.0f in float some frames before the end.
    auto log = std::make_shared<ProbeLog>();
    node->run(act::ease(EaseKind::SineOut, probe(200.f, 1.f, log)));
    step(12001);
    ASSERT_EQ(log->ts.size(), 12001u);
    EXPECT_EQ(act::easeValue(EaseKind::SineOut, 11999.f / 12000.f), 1.f);
    EXPECT_EQ(std::count(log->ts.begin(), log->ts.end(), 1.f), 1);
    EXPECT_EQ(log->ts.back(), 1.f);
}

// Both probes share one log and run in the same frame. The expected {1, 1} also rules out a
// leading update at 0: with no length there is no progress to report before the end.
TEST_F(ActionKinds, AZeroLengthCustomActionGetsOnlyItsFinalUpdate) {
    auto log = std::make_shared<ProbeLog>();
    node->run(act::sequence({probe(0.f, 5.f, log), probe(0.f, 5.f, log)}));
    step();
    EXPECT_EQ(log->ts, (std::vector<float>{1.f, 1.f}));
    EXPECT_EQ(log->starts, 2);
    EXPECT_EQ(log->stops, 2);
}

// ---- eases ----------------------------------------------------------------------------------

using ActionEase = ActionFixture;

// The three bounce-out points fall on different arcs of the curve. Power-in is t^rate and
// power-out is t^(1/rate), not a mirrored power-in: t 0.25 with rate 0.5 gives 0.25^0.5 = 0.5 and
// 0.25^2 = 0.0625.
TEST_F(ActionEase, CurveValues) {
    struct Case {
        EaseKind kind;
        float t;
        float rate;
        float expected;
    };
    const Case cases[] = {
        {EaseKind::SineIn, 0.5f, 2.f, 0.2928932f},    {EaseKind::SineOut, 0.5f, 2.f, 0.7071068f},
        {EaseKind::SineInOut, 0.25f, 2.f, 0.1464466f}, {EaseKind::BackIn, 0.5f, 2.f, -0.0876975f},
        {EaseKind::BackOut, 0.5f, 2.f, 1.0876975f},   {EaseKind::BackInOut, 0.25f, 2.f, -0.0996818f},
        {EaseKind::BounceOut, 0.2f, 2.f, 0.3025f},    {EaseKind::BounceOut, 0.5f, 2.f, 0.765625f},
        {EaseKind::BounceOut, 0.9f, 2.f, 0.988125f},  {EaseKind::BounceIn, 0.5f, 2.f, 0.234375f},
        {EaseKind::BounceInOut, 0.25f, 2.f, 0.1171875f}, {EaseKind::BounceInOut, 0.75f, 2.f, 0.8828125f},
        {EaseKind::CubicIn, 0.5f, 2.f, 0.125f},       {EaseKind::CubicOut, 0.5f, 2.f, 0.875f},
        {EaseKind::CubicInOut, 0.25f, 2.f, 0.0625f},  {EaseKind::CubicInOut, 0.75f, 2.f, 0.9375f},
        {EaseKind::QuadIn, 0.5f, 2.f, 0.25f},         {EaseKind::QuadOut, 0.5f, 2.f, 0.75f},
        {EaseKind::QuadInOut, 0.25f, 2.f, 0.125f},    {EaseKind::QuadInOut, 0.75f, 2.f, 0.875f},
        {EaseKind::PowerIn, 0.25f, 0.5f, 0.5f},       {EaseKind::PowerOut, 0.25f, 0.5f, 0.0625f},
        {EaseKind::PowerIn, 0.5f, 0.4f, 0.7578583f},  {EaseKind::PowerOut, 0.5f, 0.9f, 0.4629373f},
        {EaseKind::PowerInOut, 0.25f, 2.f, 0.125f},   {EaseKind::PowerInOut, 0.75f, 2.f, 0.875f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(act::easeValue(c.kind, c.t, c.rate), c.expected, 2e-6)
            << "kind " << static_cast<int>(c.kind) << " t " << c.t;
    }
    // Walks the kinds by number, so it relies on them being contiguous from 0 with PowerInOut
    // last. The bare curve only has to come close to 0 and 1 at its ends.
    for (int k = 0; k <= static_cast<int>(EaseKind::PowerInOut); ++k) {
        const auto kind = static_cast<EaseKind>(k);
        EXPECT_NEAR(act::easeValue(kind, 0.f, 0.5f), 0.f, 1e-6) << k;
        EXPECT_NEAR(act::easeValue(kind, 1.f, 0.5f), 1.f, 1e-6) << k;
    }
}

// The ease bends the time of the whole group, so both branches follow one eased clock of 0.5 s.
// Scale is 1 plus the eased progress: 1 + 1.0877 = 2.0877 at half time clears the 2.05 bound,
// before it settles on 2.
TEST_F(ActionEase, AnEasedTogetherOvershootsAndEndsExactly) {
    node->setScale(1.f);
    node->setOpacity(255);
    node->run(act::ease(EaseKind::BackOut, act::together({act::scaleTo(0.5f, 2.f), act::fadeTo(0.25f, 0)})));
    float highest = 0.f;
    int fadedAtStep = -1;
    for (int i = 0; i < 31; ++i) {
        step();
        highest = std::max(highest, node->scaleX());
        if (fadedAtStep < 0 && node->opacity() == 0) fadedAtStep = i;
    }
    EXPECT_GT(highest, 2.05f);
    EXPECT_EQ(node->scaleX(), 2.f);
    EXPECT_EQ(node->opacity(), 0);
    // The short branch ends once the eased time reaches its length (eased progress 0.5): back-out
    // passes 0.5 between t = 3/30 (0.409) and t = 4/30 (0.519).
    EXPECT_EQ(fadedAtStep, 4);
    EXPECT_EQ(node->runningActionCount(), 0);
}

// The outer curve is applied first and its result goes into the inner one. Sine-in of 0.5 is
// 0.2929 and quad-out of that is 1 - 0.7071^2 = 0.5, so x is 50; the opposite order would give
// sine-in(0.75) = 0.617, about 61.7.
TEST_F(ActionEase, NestedEasesComposeTheirCurves) {
    node->setPosition(0.f, 0.f);
    node->run(act::ease(EaseKind::SineIn, act::ease(EaseKind::QuadOut, act::moveBy(0.5f, Vec2(100.f, 0.f)))));
    step(16);  // elapsed 0.25 s: t = 0.5
    const float e = act::easeValue(EaseKind::QuadOut, act::easeValue(EaseKind::SineIn, 0.5f));
    EXPECT_NEAR(node->position().x, 100.f * e, 1e-4);
    step(16);
    EXPECT_EQ(node->position().x, 100.f);
}

// The call fires when the eased clock of the sequence passes 0.25 s. At step 21, 0.5 * 0.7^2 =
// 0.245 s is too early; at step 22, 0.5 * 0.7333^2 = 0.269 s is past it. Without the ease it would
// be step 15.
TEST_F(ActionEase, AnEasedSequenceRunsItsInstantsByEasedTime) {
    // Quad-in: the eased time passes the middle (0.25 of 0.5 s) at t = 0.7071, i.e. 0.354 s.
    int firedAt = -1;
    const int first = frame() + 1;
    node->run(act::ease(EaseKind::QuadIn, act::sequence({act::wait(0.25f), act::call([&] { firedAt = frame() - first; }),
                                                        act::wait(0.25f)})));
    step(framesFor(0.5f));
    EXPECT_EQ(firedAt, 22);  // the first step with t >= 0.7071 is 22 / 30
}

// ---- copies and reverses --------------------------------------------------------------------

using ActionCopies = ActionFixture;

// A clone taken in the middle of a run keeps the tag but not the elapsed time or the target. The
// original is 1/60 s into its move when copied, yet the copy's first step leaves b at 0. Both
// call-backs raise the same counter, so it ends at 2.
TEST_F(ActionCopies, CloneIsAFreshDeepCopy) {
    int calls = 0;
    Node* a = addNode();
    Node* b = addNode();
    a->setPosition(0.f, 0.f);
    b->setPosition(0.f, 0.f);
    Action* original = act::sequence({act::moveBy(0.05f, Vec2(10.f, 0.f)), act::call([&] { ++calls; })});
    original->setTag(4);
    a->run(original);
    step(2);  // mid-way
    Action* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->tag(), 4);
    b->run(copy);
    step(1);
    EXPECT_EQ(b->position().x, 0.f);  // the copy starts from scratch
    step(5);
    EXPECT_EQ(a->position().x, 10.f);
    EXPECT_EQ(b->position().x, 10.f);
    EXPECT_EQ(calls, 2);
}

// A To kind knows only where it ends; its start depends on the node it later runs on, so reverse()
// has nothing to go back to and gives null. One such child makes the reverse of a whole sequence
// or ease null, so callers must check before running the result.
TEST_F(ActionCopies, ReverseIsNullForToKinds) {
    struct Case {
        const char* name;
        Action* action;
    };
    const Case cases[] = {
        {"moveTo", act::moveTo(1.f, Vec2(1.f, 1.f))},
        {"scaleTo", act::scaleTo(1.f, 2.f)},
        {"rotateTo", act::rotateTo(1.f, 90.f)},
        {"fadeTo", act::fadeTo(1.f, 9)},
        {"tintTo", act::tintTo(1.f, 1, 2, 3)},
        {"jumpTo", act::jumpTo(1.f, Vec2(), 5.f, 1)},
        {"bezierTo", act::bezierTo(1.f, Vec2(), Vec2(), Vec2(1.f, 1.f))},
        {"place", act::place(Vec2())},
        {"sequence with a To kind", act::sequence({act::moveBy(1.f, Vec2()), act::moveTo(1.f, Vec2())})},
        {"ease of a To kind", act::ease(EaseKind::SineIn, act::scaleTo(1.f, 2.f))},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.action, nullptr) << c.name;
        EXPECT_EQ(c.action->reverse(), nullptr) << c.name;
    }
}

// Each action runs with its reverse right after it in one sequence, so the node must come back to
// its start at (0, 0). The names show that a reverse keeps the kind of its action, composites
// included.
TEST_F(ActionCopies, ReversesUndoTheirAction) {
    struct Case {
        const char* name;
        Ref<Action> forward;  // built up front: held across the frames of earlier cases
        const char* reverseKind;
    };
    const Case cases[] = {
        {"moveBy", act::moveBy(0.05f, Vec2(10.f, 4.f)), "moveBy"},
        {"jumpBy", act::jumpBy(0.1f, Vec2(10.f, 4.f), 30.f, 2), "jumpBy"},
        {"bezierBy", act::bezierBy(0.1f, Vec2(0.f, 30.f), Vec2(10.f, 30.f), Vec2(10.f, 4.f)), "bezierBy"},
        {"sequence", act::sequence({act::moveBy(0.05f, Vec2(10.f, 0.f)), act::wait(0.02f), act::moveBy(0.05f, Vec2(0.f, 4.f))}),
         "sequence"},
        {"together", act::together({act::moveBy(0.05f, Vec2(10.f, 0.f)), act::moveBy(0.1f, Vec2(0.f, 4.f))}), "together"},
        {"repeat", act::repeat(act::moveBy(0.05f, Vec2(5.f, 2.f)), 2), "repeat"},
        {"ease", act::ease(EaseKind::BackIn, act::moveBy(0.1f, Vec2(10.f, 4.f))), "ease"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        n->setPosition(0.f, 0.f);
        Action* back = c.forward->reverse();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->kindName(), c.reverseKind);
        EXPECT_NEAR(back->duration(), c.forward->duration(), 1e-6);
        n->run(act::sequence({c.forward.get(), back}));
        step(framesFor(1.f));
        EXPECT_NEAR(n->position().x, 0.f, 1e-4);
        EXPECT_NEAR(n->position().y, 0.f, 1e-4);
    }
    // The reverse of a sequence runs the reversed children in reverse order.
    node->setPosition(0.f, 0.f);
    // Reversed, this moves by (0, -5) first and by (-10, 0) second. Each lasts 3 steps after its
    // start, so the fourth frame ends the first child with no time left over for the second.
    // Children reversed but left in order would give (-10, 0) here.
    Action* s = act::sequence({act::moveBy(0.05f, Vec2(10.f, 0.f)), act::moveBy(0.05f, Vec2(0.f, 5.f))});
    node->run(s->reverse());
    step(4);  // the first reversed child has ended
    EXPECT_EQ(node->position(), Vec2(0.f, -5.f));
}

TEST_F(ActionCopies, FadeScaleAndEaseReversesPairUp) {
    EXPECT_EQ(act::fadeIn(0.2f)->reverse()->kindName(), "fadeOut");
    EXPECT_EQ(act::fadeOut(0.2f)->reverse()->kindName(), "fadeIn");
    EXPECT_EQ(act::wait(0.2f)->reverse()->duration(), 0.2f);
    node->setScale(1.f);
    Action* grow = act::scaleBy(0.1f, 2.f);
    // The scale goes from 1 to 2 and back to 1. The reverse can be taken before anything runs,
    // because a factor can be undone without knowing the start.
    node->run(act::sequence({grow, grow->reverse()}));
    step(framesFor(0.2f));
    EXPECT_EQ(node->scaleX(), 1.f);
    // Quad-in reversed is quad-out on the reversed move: half-way it has covered 3/4.
    node->setPosition(0.f, 0.f);
    // The curve has to flip along with the move. Played backwards, the slow start of quad-in
    // becomes a slow end: at half time 1 - 0.5^2 = 0.75 of -100 is -75, where an unflipped quad-in
    // would be at -25.
    Action* eased = act::ease(EaseKind::QuadIn, act::moveBy(1.f, Vec2(100.f, 0.f)));
    node->run(eased->reverse());
    step(31);
    EXPECT_NEAR(node->position().x, -75.f, 1e-3);
}

}  // namespace
}  // namespace action_test
