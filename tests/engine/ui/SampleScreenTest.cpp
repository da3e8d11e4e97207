/*
 * Draws a small but complete screen with panel, title, bar and button through the real UI and the
 * software rasterizer, then checks colours at chosen pixels and counts pixels inside rectangles.
 * BuildSample returns pointers to the widgets, and the test asks each for its screen rectangle to
 * find where to look, so probes follow the layout instead of fixed coordinates. The same screen is
 * built, checked and destroyed once per resolution.
 */
#include <cmath>

#include "SoftRaster.h"
#include "UITestFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The checks accept a colour within 0.02 of the expected one. The closest pair here, panel and bar
// back, is about 0.18 apart, so a match can mean only one of them.
const Color kBackground{0.45f, 0.65f, 0.85f, 1.f};
const Color kPanel = HexColor(0x2B3A55);
const Color kBarBack = HexColor(0x1A2233);
const Color kBarFill = HexColor(0x4CC35A);
const Color kButton = HexColor(0xE8772E);

// Compares red, green and blue only; alpha is dropped. A distance of 0.02 is about 5 steps of 255
// in a single channel.
float Distance(Vector4 a, Color b) {
    return glm::length(Vector3(a) - Vector3(b));
}

// Plain pointers into the canvas's objects, valid only until the test destroys that canvas at the
// end of each pass.
struct SampleScreen {
    Image* panel;
    Text* title;
    Image* barBack;
    Image* barFill;
    Button* play;
};

// The before-the-match screen in miniature: a rounded panel, a title, a half-filled bar and
// a button.
SampleScreen BuildSample() {
    SampleScreen s;
    Canvas* canvas = CreateCanvas("Canvas");
    s.panel = CreateImage(&canvas->transform(), "Panel", Sprite::RoundedRect(32), kPanel);
    s.panel->rectTransform().Place({0.5f, 0.5f}, {0, 0}, {600, 760});
    s.title = CreateText(&s.panel->transform(), "Title", "LEVEL 3", 88);
    s.title->rectTransform().Place({0.5f, 1.f}, {0, -40}, {560, 120});
    s.barBack = CreateImage(&s.panel->transform(), "BarBack", Sprite::RoundedRect(16), kBarBack);
    s.barBack->rectTransform().Place({0.5f, 0.5f}, {0, 40}, {480, 48});
    s.barFill = CreateImage(&s.barBack->transform(), "BarFill", Sprite::RoundedRect(12), kBarFill);
    // Leaves a rim of 4 units, so the fill measures 472 x 40 inside the 480 x 48 bar.
    s.barFill->rectTransform().Stretch({4, 4, 4, 4});
    s.barFill->type = Image::Type::Filled;
    s.barFill->fillAmount = 0.5f;
    s.play = CreateButton(&s.panel->transform(), "Play", "PLAY", {360, 120}, kButton);
    s.play->GetComponent<RectTransform>()->Place({0.5f, 0.f}, {0, 60}, {360, 120});
    return s;
}

}  // namespace

TEST_F(UITest, SampleScreenDrawsWhatItShould) {
    // Both sizes are 9:16, so the layout in canvas units is the same and only the pixel density
    // doubles.
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        SetScreen(w, h);
        SampleScreen s = BuildSample();
        uitest::RasterImage img = uitest::Rasterize(Build(), w, h, kBackground);
        // Left for a look: <temp>/keepfall_ui_sample_WxH.png.
        std::string file = testing::TempDir() + "keepfall_ui_sample_" + std::to_string(w) + "x" +
                           std::to_string(h) + ".png";
        EXPECT_TRUE(img.WritePng(file)) << file;
        auto at = [&](Vector2 p) { return img.At(int(p.x), int(p.y)); };

        // The bar is filled on its left half only.
        Rect fill = s.barFill->rectTransform().screenRect();
        float midY = RectCenter(fill).y;
        EXPECT_LT(Distance(at({fill.x + fill.width * 0.25f, midY}), kBarFill), 0.02f);
        EXPECT_LT(Distance(at({fill.x + fill.width * 0.45f, midY}), kBarFill), 0.02f);
        EXPECT_LT(Distance(at({fill.x + fill.width * 0.55f, midY}), kBarBack), 0.02f);
        EXPECT_LT(Distance(at({fill.x + fill.width * 0.75f, midY}), kBarBack), 0.02f);

        // The panel is rounded: its very corner shows the background, its edge the panel.
        Rect panel = s.panel->rectTransform().screenRect();
        EXPECT_LT(Distance(at({panel.x + 1, panel.y + 1}), kBackground), 0.02f);
        EXPECT_LT(Distance(at({panel.x + 1, RectCenter(panel).y}), kPanel), 0.02f);

        // The title has white letters with a dark outline; the button its white label.
        auto count = [&](const Rect& r, auto pred) {
            int n = 0;
            for (int y = int(r.y); y < int(RectYMax(r)); ++y)
                for (int x = int(r.x); x < int(RectXMax(r)); ++x)
                    n += pred(img.At(x, y));
            return n;
        };
        auto isWhite = [](Vector4 c) { return Distance(c, colors::white) < 0.1f; };
        auto isDark = [](Vector4 c) { return glm::length(Vector3(c)) < 0.1f; };
        Rect title = s.title->rectTransform().screenRect();
        // Text area grows with the square of the scale, so the limits are given in canvas units:
        // 3000 becomes 1687.5 pixels at 540 wide (factor 0.5625) and 6750 at 1080 (factor 2.25).
        float px = (w / 720.f) * (w / 720.f);  // pixels per square canvas unit
        EXPECT_GT(count(title, isWhite), 3000 * px) << "letters";
        EXPECT_GT(count(title, isDark), 500 * px) << "outline";
        Rect play = s.play->GetComponent<RectTransform>()->screenRect();
        EXPECT_GT(count(play, isWhite), 500 * px) << "label";
        EXPECT_EQ(count(fill, isWhite), 0);
        EXPECT_LT(Distance(at({play.x + 8, RectCenter(play).y}), kButton), 0.02f);
        // The next pass builds another object named Canvas, and a leftover one would be drawn
        // along with it.
        Destroy(GameObject::Find("Canvas"));
        Step();
    }
}
