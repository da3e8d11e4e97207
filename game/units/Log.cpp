#include "game/units/Log.h"
#include "game/units/UnitKinds.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/base/SmallVector.h"
#include "engine/core/GameObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/core/CastleControl.h"
#include "game/core/GlobalSettings.h"
#include "game/core/PhysicsLayers.h"
#include "game/core/Struck.h"
#include "game/framework/Cues.h"
#include "game/units/Player.h"

namespace game {

using engine::Vector3;

namespace {

// The colliders a log's blow on a castle reaches, kept from blow to blow.
std::vector<engine::Collider*> gHitHits = [] {
    std::vector<engine::Collider*> v;
    v.reserve(512);  // room for a blow into a full castle from the start
    return v;
}();

// The rumble is one cue about this long, started again while the log rolls.
constexpr float kRumblePeriod = 1.2f;
// Dust puffed where the log stops: a full blast at a castle, less where a giant stops it.
constexpr int kBlastDust = 40;
constexpr int kGiantStopDust = 16;

}  // namespace

void Log::Awake() {
    if (!logTransform) return;
    scale = logTransform->localScale();
    logTransform->SetLocalScale(Vector3(0.f));
}

void Log::Initialize(PlayerType t) {
    const GlobalSettings& gs = GlobalSettings::Get();
    if (logTransform) logTransform->SetLocalScale(Vector3(0.f));
    source = t;
    overlapLayer = t == PlayerType::Player ? gs.enemyobjectsLayer : gs.playerobjectsLayer;
    dir = Ahead(t);
    moveSpeed = gs.logMoveSpeed;
    // The animator's parameter exists from set-up, so that the first launch adds no entry.
    if (anim) anim->SetBool("Start", false);
}

bool Log::launched() const {
    return gameObject().activeSelf();
}

void Log::Launch() {
    if (!logTransform) {
        engine::Log::Error("Log: " + gameObject().name + " has no model to roll");
        return;
    }
    gameObject().SetActive(true);
    StopRoutine(launcher_);
    launcher_ = StartRoutine(Launcher());
}

engine::Routine Log::Launcher() {
    const float full = glm::length(scale);
    // Swells a little past its size, then settles just under it.
    while (glm::length(logTransform->localScale()) < 1.3f * full) {
        const float k = std::clamp(10.f * engine::Time::deltaTime, 0.f, 1.f);
        logTransform->SetLocalScale(
            engine::math::Lerp(logTransform->localScale(), scale * 1.32f, k));
        co_await engine::NextFrame{};
    }
    while (glm::length(logTransform->localScale()) > full) {
        const float k = std::clamp(15.f * engine::Time::deltaTime, 0.f, 1.f);
        logTransform->SetLocalScale(
            engine::math::Lerp(logTransform->localScale(), scale * 0.99f, k));
        co_await engine::NextFrame{};
    }
    SetEnabled(true);
    move = true;
    rumbleTimer_ = 0.f;
    if (rollDust) rollDust->Play();
    co_await engine::WaitForEndOfFrame{};
    if (anim) anim->SetBool("Start", true);
}

void Log::Update() {
    if (!move) return;
    const float dt = engine::Time::deltaTime;
    speed = engine::math::Lerp(speed, moveSpeed, std::clamp(3.f * dt, 0.f, 1.f));
    transform().SetPosition(transform().position() + dir * speed * dt);
    const Vector3 at = logTransform ? logTransform->position() : transform().position();
    if (rollDust) rollDust->transform().SetPosition(Vector3(at.x, 0.05f, at.z));
    rumbleTimer_ -= dt;
    if (rumbleTimer_ <= 0.f) {
        rumbleTimer_ = kRumblePeriod;
        engine::audio::PlayCueAt(cues::kLogRoll, at);
    }
}

void Log::Stop() {
    move = false;
    StopRoutine(launcher_);
    if (anim) anim->SetBool("Start", false);
    if (rollDust) rollDust->Stop();
    SetEnabled(false);
    gameObject().SetActive(false);
}

void Log::Dust(engine::ParticleSystem* ps, int count) const {
    if (!ps) return;
    const Vector3 at = logTransform ? logTransform->position() : transform().position();
    ps->transform().SetPosition(Vector3(at.x, 0.05f, at.z));
    ps->Emit(count);
}

void Log::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag("Player")) {
        Player* p = o.GetComponentInParent<Player>();
        // The log is its side's weapon: it rolls past its own side's characters.
        if (!p || p->character.playerType == source) return;
        p->GetHit(kHitDamage, false);
        if (p->character.characterType == CharacterType::Giant) {
            Dust(blastDust, kGiantStopDust);
            Stop();
        }
        return;
    }
    if (o.CompareTag("Base")) {
        // The log sets off in front of its own castle, whose base it may touch while it grows:
        // only a base ahead of it is the foot of the castle it rolls at.
        const Vector3 at = logTransform ? logTransform->position() : transform().position();
        if (glm::dot(o.transform().position() - at, dir) > 0.f) HitCastle();
        return;
    }
    if (o.CompareTag("Brick"))
        if (StruckBrick* brick = o.GetComponent<StruckBrick>())
            brick->EnableBrick(GlobalSettings::Get().logHitObjectForce);
}

void Log::HitCastle() {
    const GlobalSettings& gs = GlobalSettings::Get();
    const Vector3 at = logTransform ? logTransform->position() : transform().position();
    const float radius = gs.logHitCastleRadius;
    engine::SmallVector<Player*, 16> struck;  // a character is blasted once, whatever its colliders
    // Taken out of its keeping while in use, in case a blow sets off another overlap.
    std::vector<engine::Collider*> hits = std::move(gHitHits);
    engine::Physics::OverlapSphere(at, radius, hits, static_cast<int>(overlapLayer));
    for (engine::Collider* c : hits) {
        engine::GameObject& o = c->gameObject();
        if (o.CompareTag("Brick")) {
            o.layer = layer::Ground;  // loose now: out of the arrows' and the blasts' reach
            if (StruckBrick* brick = o.GetComponent<StruckBrick>())
                brick->GetExplosionDamage(gs.logHitCastleForce, at, radius);
        } else if (o.CompareTag("Player")) {
            Player* p = o.GetComponentInParent<Player>();
            if (!p || std::find(struck.begin(), struck.end(), p) != struck.end()) continue;
            struck.push_back(p);
            // Castle archers shrug off the blow during a match; the push may still throw them
            // off their storey.
            p->GetHit(kHitDamage, false);
            p->GetExposionDamage(gs.logHitObjectForce, at, radius);
        }
    }
    gHitHits = std::move(hits);
    if (CastleControl* cm = CastleControl::current.get())
        cm->SetCastleHealth(source, kCastleHitBricks);
    Dust(blastDust, kBlastDust);
    Stop();
}

}  // namespace game
