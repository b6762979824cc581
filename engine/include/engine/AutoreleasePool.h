#pragma once

#include <vector>

namespace engine {

class Ref;

// Holds the references handed over by autorelease(); drained once at the end of every tick.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void add(Ref* object) { _objects.push_back(object); }
    void drain();
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> _objects;
};

}  // namespace engine
