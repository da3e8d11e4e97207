/*
 * Builds the shared UI pieces as small trees of rects, images and texts under a parent given by
 * the caller. Each builder creates its objects, places or stretches them, and hands back the piece
 * or its root for later changes. The images of coins and button faces have raycasts turned off,
 * and a big button takes the pointer through one transparent image that holds its look. BigButton
 * composes ButtonFace and Label, and PlaceLandscape later works on the Button it returned.
 */
#include "content/UiKit.h"

#include "game/framework/AnimationPopup.h"
#include "game/framework/PanelSafeArea.h"
#include "game/framework/UIGradientScript.h"
#include "game/hud/LandscapePlace.h"

namespace content::ui {

using namespace engine;
using namespace engine::ui;

namespace {
// Moves each colour channel the fraction k of its way to 1 and keeps alpha: a channel of 0.4 with
// k = 0.35 becomes 0.4 + 0.6 * 0.35 = 0.61.
Color Lighter(const Color& c, float k) {
    return Color(c.x + (1.f - c.x) * k, c.y + (1.f - c.y) * k, c.z + (1.f - c.z) * k, c.w);
}
}  // namespace

RectTransform* SafeArea(Transform* parent) {
    RectTransform* safe = CreateRect(parent, "Safe Area");
    safe->Stretch();
    safe->gameObject().AddComponent<game::framework::PanelSafeArea>();
    return safe;
}

Image* Panel(Transform* parent, const std::string& name, Vector2 anchor, Vector2 position,
             Vector2 size, const Color& color, float radius) {
    Image* img = CreateImage(parent, name, Sprite::RoundedRect(radius), color);
    img->rectTransform().Place(anchor, position, size);
    return img;
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, float fontSize,
            Vector2 anchor, Vector2 position, Vector2 size, const Color& color, TextAnchor align) {
    Text* t = CreateText(parent, name, text, fontSize, color, align);
    t->rectTransform().Place(anchor, position, size);
    // Text wider than the box runs past its sides instead of wrapping, so the width of `size`
    // aligns the text but does not limit it.
    t->horizontalOverflow = Text::Wrap::Overflow;
    t->effectDistance = {3.f, 3.f};
    t->effectColor = {0.05f, 0.07f, 0.15f, 0.9f};
    return t;
}

// Three nested images sized from d: for d = 100 the face is 80 across and shifted by 4, and the
// mark is 16 by 44. None of them takes raycasts, so a coin laid over a button leaves the press to
// the button.
GameObject* Coin(Transform* parent, const std::string& name, Vector2 anchor, Vector2 position,
                 float d) {
    Image* outer = CreateImage(parent, name, Sprite::Circle(128), palette::kGoldShade);
    outer->raycastTarget = false;
    outer->rectTransform().Place(anchor, position, {d, d});
    Image* inner = CreateImage(&outer->transform(), "Face", Sprite::Circle(128), palette::kGold);
    inner->raycastTarget = false;
    inner->rectTransform().Place({0.5f, 0.5f}, {0.f, d * 0.04f}, {d * 0.8f, d * 0.8f});
    Image* mark =
        CreateImage(&inner->transform(), "Mark", Sprite::RoundedRect(4.f), palette::kGoldShade);
    mark->raycastTarget = false;
    mark->rectTransform().Place({0.5f, 0.5f}, {0.f, 0.f}, {d * 0.16f, d * 0.44f});
    return &outer->gameObject();
}

Image* GradientFill(Transform* parent, const std::string& name, const Color& bottom,
                    const Color& top, const std::string& id) {
    Image* img = CreateImage(parent, name, nullptr, colors::white);
    img->rectTransform().Stretch();
    auto* g = img->gameObject().AddComponent<game::framework::UIGradientScript>();
    g->uniqueID = id;
    g->quality = 64;
    // Key positions run from 0 at the bottom to 1 at the top; swapping the two colours turns the
    // gradient over.
    g->gradient.keys = {{0.f, bottom}, {1.f, top}};
    return img;
}

GameObject* ButtonFace(Transform* button, const std::string& name, const Color& face,
                       const Color& shade, float radius) {
    RectTransform* group = CreateRect(button, name);
    group->Stretch();
    Image* base = CreateImage(&group->transform(), "Base", Sprite::RoundedRect(radius), shade);
    base->rectTransform().Stretch();
    base->raycastTarget = false;
    Image* top = CreateImage(&group->transform(), "Face", Sprite::RoundedRect(radius), face);
    // The inset of 10 units uncovers a strip of the darker base, which gives the button its
    // thickness.
    top->rectTransform().Stretch({0.f, 10.f, 0.f, 0.f});
    top->raycastTarget = false;
    Image* shine = CreateImage(&top->transform(), "Shine", Sprite::RoundedRect(radius * 0.7f),
                               Lighter(face, 0.35f));
    // The shine covers the upper 45% of the face, less 10 units at each side and 8 at the top. On
    // a face 110 high it runs from 60.5 to 102.
    shine->rectTransform().anchorMin = {0.f, 0.55f};
    shine->rectTransform().anchorMax = {1.f, 1.f};
    shine->rectTransform().SetOffsets({10.f, 0.f}, {-10.f, -8.f});
    shine->color.w = 0.55f;
    shine->raycastTarget = false;
    return &group->gameObject();
}

Button BigButton(Transform* parent, const std::string& name, const std::string& label,
                 Vector2 anchor, Vector2 position, Vector2 size, const Color& face,
                 const Color& shade, float fontSize) {
    Button b;
    RectTransform* root = CreateRect(parent, name);
    root->Place(anchor, position, size);
    root->pivot = {0.5f, 0.5f};  // squash and pop about the middle; `position` is the centre
    b.root = &root->gameObject();
    b.root->AddComponent<game::framework::AnimationPopup>();
    // The hit area: a transparent image the size of the button.
    Image* hit = CreateImage(&root->transform(), "Button", nullptr, colors::clear);
    hit->rectTransform().Stretch();
    // The popup component sits on the root and the click component on this child, so each has an
    // object of its own. The look and the label hang below this one and follow both.
    b.click = hit->gameObject().AddComponent<game::framework::ButtonClick>();
    GameObject* faceGroup = ButtonFace(&hit->transform(), "Look", face, shade, size.y * 0.3f);
    // Finds the raised image by the name ButtonFace gives it; renaming that child there breaks
    // this lookup, whose result is used without a null check.
    b.face = faceGroup->transform().Find("Face")->gameObject().GetComponent<Image>();
    // Raised by 5, half of the face's 10 unit inset, so the text is centred on the raised face and
    // not on the whole button.
    b.label = Label(&hit->transform(), "Label", label, fontSize, {0.5f, 0.5f}, {0.f, 5.f}, size);
    return b;
}

// Needs a button whose root is set; the label may be null.
void PlaceLandscape(const Button& b, Vector2 anchor, Vector2 centre, Vector2 size) {
    game::LandscapePlace::On(*b.root->GetComponent<RectTransform>(),
                             {anchor, anchor, {0.5f, 0.5f}, centre, size});
    if (b.label) {
        RectTransform& label = b.label->rectTransform();
        // Only the width changes, to match the new button; anchors, pivot, offset and height
        // repeat the label's present values.
        game::LandscapePlace::On(label, {label.anchorMin,
                                         label.anchorMax,
                                         label.pivot,
                                         label.anchoredPosition,
                                         {size.x, label.sizeDelta.y}});
    }
}

}  // namespace content::ui
