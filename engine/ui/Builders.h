#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// Builders for screens. Each makes a new object under `parent` with a RectTransform
// (centred, 100 x 100 unless given) and returns its main component; place it afterwards with
// the RectTransform (`Place`, `Stretch`, anchors).

// A root canvas scaled from the 720 x 1280 reference (match 0: follow the width).
Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0, float matchWidthOrHeight = 0.f,
                     Transform* parent = nullptr);
// An empty rectangle (a group or layout node).
RectTransform* CreateRect(Transform* parent, const std::string& name);
// An image; a sprite with borders (RoundedRect) is drawn Sliced.
Image* CreateImage(Transform* parent, const std::string& name, SpritePtr sprite = nullptr,
                   const Color& color = colors::white);
// A text in bold with a dark outline, as the screens use; alignment centre by default.
Text* CreateText(Transform* parent, const std::string& name, const std::string& text,
                 float fontSize, const Color& color = colors::white,
                 TextAnchor alignment = TextAnchor::MiddleCenter);
// A button: a rounded image with a centred label filling it (when `label` is not empty).
Button* CreateButton(Transform* parent, const std::string& name, const std::string& label,
                     Vector2 size, const Color& color, float fontSize = 44.f,
                     SpritePtr sprite = Sprite::RoundedRect(24.f));

}  // namespace engine::ui
