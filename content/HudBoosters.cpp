// The match HUD's abilities: the energy gauge, the hand of ability cards with the next-card
// icon, the feedback texts, and the pool of coins that fly from the end panels.
#include <string>

#include "content/GameScene.h"
#include "content/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "game/framework/AnimationPopup.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/CustomPopUp.h"
#include "game/framework/PopUpAnimator.h"
#include "game/hud/Cards.h"
#include "game/hud/HandGrid.h"
#include "game/hud/TrayDock.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIMoveManager.h"

namespace content {

using namespace engine;
using namespace engine::ui;
namespace fw = game::framework;
namespace pal = ui::palette;

namespace {

// Hand places in reference units from the bottom centre of the screen: three cards, and the
// next-card icon beside them (the side flips with the left-handed layout).
// Cards start above the player's castle health bar along the bottom edge.
constexpr float kCardW = 168.f, kCardH = 200.f;
constexpr float kHandY = 124.f;
constexpr float kPlaceX[3] = {-214.f, -30.f, 154.f};
constexpr float kNextX = 300.f;
constexpr float kGaugeW = 600.f;
// On a landscape screen the tray docks in the thumb's corner, two cards by two (the next card's
// frame in the place the thumb reaches least), the cards a little shorter, under the gauge at
// 0.6 of its size: short enough to stand under the coin counter on a phone, with a thumb's gap
// (16 units, 8 pixels on a phone 390 pixels tall) between the cards.
constexpr float kGridCardH = 180.f, kGridGap = 16.f;
constexpr float kGridX = (kCardW + kGridGap) * 0.5f, kGridLow = 10.f;
constexpr float kGridHigh = kGridLow + kGridCardH + kGridGap;
constexpr Vector2 kGridPlace[3] = {{kGridX, kGridHigh}, {-kGridX, kGridLow}, {kGridX, kGridLow}};
constexpr Vector2 kGridNext = {-kGridX, kGridHigh + 10.f};
constexpr float kGridGaugeY = kGridHigh + kGridCardH + kGridGap, kGaugeScale = 0.6f;
constexpr float kDockW = 2.f * kCardW + kGridGap + 46.f;
constexpr float kDockH = kGridGaugeY + 52.f * kGaugeScale + 8.f;

Image* Tile(Transform* parent, const char* name, Vector2 pos, Vector2 size, const Color& c,
            float radius = 4.f, float angle = 0.f) {
    Image* img = CreateImage(parent, name, Sprite::RoundedRect(radius), c);
    img->rectTransform().Place({0.5f, 0.5f}, pos, size);
    img->raycastTarget = false;
    if (angle != 0.f) img->transform().SetLocalRotation(math::Euler(0.f, 0.f, angle));
    return img;
}

// The ability's picture, drawn from tiles at `scale` around the middle of `t`.
void AbilityIcon(Transform* t, game::CardType type, float s) {
    const Color w = colors::white;
    const Color dark = HexColor(0x1B2540);
    auto P = [s](float x, float y) { return Vector2(x * s, y * s); };
    switch (type) {
        case game::CardType::Army:  // a sword
            Tile(t, "Blade", P(0, 8), P(12, 58), w, 3.f * s);
            Tile(t, "Guard", P(0, -22), P(38, 9), w, 3.f * s);
            Tile(t, "Grip", P(0, -34), P(9, 16), HexColor(0x8A5A2B), 3.f * s);
            break;
        case game::CardType::Explosives:  // a bomb with a lit fuse
            Tile(t, "Bomb", P(-4, -6), P(52, 52), dark, 26.f * s);
            Tile(t, "Fuse", P(18, 24), P(6, 22), HexColor(0xC9A36A), 2.f * s, -35.f);
            Tile(t, "Flame", P(26, 36), P(14, 14), pal::kGold, 7.f * s);
            break;
        case game::CardType::Giant:  // a broad figure with a club
            Tile(t, "Head", P(-8, 24), P(26, 26), w, 13.f * s);
            Tile(t, "Body", P(-8, -10), P(40, 40), w, 10.f * s);
            Tile(t, "Club", P(22, 0), P(12, 46), HexColor(0x8A5A2B), 6.f * s, -20.f);
            break;
        case game::CardType::Archers:  // a bow and an arrow
            Tile(t, "Bow", P(-10, 0), P(10, 60), HexColor(0x8A5A2B), 5.f * s);
            Tile(t, "String", P(-2, 0), P(3, 56), w, 1.f * s);
            Tile(t, "Arrow", P(10, 0), P(46, 5), w, 2.f * s);
            Tile(t, "Head", P(34, 0), P(12, 12), w, 2.f * s, 45.f);
            break;
        case game::CardType::Heal:  // a cross
            Tile(t, "Across", P(0, 0), P(52, 16), HexColor(0x7CF08A), 4.f * s);
            Tile(t, "Down", P(0, 0), P(16, 52), HexColor(0x7CF08A), 4.f * s);
            break;
        case game::CardType::Log:  // a trunk seen from the side with its end ring
            Tile(t, "Trunk", P(-4, 0), P(58, 30), HexColor(0x8A5A2B), 8.f * s);
            Tile(t, "End", P(26, 0), P(26, 30), HexColor(0xD9B27C), 13.f * s);
            Tile(t, "Ring", P(26, 0), P(10, 12), HexColor(0x8A5A2B), 5.f * s);
            break;
        case game::CardType::Cannoneer:  // a barrel on a wheel
            Tile(t, "Barrel", P(6, 8), P(56, 20), dark, 9.f * s, 20.f);
            Tile(t, "Wheel", P(-8, -12), P(30, 30), HexColor(0x8A5A2B), 15.f * s);
            Tile(t, "Hub", P(-8, -12), P(10, 10), w, 5.f * s);
            break;
        case game::CardType::Shield:  // a round shield
            Tile(t, "Rim", P(0, 0), P(56, 56), w, 28.f * s);
            Tile(t, "Face", P(0, 0), P(44, 44), pal::kBlue, 22.f * s);
            Tile(t, "Boss", P(0, 0), P(14, 14), w, 7.f * s);
            break;
    }
}

struct CardSpec {
    game::CardType type;
    const char* title;
    Color face, shade;
};

const CardSpec kCards[] = {
    {game::CardType::Army, "ARMY", HexColor(0x3B7DD8), HexColor(0x24528F)},
    {game::CardType::Explosives, "FIRE", HexColor(0xD9443A), HexColor(0x8E2620)},
    {game::CardType::Giant, "GIANT", HexColor(0x8D5BD1), HexColor(0x5A3491)},
    {game::CardType::Archers, "ARCHERS", HexColor(0x2FA58C), HexColor(0x1D6B5B)},
    {game::CardType::Heal, "HEAL", HexColor(0x3FAE5A), HexColor(0x256B37)},
    {game::CardType::Log, "LOG", HexColor(0xB5793A), HexColor(0x734A21)},
    {game::CardType::Cannoneer, "CANNON", HexColor(0xC2487F), HexColor(0x7E2A50)},
    {game::CardType::Shield, "SHIELD", HexColor(0x2FA3D6), HexColor(0x1C6889)},
};

// The five fields of one ability button.
struct Slots {
    GameObject **activeBack, **deactiveBack;
    fw::ButtonClick** button;
    Text **cost, **next;
};

Slots SlotsOf(game::UIManager* ui, game::CardType type) {
    switch (type) {
        case game::CardType::Army:
            return {&ui->attackers_activeBack, &ui->attackers_deactiveBack, &ui->attackers_BC,
                    &ui->attackers_T, &ui->attackers_next_T};
        case game::CardType::Explosives:
            return {&ui->explosives_activeBack, &ui->explosives_deactiveBack, &ui->explosives_BC,
                    &ui->explosives_T, &ui->explosives_next_T};
        case game::CardType::Giant:
            return {&ui->sendGiant_activeBack, &ui->sendGiant_deactiveBack, &ui->sendGiant_BC,
                    &ui->sendGiant_T, &ui->sendGiant_next_T};
        case game::CardType::Archers:
            return {&ui->sendArchers_activeBack, &ui->sendArchers_deactiveBack, &ui->sendArchers_BC,
                    &ui->sendArchers_T, &ui->sendArchers_next_T};
        case game::CardType::Heal:
            return {&ui->heal_activeBack, &ui->heal_deactiveBack, &ui->heal_BC, &ui->heal_T,
                    &ui->heal_next_T};
        case game::CardType::Log:
            return {&ui->log_activeBack, &ui->log_deactiveBack, &ui->log_BC, &ui->log_T,
                    &ui->log_next_T};
        case game::CardType::Cannoneer:
            return {&ui->cannonier_activeBack, &ui->cannonier_deactiveBack, &ui->cannonier_BC,
                    &ui->cannonier_T, &ui->cannonier_next_T};
        case game::CardType::Shield:
        default:
            return {&ui->shield_activeBack, &ui->shield_deactiveBack, &ui->shield_BC, &ui->shield_T,
                    &ui->shield_next_T};
    }
}

void Press(game::UIManager* ui, game::CardType type) {
    switch (type) {
        case game::CardType::Army:
            ui->SendArmy();
            break;
        case game::CardType::Explosives:
            ui->SetExplosiveArrow();
            break;
        case game::CardType::Giant:
            ui->SendGiant();
            break;
        case game::CardType::Archers:
            ui->SendArchers();
            break;
        case game::CardType::Heal:
            ui->IncreaseHealth();
            break;
        case game::CardType::Log:
            ui->LaunchLog();
            break;
        case game::CardType::Cannoneer:
            ui->SendCannoneers();
            break;
        case game::CardType::Shield:
            ui->SetShields();
            break;
    }
}

// A small energy drop with the cost in it (its figure 0.6 of the drop: a drop of 44 units or
// more keeps it at 14 pixels or more on a 390-pixel-wide phone).
Text* CostBadge(Transform* parent, Vector2 anchor, Vector2 pos, float size) {
    Image* drop =
        ui::Panel(parent, "Cost", anchor, pos, {size, size}, HexColor(0x1B2540), size * 0.5f);
    drop->raycastTarget = false;
    Image* ring = Tile(&drop->transform(), "Ring", {0.f, 0.f}, {size - 8.f, size - 8.f},
                       HexColor(0x9B5CF6), (size - 8.f) * 0.5f);
    (void)ring;
    Text* t = ui::Label(&drop->transform(), "Value", "0", size * 0.6f, {0.5f, 0.5f}, {0.f, 0.f},
                        {size, size});
    t->raycastTarget = false;
    return t;
}

RectTransform* BuildCard(Transform* hand, const CardSpec& spec, game::UIManager* ui) {
    Slots slots = SlotsOf(ui, spec.type);
    RectTransform* root = CreateRect(hand, std::string("Card ") + spec.title);
    root->Place({0.5f, 0.f}, {0.f, kHandY}, {kCardW, kCardH});
    root->gameObject().AddComponent<fw::AnimationPopup>();  // a dealt card pops in
    // The whole card takes the press, greyed or not, so a press on it never aims on the field.
    Image* hit = CreateImage(&root->transform(), "Button", nullptr, colors::clear);
    hit->rectTransform().Stretch();
    auto* button = hit->gameObject().AddComponent<fw::ButtonClick>();
    *slots.button = button;
    *slots.activeBack = ui::ButtonFace(&hit->transform(), "Usable", spec.face, spec.shade, 26.f);
    *slots.deactiveBack =
        ui::ButtonFace(&hit->transform(), "Unusable", pal::kGrey, pal::kGreyShade, 26.f);
    (*slots.activeBack)->SetActive(false);
    RectTransform* art = CreateRect(&hit->transform(), "Icon");
    art->Place({0.5f, 0.5f}, {0.f, 22.f}, {100.f, 100.f});
    AbilityIcon(&art->transform(), spec.type, 1.3f);
    Text* title = ui::Label(&hit->transform(), "Title", spec.title, 30.f, {0.5f, 0.f}, {0.f, 34.f},
                            {kCardW, 40.f});
    title->raycastTarget = false;
    *slots.cost = CostBadge(&hit->transform(), {0.f, 1.f}, {22.f, -22.f}, 58.f);
    if (spec.type == game::CardType::Heal) {
        // What a heal gives back, in the corner opposite the cost; a full castle starts it at
        // a faint "+0".
        Text* gain = ui::Label(&hit->transform(), "Gain", "+0", 34.f, {1.f, 1.f}, {-46.f, -30.f},
                               {84.f, 44.f});
        gain->raycastTarget = false;
        ui->heal_gain_T = gain;
        ui->ShowHealGain(0.f);
    }
    game::UIManager* u = ui;
    const game::CardType type = spec.type;
    Ref<game::UIManager> ref(u);
    button->AddListener([ref, type] {
        if (ref) Press(ref.get(), type);
    });
    button->cue = game::cues::kAbilityButton;  // a card sounds apart from the menus' buttons
    auto* refused = hit->gameObject().AddComponent<fw::RefusedPress>();
    refused->button = button;
    refused->onRefused = [ref, type] {
        if (ref) ref->RefusedPress(type);
    };
    return root;
}

}  // namespace

RectTransform* BuildBoosters(Transform* game, game::UIManager* ui) {
    RectTransform* boosters = CreateRect(game, "Boosters");
    boosters->Stretch();
    auto* dock = boosters->gameObject().AddComponent<game::TrayDock>();
    dock->width = kDockW;
    dock->height = kDockH;
    Transform* b = &boosters->transform();

    // The energy gauge above the hand: a figure in a drop, ten segments and the fill between
    // whole points.
    Image* gauge = ui::Panel(b, "Energy Gauge", {0.5f, 0.f}, {14.f, kHandY + kCardH + 14.f},
                             {kGaugeW, 52.f}, pal::kPanel, 26.f);
    gauge->raycastTarget = false;
    Transform* g = &gauge->transform();
    Image* fill = CreateImage(g, "Fill", Sprite::RoundedRect(10.f), HexColor(0x9B5CF6, 0.45f));
    fill->rectTransform().Stretch({66.f, 8.f, 8.f, 8.f});
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0.f;
    fill->raycastTarget = false;
    ui->energy_I = fill;
    const float segW = (kGaugeW - 82.f) / 10.f;
    for (int i = 0; i < 10; ++i) {
        Image* seg = Tile(g, "Segment",
                          {-kGaugeW * 0.5f + 70.f + segW * (static_cast<float>(i) + 0.5f), 0.f},
                          {segW - 6.f, 30.f}, HexColor(0xB68CFF), 7.f);
        auto* pop = seg->gameObject().AddComponent<game::PopUpAnimator>();
        seg->gameObject().SetActive(false);
        ui->energyParts.push_back(pop);
    }
    Image* drop =
        ui::Panel(g, "Energy", {0.f, 0.5f}, {-6.f, 0.f}, {76.f, 76.f}, HexColor(0x6C3BD1), 38.f);
    drop->raycastTarget = false;
    ui->energy_T =
        ui::Label(&drop->transform(), "Value", "0", 44.f, {0.5f, 0.5f}, {0.f, 0.f}, {76.f, 76.f});
    ui->energy_T->raycastTarget = false;

    // The hand.
    RectTransform* handRt = CreateRect(b, "Hand");
    handRt->Stretch();
    Transform* hand = &handRt->transform();
    auto* cards = handRt->gameObject().AddComponent<game::Cards>();
    // Placed for the screen's shape once the hand is built (below).
    auto* grid = handRt->gameObject().AddComponent<game::HandGrid>();
    grid->SetEnabled(false);
    grid->cards = cards;
    grid->gauge = {
        &gauge->rectTransform(), gauge->rectTransform().anchoredPosition, {0.f, kGridGaugeY}};
    for (int i = 0; i < 3; ++i) {
        RectTransform* place = CreateRect(hand, "Place " + std::to_string(i));
        place->Place({0.5f, 0.f}, {kPlaceX[i], kHandY}, {kCardW, kCardH});
        cards->startPos[static_cast<size_t>(i)] = place;
        ui->mirroredNodes.push_back(place);
        grid->places[static_cast<size_t>(i)] = {place, place->anchoredPosition, kGridPlace[i]};
        grid->cardSizes.push_back({place, {kCardW, kCardH}, {kCardW, kGridCardH}});
    }
    // The next card: a smaller frame beside the hand with each card's picture and cost.
    Image* next = ui::Panel(hand, "Next Card", {0.5f, 0.f}, {kNextX, kHandY}, {100.f, 160.f},
                            pal::kPanel, 20.f);
    next->raycastTarget = false;
    ui->mirroredNodes.push_back(&next->rectTransform());
    grid->next = {&next->rectTransform(), next->rectTransform().anchoredPosition, kGridNext};
    Text* nextCaption = ui::Label(&next->transform(), "Caption", "NEXT", 26.f, {0.5f, 1.f},
                                  {0.f, -18.f}, {96.f, 30.f}, pal::kCaption);
    nextCaption->raycastTarget = false;
    cards->dropIconPopUp = next->gameObject().AddComponent<game::CustomPopUp>();
    cards->dropTextPopUp = drop->gameObject().AddComponent<game::CustomPopUp>();
    for (const CardSpec& spec : kCards) {
        RectTransform* card = BuildCard(hand, spec, ui);
        cards->cards.push_back({card, spec.type});
        grid->cardSizes.push_back({card, {kCardW, kCardH}, {kCardW, kGridCardH}});
        ui->mirroredNodes.push_back(card);
        RectTransform* icon = CreateRect(&next->transform(), std::string("Next ") + spec.title);
        icon->Place({0.5f, 0.5f}, {0.f, -14.f}, {80.f, 80.f});
        Image* face = Tile(&icon->transform(), "Face", {0.f, 8.f}, {78.f, 78.f}, spec.face, 18.f);
        AbilityIcon(&face->transform(), spec.type, 0.85f);
        *SlotsOf(ui, spec.type).next =
            CostBadge(&icon->transform(), {0.5f, 0.f}, {0.f, -26.f}, 44.f);
        icon->gameObject().SetActive(false);
        cards->nextCardsIcons.push_back(&icon->gameObject());
    }
    ui->cards = cards;
    grid->SetEnabled(true);

    // Feedback texts rise over the middle of the field.
    for (int i = 0; i < 4; ++i) {
        Text* t =
            ui::Label(game, "Feedback " + std::to_string(i), "", 52.f, {0.5f, 0.5f},
                      {0.f, 40.f + 70.f * static_cast<float>(i % 2)}, {680.f, 70.f}, pal::kGold);
        t->raycastTarget = false;
        t->gameObject().SetActive(false);
        ui->feedBacks[static_cast<size_t>(i)] = t;
    }
    return boosters;
}

void BuildCoinFlight(Transform* parent) {
    RectTransform* layer = CreateRect(parent, "Coin Flight");
    layer->Stretch();
    auto* mm = layer->gameObject().AddComponent<game::UIMoveManager>();
    mm->count = 10;
    mm->prefObject = [](Transform* p) {
        GameObject* coin = ui::Coin(p, "Flying Coin", {0.5f, 0.5f}, {0.f, 0.f}, 64.f);
        for (Graphic* gr : coin->GetComponentsInChildren<Graphic>())
            gr->raycastTarget = false;
        return coin;
    };
    mm->MakePool();
}

}  // namespace content
