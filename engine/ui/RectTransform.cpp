#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

Vector2 UILayout::ToScreen(Vector2 p) const {
    Vector4 s = toScreen * Vector4(p.x, p.y, 0.f, 1.f);
    return {s.x, s.y};
}

bool UILayout::ToLocal(Vector2 screen, Vector2& local) const {
    // Points of the element lie at z = 0, so the x/y columns and the translation suffice,
    // even under a 3D rotation (a card flip).
    float a = toScreen[0][0], b = toScreen[1][0], c = toScreen[0][1], d = toScreen[1][1];
    float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) return false;
    float x = screen.x - toScreen[3][0], y = screen.y - toScreen[3][1];
    local = {(d * x - b * y) / det, (-c * x + a * y) / det};
    return true;
}

float UILayout::pixelScale() const {
    float det = toScreen[0][0] * toScreen[1][1] - toScreen[1][0] * toScreen[0][1];
    return std::sqrt(std::abs(det));
}

UILayout ChildLayout(const UILayout& parent, const Transform& child) {
    const auto* rt = child.gameObject().GetComponent<RectTransform>();
    if (!rt) return parent;
    const Rect& p = parent.rect;
    Vector2 pmin{p.x, p.y}, psize{p.width, p.height};
    Vector2 amin = pmin + rt->anchorMin * psize;
    Vector2 amax = pmin + rt->anchorMax * psize;
    Vector2 size = (amax - amin) + rt->sizeDelta;
    Vector2 pivotPos = amin + (amax - amin) * rt->pivot + rt->anchoredPosition;
    UILayout out;
    out.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    Matrix4 local = math::TRS(Vector3(pivotPos, 0.f), child.localRotation(), child.localScale());
    out.toScreen = parent.toScreen * local;
    return out;
}

namespace {
// The layout of `x` composed from `top` (the topmost canvas, drawn at its root layout) down, or
// from the screen at one unit per pixel when there is no canvas above. Recursion instead of a
// chain of parents keeps a read free of heap allocations.
UILayout LayoutDown(const Transform& x, const Transform* top, Vector2 screen) {
    if (&x == top) return top->gameObject().GetComponent<Canvas>()->RootLayout(screen);
    UILayout above;
    if (const Transform* p = x.parent()) {
        above = LayoutDown(*p, top, screen);
    } else {
        above.toScreen = Matrix4(1.f);
        above.rect = {0, 0, screen.x, screen.y};
    }
    return ChildLayout(above, x);
}
}  // namespace

UILayout LayoutOf(const Transform& t, Vector2 screen) {
    const Transform* rootCanvas = nullptr;
    for (const Transform* x = &t; x; x = x->parent())
        if (x->gameObject().GetComponent<Canvas>()) rootCanvas = x;
    return LayoutDown(t, rootCanvas, screen);
}

static bool AnyCanvasAbove(const Transform& t) {
    for (const Transform* x = &t; x; x = x->parent())
        if (x->gameObject().GetComponent<Canvas>()) return true;
    return false;
}

static Vector2 CurrentScreen() {
    return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

UILayout RectTransform::layout() const {
    return LayoutOf(transform(), CurrentScreen());
}

Rect RectTransform::rect() const {
    return layout().rect;
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
    UILayout l = layout();
    const Rect& r = l.rect;
    return {l.ToScreen({r.x, r.y}), l.ToScreen({r.x, RectYMax(r)}),
            l.ToScreen({RectXMax(r), RectYMax(r)}), l.ToScreen({RectXMax(r), r.y})};
}

Rect RectTransform::screenRect() const {
    auto c = GetWorldCorners();
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
    UILayout l = layout();
    Vector2 local;
    return l.ToLocal(p, local) && l.rect.Contains(local);
}

Vector2 RectTransform::screenPosition() const {
    return layout().ToScreen({0, 0});
}

void RectTransform::SetScreenPosition(Vector2 target) {
    // anchoredPosition enters the placement through the parent's matrix, which is affine in
    // the plane: move by the parent-space difference.
    const Transform* parent = transform().parent();
    UILayout pl = parent ? LayoutOf(*parent, CurrentScreen()) : UILayout{};
    // Where it is now, from the parent's layout just made (a second walk up the chain cost as
    // much again for every anchor each frame); a topmost canvas is laid out from the screen.
    const bool topCanvas = GetComponent<Canvas>() && !(parent && AnyCanvasAbove(*parent));
    Vector2 now =
        parent && !topCanvas ? ChildLayout(pl, transform()).ToScreen({0, 0}) : screenPosition();
    Vector2 a, b;
    if (!pl.ToLocal(now, a) || !pl.ToLocal(target, b)) return;
    anchoredPosition += b - a;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Transform* parent = transform().parent();
    Vector2 psize{0.f};
    if (parent) {
        Rect r = LayoutOf(*parent, CurrentScreen()).rect;
        psize = {r.width, r.height};
    }
    int i = static_cast<int>(axis);
    sizeDelta[i] = size - psize[i] * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    sizeDelta = max - min;
    anchoredPosition = min + sizeDelta * pivot;
}

void RectTransform::Stretch(Vector4 insets) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    SetOffsets({insets.x, insets.y}, {-insets.z, -insets.w});
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

}  // namespace engine::ui
