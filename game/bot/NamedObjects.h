#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

// The current world's objects that carry a few given names, kept between frames. The bot
// looks its controls up by name every frame of a menu; a scan of every object each time was a
// tenth of a headless run. The index is made again when the world's object list changes, so
// a lookup in a steady frame neither scans nor allocates. Names are read when the list
// changes: an object renamed later is found under its old name until the next change.
class NamedObjects {
  public:
    // Adds names to the index (those already in it are skipped).
    void Watch(const std::vector<std::string>& names);
    // The objects named `name` in creation order, destroyed ones included until they are
    // freed; a name not watched before is watched from now on.
    const std::vector<engine::GameObject*>& Named(const std::string& name);

  private:
    struct Entry {
        std::string name;
        std::vector<engine::GameObject*> objects;
    };
    void Refresh();
    Entry* Find(const std::string& name);

    std::vector<Entry> entries_;
    const engine::World* world_ = nullptr;
    uint64_t version_ = 0;
    bool stale_ = true;
};

}  // namespace game
