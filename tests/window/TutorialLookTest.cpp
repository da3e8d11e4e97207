#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "content/GameScene.h"
#include "content/Scenes.h"
#include "content/Systems.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/framework/ButtonClick.h"
#include "game/hud/Tutorial.h"
#include "game/hud/UIManager.h"
#include "game/shooting/Settings.h"
#include "support/GameWindow.h"

namespace {

using engine::Input;
using engine::Vector2;
using game::Tutorial;
using game::TutorialType;

// The hand's white and its dark outline next to each other: how many pixels of the frame are
// near-white. The field, sky and castles hold little pure white.
int WhitePixels(const engine::Image& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.At(x, y);
            n += p[0] > 240 && p[1] > 240 && p[2] > 240;
        }
    return n;
}

// The whole game in a hidden portrait window from a fresh install: the first match is the
// tutorial. Each step is played as a person would, and its frame is written as a PNG when
// KEEPFALL_SHOTS names a folder.
class TutorialLook : public GameWindow {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        shotPrefix = "tutorial-";
        OpenGameWindow();
        if (IsSkipped()) return;
        LoadGame();
    }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
            if (done()) return true;
            Step(1);
        }
        return done();
    }
    void Tap(Vector2 p) {
        Input::PointerDown(p);
        Step(1);
        Input::PointerUp(p);
        Step(1);
    }
    // The shown control of that name, where a finger would press it.
    static Vector2 Centre(const std::string& name) {
        for (engine::GameObject* go : engine::World::current()->objects()) {
            if (go->name != name || !go->activeInHierarchy()) continue;
            if (auto* c = go->GetComponentInChildren<game::framework::ButtonClick>())
                return c->GetComponent<engine::ui::RectTransform>()->screenPosition();
        }
        return {-1.f, -1.f};
    }
    // The step that waits for the player, once it is up and its panel has popped in.
    bool StepShown(TutorialType type) {
        return StepUntil(
            [type] {
                Tutorial& t = Tutorial::Get();
                return !t.wait && t.ttype == type && engine::Time::timeScale == 0.f;
            },
            15.f);
    }
    void Swipe() {
        const Vector2 from(static_cast<float>(engine::Screen::width) * 0.5f,
                           static_cast<float>(engine::Screen::height) * 0.6f);
        const float pixels = Tutorial::kSwipeDistance / game::Settings::ReferencePerPixel() *
                             1.2f;  // past the distance
        Input::PointerDown(from);
        Step(1);
        for (int i = 1; i <= 20; ++i) {
            Input::PointerMove(from - Vector2(0.f, pixels * static_cast<float>(i) / 20.f));
            Step(1);
        }
        releaseShot = Shot("1b-swipe-release");
        Input::PointerUp(from - Vector2(0.f, pixels));
        Step(1);
    }
    engine::Image releaseShot;
};

TEST_F(TutorialLook, EveryStepShowsItsHandAndItsText) {
    ASSERT_TRUE(StepUntil([] { return Centre("Play").x >= 0.f; }, 10.f));
    Step(40);  // the play control pops in
    Tap(Centre("Play"));
    ASSERT_TRUE(StepShown(TutorialType::Swipe));
    Step(30);  // the hand slides a little while the match waits
    const engine::Image swipe = Shot("1-swipe");
    Tutorial& t = Tutorial::Get();
    ASSERT_TRUE(t.SwipeCanvas->activeInHierarchy());
    EXPECT_TRUE(t.swipeHand->activeInHierarchy());
    Swipe();
    EXPECT_TRUE(t.releaseHand->activeInHierarchy() || t.wait);

    struct AbilityStep {
        TutorialType type;
        const char* name;
    };
    const AbilityStep steps[] = {{TutorialType::UseCastleShield, "2-castle-shield"},
                                 {TutorialType::UseExplosiveArrows, "3-explosive-arrows"}};
    for (const AbilityStep& s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(StepShown(s.type));
        Step(40);  // the button pops in
        const engine::Image shot = Shot(s.name);
        EXPECT_GT(WhitePixels(shot), WhitePixels(swipe) / 2) << "the hand is drawn";
        const Vector2 button = Centre("Tutorial Button");
        ASSERT_GE(button.x, 0.f);
        Tap(button);
        EXPECT_EQ(engine::Time::timeScale, 1.f) << "the button resumes the match";
    }
    ASSERT_TRUE(StepShown(TutorialType::Swipe));
    Step(20);
    Shot("4-second-swipe");
    Swipe();
    ASSERT_TRUE(StepShown(TutorialType::UseCharactersShield));
    Step(40);
    Shot("5-characters-shield");
    Tap(Centre("Tutorial Button"));
    // The last step points at the army card of the hand; the card is what the finger taps.
    ASSERT_TRUE(StepShown(TutorialType::UseAttackers));
    Step(40);
    Shot("6-army");
    ASSERT_NE(t.cardHand, nullptr);
    EXPECT_TRUE(t.cardHand->activeInHierarchy());
    game::UIManager* ui = game::UIManager::Find();
    ASSERT_NE(ui, nullptr);
    Tap(ui->attackers_BC->GetComponent<engine::ui::RectTransform>()->screenPosition());
    ASSERT_TRUE(StepUntil([&t] { return t.ttype == TutorialType::Wait || !t.enabled(); }, 15.f));
    if (t.ttype == TutorialType::Wait && t.enabled()) {
        EXPECT_TRUE(t.WaitCanvas->activeInHierarchy());
        Shot("7-wait");
    }
    // The army takes the castle; the end panel is not covered by any step.
    ASSERT_TRUE(StepUntil([] { return !game::GameManager::Get().isGameStarted; }, 120.f));
    Step(300);
    EXPECT_FALSE(t.WaitCanvas->activeInHierarchy());
    Shot("8-end");
}

}  // namespace
