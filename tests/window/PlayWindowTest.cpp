#include <gtest/gtest.h>

#include <filesystem>

#include <cstdlib>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "content/Systems.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GameManager.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/SA.h"
#include "game/shooting/InputManager.h"
#include "support/GameWindow.h"

using engine::Input;
using engine::Vector2;

namespace {

// What the eye looks for in a frame: the two stones, the arc's white dots.
struct Census {
    int coolStone = 0, sandstone = 0, white = 0;
};
Census Count(const engine::Image& img) {
    Census c;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.At(x, y);
            int r = p[0], g = p[1], b = p[2];
            c.coolStone += r > 90 && r < 210 && b >= r && b - r < 30 && std::abs(r - g) < 20;
            c.sandstone += r > 150 && r > g && g > b && r - b > 45 && r - b < 110;
            c.white += r > 235 && g > 235 && b > 225;
        }
    return c;
}

// The colour in the middle of the filled part of a health bar.
const uint8_t* BarColour(const engine::Image& img, engine::ui::Image* bar) {
    engine::Rect r = bar->rectTransform().screenRect();
    int x = static_cast<int>(r.x + r.width * 0.25f);
    int y = static_cast<int>(r.y + r.height * 0.5f);
    x = std::clamp(x, 0, img.width - 1);
    y = std::clamp(y, 0, img.height - 1);
    return img.At(x, y);
}

// The whole game in a hidden portrait window, from a fresh data folder: boot, the play control
// tapped as a finger would, a drag that aims and a release that shoots.
class PlayWindow : public GameWindow {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        OpenGameWindow();
        if (IsSkipped()) return;
        SavePastTheTutorial();
        LoadGame();
    }
    engine::ui::RectTransform* Control(const std::string& name) {
        auto* go = engine::GameObject::Find(name);
        auto* click = go ? go->GetComponentInChildren<game::framework::ButtonClick>() : nullptr;
        return click ? click->GetComponent<engine::ui::RectTransform>() : nullptr;
    }
    const engine::Image& Shot(const std::string& name) {
        renderer->RequestCapture();
        Step(1);
        if (const char* dir = std::getenv("KEEPFALL_SHOTS")) {
            std::string error;
            EXPECT_TRUE(engine::WritePng(std::string(dir) + "/play-" + name + ".png",
                                         renderer->captured(), &error))
                << error;
        }
        return renderer->captured();
    }
};

TEST_F(PlayWindow, TapPlayThenDragShowsCastlesHealthAndTheArc) {
    // Boot runs to the before-game screen of the game scene.
    engine::ui::RectTransform* play = nullptr;
    for (int i = 0; i < 600 && !(play = Control("Play")); ++i)
        Step(1);
    ASSERT_NE(play, nullptr) << "the before-game screen shows its play control";
    Simulate(1.f);  // the control has popped in
    Vector2 p = play->screenPosition();
    Input::PointerDown(p);
    Step(1);
    Input::PointerUp(p);
    for (int i = 0; i < 120 && !game::GameManager::Get().isGameStarted; ++i)
        Step(1);
    ASSERT_TRUE(game::GameManager::Get().isGameStarted) << "the tap started the match";
    Simulate(2.5f);  // the opponent opens up and the camera settles

    auto* cm = game::CastlesManager::Find();
    ASSERT_NE(cm, nullptr);
    Shot("match");

    // A drag up the screen from the middle of the field until the aim reaches the opponent's
    // castle (a finger watching the marker).
    const float w = static_cast<float>(engine::Screen::width);
    const float h = static_cast<float>(engine::Screen::height);
    Vector2 finger(w * 0.5f, h * 0.45f);
    Input::PointerDown(finger);
    Step(1);
    for (int i = 0; i < 120 && cm->mousePos.z < 25.f; ++i) {
        finger += Vector2(0.f, 8.f);
        Input::PointerMove(finger);
        Step(1);
    }
    Simulate(0.5f);  // the marker follows the aim
    const engine::Image aiming = Shot("aiming");
    const Census seen = Count(aiming);
    EXPECT_GT(seen.coolStone, 400) << "the player's castle shows";
    EXPECT_GT(seen.sandstone, 400) << "the opponent's castle shows";

    Input::PointerUp(finger);
    Simulate(3.f);
    const engine::Image volley = Shot("volley");
    const Census after = Count(volley);
    // Each castle's health display shows once the castle has been hit.
    const uint8_t* blue = BarColour(volley, cm->playerHealthBar);
    EXPECT_GT(blue[2], blue[0] + 40) << "the player's health bar is blue";
    const uint8_t* orange = BarColour(volley, cm->enemyHealthBar);
    EXPECT_GT(orange[0], orange[2] + 60) << "the opponent's health bar is orange";
    EXPECT_GT(seen.white, after.white + 150) << "the dotted arc shows while dragging, not after";
    EXPECT_LT(cm->enemyHealth, cm->enemyStartHp) << "the volley hurt the opponent's castle";
}

}  // namespace
