/*
 * Reads the sound table and hands it to the audio system; if it cannot be loaded, the error is
 * logged and the audio system is left untouched.
 */
#include "content/Sounds.h"

#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/platform/Assets.h"

namespace content {

void LoadSounds(engine::audio::AudioSystem& audio) {
    auto doc = engine::Assets::LoadJson(kSoundTableAsset);
    if (!doc) {
        engine::Log::Error("sound: " + doc.error() + "; the game plays no sound");
        return;
    }
    engine::audio::SoundTable table =
        engine::audio::ParseSoundTable(doc.value(), engine::Assets::FilePath(kSoundTableAsset));
    // Logged before the table is moved away below.
    for (const std::string& problem : table.problems)
        engine::Log::Error("sound: " + problem + " (left out)");
    audio.SetTable(std::move(table));
    if (audio.output()->needsSamples()) audio.RenderAll();
}

}  // namespace content
