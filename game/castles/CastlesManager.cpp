/*
 * Keeps the health, storeys and bars of both castles and ends the match when one falls. SetCastles
 * shows the storeys for each side's level and, except on an upgrade, loads starting health and the
 * opponent's timers. Damage arrives at SetCastleHealth as a number of bricks, is priced with the
 * value BrickValue worked out, and goes through SetHealth, which starts HealthAdjuster to glide
 * the bar. Side() gathers one castle's fields, so the health code serves both castles. Brick
 * values depend on which blocks are shown, so they are worked out after the blocks are.
 */
#include "game/castles/CastlesManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Check.h"
#include "engine/base/SmallVector.h"
#include "engine/core/Layers.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/castles/Castle.h"
#include "game/castles/CastleBlock.h"
#include "game/castles/CastleBrick.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/MatchStats.h"
#include "game/framework/Cues.h"
#include "game/framework/CustomPopUp.h"
#include "game/shooting/CameraShake.h"
#include "game/units/Player.h"

namespace game {

using engine::Vector3;

namespace {

// A collapse's landings are thinned for its first seconds, one heard per gap.
constexpr float kCollapseThinning = 3.f;
constexpr float kCollapseLandGap = 0.25f;

void Show(engine::Transform* t) {
    if (t && !t->gameObject().activeSelf()) t->gameObject().SetActive(true);
}
// Both helpers accept null, so an optional scene object may be left unset.
void Hide(engine::GameObject* o) {
    if (o) o->SetActive(false);
}

// The feel of a castle hit: the camera shakes by the share of the castle's health it took.
void ShakeFor(float damage, float startHealth) {
    // Healing arrives here as negative damage and gives no shake; the second test keeps the
    // division below from a zero start.
    if (damage <= 0.f || startHealth <= 0.f) return;
    if (CameraShake* shake = CameraShake::Find()) shake->Shake(damage / startHealth);
}

}  // namespace

// --- Creation --------------------------------------------------------------------------------

void CastlesManager::Awake() {
    // The first manager to wake claims both pointers; a later one leaves them alone.
    if (!instance) instance = this;
    if (!current) current = this;
    isSwitchingEnded = true;
    rayLayer = static_cast<uint32_t>(engine::Layers::GetMask({"EnemyObjects", "Ground"}));
    // Must come before SetCastlesCanvases, which turns the health canvases towards this camera.
    if (engine::Camera* cam = engine::Camera::main()) camTransform = &cam->transform();
    SetCastlesCanvases();
    CreateDots();
}

void CastlesManager::SetCastlesCanvases() {
    for (engine::Transform* canvas : {playerCanvas, enemyCanvas}) {
        if (!canvas) continue;
        if (camTransform) {
            Vector3 look = camTransform->position() - canvas->position();
            // A canvas exactly at the camera has no direction to look in, so it keeps its
            // rotation.
            if (glm::length(look) > 0.f) canvas->SetRotation(engine::math::LookRotation(look));
        }
        // Hidden until ShowHealthDisplays or the first health change shows it.
        canvas->gameObject().SetActive(false);
    }
}

void CastlesManager::CreateDots() {
    if (!dot) return;
    dotsLocalScale = dot->transform().localScale();
    engine::Transform* parent = dotsParent ? &dotsParent->transform() : nullptr;
    // Makes two dots per split, all hidden. With a dotsParent they hang under it, so EndGame can
    // hide the whole set by hiding the parent.
    for (int i = 0; i < 2 * splits; ++i) {
        engine::GameObject* copy = engine::Instantiate(
            [this](engine::Transform* p) {
                // A copy of the template's look: the scene builder hands the builder in
                // `dotTemplate`; without one the copy is an empty marker node.
                return dotTemplate ? dotTemplate(p) : engine::GameObject::Create(dot->name, p);
            },
            parent);
        copy->transform().SetLocalScale(dotsLocalScale);
        copy->SetActive(false);
        dots.push_back(&copy->transform());
    }
}

// --- Set-up ----------------------------------------------------------------------------------

void CastlesManager::SetCastles(bool isUp) {
    const GlobalSettings* gs = &GlobalSettings::Get();
    GameManager& gm = GameManager::Get();
    // The difficulty is read before the archers are armed: it sets how many arrows each of the
    // opponent's archers holds (AIArcherArrowCount), which the set-up below hands them.
    const AISettings* ai = !isUp ? &gm.GetAIDifficulty() : nullptr;
    // A setter still pending from an earlier call is dropped, so only one runs at a time.
    StopRoutine(castleSetterNumerator);
    castleSetterNumerator = StartRoutine(CastlesSetter(isUp));
    // `ai` is null on an upgrade, so whatever reads it has to stay below this return.
    if (isUp) return;  // an upgrade changes neither health nor timers
    // A level beyond the table (a hand-edited save) takes the nearest row instead of failing.
    auto row = [](const auto& table, int level) {
        // Levels count from 1 and rows from 0. With five rows, level 3 reads row 2, level 9 reads
        // row 4 and level 0 reads row 0.
        size_t i =
            static_cast<size_t>(std::clamp(level - 1, 0, static_cast<int>(table.size()) - 1));
        return table.empty() ? 0.f : static_cast<float>(table[i].castleHealth);
    };
    playerHealth = playerStartHP = row(gs->playerHealthSettings, gm.castleLevel);
    enemyHealth = enemyStartHp = row(gs->enemyHealthSettings, gm.enemyCastleLevel);
    SetHPText();  // the figures show from the start, not only after the first hit
    maxX = gs->maxXLimit;
    minX = gs->minXLimit;
    maxZ = gs->maxZLimit;
    minZ = gs->minZLimit;
    heightPlayer = LHeight = gs->arrowHeight;
    aimFollowSpeed = gs->aimFollowSpeed;
    healthDecreaseSpeed = gs->castleHealthDecreaseSpeed;
    // Each interval is stored next to a countdown that starts full.
    timeToSendArmy = sendArmyTimer = ai->timeToSendArmy;
    timeToSetExplosives = setExplosivesTimer = ai->timeToSetExplosives;
    explosivesCount = ai->explosivesCount;
    useShieldProbability = ai->useShieldProbability;
    charactersEnableShieldTimer = ai->timeToReActivateCharacterShield;
    castleHealthCheckTimer = 0.f;
    enemyCheckedHealth = enemyHealth;
    timeToHeal = healTimer = ai->timeToHeal;
    timeToLaunchLog = launchLogTimer = ai->timeToLaunchLog;
}

engine::Routine CastlesManager::CastlesSetter(bool isUp) {
    GameManager& gm = GameManager::Get();
    for (PlayerType side : {PlayerType::Player, PlayerType::AI}) {
        std::vector<CastleBlock*>& blocks = Blocks(side);
        const int level = gm.GetCastleLevel(side);
        // Level 3 shows blocks 0, 1 and 2; a level above the number of blocks shows them all.
        for (int b = 0; b < level && b < static_cast<int>(blocks.size()); ++b) {
            CastleBlock* block = blocks[static_cast<size_t>(b)];
            if (!block || block->gameObject().activeSelf()) continue;  // already shown
            block->ActivateBlock(isUp);
            block->ActivatePlayers(block->maxCapacity, b, isUp);
        }
    }
    // Has to follow the loop, since BrickValue counts shown blocks only. An upgrade comes through
    // here as well, so the worth of a brick changes while the health stays as it was.
    PlayerCastleBrickValue = BrickValue(PlayerType::Player);
    enemyCastleBrickValue = BrickValue(PlayerType::AI);
    co_await engine::NextFrame{};
}

float CastlesManager::BrickValue(PlayerType side) {
    // Divides the level's full health from the settings, not the current health, so earlier damage
    // does not make bricks cheaper.
    const GlobalSettings* gs = &GlobalSettings::Get();
    GameManager& gm = GameManager::Get();
    CastleSide s = Side(side);
    const auto& health =
        side == PlayerType::Player ? gs->playerHealthSettings : gs->enemyHealthSettings;
    const int level = gm.GetCastleLevel(side);
    size_t bricks = 0;
    for (const CastleBlock* b : s.blocks)
        if (b && b->gameObject().activeSelf()) bricks += b->bricks.size();
    const float castleHealth = health.at(static_cast<size_t>(level - 1)).castleHealth;
    // A castle without bricks keeps the previous value instead of an infinite one.
    if (bricks == 0) return s.brickValue;
    // 1000 health over two shown blocks of 40 and 60 bricks makes each brick worth 10. Bricks that
    // have already fallen still count, as they stay in the block's list.
    return castleHealth / static_cast<float>(bricks);
}

engine::Transform* CastlesManager::GetBlockPosition(PlayerType source) {
    // `source` is the attacker, so the target is sought among the other castle's blocks.
    std::vector<CastleBlock*>& blocks = Blocks(Opposite(source));
    engine::SmallVector<size_t, 32> candidates;  // a castle's storeys, in place
    // The last block of the array is never a candidate. Writing the bound as i + 1 also keeps an
    // empty array from wrapping the unsigned size.
    for (size_t i = 0; i + 1 < blocks.size(); ++i)
        if (blocks[i] && blocks[i]->IsThereActivePlayers()) candidates.push_back(i);
    if (candidates.empty()) return AttackersTarget(Opposite(source));
    // Relies on the integer Range leaving out its upper bound; otherwise the pick could run past
    // the list.
    size_t pick = candidates[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(candidates.size())))];
    return blocks[pick]->GetMiddleArcherTarget();
}

void CastlesManager::UpgradeArchersGear(PlayerType source) {
    for (CastleBlock* b : Blocks(source))
        if (b) b->UpgradeGears();
}

void CastlesManager::RemoveBlockArcher(Player* p) {
    if (!p) return;
    // The archer's own side and block index lead to its block. ClearPlayer then shrinks
    // maxCapacity too, which keeps the archers the first entries of `players`.
    std::vector<CastleBlock*>& blocks = Blocks(p->character.playerType);
    if (p->myBlock < 0 || static_cast<size_t>(p->myBlock) >= blocks.size()) return;
    if (CastleBlock* b = blocks[static_cast<size_t>(p->myBlock)]) b->ClearPlayer(p);
}

void CastlesManager::EnablePlayersRigidBody(PlayerType source, bool setTo) {
    // Refers to the manager's own flag through Side(), so the assignment in the loop outlasts this
    // call.
    bool& flag = Side(source).archersWoken;
    // Only waking is skipped when repeated; a call with false always goes through and makes the
    // next waking possible.
    if (setTo && flag) return;  // woken once per shot
    for (CastleBlock* b : Blocks(source)) {
        if (!b || !b->gameObject().activeSelf()) continue;
        // Set only when a shown block is found, so a castle with none shown does not count as
        // woken.
        flag = setTo;
        b->SetPlayersRigidbody(setTo);
    }
}

void CastlesManager::PlayUpgradeCastleEffect() {
    if (castleUpgradePlayer) castleUpgradePlayer->Play();
    if (castleUpgradeEnemy) castleUpgradeEnemy->Play();
}

bool CastlesManager::IsThereActivePlayers(PlayerType source) const {
    for (const CastleBlock* b : Blocks(source))
        if (b && b->IsThereActivePlayers()) return true;
    return false;
}

void CastlesManager::DisableExplosives() {
    for (auto* blocks : {&playerCastleBlocks, &enemyCastleBlocks})
        for (CastleBlock* b : *blocks)
            if (b) b->DisablePlayersExplosives();
}

void CastlesManager::ShowHealthDisplays() {
    Show(playerCanvas);
    Show(enemyCanvas);
}

// --- Health ----------------------------------------------------------------------------------

void CastlesManager::SetCastleHealth(PlayerType source, float amount) {
    // `source` is the side that dealt the damage, so the other castle pays. With bricks worth 10,
    // an amount of 3 takes 30 health.
    if (source == PlayerType::AI) {
        Show(playerCanvas);
        SetHealth(PlayerType::Player, -(PlayerCastleBrickValue * amount));
    } else {
        Show(enemyCanvas);
        SetHealth(PlayerType::AI, -(enemyCastleBrickValue * amount));
    }
}

CastlesManager::CastleSide CastlesManager::Side(PlayerType castle) {
    // The health, routine handle, brick value and woken flag are written through the returned
    // struct, so its members must refer to the manager's fields rather than copy them.
    if (castle == PlayerType::Player)
        return {.health = playerHealth,
                .startHealth = playerStartHP,
                .bar = playerHealthBar,
                .whiteBlink = playerWhiteBlink,
                .alphaColor = playerAlphaColor,
                .popUp = playerPopUp,
                .canvas = playerCanvas,
                .blocks = playerCastleBlocks,
                .barRoutine = playerHealthNumerator,
                .brickValue = PlayerCastleBrickValue,
                .archersWoken = settedToTrueRP,
                .fallIsWin = false,
                .canBeHealed = true};
    return {.health = enemyHealth,
            .startHealth = enemyStartHp,
            .bar = enemyHealthBar,
            .whiteBlink = enemyWhiteBlink,
            .alphaColor = enemyAlphaColor,
            .popUp = enemyPopUp,
            .canvas = enemyCanvas,
            .blocks = enemyCastleBlocks,
            .barRoutine = enemyHealthNumerator,
            .brickValue = enemyCastleBrickValue,
            .archersWoken = settedToTrueRE,
            .fallIsWin = true,
            .canBeHealed = false};
}

void CastlesManager::SetHealth(PlayerType castle, float value) {
    CastleSide s = Side(castle);
    if (s.health <= 0.f) return;  // a destroyed castle takes no more changes
    // After the end the field is scenery: what still lands there changes no health.
    if (GameManager::Get().matchEnded()) return;
    GlobalSettings::Edit().PlayHaptic();
    // `value` is negative for damage, hence the sign change.
    ShakeFor(-value, s.startHealth);
    s.health += value;
    Show(s.canvas);
    if (s.health <= 0.f) {
        // Pinned to zero so that the bar, the figure and the early return above all see a
        // destroyed castle, not a negative one.
        s.health = 0.f;
        if (Castle* fallen = CastleOf(castle))
            engine::audio::PlayCueAt(cues::kCastleCollapse, fallen->transform().position());
        else
            engine::audio::PlayCue(cues::kCastleCollapse);
        // The thinning window opens before any brick is released, so BrickLandHeard already covers
        // the first landings.
        collapseUntil_ = engine::Time::time + kCollapseThinning;
        // A negative time means that no landing of this collapse has been heard, so the first one
        // sounds.
        lastCollapseLand_ = -1.f;
        EndGame(s.fallIsWin);  // also hides the aim preview
        // With three blocks shown, EnableBricks runs three times on each, so the pushes add up. A
        // brick's loosening is still heard once, because Release plays it only while the body is
        // kinematic.
        for (CastleBlock* b : s.blocks) {
            if (!b || !b->gameObject().activeSelf()) continue;
            b->KillPlayers();
            // Every shown block is released once per entry of the block array.
            for (CastleBlock* other : s.blocks)
                if (other && other->gameObject().activeSelf()) other->EnableBricks();
        }
    }
    // HealthAdjuster fixes its goal when it starts, so an older one left running would pull the
    // bar towards an outdated share.
    StopRoutine(s.barRoutine);
    s.barRoutine = StartRoutine(HealthAdjuster(castle));
}

namespace {

void SetAlpha(engine::ui::Image* img, engine::Vector4 color, float alpha) {
    if (!img) return;
    color.w = alpha;
    img->color = color;
}

}  // namespace

engine::Routine CastlesManager::HealthAdjuster(PlayerType castle) {
    const CastleSide s = Side(castle);
    if (s.popUp) s.popUp->StartPopUP();
    // 750 of 1000 health gives a goal of 0.75. The goal can pass 1 after healing.
    const float t = s.startHealth > 0.f ? s.health / s.startHealth : 0.f;
    // The exact comparison ends because MoveTowards lands on the goal instead of overshooting it.
    // Without a bar the loop is skipped and the figures are still refreshed.
    while (s.bar && s.bar->fillAmount != t) {
        SetAlpha(s.whiteBlink, s.alphaColor, 0.5f);
        s.bar->fillAmount = engine::math::MoveTowards(
            s.bar->fillAmount, t, healthDecreaseSpeed * engine::Time::deltaTime);
        // Prints the real health, so the figure jumps at once while the bar glides after it.
        SetHPText();
        if (s.bar->fillAmount == t) break;
        // A healed castle can aim above a full bar; the bar stops at full.
        if (s.canBeHealed && s.bar->fillAmount >= 1.f) break;
        co_await engine::NextFrame{};
    }
    if (s.canBeHealed && s.bar && s.bar->fillAmount > 1.f) s.bar->fillAmount = 1.f;
    // The blink is switched off only here; when a new hit stops this routine midway, its
    // replacement does it.
    SetAlpha(s.whiteBlink, s.alphaColor, 0.f);
    co_await engine::NextFrame{};
    SetHPText();
}

void CastlesManager::SetHPText() {
    // Fractions are cut off, so 12.9 shows as 12, and a castle still standing on 0.6 health shows
    // 0.
    if (enemyhpText)
        enemyhpText->text = std::to_string(static_cast<long long>(std::trunc(enemyHealth)));
    if (playerhpText)
        playerhpText->text = std::to_string(static_cast<long long>(std::trunc(playerHealth)));
}

bool CastlesManager::BrickLandHeard() {
    // A true answer during a collapse also records the time, so ask only for a landing about to be
    // played. Landings at 0, 0.1 and 0.3 s are heard, silent and heard.
    const float now = engine::Time::time;
    if (now >= collapseUntil_) return true;
    if (lastCollapseLand_ >= 0.f && now - lastCollapseLand_ < kCollapseLandGap) return false;
    lastCollapseLand_ = now;
    return true;
}

int CastlesManager::FallenBricks(PlayerType side) const {
    int fallen = 0;
    for (CastleBlock* b : Blocks(side)) {
        // Bricks of a hidden block are inactive in the hierarchy and would all be counted as gone.
        if (!b || !b->gameObject().activeInHierarchy()) continue;
        for (CastleBrick* brick : b->bricks) {
            if (!brick) continue;
            // ClearBrick changes the tag before it hides the brick, so a brick counts from the
            // start of its clearing. Reset restores the tag and the kinematic body, which takes a
            // healed brick out of the count.
            const bool gone =
                !brick->gameObject().activeInHierarchy() || brick->gameObject().tag != "Brick";
            const bool loose = brick->rb && !brick->rb->isKinematic();
            // Adds one at most, even for a brick that is both gone and loose.
            fallen += gone || loose;
        }
    }
    return fallen;
}

HealthTrace::Sample CastlesManager::HealthShares() const {
    // A castle with no starting health reports 0 instead of dividing by zero.
    auto share = [](float health, float start) { return start > 0.f ? health / start : 0.f; };
    return {share(playerHealth, playerStartHP), share(enemyHealth, enemyStartHp)};
}

void CastlesManager::RecordMatchEnd() {
    MatchStats& m = MatchStats::current;
    // The first call fixes the figures; bricks that fall afterwards are not added.
    if (m.endRecorded) return;
    m.endRecorded = true;
    m.of(PlayerType::Player).bricksFallen = FallenBricks(PlayerType::Player);
    m.of(PlayerType::AI).bricksFallen = FallenBricks(PlayerType::AI);
    m.health.Close(HealthShares());
}

void CastlesManager::EndGame(bool isWin) {
    // `isWin` is from the player's point of view: true when the enemy castle fell.
    GameManager::Get().EndGame(isWin);
    if (lineRenderer) Hide(&lineRenderer->gameObject());
    Hide(targetPlayer);
    Hide(targetEnemy);
    Hide(dotsParent);
    DisableExplosives();
}

}  // namespace game
