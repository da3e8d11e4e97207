#include <gtest/gtest.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "content/Autoplay.h"
#include "content/Scenes.h"
#include "content/Systems.h"
#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GameManager.h"
#include "game/core/MatchStats.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/RecordFile.h"
#include "game/framework/SA.h"
#include "game/framework/SaveData.h"
#include "game/hud/PauseMenu.h"
#include "game/hud/Tutorial.h"
#include "game/hud/UIManager.h"
#include "support/TestWorld.h"

namespace {

using game::Tutorial;
using game::TutorialType;

// Pixels of the headless 540 x 960 screen for a point given in reference units (720 x 1280)
// from the screen's middle.
engine::Vector2 FromMiddle(float x, float y) {
    const float k = static_cast<float>(engine::Screen::width) / 720.f;
    return {static_cast<float>(engine::Screen::width) * 0.5f + x * k,
            static_cast<float>(engine::Screen::height) * 0.5f + y * k};
}

// The game from its loader scene, fed an input script frame by frame on the headless clock.
class TutorialRun : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Screen::Reset();
        content::InstallSystems(*world, false);
        content::RegisterScenes();
        engine::SceneManager::LoadScene(content::kLoaderScene);
    }
    // One tap of the play control, then `gestures`, fed until `seconds` have passed.
    void Play(const std::string& gestures, float seconds) {
        std::ostringstream text;
        const engine::Vector2 play(270.f, 202.f);  // the play control, 270 units up
        text << "3.00 down " << play.x << " " << play.y << "\n3.05 up " << play.x << " " << play.y
             << "\n"
             << gestures;
        auto parsed = engine::ScriptedInput::Parse(text.str());
        ASSERT_TRUE(parsed) << parsed.error();
        engine::ScriptedInput script = parsed.value();
        const long long frames = static_cast<long long>(seconds * 60.f);
        for (long long f = 0; f < frames; ++f) {
            script.Feed(content::HeadlessScriptTime(f));
            world->Frame(1.f / 60.f);
            if (stopWhen && stopWhen()) break;
        }
    }
    // A swipe from the middle of the field, moving `dy` pixels (negative: down) in 16 steps.
    static std::string Swipe(double at, float dy) {
        std::ostringstream s;
        engine::Vector2 p = FromMiddle(0.f, 160.f);
        s << at << " down " << p.x << " " << p.y << "\n";
        for (int i = 1; i <= 16; ++i)
            s << at + 0.02 * i << " move " << p.x << " " << p.y + dy * i / 16.f << "\n";
        s << at + 0.4 << " up " << p.x << " " << p.y + dy << "\n";
        return s.str();
    }
    static std::string Tap(double at) {
        std::ostringstream s;
        const engine::Vector2 b = FromMiddle(0.f, -170.f);  // the ability steps' button
        s << at << " down " << b.x << " " << b.y << "\n"
          << at + 0.05 << " up " << b.x << " " << b.y << "\n";
        return s.str();
    }
    std::vector<std::string> StepLines() const {
        std::vector<std::string> steps;
        for (const auto& l : log.lines)
            if (l.message.rfind("Setted to 0 by ", 0) == 0) steps.push_back(l.message.substr(15));
        return steps;
    }
    engine::LogCapture log;
    std::function<bool()> stopWhen;
    // The last step points at the army card: once it lights up, and after a moment to read the
    // step, the finger taps it (down, and up a tenth of a second later). Call once a frame.
    void TapTheArmyCardWhenLit() {
        Tutorial* t = Tutorial::Find();
        game::UIManager* ui = game::UIManager::Find();
        const bool lit = t && ui && !t->wait && t->ttype == TutorialType::UseAttackers &&
                         ui->attackers_activeBack->activeSelf();
        readFor_ = lit ? readFor_ + 1 : 0;  // the card pops in; a person reads the step first
        if (!cardTapped_ && readFor_ > 45) {
            cardTapped_ = true;
            EXPECT_TRUE(ui->cards->InHand(game::CardType::Army)) << "the step's card is dealt";
            EXPECT_TRUE(t->cardHand && t->cardHand->activeInHierarchy())
                << "a hand points at the card";
            EXPECT_FALSE(ui->shieldOnce || ui->healOnce || ui->logOnce || ui->cannonierOnce ||
                         ui->explosivesOnce || ui->giantOnce || ui->archersOnce)
                << "no other card is usable in the step";
            const engine::Vector2 p =
                ui->attackers_BC->GetComponent<engine::ui::RectTransform>()->screenPosition();
            engine::Input::Queue({engine::InputEvent::Kind::PointerDown, p});
            liftIn_ = 6;  // a tenth of a second later
            at_ = p;
        } else if (liftIn_ > 0 && --liftIn_ == 0) {
            engine::Input::Queue({engine::InputEvent::Kind::PointerUp, at_});
        }
    }
    bool cardTapped_ = false;
    int liftIn_ = 0, readFor_ = 0;
    engine::Vector2 at_;
};

// The gestures the steps ask for, no more: a downward swipe of the step's distance (150
// reference units, a little over 112 pixels here), a tap on each step's button, the second
// swipe, and a tap on the army card the last step points at, the only card it lets be used.
// The tutorial reaches its last step, and the army it sent takes the opponent's castle.
TEST_F(TutorialRun, ItsGesturesLeadThroughEveryStepAndWinTheLevel) {
    // 150 reference units of height are 150 x 960 / 1280 = 112.5 pixels; each swipe draws 120.
    std::string gestures =
        Swipe(6.0, -120.f) + Tap(15.0) + Tap(22.0) + Swipe(24.0, -120.f) + Tap(32.0);
    stopWhen = [this]() -> bool {
        TapTheArmyCardWhenLit();
        game::GameManager* gm = game::GameManager::Find();
        return gm && gm->prepared() && !gm->isGameStarted && engine::Time::time > 10.f;
    };
    Play(gestures, 400.f);
    EXPECT_EQ(StepLines(),
              (std::vector<std::string>{"Swipe", "UseCastleShield", "UseExplosiveArrows", "Swipe",
                                        "UseCharactersShield", "UseAttackers"}));
    Tutorial* t = Tutorial::Find();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ttype, TutorialType::Wait);
    EXPECT_TRUE(t->isTutorialEnded);
    ASSERT_NE(t->WaitCanvas, nullptr);
    EXPECT_TRUE(t->WaitCanvas->activeSelf());
    game::CastlesManager* cm = game::CastlesManager::Find();
    ASSERT_NE(cm, nullptr);
    EXPECT_FALSE(game::GameManager::Get().isGameStarted) << "the level did not finish";
    EXPECT_EQ(cm->enemyHealth, 0.f) << "the tutorial level is won by the army it sends";
    EXPECT_EQ(engine::Time::timeScale, 1.f);
    EXPECT_TRUE(game::framework::SA::saveData().firstTutorialShowed);
    // The first swipe armed the opponent's explosives (its only arming in this level), the
    // second did not.
    EXPECT_EQ(game::MatchStats::current.of(game::PlayerType::AI).explosives, 1);
    EXPECT_TRUE(cardTapped_);
}

// The tutorial's done flag reaches the disk when its last step is reached, while the match
// still runs: a player who then loses, leaves or is stopped is not shown it again.
TEST_F(TutorialRun, ItsEndIsSavedWhenReachedNotWithTheMatch) {
    std::string gestures =
        Swipe(6.0, -120.f) + Tap(15.0) + Tap(22.0) + Swipe(24.0, -120.f) + Tap(32.0);
    stopWhen = [this] {
        TapTheArmyCardWhenLit();
        Tutorial* t = Tutorial::Find();
        return t && t->isTutorialEnded;
    };
    Play(gestures, 120.f);
    ASSERT_TRUE(Tutorial::Find() && Tutorial::Get().isTutorialEnded);
    ASSERT_TRUE(game::GameManager::Get().isGameStarted) << "the match is still on";
    auto saved = game::framework::ReadRecordFile(game::framework::SA::savePath());
    ASSERT_TRUE(saved && saved.value()) << "nothing saved";
    auto record = game::framework::SaveData::FromRecord(*saved.value());
    ASSERT_TRUE(record) << record.error();
    EXPECT_TRUE(record.value().firstTutorialShowed);
    EXPECT_EQ(record.value().level, 0) << "no match was paid";
}

// An upward swipe moves the aim but never counts: the first step waits, whatever follows.
TEST_F(TutorialRun, AnUpwardSwipeNeverPassesTheFirstStep) {
    Play(Swipe(6.0, 300.f) + Swipe(8.0, 300.f) + Tap(15.0) + Tap(22.0), 30.f);
    EXPECT_EQ(StepLines(), std::vector<std::string>{"Swipe"});
    Tutorial* t = Tutorial::Find();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ttype, TutorialType::Swipe);
    EXPECT_FALSE(t->wait);
    EXPECT_EQ(t->resultY, 0.f);
    EXPECT_TRUE(t->SwipeCanvas->activeSelf());
}

// A step pauses the match; the pause menu opened over it and the scene left from there hand
// no pause to the next scene.
TEST_F(TutorialRun, LeavingDuringAPausedStepLeavesTheNextSceneRunning) {
    Play("", 6.f);
    Tutorial& t = Tutorial::Get();
    ASSERT_TRUE(t.ttype == TutorialType::Swipe && !t.wait);
    ASSERT_EQ(engine::Time::timeScale, 0.f);
    ASSERT_NE(game::PauseMenu::Find(), nullptr);
    game::PauseMenu::Get().Pause();
    engine::SceneManager::LoadScene(content::kGameScene);
    Play("", 1.f);
    EXPECT_EQ(engine::Time::timeScale, 1.f);
}

// A swipe that stops short and lifts keeps its press: the next one adds to what the first
// drew, and together they pass the step.
TEST_F(TutorialRun, ALiftBeforeTheDistanceKeepsWhatWasSwiped) {
    Play(Swipe(6.0, -70.f) + Swipe(8.0, -70.f), 10.f);
    Tutorial* t = Tutorial::Find();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ttype, TutorialType::Swipe);
    EXPECT_TRUE(t->wait) << "two short swipes of 70 pixels together pass the 112.5";
    EXPECT_EQ(t->nextTutorial, TutorialType::UseCastleShield);
}

// A press that lands on the very frame the second swipe step comes up (the explosives' button
// leaves only 0.05 s before it) is no press of that step: the step still pauses the match and
// waits, and an ordinary swipe after the lift passes it and lets the level go on.
TEST_F(TutorialRun, APressAsTheSwipeStepComesUpDoesNotLockTheStep) {
    Tutorial* t = nullptr;
    stopWhen = [&t] {
        t = Tutorial::Find();
        return t && t->wait && t->lastSwipe && t->nextTutorial == TutorialType::Swipe;
    };
    Play(Swipe(6.0, -120.f) + Tap(15.0) + Tap(22.0), 40.f);
    ASSERT_TRUE(t && t->wait && t->lastSwipe) << "the explosives' step was not reached";
    // Frames until the wait's last one, then the press on the field, seen in that frame.
    const engine::Vector2 field = FromMiddle(0.f, 160.f);
    for (int i = 0; i < 10 && t->waitTime - engine::Time::deltaTime > 0.f; ++i)
        world->Frame(1.f / 60.f);
    ASSERT_TRUE(t->wait);
    engine::Input::PointerDown(field);
    world->Frame(1.f / 60.f);
    world->Frame(1.f / 60.f);
    ASSERT_EQ(t->ttype, TutorialType::Swipe);
    ASSERT_FALSE(t->wait);
    EXPECT_EQ(engine::Time::timeScale, 0.f) << "the step pauses the match";
    EXPECT_FALSE(t->isAlreadyDown) << "the press came before the step showed";

    // The finger lifts, then swipes down as the step asks.
    engine::Input::PointerUp(field);
    world->Frame(1.f / 60.f);
    engine::Input::PointerDown(field);
    world->Frame(1.f / 60.f);
    for (int i = 1; i <= 16; ++i) {
        engine::Input::PointerMove({field.x, field.y - 120.f * i / 16.f});
        world->Frame(1.f / 60.f);
    }
    engine::Input::PointerUp({field.x, field.y - 120.f});
    stopWhen = nullptr;
    Simulate(7.f);
    const std::vector<std::string> steps = StepLines();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), "UseCharactersShield") << "the second swipe did not pass its step";
}

}  // namespace

namespace {

// A fresh install: the first match is the tutorial, the bot follows its steps and wins it,
// the save remembers it, and the next start of the game plays level 2.
class TutorialFirstLaunch : public TestWorld {};

TEST_F(TutorialFirstLaunch, IsPlayedOnceAndRememberedInTheSave) {
    world.reset();  // each run below makes its own world
    auto play = [] {
        std::ostringstream out;
        content::RunAutoplayHeadless(1, 3, 0.7f, out);
        std::istringstream lines(out.str());
        std::string first;
        std::getline(lines, first);
        return nlohmann::json::parse(first);
    };
    nlohmann::json tutorial = play();
    EXPECT_EQ(tutorial["level"], 1);
    EXPECT_EQ(tutorial["tutorial"], true);
    EXPECT_EQ(tutorial["tutorial_finished"], true);
    EXPECT_EQ(tutorial["result"], "win");
    auto saved = game::framework::ReadRecordFile(game::framework::SA::savePath());
    ASSERT_TRUE(saved && saved.value()) << "the save was written";
    auto record = game::framework::SaveData::FromRecord(*saved.value());
    ASSERT_TRUE(record) << record.error();
    EXPECT_TRUE(record.value().firstTutorialShowed);
    EXPECT_EQ(record.value().level, 1);

    ResetClassStatics();  // a new start of the game: nothing but the data folder carries over
    nlohmann::json next = play();
    EXPECT_EQ(next["level"], 2);
    EXPECT_EQ(next["tutorial"], false);
    EXPECT_FALSE(next.contains("tutorial_finished"));
}

// Runs in which the bot pressed on the field in the frame the second swipe step came up: each
// first match plays its tutorial to the end from a fresh install.
TEST_F(TutorialFirstLaunch, TheBotFinishesTheTutorialWhereItsPressMetTheSecondSwipe) {
    struct Run {
        uint64_t seed;
        float skill;
    };
    for (const Run& r : {Run{35, 0.3f}, Run{5, 0.2f}, Run{83, 0.3f}, Run{84, 0.3f}}) {
        SCOPED_TRACE("seed " + std::to_string(r.seed));
        TearDown();
        SetUp();
        world.reset();
        std::ostringstream out;
        auto reports = content::RunAutoplayHeadless(1, r.seed, r.skill, out);
        ASSERT_EQ(reports.size(), 1u) << "the match never ended: " << out.str();
        EXPECT_TRUE(reports[0].tutorial);
        EXPECT_TRUE(reports[0].tutorialFinished);
        EXPECT_FALSE(reports[0].timedOut);
    }
}

}  // namespace

namespace {

// A person who follows the prompts of the tutorial with a thumb: waits a moment after each
// prompt appears, then makes the gesture it shows at a person's pace (a pull down and a push up
// of a sixth and a third of the screen, a tap on the button or card the hand points at). Runs
// at the screen size of its parameter; measures how long the tutorial takes and the health the
// player's castle keeps, and checks that no caption covers the target marker.
class TutorialPerson : public TestWorld, public ::testing::WithParamInterface<engine::Vector2> {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Screen::Reset();
        engine::Screen::width = static_cast<int>(GetParam().x);
        engine::Screen::height = static_cast<int>(GetParam().y);
        content::InstallSystems(*world, false);
        content::RegisterScenes();
        engine::SceneManager::LoadScene(content::kLoaderScene);
    }
    void TearDown() override {
        engine::Screen::Reset();
        TestWorld::TearDown();
    }
    struct Planned {
        double at;
        engine::InputEvent::Kind kind;
        engine::Vector2 p;
    };
    // The shown control named `name` (or under it), where a finger presses it.
    static std::optional<engine::Vector2> Control(const std::string& name) {
        for (engine::GameObject* go : engine::World::current()->objects()) {
            if (go->name != name || !go->activeInHierarchy()) continue;
            if (auto* c = go->GetComponentInChildren<game::framework::ButtonClick>())
                return c->GetComponent<engine::ui::RectTransform>()->screenPosition();
        }
        return std::nullopt;
    }
    void Tap(double now, engine::Vector2 p) {
        plan.push_back({now, engine::InputEvent::Kind::PointerDown, p});
        plan.push_back({now + 0.12, engine::InputEvent::Kind::PointerUp, p});
    }
    void PullAndPush(double now) {
        const float w = static_cast<float>(engine::Screen::width);
        const float h = static_cast<float>(engine::Screen::height);
        const engine::Vector2 from(w * 0.5f, h * 0.5f);
        const engine::Vector2 down = from - engine::Vector2(0.f, h / 6.f);
        const engine::Vector2 up = down + engine::Vector2(0.f, h / 3.f);
        plan.push_back({now, engine::InputEvent::Kind::PointerDown, from});
        for (int i = 1; i <= 24; ++i)  // 0.4 s down
            plan.push_back({now + i / 60.0, engine::InputEvent::Kind::PointerMove,
                            from + (down - from) * (static_cast<float>(i) / 24.f)});
        for (int i = 1; i <= 30; ++i)  // 0.5 s up
            plan.push_back({now + 0.4 + i / 60.0, engine::InputEvent::Kind::PointerMove,
                            down + (up - down) * (static_cast<float>(i) / 30.f)});
        plan.push_back({now + 1.0, engine::InputEvent::Kind::PointerUp, up});
    }
    // The prompt a person sees now, as a name that changes when the prompt does.
    static std::string Prompt() {
        auto* gm = game::GameManager::Find();
        Tutorial* t = Tutorial::Find();
        if (gm && gm->prepared() && !gm->isGameStarted && !(t && t->isTutorialEnded))
            return Control("Play") ? "play" : "";
        if (!t || !t->enabled() || t->wait) return "";
        switch (t->ttype) {
            case TutorialType::Swipe:
                return t->SwipeCanvas && t->SwipeCanvas->activeSelf() && !t->isAlreadyDown
                           ? std::string("swipe") + (t->lastSwipe ? "2" : "1")
                           : "";
            case TutorialType::UseAttackers: {
                auto& ui = game::UIManager::Get();
                return ui.attackers_activeBack && ui.attackers_activeBack->activeSelf()
                           ? "army card"
                           : "";
            }
            case TutorialType::Wait:
                return "";
            default:
                return Control("Tutorial Button") ? game::TutorialTypeName(t->ttype) : "";
        }
    }
    // The target marker's place on the screen is outside every shown caption.
    void ExpectCaptionsClearOfTheTarget(const std::string& prompt) {
        game::CastlesManager& cm = game::CastlesManager::Get();
        engine::Camera* cam = engine::Camera::main();
        if (!cam || !cm.targetPlayer || !cm.targetPlayer->activeInHierarchy()) return;
        const engine::Vector3 s = cam->WorldToScreenPoint(cm.targetPlayer->transform().position());
        for (engine::GameObject* go : engine::World::current()->objects()) {
            if (!go->activeInHierarchy()) continue;
            const std::string& n = go->name;
            if (n != "Swipe Text" && n != "Release Text" && n != "Text") continue;
            auto* rt = go->GetComponent<engine::ui::RectTransform>();
            if (!rt || !go->GetComponent<engine::ui::Image>()) continue;  // the caption's card
            const engine::Rect r = rt->screenRect();
            ++checked;
            EXPECT_FALSE(s.x >= r.x && s.x <= r.x + r.width && s.y >= r.y && s.y <= r.y + r.height)
                << prompt << ": the caption \"" << n << "\" covers the target marker at " << s.x
                << ", " << s.y;
        }
    }
    std::vector<Planned> plan;
    int checked = 0;
};

TEST_P(TutorialPerson, FollowingThePromptsFinishesTheTutorial) {
    engine::LogCapture log;
    std::string last;
    double promptSince = 0.0, playedAt = -1.0, finishedAt = -1.0;
    std::vector<std::string> done;
    float healthAtFinish = 0.f;
    const int frames = 240 * 60;
    for (int f = 0; f < frames; ++f) {
        const double now = f / 60.0;
        const std::string prompt = Prompt();
        if (prompt != last) {
            last = prompt;
            promptSince = now;
        }
        // A moment to read the prompt, then its gesture, once.
        if (!prompt.empty() && plan.empty() && now - promptSince > 0.8 &&
            (done.empty() || done.back() != prompt)) {
            ExpectCaptionsClearOfTheTarget(prompt);
            done.push_back(prompt);
            if (prompt == "play") {
                Tap(now, *Control("Play"));
                playedAt = now;
            } else if (prompt.rfind("swipe", 0) == 0) {
                PullAndPush(now);
            } else if (prompt == "army card") {
                auto& ui = game::UIManager::Get();
                Tap(now,
                    ui.attackers_BC->GetComponent<engine::ui::RectTransform>()->screenPosition());
            } else {
                Tap(now, *Control("Tutorial Button"));
            }
        }
        while (!plan.empty() && plan.front().at <= now) {
            engine::Input::Queue({plan.front().kind, plan.front().p});
            plan.erase(plan.begin());
        }
        world->Frame(1.f / 60.f);
        Tutorial* t = Tutorial::Find();
        if (finishedAt < 0.0 && t && t->isTutorialEnded) {
            finishedAt = now;
            healthAtFinish = game::CastlesManager::Get().playerHealth;
        }
        auto* gm = game::GameManager::Find();
        if (finishedAt >= 0.0 && gm && !gm->isGameStarted) break;
    }
    EXPECT_EQ(done,
              (std::vector<std::string>{"play", "swipe1", "UseCastleShield", "UseExplosiveArrows",
                                        "swipe2", "UseCharactersShield", "army card"}));
    ASSERT_GE(finishedAt, 0.0) << "the tutorial was not finished";
    EXPECT_GT(checked, 0) << "captions were checked against the target marker";
    game::CastlesManager* cm = game::CastlesManager::Find();
    ASSERT_NE(cm, nullptr);
    const double seconds = finishedAt - playedAt;
    std::cout << "[ measured ] " << GetParam().x << "x" << GetParam().y << ": the tutorial took "
              << seconds << " s from the play tap; the player's castle kept " << healthAtFinish
              << " of " << cm->playerStartHP << " health\n";
    EXPECT_LT(seconds, 90.0);
    EXPECT_EQ(cm->enemyHealth, 0.f) << "the army takes the opponent's castle";
}

INSTANTIATE_TEST_SUITE_P(Screens, TutorialPerson,
                         ::testing::Values(engine::Vector2(540.f, 960.f),
                                           engine::Vector2(1280.f, 720.f)),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
