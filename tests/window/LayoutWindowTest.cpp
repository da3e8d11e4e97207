#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/PlayerSettings.h"
#include "game/hud/CameraFraming.h"
#include "game/hud/Cards.h"
#include "game/hud/UIManager.h"
#include "game/shooting/CameraController.h"
#include "support/GameWindow.h"

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

struct Piece {
    std::string name;
    Rect rect;
    bool tray = false;
};

bool Overlap(const Rect& a, const Rect& b) {
    // A pixel of shared edge is not an overlap.
    return a.x + 1.f < b.x + b.width && b.x + 1.f < a.x + a.width && a.y + 1.f < b.y + b.height &&
           b.y + 1.f < a.y + a.height;
}

bool Within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + "," +
           std::to_string(static_cast<int>(r.y)) + " " + std::to_string(static_cast<int>(r.width)) +
           "x" + std::to_string(static_cast<int>(r.height)) + ")";
}

// The match HUD's pieces on screen now: the top bar, the tray (gauge, drop, hand, next card),
// both castles' health and any shield timer that shows.
std::vector<Piece> HudPieces() {
    std::vector<Piece> out;
    auto add = [&out](const char* name, bool tray) {
        engine::GameObject* o = engine::GameObject::Find(name);
        if (!o || !o->activeInHierarchy()) return;
        auto* rt = o->GetComponent<engine::ui::RectTransform>();
        if (!rt) return;
        const Rect r = rt->screenRect();
        if (r.width < 1.f || r.height < 1.f) return;  // hidden by scale
        out.push_back({name, r, tray});
    };
    for (const char* name :
         {"Level Pill", "Coin Pill", "Pause Button", "PlayerHealth", "EnemyHealth"})
        add(name, false);
    // A shield timer shows its figure only while a shield is up.
    for (const char* name : {"Castle Shield Timer", "Shield Timer"})
        if (engine::GameObject* t = engine::GameObject::Find(name))
            if (auto* figure = t->transform().Find("Figure"))
                if (figure->gameObject().activeInHierarchy())
                    out.push_back({name,
                                   figure->gameObject()
                                       .GetComponent<engine::ui::RectTransform>()
                                       ->screenRect(),
                                   false});
    // The 2x shows its button while a match runs; its slot is the button's rect.
    if (engine::GameObject* speed = engine::GameObject::Find("Speed Toggle"))
        if (auto* button = speed->transform().Find("Button"))
            if (button->gameObject().activeInHierarchy())
                out.push_back({"Speed Toggle",
                               speed->GetComponent<engine::ui::RectTransform>()->screenRect(),
                               false});
    for (const char* name : {"Energy Gauge", "Next Card"})
        add(name, true);
    game::UIManager& ui = game::UIManager::Get();
    if (ui.cards)
        for (game::CardInfos& c : ui.cards->cards)
            if (c.cardTranform && c.cardTranform->gameObject().activeInHierarchy())
                out.push_back({"Card", c.cardTranform->screenRect(), true});
    return out;
}

// The screen rectangle a world box covers, as the main camera sees it.
Rect Projected(const game::Box& box) {
    engine::Camera* cam = engine::Camera::main();
    Vector2 lo(1e9f), hi(-1e9f);
    for (const Vector3& c : box.Corners()) {
        const Vector3 p = cam->WorldToScreenPoint(c);
        lo = glm::min(lo, Vector2(p));
        hi = glm::max(hi, Vector2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The game in a shown window (full screen needs one) on the test display, in a match.
class Layout : public GameWindow {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        windowOptions.hidden = false;
        shotPrefix = "layout-";
        OpenGameWindow();
        if (IsSkipped()) return;
        SavePastTheTutorial();
        LoadGame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            window->PollEvents();
            // The match pauses when its window loses the focus, as it should for a player; on
            // the shared test display another test's window takes it whenever it opens, so
            // this window plays on as if it had kept it.
            engine::Screen::hasFocus = true;
            Step(1);
        }
    }
    void StartMatch() {
        engine::GameObject* play = nullptr;
        for (int i = 0; i < 600 && !(play = engine::GameObject::Find("Play")); ++i)
            Frames(1);
        ASSERT_NE(play, nullptr);
        for (int i = 0; i < 60; ++i)
            Frames(1);
        auto* click = play->GetComponentInChildren<game::framework::ButtonClick>();
        const Vector2 at = click->GetComponent<engine::ui::RectTransform>()->screenPosition();
        engine::Input::PointerDown(at);
        Frames(1);
        engine::Input::PointerUp(at);
        for (int i = 0; i < 120 && !game::GameManager::Get().isGameStarted; ++i)
            Frames(1);
        ASSERT_TRUE(game::GameManager::Get().isGameStarted);
        Frames(150);  // the camera glides to the match view and the HUD pops in
        // On a loaded machine the window's first size can come late and the framing glide
        // again: the match view is reached once the camera is in its match mode, has arrived
        // and holds still for a few frames.
        game::CameraController* glide = game::CameraController::Find();
        ASSERT_NE(glide, nullptr);
        engine::Transform& eye = engine::Camera::main()->transform();
        Vector3 last = eye.position();
        for (int i = 0, still = 0; i < 900 && still < 10; ++i) {
            Frames(1);
            const bool arrived = glide->cameraMode == game::CameraMode::InGame && glide->stop;
            still = arrived && glm::distance(eye.position(), last) < 1e-4f ? still + 1 : 0;
            last = eye.position();
        }
    }
    // Every HUD piece inside the window and its safe area, no two overlapping, both castles'
    // health shown, the castles' top storeys clear of the tray.
    void CheckLayout(const std::string& when) {
        SCOPED_TRACE(when + " at " + std::to_string(engine::Screen::width) + "x" +
                     std::to_string(engine::Screen::height));
        const Rect screen{0.f, 0.f, static_cast<float>(engine::Screen::width),
                          static_cast<float>(engine::Screen::height)};
        const Rect safe = engine::Screen::safeArea();
        std::string file = when;
        std::replace(file.begin(), file.end(), ' ', '-');
        Shot(file);  // KEEPFALL_SHOTS keeps it
        const std::vector<Piece> pieces = HudPieces();
        int health = 0, tray = 0;
        for (const Piece& p : pieces) {
            EXPECT_TRUE(Within(p.rect, screen)) << p.name << " " << Describe(p.rect);
            EXPECT_TRUE(Within(p.rect, safe)) << p.name << " " << Describe(p.rect);
            health += p.name == "PlayerHealth" || p.name == "EnemyHealth";
            tray += p.tray;
        }
        EXPECT_EQ(health, 2) << "both castles' health shows";
        EXPECT_GE(tray, 5) << "the gauge, three cards and the next card";
        for (size_t i = 0; i < pieces.size(); ++i)
            for (size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_FALSE(Overlap(pieces[i].rect, pieces[j].rect))
                    << pieces[i].name << " " << Describe(pieces[i].rect) << " and "
                    << pieces[j].name << " " << Describe(pieces[j].rect);
        CheckTopBarRow(pieces, safe);
        const game::CastleShape mine = game::CameraFraming::ShapeOf(game::PlayerType::Player);
        const game::CastleShape theirs = game::CameraFraming::ShapeOf(game::PlayerType::AI);
        ASSERT_FALSE(mine.topStorey.empty());
        const Rect top = Projected(mine.topStorey), enemy = Projected(theirs.whole);
        EXPECT_TRUE(Within(top, screen)) << "the player's top storey " << Describe(top);
        EXPECT_TRUE(Within(enemy, screen)) << "the opponent's castle " << Describe(enemy);
        for (const Piece& p : pieces) {
            if (!p.tray) continue;
            EXPECT_FALSE(Overlap(top, p.rect)) << "the player's top storey " << Describe(top)
                                               << " under " << p.name << " " << Describe(p.rect);
            EXPECT_FALSE(Overlap(enemy, p.rect))
                << "the opponent's castle " << Describe(enemy) << " under " << p.name;
        }
    }
    // The pause button leads the top bar's row from the corner (the other corner for a left
    // hand), the level counter and the 2x after it: level with each other, one gap apart, the
    // same margin from the safe area's edge at every size.
    static void CheckTopBarRow(const std::vector<Piece>& pieces, const Rect& safe) {
        auto find = [&pieces](const char* name) -> const Piece* {
            for (const Piece& p : pieces)
                if (p.name == name) return &p;
            return nullptr;
        };
        const Piece* pause = find("Pause Button");
        ASSERT_NE(pause, nullptr) << "the pause button shows in a running match";
        std::vector<const Piece*> row = {pause, find("Level Pill")};
        ASSERT_NE(row[1], nullptr);
        if (const Piece* speed = find("Speed Toggle")) row.push_back(speed);
        const float unit = pause->rect.width / 84.f;  // the button is 84 units wide
        const bool left = game::framework::PlayerSettings::Get().leftHanded;
        const Rect& a = pause->rect;
        const float margin = left ? safe.x + safe.width - (a.x + a.width) : a.x - safe.x;
        EXPECT_NEAR(margin, 18.f * unit, 1.5f) << "the pause button in the corner";
        for (size_t i = 1; i < row.size(); ++i) {
            const Rect &p = row[i - 1]->rect, &q = row[i]->rect;
            EXPECT_NEAR(p.y + p.height * 0.5f, q.y + q.height * 0.5f, 1.f)
                << row[i]->name << " in the row";
            const float gap = left ? p.x - (q.x + q.width) : q.x - (p.x + p.width);
            EXPECT_NEAR(gap, 14.f * unit, 1.5f) << row[i]->name << " next in the row";
        }
    }
    void Resize(int w, int h) {
        window->SetSize(w, h);
        Frames(8);
    }
};

// The canvas, the safe area, the tray and the camera follow every change of the window: a
// resize, a turn to landscape and back, full screen on and off (F11), a window asked larger
// than the display, a notch's inset.
TEST_F(Layout, TheHudAndTheFramingFollowEveryChangeOfTheWindow) {
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    CheckLayout("at start");

    Resize(390, 844);
    EXPECT_EQ(engine::Screen::width, 390);
    CheckLayout("resized");

    Resize(1280, 720);
    EXPECT_EQ(engine::Screen::height, 720);
    CheckLayout("turned to landscape");

    Resize(540, 960);
    CheckLayout("turned back");

    engine::Input::KeyDown(engine::KeyCode::F11);
    Frames(1);
    engine::Input::KeyUp(engine::KeyCode::F11);
    Frames(8);
    EXPECT_TRUE(game::framework::PlayerSettings::Get().fullScreen);
    CheckLayout("full screen");
    engine::Input::KeyDown(engine::KeyCode::F11);
    Frames(1);
    engine::Input::KeyUp(engine::KeyCode::F11);
    Frames(8);
    EXPECT_EQ(engine::Screen::width, 540) << "back to the window's own size";
    EXPECT_EQ(engine::Screen::height, 960);
    CheckLayout("full screen off");

    // Asked taller than the 1024-pixel display: fitted into it with the same shape.
    Resize(720, 1280);
    EXPECT_LE(engine::Screen::height, 1024);
    EXPECT_NEAR(static_cast<float>(engine::Screen::width) / engine::Screen::height, 0.5625f, 0.01f);
    CheckLayout("larger than the display");

    engine::Screen::safeAreaInset = {0.f, 34.f, 0.f, 90.f};  // a notch and a home bar
    Frames(8);
    CheckLayout("with a notch");

    // A left hand: the mirrored pieces keep clear of each other too.
    game::framework::PlayerSettingsValues left = game::framework::PlayerSettings::Get();
    left.leftHanded = true;
    game::framework::PlayerSettings::Set(left);
    Frames(8);
    CheckLayout("left-handed");
    Resize(1280, 720);
    CheckLayout("left-handed landscape");
}

}  // namespace
