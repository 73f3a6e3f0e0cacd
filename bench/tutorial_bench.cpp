// The tutorial manager's per-frame question: the board asks IsOpenTutorial every frame during
// play, so it must stay cheap with every step filed.
//
// BM_IsOpenTutorialNoneShown boots the game (not timed), files a plain step under every number of
// the step table that has no built step yet (so all twenty table entries are filed, each with its
// frame made and hidden, the walk's longest path), and times one IsOpenTutorial call per
// iteration. Target: under 0.5 microseconds per call.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/AppDelegate.h"
#include "platform/boot.h"
#include "platform/log.h"
#include "platform/testing/harness.h"
#include "tutorial/TutorialAction.h"
#include "tutorial/TutorialManager.h"

namespace {

constexpr int kFramesToTitleEnd = 60 * 4;

class PlainStep : public TutorialAction {
public:
    static TutorialAction* make() { return createStep<PlainStep>(); }
    void buildHiddenFrame() { addClipperSprite(platform::Vec2(400.f, 300.f), platform::Size(125.f, 125.f)); }
};

void BM_IsOpenTutorialNoneShown(benchmark::State& state) {
    platform::logging::setQuiet(true);
    platform::BootOptions boot;
    boot.assetRoot = VELMORA_ASSETS_DIR;
    auto harness = std::make_unique<platform::test::Harness>(boot);
    if (!harness->boot([] { return std::make_unique<AppDelegate>(); })) {
        state.SkipWithError("the game did not boot");
        return;
    }
    harness->step(kFramesToTitleEnd);
    TutorialManager* manager = TutorialManager::GetInstance();
    if (!manager) {
        state.SkipWithError("no tutorial manager");
        harness->teardown();
        return;
    }
    std::vector<TutorialManager::StepEntry> fill;
    for (const auto& entry : TutorialManager::stepTable()) {
        if (!manager->getTutorialAction(entry.nFeature)) fill.push_back({entry.nFeature, &PlainStep::make});
    }
    manager->initTutorialAction(fill);
    for (const auto& entry : fill) {
        static_cast<PlainStep*>(manager->getTutorialAction(entry.nFeature))->buildHiddenFrame();
    }
    harness->step(2);

    bool open = false;
    for (auto _ : state) {
        open = manager->IsOpenTutorial();
        benchmark::DoNotOptimize(open);
    }
    state.counters["steps"] = double(manager->getTutorialActions().size());
    state.counters["open"] = open ? 1.0 : 0.0;
    platform::logging::clearJournal();
    harness->teardown();
}
BENCHMARK(BM_IsOpenTutorialNoneShown)->Unit(benchmark::kNanosecond);

}  // namespace
