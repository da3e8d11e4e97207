/*
 * Turns the pointer position into a per-frame drag: each held frame measures from the last stored
 * position and then moves it on, and a release zeroes the deltas.
 */
#include "game/shooting/DeltaScript.h"

#include "engine/platform/Input.h"
#include "game/shooting/Settings.h"

namespace game {

using engine::Input;

void DeltaScript::Awake() {
    if (scr) {
        SetEnabled(false);
        return;
    }
    scr = this;
}

void DeltaScript::Update() {
    const engine::Vector2 p = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        // Without this the first held frame would measure from where the previous drag ended.
        lastPositionX = p.x;
        lastPositionY = p.y;
    }
    if (Input::GetMouseButton(0)) {
        const float scale = Settings::AimPerPixel();
        deltaX = p.x != lastPositionX ? (p.x - lastPositionX) * scale : 0.f;
        lastPositionX = p.x;
        deltaY = p.y != lastPositionY ? (p.y - lastPositionY) * scale : 0.f;
        lastPositionY = p.y;
    }
    if (Input::GetMouseButtonUp(0)) {
        deltaX = 0.f;
        deltaY = 0.f;
    }
}

}  // namespace game
