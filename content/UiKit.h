#pragma once

#include <string>

#include "engine/ui/Builders.h"
#include "game/framework/ButtonClick.h"

namespace content::ui {

// The screens' look: palette and the few pieces every screen is made of. Sizes are reference
// canvas units (720 x 1280).
namespace palette {
inline const engine::Color kPanel = engine::HexColor(0x1B2540, 0.88f);
inline const engine::Color kPanelEdge = engine::HexColor(0x3C5A8C);
inline const engine::Color kRow = engine::HexColor(0x2A3A5E);
inline const engine::Color kGreen = engine::HexColor(0x4CC94C);
inline const engine::Color kGreenShade = engine::HexColor(0x2C8A34);
inline const engine::Color kBlue = engine::HexColor(0x3B7DD8);
inline const engine::Color kBlueShade = engine::HexColor(0x24528F);
inline const engine::Color kOrange = engine::HexColor(0xE8772E);
inline const engine::Color kGold = engine::HexColor(0xFFC83D);
inline const engine::Color kGoldShade = engine::HexColor(0xC98A12);
inline const engine::Color kRed = engine::HexColor(0xD9443A);
inline const engine::Color kRedShade = engine::HexColor(0x8E2620);
inline const engine::Color kGrey = engine::HexColor(0x7D8596);
inline const engine::Color kGreyShade = engine::HexColor(0x4B5160);
inline const engine::Color kCaption = engine::HexColor(0xA9B8D6);
}  // namespace palette

// A rect filling `parent`, kept inside the device's safe area (notches, rounded corners).
engine::ui::RectTransform* SafeArea(engine::Transform* parent);
// A rounded panel.
engine::ui::Image* Panel(engine::Transform* parent, const std::string& name, engine::Vector2 anchor,
                         engine::Vector2 position, engine::Vector2 size, const engine::Color& color,
                         float radius = 28.f);
// A bold outlined label placed at `anchor` + `position`.
engine::ui::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text,
                        float fontSize, engine::Vector2 anchor, engine::Vector2 position,
                        engine::Vector2 size,
                        const engine::Color& color = engine::ui::colors::white,
                        engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter);
// A gold coin of `diameter`.
engine::GameObject* Coin(engine::Transform* parent, const std::string& name, engine::Vector2 anchor,
                         engine::Vector2 position, float diameter);
// A full-rect vertical gradient (bottom colour to top colour) shared by `id`.
engine::ui::Image* GradientFill(engine::Transform* parent, const std::string& name,
                                const engine::Color& bottom, const engine::Color& top,
                                const std::string& id);

// A chunky button centred at `anchor` + `position`: a darker base under a raised face with a shine,
// and a label. `root` pops in when shown (AnimationPopup), `click` squashes when pressed
// (ButtonClick on the base, which takes the pointer for the whole button).
struct Button {
    engine::GameObject* root = nullptr;
    game::framework::ButtonClick* click = nullptr;
    engine::ui::Image* face = nullptr;
    engine::ui::Text* label = nullptr;
};
Button BigButton(engine::Transform* parent, const std::string& name, const std::string& label,
                 engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                 const engine::Color& face, const engine::Color& shade, float fontSize);
// A second place for the button on a landscape screen: centred at `anchor` + `centre`, sized
// `size` (its label follows).
void PlaceLandscape(const Button& b, engine::Vector2 anchor, engine::Vector2 centre,
                    engine::Vector2 size);
// A raised face (and its base) inside an existing button, for states shown one at a time.
engine::GameObject* ButtonFace(engine::Transform* button, const std::string& name,
                               const engine::Color& face, const engine::Color& shade, float radius);

}  // namespace content::ui
