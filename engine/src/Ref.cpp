/*
 * Destroys objects when their last reference is released, and lets the autorelease pool hold
 * objects until drain releases them.
 */
#include "engine/Ref.h"

#include <algorithm>

#include "engine/AutoreleasePool.h"
#include "engine/Log.h"

namespace engine {

void Ref::release() {
    if (_referenceCount == 0) {
        logError("Ref::release on an object with no reference left");
        return;
    }
    if (--_referenceCount == 0)
        delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    // Releasing may destroy objects whose destructors autorelease more; keep going until empty.
    while (!_objects.empty()) {
        std::vector<Ref*> batch;
        // Swapping leaves the member free to grow while this batch is walked.
        batch.swap(_objects);
        for (Ref* object : batch)
            object->release();
    }
}

// Objects in a batch that drain is currently releasing have already left the list and are not
// found.
bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace engine
