#pragma once

#include <initializer_list>
#include <string>

namespace engine {

// Names of the 32 object layers. The content declares them once at start-up; code that needs
// a layer by name (query masks) looks it up here.
class Layers {
  public:
    static constexpr int kCount = 32;

    static void SetName(int layer, const std::string& name);
    // The layer with this name, or -1.
    static int NameToLayer(const std::string& name);
    // The name of a layer ("" when unnamed or out of range).
    static const std::string& LayerToName(int layer);
    // Bit mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<const char*> names);
    static void Clear();
};

}  // namespace engine
