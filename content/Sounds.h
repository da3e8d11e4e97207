#pragma once

namespace engine::audio {
class AudioSystem;
}

namespace content {

// Where the sound table lives among the assets.
inline constexpr const char* kSoundTableAsset = "settings/Sounds";

// Reads the sound table into `audio`, logging each malformed entry (which is left out), and
// renders every sound at once when the output plays them for real.
void LoadSounds(engine::audio::AudioSystem& audio);

}  // namespace content
