// A first launch: the game booted on a fresh save dir on disk and stepped to the end of its title.
//
// BM_FirstLaunchToTitleEnd: each iteration makes an empty save dir on disk (not timed), then boots
// the real application on it and steps frames until the title has ended (timed, wall clock): on a
// first launch the title's end hands over to level 1, so the first frame in which the board has
// started a level is the last one timed. The store writes of the launch go to the disk, as on a
// device. The figure to read is the time per iteration (target: under 8 ms); frames is the number
// of frames from the boot to the title's end. The process's own start (loading the libraries,
// keying the level cipher) lies before the benchmark and is not in the figure.
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"

#include <chrono>
#include <memory>

#include "board/PuzzlePlay.h"
#include "platform/log.h"
#include "platform/testing/harness.h"

namespace {

// Frames a title may take before the launch counts as stuck.
constexpr int kTitleCapFrames = 60 * 10;

using Clock = std::chrono::steady_clock;

bool titleHasEnded() {
    const PuzzlePlay* board = bench_board::currentBoard();
    return board && board->getStartSelectStageCount() > 0;
}

void BM_FirstLaunchToTitleEnd(benchmark::State& state) {
    long frames = 0;
    for (auto _ : state) {
        bench_board::DiskSaveDir saveDir;
        if (saveDir.path().empty()) {
            state.SkipWithError("no save dir could be made on disk");
            return;
        }
        const auto t0 = Clock::now();
        std::unique_ptr<platform::test::Harness> h = bench_board::bootGame(1, saveDir.path());
        int stepped = 1;  // the boot runs the first frame
        while (h && !titleHasEnded() && stepped < kTitleCapFrames) {
            h->step(1);
            ++stepped;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!h || !titleHasEnded()) {
            state.SkipWithError("the title did not end");
            return;
        }
        state.SetIterationTime(seconds);
        frames += stepped;
        platform::logging::clearJournal();
        h->teardown();
    }
    state.counters["frames"] = double(frames) / double(state.iterations());
}
BENCHMARK(BM_FirstLaunchToTitleEnd)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
