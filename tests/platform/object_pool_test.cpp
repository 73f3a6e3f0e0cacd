// The object pool and the registry of live objects: a freed block serves the next object of its
// size and starts it fresh, sizes never share blocks, the pool's memory stays flat when objects
// come and go, big objects take the heap, and the registry stays exact through any order of
// births and deaths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/object.h"

using namespace platform;

namespace {

// Plain objects of a chosen size, made and released by the test itself (no frame runs here).
template <std::size_t N>
class Sized : public CountedObject {
public:
    unsigned char bytes[N] = {};
};
using Small = Sized<8>;
using Medium = Sized<200>;
using Big = Sized<8000>;  // beyond the pool's largest block

class Throwing : public CountedObject {
public:
    Throwing() { throw std::runtime_error("refused"); }
};

TEST(ObjectPool, AFreedBlockServesTheNextObjectOfItsSizeAndStartsItFresh) {
    if (!objectpool::pooling()) GTEST_SKIP() << "objects come from the heap in this build";
    auto* a = new Medium();
    a->bytes[0] = 7;
    const void* where = a;
    const std::uint64_t firstSerial = a->serial();
    a->release();
    EXPECT_FALSE(registry::isAlive(static_cast<const CountedObject*>(where)));
    auto* b = new Medium();
    EXPECT_EQ(static_cast<const void*>(b), where) << "the freed block is reused";
    EXPECT_EQ(b->referenceCount(), 1);
    EXPECT_GT(b->serial(), firstSerial);
    EXPECT_EQ(b->bytes[0], 0) << "the new object is constructed afresh";
    EXPECT_TRUE(registry::isAlive(b));
    b->release();
}

TEST(ObjectPool, ObjectsOfDifferentSizesNeverShareMemory) {
    std::vector<CountedObject*> objs;
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> ranges;
    for (int i = 0; i < 300; ++i) {
        CountedObject* o = nullptr;
        std::size_t size = 0;
        switch (i % 3) {
            case 0: o = new Small(); size = sizeof(Small); break;
            case 1: o = new Medium(); size = sizeof(Medium); break;
            default: o = new Big(); size = sizeof(Big); break;
        }
        const auto at = reinterpret_cast<std::uintptr_t>(o);
        EXPECT_EQ(at % alignof(std::max_align_t), 0u) << "objects keep the heap's alignment";
        objs.push_back(o);
        ranges.push_back({at, at + size});
        // Free every fourth at once, so that later objects take recycled blocks too.
        if (i % 4 == 3) {
            objs.back()->release();
            objs.pop_back();
            ranges.pop_back();
        }
    }
    std::sort(ranges.begin(), ranges.end());
    for (std::size_t i = 1; i < ranges.size(); ++i) EXPECT_LE(ranges[i - 1].second, ranges[i].first);
    for (CountedObject* o : objs) o->release();
}

TEST(ObjectPool, MemoryStaysFlatWhileObjectsComeAndGo) {
    std::vector<CountedObject*> objs;
    auto cycle = [&objs] {
        for (int i = 0; i < 500; ++i) objs.push_back(i % 2 ? static_cast<CountedObject*>(new Small())
                                                           : static_cast<CountedObject*>(new Medium()));
        for (CountedObject* o : objs) o->release();
        objs.clear();
    };
    cycle();
    const std::size_t reserved = objectpool::reservedBytes();
    for (int round = 0; round < 200; ++round) cycle();
    EXPECT_EQ(objectpool::reservedBytes(), reserved);
}

TEST(ObjectPool, BigObjectsAndFailedConstructionsGiveTheirMemoryBack) {
    const std::size_t live = registry::liveCount();
    auto* big = new (std::nothrow) Big();
    ASSERT_NE(big, nullptr);
    big->bytes[sizeof big->bytes - 1] = 1;
    EXPECT_TRUE(registry::isAlive(big));
    big->release();
    EXPECT_THROW(new (std::nothrow) Throwing(), std::runtime_error);
    EXPECT_THROW(new Throwing(), std::runtime_error);
    EXPECT_EQ(registry::liveCount(), live);
    if (!objectpool::pooling()) return;
    // The block of the refused object went back to its list: the next one of that size takes it
    // without the pool growing.
    const std::size_t reserved = objectpool::reservedBytes();
    for (int i = 0; i < 100; ++i) {
        EXPECT_THROW(new Throwing(), std::runtime_error);
    }
    EXPECT_EQ(objectpool::reservedBytes(), reserved);
}

TEST(ObjectRegistry, StaysExactThroughAnyOrderOfBirthsAndDeaths) {
    const std::size_t before = registry::liveCount();
    std::mt19937 rng(12345);
    std::vector<CountedObject*> alive;
    std::set<const CountedObject*> expected;
    std::vector<const CountedObject*> dead;
    for (int step = 0; step < 20000; ++step) {
        // Grow past several table sizes, then shrink back to nothing.
        const bool make = step < 12000 && (alive.empty() || rng() % 3 != 0);
        if (!make && alive.empty()) break;
        if (make) {
            CountedObject* o = rng() % 2 ? static_cast<CountedObject*>(new Small()) : new Medium();
            alive.push_back(o);
            expected.insert(o);
        } else {
            const std::size_t i = rng() % alive.size();
            CountedObject* o = alive[i];
            alive[i] = alive.back();
            alive.pop_back();
            expected.erase(o);
            o->release();
            dead.push_back(o);
        }
        if (step % 997 == 0) {
            ASSERT_EQ(registry::liveCount(), before + expected.size());
            for (const CountedObject* o : alive) ASSERT_TRUE(registry::isAlive(o));
            for (const CountedObject* o : dead) ASSERT_EQ(registry::isAlive(o), expected.count(o) != 0);
            dead.clear();
        }
    }
    std::size_t listed = 0;
    for (const auto& o : registry::live()) listed += expected.count(o.object);
    EXPECT_EQ(listed, expected.size());
    for (CountedObject* o : alive) o->release();
    EXPECT_EQ(registry::liveCount(), before);
}

}  // namespace
