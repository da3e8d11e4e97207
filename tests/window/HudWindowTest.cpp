#include <gtest/gtest.h>

#include <filesystem>

#include <cstdlib>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "content/Systems.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/MatchStats.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/PopUpAnimator.h"
#include "game/framework/SA.h"
#include "game/hud/Cards.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIMoveManager.h"
#include "game/hud/UIMover.h"
#include "support/GameWindow.h"

using engine::Input;
using engine::Vector2;

namespace {

// The game in a hidden portrait window with every ability connected to a recorder: the gauge
// fills, a finger presses a card, and the frames show it.
class HudWindow : public GameWindow {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        OpenGameWindow();
        if (IsSkipped()) return;
        SavePastTheTutorial();
        LoadGame();
    }
    engine::Image Shot(const std::string& name) {
        renderer->RequestCapture();
        Step(1);
        if (const char* dir = std::getenv("KEEPFALL_SHOTS")) {
            std::string error;
            EXPECT_TRUE(engine::WritePng(std::string(dir) + "/hud-" + name + ".png",
                                         renderer->captured(), &error))
                << error;
        }
        return renderer->captured();
    }
    static bool Grey(const uint8_t* p) {
        return std::abs(p[0] - 0x7D) < 14 && std::abs(p[1] - 0x85) < 14 &&
               std::abs(p[2] - 0x96) < 14;
    }
};

TEST_F(HudWindow, AFullGaugeLightsTheCardsAndAPressSpendsIt) {
    ASSERT_NO_FATAL_FAILURE(TapPlay());

    // What the player has used, from the match's own counts.
    auto used = [] {
        int n = 0;
        game::MatchStats::current.of(game::PlayerType::Player)
            .ForEachAbility([&n](const char*, int k) { n += k; });
        return n;
    };
    game::LevelManager::Get().level = 20;

    game::UIManager* ui = game::UIManager::Find();
    ASSERT_NE(ui, nullptr);
    Simulate(0.6f);  // the dealt cards have popped in
    game::CardInfos* card = nullptr;
    for (game::CardInfos& c : ui->cards->cards)
        if (c.cardTranform->gameObject().activeSelf() && !card) card = &c;
    ASSERT_NE(card, nullptr);
    engine::Rect r = card->cardTranform->screenRect();
    // A point on the card's face below its icon, clear of the title and the cost badge.
    const int fx = static_cast<int>(r.x + r.width * 0.12f);
    const int fy = static_cast<int>(r.y + r.height * 0.45f);
    const engine::Image empty = Shot("empty");
    EXPECT_TRUE(Grey(empty.At(fx, fy))) << "with no energy the card is greyed";

    ui->playerEnergyIncreaseSpeed = 5.f;
    Simulate(2.5f);
    ASSERT_GE(ui->playerEnergy, 10.f);
    const engine::Image full = Shot("full");
    EXPECT_FALSE(Grey(full.At(fx, fy))) << "with a full gauge the card is lit";
    EXPECT_EQ(ui->energy_T->text, "10");

    Simulate(0.5f);  // a thumb's pause
    const Vector2 at(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    const int usedBefore = used();
    Tap(at);
    EXPECT_EQ(used(), usedBefore + 1) << "the press used its ability once";
    EXPECT_LT(ui->playerEnergy, 8.f);
    Simulate(0.4f);  // the gauge redrawn, the next card dealt
    const engine::Image after = Shot("pressed");
    EXPECT_NE(ui->energy_T->text, "10");
    EXPECT_FALSE(ui->energyParts[9]->gameObject().activeSelf());
    // The pressed card left the hand and the announced one took its place.
    EXPECT_FALSE(ui->cards->InHand(card->type));
    int shown = 0;
    for (game::CardInfos& c : ui->cards->cards)
        shown += c.cardTranform->gameObject().activeSelf();
    EXPECT_EQ(shown, 3);
    const uint8_t* before = full.At(fx, fy);
    const uint8_t* now = after.At(fx, fy);
    EXPECT_GT(
        std::abs(before[0] - now[0]) + std::abs(before[1] - now[1]) + std::abs(before[2] - now[2]),
        30)
        << "another card (another colour) shows in the pressed card's place";
}

// A won match: the victory panel opens and its coins fly, gold over the field, to the counter.
TEST_F(HudWindow, TheVictoryCoinsFlyToTheCounter) {
    ASSERT_NO_FATAL_FAILURE(TapPlay());
    game::GameManager::Get().levelCoins = 40;
    game::GameManager::Get().EndGame(true);
    game::UIMoveManager* mm = game::UIMoveManager::scr.get();
    ASSERT_NE(mm, nullptr);
    game::UIMover* last = mm->movers.back();
    for (int i = 0; i < 600 && !last->active; ++i)
        Step(1);
    ASSERT_TRUE(last->active);
    Step(8);
    const engine::Image flight = Shot("coin-flight");
    int gold = 0;
    for (game::UIMover* m : mm->movers) {
        if (!m->active) continue;
        const Vector2 p = m->tr->screenPosition();
        // Beside the coin's middle slot, on its face.
        const float off = m->tr->screenRect().width * 0.22f;
        const uint8_t* c = flight.At(static_cast<int>(p.x - off), static_cast<int>(p.y));
        gold += c[0] > 200 && c[1] > 140 && c[2] < 110;
    }
    EXPECT_GE(gold, 3) << "flying coins show gold where they are";
    Simulate(1.5f);
    game::UIManager& ui = game::UIManager::Get();
    EXPECT_EQ(ui.coins, game::GameManager::Get().coins);
    Shot("coins-landed");
}

}  // namespace
