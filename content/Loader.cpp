/*
 * Builds the loading screen and the black fade as objects in code. BuildLoader creates the
 * Initialize object, then three canvases layered by their order numbers: the loading picture with
 * its bar at 0, a black cover at 500 and the fade at 1000. The fade has its own function, which
 * can also be called without the rest. After building, the framework components attached here
 * drive the screen.
 */
#include "content/Loader.h"

#include "content/UiKit.h"
#include "engine/core/GameObject.h"
#include "game/framework/CanvasModifier.h"
#include "game/framework/FadeScript.h"
#include "game/framework/Initialize.h"
#include "game/framework/LoadBlackImage.h"
#include "game/framework/LoadFillBar.h"

namespace content {

using namespace engine;
using namespace engine::ui;
namespace fw = game::framework;

namespace {

// A keep drawn in flat blocks: the loading screen's emblem.
void Emblem(Transform* parent) {
    RectTransform* root = CreateRect(parent, "Emblem");
    // The blocks hang from this root's bottom centre, so moving the root moves the whole keep.
    // They are created back to front, the gate after the wall it sits on.
    root->Place({0.5f, 0.f}, {0.f, 500.f}, {360.f, 300.f});  // stands on the ground
    const Color stone = HexColor(0x9AA3AD), dark = HexColor(0x6C7580);
    auto block = [&](const char* name, Vector2 pos, Vector2 size, const Color& c) {
        Image* img = CreateImage(&root->transform(), name, Sprite::RoundedRect(6.f), c);
        img->rectTransform().Place({0.5f, 0.f}, pos, size);
        img->raycastTarget = false;
    };
    block("Shadow", {0.f, 8.f}, {340.f, 16.f}, HexColor(0x000000, 0.25f));
    block("Wall", {0.f, 80.f}, {300.f, 140.f}, stone);
    block("Keep", {0.f, 175.f}, {150.f, 110.f}, stone);
    // Centres run from -120 to 120 in steps of 60; at 36 wide the outer edges reach 138, inside
    // the wall's half width of 150.
    for (int i = 0; i < 5; ++i)
        block("Merlon", {-120.f + 60.f * static_cast<float>(i), 162.f}, {36.f, 28.f}, stone);
    for (int i = 0; i < 3; ++i)
        block("Merlon", {-50.f + 50.f * static_cast<float>(i), 242.f}, {30.f, 26.f}, stone);
    block("Gate", {0.f, 60.f}, {70.f, 100.f}, dark);
    block("Pole", {0.f, 268.f}, {6.f, 60.f}, dark);
    // At 46 wide and centred on 24 the flag spans 1 to 47, so its left edge overlaps the pole,
    // which spans -3 to 3.
    Image* flag =
        CreateImage(&root->transform(), "Flag", Sprite::RoundedRect(4.f), ui::palette::kBlue);
    flag->rectTransform().Place({0.5f, 0.f}, {24.f, 286.f}, {46.f, 28.f});
}

}  // namespace

void BuildFade() {
    // The order must stay above the 0 and 500 used in BuildLoader for the fade to cover both
    // canvases.
    Canvas* canvas = CreateCanvas("Fade Canvas", 1000);
    canvas->gameObject().AddComponent<fw::CanvasModifier>();
    Image* black = CreateImage(&canvas->transform(), "Fade", nullptr, colors::black);
    black->rectTransform().Stretch();
    black->gameObject().AddComponent<fw::FadeScript>();
}

void BuildLoader() {
    GameObject::Create("Initialize")->AddComponent<fw::Initialize>();

    Canvas* canvas = CreateCanvas("Loading Canvas", 0);
    canvas->gameObject().AddComponent<fw::CanvasModifier>();
    Transform* root = &canvas->transform();
    ui::GradientFill(root, "Sky", HexColor(0xF3E3C0), HexColor(0x5FA8E8), "loader-sky");
    Image* ground = CreateImage(root, "Ground", nullptr, HexColor(0x6DA544));
    // The anchors span the full width at the bottom edge, so sizeDelta adds 0 to the width and
    // gives a plain height of 520 on a screen of whatever width.
    ground->rectTransform().anchorMin = {0.f, 0.f};
    ground->rectTransform().anchorMax = {1.f, 0.f};
    ground->rectTransform().pivot = {0.5f, 0.f};
    ground->rectTransform().anchoredPosition = {0.f, 0.f};
    ground->rectTransform().sizeDelta = {0.f, 520.f};

    RectTransform* safe = ui::SafeArea(root);
    Transform* s = &safe->transform();
    // Parented to the canvas root like the ground, not to the safe area, whose inset could shift
    // the keep off the ground.
    Emblem(root);
    ui::Label(s, "Title", "KEEPFALL", 120.f, {0.5f, 1.f}, {0.f, -200.f}, {700.f, 150.f},
              colors::white);
    ui::Label(s, "Subtitle", "CASTLE DUEL", 44.f, {0.5f, 1.f}, {0.f, -340.f}, {600.f, 60.f},
              ui::palette::kGold);

    // The bar: a dark track with a gold fill that grows from the left.
    Image* track = ui::Panel(s, "Load Bar", {0.5f, 0.f}, {0.f, 260.f}, {520.f, 48.f},
                             HexColor(0x1B2540, 0.8f), 24.f);
    Image* fill =
        CreateImage(&track->transform(), "Fill", Sprite::RoundedRect(18.f), ui::palette::kGold);
    // The inset of 6 leaves 508 by 36 inside the 520 by 48 track. The fill's radius of 18 is half
    // its height, as 24 is for the track, so the rounded ends stay parallel.
    fill->rectTransform().Stretch({6.f, 6.f, 6.f, 6.f});
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = Image::Left;
    fill->fillAmount = 0.f;
    // The bar starts empty, and LoadFillBar needs fillImage set to have an image to fill.
    auto* bar = track->gameObject().AddComponent<fw::LoadFillBar>();
    bar->fillImage = fill;
    ui::Label(s, "Loading", "LOADING", 36.f, {0.5f, 0.f}, {0.f, 200.f}, {400.f, 50.f});

    // The black cover of the black loading style, over the loading screen.
    Canvas* cover = CreateCanvas("Black Cover Canvas", 500);
    Image* black = CreateImage(&cover->transform(), "Black Cover", nullptr, colors::black);
    black->rectTransform().Stretch();
    black->gameObject().AddComponent<fw::LoadBlackImage>();

    BuildFade();
}

}  // namespace content
