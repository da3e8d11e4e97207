#pragma once

#include <cstdint>
#include <optional>
#include <string>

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
    // The record's values, or nothing (with the reason in `why`) when it is not a SaveData.
    static std::optional<SaveData> FromRecord(const engine::nrbf::ClassRecord& record,
                                              std::string* why = nullptr);
    bool operator==(const SaveData&) const = default;
};

}  // namespace game::framework
