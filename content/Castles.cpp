#include <algorithm>

#include "content/CastleHealthDisplays.h"
#include "content/CastleLayout.h"
#include "content/CastleShields.h"
#include "content/Figures.h"
#include "content/GameScene.h"
#include "content/Layers.h"
#include "content/Roofs.h"
#include "engine/base/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/castles/Castle.h"
#include "game/castles/CastleBlock.h"
#include "game/castles/CastleBrick.h"
#include "game/castles/CastlesManager.h"
#include "game/castles/ConnectorBlocksController.h"
#include "game/castles/Roof.h"
#include "game/core/GlobalSettings.h"
#include "game/framework/PopUpAnimator.h"
#include "game/shooting/Arrow.h"
#include "game/units/Player.h"

namespace content {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

const engine::Mesh* Cube() {
    return engine::GetPrimitiveMesh(engine::PrimitiveType::Cube);
}

GameObject* Node(const char* name, Transform* parent, Vector3 localPosition) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(localPosition);
    return o;
}

engine::ParticleSystem* Dust(Transform* parent, Vector3 at, engine::Color color, int count) {
    GameObject* o = Node("UpgradeEffect", parent, at);
    o->layer = layer::TransparentFX;
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 0.6f;
    ps->rateOverTime = 0.f;
    ps->bursts.push_back({0.f, count});
    ps->shape = engine::ParticleShape::Sphere;
    ps->radius = 1.2f;
    ps->startSpeed = engine::MinMax(1.f, 3.f);
    ps->startLifetime = engine::MinMax(0.5f, 0.9f);
    ps->startSize = engine::MinMax(0.1f, 0.25f);
    ps->endSizeMultiplier = 0.2f;
    ps->startColor = color;
    ps->endColor = engine::Color(color.x, color.y, color.z, 0.f);
    ps->gravityModifier = -0.2f;
    return ps;
}

// A brick's own shade: a few percent lighter or darker and a touch warmer or cooler, fixed by
// its place in the castle so that every build of a castle looks the same.
engine::Color BrickTint(size_t block, size_t brick, bool playerSide) {
    uint32_t h = static_cast<uint32_t>(block * 7919u + brick * 104729u + (playerSide ? 1u : 2u));
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    const float v = 0.9f + 0.16f * static_cast<float>(h & 0xFF) / 255.f;
    const float warm = 0.04f * (static_cast<float>((h >> 8) & 0xFF) / 255.f - 0.5f);
    return engine::Color(v + warm, v, v - warm, 1.f);
}

// The side's flag on the top storey's pole, a child of the pole so it falls with it.
void AddFlag(GameObject& pole, engine::Material* cloth) {
    const Vector3 poleSize = pole.transform().localScale();
    const Vector3 size(0.9f, 0.55f, 0.04f);
    const Vector3 offset(size.x * 0.5f + poleSize.x * 0.5f,
                         poleSize.y * 0.5f - size.y * 0.5f - 0.05f, 0.f);
    GameObject* flag = GameObject::Create("Flag", &pole.transform());
    // The pole's scale is undone so that the cloth keeps its own size.
    flag->transform().SetLocalPosition(offset / poleSize);
    flag->transform().SetLocalScale(size / poleSize);
    flag->AddComponent<engine::MeshRenderer>(Cube(), cloth);
}

}  // namespace

game::Castle* BuildCastle(const CastleLayout& layout, bool playerSide, game::CastlesManager& cm) {
    Palette& pal = GetPalette();
    engine::Material* looks[3] = {
        playerSide ? &pal.playerStone : &pal.enemyStone,
        playerSide ? &pal.playerStoneTrim : &pal.enemyStoneTrim,
        playerSide ? &pal.playerFloor : &pal.enemyFloor,
    };
    const game::PlayerType side = playerSide ? game::PlayerType::Player : game::PlayerType::AI;
    const int objects = layer::ObjectsOf(side);

    GameObject* root = GameObject::Create(playerSide ? "PlayerCastle" : "EnemyCastle");
    root->transform().SetPosition(playerSide ? kPlayerCastlePosition : kEnemyCastlePosition);
    // The opponent's castle is the same keep turned to face the player.
    if (!playerSide) root->transform().SetRotation(engine::math::Euler(0.f, 180.f, 0.f));
    Transform* r = &root->transform();
    auto* castle = root->AddComponent<game::Castle>();

    GameObject* base = Node("Base", r, layout.baseCenter);
    base->tag = "Base";
    base->transform().SetLocalScale(layout.baseSize);
    base->AddComponent<engine::BoxCollider>();
    base->AddComponent<engine::NavMeshObstacle>();  // walkers go round the castle, not through
    base->AddComponent<engine::MeshRenderer>(Cube(), looks[1]);

    auto* connectors = root->AddComponent<game::ConnectorBlocksController>();
    std::vector<game::CastleBlock*>& blocks = cm.Blocks(side);
    blocks.clear();
    for (size_t bi = 0; bi < layout.blocks.size(); ++bi) {
        const BlockSpec& blockLayout = layout.blocks[bi];
        // The block's origin is the middle of its footprint at its foot, so that its pop-in
        // grows from where it stands.
        Vector3 lo(1e9f), hi(-1e9f);
        for (const BrickSpec& b : blockLayout.bricks) {
            lo = glm::min(lo, b.position - b.size * 0.5f);
            hi = glm::max(hi, b.position + b.size * 0.5f);
        }
        const Vector3 origin((lo.x + hi.x) * 0.5f, lo.y, (lo.z + hi.z) * 0.5f);
        GameObject* bo = Node("Block", r, origin);
        bo->name = "Block " + std::to_string(bi);
        auto* block = bo->AddComponent<game::CastleBlock>();
        bo->AddComponent<game::PopUpAnimator>();
        block->upgradeArmyEffect =
            Dust(r, origin + Vector3(0.f, 0.5f, 0.f), engine::Color(0.9f, 0.85f, 0.7f, 1.f), 40);
        for (size_t k = 0; k < blockLayout.bricks.size(); ++k) {
            const BrickSpec& b = blockLayout.bricks[k];
            GameObject* o = Node("Brick", &bo->transform(), b.position - origin);
            o->tag = "Brick";
            o->layer = objects;
            o->transform().SetLocalScale(b.size);
            engine::Material* look = looks[static_cast<int>(b.look)];
            auto* renderer = o->AddComponent<engine::MeshRenderer>(Cube(), look);
            renderer->tint = BrickTint(bi, k, playerSide);
            // The top storey's pole (the one tall thin piece) carries the side's flag.
            if (bi + 1 == layout.blocks.size() && b.size.y > 1.5f && b.size.x < 0.2f)
                AddFlag(*o, playerSide ? &pal.flagPlayer : &pal.flagEnemy);
            o->AddComponent<engine::BoxCollider>();
            auto* rb = o->AddComponent<engine::Rigidbody>();
            rb->SetKinematic(true);
            // One mass for every brick: the same push sends merlons and wall bricks alike, so a
            // destroyed castle slumps onto the field instead of throwing its small pieces away.
            rb->SetMass(2.f);
            auto* brick = o->AddComponent<game::CastleBrick>();
            brick->isConnector = b.connector;
            brick->look = renderer;
            brick->intactMaterial = look;
            if (b.look != BrickLook::Floor)
                brick->brokenMaterial = playerSide ? &pal.playerBroken : &pal.enemyBroken;
            block->bricks.push_back(brick);
            if (b.connector) connectors->bricks.push_back(brick);
        }
        block->bricksCount = static_cast<int>(block->bricks.size());
        for (const Vector3& slot : blockLayout.archers) {
            GameObject* a = engine::Instantiate(FigureTemplate(side, game::CharacterType::Archer),
                                                &bo->transform());
            a->transform().SetLocalPosition(slot - origin);
            a->SetActive(false);
            auto* p = a->GetComponent<game::Player>();
            block->players.push_back(p);
            connectors->players.push_back(p);
        }
        block->maxCapacity = static_cast<int>(block->players.size());
        if (blockLayout.roof)
            block->roof = BuildRoof(*blockLayout.roof, side, bo->transform(), origin);
        // Healing: a green glow rising off the storey, shown by a heal.
        GameObject* heal = Node("HealVfx", &bo->transform(), Vector3(0.f, 0.6f, 0.f));
        heal->layer = layer::TransparentFX;
        auto* sparks = heal->AddComponent<engine::ParticleSystem>();
        sparks->playOnAwake = false;
        sparks->loop = false;
        sparks->duration = 1.2f;
        sparks->bursts.push_back({0.f, 40});
        sparks->rateOverTime = 30.f;
        sparks->shape = engine::ParticleShape::Sphere;
        sparks->radius = 1.8f;
        sparks->startSpeed = engine::MinMax(0.3f, 1.f);
        sparks->startLifetime = engine::MinMax(0.8f, 1.4f);
        sparks->startColor = engine::HexColor(0x9CFF8C, 0.9f);
        sparks->endColor = engine::HexColor(0x3FD66A, 0.f);
        sparks->startSize = engine::MinMax(0.25f, 0.5f);
        sparks->endSizeMultiplier = 0.3f;
        sparks->gravityModifier = -0.35f;
        heal->SetActive(false);
        block->healVfx = heal;
        if (bi >= 6) {
            // The top storeys' shelter volume, switched back on by a heal of that storey.
            auto* cbc = bo->AddComponent<engine::BoxCollider>();
            cbc->SetTrigger(true);
            cbc->SetCenter(Vector3(0.f, 0.5f, 0.f));
            cbc->SetSize(Vector3(hi.x - lo.x, 1.f, hi.z - lo.z));
            cbc->SetEnabled(false);
            block->cbcCollider = cbc;
        }
        bo->SetActive(false);  // shown by the castle level
        blocks.push_back(block);
    }

    GameObject* target =
        Node(playerSide ? "PlayerCastleAttackersTarget" : "EnemyCastleAttackersTarget", r,
             layout.attackersTarget);
    GameObject* canvas = Node(playerSide ? "PlayerCanvas" : "EnemyCanvas", r, layout.canvas);
    engine::ParticleSystem* upgrade =
        Dust(r, Vector3(0.f, 1.f, 0.f), engine::Color(1.f, 0.95f, 0.6f, 1.f), 80);
    if (playerSide) {
        cm.playerCastle = castle;
        cm.playerCastleAttackersTarget = &target->transform();
        cm.playerCanvas = &canvas->transform();
        cm.castleUpgradePlayer = upgrade;
    } else {
        cm.enemyCastle = castle;
        cm.enemyCastleAttackersTarget = &target->transform();
        cm.enemyCanvas = &canvas->transform();
        cm.castleUpgradeEnemy = upgrade;
    }
    return castle;
}

void BuildCastles() {
    DeclareLayers();
    // An armed arrow that strikes a roof brings it down.
    game::Arrow::activateRoof = [](GameObject& o) {
        if (auto* roof = o.GetComponent<game::Roof>()) roof->ActivateRoof();
    };
    const CastleLayout layout =
        LoadCastleLayoutFor("castles/keep", game::GlobalSettings::Get().castleMaxUpgradeValue);
    // One batch: the controller wakes once both castles and its references are in place.
    engine::Instantiate([&](Transform*) -> GameObject* {
        GameObject* o = GameObject::Create("CastlesManager");
        auto* cm = o->AddComponent<game::CastlesManager>();
        BuildCastle(layout, true, *cm);
        BuildCastle(layout, false, *cm);
        BuildCastleHealthDisplays(*cm);
        BuildCastleShields(*cm);
        // The aim's points; the shooting set-up gives them their looks.
        cm->playerAimPoint = Node("PlayerAimPoint", nullptr, Vector3(0.f, 3.f, 8.f));
        cm->enemyAimPoint = Node("EnemyAimPoint", nullptr, Vector3(0.f, 3.f, 22.f));
        cm->enemyAimPointTmp = Node("EnemyAimPointTmp", nullptr, Vector3(0.f, 1.f, 2.f));
        cm->targetPlayer = Node("TargetPlayer", nullptr, Vector3(0.f, 0.f, 20.f));
        cm->targetEnemy = Node("TargetEnemy", nullptr, Vector3(0.f, 0.f, 4.f));
        cm->startPoint = Node("StartPoint", nullptr, Vector3(0.f, 6.f, 1.f));
        cm->dotsParent = Node("Dots", nullptr, Vector3(0.f));
        cm->dotsParent->SetActive(false);
        Palette& pal = GetPalette();
        // The aim's dots are a marker, not a thing on the field: they cast no shadow.
        static engine::Material dotLook = [&pal] {
            engine::Material m = pal.skin;
            m.name = "AimDot";
            m.castsShadows = false;
            m.rim = 0.f;
            return m;
        }();
        cm->dotTemplate = [](Transform* parent) {
            GameObject* d = GameObject::Create("Dot", parent);
            d->layer = layer::TransparentFX;
            d->transform().SetLocalScale(Vector3(0.15f));
            d->AddComponent<engine::MeshRenderer>(
                engine::GetPrimitiveMesh(engine::PrimitiveType::Sphere), &dotLook);
            return d;
        };
        cm->dot = cm->dotTemplate(nullptr);
        cm->dot->SetActive(false);
        return o;
    });
}

}  // namespace content
