// The tutorial demo board's combination figure.
//
// BM_DemoDoubleFiveMatchFrame: the frame that starts a double five-match on a full board. The game
// boots on the shipped assets (not timed); a bare demo board is made as the tutorial popup makes
// it (a plain allocation, initPuzzle, scale 0.9, a child of the root game layer, demo level 1
// read), its first area opened to all 81 cells and built and its pop-in run out; the blocks of
// (4, 4) and (5, 4) become the two swapped five-matches. Each iteration times
// CrashAction_Equal_Equal (81 laser delays counted, mixed by 200 exchanges and handed out: a laser,
// the stone and infection hits and a delayed white tint per cell, and the timed call-back) and the
// frame that gives all their actions their first step. Between iterations (not timed) the board
// is put back (bench/demo_board_snapshot.h) and the block sprites' colours are restored, so each
// iteration is that same frame.
// Figure: the time per iteration (target: under 0.5 milliseconds). Also, from one untimed run
// before the timed ones: tinted_sprites (81), the block sprites that run their tint.
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "app/GameManager.h"
#include "bench/demo_board_snapshot.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/testing/harness.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

constexpr int kFiveCol = 4, kFiveRow = 4;
constexpr int kOtherCol = 5, kOtherRow = 4;
// Every tint has started by 2.3 s; the call-back that empties the board comes at 2.5 s.
constexpr int kTintFrames = 145;

using Clock = std::chrono::steady_clock;

void BM_DemoDoubleFiveMatchFrame(benchmark::State& state) {
    std::unique_ptr<platform::test::Harness> harness;
    PuzzlePlaytuto* board = bench_board::makeFullDemoBoard(state, harness);
    if (!board) return;
    std::vector<platform::SpriteNode*> sprites;
    for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
        for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) {
            if (platform::SpriteNode* s = board->m_Block[r][c].m_pSprite) sprites.push_back(s);
        }
    }
    board->m_Block[kFiveRow][kFiveCol].m_eSpecialType = SPECIAL_FIVE_MATCH;
    board->m_Block[kOtherRow][kOtherCol].m_eSpecialType = SPECIAL_FIVE_MATCH;
    board->m_ChangePos[0] = kFiveCol;
    board->m_ChangePos[1] = kFiveRow;
    board->m_ChangePos[2] = kOtherCol;
    board->m_ChangePos[3] = kOtherRow;
    // The tint needs a colour to leave; the sprites start a shade off white.
    const platform::Color3B start(200, 200, 200);
    for (platform::SpriteNode* s : sprites) s->setColor(start);
    auto snapshot = std::make_unique<bench_board::DemoBoardSnapshot>();
    snapshot->take(*board);
    auto putBack = [&] {
        snapshot->restore(*board);
        for (platform::SpriteNode* s : sprites) {
            s->stopActions();
            s->setColor(start);
        }
        board->m_bComboAction = false;
        board->setMoving(false);
    };

    // One untimed run first: the sprites whose tint has changed their colour before the call-back.
    board->CrashAction_Equal_Equal();
    harness->step(kTintFrames);
    int tinted = 0;
    for (platform::SpriteNode* s : sprites) tinted += s->color() == start ? 0 : 1;
    state.counters["tinted_sprites"] = tinted;
    putBack();

    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        board->CrashAction_Equal_Equal();
        harness->step(1);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        putBack();
    }
}
BENCHMARK(BM_DemoDoubleFiveMatchFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
