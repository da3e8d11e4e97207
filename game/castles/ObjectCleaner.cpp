/*
 * Retires a fallen object in two timed steps on one routine, whose handle also guards against a
 * second start.
 */
#include "game/castles/ObjectCleaner.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void ObjectCleaner::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag("Ground"))
        CleanObject(kAfterLanding);
}

// A call made while a clean-up runs is dropped, even if it asks for a shorter wait: CleanObject(0)
// one second after a landing changes nothing.
void ObjectCleaner::CleanObject(float cleanAfter) {
    if (!enabled()) return;
    // A bouncing object touches the ground again and again; its first landing decides.
    if (cleaner_.running()) return;
    cleaner_ = StartRoutine(Cleaner(cleanAfter));
}

engine::Routine ObjectCleaner::Cleaner(float cleanAfter) {
    co_await engine::WaitForSeconds{cleanAfter};
    // A flag set on an object that lacks the component does nothing.
    if (hasCollider)
        if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(false);
    if (hasRigidbody)
        if (auto* rb = GetComponent<engine::Rigidbody>()) rb->SetKinematic(false);
    if (hasAnimator)
        if (auto* a = GetComponent<engine::Animator>()) a->SetEnabled(false);
    co_await engine::WaitForSeconds{1.f};
    gameObject().SetActive(false);
}

}  // namespace game
