#pragma once

#include <string>

namespace engine {

// The one folder where the game keeps what it saves: --data-dir, else $KEEPFALL_DATA_DIR, else
// $XDG_DATA_HOME/keepfall, else ~/.local/share/keepfall.
class DataFolder {
  public:
    // Picks the folder (an empty override means: look at the environment) and creates it.
    static void Init(const std::string& overridePath = "");
    static const std::string& path();  // without a trailing slash
    static std::string Resolve(const std::string& overridePath);
};

}  // namespace engine
