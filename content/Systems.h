#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/physics/PhysicsSettings.h"

namespace engine {
class World;
}

namespace content {

// Adds the engine systems (physics, navigation, UI events, sound, rendering) to a world, in the
// order the frame loop should call them. `windowed` is false for headless runs and tests.
void InstallSystems(engine::World& world, bool windowed);

inline constexpr const char* kPhysicsSettingsAsset = "settings/Physics";

// The game's simulation tuning (assets/settings/Physics.json), which InstallSystems gives the
// physics system. A missing or malformed file is logged and plays with the engine's defaults.
engine::PhysicsSettings GamePhysicsSettings();
// The settings a document holds over the engine's defaults; every bad field is logged with the
// file's name and keeps its default, and counted in `problems`.
engine::PhysicsSettings ReadPhysicsSettings(const nlohmann::json& doc, const std::string& file,
                                            int* problems = nullptr);

}  // namespace content
