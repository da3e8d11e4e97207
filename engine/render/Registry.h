#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// The live members of one kind of renderable (enabled and active in hierarchy), kept by
// OnEnable / OnDisable so the renderer never walks the whole scene. Removal swaps with the
// last member, so the order is not creation order.
template <class T>
class Registry {
  public:
    void Add(T* item, size_t& slot) {
        slot = items_.size();
        items_.push_back(item);
    }
    void Remove(size_t& slot) {
        if (slot >= items_.size()) return;
        items_[slot] = items_.back();
        itemSlot(items_[slot]) = slot;
        items_.pop_back();
        slot = static_cast<size_t>(-1);
    }
    const std::vector<T*>& items() const { return items_; }

  private:
    static size_t& itemSlot(T* item) { return item->registrySlot_; }
    std::vector<T*> items_;
};

}  // namespace engine
