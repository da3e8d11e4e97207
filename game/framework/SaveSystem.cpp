/*
 * Stores the progression record and decides which copy of it a match starts from. Save puts the
 * record in a shared in-memory slot and then writes it to disk; Current answers from that slot
 * during a hold or while saving is off, and otherwise goes through Load. Data converts to and from
 * the file's class record, and the limits in the slot decide which records count as usable. Hold
 * and Release swap the slot's contents around a replay.
 */
#include "game/framework/SaveSystem.h"

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "game/framework/RecordFile.h"

namespace game {

engine::nrbf::ClassRecord Data::ToRecord() const {
    engine::nrbf::ClassRecord r(kClassName, framework::kLibraryName);
    r.Add("castleLevel", castleLevel)
        .Add("healthLevel", healthLevel)
        .Add("arrowsLevel", arrowsLevel);
    r.Add("castleUpgradePrice", castleUpgradePrice)
        .Add("healthUpgradePrice", healthUpgradePrice)
        .Add("arrowsUpgradePrice", arrowsUpgradePrice);
    r.Add("coins", coins);
    return r;
}

// Checks the fields in table order and stops at the first bad one, so a caller gets either a
// complete Data or a single reason, never a half-filled record.
engine::Result<Data> Data::FromRecord(const engine::nrbf::ClassRecord& r,
                                      const UpgradeLimits& limits) {
    auto fail = [](std::string reason) { return engine::Result<Data>::Fail(std::move(reason)); };
    if (r.className != kClassName)
        return fail("it holds a \"" + r.className + "\", not a " + kClassName);
    Data d;
    struct Field {
        const char* name;
        int32_t* out;
        int32_t least, most;
    };
    // Levels count from 1 to their track's maximum; prices and coins are never negative.
    const Field fields[] = {{"castleLevel", &d.castleLevel, 1, limits.castle},
                            {"healthLevel", &d.healthLevel, 1, limits.health},
                            {"arrowsLevel", &d.arrowsLevel, 1, limits.arrows},
                            {"castleUpgradePrice", &d.castleUpgradePrice, 0, INT32_MAX},
                            {"healthUpgradePrice", &d.healthUpgradePrice, 0, INT32_MAX},
                            {"arrowsUpgradePrice", &d.arrowsUpgradePrice, 0, INT32_MAX},
                            {"coins", &d.coins, 0, INT32_MAX}};
    // With limits.castle at 5, a stored castleLevel of 6 fails as above its maximum 5, and 0 fails
    // as below 1. A default-constructed Data has levels of 0, so its own record would not pass
    // either.
    for (const Field& f : fields) {
        auto v = r.GetInt32(f.name);
        if (!v) return fail(std::string("member \"") + f.name + "\" is missing or not an Int32");
        if (*v < f.least)
            return fail(std::string("member \"") + f.name + "\" is " + std::to_string(*v) +
                        ", below " + std::to_string(f.least));
        if (*v > f.most)
            return fail(std::string("member \"") + f.name + "\" is " + std::to_string(*v) +
                        ", above its maximum " + std::to_string(f.most));
        *f.out = *v;
    }
    return d;
}

std::string SaveSystem::path() {
    return engine::DataFolder::path() + "/dataSave.dat";
}

namespace {
// The last record saved, and the folder it is for: while nothing reaches the disk (--no-save,
// or after a failed save) the next match starts from it, not from the older file.
struct Unwritten {
    std::string folder;
    std::optional<Data> data;
    UpgradeLimits limits;
    bool held = false;  // Current answers `data` even when it is none
};
Unwritten& Kept() {
    static Unwritten u;
    return u;
}
std::optional<Unwritten> heldBack;  // what was kept before a hold
}  // namespace

bool SaveSystem::Save(const Data& data) {
    // The slot is filled before the write, so the record is kept even if writing fails. The folder
    // goes with it, because Current must not hand it out for another data folder.
    Kept().folder = engine::DataFolder::path();
    Kept().data = data;
    const UpgradeLimits limits = Kept().limits;
    return framework::SaveTogether([&] {
        // The callback tells WriteRecordFile whether a record is usable, by the same test that
        // Load applies.
        return framework::WriteRecordFile(path(), data.ToRecord(), [&](const auto& r) {
            return Data::FromRecord(r, limits).ok();
        });
    });
}

void SaveSystem::Forget() {
    Kept() = {};
    // Without this, a later Release would bring back the forgotten record.
    heldBack.reset();
}

void SaveSystem::Hold(std::optional<Data> data) {
    // Only the first Hold takes the snapshot; a second one before Release replaces the held record
    // but still leads back to the state before the first.
    if (!heldBack) heldBack = Kept();
    Kept().folder = engine::DataFolder::path();
    Kept().data = std::move(data);
    Kept().held = true;
}

void SaveSystem::Release() {
    if (!heldBack) return;
    // Restores the folder, record, limits and held flag together, dropping whatever Save or
    // SetLimits put in the slot during the hold.
    Kept() = *heldBack;
    heldBack.reset();
}

void SaveSystem::SetLimits(const UpgradeLimits& limits) {
    Kept().limits = limits;
}

std::optional<Data> SaveSystem::Current() {
    // Tested first, so that a hold with no record answers none instead of falling through to the
    // file.
    if (Kept().held) return Kept().data;
    if (!engine::DataFolder::savingEnabled() && Kept().data &&
        Kept().folder == engine::DataFolder::path())
        return Kept().data;
    return Load();
}

std::optional<Data> SaveSystem::Load() {
    std::string p = path();
    auto read = framework::ReadRecordFile(p);
    // A successful read with no record inside means there is no file, the normal first run, so it
    // gets the short message without a reason.
    if (read && !read.value()) {
        engine::Log::Warning("Could not reload the data");
        return std::nullopt;
    }
    std::string why = read ? "" : read.error();
    if (read) {
        auto d = Data::FromRecord(*read.value(), Kept().limits);
        if (d) return std::move(d).value();
        why = d.error();
    }
    engine::Log::Warning("Could not reload the data: \"" + p + "\" is unusable (" + why +
                         "); playing from first-run values, and the file is kept aside "
                         "before the next save");
    return std::nullopt;
}

}  // namespace game
