/*
 * Turns a level's JSON into a template that builds its object tree. LoadLevelTemplate reads the
 * document, ParseLevel checks it field by field into a LevelDescription, and LevelTemplate wraps
 * that description in a function that creates the objects when it is called. The first bad field
 * ends the parse with an error, so no objects are built from a half-read description.
 */
#include "game/core/LevelAsset.h"

#include <cmath>

#include "engine/platform/Assets.h"
#include "engine/platform/Json.h"
#include "game/core/EndMechanic.h"
#include "game/core/Level.h"

namespace game {

using nlohmann::json;

namespace {

// A level's positions are around a field 30 m long; further than this from its middle is no
// place a unit could walk to or a camera look from.
constexpr float kMaxLevelCoordinate = 200.f;

// The limit holds for each axis by itself, not for the distance: [200, 0, 200] passes, [201, 0, 0]
// does not. `out` is written only once all three numbers have passed, so a failure leaves it as it
// was.
bool ToVector(const json& j, engine::Vector3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    auto x = engine::JsonToFloat(j[0]), y = engine::JsonToFloat(j[1]),
         z = engine::JsonToFloat(j[2]);
    if (!x || !y || !z) return false;
    for (float v : {*x, *y, *z})
        if (std::fabs(v) > kMaxLevelCoordinate) return false;
    out = {*x, *y, *z};
    return true;
}

}  // namespace

// Unknown keys are ignored. At the top level name, scenery and scenerySeed may be absent and keep
// the description's defaults; the other fields are required.
engine::Result<LevelDescription> ParseLevel(const json& doc, const std::string& file) {
    using R = engine::Result<LevelDescription>;
    auto bad = [&](const std::string& field, const std::string& what) {
        return R::Fail(file + ": field \"" + field + "\" " + what);
    };
    if (!doc.is_object()) return R::Fail(file + ": a level should be a JSON object");
    LevelDescription d;
    if (doc.contains("name")) {
        if (!doc["name"].is_string()) return bad("name", "should be a text");
        d.name = doc["name"].get<std::string>();
    }
    if (!doc.contains("isTutorialLevel") || !doc["isTutorialLevel"].is_boolean())
        return bad("isTutorialLevel", "should be true or false");
    d.isTutorialLevel = doc["isTutorialLevel"].get<bool>();
    // Pairs each key with the member it fills, so both spawn points share one check and the error
    // names the key that failed.
    for (auto [key, out] : {std::pair{"playerSpawnPosition", &d.playerSpawnPosition},
                            std::pair{"enemySpawnPosition", &d.enemySpawnPosition}}) {
        if (!doc.contains(key) || !ToVector(doc[key], *out))
            return bad(key, "should be a position [x, y, z] within 200 m of the field");
    }
    if (!doc.contains("endMechanic") || !doc["endMechanic"].is_object())
        return bad("endMechanic", "should be an object with renderCamera and stickMen");
    const json& end = doc["endMechanic"];
    // The order of the tests matters: value() throws on anything but an object, so is_object()
    // comes first. An absent key yields a null json, which ToVector refuses as it does any
    // non-array.
    if (!end.contains("renderCamera") || !end["renderCamera"].is_object() ||
        !ToVector(end["renderCamera"].value("position", json()), d.renderCameraPosition) ||
        !ToVector(end["renderCamera"].value("lookAt", json()), d.renderCameraLookAt))
        return bad("endMechanic.renderCamera", "should have a position and a lookAt [x, y, z]");
    if (!end.contains("stickMen") || !end["stickMen"].is_array())
        return bad("endMechanic.stickMen", "should be a list of positions");
    // An empty list is accepted and gives a group without figures.
    for (const json& p : end["stickMen"]) {
        engine::Vector3 v;
        if (!ToVector(p, v)) return bad("endMechanic.stickMen", "should hold positions [x, y, z]");
        d.stickMen.push_back(v);
    }
    if (doc.contains("scenery")) {
        if (!doc["scenery"].is_array()) return bad("scenery", "should be a list of props");
        for (const json& p : doc["scenery"]) {
            LevelDescription::Prop prop;
            if (!p.is_object() || !p.contains("kind") || !p["kind"].is_string() ||
                !ToVector(p.value("position", json()), prop.position))
                return bad("scenery", "should hold props with a kind and a position");
            prop.kind = p["kind"].get<std::string>();
            if (p.contains("scale")) {
                auto scale = engine::JsonToFloat(p["scale"]);
                if (!scale || *scale <= 0) return bad("scenery", "should give a positive scale");
                prop.scale = *scale;
            }
            d.scenery.push_back(prop);
        }
    }
    if (doc.contains("scenerySeed")) {
        const json& seed = doc["scenerySeed"];
        // Negative and fractional numbers fail the first test. The size is compared in 64 bits
        // before the cast: 4294967296 is refused here, where the cast alone would turn it into 0.
        if (!seed.is_number_unsigned() || seed.get<uint64_t>() > UINT32_MAX)
            return bad("scenerySeed", "should be a whole number from 0 to 4294967295");
        d.scenerySeed = static_cast<uint32_t>(seed.get<uint64_t>());
    }
    return d;
}

engine::Template LevelTemplate(const LevelDescription& level, const std::string& assetPath) {
    // The description and path are captured by value, since the template can be called after the
    // caller's own are gone, as LoadLevelTemplate's description is once it returns.
    return [level, assetPath](engine::Transform* parent) {
        using engine::GameObject;
        GameObject* root = GameObject::Create(level.name.empty() ? assetPath : level.name, parent);
        GameObject* playerSpawn = GameObject::Create("PlayerSpawnPosition", &root->transform());
        playerSpawn->transform().SetLocalPosition(level.playerSpawnPosition);
        GameObject* enemySpawn = GameObject::Create("EnemySpawnPosition", &root->transform());
        enemySpawn->transform().SetLocalPosition(level.enemySpawnPosition);

        GameObject* endObject = GameObject::Create("EndMechanic", &root->transform());
        auto* end = endObject->AddComponent<EndMechanic>();
        GameObject* camera = GameObject::Create("RenderCamera", &endObject->transform());
        camera->transform().SetLocalPosition(level.renderCameraPosition);
        // The target is written in the root's space, so it is converted with the root's transform
        // first. The camera must already be in position, because the direction to the target
        // depends on it.
        camera->transform().LookAt(root->transform().TransformPoint(level.renderCameraLookAt));
        camera->SetActive(false);
        GameObject* group = GameObject::Create("StickMen", &endObject->transform());
        for (const engine::Vector3& p : level.stickMen)
            GameObject::Create("StickMan", &group->transform())->transform().SetLocalPosition(p);
        group->SetActive(false);
        end->renderCamera = camera;
        end->stickMen = group;

        GameObject* scenery = GameObject::Create("Scenery", &root->transform());
        for (const LevelDescription::Prop& prop : level.scenery) {
            GameObject* o = GameObject::Create(prop.kind, &scenery->transform());
            o->transform().SetLocalPosition(prop.position);
            o->transform().SetLocalScale(engine::Vector3(prop.scale));
        }
        // Runs after the listed props are in place and before the Level component is added. The
        // test is needed because calling an empty std::function throws.
        if (Level::dressScenery) Level::dressScenery(level.scenerySeed, scenery->transform());

        auto* l = root->AddComponent<Level>();
        l->playerSpawnPosition = &playerSpawn->transform();
        l->enemySpawnPosition = &enemySpawn->transform();
        l->endMechanic = end;
        l->isTutorialLevel = level.isTutorialLevel;
        l->assetPath = assetPath;
        return root;
    };
}

engine::Result<engine::Template> LoadLevelTemplate(const std::string& assetPath) {
    using R = engine::Result<engine::Template>;
    auto doc = engine::Assets::LoadJson(assetPath);
    if (!doc) return R::Fail(doc.error());
    // The parser gets the file path rather than the asset path, so its errors name the file
    // itself.
    auto level = ParseLevel(doc.value(), engine::Assets::FilePath(assetPath));
    if (!level) return R::Fail(level.error());
    return LevelTemplate(level.value(), assetPath);
}

}  // namespace game
