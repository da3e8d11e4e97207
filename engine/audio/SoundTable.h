#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/Synth.h"

namespace engine::audio {

// How one named cue plays: its sound, its level and how many of it may sound at once.
struct CueDef {
    std::string name;
    SynthParams synth;
    float gain = 1.f;
    // More than this many at once: a new one replaces the quietest if it is louder, else it is
    // dropped (a castle's collapse must not become a wall of noise).
    int maxVoices = 4;
    float minInterval = 0.f;  // seconds; a cue played again sooner is dropped
    float pitchJitter = 0.f;  // each play's pitch varies by up to this share
    bool ducksMusic = false;  // the music dips under it (stingers)
    // A phrase instead of one sound (stingers): the synth settings are its instrument.
    std::vector<Note> notes;
    float bpm = 120.f;

    // How long one play sounds.
    float seconds() const;
    Sound Render(uint32_t seed) const;
};

struct MusicDef {
    std::string name;
    Song song;
    float gain = 0.5f;
};

// The sound table: every effect and music loop as parameters. Built from JSON; an entry that
// is malformed is left out and described in `problems`, so one typo silences one cue, not
// the game.
struct SoundTable {
    std::vector<CueDef> cues;
    std::vector<MusicDef> music;
    float referenceDistance = 12.f;  // closer to the camera than this plays at full level
    float rolloff = 0.5f;            // how fast the level falls beyond it
    float duckLevel = 0.3f;          // music level under a stinger
    std::vector<std::string> problems;

    const CueDef* FindCue(const std::string& name) const;
    const MusicDef* FindMusic(const std::string& name) const;
};

// Reads a table; `source` names the document in problem messages.
SoundTable ParseSoundTable(const nlohmann::json& doc, const std::string& source);

}  // namespace engine::audio
