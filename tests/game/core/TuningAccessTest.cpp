/*
 * Checks where gameplay code gets its tuning numbers: from the settings object of the scene while
 * one lives, and from the shared defaults otherwise. The first two tests compare addresses to
 * learn which object GlobalSettings::Get() hands out, and values to show what is read from it. The
 * last runs code that needs a CastlesManager in a world without one and collects the check
 * messages.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Check.h"
#include "game/castles/AttackerTargets.h"
#include "game/castles/Castle.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/shooting/Arrow.h"
#include "support/TestWorld.h"

namespace {

using game::GlobalSettings;

class TuningAccess : public TestWorld {};

TEST_F(TuningAccess, WithoutSettingsTheDeclaredValuesAreRead) {
    ASSERT_EQ(GlobalSettings::Find(), nullptr);
    const GlobalSettings declared("");  // the values as written in the class
    const GlobalSettings& read = GlobalSettings::Get();
    // Comparing addresses proves that the fallback is the shared defaults object itself; equal
    // values could also come from a copy.
    EXPECT_EQ(&read, &GlobalSettings::Defaults());
    EXPECT_FLOAT_EQ(read.characterDamageValue, declared.characterDamageValue);
    EXPECT_FLOAT_EQ(read.explosionRadius, declared.explosionRadius);
    EXPECT_FLOAT_EQ(read.popUpValue, declared.popUpValue);
    EXPECT_FLOAT_EQ(read.endGameDuration, declared.endGameDuration);
    EXPECT_EQ(read.timesToRepeatLevel, declared.timesToRepeatLevel);
    EXPECT_EQ(read.coinsPerWin, declared.coinsPerWin);

    // A reader without settings takes the declared values, not numbers of its own.
    Make("GameManager")->AddComponent<game::GameManager>();
    auto* arrow = Make("Arrow")->AddComponent<game::Arrow>();
    arrow->Initilize(game::PlayerType::Player);
    // The setting is a percentage and the arrow keeps the remaining share: a setting of 80, for
    // instance, gives 1 - 80 / 100 = 0.2.
    EXPECT_FLOAT_EQ(arrow->xAccurecy, 1.f - declared.xAccuracy / 100.f);
    EXPECT_FLOAT_EQ(arrow->zAccurecy, 1.f - declared.zAccuracy / 100.f);
    EXPECT_FLOAT_EQ(arrow->explosionForce, declared.explosionForce);
}

TEST_F(TuningAccess, TheScenesSettingsWinWhileTheyLiveAndTheDefaultsStayUntouched) {
    auto* object = Make("GlobalSettings");
    auto* scene = object->AddComponent<GlobalSettings>();  // the shipped asset
    // One more than the default, so the two differ whatever the default is, and a write that
    // leaked into the defaults would show at the end.
    scene->explosionRadius = GlobalSettings::Defaults().explosionRadius + 1.f;
    EXPECT_EQ(&GlobalSettings::Get(), scene);

    const GlobalSettings declared("");
    engine::Destroy(object);
    // A frame passes between the destroy and the lookup, so the fallback is pinned from the next
    // frame on, not within the same one.
    Step();
    EXPECT_EQ(&GlobalSettings::Get(), &GlobalSettings::Defaults());
    EXPECT_FLOAT_EQ(GlobalSettings::Get().explosionRadius, declared.explosionRadius);
}

TEST_F(TuningAccess, AMissingControllerThatMustExistTripsTheCheck) {
    struct Row {
        const char* what;
        std::function<void()> run;
        const char* names;  // the controller the message must name
    };
    const std::vector<Row> rows = {
        {"attacker targets",
         [] { EXPECT_FALSE(game::GetAttackerPosition(game::PlayerType::AI).has_value()); },
         "CastlesManager"},
        {"a castle starting",
         [this] {
             Make("Castle")->AddComponent<game::Castle>();
             Step();
         },
         "CastlesManager"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::string> failures;
        {
            engine::ScopedCheckHandler record(
                [&](const char*, int, const char*, const std::string& message) {
                    failures.push_back(message);
                });
            row.run();
        }
        // The size is asserted first because failures[0] is read next.
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures[0].find(row.names), std::string::npos) << failures[0];
    }
}

}  // namespace
