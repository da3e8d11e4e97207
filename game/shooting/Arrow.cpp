/*
 * Carries one arrow or bomb from launch to landing and settles what it strikes. Initilize takes
 * the shooter's figures, Shot or DirectShot lays out a curve, and Move follows it until the curve
 * ends or OnTriggerEnter meets something. Brick losses and blasts go through CastleControl. A
 * spent arrow shrinks and goes back to its hand for the next shot, while a bomb detonates and is
 * hidden. isShooted gates both movement and hits, so a stopped arrow does no more harm.
 */
#include "game/shooting/Arrow.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Check.h"
#include "engine/core/Layers.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "game/core/CastleControl.h"
#include "game/core/Challenge.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/MatchStats.h"
#include "game/core/PhysicsLayers.h"
#include "game/core/Struck.h"
#include "game/framework/Cues.h"

namespace game {

using engine::Vector3;

namespace {

// Plays an effect once the current frame is over (so a detached effect starts where it rests).
engine::Routine PlayAfterFrame(engine::ParticleSystem* ps) {
    co_await engine::WaitForEndOfFrame{};
    ps->Play();
}

// Can be null, so each caller here tests the result.
CastleControl* Castles() {
    return CastleControl::current.get();
}

}  // namespace

engine::Quaternion Arrow::HandRotation() {
    return engine::math::Euler(0.f, -75.f, 0.f);
}

void Arrow::Awake() {
    if (!arrowCollider) arrowCollider = GetComponent<engine::Collider>();
}

// Has to run before a shot: it sets the shooter's side, the damage and the spread that Shot and
// the hit code read.
void Arrow::Initilize(PlayerType t) {
    GameManager& gm = GameManager::Get();
    const GlobalSettings& gs = GlobalSettings::Get();
    // Both sides' starting levels are kept, because FindDamageValue divides by the one that
    // belongs to its shooter.
    playerFirstStartLevel = gm.playerLevelStartCastleLevel;
    enemyFirstStartLevel = gm.enemyLevelStartCastleLevel;
    damage = gm.Side(t).arrowDamage;
    if (!arrowCollider) arrowCollider = GetComponent<engine::Collider>();
    source = t;
    // Turns a percentage into a spread factor: an accuracy of 80 gives 0.2, and 100 gives no
    // spread.
    xAccurecy = 1.f - gs.xAccuracy / 100.f;
    zAccurecy = 1.f - gs.zAccuracy / 100.f;
    const int level = gm.GetCastleLevel(t);
    // The push weakens with the shooter's castle level: 600 at level 3 becomes 200. Level 0 counts
    // as 1 to keep the division valid.
    explosionForce = gs.explosionForce / static_cast<float>(std::max(level, 1));
}

// Lays out a scattered shot. The curve starts at the given start, while its height and middle are
// measured from where the arrow is now, so the position is read before anything moves.
void Arrow::Shot(const Vector3& t, const Vector3& start, bool hitTarget, bool /*isOther*/) {
    const Vector3 p = transform().position();
    target = t;
    startP = start;
    isShooted = true;
    // Each arrow's landing is shifted by its own position times the spread factor, so an
    // inaccurate volley keeps the spread of its shooters.
    if (!hitTarget) {
        // An arrow standing at x = 4 with a factor of 0.2 lands 0.8 further along x.
        target.x += p.x * xAccurecy;
        target.z += p.z * zAccurecy;
    }
    // Leaves the hand but keeps its place in the world; otherwise the moving hand would drag the
    // arrow along.
    transform().SetParent(nullptr, true);
    SetArrow(true);
    flyTime = 0.f;
    // The control point is raised by half the distance. A quadratic curve lifts its middle by half
    // of that, so a shot over 20 units rises about 5.
    curveHeight = Vector3(0.f, glm::length(p - target) / 2.f, 0.f);
    const Vector3 r = engine::Random::insideUnitSphere();
    // Shifts the landing point 2 units along z, in opposite directions for the opponent and the
    // player.
    const float k = source == PlayerType::AI ? -2.f : 2.f;
    if (!IsExplosive) {
        // Scatters the landing by up to 2 units around the target, at ground height. An explosive
        // arrow scatters by up to 5.
        randomTargetPoint = Vector3(target.x + 2.f * r.x, 0.f, target.z + 2.f * r.z + k);
    } else {
        // Explosive arrows ignore the sideways aim and fall near the middle line.
        target.x = 0.f;
        randomTargetPoint = Vector3(5.f * r.x, 0.f, target.z + 5.f * r.z + k);
    }
    // Needs the final landing point, so it comes after the scatter is chosen.
    midPoint = (p + randomTargetPoint) / 2.f;
}

// Flies to the exact point with no scatter, on a flatter curve (a quarter of the distance instead
// of half) and timed by directShotTime.
void Arrow::DirectShot(const Vector3& targetPos, const Vector3& start) {
    startP = start;
    directShot = true;
    isShooted = true;
    const Vector3 p = transform().position();
    curveHeight = Vector3(0.f, glm::length(p - targetPos) / 4.f, 0.f);
    randomTargetPoint = targetPos;
    midPoint = (targetPos + p) / 2.f;
    flyTime = 0.f;
    transform().SetPosition(startP);
    transform().SetParent(nullptr, true);
    SetArrow(true);
}

void Arrow::Update() {
    if (isShooted) Move();
}

void Arrow::Move() {
    flyTime += engine::Time::deltaTime;
    const float T = directShot ? directShotTime : maxTime;
    // A flight time of zero or less counts as finished, so the arrow lands on its first step.
    const float share = T > 0.f ? flyTime / T : 1.f;
    const float u = std::clamp(share, 0.f, 1.f);
    const Vector3 c = midPoint + curveHeight;
    const Vector3 q =
        (1.f - u) * (1.f - u) * startP + 2.f * (1.f - u) * u * c + u * u * randomTargetPoint;
    // Turned before it is moved, so that the arrow faces along its path. A step too small to give
    // a direction keeps the old heading.
    if (glm::length(q - transform().position()) > 1e-6f) transform().LookAt(q);
    transform().SetPosition(q);
    if (share > kMarkerWarnShare && source == PlayerType::Player)
        if (CastleControl* cm = Castles()) cm->WarnAtLanding();
    // At the full share q is the landing point itself, so the flight ends here even if the
    // collider met nothing. For a bomb, StopArrow then sets off the blast.
    if (glm::length(q - randomTargetPoint) < 0.1f) {
        SetArrow(false);
        StopArrow();
    }
}

void Arrow::SetArrow(bool s) {
    if (arrowCollider) arrowCollider->SetEnabled(s);
}

// Keeps the arrow's place in the world unless it is asked to sit at the parent's origin. With no
// parent it stays where it is. The shrink goes on meanwhile and later takes the arrow back to its
// hand.
void Arrow::AttachTo(engine::Transform* parent, bool atOrigin) {
    if (!parent) return;
    transform().SetParent(parent, true);
    if (atOrigin) transform().SetLocalPosition(Vector3(0.f));
}

// Sorts a hit by the tag of the object struck. The branches differ in how many bricks are lost,
// whether a blast follows and what the arrow sticks to; an unknown tag leaves it flying.
void Arrow::OnTriggerEnter(engine::Collider& other) {
    if (!isShooted) return;
    engine::GameObject& o = other.gameObject();
    const int mine = gameObject().layer;
    // A hit counts only between one side's weapon and the other side's object.
    const bool layerPair = layer::ArrowMeets(mine, o.layer);
    // The arming at the moment of the hit decides the row, even once StopArrow has disarmed.
    const bool armed = IsExplosive;
    CastleControl* cm = Castles();
    const GlobalSettings& gs = GlobalSettings::Get();
    const PlayerType hit = sideHit();
    // The opponent's arrows hit as hard as the player's challenge asks.
    const float scale = source == PlayerType::AI ? ChallengeSetting::InPlayFactors().damage : 1.f;
    auto loseBricks = [&](float units) {
        if (cm) cm->SetCastleHealth(source, units * scale);
    };
    auto wakeArchers = [&] {
        if (cm) cm->EnablePlayersRigidBody(hit, true);
    };
    // A third of the set value per hit: 30 gives 10 before the challenge factor.
    const float characterDamage = gs.characterDamageValue / 3.f * scale;
    // Bombs leave before the statistics, so their hits are not added to the shooter's count.
    if (isBomb) {
        BombHit(o, layerPair);
        return;
    }

    SideStats& shooter = MatchStats::current.of(source);
    // Arrows still in the air when the match ends land on scenery: the match's figures (its
    // report, and the end panel's summary read later) stop at the end.
    const GameManager* gm = GameManager::Find();
    // Stands in for the real counter when no match runs, so the branches below can count without
    // asking.
    int ignored = 0;
    const bool running = gm && gm->isGameStarted && !gm->matchEnded();
    int& hits = running ? shooter.hits : ignored;
    if (o.CompareTag("Player")) {
        if (!layerPair) return;
        ++hits;
        StruckUnit* victim = o.GetComponentInParent<StruckUnit>();
        engine::audio::PlayCueAt(
            victim && victim->Shielded() ? cues::kArrowHitShield : cues::kArrowHitFigure,
            transform().position());
        SetArrow(false);
        StopArrow();
        if (armed) {
            if (victim) AttachTo(victim->GetHit(characterDamage, false), true);
            // StopArrow has already cleared IsExplosive, so the armed state is passed as true.
            // ExplodeArmed takes the one brick itself, which is why loseBricks is called just for
            // the plain arrow.
            ExplodeArmed(true);
            // The unit struck has taken its damage from GetHit, so the blast is told to spare it.
            Blast(victim);
        } else {
            loseBricks(1.f);
            // An arrow that hits a castle archer is stopped where it is, not stuck in it.
            if (victim && !victim->isCastleArcher())
                AttachTo(victim->GetHit(characterDamage, false), true);
            isShooted = false;
        }
        wakeArchers();
    } else if (o.CompareTag("Base")) {
        ++hits;
        engine::audio::PlayCueAt(cues::kArrowHitBrick, transform().position());
        SetArrow(false);
        if (armed) {
            ExplodeArmed(true);
            // Comes on top of the brick ExplodeArmed has just taken: a damage value of 3 costs 4
            // in all for a player's arrow.
            loseBricks(static_cast<float>(FindDamageValue(source)));
            Blast(nullptr);
        } else {
            loseBricks(static_cast<float>(FindDamageValue(source)));
        }
        StopArrow();
        AttachTo(&o.transform(), false);
    } else if (o.CompareTag("Roof")) {
        if (armed) {
            // A roof hit costs no bricks here, and an armed one is handed to activateRoof instead
            // of setting off a blast.
            GlobalSettings::Edit().PlayHaptic();
            PlayExplosionEffect();
            SetArrow(false);
            StopArrow();
            if (activateRoof) activateRoof(o);
            IsExplosive = false;
        } else {
            SetArrow(false);
            StopArrow();
            AttachTo(&o.transform(), false);
        }
    } else if (o.CompareTag("Ground")) {
        SetArrow(false);
        if (armed) ExplodeArmed(true);
        StopArrow();
        if (armed) Blast(nullptr);
    } else if (o.CompareTag("Brick")) {
        if (!layerPair) return;
        ++hits;
        StruckBrick* brick = o.GetComponent<StruckBrick>();
        engine::audio::PlayCueAt(cues::kArrowHitBrick, transform().position());
        AttachTo(&o.transform(), false);
        SetArrow(false);
        StopArrow();
        if (armed) {
            ExplodeArmed(true);
            // The brick struck gets three times the explosion force, the same push Blast passes on
            // for its surroundings.
            if (brick)
                brick->GetExplosionDamage(explosionForce * 3.f, transform().position(),
                                          gs.explosionRadius);
        } else {
            if (brick) brick->EnableBrick(2.f);
            ThrowSplinters();
        }
        // A brick knocked loose leaves the arrows' layers and cannot be hit again.
        o.layer = layer::Ground;
        loseBricks(static_cast<float>(FindDamageValue(source)));
        // The bricks around go with it (the one hit is loose already and is passed over).
        if (armed) Blast(nullptr);
        wakeArchers();
    } else if (o.CompareTag("CastleShield")) {
        // A castle's own arrows fly out through its dome; the other side's lose their charge
        // on it and fly on as plain arrows.
        StruckDome* dome = o.GetComponent<StruckDome>();
        if (dome && dome->Side() == source) return;
        engine::audio::PlayCueAt(cues::kShieldHit, transform().position());
        if (armed) {
            // The arrow is not stopped, so isShooted stays up and its next hit takes the plain
            // branches.
            ActivateExplosive(false);
            PlayExplosionEffect();
            if (dome) dome->Flash(transform().position());
        }
    }
}

// Settles what a ball strikes. Returning early lets it fly on, and every other path ends in
// Detonate.
void Arrow::BombHit(engine::GameObject& o, bool layerPair) {
    CastleControl* cm = Castles();
    const StruckUnit* struck = nullptr;
    if (o.CompareTag("Player") || o.CompareTag("Brick")) {
        if (!layerPair) return;
        if (o.CompareTag("Player")) {
            StruckUnit* victim = o.GetComponentInParent<StruckUnit>();
            // A castle archer takes no direct damage from the ball, but like other units it is
            // spared by the blast that follows.
            if (victim && !victim->isCastleArcher())
                victim->GetHit(GlobalSettings::Get().characterDamageValue / 3.f, false);
            struck = victim;
            if (cm) cm->SetCastleHealth(source, 1.f);
        } else if (cm) {
            cm->SetCastleHealth(source, static_cast<float>(FindDamageValue(source)));
        }
        if (cm) cm->EnablePlayersRigidBody(sideHit(), true);
    } else if (o.CompareTag("Base")) {
        if (cm) cm->SetCastleHealth(source, static_cast<float>(FindDamageValue(source)));
    } else if (!o.CompareTag("Ground") && !o.CompareTag("Roof")) {
        return;  // a castle dome or anything else: the ball flies on
    }
    // The flight is ended by hand instead of through StopArrow, which would detonate without
    // knowing whom to spare.
    SetArrow(false);
    directShot = false;
    isShooted = false;
    Detonate(struck);
}

// The explosion effect is detached before the ball is hidden at the end, so hiding the ball does
// not cut it off. A bomb skips the shrink and the way back to the hand.
void Arrow::Detonate(const StruckUnit* spared) {
    PlayExplosionEffect();
    const Vector3 at = transform().position();
    if (engine::ParticleSystem* dust = blastDust.get()) {
        constexpr int kDustPuffs = 14;
        // Dust rises from just above the ground below the blast, whatever the height of the hit.
        dust->transform().SetPosition(Vector3(at.x, 0.05f, at.z));
        dust->Emit(kDustPuffs);
    }
    if (CastleControl* cm = Castles())
        cm->ExplosionBlast(sideHit(), at, GlobalSettings::Get().explosionRadius,
                           explosionForce * 3.f, spared);
    gameObject().SetActive(false);
}

void Arrow::ThrowSplinters() {
    engine::ParticleSystem* ps = splinters.get();
    if (!ps) return;
    constexpr int kSplinters = 10;
    ps->transform().SetPosition(transform().position());
    // Facing against the flight, so the splinters spray back the way the arrow came.
    ps->transform().SetRotation(engine::math::LookRotation(-transform().forward()));
    ps->Emit(kSplinters);
}

void Arrow::Blast(const StruckUnit* spared) {
    CastleControl* cm = Castles();
    if (!cm) return;
    const GlobalSettings& gs = GlobalSettings::Get();
    cm->ExplosionBlast(sideHit(), transform().position(), gs.explosionRadius, explosionForce * 3.f,
                       spared);
}

// The brick loss at the end applies whether or not the arrow was armed; the flag adds just the
// haptic, the disarming and the effect. With a challenge factor of 1.5 an opponent's arrow costs
// 1.5.
void Arrow::ExplodeArmed(bool armed) {
    if (armed) {
        GlobalSettings::Edit().PlayHaptic();
        ActivateExplosive(false);
        PlayExplosionEffect();
    }
    const float scale = source == PlayerType::AI ? ChallengeSetting::InPlayFactors().damage : 1.f;
    if (CastleControl* cm = Castles()) cm->SetCastleHealth(source, 1.f * scale);
}

void Arrow::Explode(const Vector3& /*point*/) {
    ExplodeArmed(IsExplosive);
}

// Bricks lost per hit, falling as the shooter's starting castle level grows. With damage 30 and
// level 4 the player gets 10 / 4 = 2.5, cut to 2, and the opponent 15 / 4 = 3.75, cut to 3. Damage
// 5 at level 4 would give the player 0.4, which is raised to 1.
int Arrow::FindDamageValue(PlayerType type) {
    dmgVal = 1.f;
    if (type == PlayerType::Player)
        dmgVal = (damage / 3.f) / static_cast<float>(std::max(playerFirstStartLevel, 1));
    else if (type == PlayerType::AI)
        dmgVal = (damage * 0.5f) / static_cast<float>(std::max(enemyFirstStartLevel, 1));
    else
        return 1;
    // A hit that lands always costs a brick: a castle bought ahead of the arrows makes its
    // owner's hits weaker, never worthless.
    return std::max(1, static_cast<int>(std::trunc(dmgVal)));
}

// Ends the flight. A bomb goes off; an arrow is disarmed and starts its shrink, so a caller that
// needs the armed state must copy it beforehand.
void Arrow::StopArrow() {
    directShot = false;
    isShooted = false;
    if (isBomb) {
        Detonate(nullptr);
        return;
    }
    ActivateExplosive(false);
    // A hidden object cannot carry the routine on, so no shrink is started for it. One already
    // running is stopped first, so that two do not shrink the same arrow.
    if (gameObject().activeInHierarchy()) {
        StopRoutine(arrowScaler);
        arrowScaler = StartRoutine(ScaleAnimator());
    }
}

engine::Routine Arrow::ScaleAnimator() {
    // The arrow stays stuck and visible for half a second before it shrinks.
    co_await engine::WaitForSeconds{0.5f};
    while (glm::length(transform().localScale()) > 0.1f) {
        transform().SetLocalScale(engine::math::MoveTowards(transform().localScale(), Vector3(0.f),
                                                            15.f * engine::Time::deltaTime));
        co_await engine::NextFrame{};
    }
    // Back to the hand first: hiding the object ends this routine.
    inScaler_ = true;
    SetArrowToHand(parentHand, Vector3(0.f), HandRotation());
    inScaler_ = false;
    gameObject().SetActive(false);
}

void Arrow::SetArrowToHand(engine::Transform* parent, const Vector3& localPos,
                           const engine::Quaternion& localRot) {
    // A shrink left over from the last shot would eat the freshly drawn arrow.
    if (!inScaler_) StopRoutine(arrowScaler);
    // Remembered so that the shrink after the next shot knows where to bring the arrow back.
    parentHand = parent;
    transform().SetParent(parent, false);
    transform().SetLocalPosition(localPos);
    transform().SetLocalRotation(localRot);
    // Undoes the shrink and brings the detached explosion effect back, so the arrow is whole for
    // its next shot.
    ResetScale();
    ResetExplosionEffect();
}

void Arrow::ResetScale() {
    transform().SetLocalScale(scale);
}

// Arming attaches the fire but leaves it stopped; Enabled or EnableDisableParticeEffect lights it.
// Disarming leaves the explosion effect alone, so a burst already under way plays on.
void Arrow::ActivateExplosive(bool isActive) {
    IsExplosive = isActive;
    if (isActive) {
        if (firePs) {
            firePs->gameObject().SetActive(true);
            firePs->transform().SetParent(&transform(), false);
            firePs->Stop(true);
        }
        ResetExplosionEffect();
    } else if (firePs) {
        firePs->Stop(true);
        firePs->gameObject().SetActive(false);
    }
}

void Arrow::Enabled(bool isEnabled) {
    if (firePs) {
        firePs->gameObject().SetActive(isEnabled);
        if (isEnabled && !firePs->isPlaying()) firePs->Play();
        if (!isEnabled) firePs->Stop(true);
    }
    gameObject().SetActive(isEnabled);
}

engine::Routine Arrow::EnableDisableParticeEffect() {
    if (isBomb) co_return;
    // Waits until the arrow is shown and the frame is over before reading IsExplosive, so arming
    // done in that same frame still counts.
    while (!gameObject().activeInHierarchy())
        co_await engine::NextFrame{};
    co_await engine::WaitForEndOfFrame{};
    if (!firePs) co_return;
    if (IsExplosive && !firePs->isPlaying())
        firePs->Play();
    else if (!IsExplosive)
        firePs->Stop(true);
}

void Arrow::PlayExplosionEffect() {
    engine::audio::PlayCueAt(cues::kExplosion, transform().position());
    if (!explosionPs) return;
    // Detached in place, so the burst stays at the point of impact while the arrow shrinks or is
    // hidden.
    explosionPs->transform().SetParent(nullptr, true);
    explosionPs->transform().SetLocalScale(Vector3(1.f));
    if (explosionPs->isPlaying()) explosionPs->Stop(true);
    // The routine runs on the effect, not on the arrow, because a bomb hides itself in the same
    // call and would take its own routines with it.
    if (explosionPs->gameObject().activeInHierarchy())
        explosionPs->StartRoutine(PlayAfterFrame(explosionPs));
}

// Runs on the return to the hand and on arming; it also cuts off whatever is left of the last
// burst.
void Arrow::ResetExplosionEffect() {
    if (!explosionPs) return;
    explosionPs->transform().SetParent(&transform(), false);
    explosionPs->transform().SetLocalPosition(Vector3(0.f));
    explosionPs->Stop(true);
}

}  // namespace game
