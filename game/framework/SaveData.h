#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Result.h"
#include "engine/io/NrbfRecord.h"

namespace game::framework {

// The app save record, stored in "/save.data" of the data folder.
struct SaveData {
    static constexpr const char* kClassName = "StandardAssets.SaveData";

    int32_t level = 0;  // levels won so far; the level being played is level + 1
    int32_t coins = 0;  // written as 0; the game keeps its balance in the progression record
    bool firstTutorialShowed = false;
    bool secondTutorialShowed = false;

    engine::nrbf::ClassRecord ToRecord() const;
    // The record's values, or why it is not a SaveData.
    static engine::Result<SaveData> FromRecord(const engine::nrbf::ClassRecord& record);
    bool operator==(const SaveData&) const = default;
};

}  // namespace game::framework
