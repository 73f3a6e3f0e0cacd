#pragma once
// The list shuffle of both boards: a fixed number of exchanges of two positions drawn from the
// shared random engine. Pure: it touches only the list and the engine's draws, so a run is
// replayed from its seed.
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/random.h"

namespace board_shuffle {

// The board's list shuffle: `swaps` times two positions are drawn uniformly from the shared
// engine (the first, then the second) and swapped when `allowed` holds for the two entries;
// a list of fewer than `minSize` entries (two by default; the start items draw for a single
// entry too) is left as it is and draws nothing.
template <class T, class Allowed>
void swapShuffle(std::vector<T>& list, int swaps, Allowed allowed, std::size_t minSize = 2) {
    if (list.empty() || list.size() < minSize) return;
    const int last = static_cast<int>(list.size()) - 1;
    for (int i = 0; i < swaps; ++i) {
        const std::size_t a = static_cast<std::size_t>(platform::random::randInt(0, last));
        const std::size_t b = static_cast<std::size_t>(platform::random::randInt(0, last));
        if (allowed(list[a], list[b])) std::swap(list[a], list[b]);
    }
}

// The same, every drawn pair swapped.
template <class T>
void swapShuffle(std::vector<T>& list, int swaps) {
    swapShuffle(list, swaps, [](const T&, const T&) { return true; });
}

// Every drawn pair swapped, and a single entry drawn for too (the bubble guns' target lists, whose
// draws come before the shot's own).
template <class T>
void swapShuffleFromOne(std::vector<T>& list, int swaps) {
    swapShuffle(list, swaps, [](const T&, const T&) { return true; }, 1);
}

}  // namespace board_shuffle
