/*
 * Builds the replay's control overlay, feeds it pointer and key events by hand, and redraws it
 * from the replay's state. ShowReplayScreen makes the widgets and hands them to one ReplayControls
 * component; ReplayScreenInput turns events into calls such as Seek, SetPaused and SetSpeed, or
 * into scrub and pan values kept on that component. Refresh then reads those values together with
 * the replay's frame, speed and pause, and writes texts, colours and the camera's offset. The
 * file-level root and controls pointers tie these together, so the screen must be shown before
 * input or a refresh has an effect.
 */
#include "content/ReplayScreen.h"

#include <algorithm>
#include <cstdio>

#include "content/MatchReplay.h"
#include "content/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Builders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/castles/CastlesManager.h"
#include "game/framework/CanvasModifier.h"
#include "game/hud/MatchSummaryPage.h"

namespace content::replay {

using namespace engine;
using namespace engine::ui;
namespace pal = content::ui::palette;

namespace {

// One speed choice: its rect is hit-tested against the pointer, while face and base are recoloured
// as the replay's speed changes.
struct SpeedButton {
    int speed = 1;
    RectTransform* rect = nullptr;
    Image* face = nullptr;
    Image* base = nullptr;
};

// Follows the replay: the clock, the bar, the chosen speed, the verdict, the camera's pan.
class ReplayControls : public Component {
  public:
    Text* title = nullptr;
    Text* clock = nullptr;
    Text* verdict = nullptr;
    Image* fill = nullptr;
    RectTransform* track = nullptr;
    RectTransform* knob = nullptr;
    RectTransform* exit = nullptr;
    RectTransform* pause = nullptr;
    GameObject* pauseBars = nullptr;  // shown while it plays
    GameObject* playSign = nullptr;   // shown while paused
    Image* pauseFace = nullptr;
    Image* pauseBase = nullptr;
    // Filled left to right with 1x, 2x and 4x by ShowReplayScreen; Refresh and the input code walk
    // all three.
    SpeedButton speeds[3];

    // Live pointer state.
    enum class Press { None, Exit, Pause, Speed, Scrub, Page, Pan } press = Press::None;
    // Meaningful while press is Speed: the release must land on the button of this same speed.
    int pressedSpeed = 0;
    int pressedPage = -1;  // the end panel's page button pressed
    // Where the press began, kept until release so that the whole stroke can be given to the end
    // panel; last, below, moves along with a pan.
    Vector2 pressAt{0.f};
    float scrubFraction = -1.f;  // where the bar is held, -1 when not
    Vector2 last{0.f};
    float pan = 0.f;  // metres toward the opponent's castle

    void Refresh();

  protected:
    void LateUpdate() override { Refresh(); }
};

// Input and refreshes go through controls and do nothing when it is null; root tells whether a
// screen is already up.
Ref<ReplayControls> controls;
GameObject* root = nullptr;

// Turns a frame count into minutes and seconds at 60 frames a second, dropping the unfinished
// second: 4530 frames is 75 whole seconds, shown as 1:15.
std::string Clock(int frame) {
    const int s = frame / 60;
    char b[16];
    std::snprintf(b, sizeof b, "%d:%02d", s / 60, s % 60);
    return b;
}

// How far the camera may go: from the player's castle up to the opponent's.
float PanRange() {
    // A missing manager or target gives a range of 0, which holds the camera at its own place. The
    // range is kept from going negative because Refresh uses it as the upper bound of a clamp
    // whose lower bound is 0.
    if (game::CastlesManager* c = game::CastlesManager::Find()) {
        Transform* mine = c->AttackersTarget(game::PlayerType::Player);
        Transform* theirs = c->AttackersTarget(game::PlayerType::AI);
        if (mine && theirs) return std::max(0.f, theirs->position().z - mine->position().z);
    }
    return 0.f;
}

// Uses the widgets without null checks, so ShowReplayScreen has to fill in every one before the
// first refresh.
void ReplayControls::Refresh() {
    // At least 1, so an empty replay does not divide by zero below; the current frame is capped to
    // it so the bar stops at its end.
    const int n = std::max(frames(), 1);
    const int now = std::min(frame(), n);
    title->text = "REPLAY  LEVEL " + std::to_string(level());
    // While the bar is held, the finger's place stands in for the replay's, and the clock follows
    // it too. Held at 0.25 of 7200 frames, it reads 0:30 / 2:00 although the replay has not moved
    // yet.
    const float shown = scrubFraction >= 0.f ? scrubFraction : static_cast<float>(now) / n;
    fill->fillAmount = shown;
    // Moving both anchors together carries the knob along the track in proportion, whatever the
    // track's width.
    knob->anchorMin = knob->anchorMax = {shown, 0.5f};
    clock->text = Clock(static_cast<int>(shown * n)) + " / " + Clock(n);
    for (SpeedButton& b : speeds) {
        const bool on = b.speed == speed();
        b.face->color = on ? pal::kGold : pal::kGrey;
        b.base->color = on ? pal::kGoldShade : pal::kGreyShade;
    }
    const bool held = paused();
    // Switched on a change of state alone, not on each refresh.
    if (pauseBars->activeSelf() == held) pauseBars->SetActive(!held);
    if (playSign->activeSelf() != held) playSign->SetActive(held);
    pauseFace->color = held ? pal::kGold : pal::kBlue;
    pauseBase->color = held ? pal::kGoldShade : pal::kBlueShade;
    // An empty result means there is no verdict yet, which differs from a result of false; hence
    // the separate test of *m.
    if (auto m = matchedHash()) {
        verdict->text = *m ? "SAME AS PLAYED" : "PLAYED DIFFERENTLY";
        verdict->color = *m ? pal::kGreen : pal::kRed;
    } else {
        verdict->text = "";
    }
    // Input adds to pan without bounds, so this is where it is brought back into range before the
    // camera gets it.
    pan = std::clamp(pan, 0.f, PanRange());
    if (Camera* cam = Camera::main()) cam->viewOffset = Vector3(0.f, 0.f, pan);
}

// A raised face (base, face, shine) filling `parent`, with a label.
std::pair<Image*, Image*> Face(Transform* parent, const std::string& label, float fontSize,
                               const Color& face, const Color& shade, float radius) {
    // Relies on ButtonFace naming its children Face and Base; renaming either there would leave a
    // null pointer here.
    GameObject* look = content::ui::ButtonFace(parent, "Look", face, shade, radius);
    auto* f = look->transform().Find("Face")->gameObject().GetComponent<Image>();
    auto* b = look->transform().Find("Base")->gameObject().GetComponent<Image>();
    // The label takes its size from the parent, so the parent must be placed before Face is
    // called.
    content::ui::Label(parent, "Label", label, fontSize, {0.5f, 0.5f}, {0.f, 5.f},
                       parent->gameObject().GetComponent<RectTransform>()->sizeDelta);
    return {f, b};
}

// Tests the pointer by hand, since this canvas blocks no raycasts. The left and bottom edges count
// as inside and the right and top ones do not, so with no slack two touching rects cannot both
// claim a point.
bool Inside(RectTransform* r, Vector2 p, float slack = 0.f) {
    Rect s = r->screenRect();
    return p.x >= s.x - slack && p.x < s.x + s.width + slack && p.y >= s.y - slack &&
           p.y < s.y + s.height + slack;
}

// For a track starting at pixel 100 and 400 wide, a pointer at 200 gives 0.25 and one at 600 gives
// 1. Needs live controls; a track without width gives 0.
float TrackFraction(Vector2 p) {
    Rect s = controls->track->screenRect();
    return s.width > 0.f ? std::clamp((p.x - s.x) / s.width, 0.f, 1.f) : 0.f;
}

}  // namespace

void ShowReplayScreen() {
    // A second call while the screen is up changes nothing.
    if (root) return;
    Canvas* canvas = CreateCanvas("Replay Screen", 90);
    root = &canvas->gameObject();
    root->AddComponent<game::framework::CanvasModifier>();  // fits portrait and landscape
    // Loading a scene does not take the screen away, so HideReplayScreen has to destroy it
    // explicitly.
    DontDestroyOnLoad(root);
    // Drawn over the match, never in the way of its own screens' pointer.
    root->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    auto* c = root->AddComponent<ReplayControls>();
    controls = c;
    Transform* safe = &content::ui::SafeArea(&canvas->transform())->transform();

    // Over the sky, above the match's own counters; opaque, so the match's screens under it
    // do not show through the controls.
    const engine::Color panel = engine::HexColor(0x1B2540, 0.96f);
    Image* top =
        content::ui::Panel(safe, "Top Bar", {0.5f, 1.f}, {0.f, -8.f}, {680.f, 100.f}, panel, 30.f);
    top->rectTransform().pivot = {0.5f, 1.f};
    c->title =
        content::ui::Label(&top->transform(), "Title", "REPLAY", 36.f, {0.f, 0.5f}, {30.f, 16.f},
                           {440.f, 50.f}, colors::white, TextAnchor::MiddleLeft);
    c->title->rectTransform().pivot = {0.f, 0.5f};
    // Under the title once the replay has run through the match: whether it came out the same.
    c->verdict =
        content::ui::Label(&top->transform(), "Verdict", "", 26.f, {0.f, 0.5f}, {30.f, -26.f},
                           {440.f, 40.f}, pal::kGreen, TextAnchor::MiddleLeft);
    c->verdict->rectTransform().pivot = {0.f, 0.5f};
    RectTransform* exit = CreateRect(&top->transform(), "Exit");
    exit->Place({1.f, 0.5f}, {-8.f, 0.f}, {160.f, 96.f});
    exit->pivot = {1.f, 0.5f};
    Face(&exit->transform(), "EXIT", 34.f, pal::kRed, pal::kRedShade, 22.f);
    c->exit = exit;

    Image* bottom =
        content::ui::Panel(safe, "Controls", {0.5f, 0.f}, {0.f, 16.f}, {680.f, 200.f}, panel, 30.f);
    bottom->rectTransform().pivot = {0.5f, 0.f};
    Transform* b = &bottom->transform();
    Image* track =
        content::ui::Panel(b, "Track", {0.5f, 1.f}, {0.f, -48.f}, {600.f, 20.f}, pal::kRow, 10.f);
    track->rectTransform().pivot = {0.5f, 0.5f};
    c->track = &track->rectTransform();
    Image* fill = CreateImage(&track->transform(), "Fill", Sprite::RoundedRect(10.f), pal::kBlue);
    fill->rectTransform().Stretch();
    // A filled image is cut off at fillAmount, which is how Refresh shows progress without
    // resizing it.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    c->fill = fill;
    Image* knob = CreateImage(&track->transform(), "Knob", Sprite::Circle(128), colors::white);
    knob->rectTransform().Place({0.f, 0.5f}, {0.f, 0.f}, {44.f, 44.f});
    knob->rectTransform().pivot = {0.5f, 0.5f};
    c->knob = &knob->rectTransform();
    // From the left: the pause, the clock; the speeds from the right.
    RectTransform* pause = CreateRect(b, "Pause");
    pause->Place({0.f, 0.f}, {24.f, 14.f}, {104.f, 96.f});
    pause->pivot = {0.f, 0.f};
    // The label is empty because the bars and the triangle, made below, are the button's sign.
    auto [pauseFace, pauseBase] =
        Face(&pause->transform(), "", 36.f, pal::kBlue, pal::kBlueShade, 24.f);
    c->pause = pause;
    c->pauseFace = pauseFace;
    c->pauseBase = pauseBase;
    RectTransform* bars = CreateRect(&pause->transform(), "Bars");
    bars->Place({0.5f, 0.5f}, {0.f, 5.f}, {40.f, 40.f});
    bars->pivot = {0.5f, 0.5f};
    for (float x : {-11.f, 11.f}) {
        Image* bar = content::ui::Panel(&bars->transform(), "Bar", {0.5f, 0.5f}, {x, 0.f},
                                        {12.f, 38.f}, colors::white, 4.f);
        bar->rectTransform().pivot = {0.5f, 0.5f};
        bar->raycastTarget = false;
    }
    c->pauseBars = &bars->gameObject();
    Image* sign = CreateImage(&pause->transform(), "Play", Sprite::Triangle(), colors::white);
    sign->rectTransform().Place({0.5f, 0.5f}, {4.f, 5.f}, {36.f, 40.f});
    sign->rectTransform().pivot = {0.5f, 0.5f};
    sign->raycastTarget = false;
    c->playSign = &sign->gameObject();
    c->playSign->SetActive(false);
    c->clock = content::ui::Label(b, "Clock", "0:00 / 0:00", 30.f, {0.f, 0.f}, {140.f, 22.f},
                                  {200.f, 80.f}, pal::kCaption, TextAnchor::MiddleLeft);
    c->clock->rectTransform().pivot = {0.f, 0.f};
    const int speeds[3] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        RectTransform* r = CreateRect(b, "Speed " + std::to_string(speeds[i]));
        // Counted from the right edge: offsets -244, -134 and -24 for 1x, 2x and 4x, leaving 10
        // units between buttons 100 wide.
        r->Place({1.f, 0.f}, {-24.f - static_cast<float>(2 - i) * 110.f, 14.f}, {100.f, 96.f});
        r->pivot = {1.f, 0.f};
        auto [face, base] = Face(&r->transform(), std::to_string(speeds[i]) + "x", 36.f, pal::kGrey,
                                 pal::kGreyShade, 24.f);
        c->speeds[i] = {speeds[i], r, face, base};
    }
}

void HideReplayScreen() {
    if (!root) return;
    // Refresh leaves the pan on the camera, which outlives this screen, so it is put back here.
    if (Camera* cam = Camera::main()) cam->viewOffset = Vector3(0.f);
    Destroy(root);
    root = nullptr;
    controls = nullptr;
}

void RefreshReplayScreen() {
    if (ReplayControls* c = controls.get()) c->Refresh();
}

// Unlike HideReplayScreen, leaves the camera's offset as it is.
void ForgetReplayScreen() {
    root = nullptr;
    controls = nullptr;
}

// A press picks one target on pointer down and keeps it until release or cancel; most actions wait
// for the release.
void ReplayScreenInput(const InputEvent& e) {
    ReplayControls* c = controls.get();
    if (!c) return;
    using K = InputEvent::Kind;
    const bool down = e.kind == K::PointerDown && e.button == 0;
    const bool up = e.kind == K::PointerUp && e.button == 0;
    const bool move = e.kind == K::PointerMove;
    const bool cancel = e.kind == K::PointerCancel;
    if (e.kind == K::KeyDown && e.key == KeyCode::Escape) {
        // Both calls to Leave are the last step of their event, so no control is touched
        // afterwards.
        Leave();
        return;
    }
    if (e.kind == K::KeyDown && (e.key == KeyCode::Space || e.key == KeyCode::P)) {
        SetPaused(!paused());
        return;
    }
    const Vector2 p = e.position;
    // The end panel's pages, once the match has come to its result: the viewer's to turn.
    game::EndPages* pages = FindObjectOfType<game::EndPages>();
    if (down) {
        c->last = c->pressAt = p;
        // Pan is the fallback, replaced below if the press lands on a control. Exit and pause are
        // tested before the track, whose reach is widened by 30 pixels to make the thin bar easier
        // to catch.
        c->press = ReplayControls::Press::Pan;
        if (Inside(c->exit, p)) {
            c->press = ReplayControls::Press::Exit;
        } else if (Inside(c->pause, p)) {
            c->press = ReplayControls::Press::Pause;
        } else if (Inside(c->track, p, 30.f)) {
            c->press = ReplayControls::Press::Scrub;
            c->scrubFraction = TrackFraction(p);
        } else {
            for (const SpeedButton& b : c->speeds)
                if (Inside(b.rect, p)) {
                    c->press = ReplayControls::Press::Speed;
                    c->pressedSpeed = b.speed;
                }
            // A page button is looked for after the replay's own controls, so a control lying over
            // it wins.
            if (c->press == ReplayControls::Press::Pan && pages) {
                c->pressedPage = pages->PageButtonAt(p);
                if (c->pressedPage >= 0) c->press = ReplayControls::Press::Page;
            }
        }
        return;
    }
    // Dragging moves the shown position alone; the replay itself seeks once, on release.
    if (move && c->press == ReplayControls::Press::Scrub) c->scrubFraction = TrackFraction(p);
    if (move && c->press == ReplayControls::Press::Pan) {
        // Dragging the field down brings the far castle closer, as a map follows the finger.
        const float h = static_cast<float>(std::max(Screen::height, 1));
        // On a screen 1000 pixels high with a range of 40, dragging 100 pixels down adds 100 /
        // 1000 * 40 * 1.5 = 6 to the pan.
        c->pan -= (p.y - c->last.y) / h * PanRange() * 1.5f;
        c->last = p;
    }
    // Drops the press without acting on it, and lets the bar return to the replay's own position.
    if (cancel) {
        c->press = ReplayControls::Press::None;
        c->scrubFraction = -1.f;
    }
    if (!up) return;
    const ReplayControls::Press was = c->press;
    c->press = ReplayControls::Press::None;
    if (was == ReplayControls::Press::Scrub) {
        // Adding a half rounds to the nearest frame: 0.333 of 100 frames seeks to 33, and 0.337 to
        // 34.
        Seek(static_cast<int>(TrackFraction(p) * static_cast<float>(frames()) + 0.5f));
        c->scrubFraction = -1.f;
    } else if (was == ReplayControls::Press::Exit && Inside(c->exit, p)) {
        // Exit, pause, speed and page buttons act when released over the same button, so sliding
        // off one calls it off.
        Leave();
    } else if (was == ReplayControls::Press::Pause && Inside(c->pause, p)) {
        SetPaused(!paused());
    } else if (was == ReplayControls::Press::Speed) {
        // Pressing 2x and releasing over 4x changes nothing, as both the speed and the place must
        // agree.
        for (const SpeedButton& b : c->speeds)
            if (b.speed == c->pressedSpeed && Inside(b.rect, p)) SetSpeed(b.speed);
    } else if (was == ReplayControls::Press::Page && pages) {
        const int at = pages->PageButtonAt(p);
        if (at >= 0 && at == c->pressedPage) pages->Show(pages->pageButtons[at].page);
    } else if (was == ReplayControls::Press::Pan && pages) {
        // The same drag has already panned the camera; Stroke gets its two ends, even for a plain
        // tap.
        pages->Stroke(c->pressAt, p);
    }
}

}  // namespace content::replay
