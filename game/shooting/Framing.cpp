#include "game/shooting/Framing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

using engine::Vector3;

namespace {

// No target closer than this in front of the camera (the near plane and some air).
constexpr float kMinDepth = 2.f;
// How far back the search goes when nothing fits.
constexpr float kFarthest = 400.f;
// The sky shown between the horizon and the top bar, as a share of the view's height.
constexpr float kSkyStrip = 0.05f;
// Room over the opponent's castle for its health display, as a share of the view's height.
constexpr float kHealthRoom = 0.09f;
// The highest the opponent's castle's foot shows (normalised device units).
constexpr float kEnemyFootHighest = 0.3f;
// The player's health display over its top storey, in world units at the castle.
constexpr float kHealthAbove = 1.6f;
// The before-match view looks down from high on the player's right.
const Vector3 kBeforeForward{-11.f, -37.f, 28.f};
// On a landscape screen it looks across the field, so the castles stand left and right.
const Vector3 kBeforeForwardWide{-30.f, -26.f, 6.f};

struct Basis {
    Vector3 f, r, u;
};

Basis BasisFor(const Vector3& forward) {
    Basis b;
    b.f = glm::normalize(forward);
    b.r = glm::normalize(glm::cross(engine::math::kUp, b.f));
    b.u = glm::cross(b.f, b.r);
    return b;
}

float NdcY(float viewport) {
    return viewport * 2.f - 1.f;
}

void AddBox(std::vector<FramingTarget>& out, const Box& box, const ViewRect& rect) {
    if (box.empty()) return;
    for (const Vector3& c : box.Corners())
        out.push_back({c, rect});
}

}  // namespace

std::vector<Vector3> Box::Corners() const {
    std::vector<Vector3> c;
    c.reserve(8);
    for (int i = 0; i < 8; ++i)
        c.emplace_back(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z);
    return c;
}

CameraPose FitTargets(const Vector3& forward, float fieldOfView, float aspect,
                      const std::vector<FramingTarget>& targets, const std::vector<SightLine>& over,
                      Settle settle) {
    CameraPose pose;
    pose.fieldOfView = fieldOfView;
    const Basis b = BasisFor(forward);
    const float tanV = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float tanH = tanV * (aspect > 0.f ? aspect : 1.f);
    auto local = [&b](const Vector3& p) {
        return Vector3(glm::dot(b.r, p), glm::dot(b.u, p), glm::dot(b.f, p));
    };
    // With the camera at cf along the forward axis, a target at depth d = pf - cf asks for the
    // camera's right coordinate cr in [pr - x1 tanH d, pr - x0 tanH d] (and the same upwards):
    // every bound is a line in cf. A low bound under every high one leaves room, and each such
    // pair is one linear condition on cf alone, so the distances that fit form one interval;
    // the nearest of them is taken.
    struct Line {
        float a, b;  // a + b cf
        float At(float cf) const { return a + b * cf; }
    };
    std::vector<Line> loR, hiR, loU, hiU;
    float cfHi = kFarthest, cfLo = -kFarthest;
    for (const FramingTarget& t : targets) {
        const Vector3 p = local(t.point);
        const ViewRect& r = t.rect;
        // pr - x tanH (pz - cf) = (pr - x tanH pz) + x tanH cf
        loR.push_back({p.x - r.x1 * tanH * p.z, r.x1 * tanH});
        hiR.push_back({p.x - r.x0 * tanH * p.z, r.x0 * tanH});
        loU.push_back({p.y - r.y1 * tanV * p.z, r.y1 * tanV});
        hiU.push_back({p.y - r.y0 * tanV * p.z, r.y0 * tanV});
        cfHi = std::min(cfHi, p.z - kMinDepth);
    }
    // A sight line: the far point shows over the near one when the camera stands above the
    // line through them, a low bound on cu that is a line in cf too.
    for (const SightLine& s : over) {
        const Vector3 p = local(s.nearPoint), q = local(s.farPoint);
        if (std::abs(p.z - q.z) < 1e-4f) continue;
        const float k = 1.f / (p.z - q.z);
        loU.push_back({(q.y * p.z - p.y * q.z) * k, -(q.y - p.y) * k});
    }
    bool fits = true;
    auto pairUp = [&](const std::vector<Line>& lo, const std::vector<Line>& hi) {
        for (const Line& l : lo)
            for (const Line& h : hi) {
                // l.a + l.b cf <= h.a + h.b cf
                const float coeff = l.b - h.b, rhs = h.a - l.a;
                if (std::abs(coeff) < 1e-7f) {
                    if (rhs < -1e-5f) fits = false;
                } else if (coeff > 0.f) {
                    cfHi = std::min(cfHi, rhs / coeff);
                } else {
                    cfLo = std::max(cfLo, rhs / coeff);
                }
            }
    };
    pairUp(loR, hiR);
    pairUp(loU, hiU);
    if (cfLo > cfHi) fits = false;
    const float cf = fits ? cfHi : std::max(-kFarthest, std::min(cfHi, cfLo));
    auto range = [cf](const std::vector<Line>& lo, const std::vector<Line>& hi) {
        float l = -std::numeric_limits<float>::max(), h = std::numeric_limits<float>::max();
        for (const Line& x : lo)
            l = std::max(l, x.At(cf));
        for (const Line& x : hi)
            h = std::min(h, x.At(cf));
        if (lo.empty() || hi.empty()) l = h = lo.empty() ? (hi.empty() ? 0.f : h) : l;
        return std::pair{l, h};
    };
    const auto [l, h] = range(loR, hiR);
    const auto [lu, hu] = range(loU, hiU);
    const float cr = (l + h) * 0.5f;
    // Highest in its room puts what it frames lowest on the view.
    const float cu = settle == Settle::Low && fits ? hu : (lu + hu) * 0.5f;
    pose.position = b.r * cr + b.u * cu + b.f * cf;
    pose.lookAt = pose.position + b.f * 10.f;
    pose.fits = fits;
    return pose;
}

bool TrayDocksToSide(float aspect) {
    return aspect > 1.f;
}

float FramingFieldOfView(float aspect) {
    if (aspect <= 0.f) return 55.f;
    if (aspect < 1.f) {
        // 55 degrees high on the 9:16 reference phone; narrower phones keep its width of view.
        const float halfAcross = std::tan(glm::radians(27.5f)) * (9.f / 16.f);
        const float v = glm::degrees(2.f * std::atan(halfAcross / aspect));
        return std::max(55.f, v);
    }
    return std::max(40.f, 55.f / std::pow(aspect, 0.6f));
}

CameraPose MatchFraming(float aspect, const ScreenBands& bands, const CastleShape& player,
                        const CastleShape& enemy) {
    const float fov = FramingFieldOfView(aspect);
    const float tanV = std::tan(glm::radians(fov) * 0.5f);
    // The pitch puts the horizon a strip of sky under the top bar.
    const float horizon = NdcY(std::clamp(bands.topBar - kSkyStrip, 0.55f, 0.98f));
    const float pitch = std::atan(horizon * tanV);
    const Vector3 forward(0.f, -std::sin(pitch), std::cos(pitch));
    const bool docked = TrayDocksToSide(aspect);
    std::vector<FramingTarget> targets;
    // The opponent's castle: whole, under the horizon with room for its health over it.
    ViewRect far{-0.9f, -1.f, 0.9f, horizon - 2.f * kHealthRoom};
    // The player's top storey and its archers: whole across and above the tray, as low as
    // that allows, so the field between the castles gets the most of the view.
    ViewRect nearTop{-0.95f, NdcY(bands.trayTop + 0.02f), 0.95f, horizon - 2.f * kHealthRoom};
    if (docked) {
        // The tray is docked to a side: the castles keep to the middle, clear of it, and the
        // player's top storey may come down to the bottom.
        const float k = std::clamp(bands.trayClearHalf * 2.f - 0.04f, 0.1f, 0.95f);
        far.x0 = -k, far.x1 = k;
        nearTop.x0 = -k, nearTop.x1 = k;
        nearTop.y0 = -0.96f;
    }
    AddBox(targets, enemy.whole, far);
    AddBox(targets, player.topStorey, nearTop);
    // The opponent's foot no higher than the upper third, so the field between the castles
    // keeps its share of the view.
    if (!enemy.whole.empty()) {
        ViewRect foot = far;
        foot.y1 = std::min(far.y1, kEnemyFootHighest);
        Box front = enemy.whole;
        front.max.y = front.min.y;
        front.max.z = front.min.z;
        AddBox(targets, front, foot);
    }
    // The opponent's castle shows over the player's top storey, its archers and their health
    // display, so that neither hides the other: a sight line from its foot over the storey.
    std::vector<SightLine> over;
    if (!player.topStorey.empty() && !enemy.whole.empty()) {
        const Vector3 nearTopEdge(0.f, player.topStorey.max.y + kHealthAbove,
                                  player.topStorey.max.z);
        over.push_back({nearTopEdge, Vector3(0.f, enemy.whole.min.y, enemy.whole.min.z)});
    }
    CameraPose pose = FitTargets(forward, fov, aspect, targets, over, Settle::Low);
    // The field's middle line stays in the middle of the view.
    pose.position.x = 0.f;
    pose.lookAt = pose.position + forward * 10.f;
    return pose;
}

CameraPose BeforeMatchFraming(float aspect, const ScreenBands& bands, const CastleShape& player,
                              const CastleShape& enemy) {
    const float fov = FramingFieldOfView(aspect);
    std::vector<FramingTarget> targets;
    const float top = NdcY(bands.topBar - 0.02f);
    const float bottom = NdcY(bands.clearTop + 0.03f);
    if (aspect >= 1.f) {
        // The controls stand along the bottom left and the shop on the right: the castles side
        // by side above the controls, left of the shop.
        const float right = std::clamp(NdcY(bands.clearRight) - 0.04f, -0.2f, 0.95f);
        const float middle = (right - 0.95f) * 0.5f;
        AddBox(targets, player.whole, {-0.95f, bottom, middle - 0.04f, top});
        AddBox(targets, enemy.whole, {middle + 0.04f, bottom, right, top});
        return FitTargets(kBeforeForwardWide, fov, aspect, targets);
    }
    // A room much wider than tall (over the shop) takes the castles side by side, seen across
    // the field; a taller one the field's length from high on the side.
    const float roomAspect = aspect / std::max(0.05f, bands.topBar - bands.clearTop);
    if (roomAspect > 1.4f) {
        AddBox(targets, player.whole, {-0.95f, bottom, -0.04f, top});
        AddBox(targets, enemy.whole, {0.04f, bottom, 0.95f, top});
        return FitTargets(kBeforeForwardWide, fov, aspect, targets);
    }
    const ViewRect clear{-0.92f, bottom, 0.92f, top};
    AddBox(targets, player.whole, clear);
    AddBox(targets, enemy.whole, clear);
    return FitTargets(kBeforeForward, fov, aspect, targets);
}

Vector3 ProjectToView(const CameraPose& pose, float aspect, const Vector3& world) {
    const Basis b = BasisFor(pose.lookAt - pose.position);
    const Vector3 d = world - pose.position;
    const float depth = glm::dot(b.f, d);
    const float tanV = std::tan(glm::radians(pose.fieldOfView) * 0.5f);
    const float tanH = tanV * (aspect > 0.f ? aspect : 1.f);
    if (depth <= 1e-6f) return Vector3(0.f, 0.f, depth);
    return Vector3(glm::dot(b.r, d) / (depth * tanH), glm::dot(b.u, d) / (depth * tanV), depth);
}

}  // namespace game
