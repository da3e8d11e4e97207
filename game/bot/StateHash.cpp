/*
 * Boils the match down to one number for comparing runs. Each brick, character and arrow is hashed
 * by itself through Fields, the results are added up, and the match-wide totals are mixed in at
 * the end.
 */
#include "game/bot/StateHash.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/castles/CastleBrick.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GameManager.h"
#include "game/hud/UIManager.h"
#include "game/shooting/Arrow.h"
#include "game/units/Player.h"

namespace game {

namespace {

// The SplitMix64 step: it spreads a change in any input bit over the whole word. The unsigned
// arithmetic is meant to wrap.
uint64_t Mix(uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Chains the fields of one object; the order of fields is fixed, so chaining is fine here.
struct Fields {
    uint64_t h;
    // The kind seeds the chain, so a brick and an arrow with equal fields still hash differently.
    explicit Fields(uint64_t kind) : h(Mix(kind)) {}
    Fields& Add(int64_t v) {
        h = Mix(h ^ static_cast<uint64_t>(v));
        return *this;
    }
    // Rounds to whole units: with a unit of 0.001, 1.2344 counts as 1234 and 1.2346 as 1235.
    Fields& Add(float v, float unit) { return Add(std::llround(static_cast<double>(v) / unit)); }
    Fields& Add(const engine::Vector3& v, float unit) {
        return Add(v.x, unit).Add(v.y, unit).Add(v.z, unit);
    }
};

// These values go into the hash, so renumbering them changes its results.
enum Kind : uint64_t { kBrick = 1, kCharacter, kArrow, kTotals };

Fields Placed(Kind kind, const engine::GameObject& go) {
    Fields f(kind);
    f.Add(go.activeInHierarchy()).Add(go.transform().position(), 1e-3f);
    engine::Quaternion q = go.transform().rotation();
    if (q.w < 0.f) q = -q;  // q and -q are the same turn
    f.Add(q.w, 1e-3f).Add(q.x, 1e-3f).Add(q.y, 1e-3f).Add(q.z, 1e-3f);
    return f;
}

}  // namespace

uint64_t MatchStateHash() {
    engine::World* world = engine::World::current();
    if (!world) return 0;
    // A wrapping sum doesn't depend on order, and unlike xor it doesn't let two identical objects
    // cancel out.
    uint64_t sum = 0;
    for (engine::GameObject* go : world->objects()) {
        // Destroyed objects can stay in the world's list for a while; skipping them keeps the
        // moment they are freed out of the hash.
        if (go->destroyed()) continue;
        if (auto* brick = go->GetComponent<CastleBrick>()) {
            Fields f = Placed(kBrick, *go);
            // The first flag is true for a brick whose body moves freely; a brick without a body
            // counts as false.
            f.Add(brick->rb && !brick->rb->isKinematic()).Add(go->tag == "Brick");
            sum += f.h;
        }
        // Every character: castle archers and the walking units, pooled ones included (a
        // pooled unit is hidden, so where it waits counts for nothing but its being there).
        if (auto* p = go->GetComponent<Player>()) {
            const Character& c = p->character;
            Fields f = Placed(kCharacter, *go);
            f.Add(static_cast<int64_t>(c.playerType))
                .Add(static_cast<int64_t>(c.characterType))
                .Add(static_cast<int64_t>(c.attackerState))
                .Add(p->enabled())
                .Add(c.health, 1e-3f);
            sum += f.h;
        }
        if (auto* a = go->GetComponent<Arrow>()) {
            Fields f = Placed(kArrow, *go);
            f.Add(static_cast<int64_t>(a->source)).Add(a->isShooted).Add(a->isBomb);
            sum += f.h;
        }
    }
    // A controller the scene lacks adds nothing here.
    Fields totals(kTotals);
    if (CastlesManager* cm = CastlesManager::Find())
        totals.Add(cm->playerHealth, 1e-3f).Add(cm->enemyHealth, 1e-3f);
    if (UIManager* ui = UIManager::Find()) totals.Add(ui->playerEnergy, 1e-3f);
    if (GameManager* gm = GameManager::Find()) totals.Add(gm->coins);
    return Mix(sum ^ totals.h);
}

}  // namespace game
