// The two sides' aim: the player's press, drag and release (aim point, dotted preview, landing
// marker), the opponent's target choice and glide, and the per-frame ability clocks.
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Check.h"
#include "engine/base/SmallVector.h"
#include "engine/fx/LineRenderer.h"
#include "engine/physics/Physics.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "game/castles/AttackerTargets.h"
#include "game/castles/Castle.h"
#include "game/castles/CastleBlock.h"
#include "game/castles/CastlesManager.h"
#include "game/core/Abilities.h"
#include "game/core/Challenge.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/MatchStats.h"
#include "game/framework/Cues.h"
#include "game/shooting/Indicator.h"
#include "game/shooting/InputManager.h"
#include "game/units/Log.h"

namespace game {

using engine::Vector3;
using engine::math::Clamp01;

namespace {

// Where every press starts the aim before the sphere cast finds the field.
const Vector3 kPressStart{0.f, 0.f, 3.f};
// Where that cast comes from: a fixed eye behind and above the player's castle, not the
// camera, so that a press lands alike whatever framing the screen's shape gives the camera.
const Vector3 kPressEye{0.f, 27.f, -9.f};
// The opponent's depth scale starts this far short of maxZ (its own castle).
constexpr float kEnemyDepthOffset = 7.f;
// Lead of a walking attacker at release: world right, up and forward.
const Vector3 kAttackerLead{0.05f, 0.3f, 2.7f};
constexpr float kDotMin = 0.075f, kDotMax = 0.15f;

float Dt() {
    return engine::Time::deltaTime;
}

void Show(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

Vector3 PositionOf(const engine::GameObject* o) {
    return o ? o->transform().position() : Vector3(0.f);
}

// The sound of a whole volley at the side's castle: one cue for all its archers.
void VolleyCue(const CastlesManager& cm, PlayerType side, const char* cue) {
    if (!cm.IsThereActivePlayers(side)) return;
    if (const Castle* castle = cm.CastleOf(side))
        engine::audio::PlayCueAt(cue, castle->transform().position());
    else
        engine::audio::PlayCue(cue);
}

void Place(engine::GameObject* o, const Vector3& p) {
    if (o) o->transform().SetPosition(p);
}

// Depth share of `z`: its distance from `origin` over `span`, and the aim height it gives.
void DepthHeight(float z, float origin, float span, float lHeight, float& normalized,
                 float& height) {
    normalized = span != 0.f ? std::abs(origin - z) / span : 0.f;
    height = std::clamp(normalized * lHeight, 0.01f, std::max(lHeight, 0.01f));
}

bool IsTutorialLevel() {
    Level* level = Level::Find();
    return level && level->isTutorialLevel;
}

}  // namespace

// --- Subscriptions and marker ---------------------------------------------------------------

void CastlesManager::SetSubscribers() {
    InputManager& im = InputManager::Get();
    // Component subscriptions leave when this component is disabled.
    Subscribe(im.OnDownPlayer, [this](float x, float y) { InputDownPlayer(x, y); });
    Subscribe(im.OnDragPlayer, [this](float x, float y) { InputDragPlayer(x, y); });
    Subscribe(im.OnUpPlayer, [this](float x, float y) { InputUpPlayer(x, y); });
    Subscribe(im.OnCancelPlayer, [this](float x, float y) { InputCancelPlayer(x, y); });
    Subscribe(im.OnDownAI, [this](float x, float y) { InputDownAI(x, y); });
    Subscribe(im.OnDragAI, [this](float x, float y) { InputDragAI(x, y); });
    Subscribe(im.OnUpAI, [this](float x, float y) { InputUpAI(x, y); });
}

void CastlesManager::DisableIndicator() {
    if (indicator && indicator->showing()) indicator->Enable(false, hasPlayerActivatedExplosives);
}

void CastlesManager::WarnAtLanding() {
    if (indicator) indicator->SetColor(engine::Vector4(1.f, 0.f, 0.f, 1.f));
}

// --- The player's aim -----------------------------------------------------------------------

void CastlesManager::InputDownPlayer(float, float) {
    settedToTrueRP = false;
    VolleyCue(*this, PlayerType::Player, cues::kBowDraw);
    mousePos = kPressStart;
    {
        const Vector3 from = kPressEye;
        engine::RaycastHit hit;
        if (engine::Physics::SphereCast(from, radius, mousePos - from, hit, 1e6f,
                                        static_cast<int>(rayLayer))) {
            mousePos = hit.point;
            Place(targetPlayer, mousePos);
        }
    }
    if (!hasPlayerActivatedExplosives) Show(dotsParent, true);
    DepthHeight(PositionOf(targetPlayer).z, minZ, maxZ - minZ, LHeight, normalizedHeightPlayer,
                heightPlayer);
    if (playerAimPoint)
        playerAimPoint->transform().SetPosition(engine::math::MoveTowards(
            playerAimPoint->transform().position(), maxHeight, aimFollowSpeed * Dt()));
    const Vector3 size(hasPlayerActivatedExplosives ? 2.f : 1.f);
    if (endSphere) endSphere->transform().SetLocalScale(size);
    if (indicator) indicator->transform().SetLocalScale(size);
    Show(endSphere, true);
}

void CastlesManager::InputDragPlayer(float x, float y) {
    const float follow = Clamp01(aimFollowSpeed * Dt());
    if (hasPlayerActivatedExplosives) {
        // Armed: the finger has no say; the aim drifts to the middle line at the armed depth.
        explosivesTargetPlayer.x = 0.f;
        explosivesTargetPlayer.y = 0.f;
        mousePos = engine::math::Lerp(mousePos, explosivesTargetPlayer, follow);
    } else {
        // Clamp first, then step: the point may sit one step outside until the next drag.
        mousePos.x = std::clamp(mousePos.x, minX, maxX);
        mousePos.z = std::clamp(mousePos.z, minZ, maxZ);
        mousePos.x -= x;
        mousePos.z -= y;
        CalculateTrajectory();
        SetPositions();
    }
    if (targetPlayer)
        targetPlayer->transform().SetPosition(
            engine::math::Lerp(targetPlayer->transform().position(), mousePos, follow));
    DepthHeight(PositionOf(targetPlayer).z, minZ, maxZ - minZ, LHeight, normalizedHeightPlayer,
                heightPlayer);
    if (playerAimPoint)
        playerAimPoint->transform().SetPosition(
            engine::math::MoveTowards(playerAimPoint->transform().position(),
                                      PositionOf(targetPlayer) + Vector3(0.f, heightPlayer, 0.f),
                                      5.f * aimFollowSpeed * Dt()));
}

void CastlesManager::CalculateTrajectory() {
    pathVertsList.clear();
    const int n = std::max(splits, 2);
    const Vector3 s = PositionOf(startPoint);
    const Vector3 e = mousePos;
    const Vector3 c = (s + e) / 2.f + Vector3(0.f, glm::length(s - e) / 3.f, 0.f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        pathVertsList.push_back(
            engine::math::Lerp(engine::math::Lerp(s, c, t), engine::math::Lerp(c, e, t), t));
    }
}

void CastlesManager::SetPositions() {
    const float size = std::clamp(dotsLocalScale.x * normalizedHeightPlayer, kDotMin, kDotMax);
    for (size_t i = 0; i < dots.size(); ++i) {
        engine::Transform* d = dots[i];
        if (!d) continue;
        if (i < pathVertsList.size()) {
            Show(&d->gameObject(), true);
            d->SetPosition(pathVertsList[i]);
            d->SetLocalScale(Vector3(size));
        } else {
            Show(&d->gameObject(), false);
        }
    }
    // The faint line under the dots reads as one arc even with few dots.
    if (lineRenderer) lineRenderer->SetPositions(pathVertsList);
}

Vector3 CastlesManager::MaxHeight() const {
    if (pathVertsList.empty()) return Vector3(0.f);
    size_t best = 0;
    float top = 0.f;
    for (size_t i = 0; i < pathVertsList.size(); ++i)
        if (pathVertsList[i].y > top) {
            top = pathVertsList[i].y;
            best = i;
        }
    return pathVertsList[best];
}

void CastlesManager::InputUpPlayer(float, float) {
    mousePos = kPressStart;
    VolleyCue(*this, PlayerType::Player, cues::kBowRelease);
    VolleyCue(*this, PlayerType::Player, cues::kArrowsFlight);
    DepthHeight(PositionOf(targetPlayer).z, minZ, maxZ - minZ, LHeight, normalizedHeightPlayer,
                heightPlayer);
    maxHeight = MaxHeight();
    Show(dotsParent, false);
    Show(endSphere, false);
    if (playerAimPoint)
        playerAimPoint->transform().SetPosition(engine::math::Lerp(
            playerAimPoint->transform().position(), maxHeight, Clamp01(aimFollowSpeed * Dt())));
    if (indicator) {
        const Vector3 t = PositionOf(targetPlayer);
        indicator->SetPosition(Vector3(t.x, 1.1f, t.z));
        indicator->Enable(true, hasPlayerActivatedExplosives);
    }
    if (hasPlayerActivatedExplosives) {
        hasPlayerActivatedExplosives = false;
        explosivesTargetPlayer = Vector3(0.f);
    }
}

// The aim put away unshot: no cues, no marker where a volley would land.
void CastlesManager::InputCancelPlayer(float, float) {
    mousePos = kPressStart;
    Show(dotsParent, false);
    Show(endSphere, false);
}

// --- The opponent's aim ---------------------------------------------------------------------

Vector3 CastlesManager::GetTargetFromCastle(PlayerType source) {
    const std::vector<CastleBlock*>& blocks = Blocks(Opposite(source));
    // The top block carries the tower and is never a target.
    engine::SmallVector<size_t, 64> candidates;
    for (size_t i = 0; i + 1 < blocks.size(); ++i)
        if (blocks[i] && blocks[i]->IsThereActivePlayers()) candidates.push_back(i);
    if (candidates.empty()) {
        engine::Transform* fixed = AttackersTarget(Opposite(source));
        return fixed ? fixed->position() : Vector3(0.f);
    }
    const size_t pick = candidates[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(candidates.size())))];
    return blocks[pick]->GetArcherTargetToHit();
}

engine::Transform* CastlesManager::GetAttackerTarget(PlayerType source) {
    return AttackersTarget(Opposite(source));
}

void CastlesManager::InputDownAI(float, float) {
    settedToTrueRE = false;
    VolleyCue(*this, PlayerType::AI, cues::kBowDraw);
    GameManager& gm = GameManager::Get();
    bool attackerChosen = false;
    enemyAimSource = nullptr;
    if (gm.activeAttackersCountPlayer > 0)
        if (auto info = GetAttackerPosition(turn)) {
            enemyAimSource = &info->tr->gameObject();
            attackerChosen = true;
        }
    if (!attackerChosen) {
        Place(enemyAimPointTmp, GetTargetFromCastle(PlayerType::AI));
        enemyAimSource = enemyAimPointTmp;
    }
    const Vector3 src = PositionOf(enemyAimSource.get());
    Place(enemyAimPoint, Vector3(src.x, 0.f, src.z));
    Place(enemyAimPointTmp, Vector3(src.x, 1.f, src.z));
    enemyAimSourcePosition = enemyAimSource ? PositionOf(enemyAimSource.get()) : src;

    if (!IsTutorialLevel()) {
        // A castle aim tries explosives half of the time, an attacker aim always.
        const bool coin = engine::Random::Range(0, 2) == 0;
        if (coin || attackerChosen) CheckExplosivesBooster();
    }
}

void CastlesManager::InputDragAI(float, float) {
    // Follow the source while it is in play; a unit that died or left stays where it was seen.
    engine::GameObject* src = enemyAimSource.get();
    if (src && src->activeInHierarchy()) enemyAimSourcePosition = PositionOf(src);
    const Vector3 p = enemyAimSourcePosition;
    DepthHeight(p.z, maxZ - kEnemyDepthOffset, maxZ - kEnemyDepthOffset - minZ, LHeight,
                normalizedHeightAI, heightAI);
    if (targetEnemy)
        targetEnemy->transform().SetPosition(
            engine::math::Lerp(targetEnemy->transform().position(), p, Clamp01(5.f * Dt())));
    if (enemyAimPoint)
        enemyAimPoint->transform().SetPosition(engine::math::Lerp(
            enemyAimPoint->transform().position(),
            PositionOf(targetEnemy) + Vector3(0.f, heightAI, 0.f), Clamp01(aimFollowSpeed * Dt())));
}

void CastlesManager::InputUpAI(float, float) {
    GameManager& gm = GameManager::Get();
    Vector3 p = enemyAimSourcePosition;
    if (engine::GameObject* src = enemyAimSource.get())
        if (src->activeInHierarchy()) p = PositionOf(src);
    auto info = GetAttackerPosition(turn);
    if (info && gm.activeAttackersCountPlayer > 0) {
        p = info->tr->position();
        if (!info->isStopped) p += kAttackerLead;  // lead a walking attacker
    }
    DepthHeight(p.z, maxZ - kEnemyDepthOffset, maxZ - kEnemyDepthOffset - minZ, LHeight,
                normalizedHeightAI, heightAI);
    Place(enemyAimPoint, p + Vector3(0.f, heightAI, 0.f));
    Place(targetEnemy, p);
    hasEnemyActivatedExplosives = false;
    VolleyCue(*this, PlayerType::AI, cues::kBowRelease);
    VolleyCue(*this, PlayerType::AI, cues::kArrowsFlight);
}

// --- Ability clocks -------------------------------------------------------------------------

void CastlesManager::Update() {
    // The health trace of the summary: sampled while the match runs (paused time adds
    // nothing), closed with the end's figures on the first frame after it.
    if (const GameManager* m = GameManager::Find()) {
        if (m->isGameStarted)
            MatchStats::current.health.Advance(engine::Time::deltaTime, HealthShares());
        else if (m->matchEnded())
            RecordMatchEnd();
    }
    InputManager* im = InputManager::Find();
    // Optional: without an InputManager (castles alone) no match runs, so the clocks stay still.
    if (!im || !im->isEnded) return;
    // Every clock below is the opponent's: the challenge stretches or shortens their periods
    // by running them slower or faster.
    const float dt = Dt() / ChallengeSetting::InPlayFactors().clocks;
    // The unit clock is the match's: it stands still once the match has ended.
    const GameManager& gm = GameManager::Get();
    if (sendArmyTimer > 0.f && !(gm.matchEnded())) {
        sendArmyTimer -= dt;
        if (sendArmyTimer <= 0.f) CheckSendArmyBooster();
    }
    // The player's explosive request waits for the marker of the previous shot to go, and for
    // the player's own aim (a press may come during the reload) to be let go.
    if (explosivePressed && !(indicator && indicator->showing()) && !im->isAlreadyDown) {
        explosivePressed = false;
        ControlExplosive();
    }
    if (setExplosivesTimer > 0.f) setExplosivesTimer -= dt;
    if (charactersEnableShieldTimer > 0.f) charactersEnableShieldTimer -= dt;
    OpponentDefence(dt);
    OpponentLog(dt);
}

void CastlesManager::OpponentDefence(float dt) {
    GameManager& gm = GameManager::Get();
    // The clocks run on past the end of a match; a fallen side defends nothing.
    if (!gm.isGameStarted || IsTutorialLevel()) return;
    // Its castle hit since the last look, it looks again (at most every
    // timeBetweenCheckingCastleHealth seconds) and may raise its dome.
    if (castleHealthCheckTimer > 0.f) castleHealthCheckTimer -= dt;
    enemyCheckedHealth = std::max(enemyCheckedHealth, enemyHealth);  // a heal is no hit
    if (castleHealthCheckTimer <= 0.f && enemyHealth < enemyCheckedHealth) {
        enemyCheckedHealth = enemyHealth;
        castleHealthCheckTimer = gm.GetAIDifficulty().timeBetweenCheckingCastleHealth;
        const int domes = MatchStats::current.of(PlayerType::AI).castle_shield;
        CheckForEnemyShield();
        if (MatchStats::current.of(PlayerType::AI).castle_shield > domes)
            NoteOpponentClock(kStatCastleShield, castleHealthCheckTimer);
    }
    // Shields for its walking characters, when it has any on the field.
    const int walkers =
        gm.activeAttackersCountEnemy + gm.activeMiddleArchersCountEnemy + gm.activeGiantCountEnemy;
    if (charactersEnableShieldTimer <= 0.f && walkers > 0) {
        charactersEnableShieldTimer = gm.GetAIDifficulty().timeToReActivateCharacterShield;
        AbilityOf(CardType::Shield).use(PlayerType::AI);
        NoteOpponentClock(kStatShield, charactersEnableShieldTimer);
    }
    // A heal once its castle has lost a whole heal's worth, from its level on.
    if (healTimer > 0.f) healTimer -= dt;
    if (healTimer <= 0.f && (gm.*AbilityOf(CardType::Heal).levelGate)() && enemyHealth > 0.f &&
        enemyHealth <= enemyStartHp - kCastleHealAmount) {
        healTimer = timeToHeal;
        AbilityOf(CardType::Heal).use(PlayerType::AI);
        NoteOpponentClock(kStatHeal, timeToHeal);
    }
}

void CastlesManager::OpponentLog(float dt) {
    GameManager& gm = GameManager::Get();
    const Ability& logAbility = AbilityOf(CardType::Log);
    if (!gm.isGameStarted || IsTutorialLevel() || !(gm.*logAbility.levelGate)()) return;
    if (launchLogTimer > 0.f) launchLogTimer -= dt;
    // Due, it waits for its log to come back from the last run.
    const Log* log = gm.LogOf(PlayerType::AI);
    if (launchLogTimer > 0.f || (log && log->launched())) return;
    launchLogTimer = timeToLaunchLog;
    logAbility.use(PlayerType::AI);
    NoteOpponentClock(kStatLog, timeToLaunchLog);
}

}  // namespace game
