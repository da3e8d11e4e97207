#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Result.h"
#include "engine/io/NrbfRecord.h"

namespace game {

// The highest level each upgrade track reaches: a record beyond one is damaged.
struct UpgradeLimits {
    int32_t castle = INT32_MAX, health = INT32_MAX, arrows = INT32_MAX;
};

// The progression record: upgrade levels, prices and coins, stored in "/dataSave.dat".
struct Data {
    static constexpr const char* kClassName = "Data";

    Data() = default;
    Data(int32_t castleLevel, int32_t healthLevel, int32_t arrowsLevel, int32_t coins,
         int32_t castleUPrice, int32_t healthUPrice, int32_t arrowsUPrice)
        : castleLevel(castleLevel),
          healthLevel(healthLevel),
          arrowsLevel(arrowsLevel),
          castleUpgradePrice(castleUPrice),
          healthUpgradePrice(healthUPrice),
          arrowsUpgradePrice(arrowsUPrice),
          coins(coins) {}

    int32_t castleLevel = 0;
    int32_t healthLevel = 0;
    int32_t arrowsLevel = 0;
    int32_t castleUpgradePrice = 0;
    int32_t healthUpgradePrice = 0;
    int32_t arrowsUpgradePrice = 0;
    int32_t coins = 0;

    engine::nrbf::ClassRecord ToRecord() const;
    // The record's values, or why it is not a usable Data (naming the field).
    static engine::Result<Data> FromRecord(const engine::nrbf::ClassRecord& record,
                                           const UpgradeLimits& limits = {});
    bool operator==(const Data&) const = default;
};

class SaveSystem {
  public:
    static std::string path();  // the data folder + "/dataSave.dat"
    // Writes the record (with what else the open transaction holds); false (logged) when it
    // could not. The previous file stays intact.
    [[nodiscard]] static bool Save(const Data& data);
    // The saved record, or nothing on a first run or when the file is unusable (logged).
    static std::optional<Data> Load();
    // What a match starts from: the saved record, or while saving is off (--no-save, after a
    // failed save) the record last given to Save, the game's own state.
    static std::optional<Data> Current();
    // Drops the record kept while saving is off, and the limits (tests).
    static void Forget();
    // The upgrade tracks' maxima the saved record is checked against, when read and before it
    // is replaced (a record beyond them is kept aside as damaged, not saved over).
    static void SetLimits(const UpgradeLimits& limits);
    // While held, Current answers `data` (none: no record) and Save keeps what it is given in
    // its place; Release gives back what was kept before. A replay starts its match from the
    // record the match was played with; saving is suspended meanwhile.
    static void Hold(std::optional<Data> data);
    static void Release();
};

}  // namespace game
