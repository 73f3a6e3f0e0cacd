#pragma once
// Intrusive reference counting shared by every engine object.
//
// A new object starts with one reference. Factories (`create<T>`) hand that reference to the
// release pool, which drops it at the end of the frame: whoever wants to keep the object retains
// it (parents retain children, the action runner retains running actions and their targets).
//
// Objects are made and destroyed by the thousand in a busy frame, so their memory comes from the
// object pool (object.cpp): freed blocks are kept by size and handed to the next object of that
// size, without a trip to the heap. Builds with the address sanitizer take every object from the
// heap instead, so that a use after free is still caught.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class CountedObject {
public:
    CountedObject();
    CountedObject(const CountedObject&) = delete;
    CountedObject& operator=(const CountedObject&) = delete;
    virtual ~CountedObject();

    // Every object's memory comes from the object pool; see the top of this file.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;

    void retain() {
        if (m_refs <= 0) retainOfDeadObject();
        ++m_refs;
    }
    // Drops one reference; deletes the object at once when none is left. A release of an object
    // that is not alive (double release) aborts: it is a programming error, never silent.
    // Inline: the frame loop retains and releases on every step.
    void release() {
#ifndef NDEBUG
        // Builds with assertions look the object up in the registry, so a release of a freed
        // object aborts here instead of corrupting memory; optimised builds check the count only.
        checkAliveForRelease();
#endif
        if (m_refs <= 0) releaseOfDeadObject();
        if (--m_refs == 0) delete this;
    }
    // Queues one release for the end of the current frame.
    CountedObject* autorelease();
    int referenceCount() const { return m_refs; }
    std::uint64_t serial() const { return m_serial; }
    // A short type name for leak reports and tree dumps.
    virtual const char* typeName() const { return "Object"; }

private:
    [[noreturn]] void retainOfDeadObject() const;
    [[noreturn]] static void releaseOfDeadObject();
    void checkAliveForRelease() const;

    int m_refs = 1;
    std::uint64_t m_serial = 0;
};

// Constructs T, calls init(args...) and hands the object to the release pool. A failed
// allocation or a false init yields nullptr (the object is destroyed).
template <class T, class... Args>
T* create(Args&&... args) {
    T* obj = new (std::nothrow) T();
    if (!obj) return nullptr;
    if (!obj->init(std::forward<Args>(args)...)) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

// A retaining smart handle for platform objects, for containers and temporary holds.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : m_p(p) { if (m_p) m_p->retain(); }  // NOLINT: implicit on purpose
    Ref(const Ref& o) : m_p(o.m_p) { if (m_p) m_p->retain(); }
    Ref(Ref&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    ~Ref() { if (m_p) m_p->release(); }
    Ref& operator=(Ref o) noexcept { std::swap(m_p, o.m_p); return *this; }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void reset() { Ref().swap(*this); }
    void swap(Ref& o) noexcept { std::swap(m_p, o.m_p); }

private:
    T* m_p = nullptr;
};

// The release pool: one release per autorelease, drained at the end of every frame.
namespace pool {
void drain();
std::size_t pending();
}  // namespace pool

// Debug registry of live objects (type and serial), for leak reports.
namespace registry {
struct LiveObject {
    const CountedObject* object;
    std::uint64_t serial;
    std::string type;
    int refs;
};
std::vector<LiveObject> live();
std::size_t liveCount();
bool isAlive(const CountedObject* obj);
}  // namespace registry

// The object pool's own figures, for tests.
namespace objectpool {
// False when objects come straight from the heap (the address-sanitizer builds).
bool pooling();
// Bytes taken from the heap for pooled objects so far (they are kept for the process).
std::size_t reservedBytes();
}  // namespace objectpool

}  // namespace platform
