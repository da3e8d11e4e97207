#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/core/DebugKeys.h"

#include "engine/base/Log.h"
#include "engine/ui/Builders.h"
#include "engine/ui/UISystem.h"
#include "game/units/Player.h"
#include "tests/game/shooting/ShootingFixture.h"

using engine::Input;
using engine::Vector2;
using game::PlayerType;

namespace {

constexpr float kDt = 1.f / 60.f;

class InputTurns : public ShootingWorld {
  protected:
    // Input opened for both sides, as at the start of a match.
    void Open() {
        MakeInput();
        im->StartGetInput(true);
        Clear();
    }
    // A castle block of the player's side holding one archer (shown and enabled or not).
    void GivePlayerCastle(bool withArcher) {
        auto* block = Make("Block")->AddComponent<game::CastleBlock>();
        cm->playerCastleBlocks = {block};
        if (!withArcher) return;
        engine::GameObject* o = Make("Archer", &block->transform());
        auto* p = o->AddComponent<game::Player>();
        block->players = {p};
        block->maxCapacity = 1;
    }
};

TEST_F(InputTurns, TooShortAimRunsOnByItselfAndShootsAtTheLeastAimTime) {
    Open();
    Input::PointerDown({270, 300});
    Step(1);
    ASSERT_EQ(Count("down"), 1);
    const int down = FrameOf("down");
    Input::PointerMove({290, 320});
    Step(11);  // 0.2 s into the aim
    Input::PointerUp({290, 320});
    const size_t lifted = events.size();
    Step(1);
    EXPECT_EQ(Count("up"), 0) << "a lift before the least aim time does not release";
    Simulate(0.9f);
    ASSERT_EQ(Count("up"), 1);
    // One second of aim in all, counted frame by frame from the press.
    EXPECT_NEAR(FrameOf("up") - down, 1.f / kDt - 1.f, 1.5f);
    for (size_t i = lifted; i < events.size(); ++i) {
        if (events[i] == "drag") {
            EXPECT_EQ(drags[i], Vector2(0.f)) << "completion drags are still";
        }
    }
    // The moved finger had steered the aim: drags carry the negated, scaled movement.
    bool moved = false;
    for (size_t i = 0; i < lifted; ++i)
        moved |= events[i] == "drag" && drags[i].x < 0.f && drags[i].y < 0.f;
    EXPECT_TRUE(moved);
}

TEST_F(InputTurns, ATouchDuringCompletionSteersAndDoublesTheAimClock) {
    Open();
    Input::PointerDown({270, 300});
    Step(1);
    const int down = FrameOf("down");
    Step(11);
    Input::PointerUp({270, 300});
    Step(6);  // 0.3 s in
    Input::PointerDown({270, 300});
    Step(1);
    EXPECT_EQ(Count("down"), 1) << "the aim in progress takes the new touch";
    Input::PointerMove({330, 300});
    Simulate(0.5f);
    ASSERT_EQ(Count("up"), 1);
    // 0.3 s at one speed, the remaining 0.7 s at twice the speed.
    EXPECT_NEAR((FrameOf("up") - down) * kDt, 0.3f + 0.35f, 2.f * kDt);
    EXPECT_FALSE(im->isAlreadyDown);
}

TEST_F(InputTurns, AHeldFingerShootsOnlyWhenLifted) {
    Open();
    Input::PointerDown({270, 300});
    Simulate(5.f);
    EXPECT_EQ(Count("up"), 0);
    EXPECT_GT(Count("drag"), 250);
    Input::PointerUp({270, 300});
    Step(1);
    ASSERT_EQ(Count("up"), 1);
    EXPECT_FLOAT_EQ(im->playerReleaseDuration, settings->playerChangeTurnDuration);
}

// A press during the reload aims at once and is kept: its volley leaves on the lift once the
// reload is over, or the moment the reload ends when the finger was lifted before; a second
// press while one is kept adds no second volley.
TEST_F(InputTurns, APressDuringTheReloadIsKeptForOneVolley) {
    struct Case {
        const char* name;
        float pressAt;             // seconds into the reload
        float holdFor;             // seconds the finger stays down
        bool pressAgain;           // a second press and lift before the volley leaves
        float expectedUpAfterEnd;  // seconds after the reload's end the volley leaves
    };
    const float reload = 2.2f;
    const float aim = 1.2f;
    const Case cases[] = {
        {"lifted during the reload: leaves at its end", 0.3f, 0.4f, false, 0.f},
        {"held past the end: leaves on the lift", 1.5f, 1.3f, false, 0.6f},
        {"pressed again while kept: still one volley", 0.2f, 0.3f, true, 0.f},
        {"pressed late: the least aim time counts from the press", 1.8f, 0.2f, false, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShootingWorld::SetUp();
        settings->playerChangeTurnDuration = reload;
        settings->standartAimDuration = aim;
        Open();
        Input::PointerDown({270, 300});
        Simulate(aim + 0.1f);
        Input::PointerUp({270, 300});
        Step(1);
        ASSERT_EQ(Count("up"), 1);
        const int reloadStart = FrameOf("up");
        Clear();

        Simulate(c.pressAt);
        Input::PointerDown({270, 300});
        Step(1);
        EXPECT_EQ(Count("down"), 1) << "a press during the reload shows the aim";
        Input::PointerMove({290, 340});
        Simulate(c.holdFor);
        Input::PointerUp({290, 340});
        if (c.pressAgain) {
            Simulate(0.3f);
            Input::PointerDown({270, 300});
            Simulate(0.3f);
            Input::PointerUp({270, 300});
        }
        Simulate(reload + aim);
        ASSERT_EQ(Count("up"), 1) << "one volley kept, never two";
        EXPECT_EQ(Count("down"), 1);
        bool steered = false;
        for (size_t i = 0; i < events.size(); ++i)
            steered |= events[i] == "drag" && drags[i] != Vector2(0.f);
        EXPECT_TRUE(steered) << "the drag during the reload moves the aim";
        const float upAfterEnd = (FrameOf("up") - reloadStart) * kDt - reload;
        EXPECT_NEAR(upAfterEnd, c.expectedUpAfterEnd, 3.f * kDt);
        Input::PointerUp({270, 300});
        Step(1);
    }
}

TEST_F(InputTurns, ThePlayerIsLockedOutWhenTheReloadEndsWithNoArcherLeft) {
    for (bool withArcher : {false, true}) {
        SCOPED_TRACE(withArcher);
        ShootingWorld::SetUp();
        MakeCastles();
        GivePlayerCastle(withArcher);
        Open();
        Input::PointerDown({270, 300});
        Step(1);
        Simulate(1.1f);
        Input::PointerUp({270, 300});
        Step(1);
        ASSERT_EQ(Count("up"), 1);
        Simulate(settings->playerChangeTurnDuration + 0.1f);
        EXPECT_EQ(im->PlayerInput, withArcher);
        const int aiDowns = Count("downAI");
        Simulate(4.f);
        EXPECT_GT(Count("downAI"), aiDowns) << "the opponent's cycle goes on";
        Input::PointerDown({270, 300});
        Step(2);
        EXPECT_EQ(Count("down"), withArcher ? 2 : 1);
        Input::PointerUp({270, 300});
        Step(1);
    }
}

TEST_F(InputTurns, OpponentPressesTwoSecondsInThenEveryAimPlusReload) {
    MakeInput();
    const int start = engine::Time::frameCount;
    im->StartGetInput(true);
    Clear();
    Simulate(1.9f);
    EXPECT_EQ(Count("downAI"), 0);
    Simulate(0.2f);
    ASSERT_EQ(Count("downAI"), 1);
    EXPECT_NEAR((FrameOf("downAI") - start) * kDt, 2.f, 1.5f * kDt);

    Simulate(12.f);
    ASSERT_GE(Count("downAI"), 3);
    ASSERT_GE(Count("upAI"), 3);
    const float period = settings->standartAimDuration + settings->standartAIChangeTurnDuration;
    std::vector<int> downs;
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i] == "downAI") downs.push_back(frames[i]);
    for (size_t k = 1; k < downs.size(); ++k)
        EXPECT_NEAR((downs[k] - downs[k - 1]) * kDt, period, 2.5f * kDt);
    // Each aim is a run of drags ended by a release after the aim time.
    const int up = FrameOf("upAI");
    EXPECT_NEAR((up - downs[0]) * kDt, settings->standartAimDuration, 1.5f * kDt);
    EXPECT_EQ(Count("down") + Count("up"), 0) << "the player's events stay quiet";
}

TEST_F(InputTurns, AutomaticShotPressesDragsAndReleasesByItself) {
    Open();
    im->StartExplosivesInput();
    EXPECT_EQ(Count("down"), 1);
    Input::PointerDown({270, 300});  // a finger on the screen has no say
    Simulate(settings->standartAimDuration + 0.1f);
    EXPECT_EQ(Count("down"), 1);
    ASSERT_EQ(Count("up"), 1);
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i] == "drag") {
            EXPECT_EQ(drags[i], Vector2(0.f));
        }
    }
    EXPECT_FALSE(im->usePlayerAlternativeInput);
    EXPECT_GT(im->playerReleaseDuration, 0.f);
    EXPECT_LE(im->playerReleaseDuration, im->standardPlayerReleaseDuration);
}

TEST_F(InputTurns, APressThatStartsOnTheInterfaceNeverReachesTheAim) {
    world->AddSystem<engine::ui::UISystem>(world.get());
    engine::ui::Canvas* canvas = engine::ui::CreateCanvas("Hud");
    engine::ui::CreateButton(&canvas->transform(), "Card", "", {300, 300},
                             engine::Color(1.f));  // centred on the screen
    Open();
    Input::PointerDown({270, 480});
    Step(1);
    Input::PointerMove({270, 100});  // dragged off the button
    Step(10);
    Input::PointerUp({270, 100});
    Simulate(1.5f);
    EXPECT_EQ(Count("down") + Count("drag") + Count("up"), 0);

    // A press on the field that moves over the interface goes on aiming.
    Input::PointerDown({270, 100});
    Step(1);
    Input::PointerMove({270, 480});
    Step(5);
    EXPECT_EQ(Count("down"), 1);
    EXPECT_GE(Count("drag"), 6);
}

TEST_F(InputTurns, DebugKeysSendUnitsOnlyWhenTurnedOnAndWhileInputIsOpen) {
    std::vector<std::pair<char, PlayerType>> calls;
    auto record = [&](char k) {
        return [&calls, k](PlayerType side) { calls.push_back({k, side}); };
    };
    game::InputManager::debugKeys.sendAttackers = record('D');
    game::InputManager::debugKeys.sendGiant = record('G');
    MakeInput();
    // A player's game: no key sends anything, however the input stands.
    im->StartGetInput(true);
    for (auto key : {engine::KeyCode::D, engine::KeyCode::S}) {
        Input::KeyDown(key);
        Step(1);
        Input::KeyUp(key);
        Step(1);
    }
    EXPECT_TRUE(calls.empty()) << "the keys are off unless turned on";
    im->StartGetInput(false);
    game::DebugKeys::enabled = true;
    Input::KeyDown(engine::KeyCode::D);
    Step(1);
    Input::KeyUp(engine::KeyCode::D);
    Step(1);
    EXPECT_TRUE(calls.empty()) << "closed input ignores the keys";

    im->StartGetInput(true);
    engine::LogCapture log;
    for (auto key : {engine::KeyCode::D, engine::KeyCode::E, engine::KeyCode::S, engine::KeyCode::W,
                     engine::KeyCode::L}) {
        Input::KeyDown(key);
        Step(1);
        Input::KeyUp(key);
        Step(1);
    }
    const std::vector<std::pair<char, PlayerType>> expected = {{'D', PlayerType::Player},
                                                               {'D', PlayerType::AI},
                                                               {'G', PlayerType::Player},
                                                               {'G', PlayerType::AI}};
    EXPECT_EQ(calls, expected) << "L has no log ability yet and does nothing";
}

// One drag scale for both axes, from the screen's height as it is now: the same share of the
// height moves the aim alike at every shape, a resize needs nothing redone, and a few pixels
// move the aim by less than a brick's width (1.08 across, 0.5 deep).
TEST_F(InputTurns, DeltasAreTheSameShareOfTheScreenAtEveryShapeOnBothAxes) {
    struct Shape {
        int w, h;
    };
    const Shape shapes[] = {{540, 960}, {540, 1170}, {390, 844}, {1280, 720}, {1920, 1080}};
    auto* d = Make("Delta")->AddComponent<game::DeltaScript>();
    for (const Shape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        engine::Screen::width = s.w;  // resized while the game runs
        engine::Screen::height = s.h;
        const float tenth = s.h / 10.f;
        Input::PointerDown({100, 100});
        Step(1);
        EXPECT_EQ(d->deltaY, 0.f) << "no movement on the frame of the press";
        Input::PointerMove({100, 100 + tenth});
        Step(1);
        EXPECT_FLOAT_EQ(d->deltaY, 128.f * game::Settings::sens);
        EXPECT_EQ(d->deltaX, 0.f);
        Input::PointerMove({100 + tenth, 100 + tenth});
        Step(1);
        EXPECT_FLOAT_EQ(d->deltaX, 128.f * game::Settings::sens) << "sideways as far";
        Input::PointerMove({103 + tenth, 103 + tenth});
        Step(1);
        EXPECT_LT(std::abs(d->deltaX), 0.5f) << "fine aiming stays possible";
        EXPECT_LT(std::abs(d->deltaY), 0.5f);
        Input::PointerUp({103 + tenth, 103 + tenth});
        Step(1);
        EXPECT_EQ(d->deltaY, 0.f);
    }
}

// A press the system takes away mid-aim drops the aim: nothing is shot, no reload starts, and
// the next press aims anew.
TEST_F(InputTurns, ACancelledPressDropsTheAimWithoutAShot) {
    Open();
    engine::InputEvent finger;
    finger.kind = engine::InputEvent::Kind::FingerDown;
    finger.position = {270, 300};
    Input::Queue(finger);
    Simulate(1.5f);
    ASSERT_EQ(Count("down"), 1);
    finger.kind = engine::InputEvent::Kind::FingerCancel;
    Input::Queue(finger);
    Step(1);
    EXPECT_EQ(Count("cancel"), 1);
    Simulate(2.f);
    EXPECT_EQ(Count("up"), 0) << "no volley, not even once the least aim time is over";
    EXPECT_FALSE(im->isAlreadyDown);
    EXPECT_LE(im->playerReleaseDuration, 0.f) << "no reload";

    finger.kind = engine::InputEvent::Kind::FingerDown;
    Input::Queue(finger);
    Simulate(1.5f);
    EXPECT_EQ(Count("down"), 2);
    finger.kind = engine::InputEvent::Kind::FingerUp;
    Input::Queue(finger);
    Step(1);
    EXPECT_EQ(Count("up"), 1) << "a lift after a new press shoots";
}

}  // namespace
