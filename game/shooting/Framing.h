#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace game {

// An axis-aligned box in world units.
struct Box {
    engine::Vector3 min{0.f}, max{0.f};
    bool empty() const { return !(max.x >= min.x && max.y >= min.y && max.z >= min.z); }
    // The eight corners.
    std::vector<engine::Vector3> Corners() const;
};

// A rectangle of the view in normalised device units: x and y from -1 to 1, y up.
struct ViewRect {
    float x0 = -1.f, y0 = -1.f, x1 = 1.f, y1 = 1.f;
};

// A world point and where on the view it has to show.
struct FramingTarget {
    engine::Vector3 point{0.f};
    ViewRect rect;
};

// The camera a framing asks for: where it stands, where it looks and its vertical field of
// view in degrees.
struct CameraPose {
    engine::Vector3 position{0.f};
    engine::Vector3 lookAt{0.f, 0.f, 1.f};
    float fieldOfView = 55.f;
    bool fits = true;  // false when no position shows every target where it asked
};

// Two world points of which the far one has to show above the near one (so that the near
// one never hides it).
struct SightLine {
    engine::Vector3 nearPoint{0.f}, farPoint{0.f};
};

// Where the room left after the fit puts the view: in its middle, or the framed points as low
// as they may go.
enum class Settle { Centre, Low };

// The nearest camera position, looking along `forward` with `fieldOfView` at `aspect`, that
// shows every target inside its rectangle and every sight line's far point above its near
// one. Each of these bounds the position linearly once the distance along `forward` is fixed,
// so the search runs over that distance alone. Without a solution it reports `fits` false.
CameraPose FitTargets(const engine::Vector3& forward, float fieldOfView, float aspect,
                      const std::vector<FramingTarget>& targets,
                      const std::vector<SightLine>& over = {}, Settle settle = Settle::Centre);

// What the match framing has to keep clear, in the view's 0..1 units from the bottom.
struct ScreenBands {
    float trayTop = 0.3f;   // the top of the card tray, where it runs under the field's middle
    float topBar = 0.88f;   // the bottom of the top bar (level, pause, coins)
    float clearTop = 0.3f;  // before the match: the top of the menu's controls (play, shop)
    // Where the tray is docked to a side: the share of the view's width from its middle to
    // the tray's inner edge, which the castles keep inside.
    float trayClearHalf = 0.18f;
    // Before the match on a landscape screen: where the menu's side column (the shop) begins,
    // from the left; the castles keep left of it.
    float clearRight = 1.f;
};

struct CastleShape {
    Box whole;      // every shown storey
    Box topStorey;  // the highest shown storey with room for its archers over it
};

// The match: from behind and above the player's castle, looking down the field with a strip
// of sky over the horizon under the top bar, the player's top storey and its archers above the
// tray and the opponent's castle whole under the horizon with room for its health over it.
// On a landscape screen the field of view is narrower in height, and a tray docked to a side
// leaves the bottom of the view's middle free.
CameraPose MatchFraming(float aspect, const ScreenBands& bands, const CastleShape& player,
                        const CastleShape& enemy);

// Before the match: high and to the side, both castles whole between the menu's controls and
// the top bar (on a landscape screen, side by side left of the shop).
CameraPose BeforeMatchFraming(float aspect, const ScreenBands& bands, const CastleShape& player,
                              const CastleShape& enemy);

// Whether the tray docks to a side (on a landscape screen) rather than running across the
// bottom.
bool TrayDocksToSide(float aspect);

// The vertical field of view for each screen shape: on portrait screens no narrower across
// than the reference phone shows, on landscape ones a fixed height.
float FramingFieldOfView(float aspect);

// Where `world` shows on the view of `pose` at `aspect`, in normalised device units (z is the
// distance in front of the camera).
engine::Vector3 ProjectToView(const CameraPose& pose, float aspect, const engine::Vector3& world);

}  // namespace game
