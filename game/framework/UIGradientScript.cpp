/*
 * Draws a gradient into a one-pixel-wide texture and shows it on the element's image. Init looks
 * for a sprite under `uniqueID` in the static map and draws a new one only when there is none, so
 * a changed gradient or quality has no effect until Reset drops the entry, as Refresh does. Since
 * Reset also clears the id, the next Init makes a new one, and other elements keep the old sprite
 * they hold.
 */
#include "game/framework/UIGradientScript.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/base/Log.h"
#include "engine/random/Random.h"

namespace game::framework {

// Expects keys in ascending time. With keys at 0.2 and 0.6, t = 0.3 gives k = 0.1 / 0.4 = 0.25, a
// quarter of the way to the second colour.
engine::Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return engine::Color(1.f);
    t = std::clamp(t, 0.f, 1.f);
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            float span = b.time - a.time;
            float k = span > 0.f ? (t - a.time) / span : 1.f;
            return a.color + (b.color - a.color) * k;
        }
    }
    return keys.back().color;
}

namespace {
// Each id takes 24 draws from engine::Random, the generator Cards deals from. The index must stay
// below 36, where the string's closing null sits.
std::string MakeId() {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string id;
    for (int i = 0; i < 24; ++i)
        id += kChars[engine::Random::Range(0, 36)];
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &utc);
    return id + stamp;
}
// Clamping first keeps the result within a byte; 0.5 becomes 127.5 and rounds to 128.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
}  // namespace

void UIGradientScript::Awake() {
    Init();
}

void UIGradientScript::Init() {
    if (uniqueID.empty()) uniqueID = MakeId();
    img = GetComponent<engine::ui::Image>();
    if (!img) {
        engine::Log::Error("SA: UIGradientScript: No image found");
        return;
    }
    auto found = gradientTextures.find(uniqueID);
    if (found != gradientTextures.end()) {
        sprite = found->second;
        img->sprite = sprite;
        return;
    }
    // At least one row, so the division by `h` below is defined.
    const int h = std::max(1, quality);
    engine::TextureData tex;
    tex.width = 1;
    tex.height = h;
    tex.linearFilter = true;  // the renderer clamps UI textures at their edges
    tex.pixels.resize(static_cast<size_t>(h) * 4);
    for (int i = 0; i < h; ++i) {
        // The last sample stops one step short of 1: with 100 rows the top one is taken at 0.99.
        engine::Color c = gradient.Evaluate(static_cast<float>(i) / static_cast<float>(h));
        // Pixel row i counts from the bottom; the texture's row 0 is its top.
        uint8_t* p = &tex.pixels[static_cast<size_t>(h - 1 - i) * 4];
        p[0] = Byte(c.x);
        p[1] = Byte(c.y);
        p[2] = Byte(c.z);
        p[3] = Byte(c.w);
    }
    sprite = engine::ui::Sprite::FromTexture(std::move(tex), 100.f);
    backgroundTexture = sprite->texture;
    img->sprite = sprite;
    gradientTextures[uniqueID] = sprite;
}

void UIGradientScript::Reset() {
    if (uniqueID.empty()) return;
    auto found = gradientTextures.find(uniqueID);
    // An id with no entry in the map is kept, so the next Init registers its sprite under the same
    // id.
    if (found == gradientTextures.end()) return;
    gradientTextures.erase(found);
    uniqueID.clear();
}

}  // namespace game::framework
