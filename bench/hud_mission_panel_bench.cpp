// The board screen's mission panel in one board frame: the panel's refresh tick (moves and level
// labels, the gauge's fill from the removed blocks) plus the per-frame refresh of its three
// mission cells.
//
// BM_MissionPanelFrame boots the game (not timed), starts level 16 as the runner's --level does
// (three missions: 164, 169 and 4; it is also the gauge's open level, so the tick reads the fill),
// loads and shows the three cells, and lets the start settle. One iteration is one tick of the
// panel and one update of each cell on a still board, the steady case of a frame in play.
// Target: under 5 microseconds per iteration.
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"

#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "hud/UIInGameMissionHud.h"
#include "hud/UIInGameMissionInfo.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/log.h"
#include "ui/UIManager.h"

namespace {

constexpr int kThreeMissionLevel = 16;
constexpr int kSettleFrames = 60 * 4;
constexpr float kFrameSeconds = 1.f / 60.f;

void BM_MissionPanelFrame(benchmark::State& state) {
    auto harness = bench_board::bootGame();
    if (!harness) {
        state.SkipWithError("the game did not boot");
        return;
    }
    PuzzlePlay* board = bench_board::startLevelAsTheRunner(*harness, kThreeMissionLevel);
    MainHud* hud = UIManager::GetInstance()->getMainHud();
    auto* panel = hud ? dynamic_cast<UIInGameMissionHud*>(hud->FindUIBtn(UI_TYPE_INGAME_MISSION_HUD)) : nullptr;
    const MapDataLight* head =
        CMapParser::_sm_SharedMapParser ? CMapParser::_sm_SharedMapParser->getMapDataLight() : nullptr;
    if (!board || !panel || !head) {
        state.SkipWithError("no board, panel or level");
        harness->teardown();
        return;
    }
    harness->step(kSettleFrames);
    UIManager::GetInstance()->CloseAllPopup();
    harness->step(kSettleFrames);
    board->stopActions();

    int shownCells = 0;
    for (int i = 0; i < UIInGameMissionHud::kMissionCells; ++i) {
        UIInGameMissionInfo* cell = panel->getMissionInfo(i);
        if (!cell || !cell->SetInfo()) continue;
        cell->setVisible(true);
        ++shownCells;
    }
    if (shownCells != UIInGameMissionHud::kMissionCells) {
        state.SkipWithError("the level does not show three mission cells");
        harness->teardown();
        return;
    }
    // The fill settles on the board's count before the loop, so the loop measures the still frame.
    panel->refresh();
    harness->step(30);

    for (auto _ : state) {
        panel->refresh();
        for (int i = 0; i < UIInGameMissionHud::kMissionCells; ++i) panel->getMissionInfo(i)->update(kFrameSeconds);
        benchmark::ClobberMemory();
    }
    state.counters["missions"] = double(shownCells);
    platform::logging::clearJournal();
    harness->teardown();
}
BENCHMARK(BM_MissionPanelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
