// Frame stepping cost: a scene of 2,000 nodes, 500 of them running endless actions of the kinds the
// game uses most (moves, fades, scales, rotations, waits with call-backs), stepped 600 frames per
// iteration. The figure to read is time_per_frame (target: under 0.5 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/action.h"
#include "platform/action_runner.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "platform/testing/harness.h"

namespace {

using platform::Node;
using platform::Vec2;
namespace act = platform::act;

// Boots a scene through the harness, then times batches of frames over a fixed tree of groups and
// leaves, part of which carries endless actions. The scene is built once, in the launch hook, so
// the timed loop holds stepping only. A call counter owned by the benchmark function is passed by
// pointer through the scene into the call-back actions, so it has to outlive both.
constexpr int kNodes = 2000;  // the scene root included
constexpr int kAnimated = 500;
constexpr int kFramesPerIteration = 600;
constexpr int kGroups = 40;

// Callers pass consecutive i, so 500 actions split into 100 of each kind. Each action is wrapped
// in forever, which keeps the load constant however many frames are stepped.
platform::Action* animation(int i, int* calls) {
    switch (i % 5) {
        case 0:
            // The two relative moves cancel out, so a leaf does not drift over a long run.
            return act::forever(act::sequence({act::moveBy(0.5f, Vec2(12.f, 0.f)),
                                               act::moveBy(0.5f, Vec2(-12.f, 0.f))}));
        case 1:
            return act::forever(act::sequence({act::fadeTo(0.4f, 80), act::fadeTo(0.4f, 255)}));
        case 2:
            return act::forever(act::ease(act::EaseKind::SineInOut,
                                          act::sequence({act::scaleTo(0.3f, 1.2f), act::scaleTo(0.3f, 1.f)})));
        case 3:
            return act::forever(act::rotateBy(1.f, 90.f));
        default:
            return act::forever(act::sequence({act::wait(0.25f), act::call([calls] { ++*calls; })}));
    }
}

class Scene : public platform::AppHooks {
public:
    explicit Scene(int* calls) : m_calls(calls) {}
    bool didFinishLaunching() override {
        platform::SceneRoot* scene = platform::SceneRoot::create();
        // 40 groups under the root, the rest spread under them; every fourth leaf animates.
        std::vector<Node*> groups;
        for (int g = 0; g < kGroups; ++g) {
            Node* group = Node::create();
            group->setPosition(static_cast<float>(g * 30), 100.f);
            scene->addChild(group, g % 3);
            groups.push_back(group);
        }
        int animated = 0;
        // 2000 - 1 - 40 leaves 1959 nodes: groups 0 to 38 get 49 each and group 39 gets 48.
        for (int i = 0; i < kNodes - 1 - kGroups; ++i) {
            Node* leaf = Node::create();
            leaf->setContentSize(platform::Size(76.f, 75.f));
            groups[static_cast<std::size_t>(i % kGroups)]->addChild(leaf, i % 7 - 3);
            // Multiples of 3 offer 653 candidates; the cap is reached at i = 1497, and later
            // leaves stay still.
            if (animated < kAnimated && i % 3 == 0) {
                platform::Action* a = animation(animated, m_calls);
                a->setTag(animated % 10);
                leaf->run(a);
                ++animated;
            }
        }
        platform::Runtime::instance().runScene(scene);
        return true;
    }
    void didEnterBackground() override {}
    void willEnterForeground() override {}

private:
    int* m_calls;
};

void BM_StepAnimatedTree(benchmark::State& state) {
    // Declared before the harness, so it is destroyed after it and the actions' pointer stays
    // valid.
    int calls = 0;
    platform::test::Harness harness;
    if (!harness.boot([&calls] { return std::make_unique<Scene>(&calls); })) {
        state.SkipWithError("the platform did not boot");
        return;
    }
    platform::Runtime& rt = platform::Runtime::instance();
    // A different count would make the timing incomparable, so the run is skipped with an error
    // instead.
    if (rt.actions().totalRunning() != static_cast<std::size_t>(kAnimated)) {
        state.SkipWithError("the scene does not run the expected number of actions");
        return;
    }
    for (auto _ : state) {
        rt.stepFrames(kFramesPerIteration);
        benchmark::DoNotOptimize(calls);
    }
    // The rate counts 600 frames for each iteration, and kInvert turns it into seconds per frame:
    // 300 ms per iteration gives 0.0005.
    state.counters["time_per_frame"] = benchmark::Counter(
        kFramesPerIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["running_actions"] = static_cast<double>(rt.actions().totalRunning());
}
BENCHMARK(BM_StepAnimatedTree)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
