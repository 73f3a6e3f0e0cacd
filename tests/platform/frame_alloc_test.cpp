// The frame loop in a steady state makes no heap allocation: a still board-like tree with running
// actions of every composite kind, per-frame updates, interval timers, a looping sound and touch
// listeners, stepped frame after frame once every action has had its first steps. Touch events
// between frames reuse the cached listener order (no rebuild while the tree stands still).
//
// This binary's operator new counts (see counting_allocator.h); nothing else changes for the
// other tests here.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "counting_allocator.h"
#include "platform/action_runner.h"
#include "platform/audio.h"
#include "platform/runtime.h"
#include "platform/testing/harness.h"
#include "still_board_scene.h"

namespace {

using platform::Runtime;

// Where the counter's own check leaves its allocation, so that the compiler keeps it.
std::vector<int>* g_sink = nullptr;
using still_board::kCountedFrames;
using still_board::kWarmUpFrames;
using still_board::Ticker;

class FrameAllocTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A zero below must mean no allocation, not a counter that does not count.
        const std::uint64_t counted = counting_allocator::during([] { g_sink = new std::vector<int>(16); });
        delete g_sink;
        g_sink = nullptr;
        ASSERT_GE(counted, 2u) << "the allocation counter missed an allocation";
        soundId = still_board::boot(harness, &counters);
        ASSERT_GE(soundId, 0);
    }

    platform::test::Harness harness;
    still_board::Counters counters;
    int soundId = -1;
};

TEST_F(FrameAllocTest, SteadyFramesOfAStillBoardWithRunningActionsAllocateNothing) {
    harness.step(kWarmUpFrames);
    const std::size_t running = Runtime::instance().actions().totalRunning();
    const still_board::Counters before = counters;
    auto* ticker = static_cast<Ticker*>(harness.find("ticker"));
    ASSERT_NE(ticker, nullptr);
    const int updatesBefore = ticker->updates;

    std::vector<std::uint64_t> perFrame;
    perFrame.reserve(kCountedFrames);
    for (int i = 0; i < kCountedFrames; ++i) {
        perFrame.push_back(counting_allocator::during([] { Runtime::instance().stepFrames(1); }));
    }
    std::uint64_t total = 0;
    std::string busy;
    for (std::size_t i = 0; i < perFrame.size(); ++i) {
        total += perFrame[i];
        if (perFrame[i] && busy.size() < 200) busy += " frame+" + std::to_string(i) + ":" + std::to_string(perFrame[i]);
    }
    EXPECT_EQ(total, 0u) << "allocations in steady frames:" << busy;

    // The frames did their work: nothing ended, every loop went round.
    EXPECT_EQ(Runtime::instance().actions().totalRunning(), running);
    EXPECT_EQ(platform::audio().state(soundId), platform::SoundState::Playing);
    EXPECT_GT(counters.calls, before.calls + kCountedFrames);  // the zero-length body alone fires every frame
    EXPECT_EQ(counters.timerFires - before.timerFires, kCountedFrames / 6);
    EXPECT_EQ(ticker->updates - updatesBefore, kCountedFrames);
}

TEST_F(FrameAllocTest, TouchesOnAStillTreeReuseTheListenerOrder) {
    harness.step(kWarmUpFrames);
    // The first touch builds the order; the tree stands still afterwards.
    harness.tap(100.f, 100.f);
    harness.step(1);
    ASSERT_EQ(counters.touches, 1);
    const std::uint64_t moves = counting_allocator::during([this] {
        harness.touchDown(100.f, 100.f);
        harness.touchMove(110.f, 100.f);
        harness.touchUp(120.f, 100.f);
    });
    EXPECT_EQ(counters.touches, 2);
    // At most the record of began's one claim: the walks reuse the cached order and their copies.
    EXPECT_LE(moves, 1u);
}

}  // namespace
