/*
 * Sets up a world's engine systems and the tuning its physics runs on. The tuning goes from a JSON
 * asset through a field-by-field reader into a struct that starts out with the engine's defaults,
 * so a failed load or a document of the wrong type still yields usable values. Installation gives
 * that struct to the physics system as soon as it is added, then adds the others in frame order.
 */
#include "content/Systems.h"

#include "content/Sounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/debug/DebugDraw.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Assets.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UISystem.h"
#include "game/framework/SettingsReader.h"

namespace content {

engine::PhysicsSettings ReadPhysicsSettings(const nlohmann::json& doc, const std::string& file,
                                            int* problems) {
    engine::PhysicsSettings s;
    // A document of another type, such as an array, counts as one problem whatever it holds, and
    // no field is looked up.
    if (!doc.is_object()) {
        engine::Log::Warning(file +
                             ": the physics settings should be a JSON object; using the "
                             "engine's defaults");
        if (problems) *problems = 1;
        return s;
    }
    game::SettingsReader r(doc, file);
    // Each field already holds its default when it is read, and the last two numbers are the
    // accepted range: a solverIterations of 0 is outside 1 to 100, so the default stays.
    r.Read("solverIterations", s.solverIterations, 1, 100);
    r.Read("residualThreshold", s.residualThreshold, 0.f, 1.f);
    r.Read("deactivationTime", s.deactivationTime, 0.f, 60.f);
    r.Read("broadphasePrediction", s.broadphasePrediction, 0.f, 4.f);
    r.ReadLayerMask("lightLayers", s.lightLayers);
    r.Read("lightDeactivationTime", s.lightDeactivationTime, 0.f, 60.f);
    r.Read("lightContinuous", s.lightContinuous);
    r.Read("lightResidualThreshold", s.lightResidualThreshold, 0.f, 1.f);
    r.Read("lightGyroscopic", s.lightGyroscopic);
    r.Finish();
    if (problems) *problems = r.problems();
    return s;
}

engine::PhysicsSettings GamePhysicsSettings() {
    auto doc = engine::Assets::LoadJson(kPhysicsSettingsAsset);
    if (!doc) {
        engine::Log::Warning("physics: " + doc.error() + "; using the engine's defaults");
        return {};
    }
    return ReadPhysicsSettings(doc.value(), engine::Assets::FilePath(kPhysicsSettingsAsset));
}

void InstallSystems(engine::World& world, bool windowed) {
    // In frame order: physics, navigation, UI events, sound, rendering.
    world.AddSystem<engine::PhysicsWorld>()->SetSettings(GamePhysicsSettings());
    world.AddSystem<engine::NavMeshSystem>();
    // Kept because the UI has two roles: a system with its turn before sound and rendering, and an
    // overlay drawn by the renderer.
    auto* ui = world.AddSystem<engine::ui::UISystem>(&world);
    LoadSounds(*world.AddSystem<engine::audio::AudioSystem>());
    world.AddSystem<engine::Renderer>(windowed ? engine::Renderer::Backend::OpenGL
                                               : engine::Renderer::Backend::Null);
    engine::Renderer::AddOverlay(ui);  // the UI over the 3D scene; it leaves with its world
    // Colliders, the field and agents' paths over the scene; off until its key is pressed.
    world.AddSystem<engine::DebugDraw>();
}

}  // namespace content
