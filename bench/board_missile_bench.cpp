// The target choice of a fish missile on the real game.
//
// BM_BombMissileTargets: boots the game on the shipped assets (a first launch, which starts level 1
// when the title ends; not timed), fills the still board with blocks on every cell and sets three
// open missions (a colour, ice and boxes, with ice and boxes spread over the board) and two
// missiles in flight. Each iteration rebuilds the mission weights of the cells and lists the
// candidates of a bomb missile. The figure to read is the time per iteration (target: under
// 10 microseconds).
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/AppDelegate.h"
#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/testing/harness.h"
#include "ui/UIManager.h"

namespace {

// Frames from the boot to the title's end, a few seconds for the level's start, then rest.
constexpr int kFramesToStillBoard = 121 + 2 + 60 * 8;

void fillFullBoard(PuzzlePlay* b) {
    bench_board::emptyFullBoard(b);
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            b->MakeBlockSprite(c, r, 1 + (c + 2 * r) % 4, b->getBatchNode(), false);
            if ((c + r) % 3 == 0) {
                b->IceObjects[r][c].Kind = ICE_ICE;
                b->IceObjects[r][c].Level = 1 + (c % 3);
            }
            if ((c * 7 + r) % 5 == 0) {
                b->Blocks[r][c].TopType = 2;
                b->Blocks[r][c].Hp = 1 + (r % 2);
            }
        }
    }
}

void BM_BombMissileTargets(benchmark::State& state) {
    auto h = bench_board::bootGame();
    if (!h) {
        state.SkipWithError("the game did not boot");
        return;
    }
    h->step(kFramesToStillBoard);
    UIManager::GetInstance()->CloseAllPopup();
    PuzzlePlay* b = bench_board::currentBoard();
    MapDataLight* head = CMapParser::_sm_SharedMapParser ? CMapParser::_sm_SharedMapParser->getMapDataLight() : nullptr;
    if (!b || !head) {
        state.SkipWithError("no board in play");
        return;
    }
    b->stopActions();
    b->setIsPlayGame(true);
    head->Target_Type = {1, 20, 100};
    head->Target_Count = {1000000, 1000000, 1000000};
    fillFullBoard(b);

    // Two missiles in flight, owned here and taken off the board's list afterwards.
    std::vector<std::unique_ptr<tagMISSILEINFO>> flying;
    for (const platform::Vec2& target : {platform::Vec2(3.f, 3.f), platform::Vec2(5.f, 4.f)}) {
        flying.push_back(std::make_unique<tagMISSILEINFO>());
        flying.back()->TargetPos = target;
        b->Missiles.push_back(flying.back().get());
    }
    tagMISSILEINFO bomb;
    bomb.MissileType = 3;

    std::size_t candidates = 0;
    for (auto _ : state) {
        b->fnBlockMissionScoreUpdate();
        std::vector<platform::Vec2> points = b->fnMissileCalculPoint(&bomb);
        candidates = points.size();
        benchmark::DoNotOptimize(points.data());
        benchmark::ClobberMemory();
    }
    state.counters["candidates"] = double(candidates);

    for (const auto& m : flying) b->Missiles.erase(std::remove(b->Missiles.begin(), b->Missiles.end(), m.get()), b->Missiles.end());
    platform::logging::clearJournal();
    h->teardown();
}
BENCHMARK(BM_BombMissileTargets)->Unit(benchmark::kMicrosecond);

}  // namespace
