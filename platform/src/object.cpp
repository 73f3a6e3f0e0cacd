// Reference counting's out-of-line parts: the registry of live objects (type and serial, for leak
// reports and the release check of builds with assertions), the aborts on a dead object, and the
// release pool drained at the end of every frame (its buffer is kept from frame to frame).
#include "platform/object.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <new>
#include <unordered_map>
#include <utility>

namespace platform {
namespace {

// The registry's map entries come from a free list of their own: objects are made and destroyed
// by the thousand in a cascade, and each would otherwise cost one more heap allocation (and one
// more free). Freed entries are kept for the next objects (the registry lives for the process);
// requests for more than one element (the bucket arrays) go to the heap as usual.
template <class T>
struct RecycledEntries {
    using value_type = T;
    RecycledEntries() = default;
    template <class U>
    RecycledEntries(const RecycledEntries<U>&) {}  // NOLINT: rebinding, as the map asks for it

    T* allocate(std::size_t n) {
        if (n == 1 && s_free) {
            FreeEntry* e = s_free;
            s_free = e->next;
            return reinterpret_cast<T*>(e);
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) {
        if (n != 1) {
            ::operator delete(p);
            return;
        }
        auto* e = reinterpret_cast<FreeEntry*>(p);
        e->next = s_free;
        s_free = e;
    }
    template <class U>
    bool operator==(const RecycledEntries<U>&) const { return true; }
    template <class U>
    bool operator!=(const RecycledEntries<U>&) const { return false; }

private:
    struct FreeEntry {
        FreeEntry* next;
    };
    static_assert(sizeof(T) >= sizeof(FreeEntry), "a recycled entry holds the free list's link");
    static inline FreeEntry* s_free = nullptr;
};

struct RegistryState {
    using Entry = std::pair<const CountedObject* const, std::uint64_t>;
    std::unordered_map<const CountedObject*, std::uint64_t, std::hash<const CountedObject*>,
                       std::equal_to<const CountedObject*>, RecycledEntries<Entry>>
        live;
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

CountedObject::CountedObject() {
    auto& s = state();
    m_serial = s.nextSerial++;
    s.live.emplace(this, m_serial);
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
    if (s.live.find(this) == s.live.end()) releaseOfDeadObject();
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
    for (const auto& [obj, serial] : state().live) {
        out.push_back({obj, serial, obj->typeName(), obj->referenceCount()});
    }
    std::sort(out.begin(), out.end(),
              [](const LiveObject& a, const LiveObject& b) { return a.serial < b.serial; });
    return out;
}

std::size_t liveCount() { return state().live.size(); }

bool isAlive(const CountedObject* obj) { return state().live.count(obj) != 0; }

}  // namespace registry
}  // namespace platform
