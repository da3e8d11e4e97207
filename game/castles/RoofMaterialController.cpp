#include "game/castles/RoofMaterialController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"

namespace game {

void RoofMaterialController::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (meshRenderer) meshRenderer->material = transparentMaterial;
    // The entry counts as a stay: the checker starts at once and must not read the time of a
    // visit long over as the last one.
    time = engine::Time::time;
    StopRoutine(num);
    num = StartRoutine(NumeratorChecker());
}

void RoofMaterialController::OnTriggerStay(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) time = engine::Time::time;
}

void RoofMaterialController::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player") && meshRenderer)
        meshRenderer->material = myMaterial;
}

engine::Routine RoofMaterialController::NumeratorChecker() {
    for (;;) {
        if (time < engine::Time::time - kLinger) {
            ResetMaterial();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void RoofMaterialController::ResetMaterial() {
    if (meshRenderer) meshRenderer->material = myMaterial;
}

void RoofMaterialController::DisableObject() {
    ResetMaterial();
    gameObject().SetActive(false);
}

}  // namespace game
