/*
 * Checks which panels are shown as the game moves from menu to play to its end, and how the game
 * flag and the saved level follow. Panel() puts an object under the canvas and lists it in
 * allPanels, where the manager looks panels up by type. SA holds the flag and the saved level.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/framework/Manager.h"
#include "game/framework/SA.h"
#include "support/TestWorld.h"

using game::PanelType;
using game::framework::Manager;
using game::framework::PanelTypeHolder;
using game::framework::SA;

namespace {

class Panels : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        manager = Make("Canvas")->AddComponent<Manager>();
    }
    // The order of calls matters: the manager switches the first entry of a type, and one test
    // reads allPanels by index.
    engine::GameObject* Panel(PanelType t) {
        auto* o = Make(game::PanelTypeName(t), &manager->transform());
        manager->allPanels.push_back(o->AddComponent<PanelTypeHolder>(t));
        return o;
    }
    Manager* manager = nullptr;
};

TEST_F(Panels, FirstFrameShowsTheMenuPanelsOnly) {
    std::map<PanelType, engine::GameObject*> p;
    for (int t = 0; t <= 6; ++t)
        p[PanelType(t)] = Panel(PanelType(t));
    Step(1);
    for (auto& [type, o] : p)
        EXPECT_EQ(o->activeSelf(),
                  type == PanelType::menu || type == PanelType::level || type == PanelType::coins)
            << game::PanelTypeName(type);
    manager->StartGame();
    EXPECT_TRUE(SA::IsGame());
    EXPECT_FALSE(p[PanelType::menu]->activeSelf());
    EXPECT_TRUE(p[PanelType::game]->activeSelf());
    manager->LosePanel();
    EXPECT_FALSE(p[PanelType::game]->activeSelf());
    EXPECT_FALSE(p[PanelType::level]->activeSelf());
    EXPECT_TRUE(p[PanelType::lose]->activeSelf());
    manager->SettingsPanel();
    // Settings stands alone, so the lose panel shown just before must be off again too.
    for (auto& [type, o] : p)
        EXPECT_EQ(o->activeSelf(), type == PanelType::settings);
}

TEST_F(Panels, OnlyTheFirstPanelOfATypeIsSwitchedAndAMissingOneIsLogged) {
    auto* first = Panel(PanelType::win);
    auto* second = Panel(PanelType::win);
    manager->Activate(PanelType::win, false);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    engine::LogCapture log;
    manager->Activate(PanelType::settings, true);
    EXPECT_TRUE(log.Contains("SA: Panel not found: settings"));
}

TEST_F(Panels, GameFlagLogsAndAStartTwiceOnlyLogs) {
    Panel(PanelType::menu);
    Panel(PanelType::game);
    engine::LogCapture log;
    SA::StartGame(false);
    EXPECT_TRUE(log.Contains("SA: IsGame set true"));
    SA::StartGame(true);
    EXPECT_EQ(log.Count("SA: Game already started"), 1);
    // Index 0 is the menu and 1 the game, in the order they were made above. The check fails only
    // when the game panel is on and the menu off.
    EXPECT_FALSE(manager->allPanels[1]->gameObject().activeSelf() &&
                 !manager->allPanels[0]->gameObject().activeSelf());
    SA::EndGame(false, false);
    EXPECT_TRUE(log.Contains("SA: IsGame set false"));
    EXPECT_FALSE(SA::IsGame());
    EXPECT_EQ(SA::saveData().level, 0);
    // The flag is already false from the call before, and the win still raises the saved level
    // from 0 to 1.
    SA::EndGame(true, false);
    EXPECT_EQ(SA::saveData().level, 1);
}

TEST_F(Panels, ReloadGoesThroughTheFadeWhenThereIsOne) {
    int fades = 0;
    SA::fadeToBlack = [&](std::function<void()> whenBlack) {
        ++fades;
        (void)whenBlack;  // the scene loads when the fade has ended
    };
    manager->ReloadScene();
    manager->NextScene();
    EXPECT_EQ(fades, 2);
}

}  // namespace
