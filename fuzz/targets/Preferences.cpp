#include <fstream>
#include <string>

#include "engine/platform/Preferences.h"
#include "fuzz/Targets.h"

namespace fuzz {

int Preferences(const uint8_t* data, size_t size) {
    Prepare();
    {
        std::ofstream out(engine::Preferences::filePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Preferences::Unload();
    // The keys the game reads, each as every type it is read as.
    for (const char* key : {"LastLevel", "volume", "music", "name", "a"}) {
        (void)engine::Preferences::GetInt(key, 1);
        (void)engine::Preferences::GetFloat(key, 0.5f);
        (void)engine::Preferences::GetString(key, "x");
        (void)engine::Preferences::HasKey(key);
    }
    return 0;
}

}  // namespace fuzz
