#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "engine/base/Check.h"
#include "engine/base/Log.h"
#include "game/core/Level.h"
#include "game/core/MatchSceneFixture.h"

using game::GameManager;
using game::PlayerType;

namespace {

class MatchWiring : public MatchScene {};

TEST_F(MatchWiring, TheWiringFileConnectsEverySeam) {
    GameManager::seams = {};
    EXPECT_FALSE(GameManager::seams.Missing().empty());
    content::WireMatch();
    EXPECT_EQ(GameManager::seams.Missing(), "");
}

// A seam left out is a failed check at the start of the match, naming the seam; the match
// still starts (a release build carries on after logging).
TEST_F(MatchWiring, AMissingSeamIsACheckFailureAtStartGame) {
    Boot();
    MakeGameManager();
    Step(2);
    GameManager::seams.cameraInGame = nullptr;
    GameManager::seams.resetShieldTimer = nullptr;
    std::vector<std::string> reports;
    {
        engine::ScopedCheckHandler scoped(
            [&](const char*, int, const char*, const std::string& message) {
                reports.push_back(message);
            });
        gm->StartGame();
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("cameraInGame"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("resetShieldTimer"), std::string::npos) << reports[0];
    EXPECT_TRUE(gm->isGameStarted);
}

}  // namespace
