// Action timing, queries and stopping as seen through nodes and the runtime's frame loop.
#include <cmath>

#include "action_fixture.h"

namespace action_test {
namespace {

using platform::act::call;
using platform::act::sequence;
using platform::act::wait;

// ---- when steps happen ----------------------------------------------------------------------

using ActionTiming = ActionFixture;

TEST_F(ActionTiming, NothingRunsInsideRunAndTheFirstStepIsTheNextFrame) {
    std::vector<int> fired;
    node->setVisible(false);
    node->run(sequence({act::show(), call([&] { fired.push_back(frame()); })}));
    EXPECT_TRUE(fired.empty());
    EXPECT_FALSE(node->isVisible());  // no show at run
    EXPECT_EQ(node->runningActionCount(), 1);
    const int next = frame() + 1;
    step();
    EXPECT_EQ(fired, std::vector<int>{next});
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTiming, ActionsStartedInsideAFrameWaitForTheNextOne) {
    // From a timer (phase 4) and from an action call-back (phase 5): both fire one frame later.
    std::vector<std::pair<int, int>> fired;  // (frame started, frame fired)
    int timerRuns = 0;
    node->schedule("starter", [&](float) {
        if (timerRuns++ > 0) return;
        const int started = frame();
        node->run(sequence({wait(0.f), call([&fired, started] { fired.push_back({started, frame()}); })}));
    });
    node->run(call([&] {
        const int started = frame();
        node->run(call([&fired, started] { fired.push_back({started, frame()}); }));
    }));
    step(3);
    ASSERT_EQ(fired.size(), 2u);
    for (const auto& f : fired) EXPECT_EQ(f.second, f.first + 1);
}

TEST_F(ActionTiming, WaitThenCallFiresAfterCountedSteps) {
    // Steps after the first step (which is the frame after run) at which the call fires.
    struct Case {
        float wait;
        int stepsAfterFirst;
    };
    const Case cases[] = {{0.f, 0}, {1.f / 60.f, 1}, {0.1f, 6}, {0.15f, 9}, {0.5f, 30}, {1.f, 60}, {2.35f, 141}};
    for (const Case& c : cases) {
        int firedAt = -1;
        const int first = frame() + 1;
        node->run(sequence({wait(c.wait), call([&] { firedAt = frame(); })}));
        step(c.stepsAfterFirst + 2);
        EXPECT_EQ(firedAt, first + c.stepsAfterFirst) << "wait " << c.wait;
    }
}

TEST_F(ActionTiming, ElapsedIsCountedStepsTimesDt) {
    Action* a = node->run(wait(100.f));
    step(1);
    EXPECT_EQ(a->elapsed(), 0.0);
    step(5000);
    EXPECT_EQ(a->elapsed(), 5000.0 * (1.0 / 60.0));
    EXPECT_EQ(a->steps(), 5001u);
}

TEST_F(ActionTiming, AFallOf75PointsTakesTenFrames) {
    node->setPosition(0.f, 750.f);
    node->run(act::moveBy(10.f / 60.f, Vec2(0.f, -75.f)));
    std::vector<float> ys;
    for (int i = 0; i < 12; ++i) {
        step();
        ys.push_back(node->position().y);
    }
    EXPECT_EQ(ys[0], 750.f);       // first step: elapsed 0
    EXPECT_FLOAT_EQ(ys[5], 712.5f);
    EXPECT_EQ(ys[10], 675.f);      // ten steps after the first one, exactly
    EXPECT_EQ(ys[11], 675.f);
    EXPECT_EQ(node->runningActionCount(), 0);
}

TEST_F(ActionTiming, HiddenNodesRunAndDetachedOrPausedNodesHoldTheirTime) {
    int fired = 0;
    node->setVisible(false);
    Node* loose = Node::create();  // never in the scene yet
    Ref<Node> keep(loose);
    node->run(sequence({wait(0.05f), call([&] { ++fired; })}));      // 3 steps after the first
    loose->run(sequence({wait(0.05f), call([&] { fired += 10; })}));
    step(2);                 // node: first step + 1
    node->pause();
    step(20);
    EXPECT_EQ(fired, 0);
    node->resume();
    step(1);
    EXPECT_EQ(fired, 0);     // only 2 of its 3 steps have passed
    step(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(loose->runningActionCount(), 1);  // counted, though not stepping
    scene->addChild(loose);
    step(3);
    EXPECT_EQ(fired, 1);
    step(1);
    EXPECT_EQ(fired, 11);
}

TEST_F(ActionTiming, TargetsStepInOrderOfTheirFirstHeldActionThenRunOrder) {
    Node* a = addNode();
    Node* b = addNode();
    std::string order;
    auto mark = [&](const char* s) { return call([&order, s] { order += s; }); };
    b->run(mark("b1"));
    a->run(mark("a1"));
    b->run(mark("b2"));
    step();
    EXPECT_EQ(order, "b1b2a1");
    // Both lists emptied; now a gets its first held action before b.
    order.clear();
    a->run(mark("a1"));
    b->run(mark("b1"));
    a->run(mark("a2"));
    step();
    EXPECT_EQ(order, "a1a2b1");
    // a's only action ends in a step, and later in that same step b's call-back gives a a new
    // one: a holds actions anew from then on, so it now steps after b.
    order.clear();
    bool once = false;
    a->run(call([] {}));
    b->run(act::forever(call([&, a] {
        order += "b";
        if (!once) {
            once = true;
            a->run(mark("a-again"));
        }
    })));
    step();
    order.clear();
    step();
    EXPECT_EQ(order, "ba-again");
}

// ---- composites in time ---------------------------------------------------------------------

TEST_F(ActionTiming, InstantsAfterAFinishingTweenRunInItsFinalStep) {
    node->setPosition(0.f, 0.f);
    std::vector<std::pair<int, float>> seen;  // (frame, x)
    int tweenEnd = -1;
    node->run(sequence({act::moveBy(0.05f, Vec2(30.f, 0.f)), call([&] {
                            tweenEnd = frame();
                            seen.push_back({frame(), node->position().x});
                        }),
                        act::hide(), call([&] { seen.push_back({frame(), node->isVisible() ? 1.f : 0.f}); })}));
    const int first = frame() + 1;
    step(6);
    EXPECT_EQ(tweenEnd, first + 3);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(first + 3, 30.f));
    EXPECT_EQ(seen[1], std::make_pair(first + 3, 0.f));
}

TEST_F(ActionTiming, ZeroLengthBodiesRepeatAllAtOnceAndForeverOncePerStep) {
    int repeated = 0;
    node->run(act::repeat(sequence({act::show(), call([&] { ++repeated; })}), 5));
    int held = 0;
    Action* hold = act::forever(sequence({act::show(), call([&] { ++held; })}));
    hold->setTag(200);
    node->run(hold);
    step();
    EXPECT_EQ(repeated, 5);
    EXPECT_EQ(held, 1);
    step(9);
    EXPECT_EQ(held, 10);
    EXPECT_EQ(node->runningActionCountByTag(200), 1);
    node->stopActionByTag(200);
    EXPECT_EQ(node->runningActionCount(), 0);
    step(3);
    EXPECT_EQ(held, 10);
}

TEST_F(ActionTiming, ForeverCarriesLeftoverTimeFromBodyToBody) {
    // A 1.5-frame body: ends at 0.025, 0.05, 0.075, 0.1 s -> steps 2, 3, 5, 6 after the first.
    std::vector<int> fired;
    const int first = frame() + 1;
    node->run(act::forever(sequence({wait(0.025f), call([&] { fired.push_back(frame() - first); })})));
    step(7);
    EXPECT_EQ(fired, (std::vector<int>{2, 3, 5, 6}));
}

TEST_F(ActionTiming, AForeverRunAgainAfterAStopTimesItsBodiesFromItsNewFirstStep) {
    // Forever keeps the start of its current body; a new run must count from zero again.
    std::vector<int> fired;
    int first = frame() + 1;
    Action* a = act::forever(sequence({wait(0.05f), call([&] { fired.push_back(frame() - first); })}));
    Ref<Action> keep(a);
    node->run(a);
    step(10);
    EXPECT_EQ(fired, (std::vector<int>{3, 6, 9}));
    node->stopAction(a);
    step(2);
    fired.clear();
    first = frame() + 1;
    node->run(a);
    step(10);
    EXPECT_EQ(fired, (std::vector<int>{3, 6, 9}));
}

TEST_F(ActionTiming, AForeverBodyTooShortForTheStepRunsAtMostTheCapAndLogsOnce) {
    // A 10 us body would run about 1,667 times per step: each step runs 1,024 and drops the rest,
    // then the next step counts its bodies from the step that dropped the backlog.
    int runs = 0;
    node->run(act::forever(sequence({wait(0.00001f), call([&] { ++runs; })})));
    step(1);  // the first step has elapsed 0: nothing is due yet
    EXPECT_EQ(runs, 0);
    step(1);
    EXPECT_EQ(runs, 1024);
    EXPECT_TRUE(logged("the backlog is dropped"));
    logging::clearJournal();
    step(2);
    EXPECT_EQ(runs, 3 * 1024);
    EXPECT_FALSE(logged("the backlog is dropped"));
}

TEST_F(ActionTiming, TogetherBranchesEndOnTheirOwn) {
    std::vector<int> ends;
    const int first = frame() + 1;
    node->run(act::together({sequence({wait(0.1f), call([&] { ends.push_back(frame() - first); })}),
                             call([&] { ends.push_back(frame() - first); }),
                             sequence({wait(0.05f), call([&] { ends.push_back(frame() - first); })})}));
    step(5);
    EXPECT_EQ(node->runningActionCount(), 1);
    step(5);
    EXPECT_EQ(ends, (std::vector<int>{0, 3, 6}));
    EXPECT_EQ(node->runningActionCount(), 0);
}

// ---- counting and queries -------------------------------------------------------------------

using ActionQueries = ActionFixture;

TEST_F(ActionQueries, AnActionCountsFromRunUntilItsCompletingStep) {
    std::vector<int> countsInCallback;
    Action* a = sequence({wait(0.05f), call([&] { countsInCallback.push_back(node->runningActionCountByTag(7)); })});
    a->setTag(7);
    node->run(a);
    EXPECT_EQ(node->runningActionCount(), 1);
    EXPECT_EQ(node->runningActionCountByTag(7), 1);
    EXPECT_EQ(node->actionByTag(7), a);
    step(3);  // first step + 2
    EXPECT_EQ(node->runningActionCountByTag(7), 1);
    step(1);  // the completing step
    EXPECT_EQ(countsInCallback, std::vector<int>{1});
    EXPECT_EQ(node->runningActionCount(), 0);
    EXPECT_EQ(node->actionByTag(7), nullptr);
}

TEST_F(ActionQueries, TagZeroIsARealTagAndUntaggedIsMinusOne) {
    Action* untagged = wait(1.f);
    EXPECT_EQ(untagged->tag(), kNoTag);
    node->run(untagged);
    Action* zero = wait(1.f);
    zero->setTag(0);
    node->run(zero);
    EXPECT_EQ(node->runningActionCountByTag(0), 1);
    EXPECT_EQ(node->actionByTag(0), zero);
    node->stopActionsByTag(0);
    EXPECT_EQ(node->runningActionCount(), 1);
    EXPECT_EQ(runner().actionsOf(node), std::vector<Action*>{untagged});
}

TEST_F(ActionQueries, StopByTagTakesTheOldestAndStopAllByTagTakesEvery) {
    std::vector<Action*> tagged;
    for (int i = 0; i < 3; ++i) {
        Action* a = wait(1.f);
        a->setTag(5);
        tagged.push_back(node->run(a));
    }
    Action* other = node->run(wait(1.f));
    other->setTag(6);  // a tag set after run counts too
    EXPECT_EQ(node->actionByTag(5), tagged[0]);
    node->stopActionByTag(5);
    EXPECT_EQ(node->runningActionCountByTag(5), 2);
    EXPECT_EQ(node->actionByTag(5), tagged[1]);
    node->stopActionsByTag(5);
    EXPECT_EQ(node->runningActionCountByTag(5), 0);
    EXPECT_EQ(node->runningActionCountByTag(6), 1);
    node->stopAction(other);
    EXPECT_EQ(node->runningActionCount(), 0);
    EXPECT_EQ(runner().totalRunning(), 0u);
}

TEST_F(ActionQueries, OnTargetBelongsToTheNodeItWasRunOn) {
    Node* icon = addNode();
    icon->setPosition(0.f, 0.f);
    Action* floating = act::onTarget(icon, act::forever(act::moveBy(0.05f, Vec2(1.f, 0.f))));
    floating->setTag(5585);
    node->run(floating);
    EXPECT_EQ(node->runningActionCountByTag(5585), 1);
    EXPECT_EQ(icon->runningActionCount(), 0);
    step(7);
    const float x = icon->position().x;
    EXPECT_GT(x, 1.f);
    node->stopActionsByTag(5585);
    step(5);
    EXPECT_EQ(icon->position().x, x);
}

TEST_F(ActionQueries, OnTargetKeepsItsOtherNodeAlive) {
    Node* other = Node::create();
    std::vector<Node*> seenOn;
    node->run(act::onTarget(other, sequence({wait(0.05f), act::callWithNode([&](Node* n) { seenOn.push_back(n); })})));
    const int refs = other->referenceCount();
    step(6);  // the pool's release of `other` has come and gone: the action held it
    EXPECT_EQ(seenOn, std::vector<Node*>{other});
    EXPECT_GE(refs, 2);
}

TEST_F(ActionQueries, ReRunningAHeldActionIsRefusedAndAFinishedOneRunsAgain) {
    int n = 0;
    Action* a = sequence({wait(0.02f), call([&] { ++n; })});
    Ref<Action> keep(a);
    node->run(a);
    node->run(a);
    EXPECT_TRUE(logged("already running"));
    EXPECT_EQ(node->runningActionCount(), 1);
    step(5);
    EXPECT_EQ(n, 1);
    node->run(a);
    step(5);
    EXPECT_EQ(n, 2);
}

// ---- stopping -------------------------------------------------------------------------------

using ActionStopping = ActionFixture;

TEST_F(ActionStopping, StoppingTheSteppedActionStillCompletesItsStep) {
    std::vector<std::string> seen;
    node->run(sequence({call([&] {
                            node->stopActions();
                            seen.push_back("stopped, count " + std::to_string(node->runningActionCount()));
                        }),
                        call([&] { seen.push_back("same step"); }), wait(0.1f),
                        call([&] { seen.push_back("later"); })}));
    step(10);
    EXPECT_EQ(seen, (std::vector<std::string>{"stopped, count 0", "same step"}));
}

TEST_F(ActionStopping, AStoppedActionNotYetSteppedIsSkipped) {
    Node* later = addNode();
    std::vector<std::string> seen;
    Action* victim = call([&] { seen.push_back("victim"); });
    node->run(call([&] {
        later->stopActions();
        node->stopAction(victim);
    }));
    node->run(victim);
    later->run(sequence({wait(0.f), call([&] { seen.push_back("later"); })}));
    step(3);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ActionStopping, StopRunsOnceAndOnlyAfterAStart) {
    auto completed = std::make_shared<ProbeLog>();
    auto stopped = std::make_shared<ProbeLog>();
    auto never = std::make_shared<ProbeLog>();
    node->run(probe(0.05f, 1.f, completed));
    Ref<Action> s = node->run(probe(1.f, 1.f, stopped));
    Action* n = node->run(probe(1.f, 1.f, never));
    node->stopAction(n);
    step(2);
    node->stopAction(s.get());
    node->stopAction(s.get());  // no longer running: nothing happens
    step(5);
    EXPECT_EQ(completed->starts, 1);
    EXPECT_EQ(completed->stops, 1);
    EXPECT_EQ(stopped->starts, 1);
    EXPECT_EQ(stopped->stops, 1);
    EXPECT_EQ(never->starts, 0);
    EXPECT_EQ(never->stops, 0);
}

TEST_F(ActionStopping, RemoveSelfInOneBranchOfTogetherEndsTheOthers) {
    std::vector<std::string> seen;
    Node* n = addNode();
    Ref<Node> watch(n);  // to look at it after the removal
    n->run(act::together({sequence({wait(0.05f), act::removeSelf()}),
                          sequence({wait(0.05f), call([&] { seen.push_back("same step"); })}),
                          sequence({wait(0.2f), call([&] { seen.push_back("never"); })})}));
    step(4);
    EXPECT_EQ(n->parent(), nullptr);
    EXPECT_EQ(scene->childCount(), 1u);
    EXPECT_EQ(seen, std::vector<std::string>{"same step"});
    step(20);
    EXPECT_EQ(seen, std::vector<std::string>{"same step"});
}

TEST_F(ActionStopping, RemoveSelfOnADetachedNodeDoesNothing) {
    Node* loose = Node::create();
    Ref<Node> keep(loose);
    loose->run(sequence({act::removeSelf(), act::hide()}));
    loose->onEnter();  // running, though it has no parent
    step(1);
    EXPECT_FALSE(loose->isVisible());
    loose->onExit();
}

TEST_F(ActionStopping, ACallBackMayRemoveItsOwnNodeAndKeepUsingIt) {
    // The scene holds the only reference; the call-back removes the node with cleanup and the
    // rest of the step still touches it. Under ASan this shows any use after free.
    Node* n = addNode();
    Node* child = Node::create();
    n->addChild(child);
    child->run(sequence({wait(0.5f), act::hide()}));
    int steps = 0;
    n->run(sequence({call([n] { n->removeFromParent(); }), act::place(Vec2(5.f, 5.f)),
                     act::callWithNode([&](Node* self) {
                         ++steps;
                         self->setOpacity(7);
                         self->run(act::fadeOut(1.f));  // runs on a node that has left the scene
                     })}));
    step(1);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(scene->childCount(), 1u);
    EXPECT_EQ(child->runningActionCount(), 0);  // cleanup reached the subtree
    step(2);
}

TEST_F(ActionStopping, ACallBackMayDestroyANodeWhoseActionsAreStillDue) {
    // The victim steps after the node in this frame; the node's call-back removes it (the scene
    // held its only reference), so its pending actions are skipped and it is freed after the pass.
    Node* victim = addNode();
    int victimRuns = 0;
    node->run(act::forever(call([&] {
        if (victim) {
            victim->removeFromParent();
            victim = nullptr;
        }
    })));
    victim->run(act::forever(call([&] { ++victimRuns; })));
    victim->run(sequence({act::hide(), act::show()}));
    step(4);
    EXPECT_EQ(victimRuns, 0);
    EXPECT_EQ(runner().totalRunning(), 1u);
}

TEST_F(ActionStopping, CallBacksStopAndRunActionsOnOtherNodes) {
    // A's call-back stops B's action before B steps, stops its own and starts a new one on B.
    Node* a = addNode();
    Node* b = addNode();
    std::vector<std::string> seen;
    a->run(sequence({call([&] {
                         seen.push_back("a");
                         b->stopActions();
                         a->stopActions();
                         b->run(call([&] { seen.push_back("b2"); }));
                     }),
                     call([&] { seen.push_back("a same step"); })}));
    b->run(call([&] { seen.push_back("b1"); }));
    step(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "a same step", "b2"}));
}

TEST_F(ActionStopping, ANodesCountsFollowEveryWayItsActionsStartAndEnd) {
    // The node keeps the count of its held actions; each way an action leaves (its end, a stop
    // by tag, a stop of all, a stop inside its own call-back, removal with cleanup) must lower it,
    // or a later query on the idle node would answer from a stale count.
    Node* other = addNode();
    Action* tagged = act::wait(1.f);
    tagged->setTag(7);
    node->run(tagged);
    node->run(wait(0.05f));
    node->run(sequence({call([this] { node->stopActionsByTag(8); })}));
    Action* self = sequence({wait(0.05f), call([&] { other->stopActions(); }), wait(1.f)});
    other->run(self);
    EXPECT_EQ(node->runningActionCount(), 3);
    EXPECT_EQ(node->runningActionCountByTag(7), 1);
    EXPECT_EQ(other->runningActionCount(), 1);
    step(6);  // the short wait and the call ended; the call-back stopped its own sequence
    EXPECT_EQ(node->runningActionCount(), 1);
    EXPECT_EQ(other->runningActionCount(), 0);
    EXPECT_EQ(other->runningActionCountByTag(7), 0);
    node->stopActionsByTag(7);
    EXPECT_EQ(node->runningActionCount(), 0);
    EXPECT_EQ(node->runningActionCountByTag(7), 0);
    // Started again after all ended, and removed with cleanup.
    Action* again = act::wait(1.f);
    again->setTag(7);
    node->run(again);
    EXPECT_EQ(node->runningActionCountByTag(7), 1);
    node->retain();
    node->removeFromParent();
    EXPECT_EQ(node->runningActionCount(), 0);
    scene->addChild(node);
    node->release();
    node->run(act::wait(1.f));
    EXPECT_EQ(node->runningActionCount(), 1);
    EXPECT_EQ(runner().totalRunning(), 1u);
}

TEST_F(ActionStopping, ShutdownWithActionsStillRunningReleasesEverything) {
    Node* loose = Node::create();
    loose->run(act::forever(act::moveBy(0.1f, Vec2(1.f, 1.f))));
    node->run(act::onTarget(loose, act::repeat(act::rotateBy(0.2f, 90.f), 100)));
    node->removeFromParentAndCleanup(false);  // kept alive by its paused actions
    step(2);
    EXPECT_EQ(runner().totalRunning(), 2u);
    // TearDown's shutdown drops them; LeakSanitizer reports anything left.
}

// ---- bad input ------------------------------------------------------------------------------

using ActionBadInput = ActionFixture;

TEST_F(ActionBadInput, NullAndInvalidInputsGiveNullAndALogLine) {
    struct Case {
        const char* what;
        std::function<Action*()> build;
    };
    const Case cases[] = {
        {"negative duration", [] { return wait(-1.f); }},
        {"NaN duration", [] { return act::moveBy(std::nanf(""), Vec2()); }},
        {"null sequence child", [] { return sequence({wait(1.f), nullptr}); }},
        {"null together child", [] { return act::together({nullptr}); }},
        {"null repeat body", [] { return act::repeat(nullptr, 3); }},
        {"null forever body", [] { return act::forever(nullptr); }},
        {"ease of forever", [] { return act::ease(act::EaseKind::SineIn, act::forever(wait(1.f))); }},
        {"zero power rate", [] { return act::ease(act::EaseKind::PowerIn, wait(1.f), 0.f); }},
        {"onTarget null node", [] { return act::onTarget(nullptr, wait(1.f)); }},
        {"negative jumps", [] { return act::jumpBy(1.f, Vec2(), 10.f, -1); }},
    };
    for (const Case& c : cases) {
        logging::clearJournal();
        EXPECT_EQ(c.build(), nullptr) << c.what;
        EXPECT_FALSE(logging::journal().empty()) << c.what;
    }
    logging::clearJournal();
    runner().add(nullptr, node);
    EXPECT_EQ(node->runningActionCount(), 0);
    EXPECT_FALSE(logging::journal().empty());
}

TEST_F(ActionBadInput, ANullCallIsSkipped) {
    int after = 0;
    node->run(sequence({call(nullptr), act::callWithNode(nullptr), call([&] { ++after; })}));
    step();
    EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace action_test
