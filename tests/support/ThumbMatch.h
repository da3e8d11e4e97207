#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>

#include "Gestures.h"  // beside this file, for the tests and the bench alike
#include "content/Autoplay.h"
#include "content/LevelRun.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GameManager.h"

// A level played headless by a scripted thumb: the bot only taps through the screens, and from
// the match's start the thumb drags at its rhythm until the match ends.
struct ThumbMatch {
    bool played = false;
    int drags = 0;           // drags pressed while the match ran
    float enemyStart = 0.f;  // the opponent's castle health at the start
    game::MatchReport report;
};

inline ThumbMatch PlayLevelByThumb(int level, gestures::Screen screen, const gestures::Drag& drag,
                                   double period, uint64_t seed) {
    ThumbMatch out;
    engine::Screen::width = screen.width;
    engine::Screen::height = screen.height;
    auto folder = content::LevelRunFolder::Make({level, 1, 1, 1, ""});
    if (!folder) return out;
    content::HeadlessMatches run;
    run.matches = 1;
    run.seed = seed;
    run.botShoots = false;
    const content::LevelRunFolder& f = folder.value();
    run.betweenMatches = [&f] { f.Restore(); };
    engine::ScriptedInput thumb;
    size_t next = 0;
    bool started = false, ended = false;
    run.beforeFrame = [&](double now) {
        game::GameManager* gm = game::GameManager::Find();
        const bool running = gm && gm->isGameStarted;
        if (!started && running) {
            started = true;
            if (game::CastlesManager* cm = game::CastlesManager::Find())
                out.enemyStart = cm->enemyStartHp;
            gestures::AddRhythm(thumb, drag, period, now + 0.5, now + 3600.0, screen);
        }
        if (!started || ended) return;
        if (!running) {
            // The match is over: a drag in progress lets go, and the thumb rests.
            ended = true;
            if (engine::Input::GetMouseButton(0))
                engine::Input::PointerUp(engine::Input::mousePosition());
            return;
        }
        for (; next < thumb.events().size() && thumb.events()[next].time <= now; ++next)
            out.drags += thumb.events()[next].event.kind == engine::InputEvent::Kind::PointerDown;
        thumb.Feed(now);
    };
    std::ostringstream lines;
    auto reports = content::RunMatchesHeadless(run, lines);
    if (reports.empty()) return out;
    out.report = reports.front();
    out.played = true;
    return out;
}
