// The daily ads topic's per-frame update, which runs in every frame of the game: the local date of
// the wall clock compared with the stored one, then the condition from the end of the day and the
// watched count.
//
// The benchmark boots the game (not timed) on a later launch whose stored date is the clock's
// today, so the update finds the same date and writes nothing; one frame runs first so that the
// condition is computed. The argument is the zone: 0 UTC, 1 a zone with daylight saving (CET).
// One iteration is one update. Target: under 2 microseconds per iteration.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "platform/boot.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/testing/harness.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

constexpr float kFrameSeconds = 1.f / 60.f;
const char* const kZones[] = {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3"};

// A later launch with the topic's date set to the default clock start's local date (2024-01-01,
// in both zones).
bool writeAdsSave(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "bool\tIsFirstOpened\ttrue\n"
        << "bool\tNotFirstLogin\ttrue\n"
        << "int\tGameClearCount\t5\n"
        << "int\tAdsWatchCount\t1\n"
        << "int\tAdsEvnet_Year\t124\n"
        << "int\tAdsEvnet_Month\t0\n"
        << "int\tAdsEvnet_Day\t1\n";
    return static_cast<bool>(out);
}

void BM_AdsEventUpdate(benchmark::State& state) {
    platform::logging::setQuiet(true);
    platform::BootOptions boot;
    boot.assetRoot = VELMORA_ASSETS_DIR;
    // Noon UTC: the same local date in both zones.
    boot.clockStartSeconds = platform::kDefaultClockStartSeconds + 12 * 3600;
    auto harness = std::make_unique<platform::test::Harness>(boot);
    const std::string zone = kZones[state.range(0)];
    if (!writeAdsSave(harness->storePath()) || !harness->boot([zone] {
            platform::clock::setZone(zone);
            return std::make_unique<AppDelegate>();
        })) {
        state.SkipWithError("the game did not boot");
        return;
    }
    harness->step(1);
    DataInfo* ads = UserSaveData::PeekDataInfo(UserSaveData::ADS_EVENT_INFO);
    if (!ads || ads->VerifyAdsEventCondition() != 1 || ads->GetAdsCount() != 1) {
        state.SkipWithError("the topic did not keep the stored day");
        harness->teardown();
        return;
    }
    for (auto _ : state) {
        ads->update(kFrameSeconds);
        benchmark::DoNotOptimize(ads->VerifyAdsEventCondition());
    }
    if (ads->GetAdsCount() != 1) state.SkipWithError("the update reset the day");
    platform::logging::clearJournal();
    harness->teardown();
}
BENCHMARK(BM_AdsEventUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace
