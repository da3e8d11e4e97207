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

    // The level being played, and the count after a win: levels have no last number, so both
    // only stop short of overflowing at the largest the record holds.
    int32_t levelNumber() const { return level < INT32_MAX ? level + 1 : INT32_MAX; }
    void CountWin() {
        if (level < INT32_MAX) ++level;
    }

    engine::nrbf::ClassRecord ToRecord() const;
    // The record's values, or why it is not a SaveData.
    static engine::Result<SaveData> FromRecord(const engine::nrbf::ClassRecord& record);
    bool operator==(const SaveData&) const = default;
};

}  // namespace game::framework
