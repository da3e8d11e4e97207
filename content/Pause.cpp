#include <string>

#include "content/GameScene.h"
#include "content/MatchReplay.h"
#include "content/Summary.h"
#include "content/UiKit.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/framework/CanvasModifier.h"
#include "game/framework/SettingsPanel.h"
#include "game/hud/ChallengeChoice.h"
#include "game/hud/LandscapePlace.h"
#include "game/hud/PauseMenu.h"
#include "game/hud/SpeedButton.h"
#include "game/hud/TopBarFlow.h"
#include "game/hud/UIManager.h"

namespace content {

using namespace engine;
using namespace engine::ui;
namespace fw = game::framework;
namespace pal = ui::palette;

namespace {

template <class F>
void OnTap(fw::ButtonClick* b, Ref<game::PauseMenu> menu, F f) {
    b->AddListener([menu, f] {
        if (menu) f(*menu);
    });
}

using Place = game::LandscapePlace;

// A dimmed screen under a card with a title; returns the card. On a landscape screen the card
// is `wide` and its title nearer the top, its contents laid out across.
Transform* Card(Transform* panel, const char* title, Vector2 size, Vector2 wide) {
    Image* dim = CreateImage(panel, "Dim", nullptr, HexColor(0x05070D, 0.72f));
    dim->rectTransform().Stretch();  // takes every press: nothing under it aims or shoots
    Image* card = ui::Panel(panel, "Card", {0.5f, 0.5f}, {0.f, 0.f}, size, pal::kPanel, 40.f);
    card->rectTransform().pivot = {0.5f, 0.5f};
    Place::On(card->rectTransform(), Place::At({0.5f, 0.5f}, {0.f, 0.f}, wide));
    Text* t = ui::Label(&card->transform(), "Title", title, 60.f, {0.5f, 1.f}, {0.f, -70.f},
                        {size.x, 80.f}, pal::kGold);
    Place::On(t->rectTransform(),
              {{0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 0.5f}, {0.f, -56.f}, {wide.x, 80.f}});
    return &card->transform();
}

void BuildPausePanel(Transform* panel, game::PauseMenu* pm) {
    Transform* card = Card(panel, "PAUSED", {560.f, 720.f}, {960.f, 440.f});
    Ref<game::PauseMenu> m(pm);
    struct Entry {
        const char* name;
        const char* label;
        Color face, shade;
        void (*action)(game::PauseMenu&);
    };
    const Entry entries[] = {
        {"Resume", "RESUME", pal::kGreen, pal::kGreenShade, [](game::PauseMenu& p) { p.Resume(); }},
        {"Restart", "RESTART", pal::kBlue, pal::kBlueShade,
         [](game::PauseMenu& p) { p.Restart(); }},
        {"Settings", "SETTINGS", pal::kBlue, pal::kBlueShade,
         [](game::PauseMenu& p) { p.OpenSettings(); }},
        {"Quit", "QUIT", pal::kRed, pal::kRedShade, [](game::PauseMenu& p) { p.QuitToMenu(); }},
    };
    float y = 140.f;
    int i = 0;
    for (const Entry& e : entries) {
        ui::Button b = ui::BigButton(card, e.name, e.label, {0.5f, 0.5f}, {0.f, y}, {420.f, 110.f},
                                     e.face, e.shade, 52.f);
        // Two by two on a landscape screen.
        ui::PlaceLandscape(b, {0.5f, 0.5f}, {i % 2 ? 220.f : -220.f, i < 2 ? 35.f : -105.f},
                           {420.f, 110.f});
        OnTap(b.click, m, e.action);
        y -= 130.f;
        ++i;
    }
}

// A switch showing its value ("ON" / "OFF", "HIGH" / "LOW") at the right end of a row.
Text* Switch(Transform* row, Ref<fw::SettingsPanel> sp, void (fw::SettingsPanel::*toggle)()) {
    ui::Button b = ui::BigButton(row, "Switch", "ON", {1.f, 0.5f}, {-84.f, 0.f}, {136.f, 84.f},
                                 pal::kBlue, pal::kBlueShade, 30.f);
    b.click->AddListener([sp, toggle] {
        if (sp) (sp.get()->*toggle)();
    });
    return b.label;
}

// The settings' rows: one column down the card on a portrait screen, two side by side on a
// landscape one (four rows in the first, the rest and DONE in the second).
constexpr int kRowsPerColumn = 4;
constexpr float kRowPitch = 112.f, kColumnX = 310.f, kWideTop = -106.f;

Transform* Row(Transform* card, const char* name, const char* caption, int index) {
    Image* bg = ui::Panel(card, std::string(name) + " Row", {0.5f, 1.f},
                          {0.f, -150.f - kRowPitch * static_cast<float>(index)}, {600.f, 104.f},
                          pal::kRow, 22.f);
    bg->rectTransform().pivot = {0.5f, 1.f};
    const int column = index / kRowsPerColumn, slot = index % kRowsPerColumn;
    Place::On(bg->rectTransform(),
              {{0.5f, 1.f},
               {0.5f, 1.f},
               {0.5f, 1.f},
               {column ? kColumnX : -kColumnX, kWideTop - kRowPitch * static_cast<float>(slot)},
               {600.f, 104.f}});
    ui::Label(&bg->transform(), "Caption", caption, 30.f, {0.f, 0.5f}, {22.f, 0.f}, {230.f, 60.f},
              colors::white, TextAnchor::MiddleLeft);
    return &bg->transform();
}

// The volume: quieter and louder buttons about a bar whose fill shows the level.
Image* Volume(Transform* row, Ref<fw::SettingsPanel> sp, void (fw::SettingsPanel::*step)(int)) {
    // From the right: the switch (to -152), louder, the bar, quieter; the buttons a thumb's size
    // with a thumb's width between them and the switch (28 units, 15 pixels on a 390-pixel-wide
    // phone).
    ui::Button down = ui::BigButton(row, "Quieter", "-", {1.f, 0.5f}, {-392.f, 0.f}, {96.f, 96.f},
                                    pal::kGrey, pal::kGreyShade, 60.f);
    ui::Button up = ui::BigButton(row, "Louder", "+", {1.f, 0.5f}, {-228.f, 0.f}, {96.f, 96.f},
                                  pal::kGrey, pal::kGreyShade, 60.f);
    down.click->AddListener([sp, step] {
        if (sp) (sp.get()->*step)(-1);
    });
    up.click->AddListener([sp, step] {
        if (sp) (sp.get()->*step)(1);
    });
    Image* track = ui::Panel(row, "Track", {1.f, 0.5f}, {-280.f, 0.f}, {56.f, 24.f},
                             HexColor(0x000000, 0.45f), 12.f);  // placed by its right end
    track->raycastTarget = false;
    Image* fill = CreateImage(&track->transform(), "Level", Sprite::RoundedRect(10.f), pal::kGold);
    fill->rectTransform().Stretch({3.f, 3.f, 3.f, 3.f});
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    return fill;
}

// The challenge's colours on all three layers of the button's look.
void Tint(game::ChallengeChoice* choice, const ui::Button& b) {
    choice->value = b.label;
    choice->face = b.face;
    Transform* look = b.face->transform().parent();
    if (Transform* base = look ? look->Find("Base") : nullptr)
        choice->base = base->gameObject().GetComponent<Image>();
    if (Transform* shine = b.face->transform().Find("Shine"))
        choice->shine = shine->gameObject().GetComponent<Image>();
}

// The opponent's challenge: one wide switch that steps Gentle, Standard, Fierce, its face
// tinted by the choice.
void ChallengeRow(Transform* row) {
    ui::Button b = ui::BigButton(row, "Switch", "STANDARD", {1.f, 0.5f}, {-136.f, 0.f},
                                 {240.f, 84.f}, pal::kBlue, pal::kBlueShade, 30.f);
    auto* choice = b.root->AddComponent<game::ChallengeChoice>();
    Tint(choice, b);
    Ref<game::ChallengeChoice> c(choice);
    b.click->AddListener([c] {
        if (c) c->Step();
    });
}

// The way to the challenge from the before-game screen: a button beside the settings that
// names the challenge under a caption and steps it on a tap.
void BeforeGameChallenge(Transform* menu) {
    ui::Button b = ui::BigButton(menu, "Challenge", "STANDARD", {0.5f, 0.f}, {170.f, 110.f},
                                 {320.f, 96.f}, pal::kBlue, pal::kBlueShade, 38.f);
    b.label->rectTransform().Place({0.5f, 0.5f}, {0.f, -12.f}, {320.f, 50.f});
    Text* caption = ui::Label(&b.click->transform(), "Caption", "CHALLENGE", 26.f, {0.5f, 0.5f},
                              {0.f, 26.f}, {320.f, 32.f}, pal::kGold);
    caption->raycastTarget = false;
    // Under SETTINGS, right of PLAY, on a landscape screen (see BuildMenu).
    ui::PlaceLandscape(b, {0.f, 0.f}, {460.f, 66.f}, {256.f, 96.f});
    Place::On(caption->rectTransform(), Place::At({0.5f, 0.5f}, {0.f, 26.f}, {256.f, 32.f}));
    auto* choice = b.root->AddComponent<game::ChallengeChoice>();
    Tint(choice, b);
    Ref<game::ChallengeChoice> c(choice);
    b.click->AddListener([c] {
        if (c) c->Step();
    });
}

void BuildSettingsPanel(Transform* panel, game::PauseMenu* pm) {
    Transform* card = Card(panel, "SETTINGS", {640.f, 1092.f},
                           {1260.f, -kWideTop + kRowPitch * kRowsPerColumn + 22.f});
    auto* sp = panel->gameObject().AddComponent<fw::SettingsPanel>();
    Ref<fw::SettingsPanel> s(sp);
    using SP = fw::SettingsPanel;
    Transform* sound = Row(card, "Sound", "SOUND", 0);
    sp->sound_T = Switch(sound, s, &SP::ToggleSound);
    sp->soundVolume_I = Volume(sound, s, &SP::StepSoundVolume);
    Transform* music = Row(card, "Music", "MUSIC", 1);
    sp->music_T = Switch(music, s, &SP::ToggleMusic);
    sp->musicVolume_I = Volume(music, s, &SP::StepMusicVolume);
    sp->vibration_T = Switch(Row(card, "Vibration", "VIBRATION", 2), s, &SP::ToggleVibration);
    sp->quality_T = Switch(Row(card, "Graphics", "GRAPHICS", 3), s, &SP::ToggleQuality);
    sp->leftHanded_T = Switch(Row(card, "Left Handed", "LEFT-HANDED", 4), s, &SP::ToggleLeftHanded);
    ChallengeRow(Row(card, "Challenge", "CHALLENGE", 5));
    // Last, so that where it does not exist (a browser) no gap is left.
    Transform* full = Row(card, "Full Screen", "FULL SCREEN", 6);
    sp->fullScreen_T = Switch(full, s, &SP::ToggleFullScreen);
    sp->fullScreenRow = &full->gameObject();

    ui::Button done = ui::BigButton(card, "Done", "DONE", {0.5f, 0.f}, {0.f, 80.f}, {360.f, 110.f},
                                    pal::kGreen, pal::kGreenShade, 52.f);
    // In the second column's last slot, under the rows.
    ui::PlaceLandscape(done, {0.5f, 1.f},
                       {kColumnX, kWideTop - kRowPitch * (kRowsPerColumn - 1) - 52.f},
                       {360.f, 104.f});
    OnTap(done.click, Ref<game::PauseMenu>(pm), [](game::PauseMenu& p) { p.CloseSettings(); });
}

// Two upright bars on a round plate, the first piece of the top bar's row: in the corner,
// where a thumb at the bottom does not reach it by mistake, the level counter after it. A
// thumb's size (84 units, 45 pixels on a 390-pixel-wide phone), level with the counter's middle.
GameObject* PauseButton(Transform* parent, game::PauseMenu* pm) {
    Image* plate = ui::Panel(parent, "Pause Button", {0.f, 1.f}, {18.f, -112.f}, {84.f, 84.f},
                             pal::kPanel, 42.f);
    if (auto* flow = FindObjectOfType<game::TopBarFlow>()) {
        flow->pieces.insert(flow->pieces.begin(), Ref<RectTransform>(&plate->rectTransform()));
        flow->Arrange();
    } else {
        Log::Error("BuildPause: no top bar in the scene; the pause button stays in the corner");
    }
    auto* click = plate->gameObject().AddComponent<fw::ButtonClick>();
    OnTap(click, Ref<game::PauseMenu>(pm), [](game::PauseMenu& p) { p.Pause(); });
    for (float x : {-11.f, 11.f}) {
        Image* bar = ui::Panel(&plate->transform(), "Bar", {0.5f, 0.5f}, {x, 0.f}, {12.f, 36.f},
                               colors::white, 4.f);
        bar->rectTransform().pivot = {0.5f, 0.5f};
        bar->raycastTarget = false;
    }
    return &plate->gameObject();
}

// The 2x, shown while a match runs: the top bar's row goes on with it after the level counter.
GameObject* SpeedToggle(Transform* parent) {
    RectTransform* slot = CreateRect(parent, "Speed Toggle");
    slot->Place({0.f, 1.f}, {372.f, -106.f}, {96.f, 96.f});
    if (auto* flow = FindObjectOfType<game::TopBarFlow>()) {
        flow->pieces.emplace_back(slot);
        flow->Arrange();
    }
    auto* toggle = slot->gameObject().AddComponent<game::SpeedButton>();
    Image* hit = CreateImage(&slot->transform(), "Button", nullptr, colors::clear);
    hit->rectTransform().Stretch();
    auto* click = hit->gameObject().AddComponent<fw::ButtonClick>();
    GameObject* look = ui::ButtonFace(&hit->transform(), "Look", pal::kBlue, pal::kBlueShade, 28.f);
    ui::Label(&hit->transform(), "Label", "2x", 40.f, {0.5f, 0.5f}, {0.f, 5.f}, {96.f, 96.f});
    toggle->look = &hit->gameObject();
    toggle->face = look->transform().Find("Face")->gameObject().GetComponent<Image>();
    toggle->base = look->transform().Find("Base")->gameObject().GetComponent<Image>();
    hit->gameObject().SetActive(false);
    Ref<game::SpeedButton> ref(toggle);
    click->AddListener([ref] {
        if (ref) ref->Toggle();
    });
    return &slot->gameObject();
}

}  // namespace

void BuildPause() {
    // Over every other screen, so a pause or the settings cover the HUD and its counters.
    Canvas* canvas = CreateCanvas("Pause Canvas", 20);
    canvas->gameObject().AddComponent<fw::CanvasModifier>();
    RectTransform* safe = ui::SafeArea(&canvas->transform());
    auto* pm = canvas->gameObject().AddComponent<game::PauseMenu>();

    pm->pauseButton = PauseButton(&safe->transform(), pm);
    pm->pauseButton->SetActive(false);
    GameObject* pace = SpeedToggle(&safe->transform());
    // A replay's own bar pauses it and sets its pace. The match's pause and 2x stay where they
    // are, unseen, so that the taps the match was played with still land on them.
    if (replay::Watching())
        for (GameObject* o : {pm->pauseButton, pace})
            o->AddComponent<CanvasGroup>()->alpha = 0.f;

    RectTransform* pause = CreateRect(&safe->transform(), "Pause Panel");
    pause->Stretch();
    BuildPausePanel(&pause->transform(), pm);
    pm->pausePanel = &pause->gameObject();

    RectTransform* settings = CreateRect(&safe->transform(), "Settings Panel");
    settings->Stretch();
    BuildSettingsPanel(&settings->transform(), pm);
    pm->settingsPanel = &settings->gameObject();

    // The way in from the before-game screen, under the play control.
    if (auto* ui = FindObjectOfType<game::UIManager>(); ui && ui->beforeGameCanvas) {
        ui::Button open =
            ui::BigButton(&ui->beforeGameCanvas->transform(), "Settings", "SETTINGS", {0.5f, 0.f},
                          {-170.f, 110.f}, {320.f, 96.f}, pal::kBlue, pal::kBlueShade, 40.f);
        ui::PlaceLandscape(open, {0.f, 0.f}, {460.f, 176.f}, {256.f, 96.f});
        OnTap(open.click, Ref<game::PauseMenu>(pm), [](game::PauseMenu& p) { p.OpenSettings(); });
        BeforeGameChallenge(&ui->beforeGameCanvas->transform());
        // Over the shop, when the last end panel's offer went unanswered.
        BuildGentleOffer(&ui->beforeGameCanvas->transform(), 1000.f, {1.f, 0.f},
                         {-18.f - 330.f, 18.f + 238.f});
    }
    // The play control, pressed for the player when a restart brings the level back.
    for (auto* b : FindObjectsOfType<fw::ButtonClick>())
        if (b->transform().parent() && b->transform().parent()->gameObject().name == "Play")
            pm->playButton = b;
}

}  // namespace content
