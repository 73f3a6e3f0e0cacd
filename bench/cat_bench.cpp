// The home cat's costs: the walk-target search at its worst and the cat's per-frame step.
//
// Both boot the game (not timed) at home in room 3 with room 3's cat joined, on a copy of the
// shipped assets whose walk areas are one 12-vertex polygon, and wait for a quiet home.
// BM_CatWalkTargetAllDraws puts the cat far above the polygon, so every candidate passes the
// button band and fails the inside test: one iteration is one search that spends all 64 draws and
// keeps the cat's position. Target: under 20 microseconds per iteration.
// BM_CatFrameStep holds the cat on the floor inside the band: one iteration is one per-frame step
// (cooldowns, tap window, floor check). Target: under 1 microsecond per iteration.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/GameManager.h"
#include "bench_board.h"
#include "home/BackGround.h"
#include "home/Cat.h"
#include "home/CatState.h"
#include "platform/boot.h"
#include "platform/geometry.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/testing/harness.h"
#include "ui/UIManager.h"

namespace {

constexpr int kRoom = 3;
constexpr int kFramesToQuietHome = 60 * 6;
constexpr float kFrameSeconds = 1.f / 60.f;
// A 12-vertex walk area over the floor (a zigzag top edge), the same for every room.
const char* const kTwelveVertexArea =
    "(0#20)(1560#20)(1560#300)(1400#260)(1250#300)(1100#260)(950#300)(800#260)(650#300)(500#260)(350#300)(0#300)";
// Far above the walk area: no candidate within the radii can lie inside it.
const platform::Vec2 kOutOfReach(780.f, 5000.f);
const platform::Vec2 kOnTheFloor(780.f, 100.f);

// The walk areas of every room: the 12-vertex polygon.
std::string twelveVertexAreas() {
    std::string rule = "Index,TaskLevel,Polygon\r\n";
    for (int room = 1; room <= 7; ++room) {
        rule += std::to_string(room - 1) + "," + std::to_string(room) + "," + kTwelveVertexArea + "\r\n";
    }
    return rule;
}

// Boots at home in room 3 with its cat joined; null (and the benchmark skipped) on failure.
std::unique_ptr<platform::test::Harness> bootHome(benchmark::State& state) {
    auto harness = bench_board::bootGameWithAssets({{"data/Cat/Cat_Move_Main_Rule.csv", twelveVertexAreas()}}, [] {
        platform::store().setBool("NotFirstLogin", true);
        platform::store().setBool("IsFirstOpened", true);
        platform::store().setInt("CurrentTaskLevel", kRoom);
        platform::store().setString("CatOpenInfo", "(2#1)(3#1)(4#0)(5#0)(6#0)(7#0)");
    });
    if (!harness) {
        state.SkipWithError("the game did not boot");
        return nullptr;
    }
    harness->step(kFramesToQuietHome);
    UIManager::GetInstance()->CloseAllPopup();
    harness->step(60);
    BackGround* home = GameManager::GetInstance()->getBackGround();
    if (!home || !home->getCat() || !home->getCat()->GetSpine()) {
        state.SkipWithError("no home cat");
        harness->teardown();
        return nullptr;
    }
    return harness;
}

void BM_CatWalkTargetAllDraws(benchmark::State& state) {
    auto harness = bootHome(state);
    if (!harness) return;
    Cat* cat = GameManager::GetInstance()->getBackGround()->getCat();
    cat->SetActionAnimation(true);
    cat->stopActions();
    {
        platform::Ref<CatStateMove> walk(CatStateMove::createState());
        cat->setPosition(kOutOfReach);
        bool kept = true;
        for (auto _ : state) {
            const platform::Vec2 target = walk->calcuRandomPosiiton(cat);
            kept = kept && target.x == kOutOfReach.x && target.y == kOutOfReach.y;
            benchmark::DoNotOptimize(target);
        }
        if (!kept) state.SkipWithError("a target was found: the search did not spend its draws");
    }
    platform::logging::clearJournal();
    harness->teardown();
}
BENCHMARK(BM_CatWalkTargetAllDraws)->Unit(benchmark::kMicrosecond);

void BM_CatFrameStep(benchmark::State& state) {
    auto harness = bootHome(state);
    if (!harness) return;
    Cat* cat = GameManager::GetInstance()->getBackGround()->getCat();
    cat->SetActionAnimation(true);
    cat->stopActions();
    cat->setCatPointIndex(0);
    cat->setPosition(kOnTheFloor);
    cat->setVisible(true);
    for (auto _ : state) {
        cat->update(kFrameSeconds);
        benchmark::ClobberMemory();
    }
    state.counters["state"] = cat->getCurrentStateNumber();
    platform::logging::clearJournal();
    harness->teardown();
}
BENCHMARK(BM_CatFrameStep)->Unit(benchmark::kNanosecond);

}  // namespace
