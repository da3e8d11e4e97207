#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullOutput.h"
#include "engine/core/World.h"

// The recording audio system in a test world, with a table of short cues named `names`; none
// has a limit unless the test sets one, so a test sees every cue its events play.
inline engine::audio::AudioSystem* InstallTestAudio(engine::World& world,
                                                    const std::vector<std::string>& names) {
    auto* audio = world.AddSystem<engine::audio::AudioSystem>();
    engine::audio::SoundTable table;
    for (const std::string& n : names) {
        engine::audio::CueDef c;
        c.name = n;
        c.maxVoices = 16;
        table.cues.push_back(c);
    }
    audio->SetTable(std::move(table));
    return audio;
}

// Every cue the recorder heard, in order.
inline std::vector<std::string> Heard(engine::audio::AudioSystem& audio) {
    std::vector<std::string> out;
    for (const auto& p : audio.recorder()->played())
        out.emplace_back(p.cue);
    return out;
}
