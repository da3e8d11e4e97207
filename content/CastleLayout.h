#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Result.h"
#include "engine/math/Math.h"

namespace content {

// The layout of one castle as data (assets/castles/<name>.json), in the castle's own frame:
// x right, y up, +z toward the enemy, the front face of block 0 at z = 2.
enum class BrickLook { Wall = 0, Trim = 1, Floor = 2 };

struct BrickSpec {
    engine::Vector3 position{0.f};  // centre
    engine::Vector3 size{1.f, 0.5f, 0.5f};
    BrickLook look = BrickLook::Wall;
    bool connector = false;  // released without a push (floors and the flag pole)
};

// A hipped roof resting on a block: its eaves' rectangle at `position` (the middle of the
// eaves' plane), `size` = (width along x, height of the ridge above the eaves, depth along z),
// and the box under it where characters stand hidden from above (centre and size).
struct RoofSpec {
    engine::Vector3 position{0.f};
    engine::Vector3 size{1.f};
    engine::Vector3 shadeCenter{0.f};
    engine::Vector3 shadeSize{1.f};
};

struct BlockSpec {
    std::vector<BrickSpec> bricks;
    std::vector<engine::Vector3> archers;  // feet of each archer slot
    std::optional<RoofSpec> roof;
};

struct CastleLayout {
    std::string name;
    std::vector<BlockSpec> blocks;  // bottom first
    engine::Vector3 baseCenter{0.f}, baseSize{1.f};
    engine::Vector3 attackersTarget{0.f};
    engine::Vector3 canvas{0.f};  // the floating health display

    size_t brickCount() const;
};

// The stepped keep: eight storeys, each set back and narrower than the one below, so that
// every storey has a terrace facing the enemy with its archers between merlons.
CastleLayout GenerateKeep();

// What a layout may hold: a castle big enough for every castle level and a little more, and
// not so many bricks that a match could not be played (the keep has 8 blocks, 272 bricks, and
// lies within 11 m of its origin).
inline constexpr size_t kMaxLayoutBlocks = 32;
inline constexpr size_t kMaxBlockBricks = 200;
inline constexpr size_t kMaxLayoutBricks = 800;
inline constexpr float kMaxLayoutExtent = 50.f;

nlohmann::json ToJson(const CastleLayout& layout);
// Checks every field and the limits above; the error names the file and the field that is
// wrong.
engine::Result<CastleLayout> FromJson(const nlohmann::json& doc, const std::string& file);
// "castles/keep" -> assets/castles/keep.json.
engine::Result<CastleLayout> LoadCastleLayout(const std::string& assetPath);
// The layout for castles of up to `castleLevels` levels (a level shows a block more): the
// asset's, or the built-in keep with an error naming the file when the asset cannot be used
// or has fewer blocks than levels.
CastleLayout LoadCastleLayoutFor(const std::string& assetPath, int castleLevels);

}  // namespace content

namespace game {
class Castle;
class CastlesManager;
}  // namespace game

namespace content {

// Where each castle stands: the player's at the origin facing +z, the opponent's at z = 30
// facing -z.
inline const engine::Vector3 kPlayerCastlePosition{0.f, 0.f, 0.f};
inline const engine::Vector3 kEnemyCastlePosition{0.f, 0.f, 30.f};

// Builds one castle from `layout` for a side (player: true): root with Castle, the "Base", the
// blocks (hidden until the castles are raised) with their bricks and archers, effects, the
// attackers' target and the health display node, and fills the side's fields of `cm`.
game::Castle* BuildCastle(const CastleLayout& layout, bool playerSide, game::CastlesManager& cm);

}  // namespace content
