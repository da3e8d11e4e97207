#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/core/Types.h"

namespace engine {
class Rigidbody;
class Collider;
class CapsuleCollider;
class Animator;
class NavAgent;
class MeshRenderer;
struct Material;
}  // namespace engine

namespace game {

class HealthBar;

// The visible body of a figure: the renderers that take the death material. A stick figure is
// made of several primitives, so the "skinned mesh" is the list of its body parts; markings
// (helmet crest, shield) are not in it and keep their colours.
class SkinnedMesh : public engine::Component {
  public:
    std::vector<engine::MeshRenderer*> parts;

    engine::Material* sharedMaterial() const;
    // Points every body part at `m` (shared, not owned).
    void SetSharedMaterial(engine::Material* m);
    // Whitens the body for a moment (a hit), fading out over `seconds`.
    void Flash(float seconds);
};

// The rig description a figure's animator is given at initialisation. The procedural rig needs
// no retargeting, so it only names the bones the controller expects.
struct Avatar {
    std::vector<const char*> boneNames;
};

// Shared model of one character, held by its Player.
struct Character {
    PlayerType playerType = PlayerType::Player;
    CharacterType characterType = CharacterType::Archer;
    AttackerState attackerState = AttackerState::Idle;
    TargetType targetType = TargetType::Character;
    engine::Rigidbody* rigidbody = nullptr;
    engine::CapsuleCollider* capsuleCollider = nullptr;
    SkinnedMesh* skinnedMesh = nullptr;
    engine::Animator* animator = nullptr;
    const Avatar* avatar = nullptr;
    engine::NavAgent* navAgent = nullptr;
    HealthBar* healthBar = nullptr;
    int ID = 0;
    float runSpeed = 1.f;
    float turnSpeed = 1.f;
    float flySpeed = 1.f;
    float bompSpeed = 1.f;
    float health = 1.f;
};

// Limb colliders and bodies. Dead characters play their death pose instead of going limp, so
// EnableRagdoll leaves the limbs as the template set them.
struct RagDoll {
    std::vector<engine::Collider*> ragdollCollider;
    std::vector<engine::Rigidbody*> rb;
    bool hasSettedLayer = false;

    void EnableRagdoll(bool isEnabled);
};

}  // namespace game
