// The board reports every block it removes to the propeller topic: the current-period check (the
// unlock topic's answer for the event, the period list against the clock), the collect kind of
// the report and the pending count.
//
// The benchmark boots the game (not timed) on a later launch with the event introduced and the
// shipped tables, whose period runs through 2037, so a period is current. One iteration is one
// UpdataCurrentCollectBlock call, alternating a block of the period's colour and one of another.
// Target: under 50 nanoseconds per iteration.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "board/PuzzlePlay.h"
#include "platform/boot.h"
#include "platform/log.h"
#include "platform/testing/harness.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

// A later launch with enough clears for the event, its introduction done and its totals saved
// for the shipped period.
bool writePropellerSave(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "int\tGameClearCount\t10\n"
        << "bool\tIsFirstOpened\ttrue\n"
        << "bool\tNotFirstLogin\ttrue\n"
        << "string\tOpenInfo\t(10#6#1)\n"
        << "int\tPropellerEventIndex\t1\n";
    return static_cast<bool>(out);
}

void BM_PropellerCountBlock(benchmark::State& state) {
    platform::logging::setQuiet(true);
    platform::BootOptions boot;
    boot.assetRoot = VELMORA_ASSETS_DIR;
    auto harness = std::make_unique<platform::test::Harness>(boot);
    if (!writePropellerSave(harness->storePath()) || !harness->boot([] { return std::make_unique<AppDelegate>(); })) {
        state.SkipWithError("the game did not boot");
        return;
    }
    DataInfo* propeller = UserSaveData::PeekDataInfo(UserSaveData::PROPELLER_INFO);
    if (!propeller || !propeller->GetCurrentPropellerEventPeriod()) {
        state.SkipWithError("no current period");
        harness->teardown();
        return;
    }
    const ENUM_BLOCK_TYPE types[2] = {BLOCK_COLOR_2, BLOCK_COLOR_3};
    unsigned i = 0;
    for (auto _ : state) {
        propeller->UpdataCurrentCollectBlock(types[i & 1u], SPECIAL_NONE, 1);
        ++i;
    }
    // Half of the reports were of the period's colour.
    propeller->PropellerHaveCountUpdate();
    const DataInfo::tagPROPELLEREVENTPERIOD* period = propeller->GetPropellerEventInfo();
    if (period && period->nUpdataHaveCount <= 0 && state.iterations() > 1) state.SkipWithError("nothing counted");
    platform::logging::clearJournal();
    harness->teardown();
}
BENCHMARK(BM_PropellerCountBlock)->Unit(benchmark::kNanosecond);

}  // namespace
