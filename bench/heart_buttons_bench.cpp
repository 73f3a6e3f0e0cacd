// The heart plate and the heart icon of the home screen's upper bar in one home frame while hearts
// recharge: the plate's timer text and the icon's count, picture and plus button refreshed from
// the heart topic.
//
// BM_HeartWidgetsFrame boots the game (not timed) with saved clears, as the runner's --clears
// makes it, waits for a quiet home, takes two hearts so that the recharge runs, and lets the
// widgets settle. One iteration is one frame of the two widgets' per-frame work. Target: under
// 5 microseconds per iteration.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/AppDelegate.h"
#include "app/runner/runner_save.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/boot.h"
#include "platform/log.h"
#include "platform/testing/harness.h"
#include "popups/shop/UIHeartButton.h"
#include "savedata/DataInfo.h"
#include "savedata/HeartInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

namespace {

constexpr int kClears = 4;
constexpr int kFramesToQuietHome = 60 * 6;
constexpr int kSettleFrames = 60;
constexpr int kRechargingHearts = 3;
constexpr float kFrameSeconds = 1.f / 60.f;

void BM_HeartWidgetsFrame(benchmark::State& state) {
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
    DataInfo* hearts = UserSaveData::PeekDataInfo(UserSaveData::HEART_INFO);
    auto* plate = hud ? dynamic_cast<UIHeartButton*>(hud->FindUIBtn(UI_TYPE_HEART_BTN)) : nullptr;
    auto* icon = hud ? dynamic_cast<UIHeartIconButton*>(hud->FindUIBtn(UI_TYPE_HEART_ICON_BTN)) : nullptr;
    if (!plate || !icon || !hearts) {
        state.SkipWithError("no heart widgets");
        harness->teardown();
        return;
    }
    hearts->SetHeartCount(kRechargingHearts);
    harness->step(kSettleFrames);
    if (hearts->VerifyHeartCondition() != HeartInfo::HEART_CONDITION_CHARGE) {
        state.SkipWithError("the hearts do not recharge");
        harness->teardown();
        return;
    }

    for (auto _ : state) {
        plate->update(kFrameSeconds);
        icon->update(kFrameSeconds);
        benchmark::ClobberMemory();
    }
    platform::logging::clearJournal();
    harness->teardown();
}
BENCHMARK(BM_HeartWidgetsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
