#include "game/castles/Roof.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/castles/CastleBrick.h"
#include "game/castles/RoofMaterialController.h"
#include "game/core/GlobalSettings.h"
#include "game/units/Player.h"

namespace game {

namespace {
constexpr float kFallSeconds = 0.5f;
// The push a falling roof gives a brick it meets, and its reach.
constexpr float kBrickPush = 5.f;
constexpr float kBrickPushRadius = 5.f;
}  // namespace

void Roof::Start() {
    rb = GetComponent<engine::Rigidbody>();
    if (rb) rb->SetKinematic(true);
    hit_.reserve(static_cast<size_t>(std::max(killCount, 0)));
}

void Roof::ActivateRoof() {
    if (isActive) return;
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    isActive = true;
    if (rb) rb->SetKinematic(false);
    timer_ = StartRoutine(Timer());
}

engine::Routine Roof::Timer() {
    co_await engine::WaitForSeconds{kFallSeconds};
    killCount = 0;
    if (roofMaterialController) roofMaterialController->DisableObject();
    BreakRoof();
}

void Roof::OnTriggerEnter(engine::Collider& other) {
    // A broken roof meets nothing more, even later in the step that broke it.
    if (!isActive || !enabled()) return;
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag("Brick")) {
        auto* body = o.GetComponent<engine::Rigidbody>();
        if (!body) return;
        // A castle brick is loosened as any release does it (its look and sound come along).
        CastleBrick* brick = o.GetComponent<CastleBrick>();
        if (brick && brick->initialised()) {
            brick->Loosen();
        } else {
            body->SetKinematic(false);
            other.SetTrigger(false);
        }
        body->AddExplosionForce(kBrickPush, other.ClosestPoint(transform().position()),
                                kBrickPushRadius);
    } else if (o.CompareTag("Player")) {
        Player* p = o.GetComponentInParent<Player>();
        // Each character is hit once. Its tag is left alone: a character that lives through
        // the roof must still be seen by arrows and bricks.
        if (!p || std::find(hit_.begin(), hit_.end(), p) != hit_.end()) return;
        hit_.push_back(p);
        p->GetHit(1.f, true);
        if (--killCount <= 0) BreakRoof();
    }
}

void Roof::BreakRoof() {
    if (rb) rb->SetKinematic(true);
    if (clearObject) clearObject->SetActive(false);
    if (brokenObject) brokenObject->SetActive(true);
    SetEnabled(false);
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
    for (engine::Rigidbody* part : smallPartsR)
        if (part) part->SetKinematic(false);
    engine::RoutineHandle& slot = cleaners_[0].running() ? cleaners_[1] : cleaners_[0];
    slot = StartRoutine(Cleaner());
}

engine::Routine Roof::Cleaner() {
    const float wait = GlobalSettings::Get().timeToClearBrokenObjects;
    co_await engine::WaitForSeconds{wait};
    // The parts sink through the ground, then go.
    for (engine::Collider* c : smallPartsC)
        if (c) c->SetEnabled(false);
    co_await engine::WaitForSeconds{wait};
    if (brokenObject) brokenObject->SetActive(false);
}

}  // namespace game
