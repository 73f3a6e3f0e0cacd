// The home HUD in one home frame with every side plate, timer and bar shown: the HUD's own
// per-frame update plus the per-frame update of every widget of the home, lower home, side, upper
// bar and coin groups (each once, whatever groups it is in).
//
// BM_HomeHudSideFrame boots the game (not timed) with 40 cleared levels, as the runner's --clears
// makes it (every side feature introduced), waits for a quiet home, then sets every widget of the
// side group visible so that each plate, timer, coin bar and gauge does its full per-frame work.
// One iteration is one such frame of HUD work. Target: under 20 microseconds per iteration.
#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <vector>

#include "app/AppDelegate.h"
#include "app/runner/runner_save.h"
#include "hud/MainHud.h"
#include "platform/boot.h"
#include "platform/log.h"
#include "platform/testing/harness.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

constexpr int kClears = 40;
constexpr int kFramesToQuietHome = 60 * 6;
constexpr int kSettleFrames = 60;
constexpr float kFrameSeconds = 1.f / 60.f;

const MainHud::eUI_FIELD kHomeGroups[] = {MainHud::UI_FIELD_HOME, MainHud::UI_FIELD_HOME_LOWER,
                                          MainHud::UI_FIELD_SIDE, MainHud::UI_FIELD_UPPER, MainHud::UI_FIELD_COIN};

void BM_HomeHudSideFrame(benchmark::State& state) {
    platform::logging::setQuiet(true);
    platform::BootOptions boot;
    boot.assetRoot = VELMORA_ASSETS_DIR;
    auto harness = std::make_unique<platform::test::Harness>(boot);
    if (!harness->boot([] {
            velmora::runner::applyClears(kClears);
            return std::make_unique<AppDelegate>();
        })) {
        state.SkipWithError("the game did not boot");
        return;
    }
    harness->step(kFramesToQuietHome);
    MainHud* hud = UIManager::GetInstance()->getMainHud();
    if (!hud) {
        state.SkipWithError("no HUD");
        harness->teardown();
        return;
    }

    std::vector<UIBaseBtn*> widgets;
    std::set<UIBaseBtn*> seen;
    for (MainHud::eUI_FIELD group : kHomeGroups) {
        for (UIBaseBtn* w : hud->GetGroupUIBtn(group)) {
            if (w && seen.insert(w).second) widgets.push_back(w);
        }
    }
    int side = 0;
    for (UIBaseBtn* w : hud->GetGroupUIBtn(MainHud::UI_FIELD_SIDE)) {
        if (!w) continue;
        w->setVisible(true);
        ++side;
    }
    harness->step(kSettleFrames);

    for (auto _ : state) {
        hud->update(kFrameSeconds);
        for (UIBaseBtn* w : widgets) w->update(kFrameSeconds);
        benchmark::ClobberMemory();
    }
    state.counters["widgets"] = double(widgets.size());
    state.counters["side"] = double(side);
    platform::logging::clearJournal();
    harness->teardown();
}
BENCHMARK(BM_HomeHudSideFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
