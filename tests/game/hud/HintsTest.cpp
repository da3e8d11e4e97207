#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/framework/BootFixture.h"
#include "game/framework/SA.h"
#include "game/hud/UIManager.h"

namespace {

using engine::Input;
using game::UIManager;
using game::framework::SA;

bool Shown(const engine::GameObject* go) {
    return go && go->activeInHierarchy();
}

// The game from its loader on a saved level, the before-game screen up.
class Hints : public BootTest {
  protected:
    void Boot(int wonLevels, bool firstDone, bool secondDone) {
        SA::Reset();
        SA::saveData() = {wonLevels, 0, firstDone, secondDone};
        SA::Save();
        SA::Reset();
        engine::SceneManager::LoadScene(content::kLoaderScene);
        ASSERT_TRUE(StepUntil([] { return InGameScene() && gm() && gm()->prepared(); }, 5.f));
        Step(2);
        ui = &UIManager::Get();
        ASSERT_NE(ui, nullptr);
    }
    UIManager* ui = nullptr;
};

// On level 2 with the first hint not done: the swipe hint until the lift (which shows the HUD),
// then the card hint points at an affordable card until energy is spent, and that is saved.
TEST_F(Hints, TheFirstMatchHintGoesFromTheSwipeToACardAndIsSaved) {
    Boot(1, false, false);
    EXPECT_FALSE(Shown(ui->upgradeCards)) << "the shop waits for the first hint";
    ui->StartGame();
    ASSERT_TRUE(StepUntil([this] { return ui->IsGameStarted; }, 1.f));
    Step();
    EXPECT_TRUE(Shown(ui->tutTexts[0]));
    EXPECT_TRUE(Shown(ui->hands[0]));
    EXPECT_FALSE(Shown(ui->dragToMove)) << "the hint stands in for the drag hint";
    // Up the screen: 9 aim units are 9 / (sens x mulY) pixels.
    Input::PointerDown({270.f, 300.f});
    Step();
    for (int i = 1; i <= 12; ++i) {
        Input::PointerMove({270.f, 300.f + 25.f * static_cast<float>(i)});
        Step();
    }
    EXPECT_FALSE(Shown(ui->tutTexts[0]));
    EXPECT_TRUE(Shown(ui->tutTexts[1]));
    Input::PointerUp({270.f, 600.f});
    Step();
    EXPECT_FALSE(Shown(ui->tutTexts[1]));
    EXPECT_TRUE(Shown(ui->InGameCanvas));
    EXPECT_TRUE(ui->cardTut);
    // No card affordable yet: no hand.
    EXPECT_FALSE(Shown(ui->hands[1]));
    ui->playerEnergy = 10.f;
    Step(2);
    ASSERT_TRUE(Shown(ui->hands[1])) << "the hand points at an affordable card";
    EXPECT_TRUE(Shown(ui->tutTexts[2]));
    EXPECT_FALSE(SA::saveData().firstTutorialShowed);
    ui->playerEnergy -= 4.f;  // an ability paid for
    Step();
    EXPECT_FALSE(Shown(ui->hands[1]));
    EXPECT_FALSE(Shown(ui->tutTexts[2]));
    SA::Reset();
    SA::LoadData();
    EXPECT_TRUE(SA::saveData().firstTutorialShowed);
}

// The upgrade hint shows on a later level once the first is done, and goes, saved, when the
// arrows are upgraded; never on the first level or before the first hint.
TEST_F(Hints, TheUpgradeHintWaitsForTheArrowsUpgrade) {
    struct Case {
        int won;
        bool first, shown;
    };
    for (Case c : {Case{0, true, false}, Case{1, false, false}, Case{1, true, true}}) {
        SCOPED_TRACE("won " + std::to_string(c.won) + (c.first ? ", first done" : ""));
        SetUp();
        Boot(c.won, c.first, false);
        EXPECT_EQ(Shown(ui->tutTexts[3]), c.shown);
        EXPECT_EQ(Shown(ui->hands[2]), c.shown);
        EXPECT_EQ(ui->upgradeTut, c.shown);
        if (!c.shown) continue;
        EXPECT_TRUE(Shown(ui->upgradeCards));
        gm()->arrowsLevel += 1;  // the shop's arrows row bought
        Step();
        EXPECT_FALSE(Shown(ui->tutTexts[3]));
        EXPECT_FALSE(ui->upgradeTut);
        SA::Reset();
        SA::LoadData();
        EXPECT_TRUE(SA::saveData().secondTutorialShowed);
    }
}

}  // namespace
