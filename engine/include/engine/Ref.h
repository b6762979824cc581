#pragma once

#include <atomic>
#include <new>
#include <utility>

namespace engine {

// Reference-counted base of every engine object. A new object holds one reference;
// autorelease() hands that reference to the pool, which drops it at the end of the tick.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() { --_liveObjects; }

    void retain() { ++_referenceCount; }
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }
    // Engine objects alive in the process, for leak checks; objects of the network thread count too.
    static long getLiveObjectCount() { return _liveObjects; }

protected:
    Ref() { ++_liveObjects; }

private:
    unsigned _referenceCount = 1;
    static inline std::atomic<long> _liveObjects{0};
};

// Construct + init() + autorelease; null (and the object deleted) when init fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new (std::nothrow) T(std::forward<Args>(args)...);
    if (object && object->init()) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Owning handle for code that keeps a Ref beyond the tick.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : _object(object) {  // NOLINT: implicit by design
        if (_object)
            _object->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other._object) {}
    RefPtr(RefPtr&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(_object, other._object);
        return *this;
    }
    ~RefPtr() {
        if (_object)
            _object->release();
    }

    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }
    bool operator==(const RefPtr& other) const { return _object == other._object; }

private:
    T* _object = nullptr;
};

}  // namespace engine

#define ENGINE_CREATE_FUNC(Type)                     \
    static Type* create() {                          \
        return ::engine::createAutoreleased<Type>(); \
    }
