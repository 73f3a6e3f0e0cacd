// Reference counting's out-of-line parts: the object pool that objects' memory comes from, the
// registry of live objects (type and serial, for leak reports and the release check of builds
// with assertions), the aborts on a dead object, and the release pool drained at the end of every
// frame (its buffer is kept from frame to frame).
//
// The object pool: every block starts with a small header naming its size class (or the heap,
// for sizes beyond the largest class), so a block goes back to the right list whatever delete
// form frees it. Freed blocks wait on their class's free list for the next object of that size;
// the chunks they are carved from are kept for the process, so the pool's memory is bounded by
// the most objects of each size ever alive at once. The registry is an open-addressed set of
// live objects (linear probing, deletion by backward shift): no allocation per object, and its
// table only grows.
#include "platform/object.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define PLATFORM_OBJECTS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLATFORM_OBJECTS_FROM_HEAP 1
#endif
#endif

namespace platform {
namespace {

// ---- the object pool ----------------------------------------------------------------------------

// Block sizes grow in steps of kGranule up to kLargestClass bytes (header included); larger
// objects go to the heap. A chunk holds kChunkBytes, or kMinBlocksPerChunk blocks if more.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestClass = 1024;
constexpr std::size_t kClassCount = kLargestClass / kGranule;
constexpr std::size_t kChunkBytes = 32 * 1024;
constexpr std::size_t kMinBlocksPerChunk = 4;
// The header keeps the object at the heap's own alignment.
constexpr std::size_t kHeader = alignof(std::max_align_t);
constexpr std::uint32_t kFromHeap = 0xFFFFFFFFu;
#ifdef PLATFORM_OBJECTS_FROM_HEAP
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

static_assert(kHeader % kGranule == 0 || kGranule % kHeader == 0, "the header keeps blocks aligned");

struct FreeBlock {
    FreeBlock* next;
};

struct ObjectPool {
    FreeBlock* free[kClassCount] = {};
    std::size_t reserved = 0;
};

ObjectPool& objectPool() {
    static ObjectPool* p = new ObjectPool();  // never destroyed: objects may die at exit
    return *p;
}

// Carves a new chunk of class `cls` into blocks on its free list.
bool refill(ObjectPool& pool, std::size_t cls) {
    const std::size_t block = (cls + 1) * kGranule;
    const std::size_t count = std::max(kMinBlocksPerChunk, kChunkBytes / block);
    auto* chunk = static_cast<unsigned char*>(::operator new(block * count, std::nothrow));
    if (!chunk) return false;
    pool.reserved += block * count;
    for (std::size_t i = count; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(chunk + i * block);
        b->next = pool.free[cls];
        pool.free[cls] = b;
    }
    return true;
}

void* allocateObject(std::size_t size) noexcept {
    const std::size_t total = size + kHeader;
    std::uint32_t tag = kFromHeap;
    void* block = nullptr;
    if (kPooling && total <= kLargestClass) {
        const std::size_t cls = (total - 1) / kGranule;
        ObjectPool& pool = objectPool();
        if (pool.free[cls] || refill(pool, cls)) {
            FreeBlock* b = pool.free[cls];
            pool.free[cls] = b->next;
            block = b;
            tag = static_cast<std::uint32_t>(cls);
        }
    }
    if (!block) block = ::operator new(total, std::nothrow);
    if (!block) return nullptr;
    *static_cast<std::uint32_t*>(block) = tag;
    return static_cast<unsigned char*>(block) + kHeader;
}

void freeObject(void* p) noexcept {
    if (!p) return;
    void* block = static_cast<unsigned char*>(p) - kHeader;
    const std::uint32_t tag = *static_cast<std::uint32_t*>(block);
    if (tag == kFromHeap) {
        ::operator delete(block);
        return;
    }
    ObjectPool& pool = objectPool();
    auto* b = static_cast<FreeBlock*>(block);
    b->next = pool.free[tag];
    pool.free[tag] = b;
}

// ---- the registry -------------------------------------------------------------------------------

// Grows when more than kMaxLoadNum / kMaxLoadDen of the slots are taken.
constexpr std::size_t kFirstSlots = 1024;
constexpr std::size_t kMaxLoadNum = 3;
constexpr std::size_t kMaxLoadDen = 4;

class LiveSet {
public:
    void insert(const CountedObject* obj) {
        if ((m_count + 1) * kMaxLoadDen > m_slots.size() * kMaxLoadNum) grow();
        std::size_t i = home(obj);
        while (m_slots[i]) {
            if (m_slots[i] == obj) return;
            i = (i + 1) & m_mask;
        }
        m_slots[i] = obj;
        ++m_count;
    }

    void erase(const CountedObject* obj) {
        if (m_count == 0) return;
        std::size_t i = home(obj);
        while (m_slots[i] != obj) {
            if (!m_slots[i]) return;
            i = (i + 1) & m_mask;
        }
        // Backward shift: move later members of the run into the hole when their home allows it,
        // so that no lookup ever stops early at an empty slot.
        std::size_t j = i;
        for (;;) {
            j = (j + 1) & m_mask;
            const CountedObject* next = m_slots[j];
            if (!next) break;
            const std::size_t k = home(next);
            // `next` may move to the hole at i unless its home lies cyclically in (i, j].
            const bool homeBetween = i <= j ? (k > i && k <= j) : (k > i || k <= j);
            if (homeBetween) continue;
            m_slots[i] = next;
            i = j;
        }
        m_slots[i] = nullptr;
        --m_count;
    }

    bool contains(const CountedObject* obj) const {
        if (m_count == 0) return false;
        std::size_t i = home(obj);
        while (m_slots[i]) {
            if (m_slots[i] == obj) return true;
            i = (i + 1) & m_mask;
        }
        return false;
    }

    std::size_t size() const { return m_count; }

    template <class Fn>
    void forEach(Fn&& fn) const {
        for (const CountedObject* obj : m_slots) {
            if (obj) fn(obj);
        }
    }

private:
    std::size_t home(const CountedObject* obj) const {
        // Fibonacci hashing: the top bits of the product spread pointers that share low bits.
        const auto x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(obj));
        return static_cast<std::size_t>((x * 0x9E3779B97F4A7C15ull) >> m_shift) & m_mask;
    }

    void grow() {
        std::vector<const CountedObject*> old = std::move(m_slots);
        const std::size_t n = old.empty() ? kFirstSlots : old.size() * 2;
        m_slots.assign(n, nullptr);
        m_mask = n - 1;
        int bits = 0;
        while ((std::size_t{1} << bits) < n) ++bits;
        m_shift = 64 - bits;
        m_count = 0;
        for (const CountedObject* obj : old) {
            if (obj) insert(obj);
        }
    }

    std::vector<const CountedObject*> m_slots;
    std::size_t m_mask = 0;
    int m_shift = 64;
    std::size_t m_count = 0;
};

struct RegistryState {
    LiveSet live;
    std::uint64_t nextSerial = 1;
};

RegistryState& state() {
    static RegistryState* s = new RegistryState();  // never destroyed: objects may die at exit
    return *s;
}

std::vector<CountedObject*>& poolObjects() {
    static std::vector<CountedObject*>* p = new std::vector<CountedObject*>();
    return *p;
}

}  // namespace

void* CountedObject::operator new(std::size_t size) {
    void* p = allocateObject(size);
    if (!p) throw std::bad_alloc();
    return p;
}

void* CountedObject::operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateObject(size); }

void CountedObject::operator delete(void* p) noexcept { freeObject(p); }

void CountedObject::operator delete(void* p, const std::nothrow_t&) noexcept { freeObject(p); }

CountedObject::CountedObject() {
    auto& s = state();
    m_serial = s.nextSerial++;
    s.live.insert(this);
}

CountedObject::~CountedObject() { state().live.erase(this); }

void CountedObject::retainOfDeadObject() const {
    std::fprintf(stderr, "platform: retain of a dead object (serial %llu)\n",
                 static_cast<unsigned long long>(m_serial));
    std::abort();
}

void CountedObject::releaseOfDeadObject() {
    std::fprintf(stderr, "platform: release of an object that is not alive\n");
    std::abort();
}

void CountedObject::checkAliveForRelease() const {
    auto& s = state();
    if (!s.live.contains(this)) releaseOfDeadObject();
}

CountedObject* CountedObject::autorelease() {
    poolObjects().push_back(this);
    return this;
}

namespace pool {

void drain() {
    // Objects autoreleased while draining (by destructors) are drained in the same pass.
    auto& objs = poolObjects();
    std::size_t i = 0;
    while (i < objs.size()) {
        CountedObject* o = objs[i++];
        o->release();
    }
    objs.clear();
}

std::size_t pending() { return poolObjects().size(); }

}  // namespace pool

namespace registry {

std::vector<LiveObject> live() {
    std::vector<LiveObject> out;
    out.reserve(state().live.size());
    state().live.forEach([&out](const CountedObject* obj) {
        out.push_back({obj, obj->serial(), obj->typeName(), obj->referenceCount()});
    });
    std::sort(out.begin(), out.end(),
              [](const LiveObject& a, const LiveObject& b) { return a.serial < b.serial; });
    return out;
}

std::size_t liveCount() { return state().live.size(); }

bool isAlive(const CountedObject* obj) { return state().live.contains(obj); }

}  // namespace registry

namespace objectpool {

bool pooling() { return kPooling; }

std::size_t reservedBytes() { return objectPool().reserved; }

}  // namespace objectpool
}  // namespace platform
