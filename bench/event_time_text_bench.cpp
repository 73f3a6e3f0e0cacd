// The event time texts that the HUD timers and the event popups ask for every frame: the long
// form (text 121 from a day, text 122 under one) and the short form (text 121 or 120), each looked
// up in the language table and filled through the bounded number filler.
//
// Both benchmarks boot the game (not timed) on a later launch with the shipped language table.
// One iteration is one text for an end moment the argument's seconds ahead: 280740 (days and
// hours) and 3725 (the time under a day). Target: under 1 microsecond per iteration.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "platform/boot.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/testing/harness.h"
#include "savedata/EventTimeText.h"

namespace {

std::unique_ptr<platform::test::Harness> bootHarness() {
    platform::logging::setQuiet(true);
    platform::BootOptions boot;
    boot.assetRoot = VELMORA_ASSETS_DIR;
    auto harness = std::make_unique<platform::test::Harness>(boot);
    if (!harness->boot([] { return std::make_unique<AppDelegate>(); })) return nullptr;
    return harness;
}

template <class Text>
void runTimeText(benchmark::State& state, Text text) {
    auto harness = bootHarness();
    if (!harness) {
        state.SkipWithError("the game did not boot");
        return;
    }
    const std::int32_t end = static_cast<std::int32_t>(platform::clock::nowSeconds() + state.range(0));
    if (text(end).empty()) {
        state.SkipWithError("no time text");
        harness->teardown();
        return;
    }
    for (auto _ : state) {
        std::string s = text(end);
        benchmark::DoNotOptimize(s);
    }
    platform::logging::clearJournal();
    harness->teardown();
}

void BM_EventTimeTextLong(benchmark::State& state) {
    runTimeText(state, [](std::int32_t end) { return eventtime::LongText(end); });
}
BENCHMARK(BM_EventTimeTextLong)->Arg(280740)->Arg(3725)->Unit(benchmark::kNanosecond);

void BM_EventTimeTextShort(benchmark::State& state) {
    runTimeText(state, [](std::int32_t end) { return eventtime::ShortText(end, eventtime::ShortSeconds::Passed); });
}
BENCHMARK(BM_EventTimeTextShort)->Arg(280740)->Arg(3725)->Unit(benchmark::kNanosecond);

}  // namespace
