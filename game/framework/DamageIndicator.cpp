/*
 * Shows short floating texts from a fixed pool that Awake fills. Show picks an entry, stamps it
 * with a rising order number and places it on screen; Update then lifts and fades each busy entry
 * by its age and returns it to the pool when its time is up. Ages run on unscaled time, so texts
 * keep moving when game time is slowed.
 */
#include "game/framework/DamageIndicator.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

engine::Vector4 DamageIndicator::ColorOf(ColorType type) {
    switch (type) {
        case ColorType::White:
            return {1.f, 1.f, 1.f, 1.f};
        case ColorType::Red:
            return {0.91f, 0.22f, 0.2f, 1.f};
        case ColorType::Orange:
            return {0.91f, 0.47f, 0.18f, 1.f};
        case ColorType::Yellow:
            return {0.98f, 0.84f, 0.2f, 1.f};
        case ColorType::Green:
            return {0.35f, 0.85f, 0.35f, 1.f};
        case ColorType::Blue:
            return {0.23f, 0.49f, 0.85f, 1.f};
        case ColorType::Purple:
            return {0.62f, 0.35f, 0.85f, 1.f};
    }
    // Reached only by a number outside the enumeration, which falls back to white.
    return {1.f, 1.f, 1.f, 1.f};
}

void DamageIndicator::Awake() {
    if (!instance) instance = this;
    // The pool is made once; nothing is created while a match runs.
    for (int i = 0; i < poolSize; ++i) {
        Entry e;
        e.object = textTemplate ? engine::Instantiate(textTemplate, &transform())
                                : engine::GameObject::Create("Damage", &transform());
        e.text = e.object->GetComponent<engine::ui::Text>();
        // A template may lack the text or the rect, and a bare object starts without them, so
        // whatever is missing is added here.
        if (!e.text) e.text = e.object->AddComponent<engine::ui::Text>();
        if (!e.object->GetComponent<engine::ui::RectTransform>())
            e.object->AddComponent<engine::ui::RectTransform>();
        e.object->SetActive(false);
        pool_.push_back(e);
    }
}

void DamageIndicator::Show(const engine::Vector3& position, const std::string& text,
                           ColorType colorType, bool worldSpace) {
    if (pool_.empty()) return;
    // Without worldSpace, x and y are already screen coordinates and z is ignored.
    engine::Vector2 screen(position.x, position.y);
    if (worldSpace) {
        engine::Camera* cam = engine::Camera::main();
        if (!cam) return;
        engine::Vector3 p = cam->WorldToScreenPoint(position);
        if (p.z <= 0.f) return;  // behind the camera
        screen = engine::Vector2(p.x, p.y);
    }
    // The oldest idle entry, else the oldest busy one.
    Entry* pick = nullptr;
    for (Entry& e : pool_)
        if (!e.busy && (!pick || e.order < pick->order)) pick = &e;
    // With every entry busy the lowest order number is reused: orders 4, 5 and 6 give up 4, which
    // comes back as 7. The newest texts therefore survive a burst.
    if (!pick)
        for (Entry& e : pool_)
            if (!pick || e.order < pick->order) pick = &e;
    pick->busy = true;
    pick->age = 0.f;
    pick->start = screen;
    pick->order = ++shown_;
    pick->text->text = text;
    // Setting the whole colour also restores full alpha, which the entry's previous fade had
    // brought down to zero.
    pick->text->color = ColorOf(colorType);
    pick->object->SetActive(true);
    if (auto* rt = pick->object->GetComponent<engine::ui::RectTransform>())
        rt->SetScreenPosition(screen);
}

void DamageIndicator::Update() {
    for (Entry& e : pool_) {
        if (!e.busy) continue;
        e.age += engine::Time::unscaledDeltaTime;
        float t = std::clamp(e.age / std::max(duration, 1e-3f), 0.f, 1.f);
        if (auto* rt = e.object->GetComponent<engine::ui::RectTransform>()) {
            // Rise in canvas units: screen pixels scale with the canvas.
            float scale = rt->layout().pixelScale();
            // The position is worked out from the start each frame, not added up. A rise of 100 at
            // half time with a pixel scale of 2 is 100 pixels.
            rt->SetScreenPosition(e.start + engine::Vector2(0.f, riseDistance * t * scale));
        }
        // The squared fade keeps the text readable early on: alpha is still 0.75 at half time.
        e.text->color.w = 1.f - t * t;
        if (t >= 1.f) {
            e.busy = false;
            e.object->SetActive(false);
        }
    }
}

}  // namespace game
