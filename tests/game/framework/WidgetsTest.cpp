/*
 * Runs the game's UI components in a small world and checks what a player would see: buttons,
 * popups, gradients, fades and the fitting to the screen. Input goes through engine::Input and
 * takes effect at the next Step, while Simulate lets animation time pass. Setting the time scale
 * to 0 shows which animations run in real time. Components that act as soon as they become active
 * are set up while their object is inactive or inside a batch, so that they find their fields
 * filled in.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/services/Haptics.h"
#include "engine/time/Time.h"
#include "engine/ui/Builders.h"
#include "engine/ui/UISystem.h"
#include "game/framework/AnimationPopup.h"
#include "game/framework/AnimationPopupList.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/CanvasModifier.h"
#include "game/framework/FOVScaler.h"
#include "game/framework/ImageFadeIn.h"
#include "game/framework/PanelSafeArea.h"
#include "game/framework/SA.h"
#include "game/framework/UIGradientScript.h"
#include "support/TestWorld.h"

namespace {

using namespace game::framework;
using engine::Vector2;
using engine::Vector3;
using engine::services::HapticPattern;

// One canvas, a UI system to deliver the input, and a count of the clicks of the button made by
// MakeButton.
class Widgets : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Screen::Reset();  // the safe-area tests size the screen
        world->AddSystem<engine::ui::UISystem>(world.get());
        canvas = engine::ui::CreateCanvas("Canvas");
    }
    // A 200 x 200 button in the middle of the screen counting its clicks.
    ButtonClick* MakeButton() {
        auto* img = engine::ui::CreateImage(&canvas->transform(), "Button");
        img->rectTransform().sizeDelta = {200.f, 200.f};
        auto* b = img->gameObject().AddComponent<ButtonClick>();
        // Every action of the button passes through this listener, so clicks counts actions and
        // not taps.
        b->AddListener([this] { ++clicks; });
        Step();
        return b;
    }
    Vector2 middle() const { return {engine::Screen::width / 2.f, engine::Screen::height / 2.f}; }
    // The pointer event waits in the input until a frame handles it, hence the Step. Release works
    // the same way.
    void Press() {
        engine::Input::PointerDown(middle());
        Step();
    }
    void Release() {
        engine::Input::PointerUp(middle());
        Step();
    }
    void Tap() {
        Press();
        Release();
    }

    engine::ui::Canvas* canvas = nullptr;
    int clicks = 0;
};

TEST_F(Widgets, SingleClickActsOnceHowOftenItIsTapped) {
    ButtonClick* b = MakeButton();
    b->singleClick = true;
    engine::services::HapticsRecorder haptics;
    // Three full taps give one action, and the vibration too comes with the action and not with
    // the touch.
    for (int i = 0; i < 3; ++i)
        Tap();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(haptics.Count(HapticPattern::LightImpact), 1);
    // Clearing the flag makes the button usable again at once, though it has already been clicked.
    b->singleClick = false;
    Tap();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(haptics.Count(HapticPattern::LightImpact), 2);
}

TEST_F(Widgets, AClickNeedsTheReleaseAndHoldButtonsActOnThePress) {
    ButtonClick* b = MakeButton();
    engine::ui::PointerEventData e;
    // The handlers are called directly, because the input system would not send a click without a
    // release.
    b->OnPointerDown(e);
    b->OnPointerClick(e);  // no release in between
    EXPECT_EQ(clicks, 0);

    // The button now acts when pressed, so the click that comes with the release must be swallowed
    // or it would count twice.
    b->callOnHold = true;
    Press();
    EXPECT_EQ(clicks, 1);
    Release();  // the click that follows does not act again
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, AQueuedExtraCallbackRunsOnceAfterTheAction) {
    ButtonClick* b = MakeButton();
    std::vector<std::string> order;
    b->AddListener([&] { order.push_back("click"); });
    b->CallFunction(std::function<void()>());  // null: nothing queued
    // An empty function that was queued would throw when called at the next tap.
    EXPECT_FALSE(b->extraFunction);
    b->CallFunction([&] { order.push_back("extra"); });
    Tap();
    Tap();
    // Two taps: the extra call follows the listeners of the first and is gone by the second.
    EXPECT_EQ(order, (std::vector<std::string>{"click", "extra", "click"}));
}

TEST_F(Widgets, PressSquashesInRealTimeAndReleaseGrowsBack) {
    ButtonClick* b = MakeButton();
    engine::Time::timeScale = 0.f;  // paused game: the button still animates
    Press();
    Simulate(0.2f);
    // A held button rests at 7/8 of its size.
    EXPECT_NEAR(b->transform().localScale().x, 0.875f, 1e-4f);
    Release();
    Simulate(0.2f);
    EXPECT_NEAR(b->transform().localScale().x, 1.f, 1e-6f);
    EXPECT_FALSE(b->startAnimate);
}

TEST_F(Widgets, DisableRestoresTheSizeAtOnceWhenHiddenAndAfterGrowingWhenShown) {
    ButtonClick* b = MakeButton();
    // A hidden object gets no frames in which to grow back, so Disable has to restore the size
    // itself.
    b->transform().SetLocalScale(Vector3(0.5f));
    b->gameObject().SetActive(false);
    b->Disable();
    EXPECT_EQ(b->transform().localScale(), Vector3(1.f));
    EXPECT_FALSE(b->enabled());

    b->gameObject().SetActive(true);
    // Disable also switched the component off, and showing the object again does not undo that.
    b->SetEnabled(true);
    Press();
    Simulate(0.2f);
    b->Disable();
    // Switched off now, the component could no longer animate and the button would stay small. It
    // sets disabled and switches itself off once it is back at full size.
    EXPECT_TRUE(b->enabled());  // still squashed: it waits
    EXPECT_TRUE(b->disabled);
    Simulate(0.2f);
    EXPECT_FALSE(b->enabled());
    EXPECT_NEAR(b->transform().localScale().x, 1.f, 1e-6f);
    Tap();
    // The first press was not followed by a release before Disable, and the tap came after it.
    EXPECT_EQ(clicks, 0);
}

TEST_F(Widgets, GradientsWithOneIdShareOneTexture) {
    auto make = [&](const std::string& id) {
        auto* img = engine::ui::CreateImage(&canvas->transform(), "G");
        // The batch holds back the component's start until its id, quality and keys are set;
        // otherwise the texture would be made from the defaults.
        world->BeginBatch();
        auto* g = img->gameObject().AddComponent<UIGradientScript>();
        g->uniqueID = id;
        g->quality = 10;
        g->gradient.keys = {{0.f, {1, 0, 0, 1}}, {1.f, {0, 0, 1, 1}}};
        world->EndBatch();
        return g;
    };
    UIGradientScript* a = make("shared");
    UIGradientScript* b = make("shared");
    ASSERT_TRUE(a->sprite);
    EXPECT_EQ(a->sprite, b->sprite);
    // The textures are kept in a static table by id, so two components with one id make one entry.
    EXPECT_EQ(UIGradientScript::gradientTextures.size(), 1u);
    const auto& px = a->sprite->texture->pixels;
    // A quality of 10 gives 10 pixels of 4 bytes each.
    ASSERT_EQ(px.size(), 40u);
    // Pixel 9 starts at byte 36, with red there and blue at 38. The rows run from the top down
    // while the gradient's time runs upwards.
    EXPECT_EQ(px[36], 255);  // bottom row: time 0, red
    EXPECT_EQ(px[38], 0);
    // Blue of the first pixel: 0.9 * 255 is about 230.
    EXPECT_GT(px[2], 200);  // top row: time 0.9, mostly blue
    a->Refresh();           // a fresh id and texture of its own
    EXPECT_NE(a->sprite, b->sprite);
    EXPECT_EQ(a->uniqueID.size(), 24u + 19u);

    engine::LogCapture log;
    engine::Component* lone = Make("No image")->AddComponent<UIGradientScript>();
    EXPECT_TRUE(log.Contains("SA: UIGradientScript: No image found"));
    (void)lone;
}

TEST_F(Widgets, PopupOvershootsThenRestsInRealTime) {
    auto* go = Make("Card");
    // The scale the object has when the popup is added is the one it must come to rest at, so it
    // is not 1 here.
    go->transform().SetLocalScale(Vector3(2.f));
    auto* p = go->AddComponent<AnimationPopup>();
    engine::Time::timeScale = 0.f;
    // Shrunk as soon as it is added, so that the full size does not flash up for a frame.
    EXPECT_EQ(go->transform().localScale(), Vector3(0.f));
    float peak = 0.f;
    for (int i = 0; i < 120; ++i) {
        Step();
        peak = std::max(peak, go->transform().localScale().x);
    }
    // The overshoot is a tenth of the resting scale: 2 * 1.1 = 2.2.
    EXPECT_NEAR(peak, 2.2f, 1e-3f);
    // Compared exactly: the animation must end on the stored scale and not merely near it.
    EXPECT_EQ(go->transform().localScale(), Vector3(2.f));
    EXPECT_FALSE(p->startAnimation);
}

TEST_F(Widgets, PopupListRevealsGroupsAnEighthOfASecondApart) {
    auto* root = Make("List");
    std::vector<engine::GameObject*> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(Make("Item", &root->transform()));
        items.back()->SetActive(false);
    }
    // The list starts when it is enabled, so it is filled while its root is hidden.
    root->SetActive(false);
    auto* list = root->AddComponent<AnimationPopupList>();
    for (auto* it : items)
        list->parentList.childList.push_back({{it}});
    root->SetActive(true);
    EXPECT_TRUE(items[0]->activeSelf());
    EXPECT_FALSE(items[1]->activeSelf());
    // 0.1 seconds is short of the 0.125 between groups, and the 0.15 reached below is past it. The
    // third group is due only at 0.25.
    Simulate(0.1f);
    EXPECT_FALSE(items[1]->activeSelf());
    Simulate(0.05f);
    EXPECT_TRUE(items[1]->activeSelf());
    EXPECT_FALSE(items[2]->activeSelf());
    // Hiding the root hides the items and rewinds the list, so the next showing starts from the
    // first group.
    root->SetActive(false);
    EXPECT_FALSE(items[0]->activeSelf());
    EXPECT_EQ(list->currentIndex, 0);

    // Break points stop the list until the last stopped one is resumed.
    list->onlyAnimationList = false;
    list->parentList.childList[0].isBreakPoint = true;
    root->SetActive(true);
    // Long enough for all three groups, had the break point not held the list after the first.
    Simulate(0.5f);
    EXPECT_FALSE(items[1]->activeSelf());
    ASSERT_EQ(AnimationPopupList::breakPoints.size(), 1u);
    AnimationPopupList::RemoveLastBreakPoint();
    // Resuming reveals the next group at once, without another wait.
    EXPECT_TRUE(items[1]->activeSelf());
    EXPECT_TRUE(AnimationPopupList::breakPoints.empty());

    // An empty list reveals nothing and schedules nothing.
    size_t routines = world->scheduler().liveCount();
    auto* empty = Make("Empty")->AddComponent<AnimationPopupList>();
    EXPECT_EQ(empty->currentIndex, 0);
    // The number of live routines is unchanged, so no wait was started for a group that does not
    // exist.
    EXPECT_EQ(world->scheduler().liveCount(), routines);
}

// Canvas units per pixel for each shape: a portrait screen by its width up to 9:16 and by its
// height when wider (3:4), a landscape one by its short side, as a portrait phone is by its
// width, unless that leaves fewer than 1280 units across (4:3).
TEST_F(Widgets, CanvasScaleFollowsTheScreenShape) {
    struct Case {
        int w, h;
        float scale;
    };
    // Worked out: 540x960 gives 540 / 720 = 0.75, and 768x1024 gives 1024 / 1280 = 0.8. 1024x768
    // by its short side would be 768 / 720, leaving 960 units across, so it takes 1024 / 1280 =
    // 0.8 instead. 2560x1080 keeps 1080 / 720 = 1.5, with about 1707 units across.
    for (Case c : {Case{540, 960, 0.75f}, Case{390, 844, 390.f / 720.f}, Case{1080, 2340, 1.5f},
                   Case{768, 1024, 0.8f}, Case{1280, 720, 1.f}, Case{844, 390, 390.f / 720.f},
                   Case{1024, 768, 0.8f}, Case{2560, 1080, 1.5f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::Screen::width = c.w;
        engine::Screen::height = c.h;
        // A fresh canvas for each shape, made after the screen has its size.
        auto* canvas = engine::ui::CreateCanvas("Fit");
        canvas->gameObject().AddComponent<CanvasModifier>();
        const Vector2 screen(static_cast<float>(c.w), static_cast<float>(c.h));
        EXPECT_NEAR(canvas->ScaleFor(screen), c.scale, 1e-4f);
        EXPECT_EQ(CanvasModifier::Landscape(), c.w > c.h);
    }
}

// The safe area anchors the panel at once and follows every later change: a new inset (a
// phone turned), a resized window.
TEST_F(Widgets, SafeAreaAnchorsThePanelAndFollowsChanges) {
    // The insets are left, bottom, right and top, in pixels. Anchors are fractions of the screen
    // counted from the lower left, so 40 raises the lower anchor and 96 lowers the upper one.
    engine::Screen::safeAreaInset = {0.f, 40.f, 0.f, 96.f};
    auto* rt = engine::ui::CreateRect(&canvas->transform(), "Safe");
    // A size of its own, to show that the component clears it: anything left would be added to the
    // area between the anchors.
    rt->sizeDelta = {50.f, 50.f};
    rt->gameObject().AddComponent<PanelSafeArea>();
    EXPECT_EQ(rt->sizeDelta, Vector2(0.f));
    EXPECT_FLOAT_EQ(rt->anchorMin.y, 40.f / 960.f);
    EXPECT_FLOAT_EQ(rt->anchorMax.y, 1.f - 96.f / 960.f);
    Step(2);
    // Insets and size change together, so the sideways anchors must be taken from the new width of
    // 1280.
    engine::Screen::safeAreaInset = {60.f, 0.f, 30.f, 0.f};
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    // One frame is enough for the panel to follow.
    Step(1);
    EXPECT_FLOAT_EQ(rt->anchorMin.x, 60.f / 1280.f);
    EXPECT_FLOAT_EQ(rt->anchorMax.x, 1.f - 30.f / 1280.f);
    EXPECT_FLOAT_EQ(rt->anchorMin.y, 0.f);
    EXPECT_FLOAT_EQ(rt->anchorMax.y, 1.f);
}

TEST_F(Widgets, ImageFadeInReachesItsColourInTheSetTime) {
    auto* img = engine::ui::CreateImage(&canvas->transform(), "Img", nullptr, {1, 1, 1, 1});
    // Inactive while the component is added, so that the fade begins when the object is shown.
    img->gameObject().SetActive(false);
    img->gameObject().AddComponent<ImageFadeIn>();
    img->gameObject().SetActive(true);
    EXPECT_EQ(img->color.w, 0.f);
    Simulate(SA::Settings.otherSettings.imageFadeInTime / 2.f);
    EXPECT_NEAR(img->color.w, 0.5f, 0.05f);
    // One and a half times the fade time in all: the colour must stop at its target and not run
    // past it.
    Simulate(SA::Settings.otherSettings.imageFadeInTime);
    EXPECT_EQ(img->color, engine::Color(1, 1, 1, 1));
}

// The vertical angle is fitted to the screen so that the width of the view stays the same: about
// 60 degrees at 540x960 and about 47 at 768x1024.
TEST_F(Widgets, FovKeepsTheHorizontalView) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{768, 1024}}) {
        engine::Screen::width = w;
        engine::Screen::height = h;
        auto* cam = Make("Cam")->AddComponent<engine::Camera>();
        cam->gameObject().AddComponent<FOVScaler>();
        float aspect = static_cast<float>(w) / static_cast<float>(h);
        // The horizontal angle follows from the vertical one through the tangent of its half,
        // tan(h / 2) = tan(v / 2) * aspect; multiplying the angles themselves would be wrong.
        float horizontal =
            glm::degrees(2.f * std::atan(std::tan(glm::radians(cam->fieldOfView) / 2.f) * aspect));
        EXPECT_NEAR(horizontal, 35.98339f, 1e-3f);
    }
}

}  // namespace
