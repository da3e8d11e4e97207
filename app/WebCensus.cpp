// The browser's view of the screen for its test: what a person can press and read there now.
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace {

// The object's name under its parent's and grandparent's: "Castle Row/Buy/Button".
std::string PathOf(const engine::GameObject& go) {
    std::string path = go.name;
    const engine::Transform* t = go.transform().parent();
    for (int i = 0; i < 2 && t; ++i, t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

}  // namespace

// JSON: the canvas's pixels, the graphics quality and the size the last frame drew the scene
// at, every press target's box (pixels from the top left) and every text's em in pixels, as
// UISystem::Census finds them.
extern "C" EMSCRIPTEN_KEEPALIVE const char* KeepfallUiCensus() {
    static std::string out;
    nlohmann::json j = {{"width", engine::Screen::width},
                        {"height", engine::Screen::height},
                        {"quality", engine::RenderQuality::high() ? "high" : "low"},
                        {"scene", {0, 0}},
                        {"targets", nlohmann::json::array()},
                        {"texts", nlohmann::json::array()}};
    engine::World* world = engine::World::current();
    if (auto* renderer = world ? world->GetSystem<engine::Renderer>() : nullptr)
        j["scene"] = {renderer->stats().sceneWidth, renderer->stats().sceneHeight};
    auto* ui = world ? world->GetSystem<engine::ui::UISystem>() : nullptr;
    if (ui) {
        std::vector<engine::ui::UISystem::PressTarget> targets;
        std::vector<engine::ui::UISystem::ShownText> texts;
        ui->Census(targets, texts);
        for (const auto& t : targets)
            j["targets"].push_back({{"name", PathOf(*t.handler)},
                                    {"x", t.rect.x},
                                    {"y", engine::Screen::height - t.rect.y - t.rect.height},
                                    {"w", t.rect.width},
                                    {"h", t.rect.height}});
        for (const auto& t : texts)
            j["texts"].push_back({{"name", PathOf(*t.owner)},
                                  {"text", t.text->text},
                                  {"x", t.rect.x},
                                  {"y", engine::Screen::height - t.rect.y - t.rect.height},
                                  {"w", t.rect.width},
                                  {"h", t.rect.height},
                                  {"px", t.pixels}});
    }
    out = j.dump();
    return out.c_str();
}
#endif
