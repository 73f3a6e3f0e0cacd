#pragma once
// A heap allocation counter for the allocation tests and benchmarks: every allocation the process
// makes bumps one counter, and nothing else changes (memory still comes from and goes back to the
// usual allocator, so the other tests and benchmarks of the same binary are unaffected).
//
// Include this header in exactly ONE source file of a binary: it replaces the global operator new
// and delete there. Under AddressSanitizer the sanitizer keeps its own operator new (and its
// checks); its allocation hook does the counting instead, and also sees plain malloc calls.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_COUNT_WITH_SANITIZER_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_COUNT_WITH_SANITIZER_HOOK 1
#endif
#endif

#include "counting_allocator_counter.h"

#if defined(VELMORA_COUNT_WITH_SANITIZER_HOOK)

extern "C" void __sanitizer_malloc_hook(const volatile void*, std::size_t) { counting_allocator::count(); }
extern "C" void __sanitizer_free_hook(const volatile void*) {}

#else

namespace counting_allocator {

inline void* take(std::size_t n) {
    count();
    return std::malloc(n ? n : 1);
}

}  // namespace counting_allocator

// Kept out of line: inlined into a caller, a free() next to the compiler's own idea of operator
// new reads as a mismatched pair.
#define VELMORA_COUNTING_OUT_OF_LINE __attribute__((noinline))

VELMORA_COUNTING_OUT_OF_LINE void* operator new(std::size_t n) {
    if (void* p = counting_allocator::take(n)) return p;
    throw std::bad_alloc();
}
VELMORA_COUNTING_OUT_OF_LINE void* operator new[](std::size_t n) {
    if (void* p = counting_allocator::take(n)) return p;
    throw std::bad_alloc();
}
VELMORA_COUNTING_OUT_OF_LINE void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return counting_allocator::take(n);
}
VELMORA_COUNTING_OUT_OF_LINE void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return counting_allocator::take(n);
}
VELMORA_COUNTING_OUT_OF_LINE void operator delete(void* p) noexcept { std::free(p); }
VELMORA_COUNTING_OUT_OF_LINE void operator delete[](void* p) noexcept { std::free(p); }
VELMORA_COUNTING_OUT_OF_LINE void operator delete(void* p, std::size_t) noexcept { std::free(p); }
VELMORA_COUNTING_OUT_OF_LINE void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
VELMORA_COUNTING_OUT_OF_LINE void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
VELMORA_COUNTING_OUT_OF_LINE void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

#undef VELMORA_COUNTING_OUT_OF_LINE

#endif
