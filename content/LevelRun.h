#pragma once

#include <string>

#include "engine/base/Result.h"
#include "game/framework/SaveData.h"
#include "game/framework/SaveSystem.h"

namespace content {

// What a level run asks for: the level every match plays, and upgrade levels that replace the
// player's (0 keeps the player's).
struct LevelRunRequest {
    int level = 1;
    int castle = 0, health = 0, arrows = 0;
    std::string playerFolder;  // the data folder whose upgrades are read
};

// The folder a level run plays in: a scratch copy of the progression with the asked upgrades,
// so that the matches never touch the player's saves. Removed when the object goes.
class LevelRunFolder {
  public:
    // Reads the player's progression (without taking the folder), checks the upgrades against
    // the tuning's maximums and writes the scratch folder's records; the reason otherwise.
    static engine::Result<LevelRunFolder> Make(const LevelRunRequest& request);
    LevelRunFolder(LevelRunFolder&& other) noexcept;
    LevelRunFolder& operator=(LevelRunFolder&&) = delete;
    ~LevelRunFolder();

    const std::string& path() const { return path_; }
    // The app save record every match starts from: the level before `level` won.
    const game::framework::SaveData& startRecord() const { return start_; }
    // Puts both records back as the run began (the coins of the last match too, so that no
    // shop hint waits for a purchase the run does not make); false when the progression
    // could not be written.
    bool Restore() const;

  private:
    LevelRunFolder() = default;
    std::string path_;
    game::framework::SaveData start_;
    game::Data progression_;
};

}  // namespace content
