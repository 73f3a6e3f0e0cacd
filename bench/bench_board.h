#pragma once
// The common start of the game benchmarks: the game booted headless on the sample assets (seeded
// as the runner's --seed does, on the harness's temp save dir or on a fresh save dir on disk),
// a level started as the runner's --level starts it, the first level in play held still, and the
// measuring helpers (thread CPU time, the median of a run of figures).
//
// One boot for every benchmark: a benchmark that needs another start grows this file.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/AppDelegate.h"
#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/boot.h"
#include "platform/log.h"
#include "platform/testing/harness.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

#ifndef VELMORA_ASSETS_DIR
#error "the board benchmarks need VELMORA_ASSETS_DIR"
#endif

namespace bench_board {

// Frames from the boot to the title's end, and two more for the first level's start.
constexpr int kFramesToLevelStart = 121 + 2;
// The runner starts the level of --level once it has stepped this many frames since the launch
// (the title has ended and a first launch has started its own first level by then).
constexpr int kRunnerLevelFrame = 2 * 60 + 4;
// Frames a popup or an event may take to go before the first level counts as not still.
constexpr int kStillWaitFrames = 240;

// A fresh save dir on disk, made under the build tree next to its copy of the assets (so never a
// memory file system), removed with its content at destruction. path() is "" when it could not
// be made.
class DiskSaveDir {
public:
    DiskSaveDir() {
        std::string pattern =
            (std::filesystem::path(VELMORA_ASSETS_DIR).parent_path() / "bench-save-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~DiskSaveDir() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    DiskSaveDir(const DiskSaveDir&) = delete;
    DiskSaveDir& operator=(const DiskSaveDir&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The game booted headless on the sample assets (log quiet), both generators seeded with `seed`
// as the runner's --seed does, on `saveDir` ("" = the harness's own temp dir); null when it did
// not boot.
inline std::unique_ptr<platform::test::Harness> bootGame(std::uint32_t seed = 1,
                                                         const std::string& saveDir = std::string()) {
    platform::logging::setQuiet(true);
    platform::BootOptions boot;
    boot.assetRoot = VELMORA_ASSETS_DIR;
    boot.writableDir = saveDir;
    boot.randomSeed = seed;
    boot.shuffleSeed = seed;
    auto harness = std::make_unique<platform::test::Harness>(boot);
    if (!harness->boot([] { return std::make_unique<AppDelegate>(); })) return nullptr;
    return harness;
}

// The game booted headless (log quiet) on a copy of the sample assets in the harness's own asset
// root, with `overrides` (asset name -> bytes) written over the copy and `beforeLaunch` run after
// the platform boot and before the launch; null when the copy or the boot failed.
inline std::unique_ptr<platform::test::Harness> bootGameWithAssets(
    const std::map<std::string, std::string>& overrides, const std::function<void()>& beforeLaunch = {}) {
    namespace fs = std::filesystem;
    platform::logging::setQuiet(true);
    auto harness = std::make_unique<platform::test::Harness>(platform::BootOptions());
    const fs::path root(VELMORA_ASSETS_DIR);
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const std::string name = fs::relative(it->path(), root).generic_string();
        if (overrides.count(name)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!harness->writeAsset(name, bytes)) return nullptr;
    }
    if (ec) return nullptr;
    for (const auto& [name, bytes] : overrides) {
        if (!harness->writeAsset(name, bytes)) return nullptr;
    }
    if (!harness->boot([beforeLaunch] {
            if (beforeLaunch) beforeLaunch();
            return std::make_unique<AppDelegate>();
        })) {
        return nullptr;
    }
    return harness;
}

// The board of the booted game, or null.
inline PuzzlePlay* currentBoard() {
    GameManager* game = GameManager::PeekInstance();
    return game ? game->getPuzzlePlay() : nullptr;
}

// Starts `level` on a game just booted (its first frame run) as `velmora --level N` does: the
// frames up to the runner's level frame, the level started unless the first launch already
// started that very level, and one more frame. The board, or null when there is none or the
// level did not start.
inline PuzzlePlay* startLevelAsTheRunner(platform::test::Harness& h, int level) {
    h.step(kRunnerLevelFrame - 1);
    PuzzlePlay* board = currentBoard();
    if (!board) return nullptr;
    if (board->getStartSelectStageCount() == 0 || board->getMapIndex() != level) board->Start_SelectStage(level);
    if (board->getMapIndex() != level) return nullptr;
    h.step(1);
    return board;
}

// Boots the game and steps into the first level; `board` is its board with every action
// stopped. Null (the benchmark marked skipped) when the game did not boot or has no board.
inline std::unique_ptr<platform::test::Harness> bootToBoard(benchmark::State& state, PuzzlePlay*& board) {
    board = nullptr;
    auto harness = bootGame();
    if (!harness) {
        state.SkipWithError("the game did not boot");
        return nullptr;
    }
    harness->step(kFramesToLevelStart + 120);
    board = currentBoard();
    if (!board || !board->getBatchNode()) {
        state.SkipWithError("no board");
        board = nullptr;
        return nullptr;
    }
    board->stopActions();
    return harness;
}

// The level's moves and missions out of reach, so that no turn ends it.
inline void makeLevelEndless(MapDataLight* head) {
    head->Move_Count = 1000000;
    for (auto& count : head->Target_Count) count = 1000000000;
}

// The first level in play held still for a loop of swaps: its popups closed, enough moves, the
// missions out of reach (the level never ends under the loop), no idle hint, touch allowed. False
// when a popup or an event does not go or there is no level.
inline bool holdStillInPlay(platform::test::Harness& h, PuzzlePlay* b) {
    UIManager::GetInstance()->CloseAllPopup();
    auto busy = [] { return UIManager::GetInstance()->IsOpenPopup() || EventManager::GetInstance()->IsEventRunning(); };
    for (int i = 0; i < kStillWaitFrames && busy(); ++i) h.step(1);
    if (busy()) return false;
    MapDataLight* head = CMapParser::_sm_SharedMapParser->getMapDataLight();
    if (!head) return false;
    makeLevelEndless(head);
    b->stopActions();
    b->setIsPlayGame(true);
    b->setMoving(false);
    b->WasMoving = false;
    b->IsTickMoving = false;
    b->setUserMoveCount(0);
    b->setBlockPDGuideLock(true);  // no idle hint
    GameManager::PeekInstance()->setTouchDisable(TOUCH_DISABLE_FIRST, false);
    GameManager::PeekInstance()->setTouchDisable(TOUCH_DISABLE_SECOND, false);
    return true;
}

// Every cell on the board and empty: sprites released, block, bottom layer, locks, matched and
// missile flags and fall records cleared.
inline void emptyFullBoard(PuzzlePlay* b) {
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            b->releaseCellSpriteFor(c, r);
            b->Blocks[r][c] = BlockType();
            b->IceObjects[r][c] = Object_Ice_Type();
            b->BlockMoveLock[r][c] = b->MatchChecked[r][c] = b->CellFlagA[r][c] = false;
            b->FallingBlocks[r][c] = FallingBlock();
            b->UseBlock[r][c] = true;
        }
    }
}

// ---- measuring ------------------------------------------------------------------------------

// The CPU time this thread has used, in seconds.
inline double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The wall-clock microseconds one frame takes, averaged over stepping `frames` frames.
inline double meanFrameUs(platform::test::Harness& harness, int frames) {
    const auto t0 = std::chrono::steady_clock::now();
    harness.step(frames);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / frames;
}

// The median of `figures` (the upper middle one of an even count); 0 when there are none.
inline double median(std::vector<double> figures) {
    if (figures.empty()) return 0.0;
    const auto middle = figures.begin() + static_cast<std::ptrdiff_t>(figures.size() / 2);
    std::nth_element(figures.begin(), middle, figures.end());
    return *middle;
}

}  // namespace bench_board
