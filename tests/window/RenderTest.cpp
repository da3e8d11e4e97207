#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/debug/DebugDraw.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};
Rgb PixelAt(const Image& img, int x, int y) {
    const uint8_t* p = img.At(x, y);
    return {p[0], p[1], p[2]};
}
Rgb ToRgb(const Color& c) {
    auto q = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {q(c.x), q(c.y), q(c.z)};
}
::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r << ", "
           << want.g << ", " << want.b << ") within " << tolerance;
}
int CountPixels(const Image& img, Rgb want, int tolerance) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (Near(PixelAt(img, x, y), want, tolerance)) ++n;
    return n;
}

// One hidden window for the whole suite; each test gets a fresh world with a GL renderer and
// a camera at the origin looking along +z over a solid background.
class RenderTest : public TestWorld {
  protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY")) {
            skipReason_ = "no DISPLAY";
            return;
        }
        WindowOptions o;
        o.width = 160;
        o.height = 120;
        o.hidden = true;
        auto w = Window::Open(o);
        if (!w)
            skipReason_ = w.error();
        else
            window_ = std::move(w).value();
    }
    static void TearDownTestSuite() { window_.reset(); }

    void SetUp() override {
        TestWorld::SetUp();
        if (!window_) GTEST_SKIP() << skipReason_;
        renderer = world->AddSystem<Renderer>(Renderer::Backend::OpenGL);
        ASSERT_EQ(renderer->backend(), Renderer::Backend::OpenGL);
        camera = Make("Camera")->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = clear;
        RenderSettings::Reset();
    }
    void TearDown() override {
        RenderSettings::Reset();
        TestWorld::TearDown();
    }
    const Image& Frame() {
        renderer->RequestCapture();
        Step();
        EXPECT_TRUE(renderer->hasCapture());
        return renderer->captured();
    }
    MeshRenderer* Box(Material* m, Vector3 pos, Vector3 scale = Vector3(1.f)) {
        GameObject* go = Make("Box");
        go->transform().SetPosition(pos);
        go->transform().SetLocalScale(scale);
        return go->AddComponent<MeshRenderer>(GetPrimitiveMesh(PrimitiveType::Cube), m);
    }

    static inline std::unique_ptr<Window> window_;
    static inline std::string skipReason_;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    const Color clear = HexColor(0x334455);
};

TEST_F(RenderTest, UnlitBoxShowsItsColourOverTheClearColour) {
    Material m{"Blue", HexColor(0x3B7DD8)};
    m.unlit = true;
    Box(&m, {0, 0, 3});
    const Image& img = Frame();
    ASSERT_EQ(img.width, Screen::width);
    ASSERT_EQ(img.height, Screen::height);
    int w = img.width, h = img.height;
    EXPECT_TRUE(Near(PixelAt(img, w / 2, h / 2), {0x3B, 0x7D, 0xD8}, 1));
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
        EXPECT_TRUE(Near(PixelAt(img, x, y), ToRgb(clear), 1)) << x << "," << y;
    // Shown left of centre when moved to -x: the view is left-handed. At depth 3 a quarter
    // of the width from the centre is 3 tan(30 deg) * aspect / 2 to the side.
    Material red{"Red", HexColor(0xFF0000)};
    red.unlit = true;
    float side = 3.f * std::tan(glm::radians(30.f)) * camera->aspect() * 0.5f;
    Box(&red, {-side, 0, 3}, Vector3(0.3f));
    const Image& moved = Frame();
    EXPECT_TRUE(Near(PixelAt(moved, w / 2 - w / 4, h / 2), {255, 0, 0}, 1));
    EXPECT_TRUE(Near(PixelAt(moved, w / 2, h / 2), {0x3B, 0x7D, 0xD8}, 1));
    // Two colours of one look share a draw, each box keeping its own; a solid clear draws no
    // sky.
    EXPECT_EQ(renderer->stats().groups, 1);
    EXPECT_EQ(renderer->stats().drawCalls, 1);
}

// A surface with a near fade keeps all of its pixels beyond the fade's distance, a thinning
// share of them closer in, and none at a third of it; one without keeps them all.
TEST_F(RenderTest, SurfacesNearTheEyeThinOutWhereTheyAskForIt) {
    Material debris{"Debris", HexColor(0xFF0000)}, plain{"Plain", HexColor(0xFF0000)};
    debris.unlit = plain.unlit = true;
    debris.nearFade = 6.f;
    const Rgb red{255, 0, 0};
    // The box's near face at `d`, sized to cover the same share of the view at every distance.
    auto shown = [&](Material* m, float d) {
        MeshRenderer* box = Box(m, {0, 0, d + 0.15f * d}, Vector3(0.3f * d));
        const int n = CountPixels(Frame(), red, 2);
        Destroy(&box->gameObject());
        Step();
        return n;
    };
    const int whole = shown(&plain, 1.5f);
    ASSERT_GT(whole, 400);
    EXPECT_EQ(shown(&debris, 8.f), shown(&plain, 8.f));
    const int mid = shown(&debris, 4.f), nearer = shown(&debris, 3.f);
    EXPECT_LT(mid, shown(&plain, 4.f) * 0.9f);
    EXPECT_GT(mid, nearer);
    EXPECT_GT(nearer, 0);
    EXPECT_EQ(shown(&debris, 1.5f), 0);
    EXPECT_EQ(shown(&plain, 1.5f), whole);
}

TEST_F(RenderTest, LitFacesFollowTheLight) {
    Material m{"Stone", HexColor(0xC0A080)};
    Box(&m, {0, 0, 3});
    RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f, 1.f);
    GameObject* sun = Make("Sun");
    Light* light = sun->AddComponent<Light>();
    light->color = Color(1.f);
    light->intensity = 0.5f;
    // Shining along +z, straight onto the face the camera sees (normal -z, so n.y = 0).
    const float ambient = 0.2f * 0.85f;
    const Image& lit = Frame();
    Rgb centre = PixelAt(lit, lit.width / 2, lit.height / 2);
    EXPECT_TRUE(Near(centre, ToRgb(m.color * (ambient + 0.5f)), 3));
    // From behind the box that face gets only the ambient light (and a culling mistake
    // would show the far face, lit, instead).
    sun->transform().SetRotation(math::Euler(0.f, 180.f, 0.f));
    const Image& dark = Frame();
    EXPECT_TRUE(Near(PixelAt(dark, dark.width / 2, dark.height / 2), ToRgb(m.color * ambient), 3));
    // Emission adds on top.
    m.emission = Vector3(0.3f, 0.f, 0.f);
    const Image& glowing = Frame();
    Rgb g = PixelAt(glowing, glowing.width / 2, glowing.height / 2);
    EXPECT_TRUE(Near(g, ToRgb(m.color * ambient + Color(0.3f, 0, 0, 0)), 3));
}

TEST_F(RenderTest, SkyGradientGoesFromHorizonToTop) {
    camera->clearFlags = CameraClearFlags::SkyGradient;
    camera->skyTop = HexColor(0x2060FF);
    camera->skyHorizon = HexColor(0xE0E0D0);
    const Image& img = Frame();
    // Below the horizon (the lower half when looking level) is the horizon colour.
    EXPECT_TRUE(Near(PixelAt(img, img.width / 2, img.height / 4), ToRgb(camera->skyHorizon), 2));
    Rgb top = PixelAt(img, img.width / 2, img.height - 1);
    EXPECT_LT(top.r, 0xE0 - 40);
    EXPECT_GT(top.b, top.r);
}

TEST_F(RenderTest, TransparentBlendsOverOpaqueWhateverTheOrder) {
    Material glass{"Glass", {1.f, 0.f, 0.f, 0.5f}}, wall{"Wall", {0.f, 0.f, 1.f, 1.f}};
    glass.unlit = wall.unlit = true;
    Box(&glass, {0, 0, 3});  // added first, drawn after the wall behind it
    Box(&wall, {0, 0, 6}, Vector3(4.f));
    const Image& img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, img.width / 2, img.height / 2), {128, 0, 128}, 2));
}

TEST_F(RenderTest, LinesAndParticlesDrawPixels) {
    auto* line = Make("Line")->AddComponent<LineRenderer>();
    line->startWidth = line->endWidth = 0.2f;
    line->startColor = line->endColor = HexColor(0xFFFF00);
    line->SetPositions({{-3, 0.5f, 5}, {3, 0.5f, 5}});
    GameObject* fx = Make("Sparks");
    fx->transform().SetPosition({0, -0.8f, 5});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startSpeed = 0.f;
    ps->startSize = 0.3f;
    ps->radius = 0.5f;
    ps->shape = ParticleShape::Sphere;
    ps->startColor = ps->endColor = HexColor(0x00FF00);
    ps->Emit(20);
    const Image& img = Frame();
    int yellow = CountPixels(img, {255, 255, 0}, 2);
    int green = CountPixels(img, {0, 255, 0}, 2);
    EXPECT_GT(yellow, img.width / 2);  // a band across most of the width
    EXPECT_GT(green, 20);
    // Billboards draw too; a stopped and cleared system draws nothing.
    ps->renderMode = ParticleRenderMode::Billboard;
    EXPECT_GT(CountPixels(Frame(), {0, 255, 0}, 2), 20);
    ps->Stop(true);
    line->SetEnabled(false);
    const Image& empty = Frame();
    EXPECT_EQ(CountPixels(empty, {0, 255, 0}, 2), 0);
    EXPECT_EQ(CountPixels(empty, {255, 255, 0}, 2), 0);
}

// The debug draw's key, pressed in the window, shows a collider's edges in the screenshot.
TEST_F(RenderTest, DebugDrawKeyShowsCollidersInTheWindow) {
    world->AddSystem<DebugDraw>();
    GameObject* crate = Make("Crate");
    crate->transform().SetPosition({0, 0, 4});
    crate->AddComponent<BoxCollider>()->SetSize({1.5f, 1.5f, 1.5f});
    const Rgb solid = ToRgb(DebugDraw::kSolidColor);
    EXPECT_EQ(CountPixels(Frame(), solid, 8), 0) << "off by default";
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F3;
    ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
    window_->PollEvents();
    EXPECT_GT(CountPixels(Frame(), solid, 8), 40) << "the box's edges";
    key.type = SDL_KEYUP;
    SDL_PushEvent(&key);
    key.type = SDL_KEYDOWN;
    SDL_PushEvent(&key);
    window_->PollEvents();
    EXPECT_EQ(CountPixels(Frame(), solid, 8), 0) << "pressed again: off";
}

// Fills the screen (or a rectangle) with one colour, or with a texture.
class Rectangle : public OverlaySource {
  public:
    Rectangle(uint32_t rgba, const TextureData* tex = nullptr) : rgba_(rgba), tex_(tex) {}
    void BuildOverlay(DrawList2D& out, int w, int h) override {
        float W = static_cast<float>(w), H = static_cast<float>(h);
        Vertex2D v[4] = {
            {0, 0, 0, 1, rgba_}, {W, 0, 1, 1, rgba_}, {W, H, 1, 0, rgba_}, {0, H, 0, 0, rgba_}};
        const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        out.AddTriangles(tex_, v, 4, idx, 6);
    }

  private:
    uint32_t rgba_;
    const TextureData* tex_;
};

TEST_F(RenderTest, OverlaysDrawOverTheSceneInSortOrder) {
    Material m{"Blue", HexColor(0x0000FF)};
    m.unlit = true;
    Box(&m, {0, 0, 3});
    Rectangle red(0xFF0000FF), halfGreen(0x8000FF00);
    Renderer::AddOverlay(&red, 5);
    Renderer::AddOverlay(&halfGreen, 1);
    const Image& img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, img.width / 2, img.height / 2), {255, 0, 0}, 1));
    Renderer::RemoveOverlay(&red);
    const Image& green = Frame();
    EXPECT_TRUE(Near(PixelAt(green, green.width / 2, green.height / 2), {0, 128, 127}, 2));
    Renderer::RemoveOverlay(&halfGreen);

    // A 2 x 2 texture: row 0 is the top, drawn at the top of the screen.
    TextureData tex;
    tex.width = tex.height = 2;
    tex.linearFilter = false;
    tex.pixels = {255, 0, 0,   255, 0,   255, 0,   255,   // top: red, green
                  0,   0, 255, 255, 255, 255, 255, 255};  // bottom: blue, white
    Rectangle picture(0xFFFFFFFF, &tex);
    Renderer::AddOverlay(&picture);
    const Image& pic = Frame();
    int w = pic.width, h = pic.height;
    EXPECT_TRUE(Near(PixelAt(pic, w / 4, 3 * h / 4), {255, 0, 0}, 1));
    EXPECT_TRUE(Near(PixelAt(pic, 3 * w / 4, 3 * h / 4), {0, 255, 0}, 1));
    EXPECT_TRUE(Near(PixelAt(pic, w / 4, h / 4), {0, 0, 255}, 1));
    // Edits show once the version is bumped.
    tex.pixels[0] = 0;
    tex.pixels[1] = 255;
    ++tex.version;
    const Image& edited = Frame();
    EXPECT_TRUE(Near(PixelAt(edited, w / 4, 3 * h / 4), {0, 255, 0}, 1));
    Renderer::RemoveOverlay(&picture);
    EXPECT_EQ(Renderer::overlayCount(), 0);
}

// Quads of filtered textures and of plain colour in turn, as a UI draws panels, icons and text:
// one draw from a shared page, each quad still showing its own texture up to its edges.
class Mixed : public OverlaySource {
  public:
    Mixed(const TextureData* halves, const TextureData* yellow)
        : halves_(halves), yellow_(yellow) {}
    void BuildOverlay(DrawList2D& out, int w, int h) override {
        const float W = static_cast<float>(w), H = static_cast<float>(h);
        Quad(out, halves_, 0, 0, W, H, 0xFFFFFFFF);
        Quad(out, nullptr, W * 0.4f, H * 0.4f, W * 0.6f, H * 0.6f, 0xFFFF0000);  // blue
        Quad(out, yellow_, W * 0.75f, H * 0.75f, W, H, 0xFFFFFFFF);
    }

  private:
    static void Quad(DrawList2D& out, const TextureData* t, float x0, float y0, float x1, float y1,
                     uint32_t rgba) {
        Vertex2D v[4] = {
            {x0, y0, 0, 1, rgba}, {x1, y0, 1, 1, rgba}, {x1, y1, 1, 0, rgba}, {x0, y1, 0, 0, rgba}};
        const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        out.AddTriangles(t, v, 4, idx, 6);
    }
    const TextureData* halves_;
    const TextureData* yellow_;
};

TEST_F(RenderTest, OverlayTexturesAndPlainColourDrawInOneCall) {
    TextureData halves, yellow;
    halves.width = halves.height = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            for (uint8_t c :
                 {uint8_t(x < 4 ? 255 : 0), uint8_t(x < 4 ? 0 : 255), uint8_t(0), uint8_t(255)})
                halves.pixels.push_back(c);
    yellow.width = yellow.height = 4;
    for (int i = 0; i < 16; ++i)
        for (uint8_t c : {uint8_t(255), uint8_t(255), uint8_t(0), uint8_t(255)})
            yellow.pixels.push_back(c);
    Mixed ui(&halves, &yellow);
    Renderer::AddOverlay(&ui);
    const Image& img = Frame();
    Renderer::RemoveOverlay(&ui);
    const int w = img.width, h = img.height;
    EXPECT_EQ(renderer->stats().overlayDrawCalls, 1);
    EXPECT_TRUE(Near(PixelAt(img, w / 4, h / 4), {255, 0, 0}, 1));
    EXPECT_TRUE(Near(PixelAt(img, 3 * w / 4, h / 4), {0, 255, 0}, 1));
    EXPECT_TRUE(Near(PixelAt(img, w / 2, h / 2), {0, 0, 255}, 1));
    EXPECT_TRUE(Near(PixelAt(img, 7 * w / 8, 7 * h / 8), {255, 255, 0}, 1));
    // The edges read the texture's own edge texels, never a neighbour in the page.
    for (auto [x, y] : {std::pair{0, 0}, {0, h - 1}})
        EXPECT_TRUE(Near(PixelAt(img, x, y), {255, 0, 0}, 1)) << x << "," << y;
    EXPECT_TRUE(Near(PixelAt(img, w - 1, 0), {0, 255, 0}, 1));
    EXPECT_TRUE(Near(PixelAt(img, w - 1, h - 1), {255, 255, 0}, 1));
}

// Low quality draws the scene at three quarters of the width and height and stretches it over
// the screen: the frame keeps the screen's size, but a slanted edge comes out blended where
// high quality shows only the box's colour and the background's. Overlays are drawn at the
// full size after the stretch, so the UI stays sharp.
TEST_F(RenderTest, LowQualityDrawsTheSceneSmallerAndStretchesIt) {
    Material m{"Blue", HexColor(0x0000FF)};
    m.unlit = true;
    Box(&m, {0, 0, 3})->transform().SetEulerAngles({0, 0, 25});
    const Rgb blue{0, 0, 255};
    auto blended = [&](const Image& img) {
        return img.width * img.height - CountPixels(img, blue, 2) -
               CountPixels(img, ToRgb(clear), 2);
    };
    const Image& high = Frame();
    EXPECT_EQ(renderer->stats().sceneWidth, Screen::width);
    EXPECT_EQ(renderer->stats().sceneHeight, Screen::height);
    EXPECT_EQ(blended(high), 0);

    RenderQuality::current = Quality::Low;
    const Image& low = Frame();
    EXPECT_EQ(renderer->stats().sceneWidth, std::lround(Screen::width * 0.75f));
    EXPECT_EQ(renderer->stats().sceneHeight, std::lround(Screen::height * 0.75f));
    ASSERT_EQ(low.width, Screen::width);
    ASSERT_EQ(low.height, Screen::height);
    EXPECT_TRUE(Near(PixelAt(low, low.width / 2, low.height / 2), blue, 1));
    EXPECT_GT(blended(low), low.height / 2) << "the stretched edge";

    // A 2 x 2 texture over the whole screen, drawn without filtering: only its four colours.
    TextureData tex;
    tex.width = tex.height = 2;
    tex.linearFilter = false;
    tex.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    Rectangle picture(0xFFFFFFFF, &tex);
    Renderer::AddOverlay(&picture);
    const Image& ui = Frame();
    int sharp = 0;
    for (Rgb c : {Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}, Rgb{255, 255, 255}})
        sharp += CountPixels(ui, c, 1);
    EXPECT_EQ(sharp, ui.width * ui.height);
    Renderer::RemoveOverlay(&picture);
}

TEST_F(RenderTest, AFrameOfAnotherShapeThanTheWindowIsLetterboxedIntoIt) {
    // A portrait frame (a replay of a match played on a phone) in the landscape window.
    Screen::width = 60;
    Screen::height = 120;
    Screen::windowWidth = 160;
    Screen::windowHeight = 120;
    const Image& img = Frame();
    ASSERT_EQ(img.width, 160) << "the capture is what the window shows";
    ASSERT_EQ(img.height, 120);
    const Rect shown = Screen::shown();
    EXPECT_EQ(shown.x, 50.f);
    EXPECT_EQ(shown.width, 60.f);
    for (auto [x, y] : {std::pair{80, 60}, {52, 2}, {107, 117}})
        EXPECT_TRUE(Near(PixelAt(img, x, y), ToRgb(clear), 2)) << "the frame, at " << x << "," << y;
    for (auto [x, y] : {std::pair{2, 60}, {47, 60}, {113, 60}, {157, 2}})
        EXPECT_TRUE(Near(PixelAt(img, x, y), {0, 0, 0}, 1)) << "black, at " << x << "," << y;

    // The window back to the frame's size: drawn straight in, as before.
    Screen::width = Screen::windowWidth = 160;
    const Image& whole = Frame();
    ASSERT_EQ(whole.width, 160);
    EXPECT_TRUE(Near(PixelAt(whole, 2, 60), ToRgb(clear), 1));
}

TEST_F(RenderTest, CaptureWritesAPng) {
    Material m{"Orange", HexColor(0xE8772E)};
    m.unlit = true;
    Box(&m, {0, 0, 3});
    const Image& img = Frame();
    std::string path = dataDir + "/shot.png";
    std::filesystem::create_directories(dataDir);
    std::string error;
    ASSERT_TRUE(WritePng(path, img, &error)) << error;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, img.width);
    EXPECT_EQ(h, img.height);
    EXPECT_EQ(std::memcmp(data, img.pixels.data(), img.pixels.size()), 0);
    stbi_image_free(data);
    EXPECT_FALSE(WritePng(dataDir + "/no/such/folder/shot.png", img, &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

// SDL events pushed into the queue come out of the window as engine input.
TEST_F(RenderTest, WindowTurnsSdlEventsIntoInput) {
    const int h = Screen::height;
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = 10;
    e.button.y = 20;
    push(e);
    SDL_Event fake = e;  // SDL's mouse copy of a touch is ignored
    fake.button.which = SDL_TOUCH_MOUSEID;
    fake.button.button = SDL_BUTTON_RIGHT;
    push(fake);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_KP_1;
    push(key);
    window_->PollEvents();
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    // Origin bottom left (the test window's drawable has as many pixels as points).
    EXPECT_EQ(Input::mousePosition(), Vector2(10.f, static_cast<float>(h - 20)));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Keypad1));

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 777;
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.25f;
    push(f);
    f.tfinger.fingerId = 12345;
    f.tfinger.x = 0.5f;
    push(f);
    window_->PollEvents();
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 0.25f * Screen::width, 1e-3f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 0.75f * h, 1e-3f);
    f.type = SDL_FINGERUP;
    f.tfinger.fingerId = 777;
    push(f);
    window_->PollEvents();
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(window_->closeRequested());
    push(quit);
    window_->PollEvents();
    EXPECT_TRUE(window_->closeRequested());
}

}  // namespace
