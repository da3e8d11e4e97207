/*
 * Keeps two camera poses, for the match and for the time before it, fitted to the screen and the
 * castles. Every Update gathers a Signature of screen size, HUD bands and castle shapes and
 * compares it with the applied one; a difference runs Reframe, which computes the poses, moves the
 * controller's points and sets its mode again. Castle shapes come from the bricks' laid positions,
 * kept for each block, so a frame without changes never walks the bricks.
 */
#include "game/hud/CameraFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/castles/CastleBlock.h"
#include "game/castles/CastleBrick.h"
#include "game/castles/CastlesManager.h"
#include "game/shooting/CameraController.h"

namespace game {

using engine::Vector3;

namespace {

// The tallest of the archers standing on a storey's top.
constexpr float kArcherHeight = 1.9f;
// Half a brick's size around its centre.
const Vector3 kBrickHalf{0.5f, 0.25f, 0.5f};

// Differences below 0.02 count as equal, so rounding noise does not set off a new framing.
bool Near(float a, float b) {
    return std::abs(a - b) < 0.02f;
}
bool Near(const Vector3& a, const Vector3& b) {
    return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z);
}
bool Near(const Box& a, const Box& b) {
    return Near(a.min, b.min) && Near(a.max, b.max);
}

// The first call sets the box outright. Merging with its earlier content would stretch a castle at
// x = 10 back to wherever that box lay.
void Grow(Box& box, bool& any, const Vector3& lo, const Vector3& hi) {
    box.min = any ? glm::min(box.min, lo) : lo;
    box.max = any ? glm::max(box.max, hi) : hi;
    any = true;
}

}  // namespace

namespace {

// Where a block's bricks were laid, not where a hit has thrown them.
bool LaidStorey(const CastleBlock& block, Box& storey) {
    // Stays false when no brick is initialised yet; `storey` is then untouched and must not be
    // used.
    bool any = false;
    for (const CastleBrick* brick : block.bricks)
        if (brick && brick->initialised())
            Grow(storey, any, brick->startPosition - kBrickHalf, brick->startPosition + kBrickHalf);
    return any;
}

// The shape of the blocks shown, from each block's laid storey.
template <typename StoreyOf>
CastleShape Shape(const std::vector<CastleBlock*>& blocks, StoreyOf storeyOf) {
    // `storeyOf` gets the index as well as the block, so that it can either measure the block or
    // look up a kept storey. When it returns false, the block is left out.
    CastleShape shape;
    shape.whole = shape.topStorey = {Vector3(0.f), Vector3(-1.f)};  // empty
    bool anyWhole = false;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const CastleBlock* block = blocks[i];
        if (!block || !block->gameObject().activeSelf()) continue;
        Box storey;
        if (!storeyOf(i, *block, storey)) continue;
        Grow(shape.whole, anyWhole, storey.min, storey.max);
        // Blocks stand bottom first: the last one shown is the top storey.
        shape.topStorey = storey;
        // The top storey is copied afresh for each block, so the archers' height is added once: a
        // last storey ending at y = 2 gives 3.9, while `whole` still ends at 2.
        shape.topStorey.max.y += kArcherHeight;
    }
    return shape;
}

}  // namespace

CastleShape CameraFraming::ShapeOf(PlayerType side) {
    const CastlesManager* cm = CastlesManager::Find();
    if (!cm) return Shape({}, [](size_t, const CastleBlock&, Box&) { return false; });
    return Shape(cm->Blocks(side),
                 [](size_t, const CastleBlock& b, Box& box) { return LaidStorey(b, box); });
}

CastleShape CameraFraming::KeptShapeOf(PlayerType side) {
    const CastlesManager* cm = CastlesManager::Find();
    if (!cm) return ShapeOf(side);
    const auto& blocks = cm->Blocks(side);
    std::vector<Storey>& kept = storeys_[SideIndex(side)];
    // `posesSeen_` is only compared here. Current updates it after both sides have been asked;
    // setting it here would make the second side look up to date with its old storeys.
    bool stale = posesSeen_ != CastleBrick::posesRecorded || castlesSeen_ != cm ||
                 kept.size() != blocks.size();
    // Finds a block exchanged for another while the count stayed the same. It runs only when the
    // sizes match, so both indexes are valid.
    for (size_t i = 0; !stale && i < blocks.size(); ++i)
        stale = kept[i].block != blocks[i];
    if (stale) {
        kept.assign(blocks.size(), Storey{});
        for (size_t i = 0; i < blocks.size(); ++i) {
            kept[i].block = blocks[i];
            if (blocks[i]) kept[i].any = LaidStorey(*blocks[i], kept[i].box);
        }
    }
    // Whether a block is active is still asked on each call, inside Shape, so hiding a storey
    // changes the result without measuring again.
    return Shape(blocks, [&kept](size_t i, const CastleBlock&, Box& box) {
        box = kept[i].box;
        return kept[i].any;
    });
}

void CameraFraming::Awake() {
    // The first instance keeps the place, and OnDestroy clears it only for that one, so destroying
    // a second instance does no harm.
    if (!instance) instance = this;
}

void CameraFraming::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

CameraFraming::Signature CameraFraming::Current() {
    Signature s;
    s.width = engine::Screen::width;
    s.height = engine::Screen::height;
    if (bands) s.bands = bands();
    s.player = KeptShapeOf(PlayerType::Player);
    s.enemy = KeptShapeOf(PlayerType::AI);
    // Both sides' storeys are up to date with every pose recorded so far.
    posesSeen_ = CastleBrick::posesRecorded;
    // Kept only to tell one manager from another; the pointer is never followed.
    castlesSeen_ = CastlesManager::Find();
    return s;
}

bool CameraFraming::Same(const Signature& a, const Signature& b) {
    return a.width == b.width && a.height == b.height && Near(a.bands.trayTop, b.bands.trayTop) &&
           Near(a.bands.topBar, b.bands.topBar) && Near(a.bands.clearTop, b.bands.clearTop) &&
           Near(a.player.whole, b.player.whole) && Near(a.player.topStorey, b.player.topStorey) &&
           Near(a.enemy.whole, b.enemy.whole) && Near(a.enemy.topStorey, b.enemy.topStorey);
}

void CameraFraming::Update() {
    const Signature now = Current();
    // The comparison is with the applied state, not the last frame's, so a slow drift adds up
    // until it passes the tolerance.
    if (appliedOnce_ && Same(now, applied_)) return;
    // Castle shapes are left out on purpose: a change in them alone gives false, and the camera
    // glides. The first framing counts as a screen change.
    const bool screenChanged = !appliedOnce_ || now.width != applied_.width ||
                               now.height != applied_.height ||
                               !Near(now.bands.trayTop, applied_.bands.trayTop) ||
                               !Near(now.bands.topBar, applied_.bands.topBar) ||
                               !Near(now.bands.clearTop, applied_.bands.clearTop);
    Reframe(screenChanged);
}

void CameraFraming::Reframe(bool jump) {
    // Gathered again even when Update has just done so, because Reframe can also be called
    // directly. Storing it keeps the next Update from repeating the work.
    applied_ = Current();
    appliedOnce_ = true;
    // A screen without height would divide by zero; 0.5625 is the 9:16 portrait shape.
    const float aspect = applied_.height > 0 ? static_cast<float>(applied_.width) /
                                                   static_cast<float>(applied_.height)
                                             : 0.5625f;
    match_ = MatchFraming(aspect, applied_.bands, applied_.player, applied_.enemy);
    before_ = BeforeMatchFraming(aspect, applied_.bands, applied_.player, applied_.enemy);
    // The field of view is taken from the match pose in both modes.
    if (auto* cam = GetComponent<engine::Camera>()) cam->fieldOfView = match_.fieldOfView;
    CameraController* cc = controller;
    if (!cc) return;
    auto place = [](engine::GameObject* o, const Vector3& p) {
        if (o) o->transform().SetPosition(p);
    };
    place(cc->inGamePosition, match_.position);
    place(cc->inGameLookAt, match_.lookAt);
    place(cc->beforGamePosition, before_.position);
    place(cc->beforGameLookAt, before_.lookAt);
    // The match is over: the camera stays where it ended.
    if (!cc->enabled()) return;
    if (jump && cc->tr) {
        // A new screen shape: no glide through framings meant for another one.
        const CameraPose& pose = cc->cameraMode == CameraMode::InGame ? match_ : before_;
        cc->tr->SetPosition(pose.position);
        cc->tr->SetRotation(engine::math::LookRotation(pose.lookAt - pose.position));
    }
    // The mode itself does not change. The call comes last, when the points and any jump are
    // already in place.
    cc->SetMode(cc->cameraMode);
}

}  // namespace game
