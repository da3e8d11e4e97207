// The tutorial's panels (one per step, each with its hand, its text and, for the ability steps,
// its button) and the HUD's hints (the first-match swipe and card hint, the upgrade hint). The
// hands are drawn from rounded shapes; nothing here is an image file.
#include <algorithm>
#include <cmath>
#include <string>

#include "content/GameScene.h"
#include "content/UiKit.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/platform/Screen.h"
#include "game/core/Abilities.h"
#include "game/core/GameManager.h"
#include "game/framework/AnimationPopup.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/CanvasModifier.h"
#include "game/hud/HintHand.h"
#include "game/hud/LandscapeAside.h"
#include "game/hud/LandscapePlace.h"
#include "game/hud/Tutorial.h"
#include "game/hud/UIManager.h"

namespace content {

using namespace engine;
using namespace engine::ui;
namespace fw = game::framework;
namespace pal = ui::palette;

namespace {

const Color kSkin = HexColor(0xFFFFFF);
const Color kInk = HexColor(0x1B2540);
const Color kCuff = HexColor(0x3B7DD8);

struct Piece {
    Vector2 at, size;
    float radius, angle;
    const Color* fill;
};

// A pointing hand, its fingertip at the root's pivot: index finger up, the other fingers
// curled into the palm, the thumb along its side, a sleeve cuff below. Every piece is drawn
// twice, a dark copy a little larger first, so the hand reads on the sky and on the grass.
GameObject* Hand(Transform* parent, const std::string& name, Vector2 anchor, Vector2 fingertip,
                 float scale = 1.f) {
    RectTransform* root = CreateRect(parent, name);
    const Vector2 size(110.f, 150.f);
    root->anchorMin = root->anchorMax = anchor;
    root->sizeDelta = size;
    root->pivot = {0.38f, 1.f};  // the fingertip
    root->anchoredPosition = fingertip;
    root->transform().SetLocalScale(Vector3(scale, scale, 1.f));
    const Piece pieces[] = {
        {{-13.f, 40.f}, {26.f, 70.f}, 13.f, 0.f, &kSkin},    // index finger
        {{5.f, -20.f}, {78.f, 66.f}, 22.f, 0.f, &kSkin},     // palm
        {{12.f, 12.f}, {22.f, 30.f}, 11.f, 0.f, &kSkin},     // middle knuckle
        {{31.f, 8.f}, {21.f, 28.f}, 10.f, 0.f, &kSkin},      // ring knuckle
        {{47.f, 0.f}, {18.f, 24.f}, 9.f, 0.f, &kSkin},       // little knuckle
        {{-38.f, -10.f}, {22.f, 46.f}, 11.f, 35.f, &kSkin},  // thumb
        {{8.f, -62.f}, {66.f, 24.f}, 6.f, 0.f, &kCuff},      // cuff
    };
    for (int pass = 0; pass < 2; ++pass)
        for (const Piece& p : pieces) {
            const float grow = pass == 0 ? 9.f : 0.f;
            Image* img = CreateImage(&root->transform(), pass == 0 ? "Outline" : "Fill",
                                     Sprite::RoundedRect(p.radius + grow * 0.5f),
                                     pass == 0 ? kInk : *p.fill);
            img->rectTransform().Place({0.5f, 0.5f}, p.at, p.size + Vector2(grow));
            img->raycastTarget = false;
            if (p.angle != 0.f) img->transform().SetLocalRotation(math::Euler(0.f, 0.f, p.angle));
        }
    // The crease of the curled fingers.
    Image* crease =
        CreateImage(&root->transform(), "Crease", Sprite::RoundedRect(2.f), HexColor(0xC9D3E6));
    crease->rectTransform().Place({0.5f, 0.5f}, {28.f, -4.f}, {44.f, 4.f});
    crease->raycastTarget = false;
    return &root->gameObject();
}

game::HintHand* Moves(GameObject* hand, Vector2 travel, float period, bool slide) {
    auto* m = hand->AddComponent<game::HintHand>();
    m->travel = travel;
    m->period = period;
    m->slide = slide;
    return m;
}

// A text on a dark rounded card, broken into lines at the card's width; lets every touch
// through to the field.
GameObject* Caption(Transform* parent, const std::string& name, const std::string& text,
                    Vector2 position, float width = 640.f, float fontSize = 38.f, int lines = 2) {
    const float height = fontSize * (1.3f * static_cast<float>(lines) + 0.9f);
    Image* card =
        ui::Panel(parent, name, {0.5f, 0.5f}, position, {width, height}, pal::kPanel, 36.f);
    card->raycastTarget = false;
    Text* t = ui::Label(&card->transform(), "Text", text, fontSize, {0.5f, 0.5f}, {0.f, 0.f},
                        {width - 48.f, height - 20.f});
    t->horizontalOverflow = Text::Wrap::Wrap;
    t->raycastTarget = false;
    return &card->gameObject();
}

// A step caption: in the middle of a portrait screen; on a landscape one the target marker
// and the field run down the middle, so it stands in the left half, following every turn,
// narrower, with a line more.
constexpr float kAsideWidth = 460.f;

GameObject* StepCaption(Transform* parent, const std::string& name, const std::string& text,
                        float y, float width = 640.f, float fontSize = 38.f, int lines = 2) {
    GameObject* card = Caption(parent, name, text, {0.f, y}, width, fontSize, lines);
    card->AddComponent<game::LandscapeAside>();
    // As many lines as the text takes at the narrower width (a bold capital is about two
    // thirds of an em wide), at least one more than upright.
    const float perLine = (kAsideWidth - 48.f) / (0.68f * fontSize);
    const int wide =
        std::max(lines + 1, static_cast<int>(std::ceil(static_cast<float>(text.size()) / perLine)));
    const float height = fontSize * (1.3f * static_cast<float>(wide) + 0.9f);
    using Place = game::LandscapePlace;
    Place::On(*card->GetComponent<RectTransform>(),
              Place::At({0.5f, 0.5f}, {0.f, y}, {kAsideWidth, height}));
    if (Transform* t = card->transform().Find("Text"))
        Place::On(*t->gameObject().GetComponent<RectTransform>(),
                  Place::At({0.5f, 0.5f}, {0.f, 0.f}, {kAsideWidth - 48.f, height - 20.f}));
    return card;
}

// A full-screen step panel, hidden until its step.
Transform* StepPanel(Transform* parent, const std::string& name) {
    RectTransform* rt = CreateRect(parent, name);
    rt->Stretch();
    rt->gameObject().SetActive(false);
    return &rt->transform();
}

// Where the ability steps' buttons stand: in the middle of the field, clear of the HUD.
constexpr float kButtonY = -170.f;
// Where the captions stand: below the middle of the screen, clear of the target marker (it
// starts a little above the middle and rises to the opponent's castle, where the army's fight
// is) and above the hand of cards. The ability steps' texts sit over their buttons.
constexpr float kCaptionY = -60.f;
constexpr float kStepCaptionY = 20.f;

// An ability step: a text over the field, the step's button and a hand tapping it.
fw::ButtonClick* AbilityStep(Transform* panel, const std::string& text, const std::string& label,
                             const Color& face, const Color& shade) {
    StepCaption(panel, "Text", text, kStepCaptionY);
    ui::Button b = ui::BigButton(panel, "Tutorial Button", label, {0.5f, 0.5f}, {0.f, kButtonY},
                                 {440.f, 130.f}, face, shade, 52.f);
    // The fingertip rests on the button's lower edge and taps up into it.
    GameObject* hand = Hand(panel, "Hand", {0.5f, 0.5f}, {100.f, kButtonY - 58.f});
    Moves(hand, {-8.f, 26.f}, 0.9f, false);
    return b.click;
}

void BuildSteps(Transform* root, game::Tutorial* t) {
    // Swipe: one hand shows the whole gesture (pull down to draw, push up to aim, let go); a bar
    // under the text fills as the finger pulls down, and once the bows are drawn the second
    // prompt asks for the aim and the lift.
    Transform* swipe = StepPanel(root, "Swipe Canvas");
    t->SwipeCanvas = &swipe->gameObject();
    t->swipeText = StepCaption(swipe, "Swipe Text", "PULL DOWN TO DRAW, PUSH UP TO AIM, LET GO",
                               kCaptionY, 640.f, 36.f, 2);
    {
        RectTransform* card = t->swipeText->GetComponent<RectTransform>();
        const float w = card ? card->sizeDelta.x - 80.f : 560.f;
        Image* track = ui::Panel(&t->swipeText->transform(), "Progress", {0.5f, 0.f}, {0.f, 8.f},
                                 {w, 14.f}, HexColor(0x0E1428), 7.f);
        track->raycastTarget = false;
        game::LandscapePlace::On(
            track->rectTransform(),
            game::LandscapePlace::At({0.5f, 0.f}, {0.f, 8.f}, {kAsideWidth - 80.f, 14.f}));
        Image* fill =
            CreateImage(&track->transform(), "Fill", Sprite::RoundedRect(7.f), pal::kGold);
        fill->rectTransform().Stretch();
        fill->type = Image::Type::Filled;
        fill->fillMethod = Image::FillMethod::Horizontal;
        fill->fillAmount = 0.f;
        fill->raycastTarget = false;
        t->swipeProgress = fill;
    }
    t->releaseText = StepCaption(swipe, "Release Text", "BOWS DRAWN! PUSH UP TO AIM, THEN LET GO",
                                 kCaptionY, 640.f, 38.f, 2);
    t->releaseText->SetActive(false);
    // Down 170, then up 300 past the start, then the lift: the whole stroke.
    t->swipeHand = Hand(swipe, "Swipe Hand", {0.5f, 0.5f}, {0.f, -150.f});
    Moves(t->swipeHand, {0.f, -170.f}, 2.4f, true)->then = {0.f, 300.f};
    // It slides up below the arc's first dots (its top where the lifting hand's was), so the
    // arc it asks for stays in the clear.
    t->releaseHand = Hand(swipe, "Release Hand", {0.5f, 0.5f}, {0.f, -200.f});
    Moves(t->releaseHand, {0.f, 130.f}, 1.4f, true);
    t->releaseHand->SetActive(false);

    Transform* castle = StepPanel(root, "Use Castle Canvas");
    t->UseCastleCanvas = &castle->gameObject();
    t->castleShieldButton = AbilityStep(castle, "FIRE ARROWS ARE COMING! RAISE THE DOME",
                                        "SHIELD UP", pal::kBlue, pal::kBlueShade);

    Transform* fire = StepPanel(root, "Use Explosive Canvas");
    t->UseExplosiveCanvas = &fire->gameObject();
    t->explosivesButton =
        AbilityStep(fire, "YOUR TURN: ARM FIRE ARROWS", "FIRE ARROWS", pal::kRed, pal::kRedShade);

    Transform* shields = StepPanel(root, "Use Characters Shield Canvas");
    t->UseCharactersShieldCanvas = &shields->gameObject();
    t->characterShieldButton = AbilityStep(shields, "SHIELDS KEEP YOUR SOLDIERS SAFE", "SHIELDS",
                                           HexColor(0x2FA3D6), HexColor(0x1C6889));
    // The button's own action: the player's character shields, as the HUD's shield card raises
    // them (the step's operation then moves the tutorial on).
    t->characterShieldButton->AddListener(
        [] { game::AbilityOf(game::CardType::Shield).use(game::PlayerType::Player); });

    // The army is a card of the hand: the step points at the real card (the tutorial takes
    // the HUD's button for it) and says what the bar above the hand is.
    Transform* army = StepPanel(root, "Send Attackers Canvas");
    t->SendAttackersCanvas = &army->gameObject();
    StepCaption(army, "Text",
                "CARDS COST ENERGY, AND THE BAR ABOVE THEM REFILLS. TAP THE ARMY CARD TO TAKE "
                "THEIR CASTLE",
                kCaptionY + 20.f, 660.f, 34.f, 3);
    t->cardHand = Hand(army, "Card Hand", {0.5f, 0.5f}, {0.f, 0.f}, 0.8f);
    Moves(t->cardHand, {12.f, -18.f}, 0.9f, false);
    t->cardHand->SetActive(false);

    Transform* waiting = StepPanel(root, "Wait Canvas");
    t->WaitCanvas = &waiting->gameObject();
    StepCaption(waiting, "Text", "YOUR ARMY IS ON ITS WAY...", kCaptionY, 640.f, 40.f, 1);
}

void BuildHints(Transform* root, game::UIManager* ui) {
    // The first-match hint: swipe up to aim (over the field, while the HUD is still hidden),
    // lift, then a card.
    ui->tutTexts[0] = Caption(root, "Hint Swipe", "SWIPE UP TO AIM", {0.f, 200.f}, 540.f, 40.f, 1);
    ui->hands[0] = Hand(root, "Hint Swipe Hand", {0.5f, 0.5f}, {0.f, -200.f});
    Moves(ui->hands[0], {0.f, 220.f}, 1.4f, true);
    ui->tutTexts[1] = Caption(root, "Hint Release", "LIFT TO SHOOT", {0.f, 200.f}, 500.f, 40.f, 1);
    if (ui->InGameCanvas)
        ui->tutTexts[2] = Caption(&ui->InGameCanvas->transform(), "Hint Card",
                                  "TAP A CARD TO USE IT", {0.f, -60.f}, 660.f, 38.f, 1);
    ui->hands[1] = Hand(root, "Hint Card Hand", {0.5f, 0.5f}, {0.f, 0.f}, 0.8f);
    Moves(ui->hands[1], {14.f, -20.f}, 0.9f, false);
    // The upgrade hint, on the before-game screen beside the arrows' buy button.
    if (ui->beforeGameCanvas) {
        Transform* menu = &ui->beforeGameCanvas->transform();
        ui->tutTexts[3] =
            Caption(menu, "Hint Upgrade", "UPGRADE YOUR ARROWS", {0.f, 220.f}, 620.f, 36.f, 1);
        // On a landscape screen over the controls in the bottom left (the shop is on the right).
        auto* hint = ui->tutTexts[3]->GetComponent<RectTransform>();
        game::LandscapePlace::On(
            *hint,
            {{0.f, 0.f}, {0.f, 0.f}, {0.5f, 0.5f}, {303.f, 290.f}, {570.f, hint->sizeDelta.y}});
        if (ui->arrows_BC) {
            ui->hands[2] = Hand(&ui->arrows_BC->transform(), "Hint Upgrade Hand", {0.5f, 0.5f},
                                {40.f, -30.f}, 0.8f);
            Moves(ui->hands[2], {14.f, -20.f}, 0.9f, false);
        }
    }
    for (GameObject* go : ui->tutTexts)
        if (go) go->SetActive(false);
    for (GameObject* go : ui->hands)
        if (go) go->SetActive(false);
}

}  // namespace

void BuildTutorial() {
    game::UIManager* ui = FindObjectOfType<game::UIManager>();
    if (!ui) {
        Log::Error("BuildTutorial: no UIManager in the scene; build the HUD first");
        return;
    }
    // Over the HUD, so the step's hand and text sit above the cards.
    Canvas* canvas = CreateCanvas("Tutorial Canvas", 20);
    canvas->gameObject().AddComponent<fw::CanvasModifier>();
    RectTransform* safe = ui::SafeArea(&canvas->transform());

    // Disabled until its first step: the tutorial level's match enables it.
    auto* t = canvas->gameObject().AddComponent<game::Tutorial>();
    t->SetEnabled(false);
    BuildSteps(&safe->transform(), t);
    BuildHints(&safe->transform(), ui);
}

}  // namespace content
