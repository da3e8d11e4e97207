/*
 * Keeps a list of the current world's objects for each watched name, and refills all lists in one
 * pass when the world, its object version or the set of names has changed.
 */
#include "game/bot/NamedObjects.h"

#include "engine/core/World.h"

namespace game {

NamedObjects::Entry* NamedObjects::Find(const std::string& name) {
    for (Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

void NamedObjects::Watch(const std::vector<std::string>& names) {
    for (const std::string& n : names)
        if (!Find(n)) {
            entries_.push_back({n, {}});
            stale_ = true;
        }
}

void NamedObjects::Refresh() {
    const engine::World* world = engine::World::current();
    // A newly watched name leaves the world's version as it was, so stale_ is what forces its
    // first fill.
    if (!stale_ && world == world_ && world && world->objectsVersion() == version_) return;
    world_ = world;
    version_ = world ? world->objectsVersion() : 0;
    stale_ = false;
    for (Entry& e : entries_)
        e.objects.clear();  // keeps the storage for the next fill
    if (!world) return;
    for (engine::GameObject* go : world->objects())
        for (Entry& e : entries_)
            if (go->name.size() == e.name.size() && go->name == e.name) e.objects.push_back(go);
}

// The reference points into entries_, so watching another new name may invalidate it.
const std::vector<engine::GameObject*>& NamedObjects::Named(const std::string& name) {
    if (!Find(name)) Watch({name});
    Refresh();
    return Find(name)->objects;
}

}  // namespace game
