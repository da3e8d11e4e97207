#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameManager.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/PlayerSettings.h"
#include "game/framework/SA.h"
#include "game/framework/SaveSystem.h"
#include "game/hud/CameraFraming.h"
#include "game/hud/Cards.h"
#include "game/hud/PauseMenu.h"
#include "game/hud/Tutorial.h"
#include "game/hud/UIManager.h"
#include "game/shooting/CameraController.h"
#include "game/shooting/Settings.h"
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
        BeforeLoad();
        LoadGame();
    }
    virtual void BeforeLoad() {}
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
    // A tap on the button `name` under `root`, as a finger would.
    void TapButton(engine::Transform& root, const std::string& name) {
        engine::Transform* at = root.Find(name);
        ASSERT_NE(at, nullptr) << name;
        auto* click = at->gameObject().GetComponentInChildren<game::framework::ButtonClick>();
        ASSERT_NE(click, nullptr) << name;
        const Rect r = click->GetComponent<engine::ui::RectTransform>()->screenRect();
        const Vector2 p(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        engine::Input::PointerDown(p);
        Frames(1);
        engine::Input::PointerUp(p);
        Frames(90);  // the next screen pops in
    }
    // What a thumb meets on the screen shown now, at a portrait phone's size, a landscape
    // phone's (with its notch's insets) and a desktop's (a window pixel counts as a CSS pixel
    // of a phone of that size: the canvas scales alike): every press target at least 44 pixels each
    // way and 8 from any other (one inside another, as a card's button, is apart from those around
    // it), every text at least 14 pixels, both inside the safe area.
    void CheckThumbs(const std::string& screen, bool pressable = true) {
        struct Size {
            int w, h;
            Rect inset;  // a phone's notch and home bar: left, bottom, right, top
        };
        for (Size size : {Size{390, 844, {0.f, 34.f, 0.f, 47.f}},
                          Size{844, 390, {47.f, 21.f, 47.f, 0.f}}, Size{1280, 720, {}}}) {
            engine::Screen::safeAreaInset = size.inset;
            Resize(size.w, size.h);
            Frames(20);
            SCOPED_TRACE(screen + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
            Shot(screen + "-" + std::to_string(size.w) + "x" + std::to_string(size.h));
            std::vector<engine::ui::UISystem::PressTarget> targets;
            std::vector<engine::ui::UISystem::ShownText> texts;
            world->GetSystem<engine::ui::UISystem>()->Census(targets, texts);
            if (pressable) {
                EXPECT_FALSE(targets.empty());
            }
            EXPECT_FALSE(texts.empty());
            const Rect safe = engine::Screen::safeArea();
            for (const auto& t : targets) {
                EXPECT_GE(std::min(t.rect.width, t.rect.height), 43.5f)
                    << t.handler->name << " " << Describe(t.rect);
                EXPECT_TRUE(Within(t.rect, safe)) << t.handler->name << " " << Describe(t.rect);
            }
            for (size_t i = 0; i < targets.size(); ++i)
                for (size_t j = i + 1; j < targets.size(); ++j) {
                    const Rect &a = targets[i].rect, &b = targets[j].rect;
                    if (Within(a, b) || Within(b, a)) continue;
                    const float gap = std::max({b.x - (a.x + a.width), a.x - (b.x + b.width),
                                                b.y - (a.y + a.height), a.y - (b.y + b.height)});
                    EXPECT_GE(gap, 7.5f)
                        << targets[i].handler->name << " " << Describe(a) << " and "
                        << targets[j].handler->name << " " << Describe(b);
                }
            for (const auto& t : texts) {
                EXPECT_GE(t.pixels, 13.95f) << t.owner->name << " \"" << t.text->text << "\"";
                // The castles' health stands over the castles, where the camera frames them.
                const engine::Transform* up = t.owner->transform().parent();
                const bool overCastle =
                    up && up->gameObject().name.find("Health") != std::string::npos;
                if (!overCastle) {
                    EXPECT_TRUE(Within(t.rect, safe))
                        << t.owner->name << " \"" << t.text->text << "\" " << Describe(t.rect);
                }
            }
        }
    }
};

// The screens a thumb uses, each looked at upright, turned and on a desktop: the before-game
// screen with its shop, the settings, the match HUD, the pause panel, the victory panel and its
// summary page, then a defeat's.
class ThumbScreens : public Layout {
  protected:
    // Coins to spend: the shop is open.
    void BeforeLoad() override {
        ASSERT_TRUE(game::SaveSystem::Save(game::Data(1, 1, 1, 500, 150, 60, 80)));
    }
};

TEST_F(ThumbScreens, EveryScreenSuitsAThumbUprightTurnedAndOnADesktop) {
    engine::GameObject* play = nullptr;
    for (int i = 0; i < 600 && !(play = engine::GameObject::Find("Play")); ++i)
        Frames(1);
    ASSERT_NE(play, nullptr);
    Frames(90);
    game::UIManager& ui = game::UIManager::Get();
    ASSERT_TRUE(ui.upgradeCards && ui.upgradeCards->activeInHierarchy()) << "the shop is open";
    CheckThumbs("before-game");
    engine::Transform& menu = ui.beforeGameCanvas->transform();
    ASSERT_NO_FATAL_FAILURE(TapButton(menu, "Settings"));
    game::PauseMenu* pause = engine::FindObjectOfType<game::PauseMenu>();
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->settingsPanel->activeInHierarchy());
    CheckThumbs("settings");
    ASSERT_NO_FATAL_FAILURE(TapButton(pause->settingsPanel->transform(), "Card/Done"));
    ASSERT_FALSE(pause->settingsPanel->activeInHierarchy());

    Resize(540, 960);
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    CheckThumbs("match");
    ASSERT_NO_FATAL_FAILURE(TapButton(*pause->pauseButton->transform().parent(), "Pause Button"));
    ASSERT_TRUE(pause->pausePanel->activeInHierarchy());
    CheckThumbs("pause");
    ASSERT_NO_FATAL_FAILURE(TapButton(pause->pausePanel->transform(), "Card/Resume"));

    game::GameManager::Get().EndGame(true);
    engine::GameObject* won = nullptr;
    for (int i = 0; i < 600 && !(won = engine::GameObject::Find("Win Panel")); ++i)
        Frames(1);
    ASSERT_NE(won, nullptr);
    Frames(240);  // ribbon, coins and button pop in one after another
    CheckThumbs("victory");
    ASSERT_NO_FATAL_FAILURE(TapButton(won->transform(), "Result Page/Summary"));
    CheckThumbs("summary");
}

TEST_F(ThumbScreens, TheDefeatPanelSuitsAThumbUprightTurnedAndOnADesktop) {
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    game::GameManager::Get().EndGame(false);
    engine::GameObject* lost = nullptr;
    for (int i = 0; i < 600 && !(lost = engine::GameObject::Find("Lose Panel")); ++i)
        Frames(1);
    ASSERT_NE(lost, nullptr);
    Frames(240);
    CheckThumbs("defeat");
}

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

// A first launch: the tutorial's texts, and the button of its first ability step.
class ThumbTutorial : public Layout {
  protected:
    void BeforeLoad() override {
        game::framework::SA::saveData() = {};
        game::framework::SA::Save();
        game::framework::SA::Reset();
    }
    // The tutorial waits on a step of `type`, its panel popped in.
    bool StepShown(game::TutorialType type) {
        for (int i = 0; i < 900; ++i) {
            game::Tutorial& t = game::Tutorial::Get();
            if (!t.wait && t.ttype == type && engine::Time::timeScale == 0.f) {
                Frames(40);
                return true;
            }
            Frames(1);
        }
        return false;
    }
};

TEST_F(ThumbTutorial, TheTutorialSuitsAThumbUprightTurnedAndOnADesktop) {
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    ASSERT_TRUE(StepShown(game::TutorialType::Swipe));
    CheckThumbs("tutorial-swipe", false);
    // The swipe the step asks for, upright: down past its distance and up again.
    Resize(540, 960);
    const Vector2 from(270.f, 576.f);
    const float pixels =
        game::Tutorial::kSwipeDistance / game::Settings::ReferencePerPixel() * 1.2f;
    engine::Input::PointerDown(from);
    Frames(1);
    for (int i = 1; i <= 20; ++i) {
        engine::Input::PointerMove(from - Vector2(0.f, pixels * static_cast<float>(i) / 20.f));
        Frames(1);
    }
    engine::Input::PointerUp(from - Vector2(0.f, pixels));
    Frames(1);
    ASSERT_TRUE(StepShown(game::TutorialType::UseCastleShield));
    CheckThumbs("tutorial-dome");
}

}  // namespace
