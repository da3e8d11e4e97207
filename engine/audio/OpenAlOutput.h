#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace engine::audio {

// The sound device through OpenAL (OpenAL Soft on desktops, emscripten's WebAudio-backed
// OpenAL in the browser). Every OpenAL call of the program is in OpenAlOutput.cpp.
//
// Opens the default device; on a machine without one returns null with the reason in
// `error` and never blocks waiting for a device.
std::unique_ptr<AudioOutput> OpenOpenAlOutput(std::string* error);

}  // namespace engine::audio
