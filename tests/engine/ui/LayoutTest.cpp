/*
 * Checks where rect transforms end up on screen, how the canvas scale follows the screen size, and
 * how tweens advance and stop. The layout tests set up a small hierarchy, change the screen or a
 * property, and read the rectangles back without stepping a frame, so layout has to be current
 * whenever it is asked for. Screen rectangles are in pixels and local ones in canvas units, and
 * several tests use a 720 x 1280 screen to make the two equal. The tween tests depend on stepping
 * instead, at 60 frames per second of real time.
 */
#include <cmath>

#include "UITestFixture.h"
#include "engine/time/Time.h"
#include "engine/ui/Tween.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The tolerance grows with the far edge of the rectangle, since float error grows with coordinate
// size. It is never tighter than 0.001, and for a rect reaching up to y = 1830 it is 1.83 pixels.
void ExpectRect(const Rect& r, float x, float y, float w, float h, const char* what) {
    const float tol = 1e-3f * std::max({1.f, std::abs(x) + w, std::abs(y) + h});
    EXPECT_NEAR(r.x, x, tol) << what;
    EXPECT_NEAR(r.y, y, tol) << what;
    EXPECT_NEAR(r.width, w, tol) << what;
    EXPECT_NEAR(r.height, h, tol) << what;
}

// Adds nothing of its own; the tween tests need some component on which to call StartRoutine.
class Host : public Component {};

}  // namespace

TEST_F(UITest, ScalerFollowsLogAverageRule) {
    // Reference 720 x 1280. On 9:16 both axes agree, so the match value does not matter; on
    // 3:4 the width gives 768/720, the height 1024/1280, and halfway their geometric mean.
    struct Case {
        int w, h;
        float match, expected;
    };
    const float wide = 768.f / 720.f, tall = 1024.f / 1280.f;
    // The two axis scales are mixed as powers, not as a plain average. For 768 x 1024 at 0.5 that
    // is sqrt(1.0667 * 0.8) = 0.9238, where an average would give 0.9333, far outside the
    // tolerance used below.
    const Case cases[] = {
        {540, 960, 0.f, 0.75f},
        {540, 960, 1.f, 0.75f},
        {540, 960, 0.5f, 0.75f},
        {1080, 1920, 0.f, 1.5f},
        {1080, 1920, 1.f, 1.5f},
        {768, 1024, 0.f, wide},
        {768, 1024, 1.f, tall},
        {768, 1024, 0.5f, std::sqrt(wide * tall)},
        {768, 1024, 0.25f, std::pow(wide, 0.75f) * std::pow(tall, 0.25f)},
        {768, 1024, 7.f, tall},  // out of range: clamped to 1
    };
    Canvas* canvas = CreateCanvas("Canvas");
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    for (const Case& c : cases) {
        SetScreen(c.w, c.h);
        scaler->matchWidthOrHeight = c.match;
        Vector2 screen(c.w, c.h);
        EXPECT_NEAR(scaler->ScaleFactorFor(screen), c.expected, 1e-5f)
            << c.w << "x" << c.h << " match " << c.match;
        // The canvas rectangle is the screen in canvas units.
        Rect r = canvas->GetComponent<RectTransform>()->rect();
        // At 768 x 1024 with match 1 the scale is 0.8, so the canvas measures 960 x 1280 units:
        // the height meets the reference and the width takes up the difference.
        EXPECT_NEAR(r.width, c.w / c.expected, 1e-2f);
        EXPECT_NEAR(r.height, c.h / c.expected, 1e-2f);
    }
    // In this mode neither the screen size nor the match value, still 7 from the last case,
    // affects the result.
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2.f;
    EXPECT_FLOAT_EQ(canvas->ScaleFor({768, 1024}), 2.f);
}

TEST_F(UITest, AnchorsPivotsAndNestingOnSeveralScreens) {
    Canvas* canvas = CreateCanvas("Canvas");
    Transform* root = &canvas->transform();
    RectTransform* panel = CreateRect(root, "Panel");
    // The insets take 40 units off the width and 80 off the height, which is what pw and ph
    // subtract in the check below.
    panel->Stretch({20, 40, 20, 40});
    RectTransform* badge = CreateRect(root, "Badge");
    // Anchors and pivot share the top right corner, so the offset of -10 is a margin from that
    // corner. With a size of 100 x 50 the lower left corner is then at (cw - 110, ch - 60).
    badge->anchorMin = badge->anchorMax = badge->pivot = {1, 1};
    badge->anchoredPosition = {-10, -10};
    badge->sizeDelta = {100, 50};
    RectTransform* half = CreateRect(&panel->transform(), "LeftHalf");
    half->anchorMin = {0, 0};
    half->anchorMax = {0.5f, 1};
    half->sizeDelta = {0, 0};
    // Its anchors keep their defaults, and the check expects those to be the centre of the parent.
    // With the pivot at the lower left, the offset (10, 20) places the dot's corner, not its
    // middle.
    RectTransform* dot = CreateRect(&half->transform(), "Dot");
    dot->pivot = {0, 0};
    dot->anchoredPosition = {10, 20};
    dot->sizeDelta = {30, 40};

    // In canvas units (origin bottom left of the canvas), for a canvas cw x ch.
    auto check = [&](float cw, float ch, float s, const char* screen) {
        SCOPED_TRACE(screen);
        float pw = cw - 40, ph = ch - 80;
        ExpectRect(panel->screenRect(), 20 * s, 40 * s, pw * s, ph * s, "panel");
        ExpectRect(badge->screenRect(), (cw - 110) * s, (ch - 60) * s, 100 * s, 50 * s, "badge");
        ExpectRect(half->screenRect(), 20 * s, 40 * s, pw / 2 * s, ph * s, "half");
        // On a 720 x 1280 canvas pw is 680 and ph 1200, so the centre is (190, 640). The dot's
        // corner is then at (200, 660) units, or (150, 495) pixels at scale 0.75.
        float cx = 20 + pw / 4, cy = 40 + ph / 2;  // centre of the left half
        ExpectRect(dot->screenRect(), (cx + 10) * s, (cy + 20) * s, 30 * s, 40 * s, "dot");
        // Local rects are in canvas units, relative to the pivot.
        ExpectRect(dot->rect(), 0, 0, 30, 40, "dot local");
        // The pivot sits in the middle, so the local rect starts at minus half the size: (-170,
        // -600) for the 340 x 1200 half of a 720 x 1280 canvas.
        ExpectRect(half->rect(), -pw / 4, -ph / 2, pw / 2, ph, "half local");
    };
    SetScreen(540, 960);
    check(720, 1280, 0.75f, "540x960");
    SetScreen(1080, 1920);
    check(720, 1280, 1.5f, "1080x1920");
    SetScreen(768, 1024);
    // This screen is not 9:16, so the match value matters from here on. Matching the height gives
    // 1024 / 1280 = 0.8 and a canvas 768 / 0.8 = 960 units wide.
    canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = 1.f;
    check(960, 1280, 0.8f, "768x1024 by height");
}

TEST_F(UITest, ScaleAndRotationComeFromTheTransform) {
    SetScreen(720, 1280);  // scale 1: canvas units are pixels
    Canvas* canvas = CreateCanvas("Canvas");
    RectTransform* card = CreateRect(&canvas->transform(), "Card");
    card->sizeDelta = {200, 100};
    card->transform().SetLocalEulerAngles({0, 0, 90});
    // screenRect is the upright box around the turned card, so width and height trade places while
    // the centre stays at (360, 640), the middle of the screen.
    ExpectRect(card->screenRect(), 360 - 50, 640 - 100, 100, 200, "rotated");
    RectTransform* big = CreateRect(&canvas->transform(), "Big");
    big->pivot = {0, 0};
    big->sizeDelta = {100, 50};
    big->transform().SetLocalScale({2, 2, 1});
    ExpectRect(big->screenRect(), 360, 640, 200, 100, "scaled from its pivot");
    // Children inherit both.
    RectTransform* inner = CreateRect(&big->transform(), "Inner");
    inner->Stretch();
    ExpectRect(inner->screenRect(), 360, 640, 200, 100, "inner");
    // The inner rect covers x 360 to 560 and y 640 to 740, so the first point is 5 pixels inside
    // the right and top edges and the second 5 pixels beyond the right one.
    EXPECT_TRUE(inner->ContainsScreenPoint({555, 735}));
    EXPECT_FALSE(inner->ContainsScreenPoint({565, 735}));
}

TEST_F(UITest, SizeWithAnchorsAndScreenPosition) {
    SetScreen(1080, 1920);
    Canvas* canvas = CreateCanvas("Canvas");
    RectTransform* bar = CreateRect(&canvas->transform(), "Bar");
    bar->anchorMin = {0.25f, 0.5f};
    bar->anchorMax = {0.75f, 0.5f};
    // Sets the final size, not sizeDelta, which holds only what is added to the anchor span.
    // Across, the anchors cover half of 720 units and sizeDelta becomes 140; up, they coincide and
    // it becomes the full 30.
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 30);
    EXPECT_NEAR(bar->sizeDelta.x, 500 - 360, 1e-3f);  // the anchors already span 360 units
    EXPECT_NEAR(bar->rect().width, 500, 1e-3f);
    EXPECT_NEAR(bar->rect().height, 30, 1e-3f);

    // Under a turned, scaled parent the pivot still lands where it is sent.
    RectTransform* parent = CreateRect(&canvas->transform(), "Parent");
    parent->transform().SetLocalEulerAngles({0, 0, 30});
    parent->transform().SetLocalScale({1.5f, 0.5f, 1});
    RectTransform* coin = CreateRect(&parent->transform(), "Coin");
    coin->anchorMin = {0.2f, 0.7f};
    coin->anchorMax = {0.2f, 0.7f};
    // To reach this pixel the call has to undo the parent's turn, its uneven scale and the
    // off-centre anchor. Reading the position back goes through them forwards again.
    coin->SetScreenPosition({900, 1700});
    Vector2 p = coin->screenPosition();
    EXPECT_NEAR(p.x, 900, 1e-2f);
    EXPECT_NEAR(p.y, 1700, 1e-2f);
}

TEST_F(UITest, LayoutIgnoresTheSafeAreaUnlessAnchoredToIt) {
    SetScreen(1080, 1920);
    Canvas* canvas = CreateCanvas("Canvas");
    RectTransform* panel = CreateRect(&canvas->transform(), "Panel");
    panel->Stretch({10, 10, 10, 10});
    Rect before = panel->screenRect();
    Screen::safeAreaInset = {0, 60, 0, 90};  // a notch on top, a bar at the bottom
    ExpectRect(panel->screenRect(), before.x, before.y, before.width, before.height, "panel");

    // A panel fitted to the safe area the way a safe-area widget does it: anchors from the
    // safe rectangle, zero offsets.
    RectTransform* safe = CreateRect(&canvas->transform(), "Safe");
    Rect area = Screen::safeArea();
    // Anchors are fractions of the parent, so the safe area in pixels is divided by the screen
    // size: y runs from 60 / 1920 = 0.03125 to 1830 / 1920 = 0.953125. Because these are
    // fractions, the canvas scale does not come into it.
    safe->anchorMin = {area.x / Screen::width, area.y / Screen::height};
    safe->anchorMax = {(area.x + area.width) / Screen::width,
                       (area.y + area.height) / Screen::height};
    safe->sizeDelta = {0, 0};
    ExpectRect(safe->screenRect(), 0, 60, 1080, 1920 - 150, "safe");
}

TEST_F(UITest, TweensRunInRealTimeWhilePaused) {
    SetScreen(720, 1280);
    Canvas* canvas = CreateCanvas("Canvas");
    Image* card = CreateImage(&canvas->transform(), "Card");
    auto* host = card->gameObject().AddComponent<Host>();
    Time::timeScale = 0.f;
    host->StartRoutine(TweenScale(&card->gameObject(), Vector3(1.f), Vector3(2.f), 0.25f));
    Step(6);  // 0.1 s of real time
    float mid = card->transform().localScale().x;
    EXPECT_GT(mid, 1.f);
    EXPECT_LT(mid, 2.f);
    // Together with the first six steps this makes 18 frames, past the 15 that a quarter of a
    // second takes, so the scale must rest exactly on its end value.
    Step(12);
    EXPECT_FLOAT_EQ(card->transform().localScale().x, 2.f);
    EXPECT_NEAR(card->rectTransform().screenRect().width, 200.f, 1e-3f);
    EXPECT_FLOAT_EQ(Time::time, 0.f);  // game time stood still throughout

    // Any value: a panel fading in over half a second.
    auto* group = card->gameObject().AddComponent<CanvasGroup>();
    std::vector<float> seen;
    // The callback captures group and seen by reference, so the tween has to finish while both
    // still exist; the 35 steps below outlast its 30 frames.
    host->StartRoutine(Tween(
        0.5f,
        [&](float k) {
            group->alpha = k;
            seen.push_back(k);
        },
        Ease::Linear));
    // No frame has been stepped yet, so starting the routine must already have made the call with
    // 0. Otherwise the panel would show at its old alpha until the next frame.
    EXPECT_EQ(group->alpha, 0.f);
    Step(15);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    Step(20);
    EXPECT_EQ(group->alpha, 1.f);
    // One call at the start plus 30 frames for half a second. The five steps beyond that must add
    // none.
    EXPECT_EQ(seen.size(), 31u) << "one call at the start and one per frame until done";
    // Destroying the target ends a scale tween run from elsewhere.
    auto* other = Make("Director")->AddComponent<Host>();
    // The routine belongs to the Director object, which outlives the card, so destroying the card
    // does not take the host along. The tween itself has to notice that its target has gone and
    // end.
    RoutineHandle h =
        other->StartRoutine(TweenScale(&card->gameObject(), Vector3(1.f), Vector3(3.f), 1.f));
    Step(2);
    EXPECT_TRUE(h.running());
    Destroy(&card->gameObject());
    Step(2);
    EXPECT_FALSE(h.running());
}

TEST(UIEase, EndsAtOneAndOvershootsOnlyWhenAsked) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InOutQuad, Ease::OutBack}) {
        EXPECT_NEAR(Evaluate(e, 0.f), 0.f, 1e-6f);
        EXPECT_NEAR(Evaluate(e, 1.f), 1.f, 1e-6f);
    }
    // OutBack has to pass 1 on the way and still end there, so code that uses an eased value as a
    // fraction must cope with results above 1.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.f);
    EXPECT_LT(Evaluate(Ease::OutQuad, 0.7f), 1.f);
}
