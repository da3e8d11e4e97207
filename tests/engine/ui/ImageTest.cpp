/*
 * Builds images on a test canvas and checks the draw list that comes out, partly as geometry
 * (bounds, triangle area, grid lines, vertex colours) and partly as pixels from the software
 * rasterizer. The fixture fixes the screen at 540 x 960 and At() places images in screen pixels,
 * so expected values can be written directly as pixel coordinates with y running up. Most checks
 * change properties of a live image and call Build() again, relying on the new list showing the
 * state at that moment. A list holds what the whole canvas draws, so a test must remove one image
 * before it measures the next.
 */
#include <cmath>
#include <set>

#include "SoftRaster.h"
#include "UITestFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Starts inside out so that the first vertex replaces all four limits. An empty list leaves xmin
// above xmax, which cannot match a real rectangle.
struct Bounds {
    float xmin = 1e9f, ymin = 1e9f, xmax = -1e9f, ymax = -1e9f;
};
Bounds BoundsOf(const DrawList2D& l) {
    Bounds b;
    for (const Vertex2D& v : l.vertices) {
        b.xmin = std::min(b.xmin, v.x);
        b.xmax = std::max(b.xmax, v.x);
        b.ymin = std::min(b.ymin, v.y);
        b.ymax = std::max(b.ymax, v.y);
    }
    return b;
}
// Half the cross product of two sides gives each triangle's area. The absolute value makes winding
// irrelevant, and overlapping triangles are counted twice, so a correct total together with
// correct bounds rules out both gaps and double cover.
float AreaOf(const DrawList2D& l) {
    float area = 0;
    for (size_t i = 0; i + 2 < l.indices.size(); i += 3) {
        const Vertex2D &a = l.vertices[l.indices[i]], &b = l.vertices[l.indices[i + 1]],
                       &c = l.vertices[l.indices[i + 2]];
        area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return area;
}

class UIImageTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        SetScreen(540, 960);  // scale 0.75
        canvas = CreateCanvas("Canvas");
    }
    // An image whose screen rect is x0..x0+w, y0..y0+h pixels.
    Image* At(float x0, float y0, float w, float h, SpritePtr sprite = nullptr) {
        Image* img = CreateImage(&canvas->transform(), "Image", sprite);
        // With both anchors and the pivot at the lower left corner, anchoredPosition is simply the
        // offset of the image's lower left corner from the canvas's. Dividing by the 0.75 scale
        // turns pixels into canvas units: x0 = 60 becomes 80 units, which lands on pixel 60 again.
        img->rectTransform().anchorMin = img->rectTransform().anchorMax = {0, 0};
        img->rectTransform().pivot = {0, 0};
        img->rectTransform().anchoredPosition = Vector2(x0, y0) / 0.75f;
        img->rectTransform().sizeDelta = Vector2(w, h) / 0.75f;
        return img;
    }
    Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(UIImageTest, LinearFillsCoverTheirShareOfTheRect) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        float x0, x1, y0, y1;  // expected covered part, as fractions of the rect
    };
    using M = Image::FillMethod;
    // The fractions are measured from the left and bottom edges whatever the origin. Half a
    // horizontal fill from the right expects 0.5 to 1, which on the rect below is x from 60 + 400
    // * 0.5 = 260 to 460.
    const Case cases[] = {
        {M::Horizontal, Image::Left, 0.5f, 0, 0.5f, 0, 1},
        {M::Horizontal, Image::Right, 0.5f, 0.5f, 1, 0, 1},
        {M::Horizontal, Image::Left, 0.2f, 0, 0.2f, 0, 1},
        {M::Vertical, Image::Bottom, 0.25f, 0, 1, 0, 0.25f},
        {M::Vertical, Image::Top, 0.25f, 0, 1, 0.75f, 1},
        {M::Horizontal, Image::Left, 1.5f, 0, 1, 0, 1},  // clamped
    };
    const float X = 60, Y = 300, W = 400, H = 40;
    // Runs the table once without a sprite and once with a bordered one, because a fill has to cut
    // through the border pieces as well as a plain quad. The 10 unit border is 7.5 pixels, so a
    // quarter of the 40 pixel height ends just beyond it.
    for (SpritePtr sprite : {SpritePtr(), SpritePtr(Sprite::RoundedRect(10))}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "method " << int(c.method) << " origin " << c.origin
                                            << " amount " << c.amount << (sprite ? " sliced" : ""));
            Image* img = At(X, Y, W, H, sprite);
            img->type = Image::Type::Filled;
            img->fillMethod = c.method;
            img->fillOrigin = c.origin;
            img->fillAmount = c.amount;
            DrawList2D l = Build();
            Bounds b = BoundsOf(l);
            EXPECT_NEAR(b.xmin, X + W * c.x0, 1e-3f);
            EXPECT_NEAR(b.xmax, X + W * c.x1, 1e-3f);
            EXPECT_NEAR(b.ymin, Y + H * c.y0, 1e-3f);
            EXPECT_NEAR(b.ymax, Y + H * c.y1, 1e-3f);
            // The whole share is covered, not just its outline.
            EXPECT_NEAR(AreaOf(l), W * H * (c.x1 - c.x0) * (c.y1 - c.y0), 0.05f);
            // BoundsOf and AreaOf take in the whole draw list, so this image has to be gone before
            // the next case builds its own.
            Destroy(&img->gameObject());
            Step();
        }
    }
    // A zero fill must give no vertices at all, not merely triangles without area.
    Image* img = At(X, Y, W, H);
    img->type = Image::Type::Filled;
    img->fillAmount = 0.f;
    EXPECT_TRUE(Build().vertices.empty());
}

TEST_F(UIImageTest, RadialFillCoversTheSweptAngle) {
    // Pixels on a circle round the centre are filled exactly when their angle, measured from
    // the origin direction in the fill direction, is below amount x 360 degrees.
    const int S = 200;
    // The square spans 170..370 by 380..580, which puts its centre at (270, 480).
    Image* img = At(170, 380, S, S);
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    // Indexed by fillOrigin, so the order of the entries must follow the numeric values 0 to 3 of
    // the radial origins.
    const float startAngle[4] = {270, 0, 90, 180};  // bottom, right, top, left (degrees, ccw)
    const Vector2 centre{170 + S / 2.f, 380 + S / 2.f};
    for (int origin = 0; origin < 4; ++origin)
        for (bool clockwise : {true, false})
            for (float amount : {0.1f, 0.25f, 0.4f, 0.5f, 0.77f, 0.95f}) {
                SCOPED_TRACE(testing::Message()
                             << "origin " << origin << " cw " << clockwise << " amount " << amount);
                img->fillOrigin = origin;
                img->fillClockwise = clockwise;
                img->fillAmount = amount;
                DrawList2D l = Build();
                uitest::RasterImage r = uitest::Rasterize(l, 540, 960, {0, 0, 0, 1});
                int wrong = 0, checked = 0;
                for (int k = 0; k < 360; ++k) {
                    float deg = k + 0.5f;
                    // Degrees travelled from the origin to this direction, counted along the fill
                    // direction. From the bottom (270), direction 200.5 is 69.5 degrees on when
                    // going clockwise, so a quarter fill covers it; counter-clockwise it is -69.5,
                    // which wraps to 290.5 and lies outside.
                    float sweep = clockwise ? startAngle[origin] - deg : deg - startAngle[origin];
                    // fmod keeps the sign of its first argument, so one call could leave a
                    // negative angle. Adding a full turn and reducing again brings the result into
                    // 0..360.
                    float swept = std::fmod(std::fmod(sweep, 360.f) + 360.f, 360.f);
                    float limit = amount * 360.f;
                    // Directions close to either edge of the sweep are skipped, as p is cut to a
                    // whole pixel whose centre can lie about 0.7 pixels away. At radius 30 that is
                    // some 1.4 degrees, well within the 3 allowed.
                    if (std::abs(swept - limit) < 3 || swept < 3 || swept > 357) continue;
                    // The largest radius stays below the half side of 100, so every sample falls
                    // inside the square whatever its direction.
                    for (float radius : {30.f, 70.f, 95.f}) {
                        Vector2 p = centre + radius * Vector2(std::cos(deg * math::Deg2Rad),
                                                              std::sin(deg * math::Deg2Rad));
                        bool filled = r.At(int(p.x), int(p.y)).x > 0.5f;
                        // Counts a mismatch in either direction: a pixel filled beyond the limit
                        // as well as one left empty before it.
                        wrong += filled != (swept < limit);
                        ++checked;
                    }
                }
                // Six directions are skipped at the origin and six at the limit, which leaves 348
                // * 3 = 1044 samples. The lower bound keeps the test from passing because nearly
                // everything was skipped.
                EXPECT_GT(checked, 800);
                EXPECT_EQ(wrong, 0);
            }
    // On a square, a quarter turn from the bottom covers one quadrant, an eighth a triangle.
    img->fillOrigin = Image::RadialBottom;
    img->fillClockwise = true;
    // These amounts are whole eighths, where area on a square is proportional to angle: 0.125
    // gives a triangle of 100 * 100 / 2 = 5000, an eighth of 40000. Other amounts would not fit
    // the formula; 0.1 sweeps 36 degrees and covers about 3633 rather than 4000.
    for (float amount : {0.125f, 0.25f, 0.625f, 1.f}) {
        img->fillAmount = amount;
        EXPECT_NEAR(AreaOf(Build()), S * S * amount, 0.5f) << amount;
    }
}

TEST_F(UIImageTest, SlicedBordersKeepTheirSize) {
    Image* panel = At(100, 200, 300, 180, Sprite::RoundedRect(24));
    panel->type = Image::Type::Sliced;
    DrawList2D l = Build();
    // Nine-slice vertices lie on a 4 x 4 grid, so only four distinct values may appear on each
    // axis. Rounding to a thousandth of a pixel merges values that differ by float noise and would
    // otherwise count as separate lines.
    std::set<float> xs, ys;
    for (const Vertex2D& v : l.vertices) {
        xs.insert(std::round(v.x * 1000) / 1000);
        ys.insert(std::round(v.y * 1000) / 1000);
    }
    const float b = 24 * 0.75f;  // 24 canvas units of corner on a 0.75 scale screen
    // The border comes to 18 pixels, so the lines are 100, 118, 382 and 400 across and 200, 218,
    // 362 and 380 up. Comparing whole sets also catches a stray extra line.
    EXPECT_EQ(xs, (std::set<float>{100, 100 + b, 400 - b, 400}));
    EXPECT_EQ(ys, (std::set<float>{200, 200 + b, 380 - b, 380}));
    // The corner is round: its outer pixel is clear, the middle solid.
    uitest::RasterImage r = uitest::Rasterize(l, 540, 960, {0, 0, 0, 0});
    EXPECT_LT(r.At(100, 200).w, 0.05f);
    EXPECT_GT(r.At(250, 290).w, 0.99f);
    EXPECT_GT(r.At(100, 290).w, 0.99f);  // an edge away from the corners is straight
}

TEST_F(UIImageTest, CanvasGroupAlphaMultipliesVertexColours) {
    RectTransform* o = CreateRect(&canvas->transform(), "Outer");
    o->Stretch();
    auto* og = o->gameObject().AddComponent<CanvasGroup>();
    og->alpha = 0.5f;
    RectTransform* in = CreateRect(&o->transform(), "Inner");
    in->Stretch();
    auto* ig = in->gameObject().AddComponent<CanvasGroup>();
    ig->alpha = 0.5f;
    Image* img = CreateImage(&in->transform(), "Image", nullptr, {1, 0.5f, 0.25f, 0.8f});
    // Rebuilds and compares the packed colour exactly, so a group that altered red, green or blue
    // along with alpha would fail too. The check for an empty list matters because the loop would
    // otherwise pass without comparing anything.
    auto allVertices = [&](float alpha) {
        DrawList2D l = Build();
        EXPECT_FALSE(l.vertices.empty());
        uint32_t want = PackColor({1, 0.5f, 0.25f, alpha});
        for (const Vertex2D& v : l.vertices)
            EXPECT_EQ(v.rgba, want) << alpha;
    };
    // Nested groups multiply with each other and with the image's own alpha: 0.8 * 0.5 * 0.5 =
    // 0.2.
    allVertices(0.8f * 0.25f);
    // Cuts the inner group off from the outer one, so only its own 0.5 still applies and the
    // result is 0.4.
    ig->ignoreParentGroups = true;
    allVertices(0.8f * 0.5f);
    ig->ignoreParentGroups = false;
    og->alpha = 0.f;
    EXPECT_TRUE(Build().vertices.empty()) << "an invisible subtree draws nothing";
    EXPECT_EQ(ui->Raycast(img->rectTransform().screenPosition()), &img->gameObject())
        << "but still catches pointers";
    // Set on the outer group alone, with the inner one unchanged, so this shows that the setting
    // reaches down through nested groups.
    og->blocksRaycasts = false;
    EXPECT_EQ(ui->Raycast(img->rectTransform().screenPosition()), nullptr);
}

TEST_F(UIImageTest, GeneratedSprites) {
    // Gradients run from end colour to end colour across their strip.
    auto v = Sprite::VerticalGradient(colors::white, colors::black, 16);
    Image* img = At(0, 0, 100, 400, v);
    // The red background has 1 in the channel being read, so the checks for a dark end also fail
    // if the image does not cover that pixel.
    uitest::RasterImage r = uitest::Rasterize(Build(), 540, 960, {1, 0, 0, 1});
    EXPECT_GT(r.At(50, 398).x, 0.97f);  // top
    EXPECT_LT(r.At(50, 1).x, 0.03f);    // bottom
    EXPECT_NEAR(r.At(50, 200).x, 0.5f, 0.05f);
    // The colour changes only along the height, so one column of texels is enough and stretching
    // supplies the width.
    EXPECT_EQ(v->texture->width, 1);
    EXPECT_EQ(v->texture->height, 16);
    img->sprite = Sprite::HorizontalGradient(colors::black, colors::white);
    r = uitest::Rasterize(Build(), 540, 960, {1, 0, 0, 1});
    EXPECT_LT(r.At(1, 200).x, 0.03f);
    EXPECT_GT(r.At(98, 200).x, 0.97f);
    // A disc: clear corners, solid middle; preserveAspect keeps it round in a wide rect.
    img->sprite = Sprite::Circle(64);
    // The rect is now 400 x 100 pixels, so the kept square is 100 wide and centred, spanning x 150
    // to 250. Pixel 140 lies outside that square; (155, 95) lies inside it but about 64 pixels
    // from the centre, beyond the radius of 50.
    img->rectTransform().sizeDelta = Vector2(400, 100) / 0.75f;
    img->preserveAspect = true;
    r = uitest::Rasterize(Build(), 540, 960, {0, 0, 0, 0});
    EXPECT_GT(r.At(200, 50).w, 0.99f);
    EXPECT_LT(r.At(140, 50).w, 0.05f) << "left of the kept-square disc";
    EXPECT_LT(r.At(155, 95).w, 0.05f) << "disc corner";
    // A play sign: solid along its left edge's middle and up to its point, clear in the
    // corners the point leaves.
    img->sprite = Sprite::Triangle(64);
    img->preserveAspect = false;
    img->rectTransform().sizeDelta = Vector2(100, 100) / 0.75f;
    r = uitest::Rasterize(Build(), 540, 960, {0, 0, 0, 0});
    EXPECT_GT(r.At(3, 50).w, 0.99f);
    EXPECT_GT(r.At(90, 50).w, 0.99f) << "near the point";
    EXPECT_LT(r.At(95, 95).w, 0.05f) << "top right";
    EXPECT_LT(r.At(95, 5).w, 0.05f) << "bottom right";
    // The same request shares one texture; run-time textures get distinct versions.
    EXPECT_EQ(Sprite::RoundedRect(12).get(), Sprite::RoundedRect(12).get());
    // Both sprites are made from identical data, so a difference in version can only come from the
    // separate calls.
    TextureData t;
    t.width = t.height = 1;
    t.pixels = {255, 255, 255, 255};
    EXPECT_NE(Sprite::FromTexture(t)->texture->version, Sprite::FromTexture(t)->texture->version);
}
