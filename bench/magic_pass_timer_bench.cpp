// The HUD's magic pass timer asks the pass topic for its short time text every frame: the
// current-season check (the unlock topic's answer for the event, the season list), the text of
// the time left until the season's end from the language table, and the copy handed back.
//
// The benchmark boots the game (not timed) on a later launch with the pass introduced and the
// shipped tables, whose season 2 runs through 2037, so a season is current. One iteration is one
// GetStringMagicPassLeftTimerShort call. Target: under 2 microseconds per iteration.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "platform/boot.h"
#include "platform/log.h"
#include "platform/testing/harness.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

// A later launch with enough clears for the pass and its introduction marked done.
bool writePassSave(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "int\tGameClearCount\t5\n"
        << "bool\tIsFirstOpened\ttrue\n"
        << "bool\tNotFirstLogin\ttrue\n"
        << "string\tOpenInfo\t(11#3#1)\n";
    return static_cast<bool>(out);
}

void BM_MagicPassTimerShort(benchmark::State& state) {
    platform::logging::setQuiet(true);
    platform::BootOptions boot;
    boot.assetRoot = VELMORA_ASSETS_DIR;
    auto harness = std::make_unique<platform::test::Harness>(boot);
    if (!writePassSave(harness->storePath()) || !harness->boot([] { return std::make_unique<AppDelegate>(); })) {
        state.SkipWithError("the game did not boot");
        return;
    }
    DataInfo* pass = UserSaveData::PeekDataInfo(UserSaveData::MAGIC_PASS_INFO);
    if (!pass || !pass->fnGetMagicPassCurrentTermInfo(false) || pass->GetStringMagicPassLeftTimerShort() == "00:00") {
        state.SkipWithError("no current season");
        harness->teardown();
        return;
    }
    for (auto _ : state) {
        std::string text = pass->GetStringMagicPassLeftTimerShort();
        benchmark::DoNotOptimize(text);
    }
    platform::logging::clearJournal();
    harness->teardown();
}
BENCHMARK(BM_MagicPassTimerShort)->Unit(benchmark::kNanosecond);

}  // namespace
