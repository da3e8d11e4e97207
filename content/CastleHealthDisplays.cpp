#include "content/CastleHealthDisplays.h"

#include "engine/render/Color.h"
#include "engine/ui/Builders.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/castles/CastlesManager.h"
#include "game/framework/CanvasModifier.h"
#include "game/framework/CustomPopUp.h"
#include "game/hud/CastleHealthPlace.h"

namespace content {

namespace ui = engine::ui;
using engine::Color;
using engine::HexColor;
using engine::Vector2;

namespace {

constexpr Vector2 kBarSize{300.f, 46.f};

struct Display {
    ui::Image* bar;
    ui::Image* blink;
    ui::Text* text;
    game::CustomPopUp* pulse;
};

Display BuildOne(engine::Transform* canvas, engine::Transform* anchorNode, bool playerSide) {
    const Color sideColour = playerSide ? HexColor(0x3B7DD8) : HexColor(0xE8772E);
    ui::RectTransform* root = ui::CreateRect(canvas, playerSide ? "PlayerHealth" : "EnemyHealth");
    root->sizeDelta = kBarSize + Vector2(70.f, 16.f);
    // Over the castle's top storey, clear of its archers' heads.
    auto* place = root->gameObject().AddComponent<game::CastleHealthPlace>();
    place->side = playerSide ? game::PlayerType::Player : game::PlayerType::AI;
    place->shownWith = anchorNode;
    auto* pulse = root->gameObject().AddComponent<game::CustomPopUp>();

    // Dark rounded frame behind everything, for contrast over grass and sky.
    ui::Image* frame = ui::CreateImage(&root->transform(), "Frame", ui::Sprite::RoundedRect(20.f),
                                       Color(0.08f, 0.09f, 0.12f, 0.72f));
    frame->rectTransform().Stretch();

    // The bar: a dim track and the fill on top of it.
    ui::Image* track = ui::CreateImage(&root->transform(), "Track", ui::Sprite::RoundedRect(14.f),
                                       Color(0.f, 0.f, 0.f, 0.45f));
    track->rectTransform().Place({0.5f, 0.5f}, {28.f, 0.f}, kBarSize);
    ui::Image* bar = ui::CreateImage(
        &root->transform(), "Bar",
        ui::Sprite::VerticalGradient(sideColour * 1.15f, sideColour * 0.8f), ui::colors::white);
    bar->rectTransform().Place({0.5f, 0.5f}, {28.f, 0.f}, kBarSize - Vector2(8.f));
    bar->type = ui::Image::Type::Filled;
    bar->fillMethod = ui::Image::FillMethod::Horizontal;
    bar->fillAmount = 1.f;
    ui::Image* blink = ui::CreateImage(&root->transform(), "Blink", ui::Sprite::RoundedRect(14.f),
                                       Color(1.f, 1.f, 1.f, 0.f));
    blink->rectTransform().Place({0.5f, 0.5f}, {28.f, 0.f}, kBarSize);

    // The side's emblem: a disc for the player, a diamond for the opponent.
    ui::Image* emblem =
        ui::CreateImage(&root->transform(), "Emblem",
                        playerSide ? ui::Sprite::Circle() : ui::Sprite::Solid(), sideColour);
    emblem->rectTransform().Place({0.f, 0.5f}, {36.f, 0.f}, {44.f, 44.f});
    if (!playerSide) {
        emblem->rectTransform().sizeDelta = {34.f, 34.f};
        emblem->transform().SetLocalRotation(engine::math::Euler(0.f, 0.f, 45.f));
    }

    ui::Text* text = ui::CreateText(&root->transform(), "HP", "0", 32.f);
    text->rectTransform().Place({0.5f, 0.5f}, {28.f, 0.f}, kBarSize);
    // A display, not a control: a drag that starts on it still aims.
    for (auto* g : root->gameObject().GetComponentsInChildren<ui::Graphic>(true))
        g->raycastTarget = false;
    return {bar, blink, text, pulse};
}

}  // namespace

void BuildCastleHealthDisplays(game::CastlesManager& cm) {
    // Scaled as the HUD is: from the width on phones, from the height on wider screens.
    ui::Canvas* canvas = ui::CreateCanvas("CastleHealthCanvas", 0);
    canvas->gameObject().AddComponent<game::framework::CanvasModifier>();
    if (cm.playerCanvas) {
        Display d = BuildOne(&canvas->transform(), cm.playerCanvas, true);
        cm.playerHealthBar = d.bar;
        cm.playerWhiteBlink = d.blink;
        cm.playerhpText = d.text;
        cm.playerPopUp = d.pulse;
    }
    if (cm.enemyCanvas) {
        Display d = BuildOne(&canvas->transform(), cm.enemyCanvas, false);
        cm.enemyHealthBar = d.bar;
        cm.enemyWhiteBlink = d.blink;
        cm.enemyhpText = d.text;
        cm.enemyPopUp = d.pulse;
    }
}

}  // namespace content
