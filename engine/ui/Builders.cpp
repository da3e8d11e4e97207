/*
 * Assembles ready-made UI objects from a GameObject and its components. The builders stack: images
 * and texts start from a plain rect, and a button is an image with a Button component and, if
 * labelled, a text child. Values that a builder fixes itself can be changed afterwards through the
 * returned component.
 */
#include "engine/ui/Builders.h"

namespace engine::ui {

Canvas* CreateCanvas(const std::string& name, int sortingOrder, float match, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    // Added before the Canvas, whose Awake adds a RectTransform only when it finds none.
    go->AddComponent<RectTransform>();
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = match;
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

RectTransform* CreateRect(Transform* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name, parent);
    return go->AddComponent<RectTransform>();
}

Image* CreateImage(Transform* parent, const std::string& name, SpritePtr sprite,
                   const Color& color) {
    RectTransform* rt = CreateRect(parent, name);
    auto* image = rt->gameObject().AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    // With a null sprite or one without borders the image keeps its default type.
    if (sprite && sprite->hasBorder()) image->type = Image::Type::Sliced;
    return image;
}

Text* CreateText(Transform* parent, const std::string& name, const std::string& str, float fontSize,
                 const Color& color, TextAnchor alignment) {
    RectTransform* rt = CreateRect(parent, name);
    auto* text = rt->gameObject().AddComponent<Text>();
    text->text = str;
    text->fontSize = fontSize;
    text->color = color;
    text->alignment = alignment;
    // Bold and the outline are not parameters; a caller wanting plain text resets them on the
    // result.
    text->bold = true;
    text->effect = Text::Effect::Outline;
    text->effectColor = {0.f, 0.f, 0.f, 0.75f};
    text->effectDistance = {2.f, 2.f};
    return text;
}

Button* CreateButton(Transform* parent, const std::string& name, const std::string& label,
                     Vector2 size, const Color& color, float fontSize, SpritePtr sprite) {
    Image* image = CreateImage(parent, name, std::move(sprite), color);
    image->rectTransform().sizeDelta = size;
    auto* button = image->gameObject().AddComponent<Button>();
    // The same graphic that Button::Awake looks for on this object when none is set.
    button->targetGraphic = image;
    // An empty label creates no child object at all.
    if (!label.empty()) {
        Text* text = CreateText(&image->transform(), "Label", label, fontSize);
        text->rectTransform().Stretch();
    }
    return button;
}

}  // namespace engine::ui
