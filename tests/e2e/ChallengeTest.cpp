#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/Autoplay.h"
#include "content/LevelRun.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/random/Random.h"
#include "game/castles/CastleBlock.h"
#include "game/castles/CastlesManager.h"
#include "game/core/Challenge.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/hud/ChallengeChoice.h"
#include "game/hud/MatchSummaryPage.h"
#include "game/shooting/Arrow.h"
#include "game/shooting/InputManager.h"
#include "game/units/Player.h"
#include "support/LevelRunTest.h"
#include "support/ResetStatics.h"
#include "support/ShootingScene.h"
#include "support/TestWorld.h"

using game::Challenge;
using game::ChallengeSetting;
using game::PlayerType;

namespace {

constexpr float kDt = 1.f / 60.f;

class Challenges : public TestWorld {
  protected:
    // The shooting scene with a match started at `c` on a level where the opponent's
    // ability clocks run, that level's own pace on the opponent being `pace`.
    game::CastlesManager* StartMatch(Challenge c, game::ChallengeFactors pace = {}) {
        world.reset();
        world = std::make_unique<engine::World>();
        engine::Random::InitState(5);
        ResetClassStatics();
        engine::Screen::Reset();
        auto* gm = BuildShootingScene(*world);
        Step(3);
        if (game::Level* level = game::Level::Find()) level->isTutorialLevel = false;
        game::GlobalSettings& gs = game::GlobalSettings::Edit();
        gs.opponentReloadByLevel = {pace.reload};
        gs.opponentDamageByLevel = {pace.damage};
        gs.opponentClocksByLevel = {pace.clocks};
        ChallengeSetting::Pin(c);
        gm->StartGame();
        Step(1);
        return game::CastlesManager::Find();
    }
};

// What the opponent does at each challenge, measured in a running match against the factors
// the challenge names; Standard's are exactly one, so a Standard match is the game as tuned. A
// level's own pace multiplies the challenge's.
TEST_F(Challenges, EachChallengesFactorsReachTheOpponentsReloadClocksAndArrows) {
    const game::ChallengeFactors standard = game::FactorsOf(Challenge::Standard);
    EXPECT_EQ(standard.reload, 1.f);
    EXPECT_EQ(standard.damage, 1.f);
    EXPECT_EQ(standard.clocks, 1.f);
    struct Case {
        Challenge challenge;
        bool easier;  // than Standard: slower reload and clocks, softer arrows
        game::ChallengeFactors pace;
    } cases[] = {{Challenge::Gentle, true, {}},
                 {Challenge::Standard, false, {}},
                 {Challenge::Fierce, false, {}},
                 {Challenge::Fierce, false, {.reload = 1.5f, .damage = 1.2f, .clocks = 1.25f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(game::ChallengeKey(c.challenge));
        SCOPED_TRACE(c.pace.reload);
        const game::ChallengeFactors f = game::FactorsOf(c.challenge) * c.pace;
        if (c.easier) {
            EXPECT_GT(f.reload, 1.f);
            EXPECT_LT(f.damage, 1.f);
            EXPECT_GT(f.clocks, 1.f);
        } else if (c.challenge == Challenge::Fierce && c.pace.reload == 1.f) {
            EXPECT_LT(f.reload, 1.f);
            EXPECT_GT(f.damage, 1.f);
            EXPECT_LT(f.clocks, 1.f);
        }
        game::CastlesManager* cm = StartMatch(c.challenge, c.pace);
        ASSERT_NE(cm, nullptr);
        game::InputManager* im = game::InputManager::Find();
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(ChallengeSetting::InPlay(), c.challenge);

        // Reload: the opponent's releases come an aim plus a stretched reload apart.
        std::vector<int> ups;
        engine::Connection up =
            im->OnUpAI.Connect([&](float, float) { ups.push_back(engine::Time::frameCount); });
        // Ability clocks: a clock set to 10 s has run down by the seconds over the factor.
        cm->sendArmyTimer = 10.f;
        cm->launchLogTimer = 10.f;
        Simulate(4.f);
        EXPECT_NEAR(cm->sendArmyTimer, 10.f - 4.f / f.clocks, 2.f * kDt / f.clocks);
        Simulate(30.f);
        up.Reset();
        ASSERT_GE(ups.size(), 3u);
        const float period = im->standardAimDuration + im->standardAIReleaseDuration * f.reload;
        for (size_t k = 2; k < ups.size(); ++k)
            EXPECT_NEAR((ups[k] - ups[k - 1]) * kDt, period, 2.5f * kDt) << "release " << k;

        // Damage: one of its arrows on the player's castle base costs its brick units times
        // the factor.
        game::Arrow* arrow = nullptr;
        for (game::CastleBlock* b : cm->enemyCastleBlocks)
            for (game::Player* p : b->players)
                for (game::Arrow* a : p->test)
                    if (!arrow && a) arrow = a;
        ASSERT_NE(arrow, nullptr);
        engine::GameObject* base = world->Create("Player Base");
        base->tag = "Base";
        base->transform().SetPosition(engine::Vector3(0.f, 0.f, 1.f));
        auto* col = base->AddComponent<engine::BoxCollider>();
        arrow->isShooted = true;
        cm->playerHealth = 1000.f;
        const float units = static_cast<float>(arrow->FindDamageValue(PlayerType::AI));
        ASSERT_GT(units, 0.f);
        static_cast<engine::Component*>(arrow)->OnTriggerEnter(*col);
        EXPECT_NEAR(1000.f - cm->playerHealth, units * cm->PlayerCastleBrickValue * f.damage,
                    1e-3f);
    }
}

class ChallengePreference : public TestWorld {};

// The choice lasts across launches, and a value the game does not know is named and played as
// Standard without touching the other settings kept beside it.
TEST_F(ChallengePreference, RoundTripsAndADamagedValueIsNamedAndReadAsStandard) {
    for (Challenge c : {Challenge::Gentle, Challenge::Fierce, Challenge::Standard}) {
        ChallengeSetting::Set(c);
        ChallengeSetting::Unload();
        engine::Preferences::Unload();
        EXPECT_EQ(ChallengeSetting::Get(), c) << game::ChallengeKey(c);
    }
    struct Bad {
        const char* json;
        const char* named;  // what the warning quotes
    } bad[] = {{"\"brutal\"", "\"brutal\""}, {"3", "is 3"}, {"\"Gentle\"", "\"Gentle\""}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.json);
        const std::string path = engine::Preferences::filePath();
        {
            std::FILE* f = std::fopen(path.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fprintf(f, "{\"Settings.Quality\": \"low\", \"Settings.Challenge\": %s}", b.json);
            std::fclose(f);
        }
        engine::Preferences::Unload();
        ChallengeSetting::Unload();
        engine::LogCapture log;
        EXPECT_EQ(ChallengeSetting::Get(), Challenge::Standard);
        EXPECT_TRUE(log.Contains("Settings.Challenge"));
        EXPECT_TRUE(log.Contains(b.named));
        EXPECT_EQ(engine::Preferences::GetString("Settings.Quality"), "low");
        // The file keeps what it held until the player chooses again.
        EXPECT_TRUE(engine::Preferences::HasKey("Settings.Challenge"));
        ChallengeSetting::Set(Challenge::Fierce);
        ChallengeSetting::Unload();
        engine::Preferences::Unload();
        EXPECT_EQ(ChallengeSetting::Get(), Challenge::Fierce);
    }
    // A pinned run (the command line's --challenge) plays its pin and stores nothing.
    ChallengeSetting::Pin(Challenge::Gentle);
    ChallengeSetting::Set(Challenge::Standard);
    EXPECT_EQ(ChallengeSetting::Get(), Challenge::Gentle);
    ChallengeSetting::Unload();
    engine::Preferences::Unload();
    EXPECT_EQ(ChallengeSetting::Get(), Challenge::Fierce);
}

}  // namespace

namespace {

// Three losses of one level in a row open the offer; a win, a loss elsewhere, or an answer
// closes it, and it never changes the challenge by itself.
TEST_F(ChallengePreference, ThreeLossesInARowOfferGentleUntilTheOfferIsAnswered) {
    using game::GentleOffer;
    struct Step {
        int level;
        bool win;
        bool offered;  // after this result
    } steps[] = {{4, false, false}, {4, false, false}, {4, true, false},
                 {4, false, false}, {4, false, false}, {5, false, false},
                 {5, false, false}, {5, false, true},  {5, false, true}};
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("result " + std::to_string(++n));
        GentleOffer::Record(s.level, s.win);
        EXPECT_EQ(GentleOffer::open(), s.offered);
        EXPECT_EQ(ChallengeSetting::Get(), Challenge::Standard) << "never switched silently";
    }
    // Kept across a launch, once the next match's preparation has written it.
    GentleOffer::Save();
    engine::Preferences::Unload();
    ChallengeSetting::Unload();
    EXPECT_TRUE(GentleOffer::open());
    // Turned down: offered again only after three more losses.
    GentleOffer::Decline();
    EXPECT_FALSE(GentleOffer::open());
    for (int i = 1; i <= 3; ++i) {
        GentleOffer::Record(5, false);
        EXPECT_EQ(GentleOffer::open(), i == 3);
    }
    // Taken: Gentle from the next match, saved, and nothing more to offer.
    GentleOffer::Accept();
    EXPECT_EQ(ChallengeSetting::Get(), Challenge::Gentle);
    for (int i = 0; i < 3; ++i)
        GentleOffer::Record(5, false);
    EXPECT_FALSE(GentleOffer::open()) << "Gentle already";
    ChallengeSetting::Unload();
    engine::Preferences::Unload();
    EXPECT_EQ(ChallengeSetting::Get(), Challenge::Gentle);
}

class OfferRuns : public LevelRunTest {};

// In play: a hard level played again and again shows the offer on the defeat panel from the
// third loss in a row, and only there.
TEST_F(OfferRuns, TheDefeatPanelOffersGentleFromTheThirdLossInARow) {
    // A big opponent's castle against a small player's: short matches, mostly lost.
    auto folder = content::LevelRunFolder::Make({12, 6, 2, 2, ""});
    ASSERT_TRUE(folder) << folder.error();
    ChallengeSetting::Pin(Challenge::Fierce);
    content::HeadlessMatches run;
    run.matches = 4;
    run.seed = 2;
    run.skill = 0.1f;
    std::vector<bool> shown;
    const content::LevelRunFolder& f = folder.value();
    run.betweenMatches = [&] {
        bool on = false;
        if (auto* pages = engine::FindObjectOfType<game::EndPages>();
            pages && !pages->pages.empty())
            if (engine::Transform* o = pages->pages[0]->transform().Find("Gentle Offer"))
                if (auto* card = o->gameObject().GetComponent<game::GentleOfferCard>())
                    on = card->card && card->card->activeInHierarchy();
        shown.push_back(on);
        EXPECT_TRUE(f.Restore());
    };
    std::ostringstream out;
    const auto reports = content::RunMatchesHeadless(run, out);
    ASSERT_EQ(reports.size(), 4u) << out.str();
    ASSERT_EQ(shown.size(), 4u);
    int streak = 0, offers = 0;
    for (size_t m = 0; m < reports.size(); ++m) {
        streak = reports[m].win ? 0 : streak + 1;
        EXPECT_EQ(shown[m], streak >= 3) << "match " << m + 1;
        offers += shown[m];
    }
    EXPECT_GT(offers, 0) << "the run never lost three in a row: nothing was checked";
}

}  // namespace
