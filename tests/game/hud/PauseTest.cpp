/*
 * Checks that pausing a match freezes game time while real time and the pause panel's pop-in go
 * on, and that the time scale found at the pause comes back afterwards. The fixture wires a
 * PauseMenu to bare objects by hand, and the tests drive it by direct calls, the Escape key, the
 * window focus and its destruction. Pausing needs gm->isGameStarted, so each test sets that before
 * it expects a pause.
 */
#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/framework/AnimationPopup.h"
#include "game/hud/PauseMenu.h"
#include "support/TestWorld.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Waits on game time and on real time, and notes when each wait is over.
class Waiter : public engine::Component {
  public:
    // Nothing sets these back to false, so one Waiter can tell the end of only one wait of each
    // kind.
    bool scaledDone = false, realDone = false;
    engine::Routine Scaled(float s) {
        co_await engine::WaitForSeconds{s};
        scaledDone = true;
    }
    engine::Routine Real(float s) {
        co_await engine::WaitForSecondsRealtime{s};
        realDone = true;
    }
};

class Pause : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Screen::Reset();  // the focus is the screen's
        gm = Make("GameManager")->AddComponent<game::GameManager>();
        GameObject* canvas = Make("Pause Canvas");
        button = Make("Pause Button", &canvas->transform());
        panel = Make("Pause Panel", &canvas->transform());
        card = Make("Card", &panel->transform());
        card->AddComponent<game::framework::AnimationPopup>();
        settings = Make("Settings Panel", &canvas->transform());
        // The canvas is inactive while the menu is added and its fields are filled, so the menu
        // first becomes active with its button and panels already in place.
        canvas->SetActive(false);
        menu = canvas->AddComponent<game::PauseMenu>();
        menu->pauseButton = button;
        menu->pausePanel = panel;
        menu->settingsPanel = settings;
        canvas->SetActive(true);
        waiter = Make("Waiter")->AddComponent<Waiter>();
        Step();
    }
    void TearDown() override {
        // Screen is shared static state, and a test that ends with changed focus would otherwise
        // hand it to the next one.
        engine::Screen::Reset();
        TestWorld::TearDown();
    }
    game::GameManager* gm = nullptr;
    game::PauseMenu* menu = nullptr;
    Waiter* waiter = nullptr;
    GameObject *button = nullptr, *panel = nullptr, *card = nullptr, *settings = nullptr;
};

TEST_F(Pause, StopsGameTimeWhileTheUiGoesOn) {
    EXPECT_FALSE(panel->activeSelf()) << "hidden until asked for";
    menu->Pause();
    EXPECT_FALSE(menu->paused()) << "no match, nothing to pause";
    gm->isGameStarted = true;
    Step();
    EXPECT_TRUE(button->activeSelf()) << "the button shows in a match";

    // A scale other than 1 is needed here: a Resume that simply set 1 would otherwise look the
    // same as one that restores the old value.
    engine::Time::timeScale = 0.5f;  // a slow-motion moment of the match
    menu->Pause();
    ASSERT_TRUE(menu->paused());
    EXPECT_EQ(engine::Time::timeScale, 0.f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(button->activeSelf());
    waiter->StartRoutine(waiter->Scaled(0.5f));
    waiter->StartRoutine(waiter->Real(0.5f));
    const float gameTime = engine::Time::time;
    Simulate(2.f);
    EXPECT_EQ(engine::Time::time, gameTime) << "game time stands still";
    EXPECT_FALSE(waiter->scaledDone);
    EXPECT_TRUE(waiter->realDone) << "real time goes on";
    EXPECT_EQ(card->transform().localScale(), Vector3(1.f)) << "the panel popped in, in real time";

    menu->Resume();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.5f) << "the match's own time scale comes back";
    // Simulate counts real seconds: 1.1 s at scale 0.5 is 0.55 s of game time, just past the 0.5 s
    // wait that the pause held back.
    Simulate(1.1f);
    EXPECT_TRUE(waiter->scaledDone);
}

TEST_F(Pause, EscapeAndLosingTheFocusPause) {
    gm->isGameStarted = true;
    engine::Input::KeyDown(engine::KeyCode::Escape);
    Step();
    EXPECT_TRUE(menu->paused());
    // The key must go up before it goes down again, so that each Escape is a new press and closes
    // one layer: first the settings, then the pause.
    engine::Input::KeyUp(engine::KeyCode::Escape);
    Step();
    menu->OpenSettings();
    engine::Input::KeyDown(engine::KeyCode::Escape);
    Step();
    EXPECT_FALSE(settings->activeSelf()) << "Escape closes the settings first";
    EXPECT_TRUE(menu->paused());
    engine::Input::KeyUp(engine::KeyCode::Escape);
    Step();
    engine::Input::KeyDown(engine::KeyCode::Escape);
    Step();
    EXPECT_FALSE(menu->paused());
    EXPECT_EQ(engine::Time::timeScale, 1.f);

    engine::Screen::hasFocus = false;
    Step();
    EXPECT_TRUE(menu->paused()) << "a click in another window pauses";
    engine::Screen::hasFocus = true;
    // Several frames pass, so a resume that came a frame late would be caught too.
    Step(3);
    EXPECT_TRUE(menu->paused()) << "coming back does not resume by itself";

    // Leaving the scene while paused does not leave time stopped.
    engine::Destroy(&menu->gameObject());
    Step();
    EXPECT_EQ(engine::Time::timeScale, 1.f);
}

}  // namespace
