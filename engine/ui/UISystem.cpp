/*
 * Walks the element trees of the root canvases in draw order, and uses that same walk for drawing,
 * hit testing and a survey of press targets and texts, so what is drawn last is what a press meets
 * first. EarlyUpdate turns finger and mouse state into Press and Release calls, which raycast,
 * search up the hierarchy for a handler and send it events. The records in pointers_ tie a release
 * to its press and answer the queries that the static EventSystem calls forward to the current
 * world's system.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <set>

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

Vector2 ScreenSize() {
    return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

// Visits an element before its children, so a child comes later in draw order and lands on top of
// its parent. Alpha and blocks are passed by value: a group's changes reach its descendants but
// not its siblings.
template <class F>
void WalkNode(const Transform& t, const UILayout& layout, float alpha, bool blocks, F& visit) {
    const GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    if (const auto* g = go.GetComponent<CanvasGroup>(); g && g->isActiveAndEnabled()) {
        // The reset must come before the group's own values are applied. A group of alpha 0.5
        // inside another of 0.5 gives 0.25; with ignoreParentGroups it gives 0.5, and its own
        // blocksRaycasts alone decides blocks.
        if (g->ignoreParentGroups) {
            alpha = 1.f;
            blocks = true;
        }
        alpha *= std::clamp(g->alpha, 0.f, 1.f);
        blocks = blocks && g->blocksRaycasts;
    }
    visit(go, layout, alpha, blocks);
    for (const Transform* child : t.children())
        if (child->gameObject().activeInHierarchy())
            WalkNode(*child, ChildLayout(layout, *child), alpha, blocks, visit);
}

template <class F>
void ForEachGraphic(const GameObject& go, F&& f) {
    for (const auto& c : go.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) f(*g);
}

// The hit object or its nearest ancestor with an active, enabled handler of kind I.
template <class I>
GameObject* FindHandler(GameObject* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return &t->gameObject();
    return nullptr;
}

// Calls every handler of kind I on `target`; a handler may switch off or destroy the others.
template <class I, class F>
void Send(GameObject* target, F&& call) {
    if (!target) return;
    // Gathered first (in place for the usual few, so a tap allocates nothing).
    constexpr size_t kInPlace = 8;
    // Held as Ref and read back just before each call, so a handler destroyed by an earlier one
    // reads as null and is skipped. With ten handlers, eight fill the array and indices 8 and 9
    // map to more[0] and more[1].
    Ref<Component> inPlace[kInPlace];
    std::vector<Ref<Component>> more;
    size_t n = 0;
    for (const auto& c : target->components())
        if (dynamic_cast<I*>(c.get())) {
            if (n < kInPlace)
                inPlace[n] = c.get();
            else
                more.emplace_back(c.get());
            ++n;
        }
    for (size_t i = 0; i < n; ++i) {
        Component* c = i < kInPlace ? inPlace[i].get() : more[i - kInPlace].get();
        if (c && c->isActiveAndEnabled()) call(dynamic_cast<I*>(c));
    }
}

}  // namespace

UISystem::UISystem(World* world) {
    if (!world) world = World::current();
    if (!world) return;
    for (GameObject* go : world->objects())
        for (Canvas* c : go->GetComponents<Canvas>())
            if (c->isActiveAndEnabled()) Register(c);
}

UISystem::~UISystem() {
    Renderer::RemoveOverlay(this);
}

void UISystem::Register(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.push_back(canvas);
}

void UISystem::Unregister(Canvas* canvas) {
    // The list holds plain pointers that SortCanvases dereferences, so a canvas must be removed
    // here before it is destroyed.
    std::erase(canvases_, canvas);
}

void UISystem::SortCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    // Nested canvases are left out because WalkNode reaches them as children of their root;
    // listing them too would visit them twice.
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // Insertion sort: stable like std::stable_sort for the few canvases there are, without its
    // temporary buffer.
    auto before = [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->order() < b->order();
    };
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && before(out[j], out[j - 1]); --j)
            std::swap(out[j], out[j - 1]);
}

// Each walk in progress owns the slot at its depth: the outer walk uses slot 0, and a walk started
// inside visit takes slot 1 instead of clearing the list being iterated. A slot is added when a
// depth is first reached, and the decrement at the end frees it for reuse.
template <class F>
void UISystem::Walk(Vector2 screen, F&& visit) const {
    if (walkDepth_ == walkCanvases_.size()) walkCanvases_.emplace_back();
    std::vector<Canvas*>& sorted = walkCanvases_[walkDepth_++];
    SortCanvases(sorted);
    for (Canvas* c : sorted)
        WalkNode(c->transform(), c->RootLayout(screen), 1.f, true, visit);
    --walkDepth_;
}

void UISystem::BuildOverlay(DrawList2D& out, int screenWidth, int screenHeight) {
    Vector2 screen{static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    Walk(screen, [&](const GameObject& go, const UILayout& layout, float alpha, bool) {
        // Fully faded elements are skipped here but not in the raycasts, which ignore alpha: an
        // invisible group still takes presses unless its blocksRaycasts is off.
        if (alpha <= 0.f) return;
        ForEachGraphic(go, [&](const Graphic& g) {
            Color multiply = g.tint();
            multiply.w *= alpha;
            UIPainter painter(out, layout, multiply);
            g.Populate(painter, layout.rect);
        });
    });
}

std::vector<GameObject*> UISystem::RaycastAll(Vector2 point) const {
    std::vector<GameObject*> hits;
    Walk(ScreenSize(), [&](const GameObject& go, const UILayout& layout, float, bool blocks) {
        Vector2 local;
        if (!blocks || !layout.ToLocal(point, local) || !layout.rect.Contains(local)) return;
        bool hit = false;
        ForEachGraphic(go, [&](const Graphic& g) {
            if (g.raycastTarget) hit = true;
        });
        if (hit) hits.push_back(const_cast<GameObject*>(&go));
    });
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* UISystem::Raycast(Vector2 point) const {
    // The last target the walk meets is drawn on top: RaycastAll's first.
    GameObject* top = nullptr;
    Walk(ScreenSize(), [&](const GameObject& go, const UILayout& layout, float, bool blocks) {
        // The point test first: it is cheap and rules out almost every element.
        Vector2 local;
        if (!blocks || !layout.ToLocal(point, local) || !layout.rect.Contains(local)) return;
        ForEachGraphic(go, [&](const Graphic& g) {
            if (g.raycastTarget) top = const_cast<GameObject*>(&go);
        });
    });
    return top;
}

namespace {

// The screen box around a layout's rectangle (turned or not).
Rect ScreenBox(const UILayout& layout) {
    const Rect& r = layout.rect;
    Vector2 lo(1e9f), hi(-1e9f);
    for (Vector2 corner : {Vector2(r.x, r.y), Vector2(r.x + r.width, r.y),
                           Vector2(r.x, r.y + r.height), Vector2(r.x + r.width, r.y + r.height)}) {
        const Vector2 p = layout.ToScreen(corner);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

void UISystem::Census(std::vector<PressTarget>& targets, std::vector<ShownText>& texts) const {
    targets.clear();
    texts.clear();
    Walk(ScreenSize(), [&](const GameObject& go, const UILayout& layout, float alpha, bool blocks) {
        if (alpha <= 0.f) return;
        bool hit = false;
        ForEachGraphic(go, [&](const Graphic& g) {
            if (g.raycastTarget) hit = true;
            // (A text scaled to nothing, waiting to pop in, is not drawn.)
            const auto* text = dynamic_cast<const Text*>(&g);
            // The em in screen pixels: a fontSize of 32 at a pixelScale of 0.5 gives 16. Texts are
            // gathered before the hit check below, because they count even when nothing can press
            // them.
            const float pixels = text ? text->fontSize * layout.pixelScale() : 0.f;
            if (text && !text->text.empty() && g.color.w * alpha > 0.f && pixels > 0.5f)
                texts.push_back({&go, text, ScreenBox(layout), pixels});
        });
        if (!hit || !blocks) return;
        auto* self = const_cast<GameObject*>(&go);
        // Same preference as in Press: a pointer-down handler anywhere up the hierarchy wins over
        // a nearer click handler.
        const GameObject* handler = FindHandler<IPointerDownHandler>(self);
        if (!handler) handler = FindHandler<IPointerClickHandler>(self);
        if (!handler) return;
        const Rect box = ScreenBox(layout);
        auto same = std::find_if(targets.begin(), targets.end(),
                                 [handler](const PressTarget& t) { return t.handler == handler; });
        if (same == targets.end()) {
            targets.push_back({handler, box});
            return;
        }
        // Hit areas of one handler make one target.
        const Rect& was = same->rect;
        // Boxes spanning x 10 to 30 and x 25 to 60 merge into one at x 10 with width 50.
        const Vector2 lo = glm::min(Vector2(box.x, box.y), Vector2(was.x, was.y));
        const Vector2 hi = glm::max(Vector2(box.x + box.width, box.y + box.height),
                                    Vector2(was.x + was.width, was.y + was.height));
        same->rect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    });
    // A target under something else that takes the press (a dimmed screen under a card) is
    // out of reach.
    std::erase_if(targets, [this](const PressTarget& t) {
        // Probes the middle of the box: one at x 100, y 40, sized 60 by 20, is tested at (130,
        // 50). This waits for the finished walk, since hit areas met later can still widen a
        // target's box.
        GameObject* top =
            Raycast({t.rect.x + t.rect.width * 0.5f, t.rect.y + t.rect.height * 0.5f});
        const GameObject* handler = FindHandler<IPointerDownHandler>(top);
        if (!handler) handler = FindHandler<IPointerClickHandler>(top);
        return handler != t.handler;
    });
}

bool UISystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId < 0) return Raycast(Input::mousePosition()) != nullptr;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (t.fingerId == pointerId) return Raycast(t.position) != nullptr;
    }
    return false;
}

bool UISystem::PressStartedOnUI(int pointerId) const {
    // All negative ids share the mouse's entry, -1. A released pointer keeps its answer until the
    // next EarlyUpdate.
    auto it = pointers_.find(pointerId < 0 ? -1 : pointerId);
    return it != pointers_.end() && it->second.startedOnUI;
}

void UISystem::Press(int id, Pointer& p, Vector2 pos) {
    GameObject* hit = Raycast(pos);
    p.pressed = true;
    p.startedOnUI = hit != nullptr;
    p.position = p.pressPosition = pos;
    p.pressHit = hit;
    p.pressTarget = nullptr;
    if (hit) pressStartedOnUIThisFrame_ = true;
    // startedOnUI and the frame flag are already set, so queries about the mouse work even while a
    // finger drives it; only the events are held back.
    if (p.emulated || !hit) return;
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    PointerEventData e;
    e.pointerId = id;
    e.position = e.pressPosition = pos;
    e.pointerPress = down ? down : FindHandler<IPointerClickHandler>(hit);
    e.pointerCurrentRaycast = hit;
    p.pressTarget = e.pointerPress;
    Send<IPointerDownHandler>(down, [&](IPointerDownHandler* h) { h->OnPointerDown(e); });
}

void UISystem::Release(int id, Pointer& p, Vector2 pos, bool canceled) {
    p.pressed = false;
    p.position = pos;
    // Null when the press missed the UI or its object has since been destroyed; then neither up
    // nor click follows.
    GameObject* pressHit = p.pressHit.get();
    if (p.emulated || !pressHit) return;
    PointerEventData e;
    e.pointerId = id;
    e.position = pos;
    e.pressPosition = p.pressPosition;
    e.pointerPress = p.pressTarget.get();
    e.pointerCurrentRaycast = Raycast(pos);
    // The up event goes to where the press began, even if the pointer has left it, so a handler
    // that reacted to the press can finish.
    Send<IPointerUpHandler>(FindHandler<IPointerUpHandler>(pressHit),
                            [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
    if (canceled) return;
    // A click needs the release over the same handler that the press found.
    GameObject* click = FindHandler<IPointerClickHandler>(pressHit);
    // Handlers are compared, not hit objects: pressing a button's icon and releasing on its frame
    // still clicks, while sliding off to another button does not.
    if (click && click == FindHandler<IPointerClickHandler>(e.pointerCurrentRaycast))
        Send<IPointerClickHandler>(click, [&](IPointerClickHandler* h) { h->OnPointerClick(e); });
}

void UISystem::EarlyUpdate() {
    pressStartedOnUIThisFrame_ = false;
    // Presses that ended last frame are forgotten now (the mouse's entry is reset in place).
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        // A pointer released last frame was kept until now so that PressStartedOnUI could still
        // answer during the frame of its release.
        if (it->second.pressed) {
            ++it;
        } else if (it->first == -1) {
            it->second = Pointer{};
            ++it;
        } else {
            it = pointers_.erase(it);
        }
    }

    bool touchBegan = false;
    std::set<int> present;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        present.insert(t.fingerId);
        Pointer& p = pointers_[t.fingerId];
        p.position = t.position;
        bool ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A finger that came and went within one frame shows only its end.
        if (t.phase == TouchPhase::Began || (ending && !p.pressed)) {
            Press(t.fingerId, p, t.position);
            touchBegan = true;
        }
        // Press above may have just set pressed, so a one-frame tap gets its down, up and click in
        // this same pass; a canceled one gets no click.
        if (ending && p.pressed)
            Release(t.fingerId, p, t.position, t.phase == TouchPhase::Canceled);
    }
    // Fingers that vanished without ending (input reset) are dropped without events.
    std::erase_if(pointers_,
                  [&](const auto& kv) { return kv.first >= 0 && !present.count(kv.first); });

    Pointer& m = pointers_[-1];
    Vector2 pos = Input::mousePosition();
    m.position = pos;
    bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
    auto press = [&] {
        // The first finger also drives the mouse; its events already went out as a touch.
        m.emulated = touchBegan;
        Press(-1, m, pos);
    };
    auto release = [&] {
        if (m.pressed) Release(-1, m, pos, false);
    };
    if (down && up && Input::GetMouseButton(0)) {
        release();  // released, then pressed again within the frame
        press();
    } else {
        // With the button no longer held, down and up in one frame mean a quick click, so the
        // press goes first.
        if (down) press();
        if (up) release();
    }
}

void UISystem::OnSceneUnloaded() {
    pointers_.clear();
    pressStartedOnUIThisFrame_ = false;
}

UISystem* EventSystem::current() {
    World* w = World::current();
    // Looked up on each call, so the answers follow the current world; without a world or a
    // UISystem in it, the queries below return false.
    return w ? w->GetSystem<UISystem>() : nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    UISystem* ui = current();
    return ui && ui->IsPointerOverGameObject(pointerId);
}

bool EventSystem::PressStartedOnUI(int pointerId) {
    UISystem* ui = current();
    return ui && ui->PressStartedOnUI(pointerId);
}

bool EventSystem::pressStartedOnUIThisFrame() {
    UISystem* ui = current();
    return ui && ui->pressStartedOnUIThisFrame();
}

}  // namespace engine::ui
