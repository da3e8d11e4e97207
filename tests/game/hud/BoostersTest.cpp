#include <gtest/gtest.h>

#include "game/framework/PlayerSettings.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullOutput.h"
#include "engine/base/Log.h"
#include "engine/services/Haptics.h"
#include "game/bot/AutoPlayer.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/MatchStats.h"
#include "game/framework/BootFixture.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/PopUpAnimator.h"
#include "game/hud/Cards.h"

namespace {

using namespace game;
using engine::services::HapticPattern;

// The game scene with a match running at a level that opens every ability; the abilities act
// for real and are seen in what the match counts (MatchStats, the report's figures).
class Boosters : public BootTest {
  protected:
    void SetUp() override {
        BootTest::SetUp();
        engine::SceneManager::LoadScene(content::kLoaderScene);
        ASSERT_TRUE(StepUntil([] { return InGameScene() && gm() && gm()->prepared(); }, 5.f));
        ui = UIManager::Find();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(ui->cards, nullptr);
        // The HUD of an ordinary match: level 1 is the tutorial's, which locks the cards, and a
        // first match shows its hint before the HUD.
        game::Level::Get().isTutorialLevel = false;
        framework::SA::saveData().firstTutorialShowed = true;
        ui->StartGame();
        ASSERT_TRUE(StepUntil([this] { return ui->IsGameStarted; }, 1.f));
        // Past every level gate (the army's is the one the player's buttons ask).
        ASSERT_NE(LevelManager::Find(), nullptr);
        LevelManager::Get().level = 20;
        Step();  // the hand is dealt on its first shown frame
        ASSERT_TRUE(ui->cards->dealt());
        log = std::make_unique<engine::LogCapture>();
    }
    // What `side` has used so far, by the report's names.
    static std::map<std::string, int> Used(PlayerType side) {
        std::map<std::string, int> out;
        MatchStats::current.of(side).ForEachAbility(
            [&](const char* name, int n) { out[name] = n; });
        return out;
    }
    // The scene's recording sound output.
    static const engine::audio::NullOutput* Heard() {
        auto* audio = engine::World::current()->GetSystem<engine::audio::AudioSystem>();
        return audio ? audio->recorder() : nullptr;
    }
    // Puts the card of `type` into the hand, whatever the deal gave.
    void ShowCard(CardType type) {
        for (CardInfos& c : ui->cards->cards)
            if (c.type == type) c.cardTranform->gameObject().SetActive(true);
    }
    std::unique_ptr<engine::LogCapture> log;  // from the match start on
    UIManager* ui = nullptr;
};

struct AbilityCase {
    const char* name;
    CardType card;
    int cost;
    bool* (*opened)(UIManager*);  // null: always offered
    // Makes the ability impossible (on) or possible again (off) through the match's own state;
    // null: it has no condition.
    void (*block)(bool on);
    void (*press)(UIManager*);
    bool (*ready)(UIManager*);
    bool haptic;
    const char* feedback;  // what the player reads when it is used
    const char* cue;       // what the player hears when it is used; null: no cue of its own
};

const AbilityCase kAbilities[] = {
    {"army", CardType::Army, 7, [](UIManager* u) { return &u->isSendArmyOpened; },
     [](bool on) {
         *GameManager::Get().ActiveCounter(PlayerType::Player, CharacterType::Attacker) =
             on ? 10 : 0;
     },
     [](UIManager* u) { u->SendArmy(); }, [](UIManager* u) { return u->attackersOnce; }, true,
     "Army sent!", "army_march"},
    {"explosives", CardType::Explosives, 4,
     [](UIManager* u) { return &u->isExplosiveArrowsOpened; },
     [](bool on) { CastlesManager::Get().hasPlayerActivatedExplosives = on; },
     [](UIManager* u) { u->SetExplosiveArrow(); }, [](UIManager* u) { return u->explosivesOnce; },
     true, "Explosive arrows!", nullptr},
    {"giant", CardType::Giant, 6, [](UIManager* u) { return &u->isGiantOpened; },
     [](bool on) {
         *GameManager::Get().ActiveCounter(PlayerType::Player, CharacterType::Giant) = on ? 2 : 0;
     },
     [](UIManager* u) { u->SendGiant(); }, [](UIManager* u) { return u->giantOnce; }, true,
     "Giant sent!", "giant_arrive"},
    {"archers", CardType::Archers, 6, [](UIManager* u) { return &u->isSendArchersOpened; },
     [](bool on) {
         *GameManager::Get().ActiveCounter(PlayerType::Player, CharacterType::MiddleArcher) =
             on ? 5 : 0;
     },
     [](UIManager* u) { u->SendArchers(); }, [](UIManager* u) { return u->archersOnce; }, true,
     "Archers sent!", nullptr},
    {"heal", CardType::Heal, 3, [](UIManager* u) { return &u->isHealOpened; }, nullptr,
     [](UIManager* u) { u->IncreaseHealth(); }, [](UIManager* u) { return u->healOnce; }, true,
     "Healed!", "heal"},
    {"log", CardType::Log, 5, nullptr, nullptr, [](UIManager* u) { u->LaunchLog(); },
     [](UIManager* u) { return u->logOnce; }, false, "Log away!", nullptr},
    {"cannoneers", CardType::Cannoneer, 6, nullptr,
     // Five a match, counted as sent (a dead one does not free its place).
     [](bool on) {
         *GameManager::Get().ActiveCounter(PlayerType::Player, CharacterType::Cannonier) =
             on ? 5 : 0;
     },
     [](UIManager* u) { u->SendCannoneers(); }, [](UIManager* u) { return u->cannonierOnce; }, true,
     "Cannons sent!", nullptr},
    {"shield", CardType::Shield, 4, nullptr, nullptr, [](UIManager* u) { u->SetShields(); },
     [](UIManager* u) { return u->shieldOnce; }, true, "Shields up!", "figures_shield_up"},
};

// Each ability: its cost, its opened flag, its condition, its action for the player's side
// (and nothing else), its haptic, its cue, and its card leaving the hand.
TEST_F(Boosters, EveryAbilityFollowsItsRow) {
    GlobalSettings* gs = GlobalSettings::Find();
    ASSERT_NE(gs, nullptr);
    for (const AbilityCase& c : kAbilities) {
        SCOPED_TRACE(c.name);
        ShowCard(c.card);
        // Just short of the cost: greyed.
        ui->playerEnergy = static_cast<float>(c.cost) - 0.1f;
        ui->CheckBoosters();
        EXPECT_FALSE(c.ready(ui));
        ui->playerEnergy = static_cast<float>(c.cost);
        ui->CheckBoosters();
        EXPECT_TRUE(c.ready(ui));
        if (c.opened) {
            *c.opened(ui) = false;
            ui->CheckBoosters();
            EXPECT_FALSE(c.ready(ui)) << "offered while closed";
            *c.opened(ui) = true;
            ui->CheckBoosters();
        }
        if (c.block) {
            c.block(true);
            ui->CheckBoosters();
            EXPECT_FALSE(c.ready(ui)) << "offered while impossible";
            c.block(false);
            ui->CheckBoosters();
        }
        // Only its own condition gates it: another ability's refusal leaves it offered.
        for (const AbilityCase& other : kAbilities) {
            if (&other == &c || !other.block) continue;
            other.block(true);
            ui->CheckBoosters();
            EXPECT_TRUE(c.ready(ui)) << "gated by the condition of " << other.name;
            other.block(false);
        }
        ui->CheckBoosters();

        engine::services::HapticsRecorder haptics;
        gs->hapticPlayed = false;
        ui->playerEnergy = 9.5f;
        std::map<std::string, int> player = Used(PlayerType::Player);
        const std::map<std::string, int> opponent = Used(PlayerType::AI);
        ASSERT_TRUE(c.ready(ui));
        const engine::audio::NullOutput* heard = Heard();
        ASSERT_NE(heard, nullptr);
        const size_t before = heard->played().size();
        c.press(ui);
        player[c.name] += 1;
        EXPECT_EQ(Used(PlayerType::Player), player) << "the player's own ability, once";
        EXPECT_EQ(Used(PlayerType::AI), opponent);
        // The newest feedback slot says what happened.
        engine::ui::Text* said = ui->feedBacks[static_cast<size_t>(ui->lastFeed)];
        EXPECT_TRUE(said->gameObject().activeSelf());
        EXPECT_EQ(said->text, c.feedback);
        EXPECT_FLOAT_EQ(ui->playerEnergy, 9.5f - static_cast<float>(c.cost));
        EXPECT_EQ(haptics.Count(HapticPattern::LightImpact), c.haptic ? 1 : 0);
        if (c.cue) {
            int times = 0;
            for (size_t i = before; i < heard->played().size(); ++i)
                times += heard->played()[i].cue == c.cue ? 1 : 0;
            EXPECT_EQ(times, 1) << "its cue " << c.cue << ", once";
        }
        EXPECT_FALSE(ui->cards->InHand(c.card));
        EXPECT_FALSE(c.ready(ui));
        Simulate(0.3f);  // the next card is dealt
    }
}

// 6.9 does not buy a 7; the frame the energy passes 7 does, and fills the seventh segment.
TEST_F(Boosters, EnergyBuysFromTheFrameItCoversTheCost) {
    ShowCard(CardType::Army);
    const int armies = Used(PlayerType::Player)["army"];
    ui->playerEnergy = 6.9f;
    Step();
    EXPECT_FALSE(ui->attackersOnce);
    EXPECT_EQ(ui->energy_T->text, "6");
    ui->SendArmy();
    EXPECT_EQ(Used(PlayerType::Player)["army"], armies);
    while (ui->playerEnergy < 7.f) {
        EXPECT_FALSE(ui->attackersOnce);
        Step();
    }
    EXPECT_TRUE(ui->attackersOnce);
    EXPECT_EQ(ui->energy_T->text, "7");
    EXPECT_TRUE(ui->energyParts[6]->gameObject().activeSelf());
    EXPECT_NEAR(ui->energy_I->fillAmount, ui->playerEnergy / 10.f, 1e-6f);
    // Two presses in one frame spend once.
    ui->SendArmy();
    ui->SendArmy();
    EXPECT_EQ(Used(PlayerType::Player)["army"], armies + 1);
    EXPECT_LT(ui->playerEnergy, 1.f);
}

// Full energy stops filling; spending 4 of 10 redraws the gauge from the top and holds the
// filling until half a second after the last segment.
TEST_F(Boosters, TheGaugeStopsAtTheCapAndRedrawsAfterSpending) {
    ShowCard(CardType::Shield);
    ui->playerEnergyIncreaseSpeed = 10.f;
    Simulate(1.5f);
    EXPECT_FLOAT_EQ(ui->playerEnergy, 10.f);
    for (PopUpAnimator* p : ui->energyParts)
        EXPECT_TRUE(p->gameObject().activeSelf());
    ui->SetShields();
    Step();
    EXPECT_TRUE(ui->pauseTimer);
    const float spent = ui->playerEnergy;
    EXPECT_NEAR(spent, 6.f, 0.2f);  // the frame that noticed the spending filled once
    Simulate(0.4f);                 // ten segments 0.01 s apart, then the pause
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ui->energyParts[static_cast<size_t>(i)]->gameObject().activeSelf(), i < 6) << i;
    EXPECT_FLOAT_EQ(ui->playerEnergy, spent);  // no filling while redrawn
    Simulate(0.5f);
    EXPECT_FALSE(ui->pauseTimer);
    EXPECT_GT(ui->playerEnergy, spent);
}

// A press on the frame the match has ended buys nothing.
TEST_F(Boosters, APressAfterTheEndBuysNothing) {
    ShowCard(CardType::Heal);
    const int heals = Used(PlayerType::Player)["heal"];
    ui->playerEnergy = 5.f;
    ui->CheckBoosters();
    ASSERT_TRUE(ui->healOnce);
    gm()->EndGame(true);
    ui->IncreaseHealth();
    EXPECT_EQ(Used(PlayerType::Player)["heal"], heals);
    EXPECT_FLOAT_EQ(ui->playerEnergy, 5.f);
    EXPECT_FALSE(ui->healOnce);
}

// The heal card stays playable at full health, and says that a heal would give back nothing:
// its figure is a faint "+0", and shows what a heal gives once the castle is hurt.
TEST_F(Boosters, TheHealCardShowsWhatAHealWouldGiveBack) {
    ShowCard(CardType::Heal);
    engine::ui::Text* gain = nullptr;
    for (CardInfos& c : ui->cards->cards)
        if (c.type == CardType::Heal)
            if (engine::Transform* t = c.cardTranform->transform().Find("Button/Gain"))
                gain = t->gameObject().GetComponent<engine::ui::Text>();
    ASSERT_NE(gain, nullptr) << "the heal card has a figure";
    CastlesManager* cm = CastlesManager::Find();
    ASSERT_NE(cm, nullptr);
    const float full = cm->playerStartHP;
    ASSERT_GT(full, CastlesManager::kCastleHealAmount + 10.f);
    struct Case {
        float lost;
        const char* shown;
        bool dimmed;
    };
    const Case cases[] = {{0.f, "+0", true},
                          {12.5f, "+12", false},
                          {CastlesManager::kCastleHealAmount + 10.f, "+30", false},
                          {0.f, "+0", true}};
    for (const Case& c : cases) {
        cm->playerHealth = full - c.lost + 1.f;
        cm->SetPlayerHealth(-1.f);
        Step(2);  // the bar's routine writes the castle's figures
        ui->playerEnergy = 5.f;
        ui->CheckBoosters();
        EXPECT_TRUE(ui->healOnce) << "lost " << c.lost << ": the card stays playable";
        EXPECT_EQ(gain->text, c.shown) << "lost " << c.lost;
        EXPECT_EQ(gain->color.w < 1.f, c.dimmed) << "lost " << c.lost;
    }
    // A heal that gave back what was lost leaves the card at "+0" again.
    cm->playerHealth = full - 20.f;
    cm->SetPlayerHealth(0.f);
    ui->playerEnergy = 5.f;
    ui->CheckBoosters();
    ui->IncreaseHealth();
    Step(2);
    EXPECT_FLOAT_EQ(cm->playerHealth, full);
    EXPECT_EQ(gain->text, "+0");
    EXPECT_LT(gain->color.w, 1.f);
}

// A finger on a greyed card is the HUD's: it starts no aim on the field behind it.
TEST_F(Boosters, APressOnACardNeverAims) {
    Simulate(1.f);
    engine::ui::RectTransform* card = nullptr;
    for (CardInfos& c : ui->cards->cards)
        if (c.cardTranform->gameObject().activeSelf()) card = c.cardTranform;
    ASSERT_NE(card, nullptr);
    engine::Rect r = card->screenRect();
    engine::Vector2 p{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    auto* im = InputManager::Find();
    ASSERT_NE(im, nullptr);
    engine::Input::Queue({engine::InputEvent::Kind::FingerDown, p, 0, 0});
    Step(3);
    EXPECT_FALSE(im->isAlreadyDown);
    engine::Input::Queue({engine::InputEvent::Kind::FingerUp, p, 0, 0});
    Step();
}

// The hand fits the reference canvas and its buttons are thumb-sized, in both layouts, and the
// left-handed flag mirrors it.
TEST_F(Boosters, TheHandFitsAndMirrors) {
    Simulate(0.5f);
    const float w = static_cast<float>(engine::Screen::width);
    const float scale = std::min(w / 720.f, static_cast<float>(engine::Screen::height) / 1280.f);
    std::vector<float> xs;
    for (CardInfos& c : ui->cards->cards) {
        if (!c.cardTranform->gameObject().activeSelf()) continue;
        engine::Rect r = c.cardTranform->screenRect();
        EXPECT_GE(r.x, 0.f);
        EXPECT_LE(r.x + r.width, w);
        EXPECT_GE(r.height / scale, 110.f);
        EXPECT_GE(r.width / scale, 110.f);
        xs.push_back(r.x + r.width * 0.5f);
    }
    ASSERT_EQ(xs.size(), 3u);
    game::framework::PlayerSettingsValues left = game::framework::PlayerSettings::Get();
    left.leftHanded = true;
    game::framework::PlayerSettings::Set(left);
    Step();
    size_t i = 0;
    for (CardInfos& c : ui->cards->cards) {
        if (!c.cardTranform->gameObject().activeSelf()) continue;
        engine::Rect r = c.cardTranform->screenRect();
        EXPECT_NEAR(r.x + r.width * 0.5f, w - xs[i++], 1.f);
    }
}

// Feedback texts take the slots in turn, starting with the second, and hide after 1.2 s.
TEST_F(Boosters, FeedbackTextsTakeTheSlotsInTurn) {
    ASSERT_NE(Level::Find(), nullptr);
    ui->SetFeedBack(FeedBacks::SendArmy);
    EXPECT_EQ(ui->lastFeed, 1);
    EXPECT_TRUE(ui->feedBacks[1]->gameObject().activeSelf());
    EXPECT_EQ(ui->feedBacks[1]->text, GlobalSettings::Get().sendArmy);
    for (int i = 0; i < 3; ++i)
        ui->SetFeedBack(FeedBacks::SetCastleShield);
    EXPECT_EQ(ui->lastFeed, 0);
    EXPECT_EQ(ui->feedBacks[0]->text, GlobalSettings::Get().castleShieldUp);
    ui->SetFeedBack(static_cast<FeedBacks>(7));
    EXPECT_EQ(ui->lastFeed, 0);
    Simulate(1.3f);
    for (auto* t : ui->feedBacks)
        EXPECT_FALSE(t->gameObject().activeSelf());
}

// A tap on a greyed card says why it did nothing, in the player's words; a tap on a usable
// card is taken and says nothing of the kind.
TEST_F(Boosters, ARefusedTapSaysWhy) {
    struct Case {
        const char* name;
        CardType card;
        float energy;
        bool possible;  // false: the card's own condition says no (see kAbilities' block)
        int level;
        const char* says;  // empty: the card is taken
    };
    const int armyLevel = GlobalSettings::Get().minLevelToActivateAttackers;
    const std::string opens = "The army opens at level " + std::to_string(armyLevel);
    const Case cases[] = {
        {"short of energy", CardType::Army, 5.5f, true, armyLevel, "Needs 7 energy (you have 5)"},
        {"soldiers at the cap", CardType::Army, 10.f, false, armyLevel, "Too many soldiers out"},
        {"army before its level", CardType::Army, 10.f, false, armyLevel - 1, opens.c_str()},
        {"giants at the cap", CardType::Giant, 10.f, false, armyLevel, "Both giants are out"},
        {"cannoneers at the cap", CardType::Cannoneer, 10.f, false, armyLevel,
         "No cannoneers left this match"},
        {"fire already armed", CardType::Explosives, 10.f, false, armyLevel,
         "Fire arrows already armed"},
        {"usable", CardType::Shield, 10.f, true, armyLevel, ""},
    };
    auto* lm = LevelManager::Find();
    ASSERT_NE(lm, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::map<std::string, int> before = Used(PlayerType::Player);
        for (engine::ui::Text* t : ui->feedBacks)
            t->gameObject().SetActive(false);
        // The card alone in the hand, so that the tap finds no other card over it.
        for (CardInfos& ci : ui->cards->cards)
            ci.cardTranform->gameObject().SetActive(ci.type == c.card);
        lm->level = c.level;
        const AbilityCase* row = nullptr;
        for (const AbilityCase& a : kAbilities)
            if (a.card == c.card) row = &a;
        ASSERT_NE(row, nullptr);
        if (row->block) row->block(!c.possible);
        ui->playerEnergy = c.energy;
        ui->playerEnergyIncreaseSpeed = 0.f;
        ui->CheckBoosters();
        Simulate(0.5f);  // the card has popped in
        engine::ui::RectTransform* card = nullptr;
        for (CardInfos& ci : ui->cards->cards)
            if (ci.type == c.card) card = ci.cardTranform;
        ASSERT_NE(card, nullptr);
        engine::Rect r = card->screenRect();
        engine::Vector2 p{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        engine::Input::Queue({engine::InputEvent::Kind::FingerDown, p, 0, 0});
        Step(2);
        engine::Input::Queue({engine::InputEvent::Kind::FingerUp, p, 0, 0});
        Step();
        std::vector<std::string> shown;
        for (engine::ui::Text* t : ui->feedBacks)
            if (t->gameObject().activeSelf()) shown.push_back(t->text);
        if (*c.says) {
            EXPECT_EQ(shown, std::vector<std::string>{c.says});
            EXPECT_EQ(Used(PlayerType::Player), before) << "a refused tap buys nothing";
        } else {
            EXPECT_NE(Used(PlayerType::Player), before) << "the taken card acts";
            EXPECT_EQ(shown, std::vector<std::string>{GlobalSettings::Get().stickMenShieldUp})
                << "the taken card's feedback, and no refusal after it";
        }
        if (row->block) row->block(false);
        Simulate(1.3f);
    }
}

// The bot spends its energy by tapping usable cards through the input layer, and reports the
// presses; each press reaches the operation once, for the player's side.
TEST_F(Boosters, TheBotPressesUsableCards) {
    ui->playerEnergyIncreaseSpeed = 3.f;
    auto* bot = Make("Bot")->AddComponent<AutoPlayer>();
    bot->skill = 1.f;
    Simulate(12.f);
    ASSERT_TRUE(gm()->isGameStarted);
    const std::map<std::string, int> used = Used(PlayerType::Player);
    gm()->EndGame(true);
    Step(2);
    ASSERT_EQ(bot->matchesEnded(), 1);
    const SideStats& pressed = bot->reports()[0].presses;
    int presses = 0, acted = 0;
    pressed.ForEachAbility([&](const char* name, int n) {
        presses += n;
        acted += used.at(name);
        // A press acts at most once, and nothing acts for the player without one (an explosive
        // request waiting for the last marker, or a send with no member free, may not act).
        EXPECT_LE(used.at(name), n) << name;
    });
    EXPECT_GT(presses, 0);
    EXPECT_GT(acted, 0);
}

}  // namespace
