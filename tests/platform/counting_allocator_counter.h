#pragma once
// The allocation counter of counting_allocator.h on its own: reading it from any source file of a
// binary whose one counting_allocator.h include bumps it (without that include it stays 0).
#include <atomic>
#include <cstdint>

namespace counting_allocator {

inline std::atomic<std::uint64_t> g_allocations{0};

// Allocations made by the process so far.
inline std::uint64_t allocations() { return g_allocations.load(std::memory_order_relaxed); }

inline void count() { g_allocations.fetch_add(1, std::memory_order_relaxed); }

// Allocations made while `fn` runs.
template <class Fn>
std::uint64_t during(Fn&& fn) {
    const std::uint64_t before = allocations();
    fn();
    return allocations() - before;
}

}  // namespace counting_allocator
