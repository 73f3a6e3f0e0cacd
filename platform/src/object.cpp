#include "platform/object.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <unordered_map>

namespace platform {
namespace {

struct RegistryState {
    std::unordered_map<const CountedObject*, std::uint64_t> live;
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

void CountedObject::retain() {
    if (m_refs <= 0) {
        std::fprintf(stderr, "platform: retain of a dead object (serial %llu)\n",
                     static_cast<unsigned long long>(m_serial));
        std::abort();
    }
    ++m_refs;
}

void CountedObject::release() {
#ifndef NDEBUG
    // Debug builds look the object up in the registry, so a release of a freed object aborts here
    // instead of corrupting memory; optimised builds check the count only.
    auto& s = state();
    const bool alive = s.live.find(this) != s.live.end();
#else
    const bool alive = true;
#endif
    if (!alive || m_refs <= 0) {
        std::fprintf(stderr, "platform: release of an object that is not alive\n");
        std::abort();
    }
    if (--m_refs == 0) delete this;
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
