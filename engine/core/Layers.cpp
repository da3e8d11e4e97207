/*
 * Keeps a process-wide table of layer names and turns names into indices and bit masks.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {

namespace {

std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names;
    return names;
}

}  // namespace

void Layers::SetName(int layer, const std::string& name) {
    if (layer < 0 || layer >= kCount) return;
    Names()[static_cast<size_t>(layer)] = name;
}

int Layers::NameToLayer(const std::string& name) {
    // Unnamed layers hold an empty string, so without this test an empty name would match the
    // first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= kCount) return none;
    return Names()[static_cast<size_t>(layer)];
}

int Layers::GetMask(std::initializer_list<const char*> names) {
    int mask = 0;
    for (const char* n : names) {
        int l = NameToLayer(n);
        // Names on layers 0 and 3 give 1 | 8 = 9.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

void Layers::Clear() {
    for (auto& n : Names())
        n.clear();
}

}  // namespace engine
